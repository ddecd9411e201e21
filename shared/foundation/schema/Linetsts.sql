-- Report databases "Linetstt" of the terminal program and "Linetsts" of the site manager: line leak tests.
-- Written by tests/schema/make_report_schemas.py from the template database; do not edit by hand.
-- Each "@table" line stands for that table of the named script (report tables take the columns
-- of their main-database source in the same order).

@table ReportCommon [Site ID Report]
@table ReportCommon [Site Setup]
@table Ombrix [Line Setup Information]
@table Ombrix [Line Leak Test Compliance Data] AS [Line Leak Test Compliance Report]
