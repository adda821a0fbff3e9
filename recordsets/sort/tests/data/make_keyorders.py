# Writes keyorders.txt: the InChIKeys (by Open Babel) of the first 120 structures of Debian's
# rdkit-data NCI sample, followed by the stereo-free keys of those with stereo (same first 14
# characters), and their 27- and 14-character index orders as computed here, independently of the
# program (stable sorts, so keys equal in 14 characters keep their file order).
# Command:  /usr/bin/python3 make_keyorders.py > keyorders.txt
import struct
import subprocess

SAMPLE = "/usr/share/RDKit/Data/NCI/first_200.props.sdf"


def inchikeys(*options):
    out = subprocess.run(["obabel", SAMPLE, "-oinchikey", "-l", "120", *options], capture_output=True,
                         check=True).stdout
    return [line.strip() for line in out.splitlines() if len(line.strip()) == 27]


keys = inchikeys()
keys += [k for k in inchikeys("-xT", "/nostereo") if k not in keys]


def order(length):
    def sort_key(i):
        k = keys[i]
        return struct.unpack("<3i", k[:12]), k[12:length]
    return sorted(range(len(keys)), key=sort_key)


print("# keys")
for k in keys:
    print(k.decode())
print("# order27")
print(" ".join(map(str, order(27))))
print("# order14")
print(" ".join(map(str, order(14))))
