/*
 * Shows what a combiner needs to be made and runs its synthesis from the request to the end of the
 * animation. The view draws a silhouette, the pieces owned against those needed, the button and
 * the cost. A press sends the request, and its reply posts "heti_start", which makes the view play
 * the animation; the end of that posts "heti_end", and the view then tells the parent. The view's
 * steps are started by the control's messages, so each start must be followed by one "heti_end".
 */
#include "game/ui/game_heti_scene/heti_subunit/heti_bottom/heti_bottom.h"

#include "engine/platform/loose.h"
#include "engine/render/label_ttf.h"
#include "engine/render/sprite.h"
#include "game/combiners/combiner_rules.h"
#include "game/context.h"
#include "game/game_data.h"
#include "game/game_url_config.h"
#include "game/guide/game_guide_controller.h"
#include "game/like_oo/make_screen.h"
#include "game/shared/game_util.h"
#include "game/shared/trackback.h"
#include "host/anim/layout_node.h"
#include "host/anim/qx_anim_node.h"
#include "host/ui/control_button.h"
#include "host/ui/table_view.h"

namespace game::ui::game_heti_scene_heti_subunit_heti_bottom {

namespace c = game::combiners;
using engine::loose::numberText;

namespace {
// The silhouette is found by this tag when the synthesis starts and removes it.
constexpr int kSilhouetteTag = 11;
constexpr int kSynthesisTag = 12;
// Marks the piece layout inside a cell, so that a reused cell can find it.
constexpr int kPieceTag = 1;
// The size of one cell in the row of pieces; its half places the layout in the middle of the cell.
constexpr engine::Size kPieceCell{110, 130};
}  // namespace

Model* View::model() const {
  ControlPtr ctl = control();
  return ctl ? dynamic_cast<Model*>(ctl->m_model.get()) : nullptr;
}

// Reads the cost back from the label, so it is the text on screen; empty before the layout is
// loaded.
std::string View::cost() const {
  auto l = m_layout ? m_layout->getLabelTTF("blabel_costnum") : nullptr;
  return l ? l->getString() : "";
}

void View::onCreate() {
  Model* m = model();
  m_layout = c::loadLayout(*this, kLayout, "onMainBtnClick");
  if (!m_layout || !m) return;
  m_rootView->addChild(m_layout);
  AppContext& cx = ctx();
  const json& row = c::combinerRow(cx, m->m_heti_id);
  // The black silhouette, paused on its first frame.
  std::string animation = c::textOf(row, "animation");
  // A row without an animation name still gets a figure, the default one.
  if (animation.empty()) animation = c::kDefaultAnimation;
  if (auto figure = c::makeFigure(cx, animation)) {
    figure->pause();
    figure->setColor(engine::Color3B{0, 0, 0});
    figure->setTag(kSilhouetteTag);
    c::placeAtBottom(m_layout->getMember("node_EBRAKON_anim"), figure);
  }
  if (auto b = m_layout->getControlButton("btn_combi"); b && cx.game_util) cx.game_util->setControlButtonTitleBMFont(b);
  // For a combiner that is not presented both groups are hidden and the method ends, so neither
  // the pieces nor the button state and cost are set.
  if (!c::isPresented(row)) {
    for (const char* n : {"node_combiner_info", "node_combiner_bubboard"}) {
      if (auto node = m_layout->getMember(n)) node->setVisible(false);
    }
    return;
  }
  // The five pieces.
  auto board = m_layout->getMember("node_combiner_bubboard");
  // Anything but an array counts as no pieces, which gives an empty list rather than an error.
  const json pieces = row.contains("num_id") && row["num_id"].is_array() ? row["num_id"] : json::array();
  if (board) {
    board->removeAllChildren();
    std::weak_ptr<viewBase> weak = weak_from_this();
    host::TableViewHandler handler;
    handler.cellSize = [](host::TableView&, int) { return kPieceCell; };
    handler.numberOfCells = [pieces](host::TableView&) { return static_cast<int>(pieces.size()); };
    // Makes the layout just for a new cell and fills it each time. Every value is written again,
    // because a reused cell still shows its former piece.
    handler.cellAtIndex = [weak, pieces](host::TableView&, int index, host::TableViewCellPtr cell) {
      auto self = std::static_pointer_cast<View>(weak.lock());
      if (!cell) {
        cell = host::TableViewCell::create();
        if (auto l = host::LayoutNode::create(kPieceLayout)) {
          l->setTag(kPieceTag);
          l->setPosition({kPieceCell.width / 2, kPieceCell.height / 2});
          cell->addChild(l);
        }
      }
      auto l = std::dynamic_pointer_cast<host::LayoutNode>(cell->getChildByTag(kPieceTag));
      if (!self || !l || index < 0 || index >= static_cast<int>(pieces.size())) return cell;
      AppContext& cx2 = self->ctx();
      const json& tuple = pieces[index];
      // The tuple holds the item id at 1 and the needed number at 2; a shorter tuple shows no item
      // or a need of 0.
      const json* item = tuple.is_array() && tuple.size() > 1 && cx2.game_data ? cx2.game_data->getItemConfigById(tuple[1]) : nullptr;
      const double need = tuple.is_array() && tuple.size() > 2 ? engine::loose::toNumber(tuple[2]).value_or(0) : 0;
      const double have = cx2.game_util ? cx2.game_util->getUserGoodsCountByTab(tuple).value_or(0) : 0;
      auto icon = l->getSprite("sprite_bub_icon");
      if (item) c::setFrame(cx2, icon, "hetitorvane_" + c::textOf(*item, "icon") + ".png");
      // Grey means none owned, while the red number below means too few: with 4 of 10 the icon is
      // in colour and the 4 is red.
      if (icon) icon->setGrey(have <= 0);
      c::setText(l, "blabel_name", item ? c::textOf(*item, "name") : "");
      c::setText(l, "blabel_have", numberText(have));
      // Having exactly the needed number is enough, so 10 of 10 is green.
      c::setTextColour(l, "blabel_have", have < need ? engine::Color3B{255, 0, 0} : engine::Color3B{0, 255, 0});
      c::setText(l, "blabel_need", "/" + numberText(need));
      return cell;
    };
    handler.cellTouched = guarded("combiner piece", [weak, pieces](host::TableView&, const host::TableViewCellPtr& cell, engine::Vec2) {
      auto self = weak.lock();
      if (self && cell && cell->getIdx() >= 0 && cell->getIdx() < static_cast<int>(pieces.size())) {
        // Sends the whole tuple, which the control passes on as `bub_data` to the sources pop.
        self->updateMsg("show_get_bub", pieces[cell->getIdx()]);
      }
    });
    // The handler is moved into the list, so it must be complete by now and is not to be used
    // afterwards.
    m_pieces = host::EventListView::create(board->getContentSize(), std::move(handler), host::ScrollViewDirection::Horizontal);
    m_pieces->setTouchPriority(1);
    board->addChild(m_pieces);
  }
  // The button, and the cost as the check counts it.
  const bool can = cx.game_data && cx.game_data->isCombinerCanCombineById(m->m_heti_id).ok;
  auto button = m_layout->getControlButton("btn_combi");
  c::setButtonOn(cx, button, can);
  if (can && cx.game_util) cx.game_util->addTipsAnimByType(button.get(), "btn_ok");
  c::setText(m_layout, "blabel_costnum", numberText(c::numberOf(row, "need_money")));
}

// Turns touch consumption on for the length of the animation; endSynthesis turns it off again.
// Every way out after that point therefore has to lead to "heti_end".
void View::startSynthesis() {
  Model* m = model();
  if (!m_layout || !m) return;
  AppContext& cx = ctx();
  consumeTouch(true);
  updateMsg("synthesis_start", nullptr, "parent");
  if (auto sign = m_layout->getMember("sprite_some_sign")) sign->setVisible(false);
  auto holder = m_layout->getMember("node_EBRAKON_anim");
  // The silhouette goes before the animation is added, or both figures would be seen together.
  if (holder) holder->removeChildByTag(kSilhouetteTag);
  std::string name = c::textOf(c::combinerRow(cx, m->m_heti_id), "combine_ani");
  if (name.empty()) name = c::kDefaultAnimation;
  std::weak_ptr<viewBase> weak = weak_from_this();
  // Shared by all copies of the callback, so a second call of it posts no second "heti_end".
  auto done = std::make_shared<bool>(false);
  std::shared_ptr<host::qxAnimNode> anim;
  // A name that fails this check leaves `anim` empty, and the synthesis then takes the short way
  // below.
  if (cx.game_util && GameUtilAnim::isSafeResourceName(name)) {
    anim = cx.game_util->createCombinerAni(name, [weak, done](host::qxAnimNode&) {
      if (*done) return;
      *done = true;
      if (auto self = weak.lock()) self->updateMsg("heti_end");
    });
  }
  auto target = m_layout->getMember("node_EBRAKON_hetianim");
  // An animation without a node to hold it is treated like no animation, since it would never be
  // shown.
  if (!anim || !target) {
    // Without the animation the synthesis ends at once: the screen refreshes into the owned view.
    updateMsg("heti_end");
    return;
  }
  anim->setTag(kSynthesisTag);
  anim->setAnchorPoint({0.5f, 0});
  // Uses the width of the silhouette's holder when there is one, so the animation is centred where
  // the silhouette stood: a holder 400 wide gives x = 200.
  const float x = holder ? holder->getContentSize().width / 2 : target->getContentSize().width / 2;
  anim->setPosition({x, 0});
  target->addChild(anim);
}

// The parent is told after touch consumption is off again.
void View::endSynthesis() {
  consumeTouch(false);
  updateMsg("synthesis_success", nullptr, "parent");
}

// Goes through onHandle as a message, like the other steps, instead of calling checkGuide
// directly.
void Control::onEnter() { updateMsg("check_guide"); }

void Control::checkGuide() {
  auto& guide = ctx().game_guide_controller;
  const int step = guide.getIdByTeam(1);
  // Goes on for steps 1628 to 1704. Step 1705, the one sent at the end of the callback, lies
  // outside, so the guide does not start again from there.
  if (step <= 1627 || step >= 1705) return;
  // The drama may end after the view is gone, so the callback holds it weakly and checks the
  // layout before it points at the button.
  std::weak_ptr<viewBase> weak = m_view;
  guide.gameGuide("drama", 1, 1702, guideThen([weak] {
                    auto v = std::dynamic_pointer_cast<View>(weak.lock());
                    if (!v || !v->m_layout) return;
                    auto& g = v->ctx().game_guide_controller;
                    g.gameGuide("show", 1, 1704, guideParams(v->m_layout->getMember("btn_combi")));
                    g.gameGuide("send", 1, 1705);
                  }));
}

// The model is needed for every message, the view just for the two that start and end the
// synthesis.
void Control::onHandle(const MsgKey& msg, const json& data) {
  auto* m = dynamic_cast<Model*>(m_model.get());
  auto* v = dynamic_cast<View*>(m_view.get());
  if (!m) return;
  if (msg == "check_guide") {
    checkGuide();
  } else if (msg == kTagSynthesize) {
    auto url = urlForKey(ctx(), "combiner_synthesis_combiner");
    if (!url) return;
    std::weak_ptr<controlBase> weak = weak_from_this();
    // The id is copied for the reply, which may arrive after m_heti_id or the whole control has
    // changed.
    const std::string id = m->m_heti_id;
    m_model->getNetData(*url, {{"combiner_id", id}}, [weak, id](TablePtr) {
      auto self = weak.lock();
      // The control can still be alive but already destroyed as a screen, so both are checked
      // before the reply is used.
      if (!self || self->isDestroyed()) return;
      // Cached before "heti_start" is posted, so the id is already there for whatever the start
      // sets off.
      if (self->ctx().game_data) self->ctx().game_data->cacaheNetData("first_combiner_tips", std::make_shared<json>(json{{"combiner_id", id}}));
      self->updateMsg("heti_start");
    }, true, false);
  } else if (msg == "show_get_bub") {
    openView(c::kPieceSources, makeParams({{"bub_data", data}, {"combiner_id", m->m_heti_id}}));
  } else if (msg == "heti_start") {
    // Closes the guide pop first, so that it is not left over the animation.
    updateMsg("close", nullptr, c::kGuidePop);
    if (v) v->startSynthesis();
  } else if (msg == "heti_end") {
    if (v) v->endSynthesis();
  }
}

ScreenFactory screenFactory() { return makeScreen<Model, Control, View>(); }

}  // namespace game::ui::game_heti_scene_heti_subunit_heti_bottom
