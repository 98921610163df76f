/*
 * Shows the player's status card and keeps two regenerating resources counting while it is open.
 * The view fills its labels from one copy of the status, then asks the control to start the
 * countdowns, which write later values back to two of those labels. The portrait is drawn
 * separately, first when the control enters and again whenever another pop reports a new icon. The
 * control remembers that icon and passes it on to the main scene when this pop closes.
 */
#include "game/ui/game_setting/player_info/player_info.h"

#include <cmath>

#include "engine/platform/loose.h"
#include "engine/render/label_bmfont.h"
#include "engine/render/label_ttf.h"
#include "engine/render/sprite.h"
#include "game/context.h"
#include "game/game_data.h"
#include "game/like_oo/make_screen.h"
#include "game/shared/game_util.h"
#include "game/shared/trackback.h"
#include "game/ui/game_setting/player_info/regen_countdown.h"
#include "host/anim/layout_node.h"
#include "host/ui/control_button.h"

namespace game::ui::game_setting_player_info {

namespace {

constexpr int kClose = 999;
constexpr int kSettings = 2;
constexpr int kAnnouncements = 3;
constexpr int kGiftCode = 4;

using engine::loose::field;

std::string text(const nlohmann::json& v) { return engine::loose::idText(v).value_or(""); }

// The fraction is dropped before formatting, so 12.9 is shown as 12 and a point never appears
// before it is complete.
std::string count(double value) { return text(nlohmann::json(std::floor(value))); }

// Returns a copy, so callers can go on reading their fields even if the stored status changes;
// without game data or status it is an empty object.
nlohmann::json status(AppContext& ctx) {
  if (!ctx.game_data) return nlohmann::json::object();
  auto s = ctx.game_data->getUserStatusData();
  return s ? *s : nlohmann::json::object();
}

// The same call serves both label kinds: the TTF label is tried first, then the bitmap font one. A
// name the layout has as neither is skipped.
void setText(host::LayoutNode& layout, std::string_view name, const std::string& value) {
  if (auto label = layout.getLabelTTF(name)) {
    label->setString(value);
  } else if (auto bm = layout.getLabelBMFont(name)) {
    bm->setString(value);
  }
}

}  // namespace

void Model::onEnter() { m_headIcons = getNativeData("role_head_icon"); }

void View::onCreate() {
  m_layout = host::LayoutNode::create("ccb/ui_player_info.ccbi");
  if (!m_layout) return;
  m_rootView->addChild(m_layout);
  std::weak_ptr<viewBase> weak = weak_from_this();
  m_layout->bindCallback("onMainBtnClick", guarded("player info button", [weak](host::ControlButton& sender) {
    if (auto self = weak.lock()) self->updateMsg(sender.getTag());
  }));
}

void View::onEnter() {
  if (!m_layout) return;
  const nlohmann::json s = status(ctx());
  host::LayoutNode& l = *m_layout;
  setText(l, "player_name", text(field(s, "show_name")));
  setText(l, "player_id", "ID: " + text(field(s, "uid")));
  setText(l, "player_lv", text(field(s, "level")));
  setText(l, "player_reputation", text(field(s, "honor_point")));
  setText(l, "player_vip", "VIP " + text(field(s, "vip")));
  setText(l, "battle_point", text(field(s, "combat")));
  setText(l, "own_gold", GameUtil::formatValueToString(field(s, "money")).text);
  setText(l, "own_diamond", GameUtil::formatValueToString(field(s, "coin")).text);
  setText(l, "AP", text(field(s, "action_point")));
  setText(l, "fuel", text(field(s, "cmdr_energy")));
  // These two counts come from the item store, not from the status object used for the labels
  // above.
  const double energy = ctx().game_data ? ctx().game_data->getItemCountByCid("3") : 0;
  const double metal = ctx().game_data ? ctx().game_data->getItemCountByCid("4") : 0;
  setText(l, "player_energy_cout", count(energy));
  setText(l, "player_metal_cout", count(metal));
  // Comes after the labels are filled, so a value written by a countdown is not overwritten by the
  // initial text.
  if (auto control = std::static_pointer_cast<Control>(this->control())) control->startCountdowns();
}

void View::drawPortrait(const nlohmann::json& id) {
  engine::NodePtr holder = m_layout ? m_layout->getMember("icon_node") : nullptr;
  if (!holder) return;
  nlohmann::json key = id;
  // A null id means no icon was chosen, so the player's stored one is used. The field is copied
  // into the key before the temporary status object is gone.
  if (key.is_null()) key = field(status(ctx()), "head_icon");
  auto control = this->control();
  const auto* model = control && control->m_model ? static_cast<const Model*>(control->m_model.get()) : nullptr;
  const nlohmann::json* row = model && model->m_headIcons ? engine::loose::find(*model->m_headIcons, text(key)) : nullptr;
  // Emptied before the row is checked, so an id without a row leaves no portrait instead of the
  // previous one.
  holder->removeAllChildren();
  if (!row) return;
  engine::SpritePtr icon = engine::Sprite::create("card/card_" + text(field(*row, "icon")) + ".png");
  if (!icon) return;
  icon->setScale(0.5f);
  const engine::Size size = holder->getContentSize();
  icon->setPosition(size.width / 2, size.height / 2);
  holder->addChild(icon);
}

// Reads the status afresh and gives each resource its own counter. Calling it again replaces both
// counters, and callbacks of the former ones then find their weak reference expired.
void Control::startCountdowns() {
  auto* layout = static_cast<View&>(*m_view).m_layout.get();
  if (!layout) return;
  const nlohmann::json s = status(ctx());
  // Builds the function a counter uses to show its value. It keeps only the name's pointer, so
  // pass a string literal, and holds the view weakly because the counter may still call after the
  // view is gone.
  auto showOn = [weakView = std::weak_ptr<viewBase>(m_view)](const char* name) {
    return [weakView, name](double value) {
      auto view = std::static_pointer_cast<View>(weakView.lock());
      if (view && view->m_layout) setText(*view->m_layout, name, count(value));
    };
  };
  // The control's member is what keeps the counter alive: the countdown labels refer to it only
  // weakly, and without an owner they would run out with no effect.
  m_actionPoints = std::make_shared<RegenCountdown>(
      ctx(), RegenInputs::read(s, "action_point", "action_point_max", "action_point_rate", "action_point_update_left"),
      layout->getMember("count_down1"), layout->getMember("count_down2"), showOn("AP"));
  m_actionPoints->start();
  m_fuel = std::make_shared<RegenCountdown>(
      ctx(), RegenInputs::read(s, "cmdr_energy", "cmdr_energy_max", "cmdr_energy_update_rate", "cmdr_energy_update_left"),
      layout->getMember("count_down3"), layout->getMember("count_down4"), showOn("fuel"));
  m_fuel->start();
}

// Null selects the player's stored icon, as nothing has been chosen yet.
void Control::onEnter() { view().drawPortrait(nullptr); }

void Control::onHandle(const MsgKey& msg, const nlohmann::json& data) {
  if (msg == kClose) {
    nlohmann::json reply = nlohmann::json::object();
    if (!m_chosenIcon.is_null()) reply["icon_id"] = m_chosenIcon;
    updateMsg("main_scene_replace_icon", reply, "game_main_scene/user_info_node");
    closeView();
  } else if (msg == kSettings) {
    openView("game_setting/setting");
  } else if (msg == kAnnouncements) {
    openView("sign_page/announcement");
  } else if (msg == kGiftCode) {
    openView("game_activity/fuli_activity_pop/game_fuli_subui_activation");
  } else if (msg == "icon_changed") {
    // Kept for the closing message as well as for this redraw. If it is null, the redraw falls
    // back to the stored icon and closing sends no icon id.
    m_chosenIcon = field(data, "player_icon_id");
    view().drawPortrait(m_chosenIcon);
  }
}

ScreenFactory screenFactory() { return makeScreen<Model, Control, View>(); }

}  // namespace game::ui::game_setting_player_info
