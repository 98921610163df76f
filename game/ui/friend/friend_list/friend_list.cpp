/*
 * Shows the friends and keeps three things in step: the model's `friends` array, the rows drawn
 * from it and the count label. A press travels from the row to the control as an index, from there
 * to the model as a request, and the reply marks the entry before a message makes the view reload.
 * Removal takes another path: the request is made elsewhere, and the control drops the entry and
 * refreshes count and rows itself. The view reaches the model through its control each time, so
 * its callbacks must cope with either being gone.
 */
#include "game/ui/friend/friend_list/friend_list.h"

#include "engine/platform/loose.h"
#include "engine/render/label_ttf.h"
#include "engine/render/sprite.h"
#include "engine/render/sprite_frame_cache.h"
#include "game/context.h"
#include "game/friends/friend_list_rules.h"
#include "game/game_url_config.h"
#include "game/like_oo/make_screen.h"
#include "game/shared/game_util.h"
#include "game/shared/trackback.h"
#include "host/anim/layout_node.h"
#include "host/ui/control_button.h"
#include "host/ui/table_view.h"

namespace game::ui::friend_friend_list {

namespace loose = engine::loose;
namespace rules = game::friends;

namespace {

// Marks the row layout inside its cell, so that a reused cell finds the layout it already has.
constexpr int kRowTag = 1;
constexpr int kListTouchPriority = 2;
constexpr int kGiveAll = 1;

std::string urlOf(AppContext& cx, std::string_view key) {
  return urlForKey(cx, key).value_or("");
}

// Gives null when the view, its control or the model is missing. The cast is unchecked and relies
// on `screenFactory` pairing this view with this model.
Model* modelOf(const std::shared_ptr<viewBase>& v) {
  ControlPtr c = v ? v->control() : nullptr;
  return c ? static_cast<Model*>(c->m_model.get()) : nullptr;
}

// A member that is absent or no text label is skipped, so a layout may leave one out.
void setLabel(host::LayoutNode& row, const char* name, const std::string& text) {
  if (auto label = std::dynamic_pointer_cast<engine::LabelTTF>(row.getMember(name))) label->setString(text);
}

std::string shown(const json& value) { return loose::idText(value).value_or(""); }

}  // namespace

void Model::onCreate() { getData(urlOf(ctx(), "friend_friends")); }

json& Model::friends() {
  // Stands in when there is no data object. It is shared by all calls and emptied on each such
  // call, so nothing written to it lasts.
  static json none = json::array();
  if (!m_data || !m_data->is_object()) return none = json::array();
  json& list = (*m_data)["friends"];
  if (!list.is_array()) list = json::array();
  return list;
}

void Model::sendGift(const json& uid, int row) {
  std::weak_ptr<dataBase> weak = weak_from_this();
  // The uid is compared as text, so a number 1001 and the string "1001" count as the same friend.
  const std::string target = loose::idText(uid).value_or("");
  getNetData(urlOf(ctx(), "friend_send_gift"), json{{"target_id", target}}, [weak, target, row](TablePtr reply) {
    auto self = std::static_pointer_cast<Model>(weak.lock());
    if (!self || !reply) return;
    json& list = self->friends();
    // The list can change while the request is under way. If row 2 was the friend and an earlier
    // row has since been removed, row 2 holds someone else, and marking by index alone would
    // switch off the wrong button. An entry without a uid never matches, not even an empty target.
    if (row >= 0 && row < static_cast<int>(list.size()) &&
        loose::idText(loose::field(loose::field(list[static_cast<size_t>(row)], "user"), "uid")) == target) {
      list[static_cast<size_t>(row)]["has_send_gift"] = true;
    }
    // Sent whether or not an entry was marked; the reload just draws the list as it now is.
    if (ControlPtr c = self->m_control.lock()) c->updateMsg("send_gift_over");
  }, true);
}

void Model::sendGiftToall() {
  std::weak_ptr<dataBase> weak = weak_from_this();
  getNetData(urlOf(ctx(), "friend_send_gift_toall"), json::object(), [weak](TablePtr reply) {
    auto self = std::static_pointer_cast<Model>(weak.lock());
    if (!self || !reply) return;
    for (json& entry : self->friends()) entry["has_send_gift"] = true;
    if (ControlPtr c = self->m_control.lock()) c->updateMsg("send_gift_toAll_over");
  }, true);
}

void View::onCreate() {
  consumeTouch(false);
  ctx().engine.frames.addSpriteFramesWithFile("friend/friend.plist");
  m_layout = host::LayoutNode::create("ccb/friend/ui_friend_list.ccbi");
  if (!m_layout) return;
  m_rootView->addChild(m_layout);
  std::weak_ptr<viewBase> weak = weak_from_this();
  m_layout->bindCallback("onMainBtnClick", guarded("friend list button", [weak](host::ControlButton& b) {
    if (auto self = weak.lock()) self->updateMsg(b.getTag());
  }));
  Model* m = modelOf(std::static_pointer_cast<viewBase>(shared_from_this()));
  // The opening count comes from the server's `friend_len`, with 0 for a missing or unreadable
  // one. After a removal the count is taken from the list itself.
  if (m && m->m_data) refreshFriendsCount(loose::wholeNumber(loose::toNumber(loose::field(*m->m_data, "friend_len")).value_or(0)));
  // The button's state is set at opening only, which is why the control tests `getHasSendTag`
  // again on each press.
  const bool due = getHasSendTag();
  if (auto button = m_layout->getControlButton("yijianzengsong_btn")) button->setEnabled(due);
  if (engine::NodePtr label = m_layout->getMember("yijianzengsong_label")) label->setGrey(!due);

  engine::NodePtr holder = m_layout->getMember("table_node");
  if (!holder) return;
  const float width = holder->getContentSize().width;
  host::TableViewHandler handler;
  handler.numberOfCells = [weak](host::TableView&) {
    Model* m = modelOf(weak.lock());
    return m ? static_cast<int>(m->friends().size()) : 0;
  };
  handler.cellSize = [width](host::TableView&, int) { return engine::Size{width, rules::kFriendRowHeight}; };
  handler.cellAtIndex = [weak](host::TableView&, int index, host::TableViewCellPtr cell) -> host::TableViewCellPtr {
    // `cell` is null when the list has none to reuse. A reused one still shows another friend, so
    // everything below has to be set anew, including the empty cases.
    if (!cell) cell = host::TableViewCell::create();
    auto self = weak.lock();
    Model* m = modelOf(self);
    if (!m || index < 0 || index >= static_cast<int>(m->friends().size())) return cell;
    auto row = std::dynamic_pointer_cast<host::LayoutNode>(cell->getChildByTag(kRowTag));
    if (!row) {
      row = host::LayoutNode::create("ccb/friend/ui_present_item.ccbi");
      if (!row) return cell;
      row->setTag(kRowTag);
      cell->addChild(row);
    }
    const json& entry = m->friends()[static_cast<size_t>(index)];
    const json& user = loose::field(entry, "user");
    setLabel(*row, "player_level_label", shown(loose::field(user, "level")));
    setLabel(*row, "player_name_label", shown(loose::field(user, "name")));
    setLabel(*row, "zhandouli_label", shown(loose::field(user, "combat")));
    if (engine::NodePtr icon = row->getMember("player_icon_node")) {
      // Without this a reused row would gather portraits on top of each other, and a friend
      // without one would show the last friend's.
      icon->removeAllChildren();
      const json& head = loose::field(user, "head_icon");
      if (!head.is_null() && self->ctx().game_util) {
        if (engine::SpritePtr portrait = self->ctx().game_util->getProfileIcon(head)) {
          const engine::Size s = icon->getContentSize();
          portrait->setAnchorPoint({0.5f, 0.5f});
          portrait->setPosition(s.width / 2, s.height / 2);
          icon->addChild(portrait);
        }
      }
    }
    const json& online = loose::field(user, "online");
    auto onlineSprite = std::dynamic_pointer_cast<engine::Sprite>(row->getMember("online_sprite"));
    // Without a state the row shows what its layout shows (a reused row is set back to it).
    const bool on = online.is_boolean() && online.get<bool>();
    setLabel(*row, "online_label", online.is_boolean() ? (on ? "在线" : "离线") : "");
    if (onlineSprite) {
      if (auto frame = self->ctx().engine.frames.spriteFrameByName(on ? "haoyou_icon_online.png" : "haoyou_icon_offline.png")) {
        onlineSprite->setDisplayFrame(frame);
      }
    }
    // Strict comparison: a missing flag, null or the number 1 all count as not given. The control
    // applies the same test to a press.
    const bool given = loose::field(entry, "has_send_gift") == true;
    if (engine::NodePtr label = row->getMember("zengsong_text_label")) label->setGrey(given);
    if (auto button = row->getControlButton("present_btn")) {
      button->setEnabled(!given);
      std::weak_ptr<viewBase> w = self;
      // Set again on each fill, since the captured index belongs to the friend now shown; an old
      // handler in a reused row would send the gift to another row's friend.
      button->setTouchUpInsideHandler(guarded("friend gift", [w, index](host::ControlButton&) {
        if (auto v = w.lock()) v->updateMsg("cellBtnClick", index);
      }));
    }
    return cell;
  };
  handler.cellTouched = [weak](host::TableView&, const host::TableViewCellPtr& cell, engine::Vec2) {
    auto self = weak.lock();
    Model* m = modelOf(self);
    // The touched cell may be older than the present list, so its index is checked here and once
    // more in the control.
    if (!m || !cell || cell->getIdx() < 0 || cell->getIdx() >= static_cast<int>(m->friends().size())) return;
    self->updateMsg("rowTouched", cell->getIdx());
  };
  m_list = host::EventListView::create(holder->getContentSize(), handler);
  m_list->setTouchPriority(kListTouchPriority);
  holder->addChild(m_list);
  m_list->reloadData();
}

bool View::getHasSendTag() {
  Model* m = modelOf(std::static_pointer_cast<viewBase>(shared_from_this()));
  return m && rules::giftDue(m->friends());
}

void View::refreshFriendsCount(long long count) {
  Model* m = modelOf(std::static_pointer_cast<viewBase>(shared_from_this()));
  if (!m_layout || !m || !m->m_data) return;
  // Only the first number comes from the caller; the upper one is read from the data, where it
  // stays as the server sent it.
  if (auto label = std::dynamic_pointer_cast<engine::LabelTTF>(m_layout->getMember("friend_count_label"))) {
    label->setString(rules::countText(count, loose::field(*m->m_data, "friend_top")));
  }
}

void View::refreshListView(bool moved) {
  if (!m_list) return;
  // Read before the reload and written back after it, as the reload may reset the place.
  engine::Vec2 offset = m_list->getContentOffset();
  m_list->reloadData();
  // One friend fewer makes the content one row shorter, so the offset moves by that height: -420
  // becomes -280 with rows of 140.
  if (moved) offset.y += rules::kFriendRowHeight;
  m_list->setContentOffset(offset);
}

void Control::getDeleteFriendAfterData(const json& uid) {
  // Edits the model's list in place, so it must run before the two refreshes, which read it.
  const std::size_t left = rules::removeFriend(model().friends(), uid);
  if (auto* v = dynamic_cast<View*>(m_view.get())) {
    v->refreshFriendsCount(static_cast<long long>(left));
    v->refreshListView(true);
  }
}

void Control::onHandle(const MsgKey& msg, const json& data) {
  Model& m = model();
  auto* v = dynamic_cast<View*>(m_view.get());
  if (msg == kGiveAll) {
    // Tests the current list, so once all gifts are marked as given a further press shows the tip
    // and sends no request.
    if (v && v->getHasSendTag()) {
      m.sendGiftToall();
    } else if (ctx().game_util) {
      ctx().game_util->addMoveTips("已赠送完毕!");
    }
  } else if (msg == "cellBtnClick") {
    if (!data.is_number_integer()) return;
    const int row = data.get<int>();
    json& list = m.friends();
    if (row < 0 || row >= static_cast<int>(list.size())) return;
    // Stops a second press that arrives after the gift was marked but before the row is redrawn
    // with its button off.
    if (loose::field(list[static_cast<size_t>(row)], "has_send_gift") == true) return;
    m.sendGift(loose::field(loose::field(list[static_cast<size_t>(row)], "user"), "uid"), row);
  } else if (msg == "send_gift_over" || msg == "send_gift_toAll_over") {
    if (v) v->refreshListView();
  } else if (msg == "rowTouched") {
    if (!data.is_number_integer()) return;
    const int row = data.get<int>();
    json& list = m.friends();
    if (row < 0 || row >= static_cast<int>(list.size())) return;
    openView("friend.detail_pop",
             makeParams({{"data", loose::field(list[static_cast<size_t>(row)], "user")}, {"tag", "friend_list"}}));
  } else if (msg == "deleteFriendOver") {
    // Accepts {uid} or the bare uid.
    json uid = data.is_object() && data.contains("uid") ? data["uid"] : data;
    getDeleteFriendAfterData(uid);
  }
}

ScreenFactory screenFactory() { return makeScreen<Model, Control, View>(); }

}  // namespace game::ui::friend_friend_list
