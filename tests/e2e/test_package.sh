#!/usr/bin/env bash
# `make package` in a scratch folder: the Debian package declares its runtime dependencies,
# would install with apt, passes lintian without errors or warnings, and, unpacked into a scratch root
# (the real system is not touched), the game in it starts and finds its data file.
source "$(dirname "$0")/lib.sh"
e2e_begin package
: "${QUINDLE_SOURCE:?QUINDLE_SOURCE must name the source folder}"

env -u MAKEFLAGS -u MFLAGS -u MAKELEVEL make -C "$QUINDLE_SOURCE" package PACKAGE_DIR="$ARTIFACTS/build" JOBS=2 >"$ARTIFACTS/make.log" 2>&1 \
  || fail "make package failed: $(tail -20 "$ARTIFACTS/make.log")"
debs=("$ARTIFACTS"/build/quindle_*.deb)
deb=${debs[0]}
[[ -f "$deb" ]] || fail "no quindle_*.deb was made"

depends=$(dpkg-deb -f "$deb" Depends)
for needed in liballegro4.4 libopenmpt0 libasound2 libstdc++6; do
  [[ "$depends" == *"$needed"* ]] || fail "Depends lacks $needed: $depends"
done
apt-get install -s "$deb" >"$ARTIFACTS/apt.log" 2>&1 || fail "apt would not install it: $(cat "$ARTIFACTS/apt.log")"
grep -q '^Inst quindle' "$ARTIFACTS/apt.log" || fail "apt did not plan to install it: $(cat "$ARTIFACTS/apt.log")"

# lintian only grumbles about running as root; it finds neither errors nor warnings.
lintian "$deb" >"$ARTIFACTS/lintian.log" 2>&1 || true
if grep -q '^[EW]: ' "$ARTIFACTS/lintian.log"; then
  fail "lintian complains: $(grep '^[EW]: ' "$ARTIFACTS/lintian.log")"
fi

root="$ARTIFACTS/root"
dpkg-deb -x "$deb" "$root"
[[ -f "$root/usr/share/quindle/quindle.dat" ]] || fail "the package holds no data file"
entry="$root/usr/share/applications/org.quindle.Quindle.desktop"
[[ $(sed -n 's/^Exec=//p' "$entry") == /usr/games/quindle ]] || fail "the entry does not run /usr/games/quindle"
mkdir -p "$ARTIFACTS/home"
GAME="$root/usr/games/quindle"
start_game "$ARTIFACTS/home"
wait_for_window >/dev/null
close_game_within 2
[[ "$GAME_STATUS" == 0 ]] || fail "the packaged game ended with status $GAME_STATUS: $(cat "$ARTIFACTS/stderr")"
echo "package: $(basename "$deb"), depends on $depends; lintian without errors; plays unpacked"
