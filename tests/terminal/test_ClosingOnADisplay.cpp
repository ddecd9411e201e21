// Closing windows of the terminal program while their closing question is up, on a real X server
// with a window manager: the close box clicked twice, or Close and then the close box; the box
// holds its window, and the answer decides.
#include "OmbrixADODB.h"
#include "PropertiesWindowPart.h"
#include "RealDisplay.h"
#include "StringTable.h"
#include "TerminalProgramParts.h"
#include "TerminalRoadFixture.h"
#include "TerminalWindows.h"
#include "TitleBar.h"
#include "frmModelessMsgbox.h"
#include "frmProperties.h"
#include "frmTankGraphics.h"
#include <QApplication>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QWindow>

namespace {
// Counts the closes that reach a window, before anything inside the program sees them.
class CloseCounter : public QObject {
public:
    explicit CloseCounter(QWindow *window) : m_window(window) { qApp->installEventFilter(this); }
    ~CloseCounter() override { qApp->removeEventFilter(this); }
    int count = 0;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Close && watched == m_window) ++count;
        return false;
    }

private:
    QPointer<QWindow> m_window;
};

// Whether the window is still on the screen as a window of its own: native window, mapped, framed.
bool onTheScreen(const QWidget *w)
{
    return w && w->isVisible() && w->windowHandle() && w->windowHandle()->handle() && RealDisplay::shown(w)
        && !TitleBar::frame(quint32(w->winId())).isEmpty();
}
}

class ClosingOnADisplay : public TerminalRoadTest {
protected:
    void SetUp() override
    {
        TerminalRoadTest::SetUp();
        if (HasFatalFailure() || IsSkipped()) return;
        REQUIRE_REAL_DISPLAY();
        startSite("1");
        if (HasFatalFailure()) return;
        openProgram(parts, window, windows);
        if (HasFatalFailure()) return;
        ASSERT_TRUE(RealDisplay::waitUntil([this] { return RealDisplay::shown(window.get(), true); }));
        ASSERT_EQ(portOpen(1), 1);
    }
    void TearDown() override
    {
        window.reset();
        parts.reset();
        TerminalRoadTest::TearDown();
    }

    // The window is open and its tick runs: not closing, the timer going, a refresh sent after the answer.
    void expectKeptRunning(const QString &shot)
    {
        EXPECT_TRUE(RealDisplay::waitUntil([&] { return onTheScreen(window.get()); }, 5000))
            << RealDisplay::screenshot(shot + QStringLiteral("-gone")).toStdString();
        EXPECT_TRUE(window->tmrOneSecond.isActive());
        EXPECT_FALSE(window->logic().engine().state().bClosing);
        EXPECT_TRUE(window->isEnabled());
        EXPECT_EQ(portOpen(1), 1);
        EXPECT_FALSE(RealDisplay::screenshot(shot).isEmpty());
    }
    // Close and Yes: the program ends in order.
    void closeWithYes()
    {
        QStringList prompts;
        RealDisplay::answerBox([&](frmModelessMsgbox *box) {
            prompts << box->Prompt;
            EXPECT_TRUE(RealDisplay::click(box->Buttons.at(0)));
        }, QString());
        ASSERT_TRUE(RealDisplay::waitUntil([&] { return RealDisplay::shown(window.get(), true); }, 5000));
        EXPECT_TRUE(RealDisplay::click(window->cmdClose));
        EXPECT_TRUE(RealDisplay::waitUntil([&] { return !window->isVisible() && frmModelessMsgbox::openBoxes().isEmpty(); }, 10000));
        EXPECT_EQ(prompts, QStringList{StringTable::text(3616)});
        // The shutdown closed the program's connection.
        QString error;
        ASSERT_TRUE(OmbrixADODB::OpenConnection(QString(), &error)) << error.toStdString();
        EXPECT_EQ(portOpen(1), 0);
    }

    TerminalWindows windows;
    std::unique_ptr<TerminalProgramParts> parts;
    std::unique_ptr<frmTankGraphics> window;
};

// Two clicks 120 ms apart on the close box, or Close and then one click on the close box: one
// question, both closes reach the window and the second is refused, as is the program's close(); No keeps the window and its
// tick; a later Close and Yes end the program.
TEST_F(ClosingOnADisplay, ASecondCloseWhileTheSiteWindowAsksIsRefusedAndNoKeepsIt)
{
    for (const bool closeButtonFirst : {false, true}) {
        SCOPED_TRACE(closeButtonFirst ? "Close, then the close box" : "a double click on the close box");
        const QString shot = closeButtonFirst ? QStringLiteral("site-window-close-then-close-box")
                                              : QStringLiteral("site-window-close-box-double-click");
        CloseCounter closes(window->windowHandle());
        QStringList prompts;
        bool parentHeld = false;
        RealDisplay::answerBox([&](frmModelessMsgbox *box) {
            prompts << box->Prompt;
            parentHeld = box->ParentForm == window.get() && !window->isEnabled();
            if (closeButtonFirst) EXPECT_TRUE(TitleBar::clickCloseBox(quint32(window->winId())));
            window->close(); // nor from the program
            // The window manager has sent both closes before the answer.
            EXPECT_TRUE(RealDisplay::waitUntil([&] { return closes.count >= 2; }, 10000)) << closes.count;
            EXPECT_FALSE(window->isEnabled()); // clicked, activated, and still held
            EXPECT_FALSE(RealDisplay::screenshot(shot + QStringLiteral("-question")).isEmpty());
            EXPECT_TRUE(RealDisplay::click(box->Buttons.at(1))); // No
        }, QString());
        if (closeButtonFirst)
            EXPECT_TRUE(RealDisplay::click(window->cmdClose));
        else
            EXPECT_TRUE(TitleBar::clickCloseBox(quint32(window->winId()), 2, 120));
        ASSERT_TRUE(RealDisplay::waitUntil([&] { return !prompts.isEmpty() && frmModelessMsgbox::openBoxes().isEmpty(); }, 20000))
            << RealDisplay::screenshot(shot + QStringLiteral("-no-answer")).toStdString();
        EXPECT_EQ(prompts, QStringList{StringTable::text(3616)});
        EXPECT_TRUE(parentHeld);
        expectKeptRunning(shot + QStringLiteral("-kept"));
        if (HasFailure()) return;
    }
    closeWithYes();
}

// The properties dialog's close box with the name edited: question 849, and a second click on the
// close box meanwhile is refused. No closes it without saving; Yes with a name another site has
// refuses the save (a click on the close box during that box refused too), and after its OK the
// dialog is still on the screen.
TEST_F(ClosingOnADisplay, TheCloseBoxDuringThePropertiesQuestionIsRefused)
{
    ASSERT_TRUE(exec("INSERT INTO [Site Setup] ([Site ID], [Label], [Type], [Connection Type]) VALUES (18, 'Beta', '1', '1')"));
    const struct {
        bool yes;
        const char *shot;
    } cases[] = {{false, "properties-close-box-no"}, {true, "properties-close-box-refused-yes"}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.shot);
        const QString shot = QString::fromLatin1(c.shot);
        ASSERT_TRUE(RealDisplay::waitUntil([&] { return RealDisplay::shown(window.get(), true) && window->cmdProperties->isEnabled(); }));
        EXPECT_TRUE(RealDisplay::click(window->cmdProperties));
        QPointer<frmProperties> dialog;
        ASSERT_TRUE(RealDisplay::waitUntil([&] {
            dialog = parts->properties->dialog();
            return dialog && dialog->dialogFilled() && dialog->isEnabled() && RealDisplay::shown(dialog, true);
        }));
        // The name edited as a person does: a click into it, End, and a letter.
        EXPECT_TRUE(RealDisplay::click(dialog->txtName));
        ASSERT_TRUE(RealDisplay::waitUntil([&] { return dialog->txtName->hasFocus(); }));
        if (c.yes) {
            dialog->txtName->selectAll();
            for (const char *k : {"B", "e", "t", "a"}) EXPECT_TRUE(RealDisplay::key(QLatin1String(k)));
            ASSERT_TRUE(RealDisplay::waitUntil([&] { return dialog->txtName->text() == QLatin1String("Beta"); }));
        } else {
            EXPECT_TRUE(RealDisplay::key(QStringLiteral("End")));
            EXPECT_TRUE(RealDisplay::key(QStringLiteral("x")));
            ASSERT_TRUE(RealDisplay::waitUntil([&] { return dialog->txtName->text() == QLatin1String("Alphax"); }));
        }
        ASSERT_TRUE(dialog->settingsChanged());

        CloseCounter closes(dialog->windowHandle());
        QStringList prompts;
        RealDisplay::answerBox([&](frmModelessMsgbox *box) {
            prompts << box->Prompt;
            EXPECT_TRUE(box->ParentForm == dialog.data());
            EXPECT_TRUE(TitleBar::clickCloseBox(quint32(dialog->winId())));
            EXPECT_TRUE(RealDisplay::waitUntil([&] { return closes.count >= 2; }, 10000)) << closes.count;
            EXPECT_TRUE(dialog && dialog->isVisible() && dialog->windowHandle()->handle());
            EXPECT_FALSE(dialog->isEnabled()); // clicked, activated, and still held
            EXPECT_FALSE(RealDisplay::screenshot(shot + QStringLiteral("-question")).isEmpty());
            EXPECT_TRUE(RealDisplay::click(box->Buttons.at(c.yes ? 0 : 1)));
            if (!c.yes) return;
            // The save's refusal, answered by its OK once it is on the screen.
            RealDisplay::when([] {
                const QList<frmModelessMsgbox *> open = frmModelessMsgbox::openBoxes();
                return open.size() == 1 && open.first()->Prompt == StringTable::text(4672) && RealDisplay::shown(open.first(), true);
            }, [&] {
                frmModelessMsgbox *refusal = frmModelessMsgbox::openBoxes().first();
                prompts << refusal->Prompt;
                EXPECT_TRUE(refusal->ParentForm == dialog.data());
                // The close box once more, while the refusal is up: refused as well.
                const int before = closes.count;
                EXPECT_TRUE(TitleBar::clickCloseBox(quint32(dialog->winId())));
                EXPECT_TRUE(RealDisplay::waitUntil([&] { return closes.count > before; }, 10000));
                EXPECT_TRUE(dialog && dialog->windowHandle()->handle() && !dialog->isEnabled());
                EXPECT_FALSE(RealDisplay::screenshot(shot + QStringLiteral("-refusal")).isEmpty());
                EXPECT_TRUE(RealDisplay::click(refusal->Buttons.at(0)));
            });
        }, QString());
        EXPECT_TRUE(TitleBar::clickCloseBox(quint32(dialog->winId())));
        const int boxes = c.yes ? 2 : 1;
        ASSERT_TRUE(RealDisplay::waitUntil([&] { return prompts.size() == boxes && frmModelessMsgbox::openBoxes().isEmpty(); }, 20000))
            << RealDisplay::screenshot(shot + QStringLiteral("-no-answer")).toStdString();
        EXPECT_EQ(prompts.first(), StringTable::text(849));
        EXPECT_EQ(scalar("SELECT [Label] FROM [Site Setup] WHERE [Site ID] = ?", {kSite}).toString(), QStringLiteral("Alpha"));
        if (c.yes) {
            EXPECT_EQ(prompts.last(), StringTable::text(4672));
            EXPECT_TRUE(RealDisplay::waitUntil([&] { return onTheScreen(dialog); }, 5000))
                << RealDisplay::screenshot(shot + QStringLiteral("-gone")).toStdString();
            EXPECT_TRUE(dialog->settingsChanged());
            EXPECT_FALSE(RealDisplay::screenshot(shot + QStringLiteral("-after-ok")).isEmpty());
            // Close and No then close it.
            RealDisplay::answerBox([](frmModelessMsgbox *box) { EXPECT_TRUE(RealDisplay::click(box->Buttons.at(1))); }, QString());
            ASSERT_TRUE(RealDisplay::waitUntil([&] { return RealDisplay::shown(dialog, true); }, 5000));
            EXPECT_TRUE(RealDisplay::click(dialog->cmdClose));
        }
        EXPECT_TRUE(RealDisplay::waitUntil([&] { return (!dialog || !dialog->isVisible()) && onTheScreen(window.get()); }, 10000))
            << RealDisplay::screenshot(shot + QStringLiteral("-site-window-not-back")).toStdString();
    }
    EXPECT_EQ(scalar("SELECT [Label] FROM [Site Setup] WHERE [Site ID] = ?", {kSite}).toString(), QStringLiteral("Alpha"));
}
