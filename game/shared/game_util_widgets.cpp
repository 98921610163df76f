// game_util: buttons, edit boxes, labels, rich text, quality colours and the touch wrapper.
#include <algorithm>

#include "engine/core/layer.h"
#include "engine/platform/loose.h"
#include "engine/render/label_bmfont.h"
#include "engine/render/scale9_sprite.h"
#include "engine/render/sprite.h"
#include "engine/render/sprite_frame_cache.h"
#include "game/game_display_tables.h"
#include "game/shared/debug.h"
#include "game/shared/game_util.h"
#include "game/shared/trackback.h"
#include "host/ui/control_button.h"
#include "host/ui/rich_label.h"

namespace game {

namespace gc = game_config;
using host::ControlState;

namespace {

// The two lists differ on purpose of use: titles set by setCCControlButtonTitle cover Selected but
// not Highlighted, while backgrounds and bitmap title fonts cover Highlighted but not Selected.
constexpr ControlState kTitleStates[] = {ControlState::Normal, ControlState::Selected,
                                         ControlState::Disabled};
constexpr ControlState kBackgroundStates[] = {ControlState::Normal, ControlState::Highlighted,
                                              ControlState::Disabled};

// Writes the default into the caller's struct, so after the call the caller can read what was
// used. A value already present is kept, even an empty string. The returned reference points into
// the struct and is good only while the struct lives and the field isn't reset.
template <class T>
T& fill(std::optional<T>& field, T value) {
  if (!field) field = std::move(value);
  return *field;
}

}  // namespace

// ---- Buttons -------------------------------------------------------------------------------

void GameUtil::setCCControlButtonTitle(const std::shared_ptr<host::ControlButton>& button,
                                       const std::string& title,
                                       std::optional<float> size) const {
  if (!button) return;
  const std::string font(gc::GAME_FONT.m_default_fontname);
  for (ControlState s : kTitleStates) {
    button->setTitleForState(title, s);
    button->setTitleTTFForState(font, s);
    // Without a size each state keeps the size it had.
    if (size) button->setTitleTTFSizeForState(*size, s);
  }
}

void GameUtil::setCCControlButtonBackground(const std::shared_ptr<host::ControlButton>& button,
                                            const std::string& normalFrame,
                                            const std::string& highlightedFrame,
                                            const std::string& disabledFrame) const {
  // An empty normal frame stops everything, even when the other two are given, because it is also
  // their fallback.
  if (!button || normalFrame.empty()) return;
  // The order has to match kBackgroundStates, since the loop pairs name and state by index.
  // Pointers spare copying the strings.
  const std::string* names[] = {&normalFrame, highlightedFrame.empty() ? &normalFrame : &highlightedFrame,
                                disabledFrame.empty() ? &normalFrame : &disabledFrame};
  for (size_t i = 0; i < 3; ++i) {
    // A frame that can't be made leaves that state's background as it was, and the other states
    // are still set.
    if (auto bg = nineOf(*names[i])) button->setBackgroundSpriteForState(std::move(bg), kBackgroundStates[i]);
  }
}

// Returns null when the frame name is unknown, so callers have to check before attaching the
// button.
std::shared_ptr<host::ControlButton> GameUtil::createCCControlButton(const std::string& frameName,
                                                                     const std::string& title,
                                                                     ButtonHandler handler) const {
  engine::SpriteFramePtr frame = frames_.spriteFrameByName(frameName);
  if (!frame) return nullptr;
  // Read before the frame is moved into the sprite below; afterwards the pointer is empty.
  engine::Size size = frame->originalSize;
  auto button = host::ControlButton::create(title, std::string(gc::TYPE_FACE_TABLE.Arial_BoldMT), 16,
                                            engine::Scale9Sprite::createWithSpriteFrame(std::move(frame)));
  button->setTouchPriority(gc::GLOBAL_TOUCH_PRIORITY - 2);
  button->setPreferredSize(size);
  if (handler) button->setTouchUpInsideHandler(guarded("control button", std::move(handler)));
  return button;
}

// Only touchPriority is written back to params, and that happens even when the frame is missing
// and null is returned. Text, font and size use their defaults without storing them.
std::shared_ptr<host::ControlButton> GameUtil::createCCControlButtonByTable(ButtonParams& params) const {
  int priority = fill(params.touchPriority, -1);
  engine::SpriteFramePtr frame = frames_.spriteFrameByName(params.btnImgName);
  if (!frame) return nullptr;
  engine::Size size = frame->originalSize;
  auto button = host::ControlButton::create(params.text.value_or(""), params.fontType.value_or(""),
                                            params.fontSize.value_or(12),
                                            engine::Scale9Sprite::createWithSpriteFrame(std::move(frame)));
  button->setTitleColorForState(engine::colors::white, ControlState::Normal);
  // A picture of its own for the pressed state takes the place of the zoom effect. Zoom is turned
  // off as soon as a name is given, whether or not its frame is found.
  if (!params.btnImgNameSel.empty()) {
    if (auto bg = nineOf(params.btnImgNameSel)) button->setBackgroundSpriteForState(std::move(bg), ControlState::Highlighted);
    button->setTitleColorForState(engine::colors::white, ControlState::Highlighted);
    button->setZoomOnTouchDown(false);
  }
  if (!params.btnImgNameDis.empty()) {
    if (auto bg = nineOf(params.btnImgNameDis)) button->setBackgroundSpriteForState(std::move(bg), ControlState::Disabled);
    button->setTitleColorForState(engine::colors::white, ControlState::Disabled);
    // A disabled picture alone is also enough to turn the zoom off.
    button->setZoomOnTouchDown(false);
  }
  button->setTouchPriority(priority);
  button->setPreferredSize(size);
  // The handler is copied, not moved, so the same params can build another button.
  if (params.callFunc) button->setTouchUpInsideHandler(guarded("control button", params.callFunc));
  // Comes last and gives the Normal, Highlighted and Disabled titles the default bitmap font, on
  // top of the font name passed at creation.
  setControlButtonTitleBMFont(button);
  return button;
}

void GameUtil::setControlButtonTitleBMFont(const std::shared_ptr<host::ControlButton>& button,
                                           const std::string& fontFile) const {
  if (!button) return;
  for (ControlState s : kBackgroundStates) button->setTitleBMFontForState(fontFile, s);
}

// Only "normal" sets all three flags; "selected" doesn't touch the grey flag and "disable" doesn't
// touch the selected one. Going through "normal" between two other states therefore gives a known
// start. An unknown state is logged and changes nothing.
void GameUtil::setCCControlButtonState(const std::shared_ptr<host::ControlButton>& button,
                                       std::string_view state) const {
  cclog("setCCControlButtonState", state);
  if (!button) return;
  if (state == "normal") {
    button->setGrey(false);
    button->setSelected(false);
    button->setEnabled(true);
  } else if (state == "selected") {
    button->setSelected(true);
    // A selected button can't be pressed again but isn't greyed here, which sets it apart from a
    // disabled one.
    button->setEnabled(false);
  } else if (state == "disable") {
    button->setGrey(true);
    button->setEnabled(false);
  }
}

// Leaves the selected flag alone, unlike setCCControlButtonState with "normal".
void GameUtil::setCCControlButtonEnabled(const std::shared_ptr<host::ControlButton>& button,
                                         bool enabled) const {
  if (!button) return;
  button->setGrey(!enabled);
  button->setEnabled(enabled);
}

// ---- Edit box ------------------------------------------------------------------------------

std::shared_ptr<host::EditBox> GameUtil::createEditBox(EditBoxParams& params) const {
  engine::SpriteFramePtr frame = frames_.spriteFrameByName(params.bgFileName);
  // Returns before any default is filled in, so params is unchanged when the background frame is
  // missing.
  if (!frame) return nullptr;
  // The box takes the size of its background picture unless the caller gives one. It must be read
  // before the frame is moved below.
  engine::Size size = fill(params.size, frame->originalSize);
  float fontSize = fill(params.fontSize, 18.f);
  engine::Color3B fontColor = fill(params.fontColor, engine::colors::white);
  const std::string& placeHolder = fill(params.placeHolder, std::string("输入文字"));
  engine::Color3B placeholderColor = fill(params.placeholderFontColor, engine::Color3B{180, 180, 180});
  int maxLength = fill(params.maxLength, 12);
  host::KeyboardReturnType returnType = fill(params.returnType, host::KeyboardReturnType::Done);
  host::EditBoxInputMode inputMode = fill(params.inputMode, host::EditBoxInputMode::SingleLine);
  // An empty handler becomes one that does nothing, so the guarded wrapper registered below has
  // something to call.
  if (!params.scriptEditBoxHandler) params.scriptEditBoxHandler = [](std::string_view, host::EditBox&) {};

  auto box = host::EditBox::create(size, engine::Scale9Sprite::createWithSpriteFrame(std::move(frame)));
  box->setPreferredSize(size);
  // The position is half the box's own size: a 200x40 box goes to (100, 20), which suits a parent
  // of the same size. Callers with another layout move it afterwards.
  box->setPosition(size.width / 2, size.height / 2);
  box->setFontSize(fontSize);
  box->setFontColor(fontColor);
  box->setPlaceHolder(placeHolder);
  box->setPlaceholderFontColor(placeholderColor);
  box->setMaxLength(maxLength);
  box->setReturnType(returnType);
  box->setInputMode(inputMode);
  box->registerScriptEditBoxHandler(guarded("edit box", params.scriptEditBoxHandler));
  // Text has no default and isn't written back; when absent, setText isn't called.
  if (params.text) box->setText(*params.text);
  return box;
}

// ---- Labels --------------------------------------------------------------------------------

engine::LabelTTFPtr GameUtil::createLabelTTF(LabelParams& params) const {
  // The text and font name are references into params, not copies; filling the other fields
  // doesn't disturb them.
  const std::string& text = fill(params.text, std::string());
  engine::Color3B color = fill(params.color, engine::colors::white);
  float scale = fill(params.scale, 1.f);
  float fontSize = fill(params.fontSize, 10.f);
  const std::string& fontName = fill(params.fontName, std::string(gc::TYPE_FACE_TABLE.Helvetica));
  auto label = engine::LabelTTF::create(text, fontName, fontSize);
  label->setColor(color);
  label->setScale(scale);
  return label;
}

// Uses fnt and leaves fontName and fontSize untouched, since size comes from the font file and the
// scale. The defaults are already stored in params when a failed creation returns null.
std::shared_ptr<engine::LabelBMFont> GameUtil::createLabelBMFont(LabelParams& params) const {
  const std::string& fnt = fill(params.fnt, std::string("font/comm_literal.fnt"));
  const std::string& text = fill(params.text, std::string());
  engine::Color3B color = fill(params.color, engine::colors::white);
  float scale = fill(params.scale, 1.f);
  auto label = engine::LabelBMFont::create(text, fnt);
  if (!label) return nullptr;
  label->setColor(color);
  label->setScale(scale);
  return label;
}

engine::NodePtr GameUtil::createLabel(LabelParams& params) const {
  // A missing type means a bitmap label. Any type other than "bmfont", misspelt ones included,
  // gives a TTF label. The bitmap path can return null.
  if (!params.lableType || *params.lableType == "bmfont") return createLabelBMFont(params);
  return createLabelTTF(params);
}

std::shared_ptr<host::RichLabelTTF> GameUtil::createRichLabelTTF(RichLabelParams& params) const {
  const std::string& text = fill(params.text, std::string());
  float fontSize = fill(params.fontSize, 10.f);
  const std::string& fontName = fill(params.fontName, std::string("Arial-BoldMT"));
  engine::Color3B color = fill(params.color, engine::colors::white);
  std::shared_ptr<host::RichLabelTTF> label;
  // Tested from the most complete set down. Dimensions without a horizontal alignment are ignored,
  // and so is a vertical alignment when either of the other two is missing.
  if (params.textAlignment && params.verticalTextAlignment && params.dimensions) {
    label = host::RichLabelTTF::create(text, fontName, fontSize, *params.dimensions, *params.textAlignment,
                                       *params.verticalTextAlignment);
  } else if (params.textAlignment && params.dimensions) {
    label = host::RichLabelTTF::create(text, fontName, fontSize, *params.dimensions, *params.textAlignment);
  } else {
    label = host::RichLabelTTF::create(text, fontName, fontSize);
  }
  label->setColor(color);
  return label;
}

engine::NodePtr GameUtil::createCustomLabel(const CustomLabelParams& params) const {
  std::string text = params.text.value_or("");
  // An absent text and an empty one are treated alike, so the box below always has a line to fit
  // around.
  if (text.empty()) text = "无";
  const float labelWidth = params.labelWidth.value_or(100);
  const float offx = params.offx.value_or(0), offy = params.offy.value_or(0);
  auto box = nineOf(params.nineBg.value_or("public_9_32X32.png"));
  engine::SpriteFramePtr tabFrame = frames_.spriteFrameByName(params.bianqianBg.value_or("public_9_32X32.png"));
  // Both pictures are required and are checked before anything is built, so a failure leaves no
  // half-made container.
  if (!box || !tabFrame) return nullptr;

  RichLabelParams rich;
  rich.text = text;
  // The text is 10 narrower than the box, which leaves a margin of 5 on each side when the label
  // takes the full width. Its height is read back from the finished label below and drives the
  // rest of the layout.
  rich.dimensions = engine::Size{labelWidth - 10, 0};
  rich.textAlignment = engine::TextHAlignment::Left;
  rich.color = engine::Color3B{221, 221, 192};
  rich.fontSize = 10;
  rich.fontName = "Arial-BoldMT";
  auto label = createRichLabelTTF(rich);
  const engine::Size s = label->getContentSize();

  auto container = engine::Node::create();
  // For a label of 90x40 at the default width of 100 the container is 90x70. The box is 100x50
  // around (45, 25), so it fills heights 0 to 50 and sticks out 5 at either side, and the upper 20
  // stay free for the tab.
  container->setContentSize({s.width, s.height + 30});
  container->setAnchorPoint({0.5f, 0.5f});

  box->setPreferredSize({labelWidth, s.height + 10});
  box->setPosition(s.width / 2, s.height / 2 + 5);
  // Children at the same z order draw in the order they were added: box, text, tab, then caption.
  // Changing the order would hide the text behind the box.
  container->addChild(box);
  label->setPosition(s.width / 2, s.height / 2 + 5);
  container->addChild(label);

  auto tab = engine::Sprite::createWithSpriteFrame(std::move(tabFrame));
  const engine::Size t = tab->getContentSize();
  // Puts the tab in the container's upper left corner. The offsets from params move the tab alone,
  // not the box or the text.
  tab->setPosition(t.width / 2 + offx, s.height + 30 - t.height / 2 + offy);
  container->addChild(tab);

  if (params.title) {
    LabelParams caption;
    caption.text = *params.title;
    caption.fontSize = 10;
    caption.color = engine::Color3B{246, 221, 154};
    auto title = createLabelTTF(caption);
    // Placed from the tab's size, 5 left of and 5 below the centre the tab has at zero offsets.
    title->setPosition(t.width / 2 - 5, s.height + 30 - t.height / 2 - 5);
    container->addChild(title);
  }
  return container;
}

// ---- Colour --------------------------------------------------------------------------------

void GameUtil::setHeroNameColorByQuality(const engine::NodePtr& label, const json* cardConfigRow) const {
  if (!label) return;
  // Row 1 is used when there is no config row or its quality isn't a number.
  long long index = 1;
  if (cardConfigRow) {
    if (auto q = engine::loose::toNumber(engine::loose::field(*cardConfigRow, "quality"))) {
      // Any number naming no row gives row 1, as the absent quality does.
      const int rows = static_cast<int>(gc::HERO_QUALITY_COLOR_TABLE.size());
      // Quality counts from 0 and the table from 1, so quality 3 picks row 4.
      index = engine::loose::wholeInt(*q, 0, 0, rows - 1) + 1;
    }
  }
  setLabelColorByQuality(label, index);
}

void GameUtil::setLabelColorByQuality(const engine::NodePtr& label, long long index) const {
  if (!label) return;
  const gc::HeroQualityRow* row = gc::HERO_QUALITY_COLOR_TABLE.find(index);
  // An index without a row falls back to row 1. That row must exist in the table, because the
  // result is used without a further check.
  if (!row) row = gc::HERO_QUALITY_COLOR_TABLE.find(1);
  label->setColor(row->color);
}

// Colours the text in two runs, for example a number and its unit. With 5 glyphs and a lastCount
// of 2, glyphs 0 to 2 get colour and glyphs 3 and 4 get lastColour.
void GameUtil::setBMFontColor(const std::shared_ptr<engine::LabelBMFont>& label, engine::Color3B colour,
                              int lastCount, std::optional<engine::Color3B> lastColour) const {
  if (!label) return;
  const auto& glyphs = label->glyphs();
  const size_t n = glyphs.size();
  // Both limits matter: a negative count would turn into a huge size_t, and a count above n would
  // make n - last wrap around below.
  const size_t last = std::min(n, static_cast<size_t>(std::max(0, lastCount)));
  for (size_t i = 0; i < n; ++i) {
    if (i < n - last) {
      // Without lastColour the closing glyphs keep the colour they have.
      glyphs[i]->setColor(colour);
    } else if (lastColour) {
      glyphs[i]->setColor(*lastColour);
    }
  }
}

// ---- Touch ---------------------------------------------------------------------------------

void GameUtil::touchWrapper(const engine::NodePtr& node, json data, TouchWrapperHandler handler) const {
  if (!node) return;
  engine::Node* parent = node->getParent();
  // The node must already be attached, because the layer is put in its place under the same
  // parent. Calling this earlier does nothing.
  if (!parent) return;
  auto layer = engine::Layer::create();
  // All of these have to be read before the move, since the node's anchor and position are
  // overwritten below.
  const engine::Vec2 position = node->getPosition();
  const engine::Vec2 anchor = node->getAnchorPoint();
  const engine::Size size = node->getContentSize();
  const bool ignoreAnchor = node->isIgnoreAnchorPointForPosition();
  const int z = node->getZOrder();

  // The layer takes the node's place; it places itself by the node's anchor as the node did,
  // so the node stays where it was on the screen.
  engine::NodePtr keep = node;
  parent->addChild(layer, z);
  // The copy in keep owns the node between its two parents; without it, leaving the first could
  // destroy it. Passing false keeps the node's running actions.
  node->removeFromParentAndCleanup(false);
  layer->addChild(node);
  // A centred anchor makes the node grow evenly from its middle when it is pressed.
  node->setAnchorPoint({0.5f, 0.5f});
  node->setPosition(size.width / 2, size.height / 2);
  layer->setContentSize(size);
  layer->ignoreAnchorPointForPosition(ignoreAnchor);
  layer->setAnchorPoint(anchor);
  layer->setPosition(position);

  // The resting scale is taken once, here. A scale set on the node later is replaced by this one
  // at the end of the next touch.
  const float restX = node->getScaleX(), restY = node->getScaleY();
  std::weak_ptr<engine::Node> weakNode = node;
  // The layer owns this handler, so a shared pointer to the layer inside it would keep the layer
  // alive for good.
  std::weak_ptr<engine::Layer> weakLayer = layer;
  layer->registerScriptTouchHandler(
      guarded("touch wrapper",
              [weakNode, weakLayer, restX, restY, data = std::move(data), handler = std::move(handler)](
                  engine::TouchEvent event, float x, float y) {
                auto target = weakNode.lock();
                auto holder = weakLayer.lock();
                if (!target || !holder) return false;
                // The node's bounding box is in the layer's coordinates, hence the conversion. It
                // follows the current scale, so a node 100 wide is tested as 110 wide while it is
                // pressed.
                const bool inside =
                    target->boundingBox().containsPoint(holder->convertToNodeSpace({x, y}));
                if (event == engine::TouchEvent::Began) {
                  // Returning false declines the touch, so a hidden layer or a touch beside the
                  // node is left to others and the node isn't enlarged.
                  if (!holder->isVisible() || !inside) return false;
                  target->setScale(restX * 1.1f, restY * 1.1f);
                  return true;
                }
                if (event == engine::TouchEvent::Moved) return false;
                // Reached by events other than Began and Moved. If the layer was hidden during the
                // touch the handler isn't called, but the scale is still restored. The locked
                // pointers keep node and layer alive even when the handler removes them, so the
                // line after it stays valid.
                if (holder->isVisible() && handler) handler(*target, data, inside ? "touched" : "touchCancelled");
                target->setScale(restX, restY);
                return false;
              }),
      false, 1, false);
  layer->setTouchEnabled(true);
}

}  // namespace game
