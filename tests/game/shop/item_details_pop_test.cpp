// The item detail pop under both its names: the item's picture, name and story, an unknown
// item shown empty, and the first touch anywhere closing it without a word to the screen.
#include <gtest/gtest.h>

#include "engine/render/sprite.h"
#include "game/game_data.h"
#include "game/ui/pops/item_details_pop/item_details_pop.h"
#include "tests/game/shop/shop_fixture.h"

namespace game_test {
namespace {

using PopView = game::ui::pops_item_details_pop::View;

class ItemDetailsPopTest : public ShopFixture {
 protected:
  ItemDetailsPopTest() {
    writeConfig("item", {{"11", {{"name", "修理包"}, {"icon", 11}, {"quality", 3}, {"story", "前线工程师的修理工具"}}},
                         {"12", {{"name", "无图"}, {"story", "没有图标"}}}});
    writePng("item/item_11.png", 64, 64);
  }
};

TEST_F(ItemDetailsPopTest, BothNamesShowThePictureNameAndStoryAndATouchAnywhereCloses) {
  struct Case {
    const char* view;
    json id;
    const char* name;
    const char* story;
    bool picture;
  };
  for (const Case& c : {Case{"pops/item_details_pop", "11", "修理包", "前线工程师的修理工具", true},
                        Case{"pops/stage_details_pop", 11, "修理包", "前线工程师的修理工具", true},
                        Case{"pops/item_details_pop", "12", "无图", "没有图标", false},
                        Case{"pops/item_details_pop", "999", "", "", false}}) {
    SCOPED_TRACE(std::string(c.view) + " " + c.id.dump());
    open(c.view, game::makeParams({{"item_id", c.id}}));
    frames(2);
    host::LayoutNode* pop = layoutOf<PopView>(c.view);
    ASSERT_TRUE(pop);
    EXPECT_NE(pop->getPath().find("ui_item_details_pop"), std::string::npos);
    EXPECT_EQ(label(pop, "item_name_label"), c.name);
    EXPECT_EQ(label(pop, "item_text_label"), c.story);
    EXPECT_EQ(pop->getSprite("item_icon_sprite")->getChildrenCount(), c.picture ? 1u : 0u);
    tapAt({20, 20});  // far outside the panel
    frames(2);
    EXPECT_TRUE(instances(c.view).empty()) << "the first touch closes it";
    EXPECT_TRUE(got("scene_a got").empty()) << "it reports nothing";
    EXPECT_TRUE(requests->pending.empty());
  }
}

}  // namespace
}  // namespace game_test
