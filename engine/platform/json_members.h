// One decode of a reply for a caller that keeps the members of one of its objects as text (the
// config download's tables): the tree without those members and their texts, from one parse.
#pragma once
#include <functional>
#include <optional>
#include <string_view>

#include <nlohmann/json.hpp>

#include "engine/platform/json.h"

namespace engine {

// The tree jsonDecode gives of `text`, except that each member of the object under the root's
// key `member` which is an array or an object stands as null unless `decodeMember(name)` asks
// for it; `texts` gets every member's text as jsonMemberTexts cuts it. The whole text is still
// checked as jsonDecode checks it (valid JSON, nested no deeper than kJsonMaxDepth). Nothing
// (and `texts` empty) when the text is not an object holding `member` as an object, when the
// root names `member` twice or a name repeats inside it (the tree and the texts could then
// disagree), or when the text is not valid: the caller then decodes the whole.
std::optional<nlohmann::json> jsonDecodeLeavingMembers(std::string_view text, std::string_view member,
                                                       const std::function<bool(std::string_view)>& decodeMember,
                                                       JsonMemberTexts& texts);

}  // namespace engine
