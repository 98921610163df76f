// `VQTabBar` (module `widget/VQTabBar`): the row of tab buttons above the pages of a tabbed
// screen. The bar shows which tab is selected (disabled, scaled to 1.1, raised above the
// others) and reports a press on another tab to the screen; the screen decides what a
// selection does and calls switchToTag to show it.
#pragma once
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/node.h"

namespace engine {
class SpriteFrameCache;
}

namespace host {
class ControlButton;
}

namespace game {

class VQTabBar : public engine::Node {
 public:
  struct Tab {
    int tag;
    std::string title;
  };
  // Absent options take the defaults of the fields below.
  struct Options {
    std::optional<float> width1;   // step between tab centres
    std::optional<float> width2;   // button width
    std::optional<float> height;   // button height
    std::optional<float> anchor;   // vertical anchor of the buttons
    std::optional<std::string> font;    // bitmap font file under "font/"
    std::optional<std::string> norImg;  // frame of an unselected tab
    std::optional<std::string> selImg;  // frame of the selected tab
  };
  using OnSelect = std::function<void(int tag)>;

  static constexpr int kNoTag = -100;
  static constexpr float kSelectedScale = 1.1f;

  // The bar with one button per tab, left to right; the tab frames come from the sheets it
  // loads into `frames`. `onSelect` hears the tag of a pressed tab other than the selected one.
  static std::shared_ptr<VQTabBar> create(engine::SpriteFrameCache& frames, std::vector<Tab> tabs,
                                          OnSelect onSelect = {}, const Options& options = {});

  // The selected tag (kNoTag before any selection).
  int getCurrentTag() const { return selBtnTag; }
  // switchToTag, then the tag is the selected one.
  void setCurrentTag(int tag);
  // Selects a tab and redraws the states; nothing for no tag, and the selected tag again only
  // logs "clicked same btn!!".
  void switchToTag(std::optional<int> tag);

  std::vector<Tab> m_params;
  float itemWidth1 = 180;
  float itemWidth2 = 192;
  float itemHeight = 70;
  float anchorPY = 1;
  std::string fontFile = "title_font.fnt";
  std::string bgNormal = "btn_menu_n.png";
  std::string bgSelect = "btn_menu_s.png";
  int selBtnTag = kNoTag;
  std::vector<std::shared_ptr<host::ControlButton>> m_btnTable;  // by tab index

 private:
  void initBtnStateByTag(int tag);

  OnSelect onSelect_;
};

}  // namespace game
