/*
 * Keeps a fixed table of maps that a multiplayer host plays in turn and lets console commands
 * edit, select and print it. The filled slots are the first s_uNumMapsInRotation entries of the
 * table, and s_uCurrentMapInRotation points at the chosen one. An add command parses its text into
 * name, mode and limits, checks that the level exists, and appends a slot; the first slot added is
 * selected straight away. Selecting goes through RotateMapIndex, which looks the level up again
 * and sends the requests to the lobby. AddConsoleCmdsAndVars registers the commands and
 * RemoveConsoleCmdsAndVars takes them away.
 */
#include "Project/Tamber4/Game/Independent/Multiplayer/ZT_MapRotation.h"

#include "Project/Tamber4/Game/Independent/Core/ZT_Core.h"
#include "Project/Tamber4/Game/Independent/Core/ZT_GameMode.h"
#include "Project/Tamber4/Game/Independent/Core/ZT_GameMode_System.h"
#include "Project/Tamber4/Game/Independent/Core/ZT_Settings.h"
#include "Project/Tamber4/Game/Independent/Levels/ZT_Levels.h"
#include "Tolva/Independent/Core/Tolva_Hash.h"
#include "Tolva/Independent/Core/Tolva_StringUtil.h"
#include "Tolva/Independent/Interface/Tolva_CommandConsole.h"

#include <cctype>
#include <cstdlib>
#include <cstring>
#include <cwchar>
#include <strings.h>
#include <vector>

namespace ZT_MapRotation_Local
{
namespace
{
// Indexed by mode number, so the entries must stay in the order of the mode enum. The order also
// decides prefix matches: "SRVL" (1) stands before "SR" (14), so typing "SRVL" finds 1 and never
// gets as far as 14.
constexpr char const* kaszGameModeAbbreviatedNames[GAMEMODE_COUNT] = {
    "Unsupported", "SRVL", "Unsupported", "OVRW", "TDM", "DM", "TDK", "DK", "NC",
    "ELMN",        "CTF",  "CL",          "TTF",  "LMS", "SR", "RVM", "COOP",
};
constexpr unsigned int kuMaxTypedName = 255;
// Must stay a power of two, because CmdListMaps picks a bucket by masking the name hash with
// kuListBuckets - 1.
constexpr unsigned int kuListBuckets = 32;

// The level of a slot's name and mode, 0 when none.
unsigned int FindLevel(wchar_t const* wszName, unsigned int uMode) { return ZT_Levels::GetLevelFromName(wszName, uMode); }

// Finds "TL=" or "SL=" ignoring case; the value after it, or -1 (with the
// complaint) when it is missing or negative; -1 without the token.
int ReadLimit(char const* szRest, char const* szToken, char const* szComplaint)
{
    // The scan tries each position of the text, so the limits may come in either order after the
    // mode. The first match decides; a later repeat of the token is not read.
    for (char const* pc = szRest; *pc; ++pc)
        if (strncasecmp(pc, szToken, 3) == 0)
        {
            char* pcEnd = nullptr;
            long const lValue = std::strtol(pc + 3, &pcEnd, 10);
            // pcEnd still at the value's start means that no digits were read, as in "TL=abc". The
            // upper bound keeps the result inside a positive int, so -1 remains free to mean "no
            // limit given".
            if (pcEnd == pc + 3 || lValue < 0 || lValue > 0x7FFFFFFFL)
            {
                Tolva_CommandConsole::Printf("%s", szComplaint);
                return -1;
            }
            return static_cast<int>(lValue);
        }
    return -1;
}

// The map name of an "AddMap" argument (quoted or up to the first space, at
// most 255 characters); answers where the rest starts.
char const* ReadMapName(char const* szArgument, char (&racName)[kuMaxTypedName + 1])
{
    // For "Harbour" in quotes followed by TDM TL=10, the name becomes Harbour and the returned
    // pointer stands on the T of TDM. Without quotes the name ends at the first space, so a name
    // with spaces needs them. A missing closing quote takes the whole text as the name and leaves
    // an empty rest.
    char const* pc = szArgument;
    char const cEnd = *pc == '"' ? '"' : ' ';
    if (*pc == '"')
        ++pc;
    unsigned int uLength = 0;
    while (*pc && *pc != cEnd)
    {
        // Characters past the limit are still stepped over, just not stored, so the rest of the
        // argument is found even after an overlong name.
        if (uLength < kuMaxTypedName)
            racName[uLength++] = *pc;
        ++pc;
    }
    racName[uLength] = 0;
    if (*pc == cEnd && cEnd == '"')
        ++pc;
    while (*pc == ' ')
        ++pc;
    return pc;
}

// Answers true even when the slot has no level, in which case nothing is printed. The printed mode
// is the one the level reports, not the one stored in the slot.
bool PrintMap(unsigned int uIndex, wchar_t const* wszFormat)
{
    wchar_t const* wszName = ZT_MapRotation::GetMapRotationLocalisedName(uIndex);
    unsigned int const uMode = uIndex < ZT_MapRotation::GetNumMapsInRotation() ? ZT_MapRotation::GetMapRotationGameMode(uIndex)
                                                                               : GAMEMODE_SHOOTING_RANGE;
    unsigned int const uLevel = FindLevel(wszName, uMode);
    if (!uLevel)
        return true;
    ZT_Levels_BP_Wrapper const xLevel(uLevel);
    wchar_t const* wszLevelName = xLevel.GetLocalisedStringName();
    // Wide format: "%s" is the wide name, "%S" the narrow abbreviation.
    Tolva_CommandConsole::Printf(wszFormat, wszLevelName ? wszLevelName : L"",
                                 ZT_MapRotation::GetGameModeAbbreviatedName(xLevel.GetGameMode()));
    return true;
}

// The text goes through "%s", so a percent sign in a help string prints as it is instead of being
// read as a format.
void PrintHelp(char const* szHelp) { Tolva_CommandConsole::Printf("%s", szHelp); }
} // namespace
} // namespace ZT_MapRotation_Local

// Entries at or beyond s_uNumMapsInRotation may hold leftovers of removed or cleared slots, so
// every reader has to check its index against the count first.
ZT_MapRotation::Slot ZT_MapRotation::s_axMapRotationSlots[kuMaxSlots];

// -- Abbreviations -----------------------------------------------------------------

char const* ZT_MapRotation::GetGameModeAbbreviatedName(unsigned int uMode)
{
    return uMode < GAMEMODE_COUNT ? ZT_MapRotation_Local::kaszGameModeAbbreviatedNames[uMode] : "";
}

// The typed text must begin with an abbreviation, and what follows it is ignored: "tdm TL=10"
// gives mode 4. This lets CmdAddMap pass the whole rest of its argument without cutting out the
// mode word.
unsigned int ZT_MapRotation::GetGameModeFromAbbreviatedName(char const* szText)
{
    if (!szText)
        return GAMEMODE_SHOOTING_RANGE;
    // One byte more than is ever filled, so the copy stays terminated when the text is longer than
    // 32 characters.
    char acUpper[33] = {};
    for (unsigned int u = 0; u < 32 && szText[u]; ++u)
        acUpper[u] = static_cast<char>(std::toupper(static_cast<unsigned char>(szText[u])));
    for (unsigned int uMode = 0; uMode < GAMEMODE_COUNT; ++uMode)
    {
        char const* szAbbreviation = ZT_MapRotation_Local::kaszGameModeAbbreviatedNames[uMode];
        if (strncasecmp(acUpper, szAbbreviation, std::strlen(szAbbreviation)) != 0)
            continue;
        ZT_GameMode const* pxRules = ZT_GameMode_System::GetGameMode(uMode);
        // The search stops at the first abbreviation that matches; when that mode is unavailable,
        // later entries are not tried.
        return pxRules && pxRules->IsAvailable() ? uMode : GAMEMODE_SHOOTING_RANGE;
    }
    return GAMEMODE_SHOOTING_RANGE;
}

// -- The list -----------------------------------------------------------------------

bool ZT_MapRotation::AddMapToRotation(wchar_t const* wszName, unsigned char ucMode, unsigned int uTimeLimit,
                                      unsigned int uScoreLimit, unsigned char ucTeams)
{
    // The level is looked up before anything is written, so a failed add leaves the table and the
    // count untouched.
    unsigned int const uLevel = ZT_MapRotation_Local::FindLevel(wszName, ucMode);
    if (!uLevel || s_uNumMapsInRotation >= kuMaxSlots)
        return false;
    Slot& rxSlot = s_axMapRotationSlots[s_uNumMapsInRotation];
    rxSlot.ucGameMode = ucMode;
    // A limit of -1 arrives here as the largest unsigned value and this cast turns it back into
    // -1, which RotateMapIndex tests for.
    rxSlot.iTimeLimit = static_cast<int>(uTimeLimit);
    rxSlot.iScoreLimit = static_cast<int>(uScoreLimit);
    // Modes without teams are stored with 1, whatever count the caller passed.
    rxSlot.ucNumOfTeams = ZT_GameMode::IsTeamBased(ucMode) ? ucTeams : 1;
    // wcsncpy writes no terminator when the name fills all 127 characters it may copy, so the last
    // element is set by hand.
    std::wcsncpy(rxSlot.awcLevelName, wszName, kuNameChars - 1);
    rxSlot.awcLevelName[kuNameChars - 1] = 0;
    ++s_uNumMapsInRotation;
    wchar_t const* wszLevelName = ZT_Levels_BP_Wrapper(uLevel).GetLocalisedStringName();
    // The count has already grown, so the new slot's index is one less: the first map added is
    // reported as slot 0.
    Tolva_CommandConsole::Printf("Map %S added to rotation (slot %u)", wszLevelName ? wszLevelName : L"", s_uNumMapsInRotation - 1);
    // The first map of an empty list becomes the selected one at once. This also brings
    // s_uCurrentMapInRotation back to 0 after ResetMapRotations, which clears only the count.
    if (s_uNumMapsInRotation == 1)
        RotateMapIndex(0);
    return true;
}

// False means that the index was refused and nothing changed. Once the index is accepted the
// answer is true, even if the slot's level cannot be found.
bool ZT_MapRotation::RotateMapIndex(unsigned int uIndex)
{
    if (!s_uNumMapsInRotation)
    {
        Tolva_CommandConsole::Printf("The map rotation list is empty.");
        return false;
    }
    if (uIndex >= s_uNumMapsInRotation)
    {
        Tolva_CommandConsole::Printf("Invalid value, max is %u.", s_uNumMapsInRotation - 1);
        return false;
    }
    // The index moves before the level is looked up, so a slot with a missing level is still
    // passed over by the next RotateMap instead of being tried again and again.
    s_uCurrentMapInRotation = uIndex;
    Slot const& rxSlot = s_axMapRotationSlots[uIndex];
    unsigned int const uLevel = ZT_MapRotation_Local::FindLevel(rxSlot.awcLevelName, rxSlot.ucGameMode);
    if (!uLevel)
    {
        Tolva_CommandConsole::Printf("There is an error with the next map");
        return true;
    }
    ZT_Levels_BP_Wrapper const xLevel(uLevel);
    wchar_t const* wszLevelName = xLevel.GetLocalisedStringName();
    Tolva_CommandConsole::Printf("Next map will be %S (%s)", wszLevelName ? wszLevelName : L"",
                                 GetGameModeAbbreviatedName(rxSlot.ucGameMode));
    ZT_Settings_Neighbours& rxLobby = ZT_Settings::Neighbours();
    rxLobby.RequestMap(xLevel.GetMissionHash());
    rxLobby.RequestGameMode(rxSlot.ucGameMode);
    // A stored -1 is replaced by the default from ZT_Game_Settings before the request goes out, so
    // the lobby gets a real number of minutes. The score limit below is treated the same way.
    rxLobby.RequestTimeLimit(rxSlot.iTimeLimit == -1 ? ZT_Game_Settings::s_uDefaultMPTimeLimitMins
                                                     : static_cast<unsigned int>(rxSlot.iTimeLimit));
    rxLobby.RequestScoreLimit(rxSlot.iScoreLimit == -1 ? ZT_Game_Settings::s_uDefaultMPScoreLimit
                                                       : static_cast<unsigned int>(rxSlot.iScoreLimit));
    // Comes after the map, mode and both limits have been requested, so that the setup is
    // validated as a whole and not half changed.
    rxLobby.ValidateCurrentSetup();
    // The flag is raised only for a selection made while a game is running. It is raised for every
    // caller, including RotateMap and the first add, not just for the console command.
    if (ZT_Core::GetGameState() == ZT_Core::GetInGameState())
        s_bMapIndexSetByUser = true;
    return true;
}

void ZT_MapRotation::RotateMap()
{
    // The remainder wraps from the last slot to the first: with 3 slots, index 2 goes to 0. The
    // test for an empty list also keeps the remainder from dividing by zero.
    if (s_uNumMapsInRotation)
        RotateMapIndex((s_uCurrentMapInRotation + 1) % s_uNumMapsInRotation);
}

// Closes the gap by moving later slots down one, and keeps the current index on the same map while
// their numbers change.
void ZT_MapRotation::RemoveMapRotationSlot(unsigned int uIndex)
{
    if (uIndex >= s_uNumMapsInRotation)
        return;
    unsigned int const uOldCount = s_uNumMapsInRotation;
    // When the selected slot goes away, the next one is selected first, while the table is still
    // whole, so the lobby is asked for a map that stays. Of 3 slots with 1 selected, this selects
    // 2.
    if (uIndex == s_uCurrentMapInRotation)
        RotateMapIndex((uIndex + 1) % uOldCount);
    for (unsigned int u = uIndex; u + 1 < uOldCount; ++u)
        s_axMapRotationSlots[u] = s_axMapRotationSlots[u + 1];
    s_uNumMapsInRotation = uOldCount - 1;
    // Slots after the removed one have moved down, so an index behind it must follow. In the
    // example above, 2 becomes 1, which now holds the map that was in slot 2. Removing the
    // selected last slot wraps to 0 and needs no change here.
    if (uIndex < s_uCurrentMapInRotation)
        --s_uCurrentMapInRotation;
    // An emptied list rests at index 0; otherwise the index is held inside the shorter list.
    if (uOldCount == 1)
        s_uCurrentMapInRotation = 0;
    else if (s_uCurrentMapInRotation >= s_uNumMapsInRotation)
        s_uCurrentMapInRotation = s_uNumMapsInRotation - 1;
}

// The pointer leads into the slot table itself, so a later add or removal can change the text
// behind it. It is null beyond the count.
wchar_t const* ZT_MapRotation::GetMapRotationLocalisedName(unsigned int uIndex)
{
    return uIndex < s_uNumMapsInRotation ? s_axMapRotationSlots[uIndex].awcLevelName : nullptr;
}

unsigned int ZT_MapRotation::GetMapRotationGameMode(unsigned int uIndex)
{
    return uIndex < s_uNumMapsInRotation ? static_cast<unsigned int>(s_axMapRotationSlots[uIndex].ucGameMode)
                                         : static_cast<unsigned int>(GAMEMODE_SHOOTING_RANGE);
}

// Returns the stored value, where -1 means no limit was given; 0 is the answer for an index out of
// range.
int ZT_MapRotation::GetMapRotationTimeLimit(unsigned int uIndex)
{
    return uIndex < s_uNumMapsInRotation ? s_axMapRotationSlots[uIndex].iTimeLimit : 0;
}

int ZT_MapRotation::GetMapRotationScoreLimit(unsigned int uIndex)
{
    return uIndex < s_uNumMapsInRotation ? s_axMapRotationSlots[uIndex].iScoreLimit : 0;
}

unsigned int ZT_MapRotation::GetMapRotationNumOfTeams(unsigned int uIndex)
{
    return uIndex < s_uNumMapsInRotation ? s_axMapRotationSlots[uIndex].ucNumOfTeams : 0;
}

// Looks the level up anew on each call; zero means that the slot's name and mode match no level.
// Out of range, a null name is passed and the answer is whatever that lookup gives.
unsigned int ZT_MapRotation::GetMapRotationLevelHash(unsigned int uIndex)
{
    if (uIndex >= s_uNumMapsInRotation)
        return ZT_Levels::GetLevelFromName(nullptr, GAMEMODE_SHOOTING_RANGE);
    return ZT_Levels::GetLevelFromName(s_axMapRotationSlots[uIndex].awcLevelName, s_axMapRotationSlots[uIndex].ucGameMode);
}

// Goes further than ResetMapRotations, which only zeroes the count: the slots, the current index
// and the user flag return to their defaults too.
void ZT_MapRotation::Test_Reset()
{
    for (Slot& rxSlot : s_axMapRotationSlots)
        rxSlot = Slot();
    s_uNumMapsInRotation = 0;
    s_uCurrentMapInRotation = 0;
    s_bMapIndexSetByUser = false;
}

// -- Console ---------------------------------------------------------------------------

namespace ZT_MapRotation_Local
{
namespace
{
bool CmdAddMap(char const* szArgument, bool bNoArgument, bool bHelp)
{
    if (bHelp || bNoArgument || !szArgument)
    {
        PrintHelp("Adds map on specified gametype, with optional setting of time limit and score limit");
        Tolva_CommandConsole::Printf("Syntax: %S \"<map>\" <gametype> [%s<timelimit>] [%s<scorelimit>]", L"MapRotation.AddMap",
                                     "TL=", "SL=");
        return true;
    }
    char acName[kuMaxTypedName + 1];
    char const* szRest = ReadMapName(szArgument, acName);
    // An empty rest counts as no mode. Typing "SR" is refused as well, because mode 14 doubles as
    // the "not found" answer.
    unsigned int const uMode = *szRest ? ZT_MapRotation::GetGameModeFromAbbreviatedName(szRest) : GAMEMODE_SHOOTING_RANGE;
    if (uMode == GAMEMODE_SHOOTING_RANGE)
    {
        Tolva_CommandConsole::Printf("Must specify a valid gametype.");
        return false;
    }
    // A malformed limit prints its complaint but does not stop the add; the slot is then stored
    // with -1, as if the limit had been left out.
    int const iTimeLimit = ReadLimit(szRest, "TL=", "Invalid timelimit.");
    int const iScoreLimit = ReadLimit(szRest, "SL=", "Invalid scorelimit.");
    wchar_t awcName[ZT_MapRotation::kuNameChars];
    Tolva_StringUtil::UTF8ToUTF16(acName, awcName, ZT_MapRotation::kuNameChars);
    unsigned int const uLevel = FindLevel(awcName, uMode);
    if (!uLevel)
    {
        Tolva_CommandConsole::Printf("Cannot add map %s with game type %s", acName, ZT_MapRotation::GetGameModeAbbreviatedName(uMode));
        return true;
    }
    wchar_t const* wszLevelName = ZT_Levels_BP_Wrapper(uLevel).GetLocalisedStringName();
    // The slot stores the level's localised name in place of the typed text where there is one,
    // and AddMapToRotation looks the level up again by that name. Console adds use 2 teams.
    if (ZT_MapRotation::AddMapToRotation(wszLevelName ? wszLevelName : awcName, static_cast<unsigned char>(uMode),
                                         static_cast<unsigned int>(iTimeLimit), static_cast<unsigned int>(iScoreLimit), 2))
        return true;
    // AddMapToRotation fails either on a full table or on its own level lookup, so the count tells
    // which message fits.
    if (ZT_MapRotation::GetNumMapsInRotation() >= ZT_MapRotation::kuMaxSlots)
        Tolva_CommandConsole::Printf("Map rotation queue is full, cannot add %s", acName);
    else
        Tolva_CommandConsole::Printf("Failed to add map %s to rotation", acName);
    return false;
}

bool CmdRemoveMap(unsigned int uIndex, bool bNoArgument, bool bHelp)
{
    if (bHelp || bNoArgument)
    {
        PrintHelp("Removes map rotation entry at specified index.");
        return true;
    }
    if (uIndex >= ZT_MapRotation::GetNumMapsInRotation())
    {
        Tolva_CommandConsole::Printf("Map rotation index out of range.");
        return false;
    }
    // The command keeps at least one map in the list. RemoveMapRotationSlot itself has no such
    // rule, and CmdClearMapRotation can still empty the list.
    if (ZT_MapRotation::GetNumMapsInRotation() == 1)
    {
        Tolva_CommandConsole::Printf("Cannot remove the last map from rotation");
        return false;
    }
    ZT_MapRotation::RemoveMapRotationSlot(uIndex);
    return true;
}

bool CmdRotateMapIndex(unsigned int uIndex, bool bNoArgument, bool bHelp)
{
    if (bHelp)
    {
        PrintHelp("Sets the index in the map rotation of the next map to be played.");
        return true;
    }
    // Without an argument the command only reports the index; with one it changes it.
    if (bNoArgument)
    {
        Tolva_CommandConsole::Printf("Current rotation index = %u.", ZT_MapRotation::GetCurrentMapInRotation());
        return true;
    }
    return ZT_MapRotation::RotateMapIndex(uIndex);
}

bool CmdClearMapRotation(bool bHelp)
{
    if (bHelp)
    {
        PrintHelp("Removes all entries from map rotation list.");
        return true;
    }
    ZT_MapRotation::ResetMapRotations();
    Tolva_CommandConsole::Printf("Map rotation list is now empty.");
    return true;
}

// One "ListMapRotation" line, carrying the running limits on.
void PrintRotationEntry(unsigned int uIndex, unsigned int& ruTime, unsigned int& ruScore, bool& rbAnyPrevious)
{
    unsigned int const uLevel = ZT_MapRotation::GetMapRotationLevelHash(uIndex);
    if (!uLevel)
    {
        Tolva_CommandConsole::Printf("%2u: Error", uIndex);
        return;
    }
    int const iTime = ZT_MapRotation::GetMapRotationTimeLimit(uIndex);
    int const iScore = ZT_MapRotation::GetMapRotationScoreLimit(uIndex);
    // With a running time of 10, a slot of 15 prints 15 and makes it the running value; a
    // following slot of -1 then prints 15 in brackets. An entry that shows an error leaves the
    // running values alone.
    if (iTime != -1)
        ruTime = static_cast<unsigned int>(iTime);
    if (iScore != -1)
        ruScore = static_cast<unsigned int>(iScore);
    rbAnyPrevious = rbAnyPrevious || iTime == -1 || iScore == -1;
    wchar_t const* wszName = ZT_Levels_BP_Wrapper(uLevel).GetLocalisedStringName();
    Tolva_CommandConsole::Printf("%2u: %-24S %-6s %sTL=%3u%s %sSL=%3u%s", uIndex, wszName ? wszName : L"",
                                 ZT_MapRotation::GetGameModeAbbreviatedName(ZT_MapRotation::GetMapRotationGameMode(uIndex)),
                                 iTime == -1 ? "(" : " ", ruTime, iTime == -1 ? ")" : " ", iScore == -1 ? "(" : " ", ruScore,
                                 iScore == -1 ? ")" : " ");
}

bool CmdListMapRotation(bool bHelp)
{
    if (bHelp)
    {
        PrintHelp("Displays all entries in map rotation list.");
        return true;
    }
    unsigned int const uCount = ZT_MapRotation::GetNumMapsInRotation();
    if (!uCount)
    {
        Tolva_CommandConsole::Printf("Map rotation list is empty.");
        return true;
    }
    Tolva_CommandConsole::Printf("%u maps in rotation:", uCount);
    // The running limits start from the current game settings, so a first slot without limits has
    // something to show.
    unsigned int uTime = ZT_Settings::s_xGame.m_uTimeLimitMins;
    unsigned int uScore = ZT_Settings::s_xGame.m_uScoreLimit;
    bool bAnyPrevious = false;
    for (unsigned int u = 0; u < uCount; ++u)
        PrintRotationEntry(u, uTime, uScore, bAnyPrevious);
    if (bAnyPrevious)
        Tolva_CommandConsole::Printf("(Limits in brackets are using the settings from the previous map)");
    Tolva_CommandConsole::Printf("Current rotation index = %u.", ZT_MapRotation::GetCurrentMapInRotation());
    return true;
}

// One printed line of CmdListMaps. Bit n of uModes is set when the map can be played in mode n,
// and the name is kept as a pointer, not as a copy.
struct AvailableMap
{
    unsigned int uNameHash;
    wchar_t const* wszName;
    unsigned int uModes;
};

bool CmdListMaps(bool bHelp)
{
    if (bHelp)
    {
        PrintHelp("Displays available maps and their applicable gametypes.");
        return true;
    }
    Tolva_CommandConsole::Printf("Available maps:");
    std::vector<AvailableMap> xMaps;
    for (unsigned int uMode = GAMEMODE_TEAM_DEATHMATCH; uMode <= GAMEMODE_LAST_MAN_STANDING; ++uMode)
    {
        ZT_GameMode const* pxRules = ZT_GameMode_System::GetGameMode(uMode);
        ZT_Levels_Filter const* pxFilter = ZT_Levels::GetActiveLevelsFilter(uMode);
        if (!pxRules || !pxRules->IsAvailable() || !pxFilter)
            continue;
        for (unsigned int u = 0; u < pxFilter->GetNumLevels(); ++u)
        {
            wchar_t const* wszName = ZT_Levels_BP_Wrapper(pxFilter->GetLevel(u)).GetLocalisedStringName();
            // Maps are merged by the hash of their localised name, so one map offered by several
            // modes takes a single line. Levels without a name or with a zero hash are left out.
            unsigned int const uHash = wszName ? Tolva_GetHashID(wszName) : 0;
            if (!uHash)
                continue;
            bool bFound = false;
            for (AvailableMap& rxMap : xMaps)
                if (rxMap.uNameHash == uHash)
                {
                    rxMap.uModes |= 1u << uMode;
                    bFound = true;
                }
            if (!bFound)
                xMaps.push_back({uHash, wszName, 1u << uMode});
        }
    }
    // The table's walk: buckets in order, each from its newest entry.
    for (unsigned int uBucket = 0; uBucket < kuListBuckets; ++uBucket)
        for (unsigned int u = static_cast<unsigned int>(xMaps.size()); u-- > 0;)
        {
            // With 32 buckets, hashes 1 and 33 both fall into bucket 1, and of those two the one
            // added later is printed first.
            if ((xMaps[u].uNameHash & (kuListBuckets - 1)) != uBucket)
                continue;
            // Sized for the longest abbreviation, 11 characters, plus a slash for each mode. All
            // 17 modes would need 17 * 11 + 16 + 1 = 204 bytes, which is exactly 17 * 12. A longer
            // abbreviation needs a larger factor.
            char acModes[GAMEMODE_COUNT * 12] = {};
            for (unsigned int uMode = 0; uMode < GAMEMODE_COUNT; ++uMode)
                if (xMaps[u].uModes & 1u << uMode)
                {
                    if (acModes[0])
                        std::strcat(acModes, "/");
                    std::strcat(acModes, ZT_MapRotation::GetGameModeAbbreviatedName(uMode));
                }
            Tolva_CommandConsole::Printf(" %-24S %s", xMaps[u].wszName, acModes);
        }
    return true;
}

bool CmdCurrentMap(bool bHelp)
{
    if (bHelp)
    {
        PrintHelp("Displays the current map.");
        return true;
    }
    return PrintMap(ZT_MapRotation::GetCurrentMapInRotation(), L"Current map is %s (%S)");
}

bool CmdNextMap(bool bHelp)
{
    if (bHelp)
    {
        PrintHelp("Displays the next map in rotation.");
        return true;
    }
    unsigned int const uCount = ZT_MapRotation::GetNumMapsInRotation();
    // An empty list must be answered here, since the remainder below would divide by zero.
    if (!uCount)
    {
        Tolva_CommandConsole::Printf("There are no maps in the rotation");
        return true;
    }
    return PrintMap((ZT_MapRotation::GetCurrentMapInRotation() + 1) % uCount, L"Next map is %s (%S)");
}
// The "Populate" commands: false for an index at or beyond the count.
bool CheckPopulateIndex(unsigned int uIndex, bool bNoArgument, bool bHelp, char const* szHelp, bool& rbDone)
{
    // rbDone tells the caller to return the result at once. Help gives done and true, a bad index
    // done and false, and a usable index not done, so that the caller goes on to print its value.
    rbDone = true;
    if (bHelp || bNoArgument)
    {
        PrintHelp(szHelp);
        return true;
    }
    if (uIndex >= ZT_MapRotation::GetNumMapsInRotation())
        return false;
    rbDone = false;
    return true;
}

bool CmdPopulateMapName(unsigned int uIndex, bool bNoArgument, bool bHelp)
{
    bool bDone = false;
    bool const bResult = CheckPopulateIndex(uIndex, bNoArgument, bHelp, "Populate listbox with rotation map name.", bDone);
    if (bDone)
        return bResult;
    unsigned int const uLevel = ZT_MapRotation::GetMapRotationLevelHash(uIndex);
    wchar_t const* wszName = uLevel ? ZT_Levels_BP_Wrapper(uLevel).GetLocalisedStringName() : nullptr;
    Tolva_CommandConsole::Printf("%S", wszName ? wszName : L"");
    return true;
}

bool CmdPopulateMapGameMode(unsigned int uIndex, bool bNoArgument, bool bHelp)
{
    bool bDone = false;
    bool const bResult = CheckPopulateIndex(uIndex, bNoArgument, bHelp, "Populate listbox with rotation map gametype.", bDone);
    if (bDone)
        return bResult;
    unsigned int const uMode = ZT_MapRotation::GetMapRotationGameMode(uIndex);
    // A team mode prints the team count before the abbreviation, as in "2 CTF"; other modes print
    // the abbreviation alone.
    if (ZT_GameMode::IsTeamBased(uMode))
        Tolva_CommandConsole::Printf("%d %s", static_cast<int>(ZT_MapRotation::GetMapRotationNumOfTeams(uIndex)),
                                     ZT_MapRotation::GetGameModeAbbreviatedName(uMode));
    else
        Tolva_CommandConsole::Printf("%s", ZT_MapRotation::GetGameModeAbbreviatedName(uMode));
    return true;
}

bool CmdPopulateMapTimeLimit(unsigned int uIndex, bool bNoArgument, bool bHelp)
{
    bool bDone = false;
    bool const bResult = CheckPopulateIndex(uIndex, bNoArgument, bHelp, "Populate listbox with rotation map time limit.", bDone);
    if (bDone)
        return bResult;
    // Prints the raw value, so a slot without a time limit shows -1.
    Tolva_CommandConsole::Printf("%d", ZT_MapRotation::GetMapRotationTimeLimit(uIndex));
    return true;
}

bool CmdPopulateMapScoreLimit(unsigned int uIndex, bool bNoArgument, bool bHelp)
{
    bool bDone = false;
    bool const bResult = CheckPopulateIndex(uIndex, bNoArgument, bHelp, "Populate listbox with rotation map score limit.", bDone);
    if (bDone)
        return bResult;
    Tolva_CommandConsole::Printf("%d", ZT_MapRotation::GetMapRotationScoreLimit(uIndex));
    return true;
}

// RemoveConsoleCmdsAndVars walks this list, so each name registered in AddConsoleCmdsAndVars has
// to appear here too, or it would stay registered.
constexpr wchar_t const* kawszCommands[] = {
    L"MapRotation.AddMap",          L"MapRotation.RemoveMap",           L"MapRotation.RotateMapIndex",
    L"MapRotation.ClearMapRotation", L"MapRotation.ListMapRotation",    L"MapRotation.ListMaps",
    L"MapRotation.CurrentMap",      L"MapRotation.NextMap",             L"MapRotation.PopulateMapName",
    L"MapRotation.PopulateMapGameMode", L"MapRotation.PopulateMapTimeLimit", L"MapRotation.PopulateMapScoreLimit",
};
} // namespace
} // namespace ZT_MapRotation_Local

void ZT_MapRotation::AddConsoleCmdsAndVars()
{
    using namespace ZT_MapRotation_Local;
    Tolva_CommandConsole::AddCmd(L"MapRotation.AddMap", &CmdAddMap);
    Tolva_CommandConsole::AddCmd(L"MapRotation.RemoveMap", &CmdRemoveMap);
    Tolva_CommandConsole::AddCmd(L"MapRotation.RotateMapIndex", &CmdRotateMapIndex);
    Tolva_CommandConsole::AddCmd(L"MapRotation.ClearMapRotation", &CmdClearMapRotation);
    Tolva_CommandConsole::AddCmd(L"MapRotation.ListMapRotation", &CmdListMapRotation);
    Tolva_CommandConsole::AddCmd(L"MapRotation.ListMaps", &CmdListMaps);
    Tolva_CommandConsole::AddCmd(L"MapRotation.CurrentMap", &CmdCurrentMap);
    Tolva_CommandConsole::AddCmd(L"MapRotation.NextMap", &CmdNextMap);
    Tolva_CommandConsole::AddCmd(L"MapRotation.PopulateMapName", &CmdPopulateMapName);
    Tolva_CommandConsole::AddCmd(L"MapRotation.PopulateMapGameMode", &CmdPopulateMapGameMode);
    Tolva_CommandConsole::AddCmd(L"MapRotation.PopulateMapTimeLimit", &CmdPopulateMapTimeLimit);
    Tolva_CommandConsole::AddCmd(L"MapRotation.PopulateMapScoreLimit", &CmdPopulateMapScoreLimit);
    // The console gets the address of the live counter, so the variable follows each add and
    // removal. It is read-only because a typed value would change the count without filling any
    // slot.
    Tolva_CommandConsole::AddVar(L"MapRotation.NumMapsInRotation", &s_uNumMapsInRotation, 0, kuMaxSlots)->m_bReadOnly = true;
}

void ZT_MapRotation::RemoveConsoleCmdsAndVars()
{
    for (wchar_t const* wszName : ZT_MapRotation_Local::kawszCommands)
        Tolva_CommandConsole::RemoveCmd(wszName);
    Tolva_CommandConsole::RemoveVar(L"MapRotation.NumMapsInRotation");
}
