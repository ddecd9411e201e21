/*
 * Decides whether a configuration image read from a QV replaces the locally stored one.
 * ProcessConfig takes the version byte from the image, lets the base class compare it with the
 * stored version, and picks a message and an action by event type; storing goes through the
 * inherited ExtractData. StoredSignature is consulted only when the versions are equal. The
 * closing step, which settles the image size and calls OnConfigDone, runs whether processing
 * succeeds or throws.
 */
#include "uQVBinaryFile.h"
#include "uExceptions.h"
#include "uStrings.h"

using uStrings::Fmt;

int TQVBinaryFile::StoredSignature()
{
    try {
        QString v;
        DS.ReadConfigDataStore(QStringLiteral("StationQVSetup"), QStringLiteral("0"), QStringLiteral("Signature"), v);
        bool ok = false;
        const int s = v.trimmed().toInt(&ok);
        return ok ? s : -1;
    } catch (...) {
        return -1;
    }
}

int TQVBinaryFile::ProcessConfig(const QByteArray &image, int lastIndex, QString &message, bool &sendFlag, int &imageSize)
{
    Q_UNUSED(lastIndex);
    message.clear();
    sendFlag = false;
    imageSize = -1;
    int result = 0;
    auto finish = [&] {
        if (imageSize == -1)
            imageSize = image.size() < 8 ? 0 : ConfigSize(image);
        if (OnConfigDone)
            OnConfigDone();
    };
    try {
        // An image of two bytes or fewer has no version byte and counts as version 0.
        const int v = image.size() > 2 ? quint8(image[2]) : 0;
        result = CompareVersion(v);
        const int stored = DBVersion();
        const QString unsupported = Fmt(QStringLiteral("Version %d is not supported. You will need to upgrade to version %d or higher."), {v, 12});
        const QString older = Fmt(QStringLiteral("Version %d (retrieved from QV) is older than version %d (previously retrieved)."), {v, stored});
        const QString noChanges = QStringLiteral("No user changes to send.");
        const QString noAction = QStringLiteral("Configuration signatures did not match, NO action was taken.");
        // ConfigSignature yields 0 to 65535, so the -1 that StoredSignature gives for an
        // unreadable value never matches and the image counts as changed.
        auto equal = [&] { return int(ConfigSignature(image)) == StoredSignature(); };
        auto store = [&] { ExtractData(image); };
        switch (EventType) {
        case etNone:
            switch (result) {
            case 0:
                if (equal()) {
                    message = noChanges;
                } else {
                    message = QStringLiteral("Configuration signatures did not match, local data WAS updated.");
                    store();
                }
                break;
            case 1: message = QStringLiteral("Configuration version was old, local data WAS updated."); store(); break;
            case 2: message = QStringLiteral("Local configuration updated."); store(); break;
            case -99: message = unsupported; break;
            default: message = older; break;
            }
            break;
        // A download stores the image whatever the comparison says, even for an older version, and
        // leaves the message empty.
        case etDownload: store(); break;
        case etSafe:
            switch (result) {
            case 0: message = equal() ? noChanges : noAction; break;
            case 1: message = QStringLiteral("Local configuration version was old, NO action was taken."); break;
            case 2: message = QStringLiteral("Local configuration updated."); store(); break;
            case -99: message = unsupported; break;
            default: message = older; break;
            }
            break;
        // An upload leaves the local data alone: the image serves only for the comparison and the
        // message.
        case etUpload: message = (result == 0 || result == -99) ? noChanges : noAction; break;
        }
    } catch (...) {
        finish();
        throw;
    }
    finish();
    return result;
}
