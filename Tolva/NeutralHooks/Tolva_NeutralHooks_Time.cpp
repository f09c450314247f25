// Neutral game hooks of dates and times: 24-hour clock, day/month/year, English names.
#include "Tolva/Independent/Core/Tolva_Time_System.h"
#include "Tolva/NeutralHooks/Tolva_NeutralHooks.h"

namespace Tolva_NeutralHooks_Time_Local
{
// Index 0 is Sunday, the numbering of tm_wday in the C library. The short names below must keep
// the same order.
wchar_t const* const s_awszDays[7] = {L"Sunday", L"Monday", L"Tuesday", L"Wednesday", L"Thursday", L"Friday", L"Saturday"};
wchar_t const* const s_awszShortDays[7] = {L"Sun", L"Mon", L"Tue", L"Wed", L"Thu", L"Fri", L"Sat"};
// Months count from 0, as tm_mon does: 0 is January and 11 is December.
wchar_t const* const s_awszMonths[12] = {L"January", L"February", L"March",     L"April",   L"May",      L"June",
                                         L"July",    L"August",   L"September", L"October", L"November", L"December"};
} // namespace Tolva_NeutralHooks_Time_Local

TOLVA_NEUTRAL_HOOK int Tolva_Time_System::Project_GetTimeFormat() { return 0; }
TOLVA_NEUTRAL_HOOK int Tolva_Time_System::Project_GetDateFormat() { return 0; }
TOLVA_NEUTRAL_HOOK wchar_t const* Tolva_Time_System::Project_GetDayOfWeekName(int iDay)
{
    // The range test comes before the table is read: 6 gives Saturday, while -1 and 7 give null.
    return iDay >= 0 && iDay < 7 ? Tolva_NeutralHooks_Time_Local::s_awszDays[iDay] : nullptr;
}
TOLVA_NEUTRAL_HOOK wchar_t const* Tolva_Time_System::Project_GetDayOfWeekShortName(int iDay)
{
    return iDay >= 0 && iDay < 7 ? Tolva_NeutralHooks_Time_Local::s_awszShortDays[iDay] : nullptr;
}
TOLVA_NEUTRAL_HOOK wchar_t const* Tolva_Time_System::Project_GetMonthName(int iMonth)
{
    // A month counted from 1 would be off by one here: 1 gives February and 12 gives null.
    return iMonth >= 0 && iMonth < 12 ? Tolva_NeutralHooks_Time_Local::s_awszMonths[iMonth] : nullptr;
}
