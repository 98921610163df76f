/*
 * Turns the friend requests among the message data into a list whose rows and buttons answer them.
 * A button press or row tap reaches the control as a message; the control looks the request up in
 * the model's current data and has the model send the answer. The reply replaces that data first,
 * and only then is the control told to reload the list. Nothing caches the filtered requests: the
 * view and the control each filter the model's data again when they need it.
 */
#include "game/ui/friend/news_list/news_list.h"

#include "engine/platform/loose.h"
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

namespace game::ui::friend_news_list {

namespace loose = engine::loose;
namespace rules = game::friends;

namespace {

std::string urlOf(AppContext& cx, std::string_view key) {
  return urlForKey(cx, key).value_or("");
}

// The request at `index` of the page data now, or null.
json requestAt(const Model& m, const json& index) {
  // The index arrives as message data, so its type is checked first; `nullptr` and `json()` both
  // make a null value, which callers test with is_null().
  if (!index.is_number_integer()) return nullptr;
  // The index counts among the requests only, as the rows do, and is not a position in the whole
  // message data.
  const json requests = rules::messagesOf(m.data(), rules::kRequestSort);
  const auto i = index.get<long long>();
  // Compared as signed numbers before the cast, so a negative index cannot turn into a huge
  // size_t. With 3 requests, 0 to 2 give a request while -1 and 3 give null.
  return i >= 0 && i < static_cast<long long>(requests.size()) ? requests[static_cast<size_t>(i)] : json();
}

// Sends `friend_read_message` with `params`; the reply replaces the data, the red point goes
// and the scene is told, then `over` (with `data`) reaches the page.
void answer(Model& model, json params, const char* over, json data) {
  // Without a URL nothing is sent, so no `over` message follows either.
  std::optional<std::string> url = urlForKey(model.ctx(), "friend_read_message");
  if (!url) return;
  // The page may be gone when the reply arrives; the handler then finds no model and stops.
  std::weak_ptr<dataBase> weak = model.weak_from_this();
  model.getNetData(*url, std::move(params), [weak, over, data](TablePtr reply) {
    auto self = weak.lock();
    if (!self || !reply) return;
    // The new data must be in place before the messages below, because the list reload they lead
    // to reads its rows from the model.
    self->m_data = std::move(reply);
    if (self->ctx().game_mark_data) self->ctx().game_mark_data->updateTipsStatus("friend", "apply", json(false));
    if (ControlPtr c = self->m_control.lock()) {
      c->updateMsg("action_or_apply_over", nullptr, "parent");
      // `data` was captured when the request was sent, so it can still name a request that the new
      // message data no longer holds.
      c->updateMsg(over, data);
    }
  }, true);
}

}  // namespace

void Model::onCreate() { getData(urlOf(ctx(), "friend_messages")); }

const json& Model::data() const {
  static const json none = json::object();
  return m_data ? *m_data : none;
}

void Model::allFriend(std::string_view kind) {
  if (kind != "agree_all_friend" && kind != "disagree_all_friend") return;
  answer(*this, {{"agree_friend", kind == "agree_all_friend" ? 1 : 0}, {"all_friend", 1}}, "all_friend_over", nullptr);
}

void Model::oneFriend(std::string_view kind, const json& record) {
  if (kind != "agree_one_friend" && kind != "disagree_one_friend") return;
  const json& id = loose::field(record, "id");
  // A record without an id cannot be answered singly, so nothing is sent.
  if (id.is_null()) return;
  const bool agree = kind == "agree_one_friend";
  // The record travels along for the "added" tip, which needs the sender after the data has been
  // replaced.
  answer(*this, {{"agree_friend", agree ? 1 : 0}, {"message_id", id}}, "one_friend_over",
         {{"record", record}, {"agree", agree}});
}

void View::onCreate() {
  consumeTouch(false);
  ctx().engine.frames.addSpriteFramesWithFile("friend/friend.plist");
  m_layout = host::LayoutNode::create("ccb/friend/ui_friend_news_list.ccbi");
  if (!m_layout) return;
  m_rootView->addChild(m_layout);
  // The view owns the layout and the layout keeps the callbacks, so a strong pointer in them would
  // form a cycle and keep the view alive.
  std::weak_ptr<viewBase> weak = weak_from_this();
  m_layout->bindCallback("onMainBtnClick", guarded("friend requests button", [weak](host::ControlButton& b) {
    // The tag itself is the message: a press on the button with tag 111 arrives in
    // Control::onHandle as kAgreeAll.
    if (auto self = weak.lock()) self->updateMsg(b.getTag());
  }));
  const bool waiting = !getNewsListData().empty();
  for (auto [button, label] : {std::pair{"all_agree_btn", "all_agree_label"}, std::pair{"all_disagree_btn", "all_disagree_label"}}) {
    if (auto b = m_layout->getControlButton(button)) b->setEnabled(waiting);
    if (engine::NodePtr l = m_layout->getMember(label)) l->setGrey(!waiting);
  }

  rules::PageList page;
  // Asked of the model each time, so a reload after a reply counts the new requests; a view that
  // is gone counts as 0 rows.
  page.count = [weak] {
    auto self = std::static_pointer_cast<View>(weak.lock());
    return self ? static_cast<int>(self->getNewsListData().size()) : 0;
  };
  page.fill = [weak](host::LayoutNode& row, int index) {
    auto self = std::static_pointer_cast<View>(weak.lock());
    if (!self) return;
    const json requests = self->getNewsListData();
    // There is no range check here: `index` must be below what `count` gives for the same data.
    rules::fillPlayerRow(self->ctx(), row, rules::summaryOf(requests[static_cast<size_t>(index)]));
    for (const auto& answerButton : {std::pair{"agree_btn", "single_agree"}, std::pair{"disagree_btn", "single_disagree"}}) {
      const char* message = answerButton.second;
      if (auto button = row.getControlButton(answerButton.first)) {
        // The handler holds this row's index, so it is bound anew at each fill; requestAt turns
        // the index back into a request when the button is pressed.
        button->setTouchUpInsideHandler(guarded("friend request answer", [weak, index, message](host::ControlButton&) {
          if (auto v = weak.lock()) v->updateMsg(message, index);
        }));
      }
    }
  };
  page.touched = [weak](int index) {
    if (auto self = weak.lock()) self->updateMsg("rowTouched", index);
  };
  m_list = rules::createPageList(m_layout->getMember("table_node"), "ccb/friend/ui_news_list_item.ccbi", std::move(page));
}

json View::getNewsListData() const {
  // Before a control or model exists the result is an empty array, so callers can take its size
  // without a test.
  ControlPtr c = control();
  return c && c->m_model ? rules::messagesOf(static_cast<const Model&>(*c->m_model).data(), rules::kRequestSort) : json::array();
}

void View::refreshListView() {
  if (m_list) rules::reloadOneRowDown(*m_list);
}

void Control::onHandle(const MsgKey& msg, const json& data) {
  Model& m = model();
  // The view may be absent or of another type, hence the tests of `v` below; the model is
  // dereferenced without one and must exist.
  auto* v = dynamic_cast<View*>(m_view.get());
  if (msg == kAgreeAll || msg == kRefuseAll) {
    // The buttons are enabled or disabled only in View::onCreate, so a press can still come after
    // the last request was answered; this test stops it.
    if (rules::messagesOf(m.data(), rules::kRequestSort).empty()) return;
    m.allFriend(msg == kAgreeAll ? "agree_all_friend" : "disagree_all_friend");
  } else if (msg == "single_agree" || msg == "single_disagree") {
    const json request = requestAt(m, data);
    if (request.is_null()) return;
    m.oneFriend(msg == "single_agree" ? "agree_one_friend" : "disagree_one_friend", request);
  } else if (msg == "all_friend_over") {
    if (v) v->refreshListView();
  } else if (msg == "one_friend_over") {
    if (v) v->refreshListView();
    // Only a boolean true passes, the value oneFriend put there for an agreement; a refusal
    // reloads the list without a tip.
    if (loose::field(data, "agree") == true && ctx().game_util) {
      ctx().game_util->addMoveTips(rules::friendAddedText(loose::field(data, "record")));
    }
  } else if (msg == "rowTouched") {
    const json request = requestAt(m, data);
    if (request.is_null()) return;
    openView("friend.vip_pop", makeParams({{"data", request}, {"tag", "news_list"}}));
  }
}

ScreenFactory screenFactory() { return makeScreen<Model, Control, View>(); }

}  // namespace game::ui::friend_news_list
