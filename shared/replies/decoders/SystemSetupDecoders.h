#pragma once
#include <QByteArray>
#include <QString>
#include <QtGlobal>
#include <stdexcept>

// The console's own set-up: identification, features, units, headers, shifts, ports and end characters.
// Decoders trap their own errors: the first one ends the decoding of the reply, and what was
// handed to a writer before stays stored. They read the decoding context (DecodingContext.h).
namespace decoders {
namespace system {
void ParseSystemRevision(const QByteArray &reply, qint32 endPosition);
void ParseSystemFeatures905(const QByteArray &reply, qint32 endPosition);
void ParseSoftwareVersion(const QByteArray &reply, qint32 endPosition);
void ParseFeatureBits(bool displayFlag, const QByteArray &reply, qint32 endPosition);
void ParseDPXThreshold(const QByteArray &reply, qint32 endPosition, qint16 functionCode);
void ParseDPXOffset(const QByteArray &reply, qint32 endPosition, qint16 functionCode);
void ParseShiftTimes(const QByteArray &reply);
void ParseHvbText790(const QByteArray &reply, qint32 endPosition, qint16 functionCode);
void ParseHvbText792(const QByteArray &reply, qint32 endPosition, qint16 functionCode);
void ParseShiftSetting793(const QByteArray &reply, qint32 endPosition, qint16 functionCode);
void ParseHeaderLine(bool displayFlag, const QByteArray &reply, qint32 endPosition, qint16 item);
void ParseSystemUnits(bool displayFlag, const QByteArray &reply, qint32 endPosition);
void ParseSystemUnits517(bool displayFlag, const QByteArray &reply, qint32 endPosition);
void ParseSystemType50F(const QByteArray &reply, qint32 endPosition);
void ParseCommModuleConfiguration(const QByteArray &reply, qint32 endPosition);
void ParseCommModuleLabels(const QByteArray &reply, qint32 endPosition);
void ParseContactLabels(const QByteArray &reply, qint32 endPosition);
void ParseCommPortETX531(bool displayFlag, const QByteArray &reply, qint32 endPosition);
void ParseCommPortETX871(bool displayFlag, const QByteArray &reply, qint32 endPosition);
void ParseDisplayETX(bool displayFlag, const QByteArray &reply, qint32 endPosition);
void ParseComputerETX(bool displayFlag, const QByteArray &reply, qint32 endPosition);
void ParseMassDensityFlag(bool displayFlag, const QByteArray &reply, qint32 endPosition);
void ParseMassDensityFlag545(bool displayFlag, const QByteArray &reply, qint32 endPosition);
void ParseM2Header(bool displayFlag, const QByteArray &reply, qint32 endPosition, qint16 item);
void ParseM2Identification(const QByteArray &reply, qint32 endPosition);

// The error CompareVersionString raises for an unknown mode (number 1001).
class VersionCompareError : public std::runtime_error {
public:
    explicit VersionCompareError(qint32 mode);
    qint32 number() const { return 1001; }
    QString source() const { return QStringLiteral("CompareVersionString"); }
    QString description() const;

private:
    qint32 m_mode;
};

// Compares console software versions ("9A" < "10A"): mode 0 first < second, 1 equal, 2 first >
// second, 3 first >= second, 4 first <= second; any other mode raises VersionCompareError.
bool CompareVersionString(const QString &first, const QString &second, qint32 mode);

// The working-text routines of the i907 decoder; those that take characters raise
// utilities::FieldError when fewer remain.
QByteArray TakeText(qint32 n, QByteArray &w);
qint16 TakeHexByte(qint32 n, QByteArray &w);
// n characters read as a hexadecimal count, then that many characters, returned.
QByteArray ReadCountedText(QByteArray &w, qint32 n);
void DropChars(qint32 start, qint32 n, QByteArray &w);
void StripControlChars(QByteArray &w);
}
}
