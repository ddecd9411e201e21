/*
 * Sets the program-wide state that the storage writers read, and reads back the capture files they
 * leave. SetUp runs the base fixture first, then sets the current site, installs the sink and
 * inserts the site's row. After that, setContext chooses the mode, site and reply time for the
 * writes that follow.
 */
#pragma once
#include "CaptureFile.h"
#include "CaptureFiles.h"
#include "DecodingContext.h"
#include "FollowUpRequests.h"
#include "OmbrixFixture.h"
#include "ReplyTables.h"
#include "SiteSetupRecord.h"
#include "StorageState.h"
#include "ombrixdb.h"
#include <QFile>
#include <QStringList>

// Records what the writers queue.
class RecordingSink : public RequestSink {
public:
    void addRequests(int requester, const QString &text) override { queued << QStringLiteral("%1:%2").arg(requester).arg(text); }
    QStringList queued;
};

// A site (40) with tanks, a decoding context and clean program-wide state for every test.
class StorageTest : public OmbrixTest {
protected:
    static constexpr qint32 kSite = 40;

    void SetUp() override
    {
        OmbrixTest::SetUp();
        CurrentSite().SiteID = kSite;
        dbutil::SetRequestSink(&sink);
        exec(QStringLiteral("INSERT INTO [Site Setup] ([Site ID], [Type]) VALUES (?, '3')"), {kSite});
        setContext(1);
    }
    void TearDown() override
    {
        // The sink is a member of the test object, so the program-wide pointer must not outlast
        // it.
        dbutil::SetRequestSink(nullptr);
        OmbrixTest::TearDown();
    }
    void resetProgramState() override { storage::ResetState(); }
    void setContext(int mode, const QDateTime &when = QDateTime(QDate(2004, 3, 5), QTime(14, 20)), qint32 site = kSite)
    {
        parser::context().ParseSiteID = site;
        parser::context().ParseStorageMode = qint16(mode);
        parser::context().ResponseDate = when;
    }
    qint64 addTank(int number, qint32 site = kSite)
    {
        exec(QStringLiteral("INSERT INTO [Tank Setup Information] ([Site ID], [Tank Number], [Active Flag]) VALUES (?, ?, 2)"),
             {site, number});
        // Plain SQL added the row, so a key cache filled earlier would not hold the new tank.
        ombrixdb::MarkNotLoaded(ombrixdb::KeyCache::Tank);
        return scalar(QStringLiteral("SELECT last_insert_rowid()")).toLongLong();
    }
    QByteArray fileBytes(const QString &kind, qint32 site = kSite)
    {
        CaptureFile::Close();
        QFile f(CaptureFiles::FilePath(kind, site));
        // The marker tells an absent file from an empty one; fileLines returns it as one line.
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
    }
    QStringList fileLines(const QString &kind, qint32 site = kSite)
    {
        const QString text = QString::fromLatin1(fileBytes(kind, site));
        QStringList lines = text.split(QStringLiteral("\r\n"));
        // Text "a\r\n" splits into "a" and an empty string; dropping the latter leaves one line.
        if (!lines.isEmpty() && lines.last().isEmpty())
            lines.removeLast();
        return lines;
    }
    RecordingSink sink;
};
