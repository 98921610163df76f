/*
 * Draws one equip config row into a detail layout and answers its two buttons. The model takes the
 * id from the opening parameters and holds the three config tables; the view joins them by id when
 * it enters and fills the attribute rows, the header and the suit strip. Drawing also writes the
 * model's suit flag, which the control reads later to choose between opening the suit page and
 * showing a tip. The model must therefore have entered before the view draws.
 */
#include "game/ui/unit_description/equip_description/equip_description.h"

#include "engine/platform/loose.h"
#include "engine/render/label_bmfont.h"
#include "engine/render/label_ttf.h"
#include "engine/render/sprite.h"
#include "engine/render/sprite_frame_cache.h"
#include "game/context.h"
#include "game/game_data.h"
#include "game/game_display_tables.h"
#include "game/heroes/hero_screen_support.h"
#include "game/like_oo/make_screen.h"
#include "game/previews/preview_rules.h"
#include "game/shared/game_data_util.h"
#include "game/shared/game_util.h"
#include "host/anim/layout_node.h"

namespace game::ui::unit_description_equip_description {

namespace loose = engine::loose;
namespace pv = game::previews;

namespace {

constexpr float kPartScale = 0.18f;

// A value that can't be read as a number counts as 0, so callers treat a missing step, quality or
// suit like a zero one.
double num(const json& v) { return loose::toNumber(v).value_or(0); }
std::string text(const json& v) { return loose::idText(v).value_or(""); }
// Returns a reference into the table, or to one shared null json when the table, key or row is
// missing. Callers can go on reading fields without a null check, but the table must outlive the
// reference; here the model holds it.
const json& rowOf(const TablePtr& table, const std::string& key) {
  static const json kNone;
  const json* row = table && !key.empty() ? loose::find(*table, key) : nullptr;
  return row ? *row : kNone;
}

void show(host::LayoutNode& layout, const std::string& name, bool visible) {
  if (engine::NodePtr n = layout.getMember(name)) n->setVisible(visible);
}

// The name is tried as both label kinds, so callers need not know which one the layout uses; a
// name found as neither is ignored.
void setText(host::LayoutNode& layout, const std::string& name, const std::string& value) {
  if (auto l = layout.getLabelTTF(name)) l->setString(value);
  if (auto l = layout.getLabelBMFont(name)) l->setString(value);
}

}  // namespace

// Without parameters the id stays empty, which rowOf turns into a null row, so View::onEnter stops
// before drawing.
void Model::onEnter() {
  if (m_params) m_equipId = text(m_params->get("equipId"));
  m_equip = ctx().config.getConfigTable("equip");
  m_equipInfo = ctx().config.getConfigTable("equip_info");
  m_equipSuit = ctx().config.getConfigTable("equip_suit");
}

Model* View::model() const {
  ControlPtr c = control();
  return c ? dynamic_cast<Model*>(c->m_model.get()) : nullptr;
}

void View::onCreate() {
  AppContext& cx = ctx();
  // The frames must be in the cache before onEnter, since the drawing methods look them up there
  // by name and skip any they don't find.
  for (const char* atlas : {"public_res_1/public_res_1.plist", "public_res_2/public_res_2.plist", "card_scene/hero_info_scene.plist"}) {
    cx.engine.frames.addSpriteFramesWithFile(atlas);
  }
  m_layout = heroes::loadLayout(*this, "ccb/equip/ui_equip_info_scene.ccbi", "onMainBtnClick");
  if (m_layout) m_rootView->addChild(m_layout);
}

void View::onEnter() {
  Model* m = model();
  if (!m_layout || !m) return;
  show(*m_layout, "step_up_btn_node", false);
  show(*m_layout, "level_up_btn_node", false);
  const json& row = rowOf(m->m_equip, m->m_equipId);
  if (!row.is_object()) {
    // The flag starts as true and drawSuit is not reached on this path, so it is cleared here;
    // otherwise the suit button would open a page for an id without a row.
    m->suit_btn_tag = false;
    return;
  }
  drawAttributes(row);
  drawHeader(row, rowOf(m->m_equipInfo, text(loose::field(row, "equip_id"))));
  drawSuit(row);
}

void View::drawAttributes(const json&) {
  AppContext& cx = ctx();
  engine::NodePtr holder = m_layout->getMember("property_total_node");
  Model* m = model();
  if (!holder || !cx.game_data_util) return;
  holder->removeAllChildren();
  // The attributes are worked out from the model's id at level 1, not from the row passed in.
  const auto rows = pv::equipPreviewRows(cx.game_data_util->getEquipAttrsByCidAndLv(m->m_equipId, 1));
  const float height = holder->getContentSize().height;
  for (int i = 0; i < pv::kEquipPreviewRows; ++i) {
    auto item = host::LayoutNode::create("ccb/equip/ui_equip_info_item.ccbi");
    if (!item) return;
    // Rows are placed downwards from the holder's top edge: row 0 at height - 65, row 1 at height
    // - 115, row 2 at height - 165.
    item->setPosition(10, height - kRowTop - kRowPitch * static_cast<float>(i));
    holder->addChild(item);
    // Places without an attribute still get an item, switched to its "no attribute" group, so the
    // number of rows drawn does not depend on the equipment.
    const bool has = static_cast<size_t>(i) < rows.size();
    show(*item, "single_attr_node", has);
    show(*item, "single_no_attr_node", !has);
    if (!has) continue;
    const auto& [index, value] = rows[static_cast<size_t>(i)];
    const game_config::AttrLabelRow* label = nullptr;
    if (auto part = game_config::ATTTRI_CONFIG.find(1)) label = part->find(index);
    // An index without a label row keeps the layout's own icon and name; the value below is
    // written all the same.
    if (label) {
      if (auto s = item->getSprite("attr_sprite")) {
        if (auto f = cx.engine.frames.spriteFrameByName(std::string(label->img))) s->setDisplayFrame(f);
      }
      setText(*item, "attr_name", std::string(label->name));
    }
    setText(*item, "attr_value", pv::equipValueText(index, value));
  }
}

void View::drawHeader(const json& row, const json& info) {
  AppContext& cx = ctx();
  setText(*m_layout, "equip_level_label", "Lv.1");
  // Step 0 hides the label, so "+0" is never seen; step 2 shows "+2".
  const double step = num(loose::field(row, "step"));
  show(*m_layout, "equip_step_label", step != 0);
  setText(*m_layout, "equip_step_label", "+" + loose::numberText(step));
  // The name comes from the equip_info row, but the quality that colours it comes from the equip
  // row. A quality without a table entry leaves the label's colour alone.
  if (auto l = m_layout->getLabelTTF("equip_name_label")) {
    l->setString(text(loose::field(info, "name")));
    if (auto c = game_config::EQUIP_QUALITY_COLOR_TABLE.find(loose::wholeNumber(num(loose::field(row, "quality"))))) l->setColor(*c);
  }
  if (auto s = m_layout->getSprite("equip_sort_icon")) {
    if (auto f = cx.engine.frames.spriteFrameByName("zhuangbeileixing_" + loose::numberText(num(loose::field(info, "sort"))) + ".png")) {
      s->setDisplayFrame(f);
    }
  }
  if (engine::NodePtr holder = m_layout->getMember("node_role_anim")) {
    holder->removeAllChildren();
    if (auto picture = engine::Sprite::create("equip/equip_" + text(loose::field(row, "image")) + ".png")) {
      picture->setPosition(holder->getContentSize().width / 2, holder->getContentSize().height / 2);
      holder->addChild(picture);
    }
  }
}

void View::drawSuit(const json& row) {
  AppContext& cx = ctx();
  Model* m = model();
  const json& suitId = loose::field(row, "suit");
  const json& suit = rowOf(m->m_equipSuit, text(suitId));
  // Only the row's suit id decides this, not whether equip_suit has that row. With an id but no
  // suit row, the strip is shown with an empty title and four masked slots.
  const bool has = !suitId.is_null() && num(suitId) != 0;
  m->suit_btn_tag = has;
  for (const char* name : {"all_quality_frame_node", "all_equip_name_node", "equip_suit_name"}) show(*m_layout, name, has);
  if (!has) return;
  const json& parts = loose::field(suit, "part");
  // Parts past the fourth are ignored because the layout is addressed by slots 1 to 4; a `part`
  // that is not an array counts as no parts.
  const size_t n = parts.is_array() ? std::min<size_t>(parts.size(), 4) : 0;
  if (auto l = m_layout->getLabelTTF("equip_suit_name")) {
    l->setString(text(loose::field(suit, "name")));
    // Each part is a pair [family, quality]. The suit's title takes its colour from the quality of
    // the first part.
    const double q = n > 0 && parts[0].is_array() && parts[0].size() > 1 ? num(parts[0][1]) : 0;
    if (auto c = game_config::EQUIP_QUALITY_COLOR_TABLE.find(loose::wholeNumber(q))) l->setColor(*c);
  }
  // Node names count from 1 and parts from 0, hence parts[i - 1]. With three parts, slots 1 to 3
  // show frame and name, and slot 4 shows its mask and "no equipment" name.
  for (size_t i = 1; i <= 4; ++i) {
    const std::string k = std::to_string(i);
    const bool part = i <= n;
    show(*m_layout, "equip_quality_frame_" + k, part);
    show(*m_layout, "equip_name_" + k, part);
    show(*m_layout, "equip_zhezhao_" + k, !part);
    show(*m_layout, "no_equip_name_" + k, !part);
    if (!part) continue;
    const json& entry = parts[i - 1];
    const json family = entry.is_array() && !entry.empty() ? entry[0] : json();
    const double quality = entry.is_array() && entry.size() > 1 ? num(entry[1]) : 0;
    setText(*m_layout, "equip_name_" + k, text(loose::field(rowOf(m->m_equipInfo, text(family)), "name")));
    if (auto s = m_layout->getSprite("equip_quality_frame_" + k)) {
      // numberText keeps a whole quality free of decimals: 4 gives "frame1_4.png", where
      // std::to_string on the double would give "4.000000" and miss the frame.
      if (auto f = cx.engine.frames.spriteFrameByName("frame1_" + loose::numberText(quality) + ".png")) s->setDisplayFrame(f);
    }
    if (engine::NodePtr holder = m_layout->getMember("equip_node_" + k)) {
      holder->removeAllChildren();
      const std::optional<std::string> base = cx.game_util ? cx.game_util->judgeEquipUniqueId(family, quality) : std::nullopt;
      // Without a matching kind only the picture is left out; the slot's name and frame are
      // already set.
      if (!base) continue;
      if (auto picture = engine::Sprite::create("equip/equip_" + text(loose::field(rowOf(m->m_equip, *base), "image")) + ".png")) {
        picture->setScale(kPartScale);
        picture->setPosition(holder->getContentSize().width / 2, holder->getContentSize().height / 2);
        holder->addChild(picture);
      }
    }
  }
}

void Control::onHandle(const MsgKey& msg, const nlohmann::json&) {
  auto* m = dynamic_cast<Model*>(m_model.get());
  if (!m) return;
  const auto tag = msg.number();
  if (!tag) return;
  if (*tag == kTagBack) {
    closeView();
  } else if (*tag == kTagSuit) {
    // The flag is the one drawSuit stored, so the button agrees with the strip on screen.
    if (m->suit_btn_tag) {
      openView("unit_description.equip_description.suit_description", makeParams({{"equip_cid", m->m_equipId}}));
    } else if (ctx().game_util) {
      ctx().game_util->addMoveTips("当前装备没有套装属性");
    }
  }
}

ScreenFactory screenFactory() { return makeScreen<Model, Control, View>(); }

}  // namespace game::ui::unit_description_equip_description
