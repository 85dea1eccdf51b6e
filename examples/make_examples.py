#!/usr/bin/python3
"""Makes the examples of this folder: simulated nuclei, and the report of one analysis.

    examples/make_examples.py [PROGRAM [FOLDER]]

Writes into FOLDER (this one unless named) two count lists and a list-mode FCS file of simulated
nuclei, then has Dravex (PROGRAM, build/release/dravex unless named) analyse the FCS file
automatically with its default settings, on a session bus and in a home folder of its own, and
save the report as tumour.dvx. The random numbers start from fixed seeds, so the same data files
come out each time; the report differs only in the date, time and folders of the analysis.
"""

import math
import pathlib
import random
import shutil
import sys
import tempfile

import automation

FOLDER = pathlib.Path(__file__).resolve().parent
REPORT = "tumour.dvx"


class Population:
    """Nuclei of one cell cycle: G0-G1 at `g1` (in channels), G2-M at twice that."""

    def __init__(self, g1, cv, s_fraction, g2_fraction):
        self.g1 = g1
        self.cv = cv / 100.0
        self.s_fraction = s_fraction
        self.g2_fraction = g2_fraction

    def content(self, rng):
        """The DNA of one nucleus, in G0-G1 units of this population, before it is measured."""
        phase = rng.random()
        if phase < self.s_fraction:
            return 1.0 + rng.random()  # S-phase nuclei have replicated any part of their DNA
        return 2.0 if phase < self.s_fraction + self.g2_fraction else 1.0

    def measured(self, rng, content):
        return self.g1 * content * (1.0 + self.cv * rng.gauss(0.0, 1.0))


class Sample:
    """Nuclei of one or more populations, with debris of cut nuclei and stuck pairs."""

    def __init__(self, populations, debris, aggregates):
        self.populations = populations  # (share, Population)
        self.debris = debris  # fraction of the events that are pieces of a nucleus
        self.aggregates = aggregates  # fraction that are two nuclei stuck together

    def events(self, count, seed):
        """(kind, DNA in channels) of `count` events: kind is "nucleus", "debris" or "pair"."""
        rng = random.Random(seed)
        for _ in range(count):
            kind = rng.random()
            if kind < self.debris:
                # A nucleus cut once at a random place leaves a piece of any size.
                yield "debris", self._nucleus(rng) * rng.random()
            elif kind < self.debris + self.aggregates:
                yield "pair", self._nucleus(rng) + self._nucleus(rng)
            else:
                yield "nucleus", self._nucleus(rng)

    def _nucleus(self, rng):
        pick = rng.random()
        for share, population in self.populations:
            if pick < share:
                break
            pick -= share
        return population.measured(rng, population.content(rng))


DIPLOID = Sample([(1.0, Population(g1=50, cv=4.5, s_fraction=0.15, g2_fraction=0.08))],
                 debris=0.08, aggregates=0.03)
TETRAPLOID = Sample([(0.55, Population(g1=48, cv=4.0, s_fraction=0.10, g2_fraction=0.06)),
                     (0.45, Population(g1=96, cv=3.5, s_fraction=0.12, g2_fraction=0.05))],
                    debris=0.10, aggregates=0.02)
# On a scale of 1024: G0-G1 of the normal cells near channel 50 of a histogram of 256.
TUMOUR = Sample([(0.40, Population(g1=200, cv=4.5, s_fraction=0.06, g2_fraction=0.05)),
                 (0.60, Population(g1=320, cv=3.5, s_fraction=0.18, g2_fraction=0.07))],
                debris=0.12, aggregates=0.03)


def write_count_list(path, sample, nuclei, seed, channels=256):
    counts = [0] * channels
    for _, dna in sample.events(nuclei, seed):
        channel = math.floor(dna)
        # The instrument's threshold keeps out the smallest pieces; larger signals pile up.
        if channel >= 3:
            counts[min(channel, channels - 1)] += 1
    path.write_text("".join(f"{count}\n" for count in counts))


def write_list_mode(path, sample, events, seed, channels=1024):
    """An FCS 3.0 file of 16-bit events of forward and side scatter and DNA."""
    rng = random.Random(seed + 1)  # the scatter of a nucleus, apart from its DNA
    scatter = {"nucleus": (320, 0.45, 260), "debris": (90, 0.35, 140), "pair": (420, 0.35, 300)}
    data = bytearray()
    kept = 0
    for kind, dna in sample.events(events, seed):
        if dna < 12:
            continue
        forward, per_dna, side = scatter[kind]
        values = (forward + per_dna * dna + rng.gauss(0.0, 35.0), side + rng.gauss(0.0, 45.0), dna)
        for value in values:
            data += min(max(round(value), 0), channels - 1).to_bytes(2, "little")
        kept += 1
    names = [("FSC-H", "Forward scatter"), ("SSC-H", "Side scatter"), ("FL2-A", "DNA")]
    keywords = {"$BYTEORD": "1,2", "$DATATYPE": "I", "$MODE": "L", "$NEXTDATA": "0",
                "$PAR": str(len(names)), "$TOT": str(kept), "$CYT": "Simulated",
                "$SRC": "Simulated tumour nuclei", "$FIL": path.name,
                "$DATE": "01-JAN-2026", "$BEGINANALYSIS": "0", "$ENDANALYSIS": "0",
                "$BEGINSTEXT": "0", "$ENDSTEXT": "0"}
    for number, (name, stain) in enumerate(names, start=1):
        keywords |= {f"$P{number}N": name, f"$P{number}S": stain, f"$P{number}B": "16",
                     f"$P{number}R": str(channels), f"$P{number}E": "0,0"}

    def text(data_begin):
        offsets = {"$BEGINDATA": f"{data_begin:012d}",
                   "$ENDDATA": f"{data_begin + len(data) - 1:012d}"}
        return "/" + "".join(f"{key}/{value}/" for key, value in (offsets | keywords).items())

    text_begin = 58
    data_begin = text_begin + len(text(0))  # the offsets have a fixed width
    header = f"FCS3.0    {text_begin:8d}{data_begin - 1:8d}{data_begin:8d}"
    header += f"{data_begin + len(data) - 1:8d}{0:8d}{0:8d}"
    path.write_bytes(header.encode("ascii") + text(data_begin).encode("ascii") + data)


def analyse(program, data, report):
    """The report of Dravex's automatic analysis of `data`, made with its default settings."""
    with tempfile.TemporaryDirectory() as home:
        environment = {"HOME": home, "XDG_CONFIG_HOME": f"{home}/config",
                       "XDG_DATA_HOME": f"{home}/data", "XDG_RUNTIME_DIR": home,
                       "PATH": "/usr/bin:/bin"}
        with automation.started(program, private_bus=True, environment=environment) as dravex:
            dravex.SetDataPath(str(data.parent))
            dravex.SetReportPath(home)
            if dravex.OpenData(data.name) != 0:
                sys.exit(f"Dravex could not read {data}")
            if not dravex.AutoAnalysis():
                sys.exit(f"Dravex fitted no model to {data}")
            if not dravex.SaveReport(report.name):
                sys.exit(f"Dravex could not save the report of {data}")
            print(f"{report.name}: {dravex.ProcessEquation('[DV_MODEL]')}, "
                  f"RCS {dravex.ProcessEquation('[DV_RCS]')}")
        shutil.copyfile(pathlib.Path(home) / report.name, report)


def main(arguments):
    if len(arguments) > 2:
        sys.exit(__doc__)
    program = arguments[0] if arguments else str(FOLDER.parent / "build/release/dravex")
    folder = pathlib.Path(arguments[1]).resolve() if len(arguments) > 1 else FOLDER
    folder.mkdir(parents=True, exist_ok=True)
    write_count_list(folder / "diploid.asc", DIPLOID, 50000, seed=1)
    write_count_list(folder / "tetraploid.asc", TETRAPLOID, 50000, seed=2)
    write_list_mode(folder / "tumour.fcs", TUMOUR, 20000, seed=3)
    analyse(program, folder / "tumour.fcs", folder / REPORT)


if __name__ == "__main__":
    main(sys.argv[1:])
