// The screens of the game, one line each: RC_SCREEN(<namespace>, "<folder below ui/>").
//
// A screen is the folder game/ui/<folder>/ with its model, control and view, whose namespace
// game::ui::<namespace> defines `ScreenFactory screenFactory()` (normally
// `return makeScreen<Model, Control, View>();`). Adding the line here is the one registration
// step; a listed screen without its factory fails at link time, never silently at run time.
//
// No screen exists yet: "game_login_scene" and the others come with their parts of the game.
// (This file is included twice by game/ui/screens.cpp, so it has no include guard.)

RC_SCREEN(loading_pop, "loading_pop")
RC_SCREEN(small_loading_pop, "small_loading_pop")
RC_SCREEN(global_pop, "global_pop")
RC_SCREEN(global_drop_hyperlinks_pop, "global_drop_hyperlinks_pop")
RC_SCREEN(operate_confirm_global_pop, "operate_confirm_global_pop")
RC_SCREEN(pops_tip_pop, "pops/tip_pop")
RC_SCREEN(pops_tip_node_pop, "pops/tip_node_pop")
RC_SCREEN(game_login_scene, "game_login_scene")
RC_SCREEN(game_resource_download, "game_resource_download")
RC_SCREEN(pops_quorath_story, "pops/quorath_story")
RC_SCREEN(pops_reward_card_anim_pop, "pops/reward_card_anim_pop")
RC_SCREEN(quick_to_buy_quick_buy_item, "quick_to_buy/quick_buy_item")
RC_SCREEN(quick_to_buy_quick_buy_money, "quick_to_buy/quick_buy_money")
RC_SCREEN(quick_to_buy_quick_buy_activity, "quick_to_buy/quick_buy_activity")
RC_SCREEN(game_shop_scene_shop_general, "game_shop_scene/shop_general")
RC_SCREEN(pops_shop_general_pop, "pops/shop_general_pop")
RC_SCREEN(game_pack_scene, "game_pack_scene")
RC_SCREEN(game_pack_scene_pack_item, "game_pack_scene/pack_item")
RC_SCREEN(game_pack_scene_pack_item_pop, "game_pack_scene/pack_item_pop")
RC_SCREEN(game_pack_scene_pack_item_sell_pop, "game_pack_scene/pack_item_sell_pop")
RC_SCREEN(game_pack_scene_pack_item_use_pop, "game_pack_scene/pack_item_use_pop")
RC_SCREEN(game_formation, "game_formation")
RC_SCREEN(game_formation_formation_alignment_new, "game_formation/formation_alignment_new")
RC_SCREEN(game_formation_formation_alignment_pop, "game_formation/formation_alignment_pop")
RC_SCREEN(game_formation_formation_assistant_select_pop, "game_formation/formation_assistant_select_pop")
RC_SCREEN(lianxie_trigger_pop, "lianxie_trigger_pop")
RC_SCREEN(game_formation_formation_leader_success_anim_pop, "game_formation/formation_leader_success_anim_pop")
RC_SCREEN(game_formation_formation_leader_select_pop, "game_formation/formation_leader_select_pop")
RC_SCREEN(game_formation_formation_assistant, "game_formation/formation_assistant")
RC_SCREEN(game_formation_formation_summary, "game_formation/formation_summary")
RC_SCREEN(game_formation_formation_summary_equip_pop, "game_formation/formation_summary_equip_pop")
RC_SCREEN(game_formation_explain_info_node_equip_info_pop, "game_formation/explain_info_node/equip_info_pop")
RC_SCREEN(game_formation_formation_summary_equip_master_pop, "game_formation/formation_summary_equip_master_pop")
RC_SCREEN(game_formation_formation_summary_chain_pop, "game_formation/formation_summary_chain_pop")
RC_SCREEN(game_shop_pvp, "game_shop_pvp")
RC_SCREEN(game_shop_scene, "game_shop_scene")
RC_SCREEN(game_shop_scene_shop_mysterious, "game_shop_scene/shop_mysterious")
RC_SCREEN(pops_shop_mysterious_pop, "pops/shop_mysterious_pop")
