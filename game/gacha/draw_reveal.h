// The reveals of the draw result pops, paced only by the ends of animation sections and the
// "fanpai" anchors of the flips (there are no timers).
//
// TenReveal: a driver animation plays "impact", "impact1" .. "impact10"; the end of "impact" i
// flips entry i and the end of "impact10" flips entry 10. A flip plays "impact1" for an entry of
// quality 5 or more (and then loops "impact2", staying on screen) or "impact" (removed at its
// end); its anchor {type "fanpai", flag} builds the entry's cell: flag 1 below quality 5, flag 2
// from 5. The reveal is complete (controls shown, stage touchable) when the tenth flip starts.
// A list neither 1 nor 10 long shows its entries (at most ten) in the grid without flips and is
// complete at once.
//
// CardSingleReveal: two flares and the robot, which turns from its vehicle form ("zaiju") into
// the robot ("bianxing") and idles ("daiji"); the end of "bianxing" completes the reveal. The
// idle is asked only of a node that has the section (flares have none and would be asked every
// frame). EquipSingleReveal: a flare, then a card flip whose "fanpai" anchor completes it.
//
// An animation that cannot be built counts as ended: its steps run at once, so the controls
// always come. Node callbacks hold the reveal weakly: a reveal dropped with its pop stops.
#pragma once
#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/math.h"
#include "engine/core/node.h"

namespace host {
class qxAnimNode;
}

namespace game::gacha {

using json = nlohmann::json;
using SectionEnd = std::function<void(host::qxAnimNode& node, const std::string& section)>;
using AnchorEvent = std::function<void(host::qxAnimNode& node, const json& event)>;
// Builds an animation by name with its handlers (not started, not added); nullptr when it
// cannot be built.
using AnimMaker = std::function<std::shared_ptr<host::qxAnimNode>(const std::string& name, SectionEnd onEnd,
                                                                  AnchorEvent onAnchor)>;

inline constexpr int kHighQuality = 5;

// The ten grid places of a stage: five column centres from getSplitPoint(size, 5, 188, 10), the
// top row at height - 120, the bottom row's flips at height / 5 and its cells 1.2 times higher.
struct GridPlace {
  engine::Vec2 flip;
  engine::Vec2 cell;
};
std::vector<GridPlace> tenGridPlaces(engine::Size stage);

struct RevealEntry {
  int quality = 0;
};

class TenReveal : public std::enable_shared_from_this<TenReveal> {
 public:
  struct Hooks {
    AnimMaker make;
    std::string driverName;
    std::string flipName = "shilianchouka";
    std::function<void(std::size_t index, engine::Vec2 at)> buildCell;  // index from 0
    std::function<void()> complete;
  };
  static std::shared_ptr<TenReveal> start(const engine::NodePtr& stage, std::vector<RevealEntry> entries, Hooks hooks);

  bool completed() const { return completed_; }
  std::size_t flipsStarted() const { return flips_; }
  std::size_t cellsBuilt() const { return cells_; }

 private:
  void driverEnded(host::qxAnimNode& node, const std::string& section);
  void flip(std::size_t index);
  void build(std::size_t index);
  void complete();

  std::weak_ptr<engine::Node> stage_;
  std::vector<RevealEntry> entries_;
  std::vector<GridPlace> places_;
  std::vector<bool> built_;
  Hooks hooks_;
  std::size_t flips_ = 0;
  std::size_t cells_ = 0;
  bool completed_ = false;
};

class CardSingleReveal : public std::enable_shared_from_this<CardSingleReveal> {
 public:
  struct Hosts {
    engine::NodePtr first, second, third, four;
  };
  struct Hooks {
    AnimMaker make;
    std::string robotName;
    std::function<void(host::qxAnimNode& robot)> robotStarted;  // tint, scale
    std::function<void(host::qxAnimNode* flare)> blend;         // additive blending
    std::function<void()> startSound;                           // with each started node
    std::function<void()> turnSound;                            // when the flare turns ("impact2" ends)
    std::function<void(host::qxAnimNode& robot)> transform;     // its sound, colour restored
    std::function<void(host::qxAnimNode* robot)> complete;      // label, badge, controls
  };
  static std::shared_ptr<CardSingleReveal> start(const Hosts& hosts, Hooks hooks);
  bool completed() const { return completed_; }

 private:
  void ended(host::qxAnimNode& node, const std::string& section);
  void complete(host::qxAnimNode* robot);
  Hooks hooks_;
  std::weak_ptr<host::qxAnimNode> four_;
  bool completed_ = false;
};

class EquipSingleReveal : public std::enable_shared_from_this<EquipSingleReveal> {
 public:
  struct Hooks {
    AnimMaker make;
    int quality = 0;
    std::function<void()> complete;  // the piece's display and the controls
  };
  static std::shared_ptr<EquipSingleReveal> start(const engine::NodePtr& first, const engine::NodePtr& third, Hooks hooks);
  bool completed() const { return completed_; }

 private:
  void startFlip();
  void complete();
  std::weak_ptr<engine::Node> third_;
  Hooks hooks_;
  bool flipStarted_ = false;
  bool completed_ = false;
};

}  // namespace game::gacha
