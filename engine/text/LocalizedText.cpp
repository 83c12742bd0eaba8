/*
 * Shows the string for a key in a text component on the same object. Awake and SetKey both lead to
 * Apply, which finds the neighbour's Text field by reflection, looks the key up in the current
 * Strings and writes the formatted result. The target is searched for each time rather than
 * remembered, so it may be added or replaced between calls.
 */
#include "engine/text/LocalizedText.h"

#include "engine/content/Content.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/text/StringTable.h"
#include "engine/text/Strings.h"

namespace engine::text {
namespace {

// The field Text of the first other component of `object` that has one that holds text.
std::pair<Component*, const FieldInfo*> TextFieldBeside(const GameObject& object,
                                                        const Component& self) {
    const TypeRegistry& types = TypeRegistry::Instance();
    for (Component* component : object.Components()) {
        if (component == &self) {
            continue;
        }
        // typeid on the dereferenced pointer gives the component's actual class, not Component. A
        // class the registry does not know is passed over.
        const TypeInfo* type = types.Find(typeid(*component));
        const FieldInfo* field = type == nullptr ? nullptr : type->FindField("Text");
        // A Text field that is read-only or of another kind does not end the search; the next
        // component is tried.
        if (field != nullptr && !field->IsReadOnly() && field->Type().Kind == FieldKind::String) {
            return {component, field};
        }
    }
    return {nullptr, nullptr};
}

}  // namespace

void LocalizedText::Awake() {
    if (Strings::HasCurrent()) {
        Apply(Strings::Current());
    } else {
        Log::Debug("LocalizedText: no string table is installed; '" + Key + "' is not shown", this);
    }
}

void LocalizedText::SetKey(std::string key) {
    // The key is kept even when no strings are installed, so a later Awake or SetKey works from
    // the latest one.
    Key = std::move(key);
    if (Strings::HasCurrent()) {
        Apply(Strings::Current());
    }
}

void LocalizedText::Apply(Strings& strings) {
    const auto [target, field] = TextFieldBeside(GetGameObject(), *this);
    if (target == nullptr) {
        Log::Debug("LocalizedText: no text beside it to show '" + Key + "'", this);
        return;
    }
    const std::string text = strings.Text(Key, Where(), this);
    // Arguments are read only at this point, so changing them alone does not alter the text until
    // Apply runs again.
    field->Set(*target, Value(FormatText(text, Arguments)));
}

std::string LocalizedText::Where() const {
    std::string path = GetGameObject().Name();
    // Each parent's name goes in front, so the path reads from the root down, such as
    // "Menu/Panel/Title".
    for (const GameObject* parent = GetGameObject().Parent(); parent != nullptr;
         parent = parent->Parent()) {
        path = parent->Name() + "/" + path;
    }
    const std::string& scene = GetGameObject().GetScene().Name();
    // The scene's file is preferred; without content, or when the catalogue has no file for the
    // scene, its name stands in, as in "Main: Menu/Title".
    const std::string* file = Content::HasCurrent()
                                  ? Content::Current().Catalogue().FindFile(AssetKind::Scene, scene)
                                  : nullptr;
    return (file != nullptr ? *file : scene) + ": " + path;
}

PIM_REFLECT(LocalizedText, "engine.text.LocalizedText",
            .Field("Key", &LocalizedText::Key)
                .Field("Arguments", &LocalizedText::Arguments)
                .Method("SetKey", &LocalizedText::SetKey));

}  // namespace engine::text
