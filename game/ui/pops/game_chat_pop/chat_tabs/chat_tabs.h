// The chat pop's tab pops "pops.game_chat_pop.chat_world", ".chat_personnal" and
// ".chat_gonghui": the list of one channel's records, laid over the chat pop on the root
// screen. They take no touches themselves (the chat pop's box, buttons and tabs beneath stay
// usable); their list, at touch priority 1, does.
//
// Each loads "ccb/ui_chat_content_pop.ccbi" and fills "content_node" with a list of the node's
// size, first row at the top, rows of `createChatListItem` (840 × 120 world, 580 × 118
// private, 580 × 138 guild). "worldDataChanged" / "personnalDataChanged" /
// "gonghuiDataChanged" {content} replace the list and reload it, keeping the horizontal
// offset; the world and private tabs then scroll to the end once they hold 4 records, the
// guild tab always. A tapped world row opens the stranger card "friend.vip_pop" with that
// record, a private row the friend card "friend.detail_pop"; guild rows open nothing. The
// world and private tabs close on "closeView".
#pragma once
#include <memory>

#include "game/like_oo/oo_controlBase.h"
#include "game/like_oo/oo_dataBase.h"
#include "game/like_oo/oo_viewBase.h"
#include "game/like_oo/screen_registry.h"

namespace host {
class LayoutNode;
class TableView;
}  // namespace host

namespace game::ui::pops_game_chat_pop_chat_tabs {

enum class Tab { World, Personal, Guild };

struct TabSpec {
  const char* channel;
  const char* dataMsg;
  float rowWidth;
  float rowHeight;
  const char* rowOpens;  // nullptr: a tap opens nothing
  bool closes;           // answers "closeView"
};

const TabSpec& specOf(Tab tab);

class Model : public dataBase {
 public:
  RC_CLASS_NAME(chat_tab_model);
  void onCreate() override;
  json m_content_params = json::array();
};

class View : public popBase {
 public:
  RC_CLASS_NAME(chat_tab_view);
  explicit View(Tab tab) : tab_(tab) {}
  void onCreate() override;
  // Reloads the rows and scrolls as the channel's rule says.
  void refresh();

  std::shared_ptr<host::LayoutNode> m_layout;
  std::shared_ptr<host::TableView> m_list;

 private:
  Tab tab_;
};

class Control : public controlBase {
 public:
  RC_CLASS_NAME(chat_tab_control);
  explicit Control(Tab tab) : tab_(tab) {}
  void onHandle(const MsgKey& msg, const json& data) override;
  Model& model() const { return static_cast<Model&>(*m_model); }

 private:
  Tab tab_;
};

}  // namespace game::ui::pops_game_chat_pop_chat_tabs

namespace game::ui::pops_game_chat_pop_chat_world {
ScreenFactory screenFactory();
}
namespace game::ui::pops_game_chat_pop_chat_personnal {
ScreenFactory screenFactory();
}
namespace game::ui::pops_game_chat_pop_chat_gonghui {
ScreenFactory screenFactory();
}
