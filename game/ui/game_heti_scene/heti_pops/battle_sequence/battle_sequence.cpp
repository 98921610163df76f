/*
 * Lets the player choose which combiners fight and shows their skills in four places. The model's
 * order object holds the choice; the view mirrors it in m_icons, where entry i is the icon of
 * place i + 1, so each change to the order needs the same change there. A tap on a list cell adds
 * or removes a combiner locally, with icons flying in or out, and the reset button empties the
 * row. Nothing is sent until the confirm button, when the control posts the order and closes the
 * pop on a reply.
 */
#include "game/ui/game_heti_scene/heti_pops/battle_sequence/battle_sequence.h"

#include "engine/core/actions.h"
#include "engine/platform/loose.h"
#include "engine/render/sprite.h"
#include "engine/render/sprite_frame_cache.h"
#include "game/context.h"
#include "game/game_data.h"
#include "game/game_url_config.h"
#include "game/guide/game_guide_controller.h"
#include "game/like_oo/make_screen.h"
#include "game/shared/game_util.h"
#include "game/shared/trackback.h"
#include "host/anim/layout_node.h"
#include "host/ui/control_button.h"
#include "host/ui/table_view.h"

namespace game::ui::game_heti_scene_heti_pops_battle_sequence {

namespace c = game::combiners;
using engine::loose::idText;

namespace {
constexpr int kCellTag = 1;
constexpr engine::Size kCell{200, 270};
// One duration for icons arriving, leaving and moving up, so a removal and the shift that closes
// its gap run at the same speed.
constexpr float kFly = 0.3f;

// An unreadable entry becomes an empty text instead of being dropped, so the other ids keep their
// positions. A missing node or one that is not an array gives an empty list.
std::vector<std::string> idList(const JsonPtr& node) {
  std::vector<std::string> out;
  if (node && node->is_array()) {
    for (const json& e : *node) out.push_back(idText(e).value_or(""));
  }
  return out;
}
}  // namespace

// Creates the order, which the view's onCreate needs: without it the view builds nothing. The
// order keeps the skill lookup and calls it later, so the lookup holds a pointer to the app
// context, which has to outlive the order.
void Model::onEnter() {
  AppContext& cx = ctx();
  if (!cx.game_data) return;
  cx.game_data->clearCacheNetData("first_combiner_tips");
  AppContext* p = &cx;
  order.emplace(cx.game_data->getCombinersAllIdTable(), cx.game_data->getCombinersIdTable(), idList(cx.game_data->getCombinersInUseData()),
                [p](const std::string& id) {
                  // A combiner without a record is looked up at quality 3, so cells of combiners
                  // not owned yet can show skills too.
                  const json* record = c::combinerRecord(*p, id);
                  return c::skillsAt(c::table(*p, "combiner_advanced"), id, record ? c::numberOf(*record, "quality") : 3);
                });
}

Model* View::model() const {
  ControlPtr ctl = control();
  return ctl ? dynamic_cast<Model*>(ctl->m_model.get()) : nullptr;
}

// Centre of a place, 1 to 4, in world coordinates; any other place gives the zero point. Callers
// convert it to the space of the node they add to, because numbers and buttons sit in the bar
// while icons sit on the root view.
engine::Vec2 View::placePoint(int place) const {
  auto bar = m_layout->getMember("node_places");
  if (!bar || place < 1 || place > 4) return {};
  const engine::Size s = bar->getContentSize();
  return bar->convertToWorldSpace({s.width * kPlaceShares[place - 1], s.height / 2});
}

// A skill without a row still yields a sprite, only without a picture. Leaving it out would shift
// the later icons against their places.
engine::NodePtr View::makeIcon(const std::string& skill, float scale) const {
  const json* row = c::rowOf(c::table(ctx(), "skill_detail"), skill);
  auto icon = engine::Sprite::create();
  if (row) ctx().res_util.setDisplayFrame(icon.get(), c::textOf(*row, "skill_icon"));
  icon->setScale(scale);
  return icon;
}

engine::NodePtr View::placeIcon(int place) const {
  return place >= 1 && place <= static_cast<int>(m_icons.size()) ? m_icons[static_cast<std::size_t>(place - 1)] : nullptr;
}

void View::onCreate() {
  Model* m = model();
  m_layout = c::loadLayout(*this, kLayout, "onMainBtnClick");
  if (!m_layout || !m || !m->order) return;
  m_rootView->addChild(m_layout);
  AppContext& cx = ctx();
  for (const char* b : {"btn_ok", "btn_reset"}) {
    if (auto button = m_layout->getControlButton(b); button && cx.game_util) cx.game_util->setControlButtonTitleBMFont(button);
  }
  for (const char* b : {"btn_morelist_left", "btn_morelist_right"}) {
    if (auto button = m_layout->getMember(b)) button->setVisible(false);
  }
  // The four places with their numbers and tap buttons.
  if (auto bar = m_layout->getMember("node_places")) {
    for (int n = 1; n <= 4; ++n) {
      auto item = c::loadLayout(*this, kPlaceLayout, "onMainBtnClick");
      if (!item) continue;
      item->setPosition(bar->convertToNodeSpace(placePoint(n)));
      c::setFrame(cx, item->getSprite("sprite_num"), "hetitorvane_bg_chuzhanshunxu_" + std::to_string(n) + ".png");
      std::weak_ptr<viewBase> weak = weak_from_this();
      // The place number is captured by value, so each button keeps its own. The message carries
      // the top centre of the button in world coordinates, which the control hands to the skill
      // pop as its position.
      item->bindCallback("onMainBtnClick", guarded("skill place", [weak, n](host::ControlButton& b) {
                           auto self = weak.lock();
                           if (!self) return;
                           const engine::Vec2 top = b.convertToWorldSpace({b.getContentSize().width / 2, b.getContentSize().height});
                           self->updateMsg("battle_skill_click", {{"tag", n}, {"pos", {top.x, top.y}}});
                         }));
      if (auto button = item->getControlButton("btn_place")) button->setTag(n);
      bar->addChild(item);
    }
  }
  // The icons of the current skills, in place order.
  const auto& skills = m->order->skills();
  // The icons are children of the root view, not of the bar, so they can fly between the list and
  // the places. Pushing them in skill order sets up the match between m_icons and the places.
  for (std::size_t i = 0; i < skills.size() && i < 4; ++i) {
    auto icon = makeIcon(skills[i], 1);
    icon->setPosition(m_rootView->convertToNodeSpace(placePoint(static_cast<int>(i) + 1)));
    m_rootView->addChild(icon, 5);
    m_icons.push_back(icon);
  }
  // The combiner list.
  auto holder = m_layout->getMember("node_list");
  std::weak_ptr<viewBase> weak = weak_from_this();
  host::TableViewHandler handler;
  handler.cellSize = [](host::TableView&, int) { return kCell; };
  handler.numberOfCells = [weak](host::TableView&) {
    auto self = std::static_pointer_cast<View>(weak.lock());
    Model* mm = self ? self->model() : nullptr;
    return mm && mm->order ? static_cast<int>(mm->order->visible().size()) : 0;
  };
  handler.cellAtIndex = [weak](host::TableView&, int index, host::TableViewCellPtr cell) {
    auto self = std::static_pointer_cast<View>(weak.lock());
    if (!cell) {
      cell = host::TableViewCell::create();
      if (auto l = host::LayoutNode::create(kCellLayout)) {
        l->setTag(kCellTag);
        cell->addChild(l);
      }
    }
    Model* mm = self ? self->model() : nullptr;
    auto l = std::dynamic_pointer_cast<host::LayoutNode>(cell->getChildByTag(kCellTag));
    // The cell is returned unfilled when the model is gone or the index lies past the visible
    // list.
    if (!mm || !mm->order || !l || index >= static_cast<int>(mm->order->visible().size())) return cell;
    AppContext& cx2 = self->ctx();
    const std::string& id = mm->order->visible()[static_cast<std::size_t>(index)];
    const int status = mm->order->status(id);
    const auto skills = mm->order->skillsOf(id);
    // Both skill slots are written each time, the empty one hidden and its text cleared, because a
    // reused cell still shows its last combiner. With one skill, k = 2 finds no row.
    for (int k = 1; k <= 2; ++k) {
      auto icon = l->getSprite("sprite_skill_icon_" + std::to_string(k));
      const json* row = static_cast<int>(skills.size()) >= k ? c::rowOf(c::table(cx2, "skill_detail"), skills[static_cast<std::size_t>(k - 1)]) : nullptr;
      if (icon) icon->setVisible(row != nullptr);
      if (row && icon) cx2.res_util.setDisplayFrame(icon.get(), c::textOf(*row, "skill_icon"));
      c::setText(l, "blabel_skill_name_" + std::to_string(k), row ? c::textOf(*row, "skill_name") : "");
    }
    const std::string img = c::textOf(c::combinerRow(cx2, id), "img");
    auto icon = l->getSprite("sprite_icon");
    c::setFrame(cx2, icon, "hetitorvane_" + img + ".png");
    // Grey is set from the comparison, not just switched on, so a reused cell regains its colours
    // for an owned combiner.
    if (icon) icon->setGrey(status == c::BattleOrder::kNotOwned);
    c::setFrame(cx2, l->getSprite("sprite_name"), "hetitorvane_name_" + img + (status == c::BattleOrder::kNotOwned ? "_n.png" : "_s.png"));
    if (auto mark = l->getMember("sprite_select")) mark->setVisible(status == c::BattleOrder::kFielded);
    return cell;
  };
  handler.cellTouched = guarded("battle order cell", [weak](host::TableView&, const host::TableViewCellPtr& cell, engine::Vec2) {
    auto self = std::static_pointer_cast<View>(weak.lock());
    if (self && cell) self->cellTapped(cell->getIdx());
  });
  const engine::Size size = holder ? holder->getContentSize() : engine::Size{800, 270};
  m_list = host::EventListView::create(size, std::move(handler), host::ScrollViewDirection::Horizontal);
  m_list->setTouchPriority(0);
  if (holder) holder->addChild(m_list);
}

void View::reloadList() {
  if (m_list) m_list->reloadData();
}

// Waits 0.1 s, then fades the icon while moving it to the top edge of the bar above its place, and
// removes it after about 0.4 s in all. The caller takes the icon out of m_icons; until the removal
// here the root view keeps it alive.
void View::leave(const engine::NodePtr& icon, int place) {
  if (!icon) return;
  auto bar = m_layout->getMember("node_places");
  engine::Vec2 top = placePoint(place);
  if (bar) top.y = bar->convertToWorldSpace({0, bar->getContentSize().height}).y;
  std::weak_ptr<viewBase> weak = weak_from_this();
  // The icon owns the action and the action owns this callback, so a strong pointer would make the
  // icon hold itself.
  std::weak_ptr<engine::Node> wi = icon;
  icon->runAction(engine::Sequence::create(
      {engine::DelayTime::create(0.1f),
       engine::Spawn::create({engine::FadeTo::create(kFly, 0), engine::MoveTo::create(kFly, m_rootView->convertToNodeSpace(top))}),
       engine::CallFunc::create(guarded("skill icon left", [weak, wi] {
         if (auto i = wi.lock()) i->removeFromParent();
         if (auto self = std::static_pointer_cast<View>(weak.lock())) self->reloadList();
       }))}));
}

// Acts on the status of the tapped combiner: not owned or no room gives a tip and changes nothing,
// owned adds it, and fielded takes it out.
void View::cellTapped(int index) {
  Model* m = model();
  if (!m || !m->order || index < 0 || index >= static_cast<int>(m->order->visible().size())) return;
  AppContext& cx = ctx();
  // A copy, so the id does not depend on the order's own list while add or remove changes the
  // order.
  const std::string id = m->order->visible()[static_cast<std::size_t>(index)];
  const int status = m->order->status(id);
  if (status == c::BattleOrder::kNotOwned) {
    if (cx.game_util) cx.game_util->addMoveTips("您还没有解锁这个技能");
    return;
  }
  if (status == c::BattleOrder::kOwned) {
    if (m->order->full()) {
      if (cx.game_util) cx.game_util->addMoveTips("技能已经满了~~~");
      return;
    }
    // Read before the add, as it gives the first free place: with two skills set, k is 2 and the
    // new icons go to places 3 and 4.
    const std::size_t k = m->order->skills().size();
    const auto skills = m->order->skillsOf(id);
    // May be null, for instance when the list was not made. The icons then start at their target
    // place and only shrink from double size.
    auto cell = m_list ? m_list->cellAtIndex(index) : nullptr;
    auto l = cell ? std::dynamic_pointer_cast<host::LayoutNode>(cell->getChildByTag(kCellTag)) : nullptr;
    // The second condition keeps icons within the four places: with k = 3 only the first skill
    // gets one.
    for (std::size_t i = 0; i < skills.size() && k + i < 4; ++i) {
      auto icon = makeIcon(skills[i], 2);
      auto from = l ? l->getMember("node_skill_" + std::to_string(i + 1)) : nullptr;
      const engine::Vec2 start = from ? from->convertToWorldSpace({0, 0}) : placePoint(static_cast<int>(k + i) + 1);
      icon->setPosition(m_rootView->convertToNodeSpace(start));
      m_rootView->addChild(icon, 5);
      icon->runAction(engine::EaseSineOut::create(engine::Spawn::create(
          {engine::MoveTo::create(kFly, m_rootView->convertToNodeSpace(placePoint(static_cast<int>(k + i) + 1))), engine::ScaleTo::create(kFly, 1)})));
      m_icons.push_back(icon);
    }
    m->order->add(id);
    reloadList();
    updateMsg("check_guide");
    return;
  }
  // Taken out: each skill leaves the last place holding it; the later icons move left.
  const std::vector<int> places = m->order->remove(id);
  // The places are used one by one on a row that shrinks, so each must be right for the row as the
  // earlier erasures left it. With four icons, places 4 and then 3 leave the first two.
  for (int place : places) {
    if (place < 1 || place > static_cast<int>(m_icons.size())) continue;
    engine::NodePtr icon = m_icons[static_cast<std::size_t>(place - 1)];
    m_icons.erase(m_icons.begin() + (place - 1));
    // Out of m_icons by now, so the loop below does not stop its exit animation.
    leave(icon, place);
  }
  for (std::size_t i = 0; i < m_icons.size(); ++i) {
    // An icon may still be flying in from an earlier tap, and its old move would compete with the
    // new one. Stopping it also cuts off its shrinking, which is why the new action scales to 1 as
    // well.
    m_icons[i]->stopAllActions();
    m_icons[i]->runAction(engine::Spawn::create(
        {engine::MoveTo::create(kFly, m_rootView->convertToNodeSpace(placePoint(static_cast<int>(i) + 1))), engine::ScaleTo::create(kFly, 1)}));
  }
  // Updates the selection marks at once; each leaving icon reloads the list again when its
  // animation ends.
  reloadList();
}

void View::reset() {
  Model* m = model();
  if (!m || !m->order) return;
  m->order->reset();
  // Starts the exits while m_icons still gives each icon its place; the list is cleared only
  // afterwards.
  for (std::size_t i = 0; i < m_icons.size(); ++i) leave(m_icons[i], static_cast<int>(i) + 1);
  m_icons.clear();
  reloadList();
}

// Moves the tutorial on by one stage, judged by the step stored at the time of the call; other
// steps do nothing. It runs after a combiner was added and again when the confirm request answers.
void Control::checkGuide() {
  auto& guide = ctx().game_guide_controller;
  auto* v = dynamic_cast<View*>(m_view.get());
  const int step = guide.getIdByTeam(1);
  if (step == 1707 && v && v->m_layout && v->m_layout->getMember("guide_node")) {
    // The drama ends later, when the pop may be gone, so the callback looks the view up again
    // before it points at the guide node.
    std::weak_ptr<viewBase> weak = m_view;
    guide.gameGuide("drama", 1, 1708, guideThen([weak] {
                      auto view = std::dynamic_pointer_cast<View>(weak.lock());
                      if (view && view->m_layout) view->ctx().game_guide_controller.gameGuide("show", 1, 1709, guideParams(view->m_layout->getMember("guide_node")));
                    }));
  } else if (step == 1709 && v && v->m_layout) {
    guide.gameGuide("show", 1, 1710, guideParams(v->m_layout->getMember("btn_ok")));
  } else if (step == 1710) {
    guide.gameGuide("send", 1, 1711);
    openView("game_main_scene");
  }
}

void Control::onHandle(const MsgKey& msg, const json& data) {
  auto* m = dynamic_cast<Model*>(m_model.get());
  auto* v = dynamic_cast<View*>(m_view.get());
  if (!m || !m->order) return;
  if (msg == kTagClose) {
    updateMsg("update_bub", nullptr, c::kMemberBar);
    closeView();
  } else if (msg == kTagReset) {
    if (v) v->reset();
  } else if (msg == "check_guide") {
    checkGuide();
  } else if (msg == "battle_skill_click") {
    // A missing or unreadable tag becomes 0, which the range check below rejects.
    const int place = engine::loose::wholeInt(engine::loose::toNumber(data.value("tag", json(0))).value_or(0));
    const auto& skills = m->order->skills();
    // An empty place has no skill to show.
    if (place < 1 || place > static_cast<int>(skills.size())) return;
    // Places count from 1 and skills from 0, so place 3 opens skills[2].
    openView(c::kSkillPop, makeParams({{"skill_id", skills[static_cast<std::size_t>(place - 1)]}, {"pos", data.value("pos", json::array())}}));
  } else if (msg == kTagConfirm) {
    updateMsg("close", nullptr, c::kGuidePop);
    auto url = urlForKey(ctx(), "combiner_set_combiner");
    if (!url) return;
    // The pop can be closed while the request is under way. The weak pointer covers a freed
    // control, isDestroyed one that is closed but still held.
    std::weak_ptr<controlBase> weak = weak_from_this();
    m_model->getNetData(*url, {{"combiner_ids", m->order->wire()}}, [weak](TablePtr reply) {
      auto self = std::dynamic_pointer_cast<Control>(weak.lock());
      if (!self || self->isDestroyed()) return;
      self->checkGuide();
      // Without a reply the pop stays open with the edited order, so the player can confirm again.
      if (!reply) return;
      self->updateMsg("update_bub", nullptr, c::kMemberBar);
      self->closeView();
    }, true, true);
  }
}

ScreenFactory screenFactory() { return makeScreen<Model, Control, View>(); }

}  // namespace game::ui::game_heti_scene_heti_pops_battle_sequence
