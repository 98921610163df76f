// `reward_view`: the three-card reward pick of the arena win and the rob win. Three face-down
// cards on a 600 x 200 layer (placed by its centre) pulse one after the other, 1.06 times their
// size, one each second. The player touches one card: the pulse stops, the touch layer refuses
// further touches (one pick only), all three cards turn over in 0.3 s showing the pick's `box`
// entries (entry 1 under the touched card, the next ones to its right, wrapping), the touched
// card's face carries a pulsing highlight, and 0.3 s later (scaled by the rhythm setting) the
// tips of the pick's `reward` float up and the callback runs, once.
//
// Touches: the layer is a touch target of priority 1 that swallows what it accepts; being added
// after the pop-up's own absorbing layer, it is served first. A touch is accepted when it begins
// inside the layer; when it ends, the first card whose rectangle holds the point is picked; a
// touch that ends on no card picks nothing and the pick stays open.
//
// A missing or unshowable box entry gives a bare face; a pick without `reward` shows no tips.
// The frames "jiesuan_bg_card_1.png" to "_3.png" must be in the frame cache already.
#pragma once
#include <array>
#include <functional>
#include <memory>

#include <nlohmann/json.hpp>

#include "engine/core/layer.h"
#include "engine/core/node.h"

namespace game {
class AppContext;
}

namespace game::ui::battle_over {

class RewardView : public std::enable_shared_from_this<RewardView> {
 public:
  enum class State { Idle, Waiting, Turned, Done };
  static constexpr float kLayerWidth = 600;
  static constexpr float kLayerHeight = 200;
  static constexpr std::array<float, 3> kCardXs = {112, 306, 500};
  static constexpr float kCardY = 100;
  static constexpr float kPulseScale = 1.06f;
  static constexpr float kPulseSeconds = 0.1f;
  static constexpr float kPulseWait = 1.0f;
  static constexpr float kTurnSeconds = 0.3f;
  static constexpr float kDoneDelay = 0.3f;

  // new(): the pick layer and an empty card list; nothing shown yet.
  static std::shared_ptr<RewardView> create(AppContext& ctx);
  explicit RewardView(AppContext& ctx);

  const std::shared_ptr<engine::Layer>& getRootNode() const { return layer_; }
  // Keeps the pick, lays out the backs, starts the pulse and takes touches.
  void showView(nlohmann::json pick, std::function<void()> callback = {});
  // The pick of card 1, 2 or 3; nothing once a card is picked.
  void doUserSelectAction(int card);
  // The face of one RewardTuple.
  engine::NodePtr createNode(const nlohmann::json& tuple) const;

  State state() const { return state_; }
  int pulseIndex() const { return pulse_; }
  const std::array<engine::NodePtr, 3>& backs() const { return backs_; }
  const std::array<engine::NodePtr, 3>& faces() const { return faces_; }
  // The box entry (0-based) each card shows once turned; -1 before the pick.
  const std::array<int, 3>& entriesShown() const { return shown_; }
  // The card a touch ending at that layer point picks (1..3), or 0.
  int cardAt(engine::Vec2 layerPoint) const;

 private:
  bool onTouch(engine::TouchEvent event, float x, float y);
  void pulseNext();

  AppContext& ctx_;
  std::shared_ptr<engine::Layer> layer_;
  std::array<engine::NodePtr, 3> backs_{};
  std::array<engine::NodePtr, 3> faces_{};
  std::array<int, 3> shown_{-1, -1, -1};
  nlohmann::json pick_;
  std::function<void()> callback_;
  int pulse_ = 1;
  State state_ = State::Idle;
};

}  // namespace game::ui::battle_over
