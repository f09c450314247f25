/*
 * Checks Tolva_Time and Tolva_Time_System against fixed dates: day counts, differences, carrying
 * additions, conversions, build-stamp parsing, text output and the stream form. Months and days
 * are indices from zero, so (2024, 1, 28) is 29 February 2024, while the other fields are plain
 * values. Inputs come from MakeTime, and ExpectTime compares results field by field. Two kinds of
 * state outlive a call: the authenticated-time settings, which are saved and restored, and the
 * text buffers, which make the order of the formatting cases matter.
 */
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Memory_Stream.h"
#include "Tolva/Independent/Core/Tolva_Time_System.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace tolva_time_test
{
// The casts narrow silently: a year above 65535 or another field above 255 would wrap.
Tolva_Time MakeTime(unsigned uYear, unsigned uMonth, unsigned uDay, unsigned uHour = 0, unsigned uMinute = 0, unsigned uSecond = 0)
{
    Tolva_Time xTime;
    xTime.m_uYear = static_cast<uint16_t>(uYear);
    xTime.m_uMonth = static_cast<uint8_t>(uMonth);
    xTime.m_uDay = static_cast<uint8_t>(uDay);
    xTime.m_uHour = static_cast<uint8_t>(uHour);
    xTime.m_uMinute = static_cast<uint8_t>(uMinute);
    xTime.m_uSecond = static_cast<uint8_t>(uSecond);
    return xTime;
}

// EXPECT rather than ASSERT, so a wrong carry shows in all the fields it reached. The
// authenticated flag is not compared.
void ExpectTime(Tolva_Time const& rxTime, unsigned uYear, unsigned uMonth, unsigned uDay, unsigned uHour, unsigned uMinute,
                unsigned uSecond)
{
    EXPECT_EQ(rxTime.m_uYear, uYear);
    EXPECT_EQ(rxTime.m_uMonth, uMonth);
    EXPECT_EQ(rxTime.m_uDay, uDay);
    EXPECT_EQ(rxTime.m_uHour, uHour);
    EXPECT_EQ(rxTime.m_uMinute, uMinute);
    EXPECT_EQ(rxTime.m_uSecond, uSecond);
}
} // namespace tolva_time_test

TEST(Tolva_Time, DayNumbersAndDaysOfWeek)
{
    using tolva_time_test::MakeTime;
    EXPECT_EQ(Tolva_Time_System::GetDayNumber(MakeTime(1970, 0, 0)), 0u);
    EXPECT_EQ(Tolva_Time_System::GetDayNumber(MakeTime(1972, 1, 28)), 789u);   // 29 Feb 1972: its own leap day not yet counted
    EXPECT_EQ(Tolva_Time_System::GetDayNumber(MakeTime(1972, 2, 0)), 790u);
    EXPECT_EQ(Tolva_Time_System::GetDayNumber(MakeTime(2000, 2, 0)), 11017u);  // 2000 is a leap year
    // 130 years of 365 days give 47450, the 32 leap days from 1972 to 2096 make 47482, and January
    // with a 28-day February brings 47541; a leap 2100 would give 47542.
    EXPECT_EQ(Tolva_Time_System::GetDayNumber(MakeTime(2100, 2, 0)), 47541u);  // 2100 is not
    // Days of the week count from Sunday as 0, so 1 January 2004, a Thursday, is 4.
    EXPECT_EQ(Tolva_Time_System::GetDayOfWeek(MakeTime(2004, 0, 0)), 4u);
    EXPECT_EQ(Tolva_Time_System::GetDayOfWeek(MakeTime(2004, 0, 1)), 5u);
    EXPECT_EQ(Tolva_Time_System::GetDayOfWeek(MakeTime(1970, 0, 0)), 4u);      // also a Thursday
    EXPECT_EQ(Tolva_Time_System::GetDayOfWeek(MakeTime(2024, 11, 24)), 3u);    // 25 Dec 2024, a Wednesday

    EXPECT_TRUE(Tolva_Time_System::IsLeapYear(2000));
    EXPECT_FALSE(Tolva_Time_System::IsLeapYear(1900));
    // The leap day is the boundary: on 29 February 2024 the next leap year is still 2024 and the
    // previous one 2020; a day later they are 2028 and 2024.
    EXPECT_EQ(Tolva_Time_System::GetNextLeapYear(MakeTime(2024, 1, 28)), 2024u);
    EXPECT_EQ(Tolva_Time_System::GetNextLeapYear(MakeTime(2024, 2, 0)), 2028u);
    EXPECT_EQ(Tolva_Time_System::GetPrevLeapYear(MakeTime(2024, 1, 28)), 2020u);
    EXPECT_EQ(Tolva_Time_System::GetPrevLeapYear(MakeTime(2024, 2, 0)), 2024u);
}

TEST(Tolva_Time, DifferencesAreZeroForTheSameOrEarlierFirst)
{
    using tolva_time_test::MakeTime;
    Tolva_Time const xEarlier = MakeTime(2023, 11, 30, 23, 0, 0);
    Tolva_Time const xLater = MakeTime(2024, 2, 0, 1, 30, 15);
    EXPECT_EQ(Tolva_Time_System::GetDaysSince(xEarlier, xEarlier), 0u);
    EXPECT_EQ(Tolva_Time_System::GetDaysSince(xEarlier, xLater), 0u);
    EXPECT_EQ(Tolva_Time_System::GetSecondsSince(xEarlier, xLater), 0u);
    // Days count changes of date, not full periods of 24 hours: 1 + 31 + 29 = 61, though only 60
    // days and about 2.5 hours lie between the two times.
    EXPECT_EQ(Tolva_Time_System::GetDaysSince(xLater, xEarlier), 61u);   // 29 days of February 2024
    EXPECT_EQ(Tolva_Time_System::GetHoursSince(xLater, xEarlier), 61u * 24 + 1 - 23);
    EXPECT_EQ(Tolva_Time_System::GetSecondsSince(xLater, xEarlier), ((61u * 24 + 1 - 23) * 60 + 30) * 60 + 15);
    EXPECT_TRUE(MakeTime(2024, 0, 0, 0, 0, 1) > MakeTime(2024, 0, 0));
    EXPECT_FALSE(MakeTime(2024, 0, 0) > MakeTime(2024, 0, 0));
}

TEST(Tolva_Time, AddTimeCarriesThroughMonthsAndYears)
{
    using tolva_time_test::ExpectTime;
    using tolva_time_test::MakeTime;
    Tolva_Time xNewYear = MakeTime(2023, 11, 30, 23, 59, 59);
    xNewYear.AddTime(0, 0, 0, 0, 0, 1);
    ExpectTime(xNewYear, 2024, 0, 0, 0, 0, 0);

    // Day index 27 is 28 February; in a leap year the next day must stay in month 1 instead of
    // moving on to March.
    Tolva_Time xLeapDay = MakeTime(2024, 1, 27);
    xLeapDay.AddTime(0, 0, 1, 0, 0, 0);
    ExpectTime(xLeapDay, 2024, 1, 28, 0, 0, 0);

    Tolva_Time xLong = MakeTime(2023, 10, 15, 12, 0, 0);
    // Carries run from the smallest unit up: 3600 s make 60 min, 61 + 60 = 121 min leave 1 and
    // carry 2 h, 12 + 13 + 2 = 27 h leave 3 and carry a day. Days go in before months; with the
    // months first the result would be 8 or 9 March, not 7 March 2025.
    xLong.AddTime(1, 3, 20, 13, 61, 3600);   // +2 h 1 min, then 13 h: a day carried into 21 days
    ExpectTime(xLong, 2025, 2, 6, 3, 1, 0);   // 7 Dec 2023, then three months and a year on

    unsigned uUnit = 5, uCarry = 0;
    Tolva_Time::AddUnitOfTime(100, uUnit, uCarry, 0);
    EXPECT_EQ(uUnit, 105u);
    EXPECT_EQ(uCarry, 0u);

    // A month index out of range walks nowhere rather than looping.
    unsigned uDay = 0, uMonth = 14, uYear = 2024;
    Tolva_Time::AddDayOfMonth(40, uDay, uMonth, uYear);
    EXPECT_EQ(uMonth, 14u);
}

TEST(Tolva_Time, LibCTimeAndAuthenticatedTime)
{
    using tolva_time_test::ExpectTime;
    Tolva_Time xTime;
    xTime.Platform_FillFromLibCTime(951782400u);   // 29 Feb 2000 00:00:00 UTC
    ExpectTime(xTime, 2000, 1, 28, 0, 0, 0);
    EXPECT_EQ(Tolva_Time_System::GetSecondsSinceLibCReferenceTime(xTime), 951782400u);
    // The largest unsigned 32-bit value; read as signed it would be -1, a second before 1970.
    xTime.Platform_FillFromLibCTime(4294967295u);
    ExpectTime(xTime, 2106, 1, 6, 6, 28, 15);

    // With no bias, the time-zone conversions only drop the seconds.
    Tolva_Time xZone = tolva_time_test::MakeTime(2024, 5, 9, 10, 20, 30);
    xZone.ConvertUTCToLocalTime();
    ExpectTime(xZone, 2024, 5, 9, 10, 20, 0);

    // These settings outlive the test, so they are put back at its end. The EXPECT checks in
    // between do not leave early when they fail, so the restore is still reached.
    float const fSavedStamp = Tolva_Time_System::GetAuthenticatedTimeUpdateTimeStamp();
    int32_t const iSavedDelta = Tolva_Time_System::GetAuthenticatedTimeDelta();
    // A negative update stamp gives an unflagged time even though authenticated time is asked for.
    Tolva_Time_System::Test_SetAuthenticatedTime(-1.0f, iSavedDelta);
    EXPECT_FALSE(Tolva_Time_System::GetCurrentDateAndTime(true).m_bAuthenticated);

    Tolva_Time_System::Test_SetAuthenticatedTime(0.0f, 3600);
    Tolva_Time xShifted = Tolva_Time_System::GetCurrentDateAndTime(true);
    EXPECT_TRUE(xShifted.m_bAuthenticated);
    // Converting a copy keeps xShifted for the comparison. Both values come from one clock
    // reading, so they differ by exactly the 3600 s delta however slowly the test runs.
    Tolva_Time const xBack = [&] {
        Tolva_Time x = xShifted;
        x.ConvertAuthenticatedTimeToLocalTime();
        return x;
    }();
    EXPECT_FALSE(xBack.m_bAuthenticated);
    EXPECT_EQ(Tolva_Time_System::GetSecondsSince(xShifted, xBack), 3600u);
    Tolva_Time xPlain = xBack;
    xPlain.ConvertAuthenticatedTimeToLocalTime();   // unflagged: unchanged
    EXPECT_EQ(std::memcmp(&xPlain, &xBack, sizeof(Tolva_Time)), 0);

    Tolva_Time_System::Test_SetAuthenticatedTime(fSavedStamp, iSavedDelta);
}

TEST(Tolva_Time, ParsesBuildStampTexts)
{
    // One table serves both parsers; bDate picks the parser and so the meaning of a, b and c.
    // Failing rows pin the fields too: "1:2:3:4" is rejected with 1, 2 and 3 already stored.
    struct Case
    {
        char const* szText;
        bool bDate;
        bool bOk;
        unsigned a, b, c;   // month, day index, year; or hour, minute, second
    };
    Case const axCases[] = {
        {"dec 12 2024", true, true, 11, 11, 2024},
        {"Jan  1 1999", true, true, 0, 0, 1999},   // the build date pads single-digit days with a space
        {"Dex 12 2024", true, false, 0, 0, 0},
        {"Mar x1 2024", true, false, 2, 0, 0},     // the month parsed before the failure stays
        {"Mar 1 2024 extra", true, false, 2, 0, 2024},
        {"13:05:59", false, true, 13, 5, 59},
        {"7:08", false, true, 7, 8, 0},
        {"1:2:3:4", false, false, 1, 2, 3},
        {"ab:00:00", false, false, 0, 0, 0},
    };
    for (Case const& rxCase : axCases)
    {
        SCOPED_TRACE(rxCase.szText);
        // Starting from zeros gives fields that a failed parse never reached a known value to
        // compare.
        Tolva_Time xTime = tolva_time_test::MakeTime(0, 0, 0);
        if (rxCase.bDate)
        {
            EXPECT_EQ(Tolva_Time_System::GetTimeFromAsctimeDate(rxCase.szText, xTime), rxCase.bOk);
            EXPECT_EQ(xTime.m_uMonth, rxCase.a);
            EXPECT_EQ(xTime.m_uDay, rxCase.b);
            EXPECT_EQ(xTime.m_uYear, rxCase.c);
        }
        else
        {
            EXPECT_EQ(Tolva_Time_System::GetTimeFromAsctimeTime(rxCase.szText, xTime), rxCase.bOk);
            EXPECT_EQ(xTime.m_uHour, rxCase.a);
            EXPECT_EQ(xTime.m_uMinute, rxCase.b);
            EXPECT_EQ(xTime.m_uSecond, rxCase.c);
        }
    }
    Tolva_Time xTime;
    EXPECT_FALSE(Tolva_Time_System::GetTimeFromAsctimeDate(nullptr, xTime));
}

TEST(Tolva_Time, FormatsTimesAndDates)
{
    using tolva_time_test::MakeTime;
    Tolva_Time const xAfternoon = MakeTime(2024, 11, 4, 13, 5, 9);   // Thursday 5 Dec 2024
    Tolva_Time const xNight = MakeTime(2009, 0, 2, 0, 30, 0);        // Saturday 3 Jan 2009
    struct TimeCase
    {
        Tolva_Time xTime;
        bool bSeconds;
        int iFormat;
        wchar_t const* wszExpected;
    };
    // The last row must stay xNight in layout 0, because the check after the loop expects its
    // "00:30" still in the buffer. Layout 1 is the 12-hour form, where hour 0 becomes 12 and 13
    // becomes 1.
    TimeCase const axTimes[] = {
        {xAfternoon, true, 0, L"13:05:09"}, {xAfternoon, false, 0, L"13:05"}, {xAfternoon, false, 1, L"1:05pm"},
        {xAfternoon, true, 1, L"1:05:09pm"}, {xNight, false, 1, L"12:30am"}, {xNight, false, 0, L"00:30"},
    };
    for (TimeCase const& rxCase : axTimes)
        EXPECT_EQ(std::wstring(Tolva_Time_System::GetTimeString(rxCase.xTime, rxCase.bSeconds, rxCase.iFormat)), rxCase.wszExpected);
    // An unknown layout leaves the buffer as it was.
    EXPECT_EQ(std::wstring(Tolva_Time_System::GetTimeString(xNight, false, 7)), L"00:30");

    struct DateCase
    {
        Tolva_Time xTime;
        TOLVA_DATE_STRING_FORMAT eType;
        int iFormat;
        wchar_t const* wszExpected;
    };
    // Layouts 0 and 1 put the day first, 2 and 3 the month, 4 and 5 the year; the odd one of each
    // pair writes the year in four digits. Keep the last two rows together: layout 6 writes
    // nothing, so its expected text is what the row before left.
    DateCase const axDates[] = {
        {xAfternoon, TOLVA_DATE_STRING_FORMAT_NUMERIC, 0, L"05/12/24"},
        {xAfternoon, TOLVA_DATE_STRING_FORMAT_NUMERIC, 1, L"05/12/2024"},
        {xAfternoon, TOLVA_DATE_STRING_FORMAT_NUMERIC, 2, L"12/05/24"},
        {xAfternoon, TOLVA_DATE_STRING_FORMAT_NUMERIC, 3, L"12/05/2024"},
        {xNight, TOLVA_DATE_STRING_FORMAT_NUMERIC, 4, L"09/01/03"},
        {xNight, TOLVA_DATE_STRING_FORMAT_NUMERIC, 5, L"2009/01/03"},
        {xAfternoon, TOLVA_DATE_STRING_FORMAT_SHORT_DAY_NAME, 0, L"Thu 05/12/24"},
        {xNight, TOLVA_DATE_STRING_FORMAT_SHORT_DAY_NAME, 5, L"Sat 2009/01/03"},
        {xAfternoon, TOLVA_DATE_STRING_FORMAT_LONG, 3, L"Thursday 05 December, 2024"},
        {xNight, TOLVA_DATE_STRING_FORMAT_NUMERIC, 6, L"Thursday 05 December, 2024"},   // unknown layout: unchanged
    };
    for (DateCase const& rxCase : axDates)
        EXPECT_EQ(std::wstring(Tolva_Time_System::GetDateString(rxCase.xTime, rxCase.eType, rxCase.iFormat)), rxCase.wszExpected);

    EXPECT_EQ(std::wstring(Tolva_Time_System::GetDateAndTimeString(xAfternoon, TOLVA_DATE_STRING_FORMAT_NUMERIC)), L"13:05 05/12/24");
}

TEST(Tolva_Time, StreamFormSkipsTheZeroByteAndTheFlag)
{
    Tolva_Time xTime = tolva_time_test::MakeTime(2024, 1, 28, 23, 59, 58);
    // Set so that dropping the flag is visible: the fifth byte must still be 0 and the time read
    // back unflagged.
    xTime.m_bAuthenticated = true;
    Tolva_Chunk_Memory_Stream xOut(16u);
    xOut << xTime;
    ASSERT_EQ(xOut.GetPosition(), 8u);
    // The year comes first, low byte before high: 2024 is 0x07E8.
    unsigned char const aucExpected[8] = {0xE8, 0x07, 1, 28, 0, 23, 59, 58};
    EXPECT_EQ(std::memcmp(xOut.GetBuffer(), aucExpected, 8), 0);

    Tolva_Chunk_Memory_Stream xIn(static_cast<void const*>(xOut.GetBuffer()), xOut.GetPosition());
    Tolva_Time xRead;
    xIn >> xRead;
    tolva_time_test::ExpectTime(xRead, 2024, 1, 28, 23, 59, 58);
    EXPECT_FALSE(xRead.m_bAuthenticated);
}
