/*
 * Draws one equipment record as a detail pop and routes its buttons to other pops or back to the
 * opener. The model keeps the opening params, while View::refresh looks the piece up by id at each
 * draw and passes its record and config row to the three draw helpers. Taps travel as "btnclick"
 * with the button's tag to Control::onHandle, which opens pops, hides the layout or closes. The
 * layout and the gauge must exist from onCreate before refresh has anything to fill.
 */
#include "game/ui/soldier/soldier_info_pop/soldier_info_pop.h"

#include <fmt/format.h>

#include "engine/platform/loose.h"
#include "engine/render/label_bmfont.h"
#include "engine/render/label_ttf.h"
#include "engine/render/sprite.h"
#include "engine/render/texture_cache.h"
#include "engine/render/sprite_frame_cache.h"
#include "game/context.h"
#include "game/game_data.h"
#include "game/game_display_tables.h"
#include "game/like_oo/make_screen.h"
#include "game/shared/game_util.h"
#include "game/shared/trackback.h"
#include "game/soldier/soldier_rules.h"
#include "game/ui/soldier/combin/refine_degree_node.h"
#include "host/anim/layout_node.h"
#include "host/ui/control_button.h"
#include "host/ui/scroll_view.h"

namespace game::ui::soldier_soldier_info_pop {

namespace loose = engine::loose;
namespace sr = game::soldier;
namespace gc = game::game_config;

namespace {

constexpr int kCloseTag = 99999;
// drawUnlockList uses this gap both when it sums the rows' height and when it places them; the two
// loops must agree or rows would leave the container.
constexpr float kRowGap = 8;
const engine::Color3B kLockedGrey{155, 155, 155};

// The shared pointer is dropped here, so the raw one is good only while the layout tree keeps the
// label; null when the layout has no such label.
engine::LabelTTF* ttf(host::LayoutNode& layout, std::string_view name) { return layout.getLabelTTF(name).get(); }

// Tries both label kinds, so callers need not know which one the layout uses; a name found as
// neither is skipped.
void setText(host::LayoutNode& layout, std::string_view name, const std::string& text) {
  if (auto l = layout.getLabelTTF(name)) l->setString(text);
  if (auto l = layout.getLabelBMFont(name)) l->setString(text);
}

void setColor(host::LayoutNode& layout, std::string_view name, engine::Color3B color) {
  if (auto l = layout.getLabelTTF(name)) l->setColor(color);
  if (auto l = layout.getLabelBMFont(name)) l->setColor(color);
}

// A missing or non-numeric field reads as 0, which is why the callers can test for a value with a
// plain "> 0".
double num(const json& row, std::string_view key) { return loose::toNumber(loose::field(row, key)).value_or(0); }

std::string unitOf(int id) {
  const gc::PropertyRow* p = gc::COMM_PROPERTY_TABLE.find(id);
  return p ? std::string(p->unit) : "";
}

// A quality without a table row falls back to white.
engine::Color3B qualityColor(double quality) {
  const gc::Rgb* c = gc::QUALITY_COLOR_TABLE.find(loose::wholeInt(quality));
  return c ? *c : gc::GLOBEL_COLOR_TABLE.WHITE;
}

}  // namespace

// ---- Model ----

void Model::onEnter() {
  if (!m_params) return;
  m_equipId = loose::idText(m_params->get("equip_id")).value_or("");
  m_index = loose::wholeInt(loose::toNumber(m_params->get("index")).value_or(0));
  // Whether `pos` was given is kept apart from its value, because -1 is itself a valid answer
  // (nobody wears the piece). wearerPosition searches the formation only when the param was
  // missing or not a number.
  const std::optional<double> pos = loose::toNumber(m_params->get("pos"));
  m_hasPos = pos.has_value();
  m_posIndex = pos ? loose::wholeInt(*pos) : -1;
  m_openType = loose::idText(m_params->get("openType")).value_or("");
}

int Model::wearerPosition() const {
  if (m_hasPos) return m_posIndex;
  if (!ctx().game_data) return -1;
  const EquipPlace place = ctx().game_data->equipInEquipPos(m_index, m_equipId);
  return place.worn ? place.position : -1;
}

// ---- View ----

View::View() = default;
View::~View() = default;

void View::onCreate() {
  ctx().engine.frames.addSpriteFramesWithFile("soldier/soldier.plist");
  m_layout = host::LayoutNode::create(kLayout);
  if (!m_layout) return;
  m_rootView->addChild(m_layout);
  // The view owns the layout and the layout owns this callback, so a strong capture would form a
  // cycle and keep the view alive after closing.
  std::weak_ptr<viewBase> weak = weak_from_this();
  m_layout->bindCallback("onMainBtnClick", guarded("soldier detail button", [weak](host::ControlButton& sender) {
                           if (auto self = weak.lock()) self->updateMsg("btnclick", sender.getTag());
                         }));
  m_gauge = std::make_unique<soldier_combin::refine_degree_node>(ctx(), control());
  m_gauge->createNode(m_layout->getMember("node_refining"), 0);
  auto& m = static_cast<Model&>(*control()->m_model);
  // The control ignores the replace tag for the same opener, so the two checks must change
  // together.
  if (auto replace = m_layout->getControlButton("btn_replace")) replace->setVisible(m.m_openType != kBagOpener);
}

// Hides the drawing only: the pop stays open, and its control still takes messages and redraws
// while hidden.
void View::setShown(bool shown) {
  if (m_layout) m_layout->setVisible(shown);
}

void View::refresh() {
  if (!m_layout || !control()) return;
  auto& m = static_cast<Model&>(*control()->m_model);
  EquipEntry piece = ctx().game_data ? ctx().game_data->getEquipDataById(m.m_equipId) : EquipEntry{};
  // A piece that is not found binds the references below to this empty object, so texts come out
  // empty and numbers 0 instead of a null being read. It must live until the end of the draw.
  const json none = json::object();
  const json& record = piece ? *piece.equip : none;
  const json& row = piece && piece.config ? *piece.config : none;
  const json& info = piece && piece.info ? *piece.info : none;
  drawUnlockList(record, row);
  setText(*m_layout, "blabel_item_name", loose::idText(loose::field(info, "name")).value_or(""));
  setColor(*m_layout, "blabel_item_name", qualityColor(num(row, "quality")));
  const double step = num(row, "step");
  setText(*m_layout, "blable_step", step > 0 ? "+" + loose::numberText(step) : "");
  if (m_gauge) {
    m_gauge->setMaxValue(sr::wholeLevel(num(row, "lv_limit")));
    m_gauge->setValue(sr::wholeLevel(num(record, "level")));
  }
  drawRefineLine(record, row);
  if (engine::NodePtr holder = m_layout->getMember("node_role_anim")) {
    // refresh runs again after each upgrade, so the old picture goes first or copies would pile
    // up.
    holder->removeAllChildren();
    const std::string image = loose::idText(loose::field(row, "image")).value_or("");
    auto texture = piece ? ctx().engine.textures.addImage("equip/equip_" + image + ".png") : nullptr;
    if (texture) {
      auto picture = engine::Sprite::createWithTexture(texture);
      picture->setScale(1.5f);
      holder->addChild(picture);
    }
  }
  drawFixedAttrs(row);
}

// Reads `extra_ability` as a list of [property id, value] pairs, pair k filling slot k. With one
// pair of value 50, slot 1 shows "+50" and the unit, and slot 2 is hidden.
void View::drawFixedAttrs(const json& row) {
  const json& extra = loose::field(row, "extra_ability");
  const gc::RowTable<gc::AttrLabelRow>* labels = gc::ATTTRI_CONFIG.find(1);
  for (int k = 1; k <= 2; ++k) {
    const std::string n = std::to_string(k);
    engine::NodePtr parent = m_layout->getMember("node_baseattr_parent_" + n);
    // The checks run from the outside in: the list, its length, the pair, the pair's length.
    // Reordering them could index past the end or into a non-array.
    const bool has = extra.is_array() && extra.size() >= static_cast<size_t>(k) && extra[static_cast<size_t>(k - 1)].is_array() &&
                     extra[static_cast<size_t>(k - 1)].size() >= 2;
    if (parent) parent->setVisible(has);
    if (!has) continue;
    const json& e = extra[static_cast<size_t>(k - 1)];
    const int id = loose::wholeInt(loose::toNumber(e[0]).value_or(0));
    const gc::AttrLabelRow* label = labels ? labels->find(id) : nullptr;
    setText(*m_layout, "blabel_attr_name" + n, label ? std::string(label->name) : "");
    setText(*m_layout, "blabel_att_value_" + n, "+" + loose::numberText(loose::toNumber(e[1]).value_or(0)) + unitOf(id));
    if (auto sign = m_layout->getSprite("sprite_sign" + n); sign && label && ctx().game_util) {
      ctx().game_util->setSpriteDisplayFrameBySpriteName(sign.get(), std::string(label->img));
    }
  }
}

void View::drawRefineLine(const json& record, const json& row) {
  const double level = num(record, "level");
  TablePtr abilities = ctx().config.getConfigTable("QZ_ability");
  // For example, refine "7" at level 3 looks up "7_3".
  const std::string key = loose::idText(loose::field(row, "refine")).value_or("") + "_" + loose::numberText(level);
  const json* entry = abilities ? loose::find(*abilities, key) : nullptr;
  // The conditional makes a temporary whose life the const reference extends, so `list` is usable
  // to the end of the method, also without an entry.
  const json& list = entry ? loose::field(*entry, "ability") : json();
  engine::LabelTTF* name = ttf(*m_layout, "blabel_refien_attr_name");
  engine::LabelTTF* value = ttf(*m_layout, "blabel_refien_attr_value");
  if (level > 1 && list.is_array() && !list.empty() && list[0].is_array() && list[0].size() >= 2) {
    const int id = loose::wholeInt(loose::toNumber(list[0][0]).value_or(0));
    const gc::PropertyRow* p = gc::COMM_PROPERTY_TABLE.find(id);
    if (name) name->setString(p ? std::string(p->equip_name) : "");
    if (value) {
      value->setString("+" + loose::numberText(loose::toNumber(list[0][1]).value_or(0)) + unitOf(id));
      if (name) {
        // Right edge of the name, worked out from its anchor: x 100, width 80, anchor 0.5 and
        // scale 1 give 140, so the value goes to 150. The name's text must be set before this,
        // since the width follows the text.
        const float end = name->getPosition().x + name->getContentSize().width * (1 - name->getAnchorPoint().x) * name->getScaleX();
        value->setPosition(end + 10, value->getPosition().y);
      }
    }
  } else {
    // Both texts are cleared, as a redraw would otherwise keep those of the previous one.
    if (name) name->setString("");
    if (value) value->setString("");
  }
}

void View::drawUnlockList(const json& record, const json& row) {
  auto scroll = m_layout->getScrollView("scroll_ext_attrs");
  if (!scroll) return;
  const engine::NodePtr& container = scroll->getContainer();
  if (container) container->removeAllChildren();
  std::vector<sr::UnlockEntry> list;
  if (!record.empty()) {
    // These handles keep the tables alive while unlockWalk reads them; a table that did not load
    // is passed as an empty object.
    TablePtr recipes = ctx().config.getConfigTable("QZ_recipe");
    TablePtr steps = ctx().config.getConfigTable("equip_step_up");
    TablePtr equips = ctx().config.getConfigTable("equip");
    const json none = json::object();
    list = sr::unlockWalk({num(record, "c_id"), num(row, "quality"), num(row, "step")}, recipes ? *recipes : none,
                          steps ? *steps : none, equips ? *equips : none);
  }
  if (engine::NodePtr sign = m_layout->getMember("no_extra")) sign->setVisible(list.empty());
  if (!container || list.empty()) {
    // Shrinks the container to the view, so the height of an earlier, longer list cannot be
    // scrolled through.
    scroll->setContainerSize(scroll->getViewSize());
    return;
  }
  std::vector<std::shared_ptr<host::LayoutNode>> rows;
  float height = 0;
  for (const sr::UnlockEntry& e : list) {
    auto item = host::LayoutNode::create(kUnlockRowLayout);
    // A row that fails to load adds neither height nor an entry to `rows`, so it leaves no hole.
    if (!item) continue;
    if (auto b = item->getControlButton("btn_click")) b->setOpacity(0);
    std::weak_ptr<viewBase> weak = weak_from_this();
    item->bindCallback("onMainBtnClick", guarded("unlock row", [weak](host::ControlButton&) {
                         if (auto self = weak.lock()) self->updateMsg("unlock_btnclick");
                       }));
    const gc::RowTable<std::string_view>& names = gc::QUALITY_NAME_TABLE;
    const std::string_view* qname = names.find(loose::wholeInt(e.quality));
    std::string title = qname ? std::string(*qname) : "";
    // Only locked rows name their step: a locked one of step 2 reads as the quality name followed
    // by "+ 2".
    if (!e.isOpen && e.step > 0) title += "+ " + loose::numberText(e.step);
    setText(*item, "blabel_info_title1", title);
    setColor(*item, "blabel_info_title1", qualityColor(e.quality));
    if (auto first = item->getLabelTTF("blabel_info_title1")) {
      if (auto second = item->getLabelTTF("blabel_refining_title")) {
        // Starts the second title at the first one's right edge, so it has to run after the first
        // title's text is set.
        second->setPosition(first->getPosition().x + first->getContentSize().width * (1 - first->getAnchorPoint().x), second->getPosition().y);
      }
    }
    // `attr` is a [property id, value] pair; whichever part is missing counts as 0.
    const int id = e.attr.is_array() && !e.attr.empty() ? loose::wholeInt(loose::toNumber(e.attr[0]).value_or(0)) : 0;
    const double value = e.attr.is_array() && e.attr.size() >= 2 ? loose::toNumber(e.attr[1]).value_or(0) : 0;
    const gc::PropertyRow* p = gc::COMM_PROPERTY_TABLE.find(id);
    setText(*item, "blabel_attr_value", (p ? std::string(p->equip_name) : "") + "  +" + loose::numberText(value) + unitOf(id));
    if (!e.isOpen) setColor(*item, "blabel_attr_value", kLockedGrey);
    height += item->getContentSize().height + kRowGap;
    rows.push_back(item);
  }
  const engine::Size view = scroll->getViewSize();
  // Never lower than the view, so a short list still hangs from the top. Two rows of 40 with gaps
  // of 8 make 96: a view of 200 gives a total of 200 with rows at 160 and 112, a view of 60 gives
  // 96 with rows at 56 and 8.
  const float total = std::max(height, view.height);
  scroll->setContainerSize({view.width, total});
  float y = total;
  for (const auto& item : rows) {
    y -= item->getContentSize().height;
    item->setPosition(0, y);
    container->addChild(item);
    y -= kRowGap;
  }
  // The rows hang from the container's top, and with y pointing up the lowest offset is the one
  // that shows it.
  scroll->setContentOffset({0, scroll->minContainerOffset().y});
}

// ---- Control ----

void Control::onHandle(const MsgKey& msg, const json& data) {
  auto& m = static_cast<Model&>(*m_model);
  auto* v = static_cast<View*>(m_view.get());
  if (msg == "btnclick") {
    const int tag = loose::wholeInt(loose::toNumber(data).value_or(0));
    if (tag == kCloseTag) {
      updateMsg("showUI", json::object(), m.m_openType);
      closeView();
    } else if (tag == kStepUpTag || tag == kRefineTag) {
      // Passing this pop's own name as `openType` makes the opened pop send its "showUI" here,
      // which brings the hidden layout back.
      openView(tag == kStepUpTag ? "soldier.step_up" : "soldier.soldier_refine",
               makeParams({{"equip_id", m.m_equipId}, {"openType", kViewName}}));
      if (v) v->setShown(false);
    } else if (tag == kReplaceTag) {
      if (m.m_openType == kBagOpener) return;
      // The formation summary gets the piece's id, its index and the wearer's position, -1 when
      // nobody wears it; the params are read before the pop closes.
      updateMsg("replace_overview", {{"id", m.m_equipId}, {"index", m.m_index}, {"pos", m.wearerPosition()}}, kSummary);
      updateMsg("showUI", json::object(), m.m_openType);
      closeView();
    }
  } else if (msg == "new_upgrade") {
    // Sent by the refine pop while this layout is still hidden; the redraw leaves it hidden until
    // "showUI".
    if (v) v->refresh();
  } else if (msg == "showUI") {
    if (v) {
      v->setShown(true);
      v->refresh();
    }
  }
}

ScreenFactory screenFactory() { return makeScreen<Model, Control, View>(); }

}  // namespace game::ui::soldier_soldier_info_pop
