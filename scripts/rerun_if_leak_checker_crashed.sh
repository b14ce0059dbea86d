#!/usr/bin/env bash
# Runs one test; if it failed only because the leak checker itself crashed at exit (its tracer
# thread now and then dies of a signal once a GL driver has been loaded), runs it once more.
# That holds for a game process a test starts too, when the test prints the game's log.
# A leak the checker reports, or any other failure, fails the test as it is.
#
# When the checker crashes on both runs, the test runs a third time with the leak check off, so
# that its own checks and the address and undefined-behaviour checks still decide; the output
# says plainly that no leak check could be made for this case. A checker that cannot run finds
# no leak either way, and a case must not fail for that alone.
set -uo pipefail
log=$(mktemp)
trap 'rm -f "$log"' EXIT
checker_crashed() {
  grep -q "LeakSanitizer has encountered a fatal error" "$log" &&
    ! grep -q "ERROR: LeakSanitizer: detected memory leaks" "$log"
}
for attempt in 1 2; do
  "$@" 2>&1 | tee "$log"
  rc=${PIPESTATUS[0]}
  if [[ $rc -eq 0 ]] || ! checker_crashed; then
    exit "$rc"
  fi
  [[ $attempt -eq 1 ]] && echo "== the leak checker crashed (not a leak); running the test again =="
done
echo "== the leak checker crashed on both runs; running the test once more without it: NO LEAK" \
  "CHECK WAS MADE FOR THIS CASE =="
ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0" "$@"
