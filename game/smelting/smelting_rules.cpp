/*
 * Decides which materials fill the smelting slots, whether a recombine or a reborn may go ahead,
 * and what a reborn gives back. The functions work on their own copies and return new values, so
 * the caller's slots and candidates stay unchanged. The two check functions return the first
 * outcome that applies, which makes the order of their tests part of the rules.
 */
#include "game/smelting/smelting_rules.h"

#include <algorithm>
#include <map>

#include "engine/platform/loose.h"

namespace game::smelting {

namespace loose = engine::loose;

namespace {

double num(const json& v) { return loose::toNumber(v).value_or(0); }

bool inSlots(const SlotList& slots, const std::string& id) { return std::find(slots.begin(), slots.end(), id) != slots.end(); }

}  // namespace

bool slotEmpty(const std::string& id) { return id.empty() || id == "0"; }

SlotList normalised(SlotList slots) {
  // Pads a short list with "" and drops entries past the fifth, so later code can count on exactly
  // five.
  slots.resize(kSlots);
  for (auto& s : slots) {
    if (slotEmpty(s)) s.clear();
  }
  return slots;
}

bool allFilled(const SlotList& slots) {
  // The size test must come first: with fewer than five entries, begin() + kSlots would run past
  // the end.
  return slots.size() >= kSlots && std::none_of(slots.begin(), slots.begin() + kSlots, slotEmpty);
}

bool anyFilled(const SlotList& slots) {
  return std::any_of(slots.begin(), slots.end(), [](const std::string& s) { return !slotEmpty(s); });
}

std::vector<std::string> pickerCandidates(const std::vector<Material>& free, const SlotList& slots, int quality,
                                          const std::set<int>& listed) {
  std::vector<std::string> out;
  for (const Material& m : free) {
    if (inSlots(slots, m.id)) continue;
    if (quality != 0 ? m.quality == quality : listed.count(m.quality) > 0) out.push_back(m.id);
  }
  return out;
}

AutoSelect autoSelect(const std::vector<Material>& candidates, const SlotList& given, int quality,
                      const std::set<int>& listed, bool sameGroup, int startGroup) {
  AutoSelect out;
  out.slots = normalised(given);
  out.quality = quality;
  if (anyFilled(out.slots)) {
    // -1 means no group limit. It also stays -1 when the first filled slot's id is not among the
    // candidates, and then any group may fill the rest.
    int group = -1;
    if (sameGroup) {
      for (const std::string& s : out.slots) {
        if (slotEmpty(s)) continue;
        auto it = std::find_if(candidates.begin(), candidates.end(), [&](const Material& m) { return m.id == s; });
        if (it != candidates.end()) group = it->group;
        // Only the first filled slot sets the group; later ones are not compared with it.
        break;
      }
    }
    // The allFilled test in the loop condition guarantees that the search for an empty slot finds
    // one before it is written through. With slots {a, "", "", "", ""} and matching candidates a,
    // b, c, d, e, the result is {a, e, d, c, b}; a is skipped because it is already in a slot.
    for (auto it = candidates.rbegin(); it != candidates.rend() && !allFilled(out.slots); ++it) {
      if (inSlots(out.slots, it->id) || it->quality != quality) continue;
      if (sameGroup && group != -1 && it->group != group) continue;
      *std::find_if(out.slots.begin(), out.slots.end(), slotEmpty) = it->id;
    }
  } else {
    std::map<int, std::vector<std::string>> groups;
    for (auto it = candidates.rbegin(); it != candidates.rend(); ++it) {
      if (startGroup != 0 && it->group != startGroup) continue;
      if (it->quality < 1 || it->quality > 7) continue;
      auto& g = groups[it->quality];
      // Capped at five so that a group can become the slot list as it stands.
      if (g.size() < kSlots) g.push_back(it->id);
    }
    // A quality with too few candidates is passed over, not topped up from another: four of
    // quality 1 and five of quality 2 select quality 2. If none qualifies, the slots stay empty
    // and the given quality is returned.
    for (int q = 1; q <= 7; ++q) {
      auto it = groups.find(q);
      if (it == groups.end() || it->second.size() < kSlots || !listed.count(q)) continue;
      out.slots = it->second;
      out.quality = q;
      break;
    }
  }
  out.short_ = !allFilled(out.slots);
  return out;
}

std::vector<Material> byRankDescending(std::vector<Material> pieces) {
  // autoSelect walks from the back, so on a list in this order it uses up the lowest ranks first.
  std::stable_sort(pieces.begin(), pieces.end(), [](const Material& a, const Material& b) { return a.rank > b.rank; });
  return pieces;
}

Recombine recombineCheck(const SlotList& slots, int elite, int legendary, bool warnDone, double money, double cost) {
  // The warning comes before the money test, so a confirmed press has to run the check again with
  // warnDone set and can still end in QuickBuy.
  if (allFilled(slots) && (elite + legendary) > 0 && !warnDone) return Recombine::Warn;
  if (!allFilled(slots)) return Recombine::NoMaterial;
  // Money equal to the cost is enough to send.
  if (money < cost) return Recombine::QuickBuy;
  return Recombine::Send;
}

std::string warningWord(int legendary) { return legendary > 0 ? "传奇卡" : "精英卡"; }

std::string rebornKey(int sort, const json& kindRow) {
  // Fields that do not read as numbers become 0, so the key always has four parts, for example
  // "1-4-2-0".
  auto part = [&](const char* key) { return loose::numberText(num(loose::field(kindRow, key))); };
  return std::to_string(sort) + "-" + part("quality") + "-" + part("star") + "-" + part("step");
}

double rebornCost(const json& rebornRow) {
  const json& consume = loose::field(rebornRow, "consume");
  if (!consume.is_array() || consume.empty() || !consume[0].is_array() || consume[0].size() < 3) return 0;
  return num(consume[0][2]);
}

std::string refusalText(RebornRefusal refusal) {
  switch (refusal) {
    case RebornRefusal::NoMaterial: return "请添加材料";
    case RebornRefusal::InTeam: return "请先下阵后再重生";
    case RebornRefusal::Worn: return "已装备，请先卸下再重生";
    case RebornRefusal::LevelOneStepZero: return "1级0阶不能重生，请重新选择或退出";
    case RebornRefusal::Diamonds: return "钻石不足！";
    case RebornRefusal::None: break;
  }
  return "";
}

RebornRefusal rebornCheck(const RebornFacts& f) {
  if (slotEmpty(f.materialId)) return RebornRefusal::NoMaterial;
  // Sort 1 is tested for a team position and every other sort for being worn; the flag that does
  // not apply is ignored.
  if (f.sort == 1 && f.inTeam) return RebornRefusal::InTeam;
  if (f.sort != 1 && f.worn) return RebornRefusal::Worn;
  if (f.level == 1 && f.step == 0) return RebornRefusal::LevelOneStepZero;
  if (!f.affordable) return RebornRefusal::Diamonds;
  return RebornRefusal::None;
}

json rebornReturns(int sort, const json& record, const json& expItems) {
  json out = json::array();
  const json& hist = loose::field(record, sort == 1 ? "cards_hist" : "equips_hist");
  if (hist.is_array()) {
    // Each history element gets its own entry with count 1, so an id listed twice comes back as
    // two entries.
    for (const json& id : hist) out.push_back(json::array({sort == 1 ? 1 : 2, id, 1}));
  }
  if (expItems.is_array()) {
    for (const json& e : expItems) out.push_back(e);
  }
  // Added even when the amount is 0, so the list is never empty.
  out.push_back(json::array({4, 0, num(loose::field(record, "money_hist"))}));
  return out;
}

}  // namespace game::smelting
