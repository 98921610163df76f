// The welfare rules over any reply part: the level rows (below "2000" as text, not taken,
// ascending), the online row (at most one, strictly between "2000" and "3000", not taken), the
// free-energy window (gift 1 with 0 seconds unless the reply names one) and the login gift's
// seven rows (each day once, at most one claimable, listed first).
#include <set>

#include "engine/platform/json.h"
#include "game/welfare/welfare_rules.h"

#include "fuzz/fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  namespace welfare = game::welfare;
  std::optional<nlohmann::json> value = engine::jsonDecode(rc_fuzz::text(data, size));
  if (!value) return 0;
  const nlohmann::json once = value->is_object() && value->contains("result") ? *value : nlohmann::json{{"result", *value}};
  const welfare::OnceRewardList level = welfare::levelRewardRows(once);
  for (size_t i = 0; i < level.size(); ++i) {
    if (!(level[i].id < "2000") || level[i].status == game::missions::kTaken) __builtin_trap();
    if (i > 0 && level[i - 1].id > level[i].id) __builtin_trap();
  }
  const welfare::OnceRewardList online = welfare::onlineRewardRows(once);
  if (online.size() > 1) __builtin_trap();
  for (const welfare::OnceRewardRow& r : online) {
    if (!welfare::isOnlineReward(r.id) || r.status == game::missions::kTaken) __builtin_trap();
  }
  const welfare::GiftWindow w = welfare::giftWindow(*value);
  if (w.id.empty() && !(value->is_object() && value->contains("reward"))) __builtin_trap();
  const double days = value->is_number() ? value->get<double>() : static_cast<double>(size);
  const std::vector<welfare::GiftDay> rows = welfare::giftDays(days, static_cast<double>(size % 2));
  std::set<int> seen;
  for (size_t i = 0; i < rows.size(); ++i) {
    seen.insert(rows[i].day);
    if (rows[i].status == welfare::kGiftClaimable && i != 0) __builtin_trap();
  }
  if (rows.size() != 7 || seen.size() != 7) __builtin_trap();
  (void)welfare::giftBanner(rows, *value);
  return 0;
}
