// The card reveal pop-up "pops/reward_card_anim_pop" (`rewardCardAnimPopModel`,
// `rewardCardAnimPopControl`, `rewardCardAnimPopView`): stages one owned card by its quality.
//
// Parameter `tempid`: an owned card id. Quality 3 plays "gacha_anim_2", 4 and above
// "gacha_anim_3": the animation idles ("daiji"), moves to the centre, turns over ("fanpai"),
// then loops "xunhuan" with the card's hero list cell on top and the UI sound "gacha". A card
// that is not owned, has no config row or is below quality 3 closes the pop at once. Any touch
// closes it (message "exit").
#pragma once
#include <memory>

#include <nlohmann/json.hpp>

#include "game/like_oo/oo_controlBase.h"
#include "game/like_oo/oo_dataBase.h"
#include "game/like_oo/oo_viewBase.h"
#include "game/like_oo/screen_registry.h"

namespace engine {
class LayerColor;
}

namespace game::ui::pops_reward_card_anim_pop {

// Tags (and z orders) in the pop's colour layer.
inline constexpr int kAnimTag = 10;
inline constexpr int kCardCellTag = 20;

class Model : public dataBase {
 public:
  RC_CLASS_NAME(rewardCardAnimPopModel);
  void onCreate() override { getData(); }
};

class View : public popBase {
 public:
  RC_CLASS_NAME(rewardCardAnimPopView);
  void onCreate() override;

  std::shared_ptr<engine::LayerColor> m_layer;
};

class Control : public controlBase {
 public:
  RC_CLASS_NAME(rewardCardAnimPopControl);
  void onHandle(const MsgKey& msg, const nlohmann::json& data) override;
};

ScreenFactory screenFactory();

}  // namespace game::ui::pops_reward_card_anim_pop
