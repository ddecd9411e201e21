#pragma once
#include "ConversionRun.h"
#include "clsDBUtilities.h"

// One press of Convert: the path checks, both databases opened by path, the old version read, the
// steps of the conversion type, all in one transaction on the new database that is kept only when
// every step that can fail the run succeeded.
class ConversionDriver {
public:
    enum class Type { MainDatabase = 0, VornDatabase = 1 };
    enum class Outcome { NewPathInvalid, OldPathInvalid, SameFile, NotOpened, VersionTooOld, Failed, Converted };

    explicit ConversionDriver(ConversionView &view) : m_view(view) {}
    Outcome Convert(int conversionType, const QString &oldPath, const QString &newPath);
    // The old version the last run read.
    float lastOldVersion() const { return m_lastVersion; }

    // "Ombrix" and the text of `number`: the title of the converter's error boxes.
    static QString title(int number);
    // The status line after a run that changed nothing: "The new database was left unchanged: " and
    // the first line of the reason.
    static QString leftUnchanged(const QString &why);
    // Why `newPath` may not be converted into now: it is the data source's database and a site
    // manager of this base folder is running; empty otherwise.
    static QString liveDatabaseRefusal(const QString &newPath);

private:
    Outcome refuse(Outcome outcome, const QString &message);
    void runSteps(int conversionType, ConversionRun &run, Outcome &outcome);
    void runMainSteps(ConversionRun &run);

    ConversionView &m_view;
    clsDBUtilities m_utilities;
    float m_lastVersion = 1.0f;
};
