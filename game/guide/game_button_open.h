// `game_button_open`: the feature-unlock rules. A feature button is open when the tutorial step
// that opens it is 100 or less, or when that step's team opens its features by level
// ("guide_team" "open_sort" 2) and the player has reached the team's "open_value" (default 200).
// The step comes from the map `init` builds from the "guide" rows' "open_button" lists, else from
// config "guide_button_open_new" ([team, step]), else from "guide_button_open" (a step of team 0);
// a button found nowhere is (0, 0), hence open. The player's tutorial progress is not consulted.
//
// Start-up does not call `init`, so the map stays empty and the answers come from the button
// tables. Locked buttons show their text from config "button_open" (empty when missing).
#pragma once
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>

#include <nlohmann/json.hpp>

#include "engine/core/node.h"

namespace engine {
class LabelTTF;
}

namespace game {

class AppContext;

class GameButtonOpen {
 public:
  // The fixed list of feature buttons getOpenButtonIdList answers for, in its order.
  static constexpr int kButtonIds[] = {105, 106, 107, 108, 109, 200, 501, 506, 509,
                                       603, 605, 700, 800, 110, 606, 608, 111, 112};

  explicit GameButtonOpen(AppContext& ctx) : ctx_(ctx) {}

  // Builds the map button id -> [team, step] from the "guide" rows' "open_button" lists.
  void init();
  // (team, step) that opens the button; (0, 0) when no table names it.
  std::pair<int, int> getOpenGuideIndexByBtnId(const nlohmann::json& btnId = -1) const;
  // The text shown on the locked button, or "".
  std::string getOpenGuideLockStrByBtnId(const nlohmann::json& btnId = -1) const;
  bool getOpenFlagByBtnId(const nlohmann::json& btnId) const;
  // The open flag; a locked button also shows its lock text as a floating tip.
  bool checkButtonOpen(const nlohmann::json& btnId) const;
  // Styles the node (type 1: white when open, grey (81, 81, 81) when locked; type 2: visible
  // only when open) and returns the flag.
  bool setButtonStatusByType(const engine::NodePtr& node, bool open, int type = 1,
                             const std::string& lockText = "") const;
  bool setButtonShow(const engine::NodePtr& node, const nlohmann::json& btnId, int type = 1) const;
  // The level still needed, when the button's team opens by level and the player is below it.
  std::optional<int> getOpenButtonNeedLevel(const nlohmann::json& btnId) const;
  // Each fixed button id (text) with its open flag.
  std::map<std::string, bool> getOpenButtonIdList() const;
  // A blinking white label (size 12) with the text at the node's centre.
  void addButtonLockLabel(const engine::NodePtr& node, const std::string& text) const;
  // Fades the label in and out for ever, green and white in turn.
  void labelRepeatForeverFade(const std::shared_ptr<engine::LabelTTF>& label, const std::string& text,
                              float fadeOut = 1.0f, float fadeIn = 1.0f) const;

  // The map init built: button id -> (team, step).
  const std::map<std::string, std::pair<std::string, std::string>>& buttonOpenNew() const {
    return m_button_open_new;
  }

 private:
  int playerLevel() const;

  AppContext& ctx_;
  std::map<std::string, std::pair<std::string, std::string>> m_button_open_new;
};

}  // namespace game
