// Calendar arithmetic, authenticated time, build-stamp text parsing and the
// user's date and time layouts.
#include "Tolva/Independent/Core/Tolva_Time_System.h"

#include "Tolva/Independent/Core/Tolva_StringUtil.h"
#include "Tolva/Independent/Core/Tolva_Timers.h"

#include <cstring>
#include <cwchar>

// Turns calendar dates into day and second counts and into text, and keeps the current time.
// Months and days are stored from 0, so parsing and formatting shift them by one. Seconds are
// worked out from minutes, those from hours, those from days, with GetDayNumber at the bottom. The
// current time, the server offset and the three text buffers are shared statics, so a returned
// reference or string holds only until a later call refills it. A server time must have been
// recorded before an authenticated time can be given.
Tolva_Time Tolva_Time_System::s_xTime;
Tolva_Time const* Tolva_Time_System::s_pxFixedTime = nullptr;
int32_t Tolva_Time_System::s_iAuthenticatedTimeDelta = 0;
float Tolva_Time_System::s_fAuthenticatedTimeUpdateTimeStamp = -1.0f;
unsigned const Tolva_Time_System::s_aiDaysInMonthsNormal[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
unsigned const Tolva_Time_System::s_aiDaysInMonthsLeap[12] = {31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
wchar_t Tolva_Time_System::s_awcTimeString[kuTimeStringSize];
wchar_t Tolva_Time_System::s_awcDateString[kuDateStringSize];
wchar_t Tolva_Time_System::s_awcDateAndTimeString[kuDateAndTimeStringSize];

namespace Tolva_Time_System_Local
{
namespace
{
constexpr unsigned kuDayOfWeekReferenceYear = 2004;   // 1 January 2004 was a Thursday
constexpr unsigned kuDayOfWeekReferenceDay = 4;
constexpr unsigned kuParseBufferSize = 256;

// Past the 29th of February of its year (March on, or a day index above 28 in February).
bool IsPastLeapDay(Tolva_Time const& rxTime)
{
    // Day indexes start at 0, so the 29th is index 28 and does not yet count as past. GetDayNumber
    // needs this: the extra day is added from 1 March on, not on the 29th itself.
    return rxTime.m_uMonth > 1 || (rxTime.m_uMonth == 1 && rxTime.m_uDay > 28);
}

wchar_t const* OrEmpty(wchar_t const* wszText)
{
    return wszText ? wszText : L"";
}

// Splits a copy of the text at the separator into at most three integer
// fields handed to pfnField; a fourth field, or a field it refuses, fails.
template <class FIELD>
bool ParseThreeFields(char const* szText, char cSeparator, FIELD&& fnField)
{
    if (!szText)
        return false;
    char acBuffer[kuParseBufferSize];
    Tolva_StringUtil::Copy(acBuffer, szText, kuParseBufferSize);
    char const acDelimiters[2] = {cSeparator, '\0'};
    char* pcState = nullptr;
    unsigned uField = 0;
    for (char* pcToken = Tolva_StringUtil::Tokenise(acBuffer, acDelimiters, pcState); pcToken;
         pcToken = Tolva_StringUtil::Tokenise(nullptr, acDelimiters, pcState))
    {
        // The count is tested before the call, so fnField sees only 0, 1 and 2;
        // GetTimeFromAsctimeTime indexes a three-entry array with it.
        if (uField >= 3 || !fnField(uField, pcToken))
            return false;
        ++uField;
    }
    // Running out of tokens is success, so a text with fewer than three fields passes and the
    // fields not reached keep their values.
    return true;
}
} // namespace
} // namespace Tolva_Time_System_Local

// ---------------------------------------------------------------------------
// Current time

void Tolva_Time_System::Test_SetFixedTime(Tolva_Time const* pxTime) { s_pxFixedTime = pxTime; }

// Returns a reference to the shared s_xTime, so a caller that needs the value past the next call
// must copy it. With bAuthenticated set but no server time recorded, the time comes back unshifted
// and m_bAuthenticated is false.
Tolva_Time const& Tolva_Time_System::GetCurrentDateAndTime(bool bAuthenticated)
{
    if (s_pxFixedTime)
        s_xTime = *s_pxFixedTime;
    else
        Platform_GetCurrentDateAndTime(bAuthenticated);
    s_xTime.m_bAuthenticated = false;
    if (bAuthenticated && s_fAuthenticatedTimeUpdateTimeStamp >= 0.0f)
    {
        // Summed in 64 bits because the delta may be negative: 100 seconds with a delta of -160
        // gives -60, which is then held at 0 instead of wrapping to a far date.
        long long llSeconds = static_cast<long long>(GetSecondsSinceLibCReferenceTime(s_xTime)) + s_iAuthenticatedTimeDelta;
        if (llSeconds < 0)
            llSeconds = 0;
        s_xTime.Platform_FillFromLibCTime(llSeconds > 0xFFFFFFFFll ? 0xFFFFFFFFu : static_cast<unsigned>(llSeconds));
        s_xTime.m_bAuthenticated = true;
    }
    return s_xTime;
}

// Records how far the server is ahead of the local clock. The platform call refills s_xTime before
// the subtraction, so rxServerTime must not refer to that object, or the delta would be 0.
void Tolva_Time_System::AuthenticatedTimeUpdated(Tolva_Time const& rxServerTime)
{
    Platform_GetCurrentDateAndTime(false);
    long long const llDelta = static_cast<long long>(GetSecondsSinceLibCReferenceTime(rxServerTime)) -
                              static_cast<long long>(GetSecondsSinceLibCReferenceTime(s_xTime));
    s_iAuthenticatedTimeDelta = static_cast<int32_t>(llDelta);
    s_fAuthenticatedTimeUpdateTimeStamp = Tolva_Timers::GetLocalUnscaledTime();
}

Tolva_Time Tolva_Time_System::GetLibCReferenceTime()
{
    return Tolva_Time{};
}

unsigned Tolva_Time_System::GetSecondsSinceLibCReferenceTime(Tolva_Time const& rxTime)
{
    return GetSecondsSince(rxTime, GetLibCReferenceTime());
}

// ---------------------------------------------------------------------------
// Arithmetic

bool Tolva_Time_System::IsLeapYear(unsigned uYear)
{
    return (uYear % 4 == 0 && uYear % 100 != 0) || uYear % 400 == 0;
}

// The year of the next 29 February, the day itself included: 29 February 2004 gives 2004, while 1
// March 2004 starts at 2005 and gives 2008.
unsigned Tolva_Time_System::GetNextLeapYear(Tolva_Time const& rxTime)
{
    unsigned uYear = rxTime.m_uYear + (Tolva_Time_System_Local::IsPastLeapDay(rxTime) ? 1u : 0u);
    while (!IsLeapYear(uYear))
        ++uYear;
    return uYear;
}

// The year of the last 29 February that is over: 29 February 2004 gives 2000, 1 March 2004 gives
// 2004. The search stops at year 0 instead of wrapping.
unsigned Tolva_Time_System::GetPrevLeapYear(Tolva_Time const& rxTime)
{
    unsigned uYear = rxTime.m_uYear;
    if (!Tolva_Time_System_Local::IsPastLeapDay(rxTime))
    {
        if (uYear == 0)
            return 0;
        --uYear;
    }
    while (uYear > 0 && !IsLeapYear(uYear))
        --uYear;
    return uYear;
}

// Counts the leap years from year 1 up to and including uYear. For 1971 that is 492 - 19 + 4 =
// 477; subtracting two such counts gives the leap years between them.
unsigned Tolva_Time_System::GetLeapYearNumber(unsigned short uYear)
{
    return uYear / 4u - uYear / 100u + uYear / 400u;
}

unsigned Tolva_Time_System::GetDaysInMonth(unsigned uMonth, bool bLeap)
{
    if (uMonth > 11)
        return 0;
    return bLeap ? s_aiDaysInMonthsLeap[uMonth] : s_aiDaysInMonthsNormal[uMonth];
}

// Days before the date within its year. 1 March 2004 gives 60 with bLeapAware and 59 without;
// GetDayNumber uses the second, as it adds leap days itself.
unsigned Tolva_Time_System::GetDaysSoFarInYear(Tolva_Time const& rxTime, bool bLeapAware)
{
    bool const bLeap = bLeapAware && IsLeapYear(rxTime.m_uYear);
    unsigned uDays = rxTime.m_uDay;
    for (unsigned uMonth = 0; uMonth < rxTime.m_uMonth && uMonth < 12; ++uMonth)
        uDays += GetDaysInMonth(uMonth, bLeap);
    return uDays;
}

// Days since 1 January 1970, which is day 0; earlier years also give 0. Whole years count 365 days
// and each 29 February already over adds one. For 1 January 2004: 34 * 365 = 12410, the last leap
// year is 2000, 485 - 477 = 8 leap days, so 12418.
unsigned Tolva_Time_System::GetDayNumber(Tolva_Time const& rxTime)
{
    if (rxTime.m_uYear < 1970)
        return 0;
    unsigned uDays = (rxTime.m_uYear - 1970u) * 365u;
    unsigned const uLastLeap = GetPrevLeapYear(rxTime);
    if (uLastLeap >= 1972)
        uDays += GetLeapYearNumber(static_cast<unsigned short>(uLastLeap)) - GetLeapYearNumber(1971);
    return uDays + GetDaysSoFarInYear(rxTime, false);
}

unsigned Tolva_Time_System::GetDayOfWeek(Tolva_Time const& rxTime)
{
    // Only the year is set; month and day rely on the default Tolva_Time being a 1 January.
    Tolva_Time xReference;
    xReference.m_uYear = Tolva_Time_System_Local::kuDayOfWeekReferenceYear;
    long long const llOffset = static_cast<long long>(GetDayNumber(rxTime)) - GetDayNumber(xReference);
    // The remainder keeps the sign of the sum, so dates before 2004 can come out negative and need
    // 7 added. 1 January 1970: (4 - 12418) % 7 = -3, which becomes 4, a Thursday.
    long long const llDay = (static_cast<long long>(Tolva_Time_System_Local::kuDayOfWeekReferenceDay) + llOffset) % 7;
    return static_cast<unsigned>(llDay < 0 ? llDay + 7 : llDay);
}

unsigned Tolva_Time_System::GetDaysSince(Tolva_Time const& rxLater, Tolva_Time const& rxEarlier)
{
    if (rxEarlier > rxLater)
        return 0;
    return GetDayNumber(rxLater) - GetDayNumber(rxEarlier);
}

// Counts changes of the hour, not full hours: 10:50 to 11:10 gives 1. GetMinutesSince depends on
// that, since 1 * 60 + 10 - 50 = 20. Across midnight, 23:00 to 01:00 is 24 + 1 - 23 = 2.
unsigned Tolva_Time_System::GetHoursSince(Tolva_Time const& rxLater, Tolva_Time const& rxEarlier)
{
    if (rxEarlier > rxLater)
        return 0;
    return GetDaysSince(rxLater, rxEarlier) * 24u + rxLater.m_uHour - rxEarlier.m_uHour;
}

unsigned Tolva_Time_System::GetMinutesSince(Tolva_Time const& rxLater, Tolva_Time const& rxEarlier)
{
    if (rxEarlier > rxLater)
        return 0;
    return GetHoursSince(rxLater, rxEarlier) * 60u + rxLater.m_uMinute - rxEarlier.m_uMinute;
}

unsigned Tolva_Time_System::GetSecondsSince(Tolva_Time const& rxLater, Tolva_Time const& rxEarlier)
{
    if (rxEarlier > rxLater)
        return 0;
    return GetMinutesSince(rxLater, rxEarlier) * 60u + rxLater.m_uSecond - rxEarlier.m_uSecond;
}

// ---------------------------------------------------------------------------
// Parsing

bool Tolva_Time_System::GetTimeFromAsctimeDate(char const* szText, Tolva_Time& rxOut)
{
    static char const* const s_aszMonths[12] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                                "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    // "Dec 12 2024" sets month 11, day 11 and year 2024.
    return Tolva_Time_System_Local::ParseThreeFields(szText, ' ', [&rxOut](unsigned uField, char const* szToken) {
        if (uField == 0)
        {
            for (unsigned uMonth = 0; uMonth < 12; ++uMonth)
                if (Tolva_StringUtil::Compare(szToken, s_aszMonths[uMonth], true) == 0)
                {
                    rxOut.m_uMonth = static_cast<uint8_t>(uMonth);
                    return true;
                }
            return false;
        }
        int iValue = 0;
        if (!Tolva_StringUtil::GetIntValue(szToken, &iValue))
            return false;
        if (uField == 1)
            rxOut.m_uDay = static_cast<uint8_t>(iValue - 1);
        else
            rxOut.m_uYear = static_cast<uint16_t>(iValue);
        return true;
    });
}

bool Tolva_Time_System::GetTimeFromAsctimeTime(char const* szText, Tolva_Time& rxOut)
{
    return Tolva_Time_System_Local::ParseThreeFields(szText, ':', [&rxOut](unsigned uField, char const* szToken) {
        int iValue = 0;
        if (!Tolva_StringUtil::GetIntValue(szToken, &iValue))
            return false;
        // The token's position picks the field. "13:05" is accepted too and leaves m_uSecond as it
        // was.
        uint8_t* const apuFields[3] = {&rxOut.m_uHour, &rxOut.m_uMinute, &rxOut.m_uSecond};
        *apuFields[uField] = static_cast<uint8_t>(iValue);
        return true;
    });
}

// ---------------------------------------------------------------------------
// Formatting

wchar_t const* Tolva_Time_System::GetTimeString(Tolva_Time const& rxTime, bool bWithSeconds, int iTimeFormat)
{
    int const iHour = rxTime.m_uHour, iMinute = rxTime.m_uMinute, iSecond = rxTime.m_uSecond;
    if (iTimeFormat == 0)
    {
        if (bWithSeconds)
            swprintf(s_awcTimeString, kuTimeStringSize, L"%.2d:%.2d:%.2d", iHour, iMinute, iSecond);
        else
            swprintf(s_awcTimeString, kuTimeStringSize, L"%.2d:%.2d", iHour, iMinute);
    }
    else if (iTimeFormat == 1)
    {
        // Midnight and noon both read 12: (0 + 11) % 12 + 1 = 12 and (12 + 11) % 12 + 1 = 12,
        // while 13 gives 1.
        int const iHour12 = (iHour + 11) % 12 + 1;
        wchar_t const* const wszSuffix = iHour < 12 ? L"am" : L"pm";
        if (bWithSeconds)
            swprintf(s_awcTimeString, kuTimeStringSize, L"%d:%.2d:%.2d%ls", iHour12, iMinute, iSecond, wszSuffix);
        else
            swprintf(s_awcTimeString, kuTimeStringSize, L"%d:%.2d%ls", iHour12, iMinute, wszSuffix);
    }
    // A format other than 0 or 1 has written nothing, so the buffer still holds its earlier text.
    return s_awcTimeString;
}

wchar_t const* Tolva_Time_System::GetDateString(Tolva_Time const& rxTime, TOLVA_DATE_STRING_FORMAT eType, int iDateFormat)
{
    int const iDay = rxTime.m_uDay + 1, iMonth = rxTime.m_uMonth + 1, iYear = rxTime.m_uYear;
    if (eType == TOLVA_DATE_STRING_FORMAT_LONG)
    {
        int const iDayOfWeek = static_cast<int>(GetDayOfWeek(rxTime));
        swprintf(s_awcDateString, kuDateStringSize, L"%ls %.2d %ls, %.4d",
                 Tolva_Time_System_Local::OrEmpty(Project_GetDayOfWeekName(iDayOfWeek)), iDay,
                 Tolva_Time_System_Local::OrEmpty(Project_GetMonthName(rxTime.m_uMonth)), iYear);
        s_awcDateString[kuDateStringSize - 1] = L'\0';   // names too long are cut, never left open
        return s_awcDateString;
    }
    if (eType != TOLVA_DATE_STRING_FORMAT_NUMERIC && eType != TOLVA_DATE_STRING_FORMAT_SHORT_DAY_NAME)
        return s_awcDateString;
    if (iDateFormat < 0 || iDateFormat > 5)
        return s_awcDateString;

    // The three numbers in the layout's order, and whether the year is the full one.
    int aiFields[3];
    // The format packs two choices: iDateFormat / 2 picks the order (day, month or year first) and
    // an odd value the four-digit year. 5 March 2024 is 05/03/24 in format 0, 03/05/2024 in 3 and
    // 2024/03/05 in 5.
    bool const bFullYear = (iDateFormat % 2) == 1;
    int const iYearField = bFullYear ? iYear : iYear % 100;
    switch (iDateFormat / 2)
    {
    case 0: aiFields[0] = iDay; aiFields[1] = iMonth; aiFields[2] = iYearField; break;
    case 1: aiFields[0] = iMonth; aiFields[1] = iDay; aiFields[2] = iYearField; break;
    default: aiFields[0] = iYearField; aiFields[1] = iMonth; aiFields[2] = iDay; break;
    }
    wchar_t const* wszPattern = L"%.2d/%.2d/%.2d";
    if (bFullYear)
        wszPattern = iDateFormat == 5 ? L"%.4d/%.2d/%.2d" : L"%.2d/%.2d/%.4d";
    // Built apart from the result, since swprintf must not read from the buffer it writes to when
    // the day name is put in front.
    wchar_t awcNumbers[kuDateStringSize];
    swprintf(awcNumbers, kuDateStringSize, wszPattern, aiFields[0], aiFields[1], aiFields[2]);
    if (eType == TOLVA_DATE_STRING_FORMAT_SHORT_DAY_NAME)
        swprintf(s_awcDateString, kuDateStringSize, L"%ls %ls",
                 Tolva_Time_System_Local::OrEmpty(Project_GetDayOfWeekShortName(static_cast<int>(GetDayOfWeek(rxTime)))), awcNumbers);
    else
        Tolva_StringUtil::Copy(s_awcDateString, awcNumbers, kuDateStringSize);
    s_awcDateString[kuDateStringSize - 1] = L'\0';
    return s_awcDateString;
}

wchar_t const* Tolva_Time_System::GetTimeString(Tolva_Time const& rxTime, bool bWithSeconds)
{
    return GetTimeString(rxTime, bWithSeconds, Project_GetTimeFormat());
}

wchar_t const* Tolva_Time_System::GetDateString(Tolva_Time const& rxTime, TOLVA_DATE_STRING_FORMAT eType)
{
    return GetDateString(rxTime, eType, Project_GetDateFormat());
}

wchar_t const* Tolva_Time_System::GetDateAndTimeString(Tolva_Time const& rxTime, TOLVA_DATE_STRING_FORMAT eType)
{
    // Time and date sit in separate buffers, so both pointers stay good until they are joined in a
    // third.
    wchar_t const* const wszTime = GetTimeString(rxTime, false);
    wchar_t const* const wszDate = GetDateString(rxTime, eType);
    swprintf(s_awcDateAndTimeString, kuDateAndTimeStringSize, L"%ls %ls", wszTime, wszDate);
    s_awcDateAndTimeString[kuDateAndTimeStringSize - 1] = L'\0';   // names too long are cut, never left open
    return s_awcDateAndTimeString;
}

wchar_t const* Tolva_Time_System::GetCurrentTimeString(bool bWithSeconds)
{
    return GetTimeString(GetCurrentDateAndTime(false), bWithSeconds);
}

wchar_t const* Tolva_Time_System::GetCurrentDateString(TOLVA_DATE_STRING_FORMAT eType)
{
    return GetDateString(GetCurrentDateAndTime(false), eType);
}

wchar_t const* Tolva_Time_System::GetCurrentDateAndTimeString(TOLVA_DATE_STRING_FORMAT eType)
{
    return GetDateAndTimeString(GetCurrentDateAndTime(false), eType);
}
