# Sourced by the measuring scripts: a private Xvfb display, exported as DISPLAY, and ALSA's
# default device pointed at /dev/null, so that the game plays its sound without a sound card
# and without a file growing. Needs $work, a scratch folder the caller removes. The screen is
# MEASURE_SCREEN (1024x768x24 when not set).
Xvfb -displayfd 3 -screen 0 "${MEASURE_SCREEN:-1024x768x24}" -nolisten tcp -noreset 3>"$work/display" 2>/dev/null &
for _ in $(seq 100); do [[ -s "$work/display" ]] && break; sleep 0.05; done
export DISPLAY=":$(cat "$work/display")"
printf 'pcm.!default { type file; slave.pcm "null"; file "/dev/null"; format "raw" }\n' >"$work/asound.conf"
export ALSA_CONFIG_PATH="/usr/share/alsa/alsa.conf:$work/asound.conf"
