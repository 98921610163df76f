// The leader, the battle-master history, the assistant activations, the open positions, the
// skill data and the battle position numbers; the leader-mode record and the leader cards.
#include "game/context.h"
#include "game/game_data.h"
#include "game/game_data/detail.h"

namespace game {

void GameData::setLeaderIdByJsonData(std::optional<std::string> text) {
  if (text) leaderId_ = std::move(text);
}

// The position comes from searching the line-up, so a leader id that is set but absent from team_
// yields nothing, just as an unset or empty id does.
std::optional<std::pair<std::string, int>> GameData::getTeamLeaderId() const {
  if (!leaderId_ || leaderId_->empty()) return std::nullopt;
  std::optional<int> position = getTeamPosById(*leaderId_);
  if (!position) return std::nullopt;
  return std::make_pair(*leaderId_, *position);
}

std::optional<int> GameData::getTeamPosById(const Id& id) const {
  if (!id || !team_->is_array()) return std::nullopt;
  // Positions count from 1 and entries that do not match still advance the count, so a slot
  // holding 0 keeps its place: in a line-up of [7, 0, 9] the id 9 gives 3.
  int position = 0;
  for (const json& entry : *team_) {
    ++position;
    if (gd::sameId(entry, id.str())) return position;
  }
  return std::nullopt;
}

bool GameData::isLeaderById(const Id& id) const {
  return id && leaderId_ && *leaderId_ == id.str();
}

void GameData::setBattleMasterHistByJsonData(const json& node) {
  // A new list replaces the shared pointer instead of being written into the old one, so a holder
  // of the former pointer keeps seeing the former data.
  if (!node.is_null()) battleMasterHist_ = std::make_shared<json>(gd::asList(node));
}

void GameData::setAssisActiveByJsonData(const json& value) {
  if (!value.is_null()) assisActive_ = std::make_shared<json>(value);
}

void GameData::setOpenPositionDataByJsonData(const json& node) {
  if (!node.is_null()) openPosition_ = node;
}

bool GameData::getOpenPositionFlagByIndex(const Id& index) const {
  bool found = false;
  gd::eachChild(openPosition_, [&](const json& e) { found |= gd::sameId(e, index.str()); });
  // The index is tested last, so a null index gives false whatever the walk matched.
  return index && found;
}

void GameData::setLeaderSkillDataByJsonData(const json& node) {
  if (!node.is_null()) leaderSkill_ = node;
}
void GameData::setAvailableSkillTreeDataByJsonData(const json& node) {
  if (!node.is_null()) availableTree_ = node;
}
void GameData::setAvailableSkillDataByJsonData(const json& node) {
  if (!node.is_null()) availableSkill_ = node;
}

void GameData::setBattleCardNumByJsonData(const json& node) {
  if (node.is_null()) return;
  battleCardNum_ = gd::asMap(node);
  // After a load the remembered copies equal the current counts, so the formation alert starts
  // lowered.
  resetBattleCardNumData();
}

void GameData::resetBattleCardNumData() {
  // The temp_ copies are the baseline of getOpenFormationAlertFlag; taking them anew lowers the
  // alert until a count grows again.
  battleCardNum_["temp_position_num"] = engine::loose::field(battleCardNum_, "position_num");
  battleCardNum_["temp_alternate_num"] = engine::loose::field(battleCardNum_, "alternate_num");
}

void GameData::setLeaderInfoByJsonData(const json& node) {
  if (!node.is_null()) *leaderInfo_ = gd::asMap(node);
}

namespace {
// Whether a card's character (character_detail by c_id, then character_info) is a leader.
bool isLeaderCard(const json& card, const TablePtr& detail, const TablePtr& info) {
  const json* kind = gd::row(detail, engine::loose::field(card, "c_id"));
  // A gap at either step, a missing detail row or a missing info row, makes the card count as no
  // leader.
  const json* character = kind ? gd::row(info, engine::loose::field(*kind, "character_id")) : nullptr;
  return character && gd::numField(*character, "is_leader") == 1;
}
}  // namespace

std::vector<std::string> GameData::getAllLeaderCardsId() const {
  std::vector<std::string> out;
  TablePtr detail = config("character_detail"), info = config("character_info");
  if (!detail || !info) return out;
  for (auto it = cards_->begin(); it != cards_->end(); ++it) {
    if (isLeaderCard(*it, detail, info)) out.push_back(it.key());
  }
  return out;
}

CardEntry GameData::getLeaderCard() const {
  TablePtr detail = config("character_detail"), info = config("character_info");
  if (!detail || !info || !team_->is_array()) return {};
  int position = 0;
  for (const json& entry : *team_) {
    // The count goes up before the empty-slot test below, so skipped slots use up positions too.
    if (++position > kTeamPositions) break;
    std::optional<std::string> id = engine::loose::idText(entry);
    if (!id || *id == "-1" || *id == "0") continue;
    auto it = cards_->find(*id);
    // An id without a card record is passed over; the first line-up entry that is both owned and a
    // leader wins.
    if (it != cards_->end() && isLeaderCard(*it, detail, info)) return getCardDataById(*id);
  }
  return {};
}

std::pair<bool, json> GameData::getOpenFormationAlertFlag() const {
  // Either count above its copy is enough: position_num 6 against a remembered 5 raises the flag.
  // The current position_num is returned in both cases.
  const bool raised =
      gd::numField(battleCardNum_, "position_num") > gd::numField(battleCardNum_, "temp_position_num") ||
      gd::numField(battleCardNum_, "alternate_num") > gd::numField(battleCardNum_, "temp_alternate_num");
  return {raised, engine::loose::field(battleCardNum_, "position_num")};
}

}  // namespace game
