#!/usr/bin/env python3
"""Writes the report database scripts from the template database script: ReportCommon.sql (the site
list and site copy every report database has) and one short script per report type of "@table" lines (schema/<name>s.sql, named after the site manager's data source; the terminal program's data
source <name>t loads it through its line in schema/aliases.txt). Every report table repeats the
columns of its source table, every set-up table those of its namesake, so that the report fills can copy whole rows ("SELECT *").
Run it again after a column of a copied table changes; test_schema checks that they agree."""
import pathlib
import re

SCHEMA = pathlib.Path(__file__).resolve().parents[2] / "shared" / "foundation" / "schema"

# The 28 columns the site copy takes, in order.
SITE_COLUMNS = ["Site ID", "Label", "Type", "Units", "Software Version", "Date Format", "Time Format",
                "Security Enabled", "Connection Type", "COM Port", "Modem COM Port", "Data Speed",
                "Modem Speed", "Data Bits", "Data Parity", "Data Stop Bits", "Dial Tone", "Data Dial Prefix",
                "Data Dial Number", "Data Dial Postfix", "Header1", "Header2", "Header3", "Header4",
                "DPX Offset", "DPX Threshold", "TCPAddress", "TCPPort"]

REPORT_TABLES = {  # report table: source table of the main database
    "Adjusted Delivery Report": "Adjusted Delivery Data",
    "Alarm Report": "Alarm Data",
    "DPX Report": "DPX Data",
    "Delivery Report": "Delivery Data",
    "Inventory Report": "Inventory Data",
    "Inventory Shift Report": "Inventory Data",
    "Line Leak Test Compliance Report": "Line Leak Test Compliance Data",
    "Sensor Test Compliance Report": "Sensor Test Compliance Data",
    "Tank Leak Test Compliance Report": "Tank Leak Test Compliance Data",
    "Tanker Load Report": "Tanker Load Data",
    "Vac Sensor Diag Report": "Vac Sensor Diag Data",
    "Zorv Sump Leak Test Compliance Report": "Zorv Sump Leak Test Compliance Data",
}

DATABASES = {  # report database base name: (what it reports, tables after [Site ID Report] and [Site Setup])
    "Dpxadj": ("adjusted deliveries", ["Tank Setup Information", "Product Setup Information", "Adjusted Delivery Report"]),
    "Almhist": ("alarm history", ["Alarm Report", "Tank Setup Information", "Sensor Setup Information",
                                  "Line Setup Information", "Pump Setup Information", "Relay Setup Information",
                                  "Input Setup Information", "Contact Setup Information", "Comm Setup Information",
                                  "Hoses", "Hose Labels", "Custom Alarms"]),
    "Dpxper": ("reconciliation periods and shifts", ["Tank Setup Information", "Product Setup Information", "DPX Report"]),
    "Deliver": ("deliveries", ["Tank Setup Information", "Product Setup Information", "Delivery Report"]),
    "MDDeliv": ("mass and density deliveries", ["Tank Setup Information", "Product Setup Information", "Delivery Report"]),
    "Inventr": ("inventories", ["Tank Setup Information", "Inventory Report", "Inventory Shift Report"]),
    "ShiftIn": ("shift inventories", ["Tank Setup Information", "Inventory Report", "Inventory Shift Report"]),
    "MDInvent": ("mass and density inventories", ["Tank Setup Information", "Inventory Report", "Inventory Shift Report"]),
    "Linetst": ("line leak tests", ["Line Setup Information", "Line Leak Test Compliance Report"]),
    "Sensor": ("sensor states", ["Sensor Setup Information", "Sensor Test Compliance Report"]),
    "Tankset": ("tank set-up", ["Tank Setup Information"]),
    "MDTankSt": ("mass and density tank set-up", ["Tank Setup Information"]),
    "Tanktst": ("tank leak tests", ["Tank Setup Information", "Tank Leak Test Compliance Report"]),
    "JQXset": ("console set-up", []),
    "TnkrLd": ("tanker loads", ["Tank Setup Information", "Tanker Load Report"]),
    "VacSens": ("vacuum sensor diagnostics", ["Sensor Setup Information", "Vac Sensor Diag Report"]),
    "ZSLDTst": ("Zorv sump leak tests", ["Sensor Setup Information", "Zorv Sump Leak Test Compliance Report"]),
}

PROGRAMS = {"t": "the terminal program", "s": "the site manager"}
SCRIPT_SUFFIX = "s"  # the program whose data source names the script; the other ones are aliases


def table_blocks(text):
    """CREATE TABLE statements of the template by table name, without their indexes."""
    blocks = {}
    for m in re.finditer(r"^CREATE TABLE IF NOT EXISTS \[([^\]]+)\] \((.*?)^\);", text, re.S | re.M):
        blocks[m.group(1)] = m.group(2)
    return blocks


def site_copy(blocks):
    lines = {}
    for line in blocks["Site Setup"].splitlines():
        m = re.match(r"\s*\[([^\]]+)\] (.*?),?$", line)
        if m:
            lines[m.group(1).lower()] = (m.group(1), m.group(2))
    cols = []
    for name in SITE_COLUMNS:
        real, decl = lines[name.lower()]
        decl = decl.replace(" AUTOINCREMENT", "")
        # Not the row key of the copy: its rows stay in the order the copy inserts them (by label).
        decl = decl.replace(" PRIMARY KEY", " NOT NULL")
        cols.append(f"  [{real}] {decl}")
    return "CREATE TABLE IF NOT EXISTS [Site Setup] (\n" + ",\n".join(cols) + "\n);\n"


COMMON = "ReportCommon"  # the tables every report database has, in their report form


def common_script(blocks):
    out = ["-- The tables every report database starts with: the report's site list and the site copy.",
           "-- Written by tests/schema/make_report_schemas.py from the template database; do not edit by hand.",
           "",
           "CREATE TABLE IF NOT EXISTS [Site ID Report] (\n  [Site ID] INTEGER NOT NULL,\n  [Report ID] INTEGER NOT NULL,\n"
           "  PRIMARY KEY ([Site ID], [Report ID])\n);\n",
           site_copy(blocks)]
    return "\n".join(out)


def script(base):
    what, tables = DATABASES[base]
    sources = " and ".join(f"\"{base}{suffix}\" of {PROGRAMS[suffix]}" for suffix in PROGRAMS)
    out = [f"-- Report databases {sources}: {what}.",
           "-- Written by tests/schema/make_report_schemas.py from the template database; do not edit by hand.",
           "-- Each \"@table\" line stands for that table of the named script (report tables take the columns",
           "-- of their main-database source in the same order).",
           "",
           f"@table {COMMON} [Site ID Report]",
           f"@table {COMMON} [Site Setup]"]
    for table in tables:
        source = REPORT_TABLES.get(table)
        out.append(f"@table Ombrix [{source}] AS [{table}]" if source else f"@table Ombrix [{table}]")
    return "\n".join(out) + "\n"


def main():
    blocks = table_blocks((SCHEMA / "Ombrix.sql").read_text())
    (SCHEMA / f"{COMMON}.sql").write_text(common_script(blocks))
    aliases = ["# Data sources that load another one's schema script: <data source> <script>.",
               "# Written by tests/schema/make_report_schemas.py; do not edit by hand."]
    for base in DATABASES:
        (SCHEMA / f"{base}{SCRIPT_SUFFIX}.sql").write_text(script(base))
        for suffix in PROGRAMS:
            if suffix != SCRIPT_SUFFIX:
                aliases.append(f"{base}{suffix} {base}{SCRIPT_SUFFIX}")
                (SCHEMA / f"{base}{suffix}.sql").unlink(missing_ok=True)
    (SCHEMA / "aliases.txt").write_text("\n".join(aliases) + "\n")


if __name__ == "__main__":
    main()
