#!/usr/bin/env python3
"""Prints each benchmark figure with its reference (scripts/bench).

    bench_figures.py REFERENCES RESULTS

RESULTS holds, per benchmark binary, NAME.json (Google Benchmark's JSON) or only NAME.log (the
binaries that print their own figures). REFERENCES has one line per figure:

    binary  run-pattern  figure  reference

run-pattern a regular expression over the run names ("-" for a binary that prints its own
figures), figure a counter or cpu_time / real_time (in the run's own unit); for a "-" binary a
regular expression over its output lines, whose group, when it has one ("ratio\\s([0-9.]+)"), is
the number a bound judges. reference either a bound ("<= 20", ">= 590"), a bound against another
run ("<= 1.5 x bench_storage:BM_Raw"), or a text.
Runs without a line are listed with "no reference".
"""
import json
import operator
import os
import re
import sys

BOUND = re.compile(r'^(<=|>=|<|>)\s*([0-9.]+)(?:\s*x\s*(\S+):(\S+))?\s*(.*)$')
COMPARE = {'<=': operator.le, '>=': operator.ge, '<': operator.lt, '>': operator.gt}


def load(results):
    runs = {}
    for f in sorted(os.listdir(results)):
        if f.endswith('.json'):
            try:
                with open(os.path.join(results, f)) as fh:
                    data = json.load(fh)
            except (OSError, ValueError) as e:
                print(f'{f}: unreadable ({e})')
                continue
            runs[f[:-5]] = [b for b in data.get('benchmarks', []) if b.get('run_type') != 'aggregate']
    return runs


NS = {'ns': 1.0, 'us': 1e3, 'ms': 1e6, 's': 1e9}


def value(run, figure, in_ns=False):
    if figure in ('cpu_time', 'real_time'):
        v, unit = run.get(figure), run.get('time_unit', 'ns')
        if in_ns and v is not None:
            return v * NS.get(unit, 1.0), 'ns'
        return v, unit
    return run.get(figure), ''


def find(runs, binary, pattern):
    return [r for r in runs.get(binary, []) if re.search(pattern, r.get('name', ''))]


def main():
    references, results = sys.argv[1], sys.argv[2]
    runs = load(results)
    lines = []
    with open(references) as fh:
        for raw in fh:
            raw = raw.strip()
            if raw and not raw.startswith('#'):
                parts = raw.split(None, 3)
                if len(parts) == 4:
                    lines.append(parts)
    covered = set()
    missed = 0
    for binary, pattern, figure, reference in lines:
        if pattern == '-':
            log = os.path.join(results, binary + '.log')
            if os.path.exists(log):
                print(f'{binary}: reference {reference}')
                # A figure with a group in it names the number of the line that the bound judges.
                bound = BOUND.match(reference) if re.compile(figure).groups else None
                with open(log, errors='replace') as fh:
                    for line in fh:
                        m = re.search(figure, line)
                        if not m:
                            continue
                        verdict = ''
                        if bound and not bound.group(3):
                            ok = COMPARE[bound.group(1)](float(m.group(1)), float(bound.group(2)))
                            verdict = ': met' if ok else ': MISSED'
                            missed += 0 if ok else 1
                        print('    ' + line.rstrip() + verdict)
            continue
        for run in find(runs, binary, pattern):
            covered.add((binary, run['name']))
            v, unit = value(run, figure)
            if v is None:
                print(f'{binary} {run["name"]} {figure}: not measured (reference {reference})')
                continue
            verdict = ''
            m = BOUND.match(reference)
            if m:
                op, bound, other_bin, other_pat, _ = m.groups()
                limit = float(bound)
                if other_bin:
                    others = find(runs, other_bin, other_pat)
                    ov, ounit = value(others[0], figure, True) if others else (None, '')
                    if ov:
                        ratio = value(run, figure, True)[0] / ov
                        ok = COMPARE[op](ratio, limit)
                        verdict = f' = {ratio:.2f} x {ov:.4g} {ounit}: {"met" if ok else "MISSED"}'
                    else:
                        verdict = ': its reference was not measured'
                        ok = True
                else:
                    ok = COMPARE[op](v, limit)
                    verdict = ': met' if ok else ': MISSED'
                missed += 0 if ok else 1
            print(f'{binary} {run["name"]} {figure} {v:.4g} {unit}  reference {reference}{verdict}')
    for binary, rs in runs.items():
        for run in rs:
            if (binary, run['name']) not in covered:
                v, unit = value(run, 'cpu_time')
                print(f'{binary} {run["name"]} cpu_time {v:.4g} {unit}  no reference')
    if missed:
        print(f'{missed} figures missed their reference')


if __name__ == '__main__':
    main()
