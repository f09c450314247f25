/*
 * Keeps one static table of game-mode rules, indexed by mode number, and answers lookups by number
 * or blueprint hash. Built-in names and hashes fill the table during static start-up; Initialise
 * fills it again and then lets each blueprint it finds overlay its entry. The name, hash and text
 * getters go through GetGameMode, so a bad number costs a console message and yields an empty
 * answer. Shutdown puts the built-in set-up back instead of emptying the table, so lookups still
 * work afterwards.
 */
#include "Project/Tamber4/Game/Independent/Core/ZT_GameMode_System.h"

#include "Tolva/Independent/Blueprint/Tolva_Blueprint.h"
#include "Tolva/Independent/Blueprint/Tolva_Blueprint_System.h"
#include "Tolva/Independent/Core/Tolva_HashedLocalisedText.h"
#include "Project/Tamber4/Game/Independent/Core/ZT_Settings.h"
#include "Tolva/Independent/Interface/Tolva_CommandConsole.h"

namespace ZT_GameMode_System_Local
{
namespace
{
// One row per GameMode value, in enum order, because SetUpBuiltIn uses the row index as the mode
// number.
struct ModeDesc
{
    char const* szName;
    unsigned int uBPHash;
};

// Blueprint hashes are the name hashes of the modes' names, but for the
// campaign's; the unsupported entry names no blueprint.
constexpr ModeDesc kaxModes[GAMEMODE_COUNT] = {
    {"Unsupported", 0},
    {"Survival", 0xA0990B3Eu},
    {"Bombing Run", Tolva_GetHashID("Bombing Run")},
    {"Overwatch", 0xD38F6C7Bu},
    {"Team DeathMatch", Tolva_GetHashID("Team DeathMatch")},
    {"DeathMatch", Tolva_GetHashID("DeathMatch")},
    {"Team Distance King", Tolva_GetHashID("Team Distance King")},
    {"Distance King", Tolva_GetHashID("Distance King")},
    {"No Cross", Tolva_GetHashID("No Cross")},
    {"Elimination", Tolva_GetHashID("Elimination")},
    {"Capture The Flag", Tolva_GetHashID("Capture The Flag")},
    {"Snuff Box", Tolva_GetHashID("Snuff Box")},
    {"Touch The Flag", Tolva_GetHashID("Touch The Flag")},
    {"Last Man Standing", Tolva_GetHashID("Last Man Standing")},
    {"Shooting Range", Tolva_GetHashID("Shooting Range")},
    {"Rifle Vs MG", Tolva_GetHashID("Rifle Vs MG")},
    {"Campaign", 0x0035F4DFu},
};
// Rows that spell their hash as a literal are pinned to the name's hash here, so a mistyped digit
// stops the build.
static_assert(kaxModes[GAMEMODE_SURVIVAL].uBPHash == Tolva_GetHashID("Survival"));
static_assert(kaxModes[GAMEMODE_OVERWATCH].uBPHash == Tolva_GetHashID("Overwatch"));

// Never returns null: a zero text id skips the lookup, and a failed lookup also gives an empty
// string.
wchar_t const* MenuText(unsigned int uText)
{
    if (!uText)
        return L"";
    wchar_t const* pwcText = Tolva_HashedLocalisedText::GetString(ZT_GameMode_System::kuMenuTextPage, uText);
    return pwcText ? pwcText : L"";
}

bool ConsoleListGameModes(bool bHelp)
{
    if (bHelp)
    {
        Tolva_CommandConsole::Printf("Lists the game modes: number, availability, blueprint hash and name.");
        return true;
    }
    for (unsigned int u = 0; u < GAMEMODE_COUNT; ++u)
    {
        // No null check is needed, as u stays below GAMEMODE_COUNT.
        ZT_GameMode const* pxRules = ZT_GameMode_System::GetGameMode(u);
        Tolva_CommandConsole::Printf("%2u %s 0x%08X %s", u, pxRules->IsAvailable() ? "yes" : "no ",
                                     pxRules->GetBPHash(), pxRules->GetName());
    }
    return true;
}
} // namespace
} // namespace ZT_GameMode_System_Local

using namespace ZT_GameMode_System_Local;

// Must stay above the two definitions below: statics in one file are constructed in order of
// definition.
ZT_GameMode ZT_GameMode_System::s_axGameModes[GAMEMODE_COUNT];
// The table answers from static start-up on (after s_axGameModes in this
// file, so the array is there first).
bool const ZT_GameMode_System::s_bBuiltInSetUp = (SetUpBuiltIn(), true);
// The current game's settings read the table as they are constructed
// (their Reset takes the mode's players and defaults), so they follow it here.
ZT_Game_Settings ZT_Settings::s_xGame;

void ZT_GameMode_System::SetUpBuiltIn()
{
    for (unsigned int u = 0; u < GAMEMODE_COUNT; ++u)
        s_axGameModes[u].SetUp(static_cast<GameMode>(u), kaxModes[u].szName, kaxModes[u].uBPHash);
}

// Starts again from the built-in set-up, so a mode whose blueprint is missing still has usable
// rules.
void ZT_GameMode_System::Initialise()
{
    SetUpBuiltIn();
    unsigned int uRead = 0;
    for (ZT_GameMode& rxRules : s_axGameModes)
    {
        // The unsupported entry has hash 0 and so is never looked up.
        if (!rxRules.m_uBPHash)
            continue;
        Tolva_Blueprint const* pxBlueprint =
            Tolva_Blueprint_System::GetBlueprintByHashID(ZT_GameMode::kuBlueprintType, rxRules.m_uBPHash);
        if (!pxBlueprint)
            continue;
        rxRules.ReadRules(*pxBlueprint);
        ++uRead;
    }
    // Printed only when not a single blueprint was found; a partial set passes without a message.
    if (uRead == 0)
        Tolva_CommandConsole::Printf("ZT_GameMode_System: no game-mode blueprints; the built-in rules apply.");
    s_bInitialised = true;
}

void ZT_GameMode_System::Shutdown()
{
    RemoveConsoleCmdsAndVars();
    Test_Reset();
}

// Initialise does not call this, although Shutdown does remove the command, so registering it is a
// separate step for the caller.
void ZT_GameMode_System::AddConsoleCmdsAndVars()
{
    Tolva_CommandConsole::AddCmd(L"GameMode.List", &ConsoleListGameModes);
}

void ZT_GameMode_System::RemoveConsoleCmdsAndVars()
{
    Tolva_CommandConsole::RemoveCmd(L"GameMode.List");
}

// The pointer refers to the shared table entry, so changes made through it are seen by every later
// lookup. Mode 16 returns the last entry, while 17 prints the message and returns null.
ZT_GameMode* ZT_GameMode_System::GetGameMode(unsigned int uMode)
{
    if (uMode >= GAMEMODE_COUNT)
    {
        Tolva_CommandConsole::Printf("ZT_GameMode_System: %u is no game mode (0 to 16).", uMode);
        return nullptr;
    }
    return &s_axGameModes[uMode];
}

unsigned int ZT_GameMode_System::FindGameModeByBPHash(unsigned int uHash)
{
    // Without this test a zero hash would match the unsupported entry and return 0 as if it were
    // found. GAMEMODE_COUNT means no match.
    if (!uHash)
        return GAMEMODE_COUNT;
    for (unsigned int u = 0; u < GAMEMODE_COUNT; ++u)
        if (s_axGameModes[u].m_uBPHash == uHash)
            return u;
    return GAMEMODE_COUNT;
}

unsigned int ZT_GameMode_System::GetGameModeBPHash(unsigned int uMode)
{
    ZT_GameMode const* pxRules = GetGameMode(uMode);
    return pxRules ? pxRules->m_uBPHash : 0;
}

char const* ZT_GameMode_System::GetGameModeName(unsigned int uMode)
{
    ZT_GameMode const* pxRules = GetGameMode(uMode);
    return pxRules ? pxRules->m_acName : "";
}

wchar_t const* ZT_GameMode_System::GetGameModeLocalisedName(unsigned int uMode)
{
    ZT_GameMode const* pxRules = GetGameMode(uMode);
    return pxRules ? MenuText(pxRules->m_uNameText) : L"";
}

wchar_t const* ZT_GameMode_System::GetGameModeLocalisedNameShort(unsigned int uMode)
{
    ZT_GameMode const* pxRules = GetGameMode(uMode);
    return pxRules ? MenuText(pxRules->m_uShortNameText) : L"";
}

wchar_t const* ZT_GameMode_System::GetGameModeLocalisedDescription(unsigned int uMode)
{
    ZT_GameMode const* pxRules = GetGameMode(uMode);
    return pxRules ? MenuText(pxRules->m_uDescriptionText) : L"";
}

// Returns the number of available modes, not the number written. With five available and a
// capacity of 3, three are stored and 5 is returned; a null pauModes just counts, so a caller can
// size its array first.
unsigned int ZT_GameMode_System::GetVisibleGameModes(unsigned int* pauModes, unsigned int uCapacity)
{
    unsigned int uCount = 0;
    for (unsigned int u = 0; u < GAMEMODE_COUNT; ++u)
    {
        if (!s_axGameModes[u].m_bAvailable)
            continue;
        if (pauModes && uCount < uCapacity)
            pauModes[uCount] = u;
        ++uCount;
    }
    return uCount;
}

void ZT_GameMode_System::Test_Reset()
{
    SetUpBuiltIn();
    s_bInitialised = false;
}
