#include "SystemSetupDecoders.h"

namespace decoders {
namespace system {

void ParseSystemRevision(const QByteArray &reply, qint32 endPosition)
{
    (void)reply; (void)endPosition;
}

void ParseSystemFeatures905(const QByteArray &reply, qint32 endPosition)
{
    (void)reply; (void)endPosition;
}

void ParseSoftwareVersion(const QByteArray &reply, qint32 endPosition)
{
    (void)reply; (void)endPosition;
}

void ParseFeatureBits(bool displayFlag, const QByteArray &reply, qint32 endPosition)
{
    (void)displayFlag; (void)reply; (void)endPosition;
}

void ParseDPXThreshold(const QByteArray &reply, qint32 endPosition, qint16 functionCode)
{
    (void)reply; (void)endPosition; (void)functionCode;
}

void ParseDPXOffset(const QByteArray &reply, qint32 endPosition, qint16 functionCode)
{
    (void)reply; (void)endPosition; (void)functionCode;
}

void ParseShiftTimes(const QByteArray &reply)
{
    (void)reply;
}

void ParseHvbText790(const QByteArray &reply, qint32 endPosition, qint16 functionCode)
{
    (void)reply; (void)endPosition; (void)functionCode;
}

void ParseHvbText792(const QByteArray &reply, qint32 endPosition, qint16 functionCode)
{
    (void)reply; (void)endPosition; (void)functionCode;
}

void ParseShiftSetting793(const QByteArray &reply, qint32 endPosition, qint16 functionCode)
{
    (void)reply; (void)endPosition; (void)functionCode;
}

void ParseHeaderLine(bool displayFlag, const QByteArray &reply, qint32 endPosition, qint16 item)
{
    (void)displayFlag; (void)reply; (void)endPosition; (void)item;
}

void ParseSystemUnits(bool displayFlag, const QByteArray &reply, qint32 endPosition)
{
    (void)displayFlag; (void)reply; (void)endPosition;
}

void ParseSystemUnits517(bool displayFlag, const QByteArray &reply, qint32 endPosition)
{
    (void)displayFlag; (void)reply; (void)endPosition;
}

void ParseSystemType50F(const QByteArray &reply, qint32 endPosition)
{
    (void)reply; (void)endPosition;
}

void ParseCommModuleConfiguration(const QByteArray &reply, qint32 endPosition)
{
    (void)reply; (void)endPosition;
}

void ParseCommModuleLabels(const QByteArray &reply, qint32 endPosition)
{
    (void)reply; (void)endPosition;
}

void ParseContactLabels(const QByteArray &reply, qint32 endPosition)
{
    (void)reply; (void)endPosition;
}

void ParseCommPortETX531(bool displayFlag, const QByteArray &reply, qint32 endPosition)
{
    (void)displayFlag; (void)reply; (void)endPosition;
}

void ParseCommPortETX871(bool displayFlag, const QByteArray &reply, qint32 endPosition)
{
    (void)displayFlag; (void)reply; (void)endPosition;
}

void ParseDisplayETX(bool displayFlag, const QByteArray &reply, qint32 endPosition)
{
    (void)displayFlag; (void)reply; (void)endPosition;
}

void ParseComputerETX(bool displayFlag, const QByteArray &reply, qint32 endPosition)
{
    (void)displayFlag; (void)reply; (void)endPosition;
}

void ParseMassDensityFlag(bool displayFlag, const QByteArray &reply, qint32 endPosition)
{
    (void)displayFlag; (void)reply; (void)endPosition;
}

void ParseMassDensityFlag545(bool displayFlag, const QByteArray &reply, qint32 endPosition)
{
    (void)displayFlag; (void)reply; (void)endPosition;
}

void ParseM2Header(bool displayFlag, const QByteArray &reply, qint32 endPosition, qint16 item)
{
    (void)displayFlag; (void)reply; (void)endPosition; (void)item;
}

void ParseM2Identification(const QByteArray &reply, qint32 endPosition)
{
    (void)reply; (void)endPosition;
}
}
}
