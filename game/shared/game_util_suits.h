// The suit operations of `game_util`: the part list of a piece's suit with what the player
// owns and wears (the suit pop), the representative piece of a missing part, the suit bonus of
// one piece in the attribute preview, and an older four-slot suit evaluation.
//
// Three suit rules exist, each named for its use:
//  - the attribute rule (GameDataUtil::getSuitAffectAttrsByPos): effect_2, effect_3 and
//    effect_4 added cumulatively by the matched count, inside a card's final attributes;
//  - the preview rule (getEquipSuitAdd here): only the effect list of exactly the matched count;
//  - the older four-slot rule (getEquipSuit here): the first entries of each reached list.
#pragma once
#include <array>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "game/shared/game_data_util.h"

namespace game {

class AppContext;
class Id;
using json = nlohmann::json;

// `SuitPartEntry`: one part of a suit as the suit pop lists it.
struct SuitPartEntry {
  // The owned piece's equipment id, or the representative equip c_id of a missing part
  // (nothing when the config has none).
  std::optional<std::string> id;
  bool owned = false;  // the id is an owned piece
  bool worn = false;   // that piece is worn at the position of the piece the list is for
  bool operator==(const SuitPartEntry&) const = default;
};

// One part of the older suit evaluation: the part's equip row, and the worn record and its
// row when the part is matched.
struct OldSuitPart {
  json itemCfg;   // null for an empty record
  json itemData;  // null unless matched
};

struct OldSuitResult {
  int count = 0;
  std::array<OldSuitPart, 4> parts{};
  std::array<double, 5> bonus{};  // by attribute index 1..5
};

class GameUtilSuits {
 public:
  explicit GameUtilSuits(AppContext& ctx) : ctx_(ctx) {}

  // The parts of the piece's suit, in the suit's part order; the record defaults to the owned
  // record of that id. Empty when the piece has no suit row.
  std::vector<SuitPartEntry> getSuitInfo(const Id& equipId, const json* record = nullptr) const;
  // The key of the first equip row (in key order) with that equip_id, that quality and step 0.
  std::optional<std::string> judgeEquipUniqueId(const json& equipId, double quality) const;
  // (active: two parts or more, matched count) of the piece's suit at a team position 1..9;
  // a worn piece counts for a part only at exactly the part's quality.
  std::pair<bool, int> equipSortIsActive(const Id& equipCid, int position) const;
  // The preview's suit bonus of one piece: empty unless in the team with the suit active; then
  // each entry of effect_<count> applied on `base` (percents of its values).
  AttrTable getEquipSuitAdd(const Id& equipCid, const AttrTable& base, bool inTeam,
                            int position) const;
  // The older evaluation over four slots by sort (entries "0" for an empty slot), with the
  // worn pieces looked up in `pool` when given, else among the player's equipment.
  OldSuitResult getEquipSuit(const Id& suitId, const json& wornIds = json(),
                             const json* pool = nullptr) const;

 private:
  AppContext& ctx_;
};

}  // namespace game
