/*
 * Runs a small overview map as a pop-up: the model merges the opener's table with the server's
 * reply, the view builds a scaled touch layer from them, and the control answers the two buttons.
 * The view's creation order matters, because the dots and the selection frame hang on the layer,
 * whose size comes from the map tiles. A drag goes from the touch handler through `dragAt`, which
 * moves the frame and messages the parent. A claim goes from the control to the server and back
 * into the model, after which the supplies are drawn again from the model's fields.
 */
#include "game/ui/worldwar/smallworldmap/smallworldmap.h"

#include <string>

#include "engine/platform/loose.h"
#include "engine/render/sprite.h"
#include "engine/render/sprite_frame_cache.h"
#include "engine/render/texture_cache.h"
#include "game/context.h"
#include "game/game_url_config.h"
#include "game/like_oo/make_screen.h"
#include "game/shared/game_util.h"
#include "game/shared/trackback.h"
#include "game/shop/layout_helpers.h"
#include "game/ui/worldwar/nation_war_rules.h"
#include "host/anim/layout_node.h"

namespace game::ui::worldwar_smallworldmap {

namespace loose = engine::loose;
namespace ww = game::ui::worldwar;
using game::shop::setShown;
using game::shop::setText;

namespace {

// A null table for an opening without parameters. It has static lifetime because `onEnter` binds a
// reference to it, and not being an object it ends up as the empty table there.
const json kNoTable;

constexpr const char* kLayout = "ccb/ui_world_small_map.ccbi";
constexpr const char* kSheet = "world_war/ui_world_war.plist";
constexpr int kFrameZ = 10;

std::string urlOf(AppContext& cx, std::string_view key) {
  return urlForKey(cx, key).value_or("");
}

// Reads a loosely typed number; a missing or unreadable value becomes the fallback, so a city
// without a `country` has owner 0 and gets the grey dot.
double num(const json& v, double fallback = 0) { return loose::toNumber(v).value_or(fallback); }

// The dot of an owner; the grey one (and no pulse) for any other.
const char* dotFrame(int owner) {
  // The digits in the frame names do not follow the nation numbers: nation 2 uses dian5 and nation
  // 3 uses dian4, so the name cannot be built from the owner.
  switch (owner) {
    case 1: return "guozhan_dian1.png";
    case 2: return "guozhan_dian5.png";
    case 3: return "guozhan_dian4.png";
    default: return "ssanguo_guozhan_dian6.png";
  }
}

}  // namespace

void Model::onCreate() { getData(urlOf(ctx(), "get_citynum_data")); }

void Model::onEnter() {
  // Each field is checked for its shape and replaced by an empty object or array, so the view can
  // read and loop over them without testing again.
  const json& t = (m_params ? loose::field(m_params->data, "table") : kNoTable);
  m_table = t.is_object() ? t : json::object();
  const json data = m_data ? *m_data : json::object();
  const json& reward = loose::field(data, "reward");
  m_reward = reward.is_array() ? reward : json::array();
  m_haveCitynum = loose::field(data, "have_citynum");
  const int nation = loose::wholeInt(num(loose::field(m_table, "country")));
  const char* keys[] = {"nation_wei_count", "nation_shu_count", "nation_wu_count"};
  // Nation 2 reads keys[1], `nation_shu_count`; an unreadable count gives 0. A nation outside 1 to
  // 3 has no key to read and counts as 1.
  m_ownCount = nation >= 1 && nation <= 3 ? loose::wholeInt(num(loose::field(m_table, keys[nation - 1]))) : 1;
}

void View::onCreate() {
  consumeTouch(true);
  ctx().engine.frames.addSpriteFramesWithFile(kSheet);
  m_layout = host::LayoutNode::create(kLayout);
  // Leaving early here or at the missing holder keeps `m_mapLayer` and `m_frame` null, which is
  // why `onDestroy` and `dragAt` test them.
  if (!m_layout) return;
  m_rootView->addChild(m_layout);
  game::shop::bindTags(*m_layout, "onMainBtnClick", *this);
  engine::NodePtr holder = m_layout->getMember("m_map_layer");
  if (!holder) return;
  // The layer: the whole map at 0.288, measured from its tiles, which it holds unseen.
  m_mapLayer = engine::Layer::create();
  float rowWidth = 0, columnHeight = 0;
  for (int i = 1; i <= 16; ++i) {
    // Rows count from 0 and columns from 1: i = 6 gives r = 1 and c = 2, so the file is
    // guozhan12.png, placed one tile width right and one tile height up.
    const int r = (i - 1) / 4, c = i - 4 * r;
    const std::string file = "world_war/world_map/guozhan" + std::to_string(r) + std::to_string(c) + ".png";
    auto texture = ctx().engine.textures.addImage(file);
    if (!texture) continue;
    auto tile = engine::Sprite::createWithTexture(texture);
    const engine::Size s = tile->getContentSize();
    tile->setAnchorPoint({0, 0});
    tile->setScale(static_cast<float>(ww::kMiniMapScale));
    tile->setPosition(static_cast<float>((c - 1) * s.width * ww::kMiniMapScale),
                      static_cast<float>(r * s.height * ww::kMiniMapScale));
    tile->setOpacity(0);
    m_mapLayer->addChild(tile);
    // Only row 0 adds to the width and only column 1 to the height, so each of the four columns
    // and rows is measured once. The sums are in unscaled pixels; 0.288 is applied below.
    if (r == 0) rowWidth += s.width;
    if (c == 1) columnHeight += s.height;
  }
  engine::Size size = holder->getContentSize();
  // The holder's own size stays in use when no tile of the first row or of the first column could
  // be loaded.
  if (rowWidth > 0 && columnHeight > 0)
    size = {static_cast<float>(rowWidth * ww::kMiniMapScale), static_cast<float>(columnHeight * ww::kMiniMapScale)};
  m_mapLayer->setContentSize(size);
  holder->addChild(m_mapLayer);
  // The picture the player sees covers the layer's box.
  if (engine::NodePtr picture = m_layout->getMember("m_nation_map")) {
    const engine::Size p = picture->getContentSize();
    // Each axis has its own factor, so the picture fills the box even if its proportions differ;
    // the test avoids dividing by zero for a picture without a size.
    if (p.width > 0 && p.height > 0) picture->setScale(size.width / p.width, size.height / p.height);
  }
  m_dots = engine::Node::create();
  m_mapLayer->addChild(m_dots);
  drawDots();
  drawOwnNation();
  drawSupplies();
  std::weak_ptr<viewBase> weak = weak_from_this();
  // The layer keeps this handler and the view keeps the layer, so a strong pointer to the view
  // would form a cycle and neither would be freed. The flag is shared so that it outlives a single
  // call and remains the same one if the handler is copied.
  auto held = std::make_shared<bool>(false);
  m_mapLayer->registerScriptTouchHandler(guarded("mini-map drag", [weak, held](engine::TouchEvent e, float x, float y) {
                                           auto self = std::static_pointer_cast<View>(weak.lock());
                                           if (!self) return false;
                                           if (e == engine::TouchEvent::Began) {
                                             *held = self->dragAt({x, y});
                                             return *held;
                                           }
                                           if (e == engine::TouchEvent::Moved && *held) self->dragAt({x, y});
                                           return false;
                                         }),
                                         false, -1, false);
  m_mapLayer->setTouchEnabled(true);
}

void View::onDestroy() {
  if (m_mapLayer) m_mapLayer->unregisterScriptTouchHandler();
}

void View::drawDots() {
  ControlPtr c = control();
  // `m_dots` is set only after `m_mapLayer`, so this test also covers the use of the layer at the
  // end of the method.
  if (!c || !m_dots) return;
  auto& m = static_cast<Model&>(*c->m_model);
  // Turns a state position into a layer position: x = 250 becomes 250 x 0.288 = 72.
  auto place = [](const json& v) {
    return engine::Vec2{static_cast<float>(num(loose::field(v, "x")) * ww::kMiniMapScale),
                        static_cast<float>(num(loose::field(v, "y")) * ww::kMiniMapScale)};
  };
  const json& cities = loose::field(m.m_table, "mapInfoTable");
  auto dot = [&](const json& city) {
    if (!city.is_object()) return;
    const int owner = loose::wholeInt(num(loose::field(city, "country")));
    const char* frame = dotFrame(owner);
    auto sprite = engine::Sprite::createWithSpriteFrame(ctx().engine.frames.spriteFrameByName(frame));
    // An empty sprite stands in when no sprite could be made, so the calls below still have a node
    // to work on.
    if (!sprite) sprite = engine::Sprite::create();
    sprite->setName(frame);
    sprite->setPosition(place(city));
    sprite->setScale(static_cast<float>(ww::kMiniMapScale + 0.5));
    m_dots->addChild(sprite);
    if (owner >= 1 && owner <= 3 && ctx().game_util) ctx().game_util->createPulseAnmi(frame, sprite.get());
  };
  // The city table may arrive keyed by id or as a plain list; the dots need only the values, so
  // both shapes draw alike.
  if (cities.is_object()) {
    for (const auto& [key, city] : cities.items()) dot(city);
  } else if (cities.is_array()) {
    for (const auto& city : cities) dot(city);
  }
  m_frame = engine::Sprite::createWithSpriteFrame(ctx().engine.frames.spriteFrameByName("guozhan_xuanzhong.png"));
  if (!m_frame) m_frame = engine::Sprite::create();
  m_frame->setPosition(place(m.m_table));
  m_mapLayer->addChild(m_frame, kFrameZ);
}

void View::drawOwnNation() {
  ControlPtr c = control();
  if (!c) return;
  auto& m = static_cast<Model&>(*c->m_model);
  const int nation = loose::wholeInt(num(loose::field(m.m_table, "country")));
  // With no valid nation the icons, emblems and count label keep the state the layout gave them.
  if (nation < 1 || nation > 3) return;
  const char* icons[] = {"m_wei_icon", "m_shu_icon", "m_wu_icon"};
  const char* emblems[] = {"m_nation_wei", "m_nation_shu", "m_nation_wu"};
  for (int n = 1; n <= 3; ++n) {
    setShown(*m_layout, icons[n - 1], n == nation);
    setShown(*m_layout, emblems[n - 1], n == nation);
  }
  setText(*m_layout, "m_city_count", "x" + std::to_string(m.m_ownCount));
}

void View::drawSupplies() {
  ControlPtr c = control();
  if (!c || !m_layout) return;
  auto& m = static_cast<Model&>(*c->m_model);
  if (engine::NodePtr row = m_layout->getMember("reward_node"); row && ctx().game_util) {
    // This method runs again after a claim, so the old icons and labels must go first or the new
    // ones would pile up on them.
    row->removeAllChildren();
    row->setScale(0.8f);
    const float half = row->getContentSize().width / 2;
    int i = 0;
    for (const json& tuple : m.m_reward) {
      // The index advances before the skip below, so an entry without an icon leaves a gap. In a
      // row 100 wide the entries sit at x = 50, 100, 150 and so on.
      ++i;
      auto shown = ctx().game_util->getRewardByItemTable(tuple);
      if (!shown || !shown->icon) continue;
      shown->icon->setPosition(i * half, 0);
      row->addChild(shown->icon);
      LabelParams lp;
      lp.lableType = "ttf";
      lp.text = "×" + loose::numberText(shown->count);
      lp.fontSize = 12;
      lp.color = engine::Color3B{255, 255, 255};
      if (auto label = ctx().game_util->createLabelTTF(lp)) {
        label->setPosition(i * half, -30);
        row->addChild(label);
      }
    }
  }
  setText(*m_layout, "m_award_num",
          std::to_string(m.m_ownCount) + "/" + loose::idText(m.m_haveCitynum).value_or("0"));
}

bool View::dragAt(engine::Vec2 point) {
  if (!m_mapLayer || !m_frame) return false;
  engine::Node* parent = m_mapLayer->getParent();
  if (!parent) return false;
  // The bounding box is in the parent's space, so the point is converted to that space for the
  // test; subtracting the layer's position then makes it relative to the layer.
  const engine::Vec2 local = parent->convertToNodeSpace(point);
  if (!m_mapLayer->getBoundingBox().containsPoint(local)) return false;
  const engine::Vec2 origin = m_mapLayer->getPosition();
  const engine::Size layer = m_mapLayer->getContentSize();
  const engine::Size frame = m_frame->getContentSize();
  const ww::MiniPoint at = ww::clampMiniFrame({local.x - origin.x, local.y - origin.y}, {layer.width, layer.height},
                                              {frame.width, frame.height});
  m_frame->setPosition(static_cast<float>(at.x), static_cast<float>(at.y));
  // The target comes from the clamped point, so the map follows the frame and not the finger: a
  // frame at x = 72 sends 72 x 250/9 = 2000.
  const ww::MiniPoint target = ww::miniToMapUnits(at);
  updateMsg("refreshPos", json::array({target.x, target.y}), "parent");
  return true;
}

void Control::onHandle(const MsgKey& msg, const json&) {
  if (!msg.isNumber()) return;
  if (*msg.number() == 1) {
    updateMsg("small_map_close", nullptr, "parent");
    closeView();
    return;
  }
  // A second tap while a claim is under way is dropped, so one claim is in flight at a time.
  if (*msg.number() != 2 || model().m_claiming) return;
  model().m_claiming = true;
  std::weak_ptr<controlBase> weak = weak_from_this();
  // No loading pop, and a failure changes nothing.
  m_model->getNetData(urlOf(ctx(), "get_citynum_reward"), json::object(), [weak](TablePtr reply) {
    auto self = std::static_pointer_cast<Control>(weak.lock());
    // The reply can arrive after the pop has closed; the weak pointer and this test keep it from
    // touching a destroyed screen.
    if (!self || self->isDestroyed()) return;
    // Cleared before the reply is tested, so that a failed claim can be tried again.
    self->model().m_claiming = false;
    if (!reply) return;
    const json& data = loose::field(*reply, "data");
    if (self->ctx().game_util) self->ctx().game_util->rewardTipsByRewardTable(loose::field(data, "reward"));
    // The old value stays when the reply does not carry the field. It has to be stored before
    // `drawSupplies`, which reads it from the model.
    if (data.contains("have_citynum")) self->model().m_haveCitynum = data["have_citynum"];
    if (auto* v = dynamic_cast<View*>(self->m_view.get())) v->drawSupplies();
    self->updateMsg("refreshUI", nullptr, "parent");
  }, false, true);
}

ScreenFactory screenFactory() { return makeScreen<Model, Control, View>(); }

}  // namespace game::ui::worldwar_smallworldmap
