// The statistics store's console commands and variables.
#include "Project/Shared/Independent/StatTracker/Shared_StatTracker.h"
#include "Project/Shared/Independent/StatTracker/Shared_StatTracker_Statistic.h"

#include "Tolva/Independent/Core/Tolva_Callback.h"
#include "Tolva/Independent/Core/Tolva_Hash.h"
#include "Tolva/Independent/Core/Tolva_String.h"
#include "Tolva/Independent/Interface/Tolva_CommandConsole.h"

#include <type_traits>

namespace Shared_StatTracker_Console_Local
{
namespace
{
bool s_bDebugRender = false;
int s_iDebugRenderPage = 0;
int s_iDebugNumPerPage = 50;
int s_iDebugNumColumns = 4;
int s_iDebugColumnWidth = 46;
int s_iDebugTrimNameLength = 39;
unsigned int s_uStatListHash = 0;
constexpr unsigned int kuMaxEventCommands = 256;
// Names of the event commands, for their removal.
wchar_t s_awszEventCommands[kuMaxEventCommands][256];
unsigned int s_uNumEventCommands = 0;

// An ASCII name as a wide one (at most 255 characters).
void Widen(char const* szName, wchar_t* wszOut, unsigned int uCapacity)
{
    unsigned int u = 0;
    for (; szName && szName[u] && u + 1 < uCapacity; ++u)
        wszOut[u] = static_cast<wchar_t>(static_cast<unsigned char>(szName[u]));
    wszOut[u] = 0;
}

// Help, or no argument: the help text, true.
bool Help(char const* szArgument, bool bNoArgument, bool bHelp, char const* szHelp)
{
    if (!bHelp && !bNoArgument && szArgument)
        return false;
    Tolva_CommandConsole::Printf("%s", szHelp);
    return true;
}

int IntOf(Tolva_Value const* pxValue)
{
    return pxValue && pxValue->GetValueType() == Tolva_Value::VALUE_TYPE_INT ? pxValue->GetInt() : 0;
}

#define SHARED_STATTRACKER_PRINT_COMMAND(FUNCTION, HELP, VALUE)                                                        \
    bool FUNCTION(char const* szArgument, bool bNoArgument, bool bHelp)                                                \
    {                                                                                                                  \
        if (Help(szArgument, bNoArgument, bHelp, HELP))                                                                \
            return true;                                                                                               \
        unsigned int const uStat = Tolva_GetHashID(szArgument);                                                        \
        Tolva_CommandConsole::Printf("%i", IntOf(VALUE));                                                              \
        return true;                                                                                                   \
    }
SHARED_STATTRACKER_PRINT_COMMAND(PrintCurrent, "Prints the current value for the given statistic.",
                                 Shared_StatTracker::GetCurrentStatistic(uStat))
SHARED_STATTRACKER_PRINT_COMMAND(PrintCurrentLevel, "Prints the current level value for the given statistic.",
                                 Shared_StatTracker::GetLevelStatistic(uStat, Shared_StatTracker::GetCurrentLevel()))
SHARED_STATTRACKER_PRINT_COMMAND(PrintAnyLevel, "Prints the 'any level' value for the given statistic.",
                                 Shared_StatTracker::GetAnyLevelStatistic(uStat))
SHARED_STATTRACKER_PRINT_COMMAND(PrintTotal, "Prints the total value for the given statistic.",
                                 Shared_StatTracker::GetTotalStatistic(uStat))
#undef SHARED_STATTRACKER_PRINT_COMMAND

bool PrintName(char const* szArgument, bool bNoArgument, bool bHelp)
{
    if (Help(szArgument, bNoArgument, bHelp, "Prints the name of the given statistic."))
        return true;
    char acName[256] = {};
    Shared_StatTracker::GetStatisticName(Tolva_GetHashID(szArgument), acName, sizeof(acName));
    Tolva_CommandConsole::Printf("%s", acName);
    return true;
}

bool RecentChanged(char const* szArgument, bool bNoArgument, bool bHelp)
{
    if (Help(szArgument, bNoArgument, bHelp, "Prints the total value for the given statistic."))
        return true;
    Shared_StatTracker_StatisticManager const* pxStat = Shared_StatTracker::FindStatistic(Tolva_GetHashID(szArgument));
    Tolva_CommandConsole::Printf("%s", pxStat && pxStat->IsRecentlyChanged() ? "1" : "0");
    return true;
}

bool SetList(char const* szArgument, bool bNoArgument, bool bHelp)
{
    if (Help(szArgument, bNoArgument, bHelp, "Sets the statistic list used for name/value population of listboxes"))
        return true;
    s_uStatListHash = Tolva_GetHashID(szArgument);
    return true;
}

struct EventCommand
{
    unsigned int m_uEvent;
    unsigned int m_uAttribute;
};

bool RaiseEvent(bool bHelp, unsigned int uEvent)
{
    if (!bHelp)
        Shared_StatTracker::HandleEventImmediate(uEvent, 1);
    return true;
}

template <class T>
bool RaiseEventWith(T xArgument, bool bNoArgument, bool bHelp, EventCommand xCommand)
{
    if (bHelp)
        return true;
    Tolva_Value xValue;
    if constexpr (std::is_same_v<T, char const*>)
        xValue.SetValue(Tolva_GetHashID(xArgument));
    else
        xValue.SetValue(xArgument);
    Shared_StatTracker::HandleEventImmediate(xCommand.m_uEvent, 1,
                                             Shared_StatTracker_EventAttributeData(xCommand.m_uAttribute, xValue));
    return true;
}

wchar_t const* EventCommandName(char const* szName)
{
    if (s_uNumEventCommands >= kuMaxEventCommands)
        return nullptr;
    Tolva_StringBuffer<256u> xName("StatTracking.Event.%s", TOLVA_FORMATSTRING, szName ? szName : "");
    wchar_t* wszName = s_awszEventCommands[s_uNumEventCommands++];
    Widen(xName.c_str(), wszName, 256);
    return wszName;
}
} // namespace
} // namespace Shared_StatTracker_Console_Local

using namespace Shared_StatTracker_Console_Local;

void Shared_StatTracker::AddConsoleCmdsAndVars()
{
    typedef Tolva_CommandConsole C;
    C::AddVar(L"StatTracking.DebugRender", &s_bDebugRender);
    C::AddVar(L"StatTracking.DebugRenderPage", &s_iDebugRenderPage, 0, 100);
    C::AddVar(L"StatTracking.DebugNumPerPage", &s_iDebugNumPerPage, 0, 100);
    C::AddVar(L"StatTracking.DebugNumColumns", &s_iDebugNumColumns, 0, 100);
    C::AddVar(L"StatTracking.DebugColumnWidth", &s_iDebugColumnWidth, 0, 1000);
    C::AddVar(L"StatTracking.DebugTrimNameLength", &s_iDebugTrimNameLength, 0, 1000);
    C::AddVar(L"StatTracking.EnableLimitByOptimization", GetQueueLimitByOptimisationStorage());
    C::AddVar(L"StatTracking.EnableScheduleQueuedEvents", GetScheduleQueuedEventsStorage());
    C::AddCmd(L"StatTracking.PrintCurrent", &PrintCurrent);
    C::AddCmd(L"StatTracking.PrintCurrentLevel", &PrintCurrentLevel);
    C::AddCmd(L"StatTracking.PrintAnyLevel", &PrintAnyLevel);
    C::AddCmd(L"StatTracking.PrintTotal", &PrintTotal);
    C::AddCmd(L"StatTracking.PrintName", &PrintName);
    C::AddCmd(L"StatTracking.RecentChanged", &RecentChanged);
    C::AddCmd(L"StatTracking.List.SetList", &SetList);
    Project_AddConsoleCmdsAndVars();
}

void Shared_StatTracker::RemoveConsoleCmdsAndVars()
{
    Tolva_CommandConsole::RemoveVar(L"StatTracking.", true);
    for (wchar_t const* wszName : {L"StatTracking.PrintCurrent", L"StatTracking.PrintCurrentLevel",
                                   L"StatTracking.PrintAnyLevel", L"StatTracking.PrintTotal", L"StatTracking.PrintName",
                                   L"StatTracking.RecentChanged", L"StatTracking.List.SetList"})
        Tolva_CommandConsole::RemoveCmd(wszName);
    for (unsigned int u = 0; u < s_uNumEventCommands; ++u)
        Tolva_CommandConsole::RemoveCmd(s_awszEventCommands[u]);
    s_uNumEventCommands = 0;
}

void Shared_StatTracker::RegisterEventWithGUI(char const* szName, unsigned int uEvent)
{
    if (wchar_t const* wszName = EventCommandName(szName))
        Tolva_CommandConsole::AddCmd(wszName, Tolva_Callback_UserData<bool, unsigned int, bool>(&RaiseEvent, uEvent));
}

void Shared_StatTracker::RegisterEventWithGUI(char const* szName, unsigned int uEvent, unsigned int uAttribute,
                                              int iValueType)
{
    wchar_t const* wszName = EventCommandName(szName);
    if (!wszName)
        return;
    EventCommand const xCommand{uEvent, uAttribute};
    switch (iValueType)
    {
    case 0:
        Tolva_CommandConsole::AddCmd(
            wszName, Tolva_Callback_UserData<bool, EventCommand, int, bool, bool>(&RaiseEventWith<int>, xCommand));
        break;
    case 1:
        Tolva_CommandConsole::AddCmd(
            wszName, Tolva_Callback_UserData<bool, EventCommand, float, bool, bool>(&RaiseEventWith<float>, xCommand));
        break;
    case 2:
        Tolva_CommandConsole::AddCmd(
            wszName, Tolva_Callback_UserData<bool, EventCommand, bool, bool, bool>(&RaiseEventWith<bool>, xCommand));
        break;
    default:
        Tolva_CommandConsole::AddCmd(wszName, Tolva_Callback_UserData<bool, EventCommand, char const*, bool, bool>(
                                                  &RaiseEventWith<char const*>, xCommand));
        break;
    }
}

bool Shared_StatTracker::GetStatisticName(unsigned int uStat, char* szBuffer, unsigned int uSize)
{
    // Display names come from the localised text page "menu" (not read yet).
    if (szBuffer && uSize)
        szBuffer[0] = 0;
    return false;
}
