/*
 * Checks how front-end cutscenes are chosen, switched and looked around in, without a real scene
 * playing. The code under test finds controllers, sends activations and skips, and turns the
 * camera through an installed recorder, while a second installed object answers whether a scene is
 * running; the tests set those answers and read back what was asked. Activation, updates, page
 * changes and look input share static state, so the fixture resets it before and after a test, and
 * steps inside a test build on what earlier steps left. Blueprints supply page-change scenes and
 * tuning values, and have to be added before the call that reads them.
 */
#include "Tolva/Independent/Blueprint/Tolva_Blueprint.h"
#include "Tolva/Independent/Blueprint/Tolva_Blueprint_System.h"
#include "Tolva/Independent/Core/Tolva_Any_Type_Values.h"
#include "Tolva/Independent/Core/Tolva_Callback.h"
#include "Tolva/Independent/Core/Tolva_Hash.h"
#include "Tolva/Independent/Core/Tolva_String.h"
#include "Tolva/Independent/Cutscene/Tolva_Cutscene.h"
#include "Tolva/Independent/Cutscene/Tolva_Cutscene_Actor.h"
#include "Tolva/Independent/Cutscene/Tolva_Cutscene_Playback.h"
#include "Tolva/Independent/Cutscene/Tolva_Cutscene_System.h"
#include "Tolva/Independent/GUIMenu/Tolva_GUIMenu_Cutscenes.h"
#include "Tolva/Independent/GUIMenu/Tolva_GUIMenu_Cutscenes_Neighbours.h"
#include "Tolva/Independent/GUIMenu/Tolva_GUIMenu_Menu_Page.h"
#include "Tolva/Independent/GUIMenu/Tolva_GUIMenu_MessageBox.h"
#include "Tolva/Independent/GUIMenu/Tolva_GUIMenu_System.h"
#include "Tolva/Independent/Input/Tolva_PriorityControlManager.h"
#include "Tolva/Independent/Input/Tolva_Standard_Pad.h"
#include "Tolva/Independent/Interface/Tolva_CommandConsole.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace tolva_guimenu_cutscenes_test
{
// Read by the two project hooks defined below, so a test changes the game's state by writing here.
// The fixture sets this one true in SetUp, since activation, Update and page changes do nothing
// while it is false.
bool g_bInFrontEnd = false;
bool g_bLookInverted = false;
} // namespace tolva_guimenu_cutscenes_test

// The engine tests' game: in the front end and inverted only when a test says so.
bool Tolva_GUIMenu_Cutscenes::Project_IsInFrontEnd() { return tolva_guimenu_cutscenes_test::g_bInFrontEnd; }
bool Tolva_GUIMenu_Cutscenes::Project_IsLookInverted() { return tolva_guimenu_cutscenes_test::g_bLookInverted; }

namespace tolva_guimenu_cutscenes_test
{
using Cutscenes = Tolva_GUIMenu_Cutscenes;
using Page = Tolva_GUIMenu_Menu_Page;

// Controllers by name, the activations and skips they were sent, the
// camera's look offset.
class Recorder : public Tolva_GUIMenu_Cutscenes_Neighbours
{
public:
    // Being built is what puts the recorder in place. As a fixture member it exists before SetUp
    // and is destroyed after TearDown, so the clean-up still runs against it.
    Recorder() { Install(this); }
    ~Recorder() override { Install(nullptr); }

    // Names match without regard to case although the map's keys are case-sensitive, so "mainmenu"
    // finds the entry "MainMenu". A null name or one with no entry gives TOLVA_GUID_NONE, which is
    // how a test stands for a scene without a controller.
    unsigned int FindCutsceneController(char const* szName) override
    {
        for (auto const& xEntry : m_xControllers)
            if (szName && strcasecmp(xEntry.first.c_str(), szName) == 0)
                return xEntry.second;
        return TOLVA_GUID_NONE;
    }
    // Notes the request and starts nothing: a scene counts as running after an activation only if
    // the test calls SetRunning.
    void ActivateController(unsigned int uGuid) override { m_xActivated.push_back(uGuid); }
    void SkipToEndOfCutscene(Tolva_Cutscene& rxCutscene) override { m_xSkipped.push_back(rxCutscene.m_xName.GetData()); }
    // Hands out a reference, so the look code writes straight into m_xEuler and a test can both
    // read the offset and overwrite it between steps.
    Tolva_Euler_3& PlayerControlEuler() override { return m_xEuler; }

    std::map<std::string, unsigned int> m_xControllers;
    std::vector<unsigned int> m_xActivated;
    std::vector<std::string> m_xSkipped;
    Tolva_Euler_3 m_xEuler;
};

// Cutscenes run while their name hash is in the set.
class RunningSet : public Tolva_Cutscene_Playback
{
public:
    RunningSet() { Install(this); }
    ~RunningSet() override { Install(nullptr); }
    // Compares the cutscene's own name hash with the hashes SetRunning stores, so a test name has
    // to be spelled as it was given to AddController.
    bool IsRunning(Tolva_Cutscene const& rxCutscene) const override { return m_xRunning.count(rxCutscene.m_uNameHash) != 0; }
    std::set<unsigned int> m_xRunning;
};

namespace
{
// Pairs of previous and new page id, in the order the hook was asked. Global because the callback
// is a plain function; SetUp empties it.
std::vector<std::pair<unsigned int, unsigned int>> g_xUnknown;
void RecordUnknown(unsigned int uPrevious, unsigned int uNew) { g_xUnknown.push_back({uPrevious, uNew}); }
} // namespace

// Owns the two installed doubles and offers short helpers for controllers, blueprints and pages.
// The helpers work on static engine state, so whatever they add has to be undone in TearDown.
class GUIMenuCutscenesTest : public testing::Test
{
protected:
    void SetUp() override
    {
        Cutscenes::Test_Reset();
        Tolva_GUIMenu_System::Reset();
        g_bInFrontEnd = true;
        g_bLookInverted = false;
        g_xUnknown.clear();
    }
    void TearDown() override
    {
        // Cutscenes, blueprints and the focused page live in static systems and would otherwise
        // leak into the next test. The cutscene state is reset before the handler's scenes are
        // removed.
        Cutscenes::Test_Reset();
        Tolva_Cutscene_System::s_xHandler.RemoveAllCutscenes();
        Tolva_Blueprint_System::DestroyType(Cutscenes::kuBlueprintType);
        Tolva_GUIMenu_System::SetFocusedMenuByID(0);
        Tolva_GUIMenu_System::Reset();
        g_bInFrontEnd = false;
    }

    // A controller of that name and, with bLoaded, its cutscene in the handler.
    unsigned int AddController(char const* szName, bool bLoaded = true)
    {
        // The id comes from the number of controllers before this one is inserted: the first gets
        // 11040, the second 11041. Names must differ within a test, as adding one again leaves the
        // count unchanged and the next new name would repeat an id.
        unsigned int const uGuid = 11040u + static_cast<unsigned int>(m_xRecorder.m_xControllers.size());
        m_xRecorder.m_xControllers[szName] = uGuid;
        if (bLoaded)
            Tolva_Cutscene_System::s_xHandler.AddCutscene(new Tolva_Cutscene(Tolva_String(szName)));
        return uGuid;
    }
    void SetRunning(char const* szName, bool bRunning)
    {
        if (bRunning)
            m_xPlayback.m_xRunning.insert(Tolva_GetHashID(szName));
        else
            m_xPlayback.m_xRunning.erase(Tolva_GetHashID(szName));
    }
    // The force flag has to be set before the call because ActivateCutscene uses it up; setting it
    // here on both values also keeps a test from inheriting it.
    static bool Activate(char const* szName, bool bForce = false)
    {
        Cutscenes::SetForcePlay(bForce);
        return Cutscenes::ActivateCutscene(szName);
    }
    // A null name becomes "", so comparisons through this helper can't tell no current scene from
    // one with an empty name.
    static std::string Current() { return Cutscenes::GetCurrentCutscene() ? Cutscenes::GetCurrentCutscene() : ""; }

    // Creates the blueprint type on first use, so a test, or a table row that destroyed the type,
    // can start adding at once. A parent of 0 makes a top-level blueprint; with another parent,
    // EstablishAllLinkage has to follow once all are inserted.
    static Tolva_Blueprint* AddBlueprint(unsigned int uHash, unsigned int uParent)
    {
        Tolva_BlueprintType* pxType = Tolva_Blueprint_System::GetType(Cutscenes::kuBlueprintType);
        if (!pxType)
        {
            pxType = Tolva_Blueprint_System::CreateType(Cutscenes::kuBlueprintType);
            pxType->GetBlueprints().AllocateBuckets(8);
        }
        auto* const pxBlueprint = new Tolva_Blueprint();
        pxBlueprint->SetHashIDs(uHash, uParent);
        pxType->GetBlueprints().Insert(uHash, pxBlueprint);
        return pxBlueprint;
    }
    // The parameter's name is the id of the page being opened, and its text is the cutscene to
    // play on the way there.
    static void AddText(Tolva_Blueprint& rxBlueprint, unsigned int uPage, char const* szText)
    {
        Tolva_Value xValue;
        xValue.SetValue(Tolva_String(szText));
        rxBlueprint.AddParameter(uPage, xValue);
    }
    static void AddFloat(Tolva_Blueprint& rxBlueprint, unsigned int uName, float fValue)
    {
        Tolva_Value xValue;
        xValue.SetValue(fValue);
        rxBlueprint.AddParameter(uName, xValue);
    }
    // The id is the hash of the name, so a test can also refer to a page by hashing its name,
    // without the pointer. It uses EXPECT_TRUE because GoogleTest's fatal assertions don't compile
    // in a function that returns a value.
    Page* MakePage(char const* szName)
    {
        auto* const pxPage = new Page();
        pxPage->SetName(szName);
        pxPage->SetID(Tolva_GetHashID(szName));
        EXPECT_TRUE(Tolva_GUIMenu_System::AddToMenuList(pxPage));
        return pxPage;
    }

    Recorder m_xRecorder;
    RunningSet m_xPlayback;
};

// ---- activation rules --------------------------------------------------

TEST_F(GUIMenuCutscenesTest, ActivationRulesForScenesAndTheirTransitions)
{
    unsigned int const uMain = AddController("MainMenu");
    // One row of a sequence: the rows run in order on the same state, so a row's result depends on
    // the scene the row before it left current.
    struct Step
    {
        char const* szName;
        bool bForce;
        bool bExpected;
        char const* szCurrentAfter;
    };
    // The "" row clears the current scene so that the null row can be compared with it, and so
    // that "MainMenu" is accepted again afterwards. "Title-MainMenu" is then refused while its
    // target is already showing, and the forced row shows that the refusal can be overridden.
    // Neither another case nor a trailing "-x" hides the target.
    Step const kaxSteps[] = {
        {"MainMenu", false, true, "MainMenu"},
        {"mainmenu", false, false, "MainMenu"},     // the same name in another case
        {"", false, true, ""},                       // an empty name is a name
        {nullptr, false, false, ""},                 // ... equal to a missing one
        {"MainMenu", false, true, "MainMenu"},
        {"Title-MainMenu", false, false, "MainMenu"},  // leads to the current scene
        {"Title-MAINMENU-x", false, false, "MainMenu"},
        {"Title-MainMenu", true, true, "Title-MainMenu"},
        {"Options-", false, true, "Options-"},       // a trailing '-' names no scene
    };
    for (Step const& rxStep : kaxSteps)
    {
        EXPECT_EQ(Activate(rxStep.szName, rxStep.bForce), rxStep.bExpected) << (rxStep.szName ? rxStep.szName : "null");
        EXPECT_EQ(Current(), rxStep.szCurrentAfter) << (rxStep.szName ? rxStep.szName : "null");
        // Checked after refusals as well as successes, since a force left standing would let the
        // next row through.
        EXPECT_FALSE(Cutscenes::IsForcePlay());
    }
    // Only the names with a controller sent their activation.
    EXPECT_EQ(m_xRecorder.m_xActivated, (std::vector<unsigned int>{uMain, uMain}));
    // "Title-MainMenu" was accepted without a controller, so it became the current name but never
    // a transition with a target.
    EXPECT_EQ(std::string(Cutscenes::GetTargetCutscene() ? Cutscenes::GetTargetCutscene() : ""), "");

    // Out of the front end nothing is activated, and the force is used up.
    g_bInFrontEnd = false;
    // Even a forced call fails here. The flag must still be cleared, or it would apply to the
    // first activation after returning to the front end.
    EXPECT_FALSE(Activate("Credits", true));
    EXPECT_FALSE(Cutscenes::IsForcePlay());
    EXPECT_EQ(Current(), "Options-");
}

// Covers what may replace a transition that is still playing: its own target and another
// transition may not, a forced transition or a different scene may.
TEST_F(GUIMenuCutscenesTest, ARunningTransitionRefusesItsTargetAndOtherTransitions)
{
    AddController("A-B");
    unsigned int const uCD = AddController("C-D");
    AddController("C");
    ASSERT_TRUE(Activate("A-B"));
    EXPECT_TRUE(Cutscenes::IsTransitionCutscene());
    EXPECT_STREQ(Cutscenes::GetTargetCutscene(), "B");
    // The recorder started nothing, so the test marks the transition as running itself.
    SetRunning("A-B", true);

    // B is where the running transition ends and will be played then, so asking for it now is
    // refused rather than cutting the transition short.
    EXPECT_FALSE(Activate("B"));
    EXPECT_FALSE(Activate("C-D"));
    // A refused request must leave the running transition alone, so no skip has been sent by this
    // point.
    EXPECT_TRUE(m_xRecorder.m_xSkipped.empty());
    // With force, the running "A-B" is sent to its end before "C-D" takes over, and the target
    // changes from B to D.
    EXPECT_TRUE(Activate("C-D", true));
    EXPECT_EQ(m_xRecorder.m_xSkipped, (std::vector<std::string>{"A-B"}));
    EXPECT_EQ(m_xRecorder.m_xActivated.back(), uCD);
    EXPECT_STREQ(Cutscenes::GetTargetCutscene(), "D");

    // A scene interrupts a transition: the transition is skipped to its end.
    SetRunning("C-D", true);
    // C is where "C-D" starts, not its target D, so it counts as a different scene and is accepted
    // without force.
    EXPECT_TRUE(Activate("C"));
    EXPECT_EQ(m_xRecorder.m_xSkipped, (std::vector<std::string>{"A-B", "C-D"}));
    EXPECT_FALSE(Cutscenes::IsTransitionCutscene());
    EXPECT_STREQ(Cutscenes::GetTargetCutscene(), "");
}

TEST_F(GUIMenuCutscenesTest, UpdatePlaysTheTargetOnceTheTransitionEnds)
{
    AddController("Title-Main");
    unsigned int const uMain = AddController("Main");
    ASSERT_TRUE(Activate("Title-Main"));
    SetRunning("Title-Main", true);
    // While the transition runs, Update must neither change the current name nor end the
    // transition.
    Cutscenes::Update();
    EXPECT_EQ(Current(), "Title-Main");
    EXPECT_TRUE(Cutscenes::IsTransitionCutscene());

    // The end of the running state is the one thing that changes here: the next Update activates
    // the target "Main", and its controller is sent the activation just as in a direct call.
    SetRunning("Title-Main", false);
    Cutscenes::Update();
    EXPECT_EQ(Current(), "Main");
    EXPECT_FALSE(Cutscenes::IsTransitionCutscene());
    EXPECT_EQ(m_xRecorder.m_xActivated.back(), uMain);

    // A transition without a controller: no switch, and the next update
    // plays its target directly.
    ASSERT_TRUE(Activate("Main-Lobby"));
    EXPECT_FALSE(Cutscenes::IsTransitionCutscene());
    Cutscenes::Update();
    EXPECT_EQ(Current(), "Lobby");

    // Out of the front end the update does nothing.
    ASSERT_TRUE(Activate("Lobby-Main"));
    g_bInFrontEnd = false;
    Cutscenes::Update();
    EXPECT_EQ(Current(), "Lobby-Main");
}

TEST_F(GUIMenuCutscenesTest, TheConsoleCommandActivatesOnlyWithItsArgument)
{
    unsigned int const uGuid = AddController("Intro");
    // The console has to be set up before the command is registered, and is shut down again at the
    // end of the test.
    Tolva_CommandConsole::EarlyInitialise();
    Cutscenes::AddConsoleCommandsAndVars();
    // Either flag alone makes the command refuse, even though a usable name is passed, and the
    // current scene stays empty.
    EXPECT_FALSE(Cutscenes::ConsoleCmd_ActivateCutscene("Intro", false, true));
    EXPECT_FALSE(Cutscenes::ConsoleCmd_ActivateCutscene("Intro", true, false));
    EXPECT_EQ(Current(), "");
    // Runs the command by its registered name, so the registration and the passing of the argument
    // are tested too. The single activation recorded afterwards shows that the two refused calls
    // sent nothing.
    Tolva_CommandConsole::Execute(L"GUIMenu.Cutscenes.ActivateCutscene Intro");
    EXPECT_EQ(Current(), "Intro");
    EXPECT_EQ(m_xRecorder.m_xActivated, (std::vector<unsigned int>{uGuid}));
    Tolva_CommandConsole::Shutdown();
}

// ---- page changes ------------------------------------------------------

TEST_F(GUIMenuCutscenesTest, PageChangesPickTheirCutsceneFromBlueprints)
{
    // The pages are kept as pointers where the test opens them or changes their back link; Title
    // and Lobby are needed by id alone.
    Page* const pxMain = MakePage("MainMenu");
    Page* const pxOptions = MakePage("Options");
    Page* const pxCampaign = MakePage("Campaign");
    MakePage("Title");
    MakePage("Lobby");
    unsigned int const uMain = pxMain->GetPageID();
    unsigned int const uOptions = pxOptions->GetPageID();
    unsigned int const uCampaign = pxCampaign->GetPageID();
    unsigned int const uTitle = Tolva_GetHashID("Title");
    unsigned int const uLobby = Tolva_GetHashID("Lobby");

    // From the main menu: to options "main-options"; back from the lobby
    // (in the back chain) the first child wins, the second is not tried.
    Tolva_Blueprint* const pxMainBP = AddBlueprint(uMain, 0);
    AddText(*pxMainBP, uOptions, "main-options");
    // A child's own hash is arbitrary; its parent id ties it to Main. The history parameter names
    // the page that has to be in Main's back chain before the child's entries count.
    Tolva_Blueprint* const pxFromLobby = AddBlueprint(0x11041u, uMain);
    pxFromLobby->AddParameter(Cutscenes::kuHistoryPageParameter, [&] { Tolva_Value x; x.SetValue(uLobby); return x; }());
    AddText(*pxFromLobby, uOptions, "lobby-options");
    Tolva_Blueprint* const pxFromTitle = AddBlueprint(0x11042u, uMain);
    pxFromTitle->AddParameter(Cutscenes::kuHistoryPageParameter, [&] { Tolva_Value x; x.SetValue(uTitle); return x; }());
    AddText(*pxFromTitle, uCampaign, "title-campaign");
    // Has to follow the last AddBlueprint, so that both children are linked to Main before a page
    // change looks for them.
    Tolva_Blueprint_System::EstablishAllLinkage(Cutscenes::kuBlueprintType);

    // The system is given the address of this local object, so it is taken out again with nullptr
    // before the test ends.
    Tolva_Callback_Void<void, unsigned int, unsigned int> const xUnknown(&RecordUnknown);
    Cutscenes::SetProjectUnknownSequenceCallback(&xUnknown);

    // No focused page: the hook is asked with previous page 0.
    Cutscenes::OnMenuPageOpen(pxMain);
    EXPECT_EQ(g_xUnknown, (std::vector<std::pair<unsigned int, unsigned int>>{{0u, uMain}}));
    EXPECT_EQ(Cutscenes::GetLastMenu(), uMain);

    // Focus stays on Main through the following calls, because OnMenuPageOpen doesn't move it;
    // Main therefore remains the page being left.
    Tolva_GUIMenu_System::SetFocusedMenuByID(uMain);
    Cutscenes::OnMenuPageOpen(pxOptions);
    EXPECT_EQ(Current(), "main-options");

    // The history child only when its page is in the main menu's back chain.
    Cutscenes::OnMenuPageOpen(pxCampaign);
    EXPECT_EQ(g_xUnknown.back(), std::make_pair(uMain, uCampaign));
    pxMain->SetBackMenuHash(uTitle, 0);
    Cutscenes::OnMenuPageOpen(pxCampaign);
    EXPECT_EQ(Current(), "title-campaign");
    // Both Main ("main-options") and its Lobby child ("lobby-options") now have an entry for
    // Options. The child's is taken, so a match in the history comes before the page's own entry.
    pxMain->SetBackMenuHash(uLobby, 0);
    Cutscenes::OnMenuPageOpen(pxOptions);
    EXPECT_EQ(Current(), "lobby-options");

    // The message box: opening it changes nothing and is not remembered;
    // behind it the page opened before it counts.
    Page* const pxBox = MakePage("messagebox");
    // The message box is recognised by its page id, so this name has to hash to the id the message
    // box system reports; otherwise the steps below would test an ordinary page.
    ASSERT_EQ(pxBox->GetPageID(), Tolva_GUIMenu_MessageBox_System::GetMessageBoxPageHash());
    std::size_t const uUnknown = g_xUnknown.size();
    Cutscenes::OnMenuPageOpen(pxBox);
    EXPECT_EQ(g_xUnknown.size(), uUnknown);
    EXPECT_EQ(Cutscenes::GetLastMenu(), uOptions);
    // With the box focused, the previous page comes from the remembered one, Options, instead of
    // from the focus. Without that rule the hook would be given the box's id.
    Tolva_GUIMenu_System::SetFocusedMenuByID(pxBox->GetPageID());
    Cutscenes::OnMenuPageOpen(pxMain);   // from options, which has no blueprint
    EXPECT_EQ(g_xUnknown.back(), std::make_pair(uOptions, uMain));

    // Out of the front end a page change is not seen at all.
    g_bInFrontEnd = false;
    Cutscenes::OnMenuPageOpen(pxCampaign);
    EXPECT_EQ(Cutscenes::GetLastMenu(), uMain);
    Cutscenes::SetProjectUnknownSequenceCallback(nullptr);
}

// ---- tuning, curve and look map -----------------------------------------

TEST_F(GUIMenuCutscenesTest, TuningComesFromTheSettingsBlueprintOnce)
{
    // The four values are in the order of kauParameters, which is also the order of the Tuning
    // fields. The flag chooses whether the blueprint gets the settings id or an unrelated one.
    struct Case
    {
        bool bSettings;
        float afValues[4]; // NaN: parameter absent
        Cutscenes::Tuning xExpected;
    };
    // NaN can stand for an absent parameter because no row needs it as a value; the loop leaves
    // such parameters out of the blueprint.
    float const kfNone = std::nanf("");
    // The first row writes 3.0 everywhere under the wrong id and still expects the defaults 2, 1,
    // 0.01 and 0.5. The second has the right id but no parameters, so the defaults also fill
    // single gaps. In the last row 0.0 and -5.0 are raised to 0.0001 for the durations, while -1.0
    // and -2.0 pass unchanged.
    Case const kaxCases[] = {
        {false, {3.0f, 3.0f, 3.0f, 3.0f}, {2.0f, 1.0f, 0.01f, 0.5f}},
        {true, {kfNone, kfNone, kfNone, kfNone}, {2.0f, 1.0f, 0.01f, 0.5f}},
        {true, {1.5f, 0.25f, 0.2f, 0.75f}, {1.5f, 0.25f, 0.2f, 0.75f}},
        // The durations are never below 0.0001 s; the pause and delay may be.
        {true, {-1.0f, 0.0f, -2.0f, -5.0f}, {-1.0f, 0.0001f, -2.0f, 0.0001f}},
    };
    unsigned int const kauParameters[4] = {Cutscenes::kuInputPauseParameter, Cutscenes::kuAutoCenterDurationParameter,
                                           Cutscenes::kuAutoCenterLaunchDelayParameter, Cutscenes::kuLerpDurationParameter};
    for (Case const& rxCase : kaxCases)
    {
        // Tuning is read once until reset, so without this the second row would still see the
        // first row's values. The type is destroyed too, which lets the next blueprint start from
        // an empty table.
        Cutscenes::Test_Reset();
        Tolva_Blueprint_System::DestroyType(Cutscenes::kuBlueprintType);
        Tolva_Blueprint* const pxSettings = AddBlueprint(rxCase.bSettings ? Cutscenes::kuSettingsBlueprint : 0x11043u, 0);
        for (unsigned int u = 0; u < 4; ++u)
            if (!std::isnan(rxCase.afValues[u]))
                AddFloat(*pxSettings, kauParameters[u], rxCase.afValues[u]);
        Cutscenes::InitialiseFromBlueprints();
        Cutscenes::Tuning const& rxTuning = Cutscenes::GetTuning();
        EXPECT_FLOAT_EQ(rxTuning.fInputPause, rxCase.xExpected.fInputPause);
        EXPECT_FLOAT_EQ(rxTuning.fAutoCenterDuration, rxCase.xExpected.fAutoCenterDuration);
        EXPECT_FLOAT_EQ(rxTuning.fAutoCenterLaunchDelay, rxCase.xExpected.fAutoCenterLaunchDelay);
        EXPECT_FLOAT_EQ(rxTuning.fLerpDuration, rxCase.xExpected.fLerpDuration);
    }
    // Only the first call reads.
    Tolva_Blueprint_System::DestroyType(Cutscenes::kuBlueprintType);
    AddFloat(*AddBlueprint(Cutscenes::kuSettingsBlueprint, 0), Cutscenes::kuInputPauseParameter, 9.0f);
    Cutscenes::InitialiseFromBlueprints();
    EXPECT_FLOAT_EQ(Cutscenes::GetTuning().fInputPause, -1.0f);
}

TEST_F(GUIMenuCutscenesTest, TheSCurveEasesInAndOut)
{
    Cutscenes::InitialiseFromBlueprints();
    Tolva_UnitIntervalSCurve const& rxCurve = Cutscenes::GetLerpSCurve();
    // The middle values follow from two parabolas: 2 * 0.25 * 0.25 = 0.125, and 1 - 2 * 0.25 *
    // 0.25 = 0.875 for 0.75. Inputs below 0 or above 1 give the end values.
    std::pair<float, float> const kaxCases[] = {{-1.0f, 0.0f}, {0.0f, 0.0f},    {0.25f, 0.125f}, {0.5f, 0.5f},
                                                {0.75f, 0.875f}, {1.0f, 1.0f}, {2.0f, 1.0f}};
    for (auto const& rxCase : kaxCases)
        EXPECT_FLOAT_EQ(rxCurve.EvaluateInput(rxCase.first), rxCase.second) << rxCase.first;
    // A step of 1/16 is exact in binary, so the loop reaches 1.0 without rounding error and
    // includes it.
    for (float fX = 0.0f; fX <= 1.0f; fX += 0.0625f)
        EXPECT_NEAR(rxCurve.EvaluateInput(fX), fX < 0.5f ? 2.0f * fX * fX : 1.0f - 2.0f * (1.0f - fX) * (1.0f - fX), 1e-5f);
}

TEST_F(GUIMenuCutscenesTest, TheLookMapTakesTheRightStickAndLeavesWithShutdown)
{
    // Builds the look map as well as reading the tuning, so it has to come before the map is
    // inspected.
    Cutscenes::InitialiseFromBlueprints();
    Tolva_ControlMap& rxMap = Cutscenes::GetControlMap();
    ASSERT_EQ(rxMap.GetNumActions(), 2u);
    Tolva_ControlMap* const pxPad = rxMap.GetChildMap(false);
    ASSERT_NE(pxPad, nullptr);
    EXPECT_EQ(rxMap.GetControllerIndex(), 4u);
    EXPECT_EQ(pxPad->GetControllerIndex(), 4u);
    // An axis is stored as two keys for one action; GetMappingKey returns the positive one for
    // false and the negative one for true.
    struct Axis
    {
        unsigned int uAction, uPositive, uNegative;
    };
    Axis const kaxAxes[] = {{Cutscenes::eLOOK_HORIZONTAL, Tolva_Standard_Pad::eKEY_RSTICK_RIGHT, Tolva_Standard_Pad::eKEY_RSTICK_LEFT},
                            {Cutscenes::eLOOK_VERTICAL, Tolva_Standard_Pad::eKEY_RSTICK_UP, Tolva_Standard_Pad::eKEY_RSTICK_DOWN}};
    for (Axis const& rxAxis : kaxAxes)
    {
        ASSERT_TRUE(pxPad->IsAxis(rxAxis.uAction));
        EXPECT_EQ(pxPad->GetMappingKey(rxAxis.uAction, false), rxAxis.uPositive);
        EXPECT_EQ(pxPad->GetMappingKey(rxAxis.uAction, true), rxAxis.uNegative);
    }
    // A map that isn't listed gives the number of entries, so the assertion has to come before the
    // result is used as an index.
    unsigned int const uEntry = Tolva_PriorityControlManager::FindPriorityListEntry(&rxMap);
    ASSERT_LT(uEntry, Tolva_PriorityControlManager::GetNumEntries());
    EXPECT_EQ(Tolva_PriorityControlManager::GetEntry(uEntry).m_uPriority, 0x5FFFFFFFu);
    // Being registered isn't yet a request: the map stays inactive until the menu step asks for
    // it.
    EXPECT_FALSE(Tolva_PriorityControlManager::GetEntry(uEntry).m_bRequestedActive);
    EXPECT_FALSE(Tolva_PriorityControlManager::GetEntry(uEntry).m_bExclusive);

    // The menu step asks for it and gives it the menus' map index.
    Tolva_PriorityControlManager::Update();
    Cutscenes::Update();
    EXPECT_TRUE(Tolva_PriorityControlManager::GetEntry(uEntry).m_bRequestedActive);
    EXPECT_EQ(rxMap.GetControllerIndex(), Tolva_GUIMenu_System::GetControlMapIndexInUse());

    // The map object outlives Shutdown, so the reference can still be checked: it has left the
    // priority list and has lost its actions.
    Cutscenes::Shutdown();
    EXPECT_EQ(Tolva_PriorityControlManager::FindPriorityListEntry(&rxMap), Tolva_PriorityControlManager::GetNumEntries());
    EXPECT_EQ(rxMap.GetNumActions(), 0u);
    EXPECT_FALSE(Cutscenes::IsInitialised());
}

// ---- look input ----------------------------------------------------------

TEST_F(GUIMenuCutscenesTest, LookInputWaitsTurnsAndCentresBack)
{
    // A reference to the recorder's offset, so it shows the new value after a call without being
    // fetched again.
    Tolva_Euler_3& rxOffset = m_xRecorder.m_xEuler;
    // One eighth of a second is exact in binary, so sums such as 16 * 0.125 = 2 end precisely on
    // the pause and duration limits.
    float const kfStep = 0.125f;
    // The input pause (2 s) swallows the stick.
    for (int i = 0; i < 16; ++i)
        Cutscenes::HandleLookInput(kfStep, 1.0f, 1.0f);
    EXPECT_EQ(rxOffset, Tolva_Euler_3(0.0f, 0.0f, 0.0f));

    // Held: pitch by -v, heading by -h; no centring while held.
    for (int i = 0; i < 8; ++i)
        Cutscenes::HandleLookInput(kfStep, 0.5f, 1.0f);
    EXPECT_FLOAT_EQ(rxOffset.x, -1.0f);
    EXPECT_FLOAT_EQ(rxOffset.y, -0.5f);
    EXPECT_FALSE(Cutscenes::IsAutoCentering());
    // Inversion turns the sign of pitch: one step adds 0.125 to -1.0. The horizontal input is 0
    // here, so heading keeps its -0.5 for the centring below.
    g_bLookInverted = true;
    Cutscenes::HandleLookInput(kfStep, 0.0f, 1.0f);
    EXPECT_FLOAT_EQ(rxOffset.x, -0.875f);
    g_bLookInverted = false;

    // Released: after the launch delay centring starts from where it is and
    // follows the S-curve to zero over the centring duration (1 s).
    Cutscenes::HandleLookInput(kfStep, 0.0f, 0.0f);
    EXPECT_TRUE(Cutscenes::IsAutoCentering());
    EXPECT_FLOAT_EQ(rxOffset.x, -0.875f);
    for (int i = 1; i < 8; ++i)
    {
        Cutscenes::HandleLookInput(kfStep, 0.0f, 0.0f);
        float const fT = kfStep * static_cast<float>(i);
        // The share already removed. For the first step fT is 0.125 and fS 0.03125, so pitch goes
        // from -0.875 to about -0.848. It is taken from the starting offset, not from the previous
        // step's.
        float const fS = fT < 0.5f ? 2.0f * fT * fT : 1.0f - 2.0f * (1.0f - fT) * (1.0f - fT);
        EXPECT_NEAR(rxOffset.x, -0.875f * (1.0f - fS), 1e-5f) << i;
        EXPECT_NEAR(rxOffset.y, -0.5f * (1.0f - fS), 1e-5f) << i;
    }
    // The eighth step completes the second. The offset is compared exactly because centring has to
    // end on zero, not close to it.
    Cutscenes::HandleLookInput(kfStep, 0.0f, 0.0f);
    EXPECT_EQ(rxOffset, Tolva_Euler_3(0.0f, 0.0f, 0.0f));
    EXPECT_FALSE(Cutscenes::IsAutoCentering());

    // Moving again stops a centring in progress.
    Cutscenes::HandleLookInput(kfStep, 1.0f, 0.0f);
    Cutscenes::HandleLookInput(kfStep, 0.0f, 0.0f);
    EXPECT_TRUE(Cutscenes::IsAutoCentering());
    Cutscenes::HandleLookInput(kfStep, 1.0f, 0.0f);
    EXPECT_FALSE(Cutscenes::IsAutoCentering());
}

// Without a recorder the look turns the cutscene cameras' own offset.
TEST_F(GUIMenuCutscenesTest, ByDefaultTheLookTurnsTheCutsceneCameras)
{
    // The recorder is taken out so that the default neighbour is used, and put back at the end.
    Tolva_GUIMenu_Cutscenes_Neighbours::Install(nullptr);
    // This offset is static and belongs to the cutscene actors, so it is cleared before use and
    // again afterwards to keep it from other tests.
    Tolva_Cutscene_Actor::ResetPlayerControlEuler();
    Cutscenes::HandleLookInput(2.0f, 0.0f, 0.0f);   // past the input pause
    // A quarter of a second gives pitch -1.0 * 0.25 and heading -0.5 * 0.25.
    Cutscenes::HandleLookInput(0.25f, 0.5f, 1.0f);
    EXPECT_FLOAT_EQ(Tolva_Cutscene_Actor::PlayerControlEuler().x, -0.25f);
    EXPECT_FLOAT_EQ(Tolva_Cutscene_Actor::PlayerControlEuler().y, -0.125f);
    Tolva_Cutscene_Actor::ResetPlayerControlEuler();
    Tolva_GUIMenu_Cutscenes_Neighbours::Install(&m_xRecorder);
}

TEST_F(GUIMenuCutscenesTest, AnActivationTakesTheOffsetAwayForAScene)
{
    // A launch delay long enough that no centring mixes in.
    AddFloat(*AddBlueprint(Cutscenes::kuSettingsBlueprint, 0), Cutscenes::kuAutoCenterLaunchDelayParameter, 100.0f);
    Cutscenes::InitialiseFromBlueprints();
    Tolva_Euler_3& rxOffset = m_xRecorder.m_xEuler;
    Cutscenes::HandleLookInput(2.0f, 0.0f, 0.0f);   // past the input pause
    Cutscenes::HandleLookInput(0.25f, 1.0f, 0.0f);  // a move: the delay starts
    // A scene: the offset goes at once, then control returns over the lerp (0.5 s).
    ASSERT_TRUE(Activate("Scene"));
    // The offset is set back to 1 before a step, so what is left after it is the share the lerp
    // keeps: 0 at the start, 0.5 at 0.25 s of 0.5 s, then 1.
    rxOffset = Tolva_Euler_3(1.0f, 1.0f, 0.0f);
    Cutscenes::HandleLookInput(0.25f, 0.0f, 0.0f);
    EXPECT_FLOAT_EQ(rxOffset.x, 0.0f);
    rxOffset = Tolva_Euler_3(1.0f, 1.0f, 0.0f);
    Cutscenes::HandleLookInput(0.25f, 0.0f, 0.0f);   // halfway: half the offset kept
    EXPECT_NEAR(rxOffset.x, 0.5f, 1e-5f);
    rxOffset = Tolva_Euler_3(1.0f, 1.0f, 0.0f);
    Cutscenes::HandleLookInput(0.25f, 0.0f, 0.0f);   // done: left alone by the lerp
    EXPECT_FLOAT_EQ(rxOffset.x, 1.0f);

    // A transition: the offset is pulled to zero over the lerp and held there.
    AddController("Scene-Next");
    ASSERT_TRUE(Activate("Scene-Next"));
    ASSERT_TRUE(Cutscenes::IsTransitionCutscene());
    // The reverse of the scene's course: 1, 0.5 and 0 of the offset are kept at 0, 0.25 and 0.5 s,
    // so the view is centred by the time the lerp is over.
    float afKept[3] = {};
    for (float& rfKept : afKept)
    {
        rxOffset = Tolva_Euler_3(1.0f, 0.0f, 0.0f);
        Cutscenes::HandleLookInput(0.25f, 0.0f, 0.0f);
        rfKept = rxOffset.x;
    }
    EXPECT_FLOAT_EQ(afKept[0], 1.0f);
    EXPECT_NEAR(afKept[1], 0.5f, 1e-5f);
    EXPECT_FLOAT_EQ(afKept[2], 0.0f);
}
} // namespace tolva_guimenu_cutscenes_test
