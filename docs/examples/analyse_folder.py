#!/usr/bin/python3
"""Analyses every data file of a folder with Dravex, and saves a report for each.

    analyse_folder.py DATA_FOLDER [REPORT_FOLDER]

Prints a line for each file: its name, the model, the S-phase percentage and the RCS of the fit,
separated by tabs. Reports are saved as Dravex names them ("s1_fcs.dvx" for "s1.fcs") in the
report folder, which is the data folder unless one is given. Files that cannot be read or fitted
are named on standard error, and the script then ends with exit code 1.

Dravex is started for the script when it is not running (the session bus starts it with
-Automation), and ended again at the end. Needs Debian's python3-dbus.
"""

import pathlib
import sys

import dbus

DATA_PATTERNS = ("*.fcs", "*.FCS", "*.asc", "*.ASC")
RESULTS = ("[DV_MODEL]", "[Z_TotalS]", "[DV_RCS]")


def main(arguments):
    if len(arguments) not in (1, 2):
        sys.exit(__doc__)
    data = pathlib.Path(arguments[0]).resolve()
    reports = pathlib.Path(arguments[-1]).resolve()

    bus = dbus.SessionBus()
    was_running = bus.name_has_owner("Dravex.Document")
    # Calling the name starts the program when nobody owns it yet. A fit may take a while.
    dravex = dbus.Interface(bus.get_object("Dravex.Document", "/Dravex/Document"),
                            "Dravex.Document")
    dravex.SetUpdate(False)
    dravex.SetDataPath(str(data))
    dravex.SetReportPath(str(reports))

    failures = 0
    files = sorted({path for pattern in DATA_PATTERNS for path in data.glob(pattern)})
    for path in files:
        code = dravex.OpenData(path.name)
        if code != 0:
            print(f"{path.name}: not read (code {code})", file=sys.stderr)
            failures += 1
        elif not dravex.AutoAnalysis(timeout=600):
            print(f"{path.name}: no model could be fitted", file=sys.stderr)
            failures += 1
        elif not dravex.SaveReport(""):
            print(f"{path.name}: the report could not be saved", file=sys.stderr)
            failures += 1
        else:
            values = [str(dravex.ProcessEquation(equation)) for equation in RESULTS]
            print("\t".join([path.name, *values]))

    dravex.SetUpdate(True)
    if not was_running:
        dravex.Quit()
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
