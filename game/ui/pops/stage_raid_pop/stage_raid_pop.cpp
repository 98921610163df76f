/*
 * Presents one stage and turns presses on its difficulty rows into messages or further pops. The
 * model derives its state from the params and the cached record, the view draws it into three
 * fixed slots, and each row button carries a tag that encodes its action and row. A press goes
 * from the slot callback through the control's onHandle to press, which tests it against the model
 * and the player's holdings. Answers from the sweep and reset pops come back through onHandle as
 * well. After a refresh the record must be read again before drawing.
 */
#include "game/ui/pops/stage_raid_pop/stage_raid_pop.h"

#include <fmt/format.h>

#include "engine/platform/loose.h"
#include "engine/render/label_bmfont.h"
#include "engine/render/label_ttf.h"
#include "engine/render/sprite.h"
#include "engine/render/sprite_frame_cache.h"
#include "game/campaign/campaign_screens.h"
#include "game/context.h"
#include "game/game_data.h"
#include "game/game_display_tables.h"
#include "game/like_oo/make_screen.h"
#include "game/shared/game_util.h"
#include "game/shared/trackback.h"
#include "game/guide/guide_chain.h"
#include "host/anim/layout_node.h"
#include "host/ui/rich_label.h"
#include "host/ui/control_button.h"

namespace game::ui::pops_stage_raid_pop {

namespace cp = game::campaign;
namespace loose = engine::loose;

namespace {

// Sets the text on whichever label kind carries the name; a name that the layout lacks is ignored.
void setText(host::LayoutNode& layout, std::string_view name, const std::string& text) {
  if (auto l = layout.getLabelTTF(name)) l->setString(text);
  if (auto l = layout.getLabelBMFont(name)) l->setString(text);
}

// Returns null when the reward cannot be resolved to an icon, so callers must test the result. The
// name hangs below the icon by a distance that follows the scale: at 0.6 it sits at -38.
engine::NodePtr iconWithName(AppContext& ctx, const json& tuple, float scale, float fontSize) {
  if (!ctx.game_util) return nullptr;
  std::optional<RewardDisplay> shown = ctx.game_util->getRewardByItemTable(tuple);
  if (!shown || !shown->icon) return nullptr;
  auto holder = std::make_shared<engine::Node>();
  shown->icon->setScale(scale);
  holder->addChild(shown->icon);
  auto name = engine::LabelTTF::create(shown->name.value_or(""), std::string(game_config::TYPE_FACE_TABLE.Arial_BoldMT), fontSize);
  name->setName("name");
  name->setPosition(0, -50 * scale - 8);
  holder->addChild(name);
  return holder;
}

// Gives the guide the fight button as its target, whatever target name is asked for. The button
// may be null when the first slot failed to load.
class FightGuide : public guide::GuideStage {
 public:
  explicit FightGuide(engine::NodePtr button) : button_(std::move(button)) {}
  engine::NodePtr guideTarget(std::string_view) override { return button_; }

 private:
  engine::NodePtr button_;
};

}  // namespace

// ---- Model ----

void Model::readRecord() {
  // The stage row comes from the params on each call, while attempts, resets and row states come
  // from the cached record, so a second call picks up a changed record. The two ids are set early
  // because the lookups below use them as keys.
  m_stage = m_params ? m_params->get("stage") : json();
  m_stageId = cp::idOf(loose::field(m_stage, "stage_id"));
  m_chapterId = m_params ? cp::idOf(m_params->get("chapter_id")) : "";
  m_maxSweep = loose::wholeInt(cp::num(m_stage, "max_sweep"));
  const json& entry = cp::chapterEntry(cp::recordOrEmpty(ctx()), m_chapterId);
  // Two lookups deep: the chapter entry's "stage" dictionary, then this stage's id.
  m_values = loose::field(loose::field(entry, "stage"), m_stageId);
  m_resets = cp::resetsBought(entry, m_stageId);
  m_attempts = cp::attemptsLeft(m_stage, m_values);
  // Depends on m_resets from above: whether another reset is possible is judged by the number
  // already bought.
  m_canReset = cp::resetPossible(cp::table(ctx(), "pay"), m_resets);
  m_rows = cp::difficultyRows(m_stage, m_values, cp::table(ctx(), "chapter_battle"));
}

// ---- View ----

void View::onCreate() {
  // Loaded first because draw looks up the banner, level and star pictures by frame name.
  ctx().engine.frames.addSpriteFramesWithFile("stage_raid/stage_raid.plist");
  m_layout = host::LayoutNode::create(kLayout);
  if (!m_layout) return;
  m_rootView->addChild(m_layout);
  std::weak_ptr<viewBase> weak = weak_from_this();
  m_layout->bindCallback("onMainBtnClick", guarded("stage pop button", [weak](host::ControlButton& sender) {
    if (auto self = weak.lock()) self->updateMsg(sender.getTag());
  }));
  engine::NodePtr list = m_layout->getMember("node_level_list");
  if (!list) return;
  const engine::Size size = list->getContentSize();
  // Fractions of the list height, from the top row down: a height of 600 gives 498, 300 and 102.
  const float heights[] = {0.83f, 0.5f, 0.17f};
  for (int i = 0; i < 3; ++i) {
    auto slot = host::LayoutNode::create(kRowLayout);
    // A slot that fails to load stays null in m_slots; drawRow and onEnter test for that.
    if (!slot) continue;
    slot->setPosition(size.width / 2, size.height * heights[i]);
    list->addChild(slot);
    // The reward buttons get 801 to 803 once, here. drawRow retags just the raid, reset and fight
    // buttons, so these tags survive a redraw.
    if (auto get = slot->getControlButton("get_btn")) get->setTag(kRewardTagBase + i + 1);
    if (auto click = slot->getControlButton("btn_click")) click->setOpacity(0);
    slot->bindCallback("levelBtnClick", guarded("stage pop row", [weak](host::ControlButton& sender) {
      auto self = weak.lock();
      if (!self) return;
      const int tag = sender.getTag();
      // Splits the tag into action and row: 2003 gives kind 2 and step 3, a reset of the third
      // row. Tags 801 to 803 and the 0 of a hidden button give kind 0, so no battle_type is set
      // and press decides by the tag itself.
      const int kind = tag / 1000;
      json data = {{"tag", tag}, {"step", tag % 1000}};
      if (kind >= 1 && kind <= 3) data["battle_type"] = kind == 1 ? "raid" : kind == 2 ? "reset" : "fight";
      self->updateMsg("level_btn_click", data);
    }));
    m_slots[static_cast<size_t>(i)] = slot;
  }
  draw();
}

void View::onEnter() {
  // Needs the slots made in onCreate. The guide is pointed at the first row's fight button.
  auto fight = m_slots[0] ? m_slots[0]->getControlButton("btn_fight") : nullptr;
  guide::runGuideRule(ctx(), kName, std::make_shared<FightGuide>(fight));
}

// Can be repeated: the containers it fills are emptied first, so a refresh does not stack a second
// set of icons or text.
void View::draw() {
  ControlPtr c = control();
  if (!c || !m_layout) return;
  auto& model = static_cast<Model&>(*c->m_model);
  if (engine::NodePtr drops = m_layout->getMember("node_reward_list")) {
    drops->removeAllChildren();
    const json& loot = loose::field(model.m_stage, "loot_show");
    const engine::Size size = drops->getContentSize();
    // Spreads four places of 100 with five equal gaps. A width of 500 gives a gap of 20 and left
    // edges at 20, 140, 260 and 380.
    const float gap = (size.width - kMaxDrops * 100) / (kMaxDrops + 1);
    const size_t n = loot.is_array() ? std::min<size_t>(loot.size(), kMaxDrops) : 0;
    for (size_t i = 0; i < n; ++i) {
      std::optional<RewardDisplay> shown = ctx().game_util ? ctx().game_util->getRewardByItemTable(loot[i]) : std::nullopt;
      // An unresolved drop leaves its place empty, since x follows the index and not the number
      // drawn.
      if (!shown || !shown->icon) continue;
      const float x = gap + static_cast<float>(i) * (100 + gap);
      shown->icon->setScale(0.9f);
      // Anchored at the lower left so that x is the left edge of the place; the name is set 50
      // further right, at the middle.
      shown->icon->setAnchorPoint({0, 0});
      shown->icon->setPosition(x, (size.height - 100) / 2 + 5);
      drops->addChild(shown->icon);
      auto name = engine::LabelTTF::create(shown->name.value_or(""), std::string(game_config::TYPE_FACE_TABLE.Arial_BoldMT), 18);
      name->setPosition(x + 50, (size.height - 100) / 2 - 5);
      drops->addChild(name);
      const json tuple = loot[i];
      // Held weakly so that the touch handler on the icon does not keep the control alive after
      // the pop is closed.
      std::weak_ptr<controlBase> weak = c;
      ctx().game_util->touchWrapper(shown->icon, tuple, [weak](engine::Node&, const json& t, std::string_view how) {
        auto self = weak.lock();
        // Other touch reports are ignored, and the preview needs the first two elements of the
        // tuple.
        if (!self || how != "touched" || !t.is_array() || t.size() < 2) return;
        self->ctx().game_util->openDescriptionPopView(t[0], t[1], *self);
      });
    }
  }
  if (auto banner = m_layout->getSprite("sprite_banner")) {
    const std::string frame = fmt::format("raid_{}.png", cp::idOf(loose::field(model.m_stage, "img")));
    // When the frame is not found the banner keeps the picture it already has.
    if (auto f = ctx().engine.frames.spriteFrameByName(frame)) banner->setDisplayFrame(f);
  }
  setText(*m_layout, "label_stage_name", cp::idOf(loose::field(model.m_stage, "stage_name")));
  if (engine::NodePtr story = m_layout->getMember("node_stage_story")) {
    story->removeAllChildren();
    if (ctx().game_util) {
      RichLabelParams p;
      p.text = cp::idOf(loose::field(model.m_stage, "stage_detail"));
      p.fontSize = 18;
      p.dimensions = engine::Size{story->getContentSize().width * 0.95f, 0};
      p.textAlignment = engine::TextHAlignment::Left;
      if (auto label = ctx().game_util->createRichLabelTTF(p)) {
        // Anchored at its top left, the text starts 5 below the upper edge and grows downwards,
        // however many lines it takes.
        label->setAnchorPoint({0, 1});
        label->setPosition(0, story->getContentSize().height - 5);
        story->addChild(label);
      }
    }
  }
  setText(*m_layout, "blabel_battle_times", fmt::format("{}/{}", model.m_attempts, model.m_maxSweep));
  setText(*m_layout, "blabel_battle_cost", std::to_string(loose::wholeInt(cp::num(model.m_stage, "need_energy"))));
  for (int i = 0; i < 3; ++i) drawRow(i);
}

// Relies on draw having tested the control. A slot without a difficulty row shows its "no info"
// node instead.
void View::drawRow(int slot) {
  const auto& layout = m_slots[static_cast<size_t>(slot)];
  if (!layout) return;
  ControlPtr c = control();
  auto& model = static_cast<Model&>(*c->m_model);
  const bool has = static_cast<size_t>(slot) < model.m_rows.size();
  if (engine::NodePtr n = layout->getMember("node_no_info")) n->setVisible(!has);
  if (engine::NodePtr n = layout->getMember("node_info")) n->setVisible(has);
  // Cleared before the early return, so a press on the reward button of a slot that lost its row
  // or reward cannot open an old preview.
  m_firstReward[static_cast<size_t>(slot)] = nullptr;
  if (!has) return;
  const campaign::DifficultyRow& row = model.m_rows[static_cast<size_t>(slot)];
  const json& first = loose::field(row.battleCfg, "reward_first_show");
  if (engine::NodePtr must = layout->getMember("must_get_node")) {
    must->removeAllChildren();
    const bool any = first.is_array() && !first.empty();
    must->setVisible(any);
    if (any) {
      // Stored even if the icon cannot be made; press reads it from here for the preview.
      m_firstReward[static_cast<size_t>(slot)] = first[0];
      if (engine::NodePtr icon = iconWithName(ctx(), first[0], 0.6f, 14)) must->addChild(icon);
    }
  }
  static const char* signs[] = {"raid_saodang_icon_jiandan.png", "raid_saodang_icon_putong.png", "raid_saodang_icon_kunnan.png"};
  if (auto s = layout->getSprite("sprite_level_sign")) {
    // The level is clamped before it becomes an index: 0 takes the first picture and 5 the third.
    if (auto f = ctx().engine.frames.spriteFrameByName(signs[std::clamp(row.level, 1, 3) - 1])) s->setDisplayFrame(f);
  }
  if (auto s = layout->getSprite("sprite_star_sign")) {
    if (auto f = ctx().engine.frames.spriteFrameByName(row.status == "pass" ? "raid_saodang_icon_star.png" : "raid_saodang_icon_star_2.png"))
      s->setDisplayFrame(f);
  }
  setText(*layout, "blabel_coin", std::to_string(loose::wholeInt(cp::num(row.battleCfg, "reward_money"))));
  setText(*layout, "blabel_exp", std::to_string(loose::wholeInt(cp::num(row.battleCfg, "reward_role_exp"))));
  // Rows are numbered from 1 for the buttons, while slots count from 0.
  const std::vector<campaign::RowButton> buttons = campaign::rowButtons(row.status, slot + 1, model.m_attempts, model.m_canReset);
  engine::NodePtr holder = layout->getMember("node_btns");
  if (holder) holder->setVisible(!buttons.empty());
  const float width = holder ? holder->getContentSize().width : 0;
  for (const char* name : {"raid", "reset", "fight"}) {
    engine::NodePtr node = layout->getMember(fmt::format("node_btn_{}", name));
    if (!node) continue;
    auto chosen = std::find_if(buttons.begin(), buttons.end(), [name](const campaign::RowButton& b) { return b.name == name; });
    node->setVisible(chosen != buttons.end());
    if (chosen == buttons.end()) {
      // A hidden button keeps no tag of an earlier drawing.
      if (auto button = layout->getControlButton(fmt::format("btn_{}", name))) button->setTag(0);
      continue;
    }
    // The chosen position is a fraction of the holder's width: 0.5 of 300 gives x = 150. The
    // height set in the layout is kept.
    node->setPosition(width * chosen->position, node->getPosition().y);
    if (auto button = layout->getControlButton(fmt::format("btn_{}", name))) button->setTag(chosen->tag);
  }
}

// ---- Control ----

void Control::tip(const std::string& text) { openView("pops/tip_pop", makeParams({{"text", text}})); }

// Decides what a row press leads to. The kind is tested first; a press without a known kind counts
// as a reward preview if its tag lies in that range.
void Control::press(const std::string& kind, int step, int tag) {
  Model& m = model();
  const double energy = ctx().game_data ? loose::toNumber(ctx().game_data->getUserStatusDataByKey("action_point")).value_or(0) : 0;
  const double need = cp::num(m.m_stage, "need_energy");
  // Steps count from 1. One outside the rows, such as the 801 decoded from a reward tag, gives
  // null, and a fight on it is then judged as "close".
  const campaign::DifficultyRow* row = step >= 1 && static_cast<size_t>(step) <= m.m_rows.size() ? &m.m_rows[static_cast<size_t>(step - 1)] : nullptr;
  if (kind == "fight") {
    const std::string refusal = cp::fightRefusal(m.m_attempts, row ? row->status : "close", energy, need);
    // This text must match the energy refusal of fightRefusal exactly, since it selects the
    // purchase offer; another non-empty text is shown as a tip, and an empty one lets the fight
    // start.
    if (refusal == "体力不足") {
      if (ctx().game_util) ctx().game_util->quick_to_buy_common_func({{"openType", kName}, {"buy_type", 1}});
    } else if (!refusal.empty()) {
      tip(refusal);
    } else {
      updateMsg("goto_battle", {{"step", step}}, "parent");
      // Goes to this control's own onHandle, which closes the pop after the parent has been told.
      updateMsg(99999);
    }
  } else if (kind == "raid") {
    // Without game data the count is 0, which leads to the purchase offer instead of the sweep
    // pop.
    const double tickets = ctx().game_data ? ctx().game_data->getItemCountByCid(std::to_string(cp::kSweepTicket)) : 0;
    if (tickets < 1) {
      if (ctx().game_util) ctx().game_util->quick_to_buy_common_func({{"openType", kName}, {"buy_type", 4}});
      return;
    }
    // The sweep pop answers with a "goto_raid" message, where the energy is tested for the chosen
    // count.
    openView("pops.stage_raid_pop.goto_raid",
             makeParams({{"step", step}, {"last_times", m.m_attempts}, {"total_times", m.m_maxSweep}, {"need_energy", need}}));
  } else if (kind == "reset") {
    json params = {{"step", step}};
    // Read from the record at the moment of the press. A stage without an entry sends no
    // clear_time, and the reset pop then prices the reset from 0.
    const json& log = loose::field(loose::field(cp::chapterEntry(cp::recordOrEmpty(ctx()), m.m_chapterId), "clear_sweep_log"), m.m_stageId);
    if (!log.is_null()) params["clear_time"] = log;
    openView("pops.stage_raid_pop.reset_raid", makeParams(std::move(params)));
  } else if (tag > kRewardTagBase && tag <= kRewardTagBase + 3) {
    auto* v = static_cast<View*>(m_view.get());
    if (!v) return;
    // Tag 802 reads index 1, the second slot. A slot without a first reward holds null and opens
    // nothing.
    const json& reward = v->m_firstReward[static_cast<size_t>(tag - kRewardTagBase - 1)];
    if (reward.is_array() && reward.size() >= 2 && ctx().game_util) ctx().game_util->openDescriptionPopView(reward[0], reward[1], *this);
  }
}

void Control::onHandle(const MsgKey& msg, const json& data) {
  if (msg == 99999) {
    closeView();
  } else if (msg == "level_btn_click") {
    press(cp::idOf(loose::field(data, "battle_type")), loose::wholeInt(cp::num(data, "step")), loose::wholeInt(cp::num(data, "tag")));
  } else if (msg == "goto_raid") {
    const int times = loose::wholeInt(cp::num(data, "times"));
    const double energy = ctx().game_data ? loose::toNumber(ctx().game_data->getUserStatusDataByKey("action_point")).value_or(0) : 0;
    // The whole batch must be affordable: 5 sweeps at 6 energy need 30. With 29 the purchase offer
    // appears and this pop stays open.
    if (energy >= cp::num(model().m_stage, "need_energy") * times) {
      updateMsg("goto_saodang", {{"step", cp::num(data, "step")}, {"times", times}}, "parent");
      updateMsg(99999);
    } else if (ctx().game_util) {
      ctx().game_util->quick_to_buy_common_func({{"openType", kName}, {"buy_type", 1}});
    }
  } else if (msg == "reset_raid") {
    // Passed on without closing, because the pop is redrawn when "refresh_raid_data" arrives.
    updateMsg("reset_raid", {{"step", cp::num(data, "step")}}, "parent");
  } else if (msg == "refresh_raid_data") {
    // The model must be read before drawing, otherwise the rows would show the attempts and
    // buttons from before the reset.
    model().readRecord();
    if (auto* v = static_cast<View*>(m_view.get())) v->draw();
  }
}

ScreenFactory screenFactory() { return makeScreen<Model, Control, View>(); }

}  // namespace game::ui::pops_stage_raid_pop
