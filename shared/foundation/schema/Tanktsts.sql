-- Report databases "Tanktstt" of the terminal program and "Tanktsts" of the site manager: tank leak tests.
-- Written by tests/schema/make_report_schemas.py from the template database; do not edit by hand.
-- Each "@table" line stands for that table of the named script (report tables take the columns
-- of their main-database source in the same order).

@table ReportCommon [Site ID Report]
@table ReportCommon [Site Setup]
@table Ombrix [Tank Setup Information]
@table Ombrix [Tank Leak Test Compliance Data] AS [Tank Leak Test Compliance Report]
