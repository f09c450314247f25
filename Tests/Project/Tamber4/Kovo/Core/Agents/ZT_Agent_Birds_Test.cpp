/*
 * Tests the bird job from nest to flight and back, with real nest and flock entities but a fake
 * world for the questions the job asks. Initialise puts flocks on the nests, and Execute then
 * steps each flock through resting, ascending, flying, descending and landing, driven by frame
 * time, actors, stimuli and dead birds. Update follows for the work kept off the workers:
 * registering the alarm sound and making an entity for a flock that lost its own. Job, nests,
 * flock entities and the ray test hooks are tied together through guids and globals, so the
 * fixture sets them up and takes them down in a fixed order.
 */
#include "Project/Tamber4/Kovo/Core/Agents/ZT_Agent_Birds.h"

#include "Project/Tamber4/Game/Independent/Entity/Flock/ZT_ServerEntity_BirdsNest.h"
#include "Project/Tamber4/Game/Independent/Entity/Flock/ZT_ServerEntity_Flock.h"
#include "Tests/Tolva/Independent/Entity/Tolva_EntityTestFixture.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Memory_Stream.h"
#include "Tolva/Independent/Core/Tolva_LOS.h"
#include "Tolva/Independent/Core/Tolva_RecordReader.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <vector>

namespace zt_agent_birds_test
{
typedef ZT_Agent_Birds Birds;
typedef ZT_ServerEntity_Flock FlockEntity;
typedef ZT_ServerEntity_BirdsNest Nest;
using Bytes = std::vector<unsigned char>;

// The world the job asks: flocks' client answers by guid, the actors a box
// query finds, rays (a predicate on the direction), the players' hunt state,
// the recently destroyed guids, made flocks and registered sounds.
struct FakeWorld : ZT_Wildlife_Neighbours
{
    // The defaults describe a calm flock: idle, nobody landed from flight, none dead. A guid first
    // met through xClients[] gets these values, so a test sets only what differs.
    struct ClientFlock
    {
        bool bIdle = true;
        bool bLanded = false;
        unsigned int uDead = 0;
        bool bHasClient = true;
    };
    struct Sound
    {
        unsigned int uGuid;
        Tolva_Vector_3 xPosition;
        unsigned int uType;
        float fRadius;
    };
    std::map<unsigned int, ClientFlock> xClients;
    std::vector<ActorView> axActors;
    std::function<bool(Tolva_Vector_3 const&)> fnRayClear = [](Tolva_Vector_3 const&) { return true; };
    std::vector<Tolva_Vector_3> axRays;
    bool bHunting = false;
    std::set<unsigned int> xRecentlyDestroyed;
    std::vector<std::unique_ptr<FlockEntity>> apxMade;
    // Starts far above the nest guids used in the tests, so a made flock cannot share a guid with
    // a nest.
    unsigned int uNextGuid = 20000;
    unsigned int uMadeOnWorker = 0;
    // Set by a test around a call that is to count as worker time. It starts no thread and only
    // steers the uMadeOnWorker count.
    bool bOnWorker = false;
    std::vector<Sound> axSounds;
    float afMultipliers[3] = {1.0f, 1.0f, 1.0f};
    float fFrameTime = 0.1f;

    // Three multipliers can be set, with index 0 for footsteps; a higher index yields 1 instead of
    // reading past the array.
    float GetHearingMultiplier(unsigned int uWhich) override { return uWhich < 3 ? afMultipliers[uWhich] : 1.0f; }
    float GetFrameTime() override { return fFrameTime; }
    bool AllBirdsIdle(FlockEntity& rxFlock) override { return xClients[rxFlock.GetGuid()].bIdle; }
    bool AnyBirdLanded(FlockEntity& rxFlock) override { return xClients[rxFlock.GetGuid()].bLanded; }
    bool AllBirdsDead(FlockEntity&) override { return false; }
    unsigned int GetNumDeadBirds(FlockEntity& rxFlock) override { return xClients[rxFlock.GetGuid()].uDead; }
    // Puts the nearest bird at the flock's centre, so a distance in a test does not depend on how
    // the birds are scattered.
    Tolva_Vector_3 GetNearestBird(FlockEntity& rxFlock, Tolva_Vector_3 const&) override { return rxFlock.GetCentre(); }
    bool GetClientFlockBounds(FlockEntity& rxFlock, Tolva_Bounding_Box& rxBox) override
    {
        // The box is a single point at the centre. It is filled in even when the result is false,
        // so the return value alone tells whether the flock has a client side.
        rxBox = Tolva_Bounding_Box(rxFlock.GetCentre(), rxFlock.GetCentre());
        return xClients[rxFlock.GetGuid()].bHasClient;
    }
    float GetFlockRange(FlockEntity&, unsigned char, float fDefault) override { return fDefault; }
    void QueryActors(Tolva_Bounding_Box const&, std::vector<ActorView>& rxOut) override
    {
        rxOut.insert(rxOut.end(), axActors.begin(), axActors.end());
    }
    bool IsRayClear(Tolva_Vector_3 const&, Tolva_Vector_3 const& rxDirection, float fLength, unsigned int) override
    {
        // Each ray the job casts must be 75 m long, the same length as the flight path it probes.
        EXPECT_FLOAT_EQ(fLength, 75.0f);
        // Recorded before the predicate runs, so a predicate that looks at axRays.size() already
        // counts the present ray: 1 during the first call.
        axRays.push_back(rxDirection);
        return fnRayClear(rxDirection);
    }
    // Answers true for state 4 only; a query for another state gets false even during a hunt.
    bool IsAnyPlayerLKPStateEqualOrAbove(unsigned int uState) override { return uState == 4 && bHunting; }
    bool WasDestroyedRecently(unsigned int uGuid) override { return xRecentlyDestroyed.count(uGuid) != 0; }
    unsigned int CreateFlockEntity() override
    {
        uMadeOnWorker += bOnWorker ? 1 : 0;
        // The world owns the entity while the job knows it by guid. Clearing apxMade therefore
        // destroys the entities without telling the job.
        apxMade.push_back(std::make_unique<FlockEntity>(uNextGuid));
        // Returns the guid the entity was just built with and moves on afterwards, so the two
        // agree.
        return uNextGuid++;
    }
    void RegisterSound(unsigned int uGuid, Tolva_Vector_3 const& rxPosition, unsigned int uType, float fRadius) override
    {
        axSounds.push_back({uGuid, rxPosition, uType, fRadius});
    }
};

// A floor at y = 0.2 for the nests' places (up is -y).
bool BirdsTestFloor(Tolva_LOS_InputData const* pxQuery, Tolva_LOS_OutputData* pxAnswer)
{
    // A ray almost parallel to the floor never meets it, and the division below would blow up.
    if (std::fabs(pxQuery->direction.y) < 1e-6f)
        return false;
    // Solves origin.y + t x direction.y = 0.2. From y = 0 straight down, direction.y = 1, t is
    // 0.2; straight up it is -0.2, behind the origin, and is rejected.
    float const fT = (0.2f - pxQuery->origin.y) / pxQuery->direction.y;
    // fHitDistance comes in as the nearest hit so far, so a hit at the same distance or farther
    // must not replace it.
    if (fT < 0.0f || fT >= pxAnswer->fHitDistance)
        return false;
    pxAnswer->fHitDistance = fT;
    return true;
}
bool BirdsTestNothing(Tolva_LOS_InputData const*, Tolva_LOS_OutputData*) { return false; }

class ZT_Agent_BirdsTest : public Tolva_EntityTestFixture::LocalServer
{
protected:
    void SetUp() override
    {
        LocalServer::SetUp();
        // The hooks are static and shared by the whole process, so the earlier set is kept here
        // and put back in TearDown.
        m_xSavedLOS = Tolva_LOS::s_xPopulations;
        Tolva_LOS::s_xPopulations.pfnEnvironment = &BirdsTestFloor;
        // Instances and entities answer with no hit, which leaves the flat floor as the one thing
        // a ray can strike.
        Tolva_LOS::s_xPopulations.pfnInstances = &BirdsTestNothing;
        Tolva_LOS::s_xPopulations.pfnEntities = &BirdsTestNothing;
        ZT_Wildlife_Neighbours::Install(&m_xWorld);
    }
    void TearDown() override
    {
        // Reset comes first because it releases the nests the flocks occupy, so the nests and
        // flock entities must still be alive. The fake world is uninstalled only after all of them
        // are gone.
        m_xBirds.Reset();
        m_apxNests.clear();
        m_xWorld.apxMade.clear();
        ZT_Wildlife_Neighbours::Install(nullptr);
        Tolva_LOS::s_xPopulations = m_xSavedLOS;
        LocalServer::TearDown();
    }
    Nest& AddNest(unsigned int uGuid, Tolva_Vector_3 const& rxCentre, bool bPreferred = false)
    {
        // Held through unique_ptr so that the returned reference stays valid when the vector
        // grows.
        m_apxNests.push_back(std::make_unique<Nest>(uGuid));
        Nest& rxNest = *m_apxNests.back();
        rxNest.GetSphere().m_xCentre = rxCentre;
        rxNest.GetSphere().m_fRadius = 2.0f;
        rxNest.SetPreferred(bPreferred);
        return rxNest;
    }
    // One nest at the origin with one resting flock on it.
    Birds::Flock& RestingFlock()
    {
        AddNest(9100, Tolva_Vector_3(0.0f, 0.0f, 0.0f), true); // preferred: always one flock
        m_xBirds.Initialise();
        EXPECT_EQ(m_xBirds.GetNumFlocks(), 1u);
        Birds::Flock& rxFlock = *m_xBirds.GetFlock(0);
        EXPECT_EQ(Entity(rxFlock).GetFlockState(), ZT_FLOCK_STATE_RESTING);
        return rxFlock;
    }
    // Dereferences the lookup directly, so call it only while the flock's entity exists.
    static FlockEntity& Entity(Birds::Flock const& rxFlock) { return *FlockEntity::Find(rxFlock.GetFlockGuid()); }
    static Bytes Written(Birds const& rxBirds)
    {
        Tolva_Chunk_Memory_Stream xOut(4096u);
        rxBirds.WriteToChunkStream(xOut);
        unsigned char const* puc = static_cast<unsigned char const*>(xOut.GetBuffer());
        return Bytes(puc, puc + xOut.GetPosition());
    }
    static bool ReadInto(Birds& rxBirds, Bytes const& raucBytes)
    {
        Tolva_Chunk_Memory_Stream xIn(raucBytes.data(), static_cast<unsigned int>(raucBytes.size()));
        Tolva_RecordReader xReader(xIn);
        return rxBirds.ReadFromChunkStream(xReader);
    }

    FakeWorld m_xWorld;
    Birds m_xBirds;
    std::vector<std::unique_ptr<Nest>> m_apxNests;
    Tolva_LOS::Populations m_xSavedLOS;
};

TEST_F(ZT_Agent_BirdsTest, SoundTypesMapToStimuliAndOnlyThreeAndSixKeepTheAlarm)
{
    struct Case
    {
        unsigned int uSoundType;
        int iStimulus; // -1: none
        bool bAlarmKept;
    };
    // Each case passes the alarm as true, so a false in the last column means the mapping dropped
    // it. Several sound types can share one stimulus, as 0x1000F and 0x10020 do with 2.
    Case const axCases[] = {{2, 0, false},       {0x10002, 1, false}, {0x1000F, 2, false}, {0x10020, 2, false},
                            {1, 3, true},        {0x10015, 3, true},  {0x10013, 4, false}, {0x1001A, 5, false},
                            {0x1001C, 6, true},  {3, -1, false},      {0x10021, -1, false}};
    for (Case const& rxCase : axCases)
    {
        ZT_StimulusEvent xEvent;
        bool const bMapped = ZT_Wildlife::MakeStimulus(rxCase.uSoundType, Tolva_Vector_3(1.0f, 2.0f, 3.0f), true, 0.5f, xEvent);
        EXPECT_EQ(bMapped, rxCase.iStimulus >= 0) << std::hex << rxCase.uSoundType;
        // For an unmapped type the event holds nothing to check.
        if (!bMapped)
            continue;
        EXPECT_EQ(xEvent.ucStimulus, rxCase.iStimulus) << std::hex << rxCase.uSoundType;
        EXPECT_EQ(xEvent.bAlarm, rxCase.bAlarmKept) << std::hex << rxCase.uSoundType;
        EXPECT_FLOAT_EQ(xEvent.fStrength, 0.5f);
    }
    // Sound type 3 has no stimulus, so the job must not queue an empty event for it.
    m_xBirds.AddStimulus(3, Tolva_Vector_3(), true, 1.0f);
    EXPECT_TRUE(m_xBirds.GetStimuli().empty());
}

TEST_F(ZT_Agent_BirdsTest, ShotBirdsTakeOffWithTheAlarmAndTheNextUpdateRegistersItOnce)
{
    Birds::Flock& rxFlock = RestingFlock();
    // A single dead bird is enough to send the rest up; no actor or stimulus is involved.
    m_xWorld.xClients[rxFlock.GetFlockGuid()].uDead = 1;
    m_xBirds.Execute();
    EXPECT_EQ(Entity(rxFlock).GetFlockState(), ZT_FLOCK_STATE_ASCENDING);
    EXPECT_TRUE(rxFlock.GetAlarm());
    EXPECT_FALSE(m_apxNests[0]->IsOccupied()) << "leaving the rest frees the nest";
    m_xBirds.Update();
    // The second Update must stay silent: the alarm sound is pending once per take-off, not once
    // per frame.
    m_xBirds.Update();
    ASSERT_EQ(m_xWorld.axSounds.size(), 1u);
    EXPECT_EQ(m_xWorld.axSounds[0].uType, 0x10021u);
    EXPECT_FLOAT_EQ(m_xWorld.axSounds[0].fRadius, 15.0f);
    EXPECT_EQ(m_xWorld.axSounds[0].uGuid, rxFlock.GetFlockGuid());
}

TEST_F(ZT_Agent_BirdsTest, TakeOffTakesTheFirstClearDirectionAndD0UnderARoof)
{
    // The threat stands at +x: the birds leave along -x, 60 degrees up.
    float const fRoot3 = std::sqrt(3.0f);
    // Unit direction with up as -y: cos 60 = 0.5 away from the threat and sin 60 = 0.866 upwards.
    Tolva_Vector_3 const xD0(-0.5f, -0.5f * fRoot3, 0.0f);
    struct Case
    {
        char const* szName;
        unsigned int uClearFrom; // the first clear candidate; 6: none
        Tolva_Vector_3 xExpected;
    };
    // The candidates are tried in order. The second is D0 turned 45 degrees about the vertical,
    // about (-0.354, -0.866, -0.354), and the fourth is straight up. When all six are blocked the
    // flock still leaves, along D0.
    Case const axCases[] = {
        {"open sky", 0, xD0},
        {"D0 blocked", 1, Tolva_Vector_3(-0.5f * std::cos(0.785398f), -0.5f * fRoot3, -0.5f * std::sin(0.785398f))},
        {"only straight up clear", 3, Tolva_Vector_3(0.0f, -1.0f, 0.0f)},
        {"under a roof", 6, xD0},
    };
    for (Case const& rxCase : axCases)
    {
        SCOPED_TRACE(rxCase.szName);
        // The flocks go before their nests, as in TearDown, and each case starts with a fresh
        // resting flock.
        m_xBirds.Reset();
        m_apxNests.clear();
        Birds::Flock& rxFlock = RestingFlock();
        m_xWorld.axRays.clear();
        // The present ray is already in axRays, so uClearFrom = 3 blocks sizes 1 to 3 and clears
        // the fourth ray. With 6 the size never exceeds the limit and no ray is clear.
        m_xWorld.fnRayClear = [&](Tolva_Vector_3 const&) { return m_xWorld.axRays.size() > rxCase.uClearFrom; };
        FlockEntity& rxEntity = Entity(rxFlock);
        rxFlock.Takeoff(rxEntity, rxEntity.GetCentre() + Tolva_Vector_3(5.0f, 0.0f, 0.0f), false);
        // The search stops at the first clear ray: 3 + 1 = 4 rays for straight up, while the roof
        // case is capped at 6 instead of 7.
        EXPECT_EQ(m_xWorld.axRays.size(), std::min(rxCase.uClearFrom + 1, 6u));
        EXPECT_NEAR((rxFlock.GetFlightDirection() - rxCase.xExpected).Magnitude(), 0.0f, 1e-4f);
        // Rays start 0.1 m above the nest's root, since up is -y; the flight point lies 75 m from
        // there and the landing approach 10 m above it.
        Tolva_Vector_3 const xOrigin = m_apxNests[0]->GetRootPosition() - Tolva_Vector_3(0.0f, 0.1f, 0.0f);
        EXPECT_NEAR((rxFlock.GetFlightPoint() - (xOrigin + rxCase.xExpected * 75.0f)).Magnitude(), 0.0f, 1e-3f);
        EXPECT_NEAR((rxFlock.GetLandingApproachPoint() - (xOrigin - Tolva_Vector_3(0.0f, 10.0f, 0.0f))).Magnitude(), 0.0f, 1e-4f);
        EXPECT_EQ(rxEntity.GetFlockState(), ZT_FLOCK_STATE_ASCENDING);
    }
}

TEST_F(ZT_Agent_BirdsTest, AFlockClimbsCirclesWhileAPlayerIsHuntedAndComesDownAfter)
{
    Birds::Flock& rxFlock = RestingFlock();
    FlockEntity& rxEntity = Entity(rxFlock);
    rxFlock.Takeoff(rxEntity, rxEntity.GetCentre() + Tolva_Vector_3(5.0f, 0.0f, 0.0f), false);
    Tolva_Vector_3 const xStart = rxEntity.GetCentre();
    m_xBirds.Execute();
    EXPECT_NEAR((rxEntity.GetCentre() - xStart).Magnitude(), 0.8f, 1e-4f) << "8 m/s for 0.1 s";
    // At 8 m/s this frame would cover 800 m, far beyond the 75 m path. The flock must stop exactly
    // at its flight point and not overshoot.
    m_xWorld.fFrameTime = 100.0f;
    m_xBirds.Execute();
    ASSERT_EQ(rxEntity.GetFlockState(), ZT_FLOCK_STATE_FLYING);
    EXPECT_NEAR((rxEntity.GetCentre() - rxFlock.GetFlightPoint()).Magnitude(), 0.0f, 1e-4f);
    // Reaching the flight point starts a timer somewhere from 30 s up to, but not including, 60 s.
    EXPECT_GE(rxFlock.GetFlyingTimer(), 30.0f);
    EXPECT_LT(rxFlock.GetFlyingTimer(), 60.0f);
    m_xWorld.bHunting = true;
    // The frame is still 100 s long, more than any timer value allowed above, so it is the hunt
    // that keeps the flock up.
    m_xBirds.Execute();
    EXPECT_EQ(rxEntity.GetFlockState(), ZT_FLOCK_STATE_FLYING) << "circles while a player is hunted";
    m_xWorld.bHunting = false;
    // A frame of 0.1 s cannot use up a 30 s timer by itself, so the descent that follows shows the
    // timer had already run out during the hunt.
    m_xWorld.fFrameTime = 0.1f;
    m_xBirds.Execute();
    ASSERT_EQ(rxEntity.GetFlockState(), ZT_FLOCK_STATE_DESCENDING);
    m_xBirds.Execute();
    // Landing spots are worked out on the way down, one for each bird, and dropped again once the
    // flock rests.
    EXPECT_TRUE(rxEntity.AreLandingSpotsGenerated());
    EXPECT_EQ(rxEntity.GetLandingPositions().size(), rxEntity.GetBirdPositions().size());
    m_xWorld.fFrameTime = 100.0f;
    m_xBirds.Execute();
    ASSERT_EQ(rxEntity.GetFlockState(), ZT_FLOCK_STATE_LANDING);
    // The flock settles when its birds are idle. An actor close by would startle it again, hence
    // the empty actor list.
    m_xWorld.xClients[rxFlock.GetFlockGuid()].bIdle = true;
    m_xWorld.axActors.clear();
    m_xBirds.Execute();
    EXPECT_EQ(rxEntity.GetFlockState(), ZT_FLOCK_STATE_RESTING);
    EXPECT_FALSE(rxEntity.AreLandingSpotsGenerated());
    // Landing puts the timer back to 30 s for the next flight.
    EXPECT_FLOAT_EQ(rxFlock.GetFlyingTimer(), 30.0f);
}

TEST_F(ZT_Agent_BirdsTest, AnActorWithinTenMetresStartlesARestingFlockWithTheAlarmOnlyForAPlayer)
{
    struct Case
    {
        char const* szName;
        float fDistance;
        bool bPlayer;
        bool bTakesOff;
    };
    // The limit of 10 m is included: 10.0 takes off, 10.5 does not. A soldier startles the birds
    // as well, but without the alarm.
    Case const axCases[] = {{"player at 9 m", 9.0f, true, true},
                            {"soldier at 9 m", 9.0f, false, true},
                            {"player at 10 m", 10.0f, true, true},
                            {"player at 10.5 m", 10.5f, true, false}};
    for (Case const& rxCase : axCases)
    {
        SCOPED_TRACE(rxCase.szName);
        m_xBirds.Reset();
        m_apxNests.clear();
        Birds::Flock& rxFlock = RestingFlock();
        // Measured from the flock's own position along one axis, so fDistance is the exact
        // distance.
        m_xWorld.axActors = {{rxFlock.GetPosition() + Tolva_Vector_3(rxCase.fDistance, 0.0f, 0.0f), rxCase.bPlayer, true}};
        m_xBirds.Execute();
        bool const bAscending = Entity(rxFlock).GetFlockState() == ZT_FLOCK_STATE_ASCENDING;
        EXPECT_EQ(bAscending, rxCase.bTakesOff);
        EXPECT_EQ(rxFlock.GetAlarm(), rxCase.bTakesOff && rxCase.bPlayer);
    }
}

TEST_F(ZT_Agent_BirdsTest, StimuliReachAFlockWithinTheirRangeTimesMultiplierAndStrength)
{
    struct Case
    {
        char const* szName;
        unsigned int uSoundType;
        float fDistance;
        float fStrength;
        float fFootstepsMultiplier;
        bool bTakesOff;
    };
    // Reach is range times multiplier times strength. Footsteps at 11 m are out of reach normally
    // but within it when the multiplier is 2, and at half strength even 9 m is too far. Stimulus 5
    // still carries 24 m with the footsteps multiplier at 0.1.
    Case const axCases[] = {
        {"gunfire at 99 m", 2, 99.0f, 1.0f, 1.0f, true},
        {"gunfire at 101 m", 2, 101.0f, 1.0f, 1.0f, false},
        {"footsteps at 9 m", 1, 9.0f, 1.0f, 1.0f, true},
        {"footsteps at 11 m", 1, 11.0f, 1.0f, 1.0f, false},
        {"footsteps at 11 m, doubled range", 1, 11.0f, 1.0f, 2.0f, true},
        {"footsteps at 9 m, half strength", 1, 9.0f, 0.5f, 1.0f, false},
        {"stimulus 5 at 24 m, unscaled", 0x1001A, 24.0f, 1.0f, 0.1f, true},
        {"stimulus 6 at 8 m", 0x1001C, 8.0f, 1.0f, 1.0f, false},
    };
    for (Case const& rxCase : axCases)
    {
        SCOPED_TRACE(rxCase.szName);
        m_xBirds.Reset();
        m_apxNests.clear();
        Birds::Flock& rxFlock = RestingFlock();
        // Without client bounds the job has to fall back on what the server side knows of the
        // flock.
        m_xWorld.xClients[rxFlock.GetFlockGuid()].bHasClient = false;
        m_xWorld.afMultipliers[0] = rxCase.fFootstepsMultiplier;
        m_xBirds.AddStimulus(rxCase.uSoundType, rxFlock.GetPosition() + Tolva_Vector_3(0.0f, 0.0f, rxCase.fDistance), true,
                             rxCase.fStrength);
        m_xBirds.Execute();
        EXPECT_EQ(Entity(rxFlock).GetFlockState() == ZT_FLOCK_STATE_ASCENDING, rxCase.bTakesOff);
        // The stimulus is used up whether or not it reached the flock, so nothing leaks into the
        // next case.
        EXPECT_TRUE(m_xBirds.GetStimuli().empty());
    }
}

TEST_F(ZT_Agent_BirdsTest, GunfireKeepsAFlyingFlockUpAndALandingOneLeavesOnceABirdHasLanded)
{
    Birds::Flock& rxFlock = RestingFlock();
    FlockEntity& rxEntity = Entity(rxFlock);
    m_xWorld.xClients[rxFlock.GetFlockGuid()].bHasClient = false;
    // Sets the state directly, which skips the climb and the flight that would normally lead here.
    rxEntity.SetFlockState(ZT_FLOCK_STATE_FLYING);
    rxFlock.SetFlyingTimer(1.0f);
    m_xBirds.AddStimulus(2, rxFlock.GetPosition(), false, 1.0f);
    m_xBirds.Execute();
    // Gunfire lifts the timer from 1 s to at least 30 s; the margin allows for the 0.1 s frame
    // taken off in the same Execute.
    EXPECT_GE(rxFlock.GetFlyingTimer(), 29.9f);
    rxEntity.SetFlockState(ZT_FLOCK_STATE_LANDING);
    // Idle birds would let the flock finish landing and rest, and the test needs it to stay in the
    // landing state.
    m_xWorld.xClients[rxFlock.GetFlockGuid()].bIdle = false;
    m_xBirds.AddStimulus(1, rxFlock.GetPosition(), true, 1.0f);
    m_xBirds.Execute();
    EXPECT_EQ(rxEntity.GetFlockState(), ZT_FLOCK_STATE_LANDING) << "no bird down yet";
    m_xWorld.xClients[rxFlock.GetFlockGuid()].bLanded = true;
    // Queued again because the previous Execute emptied the list.
    m_xBirds.AddStimulus(1, rxFlock.GetPosition(), true, 1.0f);
    m_xBirds.Execute();
    EXPECT_EQ(rxEntity.GetFlockState(), ZT_FLOCK_STATE_ASCENDING);
    EXPECT_TRUE(rxFlock.GetAlarm());
}

TEST_F(ZT_Agent_BirdsTest, InitialiseMakesFlocksForTheNestsPreferredFirstAndAddFlockStopsAtFifty)
{
    AddNest(9201, Tolva_Vector_3(10.0f, 0.0f, 0.0f));
    AddNest(9202, Tolva_Vector_3(20.0f, 0.0f, 0.0f), true);
    AddNest(9203, Tolva_Vector_3(30.0f, 0.0f, 0.0f));
    AddNest(9204, Tolva_Vector_3(40.0f, 0.0f, 0.0f));
    m_xBirds.Initialise();
    // Four nests, one preferred: between two and four flocks.
    ASSERT_GE(m_xBirds.GetNumFlocks(), 2u);
    ASSERT_LE(m_xBirds.GetNumFlocks(), 4u);
    // The preferred nest was added second, so index 0 shows that preference outranks the order of
    // creation.
    EXPECT_EQ(m_xBirds.GetFlock(0)->GetNestGuid(), 9202u) << "a free preferred nest goes first";
    std::set<unsigned int> xNests;
    for (unsigned int u = 0; u < m_xBirds.GetNumFlocks(); ++u)
    {
        Birds::Flock const& rxFlock = *m_xBirds.GetFlock(u);
        xNests.insert(rxFlock.GetNestGuid());
        FlockEntity const& rxEntity = Entity(rxFlock);
        EXPECT_GE(rxEntity.GetBirdPositions().size(), 2u);
        EXPECT_LE(rxEntity.GetBirdPositions().size(), 4u);
        EXPECT_NEAR((rxEntity.GetCentre() - Nest::Find(rxFlock.GetNestGuid())->GetRootPosition()).Magnitude(), 0.0f, 1e-4f);
    }
    EXPECT_EQ(xNests.size(), m_xBirds.GetNumFlocks()) << "one flock a nest";
    unsigned int const uBefore = m_xBirds.GetNumFlocks();
    m_xBirds.Initialise();
    EXPECT_EQ(m_xBirds.GetNumFlocks(), uBefore) << "once a level";
    // Runs until AddFlock returns false. Fifty flocks on four nests also show that AddFlock does
    // not need a free nest.
    while (m_xBirds.AddFlock())
        ;
    EXPECT_EQ(m_xBirds.GetNumFlocks(), 50u);
    m_xBirds.Reset();
    // Reset must free the nests as well as drop the flocks, or a later Initialise would find them
    // taken.
    for (std::unique_ptr<Nest> const& rxNest : m_apxNests)
        EXPECT_FALSE(rxNest->IsOccupied());
}

TEST_F(ZT_Agent_BirdsTest, AFlockWhoseEntityWentGetsANewOneOnTheMainThreadUnlessItWentRecently)
{
    Birds::Flock& rxFlock = RestingFlock();
    unsigned int const uOld = rxFlock.GetFlockGuid();
    m_xWorld.xRecentlyDestroyed.insert(uOld);
    // Destroys the entity behind the job's back: the flock keeps its guid, but Find no longer
    // returns anything for it.
    m_xWorld.apxMade.clear();
    m_xWorld.bOnWorker = true;
    m_xBirds.Execute();
    m_xWorld.bOnWorker = false;
    EXPECT_EQ(m_xWorld.uMadeOnWorker, 0u) << "entities are never made on a worker";
    // Execute only notes that an entity is needed; the making waits for Update.
    EXPECT_TRUE(rxFlock.NeedsEntity());
    m_xBirds.Update();
    EXPECT_TRUE(m_xWorld.apxMade.empty()) << "destroyed recently: left gone";
    EXPECT_EQ(rxFlock.GetFlockGuid(), uOld);
    m_xWorld.xRecentlyDestroyed.clear();
    // Another Execute comes before Update so that the need is noted afresh, now that the guid no
    // longer counts as recently destroyed.
    m_xBirds.Execute();
    m_xBirds.Update();
    ASSERT_EQ(m_xWorld.apxMade.size(), 1u);
    EXPECT_NE(rxFlock.GetFlockGuid(), uOld);
    ASSERT_NE(FlockEntity::Find(rxFlock.GetFlockGuid()), nullptr);
    // The new entity was made in Update, and the flock starts using it in the Execute after that.
    m_xBirds.Execute();
    EXPECT_EQ(Entity(rxFlock).GetFlockState(), ZT_FLOCK_STATE_RESTING) << "the new entity is taken up";
}

TEST_F(ZT_Agent_BirdsTest, RecordRoundTripsAndOldVersionsRead)
{
    Birds::Flock& rxFlock = RestingFlock();
    FlockEntity& rxEntity = Entity(rxFlock);
    rxFlock.Takeoff(rxEntity, rxEntity.GetCentre() + Tolva_Vector_3(3.0f, 0.0f, 4.0f), true);
    // A strength of 0.25 differs from the 1.0 that old records fall back on, so a lost field would
    // change the bytes written again.
    m_xBirds.AddStimulus(1, Tolva_Vector_3(1.0f, 2.0f, 3.0f), true, 0.25f);
    Bytes const axRecord = Written(m_xBirds);
    Birds xAgain;
    ASSERT_TRUE(ReadInto(xAgain, axRecord));
    ASSERT_EQ(xAgain.GetNumFlocks(), 1u);
    EXPECT_EQ(xAgain.GetFlock(0)->GetFlockGuid(), rxFlock.GetFlockGuid());
    EXPECT_EQ(xAgain.GetFlock(0)->GetNestGuid(), 9100u);
    EXPECT_TRUE(xAgain.GetFlock(0)->GetAlarm());
    // Comparing the rewritten bytes also covers fields that have no check of their own above.
    EXPECT_EQ(Written(xAgain), axRecord);

    // Version 0: a flock of version 0 (two skipped pairs, no alarm), a
    // stimulus without alarm or strength.
    Tolva_Chunk_Memory_Stream xOld(512u);
    // Starts with the job's version and a flock count of 1, then the flock's own version, its
    // guid, the nest's guid and a position. The u and f suffixes matter, since they fix the type
    // and so the size of each field in the stream.
    xOld << 0u << 1u << 0u << 7001u << 9100u << 1.0f << 2.0f << 3.0f << 2u;
    for (int i = 0; i < 2; ++i)
        xOld << 9.0f << 9.0f << 9.0f << 5u;
    // Flight point (4, 5, 6) and landing approach (7, 8, 9), then one stimulus. The 3u is a
    // stimulus number, not a sound type; sound type 3 would map to nothing.
    xOld << 4.0f << 5.0f << 6.0f << 7.0f << 8.0f << 9.0f << 1u << 3u << 1.0f << 1.0f << 1.0f;
    unsigned char const* puc = static_cast<unsigned char const*>(xOld.GetBuffer());
    Birds xOldBirds;
    ASSERT_TRUE(ReadInto(xOldBirds, Bytes(puc, puc + xOld.GetPosition())));
    ASSERT_EQ(xOldBirds.GetNumFlocks(), 1u);
    EXPECT_EQ(xOldBirds.GetFlock(0)->GetFlockGuid(), 7001u);
    EXPECT_FALSE(xOldBirds.GetFlock(0)->GetAlarm());
    EXPECT_FLOAT_EQ(xOldBirds.GetFlock(0)->GetFlightPoint().x, 4.0f);
    EXPECT_FLOAT_EQ(xOldBirds.GetFlock(0)->GetLandingApproachPoint().z, 9.0f);
    ASSERT_EQ(xOldBirds.GetStimuli().size(), 1u);
    // Fields an old record lacks get defaults: no alarm and full strength.
    EXPECT_FALSE(xOldBirds.GetStimuli()[0].bAlarm);
    EXPECT_FLOAT_EQ(xOldBirds.GetStimuli()[0].fStrength, 1.0f);
}

TEST_F(ZT_Agent_BirdsTest, DamagedRecordsAreRefusedAndTheJobKeepsWhatItHad)
{
    RestingFlock();
    m_xBirds.AddStimulus(2, Tolva_Vector_3(), false, 1.0f);
    Bytes const axRecord = Written(m_xBirds);
    struct Case
    {
        char const* szName;
        Bytes axBytes;
        bool bOk;
    };
    Bytes axTooMany = axRecord;
    // Byte 4 is the low byte of the flock count, and 51 is one above the 50 a job may hold.
    axTooMany[4] = 51;
    Bytes axPastBytes = axRecord;
    // Claims a second flock although the record holds data for one, with the count itself within
    // the limit.
    axPastBytes[4] = 2;
    Bytes axBadStimulus = axRecord;
    // The last 21 bytes are the one queued stimulus, beginning with its number. Valid numbers run
    // from 0 to 6, so 7 is the first to be refused.
    axBadStimulus[axBadStimulus.size() - 21] = 7;
    Bytes axNewer = axRecord;
    // A version above the current one is still read, and the next write gives the same bytes as
    // before.
    axNewer[0] = 2;
    Case const axCases[] = {{"51 flocks", axTooMany, false},
                            {"more flocks than bytes", axPastBytes, false},
                            {"stimulus 7", axBadStimulus, false},
                            {"cut short", Bytes(axRecord.begin(), axRecord.end() - 1), false},
                            {"newer version", axNewer, true}};
    for (Case const& rxCase : axCases)
    {
        SCOPED_TRACE(rxCase.szName);
        // Reads into the live job, not a fresh one, so a refused record that had already replaced
        // some flocks or stimuli would show in the comparison below.
        EXPECT_EQ(ReadInto(m_xBirds, rxCase.axBytes), rxCase.bOk);
        EXPECT_EQ(Written(m_xBirds), axRecord);
    }
}
} // namespace zt_agent_birds_test
