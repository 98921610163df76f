// The chain (link) operations of `game_util` that the screens use: a character's chain list
// with its coloured texts, the chains open in the current line-up, which chains a formation
// change has just opened, and the small membership tests several screens share.
//
// Three chain rules exist, each named for its use:
//  - the screen rule (here): partners stand in the alignment or in an assistant slot; an
//    equipment chain is open as soon as its first listed family is worn at the card's position;
//  - the attribute rule (GameDataUtil::getCardChainByPos): partners of the alignment only, and
//    every listed family worn;
//  - the preview rule (GameUtilPreview::getCardPropertyByChainEquipStepSkin): each partner in the
//    alignment adds the chain's effects once, and only the first listed family is tested.
#pragma once
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

namespace game {

class AppContext;
class Id;
using json = nlohmann::json;

// The colour spans of the chain texts.
inline constexpr std::string_view kChainClosedColor = "[color=ff8A8A8A]{}[/color]";  // grey
inline constexpr std::string_view kChainCardColor = "[color=ffffdc00]{}[/color]";    // yellow
inline constexpr std::string_view kChainEquipColor = "[color=ffC636F8]{}[/color]";   // purple

// One chain of a character as the screens list it. A chain whose data list is empty gives a
// reduced entry: only `name` (the plain name) and `detail` (the plain name and " : ") are set.
struct ChainEntry {
  bool reduced = false;
  bool openFlag = false;
  std::string t;        // "c" card chain, "e" equipment chain
  std::string name;     // the name in its colour
  std::string detail;   // the coloured name, " : ", the description with its names put in
  int count = 0;        // open: the number of listed ids; closed: partners present (card) or 0
  std::string chain;    // the chain id as listed by the character
  std::string nameExt;  // the plain name
};

// Who is present for a card's chains on the screens: character id -> alignment position or
// assistant slot, and equip_id -> slot at the card's position. Only the keys matter.
struct ChainPresence {
  std::vector<std::pair<std::string, int>> characters;
  std::vector<std::pair<std::string, int>> equipment;
  bool hasCharacter(std::string_view id) const;
  bool hasEquipment(std::string_view id) const;
};

// `OpenedChainMap`: c_id of a line-up card -> the chain ids open for it, in its chain order.
using OpenedChainMap = std::map<std::string, std::vector<std::string>>;

// The chains a change has just opened: equipment chains by c_id, and card chains (a chain
// shared by several cards once).
struct ChainDiff {
  std::map<std::string, std::vector<std::string>> equip_chain_table;
  std::vector<std::string> card_chain_table;
  bool empty() const { return equip_chain_table.empty() && card_chain_table.empty(); }
};

class GameUtilChains {
 public:
  explicit GameUtilChains(AppContext& ctx) : ctx_(ctx) {}

  // The presence maps of a card; both empty for no id, and the character map empty for a
  // card outside the alignment.
  ChainPresence getCardAndEquipChainTab(const Id& cardId) const;
  // The chains of a character_info row for a card, by the screen rule, in the row's chain
  // order; empty for no row. Chain ids without a chain row are skipped.
  std::vector<ChainEntry> cardChainByCfg(const json* info, const Id& cardId) const;
  OpenedChainMap getTeamOpenedChainIdTable() const;
  // Chains open in `after` but not in `before`. Two card chains are the same announcement when
  // their data lists hold the same ids (compared as sorted lists).
  ChainDiff diffChainSecondTable(const OpenedChainMap& before, const OpenedChainMap& after) const;

  // (found, alignment position 1..9) of the first card of that character.
  std::pair<bool, std::optional<int>> characteridIsInTeam(const json& characterId) const;
  // An element equal to the value as text.
  static bool valueInTeam(const json& value, const json& list = json::array());
  // (true, the element's key: a position from 1 for a list, a member name for an object) of
  // the first element whose number equals the id's; elements that are the number 0 are skipped.
  static std::pair<bool, json> idInTableById(const json& id, const json& list);
  // Every entry of before equals the entry of after at the same index.
  static bool isAlignmentBeforeEqualAfter(const json& before, const json& after);
  // An element other than "-1" equal to the id as text.
  static bool heroInTeamById(const json& id, const json& list);

 private:
  AppContext& ctx_;
};

}  // namespace game
