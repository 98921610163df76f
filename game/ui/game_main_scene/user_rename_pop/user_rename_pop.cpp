/*
 * Lets the player pick a name, drawn at random or typed, and sends it to the server. The view
 * holds the edit box, the model draws names, and the control joins them: it puts a first random
 * name into the box on entering, then answers the button tags that the view forwards as messages.
 * A press on send reads the box, checks it and starts one request at a time; the reply either
 * closes the pop or leaves it ready for another try.
 */
#include "game/ui/game_main_scene/user_rename_pop/user_rename_pop.h"

#include "engine/render/sprite_frame_cache.h"
#include "game/account/random_name.h"
#include "game/context.h"
#include "game/game_url_config.h"
#include "game/like_oo/make_screen.h"
#include "game/shared/debug.h"
#include "game/shared/game_util.h"
#include "game/shared/request_layer.h"
#include "game/shared/trackback.h"
#include "host/anim/layout_node.h"
#include "host/anim/qx_anim_node.h"
#include "host/ui/control_button.h"
#include "host/ui/edit_box.h"

namespace game::ui::game_main_scene_user_rename_pop {

namespace {

constexpr std::string_view kLayout = "ccb/ui_rename_pop.ccbi";
constexpr std::string_view kSheet = "main_scene/main_scene.plist";
constexpr const char* kAnim = "anim_chuanjian";
constexpr const char* kSection = "impact";
constexpr float kPlaceholderFontSize = 16;
constexpr float kFontSize = 18;
constexpr int kGuideTeam = 1;
constexpr int kGuideStoryStep = 3;

}  // namespace

void Model::onEnter() {
  // The run's generator: made, and seeded, the first time a name is wanted.
  randomNames(ctx());
}

std::string Model::randomName() { return randomNames(ctx()).draw(ctx()); }

void View::onCreate() {
  ctx().engine.frames.addSpriteFramesWithFile(std::string(kSheet));
  m_layout = host::LayoutNode::create(kLayout);
  if (!m_layout) {
    cclog("rename pop: no layout", std::string(kLayout));
    return;
  }
  m_rootView->addChild(m_layout);
  // The layout is owned by the view and keeps the callback, so it holds the view weakly to avoid a
  // cycle.
  std::weak_ptr<viewBase> weak = weak_from_this();
  m_layout->bindCallback("onMainBtnClick", guarded("rename pop button", [weak](host::ControlButton& sender) {
    if (auto self = weak.lock()) self->updateMsg(sender.getTag());
  }));
  // The buttons are bound before this test, so they still report without the helper. There is then
  // no box, and sending finds an empty name.
  if (!ctx().game_util) return;
  if (engine::NodePtr bg = m_layout->getMember("bg_layer")) {
    m_anim = ctx().game_util->createAnimEffect(
        kAnim, kAnim, [](host::qxAnimNode& node, int, const std::string&) { node.playSection(kSection); });
    if (m_anim) {
      const engine::Size size = bg->getContentSize();
      m_anim->setPosition(size.width / 2, size.height / 2);
      // Behind the panel's own children: the box and the buttons stay in front of it.
      bg->addChild(m_anim, -1);
      m_anim->playSection(kSection);
    }
  }
  engine::NodePtr holder = m_layout->getMember("content_node");
  if (!holder) return;
  EditBoxParams params;
  params.bgFileName = "bg_all_transparent.png";
  params.size = holder->getContentSize();
  params.maxLength = kMaxNameLength;
  params.inputMode = host::EditBoxInputMode::SingleLine;
  params.placeHolder = std::string(kEnterName);
  params.fontSize = kFontSize;
  params.fontColor = engine::Color3B{255, 255, 255};
  m_box = ctx().game_util->createEditBox(params);
  if (!m_box) return;
  m_box->setPlaceholderFontSize(kPlaceholderFontSize);
  const engine::Size size = holder->getContentSize();
  m_box->setAnchorPoint({0.5f, 0.5f});
  // The anchor is the box's centre, so half the holder's size puts it in the middle.
  m_box->setPosition(size.width / 2, size.height / 2);
  holder->addChild(m_box);
}

void View::setName(const std::string& name) {
  if (m_box) m_box->setText(name);
}

// Without a box the name is empty, which send() treats like a box left blank.
std::string View::name() const { return m_box ? m_box->getText() : std::string(); }

void Control::onEnter() {
  // The box opens with a drawn name already in it, so the player can send at once without typing.
  if (View* v = view()) v->setName(model().randomName());
}

void Control::onHandle(const MsgKey& msg, const nlohmann::json&) {
  // Messages other than these two tags are ignored.
  if (msg == kTagRandom) {
    if (View* v = view()) v->setName(model().randomName());
  } else if (msg == kTagSend) {
    send();
  }
}

void Control::send() {
  if (m_sending) return;
  View* v = view();
  // A missing view, a missing box and a blank box all end in the same empty name and the same tip.
  const std::string name = v ? v->name() : std::string();
  if (name.empty()) {
    if (ctx().game_util) ctx().game_util->addMoveTips(std::string(kEnterName));
    return;
  }
  std::optional<std::string> url = urlForKey(ctx(), "user_rename");
  if (!url) {
    cclog("rename pop: no request for user_rename");
    return;
  }
  RequestLayer* network = ctx().network.get();
  if (!network) {
    cclog("rename pop: no request layer for user_rename");
    return;
  }
  // Set after the last early return. Set any earlier, a failed check would leave it true and block
  // later presses, since only the reply clears it.
  m_sending = true;
  std::weak_ptr<controlBase> weak = weak_from_this();
  // Failures are told too, only to let the player try again. A success status is a success,
  // with or without a "data" part: the reply carries nothing the pop needs.
  network->sendHttpRequest(
      guarded("reply of user_rename",
              [weak](const std::string&, const host::util_json&, int code, const std::string&,
                     const std::string&) {
                auto self = std::static_pointer_cast<Control>(weak.lock());
                // The reply may come after the pop is gone, so the control is held weakly and also
                // asked whether it was destroyed.
                if (!self || self->isDestroyed()) return;
                // Cleared before the status is looked at, so that a refused name can be changed
                // and sent again.
                self->m_sending = false;
                if (code != kNetOk) return;
                AppContext& c = self->ctx();
                c.game_guide_controller.gameGuide("drama", kGuideTeam, kGuideStoryStep);
                if (ControlPtr root = c.framework.static_rootControl) root->updateMsg("rename_ok");
                // Closing comes last, as the steps above still use this control and its context.
                self->closeView();
              }),
      *url, "GET", {{"show_name", name}}, *url, kLoadingSmall, /*notifyOnError=*/true);
}

ScreenFactory screenFactory() { return makeScreen<Model, Control, View>(); }

}  // namespace game::ui::game_main_scene_user_rename_pop
