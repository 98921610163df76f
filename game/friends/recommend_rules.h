// The rules of the recommendations page of the friends screen, without a screen: the list a
// search gives, the list without a player a request went to, and the offset a reload keeps.
//
// A search's reply puts its `user` list in place of the recommendations; a reply without one
// (or with anything but a list) leaves an empty list. A request drops every entry of that
// player, comparing `user.uid` as text, so a player listed twice goes at once. A reload that
// keeps its place restores the offset only with more than 3 entries, and then never leaves
// empty space above the first row: with content at least as tall as the view, y is raised to
// view height - content height (the top) when it lies below it. With 3 entries or fewer the
// reload alone places the rows.
#pragma once
#include <optional>

#include <nlohmann/json.hpp>

#include "engine/core/math.h"

namespace game::friends {

inline constexpr int kSearchMaxLength = 20;
inline constexpr float kRecommendRowHeight = 140;
inline constexpr const char* kSearchPlaceholder = "请输入要查找的玩家的uid...";
inline constexpr const char* kSearchEmptyTip = "请输入正确的信息!";

// The list a `friend_search` reply's data gives.
nlohmann::json searchResult(const nlohmann::json& data);
// The entries of `list` whose `user.uid` as text is not `uid`.
nlohmann::json getNewFriendsData(const nlohmann::json& list, const nlohmann::json& uid);
// The offset to set after a reload that keeps its place, or nothing (the reload places the
// rows itself).
std::optional<engine::Vec2> keptOffset(engine::Vec2 before, std::size_t entries, float viewHeight, float contentHeight);

}  // namespace game::friends
