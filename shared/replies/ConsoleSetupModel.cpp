/*
 * Holds the one console model and puts a few of its members at start values before a site's set-up
 * is collected.
 */
#include "ConsoleSetupModel.h"
#include "utilities.h"
#include <cmath>

void ConsoleSetupModel::collectionStartReset(const QString &siteUnits, const QString &siteLanguage)
{
    // Rounds to a whole number; a bad field or a value outside the qint16 range, such as 40000,
    // gives 0.
    auto number = [](const QString &text) -> qint16 {
        try {
            const double v = std::nearbyint(utilities::DecimalValue(text.toLatin1()));
            return v >= -32768 && v <= 32767 ? qint16(v) : qint16(0);
        } catch (const utilities::FieldError &) {
            return qint16(0);
        }
    };
    identification.ConsoleRevisionText1.clear();
    identification.ConsoleRevisionText2.clear();
    units.UnitsCode = number(siteUnits);
    units.LanguageCode = 1;
    units.LanguageAndUnits = {1, units.UnitsCode};
    units.SystemDateTimeFormat = 1;
    units.bTime24Hour = false;
    // The flag is only raised here, not lowered; an unreadable language counts as 0 and raises it
    // too.
    if (number(siteLanguage) != 1) units.bReloadSiteSetup = true;
    liveTanks.M2ActiveTankCount = 0;
}

ConsoleSetupModel &consoleSetupModel()
{
    static ConsoleSetupModel model;
    return model;
}
