// The older card summon scene "game_gacha" and its copy "equip_gacha" (same classes under a
// second name, its tips with three "!"). Three draws side by side: button 300 with the energy
// item, 301 with diamonds (free once its countdown has run out), 302 the diamond ten; the
// guarantee line counts the draws left to a card of quality 5 against 200, with a bar. The
// rules are game/gacha/old_summon_rules.h; the requests and config rows are the live panels'.
//
// Messages: 99999 back; 300..302 the checks, then "gacha_get_gacha" {gacha_type} behind the
// small loading pop; its reply becomes the latest result and the control gets 1000 {gacha_type
// (the type now at the pressed position), btntag, data}. 1000 opens "game_gacha.gacha_pop"
// {data, gacha_type, btntag (301 from 301, else 300)} after the timeline "node_hide", restarts
// the countdown, updates the guarantee line, refreshes the time and energy labels and the
// buttons; a tutorial type (999, 9099) at the pressed position opens nothing and changes
// nothing. "gacha_again" {btnIndex} draws again unchecked; "close_view" runs "node_appear".
// 201 and 202 do nothing.
//
// The countdown is a 1 s scheduler entry of the view, stopped when it restarts and when the
// view is destroyed; on entering its first text shows one second after the start, after a draw
// the label is written at once. A failed request leaves the scene as it was (the request layer
// shows its error).
#pragma once
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/scheduler.h"
#include "game/gacha/old_summon_rules.h"
#include "game/like_oo/oo_controlBase.h"
#include "game/like_oo/oo_dataBase.h"
#include "game/like_oo/oo_viewBase.h"
#include "game/like_oo/screen_registry.h"

namespace host {
class LayoutNode;
class ExtProgressTime;
class RichLabelTTF;
}  // namespace host
namespace engine {
class Sprite;
}

namespace game::ui::old_summon {

using json = nlohmann::json;

inline constexpr const char* kResultPop = "game_gacha.gacha_pop";
inline constexpr int kShowResult = 1000;
inline constexpr std::string_view kGuaranteeFormat = "再抽 [color=ff00ff00]%d[/color] 次必得       卡";

class SceneModel : public dataBase {
 public:
  void onCreate() override;
  void onEnter() override;

  // Rebuilds m_func_arr from a result's `gacha_all`.
  void generateFuncArr(const json& result);
  // Sends the draw of a type for a button; nothing for no type.
  void startGacha(const std::string& type, int tag);
  // The `gacha` row of a type (nullptr without one).
  const json* rowOf(const std::string& type) const;
  const json* rowOfButton(int button) const { return rowOf(gacha::old_summon::typeOfButton(m_func_arr, button)); }

  json responseData = json::object();
  std::vector<std::string> m_func_arr;
  TablePtr m_gachaCfg;
};

class SceneView : public sceneBase {
 public:
  explicit SceneView(const gacha::old_summon::Tips& tips) : m_tips(tips) {}
  void onCreate() override;
  void onEnter() override;
  void destroy() override;

  void hideTimeNode(bool hidden);
  void Timer(const json& result);
  void judgeBtnClickOrNot(const json& result);
  void displayGachaCount(const json& result);
  void updateTopInfo(int count, int quality);
  void refreshGacha(const std::vector<std::string>& types);
  void clickBtnAndHideNode(const MsgKey& msg);
  // The whole owned count of the item the first draw type costs ("0" without), on its label.
  void showOwnEnergy(const std::vector<std::string>& types);
  void showCosts();
  void stopCountdown();

  const gacha::old_summon::Tips& m_tips;
  std::shared_ptr<host::LayoutNode> m_layout;
  std::shared_ptr<host::RichLabelTTF> m_topLabel;
  std::shared_ptr<engine::Sprite> m_topIcon;
  std::shared_ptr<host::ExtProgressTime> m_bar;
  std::optional<double> m_remaining;  // the running countdown; nothing when none runs
  int m_shownCount = 0;

 private:
  SceneModel& model() const;
  engine::TimerId m_timer = 0;
};

class SceneControl : public controlBase {
 public:
  void onHandle(const MsgKey& msg, const json& data) override;
};

}  // namespace game::ui::old_summon

namespace game::ui::game_gacha {
class Model : public old_summon::SceneModel {
 public:
  RC_CLASS_NAME(game_gacha_model);
};
class Control : public old_summon::SceneControl {
 public:
  RC_CLASS_NAME(game_gacha_control);
};
class View : public old_summon::SceneView {
 public:
  RC_CLASS_NAME(game_gacha_view);
  View() : SceneView(gacha::old_summon::kCardSceneTips) {}
};
ScreenFactory screenFactory();
}  // namespace game::ui::game_gacha

namespace game::ui::equip_gacha {
class Model : public old_summon::SceneModel {
 public:
  RC_CLASS_NAME(equip_gacha_model);
};
class Control : public old_summon::SceneControl {
 public:
  RC_CLASS_NAME(equip_gacha_control);
};
class View : public old_summon::SceneView {
 public:
  RC_CLASS_NAME(equip_gacha_view);
  View() : SceneView(gacha::old_summon::kCopySceneTips) {}
};
ScreenFactory screenFactory();
}  // namespace game::ui::equip_gacha
