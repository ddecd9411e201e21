#!/usr/bin/env python3
"""Writes shared/foundation/strings/alarmtypes.tsv: the numbered text of every alarm kind that
Ombrix.sql ships in [Alarm Type Information] ([Alarm Text Code] -> [Alarm Type Text]).
Run it after changing the catalogue rows; test_schema checks that both agree."""
import pathlib
import sqlite3

top = pathlib.Path(__file__).resolve().parents[2]
db = sqlite3.connect(':memory:')
db.executescript((top / 'shared/foundation/schema/Ombrix.sql').read_text())
rows = db.execute('SELECT [Alarm Text Code], [Alarm Type Text] FROM [Alarm Type Information] '
                  'ORDER BY [Alarm Text Code]').fetchall()
# Texts another string file of the suite holds already, the same (the poller's status texts), stay there.
elsewhere = set()
for tsv in top.glob('**/strings/*.tsv'):
    if 'build' in tsv.parts or tsv.name == 'alarmtypes.tsv':
        continue
    for line in tsv.read_text(encoding='utf-8').splitlines():
        number, _, text = line.partition('\t')
        if number.isdigit():
            elsewhere.add((int(number), text))
rows = [row for row in rows if (row[0], row[1]) not in elsewhere]
lines = ['# Alarm kinds: texts of the shipped alarm catalogue (written by tests/schema/make_alarm_texts.py)']
lines += ['%d\t%s' % row for row in rows]
(top / 'shared/foundation/strings/alarmtypes.tsv').write_text('\n'.join(lines) + '\n')
