// The game's answers to the engine's entity-record, date and time, and
// console hooks.
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Entity.h"
#include "Tolva/Independent/Core/Tolva_LocalisedText.h"
#include "Tolva/Independent/Core/Tolva_Time_System.h"
#include "Tolva/Independent/Interface/Tolva_CommandConsole.h"
#include "Tolva/Independent/Interface/Tolva_CommandConsole_IO.h"

#include <new>

namespace ZT_Game_Hooks_Local
{
namespace
{
wchar_t const* const kawszDays[7] = {L"Sunday", L"Monday", L"Tuesday", L"Wednesday", L"Thursday", L"Friday", L"Saturday"};
wchar_t const* const kawszShortDays[7] = {L"Sun", L"Mon", L"Tue", L"Wed", L"Thu", L"Fri", L"Sat"};
wchar_t const* const kawszMonths[12] = {L"January", L"February", L"March",     L"April",   L"May",      L"June",
                                        L"July",    L"August",   L"September", L"October", L"November", L"December"};

// The date format of each language, by the engine's language index:
// 1 day/month/year, 3 month/day/year, 5 year/month/day (four-digit years).
constexpr int kaiDateFormats[] = {
    1, 1, 1, 1, 1, 1, 3, 5, // english, french, german, italian, spanish, russian, american, japanese
    1, 1, 1, 1, 1, 1, 1, 5, // dutch, portuguese, danish, finnish, norwegian, czech, polish, chinese (simplified)
    5, 5, 1, 1, 1, 1, 5, 1, // chinese (traditional), korean, brazilian, turkish, arabic, mexican, hungarian, canadian
};
constexpr int kiDateFormatOutsideTable = 1;

constexpr unsigned int kuConsoleBackground = 0xC0202020u;

// Past the tables a name is empty text, never a missing one: the date
// formatter prints it as it stands.
wchar_t const* Name(wchar_t const* const* pawszTable, int iCount, int iIndex)
{
    return iIndex >= 0 && iIndex < iCount ? pawszTable[iIndex] : L"";
}
} // namespace
} // namespace ZT_Game_Hooks_Local

// The game has no entity records of its own to take over: the engine makes
// both halves of every record.
bool Tolva_Chunk_Entity::Project_Process(char const*) { return false; }
bool Tolva_Chunk_Entity::Project_ProcessClientEntities(char const*) { return false; }

int Tolva_Time_System::Project_GetTimeFormat() { return 0; }

int Tolva_Time_System::Project_GetDateFormat()
{
    using namespace ZT_Game_Hooks_Local;
    unsigned int const uLanguage = Tolva_LocalisedText::GetCurrentLanguage();
    return uLanguage < sizeof kaiDateFormats / sizeof kaiDateFormats[0] ? kaiDateFormats[uLanguage]
                                                                        : kiDateFormatOutsideTable;
}

wchar_t const* Tolva_Time_System::Project_GetDayOfWeekName(int iDay)
{
    return ZT_Game_Hooks_Local::Name(ZT_Game_Hooks_Local::kawszDays, 7, iDay);
}

wchar_t const* Tolva_Time_System::Project_GetDayOfWeekShortName(int iDay)
{
    return ZT_Game_Hooks_Local::Name(ZT_Game_Hooks_Local::kawszShortDays, 7, iDay);
}

wchar_t const* Tolva_Time_System::Project_GetMonthName(int iMonth)
{
    return ZT_Game_Hooks_Local::Name(ZT_Game_Hooks_Local::kawszMonths, 12, iMonth);
}

Tolva_CommandConsole_IO* Tolva_CommandConsole::PlatformProject_CreateIO()
{
    return new (std::nothrow) Tolva_CommandConsole_IO_Default();
}

bool Tolva_CommandConsole::Project_CheckRestrictions(unsigned int, bool) { return true; }

bool Tolva_CommandConsole::Project_IsConsoleToggled() { return false; }

bool Tolva_CommandConsole::Project_OnConsoleDown()
{
    SetBackgroundColour(ZT_Game_Hooks_Local::kuConsoleBackground);
    SetTexture(-1);
    return true;
}

bool Tolva_CommandConsole::Project_OnConsoleUp() { return true; }
