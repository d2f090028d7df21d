#!/usr/bin/env bash
# Plays the show round after round and watches the process for leaks:
# headless on the virtual clock for HEADLESS minutes (default 30), then in a
# window under Xvfb for WINDOW minutes (default 10), both unpaced. Every few
# seconds it samples the resident memory, the open file descriptors and the
# threads from /proc into build/soak/headless.csv and build/soak/window.csv,
# and prints whether the resident memory stays flat once the first round is
# over: the most it reached after that, less what it was then, in KiB.
#
#   scripts/soak.sh [HEADLESS [WINDOW]]      minutes; 0 leaves a run out
#   KELVAR=path      the program (default build/release/show/kelvar, built
#                    when missing)
#   SOAK_EVERY=N     seconds between samples (default 5)
#   SOAK_SLACK=KiB   growth still taken as flat (default 1024)
#
# A round's length is measured first by playing the show once the same way.
# Exits non-zero when the program ends by itself or memory grows.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
headless_minutes="${1:-30}"
window_minutes="${2:-10}"
every="${SOAK_EVERY:-5}"
slack="${SOAK_SLACK:-1024}"
out=$root/build/soak
. scripts/setup.sh
if [ -z "${KELVAR:-}" ]; then
  KELVAR=$root/build/release/show/kelvar
  [ -x "$KELVAR" ] || { kelvar_install $kelvar_test_packages; kelvar_build release; }
fi
KELVAR=$(realpath "$KELVAR")
mkdir -p "$out"

xvfb_pid=""
show_pid=""
finish() {
  [ -n "$show_pid" ] && kill "$show_pid" 2>/dev/null || true
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null || true
}
trap finish EXIT

# The show once, without looping: how many seconds a round takes.
round_seconds() {
  local start end
  start=$(date +%s.%N)
  (cd "$root/data" && "$KELVAR" "$@" >/dev/null 2>&1) || true
  end=$(date +%s.%N)
  echo "$start $end" | awk '{ printf "%.1f", $2 - $1 }'
}

# soak NAME MINUTES ARGS...: the looping show sampled into NAME.csv.
soak() {
  local name=$1 minutes=$2
  shift 2
  [ "$minutes" -gt 0 ] || return 0
  local csv=$out/$name.csv round
  round=$(round_seconds "$@")
  echo "== $name: $minutes minutes of kelvar $* --loop (a round takes ${round} s)"
  echo "seconds,rss_kib,fds,threads" >"$csv"
  (cd "$root/data" && exec "$KELVAR" "$@" --loop >"$out/$name.log" 2>&1) &
  show_pid=$!
  local start now t ended=0
  start=$(date +%s)
  while :; do
    now=$(date +%s)
    t=$((now - start))
    [ "$t" -ge $((minutes * 60)) ] && break
    if ! kill -0 "$show_pid" 2>/dev/null || [ ! -r "/proc/$show_pid/status" ]; then
      ended=1
      break
    fi
    local rss threads fds
    rss=$(awk '/^VmRSS:/ { print $2 }' "/proc/$show_pid/status" 2>/dev/null || echo "")
    threads=$(awk '/^Threads:/ { print $2 }' "/proc/$show_pid/status" 2>/dev/null || echo "")
    fds=$(ls "/proc/$show_pid/fd" 2>/dev/null | wc -l || true)
    [ -n "$rss" ] && echo "$t,$rss,$fds,$threads" >>"$csv"
    sleep "$every"
  done
  kill "$show_pid" 2>/dev/null || true
  wait "$show_pid" 2>/dev/null || true
  show_pid=""
  if [ "$ended" = 1 ]; then
    echo "   the show ended by itself after $t s (see $out/$name.log)"
    return 1
  fi
  # The first sample at or after the end of round 1 is the baseline. A file
  # opened for a moment can show in a sample; a leak raises the floor, so
  # descriptors and threads are judged by the least of the last samples.
  awk -F, -v round="$round" -v slack="$slack" -v name="$name" '
    NR == 1 { next }
    { n++; if ($2 > peak_all) peak_all = $2 }
    $1 < round { next }
    base == "" { base = $2; at = $1; fds0 = $3; threads0 = $4 }
    { if ($2 > peak) peak = $2; m++; fd[m] = $3; th[m] = $4 }
    END {
      if (base == "") { printf "   no sample after the first round (%d samples)\n", n; exit 1 }
      fds_end = fd[m]; threads_end = th[m]
      for (i = m; i > m - 10 && i > 0; i--) {
        if (fd[i] < fds_end) fds_end = fd[i]; if (th[i] < threads_end) threads_end = th[i]
      }
      printf "   %d samples; rss %d KiB after round 1 (at %d s), at most %d KiB after it: %+d KiB (peak overall %d KiB)\n",
             n, base, at, peak, peak - base, peak_all
      printf "   file descriptors %d after round 1, %d at the end; threads %d, then %d\n",
             fds0, fds_end, threads0, threads_end
      flat = peak - base <= slack && fds_end <= fds0 && threads_end <= threads0
      printf "   %s: %s\n", name, flat ? "flat" : "GROWING"
      exit !flat
    }' "$csv"
}

status=0
soak headless "$headless_minutes" --headless --unpaced || status=1

if [ "$window_minutes" -gt 0 ]; then
  command -v Xvfb >/dev/null 2>&1 || kelvar_install xvfb
  display_file=$out/xvfb.display
  rm -f "$display_file"
  Xvfb -displayfd 1 -screen 0 1280x1024x24 -nolisten tcp >"$display_file" 2>"$out/xvfb.log" &
  xvfb_pid=$!
  for _ in $(seq 50); do [ -s "$display_file" ] && break; sleep 0.1; done
  export DISPLAY=":$(head -n1 "$display_file")"
  export SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE=/dev/null
  soak window "$window_minutes" --unpaced || status=1
fi
exit "$status"
