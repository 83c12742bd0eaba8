#pragma once

// UTF-8 text cut at whole code points, for typed and drawn text.

#include <cstddef>
#include <string>
#include <string_view>

namespace engine::ui::utf8 {

// The number of code points; a stray byte of broken text counts as one.
std::size_t CodePointCount(std::string_view text);
// The text without its last code point (empty stays empty).
std::string DropLast(std::string_view text);
// The well-formed code points of `text` in order, without control characters (below U+0020, and
// U+007F); broken sequences are dropped.
std::string Clean(std::string_view text);
// The start of `text` with at most `limit` characters, cut on a character boundary: a well-formed
// sequence counts as one character, and so does each byte of a broken one, so the result is at
// most 4 * `limit` bytes long whatever the text holds. A view into `text`.
std::string_view Head(std::string_view text, std::size_t limit);

}  // namespace engine::ui::utf8
