/*
 * Runs the draw reveals as chains of animation callbacks: the end of one section starts the next,
 * and an anchor event inside a flip builds a cell or completes the reveal. Each start function
 * creates the reveal, wires up the animations and runs the later steps itself when one is missing.
 * Handlers that need the reveal hold it weakly, so the caller must keep the returned pointer for
 * the chain to go on. Flags such as built_ and completed_ let a step be reached twice while its
 * hook runs once.
 */
#include "game/gacha/draw_reveal.h"

#include <algorithm>

#include "engine/platform/loose.h"
#include "game/shared/game_util_numbers.h"
#include "host/anim/qx_anim_node.h"

namespace game::gacha {

namespace {

// The "fanpai" flag of an anchor event, or nothing for another event.
std::optional<int> fanpaiFlag(const json& event) {
  if (!event.is_object() || engine::loose::field(event, "type") != "fanpai") return std::nullopt;
  // A missing or unreadable flag becomes 0, which matches neither of the flags the handlers act
  // on.
  return engine::loose::wholeInt(engine::loose::toNumber(engine::loose::field(event, "flag")).value_or(0));
}

// "impact" followed by a number 1..10, or nothing.
std::optional<int> impactNumber(const std::string& section) {
  constexpr std::string_view kImpact = "impact";
  // A bare "impact" has no number and gives nothing; driverEnded deals with that section before it
  // asks.
  if (section.size() <= kImpact.size() || section.compare(0, kImpact.size(), kImpact) != 0) return std::nullopt;
  int n = 0;
  for (std::size_t i = kImpact.size(); i < section.size(); ++i) {
    if (section[i] < '0' || section[i] > '9') return std::nullopt;
    n = n * 10 + (section[i] - '0');
    // Stopping as soon as n passes 10 also keeps a long run of digits from overflowing the int.
    if (n > 10) return std::nullopt;
  }
  return n >= 1 ? std::optional<int>(n) : std::nullopt;
}

}  // namespace

std::vector<GridPlace> tenGridPlaces(engine::Size stage) {
  std::vector<float> xs = GameUtilNumbers::getSplitPoint(stage, 5, 188, 10).value_or(std::vector<float>{});
  // Fills up to five columns with the stage's middle when getSplitPoint gives nothing or too few,
  // so xs[i] stays in range below.
  xs.resize(5, stage.width / 2);
  std::vector<GridPlace> places;
  places.reserve(10);
  for (int i = 0; i < 5; ++i) places.push_back({{xs[i], stage.height - 120}, {xs[i], stage.height - 120}});
  // On a stage 640 high the top row sits at 520, the bottom flips at 128 and the bottom cells at
  // about 153.6.
  for (int i = 0; i < 5; ++i) places.push_back({{xs[i], stage.height / 5}, {xs[i], stage.height / 5 * 1.2f}});
  return places;
}

// ---- Ten reveal ------------------------------------------------------------------------------

std::shared_ptr<TenReveal> TenReveal::start(const engine::NodePtr& stage, std::vector<RevealEntry> entries, Hooks hooks) {
  // A shared_ptr must own the reveal before any flip starts, since flip calls weak_from_this and
  // would otherwise give its handlers an empty pointer.
  auto r = std::shared_ptr<TenReveal>(new TenReveal());
  r->stage_ = stage;
  r->hooks_ = std::move(hooks);
  if (entries.size() > 10) entries.resize(10);
  r->entries_ = std::move(entries);
  r->built_.assign(r->entries_.size(), false);
  r->places_ = tenGridPlaces(stage ? stage->getContentSize() : engine::Size{960, 640});
  if (r->entries_.size() != 10) {
    for (std::size_t i = 0; i < r->entries_.size(); ++i) r->build(i);
    r->complete();
    return r;
  }
  std::weak_ptr<TenReveal> weak = r;
  std::shared_ptr<host::qxAnimNode> driver;
  if (r->hooks_.make && stage) {
    driver = r->hooks_.make(
        r->hooks_.driverName,
        [weak](host::qxAnimNode& node, const std::string& section) {
          if (auto self = weak.lock()) self->driverEnded(node, section);
        },
        {});
  }
  // Without a driver no section end will come, so all ten flips start in this call. The tenth
  // completes the reveal, which means the complete hook can run before the caller has received the
  // pointer.
  if (!driver) {
    for (std::size_t i = 0; i < 10; ++i) r->flip(i);
    return r;
  }
  const engine::Size size = stage->getContentSize();
  driver->setPosition({size.width / 2, size.height / 2 - 10});
  stage->addChild(driver, 20);
  driver->playSection("impact");
  return r;
}

void TenReveal::driverEnded(host::qxAnimNode& node, const std::string& section) {
  if (section == "impact") {
    node.playSection("impact1");
    return;
  }
  auto n = impactNumber(section);
  if (!n) return;
  // Sections count from 1 and entries from 0: the end of "impact3" flips entry 2 and then plays
  // "impact4".
  flip(static_cast<std::size_t>(*n - 1));
  if (*n < 10) node.playSection("impact" + std::to_string(*n + 1));
}

void TenReveal::flip(std::size_t index) {
  if (index >= entries_.size()) return;
  ++flips_;
  // Completion goes with the start of the last flip, not its end, so cells may still be built
  // after the complete hook has run.
  if (index == 9) complete();
  auto stage = stage_.lock();
  const bool high = entries_[index].quality >= kHighQuality;
  std::weak_ptr<TenReveal> weak = weak_from_this();
  std::shared_ptr<host::qxAnimNode> anim;
  if (hooks_.make && stage) {
    anim = hooks_.make(
        hooks_.flipName,
        [](host::qxAnimNode& node, const std::string& section) {
          if (section == "impact") {
            node.removeFromParent();
          } else if (section == "impact1" || section == "impact2") {
            node.playSection("impact2");
          }
        },
        [weak, index, high](host::qxAnimNode&, const json& event) {
          auto self = weak.lock();
          auto flag = fanpaiFlag(event);
          if (!self || !flag) return;
          // An entry of quality 5 ignores flag 1 and waits for flag 2. A repeated anchor changes
          // nothing, because build checks built_.
          if ((*flag == 1 && !high) || (*flag == 2 && high)) self->build(index);
        });
  }
  // With no flip on the stage no anchor will ever ask for this cell, so it is built here.
  if (!anim) {
    build(index);
    return;
  }
  anim->setPosition(places_[index].flip);
  stage->addChild(anim, 1);
  anim->playSection(high ? "impact1" : "impact");
}

void TenReveal::build(std::size_t index) {
  if (index >= built_.size() || built_[index]) return;
  // Marked before the hook is called, so a call coming back from inside the hook cannot build the
  // cell twice.
  built_[index] = true;
  ++cells_;
  if (hooks_.buildCell) hooks_.buildCell(index, places_[index].cell);
}

void TenReveal::complete() {
  if (completed_) return;
  // Set before the hook runs, so a hook that leads back here returns at once.
  completed_ = true;
  if (hooks_.complete) hooks_.complete();
}

// ---- Card single reveal ----------------------------------------------------------------------

std::shared_ptr<CardSingleReveal> CardSingleReveal::start(const Hosts& hosts, Hooks hooks) {
  auto r = std::shared_ptr<CardSingleReveal>(new CardSingleReveal());
  r->hooks_ = std::move(hooks);
  std::weak_ptr<CardSingleReveal> weak = r;
  auto make = [&](const std::string& name) -> std::shared_ptr<host::qxAnimNode> {
    if (!r->hooks_.make) return nullptr;
    return r->hooks_.make(
        name,
        [weak](host::qxAnimNode& node, const std::string& section) {
          if (auto self = weak.lock()) self->ended(node, section);
        },
        {});
  };
  auto place = [&](const engine::NodePtr& host, const std::shared_ptr<host::qxAnimNode>& anim) {
    if (!host || !anim) return false;
    host->addChild(anim);
    return true;
  };
  // This flare goes through "impact", "impact2" and "impact3" in turn. The second one starts at
  // "impact5", whose end only reaches the last branch of ended.
  if (auto first = make("anim_chouka"); place(hosts.first, first)) {
    if (r->hooks_.blend) r->hooks_.blend(first.get());
    first->playSection("impact");
    if (r->hooks_.startSound) r->hooks_.startSound();
  }
  if (auto second = make("anim_chouka"); place(hosts.second, second)) {
    second->playSection("impact5");
    if (r->hooks_.startSound) r->hooks_.startSound();
  }
  // Added to its host but not played yet: ended starts it when the first flare finishes "impact2".
  // four_ is weak and does not keep the node alive; if it is empty by then, that step is skipped.
  if (auto four = make("anim_chouka"); place(hosts.four, four)) r->four_ = four;
  auto robot = r->hooks_.robotName.empty() ? nullptr : make(r->hooks_.robotName);
  if (place(hosts.third, robot)) {
    if (r->hooks_.robotStarted) r->hooks_.robotStarted(*robot);
    robot->playSection("zaiju");
    if (r->hooks_.startSound) r->hooks_.startSound();
  } else {
    // Without a robot on the stage "bianxing" can never end, so the reveal completes here. The
    // complete hook must therefore accept a null robot.
    r->complete(nullptr);
  }
  return r;
}

// The flares and the robot share this handler, which tells them apart by section name alone. A new
// animation that reuses one of these names would enter the same chain.
void CardSingleReveal::ended(host::qxAnimNode& node, const std::string& section) {
  if (section == "impact") {
    node.playSection("impact2");
  } else if (section == "impact2") {
    if (hooks_.turnSound) hooks_.turnSound();
    node.playSection("impact3");
    if (auto four = four_.lock()) {
      four->playSection("impact4");
      if (hooks_.blend) hooks_.blend(four.get());
    }
  } else if (section == "zaiju") {
    if (hooks_.transform) hooks_.transform(node);
    node.playSection("bianxing");
  } else {
    if (section == "bianxing") complete(&node);
    // The end of "daiji" lands here too and plays it again, which is what makes the idle loop.
    if (node.hasSection("daiji")) node.playSection("daiji");
  }
}

void CardSingleReveal::complete(host::qxAnimNode* robot) {
  if (completed_) return;
  completed_ = true;
  if (hooks_.complete) hooks_.complete(robot);
}

// ---- Equipment single reveal -----------------------------------------------------------------

std::shared_ptr<EquipSingleReveal> EquipSingleReveal::start(const engine::NodePtr& first, const engine::NodePtr& third,
                                                            Hooks hooks) {
  auto r = std::shared_ptr<EquipSingleReveal>(new EquipSingleReveal());
  r->hooks_ = std::move(hooks);
  // Set before either path below reaches startFlip, which takes the flip's parent from it.
  r->third_ = third;
  std::weak_ptr<EquipSingleReveal> weak = r;
  std::shared_ptr<host::qxAnimNode> flare;
  if (r->hooks_.make && first) {
    flare = r->hooks_.make(
        "danchoudonghua",
        [weak](host::qxAnimNode& node, const std::string& section) {
          auto self = weak.lock();
          // Only the end of "impact" starts the flip; the end of "impact1" comes here as well and
          // is ignored.
          if (!self || section != "impact") return;
          node.playSection("impact1");
          self->startFlip();
        },
        {});
  }
  if (!flare) {
    r->startFlip();
    return r;
  }
  first->addChild(flare);
  flare->playSection("impact");
  return r;
}

void EquipSingleReveal::startFlip() {
  // A second end of the flare's "impact" would otherwise add another flip on top of the first.
  if (flipStarted_) return;
  flipStarted_ = true;
  auto third = third_.lock();
  std::weak_ptr<EquipSingleReveal> weak = weak_from_this();
  std::shared_ptr<host::qxAnimNode> flip;
  if (hooks_.make && third) {
    flip = hooks_.make(
        "danchouka",
        [](host::qxAnimNode& node, const std::string& section) {
          if (section == "impact") {
            node.removeFromParent();
          } else if (section == "impact2") {
            node.playSection("impact2");
          }
        },
        [weak](host::qxAnimNode& node, const json& event) {
          auto self = weak.lock();
          auto flag = fanpaiFlag(event);
          if (!self || !flag || (*flag != 1 && *flag != 2)) return;
          self->complete();
          // The end handler above has no step for "impact1", so this anchor is what moves a
          // high-quality flip into its loop.
          if (*flag == 2) node.playSection("impact2");
        });
  }
  if (!flip) {
    complete();
    return;
  }
  third->addChild(flip);
  flip->playSection(hooks_.quality >= kHighQuality ? "impact1" : "impact");
}

void EquipSingleReveal::complete() {
  if (completed_) return;
  completed_ = true;
  if (hooks_.complete) hooks_.complete();
}

}  // namespace game::gacha
