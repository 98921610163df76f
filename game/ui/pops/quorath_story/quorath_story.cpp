#include "game/ui/pops/quorath_story/quorath_story.h"

#include "game/context.h"
#include "game/like_oo/make_screen.h"
#include "game/shared/trackback.h"
#include "engine/render/label_ttf.h"
#include "game/string_config.h"
#include "host/anim/layout_node.h"
#include "host/base/ndk_helper.h"

namespace game::ui::pops_quorath_story {

namespace {
constexpr int kStartVideo = 999;
constexpr int kClose = 1000;
}  // namespace

std::string storyText(const StringConfig& texts) {
  std::string text;
  for (const char* key : {"quorath_guide1", "quorath_guide2", "quorath_guide3"}) {
    if (!text.empty()) text += "\n\n";
    text += texts.getTextByKey(key);
  }
  return text;
}

void View::onCreate() {
  m_layout = host::LayoutNode::create("ccb/ui_quorath_go.ccbi");
  if (m_layout) {
    // Where no native player covers the game with the video, the story is told in text over
    // the dark page for the video's time.
    if (auto title = m_layout->getLabelTTF("m_story_title")) title->setString(std::string(kStoryTitle));
    if (auto label = m_layout->getLabelTTF("m_story_label")) label->setString(storyText(ctx().string_config));
    m_rootView->addChild(m_layout);
  }
  // The pop's own layer claims touches at priority 1, after the buttons of the screen below
  // (priority 0 and less); the mask claims them ahead of every button.
  lockTouch();
}

void View::onEnter() { updateMsg(kStartVideo); }

void Control::onHandle(const MsgKey& msg, const nlohmann::json&) {
  if (msg == kStartVideo) {
    if (m_playing) return;
    m_playing = true;
    NativeHelper& bridge = ctx().native_helper;
    bridge.sendMessage("playVelkorVideo");
    ctx().game_sound.switchOffMusic(true);
    std::weak_ptr<controlBase> weak = weak_from_this();
    m_listener = bridge.listenBroadCast(
        "videoCompleted", guarded("videoCompleted (story)", [weak](const std::string&) {
          auto self = std::static_pointer_cast<Control>(weak.lock());
          if (self && !self->isDestroyed()) self->videoCompleted();
        }),
        shared_from_this());
  } else if (msg == kClose) {
    closeView();
  }
}

void Control::videoCompleted() {
  if (!m_playing) return;
  m_playing = false;
  ctx().native_helper.removeListener(m_listener);
  m_listener = 0;
  ctx().game_sound.switchOffMusic(false);
  updateMsg("story_completed", "", "parent");
  updateMsg(kClose);
}

void Control::destroy() {
  if (m_listener) {
    ctx().native_helper.removeListener(m_listener);
    m_listener = 0;
  }
  controlBase::destroy();
}

ScreenFactory screenFactory() { return makeScreen<Model, Control, View>(); }

}  // namespace game::ui::pops_quorath_story
