/*
 * Shows the tower win from the end reply in two stages. The model first merges the reply into the
 * cached tower record and fetches the buff table, which the view reads through its control to fill
 * the attribute labels. The reward cards and the piece pop wait until the "aniShow" timeline
 * reports its end.
 */
#include "game/ui/battle_over/qiancengta_win/qiancengta_win.h"

#include "engine/platform/loose.h"
#include "engine/render/label_bmfont.h"
#include "game/battle/results/battle_results.h"
#include "game/context.h"
#include "game/game_config.h"
#include "game/game_data.h"
#include "game/game_mark_data.h"
#include "game/game_sound.h"
#include "game/like_oo/make_screen.h"
#include "host/anim/layout_node.h"

namespace game::ui::battle_over_qiancengta_win {

namespace results = battle::results;
namespace loose = engine::loose;

void Model::onEnter() {
  m_buffs = ctx().config.getConfigTable("fight_forever_buff");
  if (!ctx().game_data) return;
  // The record is edited in place through the cache's own pointer, so nothing is written back.
  // Without game data the method has already left, with m_buffs set.
  JsonPtr tower = ctx().game_data->getCacheNetData(std::string(results::kTowerKey));
  results::mergeTowerWin(tower.get(), m_params ? m_params->data : nlohmann::json::object());
}

void View::onCreate() { loadLayout(kLayout, "functionBtnPressed"); }

void View::onEnter() {
  battle_over::loadSheets(ctx(), {battle_over::kPublicSheet, battle_over::kItemSheet, battle_over::kPublicSheet1});
  ControlPtr c = control();
  // The cast is unchecked and relies on screenFactory pairing this view with this Model.
  auto* model = c ? static_cast<Model*>(c->m_model.get()) : nullptr;
  const nlohmann::json* row = nullptr;
  if (model && model->m_buffs) {
    std::optional<std::string> id = loose::idText(loose::field(params(), "stage_buff"));
    if (id) row = loose::find(*model->m_buffs, *id);
  }
  // With no buff id, no table or no matching row, a null value goes in and the loop below works
  // from whatever lines come back.
  const std::vector<results::BuffLine> lines = results::towerBuffLines(row ? *row : nlohmann::json());
  auto set = [&](const char* member, const std::string& text) {
    if (!m_layout) return;
    if (auto label = m_layout->getLabelBMFont(member)) label->setString(text);
  };
  const char* names[] = {"first_atrr_name", "second_attr_name"};
  const char* numbers[] = {"first_attr_num", "second_attr_num"};
  // Both label pairs are written even when there are fewer lines: with one line, the second pair
  // is set to empty text, so no placeholder from the layout stays visible.
  for (size_t i = 0; i < 2; ++i) {
    set(names[i], i < lines.size() ? lines[i].name : "");
    set(numbers[i], i < lines.size() ? lines[i].number : "");
  }
  if (m_layout) {
    std::weak_ptr<viewBase> weak = weak_from_this();
    // Registered before the timeline starts, so its end cannot be missed. The weak pointer keeps
    // the layout, which the view holds, from holding the view in turn.
    m_layout->registerAnimFunc([weak](const std::string& timeline) {
      auto self = std::static_pointer_cast<View>(weak.lock());
      if (self && timeline == "aniShow") self->showRewards();
    });
    m_layout->runAnimations("aniShow");
  }
  battle_over::BattleCommon(ctx()).playVictoryAnim(member("anim_layer"));
  ctx().game_sound.playSound(GameSound::effect().at("battle_win"));
}

void View::showRewards() {
  // A repeated "aniShow" end would otherwise add a second set of cards and check the pieces again.
  if (m_rewardsShown) return;
  m_rewardsShown = true;
  const nlohmann::json& data = params();
  const nlohmann::json rows =
      battle_over::BattleCommon(ctx()).mergeRewardData(loose::field(data, "enemy_reward"), loose::field(data, "reward"));
  if (engine::NodePtr node = member("reward_node")) {
    std::vector<std::optional<battle_over::RowLook>> looks;
    std::vector<bool> shown;
    // looks, shown and rows share one index, so a row that cannot be shown still takes a slot
    // here.
    for (const nlohmann::json& r : rows) {
      looks.push_back(battle_over::rowLook(ctx(), r));
      shown.push_back(looks.back().has_value());
    }
    const auto xs = results::cardXs(node->getContentSize().width, shown, results::kCardPitch, results::kTowerCardOffset);
    for (size_t i = 0; i < rows.size(); ++i) {
      // A row without an x gets no card. The dereference of looks[i] below depends on this, since
      // such a row has no look either.
      if (!xs[i]) continue;
      m_cards.push_back(battle_over::placeRewardCard(ctx(), *node, rows[i], std::move(*looks[i]),
                                                     {*xs[i], results::kCardY}, battle_over::CardCaption::Plate));
    }
  }
  if (ctx().game_mark_data && ctx().game_data) {
    JsonPtr items = ctx().game_data->getItemsData();
    auto [changed, total] = ctx().game_mark_data->checkTorvaneSubunits(items ? *items : nlohmann::json::object());
    if (changed.is_object() && !changed.empty()) {
      if (ControlPtr c = control()) c->openView("pops/hetisuipian_pop", makeParams({{"changed", changed}, {"total", total}}));
    }
  }
}

void Control::onHandle(const MsgKey& msg, const nlohmann::json&) {
  if (msg == kBackTag) updateMsg("qiancengta_back", nullptr, "parent");
}

ScreenFactory screenFactory() { return makeScreen<Model, Control, View>(); }

}  // namespace game::ui::battle_over_qiancengta_win
