#pragma once

// UTF-8 text cut at whole code points, for typed, drawn and logged text.

#include <cstddef>
#include <string>
#include <string_view>

namespace engine::utf8 {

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
// The start of `text` at most `maxBytes` long, cut on a character boundary in the same sense as
// Head (a broken byte is a character of its own). A view into `text`.
std::string_view HeadBytes(std::string_view text, std::size_t maxBytes);

}  // namespace engine::utf8
