// The mail list pop: one row per mail of its list data, a touch on a row opens that mail.
#include "engine/platform/loose.h"
#include "engine/render/label_ttf.h"
#include "game/context.h"
#include "game/like_oo/make_screen.h"
#include "game/mail/mail_rules.h"
#include "game/shared/trackback.h"
#include "game/shop/layout_helpers.h"
#include "game/ui/sign_page/mail_scene/mail_scene.h"
#include "host/anim/layout_node.h"
#include "host/ui/control_button.h"
#include "host/ui/table_view.h"

namespace game::ui::sign_page_mail_scene_mail_pop1 {

namespace {
const engine::Size kRowSize{840, 150};
}

void Model::onCreate() { getData(); }

json Model::listData() const { return m_params ? m_params->data : json::object(); }

void Control::onHandle(const MsgKey& msg, const nlohmann::json& data) {
  if (msg != "lookMessage") return;
  // This pop closes before the mail pop opens: one of the two at a time.
  ControlPtr keep = shared_from_this();
  closeView();
  openView(sign_page_mail_scene::kMailPop, makeParams(data));
}

void View::onCreate() {
  m_layout = host::LayoutNode::create("ccb/ui_mail_pop1.ccbi");
  if (!m_layout) return;
  m_rootView->addChild(m_layout);
  // The scene's 返回 beneath stays usable over this pop (sign_page_mail_scene::kCloseBtnPriority):
  // its own layer is off; only the mail scene's own panel lies beneath.
  consumeTouch(false);
  std::weak_ptr<viewBase> weak = weak_from_this();
  m_layout->bindCallback("onButtonClick", guarded("mail list button", [weak](host::ControlButton& sender) {
                           auto v = weak.lock();
                           if (v && sender.getTag() == mail::kCloseTag) v->updateMsg(mail::kCloseTag, nullptr, "parent");
                         }));
  engine::NodePtr holder = m_layout->getMember("list_bg");
  auto model = shop::modelOf<Model>(control().get());
  if (!holder || !model) return;
  auto data = std::make_shared<json>(model->listData());
  auto mails = std::make_shared<json>(mail::mailList(*data));
  host::TableViewHandler h;
  h.numberOfCells = [mails](host::TableView&) { return static_cast<int>(mails->size()); };
  h.cellSize = [](host::TableView&, int) { return kRowSize; };
  h.cellAtIndex = [mails](host::TableView&, int index, host::TableViewCellPtr) -> host::TableViewCellPtr {
    auto cell = host::TableViewCell::create();
    if (index < 0 || static_cast<size_t>(index) >= mails->size()) return cell;
    auto row = host::LayoutNode::create("ccb/ui_mail_item.ccbi");
    if (!row) return cell;
    shop::setText(*row, "title", engine::loose::idText(engine::loose::field((*mails)[static_cast<size_t>(index)], "title")).value_or(""));
    if (auto look = row->getControlButton("btn_look")) {
      look->setScale(0.7f);
      look->setEnabled(false);
    }
    cell->addChild(row);
    return cell;
  };
  h.cellTouched = [weak, data](host::TableView&, const host::TableViewCellPtr& cell, engine::Vec2) {
    auto v = weak.lock();
    if (v && cell) v->updateMsg("lookMessage", {{"id", cell->getIdx() + 1}, {"messages", *data}});
  };
  m_list = host::EventListView::create(holder->getContentSize(), std::move(h));
  m_list->setTouchPriority(1);
  holder->addChild(m_list);
  m_list->reloadData();
}

ScreenFactory screenFactory() { return makeScreen<Model, Control, View>(); }

}  // namespace game::ui::sign_page_mail_scene_mail_pop1
