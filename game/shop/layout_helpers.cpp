#include "game/shop/layout_helpers.h"

#include "engine/render/label_bmfont.h"
#include "engine/render/label_ttf.h"
#include "game/like_oo/oo_viewBase.h"
#include "game/shared/trackback.h"
#include "host/anim/layout_node.h"
#include "host/ui/control_button.h"

namespace game::shop {

void setText(host::LayoutNode& layout, std::string_view member, const std::string& text) {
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
                          self->updateMsg(it->second);
                        } else {
                          self->updateMsg(tag);
                        }
                      }));
}

}  // namespace game::shop
