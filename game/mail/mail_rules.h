// The mail screens' rules, free of screens: the list a mail pop shows, what a button of the mail
// pop means, where its gifts stand, and the older single-mail pop's title and gift places.
//
// The list is always the server's: the opening reply's `messages`, then after each read the
// read's reply's `messages`; the client never removes a mail itself, and rows are numbered from
// 1 in the order the server sent them, so a position always indexes the list shown. Data without
// `messages` (or with something other than a list there) is an empty list.
#pragma once
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

namespace game::mail {

using json = nlohmann::json;

inline constexpr int kCloseTag = 99999;

// The mails of list data; an empty list without `messages`.
json mailList(const json& data);
// The mail at a position from 1, or nothing outside the list.
std::optional<json> mailAt(const json& data, int position);
// Whether the mail carries gifts (a non-empty `gift` list).
bool hasGifts(const json& mail);

// A button of the mail pop: 101 and 103 read the mail, an even tag goes back to the list,
// 99999 belongs to the scene (the town), any other tag does nothing.
enum class MailTag { read, backToList, toScene, none };
MailTag mailTag(int tag);

// The mail pop's gift k (from 0) stands at this share of the gift node's width: 10%, 40%, 70%,
// so a fourth stands on the right edge.
float giftShare(int k);

// The older pop's title: "系统消息" for a system mail, else the sender's name.
std::string messageTitle(const json& mail);
// The older pop's gift k of n, spread evenly across the node: the share (k + 1) / (n + 1).
float spreadShare(int k, int n);

}  // namespace game::mail
