// The snuff box's "ZT.Multiplayer.SnuffBox." commands and variables: the
// menus and the HUD read the last box's state through them.
//
// Texts around a player or team name are localised data: the name goes in
// at the text's first string conversion ("%s", "%S" or "%ls") and every
// other conversion is printed as written ("%%" as "%"), so a text can never
// make the formatting read more than the one name. The result is cut at
// 128 characters.
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/SnuffBox/ZT_ClientEntity_SnuffBox.h"

#include "Project/Tamber4/Game/Independent/Core/ZT_GameMode.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/SnuffBox/ZT_ClientSnuffBox_Neighbours.h"
#include "Tolva/Independent/Interface/Tolva_CommandConsole.h"

#include <cstddef>

// A friend of the box class, so its one-line getters can read the private statics on behalf of the
// free functions below, which have no such access. The getters take no box and look at no live
// entity, so the commands answer even when no box exists.
struct ZT_ClientEntity_SnuffBox_Console
{
    using Box = ZT_ClientEntity_SnuffBox;
    // The enumerator is returned as a plain unsigned int, because the commands below compare
    // states as numbers and number ranges.
    static unsigned int State() { return Box::s_eState; }
    static unsigned int OwnerTeam() { return Box::s_eOwnerTeam; }
    static unsigned int UserGuid() { return Box::s_uUserGuid; }
    static unsigned int OwnerGuid() { return Box::s_uOwnerGuid; }
    static bool Collected() { return Box::s_bHasBeenCollected; }
    static bool Stolen() { return Box::s_bHasBeenStolen; }
    static bool MatchPoint() { return Box::s_bMatchPointAwarded; }
    static void AddVars();
};

namespace ZT_ClientEntity_SnuffBox_Console_Local
{
namespace
{
using Console = ZT_ClientEntity_SnuffBox_Console;
constexpr unsigned int kuStateCapturing = 0xBAFF1C84u, kuStateScoring = 0xCEEA6847u, kuStateCountdown = 0x0F6F0371u;
constexpr unsigned int kuStateOwnTeamInteracting = 0x131DF6F6u, kuStateOtherTeamInteracting = 0xEA7882B1u;
constexpr unsigned int kuStateCollected = 0x7E2251C7u;
// Indexed by team, so only 0 and 1 are valid here. The owner team can also be 2, which means no
// team, and must be ruled out before indexing.
constexpr unsigned int kauTeamOwnership[2] = {0x8D498764u, 0x91447ABBu};
constexpr unsigned int kuOwnershipCollected = 0x5486C4D2u;
constexpr unsigned int kauTeamName[2] = {0x0584D555u, 0xF558E5DEu};
constexpr unsigned int kuCaptureText = 0x0465AACAu, kuDefendText = 0x2DB1083Au;

// The text with the name at its first string conversion, at most
// kuNameChars - 1 characters and terminated.
void FormatWithName(wchar_t const* wszText, wchar_t const* wszName, wchar_t (&awcOut)[ZT_ClientEntity_SnuffBox::kuNameChars])
{
    // 127: the last of the 128 places is kept for the terminator.
    constexpr size_t kuLast = ZT_ClientEntity_SnuffBox::kuNameChars - 1;
    size_t uOut = 0;
    bool bNamed = false;
    // Characters past the limit are dropped here, so the loop that copies the name needs no length
    // check of its own.
    auto Put = [&](wchar_t wc) {
        if (uOut < kuLast)
            awcOut[uOut++] = wc;
    };
    // A null text ends the loop at once and gives an empty line.
    for (wchar_t const* pwc = wszText; pwc && *pwc && uOut < kuLast; ++pwc)
    {
        if (*pwc != L'%')
        {
            Put(*pwc);
            continue;
        }
        // The number of characters after the percent sign that belong to a string conversion: 1
        // for "%s" and "%S", 2 for "%ls", 0 for anything else. pwc[2] is read only once pwc[1] is
        // known to be 'l', so a percent sign at the very end of the text never leads to a read
        // past the terminator.
        size_t const uSkip = pwc[1] == L's' || pwc[1] == L'S' ? 1 : (pwc[1] == L'l' && pwc[2] == L's' ? 2 : 0);
        if (uSkip && !bNamed)
        {
            // Only the first conversion takes the name. With the name "Ann", "%s beats %s" becomes
            // "Ann beats %s": the second one falls through to the last branch, which puts the
            // percent sign, and the 's' follows as an ordinary character.
            bNamed = true;
            // The name is copied character by character and not scanned again, so a percent sign
            // inside a player's name stays as it is. A null name puts nothing, and the conversion
            // simply disappears.
            for (wchar_t const* pwcName = wszName; pwcName && *pwcName; ++pwcName)
                Put(*pwcName);
            // Stops on the conversion's last character; the loop's own increment then steps past
            // it.
            pwc += uSkip;
        }
        else if (pwc[1] == L'%')
        {
            Put(L'%');
            ++pwc;
        }
        else
            Put(L'%');
    }
    // uOut can't exceed 127, so the terminator fits even when the text was cut.
    awcOut[uOut] = L'\0';
}

// For texts that hold a place for a name. The line is fully built in the local buffer before it is
// printed, so the console receives finished text and no arguments.
void PrintNamed(unsigned int uText, wchar_t const* wszName)
{
    wchar_t awcLine[ZT_ClientEntity_SnuffBox::kuNameChars];
    FormatWithName(ZT_ClientSnuffBox_Neighbours::Get().GetText(uText), wszName, awcLine);
    Tolva_CommandConsole::PrintRaw(awcLine);
}

// For texts without a name: the text bypasses FormatWithName, so a "%s" or "%%" in it would not be
// replaced.
void PrintText(unsigned int uText) { Tolva_CommandConsole::PrintRaw(ZT_ClientSnuffBox_Neighbours::Get().GetText(uText)); }

// Returns bHelp so that a command can be written as Help(...) || Work(). When help is asked for,
// the text is printed and the short circuit skips the work; otherwise nothing is printed and the
// work runs.
bool Help(bool bHelp, char const* szHelp)
{
    if (bHelp)
        Tolva_CommandConsole::Printf("%s", szHelp);
    return bHelp;
}

// Picks the line by state. A state whose text needs a player also needs that player's name: when
// the name is null, no branch matches and the empty line at the end is printed, so a caller gets
// an empty text and not one with a gap. The range test on the interaction states depends on the
// order of the enumerators.
bool PrintState()
{
    ZT_ClientSnuffBox_Neighbours& rxWorld = ZT_ClientSnuffBox_Neighbours::Get();
    unsigned int const uState = Console::State();
    wchar_t const* const wszUser = rxWorld.GetPlayerName(Console::UserGuid());
    wchar_t const* const wszOwner = rxWorld.GetPlayerName(Console::OwnerGuid());
    if (uState == ZT_SNUFFBOX_CAPTURING && wszUser)
        PrintNamed(kuStateCapturing, wszUser);
    else if (uState == ZT_SNUFFBOX_SCORING && wszOwner)
        PrintNamed(kuStateScoring, wszOwner);
    else if (uState == ZT_SNUFFBOX_COUNTDOWN)
        PrintText(kuStateCountdown);
    else if (uState >= ZT_SNUFFBOX_CHANGING_OWNERSHIP && uState <= ZT_SNUFFBOX_INTERACTING_COUNTDOWN && wszUser)
        PrintNamed(rxWorld.GetPlayerTeam(Console::UserGuid()) == Console::OwnerTeam() ? kuStateOwnTeamInteracting
                                                                                      : kuStateOtherTeamInteracting,
                   wszUser);
    else if (uState == ZT_SNUFFBOX_COLLECTED && wszOwner)
        PrintNamed(kuStateCollected, wszOwner);
    else
        Tolva_CommandConsole::PrintRaw(L"");
    // The printing helpers return true so that a command returns true whether it printed help or
    // did its work. The answer is in the printed text, not in the return value.
    return true;
}

// Only the listed states have an ownership text. While ownership is changing, for example, the
// line is empty even though an owner team is known.
bool PrintOwnership()
{
    unsigned int const uState = Console::State();
    unsigned int const uTeam = Console::OwnerTeam();
    // Guards the two-entry team arrays below against the no-team value 2.
    bool const bTeam = uTeam <= 1;
    if (bTeam && (uState == ZT_SNUFFBOX_SCORING || uState == ZT_SNUFFBOX_COUNTDOWN || uState == ZT_SNUFFBOX_INTERACTING_SCORING ||
                  uState == ZT_SNUFFBOX_INTERACTING_COUNTDOWN))
        PrintText(kauTeamOwnership[uTeam]);
    else if (bTeam && uState == ZT_SNUFFBOX_COLLECTED)
        PrintNamed(kuOwnershipCollected, ZT_ClientSnuffBox_Neighbours::Get().GetText(kauTeamName[uTeam]));
    else
        Tolva_CommandConsole::PrintRaw(L"");
    return true;
}

bool PrintCaptureDefend()
{
    ZT_ClientSnuffBox_Neighbours& rxWorld = ZT_ClientSnuffBox_Neighbours::Get();
    unsigned int const uLocal = rxWorld.GetLocalPlayer();
    // Without a local player the guid is 999, which has no player info, and then nothing is
    // printed at all, not even the empty line the two functions above fall back to.
    if (rxWorld.HasPlayerInfo(uLocal))
        PrintText(rxWorld.GetPlayerTeam(uLocal) == Console::OwnerTeam() ? kuCaptureText : kuDefendText);
    return true;
}

// Prints the answer as "1" or "0" and returns true in both cases; the return value does not carry
// the answer.
bool YesNo(bool bYes)
{
    Tolva_CommandConsole::Printf("%s", bYes ? "1" : "0");
    return true;
}

// Both ends are included: StateIn(4, 12) holds at 4 and at 12 but not at 3. The commands pass bare
// numbers, so renumbering the state enumeration means going through each of these calls.
bool StateIn(unsigned int uFirst, unsigned int uLast) { return Console::State() >= uFirst && Console::State() <= uLast; }

bool CmdPopulateState(bool bHelp) { return Help(bHelp, "Retrieves the localised text associated with a snuff box state.") || PrintState(); }
bool CmdPopulateOwnership(bool bHelp)
{
    return Help(bHelp, "Retrieves the localised text associated with a snuff box state.") || PrintOwnership();
}
// State 3 already counts for IsSpawned but not here; 4 and 5 count for both.
bool CmdIsActive(bool bHelp) { return Help(bHelp, "Returns true if the Snuff Box is active.") || YesNo(StateIn(4, 12)); }
// Two separate states count, 7 and 10. In state 10 this prints 1 while IsSnuffBoxLimitReached,
// which accepts only 7, prints 0.
bool CmdIsCountdownActive(bool bHelp)
{
    return Help(bHelp, "Returns true if the Snuff Box is in countdown mode.") || YesNo(StateIn(7, 7) || StateIn(10, 10));
}
bool CmdIsRespawnCountdownActive(bool bHelp)
{
    return Help(bHelp, "Returns true if the Snuff Box is counting down to respawn.") || YesNo(StateIn(1, 1));
}
bool CmdIsLimitReached(bool bHelp) { return Help(bHelp, "Returns true if the Snuff Box has reached its score limit") || YesNo(StateIn(7, 7)); }
bool CmdIsScoring(bool bHelp) { return Help(bHelp, "Returns true if the Snuff Box is armed and collecting points") || YesNo(StateIn(6, 6)); }
// Answered from a flag of its own and not from the state number, as are HasBeenStolen and
// MatchPointAwarded, so these three can stay true across several states.
bool CmdHasBeenCollected(bool bHelp)
{
    return Help(bHelp, "Returns true from when the box has been collected, until it disappears") || YesNo(Console::Collected());
}
bool CmdHasBeenStolen(bool bHelp)
{
    return Help(bHelp, "Returns true from when the box has been stolen, until it disappears") || YesNo(Console::Stolen());
}
bool CmdIsSpawned(bool bHelp)
{
    return Help(bHelp, "Returns true from when the box has spawned until someone captures it.") || YesNo(StateIn(3, 5));
}
// State 8 counts here and for IsChangingOwnership; states 4 and 5 count only here.
bool CmdIsBeingCaptured(bool bHelp)
{
    return Help(bHelp, "Returns true if either team is in the process of capturing the box.") || YesNo(StateIn(4, 5) || StateIn(8, 8));
}
bool CmdIsChangingOwnership(bool bHelp)
{
    return Help(bHelp, "Returns true if either team is in the process of re-capturing the box.") || YesNo(StateIn(8, 8));
}
bool CmdMatchPointAwarded(bool bHelp)
{
    return Help(bHelp, "Returns true from the box detonating and awarding a match point, until the next one respawns.") ||
           YesNo(Console::MatchPoint());
}
bool CmdPopulateCaptureDefend(bool bHelp) { return Help(bHelp, "Populate the capture/defend state of the box") || PrintCaptureDefend(); }
// Both conditions are needed: the snuff box mode and no time left. In a match without a time limit
// the default time answer is 1, so this prints 0 there.
bool CmdIsHoldingEndMatch(bool bHelp)
{
    ZT_ClientSnuffBox_Neighbours const& rxWorld = ZT_ClientSnuffBox_Neighbours::Get();
    return Help(bHelp, "Returns true if the snuffbox is causing the match to hold the end timer") ||
           YesNo(rxWorld.GetGameMode() == GAMEMODE_SNUFF_BOX && rxWorld.GetMatchTimeRemaining() <= 0.0f);
}
// Wider than the respawn countdown command: state 2 gives 1 here and 0 there.
bool CmdIsRespawning(bool bHelp) { return Help(bHelp, "Returns true if the snuffbox is in the process of spawning in.") || YesNo(StateIn(1, 2)); }

struct Command
{
    wchar_t const* wszName;
    // The argument tells the callback to print its help text in place of its answer.
    bool (*pfnCallback)(bool);
};
// Registration and removal both walk this table, so a command added here is covered by both.
constexpr Command kaxCommands[] = {
    {L"ZT.Multiplayer.SnuffBox.PopulateState", &CmdPopulateState},
    {L"ZT.Multiplayer.SnuffBox.PopulateOwnership", &CmdPopulateOwnership},
    {L"ZT.Multiplayer.SnuffBox.IsSnuffBoxActive", &CmdIsActive},
    {L"ZT.Multiplayer.SnuffBox.IsSnuffBoxCountdownActive", &CmdIsCountdownActive},
    {L"ZT.Multiplayer.SnuffBox.IsSnuffBoxRespawnCountdownActive", &CmdIsRespawnCountdownActive},
    {L"ZT.Multiplayer.SnuffBox.IsSnuffBoxLimitReached", &CmdIsLimitReached},
    {L"ZT.Multiplayer.SnuffBox.IsSnuffBoxScoring", &CmdIsScoring},
    {L"ZT.Multiplayer.SnuffBox.HasBeenCollected", &CmdHasBeenCollected},
    {L"ZT.Multiplayer.SnuffBox.HasBeenStolen", &CmdHasBeenStolen},
    {L"ZT.Multiplayer.SnuffBox.IsSpawned", &CmdIsSpawned},
    {L"ZT.Multiplayer.SnuffBox.IsBeingCaptured", &CmdIsBeingCaptured},
    {L"ZT.Multiplayer.SnuffBox.IsChangingOwnership", &CmdIsChangingOwnership},
    {L"ZT.Multiplayer.SnuffBox.MatchPointAwarded", &CmdMatchPointAwarded},
    {L"ZT.Multiplayer.SnuffBox.PopulateCaptureDefend", &CmdPopulateCaptureDefend},
    {L"ZT.Multiplayer.SnuffBox.IsHoldingEndMatch", &CmdIsHoldingEndMatch},
    {L"ZT.Multiplayer.SnuffBox.IsRespawning", &CmdIsRespawning},
};
// The order matters: AddVars pairs these names with the statics by index, so a name inserted in
// the middle would shift the later names onto the wrong values. A new name also needs its own line
// in AddVars, while removal picks it up by itself.
constexpr wchar_t const* kawszVariables[] = {
    L"ZT.Multiplayer.SnuffBox.Points",
    L"ZT.Multiplayer.SnuffBox.Countdown",
    L"ZT.Multiplayer.SnuffBox.TeamOwnershipColourParametric",
    L"ZT.Multiplayer.SnuffBox.TeamCapturingColourParametric",
    L"ZT.Multiplayer.SnuffBox.RespawningParametric",
    L"ZT.Multiplayer.SnuffBox.CapturingParametric",
    L"ZT.Multiplayer.SnuffBox.HasBeenCaptured",
};
} // namespace
} // namespace ZT_ClientEntity_SnuffBox_Console_Local

// Each variable is registered by the address of a class static. Those exist for the whole run of
// the program, so the addresses hold however many boxes come and go. The calls are written out one
// by one because the variables differ in type and range.
void ZT_ClientEntity_SnuffBox_Console::AddVars()
{
    using namespace ZT_ClientEntity_SnuffBox_Console_Local;
    Tolva_CommandConsole::AddVar(kawszVariables[0], &Box::s_fProgress, 0.0f, 100.0f);
    Tolva_CommandConsole::AddVar(kawszVariables[1], &Box::s_fCountdown, 0.0f, 100.0f);
    Tolva_CommandConsole::AddVar(kawszVariables[2], &Box::s_fTeamOwnershipColourParametric, 0.0f, 1.0f);
    Tolva_CommandConsole::AddVar(kawszVariables[3], &Box::s_fTeamCapturingColourParametric, 0.0f, 1.0f);
    Tolva_CommandConsole::AddVar(kawszVariables[4], &Box::s_fRespawningParametric, 0.0f, 1.0f);
    Tolva_CommandConsole::AddVar(kawszVariables[5], &Box::s_fCapturingParametric, 0.0f, 1.0f);
    // The one bool among the variables, registered without a range.
    Tolva_CommandConsole::AddVar(kawszVariables[6], &Box::s_bHasBeenCaptured);
}

// Needs no box to exist, since the callbacks and variables touch only statics.
void ZT_ClientEntity_SnuffBox::CreateConsoleVars()
{
    for (ZT_ClientEntity_SnuffBox_Console_Local::Command const& rxCommand : ZT_ClientEntity_SnuffBox_Console_Local::kaxCommands)
        Tolva_CommandConsole::AddCmd(rxCommand.wszName, rxCommand.pfnCallback);
    ZT_ClientEntity_SnuffBox_Console::AddVars();
}

// Removal goes by name, from the same two arrays used for registration, so the sets can't drift
// apart.
void ZT_ClientEntity_SnuffBox::RemoveConsoleVars()
{
    for (ZT_ClientEntity_SnuffBox_Console_Local::Command const& rxCommand : ZT_ClientEntity_SnuffBox_Console_Local::kaxCommands)
        Tolva_CommandConsole::RemoveCmd(rxCommand.wszName);
    for (wchar_t const* wszName : ZT_ClientEntity_SnuffBox_Console_Local::kawszVariables)
        Tolva_CommandConsole::RemoveVar(wszName);
}
