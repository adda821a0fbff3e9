# The judge of a delimited list the list export wrote: Python's csv module and LibreOffice read it.
#
#   /usr/bin/python3 list_judge.py LIST DELIMITER WORKDIR
# reads LIST with csv (DELIMITER "tab", "blank" or the character itself, no quoting) and has
# LibreOffice (soffice --headless, its profile in WORKDIR) convert it to a comma-separated file,
# every column read as text, which csv reads in turn. Prints "csv LINES x COLUMNS libreoffice LINES x
# COLUMNS" (COLUMNS the set of column counts of the lines) and one line per difference between the
# two readings (the first 20); exits with 1 when there is any, or when the lines of a reading differ
# in their number of columns.
import csv
import os
import subprocess
import sys

path, name, work = sys.argv[1:4]
delimiter = {"tab": "\t", "blank": " "}.get(name, name)
with open(path, newline="", encoding="latin-1") as f:
    ours = list(csv.reader(f, delimiter=delimiter, quoting=csv.QUOTE_NONE))

# Separator, text delimiter ("), Latin-1 (12), first line 1, then every column as text (format 2).
columns = "/".join("%d/2" % c for c in range(1, 41))
infilter = "Text - txt - csv (StarCalc):%d,34,12,1,%s" % (ord(delimiter), columns)
os.makedirs(work, exist_ok=True)
source = os.path.join(work, "list.txt")
with open(path, "rb") as f, open(source, "wb") as g:
    g.write(f.read())
run = subprocess.run(
    ["/usr/bin/soffice", "-env:UserInstallation=file://" + os.path.abspath(work) + "/profile", "--headless",
     "--infilter=" + infilter, "--convert-to", "csv:Text - txt - csv (StarCalc):44,34,12", "--outdir", work, source],
    capture_output=True, text=True, timeout=240)
converted = os.path.join(work, "list.csv")
if not os.path.exists(converted):
    sys.exit("soffice wrote nothing: %s %s" % (run.stdout, run.stderr))
with open(converted, newline="", encoding="latin-1") as f:
    theirs = list(csv.reader(f, delimiter=","))


def shape(rows):
    return "%d x %s" % (len(rows), ",".join(str(w) for w in sorted({len(r) for r in rows})))


print("csv %s libreoffice %s" % (shape(ours), shape(theirs)))
differences = []
for reading, rows in (("csv", ours), ("libreoffice", theirs)):
    if len({len(r) for r in rows}) != 1:
        differences.append("%s: lines of different lengths" % reading)
if len(ours) != len(theirs):
    differences.append("%d lines against %d" % (len(ours), len(theirs)))
for n, (a, b) in enumerate(zip(ours, theirs)):
    if a != b:
        differences.append("line %d: %r against %r" % (n + 1, a, b))
for line in differences[:20]:
    print(line)
sys.exit(1 if differences else 0)
