// The rules over the sample realm: its config tables and its sample player hold together.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>

#include "game/shared/game_util.h"
#include "tests/game/rules_fixture.h"
#include "rc_paths.h"

namespace game_test {
namespace {

namespace fs = std::filesystem;

class SampleRealm : public RulesFixture {
 protected:
  SampleRealm() {
    const fs::path configs = fs::path(RC_SOURCE_DIR) / "realm/data/config";
    for (const auto& file : fs::directory_iterator(configs)) {
      if (file.path().extension() == ".config") {
        fs::copy_file(file.path(), eng.dir.file("writable/config/" + file.path().filename().string()),
                      fs::copy_options::overwrite_existing);
      }
    }
    std::ifstream in(fs::path(RC_SOURCE_DIR) / "realm/data/players/10001.json");
    player = json::parse(in);
    store().setUserStatusDataByJsonData(player["user_status"]);
    EXPECT_TRUE(store().updateCardsOpenByJsonData(player["cards_open"]));
  }
  const json& table(const std::string& name) {
    game::TablePtr t = ctx->config.getConfigTable(name);
    EXPECT_TRUE(t && t->is_object()) << name;
    static const json empty = json::object();
    return t ? *t : empty;
  }
  json player;
};

TEST_F(SampleRealm, EveryRowTheRulesFollowExists) {
  const json& details = table("character_detail");
  const json& infos = table("character_info");
  const json& equip = table("equip");
  const json& equipInfo = table("equip_info");
  for (const auto& [id, row] : table("step_up").items()) {
    EXPECT_TRUE(details.contains(id)) << id;
    EXPECT_TRUE(details.contains(row.at("end_character_id").dump())) << id;
  }
  for (const auto& [id, row] : table("equip_step_up").items()) {
    EXPECT_TRUE(equip.contains(id)) << id;
    EXPECT_TRUE(equip.contains(row.at("end_equip_id").dump())) << id;
  }
  for (const auto& [id, row] : table("chain").items()) {
    const json& names = row.at("condition_sort") == 0 ? infos : equipInfo;
    for (const json& member : row.at("data")) EXPECT_TRUE(names.contains(member.dump())) << "chain " << id;
  }
  for (const json& part : table("suit").at("1").at("part")) EXPECT_TRUE(equip.contains(part.dump()));
  for (const json& part : table("equip_suit").at("1").at("part")) {
    EXPECT_TRUE(equipInfo.contains(part[0].dump())) << part;
  }
  for (int item = 7; item <= 10; ++item) {
    EXPECT_GT(table("item").at(std::to_string(item)).at("use_effect").at(0).get<double>(), 0) << item;
  }
  for (int slot = 1; slot <= 9; ++slot) EXPECT_TRUE(table("cheer_new").contains(std::to_string(slot)));
  for (const json& id : player["user_status"]["actived_head_icon"]) {
    EXPECT_TRUE(table("role_head_icon").contains(id.dump()));
  }
  for (const json& id : player["cards_open"]["battle_master_hist"]) {
    EXPECT_TRUE(table("battle_master").contains(id.dump()));
  }
  const json& attrs = player["cards_open"]["commander_attrs"];
  for (const auto& [name, value] : attrs.items()) {
    EXPECT_TRUE(table("commander_type").contains(value.at("lv").dump())) << name;
  }
}

// Item pictures are named "item_" + icon + ".png" (sheet frames) and "item/item_" + icon +
// ".png" (images): the sample's icons are the bare names those are built from, so the real
// art drops in under its own names.
TEST_F(SampleRealm, ItemIconsAreTheBareNamesThePicturesAreBuiltFrom) {
  std::vector<fs::path> files = {fs::path(RC_SOURCE_DIR) / "realm/data/config/item.config"};
  for (const auto& file : fs::directory_iterator(fs::path(RC_SOURCE_DIR) / "realm/data/config.d/item"))
    files.push_back(file.path());
  int rows = 0;
  for (const fs::path& path : files) {
    std::ifstream in(path);
    const json table = json::parse(in);
    for (const auto& [id, row] : table.items()) {
      const std::string icon = row.value("icon", "");
      if (icon.empty()) continue;
      EXPECT_EQ(icon.find_first_of("./"), std::string::npos) << path.filename() << " " << id << ": " << icon;
      EXPECT_NE(icon.rfind("item_", 0), 0u) << path.filename() << " " << id << ": " << icon;
      ++rows;
    }
  }
  EXPECT_GT(rows, 50);
}

TEST_F(SampleRealm, TheSamplePlayersNumbers) {
  // Position 8 is open and empty: the history alone counts.
  EXPECT_EQ(rules().getBattleMasterAcheivement(), player["cards_open"]["battle_master_hist"]);
  EXPECT_GT(rules().getAssistantBuff().get("atk"), 0) << "three active assistants";
  const json& portrait = table("role_head_icon").at("1");
  EXPECT_EQ(rules().getHeadBuff().toJson(), game::GameDataUtil::updateBuff(portrait.at("add_effection")).toJson());

  // The first card: base at its level and its training, the battle master's flat 100, the
  // assistants' share, then the portrait's flat 20 and 2 % for its profession (1).
  const std::string id = player["cards_open"]["alignment"][0];
  const json& record = player["cards_open"]["cards"][id];
  const json& kind = table("character_detail").at(record["c_id"].dump());
  const double base = kind.at("base_atk").get<double>() +
                      kind.value("growth_atk", 0.0) * (record["level"].get<double>() - 1) +
                      record["strengthen_attrs"]["atk"].get<double>();
  ASSERT_EQ(table("character_info").at(record["character_id"].dump()).at("profession"), 1);
  const double assistants = rules().getAssistantBuff().get("atk");
  const double equipment = rules().getEquipAttrsByPos("0").get("atk");
  const double expected = std::floor((std::floor(base) + 100 + assistants + equipment + 20) * 102 / 100);
  EXPECT_EQ(rules().getCardAttrsById(id).get("atk"), expected);

  // The total: every line-up card and the fielded combiner.
  std::int64_t sum = 0;
  for (const json& entry : player["cards_open"]["alignment"]) sum += rules().getCardCombatById(game::Id(entry), 1);
  for (const json& c : player["cards_open"]["combiner_in_use"]) sum += rules().getCardCombatById(game::Id(c), 2);
  EXPECT_GT(rules().getCardCombatById("1", 2), 0);
  EXPECT_EQ(ctx->game_data_util->getTotalCombat(), sum) << "the context's rules";

  // The preview of the same card, and the exp items of the rebirth preview.
  // The toolkit of the context carries the previews and the chain rules.
  EXPECT_EQ(ctx->game_util->disposeExpToItems(765), json({{3, 10, 1}, {3, 9, 1}, {3, 8, 1}, {3, 7, 1}}));
  EXPECT_EQ(ctx->game_util->characteridIsInTeam(record["character_id"]).second, 1);
}

}  // namespace
}  // namespace game_test
