#pragma once
#include "OmbrixFixture.h"
#include "RepliesState.h"
#include "parser.h"
#include "ReplyBuilder.h"
#include <QByteArray>
#include <QString>

// A database with two sites (11 "Alpha" with tanks 1..4, 12 "Beta" with tanks 1..2), site 11 as
// the current site, and every program-wide table of the reply road back at its start values.
inline constexpr qint32 kSite = 11, kOtherSite = 12;

class HistoryDecoderTest : public OmbrixTest {
protected:
    void SetUp() override;
    void resetProgramState() override { replies::ResetState(); }

    // Checks a reply and dispatches it as the site window and the poller do (its outcome in
    // lastOutcome); false when the check refused it.
    bool dispatch(const QByteArray &reply, qint16 mode = 1, bool display = false, qint32 site = kSite);
    // A computer-format reply for the command ("i20100") with these data records.
    bool computer(const QByteArray &command, const QByteArray &data, qint16 mode = 1, bool display = false,
                  qint32 site = kSite, const QByteArray &date = "0512311430");
    bool m2(const QByteArray &echo, const QByteArray &data, qint16 mode = 1, bool display = false, qint32 site = kSite);

    // The capture file of a kind for a site ("" when there is none); lines without their CR LF.
    QStringList captureLines(const QString &kind, qint32 site = kSite);
    bool captureExists(const QString &kind, qint32 site = kSite);

    qint64 tankId(int tank, qint32 site = kSite);
    parser::DispatchOutcome lastOutcome;
    void addSensor(int number, int type, qint32 site = kSite);
    void addLine(int number, int type, qint32 site = kSite);
};

// Field texts for test replies.
namespace rb = ReplyBuilder;
inline QByteArray f32(float v) { return rb::single(v); }
