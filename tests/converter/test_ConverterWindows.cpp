// frmMain and frmModem driven offscreen through their controls.
#include "ConverterTest.h"
#include "SettingsStore.h"
#include "StringTable.h"
#include "frmMain.h"
#include "frmModem.h"
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QtTest/QTest>
#include <functional>

namespace {
template <typename T> T *child(QWidget *w, const char *name)
{
    T *c = w->findChild<T *>(QLatin1String(name));
    EXPECT_NE(c, nullptr) << name;
    return c;
}

// Runs `act` on the modal dialog once it is up.
void whenModal(std::function<void(QWidget *)> act)
{
    QTimer::singleShot(0, [act] {
        QTRY_VERIFY_WITH_TIMEOUT(QApplication::activeModalWidget() != nullptr, 5000);
        QWidget *dlg = QApplication::activeModalWidget();
        act(dlg);
        if (auto *d = qobject_cast<QDialog *>(dlg); d && d->isVisible())
            d->reject(); // never left waiting
    });
}
}

TEST_F(ConverterTest, MainWindowChecksPathsAndFollowsTheTypedPathForThePcEdition)
{
    frmMain w;
    w.show();
    EXPECT_EQ(w.windowTitle(), "Ombrix " + LoadResString(4790));
    auto *txtOld = child<QLineEdit>(&w, "txtOldDBPath");
    auto *txtNew = child<QLineEdit>(&w, "txtNewDBPath");
    EXPECT_EQ(txtNew->text(), env().base() + "/data/Ombrix.db");
    // The preset new database that the set-up has not made yet is named at once.
    EXPECT_EQ(child<QLabel>(&w, "lblStatus")->text(),
              env().base() + "/data/Ombrix.db does not exist yet: ombrix_setupdb creates it (or name another new database).");
    const QString fresh = freshTemplate();
    txtNew->setText(fresh);
    child<QPushButton>(&w, "cmdConvert")->click();
    EXPECT_EQ(env().prompts, QStringList{"No file is named.\n\n" + LoadResString(4796)});
    EXPECT_EQ(child<QLabel>(&w, "lblStatus")->text(), "The new database was left unchanged: No file is named.");

    // Browsing a PC-edition file says so; a plain path typed afterwards is converted as a plain one.
    const QString pc = oldDatabase("old-pc.sql", "JQX-PC.db");
    w.openFileName = [&](QWidget *, const QString &, const QString &) { return pc; };
    child<QPushButton>(&w, "cmdBrowseOldDB")->click();
    EXPECT_EQ(txtOld->text(), pc);
    EXPECT_EQ(env().prompts.last(), LoadResString(6035));
    txtOld->setText(oldDatabase("old-1.0.sql", "plain.db"));
    QString asked;
    whenModal([&](QWidget *dlg) { // its modem site on COM2: the question, declined
        asked = child<QLabel>(dlg, "lblPrompt")->text();
        child<QPushButton>(dlg, "cmdNone")->click();
    });
    child<QPushButton>(&w, "cmdConvert")->click();
    EXPECT_EQ(asked, "Select Modem for COM2");
    EXPECT_EQ(value(fresh, "SELECT [Modem Name] FROM [Site Setup] WHERE [Site ID] = 4"), QString(""));
    EXPECT_EQ(child<QLabel>(&w, "lblStatus")->text(), LoadResString(4800));
    EXPECT_EQ(rowCount(fresh, "Site Setup", "[Site ID] = 2"), 0);
    // And a PC-edition path typed by hand is one.
    txtOld->setText(pc);
    child<QPushButton>(&w, "cmdConvert")->click();
    EXPECT_EQ(rowCount(fresh, "Site Setup", "[Site ID] = 2"), 1);

    // A cancelled old-database dialog empties the old path, a cancelled new one keeps the new path.
    w.openFileName = [](QWidget *, const QString &, const QString &) { return QString(); };
    child<QPushButton>(&w, "cmdBrowseOldDB")->click();
    child<QPushButton>(&w, "cmdBrowseNewDB")->click();
    EXPECT_TRUE(txtOld->text().isEmpty());
    EXPECT_EQ(txtNew->text(), fresh);
}

TEST_F(ConverterTest, ModemQuestionThroughItsWindow)
{
    SettingsStore::SaveSetting("Ombrix", "Modem", "ModemCount", "2");
    SettingsStore::SaveSetting("Ombrix", "Modem", "Model0", "Modem A");
    SettingsStore::SaveSetting("Ombrix", "Modem", "AttachedTo0", "COM3");
    SettingsStore::SaveSetting("Ombrix", "Modem", "Model1", "Loose Modem");
    frmModem q;
    q.lCOM = 4;
    whenModal([this](QWidget *dlg) {
        EXPECT_EQ(child<QLabel>(dlg, "lblPrompt")->text(), "Select Modem for COM4");
        child<QPushButton>(dlg, "cmdSave")->click(); // nothing picked: stays open, no message
        EXPECT_TRUE(dlg->isVisible());
        EXPECT_TRUE(env().prompts.isEmpty());
        auto *modems = child<QComboBox>(dlg, "cmbModemList");
        modems->setCurrentIndex(0);
        emit modems->activated(0);
        child<QPushButton>(dlg, "cmdSave")->click(); // a modem on COM3: refused
        EXPECT_EQ(env().prompts, QStringList{"Modem A uses COM3"});
        EXPECT_TRUE(dlg->isVisible());
        modems->setCurrentIndex(1);
        emit modems->activated(1);
        auto *ports = child<QComboBox>(dlg, "cmbComPort");
        EXPECT_EQ(ports->currentText(), "COM4"); // the asked port's entry
        emit ports->activated(ports->currentIndex());
        child<QPushButton>(dlg, "cmdSave")->click();
    });
    q.exec();
    EXPECT_EQ(q.strModem, "Loose Modem");

    whenModal([](QWidget *dlg) { QTest::keyClick(dlg, Qt::Key_Escape); });
    q.exec();
    EXPECT_TRUE(q.strModem.isEmpty());
}
