/*
 * Builds a dimmed pop in code, without a layout, and closes it through a message. The touch
 * handler posts "back" and the control answers by closing the view, so the view never closes
 * itself. The labels start empty; the refresh methods write to them later and skip a label that
 * was not created.
 */
#include "game/ui/game_captain_new/captain_detail_patch_pop/captain_detail_patch_pop.h"

#include "engine/core/layer.h"
#include "engine/render/label_ttf.h"
#include "game/context.h"
#include "game/game_display_tables.h"
#include "game/like_oo/make_screen.h"
#include "game/shared/trackback.h"

namespace game::ui::game_captain_new_captain_detail_patch_pop {

void View::onCreate() {
  auto dim = engine::LayerColor::create(engine::Color4B{0, 0, 0, 150}, 960, 640);
  m_rootView->addChild(dim);
  const std::string font(game_config::TYPE_FACE_TABLE.Arial_BoldMT);
  m_title_label = engine::LabelTTF::create("", font, 24);
  m_content_detail = engine::LabelTTF::create("", font, 18);
  m_flag_node = engine::Node::create();
  list_view_node = engine::Node::create();
  // The labels are converted to plain node pointers so that one loop can add all four, and a null
  // entry is skipped.
  for (const engine::NodePtr& n : {engine::NodePtr(m_title_label), engine::NodePtr(m_content_detail), m_flag_node, list_view_node}) {
    if (n) dim->addChild(n);
  }
  if (m_title_label) m_title_label->setPosition(480, 420);
  if (m_content_detail) m_content_detail->setPosition(480, 360);
  list_view_node->setContentSize({600, 200});
  list_view_node->setPosition(180, 120);
  // The handler holds the view weakly, so the layer does not keep it alive. Once the view is gone
  // a touch returns false and posts nothing.
  std::weak_ptr<viewBase> weak = weak_from_this();
  dim->registerScriptTouchHandler(guarded("captain fragment pop",
                                          [weak](engine::TouchEvent e, float, float) {
                                            auto self = weak.lock();
                                            if (!self) return false;
                                            if (e == engine::TouchEvent::Began) self->updateMsg("back");
                                            return true;
                                          }),
                                  false, -2, true);
  dim->setTouchEnabled(true);
}

void View::refreshTitle(const std::string& text) {
  if (m_title_label) m_title_label->setString(text);
}
void View::refreshContentDetail(const std::string& text) {
  if (m_content_detail) m_content_detail->setString(text);
}
// Only the title comes from the model. Without a control, or with a model of another type, the
// label keeps its text.
void View::refreshUi() {
  ControlPtr c = control();
  auto* m = c ? dynamic_cast<Model*>(c->m_model.get()) : nullptr;
  if (m) refreshTitle(m->title);
}
void View::refreshTableView() {
  if (list_view_node) list_view_node->removeAllChildren();
}

void Control::onHandle(const MsgKey& msg, const nlohmann::json&) {
  if (msg == "back") closeView();
}

ScreenFactory screenFactory() { return makeScreen<Model, Control, View>(); }

}  // namespace game::ui::game_captain_new_captain_detail_patch_pop
