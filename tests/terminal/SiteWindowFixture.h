/*
 * Stands in for the screen side of a SiteWindow. What the window tells its view or asks of its
 * factory lands in public fields that a test compares afterwards, and the view's queries answer
 * from those same fields, so the window sees the effect of its own calls. SiteWindowTest joins
 * both recorders with a fake link and the test's database.
 */
#pragma once
#include "FakeLink.h"
#include "OmbrixFixture.h"
#include "SiteWindow.h"
#include "SiteWindowFactory.h"
#include "SiteWindowView.h"
#include <QStringList>
#include <memory>

// The site window's widgets as a record of what they were told.
class RecordingView : public SiteWindowView {
public:
    void setCaption(const QString &c) override { caption = c; }
    void printListBoxText(const QString &line) override { lines << line; }
    void clearConnectionList() override { lines.clear(); }
    void setConnectionListVisible(bool v) override { connectionList = v; }
    bool connectionListVisible() const override { return connectionList; }
    // status holds the latest text and statusTexts the whole sequence, so a text soon replaced can
    // still be checked.
    void setStatusText(const QString &t) override { status = t; statusTexts << t; }
    void setStatusPanel(const QString &t) override { panel = t; }
    void setStatusColour(const QColor &c) override { colours << c; }
    void enableControls(const ControlEnabling &c) override { controls = c; }
    // draws counts the calls that asked for drawing: arrangeTanks(true) and then
    // arrangeTanks(false) leave arranged at 2 and draws at 1.
    void arrangeTanks(bool draw) override { ++arranged; draws += draw; }
    void flashWindow(bool invert) override { flashes << invert; }
    void beep() override { ++beeps; }
    // No timer runs behind this flag; a test calls the tick itself and can read here whether the
    // window wants more.
    void startTimer() override { timerRunning = true; }
    void stopTimer() override { timerRunning = false; }
    void setSiteWindowVisible(bool v) override { visible = v; }
    bool siteWindowVisible() const override { return visible; }
    // No override sets closeButton; a test changes the field itself to play a disabled close
    // button.
    bool closeEnabled() const override { return closeButton; }
    QRect placement() const override { return place; }
    void setPlacement(const QRect &r) override { place = r; }
    // Notes the length and returns at once, so pauses cost a test no time.
    void pause(int ms) override { pauses << ms; }
    void toggleRequestList() override { requestList = !requestList; }
    void showWebPage(bool s) override { page = s; }
    bool webPageShown() const override { return page; }
    void setShowCaption(const QString &c) override { showCaption = c; }
    void quit(int code) override { quits << code; }
    void showStillProcessing(int) override { waitUp = true; }
    void closeStillProcessing() override { waitUp = false; }
    void showDisconnecting(bool shown) override { disconnecting << shown; }

    QString caption, status, panel, showCaption;
    QStringList lines, statusTexts;
    QList<QColor> colours;
    QList<bool> flashes, disconnecting;
    QList<int> pauses, quits;
    ControlEnabling controls;
    QRect place{100, 80, 700, 560};
    int arranged = 0, draws = 0, beeps = 0;
    bool connectionList = false, timerRunning = false, visible = true, closeButton = true, requestList = false,
         page = false, waitUp = false;
};

// Records which windows were asked for; opens each one it is told to.
class RecordingWindows : public SiteWindowFactory {
public:
    // The request is noted before the answer, so a window refused with opens = false still appears
    // in opened.
    bool openConsoleReports() override { opened << "reports"; return opens; }
    bool openProperties() override { opened << "properties"; return opens; }
    bool openTerminal() override { opened << "terminal"; return opens; }
    bool openFrontPanel() override { opened << "frontpanel"; return opens; }
    bool openSetupMenus() override { opened << "setup"; return opens; }
    bool openDatabaseReports(const QString &tag, const QString &name) override
    {
        opened << "db " + tag + " " + name;
        return opens;
    }
    void openTankDetail(int tank) override { opened << "detail " + QString::number(tank); }
    void openTankPopup(int tank) override { opened << "popup " + QString::number(tank); }
    QStringList opened;
    bool opens = true;
};

// Site 17 ("Alpha", console type "1", serial port 1) with two active tanks, in the test's database.
class SiteWindowTest : public OmbrixTest {
protected:
    // The default argument of load spells this number out as text, so the two change together.
    static constexpr qint32 kSite = 17;
    void SetUp() override;
    void TearDown() override;
    void resetProgramState() override;
    // A site row; the console type and the connection type.
    void addSite(const QString &type, const QString &connection = QStringLiteral("1"), const QString &dispType = "0");
    // Loads the window on the fake link (its first tick opens the link).
    bool load(const QStringList &args = {QStringLiteral("17")});
    void ticks(int n);
    QStringList commAlarms();
    int portOpen(int port);

    RecordingView view;
    RecordingWindows windows;
    FakeLink *link = nullptr;
    // Declared after view and windows, so it is destroyed before the objects it was given.
    std::unique_ptr<SiteWindow> window;
};
