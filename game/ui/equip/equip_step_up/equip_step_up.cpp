/*
 * Draws a piece beside its next step and turns presses into a step-up request. An update takes the
 * piece id from the model into equipId, redraws the comparison, then fills the material slot;
 * putMaterial records the id it shows in temp, and a later press reads both fields back. The piece
 * record and the table rows are looked up again in each pass instead of being kept, so a changed
 * store shows at the next update. The folder variant shares this path and adds its own panel at
 * the end.
 */
#include "game/ui/equip/equip_step_up/equip_step_up.h"

#include "engine/platform/loose.h"
#include "engine/render/sprite.h"
#include "engine/render/sprite_frame_cache.h"
#include "game/context.h"
#include "game/equipment/equipment_screen_support.h"
#include "game/game_data.h"
#include "game/old_screens/table_frames.h"
#include "game/shared/game_util.h"
#include "game/shared/res_util.h"
#include "host/anim/layout_node.h"

namespace game::ui::equip::equip_step_up {

namespace eq = game::equipment;
namespace old = game::equipment::older;
namespace loose = engine::loose;
using loose::field;
using loose::numberText;

namespace {
// These two helpers turn an unreadable value into "" or 0, so a missing table field draws as an
// empty key or a zero and the callers need no check of their own.
std::string text(const json& v) { return loose::idText(v).value_or(""); }
double num(const json& v) { return loose::toNumber(v).value_or(0); }

// Empties the holder and puts the kind's picture at its centre, scaled.
void putImage(AppContext& cx, const engine::NodePtr& holder, const json& kind, float scale) {
  eq::showPicture(cx, holder, kind, scale);
}
}  // namespace

// The drawing methods pick most frames by name alone, so the sheets are registered at creation.
// The item icon of the variant differs: its call names its own sheet.
void Node::onCreate(const engine::NodePtr&) {
  if (auto c = control()) {
    c->ctx().engine.frames.addSpriteFramesWithFile("public_res_1/public_res_1.plist");
    c->ctx().engine.frames.addSpriteFramesWithFile("card_quality_kuang/card_quality_kuang.plist");
    c->ctx().engine.frames.addSpriteFramesWithFile(std::string(game_config::kQualityFrameSheet));
  }
}

// Gives an empty list when the control, the game data or the piece id is missing, so callers test
// for emptiness alone. Nothing is cached; two calls can differ if the store changed in between.
std::vector<std::string> Node::candidates() const {
  auto c = control();
  if (!c || !c->ctx().game_data || equipId.empty()) return {};
  return c->ctx().game_data->getEquipStepUpMaterial(equipId);
}

// Keeps the slot and temp in step: afterwards temp is the id drawn, or empty when nothing could be
// drawn. A caller that wants to keep the old choice must save temp itself, as onUpdateContent
// does.
void Node::putMaterial(const std::string& id) {
  auto c = control();
  if (!c || !m_ccb_node) return;
  AppContext& cx = c->ctx();
  EquipEntry piece = id.empty() || !cx.game_data ? EquipEntry{} : cx.game_data->getEquipDataById(id);
  auto frame = m_ccb_node->getMember("equip_quality");
  const bool variant = folderVariant();
  // An empty id, absent game data, an unknown id and a record without a config all end here: the
  // picture goes, the empty frame returns and temp is cleared.
  if (!piece || !piece.config) {
    if (auto holder = m_ccb_node->getMember("equip_node")) holder->removeAllChildren();
    if (cx.game_util) cx.game_util->setSpriteDisplayFrameBySpriteName(frame.get(), variant ? kVariantEmptyFrame : kEmptyFrame);
    temp.clear();
    return;
  }
  // The variant takes its frame from a table, the other layout builds the name from the number:
  // quality 3 gives "zhuangbei_bg_pinzhi_3.png".
  const double quality = num(field(*piece.config, "quality"));
  if (variant) {
    old_screens::showTableFrame(cx, dynamic_cast<engine::Sprite*>(frame.get()),
                                old_screens::equipFrame(loose::wholeNumber(quality), old_screens::EquipFrame::quality_bg));
  } else if (cx.game_util) {
    cx.game_util->setSpriteDisplayFrameBySpriteName(frame.get(), "zhuangbei_bg_pinzhi_" + numberText(quality) + ".png");
  }
  putImage(cx, m_ccb_node->getMember("equip_node"), *piece.config, variant ? 0.4f : 0.6f);
  temp = id;
}

// Fills the "before" side from the piece's own kind and the "after" side from the kind its step
// row leads to. Without a piece it returns early and leaves the old drawing in place.
void Node::drawBlocks() {
  auto c = control();
  Model* m = model();
  if (!c || !m || !m_ccb_node) return;
  AppContext& cx = c->ctx();
  EquipEntry piece = cx.game_data ? cx.game_data->getEquipDataById(equipId) : EquipEntry{};
  if (!piece || !piece.config) return;
  const json& kind = *piece.config;
  // The lookup runs from the piece's c_id to its step row, and from the row's end_equip_id to the
  // target kind. Each conditional yields a temporary json, and binding it to a const reference
  // keeps it alive to the end of the method.
  const json& row = m->equip_step_up ? field(*m->equip_step_up, text(field(*piece.equip, "c_id"))) : json();
  const json& target = row.is_object() && m->equipData ? field(*m->equipData, text(field(row, "end_equip_id"))) : json();
  // A missing row reads as a non-object and an empty row has nothing to offer; both count as the
  // top step, which swaps the "after" parts for step_up_describ and greys the button.
  const bool next = row.is_object() && !row.empty();
  for (const char* n : {"describe_label", "step_after_node", "arrow_sprite"}) eq::setShown(*m_ccb_node, n, next);
  eq::setShown(*m_ccb_node, "step_up_describ", !next);
  if (auto b = m_ccb_node->getMember("step_up_btn")) b->setGrey(!next);
  // Main and sub frames share the quality and differ in the suffix: quality 4 gives
  // "hetitorvane_bg_xiaodi_4_1.png" and "hetitorvane_bg_xiaodi_4_2.png".
  auto frames = [&](const char* main, const char* sub, const json& k) {
    if (!cx.game_util) return;
    const std::string q = numberText(num(field(k, "quality")));
    cx.game_util->setSpriteDisplayFrameBySpriteName(m_ccb_node->getMember(main).get(), "hetitorvane_bg_xiaodi_" + q + "_1.png");
    cx.game_util->setSpriteDisplayFrameBySpriteName(m_ccb_node->getMember(sub).get(), "hetitorvane_bg_xiaodi_" + q + "_2.png");
  };
  // A kind with 0 stars, or no star field, hides the sprite and leaves its frame untouched, since
  // no name is built for 0; 2 stars give "card_star_2.png".
  auto star = [&](const char* name, const json& k) {
    const double s = num(field(k, "star"));
    eq::setShown(*m_ccb_node, name, s > 0);
    if (s > 0 && cx.game_util) {
      cx.game_util->setSpriteDisplayFrameBySpriteName(m_ccb_node->getMember(name).get(), "card_star_" + numberText(s) + ".png");
    }
  };
  putImage(cx, m_ccb_node->getMember("before_node"), kind, 0.6f);
  frames("before_quality", "before_sub_quality", kind);
  star("before_star_sprite", kind);
  eq::setText(*m_ccb_node, "before_step", old::signedText(num(field(kind, "step"))));
  // With no next step the "before" block moves to the middle of the total node (width 600 puts it
  // at x = 300) and the price reads 0. Returning here keeps the empty target from being drawn.
  if (!next) {
    auto before = m_ccb_node->getMember("step_before_node");
    auto total = m_ccb_node->getMember("step_total_node");
    if (before && total) before->setPositionX(total->getContentSize().width / 2);
    eq::setText(*m_ccb_node, "cost_money", "0");
    return;
  }
  putImage(cx, m_ccb_node->getMember("after_node"), target, 0.6f);
  frames("after_quality", "after_sub_quality", target);
  star("after_star_sprite", target);
  eq::setText(*m_ccb_node, "after_step", old::signedText(num(field(target, "step"))));
  eq::setText(*m_ccb_node, "cost_money", numberText(num(field(row, "need_money"))));
}

void Node::onUpdateContent(const json& data, std::string_view kind) {
  Model* m = model();
  if (!m) return;
  // equipId must be set first, because drawBlocks, candidates and drawVariantParts all read it.
  equipId = m->pieceId();
  drawBlocks();
  const std::vector<std::string> list = candidates();
  if (!list.empty()) {
    putMaterial(list.front());
  } else if (m_ccb_node) {
    // The slot empties; the chosen material is left as it was.
    const std::string kept = temp;
    putMaterial("");
    temp = kept;
  }
  // Runs after the default fill, so the pick replaces the first candidate. An id that no longer
  // resolves empties the slot and temp instead.
  if (kind == "selectEquip" && !folderVariant()) putMaterial(text(data));
  if (folderVariant()) drawVariantParts();
}

// Adds the item panel and the gain rows, and is called for the folder variant alone. It fetches
// the piece itself, so it does not depend on what drawBlocks found.
void Node::drawVariantParts() {
  auto c = control();
  Model* m = model();
  if (!c || !m || !m_ccb_node) return;
  AppContext& cx = c->ctx();
  EquipEntry piece = cx.game_data ? cx.game_data->getEquipDataById(equipId) : EquipEntry{};
  if (!piece || !piece.config) return;
  const std::string cid = text(field(*piece.equip, "c_id"));
  const double L = num(field(*piece.equip, "level"));
  const json& row = m->equip_step_up ? field(*m->equip_step_up, cid) : json();
  // The item the step needs, counted over all its stacks.
  const json& items = field(row, "need_item");
  const std::string itemId = items.is_array() && !items.empty() ? text(eq::listItem(items[0], 1)) : "";
  // game_data can be used unchecked here because the piece came from it: without game_data the
  // method has already returned. An empty item id skips the count and passes 0.
  const old::ItemNeed need = old::earlierItemNeed(row, itemId.empty() ? 0 : cx.game_data->getItemCountByCid(itemId));
  // When the step needs no item the panel is hidden and its old contents stay as they were.
  eq::setShown(*m_ccb_node, "item_node", need.shown);
  if (need.shown) {
    TablePtr itemTable = cx.config.getConfigTable("item");
    const json& item = itemTable ? field(*itemTable, need.itemId) : json();
    old_screens::showTableFrame(
        cx, m_ccb_node->getSprite("item_quality").get(),
        old_screens::equipFrame(loose::wholeNumber(num(field(item, "quality"))), old_screens::EquipFrame::quality_bg));
    if (auto icon = m_ccb_node->getSprite("item_icon")) {
      cx.res_util.setDisplayFrame(icon.get(), "item_" + text(field(item, "icon")) + ".png", "item/item.plist");
      icon->setScale(0.4f);
    }
    eq::setText(*m_ccb_node, "item_count", need.text);
    if (auto panel = m_ccb_node->getMember("item_node")) panel->setGrey(need.shortOf);
  }
  // The gain rows of the next step at the piece's level.
  const json& abilitys = field(*piece.config, "abilitys");
  const int n = abilitys.is_array() ? static_cast<int>(abilitys.size()) : 0;
  // The index i walks rows and abilitys together: rows[i] names the layout node and abilitys[i]
  // supplies the attribute. With rows[0] equal to 2, the first ability lands in
  // "equip_property_node_2". This relies on earlierRows returning at most n entries.
  const std::vector<int> rows = old::earlierRows(n);
  // Without game_util the gains are six empty optionals, so the rows are still filled, from no
  // preview.
  const auto gains = cx.game_util ? cx.game_util->previewEquipStepUpChange(Id(cid), L) : std::array<std::optional<double>, 6>{};
  for (size_t i = 0; i < rows.size(); ++i) {
    const int id = loose::wholeInt(num(eq::listItem(abilitys[i], 0)));
    fillNameValueRow(m_ccb_node->getMember("equip_property_node_" + std::to_string(rows[i])), old::earlierAttrName(id),
                     old::earlierStepGainText(gains, id));
  }
}

// Returns true on every path, also for tags it does not know. The candidate list and the default
// choice are settled before the tag is looked at, so both buttons work from the same state.
bool Node::btnPressed(int tag) {
  auto c = control();
  Model* m = model();
  if (!c || !m) return true;
  AppContext& cx = c->ctx();
  const std::vector<std::string> list = candidates();
  if (temp.empty() && !list.empty()) temp = list.front();
  if (tag == kTagSlot) {
    if (list.empty()) {
      if (cx.game_util) cx.game_util->addMoveTips(std::string(old::kTipNoPickCandidate));
    } else {
      c->openView(kPicker, makeParams({{"data", list}, {"flag", false}}));
    }
    return true;
  }
  if (tag != kTagStepUp) return true;
  EquipEntry piece = cx.game_data ? cx.game_data->getEquipDataById(equipId) : EquipEntry{};
  // A piece also proves that game_data exists, which the money lookup below depends on.
  if (!piece) return true;
  const json& row = m->equip_step_up ? field(*m->equip_step_up, text(field(*piece.equip, "c_id"))) : json();
  const double money = num(cx.game_data->getUserStatusDataByKey("money"));
  // The last argument tells the decision whether a candidate exists. The variant then calls
  // front() on the list, so decideOldStepUp must not answer Send for an empty one.
  const eq::StepUpAction a = old::decideOldStepUp(row, num(field(*piece.equip, "level")), money, !list.empty());
  if (a == eq::StepUpAction::Send) {
    m->stepupEquip(equipId, folderVariant() ? list.front() : temp);
  } else if (cx.game_util) {
    cx.game_util->addMoveTips(std::string(old::stepUpTip(a)));
  }
  return true;
}

}  // namespace game::ui::equip::equip_step_up
