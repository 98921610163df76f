// The recombination tabs of the smelting scene, twins: "ronglian.hero_split" (five free cards
// of one quality, `cards_merge`) and "ronglian.equip_split" (five unworn pieces, `equip_mix`),
// with their pickers "ronglian/hero_split_item" and "ronglian/equip_split_item" (a paged grid of
// the candidates; a pick fills its slot and answers 100 {mat, quality, num}).
//
// Slots fill one at a time through the picker or all at once by auto-select (2); recombine (4)
// warns first for elite or legendary cards (cards only), refuses an empty slot, opens the money
// quick buy when short, else sends. On the reply the slots empty and the result sequence runs:
// each pedestal's effect vanishes its material ("texiao", "xiaoshi"), the machine works
// ("jieduan2", "jieduan3") and the new card or piece comes up; from the first "texiao" end
// until "jieduan2" ends the result button (4444) skips to the end. The nine buttons stay
// disabled until the sequence rests or is skipped. An animation that cannot be built counts as
// ended. The card tab runs the tutorial steps 1302 to 1304.
#pragma once
#include <array>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "game/like_oo/oo_controlBase.h"
#include "game/like_oo/oo_dataBase.h"
#include "game/like_oo/oo_viewBase.h"
#include "game/like_oo/screen_registry.h"
#include "game/shop/paged_grid.h"
#include "game/smelting/smelting_rules.h"

namespace host {
class LayoutNode;
class qxAnimNode;
}  // namespace host

namespace game::ui::ronglian_recombine {

enum class Kind { Card, Equip };

struct KindInfo {
  Kind kind;
  const char* view;
  const char* picker;
  const char* layout;
  const char* mixTable;
  const char* request;
  const char* replyField;
  const char* doneMessage;
  const char* description;
};
const KindInfo& kindInfo(Kind kind);

class TabModel : public dataBase {
 public:
  explicit TabModel(Kind kind) : m_kind(kindInfo(kind)) {}
  void onCreate() override { getData(); }
  void onEnter() override;
  // Free records as materials, in the player state's order (equipment by rank, highest first
  // for auto-select).
  std::vector<smelting::Material> freeMaterials() const;
  // Picker candidates (the tab's quality taken from the first owned slot first).
  void filterMaterialDataForEnter();
  double cost() const;
  const KindInfo& m_kind;
  smelting::SlotList m_material_id_table = smelting::normalised({});
  int quality = 0;
  std::vector<std::string> m_showHeroTableForSend;
  std::string newhero;
  smelting::SkipWindow isTouched;
  bool visFlag = true;
  bool warned = false;
  TablePtr exchange_cfg;
  std::set<int> qualityTable;
  TablePtr des;
};

class TabView : public popBase {
 public:
  explicit TabView(Kind kind) : m_kind(kindInfo(kind)) {}
  void onCreate() override;
  void onEnter() override;
  void refresh();
  void drawMoney();
  void setButtonsEnabled(bool on);
  void startSequence();
  void skip();
  void toggleRules();
  void checkGuide();
  bool sequenceRunning() const { return m_running; }
  const KindInfo& m_kind;
  std::shared_ptr<host::LayoutNode> m_layout;

 private:
  TabModel* model() const;
  void drawSlot(int slot, const std::string& id);
  void clearSlot(int slot);
  void showNew();
  void flash();
  void rest();
  void pedestalEnded(int slot, host::qxAnimNode& node, const std::string& section);
  std::shared_ptr<host::qxAnimNode> m_main;
  std::array<std::shared_ptr<host::qxAnimNode>, smelting::kSlots> m_pedestals{};
  std::array<std::shared_ptr<host::qxAnimNode>, smelting::kSlots> m_effects{};
  bool m_running = false;
};

class TabControl : public controlBase {
 public:
  explicit TabControl(Kind kind) : m_kind(kindInfo(kind)) {}
  void onHandle(const MsgKey& msg, const nlohmann::json& data) override;
  const KindInfo& m_kind;

 private:
  void autoSelect();
  void recombine();
  void send();
};

// The picker {num, tab, tab2}.
class PickerModel : public dataBase {
 public:
  explicit PickerModel(Kind kind) : m_kind(kindInfo(kind)) {}
  void onCreate() override { getData(); }
  void onEnter() override;
  const KindInfo& m_kind;
  std::vector<std::string> m_showHeroTable;
  int num = 1;
  smelting::SlotList m_material_id_table;
  int quality = 0;
  int m_curPage = 1;
};

class PickerView : public popBase {
 public:
  explicit PickerView(Kind kind) : m_kind(kindInfo(kind)) {}
  void onCreate() override;
  void onEnter() override;
  const KindInfo& m_kind;
  std::shared_ptr<host::LayoutNode> m_layout;
  shop::PagedGrid m_grid;
};

class PickerControl : public controlBase {
 public:
  explicit PickerControl(Kind kind) : m_kind(kindInfo(kind)) {}
  void onHandle(const MsgKey& msg, const nlohmann::json& data) override;
  const KindInfo& m_kind;
};

}  // namespace game::ui::ronglian_recombine

namespace game::ui::ronglian_hero_split {
ScreenFactory screenFactory();
}
namespace game::ui::ronglian_equip_split {
ScreenFactory screenFactory();
}
namespace game::ui::ronglian_hero_split_item {
ScreenFactory screenFactory();
}
namespace game::ui::ronglian_equip_split_item {
ScreenFactory screenFactory();
}
