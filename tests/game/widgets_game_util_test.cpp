// game_util's buttons, edit boxes, labels, rich text, quality colours and touch wrapper.
#include <gtest/gtest.h>

#include "engine/core/scene.h"
#include "engine/render/label_bmfont.h"
#include "engine/render/scale9_sprite.h"
#include "engine/render/sprite.h"
#include "engine/render/sprite_frame_cache.h"
#include "game/game_display_tables.h"
#include "game/shared/game_util.h"
#include "host/ui/control_button.h"
#include "host/ui/rich_label.h"
#include "tests/game/game_fixture.h"

namespace game_test {
namespace {

using host::ControlState;
namespace gc = game::game_config;

class GameUtilTest : public GameFixture {
 protected:
  // The builders look images up by name in the frame cache, so these have to be registered before
  // a test body runs. Tests depend on the sizes: 150 x 56 becomes the button's preferred size, 200
  // x 40 the edit box's size, and half of the tab's height of 24 sets its position.
  void SetUp() override {
    // Frames of known sizes in the context's cache.
    addFrame("btn_a.png", {150, 56});
    addFrame("btn_a_sel.png", {150, 56});
    addFrame("box_bg.png", {200, 40});
    addFrame("public_9_32X32.png", {32, 32});
    addFrame("tab_bg.png", {60, 24});
  }
  // The frame has no texture behind it. Its rectangle is enough here, because the tests compare
  // sizes and frame pointers and do not look at pixels.
  void addFrame(const std::string& name, engine::Size size) {
    eng.frames.addSpriteFrame(engine::SpriteFrame::create(nullptr, {0, 0, size.width, size.height}), name);
  }
  // Many of the builders reached through this write their defaults into the parameter object they
  // are given, so tests keep that object in a variable and inspect it after the call.
  const game::GameUtil& util() { return *ctx->game_util; }
};

TEST_F(GameUtilTest, RichLabelConstructorChoice) {
  struct Case {
    const char* name;
    std::optional<engine::TextHAlignment> h;
    std::optional<engine::TextVAlignment> v;
    bool dims;
    engine::Size expectDims;  // (0, 0): built from text, font and size only
    engine::TextVAlignment expectV;
  };
  const engine::Size d{200, 0};
  // The dimensions take effect only when a horizontal alignment comes with them; either one alone
  // gives a label without dimensions. The first case guards the test for presence: Left has the
  // value 0, so checking the alignment for truth instead of checking that it is set would lose the
  // dimensions.
  const Case cases[] = {
      {"h 0 (left) and dimensions: five", engine::TextHAlignment::Left, std::nullopt, true, d,
       engine::TextVAlignment::Top},
      {"all three: six", engine::TextHAlignment::Center, engine::TextVAlignment::Bottom, true, d,
       engine::TextVAlignment::Bottom},
      {"vertical without horizontal: three", std::nullopt, engine::TextVAlignment::Center, true, {},
       engine::TextVAlignment::Top},
      {"alignment without dimensions: three", engine::TextHAlignment::Right, std::nullopt, false, {},
       engine::TextVAlignment::Top},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    game::RichLabelParams p;
    p.text = "abc";
    p.textAlignment = c.h;
    p.verticalTextAlignment = c.v;
    // Left unset when the case has none, since an unset value and a zero size are different
    // inputs.
    if (c.dims) p.dimensions = d;
    auto label = util().createRichLabelTTF(p);
    ASSERT_TRUE(label);
    EXPECT_EQ(label->getDimensions(), c.expectDims);
  }
  // Defaults are written back.
  game::RichLabelParams p;
  // An entirely empty parameter object still has to produce a label.
  auto label = util().createRichLabelTTF(p);
  EXPECT_EQ(p.text, "");
  EXPECT_EQ(p.fontSize, 10);
  EXPECT_EQ(p.fontName, "Arial-BoldMT");
  EXPECT_EQ(p.color, engine::colors::white);
  EXPECT_EQ(label->getFontName(), "Arial-BoldMT");
}

TEST_F(GameUtilTest, RichLabelMarkupSpans) {
  game::RichLabelParams p;
  // The colour value is eight hex digits with alpha first: ff00ff00 is alpha 255, red 0, green
  // 255, blue 0. "12" sits inside both a size and a colour tag and must get both. The letters are
  // all different so that each piece can be found by its text.
  p.text = "a[size=30][color=ff00ff00]12[/color][/size]b[color=ff8a8a8a]x[/color]c[color=ff8A8A8A]y[/color]";
  p.fontSize = 18;
  p.color = engine::Color3B{10, 20, 30};
  auto label = util().createRichLabelTTF(p);
  const auto& pieces = label->pieces();
  // Returns a pointer into the label's own pieces, valid while the label lives and its text is
  // unchanged, or nullptr when no piece has exactly this text.
  auto find = [&](const std::string& text) -> const host::RichLabelTTF::Piece* {
    for (const auto& piece : pieces)
      if (piece.text == text) return &piece;
    return nullptr;
  };
  const auto* twelve = find("12");
  ASSERT_TRUE(twelve);
  EXPECT_EQ(twelve->fontSize, 30);
  // A piece's colour is optional, so it has to be checked before it is read.
  ASSERT_TRUE(twelve->color);
  EXPECT_EQ(*twelve->color, (engine::Color4B{0, 255, 0, 255}));
  const auto* a = find("a");
  ASSERT_TRUE(a);
  EXPECT_EQ(a->fontSize, 18);
  EXPECT_FALSE(a->color) << "unmarked text takes the label's own colour";
  const auto* x = find("x");
  const auto* y = find("y");
  ASSERT_TRUE(x && y && x->color && y->color);
  EXPECT_EQ(*x->color, *y->color) << "both letter cases read alike";
  EXPECT_EQ(*x->color, (engine::Color4B{0x8A, 0x8A, 0x8A, 255}));
}

TEST_F(GameUtilTest, LabelsByType) {
  game::LabelParams ttf;
  // An empty string and an unset lableType are different choices: the first gives TrueType, the
  // second, tested below, a bitmap font.
  ttf.lableType = "";
  ttf.text = "攻击";
  ttf.fontSize = 20;
  auto a = util().createLabel(ttf);
  // createLabel returns a common base type, so the cast is what proves which kind was built.
  auto* asTtf = dynamic_cast<engine::LabelTTF*>(a.get());
  ASSERT_TRUE(asTtf) << "\"\" gives a TrueType label";
  EXPECT_EQ(asTtf->getFontSize(), 20);
  // The font name was left unset above; the builder fills it in on the caller's object, as it does
  // with the scale.
  EXPECT_EQ(ttf.fontName, std::string(gc::TYPE_FACE_TABLE.Helvetica));
  EXPECT_EQ(ttf.scale, 1);

  game::LabelParams bm;
  bm.text = "12";
  bm.fontSize = 40;  // ignored by the bitmap label
  bm.scale = 2;
  auto b = util().createLabel(bm);
  auto* asBm = dynamic_cast<engine::LabelBMFont*>(b.get());
  ASSERT_TRUE(asBm) << "no lableType gives a bitmap-font label";
  EXPECT_EQ(bm.fnt, "font/comm_literal.fnt");
  EXPECT_EQ(asBm->getFntFile(), "font/comm_literal.fnt");
  EXPECT_EQ(asBm->getScale(), 2);

  game::LabelParams missing;
  // A font file that cannot be found gives a null label, so callers have to check the result.
  missing.fnt = "font/no_such_font.fnt";
  EXPECT_FALSE(util().createLabelBMFont(missing));

  // Defaults of the TrueType builder.
  game::LabelParams plain;
  auto c = util().createLabelTTF(plain);
  EXPECT_EQ(c->getFontSize(), 10);
  EXPECT_EQ(c->getString(), "");
  EXPECT_EQ(c->getColor(), engine::colors::white);
}

TEST_F(GameUtilTest, CustomLabel) {
  game::CustomLabelParams p;
  // Empty text is replaced by the placeholder "无", checked below.
  p.text = "";
  p.title = "说明";
  p.bianqianBg = "tab_bg.png";
  p.labelWidth = 200;
  p.offx = 7;
  auto box = util().createCustomLabel(p);
  ASSERT_TRUE(box);
  // Asserted before the children are read by index. The order is fixed: body, rich label, tab,
  // title.
  ASSERT_EQ(box->getChildrenCount(), 4u) << "body box, rich label, tab, title";
  auto* rich = dynamic_cast<host::RichLabelTTF*>(box->getChildren()[1].get());
  ASSERT_TRUE(rich);
  EXPECT_EQ(rich->getString(), "无");
  // The text is wrapped 10 narrower than the label width of 200; a height of 0 leaves the height
  // to the text.
  EXPECT_EQ(rich->getDimensions(), (engine::Size{190, 0}));
  EXPECT_EQ(rich->getColor(), (engine::Color3B{221, 221, 192}));
  // The text height depends on the font, so every expected height and position below is worked out
  // from the measured size. With a text height of 20, the body would be 30 high and the whole box
  // 50.
  const engine::Size s = rich->getContentSize();
  EXPECT_EQ(box->getContentSize(), (engine::Size{s.width, s.height + 30}));
  auto* body = dynamic_cast<engine::Scale9Sprite*>(box->getChildren()[0].get());
  ASSERT_TRUE(body);
  EXPECT_EQ(body->getContentSize(), (engine::Size{200, s.height + 10}));
  auto* tab = box->getChildren()[2].get();
  // The tab hangs from the top edge: its centre is 12, half its height, below the top. The
  // horizontal offset of 7 is added to a base of 30.
  EXPECT_EQ(tab->getPosition(), (engine::Vec2{30 + 7, s.height + 30 - 12}));
  // The caption does not follow the offset.
  auto* title = dynamic_cast<engine::LabelTTF*>(box->getChildren()[3].get());
  ASSERT_TRUE(title);
  EXPECT_EQ(title->getString(), "说明");
  // The caption sits 5 below the tab's centre. Its x stays at 25, so a change to offx moves the
  // tab and leaves the caption.
  EXPECT_EQ(title->getPosition(), (engine::Vec2{25, s.height + 30 - 12 - 5}));
  EXPECT_FALSE(p.nineBg) << "defaults stay out of the caller's table";

  game::CustomLabelParams bad;
  bad.nineBg = "no_such_frame.png";
  EXPECT_FALSE(util().createCustomLabel(bad));
}

TEST_F(GameUtilTest, ButtonStates) {
  auto b = host::ControlButton::create("x", "", 12);
  // "selected" also switches the button off, but does not grey it; grey belongs to "disable".
  util().setCCControlButtonState(b, "selected");
  EXPECT_TRUE(b->isSelected());
  EXPECT_FALSE(b->isEnabled());
  EXPECT_FALSE(b->isGrey());
  util().setCCControlButtonState(b, "disable");
  EXPECT_TRUE(b->isSelected()) << "disable leaves the selection";
  EXPECT_TRUE(b->isGrey());
  EXPECT_FALSE(b->isEnabled());
  util().setCCControlButtonState(b, "pressed");
  EXPECT_TRUE(b->isGrey()) << "an unknown state changes nothing";
  // "normal" has to undo both earlier states, as the selection survived "disable".
  util().setCCControlButtonState(b, "normal");
  EXPECT_FALSE(b->isSelected() || b->isGrey());
  EXPECT_TRUE(b->isEnabled());
  // One log line for each of the four calls so far, the unknown state included. The count is taken
  // before the call with a null button.
  EXPECT_EQ(log.count("setCCControlButtonState"), 4);
  util().setCCControlButtonState(nullptr, "normal");  // nothing to change

  // Without the second argument the call disables the button, so enabling has to be asked for with
  // true.
  util().setCCControlButtonEnabled(b);
  EXPECT_TRUE(b->isGrey());
  EXPECT_FALSE(b->isEnabled());
  util().setCCControlButtonEnabled(b, true);
  EXPECT_FALSE(b->isGrey());
  EXPECT_TRUE(b->isEnabled());
}

TEST_F(GameUtilTest, ButtonBuilders) {
  int pressed = 0;
  auto b = util().createCCControlButton("btn_a.png", "确定", [&](host::ControlButton&) { ++pressed; });
  ASSERT_TRUE(b);
  // The priority is set relative to the global constant, so the test follows that constant if it
  // changes.
  EXPECT_EQ(b->getTouchPriority(), gc::GLOBAL_TOUCH_PRIORITY - 2);
  // With no size given, the button takes the size of its background frame.
  EXPECT_EQ(b->getPreferredSize(), (engine::Size{150, 56}));
  EXPECT_EQ(b->getTitleTTFForState(ControlState::Normal), std::string(gc::TYPE_FACE_TABLE.Arial_BoldMT));
  EXPECT_EQ(b->getTitleTTFSizeForState(ControlState::Normal), 16);
  // A missing background frame gives no button at all.
  EXPECT_FALSE(util().createCCControlButton("missing.png", "x", nullptr));

  game::ButtonParams p;
  p.text = "购买";
  p.btnImgName = "btn_a.png";
  p.btnImgNameSel = "btn_a_sel.png";
  // The table form has its own defaults: touch priority -1, no zoom while pressed, and a bitmap
  // font for the titles of three states.
  auto t = util().createCCControlButtonByTable(p);
  ASSERT_TRUE(t);
  EXPECT_EQ(p.touchPriority, -1) << "the default is written back";
  EXPECT_EQ(t->getTouchPriority(), -1);
  EXPECT_FALSE(t->getZoomOnTouchDown());
  // Both frames measure 150 x 56, so the size could not tell them apart. The check compares the
  // frame object with the one in the cache.
  EXPECT_EQ(t->getBackgroundSpriteForState(ControlState::Highlighted)->getSpriteFrame(),
            eng.frames.spriteFrameByName("btn_a_sel.png"));
  for (ControlState s : {ControlState::Normal, ControlState::Highlighted, ControlState::Disabled})
    EXPECT_EQ(t->getTitleBMFontForState(s), "font/title_font.fnt");
  game::ButtonParams none;
  none.btnImgName = "missing.png";
  EXPECT_FALSE(util().createCCControlButtonByTable(none));

  // Titles: normal, selected and disabled; the highlighted state keeps falling back to normal.
  auto c = host::ControlButton::create("old", "", 12);
  // This state gets a title of its own first. Without it the getter would fall back to the normal
  // title, and the test could not see whether the helper had overwritten the highlighted one.
  c->setTitleForState("lit", ControlState::Highlighted);
  util().setCCControlButtonTitle(c, "新", 20);
  EXPECT_EQ(c->getTitleForState(ControlState::Normal), "新");
  EXPECT_EQ(c->getTitleForState(ControlState::Selected), "新");
  EXPECT_EQ(c->getTitleForState(ControlState::Disabled), "新");
  EXPECT_EQ(c->getTitleForState(ControlState::Highlighted), "lit");
  EXPECT_EQ(c->getTitleTTFSizeForState(ControlState::Disabled), 20);

  // The third image name is left out, so the disabled state has to reuse the first.
  util().setCCControlButtonBackground(c, "btn_a.png", "btn_a_sel.png");
  EXPECT_EQ(c->getBackgroundSpriteForState(ControlState::Disabled)->getSpriteFrame(),
            eng.frames.spriteFrameByName("btn_a.png"))
      << "the disabled frame defaults to the normal one";
  EXPECT_EQ(c->getBackgroundSpriteForState(ControlState::Highlighted)->getSpriteFrame(),
            eng.frames.spriteFrameByName("btn_a_sel.png"));
}

TEST_F(GameUtilTest, EditBoxDefaults) {
  game::EditBoxParams p;
  // The background is the only value given; what is checked below comes from defaults written into
  // p or from the frame.
  p.bgFileName = "box_bg.png";
  auto box = util().createEditBox(p);
  ASSERT_TRUE(box);
  EXPECT_EQ(p.size, (engine::Size{200, 40}));
  EXPECT_EQ(p.fontSize, 18);
  EXPECT_EQ(p.placeHolder, "输入文字");
  EXPECT_EQ(p.maxLength, 12);
  EXPECT_EQ(p.returnType, host::KeyboardReturnType::Done);
  EXPECT_TRUE(p.scriptEditBoxHandler);
  // The text stays unset in the parameters, although the box itself reports an empty string.
  EXPECT_FALSE(p.text);
  // Half of 200 x 40, so the box is placed by its centre with its lower left corner at the origin.
  EXPECT_EQ(box->getPosition(), (engine::Vec2{100, 20}));
  EXPECT_EQ(box->getPlaceHolder(), "输入文字");
  EXPECT_EQ(box->getMaxLength(), 12);
  EXPECT_EQ(box->getText(), "");
  box->beginEditing();
  // Thirteen characters go in and twelve stay. Each takes three bytes in UTF-8, so a limit counted
  // in bytes would have cut the text after four.
  box->insertText("一二三四五六七八九十一二三");
  box->endEditing();
  EXPECT_EQ(box->getText(), "一二三四五六七八九十一二") << "12 characters at most";

  game::EditBoxParams missing;
  missing.bgFileName = "no_such.png";
  EXPECT_FALSE(util().createEditBox(missing));
}

TEST_F(GameUtilTest, QualityColours) {
  struct Case {
    long long index;
    engine::Color3B color;
  };
  const engine::Color3B row1{219, 231, 241};
  // Indexes 1 to 6 pick their own row; 0, 7 and 8 fall back to row 1 instead of failing.
  const Case cases[] = {{0, row1}, {1, row1}, {3, {16, 168, 255}}, {6, {238, 35, 35}}, {7, row1}, {8, row1}};
  auto label = engine::LabelTTF::create("x");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.index);
    // Reset to a colour none of the cases expects. Several of them share row 1, and a call that
    // did nothing would otherwise pass on the colour left by the one before.
    label->setColor(engine::colors::black);
    util().setLabelColorByQuality(label, c.index);
    EXPECT_EQ(label->getColor(), c.color);
  }
  // A card config row's quality q picks row q + 1; no row picks row 1.
  json row{{"quality", "4"}};
  util().setHeroNameColorByQuality(label, &row);
  EXPECT_EQ(label->getColor(), (engine::Color3B{255, 152, 31}));
  util().setHeroNameColorByQuality(label);
  EXPECT_EQ(label->getColor(), row1);
}

TEST_F(GameUtilTest, BitmapFontColours) {
  game::LabelParams p;
  p.text = "12345";
  auto label = util().createLabelBMFont(p);
  ASSERT_TRUE(label);
  // The colours are set glyph by glyph, so the counts below need one glyph for each of the five
  // characters.
  ASSERT_EQ(label->glyphs().size(), 5u);
  const engine::Color3B red{255, 0, 0}, green{0, 255, 0}, blue{0, 0, 255};
  // Reads the glyphs afresh on each call, since every step below builds on the colours left by the
  // previous one.
  auto colours = [&] {
    std::vector<engine::Color3B> out;
    for (auto& g : label->glyphs()) out.push_back(g->getColor());
    return out;
  };
  // The number counts glyphs from the end: with 5 glyphs and 2, the first 3 turn red and the last
  // 2 green.
  util().setBMFontColor(label, red, 2, green);
  EXPECT_EQ(colours(), (std::vector<engine::Color3B>{red, red, red, green, green}));
  util().setBMFontColor(label, blue, 2);
  EXPECT_EQ(colours(), (std::vector<engine::Color3B>{blue, blue, blue, green, green})) << "the last two keep theirs";
  // Without a count the whole label is coloured, including the two glyphs spared before.
  util().setBMFontColor(label, red);
  EXPECT_EQ(colours(), (std::vector<engine::Color3B>(5, red)));
}

TEST_F(GameUtilTest, TouchWrapper) {
  auto scene = engine::Scene::create();
  eng.director.runWithScene(scene);
  auto icon = engine::Node::create();
  // At half scale the 80 x 80 node covers 40 x 40 around (200, 200), so from 180 to 220 on both
  // axes. That puts (205, 205) inside, and (260, 260) and (400, 400) outside.
  icon->setContentSize({80, 80});
  icon->setAnchorPoint({0.5f, 0.5f});
  icon->setPosition(200, 200);
  icon->setScale(0.5f);
  scene->addChild(icon, 3);
  std::vector<std::string> heard;
  // Each entry records the event name, the data handed back and whether the node passed is the
  // wrapped one, so a single comparison at the end covers all three.
  util().touchWrapper(icon, json{{"id", 5}}, [&](engine::Node& node, const json& data, std::string_view event) {
    heard.push_back(std::string(event) + " " + data.dump() + (&node == icon.get() ? " icon" : ""));
  });
  // The wrapper puts a layer between the node and its old parent. The layer has to take over the z
  // order of 3, or the node would change its place among its siblings.
  auto* layer = icon->getParent();
  ASSERT_NE(layer, scene.get());
  EXPECT_EQ(layer->getParent(), scene.get());
  EXPECT_EQ(layer->getZOrder(), 3);
  // The node stays where it was on the screen.
  EXPECT_EQ(icon->convertToWorldSpace({40, 40}), (engine::Vec2{200, 200}));

  auto& touches = eng.director.getTouchDispatcher();
  touches.touchBegan(1, {205, 205});
  // While pressed the node grows by a tenth of its own scale, 0.5 x 1.1 = 0.55, and not to a fixed
  // size.
  EXPECT_FLOAT_EQ(icon->getScale(), 0.55f);
  touches.touchEnded(1, {205, 205});
  EXPECT_FLOAT_EQ(icon->getScale(), 0.5f);
  // Began inside, ended outside: cancelled, scale restored.
  touches.touchBegan(1, {205, 205});
  touches.touchEnded(1, {400, 400});
  EXPECT_FLOAT_EQ(icon->getScale(), 0.5f);
  // Began outside: not claimed, nothing heard.
  touches.touchBegan(1, {260, 260});
  touches.touchEnded(1, {205, 205});
  // Three gestures give two entries: the one that began outside leaves no trace although it ended
  // on the node.
  EXPECT_EQ(heard, (std::vector<std::string>{"touched {\"id\":5} icon", "touchCancelled {\"id\":5} icon"}));

  // A node without a parent is left as it is.
  auto loose = engine::Node::create();
  // With no parent there is nowhere to insert a layer, so the call returns without adding one.
  util().touchWrapper(loose, nullptr, nullptr);
  EXPECT_EQ(loose->getParent(), nullptr);
}

}  // namespace
}  // namespace game_test
