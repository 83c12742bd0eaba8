#pragma once

// A guard for JSON read from outside the program (content, saved profiles, analytics buffers):
// text that nests brackets deeper than any of it ever needs is refused before a parser sees
// it, so neither the parser nor a later walk over the tree can run out of stack.

#include <string_view>

namespace engine {

// The deepest nesting of objects and arrays that any stored or shipped JSON may use.
inline constexpr int MAX_JSON_DEPTH = 256;

// True when `text` opens more than `maxDepth` objects or arrays inside one another. Brackets
// inside strings do not count; the text need not be well-formed (a parser judges that).
bool JsonNestsDeeperThan(std::string_view text, int maxDepth = MAX_JSON_DEPTH);

}  // namespace engine
