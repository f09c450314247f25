// The HUD's objective tracker: notifications by state and flag, the tracked
// list, priorities (the child-to-parent rule and the 0x8148 request), the
// objectives list-box rows with their groups, templates, counts and icons,
// and the mission blueprint's group counts taken with care.
#include "Project/Tamber4/Game/Independent/HUD/ZT_Actor_ObjectiveTracker.h"
#include "Project/Tamber4/Game/Independent/FrontEnd/ZT_FrontEnd_InGame.h"
#include "Tolva/Independent/Camera/Tolva_Camera.h"
#include "Tolva/Independent/Core/Tolva_Bounds.h"
#include "Tolva/Independent/GUIMenu/Tolva_GUIMenu_Group.h"
#include "Tolva/Independent/GUIMenu/Tolva_GUIMenu_Image.h"
#include "Tolva/Independent/GUIMenu/Tolva_GUIMenu_Text.h"
#include "Tolva/Independent/RUVO/Tolva_Viewport.h"
#include "Project/Tamber4/Game/Independent/HUD/ZT_Actor_HUDHandler.h"
#include "Project/Tamber4/Game/Independent/HUD/ZT_Actor_MainMap_Neighbours.h"
#include "Project/Tamber4/Game/Independent/HUD/ZT_Actor_Map_Neighbours.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_ClientEntity_Actor.h"
#include "Project/Tamber4/Game/Independent/HUD/ZT_Challenge_Activation_Handler.h"
#include "Project/Tamber4/Game/Independent/HUD/ZT_HUD_ConsoleNeighbours.h"
#include "Project/Tamber4/Game/Independent/HUD/ZT_HUD_NotificationPolicy.h"
#include "Project/Tamber4/Game/Independent/HUD/ZT_HUD_ObjectiveNotifications.h"
#include "Project/Tamber4/Game/Independent/Player/ZT_Player.h"
#include "Project/Tamber4/Game/Independent/Profile/ZT_PlayerProfile.h"
#include "Tolva/Independent/Core/Tolva_HashedLocalisedText.h"

#include "Project/Tamber4/Game/Independent/Core/ZT_Core.h"
#include "Project/Tamber4/Game/Independent/Core/ZT_Settings.h"
#include "Project/Tamber4/Game/Independent/Entity/Objective/ZT_Objective_Statistic_Manager.h"
#include "Project/Tamber4/Game/Independent/Entity/Objective/ZT_ClientEntity_Objective.h"
#include "Project/Tamber4/Game/Independent/Entity/Objective/ZT_ObjectiveMarker.h"
#include "Project/Tamber4/Game/Independent/Entity/Objective/ZT_ServerEntity_Objective.h"
#include "Tests/Project/Tamber4/Game/Independent/Core/ZT_TestBlueprints.h"
#include "Tests/Tolva/Independent/Entity/Objective/Tolva_ObjectiveTestSupport.h"
#include "Tests/Tolva/Independent/Interface/Tolva_CommandConsole_TestSupport.h"
#include "Tolva/Independent/Blueprint/Tolva_Blueprint_System.h"
#include "Tolva/Independent/Interface/Tolva_CommandConsole.h"
#include "Tolva/Independent/Network/Tolva_Message.h"
#include "Tolva/Independent/Sound/Tolva_Sound_Event.h"
#include "Tolva/Independent/Sound/Tolva_Sound_Event_System.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <cwchar>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace zt_objectivetracker_test
{
using Tracker = ZT_Actor_ObjectiveTracker;
using Bytes = Tolva_ObjectiveTestSupport::Bytes;

constexpr unsigned int kuType = Tracker::kuTypeObjectives;
constexpr unsigned int kuBase = 0x002E06D1u;
// The mission's name hash is also the stem of its groups' names: Mission() appends "_Primary0" to
// it to name the first primary group.
constexpr unsigned int kuMissionName = 0x11150001u;
constexpr unsigned int kuMissionHash = 0x0B15u;
// Written both on the group's blueprint and on the objectives' blueprints; this shared value is
// what puts an objective in the group.
constexpr unsigned int kuGroupKey = 0x6A0Bu;
constexpr unsigned int kuObjectiveBP = 0x0B1Eu;

// Takes the place of the game around the tracker: what the tracker sends or queues is kept in
// vectors, and what it asks is answered from fields a test may change at any moment. Calls that
// are not overridden run the base class's own code, which the stored-priority test makes use of.
struct Recorder final : ZT_Actor_ObjectiveTracker_Neighbours
{
    std::vector<unsigned int> xQueued;
    std::vector<std::string> xSent;
    float fTextHeight = 0.0f;
    void QueueNotification(unsigned int uKind, ZT_ClientEntity_Objective const&) override { xQueued.push_back(uKind); }
    void SendPriorityMessage(unsigned int uObjective, unsigned int uMarker, bool bMake) override
    {
        // Written as objective/marker/flag, so making marker 902 of objective 6301 a priority
        // reads 6301/902/1.
        xSent.push_back(std::to_string(uObjective) + "/" + std::to_string(uMarker) + "/" + (bMake ? "1" : "0"));
    }
    float GetTextHeight(unsigned int, unsigned int) override { return fTextHeight; }
    float GetLineHeight() override { return 10.0f; }
    // Best results by challenge number, not by guid; a number without an entry counts as having no
    // record.
    std::map<unsigned int, float> xBest;
    std::vector<std::vector<unsigned char>> xReports;
    float fStatistic = 0.0f;
    bool SendChallengeReport(unsigned char const (&aucPayload)[64]) override
    {
        // The 64 bytes are copied because the array belongs to the caller.
        xReports.emplace_back(aucPayload, aucPayload + 64);
        return true;
    }
    float GetStatisticValue(unsigned int) override { return fStatistic; }
    bool bBinoculars = false, bInitialArea = false;
    unsigned int uHUDSetting = 0;
    bool IsAimingThroughBinoculars() override { return bBinoculars; }
    bool IsInInitialLevelArea() override { return bInitialArea; }
    bool AreObjectiveMarkersSwitchedOn() override { return true; }
    unsigned int GetHUDSettingHash() override { return uHUDSetting; }
    // One step is a whole second, so the number of ThreadedUpdate or Render calls in a test equals
    // the seconds that pass for the tracker's timers.
    float GetGameTimeStep() override { return 1.0f; }
    bool GetPlayerPosition(Tolva_Vector_3& rxPosition) override
    {
        rxPosition = Tolva_Vector_3(0.0f, 0.0f, 0.0f);
        return true;
    }
    // Nothing takes entries out of xQueued except a test's clear(), so a kind stays queued from
    // its first arrival until then.
    bool IsNotificationQueued(unsigned int uKind) override
    {
        return std::find(xQueued.begin(), xQueued.end(), uKind) != xQueued.end();
    }
    bool IsNotificationFront(unsigned int) override { return false; }
    bool GetChallengeRecord(unsigned int uNumber, float& rfBest, unsigned int& ruState) override
    {
        auto const it = xBest.find(uNumber);
        if (it == xBest.end())
            return false;
        rfBest = it->second;
        ruState = 2;
        return true;
    }
};

// Plays the host's lobby and mission for the activation handler, and writes each message it sends
// as one line of text.
struct ActivationRecorder final : ZT_Challenge_Activation_Neighbours
{
    std::vector<std::string> xSent;
    bool bLobby = false, bLobbyCompleted = false, bMissionCompleted = false;
    ZT_Actor_ObjectiveTracker* pxTracker = nullptr;
    // Two answers in one: the return value says whether there is a lobby, and rbAny whether that
    // lobby has completed the mission. Without a lobby the handler has to look at
    // HasCurrentMissionBeenCompleted.
    bool GetLobbyMissionCompleted(bool& rbAny) override
    {
        rbAny = bLobbyCompleted;
        return bLobby;
    }
    bool HasCurrentMissionBeenCompleted() override { return bMissionCompleted; }
    void Send(unsigned short usMsgID, unsigned short usClass, unsigned int uGuid, bool bPayload, bool bActive) override
    {
        char acLine[64];
        // The id is four hex digits, then come class and guid, then the flag when there is a
        // payload. A positive decision reads "8157/5/0 1"; a message without a payload ends after
        // the guid.
        std::snprintf(acLine, sizeof acLine, "%04x/%u/%u%s", usMsgID, usClass, uGuid, bPayload ? (bActive ? " 1" : " 0") : "");
        xSent.push_back(acLine);
    }
    void DisableChallenges() override
    {
        // Tests about the decision alone leave the pointer null; the challenge-row test sets it so
        // that a negative decision reaches its tracker.
        if (pxTracker)
            pxTracker->DisableChallenges();
    }
};

// Gives the bytes a server entity writes for a client that is to create it. Together with
// ReadCreate it lets client entities be filled the way the game fills them, instead of by setting
// their fields by hand.
template <class T>
Bytes CreateStream(T const& rxServer)
{
    Tolva_Chunk_Memory_Stream xOut(256u);
    rxServer.WriteToClientCreateStream(xOut);
    return Tolva_ObjectiveTestSupport::Bytes_Of(xOut);
}

// Reads such bytes into a client entity and hands back the reader's own verdict; callers check it,
// since an entity whose read failed would make later expectations meaningless.
template <class T>
bool ReadCreate(T& rxClient, Bytes const& xBytes)
{
    Tolva_Chunk_Memory_Stream xIn(static_cast<void const*>(xBytes.data()), static_cast<unsigned int>(xBytes.size()));
    return rxClient.ReadFromClientCreateStream(xIn, 0.0f);
}

// Describes one objective. The defaults are a visible, ready primary objective on the blueprint
// SetUp adds, so a test names just what differs. Designated initialisers must follow the order of
// the fields.
struct Spec
{
    unsigned int uGuid;
    unsigned int uState = TOLVA_OBJECTIVE_STATE_READY;
    bool bOptional = false;
    bool bHidden = false;
    bool bNoNotification = false;
    bool bSpecial = false;
    std::vector<unsigned int> xMarkers = {};
    unsigned int uBlueprint = kuObjectiveBP;
    bool bChallenge = false;
    unsigned int uNumber = 0;
    int iDisplayType = 4;
    float fTarget = 1.0f;
};

// Common ground for the tracker tests. It owns the client entities and the current tracker, and it
// connects the static parts of the code to recorders that live as long as the fixture.
class Fixture : public Tolva_ObjectiveTestSupport::Fixture
{
protected:
    void SetUp() override
    {
        Tolva_ObjectiveTestSupport::Fixture::SetUp();
        // The blueprint system has to be running before the last line of this method can add the
        // default objective blueprint.
        Tolva_Blueprint_System::Initialise();
        Tracker::Test_Reset();
        ZT_Actor_ObjectiveTracker_Neighbours::Set(&m_xRecorder);
        ZT_Challenge_Activation_Neighbours::Set(&m_xActivation);
        ZT_Challenge_Activation_Handler::ResetValues();
        // The same hash Mission() writes on its mission blueprint; the two must agree for that
        // mission to count as the current one.
        ZT_Settings::s_xBaseMissionHashID = kuMissionHash;
        ZT_TestBlueprints::Add(kuType, kuObjectiveBP);
    }
    void TearDown() override
    {
        // The tracker goes first because it hands out pointers to the client objectives destroyed
        // on the next line. The recorders are withdrawn after that, while they still exist.
        m_pxTracker.reset();
        m_xObjectives.clear();
        m_xMarkers.clear();
        ZT_Actor_ObjectiveTracker_Neighbours::Set(nullptr);
        ZT_Challenge_Activation_Neighbours::Set(nullptr);
        ZT_Challenge_Activation_Handler::ResetValues();
        // Two tests switch to the client side; this restores the server role for whatever runs
        // next.
        ZT_Core::SetIsServer(true);
        Tracker::Test_Reset();
        ZT_Settings::s_xBaseMissionHashID = 0;
        Tolva_ObjectiveTestSupport::Fixture::TearDown();
        Tolva_Blueprint_System::Shutdown();
    }
    // Builds a client objective by way of a temporary server one. The server object dies on
    // return, so afterwards no server objective with this guid is left, and the client knows what
    // the stream brought plus the blueprint and state set below. The reference returned stays good
    // when more objectives are added, because the vector holds pointers.
    ZT_ClientEntity_Objective& Objective(Spec const& rxSpec)
    {
        ZT_ServerEntity_Objective xServer(rxSpec.uGuid);
        xServer.SetBlueprint(kuType, rxSpec.uBlueprint);
        xServer.SetChallenge(rxSpec.bChallenge);
        xServer.SetNumber(rxSpec.uNumber);
        // The statistic, target and display type must be on the blueprint before
        // PostLoadInitialise, which is the step that lets the server objective take them up.
        if (rxSpec.bChallenge)
        {
            Tolva_Blueprint& rxBP = ZT_TestBlueprints::Add(kuType, rxSpec.uBlueprint);
            ZT_TestBlueprints::Set(rxBP, ZT_Objective_Statistic_Manager::kuParamStatistic, 0x5717u);
            ZT_TestBlueprints::Set(rxBP, ZT_Objective_Statistic_Manager::kuParamTarget, rxSpec.fTarget);
            ZT_TestBlueprints::Set(rxBP, ZT_Objective_Statistic_Manager::kuParamDisplayType, rxSpec.iDisplayType);
            xServer.PostLoadInitialise();
        }
        xServer.SetDisplayFlags(false, false, rxSpec.bHidden, rxSpec.bOptional);
        xServer.SetPresentation(rxSpec.bHidden, rxSpec.bNoNotification, rxSpec.bSpecial);
        for (unsigned int const uMarker : rxSpec.xMarkers)
            xServer.AddMarker(uMarker);
        m_xObjectives.push_back(std::make_unique<ZT_ClientEntity_Objective>(rxSpec.uGuid));
        ZT_ClientEntity_Objective& rxClient = *m_xObjectives.back();
        EXPECT_TRUE(ReadCreate(rxClient, CreateStream(xServer)));
        // The hash is set even when no such blueprint exists; the "no blueprint" case uses 0xDEAD
        // to get an objective whose lookup fails.
        rxClient.SetBlueprint(kuType, rxSpec.uBlueprint);
        rxClient.SetStatus(rxSpec.uState);
        return rxClient;
    }
    // Makes a client marker through the create stream. bChild says that the marker has a parent,
    // while xChildren lists the guids below it; the two are separate facts, so a family needs both
    // sides filled in.
    ZT_ClientEntity_ObjectiveMarker& Marker(unsigned int uGuid, bool bChild, std::vector<uint32_t> const& xChildren, bool bArea = false,
                                            float fRange = 0.0f)
    {
        ZT_ServerEntity_ObjectiveMarker xServer(uGuid);
        xServer.GetPresentation().bMysteryZone = bArea;
        xServer.SetRange(fRange);
        xServer.GetPresentation().bHasParentMarker = bChild;
        xServer.GetChildMarkerGuids() = xChildren;
        m_xMarkers.push_back(std::make_unique<ZT_ClientEntity_ObjectiveMarker>(uGuid));
        EXPECT_TRUE(ReadCreate(*m_xMarkers.back(), CreateStream(xServer)));
        return *m_xMarkers.back();
    }
    Tracker& Make()
    {
        // The new tracker is built before the assignment deletes the old one, so for a moment both
        // exist. References from an earlier call are dead afterwards.
        m_pxTracker = std::make_unique<Tracker>(77u);
        return *m_pxTracker;
    }
    // The mission's objective list with one primary group.
    static void Mission(int iPrimaryGroups, int iOptionalGroups)
    {
        // The mission names this blueprint as its parent, so it has to exist when the links are
        // made below.
        Tolva_Blueprint& rxBase = ZT_TestBlueprints::Add(kuType, kuBase);
        (void)rxBase;
        Tolva_Blueprint& rxMission = ZT_TestBlueprints::Add(kuType, kuMissionName);
        rxMission.SetHashIDs(kuMissionName, kuBase);
        ZT_TestBlueprints::Set(rxMission, 0xEB6CAB98u, kuMissionHash);
        // The counts are stored as given, even negative or huge, which is what the bounds test
        // needs.
        ZT_TestBlueprints::Set(rxMission, 0x1A7DF931u, iPrimaryGroups);
        ZT_TestBlueprints::Set(rxMission, 0xBB245DB9u, iOptionalGroups);
        // Just primary group 0 gets a blueprint, however many groups the count claims.
        Tolva_Blueprint& rxGroup = ZT_TestBlueprints::Add(kuType, Tolva_ConcatenateHashID(kuMissionName, "_Primary0"));
        ZT_TestBlueprints::Set(rxGroup, 0x88E593F2u, kuGroupKey);
        // Linking comes last, when the mission, its parent and the group are in place.
        Tolva_Blueprint_System::EstablishAllLinkage(kuType);
    }
    // Makes a blueprint for an objective in the one primary group. A higher iSortOrder puts the
    // objective nearer the top of the list.
    static Tolva_Blueprint& GroupedObjectiveBlueprint(unsigned int uHash, int iSortOrder)
    {
        Tolva_Blueprint& rxBP = ZT_TestBlueprints::Add(kuType, uHash);
        ZT_TestBlueprints::Set(rxBP, 0x88E593F2u, kuGroupKey);
        ZT_TestBlueprints::Set(rxBP, 0x969A70CEu, iSortOrder);
        return rxBP;
    }
    // The row kinds from top to bottom: 0 is the category header, 2 a group header, 3 an objective
    // and 6 the footer. One comparison of this list checks the layout of the whole list box.
    static std::vector<int> Templates()
    {
        std::vector<int> xOut;
        for (ZT_Objective_ListBox_Entry const& rxEntry : Tracker::GetListboxEntries())
            xOut.push_back(rxEntry.ucTemplate);
        return xOut;
    }

    Recorder m_xRecorder;
    ActivationRecorder m_xActivation;
    std::vector<std::unique_ptr<ZT_ClientEntity_Objective>> m_xObjectives;
    std::vector<std::unique_ptr<ZT_ClientEntity_ObjectiveMarker>> m_xMarkers;
    std::unique_ptr<Tracker> m_pxTracker;
};
}   // namespace zt_objectivetracker_test

using ZT_ObjectiveTrackerTest = zt_objectivetracker_test::Fixture;

// A new objective notifies by state, category and flag; hidden ones only with
// the special flag, silent ones never; nothing without its blueprint.
TEST_F(ZT_ObjectiveTrackerTest, NewObjectivesNotifyByStateAndFlag)
{
    using namespace zt_objectivetracker_test;
    // One objective and the notifications its first report must raise, in order; an empty list
    // means that it stays silent.
    struct Case
    {
        char const* szName;
        Spec xSpec;
        std::vector<unsigned int> xExpected;
    };
    Case const axCases[] = {
        {"ready primary", {.uGuid = 6001}, {Tracker::kuNoteNewPrimary}},
        {"ready optional", {.uGuid = 6002, .bOptional = true}, {Tracker::kuNoteNewOptional}},
        {"special", {.uGuid = 6003, .bSpecial = true}, {Tracker::kuNoteSpecial}},
        {"hidden", {.uGuid = 6004, .bHidden = true}, {}},
        {"hidden special", {.uGuid = 6005, .bHidden = true, .bSpecial = true}, {Tracker::kuNoteSpecial}},
        {"silent", {.uGuid = 6006, .bNoNotification = true}, {}},
        {"complete primary", {.uGuid = 6007, .uState = TOLVA_OBJECTIVE_STATE_COMPLETE}, {Tracker::kuNoteCompletePrimary}},
        {"complete optional", {.uGuid = 6008, .uState = TOLVA_OBJECTIVE_STATE_COMPLETE, .bOptional = true}, {Tracker::kuNoteCompleteOptional}},
        {"failed", {.uGuid = 6009, .uState = TOLVA_OBJECTIVE_STATE_FAILED}, {Tracker::kuNoteFailed}},
        {"no blueprint", {.uGuid = 6010, .uBlueprint = 0xDEADu}, {}},
    };
    for (Case const& rxCase : axCases)
    {
        SCOPED_TRACE(rxCase.szName);
        m_xRecorder.xQueued.clear();
        // A fresh tracker per case, so that no objective from the case before takes part.
        Tracker& rxTracker = Make();
        ZT_ClientEntity_Objective& rxObjective = Objective(rxCase.xSpec);
        // The third argument carries the state. The last one is 0 when an objective is first
        // reported; the tests of later changes pass 1.
        rxTracker.HandleObjectiveChanged(&rxObjective, false, rxCase.xSpec.uState, 0);
        EXPECT_EQ(rxCase.xExpected, m_xRecorder.xQueued);
    }
}

// Skipped shows as failed without a notification; failed notifies; a ready
// change is an update (the special flag's own kind when set).
TEST_F(ZT_ObjectiveTrackerTest, ChangesOfState)
{
    using namespace zt_objectivetracker_test;
    Tracker& rxTracker = Make();
    ZT_ClientEntity_Objective& rxA = Objective({.uGuid = 6101});
    ZT_ClientEntity_Objective& rxB = Objective({.uGuid = 6102});
    rxTracker.HandleObjectiveChanged(&rxA, false, TOLVA_OBJECTIVE_STATE_READY, 0);
    rxTracker.HandleObjectiveChanged(&rxB, false, TOLVA_OBJECTIVE_STATE_READY, 0);
    // The two arrivals queued their own notifications, which would hide what the changes below
    // add.
    m_xRecorder.xQueued.clear();

    rxA.SetStatus(TOLVA_OBJECTIVE_STATE_SKIPPED);
    // A skipped objective is kept with the failed state and loses its tracked flag, yet raises
    // nothing, unlike the real failure of the second objective further down.
    rxTracker.HandleObjectiveChanged(&rxA, false, TOLVA_OBJECTIVE_STATE_SKIPPED, 1);
    ASSERT_NE(nullptr, rxTracker.GetObjectiveFromIndex(0, 0));
    EXPECT_EQ(TOLVA_OBJECTIVE_STATE_FAILED, rxTracker.GetObjectiveFromIndex(0, 0)->uState);
    EXPECT_FALSE(rxTracker.GetObjectiveFromIndex(0, 0)->bTracked);
    EXPECT_TRUE(m_xRecorder.xQueued.empty());

    // The client objective itself still says ready; the state passed in is what decides the
    // notification.
    rxTracker.HandleObjectiveChanged(&rxB, false, TOLVA_OBJECTIVE_STATE_FAILED, 1);
    EXPECT_EQ((std::vector<unsigned int>{Tracker::kuNoteFailed}), m_xRecorder.xQueued);
    m_xRecorder.xQueued.clear();
    rxTracker.HandleObjectiveChanged(&rxB, false, TOLVA_OBJECTIVE_STATE_READY, 1);
    EXPECT_EQ((std::vector<unsigned int>{Tracker::kuNoteUpdated}), m_xRecorder.xQueued);
    m_xRecorder.xQueued.clear();
    // The same ready change with the second argument true is taken in without a notification.
    rxTracker.HandleObjectiveChanged(&rxB, true, TOLVA_OBJECTIVE_STATE_READY, 1);
    EXPECT_TRUE(m_xRecorder.xQueued.empty());
    // The pair (5, 0) names no objective, and the answer is null.
    EXPECT_EQ(nullptr, rxTracker.GetObjectiveFromIndex(5, 0));
}

// Hidden leaves the tracked list, shown returns at its front; the list holds
// at most 24 guids and never one twice.
TEST_F(ZT_ObjectiveTrackerTest, TrackedList)
{
    using namespace zt_objectivetracker_test;
    Tracker& rxTracker = Make();
    ZT_ClientEntity_Objective& rxA = Objective({.uGuid = 6201});
    ZT_ClientEntity_Objective& rxB = Objective({.uGuid = 6202});
    rxTracker.HandleObjectiveChanged(&rxA, false, TOLVA_OBJECTIVE_STATE_READY, 0);
    rxTracker.HandleObjectiveChanged(&rxB, false, TOLVA_OBJECTIVE_STATE_READY, 0);
    ASSERT_EQ(2u, Tracker::GetTrackedList().GetCount());
    // The newest arrival is at the front, the reverse of the display list, where the first arrival
    // keeps index 0.
    EXPECT_EQ(6202u, Tracker::GetTrackedList()[0]);

    // The flag is changed on the client entity as well as on the display objective, so that the
    // two agree when the tracker looks.
    rxA.ApplyPresentation(true, false, 0.0f, 0.0f);
    rxTracker.SetDisplayObjectiveHidden(rxA, true);
    EXPECT_FALSE(Tracker::IsObjectiveInTrackedList(6201));
    rxTracker.SetDisplayObjectiveHidden(rxA, false);
    // Coming back counts as new: 6201 was behind 6202 before it was hidden and is in front of it
    // now.
    EXPECT_EQ(6201u, Tracker::GetTrackedList()[0]);

    // 40 additions of 30 different guids, 7000 to 7029, the last ten being repeats. That overfills
    // the 24 places and offers duplicates at the same time.
    for (unsigned int u = 0; u < 40; ++u)
        Tracker::AddObjectiveToTrackedList(7000 + u % 30);
    EXPECT_EQ(Tracker::kuMaxTracked, Tracker::GetTrackedList().GetCount());
    for (unsigned int u = 0; u < Tracker::GetTrackedList().GetCount(); ++u)
        for (unsigned int v = u + 1; v < Tracker::GetTrackedList().GetCount(); ++v)
            EXPECT_NE(Tracker::GetTrackedList()[u], Tracker::GetTrackedList()[v]);

    // Toggling: index inside the primary list and ready only.
    EXPECT_TRUE(rxTracker.ToggleObjectiveTracked(0));
    // A ready objective is tracked from its arrival, so the first toggle switches it off.
    EXPECT_FALSE(rxTracker.GetObjectiveFromIndex(0, 0)->bTracked);
    // Two primary objectives exist, so index 2 is the first one outside the list.
    EXPECT_FALSE(rxTracker.ToggleObjectiveTracked(2));
    EXPECT_FALSE(rxTracker.ToggleObjectiveTracked(5));
}

// A child marker prioritises its parent and the parent's children; the local
// request is sent; the partner's leaves the local markers alone; a reset
// clears the flags.
TEST_F(ZT_ObjectiveTrackerTest, ChildMarkerPrioritisesParentAndSiblings)
{
    using namespace zt_objectivetracker_test;
    // 901 is the parent of 902 and 903, and 904 stands alone. All four belong to one objective, so
    // what follows depends on the family and not on membership of the objective.
    Marker(901, false, {902, 903});
    Marker(902, true, {});
    Marker(903, true, {});
    Marker(904, false, {});
    Tracker& rxTracker = Make();
    ZT_ClientEntity_Objective& rxObjective = Objective({.uGuid = 6301, .xMarkers = {901, 902, 903, 904}});
    rxTracker.HandleObjectiveChanged(&rxObjective, false, TOLVA_OBJECTIVE_STATE_READY, 0);

    // The request names the child 902, yet 901, 902 and 903 become priorities while 904 does not.
    rxTracker.MakeObjectiveMarkerPriority(6301, 902, true, true);
    // One message goes out and it carries the marker that was asked for, not the parent or the
    // siblings.
    EXPECT_EQ((std::vector<std::string>{"6301/902/1"}), m_xRecorder.xSent);
    ZT_PriorityInfo const& rxLocal = rxTracker.GetPriorityInfo(true);
    EXPECT_EQ(3u, rxLocal.uNumMarkers);
    for (unsigned int const uMarker : {901u, 902u, 903u})
        EXPECT_TRUE(rxTracker.IsMarkerPriority(6301, uMarker, 0, true)) << uMarker;
    EXPECT_FALSE(rxTracker.IsMarkerPriority(6301, 904, 0, true));
    // The third argument has to match as well: with 3 in place of 0 the same marker is no
    // priority.
    EXPECT_FALSE(rxTracker.IsMarkerPriority(6301, 901, 3, true));
    EXPECT_TRUE(rxTracker.IsObjectivePriority(6301, 0, true));
    // Local and partner priorities are kept in two separate records; nothing has been entered for
    // the partner yet.
    EXPECT_FALSE(rxTracker.IsObjectivePriority(6301, 0, false));
    EXPECT_EQ(&rxObjective, rxTracker.FindObjectiveToDisplayAsCurrent());

    // The last argument false marks the partner's choice. It is recorded but not sent, so the
    // number of sent messages stays at one; sending it on would return the partner's own news to
    // the partner.
    rxTracker.MakeObjectiveMarkerPriority(6301, 904, true, false);
    EXPECT_EQ(1u, m_xRecorder.xSent.size());
    EXPECT_TRUE(rxTracker.IsMarkerPriority(6301, 904, 0, false));
    EXPECT_TRUE(rxTracker.IsMarkerPriority(6301, 901, 0, true));

    // The HUD handler's statics answer only for a live handler.
    EXPECT_FALSE(ZT_Actor_HUDHandler::IsObjectivePriorityForLocalPlayer(6301, 0));
    // A tracker exists in this test, but no HUD handler does, so the static questions answer no
    // even for a marker that is a priority.
    EXPECT_FALSE(ZT_Actor_HUDHandler::IsMarkerPriorityForCoopPartner(6301, 904, 0));

    rxTracker.ResetPriorityInfo(true);
    EXPECT_FALSE(rxTracker.IsMarkerPriority(6301, 901, 0, true));
    // The reset also clears the flag on the display markers, but spares 904, which the partner
    // still holds.
    EXPECT_FALSE(rxTracker.GetObjectiveFromIndex(0, 0)->FindMarker(901)->bPriority);
    EXPECT_TRUE(rxTracker.GetObjectiveFromIndex(0, 0)->FindMarker(904)->bPriority);
}

// Rows: a category header, the group header, objectives by sort order (equal
// orders keep their order), the footer; the
// counts and the console's total follow the rows.
TEST_F(ZT_ObjectiveTrackerTest, ListboxRowsByGroupAndSortOrder)
{
    using namespace zt_objectivetracker_test;
    // One primary group and no optional one, so the rows below can come from a single group.
    Mission(1, 0);
    GroupedObjectiveBlueprint(0xA1u, 1);
    GroupedObjectiveBlueprint(0xA2u, 5);
    ZT_ClientEntity_Objective& rxA = Objective({.uGuid = 6401, .uBlueprint = 0xA1u});
    ZT_ClientEntity_Objective& rxB = Objective({.uGuid = 6402, .uState = TOLVA_OBJECTIVE_STATE_COMPLETE, .uBlueprint = 0xA2u});
    Tracker& rxTracker = Make();
    // No change was reported to this tracker; Initialise finds the two objectives that already
    // exist and builds the rows from them.
    rxTracker.Initialise();
    EXPECT_EQ((std::vector<int>{0, 2, 3, 3, 6}), Templates());
    ASSERT_EQ(5u, Tracker::GetListboxEntries().GetCount());
    // The larger sort order comes first: 6402 has 5 and 6401 has 1. Creation order would have
    // given the opposite.
    EXPECT_EQ(6402u, Tracker::GetListboxEntries()[2].uObjectiveGuid);
    EXPECT_EQ(6401u, Tracker::GetListboxEntries()[3].uObjectiveGuid);
    // Rows without an objective carry 999 in place of a guid. That is why a search for 999 further
    // down must give ~0 and not this header.
    EXPECT_EQ(999u, Tracker::GetListboxEntries()[1].uObjectiveGuid);
    EXPECT_EQ(kuGroupKey, Tracker::GetListboxEntries()[1].uTitleHash);
    // Completed objectives count in the total as well, so two in all and one of them done.
    EXPECT_EQ(2u, Tracker::GetTotalPrimaryObjectives());
    EXPECT_EQ(1u, Tracker::GetPrimaryObjectivesCompleted());
    EXPECT_EQ(3u, Tracker::GetIndexFromGuid(6401));
    EXPECT_EQ(~0u, Tracker::GetIndexFromGuid(999));

    // The console has to be up before the tracker can register its commands, and the commands are
    // removed again before it shuts down.
    Tolva_CommandConsole::EarlyInitialise();
    Tracker::AddCmdsAndVars();
    Tolva_CommandConsole_TestSupport::ClearStore();
    Tolva_CommandConsole::Execute(L"ZT.HUD.ObjectiveTracker.TotalPrimaryObjectives");
    EXPECT_TRUE(Tolva_CommandConsole_TestSupport::StoredLinesContain("2"));
    Tolva_CommandConsole_TestSupport::ClearStore();
    // Six calls print four lines. The group is not complete (0), the row past the end and the type
    // past the end print nothing and return false, row 2 is in state 2 (1), then the ready row 3
    // gives 0 and the completed row 2 gives -1.
    EXPECT_TRUE(Tracker::PopulateIsObjectiveGroupComplete(1));
    EXPECT_FALSE(Tracker::PopulateEntryTemplate(30));
    EXPECT_FALSE(Tracker::PopulateObjectiveType(5));
    EXPECT_TRUE(Tracker::PopulateIsObjectiveInState(2, 2));
    EXPECT_TRUE(rxTracker.PopulateObjectiveState(3));
    EXPECT_TRUE(rxTracker.PopulateObjectiveState(2));
    EXPECT_EQ((std::vector<std::wstring>{L"0", L"1", L"0", L"-1"}), Tolva_CommandConsole_TestSupport::TakeLines());
    Tracker::RemoveCmdsAndVars();
    Tolva_CommandConsole::Shutdown();

    // A hidden objective leaves its row; a group all hidden gets no headers.
    rxTracker.SetDisplayObjectiveHidden(rxA, true);
    // Hiding does not rebuild the rows by itself here; the test asks for it before looking.
    rxTracker.BuildListboxEntries();
    EXPECT_EQ((std::vector<int>{0, 2, 3, 6}), Templates());
    rxTracker.SetDisplayObjectiveHidden(rxB, true);
    rxTracker.BuildListboxEntries();
    // With both objectives hidden, the category header and the footer go too, not just the group's
    // rows.
    EXPECT_TRUE(Templates().empty());
}

// The objectives list box's selected row names its group's heading (the
// nearest group header at or above it) and its own description; nothing
// for no selection, a row past the list, a header's missing description or
// (by default) without the live HUD handler.
TEST_F(ZT_ObjectiveTrackerTest, TheSelectedListboxRowGivesItsGroupHeadingAndDescription)
{
    using namespace zt_objectivetracker_test;
    constexpr unsigned int kuPage = 0x16901u, kuTitle = 0x16902u, kuDescription = 0x16903u;
    // Overrides the selection alone, so heading and description come from the base class's own
    // code working on the tracker's rows.
    struct Selection : ZT_HUD_ConsoleNeighbours
    {
        int GetSelectedObjectiveEntry() override { return m_iSelected; }
        int m_iSelected = -1;
    } xSelection;
    auto* const pxPage = new Tolva_HashedLocalisedText_Page(8, 64);
    // The longest texts, "Recover" and "Find it", have 7 characters, which with the terminator
    // fill the 8 allocated. Longer ones would write past the end.
    for (auto const& [uHash, wszText] : {std::pair{kuGroupKey, L"Recover"}, std::pair{kuTitle, L"Radio"}, std::pair{kuDescription, L"Find it"}})
        pxPage->AddString(uHash, std::wcscpy(pxPage->AllocateChars(8), wszText));
    ASSERT_TRUE(Tolva_HashedLocalisedText::StorePage(kuPage, pxPage, true));
    Mission(1, 0);
    GroupedObjectiveBlueprint(0xA1u, 1);
    // Only this blueprint gets a description; the other objective lets the test see a row that has
    // a heading and no description.
    ZT_TestBlueprints::Set(GroupedObjectiveBlueprint(0xA2u, 5), ZT_ClientEntity_Objective::kuParamSubText, kuDescription);
    Objective({.uGuid = 6401, .uBlueprint = 0xA1u}).SetText(kuTitle, kuPage);
    ZT_ClientEntity_Objective& rxDescribed = Objective({.uGuid = 6402, .uBlueprint = 0xA2u});
    rxDescribed.ApplyBlueprintHash(0xA2u);
    rxDescribed.SetText(kuTitle, kuPage);
    Make().Initialise();
    ASSERT_EQ((std::vector<int>{0, 2, 3, 3, 6}), Templates());
    ASSERT_EQ(6402u, Tracker::GetListboxEntries()[2].uObjectiveGuid);

    // Asked before the replacement is installed, so these are the default answers.
    EXPECT_EQ(ZT_HUD_ConsoleNeighbours::Get().GetSelectedObjectiveEntry(), -1) << "no HUD handler";
    EXPECT_EQ(ZT_HUD_ConsoleNeighbours::Get().GetSelectedObjectiveHeading(), nullptr);
    ZT_HUD_ConsoleNeighbours::Set(&xSelection);
    struct Case
    {
        int iSelected;
        wchar_t const* wszHeading;
        wchar_t const* wszDescription;
    };
    // The rows are 0 category, 1 group header, 2 and 3 objectives, 4 footer. Row 4 still finds the
    // heading by walking up to row 1; -1 is no selection, and 5 is one past the end.
    for (Case const& c : {Case{2, L"Recover", L"Find it"}, Case{3, L"Recover", nullptr}, Case{1, L"Recover", nullptr},
                          Case{4, L"Recover", nullptr}, Case{-1, nullptr, nullptr}, Case{5, nullptr, nullptr}})
    {
        SCOPED_TRACE(c.iSelected);
        xSelection.m_iSelected = c.iSelected;
        wchar_t const* const wszHeading = xSelection.GetSelectedObjectiveHeading();
        wchar_t const* const wszDescription = xSelection.GetSelectedObjectiveDescription();
        // A string cannot be built from a null pointer, so both sides turn null into "-" before
        // they are compared.
        EXPECT_EQ(std::wstring(wszHeading ? wszHeading : L"-"), std::wstring(c.wszHeading ? c.wszHeading : L"-"));
        EXPECT_EQ(std::wstring(wszDescription ? wszDescription : L"-"), std::wstring(c.wszDescription ? c.wszDescription : L"-"));
    }
    // The replacement is a local object, so it is withdrawn before the test returns.
    ZT_HUD_ConsoleNeighbours::Set(nullptr);
    Tolva_HashedLocalisedText::Shutdown();
}

// The mission's group counts drive loops: a negative count makes no groups,
// a huge one is capped; neither hangs or reads outside.
TEST_F(ZT_ObjectiveTrackerTest, MissionGroupCountsAreBounded)
{
    using namespace zt_objectivetracker_test;
    for (int const iCount : {-5, 2147483647})
    {
        SCOPED_TRACE(iCount);
        // The blueprints are started afresh so that the second count does not meet the mission of
        // the first. This also drops the default blueprint from SetUp, which is then added again.
        Tolva_Blueprint_System::Shutdown();
        Tolva_Blueprint_System::Initialise();
        ZT_TestBlueprints::Add(kuType, kuObjectiveBP);
        Mission(iCount, iCount);
        GroupedObjectiveBlueprint(0xA1u, 0);
        // The low four bits give each pass its own guid: -5 gives 11, so 6511, and the largest int
        // gives 15, so 6515.
        Objective({.uGuid = 6500 + static_cast<unsigned int>(iCount & 0xF), .uBlueprint = 0xA1u});
        Tracker& rxTracker = Make();
        rxTracker.Initialise();
        // With a negative count there is no group and so no row at all. With the huge one the
        // single real group gives four: category header, group header, one objective and footer.
        EXPECT_EQ(iCount < 0 ? 0u : 4u, Tracker::GetListboxEntries().GetCount());
        // Both are emptied so that the next pass starts without this one's objective and tracker.
        m_xObjectives.clear();
        m_pxTracker.reset();
    }
}

// Icons by area, category, priority and the special flag.
TEST_F(ZT_ObjectiveTrackerTest, IconHashes)
{
    // Eleven rows: categories 0 and 1 go through the four pairs of area and priority with the
    // special flag off, category 2 is tried once, and the special flag once with and once without
    // an area.
    struct Case
    {
        bool bArea;
        unsigned int uCategory;
        bool bPrioritised, bSpecial;
        unsigned int uExpected;
    };
    Case const axCases[] = {
        {false, 0, true, true, 0x8AB9A5F5u},  {true, 1, false, true, 0x05C75E76u}, {true, 2, true, false, 0x539A7C63u},
        {true, 1, true, false, 0x07BDF08Bu},  {false, 1, true, false, 0x1AFE83DFu}, {true, 1, false, false, 0x27A65A0Cu},
        {false, 1, false, false, 0xFB4A4B60u}, {true, 0, true, false, 0xE9B88629u}, {false, 0, true, false, 0xEBC86381u},
        {true, 0, false, false, 0xBD8DECAAu}, {false, 0, false, false, 0xED3D0E02u},
    };
    for (Case const& rxCase : axCases)
        EXPECT_EQ(rxCase.uExpected,
                  ZT_Actor_ObjectiveTracker::GetObjectiveIconHash(rxCase.bArea, rxCase.uCategory, rxCase.bPrioritised, rxCase.bSpecial))
            << std::hex << rxCase.uExpected;
}

// The host decides from its lobby, else from the mission's completion; a
// checkpoint's value stands; the answer to a query waits for the decision; a
// client asks; a decision message under one byte is dropped with a line.
TEST_F(ZT_ObjectiveTrackerTest, ChallengeActivationDecisions)
{
    using H = ZT_Challenge_Activation_Handler;
    ZT_Core::SetIsServer(true);
    // Asked before any decision exists, so no answer may go out yet.
    H::MakeActivationResponse(0);
    EXPECT_TRUE(m_xActivation.xSent.empty());
    struct Case
    {
        bool bLobby, bLobbyCompleted, bMissionCompleted;
        char const* szSent;
    };
    // Without a lobby the mission's completion decides. With one, the lobby's flag decides even
    // against the mission, which is why the last two rows set the two flags to opposite values.
    Case const axCases[] = {{false, false, true, "8157/5/0 1"}, {false, false, false, "8157/5/0 0"},
                            {true, true, false, "8157/5/0 1"},  {true, false, true, "8157/5/0 0"}};
    for (Case const& rxCase : axCases)
    {
        // Forgets the decision of the case before, so that each case is decided from its own
        // flags.
        H::ResetValues();
        m_xActivation.xSent.clear();
        m_xActivation.bLobby = rxCase.bLobby;
        m_xActivation.bLobbyCompleted = rxCase.bLobbyCompleted;
        m_xActivation.bMissionCompleted = rxCase.bMissionCompleted;
        H::Host_MakeActivationDecision();
        EXPECT_EQ((std::vector<std::string>{rxCase.szSent}), m_xActivation.xSent);
    }
    // Reading a checkpoint stores its value but leaves the decision open; the loop's last decision
    // no longer counts as made.
    H::Host_HandleCheckpointReadFromChunk(true);
    EXPECT_FALSE(H::IsDecisionMade());
    m_xActivation.xSent.clear();
    // Lobby and mission both point to no here, so the 1 in the message below can only come from
    // the checkpoint.
    m_xActivation.bLobby = false;
    m_xActivation.bMissionCompleted = false;
    H::Host_MakeActivationDecision();
    // Now that a decision exists, the same call that was silent at the start does send an answer.
    H::MakeActivationResponse(0);
    ASSERT_EQ(2u, m_xActivation.xSent.size());
    EXPECT_EQ("8157/5/0 1", m_xActivation.xSent[0]);
    // Only the start of the line is fixed: the decision message to the same class; the rest is
    // left open.
    EXPECT_EQ(0u, m_xActivation.xSent[1].find("8157/5/"));

    // A client asks once its tracker starts; the host's operations do nothing there.
    ZT_Core::SetIsServer(false);
    m_xActivation.xSent.clear();
    Make().Initialise();
    // On a client this must do nothing, so the one message counted below is the question sent by
    // Initialise.
    H::Host_MakeActivationDecision();
    ASSERT_EQ(1u, m_xActivation.xSent.size());
    EXPECT_EQ(0u, m_xActivation.xSent[0].find("8158/0/"));

    Tolva_CommandConsole_TestSupport::ClearStore();
    H::ResetValues();
    // The message has no data at all. It is refused, the decision stays open, and the console line
    // names the message id.
    Tolva_Message xMessage;
    xMessage.usMsgID = H::kusMsgDecision;
    EXPECT_FALSE(H::HandleDecisionMessage(xMessage));
    EXPECT_FALSE(H::IsDecisionMade());
    EXPECT_TRUE(Tolva_CommandConsole_TestSupport::StoredLinesContain("0x8157"));
    // One byte is the shortest message accepted, and its value becomes the decision.
    unsigned char ucActive = 1;
    xMessage.pData = &ucActive;
    xMessage.uDataSize = 1;
    EXPECT_TRUE(H::HandleDecisionMessage(xMessage));
    EXPECT_TRUE(H::GetDecisionValue());
}

// Challenges: listed before any decision, sorted by number; a negative
// decision removes them and keeps new ones out; the tracked row toggles.
TEST_F(ZT_ObjectiveTrackerTest, ChallengeRowsAndNegativeDecision)
{
    using namespace zt_objectivetracker_test;
    using H = ZT_Challenge_Activation_Handler;
    // No objective groups, so the rows in this test come from challenges alone.
    Mission(0, 0);
    ZT_Core::SetIsServer(false);
    // Number 9 is created before number 3, so creation order and the expected order differ. The
    // targets match the best results entered below: a time, and a value outside the int range.
    Objective({.uGuid = 6601, .uBlueprint = 0xC1u, .bChallenge = true, .uNumber = 9, .iDisplayType = 0, .fTarget = 125.0f});
    Objective({.uGuid = 6602, .uBlueprint = 0xC2u, .bChallenge = true, .uNumber = 3, .iDisplayType = 2, .fTarget = 3e9f});
    m_xRecorder.xBest[9] = 125.0f;
    m_xRecorder.xBest[3] = -3e9f;
    Tracker& rxTracker = Make();
    // Lets the recorder pass DisableChallenges on; without this link the negative decision below
    // would not reach the tracker.
    m_xActivation.pxTracker = &rxTracker;
    rxTracker.Initialise();
    ASSERT_EQ(2u, Tracker::GetChallengeListboxEntries().GetCount());
    // Sorted by number: 3 is row 0 and 9 is row 1.
    EXPECT_EQ(6602u, Tracker::GetChallengeListboxEntries()[0].uObjectiveGuid);
    EXPECT_EQ(2u, Tracker::GetTotalChallenges());

    // Times print as minutes and two-digit seconds; numbers past the int range clamp.
    Tolva_CommandConsole_TestSupport::ClearStore();
    // Row 1 prints first: 125 seconds are 2 minutes and 5 seconds, hence "2:05". Row 0 holds -3e9,
    // below the smallest int, and prints that smallest int. The two calls with rows past the end
    // print nothing, so three lines remain.
    EXPECT_TRUE(Tracker::Listbox_PopulateBestScore(1));
    EXPECT_TRUE(Tracker::Listbox_PopulateBestScore(0));
    EXPECT_TRUE(Tracker::Listbox_HasChallengeBeenBeatenBefore(0));
    EXPECT_FALSE(Tracker::Listbox_PopulateBestScore(2));
    EXPECT_FALSE(Tracker::Listbox_PopulateChallengeState(5));
    EXPECT_EQ((std::vector<std::wstring>{L"2:05", L"-2147483648", L"1"}), Tolva_CommandConsole_TestSupport::TakeLines());

    // At most one challenge is tracked. Toggling row 1 tracks it, toggling row 0 moves the
    // tracking there, and toggling row 0 again leaves none, which shows as index -1.
    EXPECT_TRUE(Tracker::Listbox_ToggleChallengeTracked(1));
    EXPECT_EQ(1, Tracker::GetTrackedChallengeIndex());
    EXPECT_TRUE(Tracker::Listbox_ToggleChallengeTracked(0));
    EXPECT_EQ(0, Tracker::GetTrackedChallengeIndex());
    EXPECT_FALSE(Tracker::GetChallengeListboxEntries()[1].bTracked);
    EXPECT_TRUE(Tracker::Listbox_ToggleChallengeTracked(0));
    EXPECT_FALSE(Tracker::AreAnyChallengesTracked());
    EXPECT_EQ(-1, Tracker::GetTrackedChallengeIndex());

    // A single zero byte is a valid message that says no.
    unsigned char ucInactive = 0;
    Tolva_Message xMessage;
    xMessage.pData = &ucInactive;
    xMessage.uDataSize = 1;
    EXPECT_TRUE(H::HandleDecisionMessage(xMessage));
    EXPECT_EQ(0u, rxTracker.GetObjectiveList(Tracker::ZT_OBJECTIVE_CATEGORY_CHALLENGE)->GetCount());
    // This challenge arrives after the refusal and must not get into the list, even though it is
    // ready.
    ZT_ClientEntity_Objective& rxLate = Objective({.uGuid = 6603, .uBlueprint = 0xC3u, .bChallenge = true, .uNumber = 4});
    rxTracker.HandleObjectiveChanged(&rxLate, false, TOLVA_OBJECTIVE_STATE_READY, 0);
    EXPECT_EQ(0u, rxTracker.GetObjectiveList(Tracker::ZT_OBJECTIVE_CATEGORY_CHALLENGE)->GetCount());
    // The rows are static and still those from before, so they are rebuilt before being counted.
    rxTracker.BuildChallengeListboxEntries();
    EXPECT_EQ(0u, Tracker::GetChallengeListboxEntries().GetCount());
}

// The report waits for exactly five challenges, takes a baseline first, then
// every 0.33 s sends each statistic's change with the objective's guid.
TEST_F(ZT_ObjectiveTrackerTest, ChallengeStatisticsReport)
{
    using namespace zt_objectivetracker_test;
    EXPECT_EQ(Tolva_GetHashID("Stats"), Tracker::kuTypeStats);
    // The same hash Objective() writes as the statistic of a challenge, so the challenges'
    // statistic can be found.
    ZT_TestBlueprints::Add(Tracker::kuTypeStats, 0x5717u);
    std::vector<ZT_ClientEntity_Objective*> xChallenges;
    for (unsigned int u = 0; u < 5; ++u)
        xChallenges.push_back(&Objective({.uGuid = 7101 + u, .uBlueprint = 0xD0u + u, .bChallenge = true, .uNumber = u}));
    // First four challenges, then five, with a new tracker for each count. The break leaves the
    // tracker with five in m_pxTracker for the rest of the test.
    for (unsigned int const uCount : {4u, 5u})
    {
        Tracker& rxTracker = Make();
        for (unsigned int u = 0; u < uCount; ++u)
            rxTracker.HandleObjectiveChanged(xChallenges[u], false, TOLVA_OBJECTIVE_STATE_READY, 0);
        ASSERT_EQ(uCount, rxTracker.GetObjectiveList(Tracker::ZT_OBJECTIVE_CATEGORY_CHALLENGE)->GetCount());
        if (uCount == 5)
            break;
        // Ten ticks of 0.5 s are 5 s, many times the interval, so the silence is due to the
        // missing fifth challenge and not to time.
        for (unsigned int uTick = 0; uTick < 10; ++uTick)
            rxTracker.UpdateChallengeObjectivesStatValues(0.5f);
        EXPECT_TRUE(m_xRecorder.xReports.empty());
    }
    Tracker& rxTracker = *m_pxTracker;
    m_xRecorder.fStatistic = 2.0f;
    // The first pass with five challenges notes the value 2 and sends nothing; without it the
    // first report would contain everything gathered before.
    rxTracker.UpdateChallengeObjectivesStatValues(1.0f);   // the baseline
    EXPECT_TRUE(m_xRecorder.xReports.empty());
    m_xRecorder.fStatistic = 5.0f;
    // 0.1 s is below 0.33 s; the next step brings the sum to 0.6 s and the report is due.
    rxTracker.UpdateChallengeObjectivesStatValues(0.1f);   // not yet due
    EXPECT_TRUE(m_xRecorder.xReports.empty());
    rxTracker.UpdateChallengeObjectivesStatValues(0.5f);
    ASSERT_EQ(1u, m_xRecorder.xReports.size());
    std::vector<unsigned char> const& rxReport = m_xRecorder.xReports[0];
    unsigned int uGuid = 0;
    float fDelta = 0.0f;
    // The first guid is at byte 0 and the first change at byte 20, which leaves room for five
    // guids of 4 bytes before it. Copying avoids reading an int or a float through a byte pointer.
    // The change is 5 - 2 = 3.
    std::memcpy(&uGuid, rxReport.data(), 4);
    std::memcpy(&fDelta, rxReport.data() + 20, 4);
    EXPECT_EQ(7101u, uGuid);
    EXPECT_FLOAT_EQ(3.0f, fDelta);
    // Byte 60 holds the index of the player in the lobby.
    EXPECT_EQ(0, rxReport[60]);
}

// Markers show for the display time, then only while the view is not quiet
// (binoculars) unless prioritised; in the initial area nothing shows.
TEST_F(ZT_ObjectiveTrackerTest, MarkersShowByTimerViewAndPriority)
{
    using namespace zt_objectivetracker_test;
    Marker(1201, false, {});
    Marker(1202, false, {});
    Tracker& rxTracker = Make();
    ZT_ClientEntity_Objective& rxObjective = Objective({.uGuid = 7201, .xMarkers = {1201, 1202}});
    rxTracker.HandleObjectiveChanged(&rxObjective, false, TOLVA_OBJECTIVE_STATE_READY, 0);
    rxTracker.HandleInput();   // no current-objective notification at the front
    // The arrival is still pending, and that is what keeps the view from being quiet for the
    // display time.
    EXPECT_EQ(1u, rxTracker.GetPendingNewObjectives());
    // Four steps of 1 s stay within the display time; the two after them go past it.
    for (unsigned int u = 0; u < 4; ++u)
        rxTracker.ThreadedUpdate();
    EXPECT_TRUE(rxTracker.IsMarkerShowing(1201));
    rxTracker.ThreadedUpdate();
    rxTracker.ThreadedUpdate();
    // When the time is over, the pending arrivals are dropped and the marker without priority
    // disappears.
    EXPECT_EQ(0u, rxTracker.GetPendingNewObjectives());
    EXPECT_FALSE(rxTracker.IsMarkerShowing(1201));
    // Looking through binoculars brings the marker back with no timer running.
    m_xRecorder.bBinoculars = true;
    rxTracker.ThreadedUpdate();
    EXPECT_TRUE(rxTracker.IsMarkerShowing(1201));
    m_xRecorder.bBinoculars = false;
    // The view is quiet again, so the two markers now differ just in priority: 1202 stays, 1201
    // goes.
    rxTracker.MakeObjectiveMarkerPriority(7201, 1202, true, true);
    rxTracker.ThreadedUpdate();
    EXPECT_FALSE(rxTracker.IsMarkerShowing(1201));
    EXPECT_TRUE(rxTracker.IsMarkerShowing(1202));
    // The initial area beats even a priority.
    m_xRecorder.bInitialArea = true;
    rxTracker.ThreadedUpdate();
    EXPECT_FALSE(rxTracker.IsMarkerShowing(1202));
    EXPECT_FALSE(rxTracker.IsMarkerShowing(999));

    // A marker made later joins its objective as the new marker; its
    // destruction takes it out of the priorities too.
    Marker(1203, false, {});
    // The client marker has to exist before this call so that the tracker can find it by its guid.
    rxTracker.SetNewObjectiveMarker(7201, 1203);
    ASSERT_NE(nullptr, rxTracker.GetNewMarker());
    EXPECT_EQ(1203u, rxTracker.GetNewMarker()->uMarkerGuid);
    rxTracker.HandleObjectiveMarkerDestruction(1203);
    EXPECT_EQ(nullptr, rxTracker.GetNewMarker());
    // 1202 held the one local priority, so its destruction empties that record. Of three markers,
    // 1201 is the one left.
    rxTracker.HandleObjectiveMarkerDestruction(1202);
    EXPECT_EQ(0u, rxTracker.GetPriorityInfo(true).uNumMarkers);
    EXPECT_EQ(1u, rxTracker.GetObjectiveFromIndex(0, 0)->xMarkers.GetCount());
}

// The local player's priority is stored on the host's server objective,
// so display objectives made later start with their markers prioritised;
// taking it back clears the flag. Without the server objective nothing is
// kept.
TEST_F(ZT_ObjectiveTrackerTest, ThePriorityIsKeptOnTheHostsServerObjective)
{
    using namespace zt_objectivetracker_test;
    Marker(1501, false, {});
    ZT_ClientEntity_Objective& rxObjective = Objective({.uGuid = 7501, .xMarkers = {1501}});
    // The recorder does not override GetStoredPriority, so the base class's lookup of the host's
    // objective runs here.
    ZT_Actor_ObjectiveTracker_Neighbours& rxN = ZT_Actor_ObjectiveTracker_Neighbours::Get();
    Tracker* pxTracker = &Make();
    pxTracker->HandleObjectiveChanged(&rxObjective, false, TOLVA_OBJECTIVE_STATE_READY, 0);
    pxTracker->MakeObjectiveMarkerPriority(7501, 1501, true, true);
    // Objective() has already destroyed its temporary server objective, so there was nothing to
    // store the priority on.
    EXPECT_FALSE(rxN.GetStoredPriority(7501));
    {
        // While this object lives, its guid can be found on the host; the braces end its life
        // before the last check.
        ZT_ServerEntity_Objective xHost(7501);
        pxTracker->MakeObjectiveMarkerPriority(7501, 1501, true, true);
        EXPECT_TRUE(xHost.GetPriority());
        EXPECT_TRUE(rxN.GetStoredPriority(7501));
        // The new tracker knows nothing of the old one's priorities, so the flag on its marker can
        // only have been read from the host objective.
        pxTracker = &Make();
        pxTracker->HandleObjectiveChanged(&rxObjective, false, TOLVA_OBJECTIVE_STATE_READY, 0);
        EXPECT_TRUE(pxTracker->GetObjectiveFromIndex(0, 0)->xMarkers.GetHead()->m_xData.bPriority);
        // Taking the priority back has to reach the host as well, or the next tracker would start
        // with it again.
        pxTracker->MakeObjectiveMarkerPriority(7501, 1501, false, true);
        EXPECT_FALSE(xHost.GetPriority());
    }
    // The host objective is gone, and with it the stored answer.
    EXPECT_FALSE(rxN.GetStoredPriority(7501));
}

// Standing in an area marker's range makes its objective the nearby one and
// raises the nearby notification; on the authentic settings the marker
// itself stays hidden.
TEST_F(ZT_ObjectiveTrackerTest, NearbyObjective)
{
    using namespace zt_objectivetracker_test;
    // Puts the local player at the origin for the markers' own range check, which does not ask the
    // tracker's recorder.
    struct Here final : ZT_ObjectiveMarker_Neighbours
    {
        bool GetLocalPlayerActorPosition(Tolva_Vector_3& rxPosition) const override
        {
            rxPosition = Tolva_Vector_3(0.0f, 0.0f, 0.0f);
            return true;
        }
    } xHere;
    ZT_ObjectiveMarker_Neighbours::Install(&xHere);
    for (unsigned int const uSetting : {0u, Tracker::kuHUDSettingAuthentic})
    {
        SCOPED_TRACE(uSetting);
        m_xRecorder.xQueued.clear();
        m_xRecorder.uHUDSetting = uSetting;
        // The marker of the pass before goes first, because the same guid is made again.
        m_xMarkers.clear();
        // Left at its starting position with a range of 20, so the player at the origin stands
        // inside it.
        ZT_ClientEntity_ObjectiveMarker& rxArea = Marker(1301, false, {}, false, 20.0f);
        // The in-range answer is worked out by Update; until then the tracker would see nobody
        // near.
        rxArea.Update();
        ASSERT_TRUE(rxArea.IsPlayerInRange());
        Tracker& rxTracker = Make();
        // The remainder of the division by 7 keeps the guid between 7301 and 7307 while varying it
        // with the setting, since objectives of earlier passes are still held.
        ZT_ClientEntity_Objective& rxObjective = Objective({.uGuid = 7301 + uSetting % 7, .xMarkers = {1301}});
        rxTracker.HandleObjectiveChanged(&rxObjective, false, TOLVA_OBJECTIVE_STATE_READY, 0);
        rxTracker.UpdateMarkerDisplayStatus();
        EXPECT_EQ(rxObjective.GetGuid(), rxTracker.GetNearbyObjectiveGuid());
        EXPECT_EQ(1301u, rxTracker.GetNearbyMarkerGuid());
        EXPECT_TRUE(m_xRecorder.IsNotificationQueued(Tracker::kuNoteNearby));
        // Nearby guids and notification come with both settings; whether the marker shows is the
        // one thing the authentic setting changes.
        EXPECT_EQ(uSetting == 0, rxTracker.IsMarkerShowing(1301));
        Tolva_Vector_3 xAt;
        EXPECT_TRUE(rxTracker.GetAppropriateObjectiveMarkerPos(rxObjective.GetGuid(), Tolva_Vector_3(5.0f, 0.0f, 0.0f), xAt));
        // The tracker goes before the next pass destroys the marker it refers to.
        m_pxTracker.reset();
    }
    ZT_ObjectiveMarker_Neighbours::Install(nullptr);
}

// ---- drawing the markers -------------------------------------------------------

namespace zt_objectivetracker_test
{
// The marker page's widgets: the bounds, a primary objective's marker and
// an optional objective's, each with its icon, distance and description.
class RenderFixture : public Fixture
{
protected:
    void SetUp() override
    {
        Fixture::SetUp();
        ZT_FrontEnd_InGame::Test_Reset();
        // The viewport and the bounds below leave a margin of 40 on each side: 1280 - 40 = 1240
        // and 720 - 40 = 680.
        Tolva_Viewport::Test_SetSize(1280, 720);
        Tolva_Camera::SelectCamera(0);
        Tolva_Camera::SetPosition(Tolva_Vector_3(0, 0, 0));
        // With the plain orientation the camera at the origin looks along +z, so a positive z is
        // ahead and a negative one behind.
        Tolva_Camera::SetOrientation(Tolva_Matrix_3x3());
        auto* pxPage = new Tolva_HashedLocalisedText_Page(8, 64);
        AddText(*pxPage, Tracker::kuDistanceFormat, L"%d m");
        AddText(*pxPage, kuShortText, L"Radio");
        ASSERT_TRUE(Tolva_HashedLocalisedText::StorePage(Tracker::kuDistancePage, pxPage, true));
        m_xBounds.SetVirtualScreenRect(Tolva_Bounding_Rectangle(40, 40, 1240, 680));
        Store(Tracker::kiMarkerBoundsWidget, &m_xBounds);
        for (int const iWidget : {Tracker::kiWidgetPrimaryMarker, Tracker::kiWidgetMarker})
        {
            // A map entry keeps its address when others are added, so the group stored with the
            // front end and the child pointers below stay good.
            Widgets& rxW = m_axWidgets[iWidget];
            rxW.xGroup.SetVirtualScreenRect(Tolva_Bounding_Rectangle(0, 0, 32, 32));
            rxW.pxIcon = Child<Tolva_GUIMenu_Element_Image>(rxW.xGroup, Tracker::kuChildIcon);
            rxW.pxDistance = Child<Tolva_GUIMenu_Element_Text>(rxW.xGroup, Tracker::kuChildDistance);
            rxW.pxDescription = Child<Tolva_GUIMenu_Element_Text>(rxW.xGroup, Tracker::kuChildDescription);
            Store(iWidget, &rxW.xGroup);
        }
        Tolva_Blueprint& rxRenderer = ZT_TestBlueprints::Add(Tolva_GetHashID("HUD"), 0x94FD5E8Fu);
        // Both colours are ARGB. The alpha here is 0x80, yet the drawn icon is expected at full
        // alpha, because the display marker's alpha is put over it.
        ZT_TestBlueprints::Set(rxRenderer, 0x6C8B9BC3u, static_cast<int>(0x80FF0000u));  // priority: red
        ZT_TestBlueprints::Set(rxRenderer, 0x5AF74C4Du, static_cast<int>(0xFF0000FFu));  // partner: blue
        // Guid 77 is the one Make() gives the tracker, which is how the tracker finds its actor.
        // It stands at the origin, so a marker's distance is simply the length of its position.
        m_pxActor = std::make_unique<ZT_ClientEntity_Actor>(ZT_ClientEntity_Actor::kusClassID, 77u);
        m_pxActor->TeleportTo(Tolva_Vector_3(0.0f, 0.0f, 0.0f), Tolva_Matrix_3x3());
    }
    void TearDown() override
    {
        m_pxActor.reset();
        // The front end still holds the addresses of this fixture's widgets, so they are dropped
        // before the members die.
        ZT_FrontEnd_InGame::Test_Reset();
        Tolva_HashedLocalisedText::Shutdown();
        Fixture::TearDown();
    }
    static void AddText(Tolva_HashedLocalisedText_Page& rxPage, unsigned int uHash, wchar_t const* wszText)
    {
        // One more than the length, for the terminator that wcscpy writes.
        wchar_t* const pwcText = rxPage.AllocateChars(static_cast<unsigned int>(std::wcslen(wszText) + 1));
        std::wcscpy(pwcText, wszText);
        rxPage.AddString(uHash, pwcText);
    }
    // A null widget empties the slot; the test without bounds uses that.
    static void Store(int iWidget, Tolva_GUIMenu_Root* pxWidget)
    {
        ZT_FrontEnd_InGame::SetGUIMenuWidget(static_cast<STORED_WIDGETS>(iWidget), static_cast<GUIMENU_ID>(Tracker::kiMarkerPage), pxWidget);
    }
    template <class T>
    static T* Child(Tolva_GUIMenu_Root& rxGroup, unsigned int uName)
    {
        // The child is handed to the group and not deleted here. Callers keep the pointer just to
        // look at what was drawn.
        T* const pxChild = new T;
        pxChild->SetNameHash(uName);
        EXPECT_TRUE(rxGroup.AddToThisContainer(pxChild));
        return pxChild;
    }
    static std::wstring TextOf(Tolva_GUIMenu_Element_Text const* pxText)
    {
        return pxText->GetText() ? std::wstring(pxText->GetText()) : L"<none>";
    }
    struct Widgets
    {
        Tolva_GUIMenu_Widget_Group xGroup;
        Tolva_GUIMenu_Element_Image* pxIcon = nullptr;
        Tolva_GUIMenu_Element_Text* pxDistance = nullptr;
        Tolva_GUIMenu_Element_Text* pxDescription = nullptr;
    };
    static constexpr unsigned int kuShortText = 0x5407u;

    Tolva_GUIMenu_Widget_Group m_xBounds;
    std::map<int, Widgets> m_axWidgets;
    std::unique_ptr<ZT_ClientEntity_Actor> m_pxActor;
};
}   // namespace zt_objectivetracker_test

using ZT_ObjectiveTrackerRenderTest = zt_objectivetracker_test::RenderFixture;

// A showing marker of a primary objective is drawn on its widget: its icon
// coloured by whose priority it is, and on screen its distance in whole
// units (cut, not rounded) and short text, the screen-edge timeline rising
// 6 a second; off screen the texts stay and the timeline falls. An optional
// objective's marker takes the other widget; a hidden one draws nothing.
TEST_F(ZT_ObjectiveTrackerRenderTest, ShowingMarkersAreDrawnOnTheirWidgets)
{
    using namespace zt_objectivetracker_test;
    ZT_ClientEntity_ObjectiveMarker& rxAhead = Marker(1401, false, {});
    // 12.9 is chosen because cutting gives 12 and rounding would give 13.
    rxAhead.SetPosition(Tolva_Vector_3(0.0f, 0.0f, 12.9f));
    // Built by hand because Marker() has no way to set the short text, which is a pair of page and
    // text hash.
    ZT_ServerEntity_ObjectiveMarker xNamed(1402);
    xNamed.GetPresentation().auShortText[0] = Tracker::kuDistancePage;
    xNamed.GetPresentation().auShortText[1] = kuShortText;
    m_xMarkers.push_back(std::make_unique<ZT_ClientEntity_ObjectiveMarker>(1402));
    ZT_ClientEntity_ObjectiveMarker& rxOptional = *m_xMarkers.back();
    ASSERT_TRUE(ReadCreate(rxOptional, CreateStream(xNamed)));
    // The length of (1, 0, 30) is about 30.02, so the sideways step does not change the text "30
    // m".
    rxOptional.SetPosition(Tolva_Vector_3(1.0f, 0.0f, 30.0f));
    Tracker& rxTracker = Make();
    rxTracker.Initialise();
    ZT_ClientEntity_Objective& rxPrimary = Objective({.uGuid = 7401, .xMarkers = {1401}});
    ZT_ClientEntity_Objective& rxSecond = Objective({.uGuid = 7402, .bOptional = true, .xMarkers = {1402}});
    rxTracker.HandleObjectiveChanged(&rxPrimary, false, TOLVA_OBJECTIVE_STATE_READY, 0);
    rxTracker.HandleObjectiveChanged(&rxSecond, false, TOLVA_OBJECTIVE_STATE_READY, 0);
    // This pass decides which markers show; Render draws from that answer, so it has to come
    // first.
    rxTracker.ThreadedUpdate();
    ASSERT_TRUE(rxTracker.IsMarkerShowing(1401));
    ASSERT_TRUE(rxTracker.IsMarkerShowing(1402));
    Widgets& rxPrimaryW = m_axWidgets[Tracker::kiWidgetPrimaryMarker];
    Widgets& rxOptionalW = m_axWidgets[Tracker::kiWidgetMarker];

    struct Case
    {
        char const* szName;
        int iPriority;   // 0 none, 1 the local player's, 2 the partner's
        float afColour[3];
    };
    Case const axCases[] = {
        {"no priority", 0, {1.0f, 1.0f, 1.0f}},
        {"the local player's", 1, {1.0f, 0.0f, 0.0f}},
        {"the partner's", 2, {0.0f, 0.0f, 1.0f}},
    };
    for (Case const& rxCase : axCases)
    {
        SCOPED_TRACE(rxCase.szName);
        // Local and partner priorities are both cleared, otherwise the local one would still be
        // there when the partner's colour is tested.
        rxTracker.ResetPriorityInfo(true);
        rxTracker.ResetPriorityInfo(false);
        if (rxCase.iPriority)
            rxTracker.MakeObjectiveMarkerPriority(7401, 1401, true, rxCase.iPriority == 1);
        // Each drawing moves the timeline by 6 * 1 s. After the three cases it stands at 6 and not
        // 18, so it stops at its end.
        rxTracker.Render();
        for (unsigned int u = 0; u < 3; ++u)
            EXPECT_FLOAT_EQ(rxPrimaryW.pxIcon->GetColour()[u], rxCase.afColour[u]) << u;
        // Every child then takes the display marker's alpha.
        EXPECT_FLOAT_EQ(rxPrimaryW.pxIcon->GetColour()[3], 1.0f);
    }
    EXPECT_EQ(TextOf(rxPrimaryW.pxDistance), L"12 m");
    // A marker without a short text writes an empty string, so a text left by an earlier marker on
    // the same widget does not linger.
    EXPECT_EQ(TextOf(rxPrimaryW.pxDescription), L"");
    EXPECT_EQ(TextOf(rxOptionalW.pxDistance), L"30 m");
    EXPECT_EQ(TextOf(rxOptionalW.pxDescription), L"Radio");
    // The game step is 1 s in the fake: one step passes the end.
    EXPECT_FLOAT_EQ(rxTracker.GetObjectiveFromIndex(0, 0)->xMarkers.GetHead()->m_xData.fScreenEdgeTimeline, 6.0f);

    // Behind the camera: clamped to the edge, the texts kept, the timeline
    // falling.
    rxAhead.SetPosition(Tolva_Vector_3(0.0f, 0.0f, -20.0f));
    // A sentinel: if the distance were written behind the camera, "20 m" would replace it.
    rxPrimaryW.pxDistance->SetText(L"kept");
    rxTracker.Render();
    EXPECT_EQ(TextOf(rxPrimaryW.pxDistance), L"kept");
    // One second of falling at 6 a second takes the timeline from 6 back to 0.
    EXPECT_FLOAT_EQ(rxTracker.GetObjectiveFromIndex(0, 0)->xMarkers.GetHead()->m_xData.fScreenEdgeTimeline, 0.0f);

    // Hidden objectives draw nothing.
    rxOptionalW.pxDistance->SetText(L"kept");
    // Moved so that a drawing by mistake would be seen: it would write "8 m" over the sentinel.
    rxOptional.SetPosition(Tolva_Vector_3(1.0f, 0.0f, 8.0f));
    rxTracker.SetDisplayObjectiveHidden(rxSecond, true);
    rxTracker.Render();
    EXPECT_EQ(TextOf(rxOptionalW.pxDistance), L"kept");
}

// Without the bounds widget or the player's actor nothing is drawn; the new
// marker is drawn for its lifetime, then forgotten on the next drawing.
TEST_F(ZT_ObjectiveTrackerRenderTest, NothingIsDrawnWithoutTheBoundsOrTheActorAndTheNewMarkerRunsOut)
{
    using namespace zt_objectivetracker_test;
    Marker(1411, false, {}).SetPosition(Tolva_Vector_3(0.0f, 0.0f, 10.0f));
    Tracker& rxTracker = Make();
    ZT_ClientEntity_Objective& rxObjective = Objective({.uGuid = 7411, .xMarkers = {1411}});
    rxTracker.HandleObjectiveChanged(&rxObjective, false, TOLVA_OBJECTIVE_STATE_READY, 0);
    rxTracker.ThreadedUpdate();
    Widgets& rxW = m_axWidgets[Tracker::kiWidgetPrimaryMarker];

    // The two conditions are tested one at a time: first the actor is missing with the bounds in
    // place, then the actor is back and the bounds are gone. The marker itself is showing all
    // along.
    m_pxActor.reset();
    rxTracker.Render();
    EXPECT_EQ(TextOf(rxW.pxDistance), L"<none>");
    m_pxActor = std::make_unique<ZT_ClientEntity_Actor>(ZT_ClientEntity_Actor::kusClassID, 77u);
    Store(Tracker::kiMarkerBoundsWidget, nullptr);
    rxTracker.Render();
    EXPECT_EQ(TextOf(rxW.pxDistance), L"<none>");
    // The bounds return, so from here on drawing works and the new marker's lifetime can be
    // watched.
    Store(Tracker::kiMarkerBoundsWidget, &m_xBounds);

    Marker(1412, false, {}).SetPosition(Tolva_Vector_3(0.0f, 0.0f, 11.0f));
    rxTracker.SetNewObjectiveMarker(7411, 1412);
    ASSERT_NE(rxTracker.GetNewMarker(), nullptr);
    rxTracker.Render();   // the lifetime (1 s) counts down by the 1 s step
    EXPECT_EQ(TextOf(rxW.pxDistance), L"10 m");
    // The first drawing uses up the whole lifetime but still keeps the marker; it is the second
    // one that finds the time over and forgets it.
    EXPECT_NE(rxTracker.GetNewMarker(), nullptr);
    rxTracker.Render();
    EXPECT_EQ(rxTracker.GetNewMarker(), nullptr);
}

// The list opacity pass runs only while the view is not quiet: right after
// an objective arrives (new objectives pending) its markers take their line
// of sight (an empty world hides nothing); once the display time is over
// they keep the last answer. A point ahead of the camera inside the
// rectangle is on screen, one behind it is not.
TEST_F(ZT_ObjectiveTrackerRenderTest, LineOfSightIsTakenWhileTheViewIsNotQuiet)
{
    using namespace zt_objectivetracker_test;
    Marker(1421, false, {}).SetPosition(Tolva_Vector_3(0.0f, 0.0f, 10.0f));
    Marker(1422, false, {}).SetPosition(Tolva_Vector_3(0.0f, 0.0f, 12.0f));
    Tracker& rxTracker = Make();
    ZT_ClientEntity_Objective& rxObjective = Objective({.uGuid = 7421, .xMarkers = {1421}});
    rxTracker.HandleObjectiveChanged(&rxObjective, false, TOLVA_OBJECTIVE_STATE_READY, 0);
    ASSERT_EQ(1u, rxTracker.GetPendingNewObjectives());
    // Refers into the tracker's own list, so it sees the result of the pass without asking again.
    ZT_DisplayMarker const& rxMarker = rxTracker.GetObjectiveFromIndex(0, 0)->xMarkers.GetHead()->m_xData;
    rxTracker.UpdateObjectiveListOpacity(Tracker::ZT_OBJECTIVE_CATEGORY_PRIMARY);
    EXPECT_TRUE(rxMarker.bInLineOfSight);
    // Six steps of 1 s go past the display time, after which nothing is pending and the view is
    // quiet.
    for (unsigned int u = 0; u < 6; ++u)
        rxTracker.ThreadedUpdate();
    rxTracker.HandleInput();   // no current-objective notification at the front
    ASSERT_EQ(0u, rxTracker.GetPendingNewObjectives());
    rxTracker.SetNewObjectiveMarker(7421, 1422);
    // The marker was added after the view went quiet, so the pass leaves it at its starting value,
    // false. Calling the same pass through binoculars then turns it to true, which shows that the
    // view and not the marker made the difference.
    rxTracker.UpdateObjectiveListOpacity(Tracker::ZT_OBJECTIVE_CATEGORY_PRIMARY);
    EXPECT_FALSE(rxTracker.GetObjectiveFromIndex(0, 0)->FindMarker(1422)->bInLineOfSight);
    m_xRecorder.bBinoculars = true;
    rxTracker.UpdateObjectiveListOpacity(Tracker::ZT_OBJECTIVE_CATEGORY_PRIMARY);
    EXPECT_TRUE(rxTracker.GetObjectiveFromIndex(0, 0)->FindMarker(1422)->bInLineOfSight);

    Tolva_Bounding_Rectangle const xRect(40, 40, 1240, 680);
    // Both points lie on the view axis at the same distance, so the side of the camera is all that
    // differs.
    Tolva_Vector_3 xAhead(0.0f, 0.0f, 10.0f), xBehind(0.0f, 0.0f, -10.0f);
    EXPECT_TRUE(Tracker::IsIndicatorOnScreen(xAhead, xRect));
    EXPECT_FALSE(Tracker::IsIndicatorOnScreen(xBehind, xRect));
}

// ---- the objective notifications ---------------------------------------------

namespace zt_objectivetracker_test
{
using Notes = ZT_HUD_ObjectiveNotifications;
using UpdateQueue = ZT_HUD_NotificationPolicy_ObjectiveUpdate;
using MajorQueue = ZT_HUD_NotificationPolicy_MajorObjectiveComplete;
constexpr unsigned int kuTextPage = 0x7E70u;

// Adds the console, the two notification queues and a page of texts to the tracker fixture, so
// that notifications can be made, queued and read back through console commands.
class NotesFixture : public Fixture
{
protected:
    void SetUp() override
    {
        Fixture::SetUp();
        Tolva_CommandConsole::EarlyInitialise();
        UpdateQueue::Initialise();
        MajorQueue::Initialise();
        Notes::Test_Reset();
        auto* pxPage = new Tolva_HashedLocalisedText_Page(8, 256);
        for (auto const& rxText : {std::pair<unsigned int, wchar_t const*>{0x10u, L"Take the bridge"}, {0x11u, L"North"}, {0x12u, L"South"}})
        {
            wchar_t* const pwcText = pxPage->AllocateChars(static_cast<unsigned int>(std::wcslen(rxText.second) + 1));
            std::wcscpy(pwcText, rxText.second);
            pxPage->AddString(rxText.first, pwcText);
        }
        ASSERT_TRUE(Tolva_HashedLocalisedText::StorePage(kuTextPage, pxPage, true));
        // A kind needs a blueprint to become a notification. Duplicates are allowed because the
        // template test queues three notifications of the same kind.
        for (unsigned int const uKind : {Tracker::kuNoteNewPrimary, Tracker::kuNoteUpdated, Tracker::kuNoteCompletePrimary, 0xF00Du})
        {
            Tolva_Blueprint& rxBP = ZT_TestBlueprints::Add(ZT_HUD_Notification::GetBlueprintTypeHash(), uKind);
            ZT_TestBlueprints::Set(rxBP, "AllowDuplicates", true);
        }
    }
    void TearDown() override
    {
        UpdateQueue::Shutdown();
        MajorQueue::Shutdown();
        Notes::Test_Reset();
        Tolva_CommandConsole::Shutdown();
        Tolva_HashedLocalisedText::Shutdown();
        // The profile is static, so a completion record written by one test would otherwise lower
        // the experience in the next.
        ZT_Player::s_xPlayerProfile.GetGeneralGameSettings().SetProfileObjectiveData(kuMissionHash, 0, {});
        Fixture::TearDown();
    }
    // A completed primary objective of its own blueprint with that experience
    // (none: no parameter) and group heading string.
    ZT_ClientEntity_Objective& Completed(unsigned int uGuid, int iXP, unsigned int uNumber = 1)
    {
        // The guid is part of the blueprint's hash, so each objective has its own experience
        // value.
        Tolva_Blueprint& rxBP = ZT_TestBlueprints::Add(kuType, 0xE000u + uGuid);
        // For -1 the parameter is left out, which is a different case from an experience of 0.
        if (iXP != -1)
            ZT_TestBlueprints::Set(rxBP, ZT_ClientEntity_Objective::kuParamCompletionXP, iXP);
        return Objective({.uGuid = uGuid, .uState = TOLVA_OBJECTIVE_STATE_COMPLETE, .uBlueprint = 0xE000u + uGuid, .uNumber = uNumber});
    }
    ZT_ClientEntity_Objective& Headed(unsigned int uGuid, unsigned int uHeading)
    {
        Tolva_Blueprint& rxBP = ZT_TestBlueprints::Add(kuType, 0xE000u + uGuid);
        ZT_TestBlueprints::Set(rxBP, 0x8E6C9181u, kuTextPage);
        // The heading goes into the same parameter that holds the group key in the list-box tests;
        // here it is a text on the page set one line above.
        ZT_TestBlueprints::Set(rxBP, 0x88E593F2u, uHeading);
        ZT_ClientEntity_Objective& rxObjective = Objective({.uGuid = uGuid, .uBlueprint = 0xE000u + uGuid});
        rxObjective.SetText(0x10u, kuTextPage);
        return rxObjective;
    }
    // A queue without a handler counts as empty, so a test can ask before anything was queued.
    static unsigned int Count(ZT_HUD_NotificationHandler* pxHandler) { return pxHandler ? pxHandler->GetCount() : 0; }
};
}   // namespace zt_objectivetracker_test

using ZT_ObjectiveNotificationsTest = zt_objectivetracker_test::NotesFixture;

// Completion experience 0 goes to the major queue without a line, none (-1)
// stays an update; a replayed completion earns the multiplier's share, at
// least the minimum.
TEST_F(ZT_ObjectiveNotificationsTest, CompletionExperienceChoosesTheQueue)
{
    using namespace zt_objectivetracker_test;
    Notes::CreateAndQueueNotification(Tracker::kuNoteCompletePrimary, &Completed(6701, 0));
    EXPECT_EQ(1u, Count(MajorQueue::GetNotificationHandler()));
    EXPECT_EQ(0u, Count(UpdateQueue::GetNotificationHandler()));
    // Field 7 would hold the experience line; with 0 to award it is missing.
    EXPECT_EQ(nullptr, MajorQueue::GetNotificationHandler()->GetNotificationByIndex(0)->GetField(7));
    Notes::CreateAndQueueNotification(Tracker::kuNoteCompletePrimary, &Completed(6702, -1));
    // The major queue still has the one from before, so the second completion went to the updates.
    EXPECT_EQ(1u, Count(MajorQueue::GetNotificationHandler()));
    EXPECT_EQ(1u, Count(UpdateQueue::GetNotificationHandler()));

    // The multiplier and the minimum are looked up through this statistic's blueprint.
    ZT_TestBlueprints::Add(Tolva_GetHashID("Stats"), Tolva_GetHashID("ObjectiveXP"));
    ZT_GeneralGameSettings::ObjectiveRecord xRecord;
    xRecord.m_uState = TOLVA_OBJECTIVE_STATE_COMPLETE;
    // The record is matched by the objective's number, not its guid, and by the current mission's
    // hash.
    xRecord.m_uObjectiveID = 7;
    ZT_Player::s_xPlayerProfile.GetGeneralGameSettings().SetProfileObjectiveData(kuMissionHash, 0, {xRecord});
    struct Case
    {
        int iXP;
        unsigned int uNumber;
        int iExpected;
    };
    // Number 7 is on record as completed, so 4000 shrinks to 2000, while 500 would shrink below
    // the minimum and is raised to 1000. Number 8 has no record and earns the full 4000.
    for (Case const& rxCase : {Case{500, 7, 1000}, Case{4000, 7, 2000}, Case{4000, 8, 4000}})
    {
        SCOPED_TRACE(rxCase.iXP);
        // Number and experience both go into the guid, giving 7217, 10717 and 10718, so each case
        // gets its own blueprint.
        ZT_ClientEntity_Objective& rxObjective = Completed(6710 + rxCase.uNumber + static_cast<unsigned int>(rxCase.iXP), rxCase.iXP, rxCase.uNumber);
        EXPECT_EQ(rxCase.iExpected, Notes::CalculateCompletionXP(rxObjective, 0));
    }
}

// A newer update about the same objective replaces the older (equal
// priority); IsObjectiveFailed rounds the state (2.6 is 3).
TEST_F(ZT_ObjectiveNotificationsTest, RelatedUpdatesAndStateCommands)
{
    using namespace zt_objectivetracker_test;
    ZT_ClientEntity_Objective& rxObjective = Headed(6801, 0x11u);
    Notes::CreateAndQueueNotification(Tracker::kuNoteNewPrimary, &rxObjective);
    // Same objective and equal priority, so the update takes the place of the first note instead
    // of standing beside it; the count below stays at one.
    Notes::CreateAndQueueNotification(Tracker::kuNoteUpdated, &rxObjective);
    ZT_HUD_NotificationHandler* const pxHandler = UpdateQueue::GetNotificationHandler();
    ASSERT_EQ(1u, Count(pxHandler));
    EXPECT_EQ(Tracker::kuNoteUpdated, pxHandler->GetNotificationByIndex(0)->GetBlueprintHash());
    EXPECT_TRUE(Notes::IsFrontOfType(Tracker::kuNoteUpdated));

    pxHandler->RemoveAllNotifications_Internal();
    ZT_HUD_Notification* const pxNote = UpdateQueue::CreateNotification(0xF00Du);
    ASSERT_NE(nullptr, pxNote);
    // Field 4 holds the state as a float. Cutting 2.6 would give 2, the completed state, and
    // rounding gives 3, the failed one.
    pxNote->CreateFloatField(4, 2.6f);
    UpdateQueue::QueueNotification(pxNote, -1);
    // The commands answer from what Update took from the queue, so it has to run after queueing
    // and before the first command.
    Notes::Update();
    Notes::AddCmdsAndVars();
    Tolva_CommandConsole_TestSupport::ClearStore();
    Tolva_CommandConsole::Execute(L"ZT.HUD.ObjectiveNotifications.IsObjectiveFailed 0");
    Tolva_CommandConsole::Execute(L"ZT.HUD.ObjectiveNotifications.IsObjectiveComplete 0");
    Tolva_CommandConsole::Execute(L"ZT.HUD.ObjectiveNotifications.IsObjectiveNew 0");
    // Index 1 is past the single entry and prints no answer, which is why four commands give three
    // lines.
    Tolva_CommandConsole::Execute(L"ZT.HUD.ObjectiveNotifications.IsObjectiveFailed 1");
    std::vector<std::wstring> xLines;
    // Keeps the bare answers and drops any other console text.
    for (std::wstring const& rxLine : Tolva_CommandConsole_TestSupport::TakeLines())
        if (rxLine == L"0" || rxLine == L"1")
            xLines.push_back(rxLine);
    EXPECT_EQ((std::vector<std::wstring>{L"1", L"0", L"0"}), xLines);

    // Without distance display the status is the plain update line.
    pxHandler->RemoveAllNotifications_Internal();
    Tolva_Blueprint& rxLine = ZT_TestBlueprints::Add(ZT_HUD_Notification::GetBlueprintTypeHash(), 0xF00Eu);
    ZT_TestBlueprints::Set(rxLine, "TextPage", kuTextPage);
    ZT_TestBlueprints::Set(rxLine, "ObjectiveUpdateText", 0x10u);
    // With the distance switched off, the status text comes straight from ObjectiveUpdateText;
    // otherwise it would have to be built for a marker.
    ZT_TestBlueprints::Set(rxLine, "ObjectiveShowDistance", false);
    Notes::CreateAndQueueNotification(0xF00Eu, &rxObjective);
    Tolva_CommandConsole_TestSupport::ClearStore();
    Tolva_CommandConsole::Execute(L"ZT.HUD.ObjectiveNotifications.PopulateObjectiveStatusText");
    EXPECT_TRUE(Tolva_CommandConsole_TestSupport::StoredLinesContain("Take the bridge"));
    Notes::RemoveCmdsAndVars();
}

// Three measured lines: the first entry takes template 2, an entry under the
// same heading 5, one under another heading 2; the list box is the run of
// the front's blueprint.
TEST_F(ZT_ObjectiveNotificationsTest, EntryTemplatesByLinesAndHeading)
{
    using namespace zt_objectivetracker_test;
    // A measured height of 30 and a line height of 10 make three lines, which selects the
    // templates expected below.
    m_xRecorder.fTextHeight = 30.0f;
    Notes::SetLineHeight(10.0f);
    // Equal priorities queue newest first, before an equal heading.
    Notes::CreateAndQueueNotification(Tracker::kuNoteUpdated, &Headed(6904, 0x12u));
    Notes::CreateAndQueueNotification(Tracker::kuNoteNewPrimary, &Headed(6903, 0x12u));
    Notes::CreateAndQueueNotification(Tracker::kuNoteNewPrimary, &Headed(6902, 0x11u));
    Notes::CreateAndQueueNotification(Tracker::kuNoteNewPrimary, &Headed(6901, 0x11u));
    ASSERT_EQ(4u, Count(UpdateQueue::GetNotificationHandler()));
    // Newest first: 6901, 6902, 6903, and last 6904, the one of another kind.
    EXPECT_EQ(Tracker::kuNoteUpdated, UpdateQueue::GetNotificationHandler()->GetNotificationByIndex(3)->GetBlueprintHash());
    Notes::Update();
    // The run of new-primary notes at the front has three entries and ends at the update, although
    // four are queued.
    EXPECT_EQ(3u, Notes::GetCurrentListboxSize());
    std::vector<int> xTemplates;
    // Asks for one entry more than the list box has; the fourth must give no template, so three
    // numbers are collected.
    for (unsigned int u = 0; u < 4; ++u)
    {
        int iTemplate = -1;
        if (Notes::GetEntryTemplate(u, iTemplate))
            xTemplates.push_back(iTemplate);
    }
    // 6901 opens heading 0x11 with template 2, 6902 continues it with 5, and 6903 opens heading
    // 0x12 with 2 again.
    EXPECT_EQ((std::vector<int>{2, 5, 2}), xTemplates);
}

// The maps' neighbours answer from the live HUD handler's tracker: the
// tracked list, the priority markers (local and partner), the marker in
// range; the full-screen map's objectives list, its index from a guid and
// priority requests. Without a live handler they answer neutrally.
TEST_F(ZT_ObjectiveTrackerTest, MapsAnswerFromTheLiveHandlersTracker)
{
    using namespace zt_objectivetracker_test;
    ZT_Actor_Map_Neighbours& rxMap = ZT_Actor_Map_Neighbours::Get();
    ZT_Actor_MainMap_Neighbours& rxMain = ZT_Actor_MainMap_Neighbours::Get();
    Mission(1, 0);
    GroupedObjectiveBlueprint(0xA1u, 1);
    Marker(911, false, {});
    Marker(912, false, {});
    ZT_ClientEntity_Objective& rxObjective = Objective({.uGuid = 6501, .xMarkers = {911, 912}, .uBlueprint = 0xA1u});
    EXPECT_EQ(nullptr, rxMap.GetObjectiveTracker());
    // 999 means no marker, the same number the list uses for rows without an objective.
    EXPECT_EQ(999u, rxMap.GetTrackerMarkerInRange());
    EXPECT_FALSE(rxMain.IsLocalPriorityMarker(6501, 911));
    rxMain.MakeObjectiveMarkerPriority(6501, 911, true, true); // no handler: nothing
    rxMain.TriggerObjectivesOverlay();
    // The request made without a handler left no message.
    EXPECT_TRUE(m_xRecorder.xSent.empty());

    ZT_ClientEntity_Actor xActor(ZT_ClientEntity_Actor::kusClassID, 12600);
    {
        // The handler brings its own tracker, so Make() is not used here. The braces end the
        // handler's life, and the maps must stop finding its tracker at that moment.
        ZT_Actor_HUDHandler xHandler(xActor);
        ZT_Actor_ObjectiveTracker& rxTracker = *xHandler.GetObjectiveTracker();
        ASSERT_EQ(&rxTracker, rxMap.GetObjectiveTracker());
        rxTracker.Initialise();
        rxTracker.HandleObjectiveChanged(&rxObjective, false, TOLVA_OBJECTIVE_STATE_READY, 0);
        // The objective is reported after Initialise, so the rows are built again before the map
        // reads them.
        rxTracker.BuildListboxEntries();

        EXPECT_EQ(Tracker::IsObjectiveInTrackedList(6501), rxMap.IsObjectiveInTrackedList(6501));
        EXPECT_FALSE(rxMap.IsObjectiveInTrackedList(6599));

        ASSERT_EQ(Tracker::GetListboxEntries().GetCount(), rxMain.GetListLength());
        int const iIndex = rxMain.GetListIndexFromGuid(6501);
        ASSERT_GE(iIndex, 0);
        ZT_Actor_MainMap_Neighbours::ListEntry xEntry;
        ASSERT_TRUE(rxMain.GetListEntry(static_cast<unsigned int>(iIndex), xEntry));
        EXPECT_EQ(6501u, xEntry.m_uObjectiveGuid);
        EXPECT_TRUE(xEntry.IsObjectiveTextEntry());
        EXPECT_EQ(-1, rxMain.GetListIndexFromGuid(6599));
        // Header rows carry 999, and searching for it must not return one of them.
        EXPECT_EQ(-1, rxMain.GetListIndexFromGuid(999));
        // The length is one past the last row and has to be refused.
        EXPECT_FALSE(rxMain.GetListEntry(rxMain.GetListLength(), xEntry));

        EXPECT_FALSE(rxMain.IsLocalPriorityMarker(6501, 911));
        rxMain.MakeObjectiveMarkerPriority(6501, 911, true, true);
        // The map's request takes the same way as one made on the tracker, down to the message for
        // the partner.
        EXPECT_EQ((std::vector<std::string>{"6501/911/1"}), m_xRecorder.xSent);
        EXPECT_TRUE(rxMain.IsLocalPriorityMarker(6501, 911));
        // 912 has no family tie to 911, so it is not drawn into the priority.
        EXPECT_FALSE(rxMain.IsLocalPriorityMarker(6501, 912));
        EXPECT_FALSE(rxMain.IsLocalPriorityMarker(6599, 911));
        EXPECT_TRUE(rxMap.IsMarkerPriorityForLocalPlayer(6501, 911, 0));
        EXPECT_FALSE(rxMap.IsMarkerPriorityForCoopPartner(6501, 911, 0));
        // The partner's choice goes to the tracker directly with the last argument false; each map
        // question must then see its own player's marker and not the other's.
        rxTracker.MakeObjectiveMarkerPriority(6501, 912, true, false);
        EXPECT_TRUE(rxMap.IsMarkerPriorityForCoopPartner(6501, 912, 0));
        EXPECT_FALSE(rxMap.IsMarkerPriorityForLocalPlayer(6501, 912, 0));
        EXPECT_EQ(rxTracker.GetNearbyMarkerGuid(), rxMap.GetTrackerMarkerInRange());
    }
    EXPECT_EQ(nullptr, rxMap.GetObjectiveTracker());
}

// The priority colours come from the tracker as ARGB; the default stays white.
TEST_F(ZT_ObjectiveTrackerTest, MapMarkerColoursFromTheTracker)
{
    using namespace zt_objectivetracker_test;
    ZT_Actor_Map_Neighbours& rxMap = ZT_Actor_Map_Neighbours::Get();
    using Colour = ZT_Actor_Map_Neighbours::MarkerColour;
    EXPECT_EQ(0xFFFFFFFFu, rxMap.GetMarkerColour(Colour::Default));
    // Packs a float colour as ARGB with rounding: a channel of 0.5 gives 127.5 + 0.5 = 128, or
    // 0x80. Cutting would give 0x7F and miss the map's value by one.
    auto const Expected = [](ZT_ObjectiveTracker_Colour const& rxC) {
        auto const Byte = [](float f) { return static_cast<unsigned int>(f * 255.0f + 0.5f); };
        return Byte(rxC.fAlpha) << 24 | Byte(rxC.fRed) << 16 | Byte(rxC.fGreen) << 8 | Byte(rxC.fBlue);
    };
    EXPECT_EQ(Expected(Tracker::GetPriorityMarkerColour()), rxMap.GetMarkerColour(Colour::Priority));
    EXPECT_EQ(Expected(Tracker::GetCoopPriorityColour()), rxMap.GetMarkerColour(Colour::CoopPriority));
}

namespace zt_objectivetracker_test
{
// The notifications' sounds, recorded with whether each had a place.
struct SoundRecorder final : Tolva_Sound_Event_System::Placeholder
{
    void PlayEvent(Tolva_Sound_Event const* pxEvent, int*, Tolva_Vector_3 const* pxAt, float, unsigned int uOwner, float) override
    {
        xPlayed.push_back(pxEvent->GetHash());
        // Once set, the flag stays set, so a single check after several events covers them all. An
        // owner of 999 means no owner.
        bPlaced = bPlaced || pxAt != nullptr || uOwner != 999u;
    }
    bool IsPlaying(int) override { return false; }
    void Release(int) override {}
    void Stop(int, float, bool) override {}
    std::vector<unsigned int> xPlayed;
    bool bPlaced = false;
};
}   // namespace zt_objectivetracker_test

// The notifications' front sounds play as sound events without a place or
// an owner; no event (0) or one the sound events do not know plays nothing.
TEST(ZT_ObjectiveNotificationSounds, TheFrontSoundsAreTwoDimensionalSoundEvents)
{
    using namespace zt_objectivetracker_test;
    constexpr unsigned int kuSound = 0x50B1u;
    bool bExists = false;
    // Registers the event under a known hash, so that the third call below finds it while 0x0BAD
    // stays unknown.
    Tolva_Sound_Event_Storage::CreateEvent("objective_update", bExists, kuSound);
    SoundRecorder xSounds;
    Tolva_Sound_Event_System::s_pxPlaceholder = &xSounds;
    // Removes any replacement, so that the default neighbours are the ones under test.
    ZT_HUD_ObjectiveNotifications_Neighbours::Set(nullptr);
    ZT_HUD_ObjectiveNotifications_Neighbours& rxN = ZT_HUD_ObjectiveNotifications_Neighbours::Get();
    rxN.PlaySoundEvent(0);
    rxN.PlaySoundEvent(0x0BADu);
    rxN.PlaySoundEvent(kuSound);
    // One entry for three calls: 0 and the unknown hash were dropped before reaching the sound
    // system.
    EXPECT_EQ(xSounds.xPlayed, std::vector<unsigned int>{kuSound});
    EXPECT_FALSE(xSounds.bPlaced);
    // The recorder is a local object, so the static pointer to it is cleared before the test
    // returns.
    Tolva_Sound_Event_System::s_pxPlaceholder = nullptr;
    Tolva_Sound_Event_Storage::Shutdown();
}
