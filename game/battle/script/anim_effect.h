// The effect animations of the script player on real section animation nodes: `NodeEffect`
// wraps one `host::qxAnimNode` as the player's `AnimEffect`. An animation that cannot be made
// gives a stand-in without a node, which counts as not playing, so a play that needs it goes on
// and ends.
#pragma once
#include <functional>
#include <memory>
#include <string>

#include "game/battle/script/script_stage.h"
#include "game/battle/script/skill_script.h"
#include "host/anim/qx_anim_node.h"

namespace game::battle::script {

class NodeEffect : public AnimEffect, public std::enable_shared_from_this<NodeEffect> {
 public:
  // The effect `name` ("<name>.swf.sam" over "<name>.plist", resolved by `fullPath`, "" for a
  // missing file) with its rhythm, base scale and anchor (0.5, 0.5).
  static std::shared_ptr<NodeEffect> make(const std::string& name, float rhythm, float scale,
                                          const std::function<std::string(const std::string&)>& fullPath);

  void playSection(const std::string& name) override;
  void setRhythm(float rhythm) override;
  bool isPlaying() const override;
  std::string getCurSectionName() const override;
  engine::Vec2 getPosition() const override;
  void setPosition(engine::Vec2 p) override;
  void moveTo(float seconds, engine::Vec2 p) override;
  size_t numberOfRunningActions() const override;
  void setScale(float s) override;
  engine::Node* animNode() override { return node_.get(); }
  void attachTo(engine::Node& parent, engine::Vec2 pos, int z) override;
  void setFlipX(bool flip) override;
  void setAdditive() override;
  void remove() override;
  void removeWhenEnded() override;
  void loopSections() override;
  engine::NodePtr node() override { return node_; }
  const std::string& name() const { return name_; }

 private:
  void onEnd(const std::string& section);

  std::string name_;
  std::shared_ptr<host::qxAnimNode> node_;
  float baseScale_ = 1;
  enum class OnEnd { nothing, remove, loop } onEnd_ = OnEnd::nothing;
};

}  // namespace game::battle::script
