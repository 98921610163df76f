// `game_util` (module `shared/game_util`): the shared toolkit of game-specific interface
// operations, one object per application context (ctx.game_util). Its operations keep no
// state; each builder returns its new node unattached, or nothing when a frame it needs is
// missing from the context's sprite-frame cache (loaded by the calling screen).
//
// Builders that take a parameter struct write every default they apply back into the
// caller's struct (all but createCustomLabel), so the caller sees the values the node was
// built with.
//
// The operations are split by topic over several files: game_util_widgets.cpp holds the
// buttons, edit boxes, labels, rich text, quality colours and the touch wrapper.
#pragma once
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "engine/core/math.h"
#include "engine/core/node.h"
#include "engine/render/label_ttf.h"
#include "game/shared/game_util_anim.h"
#include "game/shared/game_util_cells.h"
#include "game/shared/game_util_chains.h"
#include "game/shared/game_util_combat.h"
#include "game/shared/game_util_icons.h"
#include "game/shared/game_util_numbers.h"
#include "game/shared/game_util_preview.h"
#include "game/shared/game_util_quickbuy.h"
#include "game/shared/game_util_rewards.h"
#include "game/shared/game_util_suits.h"
#include "game/shared/game_util_tips.h"
#include "host/ui/edit_box.h"

namespace engine {
class LabelBMFont;
class Scale9Sprite;
class SpriteFrameCache;
}  // namespace engine

namespace host {
class ControlButton;
class RichLabelTTF;
}  // namespace host

namespace game {

class AppContext;
using json = nlohmann::json;

using ButtonHandler = std::function<void(host::ControlButton& sender)>;

// createCCControlButtonByTable.
struct ButtonParams {
  std::optional<std::string> text;
  std::optional<std::string> fontType;
  std::optional<float> fontSize;
  std::string btnImgName;     // required: the normal background frame
  std::string btnImgNameSel;  // the highlighted background frame ("" none)
  std::string btnImgNameDis;  // the disabled background frame ("" none)
  std::optional<int> touchPriority;  // default -1
  ButtonHandler callFunc;            // touch-up-inside
};

// createEditBox.
struct EditBoxParams {
  std::string bgFileName;  // required: the background frame (a nine-patch of it)
  std::optional<engine::Size> size;             // default: the frame's size
  std::optional<float> fontSize;                // 18
  std::optional<engine::Color3B> fontColor;     // white
  std::optional<std::string> placeHolder;       // "输入文字"
  std::optional<engine::Color3B> placeholderFontColor;  // (180, 180, 180)
  std::optional<int> maxLength;                         // 12
  std::optional<host::KeyboardReturnType> returnType;   // Done
  std::optional<host::EditBoxInputMode> inputMode;      // single line
  host::EditBox::Handler scriptEditBoxHandler;          // default: one with no visible effect
  std::optional<std::string> text;                      // set only when given
};

// createLabelTTF, createLabelBMFont and createLabel (which picks one by lableType: absent or
// "bmfont" a bitmap-font label, anything else, "" too, a TrueType label).
struct LabelParams {
  std::optional<std::string> lableType;
  std::optional<std::string> text;            // ""
  std::optional<engine::Color3B> color;       // white
  std::optional<float> scale;                 // 1
  std::optional<float> fontSize;              // TrueType: 10
  std::optional<std::string> fontName;        // TrueType: Helvetica of TYPE_FACE_TABLE
  std::optional<std::string> fnt;             // bitmap font: "font/comm_literal.fnt"
};

// createRichLabelTTF. The label is built from (text, font, size), from those with the
// dimensions and the horizontal alignment, or with the vertical alignment as well, as far as
// the fields are given (see createRichLabelTTF).
struct RichLabelParams {
  std::optional<std::string> text;       // "" (RichTextMarkup)
  std::optional<float> fontSize;         // 10
  std::optional<std::string> fontName;   // "Arial-BoldMT"
  std::optional<engine::Color3B> color;  // white: the colour of unmarked text
  std::optional<engine::Size> dimensions;  // height 0: as tall as the wrapped text
  std::optional<engine::TextHAlignment> textAlignment;
  std::optional<engine::TextVAlignment> verticalTextAlignment;
};

// createCustomLabel (its defaults are not written back).
struct CustomLabelParams {
  std::optional<std::string> text;        // "无" (also for "")
  std::optional<std::string> title;       // the tab's caption
  std::optional<std::string> nineBg;      // "public_9_32X32.png"
  std::optional<std::string> bianqianBg;  // "public_9_32X32.png"
  std::optional<float> labelWidth;        // 100
  std::optional<float> offx, offy;        // 0
};

// touchWrapper's handler: (node, data, "touched" or "touchCancelled").
using TouchWrapperHandler =
    std::function<void(engine::Node& node, const json& data, std::string_view event)>;

// The animation builders and node actions, the numbers and progress displays, and the tips
// and red points come from the bases (game_util_anim.h, game_util_numbers.h, game_util_tips.h).
// The chain and suit rules, the stat previews and the older combat helpers come from
// game_util_chains.h, game_util_suits.h, game_util_preview.h and game_util_combat.h. Icons,
// rewards, list cells and the description / quick-buy / server dispatch come from
// game_util_icons.h, game_util_rewards.h, game_util_cells.h and game_util_quickbuy.h.
class GameUtil : public GameUtilAnim,
                 public GameUtilNumbers,
                 public GameUtilTips,
                 public GameUtilChains,
                 public GameUtilSuits,
                 public GameUtilPreview,
                 public GameUtilCombat,
                 public GameUtilIcons,
                 public GameUtilRewards,
                 public GameUtilCells,
                 public GameUtilQuickbuy {
 public:
  explicit GameUtil(AppContext& ctx);
  GameUtil(const GameUtil&) = delete;
  GameUtil& operator=(const GameUtil&) = delete;

  // ---- Buttons ----
  // Title text for the normal, selected and disabled states (not highlighted), the title font
  // m_default_fontname of GAME_FONT for the same three and, when given, that font size.
  void setCCControlButtonTitle(const std::shared_ptr<host::ControlButton>& button,
                               const std::string& title,
                               std::optional<float> size = std::nullopt) const;
  // Nine-patch backgrounds from frame names for normal, highlighted and disabled; the last two
  // default to the normal one. Nothing without a button or a normal frame name.
  void setCCControlButtonBackground(const std::shared_ptr<host::ControlButton>& button,
                                    const std::string& normalFrame,
                                    const std::string& highlightedFrame = {},
                                    const std::string& disabledFrame = {}) const;
  // A button titled in Arial_BoldMT at 16 over a nine-patch of the frame, at the touch
  // priority GLOBAL_TOUCH_PRIORITY - 2, its preferred size the frame's; nothing when the frame
  // is missing.
  std::shared_ptr<host::ControlButton> createCCControlButton(const std::string& frameName,
                                                             const std::string& title,
                                                             ButtonHandler handler) const;
  std::shared_ptr<host::ControlButton> createCCControlButtonByTable(ButtonParams& params) const;
  void setControlButtonTitleBMFont(const std::shared_ptr<host::ControlButton>& button,
                                   const std::string& fontFile = "font/title_font.fnt") const;
  // "normal": grey off, selected off, enabled; "selected": selected on, disabled (grey
  // unchanged); "disable": grey on, disabled (selected unchanged); anything else changes
  // nothing. Logs one line per call.
  void setCCControlButtonState(const std::shared_ptr<host::ControlButton>& button,
                               std::string_view state) const;
  // true: grey off and enabled; false (the default): grey on and disabled.
  void setCCControlButtonEnabled(const std::shared_ptr<host::ControlButton>& button,
                                 bool enabled = false) const;

  // ---- Edit box ----
  std::shared_ptr<host::EditBox> createEditBox(EditBoxParams& params) const;

  // ---- Labels ----
  engine::LabelTTFPtr createLabelTTF(LabelParams& params) const;
  // Nothing when the font file is missing.
  std::shared_ptr<engine::LabelBMFont> createLabelBMFont(LabelParams& params) const;
  engine::NodePtr createLabel(LabelParams& params) const;
  std::shared_ptr<host::RichLabelTTF> createRichLabelTTF(RichLabelParams& params) const;
  // The tagged information box: a rich-text body in a nine-patch box with a tab sprite and an
  // optional caption above it; gives its container node, or nothing when a frame is missing.
  engine::NodePtr createCustomLabel(const CustomLabelParams& params) const;

  // ---- Colour ----
  // Row quality + 1 of HERO_QUALITY_COLOR_TABLE for a card config row (row 1 without one).
  void setHeroNameColorByQuality(const engine::NodePtr& label,
                                 const json* cardConfigRow = nullptr) const;
  // The colour of row `index` of HERO_QUALITY_COLOR_TABLE; an index naming no row uses row 1.
  void setLabelColorByQuality(const engine::NodePtr& label, long long index) const;
  // Colours the character sprites of a bitmap-font label in order: all but the last
  // `lastCount` get `colour`; the last `lastCount` get `lastColour` when given and keep their
  // colour otherwise.
  void setBMFontColor(const std::shared_ptr<engine::LabelBMFont>& label, engine::Color3B colour,
                      int lastCount = 0,
                      std::optional<engine::Color3B> lastColour = std::nullopt) const;

  // ---- Touch ----
  // Makes the node a press-to-scale touch target: it moves into a new touch layer that takes
  // its place in its parent (same position, anchor and size, so the node stays where it was);
  // a touch that begins on the node scales it by 1.1 until it ends, then the handler hears
  // "touched" (ended on the node) or "touchCancelled" (ended elsewhere). A node without a
  // parent is left as it is.
  void touchWrapper(const engine::NodePtr& node, json data, TouchWrapperHandler handler) const;

 private:
  // A nine-patch of a frame of the context's cache, or nothing.
  std::shared_ptr<engine::Scale9Sprite> nineOf(const std::string& frame) const;

  AppContext& ctx_;
  engine::SpriteFrameCache& frames_;
};

}  // namespace game
