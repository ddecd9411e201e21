#pragma once
#include <QString>
#include <QStringList>

struct ProbeConfigEntry;

// The texts of the main menu's show-and-act screens, built from model values (pure).
namespace SetupScreenText {
// The last n characters of a text (all of it when shorter).
QString lastChars(const QString &text, int n);

// frmAbout: seven lines, eight for a type "C" console.
QStringList aboutLines(const QString &softwareNumber, const QString &softwareCreated, bool typeC);

// frmDiagnostics: the probe type text by type and code (exact comparison).
QString probeTypeText(int probeType, const QString &probeCode);
// "label" padded: |length - 15| blanks, ":", two blanks and the value.
QString diagnosticLine(const QString &label, const QString &value);
// The nine lines of tank t.
QStringList diagnosticLines(const QString &softwareNumber, int tank, const ProbeConfigEntry &probe);

// frmManualTankTest: the start or stop command of a tank ("S052" + "03"); the all-tanks method
// (tank -99) sends "S05200".
QString testCommand(bool start, int tank);
}
