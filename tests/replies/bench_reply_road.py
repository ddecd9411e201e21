#!/usr/bin/python3
"""The reply road against its Python yardstick, paired in one run (scripts/bench runs it).

Makes the inventory corpus and the mixed corpus (`bench_replies --corpus`) in a folder of its own
below the current folder, then runs `bench_replies --road` and `replies_yardstick.py` in turn over
each corpus, the same rounds on both sides, and prints per corpus the median MB/s of each side and
their ratio:

    reply road inventory: C++ 700.1 MB/s, Python 11.8 MB/s, ratio 59.3 (3 alternations of 2 rounds)

Both programs are found beside this one. Fails when a run fails or the two sides disagree on the
replies accepted or on the sum of the values read."""
import os
import re
import statistics
import subprocess
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
ROAD = os.path.join(HERE, "bench_replies")
YARDSTICK = os.path.join(HERE, "replies_yardstick.py")
CORPORA = (("inventory", ["inventory"], 2), ("mixed", [], 10000))  # name, corpus arguments, rounds
ALTERNATIONS = 3
FIGURE = re.compile(r"MB_per_s ([0-9.]+) accepted (\d+) sum (\S+)")


def run(command):
    out = subprocess.run(command, capture_output=True, text=True)
    if out.returncode != 0:
        raise RuntimeError("%s failed (exit %d): %s" % (os.path.basename(command[0]), out.returncode, out.stderr.strip()))
    m = FIGURE.search(out.stdout)
    if not m:
        raise RuntimeError("%s printed no figure: %s" % (os.path.basename(command[0]), out.stdout.strip()))
    return float(m.group(1)), (m.group(2), m.group(3))


def main():
    with tempfile.TemporaryDirectory(prefix="reply_road.", dir=os.getcwd()) as folder:
        for name, arguments, rounds in CORPORA:
            corpus = os.path.join(folder, name + ".bin")
            subprocess.run([ROAD, "--corpus", corpus] + arguments, check=True)
            road, yardstick = [], []
            for _ in range(ALTERNATIONS):
                c, c_digest = run([ROAD, "--road", corpus, str(rounds)])
                p, p_digest = run([sys.executable, YARDSTICK, corpus, str(rounds)])
                if c_digest != p_digest:
                    raise RuntimeError("%s: the road read %s, the yardstick %s" % (name, c_digest, p_digest))
                road.append(c)
                yardstick.append(p)
            c, p = statistics.median(road), statistics.median(yardstick)
            print("reply road %s: C++ %.1f MB/s, Python %.1f MB/s, ratio %.1f (%d alternations of %d rounds)"
                  % (name, c, p, c / p, ALTERNATIONS, rounds), flush=True)
    return 0


if __name__ == "__main__":
    try:
        sys.exit(main())
    except (RuntimeError, OSError, subprocess.CalledProcessError) as e:
        print("bench_reply_road: %s" % e, file=sys.stderr)
        sys.exit(1)
