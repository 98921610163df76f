/*
 * Builds section animations, particles and node actions such as pulses, fades, label swaps and
 * moves. A section animation is made from a timeline and an atlas, gets its end and anchor
 * handlers, and is then started with playSection; its end handler decides whether it repeats, goes
 * on to another section or leaves the scene. Callbacks given by callers are wrapped with guarded
 * or run through runGuarded. Anchor events arrive as JSON text, and those of type wav become
 * attack sounds. Handlers that play sounds hold the shared Services weakly, because a node may
 * outlive the object that built it.
 */
#include "game/shared/game_util_anim.h"

#include <algorithm>

#include "engine/core/actions.h"
#include "engine/platform/file_utils.h"
#include "engine/platform/loose.h"
#include "engine/render/label_bmfont.h"
#include "engine/render/label_ttf.h"
#include "engine/render/sprite.h"
#include "engine/render/sprite_frame_cache.h"
#include "game/context.h"
#include "game/game_config_field.h"
#include "game/game_display_tables.h"
#include "game/game_sound.h"
#include "game/shared/debug.h"
#include "game/shared/trackback.h"
#include "host/anim/qx_anim_node.h"
#include "host/base/public_config.h"
#include "host/ui/particle_system.h"

namespace game {

// Two borrowed references, owned elsewhere. The struct sits behind a shared_ptr so that a handler
// can tell by a failed lock that the toolkit is gone, and then leaves the references alone.
struct GameUtilAnim::Services {
  GameSound& sound;
  engine::FileUtils& files;
};

GameUtilAnim::GameUtilAnim(AppContext& ctx) : GameUtilAnim(ctx, ctx.game_sound) {}

GameUtilAnim::GameUtilAnim(AppContext& ctx, GameSound& sound)
    : ctx_(ctx), services_(std::make_shared<Services>(Services{sound, ctx.engine.files})) {}

GameUtilAnim::~GameUtilAnim() = default;

namespace {

using host::qxAnimNode;
using host::SortNode;

constexpr const game_config::AnimLabelNames& kLabels = game_config::anim_label_name_cfg;
constexpr std::string_view kIdle = kLabels.daiji;

// The node's parent leaves its own parent (with cleanup): the end of a one-shot effect, which
// callers add inside a container of their own.
void removeParent(engine::Node& node) {
  engine::Node* parent = node.getParent();
  if (!parent) return;
  // Detaching can drop the last other reference to the parent; this one keeps it alive until
  // removeFromParent has returned.
  engine::NodePtr hold = parent->shared_from_this();
  hold->removeFromParent();
}

// Names travel without an extension: "anniu" stands for "anniu.swf.sam" here and for "anniu.plist"
// in atlas.
std::string timeline(const std::string& name) { return name + ".swf.sam"; }
std::string atlas(const std::string& name) { return name + ".plist"; }

// The tint of a card's figure by its row's rgb_sort.
std::optional<engine::Color3B> rgbSortTint(const json& row) {
  // A missing or non-numeric rgb_sort counts as 0, which falls to the default case and gives no
  // tint.
  const int sort = engine::loose::wholeInt(engine::loose::toNumber(engine::loose::field(row, "rgb_sort")).value_or(0));
  switch (sort) {
    case 1: return engine::Color3B{47, 255, 118};
    case 2: return engine::Color3B{67, 117, 253};
    case 3: return engine::Color3B{171, 65, 255};
    default: return std::nullopt;
  }
}

// The ring under a card of high step.
std::optional<engine::Color3B> stepRing(const json& card) {
  // The limits are tested from the highest down, so the first match decides: step 17 fails 20 and
  // takes the colour of 15, and step 9 gets no ring.
  const double step = engine::loose::toNumber(engine::loose::field(card, "step")).value_or(0);
  if (step >= 20) return engine::Color3B{248, 0, 0};
  if (step >= 15) return engine::Color3B{239, 137, 0};
  if (step >= 10) return engine::Color3B{233, 104, 213};
  return std::nullopt;
}

}  // namespace

// Accepts a non-empty relative name of ASCII letters, digits, "_", "-", "." and "/". Subfolders
// pass, while a leading slash or ".." at any place is refused, so "a..b" fails too.
bool GameUtilAnim::isSafeResourceName(std::string_view name) {
  if (name.empty() || name.front() == '/' || name.find("..") != std::string_view::npos) return false;
  return std::all_of(name.begin(), name.end(), [](char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' ||
           c == '-' || c == '.' || c == '/';
  });
}

// The result says whether the event was a wav event and is therefore used up, not whether a sound
// was heard. An expired Services, a refused name and a missing file all still give true, which
// keeps createAnimEffect from passing the event on.
bool GameUtilAnim::playWavAnchor(const std::weak_ptr<Services>& weak, const json& event, bool logMissing) {
  if (!event.is_object() || engine::loose::field(event, "type") != "wav") return false;
  auto services = weak.lock();
  if (!services) return true;
  const json& res = engine::loose::field(event, "res");
  std::string name = res.is_string() ? res.get<std::string>() : std::string();
  if (logMissing) cclog(name);
  std::string path;
  // A res of "hit" looks up "sound/attack_effect/hit.wav". A refused name leaves the path empty,
  // the same as a file that is not found, so both end in the same log branch.
  if (isSafeResourceName(name)) path = services->files.fullPathForFilename("sound/attack_effect/" + name + ".wav");
  if (!path.empty()) {
    services->sound.playAttackSound(path);
  } else if (logMissing) {
    cclog("!!!!! WAV NOT FOUND !!!!!");
  }
  return true;
}

// ---- Section animations ------------------------------------------------------------------------

std::shared_ptr<SortNode> GameUtilAnim::createSortNode(const std::string& timelineFile, int mode,
                                                       const std::string& atlasFile) const {
  // Takes full file names, extension included, and checks both before either reaches the loader.
  // The configured rhythm set here is only a start value; sectionEffect replaces it with its own.
  if (!isSafeResourceName(timelineFile) || !isSafeResourceName(atlasFile)) return nullptr;
  auto node = SortNode::create(timelineFile, mode, atlasFile);
  if (node) node->setRhythm(static_cast<float>(host::public_config::action_rythm()));
  return node;
}

// Gives a node with its handlers set but no section started; the caller picks the section to play.
// An empty name returns null silently, while a refused or unloadable one is logged first.
std::shared_ptr<qxAnimNode> GameUtilAnim::createAnimEffect(const std::string& timelineName,
                                                           const std::string& atlasName,
                                                           AnimSectionCallback onEnd,
                                                           AnimAnchorCallback onAnchor) const {
  if (timelineName.empty() || atlasName.empty()) return nullptr;
  std::shared_ptr<qxAnimNode> node;
  if (isSafeResourceName(timelineName) && isSafeResourceName(atlasName)) {
    node = qxAnimNode::create(timeline(timelineName), 0, atlas(atlasName));
  }
  if (!node) {
    cclog(" <<ERROR>> ----- anim effect failed ---- ");
    return nullptr;
  }
  if (onEnd) node->registerScriptTapHandler(guarded("createAnimEffect end", std::move(onEnd)));
  node->registerScriptAnchor(guarded(
      "createAnimEffect anchor",
      [weak = std::weak_ptr<Services>(services_), onAnchor = std::move(onAnchor)](
          qxAnimNode& n, int value, const std::string& text) {
        // Text that does not parse raises no exception: it becomes a null event, which is no wav
        // event and so still reaches onAnchor with the raw value.
        json event = json::parse(text, nullptr, /*allow_exceptions=*/false);
        if (event.is_discarded()) event = nullptr;
        if (playWavAnchor(weak, event, true)) return;
        if (onAnchor) onAnchor(n, value, event);
      }));
  return node;
}

// Defaults are written into the caller's struct before anything can fail. An absent animFile
// becomes "", which the name check refuses, so the result is then null.
std::shared_ptr<SortNode> GameUtilAnim::createUniversalAnim(UniversalAnimParams& p) const {
  if (!p.animFile) p.animFile = "";
  if (!p.rhythm) p.rhythm = 1;
  if (!p.actionName) p.actionName = "impact";
  if (!isSafeResourceName(*p.animFile)) return nullptr;
  auto node = SortNode::create(timeline(*p.animFile), 0, atlas(*p.animFile));
  if (!node) return nullptr;
  // A given animCallFunc takes over the section end completely: loopFlag is not looked at, and
  // repeating or removing the node is up to that callback.
  if (p.animCallFunc) {
    node->registerScriptTapHandler(guarded("createUniversalAnim end", p.animCallFunc));
  } else {
    node->registerScriptTapHandler([loop = p.loopFlag](qxAnimNode& n, int, const std::string& section) {
      if (loop) {
        n.playSection(section);
      } else {
        removeParent(n);
      }
    });
  }
  node->playSection(*p.actionName);
  node->setRhythm(*p.rhythm);
  return node;
}

// Common builder of the effect and tip animations. A one-shot takes its parent off the scene at
// the end, so it must be added to a container of its own. The callback runs at each section end,
// which means once per round for a looping effect.
std::shared_ptr<SortNode> GameUtilAnim::sectionEffect(const std::string& name, float rhythm, bool loop,
                                                      std::function<void()> callback) const {
  auto node = createSortNode(timeline(name), 0, atlas(name));
  if (!node) return nullptr;
  std::function<void()> after;
  // Wrapped only when present, so that an empty after marks the case without a callback.
  if (callback) after = guarded("effect anim callback", std::move(callback));
  node->registerScriptTapHandler([loop, after](qxAnimNode& n, int, const std::string& section) {
    if (loop) {
      n.playSection(section);
    } else {
      removeParent(n);
    }
    if (after) after();
  });
  node->playSection("impact");
  node->setRhythm(rhythm);
  return node;
}

// Falls back to the "shouji_2" effect, with the same rhythm and loop setting, when the named one
// cannot be built. The result is null only if that fails as well.
std::shared_ptr<SortNode> GameUtilAnim::createEffectAnim(const std::string& name, float rhythm,
                                                         bool loop) const {
  if (auto node = sectionEffect(name, rhythm, loop, nullptr)) return node;
  cclog("lack of " + name);
  return sectionEffect("shouji_2", rhythm, loop, nullptr);
}

std::shared_ptr<SortNode> GameUtilAnim::createEffectAnimCallBack(const std::string& name, float rhythm,
                                                                 bool loop,
                                                                 std::function<void()> callback) const {
  // The callback is passed as a copy because the next line may still need it. Without a node no
  // section end will ever come, so it runs at once, before this method returns, and a caller
  // waiting for it can go on.
  auto node = sectionEffect(name, rhythm, loop, callback);
  if (!node && callback) runGuarded("createEffectAnimCallBack", callback);
  return node;
}

// Has no replacement effect, unlike createEffectAnim: a tip that cannot be built gives null.
std::shared_ptr<SortNode> GameUtilAnim::createTipsAnim(const std::string& name, float rhythm, bool loop) const {
  return sectionEffect(name, rhythm, loop, nullptr);
}

std::shared_ptr<SortNode> GameUtilAnim::addTipsAnimByType(engine::Node* button, std::string_view type) const {
  if (!button || type != "btn_ok" || !button->getParent()) return nullptr;
  // Looping matters here: the glow is added straight to the button's parent, and a one-shot would
  // remove that whole parent when it ended.
  auto glow = createTipsAnim("anniu", 1, true);
  if (!glow) return nullptr;
  // The position is copied once, 2 units above the button's. The glow is a sibling, not a child,
  // so it does not follow a button that moves later.
  glow->setPosition(button->getPositionX(), button->getPositionY() + 2);
  glow->setScaleY(1.2f);
  button->getParent()->addChild(glow, -1, 1000);
  return glow;
}

// The fallback figure of createIdelAnim. It starts with "impact" and replays whichever section has
// just ended.
std::shared_ptr<SortNode> GameUtilAnim::createUnknowIdelAnim(int mode) const {
  auto node = createSortNode(timeline("unknow"), mode, atlas("unknow"));
  if (!node) return nullptr;
  node->registerScriptTapHandler(
      [](qxAnimNode& n, int, const std::string& section) { n.playSection(section); });
  node->playSection("impact");
  node->setScale(1);
  return node;
}

// Builds a figure that returns to its idle section after whatever section it played. A null row
// means no tint and a null card means no ring. With an existing node nothing is loaded, and name
// serves only for the component id.
std::shared_ptr<SortNode> GameUtilAnim::createIdelAnim(const std::string& name, int mode, const json& card,
                                                       const json& row,
                                                       std::shared_ptr<SortNode> existing) const {
  std::string animName = name;
  std::shared_ptr<SortNode> node = existing ? std::move(existing) : createSortNode(timeline(name), mode, atlas(name));
  if (!node) {
    node = createUnknowIdelAnim(mode);
    // The component id below is built from this name, so it has to change together with the node.
    animName = "unknow";
    if (!node) return nullptr;
  }
  if (!row.is_null()) {
    if (auto tint = rgbSortTint(row)) node->setColor(*tint);
  }
  node->setScale(static_cast<float>(host::public_config::anim_scale()));
  node->registerScriptTapHandler(
      [](qxAnimNode& n, int, const std::string&) { n.playSection(kIdle); });

  // The nodes placed beside the figure follow its body.
  node->setComponentId(animName + ".swf1.png");
  node->registerComponent([](qxAnimNode& n, int, int, float x, float y, float, float, float, float) {
    // The parent is looked up on each call, because the figure is attached only after this method
    // has returned. Tags 1 to 5 among the parent's children are thus reserved for nodes that
    // should be moved along.
    engine::Node* parent = n.getParent();
    if (!parent) return;
    // Tag 3 sits half the figure's height above the body point: with y 100 and a height of 80 it
    // goes to 140.
    const float raised = y + n.getContentSize().height / 2;
    for (const engine::NodePtr& child : parent->getChildren()) {
      switch (child->getTag()) {
        case 1: case 2: case 4: case 5: child->setPosition(x, y); break;
        case 3: child->setPosition(x, raised); break;
        default: break;
      }
    }
  });
  node->playSection(kIdle);
  if (card.is_null()) return node;

  if (auto ringColor = stepRing(card)) {
    // The ring is optional: if its files do not load, the figure is returned without it.
    if (auto ring = qxAnimNode::create(timeline("color_circle3"), 1, atlas("color_circle3"))) {
      ring->setColor(*ringColor);
      // In the figure's own coordinates this is the middle of the bottom edge. As a child the ring
      // moves and scales with the figure, and its tag 5 does not clash with the tag 5 handled
      // above, which concerns the parent's children.
      ring->setPosition(node->getContentSize().width / 2, 0);
      ring->registerScriptTapHandler(
          [](qxAnimNode& n, int, const std::string&) { n.playSection("impact"); });
      ring->playSection("impact");
      node->addChild(ring, -1, 5);
    }
  }
  return node;
}

// Cycles a figure through idle, gongji1 and gongji2 and back to idle. The handler, section and
// scale are set after createIdelAnim has set its own, so the order of these calls matters.
std::shared_ptr<SortNode> GameUtilAnim::createAnimSequence(const std::string& name, int mode, const json& card,
                                                           const json& row) const {
  auto node = createIdelAnim(name, mode, card, row);
  if (!node) return nullptr;
  node->registerScriptTapHandler([](qxAnimNode& n, int, const std::string& section) {
    if (section == kLabels.daiji) {
      n.playSection(kLabels.gongji1);
    } else if (section == kLabels.gongji1) {
      n.playSection(kLabels.gongji2);
    } else {
      // Takes gongji2 and any other section, so the cycle always finds its way back to idle.
      n.playSection(kIdle);
    }
  });
  node->playSection(kIdle);
  node->setScale(1);
  return node;
}

// Repeats the idle section only. If a caller plays another section, nothing follows its end,
// whereas a figure from createIdelAnim would return to idle.
std::shared_ptr<SortNode> GameUtilAnim::createAnimDaiji(const std::string& name, int mode, const json& card,
                                                        const json& row) const {
  auto node = createIdelAnim(name, mode, card, row);
  if (!node) return nullptr;
  node->registerScriptTapHandler([](qxAnimNode& n, int, const std::string& section) {
    if (section == kIdle) n.playSection(kIdle);
  });
  node->playSection(kIdle);
  node->setScale(1);
  return node;
}

// Plays zaiju, then bianxing, then daiji over and over. The sound named after the hero is heard
// once, on the change from bianxing to daiji. Once the Services are gone the sections still
// advance, without sound.
std::shared_ptr<SortNode> GameUtilAnim::createHeroAnim(const std::string& name) const {
  auto node = createSortNode(timeline(name), 0, atlas(name));
  if (!node) return nullptr;
  node->registerScriptTapHandler(
      [weak = std::weak_ptr<Services>(services_), name](qxAnimNode& n, int, const std::string& section) {
        if (section == "zaiju") {
          if (auto s = weak.lock()) s->sound.playSound(GameSound::effect().at("Click_Transform"));
          n.playSection("bianxing");
        } else if (section == "bianxing") {
          n.playSection("daiji");
          if (auto s = weak.lock()) s->sound.playUiSound(name);
        } else if (section == "daiji") {
          n.playSection("daiji");
        }
      });
  // A timeline without zaiju starts directly at daiji, and so plays neither of the two sounds.
  node->playSection(node->hasSection("zaiju") ? "zaiju" : "daiji");
  return node;
}

// Finds the card's row by c_id and gives two names: the plain animation name, and that name with
// the status appended. Gives nothing when the id, the table or the row is missing.
std::optional<std::pair<std::string, std::string>> GameUtilAnim::getCardAnimInfo(const json& card) const {
  auto id = engine::loose::idText(engine::loose::field(card, "c_id"));
  TablePtr table = ctx_.config.getConfigTable(game_config_field::character_detail);
  if (!id || !table) return std::nullopt;
  const json* row = engine::loose::find(*table, *id);
  if (!row) return std::nullopt;
  std::string name = engine::loose::idText(engine::loose::field(*row, "animation")).value_or("");
  const json& status = engine::loose::field(*row, "status");
  // A missing or non-numeric status counts as 0. With animation "knight", status 0 or 1 gives
  // "knight" twice, and status 2 gives "knight" and "knight2".
  const double s = engine::loose::toNumber(status).value_or(0);
  if (s == 0 || s == 1) return std::pair{name, name};
  return std::pair{name, name + engine::loose::idText(status).value_or("")};
}

std::shared_ptr<qxAnimNode> GameUtilAnim::createCombinerAni(const std::string& name,
                                                            std::function<void(qxAnimNode&)> callback) const {
  // An empty name selects "kelgranz", whose files are then "anim_fit_kelgranz.swf.sam" and
  // "anim_fit_kelgranz.plist".
  const std::string combiner = name.empty() ? "kelgranz" : name;
  if (!isSafeResourceName(combiner)) return nullptr;
  auto node = qxAnimNode::create(timeline("anim_fit_" + combiner), 0, atlas("anim_fit_" + combiner));
  if (!node) return nullptr;
  std::function<void(qxAnimNode&)> done;
  if (callback) done = guarded("createCombinerAni", std::move(callback));
  node->registerScriptTapHandler([done](qxAnimNode& n, int, const std::string&) {
    // The section is restarted before the node is hidden, so further ends follow. The callback
    // runs at each of them and must either remove the node or bear repeated calls.
    n.playSection("impact");
    n.setVisible(false);
    if (done) done(n);
  });
  // After its end the assembly replays hidden until the caller removes it; it stays silent then.
  node->registerScriptAnchor([weak = std::weak_ptr<Services>(services_)](qxAnimNode& n, int, const std::string& text) {
    if (!n.isVisible()) return;
    json event = json::parse(text, nullptr, /*allow_exceptions=*/false);
    // Only wav events count here; others are dropped, and a missing sound file is not logged.
    if (!event.is_discarded()) playWavAnchor(weak, event, false);
  });
  node->playSection("impact");
  return node;
}

// Additive blending adds the node's colours to what lies behind it, so black parts of the image do
// not show.
void GameUtilAnim::belendAniNode(engine::Node* node) {
  if (node) node->setBlendFunc(engine::BlendFunc::additive());
}

std::shared_ptr<host::ParticleSystem> GameUtilAnim::createParticleSystemQuad(ParticleParams& p) const {
  if (!p.fileName) p.fileName = "particle_fly_up";
  if (!isSafeResourceName(*p.fileName)) return nullptr;
  auto particles = host::ParticleSystem::create(*p.fileName + ".plist");
  if (!particles) return nullptr;
  if (p.pos) particles->setPosition(*p.pos);
  // A finished system stays in the scene until the caller removes it. Its position is touched only
  // when the parameters give one.
  particles->setAutoRemoveOnFinish(false);
  return particles;
}

// ---- Node actions ------------------------------------------------------------------------------

void GameUtilAnim::createPulseAnmi(const std::string& frameName, engine::Node* parent) const {
  if (!parent) return;
  engine::SpriteFramePtr frame = ctx_.engine.frames.spriteFrameByName(frameName);
  if (!frame) return;
  // Half the frame's size, in the parent's coordinates: an 80 by 60 frame puts the rings at (40,
  // 30), which is the parent's middle only if the parent has the frame's size.
  const engine::Vec2 centre{frame->originalSize.width / 2, frame->originalSize.height / 2};
  // The three loops each last 1.3 seconds: 0.4 + 0.2 + 0.7 for the first ring and the parent, 0.55
  // + 0.2 + 0.55 for the second ring. Changing one duration alone would let them drift apart.
  constexpr float kPulse = 0.4f, kRest = 0.7f, kBurst = 0.2f;

  auto burst = [] {
    return engine::Spawn::create({engine::FadeOut::create(kBurst), engine::ScaleBy::create(kBurst, 1.5f)});
  };
  auto reset = [] {
    // A burst leaves the ring at 1.5 times its scale and invisible. ScaleBy is relative, so
    // without this reset the next round would reach 2.25 and still not be seen.
    return engine::CallFuncN::create([](engine::Node* n) {
      n->setScale(1);
      n->setOpacity(255);
    });
  };
  auto ringA = engine::Sprite::createWithSpriteFrame(frame);
  ringA->setPosition(centre);
  parent->addChild(ringA, -1, 10);
  ringA->runAction(engine::RepeatForever::create(engine::Sequence::create(
      {engine::DelayTime::create(kPulse), burst(), reset(), engine::DelayTime::create(kRest)})));

  auto ringB = engine::Sprite::createWithSpriteFrame(frame);
  ringB->setPosition(centre);
  parent->addChild(ringB, -2, 11);
  ringB->runAction(engine::RepeatForever::create(engine::Sequence::create(
      {engine::DelayTime::create(0.55f), burst(), reset(), engine::DelayTime::create(0.55f)})));

  // Growing by 1.2 and shrinking by 1 / 1.2 cancel out, so each round ends at the scale the parent
  // started with.
  parent->runAction(engine::RepeatForever::create(engine::Sequence::create(
      {engine::ScaleBy::create(kPulse, 1.2f), engine::ScaleBy::create(kBurst, 1 / 1.2f),
       engine::DelayTime::create(kRest)})));
}

// Fades to opacity 100 in the first time and back to 255 in the second, so the target is dimmed
// but never vanishes.
engine::ActionPtr GameUtilAnim::createRepeatForeverFade(float first, float second) {
  return engine::RepeatForever::create(
      engine::Sequence::create({engine::FadeTo::create(first, 100), engine::FadeTo::create(second, 255)}));
}

namespace {

// The fade callbacks receive a plain Node, so the label kind is found again on each call. A node
// of neither kind is left unchanged.
void setLabelText(engine::Node* label, const std::string& text) {
  if (auto* ttf = dynamic_cast<engine::LabelTTF*>(label)) {
    ttf->setString(text);
  } else if (auto* bm = dynamic_cast<engine::LabelBMFont*>(label)) {
    bm->setString(text);
  }
}

}  // namespace

// Shows the old value in white and the new one in green by turns. One full round lasts twice the
// sum of fadeIn and fadeOut, so 0.5 for each makes 2 seconds.
void GameUtilAnim::labelChangedRepeatForeverFade(engine::Node* label, const json& oldValue,
                                                 const json& newValue, float fadeOut, float fadeIn) {
  if (!label) return;
  // An earlier call's endless sequence would go on swapping texts against the new one. This also
  // ends any other action running on the label.
  label->stopAllActions();
  const std::string oldText = valueText(oldValue);
  setLabelText(label, oldText);
  label->setColor(engine::colors::white);
  if (oldValue == newValue) {
    // The stopped sequence may have left the label half faded, so equal values must restore full
    // opacity.
    label->setOpacity(255);
    return;
  }
  const std::string newText = valueText(newValue);
  label->runAction(engine::RepeatForever::create(engine::Sequence::create({
      engine::FadeIn::create(fadeIn),
      engine::FadeOut::create(fadeOut),
      engine::CallFuncN::create([newText](engine::Node* n) {
        // Text and colour change right after a fade-out, while the label is invisible, so the swap
        // itself is not seen.
        setLabelText(n, newText);
        n->setColor(engine::colors::green);
      }),
      engine::FadeIn::create(fadeIn),
      engine::FadeOut::create(fadeOut),
      engine::CallFuncN::create([oldText](engine::Node* n) {
        setLabelText(n, oldText);
        n->setColor(engine::colors::white);
      }),
  })));
}

namespace {

// A node's position is expressed in its parent's space, so the parent does the conversion. Without
// a parent the position is taken as it is.
engine::Vec2 worldPosition(const engine::Node& node) {
  engine::Node* parent = node.getParent();
  return parent ? parent->convertToWorldSpace(node.getPosition()) : node.getPosition();
}

}  // namespace

// Moves a node from start to end and then removes it. A start or end node takes precedence over
// the matching position, and defaults are written back into the struct.
void GameUtilAnim::addMoveAndRemoveAction(MoveAndRemoveParams& p) {
  if (!p.node) return;
  if (!p.startPos) p.startPos = engine::Vec2{};
  if (!p.endPos) p.endPos = engine::Vec2{};
  if (!p.moveTime) p.moveTime = 1;
  if (!p.delayTime) p.delayTime = 0;
  // Both points are worked out once, so a reference node that moves later is not followed. They
  // are applied as the node's own position, which requires a parent whose coordinates match world
  // space.
  const engine::Vec2 start = p.startNode ? worldPosition(*p.startNode) : *p.startPos;
  const engine::Vec2 end = p.endNode ? worldPosition(*p.endNode) : *p.endPos;
  p.node->setPosition(start);
  std::vector<engine::FiniteTimeActionPtr> steps;
  // During the delay the node already stands at the start point. A delay of 0 or less adds no
  // step.
  if (*p.delayTime > 0) steps.push_back(engine::DelayTime::create(*p.delayTime));
  steps.push_back(engine::MoveTo::create(*p.moveTime, end));
  std::function<void(int)> done;
  if (p.endCallFunc) done = guarded("addMoveAndRemoveAction", p.endCallFunc);
  steps.push_back(engine::CallFuncN::create([done](engine::Node* n) {
    // The tag is read before the removal, which may release the node. The callback therefore gets
    // the tag and not the node.
    const int tag = n->getTag();
    n->removeFromParent();
    if (done) done(tag);
  }));
  p.node->runAction(engine::Sequence::create(std::move(steps)));
}

}  // namespace game
