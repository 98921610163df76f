/*
 * Shows a suit as two scrolling lists, its members and its set bonuses. On entering, the view
 * copies the suit row and works out the member entries and bonus counts, and only then builds the
 * lists, which ask for their cell counts and contents through callbacks into the view. The fill
 * methods read that stored state by cell index. Cells are reused, so each fill must clear what an
 * earlier one left.
 */
#include "game/ui/unit_description/equip_description/suit_description/suit_description.h"

#include "engine/platform/loose.h"
#include "engine/render/label_ttf.h"
#include "engine/render/sprite.h"
#include "engine/render/sprite_frame_cache.h"
#include "game/context.h"
#include "game/game_data.h"
#include "game/game_display_tables.h"
#include "game/like_oo/make_screen.h"
#include "game/previews/preview_rules.h"
#include "game/previews/preview_screen_support.h"
#include "game/shared/game_data_util.h"
#include "game/shared/game_util.h"
#include "host/anim/layout_node.h"
#include "host/ui/table_view.h"

namespace game::ui::unit_description_equip_description_suit_description {

namespace loose = engine::loose;
namespace pv = game::previews;

namespace {

constexpr float kPictureScale = 0.3f;
constexpr float kTitleScale = 0.8f;
constexpr float kAttrFont = 18;
constexpr engine::Color3B kGreen{0, 249, 0};

double num(const json& v) { return loose::toNumber(v).value_or(0); }
std::string text(const json& v) { return loose::idText(v).value_or(""); }
const json& rowOf(const TablePtr& table, const std::string& key) {
  static const json kNone;
  const json* row = table && !key.empty() ? loose::find(*table, key) : nullptr;
  return row ? *row : kNone;
}
void show(host::LayoutNode& layout, const char* name, bool visible) {
  if (engine::NodePtr n = layout.getMember(name)) n->setVisible(visible);
}
// An index without a label row gives an empty name, so the line then shows only the value.
std::string attrName(int index) {
  const game_config::AttrLabelRow* row = nullptr;
  if (auto part = game_config::ATTTRI_CONFIG.find(1)) row = part->find(index);
  return row ? std::string(row->name) : std::string();
}

// A label "name value" at a place of a node of two columns and `lines` lines.
engine::LabelTTFPtr placeLabel(engine::Node& holder, const std::string& value, int place, int lines) {
  // Places run left to right, then down. With two lines, place 0 is at the left and 0.75 of the
  // height, 1 at half the width beside it, 2 at the left and 0.25, and 3 beside that. The anchor
  // at the left middle makes each text grow to the right from its place.
  auto label = engine::LabelTTF::create(value, std::string(game_config::TYPE_FACE_TABLE.Arial_BoldMT), kAttrFont);
  const engine::Size s = holder.getContentSize();
  const int line = place / 2;
  label->setAnchorPoint({0, 0.5f});
  label->setPosition(s.width * (place % 2 == 0 ? 0.0f : 0.5f),
                     lines == 1 ? s.height / 2 : s.height * (line == 0 ? 0.75f : 0.25f));
  holder.addChild(label);
  return label;
}

// A vertical list of `count` cells of the layout, `height` high, in the holder (emptied).
std::shared_ptr<host::TableView> makeList(View& view, const engine::NodePtr& holder, const char* layout, float height,
                                          std::function<int(View&)> count, void (View::*fill)(host::LayoutNode&, int)) {
  if (!holder) return nullptr;
  holder->removeAllChildren();
  // The callbacks hold weak pointers because the view and the holder both own the list, and the
  // list owns the callbacks; strong pointers would form a cycle and keep all of them alive. The
  // view must already be owned by a shared_ptr here, or the list finds no view and stays empty.
  std::weak_ptr<viewBase> weak = view.weak_from_this();
  std::weak_ptr<engine::Node> weakHolder = holder;
  const std::string file(layout);
  host::TableViewHandler h;
  h.numberOfCells = [weak, count](host::TableView&) {
    auto self = std::static_pointer_cast<View>(weak.lock());
    // The count is asked for anew at each call, so it follows the view's current state; once the
    // view is gone the list reports no cells.
    return self ? count(*self) : 0;
  };
  h.cellSize = [weakHolder, height](host::TableView&, int) {
    engine::NodePtr n = weakHolder.lock();
    return engine::Size{n ? n->getContentSize().width : 0.0f, height};
  };
  h.cellAtIndex = [weak, file, fill](host::TableView&, int index, host::TableViewCellPtr cell) -> host::TableViewCellPtr {
    auto self = std::static_pointer_cast<View>(weak.lock());
    if (!cell) cell = host::TableViewCell::create();
    if (!self) return cell;
    // A reused cell already carries its layout under this tag, so the layout file is loaded only
    // for a cell that has none. The fill below runs in both cases and replaces the old content.
    auto item = std::dynamic_pointer_cast<host::LayoutNode>(cell->getChildByTag(kCellItemTag));
    if (!item) {
      item = host::LayoutNode::create(file);
      if (!item) return cell;
      cell->addChild(item, 0, kCellItemTag);
    }
    ((*self).*fill)(*item, index);
    return cell;
  };
  h.cellTouched = [](host::TableView&, const host::TableViewCellPtr&, engine::Vec2) {};
  auto list = host::EventListView::create(holder->getContentSize(), std::move(h));
  holder->addChild(list);
  // This already runs the callbacks, so whatever `count` and `fill` read must be set before
  // makeList is called.
  list->reloadData();
  return list;
}

}  // namespace

void Model::onEnter() {
  if (m_params) m_equipCid = text(m_params->get("equip_cid"));
  m_equip = ctx().config.getConfigTable("equip");
  m_equipInfo = ctx().config.getConfigTable("equip_info");
  m_equipSuit = ctx().config.getConfigTable("equip_suit");
}

Model* View::model() const {
  ControlPtr c = control();
  return c ? dynamic_cast<Model*>(c->m_model.get()) : nullptr;
}

void View::onCreate() {
  ctx().engine.frames.addSpriteFramesWithFile("public_res_1/public_res_1.plist");
  m_layout = host::LayoutNode::create("ccb/equip/ui_equip_suit_pop.ccbi");
  if (!m_layout) return;
  m_rootView->addChild(m_layout);
  consumeTouch(false);
  pv::installCloseLayer(*this, *m_layout, "m_root_layer", "bg_sprite");
}

void View::onEnter() {
  AppContext& cx = ctx();
  Model* m = model();
  if (!m_layout || !m) return;
  const json& row = rowOf(m->m_equip, m->m_equipCid);
  // The row is copied into the view, so the cell callbacks can read it later without looking it up
  // again. Without a suit it becomes null, which leaves the member cells empty and the bonus list
  // without cells.
  m_suit = rowOf(m->m_equipSuit, text(loose::field(row, "suit")));
  // Both vectors are emptied before the check, so entering again with an id that has no suit can't
  // show the previous entries.
  m_entries.clear();
  m_bonusCounts.clear();
  if (m_suit.is_object()) {
    // Position -1: nothing is worn, the own part is the previewed id.
    const json record = {{"pos", -1}, {"c_id", m->m_equipCid}};
    if (cx.game_util) m_entries = cx.game_util->getSuitInfo(m->m_equipCid, &record);
    m_bonusCounts = pv::suitBonusCounts(m_suit);
  }
  if (auto title = m_layout->getLabelTTF("suit_name")) {
    title->setString(text(loose::field(m_suit, "name")));
    const json& parts = loose::field(m_suit, "part");
    // The title's colour follows the quality in the first [family, quality] pair; with no such
    // pair, 0 is looked up.
    const double q = parts.is_array() && !parts.empty() && parts[0].is_array() && parts[0].size() > 1 ? num(parts[0][1]) : 0;
    if (auto c = game_config::EQUIP_QUALITY_COLOR_TABLE.find(loose::wholeNumber(q))) title->setColor(*c);
  }
  // Built last, because the fills use m_suit, m_entries and m_bonusCounts, set above.
  m_members = makeList(*this, m_layout->getMember("list_view_node"), "ccb/equip/ui_equip_suit_item_1.ccbi", kMemberHeight,
                       [](View&) { return kMemberCells; }, &View::fillMember);
  m_bonuses = makeList(*this, m_layout->getMember("suit_list_node"), "ccb/equip/ui_equip_suit_item_2.ccbi", kBonusHeight,
                       [](View& v) { return static_cast<int>(v.m_bonusCounts.size()); }, &View::fillBonus);
}

void View::fillMember(host::LayoutNode& cell, int index) {
  AppContext& cx = ctx();
  Model* m = model();
  const json& parts = loose::field(m_suit, "part");
  // Parts and entries are matched by index, so a cell counts as filled only when both have one
  // there. With three of each, indices 0 to 2 are filled and index 3 shows the empty group.
  const bool has = m && parts.is_array() && index >= 0 && static_cast<size_t>(index) < parts.size() &&
                   static_cast<size_t>(index) < m_entries.size();
  show(cell, "have_suit_equip_node", has);
  show(cell, "no_suit_equip_node", !has);
  // Cleared before the early return, so a reused cell that is now empty keeps no picture or
  // attribute labels from its earlier index.
  if (engine::NodePtr n = cell.getMember("suit_sprite_node")) n->removeAllChildren();
  if (engine::NodePtr n = cell.getMember("suit_attr_node")) n->removeAllChildren();
  if (!has) return;
  const json& part = parts[static_cast<size_t>(index)];
  const json family = part.is_array() && !part.empty() ? part[0] : json();
  const double quality = part.is_array() && part.size() > 1 ? num(part[1]) : 0;
  const SuitPartEntry& entry = m_entries[static_cast<size_t>(index)];
  show(cell, "zhezhao_layer", !entry.worn);
  if (auto l = cell.getLabelTTF("one_suit_name")) l->setString(text(loose::field(rowOf(m->m_equipInfo, text(family)), "name")));
  if (auto s = cell.getSprite("suit_quality")) {
    if (auto f = cx.engine.frames.spriteFrameByName("frame1_" + loose::numberText(quality) + ".png")) s->setDisplayFrame(f);
  }
  // The picture of the step-0 kind of the family and quality, whatever step the entry is.
  if (engine::NodePtr holder = cell.getMember("suit_sprite_node"); holder && cx.game_util) {
    if (auto base = cx.game_util->judgeEquipUniqueId(family, quality)) {
      if (auto picture = engine::Sprite::create("equip/equip_" + text(loose::field(rowOf(m->m_equip, *base), "image")) + ".png")) {
        picture->setScale(kPictureScale);
        picture->setPosition(holder->getContentSize().width / 2, holder->getContentSize().height / 2);
        holder->addChild(picture);
      }
    }
  }
  engine::NodePtr attrs = cell.getMember("suit_attr_node");
  // An entry without an id keeps its name, frame and picture, but gets no attribute lines.
  if (!attrs || !entry.id || !cx.game_data_util) return;
  const pv::SuitMemberLines lines = pv::suitMemberLines(cx.game_data_util->getEquipAttrsByCidAndLv(*entry.id, 1));
  int place = 0;
  for (const auto& a : lines.upper) placeLabel(*attrs, attrName(a.first) + " " + pv::suitMemberText(a.second), place++, 2);
  // The lower group starts at place 2 however many upper ones were drawn. With a single upper
  // attribute, place 1 stays free and the green labels still begin on the second line.
  place = 2;
  for (const auto& a : lines.lower) {
    placeLabel(*attrs, attrName(a.first) + " " + pv::suitMemberText(a.second), place++, 2)->setColor(kGreen);
  }
}

void View::fillBonus(host::LayoutNode& cell, int index) {
  if (index < 0 || static_cast<size_t>(index) >= m_bonusCounts.size()) return;
  // The stored number is the piece count, not the cell index: a count of 2 gives a title ending in
  // "2件" and reads its entries from "effect_2".
  const int n = m_bonusCounts[static_cast<size_t>(index)];
  if (auto title = cell.getLabelTTF("one_suit_name")) {
    title->setString(text(loose::field(m_suit, "name")) + std::to_string(n) + "件");
    title->setScale(kTitleScale);
    title->setGrey(true);
  }
  engine::NodePtr holder = cell.getMember("one_suit_attr_node");
  if (!holder) return;
  holder->removeAllChildren();
  // A missing effect field is null, and looping over a null json runs no rounds, so such a cell
  // shows only its title.
  const json& list = loose::field(m_suit, "effect_" + std::to_string(n));
  int place = 0;
  for (const json& e : list) {
    // Only entries that pass the check below use up a place: if the first of three is malformed,
    // the other two take places 0 and 1. Entries beyond the last place are dropped.
    if (place >= pv::kSuitBonusPlaces) break;
    if (!e.is_array() || e.size() < 2) continue;
    // Each entry is a pair [attribute index, amount]; the index picks the name and is also passed
    // to suitBonusText with the amount.
    const int attr = loose::wholeInt(num(e[0]));
    placeLabel(*holder, attrName(attr) + " " + pv::suitBonusText(attr, num(e[1])), place++, 2)->setGrey(true);
  }
}

ScreenFactory screenFactory() { return makeScreen<Model, Control, View>(); }

}  // namespace game::ui::unit_description_equip_description_suit_description
