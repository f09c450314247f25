// The client halves of the gun emplacement, the boat and aeroplane, the
// truck and the passenger car: what their create streams add, what their
// client updates (168) bring and hand the animation handlers, and the
// plane's part messages.
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Vehicle/ZT_ServerVehicle_GunEmplacement.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Vehicle/ZT_Vehicle_Neighbours.h"
#include "Project/Tamber4/Game/Independent/Entity/Vehicle/ZT_ClientVehicle_AntiGrav.h"
#include "Project/Tamber4/Game/Independent/Entity/Vehicle/ZT_ClientVehicle_GunEmplacement.h"
#include "Project/Tamber4/Game/Independent/Entity/Vehicle/ZT_ClientVehicle_Neighbours.h"
#include "Project/Tamber4/Game/Independent/Entity/Vehicle/ZT_ClientVehicle_PassengerCar.h"
#include "Project/Tamber4/Game/Independent/Entity/Vehicle/ZT_ClientVehicle_Truck.h"

#include <gtest/gtest.h>

#include "Tests/Tolva/Independent/Entity/PhysicalObject/Tolva_PhysicalObjectTestFixture.h"
#include "Tests/Tolva/Independent/Interface/Tolva_CommandConsole_TestSupport.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Memory_Stream.h"
#include "Tolva/Independent/Core/Tolva_Timers.h"
#include "Tolva/Independent/Network/Tolva_Message.h"

#include <cstring>
#include <vector>

namespace ZT_ClientVehicleKindRules_Test
{
// The server clock is static state shared by all tests in the process, so this fixture records it
// before a test and puts it back afterwards. Without that, a test that moved the clock would
// change the starting point of the next one.
class ZT_ClientVehicleKindRulesTest : public Tolva_PhysicalObjectTestFixture::LocalServerWithPhysics
{
protected:
    void SetUp() override
    {
        LocalServerWithPhysics::SetUp();
        Tolva_CommandConsole_TestSupport::ClearStore();
        Tolva_Timers::SetGameTimeScale(1.0f);
        // Both values are read before any message is delivered, so TearDown has the untouched time
        // and synchronised state to return to.
        m_fServerTime = Tolva_Timers::GetServerAbsoluteTime();
        m_bTimeSynchronised = Tolva_Timers::HasServerAbsoluteTimeBeenSynchronised();
    }
    void TearDown() override
    {
        Tolva_Timers::SetGameTimeScale(1.0f);
        // The time goes back first and the resync request follows, so a clock that was
        // unsynchronised before the test is handed on with its old time and still waiting for a
        // sync.
        Tolva_Timers::UpdateServerAbsoluteTime(m_fServerTime, 0.0f, true);
        if (!m_bTimeSynchronised)
            Tolva_Timers::NeedToResyncServerAbsoluteTime();
        LocalServerWithPhysics::TearDown();
    }
    float m_fServerTime = 0.0f;
    bool m_bTimeSynchronised = false;
};

// The create stream: no physical-object bytes, the vehicle's record, then
// the kind's bytes.
std::vector<unsigned char> CreateStream(std::vector<unsigned char> const& aucKind)
{
    Tolva_Chunk_Memory_Stream xStream(512u);
    xStream << 0u;
    // The vehicle's record is written from default data, so that part is the same in each stream
    // and only the kind's tail differs between cases.
    ZT_Vehicle_ClientCreateData().Write(xStream);
    unsigned char const* puc = static_cast<unsigned char const*>(xStream.GetBuffer());
    // The stream was given 512 bytes, but only those before the write position belong to it.
    // Copying more would put spare bytes where the kind's tail has to start.
    std::vector<unsigned char> auc(puc, puc + xStream.GetPosition());
    // The tail is appended raw, with no length in front, so a tail that is too short simply ends
    // the stream early.
    auc.insert(auc.end(), aucKind.begin(), aucKind.end());
    return auc;
}

bool ReadStream(ZT_ClientEntity_Vehicle& rxVehicle, std::vector<unsigned char> const& aucBytes)
{
    // The stream gets the vector's exact size, which is what makes a cut tail run out of bytes
    // instead of being padded.
    Tolva_Chunk_Memory_Stream xIn(static_cast<void const*>(aucBytes.data()), static_cast<unsigned int>(aucBytes.size()));
    return rxVehicle.ReadFromClientCreateStream(xIn, 0.0f);
}

// Wraps a record in a client update message and hands it to the vehicle as the network would.
// Passing fewer bytes than the record's size imitates a message that was cut short, while the data
// pointer still refers to a whole record.
template <class Record>
bool Deliver(ZT_ClientEntity_Vehicle& rxVehicle, Record& rxRecord, unsigned int uBytes = sizeof(Record))
{
    Tolva_Message xMessage;
    xMessage.usMsgID = ZT_Message_Vehicle_ClientUpdate::kusMsgID;
    xMessage.pData = &rxRecord;
    xMessage.uDataSize = uBytes;
    xMessage.fTime = -1.0f;
    return rxVehicle.HandleMessage(&xMessage);
}

// Builds a kind's tail: four bytes of float in native order, then one byte for each flag.
// Floats(0.5f, {1, 1, 0, 1}) gives 8 bytes, for example.
std::vector<unsigned char> Floats(float f, std::vector<unsigned char> aucBools)
{
    std::vector<unsigned char> auc(4);
    std::memcpy(auc.data(), &f, 4);
    auc.insert(auc.end(), aucBools.begin(), aucBools.end());
    return auc;
}

// The plane's create stream states without animating, its part messages as
// requests; a create stream cut short is refused.
TEST_F(ZT_ClientVehicleKindRulesTest, AntiGravCreateStreamAndPartMessages)
{
    // In the four flag bytes the second is wings down and the third is wheels up. The last row has
    // three flags, so its tail is 7 bytes instead of 8 and the read must fail.
    struct Case
    {
        std::vector<unsigned char> aucKind;
        bool bRead;
        bool bWingsDown, bWheelsUp, bRocketAndBombBay;
    } const axCases[] = {
        {Floats(0.5f, {1, 1, 0, 1}), true, true, false, true},
        {Floats(0.5f, {0, 0, 1, 0}), true, false, true, false},
        {Floats(0.5f, {0, 1, 1}), false, false, false, false},
    };
    unsigned int uGuid = 7800;
    for (Case const& c : axCases)
    {
        SCOPED_TRACE(c.aucKind.size());
        ZT_ClientVehicle_AntiGrav xPlane(++uGuid);
        EXPECT_EQ(c.bRead, ReadStream(xPlane, CreateStream(c.aucKind)));
        ZT_Vehicle_AnimationKindState const& rxKind = xPlane.GetAnimationKindState();
        EXPECT_EQ(c.bWingsDown, rxKind.bWingsDown);
        EXPECT_EQ(c.bWheelsUp, rxKind.bWheelsUp);
        EXPECT_EQ(c.bRocketAndBombBay, rxKind.bRocketDown);
        EXPECT_EQ(c.bRocketAndBombBay, rxKind.bBombBayDoorsOpen);
        // The cut stream does contain the 0.5, yet the end time stays 0. A refused tail must leave
        // the state wholly untouched, not filled up to the point where the bytes ran out.
        EXPECT_FLOAT_EQ(c.bRead ? 0.5f : 0.0f, rxKind.fTurretAnimationEndTime);
        EXPECT_FALSE(rxKind.bWingsDownRequested);
    }
    ZT_ClientVehicle_AntiGrav xPlane(7810);
    // These messages carry nothing but their id. The requests are checked together after the loop,
    // so the test shows that the five ids cover the five requests, not which id raises which.
    for (unsigned short usMsg : {0x806C, 0x806D, 0x806E, 0x806F, 0x80A3})
    {
        Tolva_Message xMessage;
        xMessage.usMsgID = usMsg;
        EXPECT_TRUE(xPlane.HandleMessage(&xMessage)) << std::hex << usMsg;
    }
    ZT_Vehicle_AnimationKindState const& rxKind = xPlane.GetAnimationKindState();
    EXPECT_TRUE(rxKind.bWingsDownRequested && rxKind.bWingsUpRequested && rxKind.bWheelsUpRequested && rxKind.bRocketDownRequested &&
                rxKind.bBombBayDoorsRequested);
    EXPECT_FALSE(rxKind.bWingsDown); // the handler's to set once played
    EXPECT_FLOAT_EQ(0.0f, xPlane.GetGravityScale());
}

// Made with its wings down, a plane shows its parts at once (the handler
// teleports them: no request is left to play); with its wings up it shows
// none of them, whatever their states.
TEST_F(ZT_ClientVehicleKindRulesTest, PlaneShowsItsPartsAtCreationOnlyWithItsWingsDown)
{
    for (bool bWingsDown : {true, false})
    {
        SCOPED_TRACE(bWingsDown);
        ZT_ClientVehicle_AntiGrav xPlane(bWingsDown ? 7840 : 7841);
        // The third byte is 1 in both passes, so the wheels are stated as up whether or not the
        // wings are down. Only the second byte changes.
        ASSERT_TRUE(ReadStream(xPlane, CreateStream(Floats(0.0f, {0, static_cast<unsigned char>(bWingsDown), 1, 0}))));
        ZT_Vehicle_AnimationKindState& rxKind = xPlane.GetAnimationKindState();
        // The requests are raised by hand before creation finishes. They act as markers: the
        // handler clears them when it shows the parts, and they survive when it shows none.
        rxKind.bWingsDownRequested = true;
        rxKind.bWheelsUpRequested = true;
        xPlane.PostCreateInitialise();
        ASSERT_NE(nullptr, xPlane.GetAntiGravAnimationHandler());
        EXPECT_EQ(bWingsDown, rxKind.bWingsDown);
        // The state came from the create stream, so it holds in both passes. What differs is
        // whether the request beside it has been used up.
        EXPECT_TRUE(rxKind.bWheelsUp);
        EXPECT_EQ(!bWingsDown, rxKind.bWingsDownRequested);
        EXPECT_EQ(!bWingsDown, rxKind.bWheelsUpRequested);
        EXPECT_FALSE(rxKind.bRocketDown);
    }
}

// What a client update brings each kind; one cut short changes nothing.
TEST_F(ZT_ClientVehicleKindRulesTest, KindUpdatesFillTheirFields)
{
    ZT_ClientVehicle_AntiGrav xBoat(7820);
    ZT_Message_AntiGrav_ClientUpdate xBoatUpdate;
    xBoatUpdate.xSteering.fMovementAngle = 0.25f;
    xBoatUpdate.xSteering.xBrainVelocity = Tolva_Vector_3(1.0f, 0.0f, 2.0f);
    xBoatUpdate.xTurretAnim.fTime = 0.75f;
    xBoatUpdate.xTurretAnim.uLeft = 1;
    xBoatUpdate.xTurretAimDirection = Tolva_Vector_3(0.0f, 0.0f, 1.0f);
    xBoatUpdate.uBits = 1;
    // One byte short, the message still counts as handled, so the return value does not tell
    // whether the update was applied. The count of updates taken does, and it stays at 0.
    EXPECT_TRUE(Deliver(xBoat, xBoatUpdate, sizeof xBoatUpdate - 1));
    EXPECT_EQ(0u, xBoat.GetNumClientUpdatesTaken());
    EXPECT_FALSE(xBoat.IsOffTheGround());
    EXPECT_TRUE(Deliver(xBoat, xBoatUpdate));
    EXPECT_EQ(1u, xBoat.GetNumClientUpdatesTaken());
    EXPECT_FLOAT_EQ(0.25f, xBoat.GetMovementAngle());
    EXPECT_FLOAT_EQ(2.0f, xBoat.GetVelocityVector().z);
    EXPECT_TRUE(xBoat.IsOffTheGround());
    EXPECT_TRUE(xBoat.GetAnimationKindState().bTurretTurnsLeft);
    EXPECT_FLOAT_EQ(0.75f, xBoat.GetAnimationKindState().fTurretAnimationEndTime);
    EXPECT_FLOAT_EQ(1.0f, xBoat.GetAnimationKindState().xTurretAim.z);

    ZT_ClientVehicle_Truck xTruck(7821);
    ZT_Message_Truck_ClientUpdate xTruckUpdate;
    xTruckUpdate.xSteering.fMovementAngle = -0.5f;
    xTruckUpdate.xSteering.xTargetTurnDirection = Tolva_Vector_3(1.0f, 0.0f, 0.0f);
    // Steering angle, turn direction and velocity use different values or axes, so a field read
    // from its neighbour's place would show.
    xTruckUpdate.xSteering.xBrainVelocity = Tolva_Vector_3(0.0f, 0.0f, 3.0f);
    EXPECT_TRUE(Deliver(xTruck, xTruckUpdate));
    EXPECT_FLOAT_EQ(-0.5f, xTruck.GetMovementAngle());
    EXPECT_FLOAT_EQ(1.0f, xTruck.GetTargetTurnDirection().x);
    EXPECT_FLOAT_EQ(3.0f, xTruck.GetVelocityVector().z);

    ZT_ClientVehicle_PassengerCar xCar(7822);
    ZT_Message_PassengerCar_ClientUpdate xCarUpdate;
    xCarUpdate.xSteering.fMovementAngle = 0.125f;
    EXPECT_TRUE(Deliver(xCar, xCarUpdate));
    EXPECT_FLOAT_EQ(0.125f, xCar.GetMovementAngle());
    EXPECT_EQ(1u, xCar.GetNumClientUpdatesTaken());
    // Without a marker to start it at, 0x80ED starts no effect.
    Tolva_Message xEffect;
    xEffect.usMsgID = ZT_ClientVehicle_PassengerCar::kusMsgMarkerEffect;
    EXPECT_TRUE(xCar.HandleMessage(&xEffect));
    EXPECT_EQ(-1, xCar.GetMarkerEffect());
    // The car's tail is one 32-bit word, and it must come back bit for bit.
    unsigned int const uState = 0x55A2E2D5u;
    std::vector<unsigned char> aucState(4);
    std::memcpy(aucState.data(), &uState, 4);
    EXPECT_TRUE(ReadStream(xCar, CreateStream(aucState)));
    EXPECT_EQ(uState, xCar.GetBodyStateHash());
    // Two bytes cannot fill the four-byte word, so the read fails and the hash from the earlier,
    // whole stream must remain.
    EXPECT_FALSE(ReadStream(xCar, CreateStream({1, 2})));
    EXPECT_EQ(uState, xCar.GetBodyStateHash());
}

// The server emplacement's record, filled as it sends it, reaches the
// client: its aims and turret animation go to the handler's kind state,
// its rotating bit answers IsTurretRotating.
TEST_F(ZT_ClientVehicleKindRulesTest, GunEmplacementUpdateFromTheServer)
{
    ZT_ServerVehicle_GunEmplacement xServer(7830);
    // The turret aims along x and the machine gun along z, so exchanging the two on the way to the
    // client would fail the checks below.
    xServer.SetTurretAimDirection(Tolva_Vector_3(1.0f, 0.0f, 0.0f));
    xServer.SetMGAimDirection(Tolva_Vector_3(0.0f, 0.0f, 1.0f));
    xServer.SetTimeToPlayTurretAnimUntil(0.5f);
    xServer.SetTurretAnimDirectionIsLeft(true);
    ZT_Message_Vehicle_Facts xFacts;
    // Filling the record takes two sets of facts, the ones common to vehicles and the ones of the
    // kind, and both must be gathered before FillGunEmplacement runs.
    xServer.GatherClientUpdateFacts(xFacts);
    ZT_Message_Vehicle_KindFacts xKind;
    xServer.GatherClientUpdateKindFacts(xKind);
    ZT_Message_GunEmplacement_ClientUpdate xUpdate;
    xUpdate.FillGunEmplacement(&xServer, xFacts, xKind);
    // A type 0 emplacement never turns: the bit stays clear.
    EXPECT_EQ(0u, xUpdate.uBits);
    // The server left the bit clear, so it is set by hand to exercise the client's side of it.
    xUpdate.uBits = 1;
    ZT_ClientVehicle_GunEmplacement xClient(7831);
    EXPECT_TRUE(Deliver(xClient, xUpdate));
    EXPECT_TRUE(xClient.IsTurretRotating());
    ZT_Vehicle_AnimationKindState const& rxKind = xClient.GetAnimationKindState();
    EXPECT_FLOAT_EQ(1.0f, rxKind.xTurretAim.x);
    EXPECT_FLOAT_EQ(1.0f, rxKind.xMGAim.z);
    EXPECT_FLOAT_EQ(0.5f, rxKind.fTurretAnimationEndTime);
    EXPECT_TRUE(rxKind.bTurretTurnsLeft);
    // A create stream read after an update replaces what the update brought: the end time goes
    // from 0.5 to 0.25 and the left turn is cleared. This kind's tail is one float and one flag.
    EXPECT_TRUE(ReadStream(xClient, CreateStream(Floats(0.25f, {0}))));
    EXPECT_FLOAT_EQ(0.25f, xClient.GetAnimationKindState().fTurretAnimationEndTime);
    EXPECT_FALSE(xClient.GetAnimationKindState().bTurretTurnsLeft);
}
} // namespace ZT_ClientVehicleKindRules_Test
