#pragma once

namespace engine::ui {

// How a text's letters are drawn: upright or slanted, regular or heavy. The drawer makes bold
// and italic from the one font it has, so every style is always available.
enum class FontStyle { Normal, Bold, Italic, BoldItalic };

}  // namespace engine::ui
