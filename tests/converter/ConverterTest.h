#pragma once
#include "ConversionDriver.h"
#include "OmbrixFixture.h"
#include <QHash>
#include <QVariant>
#include <functional>

// The converter window's side of a run, recorded; modem questions answered from `answers`.
class RecordingView : public ConversionView {
public:
    QStringList statuses;
    QList<int> questions;
    QHash<int, QString> answers;
    QList<clsModemSettings> modems;
    int value = 0, maximum = 1;

    void showStatus(const QString &text) override { statuses << text; }
    void setProgressMaximum(int m) override { maximum = m; }
    void setProgressValue(int v) override { value = v; }
    int progressValue() const override { return value; }
    int progressMaximum() const override { return maximum; }
    // Runs while a question waits for its answer.
    std::function<void(int lCOM)> whileAsked;
    QString askModem(int lCOM) override
    {
        questions << lCOM;
        if (whileAsked)
            whileAsked(lCOM);
        return answers.value(lCOM);
    }
    QList<clsModemSettings> installedModems() const override { return modems; }
};

// Old and new database files made from SQL scripts, converted through the real ODBC driver.
class ConverterTest : public OmbrixTest {
protected:
    ConverterTest() { openDatabase = false; }
    // A database file at `path` made from the script (a fixture of tests/fixtures/converter, or text).
    static void makeDatabase(const QString &path, const QString &script);
    static QString fixture(const QString &name);
    // A fresh template database below the base folder.
    QString freshTemplate(const QString &name = QStringLiteral("new.db"));
    // An old database from a fixture, at `name` below the base folder.
    QString oldDatabase(const QString &fixtureName, const QString &name = QString());
    // The first column of the first row; invalid when none.
    static QVariant value(const QString &file, const QString &sql, const QVariantList &params = {});
    static QList<QVariantList> rows(const QString &file, const QString &sql, const QVariantList &params = {});
    static int rowCount(const QString &file, const QString &table, const QString &where = QString());
    static QByteArray bytes(const QString &file);

    ConversionDriver::Outcome convert(const QString &oldPath, const QString &newPath, int type = 0)
    {
        return driver.Convert(type, oldPath, newPath);
    }

    RecordingView view;
    ConversionDriver driver{view};
};
