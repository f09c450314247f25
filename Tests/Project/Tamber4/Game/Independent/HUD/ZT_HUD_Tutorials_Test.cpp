// The tutorial triggers and the tutorial prompt policy: which requests get
// through (time-out, showings, difficulty, kinds of trigger), what they
// queue or open, and how a tutorial counts as shown or viewed.
#include "Project/Tamber4/Game/Independent/Actor/ZT_Actor_InputHandler_Neighbours.h"
#include "Project/Tamber4/Game/Independent/Camera/ZT_BulletCam_Score_System.h"
#include "Project/Tamber4/Game/Independent/Core/ZT_Difficulty.h"
#include "Project/Tamber4/Game/Independent/Core/ZT_Game_Core.h"
#include "Project/Tamber4/Game/Independent/Core/ZT_Settings.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_ClientActor_DamageNeighbours.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_ClientActor_DefuseHandler.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_ClientActor_FrameNeighbours.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_ClientEntity_Actor.h"
#include "Project/Tamber4/Game/Independent/Entity/PlayerInfo/ZT_PlayerInfo_Neighbours.h"
#include "Project/Tamber4/Game/Independent/Entity/StaticMessages/ZT_StaticMessage_Payloads.h"
#include "Project/Tamber4/Game/Independent/Entity/Triggers/ZT_InteractionTrigger_Neighbours.h"
#include "Project/Tamber4/Game/Independent/Entity/Vehicle/ZT_ClientVehicle_Neighbours.h"
#include "Project/Tamber4/Game/Independent/HUD/ZT_Actor_HUDEventDisplays.h"
#include "Project/Tamber4/Game/Independent/HUD/ZT_Actor_HUDHandler.h"
#include "Project/Tamber4/Game/Independent/HUD/ZT_Actor_ObjectiveTracker.h"
#include "Project/Tamber4/Game/Independent/HUD/ZT_HUD_ActionPrompt_Neighbours.h"
#include "Project/Tamber4/Game/Independent/HUD/ZT_HUD_GaugeNeighbours.h"
#include "Project/Tamber4/Game/Independent/HUD/ZT_HUD_MarkerNeighbours.h"
#include "Project/Tamber4/Game/Independent/HUD/ZT_HUD_Manager.h"
#include "Project/Tamber4/Game/Independent/HUD/ZT_HUD_NotificationPolicy.h"
#include "Project/Tamber4/Game/Independent/HUD/ZT_HUD_TutorialTriggerSystem.h"
#include "Project/Tamber4/Game/Independent/HUD/ZT_Tagging_Neighbours.h"
#include "Project/Tamber4/Game/Independent/Player/ZT_Player.h"
#include "Project/Tamber4/Game/Independent/Profile/ZT_GeneralGameSettings.h"
#include "Project/Tamber4/Shared/StatTracker/ZT_StatTracker.h"
#include "Project/Tamber4/Shared/StatTracker/ZT_StatTracker_ConsoleNeighbours.h"
#include "Project/Tamber4/Shared/StatTracker/ZT_StatTracker_Identifiers.h"
#include "Project/Tamber4/Shared/StatTracker/ZT_StatTracker_Neighbours.h"
#include "Project/Tamber4/Shared/StatTracker/ZT_StatTracker_RewardNeighbours.h"
#include "Tests/Project/Tamber4/Game/Independent/Core/ZT_TestBlueprints.h"
#include "Tests/Tolva/Independent/Core/Tolva_TimersTestAccess.h"
#include "Tolva/Independent/Interface/Tolva_CommandConsole.h"
#include "Tolva/Independent/Network/Tolva_Message.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <vector>

namespace zt_hud_tutorials_test
{
using ZT_TestBlueprints::Add;
using ZT_TestBlueprints::Set;
using System = ZT_HUD_TutorialTriggerSystem;
using Policy = ZT_HUD_NotificationPolicy_Tutorial;

// Answers the tutorial code's questions about the world from plain fields that a test sets.
// Requests for the viewer are only counted, so no menu opens. Until a test changes it there is no
// player, no prerequisite holds and every statistic reads zero.
struct FakeNeighbours : ZT_HUD_TutorialNeighbours
{
    bool GetLocalPlayerHealth(float& rfHealth, float& rfMaximum) override
    {
        rfHealth = fHealth;
        rfMaximum = fMaximum;
        return bHasPlayer;
    }
    // Asks count first because operator[] on its own would add an entry for each statistic that is
    // asked about.
    float GetTotalStatistic(unsigned int uStat) override { return axStats.count(uStat) ? axStats[uStat] : 0.0f; }
    bool StatsPrerequisitesHold(unsigned int uHash) override { return xHolding.count(uHash) != 0; }
    void RequestTutorialViewer() override { ++iViewerRequests; }

    bool bHasPlayer = false;
    float fHealth = 100.0f;
    float fMaximum = 100.0f;
    std::map<unsigned int, float> axStats;
    std::set<unsigned int> xHolding;
    int iViewerRequests = 0;
};

constexpr unsigned int kuPage = 0x5000u;

// A designer's tutorial request naming the prompt, first showing.
ZT_Message_Add_Tutorial_Prompt PromptMessage(unsigned int uID)
{
    ZT_Message_Add_Tutorial_Prompt xPrompt{};
    // The message carries the prompt's hash, not its number. The id is used as an index with no
    // check, so it must lie within the list.
    xPrompt.m_uPromptHash = ZT_Message_HUD_Notification_Request_Base::GetPromptHashList()[uID];
    xPrompt.m_abFlags[0] = xPrompt.m_abFlags[1] = false;
    return xPrompt;
}
constexpr unsigned int kuText = 0x100u;

// Builds what a tutorial request passes through: prompt blueprints, HUD manager, player profile,
// clocks and a local player. The trigger system is initialised at the end of SetUp, so a test that
// adds triggers with Trigger must call Reinitialise before they count.
class ZT_HUD_TutorialsTest : public ZT_TestBlueprints::Fixture
{
protected:
    void SetUp() override
    {
        ZT_TestBlueprints::Fixture::SetUp();
        Tolva_CommandConsole::EarlyInitialise();
        ZT_HUD_Manager::AddCmdsAndVars();
        // Hands out the address of a fixture member, so TearDown has to take it back before the
        // fixture is destroyed.
        ZT_HUD_TutorialNeighbours::Set(&m_xN);
        // The profile is static and holds the counts of showings. Without a fresh copy, a prompt
        // shown in one test would be locked in the next.
        ZT_Player::s_xPlayerProfile.GetGeneralGameSettings() = ZT_GeneralGameSettings();
        Policy::Test_Reset();
        // The same moment as m_fNow's starting value, so the first Later lands on 130.
        Tolva_TimersTestAccess::SetLocalScaledTime(100.0f);
        Tolva_TimersTestAccess::SetGameTime(0.1f);
        // Gives each tutorial id its HUD blueprint, because a request for a prompt without one
        // makes no notification.
        for (unsigned int u = HUD_PROMPT_FIRST_TUTORIAL; u <= HUD_PROMPT_LAST_TUTORIAL; ++u)
            Prompt(u);
        m_pxPlayer = std::make_unique<ZT_Player>(1);
        ZT_Game_Core::SetLocalPlayer(m_pxPlayer.get());
        // Runs last, once the prompts, the cleared profile and the local player are in place.
        Reinitialise();
    }
    // Undoes SetUp and also restores the global switches that single tests change. Doing it here
    // and not in the tests means that a test stopped early by an ASSERT still leaves nothing
    // behind.
    void TearDown() override
    {
        // Cleared before the player is destroyed, so the game core does not keep a pointer to a
        // dead object.
        ZT_Game_Core::SetLocalPlayer(nullptr);
        m_pxPlayer.reset();
        ZT_HUD_TutorialNeighbours::Set(nullptr);
        ZT_HUD_Manager::RemoveCmdsAndVars();
        Tolva_CommandConsole::Shutdown();
        // Difficulty, game mode and the single-player flag are changed by the tests of permission
        // and of instant requests.
        ZT_Settings::Test_Reset();
        ZT_Settings::s_bIsSinglePlayer = true;
        ZT_StatTracker::Test_Reset();
        ZT_Actor_HUDHandler::s_bSystemicTutorialsDisabled = false;
        ZT_Actor_HUDEventDisplays::SetAIAwareness(false, false);
        ZT_Player::s_xPlayerProfile.GetGeneralGameSettings() = ZT_GeneralGameSettings();
        Policy::Test_Reset();
        Tolva_Timers::Test_Reset();
        ZT_TestBlueprints::Fixture::TearDown();
    }

    // Finds or makes the prompt's blueprint. Tests can therefore call it again to add a parameter
    // to the blueprint SetUp made, as Set(Prompt(93), ...) does, without creating a second one
    // under the same hash.
    static Tolva_Blueprint& Prompt(unsigned int uID)
    {
        unsigned int const uType = ZT_HUD_Notification::GetBlueprintTypeHash();
        if (Tolva_Blueprint* pxBP = Tolva_Blueprint_System::GetBlueprintByHashID(uType, GetPromptBPFromEnumValue(uID)))
            return *pxBP;
        Tolva_Blueprint& rxBP = Add(uType, GetPromptBPFromEnumValue(uID));
        Set(rxBP, "TextPage", kuPage);
        Set(rxBP, "TutorialText", kuText);
        return rxBP;
    }
    // A child of the trigger list.
    static Tolva_Blueprint& Trigger(char const* szName, int iTutorial, bool bSecond, int iType, unsigned int uHash = 0,
                                    int iMinMission = -1)
    {
        Tolva_Blueprint& rxBP = Add(System::kuTutorialsType, Tolva_GetHashID(szName));
        // Names the trigger list as the parent; Reinitialise then establishes the linkage before
        // the trigger system reads the list.
        rxBP.SetHashIDs(Tolva_GetHashID(szName), System::kuTriggerListBlueprint);
        // The tutorial is stored as an offset from prompt 65: a stored 35 means prompt 100.
        // Callers write this as 100 - 65.
        Set(rxBP, System::kuParamTutorial, iTutorial);
        Set(rxBP, System::kuParamSecondShowing, bSecond);
        // A negative type leaves the parameter out altogether, which lets a test check the type
        // that is assumed when a designer sets none.
        if (iType >= 0)
            Set(rxBP, System::kuParamTriggerType, iType);
        if (uHash)
            Set(rxBP, System::kuParamTriggerHash, uHash);
        // The tests run at mission index -1, so the default of -1 lets a trigger through, while 1,
        // 2 or 3 holds it back.
        Set(rxBP, System::kuParamMinMissionIndex, iMinMission);
        return rxBP;
    }
    // A prompt whose viewer page lets it show a second time.
    static void KeepUnlocked(unsigned int uID)
    {
        // Two blueprints are needed: an entry that ties the prompt's number to a viewer page, and
        // the page that carries the flag. For prompt 90 (0x5A) they are 0x705A and 0x715A.
        Tolva_Blueprint& rxInfo = Add(System::kuTutorialsType, 0x7000u + uID);
        Set(rxInfo, ZT_GeneralGameSettings::kuTutorialIDHash, static_cast<int>(uID));
        Set(rxInfo, ZT_GeneralGameSettings::GetTutorialViewerPageHash(), 0x7100u + uID);
        Set(Add(System::kuTutorialsType, 0x7100u + uID), ZT_GeneralGameSettings::GetKeepsPromptUnlockedHash(), true);
    }
    void Reinitialise()
    {
        // SetUp has already run this once, so a test's second call must not add the list again.
        if (!Tolva_Blueprint_System::GetBlueprintByHashID(System::kuTutorialsType, System::kuTriggerListBlueprint))
            Add(System::kuTutorialsType, System::kuTriggerListBlueprint);
        // The linkage comes before Initialise, which gathers its triggers from the list's
        // children; in the other order, triggers added since the last call would not be found.
        Tolva_Blueprint_System::EstablishAllLinkage(System::kuTutorialsType);
        Sys().Initialise();
    }
    static System& Sys() { return *ZT_HUD_Manager::GetTutorialTriggerSystem(); }
    static ZT_HUD_NotificationHandler& Queue() { return *Policy::GetNotificationHandler(); }
    static bool Queued(unsigned int uID)
    {
        // The loop ends at the null that GetNotificationByIndex gives past the last entry.
        // Notifications are matched by blueprint hash, since that is what they carry.
        for (unsigned int u = 0; ZT_HUD_Notification const* pxN = Queue().GetNotificationByIndex(u); ++u)
            if (pxN->GetBlueprintHash() == GetPromptBPFromEnumValue(uID))
                return true;
        return false;
    }
    static ZT_GeneralGameSettings& Settings() { return ZT_Player::s_xPlayerProfile.GetGeneralGameSettings(); }
    static void At(float fTime) { Tolva_TimersTestAccess::SetLocalScaledTime(fTime); }

    // The next free moment past the systemic time-out.
    void Later()
    {
        // 30 seconds is more than the 20-second gap between systemic prompts. Only this method
        // moves m_fNow, so after a direct At(200) a call to Later would set the clock back to 130.
        m_fNow += 30.0f;
        At(m_fNow);
    }

    FakeNeighbours m_xN;
    std::unique_ptr<ZT_Player> m_pxPlayer;
    float m_fNow = 100.0f;
};

// The tutorial-prompt messages addressed to the player: only the local
// player asks the triggers (as a designer's request) and removes the prompt;
// a short payload or a hash that names no prompt changes nothing.
TEST_F(ZT_HUD_TutorialsTest, ThePlayersTutorialMessagesAddAndRemoveTheLocalPlayersPrompt)
{
    // Builds a raw message with the prompt's hash in the first four bytes and zeros after it. The
    // stated size is passed separately from the real 8-byte buffer, so a short message can be
    // tried without a short buffer.
    auto const Send = [](ZT_Player& rxPlayer, unsigned short usID, unsigned int uPrompt, unsigned int uBytes) {
        unsigned char aucPayload[8] = {};
        // An id of 147 or more looks up entry 0 just to keep the index in range; the bytes are
        // overwritten below with a pattern that should match no prompt.
        uint32_t const uHash = ZT_Message_HUD_Notification_Request_Base::GetPromptHashList()[uPrompt < 147 ? uPrompt : 0];
        std::memcpy(aucPayload, &uHash, sizeof uHash);
        if (uPrompt >= 147)
            std::memset(aucPayload, 0xEE, 4);
        Tolva_Message xMessage;
        xMessage.usMsgID = usID;
        // Points at a local array, which is enough because HandleMessage runs before the lambda
        // returns.
        xMessage.pData = aucPayload;
        xMessage.uDataSize = uBytes;
        return rxPlayer.HandleMessage(&xMessage);
    };
    ZT_Player xOther(2);
    Later();
    // The result tells whether the message was well formed, not whether it had an effect: another
    // player returns true and queues nothing.
    EXPECT_TRUE(Send(xOther, ZT_Player::kusMsgAddTutorialPrompt, 91, 8));
    EXPECT_FALSE(Queued(91)) << "not the local player";
    // Five bytes hold the hash but not the flags after it, so the request is refused. A removal
    // needs only the hash: 4 bytes pass below and 3 do not.
    EXPECT_FALSE(Send(*m_pxPlayer, ZT_Player::kusMsgAddTutorialPrompt, 91, 5));
    EXPECT_FALSE(Queued(91)) << "cut short";
    EXPECT_TRUE(Send(*m_pxPlayer, ZT_Player::kusMsgAddTutorialPrompt, 91, 8));
    EXPECT_TRUE(Queued(91));
    EXPECT_EQ(Sys().GetLastSystemicTriggerTime(), System::kfNeverTriggered) << "a designer's request, not systemic";

    EXPECT_TRUE(Send(xOther, ZT_Player::kusMsgRemoveTutorialPrompt, 91, 4));
    EXPECT_TRUE(Send(*m_pxPlayer, ZT_Player::kusMsgRemoveTutorialPrompt, 200, 4)) << "no such prompt";
    EXPECT_FALSE(Send(*m_pxPlayer, ZT_Player::kusMsgRemoveTutorialPrompt, 91, 3));
    // Checked after all three removals that must do nothing: the other player's, the unknown hash
    // and the short one.
    EXPECT_TRUE(Queued(91));
    EXPECT_TRUE(Send(*m_pxPlayer, ZT_Player::kusMsgRemoveTutorialPrompt, 91, 4));
    EXPECT_FALSE(Queued(91));
}

// The systems that ask for tutorials reach the triggers through their
// neighbours' defaults.
TEST_F(ZT_HUD_TutorialsTest, NeighboursDefaultsRequestTutorialsOfTheTriggers)
{
    ZT_ClientEntity_Actor xActor(ZT_ClientEntity_Actor::kusClassID, 11400);
    ZT_ClientActor_DefuseNeighbours xDefuse(xActor);
    struct Case
    {
        char const* szFrom;
        unsigned int uID;
        // A std::function because the defuse row captures xDefuse, which a plain function pointer
        // could not hold. The rows by enemy and vehicle type ignore the id they are given; there
        // it serves only for the Queued checks.
        std::function<void(unsigned int)> fnRequest;
    } const axCases[] = {
        {"action prompts", 84, [](unsigned int uID) { ZT_HUD_ActionPrompt_Neighbours::Get().RequestTutorial(uID, false, false); }},
        {"interaction triggers", 85, [](unsigned int uID) { ZT_InteractionTrigger_Neighbours::Get().RequestTutorial(uID); }},
        {"the actor's frame", 86, [](unsigned int uID) { ZT_ClientActor_FrameNeighbours::Get().RequestTutorial(uID, false, false); }},
        {"the defuse system", 87, [&](unsigned int uID) { xDefuse.Tutorial(uID); }},
        {"the HUD markers", 90, [](unsigned int uID) { ZT_HUD_MarkerNeighbours::Get().RequestTutorial(uID); }},
        {"the HUD gauges", 89, [](unsigned int uID) { ZT_HUD_GaugeNeighbours::Get().RequestTutorial(uID, false, false); }},
        {"the HUD's event displays", 93, [](unsigned int uID) { ZT_HUD_EventNeighbours::Get().RequestTutorial(uID, false, false); }},
        {"the actor's damage", 88, [](unsigned int uID) { ZT_ClientActor_DamageNeighbours::Get().RequestTutorial(uID); }},
        {"the actor's damage, by enemy type", ZT_HUD_TutorialTriggerSystem::GetEnemyTutorial(ZT_ENEMY_TYPE_SNIPER),
         [](unsigned int) { ZT_ClientActor_DamageNeighbours::Get().RequestEnemyTutorial(ZT_ENEMY_TYPE_SNIPER); }},
        {"the client vehicle, by vehicle type", ZT_HUD_TutorialTriggerSystem::GetVehicleTutorial(ZT_VEHICLE_TYPE_TANK),
         [](unsigned int) { ZT_ClientVehicle_Neighbours::Get().RequestVehicleTutorial(ZT_VEHICLE_TYPE_TANK); }},
        {"the objective tracker", 91, [](unsigned int uID) { ZT_Actor_ObjectiveTracker_Neighbours::Get().RequestTutorialPrompt(uID, false, false); }},
        {"the player infos' designer messages", 92, [](unsigned int uID) { ZT_PlayerInfo_Neighbours::Get().RequestTutorial(PromptMessage(uID)); }},
    };
    for (Case const& rxCase : axCases)
    {
        // Moves past the systemic gap, since the request of the row before would otherwise block
        // this one.
        Later();
        // Shows that the prompt was not queued by an earlier row, so the check after the request
        // can only be met by this one.
        EXPECT_FALSE(Queued(rxCase.uID)) << rxCase.szFrom;
        rxCase.fnRequest(rxCase.uID);
        EXPECT_TRUE(Queued(rxCase.uID)) << rxCase.szFrom;
    }
}

// A designer message's removal takes its prompt off the queue (a hash that
// names no prompt removes nothing); the tutorial button's defaults re-show
// the front prompt's viewer page; the statistics menus set the HUD's
// user-requested tutorial.
TEST_F(ZT_HUD_TutorialsTest, PlayerInfoRemovalsTheTutorialButtonAndTheStatisticsMenusReachThePromptPolicy)
{
    ZT_PlayerInfo_Neighbours& rxInfo = ZT_PlayerInfo_Neighbours::Get();
    // Two requests at the same moment both get through, because a designer's request does not wait
    // for the systemic gap.
    rxInfo.RequestTutorial(PromptMessage(93));
    rxInfo.RequestTutorial(PromptMessage(94));
    ASSERT_TRUE(Queued(93));
    rxInfo.RemoveHUDNotification(HUD_PROMPT_NONE);
    rxInfo.RemoveHUDNotification(93);
    EXPECT_FALSE(Queued(93));
    EXPECT_TRUE(Queued(94));

    ZT_Actor_InputHandler_Neighbours xInput;
    // The prompt needs both this link and the page blueprint added next; a link that names no page
    // opens nothing.
    Set(Prompt(94), Policy::kuViewerLinkParam, 0x4546u);
    Add(System::kuTutorialsType, 0x4546u);
    EXPECT_TRUE(xInput.IsTutorialShowing());
    EXPECT_FALSE(xInput.IsCollectibleShowing());
    xInput.ShowTutorial();
    EXPECT_EQ(m_xN.iViewerRequests, 1);
    // The id kept here is the hash of the prompt's blueprint, not its number.
    // SetUserRequestedTutorial below stores the value it is given unchanged.
    EXPECT_EQ(Policy::GetUserRequestedTutorialID(), GetPromptBPFromEnumValue(94));
    Policy::RemoveNotification(GetPromptBPFromEnumValue(94));
    EXPECT_FALSE(xInput.IsTutorialShowing());

    ZT_StatTracker_ConsoleNeighbours xConsole;
    xConsole.SetUserRequestedTutorial(0x4546u);
    EXPECT_EQ(Policy::GetUserRequestedTutorialID(), 0x4546u);
}

// Walks the clock through the 20-second gap between systemic requests. The gap runs from the last
// request that got through, so a refused one does not extend it: 81 is refused at 119.9 and
// accepted at 120.
TEST_F(ZT_HUD_TutorialsTest, SystemicTimeoutAndMessageRequests)
{
    System::RequestTutorial(80u, false, false);
    EXPECT_TRUE(Queued(80));
    EXPECT_EQ(Sys().GetLastSystemicTriggerTime(), 100.0f);

    At(119.9f);
    System::RequestTutorial(81u, false, false);
    EXPECT_FALSE(Queued(81)); // 19.9 s: refused
    At(120.0f);
    System::RequestTutorial(81u, false, false);
    EXPECT_TRUE(Queued(81)); // 20 s: passes

    // A message request ignores the time-out and does not restart it.
    At(125.0f);
    System::RequestTutorialFromMessage(82u, false, false);
    EXPECT_TRUE(Queued(82));
    EXPECT_EQ(Sys().GetLastSystemicTriggerTime(), 120.0f);
    // 20 seconds after the systemic request at 120 but only 15 after the message at 125. Had the
    // message restarted the gap, prompt 83 would be refused.
    At(140.0f);
    System::RequestTutorial(83u, false, false);
    EXPECT_TRUE(Queued(83));

    // Out of range, and nothing at all without a local player.
    At(200.0f);
    // 64 and 129 lie just outside the tutorial prompts, 65 to 128. The clock is at 200, a full 60
    // seconds after the last prompt, so the gap cannot be what refuses them.
    System::RequestTutorial(64u, false, false);
    System::RequestTutorial(129u, false, false);
    // The four are 80, 81, 82 and 83.
    EXPECT_EQ(Queue().GetCount(), 4u);
    ZT_Game_Core::SetLocalPlayer(nullptr);
    System::RequestTutorial(84u, false, false);
    System::RequestTutorial_StatTracker(0x1234u);
    ZT_Game_Core::SetLocalPlayer(m_pxPlayer.get());
    EXPECT_FALSE(Queued(84));
}

// A prompt without its HUD blueprint makes no notification and is never
// counted shown: asked again and again (the awareness system asks for the
// rousing prompt each frame someone rouses), it starts no gap, so the other
// systemic prompts still come through.
TEST_F(ZT_HUD_TutorialsTest, APromptThatMakesNoNotificationStartsNoGap)
{
    // Drops the blueprints SetUp made, including the trigger list. Only prompt 80 is put back, and
    // Reinitialise adds the list again, so prompt 93 is a valid id without a blueprint.
    Tolva_Blueprint_System::Shutdown();
    Tolva_Blueprint_System::Initialise();
    Prompt(80);
    Reinitialise();
    float const fNone = Sys().GetLastSystemicTriggerTime();
    System::RequestTutorial(93u, false, false);
    EXPECT_FALSE(Queued(93));
    EXPECT_EQ(Sys().GetLastSystemicTriggerTime(), fNone);
    At(101.0f);
    System::RequestTutorial(93u, false, false);
    // Asked at the same moment as 93: if the failed request had started a gap, this one would be
    // refused.
    System::RequestTutorial(80u, false, false);
    EXPECT_TRUE(Queued(80));
    EXPECT_EQ(Queue().GetCount(), 1u);
    EXPECT_EQ(Sys().GetLastSystemicTriggerTime(), 101.0f);
}

// Asks CanTriggerTutorial directly, so nothing is queued and no gap interferes. The conditions are
// changed one at a time, and those set earlier stay in force: the difficulty is still hard when
// the game mode is tested, which is why prompt 94 is first shown to pass on hard.
TEST_F(ZT_HUD_TutorialsTest, PermissionByShowingsSettingsAndMode)
{
    // Shown once: only the second showing; shown twice: never.
    KeepUnlocked(90);
    struct Case
    {
        unsigned int uShown;
        bool bFirst;
        bool bSecond;
    } const axCases[] = {{0, true, false}, {1, false, true}, {2, false, false}};
    for (Case const& rxCase : axCases)
    {
        // The count of showings can only be raised here, so each case starts again from an empty
        // profile.
        Settings() = ZT_GeneralGameSettings();
        for (unsigned int u = 0; u < rxCase.uShown; ++u)
            Settings().SetTutorialPromptShown(90);
        // The three flags are second showing, systemic and instant, in that order.
        EXPECT_EQ(Sys().CanTriggerTutorial(90, false, false, false), rxCase.bFirst) << rxCase.uShown;
        EXPECT_EQ(Sys().CanTriggerTutorial(90, true, false, false), rxCase.bSecond) << rxCase.uShown;
    }
    // Without a page that keeps it unlocked, the first showing locks it.
    Settings().SetTutorialPromptShown(91);
    // Prompt 90 in the same state is allowed its second showing; the difference is the page that
    // KeepUnlocked made for it.
    EXPECT_FALSE(Sys().CanTriggerTutorial(91, true, false, false));
    // Having been viewed is enough to block the prompt, although no showing has been counted for
    // it.
    Settings().SetTutorialViewed(92, true);
    EXPECT_FALSE(Sys().CanTriggerTutorial(92, false, false, false));

    // The difficulty's switch on the prompt blueprint.
    Set(Prompt(93), "Tutorial.ShowOnHard", false);
    // Allowed at the starting difficulty, so the refusal after SetDifficulty comes from the switch
    // for hard alone.
    EXPECT_TRUE(Sys().CanTriggerTutorial(93, false, false, false));
    ZT_Settings::s_xGame.SetDifficulty(ZT_Difficulty::kuHard);
    EXPECT_FALSE(Sys().CanTriggerTutorial(93, false, false, false));
    EXPECT_TRUE(Sys().CanTriggerTutorial(94, false, false, false));

    // Only the campaign; systemic requests can be switched off.
    ZT_Settings::SetGameMode(4);
    EXPECT_FALSE(Sys().CanTriggerTutorial(94, false, false, false));
    // Back to the campaign, so that the next refusal is due to the systemic switch. The two checks
    // after it differ only in the systemic flag.
    ZT_Settings::SetGameMode(16);
    ZT_Actor_HUDHandler::s_bSystemicTutorialsDisabled = true;
    EXPECT_FALSE(Sys().CanTriggerTutorial(94, false, true, false));
    EXPECT_TRUE(Sys().CanTriggerTutorial(94, false, false, false));
}

// An instant request in single player opens the viewer page at once, without using the queue or
// starting the systemic gap. In co-operative play the same request falls back to an ordinary
// notification.
TEST_F(ZT_HUD_TutorialsTest, InstantRequests)
{
    Set(Prompt(95), Policy::kuViewerLinkParam, 0x4444u);
    System::RequestTutorial(95u, false, true);
    EXPECT_EQ(m_xN.iViewerRequests, 1);
    EXPECT_EQ(Policy::GetInstantTutorialID(), GetPromptBPFromEnumValue(95));
    EXPECT_EQ(Queue().GetCount(), 0u);
    EXPECT_EQ(Sys().GetLastSystemicTriggerTime(), System::kfNeverTriggered);
    ZT_BulletCam_Score_Neighbours xBulletCam; // the bullet camera waits while it shows
    EXPECT_TRUE(xBulletCam.IsInstantTutorialShowing());
    // The viewer page clears it: shown once.
    Policy::SetInstantTutorialID(0);
    EXPECT_FALSE(xBulletCam.IsInstantTutorialShowing());
    EXPECT_EQ(Settings().GetNumTimesTutorialPromptShown(95), 1u);

    // Without a viewer link, nothing.
    System::RequestTutorial(96u, false, true);
    // Still 1 from prompt 95. Without a link the request is dropped and not turned into a queued
    // notification.
    EXPECT_EQ(m_xN.iViewerRequests, 1);
    EXPECT_EQ(Queue().GetCount(), 0u);

    // The bullet and melee cameras hold instant systemic requests back.
    m_pxPlayer->SetBulletCamActive(true);
    // Prompt 97 has not been shown or viewed, so the camera is the only thing that stands in its
    // way. Each camera is switched off again before the next step, so that one cannot hide the
    // other.
    EXPECT_FALSE(Sys().CanTriggerTutorial(97, false, true, true));
    m_pxPlayer->SetBulletCamActive(false);
    m_pxPlayer->Test_ForceMeleeCamActive(true);
    EXPECT_FALSE(Sys().CanTriggerTutorial(97, false, true, true));
    m_pxPlayer->Test_ForceMeleeCamActive(false);

    // In co-operative play an instant request queues the notification.
    ZT_Settings::s_bIsSinglePlayer = false;
    // Given a link on purpose: in single player this prompt would open the viewer, so finding it
    // in the queue shows that the mode made the difference.
    Set(Prompt(97), Policy::kuViewerLinkParam, 0x4444u);
    System::RequestTutorial(97u, false, true);
    EXPECT_TRUE(Queued(97));
    EXPECT_EQ(m_xN.iViewerRequests, 1);
}

// The statistics' prompt requests are systemic ones by default.
TEST_F(ZT_HUD_TutorialsTest, TheStatisticsPromptRequestsAreSystemic)
{
    Prompt(98);
    Later();
    ZT_StatTracker_Neighbours xStatistics;
    xStatistics.RequestTutorialPrompt(98u, true); // the reminder before the first showing: nothing
    EXPECT_FALSE(Queued(98));
    xStatistics.RequestTutorialPrompt(98u, false);
    EXPECT_TRUE(Queued(98));
    // Only systemic requests move this time; one made as a designer's message would have left it
    // at kfNeverTriggered.
    EXPECT_NE(Sys().GetLastSystemicTriggerTime(), System::kfNeverTriggered);

    // So are the tagging system's, 20 seconds apart.
    Prompt(99);
    ZT_Tagging_Neighbours xTagging;
    // Asked at the same moment as prompt 98, so the gap refuses it. The same call passes once
    // Later has moved the clock.
    xTagging.RequestTutorial(99u, false, false);
    EXPECT_FALSE(Queued(99));
    Later();
    xTagging.RequestTutorial(99u, false, false);
    EXPECT_TRUE(Queued(99));
}

// Covers how the trigger list is read and how each kind of trigger answers the three ways of
// asking: directly by prompt, by designer message and by statistic hash.
TEST_F(ZT_HUD_TutorialsTest, TriggerKindsFromTheTriggerList)
{
    Trigger("T_Type6", 100 - 65, false, -1);            // no type: 6
    Trigger("T_Type1", 101 - 65, false, 1, 0xAAAAu);    // prerequisites
    Trigger("T_Type5", 103 - 65, false, 5, 0xAAAAu, 1); // mission index too
    Trigger("T_Stat3", 104 - 65, false, 3, 0xBBBBu);
    // Shares its hash with prompt 104. A hash leads to one prompt only, so a request for 0xBBBB
    // queues 104 and leaves 105 out.
    Trigger("T_Stat3Again", 105 - 65, false, 3, 0xBBBBu); // the lower prompt keeps the hash
    Trigger("T_Stat4", 106 - 65, false, 4, 0xCCCCu, 2);
    Trigger("T_Second", 107 - 65, true, 3, 0xDDDDu);
    // 64 + 65 is 129, one past the last tutorial prompt.
    Trigger("T_TooHigh", 64, false, 3, 0xEEEEu);
    // Adding 65 to this would overflow an int, so the range has to be judged on the stored offset.
    Trigger("T_Overflow", INT_MAX, false, 3, 0xEEEEu);
    // -1 + 65 is 64, one below the first tutorial prompt.
    Trigger("T_Negative", -1, false, 3, 0xEEEEu);
    Reinitialise();

    EXPECT_EQ(Sys().GetTutorial(100)->axTriggers[0].ucTriggerType, 6);
    // A prompt that has no entry in the list reads as type 0.
    EXPECT_EQ(Sys().GetTutorial(66)->axTriggers[0].ucTriggerType, 0);
    EXPECT_EQ(Sys().FindTriggerHash(0xBBBBu), 104u);
    // All three triggers out of range used this hash, so finding no prompt for it shows that none
    // of them was taken in.
    EXPECT_EQ(Sys().FindTriggerHash(0xEEEEu), static_cast<unsigned int>(HUD_PROMPT_NONE));

    // 100 is type 6 and refuses a direct request. 101 passes once its prerequisites hold. 103 has
    // the same prerequisites but asks for mission 1, while the index is -1. The failing case of
    // 101 comes first, as a queued prompt would stay queued.
    struct Case
    {
        unsigned int uID;
        bool bHolding;
        bool bQueued;
    } const axDirect[] = {{100, false, false}, {101, false, false}, {101, true, true}, {103, true, false}};
    for (Case const& rxCase : axDirect)
    {
        m_xN.xHolding.clear();
        if (rxCase.bHolding)
            m_xN.xHolding.insert(0xAAAAu);
        Later();
        System::RequestTutorial(rxCase.uID, false, false);
        EXPECT_EQ(Queued(rxCase.uID), rxCase.bQueued) << rxCase.uID;
    }
    // A designer message shows a type-6 prompt.
    System::RequestTutorialFromMessage(100u, false, false);
    EXPECT_TRUE(Queued(100));

    // The statistic requests: type 3 (through the rewards' default request),
    // type 4 below its mission, the second showing.
    Later();
    ZT_StatTracker_RewardNeighbours xRewards;
    xRewards.RequestTutorial(0xBBBBu);
    EXPECT_TRUE(Queued(104));
    // The lower prompt owns the hash, so one request does not queue both.
    EXPECT_FALSE(Queued(105));
    Later();
    System::RequestTutorial_StatTracker(0xCCCCu);
    EXPECT_FALSE(Queued(106)); // no level filter: mission index -1
    System::RequestTutorial_StatTracker(0xDDDDu);
    EXPECT_FALSE(Queued(107)); // not shown yet: the second showing waits
    // The viewer page is needed as well as the counted showing: without it, a single showing locks
    // the prompt and the request below would be refused.
    KeepUnlocked(107);
    Settings().SetTutorialPromptShown(107);
    Later();
    System::RequestTutorial_StatTracker(0xDDDDu);
    EXPECT_TRUE(Queued(107));
    System::RequestTutorial_StatTracker(0x9999u); // unknown hash
}

// Of four respawn triggers only 108 and 110 are eligible, and the lower one wins. 109 is out
// because its prerequisites do not hold, and 99, the lowest of all, because it asks for mission 3.
// The triggers are added out of order, so the choice cannot rest on their place in the list.
TEST_F(ZT_HUD_TutorialsTest, RespawnQueuesOnlyTheLowestEligiblePrompt)
{
    Trigger("R_A", 110 - 65, false, 2, 0xAAAAu);
    Trigger("R_B", 108 - 65, false, 2, 0xAAAAu);
    Trigger("R_C", 109 - 65, false, 2, 0xBBBBu); // prerequisites fail
    Trigger("R_D", 99 - 65, false, 2, 0xAAAAu, 3); // mission too early
    Reinitialise();
    m_xN.xHolding.insert(0xAAAAu);
    Sys().RespawnTutorialTriggerCheck();
    EXPECT_TRUE(Queued(108));
    EXPECT_EQ(Queue().GetCount(), 1u);
    // A respawn prompt counts as systemic and starts the gap.
    EXPECT_EQ(Sys().GetLastSystemicTriggerTime(), 100.0f);
}

// Update asks for prompts by itself from the player's state. The first half tries the health
// prompt one condition at a time; the second half follows two countdowns that Initialise starts
// from the server clock.
TEST_F(ZT_HUD_TutorialsTest, PollsHealthAimingAndTraversal)
{
    m_xN.bHasPlayer = true;
    m_xN.fHealth = 80.0f;
    Sys().Update();
    EXPECT_FALSE(Queued(79)); // 0.8 is not below
    m_xN.fHealth = 79.0f;
    ZT_Actor_HUDEventDisplays::SetAIAwareness(true, true);
    Sys().Update();
    EXPECT_FALSE(Queued(79)); // under attack
    ZT_Actor_HUDEventDisplays::SetAIAwareness(false, false);
    // With a maximum of zero there is no fraction to compare, so nothing may be asked for.
    m_xN.fMaximum = 0.0f;
    Sys().Update();
    EXPECT_FALSE(Queued(79));
    m_xN.fMaximum = 100.0f;
    // 79 of 100 is 0.79, below the limit of 0.8, with no attack going on.
    Sys().Update();
    EXPECT_TRUE(Queued(79));

    // The polls count game time down from the server clock at initialisation.
    Queue().RemoveAllNotifications_Internal();
    Tolva_TimersTestAccess::SetServerAbsoluteTime(0.5f);
    // Health is still at 79, so with a player present the health prompt would be asked for again
    // and could start the gap before the prompts under test.
    m_xN.bHasPlayer = false;
    m_xN.axStats[uZT_STAT_TIME_SINCE_LAST_ADS] = 1801.0f;
    m_xN.axStats[uZT_STAT_TIME_SINCE_LAST_LINKED_TRAVERSAL] = 7201.0f;
    Sys().Initialise();
    // Two seconds beyond the server clock's 0.5, so the two polls do not fall due together.
    EXPECT_FLOAT_EQ(System::GetNextLinkedTraversalCheck(), 2.5f);
    // The health prompt was triggered at 100, so the systemic gap has to be passed first.
    At(200.0f);
    Tolva_TimersTestAccess::SetGameTime(0.25f);
    // The first countdown starts at 0.5 and loses 0.25 an update: 0.25 is left after this one and
    // nothing after the next, which is when prompt 71 appears.
    Sys().Update();
    EXPECT_FALSE(Queued(71));
    Sys().Update();
    EXPECT_TRUE(Queued(71));
    // Once it has run out, the countdown starts again at 10 seconds.
    EXPECT_FLOAT_EQ(System::GetNextADSCheck(), 10.0f);
    At(230.0f);
    // The two updates above took the traversal countdown from 2.5 to 2.0, and eight more at 0.25
    // bring it to zero.
    for (int i = 0; i < 8; ++i)
        Sys().Update();
    EXPECT_TRUE(Queued(102));
}

// Checks the two lookups from type to prompt, then the requests that go through them.
TEST_F(ZT_HUD_TutorialsTest, VehicleAndEnemyTables)
{
    // The same number is tried in both tables, but its meanings there are unrelated: 1 has no
    // vehicle prompt, while as an enemy type it gives 109. A type without a prompt, or out of
    // range like -1, gives HUD_PROMPT_NONE.
    struct Case
    {
        int iType;
        unsigned int uVehicle;
        unsigned int uEnemy;
    } const axCases[] = {{0, 117, 106}, {1, HUD_PROMPT_NONE, 109}, {2, 119, 108}, {3, 118, 111}, {4, 121, 110},
                         {5, HUD_PROMPT_NONE, 112}, {7, 122, HUD_PROMPT_NONE}, {9, 114, HUD_PROMPT_NONE},
                         {11, 120, HUD_PROMPT_NONE}, {12, 115, HUD_PROMPT_NONE}, {13, HUD_PROMPT_NONE, 113},
                         {14, HUD_PROMPT_NONE, 107}, {-1, HUD_PROMPT_NONE, HUD_PROMPT_NONE}};
    for (Case const& rxCase : axCases)
    {
        EXPECT_EQ(System::GetVehicleTutorial(rxCase.iType), rxCase.uVehicle) << rxCase.iType;
        EXPECT_EQ(System::GetEnemyTutorial(rxCase.iType), rxCase.uEnemy) << rxCase.iType;
    }
    // An argument of a type enum selects the request by vehicle or enemy type. These two types
    // have no prompt, so nothing is queued and no gap starts to block the sniper request that
    // follows.
    System::RequestTutorial(ZT_VEHICLE_TYPE_PASSENGER_CAR);
    System::RequestTutorial(ZT_ENEMY_TYPE_SPECIAL_VIP);
    EXPECT_EQ(Queue().GetCount(), 0u);
    System::RequestTutorial(ZT_ENEMY_TYPE_SNIPER);
    EXPECT_TRUE(Queued(109));
}

// A prompt counts as shown when it leaves the front of the queue, not when it is queued or first
// displayed. Update finds this out by comparing the front with the one it saw last, so it has to
// run before and after each change.
TEST_F(ZT_HUD_TutorialsTest, FrontTrackingCountsShownWhenTheFrontLeaves)
{
    Policy::CreateAndQueueNotification(static_cast<ZT_HUD_PROMPT_ID>(85));
    Policy::CreateAndQueueNotification(static_cast<ZT_HUD_PROMPT_ID>(86));
    Policy::CreateAndQueueNotification(static_cast<ZT_HUD_PROMPT_ID>(85)); // duplicate refused
    ASSERT_EQ(Queue().GetCount(), 2u);
    // The hashes are read now because the notifications they come from are taken off the queue
    // below.
    unsigned int const uFront = Queue().GetNotificationByIndex(0)->GetBlueprintHash();
    unsigned int const uBack = Queue().GetNotificationByIndex(1)->GetBlueprintHash();
    EXPECT_EQ(Policy::FindNotificationIDFromBPHash(uFront), 86u); // newest first
    // Records 86 as the front; without this call the pop below would leave nothing to count.
    Policy::Update();
    EXPECT_EQ(Policy::GetFrontBPHash(), uFront);
    EXPECT_TRUE(Policy::IsTutorialNotificationShowing());

    Queue().PopFrontNotification();
    Policy::Update();
    EXPECT_EQ(Settings().GetNumTimesTutorialPromptShown(86), 1u);
    // 85 has only just become the front, so it has not been counted yet.
    EXPECT_EQ(Settings().GetNumTimesTutorialPromptShown(85), 0u);
    // Removed before it counted again: 85 counts once it leaves the front.
    Policy::RemoveNotification(uBack);
    Policy::Update();
    EXPECT_EQ(Settings().GetNumTimesTutorialPromptShown(85), 1u);
    EXPECT_FALSE(Policy::IsTutorialNotificationShowing());
    EXPECT_EQ(Policy::FindNotificationIDFromBPHash(0x1234u), static_cast<unsigned int>(HUD_PROMPT_NONE));
    // The tutorial was recorded as a recent reward of type 10.
    ZT_StatTracker::RewardPrerequisite xRecent{};
    ASSERT_TRUE(ZT_StatTracker::GetRecentReward(0, xRecent));
    // Index 0 holds 86, which left the front before 85 did.
    EXPECT_EQ(xRecent.m_uRewardHash, GetPromptBPFromEnumValue(86));
    EXPECT_EQ(xRecent.m_uRewardType, 10u);
}

// The viewer opens only if the front prompt has a link and a page exists under it. The test adds
// these one after the other and calls the same request each time.
TEST_F(ZT_HUD_TutorialsTest, OpeningTheViewerFromThePrompt)
{
    Policy::CreateAndQueueNotification(static_cast<ZT_HUD_PROMPT_ID>(87));
    Policy::OnUserRequestTutorial();
    EXPECT_EQ(m_xN.iViewerRequests, 0); // no viewer link
    Set(Prompt(88), Policy::kuViewerLinkParam, 0x4545u);
    // The newest prompt goes to the front, so the requests from here on concern 88, although 87 is
    // still queued.
    Policy::CreateAndQueueNotification(static_cast<ZT_HUD_PROMPT_ID>(88));
    Policy::OnUserRequestTutorial();
    EXPECT_EQ(m_xN.iViewerRequests, 0); // the link names no page
    Add(System::kuTutorialsType, 0x4545u);
    Policy::OnUserRequestTutorial();
    EXPECT_EQ(m_xN.iViewerRequests, 1);
    EXPECT_EQ(Policy::GetUserRequestedTutorialID(), GetPromptBPFromEnumValue(88));

    // Completes the request made above: the prompt is marked as viewed, taken off the queue and
    // the requested id is cleared, so it needs OnUserRequestTutorial to have set that id first.
    Policy::HandleJumpToTutorialViewer();
    EXPECT_TRUE(Settings().GetTutorialViewed(88));
    EXPECT_FALSE(Queued(88));
    EXPECT_EQ(Policy::GetUserRequestedTutorialID(), 0u);
    // A viewed tutorial does not trigger again, even though it was opened by the user and not by a
    // trigger.
    EXPECT_FALSE(Sys().CanTriggerTutorial(88, false, false, false));
}
} // namespace zt_hud_tutorials_test
