// The smelting scene "ronglian" {btnID}: a title bar with the tab bar 101 "卡牌重组", 102
// "装备重组", 103 "重 生" and the close button. Its content is one tab view at a time, a pop on
// the scene's root ("ronglian.hero_split", "ronglian.equip_split", "ronglian.reborn"); a tab
// switch closes the old content before the new one opens, so each tab starts afresh. `btnID`
// (a number or digits) picks the first tab, 101 without. The root lies at -2, the contents at
// -3. The tabs 101 and 102 carry the "ronglian" red dots; a successful recombination clears its
// dot, closing clears both. "checkguide" at step 1304 stores 1305 and points at the close
// button (1306).
#pragma once
#include <memory>
#include <optional>
#include <string>

#include "game/like_oo/oo_controlBase.h"
#include "game/like_oo/oo_dataBase.h"
#include "game/like_oo/oo_viewBase.h"
#include "game/like_oo/screen_registry.h"

namespace host {
class LayoutNode;
}
namespace game {
class VQTabBar;
}

namespace game::ui::ronglian {

inline constexpr const char* kViewName = "ronglian";
inline constexpr int kContentDrawOrder = -3;

const char* contentOfTab(int tag);

class Model : public dataBase {
 public:
  RC_CLASS_NAME(ronglian_model);
  void onCreate() override { getData(); }
  void onEnter() override;
  int m_selBtnId = 101;
};

class View : public sceneBase {
 public:
  RC_CLASS_NAME(ronglian_view);
  void onCreate() override;
  void onEnter() override;
  void refreshRedPointStatus();
  void checkGuide();
  std::shared_ptr<host::LayoutNode> m_layout;
  std::shared_ptr<VQTabBar> tagContrNode;
};

class Control : public controlBase {
 public:
  RC_CLASS_NAME(ronglian_control);
  void onEnter() override;
  void onHandle(const MsgKey& msg, const nlohmann::json& data) override;
  std::optional<std::string> m_cur_view;

 private:
  void openTab(int tag);
};

ScreenFactory screenFactory();

}  // namespace game::ui::ronglian
