-- Report databases "VacSenst" of the terminal program and "VacSenss" of the site manager: vacuum sensor diagnostics.
-- Written by tests/schema/make_report_schemas.py from the template database; do not edit by hand.
-- Each "@table" line stands for that table of the named script (report tables take the columns
-- of their main-database source in the same order).

@table ReportCommon [Site ID Report]
@table ReportCommon [Site Setup]
@table Ombrix [Sensor Setup Information]
@table Ombrix [Vac Sensor Diag Data] AS [Vac Sensor Diag Report]
