/*
 * Steps through the lines of one configured dialogue and then decides where the player goes next.
 * The model looks up the row on entering; the view copies its lines and shows one per touch,
 * keeping its place in m_counter. When the lines run out the view queues "over", and the control
 * picks the follow-up from the row and closes the pop. A null row is the shared sign for "no such
 * drama": the view then builds nothing and the control ends the dialogue itself.
 */
#include "game/ui/guide/drama_dialog_pop/drama_dialog_pop.h"

#include "engine/core/layer.h"
#include "engine/platform/file_utils.h"
#include "engine/platform/loose.h"
#include "engine/render/label_ttf.h"
#include "engine/render/sprite.h"
#include "engine/render/texture_cache.h"
#include "game/context.h"
#include "game/game_data.h"
#include "game/game_display_tables.h"
#include "game/game_url_config.h"
#include "game/guide/game_guide_controller.h"
#include "game/guide/guide_toolkit.h"
#include "game/like_oo/make_screen.h"
#include "game/shared/debug.h"
#include "game/shared/game_util_anim.h"
#include "game/shared/request_layer.h"
#include "game/shared/trackback.h"
#include "host/anim/layout_node.h"
#include "host/ui/control_button.h"

namespace game::ui::guide_drama_dialog_pop {

using json = nlohmann::json;
using engine::loose::field;
using engine::loose::idText;

namespace {

// The sprite "card/<id>.png", or nothing for an id that is not a plain name or has no image.
engine::NodePtr cardPortrait(AppContext& ctx, const std::string& id) {
  if (id.empty() || !GameUtilAnim::isSafeResourceName(id)) return nullptr;
  const std::string file = "card/" + id + ".png";
  // An image that cannot be loaded gives a null portrait, and the line is then shown with its name
  // and text only.
  engine::TexturePtr texture = ctx.engine.textures.addImage(file);
  return texture ? engine::Sprite::createWithTexture(std::move(texture)) : nullptr;
}

}  // namespace

void Model::onEnter() {
  m_dramaId = m_params ? idText(m_params->get("dramaId")).value_or("") : "";
  TablePtr dramas = ctx().config.getConfigTable("drama");
  // The conditional yields a temporary, so row is a copy kept alive by the reference and does not
  // point into the table.
  const json& row = dramas ? field(*dramas, m_dramaId) : json();
  // Anything but an object becomes null, so the view and the control need only the one null test.
  m_row = row.is_object() ? row : json();
}

void View::onCreate() {
  ControlPtr c = control();
  auto model = c ? std::dynamic_pointer_cast<Model>(c->m_model) : nullptr;
  // m_layout stays null on this path, which is what makes onEnter and advance return without doing
  // anything.
  if (!model || model->m_row.is_null()) return;  // nothing to show; the control ends it
  setPriority(kDrawOrder);
  const json& lines = field(model->m_row, "drama_detail");
  // Without an array m_lines stays empty, and the first advance reports the end at once.
  if (lines.is_array()) m_lines = lines;

  m_layout = host::LayoutNode::create("ccb/ui_drama_dialog.ccbi");
  if (!m_layout) return;
  std::weak_ptr<viewBase> weak = weak_from_this();
  m_layout->bindCallback("onMainBtnClick", guarded("drama dialog button", [weak](host::ControlButton& sender) {
                           if (auto self = weak.lock()) self->updateMsg(sender.getTag());
                         }));
  m_rootView->addChild(m_layout);
  if (auto skip = m_layout->getControlButton("skip_btn")) skip->setVisible(false);
  // Taken before any line is shown, because advance moves the panel and needs this position to put
  // it back.
  if (engine::NodePtr panel = m_layout->getMember("content_layer")) m_panelPos = panel->getPosition();

  if (auto layer = m_layout->getLayer("m_root_layer")) {
    layer->registerScriptTouchHandler(guarded("drama dialog touch",
                                              [weak](engine::TouchEvent e, float, float) {
                                                // Only the start of a touch advances, so one tap
                                                // moves one line however many move and end events
                                                // follow it.
                                                if (e != engine::TouchEvent::Began) return true;
                                                if (auto self = std::static_pointer_cast<View>(weak.lock())) self->advance();
                                                return true;
                                              }),
                                      false, game_config::GLOBAL_TOUCH_PRIORITY - 99, true);
    layer->setTouchEnabled(true);
  }

  const ScreenParams* params = model->m_params.get();
  engine::NodePtr black = m_layout->getMember("m_colorlayer_black");
  engine::NodePtr maskPlace = m_layout->getMember("m_mask_node");
  engine::NodePtr target;
  // Only the boolean true counts here; a number 1 does not compare equal to it.
  if (params && params->get("isShowMask") == true) {
    if (auto it = params->nodes.find("tempNode"); it != params->nodes.end()) target = it->second;
  }
  if (target && maskPlace) {
    const engine::Node& node = *target;
    // The bounding box is in the parent's space, so its corner goes through the parent to reach
    // world space; a node without a parent keeps its own. The content size is unscaled, hence the
    // factors below: a width of 100 at scale 1.5 gives an opening of 150.
    engine::Vec2 corner = node.boundingBox().origin;
    if (const engine::Node* parent = node.getParent()) corner = parent->convertToWorldSpace(corner);
    const engine::Size size = node.getContentSize();
    if (black) black->setVisible(false);
    maskPlace->addChild(createMask(ctx(), size.width * node.getScaleX(), size.height * node.getScaleY(), corner));
  } else if (black) {
    black->setVisible(true);
  }
}

void View::onEnter() {
  if (!m_layout) return;
  // One step ahead of the touch layer's - 99, so the button is asked before the layer claims the
  // touch.
  if (auto skip = m_layout->getControlButton("skip_btn")) skip->setTouchPriority(game_config::GLOBAL_TOUCH_PRIORITY - 100);
  advance();
}

void View::advance() {
  if (m_over || !m_layout) return;
  if (m_counter >= m_lines.size()) {
    m_over = true;
    updateMsg("over");
    return;
  }
  engine::NodePtr place1 = m_layout->getMember("m_node1");
  engine::NodePtr place2 = m_layout->getMember("m_node2");
  // Both places are emptied for each line, since the previous portrait may stand on the other side
  // or the new line may have none.
  if (place1) place1->removeAllChildren();
  if (place2) place2->removeAllChildren();

  const json& line = m_lines[m_counter];
  auto entry = [&line](size_t i) -> const json& {
    // Static, because the lambda returns a reference that must outlive the call. A short or
    // malformed line thus reads as null entries, which become empty texts and side 0.
    static const json none;
    return line.is_array() && line.size() > i ? line[i] : none;
  };
  const std::string portraitId = idText(entry(2)).value_or("");
  std::string name;
  engine::NodePtr portrait;
  if (portraitId == "-1") {
    portrait = createOwnBigImgHalf(ctx());
    if (portrait) portrait->setScale(kOwnPortraitScale);
    if (ctx().game_data) name = idText(ctx().game_data->getUserStatusDataByKey("show_name")).value_or("");
  } else {
    name = idText(entry(1)).value_or("");
    portrait = cardPortrait(ctx(), portraitId);
  }
  if (portrait) {
    engine::NodePtr panel = m_layout->getMember("content_layer");
    const bool first = engine::loose::toNumber(entry(3)).value_or(0) == 0;
    engine::NodePtr place = first ? place1 : place2;
    if (place) place->addChild(portrait);
    if (panel) panel->setPosition(first ? m_panelPos : engine::Vec2(40, 20));
  }
  if (auto label = m_layout->getLabelTTF("name_lb")) label->setString(name);
  if (auto label = m_layout->getLabelTTF("detail_lb")) label->setString(idText(entry(0)).value_or(""));
  ++m_counter;
}

void View::toEnd() {
  // With the counter at the size, advance takes its end branch, so the remaining lines are skipped
  // and the end is reported the same way as after the last touch.
  m_counter = m_lines.size();
  advance();
}

void Control::onEnter() {
  controlBase::onEnter();
  auto model = std::dynamic_pointer_cast<Model>(m_model);
  // No such drama: the opener goes on at once and nothing is shown.
  if (model && model->m_row.is_null()) updateMsg("no_drama");
}

void Control::onHandle(const MsgKey& msg, const json&) {
  if (msg == "no_drama") {
    // Marked before the continuation runs, so that an "over" arriving later finds the dialogue
    // finished.
    m_finished = true;
    if (m_model && m_model->m_params) m_model->m_params->call("endCallFunc");
    closeView();
  } else if (msg == "over") {
    finish();
  } else if (msg == kTagToEnd) {
    if (auto view = std::dynamic_pointer_cast<View>(m_view)) view->toEnd();
  }
}

// Runs the follow-up at most once. The continuation is either handed on to the next pop or called
// here, and the dialogue closes after that choice.
void Control::finish() {
  if (m_finished) return;
  m_finished = true;
  auto model = std::dynamic_pointer_cast<Model>(m_model);
  if (!model) return;
  // An empty set stands in when there are no parameters, so the lookups below simply find nothing.
  ScreenParamsPtr params = model->m_params ? model->m_params : makeParams();
  ScreenCallback end;
  if (auto it = params->callbacks.find("endCallFunc"); it != params->callbacks.end()) end = it->second;
  const double board = engine::loose::toNumber(field(model->m_row, "mission_board")).value_or(0);
  const json& info = params->get("guideInfo");

  // A row with 3 opens the start pop. A row with 2 sends the report if guideInfo is an object;
  // otherwise it falls through to the plain continuation, as 0 does.
  if (board == 1 || board == 3) {
    auto start = makeParams(json{{"missionid", model->m_dramaId}, {"data", model->m_row}});
    if (end) start->callbacks["endCallFunc"] = end;
    openView(kTaskStartPop, start);
  } else if (board != 0 && info.is_object()) {
    // Reports the step that opened the dialogue; the completion pop shows what it earned.
    AppContext* c = &ctx();
    // The reply can arrive after this control has closed, so the handler captures the context and
    // a copy of the continuation, not the control.
    std::optional<std::string> url = urlForKey(*c, "user_guide");
    if (url && c->network) {
      c->network->sendHttpRequest(
          [c, end](const std::string&, const host::util_json& reply, int code, const std::string&, const std::string&) {
            if (code != kNetOk || !reply) return;
            const json& data = field(reply.value(), "data");
            // A reply without data still opens the pop, with an empty object in its place.
            auto pop = makeParams(json{{"data", data.is_null() ? json::object() : data}});
            if (end) pop->callbacks["endCallFunc"] = end;
            c->framework.openView(kTaskCompletePop, pop);
          },
          *url, "GET", json{{"guide_team", field(info, "guideTeam")}, {"guide_id", field(info, "guideId")}}, "user_guide",
          kLoadingSmall, false);
    } else {
      cclog("drama_dialog_pop: user_guide has no URL or no request layer");
    }
  } else if (end) {
    end(nullptr);
  }
  closeView();
}

ScreenFactory screenFactory() { return makeScreen<Model, Control, View>(); }

}  // namespace game::ui::guide_drama_dialog_pop
