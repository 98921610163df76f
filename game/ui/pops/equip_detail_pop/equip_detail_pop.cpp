/*
 * Shows one equipment part as it would be at the level of another, owned piece. The model gathers
 * three ids and the config tables on entry, and the view then only reads them, so the model has to
 * be entered first. Each id has its own use: equipId picks the kind row with picture, quality and
 * abilities, equip_id picks the family row with name and type, and id supplies just the level.
 */
#include "game/ui/pops/equip_detail_pop/equip_detail_pop.h"

#include "engine/platform/loose.h"
#include "engine/render/sprite.h"
#include "engine/render/sprite_frame_cache.h"
#include "game/context.h"
#include "game/equipment/equipment_screen_support.h"
#include "game/equipment/older_screens_rules.h"
#include "game/game_data.h"
#include "game/heroes/hero_screen_support.h"
#include "game/like_oo/make_screen.h"
#include "game/old_screens/table_frames.h"
#include "host/anim/layout_node.h"

namespace game::ui::pops_equip_detail_pop {

namespace eq = game::equipment;
namespace old = game::equipment::older;
namespace loose = engine::loose;
using loose::field;
using nlohmann::json;

namespace {
std::string text(const json& v) { return loose::idText(v).value_or(""); }
double num(const json& v) { return loose::toNumber(v).value_or(0); }
}  // namespace

void Model::onEnter() {
  if (m_params) {
    id = text(m_params->get("id"));
    equip_id = text(m_params->get("equip_id"));
    equipId = text(m_params->get("equipId"));
  }
  equipInfo = getNativeData("equip_info");
  equipConfig = getNativeData("equip");
  equipSuit = getNativeData("equip_suit");
}

void View::onCreate() {
  m_layout = heroes::loadLayout(*this, "ccb/ui_equip_detail_pop.ccbi", "onMainBtnFunc");
  if (m_layout) m_rootView->addChild(m_layout);
}

void View::onEnter() {
  ControlPtr c = control();
  auto* m = c ? dynamic_cast<Model*>(c->m_model.get()) : nullptr;
  if (!m || !m_layout) return;
  AppContext& cx = ctx();
  // The fallback json() makes the conditional yield a value rather than a reference, so kind is a
  // copy that this reference keeps alive to the end of the function. The same holds for info.
  const json& kind = m->equipConfig ? field(*m->equipConfig, m->equipId) : json();
  const json& info = m->equipInfo ? field(*m->equipInfo, m->equip_id) : json();
  eq::showPicture(cx, m_layout->getMember("equip_icon_node"), kind, 0.4f);
  const double quality = num(field(kind, "quality"));
  eq::setText(*m_layout, "equip_name", text(field(info, "name")));
  eq::colourByQuality(*m_layout, "equip_name", quality);
  eq::setText(*m_layout, "leixing_name", std::string(old::typeName(loose::wholeInt(num(field(info, "sort"))))));
  old_screens::showTableFrame(cx, m_layout->getSprite("equip_quality_bg").get(),
                              old_screens::equipFrame(loose::wholeNumber(quality), old_screens::EquipFrame::quality_bg));
  EquipEntry piece = cx.game_data ? cx.game_data->getEquipDataById(m->id) : EquipEntry{};
  // Without an owned piece the level is 1, where growth adds nothing. With base 100 and growth 5,
  // level 1 gives "+100" and level 11 gives 100 + 10 x 5, shown as "+150".
  const double L = piece ? num(field(*piece.equip, "level")) : 1;
  const json& abilitys = field(kind, "abilitys");
  // Anything but an array counts as no abilities, which hides both rows.
  const size_t n = abilitys.is_array() ? abilitys.size() : 0;
  for (size_t i = 0; i < static_cast<size_t>(kRows); ++i) {
    const std::string r = std::to_string(i + 1);
    eq::setShown(*m_layout, "property_node_" + r, i < n);
    // Must come before the indexing below, since reading a const json array past its end is
    // undefined. Entries beyond kRows are not shown.
    if (i >= n) continue;
    const json& a = abilitys[i];
    eq::setText(*m_layout, "property_name_" + r, std::string(old::detailAttrName(loose::wholeInt(num(eq::listItem(a, 0))))));
    eq::setText(*m_layout, "property_num_" + r, old::signedText(old::abilityAt(a, L)));
  }
  const json& extra = field(kind, "extra_ability");
  const size_t e = extra.is_array() ? extra.size() : 0;
  for (size_t i = 0; i < static_cast<size_t>(kRows); ++i) {
    const std::string r = std::to_string(i + 1);
    eq::setShown(*m_layout, "property_add_node_" + r, i < e);
    if (i >= e) continue;
    const json& x = extra[i];
    eq::setText(*m_layout, "property_add_name_" + r, std::string(old::detailAttrName(loose::wholeInt(num(eq::listItem(x, 0))))));
    // The second item is the finished value, so the piece's level plays no part in the extra rows.
    eq::setText(*m_layout, "property_add_num_" + r, old::signedText(num(eq::listItem(x, 1))));
  }
}

void Control::onHandle(const MsgKey& msg, const nlohmann::json&) {
  // The message compared here is the close button's integer tag, so other buttons fall through
  // without effect.
  if (msg == kTagClose) closeView();
}

ScreenFactory screenFactory() { return makeScreen<Model, Control, View>(); }

}  // namespace game::ui::pops_equip_detail_pop
