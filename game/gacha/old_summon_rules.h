// The rules of the older summon scenes ("game_gacha" and its copy "equip_gacha"), free of
// screens. They draw from the same `gacha` table and requests as the live panels and reuse
// their price reading (`priceOf`, `priceItemOf`) and tutorial ids (`isTutorialDraw`).
//
// Buttons: the keys of the latest reply's `gacha_all`, sorted by their numeric value, give the
// draw types of buttons 300, 301 and 302 by position (further keys play no part). Button 300
// draws with the energy item, 301 with diamonds (free while its countdown is at 0), 302 the
// diamond ten; a button whose position has no type, whose type has no row, or whose cost is of
// another kind than its own does nothing. While 999 or 9099 is among the keys, 301 and 302 are
// off, and a draw whose type at the pressed position is one of them opens no result.
//
// Prices are the configured ones: the labels show the count of each row's first `consume`
// tuple, the same number the checks use. The energy item is counted over all its stacks. The
// single diamond draw is free when the countdown running on the screen has reached 0 (not the
// value of the last reply, which the screen has since counted down); without any countdown for
// that type the time is hidden and the draw is sent unchecked, the server deciding.
//
// The guarantee line counts against 200: count = floor((200 - slot) / 10), held at 0; bar =
// floor((200 - slot) / 2). After a draw a count of 0 or less leaves the shown count as it was;
// the bar always follows. The countdown reads "h:m:s" without leading zeros, "--:--:--" at 0.
#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

namespace game::gacha::old_summon {

using json = nlohmann::json;

inline constexpr int kItemButton = 300;
inline constexpr int kSingleButton = 301;
inline constexpr int kTenButton = 302;
inline constexpr double kSlotFull = 200;
inline constexpr int kGuaranteeQuality = 5;
inline constexpr std::string_view kNoTime = "--:--:--";

// The two texts of a scene's tips ("!" for the card scene, "!!!" for its copy).
struct Tips {
  std::string_view itemShort;
  std::string_view coinShort;
};
inline constexpr Tips kCardSceneTips{"道具不足，请购买道具!", "钻石不足，请充值!"};
inline constexpr Tips kCopySceneTips{"道具不足，请购买道具!!!", "钻石不足，请充值!!!"};

// The keys of `gacha_all` sorted as numbers (keys that are no number go last, as text).
std::vector<std::string> sortedDrawTypes(const json& gachaAll);
// The draw type of a button (300..302) in that list; "" when its position has none.
std::string typeOfButton(const std::vector<std::string>& types, int button);
// Whether any key of `gacha_all` is 999 or 9099.
bool hasTutorialDraw(const json& gachaAll);
// Whether 301 and 302 are to be enabled; nothing (left as they are) for an empty `gacha_all`.
std::optional<bool> diamondButtonsOn(const json& gachaAll);

// The first `consume` tuple's kind (3 item, 5 diamonds; 0 without).
int costKind(const json& row);

// Count and bar of the guarantee line.
int guaranteeCount(double energySlot);
int guaranteeBar(double energySlot);

// "h:m:s" of judgeTime without leading zeros; kNoTime at 0 or less.
std::string countdownText(double seconds);

enum class Press {
  Nothing,   // no type, no row or a cost of another kind
  Draw,      // send the draw
  Tip,       // short of the price: the tip, nothing sent
};
struct PressCheck {
  Press outcome = Press::Nothing;
  bool hideTime = false;  // 301 without a countdown
  std::string_view tip;
};
// The check of a pressed draw button. `owned` is the whole count of the row's item, `coin`
// the player's diamonds, `countdownNow` the running countdown of the single diamond draw
// (nothing when it has none).
PressCheck checkPress(int button, const json* row, double owned, double coin, std::optional<double> countdownNow,
                      const Tips& tips);

}  // namespace game::gacha::old_summon
