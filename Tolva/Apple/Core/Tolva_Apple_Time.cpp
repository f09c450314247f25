// This platform's calendar time: the system's local time, no time-zone bias.
#include "Tolva/Independent/Core/Tolva_Time_System.h"

#include <ctime>

void Tolva_Time_System::Platform_GetCurrentDateAndTime(bool)
{
    std::time_t const xNow = std::time(nullptr);
    std::tm xLocal{};
    if (!localtime_r(&xNow, &xLocal))
        return;
    s_xTime.m_uYear = static_cast<uint16_t>(xLocal.tm_year + 1900);
    s_xTime.m_uMonth = static_cast<uint8_t>(xLocal.tm_mon);
    s_xTime.m_uDay = static_cast<uint8_t>(xLocal.tm_mday - 1);
    s_xTime.m_uHour = static_cast<uint8_t>(xLocal.tm_hour);
    s_xTime.m_uMinute = static_cast<uint8_t>(xLocal.tm_min);
    s_xTime.m_uSecond = static_cast<uint8_t>(xLocal.tm_sec > 59 ? 59 : xLocal.tm_sec);   // a leap second reads as :59
    s_xTime.m_bAuthenticated = false;
}

int Tolva_Time_System::Platform_GetTimeZoneBias()
{
    return 0;
}
