/*
 * Draws the quest start pop and supplies the helpers that the completion pop reuses. The view's
 * onCreate loads the sheets, writes the texts, fills the reward slots and arms the touch layer
 * last. From then on the view is passive: the end of a touch sends "pop_close" to the control,
 * which runs the caller's continuation and closes.
 */
#include "game/ui/guide/task_start_pop/task_start_pop.h"

#include <fmt/format.h>

#include "engine/core/layer.h"
#include "engine/platform/loose.h"
#include "engine/render/label_ttf.h"
#include "engine/render/sprite.h"
#include "engine/render/sprite_frame_cache.h"
#include "game/context.h"
#include "game/game_display_tables.h"
#include "game/like_oo/make_screen.h"
#include "game/shared/game_util.h"
#include "game/shared/trackback.h"
#include "host/anim/layout_node.h"

namespace game::ui::guide_task_start_pop {

using json = nlohmann::json;
using engine::loose::field;
using engine::loose::idText;

namespace {

constexpr const char* kRewardFont = "customTTF/FZZongYi-M05S";

}  // namespace

void loadQuestSheets(AppContext& ctx) {
  for (const char* sheet : {"card_scene/hero_info_scene.plist", "public_res/public_res.plist", "public_res_1/public_res_1.plist"}) {
    ctx.engine.frames.addSpriteFramesWithFile(sheet);
  }
}

void fillRewardSlots(AppContext& ctx, host::LayoutNode& layout, const json& rewards) {
  // Anything but an array, a missing list included, counts as zero rewards, so every slot gets the
  // mark.
  const size_t n = rewards.is_array() ? rewards.size() : 0;
  for (int i = 1; i <= kSlots; ++i) {
    engine::NodePtr slot = layout.getMember("node_" + std::to_string(i));
    if (!slot) continue;
    const engine::Size size = slot->getContentSize();
    const engine::Vec2 centre(size.width / 2, size.height / 2);
    // Slots count from 1 and the list from 0. With two rewards, node_1 takes rewards[0], node_2
    // takes rewards[1], and node_3 goes to the no-reward branch.
    if (static_cast<size_t>(i) <= n) {
      std::optional<RewardDisplay> shown =
          ctx.game_util ? ctx.game_util->getRewardByItemTable(rewards[i - 1], false) : std::nullopt;
      if (!shown || !shown->icon) continue;  // an entry without an icon leaves its slot empty
      shown->icon->setPosition(centre);
      slot->addChild(shown->icon);
      auto count = engine::LabelTTF::create(fmt::format("X{}", engine::loose::wholeNumber(shown->count)), kRewardFont, 18);
      count->setPosition(centre.x, centre.y - 56);
      slot->addChild(count);
      auto name = engine::LabelTTF::create(shown->name.value_or(""), kRewardFont, 16);
      name->setPosition(centre.x, centre.y - 78);
      slot->addChild(name);
    } else {
      // The no-reward mark.
      ctx.res_util.setDisplayFrame(dynamic_cast<engine::Sprite*>(slot.get()), "frame1_1.png");
      if (auto frame = ctx.engine.frames.spriteFrameByName("icon_cross.png")) {
        auto cross = engine::Sprite::createWithSpriteFrame(std::move(frame));
        const engine::Size s = slot->getContentSize();
        cross->setPosition(s.width / 2, s.height / 2);
        cross->setName("no_reward");
        slot->addChild(cross);
      }
    }
  }
}

void installClosingTouch(viewBase& view, host::LayoutNode& layout) {
  auto layer = layout.getLayer("touch_layer");
  if (!layer) return;
  // The handler sits on a layer of the view's own layout. A strong pointer here would make the
  // view keep itself alive, and the lock below also covers a touch that ends after the view is
  // gone.
  std::weak_ptr<viewBase> weak = view.weak_from_this();
  layer->registerScriptTouchHandler(guarded("quest pop touch",
                                            [weak](engine::TouchEvent e, float, float) {
                                              // Only Ended closes. The handler returns true for
                                              // the other events too, so the pop claims a touch
                                              // from its start without reacting yet.
                                              if (e == engine::TouchEvent::Ended) {
                                                if (auto self = weak.lock()) self->updateMsg("pop_close");
                                              }
                                              return true;
                                            }),
                                    false, game_config::GLOBAL_TOUCH_PRIORITY - 100, true);
  layer->setTouchEnabled(true);
}

void closeQuestPop(controlBase& control) {
  // A further "pop_close" that arrives after the pop is destroyed stops here, so endCallFunc is
  // not run again for it.
  if (control.isDestroyed()) return;
  // Holding the shared pointer keeps the parameters, and the callback stored in them, alive while
  // endCallFunc runs, even if that callback releases the model.
  ScreenParamsPtr params = control.m_model ? control.m_model->m_params : nullptr;
  if (params) params->call("endCallFunc");
  control.closeView();
}

void View::onCreate() {
  loadQuestSheets(ctx());
  m_layout = host::LayoutNode::create("ccb/ui_task_start_pop.ccbi");
  if (!m_layout) return;
  m_rootView->addChild(m_layout);
  ControlPtr c = control();
  const ScreenParams* params = c && c->m_model ? c->m_model->m_params.get() : nullptr;
  const json& data = params ? params->get("data") : json();
  if (auto title = m_layout->getLabelTTF("title_lb")) {
    title->setString(fmt::format("接受任务: {}", idText(field(data, "mission_title")).value_or("")));
  }
  if (auto content = m_layout->getLabelTTF("content_lb")) content->setString(idText(field(data, "mission_action")).value_or(""));
  fillRewardSlots(ctx(), *m_layout, field(data, "mission_reward_show"));
  installClosingTouch(*this, *m_layout);
}

void Control::onHandle(const MsgKey& msg, const json&) {
  if (msg == "pop_close") closeQuestPop(*this);
}

ScreenFactory screenFactory() { return makeScreen<Model, Control, View>(); }

}  // namespace game::ui::guide_task_start_pop
