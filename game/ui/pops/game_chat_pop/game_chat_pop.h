// The chat pop "pops.game_chat_pop" {channel, friend_uid}: the player's window on the chat. It
// owns the chat connection while open (`chat_model` of the context: started when the model is
// made, destroyed with it) and shows the current channel in a tab pop laid over it on the root
// screen ("pops.game_chat_pop.chat_world" or ".chat_personnal"; chat_tabs.h).
//
// Model: `m_channel` ("world", "friend" or "gonghui"; another value opens no tab), its tab
// `m_channel_tag` (101, 102), the private target `friend_uid`, `m_tableContent` (the last list
// reported per channel) and the one "data_changed" listener, registered on "addListener". Each
// report refreshes the shown tab with the current channel's list.
//
// View: "ccb/ui_chat_pop.ccbi" ("closeClick", "addClick", "enterClick"; "icon_node" with the
// player's portrait at 0.3, "input_node" with the box of 100 characters in "GillSans" 22,
// emptied when editing begins, "switch_btn_node" with the tab bar 101 "世界" / 102 "私聊").
// Send: an empty box does nothing; otherwise the line goes to the current channel and the box
// is emptied (a line sent while the connection is down is lost without notice).
//
// Tabs: 101 from private chat closes the private tab and opens the world tab with the world
// list last reported; 102 from world chat shows "请选择一个私聊对象!" and stays. "privateChat"
// {friend_uid} from a player card switches to private chat (or, in it, changes only the
// target). Close: "closeView" to both tabs, then the pop closes and the connection ends.
#pragma once
#include <memory>
#include <string>

#include "game/like_oo/oo_controlBase.h"
#include "game/like_oo/oo_dataBase.h"
#include "game/like_oo/oo_viewBase.h"
#include "game/like_oo/screen_registry.h"
#include "game/shared/event_dispatcher.h"

namespace host {
class EditBox;
class LayoutNode;
}  // namespace host

namespace game {
class VQTabBar;
}

namespace game::ui::pops_game_chat_pop {

class Model : public dataBase {
 public:
  RC_CLASS_NAME(game_chat_model);
  void onCreate() override;
  void destroy() override;

  // Registers the "data_changed" listener, which tells the control of each report.
  void addListener();
  const json& getDataByChannel(const std::string& channel);
  void sendMsg(const std::string& channel, const std::string& text, const json& toUid = nullptr);

  std::string m_channel;
  int m_channel_tag = 0;
  json friend_uid;
  json m_tableContent = json::object();

 private:
  EventListenerPtr listener_;
};

class View : public popBase {
 public:
  RC_CLASS_NAME(game_chat_view);
  void onCreate() override;
  // Sends the typed line to the current channel and empties the box.
  void enterClick();
  void selectTab(int tag);

  std::shared_ptr<host::LayoutNode> m_layout;
  std::shared_ptr<host::EditBox> m_box;
  std::shared_ptr<VQTabBar> m_tabBar;
};

class Control : public controlBase {
 public:
  RC_CLASS_NAME(game_chat_control);
  void onCreate() override;
  void onEnter() override;
  void onHandle(const MsgKey& msg, const json& data) override;
  Model& model() const { return static_cast<Model&>(*m_model); }
  View* view() const { return dynamic_cast<View*>(m_view.get()); }

 private:
  void openTab(const std::string& channel, const json& content);
  void tab(int tag);
  void privateChat(const json& data);
};

ScreenFactory screenFactory();

}  // namespace game::ui::pops_game_chat_pop
