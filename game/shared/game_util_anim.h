// Animation effect builders and node actions of the toolkit (part of `game_util`).
//
// Section animations are host nodes: qxAnimNode for single effects and SortNode for layered
// figures. The builders load an animation by its base name (the timeline "<name>.swf.sam" and
// the atlas "<name>.plist"), pick the first section, decide what each section end does (loop,
// advance, remove, call back), play the sounds that "wav" anchors ask for, tint and ring a
// card's idle figure, and stage a hero's transformation and a combiner's assembly. They return
// a new node that is not attached yet, or nothing when the animation cannot be loaded.
//
// Resource names (animation and sound names from config rows and timelines) are used only when
// they are plain relative names: letters, digits, "_", "-", "." and "/", never "..", never
// starting with "/". Anything else loads nothing.
//
// Handlers the builders install live in the nodes and never hold their own node; those that
// play sounds stop doing so once this toolkit object is gone.
#pragma once
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include <nlohmann/json.hpp>

#include "engine/core/actions.h"
#include "engine/core/math.h"
#include "engine/core/node.h"

namespace engine {
class FileUtils;
}
namespace host {
class qxAnimNode;
class SortNode;
class ParticleSystem;
}  // namespace host

namespace game {

class AppContext;
class GameSound;
using json = nlohmann::json;

// A section end: the node, the host's second value (passed on unchanged) and the section.
using AnimSectionCallback = std::function<void(host::qxAnimNode& node, int value, const std::string& section)>;
// An anchor the builders do not handle: the node, the host's second value and the anchor's
// JSON decoded (null when it does not decode).
using AnimAnchorCallback = std::function<void(host::qxAnimNode& node, int value, const json& event)>;

// `createUniversalAnim` parameters.
struct UniversalAnimParams {
  std::optional<std::string> animFile;    // ""
  std::optional<float> rhythm;            // 1
  std::optional<std::string> actionName;  // "impact"
  bool loopFlag = false;
  AnimSectionCallback animCallFunc;       // replaces the default section-end handling
};

// `createParticleSystemQuad` parameters.
struct ParticleParams {
  std::optional<std::string> fileName;  // "particle_fly_up"
  std::optional<engine::Vec2> pos;
};

// `addMoveAndRemoveAction` parameters.
struct MoveAndRemoveParams {
  engine::NodePtr node;                   // required
  std::optional<engine::Vec2> startPos;   // (0, 0)
  std::optional<engine::Vec2> endPos;     // (0, 0)
  engine::NodePtr startNode;              // its world position replaces startPos
  engine::NodePtr endNode;                // its world position replaces endPos
  std::optional<float> moveTime;          // 1 s
  std::optional<float> delayTime;         // 0
  std::function<void(int tag)> endCallFunc;
};

class GameUtilAnim {
 public:
  explicit GameUtilAnim(AppContext& ctx);
  // With a sound service of the caller's (tests listen to what plays).
  GameUtilAnim(AppContext& ctx, GameSound& sound);
  ~GameUtilAnim();
  GameUtilAnim(const GameUtilAnim&) = delete;
  GameUtilAnim& operator=(const GameUtilAnim&) = delete;

  // Whether a resource name may be looked up (see the top of this file).
  static bool isSafeResourceName(std::string_view name);

  // ---- Section animations ------------------------------------------------------------------

  // A layered node of the files, at the host's rhythm setting.
  std::shared_ptr<host::SortNode> createSortNode(const std::string& timelineFile, int mode,
                                                 const std::string& atlasFile) const;
  // An effect node whose "wav" anchors play their sound; other anchors go to onAnchor, section
  // ends to onEnd. The caller starts a section and adds it.
  std::shared_ptr<host::qxAnimNode> createAnimEffect(const std::string& timelineName,
                                                     const std::string& atlasName,
                                                     AnimSectionCallback onEnd = {},
                                                     AnimAnchorCallback onAnchor = {}) const;
  // A layered node playing `actionName`: without a callback a section end replays it (loop) or
  // removes the node's parent.
  std::shared_ptr<host::SortNode> createUniversalAnim(UniversalAnimParams& params) const;
  // Plays "impact", then replays it (loop) or removes the node's parent; a missing animation
  // falls back to "shouji_2".
  std::shared_ptr<host::SortNode> createEffectAnim(const std::string& name, float rhythm,
                                                   bool loop = false) const;
  // The same without the fallback; the callback runs after every section end, or at once when
  // the animation cannot be loaded.
  std::shared_ptr<host::SortNode> createEffectAnimCallBack(const std::string& name, float rhythm,
                                                           bool loop, std::function<void()> callback) const;
  // The same without the fallback and without a log line.
  std::shared_ptr<host::SortNode> createTipsAnim(const std::string& name, float rhythm,
                                                 bool loop = false) const;
  // "btn_ok": a looping glow behind the button (its parent's child, z -1, tag 1000); any other
  // type, a missing button or a button without a parent: nothing.
  std::shared_ptr<host::SortNode> addTipsAnimByType(engine::Node* button, std::string_view type) const;

  // A card's idle figure: tinted by the row's `rgb_sort`, scaled to the host's anim_scale,
  // returning to idle after any section, carrying the nodes of its parent along with its body,
  // and ringed by the card's step. A missing animation falls back to "unknow". `card` and `row`
  // may be null; `existing` is reused instead of loading the animation.
  std::shared_ptr<host::SortNode> createIdelAnim(const std::string& name, int mode = 0,
                                                 const json& card = nullptr, const json& row = nullptr,
                                                 std::shared_ptr<host::SortNode> existing = nullptr) const;
  // The substitute figure "unknow" looping "impact".
  std::shared_ptr<host::SortNode> createUnknowIdelAnim(int mode = 0) const;
  // The idle figure cycling idle, attack 1, attack 2, idle, ...
  std::shared_ptr<host::SortNode> createAnimSequence(const std::string& name, int mode,
                                                     const json& card, const json& row) const;
  // The idle figure staying on idle.
  std::shared_ptr<host::SortNode> createAnimDaiji(const std::string& name, int mode,
                                                  const json& card, const json& row) const;
  // A hero: vehicle form, transformation (with its sound), then idle for ever.
  std::shared_ptr<host::SortNode> createHeroAnim(const std::string& name) const;
  // The animation name of a card's robot and its variant; nothing without a character row.
  std::optional<std::pair<std::string, std::string>> getCardAnimInfo(const json& card) const;
  // A combiner's assembly, seen once: at its end the node hides and the callback gets it.
  std::shared_ptr<host::qxAnimNode> createCombinerAni(const std::string& name,
                                                      std::function<void(host::qxAnimNode&)> callback) const;
  // Additive blending (source alpha, one).
  static void belendAniNode(engine::Node* node);
  std::shared_ptr<host::ParticleSystem> createParticleSystemQuad(ParticleParams& params) const;

  // ---- Node actions ------------------------------------------------------------------------

  // Two pulse rings of the frame under the parent (tags 10 and 11) and a throbbing parent.
  void createPulseAnmi(const std::string& frameName, engine::Node* parent) const;
  // A for-ever fade to 100 and back to 255, not run.
  static engine::ActionPtr createRepeatForeverFade(float first = 1, float second = 1);
  // Flashes a label between the old value (white) and the new one (green); steady when equal.
  static void labelChangedRepeatForeverFade(engine::Node* label, const json& oldValue,
                                            const json& newValue, float fadeOut = 1, float fadeIn = 1);
  // Flies a node between two world positions, removes it and reports its tag.
  static void addMoveAndRemoveAction(MoveAndRemoveParams& params);

 private:
  struct Services;
  // Plays the "wav" anchor's sound when its file exists; false when the anchor is no "wav".
  static bool playWavAnchor(const std::weak_ptr<Services>& services, const json& event, bool logMissing);
  std::shared_ptr<host::SortNode> sectionEffect(const std::string& name, float rhythm, bool loop,
                                                std::function<void()> callback) const;

  AppContext& ctx_;
  std::shared_ptr<Services> services_;
};

}  // namespace game
