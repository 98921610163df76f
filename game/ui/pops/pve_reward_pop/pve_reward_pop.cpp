/*
 * Runs two reward lists with one model, view and control; a ListKind supplies the layout, table,
 * parameter names and messages in which they differ. The model orders the reward ids, and the
 * table's handlers build each row from an id, its config and the params. A claim travels from the
 * row's button through Control to the server, and its reply updates the params before "refreshui"
 * reloads the table. That order matters, because rows work out their status from the params each
 * time they are built.
 */
#include "game/ui/pops/pve_reward_pop/pve_reward_pop.h"

#include <algorithm>

#include "engine/platform/loose.h"
#include "engine/render/label_ttf.h"
#include "engine/render/sprite_frame_cache.h"
#include "game/campaign/campaign_rules.h"
#include "game/campaign/campaign_screens.h"
#include "game/campaign/star_rewards.h"
#include "game/context.h"
#include "game/game_list_helper.h"
#include "game/guide/guide_chain.h"
#include "game/like_oo/make_screen.h"
#include "game/shared/extern.h"
#include "game/shared/game_util.h"
#include "game/shared/trackback.h"
#include "host/anim/layout_node.h"
#include "host/ui/control_button.h"
#include "host/ui/ext_progress_time.h"
#include "host/ui/table_view.h"

namespace game::ui::pops_pve_reward_pop {

namespace cp = game::campaign;
namespace loose = engine::loose;

namespace {

// Both kinds have static storage, which the rest relies on: models keep a pointer to one, and the
// table handlers capture a reference that outlives View::onCreate.
const ListKind kChapterList{false, "ccb/ui_pve_reward_board.ccbi", "integration_chapter", "receive_reward", "reward_info",
                            "stars", 116, "pve_reward_close"};
const ListKind kWorldList{true, "ccb/ui_world_reward_board.ccbi", "integration_world", "world_reward", "staus_params",
                          "star_count", 140, "refreshRewardBtn"};

// Answers the guide from nodes fixed at construction. A reload can replace the first row's button,
// so a new stage is made for each run of the guide.
class RowGuide : public guide::GuideStage {
 public:
  RowGuide(engine::NodePtr row, engine::NodePtr close, bool hasRow) : row_(std::move(row)), close_(std::move(close)), hasRow_(hasRow) {}
  // Any target other than "m_btn_close" resolves to the first row's button, which is null when
  // there is none.
  engine::NodePtr guideTarget(std::string_view target) override { return target == "m_btn_close" ? close_ : row_; }
  // An empty condition holds, "marked_row" holds only with a first row button, and any other
  // condition fails.
  bool guideCondition(std::string_view condition) override { return condition.empty() || (condition == "marked_row" && hasRow_); }

 private:
  engine::NodePtr row_, close_;
  bool hasRow_;
};

// The factories call newObject without arguments, so the kind is passed as a template argument. A
// plain Model would have a null m_kind, which onEnter dereferences.
template <const ListKind* Kind>
struct KindModel : Model {
  KindModel() : Model(Kind) {}
};

}  // namespace

void Model::onEnter() {
  const json& rows = cp::table(ctx(), m_kind->table);
  std::vector<std::tuple<double, double, std::string>> keyed;
  // World ids are sorted by "top", then by the key as a number, then by its text. With equal tops
  // "2" comes ahead of "10", which text order alone would reverse. Chapter ids come from
  // chapterRewardIds, with an empty chapter id when there are no params.
  if (m_kind->world) {
    for (auto it = rows.begin(); it != rows.end(); ++it)
      keyed.emplace_back(cp::num(it.value(), "top"), cp::numOf(json(it.key())), it.key());
    std::sort(keyed.begin(), keyed.end());
    for (auto& k : keyed) m_ids.push_back(std::get<2>(k));
  } else {
    m_ids = cp::chapterRewardIds(rows, m_params ? cp::idOf(m_params->get("chapter_id")) : "");
  }
}

void View::onCreate() {
  ControlPtr c = control();
  auto& model = static_cast<Model&>(*c->m_model);
  const ListKind& kind = *model.m_kind;
  m_layout = host::LayoutNode::create(kind.layout);
  if (!m_layout) return;
  m_rootView->addChild(m_layout);
  // The callbacks below are stored in nodes under this view, so they hold it weakly; a strong
  // pointer would make a cycle that keeps the view alive.
  std::weak_ptr<viewBase> weak = weak_from_this();
  m_layout->bindCallback("functionBtnPressed", guarded("star list button", [weak](host::ControlButton& sender) {
    // The button's tag is itself the message, so a button tagged 99999 reaches the closing branch
    // of Control::onHandle.
    if (auto self = weak.lock()) self->updateMsg(sender.getTag());
  }));
  const json params = model.m_params ? model.m_params->data : json::object();
  if (kind.world) {
    ctx().engine.frames.addSpriteFramesWithFile("public_res_2/public_res_2.plist");
    if (engine::NodePtr holder = m_layout->getMember("word_scale_node")) {
      if (auto bar = host::ExtProgressTime::createWithFrameName("bg_progress_bar_slot3.png", "bg_progress_bar.png")) {
        bar->setMaxValue(100);
        bar->setCurValue(static_cast<float>(cp::num(params, "progress")));
        holder->addChild(bar);
      }
    }
    if (auto l = m_layout->getLabelTTF("ui_board_subtitle")) l->setString(cp::idOf(loose::field(params, "star_count")));
  } else if (auto l = m_layout->getLabelTTF("star_count")) {
    l->setString(cp::idOf(loose::field(params, "stars")));
  }
  engine::NodePtr holder = m_layout->getMember("reward_node");
  if (!holder) return;
  host::TableViewHandler handler;
  handler.numberOfCells = [weak](host::TableView&) {
    auto self = weak.lock();
    ControlPtr ctl = self ? self->control() : nullptr;
    return ctl ? static_cast<int>(static_cast<Model&>(*ctl->m_model).m_ids.size()) : 0;
  };
  // The table is a child of the holder: a weak reference, so the two do not keep each other.
  std::weak_ptr<engine::Node> weakHolder = holder;
  handler.cellSize = [&kind, weakHolder](host::TableView&, int) {
    engine::NodePtr h = weakHolder.lock();
    return engine::Size{h ? h->getContentSize().width : 0.0f, kind.rowHeight};
  };
  handler.cellAtIndex = [weak, &kind](host::TableView&, int index, host::TableViewCellPtr cell) -> host::TableViewCellPtr {
    auto self = std::static_pointer_cast<View>(weak.lock());
    ControlPtr ctl = self ? self->control() : nullptr;
    if (!ctl) return cell;
    auto& m = static_cast<Model&>(*ctl->m_model);
    GameListHelper helper(self->ctx());
    if (!cell) cell = host::TableViewCell::create();
    // A cell handed in for reuse still holds the row of its former index, so it is emptied before
    // the new row goes in.
    cell->removeAllChildren();
    RowPtr row = kind.world ? helper.createWorldRewardListItem() : helper.createPveRewardListItem();
    if (!row) return cell;
    cell->addChild(row);
    const std::string& id = m.m_ids[static_cast<size_t>(index)];
    const json& config = loose::field(cp::table(self->ctx(), kind.table), id);
    const json params = m.m_params ? m.m_params->data : json::object();
    const RewardCellStatus status =
        cp::listRowStatus(loose::field(params, kind.claimedParam), id, cp::num(params, kind.starsParam), cp::num(config, "top"));
    // The id is captured by value, so the button does not depend on the element of m_ids. Both
    // kinds send "receive_reward" here; the kind's claimKey tells the requests apart later.
    auto claim = [weak, id](host::ControlButton&) {
      if (auto v = weak.lock()) v->updateMsg("receive_reward", {{"reward_id", id}});
    };
    if (kind.world) {
      helper.updateWorldRewardListItem(row.get(), status, config, claim);
    } else {
      helper.updatePveRewardListItem(row.get(), status, config, claim);
    }
    // Building row 0 refreshes the button that the guide points at.
    if (index == 0) self->m_firstButton = row->getControlButton("lingqu_btn");
    return cell;
  };
  m_list = host::EventListView::create(holder->getContentSize(), handler);
  holder->addChild(m_list);
  // The handlers take the row count from m_ids, so the model's onEnter must have filled it by now.
  m_list->reloadData();
}

void View::onEnter() {
  ControlPtr c = control();
  // Only the chapter list runs the guide; the world list leaves here.
  if (!c || static_cast<Model&>(*c->m_model).m_kind->world) return;
  auto close = m_layout ? m_layout->getControlButton("m_btn_close") : nullptr;
  guide::runGuideRule(ctx(), "pops.pve_reward_pop", std::make_shared<RowGuide>(m_firstButton, close, m_firstButton != nullptr));
}

void View::reload(bool keepOffset) {
  if (!m_list) return;
  // The offset is read before the reload, since it is put back afterwards. Without keepOffset the
  // list stays wherever reloadData leaves it.
  const engine::Vec2 offset = m_list->getContentOffset();
  m_list->reloadData();
  if (keepOffset) m_list->setContentOffset(offset);
}

void Control::onHandle(const MsgKey& msg, const json& data) {
  const ListKind& kind = *model().m_kind;
  auto* v = static_cast<View*>(m_view.get());
  if (msg == "receive_reward") {
    const std::string id = cp::idOf(engine::loose::field(data, "reward_id"));
    std::weak_ptr<controlBase> weak = weak_from_this();
    // The pop may be closed before the reply arrives, hence the weak pointer and the isDestroyed
    // check ahead of any access to the model.
    cp::claimReward(*m_model, kind.claimKey, id, [weak](const json& reply) {
      auto self = std::static_pointer_cast<Control>(weak.lock());
      if (!self || self->isDestroyed()) return;
      const ListKind& k = *self->model().m_kind;
      std::shared_ptr<json> record = cp::cachedRecord(self->ctx());
      json& params = self->model().m_params->data;
      if (k.world) {
        const json& claimed = engine::loose::field(reply, "world_reward");
        // The claimed list is replaced only by an array; any other reply leaves the record and the
        // params as they were.
        if (claimed.is_array()) {
          if (record) (*record)["world_reward"] = claimed;
          params["staus_params"] = claimed;
        }
      } else {
        const std::string chapter = cp::idOf(params.value("chapter_id", json()));
        if (record) cp::mergeChapterClaim(*record, chapter, reply);
        // The chapter's claimed list is nested by id: for chapter "3" it is map_info, then "3",
        // then "reward".
        const json& claimed = engine::loose::field(engine::loose::field(engine::loose::field(reply, "map_info"), chapter), "reward");
        if (claimed.is_array()) params["reward_info"] = claimed;
      }
      self->updateMsg("refreshui", reply);
    });
  } else if (msg == "refreshui") {
    // The reload goes first because it rebuilds row 0 and with it m_firstButton, which the guide
    // stage below copies.
    if (v) v->reload(kind.world);
    if (!kind.world && v) {
      auto close = v->m_layout ? v->m_layout->getControlButton("m_btn_close") : nullptr;
      guide::runGuideRule(ctx(), "pops.pve_reward_pop", std::make_shared<RowGuide>(v->m_firstButton, close, v->m_firstButton != nullptr),
                          "claim_refresh");
    }
    if (ctx().game_util) ctx().game_util->rewardTipsByDataTable(engine::loose::field(data, "reward"));
  } else if (msg == 99999) {
    updateMsg(kind.closeMessage, nullptr, "parent");
    closeView();
  }
}

ScreenFactory screenFactory() {
  ScreenFactory f = makeScreen<Model, Control, View>();
  // The model maker is replaced so that the kind is set at construction; control and view stay
  // those of makeScreen.
  f.model = [] { return newObject<KindModel<&kChapterList>>(); };
  return f;
}

}  // namespace game::ui::pops_pve_reward_pop

namespace game::ui::pops_world_reward_pop {
ScreenFactory screenFactory() {
  using namespace game::ui::pops_pve_reward_pop;
  ScreenFactory f = makeScreen<Model, Control, View>();
  f.model = [] { return newObject<KindModel<&kWorldList>>(); };
  return f;
}
}  // namespace game::ui::pops_world_reward_pop
