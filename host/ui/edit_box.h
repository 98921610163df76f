// A one-box text field over a nine-patch background.
//
// Tapping the box starts editing: it takes the keyboard focus (TextInputRouter), reports
// "began", and typed text arrives through insertText (SDL text input, IME text included) and
// deleteBackward; each change reports "changed". The return key (or finish()) ends editing:
// "ended" then "return". Tapping outside the box, or another box taking the focus, ends editing
// with "ended" only.
//
// The maximum length counts characters (UTF-8 code points, so one Chinese character is one);
// typed text that would pass it is cut at the limit. setText sets the text as given. Password
// mode shows one dot per character. While the box is empty the placeholder shows in its own font
// and colour.
#pragma once
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "engine/core/node.h"
#include "engine/render/label_ttf.h"
#include "engine/render/scale9_sprite.h"
#include "host/ui/touch_target.h"

namespace engine {
struct TextInputEvent;
class SdlEventPump;
}

namespace host {

class EditBox;

enum class EditBoxInputMode { Any, EmailAddress, Numeric, PhoneNumber, Url, Decimal, SingleLine };
enum class EditBoxInputFlag { Password, Sensitive, InitialCapsWord, InitialCapsSentence, InitialCapsAllCharacters };
enum class KeyboardReturnType { Default, Done, Send, Search, Go };

// Routes keyboard text to the edit box that has the focus. The default instance is connected
// to the SDL event pump by the application; tests use deliver() to type.
class TextInputRouter {
 public:
  static TextInputRouter& shared();
  static void resetShared();

  // Lets the router install its listener on the pump while a box has the focus (the pump
  // starts SDL text input then, and stops it when the listener is removed). The pump must
  // outlive the router's use of it; connect(nullptr) disconnects.
  void connect(engine::SdlEventPump* pump);

  void focus(const std::shared_ptr<EditBox>& box);
  // Drops the focus if `box` has it.
  void blur(const EditBox* box);
  std::shared_ptr<EditBox> focused() const { return focused_.lock(); }

  // A keyboard event for the focused box (text, backspace, return).
  void deliver(const engine::TextInputEvent& event);

 private:
  void install(bool on);

  engine::SdlEventPump* pump_ = nullptr;
  std::weak_ptr<EditBox> focused_;
};

class EditBox : public engine::Node {
 public:
  // Events reported to the handler: "began", "changed", "ended", "return".
  using Handler = std::function<void(std::string_view event, EditBox& box)>;

  static std::shared_ptr<EditBox> create(engine::Size size, engine::Scale9SpritePtr background);
  EditBox();

  void setText(const std::string& text);
  const std::string& getText() const { return text_; }
  void setFontName(const std::string& name);
  void setFontSize(float size);
  void setFontColor(engine::Color3B color);
  void setPlaceHolder(const std::string& text);
  const std::string& getPlaceHolder() const { return placeholder_; }
  void setPlaceholderFontName(const std::string& name);
  void setPlaceholderFontSize(float size);
  void setPlaceholderFontColor(engine::Color3B color);
  // 0 or below: no limit.
  void setMaxLength(int characters) { maxLength_ = characters; }
  int getMaxLength() const { return maxLength_; }
  void setInputFlag(EditBoxInputFlag flag);
  EditBoxInputFlag getInputFlag() const { return inputFlag_; }
  void setInputMode(EditBoxInputMode mode) { inputMode_ = mode; }
  EditBoxInputMode getInputMode() const { return inputMode_; }
  void setReturnType(KeyboardReturnType type) { returnType_ = type; }
  KeyboardReturnType getReturnType() const { return returnType_; }
  void setPreferredSize(engine::Size size);
  void registerScriptEditBoxHandler(Handler handler) { handler_ = std::move(handler); }
  void unregisterScriptEditBoxHandler() { handler_ = nullptr; }

  void setTouchPriority(int priority);
  int getTouchPriority() const { return touchPriority_; }

  // Editing.
  void beginEditing();
  // Ends editing without a return ("ended" only).
  void endEditing();
  bool isEditing() const { return editing_; }
  // Typed text (may hold several characters, or a line end, which acts as the return key).
  void insertText(std::string_view utf8);
  void deleteBackward();
  // The return key: "ended", then "return".
  void finish();

  // What the box shows now (text, dots, or the placeholder) and whether it is the placeholder.
  const std::string& shownText() const;
  bool showsPlaceholder() const { return text_.empty(); }
  const engine::LabelTTFPtr& textLabel() const { return label_; }
  const engine::LabelTTFPtr& placeholderLabel() const { return placeholderLabel_; }

  void onEnter() override;
  void onExit() override;

 private:
  void send(std::string_view event);
  void refresh();
  void changed();

  engine::Scale9SpritePtr background_;
  engine::LabelTTFPtr label_;
  engine::LabelTTFPtr placeholderLabel_;
  std::string text_;
  std::string placeholder_;
  int maxLength_ = 0;
  EditBoxInputFlag inputFlag_ = EditBoxInputFlag::InitialCapsAllCharacters;
  EditBoxInputMode inputMode_ = EditBoxInputMode::SingleLine;
  KeyboardReturnType returnType_ = KeyboardReturnType::Default;
  bool editing_ = false;
  int touchPriority_ = 0;
  TouchTarget touch_;
  TouchTarget outside_;  // ends editing on a touch elsewhere
  Handler handler_;
};

}  // namespace host
