#!/usr/bin/env bash
# An install under a prefix the build was not configured with: the game starts from its
# desktop entry and through a symlink, from any folder, and finds its data file from where
# its executable really is. The entry's StartupWMClass is the window's class; the icon comes
# in every size; the desktop entry and the AppStream metadata validate.
source "$(dirname "$0")/lib.sh"
e2e_begin install

prefix="$ARTIFACTS/some prefix"
cmake --install "$QUINDLE_BUILD" --prefix "$prefix" >"$ARTIFACTS/install.log"
entry="$prefix/share/applications/org.quindle.Quindle.desktop"
[[ -f "$entry" ]] || fail "no desktop entry installed"
desktop-file-validate "$entry" || fail "the desktop entry does not validate"
appstreamcli validate --no-net "$prefix/share/metainfo/org.quindle.Quindle.metainfo.xml" \
  >"$ARTIFACTS/appstream.log" || fail "the metainfo does not validate: $(cat "$ARTIFACTS/appstream.log")"
for size in 16 24 32 48 256; do
  icon="$prefix/share/icons/hicolor/${size}x${size}/apps/quindle.png"
  [[ $(identify -format '%w x %h' "$icon") == "$size x $size" ]] || fail "the $size px icon is missing or of the wrong size"
done

# Start the game as a launcher would: the Exec line, from a folder without a data file.
exec_line=$(sed -n 's/^Exec=//p' "$entry")
[[ "$exec_line" == "$prefix/bin/quindle" ]] || fail "the entry runs '$exec_line'"
mkdir -p "$ARTIFACTS/home"
GAME="$exec_line"
start_game "$ARTIFACTS/home"
window=$(wait_for_window)
wm_class=$(xprop -id "$window" WM_CLASS | sed 's/.*= //')
wanted_class=$(sed -n 's/^StartupWMClass=//p' "$entry")
[[ "$wm_class" == *"\"$wanted_class\"" ]] || fail "the window's class is $wm_class, the entry says $wanted_class"
close_game_within 2
[[ "$GAME_STATUS" == 0 ]] || fail "the installed game ended with status $GAME_STATUS: $(cat "$ARTIFACTS/stderr")"

# Through a symlink in another folder, as a user's own bin folder would hold it.
mkdir -p "$ARTIFACTS/links"
ln -sf "$prefix/bin/quindle" "$ARTIFACTS/links/quindle"
GAME="$ARTIFACTS/links/quindle"
start_game "$ARTIFACTS/home"
wait_for_window >/dev/null
close_game_within 2
[[ "$GAME_STATUS" == 0 ]] || fail "started through a symlink, the game ended with status $GAME_STATUS"
echo "installed under another prefix: starts from its entry and a symlink, class and icons right"
