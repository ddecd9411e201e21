#pragma once
#include "OmbrixFixture.h"
#include "RepliesState.h"
#include "ReplyBuilder.h"
#include <QByteArray>
#include <QString>

// A database with site 21 "Delta" (serial, tanks 1..4) as the current site and site 22 "Echo"
// (tanks 1..2), with every program-wide table of the reply road back at its start values.
inline constexpr qint32 kSite = 21, kOtherSite = 22;

class SetupDecoderTest : public OmbrixTest {
protected:
    void SetUp() override;
    void resetProgramState() override { replies::ResetState(); }

    // Checks and dispatches a reply as a set-up collection does; false when the check refused it.
    bool dispatch(const QByteArray &reply, qint16 mode = 1, bool display = true, qint32 site = kSite);
    bool computer(const QByteArray &command, const QByteArray &data, qint16 mode = 1, bool display = true);
    bool m2(const QByteArray &echo, const QByteArray &data, qint16 mode = 1, bool display = true);

    QVariant siteColumn(const QString &column, qint32 site = kSite);
    QVariant tankColumn(int tank, const QString &column, qint32 site = kSite);
    // The site's capture file of a kind, lines without their CR LF.
    QStringList captureLines(const QString &kind, qint32 site = kSite);
};

namespace rb = ReplyBuilder;
inline QByteArray f32(float v) { return rb::single(v); }
