-- Report databases "ZSLDTstt" of the terminal program and "ZSLDTsts" of the site manager: Zorv sump leak tests.
-- Written by tests/schema/make_report_schemas.py from the template database; do not edit by hand.
-- Each "@table" line stands for that table of the named script (report tables take the columns
-- of their main-database source in the same order).

@table ReportCommon [Site ID Report]
@table ReportCommon [Site Setup]
@table Ombrix [Sensor Setup Information]
@table Ombrix [Zorv Sump Leak Test Compliance Data] AS [Zorv Sump Leak Test Compliance Report]
