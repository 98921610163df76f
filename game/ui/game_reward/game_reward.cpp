// The welfare screen and what its list tabs share (see game_reward.h).
#include "game/ui/game_reward/game_reward.h"

#include "engine/core/layer.h"
#include "engine/platform/loose.h"
#include "engine/render/label_ttf.h"
#include "engine/render/sprite.h"
#include "engine/render/sprite_frame_cache.h"
#include "game/context.h"
#include "game/game_mark_data.h"
#include "game/guide/guide_chain.h"
#include "game/heroes/hero_screen_support.h"
#include "game/like_oo/make_screen.h"
#include "game/shared/debug.h"
#include "game/shared/game_util.h"
#include "game/shared/trackback.h"
#include "game/widget/vq_tab_bar.h"
#include "host/anim/layout_node.h"
#include "host/ui/control_button.h"
#include "host/ui/table_view.h"

namespace game::ui::game_reward {

namespace loose = engine::loose;

namespace {

constexpr std::string_view kLayout = "ccb/ui_reward_scene.ccbi";
constexpr std::string_view kBannerSheet = "ccbResources/reward/ui_reward_banner.plist";
constexpr std::string_view kTopBar = "game_main_scene/user_info_node";
constexpr std::string_view kPointer = "guide/guide_dialog_pop";
constexpr engine::Vec2 kDotOffset{40, 20};

constexpr std::string_view kTabLayout = "ccb/ui_reward_pop.ccbi";
constexpr std::string_view kRowLayout = "ccb/ui_reward_item.ccbi";
constexpr std::string_view kMissionBanners = "mission_banner/mission_banner.plist";
constexpr float kRowHeight = 125;
constexpr float kRewardScale = 0.8f;
constexpr float kNameSize = 26;
constexpr float kNameScale = 0.6f;
// About 1.077: a frame 404 wide is drawn 435 wide.
constexpr float kBannerStretch = 435.0f / 404.0f;
// The tag of the first tuple's icon. fillStrip numbers icons from it and the touch handler
// subtracts it to get back to the tuple, so both must keep the same base: tag 103 is index 2.
constexpr int kFirstRewardTag = 101;
constexpr int kDescribedRewards = 4;

}  // namespace

// ---- The screen ----------------------------------------------------------------------------

void reward_model::onCreate() {
  // Chosen before the data is asked for, so onEnter finds it set. Without parameters firstTab gets
  // null.
  m_curBtnID = welfare::firstTab(m_params ? &m_params->data : nullptr);
  getData();
}

void reward_control::onCreate() {
  m_cur_view.clear();
  ctx().mission_lists.reset();
  setHomeName("game_main_scene");
  controlBase::onCreate();
}

void reward_control::onEnter() {
  auto* v = static_cast<reward_view*>(m_view.get());
  auto model = std::static_pointer_cast<reward_model>(m_model);
  // This only marks the bar; the tab's view opens when the tag queued below reaches onHandle.
  if (v && v->m_tabs && model && model->m_curBtnID) v->m_tabs->setCurrentTag(*model->m_curBtnID);
  // An unknown first tag is queued too and opens nothing.
  if (model) updateMsg(model->m_curBtnID.value_or(0));
  if (v) v->refreshRedPoints();
}

void reward_control::onHandle(const MsgKey& msg, const json&) {
  // Tested ahead of the tab lookup because the close tag is a number too and arrives the same way
  // as a tab's tag.
  if (msg == kCloseTag) {
    ctx().mission_lists.clear();
    if (!m_cur_view.empty()) closeView(m_cur_view);
    m_cur_view.clear();
    updateMsg("dataChanged", nullptr, kTopBar);
    updateMsg("close", nullptr, kPointer);
    updateMsg("game_reward_close", nullptr, "parent");
    closeView();
    return;
  }
  if (msg == "refreshRedPoint") {
    if (auto* v = static_cast<reward_view*>(m_view.get())) v->refreshRedPoints();
    return;
  }
  if (msg == "check_guide") {
    // m_stage stays null when the layout could not be created, and the tutorial rule is then not
    // run.
    if (auto* v = static_cast<reward_view*>(m_view.get()); v && v->m_stage)
      guide::runGuideRule(ctx(), kViewName, v->m_stage);
    return;
  }
  // Whatever is left is read as a tab tag. A message that is no number, or a number that is no
  // tab, returns before anything is closed, so the open tab view stays. A known tag closes the
  // open view first, even if it is the same one, which is then opened afresh.
  std::optional<int64_t> tag = msg.number();
  std::optional<std::string_view> view = tag ? welfare::tabView(static_cast<int>(*tag)) : std::nullopt;
  if (!view) return;
  if (!m_cur_view.empty()) closeView(m_cur_view);
  // Remembered so that the next tab change or the close can close this view by name.
  m_cur_view = std::string(*view);
  openView(m_cur_view);
}

void reward_view::onCreate() {
  ctx().engine.frames.addSpriteFramesWithFile(std::string(kBannerSheet));
  m_layout = host::LayoutNode::create(kLayout);
  if (!m_layout) {
    cclog("game_reward: no layout", std::string(kLayout));
    // Leaves m_tabs and m_stage null; the methods that use them test for that.
    return;
  }
  m_rootView->addChild(m_layout);
  // The callbacks hold the view weakly: the view owns the layout and the bar, so a strong pointer
  // kept in their callbacks would form a cycle and keep all of them alive. A press after the view
  // is gone does nothing.
  std::weak_ptr<viewBase> weak = weak_from_this();
  m_layout->bindCallback("onMainUpBtnClick", guarded("welfare close", [weak](host::ControlButton& b) {
                           // The callback is bound by name, so the tag is checked to let only the
                           // close button through.
                           if (b.getTag() != kCloseTag) return;
                           if (auto self = weak.lock()) self->updateMsg(kCloseTag);
                         }));
  std::vector<VQTabBar::Tab> tabs;
  for (const welfare::WelfareTab& t : welfare::welfareTabs()) tabs.push_back({t.tag, std::string(t.title)});
  VQTabBar::Options look;
  look.anchor = 1;
  look.font = "title_font.fnt";
  look.height = 65;
  look.norImg = "btn_menu_n.png";
  look.selImg = "btn_menu_s.png";
  look.width1 = 143;
  look.width2 = 183;
  // A press on another tab selects it on the bar and sends its tag.
  m_tabs = VQTabBar::create(ctx().engine.frames, std::move(tabs), guarded("welfare tab", [weak](int tag) {
                              auto self = std::static_pointer_cast<reward_view>(weak.lock());
                              if (!self) return;
                              if (self->m_tabs) self->m_tabs->switchToTag(tag);
                              self->updateMsg(tag);
                            }),
                            look);
  if (engine::NodePtr title = m_layout->getMember("title_node"); title && m_tabs) {
    title->addChild(m_tabs, 1000);
    // The content height as y puts the bar at the top edge of title_node.
    m_tabs->setPosition(0, title->getContentSize().height);
  }
  m_stage = std::make_shared<heroes::LayoutGuideStage>(m_layout, std::map<std::string, std::string, std::less<>>{});
}

void reward_view::refreshRedPoints() {
  if (!m_tabs || !ctx().game_util || !ctx().game_mark_data) return;
  // Button i belongs to tab i, so the loop ends at the shorter of the two lists. The tab's tag as
  // text is the key of its badge, for example "reward" with "101".
  for (size_t i = 0; i < m_tabs->m_params.size() && i < m_tabs->m_btnTable.size(); ++i) {
    const std::string sub = std::to_string(m_tabs->m_params[i].tag);
    ctx().game_util->addRedPointOnParent(m_tabs->m_btnTable[i].get(), ctx().game_mark_data->getTipsStatus("reward", sub),
                                         kDotOffset);
  }
}

ScreenFactory screenFactory() { return makeScreen<reward_model, reward_control, reward_view>(); }

// ---- The list tabs -------------------------------------------------------------------------

void RewardListView::onCreate() {
  consumeTouch(false);  // the screen's tab bar and close button stay reachable
  ctx().engine.frames.addSpriteFramesWithFile(std::string(kMissionBanners));
  ctx().engine.frames.addSpriteFramesWithFile("mission/mission.plist");  // the row's boards and buttons
  m_layout = host::LayoutNode::create(kTabLayout);
  if (!m_layout) {
    cclog("game_reward: no layout", std::string(kTabLayout));
    return;
  }
  m_rootView->addChild(m_layout, 10);
  m_layout->bindCallback("onMainBtnClick", [](host::ControlButton&) {});
}

std::shared_ptr<engine::Layer> RewardListView::getChuanqiCardLayer() const {
  return m_layout ? m_layout->getLayer("chuanqi_card_layer") : nullptr;
}

// Does nothing without a layout or its `reward_list` node. The rows come from the tab's rowCount,
// fillRow and rowRewards, which are asked through the handler below while the list lives, so the
// data behind them must already be up to date when this is called.
void RewardListView::rebuildList() {
  engine::NodePtr holder = m_layout ? m_layout->getMember("reward_list") : nullptr;
  if (!holder) return;
  if (m_list) m_list->removeFromParent();
  // Drops the old row layouts. An entry stays null until the list builds that row's cell, so users
  // of m_items must test it.
  m_items.assign(rowCount(), nullptr);
  const engine::Size size = holder->getContentSize();
  std::weak_ptr<viewBase> weak = weak_from_this();
  host::TableViewHandler h;
  h.numberOfCells = [weak](host::TableView&) {
    auto self = std::static_pointer_cast<RewardListView>(weak.lock());
    // Asked anew on each call rather than captured, so the count follows the tab's current data; 0
    // once the view is gone.
    return self ? static_cast<int>(self->rowCount()) : 0;
  };
  h.cellSize = [size](host::TableView&, int) { return engine::Size{size.width, kRowHeight}; };
  // The cell offered for reuse is ignored: each request builds a new cell and row layout, so no
  // state of another row can remain in it.
  h.cellAtIndex = [weak](host::TableView&, int index, host::TableViewCellPtr) -> host::TableViewCellPtr {
    auto cell = host::TableViewCell::create();
    auto self = std::static_pointer_cast<RewardListView>(weak.lock());
    // An index outside the current rows gives an empty cell rather than a call to fillRow, which
    // can then rely on a valid index.
    if (!self || index < 0 || static_cast<size_t>(index) >= self->rowCount()) return cell;
    auto item = host::LayoutNode::create(kRowLayout);
    if (!item) return cell;
    cell->addChild(item);
    self->fillRow(*item, static_cast<size_t>(index));
    // m_items was sized at the rebuild while rowCount is read live, hence the separate bound.
    if (static_cast<size_t>(index) < self->m_items.size()) self->m_items[static_cast<size_t>(index)] = item;
    return cell;
  };
  h.cellTouched = [weak](host::TableView&, const host::TableViewCellPtr& cell, engine::Vec2 at) {
    auto self = std::static_pointer_cast<RewardListView>(weak.lock());
    // A cell without children is one of the empty ones returned above and has no rewards to
    // describe.
    if (!self || !cell || cell->getChildren().empty() || !self->ctx().game_util || !self->control()) return;
    auto item = std::dynamic_pointer_cast<host::LayoutNode>(cell->getChildren().front());
    engine::NodePtr strip = item ? item->getMember("reward_node") : nullptr;
    const size_t index = static_cast<size_t>(cell->getIdx());
    if (!strip || index >= self->rowCount()) return;
    const json rewards = self->rowRewards(index);
    // The icons' bounding boxes are in the strip's coordinates, so the touch point is converted to
    // them before the comparison.
    const engine::Vec2 p = strip->convertToNodeSpace(at);
    // The first four icons describe their reward; the walk stops at the first missing tag.
    for (int tag = kFirstRewardTag; tag < kFirstRewardTag + kDescribedRewards; ++tag) {
      engine::NodePtr icon = strip->getChildByTag(tag);
      if (!icon) break;
      const size_t n = static_cast<size_t>(tag - kFirstRewardTag);
      if (icon->boundingBox().containsPoint(p) && rewards.is_array() && n < rewards.size()) {
        self->ctx().game_util->openDescriptionPopView(rewards[n][0], rewards[n][1], *self->control());
        return;
      }
    }
  };
  m_list = host::EventListView::create(size, std::move(h));
  m_list->setTouchPriority(1);
  holder->addChild(m_list);
  m_list->reloadData();
  m_list->setContentOffset({0, m_list->minContainerOffset().y}, false);  // filled from the top
}

// Draws one icon and one caption per reward tuple into the row's `reward_node`. `shift` moves the
// whole series in units of one slot, a quarter of the strip's width: with a width of 400 the third
// icon stands at 400 x (0.25 x 2 + 0.1) = 240 for shift 0, and at 290 for shift 0.5.
void RewardListView::fillStrip(host::LayoutNode& item, const json& rewards, float shift) {
  engine::NodePtr strip = item.getMember("reward_node");
  if (!strip) return;
  // Cleared before the checks below, so filling again does not stack icons, and rewards that are
  // no array leave the strip empty.
  strip->removeAllChildren();
  if (!rewards.is_array() || !ctx().game_util) return;
  const engine::Size size = strip->getContentSize();
  int i = 0;
  for (const json& tuple : rewards) {
    // Counted before the tuple is looked up, so one that cannot be shown still uses up its slot
    // and its tag. The tag therefore always gives the tuple's index in `rewards`, whatever was
    // skipped.
    ++i;
    std::optional<RewardDisplay> shown = ctx().game_util->getRewardByItemTable(tuple);
    if (!shown || !shown->icon) continue;
    const float x = size.width * (0.25f * (static_cast<float>(i - 1) + shift) + 0.1f);
    shown->icon->setScale(kRewardScale);
    shown->icon->setPosition(x, size.height * 0.58f);
    // i starts at 1 here, hence the - 1: the third tuple gets 101 - 1 + 3 = 103.
    strip->addChild(shown->icon, 0, kFirstRewardTag - 1 + i);
    ctx().game_util->addRewardLight(tuple, shown->icon.get());
    // The amount is the tuple's third element. A shorter tuple, or an amount that gives no text,
    // does not stop the row from being drawn; "0" is the fallback text.
    const std::string count = loose::idText(tuple.is_array() && tuple.size() > 2 ? tuple[2] : json(0)).value_or("0");
    auto label = engine::LabelTTF::create(shown->name.value_or("") + "x" + count, "Arial-BoldMT", kNameSize);
    // Drawn at size 26 and scaled by 0.6, the caption appears at about 15.6.
    label->setScale(kNameScale);
    label->setPosition(x, size.height * 0.03f);
    strip->addChild(label);
  }
}

void RewardListView::setBanner(const std::string& frame) {
  engine::NodePtr holder = m_layout ? m_layout->getMember("bannerNode") : nullptr;
  if (!holder) return;
  // Made before the old banner is removed, so an unknown frame name is logged and the banner
  // already there stays.
  auto sprite = engine::Sprite::createWithSpriteFrameName(frame + ".png");
  if (!sprite) {
    cclog("game_reward: no banner", frame);
    return;
  }
  holder->removeAllChildren();
  const engine::Size size = holder->getContentSize();
  sprite->setAnchorPoint({0.5f, 0.5f});
  sprite->setPosition(size.width / 2, size.height / 2);
  // Only the width is stretched; the height stays that of the frame.
  sprite->setScaleX(kBannerStretch);
  holder->addChild(sprite);
}

}  // namespace game::ui::game_reward
