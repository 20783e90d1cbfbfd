#!/usr/bin/env bash
# A game recorded with real keys (the title, level 1 with its carrot in sight, three falls into
# its pit, the game-over card, back to the title, the close button), then played back: the same
# screens come in the same order, and the playback ends by itself with status 0.
source "$(dirname "$0")/lib.sh"
e2e_begin record
recording="$ARTIFACTS/run.journey"

start_game "$QUINDLE_BUILD" --record "$recording"
window=$(wait_for_window)
focus_window "$window"
reach_title "$window"
reach_intro "$window"
wait_until 10 "level 1's sky" shows_level_1
fall_until_the_card "$window"
# A player looks at the card and at the title for a second, so that a playback watched by
# screenshots has time to see them.
hold_key Down 1
press_key Return
wait_for_render 10 "the title after Enter on the card" "$window" title_again title
hold_key Left 1
close_game_within 2
[[ "$GAME_STATUS" == 0 ]] || fail "the recording game ended with status $GAME_STATUS: $(cat "$ARTIFACTS/stderr")"
[[ -s "$recording" ]] || fail "no recording was kept"
leftovers=$(find "$ARTIFACTS" -name 'run.journey.tmp.*')
[[ -z "$leftovers" ]] || fail "the recording left $leftovers beside it"
cp "$ARTIFACTS/stderr" "$ARTIFACTS/recording-stderr"

start_game "$QUINDLE_BUILD" --play "$recording"
window=$(wait_for_window)
wait_for_render 20 "the title, played back" "$window" played_title title
wait_for_render 10 "the first intro card, played back" "$window" played_intro_3 intro 3 0
wait_until 10 "level 1's sky, played back" shows_level_1
wait_for_render 30 "the intro card after the first fall, played back" "$window" played_intro_2 intro 2 0
wait_for_render 30 "the intro card after the second fall, played back" "$window" played_intro_1 intro 1 0
wait_for_render 30 "the game-over card, played back" "$window" played_card gameover
wait_for_render 15 "the title after the card, played back" "$window" played_title_again title
game_ends_within 10 "the end of the recording"
expect_ending 0 ""
