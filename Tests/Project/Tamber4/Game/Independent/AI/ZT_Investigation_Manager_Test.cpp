// Investigations and their manager on a recording world: repeats, joins
// and assignment, the ally search, sounds, bodies, propagation, the client
// messages, both save records and the behaviours' default answers.
#include "Project/Tamber4/Game/Independent/AI/ZT_Investigation_Manager.h"

#include "Project/Tamber4/Game/Independent/Entity/Intangible/ZT_ServerEntity_Squad_Neighbours.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/SearchLight/ZT_ServerEntity_SearchLight.h"
#include "Project/Tamber4/Kovo/Behaviour/BehaviourTypes/BT/Actions/Actor/ZT_Behaviour_BTA_SuspiciousSearch.h"
#include "Project/Tamber4/Kovo/Behaviour/BehaviourTypes/BT/Actions/Actor/ZT_Social_Neighbours.h"
#include "Project/Tamber4/Kovo/Behaviour/BehaviourTypes/BT/Actions/SearchLight/ZT_SearchLightSearching_Neighbours.h"
#include "Project/Tamber4/Kovo/Behaviour/BehaviourTypes/BT/Actions/Squad/ZT_Behaviour_BTA_SquadSearch.h"
#include "Project/Tamber4/Kovo/Core/BrainTypes/Kovo_Project_Brain.h"
#include "Project/Tamber4/Kovo/Core/BrainTypes/ZT_Brain_SearchLight.h"
#include "Project/Tamber4/Kovo/Core/BrainTypes/ZT_Brain_Vehicle_Neighbours.h"
#include "Project/Tamber4/Kovo/Core/Kovo_Project_Neighbours.h"
#include "Project/Tamber4/Kovo/Core/Kovo_Project_System.h"
#include "Project/Tamber4/Kovo/Core/Reactions/ZT_AIContainerReaction_Registry.h"
#include "Project/Tamber4/Kovo/Knowledge/ZT_Knowledge_Neighbours.h"
#include "Project/Tamber4/Kovo/Knowledge/ZT_Knowledge_RelocationData.h"
#include "Project/Tamber4/Kovo/Knowledge/ZT_Knowledge_Vision.h"
#include "Tolva/Independent/AI/Tolva_Attractor_Compiled.h"
#include "Tolva/Independent/AI/Tolva_Attractor_System.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Memory_Stream.h"
#include "Tolva/Independent/Core/Tolva_RecordReader.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <map>
#include <set>
#include <utility>
#include <vector>

namespace zt_investigation_manager_test
{
// The fixture's Start uses this guid as the target it has soldiers investigate. AddPlayer gives
// its actor neither a brain nor an observer entry, so the player takes part as a target and not as
// a listener.
constexpr unsigned int kuPlayer = 50;
// AddSoldier gives each soldier this allegiance. The listener test swaps it for 7 and the soldier
// is then left out, so a soldier built some other way needs this same value to be let into an
// investigation.
constexpr unsigned int kuAxis = 0x002DE7A1u;

// Stands in for the game around the manager. Tests write its public fields directly, the const
// queries answer from those fields, and the calls that would act on the game are either appended
// to a list or ignored. Nothing here changes between two calls unless a test or the manager
// changes it, so a test decides exactly what each Update can see.
class RecordingWorld : public ZT_Investigation_World
{
public:
    // The clock stands still until a test adds to it, so delays can be hit exactly. It starts at
    // 100 rather than 0, which keeps a real time apart from a zero one.
    float fNow = 100.0f;
    std::map<unsigned int, ZT_InvestigationActorFacts> xActors;
    // Pairs that see each other. CanSeeWP tries both orders, so inserting {1, 2} also answers for
    // 2 looking at 1.
    std::set<std::pair<unsigned int, unsigned int>> xSeeing;
    // While this is false the manager is told that there is no line-of-fire data at all. A test
    // that depends on xSeeing, such as the propagation one, turns it on first.
    bool bLOF = false;
    int iThreshold = 2;
    std::vector<ZT_InvestigationHeardSound> axHeard;
    std::vector<ZT_InvestigationObserver> axObservers;
    std::map<unsigned int, std::vector<std::pair<unsigned int, Tolva_Vector_3>>> xSightings;
    std::vector<std::pair<unsigned short, std::vector<unsigned char>>> axSent;
    std::vector<std::pair<unsigned int, ActorEvent>> axEvents;
    std::vector<std::pair<unsigned int, unsigned int>> axReactions;
    // Soldiers listed here answer false to TriggerBrainReaction, which is how a test makes a brain
    // turn down the reaction a join needs.
    std::set<unsigned int> xRefusing;

    // Enters the soldier twice, as actor facts and as an observer, and the two are separate
    // copies. Changing the returned facts, for example to dead, does not reach the observer entry,
    // which a test must alter through axObservers.back(). The reference stays good while other
    // actors are added, since std::map does not move its entries, but it ends when the actor is
    // erased or xActors is cleared.
    ZT_InvestigationActorFacts& AddSoldier(unsigned int uGuid, Tolva_Vector_3 const& rxAt)
    {
        ZT_InvestigationActorFacts& rxFacts = xActors[uGuid];
        rxFacts.bServerActor = true;
        rxFacts.bBrain = true;
        rxFacts.bAlive = true;
        rxFacts.iStance = 1;
        rxFacts.uAllegiance = kuAxis;
        rxFacts.xPosition = rxAt;
        // A non-zero value means that a reaction is running. The revisit test sets it to 0 to show
        // the manager that the soldier's reaction has ended.
        rxFacts.uRunningReaction = 0xEC1481DFu;
        ZT_InvestigationObserver xObserver;
        xObserver.uGuid = uGuid;
        xObserver.bObserver = true;
        xObserver.xPosition = rxAt;
        // Calling AddSoldier again for the same guid overwrites the facts set above but appends a
        // further observer, so a test that counts or removes observers should add each soldier
        // once.
        axObservers.push_back(xObserver);
        return rxFacts;
    }
    void AddPlayer(Tolva_Vector_3 const& rxAt)
    {
        ZT_InvestigationActorFacts& rxFacts = xActors[kuPlayer];
        rxFacts.bServerActor = true;
        rxFacts.bAlive = true;
        rxFacts.bPlayer = true;
        rxFacts.xPosition = rxAt;
        // The player info has a guid of its own, different from the player's 50. SendToPlayerInfo
        // is given such a guid and not the actor's.
        rxFacts.uPlayerInfoGuid = 60;
    }
    // Counts the messages of one type whose first payload byte has the given value. The on and off
    // messages differ in that byte, 1 or 0, so a test can check each direction alone. An empty
    // payload is passed over before its first byte is read.
    unsigned int CountSent(unsigned short usMsg, unsigned char ucValue) const
    {
        unsigned int uCount = 0;
        for (auto const& rxSent : axSent)
            uCount += rxSent.first == usMsg && !rxSent.second.empty() && rxSent.second[0] == ucValue ? 1u : 0u;
        return uCount;
    }

    float Now() const override { return fNow; }
    // An unknown guid returns false and leaves rxFacts as it was. Tests use this for actors that
    // do not exist, such as 777, and for soldiers erased halfway through.
    bool GetActor(unsigned int uGuid, ZT_InvestigationActorFacts& rxFacts) const override
    {
        auto const xIt = xActors.find(uGuid);
        if (xIt == xActors.end())
            return false;
        rxFacts = xIt->second;
        return true;
    }
    // The target is ignored: the soldier's one stored state is the answer for whichever target is
    // asked about, and an unknown soldier gives 0.
    unsigned int GetKnownLKPState(unsigned int uSoldier, unsigned int) const override
    {
        auto const xIt = xActors.find(uSoldier);
        return xIt == xActors.end() ? 0u : xIt->second.uBestThreatLKPState;
    }
    bool TriggerBrainReaction(unsigned int uSoldier, unsigned int uReaction, bool) override
    {
        // The request is recorded before the refusal is decided, so axReactions also holds the
        // reactions that were turned down.
        axReactions.emplace_back(uSoldier, uReaction);
        return !xRefusing.count(uSoldier);
    }
    void SendTriggerAIReaction(unsigned int, unsigned int, bool) override {}
    // The event serves as its own reaction, so each lookup yields something to trigger without a
    // mapping table.
    unsigned int FindMappedReaction(unsigned int, unsigned int uEvent) const override { return uEvent; }
    void NotifyActor(unsigned int uGuid, ActorEvent eEvent) override { axEvents.emplace_back(uGuid, eEvent); }
    bool HasLOFData() const override { return bLOF; }
    bool CanSeeWP(unsigned int uA, unsigned int uB) const override
    {
        return xSeeing.count({uA, uB}) || xSeeing.count({uB, uA});
    }
    // Each actor's bounding volume: a 1 m cube about its position.
    void FindActorsInBox(Tolva_Vector_3 const& rxMin, Tolva_Vector_3 const& rxMax, std::vector<unsigned int>& rauOut) const override
    {
        for (auto const& rxPair : xActors)
        {
            Tolva_Vector_3 const& rxP = rxPair.second.xPosition;
            // The test is for overlap, with touching faces counted. An actor at x = 10 fills 9.5
            // to 10.5, so a box ending at 10 finds him although his centre is on its edge, while
            // one ending at 9.4 does not. Nothing else filters the result: the dead, the player
            // and the soldier at the centre of the search are returned too.
            if (rxP.x + 0.5f >= rxMin.x && rxP.x - 0.5f <= rxMax.x && rxP.y + 0.5f >= rxMin.y && rxP.y - 0.5f <= rxMax.y &&
                rxP.z + 0.5f >= rxMin.z && rxP.z - 0.5f <= rxMax.z)
                rauOut.push_back(rxPair.first);
        }
    }
    // Sound type 0x10001 gives cause 20 and any other type gives 13, the two causes the tests pass
    // by hand when they add a repeated noise directly.
    unsigned int GetCauseOfSoundType(unsigned int uType) const override { return uType == 0x10001u ? 20u : 13u; }
    // Hands over the whole list on each call, whether or not a sound was registered, and does not
    // empty it. A second Update therefore meets the same heard sounds again, and what keeps them
    // from being handled twice is the manager's own list of new sounds.
    void GetHeardSounds(std::vector<ZT_InvestigationHeardSound>& raxOut) const override { raxOut = axHeard; }
    void GetObservers(std::vector<ZT_InvestigationObserver>& raxOut) const override { raxOut = axObservers; }
    // Fills two parallel arrays, which must each have room for uMax entries, and returns how many
    // were filled. Sightings beyond uMax are dropped, and an observer without any gives 0 and
    // leaves the arrays alone.
    unsigned int GetSightings(unsigned int uObserver, unsigned int* auBodies, Tolva_Vector_3* axPositions, unsigned int uMax) const override
    {
        auto const xIt = xSightings.find(uObserver);
        unsigned int uCount = 0;
        if (xIt != xSightings.end())
            for (auto const& rxSighting : xIt->second)
                if (uCount < uMax)
                {
                    auBodies[uCount] = rxSighting.first;
                    // The count goes up in this second write, so a body and its position share one
                    // index. Moving the increment to the line above would shift the positions by
                    // one.
                    axPositions[uCount++] = rxSighting.second;
                }
        return uCount;
    }
    bool IsDestroyingAllEntities() const override { return false; }
    void RemoveLocksOfType(unsigned short) override {}
    void ResolveToUnoccupiedPosition(Tolva_Vector_3&, unsigned int, unsigned char) override {}
    // No place beside a position is ever found, so a caller gets no adjusted position from this
    // world.
    bool ResolveStandNearbyPosition(unsigned int, Tolva_Vector_3 const&, Tolva_Vector_3&) const override { return false; }
    std::vector<ZT_InvestigationSquadFacts> axSquads;
    void GetSquads(std::vector<ZT_InvestigationSquadFacts>& raxOut) const override { raxOut = axSquads; }
    // Each tuning answers with the default its caller passed, so a number a test expects from a
    // tuning is that default.
    float GetTuning(unsigned int, float fDefault) const override { return fDefault; }
    // The flag is ignored and one threshold serves both kinds. Tests raise it to keep repeats from
    // having an effect, or lower it to 1 to get the effect at once.
    int GetRepeatThreshold(bool) const override { return iThreshold; }
    bool IsSurvival() const override { return false; }
    void ReportDetectionToHUD(unsigned int) override {}
    bool SendToAllClients(unsigned short usMsg, void const* pData, unsigned int uBytes) override
    {
        auto const* pucData = static_cast<unsigned char const*>(pData);
        // The bytes are copied because the caller's buffer need not outlive the call, while the
        // tests look at the payload afterwards.
        axSent.emplace_back(usMsg, std::vector<unsigned char>(pucData, pucData + uBytes));
        return true;
    }
    // Goes into the same list as the broadcasts and drops the recipient's guid. A test can tell
    // that a message was sent and what it held, but not to whom.
    bool SendToPlayerInfo(unsigned int, unsigned short usMsg, void const* pData, unsigned int uBytes) override
    {
        return SendToAllClients(usMsg, pData, uBytes);
    }
};

// GoogleTest builds a new fixture for each test, so m_xWorld and m_xManager start fresh. The
// manager from Kovo_Project_System is shared by the whole run and does not, so the tests that use
// it call Reset before they begin and again when they end.
class InvestigationTest : public ::testing::Test
{
protected:
    void SetUp() override { ZT_Investigation_World::Install(&m_xWorld); }
    // The installed pointer refers to a member of this fixture, so it has to be withdrawn before
    // the fixture is destroyed, or the next caller would reach a dead world.
    void TearDown() override { ZT_Investigation_World::Install(nullptr); }

    // Opens an investigation of the player and returns the manager's own data, not a copy, so
    // later joins and events show through the reference until the manager is reset. The soldier
    // must be one that the manager accepts, that is, added to the world and not refusing, because
    // the lookup's result is dereferenced.
    ZT_InvestigationData& Start(unsigned int uSoldier, Tolva_Vector_3 const& rxAt, unsigned int uCause = 13, bool bRefocus = false)
    {
        // The time given is 0, and the event is then dated with the world's current time: in the
        // round-trip test an event started this way at 100 is written with no age and reads back
        // as 105 at 105.
        m_xManager.AddInvestigationData(uSoldier, kuPlayer, rxAt, uCause, bRefocus, 0x10000u, 0.0f);
        ZT_InvestigationData* const pxData = m_xManager.FindActorInvestigatingData(uSoldier);
        EXPECT_NE(pxData, nullptr);
        return *pxData;
    }

    RecordingWorld m_xWorld;
    ZT_Investigation_Manager m_xManager;
};

// A container a soldier notices becomes an investigation of the AI
// system's manager: the container its target, at the given place and time.
TEST_F(InvestigationTest, AContainerNoticedIsInvestigatedByTheAISystemsManager)
{
    ZT_Investigation_Manager& rxManager = Kovo_Project_System::GetInvestigationManager();
    rxManager.Reset();
    m_xWorld.AddSoldier(1, {5, 0, 0});
    ZT_AIContainerReaction_Neighbours xDefaults;
    // 8800 is not an actor of the world, and the investigation is made all the same. It is the
    // soldier who has to exist, as the call for soldier 2 below shows.
    xDefaults.AddInvestigation(1, 8800, {3, 0, 1}, 19, 42.0f);
    ZT_InvestigationData const* const pxData = rxManager.FindActorInvestigatingData(1);
    ASSERT_NE(pxData, nullptr);
    EXPECT_EQ(pxData->GetTargetGuid(), 8800u);
    EXPECT_EQ(pxData->GetCause(), 19u);
    EXPECT_EQ(pxData->GetPosition(), Tolva_Vector_3(3, 0, 1));
    xDefaults.AddInvestigation(2, 8800, {3, 0, 1}, 19, 42.0f);
    EXPECT_EQ(rxManager.FindActorInvestigatingData(2), nullptr) << "no such soldier";
    rxManager.Reset();
}

// The knowledge's best-target scoring sees a soldier's own investigation
// of the very target it scores (not of another), with the position and
// time of its latest event, and the target's last-known-position state.
TEST_F(InvestigationTest, TheKnowledgeSeesTheSoldiersInvestigationOfTheTargetAndItsState)
{
    ZT_Investigation_Manager& rxManager = Kovo_Project_System::GetInvestigationManager();
    rxManager.Reset();
    // The targets are asked for by index further down, and the index follows the order of
    // registration. Clearing the knowledge first makes kuPlayer index 0 and the next guid index 1.
    ZT_Knowledge_Vision::Reset();
    ZT_Knowledge_Vision::RegisterTarget(kuPlayer);
    ZT_Knowledge_Vision::RegisterTarget(kuPlayer + 1);
    m_xWorld.AddSoldier(1, {5, 0, 0});
    m_xWorld.AddSoldier(2, {6, 0, 0});
    ZT_Knowledge_Neighbours const xDefaults;
    ZT_Knowledge_Neighbours::TargetFacts xFacts;
    ASSERT_TRUE(xDefaults.GetVisionTarget(0, 1, xFacts));
    EXPECT_FALSE(xFacts.bInvestigation) << "no investigation yet";
    EXPECT_EQ(xFacts.uLKPValidationState, 0u);
    rxManager.AddInvestigationData(1, kuPlayer, {3, 0, 1}, 13, false, 0x10000u, 12.5f);
    ZT_InvestigationData const* const pxData = rxManager.FindActorInvestigatingData(1);
    ASSERT_NE(pxData, nullptr);
    // The state is stored with the target and not with the observer. That is why soldier 2, who
    // investigates nothing, still reads 2 for index 0, while soldier 1 reads 0 for index 1.
    ZT_Knowledge_Vision::Find(kuPlayer)->GetRelocationData().m_eState = LKP_STATE_VALIDATED;
    struct Case
    {
        char const* szName;
        unsigned int uIndex, uObserver;
        bool bInvestigation;
        unsigned int uState;
    };
    Case const axCases[] = {
        {"his investigation of this target", 0, 1, true, 2},
        {"another target", 1, 1, false, 0},
        {"another soldier", 0, 2, false, 2},
    };
    for (Case const& rxCase : axCases)
    {
        SCOPED_TRACE(rxCase.szName);
        ASSERT_TRUE(xDefaults.GetVisionTarget(rxCase.uIndex, rxCase.uObserver, xFacts));
        EXPECT_EQ(xFacts.bInvestigation, rxCase.bInvestigation);
        EXPECT_EQ(xFacts.uLKPValidationState, rxCase.uState);
        if (rxCase.bInvestigation)
        {
            EXPECT_EQ(xFacts.xInvestigationPosition, Tolva_Vector_3(3, 0, 1));
            // Compared with the manager's own record rather than with 12.5, so the check is that
            // both sides give the same event time.
            EXPECT_FLOAT_EQ(xFacts.fInvestigationTime, pxData->GetLastEventTime());
        }
    }
    ZT_Knowledge_Vision::Reset();
    rxManager.Reset();
}

// A search light's dead body is the place of the investigation it holds in
// the AI system's manager; its finish takes the light off it, and its
// searching node's hand-over gives it to the soldier.
TEST_F(InvestigationTest, ASearchLightsDeadBodyFinishAndHandOverAreItsInvestigations)
{
    ZT_Investigation_Manager& rxManager = Kovo_Project_System::GetInvestigationManager();
    rxManager.Reset();
    constexpr unsigned int kuLight = 70;
    m_xWorld.AddSoldier(kuLight, {0, 0, 0});
    m_xWorld.AddSoldier(2, {2, 0, 0});
    ZT_SearchLightBrain_Neighbours xDefaults;
    // Without an investigation the answer is the zero vector. The body is placed at (6, 0, 2) so
    // that a found position cannot be mistaken for that answer.
    EXPECT_EQ(xDefaults.GetDeadBodyPosition(kuLight), Tolva_Vector_3(0, 0, 0)) << "no investigation";
    rxManager.AddInvestigationData(kuLight, 9, {6, 0, 2}, 10, false, 0, 0.0f);
    ASSERT_NE(rxManager.FindActorInvestigatingData(kuLight), nullptr);
    EXPECT_EQ(xDefaults.GetDeadBodyPosition(kuLight), Tolva_Vector_3(6, 0, 2));
    xDefaults.FinishInvestigation(kuLight);
    EXPECT_EQ(rxManager.FindActorInvestigatingData(kuLight), nullptr);
    EXPECT_EQ(xDefaults.GetDeadBodyPosition(kuLight), Tolva_Vector_3(0, 0, 0));

    // The finish above took the light off its investigation, so it needs one again before there is
    // anything to hand over.
    rxManager.AddInvestigationData(kuLight, 9, {6, 0, 2}, 10, false, 0, 0.0f);
    ZT_InvestigationData const* const pxData = rxManager.FindActorInvestigatingData(kuLight);
    ASSERT_NE(pxData, nullptr);
    ZT_SearchLightSearching_Neighbours xSearching;
    xSearching.HandOverDeadBody(kuLight, 2);
    // The pointers are equal because the hand-over moves the soldier onto the existing
    // investigation instead of opening a new one for him.
    EXPECT_EQ(rxManager.FindActorInvestigatingData(2), pxData);
    EXPECT_FALSE(rxManager.IsInvestigating(kuLight));
    rxManager.Reset();
}

// A de-escalated vehicle's investigation fails in the AI system's manager:
// the vehicle leaves it and the next investigator is chosen.
TEST_F(InvestigationTest, ADeescalatedVehicleFailsItsInvestigation)
{
    ZT_Investigation_Manager& rxManager = Kovo_Project_System::GetInvestigationManager();
    rxManager.Reset();
    constexpr unsigned int kuVehicle = 80;
    // The vehicle is entered like a soldier because the manager wants a living server actor with a
    // brain. Its vehicle type is left alone, since that field describes an actor who rides one.
    m_xWorld.AddSoldier(kuVehicle, {0, 0, 0});
    rxManager.AddInvestigationData(kuVehicle, 9, {6, 0, 2}, 10, false, 0, 0.0f);
    ASSERT_TRUE(rxManager.IsInvestigating(kuVehicle));
    ZT_Brain_Vehicle_Neighbours xDefaults;
    xDefaults.OnVehicleDeescalated(kuVehicle);
    EXPECT_FALSE(rxManager.IsInvestigating(kuVehicle));
    xDefaults.OnVehicleDeescalated(kuVehicle);   // nothing left to fail
    EXPECT_FALSE(rxManager.IsInvestigating(kuVehicle));
    rxManager.Reset();
}

// A squad's de-escalation makes every active search light give up its
// investigation in the AI system's manager; a light switched off keeps it.
TEST_F(InvestigationTest, ADeescalationFailsTheActiveSearchLightsInvestigations)
{
    ZT_Investigation_Manager& rxManager = Kovo_Project_System::GetInvestigationManager();
    rxManager.Reset();
    constexpr unsigned int kuOn = 81, kuOff = 82;
    m_xWorld.AddSoldier(kuOn, {0, 0, 0});
    m_xWorld.AddSoldier(kuOff, {1, 0, 0});
    // Each light exists twice, as an entity with an active flag and as actor facts under the same
    // guid. The de-escalation looks at the entity's flag, while the manager looks at the facts, so
    // both are needed.
    ZT_ServerEntity_SearchLight xOn(kuOn);
    xOn.SetEntityActive(true);
    ZT_ServerEntity_SearchLight xOff(kuOff);
    xOff.SetEntityActive(false);
    rxManager.AddInvestigationData(kuOn, 9, {6, 0, 2}, 10, false, 0, 0.0f);
    rxManager.AddInvestigationData(kuOff, 9, {6, 0, 3}, 10, false, 0, 0.0f);
    ASSERT_TRUE(rxManager.IsInvestigating(kuOn));
    ASSERT_TRUE(rxManager.IsInvestigating(kuOff));
    ZT_Squad_Neighbours xDefaults;
    xDefaults.DeescalateSearchLightsAndVehicles();
    EXPECT_FALSE(rxManager.IsInvestigating(kuOn));
    EXPECT_TRUE(rxManager.IsInvestigating(kuOff));
    rxManager.Reset();
}

// The gaps of 4 and 6 seconds lie on either side of the limit. The opening refocus noise counts as
// 1. A second one after 4 s makes 2, but after 6 s the count becomes 0 and not 1, so the late
// noise itself is not counted. The number of events rises to 2 in both cases, because it does not
// depend on the gap.
TEST_F(InvestigationTest, RefocusRepeatsCountUnderFiveSecondsAndResetAfter)
{
    struct Case
    {
        float fGap;
        unsigned int uRepeats;
    } const axCases[] = {{4.0f, 2u}, {6.0f, 0u}};
    for (Case const& rxCase : axCases)
    {
        // Resetting drops the investigation of the previous round, so rxData has to be taken anew
        // in each round.
        m_xManager.Reset();
        // The highest count reached here is 2, so a threshold of 10 keeps the repeats from moving
        // or escalating the investigation.
        m_xWorld.iThreshold = 10;
        m_xWorld.AddPlayer({0, 0, 0});
        m_xWorld.AddSoldier(1, {5, 0, 0});
        m_xWorld.fNow = 100.0f;
        ZT_InvestigationData& rxData = Start(1, {1, 0, 0}, 13, true);
        EXPECT_EQ(rxData.GetRepeatCount(), 1u);
        m_xWorld.fNow += rxCase.fGap;
        m_xManager.AddInvestigationData(1, kuPlayer, {1, 0, 0}, 13, true, 0x10001u, 0.0f);
        EXPECT_EQ(rxData.GetRepeatCount(), rxCase.uRepeats) << rxCase.fGap;
        EXPECT_EQ(rxData.GetEventCount(), 2u);
    }
}

// With a threshold of 1 the second noise is enough to act. The noise was reported at x = 1 but the
// player stands at x = 30, so a position of 30 shows that the investigation moved onto the target
// itself. Once it is refocused, a further noise of cause 20 raises it to a search instead. The
// steps of 1 s keep the noises close enough to count as repeats.
TEST_F(InvestigationTest, RepeatsAtTheThresholdMoveOntoTheTargetOrEscalateARefocusNoise)
{
    m_xWorld.iThreshold = 1;
    m_xWorld.AddPlayer({30, 0, 0});
    m_xWorld.AddSoldier(1, {5, 0, 0});
    ZT_InvestigationData& rxData = Start(1, {1, 0, 0}, 13, true);
    m_xWorld.fNow += 1.0f;
    m_xManager.AddInvestigationData(1, kuPlayer, {1, 0, 0}, 13, true, 0x10001u, 0.0f);
    EXPECT_TRUE(rxData.IsRefocused());
    EXPECT_FLOAT_EQ(rxData.GetPosition().x, 30.0f);
    m_xWorld.fNow += 1.0f;
    m_xManager.AddInvestigationData(1, kuPlayer, {1, 0, 0}, 20, true, 0x10001u, 0.0f);
    EXPECT_EQ(rxData.GetEscalation(), ZT_InvestigationData::INVESTIGATION_ESCALATION_SEARCH);
}

// Cause 10 begins at the search stage, where several soldiers may be assigned. Soldier 1 starts
// and 2 to 5 join, so the first four fill the places and the fifth is a member without being
// assigned.
TEST_F(InvestigationTest, AtASearchOnlyFourAreAssignedAndALeaverRejoinsOnlyForced)
{
    m_xWorld.AddPlayer({0, 0, 0});
    for (unsigned int u = 1; u <= 5; ++u)
        m_xWorld.AddSoldier(u, {static_cast<float>(u), 0, 0});
    ZT_InvestigationData& rxData = Start(1, {0, 0, 0}, 10);
    ASSERT_EQ(rxData.GetEscalation(), ZT_InvestigationData::INVESTIGATION_ESCALATION_SEARCH);
    for (unsigned int u = 2; u <= 5; ++u)
        EXPECT_TRUE(rxData.AddNPCToInvestigation(u, false));
    EXPECT_TRUE(rxData.IsAssignedInvestigator(4));
    EXPECT_FALSE(rxData.IsAssignedInvestigator(5));
    // Choosing again must not go beyond four either. Soldier 5 stands farthest from the place, 5 m
    // against 1 to 4 m, so he is the one still left out.
    rxData.AssignMostAppropriateInvestigator();
    EXPECT_EQ(rxData.GetNumAssigned(), 4u);
    EXPECT_FALSE(rxData.IsAssignedInvestigator(5));

    // Leaving alive keeps the entry, marked left.
    rxData.RemoveInvestigatingActor(2);
    ASSERT_NE(rxData.FindInvestigator(2), nullptr);
    EXPECT_TRUE(rxData.FindInvestigator(2)->bLeft);
    // Two lookups differ here on purpose. FindInvestigator still has the entry of someone who
    // left, whereas IsInvestigating tells whether he is taking part now.
    EXPECT_FALSE(m_xManager.IsInvestigating(2));
    // The kept entry is what blocks an ordinary rejoin. Without it, a soldier who had just left
    // could be drawn in again at once.
    EXPECT_FALSE(rxData.AddNPCToInvestigation(2, false));
    EXPECT_TRUE(rxData.AddNPCToInvestigation(2, true));
    EXPECT_TRUE(m_xManager.IsInvestigating(2));
}

TEST_F(InvestigationTest, AJoinInCombatOrWithoutTheReactionIsRefused)
{
    m_xWorld.AddPlayer({0, 0, 0});
    m_xWorld.AddSoldier(1, {1, 0, 0});
    // Both refusals below are tried with the forced flag set, so they show that forcing a join
    // overrides neither combat nor a brain that declines the reaction.
    m_xWorld.AddSoldier(2, {2, 0, 0}).bInCombat = true;
    m_xWorld.AddSoldier(3, {3, 0, 0});
    m_xWorld.xRefusing.insert(3);
    ZT_InvestigationData& rxData = Start(1, {0, 0, 0});
    EXPECT_FALSE(rxData.AddNPCToInvestigation(2, true));
    EXPECT_FALSE(rxData.AddNPCToInvestigation(3, true));
    EXPECT_FALSE(m_xManager.IsInvestigating(2));
    EXPECT_FALSE(m_xManager.IsInvestigating(3));
    // A body found by a soldier that refuses: no empty investigation is kept
    // (and made again each frame), and the clients hear nothing.
    m_xManager.Reset();
    // The investigation opened earlier may have sent messages of its own, so the list is emptied
    // to make the check below speak for the refused body alone.
    m_xWorld.axSent.clear();
    m_xManager.AddInvestigationData(3, 9, {5, 0, 0}, 10, false, 0, 0.0f);
    EXPECT_TRUE(m_xManager.GetInvestigations().empty());
    EXPECT_TRUE(m_xWorld.axSent.empty());
    EXPECT_EQ(m_xManager.GetNumCreated(), 1u);
}

// The finder handing over is found through the soldier map (its guid is
// no investigation identifier), and only a server actor takes it over.
TEST_F(InvestigationTest, ADelegatedInvestigationGoesFromTheFinderToTheChosenSoldier)
{
    m_xWorld.AddPlayer({0, 0, 0});
    m_xWorld.AddSoldier(40, {1, 0, 0});
    m_xWorld.AddSoldier(2, {2, 0, 0});
    ZT_InvestigationData& rxData = Start(40, {0, 0, 0});
    // Guarantees that the two numbers differ, so that a lookup which took the finder's guid for an
    // investigation identifier would fail the checks below. With a small guid such as 1 they could
    // be equal by chance.
    ASSERT_NE(rxData.GetIdentifier(), 40u);
    m_xManager.DelegateDeadBodyInvestigation(40, 777);   // no actor: nothing
    EXPECT_TRUE(m_xManager.IsInvestigating(40));
    m_xManager.DelegateDeadBodyInvestigation(40, 2);
    EXPECT_TRUE(m_xManager.IsInvestigating(2));
    EXPECT_FALSE(m_xManager.IsInvestigating(40));
    // The soldier receives the very same investigation, so its events, body and other members go
    // along with it.
    EXPECT_EQ(m_xManager.FindActorInvestigatingData(2), &rxData);
}

// A search light hands its dead body over through the AI system's manager.
TEST_F(InvestigationTest, ASearchLightHandsItsDeadBodyOverThroughTheAISystemsManager)
{
    constexpr unsigned int kuLight = 41;
    m_xWorld.AddPlayer({0, 0, 0});
    m_xWorld.AddSoldier(kuLight, {1, 0, 0});
    m_xWorld.AddSoldier(2, {2, 0, 0});
    ZT_Investigation_Manager& rxManager = Kovo_Project_System::GetInvestigationManager();
    rxManager.Reset();
    // The cause here is 13, a sound's, rather than the 10 of the earlier hand-over, so the
    // transfer takes what the light holds whatever its cause.
    rxManager.AddInvestigationData(kuLight, kuPlayer, {0, 0, 0}, 13, false, 0x10000u, 0.0f);
    ASSERT_TRUE(rxManager.IsInvestigating(kuLight));
    ZT_SearchLightSearching_Neighbours xLightWorld;
    xLightWorld.HandOverDeadBody(kuLight, 2);
    EXPECT_TRUE(rxManager.IsInvestigating(2));
    EXPECT_FALSE(rxManager.IsInvestigating(kuLight));
    rxManager.Reset();
}

// The choice goes to the smallest distance plus penalty. An officer at 5 m counts as 5 + 30 = 35,
// so he loses to a plain soldier at 20 m but beats one at 40 m. A VIP counts as 5 + 50 = 55 and
// loses even to the one at 40 m. For a container reaction, cause 19, the officer stays at 5 and
// wins against 20.
TEST_F(InvestigationTest, PenaltiesAndFacingChooseTheInvestigator)
{
    struct Case
    {
        char const* szWhat;
        unsigned int uEnemyTypeOfNear;
        bool bVIPNear;
        float fFarDistance;
        unsigned int uCause;
        unsigned int uExpected;
    } const axCases[] = {
        {"nearest plain soldier", 0, false, 20.0f, 13, 1},
        {"officer near: +30", 2, false, 20.0f, 13, 2},
        {"sniper near: +30", 1, false, 20.0f, 13, 2},
        {"officer near, far beyond the penalty", 2, false, 40.0f, 13, 1},
        {"VIP near: +50", 0, true, 40.0f, 13, 2},
        {"container reaction: no penalties", 2, false, 20.0f, 19, 1},
    };
    for (Case const& rxCase : axCases)
    {
        m_xManager.Reset();
        m_xWorld.xActors.clear();
        m_xWorld.AddPlayer({100, 0, 100});
        ZT_InvestigationActorFacts& rxNear = m_xWorld.AddSoldier(1, {5, 0, 0});
        rxNear.uEnemyType = rxCase.uEnemyTypeOfNear;
        rxNear.bVIP = rxCase.bVIPNear;
        // The negative x puts the far soldier on the opposite side of the investigated place, so
        // his distance from it is exactly fFarDistance.
        m_xWorld.AddSoldier(2, {-rxCase.fFarDistance, 0, 0});
        // The far soldier opens the investigation and the near one joins later. When the near one
        // is expected, it is therefore the choice below that has to put him in place, not the
        // order of arrival.
        ZT_InvestigationData& rxData = Start(2, {0, 0, 0}, rxCase.uCause);
        rxData.AddNPCToInvestigation(1, true);
        rxData.AssignMostAppropriateInvestigator();
        EXPECT_TRUE(rxData.IsAssignedInvestigator(rxCase.uExpected)) << rxCase.szWhat;
        // Below the search stage a single investigator is assigned, so choosing one also has to
        // release the other.
        EXPECT_EQ(rxData.GetNumAssigned(), 1u) << rxCase.szWhat;
    }
}

// Follows a death from the report to the end of the wait. Finishing with a dead assigned soldier
// is taken as a missing ally: the others are to look for him after 20 s, and a body record marked
// as a missing ally is made for him. Waiting ends when that record is marked as investigated, not
// when the time is up.
TEST_F(InvestigationTest, AKilledAssignedInvestigatorStartsTheAllySearch)
{
    m_xWorld.AddPlayer({0, 0, 0});
    m_xWorld.AddSoldier(1, {1, 0, 0});
    m_xWorld.AddSoldier(2, {3, 0, 0});
    m_xWorld.AddSoldier(3, {4, 0, 0});
    ZT_InvestigationData& rxData = Start(1, {0, 0, 0});
    rxData.AddNPCToInvestigation(2, true);
    rxData.AddNPCToInvestigation(3, true);
    rxData.RemoveInvestigatingActor(3);   // leaves alive
    // The death has to be in the facts before InvestigationFinished is called, because that is
    // where the manager can learn of it. Were he still alive, this would be an ordinary departure
    // like that of soldier 3.
    m_xWorld.xActors[1].bAlive = false;   // killed
    m_xManager.InvestigationFinished(1);
    EXPECT_TRUE(rxData.IsSearchingForAlly());
    EXPECT_TRUE(rxData.HasInvestigatedInitialPoint());
    EXPECT_FLOAT_EQ(rxData.GetAllySearchTime(), m_xWorld.fNow + 20.0f);
    ASSERT_EQ(rxData.GetDeadAllies().size(), 1u);
    // The search starts at 100 + 20 = 120, so at 100 it is still too early. Further down the clock
    // is set to exactly 120 and the answer is yes, so the limit itself counts as reached.
    EXPECT_FALSE(rxData.CanSearchForAlly());
    // Soldier 2 reported the missing ally; soldier 3 (left) did not.
    auto const* pxBody = m_xManager.FindDeadBody(1);
    ASSERT_NE(pxBody, nullptr);
    EXPECT_TRUE(pxBody->bMissingAlly);
    EXPECT_EQ(pxBody->auFinders, std::vector<unsigned int>{2});
    m_xWorld.fNow += 20.0f;
    EXPECT_TRUE(rxData.CanSearchForAlly());
    EXPECT_FALSE(rxData.CanFinishWaitingForAlly());
    // The ally search's own investigation ends the missing-ally record.
    m_xManager.SetMissingAllyInvestigated(1);
    EXPECT_TRUE(rxData.CanFinishWaitingForAlly());
}

// Each soldier hears a different sound, at x = 1.0 and x = 1.8. The 0.8 m between them is under a
// metre, so the second sound adds its listener to the first one's investigation instead of opening
// another.
TEST_F(InvestigationTest, TwoSoundsUnderAMetreApartShareOneInvestigationAndTheSoundMessageGoesOnceEachWay)
{
    m_xWorld.AddPlayer({0, 0, 0});
    m_xWorld.AddSoldier(1, {5, 0, 0});
    m_xWorld.AddSoldier(2, {-5, 0, 0});
    m_xWorld.axHeard = {{7, 1, kuPlayer, 0x10000u, {1.0f, 0, 0}}, {8, 2, kuPlayer, 0x10000u, {1.8f, 0, 0}}};
    m_xManager.RegisterNewSound(7);
    m_xManager.RegisterNewSound(8);
    // Sound 7 is registered a second time and the list stays at two entries, so a sound reported
    // repeatedly before an Update is handled once.
    m_xManager.RegisterNewSound(7);
    EXPECT_EQ(m_xManager.GetNewSounds().size(), 2u);
    m_xManager.Update();
    ASSERT_EQ(m_xManager.GetInvestigations().size(), 1u);
    EXPECT_EQ(m_xManager.GetInvestigations().begin()->second.GetInvestigators().size(), 2u);
    EXPECT_TRUE(m_xManager.GetNewSounds().empty());
    // With the investigation still open and no new sound, this Update must not send the on message
    // again.
    m_xManager.Update();
    EXPECT_EQ(m_xWorld.CountSent(ZT_Investigation_Manager::kusMsgInvestigatingSound, 1), 1u);
    EXPECT_EQ(m_xWorld.CountSent(ZT_Investigation_Manager::kusMsgInvestigatingSound, 0), 0u);
    // Both soldiers gone: the investigation is cleared and the message goes off once.
    m_xWorld.xActors.erase(1);
    m_xWorld.xActors.erase(2);
    m_xManager.Update();
    m_xManager.Update();
    EXPECT_TRUE(m_xManager.GetInvestigations().empty());
    EXPECT_EQ(m_xWorld.CountSent(ZT_Investigation_Manager::kusMsgInvestigatingSound, 0), 1u);
}

// Each case spoils one fact of a soldier who would otherwise qualify: the sound test above uses
// the same distance, sound and place, and its soldier does join. A new condition for listeners can
// be covered by adding a row.
TEST_F(InvestigationTest, ListenersThatMayNotInvestigateAreLeftOut)
{
    struct Case
    {
        char const* szWhat;
        // Lambdas without captures convert to this plain function pointer, so each row can carry
        // its own change to the facts.
        void (*pfnSpoil)(ZT_InvestigationActorFacts&);
    } const axCases[] = {
        {"no brain", [](ZT_InvestigationActorFacts& r) { r.bBrain = false; }},
        {"dead", [](ZT_InvestigationActorFacts& r) { r.bAlive = false; }},
        {"stance 3", [](ZT_InvestigationActorFacts& r) { r.iStance = 3; }},
        {"in melee", [](ZT_InvestigationActorFacts& r) { r.iMeleeState = 1; }},
        {"another allegiance", [](ZT_InvestigationActorFacts& r) { r.uAllegiance = 7; }},
        {"threat unvalidated", [](ZT_InvestigationActorFacts& r) { r.uBestThreatLKPState = 1; }},
        {"threat in combat", [](ZT_InvestigationActorFacts& r) { r.uBestThreatLKPState = 4; }},
        {"squad goal 29", [](ZT_InvestigationActorFacts& r) { r.uSquadGoalType = 29; }},
        {"riding a vehicle", [](ZT_InvestigationActorFacts& r) { r.iVehicleType = 2; }},
    };
    for (Case const& rxCase : axCases)
    {
        m_xManager.Reset();
        m_xWorld.xActors.clear();
        m_xWorld.AddPlayer({0, 0, 0});
        // AddSoldier returns a reference to the stored facts, so the change is made in the world
        // itself and is in force before Update runs.
        rxCase.pfnSpoil(m_xWorld.AddSoldier(1, {5, 0, 0}));
        m_xWorld.axHeard = {{7, 1, kuPlayer, 0x10000u, {1.0f, 0, 0}}};
        m_xManager.RegisterNewSound(7);
        m_xManager.Update();
        EXPECT_FALSE(m_xManager.IsInvestigating(1)) << rxCase.szWhat;
    }
}

// Runs the whole path from a sighting to the clients: the observer's sighting becomes a body
// record, then an investigation with cause 11 because the dead man is an officer, and then the on
// message for bodies. An ordinary body has cause 10 elsewhere in these tests.
TEST_F(InvestigationTest, ADeadOfficerSeenGivesCauseElevenAtASearch)
{
    m_xWorld.AddSoldier(1, {5, 0, 0});
    ZT_InvestigationActorFacts& rxBody = m_xWorld.AddSoldier(9, {0, 0, 0});
    rxBody.bAlive = false;
    // The body was added last, so back() is its observer entry. That entry carries its own dead
    // flag and enemy type, which setting bAlive on the facts does not change.
    m_xWorld.axObservers.back().bDead = true;
    m_xWorld.axObservers.back().uEnemyType = 2;
    m_xWorld.xSightings[1] = {{9, Tolva_Vector_3{0, 0, 0}}};
    m_xManager.Update();
    ZT_InvestigationData const* const pxData = m_xManager.FindActorInvestigatingData(1);
    ASSERT_NE(pxData, nullptr);
    EXPECT_EQ(pxData->GetCause(), 11u);
    EXPECT_EQ(pxData->GetEscalation(), ZT_InvestigationData::INVESTIGATION_ESCALATION_SEARCH);
    EXPECT_EQ(m_xWorld.CountSent(ZT_Investigation_Manager::kusMsgInvestigatingDeadBody, 1), 1u);
    // The search of the initial point marks the body investigated and sets the 60 s end.
    const_cast<ZT_InvestigationData*>(pxData)->SetHasInvestigatedInitialPoint();
    EXPECT_TRUE(m_xManager.FindDeadBody(9)->bInvestigated);
    EXPECT_FLOAT_EQ(pxData->GetSearchEndTime(), m_xWorld.fNow + 60.0f);
}

// The first body, at the origin, is still open when the second is reported 3 m away. The second is
// covered by the same search and counts as investigated immediately, while the first stays open.
TEST_F(InvestigationTest, ABodyReportedNearAnOpenOneIsMarkedAtOnce)
{
    m_xWorld.AddSoldier(1, {5, 0, 0});
    m_xWorld.AddSoldier(8, {0, 0, 0}).bAlive = false;
    m_xWorld.AddSoldier(9, {3, 0, 0}).bAlive = false;
    m_xManager.SetDeadBodySpotted(8, 1, {0, 0, 0}, 0.0f, false);
    m_xManager.SetDeadBodySpotted(9, 1, {3, 0, 0}, 0.0f, false);
    EXPECT_FALSE(m_xManager.FindDeadBody(8)->bInvestigated);
    EXPECT_TRUE(m_xManager.FindDeadBody(9)->bInvestigated);
    // A spotter and body that are one, or a non-actor, change nothing.
    m_xManager.SetDeadBodySpotted(1, 1, {0, 0, 0}, 0.0f, false);
    m_xManager.SetDeadBodySpotted(777, 1, {0, 0, 0}, 0.0f, false);
    EXPECT_EQ(m_xManager.GetDeadBodies().size(), 2u);
}

// Both bodies are closed at 100, so they are due again at 160. At 159 nothing happens and at
// exactly 160 the revisit begins. The soldier sees body 8, but body 9, 2 m away, has a trap and is
// chosen in its place.
TEST_F(InvestigationTest, AnInvestigatedBodyIsRevisitedAfterSixtySecondsAndATrappedNeighbourIsTheOneLookedAt)
{
    m_xWorld.AddSoldier(1, {5, 0, 0});
    m_xWorld.AddSoldier(8, {0, 0, 0}).bAlive = false;
    m_xWorld.AddSoldier(9, {2, 0, 0}).bAlive = false;
    // The last two observers are the bodies themselves. Taking them out leaves soldier 1 as the
    // one observer.
    m_xWorld.axObservers.pop_back();
    m_xWorld.axObservers.pop_back();
    m_xManager.SetDeadBodySpotted(8, 1, {0, 0, 0}, 0.0f, false);
    // Body 8 is closed before 9 is reported. If it were still open, 9 would be marked at once as a
    // neighbour of an open body, as the test above shows.
    m_xManager.SetDeadBodyInvestigated(8, true);
    m_xManager.SetDeadBodySpotted(9, 1, {2, 0, 0}, 0.0f, false);
    m_xManager.SetDeadBodyInvestigated(9, true);
    m_xWorld.xSightings[1] = {{8, Tolva_Vector_3{0, 0, 0}}};
    m_xWorld.fNow += 59.0f;
    m_xManager.Update();
    EXPECT_TRUE(m_xManager.GetRevisits().empty()) << "before the revisit delay";
    m_xWorld.fNow += 1.0f;
    // The trap appears after both bodies were investigated, so it is read from the actor at the
    // time of the revisit and not from the stored record.
    m_xWorld.xActors[9].uTrapGuid = 77;
    m_xManager.Update();
    ASSERT_EQ(m_xManager.GetRevisits().size(), 1u);
    EXPECT_EQ(m_xManager.GetRevisits().at(1), 9u) << "the trapped body nearby";
    // The revisited body holds the locked value while the soldier is on his way, so no other
    // soldier starts on it. Body 8, which he actually saw, is put off to 160 + 60 = 220.
    EXPECT_FLOAT_EQ(m_xManager.FindDeadBody(9)->fRevisitTime, ZT_Investigation_Manager::kfRevisitLocked);
    EXPECT_FLOAT_EQ(m_xManager.FindDeadBody(8)->fRevisitTime, m_xWorld.fNow + 60.0f);
    // The revisiting soldier's reaction ends: the revisit goes, the body forgets its finders.
    m_xWorld.xActors[1].uRunningReaction = 0;
    m_xManager.Update();
    EXPECT_TRUE(m_xManager.GetRevisits().empty());
    EXPECT_TRUE(m_xManager.FindDeadBody(9)->auFinders.empty());
    EXPECT_FLOAT_EQ(m_xManager.FindDeadBody(9)->fRevisitTime, m_xWorld.fNow + 60.0f);
}

// Two tests apply in turn. The box comes first: 11 m along one axis is under 16 m and in sight,
// yet falls outside it. Inside the box a distance of up to 16 m is enough, so (9, 9, 0) at 12.7 m
// joins unseen, while (10, 10, 10) at 17.3 m has to be in sight.
TEST_F(InvestigationTest, PropagationJoinsWithinSixteenMetresOrInSightInsideTheBox)
{
    struct Case
    {
        char const* szWhat;
        Tolva_Vector_3 xOffset;
        bool bSight;
        bool bJoins;
    } const axCases[] = {
        {"8 m, no sight", {8, 0, 0}, false, true},
        {"(7, 7, 7), no sight", {7, 7, 7}, false, true},
        {"(9, 9, 0), no sight (12.7 m)", {9, 9, 0}, false, true},
        {"(10, 10, 10) in sight (17.3 m)", {10, 10, 10}, true, true},
        {"(10, 10, 10) out of sight", {10, 10, 10}, false, false},
        {"11 m along one axis, in sight", {11, 0, 0}, true, false},
    };
    for (Case const& rxCase : axCases)
    {
        m_xManager.Reset();
        m_xWorld.xActors.clear();
        // The pair inserted for a case with sight would otherwise remain, and the next row, (10,
        // 10, 10) out of sight, would join.
        m_xWorld.xSeeing.clear();
        m_xWorld.bLOF = true;
        m_xWorld.AddPlayer({100, 0, 100});
        m_xWorld.AddSoldier(1, {0, 0, 0});
        m_xWorld.AddSoldier(2, rxCase.xOffset);
        if (rxCase.bSight)
            m_xWorld.xSeeing.insert({1, 2});
        ZT_InvestigationData& rxData = Start(1, {0, 0, 0});
        // Two steps of 1 s bracket the delay: after 1 s nobody has been drawn in, and after 2 s,
        // past the 1.5 s, those in reach have.
        m_xWorld.fNow += 1.0f;
        m_xManager.Update();
        EXPECT_FALSE(m_xManager.IsInvestigating(2)) << rxCase.szWhat << ": before 1.5 s";
        m_xWorld.fNow += 1.0f;
        m_xManager.Update();
        EXPECT_EQ(m_xManager.IsInvestigating(2), rxCase.bJoins) << rxCase.szWhat;
        // Membership is kept both in the manager's soldier map and in the investigation's own
        // list, so both are checked to agree.
        EXPECT_EQ(rxData.FindInvestigator(2) != nullptr, rxCase.bJoins) << rxCase.szWhat;
    }
}

// The squads are given out of order so that the sorting matters. The nearest two, 305 at 5 m and
// 306 at 6 m, are passed over as inactive and empty. Then 301 brings 3 members, which is not yet
// more than 3, so 302 adds 2 and makes 5. That closes the place, and 303 is left out although it
// has a single member.
TEST_F(InvestigationTest, ASearchPositionTakesTheNearestSquadsUpToFiveMembers)
{
    auto const squad = [](unsigned int uGuid, float fX, unsigned int uMembers, bool bActive = true) {
        ZT_InvestigationSquadFacts xSquad;
        xSquad.uGuid = uGuid;
        xSquad.xPosition = Tolva_Vector_3{fX, 0, 0};
        xSquad.uNumMembers = uMembers;
        xSquad.bActive = bActive;
        return xSquad;
    };
    // Nearest first: 3 members, then 2 (5 in all), then none once more than 3 are in.
    m_xWorld.axSquads = {squad(303, 30, 1), squad(301, 10, 3), squad(304, 90, 1), squad(302, 20, 2), squad(305, 5, 4, false),
                         squad(306, 6, 0)};
    m_xManager.SetSearchInvestigationPosition({0, 0, 0});
    ASSERT_EQ(m_xManager.GetSearchPositions().size(), 1u);
    auto const& raxSquads = m_xManager.GetSearchPositions()[0].axSquads;
    ASSERT_EQ(raxSquads.size(), 2u);
    EXPECT_EQ(raxSquads[0].uSquadGuid, 301u);
    EXPECT_EQ(raxSquads[1].uSquadGuid, 302u);
    Tolva_Vector_3 xAt{};
    EXPECT_TRUE(m_xManager.GetInvestigationPositionForSquad(302, xAt));
    EXPECT_FALSE(m_xManager.GetInvestigationPositionForSquad(303, xAt));
    // A second place nearer to squad 302 is the one it searches.
    m_xManager.SetSearchInvestigationPosition({25, 0, 0});
    // Squad 302 stands at x = 20, which is 20 m from the first place and 5 m from the second. It
    // may be listed under both, and the answer is the nearer one.
    EXPECT_TRUE(m_xManager.GetInvestigationPositionForSquad(302, xAt));
    EXPECT_FLOAT_EQ(xAt.x, 25.0f);
}

// A new place must be at least 10 m from the existing ones: 9.9 m is dropped and exactly 10 m is
// kept. The second half sends two distraction sounds, of which type 0x10000 is reported to the
// player and 0x10013 is not.
TEST_F(InvestigationTest, SearchPositionsKeepTheirDistanceAndTheDistractionGoesToThePlayer)
{
    m_xManager.SetSearchInvestigationPosition({0, 0, 0});
    m_xManager.SetSearchInvestigationPosition({9.9f, 0, 0});
    m_xManager.SetSearchInvestigationPosition({10.0f, 0, 0});
    EXPECT_EQ(m_xManager.GetSearchPositions().size(), 2u);
    m_xWorld.AddPlayer({0, 0, 0});
    m_xManager.SendAIDistractedMessage(kuPlayer, 0x10000u);
    m_xManager.SendAIDistractedMessage(kuPlayer, 0x10013u);
    ASSERT_EQ(m_xWorld.axSent.size(), 1u);
    EXPECT_EQ(m_xWorld.axSent[0].first, ZT_Investigation_Manager::kusMsgDistracted);
    EXPECT_EQ(m_xWorld.axSent[0].second.size(), 4u);
}

// Adds helpers that turn m_xManager into bytes and read bytes into any manager, so a test can
// shorten or alter a record between the two steps.
class InvestigationRecordTest : public InvestigationTest
{
protected:
    std::vector<unsigned char> Written() const
    {
        Tolva_Chunk_Memory_Stream xOut(256u);
        m_xManager.WriteToChunkStream(xOut);
        // Copies the bytes out because the stream and its buffer end with this function. The
        // stream's position is the length written.
        return std::vector<unsigned char>(xOut.GetBuffer(), xOut.GetBuffer() + xOut.GetPosition());
    }
    bool Read(ZT_Investigation_Manager& rxInto, std::vector<unsigned char> const& rxBytes) const
    {
        Tolva_Chunk_Memory_Stream xIn(rxBytes.data(), static_cast<unsigned int>(rxBytes.size()));
        Tolva_RecordReader xReader(xIn);
        return rxInto.ReadFromChunkStream(xReader);
    }
    // Puts something into each part of the record: an investigation with two investigators, a
    // body, a search position and a combat reaction. A part left empty could be lost in the round
    // trip without any check noticing.
    void Fill()
    {
        m_xWorld.AddPlayer({0, 0, 0});
        m_xWorld.AddSoldier(1, {1, 0, 0});
        m_xWorld.AddSoldier(2, {2, 0, 0});
        m_xWorld.AddSoldier(9, {3, 0, 0}).bAlive = false;
        Start(1, {0, 0, 0}, 20, true).AddNPCToInvestigation(2, true);
        m_xManager.SetDeadBodySpotted(9, 1, {3, 0, 0}, 0.0f, false);
        m_xManager.SetSearchInvestigationPosition({40, 0, 0});
        m_xManager.RegisterCombatMinorReaction(2, true);
    }
};

TEST_F(InvestigationRecordTest, RoundTripsWithAgesAndRefusesDamageWithoutChangingAnything)
{
    Fill();
    std::vector<unsigned char> const xBytes = Written();
    ZT_Investigation_Manager xCopy;
    // The clock moves between writing and reading. Times are stored as ages, so the event of 100,
    // written with age 0, comes back as 105 and not as 100.
    m_xWorld.fNow += 5.0f;
    ASSERT_TRUE(Read(xCopy, xBytes));
    ASSERT_EQ(xCopy.GetInvestigations().size(), 1u);
    ZT_InvestigationData const& rxRead = xCopy.GetInvestigations().begin()->second;
    EXPECT_FLOAT_EQ(rxRead.GetLastEventTime(), 105.0f);
    EXPECT_EQ(rxRead.GetInvestigators().size(), 2u);
    EXPECT_EQ(rxRead.GetRepeatCount(), 1u);
    EXPECT_EQ(xCopy.GetSoldierMap().size(), 2u);
    EXPECT_EQ(xCopy.GetDeadBodies().size(), 1u);
    EXPECT_EQ(xCopy.GetSearchPositions().size(), 1u);
    EXPECT_EQ(xCopy.GetCombatMinorReactions().size(), 1u);
    // The counter is carried over so that the next investigation after a load does not receive an
    // identifier already in use.
    EXPECT_EQ(xCopy.GetIdentifierCounter(), 1u);
    // Written again at the time it was read: the same bytes.
    Tolva_Chunk_Memory_Stream xOut(256u);
    xCopy.WriteToChunkStream(xOut);
    EXPECT_EQ(std::vector<unsigned char>(xOut.GetBuffer(), xOut.GetBuffer() + xOut.GetPosition()), xBytes);

    // Cut short at every length, and a version outside 6-12: refused, the copy unchanged.
    for (size_t uCut = 0; uCut < xBytes.size(); ++uCut)
    {
        ASSERT_FALSE(Read(xCopy, std::vector<unsigned char>(xBytes.begin(), xBytes.begin() + uCut))) << uCut;
        ASSERT_EQ(xCopy.GetInvestigations().size(), 1u) << uCut;
    }
    for (unsigned char const ucVersion : {5, 13})
    {
        std::vector<unsigned char> xOther = xBytes;
        // The version is the first word, stored with its low byte first, so for small versions one
        // byte is enough to change it.
        xOther[0] = ucVersion;
        EXPECT_FALSE(Read(xCopy, xOther));
    }
    // A huge investigator count is refused before anything is made.
    std::vector<unsigned char> xHuge = xBytes;
    unsigned int const uHuge = 0x7FFFFFFFu;
    // Overwrites the investigator count of the first investigation, at byte 12 + 32 = 44. The
    // offset depends on the fields written before the count and has to be changed along with them.
    // memcpy is used because the bytes need not be aligned for an int.
    std::memcpy(xHuge.data() + 12 + 32, &uHuge, 4);
    EXPECT_FALSE(Read(xCopy, xHuge));
    EXPECT_EQ(xCopy.GetDeadBodies().size(), 1u);
}

// An old investigation record: one investigator in the retired 12 bytes,
// and before 13 the retired words and (from 4) three counted lists.
std::vector<unsigned char> OldInvestigationRecord(unsigned int uVersion)
{
    Tolva_Chunk_Memory_Stream xOld(256u);
    // The type of each literal decides how many bytes the stream writes, so the suffixes are part
    // of the record's layout: changing 1u to 1.0f or false to 0 would alter the value or the
    // length.
    xOld << uVersion << 4u << kuPlayer << 1.0f << 2.0f << 3.0f << 2.0f;
    xOld << 1u << 1u << 0u << 0u << 0u;
    if (uVersion < 13)
    {
        xOld << 0u;
        if (uVersion >= 8)
            xOld << 0u;
        // The three lists have 2, 0 and 1 entries, so a reader has to skip each by its own count,
        // the empty one included.
        if (uVersion >= 4)
            xOld << 2u << 9u << 9u << 0u << 1u << 9u;
    }
    xOld << 3u << 2u << 1 << 13;
    // The checks below stand in the order of the fields in the record, not in the order of the
    // versions: 6, 5, 7, 11, 9, 12, 13. Sorting them would produce a record that no longer reads
    // back.
    if (uVersion >= 6)
        xOld << 0 << 0u;
    if (uVersion >= 5)
        xOld << 0x10000u;
    if (uVersion >= 7)
        xOld << 0.0f << 0.0f << 0.0f;
    if (uVersion >= 11)
        xOld << false;
    // Stored as the time still to go, so reading at 100 gives an ally search time of 105.
    if (uVersion >= 9)
        xOld << 5.0f;
    if (uVersion >= 12)
        xOld << false;
    if (uVersion >= 13)
        xOld << true;
    return std::vector<unsigned char>(xOld.GetBuffer(), xOld.GetBuffer() + xOld.GetPosition());
}

// The four versions cover the different shapes: 13 has the new fields and none of the retired
// ones, 9 has the ally time along with the retired data, 7 lacks the ally time, and 3 has neither
// the counted lists nor the later fields.
TEST_F(InvestigationRecordTest, OlderInvestigationRecordsReadWithTheDefaultsOfWhatTheyLack)
{
    struct Case
    {
        unsigned int uVersion;
        bool bAllyTime;   // from 9
        bool bSearching;  // from 13
    } const axCases[] = {{13, true, true}, {9, true, false}, {7, false, false}, {3, false, false}};
    for (Case const& rxCase : axCases)
    {
        std::vector<unsigned char> const xOldBytes = OldInvestigationRecord(rxCase.uVersion);
        ZT_InvestigationData xData(m_xManager);
        Tolva_Chunk_Memory_Stream xIn(xOldBytes.data(), static_cast<unsigned int>(xOldBytes.size()));
        Tolva_RecordReader xReader(xIn);
        ASSERT_TRUE(xData.ReadFromChunkStream(xReader)) << rxCase.uVersion;
        // The reader has to stop exactly at the end of the record. In a save, whatever follows
        // would otherwise be read from the wrong place, even if the fields checked here were
        // right.
        EXPECT_EQ(xReader.GetPosition(), xOldBytes.size()) << rxCase.uVersion;
        EXPECT_EQ(xData.GetIdentifier(), 4u);
        EXPECT_FLOAT_EQ(xData.GetCreationTime(), xData.GetLastEventTime());
        ASSERT_NE(xData.FindInvestigator(1), nullptr);
        // The old layout yields no join time, so the investigator counts as having joined at the
        // moment of reading.
        EXPECT_FLOAT_EQ(xData.FindInvestigator(1)->fJoinTime, m_xWorld.fNow);
        EXPECT_FALSE(xData.FindInvestigator(1)->bAssigned);
        EXPECT_EQ(xData.GetEventCount(), 3u);
        EXPECT_EQ(xData.GetRepeatCount(), 2u);
        EXPECT_EQ(xData.IsSearchingForAlly(), rxCase.bSearching) << rxCase.uVersion;
        // Before version 9 there is no ally time and the field stays NaN. NaN equals nothing,
        // itself included, so the other branch has to test it with isnan.
        if (rxCase.bAllyTime)
            EXPECT_FLOAT_EQ(xData.GetAllySearchTime(), m_xWorld.fNow + 5.0f);
        else
            EXPECT_TRUE(std::isnan(xData.GetAllySearchTime())) << rxCase.uVersion;
        EXPECT_FLOAT_EQ(xData.GetSearchEndTime(), m_xWorld.fNow);
    }
    // A newer record is left unread.
    std::vector<unsigned char> xNewer = OldInvestigationRecord(13);
    xNewer[0] = 19;
    ZT_InvestigationData xUntouched(m_xManager);
    Tolva_Chunk_Memory_Stream xNewIn(xNewer.data(), static_cast<unsigned int>(xNewer.size()));
    Tolva_RecordReader xNewReader(xNewIn);
    // Unlike the manager's record, which refuses a version it does not know, this one reports
    // success and stays empty, shown by the identifier 0.
    EXPECT_TRUE(xUntouched.ReadFromChunkStream(xNewReader));
    EXPECT_EQ(xUntouched.GetIdentifier(), 0u);
}
// The behaviours' default answers read the AI system's own manager.
TEST_F(InvestigationTest, TheBehavioursDefaultAnswersReadTheAISystemsInvestigations)
{
    ZT_Investigation_Manager& rxManager = Kovo_Project_System::GetInvestigationManager();
    rxManager.Reset();
    m_xWorld.AddPlayer({0, 0, 0});
    m_xWorld.AddSoldier(1, {5, 0, 0});
    m_xWorld.AddSoldier(9, {2, 0, 0}).bAlive = false;
    // The body is reported before the investigation is added, so that a record of body 9 exists
    // for the later answers and can be marked as investigated.
    rxManager.SetDeadBodySpotted(9, 1, {2, 0, 0}, 0.0f, false);
    rxManager.AddInvestigationData(1, 9, {2, 0, 0}, 10, false, 0, 0.0f);
    ASSERT_TRUE(rxManager.IsInvestigating(1));

    ZT_SuspiciousSearch_Neighbours xSearch;
    ZT_SuspiciousSearch_Investigation xSeen;
    ASSERT_TRUE(xSearch.FindActorInvestigatingData(1, xSeen));
    EXPECT_TRUE(xSeen.bAssignedInvestigator);
    EXPECT_TRUE(xSeen.bInvestigating);
    EXPECT_EQ(xSeen.iCause, 10);
    // Cause 10 starts at the search stage, and that stage appears here as 3.
    EXPECT_EQ(xSeen.uEscalationType, 3u);
    EXPECT_TRUE(xSeen.bBody);
    EXPECT_FLOAT_EQ(xSeen.fSearchRange, 50.0f);
    EXPECT_FALSE(xSearch.FindActorInvestigatingData(2, xSeen));

    ZT_Social_Neighbours xSocial;
    ZT_Social_Neighbours::DeadBody xBody;
    ASSERT_TRUE(xSocial.GetDeadBodyAssignment(1, xBody));
    EXPECT_EQ(xBody.uBody, 9u);

    Kovo_Project_BrainNeighbours xBrain;
    Tolva_Vector_3 xAt{};
    EXPECT_TRUE(xBrain.GetInvestigationPosition(1, xAt));
    EXPECT_FLOAT_EQ(xAt.x, 2.0f);
    EXPECT_FALSE(xBrain.HasStartedInvestigation(1));
    xSearch.SetHasStarted(1);
    // The start was set through the search's neighbours and is read through the brain's. They
    // agree because both go to the same manager and keep no state of their own for it.
    EXPECT_TRUE(xBrain.HasStartedInvestigation(1));
    xSearch.SetHasInvestigatedInitialPoint(1);
    EXPECT_TRUE(rxManager.FindDeadBody(9)->bInvestigated);

    rxManager.SetSearchInvestigationPosition({40, 0, 0});
    ZT_SquadSearch_Neighbours xSquadSearch;
    Tolva_Vector_3 xCentre{};
    EXPECT_FALSE(xSquadSearch.GetInvestigationPositionForSquad(300, xCentre));   // no squads offered

    ZT_SearchLight_Neighbours xLight;
    EXPECT_TRUE(xLight.HasInvestigation(1));
    xBrain.InvestigationFailed(1);
    EXPECT_FALSE(rxManager.IsInvestigating(1));
    EXPECT_FALSE(xLight.HasInvestigation(1));
    rxManager.Reset();
}
// The search is offered the attractor the threat was traversing when the
// investigation began (the middle of its segment); not when the threat was
// not traversing or the level holds no attractor of that identifier.
TEST_F(InvestigationTest, TheSearchIsOfferedTheAttractorTheThreatTraversed)
{
    auto* const pxCompiled = new Tolva_Attractor_Compiled[1];
    // This word is what the threat's traversal attractor is compared with, so 0x77 is found and
    // 0x78 in the last case is not.
    pxCompiled[0].m_uAttractorWord2 = 0x77u;
    pxCompiled[0].m_xStart = Tolva_Vector_3(0.0f, -1.0f, 4.0f);
    // Only x differs between the ends, so the middle is ((0 + 2) / 2, -1, 4) = (1, -1, 4), which
    // neither end would give.
    pxCompiled[0].m_xEnd = Tolva_Vector_3(2.0f, -1.0f, 4.0f);
    Tolva_Attractor_System::SetAttractors(nullptr, 0, pxCompiled, 1, nullptr, 0);
    ZT_Investigation_Manager& rxManager = Kovo_Project_System::GetInvestigationManager();
    struct Case
    {
        char const* szName;
        int iState;
        unsigned int uAttractor;
        bool bOffered;
    };
    Case const axCases[] = {
        {"hanging from the ledge", 2, 0x77u, true},
        {"not traversing", 0, 0x77u, false},
        {"an attractor the level does not hold", 2, 0x78u, false},
    };
    for (Case const& rxCase : axCases)
    {
        SCOPED_TRACE(rxCase.szName);
        rxManager.Reset();
        m_xWorld.xActors.clear();
        m_xWorld.AddPlayer({0, 0, 0});
        // The traversal facts are set before the investigation is added, because they are taken as
        // they stand when it begins.
        m_xWorld.xActors[kuPlayer].iTraversalState = rxCase.iState;
        m_xWorld.xActors[kuPlayer].uTraversalAttractor = rxCase.uAttractor;
        m_xWorld.AddSoldier(1, {5, 0, 0});
        rxManager.AddInvestigationData(1, kuPlayer, {1, 0, 4}, 13, false, 0x10000u, 0.0f);
        ZT_SuspiciousSearch_Investigation xSeen;
        ASSERT_TRUE(ZT_SuspiciousSearch_Neighbours().FindActorInvestigatingData(1, xSeen));
        // Being on a ledge and being offered an attractor are separate answers. In the last case
        // the threat does hang from a ledge, but there is nothing to offer for it.
        EXPECT_EQ(xSeen.bThreatOnLedge, rxCase.iState == 2);
        EXPECT_EQ(xSeen.bAttractor, rxCase.bOffered);
        if (rxCase.bOffered)
        {
            EXPECT_FLOAT_EQ(xSeen.xAttractor.x, 1.0f);
            EXPECT_FLOAT_EQ(xSeen.xAttractor.y, -1.0f);
            EXPECT_FLOAT_EQ(xSeen.xAttractor.z, 4.0f);
        }
    }
    rxManager.Reset();
    // The attractors are shared by the whole program like the manager, so they are cleared to keep
    // them out of other tests.
    Tolva_Attractor_System::Reset();
}
// The AI system's record carries its manager's (the default neighbours' sub-record).
TEST_F(InvestigationTest, TheAISystemsRecordCarriesItsInvestigations)
{
    ZT_Investigation_Manager& rxManager = Kovo_Project_System::GetInvestigationManager();
    rxManager.Reset();
    m_xWorld.AddPlayer({0, 0, 0});
    m_xWorld.AddSoldier(1, {5, 0, 0});
    rxManager.AddInvestigationData(1, kuPlayer, {1, 0, 0}, 13, false, 0x10000u, 0.0f);
    Kovo_Project_Neighbours xDefault;
    Tolva_Chunk_Memory_Stream xOut(256u);
    xDefault.WriteRecord(Kovo_Project_Neighbours::RECORD_INVESTIGATIONS, xOut);
    // Emptying the manager between writing and reading means that the investigation found
    // afterwards can have come from the record alone.
    rxManager.Reset();
    Tolva_Chunk_Memory_Stream xIn(xOut.GetBuffer(), xOut.GetPosition());
    Tolva_RecordReader xReader(xIn);
    ASSERT_TRUE(xDefault.ReadRecord(Kovo_Project_Neighbours::RECORD_INVESTIGATIONS, xReader));
    // The sub-record has to be read to its last byte, since other records may follow it in the AI
    // system's save.
    EXPECT_EQ(xReader.GetPosition(), xOut.GetPosition());
    EXPECT_TRUE(rxManager.IsInvestigating(1));
    rxManager.Reset();
}
} // namespace zt_investigation_manager_test
