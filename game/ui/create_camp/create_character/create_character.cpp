/*
 * Looks up three starting heroes for the chosen role, paints them into a layout and turns button
 * clicks and typing into messages that the control acts on. The model fills the hero slots when it
 * enters; the view builds the layout and name box in its onCreate, then writes the heroes into
 * them in onEnter. The name to send is shared state: the view draws the first one, and typing or
 * the generate button replaces it. Confirming sends that name together with the role.
 */
#include "game/ui/create_camp/create_character/create_character.h"

#include "engine/platform/loose.h"
#include "engine/render/label_ttf.h"
#include "engine/render/sprite_frame_cache.h"
#include "game/account/create_player.h"
#include "game/account/random_name.h"
#include "game/context.h"
#include "game/like_oo/make_screen.h"
#include "game/shared/game_util.h"
#include "game/shared/trackback.h"
#include "host/anim/layout_node.h"
#include "host/anim/qx_anim_node.h"
#include "host/ui/control_button.h"
#include "host/ui/edit_box.h"

namespace game::ui::create_camp_create_character {

namespace {

using engine::loose::field;
std::string text(const nlohmann::json& v) { return engine::loose::idText(v).value_or(""); }

// The index of a place is also the index of its hero in m_heroes, and its text is the prefix of
// the layout members: "left" leads to left_name, left_introduce and left_node. Changing the order
// here would put heroes in the wrong places.
constexpr std::array<const char*, 3> kPlaces{"left", "leader", "right"};
constexpr engine::Color3B kBlack{0, 0, 0};

}  // namespace

// The lookup takes two steps: cardId finds the detail row, whose character_id then finds the info
// row with the name. Without a detail row the hero keeps just the introduction; without an info
// row the name stays empty but the figure is still tried.
Hero heroOf(AppContext& ctx, const nlohmann::json& cardId, std::string introduce, bool withFigure) {
  Hero hero;
  hero.introduce = std::move(introduce);
  TablePtr details = ctx.config.getConfigTable("character_detail");
  TablePtr infos = ctx.config.getConfigTable("character_info");
  const nlohmann::json* detail = details ? engine::loose::find(*details, text(cardId)) : nullptr;
  if (!detail) return hero;
  const nlohmann::json* info = infos ? engine::loose::find(*infos, text(field(*detail, "character_id"))) : nullptr;
  if (info) hero.name = text(field(*info, "name"));
  const std::string anim = text(field(*detail, "animation"));
  // The name is joined into two file names, "abc" giving "abc.swf.sam" and "abc.plist", so it must
  // pass the check first.
  if (withFigure && ctx.game_util && GameUtil::isSafeResourceName(anim)) {
    hero.figure = ctx.game_util->createSortNode(anim + ".swf.sam", 0, anim + ".plist");
    if (hero.figure) {
      hero.figure->setAnchorPoint({0.5f, 0});
      // The handler restarts the section on the node it is given, so it captures no pointer that
      // would make the figure own itself.
      hero.figure->registerScriptTapHandler(
          [](host::qxAnimNode& node, int, const std::string&) { node.playSection("daiji"); });
      hero.figure->playSection("daiji");
    }
  }
  return hero;
}

void Model::onEnter() {
  m_role = engine::loose::wholeInt(engine::loose::toNumber(m_params ? m_params->get("role") : nlohmann::json()).value_or(1), 1);
  // Cleared before the lookup, so that a missing row leaves three empty heroes instead of those of
  // an earlier entry.
  m_heroes = {};
  TablePtr camps = getNativeData("start_camp");
  const nlohmann::json* row = camps ? engine::loose::find(*camps, std::to_string(m_role)) : nullptr;
  if (!row) return;
  for (int i = 0; i < 3; ++i) {
    const std::string card = "card" + std::to_string(i + 1);
    m_heroes[static_cast<size_t>(i)] = heroOf(ctx(), field(*row, card), text(field(*row, card + "_des")), true);
  }
  // The middle card is the leader.
  if (!m_heroes[1].name.empty()) m_heroes[1].name += "(队长)";
}

// The returned reference is to m_name itself, so its text changes with the next draw or typed
// change. Copy it to keep it.
const std::string& Model::drawName() {
  m_name = randomNames(ctx()).draw(ctx());
  return m_name;
}

void View::onCreate() {
  auto& frames = ctx().engine.frames;
  for (const char* sheet : {"ccbResources/public_res.plist", "ccbResources/public_res2.plist",
                            "ccbResources/creat_character.plist", "creat_character/creat_character.plist"}) {
    frames.addSpriteFramesWithFile(sheet);
  }
  m_layout = host::LayoutNode::create("ccb/ui_creat_character.ccbi");
  if (!m_layout) return;
  m_rootView->addChild(m_layout);
  // The callbacks hold the view weakly: the view owns the layout, and a strong pointer in the
  // layout's callbacks would keep both alive.
  std::weak_ptr<viewBase> weak = weak_from_this();
  for (const char* name : {"okClick", "cancelClick", "generateClick"}) {
    m_layout->bindCallback(name, guarded(name, [weak, name](host::ControlButton&) {
      if (auto self = weak.lock()) self->updateMsg(name);
    }));
  }
  auto control = this->control();
  auto& model = static_cast<Model&>(*control->m_model);
  // Drawn before the early returns below, so there is a name to send even when the name box cannot
  // be made.
  const std::string first = model.drawName();
  engine::NodePtr holder = m_layout->getMember("username_node");
  if (!holder || !ctx().game_util) return;
  EditBoxParams params;
  params.bgFileName = "bg_all_transparent.png";
  params.size = holder->getContentSize();
  params.maxLength = 10;
  params.placeHolder = first;
  params.scriptEditBoxHandler = [weak](std::string_view event, host::EditBox& box) {
    if (event != "changed") return;
    box.setFontColor(kBlack);
    if (auto self = weak.lock()) self->updateMsg("changed", box.getText());
  };
  m_nameBox = ctx().game_util->createEditBox(params);
  if (!m_nameBox) return;
  m_nameBox->setPlaceholderFontName("GillSans");
  m_nameBox->setPlaceholderFontSize(20);
  const engine::Size size = holder->getContentSize();
  m_nameBox->setAnchorPoint({0.5f, 0.5f});
  m_nameBox->setPosition(size.width / 2, size.height / 2);
  holder->addChild(m_nameBox);
}

void View::onEnter() {
  if (!m_layout) return;
  auto control = this->control();
  auto& model = static_cast<Model&>(*control->m_model);
  for (size_t i = 0; i < kPlaces.size(); ++i) {
    const std::string place = kPlaces[i];
    const Hero& hero = model.m_heroes[i];
    if (auto name = m_layout->getLabelTTF(place + "_name")) name->setString(hero.name);
    if (auto intro = m_layout->getLabelTTF(place + "_introduce")) intro->setString(hero.introduce);
    engine::NodePtr node = m_layout->getMember(place + "_node");
    if (node && hero.figure) {
      // The figure's anchor is its bottom centre, so half the width and 0 stand it in the middle
      // of the lower edge.
      hero.figure->setPosition(node->getContentSize().width / 2, 0);
      node->addChild(hero.figure);
    }
  }
}

void Control::onHandle(const MsgKey& msg, const nlohmann::json& data) {
  if (msg == "changed") {
    model().m_name = text(data);
  } else if (msg == "generateClick") {
    const std::string& name = model().drawName();
    if (view().m_nameBox) view().m_nameBox->setPlaceHolder(name);
  } else if (msg == "okClick") {
    const auto& params = m_model->m_params;
    createPlayer(*this, params ? text(params->get("account")) : "", params ? text(params->get("server")) : "",
                 model().m_role, model().m_name);
  } else if (msg == "ok") {
    downloadPlayer(*this, [](controlBase& self) { self.openView("game_main_scene"); });
  } else if (msg == "cancelClick" || msg == "cancel") {
    goBack();
  }
}

ScreenFactory screenFactory() { return makeScreen<Model, Control, View>(); }

}  // namespace game::ui::create_camp_create_character
