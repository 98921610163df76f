/*
 * Shows the suit that one piece belongs to, as a list of four part cells and a list of effect
 * cells. View::onEnter first gathers what the cells need (suit name, part entries, whether the
 * piece is worn, matched count) and then builds both table views, whose callbacks read these
 * members as cells are made. That order must hold, as a cell made earlier would draw with old
 * values. The callbacks hold their own copies of the table rows and only weak pointers to the
 * view. A touch outside the background closes the pop.
 */
#include "game/ui/equip_new/equip_info_scene/equip_suit_pop/equip_suit_pop.h"

#include "engine/core/layer.h"
#include "engine/platform/loose.h"
#include "engine/render/label_ttf.h"
#include "game/context.h"
#include "game/equipment/equipment_rules.h"
#include "game/equipment/equipment_screen_support.h"
#include "game/game_display_tables.h"
#include "game/like_oo/make_screen.h"
#include "game/shared/game_data_util.h"
#include "game/shared/game_util.h"
#include "game/shared/trackback.h"
#include "host/anim/layout_node.h"
#include "host/ui/table_view.h"

namespace game::ui::equip_new_equip_info_scene_equip_suit_pop {

namespace eq = game::equipment;
using engine::loose::field;
using engine::loose::idText;
using engine::loose::numberText;

namespace {

// In a part cell yellow marks whole values and green marks rates; in an effect cell green is used
// only for the Green light.
constexpr engine::Color3B kYellow{254, 251, 0};
constexpr engine::Color3B kGreen{0, 249, 0};

double num(const json& v) { return engine::loose::toNumber(v).value_or(0); }
std::string text(const json& v) { return idText(v).value_or(""); }

// An index without an entry gives an empty name, so its value is drawn with no caption.
std::string attrName(int index) {
  const auto* part = game_config::ATTTRI_CONFIG.find(1);
  const auto* row = part ? part->find(index) : nullptr;
  return row ? std::string(row->name) : "";
}

// A label of the pop's font, anchored right or left at a point.
engine::LabelTTFPtr addLabel(AppContext& cx, engine::Node& into, const std::string& s, engine::Color3B colour,
                             engine::Vec2 at, bool right) {
  // Null when there is no game_util or the label cannot be made; callers that go on to change the
  // label must test for it.
  if (!cx.game_util) return nullptr;
  LabelParams p;
  p.text = s;
  p.fontName = kFont;
  p.fontSize = kFontSize;
  p.color = colour;
  engine::LabelTTFPtr label = cx.game_util->createLabelTTF(p);
  if (!label) return nullptr;
  // A right anchor makes the text end at the point and a left anchor makes it start there. A name
  // ending at 0.35 of the width and its value starting at 0.37 thus keep the same gap whatever
  // their lengths.
  label->setAnchorPoint({right ? 1.0f : 0.0f, 0.5f});
  label->setPosition(at.x, at.y);
  into.addChild(label);
  return label;
}

// The content height of an effect cell by its number of attributes.
float effectHeight(size_t attrs) {
  // Used only to place the labels inside the cell; the table's cells keep the fixed
  // kEffectCellHeight.
  if (attrs <= 3) return 80;
  if (attrs == 4) return 100;
  if (attrs == 5) return 120;
  return 140;
}

}  // namespace

// The ids stay empty without params. The tables are tested for null where they are read, not here.
void Model::onEnter() {
  if (m_params) {
    equip_cid = text(m_params->get("equip_cid"));
    id = text(m_params->get("id"));
  }
  equipData = getNativeData("equip");
  equipInfo = getNativeData("equip_info");
  equipSuit = getNativeData("equip_suit");
}

Model* View::model() const {
  ControlPtr c = control();
  return c ? dynamic_cast<Model*>(c->m_model.get()) : nullptr;
}

void View::onCreate() {
  equipment::loadSheets(ctx());
  m_layout = host::LayoutNode::create("ccb/equip/ui_equip_suit_pop.ccbi");
  if (!m_layout) return;
  m_rootView->addChild(m_layout);
  // The layout's own layer takes the touches instead of the pop's root.
  consumeTouch(false);
  auto layer = m_layout->getLayer("m_root_layer");
  if (!layer) return;
  // The layer belongs to the layout, which the view holds, so strong pointers in the handler would
  // form a cycle and keep the pop alive after closing.
  std::weak_ptr<viewBase> weak = weak_from_this();
  std::weak_ptr<host::LayoutNode> weakLayout = m_layout;
  layer->registerScriptTouchHandler(guarded("suit pop touch",
                                            [weak, weakLayout](engine::TouchEvent e, float x, float y) {
                                              auto self = weak.lock();
                                              auto layout = weakLayout.lock();
                                              if (!self || !layout) return false;
                                              // Only the start of a touch can close the pop: a
                                              // finger that goes down on the background and slides
                                              // off it leaves the pop open.
                                              if (e != engine::TouchEvent::Began) return true;
                                              auto bg = layout->getMember("bg_sprite");
                                              engine::Vec2 p{x, y};
                                              // boundingBox is given in the coordinates of the
                                              // sprite's parent, so the touch point has to be
                                              // converted into that space before the test.
                                              if (bg && bg->getParent()) p = bg->getParent()->convertToNodeSpace(p);
                                              // Without a background sprite any touch closes the
                                              // pop, so the user is not shut in by a layer that
                                              // swallows touches.
                                              if (!bg || !bg->boundingBox().containsPoint(p)) {
                                                if (auto c = self->control()) c->closeView();
                                              }
                                              return true;
                                            }),
                                    false, 1, true);
  layer->setTouchEnabled(true);
}

void View::onEnter() {
  Model* m = model();
  AppContext& cx = ctx();
  if (!m || !m_layout || !m->equipData || !m->equipSuit) return;
  // Kept as text because it serves both as the key into the suit table and for the comparison with
  // the keys of getEquipSuitEffectByPos below. A kind without a suit gives "0".
  suit_id = numberText(num(field(field(*m->equipData, m->equip_cid), "suit")));
  const json& row = field(*m->equipSuit, suit_id);
  suitName = text(field(row, "name"));
  const json& parts = field(row, "part");
  eq::setText(*m_layout, "suit_name", suitName);
  eq::colourByQuality(*m_layout, "suit_name", num(eq::listItem(eq::listItem(parts, 0), 1)));
  m_entries = cx.game_util ? cx.game_util->getSuitInfo(Id(m->id)) : std::vector<SuitPartEntry>{};
  EquipEntry piece = cx.game_data ? cx.game_data->getEquipDataById(m->id) : EquipEntry{};
  const json& pos = piece ? field(*piece.equip, "pos") : json();
  // Position 0 counts as worn; a missing, non-numeric or negative position means the piece is not
  // worn.
  m_worn = pos.is_number() && num(pos) >= 0;
  // Reset first, so a piece that is not worn, or a suit absent from the position's list, ends with
  // 0 and not with the count of an earlier entry.
  m_count = 0;
  if (m_worn && cx.game_data_util) {
    // For a piece worn at position 2 this asks for the suits matched at "2" and keeps the count of
    // this piece's suit only.
    for (const auto& [suit, count] : cx.game_data_util->getEquipSuitEffectByPos(numberText(num(pos)))) {
      if (suit == suit_id) m_count = count;
    }
  }
  __createEquipSuitAttrTableView(parts);
  __createEquipSuitTableView(row);
}

void View::__createEquipSuitAttrTableView(const json& parts) {
  auto holder = m_layout->getMember("list_view_node");
  if (!holder) return;
  holder->removeAllChildren();
  const engine::Size size = holder->getContentSize();
  std::weak_ptr<viewBase> weak = weak_from_this();
  // Copied because cells are made after this function returns, when the reference may no longer be
  // valid.
  const json partList = parts;
  host::TableViewHandler h;
  h.cellSize = [size](host::TableView&, int) { return engine::Size{size.width, kPartCellHeight}; };
  // The count is fixed, so a suit of three parts still gets a fourth cell, which updateCellData
  // turns into the no-part state.
  h.numberOfCells = [](host::TableView&) { return 4; };
  h.cellAtIndex = [weak, partList](host::TableView&, int i, host::TableViewCellPtr cell) -> host::TableViewCellPtr {
    if (!cell) cell = host::TableViewCell::create();
    // A reused cell still carries its former layout; without this the new one would be stacked on
    // top of it.
    cell->removeAllChildren();
    auto self = std::dynamic_pointer_cast<View>(weak.lock());
    auto layout = host::LayoutNode::create("ccb/equip/ui_equip_suit_item_1.ccbi");
    if (!self || !layout) return cell;
    cell->addChild(layout);
    // updateCellData counts parts from 1, the table from 0.
    self->updateCellData(*layout, partList, i + 1);
    return cell;
  };
  m_tableView1 = host::TableView::create(size, std::move(h));
  holder->addChild(m_tableView1);
}

void View::updateCellData(host::LayoutNode& cell, const json& parts, int k) {
  Model* m = model();
  AppContext& cx = ctx();
  const json& part = eq::listItem(parts, static_cast<size_t>(k - 1));
  // A part that is not an array, such as an entry past the end of the list, counts as absent.
  const bool has = part.is_array() && m;
  eq::setShown(cell, "have_suit_equip_node", has);
  eq::setShown(cell, "no_suit_equip_node", !has);
  if (!has) return;
  const json& equipId = eq::listItem(part, 0);
  const double quality = num(eq::listItem(part, 1));
  eq::setText(cell, "one_suit_name", m->equipInfo ? text(field(field(*m->equipInfo, text(equipId)), "name")) : "");
  cx.res_util.setDisplayFrame(cell.getSprite("suit_quality").get(), "frame1_" + numberText(quality) + ".png");
  std::optional<std::string> kind = cx.game_util ? cx.game_util->judgeEquipUniqueId(equipId, quality) : std::nullopt;
  const json& kindRow = kind && m->equipData ? field(*m->equipData, *kind) : json();
  eq::showPicture(cx, cell.getMember("suit_sprite_node"), kindRow, kPartPictureScale);
  // The entry list can be shorter than the four cells, for instance empty without game_util; a
  // default entry is used then.
  const SuitPartEntry entry = k - 1 < static_cast<int>(m_entries.size()) ? m_entries[static_cast<size_t>(k - 1)] : SuitPartEntry{};
  eq::setShown(cell, "zhezhao_layer", !entry.worn);
  AttrBuff attrs;
  if (cx.game_data_util) {
    // An owned part shows the attributes of the player's own piece at its real level and step. A
    // missing one shows its kind at level 1, and a part whose kind cannot be resolved shows none.
    if (entry.owned && entry.id) {
      attrs = cx.game_data_util->getEquipAttrsById(Id(*entry.id));
    } else if (kind) {
      attrs = cx.game_data_util->getEquipAttrsByCidAndLv(Id(*kind), 1);
    }
  }
  auto node = cell.getMember("suit_attr_node");
  if (!node) return;
  node->removeAllChildren();
  const eq::SplitAttrs split = eq::splitAttrs(attrs);
  const engine::Size s = node->getContentSize();
  constexpr float kNameX[] = {0.35f, 0.90f};
  constexpr float kValueX[] = {0.37f, 0.92f};
  // Draws at most two attributes side by side; further ones are left out. Values are rounded down,
  // so 12.7 reads "+12" on the whole line and "+12%" on the percent line.
  auto line = [&](const std::vector<eq::AttrRow>& rows, float y, engine::Color3B colour, bool percent) {
    for (size_t i = 0; i < rows.size() && i < 2; ++i) {
      const eq::AttrRow& r = rows[i];
      addLabel(cx, *node, attrName(r.index), colour, {s.width * kNameX[i], s.height * y}, true);
      const std::string v = "+" + numberText(std::floor(r.value)) + (percent ? "%" : "");
      addLabel(cx, *node, v, colour, {s.width * kValueX[i], s.height * y}, false);
    }
  };
  line(split.whole, 0.8f, kYellow, false);
  line(split.percent, 0.2f, kGreen, true);
}

void View::__createEquipSuitTableView(const json& suitRow) {
  auto holder = m_layout->getMember("suit_list_node");
  if (!holder) return;
  holder->removeAllChildren();
  // Holds the part numbers N that have an effect. The list decides the number of cells, so numbers
  // without an effect leave no gap.
  m_effects = eq::listedEffects(suitRow);
  const engine::Size size = holder->getContentSize();
  std::weak_ptr<viewBase> weak = weak_from_this();
  const json row = suitRow;
  const std::vector<int> effects = m_effects;
  host::TableViewHandler h;
  h.cellSize = [size](host::TableView&, int) { return engine::Size{size.width, kEffectCellHeight}; };
  h.numberOfCells = [effects](host::TableView&) { return static_cast<int>(effects.size()); };
  h.cellAtIndex = [weak, row, effects](host::TableView&, int i, host::TableViewCellPtr cell) -> host::TableViewCellPtr {
    if (!cell) cell = host::TableViewCell::create();
    cell->removeAllChildren();
    auto self = std::dynamic_pointer_cast<View>(weak.lock());
    auto layout = host::LayoutNode::create("ccb/equip/ui_equip_suit_item_2.ccbi");
    // The index is checked here because effects is read with it below.
    if (!self || !layout || i < 0 || i >= static_cast<int>(effects.size())) return cell;
    layout->setPosition(30, 0);
    cell->addChild(layout);
    // The place in the list and the part number differ when numbers are skipped: with effects 2
    // and 4, the second cell has i = 1, reads "effect_4" and passes n = 4, k = 2.
    const int n = effects[static_cast<size_t>(i)];
    self->judgeSuitProperty(n, field(row, "effect_" + std::to_string(n)), *layout, i + 1);
    return cell;
  };
  m_tableView2 = host::TableView::create(size, std::move(h));
  holder->addChild(m_tableView2);
}

// Here n gives the title and k, the cell's place counted from 1, goes to effectLight together with
// the matched count.
void View::judgeSuitProperty(int n, const json& effect, host::LayoutNode& cell, int k) {
  AppContext& cx = ctx();
  eq::setText(cell, "one_suit_name", suitName + std::to_string(n) + "件");
  if (auto title = cell.getMember("one_suit_name")) {
    title->setScale(0.8f);
    title->setGrey(!m_worn);
  }
  auto node = cell.getMember("one_suit_attr_node");
  if (!node) return;
  node->removeAllChildren();
  const size_t count = effect.is_array() ? effect.size() : 0;
  // The height comes from the number of attributes, not from the node. Three attributes give 80
  // and put the rows at y = 44 and 28; four give 100 and put them at 55 and 35.
  const engine::Size s{node->getContentSize().width, effectHeight(count)};
  constexpr float kNameX[] = {0.15f, 0.50f, 0.15f, 0.50f};
  constexpr float kValueX[] = {0.17f, 0.52f, 0.17f, 0.52f};
  constexpr float kY[] = {0.55f, 0.55f, 0.35f, 0.35f};
  const eq::EffectLight light = eq::effectLight(m_worn, m_count, k);
  // The position arrays have four entries, filled left to right and then down, so the bound of 4
  // also keeps the reads inside them.
  for (size_t i = 0; i < count && i < 4; ++i) {
    const int index = engine::loose::wholeInt(num(eq::listItem(effect[i], 0)));
    const double value = num(eq::listItem(effect[i], 1));
    const engine::Color3B colour = light == eq::EffectLight::Green ? kGreen : kYellow;
    auto name = addLabel(cx, *node, attrName(index), colour, {s.width * kNameX[i], s.height * kY[i]}, true);
    auto val = addLabel(cx, *node, eq::effectValueText(index, value), colour, {s.width * kValueX[i], s.height * kY[i]}, false);
    // The grey state starts from yellow labels and is laid over them. Either label can be null
    // when it could not be made.
    if (light == eq::EffectLight::Grey) {
      if (name) name->setGrey(true);
      if (val) val->setGrey(true);
    }
  }
}

ScreenFactory screenFactory() { return makeScreen<Model, Control, View>(); }

}  // namespace game::ui::equip_new_equip_info_scene_equip_suit_pop
