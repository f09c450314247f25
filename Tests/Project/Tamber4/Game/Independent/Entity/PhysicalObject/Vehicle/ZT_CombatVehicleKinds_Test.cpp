// The tank, Goliath, half-track and armoured car: their save records by
// version, crews and counts, aims, stop rules, messages and client updates.
#include "Project/Tamber4/Game/Independent/Core/ZT_WorldReport.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_ServerEntity_Actor.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Vehicle/ArmouredCar/ZT_ServerEntity_ArmouredCar.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Vehicle/Goliath/ZT_ServerEntity_Goliath.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Vehicle/HalfTrack/ZT_ServerEntity_HalfTrack.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Vehicle/Tank/ZT_ServerEntity_Tank.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Vehicle/ZT_Vehicle_Neighbours.h"
#include "Project/Tamber4/Game/Independent/Entity/Damage/ZT_EntityDamage.h"
#include "Project/Tamber4/Game/Independent/Entity/Vehicle/ZT_ClientEntity_ArmouredCar.h"
#include "Project/Tamber4/Game/Independent/Entity/Vehicle/ZT_ClientEntity_Goliath.h"
#include "Project/Tamber4/Game/Independent/Entity/Vehicle/ZT_ClientVehicle_GunEmplacement.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Vehicle/ZT_ServerVehicle_GunEmplacement.h"
#include "Project/Tamber4/Game/Independent/Entity/Vehicle/ZT_ClientEntity_HalfTrack.h"
#include "Project/Tamber4/Game/Independent/Entity/Vehicle/ZT_ClientEntity_Tank.h"
#include "Project/Tamber4/Game/Independent/Entity/Vehicle/ZT_ClientVehicle_Neighbours.h"
#include "Project/Tamber4/Game/Independent/Entity/Vehicle/ZT_Message_Vehicle_ClientUpdate.h"
#include "Project/Tamber4/Shared/StatTracker/ZT_StatTracker.h"

#include <gtest/gtest.h>

#include "Tests/Support/Tolva_TestBlueprints.h"
#include "Tests/Tolva/Independent/Core/Tolva_TimersTestAccess.h"
#include "Tests/Tolva/Independent/Entity/PhysicalObject/Tolva_PhysicalObjectTestFixture.h"
#include "Tests/Tolva/Independent/Interface/Tolva_CommandConsole_TestSupport.h"
#include "Tests/Tolva/Independent/Network/Tolva_TestNetwork.h"
#include "Tolva/Independent/Blueprint/Tolva_Blueprint_System.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Memory_Stream.h"
#include "Tolva/Independent/Animation/Tolva_Animation.h"
#include "Tolva/Independent/Animation/Tolva_Animation_System.h"
#include "Tolva/Independent/ChunkSystem/Tolva_ChunkLoading_System.h"
#include "Tolva/Independent/Core/Resources/Tolva_Resource_System.h"
#include "Tolva/Independent/Core/Tolva_Hash.h"
#include "Tolva/Independent/Core/Tolva_Timers.h"
#include "Tolva/Independent/Entity/Tolva_PosAndOriInterpolator.h"
#include "Tolva/Independent/Network/Tolva_Message.h"
#include "Tolva/Independent/Network/Tolva_Network.h"

#include <cmath>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace zt_combatvehiclekinds_test
{
using Vehicle = ZT_ServerEntity_Vehicle;
using Bytes = std::vector<unsigned char>;
// Used as a base: tests add a small number, such as the side-hit angle or the vehicle type, so
// that blueprints with different settings get different hashes.
constexpr unsigned int kuBlueprint = 0x7E41C077u;

// Stands in for what the server vehicles ask of the rest of the game. Tests set the survival and
// brain answers, and read back the last dismount bits; nobody is actually moved out of a seat.
// Calls that are not overridden run the base class's own code.
struct Neighbours : ZT_Vehicle_Neighbours
{
    bool bSurvival = false;
    unsigned int uDismountBits = 0;
    bool bBrainSearches = false;
    bool IsSurvival() const override { return bSurvival; }
    bool BrainShouldSearchForThreat(ZT_ServerEntity_Vehicle const&) const override { return bBrainSearches; }
    void SetPassengersToDismount(ZT_ServerEntity_Vehicle&, unsigned int uBits) override { uDismountBits = uBits; }
};

// Notes which effects the client vehicles ask for and creates none, returning -1 as the handle.
struct EffectRecorder : ZT_ClientVehicle_Neighbours
{
    std::vector<unsigned int> auEffects;
    int CreateEffect(unsigned int uEffect, Tolva_Vector_3 const&, unsigned int) override
    {
        auEffects.push_back(uEffect);
        return -1;
    }
};

// An actor that notes the engine messages it is sent.
struct RecordingActor : ZT_ServerEntity_Actor
{
    // The physical object base is named here as well as the actor because it is a virtual base,
    // which the most derived class has to construct itself. The health makes the actor count as
    // living from the start.
    RecordingActor(unsigned int uGuid) : Tolva_ServerEntity_PhysicalObject(kusClassID, uGuid), ZT_ServerEntity_Actor(kusClassID, uGuid)
    {
        SetHealth(100.0f);
    }
    // Ids below 16 are noted, so the actor's own higher-numbered messages do not clutter the list.
    // The message is then passed on in any case, null included, so the actor behaves as usual.
    bool HandleMessage(Tolva_Message const* pxMessage) override
    {
        if (pxMessage && pxMessage->usMsgID < 16)
            ausMessages.push_back(pxMessage->usMsgID);
        return ZT_ServerEntity_Actor::HandleMessage(pxMessage);
    }
    std::vector<unsigned short> ausMessages;
};

// Little-endian record bytes.
struct Out
{
    Bytes ac;
    // Keeps the low byte of the value. The writers return the object itself so that a record can
    // be spelled out as one chain.
    Out& U8(unsigned int u)
    {
        ac.push_back(static_cast<unsigned char>(u));
        return *this;
    }
    // The lowest byte goes first: 0x40000000 becomes 00 00 00 40. Shifting by 8 * i makes the
    // result independent of the byte order of the machine running the test.
    Out& U32(unsigned int u)
    {
        for (int i = 0; i < 4; ++i)
            ac.push_back(static_cast<unsigned char>(u >> (8 * i)));
        return *this;
    }
    Out& F32(float f)
    {
        // The float's bit pattern is copied and not its value converted, so 1.0 becomes 0x3F800000
        // and is written as 00 00 80 3F.
        unsigned int u = 0;
        std::memcpy(&u, &f, 4);
        return U32(u);
    }
    Out& Zeros(unsigned int uCount)
    {
        ac.insert(ac.end(), uCount, 0);
        return *this;
    }
    // The movement block (3-vector, two guids, a float, two words).
    Out& Block() { return Zeros(12).U32(999).U32(999).F32(0.0f).U32(0).U32(0); }
};

// A kind's record: its version, a vehicle's own record, then the tail.
Bytes KindRecord(unsigned int uVersion, Bytes const& acTail)
{
    // This tank exists for the length of the call, to supply a valid common part; the kind under
    // test reads that part whatever kind it is. Its guid is in use until the function returns.
    ZT_ServerVehicle_Tank xSource(11079);
    Tolva_Chunk_Memory_Stream xBase(4096u);
    // The qualified name bypasses the tank's own override, so just the common vehicle part is
    // written. An ordinary call would put the tank's version and fields in the middle of the
    // record.
    xSource.ZT_ServerEntity_Vehicle::WriteToChunkStream(xBase);
    Out xOut;
    xOut.U32(uVersion);
    unsigned char const* puc = static_cast<unsigned char const*>(xBase.GetBuffer());
    // GetPosition is the number of bytes written, not the 4096 the buffer can hold.
    xOut.ac.insert(xOut.ac.end(), puc, puc + xBase.GetPosition());
    xOut.ac.insert(xOut.ac.end(), acTail.begin(), acTail.end());
    return xOut.ac;
}

template <class K>
bool Load(K& rxKind, Bytes const& ac)
{
    // The stream ends exactly where the bytes do, so a shortened record meets the end of the data
    // inside the read.
    Tolva_Chunk_Memory_Stream xIn(static_cast<void const*>(ac.data()), static_cast<unsigned int>(ac.size()));
    return rxKind.ReadFromChunkStream(xIn);
}

// Comparing these bytes for two vehicles checks all the saved fields at once, without naming them.
// A field the record does not carry, or one it writes but does not restore, needs care in the test
// that compares.
template <class K>
Bytes Saved(K const& rxKind)
{
    Tolva_Chunk_Memory_Stream xOut(4096u);
    rxKind.WriteToChunkStream(xOut);
    unsigned char const* puc = static_cast<unsigned char const*>(xOut.GetBuffer());
    return Bytes(puc, puc + xOut.GetPosition());
}

class ZTCombatVehicleKinds : public Tolva_PhysicalObjectTestFixture::LocalServerWithPhysics
{
protected:
    void SetUp() override
    {
        LocalServerWithPhysics::SetUp();
        Tolva_CommandConsole_TestSupport::ClearStore();
        // The vehicles reach their neighbours through an installed pointer, so these point into
        // the fixture until TearDown takes them out again.
        ZT_Vehicle_Neighbours::Install(&m_xNeighbours);
        ZT_ClientVehicle_Neighbours::Install(&m_xEffects);
        // Statistics and the network log outlive a single test; both start empty so that a test
        // sees its own entries.
        ZT_StatTracker::Test_Reset();
        Tolva_TestNetwork::g_xLog.clear();
    }
    void TearDown() override
    {
        // The pointers are withdrawn before the fixture's members are destroyed, and blueprints
        // and game time are put back because tests here change them. One test leaves the clock at
        // 0.25, which would otherwise carry into the next.
        ZT_Vehicle_Neighbours::Install(nullptr);
        ZT_ClientVehicle_Neighbours::Install(nullptr);
        Tolva_Blueprint_System::Reset();
        Tolva_TimersTestAccess::SetGameTime(0.0f);
        LocalServerWithPhysics::TearDown();
    }
    // True as soon as one line contains the text. The record tests search for the kind's name, so
    // a line about another kind does not count as its refusal.
    static bool ConsoleSaid(wchar_t const* szText)
    {
        for (std::wstring const& rxLine : Tolva_CommandConsole_TestSupport::TakeLines())
            if (rxLine.find(szText) != std::string::npos)
                return true;
        return false;
    }
    Neighbours m_xNeighbours;
    EffectRecorder m_xEffects;
};

// ---- Tank ------------------------------------------------------------------

TEST_F(ZTCombatVehicleKinds, TankRecordReadsEachVersionsLayout)
{
    using TS = ZT_ServerVehicle_Tank::TankSaved;
    // The flags are the values expected after the load. Since each tank starts with the first four
    // set and stop cleared, a refused record has to leave true, true, true, true, false. Where a
    // version does not carry a field, the expected value is likewise the preset one, except that
    // the old versions clear the hatch.
    struct Case
    {
        char const* szName;
        unsigned int uVersion;
        // In versions 6 to 14 the leading byte matches the expected stop flag. Version 13 ends in
        // 1, 0 for searching and emerge; version 14 ends in 0, 0, 0 with flag C added. A seat
        // count of 0x40000000 times four bytes is 2 to the 32nd, which wraps to 0 in 32 bits, so
        // the count has to be checked against the remaining bytes without that product.
        Bytes acTail;
        bool bRead;
        bool bHatch, bSearching, bEmerge, bFlagC, bStop;
    };
    // Hatch open, searching, emerge, flag C set and stop cleared before each load.
    Case const axCases[] = {
        {"v1 clears the hatch", 1, {}, true, false, true, true, true, false},
        {"v6 old layout and one guid", 6, Out().U8(1).U8(1).Zeros(39).Block().U32(5).ac, true, false, true, true, true, true},
        {"v8 stops after flag A", 8, Out().U8(1).U8(0).Zeros(39).Block().U32(5).U8(1).Zeros(12).U8(1).U8(0).ac, true, false, true, true,
         true, true},
        {"v11 skips its word", 11,
         Out().U8(1).U8(0).Zeros(39).Block().U32(5).U8(0).U8(1).U8(0).Zeros(4).U8(0).U8(0).Zeros(4).ac, true, false, false, false, true,
         true},
        {"v13 seat count, guids dropped", 13, Out().U8(0).U8(0).Zeros(27).Block().U32(2).U32(7).U32(8).U8(0).U8(1).U8(1).U8(1).U8(0).ac,
         true, false, true, false, true, false},
        {"v14 reads flag C", 14, Out().U8(1).U8(0).Zeros(27).Block().U32(1).U32(7).U8(0).U8(1).U8(1).U8(0).U8(0).U8(0).ac, true, false,
         false, false, false, true},
        {"v13 count past the end", 13, Out().U8(0).U8(0).Zeros(27).Block().U32(0x40000000u).U32(7).ac, false, true, true, true, true, false},
        {"v19 cut short", 19, Out().U8(1).U8(1).Block().U32(1).U32(7).U8(1).ac, false, true, true, true, true, false},
        {"v20 unknown", 20, Out().U8(1).U8(1).ac, false, true, true, true, true, false},
    };
    unsigned int uGuid = 11070;
    for (Case const& c : axCases)
    {
        SCOPED_TRACE(c.szName);
        ZT_ServerVehicle_Tank xTank(uGuid);
        TS& s = xTank.GetTankSavedForChange();
        // The values are chosen so that both a field read and a field left alone can be seen in
        // the results.
        s.bHatchOpen = s.bSearchingForThreat = s.bEmergeCommander = s.bFlagC = true;
        s.bStopForThreat = false;
        EXPECT_EQ(c.bRead, Load(xTank, KindRecord(c.uVersion, c.acTail)));
        EXPECT_EQ(c.bHatch, xTank.IsHatchOpen());
        EXPECT_EQ(c.bSearching, xTank.IsSearchingForThreat());
        EXPECT_EQ(c.bEmerge, xTank.GetEmergeCommander());
        EXPECT_EQ(c.bFlagC, xTank.GetTankSaved().bFlagC);
        EXPECT_EQ(c.bStop, xTank.GetStopForThreat());
        // A console line naming the tank is expected exactly when the record is refused; a good
        // load has to stay silent.
        EXPECT_EQ(c.bRead, !ConsoleSaid(L"Tank"));
        // Holds for good and refused records alike: the guids 7 and 8 listed in version 13 are
        // stepped over, not seated.
        EXPECT_EQ(Vehicle::kuNoGuid, xTank.GetPassengerGuid(0));
    }
    // Version 19 restores everything but the commander, who stays 999.
    ZT_ServerVehicle_Tank xSource(11071);
    TS& s = xSource.GetTankSavedForChange();
    s.bStopForThreat = false;
    s.bFlagA = s.bFlagB = s.bHatchOpen = s.bSearchingForThreat = s.bEmergeCommander = s.bFlagC = s.bMainGunnerKilled = s.bViewSlotOpen =
        true;
    s.bTurnToThreat = false;
    // One entry of the movement block is given a value as well, so the comparison below covers the
    // block and not just the flags.
    s.auMoveGuids[1] = 42;
    xSource.SetPassengerGuid(0, 77);
    ZT_ServerVehicle_Tank xCopy(11072);
    ASSERT_TRUE(Load(xCopy, Saved(xSource)));
    EXPECT_EQ(Vehicle::kuNoGuid, xCopy.GetPassengerGuid(0));
    // Seat 0 is written but not restored, so the copy gets the same commander by hand. Without
    // this the two byte strings would differ in that guid alone.
    xCopy.SetPassengerGuid(0, 77);
    EXPECT_EQ(Saved(xSource), Saved(xCopy));
}

TEST_F(ZTCombatVehicleKinds, TankCountsItsCrewAimsByCategoryAndTurnsToThreatsWhenTold)
{
    ZT_ServerVehicle_Tank xTank(11070);
    // The full count is 3 whoever is dead. The living count takes one away for the driver and one
    // for the main gunner: with both killed, 3 - 1 - 1 = 1.
    struct Count
    {
        bool bLivingOnly, bDriverKilled, bGunnerKilled;
        unsigned int uCount;
    } const axCounts[] = {{false, true, true, 3}, {true, false, false, 3}, {true, true, false, 2}, {true, false, true, 2}, {true, true, true, 1}};
    for (Count const& c : axCounts)
    {
        xTank.GetSavedForChange().bDriverKilled = c.bDriverKilled;
        xTank.SetMainGunnerKilled(c.bGunnerKilled);
        EXPECT_EQ(c.uCount, xTank.CountPassengers(c.bLivingOnly));
        EXPECT_EQ(c.bDriverKilled, xTank.IsDriverDead());
    }
    // He counts as dead without an actor, although the living count above still reached 3; that
    // count goes by the two killed flags and not by this answer.
    EXPECT_TRUE(xTank.IsCommanderDead());   // no commander actor
    // Three different axes, so the result shows which aim was returned.
    xTank.SetTurretAimDirection(Tolva_Vector_3(1.0f, 0.0f, 0.0f));
    xTank.SetMGAimDirection(Tolva_Vector_3(0.0f, 1.0f, 0.0f));
    xTank.SetAimDirection(Tolva_Vector_3(0.0f, 0.0f, 1.0f));
    // Categories 0 and 6 give the turret's aim along x and category 7 the machine gun's along y.
    // The rest give the plain aim along z, seen here as 0 in both x and y.
    float const afExpectedX[] = {1, 0, 0, 0, 0, 0, 1, 0, 0};
    float const afExpectedY[] = {0, 0, 0, 0, 0, 0, 0, 1, 0};
    for (unsigned int u = 0; u < 9; ++u)
    {
        SCOPED_TRACE(u);
        EXPECT_FLOAT_EQ(afExpectedX[u], xTank.GetAimDirection(u).x);
        EXPECT_FLOAT_EQ(afExpectedY[u], xTank.GetAimDirection(u).y);
    }
    EXPECT_TRUE(xTank.IsMGGunnerActive());
    // While the commander is up, the machine gunner is not active.
    xTank.SetEmergeCommander(true);
    EXPECT_FALSE(xTank.IsMGGunnerActive());
    Tolva_Message xMessage{};
    xMessage.usMsgID = ZT_ServerVehicle_Tank::kusMsgDontTurnToThreat;
    EXPECT_TRUE(xTank.HandleMessage(&xMessage));
    EXPECT_FALSE(xTank.GetTurnToThreat());
    xMessage.usMsgID = ZT_ServerVehicle_Tank::kusMsgTurnToThreat;
    EXPECT_TRUE(xTank.HandleMessage(&xMessage));
    EXPECT_TRUE(xTank.GetTurnToThreat());
}

TEST_F(ZTCombatVehicleKinds, TankTrackHitFromItsOwnSideAsksForThatTracksAnimation)
{
    // The side test compares the sideways part of the hit's direction with the cosine of the
    // blueprint's angle. At 70 degrees that is 0.342: a hit at (5, 0, 0.5) gives 0.995 and passes,
    // one at (1, 0, 5) gives 0.196 and fails. At 90 degrees the cosine is about 0, so (0.5, 0, -5)
    // with 0.0995 passes even from behind. The left track uses the opposite sign.
    struct Case
    {
        float fAngle;                 // blueprint's side-hit angle in degrees
        unsigned int uTrack;
        Tolva_Vector_3 xHit;          // the tank sits at the origin facing +Z, +X its right
        unsigned int uAnim;           // 0: nothing sent
    } const axCases[] = {
        {70.0f, ZT_ServerVehicle_Tank::kuRightTrack, {5.0f, 0.0f, 0.5f}, 0xA11u},
        {70.0f, ZT_ServerVehicle_Tank::kuLeftTrack, {-5.0f, 0.0f, 0.5f}, 0xB22u},
        {70.0f, ZT_ServerVehicle_Tank::kuLeftTrack, {5.0f, 0.0f, 0.5f}, 0},      // left track hit from the right
        {70.0f, ZT_ServerVehicle_Tank::kuRightTrack, {1.0f, 0.0f, 5.0f}, 0},     // straight ahead
        {70.0f, ZT_ServerVehicle_Tank::kuRightTrack, {0.5f, 0.0f, -5.0f}, 0},    // behind
        {90.0f, ZT_ServerVehicle_Tank::kuRightTrack, {0.5f, 0.0f, -5.0f}, 0xA11u},
        {70.0f, 0x9FBB3E81u, {5.0f, 0.0f, 0.0f}, 0},                              // not a track
    };
    // One blueprint per side-hit angle.
    for (unsigned int uAngle : {70u, 90u})
    {
        Tolva_Blueprint& rxBlueprint = tolva_testblueprints::Add(Vehicle::kuBlueprintTypeHash, kuBlueprint + uAngle);
        tolva_testblueprints::Set(rxBlueprint, ZT_ServerVehicle_Tank::kuParamRightTrackAnim, 0xA11u);
        tolva_testblueprints::Set(rxBlueprint, ZT_ServerVehicle_Tank::kuParamLeftTrackAnim, 0xB22u);
        tolva_testblueprints::Set(rxBlueprint, ZT_ServerVehicle_Tank::kuParamSideHitAngle, static_cast<float>(uAngle));
    }
    {
        ZT_ServerVehicle_Tank xDefault(11073);
        // Before a blueprint is read the cosine is a fixed 0.34; afterwards it is worked out from
        // the angle, and cos 70 is 0.3420. The close tolerance below tells the two apart.
        EXPECT_FLOAT_EQ(0.34f, xDefault.GetSideHitCosine());
        xDefault.SetBlueprintHashes(Vehicle::kuBlueprintTypeHash, kuBlueprint + 70u);
        xDefault.InitFromBlueprint();
        EXPECT_NEAR(0.3420f, xDefault.GetSideHitCosine(), 1e-4f);
        // The blueprint made above has no value for this, so the delay remains at 1 second after
        // InitFromBlueprint.
        EXPECT_FLOAT_EQ(1.0f, xDefault.GetThreatReactionDelay());
    }
    for (Case const& c : axCases)
    {
        SCOPED_TRACE(testing::Message() << c.fAngle << " " << c.xHit.x << "," << c.xHit.z);
        ZT_ServerVehicle_Tank xTank(11074);
        // Gives the tank a client half with the same guid, so that what is sent to it lands in the
        // log.
        auto const pxClient = std::make_unique<Tolva_TestNetwork::LoggingClient>(11074u);
        xTank.SetBlueprintHashes(Vehicle::kuBlueprintTypeHash, kuBlueprint + static_cast<unsigned int>(c.fAngle));
        xTank.InitFromBlueprint();
        // Cleared after the set-up, so the log holds just what the track hit causes.
        Tolva_TestNetwork::g_xLog.clear();
        // The return value says whether an animation was asked for, and has to agree with the log
        // below.
        EXPECT_EQ(c.uAnim != 0, xTank.HandleSpecificAttachmentDestroyedResponse(c.uTrack, c.xHit));
        std::vector<std::string> axExpected;
        if (c.uAnim != 0)
            axExpected.push_back("client entity 32982 to 2 about 11074");
        EXPECT_EQ(axExpected, Tolva_TestNetwork::g_xLog);
    }
}

TEST_F(ZTCombatVehicleKinds, TankClientTakesItsFieldsForItsHandlerAndItsTracksTurn)
{
    ZT_ClientVehicle_Tank xTank(11075);
    ZT_Message_Tank_ClientUpdate xUpdate;
    xUpdate.xVehicle.fSpeed = 4.0f;
    xUpdate.xVehicle.uMovementState = 1;
    xUpdate.xVehicle.fTrackDrive = 0.5f;
    xUpdate.xTurretAnim.fTime = 0.75f;
    xUpdate.xTurretAnim.uLeft = 1;
    xUpdate.xMGAimDirection = Tolva_Vector_3(0.0f, 0.0f, 1.0f);
    xUpdate.xTurretAimDirection = Tolva_Vector_3(0.0f, 1.0f, 0.0f);
    xUpdate.uBits = 1;
    Tolva_Message xMessage{};
    // 168 is the message the server kinds use for their client updates; the size of the payload
    // then tells which record it carries.
    xMessage.usMsgID = 168;
    xMessage.uEntityGuid = 11075;
    // The message points at the local record without owning it, so changing xUpdate further down
    // changes what the next HandleMessage reads.
    xMessage.pData = &xUpdate;
    xMessage.uDataSize = sizeof xUpdate;
    EXPECT_TRUE(xTank.HandleMessage(&xMessage));
    EXPECT_EQ(1u, xTank.GetNumClientUpdatesTaken());
    ZT_Vehicle_AnimationKindState const& rxState = xTank.GetAnimationKindState();
    EXPECT_FLOAT_EQ(0.75f, rxState.fTurretAnimationEndTime);
    EXPECT_TRUE(rxState.bTurretTurnsLeft);
    EXPECT_FLOAT_EQ(1.0f, rxState.xMGAim.z);
    EXPECT_FLOAT_EQ(1.0f, rxState.xTurretAim.y);
    // Bit 0 of uBits arrives as the kind flag.
    EXPECT_TRUE(xTank.GetKindFlag());
    // Turning, the sides run from the received turn rate, not 0.
    EXPECT_NEAR(0.5f * 0.63661975f, xTank.GetLeftSideVelocity(), 1e-6f);
    // The sides run at equal speeds in opposite directions, 0.5 * 0.63661975 = 0.318 each way, so
    // the tank turns on the spot; the speed of 4 does not enter.
    EXPECT_NEAR(-0.5f * 0.63661975f, xTank.GetRightSideVelocity(), 1e-6f);
    // A common-record update alone leaves the tank's own fields.
    xMessage.uDataSize = sizeof(ZT_Message_Vehicle_ClientUpdate);
    // The pointer still leads to the full tank record, but the size now covers the common part
    // alone. The new time of 0.25 must not be read, so the end time stays 0.75.
    xUpdate.xTurretAnim.fTime = 0.25f;
    EXPECT_TRUE(xTank.HandleMessage(&xMessage));
    EXPECT_FLOAT_EQ(0.75f, xTank.GetTurretAnimEndTime());
    // 0x80F0: no payload or a short one does nothing; no blueprint effect, nothing.
    Tolva_Message xEffect{};
    xEffect.usMsgID = ZT_ClientVehicle_Tank::kusMsgMarkerEffect;
    // Handled but too short to use. The empty effect list at the end shows that neither this nor
    // the message without a payload created anything.
    unsigned char acShort[2] = {1, 0};
    EXPECT_TRUE(xTank.HandleMessage(&xEffect));
    xEffect.pData = acShort;
    xEffect.uDataSize = sizeof acShort;
    EXPECT_TRUE(xTank.HandleMessage(&xEffect));
    EXPECT_TRUE(m_xEffects.auEffects.empty());
}

// ---- Goliath -----------------------------------------------------------------

TEST_F(ZTCombatVehicleKinds, GoliathTellsItsOperatorAndIsDriverlessWithoutHim)
{
    ZT_ServerVehicle_Goliath xGoliath(11076);
    EXPECT_TRUE(xGoliath.IsDriverDead());   // operator 999
    EXPECT_EQ(0u, xGoliath.CountPassengers(false));
    xGoliath.SetOperatorGuid(11077);
    // The operator is looked up by guid at the time of sending, so one who has not been made yet
    // is passed over without harm.
    xGoliath.OnEntityActivate();            // no such actor: nothing sent
    RecordingActor xOperator(11077);
    EXPECT_FALSE(xGoliath.IsDriverDead());
    xGoliath.OnEntityActivate();
    xGoliath.OnEntityDeactivate();
    // Activating the vehicle sends the operator message 3 and deactivating it message 4. The list
    // has just these two, so the earlier activation left nothing behind for him.
    EXPECT_EQ((std::vector<unsigned short>{3, 4}), xOperator.ausMessages);
    // The Goliath has no driver of its own to kill: it is driverless once its operator is dead,
    // just as when he does not exist.
    xOperator.SetHealth(0.0f);
    EXPECT_TRUE(xGoliath.IsDriverDead());
}

TEST_F(ZTCombatVehicleKinds, GoliathMirrorsItsBrainsSearchUntilDestroyed)
{
    // Made through the factory and not by the constructor, because this test needs the brain that
    // the next lines check for. The pointer owns the entity; pxGoliath only borrows it.
    std::unique_ptr<Tolva_Entity_Server> pxEntity(ZT_ServerVehicle_Goliath::Create(11076));
    auto* const pxGoliath = dynamic_cast<ZT_ServerVehicle_Goliath*>(pxEntity.get());
    ASSERT_NE(nullptr, pxGoliath);
    ASSERT_NE(nullptr, pxGoliath->GetBrain());
    m_xNeighbours.bBrainSearches = true;
    // Update copies the brain's answer into the vehicle's own flag.
    pxGoliath->Update();
    EXPECT_TRUE(pxGoliath->IsSearchingForThreat());
    pxGoliath->GetSavedForChange().bDestroyed = true;
    // The brain's answer changes after the vehicle is destroyed, yet the flag stays true: Update
    // no longer copies it. Changing the answer is what makes this visible.
    m_xNeighbours.bBrainSearches = false;
    pxGoliath->Update();
    EXPECT_TRUE(pxGoliath->IsSearchingForThreat());
}

TEST_F(ZTCombatVehicleKinds, GoliathRecordReadsItsThreeVersions)
{
    // Version 1 has no operator, so reading it replaces the preset 7 with no guid. Version 2 adds
    // the operator at the end, and version 3 drops the 30 bytes before the movement block. The
    // shortened version 3 and the unknown version 4 leave the 7 in place.
    struct Case
    {
        unsigned int uVersion;
        Bytes acTail;
        bool bRead;
        unsigned int uOperator;
    };
    Case const axCases[] = {
        {1, Out().U8(0).U8(1).Zeros(30).Block().F32(0.0f).ac, true, Vehicle::kuNoGuid},
        {2, Out().U8(0).U8(1).Zeros(30).Block().F32(0.0f).U32(55).ac, true, 55},
        {3, Out().U8(0).U8(1).Block().F32(0.0f).U32(56).ac, true, 56},
        {3, Out().U8(0).U8(1).Block().ac, false, 7},
        {4, Out().U8(0).U8(1).Block().F32(0.0f).U32(56).ac, false, 7},
    };
    for (Case const& c : axCases)
    {
        SCOPED_TRACE(c.uVersion);
        ZT_ServerVehicle_Goliath xGoliath(11076);
        xGoliath.SetOperatorGuid(7);
        EXPECT_EQ(c.bRead, Load(xGoliath, KindRecord(c.uVersion, c.acTail)));
        EXPECT_EQ(c.uOperator, xGoliath.GetOperatorGuid());
        // The tails start with 0 for stop and 1 for searching, the opposite of a new Goliath's
        // values, so both flags change when the record is read and neither does when it is
        // refused.
        EXPECT_EQ(c.bRead, xGoliath.IsSearchingForThreat());
        EXPECT_EQ(!c.bRead, xGoliath.GetStopForThreat());
    }
    ZT_ServerVehicle_Goliath xGoliath(11076);
    xGoliath.SetOperatorGuid(57);
    ZT_ServerVehicle_Goliath xCopy(11077);
    ASSERT_TRUE(Load(xCopy, Saved(xGoliath)));
    EXPECT_EQ(Saved(xGoliath), Saved(xCopy));
}

// ---- Half-track ----------------------------------------------------------------

TEST_F(ZTCombatVehicleKinds, HalfTrackStopsForThreatsOnlyWithItsCrewOfTwoOutsideSurvival)
{
    // Stopping needs three things together: exactly two aboard, no survival game and the flag set.
    // Unloading when hit needs at least three aboard and ignores survival, so a row with six
    // aboard in survival does not stop for threats but still unloads.
    struct Case
    {
        unsigned int uAboard;
        bool bSurvival;
        bool bFlag;
        bool bStops;
        bool bDismountsOnDamage;
    } const axCases[] = {
        {2, false, true, true, false}, {2, false, false, false, false}, {2, true, true, false, false}, {1, false, true, false, false},
        {3, false, true, false, true}, {6, false, true, false, true},   {6, true, true, false, true},
    };
    for (Case const& c : axCases)
    {
        SCOPED_TRACE(testing::Message() << c.uAboard << " aboard, survival " << c.bSurvival);
        m_xNeighbours.bSurvival = c.bSurvival;
        ZT_ServerVehicle_HalfTrack xHalfTrack(11078);
        // No actors with these guids exist; the crew is counted by filled seats, not by living
        // people.
        for (unsigned int u = 0; u < c.uAboard; ++u)
            xHalfTrack.SetPassengerGuid(u, 600 + u);
        xHalfTrack.SetStopForThreat(c.bFlag);
        EXPECT_EQ(c.bStops, xHalfTrack.GetStopForThreat());
        EXPECT_EQ(!c.bSurvival, xHalfTrack.GetShouldDismountPassengersOnPlayerAcquired());
        // Only a damageable half-track stops and unloads when hit.
        EXPECT_FALSE(xHalfTrack.ShouldStopAndDismountPassengersOnTakingDamage());
        Tolva_Message xDamageable{};
        unsigned char ucOn = 1;
        xDamageable.usMsgID = Vehicle::kusMsgSetDamageable;
        xDamageable.pData = &ucOn;
        xDamageable.uDataSize = 1;
        // The same question is asked before and after this message, so the first answer shows that
        // the crew's size is not enough by itself.
        xHalfTrack.HandleMessage(&xDamageable);
        EXPECT_EQ(c.bDismountsOnDamage, xHalfTrack.ShouldStopAndDismountPassengersOnTakingDamage());
        if (c.bDismountsOnDamage)
        {
            // The crew's stop-and-dismount unloads through the half-track's own rule: the driver stays.
            m_xNeighbours.uDismountBits = 0;
            // The request is not overridden by the test's neighbours, so the base class's code
            // runs. It comes back to the half-track's own unloading, which ends in the overridden
            // SetPassengersToDismount, where the bits are noted.
            ZT_Vehicle_Neighbours::Get().RequestStopAndDismountAllPassengers(xHalfTrack, true);
            // 0x3FE is binary 1111111110: bits 1 to 9 are set and bit 0, the driver's seat, is
            // clear.
            EXPECT_EQ(0x3FEu, m_xNeighbours.uDismountBits);
            EXPECT_TRUE(xHalfTrack.GetSaved().bDismountOrdered);
        }
        // This flag switches the unloading off, even with enough aboard and the vehicle
        // damageable.
        xHalfTrack.GetHalfTrackSavedForChange().bReservedFlag = true;
        EXPECT_FALSE(xHalfTrack.ShouldStopAndDismountPassengersOnTakingDamage());
    }
}

TEST_F(ZTCombatVehicleKinds, HalfTrackUnloadsAllButTheDriverAndKillsHimOnce)
{
    ZT_ServerVehicle_HalfTrack xHalfTrack(11078);
    xHalfTrack.DismountAllPassengers();
    EXPECT_EQ(0x3FEu, m_xNeighbours.uDismountBits);
    // Both start true so that the false for seat 1 has to be written by the call. The call for
    // seat 2 then starts from false and has to write true.
    bool bFirst = true, bSecond = true;
    xHalfTrack.GetPassengerExitDoorLocation(1, bFirst, bSecond);
    EXPECT_FALSE(bFirst || bSecond);
    xHalfTrack.GetPassengerExitDoorLocation(2, bFirst, bSecond);
    EXPECT_TRUE(bFirst && bSecond);
    EXPECT_FLOAT_EQ(0.5f, ZT_ClientVehicle_HalfTrack(11079).GetMGHorizontalParametricTime());
    // No driver actor in seat 0: only the flag is set.
    xHalfTrack.SetPassengerGuid(0, 0);
    // The shot names its source, but the killing is recorded on the vehicle even though there is
    // no driver actor to damage.
    ZT_EntityDamage_RequestVictim xShot;
    xShot.m_uSourceGuid = 11070;
    xHalfTrack.KillDriver(xShot);
    EXPECT_TRUE(xHalfTrack.GetSaved().bDriverKilled);
    // With nobody in seat 1 the gunner counts as dead; seating a living actor there is enough to
    // change the answer, without a flag to reset.
    EXPECT_TRUE(xHalfTrack.IsMGGunnerDead());
    RecordingActor xGunner(11071);
    xHalfTrack.SetPassengerGuid(1, 11071);
    EXPECT_FALSE(xHalfTrack.IsMGGunnerDead());
    // The reserved timer runs down with the game's time.
    Tolva_TimersTestAccess::SetGameTime(0.25f);
    xHalfTrack.Update();
    // The timer starts at 0 and is not held there: 0 - 0.25 = -0.25.
    EXPECT_FLOAT_EQ(-0.25f, xHalfTrack.GetHalfTrackSaved().fReservedTimer);
}

TEST_F(ZTCombatVehicleKinds, HalfTrackRecordReadsItsSeatsByVersion)
{
    struct Case
    {
        char const* szName;
        unsigned int uVersion;
        Bytes acTail;
        bool bRead;
        // The first and the last of the six seats, enough to show where reading stopped. All six
        // hold 7 beforehand, so a 7 in seat 5 means that the record had no entry for it.
        unsigned int uSeat0, uSeat5;
        bool bDismountFlag;
    };
    Out xSix;
    for (unsigned int u = 0; u < 6; ++u)
        xSix.U32(20 + u);
    // Puts the six uncounted guids, 20 to 25, in front of whatever the version adds, so seat 0
    // becomes 20 and seat 5 becomes 25. The argument is taken by value and the shared six are
    // copied, so the cases do not affect each other.
    auto Six = [&](Out xMore) {
        Bytes ac = xSix.ac;
        ac.insert(ac.end(), xMore.ac.begin(), xMore.ac.end());
        return ac;
    };
    // Versions 1, 5 and 7 turn the dismount flag on, and version 10 leaves it false here. With
    // eight seats, guids 36 and 37 have to be read past although there is no room for them, or the
    // fields behind them would be read from the wrong place. The huge count is refused before any
    // seat changes.
    Case const axCases[] = {
        {"v1 six guids and a byte", 1, Six(Out().U8(0)), true, 20, 25, true},
        {"v5", 5, Six(Out().U8(0).U8(0).Zeros(10).F32(1.0f).U8(1)), true, 20, 25, true},
        {"v7 counted", 7, Out().U32(1).U32(50).U8(0).U8(1).Zeros(10).F32(1.0f).U8(0).U8(0).ac, true, 50, 7, true},
        {"v10 eight seats keep six", 10, Out().U32(8).U32(30).U32(31).U32(32).U32(33).U32(34).U32(35).U32(36).U32(37).U8(0).U8(1).F32(2.0f)
                                             .U8(0).U8(0).U8(1).U8(0).ac,
         true, 30, 35, false},
        {"v10 two seats", 10, Out().U32(2).U32(40).U32(41).U8(0).U8(1).F32(2.0f).U8(0).U8(0).U8(1).U8(0).ac, true, 40, 7, false},
        {"v10 count past the end", 10, Out().U32(0x40000000u).U32(40).ac, false, 7, 7, false},
        {"v11 unknown", 11, Six(Out()), false, 7, 7, false},
    };
    for (Case const& c : axCases)
    {
        SCOPED_TRACE(c.szName);
        ZT_ServerVehicle_HalfTrack xHalfTrack(11078);
        for (unsigned int u = 0; u < 6; ++u)
            xHalfTrack.SetPassengerGuid(u, 7);
        // Set to false first, so that the true expected of the older versions has to come from the
        // load.
        xHalfTrack.SetShouldDismountPassengersOnPlayerAcquired(false);
        EXPECT_EQ(c.bRead, Load(xHalfTrack, KindRecord(c.uVersion, c.acTail)));
        EXPECT_EQ(c.uSeat0, xHalfTrack.GetPassengerGuid(0));
        EXPECT_EQ(c.uSeat5, xHalfTrack.GetPassengerGuid(5));
        EXPECT_EQ(c.bDismountFlag, xHalfTrack.GetHalfTrackSaved().bDismountOnPlayerAcquired);
        EXPECT_EQ(c.bRead, !ConsoleSaid(L"Half-track"));
    }
    ZT_ServerVehicle_HalfTrack xSource(11078);
    xSource.SetPassengerGuid(3, 88);
    xSource.SetMainGunnerKilled(true);
    ZT_ServerVehicle_HalfTrack xCopy(11079);
    ASSERT_TRUE(Load(xCopy, Saved(xSource)));
    // Unlike the tank's commander, the seats are restored, so the copy matches without any help.
    EXPECT_EQ(Saved(xSource), Saved(xCopy));
}

// ---- Armoured car ------------------------------------------------------------------

TEST_F(ZTCombatVehicleKinds, ArmouredCarCrewByTypeAndItsMachineGunnersViewport)
{
    // Type 2 has a crew of two and type 11 a third man at the machine gun. In the second row his
    // viewport is destroyed on a type 2 car, but only the driver is taken off: 2 - 1 = 1. In the
    // fourth the gunner and he both go: 3 - 2 = 1.
    struct Case
    {
        int iType;
        bool bDriverKilled, bGunnerKilled, bMGKilled;
        unsigned int uAll, uLiving;
    } const axCases[] = {
        {2, false, false, false, 2, 2}, {2, true, false, true, 2, 1}, {11, false, false, false, 3, 3},
        {11, false, true, true, 3, 1},  {11, true, true, true, 3, 0},
    };
    for (int iType : {2, 11})
        tolva_testblueprints::Set(tolva_testblueprints::Add(Vehicle::kuBlueprintTypeHash, kuBlueprint + iType), Vehicle::kuParamVehicleType,
                                  iType);
    for (Case const& c : axCases)
    {
        SCOPED_TRACE(testing::Message() << "type " << c.iType);
        ZT_ServerVehicle_ArmouredCar xCar(11070);
        xCar.SetBlueprintHashes(Vehicle::kuBlueprintTypeHash, kuBlueprint + c.iType);
        xCar.InitFromBlueprint();
        EXPECT_FALSE(xCar.GetStopForThreat());
        EXPECT_EQ(c.iType == 11, xCar.HasMGGunner());
        xCar.GetSavedForChange().bDriverKilled = c.bDriverKilled;
        xCar.SetMainGunnerKilled(c.bGunnerKilled);
        if (c.bMGKilled)
        {
            ZT_EntityDamage_RequestVictim xShot;
            // The main gunner's weak spot is not answered by this handler, which returns false and
            // leaves the machine gunner to the next call.
            EXPECT_FALSE(xCar.HandleViewportDestroyed(xShot, Vehicle::kuWeakSpotMainGunner));
            EXPECT_TRUE(xCar.HandleViewportDestroyed(xShot, ZT_ServerVehicle_ArmouredCar::kuWeakSpotMGViewport));
            EXPECT_FALSE(xCar.IsMGGunnerActive());
            // Losing the viewport marks the view cones for recounting, and the mark stays until
            // UpdateNumViewCones has run.
            EXPECT_TRUE(xCar.AreViewConesDirty());
            xCar.UpdateNumViewCones();
            EXPECT_FALSE(xCar.AreViewConesDirty());
        }
        EXPECT_EQ(c.uAll, xCar.CountPassengers(false));
        EXPECT_EQ(c.uLiving, xCar.CountPassengers(true));
    }
    ZT_ServerVehicle_ArmouredCar xCar(11071);
    xCar.SetTurretAimDirection(Tolva_Vector_3(1.0f, 0.0f, 0.0f));
    xCar.SetAimDirection(Tolva_Vector_3(0.0f, 1.0f, 0.0f));
    // Category 7 follows the turret on the armoured car, where the tank answers with its machine
    // gun's aim.
    EXPECT_FLOAT_EQ(1.0f, xCar.GetAimDirection(7).x);
    EXPECT_FLOAT_EQ(1.0f, xCar.GetAimDirection(3).y);
    // Each accessor owns its one bit of the flag word.
    xCar.SetIsHatchOpen(true);
    xCar.SetIsSearchingForThreat(true);
    xCar.SetCommanderKilled(true);
    // The whole word is compared, so a setter that touched a neighbouring bit would fail here as
    // well as one that missed its own.
    EXPECT_EQ(ZT_ServerVehicle_ArmouredCar::kuFlagHatchOpen | ZT_ServerVehicle_ArmouredCar::kuFlagSearchingForThreat |
                  ZT_ServerVehicle_ArmouredCar::kuFlagCommanderKilled,
              xCar.GetFlags());
}

TEST_F(ZTCombatVehicleKinds, ArmouredCarRecordReadsItsFlagWordOnlyFromVersionSix)
{
    // 0x40 is the view slot bit set before each load. The tails of versions 2 and 4 end in a zero
    // word; taking it for the flags would clear that bit. Version 6 replaces the word as a whole,
    // so 0xA1 comes back without the 0x40. Refused records leave it as it was.
    struct Case
    {
        unsigned int uVersion;
        Bytes acTail;
        bool bRead;
        unsigned int uFlags;
    };
    Case const axCases[] = {
        {1, {}, true, 0x40u},
        {2, Out().U8(0).U32(5).U32(0).ac, true, 0x40u},
        {4, Out().U8(0).U32(2).U32(5).U32(6).U32(0).ac, true, 0x40u},
        {6, Out().U32(1).U32(5).U32(0xA1u).ac, true, 0xA1u},
        {6, Out().U32(3).U32(5).U32(6).U32(7).U32(0xA2u).ac, true, 0xA2u},
        {6, Out().U32(0x40000000u).U32(5).ac, false, 0x40u},
        {6, Out().U32(1).U32(5).ac, false, 0x40u},
        {7, Out().U32(1).U32(5).U32(0xA1u).ac, false, 0x40u},
    };
    for (Case const& c : axCases)
    {
        SCOPED_TRACE(testing::Message() << "version " << c.uVersion << " bytes " << c.acTail.size());
        ZT_ServerVehicle_ArmouredCar xCar(11070);
        xCar.SetIsMainGunnerViewSlotOpen(true);
        EXPECT_EQ(c.bRead, Load(xCar, KindRecord(c.uVersion, c.acTail)));
        EXPECT_EQ(c.uFlags, xCar.GetFlags());
        // The records list guids from 5 upwards, but they are read past and seat 0 stays empty.
        EXPECT_EQ(Vehicle::kuNoGuid, xCar.GetPassengerGuid(0));
        EXPECT_EQ(c.bRead, !ConsoleSaid(L"Armoured car"));
    }
}

TEST_F(ZTCombatVehicleKinds, ArmouredCarAndHalfTrackClientsTakeTheirRecords)
{
    ZT_ClientVehicle_ArmouredCar xCar(11072);
    ZT_Message_ArmouredCar_ClientUpdate xCarUpdate;
    xCarUpdate.xSteering.fMovementAngle = 0.5f;
    // This velocity from the steering part is what the client reports as its own velocity.
    xCarUpdate.xSteering.xBrainVelocity = Tolva_Vector_3(2.0f, 0.0f, 0.0f);
    xCarUpdate.xTurretAnim.fTime = 0.3f;
    xCarUpdate.xMGAimDirection = Tolva_Vector_3(0.0f, 0.0f, 1.0f);
    Tolva_Message xMessage{};
    xMessage.usMsgID = 168;
    xMessage.pData = &xCarUpdate;
    xMessage.uDataSize = sizeof xCarUpdate;
    EXPECT_TRUE(xCar.HandleMessage(&xMessage));
    EXPECT_FLOAT_EQ(0.5f, xCar.GetMovementAngle());
    EXPECT_FLOAT_EQ(2.0f, xCar.GetVelocityVector().x);
    EXPECT_FLOAT_EQ(0.3f, xCar.GetAnimationKindState().fTurretAnimationEndTime);
    EXPECT_FLOAT_EQ(1.0f, xCar.GetAnimationKindState().xMGAim.z);
    ZT_ClientVehicle_HalfTrack xHalfTrack(11073);
    ZT_Message_HalfTrack_ClientUpdate xTrackUpdate;
    xTrackUpdate.xSteering.fMovementAngle = -0.5f;
    xTrackUpdate.xTurretAimDirection = Tolva_Vector_3(0.0f, 1.0f, 0.0f);
    xTrackUpdate.xTurretAnim.uLeft = 1;
    xMessage.pData = &xTrackUpdate;
    // Pointer and size have to be changed together: the message is reused, and the size is what
    // marks the payload as a complete half-track record.
    xMessage.uDataSize = sizeof xTrackUpdate;
    EXPECT_TRUE(xHalfTrack.HandleMessage(&xMessage));
    EXPECT_FLOAT_EQ(-0.5f, xHalfTrack.GetMovementAngle());
    EXPECT_FLOAT_EQ(1.0f, xHalfTrack.GetAnimationKindState().xTurretAim.y);
    EXPECT_TRUE(xHalfTrack.GetAnimationKindState().bTurretTurnsLeft);
}

// The turret pair (and the tank's kind flag) follow the vehicle's create
// stream; a stream cut short there is refused with a console line.
TEST_F(ZTCombatVehicleKinds, CreateStreamsCarryTheTurretPair)
{
    ZT_ServerVehicle_Tank xTank(11076);
    xTank.SetTimeToPlayTurretAnimUntil(0.5f);
    xTank.SetTurretAnimDirectionIsLeft(true);
    // Flag B on the server is what the client knows as its kind flag.
    xTank.GetTankSavedForChange().bFlagB = true;
    Tolva_Chunk_Memory_Stream xStream(4096u);
    xTank.WriteToClientCreateStream(xStream);
    {
        ZT_ClientVehicle_Tank xClient(11076);
        Tolva_Chunk_Memory_Stream xIn(xStream.GetBuffer(), xStream.GetPosition());
        ASSERT_TRUE(xClient.ReadFromClientCreateStream(xIn, 0.0f));
        EXPECT_FLOAT_EQ(0.5f, xClient.GetAnimationKindState().fTurretAnimationEndTime);
        EXPECT_TRUE(xClient.GetTurretAnimTurnsLeft());
        EXPECT_TRUE(xClient.GetKindFlag());
        // The client has to read exactly what the server wrote; a remainder would mean that the
        // two halves disagree about the layout.
        EXPECT_EQ(xStream.GetPosition(), xIn.GetPosition());
    }
    ZT_ClientVehicle_Tank xShort(11077);
    // One byte less cuts into the tank's part at the very end, after the common vehicle data has
    // been read without trouble.
    Tolva_Chunk_Memory_Stream xIn(xStream.GetBuffer(), xStream.GetPosition() - 1);
    EXPECT_FALSE(xShort.ReadFromClientCreateStream(xIn, 0.0f));
    EXPECT_FALSE(xShort.GetKindFlag());
    EXPECT_TRUE(ConsoleSaid(L"turret create data cut short"));
    ZT_ServerVehicle_HalfTrack xHalfTrack(11078);
    xHalfTrack.SetTurretAnimDirectionIsLeft(true);
    Tolva_Chunk_Memory_Stream xTrackStream(4096u);
    xHalfTrack.WriteToClientCreateStream(xTrackStream);
    ZT_ClientVehicle_HalfTrack xClient(11078);
    Tolva_Chunk_Memory_Stream xTrackIn(xTrackStream.GetBuffer(), xTrackStream.GetPosition());
    ASSERT_TRUE(xClient.ReadFromClientCreateStream(xTrackIn, 0.0f));
    EXPECT_TRUE(xClient.GetTurretAnimTurnsLeft());
}

// The tracked kinds put their model where the create stream says at once
// (the armoured car leaves it to the smoothing); the tank smooths its pose
// over three samples.
namespace
{
// Sends a server vehicle's create data to a client of the same kind and looks at two positions:
// the entity's, which follows the stream for all kinds, and the model's, which does so at once
// only for kinds expected to place it.
template <class Server, class Client>
void ExpectModelPlacedFromTheCreateStream(unsigned int uGuid, bool bPlacedAtOnce, char const* pcName)
{
    SCOPED_TRACE(pcName);
    Tolva_Vector_3 const xAt(12.0f, 1.5f, -7.0f);
    Server xServer(uGuid);
    xServer.SetPosition(xAt);
    xServer.SetSkinID(0, Tolva_GetHashID("combat_vehicle_skin"));
    Tolva_Chunk_Memory_Stream xStream(4096u);
    xServer.WriteToClientCreateStream(xStream);
    Client xClient(uGuid);
    // The model already shows that skin at the origin.
    xClient.GetRenderInstance().SetSkinAndAnimID(Tolva_GetHashID("combat_vehicle_skin"), 0u, 0, 0.0f, Tolva_Vector_3(), Tolva_Matrix_3x3());
    Tolva_Chunk_Memory_Stream xIn(xStream.GetBuffer(), xStream.GetPosition());
    ASSERT_TRUE(xClient.ReadFromClientCreateStream(xIn, 0.0f));
    // Checked first, so that a model left at the origin further down means the kind left it there
    // and not that the position never arrived.
    ASSERT_FLOAT_EQ(xAt.x, xClient.GetCurrentPosition().x);
    ASSERT_NE(nullptr, xClient.GetAnimation());
    Tolva_Vector_3 const& rxModel = xClient.GetAnimation()->GetPosition();
    // A model that is not placed at once still stands at the origin, where it was put before the
    // read.
    EXPECT_FLOAT_EQ(bPlacedAtOnce ? xAt.x : 0.0f, rxModel.x);
    EXPECT_FLOAT_EQ(bPlacedAtOnce ? xAt.z : 0.0f, rxModel.z);
}
} // namespace

TEST_F(ZTCombatVehicleKinds, TrackedKindsPlaceTheirModelAtOnceAndTheTankSmoothsOverThree)
{
    // The resource system comes up before the animation system and goes down after it. The skin
    // has to be made before the helper runs, because both the server's data and the client's model
    // refer to it by the hash of its name.
    Tolva_Resource_System::Initialise();
    Tolva_Animation_System::Initialise();
    Tolva_Animation_System::Test_Reset();
    Tolva_Hierarchy_Skin* pxSkin = nullptr;
    ASSERT_TRUE(Tolva_Animation_System::NewSkin("combat_vehicle_skin", pxSkin));
    ExpectModelPlacedFromTheCreateStream<ZT_ServerVehicle_Tank, ZT_ClientVehicle_Tank>(11090, true, "tank");
    ExpectModelPlacedFromTheCreateStream<ZT_ServerVehicle_Goliath, ZT_ClientVehicle_Goliath>(11091, true, "Goliath");
    ExpectModelPlacedFromTheCreateStream<ZT_ServerVehicle_HalfTrack, ZT_ClientVehicle_HalfTrack>(11092, true, "half-track");
    ExpectModelPlacedFromTheCreateStream<ZT_ServerVehicle_GunEmplacement, ZT_ClientVehicle_GunEmplacement>(11093, true, "emplacement");
    ExpectModelPlacedFromTheCreateStream<ZT_ServerVehicle_ArmouredCar, ZT_ClientVehicle_ArmouredCar>(11094, false, "armoured car");
    ZT_ClientVehicle_Tank const xTank(11095);
    ZT_ClientVehicle_ArmouredCar const xCar(11096);
    ASSERT_NE(nullptr, xTank.GetInterpolator());
    // The tank's pose is smoothed over three samples where the armoured car keeps two.
    EXPECT_EQ(3u, xTank.GetInterpolator()->GetTotalEntries());
    EXPECT_EQ(2u, xCar.GetInterpolator()->GetTotalEntries());
    Tolva_Animation_System::Test_Reset();
    Tolva_Animation_System::Shutdown();
    Tolva_ChunkLoading_System::UnregisterAllHandlers();
    Tolva_Resource_System::Shutdown();
}

// The server kinds' records reach the client halves through message 168.
TEST_F(ZTCombatVehicleKinds, ServerKindsFillTheirOwnClientUpdateFields)
{
    ZT_ServerVehicle_ArmouredCar xCar(11074);
    xCar.SetTimeToPlayTurretAnimUntil(0.4f);
    xCar.SetMGAimDirection(Tolva_Vector_3(0.0f, 1.0f, 0.0f));
    // The client has to exist before the update is made, because the message is delivered within
    // the call; the count of 1 right after it shows that.
    ZT_ClientVehicle_ArmouredCar xClient(11074);
    xCar.MakeClientUpdateMessage();
    EXPECT_EQ(1u, xClient.GetNumClientUpdatesTaken());
    EXPECT_FLOAT_EQ(0.4f, xClient.GetTurretAnimEndTime());
    EXPECT_FLOAT_EQ(1.0f, xClient.GetMGAimDirection().y);
    ZT_ServerVehicle_Tank xTank(11075);
    xTank.SetTurretAnimDirectionIsLeft(true);
    xTank.GetTankSavedForChange().bFlagB = true;
    ZT_ClientVehicle_Tank xTankClient(11075);
    xTank.MakeClientUpdateMessage();
    EXPECT_TRUE(xTankClient.GetTurretAnimTurnsLeft());
    EXPECT_TRUE(xTankClient.GetKindFlag());
}

// ---- The frame hash -------------------------------------------------------------

// The world's hash changes with a kind's own saved fields and its seats, and
// comes back when they do.
TEST_F(ZTCombatVehicleKinds, TheFrameHashTakesEachKindsOwnFieldsAndSeats)
{
    ZT_ServerVehicle_Tank xTank(11090);
    ZT_ServerVehicle_HalfTrack xHalfTrack(11091);
    // Taken once both vehicles exist, as the value to come back to. Hashing again without a change
    // has to give the same number, or the comparisons below would mean nothing.
    uint64_t const uBefore = ZT_WorldReport::HashWorld();
    EXPECT_EQ(uBefore, ZT_WorldReport::HashWorld());
    struct Case
    {
        char const* szName;
        // The flag says whether to make the change or to undo it. Undoing has to restore the
        // starting value exactly, which is why turn to threat is set to !b: it is on by default,
        // so true switches it off and false puts it back.
        void (*pfnChange)(ZT_ServerVehicle_Tank&, ZT_ServerVehicle_HalfTrack&, bool);
    };
    Case const axCases[] = {
        {"tank's flag C", [](ZT_ServerVehicle_Tank& t, ZT_ServerVehicle_HalfTrack&, bool b) { t.GetTankSavedForChange().bFlagC = b; }},
        {"tank's turn to threat",
         [](ZT_ServerVehicle_Tank& t, ZT_ServerVehicle_HalfTrack&, bool b) { t.GetTankSavedForChange().bTurnToThreat = !b; }},
        {"half-track's timer",
         [](ZT_ServerVehicle_Tank&, ZT_ServerVehicle_HalfTrack& h, bool b) { h.GetHalfTrackSavedForChange().fReservedTimer = b ? 2.5f : 0.0f; }},
        {"half-track's seat",
         [](ZT_ServerVehicle_Tank&, ZT_ServerVehicle_HalfTrack& h, bool b) { h.SetPassengerGuid(3, b ? 4711u : Vehicle::kuNoGuid); }},
    };
    for (Case const& c : axCases)
    {
        SCOPED_TRACE(c.szName);
        c.pfnChange(xTank, xHalfTrack, true);
        // Each row is undone before the next begins, so the one starting hash serves for all of
        // them.
        EXPECT_NE(uBefore, ZT_WorldReport::HashWorld());
        c.pfnChange(xTank, xHalfTrack, false);
        EXPECT_EQ(uBefore, ZT_WorldReport::HashWorld());
    }
}
} // namespace zt_combatvehiclekinds_test
