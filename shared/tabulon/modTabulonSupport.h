#pragma once
#include <QString>

// The outside calibration file processor "TabulonFileProcessor": installed when its settings file
// "TabulonFileProcessor.ini" lies in the program folder. Each answer is worked out once, then kept.
namespace modTabulonSupport {
inline const QString kIniFile = QStringLiteral("TabulonFileProcessor.ini");

bool IsTabulonInstalled();
// The processor's folder, ending in "/": [local] basepath of the INI file, else the program folder.
QString GetTabulonBasePath();
// GetTabulonBasePath() + "txtfiles/": where the processor leaves its result files.
QString GetTabulonTxtFilesPath();

// Test hook: forgets the kept answers and looks in `folder` instead of the program folder
// (an empty folder: the program folder again).
void resetForTest(const QString &folder = QString());
}
