/*
 * Holds the guild list's paging state and the small decisions around it. Rows enter through the
 * first reply, an accepted later page or a search, and the pending page decides whether a reply
 * still counts. A page must therefore be requested before its reply is applied, and a failure must
 * be reported to free the next request.
 */
#include "game/guild/guild_rules.h"

#include <algorithm>
#include <cmath>

#include "engine/platform/loose.h"

namespace game::guild {

namespace loose = engine::loose;

json iconOf(const json& row) {
  const json& icon = loose::field(row, "icon");
  if (icon.is_number_integer() || icon.is_number_unsigned()) return icon;
  if (icon.is_number_float()) {
    const double v = icon.get<double>();
    // 3.0 counts as icon 3, while 3.5 or an infinity falls through to the default.
    if (std::isfinite(v) && v == std::floor(v)) return loose::wholeNumber(v);
  }
  return kDefaultIcon;
}

std::string countText(const json& value) { return loose::idText(value).value_or(""); }

std::string listMaxText(const json& row) { return " /" + countText(loose::field(row, "player_max")); }
std::string mainMaxText(const json& row) { return "/" + countText(loose::field(row, "player_max")); }

JoinCheck joinCheck(const json& row) {
  const double count = loose::toNumber(loose::field(row, "player_count")).value_or(0);
  const double max = loose::toNumber(loose::field(row, "player_max")).value_or(0);
  // Missing numbers read as 0, so a row without either count is full (0 >= 0) before its id is
  // looked at.
  if (count >= max) return JoinCheck::Full;
  if (loose::field(row, "id").is_null()) return JoinCheck::NoId;
  return JoinCheck::Join;
}

json foundingIcon(const json* cached) {
  if (cached && (cached->is_number_integer() || cached->is_number_unsigned() || cached->is_string())) return *cached;
  return kDefaultIcon;
}

float receivedOffset(int received, float viewHeight, float contentHeight) {
  const float wanted = -kRowHeight * static_cast<float>(received);
  const float low = viewHeight - contentHeight;  // the end of the content at the view's bottom
  // Keeping high at or above low meets the precondition of std::clamp. With a view of 460, 18 rows
  // (2070) and 9 received, -1035 lies within -1610 to 0 and stands; one row of 115 makes both
  // bounds 345.
  const float high = std::max(0.0f, low);        // short content rests at the view's top
  return std::clamp(wanted, low, high);
}

namespace {
json listOf(const json& data) {
  const json& list = loose::field(data, "guild_list");
  return list.is_array() ? list : json::array();
}
}  // namespace

void GuildPager::setFirst(const json& data) {
  rows_ = listOf(data);
  seed_ = loose::field(data, "seed");
  next_ = 1;
  pending_.reset();
}

std::optional<int> GuildPager::requestNext() {
  if (pending_) return std::nullopt;
  pending_ = next_;
  return next_;
}

std::optional<int> GuildPager::apply(int page, const json& data) {
  if (!pending_ || *pending_ != page || page != next_) return std::nullopt;
  pending_.reset();
  int added = 0;
  for (const json& row : listOf(data)) {
    rows_.push_back(row);
    ++added;
  }
  // An empty page that was accepted moves the counter on too, with 0 returned as the rows added.
  ++next_;
  return added;
}

void GuildPager::failed(int page) {
  if (pending_ && *pending_ == page) pending_.reset();
}

void GuildPager::showSearch(const json& data) {
  const json& one = loose::field(data, "guild");
  // next_ and seed_ keep the listing's values, so a later request continues from the listing's
  // next page.
  rows_ = json::array();
  if (one.is_object()) rows_.push_back(one);
  pending_.reset();
  // A page asked before the search is dropped when it comes: the next pull asks it afresh.
}

}  // namespace game::guild
