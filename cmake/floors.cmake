# The game's libraries, one per folder, and the floors they stand on.
#
# velk_floor(<folder> SEES <folders...> LINKS <targets...>) builds the
# library velk_<folder> (slashes as underscores) from the folder's sources.
# Its sources are compiled against a view of the source tree that holds only
# the folder itself and the folders it SEES, so an include of a folder on a
# higher floor fails to build ("No such file or directory"). Front ends and
# benchmarks see the whole tree; a test program stands on the floor of what
# it tests (velk_on_floor below, tests/CMakeLists.txt).
function(velk_floor folder)
  cmake_parse_arguments(V "" "" "SEES;LINKS" ${ARGN})
  string(REPLACE "/" "_" target "velk_${folder}")
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/${folder}/*.cpp)
  add_library(${target} STATIC ${sources})
  set(view ${CMAKE_BINARY_DIR}/floors/${target})
  # A link to a folder the library no longer sees goes (a build tree made
  # before a folder moved to a lower floor); only the link is removed.
  file(GLOB_RECURSE entries LIST_DIRECTORIES true ${view}/*)
  foreach(entry ${entries})
    if(IS_SYMLINK ${entry})
      file(RELATIVE_PATH dir ${view} ${entry})
      if(NOT dir IN_LIST folder AND NOT dir IN_LIST V_SEES)
        file(REMOVE ${entry})
      endif()
    endif()
  endforeach()
  foreach(dir ${folder} ${V_SEES})
    get_filename_component(parent ${view}/${dir} DIRECTORY)
    file(MAKE_DIRECTORY ${parent})
    if(NOT EXISTS ${view}/${dir})
      file(CREATE_LINK ${CMAKE_SOURCE_DIR}/${dir} ${view}/${dir} SYMBOLIC)
    endif()
  endforeach()
  target_include_directories(${target} PRIVATE ${view})
  set_target_properties(${target} PROPERTIES VELK_VIEW ${view})
  target_link_libraries(${target} PUBLIC ${V_LINKS})
  set_property(GLOBAL APPEND PROPERTY VELK_FLOOR_LIBRARIES ${target})
endfunction()

# velk_on_floor(<target> <folder>): the program <target> (a test of <folder>)
# stands on <folder>'s floor: it is compiled against the same view of the
# tree as velk_<folder> and links that library, and with it the floors below.
function(velk_on_floor target folder)
  string(REPLACE "/" "_" floor "velk_${folder}")
  get_target_property(view ${floor} VELK_VIEW)
  target_include_directories(${target} PRIVATE ${view})
  target_link_libraries(${target} PRIVATE ${floor})
endfunction()

# Floor 0: the timeline runtime and the platform interfaces it owns.
velk_floor(runtime LINKS PkgConfig::SQLITE3 nlohmann_json::nlohmann_json Threads::Threads)
target_compile_definitions(velk_runtime PUBLIC VELK_ASSET_DIR="${VELK_ASSET_DIR}")

# Floor 1: core's shared interface parts (footer, curtain, dialogs, sound,
# title) and its own state; they reach the root through their own view
# (core/core_root.h).
velk_floor(core SEES runtime LINKS velk_runtime)

# Floor 1: the online services, on runtime and core's shared parts; they
# reach the root through their own view (online/online_root.h).
velk_floor(online SEES runtime core LINKS velk_runtime velk_core)

# Floor 1: the platform services, on runtime, core and the online services;
# they reach the root through their own view (platform/platform_root.h).
velk_floor(platform SEES runtime core online LINKS velk_runtime velk_core velk_online)

# Floor 1: the collection (purse, picture pools, capsule draw, picture book),
# on runtime, core, online and platform; it reaches the root through its own
# view (collection/collection_root.h).
velk_floor(collection SEES runtime core online platform LINKS velk_runtime velk_core velk_online velk_platform)

# Floor 2: the round engine, on the floors below it.
set(VELK_UNDER_ROUND runtime core online platform collection)
velk_floor(round SEES ${VELK_UNDER_ROUND} LINKS velk_runtime velk_core velk_online velk_platform velk_collection)

# Floor 3: the worlds, each on the round and below; none sees another.
foreach(world normal secret coexistence)
  velk_floor(worlds/${world} SEES ${VELK_UNDER_ROUND} round LINKS velk_round)
endforeach()

# The top floor: the composition root (GameRoot, the stage set-ups, the wiring
# of the worlds and services).
velk_floor(game SEES ${VELK_UNDER_ROUND} round worlds/normal worlds/secret worlds/coexistence
           LINKS velk_worlds_normal velk_worlds_secret velk_worlds_coexistence velk_round)

# Everything the game is made of, for the front ends and the tests.
add_library(velk_game_all INTERFACE)
target_link_libraries(velk_game_all INTERFACE velk_game)
target_include_directories(velk_game_all INTERFACE ${CMAKE_SOURCE_DIR})
