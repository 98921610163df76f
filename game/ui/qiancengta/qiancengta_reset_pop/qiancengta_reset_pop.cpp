/*
 * Asks the server to reset the run and passes the new record on. The view only loads the layout;
 * the control sends the request, and its reply replaces the cache entry before the summary and the
 * tower hear of it. The pop closes only after a usable reply.
 */
#include "game/ui/qiancengta/qiancengta_reset_pop/qiancengta_reset_pop.h"


#include <fmt/format.h>

#include "engine/platform/loose.h"
#include "engine/render/label_ttf.h"
#include "engine/render/sprite.h"
#include "engine/render/sprite_frame_cache.h"
#include "game/campaign/campaign_rules.h"
#include "game/campaign/campaign_screens.h"
#include "game/campaign/tower_rules.h"
#include "game/context.h"
#include "game/game_data.h"
#include "game/game_url_config.h"
#include "game/like_oo/make_screen.h"
#include "game/shared/game_util.h"
#include "game/shared/trackback.h"
#include "game/ui/qiancengta/qiancengta.h"
#include "host/anim/layout_node.h"
#include "host/ui/control_button.h"

namespace game::ui::qiancengta_qiancengta_reset_pop {

namespace cp = game::campaign;
namespace loose = engine::loose;

void ResetView::onCreate() { m_layout = cp::loadPopLayout(*this, "ccb/ui_qiancengta_reset_pop.ccbi", "onMainBtnFunc"); }

void ResetControl::onHandle(const MsgKey& msg, const json&) {
  if (msg == 4) {
    closeView();
    return;
  }
  if (msg != 5) return;
  std::optional<std::string> url = urlForKey(ctx(), "expedition_reset");
  // Without a URL nothing is sent and the pop stays open.
  if (!url) return;
  // The reply can arrive after the pop is gone, so the callback holds a weak pointer and gives up
  // when the control has expired or is destroyed.
  std::weak_ptr<controlBase> weak = weak_from_this();
  m_model->getNetData(*url, json::object(), [weak](TablePtr reply) {
    auto self = weak.lock();
    if (!self || self->isDestroyed() || !reply || !self->ctx().game_data) return;
    // The cache is replaced before the messages go out, so a receiver that reads it finds the new
    // record, not the finished run.
    self->ctx().game_data->clearCacheNetData(qiancengta::kRecordKey);
    self->ctx().game_data->cacaheNetData(qiancengta::kRecordKey, reply);
    self->updateMsg("reset_over", "", "qiancengta.qiancengta_over_pop");
    self->updateMsg("updateQianCengTa", *reply, "parent");
    self->closeView();
  }, true);
}

ScreenFactory screenFactory() { return makeScreen<Model, ResetControl, ResetView>(); }

}  // namespace game::ui::qiancengta_qiancengta_reset_pop
