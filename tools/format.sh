#!/usr/bin/env bash
# Formats the game's C++ files with the repository's .clang-format, or checks that they are.
#
#   format.sh          formats every tracked .cpp and .h file in place
#   format.sh --check  changes nothing; lists each place that differs and fails if any does
#
# The files are those git tracks; outside a git checkout (a source archive), those under the
# code's folders.
set -euo pipefail
cd "$(dirname "$0")/.."

case "${1:-}" in
  "") mode=(-i) ;;
  --check) mode=(--dry-run -Werror) ;;
  *) echo "usage: $0 [--check]" >&2; exit 2 ;;
esac

formatter=${CLANG_FORMAT:-clang-format}
if ! command -v "$formatter" >/dev/null; then
  echo "$0: $formatter not found (scripts/install-deps.sh --test installs it)" >&2
  exit 2
fi

list_files() {
  if git rev-parse --is-inside-work-tree >/dev/null 2>&1; then
    git ls-files -z -- '*.cpp' '*.h'
  else
    find src tests bench tools \( -name '*.cpp' -o -name '*.h' \) -print0
  fi
}

if ! list_files | xargs -0 -r "$formatter" "${mode[@]}"; then
  [[ ${mode[0]} == --dry-run ]] && echo "$0: not formatted; make format formats it" >&2
  exit 1
fi
