/*
 * Looks layout members up by name and acts on them only when they exist, so a layout that lacks a
 * member is simply left as it is. The two press handlers, bindTags and the one inside
 * addTitleTabBar, turn a button or tab into a message for the view. Both hold the view weakly, so
 * a press that arrives after the view is gone does nothing.
 */
#include "game/shop/layout_helpers.h"

#include "engine/render/label_bmfont.h"
#include "engine/render/label_ttf.h"
#include "game/context.h"
#include "game/like_oo/oo_viewBase.h"
#include "game/shop/bag_rules.h"
#include "game/widget/vq_tab_bar.h"
#include "game/shared/trackback.h"
#include "host/anim/layout_node.h"
#include "host/ui/control_button.h"

namespace game::shop {

void setText(host::LayoutNode& layout, std::string_view member, const std::string& text) {
  // The TrueType lookup comes first, and the bitmap font is tried only when it finds nothing;
  // textOf uses the same order, so a text is read back from the label it was set on.
  if (auto l = layout.getLabelTTF(member)) {
    l->setString(text);
  } else if (auto b = layout.getLabelBMFont(member)) {
    b->setString(text);
  }
}

std::string textOf(const host::LayoutNode& layout, std::string_view member) {
  if (auto l = layout.getLabelTTF(member)) return l->getString();
  if (auto b = layout.getLabelBMFont(member)) return b->getString();
  return "";
}

void setShown(host::LayoutNode& layout, std::string_view member, bool shown) {
  if (auto n = layout.getMember(member)) n->setVisible(shown);
}

void setParentShown(host::LayoutNode& layout, std::string_view member, bool shown) {
  if (auto n = layout.getMember(member)) {
    // A member that has not been attached to anything has no parent, and nothing changes then.
    if (engine::Node* p = n->getParent()) p->setVisible(shown);
  }
}

void setButtonActive(host::LayoutNode& layout, std::string_view member, bool active) {
  if (auto b = layout.getControlButton(member)) {
    b->setGrey(!active);
    b->setEnabled(active);
  }
}

void bindTags(host::LayoutNode& layout, const std::string& callback, viewBase& view,
              std::map<int, std::string> messages) {
  std::weak_ptr<viewBase> weak = view.weak_from_this();
  layout.bindCallback(callback, guarded(callback, [weak, messages = std::move(messages)](host::ControlButton& sender) {
                        auto self = weak.lock();
                        if (!self) return;
                        const int tag = sender.getTag();
                        if (auto it = messages.find(tag); it != messages.end()) {
                          // A mapped tag goes out as its text: with {3, "back"} in the map, tag 3
                          // sends "back", while an unmapped tag 4 sends the number 4.
                          self->updateMsg(it->second);
                        } else {
                          self->updateMsg(tag);
                        }
                      }));
}

std::shared_ptr<VQTabBar> addTitleTabBar(viewBase& view, host::LayoutNode& layout, const std::vector<BagTab>& rows,
                                         float anchor) {
  engine::NodePtr title = layout.getMember("title_node");
  if (!title || rows.empty()) return nullptr;
  std::vector<VQTabBar::Tab> tabs;
  for (const BagTab& t : rows) tabs.push_back({t.tag, t.title});
  VQTabBar::Options options;
  options.anchor = anchor;
  options.font = "title_font.fnt";
  options.height = 69;
  options.norImg = "btn_menu_n.png";
  options.selImg = "btn_menu_s.png";
  options.width1 = 138;
  options.width2 = 171;
  // The press handler needs the bar, but the bar exists only once create returns. The handler
  // therefore captures this shared slot, which is filled afterwards. The slot holds a weak
  // pointer, because a strong one would let the bar own itself through its own handler and never
  // be freed.
  auto self = std::make_shared<std::weak_ptr<VQTabBar>>();
  std::weak_ptr<viewBase> weak = view.weak_from_this();
  auto bar = VQTabBar::create(view.ctx().engine.frames, std::move(tabs),
                              [weak, self](int tag) {
                                auto v = weak.lock();
                                if (!v) return;
                                // The tab is switched before the message goes out, so the bar
                                // already shows the new selection while the view's control reacts.
                                if (auto b = self->lock()) b->switchToTag(tag);
                                v->updateMsg(tag);
                              },
                              options);
  if (!bar) return nullptr;
  *self = bar;
  bar->setPosition(20, title->getContentSize().height + 5);
  title->addChild(bar, 1000);
  bar->switchToTag(rows.front().tag);
  return bar;
}

}  // namespace game::shop
