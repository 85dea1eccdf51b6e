#!/usr/bin/python3
"""Has Dravex analyse one data file automatically, prints the results, and saves the report and its
picture.

    examples/analyse_example.py PROGRAM DATA_FILE OUTPUT_FOLDER

This is what scripts/run does on a machine without a display. The program is started with
-Automation for the analysis and ended after it; it uses the session bus when there is one, and
a bus of its own otherwise. The report is named as Dravex names it ("tumour_fcs.dvx" for
"tumour.fcs"), the picture of the page is "rpt_tumour.fcs.wmf" (or .dib, as the program's
options say).
"""

import pathlib
import sys

import automation

# What is printed, when the model has it: an equation and what it is called.
RESULTS = [("[DV_MODEL]", "Model"), ("[DV_RCS]", "RCS of the fit")]
CYCLES = [("Dip", "Diploid"), ("An1", "Aneuploid 1"), ("An2", "Aneuploid 2"),
          ("An3", "Aneuploid 3")]
for label, name in CYCLES:
    RESULTS += [(f"[Z_{label}_DI]", f"{name} DNA index"), (f"[Z_{label}_G1]", f"{name} G0-G1 %"),
                (f"[Z_{label}_S]", f"{name} S %"), (f"[Z_{label}_G2]", f"{name} G2-M %")]
RESULTS += [("[Z_TotalS]", "Total S-phase %"), ("[Z_Debris]", "Debris %"),
            ("[Z_Aggregates]", "Aggregates %")]


def main(arguments):
    if len(arguments) != 3:
        sys.exit(__doc__)
    program, data, output = arguments[0], pathlib.Path(arguments[1]).resolve(), arguments[2]
    output = pathlib.Path(output).resolve()
    output.mkdir(parents=True, exist_ok=True)
    before = {path: path.stat().st_mtime_ns for path in output.iterdir()}

    with automation.started(program) as dravex:
        dravex.SetUpdate(False)
        dravex.SetDataPath(str(data.parent))
        dravex.SetReportPath(str(output))
        code = dravex.OpenData(data.name)
        if code != 0:
            sys.exit(f"{data}: not read (code {code})")
        if not dravex.AutoAnalysis():
            sys.exit(f"{data}: no model could be fitted")
        print(f"{data.name}, analysed automatically by Dravex")
        for equation, name in RESULTS:
            value = str(dravex.ProcessEquation(equation))
            # A keyword the model has not got stands for itself.
            if value != equation.strip("[]"):
                print(f"  {name:24}{value}")
        if not dravex.SaveReport("") or not dravex.SaveGraphic("Report", ""):
            sys.exit(f"The report or its picture could not be saved in {output}")

    written = [path for path in sorted(output.iterdir())
               if before.get(path) != path.stat().st_mtime_ns]
    for path in written:
        print(f"Written: {path}")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
