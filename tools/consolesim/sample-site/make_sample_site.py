#!/usr/bin/env python3
"""Writes the sample site's reply files (a JQX-M1 console, type "3", four tanks) into this folder.

Run it again after changing a value below; the .reply files are what consolesim serves.
"""
import os
import struct

DATE = b"2612170800"  # every reply is dated 17 December 2026, 08:00


def single(value):
    return b"%08X" % struct.unpack(">I", struct.pack(">f", value))[0]


def computer(command, data):
    body = b"\x01" + command + DATE + data + b"&&"
    checksum = (0x10000 - (sum(body) & 0xFFFF)) & 0xFFFF
    return body + b"%04X" % checksum + b"\x03"


# Tank, volume, TC volume, ullage, height, water, temperature, water volume.
TANKS = [
    (1, 18250.0, 18190.0, 11750.0, 62.3, 0.4, 14.2, 12.0),
    (2, 9120.0, 9085.0, 20880.0, 35.8, 0.0, 13.9, 0.0),
    (3, 2310.0, 2301.0, 17690.0, 11.6, 2.1, 14.6, 41.0),
    (4, 14770.0, 14702.0, 5230.0, 71.4, 0.2, 14.0, 6.0),
]

REPLIES = {
    b"i90200": b"SOFTWARE# 349783-100-A  CREATED - 21.10.03.11.52",
    b"i60100": b"".join(b"%02d1" % t[0] for t in TANKS),
    b"i20100": b"".join(b"%02dA" % t[0] + b"0000" + b"07" + b"".join(single(v) for v in t[1:]) for t in TANKS),
    # Tank 3 is in alarm: category 2 (tank), alarm type 4, device 3.
    b"i10100": b"020403",
    b"i11100": b"0200040302" + DATE,
    # The active alarm list: 80 characters the suite does not read, then the same alarm.
    b"i11300": b"0" * 80 + b"02000403" + DATE,
    # One delivery into tank 2 this morning: start and end volumes, TC volumes, water, temperatures, heights.
    b"i20200": b"021" + b"01" + b"2612170620" + b"2612170655" + b"0A"
    + b"".join(single(v) for v in (4120.0, 4101.0, 0.0, 13.5, 9120.0, 9085.0, 0.0, 13.9, 17.2, 35.8)),
}

here = os.path.dirname(os.path.abspath(__file__))
for command, data in REPLIES.items():
    with open(os.path.join(here, command.decode() + ".reply"), "wb") as f:
        f.write(computer(command, data))
