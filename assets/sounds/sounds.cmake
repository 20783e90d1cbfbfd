# The game's sound effects: each <name>.sox here is a readable sox recipe, rendered to a
# 16-bit mono WAV in the build tree by render_sound.cmake. Sets QUINDLE_SOUND_FILES.
# Each effect is levelled against the music (tools/sounds/mix_check.py): the footsteps 4 to 6 dB
# over it, the jingles 5 to 8, the loudest thunder at most 3; one effect over the storm's tune
# and the loudest thunder stays under full scale at the game's full mix level.
find_program(QUINDLE_SOX sox REQUIRED)

set(QUINDLE_SOUND_NAMES
    backdash blip bump checkpoint death jump land lightning oneup poke snore tap win)
set(_quindle_sound_out ${CMAKE_BINARY_DIR}/assets/sounds)
set(QUINDLE_SOUND_FILES)
foreach(_name IN LISTS QUINDLE_SOUND_NAMES)
  set(_wav ${_quindle_sound_out}/${_name}.wav)
  add_custom_command(
    OUTPUT ${_wav}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${_quindle_sound_out}
    COMMAND ${CMAKE_COMMAND} -DSOX=${QUINDLE_SOX}
            -DRECIPE=${CMAKE_CURRENT_LIST_DIR}/${_name}.sox -DOUTPUT=${_wav}
            -P ${CMAKE_CURRENT_LIST_DIR}/render_sound.cmake
    DEPENDS ${CMAKE_CURRENT_LIST_DIR}/${_name}.sox ${CMAKE_CURRENT_LIST_DIR}/render_sound.cmake
    COMMENT "Rendering sound ${_name}.wav"
    VERBATIM)
  list(APPEND QUINDLE_SOUND_FILES ${_wav})
endforeach()

# Every effect centred and with most of its energy where small speakers play.
find_program(QUINDLE_PYTHON python3 PATHS /usr/bin NO_DEFAULT_PATH REQUIRED)
add_test(NAME sounds_carry_on_small_speakers
         COMMAND ${QUINDLE_PYTHON} -B ${CMAKE_CURRENT_LIST_DIR}/../../tools/sounds/measure_sounds.py
                 --check ${QUINDLE_SOUND_FILES})

# The game's whole mix: the title tune at its own level at the device, the loudest moment
# unclipped, each level tune's loudness, and the effects in their place over the music.
add_test(NAME sounds_mix_heard_and_unclipped
         COMMAND ${QUINDLE_PYTHON} -B ${CMAKE_CURRENT_LIST_DIR}/../../tools/sounds/mix_check.py
                 --tunes ${CMAKE_BINARY_DIR}/assets/music --sounds ${_quindle_sound_out})
add_test(NAME sounds_mix_check_sums
         COMMAND ${QUINDLE_PYTHON} -B -m unittest test_mix_check
         WORKING_DIRECTORY ${CMAKE_CURRENT_LIST_DIR}/../../tools/sounds)
