# The layers of game/, stated once and checked on every build.
#
#   base      the areas every feature builds on; they know no feature;
#   features  every other folder of game/ (a new folder is a feature without
#             editing this list); they use the base and reach each other
#             through events, the module registry or a small interface in
#             the base;
#   boot      the composition root: it registers every module, record, form
#             and cell type, so it alone may know every area.
set(SL_GAME_BASE_AREAS shell data tools server ui uikit reddot guide stamina services)
set(SL_GAME_ROOT_AREA boot)

# Run as a script: cmake -DGAME_DIR=<dir> -P GameLayers.cmake [-DSTAMP=<file>]
# Fails, naming every offending line, when a base area includes a feature or
# the root, or a feature includes the root. The include root is the
# repository root, so every game header is included as "game/<area>/...".
if(CMAKE_SCRIPT_MODE_FILE AND GAME_DIR)
  set(violations "")
  file(GLOB areas LIST_DIRECTORIES true RELATIVE ${GAME_DIR} ${GAME_DIR}/*)
  list(SORT areas)
  foreach(area ${areas})
    if(NOT IS_DIRECTORY ${GAME_DIR}/${area} OR area STREQUAL SL_GAME_ROOT_AREA)
      continue()
    endif()
    list(FIND SL_GAME_BASE_AREAS ${area} base_index)
    file(GLOB_RECURSE sources RELATIVE ${GAME_DIR} ${GAME_DIR}/${area}/*.h ${GAME_DIR}/${area}/*.cpp)
    list(SORT sources)
    foreach(source ${sources})
      file(STRINGS ${GAME_DIR}/${source} lines REGEX "^[ \t]*#[ \t]*include[ \t]*[\"<]game/[A-Za-z0-9_]+/")
      foreach(line ${lines})
        string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*[\"<]game/([A-Za-z0-9_]+)/.*$" "\\1" target "${line}")
        if(target STREQUAL area)
          continue()
        endif()
        list(FIND SL_GAME_BASE_AREAS ${target} target_base)
        set(wrong FALSE)
        if(target STREQUAL SL_GAME_ROOT_AREA)
          set(wrong TRUE)
        elseif(base_index GREATER -1 AND target_base EQUAL -1)
          set(wrong TRUE)
        endif()
        if(wrong)
          string(STRIP "${line}" line)
          if(base_index GREATER -1)
            set(kind "base area")
          else()
            set(kind "feature")
          endif()
          if(target STREQUAL SL_GAME_ROOT_AREA)
            set(target_kind "the composition root")
          else()
            set(target_kind "feature ${target}")
          endif()
          list(APPEND violations "  ${source} (${kind} ${area}) includes ${target_kind}: ${line}")
        endif()
      endforeach()
    endforeach()
  endforeach()
  if(violations)
    list(JOIN violations "\n" text)
    message(FATAL_ERROR "game/ layers: an include runs against the order "
                        "(base -> features -> boot):\n${text}\n"
                        "Reach the other area through events, the module registry or an interface in the base, "
                        "or register it in boot/.")
  endif()
  if(STAMP)
    file(WRITE ${STAMP} "game/ layers checked\n")
  endif()
endif()
