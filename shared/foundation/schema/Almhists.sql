-- Report databases "Almhistt" of the terminal program and "Almhists" of the site manager: alarm history.
-- Written by tests/schema/make_report_schemas.py from the template database; do not edit by hand.
-- Each "@table" line stands for that table of the named script (report tables take the columns
-- of their main-database source in the same order).

@table ReportCommon [Site ID Report]
@table ReportCommon [Site Setup]
@table Ombrix [Alarm Data] AS [Alarm Report]
@table Ombrix [Tank Setup Information]
@table Ombrix [Sensor Setup Information]
@table Ombrix [Line Setup Information]
@table Ombrix [Pump Setup Information]
@table Ombrix [Relay Setup Information]
@table Ombrix [Input Setup Information]
@table Ombrix [Contact Setup Information]
@table Ombrix [Comm Setup Information]
@table Ombrix [Hoses]
@table Ombrix [Hose Labels]
@table Ombrix [Custom Alarms]
