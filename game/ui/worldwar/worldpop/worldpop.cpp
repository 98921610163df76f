/*
 * Draws a ring of actions over a tapped city and turns touches and button tags into messages for
 * the parent map. The view reads the map's parameters through the model's table() and places the
 * ring once; from then on touchBegan decides between keeping the pop and closing it, while the
 * control handles the buttons. The battle request outlives the pop, so what it needs is copied or
 * held weakly before closing.
 */
#include "game/ui/worldwar/worldpop/worldpop.h"

#include "engine/platform/loose.h"
#include "engine/render/sprite_frame_cache.h"
#include "game/context.h"
#include "game/game_url_config.h"
#include "game/like_oo/make_screen.h"
#include "game/shared/trackback.h"
#include "game/shop/layout_helpers.h"
#include "host/anim/layout_node.h"

namespace game::ui::worldwar_worldpop {

namespace loose = engine::loose;

namespace {

const json kNoTable;

constexpr const char* kLayout = "ccb/ui_world_pop.ccbi";
constexpr const char* kSheet = "ccbResources/ui_world_war.plist";
constexpr const char* kBattlePop = "worldwar/worldstage";

std::string urlOf(AppContext& cx, std::string_view key) {
  return urlForKey(cx, key).value_or("");
}

// A queue counts as held only when it is an array with an entry; null, an object or [] does not.
bool held(const json& q) { return q.is_array() && !q.empty(); }

}  // namespace

// Returns a copy, and an empty object when the parameters or the table in them are missing, so
// callers can look fields up without checking.
json Model::table() const {
  const json& t = (m_params ? loose::field(m_params->data, "table") : kNoTable);
  return t.is_object() ? t : json::object();
}

void View::onCreate() {
  // The pop's own layer takes the touches; the frame's handler would swallow them.
  consumeTouch(false);
  ctx().engine.frames.addSpriteFramesWithFile(kSheet);
  m_layout = host::LayoutNode::create(kLayout);
  if (!m_layout) return;
  m_rootView->addChild(m_layout);
  game::shop::bindTags(*m_layout, "onMainBtnClick", *this);
  ControlPtr c = control();
  const json table = c ? static_cast<Model&>(*c->m_model).table() : json::object();
  if (engine::NodePtr ring = m_layout->getMember("m_circleNode")) {
    // With m_Scale 1.2 the ring's scale is 0.6; a missing zoom counts as 1 and gives 0.5.
    const double zoom = loose::toNumber(loose::field(table, "m_Scale")).value_or(1);
    ring->setScale(static_cast<float>(zoom * 0.5));
    ring->setPosition(static_cast<float>(loose::toNumber(loose::field(table, "x")).value_or(0)),
                      static_cast<float>(loose::toNumber(loose::field(table, "y")).value_or(0)));
  }
  game::shop::setShown(*m_layout, "m_node", loose::truthy(loose::field(table, "popVisible")));
  m_touchLayer = engine::Layer::create();
  // The handler holds the view weakly: the view owns this layer, so a strong pointer would keep
  // both alive.
  std::weak_ptr<viewBase> weak = weak_from_this();
  m_touchLayer->registerScriptTouchHandler(guarded("city pop touch", [weak](engine::TouchEvent e, float x, float y) {
                                             if (e != engine::TouchEvent::Began) return false;
                                             if (auto self = std::static_pointer_cast<View>(weak.lock())) self->touchBegan({x, y});
                                             return false;
                                           }),
                                           false, -1, false);
  m_touchLayer->setTouchEnabled(true);
  m_rootView->addChild(m_touchLayer);
}

void View::onDestroy() {
  if (m_touchLayer) m_touchLayer->unregisterScriptTouchHandler();
}

void View::touchBegan(engine::Vec2 point) {
  engine::NodePtr ring = m_layout ? m_layout->getMember("m_circleNode") : nullptr;
  engine::Node* parent = ring ? ring->getParent() : nullptr;
  // The bounding box is in the parent's coordinates, so the touch point is converted into the
  // parent's space first. Without a ring or a parent the touch counts as outside and closes the
  // pop.
  const bool inside = ring && parent && ring->getBoundingBox().containsPoint(parent->convertToNodeSpace(point));
  if (inside) {
    updateMsg("notRemove", nullptr, "parent");
    return;
  }
  updateMsg("AnimationsEnd", {{"endflag", true}}, "parent");
  if (ControlPtr c = control()) c->closeView();
}

void Control::watchBattle() {
  // The values and the root control are fetched while the pop is still open, because the callback
  // runs after it has closed.
  const json table = model().table();
  const json city = loose::field(table, "id");
  const json starCity = loose::field(table, "starCity");
  ControlPtr map = getRootControl();
  updateMsg("closePop", nullptr, "parent");
  // From here onHandle drops further tags, so a second tap cannot send another request.
  closing_ = true;
  closeView();
  // The reply arrives after this pop has closed: the map's control asks and opens.
  if (!map || !map->m_model) return;
  std::weak_ptr<controlBase> weakMap = map;
  map->m_model->getNetData(urlOf(ctx(), "city_info"), json{{"city", city}}, [weakMap, city, starCity](TablePtr reply) {
    auto m = weakMap.lock();
    if (!m || m->isDestroyed() || !reply) return;
    const json& data = loose::field(*reply, "data");
    const json& players = loose::field(loose::field(data, "city_info"), "players");
    if (held(loose::field(players, "attacker")) && held(loose::field(players, "defender"))) {
      m->openView(kBattlePop, makeParams({{"id", city}, {"data", data}, {"starCity", starCity}}));
    } else {
      m->openView("pops/tip_pop", makeParams({{"text", "该城不在战斗中！"}}));
    }
  }, true);
}

void Control::onHandle(const MsgKey& msg, const json&) {
  if (closing_ || !msg.isNumber()) return;
  switch (*msg.number()) {
    case 1:
      updateMsg("heroCanGo", nullptr, "parent");
      break;
    case 4:
      watchBattle();
      break;
    default:
      break;
  }
}

ScreenFactory screenFactory() { return makeScreen<Model, Control, View>(); }

}  // namespace game::ui::worldwar_worldpop
