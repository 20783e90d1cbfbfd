#!/usr/bin/env bash
# Runs clang-tidy, with the repository's .clang-tidy, over every file a build compiles: the
# game, its tests, benchmarks and tools. Fails on any finding.
#
#   lint.sh BUILD_DIR [JOBS]
#
# BUILD_DIR is a build configured with the tests and built (clang-tidy reads its compile
# commands and the headers it generates). Each file takes the .clang-tidy nearest to it
# (bench/ has its own). The compile commands are gcc's: what clang cannot
# take from them (gcc's precompiled header and its own warning options) is left out of a copy
# in BUILD_DIR/lint/.
set -euo pipefail
build=${1:?usage: $0 BUILD_DIR [JOBS]}
jobs=${2:-$(nproc)}
source_dir=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "$build" && pwd)

for tool in clang-tidy run-clang-tidy; do
  if ! command -v "$tool" >/dev/null; then
    echo "$0: $tool not found (scripts/install-deps.sh --test installs it)" >&2
    exit 2
  fi
done

mkdir -p "$build/lint"
# Unity batches live in the build folder: clang-tidy finds its settings there too.
cp "$source_dir/.clang-tidy" "$build/.clang-tidy"
python3 - "$build/compile_commands.json" "$build/lint/compile_commands.json" <<'PY'
import json
import re
import shlex
import sys

GCC_ONLY = re.compile(r"^-W(no-)?(subobject-linkage|invalid-pch)$")
kept = []
for entry in json.load(open(sys.argv[1])):
    words = shlex.split(entry["command"])
    out = []
    i = 0
    while i < len(words):
        if words[i] == "-include" and words[i + 1].endswith("cmake_pch.hxx"):
            i += 2
            continue
        if not GCC_ONLY.match(words[i]):
            out.append(words[i])
        i += 1
    entry["command"] = shlex.join(out)
    kept.append(entry)
json.dump(kept, open(sys.argv[2], "w"), indent=1)
PY

cd "$source_dir"
# Unity builds compile several test files as one; the header filter lets their findings through.
run-clang-tidy -quiet -p "$build/lint" -j "$jobs" \
  -header-filter="^$source_dir/(src|tests|bench|tools)/" \
  "^($source_dir/(src|tests|bench|tools)/|$build/.*/Unity/)" |
  sed -E '/^clang-tidy(-[0-9]+)? /d; /^[0-9]+ warnings? generated\.$/d'
