/*
 * Checks the calibration report that frmTabulon builds from a site's result files, and what
 * closing the window does with those files. fixtureFiles() writes files whose names carry a
 * six-digit site number, a date and a kind given by the extension; open() builds a new window for
 * a site and loads it. The report is compared as a whole text, while moves to the backup folder
 * are seen by listing both folders. The last test calls the TabulonReport formatters directly.
 */
#include "MarkersFixture.h"
#include "TabulonReport.h"
#include "frmTabulon.h"
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QPushButton>
#include <QTextEdit>

// The calibration status window of a site on fixture files of the processor's folder.
class TabulonStatus : public MarkersTest {
protected:
    void fixtureFiles()
    {
        calibrationFile("000012_20260115aaaa.ERR", "3 2 Leak detected on probe 4\r\n0 0 header\r\n"
                                                   "7 1 Probe fault\r\nsummary\r\n5 5 "
                                                   + QByteArray(70, 'x') + "\r\n");
        calibrationFile("000012_20260115aaaa.HST", "bin 1  12\nbin 2  40\n");
        // The tank is the third field and the heights are the fourth and fifth. The header, the
        // line with one height and the line after it add nothing to the expected report.
        calibrationFile("000012_20260114bbbb.dgn", "header line\n004  7 2  10.5 95.25\n004 1 3 0.004 10\n"
                                                   "004 7 2 10.5\n004 1 4 1 2\n");
        // The date is one digit short: the report leaves this file out, yet confirming moves it to
        // backup with the others.
        calibrationFile("000012_2026011.ERR", "short name\n");
        calibrationFile("000013_20260115aaaa.ERR", "3 1 other site\n");
        // Neither shown nor moved: an .OUT file stays in the folder even when the window is
        // confirmed.
        calibrationFile("000012_20260113cccc.OUT", "output\n");
    }
    void open(qint32 siteId)
    {
        window = std::make_unique<frmTabulon>(tree);
        window->checkForAlarmsAndWarnings = [this] { ++markerPasses; };
        window->showCommWindow = [this] { ++mainShown; };
        window->nCurrentSiteId = siteId;
        window->Load();
    }
    // Lists plain files, so the backup folder itself does not appear. The sort compares character
    // codes, which puts "000012_2026011.ERR" before "000012_20260114bbbb.dgn", as a dot ranks
    // below the digit 4.
    QStringList folder(const QString &rel = QString())
    {
        QStringList names = QDir(txtFiles() + rel).entryList(QDir::Files);
        names.sort();
        return names;
    }
    std::unique_ptr<frmTabulon> window;
    int markerPasses = 0, mainShown = 0;
};

TEST_F(TabulonStatus, RendersTheSitesErrorHistogramAndDiagnosticFilesNewestFirst)
{
    fixtureFiles();
    open(12);
    // The source line has 4 + 70 = 74 characters; cut to 65, it keeps "5 5 " and 61 of the x.
    const QString x65(65, QLatin1Char('x'));
    // Dates run newest first, and within a date histograms come before errors, although .ERR sorts
    // before .HST. In error lines the second number can become the tank: "3 2 Leak..." gives
    // Tank:2, while "0 0 header" stays as it is.
    const QString expected = QStringLiteral(
        "\r\n"
        "*******************\r\n"
        "* Date:2026-01-15 *\r\n"
        "*******************\r\n"
        "\r\n"
        "  Histograms:\r\n"
        "    bin 1  12\r\n"
        "    bin 2  40\r\n"
        "  Errors:\r\n"
        "    Tank:2\tLeak detected on probe 4\r\n"
        "    0 0 header\r\n"
        "    Tank:1\tProbe fault\r\n"
        "    summary\r\n"
        "    5 5 %1\r\n"
        "\r\n"
        "*******************\r\n"
        "* Date:2026-01-14 *\r\n"
        "*******************\r\n"
        "\r\n"
        "  Diagnostics:\r\n"
        "    Tank:2    Min Height:10.5     \tMax Height:95.25     \r\n"
        "    Tank:3    Min Height:.     \tMax Height:10.     \r\n").arg(x65.left(61)); // the line cut to 65 characters
    EXPECT_EQ(window->reportText, expected);
    // QTextEdit returns its line breaks as a bare \n, so the expected text is converted first.
    EXPECT_EQ(window->txtOutput->toPlainText(), QString(expected).replace("\r\n", "\n"));
    // Kept in name order, so the oldest date leads here, unlike in the report.
    EXPECT_EQ(window->colResultFiles,
              QStringList({"000012_20260114bbbb.dgn", "000012_20260115aaaa.ERR", "000012_20260115aaaa.HST"}));
    EXPECT_EQ(window->windowTitle(), "Ombrix [ Deep ] ");
    EXPECT_FALSE(window->chkErrors->isChecked());
}

TEST_F(TabulonStatus, ConfirmedFilesMoveToBackupWithoutOverwritingAndUnconfirmedOnesStay)
{
    fixtureFiles();
    QDir(txtFiles()).mkdir("backup");
    // Takes the name of one of the site's files in backup beforehand, to make the later move
    // collide.
    QFile kept(txtFiles() + "backup/000012_20260115aaaa.HST");
    ASSERT_TRUE(kept.open(QIODevice::WriteOnly));
    kept.write("kept before\n");
    kept.close();

    open(12);
    window->cmdClose->click();
    // The first close was without a tick, so backup holds just the file put there above.
    EXPECT_EQ(folder("backup"), QStringList({"000012_20260115aaaa.HST"}));
    EXPECT_EQ(markerPasses, 1);
    EXPECT_EQ(mainShown, 1);

    open(12);
    window->chkErrors->setChecked(true);
    window->close();
    EXPECT_EQ(folder("backup"), QStringList({"000012_2026011.ERR", "000012_20260114bbbb.dgn", "000012_20260115aaaa.ERR",
                                             "000012_20260115aaaa.HST"}));
    // The .HST file stays because its name is taken in backup; the .OUT file and the one of site
    // 13 were not up for moving.
    EXPECT_EQ(folder(), QStringList({"000012_20260113cccc.OUT", "000012_20260115aaaa.HST", "000013_20260115aaaa.ERR"}));
    QFile check(txtFiles() + "backup/000012_20260115aaaa.HST");
    ASSERT_TRUE(check.open(QIODevice::ReadOnly));
    EXPECT_EQ(check.readAll(), "kept before\n");
}

TEST_F(TabulonStatus, BadFoldersAndFilesStayInsideTheWindow)
{
    struct Case {
        const char *name;
        std::function<void()> prepare;
        qint32 site;
        QString report;
    };
    const QString none = QStringLiteral("There are no new files to display.");
    // Site 0 gets no report although a file numbered 000000 exists. The link points to a missing
    // target and cannot be read: its date, the 16th, gets no banner, and the readable file of the
    // 15th is still shown.
    const QList<Case> cases{
        {"no files", [] {}, 12, none},
        {"site 0", [this] { calibrationFile("000000_20260115aaaa.ERR", "1 1 x\n"); }, 0, none},
        {"missing folder", [this] { QDir(txtFiles()).removeRecursively(); }, 12, none},
        {"unreadable file",
         [this] {
             QFile::link(txtFiles() + "gone", txtFiles() + "000012_20260116aaaa.ERR");
             calibrationFile("000012_20260115aaaa.HST", "h\n");
         },
         12, QStringLiteral("\r\n*******************\r\n* Date:2026-01-15 *\r\n*******************\r\n\r\n  Histograms:\r\n    h\r\n")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Rebuilds an empty folder for each case, also after the one that removes it.
        QDir(txtFiles()).removeRecursively();
        QDir().mkpath(txtFiles());
        c.prepare();
        open(c.site);
        EXPECT_EQ(window->reportText, c.report);
        window->chkErrors->setChecked(true);
        window->close(); // no backup folder: nothing moves, nothing is said
        EXPECT_TRUE(env().prompts.isEmpty());
    }
}

TEST_F(TabulonStatus, FormatsOfTheDiagnosticsLines)
{
    // At most two decimals; trailing zeros go but the point stays, and a lone 0 before it is
    // dropped: 10 gives "10.", 0.5 gives ".5" and 0.004 just ".". The double nearest 1.005 lies
    // slightly below it, hence "1." and not "1.01".
    const QList<std::pair<double, QString>> heights{{10, "10."}, {10.5, "10.5"}, {95.25, "95.25"}, {0.004, "."},
                                                    {1.005, "1."}, {0.5, ".5"}, {-2.25, "-2.25"}, {12345.678, "12345.68"}};
    for (const auto &[v, text] : heights)
        EXPECT_EQ(TabulonReport::FormatHeight(v), text) << v;
    // A half rounds away from zero here, not to the even 2; zero gives an empty text.
    EXPECT_EQ(TabulonReport::FormatWhole(2.5), "3");
    EXPECT_EQ(TabulonReport::FormatWhole(0), "");
    EXPECT_EQ(TabulonReport::CollapseBlanks("004   7  2"), "004 7 2");
    // The frame is four characters wider than the text, a sign and a blank on either side: 2 + 4 =
    // 6.
    EXPECT_EQ(TabulonReport::MakeBanner("ab", '#'), "######\r\n# ab #\r\n######\r\n");
}
