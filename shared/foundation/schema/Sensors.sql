-- Report databases "Sensort" of the terminal program and "Sensors" of the site manager: sensor states.
-- Written by tests/schema/make_report_schemas.py from the template database; do not edit by hand.
-- Each "@table" line stands for that table of the named script (report tables take the columns
-- of their main-database source in the same order).

@table ReportCommon [Site ID Report]
@table ReportCommon [Site Setup]
@table Ombrix [Sensor Setup Information]
@table Ombrix [Sensor Test Compliance Data] AS [Sensor Test Compliance Report]
