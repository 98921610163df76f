/*
 * Shows one piece and the campaign stages it comes from, as a header over a grid of source cells.
 * The model first settles where m_data comes from, then onEnter fills m_bub_data and sources; the
 * view's onCreate reads both, so it needs them filled before it runs. A cell's go button sends
 * "go" with the cell's place in sources counted from 1, and the control looks that source up again
 * and repeats the chapter check before it opens a screen.
 */
#include "game/ui/game_heti_scene/heti_pops/get_bub/get_bub.h"

#include "engine/platform/loose.h"
#include "engine/render/sprite.h"
#include "engine/render/sprite_frame_cache.h"
#include "game/combiners/combiner_rules.h"
#include "game/context.h"
#include "game/game_data.h"
#include "game/game_url_config.h"
#include "game/like_oo/make_screen.h"
#include "game/shared/game_util.h"
#include "game/shared/table_view_helper.h"
#include "game/shared/trackback.h"
#include "host/anim/layout_node.h"
#include "host/ui/control_button.h"
#include "host/ui/table_view.h"

namespace game::ui::game_heti_scene_heti_pops_get_bub {

namespace c = game::combiners;
using engine::loose::idText;
using engine::loose::numberText;
using engine::loose::toNumber;

namespace {
// Marks the layout inside a cell, so that a reused cell finds its layout again instead of loading
// another.
constexpr int kCellTag = 1;
}

// Picks one of three ways to load: the cached record, the "chapter_info" request, or a plain
// getData() when no url is known for that key.
void Model::onCreate() {
  JsonPtr cached = ctx().game_data ? ctx().game_data->getCacheNetData("mapinfo") : nullptr;
  if (cached) {
    m_data = cached;
    getData();
    return;
  }
  auto url = urlForKey(ctx(), "chapter_info");
  if (url) {
    getData(*url, {{"request_chapter", 0}});
  } else {
    getData();
  }
}

void Model::onEnter() {
  m_bub_data = m_params ? m_params->get("bub_data") : json();
  m_combiner_id = c::paramText(m_params, "combiner_id");
  // Stores the record just when the cache has none, so a record that came from the cache is not
  // written back.
  if (m_data && ctx().game_data && !ctx().game_data->getCacheNetData("mapinfo")) ctx().game_data->cacaheNetData("mapinfo", m_data);
  if (m_bub_data.is_array() && m_bub_data.size() >= 2) {
    sources = c::pieceSources(c::table(ctx(), "item_road"), m_bub_data[0], m_bub_data[1]);
  }
}

// The keys of `map_info` are texts, so a chapter given as the number 3 is looked up as "3".
// Without a record, or with a `map_info` that is not an object, every chapter counts as closed.
bool Model::chapterOpen(const json& chapter) const {
  if (!m_data || !m_data->is_object() || !m_data->contains("map_info")) return false;
  const json& info = (*m_data)["map_info"];
  return info.is_object() && info.contains(idText(chapter).value_or(""));
}

void View::onCreate() {
  ControlPtr ctl = control();
  auto* m = ctl ? dynamic_cast<Model*>(ctl->m_model.get()) : nullptr;
  m_layout = c::loadLayout(*this, kLayout, "onMainBtnClick");
  if (!m_layout || !m) return;
  m_rootView->addChild(m_layout);
  AppContext& cx = ctx();
  cx.engine.frames.addSpriteFramesWithFile("chapter_scene/chapter_block1.plist");
  // The header.
  const json& t = m->m_bub_data;
  // The count needs all three entries of the tuple, the name and icon just the first two. With 3
  // owned and 10 needed the label reads "3/10"; a shorter tuple leaves it empty.
  const bool whole = t.is_array() && t.size() >= 3;
  const double have = whole && cx.game_util ? cx.game_util->getUserGoodsCountByTab(t).value_or(0) : 0;
  c::setText(m_layout, "blabel_need", whole ? numberText(have) + "/" + idText(t[2]).value_or("") : "");
  const json* item = t.is_array() && t.size() >= 2 && cx.game_data ? cx.game_data->getItemConfigById(t[1]) : nullptr;
  c::setText(m_layout, "blabel_item_name", item ? c::textOf(*item, "name") : "");
  c::setText(m_layout, "blabel_title", item ? c::textOf(*item, "short_story") : "");
  if (item) c::setFrame(cx, m_layout->getSprite("sprite_icon"), "hetitorvane_" + c::textOf(*item, "icon") + ".png");
  // The sources, 2 rows by 3 columns per view.
  auto holder = m_layout->getMember("node_info_detail");
  if (!holder || !cx.table_view_helper) return;
  // The grid belongs to the view and keeps these callbacks, so they hold the view weakly; a shared
  // pointer would form a cycle that keeps both alive.
  std::weak_ptr<viewBase> weak = weak_from_this();
  // The cells capture their own copy of the list, so drawing one does not depend on the model's
  // member staying unchanged.
  const json sources = m->sources;
  GridListParams p;
  p.viewSize = holder->getContentSize();
  p.totalItem = static_cast<int>(sources.size());
  p.row = 2;
  p.column = 3;
  p.direction = host::ScrollViewDirection::Vertical;
  p.newCell = [weak, sources](host::TableView& view, int index) {
    auto self = std::static_pointer_cast<View>(weak.lock());
    host::TableViewCellPtr cell = view.dequeueCell();
    if (!cell) {
      cell = host::TableViewCell::create();
      if (auto l = host::LayoutNode::create(kCellLayout)) {
        // Bound once, when the cell is made. The tag is read at the time of the tap, so a reused
        // cell reports the source it shows now.
        l->bindCallback("onGoBtnClick", guarded("piece source go", [weak](host::ControlButton& b) {
                          if (auto v = weak.lock()) v->updateMsg("go", b.getTag());
                        }));
        l->setTag(kCellTag);
        cell->addChild(l);
      }
    }
    ControlPtr c2 = self ? self->control() : nullptr;
    auto* mm = c2 ? dynamic_cast<Model*>(c2->m_model.get()) : nullptr;
    auto l = std::dynamic_pointer_cast<host::LayoutNode>(cell->getChildByTag(kCellTag));
    if (!mm || !l || index < 0 || index >= static_cast<int>(sources.size())) return cell;
    AppContext& cx2 = self->ctx();
    const json& s = sources[static_cast<std::size_t>(index)];
    // Tags count from 1: the cell at index 4 carries tag 5, and the control reads sources[4] for
    // it. The tag is set before the kind check below, so it is right for each kind of source.
    if (auto go = l->getControlButton("btn_go")) go->setTag(index + 1);
    if (!s.is_array() || s.size() < 2 || toNumber(s[0]).value_or(0) != 2) return cell;
    auto icon = l->getSprite("sprite_chapter");
    if (icon) {
      // The chapter number goes through floor before it becomes text, so 3 gives "ta_cpt_3.png"; a
      // chapter without its own frame shows "ta_cpt_0.png".
      const std::string frame = "ta_cpt_" + numberText(std::floor(toNumber(s[1]).value_or(0))) + ".png";
      cx2.res_util.setDisplayFrame(icon.get(), cx2.engine.frames.spriteFrameByName(frame) ? frame : "ta_cpt_0.png");
      // Set in both directions, since a reused cell may still be grey from the chapter it showed
      // before.
      icon->setGrey(!mm->chapterOpen(s[1]));
    }
    const json& chapterRow = c::table(cx2, "chapter").value(idText(s[1]).value_or(""), json::object());
    auto label = l->getLabelTTF("blabel_stage");
    if (label) {
      // A source without a stage entry hides the label; reused cells need the visible case set as
      // well.
      label->setVisible(s.size() >= 3);
      if (s.size() >= 3) label->setString("第" + std::to_string(c::stagePlace(chapterRow, s[2])) + "关");
    }
    return cell;
  };
  m_grid = cx.table_view_helper->create(p);
  // One view holds 2 x 3 = 6 cells, so scrolling and its bar start with the seventh source.
  const bool scrolls = sources.size() > 6;
  m_grid->setMoveFlag(scrolls);
  m_grid->setScrollBarVisible(scrolls);
  holder->addChild(m_grid);
}

void Control::onHandle(const MsgKey& msg, const json& data) {
  auto* m = dynamic_cast<Model*>(m_model.get());
  if (!m) return;
  if (msg == 99999) {
    closeView();
  } else if (msg == "go") {
    // Data that is not a number becomes 0, which the range check below rejects along with places
    // past the end of the list.
    const int n = engine::loose::wholeInt(toNumber(data).value_or(0));
    if (n < 1 || n > static_cast<int>(m->sources.size())) return;
    const json& s = m->sources[static_cast<std::size_t>(n - 1)];
    if (!s.is_array() || s.size() < 2 || toNumber(s[0]).value_or(0) != 2) return;
    // The go button of a closed chapter still sends its message, so the refusal has to happen
    // here.
    if (!m->chapterOpen(s[1])) {
      if (ctx().game_util) ctx().game_util->addMoveTips("章节未开启");
      return;
    }
    auto params = std::make_shared<ScreenParams>(s);
    openView("chapter", params);
  }
}

ScreenFactory screenFactory() { return makeScreen<Model, Control, View>(); }

}  // namespace game::ui::game_heti_scene_heti_pops_get_bub
