// Hearing: the hearing job's filters over the snapshot, and the hearing
// knowledge's lists, arrival times, per-type handling, queries and record.
#include "Project/Tamber4/Kovo/Knowledge/ZT_Knowledge_Hearing.h"

#include "Project/Tamber4/Kovo/Core/Agents/ZT_Agent_CanHear.h"
#include "Project/Tamber4/Kovo/Core/ZT_Collection_ProxyEntityTable.h"
#include "Project/Tamber4/Kovo/Knowledge/ZT_Knowledge_RelocationData.h"
#include "Project/Tamber4/Kovo/Knowledge/ZT_Knowledge_Vision.h"
#include "Tests/Tolva/Independent/Core/Tolva_TimersTestAccess.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Memory_Stream.h"
#include "Tolva/Independent/Core/Tolva_RecordReader.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <map>
#include <string>
#include <vector>

namespace zt_knowledge_hearing_test
{
using Hearing = ZT_Knowledge_Hearing;
using Heard = ZT_Agent_CanHear::HeardRecord;

// Guids from 9000 up are players; squads by map; what hearing starts is
// noted as text.
class World : public ZT_Knowledge_HearingNeighbours
{
public:
    // Guids below 9000 come back as 999, so a sound whose source maps to no player can be told
    // apart. The sound with source 50 further down depends on this, because its list must not come
    // into being.
    unsigned int GetPlayerGuidFromSourceGuid(unsigned int uGuid) override { return uGuid >= 9000 ? uGuid : 999; }
    void ResolvePosition(Tolva_Vector_3&) override {}
    unsigned int GetSquadGuid(unsigned int uGuid) override
    {
        // Looked up with find and not with operator[], so asking about a guid without a squad adds
        // no entry to the map and answers 999.
        auto const it = m_xSquads.find(uGuid);
        return it == m_xSquads.end() ? 999 : it->second;
    }
    // The asking guid is ignored and the output vector is overwritten, so a test sets m_auMembers
    // for the one listener it propagates from. That list may hold the listener itself.
    void GetPropagatingSquadMembers(unsigned int, std::vector<unsigned int>& rauMembers) override { rauMembers = m_auMembers; }
    unsigned int GetSquadTarget(unsigned int) override { return m_uSquadTarget; }
    void GetOtherSquads(unsigned int, std::vector<NearbySquad>& raxSquads) override { raxSquads = m_axSquads; }
    bool HasWaypointLineOfFire() override { return true; }
    // Waypoints in sight of each other when both points lie at z 0.
    bool CanSeeWP(Tolva_Vector_3 const& rxFrom, Tolva_Vector_3 const& rxTo) override { return rxFrom.z == 0.0f && rxTo.z == 0.0f; }
    unsigned int m_uSquadTarget = 999;
    std::vector<NearbySquad> m_axSquads;
    void TriggerReaction(unsigned int uListener, unsigned int uReaction, bool) override
    {
        Note("reaction " + std::to_string(uListener) + " " + std::to_string(uReaction));
    }
    void PlayBark(unsigned int uListener, unsigned int uCategory) override
    {
        Note("bark " + std::to_string(uListener) + " " + std::to_string(uCategory));
    }
    void RegisterNewSound(unsigned int uID) override { Note("new sound " + std::to_string(uID)); }
    // Guids 70 and 71 form the only vehicle and wreck pair. Other guids are no vehicle and answer
    // 999 for the wreck. The blast tests expect 71 among the ignored sources after vehicle 70 has
    // exploded.
    bool IsVehicle(unsigned int uGuid) override { return uGuid == 70; }
    unsigned int GetDestroyedVehicleContainer(unsigned int uGuid) override { return uGuid == 70 ? 71 : 999; }
    unsigned int GetBestThreatLKPState(unsigned int) override { return 0; }
    bool IsInCombat(unsigned int) override { return false; }
    void OnSoundHeard(unsigned int uListener) override { Note("heard " + std::to_string(uListener)); }
    // Notes are kept in call order and compared as whole vectors, so a test fixes the order of the
    // reactions as well as their presence.
    void Note(std::string const& rxText) { m_axNotes.push_back(rxText); }

    std::map<unsigned int, unsigned int> m_xSquads;
    std::vector<unsigned int> m_auMembers;
    std::vector<std::string> m_axNotes;
};

class ZT_Knowledge_HearingTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The neighbours and the entity table are shared by the whole process, so each test starts
        // by installing its own World and emptying the table. The clock is put at 10 so that
        // sounds can be stamped a few seconds in the past.
        ZT_Knowledge_HearingNeighbours::Install(&m_xWorld);
        ZT_Collection_ProxyEntityTable::Get().Reset();
        m_xHearing.Reset();
        Tolva_TimersTestAccess::SetLocalScaledTime(10.0f);
    }
    void TearDown() override
    {
        ZT_Collection_ProxyEntityTable::Get().Reset();
        // m_xWorld is destroyed with the fixture, so the installed pointer has to be taken back
        // here or later code would call into a dead object.
        ZT_Knowledge_HearingNeighbours::Install(nullptr);
        Tolva_TimersTestAccess::SetLocalScaledTime(0.0f);
    }
    // A snapshot record: class 0x8001 (an actor) unless given.
    ZT_ProxyEntityData& Record(unsigned int uGuid, unsigned int uAllegiance, Tolva_Vector_3 const& rxAt, unsigned int uFlags = 0,
                               unsigned short usClass = 0x8001)
    {
        ZT_Collection_ProxyEntityTable& rxTable = ZT_Collection_ProxyEntityTable::Get();
        ZT_ProxyEntityData* const pxRecord = rxTable.AllocateProxyEntityData();
        pxRecord->m_uGuid = uGuid;
        pxRecord->m_usClassID = usClass;
        pxRecord->m_uAllegiance = uAllegiance;
        pxRecord->m_xPosition = rxAt;
        pxRecord->m_uFlags = uFlags;
        rxTable.Publish(*pxRecord);
        // The reference goes to the record obtained from the table, and callers use it after
        // publishing to set more fields, such as the vehicle type or the squad guid.
        return *pxRecord;
    }
    static ZT_Agent_CanHear::SoundRecord Sound(unsigned int uSource, unsigned int uType, unsigned int uEmitter = 0)
    {
        ZT_Agent_CanHear::SoundRecord xSound;
        xSound.uSourceGuid = uSource;
        xSound.uType = uType;
        xSound.uSoundID = 40;
        // An emitter of 0 means the source made the sound itself: Sound(20, 1) has emitter 20,
        // while Sound(9001, 0x10005, 44) keeps 44 as the grenade thrown by 9001.
        xSound.uEmitterGuid = uEmitter ? uEmitter : uSource;
        return xSound;
    }
    // Registers a sound straight into the list of uListener, past the job and its filters. The
    // time doubles as the x of both positions, so a sound made at 10.0 lies at (10, 0, 0). The
    // distance is passed squared.
    void Remember(unsigned int uListener, unsigned int uType, float fTime, float fDistanceSq = 0.0f, unsigned int uSource = 9001,
                  unsigned int uEmitter = 9001)
    {
        m_xHearing.RegisterSoundInternally(uSource, uEmitter, uListener, Tolva_Vector_3(fTime, 0.0f, 0.0f),
                                           Tolva_Vector_3(fTime, 0.0f, 0.0f), uType, 1, fTime, fDistanceSq);
    }

    World m_xWorld;
    Hearing m_xHearing;
};

// ---- The hearing job --------------------------------------------------------------

TEST_F(ZT_Knowledge_HearingTest, TheJobPairsSoundsWithTheListenersThatCanHearThem)
{
    constexpr unsigned int kuSide = 1, kuOther = 2;
    Record(9001, kuOther, Tolva_Vector_3(0, 0, 0), ZT_ProxyEntityData::kuFlagPlayer);
    Record(20, kuSide, Tolva_Vector_3(5, 0, 0));   // a soldier
    Record(21, kuSide, Tolva_Vector_3(6, 0, 0));   // its friend
    Record(22, kuSide, Tolva_Vector_3(7, 0, 0), ZT_ProxyEntityData::kuFlagDead);
    Record(23, kuSide, Tolva_Vector_3(7, 0, 0), ZT_ProxyEntityData::kuFlagInVehicle);
    ZT_ProxyEntityData& rxTruck = Record(60, kuSide, Tolva_Vector_3(8, 0, 0), 0, 0x9000);
    rxTruck.m_ucVehicleType = 1;
    ZT_ProxyEntityData& rxFullTruck = Record(61, kuSide, Tolva_Vector_3(8, 0, 0), ZT_ProxyEntityData::kuFlagHasPassengers, 0x9000);
    rxFullTruck.m_ucVehicleType = 1;
    struct Case
    {
        char const* szWhat;
        ZT_Agent_CanHear::SoundRecord xSound;
        std::vector<unsigned int> auListeners;
    };
    // Guids 20 and 21 are on side 1 and the player is on side 2. The same source, 20, goes unheard
    // by 21 as a footstep but is heard as a grenade, and 20 is not a listener to its own grenade.
    // Only the gunshot reaches truck 61, and the empty truck 60 hears nothing.
    Case const axCases[] = {
        {"an enemy's footstep: the soldiers, not the dead, the rider or the trucks", Sound(9001, 1), {20, 21}},
        {"a friend's footstep: not its own side", Sound(20, 1), {}},
        {"a friend's grenade: its side", Sound(20, 0x10005), {21}},
        {"a gunshot: the truck with passengers as well", Sound(9001, 2), {20, 21, 61}},
        {"type 0: nobody", Sound(9001, 0), {}},
        {"a source outside the snapshot", Sound(555, 1), {20, 21}},
    };
    for (Case const& rxCase : axCases)
    {
        SCOPED_TRACE(rxCase.szWhat);
        ZT_Agent_CanHear xAgent;
        xAgent.AddSound(rxCase.xSound);
        xAgent.Execute();
        std::vector<unsigned int> auHeard;
        for (Heard const& rxHeard : xAgent.GetHeard())
            auHeard.push_back(rxHeard.uListenerGuid);
        // The vectors are compared in order, so the job has to report the listeners in the order
        // in which they were recorded.
        EXPECT_EQ(auHeard, rxCase.auListeners);
    }
}

// Listener 20 finds emitter 44 in its own list, and listener 21 finds it only in the list kept
// under its squad guid 300. The two lists hold different types, 0x10005 and 0x10010, yet both
// types are refused for both listeners, so either one counts as a report of that grenade.
TEST_F(ZT_Knowledge_HearingTest, AGrenadeIsReportedOncePerEmitterInTheListenersOrItsSquadsList)
{
    Record(9001, 2, Tolva_Vector_3(0, 0, 0), ZT_ProxyEntityData::kuFlagPlayer);
    Record(20, 1, Tolva_Vector_3(5, 0, 0));
    Record(21, 1, Tolva_Vector_3(5, 0, 0)).m_uSquadGuid = 300;
    m_xWorld.m_xSquads[21] = 300;
    ZT_Agent_CanHear xAgent;
    ZT_Agent_CanHear::SoundRecord const xGrenade = Sound(9001, 0x10005, 44);
    EXPECT_TRUE(xAgent.TestType(*ZT_Collection_ProxyEntityTable::Get().Find(20), xGrenade));
    // TestType is given no hearing object, so the lists go into the shared instance and not into
    // m_xHearing. That instance outlives the test, which is why it is reset again at the end.
    Hearing::Get().Reset();
    Hearing::Get().RegisterSoundInternally(9001, 44, 20, Tolva_Vector_3(), Tolva_Vector_3(), 0x10005, 1, 0.0f, 0.0f);
    Hearing::Get().RegisterSoundInternally(9001, 44, 300, Tolva_Vector_3(), Tolva_Vector_3(), 0x10010, 2, 0.0f, 0.0f);
    for (unsigned int uListener : {20u, 21u})
    {
        SCOPED_TRACE(uListener);
        ZT_ProxyEntityData const& rxListener = *ZT_Collection_ProxyEntityTable::Get().Find(uListener);
        EXPECT_FALSE(xAgent.TestType(rxListener, xGrenade)) << "that emitter is already in the list";
        EXPECT_FALSE(xAgent.TestType(rxListener, Sound(9001, 0x10010, 44)));
        EXPECT_TRUE(xAgent.TestType(rxListener, Sound(9001, 0x10005, 45))) << "another grenade";
        EXPECT_TRUE(xAgent.TestType(rxListener, Sound(9001, 2, 44))) << "other types every time";
    }
    Hearing::Get().Reset();
}

// ---- Remembering -------------------------------------------------------------------

TEST_F(ZT_Knowledge_HearingTest, ASameTypeSoundReplacesOnlyWhenLaterAndListsHoldTen)
{
    // Three sounds of the same type follow the one at 5.0. The one at 6.0 replaces it, the one at
    // 4.0 is older and is ignored, and a second one at 6.0 leaves a single entry. One type
    // therefore takes up one place however often it is heard.
    Remember(20, 0x10000, 5.0f);
    struct Case
    {
        float fTime;
        float fKept;
    };
    for (Case const& rxCase : {Case{6.0f, 6.0f}, Case{4.0f, 6.0f}, Case{6.0f, 6.0f}})
    {
        Remember(20, 0x10000, rxCase.fTime);
        ASSERT_EQ(m_xHearing.GetSoundListForEntity(20)->size(), 1u);
        EXPECT_EQ(m_xHearing.GetSoundListForEntity(20)->front().fTime, rxCase.fKept) << rxCase.fTime;
    }
    // Twelve new types come on top of the one already stored, which would make thirteen entries.
    // Nine of them fit before the limit of ten, and the other three are turned away without
    // pushing out an older sound.
    for (unsigned int u = 1; u <= 12; ++u)
        Remember(20, 0x10000 + u, 7.0f);
    EXPECT_EQ(m_xHearing.GetSoundListForEntity(20)->size(), Hearing::kuMaxSounds) << "new types past ten are dropped";
    // A sound whose source is no player is never remembered.
    Remember(30, 0x10000, 5.0f, 0.0f, 50, 50);
    EXPECT_EQ(m_xHearing.GetSoundListForEntity(30), nullptr);
    // The oldest goes a second after it was made, one a frame.
    Tolva_TimersTestAccess::SetLocalScaledTime(7.5f);
    // At 7.5 the sound made at 6.0 is 1.5 s old and the nine made at 7.0 are 0.5 s old, so a
    // single update removes exactly one.
    m_xHearing.Update();
    EXPECT_EQ(m_xHearing.GetSoundListForEntity(20)->size(), Hearing::kuMaxSounds - 1);
}

// The distance is taken between the two listeners, 20 m apart, and not from the sound, which lies
// at (10, 0, 0). The time the sound was made stays 10.0 and only the arrival moves, to 12.0.
TEST_F(ZT_Knowledge_HearingTest, ASoundPassedTwentyMetresArrivesTwoSecondsLate)
{
    Record(20, 1, Tolva_Vector_3(0, 0, 0));
    Record(21, 1, Tolva_Vector_3(20, 0, 0));
    Remember(20, 0x10000, 10.0f);
    m_xWorld.m_auMembers = {20, 21};
    m_xHearing.PropagateNPCSoundData(20);
    ASSERT_NE(m_xHearing.GetSoundListForEntity(21), nullptr);
    Hearing::SoundData const& rxPassed = m_xHearing.GetSoundListForEntity(21)->front();
    EXPECT_FLOAT_EQ(rxPassed.fTime, 10.0f);
    EXPECT_FLOAT_EQ(rxPassed.fArrivalTime, 12.0f);
    // A stored sound stays hidden from the queries until its arrival time: at 11.9 there is none,
    // and at exactly 12.0 it is returned.
    for (float fNow : {10.0f, 11.9f, 12.0f})
    {
        Tolva_TimersTestAccess::SetLocalScaledTime(fNow);
        EXPECT_EQ(m_xHearing.GetMostRecentSoundForEntity(21) != nullptr, fNow >= 12.0f) << fNow;
    }
    EXPECT_EQ(m_xHearing.GetMostRecentSoundForEntityByType(21, 2), nullptr);
}

// The distances come from the positions in the NearbySquad entries, since all the records stand at
// the origin. In the second squad, 42 is in sight at 20 m but 41 is nearer and hears instead,
// although its z of 1 puts it out of sight. Squad one stays deaf at 200 m even with a member 5 m
// away.
TEST_F(ZT_Knowledge_HearingTest, NearbySquadsHearFromTheirNearestMemberOnly)
{
    Record(20, 1, Tolva_Vector_3(0, 0, 0));
    for (unsigned int u : {40u, 41u, 42u, 43u, 44u})
        Record(u, 1, Tolva_Vector_3(0, 0, 0));
    Remember(20, 0x10000, 10.0f);
    m_xWorld.m_auMembers = {20};
    m_xWorld.m_uSquadTarget = 9002;
    ZT_Knowledge_Vision::RegisterTarget(9002);
    using Squad = ZT_Knowledge_HearingNeighbours::NearbySquad;
    m_xWorld.m_axSquads = {
        Squad{Tolva_Vector_3(0, 0, 200), {{40, Tolva_Vector_3(0, 0, 5)}}},                                  // the squad is too far
        Squad{Tolva_Vector_3(14, 0, 0), {{41, Tolva_Vector_3(0, 14, 1)}, {42, Tolva_Vector_3(20, 0, 0)}}},  // 14 m close; 20 m in sight
        Squad{Tolva_Vector_3(10, 0, 0), {{43, Tolva_Vector_3(0, 18, 1)}, {44, Tolva_Vector_3(10, 0, 1)}}},  // 18 m unseen; 10 m beats 14
    };
    struct Case
    {
        bool bCooling;
        std::vector<unsigned int> auHeard;
    };
    for (Case const& rxCase : {Case{false, {41, 44}}, Case{true, {}}})
    {
        SCOPED_TRACE(rxCase.bCooling);
        // Each case starts from empty lists, because the lists filled by the first case would make
        // the second look as if somebody had heard.
        m_xHearing.Reset();
        Remember(20, 0x10000, 10.0f);
        ZT_Knowledge_RelocationData& rxLKP = ZT_Knowledge_Vision::Find(9002)->GetRelocationData();
        rxLKP.m_eState = rxCase.bCooling ? LKP_STATE_VALIDATED : LKP_STATE_UNVALIDATED;
        // The rate is 0.5 in both cases, so only the state decides. A validated record that is
        // cooling down keeps nearby squads from being told, an unvalidated one does not.
        rxLKP.m_fCoolDownRate = 0.5f;
        m_xHearing.PropagateNPCSoundData(20);
        std::vector<unsigned int> auHeard;
        for (unsigned int u : {40u, 41u, 42u, 43u, 44u})
            if (m_xHearing.GetSoundListForEntity(u))
                auHeard.push_back(u);
        EXPECT_EQ(auHeard, rxCase.auHeard);
    }
    ZT_Knowledge_Vision::Reset();
}

// One hearing object serves all the cases, so their order matters: the blast of vehicle 70 has to
// come before that of wreck 71, which is dropped only because the first one listed it. In the
// table "heard 20" appears exactly where the sound is remembered, while 0x10012 barks without
// being stored.
TEST_F(ZT_Knowledge_HearingTest, TheSoundTypesDriveTheirOwnHandling)
{
    Record(9001, 2, Tolva_Vector_3(0, 0, 0), ZT_ProxyEntityData::kuFlagPlayer);
    Record(20, 1, Tolva_Vector_3(5, 0, 0), ZT_ProxyEntityData::kuFlagBrain);
    struct Case
    {
        unsigned int uType;
        unsigned int uEmitter;
        bool bRemembered;
        std::vector<std::string> axNotes;
    };
    Case const axCases[] = {
        {0x10000, 0, true, {"heard 20", "new sound 40", "bark 20 14"}},
        {0x10012, 0, false, {"bark 20 46"}},
        {0x1000B, 0, true, {"heard 20", "bark 20 46"}},
        {0x10019, 0, false, {}},   // needs the listener's settings
        // The vehicle's blast puts its wreck among the ignored sources...
        {4, 70, true, {"heard 20", "bark 20 46"}},
        // ... so the wreck's own blast is not heard.
        {0x1000D, 71, false, {}},
        {0x10017, 0, false, {}},
    };
    for (Case const& rxCase : axCases)
    {
        SCOPED_TRACE(rxCase.uType);
        m_xWorld.m_axNotes.clear();
        m_xHearing.HandleHeardRecords({Heard{20, Sound(9001, rxCase.uType, rxCase.uEmitter)}});
        EXPECT_EQ(m_xWorld.m_axNotes, rxCase.axNotes);
        Hearing::SoundList const* const paxList = m_xHearing.GetSoundListForEntity(20);
        bool const bFound = paxList && std::any_of(paxList->begin(), paxList->end(), [&](Hearing::SoundData const& rx) {
                                return rx.uType == rxCase.uType;
                            });
        EXPECT_EQ(bFound, rxCase.bRemembered);
    }
    EXPECT_EQ(m_xHearing.GetIgnoredExplosionSources(), (std::vector<unsigned int>{71}));
}

// The ratio is (distance + 0.1) / range, so 40 m over 40 m gives 40.1 / 40 = 1.0025, slightly
// above 1, and 0 m over 10 m gives 0.01 instead of 0. A zero or negative range answers 1 and
// avoids the division.
TEST_F(ZT_Knowledge_HearingTest, ARangeOfZeroCountsAsTheFarEnd)
{
    struct Case
    {
        float fDistance, fRange, fRatio;
    };
    Case const axCases[] = {{40.0f, 40.0f, 1.0f + 0.1f / 40.0f}, {0.0f, 10.0f, 0.01f}, {5.0f, 0.0f, 1.0f}, {5.0f, -1.0f, 1.0f}};
    for (Case const& rxCase : axCases)
        EXPECT_FLOAT_EQ(Hearing::NormalisedDistance(rxCase.fDistance, rxCase.fRange), rxCase.fRatio) << rxCase.fRange;
}

// Several types may share a cause, as 1 and 0x10016 share 17. The answer is 0 for type 0 and also
// for 0x10004 and 0x10012, the latter being a type that is barked at but not remembered in the
// handling test above.
TEST_F(ZT_Knowledge_HearingTest, DetectionCausesFollowTheTypes)
{
    struct Case
    {
        unsigned int uType, uCause;
    };
    Case const axCases[] = {{1, 17},        {0x10016, 17}, {2, 2},         {0x10008, 8},  {0x1001F, 4},  {0x10022, 13},
                            {0x10010, 5},   {0x1000A, 14}, {0x10009, 18},  {0x1000B, 7},  {0x1000E, 12}, {0x1000F, 6},
                            {0x10011, 16},  {0x10013, 20}, {0x10018, 21},  {0x10019, 22}, {0x1001B, 24}, {0x1001E, 25},
                            {0x10020, 26},  {0x10004, 0},  {0x10012, 0},   {0, 0}};
    for (Case const& rxCase : axCases)
        EXPECT_EQ(Hearing::GetDetectionCauseFromSoundType(rxCase.uType), rxCase.uCause) << std::hex << rxCase.uType;
}
// ---- Save record ----------------------------------------------------------------------

unsigned int Bits(float f)
{
    unsigned int u = 0;
    // Copies the bit pattern, where a cast would convert the value: Bits(2.0f) is 0x40000000 and
    // not 2. This lets floats stand among the integer words of a hand-built record.
    std::memcpy(&u, &f, 4);
    return u;
}

bool Read(Hearing& rxHearing, std::vector<unsigned int> const& auWords, unsigned int* puEnd = nullptr)
{
    Tolva_Chunk_Memory_Stream xIn(auWords.data(), static_cast<unsigned int>(auWords.size() * 4));
    Tolva_RecordReader xReader(xIn);
    bool const bOk = rxHearing.ReadFromChunkStream(xReader);
    // The end position lets a caller check that exactly the record was consumed, so that data
    // following it in a stream would still be read from the right place.
    if (puEnd)
        *puEnd = xIn.GetPosition();
    return bOk;
}

// The sounds are 2 s and 1 s old when saved at 10.0. Read back at 20.0 the first must be stamped
// 18.0, while its arrival time stays 8.5. That delay is 0.5 s for a squared distance of 100,
// against 2 s for the 400 of the propagation test. Listener 21 has no record in the table and
// still gets the second list.
TEST_F(ZT_Knowledge_HearingTest, TheRecordRoundTripsAndOlderVersionsReadWhatTheyHold)
{
    Record(9001, 2, Tolva_Vector_3(0, 0, 0), ZT_ProxyEntityData::kuFlagPlayer);
    Remember(20, 0x10000, 8.0f, 100.0f);
    Remember(20, 2, 9.0f);
    m_xHearing.HandleHeardRecords({Heard{21, Sound(9001, 4, 70)}});
    Tolva_Chunk_Memory_Stream xOut(256u);
    m_xHearing.WriteToChunkStream(xOut);
    Hearing xCopy;
    Tolva_TimersTestAccess::SetLocalScaledTime(20.0f);   // saved 10 s later: ages carry over
    {
        Tolva_Chunk_Memory_Stream xIn(xOut.GetBuffer(), xOut.GetPosition());
        Tolva_RecordReader xReader(xIn);
        ASSERT_TRUE(xCopy.ReadFromChunkStream(xReader));
        EXPECT_EQ(xIn.GetPosition(), xOut.GetPosition());
    }
    ASSERT_EQ(xCopy.GetNumLists(), 2u);
    Hearing::SoundList const& rxList = *xCopy.GetSoundListForEntity(20);
    ASSERT_EQ(rxList.size(), 2u);
    EXPECT_FLOAT_EQ(rxList[0].fTime, 18.0f);
    EXPECT_FLOAT_EQ(rxList[0].fArrivalTime, 8.5f) << "the arrival time as stored";
    EXPECT_EQ(rxList[1].uType, 2u);
    EXPECT_EQ(xCopy.GetIgnoredExplosionSources(), (std::vector<unsigned int>{71}));

    // Older versions: one list, one sound.
    auto const OneSound = [](unsigned int uVersion) {
        std::vector<unsigned int> au = {uVersion, 1, 30, 1, 30, 5, 9001};
        if (uVersion >= 12)
            au.push_back(44);   // emitter
        // The last word is the sound's time. From version 14 on it is an age, 20.0 - 2.0 = 18.0,
        // and before that it is the time itself, 15.0.
        for (unsigned int u : {0x10000u, Bits(1), Bits(2), Bits(3), Bits(1), Bits(2), Bits(3), Bits(uVersion >= 14 ? 2.0f : 15.0f)})
            au.push_back(u);
        if (uVersion >= 13)
            au.push_back(Bits(19.0f));   // arrival
        // The reader has to step over this word although nothing is kept from it, otherwise the
        // end position would fall 4 bytes short for versions up to 14.
        if (uVersion <= 14)
            au.push_back(0xDEAD);        // the retired word
        if (uVersion >= 16)
            au.insert(au.end(), {1, 71});
        return au;
    };
    struct Case
    {
        unsigned int uVersion;
        unsigned int uEmitter;
        float fArrival;
        size_t uIgnored;
    };
    // Version 11 holds neither emitter nor arrival, so the emitter becomes 999 and the arrival
    // falls back to the sound's own time, 15.0. Only version 16 brings ignored sources.
    for (Case const& rxCase : {Case{11, 999, 15.0f, 0}, Case{13, 44, 19.0f, 0}, Case{14, 44, 19.0f, 0}, Case{15, 44, 19.0f, 0},
                               Case{16, 44, 19.0f, 1}})
    {
        SCOPED_TRACE(rxCase.uVersion);
        Hearing xOld;
        std::vector<unsigned int> const au = OneSound(rxCase.uVersion);
        unsigned int uEnd = 0;
        ASSERT_TRUE(Read(xOld, au, &uEnd));
        EXPECT_EQ(uEnd, au.size() * 4) << "read to its end and no further";
        ASSERT_NE(xOld.GetSoundListForEntity(30), nullptr);
        Hearing::SoundData const& rxSound = xOld.GetSoundListForEntity(30)->front();
        EXPECT_EQ(rxSound.uEmitterGuid, rxCase.uEmitter);
        EXPECT_FLOAT_EQ(rxSound.fTime, 18.0f - (rxCase.uVersion >= 14 ? 0.0f : 3.0f)) << "an age from 14 on, the time before";
        EXPECT_FLOAT_EQ(rxSound.fArrivalTime, rxCase.fArrival);
        EXPECT_EQ(xOld.GetIgnoredExplosionSources().size(), rxCase.uIgnored);
    }
}

// All cases read into the same object, so damage done by one would show in the next. A newer
// version counts as success and is merely skipped, an older one than 11 is an error, and in every
// case the one list must survive.
TEST_F(ZT_Knowledge_HearingTest, DamagedRecordsAreRefusedAndChangeNothing)
{
    Remember(20, 0x10000, 8.0f);
    struct Case
    {
        char const* szWhat;
        std::vector<unsigned int> auRecord;
        bool bOk;
    };
    // The counts are large on purpose. 0x40000000 times 4 bytes wraps to 0 in 32 bits, so a check
    // by plain multiplication would let it through, and 0xFFFFFFFF is -1 when read as signed.
    Case const axCases[] = {
        {"newer: skipped", {17, 5, 5}, true},
        {"older than 11: refused (its layout is unknown)", {10, 5, 5}, false},
        {"empty", {}, false},
        {"a list count past the bytes left", {16, 0x40000000u}, false},
        {"a sound count past the bytes left", {16, 1, 30, 0x7FFFFFFFu}, false},
        {"cut inside a sound", {16, 1, 30, 1, 30, 5, 9001, 44}, false},
        {"an ignored count past the bytes left", {16, 0, 0x10000000u}, false},
        {"a negative count", {16, 0xFFFFFFFFu}, false},
    };
    for (Case const& rxCase : axCases)
    {
        SCOPED_TRACE(rxCase.szWhat);
        EXPECT_EQ(Read(m_xHearing, rxCase.auRecord), rxCase.bOk);
        ASSERT_NE(m_xHearing.GetSoundListForEntity(20), nullptr) << "the lists are as they were";
        EXPECT_EQ(m_xHearing.GetNumLists(), 1u);
    }
}
} // namespace zt_knowledge_hearing_test
