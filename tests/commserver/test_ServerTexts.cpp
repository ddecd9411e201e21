/*
 * Checks the server's text and conversion helpers by calling them directly, from display names,
 * padding and number formatting to range-tested casts, exception texts, command splitting and
 * dates. Most tests compare whole strings, because the wording, the line breaks and even the
 * doubled full stops are part of what callers get. No fixture is used and each test builds its own
 * input, so a case can be added to a table without touching the rest.
 */
#include "OmbrixFixture.h"
#include "uComThreads.h"
#include "uExceptions.h"
#include "uStrings.h"
#include "uTypeCastUtils.h"
#include "unt_DateUtils.h"

using namespace uStrings;

TEST(ServerTexts, EnumDisplayNameSplitsWordsAndRuns)
{
    // The lower-case prefix is dropped and a space goes between words, while a run of capitals
    // stays together: ccPSIValue loses cc and gives PSI Value. In abc there is no capital to stop
    // at, and the last letter is returned in upper case.
    const std::pair<const char *, const char *> cases[] = {
        {"msModemNoCarrier", "Modem No Carrier"}, {"msGotErrCorrection", "Got Err Correction"},
        {"ccAborted", "Aborted"}, {"pNone", "None"}, {"ccPSIValue", "PSI Value"}, {"abc", "C"},
    };
    for (const auto &[name, text] : cases)
        EXPECT_EQ(EnumDisplayName(QString::fromLatin1(name)), QString::fromLatin1(text)) << name;
}

TEST(ServerTexts, SmallTextRoutines)
{
    EXPECT_EQ(BoolToText(true, 2), "True");
    EXPECT_EQ(BoolToText(false, 0), "FALSE");
    EXPECT_EQ(BoolToText(true, 1), "true");
    EXPECT_EQ(PadRightWith("AB", QLatin1Char('*'), 5), "AB***");
    // Padding never cuts: six characters stay six at a width of 5.
    EXPECT_EQ(PadRightWith("ABCDEF", QLatin1Char('*'), 5), "ABCDEF");
    EXPECT_TRUE(IsTrueText("tRuE"));
    EXPECT_EQ(ReplaceAll("a-b-c", "-", "+"), "a+b+c");
    QString msg;
    EXPECT_TRUE(AddMessageLine(msg, nullptr, "one"));
    const Exception e("two");
    // With an empty text the exception's own message is added, after a CR LF because msg already
    // holds a line.
    AddMessageLine(msg, &e, QString());
    EXPECT_EQ(msg, "one\r\ntwo");
}

TEST(ServerTexts, FloatsReadWithAnySeparator)
{
    EXPECT_DOUBLE_EQ(StrToFloatAnySeparator("12.5"), 12.5);
    EXPECT_DOUBLE_EQ(StrToFloatAnySeparator("12,5"), 12.5);
    EXPECT_DOUBLE_EQ(StrToFloatAnySeparator(""), 0);
    EXPECT_DOUBLE_EQ(StrToFloatAnySeparator("1?5"), 0);
    EXPECT_THROW(StrToFloatAnySeparator("1.2.3"), EConvertError);
    EXPECT_EQ(FloatToStrWithSeparator("0.00", QLatin1Char(','), 3.14159), "3,14");
}

TEST(ServerTexts, FormatsLikeTheServerMessages)
{
    // The number before the colon picks the argument, counted from 0. Below, %.4d fills 7 up to
    // 0007, and %% prints one percent sign without using up an argument.
    EXPECT_EQ(Fmt("Configuring port... (%0:d-%1:d-%2:s-%3:d)", {9600, 8, "N", 1}), "Configuring port... (9600-8-N-1)");
    EXPECT_EQ(Fmt("\"%.4d\"", {7}), "\"0007\"");
    EXPECT_EQ(Fmt("%s%s %s ComStatus.log", {"Log/", "Site", "ZtCom"}), "Log/Site ZtCom ComStatus.log");
    EXPECT_EQ(Fmt("100%% of %d", {3}), "100% of 3");
}

TEST(ServerTexts, RangeTestedConversions)
{
    EXPECT_EQ(uTypeCastUtils::IntegerToByte(255), 255);
    EXPECT_EQ(uTypeCastUtils::IntegerToWord(65535), 65535);
    EXPECT_EQ(uTypeCastUtils::CardinalToInteger(2147483647u), 2147483647);
    // The inputs lie outside the target ranges: 256 and -1 for 0 to 255, 70000 above 65535, and
    // 3000000000 above 2147483647.
    const std::pair<std::function<void()>, const char *> failures[] = {
        {[] { uTypeCastUtils::IntegerToByte(256); }, "An error occurred in function IntegerToByte\r\nInput value out of word range.."},
        {[] { uTypeCastUtils::IntegerToByte(-1); }, "An error occurred in function IntegerToByte\r\nInput value out of word range.."},
        {[] { uTypeCastUtils::IntegerToWord(70000); }, "An error occurred in function IntegerToWord\r\nInput value out of word range.."},
        {[] { uTypeCastUtils::CardinalToInteger(3000000000u); }, "An error occurred in function CardinalToInteger\r\nInput value out of integer range.."},
    };
    for (const auto &[call, text] : failures) {
        try {
            call();
            ADD_FAILURE() << "no exception for " << text;
        } catch (const Exception &e) {
            EXPECT_EQ(e.Message(), QString::fromLatin1(text));
        }
    }
}

TEST(ServerTexts, ExceptionMessagesGrowOutward)
{
    EFatalError e("inner");
    uExceptions::prependWithCR(e, "Could not setup communications!", "TComModule", "SetupCommunications");
    // The outer text goes in front with its class and routine in brackets, followed by a lone CR
    // and the earlier message, so the outermost context is read first.
    EXPECT_EQ(e.Message(), "Could not setup communications!  [TComModule.SetupCommunications]\rinner");
    EXPECT_TRUE(e.Message().contains("  [TComModule.SetupCommunications]"));
    EXPECT_EQ(uExceptions::routineText("procedure", "TfrmTrellonServerEx.ConnectStatus", "x"),
              "An error occurred in procedure TfrmTrellonServerEx.ConnectStatus\r\nx.");
    // The class tells the caller what to do.
    EXPECT_NE(dynamic_cast<const EFatalError *>(&static_cast<const Exception &>(EComBusy("b"))), nullptr);
    // The object is looked at through a const Exception reference, as a general catch would see
    // it, so the cast has to find the derived class at run time.
    EXPECT_NE(dynamic_cast<const ENonFatalError *>(&static_cast<const Exception &>(EVersionError("v"))), nullptr);
    EXPECT_EQ(dynamic_cast<const EFatalError *>(&static_cast<const Exception &>(ENonFatalError("n"))), nullptr);
}

TEST(ServerTexts, ConsoleCommandSplitsIntoCodeAndItem)
{
    // Three characters after the i are the code and the rest is the item, which becomes 00 when
    // nothing is left. Characters before the i are passed over, so xi11300 gives 113 and 00.
    const std::tuple<const char *, const char *, const char *> cases[] = {
        {"i20100", "201", "00"}, {"i2010102", "201", "0102"}, {"i201", "201", "00"}, {"xi11300", "113", "00"},
    };
    for (const auto &[packet, code, item] : cases) {
        QString c, i;
        TDirectZtSendThread::SplitCommand(packet, c, i);
        EXPECT_EQ(c, QString::fromLatin1(code)) << packet;
        EXPECT_EQ(i, QString::fromLatin1(item)) << packet;
    }
}

TEST(ServerTexts, MonthFirstDatesWhateverTheLocale)
{
    // The month comes first, so 03/04 is 4 March and not 3 April.
    EXPECT_EQ(unt_DateUtils::StrToDateTimeFixed("03/04/2026 05:06:07"), QDateTime(QDate(2026, 3, 4), QTime(5, 6, 7)));
    EXPECT_THROW(unt_DateUtils::StrToDateTimeFixed("31/31/2026"), EConvertError);
    const QDateTime d(QDate(2026, 3, 4), QTime(5, 6, 7));
    EXPECT_EQ(unt_DateUtils::ParseC(unt_DateUtils::FormatC(d)), d);
}
