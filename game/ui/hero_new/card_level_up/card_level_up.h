// The level-up pop "hero_new.card_level_up" (`card_level_up_model`, `_control`, `_view`): one
// owned card {card_id, openType} raised with the experience items 7 to 10.
//
// A press on a slot feeds one item into a client-side preview, a hold feeds at a growing pace
// (game/heroes/level_up_rules.h); the preview shows the level, the attribute gains and the
// experience bar, one fill per level passed, never beyond the player's level. Confirm sends the
// counts used (`cards_strengthen`, item_count "n7_n8_n9_n10"); the one-click button asks the
// server to level the card with what is owned (`cards_auto_level_up`). After a reply the pop
// re-reads the counts, refreshes, and plays the level-up effect for the levels the reply shows.
//
// The feed timer is an ownerless entry of the engine scheduler that belongs to the pop: a new
// press cancels the previous one's pending step, and closing the pop cancels a pending last tick,
// so nothing is fed into a pop that is gone. A failed request changes nothing: the preview and
// the fed items stay, and confirm can be pressed again.
#pragma once
#include <array>
#include <memory>
#include <string>

#include "engine/core/scheduler.h"
#include "game/heroes/level_up_rules.h"
#include "game/like_oo/oo_controlBase.h"
#include "game/like_oo/oo_dataBase.h"
#include "game/like_oo/oo_viewBase.h"
#include "game/like_oo/screen_registry.h"

namespace host {
class LayoutNode;
class ExtProgressTime;
}  // namespace host

namespace game::heroes {
class LayoutGuideStage;
}

namespace game::ui::hero_new_card_level_up {

inline constexpr const char* kViewName = "hero_new.card_level_up";
inline constexpr int kTagBack = 99999;
inline constexpr int kTagConfirm = 1042;
inline constexpr int kTagOneClick = 1043;
inline constexpr int kModelTag = 10;
inline constexpr int kBarTag = 11;
inline constexpr int kLevelUpEffectTag = 12;
inline constexpr int kSlotEffectTag = 13;
inline constexpr int kGlowTag = 14;

class Model : public dataBase {
 public:
  RC_CLASS_NAME(card_level_up_model);
  void onCreate() override { getData(); }
  void onEnter() override;
  // Re-reads the owned counts of items 7 to 10.
  void initLevelMaterials();

  std::string m_selHeroId;
  std::string m_openType;
  std::array<double, 4> materials{};  // material_1 .. material_4
};

class View : public popBase {
 public:
  RC_CLASS_NAME(card_level_up_view);
  ~View() override;
  void onCreate() override;
  void onDestroy() override;

  void refreshUi();
  void refreshLevelUpBtnAnim(bool on);
  void playLevelupSuccessAnim(int levels);
  // The shown counts in slot order and the start level (sent with confirm).
  const std::array<double, 4>& shownCounts() const { return m_hold.shownCounts(); }
  double startLevel() const { return m_startLevel; }
  double previewLevel() const { return m_previewLevel; }
  double previewExp() const { return m_previewExp; }
  engine::TimerId feedTimer() const { return m_feedTimer; }
  const heroes::FeedHold& hold() const { return m_hold; }

  // Touches of the slot area (also driven by tests): began at a world point, moved, ended.
  bool touchBegan(engine::Vec2 at);
  void touchMoved(engine::Vec2 at);
  void touchEnded();

  std::shared_ptr<host::LayoutNode> m_layout;

 private:
  Model* model() const;
  void setCardData(double gain);
  void setGainExp(int slot, double count);
  void showBar(double max, double value);
  void startFill(std::size_t index);
  void feedTick();
  void cancelFeedTimer();
  void checkGuide();
  double playerLevel() const;
  double requirement(double level) const;
  int slotAt(engine::Vec2 at) const;

  heroes::FeedHold m_hold;
  double m_startLevel = 0;
  double m_previewLevel = 0;
  double m_previewExp = 0;
  double m_lastGain = 0;
  bool m_feedFlag = true;
  bool m_barBlinking = false;
  engine::Vec2 m_pressAt;
  engine::TimerId m_feedTimer = 0;
  std::vector<heroes::BarFill> m_fills;
  std::shared_ptr<host::ExtProgressTime> m_bar;
  std::shared_ptr<heroes::LayoutGuideStage> m_stage;
};

class Control : public controlBase {
 public:
  RC_CLASS_NAME(card_level_up_control);
  void onHandle(const MsgKey& msg, const nlohmann::json& data) override;

 private:
  void afterReply(const TablePtr& data, double startLevel);
};

ScreenFactory screenFactory();

}  // namespace game::ui::hero_new_card_level_up
