// The guild screens' decisions, free of screens: the listing's pages, the search's one row, the
// join check, a guild row's portrait and count texts, the list's offset after new rows, and the
// leave panel's one place among the member rows.
//
// Rules:
//  - Listing: the first `guild_all` reply (page 0) gives the rows and the `seed` that every
//    later page carries; a pull may load more while the rows are a multiple of 9 (0 included).
//    One page is asked at a time and a reply is appended only to the page it asked for, so a
//    second pull while a page is on the way, or a reply that comes late, never adds a page
//    twice. A failed page is asked again at the next pull.
//  - Search: the list becomes the reply's one `guild` (empty without one); a page still on the
//    way is then dropped when it comes.
//  - Join: a row whose `player_count` is at least its `player_max` is full (the tip); a row
//    without `id` sends nothing; any other row is joined by its `id`.
//  - Portrait: `icon`, 1 when absent or not a whole number.
//  - Offset: after a page of n rows the list shows its old last rows at the bottom, −115 × n
//    from the end (y 0 shows the end); the offset is held within the list's content, so a
//    single search row shows at the top of the view instead of resting below it.
//  - Leave panel: tapping member row r puts the panel (child tag 33) on row r only.
//
// Failures: readers are lenient (missing fields read as 0 or empty); nothing throws.
#pragma once
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

namespace game::guild {

using json = nlohmann::json;

inline constexpr int kPageRows = 9;
inline constexpr float kRowHeight = 115;
inline constexpr float kMemberRowHeight = 82;
inline constexpr int kMemberRows = 5;
inline constexpr int kJoinTagBase = 700;
inline constexpr int kLeaveTagBase = 600;
inline constexpr int kLeavePanelTag = 33;
inline constexpr int kTextMaxChars = 20;
inline constexpr int kDefaultIcon = 1;

inline constexpr const char* kEnterRightInfo = "请输入正确的信息";
inline constexpr const char* kGuildFull = "公会人数已达上限，不能申请加入!";
inline constexpr const char* kSearchPlaceholder = "请输入公会名称/ID...";
inline constexpr const char* kNamePlaceholder = "请输入公会名称...";
// The state's cache key of a chosen guild icon (nothing in the game stores it yet).
inline constexpr const char* kIconCacheKey = "union_icon";

// The portrait of a guild row: its `icon`, or 1.
json iconOf(const json& row);
// A count as shown ("" for a missing one).
std::string countText(const json& value);
// " /%d" of `player_max` (the list rows), "/%d" (the guild main screen).
std::string listMaxText(const json& row);
std::string mainMaxText(const json& row);

enum class JoinCheck { Full, NoId, Join };
JoinCheck joinCheck(const json& row);

// The icon founding sends: the cached "union_icon" when it is a whole number or a text, else 1.
json foundingIcon(const json* cached);

// The vertical offset after `received` new rows, held within the content of a list whose view
// is `viewHeight` high and whose rows are `contentHeight` high in all.
float receivedOffset(int received, float viewHeight, float contentHeight);

class GuildPager {
 public:
  int rows() const { return static_cast<int>(rows_.size()); }
  const json& row(int index) const { return rows_[static_cast<size_t>(index)]; }
  const json& all() const { return rows_; }
  int nextPage() const { return next_; }
  const json& seed() const { return seed_; }
  bool pending() const { return pending_.has_value(); }

  // The first reply (page 0): its `guild_list` and `seed`; the next page is 1.
  void setFirst(const json& data);
  // A pull may load more: the rows are a multiple of 9, 0 included.
  bool canRefresh() const { return rows() % kPageRows == 0; }
  // The page a pull asks for, marked pending; nothing while a page is pending.
  std::optional<int> requestNext();
  // A reply for `page`: its `guild_list` appended when it is the pending page; the rows added,
  // or nothing when it was dropped.
  std::optional<int> apply(int page, const json& data);
  // The pending page failed: the next pull asks it again.
  void failed(int page);
  // A search reply: the list becomes its one `guild`, or empty.
  void showSearch(const json& data);

 private:
  json rows_ = json::array();
  json seed_;
  int next_ = 0;
  std::optional<int> pending_;
};

}  // namespace game::guild
