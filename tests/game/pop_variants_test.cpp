// The two variants of the alert family: "global_drop_hyperlinks_pop" (a plainer alert whose
// buttons always show) and "operate_confirm_global_pop" (confirm / cancel of an operation on a
// list of things).
#include <filesystem>

#include <gtest/gtest.h>

#include "engine/render/label_ttf.h"
#include "game/ui/global_drop_hyperlinks_pop/global_drop_hyperlinks_pop.h"
#include "game/ui/operate_confirm_global_pop/operate_confirm_global_pop.h"
#include "host/anim/layout_node.h"
#include "host/ui/control_button.h"
#include "tests/game/game_fixture.h"

namespace game_test {
namespace {

using host::ControlState;
using Strings = std::vector<std::string>;
namespace drop = game::ui::global_drop_hyperlinks_pop;
namespace confirm = game::ui::operate_confirm_global_pop;

// Runs two relatives of the alert through the same steps of opening, pressing, running a frame and
// looking again. The drop pop ignores the button flags and titles that shape "global_pop", whereas
// the confirmation works by numbered messages and a single okCall. Callbacks write to the journal,
// which keeps growing through a test, so later checks often compare its total count. Lookups go by
// name and expect a single instance, so each pop is closed before the next of its kind opens.
constexpr const char* kDrop = "global_drop_hyperlinks_pop";
constexpr const char* kConfirm = "operate_confirm_global_pop";

class PopVariantsTest : public GameFixture {
 protected:
  void SetUp() override {
    addScreen("scene_a", {});
    addScreen("scene_b", {});
    open("scene_a");
  }

  // The one open instance of a pop-up on the root screen, or nothing.
  game::ControlPtr pop(const char* name) {
    auto it = root()->m_chilrenList.find(name);
    if (it == root()->m_chilrenList.end()) return nullptr;
    // An entry can hold something other than a single control; get_if then yields null and the pop
    // reads as not open. Two instances at once would therefore not be told apart here.
    auto single = std::get_if<game::ControlPtr>(&it->second);
    return single ? *single : nullptr;
  }
  // Each of the two pops has its own View type with an m_layout, so the caller names the type. A
  // pop that is not open, or a view of another type, gives null, which button() accepts.
  template <class View>
  std::shared_ptr<host::LayoutNode> layout(const char* name) {
    auto c = pop(name);
    auto view = c ? std::dynamic_pointer_cast<View>(c->m_view) : nullptr;
    return view ? view->m_layout : nullptr;
  }
  std::shared_ptr<host::LayoutNode> dropLayout() { return layout<drop::View>(kDrop); }
  std::shared_ptr<host::LayoutNode> confirmLayout() { return layout<confirm::View>(kConfirm); }
  std::shared_ptr<host::ControlButton> button(const std::shared_ptr<host::LayoutNode>& l, const char* name) {
    return l ? l->getControlButton(name) : nullptr;
  }

  // Opens the drop pop; its callbacks append "ok <message>" / "cancel <message>".
  void openDrop(json data, bool withCallbacks = true) {
    auto params = game::makeParams(std::move(data));
    if (withCallbacks) {
      params->callbacks["onOkCall"] = [this](const json& m) { journal.push_back("ok " + m.dump()); };
      params->callbacks["onCancelCall"] = [this](const json& m) { journal.push_back("cancel " + m.dump()); };
    }
    open(kDrop, params);
  }
  // Opens the confirmation; okCall records its argument and whether the pop is still open.
  void openConfirm(json data, bool withOkCall = true) {
    auto params = game::makeParams(std::move(data));
    if (withOkCall) {
      params->callbacks["okCall"] = [this](const json& arg) {
        // The lookup runs when the callback is called, not when the pop is opened, so the entry
        // tells whether okCall came before or after the close.
        journal.push_back("okCall " + arg.dump() + (pop(kConfirm) ? " (open)" : " (closed)"));
      };
    }
    open(kConfirm, params);
  }

  // A layer on the root screen beneath the pop-ups that counts the touches it is offered.
  int* probeBeneath() {
    auto probe = engine::Layer::create();
    probe->registerScriptTouchHandler(
        [this](engine::TouchEvent e, float, float) {
          // Only the start of a touch is counted, so a full tap adds one and not two.
          if (e == engine::TouchEvent::Began) ++below_;
          return true;
        },
        false, 5, true);
    probe->setTouchEnabled(true);
    root()->getRootWin()->addChild(probe);
    // The counter belongs to the fixture and not to the layer, so the pointer stays valid for the
    // whole test, whatever happens to the screen.
    return &below_;
  }

 private:
  int below_ = 0;
};

// ---- global_drop_hyperlinks_pop ----

TEST_F(PopVariantsTest, DropPopShowsBothButtonsWhateverTheFlags) {
  // The same flags that hide or centre buttons in "global_pop" must have no effect here, including
  // a text given as ok_btn.
  const json cases[] = {
      json::object(),
      {{"ok_btn", false}},
      {{"cancel_btn", false}},
      {{"ok_btn", false}, {"cancel_btn", false}},
      {{"ok_btn", "知道了"}, {"cancel_btn", true}},
  };
  for (const json& params : cases) {
    SCOPED_TRACE(params.dump());
    openDrop(params);
    auto l = dropLayout();
    auto ok = button(l, "m_ok_btn"), cancel = button(l, "m_cancel_btn");
    ASSERT_TRUE(ok && cancel);
    EXPECT_TRUE(ok->isVisible());
    EXPECT_TRUE(cancel->isVisible());
    // The buttons stay where and as the layout has them: no centring, no priority change.
    EXPECT_FLOAT_EQ(ok->getPositionX(), 140);
    EXPECT_FLOAT_EQ(cancel->getPositionX(), 380);
    EXPECT_EQ(ok->getTouchPriority(), 0);
    EXPECT_EQ(cancel->getTouchPriority(), 0);
    EXPECT_EQ(ok->getTitleForState(ControlState::Normal), "确定");
    root()->closeView(kDrop);
    // Stops the test if the close failed, since the next case would then look at a list that still
    // holds this pop.
    ASSERT_FALSE(pop(kDrop));
  }
}

TEST_F(PopVariantsTest, DropPopFillsOnlyTheMessageLabel) {
  // The inner braces make title an array of markup and true, the form that gives "global_pop" a
  // rich title; here it is ignored.
  openDrop({{"title", {"[color=ff00ff00]完成[/color]", true}}, {"text", "网络错误"}});
  auto l = dropLayout();
  ASSERT_TRUE(l);
  auto title = l->getLabelTTF("m_title_label");
  EXPECT_EQ(l->getLabelTTF("m_text_label")->getString(), "网络错误");
  EXPECT_EQ(title->getString(), "提示") << "the layout's own title";
  EXPECT_TRUE(title->getChildren().empty()) << "no rich-text title";
  EXPECT_EQ(l->getLabelTTF("m_only_text_label")->getString(), "");
  root()->closeView(kDrop);

  // An empty title does not move the text to m_only_text_label either; it stays in m_text_label,
  // whereas the button texts are applied.
  openDrop({{"title", ""}, {"text", "只有文字"}, {"ok_text", "前往"}, {"cancel_text", "算了"}});
  l = dropLayout();
  EXPECT_EQ(l->getLabelTTF("m_text_label")->getString(), "只有文字");
  EXPECT_TRUE(l->getLabelTTF("m_text_label")->isVisible());
  EXPECT_EQ(l->getLabelTTF("m_only_text_label")->getString(), "");
  for (ControlState s : {ControlState::Normal, ControlState::Highlighted, ControlState::Disabled}) {
    EXPECT_EQ(button(l, "m_ok_btn")->getTitleForState(s), "前往");
    EXPECT_EQ(button(l, "m_cancel_btn")->getTitleForState(s), "算了");
  }
}

TEST_F(PopVariantsTest, DropPopCallbacksThenCloses) {
  openDrop({{"text", "a"}, {"message", {{"id", 7}}}});
  tap(button(dropLayout(), "m_ok_btn"));
  EXPECT_TRUE(got("ok ").empty()) << "the press is a queued message";
  frame();
  EXPECT_EQ(got("ok "), Strings{"ok {\"id\":7}"});
  EXPECT_FALSE(pop(kDrop));

  openDrop({{"text", "b"}});
  auto cancel = button(dropLayout(), "m_cancel_btn");
  // Both presses wait in the queue; the first closes the pop, so the second must add no further
  // "cancel null".
  tap(cancel);
  tap(cancel);
  frames(3);
  EXPECT_EQ(got("cancel "), Strings{"cancel null"}) << "once, with nothing for no message";
  EXPECT_FALSE(pop(kDrop));

  // Without callbacks a press only closes.
  openDrop({{"text", "c"}}, false);
  tap(button(dropLayout(), "m_ok_btn"));
  frame();
  EXPECT_FALSE(pop(kDrop));
  // Still the one entry from the start of the test, so the press without callbacks recorded
  // nothing.
  EXPECT_EQ(got("ok ").size(), 1u);
}

TEST_F(PopVariantsTest, DropPopKeepTimeClosesWithoutCallback) {
  openDrop({{"keep_time", 0.5}});
  // 0.5 s is 30 frames at 60 a second, so the pop is still there after 28 and gone after 32.
  frames(28);
  EXPECT_TRUE(pop(kDrop));
  frames(4);
  EXPECT_FALSE(pop(kDrop));
  EXPECT_TRUE(got("ok ").empty());
  EXPECT_TRUE(got("cancel ").empty());
}

TEST_F(PopVariantsTest, DropPopTouchLayerFollowsCanTouchAndCanClose) {
  // The count runs on through all three pops: the first lets its tap through and makes it 1, and
  // the second must leave it at 1.
  int* below = probeBeneath();
  const engine::Vec2 corner{20, 20};  // on the pop, away from the dialog

  // No layer of its own swallows touches: without can_touch they reach the screen beneath.
  openDrop({{"can_close", true}});
  tapAt(corner);
  frames(2);
  EXPECT_EQ(*below, 1);
  EXPECT_TRUE(pop(kDrop)) << "can_close without can_touch";
  root()->closeView(kDrop);

  // can_touch: the pop claims the touch; the buttons still answer.
  openDrop({{"can_touch", true}});
  tapAt(corner);
  frames(2);
  EXPECT_EQ(*below, 1);
  EXPECT_TRUE(pop(kDrop));
  // The layer that claims touches must not hide the dialog's own buttons, so OK is pressed with
  // can_touch still on.
  tap(button(dropLayout(), "m_ok_btn"));
  frame();
  EXPECT_EQ(got("ok "), Strings{"ok null"});
  EXPECT_FALSE(pop(kDrop));

  openDrop({{"can_close", true}, {"can_touch", true}});
  tapAt(corner);
  frames(2);
  EXPECT_FALSE(pop(kDrop)) << "self-closed";
  // The one "ok" is from the button press above; closing by a tap outside adds neither an ok nor a
  // cancel.
  EXPECT_EQ(got("ok ").size(), 1u);
  EXPECT_TRUE(got("cancel ").empty());
}

// ---- operate_confirm_global_pop ----

TEST_F(PopVariantsTest, ConfirmModelKeepsItsParametersAndTheCharacterTable) {
  // Written before the pop opens, because its model already holds the table by the time it is
  // inspected.
  eng.files.writeText("config/character_detail.config",
                      R"({"1010":{"name":"雷霆","quality":5},"1020":{"name":"钢拳","quality":4}})");
  openConfirm({{"thingType", 1}, {"thingIdTab", {1010, "1020", 30.0}}, {"other", "x"}});
  auto c = pop(kConfirm);
  ASSERT_TRUE(c);
  auto model = std::dynamic_pointer_cast<confirm::Model>(c->m_model);
  ASSERT_TRUE(model);
  EXPECT_EQ(model->thingType, json(1));
  // Numbers and texts mix in the list but all end up as text: 1010 becomes "1010", "1020" stays as
  // it is, and 30.0 becomes "30" without a fraction.
  EXPECT_EQ(model->thingIdTab, (Strings{"1010", "1020", "30"})) << "ids as text, in order";
  EXPECT_TRUE(model->okCall);
  ASSERT_TRUE(model->m_characterDetail);
  EXPECT_EQ((*model->m_characterDetail)["1020"]["name"], "钢拳");
  // Compares the pointers and not the contents, so a model that decoded a copy of its own would
  // fail here.
  EXPECT_EQ(model->m_characterDetail, ctx->config.getConfigTable("character_detail"))
      << "the shared decoded table";
  EXPECT_EQ(log.count("operate_confirm_global_pop params"), 1) << "the table is logged";
  root()->closeView(kConfirm);

  // Without parameters and without the table the pop still opens.
  ctx->config.deleteConfigData();
  std::filesystem::remove(eng.dir.file("writable/config/character_detail.config"));
  open(kConfirm);
  c = pop(kConfirm);
  ASSERT_TRUE(c);
  model = std::dynamic_pointer_cast<confirm::Model>(c->m_model);
  EXPECT_TRUE(model->thingType.is_null());
  EXPECT_TRUE(model->thingIdTab.empty());
  EXPECT_FALSE(model->okCall);
  EXPECT_FALSE(model->m_characterDetail);
  ASSERT_TRUE(confirmLayout());
}

TEST_F(PopVariantsTest, ConfirmMessages) {
  // Cancel (11) closes without the callback.
  openConfirm({{"thingIdTab", {1}}});
  tap(button(confirmLayout(), "m_cancel_btn"));
  EXPECT_TRUE(pop(kConfirm)) << "the press is a queued message";
  frame();
  EXPECT_FALSE(pop(kConfirm));
  EXPECT_TRUE(got("okCall").empty());

  // Confirm (12) calls okCall with nothing while the pop is still open, then closes; a second
  // press before the close is dropped with the queue.
  openConfirm({{"thingIdTab", {1}}});
  auto ok = button(confirmLayout(), "m_ok_btn");
  tap(ok);
  tap(ok);
  // The extra frames give the second queued press time to show up; a single entry proves that it
  // was dropped. The "(open)" in it fixes the order, callback first and close second.
  frames(3);
  EXPECT_EQ(got("okCall"), Strings{"okCall null (open)"});
  EXPECT_FALSE(pop(kConfirm));

  // Without okCall, 12 only closes; messages other than 11 and 12 change nothing.
  openConfirm(json::object(), false);
  auto c = pop(kConfirm);
  // Message keys may be numbers or text. These go straight into the control's queue without a
  // button, and after four frames the pop must still be open.
  for (game::MsgKey other : {game::MsgKey(2), game::MsgKey(3), game::MsgKey("pop_ok")}) c->addMsg({other, nullptr});
  frames(4);
  EXPECT_TRUE(pop(kConfirm));
  // Sends what the confirm button stands for without pressing it; with no okCall set, the handler
  // must skip the call and still close.
  c->addMsg({confirm::kMsgConfirm, nullptr});
  frame();
  EXPECT_FALSE(pop(kConfirm));
  // The single entry is from the earlier confirm, so this close added none.
  EXPECT_EQ(got("okCall").size(), 1u);
}

TEST_F(PopVariantsTest, BothCloseWithTheirRootScreenWithoutCallbacks) {
  openDrop({{"text", "a"}});
  openConfirm({{"thingIdTab", {1}}});
  ASSERT_TRUE(pop(kDrop) && pop(kConfirm));
  // Weak references do not keep the controls alive, and the temporary pointers from pop() end with
  // this statement. If they expire after the switch, nothing else, such as a stored callback,
  // still holds a closed pop.
  std::weak_ptr<game::controlBase> dropControl = pop(kDrop), confirmControl = pop(kConfirm);
  open("scene_b");
  // Lets the screen change and the release of the old screen's pops finish before the new root is
  // inspected.
  frames(2);
  EXPECT_EQ(root()->m_model->getName(), "scene_b");
  EXPECT_TRUE(root()->m_chilrenList.empty());
  EXPECT_TRUE(dropControl.expired());
  EXPECT_TRUE(confirmControl.expired());
  // Being closed along with the screen is not an answer, so neither pop may call back, although
  // all callbacks were set.
  EXPECT_TRUE(got("ok ").empty());
  EXPECT_TRUE(got("cancel ").empty());
  EXPECT_TRUE(got("okCall").empty());
}

}  // namespace
}  // namespace game_test
