/*
 * Turns config tables, player status and the cached activity record into plain values, with an
 * empty object or 0 for missing data, so that screens can read fields from the result without
 * checking it first. It also draws a boss animation or a strip of rewards into a holder node given
 * by the caller. The drawing functions keep no state: a call empties the holder and builds its
 * content anew.
 */
#include "game/ui/game_activity/earlier_screens.h"

#include "engine/platform/loose.h"
#include "engine/render/label_ttf.h"
#include "game/activity/daily_activity.h"
#include "game/context.h"
#include "game/game_data.h"
#include "game/shared/game_util.h"
#include "host/anim/qx_anim_node.h"

namespace game::ui::earlier_activity {

namespace loose = engine::loose;

const json& configRow(AppContext& cx, const char* table, const std::string& id) {
  // Static because the function returns a reference, which must still be valid after the call.
  static const json none = json::object();
  TablePtr t = cx.config.getConfigTable(table);
  if (!t) return none;
  const json& row = loose::field(*t, id);
  return row.is_object() ? row : none;
}

json record(AppContext& cx) {
  JsonPtr kept = cx.game_data ? cx.game_data->getCacheNetData(std::string(game::activity::kActivityDataKey)) : nullptr;
  return kept && kept->is_object() ? *kept : json::object();
}

double statusNumber(AppContext& cx, const char* key) {
  return cx.game_data ? loose::toNumber(cx.game_data->getUserStatusDataByKey(key)).value_or(0) : 0;
}

void showBoss(AppContext& cx, const json& detailRow, engine::Node& holder, std::optional<float> width) {
  // Emptied before the checks below, so a row without a usable boss name leaves an empty holder
  // and not the previous boss.
  holder.removeAllChildren();
  const std::string boss = loose::idText(loose::field(detailRow, "boss_resource")).value_or("");
  if (boss.empty() || !cx.game_util || !game::GameUtilAnim::isSafeResourceName(boss)) return;
  auto anim = cx.game_util->createSortNode(boss + ".swf.sam", 0, boss + ".plist");
  if (!anim) return;
  anim->setRhythm(1);
  anim->registerScriptTapHandler([](host::qxAnimNode& a, int, const std::string&) { a.playSection("daiji"); });
  anim->playSection("daiji");
  const engine::Size s = anim->getContentSize();
  // A width of 300 on a 600 wide animation gives a scale of 0.5; a zero content width is skipped
  // to avoid dividing by it.
  if (width && s.width > 0) anim->setScale(*width / s.width);
  anim->setPosition(holder.getContentSize().width / 2, holder.getContentSize().height * 0.3f);
  holder.addChild(anim);
}

void showRewards(AppContext& cx, engine::Node& holder, const json& rewards, const std::vector<RewardPlace>& centres,
                 float size, float nameGap) {
  holder.removeAllChildren();
  if (!rewards.is_array() || !cx.game_util) return;
  // Reward i belongs to centre i, so a reward without an icon leaves its place empty, and rewards
  // beyond the last centre are not drawn.
  for (size_t i = 0; i < rewards.size() && i < centres.size(); ++i) {
    std::optional<RewardDisplay> shown = cx.game_util->getRewardByItemTable(rewards[i]);
    if (!shown || !shown->icon) continue;
    const engine::Size s = shown->icon->getContentSize();
    if (s.width > 0) shown->icon->setScale(size / s.width);
    shown->icon->setPosition(centres[i].x, centres[i].y);
    holder.addChild(shown->icon);
    auto name = engine::LabelTTF::create(shown->name.value_or(""), "Helvetica", 16);
    name->setAnchorPoint({0.5f, 1});
    // The anchor is the middle of the label's top edge: size 95 and gap 5 put that edge 47.5 + 5 =
    // 52.5 below the centre.
    name->setPosition(centres[i].x, centres[i].y - size / 2 - nameGap);
    holder.addChild(name);
  }
}

}  // namespace game::ui::earlier_activity
