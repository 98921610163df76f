/*
 * Lists the announcements running at opening as titles, next to one long text that holds them all.
 * The model copies the config table and picks the row ids on entry, which has to happen before the
 * view is created, because the view sizes its list from them. Position in m_ids is the shared key:
 * list row i, text section i and m_selected all mean the same announcement. The view builds the
 * list, then measures and places the text, keeping the section places in m_text. A tap goes out as
 * the message "choose" to the control, which calls back into the view to move the marker and
 * scroll.
 */
#include "game/ui/sign_page/announcement/announcement.h"

#include <algorithm>

#include "engine/platform/loose.h"
#include "engine/render/label_ttf.h"
#include "engine/render/sprite.h"
#include "engine/render/sprite_frame_cache.h"
#include "game/context.h"
#include "game/game_data.h"
#include "game/like_oo/make_screen.h"
#include "game/shared/game_util.h"
#include "game/shared/table_view_helper.h"
#include "game/shop/layout_helpers.h"
#include "host/anim/layout_node.h"
#include "host/ui/rich_label.h"
#include "host/ui/scroll_view.h"
#include "host/ui/table_view.h"

namespace game::ui::sign_page_announcement {

namespace loose = engine::loose;

namespace {

// Shown when a row's title or ad_title is missing or empty; a missing word gives an empty text
// instead.
constexpr const char* kNoTitle = "Zyntrel";
constexpr float kWordSize = 22;
constexpr float kHeadingSize = 28;
// The copies share one position, so their partly transparent edge pixels add up and the heading
// looks heavier without growing in size.
constexpr int kHeadingCopies = 4;

// An empty string counts as missing, so the fallback covers both cases; it must not be null, since
// it is turned into a std::string.
std::string textOr(const nlohmann::json& row, std::string_view key, const char* fallback) {
  std::optional<std::string> t = loose::idText(loose::field(row, key));
  return t && !t->empty() ? *t : fallback;
}

}  // namespace

void Model::onCreate() { getData(); }

void Model::onEnter() {
  AppContext& cx = ctx();
  TablePtr adver = cx.config.getConfigTable("adver");
  // row() hands out references rather than copies, so a caller must not hold one across a change
  // of m_adver.
  m_adver = adver ? *adver : json::object();
  // Without a player record or a readable server_time the rows are picked as of time 0.
  const double now = cx.game_data ? loose::toNumber(cx.game_data->getUserStatusDataByKey("server_time")).value_or(0) : 0;
  m_ids = mail::shownAnnouncements(m_adver, now);
  m_selected = 0;
}

// An index past the end yields a shared empty object, from which callers read their fallback
// texts. A negative int cast to size_t becomes huge and ends up there too. The object is static so
// that the returned reference outlives the call.
const nlohmann::json& Model::row(size_t index) const {
  static const json none = json::object();
  return index < m_ids.size() ? loose::field(m_adver, m_ids[index]) : none;
}

void Control::onHandle(const MsgKey& msg, const nlohmann::json& data) {
  if (msg == 999) {
    closeView();
  } else if (msg == "choose") {
    // The row index travels as JSON; data that is not a number counts as 0 and so selects the
    // first row.
    if (auto view = std::dynamic_pointer_cast<View>(m_view)) view->choose(loose::wholeInt(loose::toNumber(data).value_or(0)));
  }
}

void View::onCreate() {
  AppContext& cx = ctx();
  // The sheets are loaded before any cell is built, because the cells look up their mark and type
  // icons by frame name.
  cx.engine.frames.addSpriteFramesWithFile("task/mission.plist");
  cx.engine.frames.addSpriteFramesWithFile("public_res/public_res.plist");
  m_layout = host::LayoutNode::create("ccb/ui_announcement_pop.ccbi");
  if (!m_layout) return;
  m_rootView->addChild(m_layout);
  shop::bindTags(*m_layout, "onMainBtnClick", *this);
  auto model = shop::modelOf<Model>(control().get());
  engine::NodePtr holder = m_layout->getMember("announcement_list");
  // Leaving here skips the text as well as the list; the layout and its bound buttons are already
  // in place.
  if (!model || !holder || !cx.table_view_helper) return;

  // The list is owned by this view and keeps these callbacks, so a strong pointer in them would
  // form a cycle that is never freed.
  std::weak_ptr<viewBase> weak = weak_from_this();
  GridListParams p;
  p.viewSize = holder->getContentSize();
  p.row = kRowsInView;
  p.column = 1;
  p.totalItem = static_cast<int>(model->m_ids.size());
  p.touchPriority = 1;
  // Returns an empty cell, never null, when the view, its model or the row layout is not
  // available.
  p.newCell = [weak](host::TableView&, int index) -> host::TableViewCellPtr {
    auto cell = host::TableViewCell::create();
    auto self = weak.lock();
    auto m = self ? shop::modelOf<Model>(self->control().get()) : nullptr;
    auto row = m ? host::LayoutNode::create("ccb/ui_annoucement_list_item.ccbi") : nullptr;
    if (!row) return cell;
    const json& r = m->row(static_cast<size_t>(index));
    const std::string title = textOr(r, "title", kNoTitle);
    if (auto name = row->getLabelTTF("activity_name")) {
      name->setString(title);
      name->setFontSize(mail::titleFontSize(title));
    }
    // A mark of 2 asks for the frame gonggao_icon_mark_2.png; a missing or non-numeric mark
    // becomes "0", which hides the tag.
    const std::string mark = loose::numberText(loose::toNumber(loose::field(r, "mark")).value_or(0));
    shop::setShown(*row, "hot_tag", mark != "0");
    AppContext& c = self->ctx();
    if (auto hot = row->getSprite("hot_tag"); hot && mark != "0")
      if (auto f = c.engine.frames.spriteFrameByName("gonggao_icon_mark_" + mark + ".png")) hot->setDisplayFrame(f);
    // Unlike mark, a type of 0 is not hidden but looked up like the others; when no frame is found
    // the icon keeps the picture from the layout.
    const std::string type = loose::numberText(loose::toNumber(loose::field(r, "adver_type")).value_or(0));
    if (auto icon = row->getSprite("new_tag"))
      if (auto f = c.engine.frames.spriteFrameByName("gonggao_icon_type_" + type + ".png")) icon->setDisplayFrame(f);
    // Taken from the model at build time, so a cell built after a choice still shows the right
    // marker.
    shop::setShown(*row, "m_select", index == m->m_selected);
    // choose() finds the layout inside a cell by this name, so the two must change together.
    row->setName("row");
    cell->addChild(row);
    return cell;
  };
  p.itemOnClick = [weak](std::string_view event, int index, const host::TableViewCellPtr&) {
    if (event != "ended") return;
    if (auto self = weak.lock()) self->updateMsg("choose", index);
  };
  m_list = cx.table_view_helper->create(p);
  if (m_list) {
    holder->addChild(m_list);
    m_list->reloadData();
  }
  buildText();
}

// Works in two passes: all texts are created first to learn their heights, then the sections are
// laid out and headings and texts placed.
void View::buildText() {
  AppContext& cx = ctx();
  auto model = shop::modelOf<Model>(control().get());
  auto scroll = m_layout ? m_layout->getScrollView("m_scroll_view") : nullptr;
  engine::NodePtr limit = m_layout ? m_layout->getMember("m_node_labellimit") : nullptr;
  if (!model || !scroll || !cx.game_util) return;
  const float width = limit ? limit->getContentSize().width : scroll->getViewSize().width;
  std::vector<std::shared_ptr<host::RichLabelTTF>> words;
  std::vector<float> heights;
  for (size_t i = 0; i < model->m_ids.size(); ++i) {
    RichLabelParams p;
    p.text = textOr(model->row(i), "word", "");
    p.fontSize = kWordSize;
    p.dimensions = engine::Size{width, 0};
    p.textAlignment = engine::TextHAlignment::Left;
    auto label = cx.game_util->createRichLabelTTF(p);
    // A label that could not be made still adds a height of 0 and an empty entry, which keeps
    // heights, words and sections in step with m_ids.
    heights.push_back(label ? label->getContentSize().height : 0);
    words.push_back(std::move(label));
  }
  m_text = mail::textLayout(heights);
  engine::NodePtr container = scroll->getContainer();
  container->removeAllChildren();
  // The container is never shorter than the view, so the lowest scroll offset, view height minus
  // container height, is never above 0.
  scroll->setContainerSize({scroll->getViewSize().width, std::max(m_text.height, scroll->getViewSize().height)});
  // The text's bottom stands at the container's bottom when it is taller than the view, else the
  // text's top at the view's top.
  const float base = std::max(0.0f, scroll->getViewSize().height - m_text.height);
  for (size_t i = 0; i < words.size(); ++i) {
    const mail::SectionPlace& place = m_text.sections[i];
    const std::string heading = textOr(model->row(i), "ad_title", kNoTitle);
    for (int copy = 0; copy < kHeadingCopies; ++copy) {
      RichLabelParams h;
      h.text = heading;
      h.fontSize = kHeadingSize;
      h.dimensions = engine::Size{width, 0};
      h.textAlignment = engine::TextHAlignment::Center;
      if (auto label = cx.game_util->createRichLabelTTF(h)) {
        // Centred vertically on its anchor, so place.heading is the middle line of the heading,
        // whereas the text below hangs from its top edge at labelTop.
        label->setAnchorPoint({0, 0.5f});
        label->setPosition(0, base + place.heading);
        container->addChild(label);
      }
    }
    if (words[i]) {
      words[i]->setAnchorPoint({0, 1});
      words[i]->setPosition(0, base + place.labelTop);
      container->addChild(words[i]);
    }
  }
  // Opens at the first announcement by lining up the container's top with the view's. A view of
  // 400 and a text of 1000 give -600; a text of 300 gives a container of 400 and an offset of 0.
  scroll->setContentOffset({0, scroll->getViewSize().height - scroll->getContainerSize().height});
}

void View::choose(int index) {
  auto model = shop::modelOf<Model>(control().get());
  if (!model || index < 0 || static_cast<size_t>(index) >= model->m_ids.size()) return;
  // A row without a live cell is skipped here; it gets its marker from m_selected when its cell is
  // built.
  auto mark = [this](int row, bool on) {
    auto cell = m_list ? m_list->cellAtIndex(row) : nullptr;
    auto layout = cell ? std::dynamic_pointer_cast<host::LayoutNode>(cell->getChildByName("row")) : nullptr;
    if (layout) shop::setShown(*layout, "m_select", on);
  };
  // The old marker goes off before the new one comes on, so choosing the selected row again leaves
  // it marked; the other order would clear it.
  mark(model->m_selected, false);
  model->m_selected = index;
  mark(index, true);
  auto scroll = m_layout ? m_layout->getScrollView("m_scroll_view") : nullptr;
  // If the text was not built there are no sections: the marker has moved, but nothing scrolls.
  if (!scroll || static_cast<size_t>(index) >= m_text.sections.size()) return;
  const float h = scroll->getViewSize().height;
  const float bottom = mail::windowBottom(m_text.sections[static_cast<size_t>(index)].top, h);
  // The offset that puts the text's height `bottom` at the view's bottom edge.
  const float textBase = std::max(0.0f, h - m_text.height);
  const float lowest = h - scroll->getContainerSize().height;
  // With a view of 400 and a text of 1000, lowest is -600: a bottom of 300 scrolls to -300, while
  // one of 800 is held at -600. A text shorter than the view has lowest 0 and stays put.
  scroll->setContentOffsetInDuration({0, std::clamp(-(bottom + textBase), lowest, 0.0f)}, kScrollSeconds);
}

ScreenFactory screenFactory() { return makeScreen<Model, Control, View>(); }

}  // namespace game::ui::sign_page_announcement
