/*
 * Builds the chapter map from the campaign record and turns taps into opened screens. The model
 * supplies the record, from the cache or a request, and the view is laid out from it: cards, star
 * count, reward button. The strip ignores touch until the "move_up" animation ends, which also
 * starts the guide and then any task action. Card taps and task actions both travel as
 * kEnterChapter to Control::enterChapter, the one place that checks status, level and task block.
 * The view's m_moveLock, set by a guide step, holds the strip until the guide is consulted again
 * or skipped.
 */
#include "game/ui/chapter/chapter.h"

#include <fmt/format.h>

#include "engine/core/actions.h"
#include "engine/platform/loose.h"
#include "engine/render/label_ttf.h"
#include "engine/render/sprite.h"
#include "engine/render/sprite_frame_cache.h"
#include "game/campaign/campaign_rules.h"
#include "game/context.h"
#include "game/game_data.h"
#include "game/game_sound.h"
#include "game/game_url_config.h"
#include "game/like_oo/make_screen.h"
#include "game/shared/request_layer.h"
#include "game/shared/trackback.h"
#include "game/ui/guide/guide_dialog_pop/guide_dialog_pop.h"
#include "host/anim/layout_node.h"
#include "host/base/util_json.h"
#include "host/ui/control_button.h"
#include "host/ui/snap_scroll_view.h"

namespace game::ui::chapter {

namespace cp = game::campaign;
namespace loose = engine::loose;

namespace {
constexpr float kBlinkTime = 1.5f;
constexpr int kBlinkTag = 7701;
}  // namespace

// ---- Model ----

void Model::onCreate() {
  // The model shares the cached record rather than copying it, so m_data and the cache are the
  // same object and later changes made to the record in place show in both.
  if (std::shared_ptr<json> cached = cp::cachedRecord(ctx())) {
    m_data = cached;
    getData();
    return;
  }
  RequestLayer* network = m_netWork();
  std::optional<std::string> url = urlForKey(ctx(), "chapter_info");
  if (!network || !url) return;
  // The handler holds a strong reference, so the model outlives the request even if the screen is
  // dropped meanwhile.
  ModelPtr self = shared_from_this();
  network->sendHttpRequest(
      guarded("reply of chapter_info",
              [self](const std::string&, const host::util_json& reply, int code, const std::string&, const std::string&) {
                if (code != kNetOk) return;
                host::util_json data = reply.getNodeWithKey("data");
                auto record = data ? std::make_shared<json>(data.value()) : nullptr;
                // A record without its chapters is no record: the map stays closed.
                if (!record || !record->is_object() || !record->contains("map_info") || !(*record)["map_info"].is_object()) {
                  cclog("chapter_info: the reply carries no map_info");
                  return;
                }
                // Cached before callBack, because judgeRewardButton reads the record through the
                // context and not through this model.
                if (self->ctx().game_data) self->ctx().game_data->cacaheNetData(cp::kRecordKey, record);
                self->callBack(record);
              }),
      *url, "GET", {{"request_chapter", 0}}, *url, kLoadingFull, true);
}

// Returns a static empty object while there is no data, so callers can hold the reference and
// lookups simply find nothing.
const json& Model::record() const {
  static const json empty = json::object();
  return m_data ? *m_data : empty;
}

int Model::getChapterStatus(const std::string& chapterId) const { return cp::chapterStatus(record(), chapterId); }

cp::WorldProgress Model::getWorldData() const { return cp::worldProgress(record()); }

// keysMade_, and not an empty list, marks the work as done, so a role without chapters isn't
// computed again. The role is read once; a later change of role doesn't reach this list.
const std::vector<std::string>& Model::getCfgKeys() {
  if (!keysMade_) {
    json role = ctx().game_data ? ctx().game_data->getUserStatusDataByKey("role") : json();
    keys_ = cp::factionChapters(cp::table(ctx(), "chapter"), role);
    keysMade_ = true;
  }
  return keys_;
}

// ---- View ----

void View::onCreate() {
  ctx().engine.frames.addSpriteFramesWithFile(kCardSheet);
  ctx().engine.frames.addSpriteFramesWithFile("public_res/public_res.plist");
  m_layout = host::LayoutNode::create(kLayout);
  if (!m_layout) return;
  m_rootView->addChild(m_layout);
  // The button callback is stored in the layout, which the view owns, so a strong reference here
  // would be a cycle keeping both alive.
  std::weak_ptr<viewBase> weak = weak_from_this();
  m_layout->bindCallback("funcBtnPressed", guarded("chapter button", [weak](host::ControlButton& sender) {
    if (auto self = weak.lock()) self->updateMsg(sender.getTag());
  }));
  ControlPtr c = control();
  auto& model = static_cast<Model&>(*c->m_model);
  if (auto label = m_layout->getLabelTTF("star_count")) label->setString(std::to_string(model.getWorldData().stars));
  campaign::PlayerLine::showLevel(ctx(), *m_layout);
  buildStrip();
  judgeRewardButton();
}

void View::onEnter() {
  if (!m_layout) return;
  // The player line waits a frame, as the bars' frames may load with the screen.
  std::weak_ptr<viewBase> weak = weak_from_this();
  m_rootView->runAction(engine::Sequence::create(
      {engine::DelayTime::create(0), engine::CallFunc::create(guarded("chapter player line", [weak] {
         auto self = std::static_pointer_cast<View>(weak.lock());
         if (self && self->m_layout) self->m_line.draw(self->ctx(), *self->m_layout);
       }))}));
  m_layout->registerAnimFunc(guarded("chapter move_up", [weak](const std::string& name) {
    auto self = std::static_pointer_cast<View>(weak.lock());
    if (!self || name != "move_up") return;
    if (self->m_strip) self->m_strip->setTouchEnabled(true);
    self->consultGuide();
    if (auto c = std::static_pointer_cast<Control>(self->control())) c->checkAutoGo();
  }));
  m_layout->runAnimations("move_up");
}

void View::buildStrip() {
  engine::NodePtr content = m_layout->getMember("content_node");
  ControlPtr c = control();
  if (!content || !c) return;
  auto& model = static_cast<Model&>(*c->m_model);
  const json& chapters = cp::table(ctx(), "chapter");
  const engine::Size size = content->getContentSize().width > 0 ? content->getContentSize() : engine::Size{960, 440};
  m_strip = host::SnapScrollView::create(size, kCardWidth);
  m_strip->setTouchEnabled(false);
  content->addChild(m_strip);
  const double level = ctx().game_data ? loose::toNumber(ctx().game_data->getUserStatusDataByKey("level")).value_or(1) : 1;
  // Holds the 1-based position of the first chapter with the current status; 0 means none was
  // seen.
  int current = 0;
  int i = 0;
  for (const std::string& id : model.getCfgKeys()) {
    ++i;
    const json& row = loose::field(chapters, id);
    const int status = model.getChapterStatus(id);
    if (status == cp::kChapterCurrent && current == 0) current = i;
    auto card = std::make_shared<engine::Node>();
    // The name is the chapter id, which the event handler reads back to find the row; the tag is
    // just the 1-based position.
    card->setTag(i);
    card->setName(id);
    card->setContentSize({kCardWidth - 20, size.height});
    auto picture = engine::Sprite::createWithSpriteFrameName(fmt::format("{}.png", cp::idOf(loose::field(row, "resource"))));
    if (!picture) picture = std::make_shared<engine::Sprite>();
    picture->setPosition((kCardWidth - 20) / 2, size.height / 2);
    const double open = cp::num(row, "open_level");
    // Two separate reasons darken a card: the record says locked, or the level is too low. Only
    // the second adds the level label: at level 12 with open_level 15, a reached chapter is dark
    // and shows 15.
    if (status == cp::kChapterLocked || level < open) picture->setColor({90, 90, 90});
    card->addChild(picture);
    if (level < open) {
      auto lock = engine::LabelTTF::create(fmt::format("LV.{}等级开启", loose::wholeInt(open)), "Helvetica", 22);
      lock->setName("open_level_lb");
      lock->setPosition((kCardWidth - 20) / 2, size.height / 2);
      card->addChild(lock);
    }
    auto band = engine::Sprite::create("chapter_scene/chapter_info_ban.png");
    if (!band) band = std::make_shared<engine::Sprite>();
    band->setPosition((kCardWidth - 20) / 2, 60);
    card->addChild(band);
    auto name = engine::LabelTTF::create(cp::idOf(loose::field(row, "chapter_name")), "Helvetica", 22);
    name->setName("name_lb");
    name->setPosition((kCardWidth - 20) / 2, 60);
    card->addChild(name);
    auto title = engine::LabelTTF::create(fmt::format("第{}章", i), "Helvetica", 26);
    title->setName("title_lb");
    // Just above the band, clear of the quest tracker and the player line over the map's top.
    title->setPosition((kCardWidth - 20) / 2, kTitleY);
    card->addChild(title);
    const json& entry = cp::chapterEntry(model.record(), id);
    auto star = engine::Sprite::createWithSpriteFrameName("icon_star_1.png");
    if (star) {
      star->setPosition((kCardWidth - 20) / 2 - 40, 24);
      card->addChild(star);
    }
    auto stars = engine::LabelTTF::create(
        fmt::format("{}/{}", loose::wholeInt(cp::num(entry, "cur_star")), loose::wholeInt(cp::num(row, "stars"))),
        "Helvetica", 20);
    stars->setName("stars_lb");
    stars->setPosition((kCardWidth - 20) / 2 + 10, 24);
    card->addChild(stars);
    m_strip->addCard(card);
  }
  // Turns the 1-based position into an index: the third chapter being current gives 2, and none
  // being current gives 0, the first card.
  const int start = current > 0 ? current - 1 : 0;
  m_strip->centerOnIndex(start);
  auto storyOf = [this, &chapters](const engine::NodePtr& card) {
    if (!card || !m_layout) return;
    if (auto info = m_layout->getLabelTTF("info_lb")) info->setString(cp::idOf(loose::field(loose::field(chapters, card->getName()), "chapter_story")));
  };
  if (!m_strip->getCards().empty()) storyOf(m_strip->getCards()[static_cast<size_t>(start)]);
  std::weak_ptr<viewBase> weak = weak_from_this();
  // The answer matters for "lockMove", where it is the guide's scroll lock; it is given before the
  // card check, so it doesn't depend on a card. The other events return false.
  m_strip->setEventHandler([weak](std::string_view event, const engine::NodePtr& card) {
    auto self = std::static_pointer_cast<View>(weak.lock());
    if (!self) return false;
    if (event == "lockMove") return self->m_moveLock;
    if (!card) return false;
    const json& rows = cp::table(self->ctx(), "chapter");
    if (event == "scrollEnd") {
      if (auto info = self->m_layout->getLabelTTF("info_lb"))
        info->setString(cp::idOf(loose::field(loose::field(rows, card->getName()), "chapter_story")));
    } else if (event == "nodeTouched") {
      self->ctx().game_sound.playUiSound("button_onclick");
      self->updateMsg(kEnterChapter, {{"stageCfg", loose::field(rows, card->getName())}, {"stage_id", card->getName()}});
    }
    return false;
  });
}

void View::judgeRewardButton() {
  auto button = m_layout ? m_layout->getControlButton("reward_btn") : nullptr;
  if (!button) return;
  // Can run again at any time: the old blink is stopped first, and since it may stop mid-fade, the
  // opacity is put back to full. A claimable reward then blinks in a cycle of 3 seconds, 1.5 in
  // and 1.5 out.
  button->stopActionByTag(kBlinkTag);
  button->setOpacity(255);
  if (!cp::worldRewardClaimable(cp::table(ctx(), "integration_world"), cp::recordOrEmpty(ctx()))) return;
  auto blink = engine::RepeatForever::create(
      engine::Sequence::create({engine::FadeIn::create(kBlinkTime), engine::FadeOut::create(kBlinkTime)}));
  blink->setTag(kBlinkTag);
  button->runAction(blink);
}

void View::consultGuide() {
  // Cleared before the rule runs, as a step may set it again through guideLock.
  m_moveLock = false;
  // Shares ownership with the view but points at its GuideStage part, so a guide holding it keeps
  // the whole view alive.
  std::shared_ptr<guide::GuideStage> stage(std::static_pointer_cast<View>(shared_from_this()), static_cast<guide::GuideStage*>(this));
  guide::runGuideRule(ctx(), "chapter", stage);
}

engine::NodePtr View::guideTarget(std::string_view target) {
  // The card in the middle of the strip, so what the guide points at follows the scrolling; null
  // before the strip is built.
  if (target == "chapter_card") return m_strip ? m_strip->getCenteredCard() : nullptr;
  return m_layout ? m_layout->getMember(target) : nullptr;
}

std::optional<engine::Rect> View::guideRect(std::string_view target) {
  if (target != "chapter_card" || !m_layout) return std::nullopt;
  engine::NodePtr content = m_layout->getMember("content_node");
  if (!content) return std::nullopt;
  const engine::Vec2 p = content->getPosition();
  // A fixed frame around the content node's position, whichever card is centred: for a node at
  // (480, 320) it runs from (300, 100) to (670, 540).
  return engine::Rect{p.x - 180, p.y - 220, 370, 440};
}

// ---- Control ----

void Control::onEnter() {
  ctx().game_sound.playMusic(GameSound::music().at("background_select"), true);
  ctx().task_manager.setController(std::dynamic_pointer_cast<TaskController>(shared_from_this()));
  campaign::showTaskTracker(*this);
}

void Control::destroy() {
  // Unregistered before the base teardown, so the task manager can't reach a half-destroyed
  // control.
  ctx().task_manager.setController({});
  controlBase::destroy();
}

void Control::checkAutoGo() {
  if (m_autoGoDone) return;
  // Marked done and the params emptied before acting, so the action is carried out once even if
  // the animation reports again or the screen is rebuilt from the same params.
  m_autoGoDone = true;
  json action = m_model->m_params ? m_model->m_params->data : json();
  if (m_model->m_params) m_model->m_params->data = json::object();
  if (action.is_array()) doAction(action);
}

void Control::doAction(const json& action) {
  if (!action.is_array()) return;
  // An action that leads to no chapter gives an empty id and is dropped. Otherwise the usual
  // message is sent, so a task can't get past the checks a tap has to pass; task_action rides
  // along for the stage map.
  const std::string chapter = cp::actionChapter(action, model().record());
  if (chapter.empty()) return;
  updateMsg(kEnterChapter, {{"stageCfg", engine::loose::field(cp::table(ctx(), "chapter"), chapter)},
                            {"stage_id", chapter}, {"task_action", action}});
}

void Control::acceptTask(int npc) {
  openView("game_main_scene", makeParams({{"action", "get_task"}, {"params", {{"npc", npc}}}}));
}

void Control::enterChapter(const json& data) {
  const std::string id = cp::idOf(engine::loose::field(data, "stage_id"));
  const json& row = engine::loose::field(data, "stageCfg");
  const double level = ctx().game_data ? engine::loose::toNumber(ctx().game_data->getUserStatusDataByKey("level")).value_or(1) : 1;
  const int status = model().getChapterStatus(id);
  if ((status == cp::kChapterCleared || status == cp::kChapterCurrent) && cp::num(row, "open_level") <= level) {
    std::optional<TaskBlock> block = ctx().task_manager.getblockCondition();
    // The fallbacks differ, -1 and -2, so an id that isn't a number doesn't match a block that
    // isn't one either. Only the blocked chapter shows the story pop; its OK button leads to the
    // main scene to fetch the task.
    if (block && !block->block_chapter.is_null() && cp::numOf(block->block_chapter, -1) == cp::numOf(json(id), -2)) {
      ScreenParamsPtr params = makeParams({{"title", "提示"}, {"text", block->block_story.is_string() ? block->block_story : json("")},
                                           {"ok_text", "确定"}, {"can_close", true}});
      std::weak_ptr<controlBase> weak = weak_from_this();
      params->callbacks.emplace("onOkCall", [weak](const json&) {
        if (auto self = weak.lock(); self && !self->isDestroyed())
          self->openView("game_main_scene", makeParams({{"action", "get_task"}}));
      });
      openView("global_pop", std::move(params));
      return;
    }
    // Drops the scroll offset the stage map remembers, so a newly entered chapter doesn't start at
    // another chapter's position.
    if (ctx().game_data && ctx().game_data->m_runningData) ctx().game_data->m_runningData->erase("stageoffset");
    json params = {{"mapinfo", model().record()}, {"stage", row}, {"chapter_id", id}};
    if (data.contains("task_action")) params["task_action"] = data["task_action"];
    openView("chapter.stage", makeParams(std::move(params)));
    return;
  }
  campaign::alertNotOpen(*this);
}

void Control::onHandle(const MsgKey& msg, const json& data) {
  // Numbered messages are the layout's button tags and kEnterChapter; an unknown number ends here
  // and doesn't reach the named messages.
  if (std::optional<int64_t> tag = msg.number()) {
    switch (*tag) {
      case 99999:
        goBack();
        return;
      case 1000: {
        const cp::WorldProgress world = model().getWorldData();
        openView("pops.world_reward_pop",
                 makeParams({{"progress", world.percent}, {"star_count", world.stars}, {"staus_params", world.claimed}}));
        return;
      }
      case 1001:
        openView("game_formation", makeParams());
        return;
      case 1002:
        campaign::floatingTip(ctx(), "此功能即将上线，敬请期待！");
        return;
      case kEnterChapter:
        enterChapter(data);
        return;
      default:
        return;
    }
  }
  if (msg == "refreshUserInfo") {
    if (view() && view()->m_layout) view()->m_line.draw(ctx(), *view()->m_layout);
  } else if (msg == "task_click") {
    ctx().task_manager.doAction();
  } else if (msg == "refreshRewardBtn") {
    if (view()) view()->judgeRewardButton();
  } else if (msg == guide_guide_dialog_pop::kGuideSkipped) {
    if (view()) view()->m_moveLock = false;  // the skipped step's scroll lock
  }
}

ScreenFactory screenFactory() { return makeScreen<Model, Control, View>(); }

}  // namespace game::ui::chapter
