/*
 * Shows a character's steps as a scrolling list. View::onCreate loads the atlases, the layout and
 * the closing layer; View::onEnter then turns the card id into a character and a stage through
 * stageSource, copies the matching rows into m_rows and builds a table view whose handlers read
 * them by index. fillStepCell draws one row and depends on nothing but its arguments and the
 * config tables. The rows have to be in place before reloadData, and the model's onEnter has to
 * run before the view's, which reads the id and the step table from it.
 */
#include "game/ui/hero_new/card_step_up_detail_pop/card_step_up_detail_pop.h"

#include "engine/platform/loose.h"
#include "engine/render/label_ttf.h"
#include "engine/render/sprite.h"
#include "engine/render/sprite_frame_cache.h"
#include "game/context.h"
#include "game/game_data.h"
#include "game/game_display_tables.h"
#include "game/like_oo/make_screen.h"
#include "game/previews/preview_screen_support.h"
#include "host/anim/layout_node.h"
#include "host/ui/table_view.h"

namespace game::ui::hero_new_card_step_up_detail_pop {

namespace loose = engine::loose;
namespace pv = game::previews;

namespace {

constexpr float kSkillIconScale = 0.6f;
constexpr float kRaiseFont = 20;
// A share of the holder's width: in a holder 200 wide the line starts 6 from the left.
constexpr float kRaiseLeft = 0.03f;

std::string text(const json& v) { return loose::idText(v).value_or(""); }
// The fallback is static so that the returned reference stays valid after the call. For a real
// table the caller must keep the TablePtr for as long as it uses the reference.
const json& tableOr(const TablePtr& t) {
  static const json kEmpty = json::object();
  return t ? *t : kEmpty;
}

void show(host::LayoutNode& cell, const char* name, bool visible) {
  if (engine::NodePtr n = cell.getMember(name)) n->setVisible(visible);
}

// The skill's icon frame at 0.6 and its name, when the row and frame exist.
void setSkill(AppContext& ctx, host::LayoutNode& cell, const json& skills, const std::string& id, const char* icon,
              const char* label) {
  const json& row = loose::field(skills, id);
  if (auto s = cell.getSprite(icon)) {
    if (auto f = ctx.engine.frames.spriteFrameByName(text(loose::field(row, "skill_icon")))) s->setDisplayFrame(f);
    s->setScale(kSkillIconScale);
  }
  if (auto l = cell.getLabelTTF(label)) l->setString(text(loose::field(row, "skill_name")));
}

}  // namespace

// The two TablePtr locals must outlive infos and skills, which refer into the tables they hold.
void fillStepCell(AppContext& ctx, host::LayoutNode& cell, const json& row, const pv::StageKey& own) {
  const pv::StageKey stage = pv::stageOf(row);
  const TablePtr infoTable = ctx.config.getConfigTable("character_info");
  const TablePtr skillTable = ctx.config.getConfigTable("skill_detail");
  const json& infos = tableOr(infoTable);
  const json& skills = tableOr(skillTable);
  // 1. Name in the stage's quality colour; 2. step; 3. mark; 4. star.
  if (auto l = cell.getLabelTTF("name_label")) {
    // The row carries only a character_id, so the name takes a second lookup in character_info; an
    // unknown id gives an empty name.
    l->setString(text(loose::field(loose::field(infos, text(loose::field(row, "character_id"))), "name")));
    if (auto q = game_config::HERO_QUALITY_COLOR_TABLE.find(loose::wholeNumber(stage.quality))) l->setColor(q->color);
  }
  if (auto l = cell.getLabelTTF("step_label")) {
    l->setVisible(stage.step > 0);
    l->setString("+" + loose::numberText(stage.step));
  }
  // The whole key is compared, so a row with the same step but another star is not marked.
  show(cell, "current_sprite", stage == own);
  if (auto s = cell.getSprite("star_icon")) {
    const std::string frame = stage.star > 0 ? "card_star_" + loose::numberText(stage.star) + ".png" : "step_icon_half_logo.png";
    if (auto f = ctx.engine.frames.spriteFrameByName(frame)) s->setDisplayFrame(f);
  }
  // 5. The change: every element's visibility is set, the cell may have shown another kind.
  const pv::StageChange change = pv::readStageChange(loose::field(row, "change"));
  // New and upgraded skills share the first icon, before_step_skill, but not its label: a new
  // skill is named in new_skill_name, the old half of an upgrade in before_skill_name.
  const bool skill = change.kind == pv::StageChangeKind::NewSkill || change.kind == pv::StageChangeKind::UpgradeSkill;
  const bool upgrade = change.kind == pv::StageChangeKind::UpgradeSkill;
  const bool raise = change.kind == pv::StageChangeKind::AttrRaise;
  show(cell, "before_step_skill", skill);
  show(cell, "new_sprite", change.kind == pv::StageChangeKind::NewSkill);
  show(cell, "new_skill_name", change.kind == pv::StageChangeKind::NewSkill);
  show(cell, "before_skill_name", upgrade);
  show(cell, "arrow_sprite", upgrade);
  show(cell, "second_skill_node", upgrade);
  show(cell, "attr_up_sprite", raise);
  show(cell, "attr_up_node", raise);
  if (skill) setSkill(ctx, cell, skills, change.skillA, "before_step_skill", upgrade ? "before_skill_name" : "new_skill_name");
  if (upgrade) setSkill(ctx, cell, skills, change.skillB, "after_step_skill", "after_skill_name");
  if (engine::NodePtr holder = cell.getMember("attr_up_node")) {
    // Cleared for every kind of change, since a reused cell may still hold the raise lines of
    // another row.
    holder->removeAllChildren();
    if (raise) {
      const engine::Size size = holder->getContentSize();
      // Heights are shares of the holder's height. Two lines at 0.8 and 0.2 in a holder 60 high
      // sit at y 48 and 12.
      const std::vector<float> heights = pv::raiseLineHeights(change.lines.size());
      for (size_t i = 0; i < change.lines.size(); ++i) {
        auto line = engine::LabelTTF::create(change.lines[i], std::string(game_config::TYPE_FACE_TABLE.Arial_BoldMT), kRaiseFont);
        line->setHorizontalAlignment(engine::TextHAlignment::Left);
        // Anchored at the left middle, so the computed height is the centre of the line.
        line->setAnchorPoint({0, 0.5f});
        line->setPosition(size.width * kRaiseLeft, size.height * heights[i]);
        holder->addChild(line);
      }
    }
  }
}

void Model::onEnter() {
  if (m_params) m_id = text(m_params->get("id"));
  m_stepShow = ctx().config.getConfigTable("step_show");
  m_characterInfo = ctx().config.getConfigTable("character_info");
  m_skillDetail = ctx().config.getConfigTable("skill_detail");
}

// Gives nothing when the game data, the card or its detail row is absent. The character id is
// returned as text, and onEnter hands it to stepPathRows in that form.
std::optional<StageSource> View::stageSource(const std::string& id) {
  if (!ctx().game_data) return std::nullopt;
  CardEntry card = ctx().game_data->getCardDataById(id);
  if (!card || !card.detail) return std::nullopt;
  return StageSource{text(loose::field(*card.detail, "character_id")), pv::stageOf(*card.detail)};
}

void View::onCreate() {
  AppContext& cx = ctx();
  for (const char* atlas : {"public_res_1/public_res_1.plist", "card_scene/hero_info_scene.plist", "skill_icon/skill_icons.plist"}) {
    cx.engine.frames.addSpriteFramesWithFile(atlas);
  }
  m_layout = host::LayoutNode::create(kLayout);
  // m_layout stays null here, and onEnter then finds no holder and does nothing.
  if (!m_layout) return;
  m_rootView->addChild(m_layout);
  consumeTouch(false);
  pv::installCloseLayer(*this, *m_layout, "m_root_layer", "bg_sprite");
}

void View::onEnter() {
  ControlPtr c = control();
  auto* m = c ? dynamic_cast<Model*>(c->m_model.get()) : nullptr;
  engine::NodePtr holder = m_layout ? m_layout->getMember("table_node") : nullptr;
  if (!m || !holder) return;
  std::optional<StageSource> source = stageSource(m->m_id);
  // Without a source the row list stays empty, and the pop opens with a list of no cells.
  m_source = source.value_or(StageSource{});
  m_rows.clear();
  if (source) {
    for (const json* row : pv::stepPathRows(tableOr(m->m_stepShow), json(source->characterId))) m_rows.push_back(*row);
  }
  // The view owns the list and the list owns these handlers, so a strong reference to the view
  // would form a cycle that is never released.
  std::weak_ptr<viewBase> weak = weak_from_this();
  std::weak_ptr<engine::Node> weakHolder = holder;
  host::TableViewHandler h;
  h.numberOfCells = [weak](host::TableView&) {
    auto self = std::static_pointer_cast<View>(weak.lock());
    return self ? static_cast<int>(self->m_rows.size()) : 0;
  };
  h.cellSize = [weakHolder](host::TableView&, int) {
    engine::NodePtr n = weakHolder.lock();
    return engine::Size{n ? n->getContentSize().width : 0.0f, kCellHeight};
  };
  // A null cell means there is none to reuse. The item layout is created once per cell, found
  // again by its tag and refilled for the new index.
  h.cellAtIndex = [weak](host::TableView&, int index, host::TableViewCellPtr cell) -> host::TableViewCellPtr {
    auto self = std::static_pointer_cast<View>(weak.lock());
    if (!cell) cell = host::TableViewCell::create();
    if (!self || index < 0 || index >= static_cast<int>(self->m_rows.size())) return cell;
    auto item = std::dynamic_pointer_cast<host::LayoutNode>(cell->getChildByTag(kCellItemTag));
    if (!item) {
      item = host::LayoutNode::create(kCellLayout);
      if (!item) return cell;
      cell->addChild(item, 0, kCellItemTag);
    }
    fillStepCell(self->ctx(), *item, self->m_rows[static_cast<size_t>(index)], self->m_source.own);
    return cell;
  };
  h.cellTouched = [](host::TableView&, const host::TableViewCellPtr&, engine::Vec2) {};
  // Entering again replaces the old list instead of stacking a second one over it.
  holder->removeAllChildren();
  m_list = host::EventListView::create(holder->getContentSize(), std::move(h));
  holder->addChild(m_list);
  // Last, because it makes the list ask the handlers for the count and the cells.
  m_list->reloadData();
}

ScreenFactory screenFactory() { return makeScreen<Model, Control, View>(); }

}  // namespace game::ui::hero_new_card_step_up_detail_pop
