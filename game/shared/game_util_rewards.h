// Rewards of the toolkit (part of `game_util`): a RewardTuple [type, id, count] as a screen
// shows it (a framed icon, a display name, a count and a quality), the amount of a kind the
// player owns, the looping light of a legendary card among rewards, the floating tips of a
// reply's RewardBundle with the legendary-card celebration, and the card reveal pop-up.
//
// Reward types: 1 card (character_detail id), 2 equipment (equip id), 3 item (item id), 4 money,
// 5 diamonds, 6 energy, 7 experience, 8 honour. A tuple of fewer than three elements, or of
// another type, shows nothing. Names followed by a count use the multiplication sign "×"; the
// card and equipment tips use the letter "x".
//
// Nothing here keeps state or sends a request; the tips open "pops/tip_node_pop", one per
// reward, each delayed 0.5 s after the one before.
#pragma once
#include <memory>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/core/node.h"
#include "engine/render/sprite.h"

namespace engine {
class Layer;
}
namespace host {
class qxAnimNode;
class util_json;
}  // namespace host

namespace game {

class AppContext;
class GameUtil;
using json = nlohmann::json;

// What a reward shows: the icon (framed unless asked otherwise), the name, the count (0 when
// the tuple has none) and the quality.
struct RewardDisplay {
  engine::NodePtr icon;
  std::optional<std::string> name;
  double count = 0;
  std::optional<double> quality;
};

// The options of getRewardByItemTable.
struct RewardOptions {
  std::optional<double> quality;    // replaces the quality (frame and result)
  std::optional<bool> quality_bg;   // false: the bare icon, without the frame
};

// A card's or an equipment piece's reward look (story: the config text; "" when none).
struct UnitRewardInfo {
  engine::SpritePtr icon;
  std::optional<std::string> name;
  double quality = 0;
  std::string story;
};

// An item's reward look.
struct ItemRewardInfo {
  engine::SpritePtr icon;
  std::optional<std::string> name;
  double quality = 0;
};

class GameUtilRewards {
 public:
  // Tags in the legendary layer: its prompt, and the four children of the celebration.
  static constexpr int kLegendPromptTag = 1234;
  static constexpr int kCelebrationTag = 996;
  static constexpr int kHeroAnimTag = 997;
  static constexpr int kNamePlateTag = 998;
  static constexpr int kBadgeTag = 999;
  // Seconds between two reward tips.
  static constexpr float kTipInterval = 0.5f;

  // ---- Reward tuples ----
  // Nothing for a null tuple. A true count flag follows the name with "×" and the count when
  // the tuple has a count.
  std::optional<RewardDisplay> getRewardByItemTable(const json& tuple, bool withCount = false,
                                                    const RewardOptions& options = {}) const;
  // The tuple as a host JSON node (the count flag applies) or as a table (the name never
  // carries the count).
  std::optional<RewardDisplay> getRewardByItem(const host::util_json& data, bool withCount = false) const;
  std::optional<RewardDisplay> getRewardByItem(const json& data, bool withCount = false) const;
  // The bare icon on the equipment background "gaishu_bg_equip_<quality>.png" when that frame
  // exists.
  std::optional<RewardDisplay> getRewardByItemTableByEquipBg(const json& tuple) const;
  // Nothing for an id without a row.
  std::optional<UnitRewardInfo> getCardRewardInfo(const json& id) const;
  // No icon, no name, quality 0 and "" (logged) for an id without a row.
  UnitRewardInfo getEquipRewardInfo(const json& id) const;
  ItemRewardInfo getItemRewardInfo(const json& id) const;
  // Item count (type 3), money (4), coin (5), action_point (6), exp (7); 0 for no tuple or no
  // type; nothing for the kinds without an owned amount (1, 2, 8 and unknown types).
  std::optional<double> getUserGoodsCountByTab(const json& tuple) const;
  // Adds the looping "anim_ui_kuang" light to the parent when the tuple is a legendary card
  // (card_type 3) or a fragment of one.
  void addRewardLight(const json& tuple, engine::Node* parent) const;
  // The head-icon frame of the quality (1 white .. 7 golden); other values change nothing.
  void displayMaterialIcon(engine::Sprite* sprite, const json& quality) const;
  // A new empty layer (the five grade badges it once made were kept by nothing).
  std::shared_ptr<engine::Layer> getGachaByCardData() const;

  // ---- Reward tips ----
  // One tip per reward of the bundle (money, coin, action_point, exp, cmdr_energy, the cards,
  // the equipment, the items by id), and with a legendary layer the celebration of the last
  // legendary card. The number of tips opened; nothing for a null bundle.
  std::optional<int> rewardTipsByDataTable(const json& bundle,
                                           const std::shared_ptr<engine::Layer>& legendLayer = nullptr) const;
  // One tip per RewardTuple [type, id, count] of a reply's reward list, in the look and pace of
  // rewardTipsByDataTable: the tuple's reward icon and "name×count". A tuple that is no reward
  // (no icon and no name) opens none. The number of tips opened; nothing for a non-list.
  std::optional<int> rewardTipsByRewardTable(const json& list) const;
  // A host node (shown without a legendary layer) or a table (with the given layer).
  std::optional<int> rewardTipsByJsonData(const host::util_json& data) const;
  std::optional<int> rewardTipsByJsonData(const json& data,
                                          const std::shared_ptr<engine::Layer>& legendLayer = nullptr) const;
  // The celebration "gongxinin" (its opening "impact" once, then "impact1" for ever), not
  // attached; nothing when it cannot be loaded. With a layer: shows it, and a touch that
  // begins inside it hides it when it ends.
  std::shared_ptr<host::qxAnimNode> playAnimGetChuanQiCard(const std::shared_ptr<engine::Layer>& layer = nullptr) const;
  // Opens "pops/reward_card_anim_pop" / "pops/reward_equip_anim_pop" with {tempid}.
  void addRewardCardAnim(const json& cardId) const;
  void addRewardEquipAnim(const json& equipId) const;

 protected:
  explicit GameUtilRewards(AppContext& ctx) : ctx_(ctx) {}
  GameUtilRewards(const GameUtilRewards&) = delete;
  GameUtilRewards& operator=(const GameUtilRewards&) = delete;

 private:
  const GameUtil& util() const;
  // Opens one tip (a box with the icon and the text) after `delay` seconds.
  void openTip(engine::NodePtr icon, const std::optional<std::string>& text, float delay) const;
  void celebrate(const json& cards, const std::shared_ptr<engine::Layer>& layer) const;

  AppContext& ctx_;
};

}  // namespace game
