/*
 * Draws and serves the shared parts of the formation screens: position nodes, drag marks,
 * equipment slots, chain lists and the card picker. The drawing functions look members up by name
 * in a loaded layout and generally skip those that are absent, clearing earlier content so that
 * they can run again on the same nodes. Button presses and picks travel back to a screen as
 * messages through a weak handle to its view. Saving sends the list as it stands in the player
 * state, then takes over the list the server answers with. Texts come from a local table first and
 * the shared one second.
 */
#include "game/formation/formation_screen_support.h"

#include <algorithm>
#include <map>

#include "engine/platform/loose.h"
#include "engine/render/label_ttf.h"
#include "engine/render/sprite.h"
#include "engine/render/sprite_frame_cache.h"
#include "game/game_display_tables.h"
#include "game/context.h"
#include "game/formation/formation_rules.h"
#include "game/game_data.h"
#include "game/like_oo/oo_viewBase.h"
#include "game/game_url_config.h"
#include "game/like_oo/oo_controlBase.h"
#include "game/like_oo/oo_dataBase.h"
#include "game/like_oo/oo_viewBase.h"
#include "game/shared/game_util.h"
#include "game/shared/trackback.h"
#include "host/anim/layout_node.h"
#include "host/anim/qx_anim_node.h"
#include "host/ui/control_button.h"
#include "host/ui/rich_label.h"
#include "host/ui/scroll_view.h"
#include "host/ui/table_view.h"
#include "game/shared/table_view_helper.h"

namespace game::formation {

using engine::loose::field;
using engine::loose::idText;

std::shared_ptr<host::LayoutNode> loadLayout(viewBase& view, std::string_view file) {
  auto layout = host::LayoutNode::create(file);
  if (!layout) return nullptr;
  // The view must already be owned by a shared_ptr, or this handle is empty and the buttons do
  // nothing. Holding it weakly means a press after the view is gone is ignored.
  std::weak_ptr<viewBase> weak = view.weak_from_this();
  layout->bindCallback("onMainBtnClick", guarded("formation button", [weak](host::ControlButton& sender) {
                         // The button's tag is the message, so the tags set in the layout file
                         // must match the ones the view handles.
                         if (auto self = weak.lock()) self->updateMsg(sender.getTag());
                       }));
  return layout;
}

void tip(AppContext& ctx, const std::string& text) {
  if (ctx.game_util) ctx.game_util->addMoveTips(text);
}

std::string_view formationText(AppContext& ctx, std::string_view key) {
  // The formation screens' wording of the shared keys, where the shared table words them
  // otherwise for other screens.
  static const std::map<std::string_view, std::string_view> texts{
      {"formation_equip_max_level", "装备已达到当前最高等级!"},
      {"m_assistant_pos_no_open", "当前助威位置尚未开启!"},
      {"m_master_at_least_one", "阵上至少有一名角色！"},
      {"m_team_pos_no_open", "当前编队位置尚未开启!"},
      {"no_remove_card", "该位置没有角色可以卸下"},
      {"no_remove_equip", "没有可卸下的装备!"},
      {"pos_actived_success", "位置激活成功!"},
      {"pos_no_equip", "当前卡牌身上没有装备!"},
      {"same_cards_at_assistant", "助威中已存在相同的角色!"},
      {"same_cards_at_team", "阵型中已存在相同的角色!"},
      {"text1", "请先更换队长！"},
      {"text2", "该位置没有角色！"},
      {"unlocked_active", "解锁后才能激活!"},
  };
  auto it = texts.find(key);
  // The local wording wins over the shared table, so a new entry above changes the text for the
  // screens that ask through this function and for no others.
  return it != texts.end() ? it->second : ctx.string_config.getTextByKey(key);
}

void tipByKey(AppContext& ctx, std::string_view key) { tip(ctx, std::string(formationText(ctx, key))); }

// Sends the list held in the player state, so a caller makes its change there before calling. The
// returns ahead of the request run neither callback; a caller must not wait on one to unlock its
// screen.
void saveList(dataBase& model, ListKind kind, std::function<void()> onSaved, std::function<void()> onFailed) {
  AppContext& ctx = model.ctx();
  if (!ctx.game_data || !ctx.game_url) return;
  const bool lineUp = kind == ListKind::lineUp;
  auto url = ctx.game_url->getUrlForKey(lineUp ? "card_set_alignment" : "card_set_assistant");
  if (!url) return;
  const json& list = lineUp ? *ctx.game_data->getTeamData() : *ctx.game_data->getAssistant();
  json params = {{lineUp ? "align" : "assistant", positionListWireForm(list)}};
  AppContext* cx = &ctx;
  // Read before the lambda below takes `onFailed` over: once moved from, the function could no
  // longer tell whether the caller gave one.
  const bool hearFailure = static_cast<bool>(onFailed);
  model.getNetData(
      *url, std::move(params),
      [cx, lineUp, onSaved = std::move(onSaved), onFailed = std::move(onFailed)](TablePtr data) {
        // A null answer means the request failed. The player state is not restored here, so
        // undoing the change is up to `onFailed`.
        if (!data) {
          if (onFailed) onFailed();
          return;
        }
        const char* part = lineUp ? "alignment" : "assistant";
        // The server's list replaces the local one before `onSaved` runs, so a redraw there shows
        // the confirmed state. An answer without the list still counts as saved and leaves the
        // local list as it was.
        if (data->is_object() && data->contains(part) && cx->game_data) {
          if (lineUp) {
            cx->game_data->setTeamByJsonData((*data)[part]);
          } else {
            cx->game_data->setAssistantByJsonData((*data)[part]);
          }
        }
        if (onSaved) onSaved();
      },
      true, hearFailure);
}

// Gives nullptr when the card or its detail row is unknown, so callers test the result before
// adding it.
std::shared_ptr<host::SortNode> cardFigure(AppContext& ctx, const std::string& cardId, engine::Size size) {
  if (!ctx.game_data || !ctx.game_util) return nullptr;
  CardEntry card = ctx.game_data->getCardDataById(cardId);
  if (!card || !card.detail) return nullptr;
  const std::string anim = idText(field(*card.detail, "animation")).value_or("");
  auto figure = ctx.game_util->createIdelAnim(anim, 0, *card.card, *card.detail);
  if (!figure) return nullptr;
  figure->setRhythm(1);
  figure->setScale(0.75f);
  figure->setAnchorPoint({0.5f, 0});
  // Anchored at the middle of its lower edge, the figure stands centred, a fifth of the way up: in
  // a node of 100 by 200 its foot is at (50, 40).
  figure->setPosition(size.width / 2, size.height * 0.2f);
  return figure;
}

void moveDragCopy(engine::Node& copy, engine::Node& layer, engine::Vec2 world) {
  // The visible content is the copy's first child, which has a position of its own. Taking that
  // off puts the child's position, not the copy's, under the touch: a touch at (100, 80) with the
  // child at (30, 10) places the copy at (70, 70). The copy must be a child of `layer`, whose
  // space the result is in.
  const engine::Vec2 offset = copy.getChildren().empty() ? engine::Vec2{} : copy.getChildren().front()->getPosition();
  copy.setPosition(layer.convertToNodeSpace(world) - offset);
  copy.setVisible(true);
}

void markDropTarget(host::LayoutNode& layout, std::optional<int> over, std::optional<int> origin) {
  for (int n = 1; n <= kPositions; ++n) {
    // Setting all nine marks on each call also clears the previous target. An empty `over` equals
    // no position, so passing nothing hides them all, and the position the drag began at is never
    // marked.
    if (auto s = layout.getMember("m_sprite_selected_" + std::to_string(n))) s->setVisible(over == n && n != origin);
  }
}

// Redraws one position from scratch and returns its figure, or nullptr when the position is
// locked, empty or its card cannot be drawn.
std::shared_ptr<host::SortNode> drawPosition(AppContext& ctx, host::LayoutNode& layout, const json& list,
                                             const json& levels, int n, bool cardLevels) {
  const std::string k = std::to_string(n);
  auto node = layout.getMember("formation_pos_" + k);
  auto locked = layout.getMember("m_sprite_locked_" + k);
  auto selected = layout.getMember("m_sprite_selected_" + k);
  auto level = layout.getLabelTTF("m_level_locked_" + k);
  // The marks are hidden before anything is decided, so a position that has just been unlocked or
  // emptied keeps nothing from its last drawing.
  if (locked) locked->setVisible(false);
  if (selected) selected->setVisible(false);
  if (level && level->getParent()) level->getParent()->setVisible(false);
  if (!node) return nullptr;
  // This also removes whatever else was added to the node, so extra children have to be put back
  // after a redraw.
  node->removeAllChildren();
  if (isLocked(list, n)) {
    if (locked) locked->setVisible(true);
    if (level) {
      // The levels are keyed from 0 while positions count from 1: position 7 reads key "6".
      level->setString(idText(field(levels, std::to_string(n - 1))).value_or(""));
      if (level->getParent()) level->getParent()->setVisible(true);
    }
  } else if (holdsCard(list, n)) {
    auto figure = cardFigure(ctx, entryAt(list, n), node->getContentSize());
    if (figure) node->addChild(figure);
    if (!cardLevels || !ctx.game_data) return figure;
    CardEntry card = ctx.game_data->getCardDataById(entryAt(list, n));
    if (!card) return figure;
    auto label = engine::LabelTTF::create("Lv." + idText(field(*card.card, "level")).value_or(""),
                                          std::string(game_config::TYPE_FACE_TABLE.Arial_BoldMT), 16);
    const engine::Vec2 at{node->getContentSize().width * 0.85f, node->getContentSize().height * 0.15f};
    // The backing goes in before the label so that the text lies over it; without the frame the
    // level is still shown.
    if (auto frame = ctx.engine.frames.spriteFrameByName("youxiang_bg_player_level_black.png")) {
      auto bg = engine::Sprite::createWithSpriteFrame(frame);
      bg->setPosition(at);
      node->addChild(bg);
    }
    label->setPosition(at);
    node->addChild(label);
    return figure;
  }
  return nullptr;
}

void drawPositions(AppContext& ctx, host::LayoutNode& layout, const json& list, const json& levels,
                   bool cardLevels) {
  for (int n = 1; n <= kPositions; ++n) drawPosition(ctx, layout, list, levels, n, cardLevels);
}

bool nodeHolds(const engine::NodePtr& node, engine::Vec2 world) {
  if (!node) return false;
  const engine::Vec2 p = node->convertToNodeSpace(world);
  const engine::Size s = node->getContentSize();
  // The edges count as inside, and a node without size holds just its own origin.
  return p.x >= 0 && p.y >= 0 && p.x <= s.width && p.y <= s.height;
}

std::optional<int> positionAt(host::LayoutNode& layout, engine::Vec2 world) {
  for (int n = 1; n <= kPositions; ++n) {
    // The lowest number wins where two nodes overlap or share an edge, so a touch maps to one
    // position at most.
    if (nodeHolds(layout.getMember("formation_pos_" + std::to_string(n)), world)) return n;
  }
  return std::nullopt;
}

ChainDiff chainCheck(AppContext& ctx, OpenedChainMap& before) {
  if (!ctx.game_util) return {};
  OpenedChainMap after = ctx.game_util->getTeamOpenedChainIdTable();
  // The comparison has to come before `before` is overwritten. Afterwards `before` holds the
  // present state, so the next call reports just what has changed since this one.
  ChainDiff diff = ctx.game_util->diffChainSecondTable(before, after);
  before = std::move(after);
  return diff;
}

json chainPopParams(const ChainDiff& diff) {
  // Starting from an object keeps an empty table an empty object; a default JSON value would be
  // null.
  json equip = json::object();
  for (const auto& [cid, ids] : diff.equip_chain_table) equip[cid] = ids;
  return {{"equip_chain_table", equip}, {"card_chain_table", diff.card_chain_table}};
}

void addBackgroundLight(AppContext& ctx, const engine::NodePtr& bg) {
  // The tag marks a background that already has its light, so repeated calls do not stack further
  // ones.
  if (!bg || !ctx.game_util || bg->getChildByTag(kBackgroundLightTag)) return;
  UniversalAnimParams p;
  p.animFile = "anim_light_background";
  p.actionName = "impact";
  p.loopFlag = true;
  if (auto light = ctx.game_util->createUniversalAnim(p)) {
    const engine::Size s = bg->getContentSize();
    light->setPosition(s.width / 2, s.height / 2);
    bg->addChild(light, -1, kBackgroundLightTag);
  }
}

void playCombatEffect(AppContext& ctx, engine::Node* box, std::optional<engine::Vec2> at, int z) {
  if (!box || !ctx.game_util) return;
  // The handler takes the effect out of its parent, so a played effect does not stay behind in the
  // box.
  auto effect = ctx.game_util->createAnimEffect("anim_ui_zhandouli", "anim_ui_zhandouli",
                                                [](host::qxAnimNode& n, int, const std::string&) { n.removeFromParent(); });
  if (!effect) return;
  const engine::Size s = box->getContentSize();
  // Without a given place the effect goes to the middle of the box.
  effect->setPosition(at.value_or(engine::Vec2{s.width / 2, s.height / 2}));
  box->addChild(effect, z);
  effect->playSection("impact");
}

void drawSummaryFigure(AppContext& ctx, engine::Node& holder, const json& card, int tag) {
  // The old figure goes first, ahead of the returns below, so a card that cannot be drawn leaves
  // the holder without a figure instead of showing the previous card's.
  holder.removeChildByTag(tag);
  auto names = ctx.game_util ? ctx.game_util->getCardAnimInfo(card) : std::nullopt;
  if (!names || names->first.empty() || names->second.empty()) return;
  auto anim = ctx.game_util->createSortNode(names->second + ".swf.sam", 0, names->first + ".plist");
  if (!anim) return;
  // Starting the same section again from the handler keeps the figure in its idle loop; without it
  // the motion would not be renewed here.
  anim->registerScriptTapHandler([](host::qxAnimNode& n, int, const std::string&) { n.playSection("daiji"); });
  anim->setRhythm(1);
  anim->setAnchorPoint({0.5f, 0.3f});
  anim->setScale(1.3f);
  anim->setPosition(holder.getContentSize().width / 2, holder.getContentSize().height / 2);
  holder.addChild(anim, 0, tag);
  anim->playSection("daiji");
}

void drawChainNodes(AppContext& ctx, host::LayoutNode& layout, const CardEntry& card, const std::string& cardId) {
  constexpr int kChainLabelTag = 6;
  std::vector<ChainEntry> chains =
      ctx.game_util && card ? ctx.game_util->cardChainByCfg(card.info, cardId) : std::vector<ChainEntry>{};
  for (int i = 1; i <= 6; ++i) {
    auto node = layout.getMember("chain_node_" + std::to_string(i));
    if (!node) continue;
    // Removing the old label before the visibility test means a hidden node keeps no stale text
    // for the next card.
    node->removeChildByTag(kChainLabelTag);
    // With 4 chains, nodes 1 to 4 are shown and 5 and 6 hidden; a seventh chain would have no node
    // and is not drawn.
    const bool shown = i <= static_cast<int>(chains.size());
    node->setVisible(shown);
    if (!shown) continue;
    RichLabelParams p;
    p.text = chains[i - 1].name;
    p.fontSize = 20;
    p.dimensions = engine::Size{node->getContentSize().width, 35};
    p.textAlignment = engine::TextHAlignment::Left;
    if (auto label = ctx.game_util->createRichLabelTTF(p)) {
      label->setAnchorPoint({0, 0});
      node->addChild(label, 0, kChainLabelTag);
    }
  }
}

// Draws one equipment slot, filled or empty, and returns the piece's entry so that the caller need
// not look it up again. `ctx.game_data` must be set, since it is used without a test.
EquipEntry drawEquipSlot(AppContext& ctx, host::LayoutNode& layout, const json& slotRow, int slot,
                         const SlotMembers& names) {
  using game_config::HERO_QUALITY_COLOR_TABLE;
  auto icon = layout.getSprite(names.icon);
  auto frame = layout.getSprite(names.frame);
  auto level = layout.getLabelTTF(names.level);
  auto sortPicture = layout.getMember(names.sortPicture);
  auto addMark = layout.getMember(names.addMark);
  // Slots 5 and 6 are drawn differently: no frame when empty, a full-size icon, and a level shown
  // one lower.
  const bool soldier = slot > 4;
  EquipEntry e = ctx.game_data->getEquipDataById(entryAt(slotRow, slot));
  if (!e) {
    if (icon) icon->setVisible(false);
    if (level) level->setVisible(false);
    if (sortPicture) sortPicture->setVisible(true);
    if (soldier) {
      if (frame) frame->setVisible(false);
    } else if (frame) {
      frame->setVisible(true);
      if (const auto* empty = HERO_QUALITY_COLOR_TABLE.find(1)) {
        ctx.res_util.setDisplayFrame(frame.get(), std::string(empty->quality_small_with_metalbg));
      }
    }
    // The slot number is passed as the sort, so slots and sorts must keep the same numbering.
    if (addMark) addMark->setVisible(hasSparePieceForSlot(*ctx.game_data, slot));
    return e;
  }
  if (sortPicture) sortPicture->setVisible(false);
  if (addMark) addMark->setVisible(false);
  // A piece without a config row gets an empty object, so the fields below read as absent: no
  // image name, and quality 0.
  const json config = e.config ? *e.config : json::object();
  if (icon) {
    icon->setVisible(true);
    ctx.res_util.setTexture(icon.get(), "equip/equip_" + idText(field(config, "image")).value_or("") + ".png");
    icon->setScale(soldier ? 1.0f : 0.3f);
  }
  if (frame) {
    frame->setVisible(true);
    const auto quality = engine::loose::toNumber(field(config, "quality")).value_or(0);
    // A quality the table does not know leaves the frame's picture as it was.
    if (const auto* q = HERO_QUALITY_COLOR_TABLE.find(engine::loose::wholeNumber(quality))) {
      ctx.res_util.setDisplayFrame(frame.get(), std::string(q->quality_small_with_metalbg));
    }
  }
  if (level) {
    const double lv = engine::loose::toNumber(field(*e.equip, "level")).value_or(0);
    level->setVisible(true);
    // In slots 5 and 6 level 3 reads "2" and level 1 reads nothing; in the others level 1 reads
    // "1".
    level->setString(soldier ? (lv - 1 > 0 ? engine::loose::numberText(lv - 1) : "") : engine::loose::numberText(lv));
  }
  return e;
}

void fillChainList(AppContext& ctx, host::ScrollView& scroll, const std::vector<std::string>& cardIds) {
  if (!ctx.game_util || !ctx.game_data) return;
  auto container = scroll.getContainer();
  // Clearing first lets the list be filled again for other cards without the old cells lying
  // beneath.
  container->removeAllChildren();
  const float width = scroll.getViewSize().width;
  float height = 0;
  for (const std::string& id : cardIds) {
    CardEntry card = ctx.game_data->getCardDataById(id);
    if (!card) continue;
    auto cell = host::LayoutNode::create("ccb/ui_formation_assistant_chain_cell.ccbi");
    if (!cell) continue;
    if (auto name = cell->getLabelTTF("card_name_label")) name->setString(idText(field(*card.card, "name")).value_or(""));
    auto holder = cell->getMember("card_chain_add_label");
    auto info = cell->getMember("chain_info_node");
    const float lineWidth = holder ? holder->getContentSize().width : width;
    // Adds up the heights of this card's texts and serves as the position of the next one, so a
    // long text that wraps pushes the following ones along.
    float lines = 0;
    for (const ChainEntry& entry : ctx.game_util->cardChainByCfg(card.info, id)) {
      RichLabelParams p;
      p.text = entry.detail;
      p.fontSize = 18;
      p.color = engine::Color3B{255, 255, 255};
      p.dimensions = engine::Size{lineWidth, 0};
      p.textAlignment = engine::TextHAlignment::Left;
      auto label = ctx.game_util->createRichLabelTTF(p);
      if (!label || !holder) continue;
      label->setAnchorPoint({0, 0});
      label->setPosition(0, lines);
      holder->addChild(label);
      lines += label->getContentSize().height;
    }
    // The part of the cell that does not grow, which is its height less the text holder's. With an
    // info node of 120, a holder of 40 and texts of 66, the fixed part is 80 and the cell takes
    // 146.
    const float fixed = (info ? info->getContentSize().height : cell->getContentSize().height) -
                        (holder ? holder->getContentSize().height : 0);
    if (auto bg = cell->getScale9Sprite("chain_bg")) bg->setContentSize({bg->getContentSize().width, fixed + lines});
    // The first cell sits at 0 and the next starts where it ended, so `height` must grow by the
    // same sum that sizes the background.
    cell->setPosition(0, height);
    container->addChild(cell);
    height += fixed + lines;
  }
  const float viewHeight = scroll.getViewSize().height;
  // The container is never shorter than the view, which keeps the offset below from turning
  // positive.
  scroll.setContainerSize({width, std::max(height, viewHeight)});
  // Lines the container's upper edge up with the view's: 900 of content in a view of 400 gives
  // -500, and content that fits gives 0.
  scroll.setContentOffset({0, viewHeight - std::max(height, viewHeight)});
}

}  // namespace game::formation

namespace game::formation {

// Builds the picker's gallery in `holder`. The page callback writes through `page`, so that
// variable must outlive the gallery, as must the context, which the cell and click functions hold
// by plain pointer. `onPick` is called untested and has to be set.
std::shared_ptr<Gallery> buildCardGrid(AppContext& ctx, const engine::NodePtr& holder, int* page,
                                       std::function<void(std::optional<std::string> cardId)> onPick) {
  if (!holder || !ctx.table_view_helper || !ctx.game_data || !ctx.game_util) return nullptr;
  // Sorting comes before the grid is built because cells and clicks find their card by its index
  // in the sorted order. Sorting again while the grid is open would change which card a cell
  // stands for.
  ctx.game_data->cardsSortByTypeName(ctx.game_data->getCardSortType());
  // The cell functions keep this count, so the grid has to be built again once the number of cards
  // changes.
  const int owned = ctx.game_data->getCardsCount();
  const engine::Size size = holder->getContentSize();
  AppContext* cx = &ctx;
  GridListParams p;
  p.viewSize = size;
  p.row = 2;
  p.column = 4;
  p.totalItem = cardPickerCellCount(owned);
  p.touchPriority = 1;
  // A page of 0 or less means none was remembered, and the gallery's own default stands.
  if (page && *page > 0) p.showPageIndex = *page;
  p.pageChangedCallFunc = [page](int, int shown) {
    if (page) *page = shown;
  };
  const engine::Size cellSize{size.width / 4, size.height / 2};
  p.newCell = [cx, owned, cellSize](host::TableView& view, int index) -> host::TableViewCellPtr {
    host::TableViewCellPtr cell = view.dequeueCell();
    if (!cell) cell = host::TableViewCell::create();
    // A reused cell still carries the salver of the index it showed before.
    cell->removeAllChildren();
    // Index 0 is the removal cell, so cards start at 1. With 10 cards there are 16 cells: 0
    // removes, 1 to 10 show cards, and 11 to 15 stay blank to fill the page.
    CardEntry card = index >= 1 && index <= owned ? cx->game_data->getCardDataByIndex(index) : CardEntry{};
    auto salver = cx->game_util->createCardSalverByCCB(card ? *card.card : json());
    if (!salver) return cell;
    game::centreInGridCell(*salver, cellSize);
    cell->addChild(salver);
    auto removeBg = salver->getMember("sprite_remove_bg");
    auto info = salver->getMember("m_info_node");
    if (removeBg) removeBg->setVisible(index == 0);
    if (info) info->setVisible(index >= 1 && index <= owned);
    if (card) cx->game_util->setCardSalveDatarByCCB(salver.get(), *card.card);
    return cell;
  };
  p.itemOnClick = [cx, owned, onPick = std::move(onPick)](std::string_view event, int index, const host::TableViewCellPtr&) {
    // Blank cells past the last card ignore a click, as do events other than the end of a touch.
    if (event != "ended" || index < 0 || index > owned) return;
    if (index == 0) {
      // No id stands for removal, which keeps it apart from any card id.
      onPick(std::nullopt);
      return;
    }
    if (auto id = cx->game_data->getCardIdByIndex(index)) onPick(*id);
  };
  auto gallery = ctx.table_view_helper->createGallery3(std::move(p));
  holder->addChild(gallery);
  return gallery;
}

std::function<void(std::optional<std::string> cardId)> pickerMessages(std::weak_ptr<viewBase> view) {
  return [view = std::move(view)](std::optional<std::string> id) {
    // The handle is tried at the moment of the pick, so a pick that arrives after the view has
    // gone is dropped.
    auto self = view.lock();
    if (!self) return;
    if (!id) {
      // Removal sends "0", the text an open and empty position has in the lists.
      self->updateMsg("remove", {{"card_select", "0"}});
    } else {
      self->updateMsg("replace", {{"card_select", *id}});
    }
  };
}

}  // namespace game::formation
