#!/usr/bin/env python3
"""Writes the sample site's reply files (a JQX-M1 console, type "3", four tanks) into this folder,
and those of the same console an hour and a half later, when it calls in with a new alarm, into
call-in/.

Run it again after changing a value below; the .reply files are what consolesim serves.
"""
import os
import struct

DATE = b"2612170800"  # the site's replies are dated 17 December 2026, 08:00
CALL_DATE = b"2612170930"  # the call-in: 09:30 the same day


def single(value):
    return b"%08X" % struct.unpack(">I", struct.pack(">f", value))[0]


def computer(command, data, date):
    body = b"\x01" + command + date + data + b"&&"
    checksum = (0x10000 - (sum(body) & 0xFFFF)) & 0xFFFF
    return body + b"%04X" % checksum + b"\x03"


# Tank, volume, TC volume, ullage, height, water, temperature, water volume.
TANKS = [
    (1, 18250.0, 18190.0, 11750.0, 62.3, 0.4, 14.2, 12.0),
    (2, 9120.0, 9085.0, 20880.0, 35.8, 0.0, 13.9, 0.0),
    (3, 2310.0, 2301.0, 17690.0, 11.6, 2.1, 14.6, 41.0),
    (4, 14770.0, 14702.0, 5230.0, 71.4, 0.2, 14.0, 6.0),
]
LABELS = [b"UNLEADED", b"SUPER", b"DIESEL", b"PREMIUM DIESEL"]
# The console's header lines: the dial-in call names its site by them.
HEADERS = [b"FUEL CO", b"STATION 1", b"1 HARBOUR ROAD", b"SPRINGFIELD"]

# An alarm: category, sensor category, alarm type, device number, state ("02" active), date.
OVERFILL_TANK_3 = (b"02", b"00", b"04", b"03", b"02", DATE)  # an overfill alarm on tank 3
HIGH_WATER_TANK_1 = (b"02", b"00", b"03", b"01", b"02", CALL_DATE)  # the call's new alarm


def history(alarms):
    """The alarm history (i11100): each entry with its state and date."""
    return b"".join(c + s + t + d + st + when for c, s, t, d, st, when in alarms)


def current(alarms):
    """The active alarm list (i11300): 80 characters the suite does not read, then each alarm."""
    return b"0" * 80 + b"".join(c + s + t + d + when for c, s, t, d, st, when in alarms)


def status(alarms):
    """The alarm status (i10100): category, type and device of each active alarm."""
    return b"".join(c + t + d for c, s, t, d, st, when in alarms)


def replies(alarms, date):
    r = {
        b"i90200": b"SOFTWARE# 349783-100-A  CREATED - 21.10.03.11.52",
        b"i60100": b"".join(b"%02d1" % t[0] for t in TANKS),
        b"i60200": b"".join(b"%02d" % t[0] + label.ljust(20) for t, label in zip(TANKS, LABELS)),
        # Capacity: what the tank holds when full (volume + ullage).
        b"i60400": b"".join(b"%02d" % t[0] + single(t[1] + t[3]) for t in TANKS),
        b"i20100": b"".join(b"%02dA" % t[0] + b"0000" + b"07" + b"".join(single(v) for v in t[1:]) for t in TANKS),
        b"i10100": status(alarms),
        b"i11100": history(alarms),
        b"i11300": current(alarms),
        # One delivery into tank 2 this morning: start and end volumes, TC volumes, water, temperatures, heights.
        b"i20200": b"021" + b"01" + b"2612170620" + b"2612170655" + b"0A"
        + b"".join(single(v) for v in (4120.0, 4101.0, 0.0, 13.5, 9120.0, 9085.0, 0.0, 13.9, 17.2, 35.8)),
    }
    for n, header in enumerate(HEADERS, 1):
        r[b"i5030%d" % n] = header
    return {command: computer(command, data, date) for command, data in r.items()}


def write(folder, files):
    os.makedirs(folder, exist_ok=True)
    for command, reply in files.items():
        with open(os.path.join(folder, command.decode() + ".reply"), "wb") as f:
            f.write(reply)


here = os.path.dirname(os.path.abspath(__file__))
write(here, replies([OVERFILL_TANK_3], DATE))
write(os.path.join(here, "call-in"), replies([OVERFILL_TANK_3, HIGH_WATER_TANK_1], CALL_DATE))
