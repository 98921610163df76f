// The online-time rewards panel (see online_mission.h).
#include "game/ui/game_mission_scene/online_mission/online_mission.h"

#include "engine/platform/loose.h"
#include "engine/render/label_ttf.h"
#include "engine/render/sprite_frame_cache.h"
#include "game/context.h"
#include "game/game_url_config.h"
#include "game/like_oo/make_screen.h"
#include "game/shared/debug.h"
#include "game/shared/game_util.h"
#include "game/shared/request_layer.h"
#include "game/shared/table_view_helper.h"
#include "game/shared/trackback.h"
#include "host/anim/layout_node.h"
#include "host/ui/control_button.h"
#include "host/ui/countdown_label.h"
#include "host/ui/table_view.h"

namespace game::ui::game_mission_scene_online_mission {

namespace {

constexpr std::string_view kLayout = "ccb/ui_online_reward_pop.ccbi";
constexpr std::string_view kCellLayout = "ccb/ui_mission_item.ccbi";
constexpr std::string_view kMissionSheet = "mission/mission.plist";
constexpr float kRewardScale = 0.8f;
constexpr float kRewardStep = 90;
constexpr int kRows = 3;
constexpr int kTouchPriority = -2;

// A member the layout does not have is passed over without an error, so callers can toggle a node
// without checking that it exists.
void showNode(host::LayoutNode& item, std::string_view member, bool visible) {
  if (engine::NodePtr n = item.getMember(member)) n->setVisible(visible);
}

// The claim button shown and tagged with the mission id.
void showClaim(host::LayoutNode& item, const std::string& id) {
  showNode(item, "node_get", true);
  if (auto button = item.getControlButton("btn_get")) {
    // The tag is how the id gets back to the control: id "12" becomes tag 12, the click handler
    // sends that number with "get", and onHandle turns it into text again. An id that yields no
    // number is tagged 0.
    button->setTag(engine::loose::wholeInt(engine::loose::toNumber(json(id)).value_or(0)));
  }
}

}  // namespace

// The list lives in the context rather than in this control, so a const method can create it and
// its rows outlive the panel. The reference points into that shared storage: rebuild() replaces
// the contents, so do not keep references to single rows across a request.
missions::MissionList& Control::rows() const {
  std::optional<missions::MissionList>& list = ctx().mission_lists.online_mission_data;
  if (!list) list = missions::MissionList{};
  return *list;
}

void Control::onEnter() { fetch(); }

// Without a url or a network object no request goes out and the shared list keeps what it had.
void Control::fetch() {
  std::optional<std::string> url = urlForKey(ctx(), "reward_once_index");
  if (!url || !ctx().network) return;
  // The reply can arrive after the panel has closed, so the callback holds only a weak reference
  // and gives up when the control is gone or destroyed. Any code other than kNetOk, or an empty
  // reply, leaves the list and the view untouched.
  std::weak_ptr<controlBase> weak = weak_from_this();
  ctx().network->sendHttpRequest(
      [weak](const std::string&, const host::util_json& reply, int code, const std::string&, const std::string&) {
        auto self = std::static_pointer_cast<Control>(weak.lock());
        if (!self || self->isDestroyed() || code != kNetOk || !reply) return;
        self->rebuild(engine::loose::field(reply.value(), "data"));
      },
      *url, "GET", json::object(), "reward_once_index", kLoadingFull, false);
}

// Takes the reply's `data` part. Both the fetch and the claim come through here, so both replies
// must carry the mission state under "once". The shared list is replaced before the redraw because
// the view reads its rows from there.
void Control::rebuild(const json& data) {
  rows() = missions::onlinePanelList(engine::loose::field(data, "once"));
  if (auto* v = static_cast<View*>(m_view.get())) v->redraw();
}

void Control::onHandle(const MsgKey& msg, const json& data) {
  if (msg != "get") return;  // "go" does nothing on this panel
  // The button sends its tag as a number; idText gives the text form that the request uses as
  // award_id. Data that yields no id claims nothing.
  if (std::optional<std::string> id = engine::loose::idText(data)) claim(*id);
}

// Nothing changes on screen until the server has answered: the row is not marked as taken
// beforehand, and a failed request therefore needs no undoing.
void Control::claim(const std::string& id) {
  std::optional<std::string> url = urlForKey(ctx(), "reward_once_award");
  if (!url || !ctx().network) return;
  std::weak_ptr<controlBase> weak = weak_from_this();
  ctx().network->sendHttpRequest(
      [weak](const std::string&, const host::util_json& reply, int code, const std::string&, const std::string&) {
        auto self = std::static_pointer_cast<Control>(weak.lock());
        if (!self || self->isDestroyed() || code != kNetOk || !reply) return;
        const json& data = engine::loose::field(reply.value(), "data");
        // The reward tips come from the reply's "reward" part, not from the config rewards drawn
        // in the cell. A missing game_util skips the tips but not the rebuild that follows.
        if (self->ctx().game_util) self->ctx().game_util->rewardTipsByDataTable(engine::loose::field(data, "reward"));
        self->rebuild(data);
      },
      *url, "GET", json{{"award_id", id}}, "reward_once_award", kLoadingSmall, false);
}

// If the layout, its holder node or the table helper is missing, m_list stays null and redraw()
// then does nothing, so the panel can open without a list.
void View::onCreate() {
  ctx().engine.frames.addSpriteFramesWithFile("public_res/public_res.plist");
  ctx().engine.frames.addSpriteFramesWithFile(std::string(kMissionSheet));
  m_layout = host::LayoutNode::create(kLayout);
  if (!m_layout) {
    cclog("online_mission: no layout", std::string(kLayout));
    return;
  }
  m_rootView->addChild(m_layout);
  engine::NodePtr holder = m_layout->getMember("online_mission_list");
  if (!holder || !ctx().table_view_helper) return;
  std::weak_ptr<viewBase> weak = weak_from_this();
  GridListParams p;
  p.viewSize = holder->getContentSize();
  // The table starts with no rows; redraw() sets the real count once a reply has come in.
  p.totalItem = 0;
  p.row = kRows;
  p.column = 1;
  p.direction = host::ScrollViewDirection::Vertical;
  p.touchPriority = kTouchPriority;
  // The table keeps this callback and the view keeps the table, so a strong capture of the view
  // would make a cycle that never frees either. A cell is returned even when the view is gone; it
  // is then simply not filled.
  p.newCell = [weak](host::TableView& view, int index) {
    host::TableViewCellPtr cell = view.dequeueCell();
    if (!cell) cell = host::TableViewCell::create();
    if (auto self = std::static_pointer_cast<View>(weak.lock())) self->fillCell(*cell, index);
    return cell;
  };
  p.itemOnClick = [](std::string_view, int, const host::TableViewCellPtr&) {};
  m_list = ctx().table_view_helper->create(p);
  if (m_list) holder->addChild(m_list);
}

// The count must be set before reloadData(), which asks for cells by that count.
void View::redraw() {
  auto c = std::static_pointer_cast<Control>(control());
  if (!m_list || !c) return;
  m_list->setNumberOfCellsInTableView(static_cast<int>(c->rows().size()));
  m_list->reloadData();
}

void View::fillCell(host::TableViewCell& cell, int index) {
  // A dequeued cell still holds the item of the row it showed before; without this the old and new
  // items would lie on top of each other.
  cell.removeAllChildren();
  auto c = std::static_pointer_cast<Control>(control());
  if (!c || index < 0 || static_cast<size_t>(index) >= c->rows().size()) return;
  // The row is copied, so the cell does not depend on the shared list staying unchanged while it
  // is being built.
  const missions::MissionRow row = c->rows()[static_cast<size_t>(index)];
  auto item = host::LayoutNode::create(kCellLayout);
  if (!item) return;
  cell.addChild(item);
  TablePtr config = ctx().config.getConfigTable("main_mission");
  const json* cfg = config ? engine::loose::find(*config, row.id) : nullptr;
  // An empty object stands in for a missing config row, so the lookups below find nothing and the
  // cell falls back to kNoName and no rewards. It must outlive `r`, which refers to it.
  const json none = json::object();
  const json& r = cfg ? *cfg : none;
  if (auto label = item->getLabelTTF("mission_name")) {
    label->setString(engine::loose::idText(engine::loose::field(r, "story")).value_or(std::string(kNoName)));
  }
  if (auto label = item->getLabelTTF("mission_info")) label->setString("");
  if (engine::NodePtr rewards = item->getMember("rewar_node"); rewards && ctx().game_util) {
    const json& list = engine::loose::field(r, "reward");
    float x = 0;
    if (list.is_array()) {
      for (const json& tuple : list) {
        std::optional<RewardDisplay> shown = ctx().game_util->getRewardByItemTable(tuple);
        // A reward that cannot be shown is skipped before x moves on, so it leaves no gap: with
        // three rewards and the second skipped, the icons stand at x 0 and 90.
        if (!shown || !shown->icon) continue;
        shown->icon->setScale(kRewardScale);
        shown->icon->setPosition(x, 0);
        rewards->addChild(shown->icon);
        // The count is the third entry of the tuple: one ending in 5 there is labelled "x5", and a
        // tuple with fewer than three entries "x0".
        const json count = tuple.is_array() && tuple.size() > 2 ? tuple[2] : json(0);
        auto label = engine::LabelTTF::create("x" + engine::loose::idText(count).value_or("0"), "Arial-BoldMT", 16);
        label->setPosition(x, -45);
        rewards->addChild(label);
        x += kRewardStep;
      }
    }
  }
  // Both button nodes are hidden first; only showClaim() brings the claim node back, at once or
  // when the countdown ends.
  showNode(*item, "node_go", false);
  showNode(*item, "node_get", false);
  if (row.goalMet()) {
    showClaim(*item, row.id);
  } else if (engine::NodePtr time = item->getMember("timeNode"); time && ctx().game_util) {
    std::weak_ptr<host::LayoutNode> weakItem = item;
    const std::string id = row.id;
    // The countdown runs for the remaining time: with a target of 300 and progress of 120 it
    // starts at 180. At the end it only reveals the button; the row's progress in the shared list
    // is not changed. The item is captured weakly because the countdown is its descendant, and a
    // strong capture would keep both alive after the cell is emptied.
    auto countdown = ctx().game_util->createCountdownLabel(row.target - row.progress, [weakItem, id](host::CountdownLabel&) {
      if (auto shown = weakItem.lock()) showClaim(*shown, id);
    });
    if (countdown) time->addChild(countdown);
  }
  std::weak_ptr<controlBase> weakControl = c;
  // The handlers hold the control weakly, so a cell does not prolong its life, and a click after
  // the control is gone does nothing.
  item->bindCallback("onButtonGetClick", guarded("online mission get", [weakControl](host::ControlButton& b) {
                       if (auto control = weakControl.lock()) control->updateMsg("get", json(b.getTag()));
                     }));
  item->bindCallback("onButtonGoClick", guarded("online mission go", [weakControl](host::ControlButton& b) {
                       if (auto control = weakControl.lock()) control->updateMsg("go", json(b.getTag()));
                     }));
}

ScreenFactory screenFactory() { return makeScreen<Model, Control, View>(); }

}  // namespace game::ui::game_mission_scene_online_mission
