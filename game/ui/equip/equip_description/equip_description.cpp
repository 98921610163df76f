/*
 * Fills the suit tab from the piece id each update brings, and answers taps on its part slots. An
 * update looks up the piece's suit, draws the part slots while storing each slot's family and
 * matched kind, then lists the part counts that carry a bonus in a table. The table's callbacks
 * read m_suit and m_levels when they run, so both must be set before each reloadData. A tap
 * consults only the two arrays the last update stored, which is why drawing and storing happen in
 * the same loop.
 */
#include "game/ui/equip/equip_description/equip_description.h"

#include "engine/platform/loose.h"
#include "engine/render/label_bmfont.h"
#include "engine/render/label_ttf.h"
#include "engine/render/sprite.h"
#include "engine/render/sprite_frame_cache.h"
#include "game/context.h"
#include "game/equipment/equipment_screen_support.h"
#include "game/game_data.h"
#include "game/old_screens/table_frames.h"
#include "game/shared/game_util.h"
#include "game/string_config.h"
#include "host/anim/layout_node.h"
#include "host/ui/table_view.h"

namespace game::ui::equip::equip_description {

namespace eq = game::equipment;
namespace old = game::equipment::older;
namespace loose = engine::loose;
using loose::field;

namespace {
// Gives "" when the value yields no id, so callers test for emptiness rather than for a missing
// optional.
std::string text(const json& v) { return loose::idText(v).value_or(""); }
double num(const json& v) { return loose::toNumber(v).value_or(0); }
std::string slotName(const char* base, int i) { return base + std::to_string(i); }
}  // namespace

// Updates pick the quality frames by name, so the sheets are registered here, before anything is
// drawn.
void Node::onCreate(const engine::NodePtr&) {
  if (auto c = control()) {
    c->ctx().engine.frames.addSpriteFramesWithFile("public_res_1/public_res_1.plist");
    c->ctx().engine.frames.addSpriteFramesWithFile(std::string(game_config::kQualityFrameSheet));
  }
}

void Node::onDestroy() {
  m_tableView.reset();
  m_levels.clear();
}

void Node::onUpdateContent(const json& data, std::string_view) {
  auto c = control();
  Model* m = model();
  if (!c || !m || !m_ccb_node) return;
  AppContext& cx = c->ctx();
  // Kept as a member because a later slot tap passes it on as the "id" of the detail pop.
  equipId = text(data);
  const int slotCount = slots();
  // Shows every slot first: an earlier update may have hidden some for a suit with fewer parts,
  // and the loop after the parts only hides.
  for (int i = 1; i <= slotCount; ++i) eq::setShown(*m_ccb_node, slotName("eqiup_suit_node_", i), true);
  EquipEntry piece = cx.game_data ? cx.game_data->getEquipDataById(equipId) : EquipEntry{};
  const std::string suit = piece && piece.config ? text(field(*piece.config, "suit")) : "";
  // Both a missing suit field and the table's 0 count as no suit.
  if (suit.empty() || suit == "0") {
    // The slots stay visible here, so blanking both arrays makes a tap take the tip path instead
    // of opening a part of the suit drawn before.
    equipIdTab.fill("");
    unique_id.fill("");
    c->updateMsg(0);
    return;
  }
  // A copy, not a reference into the table: the cell callbacks read it long after this update has
  // returned.
  m_suit = m->equipSuit ? field(*m->equipSuit, suit) : json();
  eq::setText(*m_ccb_node, "suit_name", text(field(m_suit, "name")));
  const json& parts = field(m_suit, "part");
  // Caps the parts at the slots this node has: six parts on a four-slot node give n = 4. A part
  // list that is not an array gives 0, and then every slot is hidden below.
  const int n = parts.is_array() ? static_cast<int>(std::min<size_t>(parts.size(), static_cast<size_t>(slotCount))) : 0;
  equipIdTab.fill("");
  unique_id.fill("");
  for (int i = 1; i <= n; ++i) {
    const json& part = parts[static_cast<size_t>(i - 1)];
    // A part is a pair, family first and quality second; slots count from 1 while the part list
    // and both arrays count from 0.
    const std::string family = text(eq::listItem(part, 0));
    const double quality = num(eq::listItem(part, 1));
    const json& info = m->equipInfo ? field(*m->equipInfo, family) : json();
    eq::setText(*m_ccb_node, slotName("equip_function_name_", i), text(field(info, "name")));
    const engine::NodePtr frame = m_ccb_node->getMember(slotName("equip_function_qualityIcon_", i));
    if (folderVariant()) {
      old_screens::showTableFrame(cx, dynamic_cast<engine::Sprite*>(frame.get()),
                                  old_screens::equipFrame(loose::wholeNumber(quality), old_screens::EquipFrame::quality_bg));
    } else if (cx.game_util) {
      cx.game_util->setSpriteDisplayFrameBySpriteName(frame.get(), "zhuangbei_bg_pinzhi_" + loose::numberText(quality) + ".png");
    }
    // An empty kind leaves the picture row null, but the family is stored all the same, and the
    // family alone decides whether a tap opens the pop.
    const std::string kind = m->equipData ? old::matchedKind(*m->equipData, family, quality) : "";
    equipIdTab[static_cast<size_t>(i - 1)] = family;
    unique_id[static_cast<size_t>(i - 1)] = kind;
    const json& row = m->equipData && !kind.empty() ? field(*m->equipData, kind) : json();
    eq::showPicture(cx, m_ccb_node->getMember(slotName("equip_function_equipIcon_", i)), row, folderVariant() ? 0.4f : 0.6f);
  }
  for (int i = n + 1; i <= slotCount; ++i) eq::setShown(*m_ccb_node, slotName("eqiup_suit_node_", i), false);

  m_levels = eq::listedEffects(m_suit);
  // The table is built once. Later updates only reload it, since its callbacks fetch the new
  // counts and heights themselves.
  if (m_tableView) {
    m_tableView->reloadData();
    return;
  }
  auto host = m_ccb_node->getMember("equip_list");
  if (!host) return;
  const engine::Size size = host->getContentSize();
  // The node owns the table and the table owns these callbacks, so a shared pointer captured here
  // would form a cycle and keep both alive.
  std::weak_ptr<TabNode> weak = weak_from_this();
  host::TableViewHandler h;
  h.numberOfCells = [weak](host::TableView&) {
    auto self = std::static_pointer_cast<Node>(weak.lock());
    return self ? static_cast<int>(self->m_levels.size()) : 0;
  };
  h.cellSize = [weak, size](host::TableView&, int index) {
    auto self = std::static_pointer_cast<Node>(weak.lock());
    return engine::Size{size.width, self ? self->heightOf(index) : old::bonusCellHeight(0)};
  };
  h.cellAtIndex = [weak, size](host::TableView&, int index, host::TableViewCellPtr cell) -> host::TableViewCellPtr {
    auto self = std::static_pointer_cast<Node>(weak.lock());
    auto c = self ? self->control() : nullptr;
    if (!self || !c || index < 0 || static_cast<size_t>(index) >= self->m_levels.size()) return cell;
    if (!cell) cell = host::TableViewCell::create();
    // A reused cell already holds its item under kItemTag; only a cell without one gets a new
    // item, so items do not pile up while scrolling.
    auto item = std::dynamic_pointer_cast<host::LayoutNode>(cell->getChildByTag(kItemTag));
    if (!item && c->ctx().game_util) {
      item = c->ctx().game_util->createEquipListItemByCCB();
      if (item) {
        item->setPosition(10, 0);
        cell->addChild(item, 0, kItemTag);
      }
    }
    const float height = self->heightOf(index);
    if (item) {
      item->setContentSize({size.width, height});
      const int count = self->m_levels[static_cast<size_t>(index)];
      if (self->folderVariant()) {
        // Set on each fill, not just at creation, because a reused cell can move to a row of
        // another height: a height of 150 puts the item at y 60.
        item->setPosition(0, height - 90);
        self->fillItemByLines(*item, count, {size.width, height});
      } else {
        self->fillItem(*item, count, {size.width, height});
      }
    }
    return cell;
  };
  m_tableView = host::EventListView::create(size, std::move(h));
  m_tableView->setVerticalFillOrder(host::TableViewFillOrder::TopDown);
  host->addChild(m_tableView);
  m_tableView->reloadData();
}

// Turns a row index into its part count and measures that count's bonus list: with m_levels {2,
// 4}, index 1 reads "effect_4". An index out of range or a list that is not an array gets the
// height for no entries.
float Node::heightOf(int index) const {
  if (index < 0 || static_cast<size_t>(index) >= m_levels.size()) return old::bonusCellHeight(0);
  const json& list = field(m_suit, "effect_" + std::to_string(m_levels[static_cast<size_t>(index)]));
  return old::bonusCellHeight(list.is_array() ? list.size() : 0);
}

void Node::fillItem(host::LayoutNode& item, int count, engine::Size size) {
  eq::setText(item, "equip_count", std::to_string(count));
  auto holder = item.getMember("equip_suit_node");
  if (!holder) return;
  // A reused item still carries the labels of its previous row.
  holder->removeAllChildren();
  const json& list = field(m_suit, "effect_" + std::to_string(count));
  if (!list.is_array()) return;
  for (size_t i = 0; i < list.size(); ++i) {
    // Places are asked for from 1 and are fractions of the cell's size; running out of places ends
    // the loop.
    const std::optional<old::GridPlace> place = old::bonusGridPlace(i + 1);
    if (!place) break;
    const int index = loose::wholeInt(num(eq::listItem(list[i], 0)));
    const double value = num(eq::listItem(list[i], 1));
    auto name = engine::LabelTTF::create(std::string(old::sceneAttrName(index)), "customTTF/FZZongYi-M05S", 22);
    name->setScale(0.6f);
    // The name ends at its x and the value starts at its own, so text of any length grows away
    // from the gap between them.
    name->setAnchorPoint({1, 0.5f});
    name->setPosition(size.width * place->nameX, size.height * place->y);
    holder->addChild(name);
    if (auto v = engine::LabelBMFont::create(eq::effectValueText(index, value), "font/comm_literal.fnt")) {
      v->setScale(0.8f);
      v->setAnchorPoint({0, 0.5f});
      v->setPosition(size.width * place->valueX, size.height * place->y);
      holder->addChild(v);
    }
  }
}

// One line per entry: the number of heights returned for the list sets how many are drawn, and
// each height is a fraction of the cell's height.
void Node::fillItemByLines(host::LayoutNode& item, int count, engine::Size size) {
  eq::setText(item, "equip_count", std::to_string(count));
  auto holder = item.getMember("equip_suit_node");
  if (!holder) return;
  holder->removeAllChildren();
  const json& list = field(m_suit, "effect_" + std::to_string(count));
  if (!list.is_array()) return;
  const std::vector<float> heights = old::earlierBonusLineHeights(list.size());
  for (size_t i = 0; i < heights.size(); ++i) {
    const int index = loose::wholeInt(num(eq::listItem(list[i], 0)));
    const double value = num(eq::listItem(list[i], 1));
    auto name = engine::LabelTTF::create(std::string(old::earlierAttrName(index, true)), "Helvetica", 20);
    name->setAnchorPoint({0, 0.5f});
    name->setPosition(size.width * 0.2f, size.height * heights[i]);
    holder->addChild(name);
    if (auto v = engine::LabelBMFont::create(eq::effectValueText(index, value), "font/comm_literal.fnt")) {
      v->setAnchorPoint({0, 0.5f});
      v->setPosition(size.width * 0.6f, size.height * heights[i]);
      holder->addChild(v);
    }
  }
}

bool Node::btnPressed(int tag) {
  // Tag 601 becomes slot 1 and 604 slot 4. Tag 605 becomes 5, which is ignored with four slots but
  // valid in the folder variant with six.
  const int k = tag - kFirstSlotTag + 1;
  if (k < 1 || k > slots()) return true;
  auto c = control();
  if (!c) return true;
  AppContext& cx = c->ctx();
  const size_t i = static_cast<size_t>(k - 1);
  if (equipIdTab[i].empty()) {
    if (cx.game_util) cx.game_util->addMoveTips(std::string(cx.string_config.getTextByKey("equip_no_exist")));
    return true;
  }
  c->openView(kDetailPop, makeParams({{"id", equipId}, {"equip_id", equipIdTab[i]}, {"equipId", unique_id[i]}}));
  return true;
}

}  // namespace game::ui::equip::equip_description
