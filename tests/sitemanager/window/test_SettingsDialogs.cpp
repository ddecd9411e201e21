/*
 * Exercises two settings dialogs and the splitting and joining of modem command strings. The
 * dialog tests store values first, let Load read them into the fields, then set texts and click
 * buttons as a user would. What was saved is read back from the settings store, so the check does
 * not rest on the dialog's own fields. Prompts gather in env().prompts and are answered by
 * env().answer, so refusals and questions are compared by their text.
 */
#include "OmbrixFixture.h"
#include "GeneralSettings.h"
#include "ModemInitStrings.h"
#include "SettingsStore.h"
#include "SiteManagerSettings.h"
#include "StringTable.h"
#include "frmAdvSettingsComm.h"
#include "frmUpdtModemInitStr.h"
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>

namespace {
QString setting(const char *section, const char *key)
{
    return SettingsStore::GetSetting(SettingsStore::kApp, QString::fromLatin1(section), QString::fromLatin1(key),
                                     QStringLiteral("<none>"));
}
void store(const char *section, const char *key, const QString &value)
{
    SettingsStore::SaveSetting(SettingsStore::kApp, QString::fromLatin1(section), QString::fromLatin1(key), value);
}
QStringList entries(const QListWidget *list)
{
    QStringList out;
    for (int i = 0; i < list->count(); ++i)
        out << list->item(i)->text();
    return out;
}
}

using SettingsDialogs = OmbrixTest;

TEST(ModemInitStrings, SplitAndJoin)
{
    // A last letter with nothing after it stays on the command before it, as in "Q0E" and "E0Z",
    // and an E without a digit keeps what follows: "V1EX4" gives V1 and EX4. Split drops no
    // character of these texts, so Join gives each of them back.
    const QList<std::pair<QString, QStringList>> cases{
        {"V1E0X4&C1&D2Q0S7=90", {"V1", "E0", "X4", "&C1", "&D2", "Q0", "S7=90"}},
        {"V1EX4", {"V1", "EX4"}},
        {"Q0E", {"Q0E"}},
        {"0V1", {"0", "V1"}},
        {"E0Z", {"E0Z"}},
        {"V", {"V"}},
        {"S0=1[E1", {"S0=1[", "E1"}},
        {"", {}},
    };
    for (const auto &[text, commands] : cases) {
        EXPECT_EQ(ModemInitStrings::Split(text), commands) << text.toStdString();
        EXPECT_EQ(ModemInitStrings::Join(commands), text);
    }
}

TEST_F(SettingsDialogs, ModemStringsAreEditedAsAListAndSavedJoined)
{
    store("System", "ModemInitString1.10", QString());
    frmUpdtModemInitStr w;
    w.Load();
    EXPECT_EQ(entries(w.lstModemInitStrings), QStringList({"V1", "E0", "X4", "&C1", "&D2", "Q0", "S7=90"}));
    EXPECT_EQ(w.windowTitle(), "Ombrix [ " + StringTable::text(4740) + " ]");

    // Refusals: an empty entry box, no selection; the first entry up and the last down do nothing.
    w.btnAdd->click();
    w.btnMoveUp->click();
    w.btnRemove->click();
    // Add with the empty box gives 4746; Move Up and Remove, with no row selected, give 4747 each.
    EXPECT_EQ(env().prompts, QStringList({StringTable::text(4746), StringTable::text(4747), StringTable::text(4747)}));
    w.lstModemInitStrings->setCurrentRow(0);
    w.btnMoveUp->click();
    w.lstModemInitStrings->setCurrentRow(6);
    w.btnMoveDown->click();
    EXPECT_FALSE(w.changed());
    EXPECT_EQ(env().prompts.size(), 3);

    w.lstModemInitStrings->setCurrentRow(1);
    // The selection follows the moved entry to row 2, so a further click would move the same
    // command on.
    w.btnMoveDown->click(); // E0 after X4
    EXPECT_EQ(w.lstModemInitStrings->currentRow(), 2);
    w.lstModemInitStrings->setCurrentRow(6);
    w.btnRemove->click();   // S7=90 gone, no selection left
    EXPECT_EQ(w.lstModemInitStrings->currentRow(), -1);
    w.txtItem->setText("ATZ");
    w.btnAdd->click();
    EXPECT_TRUE(w.txtItem->text().isEmpty());
    w.cmdSave->click();
    // The rows are joined without a separator, and ATZ is stored as it was typed.
    EXPECT_EQ(setting("System", "ModemInitString1.10"), "V1X4E0&C1&D2Q0ATZ");

    // Saved, but the mark stays: Close asks; No closes without writing again.
    env().prompts.clear();
    env().answer = [](const QString &, int) { return 7; };
    w.txtItem->setText("  ");
    // Blanks do not count as an empty box: 4746 does not appear, and the only prompt is the one
    // from Close.
    w.btnAdd->click();
    w.cmdClose->click();
    EXPECT_EQ(env().prompts, QStringList({StringTable::text(4748)}));
    EXPECT_EQ(setting("System", "ModemInitString1.10"), "V1X4E0&C1&D2Q0ATZ");

    // The next read drops the "AT".
    frmUpdtModemInitStr again;
    again.Load();
    // "Q0ATZ" becomes "Q0Z" without its "AT", and the final Z stays on Q0 just as "E0Z" stays
    // whole.
    EXPECT_EQ(entries(again.lstModemInitStrings), QStringList({"V1", "X4", "E0", "&C1", "&D2", "Q0Z"}));
}

TEST_F(SettingsDialogs, AdvancedCommunicationSettingsAcceptOneToFifteen)
{
    store("System", "CommPacketTimeout", "5");
    store("System", "PollingRetryInterval", "10");
    store("Modem", "WaitBeforeSending_Seconds", "2");
    frmAdvSettingsComm d;
    d.Load();
    EXPECT_EQ(d.txtPacketTimeout->text(), "5");
    EXPECT_EQ(d.txtRetryInterval->text(), "10");
    EXPECT_EQ(d.txtFirstCmdReqDelay->text(), "2");
    EXPECT_FALSE(d.changed());
    const QString refusal = StringTable::text(1077).replace("%s1", "1 - 15");

    struct Case {
        const char *text;
        bool accepted;
        const char *shown; // the field after the check
    };
    // The order of the cases matters, since a refused text puts back the last accepted value: "16"
    // shows the 15 before it, and the four refusals after "9 min" show 9. Fractions are rounded,
    // 3.6 to 4 but 2.5 to 2, and text after a leading number is ignored.
    const QList<Case> cases{{"15", true, "15"}, {"16", false, "15"}, {"07", true, "7"}, {"3.6", true, "4"},
                            {"2.5", true, "2"}, {"9 min", true, "9"}, {"", false, "9"}, {"abc", false, "9"},
                            {"0", false, "9"}, {"99999999999", false, "9"}};
    for (QLineEdit *field : {d.txtPacketTimeout, d.txtRetryInterval}) {
        for (const Case &c : cases) {
            SCOPED_TRACE(c.text);
            env().prompts.clear();
            field->setText(QString::fromLatin1(c.text));
            EXPECT_EQ(d.ValidateField(field), c.accepted);
            EXPECT_EQ(field->text(), QString::fromLatin1(c.shown));
            EXPECT_EQ(env().prompts, c.accepted ? QStringList() : QStringList({refusal}));
        }
    }
    // The loop compares with a text built from the string table, so the wording itself is pinned
    // here once.
    EXPECT_EQ(refusal, "The valid range is (1 - 15).");

    // Save writes all three (a negative delay as 0) and clears the mark: closing asks nothing.
    d.txtFirstCmdReqDelay->setText("-3");
    d.cmdSave->click();
    // Both fields still hold the 9 left by "9 min", the last accepted case.
    EXPECT_EQ(General::GetCommPacketTimeout(), 9);
    EXPECT_EQ(General::GetPollingRetryInterval(), 9);
    EXPECT_EQ(setting("Modem", "WaitBeforeSending_Seconds"), "0");
    env().prompts.clear();
    d.close();
    EXPECT_TRUE(env().prompts.isEmpty());
    EXPECT_FALSE(d.isVisible());
}

TEST_F(SettingsDialogs, ClosingRefusesABadFieldAndAsksOnceForAnUnsavedChange)
{
    store("System", "CommPacketTimeout", "20"); // above the range, shown and kept while untouched
    store("System", "PollingRetryInterval", "10");
    frmAdvSettingsComm d;
    d.Load();
    EXPECT_EQ(d.txtPacketTimeout->text(), "20");
    d.txtRetryInterval->setText("16");
    // Closing checks the changed field: 16 is refused, the dialog stays open and the field returns
    // to the loaded 10.
    d.close();
    EXPECT_TRUE(d.isVisible());
    EXPECT_EQ(d.txtRetryInterval->text(), "10");

    env().prompts.clear();
    env().answer = [](const QString &, int) { return 7; }; // No: the change is dropped
    d.txtRetryInterval->setText("12");
    QTest::keyClick(&d, Qt::Key_Escape); // Esc closes through Close
    EXPECT_FALSE(d.isVisible());
    EXPECT_EQ(env().prompts, QStringList({StringTable::text(4819)}));
    EXPECT_EQ(setting("System", "PollingRetryInterval"), "10");
    // The untouched 20 is neither refused nor cut to 15 in the store.
    EXPECT_EQ(setting("System", "CommPacketTimeout"), "20");
}
