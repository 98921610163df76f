// The stat previews: card kinds and the full card preview, equipment and soldiers at a level,
// step-up gains, feeding, and exp items.
#include "game/shared/game_util_preview.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/platform/loose.h"
#include "game/context.h"
#include "game/game_config_field.h"
#include "game/game_data.h"
#include "game/game_display_tables.h"
#include "game/shared/debug.h"
#include "game/shared/game_data_util_call.h"
#include "game/shared/game_util_chains.h"
#include "game/shared/game_util_suits.h"

namespace game {

namespace cf = game_config_field;
using rules::Call;
using rules::element;
using rules::field;
using rules::IdText;
using rules::listSize;
using rules::num;
using rules::numField;
using rules::sameId;

namespace {

// The order atk, pdef, mdef, hp, speed is shared with kGrowthFields and with BASE_ATTRS_LIST,
// since one index reads from the three of them. Moving a name in one list alone would pair a base
// with another attribute's growth.
constexpr std::array<std::string_view, 5> kBaseFields = {"base_atk", "base_pdef", "base_mdef",
                                                         "base_hp", "base_speed"};
constexpr std::array<std::string_view, 5> kGrowthFields = {
    "growth_atk", "growth_pdef", "growth_mdef", "growth_hp", "growth_speed"};

// base + (level - 1) x growth of one base attribute (0 atk, 1 pdef, 2 mdef, 3 hp, 4 speed).
double grown(const json* row, int i, double level) {
  // Level 1 gives the bare base, because growth counts from the second level: base 100 with growth
  // 8 at level 5 is 100 + 4 x 8 = 132.
  return numField(row, kBaseFields[i]) + (level - 1) * numField(row, kGrowthFields[i]);
}

// The second element of the first star_pro entry, 0 without one.
const json* firstStar(const json* row) {
  // Hands back the whole [index, value] entry, so a caller can read which attribute it raises as
  // well as by how much; an entry shorter than two elements counts as absent.
  const json* first = element(field(row, "star_pro"), 0);
  return first && first->is_array() && first->size() >= 2 ? first : nullptr;
}

// The level_up field of a card's exp: by base type when above 0, else by quality.
std::string expField(std::string_view prefixType, std::string_view prefixQuality, double baseType,
                     double quality) {
  // Base type 2 with the prefix "need_exp_type" gives "need_exp_type2"; base type 0 and quality 4
  // give "need_exp_quality_4". The quality prefixes bring their own underscore, the type prefixes
  // have none.
  if (baseType > 0) return fmt::format("{}{}", prefixType, rules::wholeText(baseType));
  return fmt::format("{}{}", prefixQuality, rules::wholeText(quality));
}

}  // namespace

AttrTable GameUtilPreview::previewCardData(const json* row, double level) {
  AttrTable t;
  for (int i = 0; i < 5; ++i) t.set(BASE_ATTRS_LIST[i], grown(row, i, level));
  for (std::string_view name : SECOND_ATTRS_LIST) t.set(name, numField(row, name));
  return t;
}

// The result holds the bonus alone, not base plus bonus, so callers can add up several entries
// without counting the base again. A malformed entry gives an empty table, which adds nothing.
AttrTable GameUtilPreview::getAllPropertyByTable(const AttrTable& base, const json& entry) {
  AttrTable bonus;
  if (!entry.is_array() || entry.size() < 2) return bonus;
  const int index = rules::wholeIndex(entry[0]);
  const double value = num(entry[1]);
  if (index >= 1 && index <= 15) {
    bonus.setIndex(index, value);
  } else if (index >= 16 && index <= 19) {
    // Subtracting 15 maps 16..19 onto attributes 1..4. The entry [17, 10] on a base pdef of 250
    // gives 250 x 10 x 0.01 = 25 at index 2.
    bonus.setIndex(index - 15, value * 0.01 * base.getIndex(index - 15));
  } else if (index == 20) {
    // The loop stops at 4, so speed gets no share from index 20.
    for (int i = 1; i <= 4; ++i) bonus.setIndex(i, value * 0.01 * base.getIndex(i));
  }
  return bonus;
}

AttrTable GameUtilPreview::previewEquipPropertyData(const json* row, double level) {
  AttrTable t;
  // Sets the fifteen indices first, so a missing row or ability list still returns a full table of
  // zeros.
  for (int i = 1; i <= 15; ++i) t.setIndex(i, 0);
  const json* abilitys = field(row, "abilitys");
  if (!abilitys || !abilitys->is_array()) return t;
  for (const json& a : *abilitys) {
    if (!a.is_array() || a.size() < 2) continue;
    const int index = rules::wholeIndex(a[0]);
    if (index >= 1 && index <= 15) {
      // Adds instead of setting, so two abilities on the same attribute sum up. The entry [1, 50,
      // 5] at level 11 gives 50 + 10 x 5 = 100; without a third element the value does not grow.
      t.addIndex(index, num(a[1]) + (level - 1) * (a.size() > 2 ? num(a[2]) : 0));
    } else if (index >= 16 && index <= 20) {
      // Percent indices in this list are only logged and contribute nothing; percent bonuses of a
      // piece come in through extra_ability in getEquipPropertyByFujiaSort.
      cclog("previewEquipPropertyData: a percent ability is not previewed", index);
    }
  }
  return t;
}

AttrTable GameUtilPreview::getEquipPropertyByFujiaSort(const Id& equipCid, double level, bool,
                                                       int) const {
  rules::Tables tables(rules::configSource(ctx_.config));
  const json* row = equipCid ? tables.row(cf::equip, equipCid.str()) : nullptr;
  // Kept apart from the running total so that each percent entry is taken of the piece's own
  // values and not of earlier bonuses. With 200 atk, two entries [16, 10] add 20 each and give
  // 240, not 242.
  const AttrTable own = previewEquipPropertyData(row, level);
  AttrTable t = own;
  if (const json* extra = field(row, "extra_ability"); extra && extra->is_array()) {
    for (const json& e : *extra) t.addAll(getAllPropertyByTable(own, e));
  }
  return t;
}

AttrBuff GameUtilPreview::getSoldierBaseAndExtPropertyData(const json* row, double level) const {
  AttrBuff out;
  rules::Tables tables(rules::configSource(ctx_.config));
  // The refinement row of the refine value and the level, both as the game prints them.
  IdText refine(field(row, "refine"));
  // Refine 3 at level 12 looks up "3_12". A row without a refine value asks for "nil_12", an
  // ordinary key that may simply not be found.
  std::string key = fmt::format("{}_{}", refine ? refine.view() : std::string_view("nil"),
                                engine::loose::numberText(level));
  GameDataUtil::updateBuff(rules::fieldOr(tables.row(cf::QZ_ability, key), "ability"), out);
  if (const json* extra = field(row, "extra_ability"); extra && extra->is_array()) {
    for (const json& e : *extra) {
      if (!e.is_array() || e.size() < 2) continue;
      const int index = rules::wholeIndex(e[0]);
      // The value goes in raw under its own index, even from 16 on: a percent is not turned into
      // an amount here, because this function has no base to take it of.
      if (index >= 0) out.add(index, num(e[1]));
    }
  }
  return out;
}

// The base is fixed first and stays unchanged while the bonus collects chains, stars, equipment
// and suits; the two are joined only at the end. Suits must come last, since their bonus is worked
// out from what the earlier steps have gathered.
AttrTable GameUtilPreview::getCardPropertyByChainEquipStepSkin(const Id& cid, double level,
                                                               bool inTeam, const json&) const {
  Call call = rules::playerCall(ctx_);
  GameUtilChains chains(ctx_);
  const json* row = cid ? call.tables.row(cf::character_detail, cid.str()) : nullptr;
  const json* character = field(row, "character_id");
  const AttrTable base = previewCardData(row, level);
  AttrTable bonus;
  // Percent entries go against the card's base, not the growing bonus, so the order of the chain
  // and star entries does not affect the result.
  auto applyAll = [&](const json* entries) {
    if (!entries || !entries->is_array()) return;
    for (const json& e : *entries) bonus.addAll(getAllPropertyByTable(base, e));
  };

  std::optional<int> position;
  if (inTeam && character) position = chains.characteridIsInTeam(*character).second;
  auto slotsOfCard = [&]() -> const json* {
    // Positions count from 1 while the slot lists are keyed from 0, so position 3 reads the list
    // "2". Without a position there are no slots, and equipment chains find nothing worn.
    return position ? call.slotsAt(std::to_string(*position - 1)) : nullptr;
  };

  // Chains: each partner in the alignment adds the effects once; an equipment chain tests only
  // its first listed family, in that family's slot at the card's position.
  if (inTeam) {
    // Chains belong to the character, so the row is looked up by character_id and not by the
    // card's own id.
    const json* list = field(call.tables.row(cf::character_info, character), "chain");
    for (std::size_t c = 0; c < listSize(list); ++c) {
      const json* chain = call.tables.row(cf::chain, (*list)[c]);
      const json* data = field(chain, "data");
      const json* effect = field(chain, "effect");
      // The default -1 matches neither branch, so a chain with a missing row or condition is
      // skipped instead of being taken for a partner chain, which is 0.
      const double sort = numField(chain, "condition_sort", -1);
      if (sort == 0) {
        for (std::size_t i = 0; i < listSize(data); ++i) {
          const json& partner = (*data)[i];
          // The card's own character may be listed among the partners; it is passed over so that
          // the card does not trigger its own chain.
          if (character && sameId(partner, *character)) continue;
          if (chains.characteridIsInTeam(partner).first) applyAll(effect);
        }
      } else if (sort == 1 && listSize(data) > 0) {
        const json& family = (*data)[0];
        // The family's sort is its slot number counted from 1. A missing family row reads as 0 and
        // fails the slot >= 1 test below, which also keeps slot - 1 from wrapping round as an
        // unsigned index.
        const std::int64_t slot = engine::loose::wholeNumber(numField(call.tables.row(cf::equip_info, family), "sort"));
        const json* worn = slot >= 1 ? element(slotsOfCard(), static_cast<std::size_t>(slot - 1)) : nullptr;
        const json* piece = worn ? call.slotPiece(*worn) : nullptr;
        // Compares the equip_id of the worn piece's config row, not the piece's c_id, so different
        // pieces sharing that equip_id satisfy the chain.
        if (piece && sameId(rules::fieldOr(call.equipRowOf(*piece), "equip_id"), family)) applyAll(effect);
      }
    }
  }

  // Stars, always.
  applyAll(field(row, "star_pro"));

  if (inTeam && position) {
    const json* slots = slotsOfCard();
    std::vector<const json*> pieces;
    for (std::size_t i = 0; i < listSize(slots); ++i) {
      if (const json* piece = call.slotPiece((*slots)[i])) pieces.push_back(piece);
    }
    // Equipment with its extra abilities.
    for (const json* piece : pieces) {
      // The piece's percents are already settled against its own values, so its total is added
      // flat and not scaled by the card's base.
      bonus.addAll(getEquipPropertyByFujiaSort(Id(rules::fieldOr(piece, "c_id")),
                                               numField(piece, "level")));
    }
    // Suits: the first piece of each suit adds its suit bonus, taken of the bonus so far.
    GameUtilSuits suits(ctx_);
    // Holds the suit ids already handled; without it, each further piece of a suit would add the
    // whole suit bonus again.
    std::vector<std::string> seen;
    for (const json* piece : pieces) {
      IdText suit(field(call.equipRowOf(*piece), "suit"));
      // An absent suit id and the id "0" both mean that the piece counts towards no suit.
      if (!suit || suit.view() == "0") continue;
      if (std::find(seen.begin(), seen.end(), suit.view()) != seen.end()) continue;
      seen.push_back(suit.str());
      // The bonus passed in already includes the suits added before, so slot order decides what a
      // later suit is worked out from. The card's base is not part of it.
      AttrTable add = suits.getEquipSuitAdd(Id(rules::fieldOr(piece, "c_id")), bonus, true, *position);
      bonus.addAll(add);
    }
  }

  AttrTable out;
  for (int i = 1; i <= 15; ++i) out.setIndex(i, base.getIndex(i) + bonus.getIndex(i));
  return out;
}

StepUpGains GameUtilPreview::previewStepUpData(const Id& cid, double level) const {
  rules::Tables tables(rules::configSource(ctx_.config));
  const json* start = cid ? tables.row(cf::character_detail, cid.str()) : nullptr;
  const json* step = cid ? tables.row(cf::step_up, cid.str()) : nullptr;
  const json* end = tables.row(cf::character_detail, field(step, "end_character_id"));
  // Without both rows there is nothing to compare, so the gains stay at zero instead of showing
  // the whole of one card as a gain.
  if (!start || !end) return {};
  // Indices into the base attributes: atk 0, pdef 1, mdef 2, hp 3, speed 4.
  StepUpGains g;
  g.hp = grown(end, 3, level) - grown(start, 3, level);
  g.speed = grown(end, 4, level) - grown(start, 4, level);
  g.atk = grown(end, 0, level) - grown(start, 0, level);
  g.mdef = grown(end, 2, level) - grown(start, 2, level);
  g.pdef = grown(end, 1, level) - grown(start, 1, level);
  const json* startStar = firstStar(start);
  const json* endStar = firstStar(end);
  // Compares the values of the two first star entries, an absent one counting 0; the end's entry
  // alone chooses the attribute below.
  const double diff = (endStar ? num((*endStar)[1]) : 0) - (startStar ? num((*startStar)[1]) : 0);
  if (diff > 0 && endStar) {
    // The factor scales the gain, not the end card's full attribute. With star values 5 and 8 the
    // factor is 1.03, so an atk gain of 100 becomes 103. Speed is not scaled by any index.
    const double factor = 1 + diff / 100;
    switch (rules::wholeIndex((*endStar)[0])) {
      case 16: g.atk *= factor; break;
      case 17: g.pdef *= factor; break;
      case 18: g.mdef *= factor; break;
      case 19: g.hp *= factor; break;
      case 20:
        g.atk *= factor;
        g.pdef *= factor;
        g.mdef *= factor;
        g.hp *= factor;
        break;
      default: break;
    }
  }
  return g;
}

GaiShuData GameUtilPreview::previewGaiShuData(const json& card) const {
  rules::Tables tables(rules::configSource(ctx_.config));
  const json* row = tables.row(cf::character_detail, field(&card, "c_id"));
  const double level = numField(&card, "level");
  // The braces fill GaiShuData by position: hp, speed, atk, pdef, mdef. StepUpGains has its last
  // two the other way round, so the order cannot be copied from there.
  return {grown(row, 3, level), grown(row, 4, level), grown(row, 0, level), grown(row, 1, level),
          grown(row, 2, level)};
}

SixValues GameUtilPreview::previewEquipChange(const json& ability, double level,
                                              std::string_view mode) {
  SixValues out{};
  if (!ability.is_array() || ability.size() < 3) return out;
  const int id = rules::wholeIndex(ability[0]);
  // Keeps id - 1 inside the six values; other ability ids leave the result empty.
  if (id < 1 || id > 6) return out;
  // The ability [2, 40, 3] at level 6 has a gain of 15: "equip_level_up" puts 15 at index 1,
  // "equip_detail_data" puts 55 there. An unknown mode leaves the six values empty.
  const double gain = (level - 1) * num(ability[2]);
  if (mode == "equip_level_up") {
    out[id - 1] = gain;
  } else if (mode == "equip_detail_data") {
    out[id - 1] = num(ability[1]) + gain;
  }
  return out;
}

SixValues GameUtilPreview::previewEquipStepUpChange(const Id& equipCid, double level) const {
  SixValues out{};
  rules::Tables tables(rules::configSource(ctx_.config));
  const json* start = equipCid ? tables.row(cf::equip, equipCid.str()) : nullptr;
  const json* step = equipCid ? tables.row(cf::equip_step_up, equipCid.str()) : nullptr;
  const json* end = tables.row(cf::equip, field(step, "end_equip_id"));
  const json* from = field(start, "abilitys");
  const json* to = field(end, "abilitys");
  // Abilities are matched by their place in the lists; the end's id is not compared.
  const std::size_t n = std::min(listSize(from), listSize(to));
  for (std::size_t i = 0; i < n; ++i) {
    const json& a = (*from)[i];
    const json& b = (*to)[i];
    if (!a.is_array() || !b.is_array() || a.size() < 3 || b.size() < 3) continue;
    const int id = rules::wholeIndex(a[0]);
    if (id < 1 || id > 6) continue;
    // The difference of bases plus that of growths: [1, 50, 5] becoming [1, 80, 8] at level 11
    // gives 30 + 10 x 3 = 60. The value is set, not added, so the last ability with the same id
    // stands.
    out[id - 1] = (num(b[1]) - num(a[1])) + (level - 1) * (num(b[2]) - num(a[2]));
  }
  return out;
}

EquipAttributeValue GameUtilPreview::getEquipAttributeValue(const json& record, double level) {
  EquipAttributeValue v;
  if (rules::numField(&record, "sort") == 0) return v;
  // Levels below 1 count as level 1, so a level of 0 does not take one growth step off the values.
  const double steps = std::max(0.0, level - 1);
  v.value1 = numField(&record, "value1") + numField(&record, "level_add1") * steps;
  v.value2 = numField(&record, "value2") + numField(&record, "level_add2") * steps;
  using game_config::EQUIP_ABILITY_TABLE;
  // An ability id not in the table keeps the default name and icon, while its value has already
  // been replaced above.
  if (const auto* row = EQUIP_ABILITY_TABLE.find(engine::loose::wholeNumber(numField(&record, "ability1")))) {
    v.name1 = std::string(row->name);
    v.icon1 = std::string(row->icon);
  }
  if (const auto* row = EQUIP_ABILITY_TABLE.find(engine::loose::wholeNumber(numField(&record, "ability2")))) {
    v.name2 = std::string(row->name);
    v.icon2 = std::string(row->icon);
  }
  return v;
}

double GameUtilPreview::getLevelMaxExp(const json& card) const {
  rules::Tables tables(rules::configSource(ctx_.config));
  // The row is that of the card's current level, so the result is the exp of this one level and
  // not a running total.
  const json* row = tables.row(cf::level_up, field(&card, "level"));
  return numField(row, expField("need_exp_type", "need_exp_quality_", numField(&card, "base_type"),
                                numField(&card, "quality")));
}

CardLevelPreview GameUtilPreview::previewCardLevel(const json& card, const json& materialIds) const {
  Call call = rules::playerCall(ctx_);
  double pool = 0, money = 0;
  if (materialIds.is_array()) {
    for (const json& id : materialIds) {
      const json* material = call.card(id);
      // An id that is no longer among the player's cards adds neither exp nor cost.
      if (!material) continue;
      const json* detail = call.detailOf(*material);
      // A field on the owned card goes before the one in its detail row, which only fills in what
      // the card does not carry.
      auto read = [&](std::string_view key) {
        const json* v = field(material, key);
        return v ? num(*v) : numField(detail, key);
      };
      const json* row = call.tables.row(cf::level_up, field(material, "level"));
      // What a material yields depends on its own level and kind, not on those of the card being
      // fed.
      const double gain =
          numField(row, expField("eaten_exp_type", "eaten_exp_quality_", read("base_type"), read("quality")));
      pool += gain;
      // The cost is the exp gained times the rate of the material's own level: 300 exp at a rate
      // of 2 costs 600. It is summed per material because the rate can differ between them.
      money += gain * numField(row, "cost_money_base");
    }
  }
  CardLevelPreview p;
  p.level = numField(&card, "level");
  p.exp = numField(&card, "exp");
  p.money = money;
  const std::string needField = expField("need_exp_type", "need_exp_quality_",
                                         numField(&card, "base_type"), numField(&card, "quality"));
  // Each level the pool fills is taken; a level without a level_up row ends the preview there
  // with the rest of the pool in its exp.
  for (;;) {
    const json* row = call.tables.row(cf::level_up, rules::wholeText(p.level));
    // Past the last row the need keeps the value of the level filled last, or 0 when the starting
    // level has no row either.
    if (!row) {
      p.exp += pool;
      break;
    }
    p.need = numField(row, needField);
    // With need 100, exp 30 and a pool of 200, 70 is taken, the level rises and 130 is left; if
    // the next level needs 150, it ends at exp 130. An exact fit also levels up, leaving exp 0 and
    // the need of the new level.
    if (p.need - p.exp <= pool) {
      pool -= p.need - p.exp;
      p.level += 1;
      p.exp = 0;
    } else {
      p.exp += pool;
      break;
    }
  }
  return p;
}

json GameUtilPreview::disposeExpToItems(double exp) const {
  rules::Tables tables(rules::configSource(ctx_.config));
  json items = json::array();
  // The order matters, because each item takes as much as it can before the next one. If they gave
  // 1000, 500, 100 and 10 exp, 2630 would split into 2, 1, 1 and 3.
  for (int id : {10, 9, 8, 7}) {
    if (exp <= 0) break;
    const double each = num(element(field(tables.row(cf::item, std::to_string(id)), "use_effect"), 0));
    // Also covers a missing item row, and keeps the division below from dividing by zero.
    if (each <= 0) continue;  // an item without exp takes nothing
    const double count = std::floor(exp / each);
    // Items that do not fit even once are left out, so the list has no entries with a count of 0.
    if (count > 0) {
      items.push_back(json::array({3, id, engine::loose::wholeNumber(count)}));
      exp -= count * each;
    }
  }
  return items;
}

}  // namespace game
