// A recorded set-up collection stored end to end: the replay tool as a process for the rows, and
// the same recording replayed in the program for the tank set-up file and the console setup model.
#include "CaptureFiles.h"
#include "ConsoleSetupModel.h"
#include "ReplayRunner.h"
#include "SetupFixture.h"
#include "SiteSetupRecord.h"
#include "TankSetupArrays.h"
#include "decoders/TankConfigDecoders.h"
#include <QDirIterator>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <memory>

using namespace rb;

namespace {
// The SQL text in this class spells the same number out as a literal 31, so the constant and those
// statements have to change together.
constexpr qint32 kReplaySite = 31;

// SETUP_FIXTURES must expand to a quoted string literal, because it is joined to the "/" at
// compile time.
QString fixture(const QString &name) { return QStringLiteral(SETUP_FIXTURES "/") + name; }

// Accepts LF and CRLF files and drops empty lines at the end, so a final line break makes no
// difference to a comparison. A file that cannot be opened yields one marker line with its path,
// which makes a comparison fail with a readable message instead of matching an empty list.
QStringList fileLines(const QString &path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return {QStringLiteral("<cannot read %1>").arg(path)};
    QStringList l = QString::fromLatin1(f.readAll()).split(QRegularExpression(QStringLiteral("\r?\n")));
    while (!l.isEmpty() && l.last().isEmpty()) l.removeLast();
    return l;
}

// "\xHH", "{single:V}" and "{blank:N}" of a fixture line.
QByteArray unescape(const QString &field)
{
    QByteArray out;
    // Group 1 holds the two hex digits, group 2 the number of a single and group 3 the count of
    // blanks. The field AB\x03{blank:2} becomes A, B, the byte 3 and two spaces.
    static const QRegularExpression token(QStringLiteral(R"(\\x([0-9A-Fa-f]{2})|\{single:([^}]*)\}|\{blank:(\d+)\})"));
    qsizetype last = 0;
    for (auto it = token.globalMatch(field); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        out += field.mid(last, m.capturedStart() - last).toLatin1();
        // The group that captured something selects the conversion. The single comes last as the
        // fallback, so a {single:} with nothing after the colon is still taken as a token, with
        // the value 0.
        if (m.capturedLength(1)) out += char(m.captured(1).toInt(nullptr, 16));
        else if (m.capturedLength(3)) out += QByteArray(m.captured(3).toInt(), ' ');
        else out += single(m.captured(2).toFloat());
        last = m.capturedEnd();
    }
    // Adds the text after the last token; in a field without tokens last is still 0 and the whole
    // field is copied.
    return out + field.mid(last).toLatin1();
}

QByteArray codes(const QString &hexCodes)
{
    // One line can name several end characters: 030A gives the two bytes 3 and 10.
    return QByteArray::fromHex(hexCodes.toLatin1());
}

// The recording the fixture describes, built reply by reply.
QByteArray recording(const QString &name)
{
    // Both kinds of reply end with kETX until an END line changes them. The END values hold from
    // that line on and leave replies already built as they are, so the order of lines in the
    // fixture matters.
    QByteArray computerEnd = kETX, displayEnd = kETX, out;
    for (const QString &line : fileLines(fixture(name))) {
        if (line.isEmpty() || line.startsWith(QLatin1Char('#'))) continue;
        const QStringList f = line.split(QLatin1Char('\t'));
        if (f[0] == QLatin1String("END")) {
            computerEnd = codes(f[1]);
            displayEnd = codes(f[2]);
        } else if (f[0] == QLatin1String("C")) {
            // value(2) gives an empty string when the line has no data column, so a reply without
            // data can be written as just its kind and code.
            out += computer(f[1].toLatin1(), unescape(f.value(2)), computerEnd);
        } else if (f[0] == QLatin1String("D")) {
            QList<QByteArray> lines;
            // The field is split before its escapes are resolved, so a bar needed inside a display
            // line can be written as \x7C without starting a new line.
            for (const QString &l : f[2].split(QLatin1Char('|'))) lines << unescape(l);
            out += display(f[1].toLatin1(), lines, displayEnd);
        } else if (f[0] == QLatin1String("M")) {
            out += m2(f[1].toLatin1(), unescape(f.value(2)), computerEnd);
        }
    }
    return out;
}

// Keeps a NULL column apart from one that holds an empty string, which toString alone would show
// alike.
QString shown(const QVariant &v) { return v.isNull() ? QStringLiteral("NULL") : v.toString(); }

// Fifteen significant digits hide the rounding noise of a double: 0.1 + 0.2 is written as 0.3.
QString number(double v) { return QString::number(v, 'g', 15); }
}

// Gives each test a site row and four tank rows of its own, then turns the stored rows and the
// in-memory model into text lines that are compared with expectation files. The order of the keys
// and columns below is therefore part of those files' format: adding, removing or moving one means
// changing them too.
class SetupReplay : public SetupDecoderTest {
protected:
    void SetUp() override
    {
        SetupDecoderTest::SetUp();
        ASSERT_TRUE(exec("INSERT INTO [Site Setup] ([Site ID], [Label], [Type], [DispType], [Connection Type], [Units], [Language]) "
                         "VALUES (31, 'Replayed', '1', '0', '1', '1', '1')"));
        // Tanks 1 to 4 are the same range that tankRows and model read back.
        for (int t = 1; t <= 4; ++t)
            ASSERT_TRUE(exec("INSERT INTO [Tank Setup Information] ([Site ID], [Tank Number]) VALUES (31, ?)", {t}));
    }

    QString writeRecording(const QString &fixtureName)
    {
        const QString path = env().path(fixtureName + QStringLiteral(".bin"));
        QFile f(path);
        // An ASSERT macro returns without a value and so cannot be used in a function that returns
        // one; the failure is recorded and the function goes on.
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(recording(fixtureName));
        // The file object is destroyed on return, which flushes and closes it before the caller
        // hands the path to the tool.
        return path;
    }

    // Returns the tool's exit code, or -1 after a crash, so that a crash is never taken for the
    // code 0. The output parameter receives all of standard output first and then standard error,
    // not the order in which they were written.
    int runTool(const QStringList &args, QString &output)
    {
        QProcess p;
        // Replaces the inherited environment as a whole, so the tool sees only the variables in
        // this list.
        p.setEnvironment(env().processEnvironment());
        p.start(QStringLiteral(OMBRIX_BINARY_DIR "/bin/ombrix_replay"), args);
        EXPECT_TRUE(p.waitForStarted(10000));
        EXPECT_TRUE(p.waitForFinished(60000));
        output = QString::fromLatin1(p.readAllStandardOutput() + p.readAllStandardError());
        return p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    }

    QStringList siteRow()
    {
        static const char *columns[] = {"Type", "Software Version", "Units", "Language", "Header1", "Header2", "Header3",
                                        "Header4", "ShiftTime1", "ShiftTime2", "ShiftTime3", "MassDensity", "dpx",
                                        "SiteETXEnabled", "SiteETXDisplay1", "SiteETXDisplay2", "SiteETXComputer1",
                                        "SiteETXComputer2", "Security Code"};
        QStringList l;
        for (const char *c : columns) l << QStringLiteral("%1=%2").arg(QLatin1String(c), shown(siteColumn(c, kReplaySite)));
        return l;
    }

    // One line for each tank: its number, then the columns separated by bars, as in "1|...|...".
    QStringList tankRows()
    {
        static const char *columns[] = {"Active Flag", "Label", "Product Code", "Capacity", "Diameter", "Max Product",
                                        "High Product", "Overfill Limit", "Delivery Limit", "Low Product",
                                        "Thermal Coefficient", "Entered Density", "Profile", "Manifolds w/ tank 1",
                                        "Manifolds w/ tank 2", "Manifolds w/ tank 4"};
        QStringList l;
        for (int t = 1; t <= 4; ++t) {
            QStringList f;
            for (const char *c : columns) f << shown(tankColumn(t, c, kReplaySite));
            // The tank number is filled in before the columns are appended, so a label that
            // contains %1 is left as it is.
            l << QStringLiteral("%1|").arg(t) + f.join(QLatin1Char('|'));
        }
        return l;
    }

    // The members of the console setup model that the collection fills.
    static QStringList model()
    {
        // Both records live in this process. The tool runs in another one and cannot fill them, so
        // this list is only meaningful after a replay made here.
        const ConsoleSetupModel &m = consoleSetupModel();
        const SiteSetupRecord &s = CurrentSite();
        QStringList l;
        auto add = [&](const char *key, const QString &value) { l << QLatin1String(key) + QLatin1Char('=') + value; };
        add("site.Type", s.EquipmentType);
        add("site.SoftwareVersion", s.SoftwareVersion);
        add("site.TankCount", QString::number(s.TankCount));
        // End characters are control characters, so they are listed in hex: ETX followed by LF
        // reads 030a.
        add("site.ComputerETX", QString::fromLatin1(s.ComputerETX.toLatin1().toHex()));
        add("site.DisplayETX", QString::fromLatin1(s.DisplayETX.toLatin1().toHex()));
        add("site.Header1", s.Header1);
        add("site.MassDensity", QString::number(s.MassDensity));
        add("ConsoleRevisionText1", m.identification.ConsoleRevisionText1);
        add("ConsoleRevisionText2", m.identification.ConsoleRevisionText2);
        add("UnitsCode", QString::number(m.units.UnitsCode));
        add("SystemDateTimeFormat", QString::number(m.units.SystemDateTimeFormat));
        add("bTime24Hour", QString::number(m.units.bTime24Hour));
        // These arrays are read from index 1. The temporary behind qPrintable lives until the end
        // of the whole call, long enough for add to copy the key.
        for (int n = 1; n <= 3; ++n)
            add(qPrintable(QStringLiteral("ShiftTimeSettings%1").arg(n)),
                QStringLiteral("%1,%2").arg(m.shifts.ShiftTimeSettings[n].Enabled).arg(m.shifts.ShiftTimeSettings[n].Time));
        add("PortModes", QStringLiteral("%1,%2,%3").arg(m.ports.PortModes[1]).arg(m.ports.PortModes[2]).arg(m.ports.PortModes[3]));
        add("DiscoveredPort", QString::number(m.ports.DiscoveredPort));
        for (int t = 1; t <= 4; ++t) {
            add(qPrintable(QStringLiteral("tank%1.limits").arg(t)),
                QStringLiteral("%1,%2,%3,%4,%5").arg(m.tankLimits.TankCapacityWhole[t]).arg(m.tankLimits.TankMaxProductWhole[t])
                    .arg(m.tankLimits.TankLowProductWhole[t]).arg(m.tankLimits.TankDeliveryLimitWhole[t])
                    .arg(m.tankLimits.TankDeliveryNeededPercent[t]));
            add(qPrintable(QStringLiteral("tank%1.arrays").arg(t)),
                QStringLiteral("%1,%2,%3,%4").arg(TankSetupArrays().TankActiveFlag[t]).arg(TankSetupArrays().TankLabel[t].trimmed())
                    .arg(number(TankSetupArrays().TankCapacity[t])).arg(TankSetupArrays().TankProfile[t]));
            // Each line is one row of the matrix, columns 1 to 4, in the order of the tank
            // numbers.
            add(qPrintable(QStringLiteral("tank%1.manifolds").arg(t)),
                QStringLiteral("%1,%2,%3,%4").arg(m.tankSetup.TankManifoldMatrix[t][1]).arg(m.tankSetup.TankManifoldMatrix[t][2])
                    .arg(m.tankSetup.TankManifoldMatrix[t][3]).arg(m.tankSetup.TankManifoldMatrix[t][4]));
            const ProbeConfigEntry &p = m.charts.ProbeConfig[t];
            add(qPrintable(QStringLiteral("tank%1.probe").arg(t)),
                QStringLiteral("%1,%2,%3,%4,%5").arg(p.HasProbe).arg(p.ProbeType).arg(p.ProbeId).arg(number(p.ProbeLength)).arg(p.SerialNumber));
        }
        add("TankTilt1", number(m.tankSetup.TankTilt[1]));
        add("TankAnnualTestMinPercent", QStringLiteral("%1,%2").arg(m.tankSetup.TankAnnualTestMinPercent[1]).arg(m.tankSetup.TankAnnualTestMinPercent[2]));
        const TankTestScheduleEntry &e = m.tankSetup.TankTestSchedule[2];
        add("TankTestSchedule2", QStringLiteral("%1,%2,%3,%4,%5,%6,%7").arg(e.TestDuration).arg(e.TestRate).arg(e.DialMethod)
                                     .arg(e.DayOfWeek).arg(e.Hour).arg(e.Minute).arg(e.TestScheduled));
        add("ChartPoints1", QStringLiteral("%1,%2").arg(m.charts.TankChartTable[1].ChartPoints[1]).arg(m.charts.TankChartTable[1].ChartPoints[20]));
        const JQXM1Members &j = m.jqxm1;
        add("Comm1SecurityEnabled", QString::number(j.Comm1SecurityEnabled));
        // Only the length is listed, which shows that a code was decoded without putting its text
        // into the list.
        add("Comm1SecurityCode.size", QString::number(j.Comm1SecurityCode.size()));
        add("CommPort", QStringLiteral("%1,%2,%3,%4,%5,%6").arg(j.CommBaudRate).arg(j.CommParity).arg(j.CommStopBits)
                            .arg(j.CommDataBits).arg(j.ModemDialType).arg(j.ModemAnswerOnRings));
        // The port and the number of alarms in list 0, followed by the first two alarms of that
        // list as category/type.
        add("AutoDial", QStringLiteral("%1,%2,%3/%4,%5/%6").arg(j.AutoDialPort).arg(j.AutoDialAlarmCount[0])
                            .arg(j.AutoDialAlarms[0][0].Category).arg(j.AutoDialAlarms[0][0].Type)
                            .arg(j.AutoDialAlarms[0][1].Category).arg(j.AutoDialAlarms[0][1].Type));
        add("PrinterPageEject", QString::number(j.PrinterPageEject));
        add("DPXThresholdAlarm", QString::number(j.DPXThresholdAlarm));
        add("MeterMap", QStringLiteral("%1,%2,%3").arg(j.MeterMap(1, 1)).arg(j.MeterMap(2, 1)).arg(j.MeterMap(3, 1)));
        return l;
    }

    // Compares the complete list, so a surplus or missing line fails as well as a changed one. The
    // message prints all the actual lines, which can be checked against the expectation file.
    static void expectLines(const QStringList &actual, const QString &expectedFile)
    {
        const QStringList expected = fileLines(fixture(expectedFile));
        EXPECT_EQ(actual, expected) << expectedFile.toStdString() << " differs; actual:\n"
                                    << actual.join(QLatin1Char('\n')).toStdString();
    }
};

// The tool runs first because its rows are compared before the replay in this process writes to
// the same site again. The second replay then covers what a separate process cannot show, the
// model and the tank set-up file.
TEST_F(SetupReplay, ToolStoresTheCollectionAndTheProgramBuildsFileAndModel)
{
    const QString path = writeRecording(QStringLiteral("setup-collection.replies"));
    QString output;
    const int code = runTool({QStringLiteral("--site"), QString::number(kReplaySite), QStringLiteral("--type"),
                              QStringLiteral("1"), QStringLiteral("--mode"), QStringLiteral("3"), path},
                             output);
    EXPECT_EQ(code, 0) << output.toStdString();
    // The tool prints one line for each reply. Empty parts are dropped so that the final line
    // break does not count as a forty-first.
    const QStringList replies = output.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    EXPECT_EQ(replies.size(), 40) << output.toStdString();
    for (const QString &r : replies) EXPECT_TRUE(r.contains(QLatin1String(" ok, "))) << r.toStdString();
    EXPECT_FALSE(output.contains(QLatin1String("735291"))); // the security code is never printed
    expectLines(siteRow(), QStringLiteral("expected-site-setup.txt"));
    expectLines(tankRows(), QStringLiteral("expected-tank-setup.txt"));

    // The same recording in the program, as a tank set-up item stored to file: the capture is
    // emptied first and the file written after the last reply.
    // A new collection starts from the default end characters, as on a site never collected.
    ASSERT_TRUE(exec("UPDATE [Site Setup] SET [SiteETXEnabled] = 0, [SiteETXComputer1] = 3, [SiteETXComputer2] = 0, "
                     "[SiteETXDisplay1] = 3, [SiteETXDisplay2] = 0 WHERE [Site ID] = 31"));
    resetMidTest();
    // Must come before the replay: WriteTankSetupFile writes what the capture holds, and entries
    // left from earlier would end up in the file.
    decoders::tank::ClearTankSetupArray();
    QString log;
    QTextStream stream(&log);
    ReplayRunner::Options options;
    options.siteId = kReplaySite;
    // The same storage mode as the --mode 3 given to the tool, so both replays store alike.
    options.storageMode = 3;
    ReplayRunner runner(options, stream);
    QString error;
    // Replaying needs a prepared runner, so a failure here ends the test with the runner's own
    // message.
    ASSERT_TRUE(runner.prepare(&error)) << error.toStdString();
    EXPECT_TRUE(runner.replayFile(path)) << log.toStdString();
    // Stops the test on failure, since the next line reads the file written here.
    ASSERT_TRUE(decoders::tank::WriteTankSetupFile());
    expectLines(fileLines(CaptureFiles::FilePath(CaptureFiles::tks, kReplaySite)), QStringLiteral("expected-tks.txt"));
    expectLines(model(), QStringLiteral("expected-model.txt"));
    // Replayed twice, the rows are the same.
    expectLines(siteRow(), QStringLiteral("expected-site-setup.txt"));
    expectLines(tankRows(), QStringLiteral("expected-tank-setup.txt"));

    // Nothing written below the base folder holds the security code in clear.
    QDirIterator it(env().base(), QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString file = it.next();
        // The databases and the recordings are the test's stores and inputs, not files to be
        // searched. The first check looks for .db anywhere in the path, so companion files such as
        // a name ending in .db-wal are skipped too.
        if (file.contains(QLatin1String(".db")) || file.endsWith(QLatin1String(".bin"))) continue;
        QFile f(file);
        // A file that cannot be opened would read as empty and pass the search, so it has to end
        // the test.
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        EXPECT_FALSE(f.readAll().contains("735291")) << file.toStdString();
    }
}

// The site row starts with units 1, for which tank replies are read in the narrow layout. The
// expected tank rows therefore come out right only if the identification reply is decoded first
// and its units take effect at once.
TEST_F(SetupReplay, ModelM2CollectionReadsItsTanksInTheUnitsItsIdentificationGave)
{
    // The identification sets the units (2) in the row and in the site record, so the tank replies
    // that follow are read in the wide layout of units code 2.
    const QString path = writeRecording(QStringLiteral("m2-setup-collection.replies"));
    QString output;
    EXPECT_EQ(runTool({QStringLiteral("--site"), QString::number(kReplaySite), path}, output), 0) << output.toStdString();
    // Counts the replies reported as ok in the whole output, which here includes standard error.
    EXPECT_EQ(output.count(QLatin1String(" ok, ")), 4) << output.toStdString();
    expectLines(siteRow(), QStringLiteral("expected-m2-site-setup.txt"));
    expectLines(tankRows(), QStringLiteral("expected-m2-tank-setup.txt"));
}
