/*
 * Checks the program's message box, first as a real window and then through the scripted handler
 * that stands in for it. ModelessMsgBox does not return until the box is answered, so a test arms
 * whenBoxOpens before the call; its timer fires inside the box's own event loop, inspects the
 * window and presses a button or key. Clearing the handler selects the real window, while the
 * scripted tests answer through env().answer and read env().prompts. The last part checks the
 * local font, list tab stops and a box shown before any database is open.
 */
#include "ErrorReport.h"
#include "ODBC_DSN.h"
#include "OmbrixADODB.h"
#include "OmbrixFixture.h"
#include "frmModelessMsgbox.h"
#include "modErrorLog.h"
#include "modModelessMsgBox.h"
#include "ModelessMsgBoxWindow.h"
#include "GeneralFontWidgets.h"
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <functional>

namespace {
// Runs `act` on the first open box once one is shown (polled from the event loop the box waits in).
void whenBoxOpens(std::function<void(frmModelessMsgbox *)> act, int skip = 0)
{
    // Lives on the heap because this function returns before the box opens; the callback stops it
    // and deletes it on either way out.
    auto *timer = new QTimer;
    auto started = std::make_shared<QElapsedTimer>();
    started->start();
    QObject::connect(timer, &QTimer::timeout, [timer, act, skip, started] {
        const auto boxes = frmModelessMsgbox::openBoxes();
        // The index counts the boxes already open: with skip = 1 the action waits for a second box
        // and gets that one.
        if (boxes.size() > skip) {
            // Stopped before the action runs, since the action may let events through and the
            // timer would then fire again.
            timer->stop();
            timer->deleteLater();
            act(boxes[skip]);
        } else if (started->elapsed() > 10000) {
            // After ten seconds the test fails, and the first button of each open box is pressed
            // so that the waiting ModelessMsgBox call can return instead of hanging the run.
            timer->stop();
            timer->deleteLater();
            ADD_FAILURE() << "no box opened";
            for (auto *b : frmModelessMsgbox::openBoxes()) {
                // click() does nothing on a disabled button, so the box is enabled first.
                b->setEnabled(true);
                if (!b->Buttons.isEmpty())
                    b->Buttons[0]->click();
            }
        }
    });
    timer->start(5);
}

QStringList captions(frmModelessMsgbox *box)
{
    QStringList out;
    for (QPushButton *b : box->Buttons)
        out << b->text();
    return out;
}
}

// The real window, driven through its buttons and keys.
class MessageBoxWindow : public OmbrixTest {
protected:
    void SetUp() override
    {
        OmbrixTest::SetUp();
        // Comes after the base set-up; without a handler ModelessMsgBox shows the window itself.
        modModelessMsgBox::setHandler(nullptr);
    }
};

TEST_F(MessageBoxWindow, StylesGiveTheirButtonsCaptionsAndResults)
{
    struct Case {
        int style;
        QStringList captions;
        // Index into the buttons, as for click below.
        int defaultIndex;
        int click;  // index of the button clicked
        int result;
        bool icon;
    };
    // A style is a sum: 36 is 4 (Yes, No) plus 32 (an icon), and 17 is 1 (Ok, Cancel) plus 16 (an
    // icon). Adding 256 makes the second button the default and 512 the third. With 0 + 512 there
    // is no third button, so the default stays on the first.
    const QList<Case> cases = {
        {0, {"Ok"}, 0, 0, 1, false},
        {36, {"Yes", "No"}, 0, 1, 7, true},
        {36, {"Yes", "No"}, 0, 0, 6, true},
        {17, {"Ok", "Cancel"}, 0, 1, 2, true},
        {4 + 256, {"Yes", "No"}, 1, 0, 6, false},
        {0 + 512, {"Ok"}, 0, 0, 1, false},
        {3 + 512 + 64, {"Yes", "No", "Cancel"}, 2, 2, 2, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.style);
        QStringList seen;
        // Stays -1 if no button is marked as the default, which then fails the comparison.
        int defaultIndex = -1;
        bool hasIcon = false;
        QString caption, text;
        // Capturing locals by reference works because the call below returns only after this
        // action has clicked.
        whenBoxOpens([&](frmModelessMsgbox *box) {
            seen = captions(box);
            for (int i = 0; i < box->Buttons.size(); ++i)
                if (box->Buttons[i]->isDefault()) defaultIndex = i;
            hasIcon = !box->picIcon->pixmap().isNull();
            caption = box->windowTitle();
            text = box->lblMsg->text();
            // -1 means not answered yet; the click replaces it with the result.
            EXPECT_EQ(box->Result, -1);
            EXPECT_FALSE(box->isModal());
            // Last, because the click answers the box and ends the wait.
            box->Buttons[c.click]->click();
        });
        EXPECT_EQ(modModelessMsgBox::ModelessMsgBox("Line one\r\nLine two", c.style), c.result);
        EXPECT_EQ(seen, c.captions);
        EXPECT_EQ(defaultIndex, c.defaultIndex);
        EXPECT_EQ(hasIcon, c.icon);
        // No title was given, so the application's name takes its place.
        EXPECT_EQ(caption, QApplication::applicationName());
        EXPECT_EQ(text, "Line one\nLine two");
        EXPECT_TRUE(frmModelessMsgbox::openBoxes().isEmpty());
    }
}

TEST_F(MessageBoxWindow, EscAnswersOnlyWithACancelButtonEnterTakesTheDefault)
{
    // Style 17 has a Cancel button, so Esc counts as pressing it and gives 2.
    whenBoxOpens([](frmModelessMsgbox *box) { QTest::keyClick(box, Qt::Key_Escape); });
    EXPECT_EQ(modModelessMsgBox::ModelessMsgBox("Stop?", 17, "Title"), 2);

    bool stillOpen = false;
    // Yes and No without Cancel: Esc must leave the box waiting. Return then goes to the second
    // button, the default through 256, and gives 7.
    whenBoxOpens([&](frmModelessMsgbox *box) {
        QTest::keyClick(box, Qt::Key_Escape);
        stillOpen = box->Result == -1 && box->isVisible();
        QTest::keyClick(box->Buttons[1], Qt::Key_Return);
    });
    EXPECT_EQ(modModelessMsgBox::ModelessMsgBox("Sure?", 4 + 256), 7);
    EXPECT_TRUE(stillOpen);

    // A single Ok button is no Cancel button either, so Esc is ignored here too.
    whenBoxOpens([&](frmModelessMsgbox *box) {
        QTest::keyClick(box, Qt::Key_Escape);
        stillOpen = box->Result == -1;
        box->close(); // no close button: ignored
        stillOpen = stillOpen && box->isVisible();
        QTest::keyClick(box->Buttons[0], Qt::Key_Return);
    });
    EXPECT_EQ(modModelessMsgBox::ModelessMsgBox("Note", 0), 1);
    EXPECT_TRUE(stillOpen);
}

TEST_F(MessageBoxWindow, LayoutGrowsForLongPromptsAndForTheButtonRow)
{
    int boxWidth = 0, labelRight = 0, rowRight = 0, rowLeft = 0, height = 0, buttonBottom = 0;
    // Takes the geometry first and clicks last, since the click ends the box.
    auto measure = [&](frmModelessMsgbox *box) {
        boxWidth = box->width();
        height = box->height();
        labelRight = box->lblMsg->geometry().right();
        rowLeft = box->Buttons.first()->x();
        rowRight = box->Buttons.last()->geometry().right();
        buttonBottom = box->Buttons.first()->geometry().bottom();
        box->Buttons.first()->click();
    };
    whenBoxOpens(measure);
    // 200 wide letters without a space to wrap at: the label and the box around it must widen past
    // 600 px.
    modModelessMsgBox::ModelessMsgBox(QString(200, 'W'), 64);
    EXPECT_GT(labelRight, 600);
    EXPECT_LT(labelRight, boxWidth);
    EXPECT_GT(height, buttonBottom);

    whenBoxOpens(measure);
    // With such a short prompt the button row sets the width: 237 + 14 + 28 = 279 px at the least.
    modModelessMsgBox::ModelessMsgBox("?", 3);
    // Three buttons of 79 px, two gaps of 7 px, margins of 14 px.
    EXPECT_GE(boxWidth, 3 * 79 + 2 * 7 + 2 * 14);
    EXPECT_GE(rowLeft, 14);
    EXPECT_LE(rowRight, boxWidth - 14);
}

TEST_F(MessageBoxWindow, ParentIsDisabledWhileOpenAndRestoredAsItWas)
{
    QWidget parent;
    parent.show();
    // The box takes the window in front as its ParentForm, so the parent has to be the active one
    // before the call.
    QApplication::setActiveWindow(&parent);
    ASSERT_EQ(modModelessMsgBox::GetForegroundForm(), &parent);
    bool disabledWhileOpen = false;
    whenBoxOpens([&](frmModelessMsgbox *box) {
        disabledWhileOpen = !parent.isEnabled() && box->ParentForm == &parent;
        box->Buttons[0]->click();
    });
    modModelessMsgBox::ModelessMsgBox("Hello", 0);
    EXPECT_TRUE(disabledWhileOpen);
    EXPECT_TRUE(parent.isEnabled());

    // Second case: the parent is already disabled. The box notes that in ParentWasEnabled and must
    // not enable it when it is answered.
    parent.setEnabled(false);
    frmModelessMsgbox box;
    box.ParentForm = &parent;
    // ShowIt only shows the box and does not wait, so the click can follow directly and Result is
    // read from the object.
    box.ShowIt();
    EXPECT_FALSE(box.ParentWasEnabled);
    box.Buttons[0]->click();
    EXPECT_FALSE(parent.isEnabled());
    EXPECT_EQ(box.Result, 1);
}

TEST_F(MessageBoxWindow, EventsKeepRunningAndANestedBoxIsWaitedForFirst)
{
    int ticks = 0;
    // Ticks can be counted only if the program's timers go on running while the calls below wait.
    QTimer ticker;
    QObject::connect(&ticker, &QTimer::timeout, [&] { ++ticks; });
    ticker.start(5);

    QWidget mainWindow;
    mainWindow.show();
    QStringList order;
    whenBoxOpens([&](frmModelessMsgbox *outer) {
        // A timer of the program opens a second box while the first one waits; the program's main
        // window is in front, so the first box stays clickable.
        QTimer::singleShot(0, [&, outer] {
            QApplication::setActiveWindow(&mainWindow);
            // Armed before the blocking call below; skip = 1 passes over the outer box, which is
            // still open.
            whenBoxOpens([&, outer](frmModelessMsgbox *inner) {
                outer->Buttons[0]->click(); // answered first, but its call returns after the inner one
                // Clicks No 30 ms after the outer box was answered. The outer call lies beneath
                // the inner one on the stack, so it cannot return until the inner wait has ended:
                // hence "inner 7" before "outer 1".
                QTimer::singleShot(30, [inner] { inner->Buttons[1]->click(); });
            }, 1);
            const int r = modModelessMsgBox::ModelessMsgBox("inner", 4);
            order << QStringLiteral("inner %1").arg(r);
        });
    });
    const int r = modModelessMsgBox::ModelessMsgBox("outer", 0);
    order << QStringLiteral("outer %1").arg(r);
    EXPECT_EQ(order, QStringList({"inner 7", "outer 1"}));
    EXPECT_GT(ticks, 2);
}

TEST_F(MessageBoxWindow, ErrorReportShowsTheRealBox)
{
    QString shown;
    whenBoxOpens([&](frmModelessMsgbox *box) {
        shown = box->lblMsg->text();
        box->Buttons[0]->click();
    });
    ErrorReport::Failure f{"Ombrix", 13, "Type mismatch"};
    // report() shows the box, waits for its answer and then gives false, which a failing function
    // can hand straight on.
    EXPECT_FALSE(ErrorReport::report(f, "ombrixDB", "AppendCollectionEdit"));
    EXPECT_EQ(shown, " Error On Component: Ombrix\n Module Name: ombrixDB\n Function Name: AppendCollectionEdit\n"
                     " Error Number: 13\n Error Description: Type mismatch");
}

// The scripted handler and the box's helpers.
class MessageBoxScripted : public OmbrixTest {
public:
    MessageBoxScripted() { openDatabase = false; }
};

TEST_F(MessageBoxScripted, DefaultResultFollowsTheStyle)
{
    // The result is that of the default button: 4 + 256 gives No (7) and 3 + 512 gives Cancel (2).
    // 1 + 512 asks for a third button where there are two, so it falls back to Ok (1).
    EXPECT_EQ(modModelessMsgBox::defaultResult(0), 1);
    EXPECT_EQ(modModelessMsgBox::defaultResult(4 + 256), 7);
    EXPECT_EQ(modModelessMsgBox::defaultResult(0 + 512), 1);
    EXPECT_EQ(modModelessMsgBox::defaultResult(3 + 512), 2);
    EXPECT_EQ(modModelessMsgBox::defaultResult(1 + 512), 1);
    // The answer function decides the result, and the prompt is recorded without a window being
    // shown.
    env().answer = [](const QString &, int) { return 6; };
    EXPECT_EQ(modModelessMsgBox::ModelessMsgBox("q", 36), 6);
    EXPECT_EQ(env().prompts, QStringList({"q"}));
}

TEST_F(MessageBoxScripted, CreateInstanceShowsTheStopBoxAndEndsTheProgram)
{
    int exitCode = -1;
    int style = -1;
    env().answer = [&](const QString &, int s) { style = s; return 1; };
    // Takes the place of the real exit, which would end the test program.
    modErrorLog::setExitFunction([&](int code) { exitCode = code; });
    QObject made;
    // An object that was made is handed back as it is, with no box and no exit.
    EXPECT_EQ(modErrorLog::CreateInstance("ombrix_eMS.clsSenderApi", [&] { return &made; }), &made);
    EXPECT_EQ(exitCode, -1);
    EXPECT_TRUE(env().prompts.isEmpty());
    // A null object brings the stop box (style 16) and then exit code 1; the call returns here
    // only because the exit is replaced.
    EXPECT_EQ(modErrorLog::CreateInstance("ombrix_eMS.clsSenderApi", [] { return nullptr; }), nullptr);
    EXPECT_EQ(env().prompts, QStringList({"Could not create the instance for: ombrix_eMS.clsSenderApi"}));
    EXPECT_EQ(style, 16);
    EXPECT_EQ(exitCode, 1);
    // The exit function refers to this test's locals, so it must not outlive the test.
    modErrorLog::resetHooks();
}

// Fonts need the window system: they live with the window tests.
#include "GeneralFonts.h"
#include "Paths.h"
#include <QFileInfo>
#include <QListWidget>
#include <QScopeGuard>

class Fonts : public OmbrixTest {
public:
    Fonts() { openDatabase = false; }
};

TEST_F(Fonts, LocalFontFromTheProgramFolderAndAppliedToEveryControl)
{
    const QString dejavu = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
    if (!QFileInfo::exists(dejavu))
        GTEST_SKIP() << "no font file to stand in for the local font";
    // A missing file and a file that is no font both give an empty name rather than an error.
    EXPECT_EQ(General::GetFontFaceName(env().path("none.ttf")), "");
    {
        QFile junk(env().path("junk.ttf"));
        ASSERT_TRUE(junk.open(QIODevice::WriteOnly));
        junk.write("not a font");
    }
    EXPECT_EQ(General::GetFontFaceName(env().path("junk.ttf")), "");
    // A shipped file: the one beside the program counts, not one in the base folder.
    ASSERT_TRUE(QFile::copy(dejavu, env().path("FSTIMRU.TTF")));
    // The copy in the base folder must not be picked up, so the name stays empty.
    General::LoadLocalFont();
    EXPECT_EQ(General::LocalFontName, "");
    const QString shipped = QDir(Paths::programFolder()).filePath("FSTIMRU.TTF");
    // QFile::copy does not overwrite, so a file left there would make the copy fail.
    QFile::remove(shipped);
    ASSERT_TRUE(QFile::copy(dejavu, shipped));
    // The program folder is shared with other tests; the guard removes the font even when an
    // assertion leaves the test early.
    const auto removeShipped = qScopeGuard([&] { QFile::remove(shipped); });
    General::LoadLocalFont();
    EXPECT_TRUE(General::LocalFontLoaded());
    EXPECT_EQ(General::LocalFontName, "DejaVu Sans");

    QWidget window;
    QFont base = window.font();
    base.setPointSizeF(10);
    window.setFont(base);
    auto *label = new QLabel("text", &window);
    auto *button = new QPushButton("go", &window);
    QFont big = button->font();
    big.setPointSizeF(20);
    button->setFont(big);
    // Sizes grow by a tenth while their proportions stay: 10 becomes 11 and 20 becomes 22. The
    // label, which takes its size from the window, must also end at 11 and not be enlarged twice
    // to 12.1.
    General::ApplyLocalFont(&window);
    EXPECT_EQ(window.font().family(), "DejaVu Sans");
    EXPECT_NEAR(window.font().pointSizeF(), 11, 0.01);
    EXPECT_EQ(label->font().family(), "DejaVu Sans");
    EXPECT_NEAR(label->font().pointSizeF(), 11, 0.01);
    EXPECT_NEAR(button->font().pointSizeF(), 22, 0.01);
}

TEST_F(Fonts, ListTabStops)
{
    QListWidget list;
    list.addItem("a\tb\tc");
    General::SetListTabStops(&list, {40, 80});
    EXPECT_EQ(list.property("tabStops").value<QList<int>>(), QList<int>({40, 80}));
    list.resize(200, 100);
    list.show();
    list.grab(); // paints through the tab-stop delegate
}

class MessageBoxBeforeTheDatabase : public OmbrixTest {
public:
    MessageBoxBeforeTheDatabase() { openDatabase = false; }
};

// A box may have to report that the program cannot start, so showing one must not open a
// connection, create the database file or add a data-source entry.
TEST_F(MessageBoxBeforeTheDatabase, ABoxDoesNotOpenTheDatabase)
{
    modModelessMsgBox::setHandler(nullptr);
    whenBoxOpens([](frmModelessMsgbox *box) { box->Buttons[0]->click(); });
    EXPECT_EQ(modModelessMsgBox::ModelessMsgBox("Cannot start", 16), 1);
    EXPECT_FALSE(OmbrixADODB::IsOpen());
    EXPECT_FALSE(QFileInfo::exists(env().path("data/Ombrix.db")));
    EXPECT_FALSE(ODBC_DSN::entryExists("Ombrix"));
    EXPECT_TRUE(env().pauses.isEmpty());
}
