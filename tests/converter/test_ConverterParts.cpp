// The converter's pure parts: table descriptions, the table list by version, the alarm-type
// statements, port numbers, the modem question's decision and path kinds.
#include "AlarmDBUtilities.h"
#include "DatabasePath.h"
#include "ModemNames.h"
#include "ModemQuestion.h"
#include "OmbrixFixture.h"
#include "TableList.h"
#include "clsAssigns.h"
#include "clsTableAttrib.h"
#include <QFile>
#include <QTemporaryDir>

TEST(TableDescriptions, FieldListTextBracketsEachNameWithOneBlankAfter)
{
    // A list of fields starts with a blank, but no fields at all give an empty text and not a
    // single blank.
    const struct {
        QStringList fields;
        QString text;
    } cases[] = {{{}, QString()}, {{"A"}, " [A] "}, {{"A", "B", "C"}, " [A] , [B] , [C] "}};
    for (const auto &c : cases) {
        clsTableAttrib t(QStringLiteral("T"));
        for (const QString &f : c.fields)
            t.AddField({f, 0});
        EXPECT_EQ(t.GenerateSQLFieldsString(), c.text);
        if (!c.fields.isEmpty())
            EXPECT_EQ(t.GetField(1).Name, c.fields.first());
    }
    // Type is also the tail of DispType, which is why the search text carries its brackets. The
    // result runs from the found name to the last one and has no leading blank.
    clsTableAttrib site(QStringLiteral("Site Setup"));
    for (const char *f : {"Site ID", "Label", "Type", "DispType"})
        site.AddField({QString::fromLatin1(f), 0});
    EXPECT_EQ(site.fieldsFrom(QStringLiteral("[Type]")), QStringLiteral("[Type] , [DispType] "));
}

TEST(TableList, VersionGatesTheTables)
{
    // Turns a version's tables into their places, counted from 1, in the full list of version 9.0,
    // so the expectations below can be short numbers.
    const auto numbers = [](float version) {
        QList<int> out;
        const QStringList all = TableList::tablesFor(9.0f);
        for (const QString &name : TableList::tablesFor(version))
            out << int(all.indexOf(name)) + 1;
        return out;
    };
    // The 18 tables of version 1.0. Version 3.1 adds 9 and 28 to 37, which makes 29, and 4.1 has
    // all 37.
    const QList<int> any = {1, 2, 3, 4, 5, 13, 14, 15, 16, 17, 18, 20, 21, 22, 23, 24, 25, 26};
    EXPECT_EQ(numbers(1.0f), any);
    QList<int> v31 = {1, 2, 3, 4, 5, 9, 13, 14, 15, 16, 17, 18, 20, 21, 22, 23, 24, 25, 26};
    for (int i = 28; i <= 37; ++i)
        v31 << i;
    // Goes through the text as a run does, so a version parsed slightly below its limit would lose
    // tables here.
    EXPECT_EQ(numbers(TableList::versionFromText(QStringLiteral("3.1"))), v31);
    EXPECT_EQ(numbers(TableList::versionFromText(QStringLiteral("4.1"))).size(), 37);
    EXPECT_EQ(TableList::tablesFor(9.0f).size(), 37);
}

TEST(TableList, VersionIsTheLeadingNumberElseOne)
{
    // What follows the number is ignored and a blank before it is skipped. A text that does not
    // start with a number, such as v2, counts as version 1.0 and not as 2.
    const struct {
        const char *text;
        float version;
    } cases[] = {{"4.1", 4.1f}, {"3.0008 beta", 3.0008f}, {"", 1.0f}, {"v2", 1.0f}, {" 2.5", 2.5f}};
    for (const auto &c : cases)
        EXPECT_EQ(TableList::versionFromText(QString::fromLatin1(c.text)), c.version) << c.text;
}

// The order matters: 14 moves to 15 first, which leaves 14 free for the next one down, and 01
// moves to 02 last. No step then puts a row on a number still in use. The text code goes with the
// old type: 6246 with 14 and 6233 with 01.
TEST(AlarmTypeFixes, FourteenStatementsFromTheTopDown)
{
    QStringList sqls;
    ASSERT_TRUE(AlarmDBUtilities::AddZorvAlarmTypeFixes(sqls));
    ASSERT_EQ(sqls.size(), 14);
    EXPECT_EQ(sqls.first(), QStringLiteral("Update [Alarm Type Information] Set [Alarm Type] = '15' Where [Alarm Category] "
                                           "= '59' And [Alarm Type] = '14' And [Alarm Text Code] = 6246"));
    EXPECT_TRUE(sqls.last().contains(QStringLiteral("= '02' Where")));
    EXPECT_TRUE(sqls.last().endsWith(QStringLiteral("= '01' And [Alarm Text Code] = 6233")));
}

TEST(ModemNames, PortNumberOfAPortText)
{
    // Only COM followed by a number gives a port; other texts give no value, which is not the same
    // as port 0.
    const struct {
        const char *text;
        std::optional<int> port;
    } cases[] = {{"COM3", 3}, {"COM12", 12}, {"", std::nullopt}, {"COMX", std::nullopt}, {"ttyS0", std::nullopt}};
    for (const auto &c : cases)
        EXPECT_EQ(ModemNames::portNumber(QString::fromLatin1(c.text)), c.port) << c.text;
    QList<clsModemSettings> modems(3);
    modems[0].ModemName = "A", modems[0].CommPort = "COM2";
    modems[1].ModemName = "B", modems[1].CommPort = "COM3";
    modems[2].ModemName = "C", modems[2].CommPort = "COM3";
    // A name comes back only if exactly one modem uses the port. Two on port 3 and none on port 4
    // both give no value, so the caller cannot tell these cases apart.
    EXPECT_EQ(ModemNames::onlyModemOn(modems, 2), QStringLiteral("A"));
    EXPECT_EQ(ModemNames::onlyModemOn(modems, 3), std::nullopt);
    EXPECT_EQ(ModemNames::onlyModemOn(modems, 4), std::nullopt);
}

TEST(ModemQuestion, SaveAcceptsTheAskedPortOrNone)
{
    using S = ModemQuestion::Save;
    // The missing name is decided first, even though the port would fit. A modem without a port is
    // accepted, and only a different port is refused.
    EXPECT_EQ(ModemQuestion::check(QString(), QStringLiteral("3"), 3), S::NoModemPicked);
    EXPECT_EQ(ModemQuestion::check(QStringLiteral("M"), QStringLiteral("3"), 3), S::Accepted);
    EXPECT_EQ(ModemQuestion::check(QStringLiteral("M"), QString(), 3), S::Accepted);
    EXPECT_EQ(ModemQuestion::check(QStringLiteral("M"), QStringLiteral("4"), 3), S::OtherPort);
    // Takes the bare number, as check() does, and puts COM before it.
    EXPECT_EQ(ModemQuestion::otherPortText(QStringLiteral("Modem A"), QStringLiteral("3")), QStringLiteral("Modem A uses COM3"));
}

TEST(ModemAnswers, FirstAnswerPerPortAndOneBasedItems)
{
    clsAssigns a;
    a.Add(3, QStringLiteral("X"));
    a.Add(4, QString());
    // A second answer for port 3 is kept as an item of its own, but ItemCOM returns the first
    // match, X.
    a.Add(3, QStringLiteral("Y"));
    EXPECT_EQ(a.ItemCOM(3)->strModemName, QStringLiteral("X"));
    EXPECT_EQ(a.ItemCOM(5), nullptr);
    EXPECT_EQ(a.Item(2)->lCOM, 4);
    EXPECT_EQ(a.Item(4), nullptr);
    // There is no item 9, so nothing happens. Removing item 1 takes X away, which leaves two items
    // and lets ItemCOM(3) find Y.
    a.Remove(9);
    a.Remove(1);
    EXPECT_EQ(a.Count(), 2);
    EXPECT_EQ(a.ItemCOM(3)->strModemName, QStringLiteral("Y"));
}

TEST(DatabasePath, KindByHeaderNotByName)
{
    QTemporaryDir dir;
    const auto write = [&](const char *name, const QByteArray &data) {
        QFile f(dir.filePath(QString::fromLatin1(name)));
        f.open(QIODevice::WriteOnly);
        f.write(data);
        return f.fileName();
    };
    // The endings are swapped on purpose, SQLite content in an .mdb file and Access content in a
    // .db file, so a check by name would get both wrong.
    const QString sqlite = write("a.mdb", QByteArray("SQLite format 3\0", 16) + QByteArray(84, '\0'));
    const QString access = write("b.db", QByteArray("\0\1\0\0Standard Jet DB\0", 20) + QByteArray(80, '\0'));
    const QString text = write("c.db", "hello");
    EXPECT_EQ(DatabasePath::kindOf(sqlite), DatabasePath::Kind::Sqlite);
    EXPECT_EQ(DatabasePath::kindOf(access), DatabasePath::Kind::Access);
    EXPECT_EQ(DatabasePath::kindOf(text), DatabasePath::Kind::None);
    // A folder gives None like any other unreadable content, so callers need no check of their own
    // before asking.
    EXPECT_EQ(DatabasePath::kindOf(dir.path()), DatabasePath::Kind::None);
    EXPECT_TRUE(DatabasePath::IsValidDatabasePath(sqlite));
    EXPECT_FALSE(DatabasePath::IsValidDatabasePath(access));
    // An Access file is valid only when the caller asks for it with the second argument; by
    // default only SQLite passes.
    EXPECT_TRUE(DatabasePath::IsValidDatabasePath(access, true));
    EXPECT_TRUE(DatabasePath::sameFile(sqlite, dir.path() + QStringLiteral("/./a.mdb")));
    // File names differ by case here, so this path names no existing file.
    EXPECT_FALSE(DatabasePath::sameFile(sqlite, dir.path() + QStringLiteral("/A.MDB")));
    // The file does not exist, so the PC edition is told by the path alone and not by content.
    EXPECT_TRUE(DatabasePath::isPcEditionPath(QStringLiteral("/x/jqx-pc32.db")));
}
