/*
 * Keeps three lists of candidate hints, each sorted by a random key, and moves the front hint of
 * one list into the current selection whenever the display timer runs out. Building the lists
 * leaves out hints without text and those in a ring of recently shown ones; when every list is
 * empty, part of that ring is released and the lists are built again. The console commands at the
 * end drive this: one builds, one advances the timer, one empties the lists, and the others print
 * or show what is selected. All state is static, and the ring and the selection outlive a Reset.
 */
#include "Project/Tamber4/Game/Independent/FrontEnd/ZT_FrontEnd_Hints.h"

#include "Project/Tamber4/Game/Independent/Core/ZT_GameMode_System.h"
#include "Project/Tamber4/Game/Independent/Core/ZT_Settings.h"
#include "Tolva/Independent/Blueprint/Tolva_Blueprint.h"
#include "Tolva/Independent/Blueprint/Tolva_Blueprint_System.h"
#include "Tolva/Independent/Core/Tolva_Hash.h"
#include "Tolva/Independent/Core/Tolva_HashedLocalisedText.h"
#include "Tolva/Independent/Core/Tolva_Random.h"
#include "Tolva/Independent/Core/Tolva_Timers.h"
#include "Tolva/Independent/Interface/Tolva_CommandConsole.h"

#include <algorithm>

namespace ZT_FrontEnd_Hints_Local
{
namespace
{
// Not owned: an installed object must stay alive until Set is called again.
ZT_FrontEnd_LoadingScreen_Neighbours* g_pxHintNeighbours = nullptr;
// Searched in this order, so a text held by two pages is taken from the earlier one.
constexpr unsigned int kauTextPages[] = {0x200EB5ABu, 0x0033155Fu, 0x9372777Fu};
constexpr unsigned int kuListReserve = 100;
constexpr int kiSortKeys = 1001;

ZT_FrontEnd_LoadingScreen_Neighbours& Game() { return ZT_FrontEnd_LoadingScreen_Neighbours::Get(); }

// The text from its page, or a single space when the page lacks it.
void PrintHintText(unsigned int uPage, unsigned int uText)
{
    bool const bExists = uPage != 0 && Tolva_HashedLocalisedText::IsValidString(uPage, uText);
    // Printed raw: a formatted line would lose the lone space.
    Tolva_CommandConsole::PrintRaw(bExists ? Tolva_HashedLocalisedText::GetString(uPage, uText) : L" ");
}

// Hands bHelp back so that a command either prints its help or does its work, not both.
bool PrintHelp(bool bHelp, char const* szHelp)
{
    if (bHelp)
        Tolva_CommandConsole::Printf("%s", szHelp);
    return bHelp;
}
} // namespace
} // namespace ZT_FrontEnd_Hints_Local

ZT_FrontEnd_LoadingScreen_Neighbours& ZT_FrontEnd_LoadingScreen_Neighbours::Get()
{
    static ZT_FrontEnd_LoadingScreen_Neighbours s_xDefault;
    // Looked up on each call, so a Set takes effect from the next Get.
    return ZT_FrontEnd_Hints_Local::g_pxHintNeighbours ? *ZT_FrontEnd_Hints_Local::g_pxHintNeighbours : s_xDefault;
}

void ZT_FrontEnd_LoadingScreen_Neighbours::Set(ZT_FrontEnd_LoadingScreen_Neighbours* pxNeighbours)
{
    ZT_FrontEnd_Hints_Local::g_pxHintNeighbours = pxNeighbours;
}

unsigned int ZT_FrontEnd_LoadingScreen_Neighbours::GetBaseMission() const { return ZT_Settings::GetBaseMissionHashID(); }

unsigned int ZT_FrontEnd_LoadingScreen_Neighbours::GetGameModeHintSet() const
{
    return ZT_GameMode_System::GetGameModeBPHash(ZT_Settings::GetGameMode());
}

bool ZT_FrontEnd_LoadingScreen_Neighbours::IsSoloSurvival() const { return ZT_Settings::IsSoloSurvival(); }

float ZT_FrontEnd_LoadingScreen_Neighbours::GetFrameTime() const { return Tolva_Timers::GetFrameTime(); }

// The generator is shared, so each draw here also advances the sequence its other users see.
unsigned int ZT_FrontEnd_LoadingScreen_Neighbours::NextRandom() { return Tolva_Random::s_xSharedGenerator.Step(); }

unsigned int ZT_FrontEnd_LoadingScreen::GetTextPage(unsigned int uText)
{
    for (unsigned int const uPage : ZT_FrontEnd_Hints_Local::kauTextPages)
        if (Tolva_HashedLocalisedText::IsValidString(uPage, uText))
            return uPage;
    return 0;
}

// The recently shown ring and the selected hint are left alone, which is what holds hints back
// across loading screens. The shown count returns to 0, so the next selection counts as the first
// of a screen.
void ZT_FrontEnd_LoadingScreen::Reset()
{
    for (std::vector<Hint>& rxList : s_axHints)
        rxList.clear();
    s_iNumHintsShownOnCurrentLoadingScreen = 0;
    s_fHintDisplayTimer = kfHintSeconds;
}

void ZT_FrontEnd_LoadingScreen::BuildLists()
{
    BuildListsWithoutSelecting();
    SelectHint();
}

void ZT_FrontEnd_LoadingScreen::BuildListsWithoutSelecting()
{
    Reset();
    for (std::vector<Hint>& rxList : s_axHints)
        rxList.reserve(ZT_FrontEnd_Hints_Local::kuListReserve);
    ZT_FrontEnd_LoadingScreen_Neighbours& rxGame = ZT_FrontEnd_Hints_Local::Game();
    BuildHintsList(rxGame.GetGeneralHintSet(), ZT_HINT_TYPE_GENERAL);
    if (unsigned int const uMission = rxGame.GetBaseMission())
        BuildHintsList(uMission, ZT_HINT_TYPE_MISSION);
    unsigned int uModeHints = rxGame.GetGameModeHintSet();
    // The solo survival set replaces the mode's own only if its blueprint exists; otherwise the
    // mode's hints stay in use.
    if (rxGame.IsSoloSurvival() && Tolva_Blueprint_System::GetBlueprintByHashID(kuHintBlueprintType, kuSoloSurvivalHints))
        uModeHints = kuSoloSurvivalHints;
    BuildHintsList(uModeHints, ZT_HINT_TYPE_GAME_MODE);
}

// Each parameter of the blueprint is one hint: its value is the text's identifier, and the title
// is looked up under the same parameter name with ".Title" appended. An identifier without a
// blueprint adds nothing.
void ZT_FrontEnd_LoadingScreen::BuildHintsList(unsigned int uBlueprint, ZT_HINT_TYPE eType)
{
    Tolva_Blueprint const* const pxBlueprint = Tolva_Blueprint_System::GetBlueprintByHashID(kuHintBlueprintType, uBlueprint);
    if (!pxBlueprint)
        return;
    int const iCount = pxBlueprint->GetNumParameters(false);
    for (int i = 0; i < iCount; ++i)
    {
        Tolva_Parameter const* const pxParameter = pxBlueprint->GetParameterByIndex(i, false);
        if (!pxParameter)
            continue;
        Hint xHint;
        xHint.eType = eType;
        xHint.uTextId = pxParameter->m_xValue.GetHash();
        xHint.uTitleId =
            pxBlueprint->GetParameterAsHash(Tolva_ConcatenateHashID(pxParameter->m_uNameHash, ".Title"), 0);
        xHint.uTextPage = GetTextPage(xHint.uTextId);
        xHint.uTitlePage = GetTextPage(xHint.uTitleId);
        // A hint needs a text but not a title. Skipping comes before the random draw, so a skipped
        // hint uses no random step.
        if (xHint.uTextPage == 0 || WasRecentlyShown(xHint.uTextId))
            continue;
        // Gives 0 to 1000: a draw of 4003 is halved to 2001, and 2001 % 1001 is 999.
        xHint.iSortKey = static_cast<int>((ZT_FrontEnd_Hints_Local::Game().NextRandom() >> 1) %
                                          ZT_FrontEnd_Hints_Local::kiSortKeys);
        std::vector<Hint>& rxList = s_axHints[eType];
        // Inserting after equal keys keeps the list sorted and leaves ties in blueprint order.
        // SelectHint relies on the sorting: taking the front gives a random order without another
        // draw.
        auto const itPlace = std::upper_bound(rxList.begin(), rxList.end(), xHint.iSortKey,
                                              [](int iKey, Hint const& rxHeld) { return iKey < rxHeld.iSortKey; });
        rxList.insert(itPlace, xHint);
    }
}

// Compares text identifiers only, so a text shown from one blueprint is held back in the others
// too.
bool ZT_FrontEnd_LoadingScreen::WasRecentlyShown(unsigned int uText)
{
    for (unsigned int u = 0; u < s_uRecentCount; ++u)
        if (GetRecentlyShown(u).uTextId == uText)
            return true;
    return false;
}

ZT_FrontEnd_LoadingScreen::Hint const& ZT_FrontEnd_LoadingScreen::GetRecentlyShown(unsigned int uIndex)
{
    // Index 0 is the newest and the slots wrap: with the front at 18, index 3 reads slot 1.
    return s_axRecentlyShownHints[(s_uRecentFront + uIndex) % kuRecentCapacity];
}

// The capacity is added before subtracting because the index is unsigned: from slot 0 the sum
// gives 19, while 0 - 1 would wrap round and land on slot 15.
void ZT_FrontEnd_LoadingScreen::PushRecentlyShown(Hint const& rxHint)
{
    // The front moves back one slot; when full, that slot held the oldest.
    s_uRecentFront = (s_uRecentFront + kuRecentCapacity - 1) % kuRecentCapacity;
    s_axRecentlyShownHints[s_uRecentFront] = rxHint;
    if (s_uRecentCount < kuRecentCapacity)
        ++s_uRecentCount;
}

// With five hints all shown, the count drops from 5 to 3 and two hints come back. With three or
// fewer the ring is emptied, since holding them back would leave nothing to show. If the three
// kept are the only hints available, the lists stay empty this time and the next selection
// releases them.
void ZT_FrontEnd_LoadingScreen::RestoreAvailability()
{
    if (s_uRecentCount > 3)
        s_uRecentCount = 3; // the oldest go, the newest three stay held back
    else
        s_uRecentCount = 0;
    // Rebuilt without selecting: the selection under way picks from them,
    // and with no hints at all a selecting rebuild would come back here
    // without end.
    BuildListsWithoutSelecting();
}

// The first two choices do not check that the game mode list has hints, so the list returned may
// be empty.
int ZT_FrontEnd_LoadingScreen::ChooseList()
{
    unsigned int const uGeneral = GetNumHints(ZT_HINT_TYPE_GENERAL);
    unsigned int const uMission = GetNumHints(ZT_HINT_TYPE_MISSION);
    unsigned int const uTotal = uGeneral + uMission + GetNumHints(ZT_HINT_TYPE_GAME_MODE);
    if (s_iNumHintsShownOnCurrentLoadingScreen == 0)
        return uMission ? ZT_HINT_TYPE_MISSION : ZT_HINT_TYPE_GAME_MODE;
    if (s_iNumHintsShownOnCurrentLoadingScreen == 1)
        return uGeneral ? ZT_HINT_TYPE_GENERAL : ZT_HINT_TYPE_GAME_MODE;
    // Each remaining hint is equally likely to decide the list: with 5 general, 2 mission and 3
    // game mode hints, draws 0 to 4 pick general, 5 and 6 mission, 7 to 9 game mode. The 1u avoids
    // a division by zero.
    unsigned int const uDraw = (ZT_FrontEnd_Hints_Local::Game().NextRandom() >> 1) % (uTotal ? uTotal : 1u);
    if (uTotal == 0)
        return -1;
    if (uDraw < uGeneral)
        return ZT_HINT_TYPE_GENERAL;
    return uDraw < uGeneral + uMission ? ZT_HINT_TYPE_MISSION : ZT_HINT_TYPE_GAME_MODE;
}

void ZT_FrontEnd_LoadingScreen::SelectHint()
{
    // This must come before ChooseList: the rebuild refills the lists and sets the shown count to
    // 0, so the choice starts again with the mission's hints.
    if (s_axHints[0].empty() && s_axHints[1].empty() && s_axHints[2].empty())
        RestoreAvailability();
    int const iList = ChooseList();
    if (iList >= 0 && !s_axHints[iList].empty())
    {
        // Copied before the erase, which would leave a reference to the front pointing at another
        // hint. If the chosen list is empty, the previous selection stays.
        s_xSelectedHint = s_axHints[iList].front();
        PushRecentlyShown(s_xSelectedHint);
        s_axHints[iList].erase(s_axHints[iList].begin());
    }
    // Restarted even when nothing was chosen, so a failed selection is retried after a full period
    // and not on every frame.
    s_fHintDisplayTimer = kfHintSeconds;
    ++s_iNumHintsShownOnCurrentLoadingScreen;
}

void ZT_FrontEnd_LoadingScreen::Update(float fFrameTime)
{
    // Tested before subtracting: with 0.01 s left, a frame of 0.016 s only takes the timer below
    // zero, and the next call selects.
    if (s_fHintDisplayTimer <= 0.0f)
        SelectHint();
    else
        s_fHintDisplayTimer -= fFrameTime;
}

struct ZT_FrontEnd_LoadingScreen::Console
{
    static bool OnInit(bool bHelp)
    {
        if (!ZT_FrontEnd_Hints_Local::PrintHelp(bHelp, "Initialises the loading hint lists."))
            BuildLists();
        return true;
    }
    static bool OnDeInit(bool bHelp)
    {
        // The selected hint survives, so the Populate commands can still print it afterwards.
        if (!ZT_FrontEnd_Hints_Local::PrintHelp(bHelp, "Shuts down the loading hints system"))
            Reset();
        return true;
    }
    static bool OnUpdate(bool bHelp)
    {
        if (!ZT_FrontEnd_Hints_Local::PrintHelp(bHelp, "Updates the loading hints system"))
            Update(ZT_FrontEnd_Hints_Local::Game().GetFrameTime());
        return true;
    }
    static bool PopulateHintText(bool bHelp)
    {
        // Before any hint has been selected the page is 0, and a single space is printed.
        if (!ZT_FrontEnd_Hints_Local::PrintHelp(bHelp, "Populates the loading screen hint text."))
            ZT_FrontEnd_Hints_Local::PrintHintText(s_xSelectedHint.uTextPage, s_xSelectedHint.uTextId);
        return true;
    }
    static bool PopulateHintTitleText(bool bHelp)
    {
        if (!ZT_FrontEnd_Hints_Local::PrintHelp(bHelp, "Populates the loading screen hint title text."))
            ZT_FrontEnd_Hints_Local::PrintHintText(s_xSelectedHint.uTitlePage, s_xSelectedHint.uTitleId);
        return true;
    }
    static bool HintHasTitle(bool bHelp)
    {
        if (ZT_FrontEnd_Hints_Local::PrintHelp(bHelp, "Prints true if the current hint has a title."))
            return true;
        bool const bTitle = s_xSelectedHint.uTitlePage != 0 &&
                            Tolva_HashedLocalisedText::IsValidString(s_xSelectedHint.uTitlePage, s_xSelectedHint.uTitleId);
        Tolva_CommandConsole::Printf("%s", bTitle ? "1" : "0");
        return true;
    }
    static bool PopulateBackgroundImage(bool bHelp)
    {
        if (ZT_FrontEnd_Hints_Local::PrintHelp(bHelp, "Sets the loading image for the level"))
            return true;
        // A negative index leaves the image as it is.
        int const iImage = ZT_FrontEnd_Hints_Local::Game().GetLoadingImageIndex();
        if (iImage >= 0)
            ZT_FrontEnd_Hints_Local::Game().SetLoadingImage(iImage);
        return true;
    }
};

void ZT_FrontEnd_LoadingScreen::AddCmdsAndVars()
{
    Tolva_CommandConsole::AddCmd(L"Frontend.LoadingScreen.OnInit", &Console::OnInit);
    Tolva_CommandConsole::AddCmd(L"Frontend.LoadingScreen.OnDeInit", &Console::OnDeInit);
    Tolva_CommandConsole::AddCmd(L"Frontend.LoadingScreen.OnUpdate", &Console::OnUpdate);
    Tolva_CommandConsole::AddCmd(L"Frontend.LoadingScreen.PopulateHintText", &Console::PopulateHintText);
    Tolva_CommandConsole::AddCmd(L"Frontend.LoadingScreen.PopulateHintTitleText", &Console::PopulateHintTitleText);
    Tolva_CommandConsole::AddCmd(L"Frontend.LoadingScreen.HintHasTitle", &Console::HintHasTitle);
    Tolva_CommandConsole::AddCmd(L"Frontend.LoadingScreen.PopulateBackgroundImage", &Console::PopulateBackgroundImage);
}

// Also forgets what Reset keeps. Old hints stay in the ring's slots, but a count of 0 puts them
// out of reach.
void ZT_FrontEnd_LoadingScreen::Test_Reset()
{
    Reset();
    s_uRecentFront = 0;
    s_uRecentCount = 0;
    s_xSelectedHint = Hint();
}
