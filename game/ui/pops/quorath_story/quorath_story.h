// The first-login story pop "pops/quorath_story" (`quorath_story_model`,
// `quorath_story_control`, `quorath_story_view`): it covers the screen while the native layer
// plays the story video, with the background music paused, then reports "story_completed"
// (data "") to the screen it sits on and closes on the next tick.
//
// Messages: 999 (sent by the view when it enters) sends "playVelkorVideo", pauses the music and
// listens for the broadcast "videoCompleted"; the first broadcast resumes the music, tells the
// parent and queues 1000, which closes the pop. The listener belongs to this pop: it stops with
// it, and it acts once.
//
// Layout "ccb/ui_quorath_go" (its node "content_node" holds the content: the story's title
// `kStoryTitle` in "m_story_title" and its three lines, the texts quorath_guide1 to
// quorath_guide3, in "m_story_label", which a desktop shows while the native video would
// play; on a phone the video covers them). The pop takes every
// touch while it is open, the buttons of the screen below included, and a touch does not close
// it.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

#include "game/like_oo/oo_controlBase.h"
#include "game/like_oo/oo_dataBase.h"
#include "game/like_oo/oo_viewBase.h"
#include "game/like_oo/screen_registry.h"

namespace host {
class LayoutNode;
}

namespace game {
class StringConfig;
}

namespace game::ui::pops_quorath_story {

inline constexpr std::string_view kStoryTitle = "序章：Quorath的命运";

// The story's three lines, a blank line between them.
std::string storyText(const StringConfig& texts);

class Model : public dataBase {
 public:
  RC_CLASS_NAME(quorath_story_model);
  void onCreate() override { getData(); }
};

class View : public popBase {
 public:
  RC_CLASS_NAME(quorath_story_view);
  void onCreate() override;
  void onEnter() override;

  std::shared_ptr<host::LayoutNode> m_layout;
};

class Control : public controlBase {
 public:
  RC_CLASS_NAME(quorath_story_control);
  void onHandle(const MsgKey& msg, const nlohmann::json& data) override;
  void destroy() override;

 private:
  void videoCompleted();

  std::uint64_t m_listener = 0;
  bool m_playing = false;
};

ScreenFactory screenFactory();

}  // namespace game::ui::pops_quorath_story
