// The older combat helpers: the preview-based card and player values, chain multipliers and
// commander sums.
#include "game/shared/game_util_combat.h"

#include <cmath>

#include "engine/platform/loose.h"
#include "game/context.h"
#include "game/game_config_field.h"
#include "game/game_data.h"
#include "game/game_display_tables.h"
#include "game/shared/game_data_util_call.h"
#include "game/shared/game_util_chains.h"
#include "game/shared/game_util_preview.h"

namespace game {

namespace cf = game_config_field;
using rules::Call;
using rules::field;
using rules::IdText;
using rules::listSize;
using rules::num;
using rules::numField;

// Missing game data, an empty id and a card without an entry give 0, so calculatePlayerCombat can
// add the result without checking it.
std::int64_t GameUtilCombat::getOneCardCombatValue(const Id& cardId) const {
  if (!ctx_.game_data || !cardId) return 0;
  CardEntry entry = ctx_.game_data->getCardDataById(cardId);
  if (!entry) return 0;
  const bool inTeam = ctx_.game_data->heroInTeamById(cardId);
  AttrTable a = GameUtilPreview(ctx_).getCardPropertyByChainEquipStepSkin(
      Id(rules::fieldOr(entry.card, "c_id")), numField(entry.card, "level"), inTeam);
  // Each attribute is floored before the weighting, so fractions never add up across attributes:
  // atk 100.7, pdef 50.2, mdef 40.9 and hp 300.5 give (400 + 50 + 40 + 300) x 5 = 3950.
  const double value = (std::floor(a.get("atk")) * 4 + std::floor(a.get("pdef")) +
                        std::floor(a.get("mdef")) + std::floor(a.get("hp"))) * 5;
  return engine::loose::wholeNumber(std::floor(value));
}

double GameUtilCombat::calculatePlayerCombat() const {
  if (!ctx_.game_data) return 0;
  JsonPtr team = ctx_.game_data->getTeamData();
  double sum = 0;
  if (team && team->is_array()) {
    for (const json& entry : *team) {
      std::optional<double> n = engine::loose::toNumber(entry);
      // Entries that read as 0 or -1 are skipped before the lookup. An entry that is no number
      // still goes on as an id, and adds 0 when no card answers to it.
      if (n && (*n == 0 || *n == -1)) continue;
      sum += static_cast<double>(getOneCardCombatValue(Id(entry)));
    }
  }
  return sum * 0.1;
}

std::array<double, 6> GameUtilCombat::getCombatBonusMultiplierByCfg(const json* row,
                                                                    const Id& cardId) const {
  // The result starts at zero, not one, so a row without complete chains returns six zeros and a
  // caller must treat the values as additions.
  std::array<double, 6> m{};
  const json* chains = field(row, "chain");
  if (listSize(chains) == 0) return m;
  const ChainPresence presence = GameUtilChains(ctx_).getCardAndEquipChainTab(cardId);
  rules::Tables tables(rules::configSource(ctx_.config));
  for (const json& chainId : *chains) {
    const json* chain = tables.row(cf::chain, chainId);
    const json* data = field(chain, "data");
    const std::size_t n = listSize(data);
    if (n == 0) continue;
    // A chain without condition_sort gets -1, which matches neither branch below; its count stays
    // 0 and the chain is skipped.
    const double sort = numField(chain, "condition_sort", -1);
    std::size_t count = 0;
    for (const json& id : *data) {
      if (sort == 0) {
        // Members are compared by character_ID, not by the detail id in the list, so detail rows
        // that share a character_ID satisfy the same condition.
        IdText c(field(tables.row(cf::character_detail, id), "character_ID"));
        if (c && presence.hasCharacter(c.view())) ++count;
      } else if (sort == 1) {
        IdText f(field(tables.row(cf::equip, id), "equip_id"));
        if (f && presence.hasEquipment(f.view())) ++count;
      }
    }
    // All or nothing: with two of three members present the chain adds nothing.
    if (count != n) continue;
    const json* effect = field(chain, "effect");
    for (std::size_t i = 0; i < listSize(effect); ++i) {
      const json& pair = (*effect)[i];
      if (!pair.is_array() || pair.size() != 2) continue;
      const int index = rules::wholeIndex(pair[0]);
      // Effects accumulate across chains: two complete chains that each hold [0, 150] leave 0.3 in
      // m[0]. The range test keeps the write inside the array.
      if (index >= 0 && index <= 5) m[index] += num(pair[1]) * 0.001;
    }
  }
  return m;
}

std::array<double, 5> GameUtilCombat::getCommanderCombatValue() const {
  std::array<double, 5> sums{};
  if (!ctx_.game_data) return sums;
  // This local must outlive the loop, because attr points into it.
  const json attrs = ctx_.game_data->getCommanderAttrsData();
  if (!attrs.is_object()) return sums;
  rules::Tables tables(rules::configSource(ctx_.config));
  for (const auto& row : game_config::EQUIP_ABILITY_TABLE) {
    const json* attr = field(&attrs, row.attrName);
    if (!attr) continue;
    const json* level = tables.row(cf::commander_type, field(attr, "lv"));
    if (!level || row.typeValue < 1 || row.typeValue > 5) continue;
    // Column and slot both come from the table row: typeValue 3 with attrName X adds the level
    // row's add_X to sums[2]. Rows that share a typeValue add up in one slot.
    sums[row.typeValue - 1] += numField(level, fmt::format("add_{}", row.attrName));
  }
  return sums;
}

}  // namespace game
