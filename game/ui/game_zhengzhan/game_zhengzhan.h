// The campaign hub "game_zhengzhan": a full screen of four banners, each open from the player
// level of its row of config "banner_info" ("lvl"): 1 the soldier workshop, 2 the nation war,
// 3 the arena and 4 the tower (both through the town, walking to their building). Below its
// level a banner is grey, its button disabled and its lock with "%d级开启" shows; the open
// tower banner carries the red point of the tips entry "zhengzhan". A press tests the level
// again. Back (tag 99999) clears "zhengzhan" and goes back with a fresh load of the screen
// before.
#pragma once
#include <memory>

#include <nlohmann/json.hpp>

#include "game/like_oo/oo_controlBase.h"
#include "game/like_oo/oo_dataBase.h"
#include "game/like_oo/oo_viewBase.h"
#include "game/like_oo/screen_registry.h"

namespace host {
class LayoutNode;
}

namespace game::ui::game_zhengzhan {

using json = nlohmann::json;

inline constexpr int kBanners = 4;
inline constexpr int kBackTag = 99999;

class Model : public dataBase {
 public:
  RC_CLASS_NAME(game_zhengzhan_model);
  void onCreate() override { getData(); }
};

class View : public sceneBase {
 public:
  RC_CLASS_NAME(game_zhengzhan_view);
  void onCreate() override;
  // Greys, locks and labels the banners for the player's level; the red point on banner 4.
  void showBanners(int level);

  std::shared_ptr<host::LayoutNode> m_layout;
};

class Control : public controlBase {
 public:
  RC_CLASS_NAME(game_zhengzhan_control);
  void onEnter() override;
  void onHandle(const MsgKey& msg, const json& data) override;

  // The opening level of banner i ("lvl" of its row; 0 without one) and the player's level.
  int bannerLevel(int banner) const;
  int playerLevel() const;
};

ScreenFactory screenFactory();

}  // namespace game::ui::game_zhengzhan
