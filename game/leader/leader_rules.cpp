/*
 * Answers questions about captains and step-ups from JSON records and config rows, without keeping
 * any state. Most captain lookups go through leaderRow, which finds the leader's config row, and
 * then through a column or record entry named by the captain index as text. The local num and text
 * helpers turn absent values into 0 or "", so the checks built on them need few branches of their
 * own. The later functions work on plain lists, numbers and step-up rows, and return refusals,
 * labels, positions or captions for a screen to show.
 */
#include "game/leader/leader_rules.h"

#include <algorithm>
#include <cmath>

#include "engine/platform/loose.h"
#include "game/game_display_tables.h"

namespace game::leader {

using engine::loose::field;
using engine::loose::idText;
using engine::loose::numberText;
using engine::loose::toNumber;

namespace {

double num(const json& v) { return toNumber(v).value_or(0); }
std::string text(const json& v) { return idText(v).value_or(""); }

const json& leaderRow(const json& info, const json& thessilTable) {
  return field(thessilTable, text(field(info, "leader_c_id")));
}

// Accepts both forms of a flag: a JSON boolean as it is, and anything else by its number, so 1 is
// true while 0 or a missing value is false.
bool truthy(const json& v) {
  if (v.is_boolean()) return v.get<bool>();
  return num(v) != 0;
}

}  // namespace

// Returns a copy, so the result does not depend on how long the table lives.
json captainCid(const json& info, const json& thessilTable, std::string_view n) {
  const json& row = leaderRow(info, thessilTable);
  const json& v = field(row, "leader" + std::string(n));
  return v.is_null() ? json() : v;
}

bool captainActived(const json& info, std::string_view n) {
  return truthy(field(field(field(info, "leader"), std::string(n)), "actived"));
}

bool captainInFight(const json& info, std::string_view n) { return text(field(info, "leader_in_use")) == n; }

int skinStage(const json& info, std::string_view n) {
  // A stage of the skin rows: 0..kTopSkinStage, 0 for any other number.
  return engine::loose::wholeInt(num(field(field(field(info, "leader"), std::string(n)), "skin_step")), 0, 0, kTopSkinStage);
}

std::string skinKey(std::string_view n, int stage) { return std::string(n) + "-" + std::to_string(stage); }

bool isActiveState(const json& info, const json& thessilTable, const json& id) {
  const json& row = leaderRow(info, thessilTable);
  if (!row.is_object() || id.is_null()) return false;
  const std::string want = text(id);
  // The row's size is only an upper bound for n, since the row may have other columns too. An n
  // without a column gives null and is skipped, so captains numbered from 1 without gaps are all
  // reached.
  for (std::size_t n = 1; n <= row.size(); ++n) {
    const json& v = field(row, "leader" + std::to_string(n));
    if (!v.is_null() && text(v) == want && captainActived(info, std::to_string(n))) return true;
  }
  return false;
}

bool isInFightState(const json& info, const json& thessilTable, const json& id) {
  const json& v = field(leaderRow(info, thessilTable), "leader" + text(field(info, "leader_in_use")));
  // The null tests come first because text() turns null into "", and two missing ids would
  // otherwise compare as equal.
  return !v.is_null() && !id.is_null() && text(v) == text(id);
}

std::vector<std::string> leaderIdTable(const json& info, const json& thessilTable, LeaderOrder order) {
  std::vector<std::string> ids;
  const json& leader = field(info, "leader");
  if (leader.is_object()) {
    for (const auto& item : leader.items()) ids.push_back(item.key());
  }
  if (order == LeaderOrder::Ascending) {
    // Text order puts "10" before "2", so ids 1, 2 and 10 are listed as 1, 10, 2.
    std::sort(ids.begin(), ids.end());
    return ids;
  }
  struct Key {
    bool active, fight;
  };
  // Both flags are worked out once per captain before the sort, since each one needs a lookup in
  // the row and the comparator runs many times.
  std::vector<std::pair<std::string, Key>> keyed;
  for (const std::string& n : ids) {
    const json cid = captainCid(info, thessilTable, n);
    keyed.push_back({n, {isActiveState(info, thessilTable, cid), isInFightState(info, thessilTable, cid)}});
  }
  std::sort(keyed.begin(), keyed.end(), [](const auto& a, const auto& b) {
    if (a.second.active != b.second.active) return a.second.active;
    if (a.second.fight != b.second.fight) return a.second.fight;
    // The indexes are keys of one JSON object and so are distinct, which makes this last
    // comparison settle every tie. Among equals, 9 comes before 2, and 2 before 10.
    return a.first > b.first;
  });
  ids.clear();
  for (auto& k : keyed) ids.push_back(k.first);
  return ids;
}

std::vector<std::string> activedLeaderIds(const json& info) {
  std::vector<std::string> out;
  const json& leader = field(info, "leader");
  if (!leader.is_object()) return out;
  for (const auto& item : leader.items()) {
    if (captainActived(info, item.key())) out.push_back(item.key());
  }
  std::sort(out.begin(), out.end());
  return out;
}

int positionOf(const std::vector<std::string>& ids, std::string_view id) {
  for (std::size_t i = 0; i < ids.size(); ++i) {
    if (ids[i] == id) return static_cast<int>(i) + 1;
  }
  return 0;
}

CaptainButtons captainButtons(bool actived, bool inFight) {
  // Exactly one flag is set in each case. A captain that is not activated gets the activate button
  // whatever inFight says.
  if (!actived) return {true, false, false};
  if (!inFight) return {false, true, false};
  return {false, false, true};
}

std::optional<std::string> activationRefusal(double ownedFragments, double neededFragments, double money,
                                             double needMoney) {
  if (ownedFragments < neededFragments) return "碎片不足！";
  if (money < needMoney) return "Quorath币不足！";
  return std::nullopt;
}

std::pair<std::string, double> firstMaterial(const json& materials) {
  // The first tuple is read by position, with the id at index 1 and the count at index 2, so [[6,
  // 101, 20]] gives ("101", 20). A shorter tuple leaves the absent parts at "" or 0.
  if (!materials.is_array() || materials.empty() || !materials[0].is_array()) return {"", 0};
  const json& t = materials[0];
  return {t.size() > 1 ? text(t[1]) : "", t.size() > 2 ? num(t[2]) : 0};
}

std::optional<std::string> skinUpRefusal(bool actived, double leaderLv, const json& stepRow, double ownedFragments,
                                         double money) {
  if (!actived) return "请先激活队长！";
  if (leaderLv < num(field(stepRow, "need_level"))) return "等级不足！";
  const json& materials = field(stepRow, "materials");
  // If the row asks for 20, owning 20 is refused and 21 passes. The test is skipped for an empty
  // or absent list, so such a row costs only money.
  if (materials.is_array() && !materials.empty() && !(ownedFragments > firstMaterial(materials).second)) {
    return "材料不足！";
  }
  if (money < num(field(stepRow, "need_money"))) return "Quorath币不足！";
  return std::nullopt;
}

SkinBonus skinBonusLabels(const json& addAbility) {
  SkinBonus out;
  if (!addAbility.is_array()) return out;
  for (const json& pair : addAbility) {
    if (!pair.is_array() || pair.size() < 2) continue;
    const auto* row = game_config::COMM_PROPERTY_TABLE.find(engine::loose::wholeNumber(num(pair[0])));
    if (!row || row->attrs.empty()) continue;
    // Only the first attribute name of the property row is matched against kSkinAttrs; a name
    // outside those four leaves the labels as they are.
    const std::string_view key = row->attrs.front();
    for (std::size_t i = 0; i < kSkinAttrs.size(); ++i) {
      if (key != kSkinAttrs[i]) continue;
      // The value is floored before it becomes text, so 12.7 shows as +12, or +12% when the row's
      // rule is not 0. A later pair for the same attribute replaces the label and is not added to
      // it.
      out.labels[i] = "+" + numberText(std::floor(num(pair[1]))) + (row->rule != 0 ? "%" : "");
    }
  }
  return out;
}

namespace {
// Reads the first pair only; a different id there, or a malformed list, counts as 0 percent.
double percentOf(const json& addAbility) {
  if (!addAbility.is_array() || addAbility.empty() || !addAbility[0].is_array() || addAbility[0].size() < 2) return 0;
  return num(addAbility[0][0]) == 20 ? num(addAbility[0][1]) : 0;
}
}  // namespace

double skinPopIncrement(double base, const json& curAddAbility, const json& nextAddAbility) {
  // The floor applies to the difference, not to each side. Base 1050 going from 5 to 8 percent
  // gives 1134 - 1102.5 = 31.5, shown as 31.
  return std::floor(base * (1 + percentOf(nextAddAbility) * 0.01) - base * (1 + percentOf(curAddAbility) * 0.01));
}

bool isTopStep(const json& detailRow) {
  return num(field(detailRow, "quality")) == 6 && num(field(detailRow, "star")) == 6 && num(field(detailRow, "step")) == 3;
}

// Takes the cards by value so that it can filter, sort and finally move the ids out without
// touching the caller's list. The ids may move only after the sort, because the comparator reads
// them as the last tie-break.
std::vector<std::string> materialCandidates(std::vector<CardFacts> cards, double quality, bool stepZero) {
  std::erase_if(cards, [&](const CardFacts& c) {
    return c.inAlignment || c.leaderCharacter || c.quality != quality || (stepZero && c.step != 0);
  });
  std::sort(cards.begin(), cards.end(), [](const CardFacts& a, const CardFacts& b) {
    if (a.cId != b.cId) return a.cId < b.cId;
    if (a.level != b.level) return a.level < b.level;
    return a.id < b.id;
  });
  std::vector<std::string> out;
  out.reserve(cards.size());
  for (CardFacts& c : cards) out.push_back(std::move(c.id));
  return out;
}

void exchangeMaterial(std::vector<std::string>& list, int slot, const std::string& cardId) {
  if (slot < 1 || static_cast<std::size_t>(slot) > list.size() || cardId.empty()) return;
  const std::size_t at = static_cast<std::size_t>(slot - 1);
  auto other = std::find(list.begin(), list.end(), cardId);
  // If the card already sits in the chosen slot, it is swapped with itself and nothing changes. A
  // card from outside the list overwrites the entry instead, and the old id drops out.
  if (other != list.end()) {
    std::iter_swap(other, list.begin() + static_cast<std::ptrdiff_t>(at));
    return;
  }
  list[at] = cardId;
}

std::string stepUpMaterialsParam(const std::vector<std::string>& list, int m) {
  std::string out;
  for (int i = 0; i < m && static_cast<std::size_t>(i) < list.size(); ++i) {
    if (i) out += "_";
    out += list[static_cast<std::size_t>(i)];
  }
  return out;
}

float materialSlotX(float layerWidth, float slotWidth, int m, int i) {
  // With a layer 640 wide, slots 100 wide and m = 3, the centres are at 220, 320 and 420.
  return layerWidth / 2 - slotWidth / 2 * static_cast<float>(m - 1) + slotWidth * static_cast<float>(i - 1);
}

StepUpGuide stepUpGuideAfter(int reached) {
  if (reached == 605) return StepUpGuide::From605;
  if (reached == 612) return StepUpGuide::From612;
  return StepUpGuide::None;
}

int pickerCells(int count) {
  if (count <= 8) return 8;
  // Integer division does the rounding: 9 gives 16 / 8 * 8 = 16, and 16 gives 23 / 8 * 8 = 16.
  return (count + 7) / 8 * 8;
}

SuccessCaption successCaption(const json& row) {
  const double start = num(field(row, "start_skill")), end = num(field(row, "end_skill")),
               unlock = num(field(row, "unlock_skill"));
  if (start == 0 && end == 0 && unlock == 0) return {SuccessCaption::Raise, 0};
  // An upgrade wins over an unlock when the row has both. A row with only one of start_skill and
  // end_skill falls through to Unlock if unlock_skill is set, and otherwise stays Unchanged.
  if (start != 0 && end != 0) return {SuccessCaption::Upgrade, end};
  if (unlock != 0) return {SuccessCaption::Unlock, unlock};
  return {};
}

SkillNote skillNote(const std::vector<json>& rows) {
  SkillNote note;
  for (const json& s : rows) {
    const bool noUpgrade = num(field(s, "start_skill")) == 0 && num(field(s, "end_skill")) == 0;
    if (noUpgrade && num(field(s, "unlock_skill")) == 0) {
      note.visible = false;
    } else if (noUpgrade) {
      note.visible = true;
      note.text = "队长新技能开启";
    } else {
      // visible is left alone here, so an unlock row followed by an upgrade row ends visible with
      // the upgrade text.
      note.text = "队长技能进阶为变形技能";
    }
  }
  return note;
}

}  // namespace game::leader
