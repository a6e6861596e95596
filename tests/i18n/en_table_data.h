// The keys of the English UI-strings table, table by table, and the texts
// that the program shows and must stay word for word.
#pragma once
#include <string_view>

namespace zr::i18n::testdata {

// Each catalog key is the table name, a dot, then a key from the list. Table "event" with key
// "birth" gives "event.birth", and table "reports.desc" with "book" gives "reports.desc.book", the
// dotted form build_string_catalog makes from nested tables.
struct TableKeys {
  // The table's dotted path; it may itself contain dots, as in "sources.field" or "query.op_neg".
  std::string_view table;
  // Each listed key is the part after the table name and its dot, so the same key, such as
  // "title", can appear in several tables as a different full key.
  std::string_view keys;  // separated by single spaces
};

// One entry per table. A table may hold keys and also be the parent of another entry, as "sources"
// and "sources.field" or "query" and its eight "query.*" tables show. Counted texts come as a
// family of three keys ending in _one, _few and _many, the forms plural_form returns.
// translate_count adds that suffix: translate_count("count.people", 2) looks up
// "count.people_many". A plain name such as "quality" is a table and not a key, which is why
// translate("quality") returns "quality" unchanged.
inline constexpr TableKeys kTableKeys[] = {
    {"action",
     "add_tag add_relation import_csv back edit cancel close save tree graph map"
     " person_map timeline life_story add_event add_couple_event add_attribute"
     " add_property add_parent_couple remove_parent_couple create_new search network"
     " whole_family new_person delete_person import_gedcom import_merge merge_format"
     " export_gedcom export_site print_reports compare_with family_sheet ahnentafel"
     " descendants_report pedigree person_summary fan_chart family_book open_inspector"
     " export_svg"},
    {"home",
     "hero_title people families years recent recent_none root pick_root on_this_day"
     " upcoming browse_days no_anniversaries and_more"},
    {"shell",
     "people inspector settings info home home_empty_title home_empty_hint"
     " browse_people no_selection"},
    {"ctx", "add_parent add_child add_spouse show_spouse"},
    {"shortcut",
     "new_person save_edit home tree network map stats research_health timeline"
     " snapshot query toggle_people toggle_inspector toggle_filters toggle_settings"
     " toggle_sources toggle_research_log toggle_health toggle_vocabulary"
     " toggle_anniversaries toggle_places toggle_map_packs toggle_map_editor"
     " toggle_graph_panel toggle_tree_panel info clear_graph_highlight nav_back"
     " nav_forward quick_find"},
    {"settings",
     "copies copies_hint copies_none copies_dir copy_now copy_restore advanced"
     " install_maps church_feasts shortcuts shortcut_change shortcut_press"
     " shortcut_unbound shortcut_reset_all vault change_vault theme name_display style"
     " data anonymize_living site_tree_gens site_tree_gens_off export_all"
     " export_descendants export_ancestors export_pick_person workspace restore_layout"
     " rail_order founder founder_auto founder_search founder_reset geneteka_region"
     " geneteka_default map_country places_data map_country_auto presence"
     " presence_span presence_hint"},
    {"style", "birth death marriage migration other"},
    {"theme", "light dark system"},
    {"filters", "layers legend no_map"},
    {"tab",
     "history_diff snapshot query tree forest network graph map person_map stats"
     " health timeline person_timeline compare add_relative"},
    {"add_relative", "title hint"},
    {"timeline", "filter bands empty overview"},
    {"site", "lang tree fullscreen photos search generated_by"},
    {"event",
     "birth death burial cremation marriage divorce baptism emigration immigration"
     " naturalization graduation retirement census other adoption engagement"
     " marriage_bann marriage_contract marriage_license marriage_settlement annulment"
     " separation residence will probate confirmation first_communion blessing"
     " bar_mitzvah bas_mitzvah ordination"},
    {"stats",
     "title summary persons families with_dates mean_lifespan year_range sex"
     " births_per_decade top_surnames top_birthplaces no_data"},
    {"quality",
     "issues death_before_birth lifespan_too_long_one lifespan_too_long_few"
     " lifespan_too_long_many dangling_member duplicate_couple_record_one"
     " duplicate_couple_record_few duplicate_couple_record_many"
     " ambiguous_place_reference_one ambiguous_place_reference_few"
     " ambiguous_place_reference_many guessed_place_coordinate"
     " ambiguous_source_reference_one ambiguous_source_reference_few"
     " ambiguous_source_reference_many indistinguishable_place_notes_one"
     " indistinguishable_place_notes_few indistinguishable_place_notes_many"
     " unresolved_link unresolved_link_by_title dangling_person_ref duplicate_identity"
     " unreadable_note possible_same_place_one possible_same_place_few"
     " possible_same_place_many marriage_before_birth marriage_after_death"
     " child_before_parent event_before_birth event_after_death"
     " child_after_parent_death parent_too_young_one parent_too_young_few"
     " parent_too_young_many parent_too_old_one parent_too_old_few parent_too_old_many"
     " spouse_age_gap_one spouse_age_gap_few spouse_age_gap_many ancestry_cycle title"
     " scanning none errors warnings evidence evidence_none unsourced conflicts more"},
    {"sources",
     "title new needs_title edit search empty count_one count_few count_many cited_by"
     " cited_by_people untitled delete add_cite person_level citation copy_citation"
     " cat_all cat_none quick_uncited quick_nomedia group_by group_none group_category"
     " group_repository health_uncited health_nomedia uncited_badge"},
    {"sources.field",
     "title author publication abbreviation category repository call_number url text"
     " notes"},
    {"certainty", "none primary secondary questionable unreliable"},
    {"research_log",
     "searches add_attempt portal place year_from year_to found attempt_note"
     " negative_hint title new needs_save edit search empty count_one count_few"
     " count_many untitled steps_one steps_few steps_many status open solved abandoned"
     " people add_person log date step add_step delete"},
    {"research_log.field", "title question conclusion notes"},
    {"scale", "too_large"},
    {"evidence", "unsourced_fact conflict_year"},
    {"reports", "title"},
    {"reports.desc", "family_sheet ahnentafel descendants pedigree summary fan book"},
    {"analysis", "empty"},
    {"health",
     "search_coverage no_searches searches_n any_kind title coverage by_certainty"
     " unsourced conflicts sources citations"},
    {"places",
     "qualifier_county qualifier_parish title busy_title busy_progress busy_offline"
     " busy_note stop"},
    {"record_kind", "birth marriage death"},
    {"capture", "title note_title placeholder portals action source_only invalid_url captured"},
    {"info", "about"},
    {"app",
     "archive_name_hint create_archive bring_in_folder title no_vault vault_intro"
     " vault_gedcom_hint open_vault try_demo error pick_another_vault"},
    {"list", "total_hint unsaved all no_match"},
    {"history",
     "commit_autosave commit_edit commit_person commit_vocab_rename commit_user"
     " commit_demo commit_before commit_before_reimport commit_import"
     " commit_import_merge commit_merge_duplicate commit_drift_quarantine"
     " commit_before_migration commit_migration snapshots diff_changes vs_now diff_in"
     " diff_vs_now panel save_snapshot restore_snapshot_one restore_snapshot_few"
     " restore_snapshot_many autocommit no_snapshots"},
    {"graph",
     "display show_relations title show_places show_marriages family_nodes"
     " scope_family scope_person no_graph depth forces force_center force_repel"
     " force_link force_link_dist reset_forces highlight_mode hl_lineage hl_ancestors"
     " hl_descendants hl_hop1 hl_hop2 hl_hop3"},
    {"nav", "back forward"},
    {"tree",
     "cards title no_tree horizontal portraits marker marker_none marker_sources"
     " marker_brick marker_descendants occupation birthplace show_all_spouses"
     " dim_dead_ends show_relations relation_colors relation_labels view"
     " view_hourglass view_ancestors view_descendants depth filters surname tag life"
     " life_all life_living life_deceased"},
    {"screen",
     "whole_family_tree graph_network tree_hint network_hint tree_overview"
     " network_overview network_places"},
    {"lang", "label"},
    {"title", "edit_person"},
    {"edit",
     "save_needs_name save_needs_unique_couple_fact link_child_before_parent"
     " link_parent_too_young_one link_parent_too_young_few link_parent_too_young_many"
     " link_parent_too_old_one link_parent_too_old_few link_parent_too_old_many"
     " link_spouse_gap_one link_spouse_gap_few link_spouse_gap_many"
     " link_child_born_before_parent link_child_parent_age_one"
     " link_child_parent_age_few link_child_parent_age_many"},
    {"field",
     "born died sex tags with research research_hint no_descendants"
     " no_descendants_hint given_name surname married_name maiden_name nickname cause"
     " age agency address birth_date birth_place death_date death_place birth_note"
     " death_note death_cause deceased notes"},
    {"section",
     "life meta identity birth death details related_people events shared_events"
     " sources attributes family notes relationships properties archives"},
    {"relation",
     "other reverse parents parents_additional siblings half_siblings spouse spouses"
     " children unknown"},
    {"label",
     "married divorced annulled couple_events kind custom_name date place value person"
     " relation_kind source page certainty entry_date role transcript"},
    {"phrase", "married divorced"},
    {"placeholder",
     "relation_kind category date place value custom_name add_person source page"
     " cite_date role transcript add_spouse add_parents add_children prop_key"
     " prop_value tag"},
    {"hint",
     "date_custom_feast date_feast date_feast_julian date_dual date_custom"
     " date_custom_year date_format blank_unknown death_blank_unknown"
     " date_unrecognized"},
    {"msg",
     "person_not_found delete_confirm delete_confirm_research delete_confirm_source"
     " delete_confirm_place deleted delete_failed saved saved_unnamed"},
    {"confirm",
     "migrate_title migrate_body drift_title drift_body yes discard_title discard_body"
     " import_title merge_import_title merge_import_body merge_import_body_nogit"
     " import_body import_body_nogit clear_coords_title clear_coords_body"},
    {"status",
     "bringing_in archive_copy_crashed archive_no_location archive_source_too_wide"
     " archive_folder_taken archive_not_created copying restoring copy_crashed"
     " restore_crashed copy_failed restore_failed restore_done copies_dir_set"
     " copies_dir_inside copy_never copy_done_one copy_done_few copy_done_many"
     " copy_stale_one copy_stale_few copy_stale_many note_write_failed"
     " place_write_failed note_write_failed_many migration_done migration_skipped"
     " migration_errors migration_refused stale_cleanup_warning couples_fused_one"
     " couples_fused_few couples_fused_many diff_running diff_failed maps_installing"
     " maps_installed maps_install_error map_pack_added map_pack_removed"
     " map_pack_error computing recomputing copied demo_no_location no_founder loading"
     " reloading save_failed importing imported imported_with_warnings import_merged"
     " import_failed encoding_unreadable export_done exporting export_failed"
     " export_crashed export_pick_person backup_saved backup_failed backup_restored"
     " backup_missing places_exported places_export_failed places_imported"
     " places_import_failed coords_cleared_bulk place_deleted coord_set"
     " searching_place no_location geocoding_n geocoding_step geocode_all_found"
     " geocode_partial geocode_busy import_busy geocode_cancelled snapshot_saved"
     " snapshot_none snapshot_no_git drift_detected_one drift_detected_few"
     " drift_detected_many drift_restored drift_nothing_to_restore"
     " drift_restore_failed drift_check_failed no_git_guard no_watcher"
     " place_data_downloading place_data_installed_one place_data_installed_few"
     " place_data_installed_many place_data_failed place_data_removed"
     " places_matched_by_an_older_rule places_rechecked_one places_rechecked_few"
     " places_rechecked_many vault_newer_format cite_media_added cite_media_no_source"
     " cite_media_failed snapshot_failed git_failed editing_hidden place_saved"
     " geocode_skipped_namesakes_one geocode_skipped_namesakes_few"
     " geocode_skipped_namesakes_many imported_places imported_conflicts"
     " imported_research_kept_one imported_research_kept_few"
     " imported_research_kept_many place_created places_created alias_shadow"},
    {"place", "parish county add_short details"},
    {"map",
     "place_name delete_place journey_gens route_scope full_spouse_route"
     " full_descendant_routes overview unresolved_suffix_one unresolved_suffix_few"
     " unresolved_suffix_many people_here_one people_here_few people_here_many follow"
     " legend_focus legend_spouse legend_spouse_simplified legend_descendants"
     " legend_event grouped_hint living_only_notice alias_hint placed_summary"
     " all_placed_one all_placed_few all_placed_many used_by_one used_by_few"
     " used_by_many region country searching no_candidates click_to_place"
     " filter_missing filter_all filter_placed filter_unused delete_unused"
     " delete_unused_title delete_unused_body_one delete_unused_body_few"
     " delete_unused_body_many no_unused_shells unused_deleted_one unused_deleted_few"
     " unused_deleted_many offline_hit person_map hint_explore hint_life_story"
     " find_person find_person_hint event_kinds tag edit_place search_go coords_title"
     " alias_title alias_desc alias_add search_desc add_place needs_name edit_title"
     " no_coords pick_hint family_rings filter filters_panel places_panel deceased"
     " labels places cities countries historical_names hist_title hist_name hist_from"
     " hist_to hist_add hist_desc clusters marriages events rivers provinces"
     " annotations urban play pause playback year matches missing no_match"
     " life_story_link bad_coord set_coord lat lon search_place pick_place lang"
     " fetch_all clear_all place_data_install place_data_busy place_data_remove"
     " place_data_note place_data_have_one place_data_have_few place_data_have_many"
     " recheck_matched recheck_note save_backup restore export_places import_places"},
    {"mappacks",
     "title empty add preview remove remove_confirm_title remove_confirm_body name"
     " from to create invalid_years add_failed"},
    {"mapedit",
     "title tools river country land name name_ph finish cancel undo_point points_one"
     " points_few points_many hint_poi hint_line hint_poly need_name too_few_points"
     " elements empty saved deleted save_failed unnamed select selected rename_save"
     " move delete deselect hint_select hint_move renamed moved poi_mountain poi_hills"
     " poi_forest poi_cave poi_castle poi_city poi_village poi_ruin poi_temple"
     " poi_tower poi_port poi_battlefield poi_church poi_cemetery poi_chapel poi_manor"
     " poi_mill poi_tavern poi_farm poi_monument"},
    {"feast",
     "septuagesima sexagesima quinquagesima ash_wednesday palm_sunday maundy_thursday"
     " good_friday easter low_sunday rogation ascension pentecost trinity"
     " corpus_christi new_year epiphany candlemas annunciation john_baptist peter_paul"
     " assumption nativity_mary michael all_saints martin immaculate christmas stephen"},
    {"presence", "all birth death both"},
    {"diff",
     "more_files_one more_files_few more_files_many count_one count_few count_many"
     " none select truncated_one truncated_few truncated_many"},
    {"snapshot", "title year alive_one alive_few alive_many units singles age married no_data"},
    {"sex", "male female unknown"},
    {"attr",
     "occupation residence education national_origin religion physical_description"
     " nobility_title ssn count_of_children count_of_marriages caste possessions"
     " national_id fact other"},
    {"duplicates",
     "title hint none count_one count_few count_many show_more restore_dismissed"
     " scanning keep into merge dismiss confirm_title confirm_body merged merge_failed"
     " confirm_body_nogit compare"},
    {"compare", "title title_manual hint keep_this survivor with_prompt"},
    {"media", "title add primary set_primary"},
    {"value", "deceased_unknown"},
    {"cite", "add_scan links_existing"},
    {"names", "surname maiden"},
    {"error", "export_inside_vault title crash_title details copy open_logs"},
    {"anniv",
     "calendar movable movable_ph title none group_births group_deaths group_marriages"
     " spouse_join nth"},
    {"cal",
     "m1 m2 m3 m4 m5 m6 m7 m8 m9 m10 m11 m12 day_month dm1 dm2 dm3 dm4 dm5 dm6 dm7 dm8"
     " dm9 dm10 dm11 dm12 editor_title none create months eras feasts add_month"
     " add_era add_feast days_label start_label month_label day_label save revert"
     " saved invalid blank_name zero_days invalid_detail write_failed"},
    {"photo", "faces who hint tagged tagged_cited tag_removed portrait_set"},
    {"union", "marriage partners civil"},
    {"childkind",
     "parents_birth parents_adopted parents_step parents_foster child_birth"
     " child_adopted child_step child_foster"},
    {"relkind",
     "adoptive_parent godparent guardian witness informant clergy midwife neighbour"
     " friend"},
    {"place_data", "title body install later"},
    {"query",
     "title export_csv split results empty presets_title cited_by filters_title"
     " results_title queries_title columns_label add_column show_more where conn_and"
     " conn_or group_label_tag filters_hint add_condition add_group expression_label"
     " expr_and expr_or expr_not expr_empty expr_empty_group value_placeholder"
     " value_none sort_label group_label saved_title save save_placeholder"
     " delete_saved delete_confirm write_failed"},
    {"query.entity", "people places sources research"},
    {"query.field",
     "name surname given_name maiden_name sex birth_date birth_place death_date"
     " death_place lifespan any_place tag sources unsourced_facts research_flag"
     " parents pedigree marriage media notes place_name coordinates country region"
     " uses_count historical_names title category author url repository citation_count"
     " status question conclusion searches linked_people"},
    {"query.op", "has lacks contains equals year_before year_after year_between at_least at_most"},
    {"query.op_neg", "contains equals year_between generic"},
    {"query.sort",
     "label_asc label_desc year_asc year_desc count_desc count_asc lifespan_desc"
     " lifespan_asc"},
    {"query.group",
     "none surname birth_decade birth_place sex lifespan_band country coord_status"
     " category repository author cited status"},
    {"query.group_key", "none placed missing cited uncited"},
    {"query.col", "id name group"},
    {"query.preset",
     "people_no_birth_date people_no_death_date people_no_birth_place people_unsourced"
     " people_unsourced_facts people_no_parents people_non_birth_children"
     " people_no_marriage people_no_media people_research_flag people_by_surname"
     " people_longevity people_died_young places_no_coords places_no_country"
     " places_by_country sources_uncited sources_by_repository research_open"
     " research_no_people"},
    {"srccat", "birth marriage death census parish photo tombstone document press other"},
    {"frame", "filters scope_recent scope_all recent_title deep_search"},
    {"archive_health", "title"},
    {"vocab",
     "is_builtin rename_done rename_stale rename_title rename_confirm"
     " rename_confirm_merge_one rename_confirm_merge_few rename_confirm_merge_many"
     " title tab_events tab_attrs tab_relations tab_categories add name_placeholder"
     " placement builtin yours imported adopt removed none above same below manage"
     " quick_add write_failed"},
    {"form", "expand_all collapse_all empty changed changes_one changes_few changes_many"},
    {"places_dups",
     "title header_one header_few header_many filter_same filter_indistinct"
     " filter_ambiguous records_one records_few records_many no_hierarchy uses_one"
     " uses_few uses_many people_btn more_people none chip fact_birth fact_death"
     " fact_marriage fact_other backfill_snapshot backfill_btn_one backfill_btn_few"
     " backfill_btn_many backfill_title backfill_body backfill_done"},
    {"places_merge",
     "snapshot merged_from title intro keeps absorb changed fetch fetching no_hits use"
     " shared summary refs_one refs_few refs_many drop_one drop_few drop_many"
     " merge_btn keep_separate done separate_saved compare_btn row_name row_hierarchy"
     " row_coords row_aliases row_hist row_facts coord_manual coord_geo coord_online"
     " coord_guessed"},
    {"migration", "unreadable no_safety_net task"},
    {"life", "born died"},
    {"count",
     "people_one people_few people_many events_one events_few events_many places_one"
     " places_few places_many notes_one notes_few notes_many"},
    {"privacy", "living"},
    {"backup", "restored_name unknown_day"},
};

// Pairs a full dotted key with the exact English text the catalog must give for it.
struct GivenText {
  // Every key listed here also appears in kTableKeys under its table: all 31 event keys, all seven
  // "reports.desc" keys and each quality, life, privacy and action key used.
  std::string_view key;
  // Compared word for word, so typographic quotes, en and em dashes and the ellipsis must match
  // byte for byte. Names in braces such as {name}, {n} or {ids} are placeholders that
  // substitute_args replaces. For example, translate_with("life.born", {{"y", "1900"}}) turns "b.
  // {y}" into "b. 1900".
  std::string_view text;
};

// The key name need not predict the text: "event.bas_mitzvah" reads "Bat mitzvah". In each plural
// family here the _few text equals the _many text, and the parent_too_young and parent_too_old
// families repeat one text three times. Traced: translate_count("quality.spouse_age_gap", 1,
// {{"a", "X"}, {"b", "Y"}}) picks the _one key, fills {n} with 1 first and then {a} and {b},
// giving "X and Y were born 1 year apart — implausible for spouses". "quality.death_before_birth"
// with only name and d filled keeps "{b}" at its end.
inline constexpr GivenText kGivenTexts[] = {
    {"event.birth", "Birth"},
    {"event.death", "Death"},
    {"event.burial", "Burial"},
    {"event.cremation", "Cremation"},
    {"event.marriage", "Marriage"},
    {"event.divorce", "Divorce"},
    {"event.baptism", "Baptism"},
    {"event.emigration", "Emigration"},
    {"event.immigration", "Immigration"},
    {"event.naturalization", "Naturalization"},
    {"event.graduation", "Graduation"},
    {"event.retirement", "Retirement"},
    {"event.census", "Census"},
    {"event.adoption", "Adoption"},
    {"event.engagement", "Engagement"},
    {"event.marriage_bann", "Marriage banns"},
    {"event.marriage_contract", "Marriage contract"},
    {"event.marriage_license", "Marriage license"},
    {"event.marriage_settlement", "Marriage settlement"},
    {"event.separation", "Separation"},
    {"event.annulment", "Annulment"},
    {"event.residence", "Residence"},
    {"event.will", "Will"},
    {"event.probate", "Probate"},
    {"event.confirmation", "Confirmation"},
    {"event.first_communion", "First communion"},
    {"event.blessing", "Blessing"},
    {"event.bar_mitzvah", "Bar mitzvah"},
    {"event.bas_mitzvah", "Bat mitzvah"},
    {"event.ordination", "Ordination"},
    {"event.other", "Other"},
    {"quality.death_before_birth", "{name}: death year {d} is before birth year {b}"},
    {"quality.lifespan_too_long_one", "{name}: lifespan of {n} year ({b}–{d}) is improbably long"},
    {"quality.lifespan_too_long_few", "{name}: lifespan of {n} years ({b}–{d}) is improbably long"},
    {"quality.lifespan_too_long_many", "{name}: lifespan of {n} years ({b}–{d}) is improbably long"},
    {"quality.dangling_member", "Family references unknown person {id}"},
    {"quality.duplicate_couple_record_one",
     "{names}: {n} family record describes the same couple — they should be one"},
    {"quality.duplicate_couple_record_few",
     "{names}: {n} family records describe the same couple — they should be one"},
    {"quality.duplicate_couple_record_many",
     "{names}: {n} family records describe the same couple — they should be one"},
    {"quality.ambiguous_place_reference_one",
     "“{name}”: {n} fact uses this name, and records {ids} both match — say which place is meant"},
    {"quality.ambiguous_place_reference_few",
     "“{name}”: {n} facts use this name, and records {ids} both match — say which place is meant"},
    {"quality.ambiguous_place_reference_many",
     "“{name}”: {n} facts use this name, and records {ids} both match — say which place is meant"},
    {"quality.guessed_place_coordinate",
     "“{name}”: several real places carry this name and nothing in the record tells them apart — the largest was "
     "taken. Confirm it or set the coordinate yourself."},
    {"quality.ambiguous_source_reference_one",
     "“{title}”: {n} citation names this title, and sources {ids} carry it — say which one is meant"},
    {"quality.ambiguous_source_reference_few",
     "“{title}”: {n} citations name this title, and sources {ids} carry it — say which one is meant"},
    {"quality.ambiguous_source_reference_many",
     "“{title}”: {n} citations name this title, and sources {ids} carry it — say which one is meant"},
    {"quality.indistinguishable_place_notes_one",
     "{name}: {n} place note shares the same name and hierarchy ({ids}) — nothing tells them apart, merge them"},
    {"quality.indistinguishable_place_notes_few",
     "{name}: {n} place notes share the same name and hierarchy ({ids}) — nothing tells them apart, merge them"},
    {"quality.indistinguishable_place_notes_many",
     "{name}: {n} place notes share the same name and hierarchy ({ids}) — nothing tells them apart, merge them"},
    {"quality.unresolved_link",
     "{name}: the link {link} in {key} points at no note — it stays in the file untouched until that note is back"},
    {"quality.unresolved_link_by_title",
     "{name}: the link {link} in {key} names a person by title — the app links by identity: write {identity}"},
    {"quality.dangling_person_ref",
     "{who}: {value} in {key} names no person in this archive — the note links to nobody"},
    {"quality.duplicate_identity",
     "{id}: two notes declare this identity ({paths}) — the app sees only one of them, and the next save of this "
     "record overwrites one of the files"},
    {"quality.unreadable_note",
     "{path} (line {line}): this note cannot be read, so its record is missing from the archive — the file itself is "
     "untouched. Reason: {reason}"},
    {"quality.possible_same_place_one",
     "“{name}”: {n} place record ({ids}) may be the same locality — compare and decide"},
    {"quality.possible_same_place_few",
     "“{name}”: {n} place records ({ids}) may be the same locality — compare and decide"},
    {"quality.possible_same_place_many",
     "“{name}”: {n} place records ({ids}) may be the same locality — compare and decide"},
    {"quality.marriage_before_birth", "{name}: marriage year {m} is before their birth year {b}"},
    {"quality.marriage_after_death", "{name}: marriage year {m} is after their death year {d}"},
    {"quality.child_before_parent", "{child} (born {cb}) is recorded as a child of {parent} (born {pb})"},
    {"quality.event_before_birth", "{name}: {event} in {year} predates their birth ({b})"},
    {"quality.event_after_death", "{name}: {event} in {year} postdates their death ({d})"},
    {"quality.child_after_parent_death", "{child} (born {year}) was born after the death of {parent} ({d})"},
    {"quality.parent_too_young_one", "{parent} was only {n} at the birth of {child}"},
    {"quality.parent_too_young_few", "{parent} was only {n} at the birth of {child}"},
    {"quality.parent_too_young_many", "{parent} was only {n} at the birth of {child}"},
    {"quality.parent_too_old_one", "{parent} was already {n} at the birth of {child} — an implausibly large gap"},
    {"quality.parent_too_old_few", "{parent} was already {n} at the birth of {child} — an implausibly large gap"},
    {"quality.parent_too_old_many", "{parent} was already {n} at the birth of {child} — an implausibly large gap"},
    {"quality.spouse_age_gap_one", "{a} and {b} were born {n} year apart — implausible for spouses"},
    {"quality.spouse_age_gap_few", "{a} and {b} were born {n} years apart — implausible for spouses"},
    {"quality.spouse_age_gap_many", "{a} and {b} were born {n} years apart — implausible for spouses"},
    {"quality.ancestry_cycle", "{name} is recorded as their own ancestor (the family data loops)"},
    {"life.born", "b. {y}"},
    {"life.died", "d. {y}"},
    {"privacy.living", "Living"},
    {"action.family_sheet", "Family sheet"},
    {"action.ahnentafel", "Ahnentafel"},
    {"action.descendants_report", "Descendants"},
    {"action.pedigree", "Pedigree chart"},
    {"action.person_summary", "Summary"},
    {"action.fan_chart", "Fan chart"},
    {"action.family_book", "Family book"},
    {"reports.desc.family_sheet", "One-page facts + immediate family of this person."},
    {"reports.desc.ahnentafel", "Numbered ancestors of this person (Ahnentafel)."},
    {"reports.desc.descendants", "Numbered descendants of this person (register)."},
    {"reports.desc.pedigree", "Graphical ancestor chart of this person."},
    {"reports.desc.summary", "Full dossier of this person — every fact and source."},
    {"reports.desc.fan", "Half-circle ancestor fan of this person."},
    {"reports.desc.book", "A whole family book from this person downward."},
    {"action.export_gedcom", "Export GEDCOM…"},
};

}  // namespace zr::i18n::testdata
