# The game's tunes: each <name>.txt here is a readable score, written out as a FastTracker 2
# module (.xm) in the build tree by our module writer. Sets QUINDLE_TUNE_FILES.
# Debian's own Python: the tune checks measure with Debian's numpy (scripts/install-deps.sh).
find_program(QUINDLE_PYTHON python3 PATHS /usr/bin NO_DEFAULT_PATH REQUIRED)

get_filename_component(_quindle_tune_tools ${CMAKE_CURRENT_LIST_DIR}/../../tools/tunes ABSOLUTE)
set(_quindle_tune_tool ${_quindle_tune_tools}/write_xm.py)
set(_quindle_tune_tool_sources ${_quindle_tune_tool} ${_quindle_tune_tools}/score.py)
set(_quindle_tune_out ${CMAKE_BINARY_DIR}/assets/music)

# The player reads at most this many bytes of a tune: small for the screens, larger for levels.
# How each is played: once through, repeated, or repeated as a level's tune.
set(QUINDLE_TUNE_LIMITS
    mus_title:10000:once mus_gameover:10000:once mus_pause:10000:pause mus_credits:10000:loop
    mus_stage1:75000:level mus_stage2:75000:level mus_stage3:75000:level
    mus_stage4:75000:level mus_stage5:75000:level)
set(QUINDLE_TUNE_FILES)
foreach(_entry IN LISTS QUINDLE_TUNE_LIMITS)
  string(REPLACE ":" ";" _parts ${_entry})
  list(GET _parts 0 _name)
  list(GET _parts 1 _limit)
  list(GET _parts 2 _kind)
  set(_xm ${_quindle_tune_out}/${_name}.xm)
  add_custom_command(
    OUTPUT ${_xm}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${_quindle_tune_out}
    COMMAND ${QUINDLE_PYTHON} -B ${_quindle_tune_tool}
            ${CMAKE_CURRENT_LIST_DIR}/${_name}.txt ${_xm} --max-bytes ${_limit}
    DEPENDS ${CMAKE_CURRENT_LIST_DIR}/${_name}.txt ${_quindle_tune_tool_sources}
    COMMENT "Writing tune ${_name}.xm"
    VERBATIM)
  list(APPEND QUINDLE_TUNE_FILES ${_xm})
  list(APPEND _quindle_tune_checks ${_xm}:${_limit}:${_kind})
endforeach()

# Plays every built tune through libopenmpt as the game does: size, length, clipping, offset,
# silence, how a repeat sounds across its join, and the level tunes' length, loudness and bars.
add_test(NAME tunes_play_within_limits
         COMMAND ${QUINDLE_PYTHON} -B ${_quindle_tune_tools}/check_tunes.py
                 --scores ${CMAKE_CURRENT_LIST_DIR} ${_quindle_tune_checks})
# One of the longest tests: started among the first (see tests/e2e/CMakeLists.txt).
set_tests_properties(tunes_play_within_limits PROPERTIES COST 15)
add_test(NAME tune_writer_reads_and_packs
         COMMAND ${QUINDLE_PYTHON} -B -m unittest test_tunes
         WORKING_DIRECTORY ${_quindle_tune_tools})
