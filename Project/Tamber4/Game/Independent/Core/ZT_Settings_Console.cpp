// ZT_Settings' console: the mode tests menus run ("1" or "0"), a few
// printing commands, and the variables of the current game's settings.
#include "Project/Tamber4/Game/Independent/Core/ZT_Settings.h"

#include "Project/Tamber4/Game/Independent/Core/ZT_GameMode.h"
#include "Project/Tamber4/Game/Independent/Levels/ZT_Levels.h"
#include "Project/Tamber4/Game/Independent/Player/ZT_Player.h"
#include "Tolva/Independent/Blueprint/Tolva_Blueprint.h"
#include "Tolva/Independent/Blueprint/Tolva_Blueprint_System.h"
#include "Tolva/Independent/Core/Tolva_Hash.h"
#include "Tolva/Independent/Core/Tolva_HashedLocalisedText.h"
#include "Tolva/Independent/Interface/Tolva_CommandConsole.h"

#include <utility>

namespace ZT_Settings_Console_Local
{
namespace
{
unsigned int Mode() { return ZT_Settings::s_xGame.m_uGameMode; }

// Both parts must hold: the mode is campaign, and the base mission's hash is in the campaign
// filter for grouping 1. A null filter or a negative result from Find gives false.
bool IsMissionEpilogue()
{
    if (Mode() != GAMEMODE_CAMPAIGN)
        return false;
    ZT_Levels_Filter const* pxFilter = ZT_Levels::GetLevelsFilterByGrouping(GAMEMODE_CAMPAIGN, 1);
    return pxFilter && pxFilter->Find(ZT_Settings::s_xBaseMissionHashID) >= 0;
}

// The timer shows in a timed death match while no full-screen fade is active and the HUD is
// enabled. The neighbours are asked only once the mode test has passed.
bool DisplayAMPTimer()
{
    return ZT_Settings::IsTimedDeathMatch() && !ZT_Settings::Neighbours().IsFullScreenFadeActive() &&
           ZT_Settings::Neighbours().IsHUDEnabled();
}

// Modes other than overwatch may restart freely. Overwatch needs a lobby with exactly two players
// in it, so with one player left, or with three, the answer is "0".
bool IsRestartAllowed()
{
    return Mode() != GAMEMODE_OVERWATCH ||
           (ZT_Settings::Neighbours().HasLobby() && ZT_Settings::Neighbours().GetNumLobbyPlayers() == 2);
}

// A command that prints "1" or "0" for its condition.
struct Test
{
    wchar_t const* wszName;
    char const* szHelp;
    // A plain function pointer, so a lambda used in a table can capture nothing. Conditions read
    // the static settings when the command runs, not when it is added.
    bool (*pfnCondition)();
};

// The tests are split over five tables because AddConsoleCommands registers the special commands
// between them. Moving a row to another table changes the registration order, and the row counts
// given there must change with it.
constexpr Test kaxTestsA[] = {
    {L"ZT.Settings.IsTeamGame", "Return true is playing a team game mode.",
     [] { return ZT_Settings::GetGameModeRules().IsTeamBased(); }},
};

// Rows may share a condition: three of these names run IsCoop and two run IsInAdversarialFE, so a
// change to either function changes what several commands print.
constexpr Test kaxTestsB[] = {
    {L"ZT.Settings.IsMissionEpilogue", "Return whether or not the current active mission is the epilogue.", &IsMissionEpilogue},
    {L"ZT.Settings.IsCampaign", "Returns true is playing a campaign.", [] { return Mode() == GAMEMODE_CAMPAIGN; }},
    {L"ZT.Settings.IsCoopMP", "Return true if playing a coop mulitplayer game mode.", &ZT_Settings::IsCoop},
    {L"ZT.Settings.IsAdversarialMP", "Return true if playing a adversarial mulitplayer game mode.", &ZT_Settings::IsInAdversarialFE},
    {L"ZT.Settings.IsCoopFE", "Return true if in a coop mulitplayer front end.", &ZT_Settings::IsCoop},
    {L"ZT.Settings.IsCompetitiveCoopFE", "Return true if in a competitive coop mulitplayer front end.", &ZT_Settings::IsCoop},
    {L"ZT.Settings.IsAdversarialFE", "Return true if in a adversarial mulitplayer front end.", &ZT_Settings::IsInAdversarialFE},
    {L"ZT.Settings.DisplayAMPTimer", "Return true if we should display the timer for AMP games.", &DisplayAMPTimer},
    {L"ZT.Settings.IsTimedGame", "Return true if playing a timed game.", &ZT_Settings::IsTimedGame},
    {L"ZT.Settings.IsTimedDeathMatch", "Return true if playing a timed adversarial game mode.", &ZT_Settings::IsTimedDeathMatch},
    {L"ZT.Settings.IsDeathMatch", "Return true if playing a death match game mode.",
     [] { return Mode() == GAMEMODE_TEAM_DEATHMATCH || Mode() == GAMEMODE_DEATHMATCH; }},
    {L"ZT.Settings.IsDistanceKing", "Return true if playing a distance king game mode.",
     [] { return Mode() == GAMEMODE_TEAM_DISTANCE_KING || Mode() == GAMEMODE_DISTANCE_KING; }},
    {L"ZT.Settings.IsBombingRun", "Return true if playing a death match game mode.", [] { return Mode() == GAMEMODE_BOMBING_RUN; }},
    {L"ZT.Settings.IsSurvival", "Return true if playing Survival game mode.", [] { return Mode() == GAMEMODE_SURVIVAL; }},
    {L"ZT.Settings.IsOverwatch", "Return true if playing Overwatch game mode.", [] { return Mode() == GAMEMODE_OVERWATCH; }},
    {L"ZT.Settings.IsKeepTheFlag", "Return true if playing a 'Keep The Flag' game mode.",
     [] { return Mode() == GAMEMODE_CAPTURE_THE_FLAG; }},
};

// The flag and timed-round tests ask the mode's rules object, while the round test reads
// m_bUseRounds from the current settings. The two can therefore differ from a plain comparison of
// the mode.
constexpr Test kaxTestsC[] = {
    {L"ZT.Settings.IsTouchTheFlag", "Return true if playing a 'Touch the Flag' game mode.",
     [] { return Mode() == GAMEMODE_TOUCH_THE_FLAG; }},
    {L"ZT.Settings.IsFlagBasedGame", "Return true if playing in 'Capture the Flag' or 'Touch the Flag' modes.",
     [] { return ZT_Settings::GetGameModeRules().IsFlagBased(); }},
    {L"ZT.Settings.IsLastManStanding", "Return true if playing a domination game mode.",
     [] { return Mode() == GAMEMODE_LAST_MAN_STANDING; }},
    {L"ZT.Settings.IsNoCross", "Return true if playing a 'No Cross' game mode.", [] { return Mode() == GAMEMODE_NO_CROSS; }},
    {L"ZT.Settings.IsSnuffBox", "Returns true if playing in 'SnuffBox' game mode.", [] { return Mode() == GAMEMODE_SNUFF_BOX; }},
    {L"ZT.Settings.IsRoundBasedGame", "Returns true if playing in a game mode which has rounds.",
     [] { return ZT_Settings::s_xGame.m_bUseRounds; }},
    {L"ZT.Settings.IsRoundTimed", "Returns true if playing in a game mode which has rounds which are timed.",
     [] { return ZT_Settings::GetGameModeRules().IsRoundTimed(); }},
    {L"ZT.Settings.CanOverrideEmptyLungAssists",
     "Return true if aim-assist and empty lung zoom overriding in game settings is possible.",
     &ZT_Settings::CanOverrideEmptyLungAssists},
};

// The settings tests here and in the next table print the current game's own fields, whatever the
// mode is.
constexpr Test kaxTestsD[] = {
    {L"ZT.Settings.IsRestartAllowedInMode", "Return true if restart is currently allowed by the game mode", &IsRestartAllowed},
    {L"ZT.Settings.MeleeKillsEnabled", "Prints true if melee kills are allowed in the current settings",
     [] { return ZT_Settings::s_xGame.m_bMeleeKills; }},
    {L"ZT.Settings.BulletDropEnabled", "Prints true if bullet drop is enabled in the current settings",
     [] { return ZT_Settings::s_xGame.m_bBulletDrop; }},
};

// The friendly fire test reads the field that the ZT.Settings.FriendlyFireOn variable is
// registered on, so setting that variable changes what this command prints.
constexpr Test kaxTestsE[] = {
    {L"ZT.Settings.FriendlyFireEnabled", "Prints true if friendly fire is enabled in the current settings",
     [] { return ZT_Settings::s_xGame.m_bFriendlyFire; }},
    {L"ZT.Settings.AimAssistEnabled", "Prints true if aim assist is enabled in the current settings",
     [] { return ZT_Settings::s_xGame.m_bAimAssist; }},
    {L"ZT.Settings.BinoTaggingEnabled", "Prints true if bino tagging is allowed in the current settings",
     [] { return ZT_Settings::s_xGame.m_bBinoTagging; }},
    {L"ZT.Settings.SprintingEnabled", "Prints true if sprinting is allowed in the current settings",
     [] { return ZT_Settings::s_xGame.m_bSprint; }},
};

// The console calls a command with nothing but the help flag, so the function can't be told which
// row it serves. Table and index are template arguments instead, which gives each row a function
// of its own: RunTest<kaxTestsD, 1> is the melee kills command.
template <Test const* TABLE, unsigned int INDEX>
bool RunTest(bool bHelp)
{
    Test const& rxTest = TABLE[INDEX];
    // Asking for help does not evaluate the condition. The text goes through "%s" so that a
    // percent sign in it is printed as it stands.
    if (bHelp)
        Tolva_CommandConsole::Printf("%s", rxTest.szHelp);
    else
        Tolva_CommandConsole::Printf("%d", rxTest.pfnCondition() ? 1 : 0);
    // Returned for help and for both outcomes: the answer is the printed digit, not the return
    // value.
    return true;
}

// The fold over the comma operator runs from left to right, so the commands are added in row
// order. A sequence of 0, 1, 2 makes three AddCmd calls, with RunTest for rows 0, 1 and 2.
template <Test const* TABLE, unsigned int... INDICES>
void AddTests(std::integer_sequence<unsigned int, INDICES...>)
{
    (Tolva_CommandConsole::AddCmd(TABLE[INDICES].wszName, &RunTest<TABLE, INDICES>), ...);
}

// The table is taken as a reference to an array of exactly N rows, so a count that doesn't match
// the table fails to compile instead of dropping rows or reading past the end.
template <unsigned int N, Test const (&TABLE)[N]>
void AddTable()
{
    AddTests<TABLE>(std::make_integer_sequence<unsigned int, N>());
}

// Here the row count is deduced from the argument, so a table that grows needs no change on the
// removal side.
template <unsigned int N>
void RemoveTable(Test const (&raxTable)[N])
{
    for (Test const& rxTest : raxTable)
        Tolva_CommandConsole::RemoveCmd(rxTest.wszName);
}

// Flips the Y axis inversion in the player's profile. Help prints nothing and must return before
// the flip, or asking for it would change the setting.
bool ChangeInvertedLook(bool bHelp)
{
    if (bHelp)
        return true;
    ZT_PlayerProfile& rxProfile = ZT_Player::s_xPlayerProfile;
    // This is a copy, so the flip reaches the profile only through SetControlsSettings below. The
    // other control settings go back as they were read.
    ZT_ControlsSettings xControls = rxProfile.GetControlsSettings();
    xControls.m_bInvertYAxis = !xControls.m_bInvertYAxis;
    rxProfile.SetControlsSettings(xControls);
    return true;
}

// Prints the team count held by ZT_Settings itself, not one worked out from the mode's rules.
bool NumOfTeams(bool bHelp)
{
    if (bHelp)
        Tolva_CommandConsole::Printf("Return number of teams.");
    else
        Tolva_CommandConsole::Printf("%d", static_cast<int>(ZT_Settings::s_ucNumOfTeams));
    return true;
}

// Goes from the base mission's hash to its level blueprint, then to a text page and text hash, and
// prints the localised string. It returns true even when a step fails and nothing is printed.
bool DisplayLevelName(bool bHelp)
{
    if (bHelp)
        return true;
    Tolva_Blueprint const* pxLevel =
        Tolva_Blueprint_System::GetBlueprintByHashID(ZT_Levels::kuLevelBlueprintType, ZT_Settings::s_xBaseMissionHashID);
    // No blueprint answers to the hash, so there are no parameters to read.
    if (!pxLevel)
        return true;
    unsigned int const uPage = pxLevel->GetParameterAsHash(Tolva_GetHashID("TextPage"), 0);
    unsigned int const uText = pxLevel->GetParameterAsHash(0x07D3E1FDu, 0);
    // The pair is checked before the string is fetched, so a level without usable text prints
    // nothing.
    if (Tolva_HashedLocalisedText::IsValidString(uPage, uText))
        Tolva_CommandConsole::Printf(L"%ls", Tolva_HashedLocalisedText::GetString(uPage, uText));
    return true;
}

// Kept out of the test tables because its return value differs: RunTest returns true whatever it
// prints, while this command returns the condition itself.
bool IsRifleVsMG(bool bHelp)
{
    if (bHelp)
    {
        Tolva_CommandConsole::Printf("Return true if playing a 'Rifle Vs MG' game mode.");
        return true;
    }
    bool const bRifleVsMG = Mode() == GAMEMODE_RIFLE_VS_MG;
    Tolva_CommandConsole::Printf("%d", bRifleVsMG ? 1 : 0);
    // In any other mode the command prints "0" and also returns false, so a caller that looks at
    // the return value sees the answer too.
    return bRifleVsMG;
}

// Prints the limit in the current settings, which may have been changed from what the mode started
// with.
bool GetMatchScoreLimit(bool bHelp)
{
    if (bHelp)
        Tolva_CommandConsole::Printf("Retrieves the score limit for the current mode.");
    else
        Tolva_CommandConsole::Printf("%d", static_cast<int>(ZT_Settings::s_xGame.m_uScoreLimit));
    return true;
}

constexpr unsigned int kuWindTextPage = 0x9372777Fu;
// Indexed directly by m_uWindStrength, so the order of the hashes matters and the bound in
// WindStrengthPopulation must follow the array's length.
constexpr unsigned int kauWindTexts[] = {0x3193AB1Du, 0xC4495288u, 0x6D21D7C0u, 0x494815DEu};

// Unlike DisplayLevelName, this returns false when there is no string to print.
bool WindStrengthPopulation(bool bHelp)
{
    if (bHelp)
    {
        Tolva_CommandConsole::Printf("Prints settings wind strength string");
        return true;
    }
    unsigned int const uWind = ZT_Settings::s_xGame.m_uWindStrength;
    // The range test has to come first, since || stops there and keeps the index inside the four
    // entries. A strength of 2 looks up the third hash; a strength of 4 returns false without
    // touching the array.
    if (uWind > 3 || !Tolva_HashedLocalisedText::IsValidString(kuWindTextPage, kauWindTexts[uWind]))
        return false;
    Tolva_CommandConsole::Printf(L"%ls", Tolva_HashedLocalisedText::GetString(kuWindTextPage, kauWindTexts[uWind]));
    return true;
}

// Gives the read-only console variable a bool to point at. It needs static lifetime because its
// address is handed to the console.
bool ls_bIsSubmissionBuild = true;

struct BoolVar
{
    wchar_t const* wszName;
    bool* pbStorage;
    // Set on the variable after it is added; it marks state that the console may show but not
    // change.
    bool bReadOnly;
};

// The array is local, but what it passes on outlives the call: the names are literals and the
// pointers lead to static settings or to ls_bIsSubmissionBuild.
void AddBoolVars()
{
    ZT_Game_Settings& rxGame = ZT_Settings::s_xGame;
    // A row added here needs its name in kawszVarNames as well, or RemoveConsoleCommands will
    // leave the variable registered.
    BoolVar const axVars[] = {
        {L"Player.ShowContextMovesTestVolumes", &ZT_Settings::s_bShowMoveTestsVolumes, false},
        {L"Player.ShowContextMovesVectors", &ZT_Settings::s_bShowMoveTestsVectors, false},
        {L"Player.UseSpectatorCamera", &rxGame.m_bSpectatorCam, false},
        {L"Player.UseDeathCamera", &rxGame.m_bDeathCam, false},
        {L"Player.ShowHeartRate", &ZT_Settings::s_bHeartRate, false},
        {L"ZT.Settings.IsGameEnding", &ZT_Settings::s_bGameEnding, true},
        {L"ZT.ScopeGlint.Enabled", &rxGame.m_bSniperScopeGlint, false},
        {L"ZT.Settings.FriendlyFireOn", &rxGame.m_bFriendlyFire, false},
        {L"ZT.Settings.IsServer", &ZT_Settings::s_bIsServer, true},
        {L"ZT.Settings.IsSinglePlayer", &ZT_Settings::s_bIsSinglePlayer, true},
        {L"ZT.Settings.UseAMPTracersInSP", &ZT_Settings::s_bUseAMPTracersInSP, false},
        {L"ZT.Settings.IsSubmissionBuild", &ls_bIsSubmissionBuild, true},
    };
    for (BoolVar const& rxVar : axVars)
        Tolva_CommandConsole::AddVar(rxVar.wszName, rxVar.pbStorage)->m_bReadOnly = rxVar.bReadOnly;
}

// The names to remove: the five ranged variables added directly in AddConsoleCommands, then the
// twelve from AddBoolVars. Nothing ties this list to those calls, so they must be changed
// together.
constexpr wchar_t const* kawszVarNames[] = {
    L"ZT.Settings.GameMode",
    L"ZT.Settings.GameModes.CTF.FlagRespawnTime",
    L"ZT.Settings.GameModes.CTF.FlagDefenceTime",
    L"ZT.Settings.GameModes.CTF.FlagCaptureTime",
    L"ZT.Settings.GameModes.TTF.FlagRespawnTime",
    L"Player.ShowContextMovesTestVolumes",
    L"Player.ShowContextMovesVectors",
    L"Player.UseSpectatorCamera",
    L"Player.UseDeathCamera",
    L"Player.ShowHeartRate",
    L"ZT.Settings.IsGameEnding",
    L"ZT.ScopeGlint.Enabled",
    L"ZT.Settings.FriendlyFireOn",
    L"ZT.Settings.IsServer",
    L"ZT.Settings.IsSinglePlayer",
    L"ZT.Settings.UseAMPTracersInSP",
    L"ZT.Settings.IsSubmissionBuild",
};

// The commands that have a function of their own. The table tests are absent because RemoveTable
// takes their names from the tables.
constexpr wchar_t const* kawszSpecialCmds[] = {
    L"Player.ChangeInvertedLook", L"ZT.Settings.NumOfTeams", L"ZT.Settings.DisplayLevelName",
    L"ZT.Settings.IsRifleVsMG", L"ZT.Settings.GetMatchScoreLimit", L"ZT.Settings.WindStrengthPopulation",
};
} // namespace
} // namespace ZT_Settings_Console_Local

// Registers commands first, then variables, then the game settings' own debug entries.
// RemoveConsoleCommands must undo each of these groups.
void ZT_Settings::AddConsoleCommands()
{
    using namespace ZT_Settings_Console_Local;
    Tolva_CommandConsole::AddCmd(L"Player.ChangeInvertedLook", &ChangeInvertedLook);
    // The number is the table's row count. A fourth row in kaxTestsD, for example, means
    // AddTable<4, kaxTestsD>.
    AddTable<1, kaxTestsA>();
    Tolva_CommandConsole::AddCmd(L"ZT.Settings.NumOfTeams", &NumOfTeams);
    Tolva_CommandConsole::AddCmd(L"ZT.Settings.DisplayLevelName", &DisplayLevelName);
    AddTable<16, kaxTestsB>();
    Tolva_CommandConsole::AddCmd(L"ZT.Settings.IsRifleVsMG", &IsRifleVsMG);
    AddTable<8, kaxTestsC>();
    Tolva_CommandConsole::AddCmd(L"ZT.Settings.GetMatchScoreLimit", &GetMatchScoreLimit);
    AddTable<3, kaxTestsD>();
    Tolva_CommandConsole::AddCmd(L"ZT.Settings.WindStrengthPopulation", &WindStrengthPopulation);
    AddTable<4, kaxTestsE>();

    // The last two arguments are the variable's limits, here modes 0 to 13. A new mode above 13
    // would need a higher limit to be reachable from the console.
    Tolva_CommandConsole::AddVar(L"ZT.Settings.GameMode", &s_xGame.m_uGameMode, 0, 13);
    Tolva_CommandConsole::AddVar(L"ZT.Settings.GameModes.CTF.FlagRespawnTime", &s_fCTFFlagRespawnTime, 1.0f, 30.0f);
    Tolva_CommandConsole::AddVar(L"ZT.Settings.GameModes.CTF.FlagDefenceTime", &s_uCTFDefenceTimeForScore, 60, 600);
    Tolva_CommandConsole::AddVar(L"ZT.Settings.GameModes.CTF.FlagCaptureTime", &s_uCTFCaptureTime, 3, 30);
    Tolva_CommandConsole::AddVar(L"ZT.Settings.GameModes.TTF.FlagRespawnTime", &s_fTTFFlagRespawnTime, 1.0f, 30.0f);
    AddBoolVars();
    s_xGame.AddConsoleCmdsAndVarsDebug();
}

// Works by name alone, so a command or variable renamed on the adding side must be renamed in the
// matching list too.
void ZT_Settings::RemoveConsoleCommands()
{
    using namespace ZT_Settings_Console_Local;
    for (wchar_t const* wszName : kawszSpecialCmds)
        Tolva_CommandConsole::RemoveCmd(wszName);
    RemoveTable(kaxTestsA);
    RemoveTable(kaxTestsB);
    RemoveTable(kaxTestsC);
    RemoveTable(kaxTestsD);
    RemoveTable(kaxTestsE);
    for (wchar_t const* wszName : kawszVarNames)
        Tolva_CommandConsole::RemoveVar(wszName);
    ZT_Game_Settings::RemoveConsoleCmdsAndVarsDebug();
}
