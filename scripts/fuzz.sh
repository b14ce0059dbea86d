#!/usr/bin/env bash
# Builds the libFuzzer targets of fuzz/ with clang (the `fuzz` preset: AddressSanitizer and
# UBSan) and runs each for a bounded time, starting from the seed corpus in fuzz/corpus/.
#
#   scripts/fuzz.sh              # each target for 30 minutes
#   scripts/fuzz.sh 30           # each target for 30 seconds (what ./scripts/test.sh runs)
#   scripts/fuzz.sh 600 save_load_fuzz
#
# What a run finds goes to build/fuzz/corpus/<target>/ (kept between runs; the seeds in the
# repository stay as they are); a crash, leak or timeout leaves its input in
# build/fuzz/artifacts/ and makes the script fail.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-1800}
shift || true
targets=("$@")
if [ ${#targets[@]} -eq 0 ]; then targets=(save_load_fuzz automation_line_fuzz); fi

cmake --preset fuzz >/dev/null
cmake --build --preset fuzz -j "$(nproc)"
mkdir -p build/fuzz/artifacts
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1}
if command -v llvm-symbolizer-14 >/dev/null; then
  export ASAN_SYMBOLIZER_PATH=$(command -v llvm-symbolizer-14)
fi
status=0
for t in "${targets[@]}"; do
  seeds="fuzz/corpus/${t%_fuzz}"
  work="build/fuzz/corpus/$t"
  mkdir -p "$work"
  # Lines of the automation interface are short; preference files get more room.
  maxlen=4096
  if [ "$t" = automation_line_fuzz ]; then maxlen=512; fi
  echo "== $t: ${seconds} s =="
  if ! "build/fuzz/$t" -max_total_time="$seconds" -max_len="$maxlen" -timeout=20 \
      -rss_limit_mb=2560 -print_final_stats=1 -artifact_prefix=build/fuzz/artifacts/ \
      "$work" "$seeds" 2> >(grep -v '^\[[IWE]\] ' >&2); then
    echo "fuzz: $t found a fault; its input is in build/fuzz/artifacts/" >&2
    status=1
  fi
done
exit $status
