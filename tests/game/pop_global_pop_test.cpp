// "global_pop": button layouts, titles, callbacks, self-close, keep time and touch blocking.
#include <gtest/gtest.h>

#include "engine/render/label_ttf.h"
#include "game/game_display_tables.h"
#include "game/ui/global_pop/global_pop.h"
#include "host/anim/layout_node.h"
#include "host/ui/control_button.h"
#include "host/ui/rich_label.h"
#include "tests/game/game_fixture.h"

namespace game_test {
namespace {

using game::ui::global_pop::View;
using host::ControlState;

// Opens "global_pop" through the fixture's root screen and checks the live dialog: its labels,
// button positions and titles, and what a press, an elapsed time or a touch does to it. Tests open
// an alert with openAlert, reach its widgets through pops, layout and button, and read callback
// results from the journal. A press is only queued by tap, so a frame has to run before its
// callback or close can be seen. Helpers default to index 0, so a test that opens alerts in turn
// closes the old one first. The last test skips the screen and checks the parameter reader alone.
class GlobalPopTest : public GameFixture {
 protected:
  void SetUp() override {
    addScreen("scene_a", {});
    open("scene_a");
  }

  // Opens an alert; the callbacks append "ok <message>" / "cancel <message>" to the journal.
  void openAlert(json data, bool withCallbacks = true) {
    auto params = game::makeParams(std::move(data));
    if (withCallbacks) {
      // dump() writes compact JSON, so a missing message is recorded as "ok null" and {"id": 7} as
      // "ok {"id":7}". The space after the word is part of the prefix that got() is asked for.
      params->callbacks["onOkCall"] = [this](const json& m) { journal.push_back("ok " + m.dump()); };
      params->callbacks["onCancelCall"] = [this](const json& m) { journal.push_back("cancel " + m.dump()); };
    }
    open("global_pop", params);
  }

  // The instances of "global_pop" on the root screen, by alias order.
  std::vector<game::ControlPtr> pops() {
    return instances("global_pop");
  }
  std::shared_ptr<host::LayoutNode> layout(size_t i = 0) {
    auto all = pops();
    // Too few open alerts, or a view of another type, gives a null layout, which button() passes
    // on as a null button; tests assert on these before using them.
    if (i >= all.size()) return nullptr;
    auto view = std::dynamic_pointer_cast<View>(all[i]->m_view);
    return view ? view->m_layout : nullptr;
  }
  std::shared_ptr<host::ControlButton> button(const char* name, size_t i = 0) {
    auto l = layout(i);
    return l ? l->getControlButton(name) : nullptr;
  }
};

TEST_F(GlobalPopTest, ButtonLayouts) {
  struct Case {
    const char* name;
    json params;
    bool ok, cancel;
    float okX;  // where the OK button stands in the dialog (when shown)
  };
  // The layout puts OK at x 140 and cancel at 380 of a dialog 520 wide.
  const Case cases[] = {
      {"both", json::object(), true, true, 140},
      {"cancel hidden: OK centred", {{"cancel_btn", false}}, true, false, 260},
      {"OK hidden: cancel stays", {{"ok_btn", false}}, false, true, 0},
      {"none", {{"ok_btn", false}, {"cancel_btn", false}}, false, false, 0},
      {"ok_btn given as a text still shows", {{"ok_btn", "知道了"}, {"cancel_btn", false}}, true, false, 260},
      {"nothing counts as shown", {{"ok_btn", nullptr}}, true, true, 140},
  };
  // All cases share one screen, so each ends by closing its alert; otherwise button() at index 0
  // could find the alert of an earlier case. With cancel hidden, OK moves to 520 / 2 = 260, while
  // a lone cancel button keeps its 380.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    openAlert(c.params);
    auto ok = button("m_ok_btn"), cancel = button("m_cancel_btn");
    // Hidden buttons still exist in the layout, so both pointers must be set even in the case
    // "none".
    ASSERT_TRUE(ok && cancel);
    EXPECT_EQ(ok->isVisible(), c.ok);
    EXPECT_EQ(cancel->isVisible(), c.cancel);
    // Positions count only for a shown button; the 0 in the rows with OK hidden is a filler that
    // is not compared.
    if (c.ok) EXPECT_FLOAT_EQ(ok->getPositionX(), c.okX);
    if (c.cancel) EXPECT_FLOAT_EQ(cancel->getPositionX(), 380);
    // ok_btn as a text keeps the layout's own title.
    EXPECT_EQ(ok->getTitleForState(ControlState::Normal), "确定");
    // Both buttons come ahead of every other overlay.
    EXPECT_EQ(ok->getTouchPriority(), game::game_config::GLOBAL_TOUCH_PRIORITY - 128);
    EXPECT_EQ(cancel->getTouchPriority(), game::game_config::GLOBAL_TOUCH_PRIORITY - 128);
    root()->closeView("global_pop");
  }
}

// The title decides which label carries the text: an empty title sends it to m_only_text_label and
// hides the other two, while a real title uses the title and text labels and hides the lone one.
TEST_F(GlobalPopTest, TitleKinds) {
  openAlert({{"title", ""}, {"text", "网络错误"}});
  auto l = layout();
  ASSERT_TRUE(l);
  EXPECT_EQ(l->getLabelTTF("m_only_text_label")->getString(), "网络错误");
  EXPECT_TRUE(l->getLabelTTF("m_only_text_label")->isVisible());
  EXPECT_FALSE(l->getLabelTTF("m_title_label")->isVisible());
  EXPECT_FALSE(l->getLabelTTF("m_text_label")->isVisible());
  root()->closeView("global_pop");

  openAlert({{"title", "提示"}, {"text", "确定出售?"}});
  // The earlier pointer still holds the closed dialog's layout, so it has to be fetched again
  // after each open.
  l = layout();
  EXPECT_EQ(l->getLabelTTF("m_title_label")->getString(), "提示");
  EXPECT_EQ(l->getLabelTTF("m_text_label")->getString(), "确定出售?");
  EXPECT_TRUE(l->getLabelTTF("m_text_label")->isVisible());
  EXPECT_FALSE(l->getLabelTTF("m_only_text_label")->isVisible());
  root()->closeView("global_pop");

  // A (markup, true) title shows through a rich label under the emptied title label.
  openAlert({{"title", {"[color=ff00ff00]完成[/color]", true}}, {"text", "x"}});
  l = layout();
  auto title = l->getLabelTTF("m_title_label");
  EXPECT_EQ(title->getString(), "");
  // The rich label is created by the view and is not one of the layout's named nodes, so it is
  // read from the view itself.
  auto view = std::dynamic_pointer_cast<View>(pops()[0]->m_view);
  ASSERT_TRUE(view->m_richTitle);
  EXPECT_EQ(view->m_richTitle->getParent(), title.get());
  EXPECT_EQ(view->m_richTitle->getString(), "[color=ff00ff00]完成[/color]");
  EXPECT_EQ(view->m_richTitle->getFontSize(), 22);
  EXPECT_EQ(view->m_richTitle->getDimensions(), (engine::Size{300, 100}));
  EXPECT_EQ(view->m_richTitle->getPosition(), (engine::Vec2{50, -50}));
  EXPECT_EQ(l->getLabelTTF("m_text_label")->getString(), "x");
}

TEST_F(GlobalPopTest, ButtonTitles) {
  openAlert({{"ok_text", "前往"}, {"cancel_text", "算了"}});
  auto ok = button("m_ok_btn"), cancel = button("m_cancel_btn");
  // Titles are stored per control state, so a replacement has to reach all three; otherwise the
  // old title would come back while the button is pressed or disabled.
  for (ControlState s : {ControlState::Normal, ControlState::Highlighted, ControlState::Disabled}) {
    EXPECT_EQ(ok->getTitleForState(s), "前往");
    EXPECT_EQ(cancel->getTitleForState(s), "算了");
  }
  root()->closeView("global_pop");
  // Keys the pop does not read change nothing.
  openAlert({{"okBtnText", "别的"}, {"cancel_text", false}});
  EXPECT_EQ(button("m_ok_btn")->getTitleForState(ControlState::Normal), "确定");
  EXPECT_EQ(button("m_cancel_btn")->getTitleForState(ControlState::Normal), "取消");
}

TEST_F(GlobalPopTest, CallbacksGetTheMessageAndRunBeforeTheClose) {
  // The nested braces make message an object, {"id": 7}, which the callback must receive
  // unchanged.
  openAlert({{"text", "a"}, {"message", {{"id", 7}}}});
  tap(button("m_ok_btn"));
  EXPECT_TRUE(got("ok ").empty()) << "the press is a queued message";
  frame();
  EXPECT_EQ(got("ok "), std::vector<std::string>{"ok {\"id\":7}"});
  EXPECT_TRUE(pops().empty());

  openAlert({{"text", "b"}});
  tap(button("m_cancel_btn"));
  frame();
  EXPECT_EQ(got("cancel "), std::vector<std::string>{"cancel null"}) << "no message: nothing";
  EXPECT_TRUE(pops().empty());

  // A callback may open a further alert; it stays open when the first closes.
  auto params = game::makeParams({{"text", "first"}});
  // This callback replaces the journal one and opens its alert while the first is still handling
  // its press. The first must then close only itself, as closing by name would take the new alert
  // too.
  params->callbacks["onOkCall"] = [this](const json&) { openAlert({{"text", "second"}}, false); };
  open("global_pop", params);
  tap(button("m_ok_btn"));
  frame();
  ASSERT_EQ(pops().size(), 1u);
  // The second alert has no title, so its text is in the lone label; finding "second" at index 0
  // shows which of the two survived.
  EXPECT_EQ(layout()->getLabelTTF("m_only_text_label")->getString(), "second");

  // Without callbacks a press only closes.
  tap(button("m_ok_btn"));
  frame();
  EXPECT_TRUE(pops().empty());
}

TEST_F(GlobalPopTest, PressingOkTwiceCallsOnce) {
  openAlert({{"text", "a"}});
  auto ok = button("m_ok_btn");
  // Both taps are queued before any frame runs. Handling the first closes the alert, and the
  // second must not reach the callback; the three frames leave time for a late call to show up.
  tap(ok);
  tap(ok);
  frames(3);
  EXPECT_EQ(got("ok ").size(), 1u);
  EXPECT_TRUE(pops().empty());
}

TEST_F(GlobalPopTest, TwoAlertsEachAnswerTheirOwnButtons) {
  openAlert({{"text", "one"}, {"message", 1}});
  openAlert({{"text", "two"}, {"message", 2}});
  ASSERT_EQ(pops().size(), 2u);
  // The second lies on top; its cancel answers with its own message.
  tap(button("m_cancel_btn", 1));
  frame();
  EXPECT_EQ(got("cancel "), std::vector<std::string>{"cancel 2"});
  ASSERT_EQ(pops().size(), 1u);
  // With the second alert gone, the remaining one is at index 0. Its answer "ok 1" shows that it
  // kept its own message and was untouched by the other's cancel.
  tap(button("m_ok_btn"));
  frame();
  EXPECT_EQ(got("ok "), std::vector<std::string>{"ok 1"});
}

TEST_F(GlobalPopTest, SelfCloseNeedsCanTouch) {
  const engine::Vec2 corner{20, 20};  // on the pop, away from the dialog
  // Each flag is needed: can_close alone leaves the alert open, and only together with can_touch
  // does a tap outside the dialog close it.
  openAlert({{"can_close", true}});
  tapAt(corner);
  frames(2);
  EXPECT_EQ(pops().size(), 1u) << "can_close without can_touch";
  root()->closeView("global_pop");

  openAlert({{"can_close", true}, {"can_touch", true}});
  tapAt(corner);
  frames(2);
  EXPECT_TRUE(pops().empty());
  EXPECT_TRUE(got("ok ").empty());
  EXPECT_TRUE(got("cancel ").empty());
}

TEST_F(GlobalPopTest, KeepTimeClosesWithoutCallback) {
  openAlert({{"keep_time", 0.5}, {"ok_btn", false}, {"cancel_btn", false}});
  // At 60 frames a second, 0.5 s is 30 frames. The alert is checked after 28 and again after 32,
  // which leaves two frames of slack on either side.
  frames(28);
  EXPECT_EQ(pops().size(), 1u);
  frames(4);
  EXPECT_TRUE(pops().empty());
  EXPECT_TRUE(got("ok ").empty());
  EXPECT_TRUE(got("cancel ").empty());
}

TEST_F(GlobalPopTest, NothingBeneathTakesATouchWhileOpen) {
  int below = 0;
  // The layer lies on the root window beneath the alert and counts into the local variable by
  // reference, so the variable has to outlive the taps.
  root()->getRootWin()->addChild(touchCountingLayer(below, 5));

  openAlert({{"text", "a"}});
  tapAt({480, 500});
  EXPECT_EQ(below, 0);
  root()->closeView("global_pop");
  tapAt({480, 500});
  // The same tap now arrives, which proves that the layer was reachable all along and that the
  // open alert kept the count at 0, even without can_touch.
  EXPECT_EQ(below, 1);
}

TEST_F(GlobalPopTest, ReadsTheParameterTable) {
  // With no table every default holds and the cancel title stays the layout's.
  game::GlobalPopParams none = game::GlobalPopParams::read(nullptr, "取消");
  // The fallback title is taken up only when a table exists: a null table leaves cancel_text
  // unset, while the table below, which has no cancel_text, yields "取消".
  EXPECT_FALSE(none.cancel_text);
  EXPECT_TRUE(none.ok_btn && none.cancel_btn);
  EXPECT_EQ(none.keep_time, 0);

  game::ScreenParams p(json{{"title", false},
                            {"text", 12},
                            {"message", false},
                            {"can_close", "yes"},
                            {"can_touch", true},
                            {"keep_time", "3"}});
  game::GlobalPopParams r = game::GlobalPopParams::read(&p, "取消");
  // Values of the wrong type are converted or dropped by field: false as title gives an empty
  // string, the number 12 becomes "12", false as message becomes null, and the text "3" becomes
  // the number 3.
  EXPECT_EQ(r.title, "");
  EXPECT_EQ(r.text, "12");
  EXPECT_TRUE(r.message.is_null());
  EXPECT_FALSE(r.can_close) << "only true switches it on";
  EXPECT_TRUE(r.can_touch);
  EXPECT_EQ(r.keep_time, 3);
  EXPECT_EQ(r.cancel_text, std::optional<std::string>("取消"));
}

}  // namespace
}  // namespace game_test
