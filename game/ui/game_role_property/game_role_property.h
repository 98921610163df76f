// The player property bar "game_role_property": a strip meant to lie over another screen (it
// lets touches through) with the player's figure, name, level, experience, action points with
// their live regeneration, coin and food in the bar's own short form, and the VIP level. No
// screen of the game opens it.
//
// Regeneration: while action points are below the maximum a countdown runs to the next point;
// each point it gives is written into the stored player record (every screen sees it until the
// next reply replaces the record), and the countdown restarts with the regeneration rate until
// the maximum is reached.
//
// Buying (tag 1): refused with "购买体力次数已用完~" once the purchases recorded reach the VIP
// level's `buy_point`, and with "当前体力已满！" when the player already holds the ceiling
// `action_point_max` or more; otherwise a confirmation offers the price (`pay` row "2" list
// `coin` at the purchase count, its last entry beyond the list) and sends "buy_point", whose
// `buy_ap_times` becomes the recorded count. A failed purchase shows nothing.
//
// Tag 2 opens "vip"; a touch on the figure opens the profile "game_role_property/
// player_profile_pop".
#pragma once
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "game/like_oo/oo_controlBase.h"
#include "game/like_oo/oo_dataBase.h"
#include "game/like_oo/oo_viewBase.h"
#include "game/like_oo/screen_registry.h"

namespace host {
class CountdownLabel;
class LayoutNode;
}  // namespace host
namespace engine {
class ProgressTimer;
}

namespace game::ui::game_role_property {

using json = nlohmann::json;

inline constexpr const char* kLimitReached = "购买体力次数已用完~";
inline constexpr const char* kFull = "当前体力已满！";
inline constexpr const char* kBought = "购买体力成功~";

// The bar's own short form of an amount: "0" for nothing, a non-number or 0 and less; as it
// stands below 10,000; in 万 with one decimal below 10,000,000 and none up to 99,999,999; in
// 亿 with two decimals from 100,000,000.
std::string barAmount(const json& value);

// The price of the next purchase after `bought` ones: the list's entry at that place, its last
// one beyond; 0 for an empty list.
long long purchasePrice(const json& prices, long long bought);

class Model : public dataBase {
 public:
  RC_CLASS_NAME(game_role_property_model);
  void onCreate() override { getData(); }
};

class View : public popBase {
 public:
  RC_CLASS_NAME(game_role_property_view);

  void onCreate() override;
  // Redraws the bar from the player record (nothing without a layout or a uid).
  void refresh();
  // The countdown's zero: one more action point in the stored record.
  void regainPoint(host::CountdownLabel& label);

  std::shared_ptr<host::LayoutNode> m_layout;
  std::shared_ptr<engine::ProgressTimer> m_expBar;
  std::shared_ptr<engine::ProgressTimer> m_pointBar;
  std::shared_ptr<host::CountdownLabel> m_countdown;

 private:
  void showPoints(const json& status);
};

class Control : public controlBase {
 public:
  RC_CLASS_NAME(game_role_property_control);

  void onEnter() override;
  void onHandle(const MsgKey& msg, const json& data) override;

 private:
  void buy();
  void tipPop(const char* text);
};

ScreenFactory screenFactory();

}  // namespace game::ui::game_role_property
