/*
 * Loads a scene in two phases inside one ActivationBatch: the builder first creates the objects,
 * then writes their fields, so that references can reach objects that come later in the text.
 */
#include "engine/content/SceneLoader.h"

#include <exception>

#include "engine/content/ContentReporter.h"
#include "engine/content/JsonText.h"
#include "engine/content/TreeBuilder.h"
#include "engine/core/ActivationBatch.h"

namespace engine {

SceneLoadResult LoadSceneFromText(std::string_view text, Scene& into,
                                  const SceneLoadOptions& options) {
    ContentReporter reporter;
    SceneLoadResult result;
    try {
        if (const auto document = ParseJsonText(text, options.File, reporter)) {
            result.Parsed = true;
            // Declared before the builder, the batch is destroyed after it, when the fields have
            // been written.
            const ActivationBatch batch;
            TreeBuilder builder(options.Catalogue, reporter);
            result.Roots = builder.BuildScene(*document, options.File, into);
            builder.ApplyFields();
        }
    } catch (const std::exception& error) {
        // Only allocation failures and the like get here; what was built stays.
        reporter.Warn(options.File, "", std::string("loading stopped: ") + error.what());
    }
    result.WarningCount = reporter.WarningCount();
    return result;
}

}  // namespace engine
