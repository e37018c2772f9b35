# Runs the layering check (cmake/LayeringCheck.cmake) on small trees written here: it must pass a clean tree,
# and fail on each kind of fault, naming the file and the include.
#   cmake -DLAYERING_SCRIPT=<cmake/LayeringCheck.cmake> -DWORK_DIR=<scratch folder> -P layering_check_test.cmake

cmake_minimum_required(VERSION 3.25)

if(NOT LAYERING_SCRIPT OR NOT WORK_DIR)
    message(FATAL_ERROR "Give -DLAYERING_SCRIPT=<cmake/LayeringCheck.cmake> and -DWORK_DIR=<folder>")
endif()

set(failures)

# A tree in which every layer includes only the ones below it, and beta uses alpha's records, alpha coming
# first. Each entry is "<path under src/>|<include>|<include>...".
set(clean_tree
    "core/clock.h"
    "core/clock.cpp|core/clock.h"
    "l10n/localization_controller.h|app_localizations.h"
    "router/location.h|core/clock.h"
    "router/ui/navigator.cpp|router/location.h|<QStackedWidget>"
    "shared/money.h|core/clock.h|app_localizations.h|build_settings.h"
    "shared/ui/page_frame.h|<QWidget>"
    "shared/ui/page_frame.cpp|shared/ui/page_frame.h|router/ui/navigator.h|shared/money.h"
    "session/user_config.h|shared/money.h|router/location.h"
    "features/alpha/alpha_records.h|session/user_config.h"
    "features/alpha/alpha_records.cpp|alpha_records.h"
    "features/alpha/ui/alpha_screen.h|<QWidget>"
    "features/alpha/ui/alpha_screen.cpp|features/alpha/ui/alpha_screen.h|features/alpha/alpha_records.h|shared/ui/page_frame.h"
    "features/beta/beta_service.h|features/alpha/alpha_records.h"
    "features/beta/ui/beta_screen.cpp|features/beta/beta_service.h|shared/ui/page_frame.h"
    "app/routes.cpp|features/alpha/ui/alpha_screen.h|features/beta/ui/beta_screen.h|session/user_config.h"
    "main.cpp|app/routes.h|<QApplication>")

function(write_tree folder)
    file(REMOVE_RECURSE "${folder}")
    foreach(entry IN LISTS ARGN)
        string(REPLACE "|" ";" parts "${entry}")
        list(POP_FRONT parts path)
        set(text "")
        foreach(include IN LISTS parts)
            if(include MATCHES "^<")
                string(APPEND text "#include ${include}\n")
            else()
                string(APPEND text "#include \"${include}\"\n")
            endif()
        endforeach()
        file(WRITE "${folder}/src/${path}" "${text}")
    endforeach()
endfunction()

# Checks the clean tree with the entries given added (an entry for an existing path replaces that file), the
# order alpha, beta and the pending list given; `expected` is "pass" or a text the failure must show.
function(check_case name expected pending)
    set(folder "${WORK_DIR}/${name}")
    write_tree("${folder}" ${clean_tree} ${ARGN})
    execute_process(
        COMMAND "${CMAKE_COMMAND}" "-DDOVREL_SOURCE_DIR=${folder}" "-DDOVREL_FEATURE_ORDER=alpha;beta"
                "-DDOVREL_LAYERING_PENDING=${pending}" -P "${LAYERING_SCRIPT}"
        RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE output)
    if(expected STREQUAL "pass")
        if(NOT result EQUAL 0)
            list(APPEND failures "${name}: expected to pass, failed with:\n${output}")
        endif()
    else()
        string(FIND "${output}" "${expected}" at)
        if(result EQUAL 0)
            list(APPEND failures "${name}: expected to fail with \"${expected}\", passed")
        elseif(at LESS 0)
            list(APPEND failures "${name}: expected \"${expected}\" in the failure, got:\n${output}")
        endif()
    endif()
    set(failures "${failures}" PARENT_SCOPE)
endfunction()

check_case(clean pass "")

check_case(shared_includes_session
    "src/shared/ui/page_frame.cpp: #include \"session/user_config.h\" (shared includes session, a layer above it)"
    "" "shared/ui/page_frame.cpp|shared/ui/page_frame.h|session/user_config.h")
check_case(router_includes_shared
    "src/router/ui/navigator.cpp: #include \"shared/ui/page_frame.h\" (router includes shared, a layer above it)"
    "" "router/ui/navigator.cpp|router/location.h|shared/ui/page_frame.h")
check_case(core_includes_catalogue
    "src/core/clock.cpp: #include \"app_localizations.h\" (core includes l10n, a layer above it)"
    "" "core/clock.cpp|core/clock.h|app_localizations.h")
check_case(session_includes_feature
    "src/session/user_config.h: #include \"features/alpha/alpha_records.h\" (session includes features, a layer above it)"
    "" "session/user_config.h|features/alpha/alpha_records.h")
check_case(feature_includes_app
    "src/features/alpha/ui/alpha_screen.cpp: #include \"app/routes.h\" (a feature includes the application shell)"
    "" "features/alpha/ui/alpha_screen.cpp|features/alpha/ui/alpha_screen.h|app/routes.h")
check_case(feature_includes_earlier_features_screen
    "src/features/beta/ui/beta_screen.cpp: #include \"features/alpha/ui/alpha_screen.h\" (beta includes the screens (ui/) of alpha)"
    "" "features/beta/ui/beta_screen.cpp|features/alpha/ui/alpha_screen.h")
check_case(feature_records_include_another_features_screen
    "src/features/beta/beta_service.h: #include \"features/alpha/ui/alpha_screen.h\" (beta includes the screens (ui/) of alpha)"
    "" "features/beta/beta_service.h|features/alpha/ui/alpha_screen.h")
check_case(feature_includes_later_features_records
    "src/features/alpha/alpha_records.cpp: #include \"features/beta/beta_service.h\" (alpha includes beta, which comes after it in DOVREL_FEATURE_ORDER)"
    "" "features/alpha/alpha_records.cpp|alpha_records.h|features/beta/beta_service.h")
check_case(feature_missing_from_order
    "src/features/gamma/gamma.h: #include \"features/alpha/alpha_records.h\" (gamma is missing from DOVREL_FEATURE_ORDER)"
    "" "features/gamma/gamma.h|features/alpha/alpha_records.h")
check_case(headless_code_includes_widgets
    "src/shared/money.h: headless code includes a Qt Widgets header"
    "" "shared/money.h|core/clock.h|<QLabel>")
check_case(folders_in_a_circle
    "the folders include each other in a circle: features/alpha -> features/beta -> features/alpha"
    "" "features/alpha/alpha_records.cpp|alpha_records.h|features/beta/beta_service.h")

# The temporary list lets through exactly what it names: a folder edge or a file and its include.
check_case(pending_folder_edge pass "features/beta/ -> features/alpha/ui/"
    "features/beta/ui/beta_screen.cpp|features/alpha/ui/alpha_screen.h")
check_case(pending_file_pair pass "features/alpha/ui/alpha_screen.cpp -> app/routes.h"
    "features/alpha/ui/alpha_screen.cpp|features/alpha/ui/alpha_screen.h|app/routes.h")
check_case(pending_names_another_include
    "src/features/alpha/ui/alpha_screen.cpp: #include \"app/root_view.h\" (a feature includes the application shell)"
    "features/alpha/ui/alpha_screen.cpp -> app/routes.h"
    "features/alpha/ui/alpha_screen.cpp|features/alpha/ui/alpha_screen.h|app/root_view.h")

file(REMOVE_RECURSE "${WORK_DIR}")
if(failures)
    list(JOIN failures "\n" text)
    message(FATAL_ERROR "${text}")
endif()
