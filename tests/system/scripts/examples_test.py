#!/usr/bin/python3
"""Makes the examples anew and compares them with those in examples/: the data files must be the
same bytes, and the saved report must hold the results the program gets now.

    examples_test.py PROGRAM EXAMPLES_FOLDER
"""

import filecmp
import pathlib
import subprocess
import sys
import tempfile

RESULTS = "[DV_MODEL];\" \";[DV_RCS];\" \";[Z_Dip_G1];\" \";[Z_An1_DI];\" \";[Z_TotalS]"
REMEDY = "examples/make_examples.py makes them again"


def main(program, examples):
    examples = pathlib.Path(examples)
    sys.path.insert(0, str(examples))
    import automation

    with tempfile.TemporaryDirectory() as folder:
        made = pathlib.Path(folder)
        subprocess.run([sys.executable, str(examples / "make_examples.py"), program, folder],
                       check=True)
        for name in ("diploid.asc", "tetraploid.asc", "tumour.fcs"):
            if not filecmp.cmp(made / name, examples / name, shallow=False):
                sys.exit(f"examples/{name} is not what make_examples.py makes; {REMEDY}")

        results = {}
        with automation.started(program, private_bus=True) as dravex:
            for report in (examples / "tumour.dvx", made / "tumour.dvx"):
                if not dravex.OpenReport(str(report)):
                    sys.exit(f"{report} could not be opened")
                results[report] = str(dravex.ProcessEquation(RESULTS))
    committed, fresh = results.values()
    print(f"examples/tumour.dvx: {committed}")
    if committed != fresh:
        sys.exit(f"The program now finds {fresh} in examples/tumour.fcs; {REMEDY}")


if __name__ == "__main__":
    if len(sys.argv) != 3:
        sys.exit(__doc__)
    main(*sys.argv[1:])
