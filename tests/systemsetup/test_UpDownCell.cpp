/*
 * Checks a number cell made of a label and an up-down control, built on a plain parent widget.
 * Presses step through the range and wrap, while values set by code are held at its ends, and the
 * label follows both.
 */
#include "UpDown.h"
#include "UpDownCell.h"
#include <QLabel>
#include <QWidget>
#include <gtest/gtest.h>

TEST(UpDownCell, PressesWrapAtBothEndsAndCodeValuesDoNot)
{
    QWidget w;
    UpDownCell hour(&w, QStringLiteral("Hour"), 1, 12);
    EXPECT_EQ(hour.label()->objectName(), "lblHour");
    EXPECT_EQ(hour.upDown()->objectName(), "udHour");
    struct Press { int from, delta, to; };
    for (const Press &p : {Press{12, 1, 1}, Press{1, -1, 12}, Press{5, 1, 6}, Press{5, -1, 4}}) {
        hour.setValue(p.from);
        hour.press(p.delta);
        EXPECT_EQ(hour.value(), p.to) << p.from << " " << p.delta;
        EXPECT_EQ(hour.label()->text(), UpDownCell::twoDigits(p.to));
    }
    // Unlike a press, setValue stops at the nearer end: 13 becomes 12, not 1.
    hour.setValue(13);
    EXPECT_EQ(hour.value(), 12);
    hour.setValue(0);
    EXPECT_EQ(hour.value(), 1);
}

TEST(UpDownCell, TheLabelFollowsTheValueAndARangeThatShrinks)
{
    QWidget w;
    UpDownCell ampm(&w, QStringLiteral("AMPM"), 1, 2, [](int v) { return v == 1 ? QStringLiteral("AM") : QStringLiteral("PM"); });
    EXPECT_EQ(ampm.label()->text(), "AM");
    ampm.press(-1);
    EXPECT_EQ(ampm.label()->text(), "PM");
    // clear empties the label but keeps the value, so setting the same value 2 again must still
    // write the text.
    ampm.clear();
    EXPECT_TRUE(ampm.label()->text().isEmpty());
    EXPECT_EQ(ampm.value(), 2);
    ampm.setValue(2);
    EXPECT_EQ(ampm.label()->text(), "PM");

    UpDownCell day(&w, QStringLiteral("Day"), 1, 31);
    int changes = 0;
    QObject::connect(&day, &UpDownCell::valueChanged, [&] { ++changes; });
    day.setValue(31);
    // Shrinking the range pulls 31 down to 29 and signals it, which makes the second change after
    // setValue(31).
    day.setRange(1, 29);
    EXPECT_EQ(day.value(), 29);
    EXPECT_EQ(day.label()->text(), "29");
    EXPECT_EQ(changes, 2);
    // The wrap uses the new upper end: 29 + 1 gives 1.
    day.press(1);
    EXPECT_EQ(day.value(), 1);
}
