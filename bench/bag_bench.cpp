// The bag's grids at scale: a sort on the cards tab with 1,000 cards, to the rebuilt first page
// (the player's card order re-sorted, then the tab's grid built with its first 8 cells); and
// the card-fragment grid over 300 fragment stacks (entries with their needs and order, then
// the grid's first page).
#include <filesystem>
#include <fstream>
#include <memory>

#include <benchmark/benchmark.h>

#include "engine/core/scene.h"
#include "engine/platform/log.h"
#include "game/context.h"
#include "game/game_data.h"
#include "game/ui/game_pack_scene/patch_tab.h"
#include "game/ui/game_pack_scene/unit_tab.h"
#include "tests/game/game_fixture.h"

namespace {

using game::json;

// Times the rebuilding of two bag tabs over generated cards and fragment stacks. The constructor
// writes the config tables, creates the context, loads the player's cards and items, and opens a
// first screen, because open later looks for the tab among the children of the current root
// control. Each benchmark fills only the kind of data it needs and passes zero for the other. The
// timed loops call the tab's refresh directly and step no frames, so drawing is not part of the
// result.
struct Bag {
  game_test::TestEngine eng;
  std::unique_ptr<game::AppContext> ctx;

  Bag(int cards, int stacks) {
    engine::setLogSink([](std::string_view) {});
    std::filesystem::create_directories(eng.dir.file("writable/config"));
    // These start as null and become objects at the first key written. With zero stacks, item and
    // exchange stay null and their files contain just that word.
    json detail, info, item, exchange;
    for (int k = 0; k < 20; ++k) {
      detail[std::to_string(1000 + k)] = {{"character_id", k}, {"quality", 1 + k % 6}, {"card_type", k % 4},
                                          {"step", k % 4},     {"star", k % 3},        {"img", "hadrune"}};
      info[std::to_string(k)] = {{"profession", 1 + k % 8}, {"name", "机甲"}};
    }
    for (int f = 0; f < stacks; ++f) {
      item[std::to_string(500 + f)] = {{"name", "碎片"}, {"quality", 1 + f % 6}, {"sort", 1 + f}, {"icon", "x"}, {"is_sell", 10}};
      exchange[std::to_string(1 + f)] = {{"change_sort", 1}, {"need_num", {10, 20, 40}}, {"change_time", 5}, {"need_money", 50}};
    }
    write("character_detail", detail);
    write("character_info", info);
    write("item", item);
    write("exchange", exchange);
    ctx = std::make_unique<game::AppContext>(eng.services());
    eng.director.runWithScene(engine::Scene::create());
    json owned = json::object();
    for (int i = 0; i < cards; ++i) {
      const std::string id = "c" + std::to_string(i);
      // Kinds wrap at 20, matching the 20 written to character_detail, so every card finds its
      // entry. Card 95, for example, has c_id 1015 and level 6.
      owned[id] = {{"id", id}, {"c_id", 1000 + i % 20}, {"character_id", i % 20}, {"level", 1 + i % 90}};
    }
    ctx->game_data->setCardsByJsonData(owned);
    json items = json::object();
    // Amounts run from 5 to 34, so the stacks fall on both sides of the 10 and 20 in need_num, and
    // none reaches 40.
    for (int f = 0; f < stacks; ++f) items[std::to_string(500 + f)] = json::array({5 + f % 30});
    ctx->game_data->setItemsDataByJsonData(items);
    ctx->framework.openView("user_vip");
    for (int i = 0; i < 3; ++i) eng.director.step(1.0f / 60);
  }
  ~Bag() { engine::setLogSink({}); }
  void write(const std::string& name, const json& table) {
    std::ofstream(eng.dir.file("writable/config/" + name + ".config")) << table.dump();
  }
  template <class View>
  View* open(const std::string& name) {
    ctx->framework.openView(name);
    for (int i = 0; i < 3; ++i) eng.director.step(1.0f / 60);
    auto it = ctx->framework.static_rootControl->m_chilrenList.find(name);
    if (it == ctx->framework.static_rootControl->m_chilrenList.end()) return nullptr;
    auto* control = std::get_if<game::ControlPtr>(&it->second);
    // Null covers three cases: the tab is no child of the root, the child is not held as a
    // ControlPtr, or its view has another type. The pointer returned is not owning; the control
    // keeps the view.
    return control ? dynamic_cast<View*>((*control)->m_view.get()) : nullptr;
  }
};

void BM_CardTabSortToFirstPage(benchmark::State& state) {
  Bag bag(1000, 0);
  auto* tab = bag.open<game::ui::game_pack_scene_unit_tab::View>("game_pack_scene.pack_card");
  if (!tab) {
    state.SkipWithError("the cards tab did not open");
    return;
  }
  const char* sorts[] = {"lv", "quality", "profession", "default"};
  int n = 0;
  for (auto _ : state) {
    // The four orders take turns, so no pass asks for the order the previous one has just left,
    // and the reported time is an average over all four.
    bag.ctx->game_data->cardsSortByTypeName(sorts[n++ % 4]);
    tab->refreshTableView();
    benchmark::ClobberMemory();
  }
  state.counters["cards"] = 1000;
}
BENCHMARK(BM_CardTabSortToFirstPage)->Unit(benchmark::kMillisecond);

void BM_FragmentGrid300Stacks(benchmark::State& state) {
  Bag bag(0, 300);
  auto* tab = bag.open<game::ui::game_pack_scene_patch_tab::View>("game_pack_scene.pack_card_patch");
  if (!tab) {
    state.SkipWithError("the fragment tab did not open");
    return;
  }
  for (auto _ : state) {
    tab->refreshTableView();
    benchmark::ClobberMemory();
  }
  // Reports the entries the tab really built instead of repeating the 300 asked for.
  state.counters["stacks"] = static_cast<double>(tab->m_entries.size());
}
BENCHMARK(BM_FragmentGrid300Stacks)->Unit(benchmark::kMillisecond);

}  // namespace
