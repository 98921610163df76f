/*
 * Loads list rows from layout files and writes JSON records into their named members. The two
 * reward row updates share one fill routine that a flag switches between chapter and world looks,
 * and the ranking and leaderboard rows share the medal display. Reward tuples become icons through
 * the context's `game_util`, whether they come from a sweep bundle or a reward row. A world row
 * has to come from its own create function, because the update looks for an inner layout that
 * creation placed under a fixed tag. Containers of icons are emptied before they are refilled,
 * since a recycled row still holds the children of the record it showed before.
 */
#include "game/game_list_helper.h"

#include "engine/platform/loose.h"
#include "game/chat/chat_rows.h"

#include <algorithm>
#include <utility>
#include <vector>

#include <fmt/format.h>

#include "engine/render/label_ttf.h"
#include "engine/render/scale9_sprite.h"
#include "engine/render/sprite.h"
#include "engine/render/sprite_frame_cache.h"
#include "game/chat/chat_rows.h"
#include "game/context.h"
#include "game/game_comm_ani.h"
#include "game/game_data.h"
#include "game/shared/game_util.h"
#include "game/shared/game_util_lookup.h"
#include "host/anim/layout_node.h"
#include "host/ui/control_button.h"

namespace game {

namespace {

using host::LayoutNode;
using toolkit::field;
using toolkit::number;
using toolkit::text;
using toolkit::textOf;

// Ties createWorldRewardListItem, which adds the inner layout under this tag, to fillRewardRow,
// which finds it again by the same tag to write the title.
constexpr int kInnerRowTag = 999;
constexpr engine::Color3B kYellow{255, 255, 0};

void setText(LayoutNode& cell, std::string_view member, const std::string& value) {
  toolkit::setLabelText(cell.getMember(member).get(), value);
}

void setVisible(LayoutNode& cell, std::string_view member, bool visible) {
  if (engine::NodePtr n = cell.getMember(member)) n->setVisible(visible);
}

// Returns false and leaves the picture as it was when the node is null or not a sprite, or when
// the cache has no frame of that name. On a recycled row the earlier picture then stays.
bool setFrame(AppContext& ctx, engine::Node* node, const std::string& frame) {
  auto* s = dynamic_cast<engine::Sprite*>(node);
  if (!s) return false;
  engine::SpriteFramePtr f = ctx.engine.frames.spriteFrameByName(frame);
  if (!f) return false;
  s->setDisplayFrame(std::move(f));
  return true;
}

// A row button invisible but still touchable, tagged, running only the callback given now.
void bindHidden(LayoutNode& cell, std::string_view member, int tag, const RowCallback& callback) {
  auto button = cell.getControlButton(member);
  if (!button) return;
  button->setOpacity(0);
  // The callback receives the button as its sender, so one callback can serve many rows and tell
  // them apart by this tag.
  button->setTag(tag);
  button->setTouchUpInsideHandler(callback);
}

engine::LabelTTFPtr rewardLabel(const std::string& value, float x, float y) {
  auto label = engine::LabelTTF::create(value, "Helvetica", 18);
  label->setHorizontalAlignment(engine::TextHAlignment::Center);
  label->setColor(kYellow);
  label->setPosition(x, y);
  return label;
}

}  // namespace

// The name "ui_pve_reward_cell" becomes "ccb/ui_pve_reward_cell.ccbi". The result can be empty, so
// callers test it before touching the row.
RowPtr GameListHelper::load(const std::string& name) const { return LayoutNode::create("ccb/" + name + ".ccbi"); }

// ---- Sweep reward icons ----

void GameListHelper::__mergeRewardCards(json& list, const json& bundle) const {
  const json& cards = field(bundle, "cards");
  if (!cards.is_array() || !ctx_.game_data) return;
  for (const json& id : cards) {
    // The bundle names owned cards by their own id, while the tuple needs the config id, so the
    // card must already be in `game_data`; an unknown id is skipped. Two cards with the same
    // `c_id` give two tuples of count 1, not one of count 2.
    if (CardEntry card = ctx_.game_data->getCardDataById(Id(id))) list.push_back({1, field(*card.card, "c_id"), 1});
  }
}

void GameListHelper::__mergeRewardEquips(json& list, const json& bundle) const {
  const json& equips = field(bundle, "equip");
  if (!equips.is_array() || !ctx_.game_data) return;
  for (const json& id : equips) {
    // Works as for cards, with kind 2: a piece that `game_data` does not hold adds no tuple.
    if (EquipEntry piece = ctx_.game_data->getEquipDataById(Id(id))) list.push_back({2, field(*piece.equip, "c_id"), 1});
  }
}

void GameListHelper::__mergeRewardItems(json& list, const json& bundle) const {
  // Counted by their text form, listed in the order each id first appears.
  for (auto& [id, n] : toolkit::countIds(field(bundle, "item"))) list.push_back({3, id, n});
}

// Gathers all rewards into one list of [kind, id, count] tuples first, so that a single loop can
// place them. It only adds children: a caller that reuses the node has to empty it beforehand, as
// updateSaodangRewardListItem does.
void GameListHelper::showRewardInfo(engine::Node* node, const json& bundle, bool highlight) const {
  if (!node || !ctx_.game_util) return;
  json list = json::array();
  __mergeRewardCards(list, bundle);
  __mergeRewardEquips(list, bundle);
  __mergeRewardItems(list, bundle);
  // Money and experience are plain amounts, so the id slot of their tuples is 0. An amount of zero
  // or less adds no tuple and so takes up no place in the line.
  if (const double money = number(field(bundle, "money")); money > 0) list.push_back({4, 0, money});
  if (const double exp = number(field(bundle, "exp")); exp > 0) list.push_back({7, 0, exp});

  engine::SpriteFrameCache& frames = ctx_.engine.frames;
  // The atlas is loaded ahead of the icon and frame lookups below, and the test spares loading it
  // again for the next run.
  if (!frames.isFileLoaded("public_res_1/public_res_1.plist")) frames.addSpriteFramesWithFile("public_res_1/public_res_1.plist");
  float x = 150;
  for (const json& tuple : list) {
    std::optional<RewardDisplay> reward = ctx_.game_util->getRewardByItemTable(tuple, false);
    // Skipping here leaves no gap, because x moves on only at the end of the loop. With three
    // tuples of which the second has no icon, the others stand at 150 and 250.
    if (!reward || !reward->icon) continue;
    engine::NodePtr icon = reward->icon;
    icon->setPosition(x, 30);
    node->addChild(icon, 1);
    if (highlight) {
      // The icon starts hidden behind a blank frame at the same spot, and the flip takes both
      // nodes. Without the blank frame there is no flip, so the else branch has to show the icon
      // again or it would stay hidden.
      icon->setVisible(false);
      if (engine::SpriteFramePtr f = frames.spriteFrameByName("frame1_1.png")) {
        auto blank = engine::Sprite::createWithSpriteFrame(std::move(f));
        blank->setPosition(x, 30);
        node->addChild(blank, 1);
        game_comm_ani::doCameraAction(icon.get(), blank.get(), 0.2f);
      } else {
        icon->setVisible(true);
      }
    }
    auto label = engine::LabelTTF::create(
        fmt::format("{} x{}", reward->name.value_or(""), engine::loose::wholeNumber(reward->count)), "Helvetica", 16);
    label->setHorizontalAlignment(engine::TextHAlignment::Center);
    label->setPosition(x, -30);
    node->addChild(label);
    x += 100;
  }
}

// ---- Reward rows ----

RowPtr GameListHelper::createPveRewardListItem() const {
  RowPtr cell = load("ui_pve_reward_cell");
  if (cell) cell->setAnchorPoint({0, 0});
  return cell;
}

RowPtr GameListHelper::createWorldRewardListItem() const {
  RowPtr cell = load("ui_world_reward_cell");
  if (!cell) return cell;
  // The title of a world row sits in a second layout nested inside this holder. If the holder or
  // the inner layout is missing, the row is still returned and the update skips the title.
  if (engine::NodePtr holder = cell->getMember("ui_cell_imv")) {
    if (RowPtr inner = load("ui_world_reward_cell_imv")) {
      inner->setAnchorPoint({0.5f, 0.5f});
      inner->setScale(0.8f);
      holder->addChild(inner, 1, kInnerRowTag);
    }
  }
  return cell;
}

void GameListHelper::updatePveRewardListItem(LayoutNode* cell, RewardCellStatus status, const json& row,
                                             const RowCallback& claim) const {
  if (cell) fillRewardRow(*cell, status, row, claim, false);
}

void GameListHelper::updateWorldRewardListItem(LayoutNode* cell, RewardCellStatus status, const json& row,
                                               const RowCallback& claim) const {
  if (cell) fillRewardRow(*cell, status, row, claim, true);
}

// The status decides the button: claimable is visible and touchable, out of reach is visible but
// grey and untouchable, and claimed hides the button and shows `lingqu_sp` in its place.
void GameListHelper::fillRewardRow(LayoutNode& cell, RewardCellStatus status, const json& row,
                                   const RowCallback& claim, bool world) const {
  if (auto button = cell.getControlButton("lingqu_btn")) {
    button->setVisible(status != RewardCellStatus::Claimed);
    button->setGrey(status == RewardCellStatus::OutOfReach);
    button->setTouchEnabled(status == RewardCellStatus::Claimable);
    // Only a claimable row answers; a recycled row drops the callback of the row it showed.
    button->setTouchUpInsideHandler(status == RewardCellStatus::Claimable ? claim : RowCallback{});
  }
  setVisible(cell, "lingqu_sp", status == RewardCellStatus::Claimed);
  const std::string top = text(field(row, "top"));
  if (world) {
    engine::NodePtr holder = cell.getMember("ui_cell_imv");
    // The cast gives nothing when the tagged child is absent or of another type, and the title is
    // then left out.
    auto inner = holder ? std::dynamic_pointer_cast<LayoutNode>(holder->getChildByTag(kInnerRowTag)) : nullptr;
    if (inner) setText(*inner, "ui_cell_imv_title", top);
    if (auto bg = cell.getScale9Sprite("bg_sp")) {
      // Only a claimable row gets the selected background; claimed and out of reach rows share the
      // black one.
      const char* frame = status == RewardCellStatus::Claimable ? "bg_cell_select.png" : "bg_cell_black.png";
      if (engine::SpriteFramePtr f = ctx_.engine.frames.spriteFrameByName(frame)) {
        // The preferred size is read before the frame is swapped and set again afterwards, so the
        // background keeps the size of the row whichever picture it carries.
        const engine::Size size = bg->getPreferredSize();
        bg->setSpriteFrame(std::move(f));
        bg->setPreferredSize(size);
      }
    }
  } else {
    setText(cell, "star_lb", top);
  }

  engine::NodePtr items = cell.getMember("item_node");
  if (!items) return;
  // Emptied before the reward list is checked, so a record without a usable list shows no icons
  // instead of those of the previous record.
  items->removeAllChildren();
  const json& rewards = field(row, "reward");
  if (!rewards.is_array() || !ctx_.game_util) return;
  float x = world ? 50 : 60;
  for (const json& tuple : rewards) {
    std::optional<RewardDisplay> reward = ctx_.game_util->getRewardByItemTable(tuple, false);
    if (!reward || !reward->icon) continue;
    // In a chapter row the first reward has its icon at (60, 50), its name at (60, 5) and its
    // count at (80, 30); the next one stands 100 further right. A world row starts at 50 with
    // smaller icons.
    reward->icon->setPosition(x, 50);
    reward->icon->setScale(world ? 0.6f : 0.8f);
    items->addChild(reward->icon);
    items->addChild(rewardLabel(reward->name.value_or(""), x, 5));
    items->addChild(rewardLabel(fmt::format("x{}", engine::loose::wholeNumber(reward->count)), x + 20, 30));
    x += 100;
  }
}

// ---- Arena rows ----

void GameListHelper::showRank(LayoutNode& cell, const char* sprite, const char* label, const json& rank) const {
  static constexpr const char* kMedals[] = {"icon_gold_paihangbang.png", "icon_silver_paihangbang.png",
                                            "icon_bronze_paihangbang.png"};
  // Ranks 1 to 3 show a medal picture and any other value shows as text. Both members have their
  // visibility set on each call, because a recycled row may have shown the other form.
  const double r = number(rank);
  const bool medal = r == 1 || r == 2 || r == 3;
  engine::NodePtr s = cell.getMember(sprite);
  engine::NodePtr l = cell.getMember(label);
  if (s) s->setVisible(medal);
  if (l) l->setVisible(!medal);
  if (medal) {
    // The rank is exactly 1, 2 or 3 here, so the index stays within 0 to 2: rank 2 takes entry 1,
    // the silver medal.
    setFrame(ctx_, s.get(), kMedals[engine::loose::wholeInt(r) - 1]);
  } else {
    toolkit::setLabelText(l.get(), text(rank));
  }
}

// Empties the holder first, so a head without an icon leaves it blank. The icon is centred by its
// middle anchor: in a holder of 100 by 80 it stands at (50, 40).
void GameListHelper::showPortrait(engine::Node* holder, const json& head, float scale) const {
  if (!holder) return;
  holder->removeAllChildren();
  if (!ctx_.game_util) return;
  if (engine::SpritePtr icon = ctx_.game_util->getProfileIcon(head)) {
    icon->setScale(scale);
    icon->setAnchorPoint({0.5f, 0.5f});
    const engine::Size s = holder->getContentSize();
    icon->setPosition(s.width / 2, s.height / 2);
    holder->addChild(icon);
  }
}

RowPtr GameListHelper::createPVPListItem() const { return load("ui_pvp_board_cell"); }

void GameListHelper::updatePVPListItem(LayoutNode* cell, const json&, const json& entry,
                                       const RowCallback& challenge) const {
  if (!cell) return;
  if (auto button = cell->getControlButton("pvp_cell_btn")) button->setTouchUpInsideHandler(challenge);
  setText(*cell, "pvp_cell_name_label", text(field(entry, "name")));
  // An opponent's rank is shown as plain text for all places; the medals belong to the ranking and
  // leaderboard rows.
  setText(*cell, "pvp_cell_pm_label", text(field(entry, "rank")));
  setText(*cell, "pvp_cell_fight_label", text(field(entry, "combat")));
  showPortrait(cell->getMember("pvp_cell_node").get(), field(entry, "head_icon"), 0.5f);
}

RowPtr GameListHelper::createRankListItem() const { return load("ui_pvp_rank_cell"); }

void GameListHelper::updateRankListItem(LayoutNode* cell, const json&, const json& entry, const RowCallback&) const {
  if (!cell) return;
  setText(*cell, "name_label", text(field(entry, "name")));
  showRank(*cell, "rank_sprite", "rank_label", field(entry, "rank"));
  const std::string guild = text(field(entry, "guild_name"));
  // An empty guild name is replaced by the word for "none", so the label still tells the reader
  // that the player has no guild.
  setText(*cell, "guild_label", guild.empty() ? "无" : guild);
  setText(*cell, "sword_label", text(field(entry, "combat")));
  showPortrait(cell->getMember("icon_node").get(), field(entry, "head_icon"), 0.5f);
}

// ---- Chat rows ----

RowPtr GameListHelper::createChatListItem() const { return load("ui_chat_board_cell"); }

void GameListHelper::updateChatListItem(LayoutNode* cell, const json&, const json& message, const RowCallback&) const {
  if (!cell) return;
  // A peer's record is text only: plain labels, cut lengths, nothing for a wrong type; a
  // record without a usable portrait key shows none (never the player's own).
  engine::Node* holder = cell->getMember("head_icon_node").get();
  // Emptied here as well as in showPortrait, because that call is skipped for a record without a
  // portrait; the previous sender's picture would otherwise stay.
  if (holder) holder->removeAllChildren();
  const json head = chat::shownHead(message);
  if (!head.is_null()) showPortrait(holder, head, 0.4f);
  setText(*cell, "chat_content_label", chat::shownText(message));
  setText(*cell, "player_level_label", chat::shownLevel(message));
  setText(*cell, "player_name_label", chat::shownName(message));
}

// ---- Leaderboard rows ----

RowPtr GameListHelper::createMainRankLeftListItem() const { return load("ui_main_rank_leftitem"); }

void GameListHelper::updateMainRankLeftListItem(LayoutNode* cell, int selected, const std::string& title,
                                                const RowCallback& callback, int buttonTag) const {
  if (!cell) return;
  setText(*cell, "item_name", title);
  bindHidden(*cell, "item_button", buttonTag, callback);
  setVisible(*cell, "choose_spr", selected == 1);
}

RowPtr GameListHelper::createMainRankRightListItem() const { return load("ui_main_rank_rightitem"); }

void GameListHelper::updateMainRankRightListItem(LayoutNode* cell, const json&, const json& entry,
                                                 const RowCallback& details, const RowCallback& praise,
                                                 int buttonTag, const std::string& kind,
                                                 const json& characterDetail) const {
  if (!cell) return;
  // One entry ties up to two board kinds to the layout node that shows them, its three labels and
  // the record field behind the value label. Supporting another board means adding an entry whose
  // member names exist in the layout.
  struct Board {
    const char* kinds[2];
    const char* node;
    const char* level;
    const char* name;
    const char* value;
    const char* field;
  };
  static constexpr Board kBoards[] = {
      {{"combat", "level"}, "combat_node", "combat_lv_label", "combat_name_label", "combat_label", "combat"},
      {{"stage_star", nullptr}, "stage_star_node", "stage_star_lv_label", "stage_star_name_label",
       "stage_star_starcount", "score"},
      {{"world_boss_hurt", nullptr}, "world_boss_hurt_node", "world_boss_hurt_lv_label",
       "world_boss_hurt_name_label", "world_boss_hurt_value", "score"},
      {{"combiner", nullptr}, "combiner_node", "combiner_lv_label", "combiner_name_label", "combiner_value", "score"},
      {{"money", nullptr}, "money_node", "money_lv_label", "money_name_label", "money_value", "score"},
      {{"legend_card", "elite_card"}, "card_node", "card_lv_label", "card_name_label", "card_value", "score"},
  };
  // A recycled row may have shown another board: only the node of this kind shows.
  for (const Board& b : kBoards) {
    // The second kind is tested for null before the comparison, since a string must not be
    // compared with a null pointer. A kind that no entry lists hides all the board nodes.
    const bool mine = kind == b.kinds[0] || (b.kinds[1] && kind == b.kinds[1]);
    setVisible(*cell, b.node, mine);
    // Labels of hidden nodes keep their old text, which does no harm because a node's labels are
    // rewritten whenever it is shown again.
    if (!mine) continue;
    setText(*cell, b.level, "LV." + text(field(entry, "level")));
    setText(*cell, b.name, text(field(entry, "name")));
    // For kind "money" and a record with level 30 and score 1200, the level label reads "LV.30"
    // and the value label "1200". Kind "level" shares the combat node, so its value label shows
    // `combat`.
    setText(*cell, b.value, text(field(entry, b.field)));
  }
  if (kind == "legend_card" || kind == "elite_card") {
    if (engine::NodePtr holder = cell->getMember("card_icon")) {
      // Cleared before the lookup, so an unknown card or a missing frame leaves the holder empty
      // instead of showing the previous card.
      holder->removeAllChildren();
      const std::optional<std::string> id = textOf(field(entry, "config_id"));
      const json* row = id ? engine::loose::find(characterDetail, *id) : nullptr;
      if (row) {
        // The picture name comes from the config row: an `img` of 12 asks for "head_icon_12.png".
        engine::SpriteFramePtr f = ctx_.engine.frames.spriteFrameByName("head_icon_" + text(field(*row, "img")) + ".png");
        if (f) holder->addChild(engine::Sprite::createWithSpriteFrame(std::move(f)));
      }
    }
  }
  bindHidden(*cell, "info_button", buttonTag, details);
  // Both buttons of a row carry the same tag: the tag tells the row, and the separate callbacks
  // tell which button was touched.
  bindHidden(*cell, "zan_button", buttonTag, praise);
  showRank(*cell, "rank_spr", "rank_label", field(entry, "rank"));
  setFrame(ctx_, cell->getMember("zan_spr").get(),
           engine::loose::truthy(field(entry, "parise_flag")) ? "paihangbang_zan_s.png" : "paihangbang_zan_n.png");
  showPortrait(cell->getMember("icon_node").get(), field(entry, "head_icon"), 0.3f);
}

// ---- Sweep rows ----

RowPtr GameListHelper::createSaodangRewardListItem() const { return load("ui_saodang_cell"); }

void GameListHelper::updateSaodangRewardListItem(LayoutNode* cell, bool highlight, const json& bundle, int run) const {
  if (!cell) return;
  // Run 3 is shown as "第3次".
  setText(*cell, "count_label", fmt::format("第{}次", run));
  setVisible(*cell, "bg_sprite", highlight);
  if (engine::NodePtr rewards = cell->getMember("reward_node")) {
    // showRewardInfo only adds children, so the icons and labels of the run shown before have to
    // go first.
    rewards->removeAllChildren();
    showRewardInfo(rewards.get(), bundle, highlight);
  }
}

}  // namespace game
