/*
 * Draws a tower's stages as a map dragged sideways, with a block per stage after the first, dotted
 * routes and a fleet, and opens the screens reached from it. The model fetches the record or is
 * handed it, and view and control both read it through record(), which prefers the cached copy.
 * Model::onEnter must have filled m_stages before the map is built. resetScrollView replaces the
 * scroll container with its blocks and route, and moveShipPos then puts the fleet into that
 * container, so they run in that order on opening and on "updateQianCengTa".
 */
#include "game/ui/qiancengta/qiancengta.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

#include "engine/core/actions.h"
#include "engine/core/layer.h"
#include "engine/core/touch.h"
#include "engine/platform/loose.h"
#include "engine/render/label_ttf.h"
#include "engine/render/sprite.h"
#include "engine/render/sprite_frame_cache.h"
#include "game/campaign/campaign_rules.h"
#include "game/campaign/campaign_screens.h"
#include "game/campaign/tower_rules.h"
#include "game/context.h"
#include "game/game_data.h"
#include "game/game_mark_data.h"
#include "game/game_sound.h"
#include "game/game_url_config.h"
#include "game/like_oo/make_screen.h"
#include "game/shared/game_util.h"
#include "game/shared/trackback.h"
#include "host/anim/layout_node.h"
#include "host/anim/qx_anim_node.h"
#include "host/ui/control_button.h"
#include "host/ui/scroll_view.h"

namespace game::ui::qiancengta {

namespace cp = game::campaign;
namespace loose = engine::loose;

namespace {

// Height of the strip along the lower edge of the touch layer where layerTouch refuses a new
// touch.
constexpr float kTopMargin = 100;
// Above the blocks, which are added at 5, and the route, which is added at -10.
constexpr int kFleetZ = 20;

// Plays "impact1", then loops "impact2".
template <class Anim>
std::shared_ptr<Anim> towerAnim(const std::string& name) {
  // The handler replays "impact2" each time it is called, which makes the loop. It uses the node
  // passed to it and captures nothing, so the animation does not hold itself alive. Callers must
  // test for a null result.
  auto anim = Anim::create(name + ".swf.sam", 0, name + ".plist");
  if (!anim) return nullptr;
  anim->registerScriptTapHandler([](host::qxAnimNode& node, int, const std::string&) { node.playSection("impact2"); });
  anim->playSection("impact1");
  return anim;
}

// Any key other than the three tested gets the last label, "pdef" included.
const char* shortName(const std::string& key) {
  if (key == "atk") return "攻击";
  if (key == "hp") return "生命";
  if (key == "mdef") return "能防";
  return "物防";
}

}  // namespace

// ---- Model ----

void Model::onCreate() {
  // A record handed over by the opener needs no request, and m_fetched stays unset so that onEnter
  // does not write it to the cache.
  if (m_data) {
    getData();
    return;
  }
  std::optional<std::string> url = urlForKey(ctx(), "expedition_index");
  if (!url) return;
  m_fetched = true;
  getData(*url, {{"stage_info", 1}});
}

void Model::onEnter() {
  // A fresh fetch becomes the shared record; a model back from the stack keeps reading the cache.
  if (m_fetched && m_data && ctx().game_data) ctx().game_data->cacaheNetData(kRecordKey, m_data);
  // Cleared so that entering again cannot overwrite a newer cached record with the old m_data.
  m_fetched = false;
  m_stages = cp::towerStages(cp::table(ctx(), "fight_forever_stage"));
  // Only the presence of these params matters later, when moveShipPos passes it to fleetPlan. They
  // are moved out, so entering again without new params leaves m_needParams null.
  m_needParams = std::move(m_params);
  m_params = nullptr;
}

// Looks in the cache first, then at the model's own data, then falls back to an empty object, so
// callers can read fields without a null check. The returned reference does not extend the
// record's life: call again rather than store it.
const json& Model::record() const {
  static const json empty = json::object();
  std::shared_ptr<json> cached = ctx().game_data ? ctx().game_data->getCacheNetData(kRecordKey) : nullptr;
  if (cached) return *cached;
  return m_data ? *m_data : empty;
}

// ---- Blocks and route ----

void TowerBlock::setHighlight(bool on) {
  if (!node) return;
  // Stops a scale still in progress, so that a quick press and release does not leave two actions
  // pulling the block to different sizes.
  node->stopAllActions();
  node->runAction(engine::ScaleTo::create(0.1f, on ? 1.1f : 1.0f));
}

// Must succeed before addPoints, which does nothing while node_ is null.
bool BezierCurveNode::addToParent(const engine::NodePtr& parent) {
  if (!parent) {
    cclog("bezier_curve addToParent parentNode is nil");
    return false;
  }
  node_ = std::make_shared<engine::Node>();
  node_->setName("bezier_curve_node_block");
  parent->addChild(node_, -10);
  return true;
}

void BezierCurveNode::addPoints(const std::string& name, BezierPoint from, BezierPoint to) {
  if (!node_) return;
  for (const BezierPoint& p : cp::routeDots(from, to, rng_)) {
    auto dot = engine::Sprite::create("public_res/xian.png");
    // A missing picture still gives a named, empty sprite, so the route keeps its nodes.
    if (!dot) dot = std::make_shared<engine::Sprite>();
    dot->setName(name);
    dot->setPosition(static_cast<float>(p.x), static_cast<float>(p.y));
    // Dots shrink with height to suggest distance: y 200 gives 1.1, y 400 gives 1.0 and y 600
    // gives 0.9.
    dot->setScale(static_cast<float>(1 - (p.y - 400) / 200 * 0.1));
    node_->addChild(dot, -100);
  }
}

// ---- View ----

engine::Vec2 View::stagePos(const std::string& id) const {
  const json& pos = loose::field(loose::field(cp::table(ctx(), "fight_forever_stage"), id), "position");
  // A missing row or a position with fewer than two numbers gives the default point instead of
  // failing.
  if (!pos.is_array() || pos.size() < 2) return {};
  return {static_cast<float>(cp::numOf(pos[0])), static_cast<float>(cp::numOf(pos[1]))};
}

void View::onCreate() {
  for (const char* sheet : {"public_res_1/public_res_1.plist", "qiancengta/qiancengta.plist", "head_icon/head_icon.plist"})
    ctx().engine.frames.addSpriteFramesWithFile(sheet);
  m_layout = host::LayoutNode::create("ccb/ui_qiancengta_scene.ccbi");
  if (!m_layout) return;
  m_rootView->addChild(m_layout);
  std::weak_ptr<viewBase> weak = weak_from_this();
  m_layout->bindCallback("funcBtnPressed", guarded("tower button", [weak](host::ControlButton& sender) {
    if (auto self = weak.lock()) self->updateMsg(sender.getTag());
  }));
  if (engine::NodePtr bg = m_layout->getMember("bg_layer")) {
    for (int i = 1; i <= 2; ++i) {
      auto picture = engine::Sprite::create(fmt::format("background/tu_{}.jpg", i));
      if (!picture) continue;
      picture->setAnchorPoint({0, 0});
      // The pictures stand side by side: with a width of 1024 the first is at x 0 and the second
      // at 1024. The second is offset by its own width, so they meet exactly only when both are
      // equally wide.
      picture->setPosition(static_cast<float>(i - 1) * picture->getContentSize().width, 0);
      bg->addChild(picture);
      if (auto stars = towerAnim<host::qxAnimNode>("anim_7")) {
        stars->setPosition(50, 100);
        picture->addChild(stars);
      }
    }
  }
  if (engine::NodePtr n = m_layout->getMember("anim_left_node")) if (auto a = towerAnim<host::qxAnimNode>("anim_3")) n->addChild(a);
  if (engine::NodePtr n = m_layout->getMember("anim_right_node")) if (auto a = towerAnim<host::qxAnimNode>("anim_4")) n->addChild(a);
  if (engine::NodePtr n = m_layout->getMember("renwu_icon_node"); n && ctx().game_util)
    if (auto icon = ctx().game_util->getProfileIcon()) n->addChild(icon);
  m_touchLayer = m_layout->getLayer("scroll_layer");
  resetScrollView();
}

void View::onEnter() { moveShipPos(); }

void View::resetScrollView() {
  if (!m_touchLayer) return;
  // The old blocks, route and fleet go with the old container. The fleet is not rebuilt here, so a
  // caller that resets an open map must call moveShipPos afterwards.
  if (m_scroll) m_scroll->removeFromParent();
  const engine::Size size = m_touchLayer->getContentSize();
  auto container = std::make_shared<engine::Node>();
  m_scroll = host::ScrollView::create(size, container);
  m_scroll->setDirection(host::ScrollViewDirection::Both);
  // layerTouch moves the content itself; the scroll view's own touch handling would compete with
  // it.
  m_scroll->setTouchEnabled(false);
  m_scroll->setBounceable(false);
  m_scroll->setContainerSize({kMapWidth, kMapHeight});
  m_scroll->setPosition(0, -(size.height - kMapHeight) / 2);
  m_touchLayer->addChild(m_scroll);
  // The leftmost scroll offset: a layer 960 wide over a map 2000 wide gives -1040, so offsets run
  // from -1040 to 0. The clamp in layerTouch needs this to be no greater than 0, so the map must
  // be at least as wide as the layer.
  m_max_offsetX = size.width - kMapWidth;
  m_blocks.clear();
  // m_focus points into m_blocks, so it has to be dropped whenever the blocks are cleared.
  m_focus = nullptr;
  ControlPtr c = control();
  auto& model = static_cast<Model&>(*c->m_model);
  // The first stage is the starting point: it gets a planet beside its position instead of a
  // block, which is why showBlockContents starts at index 1.
  if (!model.m_stages.empty()) {
    if (auto planet = engine::Sprite::createWithSpriteFrameName("xingqiu_00.png")) {
      planet->setPosition(stagePos(model.m_stages.front()) + engine::Vec2{-120, -50});
      container->addChild(planet);
    }
  }
  const std::string current = cp::towerCurrent(model.record(), model.m_stages);
  showBlockContents(current);
  refreshShengYuCount();
  std::weak_ptr<viewBase> weak = weak_from_this();
  // This method runs again on every reset, so the earlier handler is removed before a new one is
  // registered.
  m_touchLayer->unregisterScriptTouchHandler();
  m_touchLayer->registerScriptTouchHandler(guarded("tower touch", [weak](engine::TouchEvent e, float x, float y) {
    auto self = std::static_pointer_cast<View>(weak.lock());
    return self ? self->layerTouch(static_cast<int>(e), x, y) : false;
  }), false, 1, true);
  m_touchLayer->setTouchEnabled(true);
}

void View::showBlockContents(const std::string& current) {
  ControlPtr c = control();
  auto& model = static_cast<Model&>(*c->m_model);
  const json& stages = cp::table(ctx(), "fight_forever_stage");
  const json& buffs = cp::table(ctx(), "fight_forever_buff");
  const json& enemies = loose::field(model.record(), "stages");
  // lastOpen, and later m_focus, hold addresses of elements. Reserving room for all stages keeps
  // push_back from moving them.
  m_blocks.reserve(model.m_stages.size());
  const TowerBlock* lastOpen = nullptr;
  for (size_t i = 1; i < model.m_stages.size(); ++i) {
    const std::string& id = model.m_stages[i];
    const json& row = loose::field(stages, id);
    const json& enemy = loose::field(enemies, id);
    TowerBlock block;
    block.stageId = id;
    block.m_status = cp::towerBlockStatus(stages, current, id);
    block.node = std::make_shared<engine::Node>();
    block.node->setName(fmt::format("block_{}", id));
    const engine::Vec2 at = stagePos(id);
    block.node->setPosition(at);
    m_scroll->getContainer()->addChild(block.node, 5);
    const std::string animName = fmt::format("anim_{}", loose::wholeInt(cp::num(row, "anim_png")));
    if (auto anim = towerAnim<host::qxAnimNode>(animName)) {
      const engine::Size size = anim->getContentSize();
      // The hit box is centred on the stage position in map coordinates and uses the unscaled
      // content size: 200x100 at (500, 400) gives a box from (400, 350), whatever scale is set
      // below. A block without an animation stays unhittable.
      block.bounds = {at.x - size.width / 2, at.y - size.height / 2, size.width, size.height};
      block.hittable = true;
      // Higher blocks look farther away: y 300 is full size, y 499 is half size and y 500 is 0.3.
      anim->setScale(at.y <= 300 ? 1.0f : at.y < 500 ? 0.5f : 0.3f);
      anim->setGrey(block.m_status == cp::kTowerClosed);
      block.node->addChild(anim);
    }
    // Only an open block shows its enemy's head, name and bonuses, plus the focus animation behind
    // them.
    if (block.m_status == cp::kTowerOpen) {
      if (ctx().game_util) {
        if (auto head = ctx().game_util->getProfileIcon({{"head", loose::field(enemy, "head_icon")}})) {
          head->setScale(0.23f);
          head->setPosition(-70, 0);
          block.node->addChild(head);
        }
      }
      if (auto bar = engine::Sprite::create("qiancengta/stage_block/hengtiao.png")) {
        bar->setPosition(0, -60);
        block.node->addChild(bar);
      }
      auto name = engine::LabelTTF::create(cp::idOf(loose::field(enemy, "name")), "Helvetica", 18);
      name->setName("name");
      name->setPosition(0, -60);
      block.node->addChild(name);
      // Bonus lines stack downwards from here, 24 apart: -85, -109, -133.
      float y = -85;
      for (const auto& [key, value] : cp::bonusColumns(cp::bonusRow(buffs, loose::field(enemy, "buff")))) {
        auto label = engine::LabelTTF::create(fmt::format("{}{}", shortName(key), cp::bonusText(value)), "customTTF/FZZongYi-M05S", 22);
        label->setName("bonus");
        label->setColor({255, 255, 0});
        label->setPosition(0, y);
        block.node->addChild(label);
        y -= 24;
      }
      if (auto focus = towerAnim<host::qxAnimNode>("anim_1")) {
        focus->setScale(0.6f);
        block.node->addChild(focus, -1);
      }
    }
    m_blocks.push_back(std::move(block));
    // The block was moved from, so its status is read from the stored element. With several open
    // blocks the last in stage order decides where the map scrolls.
    if (m_blocks.back().m_status == cp::kTowerOpen) lastOpen = &m_blocks.back();
  }
  if (lastOpen) GameUtilNumbers::scrollviewMoveToSpecialPos(m_scroll.get(), lastOpen->node->getPosition().x);
  addPath(current);
}

void View::addPath(const std::string& current) {
  ControlPtr c = control();
  auto& model = static_cast<Model&>(*c->m_model);
  const json& stages = cp::table(ctx(), "fight_forever_stage");
  m_route = std::make_unique<BezierCurveNode>(m_rng);
  if (!m_route->addToParent(m_scroll->getContainer())) return;
  // Stages in the order travelled. With first stage 1, completed [2, 5], current 5 and follow_up
  // [7, 8], dots join 1-2 and 2-5 here, then 5-7 and 5-8 below.
  std::vector<std::string> path;
  if (!model.m_stages.empty()) path.push_back(model.m_stages.front());
  const json& done = loose::field(model.record(), "compelete_stages");
  if (done.is_array())
    for (const json& id : done) path.push_back(cp::idOf(id));
  // Ids absent from the stage table are skipped; stagePos would otherwise draw their route to the
  // default point.
  auto known = [&stages](const std::string& id) { return loose::field(stages, id).is_object(); };
  for (size_t i = 0; i + 1 < path.size(); ++i)
    if (known(path[i]) && known(path[i + 1]))
      m_route->addPoints(path[i] + "-" + path[i + 1], {stagePos(path[i]).x, stagePos(path[i]).y}, {stagePos(path[i + 1]).x, stagePos(path[i + 1]).y});
  const json& follow = loose::field(loose::field(stages, current), "follow_up");
  if (follow.is_array())
    for (const json& next : follow) {
      const std::string id = cp::idOf(next);
      if (known(current) && known(id))
        m_route->addPoints(current + "-" + id, {stagePos(current).x, stagePos(current).y}, {stagePos(id).x, stagePos(id).y});
    }
}

void View::moveShipPos() {
  ControlPtr c = control();
  auto& model = static_cast<Model&>(*c->m_model);
  if (m_fleet) m_fleet->removeFromParent();
  m_fleet = std::make_shared<engine::Node>();
  m_fleet->setName("fleet");
  for (int i = 1; i <= 2; ++i) {
    if (auto ship = towerAnim<host::SortNode>(fmt::format("anim_{}", i))) {
      ship->disableSort(true);
      m_fleet->addChild(ship);
    }
  }
  m_scroll->getContainer()->addChild(m_fleet, kFleetZ);
  const cp::FleetPlan plan = cp::fleetPlan(model.record(), model.m_stages, model.m_needParams != nullptr);
  m_fleet->setPosition(stagePos(plan.standAt));
  std::weak_ptr<viewBase> weak = weak_from_this();
  // The callback copies the plan and holds the view weakly, so it does nothing if the view has
  // gone before the 0.1 s delay ends.
  m_fleet->runAction(engine::Sequence::create({engine::DelayTime::create(0.1f), engine::CallFunc::create(guarded("tower fleet", [weak, plan] {
    auto self = std::static_pointer_cast<View>(weak.lock());
    if (!self || !self->m_fleet) return;
    // An empty target leaves the fleet standing, and is tested before the summary flag, so no
    // summary opens without a target.
    if (plan.moveTo.empty()) return;
    // A summary takes the place of the flight: the fleet is removed and the results go to the
    // control, which opens the closing pop.
    if (plan.summary) {
      self->m_fleet->removeFromParent();
      self->m_fleet = nullptr;
      ControlPtr ctl = self->control();
      if (!ctl) return;
      const json& r = static_cast<Model&>(*ctl->m_model).record();
      self->updateMsg("qiancengta_over", {{"stages", loose::field(r, "compelete_stages")}, {"count", loose::field(r, "enemy_count")},
                                          {"reward_all", loose::field(r, "reward_all")}});
      return;
    }
    self->m_fleet->runAction(engine::MoveTo::create(2.0f, self->stagePos(plan.moveTo)));
  }))}));
}

void View::refreshShengYuCount() {
  ControlPtr c = control();
  if (!c || !m_layout) return;
  const json& r = static_cast<Model&>(*c->m_model).record();
  if (auto l = m_layout->getLabelTTF("shengyu_count")) l->setString(std::to_string(loose::wholeInt(cp::num(r, "can_reset"))));
  const json& buff = loose::field(r, "show_buff");
  // Labels and keys are paired by index, so both arrays must keep the same order: second_label
  // shows pdef, and a value of 15 reads "+15%".
  const char* labels[] = {"first_label", "second_label", "third_label", "forth_label"};
  const char* keys[] = {"hp", "pdef", "atk", "mdef"};
  for (int i = 0; i < 4; ++i)
    if (auto l = m_layout->getLabelTTF(labels[i])) l->setString(fmt::format("+{}%", loose::wholeInt(cp::num(buff, keys[i]))));
}

bool View::layerTouch(int event, float x, float y) {
  if (!m_touchLayer || !m_scroll) return false;
  const auto e = static_cast<engine::TouchEvent>(event);
  // Share of the full scroll distance: offset -520 with a limit of -1040 gives 0.5, which puts
  // bg_layer at -50 and anim_layer at -110. The zero test avoids a division when map and layer are
  // equally wide.
  const float parallax = m_max_offsetX != 0 ? std::fabs(m_scroll->getContentOffset().x / m_max_offsetX) : 0;
  if (e == engine::TouchEvent::Began) {
    m_drag = false;
    m_focus = nullptr;
    m_down = {x, y};
    m_downOffset = m_scroll->getContentOffset().x;
    const engine::Vec2 local = m_touchLayer->convertToNodeSpace({x, y});
    const engine::Size size = m_touchLayer->getContentSize();
    // The box's lower edge moves up to 100 and its height shrinks by as much.
    if (local.x < 0 || local.x > size.width || local.y < kTopMargin || local.y > size.height) return false;
    // Block boxes are stored in map coordinates, so converting through the container accounts for
    // the current scroll. Where boxes overlap, the first in stage order wins.
    const engine::Vec2 inMap = m_scroll->getContainer()->convertToNodeSpace({x, y});
    for (TowerBlock& b : m_blocks) {
      if (b.hittable && b.bounds.containsPoint(inMap)) {
        m_focus = &b;
        ctx().game_sound.playUiSound("button_onclick");
        b.setHighlight(true);
        break;
      }
    }
    if (engine::NodePtr grid = m_layout->getMember("wangge_sprite")) grid->runAction(engine::FadeOut::create(1.5f));
    m_touching = true;
    // The touch is taken even when no block was hit, so that a drag can start on empty map.
    return true;
  }
  // Follow-up events count only after an accepted Began.
  if (!m_touching) return false;
  if (e == engine::TouchEvent::Moved) {
    // Once a touch becomes a drag it stays one until the next Began, and losing the focus means
    // its release opens nothing.
    if (!m_drag && cp::isDrag(m_down.x, m_down.y, x, y)) {
      m_drag = true;
      if (m_focus) m_focus->setHighlight(false);
      m_focus = nullptr;
    }
    const engine::Vec2 now = m_scroll->getContentOffset();
    // Computed from the offset at touch-down plus the whole travel, so errors do not add up: start
    // -200, finger from 300 to 250, offset -250. It may pass the map's ends here; the release
    // brings it back.
    m_scroll->setContentOffset({m_downOffset + (x - m_down.x), now.y});
    if (engine::NodePtr bg = m_layout->getMember("bg_layer")) bg->setPositionX(-parallax * 100);
    if (engine::NodePtr anim = m_layout->getMember("anim_layer")) anim->setPositionX(-parallax * 220);
    return true;
  }
  m_touching = false;
  const engine::Vec2 now = m_scroll->getContentOffset();
  // Animates back within the ends: with a limit of -1040, -1100 returns to -1040 and 30 returns to
  // 0.
  m_scroll->setContentOffset({std::clamp(m_downOffset + (x - m_down.x), m_max_offsetX, 0.f), now.y}, true);
  if (engine::NodePtr grid = m_layout->getMember("wangge_sprite")) grid->runAction(engine::FadeIn::create(1.5f));
  if (e == engine::TouchEvent::Ended && !m_drag && m_focus) {
    m_focus->setHighlight(false);
    updateMsg("open_qiancengta_pop", {{"status", m_focus->m_status}, {"stageId", m_focus->stageId}});
  }
  m_focus = nullptr;
  return true;
}

// ---- Control ----

void Control::onHandle(const MsgKey& msg, const json& data) {
  auto* v = static_cast<View*>(m_view.get());
  if (msg == 99999) {
    if (ctx().game_mark_data) ctx().game_mark_data->clearTipsStatus("zhengzhan");
    goBack(true);
  } else if (msg == kResetTag) {
    // The count is checked before the reset pop opens; at zero the player gets just a floating
    // tip.
    if (cp::num(model().record(), "can_reset") > 0) {
      openView("qiancengta.qiancengta_reset_pop");
    } else {
      cp::floatingTip(ctx(), "重置次数已用完，今天不能再重置!");
    }
  } else if (msg == 45) {
    openView("game_formation", makeParams());
  } else if (msg == "open_qiancengta_pop") {
    // The view sends taps on blocks of any status, so this is where those that are not open are
    // turned away.
    if (cp::num(data, "status") != cp::kTowerOpen) return;
    const std::string id = cp::idOf(loose::field(data, "stageId"));
    openView("pops.qiancengta_stage_pop", makeParams({{"status", cp::kTowerOpen},
                                                      {"needData", loose::field(loose::field(model().record(), "stages"), id)},
                                                      {"stageId", id}}));
  } else if (msg == "updateQianCengTa") {
    // The order matters: moveShipPos adds the fleet to the container that resetScrollView has just
    // created.
    if (v) {
      v->resetScrollView();
      v->moveShipPos();
    }
  } else if (msg == "qiancengta_over") {
    openView("qiancengta.qiancengta_over_pop", makeParams(data));
  }
}

ScreenFactory screenFactory() { return makeScreen<Model, Control, View>(); }

}  // namespace game::ui::qiancengta
