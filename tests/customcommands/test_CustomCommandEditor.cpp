/*
 * Drives the custom command editor through its grid, text box and buttons, then reads the
 * CustomCommands table to see what was stored. The usual path is to open a window, type into
 * cells, click Save or Close and compare the rows. Grid column 1 holds the name and column 2 the
 * command; grid rows count from 0, Command_Number from 1. Prompts are collected in env(), which
 * also gives the answers a test has set.
 */
#include "CustomCommandRules.h"
#include "OmbrixFixture.h"
#include "StringTable.h"
#include "frmCustomCommands.h"
#include <QCoreApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>
#include <memory>

class CustomCommandEditor : public OmbrixTest {
protected:
    std::unique_ptr<frmCustomCommands> open()
    {
        auto w = std::make_unique<frmCustomCommands>();
        w->show();
        return w;
    }
    // Types into a cell through the overlaid text box (the cell's old text replaced).
    static void type(frmCustomCommands &w, int row, int column, const QString &text)
    {
        w.grdCommands->setCurrentCell(row, column);
        // Clearing is a step of its own because keyClicks sends nothing for empty text; without
        // the Delete, typing "" would leave the old text in place.
        w.txtCommand->selectAll();
        QTest::keyClick(w.txtCommand, Qt::Key_Delete);
        QTest::keyClicks(w.txtCommand, text);
    }
    // Joining NULL with || gives NULL in SQL, so name and command are turned into '' first; a
    // blank row 3 then reads "||103".
    QString rowText(int number)
    {
        return scalar(QStringLiteral("SELECT COALESCE(Command_Name, '') || '|' || COALESCE(Command, '') || '|' || DataType"
                                     " FROM CustomCommands WHERE Command_Number = ?"),
                      {number})
            .toString();
    }
};

TEST_F(CustomCommandEditor, NewRowsTakeNextNumbersAndDataTypes)
{
    auto w = open();
    EXPECT_EQ(w->nNameMaxLength, 50);
    EXPECT_EQ(w->nCommandMaxLength, 255);
    type(*w, 0, 1, QStringLiteral("Tanks"));
    type(*w, 0, 2, QStringLiteral("I20100&&I20200"));
    type(*w, 1, 1, QStringLiteral("Setup"));
    type(*w, 1, 2, QStringLiteral("I60100"));
    QTest::mouseClick(w->cmdSave, Qt::LeftButton);
    EXPECT_EQ(rowText(1), QStringLiteral("Tanks|I20100&&I20200|101"));
    EXPECT_EQ(rowText(2), QStringLiteral("Setup|I60100|102"));
    EXPECT_EQ(count(QStringLiteral("CustomCommands")), 2);
    EXPECT_FALSE(w->bCommandsChanged);

    // Row 4 of a two-row table: row 3 is created blank; clearing a stored row keeps it blank.
    type(*w, 3, 1, QStringLiteral("Four"));
    type(*w, 3, 2, QStringLiteral("I10100"));
    type(*w, 0, 1, QString());
    type(*w, 0, 2, QString());
    QTest::mouseClick(w->cmdSave, Qt::LeftButton);
    EXPECT_EQ(rowText(1), QStringLiteral("||101"));
    EXPECT_EQ(rowText(3), QStringLiteral("||103"));
    EXPECT_EQ(rowText(4), QStringLiteral("Four|I10100|104"));
    EXPECT_EQ(count(QStringLiteral("CustomCommands")), 4);
    EXPECT_EQ(w->grdCommands->item(3, 1)->text(), QStringLiteral("Four"));
}

TEST_F(CustomCommandEditor, RowsGoBackToTheRowTheyCameFrom)
{
    // Numbers that do not follow DataType order.
    ASSERT_TRUE(exec(QStringLiteral("INSERT INTO CustomCommands VALUES (1, 'Late', 'I1', 200)")));
    ASSERT_TRUE(exec(QStringLiteral("INSERT INTO CustomCommands VALUES (2, 'Early', 'I2', 150)")));
    // The grid is sorted by DataType, so number 2 (150) shows above number 1 (200). Saving must go
    // by the stored number, not the grid position. The new row takes number 3 and data type 201,
    // one above the highest stored.
    auto w = open();
    EXPECT_EQ(w->grdCommands->item(0, 1)->text(), QStringLiteral("Early"));
    type(*w, 0, 2, QStringLiteral("I2B"));
    type(*w, 2, 1, QStringLiteral("New"));
    type(*w, 2, 2, QStringLiteral("I3"));
    QTest::mouseClick(w->cmdSave, Qt::LeftButton);
    EXPECT_EQ(rowText(1), QStringLiteral("Late|I1|200"));
    EXPECT_EQ(rowText(2), QStringLiteral("Early|I2B|150"));
    EXPECT_EQ(rowText(3), QStringLiteral("New|I3|201"));
}

TEST_F(CustomCommandEditor, BadInputIsRefusedAndNothingWritten)
{
    struct Case {
        QString name1, command1, name2, command2;
        // The resource number of the expected prompt; the two fields after it are the cell that a
        // refused save must select.
        int string;
        int currentRow, currentColumn;
    };
    // A lone name leads to the empty command cell (0, 2), a lone command to the empty name cell
    // (0, 1). Names are matched without regard to case: "SAME" clashes with "Same", and the later
    // row is selected.
    const Case cases[] = {
        {"Alone", "", "", "", 4554, 0, 2},
        {"", "I20100", "", "", 4554, 0, 1},
        {LoadResString(756).toLower(), "I20100", "", "", 4556, 0, 1},
        {LoadResString(3728), "I20100", "", "", 4556, 0, 1},
        {"Special Commands", "I20100", "", "", 4556, 0, 1},
        {"Same", "I1", "SAME", "I2", 4555, 1, 1},
    };
    for (const Case &c : cases) {
        env().prompts.clear();
        auto w = open();
        type(*w, 0, 1, c.name1);
        type(*w, 0, 2, c.command1);
        type(*w, 1, 1, c.name2);
        type(*w, 1, 2, c.command2);
        // Parks the selection on row 5, which no case expects, so the checks below pass only if
        // the save moved it.
        w->grdCommands->setCurrentCell(5, 1);
        QTest::mouseClick(w->cmdSave, Qt::LeftButton);
        ASSERT_FALSE(env().prompts.isEmpty()) << c.string;
        EXPECT_EQ(env().prompts.first(), LoadResString(c.string));
        EXPECT_EQ(w->grdCommands->currentRow(), c.currentRow) << c.string;
        EXPECT_EQ(w->grdCommands->currentColumn(), c.currentColumn) << c.string;
        EXPECT_EQ(count(QStringLiteral("CustomCommands")), 0);
        w->bCommandsChanged = false;
    }
    // Slashes cannot be typed; pasted in, they are refused.
    auto w = open();
    type(*w, 0, 1, QStringLiteral("a/b\\c*?"));
    EXPECT_EQ(w->txtCommand->text(), QStringLiteral("abc"));
    w->txtCommand->setText(QStringLiteral("a/b"));
    // Gives the row a command, so that the refusal can only concern the slash in the name and not
    // a missing command.
    type(*w, 0, 2, QStringLiteral("I1"));
    env().prompts.clear();
    QTest::mouseClick(w->cmdSave, Qt::LeftButton);
    ASSERT_EQ(env().prompts.size(), 1);
    EXPECT_EQ(env().prompts.first(), LoadResString(4562));
    EXPECT_EQ(count(QStringLiteral("CustomCommands")), 0);
    w->bCommandsChanged = false;
}

TEST_F(CustomCommandEditor, CommandsInUseKeptOnCancelWrittenOnOk)
{
    ASSERT_TRUE(exec(QStringLiteral("INSERT INTO CustomCommands VALUES (1, 'Polled', 'I1', 101)")));
    ASSERT_TRUE(exec(QStringLiteral("INSERT INTO CustomCommands VALUES (2, 'Free', 'I2', 102)")));
    // Data type 101 in the queue is what puts command 1 in use; command 2 has no entry and is
    // saved whatever the answer.
    ASSERT_TRUE(exec(QStringLiteral("INSERT INTO [Polling Queue] ([Site ID], [Data Type]) VALUES (7, '101')")));
    // The order matters: answer 2 leaves row 1 stored as I1, so the pass with answer 1 starts from
    // the same command and asks again.
    for (int answer : {2, 1}) {
        env().answer = [answer](const QString &, int) { return answer; };
        env().prompts.clear();
        auto w = open();
        type(*w, 0, 2, QStringLiteral("I1X"));
        type(*w, 1, 2, QStringLiteral("I2X"));
        QTest::mouseClick(w->cmdSave, Qt::LeftButton);
        ASSERT_EQ(env().prompts.size(), 1);
        EXPECT_EQ(env().prompts.first(), LoadResString(4552));
        EXPECT_EQ(rowText(1), answer == 2 ? QStringLiteral("Polled|I1|101") : QStringLiteral("Polled|I1X|101"));
        EXPECT_EQ(rowText(2), QStringLiteral("Free|I2X|102"));
        EXPECT_EQ(w->grdCommands->item(0, 2)->text(), answer == 2 ? QStringLiteral("I1") : QStringLiteral("I1X"));
    }
}

TEST_F(CustomCommandEditor, ClosingWithAnInvalidGridStaysOpen)
{
    env().answer = [](const QString &, int) { return 6; }; // Yes, save
    auto w = open();
    // A name without a command cannot be saved, so answering Yes must not close the window and
    // lose the edit.
    type(*w, 0, 1, QStringLiteral("Alone"));
    QTest::mouseClick(w->cmdClose, Qt::LeftButton);
    EXPECT_TRUE(w->isVisible());
    type(*w, 0, 2, QStringLiteral("I1"));
    QTest::mouseClick(w->cmdClose, Qt::LeftButton);
    EXPECT_FALSE(w->isVisible());
    EXPECT_EQ(rowText(1), QStringLiteral("Alone|I1|101"));
}

TEST_F(CustomCommandEditor, ShowsOnlyTheFiftySmallestDataTypes)
{
    for (int i = 1; i <= 52; ++i)
        ASSERT_TRUE(exec(QStringLiteral("INSERT INTO CustomCommands VALUES (?, ?, 'I1', ?)"),
                         {i, QStringLiteral("C%1").arg(i), 300 - i}));
    // Data types run from 299 for C1 down to 248 for C52, so the 50 smallest are 248 to 297, and
    // C1 and C2 stay off the grid. Saving must still leave their rows alone.
    auto w = open();
    EXPECT_EQ(w->nLoadedRows, 50);
    EXPECT_EQ(w->grdCommands->item(0, 1)->text(), QStringLiteral("C52"));
    type(*w, 0, 2, QStringLiteral("I9"));
    QTest::mouseClick(w->cmdSave, Qt::LeftButton);
    EXPECT_EQ(rowText(52), QStringLiteral("C52|I9|248"));
    EXPECT_EQ(rowText(1), QStringLiteral("C1|I1|299"));
}

TEST_F(CustomCommandEditor, OneEditorForTheProgram)
{
    frmCustomCommands *first = frmCustomCommands::Open();
    ASSERT_NE(first, nullptr);
    EXPECT_TRUE(first->isVisible());
    EXPECT_EQ(frmCustomCommands::Open(), first);
    first->close();
    // A deletion posted with deleteLater waits for the event loop, which does not run here, so it
    // is delivered by hand. Do not use first after this line.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    frmCustomCommands *second = frmCustomCommands::Open();
    EXPECT_TRUE(second->isVisible());
    second->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}
