/*
 * Plans and runs artillery strikes with a Recorder installed in place of ray casts, blasts, client
 * messages, sounds and effects, so that what a strike did can be read back as a list of events.
 * Time is the local scaled clock, which the tests set by hand before an Update. A server strike
 * gets its blueprint first and draws its plan in Initialise; its updates then carry the plan out.
 * The client half is built from the server's create stream and fed messages directly. In these
 * coordinates y grows downwards, so a smaller y is higher up.
 */
#include "Project/Tamber4/Game/Independent/Entity/ArtilleryStrike/ZT_ArtilleryStrike_Neighbours.h"
#include "Project/Tamber4/Game/Independent/Entity/ArtilleryStrike/ZT_ClientEntity_ArtilleryStrike.h"
#include "Project/Tamber4/Game/Independent/Entity/ArtilleryStrike/ZT_ServerEntity_ArtilleryStrike.h"
#include "Project/Tamber4/Game/Independent/Entity/Damage/ZT_EntityDamage_RequestRadial.h"
#include "Tests/Support/Tolva_TestBlueprints.h"
#include "Tests/Tolva/Independent/Core/Tolva_TimersTestAccess.h"
#include "Tests/Tolva/Independent/Entity/Tolva_EntityTestFixture.h"
#include "Tests/Tolva/Independent/Interface/Tolva_CommandConsole_TestSupport.h"
#include "Tolva/Independent/Blueprint/Tolva_Blueprint_System.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Memory_Stream.h"
#include "Tolva/Independent/Network/Tolva_Message.h"
#include "Tolva/Independent/Network/Tolva_Network.h"
#include "Tolva/Independent/Sound/Tolva_Sound_Event.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

namespace zt_artillery_strike_test
{
using tolva_testblueprints::Add;
using tolva_testblueprints::Set;
using Server = ZT_ServerEntity_ArtilleryStrike;
using Client = ZT_ClientEntity_ArtilleryStrike;
constexpr unsigned int kuStrikeBlueprint = 0x51A70001u;

// What the strike did, in order: "barrage", "incoming <seconds>", "blast",
// "sound <guid>", "effect".
class Recorder final : public ZT_ArtilleryStrike_Neighbours
{
public:
    // The ray starts 20 above the point and goes down (+y) for 21, so it reaches 1 below the
    // point. fGround is the distance from the ray's start, not from the point itself. The
    // direction and length are checked on each cast.
    bool CastEnvironmentRay(Tolva_Vector_3 const& xFrom, Tolva_Vector_3 const& xDirection, float fLength, float& rfDistance) const override
    {
        axRays.push_back(xFrom);
        EXPECT_EQ(xDirection.y, 1.0f);
        EXPECT_EQ(fLength, 21.0f);
        rfDistance = fGround;
        return fGround >= 0.0f;
    }
    void ApplyBlast(ZT_EntityDamage_RequestRadial& rxBlast) override
    {
        axBlasts.push_back(rxBlast);
        axEvents.push_back("blast");
    }
    // Takes over the message and destroys it at the end, so the payload has to be read before
    // that. An incoming shell has 16 bytes: the seconds to impact in the first 4, then the
    // position. A message with another id, or an incoming one of another size, leaves no event.
    void SendToClients(Tolva_Entity const& rxStrike, Tolva_Message* pxMessage) override
    {
        EXPECT_EQ(pxMessage->usEntityClassification, Server::kusClassID);
        if (pxMessage->usMsgID == Server::kusMsgBarrage)
            axEvents.push_back("barrage");
        else if (pxMessage->usMsgID == Server::kusMsgIncomingShell && pxMessage->uDataSize == 16)
        {
            float fSeconds = 0.0f;
            std::memcpy(&fSeconds, pxMessage->pData, sizeof fSeconds);
            EXPECT_TRUE(pxMessage->bGuaranteed);
            axEvents.push_back("incoming " + std::to_string(fSeconds));
        }
        Tolva_Network::DestroyMessage(pxMessage);
        (void)rxStrike;
    }
    // Answers with a hit 10 along the ray. The client starts that ray 10 above the explosion, so
    // the hit lands at the explosion's own height.
    bool CastExplosionRay(Tolva_Vector_3 const& xFrom, Tolva_Vector_3 const&, unsigned int, float& rfDistance) const override
    {
        rfDistance = 10.0f;
        return xFrom.x < 100.0f; // nothing below points beyond x = 100
    }
    void PlaySound(Tolva_Sound_Event const* pxEvent, Tolva_Vector_3 const& xPosition, unsigned int) override
    {
        axEvents.push_back("sound " + std::to_string(pxEvent->GetHash()));
        axSoundAt.push_back(xPosition);
    }
    void StartEffect(unsigned int, Tolva_Vector_3 const& xPosition) override
    {
        axEvents.push_back("effect");
        axEffectAt.push_back(xPosition);
    }

    float fGround = -1.0f; // distance to report, negative: no ground
    // Mutable because the ray casts are const in the interface.
    mutable std::vector<Tolva_Vector_3> axRays;
    std::vector<ZT_EntityDamage_RequestRadial> axBlasts;
    std::vector<std::string> axEvents;
    std::vector<Tolva_Vector_3> axSoundAt, axEffectAt;
};

class ZT_ArtilleryStrikeTest : public Tolva_EntityTestFixture::LocalServer
{
protected:
    void SetUp() override
    {
        LocalServer::SetUp();
        // Has to be in place before a strike is planned, since planning already casts rays.
        ZT_ArtilleryStrike_Neighbours::Install(&m_xWorld);
        Tolva_TimersTestAccess::SetLocalScaledTime(0.0f);
    }
    void TearDown() override
    {
        // The recorder is a member of the fixture, so it must not stay installed once the fixture
        // goes.
        ZT_ArtilleryStrike_Neighbours::Install(nullptr);
        Tolva_Blueprint_System::Reset();
        LocalServer::TearDown();
    }
    // Sets just the counts and the scatter. The rest keeps its defaults unless a test sets it,
    // among them a 1 s delay to the first wave and 5 s from a wave's start to its shells' incoming
    // time. With no scatter the positions can be worked out exactly. Tests that tune twice reset
    // the blueprint system in between, as the blueprint's hash is the same each time.
    static Tolva_Blueprint& Tuning(int iWavesA, int iWavesB, int iRoundsA, int iRoundsB, float fScatter = 0.0f)
    {
        Tolva_Blueprint& rxStrike = Add(Server::kuBlueprintType, kuStrikeBlueprint);
        Set(rxStrike, Server::kuParamWavesA, iWavesA);
        Set(rxStrike, Server::kuParamWavesB, iWavesB);
        Set(rxStrike, Server::kuParamRoundsA, iRoundsA);
        Set(rxStrike, Server::kuParamRoundsB, iRoundsB);
        Set(rxStrike, Server::kuParamScatterRadius, fScatter);
        return rxStrike;
    }
    // A strike planned as a projectile plans it.
    static Server& Planned(int iSeed, Tolva_Vector_3 const& xTarget, float fStartTime, unsigned int uGuid = 9700u)
    {
        Server::Create(uGuid);
        Server* const pxStrike = Server::GetList().FindEntity(uGuid, true);
        pxStrike->SetBlueprint(Server::kuBlueprintType, kuStrikeBlueprint);
        pxStrike->InitFromBlueprint();
        pxStrike->Initialise(iSeed, xTarget, Tolva_Vector_3(1.0f, 0.0f, 0.0f), fStartTime, 4321u);
        return *pxStrike;
    }
    // The clock is set first, since Update compares the planned times with it.
    static void RunAt(Server& rxStrike, float fNow)
    {
        Tolva_TimersTestAccess::SetLocalScaledTime(fNow);
        rxStrike.Update();
    }
    Recorder m_xWorld;
};

// The same seed, target and blueprint give the same shells, times and
// counts; ranges are taken in either order and capped at 16 (a negative end
// counts as large).
TEST_F(ZT_ArtilleryStrikeTest, PlanFollowsSeedAndCappedRanges)
{
    // The rounds are given as 6 and 2, larger end first, and the counts must still lie between 2
    // and 6. Scatter and random flight time are switched on so that positions and times depend on
    // the draws. The two guids differ, which shows that the plan does not depend on them.
    Tolva_Blueprint& rxTuning = Tuning(1, 4, 6, 2, 3.0f);
    Set(rxTuning, Server::kuParamRandomFlightTime, 2.0f);
    Server& rxA = Planned(77, Tolva_Vector_3(5.0f, 0.0f, 9.0f), 10.0f, 9700u);
    Server& rxB = Planned(77, Tolva_Vector_3(5.0f, 0.0f, 9.0f), 10.0f, 9701u);
    ASSERT_EQ(rxA.GetWaveCount(), rxB.GetWaveCount());
    for (unsigned int uWave = 0; uWave < rxA.GetWaveCount(); ++uWave)
    {
        ZT_ArtilleryStrike_Wave const &rxWa = rxA.GetWave(uWave), &rxWb = rxB.GetWave(uWave);
        ASSERT_EQ(rxWa.uRoundCount, rxWb.uRoundCount);
        EXPECT_GE(rxWa.uRoundCount, 2u);
        EXPECT_LE(rxWa.uRoundCount, 6u);
        for (unsigned int uRound = 0; uRound < rxWa.uRoundCount; ++uRound)
        {
            // Compared bit for bit: the same seed must give the same floats, not merely close
            // ones.
            EXPECT_EQ(std::memcmp(&rxWa.axRounds[uRound].xPosition, &rxWb.axRounds[uRound].xPosition, sizeof(Tolva_Vector_3)), 0);
            EXPECT_EQ(rxWa.axRounds[uRound].fImpactTime, rxWb.axRounds[uRound].fImpactTime);
        }
    }
    delete &rxA;
    delete &rxB;

    // After the cap both ends of each range are equal, so the counts are exact whatever the seed:
    // 20 and 30 both become 16, and so do -1 and -5. Zero is not negative and stays 0.
    struct Case
    {
        int iWavesA, iWavesB, iRoundsA, iRoundsB;
        unsigned int uWaves, uRounds;
    } const axCases[] = {
        {1, 1, 20, 30, 1, 16},  // both shell ends capped
        {16, 40, 1, 1, 16, 1},  // both wave ends capped
        {-1, -5, 2, 2, 16, 2},  // negative ends count as 16
        {0, 0, 1, 1, 0, 0},     // no waves
    };
    for (Case const& rxCase : axCases)
    {
        Tolva_Blueprint_System::Reset();
        Tuning(rxCase.iWavesA, rxCase.iWavesB, rxCase.iRoundsA, rxCase.iRoundsB);
        Server& rxStrike = Planned(1234, Tolva_Vector_3(0.0f, 0.0f, 0.0f), 0.0f);
        EXPECT_EQ(rxStrike.GetWaveCount(), rxCase.uWaves) << rxCase.iWavesA;
        for (unsigned int uWave = 0; uWave < rxStrike.GetWaveCount(); ++uWave)
            EXPECT_EQ(rxStrike.GetWave(uWave).uRoundCount, rxCase.uRounds) << rxCase.iRoundsA;
        delete &rxStrike;
    }
}

// Three waves of one shell lie on the firing line, a wave spacing apart and
// centred on the target, one interval apart in time; the guns are the
// battery distance back along the line; a point with ground within 21 below
// is snapped to it, without ground it keeps its height.
TEST_F(ZT_ArtilleryStrikeTest, ThreeWavesOfOneOnTheFiringLine)
{
    float const fAngle = 0.6f;
    Tolva_Blueprint& rxTuning = Tuning(3, 3, 1, 1);
    Set(rxTuning, Server::kuParamFiringAngle, fAngle);
    Set(rxTuning, Server::kuParamWaveSpacing, 10.0f);
    Set(rxTuning, Server::kuParamWaveInterval, 2.0f);
    Set(rxTuning, Server::kuParamBatteryDistance, 100.0f);
    // The angle is measured from +z towards +x, so an angle of 0 fires along +z. The vector (1, 0,
    // 0) that Planned passes to Initialise does not turn this line.
    Tolva_Vector_3 const xTarget(50.0f, 7.0f, -20.0f), xLine(std::sin(fAngle), 0.0f, std::cos(fAngle));
    for (float const fGround : {-1.0f, 15.0f})
    {
        // Set before planning, because the points are snapped while the plan is drawn and not when
        // the shells land.
        m_xWorld.fGround = fGround;
        Server& rxStrike = Planned(99, xTarget, 3.0f);
        EXPECT_FLOAT_EQ(rxStrike.GetStartTime(), 4.0f); // the default first-wave delay of 1 s
        EXPECT_NEAR((rxStrike.GetBatteryPosition() - (xTarget - xLine * 100.0f)).Magnitude(), 0.0f, 1e-3f);
        ASSERT_EQ(rxStrike.GetWaveCount(), 3u);
        for (unsigned int uWave = 0; uWave < 3; ++uWave)
        {
            ZT_ArtilleryStrike_Wave const& rxWave = rxStrike.GetWave(uWave);
            ASSERT_EQ(rxWave.uRoundCount, 1u);
            // The offsets along the line are -10, 0 and 10, so the middle wave hits the target.
            // With ground at 15 the height becomes 7 - 20 + 15 = 2; without ground it stays 7. The
            // waves start at 4, 6 and 8, and their shells come in at 9, 11 and 13.
            Tolva_Vector_3 xExpected = xTarget + xLine * (10.0f * (static_cast<float>(uWave) - 1.0f));
            if (fGround >= 0.0f)
                xExpected.y = xTarget.y - 20.0f + fGround;
            EXPECT_NEAR((rxWave.axRounds[0].xPosition - xExpected).Magnitude(), 0.0f, 1e-3f) << uWave;
            EXPECT_FLOAT_EQ(rxWave.fStartTime, 4.0f + 2.0f * static_cast<float>(uWave));
            EXPECT_FLOAT_EQ(rxWave.axRounds[0].fIncomingTime, rxWave.fStartTime + 5.0f);
        }
        delete &rxStrike;
    }
}

// Each wave fires once its time has come, each shell is announced at its
// incoming time and explodes at its impact time; with no time between the
// two both happen in one update; once every shell is gone the strike goes.
// A strike without waves, or without a blueprint, is gone at its first
// update after the start time.
TEST_F(ZT_ArtilleryStrikeTest, RunsThePlanAndEnds)
{
    Tolva_Blueprint& rxTuning = Tuning(1, 1, 2, 2);
    Set(rxTuning, Server::kuParamDamage, 80.0f);
    Set(rxTuning, Server::kuParamOuterRadius, 6.0f);
    Set(rxTuning, Server::kuParamDamageType, 0x0D0D0001u);
    // Start 0 plus the default delay fires the wave at 1, and 5 s later, at 6, both shells are
    // due. A time counts as reached when the clock equals it. The shells are dealt with one after
    // the other, so the first is announced and exploded before the second is announced.
    Server& rxStrike = Planned(5, Tolva_Vector_3(0.0f, 0.0f, 0.0f), 0.0f);
    RunAt(rxStrike, 0.5f);
    EXPECT_TRUE(m_xWorld.axEvents.empty());
    RunAt(rxStrike, 1.0f);
    EXPECT_EQ(m_xWorld.axEvents, std::vector<std::string>{"barrage"});
    RunAt(rxStrike, 6.0f);
    EXPECT_EQ(m_xWorld.axEvents, (std::vector<std::string>{"barrage", "incoming 0.000000", "blast", "incoming 0.000000", "blast"}));
    // The strike is just marked as destroyed. The object still exists and is read below until the
    // test deletes it.
    EXPECT_TRUE(rxStrike.IsDestroyed());
    ASSERT_EQ(m_xWorld.axBlasts.size(), 2u);
    ZT_EntityDamage_RequestRadial const& rxBlast = m_xWorld.axBlasts[0];
    EXPECT_EQ(rxBlast.m_uDamageTypeHash, 0x0D0D0001u);
    EXPECT_EQ(rxBlast.m_uItemHash, Server::kuWeaponHash);
    EXPECT_EQ(rxBlast.m_uSourceGuid, rxStrike.GetGuid());
    EXPECT_EQ(rxBlast.m_uInstigatorGuid, 4321u);
    EXPECT_FALSE(rxBlast.m_bPlayerOwned);
    EXPECT_EQ(rxBlast.m_fDamage, 80.0f);
    EXPECT_EQ(rxBlast.m_fOuterRadius, 6.0f);
    EXPECT_EQ(std::memcmp(&rxBlast.m_xCentre, &rxStrike.GetWave(0).axRounds[0].xPosition, sizeof(Tolva_Vector_3)), 0);
    delete &rxStrike;

    Tolva_Blueprint_System::Reset();
    Tuning(0, 0, 1, 1);
    Tolva_TimersTestAccess::SetLocalScaledTime(0.0f);
    Server& rxEmpty = Planned(5, Tolva_Vector_3(0.0f, 0.0f, 0.0f), 0.0f);
    // Even with nothing to fire the strike waits for its start time, 0 + 1, and goes when the
    // clock reaches it.
    RunAt(rxEmpty, 0.9f);
    EXPECT_FALSE(rxEmpty.IsDestroyed());
    RunAt(rxEmpty, 1.0f);
    EXPECT_TRUE(rxEmpty.IsDestroyed());
    delete &rxEmpty;

    // Without a blueprint Initialise still stores the owner, but the start time of 2 does not hold
    // the strike back: the update at 0 already ends it. It lives on the stack, so nothing may
    // delete it.
    Server xBare(9702u);
    xBare.Initialise(5, Tolva_Vector_3(0.0f, 0.0f, 0.0f), Tolva_Vector_3(), 2.0f, 4321u);
    EXPECT_EQ(xBare.GetOwnerGuid(), 4321u);
    RunAt(xBare, 0.0f);
    EXPECT_TRUE(xBare.IsDestroyed());
}

// The save record reads back; the plan is not saved, so a loaded strike
// ends after its start time. Another version reads nothing more; a wave
// count above 16 or a cut record is refused and changes nothing.
TEST_F(ZT_ArtilleryStrikeTest, SaveRecord)
{
    Tuning(2, 2, 3, 3);
    Server& rxStrike = Planned(31, Tolva_Vector_3(1.0f, 2.0f, 3.0f), 4.0f);
    Tolva_Chunk_Memory_Stream xOut(1024u);
    rxStrike.WriteToChunkStream(xOut);
    std::vector<unsigned char> const axRecord(xOut.GetBuffer(), xOut.GetBuffer() + xOut.GetPosition());
    delete &rxStrike;

    Server xLoaded(9703u);
    Tolva_Chunk_Memory_Stream xIn(axRecord.data(), static_cast<unsigned int>(axRecord.size()));
    ASSERT_TRUE(xLoaded.ReadFromChunkStream(xIn));
    EXPECT_EQ(xLoaded.GetSeed(), 31);
    EXPECT_EQ(xLoaded.GetWaveCount(), 2u);
    // The saved time is the given 4 plus the 1 s delay, and loading does not add the delay again.
    // The wave count of 2 comes back without any rounds behind it, so the update at 5 fires
    // nothing and just ends the strike.
    EXPECT_FLOAT_EQ(xLoaded.GetStartTime(), 5.0f);
    EXPECT_EQ(xLoaded.GetTargetPosition().z, 3.0f);
    RunAt(xLoaded, 5.0f);
    EXPECT_TRUE(m_xWorld.axEvents.empty());
    EXPECT_TRUE(xLoaded.IsDestroyed());

    struct Case
    {
        char const* szWhat;
        std::vector<unsigned char> axBytes;
        bool bRead;
    };
    // Byte 0 is the low byte of the version. The wave count lies 8 bytes before the end, with 4
    // more bytes after it, and 17 is the first value over the limit. Losing 3 bytes spoils the
    // last field, so that read fails after the earlier fields were readable and must still leave
    // seed and count at 0.
    std::vector<unsigned char> axOther = axRecord, axTooMany = axRecord, axCut(axRecord.begin(), axRecord.end() - 3);
    axOther[0] = 1;
    unsigned int const uSeventeen = 17;
    std::memcpy(axTooMany.data() + axTooMany.size() - 8, &uSeventeen, sizeof uSeventeen);
    Case const axCases[] = {{"version 1", axOther, true}, {"17 waves", axTooMany, false}, {"cut", axCut, false}};
    for (Case const& rxCase : axCases)
    {
        // Cleared for each case, because each one, the accepted version 1 included, has to leave a
        // console line of its own.
        Tolva_CommandConsole_TestSupport::ClearStore();
        Server xStrike(9704u);
        Tolva_Chunk_Memory_Stream xCaseIn(rxCase.axBytes.data(), static_cast<unsigned int>(rxCase.axBytes.size()));
        EXPECT_EQ(xStrike.ReadFromChunkStream(xCaseIn), rxCase.bRead) << rxCase.szWhat;
        EXPECT_EQ(xStrike.GetSeed(), 0) << rxCase.szWhat;
        EXPECT_EQ(xStrike.GetWaveCount(), 0u) << rxCase.szWhat;
        EXPECT_FALSE(Tolva_CommandConsole_TestSupport::StoredLines().empty()) << rxCase.szWhat;
    }
}

// The client reads the server's create stream, whistles each incoming shell
// above its point and keeps the explosions in time order; each goes off
// once its time has passed, with sound and effect where the ray from above
// meets something, silently where it meets nothing. Short payloads are
// refused with a console line.
TEST_F(ZT_ArtilleryStrikeTest, ClientSoundsAndTimeOrderedExplosions)
{
    constexpr unsigned int kuBarrage = 0x50D0001u, kuWhizz = 0x50D0002u, kuBang = 0x50D0003u;
    Tolva_Blueprint& rxTuning = Tuning(1, 1, 1, 1);
    Set(rxTuning, Server::kuParamWhizzY, -30.0f);
    Set(rxTuning, Server::kuParamBatteryDistance, 200.0f);
    Set(rxTuning, Client::kuParamBarrageSound, kuBarrage);
    Set(rxTuning, Client::kuParamWhizzdownSound, kuWhizz);
    Set(rxTuning, Client::kuParamExplosionSound, kuBang);
    Set(rxTuning, Client::kuParamExplosionEffect, 0xEFFEC7u);
    bool bExists = false;
    for (unsigned int uSound : {kuBarrage, kuWhizz, kuBang})
        Tolva_Sound_Event_Storage::CreateEvent(("strike_" + std::to_string(uSound)).c_str(), bExists, uSound);
    Server& rxStrike = Planned(8, Tolva_Vector_3(0.0f, 0.0f, 0.0f), 0.0f);
    Tolva_Chunk_Memory_Stream xCreate(256u);
    rxStrike.WriteToClientCreateStream(xCreate);
    ASSERT_EQ(xCreate.GetPosition(), Client::kuCreateStreamBytes);

    Tolva_Message xMessage;
    xMessage.usMsgID = Tolva_Entity_Server::kusMsgCreateWithPayload;
    xMessage.uEntityGuid = xMessage.uTargetGuid = 9710u;
    // The message borrows the stream's buffer, so xCreate has to stay alive until Create has read
    // it.
    xMessage.pData = const_cast<unsigned char*>(xCreate.GetBuffer());
    xMessage.uDataSize = xCreate.GetPosition();
    auto* const pxClient = dynamic_cast<Client*>(Client::Create(&xMessage));
    ASSERT_NE(pxClient, nullptr);
    // No firing angle is set, so the line runs along +z and guns 200 back from the target stand at
    // z = -200.
    EXPECT_FLOAT_EQ(pxClient->GetBatteryPosition().z, -200.0f);
    EXPECT_EQ(pxClient->GetWhizzOffset().y, -30.0f);
    delete &rxStrike;

    xMessage.usMsgID = Server::kusMsgBarrage;
    xMessage.pData = nullptr;
    xMessage.uDataSize = 0;
    EXPECT_TRUE(pxClient->HandleMessage(&xMessage));
    Tolva_TimersTestAccess::SetLocalScaledTime(10.0f);
    // With the clock at 10 the four shells are due at 13, 11, 12 and 11. In time order that gives
    // x = 2, 4, 300, 1, and the two with equal times keep the order in which they came. The five
    // sounds are one barrage and four whistles.
    struct Shell
    {
        float fSeconds, fX;
    } const axShells[] = {{3.0f, 1.0f}, {1.0f, 2.0f}, {2.0f, 300.0f}, {1.0f, 4.0f}};
    for (Shell const& rxShell : axShells)
    {
        // Lives for one pass of the loop, so the client must have copied what it needs when
        // HandleMessage returns.
        unsigned char aucPayload[16] = {};
        Tolva_Vector_3 const xAt(rxShell.fX, 0.0f, 0.0f);
        std::memcpy(aucPayload, &rxShell.fSeconds, 4);
        std::memcpy(aucPayload + 4, &xAt, 12);
        xMessage.usMsgID = Server::kusMsgIncomingShell;
        xMessage.pData = aucPayload;
        xMessage.uDataSize = 16;
        EXPECT_TRUE(pxClient->HandleMessage(&xMessage));
    }
    std::vector<float> axX;
    for (Client::ZT_ScheduledExplosion const& rxPending : pxClient->GetScheduledExplosions())
        axX.push_back(rxPending.xPosition.x);
    EXPECT_EQ(axX, (std::vector<float>{2.0f, 4.0f, 300.0f, 1.0f}));
    ASSERT_EQ(m_xWorld.axSoundAt.size(), 5u);
    EXPECT_EQ(m_xWorld.axSoundAt[0].z, -200.0f); // the guns
    EXPECT_EQ(m_xWorld.axSoundAt[1].y, -30.0f);  // a whistle above its point

    m_xWorld.axEvents.clear();
    Tolva_TimersTestAccess::SetLocalScaledTime(11.0f); // not strictly after the first two
    pxClient->Update();
    EXPECT_TRUE(m_xWorld.axEvents.empty());
    // At 12.5 the explosions due at 11, 11 and 12 have passed, and the one due at 13 stays in the
    // list. The silent one at x = 300 is removed like the others.
    Tolva_TimersTestAccess::SetLocalScaledTime(12.5f);
    pxClient->Update();
    std::string const xBang = "sound " + std::to_string(kuBang);
    EXPECT_EQ(m_xWorld.axEvents, (std::vector<std::string>{xBang, "effect", xBang, "effect"})); // the one at x = 300 meets nothing
    EXPECT_EQ(pxClient->GetScheduledExplosions().size(), 1u);
    ASSERT_EQ(m_xWorld.axEffectAt.size(), 2u);
    EXPECT_FLOAT_EQ(m_xWorld.axEffectAt[0].y, 0.0f); // 10 above, then 10 down to the hit

    // One byte short of the 16 needed. The message id is still the incoming shell from the loop,
    // so the first call refuses that and the second refuses the create payload. A refusal still
    // returns true, and the list and the whistle offset stay as they were.
    unsigned char aucShort[15] = {};
    Tolva_CommandConsole_TestSupport::ClearStore();
    xMessage.pData = aucShort;
    xMessage.uDataSize = 15;
    EXPECT_TRUE(pxClient->HandleMessage(&xMessage));
    xMessage.usMsgID = Tolva_Entity_Server::kusMsgCreateWithPayload;
    EXPECT_TRUE(pxClient->HandleMessage(&xMessage));
    EXPECT_EQ(Tolva_CommandConsole_TestSupport::StoredLines().size(), 2u);
    EXPECT_EQ(pxClient->GetScheduledExplosions().size(), 1u);
    EXPECT_EQ(pxClient->GetWhizzOffset().y, -30.0f);
    delete pxClient;
    // TearDown leaves the sound storage alone, so the events made by this test are removed here.
    Tolva_Sound_Event_Storage::Shutdown();
}
} // namespace zt_artillery_strike_test
