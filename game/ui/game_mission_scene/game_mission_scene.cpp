// The missions screen and its two tabs (see game_mission_scene.h).
#include "game/ui/game_mission_scene/game_mission_scene.h"

#include "engine/platform/loose.h"
#include "engine/render/label_ttf.h"
#include "engine/render/sprite.h"
#include "engine/render/sprite_frame_cache.h"
#include "game/context.h"
#include "game/game_data.h"
#include "game/game_mark_data.h"
#include "game/game_url_config.h"
#include "game/like_oo/make_screen.h"
#include "game/shared/debug.h"
#include "game/shared/game_util.h"
#include "game/shared/request_layer.h"
#include "game/shared/trackback.h"
#include "game/widget/vq_tab_bar.h"
#include "host/anim/layout_node.h"
#include "host/ui/control_button.h"
#include "host/ui/table_view.h"

namespace game::ui::game_mission_scene {

namespace {

constexpr std::string_view kLayout = "ccb/ui_mission_scene.ccbi";
constexpr std::string_view kTabLayout = "ccb/ui_mission_main_pop.ccbi";
constexpr std::string_view kCellLayout = "ccb/ui_mission_item2.ccbi";
constexpr std::string_view kIconSheet = "activity_icon/activity_icon.plist";
constexpr std::string_view kMissionSheet = "mission/mission.plist";
constexpr std::string_view kTopBar = "game_main_scene/user_info_node";
constexpr std::string_view kHome = "game_main_scene";
constexpr float kCellHeight = 125;
constexpr float kRewardScale = 0.8f;
// The rewards stand side by side, one step apart; a caption wider than its step (less a gap)
// is drawn smaller, so that neighbouring captions never run together.
constexpr float kRewardStep = 100;
constexpr float kCaptionGap = 6;
constexpr size_t kDescribedRewards = 4;
// The offset tells icons from captions and carries the index: the reward at place 2 gets tag 1002,
// and taking 1000 away gives the place back.
constexpr int kRewardIconTag = 1000;  // + the reward's place in the mission's list
constexpr engine::Vec2 kDotOffset{40, 20};
constexpr int kGoButtonTag = 2;  // `btn_go` in the cell layout; `btn_get` is 1

int levelOf(AppContext& ctx) {
  json level = ctx.game_data ? ctx.game_data->getUserStatusDataByKey("level") : json();
  // A player without game data, or with an unreadable level, counts as level 1.
  return engine::loose::wholeInt(engine::loose::toNumber(level).value_or(1), 1);
}

int minimumDaily(AppContext& ctx) {
  TablePtr table = ctx.config.getConfigTable("daily_mission");
  // A missing table is passed on as an empty object, so the rule for the minimum stays in one
  // place.
  return missions::minimumDailyLevel(table ? *table : json::object());
}

}  // namespace

// ---- The screen ----------------------------------------------------------------------------

void Control::onCreate() {
  ctx().mission_lists.reset();
  setHomeName(std::string(kHome));
  controlBase::onCreate();
}

int Control::firstTab() const {
  if (m_model && m_model->m_params) {
    // The opener may ask for a tab with "btnID". Only the daily tag is honoured; a missing,
    // unreadable or other value leads to the branch tab.
    if (std::optional<double> id = engine::loose::toNumber(m_model->m_params->get("btnID"))) {
      if (*id == kDaily) return kDaily;
    }
  }
  return kBranch;
}

void Control::onEnter() {
  View* v = static_cast<View*>(m_view.get());
  const int first = firstTab();
  if (v && v->m_tabs) v->m_tabs->setCurrentTag(first);
  // The tab is opened by sending its tag as a message, the same path a press on the tab bar takes
  // through onHandle.
  updateMsg(first);
  if (v) v->refreshRedPoints();
}

void Control::onHandle(const MsgKey& msg, const json&) {
  if (msg == kCloseTag) {
    ctx().mission_lists.clear();
    // The tab is a view of its own, opened by name, so it is closed by name before the screen
    // closes.
    if (!m_openTab.empty()) closeView(m_openTab);
    m_openTab.clear();
    // The rewards taken here may have changed the amounts and dots below, so the top bar and the
    // parent are told before this screen goes.
    updateMsg("dataChanged", nullptr, kTopBar);
    updateMsg("getTipsInfo", nullptr, "parent");
    closeView();
  } else if (msg == kBranch || msg == kDaily) {
    // One tab at a time: m_openTab names the one that is open and is empty on the first call, when
    // there is nothing to close. A press on the open tab closes it and opens it again.
    if (!m_openTab.empty()) closeView(m_openTab);
    m_openTab = std::string(msg == kBranch ? kBranchTab : kDailyTab);
    openView(m_openTab);
  } else if (msg == "refreshRedPoint") {
    if (auto* v = static_cast<View*>(m_view.get())) v->refreshRedPoints();
  }
}

void View::onCreate() {
  ctx().engine.frames.addSpriteFramesWithFile("public_res/public_res.plist");
  ctx().engine.frames.addSpriteFramesWithFile(std::string(kMissionSheet));
  m_layout = host::LayoutNode::create(kLayout);
  if (!m_layout) {
    cclog("game_mission_scene: no layout", std::string(kLayout));
    return;
  }
  m_rootView->addChild(m_layout);
  // The view owns the layout and the tab bar, whose callbacks therefore hold it weakly. Both
  // forward the tag as a message to the control.
  std::weak_ptr<viewBase> weak = weak_from_this();
  m_layout->bindCallback("onMainUpBtnClick", guarded("missions close", [weak](host::ControlButton& b) {
                           if (auto self = weak.lock()) self->updateMsg(b.getTag());
                         }));
  // Decided once, when the screen is made: a level gained while it is open does not add the tab. A
  // level equal to the minimum is enough, so with a minimum of 10 the tab appears at 10 but not at
  // 9.
  m_dailyOpen = levelOf(ctx()) >= minimumDaily(ctx());
  std::vector<VQTabBar::Tab> tabs{{kBranch, "支线任务"}};
  if (m_dailyOpen) tabs.push_back({kDaily, "每日任务"});
  VQTabBar::Options look;
  look.anchor = 1;
  look.font = "title_font.fnt";
  look.height = 65;
  look.norImg = "btn_menu_n.png";
  look.selImg = "btn_menu_s.png";
  look.width1 = 143;
  look.width2 = 183;
  m_tabs = VQTabBar::create(ctx().engine.frames, std::move(tabs),
                            guarded("missions tab", [weak](int tag) {
                              if (auto self = weak.lock()) self->updateMsg(tag);
                            }),
                            look);
  if (engine::NodePtr title = m_layout->getMember("title_node"); title && m_tabs) title->addChild(m_tabs);
}

void View::refreshRedPoints() {
  if (!m_tabs || !ctx().game_util || !ctx().game_mark_data) return;
  // The two arrays run in parallel, entry i of one describing button i of the other; the loop
  // stops at the shorter.
  for (size_t i = 0; i < m_tabs->m_params.size() && i < m_tabs->m_btnTable.size(); ++i) {
    const int tag = m_tabs->m_params[i].tag;
    if (tag == kDaily && !m_dailyOpen) continue;
    // The status is looked up under "task" with the tab's tag as text, the same group that
    // rebuild() writes after a claim.
    ctx().game_util->addRedPointOnParent(m_tabs->m_btnTable[i].get(),
                                         ctx().game_mark_data->getTipsStatus("task", std::to_string(tag)), kDotOffset);
  }
}

// ---- A tab ---------------------------------------------------------------------------------

missions::MissionList& TabControl::rows() const {
  // The lists live in the application context and not in the tab, so they outlast a switch between
  // tabs. The flags that fetch() keeps beside them say whether they were loaded.
  std::optional<missions::MissionList>& list =
      m_daily ? ctx().mission_lists.daily_mission_data : ctx().mission_lists.main_mission_data;
  // An empty list is put in place before the first reply, because the table asks for its row count
  // as soon as it is used. The reference returned is to the stored list, so rebuild() can assign
  // through it.
  if (!list) list = missions::MissionList{};
  return *list;
}

int TabControl::playerLevel() const { return levelOf(ctx()); }

void TabControl::onEnter() {
  // Only daily claims compare levels, so the starting level is taken for that tab alone.
  if (m_daily) m_startLevel = playerLevel();
  fetch();
}

void TabControl::fetch() {
  std::optional<bool>& fetched = m_daily ? ctx().mission_lists.getDailyDataStatus : ctx().mission_lists.getOnceDataStatus;
  // An unset flag means the same as false. When the list was already loaded the stored rows are
  // drawn again and no request goes out.
  if (fetched.value_or(false)) {
    if (auto* v = static_cast<TabView*>(m_view.get())) v->redraw();
    return;
  }
  const char* key = m_daily ? "reward_index" : "reward_once_index";
  std::optional<std::string> url = urlForKey(ctx(), key);
  if (!url || !ctx().network) return;
  std::weak_ptr<controlBase> weak = weak_from_this();
  ctx().network->sendHttpRequest(
      [weak](const std::string&, const host::util_json& reply, int code, const std::string&, const std::string&) {
        auto self = std::static_pointer_cast<TabControl>(weak.lock());
        // The tab can be closed while the request runs, so a late reply must find a living
        // control. A failed status or an empty reply changes neither the flag nor the rows.
        if (!self || self->isDestroyed() || code != kNetOk || !reply) return;
        // Only a fetch that succeeded counts: a failed one is tried again next time.
        (self->m_daily ? self->ctx().mission_lists.getDailyDataStatus : self->ctx().mission_lists.getOnceDataStatus) =
            true;
        self->rebuild(engine::loose::field(reply.value(), "data"), false);
      },
      *url, "GET", json::object(), key, kLoadingFull, false);
}

// Turns a reply into the stored rows and redraws them. Both the first load and a claim end here;
// only a claim also updates the red dot, because only then has the player changed what is left to
// take.
void TabControl::rebuild(const json& data, bool afterClaim) {
  if (m_daily) rows() = missions::dailyList(engine::loose::field(data, "daily"), afterClaim);
  else rows() = missions::branchList(engine::loose::field(data, "once"));
  if (afterClaim && ctx().game_mark_data) {
    // Written before the message below, since the screen reads this mark when it redraws the dots.
    // One claimable row is enough for 1; none gives 0.
    ctx().game_mark_data->updateTipsStatus("task", m_daily ? "102" : "101", json(missions::anyClaimable(rows()) ? 1 : 0));
    updateMsg("refreshRedPoint", nullptr, kViewName);
  }
  if (auto* v = static_cast<TabView*>(m_view.get())) v->redraw();
}

void TabControl::onHandle(const MsgKey& msg, const json& data) {
  std::optional<std::string> id = engine::loose::idText(data);
  // The data is the mission's id, as the cell's button sends it. A message without a readable id
  // is dropped.
  if (!id) return;
  if (msg == "get") claim(*id);
  else if (msg == "go" && m_daily) go(*id);
}

void TabControl::claim(const std::string& id) {
  const char* key = m_daily ? "reward_daily_award" : "reward_once_award";
  std::optional<std::string> url = urlForKey(ctx(), key);
  if (!url || !ctx().network) return;
  std::weak_ptr<controlBase> weak = weak_from_this();
  ctx().network->sendHttpRequest(
      [weak](const std::string&, const host::util_json& reply, int code, const std::string&, const std::string&) {
        auto self = std::static_pointer_cast<TabControl>(weak.lock());
        if (!self || self->isDestroyed() || code != kNetOk || !reply) return;
        const json& data = engine::loose::field(reply.value(), "data");
        if (self->ctx().game_util) self->ctx().game_util->rewardTipsByDataTable(engine::loose::field(data, "reward"));
        // The reply carries the list as it stands after the claim, so the rows are replaced as a
        // whole and no second fetch is needed.
        self->rebuild(data, true);
        if (!self->m_daily) return;
        const int level = self->playerLevel();
        // The level is read again after the reply. Starting at 9 and now at 11, the level-up view
        // opens with 9 and 11, and the start moves to 11, so the next claim does not announce the
        // same levels again.
        if (level > self->m_startLevel) {
          self->openView("jididengji", makeParams({{"startlv", self->m_startLevel}, {"endlv", level}}));
          self->m_startLevel = level;
        }
      },
      *url, "GET", json{{"award_id", id}}, key, kLoadingSmall, false);
}

void TabControl::go(const std::string& id) {
  // Two lookups, from id to kind and from kind to target; a failure in either leaves the target
  // empty.
  std::optional<int> kind = missions::dailyKind(id);
  std::optional<missions::GoTarget> target = kind ? missions::goTargetOf(*kind) : std::nullopt;
  if (!target) return;  // a kind without a feature: nothing happens
  // The home name is set to this screen before the feature opens; Control::onCreate sets it back
  // to the town.
  setHomeName(std::string(kViewName));
  ctx().mission_lists.clear();
  if (target->clearMapinfo && ctx().game_data) ctx().game_data->clearCacheNetData("mapinfo");
  // The parameters are stored as JSON text and parsed here. The text must be valid, as a failed
  // parse throws; a target without any passes null.
  openView(target->view, target->params ? makeParams(json::parse(target->params)) : nullptr);
}

void TabView::onCreate() {
  consumeTouch(false);  // the screen's tab bar and close button stay reachable
  ctx().engine.frames.addSpriteFramesWithFile(std::string(kIconSheet));
  ctx().engine.frames.addSpriteFramesWithFile(std::string(kMissionSheet));
  m_layout = host::LayoutNode::create(kTabLayout);
  if (!m_layout) {
    cclog("game_mission_scene: no layout", std::string(kTabLayout));
    return;
  }
  m_rootView->addChild(m_layout);
  engine::NodePtr holder = m_layout->getMember("main_misssion_list");
  if (!holder) return;
  const engine::Size size = holder->getContentSize();
  std::weak_ptr<viewBase> weak = weak_from_this();
  host::TableViewHandler h;
  // The table asks for its size and cells through the control each time, so both follow the stored
  // rows without a copy in the view. With the view or its control gone it counts 0 rows.
  h.numberOfCells = [weak](host::TableView&) {
    auto self = std::static_pointer_cast<TabView>(weak.lock());
    auto c = self ? std::static_pointer_cast<TabControl>(self->control()) : nullptr;
    return c ? static_cast<int>(c->rows().size()) : 0;
  };
  h.cellSize = [size](host::TableView&, int) { return engine::Size{size.width, kCellHeight}; };
  // The cell offered for reuse is ignored and a new one built, so no icon, caption or callback of
  // an earlier row can linger.
  h.cellAtIndex = [weak](host::TableView&, int index, host::TableViewCellPtr) -> host::TableViewCellPtr {
    auto cell = host::TableViewCell::create();
    auto self = std::static_pointer_cast<TabView>(weak.lock());
    auto c = self ? std::static_pointer_cast<TabControl>(self->control()) : nullptr;
    // An index outside the rows gives a blank cell without children, which cellTouched recognises
    // and ignores.
    if (!c || index < 0 || static_cast<size_t>(index) >= c->rows().size()) return cell;
    const missions::MissionRow row = c->rows()[static_cast<size_t>(index)];
    auto item = host::LayoutNode::create(kCellLayout);
    if (!item) return cell;
    cell->addChild(item);
    AppContext& ctx = self->ctx();
    TablePtr config = ctx.config.getConfigTable(c->m_daily ? "daily_mission" : "main_mission");
    // The row holds the player's progress; name, story, icon and rewards come from the table entry
    // with the same id.
    const json* cfg = config ? engine::loose::find(*config, row.id) : nullptr;
    // A named empty object, so that `r` refers to something that lives as long as the function
    // when the entry is missing. Its fields then read as absent and the texts come out empty.
    const json none = json::object();
    const json& r = cfg ? *cfg : none;
    auto text = [&](std::string_view member, const json& v) {
      if (auto label = item->getLabelTTF(member)) label->setString(engine::loose::idText(v).value_or(""));
    };
    text("mission_name", engine::loose::field(r, "name"));
    text("mission_info", engine::loose::field(r, "story"));
    if (engine::NodePtr icon = item->getMember("iconNode")) {
      // A missing quality counts as "1", which draws "renwu_bg_img_1.png".
      const std::string quality = engine::loose::idText(engine::loose::field(r, "quality")).value_or("1");
      if (auto bg = engine::Sprite::createWithSpriteFrameName("renwu_bg_img_" + quality + ".png")) icon->addChild(bg);
      const std::string name = engine::loose::idText(engine::loose::field(r, "icon")).value_or("");
      if (!name.empty()) {
        if (auto pic = engine::Sprite::createWithSpriteFrameName(name + ".png")) icon->addChild(pic);
      }
    }
    if (engine::NodePtr rewards = item->getMember("rewar_node"); rewards && ctx.game_util) {
      const json& list = engine::loose::field(r, "reward");
      float x = 0;
      if (list.is_array()) {
        for (size_t k = 0; k < list.size(); ++k) {
          const json& tuple = list[k];
          std::optional<RewardDisplay> shown = ctx.game_util->getRewardByItemTable(tuple);
          // A reward that cannot be drawn is left out before x moves on, so the row shows no gap,
          // yet the next icon's tag still follows its place in the list.
          if (!shown || !shown->icon) continue;
          // The icon knows its reward: one that failed to draw shifts no other.
          shown->icon->setTag(kRewardIconTag + static_cast<int>(k));
          shown->icon->setScale(kRewardScale);
          shown->icon->setPosition(x, 0);
          rewards->addChild(shown->icon);
          // The icon is already in the scene tree here, placed and scaled, when the light is added
          // to it.
          ctx.game_util->addRewardLight(tuple, shown->icon.get());
          // The caption is the name, an "x" and the tuple's third element: "Gem" with 50 reads
          // "Gemx50". A tuple with fewer than three elements shows 0.
          auto label = engine::LabelTTF::create(shown->name.value_or("") + "x" + engine::loose::idText(tuple.size() > 2 ? tuple[2] : json(0)).value_or("0"),
                                                "Arial-BoldMT", 16);
          label->setPosition(x, -45);
          const float width = label->getContentSize().width;
          // The room is 100 less 6, so a caption 188 wide is scaled by 94 / 188 = 0.5, while one
          // of 94 or less keeps its size.
          if (width > kRewardStep - kCaptionGap) label->setScale((kRewardStep - kCaptionGap) / width);
          rewards->addChild(label);
          x += kRewardStep;
        }
      }
    }
    auto show = [&](std::string_view member, bool visible) {
      if (engine::NodePtr n = item->getMember(member)) n->setVisible(visible);
    };
    // The goal is tested before the status. An unmet goal shows the go button on the daily tab and
    // the plain "not yet" node on the branch tab; a met one shows the claim parts or the taken
    // mark, depending on the status.
    const bool met = row.goalMet();
    show("nowNode", met && row.status == missions::kClaimable);
    show("nowBoard", met && row.status == missions::kClaimable);
    show("overNode", met && row.status == missions::kTaken);
    show("goNode", !met && c->m_daily);
    show("noNode", !met && !c->m_daily);
    show("noBoard", !met);
    const std::string id = row.id;
    // The layout item keeps this callback for as long as the cell exists, so it holds its own copy
    // of the id and only a weak hold on the control.
    std::weak_ptr<controlBase> weakControl = c;
    item->bindCallback("onItemBtnClick", guarded("mission cell", [weakControl, id](host::ControlButton& b) {
                         auto control = weakControl.lock();
                         if (!control) return;
                         // Any tag other than the go button's is taken as a claim. The id travels
                         // as the message data, from which TabControl::onHandle reads it.
                         control->updateMsg(b.getTag() == kGoButtonTag ? "go" : "get", json(id));
                       }));
    return cell;
  };
  h.cellTouched = [weak](host::TableView&, const host::TableViewCellPtr& cell, engine::Vec2 at) {
    auto self = std::static_pointer_cast<TabView>(weak.lock());
    auto c = self ? std::static_pointer_cast<TabControl>(self->control()) : nullptr;
    if (!c || !cell || !self->ctx().game_util || cell->getChildren().empty()) return;
    // A touch on one of the first four reward icons describes that reward.
    auto item = std::dynamic_pointer_cast<host::LayoutNode>(cell->getChildren().front());
    engine::NodePtr rewards = item ? item->getMember("rewar_node") : nullptr;
    const size_t index = static_cast<size_t>(cell->getIdx());
    if (!rewards || index >= c->rows().size()) return;
    TablePtr config = self->ctx().config.getConfigTable(c->m_daily ? "daily_mission" : "main_mission");
    const json* cfg = config ? engine::loose::find(*config, c->rows()[index].id) : nullptr;
    const json& list = cfg ? engine::loose::field(*cfg, "reward") : json();
    size_t n = 0;
    for (const auto& child : rewards->getChildren()) {
      if (child->getTag() < kRewardIconTag) continue;  // the names under the icons
      if (n >= kDescribedRewards || !list.is_array()) break;
      // The place in the list comes from the tag and not from n. If the reward at place 0 was not
      // drawn, the first icon has tag 1001 and rightly describes entry 1.
      const size_t k = static_cast<size_t>(child->getTag() - kRewardIconTag);
      // A child's bounding box is in its parent's coordinates, so the touch point is converted
      // into those of the rewards node first.
      if (k < list.size() && child->boundingBox().containsPoint(rewards->convertToNodeSpace(at))) {
        self->ctx().game_util->openDescriptionPopView(list[k][0], list[k][1], *c);
        return;
      }
      // Counts icons and not children, as the captions stand between them in the same node.
      ++n;
    }
  };
  m_list = host::EventListView::create(size, std::move(h));
  holder->addChild(m_list);
}

void TabView::redraw() {
  if (!m_list) return;
  m_list->reloadData();
  // The list was made empty; once it has rows it starts at its top (later loads keep the
  // offset the player scrolled to).
  auto c = std::static_pointer_cast<TabControl>(control());
  // m_shownTop is set on the first load that has rows, not on the first call; an empty load would
  // otherwise use up the one jump to the top.
  if (!m_shownTop && c && !c->rows().empty()) {
    m_shownTop = true;
    m_list->setContentOffset({0, m_list->minContainerOffset().y}, false);
  }
}

ScreenFactory screenFactory() { return makeScreen<Model, Control, View>(); }

// The two tabs share all three classes. The flag is captured by value, as the factory runs after
// this call has returned, and goes to the control alone; the view asks the control when it needs
// to know which tab it is.
ScreenFactory tabFactory(bool daily) {
  return ScreenFactory{[] { return newObject<TabModel>(); },
                       [daily] { return newObject<TabControl>(daily); },
                       [] { return newObject<TabView>(); }};
}

}  // namespace game::ui::game_mission_scene
