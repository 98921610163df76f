/*
 * Builds one chapter's stage map and runs what is started from a stage. The view stacks pictures,
 * plates and blocks in a scroll container it moves itself: onLayerTouch handles dragging, picks
 * the block under the finger and sends "open_profile" on release. The control then sets m_focus by
 * stage id and opens the stage pop; the fight, sweep and reset messages act on that focus.
 * Progress is read from the cached campaign record on each call, so merging a reply into it is
 * enough to update the model. m_focus points into m_blocks, so the blocks must not be rebuilt
 * while it is set.
 */
#include "game/ui/chapter/stage/stage.h"

#include <fmt/format.h>

#include <algorithm>

#include "engine/core/actions.h"
#include "engine/core/layer.h"
#include "engine/core/touch.h"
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
#include "game/shared/game_util.h"
#include "game/shared/trackback.h"
#include "game/ui/guide/guide_dialog_pop/guide_dialog_pop.h"
#include "host/anim/layout_node.h"
#include "host/anim/qx_anim_node.h"
#include "host/ui/control_button.h"
#include "host/ui/scroll_view.h"

namespace game::ui::chapter_stage {

namespace cp = game::campaign;
namespace loose = engine::loose;

namespace {
constexpr float kFocusScale = 1.03f;
constexpr int kMarkerTag = 30;

// Replays a section animation's section whenever it ends.
std::shared_ptr<host::qxAnimNode> loopingAnim(const std::string& name, const std::string& section) {
  auto anim = host::qxAnimNode::create(name + ".swf.sam", 0, name + ".plist");
  if (!anim) return nullptr;
  // The handler gets the node as an argument and captures nothing, so it adds no reference from
  // the animation to itself. It replays the section that just ended, whichever that was.
  anim->registerScriptTapHandler([](host::qxAnimNode& node, int, const std::string& ended) { node.playSection(ended); });
  anim->playSection(section);
  return anim;
}
}  // namespace

// ---- Model ----

void Model::onEnter() {
  if (!m_params) m_params = makeParams();
  std::shared_ptr<json> cached = cp::cachedRecord(ctx());
  // The record handed over by the caller is replaced by a copy of the cached one. The model's own
  // getters read the cache directly, so this copy doesn't follow later changes.
  m_params->data["mapinfo"] = cached ? *cached : json::object();
  // Must come before the two lines below: entry() and the reward ids both depend on m_chapterId.
  m_chapterId = cp::idOf(m_params->get("chapter_id"));
  m_wonCount = cp::wonDifficulties(entry());
  m_rewardIds = cp::chapterRewardIds(cp::table(ctx(), "integration_chapter"), m_chapterId);
}

const json& Model::record() const { return cp::recordOrEmpty(ctx()); }
const json& Model::entry() const { return cp::chapterEntry(record(), m_chapterId); }
const json& Model::chapterRow() const {
  static const json none;
  return m_params ? m_params->get("stage") : none;
}

int Model::getStageStatus(const json& stageRow) const {
  return cp::stageStatus(record(), m_chapterId, cp::idOf(loose::field(stageRow, "stage_id")));
}

json Model::getParams(const std::string& stageId, int difficulty) const {
  return cp::battleParams(chapterRow(), m_chapterId, stageId, difficulty);
}

// ---- View ----

void View::onCreate() {
  for (const char* sheet : {"public_res_2/public_res_2.plist", "pack_res/pack_res.plist", "activity/activity.plist", "chapter_scene/chapter_block1.plist",
                            "public_res/public_res.plist"})
    ctx().engine.frames.addSpriteFramesWithFile(sheet);
  m_layout = host::LayoutNode::create(kLayout);
  if (!m_layout) return;
  m_rootView->addChild(m_layout);
  std::weak_ptr<viewBase> weak = weak_from_this();
  m_layout->bindCallback("funcBtnPressed", guarded("stage map button", [weak](host::ControlButton& sender) {
    if (auto self = weak.lock()) self->updateMsg(sender.getTag());
  }));
  campaign::PlayerLine::showLevel(ctx(), *m_layout);
  // The order matters: buildPicture needs the bottom layer, buildBlocks needs the scroll view and
  // plate node made by buildPicture, and firstScrollPosition needs the blocks and m_minOffset.
  // Without the bottom layer there is no scroll view, and the later steps return at once.
  m_bottomLayer = m_layout->getLayer("m_bottom_layer");
  buildPicture();
  buildBlocks();
  firstScrollPosition();
}

void View::onEnter() {
  if (!m_layout) return;
  std::weak_ptr<viewBase> weak = weak_from_this();
  m_rootView->runAction(engine::Sequence::create(
      {engine::DelayTime::create(0), engine::CallFunc::create(guarded("stage map player line", [weak] {
         auto self = std::static_pointer_cast<View>(weak.lock());
         if (self && self->m_layout) self->m_line.draw(self->ctx(), *self->m_layout);
       }))}));
  m_layout->registerAnimFunc(guarded("stage map move_up", [weak](const std::string& name) {
    auto self = std::static_pointer_cast<View>(weak.lock());
    if (!self || name != "move_up") return;
    if (self->m_bottomLayer) {
      self->m_bottomLayer->registerScriptTouchHandler(
          guarded("stage map touch", [weak](engine::TouchEvent e, float x, float y) {
            auto again = std::static_pointer_cast<View>(weak.lock());
            return again ? again->onLayerTouch(static_cast<int>(e), x, y) : false;
          }),
          false, 1, true);  // after the layout's buttons (0), which sit over the map
      self->m_bottomLayer->setTouchEnabled(true);
    }
    // Chests are built before the guide is consulted, because "first_star_chest" resolves to the
    // first of them.
    self->updateRewardUI();
    self->consultGuide();
    if (auto c = std::static_pointer_cast<Control>(self->control())) c->checkAutoGo();
  }));
  m_layout->runAnimations("move_up");
}

void View::buildPicture() {
  if (!m_bottomLayer) return;
  const engine::Size size = m_bottomLayer->getContentSize();
  auto container = std::make_shared<engine::Node>();
  m_scroll = host::ScrollView::create(size, container);
  m_scroll->setDirection(host::ScrollViewDirection::Horizontal);
  // The scroll view's own touch and bounce are off: onLayerTouch moves the content, and two
  // handlers would both shift it.
  m_scroll->setTouchEnabled(false);
  m_scroll->setBounceable(false);
  m_bottomLayer->addChild(m_scroll);
  ControlPtr c = control();
  const json& backgrounds = loose::field(static_cast<Model&>(*c->m_model).chapterRow(), "stage_backgrd");
  const json& back = backgrounds.is_array() && !backgrounds.empty() ? backgrounds[0] : json();
  float width = 0;
  // Lays pictures edge to edge from the left and returns their total width. A picture that can't
  // be loaded is skipped without a gap: widths 1000 and 700 put the second at x 1000 and return
  // 1700.
  auto lay = [&](const json& names, int z) {
    float x = 0;
    if (!names.is_array()) return x;
    for (const json& n : names) {
      auto picture = engine::Sprite::create(fmt::format("chapter_scene/stage_bg/{}.png", cp::idOf(n)));
      if (!picture) continue;
      picture->setAnchorPoint({0, 0});
      picture->setPosition(x, 0);
      container->addChild(picture, z);
      x += picture->getContentSize().width;
    }
    return x;
  };
  width = lay(back, 0);
  if (!back.is_array() || back.empty() || width <= 0) width = kDefaultWidth;
  // The second list is a foreground at z 20, over the plates at 5 and the blocks at 10. Its width
  // isn't counted; the first list alone, or kDefaultWidth, sets how far the map scrolls.
  if (backgrounds.is_array() && backgrounds.size() > 1) lay(backgrounds[1], 20);
  m_scroll->setContainerSize({width, size.height});
  // The lowest offset allowed, zero or negative: a view 960 wide over 1700 of pictures gives -740.
  // Pictures narrower than the view give 0, so the map settles unscrolled.
  m_minOffset = std::min(0.f, size.width - width);
  m_plates = std::make_shared<engine::Node>();
  container->addChild(m_plates, 5);
}

void View::buildBlocks() {
  ControlPtr c = control();
  if (!c || !m_scroll) return;
  auto& model = static_cast<Model&>(*c->m_model);
  const json& team = loose::field(model.chapterRow(), "stage_team");
  const json& stages = cp::table(ctx(), "chapter_stage");
  const json& items = cp::table(ctx(), "item");
  m_blocks.clear();
  m_blocks.reserve(team.is_array() ? team.size() : 0);
  if (!team.is_array()) return;
  for (const json& idv : team) {
    const std::string id = cp::idOf(idv);
    const json& found = loose::field(stages, id);
    if (!found.is_object()) continue;
    StageBlock block;
    block.row = found;
    // The row is a copy, so the id can be added without changing the config table; getStageStatus
    // and openProfile read it from there.
    block.row["stage_id"] = id;
    block.stageId = id;
    block.status = model.getStageStatus(block.row);
    const json& dict = loose::field(loose::field(model.entry(), "stage"), id);
    auto node = std::make_shared<engine::Node>();
    m_scroll->getContainer()->addChild(node, 10);
    block.node = node;
    const json& pos = loose::field(block.row, "position");
    const engine::Vec2 at{static_cast<float>(cp::numOf(pos.is_array() && pos.size() > 1 ? pos[0] : json())),
                          static_cast<float>(cp::numOf(pos.is_array() && pos.size() > 1 ? pos[1] : json()))};
    block.picture = engine::Sprite::create(fmt::format("chapter_scene/stage_block/{}.png", cp::idOf(loose::field(block.row, "stage_image"))));
    // Without a picture the block stays in the list but gets no plate, stars or marker, and a
    // touch passes over it.
    if (block.picture) {
      block.picture->setPosition(at);
      block.picture->setGrey(block.status == cp::kStageLocked);
      node->addChild(block.picture);
      // A row with a "rect" key can't be opened by touch, though a task action still finds its
      // block by id.
      block.touchable = !block.row.contains("rect");
      const json& ip = loose::field(block.row, "icon_position");
      const engine::Vec2 plateAt{static_cast<float>(cp::numOf(ip.is_array() && ip.size() > 1 ? ip[0] : json())),
                                 static_cast<float>(cp::numOf(ip.is_array() && ip.size() > 1 ? ip[1] : json()))};
      if (auto plate = engine::Sprite::create("chapter_scene/icon_annotate.png")) {
        plate->setPosition(plateAt);
        m_plates->addChild(plate);
      }
      auto name = engine::LabelTTF::create(cp::idOf(loose::field(block.row, "stage_name")), "Helvetica", 18);
      name->setName("stage_name");
      name->setPosition(plateAt.x, plateAt.y - 22);
      node->addChild(name);
      const json& battles = loose::field(block.row, "battle_team");
      const size_t n = battles.is_array() ? battles.size() : 0;
      for (size_t i = 0; i < n; ++i) {
        const json& v = loose::field(dict, std::to_string(i));
        // Lit means a value is recorded and isn't -1; a recorded 0 lights the star too. The keys
        // are the battle's index as text: "0", "1", "2".
        const bool lit = !v.is_null() && cp::numOf(v, -1) != -1;
        auto star = engine::Sprite::createWithSpriteFrameName(lit ? "icon_star_1.png" : "icon_star_2.png");
        if (!star) star = std::make_shared<engine::Sprite>();
        star->setName(lit ? "lit" : "empty");
        // Centres the stars on the plate: three stand at -1, 0 and 1 gaps, two at -0.5 and 0.5.
        star->setPosition(plateAt.x + (static_cast<float>(i) - (static_cast<float>(n) - 1) / 2) * kStarGap, plateAt.y - 50);
        node->addChild(star);
        block.stars.push_back(star);
      }
      if (block.status == cp::kStageCurrent) {
        if (auto marker = loopingAnim("anim_ui_xuanzhong", "impact")) {
          marker->setPosition(at);
          node->addChild(marker, -1, kMarkerTag);
        }
      }
      const json& shown = loose::field(block.row, "item_show");
      if (shown.is_array() && !shown.empty() && ctx().game_util) {
        if (auto drop = ctx().game_util->getRewardByItemTable(shown[0]); drop && drop->icon) {
          auto holder = std::make_shared<engine::Node>();
          holder->setName("drop");
          holder->setPosition(plateAt.x, plateAt.y + 70);
          if (auto band = engine::Sprite::createWithSpriteFrameName("bg_diaoluo.png")) holder->addChild(band);
          drop->icon->setScale(0.8f);
          holder->addChild(drop->icon);
          const json& t = shown[0];
          const std::string quality = cp::idOf(loose::field(loose::field(items, cp::idOf(t.is_array() && t.size() > 1 ? t[1] : json())), "quality"));
          if (auto frame = engine::Sprite::createWithSpriteFrameName("suipian_icon_quality_" + quality + ".png")) holder->addChild(frame);
          if (auto piece = engine::Sprite::createWithSpriteFrameName("beibao_bg_card_suipian_2.png")) holder->addChild(piece);
          if (auto arrow = engine::Sprite::createWithSpriteFrameName("huodong_bg_arrow.png")) {
            arrow->setRotation(180);
            arrow->setPosition(0, -50);
            holder->addChild(arrow);
          }
          node->addChild(holder);
        }
      }
    }
    m_blocks.push_back(std::move(block));
  }
}

void View::firstScrollPosition() {
  if (!m_scroll || m_blocks.empty()) return;
  auto current = std::find_if(m_blocks.begin(), m_blocks.end(), [](const StageBlock& b) { return b.status == cp::kStageCurrent; });
  const json* offset = ctx().game_data && ctx().game_data->m_runningData ? loose::find(*ctx().game_data->m_runningData, "stageoffset") : nullptr;
  // The current stage comes first, so it wins over a remembered offset. The offset counts when no
  // block is current, and with neither the map goes to the last block.
  if (current != m_blocks.end() && current->picture) {
    GameUtilNumbers::scrollviewMoveToSpecialPos(m_scroll.get(), current->picture->getPosition().x);
  } else if (offset && offset->is_number()) {
    m_scroll->setContentOffset({std::clamp(static_cast<float>(offset->get<double>()), m_minOffset, 0.f), 0}, true);
  } else if (m_blocks.back().picture) {
    GameUtilNumbers::scrollviewMoveToSpecialPos(m_scroll.get(), m_blocks.back().picture->getPosition().x);
  }
}

// Called before a battle opens, so firstScrollPosition can bring the position back afterwards. The
// chapter map erases the value when a chapter is entered.
void View::recordScrollViewOffset() {
  if (m_scroll && ctx().game_data && ctx().game_data->m_runningData)
    (*ctx().game_data->m_runningData)["stageoffset"] = m_scroll->getContentOffset().x;
}

// Ids are compared as numbers; a wanted id that isn't a number becomes -1. The pointer returned
// goes into m_blocks and is good only until that vector changes.
StageBlock* View::getBlockByStageid(const std::string& stageId) {
  for (StageBlock& b : m_blocks)
    if (cp::numOf(json(b.stageId)) == cp::numOf(json(stageId), -1)) return &b;
  return nullptr;
}

void View::updateRewardUI() {
  if (!m_layout) return;
  ControlPtr c = control();
  auto* stage = static_cast<Control*>(c.get());
  if (!stage) return;
  Model& model = stage->model();
  if (auto label = m_layout->getLabelTTF("star_count"))
    label->setString(fmt::format("{}/{}", loose::wholeInt(cp::num(model.entry(), "cur_star")),
                                 loose::wholeInt(cp::num(model.chapterRow(), "stars"))));
  engine::NodePtr holder = m_layout->getMember("reward_node");
  if (!holder) return;
  // Old chests go first, so "refreshRewardStatus" can call this again and again without stacking
  // boxes.
  for (const engine::NodePtr& chest : m_chests) chest->removeFromParent();
  m_chests.clear();
  const json& rows = cp::table(ctx(), "integration_chapter");
  const float width = holder->getContentSize().width > 0 ? holder->getContentSize().width : 300;
  const size_t n = model.m_rewardIds.size();
  std::weak_ptr<viewBase> weak = weak_from_this();
  for (size_t i = 0; i < n; ++i) {
    const std::string& id = model.m_rewardIds[i];
    auto box = host::LayoutNode::create("ccb/ui_pve_reward_box.ccbi");
    if (!box) continue;
    // Splits the width into equal slots and centres a box in each: width 300 with three rewards
    // gives x 50, 150 and 250. A box that fails to load leaves its slot empty, so m_chests can be
    // shorter than the reward ids.
    box->setPosition(width * (static_cast<float>(i) + 0.5f) / static_cast<float>(n), 0);
    holder->addChild(box);
    m_chests.push_back(box);
    const int status = stage->gerRewardStatus(id);
    box->setName(fmt::format("chest_{}", status));
    if (auto button = box->getControlButton("btn_reward")) {
      button->setTag(loose::wholeInt(cp::numOf(json(id))));
      if (auto anim = loopingAnim("baoxiang", status == 0 ? "impact" : status == 1 ? "impact1" : "impact2")) button->addChild(anim);
    }
    if (auto label = box->getLabelTTF("star_lb")) label->setString(cp::idOf(loose::field(loose::field(rows, id), "top")));
    box->bindCallback("chestPressed", guarded("stage map chest", [weak](host::ControlButton& sender) {
      if (auto self = weak.lock()) self->updateMsg("reward", {{"reward_id", sender.getTag()}});
    }));
  }
}

// Restores the old block before scaling the new one, so the enlargement moves along with the
// focus. Passing null clears the focus. doAction and openProfile set m_focus directly, which
// selects a block without enlarging it.
void View::setFocus(StageBlock* block) {
  if (m_focus && m_focus->node) m_focus->node->setScale(1);
  m_focus = block;
  if (m_focus && m_focus->node) m_focus->node->setScale(kFocusScale);
}

bool View::onLayerTouch(int event, float x, float y) {
  if (!m_bottomLayer || !m_scroll) return false;
  const auto e = static_cast<engine::TouchEvent>(event);
  if (e == engine::TouchEvent::Began) {
    const engine::Vec2 local = m_bottomLayer->convertToNodeSpace({x, y});
    const engine::Size size = m_bottomLayer->getContentSize();
    // Refuses touches outside the layer and in its top kTopMargin strip; m_touching isn't set for
    // them, so the later events of that touch are refused too.
    if (local.x < 0 || local.y < 0 || local.x > size.width || local.y > size.height - kTopMargin) return false;
    m_touching = true;
    m_dragging = false;
    m_down = {x, y};
    m_downOffset = m_scroll->getContentOffset().x;
    setFocus(nullptr);
    // Moves the point from layer to content coordinates: with the content at -200, a touch at 300
    // lies at 500. Block nodes sit at the content's origin, so the pictures' boxes are in the same
    // coordinates.
    const engine::Vec2 inContent{local.x - m_downOffset, local.y};
    for (StageBlock& b : m_blocks) {
      if (!b.touchable || !b.picture) continue;
      if (b.picture->boundingBox().containsPoint(inContent)) {
        ctx().game_sound.playUiSound("button_onclick");
        setFocus(&b);
        break;
      }
    }
    return true;
  }
  if (!m_touching) return false;
  if (e == engine::TouchEvent::Moved) {
    // Under the guide's lock the touch is still consumed but neither scrolls nor counts as a drag,
    // so releasing opens the touched stage however far the finger went.
    if (m_moveLock) return true;
    // Not clamped here while the finger is down; the release does that. From -700, a drag of -100
    // asks for -800 and settles at -740 when m_minOffset is -740.
    m_scroll->setContentOffset({m_downOffset + (x - m_down.x), 0});
    if (!m_dragging && cp::isDrag(m_down.x, m_down.y, x, y)) {
      m_dragging = true;
      setFocus(nullptr);
    }
    return true;
  }
  m_touching = false;
  const float travel = m_moveLock ? 0 : x - m_down.x;
  m_scroll->setContentOffset({std::clamp(m_downOffset + travel, m_minOffset, 0.f), 0}, true);
  if (e == engine::TouchEvent::Ended && !m_dragging && m_focus) {
    // The row is copied because setFocus(nullptr) clears the pointer it is read through.
    // openProfile then sets the focus again, by id, for the fight, sweep and reset messages.
    json row = m_focus->row;
    setFocus(nullptr);
    updateMsg("open_profile", row);
  } else {
    setFocus(nullptr);
  }
  return true;
}

void View::consultGuide() {
  std::shared_ptr<guide::GuideStage> stage(std::static_pointer_cast<View>(shared_from_this()), static_cast<guide::GuideStage*>(this));
  guide::runGuideRule(ctx(), "chapter.stage", stage);
}

engine::NodePtr View::guideTarget(std::string_view target) {
  // The first block's picture, the part of the block a touch opens; its holder node has no size.
  if (target == "first_stage") {
    if (m_blocks.empty()) return nullptr;
    return m_blocks.front().picture ? m_blocks.front().picture : m_blocks.front().node;
  }
  // The first chest's button, the part of the chest a touch opens; its box node has no size.
  if (target == "first_star_chest") {
    if (m_chests.empty()) return nullptr;
    auto box = std::dynamic_pointer_cast<host::LayoutNode>(m_chests.front());
    engine::NodePtr button = box ? box->getControlButton("btn_reward") : nullptr;
    return button ? button : m_chests.front();
  }
  return m_layout ? m_layout->getMember(target) : nullptr;
}

void View::guideBoard(int row) {
  ControlPtr c = control();
  if (!c) return;
  constexpr const char* kTracker = "pops.task_pop_menu";
  // Opened only when not already a child, so repeated guide steps update one tracker and don't
  // stack copies.
  if (!c->hasChild(kTracker)) c->openView(kTracker, makeParams({{"location", 0.7}}));
  const json cfg = ctx().game_guide_controller.getGuideCfgById(1, row);
  c->updateMsg("update_task", {{"title", loose::field(cfg, "mission_name")}, {"des", loose::field(cfg, "mission_board")}, {"cfg", cfg}},
               kTracker);
}

void View::guideOther(const guide::GuideAction& action) {
  if (action.op == guide::GuideOp::Open) {
    if (ControlPtr c = control()) c->openView(action.target);
  }
}

// ---- Control ----

void Control::onEnter() {
  ctx().game_sound.playMusic(GameSound::music().at("background_select"), true);
  ctx().task_manager.setController(std::dynamic_pointer_cast<TaskController>(shared_from_this()));
  campaign::showTaskTracker(*this);
}

void Control::destroy() {
  ctx().task_manager.setController({});
  controlBase::destroy();
}

// Worked out afresh from the record on each call. The chests and the "reward" message both use it,
// so the pop gets the present status even if the chest was drawn earlier.
int Control::gerRewardStatus(const std::string& rewardId) const {
  const json& row = loose::field(cp::table(ctx(), "integration_chapter"), rewardId);
  return cp::chestStatus(model().record(), model().m_chapterId, rewardId, row);
}

void Control::checkAutoGo() {
  if (m_autoGoDone) return;
  // The flag and the erase both come before doAction, so the action runs once. Only task_action is
  // removed, since chapterRow still reads "stage" from the same params.
  m_autoGoDone = true;
  json action = m_model->m_params ? m_model->m_params->get("task_action") : json();
  if (m_model->m_params) m_model->m_params->data.erase("task_action");
  if (action.is_array()) doAction(action);
}

void Control::doAction(const json& action) {
  // An action that leads to no block on this map is dropped without a message.
  const std::string stage = cp::actionStage(action, model().record(), model().m_chapterId);
  StageBlock* block = view() ? view()->getBlockByStageid(stage) : nullptr;
  if (!block) return;
  view()->m_focus = block;
  updateMsg("open_profile", block->row);
}

void Control::acceptTask(int npc) {
  openView("game_main_scene", makeParams({{"action", "get_task"}, {"params", {{"npc", npc}}}}));
}

void Control::openProfile(const json& row) {
  const std::string id = cp::idOf(loose::field(row, "stage_id"));
  const json& dict = loose::field(loose::field(model().entry(), "stage"), id);
  // Set before the check below, so the focus changes even when the stage isn't open and only the
  // alert appears. kFight tests the focused block's status again.
  if (view()) view()->m_focus = view()->getBlockByStageid(id);
  if (!dict.is_object()) {
    campaign::alertNotOpen(*this);
    return;
  }
  updateMsg("close", nullptr, "guide/guide_dialog_pop");
  openView(kStagePop, makeParams({{"stage", row}, {"stage_info", dict}, {"chapter_id", model().m_chapterId}}));
}

void Control::onHandle(const MsgKey& msg, const json& data) {
  View* v = view();
  StageBlock* focus = v ? v->m_focus : nullptr;
  // The difficulty, 1 when the message carries none. It is worked out ahead of the branches, so
  // the named messages below can pass it on.
  const int step = loose::wholeInt(cp::num(data, "step", 1), 1);
  if (std::optional<int64_t> tag = msg.number()) {
    switch (*tag) {
      case 99999: {
        // While the guide's reached step has a "close" rule for this screen, back leads to the
        // main scene and not to the previous screen.
        const int reached = ctx().game_guide_controller.getIdByTeam(1);
        if (guide::findGuideRule("chapter.stage", reached, "close")) {
          openView("game_main_scene");
        } else {
          goBack();
        }
        return;
      }
      case 1000:
        openView("pops.pve_reward_pop", makeParams({{"stars", model().m_wonCount}, {"chapter_id", model().m_chapterId},
                                                    {"reward_info", loose::field(model().entry(), "reward")}}));
        return;
      case 1001:
        openView("game_formation", makeParams());
        return;
      case kFight: {
        if (!focus || focus->status == cp::kStageLocked) {
          campaign::alertNotOpen(*this);
          return;
        }
        if (v) v->recordScrollViewOffset();
        openView("battle", makeParams(model().getParams(focus->stageId, step)));
        return;
      }
      case kSweep: {
        if (!focus) return;
        json params = model().getParams(focus->stageId, step);
        if (!params.is_object()) return;
        params["times"] = loose::wholeInt(cp::num(data, "times", 1), 1);
        params["stage_id"] = focus->stageId;
        openView("pops.stage_raid_pop.raid_reward", makeParams(std::move(params)));
        return;
      }
      case kReset: {
        if (!focus || !ctx().game_url) return;
        std::optional<std::string> url = ctx().game_url->getUrlForKey("receive_clear_sweep");
        json params = model().getParams(focus->stageId, step);
        if (!url || !params.is_object()) return;
        std::weak_ptr<controlBase> weak = weak_from_this();
        // The reply may arrive after the screen has closed, so the handler holds a weak reference
        // and checks isDestroyed.
        m_model->getNetData(*url, std::move(params), [weak](TablePtr reply) {
          auto self = std::static_pointer_cast<Control>(weak.lock());
          if (!self || self->isDestroyed() || !reply) return;
          // Merges the returned chapters into the cached record in place. Model::record reads that
          // same record, so the stage pop is told to refresh only after the merge.
          if (std::shared_ptr<json> record = cp::cachedRecord(self->ctx())) cp::mergeChapterEntries(*record, loose::field(*reply, "map_info"));
          self->updateMsg("refresh_raid_data", nullptr, kStagePop);
        }, true);
        return;
      }
      default:
        return;
    }
  }
  if (msg == "open_profile") {
    openProfile(data);
  } else if (msg == "goto_battle") {
    // Named messages are sent on as numbered ones, so each action has one path whoever asks for
    // it.
    updateMsg(kFight, {{"step", step}});
  } else if (msg == "goto_saodang") {
    updateMsg(kSweep, {{"step", step}, {"times", cp::num(data, "times", 1)}});
  } else if (msg == "reset_raid") {
    updateMsg(kReset, {{"step", step}});
  } else if (msg == "reward") {
    const std::string id = cp::idOf(loose::field(data, "reward_id"));
    openView("chapter.stage.stage_reward_pop",
             makeParams({{"reward_id", id}, {"reward_status", gerRewardStatus(id)}, {"chapter_id", model().m_chapterId}}));
  } else if (msg == "refreshRewardStatus") {
    if (v) v->updateRewardUI();
  } else if (msg == guide_guide_dialog_pop::kGuideSkipped) {
    if (v) v->m_moveLock = false;  // the skipped step's scroll lock
  } else if (msg == "pve_reward_close") {
    // The old guide pop is closed before the guide is asked again, so the next step is picked from
    // the state after the reward pop.
    updateMsg("close", nullptr, "guide/guide_dialog_pop");
    if (v) v->consultGuide();
  } else if (msg == "refreshUserInfo") {
    if (v && v->m_layout) v->m_line.draw(ctx(), *v->m_layout);
  } else if (msg == "task_click") {
    // A list is itself a task action and is carried out here; anything else leaves the choice to
    // the task manager.
    if (data.is_array()) {
      doAction(data);
    } else {
      ctx().task_manager.doAction();
    }
  }
}

ScreenFactory screenFactory() { return makeScreen<Model, Control, View>(); }

}  // namespace game::ui::chapter_stage
