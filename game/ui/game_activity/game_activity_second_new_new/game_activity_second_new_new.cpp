/*
 * Shows today's chapter of an activity as a horizontal row of difficulty cells and acts on the
 * taps in them. The model requests the record for that chapter and puts the same json table in the
 * shared cache, so a purchase stored there changes what this screen computes. Cells post messages
 * instead of acting themselves; the control applies the rules, opens the battle or the buy pop,
 * and has the view redraw after a purchase. Difficulties count from 1 in messages and tags but
 * from 0 in the vector of ids.
 */
#include "game/ui/game_activity/game_activity_second_new_new/game_activity_second_new_new.h"

#include <fmt/format.h>

#include "engine/platform/loose.h"
#include "engine/render/clipping_rect_node.h"
#include "engine/render/label_ttf.h"
#include "engine/render/scale9_sprite.h"
#include "engine/render/sprite.h"
#include "engine/render/sprite_frame_cache.h"
#include "game/activity/daily_activity.h"
#include "game/context.h"
#include "game/game_data.h"
#include "game/game_mark_data.h"
#include "game/game_url_config.h"
#include "game/like_oo/make_screen.h"
#include "game/shared/game_util.h"
#include "game/shop/layout_helpers.h"
#include "host/anim/layout_node.h"
#include "host/anim/qx_anim_node.h"
#include "host/ui/control_button.h"
#include "host/ui/table_view.h"

namespace game::ui::game_activity_game_activity_second_new_new {

namespace loose = engine::loose;
namespace rules = game::activity;

namespace {

// Messages 11 to 13 stand for the first to the third reward, so 12 gives reward index 1.
constexpr int kRewardBase = 11;
// Bounds the message range, the marker nodes and the icons. The x shares in fillCell are an array
// of this size with three values written out, so a larger number alone would put the extra icons
// at x 0.
constexpr int kShownRewards = 3;

double num(const json& v) { return loose::toNumber(v).value_or(0); }

// The result is a reference, so a missing table needs a json that outlives the call. The static
// null serves for that, and callers then fall back on their own defaults.
const json& row(const TablePtr& table, const std::string& id) {
  static const json none;
  return table ? loose::field(*table, id) : none;
}

// Missing game data or a value that is no number reads as 0, so a level of 0 locks each difficulty
// whose minimum is higher.
double statusNumber(AppContext& cx, std::string_view key) {
  return cx.game_data ? num(cx.game_data->getUserStatusDataByKey(key)) : 0;
}

}  // namespace

// ---- Model ---------------------------------------------------------------------------------

std::optional<std::string> Model::todayChapter() {
  AppContext& cx = ctx();
  // Both tables are stored before activeRow is called below, because it reads m_active. Until this
  // method has run, activeRow and chapterRow return null rows.
  m_active = cx.config.getConfigTable("active");
  m_chapters = cx.config.getConfigTable("active_chapter");
  // The day comes from the server_time status and not from the device clock.
  const int weekday = rules::activityWeekday(static_cast<int>(cx.time_util.gmTime(statusNumber(cx, "server_time")).wday));
  return rules::chapterForDay(activeRow(), m_chapters ? *m_chapters : json::object(), weekday);
}

// Without a chapter for today this ends before getData, so no request is sent and only a log line
// remains.
void Model::onCreate() {
  m_key = m_params ? loose::idText(m_params->get("key")).value_or("") : "";
  std::optional<std::string> chapter = todayChapter();
  if (!chapter) {
    cclog("activity " + m_key + " has no chapter: nothing opens");
    return;
  }
  std::optional<std::string> url = urlForKey(ctx(), "active_index");
  getData(url.value_or(""), json{{"chapter", *chapter}});
}

void Model::onEnter() {
  // The day may have moved with the reply's clock: the screen shows today's chapter.
  m_chapter = todayChapter().value_or("");
  m_detailTable = ctx().config.getConfigTable("active_detail");
  m_details.clear();
  const json& details = loose::field(chapterRow(), "active_detail");
  if (details.is_array())
    for (const json& id : details)
      if (auto text = loose::idText(id)) m_details.push_back(*text);
  // An absent reply becomes an empty object, since the table is dereferenced on the next line and
  // then shared through the cache.
  if (!m_data) m_data = std::make_shared<json>(json::object());
  rules::resetTags(*m_data);
  // The record stays one table: the cache holds the model's own.
  if (ctx().game_data) ctx().game_data->cacaheNetData(std::string(rules::kActivityDataKey), m_data);
}

// These look the row up at each call and keep no reference, so they follow m_chapter and the table
// pointers when onEnter replaces them.
const json& Model::activeRow() const { return row(m_active, m_key); }
const json& Model::chapterRow() const { return row(m_chapters, m_chapter); }
const json& Model::detailRow(const std::string& id) const { return row(m_detailTable, id); }

double Model::attemptsLeft() const {
  // Read from the record at each call, so an entry replaced by the buy pop counts at once. Without
  // a record an empty object goes in, and the chapter's config row decides the number.
  return rules::attemptsLeft(m_data ? *m_data : json::object(), chapterRow(), m_chapter);
}

// ---- Control -------------------------------------------------------------------------------

void Control::onEnter() { ctx().game_sound.playMusic(GameSound::music().at("background_home"), true); }

void Control::onHandle(const MsgKey& msg, const nlohmann::json& data) {
  auto view = std::dynamic_pointer_cast<View>(m_view);
  if (msg == "back") {
    if (ctx().game_mark_data) ctx().game_mark_data->clearTipsStatus("active_show");
    goBack(true);
  } else if (msg == "buy") {
    buy();
  } else if (msg == "cellBtnClick") {
    // The data is the tag fillCell gave the button, kChallengeBase + n, so the third difficulty
    // arrives as kChallengeBase + 3 and challenge gets 3.
    challenge(loose::wholeInt(num(data), 0, 0, loose::kIntMax) - kChallengeBase);
  } else if (msg.isNumber() && *msg.number() >= kRewardBase && *msg.number() < kRewardBase + kShownRewards) {
    // The message number picks the reward and the data picks the difficulty: message 12 with data
    // 2 means the second reward of m_details[1]. The range test keeps a bad difficulty from
    // indexing the vector.
    const int n = loose::wholeInt(num(data));
    const json& rewards = loose::field(model().detailRow(n >= 1 && n <= static_cast<int>(model().m_details.size())
                                                             ? model().m_details[static_cast<size_t>(n - 1)]
                                                             : std::string()),
                                       "reward");
    const size_t k = static_cast<size_t>(*msg.number() - kRewardBase);
    // The description pop needs the first two elements of a reward, so a shorter or non-array one
    // is ignored.
    if (rewards.is_array() && k < rewards.size() && rewards[k].is_array() && rewards[k].size() >= 2 && ctx().game_util)
      ctx().game_util->openDescriptionPopView(rewards[k][0], rewards[k][1], *this);
  } else if (msg == "buy_success" || msg == "quick_buy_callback") {
    // A change in attempts touches the counter, the add mark and the greyed challenge labels in
    // the cells, so both the counter and the list are redrawn.
    if (view) {
      view->updateShengYuCounts();
      view->refreshListView();
    }
  }
}

// Attempts are tested first, then the position, and only then does checkChallenge weigh the
// difficulty's own conditions. A result other than Battle or BuyEnergy ends without a message.
void Control::challenge(int n) {
  AppContext& cx = ctx();
  Model& m = model();
  // With no attempts left fillCell greys the label but leaves an unlocked button touchable, so a
  // tap still gets here and is answered with the tip.
  if (m.attemptsLeft() <= 0) {
    if (cx.game_util) cx.game_util->addMoveTips("今日活动次数已耗尽!");
    return;
  }
  if (n < 1 || n > static_cast<int>(m.m_details.size())) return;
  const std::string& id = m.m_details[static_cast<size_t>(n - 1)];
  const rules::ChallengeCheck check =
      rules::checkChallenge(m.attemptsLeft(), m.detailRow(id), statusNumber(cx, "level"), statusNumber(cx, "action_point"));
  if (check.kind == rules::ChallengeCheck::Battle) {
    openView("battle", makeParams({{"battle_type", 2},
                                   {"active_id", id},
                                   {"chapter", m.m_chapter},
                                   {"stage_name", loose::field(m.activeRow(), "active_name")},
                                   {"tag", n}}));
  } else if (check.kind == rules::ChallengeCheck::BuyEnergy && cx.game_util) {
    cx.game_util->quick_to_buy_common_func({{"openType", rules::kDifficultyOpenType}, {"buy_type", 1}});
  }
}

void Control::buy() {
  AppContext& cx = ctx();
  Model& m = model();
  // The entry is a pointer into the record and may be null. checkBuy alone decides the outcome,
  // and the switch below only turns it into a tip or the pop.
  const json* entry = m.m_data ? rules::chapterEntry(*m.m_data, m.m_chapter) : nullptr;
  const rules::BuyCheck check = rules::checkBuy(entry, m.chapterRow(), statusNumber(cx, "coin"));
  auto tip = [&](const char* text) {
    if (cx.game_util) cx.game_util->addMoveTips(text);
  };
  switch (check.kind) {
    case rules::BuyCheck::Nothing:
      break;
    case rules::BuyCheck::AttemptsRemain:
      tip("当前活动次数未耗尽!");
      break;
    case rules::BuyCheck::SoldOut:
      tip("今日活动次数已耗尽!");
      break;
    case rules::BuyCheck::CoinShort:
      tip("钻石不足，请充值!");
      break;
    case rules::BuyCheck::Offer:
      // Nothing is bought yet: the pop sends the request and reports back with "buy_success",
      // which onHandle answers with a redraw.
      openView("game_activity/game_activity_second_new_new/game_activity_buy",
               makeParams({{"chapterId", m.m_chapter}, {"need_money", check.price}}));
      break;
  }
}

// ---- View ----------------------------------------------------------------------------------

void View::onCreate() {
  // Loaded before the list is built because fillCell finds its frame and difficulty pictures by
  // name; a name not found leaves the sprite's current picture in place.
  ctx().engine.frames.addSpriteFramesWithFile("activity/activity.plist");
  m_layout = host::LayoutNode::create("ccb/activity/ui_activity_scene_new_2.ccbi");
  auto c = std::dynamic_pointer_cast<Control>(control());
  if (!m_layout || !c) return;
  m_rootView->addChild(m_layout);
  // The map turns two button tags into the text messages that onHandle compares with.
  shop::bindTags(*m_layout, "onMainBtnClick", *this, {{kTagBack, "back"}, {kTagAdd, "buy"}});
  shop::setText(*m_layout, "activity_name", loose::idText(loose::field(c->model().activeRow(), "active_name")).value_or(""));
  // Runs before the list holder is looked up, so the counter is filled even if the layout lacks
  // that node.
  updateShengYuCounts();

  engine::NodePtr holder = m_layout->getMember("srollView_layer");
  if (!holder) return;
  holder->removeAllChildren();
  std::weak_ptr<View> weak = std::static_pointer_cast<View>(shared_from_this());
  // The list is a child of the holder and keeps these callbacks, so a strong pointer to the holder
  // would close a cycle.
  std::weak_ptr<engine::Node> weakHolder = holder;
  host::TableViewHandler h;
  h.numberOfCells = [weak](host::TableView&) {
    auto self = weak.lock();
    auto ctl = self ? std::dynamic_pointer_cast<Control>(self->control()) : nullptr;
    return ctl ? static_cast<int>(ctl->model().m_details.size()) : 0;
  };
  h.cellSize = [weakHolder](host::TableView&, int) {
    engine::NodePtr n = weakHolder.lock();
    return engine::Size{static_cast<float>(kCellWidth), n ? n->getContentSize().height : 0.0f};
  };
  h.cellAtIndex = [weak](host::TableView&, int index, host::TableViewCellPtr cell) -> host::TableViewCellPtr {
    if (!cell) cell = host::TableViewCell::create();
    auto self = weak.lock();
    if (!self) return cell;
    std::shared_ptr<host::LayoutNode> item;
    // A recycled cell still has its layout as first child, so loading the ccbi and binding the
    // buttons happen once per cell. Whatever fillCell leaves untouched therefore stays from the
    // difficulty shown before.
    if (!cell->getChildren().empty()) item = std::dynamic_pointer_cast<host::LayoutNode>(cell->getChildren().front());
    if (!item) {
      cell->removeAllChildren();
      item = host::LayoutNode::create("ccb/activity/ui_activity_item_new_2.ccbi");
      if (!item) return cell;
      cell->addChild(item);
      // The buttons read the cell's own tag at press time, so a reused cell answers for the
      // difficulty it shows now.
      item->bindCallback("onCellBtnClick", [weak](host::ControlButton& b) {
        if (auto v = weak.lock()) v->updateMsg("cellBtnClick", b.getTag());
      });
      // The item keeps this callback, so capturing the item strongly would make it hold itself
      // alive.
      std::weak_ptr<host::LayoutNode> weakItem = item;
      item->bindCallback("onBtnClick", [weak, weakItem](host::ControlButton& b) {
        auto v = weak.lock();
        auto it = weakItem.lock();
        auto present = it ? it->getControlButton("present_btn") : nullptr;
        // Two numbers go out: the pressed button's tag names the reward, and the tag of
        // present_btn less kChallengeBase gives the difficulty.
        if (v && present) v->updateMsg(b.getTag(), present->getTag() - kChallengeBase);
      });
    }
    self->fillCell(*item, index + 1);
    return cell;
  };
  const engine::Size size = holder->getContentSize();
  m_list = host::EventListView::create(size, std::move(h), host::ScrollViewDirection::Horizontal);
  m_list->setPosition(0, size.height * 0.05f);
  holder->addChild(m_list);
  m_list->reloadData();
}

void View::updateShengYuCounts() {
  auto c = std::dynamic_pointer_cast<Control>(control());
  if (!m_layout || !c) return;
  const double left = c->model().attemptsLeft();
  shop::setText(*m_layout, "shengyu_label", loose::numberText(left > 0 ? left : 0));
  // Grey while attempts remain, the state in which a tap on buying is answered with a tip instead
  // of an offer.
  if (engine::NodePtr add = m_layout->getMember("add_count_sprite")) add->setGrey(left > 0);
}

void View::refreshListView() {
  if (!m_list) return;
  // The offset is saved and put back around the reload, so the row stays where the player had
  // scrolled it.
  const engine::Vec2 offset = m_list->getContentOffset();
  m_list->reloadData();
  m_list->setContentOffset(offset);
}

// Fills a new or recycled cell for difficulty n from two separate states: locked, which depends on
// the player's level, and the attempts left. Locking covers the cell, greys the boss and stops the
// challenge button; running out of attempts greys only the challenge label.
void View::fillCell(host::LayoutNode& cell, int n) {
  auto c = std::dynamic_pointer_cast<Control>(control());
  if (!c || n < 1 || n > static_cast<int>(c->model().m_details.size())) return;
  AppContext& cx = ctx();
  const Model& m = c->model();
  const json& detail = m.detailRow(m.m_details[static_cast<size_t>(n - 1)]);
  const double level = statusNumber(cx, "level");
  const double minimum = rules::minimumLevel(detail);
  // Reaching the minimum is enough: with a minimum of 30, level 29 is locked and level 30 is open.
  const bool locked = level < minimum;
  const double left = m.attemptsLeft();

  shop::setText(cell, "cell_zhangdouli_label", loose::numberText(num(loose::field(detail, "combat_need"))));
  if (auto d = cell.getMember("display_node")) d->setGrey(locked);
  shop::setShown(cell, "zhezhao_node", locked);
  shop::setText(cell, "open_describ", fmt::format("{}级开启", loose::wholeNumber(minimum)));
  if (auto b = cell.getControlButton("present_btn")) {
    // This tag is how a cell knows its difficulty. Both button callbacks read it when pressed, so
    // each fill has to write it again.
    b->setTag(kChallengeBase + n);
    b->setTouchEnabled(!locked);
  }
  shop::setText(cell, "physical_label", loose::numberText(num(loose::field(detail, "action_point"))));
  if (auto t = cell.getMember("tiaozhan_label")) t->setGrey(locked || left <= 0);

  const long long image = loose::wholeNumber(num(loose::field(detail, "image_num")));
  // The member may be a nine-slice sprite, which takes the size 370 x 508 directly, or a plain
  // sprite, which is scaled to it in the other branch.
  if (auto frame = cell.getMember<engine::Scale9Sprite>("difficulty_frame_sprite")) {
    if (auto f = cx.engine.frames.spriteFrameByName(fmt::format("bg_kuang_{}.png", image))) {
      frame->setSpriteFrame(f);
      frame->setContentSize({370, 508});
    }
  } else if (auto frameSprite = cell.getSprite("difficulty_frame_sprite")) {
    if (auto f = cx.engine.frames.spriteFrameByName(fmt::format("bg_kuang_{}.png", image))) {
      frameSprite->setDisplayFrame(f);
      const engine::Size s = frameSprite->getContentSize();
      // A 185 x 254 picture gets factors 2 and 2. The size test prevents a division by zero.
      if (s.width > 0 && s.height > 0) frameSprite->setScale(370 / s.width, 508 / s.height);
    }
  }
  if (auto sprite = cell.getSprite("difficulty_sprite"))
    if (auto f = cx.engine.frames.spriteFrameByName(fmt::format("difficulty_{}.png", image))) sprite->setDisplayFrame(f);

  // The boss animation, looping its "daiji", in a clipping area that takes no touches.
  const std::string boss = loose::idText(loose::field(detail, "boss_resource")).value_or("");
  engine::NodePtr animHolder = cell.getMember("anim_node");
  // The name comes from config and is joined into two resource names below, so it has to pass this
  // check first.
  if (!boss.empty() && animHolder && cx.game_util && game::GameUtilAnim::isSafeResourceName(boss)) {
    if (auto anim = cx.game_util->createSortNode(boss + ".swf.sam", 0, boss + ".plist")) {
      // Removes the clip of an earlier fill, which would otherwise stay under the new one.
      animHolder->removeAllChildren();
      anim->setRhythm(1);
      // Starting the section again from this handler makes the loop. The handler works on its
      // argument and does not capture anim, so the animation does not own itself.
      anim->registerScriptTapHandler([](host::qxAnimNode& a, int, const std::string&) { a.playSection("daiji"); });
      anim->playSection("daiji");
      const double kind = num(loose::field(m.activeRow(), "is_active"));
      const engine::Size s = anim->getContentSize();
      // Kinds 3 and 4 are brought to a width of 200: an animation 500 wide gets the factor 0.4.
      // Other kinds keep their size.
      if ((kind == 3 || kind == 4) && s.width > 0) anim->setScale(200 / s.width);
      anim->setGrey(locked);
      const engine::Size area = animHolder->getContentSize();
      auto clip = engine::ClippingRectNode::create(area);
      anim->setPosition(area.width / 2, area.height * 0.4f);
      clip->addChild(anim);
      animHolder->addChild(clip);
    }
  }

  // Up to three rewards; the markers of the missing ones.
  const json& rewards = loose::field(detail, "reward");
  const size_t count = rewards.is_array() ? rewards.size() : 0;
  // k counts from 1 to match the node names. With 2 rewards, no_reward_node_3 shows along with
  // reward_btn_1 and reward_btn_2; a value that is no array counts as 0 rewards.
  for (size_t k = 1; k <= kShownRewards; ++k) {
    shop::setShown(cell, "no_reward_node_" + std::to_string(k), k > count);
    shop::setShown(cell, "reward_btn_" + std::to_string(k), k <= count);
  }
  engine::NodePtr strip = cell.getMember("reward_node");
  if (!strip || !cx.game_util) return;
  // The icons and labels below are new nodes at each fill, so those of the last one go first.
  strip->removeAllChildren();
  const engine::Size area = strip->getContentSize();
  const float xs[kShownRewards] = {0.2f, 0.5f, 0.8f};
  for (size_t k = 0; k < count && k < kShownRewards; ++k) {
    std::optional<RewardDisplay> shown = cx.game_util->getRewardByItemTable(rewards[k]);
    // A reward without an icon is skipped but its place stays empty, because x follows k and not
    // the number drawn.
    if (!shown || !shown->icon) continue;
    // In a strip 300 x 100 the icons stand at x 60, 150 and 240 and y 55, with the amount at y 20
    // and the name at y 0.
    const engine::Vec2 at{area.width * xs[k], area.height * 0.55f};
    shown->icon->setScale(0.9f);
    shown->icon->setAnchorPoint({0.5f, 0.5f});
    shown->icon->setPosition(at);
    strip->addChild(shown->icon);
    auto name = engine::LabelTTF::create(shown->name.value_or(""), "Helvetica", 16);
    name->setPosition(at.x, at.y - 55);
    strip->addChild(name);
    auto amount = engine::LabelTTF::create(fmt::format("X{}", loose::wholeNumber(shown->count)), "Helvetica", 18);
    amount->setPosition(at.x, at.y - 35);
    strip->addChild(amount);
  }
}

ScreenFactory screenFactory() { return makeScreen<Model, Control, View>(); }

}  // namespace game::ui::game_activity_game_activity_second_new_new
