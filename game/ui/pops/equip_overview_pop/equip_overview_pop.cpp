/*
 * Shows an owned piece of equipment with its properties, and the suit it belongs to with each
 * bonus and part. The model resolves the piece into a kind id, a family id and a level, and the
 * view joins these with the config tables. Properties and buttons are laid out in onCreate, the
 * suit list and the guide in onEnter. A pos of -1 means that no wearing position is given, which
 * changes how the suit list is greyed and masked. The control opens other screens on top, or
 * reports a replacement and closes.
 */
#include "game/ui/pops/equip_overview_pop/equip_overview_pop.h"

#include "engine/platform/loose.h"
#include "engine/render/sprite.h"
#include "engine/render/sprite_frame_cache.h"
#include "engine/render/texture_cache.h"
#include "game/context.h"
#include "game/equipment/equipment_screen_support.h"
#include "game/equipment/older_screens_rules.h"
#include "game/game_data.h"
#include "game/game_display_tables.h"
#include "game/guide/game_guide_controller.h"
#include "game/heroes/hero_screen_support.h"
#include "game/like_oo/make_screen.h"
#include "game/old_screens/table_frames.h"
#include "game/shared/game_util.h"
#include "host/anim/layout_node.h"
#include "host/ui/scroll_view.h"

namespace game::ui::pops_equip_overview_pop {

namespace eq = game::equipment;
namespace old = game::equipment::older;
namespace loose = engine::loose;
using loose::field;
using loose::numberText;

namespace {
std::string text(const json& v) { return loose::idText(v).value_or(""); }
double num(const json& v) { return loose::toNumber(v).value_or(0); }

// Puts the texture of "equip/equip_<image>.png" on the sprite; a file that does not load
// leaves the sprite as the layout has it.
void putTexture(AppContext& cx, const std::shared_ptr<engine::Sprite>& s, std::string image) {
  if (!s) return;
  // An empty name is replaced before the path is built, so a row without an image shows the
  // fallback picture.
  if (image.empty()) image = kFallbackImage;
  if (auto tex = cx.engine.textures.addImage("equip/equip_" + image + ".png")) s->setTexture(tex);
}
}  // namespace

void Model::onEnter() {
  if (m_params) {
    equipId = text(m_params->get("equipId"));
    // An absent or empty openType keeps the member's default.
    if (auto t = text(m_params->get("openType")); !t.empty()) openType = t;
    // Kept as raw json because it is not interpreted here, just handed on with "replace_overview".
    index = m_params->get("index");
    pos = loose::wholeInt(num(m_params->get("pos")));
    // The line above turns a missing pos into 0, so the type is tested separately to mark it as
    // -1. A string that is no number passes this test and stays 0.
    if (!m_params->get("pos").is_number() && !m_params->get("pos").is_string()) pos = -1;
  }
  equipConfig = getNativeData("equip");
  equipInfo = getNativeData("equip_info");
  equipSuit = getNativeData("equip_suit");
  EquipEntry piece = ctx().game_data ? ctx().game_data->getEquipDataById(equipId) : EquipEntry{};
  // If the piece is not owned, c_id, equip_id and level keep their defaults and the lookups by id
  // in the view have no key to find.
  if (piece) {
    c_id = text(field(*piece.equip, "c_id"));
    level = num(field(*piece.equip, "level"));
    equip_id = text(field(*piece.equip, "equip_id"));
  }
}

std::string Model::getEquipImageByEquipid(const std::string& family) const {
  std::string image;
  if (!equipConfig) return image;
  for (const json& row : *equipConfig) {
    // There is no break, so the last matching row wins when a family has several kinds. Without a
    // match the result is empty, and putTexture then uses its fallback.
    if (text(field(row, "equip_id")) == family) image = text(field(row, "image"));
  }
  return image;
}

Model* View::model() const {
  ControlPtr c = control();
  return c ? dynamic_cast<Model*>(c->m_model.get()) : nullptr;
}

void View::onCreate() {
  m_layout = heroes::loadLayout(*this, "ccb/ui_pack_equip_overview_pop.ccbi", "onMainBtnClick");
  if (!m_layout) return;
  m_rootView->addChild(m_layout);
  // These four read what Model::onEnter stored, so the model must be entered before the view is
  // created; otherwise they would show the defaults.
  updatEquipBaseInfo();
  updateEquipProperty();
  updateEquipFujiaProperty();
  setBtnState();
}

void View::onEnter() {
  if (!m_layout) return;
  // Loaded ahead of the suit list, which looks up sprite frames by name while it is built.
  ctx().engine.frames.addSpriteFramesWithFile("formation/formation.plist");
  updateScrollViewInfo();
  checkGuide();
}

void View::updatEquipBaseInfo() {
  Model* m = model();
  if (!m) return;
  AppContext& cx = ctx();
  // Two different keys: c_id finds the kind row with image, step, star and quality, while equip_id
  // finds the family row with name and type.
  const json& kind = m->equipConfig ? field(*m->equipConfig, m->c_id) : json();
  const json& info = m->equipInfo ? field(*m->equipInfo, m->equip_id) : json();
  putTexture(cx, m_layout->getSprite("head_icon"), text(field(kind, "image")));
  const double step = num(field(kind, "step"));
  eq::setShown(*m_layout, "step_label", step != 0);
  eq::setText(*m_layout, "step_label", "+" + numberText(step));
  // Quality 0, which also stands for a missing value, keeps the frame the layout came with.
  if (const double q = num(field(kind, "quality")); q != 0) {
    old_screens::showTableFrame(cx, m_layout->getSprite("quality_icon").get(),
                                old_screens::equipFrame(loose::wholeNumber(q), old_screens::EquipFrame::quality_bg));
  }
  eq::setText(*m_layout, "name_label", text(field(info, "name")));
  eq::setText(*m_layout, "level_label", "Lv." + numberText(m->level));
  const auto* type = game_config::EQUIP_TYPE_TABLE.find(loose::wholeNumber(num(field(info, "sort"))));
  eq::setText(*m_layout, "type_label", type ? std::string(type->typeName) : "");
  const double star = num(field(kind, "star"));
  eq::setShown(*m_layout, "star_node", star != 0);
  // Star 3 looks up "card_star_3.png"; with star 0 the node is hidden above and no frame is asked
  // for.
  if (star != 0 && cx.game_util) {
    auto s = m_layout->getMember("sprite_star");
    cx.game_util->setSpriteDisplayFrameBySpriteName(s.get(), "card_star_" + numberText(star) + ".png");
    if (s) s->setScale(0.8f);
  }
}

void View::updateEquipProperty() {
  Model* m = model();
  if (!m) return;
  const json& kind = m->equipConfig ? field(*m->equipConfig, m->c_id) : json();
  const auto rows = old::overviewBaseRows(field(kind, "abilitys"), m->level);
  for (size_t i = 0; i < 2; ++i) {
    const std::string n = std::to_string(i + 1);
    eq::setShown(*m_layout, "property_parent_" + n, i < rows.size());
    // Hidden rows are skipped because rows may hold fewer than the two entries the layout has room
    // for.
    if (i >= rows.size()) continue;
    eq::setText(*m_layout, "title_" + n, rows[i].title);
    eq::setText(*m_layout, "property_" + n, rows[i].value);
  }
}

void View::updateEquipFujiaProperty() {
  Model* m = model();
  if (!m) return;
  const json& kind = m->equipConfig ? field(*m->equipConfig, m->c_id) : json();
  const json& extra = field(kind, "extra_ability");
  const bool any = extra.is_array() && !extra.empty();
  eq::setShown(*m_layout, "node_fujia_total", any);
  if (auto base = m_layout->getMember("node_property_total"); base && base->getParent()) {
    // Without extra rows the base block sits a little lower than the middle: in a parent 200 high,
    // y is 84 instead of 100.
    base->setPositionY(base->getParent()->getContentSize().height * (any ? 0.5f : 0.42f));
  }
  const auto rows = old::overviewExtraRows(extra);
  for (size_t i = 0; i < 2; ++i) {
    const std::string n = std::to_string(i + 1);
    eq::setShown(*m_layout, "fujia_parent_" + n, i < rows.size());
    if (i >= rows.size()) continue;
    eq::setText(*m_layout, "fujia_title_" + n, rows[i].title);
    eq::setText(*m_layout, "fujia_value_" + n, rows[i].value);
  }
}

void View::setBtnState() {
  Model* m = model();
  if (!m) return;
  // The order matters: the code below uses the index as the button's place from left to right, and
  // index 3 is the one hidden for "pack_open".
  const char* holders[] = {"btn_detail_parent_node", "btn_levelup_parent_node", "btn_stepup_parent_node",
                           "btn_exchange_parent_node"};
  auto first = m_layout->getMember(holders[0]);
  auto parent = first ? first->getParent() : nullptr;
  // The positions are worked out from the first holder's parent, so the other holders are expected
  // to share it.
  if (!parent) return;
  const engine::Size ps = parent->getContentSize();
  // Just two ways of opening are laid out here; with another openType the buttons stay where the
  // layout has them.
  if (m->openType == "pack_open") {
    eq::setShown(*m_layout, holders[3], false);
    for (int i = 0; i < 3; ++i) {
      // Three buttons at the quarter points: a parent 400 wide puts them at x 100, 200 and 300.
      if (auto h = m_layout->getMember(holders[i])) h->setPosition(ps.width * (i + 1) / 4.0f, ps.height / 2);
    }
  } else if (m->openType == "equip_explain_open") {
    const float w = first->getContentSize().width;
    const float c = ps.width / 2;
    // Four places symmetric about the middle. With w 100 and a parent 600 wide, c is 300 and the
    // places are 140, 245, 355 and 460.
    const float xs[] = {c - (1.5f * w + 10), c - (0.5f * w + 5), c + (0.5f * w + 5), c + (1.5f * w + 10)};
    for (int i = 0; i < 4; ++i) {
      if (auto h = m_layout->getMember(holders[i])) {
        h->setVisible(true);
        h->setPosition(xs[i], ps.height / 2);
      }
    }
  }
}

void View::updateScrollViewInfo() {
  Model* m = model();
  if (!m) return;
  AppContext& cx = ctx();
  // The list is rebuilt on each entry, so the records of the old blocks have to go together with
  // the nodes removed below.
  m_blocks.clear();
  m_counts.clear();
  const json& kind = m->equipConfig ? field(*m->equipConfig, m->c_id) : json();
  const std::string suit = text(field(kind, "suit"));
  auto scroll = m_layout->getMember<host::ScrollView>("sort_scroll_view");
  // A piece without a suit has nothing to list: the left half is hidden and the right half moves
  // to the middle of its parent.
  if (suit.empty() || suit == "0" || !scroll) {
    eq::setShown(*m_layout, "pop_left_node", false);
    if (auto right = m_layout->getMember("pop_right_node"); right && right->getParent()) {
      right->setPositionX(right->getParent()->getContentSize().width / 2);
    }
    return;
  }
  const json& row = m->equipSuit ? field(*m->equipSuit, suit) : json();
  const engine::NodePtr& content = scroll->getContainer();
  content->removeAllChildren();
  // Without a position or game data the count is 0, and getEquipSuitActivedCount is not called.
  const int worn = m->pos != -1 && cx.game_data ? cx.game_data->getEquipSuitActivedCount(m->pos, suit) : 0;
  float height = 0;
  const float width = scroll->getViewSize().width;
  // Places blocks by their lower left corner at the running height. Blocks 120 and 80 high get y 0
  // and 120 and leave height at 200, so the block added last has the largest y.
  auto stack = [&](const std::shared_ptr<host::LayoutNode>& block) {
    const engine::Size s = block->getContentSize();
    block->setAnchorPoint({0, 0});
    block->setPosition(0, height);
    content->addChild(block);
    height += s.height;
    m_blocks.push_back(block);
  };
  for (int k : old::overviewBonusCounts(row)) {
    auto block = host::LayoutNode::create("ccb/ui_pack_equip_overview_equiped.ccbi");
    // A block that fails to load is left out of both m_blocks and m_counts, so their indexes keep
    // matching.
    if (!block) continue;
    if (cx.game_util) {
      cx.game_util->setSpriteDisplayFrameBySpriteName(block->getMember("equip_count").get(),
                                                      "gaishu_equip_suit_actived_" + std::to_string(k) + ".png");
    }
    // The count k selects both the heading frame and the effect list: for k = 2 these are
    // "gaishu_equip_suit_actived_2.png" and "effect_2".
    const json& list = field(row, "effect_" + std::to_string(k));
    for (size_t i = 0; i < 4; ++i) {
      const std::string n = std::to_string(i + 1);
      // The layout has four lines, so entries from the fifth on are not shown.
      const bool has = list.is_array() && i < list.size();
      eq::setShown(*block, "suit_property_parent_" + n, has);
      if (!has) continue;
      const int attr = loose::wholeInt(num(eq::listItem(list[i], 0)));
      const auto* prop = game_config::COMM_PROPERTY_TABLE.find(attr);
      eq::setText(*block, "suit_property_title_" + n, prop ? std::string(prop->equip_name) : "");
      eq::setText(*block, "suit_property_" + n, old::overviewBonusText(attr, num(eq::listItem(list[i], 1))));
      // One or two entries move to the same height, 65 in a parent 100 high; with more, the
      // layout's own heights are kept.
      if (list.size() <= 2) {
        if (auto p = block->getMember("suit_property_parent_" + n); p && p->getParent()) {
          p->setPositionY(p->getParent()->getContentSize().height * 0.65f);
        }
      }
    }
    block->setGrey(old::bonusGreyed(m->pos, k, worn));
    // Recorded for bonus blocks alone. The parts block stacked after the loop goes into m_blocks
    // without a count, so m_blocks can be one longer.
    m_counts.push_back(k);
    stack(block);
  }
  if (auto block = host::LayoutNode::create("ccb/ui_pack_equip_overview_image.ccbi")) {
    eq::setText(*block, "sort_name_label", text(field(row, "name")));
    const json& parts = field(row, "part");
    // The rows are keyed by the position counted from 0, as text: pos 1 reads row "0". Without a
    // position or data the row is null.
    const json& posRow = cx.game_data && cx.game_data->getEquipPosData() && m->pos != -1
                             ? field(*cx.game_data->getEquipPosData(), std::to_string(m->pos - 1))
                             : json();
    for (size_t i = 0; i < 4; ++i) {
      const std::string n = std::to_string(i + 1);
      const bool has = parts.is_array() && i < parts.size();
      eq::setShown(*block, "equip_sort_node_" + n, has);
      if (!has) continue;
      // A part entry holds the family first and the wanted quality second.
      const std::string family = text(eq::listItem(parts[i], 0));
      const double quality = num(eq::listItem(parts[i], 1));
      // Hidden up front because the branch for pos -1 leaves the loop body before the mask is
      // decided.
      eq::setShown(*block, "equip_zhezhao_" + n, false);
      old_screens::showTableFrame(cx, block->getSprite("equip_sprite_bg_" + n).get(),
                                  old_screens::equipFrame(loose::wholeNumber(quality), old_screens::EquipFrame::quality_bg));
      putTexture(cx, block->getSprite("equip_sprite_" + n), m->getEquipImageByEquipid(family));
      const json& info = m->equipInfo ? field(*m->equipInfo, family) : json();
      eq::setText(*block, "equip_name_label_" + n, text(field(info, "name")));
      if (auto l = block->getMember("equip_name_label_" + n)) l->setScale(0.8f);
      // With no position there is no worn piece to compare with, so the part is greyed instead of
      // masked.
      if (m->pos == -1) {
        if (auto slot = block->getMember("equip_sort_node_" + n)) slot->setGrey(true);
        continue;
      }
      const int sort = loose::wholeInt(num(field(info, "sort")), 0, 0, loose::kIntMax);
      // The family's sort counts from 1 and selects the item of the position row: sort 3 reads
      // item 2. The max keeps sort 0 at item 0, as -1 cast to size_t would become a huge index.
      const json& wornId = eq::listItem(posRow, static_cast<size_t>(std::max(0, sort - 1)));
      // These values describe an empty place and stay in force when no piece or no config row is
      // found.
      double wornFamily = 0, wornQuality = 1;
      // game_data is used without a test because wornId can be a string only when posRow was read
      // from it.
      if (EquipEntry w = wornId.is_string() ? cx.game_data->getEquipDataById(text(wornId)) : EquipEntry{}; w && w.config) {
        wornFamily = num(field(*w.config, "equip_id"));
        wornQuality = num(field(*w.config, "quality"));
      }
      // The family is text up to here and is turned into a number to be compared with the worn
      // piece's family.
      eq::setShown(*block, "equip_zhezhao_" + n, old::partMasked(num(json(family)), quality, wornFamily, wornQuality));
    }
    stack(block);
  }
  // Set once all blocks are stacked and before the offset, because the minimum offset depends on
  // the container's size.
  scroll->setContainerSize({width, height});
  scroll->setContentOffset(scroll->minContainerOffset());
}

void View::checkGuide() {
  const json team = 1;
  // The test is "at least", so progress beyond 807 also asks for step 808. The level-up button is
  // passed along as "tempNode", which needs the layout that onEnter has already checked.
  if (ctx().game_guide_controller.getIdByTeam(team) >= 807) {
    auto params = makeParams();
    params->nodes["tempNode"] = m_layout->getMember("btn_levelup");
    ctx().game_guide_controller.gameGuide("show", team, 808, params);
  }
}

void Control::onHandle(const MsgKey& msg, const json&) {
  auto* m = dynamic_cast<Model*>(m_model.get());
  if (!m) return;
  if (msg == 1) {
    closeView();
  } else if (msg == 101) {
    // This screen reads the piece under "equipId", while the one opened below takes the same value
    // as "equip_id". Neither branch closes the pop.
    openView("equip_new.equip_info_scene", makeParams({{"equipId", m->equipId}, {"openType", "equip_detail"}}));
  } else if (msg == 102 || msg == 103) {
    openView("equip", makeParams({{"equip_id", m->equipId}, {"openType", msg == 102 ? "equip_levelup" : "equip_stepup"}}));
  } else if (msg == 104) {
    // Reported before closing, while the model still holds the values. The index goes back just as
    // it was received.
    updateMsg("replace_overview", {{"id", m->equipId}, {"index", m->index}, {"pos", m->pos}}, kSummary);
    closeView();
  }
}

ScreenFactory screenFactory() { return makeScreen<Model, Control, View>(); }

}  // namespace game::ui::pops_equip_overview_pop
