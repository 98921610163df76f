// Section animation nodes: qxAnimNode (effects) and its layered form SortNode (fighters, heroes,
// combiners). A node shows one animation, a "<name>.swf.sam" timeline with its "<name>.plist"
// atlas, and plays one named section at a time.
//
// Playback runs on the node's update timer (the director's dt, scaled by the rhythm; see
// SectionPlayer for the exact timing), so it advances only while the node is in a running
// scene and not paused. Events come from that timer, never from playSection():
// - the section-end handler gets (node, 0, section name) once per play, also for a section
//   without frames or one the animation lacks (on the next frame), so callers can pace on it;
// - the anchor handler gets (node, 0, anchor JSON text) for each anchor the section passes;
// - the component handler gets (node, 0, number, x, y, a, b, c, d) for the followed component
//   at each frame shown: its position and linear transform in the node's space (flip included).
// Handlers may play another section, remove the node or release it; the engine keeps the node
// alive until its timer callback returns.
#pragma once
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/node.h"
#include "engine/render/sprite_frame.h"
#include "host/anim/anim_data.h"
#include "host/anim/section_player.h"

namespace host {

class qxAnimNode : public engine::Node, private SectionPlayer::Listener {
 public:
  using SectionHandler = std::function<void(qxAnimNode& node, int unused, const std::string& section)>;
  using AnchorHandler = std::function<void(qxAnimNode& node, int unused, const std::string& text)>;
  using ComponentHandler = std::function<void(qxAnimNode& node, int unused, int number, float x,
                                              float y, float a, float b, float c, float d)>;

  // The animation of the timeline file and atlas (names resolved over the search paths), or
  // null when either cannot be loaded (logged). The node's content size is the timeline's
  // size and its anchor the centre. The mode (0, or 1 for effect rings) is kept and does not
  // change how the node plays or draws.
  static std::shared_ptr<qxAnimNode> create(const std::string& timelineFile, int mode,
                                            const std::string& atlasFile);

  // Starts the named section from its first frame, replacing the one playing (which then
  // reports no end).
  void playSection(std::string_view name);
  // True from playSection until that section's end is delivered.
  bool isPlaying() const { return player_.isPlaying(); }
  bool hasSection(std::string_view name) const { return data_->findSection(name) != nullptr; }
  // The section last played, "" before any.
  const std::string& getCurSectionName() const { return player_.currentSectionName(); }
  // The name of the index-th section (1 for the first), "" when there is none.
  std::string getActionName(int index) const;

  void registerScriptTapHandler(SectionHandler handler) { sectionHandler_ = std::move(handler); }
  void registerScriptAnchor(AnchorHandler handler) { anchorHandler_ = std::move(handler); }
  void registerComponent(ComponentHandler handler) { componentHandler_ = std::move(handler); }

  // Starts / stops reporting the component of that name ("<anim>.swf<number>.png"; the number
  // decides). Resetting another name than the followed one changes nothing.
  void setComponentId(std::string_view name);
  void resetComponentId(std::string_view name);
  int getComponentNumber() const { return componentNumber_; }

  // Multiplies the frame time: 0.5 plays twice as fast, 2 half as fast, 0 holds the frame.
  void setRhythm(float rhythm) { player_.setRhythm(rhythm); }
  float getRhythm() const { return player_.rhythm(); }

  // Holds playback (no frames, anchors or ends) until resume(); actions and other timers of
  // the node go on.
  void pause() { paused_ = true; }
  void resume() { paused_ = false; }
  bool isPaused() const { return paused_; }

  int getMode() const { return mode_; }
  const AnimData& data() const { return *data_; }
  // The frame shown, -1 when none.
  int getCurrentFrame() const { return player_.currentFrame(); }

  // Drops the cached timelines that no node uses any more; returns how many.
  static size_t removeAllUnusing();

  void update(float dt) override;
  void draw(engine::Renderer& renderer, const engine::DrawState& state) override;

 protected:
  qxAnimNode() = default;
  // Loads the files into this node; false when they cannot be loaded.
  bool init(const std::string& timelineFile, int mode, const std::string& atlasFile);

 private:
  void onFrameShown(int frame) override;
  void onAnchor(const std::string& text) override;
  void onSectionEnd(const std::string& section) override;
  void reportComponent(int frame);

  std::shared_ptr<const AnimData> data_;
  std::vector<engine::SpriteFramePtr> frames_;  // by AnimData::frameNames index; null if missing
  SectionPlayer player_;
  SectionHandler sectionHandler_;
  AnchorHandler anchorHandler_;
  ComponentHandler componentHandler_;
  int componentNumber_ = -1;
  int mode_ = 0;
  bool paused_ = false;
};

// The layered form. Besides playing sections it takes part in the automatic draw ordering of
// fighters: while sorting is on, the node keeps its z-order at minus its rounded y position,
// so that a figure lower on the screen is drawn in front of one higher up. disableSort(true)
// takes the node out for good (its z stays as set); setOffReorder(true) suspends the ordering
// while another figure carries the node. setMatrixValue applies a linear transform (a, b, c, d)
// to the whole node, children included, about its anchor point; flushMatrix removes it.
class SortNode : public qxAnimNode {
 public:
  static std::shared_ptr<SortNode> create(const std::string& timelineFile, int mode,
                                          const std::string& atlasFile);

  void disableSort(bool disable);
  bool isSortDisabled() const { return sortDisabled_; }
  void setOffReorder(bool off);
  bool isOffReorder() const { return offReorder_; }

  void setMatrixValue(float a, float b, float c, float d);
  void flushMatrix() { hasMatrix_ = false; }
  bool hasMatrix() const { return hasMatrix_; }

  void update(float dt) override;
  void onEnter() override;
  void visit(engine::Renderer& renderer, const engine::DrawState& parent) override;

 protected:
  SortNode() = default;

 private:
  void applySortOrder();

  float matrix_[4] = {1, 0, 0, 1};
  bool hasMatrix_ = false;
  bool sortDisabled_ = false;
  bool offReorder_ = false;
};

}  // namespace host
