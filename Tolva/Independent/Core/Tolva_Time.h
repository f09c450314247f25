#pragma once
// A broken-down calendar date and time (8 bytes). Month and day are 0-based
// (month 0 is January, day 0 is the 1st). The authenticated flag is set when
// the value was shifted to the server's authenticated time.
//
// Threads: a plain value.
#include <cstdint>

class Tolva_Chunk_Stream;

struct Tolva_Time
{
    uint16_t m_uYear = 1970;
    uint8_t m_uMonth = 0;
    uint8_t m_uDay = 0;
    uint8_t m_uHour = 0;
    uint8_t m_uMinute = 0;
    uint8_t m_uSecond = 0;
    bool m_bAuthenticated = false;

    // Compares year, month, day, hour, minute and second in that order.
    bool operator>(Tolva_Time const& rxOther) const;

    // Adds seconds first, carrying upwards; days roll through the months
    // (leap-aware), then months carry into years.
    void AddTime(unsigned uYears, unsigned uMonths, unsigned uDays, unsigned uHours, unsigned uMinutes, unsigned uSeconds);
    // Adds to a unit and moves whole multiples of the base into the carry
    // (a base of 0 moves nothing).
    static void AddUnitOfTime(unsigned uAdd, unsigned& ruUnit, unsigned& ruCarry, unsigned uBase);
    // Walks the day forward through the months, into January of the next year
    // after December.
    static void AddDayOfMonth(unsigned uDays, unsigned& ruDay, unsigned& ruMonth, unsigned& ruYear);

    void ConvertUTCToLocalTime();
    void ConvertLocalTimeToUTC();
    // On a flagged value: back to local time, flag cleared; otherwise nothing.
    void ConvertAuthenticatedTimeToLocalTime();

    // Fills from seconds since 1 January 1970 00:00:00, in UTC.
    void Platform_FillFromLibCTime(unsigned uSeconds);
};
static_assert(sizeof(Tolva_Time) == 8, "Tolva_Time is 8 bytes");

// Stream form: year (16-bit), month, day, a zero byte, hour, minute, second.
// The authenticated flag is not stored.
Tolva_Chunk_Stream& operator<<(Tolva_Chunk_Stream& rxStream, Tolva_Time const& rxTime);
Tolva_Chunk_Stream& operator>>(Tolva_Chunk_Stream& rxStream, Tolva_Time& rxTime);
