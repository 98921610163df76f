// `request/names`: the rule for a name a player types (the town's rename, the naming pop, the
// name a new player is made with), which other players are shown.
//
// The client's name box takes typed text, one line, and counts its length in code points. A
// name the realm stores is text such a box could hold: valid UTF-8 (no stray continuation
// byte, no cut or overlong sequence, no surrogate, nothing above U+10FFFF) without control
// characters (U+0000 to U+001F, U+007F to U+009F: NUL, line ends, tabs, escapes). Its length is
// then its number of code points, which the method compares with its own limit.
//
// A name others see must also show as what it is: it holds at least one visible character
// (not only spaces, zero-width or filler characters), and none of the characters that change
// the direction of the text around it (U+202E and the other bidirectional marks, embeddings,
// overrides and isolates) or that draw nothing at all (zero-width spaces and joiners, the word
// joiner and invisible operators, the byte-order mark, the soft hyphen, the Hangul fillers, tag
// characters, interlinear annotation marks). Variation selectors may follow a character (they
// pick its emoji form) but are no visible character themselves.
#pragma once
#include <cstddef>
#include <optional>
#include <string_view>

#include "realm/types.h"

namespace realm::request_names {

// A name's limit in code points (the rename's and the naming pop's box).
inline constexpr std::size_t kMaxNameLength = 10;

// The code points of `text` when it is such a name; nothing otherwise.
std::optional<std::size_t> typed_length(std::string_view text);

// Why `name` cannot be a player's name (empty, a character the rule refuses, over `max_length`
// code points), or nothing when it can.
std::optional<Reply> refusal(std::string_view name, std::size_t max_length = kMaxNameLength);

}  // namespace realm::request_names
