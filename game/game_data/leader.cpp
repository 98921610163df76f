// The leader, the battle-master history, the assistant activations, the open positions, the
// skill data and the battle position numbers.
#include "game/context.h"
#include "game/game_data.h"
#include "game/game_data/detail.h"

namespace game {

void GameData::setLeaderIdByJsonData(std::optional<std::string> text) {
  if (text) leaderId_ = std::move(text);
}

std::optional<std::pair<std::string, int>> GameData::getTeamLeaderId() const {
  if (!leaderId_ || leaderId_->empty()) return std::nullopt;
  std::optional<int> position = getTeamPosById(*leaderId_);
  if (!position) return std::nullopt;
  return std::make_pair(*leaderId_, *position);
}

std::optional<int> GameData::getTeamPosById(const Id& id) const {
  if (!id || !team_->is_array()) return std::nullopt;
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
  resetBattleCardNumData();
}

void GameData::resetBattleCardNumData() {
  battleCardNum_["temp_position_num"] = engine::loose::field(battleCardNum_, "position_num");
  battleCardNum_["temp_alternate_num"] = engine::loose::field(battleCardNum_, "alternate_num");
}

std::pair<bool, json> GameData::getOpenFormationAlertFlag() const {
  const bool raised =
      gd::numField(battleCardNum_, "position_num") > gd::numField(battleCardNum_, "temp_position_num") ||
      gd::numField(battleCardNum_, "alternate_num") > gd::numField(battleCardNum_, "temp_alternate_num");
  return {raised, engine::loose::field(battleCardNum_, "position_num")};
}

}  // namespace game
