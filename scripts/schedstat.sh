# Sourced by the measuring scripts. run_time PID [PROC]: the nanoseconds that all the threads
# of process PID have run so far, from PROC/PID/task/*/schedstat (PROC is /proc unless given).
# Summed and printed as a whole number: mawk prints a sum past 2^31 as 2.7e+09, which bash's
# arithmetic refuses, and a program that runs a few seconds passes that.
run_time() {
  awk '{ sum += $1 } END { printf "%.0f\n", sum }' "${2:-/proc}/$1"/task/*/schedstat
}
