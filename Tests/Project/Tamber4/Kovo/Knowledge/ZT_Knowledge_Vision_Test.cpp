/*
 * Drives the vision store, which keeps a record per target of who saw it, which detection timers
 * run and where it was last known, and checks both the stored state and the calls that leave it.
 * Most tests fill the store and the proxy entity table by hand, install a recording subclass as
 * the neighbour interface, run one step and read back the record and the log. The later groups
 * leave the default neighbours in place, or override a single answer, so that events reach real
 * actors, brains and investigations. The store, the installed neighbours, the proxy table and the
 * clocks are global, so the fixtures reset them around the tests.
 */
#include "Project/Tamber4/Kovo/Knowledge/ZT_Knowledge_Vision.h"
#include "Project/Tamber4/Kovo/Knowledge/ZT_Knowledge_RelocationData.h"

#include "Project/Kovo/Core/Kovo_Brain.h"
#include "Project/Kovo/Core/Kovo_Brain_StorageSystem.h"
#include "Project/Tamber4/Game/Independent/AI/ZT_Investigation_Manager.h"
#include "Project/Tamber4/Game/Independent/AI/ZT_InvestigationData.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_ServerEntity_Actor.h"
#include "Project/Tamber4/Game/Independent/Entity/PlayerInfo/ZT_PlayerInfo_Messages.h"
#include "Project/Tamber4/Game/Independent/Entity/PlayerInfo/ZT_ServerEntity_PlayerInfo.h"
#include "Project/Kovo/Knowledge/Kovo_Knowledge_System.h"
#include "Project/Tamber4/Kovo/Core/BrainTypes/Kovo_Project_Brain.h"
#include "Project/Tamber4/Kovo/Core/Kovo_Project_System.h"
#include "Project/Tamber4/Kovo/Core/ZT_Agent_LOS.h"
#include "Project/Tamber4/Kovo/Core/ZT_Collection_ProxyEntityTable.h"
#include "Project/Tamber4/Kovo/Knowledge/ZT_Knowledge.h"
#include "Project/Tamber4/Kovo/Knowledge/ZT_Knowledge_Neighbours.h"
#include "Project/Tamber4/Kovo/Knowledge/ZT_Knowledge_System.h"
#include "Project/Tamber4/Game/Independent/Core/ZT_GameMode.h"
#include "Project/Tamber4/Game/Independent/Core/ZT_Settings.h"
#include "Project/Tamber4/Kovo/Knowledge/ZT_Knowledge_Settings.h"
#include "Tests/Project/Tamber4/Game/Independent/Core/ZT_TestBlueprints.h"
#include "Tests/Tolva/Independent/Core/Tolva_TimersTestAccess.h"
#include "Tests/Tolva/Independent/Entity/Tolva_EntityTestFixture.h"
#include "Tests/Tolva/Independent/Entity/Triggers/Tolva_TriggerTestSupport.h"
#include "Tolva/Independent/Blueprint/Tolva_Blueprint_System.h"
#include "Tolva/Independent/Core/Tolva_Graph.h"
#include "Tolva/Independent/Core/Tolva_Hash.h"
#include "Tolva/Independent/Entity/Tolva_Entity_Renderable.h"
#include "Tolva/Independent/Entity/Tolva_Entity_System.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Memory_Stream.h"
#include "Tolva/Independent/Core/Tolva_RecordReader.h"

#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <memory>
#include <vector>

namespace zt_knowledge_vision_test
{
using V = ZT_Knowledge_Vision;

// One logged call, used for detections and for propagations alike. The position, the cause and the
// two weights of the call are dropped, so a test that needs them has to look at the record
// instead.
struct Detection
{
    unsigned int uTarget;
    unsigned int uObserver;
    float fTime;
};

// The last-known-position record and the propagation, recorded.
class Recorder : public ZT_Knowledge_VisionNeighbours
{
public:
    // The cause is checked here rather than in the tests, so a detection with another cause fails
    // whichever test provoked it, even one that never looks at the log.
    void RegisterDetection(unsigned int uTarget, float, float, Tolva_Vector_3 const&, unsigned int uObserver,
                           unsigned int uCause, float fTime) override
    {
        EXPECT_TRUE(uCause == V::kuDetectionCauseSight || uCause == V::kuDetectionCauseAcquiring);
        m_axDetections.push_back({uTarget, uObserver, fTime});
    }
    // Logs the call and goes no further, so nothing is passed on to a brain. Buffering a sighting
    // for squad mates does not depend on this method: the record does that itself, as the
    // propagation tests show.
    void PerformPropagation(unsigned int uTarget, unsigned int uObserver, Tolva_Vector_3 const&, float fTime) override
    {
        m_axPropagations.push_back({uTarget, uObserver, fTime});
    }
    // Replaces the default handling, so with a Recorder installed no actor or brain hears of a
    // stage. What fValue holds depends on the event: the timer type for a start, the number of the
    // line for a bark, the progress for a sniper's timer.
    void OnVisionEvent(VisionEvent eEvent, unsigned int uTarget, unsigned int uObserver, float fValue) override
    {
        m_axEvents.push_back({eEvent, uTarget, uObserver, fValue});
    }
    // Copies the seats in order, at most uMax of them, and returns how many were written; a
    // vehicle without an entry gives 0. An empty seat is handed over like any other guid, so the
    // caller has to filter it: seats 60, 999, 61 with room for two give 60 and 999.
    unsigned int GetPassengers(unsigned int uVehicle, unsigned int* puOut, unsigned int uMax) const override
    {
        auto const it = m_xSeats.find(uVehicle);
        unsigned int uCount = 0;
        if (it != m_xSeats.end())
            for (unsigned int uGuid : it->second)
                if (uCount < uMax)
                    puOut[uCount++] = uGuid;
        return uCount;
    }
    std::map<unsigned int, std::vector<unsigned int>> m_xSeats;   // by vehicle, 999 an empty seat
    struct Event
    {
        VisionEvent eEvent;
        unsigned int uTarget, uObserver;
        float fValue;
    };
    // Kept in call order, which is what the tests compare: a stage that ends and the one that
    // follows it must be reported in that sequence.
    std::vector<Event> m_axEvents;
    std::vector<Detection> m_axDetections;
    std::vector<Detection> m_axPropagations;
};

// Base fixture with an empty store, a recorder as the neighbours and the clock at 10 s. The
// recorder is a member, so it must be uninstalled in TearDown before it is destroyed, or the
// global pointer would outlive it.
class ZT_Knowledge_VisionTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        V::Reset();
        ZT_Knowledge_VisionNeighbours::Install(&m_xRecorder);
        // The clock must not stand at 0: a sighting time of 0 means never seen, and a time
        // argument of 0 means now. At 10 s, ages and stored times can be told apart.
        Tolva_TimersTestAccess::SetLocalScaledTime(10.0f);
    }
    void TearDown() override
    {
        V::Reset();
        ZT_Knowledge_VisionNeighbours::Install(nullptr);
        Tolva_TimersTestAccess::SetLocalScaledTime(0.0f);
    }
    Recorder m_xRecorder;
};

// ---- Registration ----------------------------------------------------------

TEST_F(ZT_Knowledge_VisionTest, RegistrationIsCountedAndTheLastReleaseRemovesTimersAndSightings)
{
    // The reserved guid is ignored, not stored as a target, so callers may pass it without a check
    // of their own.
    V::RegisterTarget(V::kuNoGuid);
    EXPECT_EQ(V::GetNumTargets(), 0u);
    V::RegisterTarget(7);
    // Registering the same guid again raises the reference count of the existing record instead of
    // taking a second one. Callers must therefore release as often as they register.
    V::RegisterTarget(7);
    ASSERT_EQ(V::GetNumTargets(), 1u);
    V* const pxRecord = V::Find(7);
    ASSERT_NE(pxRecord, nullptr);
    EXPECT_EQ(pxRecord->GetReferenceCount(), 2u);
    pxRecord->UpdateSighting(50, Tolva_Vector_3(1, 0, 2), false, false, false, 0.0f);
    pxRecord->AddVisionTimer(50, V::TIMER_ACQUIRING);

    V::UnregisterTarget(7);
    ASSERT_EQ(V::Find(7), pxRecord) << "one release of two keeps the target";
    EXPECT_EQ(pxRecord->GetNumSightings(), 1u);
    V::UnregisterTarget(7);
    EXPECT_EQ(V::Find(7), nullptr);
    EXPECT_EQ(V::GetNumTargets(), 0u);
    // The pointer is still readable after the last release because the record goes back to the
    // store's pool and is not deleted. Its sightings and timers must be gone by then, since the
    // next target to take the record would inherit them.
    EXPECT_EQ(pxRecord->GetNumSightings(), 0u);
    EXPECT_EQ(pxRecord->GetNumVisionTimers(), 0u);

    // A freed record is taken again first; past 256 registrations are ignored.
    for (unsigned int u = 0; u < V::kuMaxTargets + 5; ++u)
        V::RegisterTarget(1000 + u);
    // With room for 256 targets the loop asks for 261, guids 1000 to 1260. Those from 1000 to 1255
    // fit, and 1256 is the first to be turned away without disturbing the rest.
    EXPECT_EQ(V::GetNumTargets(), V::kuMaxTargets);
    EXPECT_EQ(V::Find(1000), pxRecord);
    EXPECT_EQ(V::Find(1000 + V::kuMaxTargets), nullptr);
    // A target is removed from the middle of the list, then the remaining 255 are walked by index.
    // The list has to close the gap, since the index runs over live targets and has no way to mark
    // a hole.
    V::UnregisterTarget(1003);
    EXPECT_EQ(V::GetNumTargets(), V::kuMaxTargets - 1);
    for (unsigned int u = 0; u < V::GetNumTargets(); ++u)
        EXPECT_NE(V::GetTarget(u)->GetTargetGuid(), 1003u);
}

TEST_F(ZT_Knowledge_VisionTest, ADeadObserverLosesItsSightingsAndTimersOnEveryTarget)
{
    V::RegisterTarget(7);
    V::RegisterTarget(8);
    for (unsigned int uTarget : {7u, 8u})
    {
        // Observer 50 is the one to be removed and 51 is the control: a removal that emptied the
        // whole record would pass the checks on 50 and fail the one on 51.
        V::Find(uTarget)->UpdateSighting(50, Tolva_Vector_3(), false, false, false, 0.0f);
        V::Find(uTarget)->UpdateSighting(51, Tolva_Vector_3(), false, false, false, 0.0f);
        V::Find(uTarget)->AddVisionTimer(50, V::TIMER_ROUSING);
    }
    // Static and without a target argument: it goes through the registered targets itself, so a
    // dying observer needs no list of what it had seen.
    V::RemoveNPCVisionData(50);
    for (unsigned int uTarget : {7u, 8u})
    {
        EXPECT_EQ(V::Find(uTarget)->GetSighting(50), nullptr);
        EXPECT_NE(V::Find(uTarget)->GetSighting(51), nullptr);
        EXPECT_EQ(V::Find(uTarget)->GetVisionTimer(50), nullptr);
    }
}

// ---- Sightings ---------------------------------------------------------------

TEST_F(ZT_Knowledge_VisionTest, SightingUpdatesRegisterDetectionsAndPropagateUnlessAidedOrPropagating)
{
    V::RegisterTarget(7);
    V* const pxRecord = V::Find(7);
    // The first flag marks an aided sighting, the last one a promoted one. With all flags false
    // and a time of 0 the sighting is stamped with the clock, 10, counts as the observer's own and
    // gives one detection and one propagation.
    pxRecord->UpdateSighting(50, Tolva_Vector_3(1, 0, 0), false, false, false, 0.0f);
    V::SightingKnowledge const* pxSighting = pxRecord->GetSighting(50);
    ASSERT_NE(pxSighting, nullptr);
    EXPECT_FLOAT_EQ(pxSighting->fLastSightingTime, 10.0f) << "a time of 0 is now";
    EXPECT_FLOAT_EQ(pxSighting->fLastUnaidedSightingTime, 10.0f);
    ASSERT_EQ(m_xRecorder.m_axDetections.size(), 1u);
    EXPECT_EQ(m_xRecorder.m_axDetections[0].uObserver, 50u);
    EXPECT_EQ(m_xRecorder.m_axPropagations.size(), 1u);

    // An older time moves nothing; an aided one keeps the unaided time and stops.
    pxRecord->UpdateSighting(50, Tolva_Vector_3(9, 0, 0), true, false, false, 8.0f);
    // 8 is older than the stored 10, so the update is dropped whole and x stays 1. Reports can
    // thus arrive out of order without moving a sighting back in time.
    EXPECT_FLOAT_EQ(pxSighting->xPosition.x, 1.0f);
    pxRecord->UpdateSighting(50, Tolva_Vector_3(2, 0, 0), true, false, false, 12.0f);
    EXPECT_FLOAT_EQ(pxSighting->xPosition.x, 2.0f);
    // The aided update at 12 moves the position and the last sighting time but not the unaided
    // time, which stays 10. That difference lets the record tell what an observer knows from what
    // it saw itself.
    EXPECT_FLOAT_EQ(pxSighting->fLastUnaidedSightingTime, 10.0f);
    EXPECT_EQ(m_xRecorder.m_axDetections.size(), 1u);
    EXPECT_EQ(m_xRecorder.m_axPropagations.size(), 1u);

    // Promoted: propagates, registers nothing. Propagating timer: neither.
    pxRecord->UpdateSighting(50, Tolva_Vector_3(), false, false, true, 13.0f);
    EXPECT_EQ(m_xRecorder.m_axDetections.size(), 1u);
    EXPECT_EQ(m_xRecorder.m_axPropagations.size(), 2u);
    // While the propagating timer runs, spreading the sighting is that timer's business. A plain
    // unaided update at 14, which would otherwise add one of each, leaves the counts at 1
    // detection and 2 propagations.
    pxRecord->AddVisionTimer(50, V::TIMER_PROPAGATING);
    pxRecord->UpdateSighting(50, Tolva_Vector_3(), false, false, false, 14.0f);
    EXPECT_EQ(m_xRecorder.m_axDetections.size(), 1u);
    EXPECT_EQ(m_xRecorder.m_axPropagations.size(), 2u);
}

TEST_F(ZT_Knowledge_VisionTest, AFullSightingPoolRegistersAndPropagatesNothing)
{
    V::RegisterTarget(7);
    V* const pxRecord = V::Find(7);
    // Fills the pool with distinct observers, from guid 2000 upwards, because a repeated guid
    // would only update its existing slot and never exhaust the pool.
    for (unsigned int u = 0; u < V::kuMaxSightings; ++u)
        pxRecord->UpdateSighting(2000 + u, Tolva_Vector_3(), false, false, false, 0.0f);
    // The filling calls were unaided and logged detections of their own, so the log is emptied to
    // leave only what the refused call does.
    m_xRecorder.m_axDetections.clear();
    m_xRecorder.m_axPropagations.clear();
    // Without a free slot the update must stop before its side effects. Otherwise others would be
    // told of a sighting the record itself does not hold.
    pxRecord->UpdateSighting(50, Tolva_Vector_3(), false, false, false, 0.0f);
    EXPECT_EQ(pxRecord->GetSighting(50), nullptr);
    EXPECT_TRUE(m_xRecorder.m_axDetections.empty());
    EXPECT_TRUE(m_xRecorder.m_axPropagations.empty());
    // Gives back all the slots at once, and the allocation below proves that they can be used
    // again and are not merely hidden from the queries.
    pxRecord->ClearLastSighting();
    EXPECT_EQ(pxRecord->GetNumSightings(), 0u);
    EXPECT_EQ(pxRecord->GetSighting(2000), nullptr);
    EXPECT_NE(pxRecord->AllocateSightingKnowledge(50), nullptr);
}

TEST_F(ZT_Knowledge_VisionTest, SightingQueriesAndBufferedData)
{
    struct Case
    {
        float fLast, fUnaided, fHandled, fWindow;
        bool bAware, bCouldSee;
    };
    // Ages are measured from the handled time, not from the clock. In the third row 5 - 4 = 1 s is
    // over the window of 0.5 but not over the 1 s minimum for awareness, so the bound is
    // inclusive. In the fourth the unaided age is 3 s, over the window of 2, so the observer is
    // aware but could not see. The first row has an age of 5 inside a window of 10, yet a last
    // time of 0 still means never seen.
    Case const axCases[] = {
        {0.0f, 0.0f, 5.0f, 10.0f, false, false},   // never seen
        {4.0f, 4.0f, 5.0f, 2.0f, true, true},
        {4.0f, 4.0f, 5.0f, 0.5f, true, false},     // aware keeps at least 1 s
        {4.0f, 2.0f, 5.0f, 2.0f, true, false},
        {6.0f, 6.0f, 5.0f, 2.0f, false, false},    // later than handled
    };
    for (Case const& rxCase : axCases)
    {
        V::SightingKnowledge xSighting;
        xSighting.fLastSightingTime = rxCase.fLast;
        xSighting.fLastUnaidedSightingTime = rxCase.fUnaided;
        xSighting.fLastHandledTime = rxCase.fHandled;
        EXPECT_EQ(xSighting.WasAwareOfTarget(rxCase.fWindow), rxCase.bAware) << rxCase.fLast;
        EXPECT_EQ(xSighting.CouldSeeTarget(rxCase.fWindow), rxCase.bCouldSee) << rxCase.fUnaided;
    }

    V::SightingKnowledge xSighting;
    // The arguments are the position, the time of the sighting and the time at which it may be
    // learnt. Of several pending reports the one due soonest wins, whatever their sighting times:
    // 13 does not displace 12, but 11 does.
    xSighting.SetBufferedData(Tolva_Vector_3(1, 0, 0), 9.0f, 12.0f);
    xSighting.SetBufferedData(Tolva_Vector_3(2, 0, 0), 9.5f, 13.0f);   // later: ignored
    EXPECT_FLOAT_EQ(xSighting.xBufferedPosition.x, 1.0f);
    xSighting.SetBufferedData(Tolva_Vector_3(3, 0, 0), 9.5f, 11.0f);   // earlier: taken
    EXPECT_FLOAT_EQ(xSighting.xBufferedPosition.x, 3.0f);
    EXPECT_FALSE(xSighting.UpdateBufferedData()) << "due at 11, the clock is at 10";
    Tolva_TimersTestAccess::SetLocalScaledTime(11.0f);
    // Taking the buffered data also clears it, so the same report is applied once; the second call
    // finds nothing pending although the clock still says it is due.
    EXPECT_TRUE(xSighting.UpdateBufferedData());
    EXPECT_FALSE(xSighting.UpdateBufferedData());
}

TEST_F(ZT_Knowledge_VisionTest, TheKnowledgeSystemsReadTargetsSightingsAndTimersFromTheStore)
{
    // With nothing installed, the default neighbours answer from the vision store itself. The
    // reference stays valid while targets are added, so it can be read before and after
    // registration.
    ZT_Knowledge_Neighbours const& rxNeutral = ZT_Knowledge_Neighbours::Get();
    EXPECT_EQ(rxNeutral.GetNumVisionTargets(), 0u);
    V::RegisterTarget(7);
    V::RegisterTarget(8);
    V* const pxRecord = V::Find(7);
    pxRecord->UpdateSighting(50, Tolva_Vector_3(4, 0, 0), false, false, false, 0.0f);
    // Updating a sighting does not count as handling it. The handled time is set by hand, giving
    // an age of 0, because the aware and could-see answers below compare the two times.
    pxRecord->GetSighting(50)->fLastHandledTime = 10.0f;
    pxRecord->AddVisionTimer(51, V::TIMER_ACQUIRING).fProgress = 0.5f;
    pxRecord->AddVisionTimer(52, V::TIMER_PROPAGATING);
    EXPECT_EQ(rxNeutral.GetNumVisionTargets(), 2u);
    EXPECT_TRUE(rxNeutral.IsVisionTarget(8));
    EXPECT_FALSE(rxNeutral.IsVisionTarget(9));

    ZT_Knowledge_Neighbours::TargetFacts xFacts;
    // The first argument is an index in registration order, not a guid, so 0 is target 7. The same
    // facts object is passed again below, and fields that were true for observer 50 must come back
    // false for 51.
    ASSERT_TRUE(rxNeutral.GetVisionTarget(0, 50, xFacts));
    EXPECT_EQ(xFacts.uGuid, 7u);
    EXPECT_FALSE(xFacts.bActor) << "no server actor behind guid 7";
    EXPECT_TRUE(xFacts.bAwareSighting);
    EXPECT_TRUE(xFacts.bCouldSeeNow);
    EXPECT_FLOAT_EQ(xFacts.xSightingPosition.x, 4.0f);
    EXPECT_FALSE(xFacts.bTimer);
    ASSERT_TRUE(rxNeutral.GetVisionTarget(0, 51, xFacts));
    EXPECT_FALSE(xFacts.bAwareSighting);
    EXPECT_TRUE(xFacts.bTimer);
    EXPECT_FLOAT_EQ(xFacts.fTimerProgress, 0.5f);
    ASSERT_TRUE(rxNeutral.GetVisionTarget(0, 52, xFacts));
    EXPECT_FALSE(xFacts.bTimer) << "a propagating timer is no detection of its own";
    // Two targets are registered, so index 2 is the first past the end. It is refused by the
    // return value, which makes a count that went stale harmless to the caller.
    EXPECT_FALSE(rxNeutral.GetVisionTarget(2, 50, xFacts));
}

// ---- Save record -------------------------------------------------------------

std::vector<unsigned char> Bytes(Tolva_Chunk_Memory_Stream const& rxStream)
{
    // The stream's position is the number of bytes written, while its buffer may be larger, so
    // only that range is copied. The result is independent of the stream's lifetime.
    auto const* pc = static_cast<unsigned char const*>(rxStream.GetBuffer());
    return std::vector<unsigned char>(pc, pc + rxStream.GetPosition());
}

// Builds a save record word by word, so that a test can write old layouts and damaged ones that
// the current writer would never produce. The methods return the object to allow a record to be
// written as one chain.
struct Words
{
    std::vector<unsigned char> acBytes;
    Words& U(unsigned int u)
    {
        // memcpy keeps the machine's own byte order and needs no alignment, since the bytes go to
        // the end of a byte vector.
        unsigned char ac[4];
        std::memcpy(ac, &u, 4);
        acBytes.insert(acBytes.end(), ac, ac + 4);
        return *this;
    }
    Words& F(float f)
    {
        // The bits of the float go in unchanged; a conversion to unsigned would store 0.5 as 0.
        unsigned int u;
        std::memcpy(&u, &f, 4);
        return U(u);
    }
    // A calm last-known-position sub-record for target 7.
    Words& LKP()
    {
        // The sub-record comes from the real writer, so it follows that format when it changes and
        // the tests need not know its layout. Its guid is fixed at 7 even when the record around
        // it is for another target, which the version 16 case makes use of.
        ZT_Knowledge_RelocationData xRecord;
        xRecord.ResetThis();
        xRecord.m_uTargetGuid = 7;
        Tolva_Chunk_Memory_Stream xOut(256u);
        xRecord.WriteToChunkStream(xOut);
        std::vector<unsigned char> const acRecord = Bytes(xOut);
        acBytes.insert(acBytes.end(), acRecord.begin(), acRecord.end());
        return *this;
    }
};

// The stream reads straight from the caller's vector, which must stay alive for the call. The
// result is the store's own verdict: false for a damaged record, true for one read or skipped.
bool Read(std::vector<unsigned char> const& acBytes)
{
    Tolva_Chunk_Memory_Stream xIn(acBytes.data(), static_cast<unsigned int>(acBytes.size()));
    Tolva_RecordReader xReader(xIn);
    return V::ReadFromChunkStream(xReader);
}

TEST_F(ZT_Knowledge_VisionTest, ASaveKeepsAgesAgainstTheClockAtLoad)
{
    V::RegisterTarget(7);
    V* pxRecord = V::Find(7);
    pxRecord->UpdateSighting(50, Tolva_Vector_3(1, 2, 3), false, false, false, 0.0f);
    pxRecord->AddVisionTimer(50, V::TIMER_REACQUIRING).fProgress = 0.25f;
    // Timers, start distances and sightings are separate lists in the record, each keyed by the
    // observer. All three need an entry here for the size check below to cover them.
    pxRecord->SetStartDistance(50, 400.0f);
    pxRecord->GetRelocationData().m_fDetectionRatio = 0.375f;
    Tolva_TimersTestAccess::SetLocalScaledTime(110.0f);   // saved 100 s after the sighting
    // The last-known-position data is written once on its own, only to learn its length, so the
    // expected total does not depend on that format.
    Tolva_Chunk_Memory_Stream xLKP(256u);
    pxRecord->GetRelocationData().WriteToChunkStream(xLKP);
    Tolva_Chunk_Memory_Stream xOut(256u);
    V::WriteToChunkStream(xOut);
    // Counted in words of 4 bytes: version and target count, the guid, the sighting count, one
    // sighting of the observer and 11 floats, the timer count, one timer of 4 words, the
    // start-distance count and one pair. That is 24 words, 96 bytes, and the sub-record comes on
    // top. A change to the layout shows up here first.
    EXPECT_EQ(xOut.GetPosition(), 4u * (2 + 1 + 1 + 12 + 1 + 4 + 1 + 2) + xLKP.GetPosition()) << "the LKP inside";

    // The store is emptied so that what is read below can only have come from the bytes, and the
    // clock is moved so that a stored absolute time would give a different answer from a stored
    // age.
    V::Reset();
    Tolva_TimersTestAccess::SetLocalScaledTime(500.0f);
    ASSERT_TRUE(Read(Bytes(xOut)));
    pxRecord = V::Find(7);
    ASSERT_NE(pxRecord, nullptr);
    V::SightingKnowledge const* pxSighting = pxRecord->GetSighting(50);
    ASSERT_NE(pxSighting, nullptr);
    // The age was 110 - 10 = 100 s at the save, and 500 - 100 = 400 at the load. Absolute times
    // would be worthless in a session whose clock starts elsewhere.
    EXPECT_FLOAT_EQ(pxSighting->fLastSightingTime, 400.0f);
    EXPECT_FLOAT_EQ(pxSighting->xPosition.z, 3.0f);
    ASSERT_NE(pxRecord->GetVisionTimer(50), nullptr);
    EXPECT_EQ(pxRecord->GetVisionTimer(50)->eType, V::TIMER_REACQUIRING);
    EXPECT_FLOAT_EQ(pxRecord->GetVisionTimer(50)->fProgress, 0.25f);
    float fDistance = 0.0f;
    EXPECT_TRUE(pxRecord->GetStartDistance(50, fDistance));
    EXPECT_FLOAT_EQ(fDistance, 400.0f);
    EXPECT_FLOAT_EQ(pxRecord->GetRelocationData().m_fDetectionRatio, 0.375f);
    EXPECT_EQ(pxRecord->GetRelocationData().m_uTargetGuid, 7u);
}

TEST_F(ZT_Knowledge_VisionTest, OlderVersionsReadWhatTheyHoldAndDamageIsRefused)
{
    // Version 24: four bytes after the guid, full sightings, timers absent.
    Words xV24;
    // The word after the guid exists in this version and must be stepped over, or the sighting
    // count would be read from it. Its value is not checked.
    xV24.U(24).U(1).U(7).U(0xDEADBEEF).U(1).U(50);
    for (float f : {5.0f, 6.0f, 7.0f, 0.0f, 0.0f, 1.0f, 2.0f, 3.0f, 0.0f, 0.0f, 0.0f})
        xV24.F(f);
    xV24.LKP();
    ASSERT_TRUE(Read(xV24.acBytes));
    ASSERT_NE(V::Find(7), nullptr);
    ASSERT_NE(V::Find(7)->GetSighting(50), nullptr);
    // The first three floats are ages for the last, the unaided and the handled time. Against the
    // clock at 10 the age of 5 gives 5 and the age of 7 gives 3. The position is the sixth to
    // eighth float, hence y is 2.
    EXPECT_FLOAT_EQ(V::Find(7)->GetSighting(50)->fLastSightingTime, 5.0f);
    EXPECT_FLOAT_EQ(V::Find(7)->GetSighting(50)->fLastHandledTime, 3.0f);
    EXPECT_FLOAT_EQ(V::Find(7)->GetSighting(50)->xPosition.y, 2.0f);

    // Version 16: the observer and the position only (ages 0: now).
    Words xV16;
    // This version has no extra word after the guid and only four words per sighting. With no ages
    // stored, the sighting is taken as made at the moment of loading, which is 10 here.
    xV16.U(16).U(1).U(8).U(1).U(51).F(4.0f).F(5.0f).F(6.0f).LKP();
    ASSERT_TRUE(Read(xV16.acBytes));
    EXPECT_EQ(V::Find(7), nullptr) << "reading resets first";
    ASSERT_NE(V::Find(8), nullptr);
    EXPECT_FLOAT_EQ(V::Find(8)->GetSighting(51)->fLastSightingTime, 10.0f);
    // The sub-record written by the helper names target 7, but it sits inside the record of target
    // 8. The owner wins, otherwise the position data would answer for a target it does not belong
    // to.
    EXPECT_EQ(V::Find(8)->GetRelocationData().m_uTargetGuid, 8u) << "the sub-record stays its target's";

    Words xNewer;
    // One above the 26 that the cases below use. The bytes end right after the guid, so a return
    // of true also shows that the body is not parsed at all.
    xNewer.U(27).U(1).U(9);
    EXPECT_TRUE(Read(xNewer.acBytes)) << "a newer version is skipped";

    Words xTooMany, xPastBytes, xCut, xBadTimer, xBadLKP;
    // One case per way to fail: 257 targets against a limit of 256, three sightings announced with
    // bytes for a fraction of one, a timer that ends after its type, a timer type of 9 that does
    // not exist, and a sub-record that breaks off. Each is well formed up to that point, so that
    // it fails for the reason meant.
    xTooMany.U(26).U(257);
    xPastBytes.U(26).U(1).U(7).U(3).U(50);
    xCut.U(26).U(1).U(7).U(0).LKP().U(1).U(50).U(1);
    xBadTimer.U(26).U(1).U(7).U(0).LKP().U(1).U(50).U(9).F(1.0f).F(0.0f).U(0);
    xBadLKP.U(26).U(1).U(7).U(0).U(26).U(0);   // a sub-record cut short
    for (Words const* pxCase : {&xTooMany, &xPastBytes, &xCut, &xBadTimer, &xBadLKP})
    {
        // A target is put in before each case. Without it a count of 0 would prove nothing,
        // because the store could still be empty from the case before.
        V::RegisterTarget(5);
        EXPECT_FALSE(Read(pxCase->acBytes));
        EXPECT_EQ(V::GetNumTargets(), 0u) << "a refused record leaves the store reset";
    }
}

// ---- The frame's passes -----------------------------------------------------

class Owner : public Kovo_Brain_OwnerInterface
{
public:
    // The guid links the brain to the observer's entry in the proxy table, which also uses 50.
    unsigned int GetOwnerGuid() const override { return 50; }
};

// The observer's own physical object, for its line-of-sight job.
class Entities : public ZT_Knowledge_Neighbours
{
public:
    // Only the observer is known, with the same class as its proxy entry; without this answer its
    // line-of-sight job would have no physical object behind it. The class is written even when
    // the lookup fails, so the return value has to be checked.
    bool FindPhysicalObjectClass(unsigned int uGuid, unsigned short& rusClass) const override
    {
        rusClass = 0x8001;
        return uGuid == 50;
    }
};

TEST_F(ZT_Knowledge_VisionTest, AnObserverWithoutAJobRequestsOneAndIsHandledFromTheNextFrame)
{
    Entities xEntities;
    ZT_Knowledge_Neighbours::Install(&xEntities);
    Kovo_Knowledge_System<ZT_Knowledge>::CreateStorage();
    // Clears requests that may still be waiting from earlier work, so that the only job that can
    // appear below is the one this test asks for.
    Kovo_Project_System::ApplyDeferredAgentRequests();
    {
        // The inner block ends the lives of the knowledge system, its brain and its owner before
        // the deferred requests are applied and the knowledge storage is destroyed further down.
        // They must be declared in this order, as each is built on the one before.
        Owner xOwner;
        Kovo_Brain xBrain(&xOwner);
        ZT_Knowledge_System_Actor xKnowledge(xBrain);
        ZT_Collection_ProxyEntityTable& rxTable = ZT_Collection_ProxyEntityTable::Get();
        rxTable.Reset();
        ZT_ProxyEntityData* const pxTarget = rxTable.AllocateProxyEntityData();
        pxTarget->m_uGuid = 7;
        pxTarget->m_usClassID = 0x8001;
        pxTarget->m_uAllegiance = 1;
        pxTarget->m_uFlags = ZT_ProxyEntityData::kuFlagPlayer;
        pxTarget->m_xPosition = Tolva_Vector_3(0, 0, 10);
        rxTable.Publish(*pxTarget);
        ZT_ProxyEntityData* const pxFriend = rxTable.AllocateProxyEntityData();
        *pxFriend = *pxTarget;
        // Copied from the target, so it has the same allegiance of 1. The flags are cleared
        // because the copied player flag would make the gate refuse it, and it should be left out
        // for its allegiance alone.
        pxFriend->m_uGuid = 51;
        pxFriend->m_uFlags = 0;
        pxFriend->m_pxKnowledgeSystem = &xKnowledge;
        rxTable.Publish(*pxFriend);
        ZT_ProxyEntityData* const pxObserver = rxTable.AllocateProxyEntityData();
        pxObserver->m_uGuid = 50;
        pxObserver->m_usClassID = 0x8001;
        pxObserver->m_uAllegiance = 2;
        pxObserver->m_pxKnowledgeSystem = &xKnowledge;
        rxTable.Publish(*pxObserver);
        EXPECT_FALSE(V::ShouldUpdateProxyEntity(*pxTarget)) << "a player is no observer";
        ASSERT_TRUE(V::ShouldUpdateProxyEntity(*pxObserver));
        ASSERT_TRUE(V::ShouldUpdateProxyEntity(*pxFriend));
        // The gate only gives its verdict; marking the entry for the vision pass is left to the
        // caller, a part the test plays here.
        pxObserver->m_uFlags |= ZT_ProxyEntityData::kuFlagVisionUpdate;
        pxFriend->m_uFlags |= ZT_ProxyEntityData::kuFlagVisionUpdate;

        V::RegisterTarget(7);
        V* const pxRecord = V::Find(7);
        // First frame: the threaded pass writes an entry that asks for a job but does not create
        // one. Creating it is left to the main pass, which finds the request in the entry.
        V::ThreadedUpdate();
        ASSERT_EQ(pxRecord->GetNumVisionData(0), 1u) << "the observer of the target's allegiance is skipped";
        EXPECT_TRUE(pxRecord->GetVisionData(0, 0)->bRequestAgent);
        EXPECT_FALSE(pxRecord->GetVisionData(0, 0)->bHasAgent);
        V::Update();
        EXPECT_EQ(pxRecord->GetNumVisionData(0), 0u) << "the main pass consumes the entries";
        // An entry that only asks for a job carries no result of a vision test, so it must not
        // start or cool down any timer.
        EXPECT_TRUE(m_xRecorder.m_axEvents.empty());
        ASSERT_NE(xKnowledge.GetLOSAgent(7), nullptr);

        // Second frame: the job exists now, so the entry is handled like any other. It has not yet
        // reported a clear line, hence the target counts as out of view.
        V::ThreadedUpdate();
        ASSERT_EQ(pxRecord->GetNumVisionData(0), 1u);
        EXPECT_TRUE(pxRecord->GetVisionData(0, 0)->bHasAgent);
        EXPECT_FALSE(pxRecord->GetVisionData(0, 0)->bCanSee) << "the job has not passed yet";
        V::Update();
        EXPECT_EQ(pxRecord->GetNumVisionData(0), 0u);
        EXPECT_EQ(pxRecord->GetVisionTimer(50), nullptr) << "out of view without a timer: nothing starts";

        // A dead observer is refused by the gate; the main pass removes its data.
        pxRecord->UpdateSighting(50, Tolva_Vector_3(), false, false, false, 0.0f);
        pxObserver->m_uFlags |= ZT_ProxyEntityData::kuFlagDead;
        EXPECT_FALSE(V::ShouldUpdateProxyEntity(*pxObserver));
        EXPECT_NE(pxRecord->GetSighting(50), nullptr) << "the gate only reads";
        // The purge belongs to the main pass, so an observer that died keeps its sightings until
        // that pass runs, although it is already refused as an observer.
        V::Update();
        EXPECT_EQ(pxRecord->GetSighting(50), nullptr);
        // The entries hold pointers to the knowledge system, which dies at the end of this block,
        // so the table is emptied first.
        rxTable.Reset();
    }
    Kovo_Project_System::ApplyDeferredAgentRequests();
    Kovo_Knowledge_System<ZT_Knowledge>::DestroyStorage();
    ZT_Knowledge_Neighbours::Install(nullptr);
}

// ---- Detection timers ---------------------------------------------------------

// A target (7) and one observer (50) in the snapshot; the observer's settings
// have no vision blueprint, so every timer length is 0 (instant) and the
// cool-down rate, cool-down and propagation time are the defaults.
class ZT_Knowledge_VisionTimersTest : public ZT_Knowledge_VisionTest
{
protected:
    using E = ZT_Knowledge_VisionNeighbours::VisionEvent;
    void SetUp() override
    {
        // The base comes first: it empties the store and sets the clock, and the target registered
        // below would be lost if that happened later.
        ZT_Knowledge_VisionTest::SetUp();
        Kovo_Knowledge_System<ZT_Knowledge>::CreateStorage();
        ZT_Collection_ProxyEntityTable& rxTable = ZT_Collection_ProxyEntityTable::Get();
        rxTable.Reset();
        m_pxTarget = rxTable.AllocateProxyEntityData();
        m_pxTarget->m_uGuid = 7;
        m_pxTarget->m_usClassID = 0x8001;
        m_pxTarget->m_xPosition = Tolva_Vector_3(0, 0, 10);
        rxTable.Publish(*m_pxTarget);
        m_pxObserver = rxTable.AllocateProxyEntityData();
        m_pxObserver->m_uGuid = 50;
        m_pxObserver->m_usClassID = 0x8001;
        m_pxObserver->m_uAllegiance = 2;
        m_pxObserver->m_pxKnowledgeSystem = &m_xKnowledge;
        rxTable.Publish(*m_pxObserver);
        V::RegisterTarget(7);
        m_pxRecord = V::Find(7);
        // The entry is filled by hand and given straight to the handler, which leaves the threaded
        // pass and its geometry out of these tests. It describes an observer with a job that has a
        // clear view, and tests change one field at a time.
        m_xEntry.uObserverGuid = 50;
        m_xEntry.bHasAgent = true;
        m_xEntry.bCanSee = true;
        // An eighth of a second is exact in binary, so sums of frames have no rounding and the
        // frame counts below can be exact: 16 x 0.125 is 2.
        Tolva_TimersTestAccess::SetGameTime(0.125f);
    }
    void TearDown() override
    {
        // The table goes first because its entries point to the knowledge system of this fixture.
        // The base comes last, since it uninstalls the recorder that the steps before might still
        // call.
        ZT_Collection_ProxyEntityTable::Get().Reset();
        Tolva_TimersTestAccess::SetGameTime(0.0f);
        Kovo_Knowledge_System<ZT_Knowledge>::DestroyStorage();
        ZT_Knowledge_VisionTest::TearDown();
    }
    // Reduces the log to the kinds of event, for comparing a whole sequence at once; target,
    // observer and value are checked separately where they matter.
    std::vector<E> Events() const
    {
        std::vector<E> ae;
        for (auto const& rx : m_xRecorder.m_axEvents)
            ae.push_back(rx.eEvent);
        return ae;
    }
    // Declaration order matters for these three: the brain takes the owner and the knowledge
    // system takes the brain in its constructor, and destruction runs the other way round.
    Owner m_xOwner;
    Kovo_Brain m_xBrain{&m_xOwner};
    ZT_Knowledge_System_Actor m_xKnowledge{m_xBrain};
    ZT_ProxyEntityData* m_pxTarget = nullptr;
    ZT_ProxyEntityData* m_pxObserver = nullptr;
    V* m_pxRecord = nullptr;
    V::ZT_Vision_Data m_xEntry;
};

TEST_F(ZT_Knowledge_VisionTimersTest, ACalmObserverRousesAndAnAlertOneAcquiresThenPropagates)
{
    // A calm observer goes through rousing before it can acquire. The timer has no length, but it
    // is only started in this call and completes in the next, so a stage takes at least two
    // entries.
    m_pxRecord->HandleVisionData(m_xEntry);
    ASSERT_NE(m_pxRecord->GetVisionTimer(50), nullptr);
    EXPECT_EQ(m_pxRecord->GetVisionTimer(50)->eType, V::TIMER_ROUSING);
    float fStart = 0.0f;
    EXPECT_TRUE(m_pxRecord->GetStartDistance(50, fStart));
    // The start distance is kept squared: the target is 10 m away, which gives 100.
    EXPECT_FLOAT_EQ(fStart, 100.0f);
    m_pxRecord->HandleVisionData(m_xEntry);
    EXPECT_EQ(m_pxRecord->GetVisionTimer(50), nullptr);
    // The first call gives the start and its bark, the second gives the bark of a roused soldier
    // and only then the event itself.
    EXPECT_EQ(Events(), (std::vector<E>{E::EVENT_STARTED, E::EVENT_BARK, E::EVENT_BARK, E::EVENT_ROUSED}));
    EXPECT_FLOAT_EQ(m_xRecorder.m_axEvents[1].fValue, 42.0f);
    EXPECT_FLOAT_EQ(m_xRecorder.m_axEvents[2].fValue, 38.0f) << "roused";

    m_xRecorder.m_axEvents.clear();
    // The brain flag stands for an alert brain. With it the same entry skips rousing and begins
    // with acquiring.
    m_pxObserver->m_uFlags |= ZT_ProxyEntityData::kuFlagBrain;
    m_pxRecord->HandleVisionData(m_xEntry);
    EXPECT_EQ(m_pxRecord->GetVisionTimer(50)->eType, V::TIMER_ACQUIRING);
    ASSERT_FALSE(m_xRecorder.m_axDetections.empty());
    EXPECT_FLOAT_EQ(m_xRecorder.m_axDetections.back().fTime, 0.0f) << "acquiring's detection of no weight";
    m_pxRecord->HandleVisionData(m_xEntry);
    // The end of acquiring and the start of propagating are reported in one call, so there is no
    // frame in between in which the observer has no timer.
    EXPECT_EQ(Events(), (std::vector<E>{E::EVENT_STARTED, E::EVENT_BARK, E::EVENT_ACQUIRED, E::EVENT_STARTED}));
    ASSERT_NE(m_pxRecord->GetVisionTimer(50), nullptr);
    EXPECT_EQ(m_pxRecord->GetVisionTimer(50)->eType, V::TIMER_PROPAGATING);

    // Propagation runs 2 s, in view or not: 16 frames of 0.125 s.
    m_xRecorder.m_axEvents.clear();
    // Sight alternates to show that this timer neither pauses nor cools down. After 15 frames
    // 1.875 s have passed, so it is still there, and the next frame makes 2 s.
    for (unsigned int u = 0; u < 15; ++u)
    {
        m_xEntry.bCanSee = (u % 2) == 0;
        m_pxRecord->HandleVisionData(m_xEntry);
    }
    EXPECT_NE(m_pxRecord->GetVisionTimer(50), nullptr);
    m_pxRecord->HandleVisionData(m_xEntry);
    EXPECT_EQ(m_pxRecord->GetVisionTimer(50), nullptr);
    EXPECT_EQ(Events(), (std::vector<E>{E::EVENT_PROPAGATED}));
    // Each stage measures from its own start, so a distance left behind would be taken up by the
    // next timer of this observer.
    EXPECT_FALSE(m_pxRecord->GetStartDistance(50, fStart)) << "the start distance goes with the stage";
}

TEST_F(ZT_Knowledge_VisionTimersTest, OutOfViewATimerCoolsDownThenRefillsUntilSightIsLost)
{
    // Progress 0.4: 0.5 s cool-down, then 0.5 per second: lost after about
    // 1.7 s (in frames of 0.125 s: the refill starts in the frame the
    // cool-down ends, so the 13th frame, 1.625 s).
    m_pxRecord->AddVisionTimer(50, V::TIMER_ACQUIRING).fProgress = 0.4f;
    // The cool-down is time during which losing sight has no effect. Out of view the progress then
    // grows, and the timer is lost once it reaches 1.
    m_pxRecord->GetVisionTimer(50)->fCannotSeeCooldown = 0.5f;
    m_pxObserver->m_ucEnemyType = 1;   // a sniper: the warning timer follows every frame
    m_xEntry.bCanSee = false;
    for (unsigned int u = 0; u < 12; ++u)   // 1.5 s
        m_pxRecord->HandleVisionData(m_xEntry);
    ASSERT_NE(m_pxRecord->GetVisionTimer(50), nullptr);
    // The cool-down takes four frames and the refill already counts in the fourth, so frames 4 to
    // 12 make nine steps of 0.125 x 0.5 = 0.0625. That gives 0.4 + 0.5625 = 0.9625, and one more
    // step passes 1.
    EXPECT_NEAR(m_pxRecord->GetVisionTimer(50)->fProgress, 0.4f + 9 * 0.0625f, 1e-5f);
    // One event per frame and none of another kind: the sniper's progress is reported from the
    // first frame, also while the cool-down holds it still.
    EXPECT_EQ(m_xRecorder.m_axEvents.size(), 12u);
    m_pxRecord->HandleVisionData(m_xEntry);   // 1.625 s
    EXPECT_EQ(m_pxRecord->GetVisionTimer(50), nullptr);
    EXPECT_EQ(m_xRecorder.m_axEvents.back().eEvent, E::EVENT_LOST_SIGHT);
    // The final report of 1 must come before the loss, because 1 is the value that clears the
    // warning; a lower last value would leave it standing at the target.
    EXPECT_FLOAT_EQ(m_xRecorder.m_axEvents[m_xRecorder.m_axEvents.size() - 2].fValue, 1.0f) << "the warning is cleared";
}

TEST_F(ZT_Knowledge_VisionTimersTest, AutomaticEntriesAcquireAtOnceUnlessAware)
{
    // An automatic entry has no build-up: a single call passes acquisition and starts propagating,
    // with no start event for an acquiring timer. The second flag lets it propagate as well.
    m_xEntry.bAutomatic = true;
    m_xEntry.bAutomaticPropagates = true;
    m_pxRecord->HandleVisionData(m_xEntry);
    EXPECT_EQ(Events(), (std::vector<E>{E::EVENT_ACQUIRED, E::EVENT_STARTED}));
    EXPECT_EQ(m_pxRecord->GetVisionTimer(50)->eType, V::TIMER_PROPAGATING);
    ASSERT_NE(m_pxRecord->GetSighting(50), nullptr);
    EXPECT_FLOAT_EQ(m_pxRecord->GetSighting(50)->xPosition.z, 10.0f) << "the sighting follows the target";

    m_pxRecord->AddVisionTimer(50, V::TIMER_ROUSING);
    // An observer that is already aware needs no further detection from an automatic entry. The
    // unfinished rousing is dropped in silence, without being reported as acquired or as lost.
    m_pxObserver->m_uFlags |= 1u << 4;   // aware
    m_xRecorder.m_axEvents.clear();
    m_pxRecord->HandleVisionData(m_xEntry);
    EXPECT_EQ(m_pxRecord->GetVisionTimer(50), nullptr);
    EXPECT_TRUE(Events().empty());
}

// A vehicle observer (50) with passengers 60 (in the snapshot) and 61 (not)
// and an empty seat: its stages reach the vehicle, and its passengers share
// its propagation and lose their timers with it.
TEST_F(ZT_Knowledge_VisionTimersTest, AVehiclesStagesAndItsPassengersPropagation)
{
    ZT_Collection_ProxyEntityTable& rxTable = ZT_Collection_ProxyEntityTable::Get();
    // Another class turns the observer into a vehicle. It goes through the same stages as a
    // soldier, but has no voice and a passive stage of its own.
    m_pxObserver->m_usClassID = 0x8017;
    ZT_ProxyEntityData* const pxRider = rxTable.AllocateProxyEntityData();
    pxRider->m_uGuid = 60;
    pxRider->m_usClassID = 0x8001;
    pxRider->m_pxKnowledgeSystem = &m_xKnowledge;
    rxTable.Publish(*pxRider);
    // Guid 61 has no entry in the table on purpose. Passengers are found through the seats alone,
    // so it must still share in the vehicle's timers and events.
    m_xRecorder.m_xSeats[50] = {60, 999, 61};
    // Events of the vehicle and its passengers are mixed in the log. Filtering by observer makes
    // each sequence testable without fixing how they interleave.
    auto const EventsOf = [&](unsigned int uObserver) {
        std::vector<E> ae;
        for (auto const& rx : m_xRecorder.m_axEvents)
            if (rx.uObserver == uObserver)
                ae.push_back(rx.eEvent);
        return ae;
    };

    // A rousing that runs out in view makes the vehicle suspicious (no bark:
    // it is no actor); one that runs out of view makes it passive again.
    m_pxRecord->HandleVisionData(m_xEntry);
    m_pxRecord->HandleVisionData(m_xEntry);
    EXPECT_EQ(EventsOf(50), (std::vector<E>{E::EVENT_STARTED, E::EVENT_ROUSED}));
    m_xRecorder.m_axEvents.clear();
    // Starting just short of the end lets a single frame out of view lose the timer: 0.99 + 0.0625
    // is above 1. The passengers' timers have not nearly run out and can only vanish along with
    // the vehicle's.
    m_pxRecord->AddVisionTimer(50, V::TIMER_ROUSING).fProgress = 0.99f;
    m_pxRecord->AddVisionTimer(60, V::TIMER_ROUSING);
    m_pxRecord->AddVisionTimer(61, V::TIMER_ROUSING);
    m_xEntry.bCanSee = false;
    m_pxRecord->HandleVisionData(m_xEntry);
    // The return to passive is told before the loss. Only a rousing leads to it, as the acquiring
    // timer below shows.
    EXPECT_EQ(EventsOf(50), (std::vector<E>{E::EVENT_PASSIVE, E::EVENT_LOST_SIGHT}));
    EXPECT_EQ(m_pxRecord->GetVisionTimer(60), nullptr) << "the passengers' timers go with the vehicle's";
    EXPECT_EQ(m_pxRecord->GetVisionTimer(61), nullptr);

    // Losing an acquiring timer is no return to passive.
    m_xRecorder.m_axEvents.clear();
    m_pxRecord->AddVisionTimer(50, V::TIMER_ACQUIRING).fProgress = 0.99f;
    m_pxRecord->HandleVisionData(m_xEntry);
    EXPECT_EQ(EventsOf(50), (std::vector<E>{E::EVENT_LOST_SIGHT}));

    // An acquisition makes it alert; its propagation starts for both
    // passengers and ends for them with its own.
    m_xRecorder.m_axEvents.clear();
    // As for a soldier, the brain flag makes the vehicle start with acquiring.
    m_pxObserver->m_uFlags |= ZT_ProxyEntityData::kuFlagBrain;
    m_xEntry.bCanSee = true;
    m_pxRecord->HandleVisionData(m_xEntry);
    m_pxRecord->HandleVisionData(m_xEntry);
    EXPECT_EQ(EventsOf(50), (std::vector<E>{E::EVENT_STARTED, E::EVENT_ACQUIRED, E::EVENT_STARTED}));
    for (unsigned int uGuid : {50u, 60u, 61u})
    {
        ASSERT_NE(m_pxRecord->GetVisionTimer(uGuid), nullptr) << uGuid;
        EXPECT_EQ(m_pxRecord->GetVisionTimer(uGuid)->eType, V::TIMER_PROPAGATING) << uGuid;
        // Passengers do not merely get a timer: each also holds a sighting at the target's
        // position, so it can act on it after leaving the vehicle.
        ASSERT_NE(m_pxRecord->GetSighting(uGuid), nullptr) << uGuid;
        EXPECT_FLOAT_EQ(m_pxRecord->GetSighting(uGuid)->xPosition.z, 10.0f) << uGuid;
    }
    EXPECT_EQ(EventsOf(60), (std::vector<E>{E::EVENT_STARTED}));
    EXPECT_EQ(m_pxRecord->GetVisionTimer(999), nullptr) << "an empty seat is no passenger";
    m_xRecorder.m_axEvents.clear();
    // 16 frames of 0.125 s are the 2 s of propagation. The passengers started with the vehicle and
    // must end in the same frame, each with its own event.
    for (unsigned int u = 0; u < 16; ++u)
        m_pxRecord->HandleVisionData(m_xEntry);
    EXPECT_EQ(EventsOf(50), (std::vector<E>{E::EVENT_PROPAGATED}));
    EXPECT_EQ(EventsOf(60), (std::vector<E>{E::EVENT_PROPAGATED}));
    EXPECT_EQ(EventsOf(61), (std::vector<E>{E::EVENT_PROPAGATED}));
    for (unsigned int uGuid : {50u, 60u, 61u})
        EXPECT_EQ(m_pxRecord->GetVisionTimer(uGuid), nullptr) << uGuid;
}

// An actor observer is never told it is passive: that is a vehicle's stage.
TEST_F(ZT_Knowledge_VisionTimersTest, AnActorsRousingRunsOutWithoutAPassiveStage)
{
    // Set up like the vehicle's case, with only the observer's class different, so the missing
    // passive event can have no other cause.
    m_pxRecord->AddVisionTimer(50, V::TIMER_ROUSING).fProgress = 0.99f;
    m_xEntry.bCanSee = false;
    m_pxRecord->HandleVisionData(m_xEntry);
    EXPECT_EQ(Events(), (std::vector<E>{E::EVENT_LOST_SIGHT}));
}

TEST_F(ZT_Knowledge_VisionTimersTest, ABufferedSightingWaitsForItsDueTime)
{
    V::SightingKnowledge* const pxSighting = m_pxRecord->AllocateSightingKnowledge(50);
    pxSighting->SetBufferedData(Tolva_Vector_3(3, 0, 0), 9.0f, 12.0f);   // due 2 s ahead
    // Kept out of view, since a sighting of its own would write the current time and hide whether
    // the buffered one was applied.
    m_xEntry.bCanSee = false;
    m_pxRecord->HandleVisionData(m_xEntry);
    EXPECT_FLOAT_EQ(pxSighting->fLastSightingTime, 0.0f);
    // The entry counts as handled although nothing was learnt. The age of later knowledge is
    // measured from this time, so it has to advance in frames without news too.
    EXPECT_FLOAT_EQ(pxSighting->fLastHandledTime, 10.0f);
    Tolva_TimersTestAccess::SetLocalScaledTime(12.0f);
    m_pxRecord->HandleVisionData(m_xEntry);
    // On arrival the sighting takes the time at which it was made, 9, and not the time at which it
    // was learnt, 12. The delay therefore makes the knowledge older.
    EXPECT_FLOAT_EQ(pxSighting->fLastSightingTime, 9.0f);
    EXPECT_FLOAT_EQ(pxSighting->xPosition.x, 3.0f);
    EXPECT_FLOAT_EQ(pxSighting->fLastUnaidedSightingTime, 0.0f) << "learnt, not seen";
    EXPECT_TRUE(m_xRecorder.m_axDetections.empty()) << "an aided sighting registers nothing";
}

// The observer's settings with flat timer graphs (acquiring 2 s, rousing
// 1 s at every distance), frames of 1/30 s, and a target that may aim at it.
class AimingRecorder : public Recorder
{
public:
    // Gives one answer for whichever pair is asked about; these tests have a single target and a
    // single observer.
    bool IsAimingAtObserver(unsigned int, unsigned int) const override { return m_bAiming; }
    bool m_bAiming = false;
};

class ZT_Knowledge_VisionTimerLengthsTest : public ZT_Knowledge_VisionTimersTest
{
protected:
    void SetUp() override
    {
        ZT_Knowledge_VisionTimersTest::SetUp();
        // Takes the place of the recorder that the base installed, so events of these tests go to
        // this object and the log of the base fixture stays empty.
        ZT_Knowledge_VisionNeighbours::Install(&m_xAiming);
        // The game mode is a global setting that outlives the test, so it is remembered here and
        // put back in TearDown.
        m_uGameMode = ZT_Settings::GetGameMode();
        Tolva_Blueprint_System::Initialise();
        unsigned int const uType = ZT_Knowledge_Settings::kuSettingsType;
        // The lengths are found through a chain of names: the owner's blueprint names its vision
        // settings, these name a curve for each kind of timer, and the curves lie in the graph
        // store of the settings type. A missing link would leave the length at 0.
        Tolva_Blueprint& rxVision = ZT_TestBlueprints::Add(uType, Tolva_GetHashID("SoldierVision"));
        ZT_TestBlueprints::Set(rxVision, "Timer.Acquire", Tolva_GetHashID("AcquireCurve"));
        ZT_TestBlueprints::Set(rxVision, "Timer.Rousing", Tolva_GetHashID("RousingCurve"));
        AddFlatGraph(uType, Tolva_GetHashID("AcquireCurve"), 2.0f);
        AddFlatGraph(uType, Tolva_GetHashID("RousingCurve"), 1.0f);
        Tolva_Blueprint& rxOwner = ZT_TestBlueprints::Add(Tolva_GetHashID("actor"), Tolva_GetHashID("Soldier"));
        ZT_TestBlueprints::Set(rxOwner, "AI.Vision", Tolva_GetHashID("SoldierVision"));
        // Only once the whole chain exists is the knowledge system pointed to its owner's
        // blueprint.
        m_xKnowledge.InitialiseFromBlueprint(&rxOwner);
        Tolva_TimersTestAccess::SetGameTime(1.0f / 30.0f);
    }
    void TearDown() override
    {
        ZT_Settings::SetGameMode(m_uGameMode);
        // The knowledge system lets go of the blueprint before the blueprint system shuts down, as
        // it would otherwise refer to data that no longer exists.
        m_xKnowledge.InitialiseFromBlueprint(nullptr);
        Tolva_Blueprint_System::Shutdown();
        ZT_Knowledge_VisionTimersTest::TearDown();
    }
    static void AddFlatGraph(unsigned int uType, unsigned int uName, float fValue)
    {
        auto* const pxNode = new Tolva_GraphStoreNode_Graph<float>();
        // Both ends have the same value, so the length does not depend on the distance and the
        // expected frames follow from the length alone.
        pxNode->GetGraph().Initialise(2, fValue, fValue, 0.0f, 1.0f);
        Tolva_Blueprint_System::CreateType(uType)->GetGraphStore().AddNode(uName, pxNode);
    }
    // Frames in view until the timer of that type ends (0: not within 200).
    unsigned int FramesUntilEnded(V::ZT_VISION_TIMER_TYPE eType)
    {
        // A timer left by the case before would distort the count; a finished acquiring, for
        // example, leaves a propagating timer behind.
        m_pxRecord->RemoveVisionTimer(50);
        m_pxRecord->AddVisionTimer(50, eType);
        for (unsigned int u = 1; u <= 200; ++u)
        {
            m_pxRecord->HandleVisionData(m_xEntry);
            V::VisionTimer const* const pxTimer = m_pxRecord->GetVisionTimer(50);
            // A stage can end in two ways: the timer is gone, as after rousing, or it has become
            // one of another type, as when acquiring turns into propagating. Checking for absence
            // alone would count the propagation as well.
            if (!pxTimer || pxTimer->eType != eType)
                return u;
        }
        return 0;
    }
    AimingRecorder m_xAiming;
    unsigned int m_uGameMode = 0;
};

TEST_F(ZT_Knowledge_VisionTimerLengthsTest, TwoSecondsAt30FramesAcquireIn60FramesAndAimedAtIn30)
{
    struct Case
    {
        char const* szWhat;
        bool bAiming, bVisionBlueprint;
        unsigned int uFrames;
    };
    // 2 s at 30 frames a second are 60 frames, and a speed of 2 halves that to 30. Aiming alone
    // changes nothing, because the multiplier comes from the blueprint.
    constexpr Case kaxCases[] = {
        {"not aimed at", false, false, 60},
        {"aimed at, no \"Vision\" blueprint: speed 1", true, false, 60},
        {"aimed at: the default multiplier 2", true, true, 30},
    };
    m_pxObserver->m_uFlags |= ZT_ProxyEntityData::kuFlagBrain;
    for (Case const& rxCase : kaxCases)
    {
        SCOPED_TRACE(rxCase.szWhat);
        m_xAiming.m_bAiming = rxCase.bAiming;
        // The blueprint stays for the rest of the test, so the case that needs it has to come
        // last.
        if (rxCase.bVisionBlueprint)
            ZT_TestBlueprints::Add(ZT_Knowledge_Settings::kuSettingsType, Tolva_GetHashID("Vision"));
        unsigned int const uFrames = FramesUntilEnded(V::TIMER_ACQUIRING);
        // 1/30 is not exact in binary, so the sum may fall just short of the length at the
        // expected frame; one more frame is accepted, but never one fewer.
        EXPECT_GE(uFrames, rxCase.uFrames);
        EXPECT_LE(uFrames, rxCase.uFrames + 1) << "rounding may take one frame more";
    }
    ASSERT_NE(m_pxRecord->GetVisionTimer(50), nullptr);
    EXPECT_EQ(m_pxRecord->GetVisionTimer(50)->eType, V::TIMER_PROPAGATING) << "acquired, then propagating";
}

TEST_F(ZT_Knowledge_VisionTimerLengthsTest, SurvivalRousesAThirdFasterCloseBy)
{
    // Chests 20 m apart: 0.33 of the 1 s graph in survival (10 frames);
    // 30 m apart (beyond about 26.5 m), or outside survival: the full 30.
    struct Case
    {
        bool bSurvival;
        float fApart;
        unsigned int uFrames;
    };
    // In survival 0.33 x 1 s is 0.33 s, which at 30 frames a second is 9.9 and so needs 10 frames.
    // The other two rows change one condition each, which shows that both are required.
    constexpr Case kaxCases[] = {{true, 20.0f, 10}, {true, 30.0f, 30}, {false, 20.0f, 30}};
    for (Case const& rxCase : kaxCases)
    {
        SCOPED_TRACE(testing::Message() << rxCase.bSurvival << " " << rxCase.fApart);
        ZT_Settings::SetGameMode(rxCase.bSurvival ? GAMEMODE_SURVIVAL : GAMEMODE_CAMPAIGN);
        // The mode is copied into the globals of the frame by this pass, so a change of the
        // setting has no effect on the timers until it has run.
        V::ThreadedUpdate();   // the frame's globals: the game mode
        // Both chests are at the same height, so the distance between them is exactly the z of the
        // target.
        m_pxObserver->m_xChestPosition = Tolva_Vector_3(0, -1.3f, 0);
        m_pxTarget->m_xChestPosition = Tolva_Vector_3(0, -1.3f, rxCase.fApart);
        unsigned int const uFrames = FramesUntilEnded(V::TIMER_ROUSING);
        EXPECT_GE(uFrames, rxCase.uFrames);
        EXPECT_LE(uFrames, rxCase.uFrames + 1);
    }
}

TEST_F(ZT_Knowledge_VisionTest, NormalisedDistancesAndReacquireInputsSurviveZeroSpans)
{
    struct Case
    {
        float fDistance, fAutomatic, fMax, fR;
    };
    // The result is (distance - automatic) / (maximum - automatic), held between 0 and 1: (40 -
    // 20) / (60 - 20) = 0.5, 90 would give 1.75 and becomes 1, and 10 is below the span and
    // becomes 0. In the first row the span is 0, and the answer is 0 without a division.
    Case const axCases[] = {{30.0f, 20.0f, 20.0f, 0.0f}, {10.0f, 20.0f, 60.0f, 0.0f}, {40.0f, 20.0f, 60.0f, 0.5f},
                            {90.0f, 20.0f, 60.0f, 1.0f}};
    for (Case const& rxCase : axCases)
        EXPECT_FLOAT_EQ(V::NormalisedDistance(rxCase.fDistance, rxCase.fAutomatic, rxCase.fMax), rxCase.fR) << rxCase.fDistance;

    V::ZT_Vision_Data xEntry;
    // Equal thresholds make the facing span zero and equal ranges make the distance span zero.
    // Both divisions have to be avoided, or the result would not be a number and would spread into
    // the timer.
    xEntry.fCombatFacingThreshold = xEntry.fFacingThreshold = 0.5f;
    xEntry.fReacquireMinRange = xEntry.fScaledMaxRange = xEntry.fMaxRange = 40.0f;
    xEntry.fDistance = 50.0f;
    EXPECT_FLOAT_EQ(V::ReacquireInput(xEntry), 0.0f) << "both spans zero";
    xEntry.fScaledMaxRange = 60.0f;
    xEntry.fMaxRange = 60.0f;
    xEntry.fReacquireMinRange = 10.0f;
    // The distance share is (50 - 10) / (60 - 10) = 0.8 with a weight of 0.7. The facing span is
    // still zero and adds nothing, so the product is the whole result.
    EXPECT_FLOAT_EQ(V::ReacquireInput(xEntry), 0.7f * 0.8f);
    xEntry.fMaxRange = 0.0f;
    EXPECT_FLOAT_EQ(V::ReacquireInput(xEntry), 0.0f) << "no range: no scale";
}

// ---- The vision test ---------------------------------------------------------

struct Scene
{
    V::ObserverView xObserver;
    V::TargetView xTarget;
    V::AgentView xAgent;
    V::GlobalView xGlobal;

    Scene()
    {
        // By default a calm actor at the origin looks along +z with a clear line to the target.
        // The alert ranges are wider than the calm ones, so a test can tell from the result which
        // pair was used.
        xObserver.xViewAxis = Tolva_Vector_3(0, 0, 1);
        xObserver.xFirstViewAxis = xObserver.xViewAxis;
        xObserver.fFacingThreshold = 0.5f;
        xObserver.fAutomaticFacingThreshold = 0.8f;
        xObserver.fVerticalThreshold = 0.5f;
        xObserver.fAutomaticRange = 20.0f;
        xObserver.fMaxRange = 60.0f;
        xObserver.fAlertAutomaticRange = 30.0f;
        xObserver.fAlertMaxRange = 80.0f;
        xObserver.fReacquireMinRange = 5.0f;
        xAgent.bLOSPassed = true;
        xGlobal.fNow = 10.0f;
    }
    // Positive y points down, so fBelow puts the target lower and a negative value puts it higher.
    // The distance goes to the job's view separately and leaves out that offset, which keeps the
    // range cases exact.
    void At(float fDistance, float fBelow = 0.0f)
    {
        xTarget.xPosition = Tolva_Vector_3(0, fBelow, fDistance);
        xTarget.xChestPosition = xTarget.xPosition;
        xAgent.fDistance = fDistance;
    }
    V::ZT_Vision_Data Run(float fScale = 1.0f) const
    {
        V::ZT_Vision_Data xEntry;
        V::GatherVisionData(xObserver, xTarget, xAgent, xGlobal, fScale, xEntry);
        return xEntry;
    }
};

TEST_F(ZT_Knowledge_VisionTest, AutomaticRangeLedgeAndRanges)
{
    struct Case
    {
        float fDistance, fBelow;
        bool bLedgeState;
        float fScale;
        bool bSeen, bAutomatic;
    };
    // The ranges are 20 automatic and 60 at most. At 50 a scale of 0.5 leaves 30, so the target is
    // missed. At 70 a scale of 2 does not help, because the scaled range cannot exceed 60. The
    // ledge rule takes away only the automatic detection, never the sight itself.
    Case const axCases[] = {
        {25.0f, 0.0f, false, 1.0f, true, false},
        {15.0f, 0.0f, false, 1.0f, true, true},
        {15.0f, 0.6f, true, 1.0f, true, false},    // 0.6 m below, on a ledge
        {15.0f, 0.4f, true, 1.0f, true, true},     // not far enough below
        {15.0f, 0.6f, false, 1.0f, true, true},    // below, but no ledge state
        {50.0f, 0.0f, false, 1.0f, true, false},
        {50.0f, 0.0f, false, 0.5f, false, false},  // past the scaled range
        {70.0f, 0.0f, false, 2.0f, false, false},  // past the maximum range
    };
    for (Case const& rxCase : axCases)
    {
        Scene xScene;
        xScene.At(rxCase.fDistance, rxCase.fBelow);
        xScene.xTarget.bOnLedgeState = rxCase.bLedgeState;
        V::ZT_Vision_Data const xEntry = xScene.Run(rxCase.fScale);
        EXPECT_EQ(xEntry.bCanSee, rxCase.bSeen) << rxCase.fDistance << " " << rxCase.fBelow;
        EXPECT_EQ(xEntry.bAutomatic, rxCase.bAutomatic) << rxCase.fDistance << " " << rxCase.fBelow;
        EXPECT_TRUE(xEntry.bViewEnabled);
    }
}

TEST(ZT_Knowledge_VisionLedge, VisionsLedgeStatesAndTheActorBrainsRule)
{
    // Vision's own 3, 6, 8 and 11, and the brain's 1, 2, 3, 5 and above 12.
    bool const kabLedge[] = {false, true, true, true, false, true, true, false, true, false, false, true, false, true, true};
    for (int iState = 0; iState < 15; ++iState)
    {
        EXPECT_EQ(kabLedge[iState], ZT_Knowledge_Vision::IsLedgeTraversalState(iState)) << iState;
    }
    EXPECT_FALSE(Kovo_Project_Brain::IsThreatOnLedge(6)) << "vision's, not the brain's";
}

TEST_F(ZT_Knowledge_VisionTest, BushesHideBeyondMeleeReachUnlessNearTheLastKnownPosition)
{
    struct Case
    {
        float fDistance;
        unsigned char ucLKPState;
        float fFromLKP;
        bool bSeen;
    };
    // The reach lies between 1.4 and 1.6 m. Beyond it a target in a bush is seen only if two
    // things hold: its last known position has state 4 and it is near that position, with 5 m near
    // enough and 15 m not. State 3 at 5 m is not enough.
    Case const axCases[] = {
        {1.4f, 0, 50.0f, true}, {1.6f, 0, 50.0f, false}, {1.6f, 4, 5.0f, true}, {1.6f, 4, 15.0f, false}, {1.6f, 3, 5.0f, false}};
    for (Case const& rxCase : axCases)
    {
        Scene xScene;
        xScene.xGlobal.bBushesHideTargets = true;
        xScene.xAgent.bVisionRestricted = true;
        xScene.At(rxCase.fDistance);
        xScene.xTarget.ucLKPState = rxCase.ucLKPState;
        // The offset is sideways from the target, so the distance to the observer is untouched and
        // only the distance to the last known position varies.
        xScene.xTarget.xLastKnownPosition = xScene.xTarget.xPosition + Tolva_Vector_3(rxCase.fFromLKP, 0, 0);
        EXPECT_EQ(xScene.Run().bCanSee, rxCase.bSeen) << rxCase.fDistance << " " << int(rxCase.ucLKPState);
    }
}

TEST_F(ZT_Knowledge_VisionTest, CalmHeightTestAndAlertedReacquisition)
{
    // A calm observer looking level does not see a target high above it.
    Scene xHigh;
    // The target is 10 m above the line of sight at 30 m, and a vertical threshold of 0 leaves no
    // room for that. Either an alert brain or a running timer lifts the test, so an observer does
    // not lose a target it is already working on just because it climbs.
    xHigh.At(30.0f, -10.0f);
    xHigh.xObserver.fVerticalThreshold = 0.0f;
    EXPECT_FALSE(xHigh.Run().bCanSee);
    xHigh.xObserver.bBrainAlert = true;
    EXPECT_TRUE(xHigh.Run().bCanSee) << "an alert brain skips the height test";
    xHigh.xObserver.bBrainAlert = false;
    xHigh.xObserver.bHasTimer = true;
    EXPECT_TRUE(xHigh.Run().bCanSee);

    // In combat: within the reacquire minimum, a recent sighting, near the
    // sighting; else the reacquire data.
    Scene xCombat;
    // In combat the alert ranges apply and being within range is not enough for automatic
    // detection. At 40 m, with a sighting 3 s old and 30 m from the target, none of the conditions
    // holds, so the entry is filled with the data for reacquiring.
    xCombat.xObserver.bInCombat = true;
    xCombat.At(40.0f);
    V::SightingKnowledge xSighting;
    xSighting.fLastSightingTime = 7.0f;   // 3 s ago
    xSighting.xPosition = Tolva_Vector_3(0, 0, 10);
    // The view holds a pointer to the sighting and no copy, so the changes below take effect in
    // the next run without setting it again.
    xCombat.xObserver.pxSighting = &xSighting;
    xCombat.xTarget.xLastKnownPosition = Tolva_Vector_3(40, 0, 0);
    V::ZT_Vision_Data xEntry = xCombat.Run();
    EXPECT_TRUE(xEntry.bCanSee);
    EXPECT_FALSE(xEntry.bAutomatic);
    EXPECT_TRUE(xEntry.bReacquireData);
    // The bearing is a cosine: the last known position lies along +x, at right angles to the view
    // along +z, which gives 0. The distance is taken from the target at z 40 to x 40, so it is the
    // root of 3200, about 56.57.
    EXPECT_NEAR(xEntry.fBearingToLastKnownPosition, 0.0f, 1e-5f);
    EXPECT_NEAR(xEntry.fLastKnownPositionDistance, 56.5685f, 1e-3f);
    EXPECT_FLOAT_EQ(xEntry.fMaxRange, 80.0f) << "alerted ranges";
    xSighting.fLastSightingTime = 8.5f;
    EXPECT_TRUE(xCombat.Run().bAutomatic) << "seen 1.5 s ago";
    xSighting.fLastSightingTime = 7.0f;
    xSighting.xPosition = Tolva_Vector_3(0, 0, 38.5f);
    // The age is back at 3 s, so only the nearness can be the reason: 40 - 38.5 = 1.5 m.
    EXPECT_TRUE(xCombat.Run().bAutomatic) << "1.5 m from the sighting";
    // 4 m is within the reacquire minimum of 5. The sighting is now 34.5 m away and 3 s old, so
    // neither of the other two conditions can be at work.
    xCombat.At(4.0f);
    EXPECT_TRUE(xCombat.Run().bAutomatic) << "inside the reacquire minimum";
}

TEST_F(ZT_Knowledge_VisionTest, NonActorsNeedAnOperatorAndTheBestTypeIsKept)
{
    Scene xLight;
    // A light or a mounted gun has no eyes of its own. Without an operator even its view is
    // switched off, which is more than merely not seeing the target.
    xLight.xObserver.bActor = false;
    xLight.At(30.0f);
    V::ZT_Vision_Data xEntry = xLight.Run();
    EXPECT_FALSE(xEntry.bCanSee);
    EXPECT_FALSE(xEntry.bViewEnabled);
    xLight.xObserver.bOccupied = true;
    EXPECT_TRUE(xLight.Run().bCanSee);

    V::ZT_Vision_Data xKept;
    xKept.uObserverGuid = 50;
    xKept.bHasAgent = true;
    V::ZT_Vision_Data xNew;
    xNew.bViewEnabled = true;
    xNew.uObserverGuid = 1;
    // The better result is taken over, but the identity is not: observer and job stay those of the
    // kept entry, because the candidate is only another view type of the same observer.
    V::SelectBestVisionData(xNew, xKept);
    EXPECT_TRUE(xKept.bViewEnabled);
    EXPECT_EQ(xKept.uObserverGuid, 50u);
    EXPECT_TRUE(xKept.bHasAgent);
    xNew.bCanSee = true;
    xNew.fDistance = 20.0f;
    V::SelectBestVisionData(xNew, xKept);
    EXPECT_TRUE(xKept.bCanSee);
    // The order of preference is automatic before seen, seen before unseen, and nearer before
    // farther among equals. A sight at 30 m loses to one at 20 m, but wins once it is automatic.
    xNew.fDistance = 30.0f;
    V::SelectBestVisionData(xNew, xKept);
    EXPECT_FLOAT_EQ(xKept.fDistance, 20.0f) << "the nearer sight is kept";
    xNew.bAutomatic = true;
    V::SelectBestVisionData(xNew, xKept);
    EXPECT_TRUE(xKept.bAutomatic);

    // The third and fourth factors multiply to 0.25, below the floor of 0.4, so the floor takes
    // their place and the result is 0.8 x 0.4. The floor covers only those two; the other factors
    // still act on it.
    EXPECT_FLOAT_EQ(V::GetDistanceScaleFactor(1.0f, 0.8f, 0.5f, 0.5f, 0.4f, false), 0.8f * 0.4f);
    EXPECT_FLOAT_EQ(V::GetDistanceScaleFactor(3.0f, 1.0f, 1.0f, 0.2f, 0.1f, false), 0.6f);
    // With the flag set the result grows, but not past 1. Both rows fit a factor of 2.5: 0.2
    // becomes 0.5, and 0.6 would become 1.5 and is held at 1.
    EXPECT_FLOAT_EQ(V::GetDistanceScaleFactor(1.0f, 1.0f, 1.0f, 0.2f, 0.1f, true), 0.5f);
    EXPECT_FLOAT_EQ(V::GetDistanceScaleFactor(1.0f, 1.0f, 1.0f, 0.6f, 0.1f, true), 1.0f) << "capped at 1";
    // By default the floor is the actors' own: a target behind a restriction
    // that takes all of the observer's vision is still seen at that share.
    float const fFloor = ZT_Knowledge_VisionNeighbours::Get().GetPlayerVisibilityMinimumMultiplier();
    // The same minimum can be asked for in two places, and both must agree, or the vision test and
    // the actor would judge the same restriction differently.
    EXPECT_FLOAT_EQ(ZT_ServerEntity_Actor::GetPlayerVisibilityMinimumMultiplier(), fFloor);
    EXPECT_FLOAT_EQ(V::GetDistanceScaleFactor(1.0f, 1.0f, 0.0f, 0.5f, fFloor, false), 0.1f);
}
} // namespace zt_knowledge_vision_test

// ---- Propagation -----------------------------------------------------------

namespace zt_knowledge_vision_test
{
// Squads, their members and line-of-fire answers, on top of the recorder.
class Squads : public Recorder
{
public:
    unsigned int GetNumSquads() const override { return static_cast<unsigned int>(m_axSquads.size()); }
    // There is no check on the index, so it must be below the number of squads. The observer or
    // target that is asked for makes no difference to the answer.
    bool GetSquad(unsigned int uIndex, unsigned int, SquadView& rxView) const override
    {
        rxView = m_axSquads[uIndex];
        return true;
    }
    // Returns the number written and not the size of the squad, so a caller with a small buffer
    // sees a shortened list. An unknown squad gives 0.
    unsigned int GetSquadMembers(unsigned int uSquad, unsigned int* puOut, unsigned int uMax) const override
    {
        auto it = m_xMembers.find(uSquad);
        unsigned int u = 0;
        for (; it != m_xMembers.end() && u < it->second.size() && u < uMax; ++u)
            puOut[u] = it->second[u];
        return u;
    }
    unsigned char GetBrainKnownLKPState(unsigned int, unsigned int) const override { return m_ucKnown; }
    // The map serves as a set: a key that is present counts as a clear line whatever its value, so
    // a member must be left out, not set to false, to have none.
    bool CanSeeByLineOfFire(unsigned int uMember, unsigned int) const override { return m_xLineOfFire.count(uMember) != 0; }
    bool IsBrainBestThreatOther(unsigned int, unsigned int) const override { return m_bBestThreatOther; }

    std::vector<SquadView> m_axSquads;
    std::map<unsigned int, std::vector<unsigned int>> m_xMembers;
    std::map<unsigned int, bool> m_xLineOfFire;
    unsigned char m_ucKnown = 4;
    bool m_bBestThreatOther = false;
};

class ZT_Knowledge_VisionPropagationTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        V::Reset();
        ZT_Knowledge_VisionNeighbours::Install(&m_xSquads);
        Tolva_TimersTestAccess::SetLocalScaledTime(10.0f);
        ZT_Collection_ProxyEntityTable::Get().Reset();
        // The observer has to be in the table before it can propagate anything, since its squad
        // and position are read from its entry.
        Actor(50, 1, Tolva_Vector_3());   // the observer, squad 1
        V::RegisterTarget(7);
        m_pxRecord = V::Find(7);
    }
    void TearDown() override
    {
        ZT_Collection_ProxyEntityTable::Get().Reset();
        V::Reset();
        ZT_Knowledge_VisionNeighbours::Install(nullptr);
        Tolva_TimersTestAccess::SetLocalScaledTime(0.0f);
    }
    // Enters an actor in the table and in the member list of its squad. The reference returned is
    // the table's own entry, so a test can still add flags to it.
    ZT_ProxyEntityData& Actor(unsigned int uGuid, unsigned int uSquad, Tolva_Vector_3 const& rxPosition)
    {
        ZT_Collection_ProxyEntityTable& rxTable = ZT_Collection_ProxyEntityTable::Get();
        ZT_ProxyEntityData* const px = rxTable.AllocateProxyEntityData();
        px->m_uGuid = uGuid;
        px->m_usClassID = 0x8001;
        px->m_uAllegiance = 2;
        px->m_uSquadGuid = uSquad;
        px->m_xPosition = rxPosition;
        rxTable.Publish(*px);
        m_xSquads.m_xMembers[uSquad].push_back(uGuid);
        return *px;
    }
    // Makes a squad visible to the search for nearby ones. Actor alone does not do that: squad 1
    // has members but no entry here, so it is reached only as the observer's own squad.
    void Squad(unsigned int uGuid, Tolva_Vector_3 const& rxCentre, unsigned char ucHighest = 0)
    {
        ZT_Knowledge_VisionNeighbours::SquadView xView;
        xView.uGuid = uGuid;
        xView.bActive = true;
        xView.uAllegiance = 2;
        xView.xCentre = rxCentre;
        xView.ucHighestKnownState = ucHighest;
        m_xSquads.m_axSquads.push_back(xView);
    }
    float Due(unsigned int uMember) const
    {
        // Two kinds of nothing are kept apart: -1 means the member has no sighting at all, while 0
        // means it has one but no report is waiting.
        V::SightingKnowledge const* px = m_pxRecord->GetSighting(uMember);
        return px ? px->fBufferedDueTime : -1.0f;
    }
    Squads m_xSquads;
    V* m_pxRecord = nullptr;
};

TEST_F(ZT_Knowledge_VisionPropagationTest, AnActorsSightingReachesItsSquadAtTheirNextEntry)
{
    Actor(51, 1, Tolva_Vector_3(5, 0, 0));    // new to the target
    Actor(52, 1, Tolva_Vector_3(6, 0, 0));    // saw it before, not now
    Actor(53, 1, Tolva_Vector_3(7, 0, 0));    // seeing it now
    // The sightings of the members are aided, so setting them up does not propagate anything
    // itself. Member 52 was last handled 5 s after its sighting and has lost the target, while 53
    // has an age of 0 and still sees it.
    m_pxRecord->UpdateSighting(52, Tolva_Vector_3(), true, false, false, 4.0f);
    m_pxRecord->GetSighting(52)->fLastHandledTime = 9.0f;
    m_pxRecord->UpdateSighting(53, Tolva_Vector_3(), true, false, false, 9.5f);
    m_pxRecord->GetSighting(53)->fLastHandledTime = 9.5f;

    m_pxRecord->UpdateSighting(50, Tolva_Vector_3(1, 2, 3), false, false, false, 0.0f);
    // Due at the current time means the member takes it up the next time its own entry is handled.
    // Nothing is written to its last sighting before that.
    EXPECT_FLOAT_EQ(Due(51), 10.0f);
    EXPECT_FLOAT_EQ(m_pxRecord->GetSighting(51)->xBufferedPosition.z, 3.0f);
    EXPECT_FLOAT_EQ(m_pxRecord->GetSighting(51)->fLastSightingTime, 0.0f) << "buffered only";
    EXPECT_FLOAT_EQ(Due(52), 10.0f);
    EXPECT_FLOAT_EQ(Due(53), 0.0f) << "a member seeing the target keeps its own";
    EXPECT_EQ(m_xSquads.m_axPropagations.size(), 1u) << "the observer's brain propagates too";
}

TEST_F(ZT_Knowledge_VisionPropagationTest, NearbySquadsByRadiusWithDelays)
{
    // R = 80 m: squad 2 at 90 m with members at 60 m (needs line of fire)
    // and 30 m; squad 3 at 130 m is not considered; squad 4 knows what the
    // observer knows and gets the sighting at once.
    Squad(2, Tolva_Vector_3(90, 0, 0));
    Actor(60, 2, Tolva_Vector_3(60, 0, 0));
    Squad(3, Tolva_Vector_3(130, 0, 0));
    Actor(70, 3, Tolva_Vector_3(30, 0, 0));
    Squad(4, Tolva_Vector_3(500, 0, 0), 4);
    Actor(80, 4, Tolva_Vector_3(500, 0, 0));
    m_xSquads.m_ucKnown = 3;
    // The observer needs a sighting of its own first, as its position is what is passed on.
    m_pxRecord->UpdateSighting(50, Tolva_Vector_3(1, 0, 0), false, false, false, 0.0f);
    m_pxRecord->GetRelocationData().m_axBuffered.clear();

    // The radius is given squared, so 6400 is 80 m. A squad is first judged by its centre: squad 2
    // at 90 m is still considered, while squad 3 at 130 m is left out even though a member of it
    // stands 30 m away.
    m_pxRecord->PropagateVisionToNearbySquadsAsRadial(50, 6400.0f);
    EXPECT_FLOAT_EQ(Due(60), -1.0f) << "60 m without line of fire";
    EXPECT_FLOAT_EQ(Due(70), -1.0f) << "a squad 130 m away";
    EXPECT_FLOAT_EQ(Due(80), -1.0f) << "known state 3 against 4: not at once";

    m_xSquads.m_xLineOfFire[60] = true;
    m_xSquads.m_ucKnown = 4;
    m_pxRecord->PropagateVisionToNearbySquadsAsRadial(50, 6400.0f);
    // 0.0016 x 3600 = 5.76 s is over the limit, so the delay is 4 s. The distance enters squared,
    // which lets news travel quickly at close range and slowly further out.
    EXPECT_FLOAT_EQ(Due(60), 10.0f + 4.0f) << "min(0.0016 x 3600, 4)";
    EXPECT_FLOAT_EQ(Due(80), 10.0f) << "the same known state: at once";

    // At 30 m the member is within half the radius and needs no line of fire. It becomes the
    // nearest, and 0.0016 x 900 = 1.44 s is the delay for the whole squad.
    Actor(61, 2, Tolva_Vector_3(30, 0, 0));
    // The slot of member 60 is released, so that its due time below is written afresh and not
    // compared with the 14 that was waiting.
    m_pxRecord->DeallocateSightingKnowledge(m_pxRecord->GetSighting(60));
    m_pxRecord->PropagateVisionToNearbySquadsAsRadial(50, 6400.0f);
    EXPECT_NEAR(Due(61), 10.0f + 1.44f, 1e-4f) << "the nearest member, within 40 m, sets the delay";
    EXPECT_NEAR(Due(60), 10.0f + 1.44f, 1e-4f);
}

TEST_F(ZT_Knowledge_VisionPropagationTest, ABrainsRadialPropagationGoesThroughItsTargetsRecord)
{
    Squad(4, Tolva_Vector_3(500, 0, 0), 4);
    Actor(80, 4, Tolva_Vector_3(500, 0, 0));
    m_pxRecord->UpdateSighting(50, Tolva_Vector_3(1, 0, 0), false, false, false, 0.0f);
    m_pxRecord->GetRelocationData().m_axBuffered.clear();
    Kovo_Project_BrainNeighbours& rxBrainNeighbours = Kovo_Project_BrainNeighbours::Get();
    // A target without a record is passed over quietly, so a brain may name any target it holds
    // without asking vision first.
    rxBrainNeighbours.PropagateVisionRadial(50, 8, 6400.0f);   // no record for that target
    EXPECT_FLOAT_EQ(Due(80), -1.0f);
    rxBrainNeighbours.PropagateVisionRadial(50, 7, 6400.0f);
    EXPECT_FLOAT_EQ(Due(80), 10.0f) << "the same known state: at once";
}

TEST_F(ZT_Knowledge_VisionPropagationTest, PromotionSkipsAwareMembersOfATriangulatedHunt)
{
    Actor(51, 1, Tolva_Vector_3(5, 0, 0)).m_uFlags |= 1u << 4;   // aware
    Actor(52, 1, Tolva_Vector_3(6, 0, 0));
    // The record has no triangulated position here, so the aware member is promoted like the
    // others and all three end up with a sighting.
    V::PromoteKnowledgeToVision(Tolva_Vector_3(9, 9, 9), 7, 50);
    for (unsigned int uMember : {50u, 51u, 52u})
        ASSERT_NE(m_pxRecord->GetSighting(uMember), nullptr) << uMember;
    EXPECT_TRUE(m_pxRecord->GetRelocationData().m_axBuffered.empty()) << "promotion registers no detection";

    V::Reset();
    V::RegisterTarget(7);
    m_pxRecord = V::Find(7);
    ZT_Knowledge_RelocationData& rxLKP = m_pxRecord->GetRelocationData();
    // These values make a position that was found by triangulation and then moved, the one
    // situation in which aware members are left out.
    rxLKP.m_fTriangulationRatio = 1.0f;
    rxLKP.m_fRelocatedTriangulationRatio = 0.5f;
    rxLKP.m_eState = LKP_STATE_TRIANGULATED;
    V::PromoteKnowledgeToVision(Tolva_Vector_3(9, 9, 9), 7, 50);
    // The aware member hears of it only through the squad's buffered data.
    auto const Seen = [this](unsigned int uMember) {
        V::SightingKnowledge const* px = m_pxRecord->GetSighting(uMember);
        return px && px->fLastSightingTime > 0.0f;
    };
    EXPECT_FALSE(Seen(51)) << "aware: skipped";
    EXPECT_TRUE(Seen(52));
    m_xSquads.m_bBestThreatOther = true;
    V::PromoteKnowledgeToVision(Tolva_Vector_3(9, 9, 9), 7, 50);
    EXPECT_TRUE(Seen(51)) << "the observer's brain fights another threat";
}

TEST_F(ZT_Knowledge_VisionPropagationTest, AnOperatorLearnsOnlyWhatItDoesNotSee)
{
    // Seeing now: nothing; having lost it: an aided sighting.
    m_pxRecord->UpdateSighting(90, Tolva_Vector_3(), true, false, false, 9.0f);
    // With equal times the age is 0 and the operator counts as seeing the target itself, so its
    // own sighting at 9 must not be overwritten by the newer one.
    m_pxRecord->GetSighting(90)->fLastHandledTime = 9.0f;
    m_pxRecord->PropagateVisionToOperator(90, 10.0f, Tolva_Vector_3(4, 4, 4));
    EXPECT_FLOAT_EQ(m_pxRecord->GetSighting(90)->fLastSightingTime, 9.0f);
    // Half a second without sight is enough to count as having lost it, and the news is accepted.
    m_pxRecord->GetSighting(90)->fLastHandledTime = 9.5f;
    m_pxRecord->PropagateVisionToOperator(90, 10.0f, Tolva_Vector_3(4, 4, 4));
    EXPECT_FLOAT_EQ(m_pxRecord->GetSighting(90)->fLastSightingTime, 10.0f);
    EXPECT_FLOAT_EQ(m_pxRecord->GetSighting(90)->fLastUnaidedSightingTime, 0.0f) << "aided";
}
} // namespace zt_knowledge_vision_test

// ---- Propagation by box ---------------------------------------------------

namespace zt_knowledge_vision_test
{
// A renderable of its own guid in the line-of-sight tree: a 1 m cube.
class Body : public Tolva_Entity_Renderable
{
public:
    // The entity is a virtual base, so this class, being the most derived one, has to construct it
    // itself; the arguments that the renderable passes on for it are ignored. The cube reaches 0.5
    // m from its centre, which the edge cases of the box depend on.
    Body(unsigned int uGuid, Tolva_Vector_3 const& rxAt)
        : Tolva_Entity(5, uGuid), Tolva_Entity_Renderable(5, uGuid),
          m_xBox(rxAt - Tolva_Vector_3(0.5f, 0.5f, 0.5f), rxAt + Tolva_Vector_3(0.5f, 0.5f, 0.5f))
    {
    }
    void Render() override {}
    void GetLineOfSightAABB(Tolva_Bounding_Box& rxBox) const override { rxBox = m_xBox; }
    Tolva_Bounding_Box m_xBox;
};

// Vehicles by guid on top of the squads.
class SquadsAndVehicles : public Squads
{
public:
    unsigned int GetNumVehicles() const override { return static_cast<unsigned int>(m_auVehicles.size()); }
    bool GetVehicle(unsigned int uIndex, VehicleView& rxView) const override
    {
        rxView.uGuid = m_auVehicles[uIndex];
        return true;
    }
    std::vector<unsigned int> m_auVehicles;
};

// The observer 50 (squad 1) at the origin saw the target 40 m down +z: the
// box runs from z -15 to 55, 25 m either side in x and 20 m in y.
class ZT_Knowledge_VisionBoxTest : public Tolva_EntityTestFixture::LocalServer
{
protected:
    void SetUp() override
    {
        Tolva_EntityTestFixture::LocalServer::SetUp();
        Tolva_Entity_Renderable::Reset();
        V::Reset();
        ZT_Knowledge_VisionNeighbours::Install(&m_xNeighbours);
        Tolva_TimersTestAccess::SetLocalScaledTime(10.0f);
        ZT_Collection_ProxyEntityTable::Get().Reset();
        Actor(50, 1, Tolva_Vector_3());
        V::RegisterTarget(7);
        m_pxRecord = V::Find(7);
        // Aided, so that setting up the shot causes no detection and no propagation, and dated 2 s
        // before the clock, so that a passed-on time of 8 is recognisably the sighting's and not
        // the current one.
        m_pxRecord->UpdateSighting(50, Tolva_Vector_3(0, 0, 40), true, false, false, 8.0f);
    }
    void TearDown() override
    {
        // The bodies must be gone before the tree and the entity system are reset, since they are
        // registered there while they live.
        m_axBodies.clear();
        Tolva_Entity_Renderable::Reset();
        ZT_Collection_ProxyEntityTable::Get().Reset();
        V::Reset();
        ZT_Knowledge_VisionNeighbours::Install(nullptr);
        Tolva_TimersTestAccess::SetLocalScaledTime(0.0f);
        Tolva_Entity_System::Test_Reset();
        Tolva_EntityTestFixture::LocalServer::TearDown();
    }
    // An actor of the squad in the snapshot; bDrawn: with a body in the tree.
    void Actor(unsigned int uGuid, unsigned int uSquad, Tolva_Vector_3 const& rxAt, bool bDrawn = true)
    {
        ZT_ProxyEntityData* const px = ZT_Collection_ProxyEntityTable::Get().AllocateProxyEntityData();
        px->m_uGuid = uGuid;
        px->m_usClassID = 0x8001;
        px->m_uSquadGuid = uSquad;
        px->m_xPosition = rxAt;
        ZT_Collection_ProxyEntityTable::Get().Publish(*px);
        m_xNeighbours.m_xMembers[uSquad].push_back(uGuid);
        if (bDrawn)
            m_axBodies.push_back(std::make_unique<Body>(uGuid, rxAt));
    }
    void Propagate()
    {
        // The frame number goes up before the tree is rebuilt, so that bodies added since the last
        // call are taken into it; a test may add actors between two propagations.
        Tolva_TimersTestAccess::SetFrameNumber(++m_uFrame);
        Tolva_Entity_Renderable::UpdateRenderableBVH();
        m_pxRecord->PropagateVisionToNearbySquadsAsBoundingVolume(50);
    }
    float Due(unsigned int uGuid) const
    {
        V::SightingKnowledge const* px = m_pxRecord->GetSighting(uGuid);
        return px ? px->fBufferedDueTime : -1.0f;
    }
    SquadsAndVehicles m_xNeighbours;
    std::vector<std::unique_ptr<Body>> m_axBodies;
    V* m_pxRecord = nullptr;
    uint32_t m_uFrame = 0;
};

TEST_F(ZT_Knowledge_VisionBoxTest, AShotTellsTheSquadsAndVehiclesInItsBox)
{
    // The box ends at 55 in z and 25 in x, so 54 and 20 are inside. The outsiders are clear of it
    // by more than their half metre: 70 starts at x 29.5, 71 ends at y -21.5 and 72 ends at z
    // -16.5.
    Actor(60, 2, Tolva_Vector_3(20, 0, 54));          // inside, near the far end
    Actor(61, 2, Tolva_Vector_3(300, 0, 0), false);   // its squad mate far away
    Actor(70, 3, Tolva_Vector_3(30, 0, 20));          // beyond the width
    Actor(71, 4, Tolva_Vector_3(0, -22, 20));         // above the height
    Actor(72, 5, Tolva_Vector_3(0, 0, -17));          // behind the margin
    Actor(51, 1, Tolva_Vector_3(0, 0, 20));           // the observer's own squad
    Actor(52, 999, Tolva_Vector_3(5, 0, 5));          // no squad
    m_axBodies.push_back(std::make_unique<Body>(90, Tolva_Vector_3(-20, 10, 0)));   // a vehicle inside
    m_axBodies.push_back(std::make_unique<Body>(91, Tolva_Vector_3(-20, 10, 70)));  // one outside
    m_xNeighbours.m_auVehicles = {90, 91};
    Propagate();
    // The due time is that of the observer's sighting and already lies in the past, so the members
    // take it up at their next entry.
    EXPECT_FLOAT_EQ(Due(60), 8.0f) << "its squad at once";
    EXPECT_FLOAT_EQ(Due(61), 8.0f) << "the whole squad";
    for (unsigned int uGuid : {70u, 71u, 72u, 51u, 52u})
        EXPECT_EQ(m_pxRecord->GetSighting(uGuid), nullptr) << uGuid;
    ASSERT_NE(m_pxRecord->GetSighting(90), nullptr);
    // A vehicle has no squad through which to hear, so it gets the sighting written directly
    // instead of as a buffered report.
    EXPECT_FLOAT_EQ(m_pxRecord->GetSighting(90)->fLastSightingTime, 8.0f);
    EXPECT_FLOAT_EQ(m_pxRecord->GetSighting(90)->fLastUnaidedSightingTime, 0.0f) << "aided";
    EXPECT_EQ(m_pxRecord->GetSighting(91), nullptr);
    EXPECT_TRUE(m_xNeighbours.m_axDetections.empty()) << "aided sightings register nothing";
}

TEST_F(ZT_Knowledge_VisionBoxTest, TheBoxTurnsWithTheShotAndFollowsTheTuning)
{
    // Along +x the width lies along z: 30 m off to the side is outside,
    // 20 m is inside; a shot at its own feet still has the margins.
    m_pxRecord->UpdateSighting(50, Tolva_Vector_3(40, 0, 0), true, false, false, 9.0f);
    Actor(60, 2, Tolva_Vector_3(50, 0, 20));
    Actor(70, 3, Tolva_Vector_3(50, 0, 30));
    Propagate();
    EXPECT_FLOAT_EQ(Due(60), 9.0f);
    EXPECT_EQ(m_pxRecord->GetSighting(70), nullptr);

    // A narrower box from the "Vision" blueprint.
    Tolva_Blueprint_System::Initialise();
    // The value narrows the half width from 25 to 10 m. Member 80 stands 15 m to the side, which
    // the default would include, so being left out shows that the setting is read at the time of
    // the call.
    ZT_TestBlueprints::Set(ZT_TestBlueprints::Add(ZT_Knowledge_Settings::kuSettingsType, Tolva_GetHashID("Vision")), 0x64112E42u,
                           10.0f);
    Actor(80, 6, Tolva_Vector_3(20, 0, 15));
    Propagate();
    Tolva_Blueprint_System::Shutdown();
    EXPECT_EQ(m_pxRecord->GetSighting(80), nullptr) << "15 m off a 10 m half width";

    // A sighting where the observer stands: the box is the margins round it.
    m_pxRecord->UpdateSighting(50, Tolva_Vector_3(0, 0, 0), true, false, false, 9.5f);
    Actor(81, 7, Tolva_Vector_3(0, 0, 14));
    Actor(82, 8, Tolva_Vector_3(0, 0, 16));
    Propagate();
    EXPECT_FLOAT_EQ(Due(81), 9.5f);
    EXPECT_EQ(m_pxRecord->GetSighting(82), nullptr);
}

TEST_F(ZT_Knowledge_VisionBoxTest, WithoutASightingOrAnObserverRecordNothingIsTold)
{
    Actor(60, 2, Tolva_Vector_3(0, 0, 20));
    Tolva_TimersTestAccess::SetFrameNumber(1);
    Tolva_Entity_Renderable::UpdateRenderableBVH();
    // Both parts are needed: the sighting gives the far end of the box and the table entry gives
    // the near end. Actor 60 stands in the tree, so a box built without one of them would have
    // someone to tell.
    m_pxRecord->PropagateVisionToNearbySquadsAsBoundingVolume(55);   // no sighting, no record
    m_pxRecord->UpdateSighting(56, Tolva_Vector_3(0, 0, 20), true, false, false, 9.0f);
    m_pxRecord->PropagateVisionToNearbySquadsAsBoundingVolume(56);   // a sighting, no record
    EXPECT_EQ(m_pxRecord->GetSighting(60), nullptr);
}

// A brain's shot goes to vision through the brain's neighbours: with its
// sighting of the target the box is told; an observer without one (or a
// target without a record) tells nobody.
TEST_F(ZT_Knowledge_VisionBoxTest, ABrainsShotReachesTheBoxOnlyWithItsSighting)
{
    Actor(60, 2, Tolva_Vector_3(0, 0, 20));
    Tolva_TimersTestAccess::SetFrameNumber(1);
    Tolva_Entity_Renderable::UpdateRenderableBVH();
    Kovo_Project_BrainNeighbours& rxBrainNeighbours = Kovo_Project_BrainNeighbours::Get();
    rxBrainNeighbours.PropagateVisionAfterShot(50, 8);   // no record for that target
    // The return value tells the caller that there was no sighting to pass on, which differs from
    // a shot that simply had nobody in its box.
    EXPECT_FALSE(m_pxRecord->PropagateShot(55));
    EXPECT_EQ(m_pxRecord->GetSighting(60), nullptr);
    rxBrainNeighbours.PropagateVisionAfterShot(50, 7);
    EXPECT_FLOAT_EQ(Due(60), 8.0f);
}
} // namespace zt_knowledge_vision_test

// ---- A rousing moves the observer's investigation ---------------------------------

namespace zt_knowledge_vision_rousing_test
{
constexpr unsigned int kuSoldier = 0x40008101u;
constexpr unsigned int kuTarget = 0x40008102u;
// No actor exists under this guid, which leads the delivery down the path for owners such as
// search lights.
constexpr unsigned int kuNobody = 0x40008199u;

// The brains' answer to a reaction, noted.
class Reactions final : public Kovo_Project_BrainNeighbours
{
public:
    // Installs itself for as long as the object lives, so a test only needs a local variable and
    // the default is back even if an assertion leaves the test early.
    Reactions() { Install(this); }
    ~Reactions() override { Install(nullptr); }
    bool TriggerAIReaction(unsigned int uObserver, unsigned int uEvent, bool bForce) override
    {
        m_axAsked.emplace_back(uObserver, uEvent);
        EXPECT_FALSE(bForce);
        return m_bTake;
    }
    bool m_bTake = false;
    std::vector<std::pair<unsigned int, unsigned int>> m_axAsked;
};

// One Axis soldier with a brain, running m_uRunning; reactions map to themselves.
class Soldier final : public ZT_Investigation_World
{
public:
    Soldier() { Install(this); }
    ~Soldier() override { Install(nullptr); }
    bool GetActor(unsigned int uGuid, ZT_InvestigationActorFacts& rxFacts) const override
    {
        if (uGuid != kuSoldier)
            return false;
        rxFacts.bServerActor = rxFacts.bBrain = rxFacts.bAlive = true;
        rxFacts.uAllegiance = ZT_Investigation_Manager::kuAxisAllegiance;
        rxFacts.uRunningReaction = m_uRunning;
        return true;
    }
    unsigned int FindMappedReaction(unsigned int, unsigned int uEvent) const override { return uEvent; }
    bool TriggerBrainReaction(unsigned int, unsigned int, bool) override { return true; }
    void SendTriggerAIReaction(unsigned int, unsigned int, bool) override {}
    void NotifyActor(unsigned int, ActorEvent) override {}
    bool SendToAllClients(unsigned short, void const*, unsigned int) override { return true; }
    bool SendToPlayerInfo(unsigned int, unsigned short, void const*, unsigned int) override { return true; }
    void ReportDetectionToHUD(unsigned int) override {}
    unsigned int m_uRunning = 0;
};

// The investigation moves (and the queued rousings handed over), noted.
class Moves final : public ZT_Knowledge_VisionNeighbours
{
public:
    Moves() { Install(this); }
    ~Moves() override { Install(nullptr); }
    // Only the move is replaced; the delivery that decides whether to call it is still the default
    // one, and that is what the test is about.
    void UpdateInvestigationPosition(unsigned int uInvestigator, unsigned int uTarget, bool bOnlyWhileInvestigating) override
    {
        m_axMoved.emplace_back(uInvestigator, uTarget);
        EXPECT_FALSE(bOnlyWhileInvestigating);
    }
    std::vector<std::pair<unsigned int, unsigned int>> m_axMoved;
};

class ZT_Knowledge_VisionRousingTest : public Tolva_TriggerTestSupport::Fixture
{
protected:
    void SetUp() override
    {
        Fixture::SetUp();
        Tolva_TriggerTestSupport::NumberedBlocks(2);
        // Queued messages and investigations are global and may remain from other tests; they
        // would be counted or moved by the checks here.
        Kovo_Brain_StorageSystem::DiscardQueuedMessages();
        Kovo_Project_System::GetInvestigationManager().Reset();
        ZT_Collection_ProxyEntityTable::Get().Reset();
        m_pxSoldier = std::make_unique<ZT_ServerEntity_Actor>(ZT_ServerEntity_Actor::kusClassID, kuSoldier);
        m_pxSoldier->SetHealth(100.0f);
        // Health comes first, so that the soldier is alive when its brain is created.
        m_pxSoldier->CreateAndInitialiseBrain();
    }
    void TearDown() override
    {
        // Messages and investigations name the soldier by guid, so they are dropped while it still
        // exists. The brain is then shut down before the actor that owns it is released.
        Kovo_Brain_StorageSystem::DiscardQueuedMessages();
        Kovo_Project_System::GetInvestigationManager().Reset();
        ZT_Collection_ProxyEntityTable::Get().Reset();
        m_pxSoldier->ShutdownAndDestroyBrain();
        m_pxSoldier.reset();
        Fixture::TearDown();
    }
    // The target's proxy record: viewpoint 0 inactive at (9, 9, 9), viewpoint 1 active.
    ZT_ProxyEntityData& PublishTarget(Tolva_Vector_3 const& rxViewpoint1, bool bInMelee)
    {
        ZT_Collection_ProxyEntityTable& rxTable = ZT_Collection_ProxyEntityTable::Get();
        ZT_ProxyEntityData* const pxTarget = rxTable.AllocateProxyEntityData();
        pxTarget->m_uGuid = kuTarget;
        pxTarget->m_usClassID = ZT_ServerEntity_Actor::kusClassID;
        pxTarget->m_uFlags = bInMelee ? ZT_ProxyEntityData::kuFlagInMelee : 0u;
        // The inactive viewpoint comes first and has a position of its own, so a search that took
        // the first entry without looking at its flag would be noticed.
        pxTarget->m_axViewpoints[0].m_xPosition = Tolva_Vector_3(9, 9, 9);
        pxTarget->m_axViewpoints[0].m_bActive = false;
        pxTarget->m_axViewpoints[1].m_xPosition = rxViewpoint1;
        pxTarget->m_axViewpoints[1].m_bActive = true;
        pxTarget->m_axViewpoints[2].m_bActive = false;
        rxTable.Publish(*pxTarget);
        return *pxTarget;
    }
    std::unique_ptr<ZT_ServerEntity_Actor> m_pxSoldier;
};

// An enemy sniper's acquiring progress reaches the warning table of the
// player info its target's actor names: below 1 it is kept (the client
// update carries the lowest), 1 clears it; a target without a player info
// keeps nothing.
TEST_F(ZT_Knowledge_VisionRousingTest, ASnipersAcquiringProgressReachesTheTargetsPlayerInfo)
{
    constexpr unsigned int kuInfo = 1000;
    std::unique_ptr<ZT_ServerEntity_PlayerInfo> const pxInfo(ZT_ServerEntity_PlayerInfo::Create(kuInfo, 0, 2, false));
    ASSERT_NE(pxInfo, nullptr);
    ZT_ServerEntity_Actor xPlayer(ZT_ServerEntity_Actor::kusClassID, kuTarget);
    // This link is the whole route of the warning: the target's guid leads to the actor and the
    // actor names its player info.
    xPlayer.MakePlayer(kuInfo);
    ZT_Knowledge_VisionNeighbours& rxVision = ZT_Knowledge_VisionNeighbours::Get();
    struct Case
    {
        float fProgress;
        unsigned int uKept;
        float fLowest;
    };
    // The same sniper reports four times, so its entry is replaced and the count stays at 1. A
    // value of 1 removes it and the lowest falls back to 1, whereas 0 is a real value, the most
    // urgent one, and must not be taken for an empty entry.
    for (Case const& rxCase : {Case{0.4f, 1, 0.4f}, Case{0.25f, 1, 0.25f}, Case{1.0f, 0, 1.0f}, Case{0.0f, 1, 0.0f}})
    {
        rxVision.OnVisionEvent(ZT_Knowledge_VisionNeighbours::EVENT_SNIPER_TIMER, kuTarget, kuSoldier, rxCase.fProgress);
        EXPECT_EQ(pxInfo->GetSniperAcquiringTimerCount(), rxCase.uKept) << rxCase.fProgress;
        ZT_PlayerInfo_UpdatePayload xPayload;
        pxInfo->PeekUpdateData(xPayload);
        EXPECT_FLOAT_EQ(xPayload.m_fLowestSniperTimer, rxCase.fLowest);
        EXPECT_EQ(xPayload.m_uAcquiringSniper, rxCase.uKept ? kuSoldier : TOLVA_GUID_NONE);
    }
    // A sniper's brain going inactive takes its warning out of every table;
    // another soldier's does not.
    auto const Send = [&](unsigned short usID) {
        Tolva_Message xMessage;
        xMessage.usMsgID = usID;
        m_pxSoldier->GetBrain()->HandleMessage(&xMessage);
    };
    // An ordinary soldier goes first and leaves the warning at 1. Only the enemy type differs in
    // the second round, so the clearing can be put down to it.
    for (unsigned char ucType : {0, 1})
    {
        rxVision.OnVisionEvent(ZT_Knowledge_VisionNeighbours::EVENT_SNIPER_TIMER, kuTarget, kuSoldier, 0.5f);
        m_pxSoldier->SetEnemyType(ucType);
        Send(3);
        Send(4);
        EXPECT_EQ(pxInfo->GetSniperAcquiringTimerCount(), ucType == 1 ? 0u : 1u) << int(ucType);
    }
    rxVision.OnVisionEvent(ZT_Knowledge_VisionNeighbours::EVENT_SNIPER_TIMER, kuTarget, kuSoldier, 0.5f);
    xPlayer.DisconnectPlayer();
    // This value would clear the warning if it arrived. The count staying at 1 shows that it did
    // not, since the actor no longer leads to a player info.
    rxVision.OnVisionEvent(ZT_Knowledge_VisionNeighbours::EVENT_SNIPER_TIMER, kuTarget, kuSoldier, 1.0f);
    EXPECT_EQ(pxInfo->GetSniperAcquiringTimerCount(), 1u) << "no player info behind the target";
}

// The knowledge defaults: a player info's guid resolves to the actor it
// controls (its puppet), a guid naming none stays as it is; without a lobby
// one player is in the game.
TEST_F(ZT_Knowledge_VisionRousingTest, APlayerInfoResolvesToItsPuppetAndOnePlayerPlaysWithoutALobby)
{
    constexpr unsigned int kuInfo = 1001;
    std::unique_ptr<ZT_ServerEntity_PlayerInfo> const pxInfo(ZT_ServerEntity_PlayerInfo::Create(kuInfo, 0, 2, false));
    ASSERT_NE(pxInfo, nullptr);
    ZT_ServerEntity_Actor xPlayer(ZT_ServerEntity_Actor::kusClassID, kuTarget);
    ASSERT_TRUE(pxInfo->ChangePuppetGuid(kuTarget));
    ZT_Knowledge_Neighbours const& rxDefaults = ZT_Knowledge_Neighbours::Get();
    unsigned int uActor = 0;
    ASSERT_TRUE(rxDefaults.GetPlayerInfoActor(kuInfo, uActor));
    EXPECT_EQ(uActor, kuTarget);
    // Failure is told by the return value, so a caller must not rely on the output being changed
    // or cleared.
    EXPECT_FALSE(rxDefaults.GetPlayerInfoActor(1002, uActor)) << "no player info";
    ASSERT_NE(m_pxSoldier->GetBrain(), nullptr);
    ZT_Knowledge_System_Actor const* const pxKnowledge =
        dynamic_cast<Kovo_Project_Brain*>(m_pxSoldier->GetBrain())->GetKnowledgeSystem();
    ASSERT_NE(pxKnowledge, nullptr);
    EXPECT_EQ(pxKnowledge->GetResolvedGuid(kuInfo), kuTarget);
    // A guid that is no player info comes back unchanged, which allows any guid to be passed
    // through without checking its kind first.
    EXPECT_EQ(pxKnowledge->GetResolvedGuid(1002), 1002u);
    EXPECT_EQ(pxKnowledge->GetResolvedGuid(kuSoldier), kuSoldier);
    EXPECT_EQ(rxDefaults.GetNumPlayers(), 1u);
    // The actor was declared after the player info and is destroyed before it, so the puppet is
    // released first and the info never names an actor that is gone.
    pxInfo->ChangePuppetGuid(TOLVA_GUID_NONE);
}

// The brain's answer decides: taken, or refused while the soldier runs an
// investigating reaction, moves its investigation; refused otherwise does
// not; an owner that is no actor is sent the reaction and moves.
TEST_F(ZT_Knowledge_VisionRousingTest, TheBrainsAnswerDecidesWhetherTheInvestigationMoves)
{
    Reactions xReactions;
    Soldier xWorld;
    Moves xMoves;
    struct Case
    {
        char const* szWhat;
        unsigned int uGuid;
        bool bTake;
        unsigned int uRunning;
        bool bMoves;
    };
    // A refusal is not always a failure: a soldier already investigating or searching turns the
    // reaction down because it is busy with one, and its goal should still follow the target. With
    // any other reaction running, or none, the refusal stands.
    Case const axCases[] = {
        {"taken", kuSoldier, true, 0, true},
        {"refused while investigating", kuSoldier, false, ZT_InvestigationData::kuReactionInvestigate, true},
        {"refused while searching", kuSoldier, false, ZT_Investigation_Manager::kuReactionSearch2, true},
        {"refused while running another reaction", kuSoldier, false, 0x1234u, false},
        {"refused, nothing running", kuSoldier, false, 0, false},
        {"no actor", kuNobody, false, 0, true},
    };
    for (Case const& rxCase : axCases)
    {
        SCOPED_TRACE(rxCase.szWhat);
        xReactions.m_axAsked.clear();
        xMoves.m_axMoved.clear();
        xReactions.m_bTake = rxCase.bTake;
        xWorld.m_uRunning = rxCase.uRunning;
        // The receiver and the investigator have different guids here, so the log shows that the
        // reaction is asked of the first while the investigation of the second moves.
        xMoves.DeliverRousing(rxCase.uGuid, 0x40008150u, ZT_Knowledge_VisionNeighbours::kuRousedReaction, kuTarget);
        using Pairs = std::vector<std::pair<unsigned int, unsigned int>>;
        // Without an actor there is no brain to ask, so the list of requests must stay empty and
        // the move happens regardless.
        Pairs const axAsked = rxCase.uGuid == kuSoldier ? Pairs{{kuSoldier, ZT_Knowledge_VisionNeighbours::kuRousedReaction}} : Pairs{};
        Pairs const axMoved = rxCase.bMoves ? Pairs{{0x40008150u, kuTarget}} : Pairs{};
        EXPECT_EQ(xReactions.m_axAsked, axAsked);
        EXPECT_EQ(xMoves.m_axMoved, axMoved);
    }

    // A queued rousing is not sent: the flush hands it over with its words.
    xReactions.m_axAsked.clear();
    xMoves.m_axMoved.clear();
    xReactions.m_bTake = true;
    ASSERT_TRUE(Kovo_Project_Brain::QueueRousingReaction(kuSoldier, 0x40008150u, ZT_Knowledge_VisionNeighbours::kuRousedReaction, kuTarget));
    EXPECT_TRUE(xReactions.m_axAsked.empty()) << "queued";
    // Queueing keeps the reaction out of the vision pass. The flush then delivers it with all its
    // words, so the investigator and the target are not lost on the way.
    Kovo_Brain_StorageSystem::SendQueuedMessages();
    EXPECT_EQ(Kovo_Brain_StorageSystem::GetNumQueuedMessages(), 0u);
    EXPECT_EQ(xReactions.m_axAsked, (std::vector<std::pair<unsigned int, unsigned int>>{{kuSoldier, ZT_Knowledge_VisionNeighbours::kuRousedReaction}}));
    EXPECT_EQ(xMoves.m_axMoved, (std::vector<std::pair<unsigned int, unsigned int>>{{0x40008150u, kuTarget}}));
}

// The default move: the target's first active viewpoint, cause 15, or 14
// while the target is in melee; only while investigating when asked so;
// nothing without the target's record.
TEST_F(ZT_Knowledge_VisionRousingTest, TheInvestigationMovesToTheTargetsFirstActiveViewpoint)
{
    Soldier xWorld;
    ZT_Knowledge_VisionNeighbours& rxDefault = ZT_Knowledge_VisionNeighbours::Get();
    ZT_Investigation_Manager& rxInvestigations = Kovo_Project_System::GetInvestigationManager();
    rxDefault.UpdateInvestigationPosition(kuSoldier, kuTarget, false);
    EXPECT_FALSE(rxInvestigations.IsInvestigating(kuSoldier)) << "no target record";

    ZT_ProxyEntityData& rxTarget = PublishTarget(Tolva_Vector_3(1, 2, 3), false);
    // With the flag set, an observer that is not investigating is left alone; the same call
    // without it starts an investigation. The two are tried in this order because the second
    // changes the state.
    rxDefault.UpdateInvestigationPosition(kuSoldier, kuTarget, true);
    EXPECT_FALSE(rxInvestigations.IsInvestigating(kuSoldier)) << "only while investigating";
    rxDefault.UpdateInvestigationPosition(kuSoldier, kuTarget, false);
    ASSERT_TRUE(rxInvestigations.IsInvestigating(kuSoldier));
    EXPECT_EQ(rxInvestigations.GetInvestigationPosition(kuSoldier), Tolva_Vector_3(1, 2, 3));
    EXPECT_EQ(rxInvestigations.FindActorInvestigatingData(kuSoldier)->GetCause(), ZT_Knowledge_VisionNeighbours::kuCauseVision);

    rxTarget.m_uFlags = ZT_ProxyEntityData::kuFlagInMelee;
    rxTarget.m_axViewpoints[1].m_bActive = false;
    rxTarget.m_axViewpoints[1].m_xPosition = Tolva_Vector_3(4, 5, 6);
    // The entry is changed and published again, as the record of a target would be in a later
    // frame.
    ZT_Collection_ProxyEntityTable::Get().Publish(rxTarget);
    // The soldier is investigating by now, so the restricted call goes through this time.
    rxDefault.UpdateInvestigationPosition(kuSoldier, kuTarget, true);
    EXPECT_EQ(rxInvestigations.GetInvestigationPosition(kuSoldier), Tolva_Vector_3(9, 9, 9)) << "none active: viewpoint 0";
    EXPECT_EQ(rxInvestigations.FindActorInvestigatingData(kuSoldier)->GetCause(), ZT_Knowledge_VisionNeighbours::kuCauseVisionInMelee);
}
// What the stages tell the actor and its brain: starting to rouse runs the
// start-rousing event (10040) and, holding no cover point, queues the rousing
// reaction; acquiring runs the acquired event (10038) and queues its
// reaction; starting to acquire queues a rousing for the observer's
// investigation only while the brain knows the target as none or validated;
// a search light is sent the acquiring reaction and its operator acts for it.
TEST_F(ZT_Knowledge_VisionRousingTest, TheStagesTellTheActorAndItsBrain)
{
    using Tolva_TriggerTestSupport::g_xLog;
    using Tolva_TriggerTestSupport::Got;
    using N = ZT_Knowledge_VisionNeighbours;
    // One queued reaction in a form that can be compared. The operator is needed because whole
    // vectors are compared, so the order of the messages is tested too.
    struct Queued
    {
        unsigned int uTo, uFrom, uThird, uReaction;
        bool bFlag;
        bool operator==(Queued const& rx) const
        {
            return uTo == rx.uTo && uFrom == rx.uFrom && uThird == rx.uThird && uReaction == rx.uReaction && bFlag == rx.bFlag;
        }
    };
    // Reads the queue without sending it and then empties it. The reaction is copied out of the
    // message data first, because the pointer is of no use once the messages are discarded. memcpy
    // avoids assuming any alignment.
    auto const TakeQueued = [] {
        std::vector<Queued> axOut;
        for (unsigned int u = 0; u < Kovo_Brain_StorageSystem::GetNumQueuedMessages(); ++u)
        {
            Kovo_Brain_StorageSystem::Kovo_Brain_QueuedMessage const* const px = Kovo_Brain_StorageSystem::PeekQueuedMessage(u);
            unsigned int uReaction = 0;
            std::memcpy(&uReaction, px->m_pData, sizeof(uReaction));
            EXPECT_EQ(px->m_uMessageID, Kovo_Project_Brain::kuMessageTriggerAIReaction);
            axOut.push_back({px->m_uFirstGuid, px->m_uSecondGuid, px->m_uThirdWord, uReaction, px->m_bFlag});
        }
        Kovo_Brain_StorageSystem::DiscardQueuedMessages();
        return axOut;
    };
    Tolva_TriggerTestSupport::SetEventTable(*m_pxSoldier, {10040, 10038});
    N& rxDefault = N::Get();

    // For a start the value carries the type of the timer as a float, and the handler chooses
    // between the rousing and the acquiring answer by it.
    rxDefault.OnVisionEvent(N::EVENT_STARTED, kuTarget, kuSoldier, static_cast<float>(ZT_Knowledge_Vision::TIMER_ROUSING));
    EXPECT_EQ(g_xLog, (std::vector<std::string>{Got(7000, 100, kuSoldier)}));
    EXPECT_EQ(TakeQueued(), (std::vector<Queued>{{kuSoldier, kuSoldier, 0, N::kuRousedReaction, false}}));
    // The log of triggered events grows across calls, so it is cleared to test the acquired event
    // on its own.
    g_xLog.clear();
    rxDefault.OnVisionEvent(N::EVENT_ACQUIRED, kuTarget, kuSoldier, 0.0f);
    EXPECT_EQ(g_xLog, (std::vector<std::string>{Got(7000, 101, kuSoldier)}));
    EXPECT_EQ(TakeQueued(), (std::vector<Queued>{{kuSoldier, kuSoldier, 0, N::kuAcquiredReaction, false}}));

    Kovo_Project_Brain* const pxBrain = m_pxSoldier->GetProjectBrain();
    for (unsigned int uKnown : {0u, 1u, 2u, 3u, 4u})
    {
        SCOPED_TRACE(uKnown);
        pxBrain->SetKnownLKPState(kuTarget, uKnown);
        rxDefault.OnVisionEvent(N::EVENT_STARTED, kuTarget, kuSoldier, static_cast<float>(ZT_Knowledge_Vision::TIMER_ACQUIRING));
        // The queued rousing names the target and has its flag set, unlike the one for the start
        // of rousing. A brain in state 1, 3 or 4 gets none.
        std::vector<Queued> const axWanted = uKnown == 0 || uKnown == 2 ? std::vector<Queued>{{kuSoldier, kuSoldier, kuTarget, N::kuRousedReaction, true}}
                                                                        : std::vector<Queued>{};
        EXPECT_EQ(TakeQueued(), axWanted);
    }

    // A search light operated by the soldier.
    class Operated final : public ZT_Knowledge_VisionNeighbours
    {
    public:
        // Installed over the default from here to the end of the test. The event handling is
        // inherited, so only the answer to who operates the light is different.
        Operated() { Install(this); }
        ~Operated() override { Install(nullptr); }
        unsigned int GetSearchLightOperator(unsigned int) const override { return kuSoldier; }
    } xOperated;
    constexpr unsigned int kuLight = 0x40008160u;
    ZT_ProxyEntityData* const pxLight = ZT_Collection_ProxyEntityTable::Get().AllocateProxyEntityData();
    pxLight->m_uGuid = kuLight;
    pxLight->m_usClassID = N::kusSearchLightClass;
    ZT_Collection_ProxyEntityTable::Get().Publish(*pxLight);
    // The loop above ended with state 4, in which no rousing is queued, so the state is set back
    // to make the operator's message possible.
    pxBrain->SetKnownLKPState(kuTarget, 0);
    xOperated.OnVisionEvent(N::EVENT_STARTED, kuTarget, kuLight, static_cast<float>(ZT_Knowledge_Vision::TIMER_ACQUIRING));
    // Two messages in this order: the light is told that it is acquiring, then its operator gets
    // the rousing. The second names the light as its source, so that the investigation can be
    // traced to what saw the target and not to the soldier.
    EXPECT_EQ(TakeQueued(), (std::vector<Queued>{{kuLight, kuLight, 0, N::kuAcquiringReaction, false},
                                                 {kuSoldier, kuLight, kuTarget, N::kuRousedReaction, true}}));
}
} // namespace zt_knowledge_vision_rousing_test
