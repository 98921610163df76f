// The attribute rules: card kinds at a level, the final attributes of an owned card, chains
// for attributes, battle masters, assistants, equipment with suits, the leader skill and
// portraits.
#include "game/rules/card_attrs.h"

#include <algorithm>
#include <cmath>

#include <fmt/format.h>

#include "engine/platform/loose.h"
#include "game/game_config_field.h"

namespace game::rules {

namespace cf = game_config_field;

// ---- card attributes -----------------------------------------------------------------------

namespace {

constexpr std::array<std::string_view, 5> kBaseFields = {"base_atk", "base_pdef", "base_mdef",
                                                         "base_hp", "base_speed"};
constexpr std::array<std::string_view, 5> kGrowthFields = {
    "growth_atk", "growth_pdef", "growth_mdef", "growth_hp", "growth_speed"};

}  // namespace

AttrTable baseAttrs(Call& call, const json* cid, double level) {
  const json* row = call.tables.row(cf::character_detail, cid);
  AttrTable t;
  for (std::size_t i = 0; i < BASE_ATTRS_LIST.size(); ++i) {
    t.set(BASE_ATTRS_LIST[i], numField(row, kBaseFields[i]) + numField(row, kGrowthFields[i]) * (level - 1));
  }
  for (std::string_view name : SECOND_ATTRS_LIST) t.set(name, numField(row, name));
  return t;
}

namespace {

// Base and cultivation: the card kind at its level, plus each trained bonus by name.
void addCultivation(const json& card, AttrTable& t) {
  const json* trained = field(&card, "strengthen_attrs");
  if (!trained || !trained->is_object()) return;
  for (auto it = trained->begin(); it != trained->end(); ++it) {
    if (std::optional<double> v = engine::loose::toNumber(*it)) t.add(it.key(), *v);
  }
}

}  // namespace

AttrTable cardAttrs(Call& call, const json& card,
                                  const CardAttrsOverride& override) {
  // 1-2. Base at the (overridden) c_id and level, then cultivation.
  const json* cid = override.c_id ? &*override.c_id : field(&card, "c_id");
  double level = override.lv ? *override.lv : numField(&card, "level");
  AttrTable t = baseAttrs(call, cid, level);
  addCultivation(card, t);

  // 3. A card outside the alignment: base and cultivation only, unfloored.
  IdText pos(field(&card, "pos"));
  if (!pos || pos.view() == "-1") return t;

  // 4. Chains complete for attributes, summed into one buff.
  AttrBuff chains;
  for (const std::string& id : chainsAt(call, pos.view())) {
    updateBuff(fieldOr(call.tables.row(cf::chain, id), "effect"), chains);
  }
  calcAttrsBuff(chains, t);

  // 5-7. Team battle master, assistants, equipment at the position.
  t.addAll(battleMasterAttrs(call));
  t.addAll(assistantBuff(call));
  t.addAll(equipAttrsAt(call, pos.view()));

  // 8. Leader skill and portraits scale everything gathered so far.
  AttrBuff last = updateBuff(leaderEffect(call));
  const json* character = call.characterIdOf(card);
  const json* info = call.tables.row(cf::character_info, character);
  const json* profession = field(info, "profession");
  last.merge(headBuff(call, profession ? std::optional<double>(num(*profession)) : std::nullopt));
  calcAttrsBuff(last, t);
  return t;
}

namespace {
// The 1-based team entry of a position key ("0".."8"); 0, which names no entry, for any
// other number.
int teamNumber(double pos) { return engine::loose::wholeInt(pos, -1, 0, kTeamPositions - 1) + 1; }
}  // namespace

std::vector<std::string> chainsAt(Call& call, std::string_view pos) {
  std::vector<std::string> complete;
  std::optional<double> p = engine::loose::toNumber(pos);
  if (!p) return complete;
  const json* card = call.teamCard(teamNumber(*p));
  if (!card) return complete;
  const json* info = call.tables.row(cf::character_info, call.characterIdOf(*card));
  const json* chainList = field(info, "chain");
  if (listSize(chainList) == 0) return complete;

  // Present characters: every card of the alignment, reserves included; not the assistants.
  const std::vector<std::string>& characters = call.teamCharacters();
  // Present equipment: the families worn at the card's position.
  std::vector<std::string> families;
  if (const json* slots = call.slotsAt(pos)) {
    for (const json& slot : *slots) {
      if (const json* piece = call.slotPiece(slot)) {
        if (IdText f(call.familyOf(*piece)); f) families.push_back(f.str());
      }
    }
  }
  auto present = [](const std::vector<std::string>& set, const json& id) {
    IdText t(id);
    if (!t) return false;
    for (const std::string& s : set) {
      if (s == t.view()) return true;
    }
    return false;
  };

  for (const json& chainId : *chainList) {
    IdText id(chainId);
    if (!id) continue;
    const json* chain = call.tables.row(cf::chain, id.view());
    const json* data = field(chain, "data");
    if (listSize(data) == 0) continue;
    double sort = numField(chain, "condition_sort", -1);
    const std::vector<std::string>* set = sort == 0 ? &characters : sort == 1 ? &families : nullptr;
    if (!set) continue;
    bool all = true;
    for (const json& member : *data) {
      if (!present(*set, member)) {
        all = false;
        break;
      }
    }
    if (!all) continue;
    if (std::find(complete.begin(), complete.end(), id.view()) == complete.end()) {
      complete.push_back(id.str());
    }
  }
  return complete;
}

namespace {

QualityStarStep qualityStarStep(const json* row) {
  return {numField(row, "quality"), numField(row, "star"), numField(row, "step")};
}

}  // namespace

json battleMasters(Call& call) {
  json achieved = json::array();
  if (!call.hasPlayer) return achieved;
  if (const json* hist = call.battleMasterHist.get(); hist && hist->is_array()) achieved = *hist;
  if (!call.team || !call.team->is_array()) return achieved;
  // An open position without a card: the history alone.
  for (const json& entry : *call.team) {
    if (sameId(entry, "0")) return achieved;
  }
  const json* rows = call.tables.table(cf::battle_master);
  if (!rows) return achieved;

  // The line-up's (quality, star, step) triples, once; a card that is not owned meets no row.
  std::vector<QualityStarStep> members;
  for (const json& entry : *call.team) {
    if (sameId(entry, "-1")) continue;
    const json* card = call.card(entry);
    if (!card) return achieved;
    members.push_back(qualityStarStep(call.detailOf(*card)));
  }
  auto inHistory = [&](double id) {
    for (std::size_t i = 0; i < achieved.size(); ++i) {
      if (engine::loose::toNumber(achieved[i]) == id) return true;
    }
    return false;
  };
  // Rows in key order; the ids met now follow the history, as numbers.
  for (auto it = rows->begin(); it != rows->end(); ++it) {
    std::optional<double> id = engine::loose::toNumber(std::string_view(it.key()));
    if (!id || inHistory(*id)) continue;
    QualityStarStep need = qualityStarStep(&*it);
    bool all = true;
    for (const QualityStarStep& m : members) all = all && compare_table(m, need);
    if (!all) continue;
    if (*id == std::trunc(*id)) {
      achieved.push_back(engine::loose::wholeNumber(*id));
    } else {
      achieved.push_back(*id);
    }
  }
  return achieved;
}

AttrTable battleMasterAttrs(Call& call) {
  if (call.battleMaster) return *call.battleMaster;
  AttrBuff buff;
  for (const json& id : battleMasters(call)) {
    updateBuff(fieldOr(call.tables.row(cf::battle_master, id), "ability"), buff);
  }
  call.battleMaster = calcAttrsBuff(buff);
  return *call.battleMaster;
}

AttrTable assistantBuff(Call& call) {
  if (call.assistants) return *call.assistants;
  AttrTable totals;
  const TablePtr& active = call.assisActive;
  for (int slot = 1; slot <= 9; ++slot) {
    const json* entry = element(call.assistant.get(), slot - 1);
    if (!entry || !Call::holdsCard(*entry)) continue;
    const json* on = element(active.get(), slot - 1);
    if (!on || !on->is_boolean() || !on->get<bool>()) continue;
    const json* card = call.card(*entry);
    if (!card) continue;
    // An assistant holds no alignment position: its own base and cultivation only.
    AttrTable own = baseAttrs(call, field(card, "c_id"), numField(card, "level"));
    addCultivation(*card, own);
    const json* ability = field(call.tables.row(cf::cheer_new, std::to_string(slot)), "ability");
    if (!ability || !ability->is_array()) continue;
    for (const json& pair : *ability) {
      if (!pair.is_array() || pair.size() < 2) continue;
      int index = wholeIndex(pair[0]);
      if (index < 16 || index > 19) continue;
      std::string_view name = ASSISTANT_BUFF_ATTRS_DICT[index - 16];
      totals.set(name, std::floor(totals.get(name) + own.get(name) * num(pair[1]) / 100));
    }
  }
  call.assistants = totals;
  return totals;
}

json leaderEffect(Call& call) {
  if (call.leader) return *call.leader;
  json effect;
  {
    const std::optional<std::string>& leaderId = call.leaderId;
    const json* card = leaderId ? call.card(json(*leaderId)) : nullptr;
    const json* skill = card ? field(call.detailOf(*card), "leader_skill") : nullptr;
    if (skill && num(*skill) != 0) {
      if (const json* e = field(call.tables.row(cf::leader_skill, *skill), "effection")) effect = *e;
    }
  }
  call.leader = effect;
  return effect;
}

AttrBuff headBuff(Call& call, std::optional<double> profession) {
  AttrBuff buff;
  if (!call.hasPlayer) return buff;
  const TablePtr& status = call.userStatus;
  const json* actived = field(status.get(), "actived_head_icon");
  if (actived && actived->is_array()) {
    for (const json& id : *actived) {
      updateBuff(fieldOr(call.tables.row(cf::role_head_icon, id), "add_effection"), buff);
    }
  }
  if (!profession) return buff;
  const json* current = call.tables.row(cf::role_head_icon, field(status.get(), "head_icon"));
  for (int n = 1; n <= 3; ++n) {
    const json* career = field(current, fmt::format("select_effection{}_career", n));
    if (career && num(*career, NAN) == *profession) {
      updateBuff(fieldOr(current, fmt::format("select_effection{}", n)), buff);
    }
  }
  return buff;
}

AttrBuff equipAttrs(Call& call, const json* row, double level) {
  AttrBuff buff;
  if (!row) return buff;
  // 1. Each ability at the level; a repeated index keeps the later entry.
  if (const json* abilitys = field(row, "abilitys"); abilitys && abilitys->is_array()) {
    for (const json& a : *abilitys) {
      if (!a.is_array() || a.size() < 2) continue;
      int index = wholeIndex(a[0]);
      if (index < 0) continue;
      double growth = a.size() > 2 ? num(a[2]) : 0;
      buff.set(index, num(a[1]) + growth * (level - 1));
    }
  }
  // 2. Extra abilities add their value.
  if (const json* extra = field(row, "extra_ability"); extra && extra->is_array()) {
    for (const json& e : *extra) {
      if (!e.is_array() || e.size() < 2) continue;
      int index = wholeIndex(e[0]);
      if (index >= 0) buff.add(index, num(e[1]));
    }
  }
  // 3. Soldiers add the refinement row of their refine value and level.
  double sort = numField(call.tables.row(cf::equip_info, field(row, "equip_id")), "sort");
  if (sort == 5 || sort == 6) {
    std::string key = fmt::format("{}_{}", wholeText(numField(row, "refine")),
                                  wholeText(level));
    updateBuff(fieldOr(call.tables.row(cf::QZ_ability, key), "ability"), buff);
  }
  return buff;
}

Worn wornAt(Call& call, std::string_view pos) {
  Worn worn;
  const json* slots = call.slotsAt(pos);
  if (!slots) return worn;
  worn.pieces.reserve(slots->size());
  for (const json& slot : *slots) {
    const json* piece = call.slotPiece(slot);
    if (piece) worn.pieces.push_back({piece, call.equipRowOf(*piece), call.familyOf(*piece)});
  }
  // An empty or unowned slot among the six: no equipment battle master.
  worn.allSix = slots->size() >= 6 && worn.pieces.size() >= 6;
  for (std::size_t i = 0; worn.allSix && i < 6; ++i) worn.allSix = call.slotPiece((*slots)[i]) != nullptr;
  return worn;
}

json equipBattleMasters(Call& call, const Worn& worn) {
  json met = json::array();
  if (!worn.allSix) return met;
  std::vector<QualityStarStep> pieces;
  pieces.reserve(worn.pieces.size());
  for (const Worn::Piece& p : worn.pieces) pieces.push_back(qualityStarStep(p.row));
  const json* rows = call.tables.table(cf::equip_battle_master);
  if (!rows) return met;
  for (auto it = rows->begin(); it != rows->end(); ++it) {
    QualityStarStep need = qualityStarStep(&*it);
    bool all = true;
    for (const QualityStarStep& p : pieces) all = all && compare_table(p, need);
    if (all) met.push_back(it.key());
  }
  return met;
}

std::vector<std::pair<std::string, int>> suitCounts(Call& call, const Worn& worn) {
  std::vector<std::pair<std::string, int>> counts;
  // The suits of the worn pieces, in slot order.
  for (const Worn::Piece& p : worn.pieces) {
    IdText suit(field(p.row, "suit"));
    if (!suit || suit.view() == "0") continue;
    bool seen = false;
    for (const auto& c : counts) seen = seen || c.first == suit.view();
    if (!seen) counts.emplace_back(suit.str(), 0);
  }
  // A part counts when a worn piece has its family at exactly its quality.
  for (auto& [suit, count] : counts) {
    const json* parts = field(call.tables.row(cf::equip_suit, suit), "part");
    if (!parts || !parts->is_array()) continue;
    for (const json& part : *parts) {
      if (!part.is_array() || part.size() < 2) continue;
      const double quality = num(part[1], NAN);
      for (const Worn::Piece& p : worn.pieces) {
        if (p.family && sameId(*p.family, part[0]) && numField(p.row, "quality") == quality) {
          ++count;
          break;
        }
      }
    }
  }
  return counts;
}

AttrBuff suitAttrs(Call& call, const Worn& worn) {
  static constexpr std::array<std::string_view, 3> kEffects = {"effect_2", "effect_3", "effect_4"};
  AttrBuff buff;
  for (const auto& [suit, count] : suitCounts(call, worn)) {
    const json* row = call.tables.row(cf::equip_suit, suit);
    for (int n = 2; n <= 4 && n <= count; ++n) updateBuff(fieldOr(row, kEffects[n - 2]), buff);
  }
  return buff;
}

AttrTable equipAttrsAt(Call& call, std::string_view pos) {
  AttrTable total;
  const Worn worn = wornAt(call, pos);
  // 1. The card's star bonus on its equipment: the first star_pro pair, when it is index 21.
  AttrBuff star;
  if (std::optional<double> p = engine::loose::toNumber(pos)) {
    if (const json* card = call.teamCard(teamNumber(*p))) {
      const json* first = element(field(call.detailOf(*card), "star_pro"), 0);
      if (first && first->is_array() && first->size() >= 2 && wholeIndex((*first)[0]) == 21) {
        star.set(21, num((*first)[1]));
      }
    }
  }
  // 2. The equipment battle master, flat.
  AttrBuff masterBuff;
  for (const json& key : equipBattleMasters(call, worn)) {
    updateBuff(fieldOr(call.tables.row(cf::equip_battle_master, key), "ability"), masterBuff);
  }
  AttrTable master = calcAttrsBuff(masterBuff);
  // 3. Suits, merged into every filled slot's bonus.
  const AttrBuff suits = suitAttrs(call, worn);
  // 4. Each piece with the star bonus and the suits, percentages applied per piece.
  for (const Worn::Piece& p : worn.pieces) {
    AttrBuff buff = equipAttrs(call, p.row, numField(p.record, "level"));
    buff.merge(star).merge(suits);
    total.addAll(calcAttrsBuff(buff));
  }
  // 5. Plus the equipment battle master.
  total.addAll(master);
  return total;
}

}  // namespace game::rules
