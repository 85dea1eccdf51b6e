#!/usr/bin/env bash
# Runs the example script of docs/ on a folder of made-up count lists, on a session bus of its own
# that starts the program from the build tree, as an installed one would be started.
#   analyse_folder_test.sh PROGRAM SCRIPT
set -euo pipefail
program=$1
script=$2

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/data" "$work/reports" "$work/services" "$work/home"
export HOME=$work/home XDG_CONFIG_HOME=$work/home/config XDG_DATA_HOME=$work/home/data
export QT_QPA_PLATFORM=offscreen

cat >"$work/services/Dravex.Document.service" <<SERVICE
[D-BUS Service]
Name=Dravex.Document
Exec=$program -Automation
SERVICE
cat >"$work/bus.conf" <<CONFIG
<!DOCTYPE busconfig PUBLIC "-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN"
 "http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd">
<busconfig>
  <type>session</type>
  <listen>unix:dir=$work</listen>
  <servicedir>$work/services</servicedir>
  <policy context="default">
    <allow send_destination="*" eavesdrop="true"/>
    <allow eavesdrop="true"/>
    <allow own="*"/>
  </policy>
</busconfig>
CONFIG

# G0-G1 and G2-M peaks with an S-phase between them, 256 channels.
/usr/bin/python3 - "$work/data" <<'PYTHON'
import math, pathlib, sys
folder = pathlib.Path(sys.argv[1])
def step(x):
    return 0.5 * (1 + math.erf(x / math.sqrt(2)))
for name, g1, s_phase in (("a.asc", 50, 200), ("b.asc", 60, 400), ("c.asc", 70, 100)):
    counts = []
    for channel in range(256):
        value = 10000 * math.exp(-0.5 * ((channel - g1) / 2.0) ** 2)
        value += 500 * math.exp(-0.5 * ((channel - 2 * g1) / 4.0) ** 2)
        value += s_phase * (step((channel - g1) / 2.0) - step((channel - 2 * g1) / 4.0))
        counts.append(str(round(value)))
    (folder / name).write_text("\n".join(counts) + "\n")
(folder / "notes.fcs").write_text("not a data file\n")
PYTHON

status=0
dbus-run-session --config-file="$work/bus.conf" -- \
  /usr/bin/python3 "$script" "$work/data" "$work/reports" >"$work/out.txt" 2>"$work/err.txt" ||
  status=$?
cat "$work/out.txt"
cat "$work/err.txt" >&2

# The damaged file is named, and the script says so by its exit code; the others are analysed.
[ "$status" -eq 1 ] || { echo "exit code $status, expected 1" >&2; exit 1; }
grep -q "^notes.fcs: not read (code 1)" "$work/err.txt"
[ "$(wc -l <"$work/out.txt")" -eq 3 ] || { echo "expected three analysed files" >&2; exit 1; }
for name in a b c; do
  grep -qP "^$name\.asc\t\S+\t[0-9.]+\t[0-9.]+$" "$work/out.txt"
  [ -s "$work/reports/${name}_asc.dvx" ] || { echo "no report for $name.asc" >&2; exit 1; }
done
echo "analyse_folder.py analysed the three data files and named the damaged one"
