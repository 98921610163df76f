// The welfare screen's rules, free of screens: the tab table of "game_reward", the first tab a
// screen opens on, the red points, the seven-day login gift's rows and banner, the level and
// online-time rows taken from the one-time reward table, and the free-energy window.
//
// Tabs: 101 login gift, 102 level rewards, 103 online rewards, 104 free energy; tags are numbers
// (the red-dot sub-keys are the same tags as text). The screen opened without parameters starts
// on 101; with parameters it starts on their `btnID` only when that is one of the four tags as a
// number: a text such as "102", another number or no `btnID` opens no tab.
//
// One-time reward rows (`OnceRewardRow` = [id, cur, need, state], the missions' `MissionRow`)
// come from a reply's {"result": {id: [cur, need, state]}}; ids are compared as text, byte by
// byte: below "2000" level rewards, strictly between "2000" and "3000" online-time rewards
// (so 25 is one and "2000", "3000" and 999 are not). The level list is every level row not yet
// taken, ascending as text; the online list is the one online row not taken with the smallest
// id as text, or nothing.
//
// Login gift: the config rows "1" to "7" of `server_daily_award`; with `days` claimed and the
// server's `status` (0: today's gift may be claimed), day d is claimed (1) below days + 1,
// claimable (0) at days + 1 with status 0, else not yet (2); the list shows the claimable day,
// then the days not yet, then the claimed ones, each ascending. The banner is the first row's
// `banner` unless that row is claimed, then "banner_4000".
//
// Free energy: the first entry (in key order) of the reply's `reward` map names the gift and
// the seconds left in its window; without one the gift is 1 with 0 seconds (nothing to claim).
#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "game/missions/mission_lists.h"

namespace game::welfare {

using json = nlohmann::json;
using OnceRewardRow = missions::MissionRow;
using OnceRewardList = missions::MissionList;

inline constexpr int kLoginGift = 101;
inline constexpr int kLevelRewards = 102;
inline constexpr int kOnlineRewards = 103;
inline constexpr int kFreeEnergy = 104;

struct WelfareTab {
  int tag;
  std::string_view title;
  std::string_view view;
};
// The four tabs in their order.
const std::vector<WelfareTab>& welfareTabs();
// The tab view of a tag, or nothing for another tag.
std::optional<std::string_view> tabView(int tag);
// The first tab: 101 without parameters, else `btnID` when it is one of the tags as a number.
std::optional<int> firstTab(const json* params);
// Whether a red-dot entry shows its point: a number above 0, or true.
bool redPointShown(const json& entry);

// ---- Login gift ----
inline constexpr int kGiftClaimable = 0;
inline constexpr int kGiftClaimed = 1;
inline constexpr int kGiftNotYet = 2;
struct GiftDay {
  int day = 0;
  int status = kGiftNotYet;
  bool operator==(const GiftDay&) const = default;
};
// The seven rows in their shown order.
std::vector<GiftDay> giftDays(double days, double status);
// The banner frame (without ".png") of the shown rows; nothing for no rows.
std::optional<std::string> giftBanner(const std::vector<GiftDay>& rows, const json& config);

// ---- Level and online rewards ----
OnceRewardList levelRewardRows(const json& once);
OnceRewardList onlineRewardRows(const json& once);
bool isLevelReward(std::string_view id);
bool isOnlineReward(std::string_view id);
enum class RowLook { Waiting, Claimable, Finished };
// A level row: waiting below its need, claimable at its need with state 1, else finished.
RowLook levelRowLook(const OnceRewardRow& row);
// The online red point after a claim: 1 while the next row's state is not 0, else 0.
int onlinePointAfterClaim(const OnceRewardList& rows);

// ---- Free energy ----
struct GiftWindow {
  std::string id = "1";
  double seconds = 0;
  bool claimable() const { return seconds >= 1; }
};
GiftWindow giftWindow(const json& data);

}  // namespace game::welfare
