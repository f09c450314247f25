// The squad entity: members and the pool, the best-threat election, merging,
// the alert counts and their latched events, properties and the record, the
// shoot-at message's target from the level's shoot-at markers.
#include "Project/Tamber4/Game/Independent/Entity/Intangible/ZT_ServerEntity_Squad.h"

#include "Project/Kovo/Behaviour/Kovo_Behaviour.h"
#include "Project/Kovo/Core/Kovo_Brain_StorageSystem.h"
#include "Project/Tamber4/Game/Independent/Core/ZT_GameMode.h"
#include "Project/Tamber4/Game/Independent/Core/ZT_Settings.h"
#include "Project/Tamber4/Game/Independent/Entity/Intangible/ZT_ServerEntity_Squad_Neighbours.h"
#include "Project/Tamber4/Game/Independent/Entity/Intangible/ZT_SquadMember.h"
#include "Project/Tamber4/Game/Independent/Entity/Locations/ZT_ServerEntity_ViewPoint.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_Actor_BrainInterface.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_Actor_Neighbours.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_ServerActor_DeathNeighbours.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_ServerEntity_Actor.h"
#include "Project/Tamber4/Kovo/Behaviour/BehaviourTypes/BT/Actions/SearchLight/ZT_MountSearchLight_Neighbours.h"
#include "Project/Tamber4/Kovo/Core/BrainTypes/Kovo_Project_Brain.h"
#include "Project/Tamber4/Kovo/Core/BrainTypes/ZT_Brain_Squad.h"
#include "Project/Tamber4/Kovo/Knowledge/ZT_Knowledge_Hearing.h"
#include "Project/Tamber4/Kovo/Knowledge/ZT_Knowledge_Vision.h"
#include "Project/Tamber4/Kovo/Knowledge/ZT_Knowledge_VisualEvents.h"
#include "Tests/Tolva/Independent/Entity/Tolva_TestNumberedEvents.h"
#include "Tests/Tolva/Independent/Core/Tolva_TimersTestAccess.h"
#include "Tests/Tolva/Independent/Entity/PhysicalObject/Tolva_PhysicalObjectTestFixture.h"
#include "Tests/Tolva/Independent/Interface/Tolva_CommandConsole_TestSupport.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Memory_Stream.h"
#include "Tolva/Independent/Core/Tolva_Any_Type.h"
#include "Tolva/Independent/Entity/Tolva_Entity_MultiThreadSystem.h"
#include "Tolva/Independent/Network/Tolva_Message.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <map>
#include <memory>
#include <vector>

namespace zt_serverentity_squad_test
{
typedef ZT_ServerEntity_Squad Squad;
typedef ZT_ServerEntity_Actor Actor;

// Per actor: its brain's answers; what the squad did to it.
struct Facts
{
    // The defaults describe a relaxed soldier with a working brain and no threat, so a test sets
    // only what should differ.
    bool bBrain = true;
    // As AlertCountsAndLatchedEvents shows, 0 and 4 count as relaxed, 2 as combat and 3 as
    // nothing; 1 is suspicious only if the squad has escalated or the member is investigating.
    unsigned int uAlert = 0;
    // 999 is the guid for none, used in this way for threats, targets and squads throughout these
    // tests.
    unsigned int uThreat = 999;
    unsigned int uLKP = 0;
    bool bInvestigating = false;
    unsigned int uCategory = 0;
};

// Stands in for the world around a squad: questions about an actor are answered from m_xFacts, and
// the calls that would act on the game are noted so that a test can compare them.
class Recorder final : public ZT_Squad_Neighbours
{
public:
    bool HasBrain(Actor const& rxActor) const override { return Of(rxActor).bBrain; }
    // The state is written even without a brain; the return value tells the squad whether it
    // counts.
    bool GetAlertState(Actor const& rxActor, unsigned int& ruState) const override
    {
        ruState = Of(rxActor).uAlert;
        return Of(rxActor).bBrain;
    }
    unsigned int GetBestThreat(Actor const& rxActor) const override { return Of(rxActor).uThreat; }
    unsigned int GetKnownLKPState(Actor const& rxActor, unsigned int) const override { return Of(rxActor).uLKP; }
    // Asked by guid and not by actor, so it cannot go through Of; the count comes first because
    // at() throws for a guid without facts.
    bool IsInvestigating(unsigned int uGuid) const override { return m_xFacts.count(uGuid) && m_xFacts.at(uGuid).bInvestigating; }
    unsigned int GetCharacterCategory(Actor const& rxActor) const override { return Of(rxActor).uCategory; }
    // No threat is ever known here, which is why the squad's threat position comes out as the zero
    // vector in ActorsAndTheSquadBrainReachTheirSquad.
    bool GetThreatKnowledge(unsigned int, ThreatKnowledge&) const override { return false; }
    bool GetGoalState(ZT_AIGoal const&, GoalState&) const override { return false; }
    void UnassignGoal(ZT_AIGoal&, ZT_ServerEntity_Squad& rxSquad) override { m_auUnassigned.push_back(rxSquad.GetGuid()); }
    void PlayDialogue(unsigned int uCategory, Actor&) override { m_auDialogue.push_back(uCategory); }
    bool IsBeingCarried(unsigned int uGuid) const override { return uGuid == m_uCarried; }
    bool IsSpecialVictimBlueprint(Actor const&) const override { return m_bSpecialVictim; }

    // An actor without facts gets one shared default. The lookup does not add to the map, so
    // asking about an actor does not change what the recorder holds.
    Facts const& Of(Actor const& rxActor) const
    {
        static Facts const s_xNone;
        auto const xIt = m_xFacts.find(rxActor.GetGuid());
        return xIt == m_xFacts.end() ? s_xNone : xIt->second;
    }
    // Keyed by actor guid, so facts can be laid down before the actor exists; the threat election
    // test does so because MakeSquad already runs an update.
    std::map<unsigned int, Facts> m_xFacts;
    std::vector<unsigned int> m_auUnassigned;
    std::vector<unsigned int> m_auDialogue;
    unsigned int m_uCarried = 999;
    bool m_bSpecialVictim = false;
};

// A squad whose designer events are noted by number.
class EventSquad final : public Squad
{
public:
    explicit EventSquad(unsigned int uGuid) : Squad(kusClassID, uGuid)
    {
        // Gives the squad's event blocks these numbers; without them the noted events could not be
        // told apart.
        Tolva_TestNumberedEvents::Set(*this, {10011, 10012, 10014, 10042, 10043, 10044, 10066});
    }
    // The event is noted and not sent on, so nothing outside the squad reacts to it during a test.
    void SendMessageBlock(Tolva_Entity_StaticMessageBlock& rxBlock) override { m_aiEvents.push_back(rxBlock.GetIndex()); }
    std::vector<int> m_aiEvents;
};

// A tracked squad behaviour of one type.
class TrackedBehaviour final : public Kovo_Behaviour
{
public:
    TrackedBehaviour(unsigned int uType, Kovo_Brain& rxBrain) : Kovo_Behaviour(uType, rxBrain) {}
    // Matches its own type exactly, so code asking for a related behaviour type gets no.
    bool IsBaseOrDerivativeOf(unsigned int uType) const override { return uType == GetTypeID(); }
};

// Looks through all the lines stored so far, so a test that repeats a message clears the store
// first. The text is widened character by character, which suits the plain ASCII used here.
bool ConsoleSaid(char const* szPart)
{
    std::wstring const wszPart(szPart, szPart + std::strlen(szPart));
    for (std::wstring const& rwszLine : Tolva_CommandConsole_TestSupport::StoredLines())
        if (rwszLine.find(wszPart) != std::wstring::npos)
            return true;
    return false;
}

class ZT_ServerEntity_SquadTest : public Tolva_PhysicalObjectTestFixture::LocalServerWithPhysics
{
protected:
    void SetUp() override
    {
        LocalServerWithPhysics::SetUp();
        // The member pool has to exist before the first squad takes a member from it, and the
        // server base has to be up before that.
        Squad::InitialiseMempools();
        ZT_Squad_Neighbours::Install(&m_xRecorder);
    }
    void TearDown() override
    {
        // Behaviours hold a reference to a squad's brain, so they go before the squads, and the
        // squads go before the actors that are their members.
        m_apxBehaviours.clear();
        m_apxSquads.clear();
        m_apxActors.clear();
        // By now the squads have given their member records back, so the pool can be closed. The
        // neighbours are removed after that, since a squad may still call them while it is being
        // destroyed.
        Squad::ShutdownMempools();
        ZT_Squad_Neighbours::Install(nullptr);
        Kovo_Brain_StorageSystem::DiscardQueuedMessages();
        LocalServerWithPhysics::TearDown();
    }
    // Actors are on the Axis side unless told otherwise, the same side MakeSquad gives its squads,
    // so they can join by default.
    Actor& MakeActor(unsigned int uGuid, Tolva_Vector_3 const& rxAt = Tolva_Vector_3(), unsigned int uAllegiance = Squad::kuAxisAllegiance)
    {
        m_apxActors.emplace_back(new Actor(Actor::kusClassID, uGuid));
        m_apxActors.back()->SetPosition(rxAt);
        m_apxActors.back()->SetAllegiance(uAllegiance);
        return *m_apxActors.back();
    }
    EventSquad& MakeSquad(unsigned int uGuid, std::vector<unsigned int> const& rauMembers = {}, Tolva_Vector_3 const& rxAt = Tolva_Vector_3())
    {
        m_apxSquads.emplace_back(new EventSquad(uGuid));
        EventSquad& rxSquad = *m_apxSquads.back();
        // The side is set before members are added, because a squad refuses an actor of another
        // allegiance.
        rxSquad.SetAllegiance(Squad::kuAxisAllegiance);
        for (unsigned int const uGuid : rauMembers)
        {
            // An actor that already exists is used as it stands, with its position and flags; only
            // missing ones are made, at rxAt. Tests that need special members make them first.
            if (!Actor::GetList().FindEntity(uGuid, true))
                MakeActor(uGuid, rxAt);
            rxSquad.AddMember(uGuid);
        }
        // One update fills in the living count and the position, which adding members alone does
        // not promise.
        Tick(rxSquad);
        return rxSquad;
    }
    // The next engine frame's threaded update.
    void Tick(Squad& rxSquad)
    {
        // A new frame number has no member snapshot yet, so the threaded update that follows takes
        // the members itself.
        Tolva_TimersTestAccess::SetFrameNumber(++m_uFrame);
        rxSquad.ThreadedUpdate();
    }
    void Track(Squad& rxSquad, unsigned int uType)
    {
        // The behaviour is constructed with a reference to the brain, so the brain has to be made
        // first.
        rxSquad.CreateAndInitialiseBrain();
        m_apxBehaviours.emplace_back(new TrackedBehaviour(uType, *rxSquad.GetBrain()));
        // The squad gets a plain pointer and the fixture keeps ownership; the behaviour must
        // therefore stay in m_apxBehaviours as long as the squad may look at it.
        rxSquad.SetTrackedBehaviour(m_apxBehaviours.back().get());
    }
    static void SendMember(Squad& rxSquad, bool bAdd, unsigned int uGuid, unsigned int uSize = 8)
    {
        // Byte 0 says add or remove and bytes 4 to 7 hold the guid. The buffer is 8 bytes whatever
        // uSize says, so a test can declare a shorter message without reading past it.
        unsigned char aucPayload[8] = {static_cast<unsigned char>(bAdd ? 1 : 0), 0, 0, 0};
        std::memcpy(aucPayload + 4, &uGuid, 4);
        Tolva_Message xMessage;
        xMessage.usMsgID = Squad::kusMsgAddRemoveMember;
        xMessage.uDataSize = uSize;
        xMessage.pData = aucPayload;
        // The message counts as handled even when its content is refused, so tests judge the
        // effect by the member list and not by this result.
        EXPECT_TRUE(rxSquad.HandleMessage(&xMessage));
    }
    // The guids come in the squad's own order, so a comparison also checks that new members join
    // at the end.
    static std::vector<unsigned int> Members(Squad const& rxSquad)
    {
        std::vector<unsigned int> auGuids;
        for (unsigned int u = 0; u < rxSquad.GetNumMembers(); ++u)
            auGuids.push_back(rxSquad.GetMember(u)->GetActorGuid());
        return auGuids;
    }

    unsigned int m_uFrame = 0;
    Recorder m_xRecorder;
    // C++ destroys members in reverse order, which would take the actors first and the behaviours
    // last; TearDown empties the three lists by hand to get the opposite.
    std::vector<std::unique_ptr<TrackedBehaviour>> m_apxBehaviours;
    std::vector<std::unique_ptr<EventSquad>> m_apxSquads;
    std::vector<std::unique_ptr<Actor>> m_apxActors;
};

TEST_F(ZT_ServerEntity_SquadTest, AddTwiceDeadOrOtherAllegianceAddsNothing)
{
    EventSquad& rxSquad = MakeSquad(7001, {501});
    MakeActor(502).SetHealth(0.0f);
    MakeActor(503, Tolva_Vector_3(), 0xABAAAD87u);
    MakeActor(504);
    struct Case
    {
        unsigned int uGuid;
        std::vector<unsigned int> auAfter;
    };
    // The rows run one after another on the same squad, so each expected list includes what the
    // rows before it did; the four refusals leave 501 alone.
    Case const axCases[] = {
        {501, {501}},      // already a member
        {502, {501}},      // dead
        {503, {501}},      // another allegiance
        {9999, {501}},     // no such actor
        {504, {501, 504}}, // joins at the end
    };
    for (Case const& rxCase : axCases)
    {
        SCOPED_TRACE(rxCase.uGuid);
        SendMember(rxSquad, true, rxCase.uGuid);
        EXPECT_EQ(rxCase.auAfter, Members(rxSquad));
    }
    // Squads update on the main thread and on the workers.
    EXPECT_TRUE(rxSquad.IsOnUpdateableList());
    // The counter is compared before, during and after the life of one more squad, so it shows
    // that a squad enters the threaded list when made and leaves it when destroyed.
    unsigned int const uThreaded = Tolva_Entity_MultiThreadSystem::GetNumEntities();
    { EventSquad xMore(7003); EXPECT_EQ(uThreaded + 1, Tolva_Entity_MultiThreadSystem::GetNumEntities()); }
    EXPECT_EQ(uThreaded, Tolva_Entity_MultiThreadSystem::GetNumEntities());
    EXPECT_EQ(7001u, Actor::GetList().FindEntity(504, true)->GetSquadGuid());
    // A refused actor must not be told it belongs to the squad, or it would point to a squad that
    // does not list it.
    EXPECT_EQ(999u, Actor::GetList().FindEntity(503, true)->GetSquadGuid());
    // The peak is the highest number of members at one time, here 501 and 504.
    EXPECT_EQ(2u, rxSquad.GetPeakMemberCount());

    // Moving to another squad leaves the first; a short payload is refused.
    EventSquad& rxOther = MakeSquad(7002);
    // Adding 504 to the second squad also takes it out of the first, so an actor is not listed by
    // two squads.
    SendMember(rxOther, true, 504);
    EXPECT_EQ((std::vector<unsigned int>{501}), Members(rxSquad));
    EXPECT_EQ((std::vector<unsigned int>{504}), Members(rxOther));
    SendMember(rxOther, false, 504, 5);
    // With 5 bytes the guid is incomplete, so the removal must not take place and 504 stays.
    EXPECT_EQ(1u, rxOther.GetNumMembers());
    EXPECT_TRUE(ConsoleSaid("member message of 5 bytes is refused"));
    SendMember(rxOther, false, 504);
    EXPECT_EQ(0u, rxOther.GetNumMembers());
    // The flag for having members has to fall with the last one.
    EXPECT_EQ(0u, rxOther.GetFlags() & Squad::kuFlagMembers);
}

TEST_F(ZT_ServerEntity_SquadTest, FullPoolRefusesTheMemberButStillRecounts)
{
    // A squad read from a record of 256 members takes every pool record.
    EventSquad& rxFull = MakeSquad(7010);
    {
        EventSquad xBig(7012);
        for (unsigned int u = 0; u < 256; ++u)
        {
            // One actor per guid from 20000 to 20255, enough to use up the whole pool of 256
            // records.
            MakeActor(20000 + u);
            xBig.AddMember(20000 + u);
        }
        ASSERT_EQ(256u, Squad::GetNumMemberRecordsInUse());
        Tolva_Chunk_Memory_Stream xOut(8192);
        xBig.WriteToChunkStream(xOut);
        // The records are given back after writing, so that the read into rxFull finds the pool
        // empty of users and can take all 256.
        xBig.ClearAllMembers();
        Tolva_Chunk_Memory_Stream xIn(xOut.GetBuffer(), xOut.GetPosition());
        ASSERT_TRUE(rxFull.ReadFromChunkStream(xIn));
    }
    EXPECT_EQ(256u, rxFull.GetNumMembers());
    EXPECT_EQ(256u, Squad::GetNumMemberRecordsInUse());

    EventSquad& rxSquad = MakeSquad(7013);
    Actor& rxLate = MakeActor(600);
    // The pool has nothing left, so the add fails quietly: the squad stays empty and the actor
    // keeps 999 as its squad.
    rxSquad.AddMember(600);
    EXPECT_EQ(0u, rxSquad.GetNumMembers());
    EXPECT_EQ(999u, rxLate.GetSquadGuid());
    // The full squad's members are living actors: a recount finds them.
    EXPECT_EQ(0u, rxFull.GetNumLivingMembers());
    // There is no actor 601 and no free record, so nobody joins; the call still counts the living
    // members again, which takes the number from 0 to 256.
    rxFull.AddMember(601);
    EXPECT_EQ(256u, rxFull.GetNumLivingMembers());

    // Another squad's record of two members reads, its members skipped.
    Tolva_Chunk_Memory_Stream xOut(8192);
    EventSquad& rxPair = MakeSquad(7014);
    // Taking 20000 out frees exactly one record, which rxPair uses to write a record that names
    // this one member.
    rxFull.RemoveMemberFromCollection(20000);
    rxPair.AddMember(20000);
    rxPair.WriteToChunkStream(xOut);
    rxPair.ClearAllMembers();
    rxFull.AddMember(20001 + 255); // no such actor: the freed record stays free
    EventSquad& rxReader = MakeSquad(7015);
    // Putting 20000 back uses up the last free record before the read, so the reader has no room
    // for the member it finds in the stream.
    rxFull.AddMember(20000);
    // Cleared so that the line looked for below can only come from this read.
    Tolva_CommandConsole_TestSupport::ClearStore();
    Tolva_Chunk_Memory_Stream xIn(xOut.GetBuffer(), xOut.GetPosition());
    // A member that finds no room is skipped and reported but does not fail the read, so the rest
    // of the record still applies.
    EXPECT_TRUE(rxReader.ReadFromChunkStream(xIn));
    EXPECT_EQ(0u, rxReader.GetNumMembers());
    EXPECT_TRUE(ConsoleSaid("1 members skipped"));
}

TEST_F(ZT_ServerEntity_SquadTest, BestThreatFollowsTheTallyAndItsTieRule)
{
    struct Case
    {
        char const* szName;
        std::vector<unsigned int> auThreats; // per member, in joining order
        unsigned int uBest;
    };
    // In {2, 2, 9, 9} both have two votes; 9 AND 7 is 1 and 2 AND 7 is 2, so 9 is met first and
    // wins. In {1, 9} both give 1, and there the one named later comes out ahead, which is why
    // turning the order round turns the result.
    Case const axCases[] = {
        {"none", {999, 999}, 999},
        {"most named", {2, 9, 9}, 9},
        {"tie: lower guid AND 7 first", {2, 2, 9, 9}, 9},
        {"tie in one bucket: the later-named", {1, 9}, 9},
        {"tie in one bucket, other order", {9, 1}, 1},
    };
    unsigned int uSquad = 7100;
    for (Case const& rxCase : axCases)
    {
        SCOPED_TRACE(rxCase.szName);
        std::vector<unsigned int> auGuids;
        for (unsigned int u = 0; u < rxCase.auThreats.size(); ++u)
        {
            // Ten guids are set aside per squad, so the members of squad 7100 are 71000 and 71001
            // and the next squad begins at 71010.
            unsigned int const uGuid = uSquad * 10 + u;
            m_xRecorder.m_xFacts[uGuid].uThreat = rxCase.auThreats[u];
            auGuids.push_back(uGuid);
        }
        EventSquad& rxSquad = MakeSquad(uSquad++, auGuids);
        // The election has to be called for; the expected value depends on the order in which the
        // members joined, which is the order of auThreats.
        rxSquad.UpdateSquadThreat();
        EXPECT_EQ(rxCase.uBest, rxSquad.GetBestThreatGuid());
    }
}

TEST_F(ZT_ServerEntity_SquadTest, MergingRefillsAnAdvancingSquadFromANearDonor)
{
    struct Case
    {
        char const* szName;
        unsigned int uPeak;     // members the receiver had
        unsigned int uLeft;     // of them still alive
        unsigned int uDonor;    // donor members
        float fDistance;        // receiver to donor
        std::vector<unsigned int> auMoved;
    };
    // A squad whose peak was 2 is not refilled, nor is one that has lost nobody. From 5 m a donor
    // fills the gap up to the old peak: with 2 of 4 left both move, with 3 of 4 left only the
    // first does. At 26 m the donor is too far away.
    Case const axCases[] = {
        {"peak 2", 2, 1, 2, 5.0f, {}},
        {"at its peak", 3, 3, 2, 5.0f, {}},
        {"donor at 26 m", 4, 2, 2, 26.0f, {}},
        {"both move", 4, 2, 2, 5.0f, {0, 1}},
        {"stops at the peak", 4, 3, 3, 5.0f, {0}},
    };
    unsigned int uSquad = 7200;
    for (Case const& rxCase : axCases)
    {
        SCOPED_TRACE(rxCase.szName);
        // The receiver's members start at the base and the donor's at base plus 5; with peaks of
        // at most 4 the two groups cannot overlap.
        unsigned int const uBase = uSquad * 10;
        std::vector<unsigned int> auReceiver;
        std::vector<unsigned int> auDonor;
        for (unsigned int u = 0; u < rxCase.uPeak; ++u)
            auReceiver.push_back(uBase + u);
        for (unsigned int u = 0; u < rxCase.uDonor; ++u)
            auDonor.push_back(uBase + 5 + u);
        EventSquad& rxReceiver = MakeSquad(uSquad, auReceiver);
        EventSquad& rxDonor = MakeSquad(uSquad + 1, {}, Tolva_Vector_3(rxCase.fDistance, 0.0f, 0.0f));
        for (unsigned int const uGuid : auDonor)
        {
            MakeActor(uGuid, Tolva_Vector_3(rxCase.fDistance, 0.0f, 0.0f));
            rxDonor.AddMember(uGuid);
        }
        // The donor was empty when MakeSquad updated it, so it is updated again to count its new
        // members and take their position.
        Tick(rxDonor);
        // The dead leave the receiver.
        for (unsigned int u = rxCase.uLeft; u < rxCase.uPeak; ++u)
        {
            // Killed first and then removed, so that the receiver loses a member while its peak
            // count stays where it was.
            Actor::GetList().FindEntity(uBase + u, true)->SetHealth(0.0f);
            rxReceiver.RemoveMember(uBase + u);
        }
        Tick(rxReceiver);
        // Only the receiver is given a tracked behaviour, type 1011; the donor has none, which
        // marks the squad that is to be refilled.
        Track(rxReceiver, 1011);
        rxReceiver.UpdateSquadMerging();
        // Survivors keep their places and the newcomers follow in the donor's order.
        std::vector<unsigned int> auExpected(auReceiver.begin(), auReceiver.begin() + rxCase.uLeft);
        for (unsigned int const uIndex : rxCase.auMoved)
            auExpected.push_back(auDonor[uIndex]);
        EXPECT_EQ(auExpected, Members(rxReceiver));
        EXPECT_EQ(rxCase.uDonor - rxCase.auMoved.size(), rxDonor.GetNumMembers());
        // Two squad guids were used, receiver and donor, so the next row starts two further on
        // with fresh member guids.
        uSquad += 2;
        m_apxBehaviours.clear();
        // The squads of this row must be gone before the next one, or they would stand near enough
        // to serve as donors there.
        m_apxSquads.clear();
    }
}

TEST_F(ZT_ServerEntity_SquadTest, AlertCountsAndLatchedEvents)
{
    EventSquad& rxSquad = MakeSquad(7300, {801, 802});
    // Straight after load the all-relaxed latch is set: no 10014.
    rxSquad.UpdateEvents();
    EXPECT_TRUE(rxSquad.m_aiEvents.empty());

    // What member 801 reports in this step, the events it must raise and the counts afterwards;
    // member 802 stays relaxed throughout and accounts for one relaxed member in every row.
    struct Step
    {
        char const* szName;
        unsigned int uAlert801;
        bool bInvestigating801;
        std::vector<int> aiEvents;
        unsigned int uRelaxed, uSuspicious, uCombat;
    };
    // The rows build on each other through the latches. State 3 leaves the squad not fully
    // relaxed, so the return to 0 raises 10014; state 4 is relaxed too, but the latch is still set
    // and nothing is sent again.
    Step const axSteps[] = {
        {"state 1, not alerted nor listed: relaxed", 1, false, {}, 2, 0, 0},
        {"state 1 while investigating: suspicious", 1, true, {10012}, 1, 1, 0},
        {"state 3 counts nothing", 3, false, {}, 1, 0, 0},
        {"all relaxed again: 10014", 0, false, {10014}, 2, 0, 0},
        {"still relaxed: nothing more", 4, false, {}, 2, 0, 0},
        {"combat", 2, false, {10011}, 1, 0, 1},
    };
    for (Step const& rxStep : axSteps)
    {
        SCOPED_TRACE(rxStep.szName);
        m_xRecorder.m_xFacts[801].uAlert = rxStep.uAlert801;
        m_xRecorder.m_xFacts[801].bInvestigating = rxStep.bInvestigating801;
        // Emptied for each step, so that the comparison shows what this update raised and not what
        // came before.
        rxSquad.m_aiEvents.clear();
        rxSquad.UpdateEvents();
        EXPECT_EQ(rxStep.aiEvents, rxSquad.m_aiEvents);
        EXPECT_EQ(rxStep.uRelaxed, rxSquad.GetNumRelaxed());
        EXPECT_EQ(rxStep.uSuspicious, rxSquad.GetNumSuspicious());
        EXPECT_EQ(rxStep.uCombat, rxSquad.GetNumInCombat());
    }
}

TEST_F(ZT_ServerEntity_SquadTest, DeathsRaiseTheirEventsAndTheLastEmptiesTheSquad)
{
    EventSquad& rxSquad = MakeSquad(7400, {901, 902});
    // Only 901 gets category 2; 902 keeps the default 0, so the two deaths differ in the victim as
    // well as in how many members remain.
    m_xRecorder.m_xFacts[901].uCategory = 2;
    // The health is taken away before the squad is told, so that the victim is already dead when
    // the squad looks at it.
    Actor::GetList().FindEntity(901, true)->SetHealth(0.0f);
    rxSquad.OnMemberDeath(901);
    EXPECT_EQ((std::vector<int>{10044, 10043}), rxSquad.m_aiEvents);
    rxSquad.m_aiEvents.clear();
    Actor::GetList().FindEntity(902, true)->SetHealth(0.0f);
    rxSquad.OnMemberDeath(902);
    // The last death raises 10042 in place of 10043, after the same 10044.
    EXPECT_EQ((std::vector<int>{10044, 10042}), rxSquad.m_aiEvents);
    EXPECT_EQ(2u, rxSquad.GetNumCasualties());
    // A guid the squad does not list must not add to the casualties, even though the call comes by
    // the same route.
    rxSquad.OnMemberDeath(903); // not a member
    EXPECT_EQ(2u, rxSquad.GetNumCasualties());

    // Emptied: the position property fails, the goal goes next update.
    Tolva_Any_Type xOut;
    EXPECT_FALSE(rxSquad.GetProperty(0x02A6AF24u, xOut, Tolva_Any_Type()));
    // The goal is never looked into: the squad hands the pointer to the recorder's UnassignGoal,
    // which notes only the squad's guid.
    ZT_AIGoal* const pxGoal = reinterpret_cast<ZT_AIGoal*>(&xOut); // an opaque goal for the recorder
    rxSquad.SetAssignedGoal(pxGoal);
    // The goal is let go in the main update and not at the moment of the last death.
    rxSquad.Update();
    EXPECT_EQ((std::vector<unsigned int>{7400}), m_xRecorder.m_auUnassigned);
}

// The VIP is the first member whose actor carries the VIP flag; it goes
// when that member leaves.
TEST_F(ZT_ServerEntity_SquadTest, TheFirstMemberFlaggedVIPIsTheSquadsVIP)
{
    // The flags are set before the squad exists, and MakeSquad then uses these same actors; 1002
    // and 1003 both carry the flag so that there is a successor.
    for (unsigned int const uGuid : {1001u, 1002u, 1003u})
        MakeActor(uGuid).SetFlags2(uGuid == 1001u ? 0u : Actor::kuFlag2VIP);
    EventSquad& rxSquad = MakeSquad(7500, {1001, 1002, 1003});
    EXPECT_EQ(rxSquad.GetVIPGuid(), 1002u);
    rxSquad.RemoveMember(1002);
    // With 1002 gone the next flagged member takes over, and 1001 is still passed over although it
    // stands first.
    EXPECT_EQ(rxSquad.GetVIPGuid(), 1003u);
    rxSquad.RemoveMember(1003);
    EXPECT_EQ(rxSquad.GetVIPGuid(), 999u);
}

TEST_F(ZT_ServerEntity_SquadTest, PropertiesAnswerFromMembers)
{
    // Made empty, because MakeSquad would put all new actors at one point and the mean would then
    // prove nothing.
    EventSquad& rxSquad = MakeSquad(7500);
    MakeActor(1001, Tolva_Vector_3(2.0f, 0.0f, 0.0f));
    MakeActor(1002, Tolva_Vector_3(4.0f, 0.0f, 2.0f));
    rxSquad.AddMember(1001);
    rxSquad.AddMember(1002);
    Tick(rxSquad);
    Tolva_Any_Type xOut;
    Tolva_Vector_3 xAt;
    ASSERT_TRUE(rxSquad.GetProperty(0x02A6AF24u, xOut, Tolva_Any_Type()));
    ASSERT_TRUE(xOut.GetValue(xAt));
    // Without an index the property is the mean of the members: (2 + 4) / 2 is 3 and (0 + 2) / 2
    // is 1. With a member's guid as the index it is that member's own position.
    EXPECT_EQ(Tolva_Vector_3(3.0f, 0.0f, 1.0f), xAt);
    ASSERT_TRUE(rxSquad.GetProperty(0x02A6AF24u, xOut, Tolva_Any_Type(Tolva_Guid_Wrapper{1002})));
    ASSERT_TRUE(xOut.GetValue(xAt));
    EXPECT_EQ(Tolva_Vector_3(4.0f, 0.0f, 2.0f), xAt);
    int iStrength = 0;
    ASSERT_TRUE(rxSquad.GetProperty(0x854FACCEu, xOut, Tolva_Any_Type()));
    ASSERT_TRUE(xOut.GetValue(iStrength));
    EXPECT_EQ(2, iStrength);

    // The designer switch takes only a bool.
    EXPECT_FALSE(rxSquad.SetProperty(0xE0F14D39u, Tolva_Any_Type(3), Tolva_Any_Type()));
    EXPECT_TRUE(rxSquad.SetProperty(0xE0F14D39u, Tolva_Any_Type(true), Tolva_Any_Type()));
    EXPECT_EQ(Squad::kuFlagDesignerSwitch, rxSquad.GetFlags() & Squad::kuFlagDesignerSwitch);

    // A member that vanished reports the far-away position.
    m_apxActors.erase(m_apxActors.begin());
    // The loss is noticed at the next update. The member keeps its place in the squad and only its
    // last position changes, so readers can still ask for it.
    Tick(rxSquad);
    EXPECT_EQ(ZT_SquadMember::kfGone, rxSquad.GetSquadMember(1001)->GetLastPosition().x);
}

// The frame's snapshot, taken before the workers' entity step, is what the
// squad's threaded update keeps: a member moving in its own threaded update
// (on another worker) is not read half way. A frame without a snapshot (as
// here in the other tests) takes the members in the threaded update.
TEST_F(ZT_ServerEntity_SquadTest, TheThreadedUpdateKeepsTheFramesMemberSnapshot)
{
    EventSquad& rxSquad = MakeSquad(7510, {1011, 1012}, Tolva_Vector_3(2.0f, 0.0f, 0.0f));
    Actor& rxMover = *Actor::GetList().FindEntity(1012, true);
    // The frame number is raised by hand and not through Tick, because the snapshot has to be
    // taken between the new frame number and the threaded update.
    Tolva_TimersTestAccess::SetFrameNumber(++m_uFrame);
    Squad::TakeMemberSnapshots();
    // Stands for a member that moves while the workers are running, after the snapshot was taken.
    rxMover.SetPosition(Tolva_Vector_3(6.0f, 0.0f, 4.0f));
    rxSquad.ThreadedUpdate();
    EXPECT_EQ(Tolva_Vector_3(2.0f, 0.0f, 0.0f), rxSquad.GetPosition());
    EXPECT_EQ(Tolva_Vector_3(2.0f, 0.0f, 0.0f), rxSquad.GetSquadMember(1012)->GetLastPosition());
    Tick(rxSquad);
    // The next frame has no snapshot, so the members are read as they are now and the mean of (2,
    // 0, 0) and (6, 0, 4) is (4, 0, 2).
    EXPECT_EQ(Tolva_Vector_3(4.0f, 0.0f, 2.0f), rxSquad.GetPosition());
    EXPECT_EQ(Tolva_Vector_3(6.0f, 0.0f, 4.0f), rxSquad.GetSquadMember(1012)->GetLastPosition());
}

TEST_F(ZT_ServerEntity_SquadTest, RecordRoundTripsAndOldVersionsRead)
{
    EventSquad& rxSquad = MakeSquad(7600, {1101, 1102});
    // Flags and a brain are set so that the record has more in it than the starting values.
    rxSquad.SetFlags(0x1400);
    rxSquad.CreateAndInitialiseBrain();
    Tolva_Chunk_Memory_Stream xOut(4096);
    rxSquad.WriteToChunkStream(xOut);

    EventSquad& rxCopy = MakeSquad(7601);
    {
        Tolva_Chunk_Memory_Stream xIn(xOut.GetBuffer(), xOut.GetPosition());
        ASSERT_TRUE(rxCopy.ReadFromChunkStream(xIn));
    }
    EXPECT_EQ((std::vector<unsigned int>{1101, 1102}), Members(rxCopy));
    EXPECT_EQ(8u, rxCopy.GetMemberCapacity());
    EXPECT_EQ(0x1400u, rxCopy.GetFlags());
    EXPECT_EQ(2u, rxCopy.GetPeakMemberCount());
    EXPECT_NE(nullptr, rxCopy.GetBrain());
    Tolva_Chunk_Memory_Stream xAgain(4096);
    rxCopy.WriteToChunkStream(xAgain);
    // The lengths are checked first and end the test if they differ, because the comparison after
    // it reads that many bytes from both buffers.
    ASSERT_EQ(xOut.GetPosition(), xAgain.GetPosition());
    EXPECT_EQ(0, std::memcmp(xOut.GetBuffer(), xAgain.GetBuffer(), xOut.GetPosition()));

    // Version 0: the server record, members, flags, a reserved word; the
    // brain is made, the allegiance stays unset.
    {
        Tolva_Chunk_Memory_Stream xOld(4096);
        // Marker 21 and version 0 open the old layout, written by hand since the squad itself
        // writes only the current one.
        xOld << 21 << 0u;
        // The qualified call writes just the server part of the record; a virtual call would write
        // the whole current squad record.
        static_cast<Tolva_Entity_Server const&>(rxSquad).Tolva_Entity_Server::WriteToChunkStream(xOld);
        // The member count is 1, the guid is 1101, the flags are 0x200, and the closing zero is
        // the reserved word; the order has to match the old layout.
        xOld << 1u << 3u << 1101u << 0x200u << 0;
        EventSquad& rxOld = MakeSquad(7602);
        // Makes sure there is no brain before the read, so the one found afterwards must have been
        // made by it.
        rxOld.ShutdownAndDestroyBrain();
        Tolva_Chunk_Memory_Stream xIn(xOld.GetBuffer(), xOld.GetPosition());
        ASSERT_TRUE(rxOld.ReadFromChunkStream(xIn));
        EXPECT_EQ((std::vector<unsigned int>{1101}), Members(rxOld));
        EXPECT_EQ(0x200u, rxOld.GetFlags());
        EXPECT_EQ(1u, rxOld.GetPeakMemberCount());
        EXPECT_NE(nullptr, rxOld.GetBrain());
    }
    // Refused with a console line: another marker, a newer version, a
    // member count past the bytes, a cut record.
    struct Bad
    {
        char const* szName;
        unsigned int uMarker, uVersion, uCount;
        char const* szLine;
    };
    // Marker 20 and version 24 are turned away at the head. A count of 1000000 is refused against
    // the bytes left, before it is acted on. The last row is sound up to its zero members and ends
    // there, so only the missing rest is wrong.
    Bad const axBad[] = {
        {"marker", 20, 22, 0, "20/22 is not read"},
        {"newer", 21, 24, 0, "21/24 is not read"},
        {"count past the bytes", 21, 22, 1000000, "1000000 members cannot fit"},
        {"cut after members", 21, 22, 0, "cut short after its members"},
    };
    for (Bad const& rxBad : axBad)
    {
        SCOPED_TRACE(rxBad.szName);
        // Cleared per row, so that a line from the row before cannot satisfy the check.
        Tolva_CommandConsole_TestSupport::ClearStore();
        Tolva_Chunk_Memory_Stream xBad(4096);
        xBad << static_cast<int>(rxBad.uMarker) << rxBad.uVersion;
        static_cast<Tolva_Entity_Server const&>(rxSquad).Tolva_Entity_Server::WriteToChunkStream(xBad);
        // The stream ends after this count, which is what makes the last row a cut record.
        xBad << rxBad.uCount;
        Tolva_Chunk_Memory_Stream xIn(xBad.GetBuffer(), xBad.GetPosition());
        EXPECT_FALSE(rxCopy.ReadFromChunkStream(xIn));
        EXPECT_TRUE(ConsoleSaid(rxBad.szLine));
    }
}
// A read squad counts its living members only at its next update (its
// alert counts and alerted flag come with the record); after a checkpoint
// load it counts them at once, as the saved squad had them, and raises no
// events for it.
TEST_F(ZT_ServerEntity_SquadTest, ACheckpointLoadCountsTheMembersAgain)
{
    EventSquad& rxSquad = MakeSquad(7610, {1111, 1112, 1113});
    // One member in combat, one suspicious and one left relaxed give counts of 1, 1 and 1, so a
    // mix-up between single states would show.
    m_xRecorder.m_xFacts[1111].uAlert = 2;
    m_xRecorder.m_xFacts[1112].uAlert = 1;
    // The flag must be set before the update, because state 1 counts as suspicious here only
    // through the escalation.
    rxSquad.SetFlags(Squad::kuFlagEscalated);
    Tick(rxSquad);
    ASSERT_EQ(3u, rxSquad.GetNumLivingMembers());
    ASSERT_TRUE(rxSquad.IsAlerted());
    Tolva_Chunk_Memory_Stream xOut(4096);
    rxSquad.WriteToChunkStream(xOut);

    EventSquad& rxCopy = MakeSquad(7611);
    {
        Tolva_Chunk_Memory_Stream xIn(xOut.GetBuffer(), xOut.GetPosition());
        ASSERT_TRUE(rxCopy.ReadFromChunkStream(xIn));
    }
    EXPECT_EQ(0u, rxCopy.GetNumLivingMembers());
    EXPECT_TRUE(rxCopy.IsAlerted()) << "the record carries the alerted flag";
    // Whatever the set-up and the read raised is dropped, so the final check speaks of the recount
    // alone.
    rxCopy.m_aiEvents.clear();
    rxCopy.RecountAfterCheckpointLoad();
    EXPECT_EQ(3u, rxCopy.GetNumLivingMembers());
    EXPECT_TRUE(rxCopy.IsAlerted());
    EXPECT_EQ((std::vector<unsigned int>{1, 1, 1}),
              (std::vector<unsigned int>{rxCopy.GetNumRelaxed(), rxCopy.GetNumSuspicious(), rxCopy.GetNumInCombat()}));
    EXPECT_EQ((std::vector<unsigned int>{rxSquad.GetNumRelaxed(), rxSquad.GetNumSuspicious(), rxSquad.GetNumInCombat()}),
              (std::vector<unsigned int>{rxCopy.GetNumRelaxed(), rxCopy.GetNumSuspicious(), rxCopy.GetNumInCombat()}));
    EXPECT_TRUE(rxCopy.m_aiEvents.empty());
}

// The record carries the alert counts and the alerted flag as the last
// update left them: a squad that lost members since (one that has none no
// longer updates them) keeps its counts through a checkpoint load. A record
// of version 22 counts them again; counts past the peak member count or an
// alerted flag other than 0 or 1 are refused.
TEST_F(ZT_ServerEntity_SquadTest, ACheckpointLoadKeepsTheSavedAlertCounts)
{
    EventSquad& rxSquad = MakeSquad(7620, {1121, 1122, 1123});
    m_xRecorder.m_xFacts[1121].uAlert = 2;
    m_xRecorder.m_xFacts[1122].uAlert = 1;
    rxSquad.SetFlags(Squad::kuFlagEscalated);
    Tick(rxSquad);
    // Removed after the update, so the saved counts still include 1121 in combat although only two
    // members are left.
    rxSquad.RemoveMember(1121);
    auto const Counts = [](Squad const& rxOf) {
        return std::vector<unsigned int>{rxOf.GetNumRelaxed(), rxOf.GetNumSuspicious(), rxOf.GetNumInCombat(), rxOf.IsAlerted() ? 1u : 0u};
    };
    ASSERT_EQ((std::vector<unsigned int>{1, 1, 1, 1}), Counts(rxSquad));
    Tolva_Chunk_Memory_Stream xOut(4096);
    rxSquad.WriteToChunkStream(xOut);
    // Three counts of four bytes and one byte for the alerted flag, which close a record of the
    // current version.
    constexpr unsigned int kuCountBytes = 13;
    struct Case
    {
        char const* szWhat;
        unsigned int uVersion;
        unsigned int uCombat;
        unsigned char ucAlerted;
        bool bReads;
        std::vector<unsigned int> auExpected;
    };
    // Counted again, version 22 loses the one in combat because 1121 has left. With 2 in combat
    // the sum is 1 + 1 + 2 = 4, more than the peak of 3, and so it is refused.
    Case const axCases[] = {{"as saved", Squad::kuRecordVersion, 1, 1, true, {1, 1, 1, 1}},
                            {"version 22, counted again", 22, 1, 1, true, {1, 1, 0, 1}},
                            {"counts past the peak of 3", Squad::kuRecordVersion, 2, 1, false, {}},
                            {"alerted 2", Squad::kuRecordVersion, 1, 2, false, {}}};
    unsigned int uGuid = 7621;
    for (Case const& c : axCases)
    {
        SCOPED_TRACE(c.szWhat);
        std::vector<unsigned char> xBytes(xOut.GetBuffer(), xOut.GetBuffer() + xOut.GetPosition());
        // The version follows the four-byte marker. The combat count starts five bytes from the
        // end, just before the single flag byte, so both can be changed without touching the rest.
        std::memcpy(xBytes.data() + 4, &c.uVersion, 4);
        std::memcpy(xBytes.data() + xBytes.size() - 5, &c.uCombat, 4);
        xBytes.back() = c.ucAlerted;
        // Versions before 23 end without the counts, so those 13 bytes are cut off; the changes
        // made above to the combat count and the flag go with them.
        if (c.uVersion < 23)
            xBytes.resize(xBytes.size() - kuCountBytes);
        EventSquad& rxCopy = MakeSquad(uGuid++);
        Tolva_Chunk_Memory_Stream xIn(xBytes.data(), static_cast<unsigned int>(xBytes.size()));
        ASSERT_EQ(c.bReads, rxCopy.ReadFromChunkStream(xIn));
        if (!c.bReads)
        {
            EXPECT_TRUE(ConsoleSaid("alert counts"));
            continue;
        }
        rxCopy.RecountAfterCheckpointLoad();
        EXPECT_EQ(c.auExpected, Counts(rxCopy));
        // The living members are counted afresh in both versions, since the record does not carry
        // that number.
        EXPECT_EQ(2u, rxCopy.GetNumLivingMembers());
    }
}

TEST_F(ZT_ServerEntity_SquadTest, ActorsAndTheSquadBrainReachTheirSquad)
{
    m_xRecorder.m_xFacts[1201].uThreat = 77;
    m_xRecorder.m_xFacts[1202].uThreat = 77;
    EventSquad& rxSquad = MakeSquad(7700, {1201, 1202});
    rxSquad.UpdateSquadThreat();
    // Made outside any squad, as the counterpart for which the same questions must answer none.
    MakeActor(1203);
    EXPECT_EQ(77u, Kovo_Project_BrainNeighbours::Get().GetSquadBestThreat(1201));
    EXPECT_EQ(999u, Kovo_Project_BrainNeighbours::Get().GetSquadBestThreat(1203));
    // The squad's threat position (its threat's last known position: none
    // known here) and, in survival only, its survival target's position.
    Kovo_Project_BrainNeighbours const& rxBrains = Kovo_Project_BrainNeighbours::Get();
    // The ones are there to be overwritten: the zero vector further down shows that the position
    // was set even though nothing is known of the threat.
    Tolva_Vector_3 xAt(1.0f, 1.0f, 1.0f);
    EXPECT_TRUE(rxBrains.GetSquadBestThreatPosition(1201, xAt));
    EXPECT_EQ(xAt, Tolva_Vector_3());
    EXPECT_FALSE(rxBrains.GetSquadBestThreatPosition(1203, xAt)) << "no squad";
    Actor::GetList().FindEntity(1203, true)->SetPosition(Tolva_Vector_3(5.0f, 0.0f, 2.0f));
    // The survival target need not be a member; any actor with a position will do.
    rxSquad.SetSurvivalTargetGuid(1203);
    EXPECT_FALSE(rxBrains.GetSurvivalTargetPosition(1201, xAt)) << "not survival";
    // The game mode is shared by the whole process, so the old one is kept and put back after the
    // checks.
    unsigned int const uOldMode = ZT_Settings::GetGameMode();
    ZT_Settings::SetGameMode(GAMEMODE_SURVIVAL);
    ASSERT_TRUE(rxBrains.GetSurvivalTargetPosition(1201, xAt));
    EXPECT_EQ(xAt, Tolva_Vector_3(5.0f, 0.0f, 2.0f));
    EXPECT_FALSE(rxBrains.GetSurvivalTargetPosition(1203, xAt)) << "no squad";
    rxSquad.SetSurvivalTargetGuid(999);
    EXPECT_FALSE(rxBrains.GetSurvivalTargetPosition(1201, xAt)) << "no target";
    ZT_Settings::SetGameMode(uOldMode);
    unsigned int uStrength = 0;
    EXPECT_TRUE(ZT_Squad_BrainNeighbours::Get().FindSquad(7700, uStrength));
    EXPECT_EQ(2u, uStrength);
    EXPECT_FALSE(ZT_Squad_BrainNeighbours::Get().FindSquad(7701, uStrength));
    // Vision's propagation sees the squad, its centre and members.
    ZT_Knowledge_VisionNeighbours xVision;
    ASSERT_EQ(1u, xVision.GetNumSquads());
    ZT_Knowledge_VisionNeighbours::SquadView xView;
    ASSERT_TRUE(xVision.GetSquad(0, 77, xView));
    EXPECT_EQ(7700u, xView.uGuid);
    EXPECT_EQ(Squad::kuAxisAllegiance, xView.uAllegiance);
    EXPECT_FALSE(xVision.GetSquad(1, 77, xView));
    // Room for one guid only while the squad has two members: the call has to stop at the size
    // given and return 1.
    unsigned int auMembers[1] = {};
    EXPECT_EQ(1u, xVision.GetSquadMembers(7700, auMembers, 1));
    EXPECT_EQ(1201u, auMembers[0]);
    // The brain interface answers the live squad of the actor's squad guid.
    Actor& rxLoner = *Actor::GetList().FindEntity(1203, true);
    EXPECT_EQ(&rxSquad, ZT_Actor_BrainInterface(*Actor::GetList().FindEntity(1201, true)).GetSquad());
    EXPECT_EQ(nullptr, ZT_Actor_BrainInterface(rxLoner).GetSquad()) << "no squad";
    // The actor names a squad that does not exist, so the interface has to look for a live squad
    // and not trust the guid alone.
    rxLoner.SetSquadGuid(7701);
    EXPECT_EQ(nullptr, ZT_Actor_BrainInterface(rxLoner).GetSquad()) << "a squad nobody holds";
    // Put back to none, so that the search light and turret steps below start from an actor
    // without a squad.
    rxLoner.SetSquadGuid(999);
    // A member mounting a search light marks the squad manned until it leaves.
    ZT_MountSearchLight_Neighbours xLights;
    xLights.SetSquadSearchLightManned(1203, true);
    EXPECT_FALSE(rxSquad.IsSearchLightManned()) << "the loner has no squad";
    xLights.SetSquadSearchLightManned(1202, true);
    EXPECT_TRUE(rxSquad.IsSearchLightManned());
    // Member 1201 switches off what 1202 switched on: the mark belongs to the squad and does not
    // remember who set it.
    xLights.SetSquadSearchLightManned(1201, false);
    EXPECT_FALSE(rxSquad.IsSearchLightManned());

    // The turret's squad message adds the actor; a death removes it.
    ZT_Actor_Neighbours xActorDefaults;
    EXPECT_TRUE(xActorDefaults.SquadExists(7700));
    xActorDefaults.TellSquadOfTurret(7700, 1203);
    EXPECT_EQ((std::vector<unsigned int>{1201, 1202, 1203}), Members(rxSquad));
    // Health goes first, as in the other death tests, and the squad is then told through the
    // actor's own death route.
    Actor::GetList().FindEntity(1202, true)->SetHealth(0.0f);
    ZT_ServerActor_DeathNeighbours::Get().OnSquadMemberDeath(7700, 1202);
    EXPECT_EQ((std::vector<unsigned int>{1201, 1203}), Members(rxSquad));
    EXPECT_EQ((std::vector<int>{10044}), rxSquad.m_aiEvents);
}
// An actor brain is a member of its actor's squad while it is active and
// not paused; a brain whose actor the squad does not take stays out.
TEST_F(ZT_ServerEntity_SquadTest, AnActorBrainJoinsItsSquadWhileActiveAndUnpaused)
{
    EventSquad& rxSquad = MakeSquad(7900, {1401});
    Actor& rxSoldier = MakeActor(1402);
    Actor& rxStranger = MakeActor(1403, Tolva_Vector_3(), 0x1234u);
    Actor& rxLoner = MakeActor(1404);
    for (Actor* pxActor : {&rxSoldier, &rxStranger, &rxLoner})
    {
        pxActor->SetHealth(100.0f);
        pxActor->CreateAndInitialiseBrain();
        ASSERT_NE(pxActor->GetBrain(), nullptr);
    }
    // Setting the guid only names the squad; neither actor is a member until its brain is
    // activated, which the first step checks.
    rxSoldier.SetSquadGuid(7900);
    rxStranger.SetSquadGuid(7900);
    // Sends straight to the brain's handler. Byte 4 of the payload is the switch that tells pause
    // from unpause.
    auto const Send = [](Actor& rxActor, unsigned short usID, unsigned char ucSwitch = 0) {
        unsigned char aucPayload[8] = {0, 0, 0, 0, ucSwitch};
        Tolva_Message xMessage;
        xMessage.usMsgID = usID;
        xMessage.pData = aucPayload;
        xMessage.uDataSize = sizeof aucPayload;
        rxActor.GetBrain()->HandleMessage(&xMessage);
    };
    struct Step
    {
        char const* pszName;
        Actor* pxActor;
        unsigned short usID;
        unsigned char ucSwitch;
        std::vector<unsigned int> auMembers;
    };
    // Message 3 activates, 4 deactivates and 42 pauses with 1 or resumes with 0. The rows share
    // one squad, so a second activation must not add 1402 twice, and the last row brings it back
    // for the check that follows.
    Step const axSteps[] = {
        {"activated", &rxSoldier, 3, 0, {1401, 1402}},
        {"activated again", &rxSoldier, 3, 0, {1401, 1402}},
        {"paused", &rxSoldier, 42, 1, {1401}},
        {"unpaused", &rxSoldier, 42, 0, {1401, 1402}},
        {"deactivated", &rxSoldier, 4, 0, {1401}},
        {"another allegiance", &rxStranger, 3, 0, {1401}},
        {"no squad", &rxLoner, 3, 0, {1401}},
        {"back", &rxSoldier, 3, 0, {1401, 1402}},
    };
    for (Step const& rxStep : axSteps)
    {
        Send(*rxStep.pxActor, rxStep.usID, rxStep.ucSwitch);
        EXPECT_EQ(rxStep.auMembers, Members(rxSquad)) << rxStep.pszName;
    }
    EXPECT_EQ(rxSoldier.GetSquadGuid(), 7900u);
    // The brains are destroyed while the squad still lives, so 1402 has to leave through its
    // brain's end and not through the fixture's clean-up.
    for (Actor* pxActor : {&rxSoldier, &rxStranger, &rxLoner})
        pxActor->ShutdownAndDestroyBrain();
    EXPECT_EQ((std::vector<unsigned int>{1401}), Members(rxSquad)) << "a brain going away leaves";
}

// The shoot-at message names a marker: the squad's target is the marker, or
// where it redirects, and is known to vision; an ignored or missing marker
// leaves no target and lets the last one go.
TEST_F(ZT_ServerEntity_SquadTest, TheShootAtTargetIsTheMarkersAim)
{
    EventSquad& rxSquad = MakeSquad(8600);
    ZT_ServerEntity_ShootAt xPlain(ZT_ServerEntity_ShootAt::kusClassID, 8610);
    ZT_ServerEntity_ShootAt xRedirect(ZT_ServerEntity_ShootAt::kusClassID, 8611);
    // The marker redirects to 8615. No entity with that guid is made here, so the squad must take
    // the guid from the marker as it is.
    xRedirect.Set(false, true, 8615);
    ZT_ServerEntity_ShootAt xIgnored(ZT_ServerEntity_ShootAt::kusClassID, 8612);
    // Both flags are set so that the test shows being ignored wins over redirecting.
    xIgnored.Set(true, true, 8615);
    struct Case
    {
        char const* szName;
        unsigned int uMarker;
        unsigned int uTarget;
    };
    // The order matters, since each row also checks that the target of the row before is let go:
    // 8610 gives way to 8615, and 8615 to none.
    for (Case const& rxCase : {Case{"the marker itself", 8610, 8610}, Case{"redirected", 8611, 8615}, Case{"ignored, though redirecting", 8612, 999},
                               Case{"the marker again", 8610, 8610}, Case{"no such marker", 8613, 999}})
    {
        SCOPED_TRACE(rxCase.szName);
        // Read before the message is sent, because handling it replaces the target.
        unsigned int const uPrevious = rxSquad.GetShootAtTargetGuid();
        Tolva_Message xMessage;
        xMessage.usMsgID = Squad::kusMsgShootAt;
        // The payload is nothing but the marker's four-byte guid.
        xMessage.uDataSize = sizeof rxCase.uMarker;
        xMessage.pData = const_cast<unsigned int*>(&rxCase.uMarker);
        EXPECT_TRUE(rxSquad.HandleMessage(&xMessage));
        EXPECT_EQ(rxSquad.GetShootAtTargetGuid(), rxCase.uTarget);
        if (rxCase.uTarget != 999)
            EXPECT_NE(ZT_Knowledge_Vision::Find(rxCase.uTarget), nullptr) << "known to vision";
        if (uPrevious != 999 && uPrevious != rxCase.uTarget)
            EXPECT_EQ(ZT_Knowledge_Vision::Find(uPrevious), nullptr) << "the last target let go";
    }
}

TEST_F(ZT_ServerEntity_SquadTest, CasualtyDialogueByVictimAndLosses)
{
    EventSquad& rxSquad = MakeSquad(7800, {1301, 1302, 1303});
    struct Case
    {
        char const* szName;
        unsigned int uVictimCategory;
        bool bSpecial;
        bool bCarried;
        unsigned int uDeathsBefore; // members that died first (left the squad)
        std::vector<unsigned int> auLines;
    };
    Case const axCases[] = {
        {"first loss", 0, false, false, 0, {18}},
        {"carried victim", 0, false, true, 0, {}},
        {"category 2, special blueprint", 2, true, false, 0, {19}},
        {"category 2, plain actor", 2, false, false, 0, {}},
        {"second loss, two left", 0, false, false, 2, {54}},
    };
    Actor& rxWitness = *Actor::GetList().FindEntity(1303, true);
    for (Case const& rxCase : axCases)
    {
        SCOPED_TRACE(rxCase.szName);
        for (unsigned int u = 0; u < rxCase.uDeathsBefore; ++u)
        {
            // The extra members 1400 and 1401 join only to die, which raises the casualties
            // without using up the three original members.
            unsigned int const uGuid = 1400 + u;
            MakeActor(uGuid);
            rxSquad.AddMember(uGuid);
            Actor::GetList().FindEntity(uGuid, true)->SetHealth(0.0f);
            rxSquad.OnMemberDeath(uGuid);
        }
        // The victim does not join the squad; what the dialogue depends on comes from the
        // recorder's facts and the squad's own losses.
        Actor& rxVictim = MakeActor(1500);
        m_xRecorder.m_xFacts[1500].uCategory = rxCase.uVictimCategory;
        m_xRecorder.m_bSpecialVictim = rxCase.bSpecial;
        m_xRecorder.m_uCarried = rxCase.bCarried ? 1500 : 999;
        m_xRecorder.m_auDialogue.clear();
        if (rxCase.uDeathsBefore)
        {
            Actor::GetList().FindEntity(1301, true)->SetHealth(0.0f);
            rxSquad.RemoveMember(1301);
        }
        rxSquad.PlayCasualtyDialogue(&rxVictim, &rxWitness);
        EXPECT_EQ(rxCase.auLines, m_xRecorder.m_auDialogue);
        // The victim was made last in this row, so it is the one removed, and guid 1500 is free
        // for the next row.
        m_apxActors.pop_back();
    }
    // The default visual-event neighbour reaches the witness's squad.
    Actor& rxVictim = MakeActor(1500);
    // The last row left the victim plain and not carried, so one line of dialogue is expected;
    // here only guids are passed, and the neighbour has to find the witness's squad from 1303.
    m_xRecorder.m_auDialogue.clear();
    ZT_VisualEventNeighbours xEvents;
    xEvents.PlayCasualtyDialogue(1500, 1303);
    EXPECT_EQ(1u, m_xRecorder.m_auDialogue.size());
    (void)rxVictim;
}
// Hearing passes a sound through the live squads: to the other members of
// an escalated squad, with the squad's best threat as its target, and on to
// the other live squads of its side.
TEST_F(ZT_ServerEntity_SquadTest, HearingsSquadPassingReadsTheLiveSquads)
{
    // All three name the same threat, so the election cannot go any other way than 8900.
    for (unsigned int const uGuid : {8101u, 8102u, 8103u})
        m_xRecorder.m_xFacts[uGuid].uThreat = 8900;
    EventSquad& rxOwn = MakeSquad(8100, {8101, 8102, 8103}, Tolva_Vector_3(1.0f, 0.0f, 0.0f));
    rxOwn.UpdateSquadThreat();
    MakeSquad(8200, {8201}, Tolva_Vector_3(30.0f, 0.0f, 0.0f));
    MakeSquad(8300, {}, Tolva_Vector_3(5.0f, 0.0f, 0.0f));   // no members: not live
    MakeSquad(8600, {8601}, Tolva_Vector_3(6.0f, 0.0f, 0.0f)).SetEntityActive(false);
    MakeActor(8401, Tolva_Vector_3(), 0xABAAAD87u);
    EventSquad& rxOther = MakeSquad(8400);
    // MakeSquad gives the Axis side, so the side is changed while the squad is still empty; 8401
    // would be refused otherwise.
    rxOther.SetAllegiance(0xABAAAD87u);   // another side
    rxOther.AddMember(8401);
    Tick(rxOther);
    ZT_Knowledge_HearingNeighbours xHearing;
    std::vector<unsigned int> auMembers;
    std::vector<ZT_Knowledge_HearingNeighbours::NearbySquad> axSquads;
    // Both lists are emptied first, so an empty result means that nothing was passed on and not
    // that old entries were kept.
    auto const Read = [&](unsigned int uNPC) {
        auMembers.clear();
        axSquads.clear();
        xHearing.GetPropagatingSquadMembers(uNPC, auMembers);
        xHearing.GetOtherSquads(uNPC, axSquads);
    };

    Read(8101);
    EXPECT_TRUE(auMembers.empty()) << "a squad that has not escalated passes nothing on";
    // The flag is added to those already set; writing it alone would drop the flag that says the
    // squad has members.
    rxOwn.SetFlags(rxOwn.GetFlags() | Squad::kuFlagEscalated);
    Read(8102);
    // The actor that heard the sound is left out of the list of those it is passed to.
    EXPECT_EQ(auMembers, (std::vector<unsigned int>{8101, 8103}));
    EXPECT_EQ(xHearing.GetSquadTarget(8102), 8900u);
    // Of the others, 8300 is empty, 8600 is inactive and 8400 is on another side, which leaves
    // 8200 at 30 m.
    ASSERT_EQ(axSquads.size(), 1u) << "only the live, active squad of its side";
    EXPECT_EQ(axSquads[0].xPosition, Tolva_Vector_3(30.0f, 0.0f, 0.0f));
    ASSERT_EQ(axSquads[0].axMembers.size(), 1u);
    EXPECT_EQ(axSquads[0].axMembers[0].first, 8201u);
    EXPECT_EQ(axSquads[0].axMembers[0].second, Tolva_Vector_3(30.0f, 0.0f, 0.0f));

    // A member whose actor is gone is not passed to.
    m_apxActors.erase(std::find_if(m_apxActors.begin(), m_apxActors.end(),
                                   [](std::unique_ptr<Actor> const& rpxActor) { return rpxActor->GetGuid() == 8103; }));
    // Read without another update, so the squad still lists 8103 and the missing actor has to be
    // noticed at this point.
    Read(8102);
    EXPECT_EQ(auMembers, (std::vector<unsigned int>{8101}));

    // Not in a squad: nothing.
    MakeActor(8501);
    Read(8501);
    EXPECT_TRUE(auMembers.empty() && axSquads.empty());
    EXPECT_EQ(xHearing.GetSquadTarget(8501), 999u);
}
} // namespace zt_serverentity_squad_test
