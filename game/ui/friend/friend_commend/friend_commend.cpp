/*
 * Runs the page as a loop of messages: buttons and rows in the view only send a message, the
 * control turns it into a model call, and the model's reply callback changes the data and sends a
 * second message that makes the control reload the list. The rows keep no copy of the players: the
 * list's callbacks read the model's `recommend_friends` array each time they run. The model
 * therefore has to be changed before the view reloads, and each reply follows that order.
 */
#include "game/ui/friend/friend_commend/friend_commend.h"

#include <algorithm>

#include "engine/platform/loose.h"
#include "engine/render/sprite_frame_cache.h"
#include "game/context.h"
#include "game/friends/player_rows.h"
#include "game/friends/recommend_rules.h"
#include "game/game_url_config.h"
#include "game/like_oo/make_screen.h"
#include "game/shared/game_util.h"
#include "game/shared/trackback.h"
#include "host/anim/layout_node.h"
#include "host/ui/control_button.h"
#include "host/ui/edit_box.h"
#include "host/ui/table_view.h"

namespace game::ui::friend_friend_commend {

namespace loose = engine::loose;
namespace rules = game::friends;

namespace {

constexpr const char* kBoxFrame = "youxiang_bg_textbox.png";
constexpr float kPlaceholderSize = 14;

std::string urlOf(AppContext& cx, std::string_view key) {
  return urlForKey(cx, key).value_or("");
}

}  // namespace

void Model::onCreate() { getData(urlOf(ctx(), "friend_recommend")); }

// Repairs as it reads: data that is missing or no object becomes {}, and a `recommend_friends`
// that is no array becomes [], so callers can index and assign without checks. The reference
// points into `m_data`, which a refresh replaces, so fetch it anew for each use and don't keep it
// across requests.
json& Model::recommendFriends() {
  if (!m_data || !m_data->is_object()) m_data = std::make_shared<json>(json::object());
  json& list = (*m_data)["recommend_friends"];
  if (!list.is_array()) list = json::array();
  return list;
}

void Model::searchFriend(const std::string& text) {
  // The reply may come after the page has closed. The weak pointer lets the callback notice that
  // and stop, where a bare `this` would dangle.
  std::weak_ptr<dataBase> weak = weak_from_this();
  getNetData(urlOf(ctx(), "friend_search"), {{"target_id", text}}, [weak](TablePtr reply) {
    auto self = std::static_pointer_cast<Model>(weak.lock());
    if (!self || !reply) return;
    // Replaces just the list inside `m_data`; other keys of the opening reply stay, unlike a
    // refresh, which swaps the whole table.
    self->recommendFriends() = rules::searchResult(*reply);
    if (ControlPtr c = self->m_control.lock()) c->updateMsg("search_friend_over");
  }, true);
}

void Model::refreshRecommendFriend() {
  std::weak_ptr<dataBase> weak = weak_from_this();
  getNetData(urlOf(ctx(), "friend_recommend"), json::object(), [weak](TablePtr reply) {
    auto self = weak.lock();
    if (!self || !reply) return;
    self->m_data = std::move(reply);
    if (ControlPtr c = self->m_control.lock()) c->updateMsg("refreshFriends");
  }, true);
}

void Model::applyFriend(const json& uid) {
  // A row without a usable uid ends here, so callers pass on whatever the record holds.
  if (!(uid.is_string() || uid.is_number())) return;
  std::weak_ptr<dataBase> weak = weak_from_this();
  // `uid` is captured by value because the argument can refer into the list, which another reply
  // may replace before this one arrives.
  getNetData(urlOf(ctx(), "friend_apply_friend"), {{"target_id", uid}}, [weak, uid](TablePtr reply) {
    auto self = weak.lock();
    if (!self || !reply) return;
    if (ControlPtr c = self->m_control.lock()) c->updateMsg("applyFriendSuccess", json{{"uid", uid}});
  }, true);
}

void View::onCreate() {
  consumeTouch(false);
  ctx().engine.frames.addSpriteFramesWithFile("friend/friend.plist");
  ctx().engine.frames.addSpriteFramesWithFile("chat_resource/chat_resource.plist");
  m_layout = host::LayoutNode::create("ccb/friend/ui_friend_recommend.ccbi");
  // Without a layout `m_list` and `m_box` stay null; the methods that use them test for that.
  if (!m_layout) return;
  m_rootView->addChild(m_layout);
  // The layout belongs to the view and holds these callbacks, so a strong pointer in them would
  // form a cycle and keep the view alive.
  std::weak_ptr<viewBase> weak = weak_from_this();
  m_layout->bindCallback("onMainBtnClick", guarded("recommendations button", [weak](host::ControlButton& b) {
    if (auto self = weak.lock()) self->updateMsg(b.getTag());
  }));
  createTextBox();

  rules::PageList page;
  page.count = [weak] {
    auto self = weak.lock();
    ControlPtr c = self ? self->control() : nullptr;
    return c && c->m_model ? static_cast<int>(static_cast<Model&>(*c->m_model).recommendFriends().size()) : 0;
  };
  page.fill = [weak](host::LayoutNode& row, int index) {
    auto self = weak.lock();
    ControlPtr c = self ? self->control() : nullptr;
    if (!c || !c->m_model) return;
    // `index` is used unchecked: it relies on `count` having reported the present list, so a
    // change to the list must be followed by a reload.
    const json& entry = static_cast<Model&>(*c->m_model).recommendFriends()[static_cast<size_t>(index)];
    rules::fillPlayerRow(self->ctx(), row, rules::summaryOf(loose::field(entry, "user")));
    if (auto button = row.getControlButton("present_btn")) {
      // The handler carries the row's index, not the player; the control looks up the uid when the
      // button is pressed.
      button->setTouchUpInsideHandler(guarded("friend request", [weak, index](host::ControlButton&) {
        if (auto v = weak.lock()) v->updateMsg("cellBtnClick", index);
      }));
    }
  };
  page.touched = [weak](int index) {
    if (auto self = weak.lock()) self->updateMsg("rowTouched", index);
  };
  m_list = rules::createPageList(m_layout->getMember("table_node"), "ccb/friend/ui_invite_item.ccbi", std::move(page));
}

// Also serves to clear the search: the control empties a box by building a new one. With no holder
// or no `game_util` it returns before touching the old box; if creation fails after the removal,
// `m_box` is null and `searchText` gives "".
void View::createTextBox() {
  engine::NodePtr holder = m_layout ? m_layout->getMember("text_node") : nullptr;
  if (!holder || !ctx().game_util) return;
  if (m_box) m_box->removeFromParent();
  m_box = nullptr;
  EditBoxParams params;
  params.bgFileName = kBoxFrame;
  params.size = holder->getContentSize();
  params.maxLength = rules::kSearchMaxLength;
  params.inputMode = host::EditBoxInputMode::SingleLine;
  params.placeHolder = rules::kSearchPlaceholder;
  m_box = ctx().game_util->createEditBox(params);
  if (!m_box) return;
  m_box->setPlaceholderFontSize(kPlaceholderSize);
  const engine::Size size = holder->getContentSize();
  m_box->setAnchorPoint({0.5f, 0.5f});
  // The box is anchored at its middle, so half the holder's size centres it: a holder of 300 x 40
  // puts it at (150, 20).
  m_box->setPosition(size.width / 2, size.height / 2);
  holder->addChild(m_box);
}

std::string View::searchText() const { return m_box ? m_box->getText() : ""; }

void View::refreshListView(bool keepOffset) {
  if (!m_list) return;
  // Has to be read before `reloadData`, which may move the list. `keptOffset` then weighs this old
  // place against the new content height; when it gives no value, the list stays where the reload
  // left it.
  const engine::Vec2 before = m_list->getContentOffset();
  m_list->reloadData();
  if (!keepOffset) return;
  // The clamp to 0 matters because a negative count cast to `size_t` would turn into a huge number
  // of entries.
  const std::size_t entries = static_cast<std::size_t>(std::max(0, m_list->numberOfCells()));
  if (auto offset = rules::keptOffset(before, entries, m_list->getViewSize().height, m_list->getContainerSize().height)) {
    m_list->setContentOffset(*offset);
  }
}

void Control::onHandle(const MsgKey& msg, const json& data) {
  Model& m = model();
  auto* v = dynamic_cast<View*>(m_view.get());
  if (msg == kSearch) {
    const std::string text = v ? v->searchText() : "";
    if (text.empty()) {
      if (ctx().game_util) ctx().game_util->addMoveTips(rules::kSearchEmptyTip);
      return;
    }
    m.searchFriend(text);
  } else if (msg == kRefresh) {
    m.refreshRecommendFriend();
  } else if (msg == "cellBtnClick") {
    if (!data.is_number_integer()) return;
    const json& list = m.recommendFriends();
    const auto i = data.get<long long>();
    // The list may have changed since the row was drawn, so the index is checked against the
    // present one: with 3 entries 0 to 2 pass, and 3 or -1 is dropped.
    if (i < 0 || i >= static_cast<long long>(list.size())) return;
    m.applyFriend(loose::field(loose::field(list[static_cast<size_t>(i)], "user"), "uid"));
  } else if (msg == "search_friend_over") {
    if (v) v->refreshListView(true);
  } else if (msg == "refreshFriends") {
    if (v && !v->searchText().empty()) v->createTextBox();
    if (v) v->refreshListView(false);
  } else if (msg == "applyFriendSuccess") {
    // Takes {uid} as well as a bare uid. The page's own requests and those made from the stranger
    // card both end here.
    const json uid = data.is_object() ? loose::field(data, "uid") : data;
    json& list = m.recommendFriends();
    // `list` refers into the model's data, so this assignment is what the reload below shows.
    list = rules::getNewFriendsData(list, uid);
    if (v && !v->searchText().empty()) v->createTextBox();
    if (v) v->refreshListView(true);
  } else if (msg == "rowTouched") {
    if (!data.is_number_integer()) return;
    const json& list = m.recommendFriends();
    const auto i = data.get<long long>();
    if (i < 0 || i >= static_cast<long long>(list.size())) return;
    openView("friend.vip_pop", makeParams({{"data", loose::field(list[static_cast<size_t>(i)], "user")}, {"tag", "friend_commend"}}));
  }
}

ScreenFactory screenFactory() { return makeScreen<Model, Control, View>(); }

}  // namespace game::ui::friend_friend_commend
