// The welfare screen's rules (see welfare_rules.h).
#include "game/welfare/welfare_rules.h"

#include <algorithm>

#include "engine/platform/loose.h"

namespace game::welfare {

namespace loose = engine::loose;

namespace {

constexpr std::string_view kOnlineFloor = "2000";
constexpr std::string_view kOnlineCeiling = "3000";
constexpr int kGiftDays = 7;

bool byId(const OnceRewardRow& a, const OnceRewardRow& b) { return a.id < b.id; }

}  // namespace

const std::vector<WelfareTab>& welfareTabs() {
  // Built once on the first call and kept for the program's life, so the references handed out
  // here and the views from tabView stay valid.
  static const std::vector<WelfareTab> tabs{
      {kLoginGift, "登录大礼", "game_reward.reward_daily"},
      {kLevelRewards, "等级奖励", "game_reward.reward_main"},
      {kOnlineRewards, "在线奖励", "game_reward.reward_online"},
      {kFreeEnergy, "补充能量", "game_reward.reward_free_action"},
  };
  return tabs;
}

std::optional<std::string_view> tabView(int tag) {
  for (const WelfareTab& t : welfareTabs()) {
    if (t.tag == tag) return t.view;
  }
  return std::nullopt;
}

std::optional<int> firstTab(const json* params) {
  if (!params || params->is_null()) return kLoginGift;
  const json& id = loose::field(*params, "btnID");
  // Only a number names a tab: a text tag opens none.
  if (!id.is_number()) return std::nullopt;
  // Compared as a double: 102.0 matches tab 102, while 102.5 matches none. Converting to int first
  // would cut 102.5 down to 102.
  const double tag = id.get<double>();
  for (const WelfareTab& t : welfareTabs()) {
    if (tag == t.tag) return t.tag;
  }
  return std::nullopt;
}

bool redPointShown(const json& entry) {
  if (entry.is_boolean()) return entry.get<bool>();
  return entry.is_number() && entry.get<double>() > 0;
}

std::vector<GiftDay> giftDays(double days, double status) {
  // With days 2 and status 0, today is 3: days 1 and 2 are claimed, 3 is claimable, 4 to 7 are not
  // yet, and the list reads 3, 4, 5, 6, 7, 1, 2. With days 7, today is 8 and every row is claimed.
  const double today = days + 1;
  std::vector<GiftDay> claimable, notYet, claimed;
  for (int d = 1; d <= kGiftDays; ++d) {
    if (d < today) claimed.push_back({d, kGiftClaimed});
    else if (d == today && status == 0) claimable.push_back({d, kGiftClaimable});
    else notYet.push_back({d, kGiftNotYet});
  }
  std::vector<GiftDay> out = std::move(claimable);
  out.insert(out.end(), notYet.begin(), notYet.end());
  out.insert(out.end(), claimed.begin(), claimed.end());
  return out;
}

std::optional<std::string> giftBanner(const std::vector<GiftDay>& rows, const json& config) {
  if (rows.empty()) return std::nullopt;
  // giftDays puts claimed days last, so a claimed first row means that all seven are claimed.
  if (rows.front().status == kGiftClaimed) return std::string("banner_4000");
  const json& row = loose::field(config, std::to_string(rows.front().day));
  // A row without a usable banner gives an empty string; nullopt is kept for an empty list.
  return loose::idText(loose::field(row, "banner")).value_or("");
}

// Text order ignores length: "10000" is a level reward because "1" sorts before "2".
bool isLevelReward(std::string_view id) { return id < kOnlineFloor; }
bool isOnlineReward(std::string_view id) { return id > kOnlineFloor && id < kOnlineCeiling; }

OnceRewardList levelRewardRows(const json& once) {
  OnceRewardList rows;
  for (OnceRewardRow& r : missions::rowsOf(loose::field(once, "result"))) {
    if (isLevelReward(r.id) && r.status != missions::kTaken) rows.push_back(std::move(r));
  }
  // As text, "1000" comes before "101".
  std::sort(rows.begin(), rows.end(), byId);
  return rows;
}

OnceRewardList onlineRewardRows(const json& once) {
  std::optional<OnceRewardRow> first;
  for (OnceRewardRow& r : missions::rowsOf(loose::field(once, "result"))) {
    if (!isOnlineReward(r.id) || r.status == missions::kTaken) continue;
    // One pass keeps the smallest id so far, so the reply's order does not matter.
    if (!first || r.id < first->id) first = std::move(r);
  }
  return first ? OnceRewardList{*first} : OnceRewardList{};
}

RowLook levelRowLook(const OnceRewardRow& row) {
  // The goal is tested before the state, so a row short of its need waits even if its state says
  // claimable.
  if (!row.goalMet()) return RowLook::Waiting;
  return row.status == missions::kClaimable ? RowLook::Claimable : RowLook::Finished;
}

int onlinePointAfterClaim(const OnceRewardList& rows) {
  return !rows.empty() && rows.front().status != missions::kInProgress ? 1 : 0;
}

GiftWindow giftWindow(const json& data) {
  GiftWindow w;
  const json& reward = loose::field(data, "reward");
  // An empty map has to leave here, because begin() is dereferenced below.
  if (!reward.is_object() || reward.empty()) return w;
  // nlohmann's object keeps its keys in order: the first entry is the smallest key.
  auto it = reward.begin();
  // Keys sort as text, so "10" is taken before "2".
  w.id = it.key();
  // A value that yields no number counts as 0 seconds, which claimable() rejects.
  w.seconds = loose::toNumber(*it).value_or(0);
  return w;
}

}  // namespace game::welfare
