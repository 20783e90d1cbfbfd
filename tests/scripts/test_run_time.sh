#!/usr/bin/env bash
# The CPU measure's run time of a process: every thread's nanoseconds summed exactly, also past
# 2^31 (a few seconds of a busy program), where a sum in awk's exponent form breaks the
# script's arithmetic.
set -euo pipefail
source "$1/schedstat.sh"
proc=$(mktemp -d)
trap 'rm -rf "$proc"' EXIT

# A fake process $1 whose threads have run the nanoseconds given.
fake_process() {
  local pid=$1 thread=0
  shift
  for ns in "$@"; do
    thread=$((thread + 1))
    mkdir -p "$proc/$pid/task/$thread"
    echo "$ns 1000 10" >"$proc/$pid/task/$thread/schedstat"
  done
}

failures=0
check() {
  local pid=$1 expected=$2 got
  got=$(run_time "$pid" "$proc")
  if [[ "$got" != "$expected" ]]; then
    echo "FAIL: process $pid: run time $got, expected $expected"
    failures=$((failures + 1))
  fi
}

fake_process 10 1500 2500
fake_process 11 1500000000 2500000001
fake_process 12 9000000000123
check 10 4000
check 11 4000000001
check 12 9000000000123
((failures == 0)) && echo "run times summed exactly"
exit $((failures > 0))
