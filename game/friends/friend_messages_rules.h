// The rules of the two message pages of the friends screen, without a screen: the fuel gifts
// received ("action_point") and the friend requests ("add_friend"), both kept in one list of
// messages that every `friend_read_message` reply replaces whole.
//
// Each page shows only its own sort, in the list's order; a message of any other sort stays in
// the data and shows nowhere. The gift count is "accepted/top" from `accept_action_point` and
// `accept_action_point_top` (text or numbers; anything else counts as 0). A gift is accepted
// only below the limit; accept-all is sent only with gifts waiting and below the limit, the
// limit reached answers "领取完毕！", no gift under the limit does nothing. A gift's card is the
// friend card when `is_friend` is true, the stranger card when it is false, none when absent
// or not a boolean. A removal drops every message of that sender, whatever its sort, comparing
// uids as text. After an answer or a removal the list's offset moves by one row (140).
#pragma once
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace game::friends {

inline constexpr const char* kGiftSort = "action_point";
inline constexpr const char* kRequestSort = "add_friend";
inline constexpr float kMessageRowHeight = 140;
inline constexpr const char* kGiftLimitTip = "领取次数已达到上限!";
inline constexpr const char* kGiftsDoneTip = "领取完毕！";
inline constexpr const char* kGiftTakenTip = "领取成功!";

// The messages of `sort` in the page data's `messages`, in order (copies; none when the data
// has no list).
nlohmann::json messagesOf(const nlohmann::json& data, const char* sort);
// "%d/%d" of the accepted gifts and the limit.
std::string acceptedText(const nlohmann::json& data);
// Whether one more gift may be accepted: `accept_action_point` < `accept_action_point_top`.
bool belowGiftLimit(const nlohmann::json& data);

enum class AcceptAll { send, limitTip, nothing };
AcceptAll acceptAllOf(const nlohmann::json& data);

enum class CardKind { friendCard, strangerCard, none };
// The card a gift's row opens, by its `is_friend`.
CardKind cardOf(const nlohmann::json& message);

// Drops from the data's `messages` every message whose `send_uid` as text is `uid`; gives how
// many went (none for a null uid).
std::size_t dropSender(nlohmann::json& data, const nlohmann::json& uid);

// "您已成功添加%s为好友!" with the request's `send_name` ("" when it has none).
std::string friendAddedText(const nlohmann::json& request);

}  // namespace game::friends
