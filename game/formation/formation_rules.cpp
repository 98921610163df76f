/*
 * Decides what the formation screens may do, from JSON lists, config rows and the player state,
 * without touching any node. Entries are reduced to text by entryAt, and the lock, empty and card
 * tests build on that text, so the checks share one reading of a list. The line-up and assistant
 * checks return a Refusal, which refusalKey turns into a text key. The equipment functions walk
 * the six slots of a row in the same manner and look the pieces up in GameData.
 */
#include "game/formation/formation_rules.h"

#include <algorithm>
#include <cmath>
#include <set>

#include "engine/platform/loose.h"
#include "game/game_data.h"

namespace game::formation {

namespace {

using engine::loose::field;
using engine::loose::idText;
using engine::loose::toNumber;

// Absent or unreadable values count as 0, so the callers need no branch of their own for them.
double numberOf(const json& v) { return toNumber(v).value_or(0); }

std::string characterOf(const GameData& data, const std::string& cardId) {
  CardEntry entry = data.getCardDataById(cardId);
  if (!entry) return "";
  return idText(field(*entry.card, "character_id")).value_or("");
}

bool contains(const std::vector<std::string>& list, const std::string& v) {
  return std::find(list.begin(), list.end(), v) != list.end();
}

}  // namespace

std::string positionListWireForm(const json& list) {
  std::string out;
  for (int p = 1; p <= kPositions; ++p) {
    std::string v = entryAt(list, p);
    // A missing or unreadable entry also goes out as "-1", which keeps the result at nine parts: a
    // list of just "12" and "0" becomes "12" followed by eight "-1".
    if (v.empty() || v == "0") v = "-1";
    if (p > 1) out += '_';
    out += v;
  }
  return out;
}

std::string entryAt(const json& list, int position) {
  if (!list.is_array() || position < 1 || position > static_cast<int>(list.size())) return "";
  return idText(list[position - 1]).value_or("");
}

bool isLocked(const json& list, int position) { return entryAt(list, position) == "-1"; }
bool isEmptyOpen(const json& list, int position) { return entryAt(list, position) == "0"; }
bool holdsCard(const json& list, int position) {
  std::string v = entryAt(list, position);
  // A position outside the list reads as "" and so is neither locked, nor open and empty, nor
  // holding a card.
  return !v.empty() && v != "0" && v != "-1";
}

int cardPickerCellCount(int ownedCards) {
  // The extra one is the removal cell. With 7 cards n is 8 and one page of 8 is enough; with 8
  // cards n is 9, which takes two pages, or 16 cells.
  const int n = std::max(ownedCards, 0) + 1;
  const int pages = (n + kPickerCellsPerPage - 1) / kPickerCellsPerPage;
  return std::max(pages, 1) * kPickerCellsPerPage;
}

bool pastDragDistance(engine::Vec2 start, engine::Vec2 now, float distance) {
  const float dx = now.x - start.x, dy = now.y - start.y;
  // The comparison is strict: a move of (48, 64) is exactly 80 long and is not yet a drag at a
  // distance of 80.
  return std::sqrt(dx * dx + dy * dy) > distance;
}

std::string_view refusalKey(Refusal r) {
  switch (r) {
    case Refusal::none: return "";
    case Refusal::positionLocked: return "m_team_pos_no_open";
    case Refusal::assistantLocked: return "m_assistant_pos_no_open";
    case Refusal::noBattleCard: return "m_master_at_least_one";
    case Refusal::noCardToRemove: return "no_remove_card";
    case Refusal::sameInTeam: return "same_cards_at_team";
    case Refusal::sameInAssistants: return "same_cards_at_assistant";
  }
  return "";
}

Refusal lineUpSwapCheck(const json& team, int from, int to) {
  if (isLocked(team, from) || isLocked(team, to)) return Refusal::positionLocked;
  int battle = 0;
  for (int p = 1; p <= kBattlePositions; ++p) battle += holdsCard(team, p) ? 1 : 0;
  const bool fromReserve = from > kBattlePositions, toReserve = to > kBattlePositions;
  // Exchanging two cards leaves the battle line with as many as before, so the count shifts just
  // for an empty target. With one battle card, at 2, dragging it to an empty 8 takes the count
  // from 1 to 0 and is refused. The shift takes for granted that `from` holds a card.
  if (isEmptyOpen(team, to)) {
    if (fromReserve && !toReserve) ++battle;
    if (!fromReserve && toReserve) --battle;
  }
  return battle == 0 ? Refusal::noBattleCard : Refusal::none;
}

std::vector<std::string> charactersOf(const GameData& data, const json& list) {
  std::vector<std::string> out;
  for (int p = 1; p <= kPositions; ++p) {
    if (!holdsCard(list, p)) continue;
    std::string c = characterOf(data, entryAt(list, p));
    // Unknown cards yield "" and are dropped here, so an empty character id can never match in the
    // placement checks.
    if (!c.empty() && !contains(out, c)) out.push_back(c);
  }
  return out;
}

Refusal lineUpRemovalCheck(const GameData& data, int position) {
  if (!data.getTeamCardDataByPos(position)) return Refusal::noCardToRemove;
  const json& team = *data.getTeamData();
  int cards = 0;
  // Reserve cards count here too, unlike in the swap check, which looks at the battle line alone.
  for (int p = 1; p <= kPositions; ++p) cards += holdsCard(team, p) ? 1 : 0;
  return cards <= 1 ? Refusal::noBattleCard : Refusal::none;
}

Refusal lineUpPlacementCheck(const GameData& data, const std::string& cardId) {
  const std::string c = characterOf(data, cardId);
  // When the character is in both lists, the order of the two tests decides which tip is shown;
  // assistantPlacementCheck runs them the other way round.
  if (contains(charactersOf(data, *data.getTeamData()), c)) return Refusal::sameInTeam;
  if (contains(charactersOf(data, *data.getAssistant()), c)) return Refusal::sameInAssistants;
  return Refusal::none;
}

Refusal assistantRemovalCheck(const GameData& data, int position) {
  return data.getAssistantCardDataByPos(position) ? Refusal::none : Refusal::noCardToRemove;
}

Refusal assistantPlacementCheck(const GameData& data, const std::string& cardId) {
  const std::string c = characterOf(data, cardId);
  if (contains(charactersOf(data, *data.getAssistant()), c)) return Refusal::sameInAssistants;
  if (contains(charactersOf(data, *data.getTeamData()), c)) return Refusal::sameInTeam;
  return Refusal::none;
}

std::vector<std::string> battleMasterListIds(const json& table, const json& achieved) {
  std::vector<double> all;
  if (table.is_object()) {
    for (auto it = table.begin(); it != table.end(); ++it) {
      // Keys are sorted as numbers, since as text "10" would come before "2"; keys that are not
      // numbers are left out.
      if (auto n = toNumber(std::string_view(it.key()))) all.push_back(*n);
    }
  }
  std::sort(all.begin(), all.end());
  // The set both sorts the result and absorbs a target that was already achieved.
  std::set<double> chosen;
  int n = 0;
  if (achieved.is_array()) {
    for (const json& id : achieved) {
      if (auto v = toNumber(id)) {
        chosen.insert(*v);
        ++n;
      }
    }
  }
  const int k = n == 0 ? 3 : 2;
  // The next targets are found by count, not by looking for gaps. With rows 1 to 6 and 1, 2
  // achieved, n is 2 and the rows at indexes 2 and 3 join, giving 1, 2, 3, 4. With 1 and 3
  // achieved the same indexes give 3 and 4, so the list is 1, 3, 4. The second bound stops at the
  // end of the table.
  for (int i = n; i < n + k && i < static_cast<int>(all.size()); ++i) chosen.insert(all[i]);
  std::vector<std::string> out;
  for (double v : chosen) out.push_back(engine::loose::numberText(v));
  return out;
}

namespace {

// A slot in its list form [first, second, state]; empty for anything shorter or not a list.
SkillSlot slotOfList(const json& v) {
  SkillSlot s;
  if (!v.is_array() || v.size() < 3) return s;
  s.empty = false;
  s.first = idText(v[0]).value_or("");
  s.second = idText(v[1]).value_or("");
  s.state = engine::loose::wholeInt(numberOf(v[2]));
  return s;
}

}  // namespace

SkillSlot SkillSlot::readBaseAttack(const json& detailRow) {
  const json& v = field(detailRow, "skill0");
  if (v.is_array()) return slotOfList(v);
  SkillSlot s;
  std::string id = idText(v).value_or("");
  if (id.empty() || id == "0") return s;
  s.empty = false;
  s.first = std::move(id);
  // State 1 makes the slot count as unlocked and show `first`, the one skill it has.
  s.state = 1;
  return s;
}

SkillSlot SkillSlot::read(const json& detailRow, int slot) {
  if (slot == 0) return readBaseAttack(detailRow);
  return slotOfList(field(detailRow, "skill" + std::to_string(slot)));
}

std::vector<RowButton> summaryButtonRow(bool canStepUp, float width) {
  std::vector<int> tags = canStepUp ? std::vector<int>{108, 102, 103, 105} : std::vector<int>{108, 102, 105};
  std::vector<RowButton> out;
  const float column = width / static_cast<float>(tags.size());
  // The half column puts a button in the middle of its share: a width of 400 with four buttons
  // gives centres 50, 150, 250 and 350.
  for (std::size_t i = 0; i < tags.size(); ++i) out.push_back({tags[i], column * (static_cast<float>(i) + 0.5f)});
  return out;
}

const char* summaryButtonMessage(int tag) {
  switch (tag) {
    case 102: return "enter_levelup";
    case 103: return "enter_stepup";
    case 104: return "equip_levelup_yijian";
    case 105: return "replace_pop";
    case 106: return "equip_putOn_yijian";
    case 107: return "enter_equip_master_pop";
    case 108: return "enter_cultivate";
    default: return nullptr;
  }
}

std::array<bool, 4> suitEffectSlots(const std::array<std::optional<double>, 4>& suits) {
  std::array<bool, 4> out{};
  for (int i = 0; i < 4; ++i) {
    if (!suits[i] || *suits[i] == 0) continue;
    for (int j = 0; j < 4; ++j) {
      // Suits 5, 5, 7 and an empty slot mark the first two slots; the lone 7 has no partner.
      if (j != i && suits[j] && *suits[j] == *suits[i]) out[i] = true;
    }
  }
  return out;
}

bool canStepUp(const json& detailRow) { return numberOf(field(detailRow, "step_max")) != 0; }

bool holdsAnyPiece(const json& slotRow) {
  for (int s = 1; s <= 6; ++s) {
    const std::string id = entryAt(slotRow, s);
    if (!id.empty() && id != "0") return true;
  }
  return false;
}

std::optional<double> lowestNextLevelPrice(const GameData& data, const json& slotRow, const json& levelUpTable) {
  std::optional<double> lowest;
  for (int s = 1; s <= 6; ++s) {
    const std::string id = entryAt(slotRow, s);
    if (id.empty() || id == "0") continue;
    EquipEntry e = data.getEquipDataById(id);
    if (!e) continue;
    const double level = numberOf(field(*e.equip, "level"));
    // A piece of level 4 and quality 3 is priced by row "5", column "strongthen_quality_3_money".
    // A missing row or column yields no number, and the piece is passed over.
    const json& row = field(levelUpTable, engine::loose::numberText(level + 1));
    const double quality = e.config ? numberOf(field(*e.config, "quality")) : 0;
    const json& price = field(row, "strongthen_quality_" + engine::loose::numberText(quality) + "_money");
    if (auto p = toNumber(price)) lowest = lowest ? std::min(*lowest, *p) : *p;
  }
  return lowest;
}

EnhanceDecision decideOneKeyEnhance(const GameData& data, const json& slotRow,
                                    const std::array<int, 4>& raisable, const json& levelUpTable,
                                    double money) {
  EnhanceDecision d;
  bool worn = false;
  for (int s = 1; s <= 6 && !worn; ++s) {
    const std::string id = entryAt(slotRow, s);
    // An id alone is not enough here: the piece must also be found in the player's data, which
    // holdsAnyPiece does not ask.
    worn = !id.empty() && id != "0" && data.getEquipDataById(id);
  }
  if (!worn) return d;
  int sum = 0;
  for (int f : raisable) sum += f;
  const std::optional<double> lowest = lowestNextLevelPrice(data, slotRow, levelUpTable);
  // Either sign is enough for the highest level: no raised flag among the first four slots, or no
  // piece with a next price.
  if (sum == 0 || !lowest) {
    d.kind = EnhanceDecision::maxLevel;
    return d;
  }
  d.price = *lowest;
  // Money equal to the price is enough to send.
  d.kind = *lowest <= money ? EnhanceDecision::send : EnhanceDecision::quickBuy;
  return d;
}

std::vector<std::string> equipSlotCandidates(const GameData& data, int sort, const std::string& currentId) {
  std::vector<std::string> out;
  const json& ids = *data.getEquipIdTable();
  if (!ids.is_array()) return out;
  for (const json& v : ids) {
    const std::string id = idText(v).value_or("");
    if (id.empty() || id == currentId) continue;
    EquipEntry e = data.getEquipDataById(id);
    if (!e || !e.info) continue;
    // Pieces without an info row were skipped above, as their sort cannot be told.
    if (numberOf(field(*e.info, "sort")) == sort) out.push_back(id);
  }
  return out;
}

bool ownsPieceOfSort(const GameData& data, int sort) { return !equipSlotCandidates(data, sort, "").empty(); }

bool hasSparePieceForSlot(const GameData& data, int sort) {
  for (const std::string& id : equipSlotCandidates(data, sort, "")) {
    // The sort doubles as the slot number, so a piece counts as spare when it is not worn in that
    // slot. The empty current id above excludes no piece.
    if (!data.equipInEquipPos(sort, id).worn) return true;
  }
  return false;
}

}  // namespace game::formation
