// The enumerations of the contract: the C++ header and the interface XML agree.
#include "TrellonServerExTypes.h"
#include <QDomDocument>
#include <QFile>
#include <QMap>
#include <gtest/gtest.h>

namespace {
using Members = QMap<QString, int>;
// Takes the key from the enumerator's spelling and the number from the compiler, so the name and
// its value cannot drift apart in this table.
#define M(x) {QStringLiteral(#x), int(x)}

// Listed by hand, as C++ cannot enumerate the members of an enum. A member added to the contract
// has to be added here and in the XML; one that is in the header alone goes unnoticed by the test.
const QMap<QString, Members> &header()
{
    static const QMap<QString, Members> h{
        {"TOleAbortStatus", {M(oasAborted), M(oasUnableToAbort)}},
        {"TOleLength", {M(olMeter), M(olCentimeter), M(olMillimeter), M(olYard), M(olFeet), M(olInches), M(olKilometers), M(olMiles)}},
        {"TOleVolume", {M(ovGallons), M(ovLiters), M(ovImperialGallons)}},
        {"TOlePressure", {M(opPascals), M(opAtmospheres), M(opBar), M(opPSI), M(opTorr)}},
        {"TOleTemperature", {M(oteCelsius), M(oteFahrenheit), M(oteKelvin)}},
        {"TOleCType", {M(oCOM_PORT), M(oIP), M(oMODEM)}},
        {"TOleParity", {M(optNone), M(optOdd), M(optEven), M(optMark), M(optSpace)}},
        {"TOleEType", {M(oetQV), M(oetVARROW), M(oetNRV5000), M(oetNRV9000), M(oetLQT), M(oetHALVIX), M(oetHALVIX1000),
                       M(oetJQXM1), M(oetJQXM2), M(oetJQXM5)}},
        {"TOleArchiveType", {M(oatLineLeakArchive), M(oatDeliveryArchive), M(oatTankLeakArchive), M(oatInventoryArchive),
                             M(oatStatTankLeakArchive), M(oatReconArchive), M(oatDispensedArchive), M(oatNozzleArchive),
                             M(oatAlarmsArchive)}},
        {"TOleStatusType", {M(ostAbortStatus), M(ostCallStatus), M(ostConfigStatus), M(ostConnectStatus)}},
        {"TOleCallStatus", {M(ocrConnectionEstablished), M(ocrConnectionFailed)}},
        {"TOleConfigStatus", {M(ocfConfigSend), M(ocfConfigReceived), M(ocfError)}},
        {"TOleClientConnectStatus", {M(occAborted), M(occInvalidParameter), M(occRetrying), M(occDialing),
                                     M(occInitializingModem), M(occConnecting), M(occCarrierDetect), M(occProtocolConnect),
                                     M(occConnected), M(occBusy), M(occTimedOut), M(occNoAnswer), M(occDisconnected),
                                     M(occSocketError), M(occResourceInUse), M(occNoDialTone), M(occInvalidResource),
                                     M(occAlreadyConnected), M(occHeartBeat)}},
        {"TOleWaitForConnectEType", {M(owcQV), M(owcNotQV)}},
    };
    return h;
}
}

TEST(Contract, EnumerationsOfTheXmlMatchTheHeader)
{
    QFile f(OMBRIX_SOURCE_DIR "/shared/trellonclient/ICoTrellonServerExIntf.xml");
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    QDomDocument doc;
    // The cast accepts both the plain bool and the result object that setContent() returns,
    // depending on the Qt version.
    ASSERT_TRUE(bool(doc.setContent(&f)));
    QMap<QString, Members> xml;
    const QString prefix = QStringLiteral("ombrix.TrellonServerEx.Enum.");
    const QDomNodeList annotations = doc.elementsByTagName("annotation");
    for (int i = 0; i < annotations.size(); ++i) {
        const QDomElement a = annotations.at(i).toElement();
        // Annotations with other names serve other purposes in the XML and are passed over.
        if (!a.attribute("name").startsWith(prefix))
            continue;
        Members m;
        // The value is a list of pairs parted by spaces: "optOdd=1" gives the key optOdd and the
        // number 1. Text that is no number would count as 0.
        for (const QString &pair : a.attribute("value").split(' ', Qt::SkipEmptyParts))
            m.insert(pair.section('=', 0, 0), pair.section('=', 1).toInt());
        // Cutting the prefix leaves the bare enumeration name, such as TOleParity, which is the
        // key used in header().
        xml.insert(a.attribute("name").mid(prefix.size()), m);
    }
    // Compares whole maps, so an enumeration or member missing on either side fails as a wrong
    // number does; the order in the XML has no effect.
    EXPECT_EQ(xml, header());
}
