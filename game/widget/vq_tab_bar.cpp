/*
 * Builds a row of tab buttons and keeps their look in step with one selected tag. A press only
 * reports the tag through the callback; the selection changes when the owner calls switchToTag or
 * setCurrentTag. Until the first such call no button is drawn as selected, since creation leaves
 * them all in their normal state.
 */
#include "game/widget/vq_tab_bar.h"

#include "engine/render/scale9_sprite.h"
#include "engine/render/sprite_frame_cache.h"
#include "game/shared/debug.h"
#include "game/shared/trackback.h"
#include "host/ui/control_button.h"

namespace game {

using host::ControlState;

std::shared_ptr<VQTabBar> VQTabBar::create(engine::SpriteFrameCache& frames, std::vector<Tab> tabs,
                                           OnSelect onSelect, const Options& options) {
  // The tab frames live in these sheets.
  for (const char* sheet : {"pack_res/pack_res.plist", "chat_resource/chat_resource.plist",
                            "public_res/public_res.plist", "public_res_2/public_res_2.plist"}) {
    // The sheets have to be loaded before the background frames are looked up by name below.
    frames.addSpriteFramesWithFile(sheet);
  }
  auto bar = std::make_shared<VQTabBar>();
  bar->m_params = std::move(tabs);
  bar->onSelect_ = std::move(onSelect);
  if (options.width1) bar->itemWidth1 = *options.width1;
  if (options.width2) bar->itemWidth2 = *options.width2;
  if (options.height) bar->itemHeight = *options.height;
  if (options.anchor) bar->anchorPY = *options.anchor;
  if (options.font) bar->fontFile = *options.font;
  if (options.norImg) bar->bgNormal = *options.norImg;
  if (options.selImg) bar->bgSelect = *options.selImg;

  const std::string font = "font/" + bar->fontFile;
  engine::SpriteFramePtr normal = frames.spriteFrameByName(bar->bgNormal);
  engine::SpriteFramePtr select = frames.spriteFrameByName(bar->bgSelect);
  // The bar owns the buttons and they own their handlers, so a shared pointer captured there would
  // form a cycle and keep the bar alive.
  std::weak_ptr<VQTabBar> weak = bar;
  for (size_t i = 0; i < bar->m_params.size(); ++i) {
    const Tab& tab = bar->m_params[i];
    auto button = host::ControlButton::create();
    for (ControlState s : {ControlState::Normal, ControlState::Selected, ControlState::Disabled}) {
      button->setTitleForState(tab.title, s);
      button->setTitleBMFontForState(font, s);
    }
    if (normal) button->setBackgroundSpriteFrameForState(normal, ControlState::Normal);
    if (select) {
      button->setBackgroundSpriteFrameForState(select, ControlState::Highlighted);
      // The selected tab is a disabled button, so the disabled state is what shows the selected
      // frame.
      button->setBackgroundSpriteFrameForState(select, ControlState::Disabled);
    }
    button->setAnchorPoint({0.5f, bar->anchorPY});
    button->setZoomOnTouchDown(false);
    button->setPreferredSize({bar->itemWidth2, bar->itemHeight});
    const int index = static_cast<int>(i) + 1;
    // The tab's tag doubles as the child tag, which the press handler reads back from its sender.
    // The starting order puts the leftmost tab on top: 99, 98, 97 and so on.
    bar->addChild(button, 100 - index, tab.tag);
    // With the default step of 180 the centres lie at 90, 270, 450; buttons 192 wide therefore
    // overlap their neighbours by 12.
    button->setPosition(bar->itemWidth1 / 2 + static_cast<float>(i) * bar->itemWidth1, 0);
    button->setTouchUpInsideHandler(guarded("tab bar", [weak](host::ControlButton& sender) {
      auto self = weak.lock();
      if (!self) return;
      const int tag = sender.getTag();
      if (self->onSelect_ && tag != self->selBtnTag) self->onSelect_(tag);
    }));
    bar->m_btnTable.push_back(std::move(button));
  }
  return bar;
}

void VQTabBar::setCurrentTag(int tag) {
  // This has to run before the assignment: with selBtnTag already set, switchToTag would take the
  // tag for a repeat and skip the redraw.
  switchToTag(tag);
  selBtnTag = tag;
}

void VQTabBar::switchToTag(std::optional<int> tag) {
  if (!tag) return;
  if (*tag == selBtnTag) {
    cclog("clicked same btn!!");
    return;
  }
  selBtnTag = *tag;
  initBtnStateByTag(*tag);
}

void VQTabBar::initBtnStateByTag(int tag) {
  // k: the selected tab's index (1 when no tab has the tag).
  int k = 1;
  for (size_t i = 0; i < m_params.size(); ++i) {
    if (m_params[i].tag == tag) {
      k = static_cast<int>(i) + 1;
      break;
    }
  }
  for (size_t i = 0; i < m_btnTable.size(); ++i) {
    const auto& button = m_btnTable[i];
    // Relies on m_params and m_btnTable sharing one order and length, as create leaves them.
    const bool selected = m_params[i].tag == tag;
    button->setEnabled(!selected);
    button->setScale(selected ? kSelectedScale : 1.0f);
    // With the third of four tabs selected, the z orders are 98, 99, 100 and 96.
    const int index = static_cast<int>(i) + 1;
    // The selected tab lies on top; the tabs to its left overlap toward it.
    const int z = index == k ? 100 : index < k ? 100 - (k - index) : 100 - index;
    reorderChild(button, z);
  }
}

}  // namespace game
