/*
 * Plays a looping loading animation, either under a node the caller gives or inside the loading
 * pop. The pop's control passes the model's animation name to the view on update, and the view
 * starts the animation once and keeps it.
 */
#include "game/ui/loading_pop/loading_pop.h"

#include "engine/render/label_ttf.h"
#include "game/like_oo/make_screen.h"
#include "game/shared/trackback.h"
#include "host/anim/layout_node.h"
#include "host/anim/qx_anim_node.h"

namespace game {

std::shared_ptr<host::qxAnimNode> startLoadingAnimation(const engine::NodePtr& parent,
                                                        const std::string& name,
                                                        LoadingLoop loop) {
  if (!parent) return nullptr;
  // One name gives both files: "abc" loads abc.swf.sam and abc.plist.
  auto anim = host::qxAnimNode::create(name + ".swf.sam", 0, name + ".plist");
  if (!anim) return nullptr;
  anim->setPosition(0, 20);
  parent->addChild(anim);
  anim->registerScriptTapHandler(guarded(
      "loading animation", [loop](host::qxAnimNode& node, int, const std::string& section) {
        // The loop lives in this handler, which plays a section again each time it is called: the
        // one just reported for replayEnded, otherwise "impact".
        node.playSection(loop == LoadingLoop::replayEnded ? section : std::string("impact"));
      }));
  anim->playSection("impact");
  return anim;
}

}  // namespace game

namespace game::ui::loading_pop {

void View::onCreate() {
  m_layout = host::LayoutNode::create("ccb/ui_game_loading.ccbi");
  if (m_layout) m_rootView->addChild(m_layout);
  setPriority(10);
}

void View::setTips(const std::string& text) {
  if (!m_layout) return;
  if (auto label = m_layout->getLabelTTF("m_loading_tips_label")) label->setString(text);
}

void View::startAnimation(const std::string& name) {
  // Later updates change nothing once an animation exists, so the first name stays. If creating it
  // failed, m_anim is still null and the next update tries again.
  if (m_anim || !m_layout) return;
  m_anim = startLoadingAnimation(m_layout->getMember("m_anim_node"), name, LoadingLoop::replayEnded);
}

void Control::onUpdate() {
  auto view = std::dynamic_pointer_cast<View>(m_view);
  auto model = std::dynamic_pointer_cast<Model>(m_model);
  // Both casts give null for an absent or different object, and the update is then ignored.
  if (view && model) view->startAnimation(model->m_animName);
}

ScreenFactory screenFactory() { return makeScreen<Model, Control, View>(); }

}  // namespace game::ui::loading_pop
