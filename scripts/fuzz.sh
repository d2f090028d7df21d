#!/usr/bin/env bash
# Builds the fuzz targets in build/fuzz (clang, libFuzzer, AddressSanitizer
# and UndefinedBehaviorSanitizer) and runs every one of them for SECONDS
# (default 600), all at the same time. Each target works in
# build/fuzz/runs/NAME: the corpus it grew, its log and anything it found.
# It starts from the seeds made at build time and the inputs kept in
# fuzz/corpus/NAME (mended faults among them). Targets: dgf (the picture
# files), module (the music module through the sound kit), answer (the
# sound set-up's typed answer), options (the command line), sci (the
# linked-in pictures).
#
#   scripts/fuzz.sh [SECONDS [TARGET...]]
#   FUZZ_JOBS=N  parallel jobs for each target (default: the cores shared
#                out among the targets, at least one each)
#
# Prints the runs each target made and what it found; exits non-zero when
# any target found a fault.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds="${1:-600}"
root=$PWD
build=$root/build/fuzz
targets=(dgf module answer options sci)
[ $# -gt 1 ] && targets=("${@:2}")

sanitizers="-fsanitize=fuzzer-no-link,address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer"
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ -DKELVAR_FUZZ=ON \
  -DCMAKE_C_FLAGS="$sanitizers" -DCMAKE_CXX_FLAGS="$sanitizers" \
  -DCMAKE_EXE_LINKER_FLAGS="-fsanitize=address,undefined" >/dev/null
cmake --build "$build" --target fuzz_all

cores=$(nproc 2>/dev/null || echo 2)
jobs=${FUZZ_JOBS:-$(( cores / ${#targets[@]} ))}
[ "$jobs" -ge 1 ] || jobs=1

export ASAN_OPTIONS="detect_leaks=1:abort_on_error=1"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"

pids=()
for t in "${targets[@]}"; do
  run=$build/runs/$t
  # found/ holds what this run finds; the corpus grows from run to run.
  rm -rf "$run/found"
  mkdir -p "$run/corpus" "$run/found"
  corpora=("$run/corpus" "$build/fuzz/seeds/$t")
  [ -d "$root/fuzz/corpus/$t" ] && corpora+=("$root/fuzz/corpus/$t")
  flags=(-max_total_time="$seconds" -timeout=20 -rss_limit_mb=2048 -print_final_stats=1
         -artifact_prefix="$run/found/")
  # The sound kit says on standard error why each input is no module.
  [ "$t" = module ] && flags+=(-close_fd_mask=2)
  [ "$jobs" -gt 1 ] && flags+=(-jobs="$jobs" -workers="$jobs")
  rm -f "$run"/*.log
  (cd "$run" && exec "$build/fuzz/fuzz_$t" "${flags[@]}" "${corpora[@]}" >"$run/fuzz.log" 2>&1) &
  pids+=($!)
done

failed=0
for i in "${!targets[@]}"; do
  t=${targets[$i]}
  run=$build/runs/$t
  status=0
  wait "${pids[$i]}" || status=$?
  # With jobs, each job's log is fuzz-N.log, and fuzz.log repeats them.
  logs=("$run/fuzz.log")
  [ "$jobs" -gt 1 ] && logs=("$run"/fuzz-*.log)
  runs=$(cat "${logs[@]}" | sed -n 's/^stat::number_of_executed_units: *//p' | awk '{s += $1} END {print s + 0}')
  corpus=$(find "$run/corpus" -type f | wc -l)
  found=$(find "$run/found" -type f | wc -l)
  printf '%-8s %12s runs  %6s inputs in its corpus  %s found\n' "$t" "$runs" "$corpus" "$found"
  if [ "$status" != 0 ] || [ "$found" != 0 ]; then
    failed=1
    find "$run/found" -type f | sed 's/^/    /'
    grep -h -m1 -A3 'ERROR: \|runtime error\|deadly signal' "${logs[@]}" | sed 's/^/    /' || true
  fi
done
exit "$failed"
