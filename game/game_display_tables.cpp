/*
 * Supplies the fixed lookup data that screens draw with: colours, picture names, labels, sort
 * choices and shop rows. The rows sit in file-private arrays, most of them compile-time constants,
 * and the public tables at the end wrap them. Two parts are computed at run time: the camp names,
 * read from the text table, and the map of open team positions, generated from a small pattern.
 * Row order carries meaning throughout, because several arrays run in parallel or number their
 * pictures by position.
 */
#include "game/game_display_tables.h"

#include "game/string_config.h"

namespace game::game_config {

namespace {

constexpr GlobalColorTable C = GLOBEL_COLOR_TABLE;

// Runs in parallel with kQualityNames, ten rows each: the fifth is orange in both, and the sixth
// to tenth are all red. A change to one list needs the same change in the other.
constexpr Rgb kQualityColors[] = {C.WHITE, C.GREEN, C.BLUE, C.PURPLE, C.ORANGE,
                                  C.RED,   C.RED,   C.RED,  C.RED,    C.RED};
constexpr std::string_view kQualityNames[] = {"白色", "绿色", "蓝色", "紫色", "橙色",
                                              "红色", "红色", "红色", "红色", "红色"};

// Has six rows, where the plain quality lists have ten. The number in each picture name is the
// row's position, so the fourth row uses pin_4.png, and the colours equal the first six of
// kEquipQuality.
constexpr HeroQualityRow kHeroQuality[] = {
    {"白色", "pin_1.png", "suipian_icon_quality_1.png", "pin3_1.png", "frame1_1.png", {219, 231, 241}},
    {"绿色", "pin_2.png", "suipian_icon_quality_2.png", "pin3_2.png", "frame1_2.png", {9, 233, 0}},
    {"蓝色", "pin_3.png", "suipian_icon_quality_3.png", "pin3_3.png", "frame1_3.png", {16, 168, 255}},
    {"紫色", "pin_4.png", "suipian_icon_quality_4.png", "pin3_4.png", "frame1_4.png", {167, 18, 216}},
    {"橙色", "pin_5.png", "suipian_icon_quality_5.png", "pin3_5.png", "frame1_5.png", {255, 152, 31}},
    {"红色", "pin_6.png", "suipian_icon_quality_6.png", "pin3_6.png", "frame1_6.png", {238, 35, 35}},
};

// Also supplies the colours of kRonglian, so an edit here changes both tables. The seventh colour
// is used there by the "sss" row.
constexpr Rgb kEquipQuality[] = {{219, 231, 241}, {9, 233, 0},   {16, 168, 255}, {167, 18, 216},
                                 {255, 152, 31},  {238, 35, 35}, {253, 152, 25}};

constexpr RonglianQualityRow kRonglian[] = {
    {"bg_quality_hecheng_d.png", "bg_light_quality_hecheng_d.png", kEquipQuality[0]},
    {"bg_quality_hecheng_c.png", "bg_light_quality_hecheng_c.png", kEquipQuality[1]},
    {"bg_quality_hecheng_b.png", "bg_light_quality_hecheng_b.png", kEquipQuality[2]},
    {"bg_quality_hecheng_a.png", "bg_light_quality_hecheng_a.png", kEquipQuality[3]},
    {"bg_quality_hecheng_s.png", "bg_light_quality_hecheng_s.png", kEquipQuality[4]},
    {"bg_quality_hecheng_ss.png", "bg_light_quality_hecheng_ss.png", kEquipQuality[5]},
    {"bg_quality_hecheng_sss.png", "bg_light_quality_hecheng_sss.png", kEquipQuality[6]},
};

// The second and third rows are identical on purpose of position: merging them would move 传奇 from
// the fourth row to the third and shift every class after it.
constexpr CardClassRow kCardClass[] = {
    {"frame3_1.png", "frame_1.png", "", "frame_1_2.png", "card_icon_putong.png", "普通"},
    {"frame3_2.png", "frame_1.png", "frame_1_1.png", "frame_1_2.png", "card_icon_jingying.png", "精英"},
    {"frame3_2.png", "frame_1.png", "frame_1_1.png", "frame_1_2.png", "card_icon_jingying.png", "精英"},
    {"frame3_3.png", "frame_2.png", "frame_2_1.png", "frame_2_2.png", "card_icon_chuanqi.png", "传奇"},
    {"frame3_4.png", "frame_3.png", "frame_3_1.png", "frame_3_2.png", "card_icon_chaoshen.png", "超神"},
};

constexpr ImgRow kStars[] = {{"card_star_1.png"}, {"card_star_2.png"}, {"card_star_3.png"},
                             {"card_star_4.png"}, {"card_star_5.png"}, {"card_star_6.png"}};

// Its 21 rows follow the order of kProperties, so the sixth is the hit rate in both; insert or
// move rows in the two together. Rows 1 to 20 cycle through the same five icons, and the last row
// breaks the cycle. Spaces inside three-character labels stretch them towards the width of the
// four-character ones.
constexpr AttrLabelRow kAttrLabels[] = {
    {"attr_icon_atk.png", "攻击强度"},   {"attr_icon_pdef.png", "物理防御"},
    {"attr_icon_mdef.png", "能量防御"},  {"attr_icon_hp.png", "生命上限"},
    {"attr_icon_speed.png", "行动速度"}, {"attr_icon_atk.png", "命 中 率"},
    {"attr_icon_pdef.png", "闪 避 率"},  {"attr_icon_mdef.png", "格 挡 率"},
    {"attr_icon_hp.png", "物理破甲"},    {"attr_icon_speed.png", "能量破甲"},
    {"attr_icon_atk.png", "暴 击 率"},   {"attr_icon_pdef.png", "抗 暴 率"},
    {"attr_icon_mdef.png", "暴击伤害"},  {"attr_icon_hp.png", "格挡减伤"},
    {"attr_icon_speed.png", "生命恢复"}, {"attr_icon_atk.png", "攻击强度"},
    {"attr_icon_pdef.png", "物理防御"},  {"attr_icon_mdef.png", "能量防御"},
    {"attr_icon_hp.png", "生命上限"},    {"attr_icon_speed.png", "全 属 性"},
    {"attr_icon_pdef.png", "装备属性"},
};
// The first part covers all the labels, the second just the first five, the base attributes. Both
// are made from the same array, so a changed label shows in both, and a row inserted among the
// first five pushes the fifth out of the second part.
constexpr RowTable<AttrLabelRow> kAttrParts[] = {
    RowTable<AttrLabelRow>(std::span<const AttrLabelRow>(kAttrLabels)),
    RowTable<AttrLabelRow>(std::span<const AttrLabelRow>(kAttrLabels, 5)),
};

// Returns a view, not a copy, so the text it refers to must outlive whoever keeps it. The lookup
// happens at run time, which is why kCamps, unlike its neighbours, is not constexpr.
std::string_view text(std::string_view key) { return StringConfig::table().getTextByKey(key); }

// The names come from the text table, which is built first.
const CampRow kCamps[] = {
    {0, "card_zhenying_lumeni.png", text("camp_1"), "captain_camp_icon_1.png"},
    {1, "card_zhenying_skarrow.png", text("camp_2"), "captain_camp_icon_2.png"},
};

// Each name appears twice: first padded with spaces so that two-character names line up with
// three-character ones, then plain. Use the plain form for comparing or for running text.
constexpr ProfessionRow kProfessions[] = {
    {1, "zhiye_icon_1.png", "战  士", "战士"},     {2, "zhiye_icon_2.png", "突击兵", "突击兵"},
    {3, "zhiye_icon_3.png", "间  谍", "间谍"},     {4, "zhiye_icon_4.png", "卫  兵", "卫兵"},
    {5, "zhiye_icon_5.png", "支援兵", "支援兵"},   {6, "zhiye_icon_6.png", "工程师", "工程师"},
    {7, "zhiye_icon_7.png", "暗杀者", "暗杀者"},   {8, "zhiye_icon_8.png", "毁灭者", "毁灭者"},
};

constexpr SortRow kCardSort[] = {{"默认", "default"}, {"品质", "quality"}, {"等级", "lv"}, {"职业", "profession"}};
constexpr SortRow kEquipSort[] = {{"默认", "default"}, {"品质", "quality"}, {"等级", "lv"}, {"类型", "sort"}};
constexpr SortRow kItemSort[] = {{"默认", "default"}, {"品质", "quality"}, {"数量", "count"}};

// The order matches robRateIndex, which answers 1 for low, 2 for middle and 3 for high.
constexpr std::string_view kRobRates[] = {"低概率", "中概率", "高概率"};

// Types 5 and 6 share one picture, so the picture name cannot be worked out from the type number.
constexpr EquipTypeRow kEquipTypes[] = {
    {1, "zhuangbeileixing_1.png", "武器"},   {2, "zhuangbeileixing_2.png", "装甲"},
    {3, "zhuangbeileixing_3.png", "能量盾"}, {4, "zhuangbeileixing_4.png", "转化核心"},
    {5, "zhuangbeileixing_5.png", "Dravvik"}, {6, "zhuangbeileixing_5.png", "Gellowan"},
};

// The commander attributes the equipment abilities raise: the five base attributes.
constexpr EquipAbilityRow kEquipAbilities[] = {
    {"攻击强度", "atk", 1, "attr_icon_atk.png"},   {"物理防御", "pdef", 2, "attr_icon_pdef.png"},
    {"能量防御", "mdef", 3, "attr_icon_mdef.png"}, {"生命上限", "hp", 4, "attr_icon_hp.png"},
    {"行动速度", "speed", 5, "attr_icon_speed.png"},
};

// Named arrays of attribute keys let a row of kProperties name one attribute or several in the
// same field.
constexpr std::string_view kAtk[] = {"atk"};
constexpr std::string_view kPdef[] = {"pdef"};
constexpr std::string_view kMdef[] = {"mdef"};
constexpr std::string_view kHp[] = {"hp"};
constexpr std::string_view kSpeed[] = {"speed"};
constexpr std::string_view kAccuracy[] = {"accuracy"};
constexpr std::string_view kDodge[] = {"dodge"};
constexpr std::string_view kParry[] = {"parry"};
constexpr std::string_view kParp[] = {"parp"};
constexpr std::string_view kMarp[] = {"marp"};
constexpr std::string_view kCrit[] = {"crit"};
constexpr std::string_view kAntiCrit[] = {"anti_crit"};
constexpr std::string_view kCritExtra[] = {"crit_extra"};
constexpr std::string_view kAntiHurt[] = {"anti_hurt"};
constexpr std::string_view kHpRecovery[] = {"hp_recovery"};
// Speed is not in this list, so the rows labelled 全属性 and 装备属性 cover four of the five base
// attributes.
constexpr std::string_view kAllFour[] = {"atk", "pdef", "mdef", "hp"};

// Rates (6 to 14) are flat amounts in percent points and show "%"; 16 to 21 are percentages
// of the four main attributes.
constexpr PropertyRow kProperties[] = {
    {kAtk, 0, "攻击", "攻击", "攻击", ""},
    {kPdef, 0, "物防", "物理防御", "物防", ""},
    {kMdef, 0, "能防", "能量防御", "能防", ""},
    {kHp, 0, "生命", "生命上限", "生命", ""},
    {kSpeed, 0, "速度", "行动速度", "速度", ""},
    {kAccuracy, 0, "命中率", "命中率", "命中", "%"},
    {kDodge, 0, "闪避率", "闪避率", "闪避", "%"},
    {kParry, 0, "格挡率", "格挡率", "格挡", "%"},
    {kParp, 0, "物理破甲", "物理破甲", "物理破甲", "%"},
    {kMarp, 0, "能量破甲", "能量破甲", "能量破甲", "%"},
    {kCrit, 0, "暴击率", "暴击率", "暴击", "%"},
    {kAntiCrit, 0, "抗暴率", "抗暴率", "抗暴", "%"},
    {kCritExtra, 0, "暴击伤害", "暴击伤害", "暴击伤害", "%"},
    {kAntiHurt, 0, "格挡减伤", "格挡减伤", "格挡减伤", "%"},
    {kHpRecovery, 0, "生命恢复", "生命恢复", "生命恢复", ""},
    {kAtk, 1, "攻击", "攻击", "攻击", "%"},
    {kPdef, 1, "物防", "物理防御", "物防", "%"},
    {kMdef, 1, "能防", "能量防御", "能防", "%"},
    {kHp, 1, "生命", "生命上限", "生命", "%"},
    {kAllFour, 1, "全属性", "全属性", "全属性", "%"},
    {kAllFour, 1, "装备属性", "装备属性", "装备属性", "%"},
};

// Builds 20 masks, "open10" to "open53", of nine slots each: indexes 0 to 5 are battle positions
// and 6 to 8 reserve ones. For "open32" the battle row is 2, 3, 5, which sets indexes 1, 2 and 4,
// and two reserves set 6 and 7, giving 0,1,1,0,1,0,1,1,0.
std::map<std::string, std::array<int, 9>, std::less<>> makeTeamPosOpen() {
  // Battle positions opened by digit a (index a - 1), reserve positions by digit b.
  static constexpr int kBattle[5][6] = {{2}, {2, 3}, {2, 3, 5}, {2, 3, 5, 6}, {1, 2, 3, 4, 5, 6}};
  std::map<std::string, std::array<int, 9>, std::less<>> out;
  for (int a = 1; a <= 5; ++a) {
    for (int b = 0; b <= 3; ++b) {
      // The braces zero the mask; without them the closed slots would hold indeterminate values.
      std::array<int, 9> mask{};
      for (int p : kBattle[a - 1]) {
        // Shorter rows of kBattle are filled up with zeros to six entries. Skipping those keeps p
        // - 1 from turning into a huge index.
        if (p > 0) mask[static_cast<size_t>(p - 1)] = 1;
      }
      // Reserves open from the left. With b at its highest, 3, the last write goes to index 8, the
      // end of the array, so a fourth reserve would need a longer mask.
      for (int r = 0; r < b; ++r) mask[static_cast<size_t>(6 + r)] = 1;
      out.emplace("open" + std::to_string(a) + std::to_string(b), mask);
    }
  }
  return out;
}

constexpr TeamLockTipsRow kTeamLockTips[] = {{"", 8, 16},  {"", 1, 21},  {"", 2, 25},
                                             {"", 20, 30}, {"", 5, 35},  {"", 15, 40},
                                             {"", 32, 45}, {"", 11, 50}, {"", 26, 55}};

// Energy, fuel and the experience chip are sold as items that restore them; money is sold
// in packs on the general shop's row 1005. The card level-up's experience chips are items 7 to
// 10: row 1006 sells the top one, 特级经验芯片 (item 10). The stamina potion (34) and the fuel can (36) are
// items of their own: 31 and 32 are the soldiers' refine materials, which restore nothing.
constexpr QuickBuyRow kQuickBuy[] = {
    {2, "1001", "34", "体力"},
    {2, "1002", "30", ""},
    {2, "1003", "36", "燃料"},
    {2, "1004", "33", ""},
    {2, "1006", "10", ""},
    {3, "1005", "", ""},
};

// The digit in the picture names is the row's position, so reordering the leaders means
// renumbering their pictures too.
constexpr LeaderIconRow kLeaders[] = {
    {"Hadrune", "captain_test_icon_1.png", "captain_icon_1.png", "captain_name_1.png", "captain_name_sel_1.png"},
    {"Kruskad", "captain_test_icon_2.png", "captain_icon_2.png", "captain_name_2.png", "captain_name_sel_2.png"},
    {"Pemmorin", "captain_test_icon_3.png", "captain_icon_3.png", "captain_name_3.png", "captain_name_sel_3.png"},
    {"Ambrek", "captain_test_icon_4.png", "captain_icon_4.png", "captain_name_4.png", "captain_name_sel_4.png"},
};

}  // namespace

// The arrays above are private to this source file, so a new one needs a public table here before
// other code can reach it.
const RowTable<Rgb> QUALITY_COLOR_TABLE{kQualityColors};
const RowTable<std::string_view> QUALITY_NAME_TABLE{kQualityNames};
const RowTable<HeroQualityRow> HERO_QUALITY_COLOR_TABLE{kHeroQuality};
const RowTable<Rgb> EQUIP_QUALITY_COLOR_TABLE{kEquipQuality};
const RowTable<RonglianQualityRow> RONGLIAN_QUALITY_COLOR_TABLE{kRonglian};
const RowTable<CardClassRow> CARD_CLASS_TABLE{kCardClass};
const RowTable<ImgRow> CARD_STAR_ICON_TABLE{kStars};
const RowTable<RowTable<AttrLabelRow>> ATTTRI_CONFIG{kAttrParts};
const RowTable<CampRow> CAMP_TABLE{kCamps};
const RowTable<ProfessionRow> PROFESSION_CARD_TABLE{kProfessions};
const RowTable<SortRow> CARD_SORT_TAB{kCardSort};
const RowTable<SortRow> EQUIP_SORT_TAB{kEquipSort};
const RowTable<SortRow> ITEM_SORT_TAB{kItemSort};
const RowTable<EquipTypeRow> EQUIP_TYPE_TABLE{kEquipTypes};
const RowTable<std::string_view> ROB_RATE{kRobRates};
const RowTable<EquipAbilityRow> EQUIP_ABILITY_TABLE{kEquipAbilities};
const RowTable<PropertyRow> COMM_PROPERTY_TABLE{kProperties};
// Filled during start-up, so initialisers of globals in other source files must not count on it
// being ready. The std::less<> comparator allows lookups by string_view without building a
// std::string.
const std::map<std::string, std::array<int, 9>, std::less<>> TEAM_POS_OPEN_TAB = makeTeamPosOpen();
const RowTable<TeamLockTipsRow> TEAM_LOCK_TIPS_TAB{kTeamLockTips};
const RowTable<QuickBuyRow> QUICK_TO_BUY_TABLE{kQuickBuy};
const RowTable<LeaderIconRow> LEADER_LIST_ICON{kLeaders};

// Both limits are inclusive: 0.3 gives 1, 0.5 gives 2 and 0.7 gives 3. The result counts from 1,
// so it is one more than the matching offset in kRobRates.
int robRateIndex(double rate) {
  if (rate <= 0.3) return 1;
  if (rate >= 0.7) return 3;
  return 2;
}

}  // namespace game::game_config
