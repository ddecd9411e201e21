#!/usr/bin/python3
"""The yardstick of bench_replies: the reply road in plain Python over the same corpus (the file
`bench_replies --corpus FILE` writes). Each reply is checked as the road checks it (framing, end
characters, checksum), routed by its function code, and its records are read into values the way
the road's decoders read them: the reply date, the inventory records with their singles, the alarm
records with their levels and counts, the model-M2 inventory records, the meter map page.

    replies_yardstick.py FILE ROUNDS

Prints "MB_per_s N", the replies accepted and the sum of the inventory values, as
`bench_replies --road FILE ROUNDS` does (both must print the same sum)."""
import datetime
import struct
import sys
import time

ETX = b"\x03"
ALARM_LEVELS = {(2, c): 2 if c % 2 else 1 for c in range(100)}


def read_corpus(path):
    data = open(path, "rb").read()
    replies, at = [], 0
    while at + 4 <= len(data):
        (n,) = struct.unpack(">I", data[at:at + 4])
        replies.append(data[at + 4:at + 4 + n])
        at += 4 + n
    return replies


def check(r, computer_end=ETX):
    """The road's check: True when the reply is accepted."""
    first = r.find(b"&&")
    p = first + 1  # 1-based, 0 when there is none
    limit = len(r)
    if len(r) >= 2 and r[1:2] == b"i" and p > 0 and b"\r" in computer_end and p + 5 < len(r):
        limit = p + 5
    if b"\r" in r[:limit]:
        return True
    if len(r) >= 5 and r[1:4] in (b"i60",) and r[4:5] in (b"2", b"9"):
        return True
    m2 = False
    if p == 0:
        if len(r) >= 10 and r[-6:-5] == b"9":
            p = len(r) - 5
            m2 = True
        else:
            return False
    if not m2:
        if len(r) not in (p + 6, p + 7):
            return False
        p += 1
    if p + 4 > len(r):
        return False
    try:
        c = int(r[p:p + 4], 16)
    except ValueError:
        return False
    t = c + sum(r[:p]) % 256
    return t == 65536 or t % 256 == 0


def reply_date(text):
    try:
        yy, mm, dd, hh, mi = (int(text[i:i + 2]) for i in range(0, 10, 2))
        return datetime.datetime(2000 + yy if yy < 80 else 1900 + yy, mm, dd, hh, mi)
    except ValueError:
        return datetime.datetime(1899, 12, 30)


def data_end(r):
    amp = r.find(b"&&")
    return amp if amp >= 0 else len(r)


def single(text):
    if text[:1] in (b"?", b" "):
        return 0.0
    return struct.unpack(">f", bytes.fromhex(text.decode("ascii")))[0]


def inventory(r, out):
    end, at, tanks = data_end(r), 17, []
    while at < end and r[at:at + 1] != b"&":
        tank = int(r[at:at + 2])
        status = int(r[at + 3:at + 7], 16)
        n = int(r[at + 7:at + 9], 16)
        at += 9
        values = []
        for _ in range(n):
            values.append(single(r[at:at + 8]))
            at += 8
        record = {"tank": tank, "test_running": (status >> 1) & 1, "volume": -1, "tc_volume": -1, "ullage": -1,
                  "height": -1, "water": -1, "temperature": -1, "water_volume": -1}
        for key, v in zip(("volume", "tc_volume", "ullage", "height", "water", "temperature", "water_volume"), values):
            record[key] = v
        if any(v > 0 for v in values):
            tanks.append(record)
        out["sum"] += sum(values)
    out["tanks"] = tanks


def alarms(r, out):
    end, at, found = data_end(r), 17, []
    while at < end and r[at:at + 1] != b"&" and len(found) < 100:
        category = int(r[at:at + 2])
        at += 2
        if category == 0:
            continue
        kind, device = int(r[at:at + 2]), int(r[at + 2:at + 4])
        at += 4
        found.append({"category": category, "type": kind, "device": device,
                      "level": ALARM_LEVELS.get((category, kind), 0)})
    out["alarms"] = found
    out["beeps"] = sum(1 for a in found if a["level"] == 2)
    out["leds"] = sum(1 for a in found if a["level"] >= 1)


def m2_inventory(r, out):
    end = len(r) - 6
    reply_date(b"05" + r[4:12])
    at, tanks = 15, []
    out["m2_tanks"] = tanks
    while at < end:
        if at + 31 > end:
            return  # a record cut short ends the decoding; the tanks before it stay
        tank, product, state = int(r[at:at + 1]), int(r[at + 1:at + 2]), r[at + 2:at + 6]
        at += 6
        fields = []
        for width in (5, 6, 5, 6, 3):
            fields.append(float(r[at:at + width]))
            at += width
        tanks.append({"tank": tank, "product": product, "active": 0 if state[:1] == b"0" else 2,
                      "height": fields[0] / 100, "volume": fields[1], "temperature": fields[2] / 10,
                      "ullage": fields[3], "water": fields[4] / 10})


def meter_map(r, out):
    cells = [[0] * 101 for _ in range(100)]
    lines = r.split(b"\r\n")
    for i, line in enumerate(lines):
        if b"----" in line:
            for row in lines[i + 1:]:
                f = row.replace(b"*", b" ").split()
                if len(f) < 5:
                    break
                cells[int(f[2])][int(f[3]) + 1] = 99 if b"X" in f[4] else int(f[4])
            break
    out["meter_map"] = cells


def road(r, out):
    if not check(r):
        return False
    out["accepted"] += 1
    if len(r) > 17:
        out["date"] = reply_date(r[7:17])
    if r[1:2] == b"i":
        code = r[2:5]
        if code == b"201":
            inventory(r, out)
        elif code == b"101":
            alarms(r, out)
    elif r[1:2] == b"\r":
        if r[2:5] == b"I7B":
            meter_map(r, out)
    elif r[1:4] == b"100":
        m2_inventory(r, out)
    return True


def main(argv):
    replies, rounds = read_corpus(argv[0]), int(argv[1])
    out = {"accepted": 0, "sum": 0.0}
    start = time.monotonic()
    for _ in range(rounds):
        for r in replies:
            road(r, out)
    elapsed = time.monotonic() - start
    size = sum(len(r) for r in replies) * rounds
    print("MB_per_s %.2f accepted %d sum %.1f" % (size / elapsed / 1e6, out["accepted"], out["sum"]), flush=True)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
