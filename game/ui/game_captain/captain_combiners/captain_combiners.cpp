/*
 * Lets the player page through combiners, see the skill and pieces of the one shown, assemble it
 * and field it. The model's m_selIndex and m_selCombinersId name the shown page, and the fill
 * methods redraw from them and the game data. Button presses become messages to the control, which
 * has the model send a request; the answer returns as another message and leads to a refresh,
 * followed after an assembly by an animation behind a touch blocker. Guide pointers run beside
 * this, with m_guideShown naming the open one.
 */
#include "game/ui/game_captain/captain_combiners/captain_combiners.h"

#include <algorithm>

#include "engine/core/actions.h"
#include "engine/core/layer.h"
#include "engine/platform/loose.h"
#include "engine/render/label_ttf.h"
#include "engine/render/sprite.h"
#include "engine/render/sprite_frame_cache.h"
#include "game/combiners/combiner_rules.h"
#include "game/combiners/combiner_screen_support.h"
#include "game/context.h"
#include "game/formation/formation_screen_support.h"
#include "game/game_data.h"
#include "game/game_url_config.h"
#include "game/guide/game_guide_controller.h"
#include "game/like_oo/make_screen.h"
#include "game/shared/game_util.h"
#include "game/shared/table_view_helper.h"
#include "game/shared/trackback.h"
#include "host/anim/layout_node.h"
#include "host/anim/qx_anim_node.h"
#include "host/ui/control_button.h"
#include "host/ui/table_view.h"

namespace game::ui::game_captain_captain_combiners {

namespace c = game::combiners;
namespace os = game::old_screens;
using engine::loose::field;

namespace {

constexpr float kPartsFade = 0.3f;  // s
constexpr float kPartsWait = 0.3f;  // s
constexpr engine::Size kGuideSize{130, 60};

bool contains(const std::vector<std::string>& ids, const std::string& id) {
  return std::find(ids.begin(), ids.end(), id) != ids.end();
}

// The ids of the fielded combiners. An entry without readable id text adds an empty string, so the
// result keeps the list's length.
std::vector<std::string> inBattle(AppContext& cx) {
  std::vector<std::string> out;
  if (!cx.game_data) return out;
  JsonPtr list = cx.game_data->getCombinersInUseData();
  if (list && list->is_array()) {
    for (const json& e : *list) out.push_back(engine::loose::idText(e).value_or(""));
  }
  return out;
}

bool owned(AppContext& cx, const std::string& id) { return cx.game_data && contains(cx.game_data->getCombinersIdTable(), id); }

// Falls back to a static empty array, so callers can hold the reference and ask for its size even
// when the row is null or has no array there.
const json& numIdOf(const json* row) {
  static const json empty = json::array();
  return row && row->contains("num_id") && (*row)["num_id"].is_array() ? (*row)["num_id"] : empty;
}

}  // namespace

// ---- Model ---------------------------------------------------------------------------------

void game_captain_combiners_model::onCreate() {
  // Pages count from 1, so page 1 goes with ids.front(). With no combiners at all the selected id
  // is empty.
  const auto ids = getAllCombinersId();
  m_selCombinersId = ids.empty() ? "" : ids.front();
  m_selIndex = 1;
  getData();
}

// The order of this list is the page order: gallery cells, page changes and piece touches all
// index into it.
std::vector<std::string> game_captain_combiners_model::getAllCombinersId() const {
  return os::combinerPages(c::table(ctx(), "combiner"));
}

const json* game_captain_combiners_model::getCombinersDataById(const std::string& id) const {
  return c::rowOf(c::table(ctx(), "combiner"), id);
}

// An entry that gives no tuple counts as 0 owned, the same as an item whose count is not known.
double game_captain_combiners_model::getItemCount(const json& entry) const {
  const json tuple = os::pieceTuple(entry);
  return tuple.is_null() || !ctx().game_util ? 0 : ctx().game_util->getUserGoodsCountByTab(tuple).value_or(0);
}

void game_captain_combiners_model::combiners_synthesis(const std::string& id) {
  sendCombinerRequest("combiner_synthesis_combiner", id, "callback_combiners_synthesis");
}

void game_captain_combiners_model::combiners_set_alignment(const std::string& id) {
  sendCombinerRequest("combiner_set_combiner", id, "callback_combiners_set_alignment");
}

// Both requests share this path and differ only in the url key and in the message sent on success.
// Without a url or an id nothing is sent.
void game_captain_combiners_model::sendCombinerRequest(std::string_view key, const std::string& id,
                                                       const char* answer) {
  auto url = urlForKey(ctx(), key);
  if (!url || id.empty()) return;
  // The model is held weakly and the control is looked up only when the reply arrives, so a reply
  // after the pop has closed does nothing.
  std::weak_ptr<dataBase> weak = weak_from_this();
  getNetData(*url, {{"combiner_id", id}}, [weak, answer](TablePtr data) {
    auto self = weak.lock();
    auto control = self ? self->m_control.lock() : nullptr;
    if (!data || !control || control->isDestroyed()) return;
    control->updateMsg(answer);
  }, true, false);
}

// ---- View ----------------------------------------------------------------------------------

game_captain_combiners_model* game_captain_combiners_view::model() const {
  // Null without a control or when its model is of another type, so callers test the result before
  // use.
  ControlPtr ctl = control();
  return ctl ? dynamic_cast<game_captain_combiners_model*>(ctl->m_model.get()) : nullptr;
}

// The blocker node itself is the flag: the pop counts as blocked from the moment the node is added
// until it is removed by tag, with no separate state to keep in step.
bool game_captain_combiners_view::blocked() const { return m_rootView && m_rootView->getChildByTag(kBlockerTag) != nullptr; }

void game_captain_combiners_view::onCreate() {
  m_layout = host::LayoutNode::create(kLayout);
  if (!m_layout) return;
  m_rootView->addChild(m_layout);
  // The view owns the layout that stores this callback, so the callback holds the view weakly to
  // avoid a cycle.
  std::weak_ptr<viewBase> weak = weak_from_this();
  m_layout->bindCallback("onMainBtnClick", guarded("captain combiners button", [weak](host::ControlButton& sender) {
                           auto self = std::dynamic_pointer_cast<game_captain_combiners_view>(weak.lock());
                           if (!self) return;
                           game_captain_combiners_model* m = self->model();
                           const int tag = sender.getTag();
                           if (tag == 1 || tag == 3) {
                             self->updateMsg("back");
                           } else if (tag == 2 && m) {
                             // The guide step counts as done on the press itself, before it is
                             // known whether the pieces suffice.
                             self->buttonPressed(2);
                             // m_show_type comes from the piece row last drawn by fillPieces: 1
                             // lets the request go out, another value gives the tip.
                             if (self->m_show_type == 1) {
                               self->updateMsg("combine_combiners", {{"combiners_id", m->m_selCombinersId}});
                             } else if (self->ctx().game_util) {
                               self->ctx().game_util->addMoveTips(std::string(kMissingPiecesTip));
                             }
                           } else if (tag == 4 && m) {
                             self->buttonPressed(4);
                             self->updateMsg("combiners_set_alignment", {{"combiners_id", m->m_selCombinersId}});
                           }
                         }));
  // A starting value only: fillSelection overwrites it through fillPieces, so it has to be set
  // before that call.
  m_show_type = 1;
  fillSelection();
  buildGallery();
  // The piece row: a touch beginning inside it is claimed; its end opens the piece touched.
  if (auto layer = std::dynamic_pointer_cast<engine::Layer>(m_layout->getMember("item_layer"))) {
    std::weak_ptr<engine::Node> weakLayer = layer;
    layer->registerScriptTouchHandler(guarded("captain combiners pieces",
                                              [weak, weakLayer](engine::TouchEvent e, float x, float y) {
                                                auto self = std::dynamic_pointer_cast<game_captain_combiners_view>(weak.lock());
                                                auto l = weakLayer.lock();
                                                if (!self || !l) return false;
                                                if (e == engine::TouchEvent::Began) return formation::nodeHolds(l, {x, y});
                                                if (e == engine::TouchEvent::Ended) self->pieceTouchEnded({x, y});
                                                return true;
                                              }),
                                      false, 0, true);
    layer->setTouchEnabled(true);
  }
}

void game_captain_combiners_view::onEnter() {
  AppContext& cx = ctx();
  auto bg = m_layout ? m_layout->getMember("bg_sprite") : nullptr;
  // The tag check keeps a second entry from stacking another looping animation on the background.
  if (bg && !bg->getChildByTag(kBackgroundTag) && cx.game_util) {
    UniversalAnimParams p;
    p.animFile = "anim_light_background";
    p.actionName = "impact";
    p.loopFlag = true;
    if (auto anim = cx.game_util->createUniversalAnim(p)) {
      anim->setPosition(bg->getContentSize().width / 2, bg->getContentSize().height / 2);
      bg->addChild(anim, 0, kBackgroundTag);
    }
  }
  // showGuide opens nothing unless its button is visible, so it relies on fillButtons having run,
  // as it has in onCreate.
  showGuide(kGuideMerge);
}

void game_captain_combiners_view::onDestroy() {
  // The pointer belongs to this pop's guide: it goes with the pop.
  if (!m_guideShown.empty()) updateMsg("close", nullptr, kGuidePointerPop);
  m_guideShown.clear();
  if (m_gallery) m_gallery->removeFromParent();
  m_gallery.reset();
  m_successAnim.reset();
}

// The gallery is rebuilt as well because its cells take their grey state from ownership at the
// time they are made; after an assembly the old cells would still look locked.
void game_captain_combiners_view::refresh() {
  fillSelection();
  buildGallery();
}

void game_captain_combiners_view::fillSelection() {
  fillButtons();
  fillSkill();
  fillPieces();
  fillParts();
}

void game_captain_combiners_view::fillButtons() {
  AppContext& cx = ctx();
  game_captain_combiners_model* m = model();
  if (!m_layout || !m) return;
  const std::string& id = m->m_selCombinersId;
  // Ownership and fielding are read from the game data on each call, so a redraw after a reply
  // follows the new state.
  const os::ChoiceButtons b = os::choiceButtons(owned(cx, id), contains(inBattle(cx), id));
  if (auto n = m_layout->getMember("btn_synthesis")) n->setVisible(b.synthesis);
  if (auto n = m_layout->getMember("btn_tofight")) n->setVisible(b.toFight);
  if (auto n = m_layout->getMember("node_yichuzhan")) n->setVisible(b.mark);
  // A pointer whose button went is closed with it.
  const char* guideButton = m_guideShown == kGuideMerge ? "btn_synthesis" : m_guideShown == kGuideGo ? "btn_tofight" : nullptr;
  if (guideButton) {
    auto n = m_layout->getMember(guideButton);
    if (!n || !n->isVisible()) {
      updateMsg("close", nullptr, kGuidePointerPop);
      // The name is cleared along with the pointer, since showGuide refuses to open another while
      // one is recorded.
      m_guideShown.clear();
    }
  }
}

void game_captain_combiners_view::fillSkill() {
  AppContext& cx = ctx();
  game_captain_combiners_model* m = model();
  if (!m_layout || !m) return;
  const json* row = m->getCombinersDataById(m->m_selCombinersId);
  const std::string skill = os::combinerSkill(row ? *row : json::object(), c::table(cx, "combiner_advanced"),
                                              m->m_selCombinersId, c::combinerRecord(cx, m->m_selCombinersId));
  // When no skill detail is found both labels are emptied, so the page shown before leaves no text
  // behind.
  const json* detail = c::rowOf(c::table(cx, "skill_detail"), skill);
  c::setText(m_layout, "name_label", detail ? c::textOf(*detail, "skill_name") : "");
  c::setText(m_layout, "skill_detail_label", detail ? c::textOf(*detail, "skill_story") : "");
}

void game_captain_combiners_view::fillPieces() {
  AppContext& cx = ctx();
  game_captain_combiners_model* m = model();
  if (!m_layout || !m) return;
  cx.engine.frames.addSpriteFramesWithFile("item/item.plist");
  cx.engine.frames.addSpriteFramesWithFile("pack_res/pack_res.plist");
  const json& numId = numIdOf(m->getCombinersDataById(m->m_selCombinersId));
  // The player's stock enters the rule only through this callback. The result gives the number of
  // slots in use, a held flag for each and the show type that button 2 depends on.
  const os::PieceRow row = os::pieceRow(numId, [m](const json& tuple) { return m->getItemCount(tuple); });
  auto layer = m_layout->getMember("item_layer");
  const float rowWidth = layer ? layer->getContentSize().width : 0;
  const json& items = c::table(cx, "item");
  for (int i = 1; i <= os::kCombinerPieceSlots; ++i) {
    const std::string k = std::to_string(i);
    auto slot = m_layout->getMember("item_node_" + k);
    if (!slot) continue;
    // The layout has a fixed set of slots: a combiner with 3 pieces shows slots 1 to 3 and hides
    // the others, which keep their old place and contents.
    slot->setVisible(i <= row.count);
    if (i > row.count) continue;
    // The place depends on the number of pieces as well as on the slot's own number, so it is
    // worked out again for each combiner.
    slot->setPositionX(os::slotX(rowWidth, slot->getContentSize().width, row.count, i));
    // Slots count from 1, the held flags and num_id from 0: slot 3 reads held[2] and numId[2].
    const bool held = row.held[static_cast<std::size_t>(i - 1)];
    c::setFrame(cx, m_layout->getMember("item_icon_background_" + k), held ? "icon_slot_80px.png" : "combiner_icon_que.png");
    c::setFrame(cx, m_layout->getMember("item_exist_flag_" + k), held ? "combiner_complete_small.png" : "combiner_searching_small.png");
    const json* item = c::rowOf(items, os::pieceItemId(numId[static_cast<std::size_t>(i - 1)]));
    auto icon = m_layout->getMember("item_sprite_" + k);
    if (item) c::setFrame(cx, icon, "item_" + c::textOf(*item, "icon") + ".png");
    if (icon) icon->setGrey(!held);
    c::setText(m_layout, "skill_name_label_" + k, item ? c::textOf(*item, "name") : "");
  }
  m_show_type = row.showType;
}

void game_captain_combiners_view::fillParts() {
  AppContext& cx = ctx();
  game_captain_combiners_model* m = model();
  auto parts = m_layout ? m_layout->getMember("parts_node") : nullptr;
  if (!parts || !m) return;
  // A sequence started for the page before may still be waiting; stopping it keeps its late
  // callback from putting that page's frames over this one's.
  parts->stopAllActions();
  // Cascading carries the node's opacity down to its children; without it the part sprites would
  // not fade with the node.
  parts->setCascadeOpacityEnabled(true);
  parts->setOpacity(0);
  // The row as it stands now: a later page change redraws with its own.
  const os::PieceRow row = os::pieceRow(numIdOf(m->getCombinersDataById(m->m_selCombinersId)),
                                        [m](const json& tuple) { return m->getItemCount(tuple); });
  std::weak_ptr<viewBase> weak = weak_from_this();
  AppContext* cxp = &cx;
  // The frames change 0.3 + 0.3 = 0.6 s after the start. The row is captured by value because this
  // method has returned by then, and the view weakly because the pop may have closed.
  parts->runAction(engine::Sequence::create(
      {engine::FadeIn::create(kPartsFade), engine::DelayTime::create(kPartsWait), engine::CallFunc::create(guarded("captain combiners parts", [weak, row, cxp] {
         auto self = std::dynamic_pointer_cast<game_captain_combiners_view>(weak.lock());
         if (!self || !self->m_layout) return;
         for (int i = 1; i <= os::kCombinerPieceSlots; ++i) {
           const std::string k = std::to_string(i);
           if (auto n = self->m_layout->getMember("sprite_node_" + k)) n->setVisible(i <= row.count);
           if (i > row.count) continue;
           c::setFrame(*cxp, self->m_layout->getMember("sprite_big_" + k),
                       row.held[static_cast<std::size_t>(i - 1)] ? "combiner_complete_big.png" : "combiner_searching_big.png");
         }
       }))}));
}

void game_captain_combiners_view::buildGallery() {
  AppContext& cx = ctx();
  game_captain_combiners_model* m = model();
  auto holder = m_layout ? m_layout->getMember("m_combiners_node") : nullptr;
  if (!holder || !m || !cx.table_view_helper) return;
  // The old gallery is taken off first, or two would lie in the holder on top of each other.
  if (m_gallery) m_gallery->removeFromParent();
  m_gallery.reset();
  const auto ids = m->getAllCombinersId();
  const engine::Size size = holder->getContentSize();
  AppContext* cxp = &cx;
  GridListParams p;
  p.viewSize = size;
  p.row = 1;
  p.column = 1;
  p.totalItem = static_cast<int>(ids.size());
  p.direction = host::ScrollViewDirection::Horizontal;
  p.showPoint = false;
  p.touchPriority = 0;  // ahead of the pop's own layer (1), behind the assembly's blocker (-1)
  // Opening at the selected page keeps a rebuild from moving the player away from the combiner
  // just assembled or fielded.
  p.showPageIndex = m->m_selIndex;
  // The id list and the size are captured by value, since cells are also asked for after this
  // method has returned.
  p.newCell = [cxp, ids, size](host::TableView& view, int index) -> host::TableViewCellPtr {
    host::TableViewCellPtr cell = view.dequeueCell();
    if (!cell) cell = host::TableViewCell::create();
    // A dequeued cell still holds the figure of the page it served before.
    cell->removeAllChildren();
    if (index < 0 || index >= static_cast<int>(ids.size())) return cell;
    const std::string& id = ids[static_cast<std::size_t>(index)];
    if (auto figure = c::makeFigure(*cxp, c::textOf(c::combinerRow(*cxp, id), "animation"))) {
      figure->setAnchorPoint({0.5f, 0.5f});
      figure->setPosition({size.width * 0.5f, size.height * 0.65f});
      figure->setScale(0.7f);
      figure->setGrey(!owned(*cxp, id));
      cell->addChild(figure);
    }
    return cell;
  };
  std::weak_ptr<viewBase> weak = weak_from_this();
  p.pageChangedCallFunc = [weak, ids](int, int page) {
    auto self = std::dynamic_pointer_cast<game_captain_combiners_view>(weak.lock());
    game_captain_combiners_model* mm = self ? self->model() : nullptr;
    if (!mm) return;
    mm->m_selIndex = page;
    // A page outside the list leaves the selected id and the drawing as they are. Page 2 selects
    // ids[1].
    if (page < 1 || page > static_cast<int>(ids.size())) return;
    mm->m_selCombinersId = ids[static_cast<std::size_t>(page - 1)];
    // Only the selection is redrawn here. Calling refresh would rebuild the gallery and so remove
    // the one whose callback is running.
    self->fillSelection();
  };
  // A tap on an owned figure plays its assembly again without any request; a tap on one not owned
  // does nothing.
  p.itemOnClick = [weak, ids](std::string_view event, int index, const host::TableViewCellPtr&) {
    auto self = std::dynamic_pointer_cast<game_captain_combiners_view>(weak.lock());
    if (!self || event != "ended" || index < 0 || index >= static_cast<int>(ids.size())) return;
    const std::string& id = ids[static_cast<std::size_t>(index)];
    if (owned(self->ctx(), id)) self->playCombinersSuccessAnim(id);
  };
  m_gallery = cx.table_view_helper->createGallery3(std::move(p));
  if (m_gallery) holder->addChild(m_gallery);
}

void game_captain_combiners_view::playCombinersSuccessAnim(const std::string& id) {
  AppContext& cx = ctx();
  // A call made while an assembly is playing is dropped, so there is one blocker and one
  // m_successAnim at a time.
  if (!m_rootView || !m_layout || blocked()) return;
  // The blocker: every touch of the pop, ahead of its own handlers, until the assembly ends.
  auto blocker = engine::Layer::create();
  blocker->setContentSize(m_rootView->getContentSize());
  blocker->registerScriptTouchHandler([](engine::TouchEvent, float, float) { return true; }, false, -1, true);
  blocker->setTouchEnabled(true);
  // The constant serves both as the z-order and as the tag by which blocked() and endSuccessAnim
  // find the node.
  m_rootView->addChild(blocker, kBlockerTag, kBlockerTag);
  std::weak_ptr<viewBase> weak = weak_from_this();
  // Shared by all copies of the callback: the first call ends the assembly and later ones return,
  // so the end steps and their guide run once for each animation.
  auto done = std::make_shared<bool>(false);
  std::shared_ptr<host::qxAnimNode> anim;
  const std::string name = c::textOf(c::combinerRow(cx, id), "combine_ani");
  auto target = m_layout->getMember("success_anim_node");
  // A missing helper, an empty animation name or a missing target node leaves `anim` null, which
  // takes the path without an animation below.
  if (cx.game_util && !name.empty() && target) {
    anim = cx.game_util->createCombinerAni(name, [weak, done](host::qxAnimNode&) {
      if (*done) return;
      *done = true;
      if (auto self = std::dynamic_pointer_cast<game_captain_combiners_view>(weak.lock())) self->endSuccessAnim();
    });
  }
  if (!anim) {
    // Without the assembly the end steps run at once, so the pop is never left locked.
    endSuccessAnim();
    return;
  }
  anim->setPosition({target->getContentSize().width / 2, target->getContentSize().height / 2});
  target->addChild(anim);
  m_successAnim = anim;
}

// Also runs when no animation was made, so m_successAnim may be null. The blocker is removed
// before the guide is tried, so the button pointed at can take touches again.
void game_captain_combiners_view::endSuccessAnim() {
  if (m_successAnim) {
    m_successAnim->setVisible(false);
    m_successAnim->removeFromParent();
    m_successAnim.reset();
  }
  if (m_rootView) m_rootView->removeChildByTag(kBlockerTag);
  showGuide(kGuideGo);
}

void game_captain_combiners_view::showGuide(const std::string& name) {
  AppContext& cx = ctx();
  ControlPtr ctl = control();
  // One pointer at a time: while a name is recorded, another guide is refused until the first is
  // completed or closed.
  if (!m_layout || !ctl || !m_guideShown.empty() || !cx.guidecfg.needGuide(name)) return;
  auto button = m_layout->getMember(name == kGuideMerge ? "btn_synthesis" : "btn_tofight");
  auto mark = m_layout->getMember("node_yichuzhan");
  // The rectangle is placed by the parent of node_yichuzhan and not by the button, which only has
  // to exist and be visible.
  engine::Node* place = mark ? mark->getParent() : nullptr;
  if (!button || !button->isVisible() || !place) return;
  // The pointer's rectangle: 130 x 60 whose lower-left corner is 65 left of the buttons' node.
  const engine::Vec2 at = place->getParent() ? place->getParent()->convertToWorldSpace(place->getPosition()) : place->getPosition();
  // Recorded so that buttonPressed, fillButtons and onDestroy know which pointer is open and has
  // to be closed.
  m_guideShown = name;
  // For a parent node at world position (400, 100) the rectangle covers x 335 to 465 and y 100 to
  // 160.
  ctl->openView(kGuidePointerPop, guideRectParams(engine::Rect{{at.x - kGuideSize.width / 2, at.y}, kGuideSize}));
}

// Completes a guide only when the button pressed is the one its pointer shows. Pressing the other
// button leaves the pointer and its record in place. Clearing the name also keeps onDestroy from
// sending a second close.
void game_captain_combiners_view::buttonPressed(int tag) {
  const char* name = tag == 2 ? kGuideMerge : tag == 4 ? kGuideGo : nullptr;
  if (!name || m_guideShown != name) return;
  ctx().guidecfg.completedGuide(name);
  m_guideShown.clear();
  updateMsg("close", nullptr, kGuidePointerPop);
}

void game_captain_combiners_view::pieceTouchEnded(engine::Vec2 at) {
  game_captain_combiners_model* m = model();
  if (!m || !m_layout) return;
  const auto ids = m->getAllCombinersId();
  // m_selIndex can lie outside the list, because the page callback stores it before its own range
  // check.
  if (m->m_selIndex < 1 || m->m_selIndex > static_cast<int>(ids.size())) return;
  const json& numId = numIdOf(m->getCombinersDataById(ids[static_cast<std::size_t>(m->m_selIndex - 1)]));
  for (int i = 1; i <= os::kCombinerPieceSlots && i <= static_cast<int>(numId.size()); ++i) {
    auto slot = m_layout->getMember("item_node_" + std::to_string(i));
    // A hidden slot keeps its last place and could still hold the point, so visibility is tested
    // before the position.
    if (!slot || !slot->isVisible() || !formation::nodeHolds(slot, at)) continue;
    updateMsg("item_details_pop", {{"item_id", os::pieceItemId(numId[static_cast<std::size_t>(i - 1)])}});
  }
}

// ---- Control -------------------------------------------------------------------------------

void game_captain_combiners_control::onHandle(const MsgKey& msg, const nlohmann::json& data) {
  auto* m = dynamic_cast<game_captain_combiners_model*>(m_model.get());
  auto* v = dynamic_cast<game_captain_combiners_view*>(m_view.get());
  if (!m) return;
  if (msg == "back") {
    closeView();
  } else if (msg == "combine_combiners") {
    // A message without a readable id gives an empty string, which sendCombinerRequest turns away.
    m->combiners_synthesis(engine::loose::idText(field(data, "combiners_id")).value_or(""));
  } else if (msg == "combiners_set_alignment") {
    m->combiners_set_alignment(engine::loose::idText(field(data, "combiners_id")).value_or(""));
  } else if (msg == "item_details_pop") {
    openView("pops/item_details_pop", makeParams({{"item_id", field(data, "item_id")}}));
  } else if (msg == "callback_combiners_synthesis") {
    if (!v) return;
    // The owned page first, so the assembly's end finds the to-fight button for its guide.
    v->refresh();
    v->playCombinersSuccessAnim(m->m_selCombinersId);
  } else if (msg == "callback_combiners_set_alignment") {
    if (ctx().game_util) ctx().game_util->addMoveTips(std::string(kFieldedTip));
    // The refresh reads the in-use list again, so the buttons and the fielded mark follow the
    // change.
    if (v) v->refresh();
  }
}

ScreenFactory screenFactory() {
  return makeScreen<game_captain_combiners_model, game_captain_combiners_control, game_captain_combiners_view>();
}

}  // namespace game::ui::game_captain_captain_combiners
