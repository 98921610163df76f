#include "game/ui/soldier/soldier_rob_pop/soldier_rob_pop.h"

#include <fmt/format.h>

#include "engine/platform/loose.h"
#include "engine/render/label_bmfont.h"
#include "engine/render/label_ttf.h"
#include "engine/render/sprite.h"
#include "engine/render/texture_cache.h"
#include "engine/render/sprite_frame_cache.h"
#include "game/context.h"
#include "game/game_data.h"
#include "game/game_display_tables.h"
#include "game/game_url_config.h"
#include "game/like_oo/make_screen.h"
#include "game/shared/game_util.h"
#include "game/shared/table_view_helper.h"
#include "game/shared/trackback.h"
#include "game/soldier/workshop_rules.h"
#include "host/anim/layout_node.h"
#include "host/ui/control_button.h"
#include "host/ui/table_view.h"

namespace game::ui::soldier_soldier_rob_pop {

namespace loose = engine::loose;
namespace sr = game::soldier;
namespace gc = game::game_config;

namespace {

constexpr int kCloseTag = 99999;
constexpr int kRows = 3;
constexpr int kColumns = 2;
constexpr const char* kRateImages[] = {"lueduo_text_digailv.png", "lueduo_text_zhonggailv.png", "lueduo_text_gaogailv.png"};

void setText(host::LayoutNode& layout, std::string_view name, const std::string& text) {
  if (auto l = layout.getLabelTTF(name)) l->setString(text);
  if (auto l = layout.getLabelBMFont(name)) l->setString(text);
}

std::string textOf(const json& row, std::string_view key) { return loose::idText(loose::field(row, key)).value_or(""); }

}  // namespace

// ---- Model ----

void Model::onCreate() {
  m_item_id = m_params ? loose::idText(m_params->get("item_id")).value_or("") : "";
  std::optional<std::string> url = urlForKey(ctx(), "commander_search");
  if (url) {
    getData(*url, {{"item_id", m_item_id}});
  } else {
    getData();
  }
}

void Model::onEnter() {
  m_item_id = m_params ? loose::idText(m_params->get("item_id")).value_or("") : "";
  m_soldier_id = m_params ? loose::idText(m_params->get("soldier_id")).value_or("") : "";
  curIndex = m_params ? m_params->get("curIndex") : json();
  refreshPlayersData();
}

void Model::refreshPlayersData() {
  m_playersData.clear();
  const json& users = m_data ? loose::field(*m_data, "users") : json();
  if (!users.is_array()) return;
  for (const json& u : users) m_playersData.push_back(u);
}

json Model::getRobPlayerDataByIndex(int index) const {
  if (index < 1 || static_cast<size_t>(index) > m_playersData.size()) return json::object();
  return m_playersData[static_cast<size_t>(index - 1)];
}

RobRate Model::getRobRate(const json& uid) const {
  TablePtr table = ctx().config.getConfigTable("QZ_recipe");
  const json* row = table ? loose::find(*table, m_soldier_id) : nullptr;
  const std::string id = loose::idText(uid).value_or("");
  const int level = gc::robRateIndex(sr::robRate(row ? *row : json::object(), id));
  const std::string_view* text = gc::ROB_RATE.find(level);
  return {level, text ? *text : std::string_view(), kRateImages[level - 1]};
}

void Model::resfreshData() {
  std::optional<std::string> url = urlForKey(ctx(), "commander_search");
  if (!url) return;
  std::weak_ptr<dataBase> weak = weak_from_this();
  getNetData(*url, {{"item_id", m_item_id}}, [weak](TablePtr data) {
    auto self = std::static_pointer_cast<Model>(weak.lock());
    if (!self || !data) return;
    self->m_data = data;
    self->refreshPlayersData();
    if (auto c = self->m_control.lock()) c->updateMsg("player_data_refreshed");
  }, true);
}

// ---- View ----

void View::onCreate() {
  ctx().engine.frames.addSpriteFramesWithFile("soldier/soldier.plist");
  m_layout = host::LayoutNode::create(kLayout);
  if (!m_layout) return;
  m_rootView->addChild(m_layout);
  std::weak_ptr<viewBase> weak = weak_from_this();
  m_layout->bindCallback("onMainBtnClick", guarded("rob pop button", [weak](host::ControlButton& sender) {
                           if (auto self = weak.lock()) self->updateMsg("btnclick", sender.getTag());
                         }));
  buildGrid();
}

void View::buildGrid() {
  ControlPtr c = control();
  engine::NodePtr holder = m_layout ? m_layout->getMember("node_list") : nullptr;
  if (!c || !holder || !ctx().table_view_helper) return;
  holder->removeAllChildren();
  m_grid.reset();
  auto& model = static_cast<Model&>(*c->m_model);
  const std::vector<json> targets = model.getShowData();
  const engine::Size size = holder->getContentSize();
  std::weak_ptr<viewBase> weak = weak_from_this();
  GridListParams p;
  p.viewSize = size;
  p.totalItem = static_cast<int>(targets.size());
  p.row = kRows;
  p.column = kColumns;
  p.newCell = [weak, targets, size](host::TableView&, int index) -> host::TableViewCellPtr {
    auto cell = host::TableViewCell::create();
    auto self = weak.lock();
    if (!self || !self->control() || index < 0 || static_cast<size_t>(index) >= targets.size()) return cell;
    auto item = host::LayoutNode::create(kCellLayout);
    if (!item) return cell;
    const json& target = targets[static_cast<size_t>(index)];
    auto& m = static_cast<Model&>(*self->control()->m_model);
    const json& combat = loose::field(target, "combat");
    setText(*item, "blabel_combat", combat.is_null() ? "0" : loose::idText(combat).value_or("0"));
    setText(*item, "label_name", textOf(target, "name"));
    if (engine::NodePtr icon = item->getMember("node_icon")) {
      icon->removeAllChildren();
      TablePtr heads = self->ctx().config.getConfigTable("role_head_icon");
      const json* head = heads ? loose::find(*heads, textOf(target, "role")) : nullptr;
      if (head) {
        if (auto texture = self->ctx().engine.textures.addImage("card/card_" + textOf(*head, "icon") + ".png")) {
          auto portrait = engine::Sprite::createWithTexture(texture);
          portrait->setScale(0.5f);
          icon->addChild(portrait);
        }
      }
    }
    if (auto rate = item->getSprite("sprite_rate"); rate && self->ctx().game_util) {
      self->ctx().game_util->setSpriteDisplayFrameBySpriteName(rate.get(), std::string(m.getRobRate(loose::field(target, "uid")).image));
    }
    if (auto fight = item->getControlButton("btn_fight")) fight->setTag(index + 1);
    item->bindCallback("onMainBtnClick", guarded("rob target", [weak](host::ControlButton& b) {
                         if (auto view = weak.lock()) view->updateMsg("fight_btnclick", b.getTag());
                       }));
    item->setPosition(size.width / kColumns / 2, size.height / kRows / 2);
    cell->addChild(item);
    return cell;
  };
  p.itemOnClick = [](std::string_view, int, const host::TableViewCellPtr&) {};
  m_grid = ctx().table_view_helper->create(p);
  if (!m_grid) return;
  m_grid->setTouchEnabled(targets.size() > static_cast<size_t>(kRows * kColumns));
  holder->addChild(m_grid);
}

// ---- Control ----

void Control::fight(int index) {
  auto& m = static_cast<Model&>(*m_model);
  json fuel = ctx().game_data ? ctx().game_data->getUserStatusDataByKey("cmdr_energy") : json();
  if (loose::toNumber(fuel).value_or(0) < sr::kRobFuelCost) {
    if (ctx().game_util) ctx().game_util->quick_to_buy_common_func({{"openType", kViewName}, {"buy_type", 3}});
    return;
  }
  const json target = m.getRobPlayerDataByIndex(index);
  openView("battle", makeParams({{"item_id", m.m_item_id},
                                 {"target_uid", loose::field(target, "uid")},
                                 {"pre", 1},
                                 {"is_win", 0},
                                 {"battle_type", 6},
                                 {"curIndex", m.curIndex}}));
}

void Control::onHandle(const MsgKey& msg, const json& data) {
  if (msg == "btnclick") {
    const int tag = loose::wholeInt(loose::toNumber(data).value_or(0));
    if (tag == kCloseTag) {
      closeView();
    } else if (tag == kRefreshTag) {
      static_cast<Model&>(*m_model).resfreshData();
    } else if (tag == kFormationTag) {
      openView("game_formation", makeParams());
    }
  } else if (msg == "fight_btnclick") {
    fight(loose::wholeInt(loose::toNumber(data).value_or(0)));
  } else if (msg == "player_data_refreshed") {
    if (auto* v = static_cast<View*>(m_view.get())) v->buildGrid();
  }
}

ScreenFactory screenFactory() { return makeScreen<Model, Control, View>(); }

}  // namespace game::ui::soldier_soldier_rob_pop
