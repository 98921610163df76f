/*
 * Works on the recommendation list and the scroll geometry as plain values: each function returns
 * a new result and leaves its inputs untouched.
 */
#include "game/friends/recommend_rules.h"

#include "engine/platform/loose.h"

namespace game::friends {

namespace loose = engine::loose;

nlohmann::json searchResult(const nlohmann::json& data) {
  const nlohmann::json& found = loose::field(data, "user");
  return found.is_array() ? found : nlohmann::json::array();
}

nlohmann::json getNewFriendsData(const nlohmann::json& list, const nlohmann::json& uid) {
  nlohmann::json kept = nlohmann::json::array();
  if (!list.is_array()) return kept;
  // A null uid, or one with no text form, leaves this empty and every entry is kept.
  const std::optional<std::string> gone = uid.is_null() ? std::nullopt : loose::idText(uid);
  for (const nlohmann::json& entry : list) {
    if (!gone || loose::idText(loose::field(loose::field(entry, "user"), "uid")) != gone) kept.push_back(entry);
  }
  return kept;
}

std::optional<engine::Vec2> keptOffset(engine::Vec2 before, std::size_t entries, float viewHeight, float contentHeight) {
  if (entries <= 3) return std::nullopt;
  engine::Vec2 offset = before;
  // With a view of 500 and four rows of 140 the top is -60: an offset of -80 becomes -60, while
  // -20 stays.
  const float top = viewHeight - contentHeight;
  if (contentHeight >= viewHeight && offset.y < top) offset.y = top;
  return offset;
}

}  // namespace game::friends
