// The chain lists and texts of the screens, the open chains of the line-up and their diff, and
// the membership tests.
#include "game/shared/game_util_chains.h"

#include <algorithm>

#include "game/context.h"
#include "game/game_config_field.h"
#include "game/game_data.h"
#include "game/shared/game_data_util_call.h"

namespace game {

namespace cf = game_config_field;
using rules::Call;
using rules::field;
using rules::IdText;
using rules::listSize;
using rules::num;
using rules::sameId;

namespace {

// A linear search over a vector instead of a map: new keys go to the end and a repeated key keeps
// its place but takes the later value.
void put(std::vector<std::pair<std::string, int>>& map, std::string_view key, int value) {
  for (auto& [k, v] : map) {
    if (k == key) {
      v = value;
      return;
    }
  }
  map.emplace_back(std::string(key), value);
}

bool contains(const std::vector<std::pair<std::string, int>>& map, std::string_view key) {
  for (const auto& e : map) {
    if (e.first == key) return true;
  }
  return false;
}

// A string comes back as it stands and other values go through IdText; a null pointer or a value
// that gives no id becomes "", so callers can pass a missing field straight in.
std::string text(const json* value) {
  if (!value) return {};
  if (value->is_string()) return value->get<std::string>();
  IdText t(*value);
  return t ? t.str() : std::string();
}

std::string coloured(std::string_view format, std::string_view name) {
  return fmt::format(fmt::runtime(format), name);
}

// Every occurrence of a literal text replaced, left to right.
void replaceAll(std::string& s, std::string_view what, std::string_view with) {
  // An empty search text is found at any offset, so without this return the loop would not end.
  if (what.empty()) return;
  std::size_t at = 0;
  while ((at = s.find(what, at)) != std::string::npos) {
    s.replace(at, what.size(), with);
    // Moves past the text just put in, so a name that itself contains the placeholder is not
    // replaced again.
    at += with.size();
  }
}

// The character of a card as the chain screens read it: from its character_detail row.
const json* characterOf(Call& call, const json& card) {
  if (const json* c = field(call.detailOf(card), "character_id")) return c;
  return field(&card, "character_id");
}

// Works in two steps: collects the characters of the alignment and the assistant slots while
// looking for the card's own position, then reads the equipment worn at that position.
ChainPresence presenceOf(Call& call, std::string_view cardId) {
  ChainPresence p;
  int position = 0;
  for (int pos = 1; pos <= 9; ++pos) {
    const json* entry = call.teamEntry(pos);
    if (!entry) continue;
    // The first matching position wins, and 0 means not found. The search does not stop there,
    // because the characters of the later positions are still needed.
    if (position == 0 && sameId(*entry, cardId)) position = pos;
    const json* card = Call::holdsCard(*entry) ? call.card(*entry) : nullptr;
    if (!card) continue;
    if (IdText c(characterOf(call, *card)); c) put(p.characters, c.view(), pos);
  }
  // Assistant slots count from 1 here but the list from 0, hence slot - 1. A character already
  // found in the alignment keeps one key, and its value becomes the slot number.
  for (int slot = 1; slot <= 9; ++slot) {
    const json* entry = rules::element(call.assistant.get(), slot - 1);
    const json* card = entry && Call::holdsCard(*entry) ? call.card(*entry) : nullptr;
    if (!card) continue;
    if (IdText c(characterOf(call, *card)); c) put(p.characters, c.view(), slot);
  }
  // Nobody counts as present for a card outside the line-up.
  if (position == 0) {
    // Equipment is still empty here, so a card outside the line-up returns with both maps empty.
    p.characters.clear();
    return p;
  }
  // The slot table is keyed by the position counted from 0, as text: the card at position 3 reads
  // key "2".
  if (const json* slots = call.slotsAt(std::to_string(position - 1))) {
    int slot = 0;
    for (const json& s : *slots) {
      // Counted before the empty test, so the number stays the real slot: a piece in the third
      // slot is stored as 3 even when the first two are empty.
      ++slot;
      const json* piece = call.slotPiece(s);
      if (!piece) continue;
      // The family comes from the piece's config row; the piece's own equip_id serves only when
      // the row gives none.
      const json* family = field(call.equipRowOf(*piece), "equip_id");
      if (IdText f(family ? family : field(piece, "equip_id")); f) put(p.equipment, f.view(), slot);
    }
  }
  return p;
}

// The chain entries of a character_info row by the screen rule; the texts only when asked.
std::vector<ChainEntry> evaluateChains(Call& call, const json* info, const ChainPresence& presence,
                                       bool withTexts) {
  std::vector<ChainEntry> entries;
  const json* chains = field(info, "chain");
  if (listSize(chains) == 0) return entries;
  for (const json& chainId : *chains) {
    IdText id(chainId);
    const json* chain = id ? call.tables.row(cf::chain, id.view()) : nullptr;
    if (!chain) continue;
    const json* data = field(chain, "data");
    const std::size_t n = listSize(data);
    std::string name = text(field(chain, "name"));
    std::string des = withTexts ? text(field(chain, "des")) : std::string();
    ChainEntry e;
    // Leaves t, chain and nameExt empty and openFlag false, so a caller that needs the chain id
    // must test reduced first.
    if (n == 0) {
      e.reduced = true;
      e.detail = name + " : ";
      e.name = std::move(name);
      entries.push_back(std::move(e));
      continue;
    }
    // A missing condition_sort reads as -1, which matches neither kind below, so that chain gives
    // no entry.
    const double sort = rules::numField(chain, "condition_sort", -1);
    std::string_view openColour;
    if (sort == 0) {
      int present = 0;
      for (std::size_t i = 0; i < n; ++i) {
        const json* partner = call.tables.row(cf::character_info, (*data)[i]);
        if (!partner) continue;  // neither counted nor named
        IdText pid((*data)[i]);
        const bool here = pid && presence.hasCharacter(pid.view());
        if (here) ++present;
        if (withTexts) {
          replaceAll(des, fmt::format("card{}", i + 1),
                     coloured(here ? kChainCardColor : kChainClosedColor, text(field(partner, "name"))));
        }
      }
      e.t = "c";
      // Compared with the full list length, so a listed partner without a config row keeps the
      // chain closed: with three ids, one lacking a row and the other two present, the count is 2
      // and the flag false.
      e.openFlag = present == static_cast<int>(n);
      e.count = e.openFlag ? static_cast<int>(n) : present;
      openColour = kChainCardColor;
    } else if (sort == 1) {
      // Only the first listed family is tested.
      bool here = false;
      if (const json* family = call.tables.row(cf::equip_info, (*data)[0])) {
        IdText fid((*data)[0]);
        here = fid && presence.hasEquipment(fid.view());
        if (withTexts) {
          replaceAll(des, "equip1",
                     coloured(here ? kChainEquipColor : kChainClosedColor, text(field(family, "name"))));
        }
      }
      e.t = "e";
      e.openFlag = here;
      // The count is all or nothing: with three listed families and the first one worn it is 3,
      // otherwise 0.
      e.count = here ? static_cast<int>(n) : 0;
      openColour = kChainEquipColor;
    } else {
      continue;
    }
    std::string_view colour = e.openFlag ? openColour : kChainClosedColor;
    // Without texts, name and detail stay empty, but chain, nameExt, count and the flag are still
    // set.
    if (withTexts) {
      e.name = coloured(colour, name);
      e.detail = e.name + " : " + des;
    }
    e.chain = id.str();
    e.nameExt = std::move(name);
    entries.push_back(std::move(e));
  }
  return entries;
}

}  // namespace

bool ChainPresence::hasCharacter(std::string_view id) const { return contains(characters, id); }
bool ChainPresence::hasEquipment(std::string_view id) const { return contains(equipment, id); }

ChainPresence GameUtilChains::getCardAndEquipChainTab(const Id& cardId) const {
  if (!cardId) return {};
  Call call = rules::playerCall(ctx_);
  return presenceOf(call, cardId.str());
}

std::vector<ChainEntry> GameUtilChains::cardChainByCfg(const json* info, const Id& cardId) const {
  if (!info) return {};
  Call call = rules::playerCall(ctx_);
  // With no card id the presence is empty, so the chains are still listed, with their partners and
  // equipment shown as absent.
  ChainPresence presence = cardId ? presenceOf(call, cardId.str()) : ChainPresence{};
  return evaluateChains(call, info, presence, true);
}

OpenedChainMap GameUtilChains::getTeamOpenedChainIdTable() const {
  OpenedChainMap open;
  Call call = rules::playerCall(ctx_);
  for (int pos = 1; pos <= 9; ++pos) {
    const json* entry = call.teamEntry(pos);
    const json* card = entry && Call::holdsCard(*entry) ? call.card(*entry) : nullptr;
    if (!card) continue;
    const json* info = call.tables.row(cf::character_info, call.characterIdOf(*card));
    if (!info) continue;
    IdText id(*entry);
    std::vector<std::string> ids;
    // Presence is worked out again for each card because the equipment part depends on that card's
    // position. Texts are off, as only the flag and the chain id are read.
    for (ChainEntry& e : evaluateChains(call, info, presenceOf(call, id.view()), false)) {
      if (!e.reduced && e.openFlag) ids.push_back(std::move(e.chain));
    }
    // Two cards of one c_id share one key; the later one stays.
    if (!ids.empty()) open[text(field(card, "c_id"))] = std::move(ids);
  }
  return open;
}

ChainDiff GameUtilChains::diffChainSecondTable(const OpenedChainMap& before,
                                               const OpenedChainMap& after) const {
  ChainDiff diff;
  rules::Tables tables(rules::configSource(ctx_.config));
  std::vector<std::vector<std::string>> announced;  // the sorted data ids of each card chain
  // The keys of `after` in key order, each list in the card's chain order.
  for (const auto& [cid, chains] : after) {
    // A card with no open chain has no key in these maps, so when the lookup fails all its chains
    // in `after` count as newly opened.
    auto was = before.find(cid);
    for (const std::string& chainId : chains) {
      if (was != before.end() &&
          std::find(was->second.begin(), was->second.end(), chainId) != was->second.end()) {
        continue;
      }
      const json* chain = tables.row(cf::chain, chainId);
      if (!chain) continue;
      // Equipment chains are kept per card and skip the duplicate test below, so two cards opening
      // the same one each list it.
      if (rules::numField(chain, "condition_sort", -1) == 1) {
        diff.equip_chain_table[cid].push_back(chainId);
        continue;
      }
      std::vector<std::string> ids;
      if (const json* data = field(chain, "data"); data && data->is_array()) {
        for (const json& d : *data) ids.push_back(text(&d));
      }
      // Sorting makes the order in the config irrelevant: lists 7, 12 and 12, 7 both become "12",
      // "7" (text order), and only the first chain met is announced.
      std::sort(ids.begin(), ids.end());
      if (std::find(announced.begin(), announced.end(), ids) != announced.end()) continue;
      announced.push_back(std::move(ids));
      diff.card_chain_table.push_back(chainId);
    }
  }
  return diff;
}

std::pair<bool, std::optional<int>> GameUtilChains::characteridIsInTeam(const json& characterId) const {
  Call call = rules::playerCall(ctx_);
  IdText wanted(characterId);
  if (!wanted) return {false, std::nullopt};
  for (int pos = 1; pos <= 9; ++pos) {
    const json* entry = call.teamEntry(pos);
    if (!entry) continue;
    std::optional<double> n = engine::loose::toNumber(*entry);
    // 0 and -1 are passed over before the card lookup; an entry that does not read as a number
    // still goes on to it.
    if (n && (*n == 0 || *n == -1)) continue;
    const json* card = call.card(*entry);
    if (card && IdText(call.characterIdOf(*card)) == wanted.view()) return {true, pos};
  }
  return {false, std::nullopt};
}

bool GameUtilChains::valueInTeam(const json& value, const json& list) {
  IdText v(value);
  if (!v || !(list.is_array() || list.is_object())) return false;
  for (const json& e : list) {
    if (IdText(e) == v.view()) return true;
  }
  return false;
}

std::pair<bool, json> GameUtilChains::idInTableById(const json& id, const json& list) {
  if (!(list.is_array() || list.is_object()) || list.empty()) return {false, nullptr};
  std::optional<double> wanted = engine::loose::toNumber(id);
  if (!wanted) return {false, nullptr};
  auto matches = [&](const json& e) {
    // Bars only the json number 0, so searching for 0 does not hit such entries.
    if (e.is_number() && e.get<double>() == 0) return false;
    // An element that does not read as a number gives an empty optional, which is unequal to any
    // wanted value.
    return engine::loose::toNumber(e) == *wanted;
  };
  if (list.is_array()) {
    for (std::size_t i = 0; i < list.size(); ++i) {
      // The key is an integer from 1, so a hit at index 0 returns 1; the object branch returns the
      // member name as a string. Callers must know which kind of list they passed.
      if (matches(list[i])) return {true, static_cast<std::int64_t>(i + 1)};
    }
  } else {
    // A json object is walked in sorted key order, so the first match is the one with the smallest
    // key, not the one added first.
    for (auto it = list.begin(); it != list.end(); ++it) {
      if (matches(*it)) return {true, it.key()};
    }
  }
  return {false, nullptr};
}

bool GameUtilChains::isAlignmentBeforeEqualAfter(const json& before, const json& after) {
  // With no earlier list there is nothing to differ from, so the answer is true.
  if (!before.is_array()) return true;
  // Only the length of `before` is walked: 1, 2 against 1, 2, 3 is true, since extra entries in
  // `after` are not looked at.
  for (std::size_t i = 0; i < before.size(); ++i) {
    const json* a = rules::element(&after, i);
    // This is a json comparison, not one by text as in the id tests: the number 5 and the string
    // "5" differ.
    if (!a || *a != before[i]) return false;
  }
  return true;
}

bool GameUtilChains::heroInTeamById(const json& id, const json& list) {
  IdText wanted(id);
  if (!wanted || !(list.is_array() || list.is_object())) return false;
  for (const json& e : list) {
    IdText t(e);
    // Entries reading "-1" are excluded even when the wanted id is itself -1, unlike in
    // valueInTeam, which would match them.
    if (t && t.view() != "-1" && t.view() == wanted.view()) return true;
  }
  return false;
}

}  // namespace game
