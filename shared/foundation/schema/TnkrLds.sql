-- Report databases "TnkrLdt" of the terminal program and "TnkrLds" of the site manager: tanker loads.
-- Written by tests/schema/make_report_schemas.py from the template database; do not edit by hand.
-- Each "@table" line stands for that table of the named script (report tables take the columns
-- of their main-database source in the same order).

@table ReportCommon [Site ID Report]
@table ReportCommon [Site Setup]
@table Ombrix [Tank Setup Information]
@table Ombrix [Tanker Load Data] AS [Tanker Load Report]
