// The suite's message box on a real X server with a window manager: answered by a key press and by
// a click through the X server while a dialog runs modally (exec()) or a window is application-modal,
// and still modeless where nothing is modal.
#include "FixedWindow.h"
#include "OmbrixFixture.h"
#include "RealDisplay.h"
#include "frmModelessMsgbox.h"
#include "modModelessMsgBox.h"
#include <QApplication>
#include <QDialog>
#include <QPushButton>
#include <QTimer>
#include <QWindow>

namespace {
enum class Answer { Enter, Space, ClickNo };

// The box's answer through the X server: Enter or Space on the default button, a click on No.
void give(frmModelessMsgbox *box, Answer answer)
{
    if (answer == Answer::Enter) EXPECT_TRUE(RealDisplay::key(QStringLiteral("Return")));
    if (answer == Answer::Space) EXPECT_TRUE(RealDisplay::key(QStringLiteral("space")));
    if (answer == Answer::ClickNo) EXPECT_TRUE(RealDisplay::click(box->Buttons.at(1)));
}
}

class MessageBoxOnADisplay : public OmbrixTest {};

TEST_F(MessageBoxOnADisplay, ABoxOverAModalDialogTakesAKeyAndAClick)
{
    REQUIRE_REAL_DISPLAY();
    const struct {
        Answer answer;
        int style, expected;
        const char *shot;
    } cases[] = {
        {Answer::Enter, 36, modModelessMsgBox::vbYes, "box-over-dialog-enter"},
        {Answer::Space, 36 + 256, modModelessMsgBox::vbNo, "box-over-dialog-space"},
        {Answer::ClickNo, 36, modModelessMsgBox::vbNo, "box-over-dialog-click"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.shot);
        QWidget owner;
        owner.setWindowTitle(QStringLiteral("Owner"));
        owner.setGeometry(100, 100, 600, 400);
        owner.show();
        QDialog dialog(&owner);
        dialog.setWindowTitle(QStringLiteral("A modal dialog"));
        dialog.resize(400, 200);
        int result = -1;
        bool dialogWentOn = false;
        QTimer::singleShot(0, &dialog, [&] {
            RealDisplay::answerBox([&](frmModelessMsgbox *box) { give(box, c.answer); }, QString::fromLatin1(c.shot));
            result = modModelessMsgBox::ModelessMsgBox(QStringLiteral("Do you want to go on?"), c.style, QStringLiteral("Question"));
            dialogWentOn = dialog.isVisible() && dialog.isEnabled();
            dialog.accept();
        });
        dialog.exec();
        EXPECT_EQ(result, c.expected);
        EXPECT_TRUE(dialogWentOn);
        EXPECT_TRUE(frmModelessMsgbox::openBoxes().isEmpty());
    }
}

// A window shown application-modal (not through exec()) blocks the others as well.
TEST_F(MessageBoxOnADisplay, ABoxOverAnApplicationModalWindowTakesAClick)
{
    REQUIRE_REAL_DISPLAY();
    QWidget page;
    page.setWindowTitle(QStringLiteral("Application-modal window"));
    page.setWindowModality(Qt::ApplicationModal);
    page.setGeometry(200, 150, 500, 300);
    page.show();
    ASSERT_TRUE(RealDisplay::waitUntil([&] { return page.windowHandle() && page.windowHandle()->isExposed(); }));
    RealDisplay::answerBox([](frmModelessMsgbox *box) { EXPECT_TRUE(RealDisplay::click(box->Buttons.at(0))); },
                           QStringLiteral("box-over-modal-window"));
    EXPECT_EQ(modModelessMsgBox::ModelessMsgBox(QStringLiteral("The page could not be shown."), 48, QStringLiteral("Ombrix")),
              modModelessMsgBox::vbOK);
}

// With nothing modal the box stays modeless: another window of the program takes a click while it
// waits, and its owner is disabled until the answer.
TEST_F(MessageBoxOnADisplay, WithNothingModalTheBoxLeavesTheOtherWindowsWorking)
{
    REQUIRE_REAL_DISPLAY();
    QWidget other;
    other.setWindowTitle(QStringLiteral("Another window"));
    other.setGeometry(40, 500, 300, 200);
    auto *button = new QPushButton(QStringLiteral("Works"), &other);
    button->setGeometry(20, 20, 200, 60);
    int clicks = 0;
    QObject::connect(button, &QPushButton::clicked, [&] { ++clicks; });
    other.show();
    QWidget owner;
    owner.setWindowTitle(QStringLiteral("Owner"));
    owner.setGeometry(400, 100, 500, 300);
    owner.show();
    owner.activateWindow();
    ASSERT_TRUE(RealDisplay::waitUntil([&] { return QApplication::activeWindow() == &owner; }));
    bool ownerDisabled = false;
    RealDisplay::answerBox(
        [&](frmModelessMsgbox *box) {
            ownerDisabled = !owner.isEnabled();
            EXPECT_TRUE(RealDisplay::click(button));
            EXPECT_TRUE(RealDisplay::waitUntil([&] { return clicks == 1; }, 5000));
            EXPECT_TRUE(RealDisplay::click(box->Buttons.at(0)));
        },
        QStringLiteral("box-modeless"));
    EXPECT_EQ(modModelessMsgBox::ModelessMsgBox(QStringLiteral("Polling goes on."), 64, QStringLiteral("Ombrix")), modModelessMsgBox::vbOK);
    EXPECT_EQ(clicks, 1);
    EXPECT_TRUE(ownerDisabled);
    EXPECT_TRUE(owner.isEnabled());
}

// A fixed frame as the window manager takes it: no maximising or resizing; not moving either where
// the window cannot be moved (the tank detail window), moving where it can (Inbound Connections).
TEST_F(MessageBoxOnADisplay, AFixedFrameOffersNoMaximisingResizingOrMoving)
{
    REQUIRE_REAL_DISPLAY();
    for (const auto moving : {FixedWindow::NotMovable, FixedWindow::Movable}) {
        SCOPED_TRACE(int(moving));
        QDialog fixed;
        fixed.setWindowTitle(QStringLiteral("A fixed window"));
        fixed.setFixedSize(400, 300);
        FixedWindow::apply(&fixed, moving);
        fixed.show();
        ASSERT_TRUE(RealDisplay::waitUntil([&] { return RealDisplay::shown(&fixed) && !RealDisplay::allowedActions(&fixed).isEmpty(); }));
        const QStringList actions = RealDisplay::allowedActions(&fixed);
        EXPECT_TRUE(actions.contains("CLOSE")) << actions.join(' ').toStdString();
        for (const char *denied : {"RESIZE", "MAXIMIZE_HORZ", "MAXIMIZE_VERT"})
            EXPECT_FALSE(actions.contains(denied)) << denied << " in " << actions.join(' ').toStdString();
        EXPECT_EQ(actions.contains("MOVE"), moving == FixedWindow::Movable) << actions.join(' ').toStdString();
        if (moving == FixedWindow::NotMovable) EXPECT_FALSE(RealDisplay::screenshot(QStringLiteral("fixed-window")).isEmpty());
    }
}
