/*
 * Connects the leader rules to the screens: it fetches records and config rows from the context
 * and writes them into layouts, animations and a captain list. captainRowsOf leads from a captain
 * index to its config rows, which updateCaptainFlags, captainAttrs and the list cells then use.
 * Sprite changes go through showFrame, which leaves the sprite alone when the frame is not in the
 * cache. Missing services, rows or layout members mostly lead to an empty result or a skipped
 * step, so a screen can be drawn before all its data is there.
 */
#include "game/leader/leader_screen_support.h"

#include <cmath>

#include "engine/core/actions.h"
#include "engine/platform/loose.h"
#include "engine/render/label_bmfont.h"
#include "engine/render/label_ttf.h"
#include "engine/render/sprite.h"
#include "engine/render/sprite_frame_cache.h"
#include "game/context.h"
#include "game/game_data.h"
#include "game/like_oo/oo_controlBase.h"
#include "game/shared/game_util.h"
#include "game/shared/table_view_helper.h"
#include "game/shared/trackback.h"
#include "host/anim/layout_node.h"
#include "host/anim/qx_anim_node.h"
#include "host/ui/table_view.h"

namespace game::leader {

using engine::loose::field;
using engine::loose::idText;
using engine::loose::numberText;
using engine::loose::toNumber;

namespace {
double num(const json& v) { return toNumber(v).value_or(0); }
// Lives as long as the program, so leaderInfo can return a reference to it when there is no
// record.
const json kEmpty = json::object();
}  // namespace

// The local pointer ends with this call, so the returned reference relies on the data store still
// holding the record. Read it at once and fetch it again later instead of keeping it.
const json& leaderInfo(AppContext& ctx) {
  if (!ctx.game_data) return kEmpty;
  JsonPtr p = ctx.game_data->getLeaderInfoData();
  return p && p->is_object() ? *p : kEmpty;
}

std::shared_ptr<json> configTable(AppContext& ctx, std::string_view name) {
  TablePtr t = ctx.config.getConfigTable(name);
  // Never returns null, so callers may dereference the result directly; an absent table reads as
  // an empty object.
  return t ? t : std::make_shared<json>(json::object());
}

std::string CaptainRows::name() const { return info ? idText(field(*info, "name")).value_or("") : ""; }
double CaptainRows::quality() const { return detail ? num(field(*detail, "quality")) : 0; }

CaptainRows captainRows(AppContext& ctx, const json& cid) {
  // cid is set before the early return, so it is kept even when no rows could be looked up. detail
  // and info then stay unset, and users of the rows test them.
  CaptainRows rows;
  rows.cid = cid;
  if (!ctx.game_data || cid.is_null()) return rows;
  auto [detail, info] = ctx.game_data->getCardConfigByCid(Id(cid));
  rows.detail = detail;
  rows.info = info;
  return rows;
}

CaptainRows captainRowsOf(AppContext& ctx, std::string_view n) {
  // The table pointer is a temporary that lives to the end of this full expression. That is
  // enough, because captainCid returns its own copy of the id.
  return captainRows(ctx, captainCid(leaderInfo(ctx), *configTable(ctx, "thessil_leader"), n));
}

const game_config::LeaderIconRow* iconRowByName(AppContext& ctx, std::string_view name) {
  // The atlas must be loaded before the loop, because a row counts only if its test_icon frame is
  // in the cache. A row with the right name but no such frame is passed over.
  ctx.engine.frames.addSpriteFramesWithFile(kCaptainAtlas);
  for (const auto& row : game_config::LEADER_LIST_ICON) {
    if (row.name == name && ctx.engine.frames.spriteFrameByName(std::string(row.test_icon))) return &row;
  }
  return nullptr;
}

const game_config::LeaderIconRow* iconRowAt(std::string_view n) {
  // The index goes through a JSON string so that toNumber can parse it; text that is not a number
  // gives null.
  const auto index = toNumber(json(std::string(n)));
  return index ? game_config::LEADER_LIST_ICON.find(engine::loose::wholeNumber(*index)) : nullptr;
}

bool showFrame(AppContext& ctx, engine::Sprite* sprite, const std::string& frame, const char* atlas) {
  if (!sprite || frame.empty()) return false;
  // Loading comes before the lookup, so the first use of an atlas already finds its frames. A null
  // atlas means the frame must have been loaded earlier.
  if (atlas) ctx.engine.frames.addSpriteFramesWithFile(atlas);
  if (!ctx.engine.frames.spriteFrameByName(frame)) return false;
  ctx.res_util.setDisplayFrame(sprite, frame);
  return true;
}

// Needs the detail row and does nothing without it; the info row only adds the camp icon and the
// name. The options choose which further parts of the plate are touched, and parts not chosen stay
// as the layout has them.
void updateCaptainFlags(AppContext& ctx, host::LayoutNode& layout, const CaptainRows& rows, const PlateOptions& options) {
  if (!rows.detail) return;
  const json& detail = *rows.detail;
  if (rows.info) {
    if (const auto* camp = game_config::CAMP_TABLE.fromZero(num(field(*rows.info, "camp")))) {
      showFrame(ctx, layout.getSprite("captain_camp_sprite").get(), std::string(camp->icon));
    }
  }
  const auto* quality = game_config::HERO_QUALITY_COLOR_TABLE.find(engine::loose::wholeNumber(num(field(detail, "quality"))));
  if (auto name = layout.getMember("name_bmlabel")) {
    // Layouts may use either label type under this member name. Only the cast that fits sets the
    // text, while the colour is set through the common node.
    if (auto bm = std::dynamic_pointer_cast<engine::LabelBMFont>(name)) bm->setString(rows.name());
    if (auto ttf = std::dynamic_pointer_cast<engine::LabelTTF>(name)) ttf->setString(rows.name());
    if (quality) name->setColor(quality->color);
  }
  const double step = num(field(detail, "step"));
  if (auto l = layout.getLabelTTF("captain_step_label")) {
    l->setString("+" + numberText(step));
    l->setVisible(step != 0);
  }
  if (options.profession) {
    // The profession option only hides the sprite; no profession icon is chosen here.
    if (auto s = layout.getMember("captain_profession_sprite")) s->setVisible(false);
  }
  if (options.star) {
    const double star = num(field(detail, "star"));
    if (auto node = layout.getMember("star_node")) node->setVisible(star != 0);
    // Star 0 hides the node and skips the frame lookup; star 5 shows card_star_5.png.
    if (star != 0) {
      if (auto s = layout.getSprite("sprite_star")) {
        showFrame(ctx, s.get(), "card_star_" + numberText(star) + ".png", "public_res_1/public_res_1.plist");
        s->setScale(0.8f);
      }
    }
  }
  if (options.level) {
    if (auto l = layout.getLabelTTF("captain_level_label")) {
      // The level comes from the leader record, not from the captain's rows, so every captain
      // shows the same one. Level 30 with level_max 100 reads Lv.30/100 when levelMax is set,
      // otherwise Lv.30.
      std::string text = "Lv." + numberText(num(field(leaderInfo(ctx), "leader_lv")));
      if (options.levelMax) text += "/" + numberText(num(field(detail, "level_max")));
      l->setString(text);
    }
  }
}

std::shared_ptr<engine::Node> playLooping(AppContext& ctx, const engine::NodePtr& holder, const std::string& name,
                                          const std::string& section, int tag, int z, float rhythm,
                                          const std::string& then, std::function<void()> onFirstEnd) {
  if (!holder || !ctx.game_util) return nullptr;
  // Removing the old child first means a repeated call with the same tag replaces the animation
  // instead of stacking a second one.
  holder->removeChildByTag(tag);
  // The flag is shared through a pointer because copies of the callback must agree on whether it
  // has run before.
  auto fired = std::make_shared<bool>(false);
  auto anim = ctx.game_util->createAnimEffect(
      name, name,
      [section, then, fired, onFirstEnd](host::qxAnimNode& n, int, const std::string&) {
        const bool first = !*fired;
        *fired = true;
        // The next section starts before onFirstEnd runs. With `then` empty the same section
        // repeats; otherwise `section` plays once and `then` loops from there on.
        n.playSection(then.empty() ? section : then);
        if (first && onFirstEnd) onFirstEnd();
      });
  if (!anim) return nullptr;
  anim->setRhythm(rhythm);
  anim->setPosition(holder->getContentSize().width / 2, holder->getContentSize().height / 2);
  holder->addChild(anim, z, tag);
  anim->playSection(section);
  return anim;
}

AttrTable captainAttrs(AppContext& ctx, const CaptainRows& rows, double level, const json& skinKey) {
  if (!ctx.game_util || !rows.detail) return {};
  // Whether the character is in the team is looked up here and passed on, so callers supply only
  // the level and the skin key.
  const bool inTeam = ctx.game_util->characteridIsInTeam(field(*rows.detail, "character_id")).first;
  return ctx.game_util->getCardPropertyByChainEquipStepSkin(Id(rows.cid), level, inTeam, skinKey);
}

std::shared_ptr<engine::Node> buildCaptainList(AppContext& ctx, const engine::NodePtr& holder,
                                               const std::vector<std::string>& ids,
                                               std::function<bool(int, const std::string&)> selected,
                                               std::function<void(int)> onTap) {
  if (!holder || !ctx.table_view_helper) return nullptr;
  // Drops the previous list, so the function can be called again to rebuild it. Anything else
  // placed in the holder goes too.
  holder->removeAllChildren();
  ctx.engine.frames.addSpriteFramesWithFile(kCaptainAtlas);
  // The cell callback keeps this raw pointer, so the context must outlive the list. The ids are
  // captured by copy and stay fixed until the list is built again.
  AppContext* cx = &ctx;
  const engine::Size size = holder->getContentSize();
  GridListParams p;
  p.viewSize = size;
  p.row = 4;
  p.column = 1;
  p.totalItem = static_cast<int>(ids.size());
  p.direction = host::ScrollViewDirection::Vertical;
  p.touchPriority = 1;
  p.newCell = [cx, ids, selected, size](host::TableView& view, int index) -> host::TableViewCellPtr {
    host::TableViewCellPtr cell = view.dequeueCell();
    if (!cell) cell = host::TableViewCell::create();
    // A dequeued cell may still carry the layout of another index, so it is emptied before the new
    // one is added.
    cell->removeAllChildren();
    auto layout = host::LayoutNode::create("ccb/ui_captain_detail_tableview.ccbi");
    if (!layout || index < 0 || static_cast<std::size_t>(index) >= ids.size()) return cell;
    cell->addChild(layout, 0, 10);
    for (const char* hidden : {"captain_state_fight", "captain_list_selected", "icon_tag_weijihuo"}) {
      if (auto m = layout->getMember(hidden)) m->setVisible(false);
    }
    const std::string& n = ids[static_cast<std::size_t>(index)];
    // The record is read anew for each cell, so a cell built later shows the state of that moment.
    // Cells already built do not change by themselves.
    const json& info = leaderInfo(*cx);
    const CaptainRows rows = captainRowsOf(*cx, n);
    const game_config::LeaderIconRow* icon = iconRowByName(*cx, rows.name());
    auto sprite = layout->getSprite("captain_icon_sprite");
    if (icon) showFrame(*cx, sprite.get(), std::string(icon->captain_icon));
    const bool active = captainActived(info, n);
    if (auto tag = layout->getMember("icon_tag_weijihuo")) tag->setVisible(!active);
    // A captain that is not activated is tinted black, which leaves only the outline of the icon.
    if (sprite) sprite->setColor(active ? engine::Color3B{255, 255, 255} : engine::Color3B{0, 0, 0});
    if (auto fight = layout->getMember("captain_state_fight")) fight->setVisible(captainInFight(info, n));
    const bool sel = selected && selected(index, n);
    if (auto mark = layout->getMember("captain_list_selected")) mark->setVisible(sel);
    if (icon) {
      // The name picture depends on the selection as well as the mark does, so a change of
      // selection needs the cell to be built again.
      showFrame(*cx, layout->getSprite("captain_icon_wenzi_name").get(),
                std::string(sel ? icon->captain_name_icon_sel : icon->captain_name_icon));
    }
    (void)size;
    return cell;
  };
  const int count = static_cast<int>(ids.size());
  p.itemOnClick = [onTap, count](std::string_view event, int index, const host::TableViewCellPtr&) {
    // Only the end of a touch counts as a tap. The index handed to onTap is 0-based, unlike the
    // positions positionOf gives.
    if (event != "ended" || index < 0 || index >= count) return;
    if (onTap) onTap(index);
  };
  auto list = ctx.table_view_helper->create(p);
  if (list) holder->addChild(list);
  return list;
}

void switchTo(controlBase& control, const char* view) {
  // The control must already be owned by a shared_ptr, as shared_from_this requires.
  auto self = control.shared_from_this();  // keeps the control while it closes and opens
  control.closeView();
  control.openView(view);
}

}  // namespace game::leader
