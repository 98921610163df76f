// The arena's and the rankings' rules over any reply part: the reward texts of any award table
// and rank, the battle parameters of any opponent list, the points merge (only two keys
// change), the ranking pager and the boards fed any page in any order, with their invariants
// (a pager appends only the page outstanding; a board never holds a later page that does not
// follow its rows; pulls stop at 80 rows), and the line-up's slots.
#include <algorithm>

#include "engine/platform/json.h"
#include "engine/platform/loose.h"
#include "game/arena/arena_rules.h"

#include "fuzz/fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  namespace arena = game::arena;
  using nlohmann::json;
  std::optional<json> value = engine::jsonDecode(rc_fuzz::text(data, size));
  if (!value) return 0;
  const json& v = *value;
  for (double rank : {-1.0, 0.0, 1.0, 30.0, 1e9}) {
    const arena::RewardTexts t = arena::rewardTexts(v, rank);
    if (!arena::rewardRow(v, rank) && (t.shortText != "999" || t.longText != "999")) __builtin_trap();
  }
  for (int i = -1; i <= 6; ++i) {
    if (std::optional<json> p = arena::battleParams(v, i); p && (*p)["battle_type"] != 3) __builtin_trap();
  }
  json merged = v;
  if (arena::mergePointsReply(merged, v)) {
    for (auto it = v.begin(); it != v.end(); ++it)
      if (it.key() != "point" && it.key() != "award_expire" && merged[it.key()] != *it) __builtin_trap();
  }
  (void)arena::challengesText(v);

  arena::RankPager pager;
  arena::Boards boards;
  pager.setFirst(engine::loose::field(v, "top"));
  const json& pages = v.is_object() && v.contains("pages") ? v["pages"] : v;
  if (pages.is_array()) {
    std::optional<int> outstanding;
    for (const json& page : pages) {
      const int n = page.is_object() && page.contains("page") && page["page"].is_number_integer()
                        ? static_cast<int>(std::clamp<long long>(page["page"].get<long long>(), -5, 10))
                        : 0;
      const json top = page.is_object() && page.contains("top") ? page["top"] : page;
      const int before = pager.rows();
      // A pull while a page is outstanding asks nothing new: the reply awaited is the earlier one.
      if (const std::optional<int> asked = pager.requestNext()) outstanding = asked;
      const std::optional<int> added = pager.apply(n, top);
      if (added && (outstanding != n || pager.rows() != before + *added)) __builtin_trap();
      if (added) outstanding.reset();
      if (!added) {
        pager.failed(n);
        if (outstanding == n) outstanding.reset();
      }
      const int held = boards.count("combat");
      const std::optional<int> addedRows = boards.apply("combat", n, top);
      if (addedRows && n > 0 && held != n * arena::kPageRows) __builtin_trap();
      if (boards.canRefresh("combat") && boards.count("combat") > 80) __builtin_trap();
      if (std::optional<int> next = boards.refreshPage("combat"); next && *next >= arena::kBoardMaxPages) __builtin_trap();
      (void)boards.markLiked("combat", n);
    }
  }
  if (std::optional<int> first = arena::firstFilled(v); first && !arena::cardAt(v, *first)) __builtin_trap();
  (void)arena::likesLeft(v);
  return 0;
}
