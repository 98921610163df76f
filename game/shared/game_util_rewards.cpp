/*
 * Turns reward tuples into icons, names and counts, and announces whole rewards with delayed tips
 * and a legendary-card celebration. getRewardByItemTable is the centre: it picks a config lookup
 * or a fixed look by type, then applies the quality, the frame and the count, and the other tuple
 * displays build on it. The tip methods walk a bundle or a list and hand each visible reward to
 * openTip, with a delay taken from the number of tips already opened. Node building goes through
 * util(). All methods are const; their effects land in the nodes passed in, the sprite frame cache
 * and the opened views.
 */
#include "game/shared/game_util_rewards.h"

#include <fmt/format.h>

#include <algorithm>
#include <utility>
#include <vector>

#include "engine/core/actions.h"
#include "engine/core/director.h"
#include "engine/core/layer.h"
#include "engine/platform/loose.h"
#include "engine/render/scale9_sprite.h"
#include "engine/render/sprite_frame_cache.h"
#include "engine/render/texture_cache.h"
#include "game/context.h"
#include "game/game_comm_ani.h"
#include "game/game_config_field.h"
#include "game/game_data.h"
#include "game/like_oo/screen_params.h"
#include "game/shared/debug.h"
#include "game/shared/game_util.h"
#include "game/shared/game_util_lookup.h"
#include "game/shared/trackback.h"
#include "host/anim/qx_anim_node.h"
#include "host/base/util_json.h"

namespace game {

namespace {

namespace cf = game_config_field;
using toolkit::field;
using toolkit::number;
using toolkit::text;
using toolkit::textOf;

constexpr std::string_view kTimesSign = "×";
constexpr const char* kTipBox = "ccbResources/public_pop_bg.png";
// Compared with card_type in a character_detail row; it has nothing to do with reward type 3,
// which is an item.
constexpr int kLegendaryCardType = 3;

// The fixed look of types 4 to 8.
struct FixedReward {
  const char* name;
  const char* frame;
  double quality;
};
// The table is indexed by type - 4, so type 4 reads the first row and type 8 the fifth. The row
// order, the row count and the range test must change together.
const FixedReward* fixedReward(int type) {
  static const FixedReward kFixed[] = {
      {"Quorath币", "icon_quorath_money.png", 3}, {"钻石", "icon_taikongquan.png", 5},
      {"体力", "icon_tili_big.png", 4},          {"经验", "icon_exp.png", 5},
      {"荣誉", "icon_reward.png", 3},
  };
  return type >= 4 && type <= 8 ? &kFixed[type - 4] : nullptr;
}

// The bundle's amounts shown as tips, in their order.
struct AmountTip {
  const char* key;
  const char* name;
  const char* frame;
};
// The row order is also the order in which the tips appear, since each opened tip pushes the next
// one back.
constexpr AmountTip kAmountTips[] = {
    {"money", "Quorath币", "icon_quorath_money.png"}, {"coin", "钻石", "icon_taikongquan.png"},
    {"action_point", "体力", "icon_tili_big.png"},    {"exp", "经验", "icon_exp.png"},
    {"cmdr_energy", "燃料", "item_ranliao.png"},
};

// A tuple of fewer than three elements is no reward: no icon, no name, count 0. This holds for
// [3, id] too, although an item id is there: a count-less item tuple is not something any
// reply or config row sends, and reading it as "the plain item name" would make a truncated
// tuple look like a real reward on the screen. The other reading (the item's name without a
// count) was considered and left out for that reason.
bool hasThree(const json& tuple) { return tuple.is_array() && tuple.size() >= 3; }

}  // namespace

// The cast holds only while this object is the base part of a GameUtil. The protected constructor
// keeps a GameUtilRewards from being created on its own, which would make the cast undefined.
const GameUtil& GameUtilRewards::util() const { return static_cast<const GameUtil&>(*this); }

// ---- Reward tuples ----

std::optional<RewardDisplay> GameUtilRewards::getRewardByItemTable(const json& tuple, bool withCount,
                                                                   const RewardOptions& options) const {
  // Only null gives no result. A short tuple or an unknown type still returns a RewardDisplay,
  // without a name, so callers must check the fields too; [9, 1, 5] for example has no name but a
  // count of 5.
  if (tuple.is_null()) return std::nullopt;
  RewardDisplay out;
  engine::NodePtr icon;
  if (hasThree(tuple)) {
    const int type = engine::loose::wholeInt(number(tuple[0]));
    const json& id = tuple[1];
    if (type == 1) {
      // A card id without a row leaves the quality empty, while the equipment and item branches
      // below then report quality 0.
      if (auto info = getCardRewardInfo(id)) {
        icon = info->icon;
        out.name = info->name;
        out.quality = info->quality;
      }
    } else if (type == 2) {
      UnitRewardInfo info = getEquipRewardInfo(id);
      icon = info.icon;
      out.name = info.name;
      out.quality = info.quality;
    } else if (type == 3) {
      ItemRewardInfo info = getItemRewardInfo(id);
      icon = info.icon;
      out.name = info.name;
      out.quality = info.quality;
    } else if (const FixedReward* f = fixedReward(type)) {
      // This only looks the frame up and loads no sheet. When the frame is not found the icon
      // stays null, but the name and quality are still filled in.
      engine::SpriteFramePtr frame = ctx_.engine.frames.spriteFrameByName(f->frame);
      if (frame) icon = engine::Sprite::createWithSpriteFrame(std::move(frame));
      out.name = f->name;
      out.quality = f->quality;
    }
  }
  // Must come before the framing, because setQualityIcon picks its look from out.quality.
  if (options.quality) out.quality = options.quality;
  // An unset option means framed; only an explicit false gives the bare icon.
  if (options.quality_bg.value_or(true)) {
    out.icon = util().setQualityIcon(icon, out.quality);
  } else {
    out.icon = icon;
  }
  const json* count = hasThree(tuple) ? &tuple[2] : nullptr;
  // With withCount, [4, 0, 100] becomes "Quorath币×100". A null count leaves the plain name.
  if (withCount && out.name && count && !count->is_null()) {
    out.name = *out.name + std::string(kTimesSign) + text(*count);
  }
  out.count = count ? number(*count) : 0;
  return out;
}

std::optional<RewardDisplay> GameUtilRewards::getRewardByItem(const host::util_json& data, bool withCount) const {
  if (!data) return std::nullopt;
  return getRewardByItemTable(data.value(), withCount);
}

std::optional<RewardDisplay> GameUtilRewards::getRewardByItem(const json& data, bool) const {
  if (data.is_null()) return std::nullopt;
  return getRewardByItemTable(data, false);
}

std::optional<RewardDisplay> GameUtilRewards::getRewardByItemTableByEquipBg(const json& tuple) const {
  RewardOptions bare;
  // The icon is asked for bare because it gets the equipment background as its parent below, in
  // place of the quality frame.
  bare.quality_bg = false;
  std::optional<RewardDisplay> out = getRewardByItemTable(tuple, false, bare);
  if (!out || !out->icon) return out;
  engine::SpriteFrameCache& frames = ctx_.engine.frames;
  // The background frames come from this sheet, so it has to be loaded before the lookup; the test
  // avoids adding it again on each call.
  if (!frames.isFileLoaded("public_res_1/public_res_1.plist")) frames.addSpriteFramesWithFile("public_res_1/public_res_1.plist");
  const std::string frameName = "gaishu_bg_equip_" + toolkit::numberText(out->quality.value_or(1)) + ".png";
  if (engine::SpriteFramePtr frame = frames.spriteFrameByName(frameName)) {
    auto bg = engine::Sprite::createWithSpriteFrame(std::move(frame));
    const engine::Size s = bg->getContentSize();
    out->icon->setPosition(s.width / 2, s.height / 2);
    // The icon becomes a child first and is replaced by the background afterwards; in the other
    // order the background would be added to itself. The caller then holds the background, which
    // in turn holds the icon.
    bg->addChild(out->icon);
    out->icon = bg;
  }
  return out;
}

std::optional<UnitRewardInfo> GameUtilRewards::getCardRewardInfo(const json& id) const {
  toolkit::Row row = toolkit::configRow(ctx_, cf::character_detail, id);
  if (!row) return std::nullopt;
  UnitRewardInfo out;
  // A card is spread over two tables: the detail row gives icon and quality, and its character_id
  // leads to the name and story. If the second row is missing, the name and story stay empty and
  // the rest is still returned.
  toolkit::Row info = toolkit::configRow(ctx_, cf::character_info, field(*row, "character_id"));
  if (info) {
    out.name = textOf(field(*info, "name"));
    out.story = text(field(*info, "short_story"));
  }
  out.icon = util().createCardIconByCfg(*row);
  out.quality = number(field(*row, "quality"));
  return out;
}

UnitRewardInfo GameUtilRewards::getEquipRewardInfo(const json& id) const {
  toolkit::Row row = toolkit::configRow(ctx_, cf::equip, id);
  if (!row) {
    cclog("equip cfg not found == " + text(id));
    return {};
  }
  UnitRewardInfo out;
  out.icon = util().createEquipIcon(*row);
  out.quality = number(field(*row, "quality"));
  // The text row is keyed by the equip_id in the equip row, not by the id passed in. Without it
  // the icon and quality are kept.
  if (toolkit::Row info = toolkit::configRow(ctx_, cf::equip_info, field(*row, "equip_id"))) {
    out.name = textOf(field(*info, "name"));
    out.story = text(field(*info, "story"));
  }
  return out;
}

ItemRewardInfo GameUtilRewards::getItemRewardInfo(const json& id) const {
  toolkit::Row row = toolkit::configRow(ctx_, cf::item, id);
  if (!row) {
    cclog("item cfg not found == " + text(id));
    return {};
  }
  // The braces fill ItemRewardInfo in member order (icon, name, quality), so reordering its fields
  // affects this line.
  return {util().createItemIconByCfg(*row), textOf(field(*row, "name")), number(field(*row, "quality"))};
}

std::optional<double> GameUtilRewards::getUserGoodsCountByTab(const json& tuple) const {
  // Needs no count, unlike the display methods: [3, id] is a valid question here although
  // getRewardByItemTable treats it as no reward.
  if (!tuple.is_array() || tuple.empty() || tuple[0].is_null()) return 0;
  const int type = engine::loose::wholeInt(number(tuple[0]));
  if (type == 3) {
    if (!ctx_.game_data || tuple.size() < 2) return 0;
    return ctx_.game_data->getItemCountByCid(Id(tuple[1]));
  }
  // Indexed by type - 4, so type 6 reads "action_point". The order must follow the reward types.
  static constexpr const char* kStatusField[] = {"money", "coin", "action_point", "exp"};
  if (type >= 4 && type <= 7) {
    if (!ctx_.game_data) return 0;
    return number(ctx_.game_data->getUserStatusDataByKey(kStatusField[type - 4]));
  }
  // An empty result means the kind has no owned amount, which callers can tell apart from owning
  // 0.
  return std::nullopt;
}

void GameUtilRewards::addRewardLight(const json& tuple, engine::Node* parent) const {
  if (!parent || !hasThree(tuple)) return;
  const int type = engine::loose::wholeInt(number(tuple[0]));
  json cardId;
  if (type == 1) {
    cardId = tuple[1];
  } else if (type == 3) {
    // A fragment reaches its card through three rows. An item with sort 12 leads to exchange row
    // 12, and if the change_id there is [1, 305], the card to test is 305. A sort of 0 or a
    // change_id with fewer than two elements ends the search without a light.
    toolkit::Row item = toolkit::configRow(ctx_, cf::item, tuple[1]);
    const json& sort = field(item.get(), "sort");
    if (!item || number(sort) == 0) return;
    toolkit::Row exchange = toolkit::configRow(ctx_, cf::exchange, sort);
    const json& change = field(exchange.get(), "change_id");
    if (!change.is_array() || change.size() < 2) return;
    cardId = change[1];
  } else {
    return;
  }
  toolkit::Row card = toolkit::configRow(ctx_, cf::character_detail, cardId);
  if (!card || number(field(*card, "card_type")) != kLegendaryCardType) return;
  auto light = host::qxAnimNode::create("anim_ui_kuang.swf.sam", 0, "anim_ui_kuang.plist");
  if (!light) return;
  light->setAnchorPoint({0, 0});
  // Starting "impact" again from the handler is what keeps the light looping. The lambda captures
  // nothing, so the node's own handler does not keep the node alive.
  light->registerScriptTapHandler([](host::qxAnimNode& n, int, const std::string&) { n.playSection("impact"); });
  light->playSection("impact");
  parent->addChild(light);
}

void GameUtilRewards::displayMaterialIcon(engine::Sprite* sprite, const json& quality) const {
  if (!sprite) return;
  // Ordered by quality, with quality 1 at index 0 and quality 7 at index 6.
  static constexpr const char* kFrames[] = {
      "icon_frame_head_white.png",  "icon_frame_head_green.png", "icon_frame_head_blue.png",
      "icon_frame_head_purple.png", "icon_frame_head_orange.png", "icon_frame_head_red.png",
      "icon_frame_head_golden.png"};
  engine::SpriteFrameCache& frames = ctx_.engine.frames;
  if (!frames.isFileLoaded("public_res_1/public_res_1.plist")) frames.addSpriteFramesWithFile("public_res_1/public_res_1.plist");
  const std::optional<double> q = toolkit::numberOf(quality);
  // Protects the index below. Fractions such as 2.5 are refused rather than rounded, and a NaN,
  // which slips through both range tests, fails the last comparison because it equals nothing.
  if (!q || *q < 1 || *q > 7 || *q != static_cast<double>(engine::loose::wholeInt(*q))) return;
  if (engine::SpriteFramePtr frame = frames.spriteFrameByName(kFrames[engine::loose::wholeInt(*q) - 1])) {
    sprite->setDisplayFrame(std::move(frame));
  }
}

std::shared_ptr<engine::Layer> GameUtilRewards::getGachaByCardData() const { return engine::Layer::create(); }

// ---- Reward tips ----

void GameUtilRewards::openTip(engine::NodePtr icon, const std::optional<std::string>& caption, float delay) const {
  const engine::Size win = ctx_.engine.director.winSize();
  engine::NodePtr box;
  if (auto texture = ctx_.engine.textures.addImage(kTipBox)) {
    box = engine::Scale9Sprite::createWithSpriteFrame(engine::SpriteFrame::create(texture));
  }
  if (!box) box = engine::Node::create();  // the icon and text still show without the box
  const engine::Size size{0.5f * win.width, 0.1f * win.height};
  box->setContentSize(size);
  if (icon) {
    icon->setPosition(0.4f * size.width, 0.5f * size.height);
    box->addChild(icon);
  }
  if (caption) {
    LabelParams p;
    p.text = *caption;
    p.fontSize = 22;
    p.color = engine::colors::white;
    auto label = util().createLabelTTF(p);
    label->setPosition(0.6f * size.width, 0.5f * size.height);
    box->addChild(label);
  }
  // The view is opened at once and the wait is passed along as delayTime, so this call does not
  // block. The box travels in the nodes map because a json value cannot carry a live node.
  auto params = std::make_shared<ScreenParams>(json{{"delayTime", delay}});
  params->nodes["node"] = std::move(box);
  ctx_.framework.openView("pops/tip_node_pop", std::move(params));
}

std::optional<int> GameUtilRewards::rewardTipsByDataTable(const json& bundle,
                                                          const std::shared_ptr<engine::Layer>& legendLayer) const {
  if (bundle.is_null()) return std::nullopt;
  int count = 0;
  // count is both the slot of the next tip and the final result. The delay is computed before the
  // increment, so the first tip has delay 0 and the third 1.0 s. Skipped rewards never get here
  // and leave no gap.
  auto next = [&](engine::NodePtr icon, const std::optional<std::string>& caption) {
    openTip(std::move(icon), caption, kTipInterval * static_cast<float>(count));
    ++count;
  };
  engine::SpriteFrameCache& frames = ctx_.engine.frames;
  for (const AmountTip& t : kAmountTips) {
    const double amount = number(field(bundle, t.key));
    // Zero and negative amounts open no tip.
    if (amount <= 0) continue;
    engine::SpriteFramePtr frame = frames.spriteFrameByName(t.frame);
    next(frame ? engine::Sprite::createWithSpriteFrame(std::move(frame)) : nullptr,
         std::string(t.name) + std::string(kTimesSign) + toolkit::numberText(amount));
  }
  const json& cards = field(bundle, "cards");
  if (ctx_.game_data && cards.is_array()) {
    for (const json& id : cards) {
      // The ids are resolved through game_data, so the new cards must already be in it when this
      // runs; an id it does not know is skipped. The equipment loop below works the same way.
      CardEntry entry = ctx_.game_data->getCardDataById(Id(id));
      if (!entry) continue;
      std::optional<std::string> name = textOf(field(entry.info, "name"));
      // A card without a config row still gets a tip with its name, and one without a name a tip
      // with its icon.
      next(entry.detail ? util().createCardIconByCfg(*entry.detail) : nullptr,
           name ? std::optional<std::string>(*name + "x1") : std::nullopt);
    }
  }
  // Called even when the bundle has no cards, because celebrate also hides a layer that has
  // nothing to show. It does not change the tip count.
  if (legendLayer) celebrate(cards, legendLayer);
  const json& equips = field(bundle, "equip");
  if (ctx_.game_data && equips.is_array()) {
    for (const json& id : equips) {
      EquipEntry entry = ctx_.game_data->getEquipDataById(Id(id));
      if (!entry) continue;
      std::optional<std::string> name = textOf(field(entry.info, "name"));
      next(entry.config ? util().createEquipIcon(*entry.config) : nullptr,
           name ? std::optional<std::string>(*name + "x1") : std::nullopt);
    }
  }
  // Equal item ids share one tip: with 7, 7 and 9 in the list, item 7 shows "×2" and item 9 "×1".
  for (const auto& [id, n] : toolkit::countIds(field(bundle, "item"))) {
    // Checked first because getItemRewardInfo answers a missing row with an empty look, which
    // would open a blank tip.
    if (!toolkit::configRow(ctx_, cf::item, id)) continue;
    ItemRewardInfo info = getItemRewardInfo(id);
    next(info.icon, info.name ? std::optional<std::string>(*info.name + std::string(kTimesSign) + std::to_string(n))
                              : std::nullopt);
  }
  return count;
}

std::optional<int> GameUtilRewards::rewardTipsByRewardTable(const json& list) const {
  if (!list.is_array()) return std::nullopt;
  int count = 0;
  for (const json& tuple : list) {
    // Asked for without the count, since the caption below appends it; with the flag set the count
    // would appear twice. [5, 0, 20] is captioned "钻石×20".
    std::optional<RewardDisplay> shown = getRewardByItemTable(tuple);
    if (!shown || (!shown->icon && !shown->name)) continue;
    std::optional<std::string> caption;
    if (shown->name) caption = *shown->name + std::string(kTimesSign) + toolkit::numberText(shown->count);
    openTip(std::move(shown->icon), caption, kTipInterval * static_cast<float>(count));
    ++count;
  }
  return count;
}

// Scans the cards for legendary ones, sets the layer's visibility from the result, and rebuilds
// the layer's tagged children for the last one found. The number of legendary cards matters only
// as zero or not zero.
void GameUtilRewards::celebrate(const json& cards, const std::shared_ptr<engine::Layer>& layer) const {
  int legends = 0;
  json record, row;
  if (ctx_.game_data && cards.is_array()) {
    for (const json& id : cards) {
      CardEntry entry = ctx_.game_data->getCardDataById(Id(id));
      if (!entry || !entry.detail || number(field(*entry.detail, "card_type")) != kLegendaryCardType) continue;
      ++legends;
      // Copies, so both values outlive the entry of this pass. A later legendary card overwrites
      // an earlier one.
      record = *entry.card;
      row = *entry.detail;
    }
  }
  layer->setVisible(legends > 0);
  engine::SpriteFrameCache& frames = ctx_.engine.frames;
  if (!frames.isFileLoaded("card_scene/hero_info_scene.plist")) frames.addSpriteFramesWithFile("card_scene/hero_info_scene.plist");
  if (engine::NodePtr prompt = layer->getChildByTag(kLegendPromptTag)) game_comm_ani::doflashAction(prompt.get(), 1, 150);
  // By now the layer is hidden. Children of an earlier celebration stay in it until the next
  // legendary card replaces them.
  if (legends == 0) return;
  // Without this a second celebration on the same layer would stack on top of the first.
  for (int tag : {kBadgeTag, kNamePlateTag, kHeroAnimTag, kCelebrationTag}) layer->removeChildByTag(tag);
  // Besides creating the animation this shows the layer and arms the touch that dismisses it.
  auto celebration = playAnimGetChuanQiCard(layer);
  auto hero = util().createHeroAnim(text(field(row, "animation")));
  auto plate = util().createCardInfoNode(record);
  engine::SpritePtr badge;
  if (engine::SpriteFramePtr frame = frames.spriteFrameByName("card_icon_chuanqi.png")) {
    badge = engine::Sprite::createWithSpriteFrame(std::move(frame));
    badge->setScale(3);
  }
  // The animation and the hero are required together; the plate and the badge are optional and are
  // left out one by one.
  if (!celebration || !hero) return;
  const engine::Size s = layer->getContentSize();
  const engine::Vec2 centre{s.width / 2, s.height / 2};
  celebration->setPosition(centre);
  layer->addChild(celebration, 1, kCelebrationTag);
  hero->setPosition(centre);
  hero->setScale(1.5f);
  layer->addChild(hero, 1, kHeroAnimTag);
  if (plate) {
    plate->setPosition(centre.x, centre.y + 120);
    plate->setScale(1.5f);
    layer->addChild(plate, 1, kNamePlateTag);
  }
  if (badge) {
    badge->setPosition(centre.x + 100, centre.y + 120);
    layer->addChild(badge, 1, kBadgeTag);
    // The badge starts at scale 3, waits 0.05 s and shrinks to 0.6 within 0.2 s, so it settles
    // 0.25 s after it begins to run.
    badge->runAction(engine::Sequence::create({engine::DelayTime::create(0.05f), engine::ScaleTo::create(0.2f, 0.6f)}));
  }
}

std::optional<int> GameUtilRewards::rewardTipsByJsonData(const host::util_json& data) const {
  if (!data) return std::nullopt;
  return rewardTipsByDataTable(data.value());
}

std::optional<int> GameUtilRewards::rewardTipsByJsonData(const json& data,
                                                         const std::shared_ptr<engine::Layer>& legendLayer) const {
  if (data.is_null()) return std::nullopt;
  return rewardTipsByDataTable(data, legendLayer);
}

std::shared_ptr<host::qxAnimNode> GameUtilRewards::playAnimGetChuanQiCard(
    const std::shared_ptr<engine::Layer>& layer) const {
  auto node = util().createAnimEffect("gongxinin", "gongxinin", [](host::qxAnimNode& n, int, const std::string& section) {
    // Both sections lead to "impact1", so the opening plays once and the second section then
    // repeats itself.
    if (section == "impact" || section == "impact1") n.playSection("impact1");
  });
  // Returns before the layer is touched, so a failed load neither shows it nor makes it react to
  // touches.
  if (!node) return nullptr;
  node->playSection("impact");
  if (layer) {
    layer->setVisible(true);
    // The layer stores this handler, so capturing the shared pointer would form a cycle and the
    // layer would never be freed.
    std::weak_ptr<engine::Layer> weak = layer;
    layer->registerScriptTouchHandler(
        guarded("legendary layer touch",
                [weak](engine::TouchEvent event, float x, float y) -> bool {
                  auto l = weak.lock();
                  if (!l) return false;
                  if (event == engine::TouchEvent::Began) {
                    engine::Node* parent = l->getParent();
                    // boundingBox is expressed in the parent's space, so the touch point is
                    // converted to it first; without a parent the point is used as it comes.
                    const engine::Vec2 p = parent ? parent->convertToNodeSpace({x, y}) : engine::Vec2{x, y};
                    return l->boundingBox().containsPoint(p);
                  }
                  if (event == engine::TouchEvent::Ended) {
                    // Touches are switched off together with the visibility, so the hidden layer
                    // stops reacting; the next call to playAnimGetChuanQiCard turns both on again.
                    l->setVisible(false);
                    l->setTouchEnabled(false);
                  }
                  return false;
                }),
        false, 1, true);
    layer->setTouchEnabled(true);
  }
  return node;
}

// This and addRewardEquipAnim pass the id under the same key, so the view name alone tells which
// kind of id it is.
void GameUtilRewards::addRewardCardAnim(const json& cardId) const {
  ctx_.framework.openView("pops/reward_card_anim_pop", makeParams({{"tempid", cardId}}));
}

void GameUtilRewards::addRewardEquipAnim(const json& equipId) const {
  ctx_.framework.openView("pops/reward_equip_anim_pop", makeParams({{"tempid", equipId}}));
}

}  // namespace game
