#!/usr/bin/env bash
# Runs one test; if it failed only because the leak checker itself crashed at exit (its tracer
# thread now and then dies of a signal once a GL driver has been loaded), runs it once more.
# That holds for a game process a test starts too, when the test prints the game's log.
# A leak the checker reports, or any other failure, fails the test as it is.
set -uo pipefail
log=$(mktemp)
trap 'rm -f "$log"' EXIT
for attempt in 1 2; do
  "$@" 2>&1 | tee "$log"
  rc=${PIPESTATUS[0]}
  if [[ $rc -eq 0 ]] || ! grep -q "LeakSanitizer has encountered a fatal error" "$log" ||
     grep -q "ERROR: LeakSanitizer: detected memory leaks" "$log"; then
    exit "$rc"
  fi
  [[ $attempt -eq 1 ]] && echo "== the leak checker crashed (not a leak); running the test again =="
done
exit "$rc"
