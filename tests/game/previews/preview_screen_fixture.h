// The unit pops over the real framework with the sample player and the realm's config tables
// (the hero screens' fixture), with the frames the pops show in the test's frame cache, so a
// test can tell which frame a sprite shows.
#pragma once
#include <memory>
#include <string>

#include "engine/render/label_ttf.h"
#include "engine/render/sprite.h"
#include "engine/render/sprite_frame.h"
#include "engine/render/sprite_frame_cache.h"
#include "engine/render/texture.h"
#include "host/ui/table_view.h"
#include "tests/game/heroes/hero_screen_fixture.h"

namespace game_test {

class PreviewScreens : public HeroScreens {
 protected:
  PreviewScreens() {
    for (int i = 1; i <= 8; ++i) addFrame("zhiye_icon_" + std::to_string(i) + ".png");
    for (int i = 1; i <= 6; ++i) {
      addFrame("card_star_" + std::to_string(i) + ".png");
      addFrame("frame1_" + std::to_string(i) + ".png");
      addFrame("zhuangbeileixing_" + std::to_string(i) + ".png");
    }
    for (int i = 1; i <= 4; ++i) addFrame("skill_icon_" + std::to_string(i) + ".png");
    for (const char* f : {"step_icon_half_logo.png", "card_zhenying_lumeni.png", "card_zhenying_skarrow.png", "pin3_1.png",
                          "icon_quorath_money.png", "icon_taikongquan.png", "icon_tili_big.png", "icon_exp.png", "icon_reward.png",
                          "attr_icon_atk.png", "attr_icon_hp.png", "attr_icon_pdef.png", "attr_icon_mdef.png", "attr_icon_speed.png",
                          "head_icon_1.png"}) {
      addFrame(f);
    }
  }
  void addFrame(const std::string& name) {
    eng.frames.addSpriteFrame(engine::SpriteFrame::create(std::make_shared<engine::Texture>(40, 40)), name);
  }
  engine::SpriteFramePtr frameNamed(const std::string& name) { return eng.frames.spriteFrameByName(name); }
  // Whether the sprite member shows the named frame.
  bool shows(const std::string& view, const std::string& sprite, const std::string& frame) {
    auto s = std::dynamic_pointer_cast<engine::Sprite>(member(view, sprite));
    return s && s->displayFrame() && s->displayFrame() == frameNamed(frame);
  }
  std::string label(const std::string& view, const std::string& name) {
    auto l = std::dynamic_pointer_cast<engine::LabelTTF>(member(view, name));
    return l ? l->getString() : "<none>";
  }
  bool visible(const std::string& view, const std::string& name) {
    engine::NodePtr n = member(view, name);
    EXPECT_TRUE(n) << view << " " << name;
    return n && n->isVisible();
  }
  // Closes the pop of that name and lets the frame run.
  void closePop(const std::string& name) {
    if (auto c = screen(name)) c->closeView();
    frames(2);
  }
  // The first TableView below a node.
  static std::shared_ptr<host::TableView> listIn(const engine::NodePtr& n) {
    if (!n) return nullptr;
    for (const auto& c : n->getChildren()) {
      if (auto t = std::dynamic_pointer_cast<host::TableView>(c)) return t;
    }
    return nullptr;
  }
  // The labels' strings anywhere below a node, in tree order.
  static std::vector<std::string> textsBelow(const engine::NodePtr& n) {
    std::vector<std::string> out;
    std::function<void(const engine::NodePtr&)> walk = [&](const engine::NodePtr& node) {
      if (auto l = std::dynamic_pointer_cast<engine::LabelTTF>(node)) out.push_back(l->getString());
      for (const auto& c : node->getChildren()) walk(c);
    };
    if (n) walk(n);
    return out;
  }
};

}  // namespace game_test
