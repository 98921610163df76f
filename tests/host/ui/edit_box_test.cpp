/*
 * Drives an edit box through simulated taps, typed text and key presses, then checks its text, the
 * events it reports and which box holds the focus. Input reaches a box through the shared text
 * input router, which delivers to the box in focus, so a test taps a box before typing. Most tests
 * hand events straight to the router, while the last one sends SDL events through a pump connected
 * to it. The router outlives a single test, so the fixture resets it at both ends.
 */
#include "host/ui/edit_box.h"

#include <gtest/gtest.h>

#include "engine/render/event_pump.h"
#include "host/ui/utf8.h"
#include "tests/host/ui/ui_test_support.h"

namespace host {
namespace {

using test::Stage;

// A 200 x 40 box centred at (300, 300) that records its events.
struct Box {
  Box() {
    TextInputRouter::resetShared();
    box = EditBox::create({200, 40}, engine::Scale9Sprite::createWithSpriteFrame(test::addBlankFrame("box.png", 30, 30)));
    box->setPosition(300, 300);
    box->setPlaceHolder("输入文字");
    // Both lists grow together, so texts[i] is what the box held at the moment events[i] was
    // reported.
    box->registerScriptEditBoxHandler([this](std::string_view e, EditBox& b) {
      events.push_back(std::string(e));
      texts.push_back(b.getText());
    });
    stage.add(box);
    stage.frames(1);
  }
  ~Box() {
    box->unregisterScriptEditBoxHandler();  // leaving the scene ends editing after the records are gone
    TextInputRouter::resetShared();
  }
  // Goes to whichever box has the focus, not necessarily this fixture's own.
  void type(const std::string& text) {
    engine::TextInputEvent e;
    e.kind = engine::TextInputEvent::Kind::Text;
    e.text = text;
    TextInputRouter::shared().deliver(e);
  }
  void key(int keycode) {
    engine::TextInputEvent e;
    e.kind = engine::TextInputEvent::Kind::Key;
    e.keycode = keycode;
    TextInputRouter::shared().deliver(e);
  }
  Stage stage;
  std::shared_ptr<EditBox> box;
  std::vector<std::string> events;
  std::vector<std::string> texts;
};

TEST(EditBox, MaxLengthCountsCharactersAlsoForChineseText) {
  struct Case {
    int maxLength;
    std::vector<std::string> typed;
    std::string text;
    int changes;
  };
  // The limit counts characters, not UTF-8 bytes: "公会😀名" is 4 characters but 3 + 3 + 4 + 3 = 13
  // bytes, so a byte count would cut it at 12. A piece that fits only in part is shortened and
  // still reports one change.
  for (const Case& c : std::vector<Case>{
           {5, {"你好世界呀啊"}, "你好世界呀", 1},
           {3, {"ab中文"}, "ab中", 1},
           {3, {"你好", "世界"}, "你好世", 2},
           {2, {"你好", "多"}, "你好", 1},  // full: the last piece changes nothing
           {12, {"公会😀名"}, "公会😀名", 1},
           {0, {"没有上限的一段很长的文字"}, "没有上限的一段很长的文字", 1},
       }) {
    SCOPED_TRACE(c.text);
    Box b;
    b.box->setMaxLength(c.maxLength);
    b.stage.tap({300, 300});
    for (const auto& t : c.typed) b.type(t);
    EXPECT_EQ(b.box->getText(), c.text);
    // A limit of 0 means no limit, so there is no upper bound to check.
    if (c.maxLength > 0) {
      EXPECT_LE(utf8::length(b.box->getText()), static_cast<size_t>(c.maxLength));
    }
    EXPECT_EQ(std::count(b.events.begin(), b.events.end(), "changed"), c.changes);
  }
}

TEST(EditBox, EventOrderFromTapToReturn) {
  Box b;
  b.stage.tap({300, 300});
  EXPECT_TRUE(b.box->isEditing());
  EXPECT_EQ(TextInputRouter::shared().focused(), b.box);
  b.type("公");
  b.type("会");
  b.key(SDLK_BACKSPACE);
  b.key(SDLK_RETURN);
  EXPECT_EQ(b.events, (std::vector<std::string>{"began", "changed", "changed", "changed", "ended", "return"}));
  // Backspace takes off the whole character "会", not one of its bytes, and "ended" and "return"
  // still see the final text.
  EXPECT_EQ(b.texts, (std::vector<std::string>{"", "公", "公会", "公", "公", "公"}));
  EXPECT_FALSE(b.box->isEditing());
  EXPECT_EQ(TextInputRouter::shared().focused(), nullptr);
  // Typing with no box in focus goes nowhere.
  b.type("x");
  EXPECT_EQ(b.box->getText(), "公");
}

TEST(EditBox, LineEndInTypedTextIsTheReturnKeyInSingleLineMode) {
  Box b;
  b.stage.tap({300, 300});
  // The text after the line end is dropped, and it causes no second "changed".
  b.type("名字\n后面");
  EXPECT_EQ(b.box->getText(), "名字");
  EXPECT_EQ(b.events, (std::vector<std::string>{"began", "changed", "ended", "return"}));
}

TEST(EditBox, TouchOutsideOrAnotherBoxEndsEditingWithoutReturn) {
  Box b;
  b.stage.tap({300, 300});
  b.stage.tap({50, 50});
  EXPECT_EQ(b.events, (std::vector<std::string>{"began", "ended"}));
  EXPECT_FALSE(b.box->isEditing());

  b.events.clear();
  // Its area, y 80 to 120, stays clear of the first box's 280 to 320, so each tap hits one box.
  auto other = EditBox::create({200, 40}, nullptr);
  other->setPosition(300, 100);
  b.stage.add(other);
  b.stage.frames(1);
  b.stage.tap({300, 300});
  b.stage.tap({300, 100});
  EXPECT_EQ(b.events, (std::vector<std::string>{"began", "ended"}));
  EXPECT_EQ(TextInputRouter::shared().focused(), other);
  b.type("给另一个");
  EXPECT_EQ(other->getText(), "给另一个");
  EXPECT_EQ(b.box->getText(), "");
}

TEST(EditBox, PasswordPlaceholderAndSetText) {
  Box b;
  EXPECT_TRUE(b.box->showsPlaceholder());
  EXPECT_EQ(b.box->shownText(), "输入文字");
  EXPECT_TRUE(b.box->placeholderLabel()->isVisible());
  b.box->setInputFlag(EditBoxInputFlag::Password);
  b.box->setMaxLength(3);
  b.box->setText("密码1234");  // set by the program: kept whole
  EXPECT_EQ(b.box->getText(), "密码1234");
  // One dot per character: 2 Chinese characters and 4 digits give 6.
  EXPECT_EQ(b.box->shownText(), "●●●●●●");
  EXPECT_FALSE(b.box->placeholderLabel()->isVisible());
  EXPECT_TRUE(b.events.empty());  // setText reports nothing
}

TEST(EditBox, TypingArrivesThroughTheEventPumpWhileABoxHasTheFocus) {
  Box b;
  engine::SdlEventPump pump(b.stage.director, nullptr);
  TextInputRouter::shared().connect(&pump);
  EXPECT_FALSE(pump.hasTextInputListener());  // no box in focus: no text input
  b.box->setMaxLength(4);
  b.stage.tap({300, 300});
  EXPECT_TRUE(pump.hasTextInputListener());
  SDL_Event text{};
  text.type = SDL_TEXTINPUT;
  std::snprintf(text.text.text, sizeof(text.text.text), "%s", "输入法文字");
  pump.handle(text);
  SDL_Event key{};
  key.type = SDL_KEYDOWN;
  key.key.keysym.sym = SDLK_BACKSPACE;
  pump.handle(key);
  // The limit of 4 cuts the five typed characters to "输入法文", then backspace removes the last.
  EXPECT_EQ(b.box->getText(), "输入法");
  key.key.keysym.sym = SDLK_RETURN;
  pump.handle(key);
  EXPECT_EQ(b.events.back(), "return");
  EXPECT_FALSE(pump.hasTextInputListener());
  // The pump is destroyed before the fixture, so the router must let go of it here. An ASSERT that
  // failed earlier would return without reaching this line.
  TextInputRouter::shared().connect(nullptr);
}

}  // namespace
}  // namespace host
