#pragma once

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/reflect/Reflect.h"

namespace engine::text {

class Strings;

// Gives the text beside it its words from the string tables: the `Text` field of the first other
// component of its object that has a text field of that name (a UI text, a world text) is set to
// the text of Key in the language in use, with "{0}", "{1}", ... replaced by Arguments.
//
//   {"type": "engine.ui.Text", "FontSize": 72},
//   {"type": "engine.text.LocalizedText", "Key": "level.name", "Arguments": ["1"]}
//
// The words are set when the component wakes, when its scene has loaded (inactive objects too)
// and whenever the language changes. Without a string service, or without a text beside it, it
// leaves everything as it is (said in the debug log).
class LocalizedText : public Component {
public:
    PIM_REFLECTABLE(LocalizedText);

    std::string Key;
    std::vector<std::string> Arguments;

    // Names another key and shows its text at once.
    void SetKey(std::string key);
    // Writes the text of Key into the text beside it now.
    void Apply(Strings& strings);

protected:
    void Awake() override;

private:
    // "scenes/menu.scene.json: Canvas/MainMenu/Title": the file of its scene and its path there.
    std::string Where() const;
};

}  // namespace engine::text
