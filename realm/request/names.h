// `request/names`: the rule for a name a player types (the town's rename, the naming pop).
//
// The client's name box takes typed text, one line, and counts its length in code points. A
// name the realm stores is text such a box could hold: valid UTF-8 (no stray continuation
// byte, no cut or overlong sequence, no surrogate, nothing above U+10FFFF) without control
// characters (U+0000 to U+001F, U+007F to U+009F: NUL, line ends, tabs, escapes). Its length is
// then its number of code points, which the method compares with its own limit.
#pragma once
#include <cstddef>
#include <optional>
#include <string_view>

namespace realm::request_names {

// The code points of `text` when it is such a name; nothing otherwise.
std::optional<std::size_t> typed_length(std::string_view text);

}  // namespace realm::request_names
