#pragma once
#include <QList>
#include <QString>
#include <QStringList>

struct SiteSetupRecord;

// What the console reports window knows of the site and its console.
struct ReportSite {
    QString type;            // EquipmentTypeCode
    QString softwareVersion; // text as stored
    int tankCount = 0;
    int massDensity = 0;
    bool dpx = false, lineLeak = false, liquid = false, vapor = false, groundwater = false;
    bool twoWire = false, threeWire = false, universal = false, vantro = false, vac = false;
    bool gexd = false, qexd = false, wqexd = false, zsld = false, zorv = false;
    // The console's feature answer: bit 0x10 (variance analysis) and bit 0x20 (fuel management).
    bool featureDPX = false, featureFuelManagement = false;

    // The site record's values; the feature bits stay clear (they come from the console).
    static ReportSite from(const SiteSetupRecord &site);
};

// The report kinds, the reports of each kind and the inquiries each report queues (requester 3).
// Reports and kinds are named by their string numbers.
namespace ConsoleReportTables {
// The number at the start of a version text: blanks, tabs and line feeds skipped; 0 when none.
double versionValue(const QString &text);
// The kinds offered (operations, setup, diagnostics, and regulatory unless a JQX-M1 console).
QList<int> kinds(const ReportSite &site);
// The reports offered for a kind, in list order.
QList<int> reports(int kind, const ReportSite &site);
// The command strings queued for a report, one string per queue call; empty for "none".
QStringList requests(int report, const ReportSite &site);
// The report whose text equals this text (in the order of the selection rule); 0 when none.
int reportForText(const QString &text);
// The report named by a three-character code of a pending inquiry; 0 when none.
int reportForCode(const QString &code);
}
