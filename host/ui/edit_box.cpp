/*
 * Carries keyboard text from the event pump to the one focused edit box and runs that box's
 * editing session. The router holds the focused box weakly and turns pump events into insertText,
 * deleteBackward, finish or endEditing. The box keeps the real text in text_, and refresh derives
 * both labels from it. Focus and editing end together: focus ends the previous box, whose
 * endEditing calls blur in turn, and the checks at the top of each stop the calls from going
 * round.
 */
#include "host/ui/edit_box.h"

#include <limits>

#include "engine/platform/shared_instance.h"
#include "engine/render/clipping_rect_node.h"
#include "engine/render/event_pump.h"
#include "host/ui/utf8.h"

namespace host {
namespace {

constexpr float kPadding = 5.0f;
constexpr const char* kPasswordDot = "\xE2\x97\x8F";  // U+25CF

}  // namespace

// ---- Router ---------------------------------------------------------------------------------

using SharedRouter = engine::SharedInstance<TextInputRouter>;

TextInputRouter& TextInputRouter::shared() { return SharedRouter::get(); }

void TextInputRouter::resetShared() {
  // The pump's listener captures the router's raw pointer, so it comes off the pump before the
  // instance is dropped.
  if (TextInputRouter* old = SharedRouter::current()) old->install(false);
  SharedRouter::reset();
}

void TextInputRouter::connect(engine::SdlEventPump* pump) {
  // The listener leaves the old pump while pump_ still points to it. A box that is already focused
  // gets its listener on the new pump at once.
  install(false);
  pump_ = pump;
  if (focused()) install(true);
}

void TextInputRouter::install(bool on) {
  if (!pump_) return;
  if (on) {
    pump_->setTextInputListener([this](const engine::TextInputEvent& e) { deliver(e); });
  } else {
    pump_->setTextInputListener(nullptr);
  }
}

void TextInputRouter::focus(const std::shared_ptr<EditBox>& box) {
  auto current = focused();
  if (current == box) return;
  // The new box is stored before the old one ends editing. The old box's blur then finds that it
  // no longer has the focus and leaves the new one in place.
  focused_ = box;
  if (current) current->endEditing();
  install(box != nullptr);
}

void TextInputRouter::blur(const EditBox* box) {
  if (focused().get() != box) return;
  focused_.reset();
  install(false);
}

void TextInputRouter::deliver(const engine::TextInputEvent& event) {
  auto box = focused();
  if (!box) return;
  if (event.kind == engine::TextInputEvent::Kind::Text) {
    box->insertText(event.text);
    return;
  }
  switch (event.keycode) {
    case SDLK_BACKSPACE: box->deleteBackward(); break;
    case SDLK_RETURN:
    case SDLK_KP_ENTER: box->finish(); break;
    case SDLK_ESCAPE: box->endEditing(); break;
    default: break;
  }
}

// ---- Box ------------------------------------------------------------------------------------

std::shared_ptr<EditBox> EditBox::create(engine::Size size, engine::Scale9SpritePtr background) {
  auto box = std::make_shared<EditBox>();
  box->background_ = std::move(background);
  if (box->background_) {
    box->background_->setAnchorPoint({0, 0});
    box->addChild(box->background_, 0);
  }
  auto clip = engine::ClippingRectNode::create(size);
  // The tag is how setPreferredSize finds the clip again, so the clip must be a child before that
  // call, and no other child may take tag 1.
  clip->setTag(1);
  box->addChild(clip, 1);
  clip->addChild(box->label_);
  clip->addChild(box->placeholderLabel_);
  box->setPreferredSize(size);
  return box;
}

EditBox::EditBox() {
  ignoreAnchorPointForPosition(false);
  setAnchorPoint({0.5f, 0.5f});
  label_ = engine::LabelTTF::create("", "", 20, {}, engine::TextHAlignment::Left);
  label_->setAnchorPoint({0, 0.5f});
  placeholderLabel_ = engine::LabelTTF::create("", "", 20, {}, engine::TextHAlignment::Left);
  placeholderLabel_->setAnchorPoint({0, 0.5f});
  placeholderLabel_->setColor({180, 180, 180});
}

void EditBox::setPreferredSize(engine::Size size) {
  setContentSize(size);
  if (background_) background_->setPreferredSize(size);
  if (auto clip = getChildByTag(1)) clip->setContentSize(size);
  label_->setPosition(kPadding, size.height / 2);
  placeholderLabel_->setPosition(kPadding, size.height / 2);
}

void EditBox::setText(const std::string& text) {
  text_ = text;
  refresh();
}

void EditBox::setFontName(const std::string& name) { label_->setFontName(name); }
void EditBox::setFontSize(float size) { label_->setFontSize(size); }
void EditBox::setFontColor(engine::Color3B color) { label_->setColor(color); }

void EditBox::setPlaceHolder(const std::string& text) {
  placeholder_ = text;
  placeholderLabel_->setString(text);
}

void EditBox::setPlaceholderFontName(const std::string& name) { placeholderLabel_->setFontName(name); }
void EditBox::setPlaceholderFontSize(float size) { placeholderLabel_->setFontSize(size); }
void EditBox::setPlaceholderFontColor(engine::Color3B color) { placeholderLabel_->setColor(color); }

void EditBox::setInputFlag(EditBoxInputFlag flag) {
  inputFlag_ = flag;
  refresh();
}

// In password mode label_ holds the dots, so the dots are returned here and not the typed text.
const std::string& EditBox::shownText() const { return text_.empty() ? placeholder_ : label_->getString(); }

void EditBox::refresh() {
  if (inputFlag_ == EditBoxInputFlag::Password) {
    std::string dots;
    // Counts characters, not bytes: two Chinese characters take six bytes but give two dots. Each
    // dot is itself three bytes in UTF-8, hence the reserve.
    size_t n = utf8::length(text_);
    dots.reserve(n * 3);
    for (size_t i = 0; i < n; ++i) dots += kPasswordDot;
    label_->setString(dots);
  } else {
    label_->setString(text_);
  }
  label_->setVisible(!text_.empty());
  placeholderLabel_->setVisible(text_.empty());
}

void EditBox::send(std::string_view event) {
  if (!handler_) return;
  auto keep = shared_from_this();  // the handler may remove the box
  // Calling a copy lets the handler replace or unregister itself while it runs.
  auto fn = handler_;
  fn(event, *this);
}

void EditBox::changed() {
  refresh();
  send("changed");
}

void EditBox::beginEditing() {
  if (editing_) return;
  // Set before the focus moves, because the previous box reports "ended" during that call and its
  // handler could call back into this box.
  editing_ = true;
  TextInputRouter::shared().focus(std::static_pointer_cast<EditBox>(shared_from_this()));
  if (isRunning()) {
    std::weak_ptr<EditBox> weak = std::static_pointer_cast<EditBox>(shared_from_this());
    // Served before every other handler, never claiming: a touch outside the box ends editing.
    outside_.add(this, std::numeric_limits<int>::min(), false,
                 [weak](engine::TouchEvent ev, const engine::Touch& t) {
                   // Edges count as inside: for a 200 by 40 box a touch at (200, 40) keeps
                   // editing, one at (210, 20) ends it. Returning false leaves the touch to later
                   // handlers, so the same tap can still press a button.
                   auto self = weak.lock();
                   if (self && ev == engine::TouchEvent::Began && self->editing_) {
                     engine::Vec2 p = self->convertToNodeSpace(t.location);
                     engine::Size s = self->getContentSize();
                     if (p.x < 0 || p.y < 0 || p.x > s.width || p.y > s.height) self->endEditing();
                   }
                   return false;
                 });
  }
  send("began");
}

void EditBox::endEditing() {
  if (!editing_) return;
  // Cleared first, so a second endEditing or finish made from the "ended" handler returns at once
  // and the event is sent once per session.
  editing_ = false;
  outside_.remove();
  TextInputRouter::shared().blur(this);
  send("ended");
}

void EditBox::finish() {
  if (!editing_) return;
  // The "ended" handler may release the box, and "return" still has to be sent from it afterwards.
  auto keep = shared_from_this();
  endEditing();
  send("return");
}

void EditBox::insertText(std::string_view typed) {
  if (!editing_) return;
  auto keep = shared_from_this();
  // A line end is the return key in every mode but free text.
  size_t nl = typed.find_first_of("\r\n");
  // With no line end, substr takes the whole string. "ab\ncd" gives "ab" and then the return key,
  // and "cd" is dropped; in Any mode all of it is kept as text.
  std::string_view text = typed.substr(0, nl);
  bool ret = nl != std::string_view::npos && inputMode_ != EditBoxInputMode::Any;
  if (inputMode_ == EditBoxInputMode::Any && nl != std::string_view::npos) text = typed;
  if (!text.empty()) {
    if (maxLength_ > 0) {
      size_t have = utf8::length(text_);
      // setText does not cut, so the text may already be over the limit; the comparison gives 0
      // there instead of wrapping the unsigned subtraction. With a limit of 5 and 4 characters
      // present, typing "xyz" adds only "x".
      size_t room = have >= static_cast<size_t>(maxLength_) ? 0 : static_cast<size_t>(maxLength_) - have;
      text = utf8::prefix(text, room);
    }
    if (!text.empty()) {
      text_.append(text);
      changed();
    }
  }
  // If the "changed" handler has already ended editing, finish returns without sending anything.
  if (ret) finish();
}

void EditBox::deleteBackward() {
  if (!editing_ || text_.empty()) return;
  utf8::popBack(text_);
  changed();
}

void EditBox::setTouchPriority(int priority) {
  touchPriority_ = priority;
  touch_.setPriority(priority);
}

void EditBox::onEnter() {
  engine::Node::onEnter();
  std::weak_ptr<EditBox> weak = std::static_pointer_cast<EditBox>(shared_from_this());
  // Claims a touch that begins in the box but starts editing only when it is lifted inside, so a
  // drag that ends elsewhere opens nothing.
  touch_.add(this, touchPriority_, true, [weak](engine::TouchEvent ev, const engine::Touch& t) {
    auto self = weak.lock();
    if (!self) return false;
    engine::Vec2 p = self->convertToNodeSpace(t.location);
    engine::Size s = self->getContentSize();
    bool inside = p.x >= 0 && p.y >= 0 && p.x <= s.width && p.y <= s.height;
    if (ev == engine::TouchEvent::Began) return inside;
    if (ev == engine::TouchEvent::Ended && inside) self->beginEditing();
    return true;
  });
}

void EditBox::onExit() {
  // A box leaving the scene gives up the focus and its outside-touch handler, and still reports
  // "ended" if it was being edited.
  touch_.remove();
  endEditing();
  engine::Node::onExit();
}

}  // namespace host
