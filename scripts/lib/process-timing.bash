# Timing programs as whole processes, for the benchmark scripts that run them under Xvfb.
# Each timing prints "WALL CPU" in seconds; CPU is the process's own (user + system), not
# the X server's. Runs are seeded from SEED (7 unless set).
#   time_frozen PROGRAM FRAMES   runs PROGRAM with GRAVITY_FREEZE_AFTER=FRAMES until it says
#                                it froze, then ends it
#   time_to_end PROGRAM FRAMES   runs PROGRAM FRAMES, which ends by itself after FRAMES frames
#                                (with GRAVITY_SIMD=$PEER_SIMD when PEER_SIMD is set)
#   median                       the median of the numbers on stdin, one a line

time_frozen() {
  local program=$1 frames=$2 fifo
  fifo=$(mktemp -u)
  mkfifo "$fifo"
  local TIMEFORMAT='%R %U %S'
  { time {
      GRAVITY_SEED=${SEED:-7} GRAVITY_FREEZE_AFTER=$frames "$program" 2>"$fifo" >/dev/null &
      local pid=$!
      while read -r line; do [[ $line == *frozen* ]] && break; done <"$fifo"
      kill "$pid"
      wait "$pid" 2>/dev/null || true
    }; } 2>&1 | awk '{printf "%s %s\n", $1, $2 + $3}'
  rm -f "$fifo"
}

time_to_end() {
  local program=$1 frames=$2
  local TIMEFORMAT='%R %U %S'
  { time env GRAVITY_SEED="${SEED:-7}" ${PEER_SIMD:+GRAVITY_SIMD="$PEER_SIMD"} "$program" "$frames" \
      >/dev/null 2>&1; } 2>&1 |
    awk '{printf "%s %s\n", $1, $2 + $3}'
}

median() { sort -g | awk '{v[NR] = $1} END {print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2}'; }
