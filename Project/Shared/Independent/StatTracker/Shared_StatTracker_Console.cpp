// The statistics store's console commands and variables.
#include "Project/Shared/Independent/StatTracker/Shared_StatTracker.h"
#include "Project/Shared/Independent/StatTracker/Shared_StatTracker_Statistic.h"

#include "Project/Shared/Independent/Blueprint/Shared_Blueprint_ParameterIterator.h"
#include "Tolva/Independent/Blueprint/Tolva_Blueprint.h"
#include "Tolva/Independent/Blueprint/Tolva_Blueprint_System.h"
#include "Tolva/Independent/Core/Tolva_Callback.h"
#include "Tolva/Independent/Core/Tolva_HashedLocalisedText.h"
#include "Tolva/Independent/Core/Tolva_Hash.h"
#include "Tolva/Independent/Core/Tolva_String.h"
#include "Tolva/Independent/Core/Tolva_StringUtil.h"
#include "Tolva/Independent/Interface/Tolva_CommandConsole.h"

#include <type_traits>

namespace Shared_StatTracker_Console_Local
{
namespace
{
// AddConsoleCmdsAndVars hands the addresses of these settings to the console, so they need static
// storage and must outlive the registration.
bool s_bDebugRender = false;
int s_iDebugRenderPage = 0;
int s_iDebugNumPerPage = 50;
int s_iDebugNumColumns = 4;
int s_iDebugColumnWidth = 46;
int s_iDebugTrimNameLength = 39;
// Hash of the blueprint that lists the statistics for the List commands; 0 means that no list is
// chosen.
unsigned int s_uStatListHash = 0;
constexpr unsigned int kuStatsType = Tolva_GetHashID("stats");
constexpr unsigned int kuMenuPage = Tolva_GetHashID("menu");
// The three callbacks are optional. While one is null, the List commands print the localised name
// or the total value by themselves.
Shared_StatTracker::PrintNameCallback s_pfnPrintName = nullptr;
Shared_StatTracker::PrintValueCallback s_pfnPrintValue = nullptr;
Shared_StatTracker::PrintValueCallback s_pfnPrintValueAlt = nullptr;
constexpr unsigned int kuMaxEventCommands = 256;
// Names of the event commands, for their removal.
wchar_t s_awszEventCommands[kuMaxEventCommands][256];
// Both the number of rows in use and the next free row. Rows are handed out in order and only
// given back all together, in RemoveConsoleCmdsAndVars.
unsigned int s_uNumEventCommands = 0;

// An ASCII name as a wide one (at most 255 characters).
void Widen(char const* szName, wchar_t* wszOut, unsigned int uCapacity)
{
    unsigned int u = 0;
    // The bound leaves room for the terminator, so longer names are cut. Going through unsigned
    // char keeps bytes from 0x80 up from turning into negative or huge wide characters where char
    // is signed. A null name gives an empty text; the capacity must be at least 1.
    for (; szName && szName[u] && u + 1 < uCapacity; ++u)
        wszOut[u] = static_cast<wchar_t>(static_cast<unsigned char>(szName[u]));
    wszOut[u] = 0;
}

// Help, or no argument: the help text, true.
bool Help(char const* szArgument, bool bNoArgument, bool bHelp, char const* szHelp)
{
    // False means that there is a non-null argument to work on, so a command must call this before
    // it hashes szArgument.
    if (!bHelp && !bNoArgument && szArgument)
        return false;
    // Texts are passed through "%s" and not as the format itself, so a percent sign in them is
    // printed as it stands.
    Tolva_CommandConsole::Printf("%s", szHelp);
    return true;
}

int IntOf(Tolva_Value const* pxValue)
{
    // A missing value and one of another type both read as 0: a float total of 3.5 is printed as 0
    // by the commands that use this.
    return pxValue && pxValue->GetValueType() == Tolva_Value::VALUE_TYPE_INT ? pxValue->GetInt() : 0;
}

// Defines one print command. VALUE is pasted in as an expression and evaluated after uStat is set,
// which is how the uses below can refer to a local variable of the generated function.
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
    // The result of GetStatisticName is not needed: on failure the buffer holds an empty text, and
    // that is printed.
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
    // A statistic that is not found prints "0", the same as one that has not changed.
    Tolva_CommandConsole::Printf("%s", pxStat && pxStat->IsRecentlyChanged() ? "1" : "0");
    return true;
}

bool SetList(char const* szArgument, bool bNoArgument, bool bHelp)
{
    if (Help(szArgument, bNoArgument, bHelp, "Sets the statistic list used for name/value population of listboxes"))
        return true;
    // Only the hash is kept and nothing is looked up yet. A name without a blueprint shows later,
    // when the List commands find no list and return false.
    s_uStatListHash = Tolva_GetHashID(szArgument);
    return true;
}

// "Stat" and the index in at least two digits.
unsigned int ListEntryName(unsigned int uIndex)
{
    // Index 3 gives "Stat03", 12 gives "Stat12" and 100 gives "Stat100". The list blueprint's
    // parameters must be named the same way, zero included, or their hashes do not match.
    Tolva_StringBuffer<32u> xName("Stat%02u", TOLVA_FORMATSTRING, uIndex);
    return Tolva_GetHashID(xName.c_str());
}

// A wide text as ASCII: characters beyond it become '?'.
void Narrow(wchar_t const* wszText, char* szOut, unsigned int uSize)
{
    unsigned int u = 0;
    // The test above zero matters where wchar_t is signed, since a negative unit would otherwise
    // pass as below 0x80. Each unit outside ASCII gives one '?', so the output has as many
    // characters as the input until the buffer is full.
    for (; wszText && wszText[u] && u + 1 < uSize; ++u)
        szOut[u] = wszText[u] > 0 && wszText[u] < 0x80 ? static_cast<char>(wszText[u]) : '?';
    szOut[u] = 0;
}

bool ListPrintName(unsigned int uIndex, bool bNoArgument, bool bHelp)
{
    if (bHelp || bNoArgument)
    {
        Tolva_CommandConsole::Printf("%s", "Prints the name of the stat with the given index (according to set stat list)");
        return true;
    }
    if (!Shared_StatTracker::GetListBlueprint())
        return false;
    unsigned int const uStat = Shared_StatTracker::GetListStatistic(uIndex);
    char acName[512] = {};
    if (!Shared_StatTracker::GetStatisticName(uStat, acName, sizeof(acName)))
        return false;
    // The callback runs once the localised name is in the buffer and before it is printed, and
    // gets the statistic's blueprint along with it.
    if (s_pfnPrintName)
        s_pfnPrintName(uIndex, Tolva_Blueprint_System::GetBlueprintByHashID(kuStatsType, uStat), acName, sizeof(acName));
    Tolva_CommandConsole::Printf("%s", acName);
    return true;
}

// Shared body of the two value commands; bAlt selects the help text, the format parameter and the
// callback together.
bool ListPrintValueOf(unsigned int uIndex, bool bNoArgument, bool bHelp, bool bAlt)
{
    if (bHelp || bNoArgument)
    {
        Tolva_CommandConsole::Printf("%s", bAlt ? "Prints an alternate value for the stat with the given index (according to set stat list)"
                                                : "Prints the value of the stat with the given index (according to set stat list)");
        return true;
    }
    Tolva_Blueprint const* const pxList = Shared_StatTracker::GetListBlueprint();
    unsigned int const uStat = Shared_StatTracker::GetListStatistic(uIndex);
    if (!pxList || !uStat)
        return false;
    // The format belongs to the list entry and not to the statistic: for index 3 the suffix
    // extends the hash of "Stat03". Two lists can thus show the same statistic in different ways.
    unsigned int const uFormatName = Tolva_ConcatenateHashID(ListEntryName(uIndex), bAlt ? "FormatAlt" : "Format");
    wchar_t const* const wszFormat =
        Tolva_HashedLocalisedText::GetString(kuMenuPage, pxList->GetParameterAsHash(uFormatName, 0u));
    char acValue[256] = {};
    Shared_StatTracker::PrintValueCallback const pfnValue = bAlt ? s_pfnPrintValueAlt : s_pfnPrintValue;
    // Without a callback, or when it returns false, the total is printed as a plain integer. The
    // copy replaces whatever the callback may have written, and wszFormat plays no part in this
    // case. The temporary string buffer lives until the end of the whole statement, so its text is
    // still valid during the copy.
    if (!pfnValue || !pfnValue(uIndex, uStat, wszFormat, acValue, sizeof(acValue)))
        Tolva_StringUtil::Copy(acValue, Tolva_StringBuffer<32u>("%i", TOLVA_FORMATSTRING,
                                                                IntOf(Shared_StatTracker::GetTotalStatistic(uStat))).c_str(),
                               sizeof(acValue));
    Tolva_CommandConsole::Printf("%s", acValue);
    return true;
}

bool ListPrintValue(unsigned int uIndex, bool bNoArgument, bool bHelp)
{
    return ListPrintValueOf(uIndex, bNoArgument, bHelp, false);
}

bool ListPrintValueAlt(unsigned int uIndex, bool bNoArgument, bool bHelp)
{
    return ListPrintValueOf(uIndex, bNoArgument, bHelp, true);
}

// Names to remove on shutdown. A command added with a fixed name in AddConsoleCmdsAndVars needs
// its name here too, or RemoveConsoleCmdsAndVars leaves it registered. Event commands are made at
// run time and are tracked in s_awszEventCommands instead.
constexpr wchar_t const* kawszCommands[] = {
    L"StatTracking.PrintCurrent",   L"StatTracking.PrintCurrentLevel", L"StatTracking.PrintAnyLevel",
    L"StatTracking.PrintTotal",     L"StatTracking.PrintName",         L"StatTracking.RecentChanged",
    L"StatTracking.List.SetList",   L"StatTracking.List.PrintName",    L"StatTracking.List.PrintValue",
    L"StatTracking.List.PrintValueAlt"};

// Bundles what RaiseEventWith needs besides the typed argument, since the callback carries a
// single user data value.
struct EventCommand
{
    unsigned int m_uEvent;
    unsigned int m_uAttribute;
};

bool RaiseEvent(bool bHelp, unsigned int uEvent)
{
    // Asking for help must not raise the event; the command still counts as handled.
    if (!bHelp)
        Shared_StatTracker::HandleEventImmediate(uEvent, 1);
    return true;
}

// T is the type the console parses the argument into, and it also decides the type of the
// attribute value sent with the event.
template <class T>
bool RaiseEventWith(T xArgument, bool bNoArgument, bool bHelp, EventCommand xCommand)
{
    if (bHelp)
        return true;
    Tolva_Value xValue;
    // A text is sent as its hash, not as a string. The branch has to be decided at compile time,
    // because the unused one would not have to compile for the other types of T.
    if constexpr (std::is_same_v<T, char const*>)
        xValue.SetValue(Tolva_GetHashID(xArgument));
    else
        xValue.SetValue(xArgument);
    Shared_StatTracker::HandleEventImmediate(xCommand.m_uEvent, 1,
                                             Shared_StatTracker_EventAttributeData(xCommand.m_uAttribute, xValue));
    return true;
}

// Takes the next row and builds the command's full name in it. The row stays unchanged until
// removal, so the pointer can be used for registering now and for removing later. Registering the
// same name twice uses two rows. Once all 256 are taken the result is null and both
// RegisterEventWithGUI overloads skip the command without a message.
wchar_t const* EventCommandName(char const* szName)
{
    if (s_uNumEventCommands >= kuMaxEventCommands)
        return nullptr;
    Tolva_StringBuffer<256u> xName("StatTracking.Event.%s", TOLVA_FORMATSTRING, szName ? szName : "");
    wchar_t* wszName = s_awszEventCommands[s_uNumEventCommands++];
    // The capacity must match the row length of s_awszEventCommands, or Widen would run into the
    // next row.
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
    // These two switches are owned elsewhere and reached through pointers, so the console changes
    // the stored settings directly.
    C::AddVar(L"StatTracking.EnableLimitByOptimization", GetQueueLimitByOptimisationStorage());
    C::AddVar(L"StatTracking.EnableScheduleQueuedEvents", GetScheduleQueuedEventsStorage());
    C::AddCmd(L"StatTracking.PrintCurrent", &PrintCurrent);
    C::AddCmd(L"StatTracking.PrintCurrentLevel", &PrintCurrentLevel);
    C::AddCmd(L"StatTracking.PrintAnyLevel", &PrintAnyLevel);
    C::AddCmd(L"StatTracking.PrintTotal", &PrintTotal);
    C::AddCmd(L"StatTracking.PrintName", &PrintName);
    C::AddCmd(L"StatTracking.RecentChanged", &RecentChanged);
    C::AddCmd(L"StatTracking.List.SetList", &SetList);
    C::AddCmd(L"StatTracking.List.PrintName", &ListPrintName);
    C::AddCmd(L"StatTracking.List.PrintValue", &ListPrintValue);
    C::AddCmd(L"StatTracking.List.PrintValueAlt", &ListPrintValueAlt);
    Project_AddConsoleCmdsAndVars();
}

void Shared_StatTracker::RemoveConsoleCmdsAndVars()
{
    Tolva_CommandConsole::RemoveVar(L"StatTracking.", true);
    for (wchar_t const* wszName : kawszCommands)
        Tolva_CommandConsole::RemoveCmd(wszName);
    // The event names exist only in this table, so the count may be reset only after the loop.
    // Afterwards the rows are free for the next registration.
    for (unsigned int u = 0; u < s_uNumEventCommands; ++u)
        Tolva_CommandConsole::RemoveCmd(s_awszEventCommands[u]);
    s_uNumEventCommands = 0;
}

void Shared_StatTracker::RegisterEventWithGUI(char const* szName, unsigned int uEvent)
{
    // An event without an attribute gets a command that takes no typed argument; RaiseEvent sends
    // it with a count of 1.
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
    // The type number picks the RaiseEventWith instance: 0 int, 1 float, 2 bool. Other numbers
    // take a text, which is sent as a hash. The type in the callback's signature and the template
    // argument have to agree in each case.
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
    if (!szBuffer || !uSize)
        return false;
    // The buffer is terminated before the lookup, so callers can print it even when the result is
    // false.
    szBuffer[0] = 0;
    Shared_StatTracker_StatisticManager const* const pxStat = FindStatistic(uStat);
    Tolva_Blueprint const* const pxBlueprint = pxStat ? pxStat->GetBlueprint() : nullptr;
    // A missing statistic, blueprint or "Name" parameter all end up as 0 here, so one test covers
    // the three.
    unsigned int const uName = pxBlueprint ? pxBlueprint->GetParameterAsHash(Tolva_GetHashID("Name"), 0u) : 0u;
    if (!uName)
        return false;
    // The localised text is cut to the buffer and reduced to ASCII; the result is true even if
    // characters were lost.
    Narrow(Tolva_HashedLocalisedText::GetString(kuMenuPage, uName), szBuffer, uSize);
    return true;
}

void Shared_StatTracker::SetPrintNameCallback(PrintNameCallback pfnCallback) { s_pfnPrintName = pfnCallback; }

void Shared_StatTracker::SetPrintValueCallbacks(PrintValueCallback pfnValue, PrintValueCallback pfnValueAlt)
{
    s_pfnPrintValue = pfnValue;
    s_pfnPrintValueAlt = pfnValueAlt;
}

Tolva_Blueprint const* Shared_StatTracker::GetListBlueprint()
{
    // Looked up on each call and not cached, so a change through StatTracking.List.SetList takes
    // effect at once.
    return s_uStatListHash ? Tolva_Blueprint_System::GetBlueprintByHashID(kuStatsType, s_uStatListHash) : nullptr;
}

unsigned int Shared_StatTracker::GetListStatistic(unsigned int uIndex)
{
    Tolva_Blueprint const* const pxList = GetListBlueprint();
    // Returns 0 both when no list is chosen and when the list has no entry for the index.
    return pxList ? pxList->GetParameterAsHash(ListEntryName(uIndex), 0u) : 0u;
}

// Adds up an estimate over the enabled statistics below "base": the number of attribute
// combinations per record, times the number of records kept, plus fixed amounts. No statistic
// values are read, only blueprints and the given counts.
unsigned int Shared_StatTracker::AproximateMaxProfileSize(unsigned int uLevels, unsigned int uBaseSize,
                                                         AttributeValueCount const* axCounts, unsigned int uNumCounts)
{
    // Turns an attribute ID parameter into the number of values that attribute can take. A missing
    // or non-int parameter, an ID that is not listed and a null axCounts all give 0; with
    // duplicate IDs the first one counts.
    auto Count = [&](Tolva_Value const* pxID) -> unsigned int {
        if (!pxID || pxID->GetValueType() != Tolva_Value::VALUE_TYPE_INT)
            return 0u;
        for (unsigned int u = 0; axCounts && u < uNumCounts; ++u)
            if (axCounts[u].m_uAttributeID == static_cast<unsigned int>(pxID->GetInt()))
                return axCounts[u].m_uNumValues;
        return 0u;
    };
    auto Records = [](Tolva_Blueprint const& xB, char const* szName) {
        return xB.GetParameterAsInt(Tolva_GetHashID(szName), ESTATTRACKING_TYPE_NONE) != ESTATTRACKING_TYPE_NONE;
    };
    unsigned int uTotal = 16;
    for (Shared_Blueprint_ChildIterator xIt(kuStatsType, Tolva_GetHashID("base"), false); xIt.GetBlueprint(); xIt.Next())
    {
        Tolva_Blueprint const& xB = *xIt.GetBlueprint();
        if (!xB.GetParameterAsBool(Tolva_GetHashID("Enabled"), false))
            continue;
        // Number of records the statistic keeps: one per level, one for current and one for total,
        // as far as each is tracked. With 10 levels, level and total tracked but not current, this
        // is 11.
        unsigned int const m = (Records(xB, "TrackingType.Level") ? uLevels : 0u) +
                               (Records(xB, "TrackingType.Current") ? 1u : 0u) + (Records(xB, "TrackingType.Total") ? 1u : 0u);
        unsigned int o = 0;
        Shared_Blueprint_ParameterIterator xEntries(2, &xB, Tolva_GetHashID("RecordPerAttribute"), false, false);
        for (; !xEntries.IsDone(0); xEntries.Next(0))
        {
            unsigned int r = Count(xB.GetParameterValueByHashID(xEntries.GetCurrentHash(0u, 0)));
            // Attributes recorded together multiply: counts of 3 and 4 give 12 combinations. A
            // running count of 0 or 1 is replaced by 1, so an unknown first attribute followed by
            // 4 gives 4 and does not wipe out the product.
            for (; !xEntries.IsDone(1); xEntries.Next(1))
                r = Count(xB.GetParameterValueByHashID(xEntries.GetCurrentHash(0u, 1))) * (r >= 2 ? r : 1u);
            // Separate entries add up, since each has its own set of combinations.
            o += r;
        }
        // With 12 combinations and 11 records this adds (12 * 16 + 18) * 11 + 13 = 2323. Without
        // attributes it is 18 * 11 + 13 = 211, and an enabled statistic that keeps no records
        // still adds 13.
        uTotal += (o * 16u + 18u) * m + 13u;
    }
    return uBaseSize + uTotal;
}
