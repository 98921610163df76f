// The request layer's pieces that need no server: the parameter text, the log's hiding of
// secrets, the HTTP error texts, and the two loading overlays.
#include <string>

#include <gtest/gtest.h>

#include "engine/core/layer.h"
#include "game/shared/network.h"
#include "game/ui/loading_pop/loading_pop.h"
#include "game/ui/small_loading_pop/small_loading_pop.h"
#include "engine/render/label_ttf.h"
#include "host/anim/layout_node.h"
#include "host/anim/qx_anim_node.h"
#include "tests/game/game_fixture.h"

namespace game_test {
namespace {

// Pairs come out in key order, because the JSON object sorts its keys: "x y" is written second but
// ends up last. Names are encoded like values, and 中 becomes its three UTF-8 bytes. Each pair ends
// in "&", including the last one.
TEST(NetworkParams, NamesAndValuesArePercentEncodedEachPairEndingInAmpersand) {
  EXPECT_EQ(game::buildParamText(json{{"stage_info", 1}}), "stage_info=1&");
  EXPECT_EQ(game::buildParamText(json{{"name", "a&b=c 中"}, {"x y", 2.5}, {"on", true}}),
            "name=a%26b%3Dc%20%E4%B8%AD&on=true&x%20y=2.5&");
  EXPECT_EQ(game::buildParamText(json{{"ids", {1, 2}}}), "ids=%5B1%2C2%5D&")
      << "a table value travels as its JSON text";
  // Neither an empty object nor null leaves a stray "&" behind.
  EXPECT_EQ(game::buildParamText(json::object()), "");
  EXPECT_EQ(game::buildParamText(nullptr), "");
  EXPECT_EQ(game::buildParamText("ready=1&text=%20"), "ready=1&text=%20")
      << "a ready text is the caller's and stays as given";
}

// A name must match as a whole, so my_passwd and passwd_hint keep their values. Hiding runs up to
// the next "&" or to the end of the text, and an empty value stays empty, which still shows in the
// log that no token was sent.
TEST(NetworkLog, SecretValuesAreHidden) {
  struct Case {
    std::string in, out;
  };
  for (const Case& c : {
           Case{"http://h/api/?method=a&user_token=abc&luaver=1&", "http://h/api/?method=a&user_token=***&luaver=1&"},
           Case{"passwd=p%20w&name=n&", "passwd=***&name=n&"},
           Case{"http://h/?user_token=&x=1", "http://h/?user_token=&x=1"},
           Case{"my_passwd=1&passwd_hint=2", "my_passwd=1&passwd_hint=2"},
           Case{"http://h/login/?method=login&passwd=s3cret", "http://h/login/?method=login&passwd=***"},
       }) {
    EXPECT_EQ(game::hideSecrets(c.in), c.out) << c.in;
  }
}

// The texts come from the shared string table and are compared word for word, so rewording an
// entry there also means changing it here. 500 and 502 have different texts.
TEST(NetworkErrors, HttpCodesHaveTheirTexts) {
  const game::StringConfig& texts = game::StringConfig::table();
  EXPECT_EQ(game::httpErrorText(100, texts), "请检查网络");
  EXPECT_EQ(game::httpErrorText(403, texts), "服务器拒绝访问");
  EXPECT_EQ(game::httpErrorText(500, texts), "服务器出错了，请稍后再试！");
  EXPECT_EQ(game::httpErrorText(502, texts), "服务器出问题了，请稍后再试！");
  EXPECT_EQ(game::httpErrorText(404, texts), "当前网络不稳定,请稍后再试~");
}

class LoadingPopTest : public GameFixture {
 protected:
  LoadingPopTest() {
    // The layouts and animations load over the shared file search paths (res/ and the
    // generated resources).
    addScreen("town", {});
    // The overlays are opened on top of a root screen, so one has to stand before any test opens
    // them.
    open("town");
    frame();
  }
  // Null means the pop is not among the root's children. An entry that holds something other than
  // a control makes std::get throw, which fails the test at once.
  game::ControlPtr pop(const std::string& name) {
    auto it = root()->m_chilrenList.find(name);
    if (it == root()->m_chilrenList.end()) return nullptr;
    return std::get<game::ControlPtr>(it->second);
  }
};

TEST_F(LoadingPopTest, BothOverlaysSitAtZTenClaimTouchesAndLoopTheirAnimation) {
  int below = 0;
  // This layer counts the touches that get past whatever lies above it, which is how the test sees
  // whether an overlay took one.
  root()->getRootWin()->addChild(touchCountingLayer(below, 5));

  struct Case {
    std::string name;
    std::string layoutMember;  // a member only the full overlay has
  };
  int touchId = 0;
  // The small overlay has no member to name; its empty string is not used, because only the full
  // overlay's branch looks one up.
  for (const Case& c : {Case{"loading_pop", "m_color_layer"}, Case{"small_loading_pop", ""}}) {
    SCOPED_TRACE(c.name);
    open(c.name);
    game::ControlPtr control = pop(c.name);
    ASSERT_TRUE(control);
    auto* view = dynamic_cast<game::popBase*>(control->m_view.get());
    ASSERT_TRUE(view);
    EXPECT_EQ(view->getRootView()->getZOrder(), 10);

    std::shared_ptr<host::qxAnimNode> anim;
    // Each overlay has its own view type with its own m_anim, so the animation is fetched through
    // two casts. If neither fits, anim stays null and the ASSERT below stops the test.
    if (auto full = std::dynamic_pointer_cast<game::ui::loading_pop::View>(control->m_view)) {
      anim = full->m_anim;
      ASSERT_TRUE(full->m_layout);
      EXPECT_TRUE(full->m_layout->getMember(c.layoutMember));
    } else if (auto small =
                   std::dynamic_pointer_cast<game::ui::small_loading_pop::View>(control->m_view)) {
      anim = small->m_anim;
    }
    ASSERT_TRUE(anim) << "the placeholder animation loads from the generated resources";
    EXPECT_EQ(anim->getPosition(), engine::Vec2(0, 20));
    frames(120);  // two seconds: the half-second section ended several times
    // Still playing after several ends of the section, and still in the same section, means the
    // animation loops.
    EXPECT_TRUE(anim->isPlaying());
    EXPECT_EQ(anim->getCurSectionName(), "impact");

    ++touchId;
    eng.director.getTouchDispatcher().touchBegan(touchId, {30, 600});
    eng.director.getTouchDispatcher().touchEnded(touchId, {30, 600});
    EXPECT_EQ(below, 0) << "the overlay takes every touch";
    // Closing the overlay here leaves the next one to be tested alone, and nothing above the
    // counting layer for the last touch.
    root()->closeView(c.name);
  }
  // This touch also proves the counter works; without it, the zeros above could come from a layer
  // that never receives touches.
  eng.director.getTouchDispatcher().touchBegan(99, {30, 600});
  EXPECT_EQ(below, 1) << "closed, the overlays let touches through";
}

TEST_F(LoadingPopTest, FullOverlayShowsTipsAndAnUpdateKeepsItsOneAnimation) {
  open("loading_pop");
  game::ControlPtr control = pop("loading_pop");
  auto view = std::dynamic_pointer_cast<game::ui::loading_pop::View>(control->m_view);
  ASSERT_TRUE(view && view->m_anim);
  view->setTips("正在连接");
  EXPECT_EQ(view->m_layout->getLabelTTF("m_loading_tips_label")->getString(), "正在连接");

  auto animParent = view->m_layout->getMember("m_anim_node");
  // The count is taken before the update, so a second animation added by onUpdate would show as 2
  // instead of 1.
  const size_t children = animParent->getChildrenCount();
  root()->updateView();  // "oo_update": every pop-up's onUpdate runs again
  frames(3);
  EXPECT_EQ(animParent->getChildrenCount(), children);
  EXPECT_EQ(animParent->getChildrenCount(), 1u);
}

}  // namespace
}  // namespace game_test
