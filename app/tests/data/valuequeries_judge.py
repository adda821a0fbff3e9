#!/usr/bin/python3
"""Fixture values and reference hits of the query form's value searches.

make FOLDER RECORDS SPECTRUM_RECORD: writes FOLDER/records.tsv (one line a record: name, colour
identifier, mass, date, spectrum Y values at X = 400, 460, ..., 4000), FOLDER/names.txt (20 names to
search, 15 of them in the records) and FOLDER/query.jdx (a JCAMP-DX 4.24 infrared spectrum of the
record SPECTRUM_RECORD, 1-based).

hits FOLDER: prints the records (1-based) each query selects, a line each: "text", "list"
(colour 2), "number" (100 <= mass <= 200) and "date" (2024-02-10 <= date <= 2024-04-20).
"""
import datetime
import math
import random
import sys

XS = [400 + 60 * j for j in range(61)]
START = datetime.date(2024, 1, 1)


def make(folder, records, spectrum_record):
    rng = random.Random(144)
    codes = rng.sample(range(100, 1000), records)
    rows = []
    for i in range(records):
        peaks = [(rng.uniform(600, 3800), rng.uniform(80, 200), rng.uniform(0.2, 1.0)) for _ in range(3)]
        ys = [sum(h * math.exp(-((x - c) / w) ** 2) for c, w, h in peaks) for x in XS]
        rows.append([
            "Sample-%03d" % codes[i],
            str(rng.randint(1, 4)),
            "%.2f5" % rng.uniform(50, 300),
            (START + datetime.timedelta(days=3 * i)).isoformat(),
            ",".join("%.4f" % y for y in ys),
        ])
    with open(folder + "/records.tsv", "w", newline="") as out:
        for row in rows:
            out.write("\t".join(row) + "\n")
    present = rng.sample([r[0] for r in rows], 15)
    absent = ["Sample-%03d" % c for c in sorted(set(range(100, 1000)) - set(codes))][:5]
    with open(folder + "/names.txt", "w", newline="") as out:
        out.write("".join(n + "\r\n" for n in present + absent))
    ys = [int(round(float(y) * 10000)) for y in rows[spectrum_record - 1][4].split(",")]
    lines = ["##TITLE= %s" % rows[spectrum_record - 1][0], "##JCAMP-DX= 4.24", "##DATA TYPE= INFRARED SPECTRUM",
             "##XUNITS= 1/CM", "##YUNITS= ABSORBANCE", "##FIRSTX= %d" % XS[0], "##LASTX= %d" % XS[-1],
             "##NPOINTS= %d" % len(XS), "##XFACTOR= 1", "##YFACTOR= 0.0001", "##XYDATA= (X++(Y..Y))"]
    for j in range(0, len(XS), 8):
        lines.append("%d %s" % (XS[j], " ".join(str(y) for y in ys[j:j + 8])))
    lines.append("##END=")
    with open(folder + "/query.jdx", "w", newline="") as out:
        out.write("".join(line + "\r\n" for line in lines))


def hits(folder):
    rows = [line.rstrip("\n").split("\t") for line in open(folder + "/records.tsv")]
    names = {line.strip() for line in open(folder + "/names.txt") if line.strip()}
    low, high = datetime.date(2024, 2, 10), datetime.date(2024, 4, 20)
    picks = {
        "text": lambda r: r[0] in names,
        "list": lambda r: r[1] == "2",
        "number": lambda r: 100 <= float(r[2]) <= 200,
        "date": lambda r: low <= datetime.date.fromisoformat(r[3]) <= high,
    }
    for query, pick in picks.items():
        print(query, " ".join(str(i + 1) for i, r in enumerate(rows) if pick(r)))


if __name__ == "__main__":
    if sys.argv[1] == "make":
        make(sys.argv[2], int(sys.argv[3]), int(sys.argv[4]))
    else:
        hits(sys.argv[2])
