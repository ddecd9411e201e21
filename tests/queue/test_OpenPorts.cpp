/*
 * Checks that a port is held by one owner at a time through its row in [OpenPorts]. A
 * PortReservation marks the row only if it is free, and frees it only if that object took it.
 * SetPortOpen marks without testing, so it stands for an outside holder here. A missing row and a
 * failed read both read as -99, but reserve() tells them apart as NoRow and Failed.
 */
#include "OpenPorts.h"
#include "QueueFixture.h"

class PortReservations : public QueueTest {};

TEST_F(PortReservations, ReserveIsTestAndSet)
{
    using R = OpenPorts::Reservation;
    PortReservation poller, second;
    EXPECT_EQ(poller.reserve(3), R::Reserved);
    EXPECT_EQ(OpenPorts::IsPortOpen(3), 1);
    EXPECT_EQ(second.reserve(3), R::Busy);
    EXPECT_FALSE(second.holds());
    EXPECT_EQ(second.reserve(99), R::NoRow);
    EXPECT_EQ(OpenPorts::IsPortOpen(99), -99);

    // Held by another program (the terminal program marks without a test).
    OpenPorts::SetPortOpen(4, 1);
    EXPECT_EQ(second.reserve(4), R::Busy);
    EXPECT_TRUE(second.release()); // holds nothing: frees nothing
    EXPECT_EQ(OpenPorts::IsPortOpen(4), 1);

    EXPECT_TRUE(poller.release());
    EXPECT_EQ(OpenPorts::IsPortOpen(3), 0);
    EXPECT_EQ(second.reserve(3), R::Reserved);
}

// Types "2" and "3" count the port from zero: "2" gives 0 + 1 + 5 = 6 with the offset, and "3"
// gives 2 + 1 = 3 without it.
TEST_F(PortReservations, ClearAllAndSitePortNumbers)
{
    OpenPorts::SetPortOpen(1, 1);
    OpenPorts::SetPortOpen(16, 1);
    EXPECT_TRUE(OpenPorts::ClearAllPorts());
    EXPECT_EQ(count("[OpenPorts]", "[Open] <> 0"), 0);
    EXPECT_EQ(OpenPorts::SitePortNumber("1", 0, 5), 1);
    EXPECT_EQ(OpenPorts::SitePortNumber("2", 0, 5), 6);
    EXPECT_EQ(OpenPorts::SitePortNumber("3", 2, 5), 3);
}

TEST_F(PortReservations, FailedReadCountsAsHeld)
{
    exec("DROP TABLE [OpenPorts]");
    EXPECT_EQ(OpenPorts::IsPortOpen(1), -99);
    PortReservation r;
    EXPECT_EQ(r.reserve(1), OpenPorts::Reservation::Failed);
    EXPECT_FALSE(r.holds());
}
