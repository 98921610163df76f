/*
 * Decides whether a feature button is unlocked by turning its id into a (team, step) pair and
 * judging that pair. The id is tried in the map init builds, then in two button tables. The flag,
 * the missing level and the styling helpers rest on that lookup. Flags are worked out afresh on
 * each call, so a new player level counts at the next one. Ids are compared as text.
 */
#include "game/guide/game_button_open.h"

#include "engine/core/actions.h"
#include "engine/platform/loose.h"
#include "engine/render/label_ttf.h"
#include "game/context.h"
#include "game/game_data.h"
#include "game/shared/game_util.h"

namespace game {

using json = nlohmann::json;
using engine::loose::field;
using engine::loose::idText;
using engine::loose::toNumber;

namespace {

// The fallback covers missing and non-numeric values, so an incomplete config row still yields a
// defined int.
int numberOr(const json& v, int fallback) {
  auto n = toNumber(v);
  return n ? engine::loose::wholeInt(*n) : fallback;
}

// A step of this number or less opens its buttons for every player.
constexpr int kOpenStep = 100;

}  // namespace

void GameButtonOpen::init() {
  // Cleared before the table check, so a repeated call leaves no old entries even when the guide
  // table is gone.
  m_button_open_new.clear();
  TablePtr guide = ctx_.config.getConfigTable("guide");
  if (!guide || !guide->is_object()) return;
  for (const auto& [team, rows] : guide->items()) {
    if (!rows.is_object()) continue;
    for (const auto& [step, row] : rows.items()) {
      if (!row.is_object()) continue;
      const json& buttons = field(row, "open_button");
      if (!buttons.is_array()) continue;
      for (const json& id : buttons) {
        // A button listed under several steps keeps the last one visited. Both parts stay text and
        // are parsed at lookup.
        if (auto text = idText(id)) m_button_open_new[*text] = {team, step};
      }
    }
  }
}

std::pair<int, int> GameButtonOpen::getOpenGuideIndexByBtnId(const json& btnId) const {
  const std::string id = idText(btnId).value_or("-1");
  if (auto it = m_button_open_new.find(id); it != m_button_open_new.end()) {
    auto team = toNumber(json(it->second.first));
    auto step = toNumber(json(it->second.second));
    // Unless both parts are numbers, the search goes on in the button tables.
    if (team && step) return {engine::loose::wholeInt(*team), engine::loose::wholeInt(*step)};
  }
  if (TablePtr table = ctx_.config.getConfigTable("guide_button_open_new")) {
    const json& entry = field(*table, id);
    // An entry [3, 305] gives (3, 305); a shorter array falls through to the next table.
    if (entry.is_array() && entry.size() > 1) return {numberOr(entry[0], 0), numberOr(entry[1], 0)};
  }
  if (TablePtr table = ctx_.config.getConfigTable("guide_button_open")) {
    if (auto step = toNumber(field(*table, id))) return {0, engine::loose::wholeInt(*step)};
  }
  // Step 0 lies below kOpenStep, so an unlisted button counts as open.
  return {0, 0};
}

std::string GameButtonOpen::getOpenGuideLockStrByBtnId(const json& btnId) const {
  TablePtr table = ctx_.config.getConfigTable("button_open");
  if (!table) return "";
  return idText(field(*table, idText(btnId).value_or("-1"))).value_or("");
}

int GameButtonOpen::playerLevel() const {
  if (!ctx_.game_data) return 1;
  return numberOr(ctx_.game_data->getUserStatusDataByKey("level"), 1);
}

bool GameButtonOpen::getOpenFlagByBtnId(const json& btnId) const {
  const auto [team, step] = getOpenGuideIndexByBtnId(btnId);
  // Step 100 passes here; step 101 needs the team rule below.
  if (step <= kOpenStep) return true;
  TablePtr teams = ctx_.config.getConfigTable("guide_team");
  if (!teams) return false;
  const json& row = field(*teams, std::to_string(team));
  if (!row.is_object()) return false;
  // With open_sort 2 and open_value 20, level 19 is locked and level 20 open. A team with another
  // open_sort stays locked at every level.
  return numberOr(field(row, "open_sort"), 0) == 2 && numberOr(field(row, "open_value"), 200) <= playerLevel();
}

bool GameButtonOpen::checkButtonOpen(const json& btnId) const {
  const bool open = getOpenFlagByBtnId(btnId);
  if (!open && ctx_.game_util) ctx_.game_util->addMoveTips(getOpenGuideLockStrByBtnId(btnId));
  return open;
}

bool GameButtonOpen::setButtonStatusByType(const engine::NodePtr& node, bool open, int type,
                                           const std::string&) const {
  // The flag is returned even without a node, and a type other than 1 or 2 leaves the node as it
  // is.
  if (!node) return open;
  if (type == 1) {
    node->setColor(open ? engine::Color3B{255, 255, 255} : engine::Color3B{81, 81, 81});
  } else if (type == 2) {
    node->setVisible(open);
  }
  return open;
}

bool GameButtonOpen::setButtonShow(const engine::NodePtr& node, const json& btnId, int type) const {
  return setButtonStatusByType(node, getOpenFlagByBtnId(btnId), type, getOpenGuideLockStrByBtnId(btnId));
}

// An empty result does not prove the button open: it also covers a missing team table and a team
// that does not open by level.
std::optional<int> GameButtonOpen::getOpenButtonNeedLevel(const json& btnId) const {
  const auto [team, step] = getOpenGuideIndexByBtnId(btnId);
  TablePtr teams = ctx_.config.getConfigTable("guide_team");
  if (!teams) return std::nullopt;
  const json& row = field(*teams, std::to_string(team));
  if (!row.is_object() || numberOr(field(row, "open_sort"), 0) != 2) return std::nullopt;
  const int need = numberOr(field(row, "open_value"), 200);
  if (playerLevel() < need) return need;
  return std::nullopt;
}

std::map<std::string, bool> GameButtonOpen::getOpenButtonIdList() const {
  std::map<std::string, bool> out;
  for (int id : kButtonIds) out[std::to_string(id)] = getOpenFlagByBtnId(id);
  return out;
}

void GameButtonOpen::addButtonLockLabel(const engine::NodePtr& node, const std::string& text) const {
  if (!node) return;
  auto label = engine::LabelTTF::create(text, "Helvetica", 12);
  label->setColor({255, 255, 255});
  const engine::Size size = node->getContentSize();
  label->setPosition(size.width / 2, size.height / 2);
  node->addChild(label, 10);
  labelRepeatForeverFade(label, text);
}

void GameButtonOpen::labelRepeatForeverFade(const std::shared_ptr<engine::LabelTTF>& label, const std::string& text,
                                            float fadeOut, float fadeIn) const {
  if (!label) return;
  // Ends an earlier loop first, so that two fades never compete for the label's opacity.
  label->stopAllActions();
  label->setString(text);
  // Each tint takes no time and comes after a fade-out, so the colour changes unseen. The first
  // pulse keeps the label's own colour, the second is green, the third white. With the default
  // times a round lasts four seconds.
  label->runAction(engine::RepeatForever::create(engine::Sequence::create(
      {engine::FadeIn::create(fadeIn), engine::FadeOut::create(fadeOut), engine::TintTo::create(0, 0, 255, 0),
       engine::FadeIn::create(fadeIn), engine::FadeOut::create(fadeOut), engine::TintTo::create(0, 255, 255, 255)})));
}

}  // namespace game
