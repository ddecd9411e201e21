#pragma once
// What the reply decoder fixtures share: the program-wide tables of the reply road put back at
// their start values, a reply checked and dispatched, and a capture file read back.
// Header only: the test support library does not link the replies library; the tests that
// include this header do.
#include "CaptureFiles.h"
#include "ConsoleSetupModel.h"
#include "CustomAlarmLabels.h"
#include "DecodingContext.h"
#include "SiteSetupRecord.h"
#include "TankSetupArrays.h"
#include "decoders/InventoryDecoders.h"
#include "decoders/LastCommandSent.h"
#include "ombrixdb.h"
#include "parser.h"
#include <QByteArray>
#include <QFile>
#include <QString>
#include <QStringList>

namespace ReplyRoad {

// The decoding context, the console model, the site record and arrays, the live tank values,
// the capture owners, the last command and the key caches.
inline void resetState()
{
    parser::resetContext();
    parser::setDecoderObserver({});
    ombrixdb::ResetKeyCaches();
    consoleSetupModel() = ConsoleSetupModel{};
    CurrentSite() = SiteSetupRecord{};
    CustomAlarmLabels() = CustomAlarmLabelTable{};
    TankSetupArrays() = TankSetupArrayTable{};
    decoders::tank::LiveTankValues() = decoders::tank::LiveTankValueTable{};
    CaptureFiles::LineTestCaptureOwner() = 0;
    CaptureFiles::SensorCaptureOwner() = 0;
    LastCommandSent().clear();
}

// Checks a reply and dispatches it; false when the check refused it.
inline bool dispatch(qint32 site, qint16 mode, bool display, const QByteArray &reply)
{
    return parser::CheckAndDispatch(site, mode, display, reply, ReplyEndStrings{});
}

// The site's capture file of a kind, lines without their CR LF (none when there is no file).
inline QStringList captureLines(const QString &kind, qint32 site)
{
    QFile f(CaptureFiles::FilePath(kind, site));
    if (!f.open(QIODevice::ReadOnly))
        return {};
    QStringList lines = QString::fromLatin1(f.readAll()).split(QStringLiteral("\r\n"));
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    return lines;
}

}
