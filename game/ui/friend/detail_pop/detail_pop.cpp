/*
 * Runs three player pops: the friend card, the stranger card and the removal confirmation. Each
 * reduces its parameters to a player summary for display, and button presses reach its control as
 * messages numbered by the button's tag. The models send the apply and remove requests and report
 * a reply to their own control as a named message; the control then informs other screens and
 * closes the pop. The friend card opens the confirmation with its own parameters and closes when
 * "deleteFriendOver" comes back.
 */
#include "game/ui/friend/detail_pop/detail_pop.h"

#include "engine/platform/loose.h"
#include "engine/render/label_ttf.h"
#include "engine/render/sprite.h"
#include "engine/render/sprite_frame_cache.h"
#include "game/context.h"
#include "game/friends/card_support.h"
#include "game/friends/player_summary.h"
#include "game/game_url_config.h"
#include "game/like_oo/make_screen.h"
#include "game/shared/game_util.h"
#include "game/shared/trackback.h"
#include "host/anim/layout_node.h"
#include "host/ui/control_button.h"

namespace game::ui {

namespace {

namespace friends = game::friends;

// These must equal the button tags in the layouts, because bindTags sends the tag itself as the
// message.
constexpr int kClose = 99999;
constexpr int kPrivateChat = 3;
constexpr int kSecondAction = 4;  // remove (friend card), request (stranger card)
constexpr int kConfirm = 12;
constexpr int kCancel = 11;

// Gives an empty object when the pop was opened without parameters, so the readers below still get
// an object.
json paramsOf(const dataBase& model) { return model.m_params ? model.m_params->data : json::object(); }

std::string urlOf(AppContext& cx, std::string_view key) {
  return urlForKey(cx, key).value_or("");
}

// Binds the layout's callback to messages of the pressed button's tag.
void bindTags(viewBase& view, host::LayoutNode& layout, const char* callback) {
  // The view owns the layout and the layout holds this callback, so a strong pointer would form a
  // cycle. A press after the view is gone is dropped.
  std::weak_ptr<viewBase> weak = view.weak_from_this();
  layout.bindCallback(callback, guarded("player card button", [weak](host::ControlButton& b) {
    if (auto self = weak.lock()) self->updateMsg(b.getTag());
  }));
}

// Null while the view has no control; the callers then leave the layout's own texts in place.
const dataBase* modelOfView(const viewBase& view) {
  ControlPtr c = view.control();
  return c ? c->m_model.get() : nullptr;
}

}  // namespace

// ---- Friend card ----

namespace friend_detail_pop {

json Model::params() const { return paramsOf(*this); }

void View::onCreate() {
  consumeTouch(true);
  ctx().engine.frames.addSpriteFramesWithFile("friend/friend.plist");
  m_layout = host::LayoutNode::create("ccb/friend/ui_friend_detail_11.ccbi");
  if (!m_layout) return;
  m_rootView->addChild(m_layout);
  bindTags(*this, *m_layout, "onMainBtnClick");
}

void View::onEnter() {
  const dataBase* m = modelOfView(*this);
  if (!m_layout || !m) return;
  const json params = paramsOf(*m);
  const friends::PlayerSummary player = friends::summaryOf(friends::recordOf(params));
  friends::fillCard(ctx(), *m_layout, player);
  if (auto vip = std::dynamic_pointer_cast<engine::LabelTTF>(m_layout->getMember("player_vip_count"))) {
    vip->setString(friends::shownVip(player.vip));
  }
  // The online state is optional. When it is unknown, the label and sprite stay as the layout made
  // them.
  if (player.online) {
    if (auto label = std::dynamic_pointer_cast<engine::LabelTTF>(m_layout->getMember("online_label"))) {
      label->setString(*player.online ? "在线" : "离线");
    }
    if (auto sprite = std::dynamic_pointer_cast<engine::Sprite>(m_layout->getMember("online_sprite"))) {
      // A frame missing from the cache leaves the sprite's present picture.
      if (auto frame = ctx().engine.frames.spriteFrameByName(*player.online ? "haoyou_icon_online.png" : "haoyou_icon_offline.png")) {
        sprite->setDisplayFrame(frame);
      }
    }
  }
}

void Control::onHandle(const MsgKey& msg, const json& data) {
  const json params = paramsOf(*m_model);
  if (msg == kClose) {
    closeView();
  } else if (msg == kPrivateChat) {
    friends::privateChat(*this, friends::summaryOf(friends::recordOf(params)).uid);
    closeView();
  } else if (msg == kSecondAction) {
    // Hands on the whole parameters, since the confirmation needs the player and also the tag of
    // the list the card came from.
    openView("friend.delete_comfirm", makeParams(params));
  } else if (msg == "deleteFriendOver") {
    // The confirmation sends this with null data both on cancel and after a removal, so the card
    // closes either way and passes no id to the list.
    updateMsg("deleteFriendOver", data, "friend.friend_list");
    closeView();
  }
}

ScreenFactory screenFactory() { return makeScreen<Model, Control, View>(); }

}  // namespace friend_detail_pop

// ---- Stranger card ----

namespace friend_vip_pop {

// A null id sends nothing. The reply is not read for the id, so the callback captures uid and
// reports that.
void Model::applyFriend(const json& uid) {
  if (uid.is_null()) return;
  std::weak_ptr<dataBase> weak = weak_from_this();
  getNetData(urlOf(ctx(), "friend_apply_friend"), json{{"target_id", uid}}, [weak, uid](TablePtr reply) {
    auto self = weak.lock();
    // The model may be gone by the time the reply arrives, and without reply data no success is
    // reported, so the card stays open.
    if (!self || !reply) return;
    if (ControlPtr c = self->m_control.lock()) c->updateMsg("applyFriendSuccess", json{{"uid", uid}});
  }, true);
}

void View::onCreate() {
  canClose(true);
  m_layout = host::LayoutNode::create("ccb/friend/ui_friend_detail_2.ccbi");
  if (!m_layout) return;
  m_rootView->addChild(m_layout);
  bindTags(*this, *m_layout, "onMainBtnClick");
  if (const dataBase* m = modelOfView(*this)) {
    friends::fillCard(ctx(), *m_layout, friends::summaryOf(friends::recordOf(paramsOf(*m))));
  }
}

void Control::onHandle(const MsgKey& msg, const json& data) {
  const json params = paramsOf(*m_model);
  const json uid = friends::summaryOf(friends::recordOf(params)).uid;
  if (msg == kClose) {
    closeView();
  } else if (msg == kPrivateChat) {
    friends::privateChat(*this, uid);
    closeView();
  } else if (msg == kSecondAction) {
    // Does not close here; the card closes on "applyFriendSuccess".
    static_cast<Model&>(*m_model).applyFriend(uid);
  } else if (msg == 1 || msg == 2 || msg == 5 || msg == 6) {
    // These buttons only show a tip that the function is not open yet, and the card stays.
    if (ctx().game_util) ctx().game_util->addMoveTips("该功能尚未开启!!!");
  } else if (msg == "applyFriendSuccess") {
    // Only a card opened from the "friend_commend" list reports back, naming the player who was
    // asked.
    if (friends::tagOf(params) == "friend_commend") {
      updateMsg("applyFriendSuccess", json{{"uid", engine::loose::field(data, "uid")}}, "friend.friend_commend");
    }
    closeView();
  }
}

ScreenFactory screenFactory() { return makeScreen<Model, Control, View>(); }

}  // namespace friend_vip_pop

// ---- Removal confirmation ----

namespace friend_delete_comfirm {

// Sends the id as text, so a numeric 1024 goes out and is reported as "1024". A value without id
// text, or a boolean, sends no request.
void Model::deleteOneFriend(const json& uid) {
  const std::optional<std::string> target = engine::loose::idText(uid);
  if (!target || uid.is_boolean()) return;
  std::weak_ptr<dataBase> weak = weak_from_this();
  getNetData(urlOf(ctx(), "friend_remove_friend"), json{{"target_id", *target}}, [weak, target](TablePtr reply) {
    auto self = weak.lock();
    if (!self || !reply) return;
    if (ControlPtr c = self->m_control.lock()) c->updateMsg("deleteFriendOver", json(*target));
  }, true);
}

void View::onCreate() {
  consumeTouch(true);
  m_layout = host::LayoutNode::create("ccb/friend/delete_comfirm_pop.ccbi");
  if (!m_layout) return;
  m_rootView->addChild(m_layout);
  bindTags(*this, *m_layout, "onMainFuncClick");
  if (const dataBase* m = modelOfView(*this)) {
    const friends::PlayerSummary player = friends::summaryOf(friends::recordOf(paramsOf(*m)));
    if (auto label = std::dynamic_pointer_cast<engine::LabelTTF>(m_layout->getMember("describe_label"))) {
      label->setString("你确定要和" + friends::shown(player.name) + "解除好友关系吗?");
    }
  }
}

// Confirm only starts the request, and the pop stays until "deleteFriendOver" arrives. Cancel
// closes at once and sends the card the same message, so the card closes too.
void Control::onHandle(const MsgKey& msg, const json& data) {
  const json params = paramsOf(*m_model);
  if (msg == kConfirm) {
    static_cast<Model&>(*m_model).deleteOneFriend(friends::summaryOf(friends::recordOf(params)).uid);
  } else if (msg == kCancel) {
    updateMsg("deleteFriendOver", nullptr, "friend.detail_pop");
    closeView();
  } else if (msg == "deleteFriendOver") {
    // The card gets null, while the list named by the tag gets the removed id. With the tag
    // "friend_list" that list is told directly here, besides the message without an id that an
    // open card forwards. Any other tag informs the card alone.
    updateMsg("deleteFriendOver", nullptr, "friend.detail_pop");
    const std::string tag = friends::tagOf(params);
    if (tag == "vitality_receive") updateMsg("deleteFriendOver", data, "friend.vitality_receive");
    if (tag == "friend_list") updateMsg("deleteFriendOver", data, "friend.friend_list");
    closeView();
  }
}

ScreenFactory screenFactory() { return makeScreen<Model, Control, View>(); }

}  // namespace friend_delete_comfirm

}  // namespace game::ui
