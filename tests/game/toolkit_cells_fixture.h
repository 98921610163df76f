// Set-up of the icon, reward, cell, row and quick-buy tests: the toolkit fixture with the
// shipped layouts (res/ccb) but not the generated placeholder art, so only the frames and
// images a test adds exist; small config tables; a player state with a few cards, pieces and
// items; and readers for the members of a filled layout.
#pragma once
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/platform/file_utils.h"
#include "engine/render/label_bmfont.h"
#include "engine/render/label_ttf.h"
#include "engine/render/scale9_sprite.h"
#include "engine/render/sprite.h"
#include "game/game_data.h"
#include "game/game_mark_data.h"
#include "game/shared/game_util.h"
#include "game/shared/game_util_lookup.h"
#include "host/anim/layout_node.h"
#include "host/base/host_clock.h"
#include "tests/game/toolkit_fixture.h"
#include "rc_paths.h"

namespace game_test {

// Cards: kinds 101 (quality 5, legendary, step 0, star 0, elite-less normal class 0), 102
// (quality 3, elite class 1, step 3, star 2), 103 (quality 2, normal, empty img), 104 (quality
// 4, legendary); characters 1 (profession 1, leader), 2 (profession 8), 3 (profession 4).
// Items: 5 (ordinary), 7 (fragment of the non-legendary 102 via exchange 1), 9 (fragment of
// the legendary 104 via exchange 2). Equipment: 201 (weapon, quality 2, step 0), 202 (armour,
// quality 5, step 2, star 3), 205 (soldier, quality 3).
inline json toolkitConfigs() {
  return {
      {"character_detail",
       {{"101", {{"character_id", 1}, {"character_ID", 1}, {"quality", 5}, {"card_type", 3}, {"step", 0},
                 {"star", 0}, {"img", "zeta"}, {"name", "泽塔"}, {"animation", "hero_zeta"}}},
        {"102", {{"character_id", 2}, {"character_ID", 2}, {"quality", 3}, {"card_type", 1}, {"step", 3},
                 {"star", 2}, {"img", "kuro"}, {"name", "黑钢"}, {"animation", "hero_kuro"}}},
        {"103", {{"character_id", 3}, {"character_ID", 3}, {"quality", 2}, {"card_type", 0}, {"step", 0},
                 {"star", 0}, {"img", ""}, {"name", "铁卫"}}},
        {"104", {{"character_id", 1}, {"character_ID", 1}, {"quality", 4}, {"card_type", 3}, {"step", 1},
                 {"star", 1}, {"img", "zeta"}, {"name", "泽塔"}, {"animation", "hero_zeta"}}}}},
      {"character_info",
       {{"1", {{"name", "泽塔"}, {"profession", 1}, {"is_leader", 1}, {"short_story", "先锋"}}},
        {"2", {{"name", "黑钢"}, {"profession", 8}, {"is_leader", 0}}},
        {"3", {{"name", "铁卫"}, {"profession", 4}}}}},
      {"character_break", {{"1", {{"name0", "泽塔"}, {"name1", "泽塔·觉醒"}}}}},
      {"item",
       {{"5", {{"name", "能量电池"}, {"icon", "box"}, {"quality", 4}, {"sort", 0}}},
        {"7", {{"name", "黑钢碎片"}, {"icon", "kuro"}, {"quality", 3}, {"sort", 1}}},
        {"9", {{"name", "泽塔碎片"}, {"icon", "gear"}, {"quality", 4}, {"sort", 2}}}}},
      {"exchange", {{"1", {{"change_id", {1, 102}}}}, {"2", {{"change_id", {1, 104}}}}}},
      {"equip",
       {{"201", {{"equip_id", 1}, {"quality", 2}, {"step", 0}, {"star", 0}, {"image", "sword"}}},
        {"202", {{"equip_id", 2}, {"quality", 5}, {"step", 2}, {"star", 3}, {"image", "armor"}}},
        {"205", {{"equip_id", 5}, {"quality", 3}, {"step", 0}, {"star", 0}, {"image", "drone"}}}}},
      {"equip_info",
       {{"1", {{"name", "光束剑"}, {"sort", 1}, {"story", "锋利"}}},
        {"2", {{"name", "重装甲"}, {"sort", 2}}},
        {"5", {{"name", "Dravvik"}, {"sort", 5}}}}},
      {"level_up", {{"10", {{"sell_money_quality_3", 1200}, {"sell_money_quality_5", 3000}}}}},
      {"equip_level_up", {{"1", {{"sell_extra_money_quality_5", 450}}}, {"4", {{"sell_extra_money_quality_2", 80}}}}},
      {"role_head_icon", {{"3", {{"icon", "face3"}}}, {"8", {{"icon", "face8"}}}}},
      {"role_detail", {{"2", {{"icon", "pilot.png"}, {"img", "pilot_big.jpg"}}}}},
  };
}

class ToolkitCellsFixture : public ToolkitFixture {
 protected:
  ToolkitCellsFixture() {
    // The shipped layouts, but none of the generated art.
    engine::FileUtils::shared().setResourcePaths({res(), RC_RES_DIR});
    writeConfigs(toolkitConfigs());
    host::HostClock::shared().setTime(1'800'000'000'000);
  }
  ~ToolkitCellsFixture() override { host::HostClock::shared().reset(); }

  game::GameUtil& util() { return *ctx->game_util; }
  game::GameData& store() { return *ctx->game_data; }

  static json card(const std::string& id, int cid, int character, int level = 1) {
    return {{"id", id}, {"c_id", cid}, {"character_id", character}, {"level", level}, {"name", "卡" + id}};
  }
  static json piece(const std::string& id, int cid, int family, int level = 1) {
    return {{"id", id}, {"c_id", cid}, {"equip_id", family}, {"level", level}};
  }
  // Nine team entries: the given ids first, "-1" after.
  static json team(std::vector<std::string> ids) {
    json list = json::array();
    for (auto& id : ids) list.push_back(id);
    while (list.size() < 9) list.push_back("-1");
    return list;
  }

  // ---- Reading a filled layout ----
  static bool visible(const host::LayoutNode& cell, std::string_view member) {
    engine::NodePtr n = cell.getMember(member);
    return n && n->isVisible();
  }
  static std::string textOf(const host::LayoutNode& cell, std::string_view member) {
    return game::toolkit::labelText(cell.getMember(member).get());
  }
  // The texts of the TrueType labels among a node's children, in child order.
  static std::vector<std::string> labelTexts(const engine::Node& node) {
    std::vector<std::string> out;
    for (auto& c : node.getChildren())
      if (auto* l = dynamic_cast<engine::LabelTTF*>(c.get())) out.push_back(l->getString());
    return out;
  }
  // The frame a sprite or nine-patch member shows (the frame object of the context's cache).
  static engine::SpriteFramePtr frameOf(const host::LayoutNode& cell, std::string_view member) {
    engine::NodePtr n = cell.getMember(member);
    if (auto* s = dynamic_cast<engine::Sprite*>(n.get())) return s->displayFrame();
    if (auto* s = dynamic_cast<engine::Scale9Sprite*>(n.get())) return s->getSpriteFrame();
    return nullptr;
  }
  // The frame a sprite shows is the named one of the context's cache.
  bool shows(const engine::Node* node, const std::string& frame) {
    auto* s = dynamic_cast<const engine::Sprite*>(node);
    return s && s->displayFrame() && s->displayFrame() == eng.frames.spriteFrameByName(frame);
  }
  bool shows(const host::LayoutNode& cell, std::string_view member, const std::string& frame) {
    engine::SpriteFramePtr f = frameOf(cell, member);
    return f && f == eng.frames.spriteFrameByName(frame);
  }
};

}  // namespace game_test
