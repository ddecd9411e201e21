// Blanks in a decimal field are a value: a reply whose field is blank-padded ("2 ", " 2") or all
// blank stores, through the real reply road into the database, exactly what the same reply with
// the digits written out ("02", "00") stores, and no decoder stops.
#include "HistoryFixture.h"
#include "OmbrixADODB.h"
#include <QSqlQuery>
#include <QSqlRecord>

namespace {
struct Family {
    const char *name;
    QByteArray command;
    QByteArray first, middle, last; // three records; "%%" in the middle one is the field
    const char *table;
};

void PrintTo(const Family &f, std::ostream *os) { *os << f.name; }

QByteArray values(std::initializer_list<float> vs)
{
    QByteArray r = rb::hex(quint32(vs.size()), 2);
    for (float v : vs) r += f32(v);
    return r;
}

const QList<Family> &families()
{
    static const QList<Family> list = {
        // tank, product, status, value count, values
        {"tanks", "i20100", "01A000001" + f32(1000), "%%A000001" + f32(2000), "03A000001" + f32(3000), "[Inventory Data]"},
        // tank, product, delivery count, start, end, values
        {"deliveries", "i20200", "01A01" "0512300800" "0512300830" + values({1000, 990}),
         "%%A01" "0512300900" "0512300930" + values({2000, 1990}), "03A01" "0512301000" "0512301030" + values({3000, 2990}),
         "[Delivery Data]"},
        // category, alarm type, device number
        {"alarms", "i10100", "020101", "0202%%", "020303", "[Alarm Data]"},
        // tank, product, date, value count, values
        {"leakTests", "i20300", "01A0512310200" "02" + values({0, 0, 5000}), "%%A0512310300" "02" + values({0, 0, 5000}),
         "03A0512310400" "02" + values({0, 0, 5000}), "[Tank Leak Test Compliance Data]"},
        // sensor, status
        {"sensors", "i30100", "010001", "%%0001", "030001", "[Sensor Test Compliance Data]"},
    };
    return list;
}

class BlankFields : public HistoryDecoderTest, public ::testing::WithParamInterface<Family> {
protected:
    // The table's rows in the order they were added, every column but the row's own number [ID].
    QStringList rows(const QString &table)
    {
        QSqlQuery q(OmbrixADODB::MainConnection());
        EXPECT_TRUE(q.exec("SELECT * FROM " + table + " ORDER BY rowid"));
        QStringList out;
        while (q.next()) {
            QStringList fields;
            const QSqlRecord r = q.record();
            for (int i = 0; i < r.count(); ++i)
                if (r.fieldName(i) != "ID") fields << r.fieldName(i) + "=" + q.value(i).toString();
            out << fields.join(", ");
        }
        return out;
    }
};
}

TEST_P(BlankFields, ABlankPaddedFieldStoresWhatItsDigitsStore)
{
    const Family &f = GetParam();
    const QString table = QString::fromLatin1(f.table);
    for (int s = 1; s <= 3; ++s) addSensor(s, 3);
    addSensor(0, 3);
    exec("INSERT INTO [Product Setup Information] ([Site ID], [Product Number], [Label]) VALUES (11, 1, 'UNL')");
    const struct {
        QByteArray blank, digits;
    } variants[] = {{"2 ", "02"}, {" 2", "02"}, {"  ", "00"}, {"\t2", "02"}};
    for (const auto &v : variants) {
        SCOPED_TRACE(v.blank.toStdString());
        QStringList stored[2];
        int i = 0;
        for (const QByteArray &field : {v.blank, v.digits}) {
            ASSERT_TRUE(exec("DELETE FROM " + table));
            QByteArray middle = f.middle;
            middle.replace("%%", field);
            ASSERT_TRUE(computer(f.command, f.first + middle + f.last, 1));
            EXPECT_TRUE(lastOutcome.stops.isEmpty())
                << (lastOutcome.stops.isEmpty() ? "" : lastOutcome.stops[0].reason.toStdString());
            EXPECT_TRUE(lastOutcome.stored());
            stored[i++] = rows(table);
        }
        EXPECT_EQ(stored[0].size(), 3);
        EXPECT_EQ(stored[0], stored[1]);
    }
}

INSTANTIATE_TEST_SUITE_P(Families, BlankFields, ::testing::ValuesIn(families()),
                         [](const ::testing::TestParamInfo<Family> &info) { return std::string(info.param.name); });
