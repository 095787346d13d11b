#!/bin/sh
# Instructions per line-input request, counted by callgrind: zu runs headless
# once with FEW and once with FEW+MORE requests of "echo x{Enter}", and the
# difference divided by MORE is one request, with start-up cancelled out.
# Measured with a plain prompt (a 24-cell failure check) and with a prompt
# holding $_ (a full-screen scan of 600 cells, no message on the screen).
#
#   bench/callgrind_request.sh [ZU_BINARY]     (default: build/zu)
set -eu

zu=${1:-build/zu}
FEW=${FEW:-20}
MORE=${MORE:-100}
TARGET=200000

command -v valgrind >/dev/null || { echo "callgrind_request.sh: valgrind is not installed" >&2; exit 1; }
[ -x "$zu" ] || { echo "callgrind_request.sh: no zu binary at $zu" >&2; exit 1; }

root=$(mktemp -d)
trap 'rm -rf "$root"' EXIT INT TERM

keys() {
    n=$1 s=""
    while [ "$n" -gt 0 ]; do s="${s}echo x{Enter}"; n=$((n - 1)); done
    printf '%s' "$s"
}

# Instructions callgrind collected: prompt, requests, function to count inside (or "").
collected() {
    toggle=""
    [ -n "$3" ] && toggle="--toggle-collect=$3"
    valgrind --tool=callgrind --callgrind-out-file=/dev/null $toggle \
        "$zu" --root "$root" --env "PROMPT=$1" --keys "$(keys "$2")" 2>&1 >/dev/null |
        sed -n 's/.*Collected : *//p'
}

per_request() {
    few=$(collected "$1" "$FEW" "$2")
    more=$(collected "$1" $((FEW + MORE)) "$2")
    echo $(((more - few) / MORE))
}

# The first run creates the dictionary file; every measured run then loads it.
"$zu" --root "$root" --keys '' >/dev/null

plain='$P$G'
full='$P$_$G'
driver='zu::LineInputDriver(*'
detect='zu::DetectFailure(*'

driver_plain=$(per_request "$plain" "$driver")
driver_full=$(per_request "$full" "$driver")
detect_plain=$(per_request "$plain" "$detect")
detect_full=$(per_request "$full" "$detect")
all_plain=$(per_request "$plain" "")
all_full=$(per_request "$full" "")

echo "Instructions per line-input request (callgrind; \"echo x{Enter}\"; ($((FEW + MORE)) - $FEW requests) / $MORE)"
printf '  %-44s %14s %14s\n' "" "PROMPT=$plain" "PROMPT=$full"
printf '  %-44s %14s %14s\n' "request served by zu (LineInputDriver)" "$driver_plain" "$driver_full"
printf '  %-44s %14s %14s\n' "  of which the failure check (DetectFailure)" "$detect_plain" "$detect_full"
printf '  %-44s %14s %14s\n' "whole round trip (zu, interpreter, machine)" "$all_plain" "$all_full"
if [ "$driver_full" -lt "$TARGET" ]; then verdict="met"; else verdict="NOT met"; fi
echo "  target: a request with a full-screen scan under $TARGET instructions: $verdict"
