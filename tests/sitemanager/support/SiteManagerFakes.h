#pragma once
#include <QString>
#include <QStringList>
#include <functional>

class QProcess;

// The site manager's companions for tests: the fakes of tools/fakes linked into a folder of the
// test's base folder, which the settings then name as VornPath (and the processor's folder).
namespace SiteManagerFakes {
QString binary(const QString &name); // a program of the build's bin folder
// <base>/vorn/ with Corbel/Corbelctrl and Corbel/Corbel as the fake; VornPath and a free
// ListenerPort stored. Returns the Corbel folder.
QString installCorbel(const QString &base, quint16 *port = nullptr);
// Writes the fake's behaviour for one command (notices sent to the stored port).
void behave(const QString &corbelFolder, const QString &command, const QStringList &notices, int exitCode = 0,
            bool hang = false);
// Lines the fakes wrote into calls.txt of that folder.
QStringList calls(const QString &folder);
// A folder with TabulonFileProcessor.ini and the fake processor; the support module looks there.
QString installTabulon(const QString &base);
quint16 freePort();
// Starts the real ombrix_s in the test's world and waits for its "running" line; false with what
// it printed in `out`.
bool startSiteManager(QProcess &sm, const QStringList &environment, QByteArray *out, int ms = 30000);
// Every file of a folder (the error logs of log/) as one text.
QString folderText(const QString &folder);
// Lets events run until `done` holds or `ms` pass; true when it holds.
bool waitUntil(const std::function<bool()> &done, int ms = 10000);
}
