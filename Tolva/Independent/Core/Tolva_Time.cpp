// Calendar values: comparison, adding durations, time-zone shifts and the
// stream form.
#include "Tolva/Independent/Core/Tolva_Time.h"

#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Stream.h"
#include "Tolva/Independent/Core/Tolva_Time_System.h"

// Calendar arithmetic on 0-based months and days, by two routes. AddTime works field by field,
// passing each unit's overflow to the next and walking days through real month lengths. The
// conversions instead flatten the fields to a count from 1 January 1970, shift it, clamp it to
// 32-bit seconds and rebuild every field through Platform_FillFromLibCTime, which also clears the
// authenticated flag. Comparison and the stream operators leave that flag out.
bool Tolva_Time::operator>(Tolva_Time const& rxOther) const
{
    if (m_uYear != rxOther.m_uYear)
        return m_uYear > rxOther.m_uYear;
    if (m_uMonth != rxOther.m_uMonth)
        return m_uMonth > rxOther.m_uMonth;
    if (m_uDay != rxOther.m_uDay)
        return m_uDay > rxOther.m_uDay;
    if (m_uHour != rxOther.m_uHour)
        return m_uHour > rxOther.m_uHour;
    if (m_uMinute != rxOther.m_uMinute)
        return m_uMinute > rxOther.m_uMinute;
    return m_uSecond > rxOther.m_uSecond;
}

// The carry is added to, not overwritten, so callers start it at 0. With base 60, adding 75 to 50
// gives 125: the carry grows by 2 and 5 stays in the unit.
void Tolva_Time::AddUnitOfTime(unsigned uAdd, unsigned& ruUnit, unsigned& ruCarry, unsigned uBase)
{
    ruUnit += uAdd;
    if (uBase == 0)
        return;
    ruCarry += ruUnit / uBase;
    ruUnit %= uBase;
}

void Tolva_Time::AddDayOfMonth(unsigned uDays, unsigned& ruDay, unsigned& ruMonth, unsigned& ruYear)
{
    while (uDays > 0)
    {
        unsigned const uInMonth = Tolva_Time_System::GetDaysInMonth(ruMonth, Tolva_Time_System::IsLeapYear(ruYear));
        if (uInMonth == 0)
            return;   // not a month: nothing to walk through
        // Strictly less, because days are 0-based and the last valid one is uInMonth - 1.
        if (ruDay + uDays < uInMonth)
        {
            ruDay += uDays;
            return;
        }
        // The rest of the month (at least one day, even from a day past its end).
        unsigned const uRest = ruDay < uInMonth ? uInMonth - ruDay : 1;
        // Uses up the days needed to reach the 1st of the next month. From 31 January (day 30) in
        // a common year, adding 30 takes 1, then 28 for February, and the last 1 gives day 1 of
        // month 2, 2 March.
        uDays -= uRest;
        ruDay = 0;
        if (++ruMonth > 11)
        {
            ruMonth = 0;
            ++ruYear;
        }
    }
}

void Tolva_Time::AddTime(unsigned uYears, unsigned uMonths, unsigned uDays, unsigned uHours, unsigned uMinutes, unsigned uSeconds)
{
    // Worked on in full-width copies, since sums such as 59 + 200 would not fit the 8-bit fields.
    unsigned uSecond = m_uSecond, uMinute = m_uMinute, uHour = m_uHour;
    unsigned uDay = m_uDay, uMonth = m_uMonth, uYear = m_uYear;

    unsigned uCarryMinutes = 0;
    AddUnitOfTime(uSeconds, uSecond, uCarryMinutes, 60);
    unsigned uCarryHours = 0;
    AddUnitOfTime(uMinutes + uCarryMinutes, uMinute, uCarryHours, 60);
    unsigned uCarryDays = 0;
    AddUnitOfTime(uHours + uCarryHours, uHour, uCarryDays, 24);
    // Days go before months, so they are walked through the starting month's length: 28 January
    // 2023 plus 1 month and 5 days becomes 2 February, then 2 March. Months first would give 5
    // March.
    AddDayOfMonth(uDays + uCarryDays, uDay, uMonth, uYear);
    unsigned uCarryYears = 0;
    AddUnitOfTime(uMonths, uMonth, uCarryYears, 12);
    // uYear may already have moved on in AddDayOfMonth, so both year carries count.
    uYear += uYears + uCarryYears;

    m_uSecond = static_cast<uint8_t>(uSecond);
    m_uMinute = static_cast<uint8_t>(uMinute);
    m_uHour = static_cast<uint8_t>(uHour);
    m_uDay = static_cast<uint8_t>(uDay);
    m_uMonth = static_cast<uint8_t>(uMonth);
    m_uYear = static_cast<uint16_t>(uYear);
}

namespace Tolva_Time_Local
{
namespace
{
// Takes minutes since 1970 and leaves the seconds field at 0. Results before 1970 become its first
// minute.
void RefillFromMinutes(Tolva_Time& rxTime, long long llMinutes)
{
    if (llMinutes < 0)
        llMinutes = 0;
    long long const llSeconds = llMinutes * 60;
    // Saved because the refill clears the flag, while a time-zone shift must keep it.
    bool const bAuthenticated = rxTime.m_bAuthenticated;
    rxTime.Platform_FillFromLibCTime(llSeconds > 0xFFFFFFFFll ? 0xFFFFFFFFu : static_cast<unsigned>(llSeconds));
    rxTime.m_bAuthenticated = bAuthenticated;
}

long long MinutesOf(Tolva_Time const& rxTime)
{
    return static_cast<long long>(rxTime.m_uHour) * 60 + static_cast<long long>(Tolva_Time_System::GetDayNumber(rxTime)) * 1440 +
           rxTime.m_uMinute;
}
} // namespace
} // namespace Tolva_Time_Local

// The bias is in minutes and is UTC minus local time: with 300, 12:00 UTC becomes 07:00.
void Tolva_Time::ConvertUTCToLocalTime()
{
    Tolva_Time_Local::RefillFromMinutes(*this, Tolva_Time_Local::MinutesOf(*this) - Tolva_Time_System::Platform_GetTimeZoneBias());
}

void Tolva_Time::ConvertLocalTimeToUTC()
{
    Tolva_Time_Local::RefillFromMinutes(*this, Tolva_Time_Local::MinutesOf(*this) + Tolva_Time_System::Platform_GetTimeZoneBias());
}

void Tolva_Time::ConvertAuthenticatedTimeToLocalTime()
{
    if (!m_bAuthenticated)
        return;
    // Signed 64-bit arithmetic lets a delta larger than the time go negative and be caught below
    // instead of wrapping.
    long long llSeconds = static_cast<long long>(Tolva_Time_System::GetSecondsSinceLibCReferenceTime(*this)) -
                          Tolva_Time_System::GetAuthenticatedTimeDelta();
    if (llSeconds < 0)
        llSeconds = 0;
    Platform_FillFromLibCTime(llSeconds > 0xFFFFFFFFll ? 0xFFFFFFFFu : static_cast<unsigned>(llSeconds));
    m_bAuthenticated = false;
}

void Tolva_Time::Platform_FillFromLibCTime(unsigned uSeconds)
{
    unsigned uDays = uSeconds / 86400;
    unsigned const uInDay = uSeconds % 86400;
    m_uHour = static_cast<uint8_t>(uInDay / 3600);
    m_uMinute = static_cast<uint8_t>((uInDay / 60) % 60);
    m_uSecond = static_cast<uint8_t>(uInDay % 60);
    unsigned uYear = 1970;
    for (;;)
    {
        unsigned const uInYear = Tolva_Time_System::IsLeapYear(uYear) ? 366 : 365;
        if (uDays < uInYear)
            break;
        uDays -= uInYear;
        ++uYear;
    }
    bool const bLeap = Tolva_Time_System::IsLeapYear(uYear);
    unsigned uMonth = 0;
    // Stopping at 11 leaves the remainder to December. 59 days into 1970, January takes 31 and
    // February 28, leaving month 2, day 0: 1 March.
    while (uMonth < 11 && uDays >= Tolva_Time_System::GetDaysInMonth(uMonth, bLeap))
        uDays -= Tolva_Time_System::GetDaysInMonth(uMonth++, bLeap);
    m_uYear = static_cast<uint16_t>(uYear);
    m_uMonth = static_cast<uint8_t>(uMonth);
    m_uDay = static_cast<uint8_t>(uDays);
    m_bAuthenticated = false;
}

Tolva_Chunk_Stream& operator<<(Tolva_Chunk_Stream& rxStream, Tolva_Time const& rxTime)
{
    unsigned char const ucZero = 0;
    return rxStream << static_cast<unsigned short>(rxTime.m_uYear) << static_cast<unsigned char>(rxTime.m_uMonth)
                    << static_cast<unsigned char>(rxTime.m_uDay) << ucZero << static_cast<unsigned char>(rxTime.m_uHour)
                    << static_cast<unsigned char>(rxTime.m_uMinute) << static_cast<unsigned char>(rxTime.m_uSecond);
}

// Must read in the order operator<< writes, zero byte included. m_bAuthenticated keeps the value
// it had before.
Tolva_Chunk_Stream& operator>>(Tolva_Chunk_Stream& rxStream, Tolva_Time& rxTime)
{
    unsigned short uYear = 0;
    unsigned char ucMonth = 0, ucDay = 0, ucZero = 0, ucHour = 0, ucMinute = 0, ucSecond = 0;
    rxStream >> uYear >> ucMonth >> ucDay >> ucZero >> ucHour >> ucMinute >> ucSecond;
    rxTime.m_uYear = uYear;
    rxTime.m_uMonth = ucMonth;
    rxTime.m_uDay = ucDay;
    rxTime.m_uHour = ucHour;
    rxTime.m_uMinute = ucMinute;
    rxTime.m_uSecond = ucSecond;
    return rxStream;
}
