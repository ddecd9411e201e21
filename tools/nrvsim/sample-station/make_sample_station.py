#!/usr/bin/env python3
"""Writes the sample station's result files (an NRV 5000 station with three tanks) into this folder.

The commands and reply layouts are those of the shipped NRV rows of the definition database
(shared/foundation/schema/Trellon.sql). Run it again after changing a value below; the .reply
files are what nrvsim serves.
"""
import os

# Every archive is dated Thursday 17 December 2026; time-dates are ssnnhh yyyymmdd weekday (0 Monday).
def timedate(hour, minute, day=17):
    return b"00%02d%02d202612%02d%d" % (minute, hour, day, (3 + day - 17) % 7)


def real(value):
    return b"%08.2f" % value


# Tank: label, diameter, capacity, gross, net, ullage, height, water, temperature, water volume.
TANKS = [
    (b"UNLEADED", 96.0, 20000.0, 12450.0, 12390.0, 7550.0, 61.25, 0.45, 14.20, 12.0),
    (b"SUPER", 96.0, 15000.0, 6120.0, 6095.0, 8880.0, 38.10, 0.00, 13.90, 0.0),
    (b"DIESEL", 120.0, 30000.0, 21780.0, 21702.0, 8220.0, 84.60, 1.10, 14.60, 35.0),
]

REPLIES = {
    b"0100": b"%02d" % len(TANKS),
    b"0200": b"1.23",
    b"0300": b"NRV5000-0017",
    b"1100": b"NORTH DEPOT",
    b"1200": b"12 MAIN ROAD",
    b"1300": b"RIVERTON",
    b"1400": b"NRV 5000",
}
for n, (label, diameter, capacity, gross, net, ullage, height, water, temp, watervol) in enumerate(TANKS, 1):
    REPLIES[b"21%d0" % n] = label
    REPLIES[b"22%d0" % n] = label
    REPLIES[b"23%d0" % n] = real(diameter)
    REPLIES[b"24%d0" % n] = real(capacity)
    # Inventory: time-date, gross, net, ullage, height, water, temperature, water volume, three alarm flags.
    REPLIES[b"40%d0" % n] = (timedate(8, 0) + real(gross) + real(net) + real(ullage) + real(height)
                             + real(water) + real(temp) + real(watervol) + b"000")
    # Last leak test: start, end, end gross volume, leak rate.
    REPLIES[b"42%d0" % n] = timedate(2, 0) + timedate(4, 0) + real(gross) + real(0.0)
    # Reconciliation of the day before: start and end time, start gross and net, end gross and net,
    # delivered gross and net, dispensed gross and net, start and end height, start and end
    # temperature, start water.
    delivered = 8000.0 if n == 2 else 0.0
    dispensed = 1500.0 * n
    start = gross + dispensed - delivered
    REPLIES[b"43%d0" % n] = (timedate(0, 0, 16) + timedate(0, 0, 17) + real(start) + real(start - 40)
                             + real(gross) + real(net) + real(delivered) + real(delivered - 20)
                             + real(dispensed) + real(dispensed - 10) + real(height + 5) + real(height)
                             + real(temp) + real(temp) + real(water))
# Deliveries: a count of two digits, then start, end, start and end gross, start and end net,
# start and end height, start and end temperature, start and end water height, delivered gross
# and net; one delivery into tank 2.
REPLIES[b"4110"] = b"00"
REPLIES[b"4120"] = (b"01" + timedate(6, 10) + timedate(6, 40) + real(1100.0) + real(9100.0) + real(1095.0)
                    + real(9070.0) + real(8.5) + real(41.3) + real(13.5) + real(13.8) + real(0.0) + real(0.0)
                    + real(8000.0) + real(7975.0))
REPLIES[b"4130"] = b"00"
# Alarms: a count, then time-date, category (1 tank, 2 sensor), type (1 probe fail, 2 overfill,
# 3 high water, 4 product low, 5 sensor alarm, 6 leak alarm), tank or sensor, active (1) or not.
HIGH_WATER_TANK_3 = timedate(7, 15) + b"01" + b"03" + b"03" + b"1"
REPLIES[b"4400"] = b"02" + HIGH_WATER_TANK_3 + timedate(5, 30) + b"02" + b"05" + b"02" + b"0"
REPLIES[b"4500"] = b"01" + HIGH_WATER_TANK_3

here = os.path.dirname(os.path.abspath(__file__))
for command, result in REPLIES.items():
    with open(os.path.join(here, command.decode() + ".reply"), "wb") as f:
        f.write(result)
