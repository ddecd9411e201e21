/*
 * Checks the text that TankPictureText builds for a tank, without drawing anything. Each test sets
 * the tank count, fills a tank and then changes single values, because the functions read shared
 * site, set-up and live data instead of taking them as arguments. Style1Text gives a whole panel
 * with its label, while Style2Values gives only the value block. Which lines appear, and how wide
 * the caption column is, depends first on the tank count and then on which values are known.
 * Expected texts are put together line by line, so a lost blank, a changed order or an extra empty
 * line fails the comparison.
 */
#include "TankPictureFixture.h"
#include "TankPictureText.h"
#include <QStringList>

namespace T = TankPictureText;

namespace {
class TankText : public TankPictureTest {};

// A value line: the caption padded to its column, then the value.
QString v(const char *caption, int column, const char *value)
{
    // leftJustified pads but does not cut here, unlike ValueLine, so a caption longer than its
    // column must be passed in already shortened. Example: "Volume" in column 9 gets three blanks,
    // then the value with its own leading blanks.
    return QString::fromLatin1(caption).leftJustified(column, QLatin1Char(' ')) + QString::fromLatin1(value);
}
// Line breaks stand only between lines, with none after the last; an empty entry in the list
// becomes an empty line.
QString joined(const QStringList &lines) { return lines.join(QStringLiteral("\r\n")); }

// Everyday values of the fixture as each column shows them.
const char *kVol = "   5000", *kTc = "   4980", *kHeight = " 45.50", *kTemp = " 15.25";
// The leading blanks belong to the values and the widths differ: the maximum takes 8 characters,
// high product and overfill 7, delivery and low product 6.
const char *kMax = "    9500", *kHigh = "   9000", *kOver = "   9800", *kDeliv = "  2000", *kLow = "   500";
}

TEST_F(TankText, ValueLineAndLabelLine)
{
    // The caption is cut to its column, so the value starts at the same place whatever the
    // caption's length: "Temperature" loses its last two letters at 9.
    EXPECT_EQ(T::ValueLine(QStringLiteral("Temperature"), 9, QStringLiteral(" 15.25")), QStringLiteral("Temperatu 15.25"));
    EXPECT_EQ(T::ValueLine(QStringLiteral("Mass"), 15, QStringLiteral("  3.25")), QStringLiteral("Mass             3.25"));
    // Blanks are trimmed before the cut. The other order would spend two of the five characters on
    // leading blanks and give "Sup".
    EXPECT_EQ(T::LabelLine(QStringLiteral("  Super Unleaded  "), 5), QStringLiteral("Super"));
    EXPECT_EQ(T::LabelLine(QStringLiteral(" Diesel "), 40), QStringLiteral("Diesel"));
    EXPECT_EQ(T::LabelLine(QStringLiteral("     "), 40), QString());
    EXPECT_EQ(T::LabelLine(QStringLiteral("\tTab\t"), 40), QStringLiteral("\tTab\t")); // blanks only
}

// Every class of graphics style 1 with the same tank: all limits, capacity and diameter set, water
// absent, mass and density off.
TEST_F(TankText, Style1PerClass)
{
    // One or two tanks: the full panel, with empty lines and headings between the blocks. The
    // water level line is missing because its value is absent.
    const QStringList wide1 = {v("Volume", 15, kVol), v("Ullage", 15, kVol), v("TC Volume", 15, kTc),
                               v("Height", 15, kHeight), v("Temperature", 15, kTemp), QString(),
                               QStringLiteral("Alarms/Warnings"), v("Max Product", 15, kMax),
                               v("High Product", 15, kHigh), v("Overfill", 15, kOver),
                               v("Delivery Needed", 15, kDeliv), v("Low Product", 15, kLow), QString(),
                               QStringLiteral("Tank Setup"), v("Capacity", 15, "   10000"), v("Diameter", 15, "    96")};
    // Three to six tanks: the headings are gone and the limits follow the temperature directly.
    // Capacity and diameter are left out although they are set.
    const QStringList wide3 = {QStringLiteral("Unleaded"), QString(), v("Volume", 15, kVol), v("Ullage", 15, kVol),
                               v("TC Volume", 15, kTc), v("Height", 15, kHeight), v("Temperature", 15, kTemp),
                               v("Max Product", 15, kMax), v("High Product", 15, kHigh), v("Overfill", 15, kOver),
                               v("Delivery Needed", 15, kDeliv), v("Low Product", 15, kLow)};
    // Seven or eight tanks: the same lines as for three to six, with captions shortened to fit a
    // column of 9.
    const QStringList compact7 = {QStringLiteral("Unleaded"), QString(), v("Volume", 9, kVol), v("Ullage", 9, kVol),
                                  v("TC Vol.", 9, kTc), v("Height", 9, kHeight), v("Temp.", 9, kTemp),
                                  v("Max Prod.", 9, kMax), v("High Prd.", 9, kHigh), v("Overfill", 9, kOver),
                                  v("Delivery", 9, kDeliv), v("Low Prod.", 9, kLow)};
    // Nine tanks: TC volume, temperature, low product and the empty line under the label are
    // dropped, yet the wide column stays.
    const QStringList nine = {QStringLiteral("Unleaded"), v("Volume", 15, kVol), v("Ullage", 15, kVol),
                              v("Height", 15, kHeight), v("Max Product", 15, kMax), v("High Product", 15, kHigh),
                              v("Overfill", 15, kOver), v("Delivery Needed", 15, kDeliv)};
    // From ten tanks on, the same choice of lines as for nine, but in the narrow column.
    const QStringList ten = {QStringLiteral("Unleaded"), v("Volume", 9, kVol), v("Ullage", 9, kVol),
                             v("Height", 9, kHeight), v("Max Prod.", 9, kMax), v("High Prd.", 9, kHigh),
                             v("Overfill", 9, kOver), v("Delivery", 9, kDeliv)};
    // From 13 tanks on, only the three measured values remain; the limits are set but not shown.
    const QStringList thirteen = {QStringLiteral("Unleaded"), QString(), v("Volume", 9, kVol), v("Ullage", 9, kVol),
                                  v("Height", 9, kHeight)};
    // The label is the fourth of six lines, placed before the blocks when there are one or two
    // tanks.
    const QStringList top12 = {QString(), QString(), QString(), QStringLiteral("Unleaded"), QString(), QString()};
    // The counts sit on both sides of each change of layout: 2 and 3, 6 and 7, 8 and 9, 9 and 10,
    // 12 and 13, with 32 as the upper end.
    const std::pair<int, QStringList> cases[] = {
        {1, top12 + wide1}, {2, top12 + wide1}, {3, wide3}, {4, wide3}, {5, wide3}, {6, wide3},
        {7, compact7}, {8, compact7}, {9, nine}, {10, ten}, {12, ten}, {13, thirteen}, {16, thirteen},
        {17, thirteen}, {32, thirteen},
    };
    for (const auto &[n, lines] : cases) {
        site(n);
        tank(1, 1);
        limits(1);
        EXPECT_EQ(T::Style1Text(1, 40), joined(lines)) << n << " tanks";
    }
}

TEST_F(TankText, Style1KnownValuesAndTemperature)
{
    site(1);
    tank(1, 1);
    live().WaterHeight[1] = 0;
    setup().TankCapacity[1] = 0; // capacity 0 is known, the diameter is not
    // A water height of 0 counts as known and gets its line. No limit is set here, so the alarms
    // heading and its empty line disappear along with the limit lines.
    EXPECT_EQ(T::Style1Text(1, 40),
              joined({QString(), QString(), QString(), QStringLiteral("Unleaded"), QString(), QString(),
                      v("Volume", 15, kVol), v("Ullage", 15, kVol), v("TC Volume", 15, kTc), v("Height", 15, kHeight),
                      v("Water Level", 15, "  0.00"), v("Temperature", 15, kTemp), QString(),
                      QStringLiteral("Tank Setup"), v("Capacity", 15, "       0")}));

    // The temperature line of five or six tanks: a temperature below 0 is a value; only one never
    // reported is left out. Other classes always show it.
    struct Case {
        int n;
        double temperature;
        // A null pointer means that no temperature line is expected.
        const char *line;
    } const cases[] = {{5, -3.5, " -3.50"}, {6, -1, nullptr}, {5, 0, "  0.00"}, {3, -1, " -1.00"}, {7, -3.5, " -3.50"}};
    for (const Case &c : cases) {
        site(c.n);
        tank(1, 1);
        live().Temperature[1] = c.temperature;
        const QString text = T::Style1Text(1, 40);
        const QString caption = c.n >= 7 ? QStringLiteral("Temp.    ") : QStringLiteral("Temperature    ");
        // The caption is searched for together with its padding, which also checks the column:
        // "Temp." plus four blanks makes 9, "Temperature" plus four makes 15. The opposite check
        // looks for "Temp" alone, which would find either caption.
        if (c.line)
            EXPECT_TRUE(text.contains(caption + QString::fromLatin1(c.line))) << c.n << " " << c.temperature;
        else
            EXPECT_FALSE(text.contains(QStringLiteral("Temp"))) << c.n;
    }
}

TEST_F(TankText, Style1MassLine)
{
    // Version "100" must pass here, while "5" fails further down. Plain text order would give the
    // reverse of both against "25B", so the versions must not be compared as ordinary strings.
    struct Case {
        int n;
        int massDensity;
        const char *version;
        bool mass;
    } const cases[] = {{3, 1, "25B", true}, {3, 1, "24Z", false}, {3, 0, "26A", false}, {13, 2, "100", true},
                       {9, 1, "25A", false}};
    for (const Case &c : cases) {
        site(c.n);
        tank(1, 1);
        live().Mass[1] = 3.25;
        CurrentSite().MassDensity = c.massDensity;
        CurrentSite().SoftwareVersion = QString::fromLatin1(c.version);
        const QString text = T::Style1Text(1, 40);
        EXPECT_EQ(text.contains(QStringLiteral("Mass")), c.mass) << c.n << " " << c.version;
        EXPECT_EQ(CurrentSite().SoftwareVersion, QString::fromLatin1(c.version)); // drawing changes nothing
    }
    // Seven or eight tanks: the mass line keeps the wide column among compact ones.
    site(7);
    tank(1, 1);
    live().Mass[1] = 3.25;
    CurrentSite().MassDensity = 1;
    CurrentSite().SoftwareVersion = QStringLiteral("25B");
    EXPECT_TRUE(T::Style1Text(1, 40).contains(v("Height", 9, kHeight) + "\r\n" + v("Mass", 15, "  3.25") + "\r\n"));

    // One tank: the tank's own mass/density test, then the density line of the site's kind.
    for (int md : {1, 2}) {
        site(1);
        tank(1, 1);
        densityProbe(1, md);
        const QString density = md == 2 ? v("TC Density", 15, "   0.80") : v("Density", 15, "   0.75");
        // Searching for the four lines as one piece fixes their order and shows that nothing comes
        // between them.
        EXPECT_TRUE(T::Style1Text(1, 40).contains(v("Height", 15, kHeight) + "\r\n" + v("Mass", 15, "  3.25") + "\r\n"
                                                  + density + "\r\n" + v("Temperature", 15, kTemp)))
            << md;
    }
    // The same tank among three: the version rule, which "5" fails against "25B".
    site(3);
    tank(1, 1);
    densityProbe(1, 1);
    EXPECT_FALSE(T::Style1Text(1, 40).contains(QStringLiteral("Mass")));
}

TEST_F(TankText, Style1LabelAndBounds)
{
    site(4);
    tank(2, 1, QStringLiteral("  Premium Diesel  "));
    EXPECT_TRUE(T::Style1Text(2, 7).startsWith(QStringLiteral("Premium\r\n\r\nVolume")));
    setup().TankLabel[2] = QStringLiteral("    ");
    // A blank label still takes up its line: the first break ends the empty label, the second ends
    // the empty line below it.
    EXPECT_TRUE(T::Style1Text(2, 7).startsWith(QStringLiteral("\r\n\r\nVolume")));
    // Tank numbers run from 1 to 32, so 0 and 33 give an empty text.
    EXPECT_EQ(T::Style1Text(0, 7), QString());
    EXPECT_EQ(T::Style1Text(33, 7), QString());
    // A tank count outside 1 to 32 empties both styles, even though tank 2 itself is filled.
    for (int n : {0, -4, 33, 40}) {
        site(n);
        tank(2, 1);
        EXPECT_EQ(T::Style1Text(2, 7), QString()) << n;
        EXPECT_EQ(T::Style2Values(2), QString()) << n;
    }
}

TEST_F(TankText, Style2Layouts)
{
    // One tank, mass/density off, water absent, only the high-product limit and the capacity set.
    site(1);
    tank(1, 2);
    setup().TankHighProduct[1] = 9000;
    setup().TankCapacity[1] = 10000;
    // The value block has no label line, but for one tank it starts with three empty lines. A
    // single known limit is enough to bring in the heading. Unlike style 1, the "Tank Setup" line
    // ends in three blanks, which the exact comparison needs.
    EXPECT_EQ(T::Style2Values(1),
              joined({QString(), QString(), QString(), v("Volume", 15, kVol), v("Ullage", 15, kVol),
                      v("TC Volume", 15, kTc), v("Height", 15, kHeight), v("Temperature", 15, kTemp), QString(),
                      QStringLiteral("Alarms/Warnings"), v("High Product", 15, kHigh), QString(),
                      QStringLiteral("Tank Setup   "), v("Capacity", 15, "   10000")}));

    // Two tanks: no limits or set-up block; the water lines when known.
    site(2);
    tank(2, 2);
    limits(2);
    live().WaterVolume[2] = 12;
    live().WaterHeight[2] = 1.5;
    EXPECT_EQ(T::Style2Values(2),
              joined({v("Volume", 15, kVol), v("Ullage", 15, kVol), v("TC Volume", 15, kTc), v("Height", 15, kHeight),
                      v("Water Volume", 15, "    12"), v("Water Level", 15, "  1.50"), v("Temperature", 15, kTemp)}));

    // Three or more: compact captions, the water line showing the water height.
    for (int n : {3, 9, 32}) {
        site(n);
        tank(3, 2);
        limits(3);
        // The water height has not been set yet, so there is no water line; setting it to 0 below
        // adds one. The limits are left out here too.
        EXPECT_EQ(T::Style2Values(3), joined({v("Volume", 9, kVol), v("Ullage", 9, kVol), v("Height", 9, kHeight)})) << n;
        live().WaterHeight[3] = 0;
        EXPECT_EQ(T::Style2Values(3), joined({v("Volume", 9, kVol), v("Ullage", 9, kVol), v("Height", 9, kHeight),
                                              v("Water", 9, "  0.00")}))
            << n;
    }
}

TEST_F(TankText, Style2MassAndDensityInEveryLayout)
{
    // The tank's own test holds although "5" fails the version rule: style 2 makes no further test.
    for (int n : {1, 2, 5}) {
        for (int md : {1, 2}) {
            site(n);
            tank(1, 2);
            densityProbe(1, md);
            // Style 2 changes its column at three tanks, so the counts 1 and 2 use 15 and the
            // count 5 uses 9.
            const int column = n < 3 ? 15 : 9;
            // a caption longer than the column is cut
            const QString density = md == 2 ? v(n < 3 ? "TC Density" : "TC Densit", column, "   0.80")
                                            : v("Density", column, "   0.75");
            EXPECT_TRUE(T::Style2Values(1).contains(v("Height", column, kHeight) + "\r\n" + v("Mass", column, "  3.25")
                                                    + "\r\n" + density))
                << n << " tanks, mass/density " << md;
        }
    }
    // The same set-up passed in the loop above; only the probe id differs now, so the missing mass
    // line comes from that alone.
    site(2);
    tank(1, 2);
    densityProbe(1, 1);
    consoleSetupModel().charts.ProbeConfig[1].ProbeId = QStringLiteral("T001"); // no density probe
    EXPECT_FALSE(T::Style2Values(1).contains(QStringLiteral("Mass")));
}
