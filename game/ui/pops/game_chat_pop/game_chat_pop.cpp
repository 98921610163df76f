/*
 * Hosts the chat box with its tab bar, input field and portrait, while the record list is a
 * separate pop opened for the current channel. m_channel and m_channel_tag name that channel and
 * change together. Data changes reach the model as events, go to the control as a message named
 * after the channel and are forwarded to that channel's tab. Typed text runs from the view through
 * the control to the model, which hands it to the chat model. chat::routeOf links a channel to its
 * tag, messages and tab.
 */
#include "game/ui/pops/game_chat_pop/game_chat_pop.h"

#include "engine/platform/loose.h"
#include "engine/render/sprite_frame_cache.h"
#include "game/chat/chat_model.h"
#include "game/chat/chat_rows.h"
#include "game/context.h"
#include "game/like_oo/make_screen.h"
#include "game/shared/game_util.h"
#include "game/shared/trackback.h"
#include "game/widget/vq_tab_bar.h"
#include "host/anim/layout_node.h"
#include "host/ui/control_button.h"
#include "host/ui/edit_box.h"

namespace game::ui::pops_game_chat_pop {

namespace {

constexpr const char* kBoxFont = "GillSans";
constexpr float kBoxFontSize = 22;
constexpr int kBoxMaxChars = 100;
constexpr float kPortraitScale = 0.3f;
constexpr int kTabBarZ = 10001;
constexpr const char* kNoTarget = "请选择一个私聊对象!";

}  // namespace

// ---- Model ----

void Model::onCreate() {
  listener_.reset();
  m_channel.clear();
  m_tableContent = json::object();
  if (m_params) {
    const json& channel = m_params->get("channel");
    if (channel.is_string()) m_channel = channel.get<std::string>();
    const json& uid = m_params->get("friend_uid");
    if (!uid.is_null()) friend_uid = uid;
  }
  const chat::ChannelRoute* route = chat::routeOf(m_channel);
  // 0 stands for a channel without a route; the view then selects no tab in the bar.
  m_channel_tag = route ? route->tag : 0;
  if (ctx().chat_model) ctx().chat_model->startUp();
  getData();
}

void Model::destroy() {
  // The listener pointer is the key for unregistering, so it is reset only afterwards.
  if (listener_) ctx().events.unRegisterAllEvent(listener_);
  listener_.reset();
  if (ctx().chat_model) ctx().chat_model->destroy();
  dataBase::destroy();
}

// The event's data is the name of the channel that changed. That channel's records are cached, but
// the message carries the open channel: if "friend" changes while "world" is open, the "friend"
// entry is refreshed and the world list is sent again.
void Model::addListener() {
  std::weak_ptr<dataBase> weak = weak_from_this();
  listener_ = EventListener::make([weak](const std::string&, const json& data) {
    auto self = std::static_pointer_cast<Model>(weak.lock());
    if (!self || !data.is_string()) return;
    const std::string channel = data.get<std::string>();
    self->m_tableContent[channel] = self->getDataByChannel(channel);
    ControlPtr control = self->m_control.lock();
    // The control is held weakly and may already be closing when an event arrives; the cache above
    // is updated even then.
    if (!control || control->isDestroyed() || self->m_channel.empty()) return;
    control->updateMsg(self->m_channel, json{{"content", self->getDataByChannel(self->m_channel)}});
  });
  ctx().events.registerEvent(chat::kDataChanged, listener_);
}

const json& Model::getDataByChannel(const std::string& channel) {
  // Static because the method returns a reference, which must outlive the call when there is no
  // chat model.
  static const json empty = json::array();
  return ctx().chat_model ? ctx().chat_model->getDataByChannel(channel) : empty;
}

void Model::sendMsg(const std::string& channel, const std::string& text, const json& toUid) {
  if (ctx().chat_model) ctx().chat_model->sendMsg(channel, text, toUid);
}

// ---- View ----

void View::onCreate() {
  m_layout = host::LayoutNode::create("ccb/ui_chat_pop.ccbi");
  if (!m_layout) return;
  m_rootView->addChild(m_layout);
  std::weak_ptr<viewBase> weak = weak_from_this();
  // The tabs sit on the root screen, not on this pop: they are closed by message first.
  m_layout->bindCallback("closeClick", guarded("chat close", [weak](host::ControlButton&) {
    auto self = weak.lock();
    if (!self) return;
    self->updateMsg("closeView", nullptr, chat::kWorldTab);
    self->updateMsg("closeView", nullptr, chat::kPersonalTab);
    self->updateMsg("closeClick");
  }));
  m_layout->bindCallback("addClick", guarded("chat add", [weak](host::ControlButton&) {
    if (auto self = weak.lock()) self->updateMsg("addClick");
  }));
  m_layout->bindCallback("enterClick", guarded("chat enter", [weak](host::ControlButton&) {
    if (auto self = std::static_pointer_cast<View>(weak.lock())) self->enterClick();
  }));

  ControlPtr c = control();
  Model* m = c ? static_cast<Model*>(c->m_model.get()) : nullptr;

  if (engine::NodePtr icon = m_layout->getMember("icon_node"); icon && ctx().game_util) {
    if (engine::SpritePtr portrait = ctx().game_util->getProfileIcon()) {
      portrait->setScale(kPortraitScale);
      const engine::Size s = icon->getContentSize();
      portrait->setAnchorPoint({0.5f, 0.5f});
      portrait->setPosition(s.width / 2, s.height / 2);
      icon->addChild(portrait);
    }
  }

  if (engine::NodePtr holder = m_layout->getMember("switch_btn_node")) {
    VQTabBar::Options look;
    look.anchor = 0;
    look.font = "title_font.fnt";
    look.height = 65;
    look.norImg = "youxiang_btn_menu_n.png";
    look.selImg = "youxiang_btn_menu_s.png";
    look.width1 = 160;
    look.width2 = 183;
    m_tabBar = VQTabBar::create(ctx().engine.frames, {{chat::kWorldTag, "世界"}, {chat::kPersonalTag, "私聊"}},
                                guarded("chat tab", [weak](int tag) {
                                  if (auto self = weak.lock()) self->updateMsg("tab", tag);
                                }),
                                look);
    if (m_tabBar) {
      m_tabBar->setPosition(20, 0);
      holder->addChild(m_tabBar, kTabBarZ);
      if (m && m->m_channel_tag) m_tabBar->setCurrentTag(m->m_channel_tag);
    }
  }

  ctx().engine.frames.addSpriteFramesWithFile("public_res/public_res.plist");
  if (engine::NodePtr holder = m_layout->getMember("input_node"); holder && ctx().game_util) {
    EditBoxParams params;
    params.bgFileName = "bg_all_transparent.png";
    params.size = holder->getContentSize();
    params.fontSize = kBoxFontSize;
    params.fontColor = engine::Color3B{255, 255, 255};
    params.maxLength = kBoxMaxChars;
    // Starting to edit clears the box, so earlier text is not carried on. Other events are
    // ignored; text is sent only by enterClick().
    params.scriptEditBoxHandler = [](std::string_view event, host::EditBox& box) {
      if (event != "began") return;
      box.setText("");
      box.setFontName(kBoxFont);
      box.setFontSize(kBoxFontSize);
    };
    m_box = ctx().game_util->createEditBox(params);
    if (m_box) {
      m_box->setFontName(kBoxFont);
      m_box->setPlaceholderFontName(kBoxFont);
      m_box->setPlaceholderFontSize(kBoxFontSize);
      const engine::Size s = holder->getContentSize();
      m_box->setAnchorPoint({0.5f, 0.5f});
      m_box->setPosition(s.width / 2, s.height / 2);
      holder->addChild(m_box);
    }
  }
}

// An empty box sends nothing. Otherwise the channel open at the time of the press chooses the
// message, and the box is cleared even if that channel has no route.
void View::enterClick() {
  if (!m_box || m_box->getText().empty()) return;
  ControlPtr c = control();
  Model* m = c ? static_cast<Model*>(c->m_model.get()) : nullptr;
  if (const chat::ChannelRoute* route = m ? chat::routeOf(m->m_channel) : nullptr) {
    updateMsg(route->enterMsg, json{{"msg", m_box->getText()}});
  }
  m_box->setText("");
}

void View::selectTab(int tag) {
  if (m_tabBar) m_tabBar->setCurrentTag(tag);
}

// ---- Control ----

void Control::onCreate() { updateMsg("addListener"); }

// The tab opens once this pop is built, so that its list takes touches before the pop's own
// layer beneath it.
void Control::onEnter() {
  Model& m = model();
  // Reads the chat model directly, because m_tableContent is filled only as change events arrive.
  // With "gonghui" as the channel no tab is opened here.
  if (m.m_channel == "world" || m.m_channel == "friend") openTab(m.m_channel, m.getDataByChannel(m.m_channel));
}

// Opens the channel's tab with {content: [...]}, the parameter the tab's model reads on creation.
// Anything but an array becomes an empty list, and a channel without a route opens nothing.
void Control::openTab(const std::string& channel, const json& content) {
  const chat::ChannelRoute* route = chat::routeOf(channel);
  if (!route) return;
  openView(route->tab, makeParams(json{{"content", content.is_array() ? content : json::array()}}));
}

void Control::onHandle(const MsgKey& msg, const json& data) {
  Model& m = model();
  if (msg == "addListener") {
    m.addListener();
  } else if (msg == "closeClick") {
    closeView();
  } else if (msg == "worldEnterClick" || msg == "personnalEnterClick" || msg == "gonghuiEnterClick") {
    const json* text = data.is_object() && data.contains("msg") ? &data["msg"] : nullptr;
    if (!text || !text->is_string()) return;
    if (msg == "worldEnterClick") m.sendMsg("world", text->get<std::string>());
    // The recipient is the friend_uid held at this moment, set from the opening parameters or by
    // the latest privateChat().
    if (msg == "personnalEnterClick") m.sendMsg("friend", text->get<std::string>(), m.friend_uid);
    if (msg == "gonghuiEnterClick") m.sendMsg("gonghui", text->get<std::string>());
  } else if (msg == "world" || msg == "friend" || msg == "gonghui") {
    const chat::ChannelRoute* route = chat::routeOf(*msg.text());
    json content = data.is_object() && data.contains("content") ? data["content"] : json::array();
    // Addressed to the tab by its view name, since the list lives in another pop with its own
    // control.
    updateMsg(route->dataMsg, json{{"content", std::move(content)}}, route->tab);
  } else if (msg == "tab") {
    if (data.is_number_integer()) tab(data.get<int>());
  } else if (msg == "privateChat") {
    privateChat(data);
  }
}

// Handles a tap on the tab bar. World can be entered at will, while the private tab needs a chosen
// friend and is entered through privateChat(). A tap on the private tab during world chat
// therefore shows the tip and puts the selection back on the world tag.
void Control::tab(int tag) {
  Model& m = model();
  View* v = view();
  if (tag == chat::kWorldTag) {
    if (m.m_channel != "world") {
      m.m_channel = "world";
      m.m_channel_tag = chat::kWorldTag;
      updateMsg("closeView", nullptr, chat::kPersonalTab);
      // A channel with no change event so far has no entry in m_tableContent and opens as an empty
      // list.
      openTab("world", m.m_tableContent.value("world", json::array()));
    }
    if (v) v->selectTab(chat::kWorldTag);
  } else if (tag == chat::kPersonalTag) {
    if (m.m_channel != "friend") {
      if (ctx().game_util) ctx().game_util->addMoveTips(kNoTarget);
      if (v && m.m_channel_tag) v->selectTab(m.m_channel_tag);
    }
  }
}

void Control::privateChat(const json& data) {
  Model& m = model();
  // A message without friend_uid gives null, which replaces the earlier recipient in both branches
  // below.
  const json uid = data.is_object() && data.contains("friend_uid") ? data["friend_uid"] : json();
  if (m.m_channel != "friend") {
    updateMsg("closeView", nullptr, chat::kWorldTab);
    m.m_channel = "friend";
    m.m_channel_tag = chat::kPersonalTag;
    // m_channel already reads "friend" here, so a "tab" message for the private tag passes through
    // tab() without the tip.
    if (View* v = view()) v->selectTab(chat::kPersonalTag);
    m.friend_uid = uid;
    openTab("friend", m.m_tableContent.value("friend", json::array()));
  } else {
    // The private tab is already open, so only the recipient changes and the list stays as it is.
    m.friend_uid = uid;
  }
}

ScreenFactory screenFactory() { return makeScreen<Model, Control, View>(); }

}  // namespace game::ui::pops_game_chat_pop
