/*
 * Keeps a label in step with the active scene by rewriting its text on every update, using a
 * cached reference to avoid repeating the component search.
 */
#include "game/framework/SetTextToSceneName.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/reflect/TypeRegistry.h"
#include "game/framework/ITextLabel.h"

namespace Pim::Utils {

void SetTextToSceneName::Update() {
    auto* label = dynamic_cast<ITextLabel*>(text.Get());
    if (label == nullptr) {
        label = GetGameObject().GetComponent<ITextLabel>();
        // With no label this stores an empty reference, so the search repeats next frame.
        text = engine::Ref<engine::Component>(dynamic_cast<engine::Component*>(label));
    }
    if (label != nullptr) {
        label->SetText(engine::Engine::Current().Scenes().ActiveScene().Name());
    }
}

void SetTextToSceneName::Reflect(engine::TypeBuilder<SetTextToSceneName>& type) {
    type.Name("Pim.Utils.SetTextToSceneName");
}

}  // namespace Pim::Utils
