/*
 * Builds the screen on which a player of the chosen faction gets a name and is created. The view
 * sets up the faction's animations and a name box already filled with a random name, and its
 * buttons send their own callback names as messages. The control answers them by drawing another
 * name, going back, or calling createPlayer with the account, server, role and name. A later "ok"
 * message downloads the player and opens a battle.
 */
#include "game/ui/new_character/new_character.h"

#include "engine/core/actions.h"
#include "engine/platform/loose.h"
#include "engine/render/sprite.h"
#include "engine/render/sprite_frame_cache.h"
#include "game/account/create_player.h"
#include "game/account/random_name.h"
#include "game/context.h"
#include "game/like_oo/make_screen.h"
#include "game/shared/game_util.h"
#include "game/shared/trackback.h"
#include "game/ui/create_camp/create_camp.h"
#include "host/anim/layout_node.h"
#include "host/anim/qx_anim_node.h"
#include "host/ui/control_button.h"
#include "host/ui/edit_box.h"

namespace game::ui::new_character {

namespace {

std::string text(const nlohmann::json& v) { return engine::loose::idText(v).value_or(""); }

// Only 2 gives 2: a missing, non-numeric or other value counts as 1. It reads the parameters
// directly, so View::onCreate does not depend on Model::onEnter having filled m_role.
int roleOf(const controlBase& control) {
  const auto& params = control.m_model ? control.m_model->m_params : nullptr;
  return params && engine::loose::toNumber(params->get("role")).value_or(1) == 2 ? 2 : 1;
}

}  // namespace

void Model::onEnter() {
  // The same rule as roleOf, including the fallback to 1; a change to one needs the same change in
  // the other.
  m_role = m_params && engine::loose::toNumber(m_params->get("role")).value_or(1) == 2 ? 2 : 1;
}

void View::onCreate() {
  ctx().engine.frames.addSpriteFramesWithFile("public_res/public_res.plist");
  m_layout = host::LayoutNode::create("ccb/ui_new_character.ccbi");
  if (!m_layout) return;
  m_rootView->addChild(m_layout);
  std::weak_ptr<viewBase> weak = weak_from_this();
  // Each name serves as callback name, guard label and message. The lambdas copy only the pointer,
  // which stays valid because string literals live as long as the program.
  for (const char* name : {"okClick", "cancelClick", "generateClick"}) {
    m_layout->bindCallback(name, guarded(name, [weak, name](host::ControlButton&) {
      if (auto self = weak.lock()) self->updateMsg(name);
    }));
  }
  // The buttons are bound by now and still work without game_util, but there are then no
  // animations and no name box.
  GameUtil* util = ctx().game_util.get();
  if (!util) return;
  const int role = roleOf(*control());

  // The centre and the leader, by faction.
  const char* section = role == 1 ? "impact3" : "impact5";
  if (engine::NodePtr camp = m_layout->getMember("camp_node")) {
    // The end callback plays the same section again, so the centre loops on one section per
    // faction.
    m_centre = util->createAnimEffect("anim_chuangjian", "anim_chuangjian",
                                      [section](host::qxAnimNode& node, int, const std::string&) { node.playSection(section); });
    if (m_centre) {
      GameUtil::belendAniNode(m_centre.get());
      m_centre->setPosition(camp->getContentSize().width / 2, role == 1 ? 130 : 300);
      // Flipping on both axes amounts to a half turn of the animation.
      if (role == 1) {
        m_centre->setFlipX(true);
        m_centre->setFlipY(true);
      }
      camp->addChild(m_centre);
      m_centre->playSection(section);
    }
  }
  if (engine::NodePtr right = m_layout->getMember("right_animi_node")) {
    const char* leader = role == 1 ? "anim_hadrune" : "anim_kruskad";
    m_leader = util->createAnimEffect(leader, leader);
    if (m_leader) {
      if (role == 1) m_leader->setFlipX(true);
      m_leader->setPosition(right->getContentSize().width / 2, 0);
      right->addChild(m_leader);
      m_leader->playSection("zhenying");
    }
  }
  // The introduction frame: "kaishi", then the image fades in and the frame settles.
  if (engine::NodePtr left = m_layout->getMember("left_animi_node")) {
    const std::string image = role == 1 ? "new_camp/lumeni_des.png" : "new_camp/kruskad_des.png";
    // The callback steps through the sections: the end of "kaishi" adds the image and starts
    // "impact", the end of "impact" starts "daiji", and the end of "daiji" falls into the same
    // else branch and repeats it.
    m_frame = util->createAnimEffect(
        "anim_chuangjian_kuang", "anim_chuangjian_kuang",
        [weak, image](host::qxAnimNode& node, int, const std::string& ended) {
          if (ended == "kaishi") {
            // The view owns m_frame, which holds this callback, so the view is reached through the
            // weak pointer.
            auto self = std::static_pointer_cast<View>(weak.lock());
            engine::NodePtr holder = self && self->m_layout ? self->m_layout->getMember("character_jieshao") : nullptr;
            // The test of m_introduce keeps a second image from being added should "kaishi" end
            // again.
            if (holder && !self->m_introduce) {
              self->m_introduce = engine::Sprite::create(image);
              if (self->m_introduce) {
                // Made invisible before it is added; otherwise it would show at full opacity
                // before the fade of 1.8 seconds begins.
                self->m_introduce->setOpacity(0);
                const engine::Size size = holder->getContentSize();
                self->m_introduce->setPosition(size.width / 2, size.height / 2);
                holder->addChild(self->m_introduce);
                self->m_introduce->runAction(engine::FadeIn::create(1.8f));
              }
            }
            // Outside the checks above, so the frame goes on even when the image or its holder is
            // missing.
            node.playSection("impact");
          } else {
            node.playSection("daiji");
          }
        });
    if (m_frame) {
      m_frame->setPosition(left->getContentSize().width / 2, left->getContentSize().height / 2);
      left->addChild(m_frame);
      m_frame->playSection("kaishi");
    }
  }
  if (engine::NodePtr glowNode = m_layout->getMember("guang_node")) {
    m_glow = util->createAnimEffect("anim_chuangjian_guang", "anim_chuangjian_guang");
    if (m_glow) {
      glowNode->addChild(m_glow);
      m_glow->playSection("impact");
    }
  }

  // The name box.
  engine::NodePtr holder = m_layout->getMember("username_node");
  // Without this node m_nameBox stays null, which generateName and the "okClick" branch both test
  // for.
  if (!holder) return;
  EditBoxParams params;
  params.bgFileName = "bg_all_transparent.png";
  params.size = holder->getContentSize();
  params.fontSize = 36;
  params.maxLength = 10;
  params.fontColor = engine::Color3B{255, 255, 255};
  // The box starts with a drawn name, so the player can confirm without typing.
  params.text = randomNames(ctx()).draw(ctx());
  params.scriptEditBoxHandler = [](std::string_view event, host::EditBox& box) {
    // Starting to edit clears the box, so typing does not add to the drawn name. If nothing is
    // typed, "okClick" finds it empty.
    if (event == "began") box.setText("");
  };
  m_nameBox = util->createEditBox(params);
  if (!m_nameBox) return;
  m_nameBox->setFontName("GillSans");
  m_nameBox->setPlaceholderFontName("GillSans");
  m_nameBox->setPlaceholderFontSize(30);
  m_nameBox->setAnchorPoint({0.5f, 0.5f});
  m_nameBox->setPosition(holder->getContentSize().width / 2, holder->getContentSize().height / 2);
  holder->addChild(m_nameBox);
}

void View::generateName() {
  // Replaces whatever the box holds, typed text included.
  if (m_nameBox) m_nameBox->setText(randomNames(ctx()).draw(ctx()));
}

void Control::onHandle(const MsgKey& msg, const nlohmann::json&) {
  if (msg == "generateClick") {
    view().generateName();
  } else if (msg == "okClick") {
    const auto& params = m_model->m_params;
    // Missing parameters and a missing name box reach createPlayer as empty strings.
    createPlayer(*this, params ? text(params->get("account")) : "", params ? text(params->get("server")) : "",
                 roleOf(*this), view().m_nameBox ? view().m_nameBox->getText() : "");
  } else if (msg == "ok") {
    // None of the buttons bound above sends "ok". The battle opens from downloadPlayer's callback,
    // which receives the control as an argument and so captures nothing.
    downloadPlayer(*this, [](controlBase& self) {
      self.openView("battle", makeParams({{"battle_type", 1}, {"stage_name", "短兵相接"}}));
    });
  } else if (msg == "cancelClick") {
    goBack();
  }
}

ScreenFactory screenFactory() { return makeScreen<Model, Control, View>(); }

}  // namespace game::ui::new_character
