// The mission lists built from any reply part: the branch rule and the daily parts over any
// JSON, with their invariants (a branch row is above "3000" as text and not taken, one per
// thousand; a daily list has its claimable rows first and every taken row last), and the kind
// of any id text.
#include "engine/platform/json.h"
#include "game/missions/mission_lists.h"

#include "fuzz/fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  namespace missions = game::missions;
  const std::string_view text = rc_fuzz::text(data, size);
  if (std::optional<int> kind = missions::dailyKind(text); kind && (*kind < 0 || *kind > 99)) __builtin_trap();
  std::optional<nlohmann::json> value = engine::jsonDecode(text);
  if (!value) return 0;
  const nlohmann::json part = value->is_object() && value->contains("result") ? *value : nlohmann::json{{"result", *value}};
  for (const missions::MissionRow& r : missions::branchList(part)) {
    if (!(r.id > "3000") || r.status == missions::kTaken) __builtin_trap();
  }
  for (bool afterClaim : {false, true}) {
    missions::MissionList rows = missions::dailyList(*value, afterClaim);
    int stage = 0;  // 0 claimable, 1 in progress, 2 taken
    for (const missions::MissionRow& r : rows) {
      const int s = r.status == missions::kClaimable ? 0 : r.status == missions::kInProgress ? 1 : 2;
      if (s < stage) __builtin_trap();
      stage = s;
    }
  }
  return 0;
}
