#pragma once
// Calendar dates and times: the current local time, an offset to the
// authenticated (server) time, calendar arithmetic, the compact date and time
// texts of build stamps, and wide-text formatting in the user's layout (the
// game supplies the layout and the names).
//
// Threads: main thread only (the current time and the formatted texts are
// shared buffers).
#include "Tolva/Independent/Core/Tolva_Time.h"

enum TOLVA_DATE_STRING_FORMAT
{
    TOLVA_DATE_STRING_FORMAT_NUMERIC = 0,         // D/M/YY and the other numeric layouts
    TOLVA_DATE_STRING_FORMAT_SHORT_DAY_NAME = 1,  // the numeric layout led by the short day name
    TOLVA_DATE_STRING_FORMAT_LONG = 2,            // day name, day, month name, year
};

class Tolva_Time_System
{
public:
    // Current time.
    static Tolva_Time const& GetCurrentDateAndTime(bool bAuthenticated);
    static void AuthenticatedTimeUpdated(Tolva_Time const& rxServerTime);
    static Tolva_Time GetLibCReferenceTime();
    // Seconds from 1 January 1970 00:00:00 to the time (0 for earlier times).
    static unsigned GetSecondsSinceLibCReferenceTime(Tolva_Time const& rxTime);

    // Arithmetic.
    static bool IsLeapYear(unsigned uYear);
    static unsigned GetNextLeapYear(Tolva_Time const& rxTime);
    static unsigned GetPrevLeapYear(Tolva_Time const& rxTime);
    static unsigned GetLeapYearNumber(unsigned short uYear);
    static unsigned GetDaysInMonth(unsigned uMonth, bool bLeap);   // 0 for a month past December
    static unsigned GetDaysSoFarInYear(Tolva_Time const& rxTime, bool bLeapAware);
    static unsigned GetDayNumber(Tolva_Time const& rxTime);
    static unsigned GetDayOfWeek(Tolva_Time const& rxTime);        // 0 = Sunday
    static unsigned GetDaysSince(Tolva_Time const& rxLater, Tolva_Time const& rxEarlier);
    static unsigned GetHoursSince(Tolva_Time const& rxLater, Tolva_Time const& rxEarlier);
    static unsigned GetMinutesSince(Tolva_Time const& rxLater, Tolva_Time const& rxEarlier);
    static unsigned GetSecondsSince(Tolva_Time const& rxLater, Tolva_Time const& rxEarlier);

    // Parsing "Dec 12 2024" and "13:05:59". Fields parsed before a failure stay.
    static bool GetTimeFromAsctimeDate(char const* szText, Tolva_Time& rxOut);
    static bool GetTimeFromAsctimeTime(char const* szText, Tolva_Time& rxOut);

    // Formatting; each call overwrites its buffer and returns it.
    static wchar_t const* GetTimeString(Tolva_Time const& rxTime, bool bWithSeconds);
    static wchar_t const* GetDateString(Tolva_Time const& rxTime, TOLVA_DATE_STRING_FORMAT eType);
    static wchar_t const* GetDateAndTimeString(Tolva_Time const& rxTime, TOLVA_DATE_STRING_FORMAT eType);
    static wchar_t const* GetCurrentTimeString(bool bWithSeconds);
    static wchar_t const* GetCurrentDateString(TOLVA_DATE_STRING_FORMAT eType);
    static wchar_t const* GetCurrentDateAndTimeString(TOLVA_DATE_STRING_FORMAT eType);
    // The same with the layout given rather than asked of the game.
    static wchar_t const* GetTimeString(Tolva_Time const& rxTime, bool bWithSeconds, int iTimeFormat);
    static wchar_t const* GetDateString(Tolva_Time const& rxTime, TOLVA_DATE_STRING_FORMAT eType, int iDateFormat);

    // Platform.
    static void Platform_GetCurrentDateAndTime(bool bAuthenticated);
    static int Platform_GetTimeZoneBias();   // minutes

    // Game hooks.
    static int Project_GetTimeFormat();      // 0 = 24-hour, 1 = 12-hour
    static int Project_GetDateFormat();      // 0 ... 5
    static wchar_t const* Project_GetDayOfWeekName(int iDay);
    static wchar_t const* Project_GetDayOfWeekShortName(int iDay);
    static wchar_t const* Project_GetMonthName(int iMonth);

    // Seconds the server's clock is ahead of this one, and the unscaled local
    // time of the last server time (below 0: none yet, nothing authenticated).
    static int32_t GetAuthenticatedTimeDelta() { return s_iAuthenticatedTimeDelta; }
    static float GetAuthenticatedTimeUpdateTimeStamp() { return s_fAuthenticatedTimeUpdateTimeStamp; }

    // Tests only: a server time as if it had arrived (stamp and delta); no
    // server time, as a fresh process has it.
    static void Test_SetAuthenticatedTime(float fTimeStamp, int32_t iDelta)
    {
        s_fAuthenticatedTimeUpdateTimeStamp = fTimeStamp;
        s_iAuthenticatedTimeDelta = iDelta;
    }
    // Tests and tools only: the platform's clock replaced by one fixed time
    // (null: the platform's clock again), for output that must not depend on
    // when it was made.
    static void Test_SetFixedTime(Tolva_Time const* pxTime);
    static void Test_Reset()
    {
        Test_SetAuthenticatedTime(-1.0f, 0);
        Test_SetFixedTime(nullptr);
    }

    static unsigned const s_aiDaysInMonthsNormal[12];
    static unsigned const s_aiDaysInMonthsLeap[12];
    static constexpr unsigned kuTimeStringSize = 16;
    static constexpr unsigned kuDateStringSize = 64;
    static constexpr unsigned kuDateAndTimeStringSize = 64;

private:
    static Tolva_Time s_xTime;
    static Tolva_Time const* s_pxFixedTime;
    static int32_t s_iAuthenticatedTimeDelta;
    static float s_fAuthenticatedTimeUpdateTimeStamp;
    static wchar_t s_awcTimeString[kuTimeStringSize];
    static wchar_t s_awcDateString[kuDateStringSize];
    static wchar_t s_awcDateAndTimeString[kuDateAndTimeStringSize];
};
