// Fakes for the script player: sprites and effects that play sections frame by frame (one
// animation frame per player frame, as a node at the battle's rhythm does) and report their
// anchors and section ends to the play, and a stage that records what the play asked of it.
#pragma once
#include <functional>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/node.h"
#include "game/battle/script/skill.h"
#include "host/anim/anim_data.h"

namespace script_test {

using json = nlohmann::json;
using namespace game::battle::script;

// A section as the fakes play it: its length and its anchors by frame.
struct FakeSection {
  // The default applies when a player has no book: ten silent frames, numbered 0 to 9. Anchors use
  // the same numbering.
  int frames = 10;
  std::vector<std::pair<int, json>> anchors;
};
using SectionBook = std::function<FakeSection(const std::string& anim, const std::string& section)>;

// Sections of the generated placeholder animations (a missing section has 0 frames).
inline SectionBook generatedBook(const std::string& dir) {
  // Held by shared pointer because `std::function` copies its lambda; every sprite and effect
  // holding a copy of the book then uses one cache.
  auto cache = std::make_shared<std::map<std::string, std::shared_ptr<host::AnimData>>>();
  return [dir, cache](const std::string& anim, const std::string& section) {
    auto& data = (*cache)[anim];
    if (!data) {
      std::string error;
      std::string text;
      if (FILE* f = std::fopen((dir + "/" + anim + ".swf.sam").c_str(), "rb")) {
        char buf[65536];
        size_t n;
        while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) text.append(buf, n);
        std::fclose(f);
      }
      data = host::AnimData::parseText(text, anim, &error);
      // An empty animation stands in for one that cannot be read or parsed. The pointer is then
      // never null below, and the file is not tried again on the next call.
      if (!data) data = std::make_shared<host::AnimData>();
    }
    FakeSection s{0, {}};
    if (const host::AnimSection* sec = data->findSection(section)) {
      s.frames = sec->frameCount();
      // Parsing with exceptions off turns malformed anchor text into a discarded JSON value, so a
      // bad anchor does not abort the lookup.
      for (const auto& a : sec->anchors) s.anchors.push_back({a.frame, json::parse(a.text, nullptr, false)});
    }
    return s;
  };
}

// The part of a fake node that plays sections.
struct FakePlayer {
  std::string anim;
  SectionBook book;
  std::string section;
  FakeSection current;
  // Sits one before the first frame, because `step` advances before it shows anything.
  int frame = -1;
  bool playing = false;
  float rhythm = 1;
  int moveTicks = 0;
  std::vector<std::string> played;

  void play(const std::string& name) {
    section = name;
    current = book ? book(anim, name) : FakeSection{};
    frame = -1;
    playing = true;
    played.push_back(name);
  }
  // One frame; anchors of the frame shown go to `onAnchor`; at the end `onEnd` is called.
  template <typename A, typename E>
  void step(A&& onAnchor, E&& onEnd) {
    // Moves count down even while no section plays or the rhythm is 0, so a frozen sprite still
    // finishes its move.
    if (moveTicks > 0) --moveTicks;
    // Rhythm 0 freezes the section; any other value plays one frame per step, whatever its size.
    if (!playing || rhythm == 0) return;
    ++frame;
    // A 2-frame section shows frames 0 and 1 on the first two steps and ends on the third. One
    // with 0 frames ends on its first step without firing an anchor.
    if (frame >= current.frames) {
      // Cleared before `onEnd`, which may start a section again; clearing it afterwards would stop
      // that new section.
      playing = false;
      onEnd(section);
      return;
    }
    for (const auto& [f, ev] : current.anchors)
      if (f == frame) onAnchor(ev);
  }
};

class FakeSprite : public ScriptSprite {
 public:
  FakeSprite(std::string id, std::string anim, int side, engine::Vec2 pos, SectionBook book)
      : id_(std::move(id)), name_(std::move(anim)), side_(side), node_(engine::Node::create()) {
    // Reads the member, since the parameter `anim` has already been moved from.
    p.anim = name_;
    p.book = std::move(book);
    node_->setContentSize({160, 200});
    node_->setPosition(pos);
    home = pos;
  }

  // ScriptMover
  void playSection(const std::string& name) override {
    if (name == "daiji" && p.section == "daiji" && p.playing) return;
    // While unmatched, a hit section only tints the sprite: the current section runs on and
    // nothing is added to `played`.
    if (unmatched && name.find("beiji") != std::string::npos) {
      tinted = true;
      return;
    }
    p.play(name);
    if (name == "daiji") p.playing = false;  // idle counts as not playing
  }
  void setRhythm(float r) override { p.rhythm = r; }
  bool isPlaying() const override { return p.playing; }
  std::string getCurSectionName() const override { return p.section; }
  engine::Vec2 getPosition() const override { return node_->getPosition(); }
  void setPosition(engine::Vec2 pos) override { node_->setPosition(pos); }
  void moveTo(float seconds, engine::Vec2 to) override {
    // The position jumps to the goal at once and only the duration is simulated, so tests can read
    // the goal on the frame the move starts.
    moves.push_back({seconds, to});
    node_->setPosition(to);
    // Rounds up to whole ticks at 30 per second: 0.15 s gives 4.5, plus 0.999 is 5.499, cut to 5.
    p.moveTicks = static_cast<int>(seconds * 30 + 0.999);
  }
  size_t numberOfRunningActions() const override { return p.moveTicks > 0 ? 1 : 0; }
  void setScale(float s) override { scale = s; }
  engine::Node* animNode() override { return node_.get(); }

  // ScriptSprite
  const std::string& getId() const override { return id_; }
  const std::string& getName() const override { return name_; }
  int side() const override { return side_; }
  void lock() override { ++locks; }
  void unlock() override { --locks; }
  void setUnmatched(bool on) override {
    unmatched = on;
    if (!on) tinted = false;
  }
  void changedCurrentHp(double delta, int status) override {
    // Changes keep their sign, damage negative and heals positive, and `statuses` grows in step,
    // so equal indexes describe the same tick. `hp` is not clamped.
    ticks.push_back(delta);
    statuses.push_back(status);
    hp += delta;
  }
  void showHpChanged(double value) override { shown.push_back(value); }
  void changedHpMax(double delta) override { hpMaxChange += delta; }
  void closeBigBlood() override { ++closed; }
  double getCurrentHp() const override { return hp; }
  void setComponentId(const std::string& name) override { component = name; }
  void resetComponentId(const std::string& name) override {
    // Clears only the name it was given, so resetting an older component leaves a newer one in
    // place.
    if (component == name) component.clear();
  }
  void setOffReorder(bool off) override { offReorder = off; }
  void moveToFirst() override { ++walkedHome; }
  void setMatrixValue(float a, float b, float c, float d) override { matrix = {a, b, c, d}; }
  void flushMatrix() override { matrix.clear(); }
  engine::Vec2 convertToWorldSpace(engine::Vec2 local) const override { return node_->convertToWorldSpace(local); }
  void willKeepBuff(const std::string& name) override {
    // Reserves a slot with a null effect and leaves an existing entry alone, so a buff already
    // kept under that name is not lost.
    if (!buffTeam.count(name)) buffTeam[name] = nullptr;
  }
  void setVisible(bool v) override { visible = v; }

  bool keepBuff(std::shared_ptr<AnimEffect> e, const std::string& name) {
    auto it = buffTeam.find(name);
    // Succeeds only for a reserved and still empty slot: `willKeepBuff` has to come first, and a
    // second effect under the same name is turned away.
    if (it == buffTeam.end() || it->second) return false;
    it->second = std::move(e);
    return true;
  }

  FakePlayer p;
  engine::Vec2 home;
  std::vector<std::pair<float, engine::Vec2>> moves;
  std::vector<double> ticks;
  std::vector<int> statuses;
  std::vector<double> shown;
  double hp = 1000;
  double hpMaxChange = 0;
  // `locks` is lock calls minus unlock calls, so 0 at the end of a play means they balanced.
  int locks = 0, closed = 0, walkedHome = 0;
  bool unmatched = false, tinted = false, offReorder = false, visible = true;
  float scale = 1;
  std::string component;
  std::vector<float> matrix;
  std::map<std::string, std::shared_ptr<AnimEffect>> buffTeam;

 private:
  std::string id_, name_;
  int side_;
  engine::NodePtr node_;
};

class FakeEffect : public AnimEffect {
 public:
  FakeEffect(std::string anim, SectionBook book) {
    p.anim = std::move(anim);
    p.book = std::move(book);
  }
  void playSection(const std::string& name) override {
    // Effects have no idle section; ignoring the call keeps the last section and its frame.
    if (name == "daiji") return;
    p.play(name);
  }
  void setRhythm(float r) override { p.rhythm = r; }
  bool isPlaying() const override { return p.playing; }
  std::string getCurSectionName() const override { return p.section; }
  engine::Vec2 getPosition() const override { return pos; }
  void setPosition(engine::Vec2 v) override { pos = v; }
  void moveTo(float seconds, engine::Vec2 to) override {
    pos = to;
    p.moveTicks = static_cast<int>(seconds * 30 + 0.999);
  }
  size_t numberOfRunningActions() const override { return p.moveTicks > 0 ? 1 : 0; }
  void setScale(float s) override { scale = s; }
  engine::Node* animNode() override { return nullptr; }
  void attachTo(engine::Node& parent, engine::Vec2 at, int zOrder) override {
    attached = &parent;
    pos = at;
    z = zOrder;
  }
  void setFlipX(bool f) override { flipped = f; }
  void setAdditive() override { additive = true; }
  // Only a mark: the stage keeps the effect in its list, so tests can still count and inspect it.
  void remove() override { removed = true; }
  void removeWhenEnded() override { removeAtEnd = true; }
  void loopSections() override { looping = true; }
  engine::NodePtr node() override { return nullptr; }

  void step() {
    p.step([](const json&) {},
           [&](const std::string& s) {
             // Removal wins over looping. For a loop, `s` is the player's own `section`, replayed
             // from its start.
             if (removeAtEnd) removed = true;
             else if (looping) p.play(s);
           });
  }

  FakePlayer p;
  engine::Vec2 pos;
  engine::Node* attached = nullptr;
  int z = 0;
  float scale = 1;
  bool flipped = false, additive = false, removed = false, removeAtEnd = false, looping = false;
};

class FakeStage : public ScriptStage {
 public:
  // Without a book, sections last the default ten frames and carry no anchors.
  explicit FakeStage(SectionBook book = {}) : book_(std::move(book)) {
    for (auto* l : {&battle, &front, &behind, &bg}) *l = engine::Node::create();
  }

  std::shared_ptr<FakeSprite> add(const std::string& id, const std::string& anim, int side, engine::Vec2 pos,
                                  bool fighter = true) {
    auto s = std::make_shared<FakeSprite>(id, anim, side, pos, book_);
    // Use a new id each time: adding one again replaces the sprite but lists the id twice in
    // `fighters`. A sprite added with `fighter` false is found by id yet left out of
    // `getAllMember`.
    sprites[id] = s;
    if (fighter) fighters.push_back(id);
    return s;
  }

  std::vector<SpritePtr> getMember(const std::vector<std::string>& ids) override {
    // Unknown ids are skipped, so the result can be shorter than `ids` and must not be paired with
    // it by index.
    std::vector<SpritePtr> out;
    for (const auto& id : ids)
      if (auto it = sprites.find(id); it != sprites.end()) out.push_back(it->second);
    return out;
  }
  std::vector<SpritePtr> getAllMember() override {
    std::vector<SpritePtr> out;
    // Keeps the order of adding; ids no longer in `sprites` are passed over.
    for (const auto& id : fighters)
      if (sprites.count(id)) out.push_back(sprites[id]);
    return out;
  }
  void skillOver(const std::string& id) override { over.push_back(id); }
  bool keepBuff(std::shared_ptr<AnimEffect> e, const std::string& name, const std::string& id) override {
    auto it = sprites.find(id);
    return it != sprites.end() && it->second->keepBuff(std::move(e), name);
  }
  void setNearCamera(ScriptSprite* mover) override { camera = mover; cameraCalls++; }
  void setCameraScale(float s) override { cameraScale = s; }
  void setCameraAnchor(engine::Vec2 p) override { cameraAnchor = p; }
  engine::Node& battleLayer() override { return *battle; }
  engine::Node& frontLayer() override { return *front; }
  engine::Node& behindLayer() override { return *behind; }
  engine::Node& bgLayer() override { return *bg; }
  engine::Size windowSize() const override { return {960, 640}; }
  std::shared_ptr<AnimEffect> makeEffect(const std::string& name, float rhythm, float scale) override {
    auto e = std::make_shared<FakeEffect>(name, book_);
    e->scale = scale;
    e->p.rhythm = rhythm;
    effects.push_back(e);
    return e;
  }
  std::mt19937& displayRandom() override { return random; }

  // One player frame of everything on the stage: the play's tick, then the nodes' frames with
  // their anchors and section ends routed to the play of the sprite's id.
  bool frame(skill& play) {
    // The play ticks before the nodes, so a section it starts shows frame 0 in the same stage
    // frame. The result is kept until the end, so the nodes still take their step on the play's
    // last frame.
    bool running = play.onFrameCall();
    for (auto& [id, s] : sprites) {
      FakeSprite& sp = *s;
      // Only the caster's anchors drive the play. `ended()` is asked again for each anchor because
      // an earlier one in the same frame may have ended it.
      sp.p.step([&](const json& ev) { if (play.caster() == &sp && !play.ended()) play.onAnchor(ev); },
                [&](const std::string& section) {
                  bool taken = play.caster() == &sp && !play.ended() && play.onActionEnd(section);
                  // When the play does not take the section's end, the sprite falls back to idle.
                  // The name is set directly, so this does not appear in `played`.
                  if (!taken && section != "daiji") sp.p.section = "daiji";
                });
    }
    // Effects step last, so one made by this frame's tick or by an anchor already shows its first
    // frame.
    for (auto& e : effects) e->step();
    return running;
  }
  // Runs the play to its end (or `limit` frames); the frames it took.
  int run(skill& play, int limit = 20000) {
    // Counts the frames that reported the play as running; the final one, which reports false, is
    // stepped but not counted.
    int n = 0;
    while (n < limit && frame(play)) ++n;
    return n;
  }

  std::map<std::string, std::shared_ptr<FakeSprite>> sprites;
  std::vector<std::string> fighters;
  std::vector<std::shared_ptr<FakeEffect>> effects;
  std::vector<std::string> over;
  ScriptSprite* camera = nullptr;
  int cameraCalls = 0;
  // Starts at 0, so a test can tell a reset to 1 from a scale that was never set.
  float cameraScale = 0;
  engine::Vec2 cameraAnchor;
  engine::NodePtr battle, front, behind, bg;
  // The fixed seed makes every run draw the same sequence.
  std::mt19937 random{7};

 private:
  SectionBook book_;
};

}  // namespace script_test
