// The contract file of ombrix_eMS: its members in order with their documentation strings.
#include "OmbrixFixture.h"
#include <QDomDocument>
#include <QFile>

namespace {
// The document is static, so the file is parsed on the first call and later calls read the same
// tree. EXPECT is used here because gtest's ASSERT macros need a function returning void; after a
// failed load the test stops at its first null method instead.
QDomElement contract()
{
    static QDomDocument doc;
    if (doc.isNull()) {
        QFile f(QStringLiteral(OMBRIX_SOURCE_DIR "/mailer/clsSenderApi.xml"));
        EXPECT_TRUE(f.open(QIODevice::ReadOnly));
        EXPECT_TRUE(doc.setContent(&f));
    }
    return doc.documentElement().firstChildElement("interface");
}

// Looks only at the direct annotation children of e, so the interface's own text is not mixed up
// with that of its methods. A missing annotation gives a null QString, which compares equal to "",
// so Release passes without one.
QString docOf(const QDomElement &e)
{
    for (QDomElement a = e.firstChildElement("annotation"); !a.isNull(); a = a.nextSiblingElement("annotation"))
        if (a.attribute("name") == "ombrix_eMS.Doc")
            return a.attribute("value");
    return {};
}
}

TEST(SenderContract, MembersInOrderWithTheirDocumentation)
{
    // Begins with a blank while the texts it is joined to end in one, so the contract must hold
    // two blanks there. Texts are compared character by character, so a change of wording has to
    // be made on both sides.
    const QString xml = " The XML format arguments are part of the API documentation";
    const std::pair<const char *, QString> members[] = {
        {"Connect", "It should be called right after instantiation of the Mail Sender object.  It initializes Forms and launches the Sender Aplication."},
        {"Disconnect", "It should be called in order to release resources taken by the Mail Sender object.  This is usually done right before setting the Clients reference to the Mail Sender object to Nothing."},
        {"PushAlarm", "It Pushes any New Alarms that a client needs the Mail Sender object to process. " + xml},
        {"SendPendingMessages", "It attempts to fire the internal Mail Sender object timer to have messages in the Pending state sent to their destinations."},
        {"ConfigLock", "It attempts to signal the Mail Sender object that the Database Tables and/or registry entries are being updated."},
        {"ConfigRelease", "It attempts to signal the Mail Sender object that the Database Tables and/or registry entries are Done being updated."},
        {"TestServer", "It forwards the Mail Sender a Domain Name/Address and Port combination so that they can be verified as an SMTP server. " + xml},
        {"ClearCurrentLog", "It Clears the Audit Trail Log that is currently being viewed by the user. " + xml},
        {"ClearSelectedEntry", "It Clears the Audit Trail Entry that is currently Selected by the user. " + xml},
        {"Release", ""},
        {"PushAlarmNamingUnstored", ""},
    };
    const QDomElement iface = contract();
    EXPECT_EQ(iface.attribute("name"), "ombrix_eMS.clsSenderApi");
    EXPECT_EQ(docOf(iface), "API to Ombrix's E-mail Sender Engine");
    QDomElement m = iface.firstChildElement("method");
    // m walks the method elements in step with the table, so a member moved, added or removed
    // fails here or at the null check after the loop.
    for (const auto &[name, doc] : members) {
        ASSERT_FALSE(m.isNull()) << name;
        EXPECT_EQ(m.attribute("name"), name);
        EXPECT_EQ(docOf(m), doc) << name;
        // indexOf gives -1 for a name outside the list: PushAlarm yields true and must begin with
        // an int out argument, Connect yields false and must not.
        const bool returnsStatus = QStringList{"Connect", "Disconnect", "Release"}.indexOf(name) < 0;
        const QDomElement out = m.firstChildElement("arg");
        EXPECT_EQ(!out.isNull() && out.attribute("direction") == "out" && out.attribute("type") == "i", returnsStatus) << name;
        m = m.nextSiblingElement("method");
    }
    EXPECT_TRUE(m.isNull());
    QStringList properties;
    for (QDomElement p = iface.firstChildElement("property"); !p.isNull(); p = p.nextSiblingElement("property")) {
        properties << p.attribute("name");
        EXPECT_EQ(p.attribute("type"), "i");
        EXPECT_EQ(p.attribute("access"), "read");
    }
    EXPECT_EQ(properties, QStringList({"RetStatFailed", "RetStatOK"}));
}
