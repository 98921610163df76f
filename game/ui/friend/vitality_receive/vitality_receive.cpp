/*
 * Lists the fuel gifts among the message data and has them accepted, singly or together, as far as
 * the limit in the same data allows. Presses and taps go to the control as messages; it checks
 * gift and limit against the model's current data before the model sends anything. The reply
 * replaces the data, and then the control shows the tip, the new count and the reloaded list.
 * Removing a friend takes another path: it edits the data in place and reloads the list without a
 * request.
 */
#include "game/ui/friend/vitality_receive/vitality_receive.h"

#include "engine/platform/loose.h"
#include "engine/render/label_ttf.h"
#include "engine/render/sprite_frame_cache.h"
#include "game/context.h"
#include "game/friends/friend_messages_rules.h"
#include "game/friends/player_rows.h"
#include "game/game_mark_data.h"
#include "game/game_url_config.h"
#include "game/like_oo/make_screen.h"
#include "game/shared/game_util.h"
#include "game/shared/trackback.h"
#include "host/anim/layout_node.h"
#include "host/ui/control_button.h"
#include "host/ui/table_view.h"

namespace game::ui::friend_vitality_receive {

namespace loose = engine::loose;
namespace rules = game::friends;

namespace {

std::string urlOf(AppContext& cx, std::string_view key) {
  return urlForKey(cx, key).value_or("");
}

// The gift at `index` of the page data now, or null.
json giftAt(const Model& m, const json& index) {
  // Anything but a whole number gives null, the same result as an index out of range, so callers
  // need only one test.
  if (!index.is_number_integer()) return nullptr;
  const json gifts = rules::messagesOf(m.data(), rules::kGiftSort);
  const auto i = index.get<long long>();
  // The signed comparison comes before the cast to size_t: with 2 gifts, 0 and 1 are found, while
  // -1 and 2 give null. The gift is returned by value because `gifts` is local.
  return i >= 0 && i < static_cast<long long>(gifts.size()) ? gifts[static_cast<size_t>(i)] : json();
}

}  // namespace

void Model::onCreate() { getData(urlOf(ctx(), "friend_messages")); }

const json& Model::data() const {
  static const json none = json::object();
  return m_data ? *m_data : none;
}

// `id` matters for "single_point" only, and a null one sends nothing; an unknown kind is dropped
// in the same way. For message 7 the parameters are {message_id = 7}.
void Model::acceptPoint(std::string_view kind, const json& id) {
  json params;
  if (kind == "all_point") {
    params = {{"accept_all_point", 1}};
  } else if (kind == "single_point" && !id.is_null()) {
    params = {{"message_id", id}};
  } else {
    return;
  }
  // Held weakly so that a reply arriving after the page has closed finds no model and changes
  // nothing.
  std::weak_ptr<dataBase> weak = weak_from_this();
  getNetData(urlOf(ctx(), "friend_read_message"), std::move(params), [weak](TablePtr reply) {
    auto self = weak.lock();
    if (!self || !reply) return;
    // Replaced first, since the count label and the rows are both read from m_data once the
    // messages below are handled.
    self->m_data = std::move(reply);
    if (self->ctx().game_mark_data) self->ctx().game_mark_data->updateTipsStatus("friend", "action", json(false));
    // The mark is already cleared when the parent hears of it, so a red point recomputed on this
    // message sees the new status.
    if (ControlPtr c = self->m_control.lock()) {
      c->updateMsg("action_or_apply_over", nullptr, "parent");
      c->updateMsg("friend_read_message_over");
    }
  }, true);
}

void View::onCreate() {
  consumeTouch(false);
  ctx().engine.frames.addSpriteFramesWithFile("friend/friend.plist");
  m_layout = host::LayoutNode::create("ccb/friend/ui_friend_vitality.ccbi");
  if (!m_layout) return;
  m_rootView->addChild(m_layout);
  // The callbacks live in the layout, which the view owns; a weak pointer avoids a cycle that
  // would keep both alive.
  std::weak_ptr<viewBase> weak = weak_from_this();
  m_layout->bindCallback("onMainBtnClick", guarded("fuel gifts button", [weak](host::ControlButton& b) {
    if (auto self = weak.lock()) self->updateMsg(b.getTag());
  }));
  // Has to follow the creation of the layout, as it does nothing without one.
  refrehPlayerPoint();
  const bool waiting = !getActionPointData().empty();
  // Set at opening only; later presses are judged by acceptAllOf in the control, from the data of
  // that moment.
  if (auto button = m_layout->getControlButton("yijianlingqu_btn")) button->setEnabled(waiting);
  if (engine::NodePtr label = m_layout->getMember("yijianlingqu_label")) label->setGrey(!waiting);

  rules::PageList page;
  page.count = [weak] {
    auto self = std::static_pointer_cast<View>(weak.lock());
    return self ? static_cast<int>(self->getActionPointData().size()) : 0;
  };
  // Filters the gifts again for each row, so `index` must come from a count over the same data; it
  // is not checked here.
  page.fill = [weak](host::LayoutNode& row, int index) {
    auto self = std::static_pointer_cast<View>(weak.lock());
    if (!self) return;
    const json gifts = self->getActionPointData();
    rules::fillPlayerRow(self->ctx(), row, rules::summaryOf(gifts[static_cast<size_t>(index)]));
    if (auto button = row.getControlButton("present_btn")) {
      // Bound at each fill because the handler carries the row's index, not the gift; the control
      // looks the gift up when the button is pressed.
      button->setTouchUpInsideHandler(guarded("fuel gift accept", [weak, index](host::ControlButton&) {
        if (auto v = weak.lock()) v->updateMsg("cellBtnClick", index);
      }));
    }
  };
  page.touched = [weak](int index) {
    if (auto self = weak.lock()) self->updateMsg("rowTouched", index);
  };
  m_list = rules::createPageList(m_layout->getMember("table_node"), "ccb/friend/ui_vitality_item.ccbi", std::move(page));
}

json View::getActionPointData() const {
  // With no control or model yet, an empty array stands for "no gifts", which gives 0 rows and a
  // disabled button.
  ControlPtr c = control();
  return c && c->m_model ? rules::messagesOf(static_cast<const Model&>(*c->m_model).data(), rules::kGiftSort) : json::array();
}

void View::refrehPlayerPoint() {
  ControlPtr c = control();
  if (!m_layout || !c || !c->m_model) return;
  const Model* m = static_cast<const Model*>(c->m_model.get());
  // A member that is missing or is not a text label gives null from the cast, and the count is
  // then left out.
  if (auto label = std::dynamic_pointer_cast<engine::LabelTTF>(m_layout->getMember("receive_count_label"))) {
    label->setString(rules::acceptedText(m->data()));
  }
}

void View::refreshListView() {
  if (m_list) rules::reloadOneRowDown(*m_list);
}

// Changes the data the page already has, without asking the server. The sender's messages go first
// and the list reloads after, because the row count is taken from that data.
void Control::refreshVitalityDeleteAfterData(const json& uid) {
  if (model().m_data) rules::dropSender(*model().m_data, uid);
  if (auto* v = dynamic_cast<View*>(m_view.get())) v->refreshListView();
}

void Control::onHandle(const MsgKey& msg, const json& data) {
  Model& m = model();
  auto* v = dynamic_cast<View*>(m_view.get());
  auto tip = [this](const char* text) {
    if (ctx().game_util) ctx().game_util->addMoveTips(text);
  };
  if (msg == kAcceptAll) {
    // Three results: send the request, show the tip at the limit, or do nothing.
    switch (rules::acceptAllOf(m.data())) {
      case rules::AcceptAll::send: m.acceptPoint("all_point"); break;
      case rules::AcceptAll::limitTip: tip(rules::kGiftsDoneTip); break;
      case rules::AcceptAll::nothing: break;
    }
  } else if (msg == "cellBtnClick") {
    // The gift is looked up before the limit is tested, so a press whose index no longer matches a
    // gift shows no limit tip.
    const json gift = giftAt(m, data);
    if (gift.is_null()) return;
    if (!rules::belowGiftLimit(m.data())) {
      tip(rules::kGiftLimitTip);
      return;
    }
    m.acceptPoint("single_point", loose::field(gift, "id"));
  } else if (msg == "friend_read_message_over") {
    // Sent by acceptPoint after the data was replaced, so both the label and the rows below show
    // the state after the gift was taken.
    tip(rules::kGiftTakenTip);
    if (v) {
      v->refrehPlayerPoint();
      v->refreshListView();
    }
  } else if (msg == "rowTouched") {
    const json gift = giftAt(m, data);
    if (gift.is_null()) return;
    const json params = {{"data", gift}, {"tag", "vitality_receive"}};
    // The gift itself decides the card; for `none` the tap has no effect.
    switch (rules::cardOf(gift)) {
      case rules::CardKind::friendCard: openView("friend.detail_pop", makeParams(params)); break;
      case rules::CardKind::strangerCard: openView("friend.vip_pop", makeParams(params)); break;
      case rules::CardKind::none: break;
    }
  } else if (msg == "deleteFriendOver") {
    // Takes the uid wrapped or bare: {uid = 7} and 7 both drop sender 7.
    refreshVitalityDeleteAfterData(data.is_object() && data.contains("uid") ? data["uid"] : data);
  }
}

ScreenFactory screenFactory() { return makeScreen<Model, Control, View>(); }

}  // namespace game::ui::friend_vitality_receive
