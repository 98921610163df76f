// The announcement pop "sign_page/announcement": the titles of the shown rows of config `adver`
// in a list on the left, and one scrolling text on the right holding every shown announcement
// in turn under its heading (rules in game/mail/announcement_rules.h). No request: the rows are
// chosen at opening against `server_time` of the player record. The text is built once: one rich
// label per announcement, a heading drawn four times over, sections of label height + 40. A
// title chosen moves the selection marker and scrolls the text in 0.3 s so that its section's
// top stands at the view's top edge (held to the text's bottom). Tag 999 closes the pop.
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "game/like_oo/oo_controlBase.h"
#include "game/like_oo/oo_dataBase.h"
#include "game/like_oo/oo_viewBase.h"
#include "game/like_oo/screen_registry.h"
#include "game/mail/announcement_rules.h"

namespace host {
class LayoutNode;
class TableView;
}

namespace game::ui::sign_page_announcement {

inline constexpr float kScrollSeconds = 0.3f;
inline constexpr int kRowsInView = 7;

class Model : public dataBase {
 public:
  RC_CLASS_NAME(announcementModel);
  void onCreate() override;
  void onEnter() override;
  const nlohmann::json& row(size_t index) const;

  nlohmann::json m_adver = nlohmann::json::object();
  std::vector<std::string> m_ids;  // shown, in order
  int m_selected = 0;
};

class Control : public controlBase {
 public:
  RC_CLASS_NAME(announcementControl);
  void onHandle(const MsgKey& msg, const nlohmann::json& data) override;
};

class View : public popBase {
 public:
  RC_CLASS_NAME(announcementView);
  void onCreate() override;
  // Selects a row (from 0) and scrolls the text to its section.
  void choose(int index);

  std::shared_ptr<host::LayoutNode> m_layout;
  std::shared_ptr<host::TableView> m_list;
  mail::TextLayout m_text;

 private:
  void buildText();
};

ScreenFactory screenFactory();

}  // namespace game::ui::sign_page_announcement
