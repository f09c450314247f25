// The mission-complete page's subtitle (by the last mode played) and its
// image commands.
#include "Project/Tamber4/Game/Independent/FrontEnd/ZT_FrontEnd_InGame_MissionComplete.h"

#include "Project/Shared/Independent/GUIMenu/Shared_GUIMenu_Utils.h"
#include "Project/Tamber4/Game/Independent/Core/ZT_GameMode.h"
#include "Project/Tamber4/Game/Independent/Core/ZT_Settings.h"
#include "Project/Tamber4/Game/Independent/FrontEnd/ZT_FrontEnd_SPMenus_Neighbours.h"
#include "Project/Tamber4/Game/Independent/FrontEnd/ZT_FrontEnd_SinglePlayer_Campaign.h"
#include "Project/Tamber4/Game/Independent/Levels/ZT_Levels.h"
#include "Project/Tamber4/Game/Independent/Multiplayer/ZT_Multiplayer_ScoreBoard.h"
#include "Tolva/Independent/Blueprint/Tolva_Blueprint.h"
#include "Tolva/Independent/Blueprint/Tolva_Blueprint_System.h"
#include "Tolva/Independent/Core/Tolva_HashedLocalisedText.h"
#include "Tolva/Independent/Interface/Tolva_CommandConsole.h"

#include <string>

namespace ZT_FrontEnd_InGame_MissionComplete_TextsLocal
{
namespace
{
constexpr unsigned int kuMenuTextPage = 0x0033155Fu; // "Menu"
constexpr unsigned int kuSurvival = 1;
constexpr unsigned int kuCampaign = 16;
// The first and last adversarial modes both belong to the range, so modes 4 to 13 get the
// adversarial subtitle.
constexpr unsigned int kuFirstAdversarial = 4;
constexpr unsigned int kuLastAdversarial = 13;
constexpr unsigned int kuWavesSurvivedStat = 0x8DFFAC78u;
constexpr unsigned int kuSignatureType = 0xD26329EFu;
constexpr unsigned int kuDefaultSignature = 0x6B0EFC62u;
constexpr unsigned int kuSignatureTileParam = 0x415D7D63u;
constexpr unsigned int kuScreenShotTileParam = 0x2B37B26Cu;

ZT_FrontEnd_SPMenus_Neighbours& TextsWorld() { return ZT_FrontEnd_SPMenus_Neighbours::Get(); }

wchar_t const* MenuString(unsigned int uText)
{
    return Tolva_HashedLocalisedText::IsValidString(kuMenuTextPage, uText) ? Tolva_HashedLocalisedText::GetString(kuMenuTextPage, uText)
                                                                            : nullptr;
}

void PrintMenuString(unsigned int uText)
{
    if (wchar_t const* const wszText = MenuString(uText))
        Tolva_CommandConsole::Printf(L"%ls", wszText);
}

// The place among the ranked players and its text, for free-for-all
// results.
void PlaceAndText(unsigned int uPosition, unsigned int uPlayers, unsigned int& ruPlace, unsigned int& ruText)
{
    // uPosition counts from 0 and ruPlace from 1. The order of the tests matters: second of two is
    // also last, so the test for two players must come before the one for last place. With three
    // players, position 1 is last but one and gives place 2, and position 2 gives place 3. With
    // four players, position 1 reaches the final case as place 2, and a position of 5 is brought
    // back to place 4.
    if (uPosition == 0)
        ruPlace = 1, ruText = 0x8857C3BCu;
    else if (uPlayers == 2)
        ruPlace = uPosition + 1, ruText = 0x4AD5DDA9u;
    else if (uPosition + 2 == uPlayers)
        ruPlace = uPosition + 1, ruText = 0x4AD5DDA7u;
    else if (uPosition + 1 >= uPlayers)
        ruPlace = uPlayers, ruText = 0x4AD5DDA8u;
    else
        ruPlace = uPosition + 1, ruText = 0xD533E5FDu;
}

bool ShowImageIndex(int iTexture)
{
    // A negative index means there is no image: nothing is shown, and the command still counts as
    // handled.
    if (iTexture >= 0)
        TextsWorld().ShowImage(iTexture);
    return true;
}

bool HelpOr(bool bHelp, char const* szHelp)
{
    if (bHelp && szHelp)
        Tolva_CommandConsole::Printf("%s", szHelp);
    // Hands the flag back, so that a handler can print its help and leave in one test.
    return bHelp;
}
} // namespace
} // namespace ZT_FrontEnd_InGame_MissionComplete_TextsLocal

// Picks the subtitle in three steps, the first that applies ending the function: a match that was
// not finished, then a team mode's result, then the player's place in a free-for-all. An
// unfinished match must be tested first, or it would be shown with a winner or a place.
void ZT_FrontEnd_InGame_MissionComplete::PrintAdversarialSubtitle()
{
    using namespace ZT_FrontEnd_InGame_MissionComplete_TextsLocal;
    ZT_Settings_Neighbours& rxLobby = ZT_Settings::Neighbours();
    if (s_bWasMissionIncomplete)
    {
        // The second text is only for a player who is in a lobby, is not its host and did not
        // leave by hand. If any one of these is not so, the first text is used.
        PrintMenuString(!rxLobby.HasLobby() || rxLobby.IsLobbyHost() || s_bWasManualExit ? 0x738CD1D5u : 0xEBE4CC86u);
        return;
    }
    if (ZT_GameMode::IsTeamBased(s_eLastPlayedGameMode))
    {
        // Not having the highest score gives one text, whichever team won. Otherwise the winning
        // team chooses between two: team 2 has its own, and any other value gets the last one.
        if (!ZT_Multiplayer_ScoreBoard::IsLocalHighestScore())
            PrintMenuString(0x20AD3A27u);
        else
            PrintMenuString(ZT_Multiplayer_ScoreBoard::GetWinningTeam() == 2 ? 0x20A9A056u : 0xD7C3AE8Au);
        return;
    }
    // Used here as the number of ranked players, although the mode is not team based at this
    // point.
    unsigned int const uPlayers = s_uLocalPlayerNumPlayersInTeam;
    // With fewer than two players there is no place to speak of, so a fixed text is printed and
    // PlaceAndText is never called with 0 or 1.
    if (uPlayers < 2)
    {
        PrintMenuString(0x833BE974u);
        return;
    }
    unsigned int uPlace = 0;
    unsigned int uText = 0;
    PlaceAndText(s_uLocalPlayerFinishPosition, uPlayers, uPlace, uText);
    // Finishing in position 1 of 4 prints "2/4 - " and the text. If the text is missing, the place
    // is still printed as "2/4".
    if (wchar_t const* const wszText = MenuString(uText))
        Tolva_CommandConsole::Printf(L"%u/%u - %ls", uPlace, uPlayers, wszText);
    else
        Tolva_CommandConsole::Printf(L"%u/%u", uPlace, uPlayers);
}

// Chooses by the last mode played: survival, campaign or one of the adversarial modes. For any
// other mode nothing is printed. Each branch returns even if its text was missing, so a mode never
// falls through to another mode's text.
void ZT_FrontEnd_InGame_MissionComplete::PrintSubtitle()
{
    using namespace ZT_FrontEnd_InGame_MissionComplete_TextsLocal;
    bool const bSuccess = TextsWorld().WasLevelSuccessful();
    bool const bSolo = s_bLastPlayedIsSoloPlay;
    if (s_eLastPlayedGameMode == kuSurvival)
    {
        if (bSuccess)
        {
            PrintMenuString(bSolo ? 0xEB6ED0EFu : 0xD040F941u);
            return;
        }
        // Read only after a failed survival game, since a successful one has returned with its own
        // text by now.
        int const iWaves = TextsWorld().GetCurrentStatistic(kuWavesSurvivedStat, true);
        // The format is looked up only when there is a number to put in it. Solo play and play
        // with others have separate texts throughout this branch.
        wchar_t const* const wszFormat = iWaves > 0 ? MenuString(bSolo ? 0xFE2D20D1u : 0xDE3E583Fu) : nullptr;
        // No waves at all has a fixed text without a number. With 3 waves, the localised format is
        // checked to take one integer and is then printed with 3.
        if (iWaves <= 0)
            PrintMenuString(bSolo ? 0x4944DE91u : 0x1FA82C63u);
        else if (wszFormat && Shared_GUIMenu_Utils::FormatHasConversions(wszFormat, "i"))
            Tolva_CommandConsole::Printf(wszFormat, iWaves);
        return;
    }
    if (s_eLastPlayedGameMode == kuCampaign)
    {
        // The campaign mission's own text (none on this platform, whose
        // campaign page names no campaign mission).
        if (s_bWasMissionIncomplete && !bSuccess)
            return;
        Tolva_Blueprint const* const pxMission = Tolva_Blueprint_System::GetBlueprintByHashID(
            ZT_Levels::kuLevelBlueprintType, ZT_FrontEnd_SinglePlayer_Campaign::GetCampaignMissionHashID());
        if (!pxMission)
            return;
        // The blueprint names both the text page and the text, and the level's success picks which
        // of two parameters holds the text. The pair is checked before it is printed, so an unset
        // parameter shows nothing.
        unsigned int const uPage = pxMission->GetParameterAsHash(0x84F165CBu, 0);
        unsigned int const uText = pxMission->GetParameterAsHash(bSuccess ? 0xB8FB8D4Cu : 0x783BB690u, 0);
        if (Tolva_HashedLocalisedText::IsValidString(uPage, uText))
            Tolva_CommandConsole::Printf(L"%ls", Tolva_HashedLocalisedText::GetString(uPage, uText));
        return;
    }
    if (s_eLastPlayedGameMode >= kuFirstAdversarial && s_eLastPlayedGameMode <= kuLastAdversarial)
        PrintAdversarialSubtitle();
}

// The handlers that AddSubtitleAndImageCommands registers. The image ones share a pattern: answer
// help, find an index or a tile through a blueprint, show it if there is one, and return true
// either way. So true does not mean that an image was shown.
struct ZT_FrontEnd_InGame_MissionComplete_TextCommands
{
    static bool Subtitle(unsigned int, bool, bool bHelp);
    static bool LoadingImage(bool bHelp);
    static bool EndGameImage(bool bHelp);
    static bool ScreenShot(bool bHelp);
    static bool Signature(bool bHelp);
    static unsigned int MissionBlueprint();
};

void ZT_FrontEnd_InGame_MissionComplete::AddSubtitleAndImageCommands()
{
    using T = ZT_FrontEnd_InGame_MissionComplete_TextCommands;
    // Subtitle has the handler shape with an index, though it ignores the index, while the four
    // image commands take only the help flag.
    Tolva_CommandConsole::AddCmd(L"Frontend.InGame.MissionComplete.PopulateSubtitleText", &T::Subtitle);
    Tolva_CommandConsole::AddCmd(L"Frontend.InGame.MissionComplete.PopulateMissionLoadingImage", &T::LoadingImage);
    Tolva_CommandConsole::AddCmd(L"Frontend.InGame.MissionComplete.PopulateMissionEndGameImage", &T::EndGameImage);
    Tolva_CommandConsole::AddCmd(L"Frontend.InGame.MissionComplete.PopulateMissionScreenShotTexture", &T::ScreenShot);
    Tolva_CommandConsole::AddCmd(L"Frontend.InGame.MissionComplete.PopulatePlayerSignatureTexture", &T::Signature);
}

bool ZT_FrontEnd_InGame_MissionComplete_TextCommands::Subtitle(unsigned int, bool bNoArgument, bool bHelp)
{
    // Prints nothing when either flag is set, so a request for help gets true but no text.
    if (!bNoArgument && !bHelp)
        ZT_FrontEnd_InGame_MissionComplete::PrintSubtitle();
    return true;
}

bool ZT_FrontEnd_InGame_MissionComplete_TextCommands::LoadingImage(bool bHelp)
{
    using namespace ZT_FrontEnd_InGame_MissionComplete_TextsLocal;
    if (HelpOr(bHelp, "Sets the loading image for the level"))
        return true;
    // Uses the page's own mission hash, while EndGameImage goes by the settings' base mission, so
    // the two images can come from different missions.
    return ShowImageIndex(ZT_Levels_BP_Wrapper(ZT_FrontEnd_InGame_MissionComplete::GetMissionBlueprintHash()).GetLoadingImageIndex());
}

bool ZT_FrontEnd_InGame_MissionComplete_TextCommands::EndGameImage(bool bHelp)
{
    using namespace ZT_FrontEnd_InGame_MissionComplete_TextsLocal;
    if (HelpOr(bHelp, "populates the mission end image"))
        return true;
    return ShowImageIndex(ZT_Levels_BP_Wrapper(ZT_Settings::GetBaseMissionHashID()).GetMissionEndImageIndex());
}

bool ZT_FrontEnd_InGame_MissionComplete_TextCommands::ScreenShot(bool bHelp)
{
    using namespace ZT_FrontEnd_InGame_MissionComplete_TextsLocal;
    if (HelpOr(bHelp, "Population function for mission texture"))
        return true;
    Tolva_Blueprint const* const pxMission = Tolva_Blueprint_System::GetBlueprintByHashID(
        ZT_Levels::kuLevelBlueprintType, ZT_FrontEnd_InGame_MissionComplete::GetMissionBlueprintHash());
    // Without a blueprint no tile is sent, and whatever was shown before is left alone.
    if (pxMission)
        TextsWorld().ShowTile(pxMission->GetParameterAsHash(kuScreenShotTileParam, 0));
    return true;
}

bool ZT_FrontEnd_InGame_MissionComplete_TextCommands::Signature(bool bHelp)
{
    using namespace ZT_FrontEnd_InGame_MissionComplete_TextsLocal;
    if (HelpOr(bHelp, "Population function for mission texture"))
        return true;
    Tolva_Blueprint const* pxSignature = Tolva_Blueprint_System::GetBlueprintByHashID(kuSignatureType, TextsWorld().GetLocalSignatureHash());
    // The default is tried only if the player's own signature has no blueprint. If that is missing
    // too, nothing is shown and the command still returns true.
    if (!pxSignature)
        pxSignature = Tolva_Blueprint_System::GetBlueprintByHashID(kuSignatureType, kuDefaultSignature);
    if (pxSignature)
        TextsWorld().ShowTile(pxSignature->GetParameterAsHash(kuSignatureTileParam, 0));
    return true;
}
