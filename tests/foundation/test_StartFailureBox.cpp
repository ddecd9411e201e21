// The box of a program that cannot start: the reason wrapped within the screen, the commands that
// mend it in a field of their own.
#include "StartFailure.h"
#include "StartFailureBox.h"
#include <QGuiApplication>
#include <QLabel>
#include <QPlainTextEdit>
#include <QScreen>
#include <gtest/gtest.h>

TEST(StartFailureBox, ALongReasonFitsTheScreenAndTheCommandsStandApart)
{
    // The path is 293 characters long, 5 for "/tmp/" and 12 times 24, without a space where a line
    // could break. The command below holds it three times and comes to 923 characters on one line.
    const QString folder = "/tmp/" + QString("a-very-long-folder-name/").repeated(12);
    const QString command = "OMBRIX_HOME=" + folder + " ODBCINI=" + folder + "odbc.ini " + folder + "ombrix_setupdb";
    const QString text = "ombrix_t: the data source \"Ombrix\" names " + folder + "data/Ombrix.db, which does not exist.\n"
                         "Only the set-up creates a database. To create it there from the template, run:\n    " + command;
    StartFailureBox box(text, "Ombrix");
    box.show();
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    EXPECT_LE(box.frameGeometry().width(), screen.width());
    EXPECT_TRUE(screen.contains(box.geometry())) << box.geometry().width() << " x " << box.geometry().height();
    EXPECT_TRUE(box.lblReason->wordWrap());
    // The label's text may carry zero-width spaces (U+200B), which let a long path wrap without
    // showing. They are taken out before the comparison.
    EXPECT_TRUE(box.lblReason->text().remove(QChar(0x200B)).startsWith("ombrix_t: the data source"));
    EXPECT_FALSE(box.lblReason->text().contains(command));
    // In the text the command is indented by four spaces; the field holds it without them.
    EXPECT_EQ(box.txtCommands->toPlainText(), command);
    EXPECT_TRUE(box.txtCommands->isVisible());
    EXPECT_EQ(box.windowTitle(), "Ombrix");
}

TEST(StartFailureBox, WithoutACommandOnlyTheReasonShows)
{
    StartFailureBox box("Could not create the instance for: ombrix_eMS.clsSenderApi\n\nThe e-mail sender ended at its start.");
    box.show();
    // A child of a window that was never shown is not visible either, so this check means
    // something only after show().
    EXPECT_FALSE(box.txtCommands->isVisible());
    EXPECT_TRUE(box.lblReason->text().endsWith("ended at its start."));
}

TEST(StartFailureBox, TheDefaultGoesToTheMessageBoxAndAPresenterTakesOver)
{
    QStringList shown;
    StartFailure::setPresenter([&shown](const QString &text, const QString &title) { shown << title + "|" + text; });
    StartFailure::show("reason", "Ombrix");
    // The presenter holds a reference to the local list, so it must be taken out before the test
    // returns.
    StartFailure::setPresenter(nullptr);
    EXPECT_EQ(shown, QStringList{"Ombrix|reason"});
}
