/*
 * Fills the profile screen once, at creation, from the stored player record and turns touches into
 * tag messages. The view loads its sheets and layout, wires the buttons and a touch layer covering
 * the rest, and only then copies the record into the labels and the figure's holder. Nothing
 * redraws afterwards, so a record that changes while the screen is open shows only when it is
 * opened again. The control answers the tags by going back or opening the ranking.
 */
#include "game/ui/game_role_property/player_profile_pop/player_profile_pop.h"

#include <fmt/format.h>

#include "engine/core/layer.h"
#include "engine/platform/loose.h"
#include "engine/render/label_bmfont.h"
#include "engine/render/label_ttf.h"
#include "engine/render/sprite.h"
#include "engine/render/sprite_frame_cache.h"
#include "game/context.h"
#include "game/game_data.h"
#include "game/game_display_tables.h"
#include "game/like_oo/make_screen.h"
#include "game/shared/game_util.h"
#include "game/shared/trackback.h"
#include "game/ui/game_main_scene/game_main_scene.h"
#include "host/anim/layout_node.h"
#include "host/ui/control_button.h"

namespace game::ui::game_role_property_player_profile_pop {

namespace {

constexpr const char* kLayout = "ccb/ui_player_profile.ccbi";
// Sent by the touch layer as well as compared in the control, so a touch beside the buttons takes
// the same way out as this tag.
constexpr int kCloseTag = 1;
constexpr int kRankTag = 103;

// Tries the name as both kinds of label, so callers need not know which font the layout uses; a
// name the layout lacks is passed over silently.
void setLabel(const std::shared_ptr<host::LayoutNode>& layout, std::string_view name, const std::string& text) {
  if (auto ttf = layout->getLabelTTF(name)) ttf->setString(text);
  if (auto bm = layout->getLabelBMFont(name)) bm->setString(text);
}

std::string shortForm(const json& value) { return GameUtil::formatValueToString(value).text; }

}  // namespace

void View::onCreate() {
  ctx().engine.frames.addSpriteFramesWithFile("public_res/public_res.plist");
  ctx().engine.frames.addSpriteFramesWithFile(std::string(game_main_scene::kTownSheet));
  m_layout = host::LayoutNode::create(kLayout);
  if (!m_layout) return;
  m_rootView->addChild(m_layout);
  // The callbacks live in nodes this view owns, so they hold it weakly; a strong pointer would
  // close a cycle and keep the screen alive.
  std::weak_ptr<viewBase> weak = weak_from_this();
  m_layout->bindCallback("onMainBtnClick", guarded("profile button", [weak](host::ControlButton& sender) {
    if (auto self = weak.lock()) self->updateMsg(sender.getTag());
  }));
  // The buttons ahead of the screen's layer, which takes every other touch and goes back.
  for (const char* name : {"m_close_btn", "m_conbtn_rank"}) {
    // One below the layer's priority, since the smaller number is asked first; at an equal or
    // larger one the layer could take the touch and close the screen instead.
    if (auto button = m_layout->getControlButton(name)) button->setTouchPriority(game_config::GLOBAL_TOUCH_PRIORITY - 1);
  }
  auto back = engine::Layer::create();
  back->registerScriptTouchHandler(guarded("profile back", [weak](engine::TouchEvent e, float, float) {
                                     if (e == engine::TouchEvent::Ended) {
                                       if (auto self = weak.lock()) self->updateMsg(kCloseTag);
                                     }
                                     // Claims the touch from its beginning, which is needed for
                                     // its end to be reported here at all.
                                     return true;
                                   }),
                                   false, game_config::GLOBAL_TOUCH_PRIORITY, true);
  back->setTouchEnabled(true);
  m_rootView->addChild(back);

  // Touches are wired by now, so without player data the screen keeps the layout's own texts but
  // can still be closed.
  if (!ctx().game_data) return;
  const json status = *ctx().game_data->getUserStatusData();
  const std::string name = engine::loose::idText(engine::loose::field(status, "show_name")).value_or("");
  setLabel(m_layout, "m_name_label", name);
  for (int i = 1; i <= 4; ++i) setLabel(m_layout, fmt::format("m_name_label_{}", i), name);
  setLabel(m_layout, "m_uid_label", engine::loose::idText(engine::loose::field(status, "uid")).value_or(""));
  setLabel(m_layout, "m_level_label",
           "Lv." + engine::loose::idText(engine::loose::field(status, "level")).value_or("0"));
  const std::pair<const char*, const char*> resources[] = {
      {"food", "m_food_label"},       {"metal", "m_material_label"},        {"crystal", "m_crystal_label"},
      {"star", "m_star_label"},       {"dirt_gold", "m_dirt_gold_label"}, {"dirt_silver", "m_dirt_silver_label"}};
  for (const auto& [field, label] : resources) setLabel(m_layout, label, shortForm(engine::loose::field(status, field)));
  setLabel(m_layout, "m_rank_Integration_label", shortForm(ctx().game_data->getArenaPoint()));
  // A record without silver shows the short form of 0 rather than that of a null value.
  const json* silver = engine::loose::find(status, "silver");
  setLabel(m_layout, "m_blabel_gold", shortForm(silver ? *silver : json(0)));
  setLabel(m_layout, "m_combat_label", fmt::format("{}", engine::loose::wholeNumber(GameUtil::getCombatValue())));

  if (engine::NodePtr holder = m_layout->getMember("m_anim_node")) {
    holder->removeAllChildren();
    TablePtr details = ctx().config.getConfigTable("role_detail");
    const std::optional<std::string> role = engine::loose::idText(engine::loose::field(status, "role"));
    // Stays null when the table, the role or its row is absent; the holder is then left empty.
    const json* row = details && role ? engine::loose::find(*details, *role) : nullptr;
    const std::string img = row ? engine::loose::idText(engine::loose::field(*row, "img")).value_or("") : "";
    // The row names the picture with its ending; a plain name gets ".png".
    const std::string file = "humen/" + (img.ends_with(".png") ? img : img + ".png");
    if (auto figure = row ? engine::Sprite::create(file) : nullptr) {
      // Anchored at the bottom centre, the figure stands on the holder's origin and grows upwards
      // from it, whatever the picture's size.
      figure->setAnchorPoint({0.5f, 0});
      figure->setScale(0.5f);
      holder->addChild(figure);
    }
  }
}

void Control::onHandle(const MsgKey& msg, const json&) {
  if (msg == kCloseTag) {
    goBack();
  } else if (msg == kRankTag) {
    openView("game_rank");
  }
}

ScreenFactory screenFactory() { return makeScreen<Model, Control, View>(); }

}  // namespace game::ui::game_role_property_player_profile_pop
