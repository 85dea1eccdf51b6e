#!/usr/bin/env bash
# Runs scripts/run as on a machine with no display, on a session bus of its own: it analyses the
# example through automation, prints the results, and writes the report and its picture.
#   run_without_display_test.sh PROGRAM PROJECT_FOLDER
set -euo pipefail
program=$1
project=$2

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export HOME=$work/home XDG_CONFIG_HOME=$work/home/config XDG_DATA_HOME=$work/home/data
unset DISPLAY WAYLAND_DISPLAY QT_QPA_PLATFORM

status=0
DRAVEX_PROGRAM=$program DRAVEX_OUTPUT=$work/out dbus-run-session -- "$project/scripts/run" \
  >"$work/out.txt" 2>"$work/err.txt" || status=$?
cat "$work/out.txt"
[ "$status" -eq 0 ] || { cat "$work/err.txt" >&2; echo "exit code $status" >&2; exit 1; }

fail() { echo "$1" >&2; exit 1; }
# Two cycles: the diploid one and the aneuploid one of DNA index 1.6 that were simulated.
grep -qP '^  Model +\dDA\S+$' "$work/out.txt" || fail "no model"
grep -qP '^  RCS of the fit +\d+\.\d+$' "$work/out.txt" || fail "no RCS"
grep -qP '^  Diploid G0-G1 % +\d+\.\d\d$' "$work/out.txt" || fail "no G0-G1 percentage"
grep -qP '^  Aneuploid 1 DNA index +1\.(5[5-9]|6[0-5])$' "$work/out.txt" ||
  fail "the aneuploid cycle is not near DNA index 1.6"
for file in tumour_fcs.dvx rpt_tumour.fcs.wmf; do
  [ -s "$work/out/$file" ] || fail "$file was not written"
  grep -qx "Written: $work/out/$file" "$work/out.txt" || fail "$file is not named"
done
# A placeable metafile starts with its key, 0x9AC6CDD7.
[ "$(head -c 4 "$work/out/rpt_tumour.fcs.wmf" | od -An -tx1 | tr -d ' ')" = d7cdc69a ] ||
  fail "the picture is not a metafile"

# With a report named and no display there is nothing to show it on: a clear message, no hang.
status=0
DRAVEX_PROGRAM=$program "$project/scripts/run" "$project/examples/tumour.dvx" 2>"$work/err.txt" ||
  status=$?
[ "$status" -eq 2 ] && grep -q "no display" "$work/err.txt" || fail "a named report without display"
echo "scripts/run analysed the example without a display"
