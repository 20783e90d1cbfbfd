#!/usr/bin/env bash
# Installs the Debian packages the game needs; does nothing when all of them are already
# there. Uses sudo when not run as root.
#
#   install-deps.sh            what building and playing need
#   install-deps.sh --package  that, and what making the Debian package needs
#   install-deps.sh --test     all of that, and the test tools
set -euo pipefail

build_and_play=(
  build-essential cmake ninja-build pkg-config python3 sox imagemagick
  liballegro4-dev libopenmpt-dev libxpm-dev libx11-dev libasound2-dev
)
package=(dpkg-dev file gzip)
test_tools=(
  libgtest-dev libbenchmark-dev python3-numpy libpng-dev libxext-dev
  xvfb xauth xdotool x11-utils x11-xserver-utils openbox icewm fluxbox ffmpeg
  lintian appstream desktop-file-utils
  clang libclang-rt-14-dev clang-format clang-tidy
  linux-perf
)

packages=("${build_and_play[@]}")
case "${1:-}" in
  "") ;;
  --package) packages+=("${package[@]}") ;;
  --test) packages+=("${package[@]}" "${test_tools[@]}") ;;
  *) echo "usage: $0 [--package|--test]" >&2; exit 2 ;;
esac

missing=()
for name in "${packages[@]}"; do
  status=$(dpkg-query -W -f='${Status}' "$name" 2>/dev/null || true)
  [[ "$status" == "install ok installed" ]] || missing+=("$name")
done
[[ ${#missing[@]} -eq 0 ]] && exit 0

echo "Installing: ${missing[*]}"
sudo=()
[[ $(id -u) -eq 0 ]] || sudo=(sudo)
export DEBIAN_FRONTEND=noninteractive
"${sudo[@]}" apt-get update -qq
"${sudo[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
