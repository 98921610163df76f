#include "game/string_config.h"

#include "engine/platform/log.h"

namespace game {

// The instance is built on the first call, and the language guarantees that this happens once even
// if several threads arrive together. Later calls return the same object, so references to it stay
// good while the program runs normally.
const StringConfig& StringConfig::table() {
  static const StringConfig instance;
  return instance;
}

// The map orders rows by key, so their order in this list has no effect, and a key written twice
// would keep just one of its texts. Placeholders are part of the contract with the caller:
// "show_buy_comfirm" needs a whole number and then a text, so changing their kind or order in a
// row means changing the code that fills it. Long texts are split into adjacent literals, which
// the compiler joins without adding a space or line break.
StringConfig::StringConfig()
    : rows_{
          {"activity_count_null", "今日活动次数已用完!"},
          {"activity_not_open", "活动暂未开启!"},
          {"add_materials", "请添加材料!"},
          {"btn_title_cancel", "取消"},
          {"btn_title_ok", "确定"},
          {"buy_comfirm", "确定购买吗？"},
          {"buy_no_way", "今日购买次数已用完!"},
          {"camp_1", "Lumeni"},
          {"camp_2", "Skarrow"},
          {"chapter_not_open", "该章节尚未开启!"},
          {"coin_not_enough", "钻石不足，请充值!"},
          {"quorath_guide1", "很久以前，Quorath星球上的机器人们一直和平地生活在一起。"},
          {"quorath_guide2", "直到一场战争打破了宁静，两大阵营从此势不两立。"},
          {"quorath_guide3", "指挥官，Quorath的命运\n就交给你了！"},
          {"energy_block_not_enough", "能量块不足!"},
          {"energy_metal_not_enough", "能量金属不足!"},
          {"equip_no_exist", "该装备不存在!"},
          {"formation_equip_max_level", "装备已达到当前最高等级!"},
          {"func_not_open", "功能暂未开放!"},
          {"function_unopen_tip", "此功能即将上线，敬请期待！"},
          {"input_tips_1", "请输入内容!"},
          {"itemDiamondDescribe", "价值连城的天然宝石，可以购买各种稀缺资源"},
          {"itemQuorathbiDescribe", "Quorath星的通用货币,可以用来强化角色和装备等"},
          {"leader_exchange_success", "替换成功！"},
          {"leader_selected_same", "该角色已经是队长了!"},
          {"level_lowwer", "当前等级不足!"},
          {"level_max", "已达到当前等级上限!"},
          {"m_assistant_pos_no_open", "当前助威位置尚未开启!"},
          {"m_download_cfg", "下载配置"},
          {"m_download_failed", "下载失败!"},
          {"m_download_res", "下载资源"},
          {"m_equip_merge_alert_msg", "确定要合成该装备吗？"},
          {"m_get_success", "获得成功!"},
          {"m_input", "请输入激活码"},
          {"m_master_at_least_one", "编队中至少需要保留一个角色!"},
          {"m_net_no_data", "无网络数据!"},
          {"m_net_req_failed", "当前网络不稳定,请稍后再试~"},
          {"m_no_material", "材料不足!"},
          {"m_re_conn", "重新连接"},
          {"m_re_donwload", "重新下载"},
          {"m_team_pos_no_open", "当前编队位置尚未开启!"},
          {"materials_less", "材料数量不足!"},
          {"max_jingli", "精力已满!"},
          {"max_levels", "已达到满级!"},
          {"kruskad_description",
           "Skarrow\n强者才配统治一切。Skarrow以武力征服了一个又一个星球，凡是阻挡他们的，都将被彻底"
           "摧毁。"},
          {"no_materials", "没有可用的材料!"},
          {"no_remove_card", "该位置没有角色可以卸下"},
          {"no_remove_equip", "该位置没有装备可以卸下"},
          {"no_same_quality_step_material", "当前没有同品质同类型的装备材料，无法进阶!"},
          {"hadrune_description",
           "Lumeni\nLumeni守护着所有生命的自由与和平。远古的能量核心选中了他们的领袖，他常说："
           "“自由是一切生命的权利！”"},
          {"pack_hecheng_tips_1", "碎片数量不足，无法合成!"},
          {"pack_hecheng_tips_2", "碎片合成需要 %d Quorath币!"},
          {"pack_sell_tips_1", "请选择要出售的物品!"},
          {"pack_sell_tips_2", "该物品不能出售!"},
          {"pack_sell_tips_3", "出售成功!"},
          {"pack_sell_tips_4", "确定出售选中的物品吗？"},
          {"pack_sell_tips_5", "出售数量不能为0!"},
          {"pop_title_tishi", "提示"},
          {"pos_actived_success", "位置激活成功!"},
          {"pos_no_equip", "该位置没有装备!"},
          {"quality_max", "已达到最高品质!"},
          {"receive_success", "领取成功!"},
          {"received_over", "奖励已经领取过了!"},
          {"same_cards_at_assistant", "助威中已有相同的角色!"},
          {"same_cards_at_team", "编队中已有相同的角色!"},
          {"sdk_not_login", "平台登录失败!"},
          {"send_gift_over", "今日赠送次数已用完!"},
          {"shop_update_cost", "您确定花费%s钻石刷新一次么？"},
          {"show_buy_comfirm", "确定出售%d个%s"},
          {"step_max", "已到达最高阶!"},
          {"success_add_friend", "您已成功添加%s为好友!"},
          {"team_assitant_same_card", "该角色已在编队或助威中!"},
          {"text1", "敬请期待!"},
          {"text2", "暂无数据!"},
          {"unlocked_active", "解锁后才可激活!"},
      } {}

const std::string* StringConfig::get(std::string_view key) const {
  // The map's transparent comparison lets find take the string_view directly, without building a
  // std::string.
  auto it = rows_.find(key);
  return it == rows_.end() ? nullptr : &it->second;
}

std::string_view StringConfig::getTextByKey(std::string_view key) const {
  const std::string* s = get(key);
  if (s) return *s;
  // Logged, so a screen that shows the stand-in is found from the log.
  engine::logFmt("[text] no text for key \"{}\"", key);
  return "no text";
}

}  // namespace game
