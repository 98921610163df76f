// The summons' rules, free of screens: what the twin screens of cards and equipment differ in,
// how a screen fills its single and ten slots from the offered draw types, the draw checks of
// the diamond and energy pops, the countdown to the next free draw, the guaranteed-draw count,
// the cost shown beside the result pop's again button and the pool a preview lists.
//
// Draw-type ids are text keys of `gacha_all`, `gacha_freetimes` and the config tables `gacha`
// and `equip_gacha`; their first character says what they draw ("1" energy single, "4" energy
// ten, "2" diamond single, "3" diamond ten). 999 and 9099 are the tutorial draws: they always
// take the single slot (over a regular id) and are drawn without any cost check.
//
// Prices are always the configured ones: the count of a row's first `consume` tuple. The
// screens show exactly the prices their checks use, so a shown price is never refused.
//
// The single diamond draw is free while the countdown now (the cached seconds the tickers
// lower) is 0 or less; with no countdown known it is paid. A missing row or an empty slot draws
// nothing.
#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

namespace game::gacha {

using json = nlohmann::json;

enum class Twin { Card, Equip };

// Everything the card and equipment screens differ in, by name.
struct TwinInfo {
  Twin twin;
  std::string_view panel;        // the summon panel's view name
  std::string_view energyPop;    // the energy-item draw pop
  std::string_view diamondPop;   // the diamond draw pop
  std::string_view resultPop;    // the draw result pop
  std::string_view preview;      // the pool preview
  std::string_view previewParam; // "cardCid" / "equipCid"
  std::string_view allRequest;   // url key of the offer request
  std::string_view drawRequest;  // url key of the draw request
  std::string_view configTable;  // "gacha" / "equip_gacha"
  std::string_view boxTable;     // "gacha_box" / "equip_gacha_box"
  std::string_view panelCache;   // the panel's reply
  std::string_view freeCache;    // seconds to the next free diamond single
  std::string_view diamondCache; // the diamond pop's reply
  std::string_view energyCache;  // the energy pop's reply
  std::string_view panelLayout, diamondLayout, energyLayout;
  std::string_view ticketNode;   // the diamond pop's ticket group
  int ticketItem;                // 5 / 6
  std::string_view markKey;      // "card" / "equip" under the "gacha" red dot
  std::string_view panelSlotFormat, popSlotFormat, colourWord;
  std::string_view energyShortTip;
  std::string_view energyPicture;
  std::string_view tenDriver;    // the ten reveal's driver animation
  std::string_view openMessage;  // sent to the scene when the panel enters
};

const TwinInfo& twinInfo(Twin twin);

inline constexpr int kCardTicket = 5;
inline constexpr int kEquipTicket = 6;
inline constexpr std::string_view kDiamondPicture = "item/item_diamond.png";
inline constexpr std::string_view kCoinShortTip = "钻石不足，请充值!";

// 999 or 9099.
bool isTutorialDraw(std::string_view id);
// The tutorial draw of a role: 9099 for role 2, else 999.
std::string tutorialDrawOf(double role);

struct Slots {
  std::string single;  // "" when empty
  std::string ten;
};
// Scans the keys of `gacha_all`: a tutorial id takes the single slot over a regular one; among
// regular candidates of a slot the first in key order wins.
Slots fillSlots(const json& gachaAll, char singleLead, char tenLead);

// The price of one press of a draw row: the count of its first `consume` tuple (0 without).
double priceOf(const json& row);
// The item its first `consume` tuple names ("" without).
std::string priceItemOf(const json& row);

// Draws left to the guaranteed draw on the panels: floor((100 - slot) / 10), shown as 10 when
// 0 or less.
int drawsLeft(double energySlot);
// The diamond pop's bar and text: on entering a full slot shows 10 left and an empty bar; after
// a draw the count is kept (nullopt) when it is 0 or less, and the bar shows the slot.
struct SlotDisplay {
  std::optional<int> left;
  int bar = 0;
};
SlotDisplay slotOnEnter(double energySlot);
SlotDisplay slotAfterDraw(double energySlot);

// "h:m:ss" of judgeTime, hours and minutes without a leading zero (3725 -> "1:2:05").
std::string timeText(double seconds);

// One second of a countdown ticker: `remaining` starts at T - 1; while above 0 it is lowered and
// shown; at 0 or less the cache gets 0 and the ticker stops.
struct CountdownTick {
  double write = 0;                  // the value written to the cache
  std::optional<std::string> label;  // the new time text, when shown
  bool stop = false;
};
CountdownTick tickCountdown(double& remaining);

enum class DrawOutcome {
  Nothing,   // no slot or no row: nothing is sent
  Draw,      // send the draw
  DrawFree,  // the free diamond single: clear the red dot, then send
  Tip,       // short of the price: the tip, nothing sent
};
struct DrawCheck {
  DrawOutcome outcome = DrawOutcome::Nothing;
  bool hideTime = false;  // diamond single with no known countdown
};

// The diamond single: tutorial, free (countdown now 0 or less), coin; no countdown hides the
// time and checks the coin.
DrawCheck checkDiamondSingle(const std::string& id, const json* row, std::optional<double> countdownNow, double coin);
// The diamond ten: coin, else one ticket.
DrawCheck checkDiamondTen(const std::string& id, const json* row, double coin, double tickets);
// An energy draw: the owned count of the row's item against its price (tutorial ids pass).
DrawCheck checkEnergyDraw(const std::string& id, const json* row, double owned);

// The cost shown beside the result pop's again button: the picture by the draw button (the
// energy item's for 400 and 401, diamonds for 200 and 300) and the configured price of the
// `continue` type's row.
struct AgainCost {
  std::string picture;
  double count = 0;
};
AgainCost againCost(const TwinInfo& twin, int btntag, const json* continueRow);
// The opener of a result pop by its draw button.
std::string_view openerOf(const TwinInfo& twin, int btntag);

// The pool a preview lists, in groups of ids (text), each sorted by quality (higher first), then
// by id compared as text (greater first). Card groups: normal (card_type 0), elite (1),
// legendary (3); equipment groups: types 1 to 4. Ids are kept once; other kinds are left out.
struct PoolGroup {
  int key = 0;                    // card_type or equipment type
  std::vector<std::string> ids;
};
// Ids of the draw row's pool in listed order, deduplicated: the box row of `bad_item`[1] when
// `is_box` is 1, `bad_item` then `good_item` when 0, none otherwise.
std::vector<std::string> poolIds(const json& drawRow, const json& boxTable);
// Groups in display order from top to bottom (legendary, elite, normal; types 4, 3, 2, 1),
// empty groups left out. `kindTable` is character_detail (cards) or equip (equipment);
// `equipInfo` the equip_info table (equipment only).
std::vector<PoolGroup> poolGroups(Twin twin, const std::vector<std::string>& ids, const json& kindTable,
                                  const json& equipInfo = json::object());
// The block of n entries: 40 + 170 per line of four; 0 for none.
float poolBlockHeight(std::size_t n);

}  // namespace game::gacha
