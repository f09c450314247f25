// What the gun emplacement, the boat and aeroplane, the truck and the
// passenger car decide for themselves: their save records, the
// emplacement's turn, the boat's passengers after its destruction, the
// aeroplane's parts, the truck's unloading and speed, the car's body state
// and its open routine.
#include "Project/Tamber4/Game/Independent/Core/ZT_Settings.h"
#include "Project/Tamber4/Game/Independent/Entity/Damage/ZT_EntityDamage.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_ServerEntity_Actor.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Vehicle/ZT_ServerVehicle_AntiGrav.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Vehicle/ZT_ServerVehicle_GunEmplacement.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Vehicle/ZT_ServerVehicle_PassengerCar.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Vehicle/ZT_ServerVehicle_Truck.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Vehicle/ZT_Vehicle_Neighbours.h"
#include "Project/Tamber4/Game/Independent/Entity/Vehicle/ZT_ClientVehicle_AntiGrav.h"
#include "Project/Tamber4/Game/Independent/Entity/Vehicle/ZT_ClientVehicle_PassengerCar.h"
#include "Project/Tamber4/Game/Independent/Network/ZT_MessageBuffer.h"
#include "Project/Tamber4/Shared/StatTracker/ZT_StatTracker.h"

#include <gtest/gtest.h>

#include "Tests/Support/Tolva_TestBlueprints.h"
#include "Tests/Tolva/Independent/Core/Tolva_TimersTestAccess.h"
#include "Tests/Tolva/Independent/Entity/PhysicalObject/Tolva_PhysicalObjectTestFixture.h"
#include "Tests/Tolva/Independent/Interface/Tolva_CommandConsole_TestSupport.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Memory_Stream.h"
#include "Tolva/Independent/Core/Tolva_Any_Type.h"
#include "Tolva/Independent/Core/Tolva_Maths.h"
#include "Tolva/Independent/Network/Tolva_Message.h"
#include "Tolva/Independent/Blueprint/Tolva_Blueprint.h"

#include <cmath>
#include <cstring>
#include <memory>
#include <vector>

namespace ZT_VehicleKindRules_Test
{
using Vehicle = ZT_ServerEntity_Vehicle;
using tolva_testblueprints::Add;
using tolva_testblueprints::Set;

// Drives four kinds of server vehicle by hand through saved byte records, messages and timed
// updates, and checks what they keep and what they pass on. Record tests build bytes for one
// version at a time, read them into a vehicle whose seat is already filled, and then compare its
// getters. Behaviour tests set a vehicle up, step it with Update and look for effects in three
// places: the installed neighbour recorder, client recorders sharing the vehicle's guid, and the
// message buffer's send count. The fixture resets this shared state around each test and sets the
// game time to 0.1 s, so counts of updates stand for tenths of a second.
constexpr unsigned int kuVehicleBP = 0x7E42D001u;

// Records what the vehicles ask of their neighbours.
class Recorder final : public ZT_Vehicle_Neighbours
{
public:
    // Keeps just the latest call, state first and sender second, so a test compares the pair in
    // one go and a later call overwrites an earlier one.
    void ChangeSatchelChargeContainerToNewState(ZT_ServerEntity_Vehicle&, unsigned int uState, unsigned int uSender) override
    {
        m_auSatchel = {uState, uSender};
    }
    // One entry is added per call, 1 for forced and 0 for not, so comparing the vector with {1}
    // checks both that a single unload was asked for and that it was forced.
    void RequestStopAndDismountAllPassengers(ZT_ServerEntity_Vehicle&, bool bForce) override { m_aiUnloads.push_back(bForce ? 1 : 0); }
    bool IsSurvival() const override { return m_bSurvival; }
    // The answer is true whether or not a client object exists. A test that sees damage refused
    // for want of a client half is therefore seeing the vehicle's own check, not this one.
    bool HasClientHalf(ZT_ServerEntity_Vehicle const&) const override { return true; }
    bool ClientHandlesDamage(ZT_ServerEntity_Vehicle const&, ZT_EntityDamage_RequestVictim const&) const override { return true; }
    bool TakeDamageExtended(ZT_ServerEntity_Vehicle&, ZT_EntityDamage_RequestVictim const&, bool) override
    {
        ++m_iDamageTaken;
        return true;
    }
    std::vector<unsigned int> m_auSatchel;
    std::vector<int> m_aiUnloads;
    // Read at the moment a vehicle asks, so a test can switch survival on and off in the middle of
    // its run.
    bool m_bSurvival = false;
    int m_iDamageTaken = 0;
};

// Notes what the client halves of one guid are sent.
class ClientRecorder final : public Tolva_Entity_Client
{
public:
    // The guid must be that of the server entity under test, since sharing it is what brings the
    // forwarded messages here.
    explicit ClientRecorder(unsigned int uGuid) : Tolva_Entity_Client(7, uGuid) {}
    bool HandleMessage(Tolva_Message const* pxMessage) override
    {
        // The ID alone is kept, in order of arrival. Payloads are not recorded, so tests can check
        // that a message was passed on but not what it carried.
        m_ausReceived.push_back(pxMessage->usMsgID);
        return true;
    }
    // Gives the exact number of arrivals rather than a yes or no, so a message forwarded twice
    // fails a test that expects one.
    unsigned int Count(unsigned short usID) const
    {
        unsigned int n = 0;
        for (unsigned short us : m_ausReceived)
            n += us == usID ? 1u : 0u;
        return n;
    }
    std::vector<unsigned short> m_ausReceived;
};

// Owns the recorder and the actors, while the vehicles themselves are locals of the test bodies
// and are gone before TearDown runs.
class ZT_VehicleKindRulesTest : public Tolva_PhysicalObjectTestFixture::LocalServerWithPhysics
{
protected:
    void SetUp() override
    {
        LocalServerWithPhysics::SetUp();
        // Several tests search the stored console lines for a complaint about a bad record. Lines
        // left from an earlier test could satisfy that search, so the store starts empty.
        Tolva_CommandConsole_TestSupport::ClearStore();
        ZT_Vehicle_Neighbours::Install(&m_xRecorder);
        ZT_StatTracker::Test_Reset();
        ZT_MessageBuffer::Test_Reset();
        // Updates are measured against this value: a turn of 1 rad/s moves 0.1 rad per Update, and
        // a two second timer needs about twenty of them.
        Tolva_TimersTestAccess::SetGameTime(0.1f);
    }
    void TearDown() override
    {
        // The actors go first, while the neighbours and the local server are still in place. The
        // recorder is a member of this fixture, so its installed pointer has to be withdrawn
        // before the fixture itself is destroyed.
        m_axActors.clear();
        ZT_Vehicle_Neighbours::Install(nullptr);
        Tolva_Blueprint_System::Reset();
        Tolva_TimersTestAccess::SetGameTime(0.0f);
        LocalServerWithPhysics::TearDown();
    }
    // The vehicle made from a blueprint of that vehicle type.
    template <class V>
    void SetUpVehicle(V& rxVehicle, int iType)
    {
        // Tests make several vehicles of one type, for instance four emplacements of type 9, so
        // the blueprint is added the first time and found again afterwards. The key is the base
        // plus the type: type 9 gives 0x7E42D00A.
        if (!Tolva_Blueprint_System::GetBlueprintByHashID(Vehicle::kuBlueprintTypeHash, kuVehicleBP + static_cast<unsigned int>(iType)))
        {
            Tolva_Blueprint& rxBlueprint = Add(Vehicle::kuBlueprintTypeHash, kuVehicleBP + static_cast<unsigned int>(iType));
            Set(rxBlueprint, Vehicle::kuParamVehicleType, iType);
            Set(rxBlueprint, Vehicle::kuParamDamageable, true);
        }
        // The order matters: the hashes name the blueprint, InitFromBlueprint reads its
        // parameters, and PostLoadInitialise runs on the values so obtained.
        rxVehicle.SetBlueprintHashes(Vehicle::kuBlueprintTypeHash, kuVehicleBP + static_cast<unsigned int>(iType));
        rxVehicle.InitFromBlueprint();
        rxVehicle.PostLoadInitialise();
    }
    // Makes an actor owned by the fixture. The reference stays good as more actors are added,
    // because the vector holds pointers and not the actors, but it dangles once m_axActors is
    // cleared. The default bit of 99 is outside the range tested below and so sets no designer
    // flag.
    ZT_ServerEntity_Actor& Actor(unsigned int uGuid, float fHealth, unsigned int uDesignerBit = 99)
    {
        m_axActors.push_back(std::make_unique<ZT_ServerEntity_Actor>(ZT_ServerEntity_Actor::kusClassID, uGuid));
        m_axActors.back()->SetHealth(fHealth);
        if (uDesignerBit < 5)
        {
            Tolva_Any_Type xOn;
            xOn = true;
            // The five designer flags have consecutive property hashes, so bit 0 sets 0x5EFD9903
            // and bit 3 sets 0x5EFD9906.
            m_axActors.back()->SetProperty(0x5EFD9903u + uDesignerBit, xOn, Tolva_Any_Type());
        }
        return *m_axActors.back();
    }
    Recorder m_xRecorder;
    std::vector<std::unique_ptr<ZT_ServerEntity_Actor>> m_axActors;
};

// A kind's record: its version, the vehicle's own record, then the words
// and bytes given.
struct Tail
{
    // Holds the part of the record that follows the base vehicle's data, in the order in which the
    // chained calls add it.
    std::vector<unsigned char> aucBytes;
    Tail& Word(unsigned int u)
    {
        // Copies the value's four bytes in the machine's own byte order and without padding, so a
        // following Byte lands directly after it. Returning the object lets a table row spell out
        // a whole record in one expression.
        unsigned char auc[4];
        std::memcpy(auc, &u, 4);
        aucBytes.insert(aucBytes.end(), auc, auc + 4);
        return *this;
    }
    Tail& Byte(unsigned char uc)
    {
        aucBytes.push_back(uc);
        return *this;
    }
    Tail& Bytes(unsigned int n)
    {
        // Filler for old fields whose values the tests do not check. It is not zero, so a reader
        // that loses its place meets 0xAB bytes instead of harmless-looking zeros.
        aucBytes.insert(aucBytes.end(), n, 0xAB);
        return *this;
    }
};

// Builds a complete record of a chosen version, including versions the current writer no longer
// produces. The middle part comes from the real base class writer, so these tables need no change
// when that part of the format does.
template <class V>
std::vector<unsigned char> Record(unsigned int uVersion, Tail const& xTail)
{
    V xSource(7600);
    Tolva_Chunk_Memory_Stream xBase(4096u);
    // The qualified name bypasses the kind's own override. A plain call would write the kind's
    // current version and fields as well, and the tail would then follow the wrong data.
    xSource.ZT_ServerEntity_Vehicle::WriteToChunkStream(xBase);
    Tolva_Chunk_Memory_Stream xOut(4096u);
    xOut << uVersion;
    // GetPosition is the number of bytes written so far, so just the used part of the buffer is
    // copied and not its full 4096 bytes.
    xOut.Write(xBase.GetPosition(), xBase.GetBuffer());
    unsigned char const* puc = static_cast<unsigned char const*>(xOut.GetBuffer());
    std::vector<unsigned char> auc(puc, puc + xOut.GetPosition());
    auc.insert(auc.end(), xTail.aucBytes.begin(), xTail.aucBytes.end());
    return auc;
}

// Hands the reader a stream of exactly the given length, so a record that is one byte short really
// ends there. The result is the reader's own verdict, which the tables compare with bRead.
template <class V>
bool ReadInto(V& rxVehicle, std::vector<unsigned char> const& aucBytes)
{
    Tolva_Chunk_Memory_Stream xIn(static_cast<void const*>(aucBytes.data()), static_cast<unsigned int>(aucBytes.size()));
    return rxVehicle.ReadFromChunkStream(xIn);
}

// What a kind writes reads back whole, to the same bytes.
template <class V>
void ExpectRoundTrip(V const& rxVehicle)
{
    // Writes, reads into a second vehicle and writes again. A field that was written but lost on
    // reading shows its default in the second output, so callers should first give the vehicle
    // some values that differ from the defaults.
    Tolva_Chunk_Memory_Stream xOut(4096u);
    rxVehicle.WriteToChunkStream(xOut);
    V xCopy(7601);
    Tolva_Chunk_Memory_Stream xIn(xOut.GetBuffer(), xOut.GetPosition());
    ASSERT_TRUE(xCopy.ReadFromChunkStream(xIn));
    // Equal positions mean that the reader consumed the whole record. Anything left over would put
    // whatever follows it in a longer stream out of step.
    EXPECT_EQ(xOut.GetPosition(), xIn.GetPosition());
    Tolva_Chunk_Memory_Stream xAgain(4096u);
    xCopy.WriteToChunkStream(xAgain);
    ASSERT_EQ(xOut.GetPosition(), xAgain.GetPosition());
    EXPECT_EQ(0, std::memcmp(xOut.GetBuffer(), xAgain.GetBuffer(), xOut.GetPosition()));
}

// -- Gun emplacement --------------------------------------------------------------

TEST_F(ZT_VehicleKindRulesTest, GunEmplacementRecordReadsVersionsZeroToSeven)
{
    using GE = ZT_ServerVehicle_GunEmplacement;
    // The last three members are the state expected after reading. Where bRead is false they are
    // the values the emplacement had before: seat 7, gunner alive and view slot open.
    struct Case
    {
        unsigned int uVersion;
        Tail xTail;
        bool bRead;
        unsigned int uSeat;
        bool bKilled;
        bool bViewSlot;
    };
    // Layout by version: in 0 to 3 a byte after the seats tells whether 12 more bytes follow, as
    // in version 3, where 1 brings 12 bytes and then the killed byte. Version 0 has no killed
    // byte, so its gunner stays alive. From version 4 the killed byte comes straight after the
    // seats. The view slot byte first appears in version 5, and older records leave the slot open.
    Case const axCases[] = {
        {0, Tail().Word(1).Word(41).Byte(1).Bytes(12).Bytes(4), true, 41, false, true},
        {1, Tail().Word(1).Word(42).Byte(0).Bytes(4).Byte(1), true, 42, true, true},
        {2, Tail().Word(1).Word(43).Byte(0).Byte(1), true, 43, true, true},
        {3, Tail().Word(1).Word(44).Byte(1).Bytes(12).Byte(1).Bytes(36), true, 44, true, true},
        {4, Tail().Word(1).Word(45).Byte(1).Bytes(36), true, 45, true, true},
        {5, Tail().Word(1).Word(46).Byte(0).Bytes(36).Byte(0), true, 46, false, false},
        {6, Tail().Word(1).Word(47).Byte(1).Byte(0).Bytes(12), true, 47, true, false},
        // Seats past the one are read and dropped; none leaves it empty.
        {7, Tail().Word(3).Word(48).Word(5).Word(6).Byte(0).Byte(1), true, 48, false, true},
        {7, Tail().Word(0).Byte(1).Byte(0), true, Vehicle::kuNoGuid, true, false},
        {7, Tail().Word(0x40000000u).Word(49).Byte(0).Byte(1), false, 7, false, true}, // count past the end
        {6, Tail().Word(1).Word(47).Byte(1).Byte(0).Bytes(11), false, 7, false, true},  // cut short
        {8, Tail().Word(1).Word(50).Byte(1).Byte(0), false, 7, false, true},
    };
    for (Case const& c : axCases)
    {
        SCOPED_TRACE(testing::Message() << "version " << c.uVersion << ", " << c.xTail.aucBytes.size() << " bytes");
        GE xEmplacement(7610);
        // Seat 7 tells a refused record from an empty one: a failed read must leave 7, while a
        // good record with no seats gives kuNoGuid. The version 6 row cut to 11 bytes already
        // holds a killed byte of 1, yet expects the gunner alive, so nothing may be applied before
        // the whole record has been read.
        xEmplacement.SetPassengerGuid(0, 7);
        EXPECT_EQ(c.bRead, ReadInto(xEmplacement, Record<GE>(c.uVersion, c.xTail)));
        EXPECT_EQ(c.uSeat, xEmplacement.GetPassengerGuid(0));
        EXPECT_EQ(c.bKilled, xEmplacement.IsMainGunnerKilled());
        EXPECT_EQ(c.bViewSlot, xEmplacement.IsMainGunnerViewSlotOpen());
    }
    // Bad records say so on the console.
    EXPECT_TRUE(Tolva_CommandConsole_TestSupport::StoredLinesContain("seat count 1073741824 past the record's end"));
    EXPECT_TRUE(Tolva_CommandConsole_TestSupport::StoredLinesContain("record version 8 unknown"));
    // The seat and the killed flag are moved off their defaults, so the round trip has something
    // to lose.
    GE xEmplacement(7611);
    xEmplacement.SetPassengerGuid(0, 77);
    xEmplacement.SetMainGunnerKilled();
    ExpectRoundTrip(xEmplacement);
}

// A type 9 turns its body by at most speed x frame time per update, the
// shorter way, reporting rotating until it faces the aim; a zero aim, a
// type 12 or a dead gunner turn nothing and report nothing.
TEST_F(ZT_VehicleKindRulesTest, GunEmplacementTurnsTowardsItsAim)
{
    using GE = ZT_ServerVehicle_GunEmplacement;
    // Column 2 of the orientation is the facing direction. The angle is 0 along +z, grows towards
    // +x and lies between -pi and pi, so a turn to the left comes out negative.
    auto Heading = [](GE const& rxGE) {
        Tolva_Vector_3 const f = rxGE.GetOrientation().GetColumn(2);
        return std::atan2(f.x, f.z);
    };
    // For the aim (-0.2, 0, -1) the heading is atan2(-0.2, -1), about -2.94 rad. Going the other
    // way round would take about 3.34 rad, so the shorter turn is the negative one.
    struct Case
    {
        int iType;
        bool bKilled;
        Tolva_Vector_3 xAim;
        bool bTurns;
    } const axCases[] = {
        {9, false, Tolva_Vector_3(-0.2f, 0.0f, -1.0f), true},  // behind, a little to the left
        {9, false, Tolva_Vector_3(0.0f, 0.0f, 0.0f), false},   // the constructed aim
        {9, false, Tolva_Vector_3(0.0f, 1.0f, 0.0f), false},   // straight up: no horizontal aim
        {12, false, Tolva_Vector_3(-0.2f, 0.0f, -1.0f), false},
        {9, true, Tolva_Vector_3(-0.2f, 0.0f, -1.0f), false},
    };
    unsigned int uGuid = 7620;
    for (Case const& c : axCases)
    {
        SCOPED_TRACE(testing::Message() << "type " << c.iType << " killed " << c.bKilled << " aim " << c.xAim.x << "," << c.xAim.y << ","
                                        << c.xAim.z);
        GE xEmplacement(++uGuid);
        SetUpVehicle(xEmplacement, c.iType);
        Tolva_Matrix_3x3 xForward;
        // Facing +z makes the starting heading 0, well clear of the jump between -pi and pi, so
        // the first step can be found by plain subtraction.
        Tolva_Maths::OrientationFromDirection(xForward, Tolva_Vector_3(0.0f, 0.0f, 1.0f));
        xEmplacement.SetOrientation(xForward);
        if (c.bKilled)
            xEmplacement.SetMainGunnerKilled();
        xEmplacement.SetTurretAimDirection(c.xAim);
        // Asked before the first Update, so the answer has to follow from the aim and the present
        // facing and not from a flag set by turning.
        EXPECT_EQ(c.bTurns, xEmplacement.IsTurretRotating());
        float const fStart = Heading(xEmplacement);
        xEmplacement.Update();
        float const fStep = Heading(xEmplacement) - fStart;
        if (!c.bTurns)
        {
            EXPECT_NEAR(0.0f, fStep, 1e-5f);
            continue;
        }
        // Negative heading: the shorter way round to an aim on the left.
        EXPECT_NEAR(-1.0f * 0.1f, fStep, 1e-4f);
        // Starts at 1 for the update already made. The limit of 100 ends the loop if the turn
        // never settles, and the check after it then reports the failure.
        int iUpdates = 1;
        while (xEmplacement.IsTurretRotating() && iUpdates < 100)
        {
            xEmplacement.Update();
            ++iUpdates;
        }
        EXPECT_FALSE(xEmplacement.IsTurretRotating());
        // The margin is half of one update's 0.1 rad step, which leaves room for the turn to count
        // as finished slightly off the exact aim.
        EXPECT_NEAR(std::atan2(-0.2f, -1.0f), Heading(xEmplacement), 0.05f);
        EXPECT_GT(iUpdates, 20); // about 2.94 rad at 0.1 rad an update
    }
}

// Also covers how the gunner is counted and which stored aim is returned for which item category.
TEST_F(ZT_VehicleKindRulesTest, GunEmplacementViewportKillsTheGunner)
{
    ZT_ServerVehicle_GunEmplacement xEmplacement(7630);
    EXPECT_TRUE(xEmplacement.IsMainGunnerViewSlotOpen());
    // The gunner counts as a passenger although no seat guid was set. With true the count drops
    // from 1 to 0 once he is killed; with false it stays at 1.
    EXPECT_EQ(1u, xEmplacement.CountPassengers(true));
    EXPECT_TRUE(xEmplacement.IsMGGunnerActive());
    ZT_EntityDamage_RequestVictim xHit;
    xEmplacement.HandleViewportDestroyed(Vehicle::kuWeakSpotSatchel, xHit); // not the viewport
    EXPECT_FALSE(xEmplacement.IsMainGunnerKilled());
    xEmplacement.HandleViewportDestroyed(Vehicle::kuWeakSpotMainGunner, xHit);
    EXPECT_TRUE(xEmplacement.IsMainGunnerKilled());
    EXPECT_EQ(0u, xEmplacement.CountPassengers(true));
    EXPECT_EQ(1u, xEmplacement.CountPassengers(false));
    EXPECT_FALSE(xEmplacement.IsMGGunnerActive());
    EXPECT_EQ((std::vector<unsigned int>{Vehicle::kuStateSatchelFired, Vehicle::kuNoGuid}), m_xRecorder.m_auSatchel);
    // Aims by item category: none and main gun the turret's, secondary the machine gun's.
    xEmplacement.SetTurretAimDirection(Tolva_Vector_3(1.0f, 0.0f, 0.0f));
    // The three aims lie along x, z and y, so the component that equals 1 shows which of them a
    // category returned: 0 and 6 the turret's, 7 the machine gun's, 3 the general one.
    xEmplacement.SetMGAimDirection(Tolva_Vector_3(0.0f, 0.0f, 1.0f));
    xEmplacement.SetAimDirection(Tolva_Vector_3(0.0f, 1.0f, 0.0f));
    EXPECT_FLOAT_EQ(1.0f, xEmplacement.GetAimDirection(0).x);
    EXPECT_FLOAT_EQ(1.0f, xEmplacement.GetAimDirection(6).x);
    EXPECT_FLOAT_EQ(1.0f, xEmplacement.GetAimDirection(7).z);
    EXPECT_FLOAT_EQ(1.0f, xEmplacement.GetAimDirection(3).y);
}

// -- Boat and aeroplane --------------------------------------------------------------

TEST_F(ZT_VehicleKindRulesTest, AntiGravRecordReadsVersionsZeroAndOne)
{
    using AG = ZT_ServerVehicle_AntiGrav;
    // Seat 2 is the last of the craft's three seats, so a wrong seat count or a shifted read shows
    // there first.
    struct Case
    {
        unsigned int uVersion;
        Tail xTail;
        bool bRead;
        unsigned int uSeat2;
        unsigned int uFlags;
    };
    float const fTimer = 1.5f;
    unsigned int uTimer;
    // The record holds the float's bit pattern, so the bits are copied. A conversion would turn
    // 1.5 into the integer 1.
    std::memcpy(&uTimer, &fTimer, 4);
    // Version 0 ends with the flag word and version 1 adds the timer after it. The count
    // 0x40000000 is chosen for its size in bytes: times four it is 2 to the power 32, which wraps
    // to 0 in 32 bits, so a check that multiplies in 32 bits would let it through.
    Case const axCases[] = {
        {0, Tail().Word(3).Word(1).Word(2).Word(3).Word(0x14), true, 3, 0x14},
        {1, Tail().Word(3).Word(1).Word(2).Word(3).Word(0x4).Word(uTimer), true, 3, 0x4},
        {1, Tail().Word(4).Word(1).Word(2).Word(3).Word(9).Word(0x8).Word(uTimer), true, 3, 0x8}, // the fourth dropped
        {1, Tail().Word(0x40000000u).Word(1).Word(0).Word(uTimer), false, 7, 0},
        {1, Tail().Word(3).Word(1).Word(2).Word(3).Word(0x4), false, 7, 0}, // no timer
        {2, Tail().Word(3).Word(1).Word(2).Word(3).Word(0x4).Word(uTimer), false, 7, 0},
    };
    for (Case const& c : axCases)
    {
        SCOPED_TRACE(testing::Message() << "version " << c.uVersion << ", " << c.xTail.aucBytes.size() << " bytes");
        AG xCraft(7640);
        xCraft.SetPassengerGuid(2, 7);
        EXPECT_EQ(c.bRead, ReadInto(xCraft, Record<AG>(c.uVersion, c.xTail)));
        EXPECT_EQ(c.uSeat2, xCraft.GetPassengerGuid(2));
        EXPECT_EQ(c.uFlags, xCraft.GetFlagWord());
    }
    // Bad records say so on the console.
    EXPECT_TRUE(Tolva_CommandConsole_TestSupport::StoredLinesContain("seat count 1073741824 past the record's end"));
    EXPECT_TRUE(Tolva_CommandConsole_TestSupport::StoredLinesContain("record version 2 unknown"));
    AG xCraft(7641);
    xCraft.SetPassengerGuid(1, 71);
    ExpectRoundTrip(xCraft);
}

// A destroyed boat's living passengers die two seconds later: 1000 damage
// when the fatal hit is kept, else they go at once; the seat empties. A
// passenger already dead stays listed; an aeroplane never acts.
TEST_F(ZT_VehicleKindRulesTest, BoatPassengersDieTwoSecondsAfterIt)
{
    using AG = ZT_ServerVehicle_AntiGrav;
    struct Case
    {
        int iType;
        bool bFatalRecord;
    } const axCases[] = {{7, true}, {7, false}, {8, true}};
    unsigned int uGuid = 7650;
    for (Case const& c : axCases)
    {
        SCOPED_TRACE(testing::Message() << "type " << c.iType << " fatal record " << c.bFatalRecord);
        AG xCraft(++uGuid);
        SetUpVehicle(xCraft, c.iType);
        // Offsets of 100 and 200 keep the actors' guids apart from the crafts' and from those of
        // the other cases.
        ZT_ServerEntity_Actor& rxLiving = Actor(uGuid + 100, 100.0f);
        ZT_ServerEntity_Actor& rxDead = Actor(uGuid + 200, 0.0f);
        xCraft.SetPassengerGuid(0, rxLiving.GetGuid());
        xCraft.SetPassengerGuid(2, rxDead.GetGuid());
        // This call lists the passengers as dying and starts the two second timer, but the timer
        // has no effect in this test until the craft is marked destroyed below.
        xCraft.UnlinkAndKillOrWeakenRemainingPassengers(4000, 11, 12);
        EXPECT_FLOAT_EQ(2.0f, xCraft.GetPassengerDeathTimer());
        EXPECT_EQ(rxLiving.GetGuid(), xCraft.GetDyingPassengerGuid(0));
        EXPECT_FALSE(rxLiving.IsDestroyed()); // weakened, not killed
        ZT_ServerEntity_Vehicle::WreckPending& rxWreck = xCraft.GetWreckPendingForChange();
        // The wreck state is set directly instead of by a damaging hit, so both values of
        // bFatalRecord can be tried with everything else equal.
        rxWreck.bFatalRecord = c.bFatalRecord;
        rxWreck.uFatalInstigator = 4000;
        xCraft.GetSavedForChange().bDestroyed = true;
        // Taken after the setup, so the difference at the end covers just what the updates sent.
        unsigned int const uSends = ZT_MessageBuffer::GetSends();
        for (int i = 0; i < 19; ++i) // 1.9 s
            xCraft.Update();
        EXPECT_EQ(rxLiving.GetGuid(), xCraft.GetPassengerGuid(0));
        // Two updates, not one: twenty steps of 0.1f need not add up to exactly 2.0, so the
        // twentieth may fall just short. The twenty-first is past it in either case.
        xCraft.Update();
        xCraft.Update();
        bool const bActs = c.iType == 7;
        EXPECT_EQ(bActs ? Vehicle::kuNoGuid : rxLiving.GetGuid(), xCraft.GetPassengerGuid(0));
        EXPECT_EQ(bActs ? Vehicle::kuNoGuid : rxLiving.GetGuid(), xCraft.GetDyingPassengerGuid(0));
        EXPECT_EQ(rxDead.GetGuid(), xCraft.GetDyingPassengerGuid(2));
        // With a fatal record the death is a damage request that goes into the message buffer, so
        // the actor is not yet destroyed here. Without one it is destroyed directly and nothing is
        // sent.
        EXPECT_EQ(bActs && !c.bFatalRecord, rxLiving.IsDestroyed());
        // The 1000 damage request, once.
        EXPECT_EQ(bActs && c.bFatalRecord ? 1u : 0u, ZT_MessageBuffer::GetSends() - uSends);
        // Ends this case's actors before the next case adds its own. rxLiving and rxDead must not
        // be used after this.
        m_axActors.clear();
    }
}

// The plane's part messages set the flag word and go on to the clients;
// its listed weak spots answer with designer events only for type 8.
TEST_F(ZT_VehicleKindRulesTest, AeroplanePartsAndTheBoatsGunner)
{
    using AG = ZT_ServerVehicle_AntiGrav;
    AG xPlane(7660);
    SetUpVehicle(xPlane, 8);
    // Shares the plane's guid, which is how messages the plane passes on to its clients reach the
    // recorder.
    ClientRecorder* const pxClients = new ClientRecorder(7660);
    EXPECT_TRUE(xPlane.CanFly());
    EXPECT_FLOAT_EQ(0.0f, xPlane.GetGravityScale());
    // The flag word carries over from step to step: 0x806C sets 0x4, 0x806E adds 0x8 to give 0xC,
    // 0x806D clears 0x4 and leaves 0x8, and 0x806F adds 0x10 to give 0x18. The order of the rows
    // is therefore part of the test.
    struct Step
    {
        unsigned short usMsg;
        unsigned int uFlags;
    } const axSteps[] = {{0x806C, 0x4}, {0x806E, 0xC}, {0x806D, 0x8}, {0x806F, 0x18}};
    for (Step const& s : axSteps)
    {
        Tolva_Message xMessage;
        xMessage.usMsgID = s.usMsg;
        xMessage.uTargetGuid = 7660;
        EXPECT_TRUE(xPlane.HandleMessage(&xMessage));
        EXPECT_EQ(s.uFlags, xPlane.GetFlagWord()) << std::hex << s.usMsg;
        EXPECT_EQ(1u, pxClients->Count(s.usMsg)) << std::hex << s.usMsg;
    }
    xPlane.SetIsOffTheGround(true);
    EXPECT_TRUE(xPlane.GetIsOffTheGround());
    AG xBoat(7661);
    SetUpVehicle(xBoat, 7);
    EXPECT_FALSE(xBoat.CanFly());
    // The same call that worked on the plane has no visible effect on a boat, which cannot fly.
    xBoat.SetIsOffTheGround(true);
    EXPECT_FALSE(xBoat.GetIsOffTheGround());
    EXPECT_TRUE(xBoat.HasCoreHandlingOfStoppingForThreatAndMovingAgain());
    // Without a main gunner the boat neither stops for threats nor slows.
    EXPECT_FALSE(xBoat.ShouldStopToEngageThreat());
    EXPECT_FALSE(xBoat.ShouldSlowToHalfSpeedOnAlerts(true));
    ZT_ServerEntity_Actor& rxGunner = Actor(7662, 100.0f);
    // Seat 1 is the main gunner's. Filling it is enough to make the boat stop for threats.
    xBoat.SetPassengerGuid(1, rxGunner.GetGuid());
    EXPECT_TRUE(xBoat.ShouldStopToEngageThreat());
    // Nothing tells the boat about this change. It has to look at the seated actor's health when
    // asked, not at a flag stored earlier.
    rxGunner.SetHealth(0.0f);
    EXPECT_TRUE(xBoat.IsMainGunnerKilled());
    EXPECT_FALSE(xBoat.ShouldStopToEngageThreat());
    EXPECT_FALSE(xPlane.ShouldSlowToHalfSpeedOnAlerts(true));
}

// -- Truck ------------------------------------------------------------------------------

TEST_F(ZT_VehicleKindRulesTest, TruckRecordReadsVersionsOneToEight)
{
    using T = ZT_ServerVehicle_Truck;
    struct Case
    {
        unsigned int uVersion;
        Tail xTail;
        bool bRead;
        unsigned int uSeat7;
        bool abFlags[3];
    };
    // Appends the eight seats: 100 to 106 for the first seven and the given value for seat 7, the
    // one checked. Versions 5 and later have a count in front, which the caller puts into the Tail
    // passed in.
    auto Eight = [](Tail x, unsigned int uLast) {
        for (unsigned int u = 0; u < 7; ++u)
            x.Word(100 + u);
        return x.Word(uLast);
    };
    // Flags absent from an older version keep their defaults of true, false, false. Versions 6 and
    // 7 both hold four bytes after the seats, but the zeros at the front leave the dismount rule
    // true in 6 and make it false in 7. Version 8 stores just the three flags, in the order of
    // abFlags: 0, 1, 0 reads as false, true, false.
    Case const axCases[] = {
        {1, Eight(Tail(), 31), true, 31, {true, false, false}},
        {2, Eight(Tail(), 32).Byte(0), true, 32, {true, false, false}},
        {3, Eight(Tail(), 33).Byte(0).Byte(0), true, 33, {true, false, false}},
        {4, Eight(Tail(), 34).Byte(0).Byte(0).Byte(1), true, 34, {true, true, false}},
        {5, Eight(Tail().Word(8), 35).Byte(0).Byte(0).Byte(1), true, 35, {true, true, false}},
        {6, Eight(Tail().Word(8), 36).Byte(0).Byte(0).Byte(0).Byte(1), true, 36, {true, false, true}},
        {7, Eight(Tail().Word(8), 37).Byte(0).Byte(0).Byte(1).Byte(1), true, 37, {false, true, true}},
        {8, Eight(Tail().Word(8), 38).Byte(0).Byte(1).Byte(0), true, 38, {false, true, false}},
        {8, Eight(Tail().Word(9), 39).Word(40).Byte(1).Byte(0).Byte(1), true, 39, {true, false, true}}, // the ninth dropped
        {8, Tail().Word(0x40000000u).Word(1).Byte(1).Byte(0).Byte(1), false, 7, {true, false, false}},
        {7, Eight(Tail().Word(8), 37).Byte(0).Byte(0).Byte(1), false, 7, {true, false, false}}, // cut short
        {9, Eight(Tail().Word(8), 38).Byte(0).Byte(1).Byte(0), false, 7, {true, false, false}},
        {0, Eight(Tail(), 30), false, 7, {true, false, false}},
    };
    for (Case const& c : axCases)
    {
        SCOPED_TRACE(testing::Message() << "version " << c.uVersion << ", " << c.xTail.aucBytes.size() << " bytes");
        T xTruck(7670);
        // Seat 7 is given guid 7, which a refused record must leave in place.
        xTruck.SetPassengerGuid(7, 7);
        EXPECT_EQ(c.bRead, ReadInto(xTruck, Record<T>(c.uVersion, c.xTail)));
        EXPECT_EQ(c.uSeat7, xTruck.GetPassengerGuid(7));
        EXPECT_EQ(c.abFlags[0], xTruck.GetShouldDismountPassengersOnPlayerAcquired());
        EXPECT_EQ(c.abFlags[1], xTruck.GetDontStopForBulletDamage());
        EXPECT_EQ(c.abFlags[2], xTruck.GetIgnorePassengerCasualties());
    }
    // Bad records say so on the console.
    EXPECT_TRUE(Tolva_CommandConsole_TestSupport::StoredLinesContain("seat count 1073741824 past the record's end"));
    EXPECT_TRUE(Tolva_CommandConsole_TestSupport::StoredLinesContain("record version 9 unknown"));
    T xTruck(7671);
    xTruck.SetPassengerGuid(3, 73);
    xTruck.SetIgnorePassengerCasualties(true);
    ExpectRoundTrip(xTruck);
}

// The unloading weak spot unloads everyone; speeding up needs the heard
// gunfire, no dismount rule and ignored casualties; survival never unloads
// on acquiring the player; flagged passengers leave after loading outside co-op.
TEST_F(ZT_VehicleKindRulesTest, TruckUnloadsAndSpeedsUp)
{
    ZT_ServerVehicle_Truck xTruck(7680);
    SetUpVehicle(xTruck, 0);
    ZT_EntityDamage_RequestVictim xHit;
    // A different weak spot comes first and must unload nobody, so the single entry found
    // afterwards belongs to the second call.
    xTruck.HandleSpecificAttachmentDestroyedResponse(0x4392DDACu, xHit);
    EXPECT_TRUE(m_xRecorder.m_aiUnloads.empty());
    xTruck.HandleSpecificAttachmentDestroyedResponse(ZT_ServerVehicle_Truck::kuWeakSpotUnload, xHit);
    EXPECT_EQ(std::vector<int>{1}, m_xRecorder.m_aiUnloads);

    // The first row meets every condition for speeding up. The other four change one condition
    // each, so a condition that was ignored would fail its own row.
    struct Case
    {
        bool bHeard, bDismountRule, bDamageRule, bIgnore, bSpeedUp;
    } const axCases[] = {
        {true, false, false, true, true},  {false, false, false, true, false}, {true, true, false, true, false},
        {true, false, true, true, false},  {true, false, false, false, false},
    };
    for (Case const& c : axCases)
    {
        SCOPED_TRACE(testing::Message() << c.bHeard << c.bDismountRule << c.bDamageRule << c.bIgnore);
        xTruck.SetShouldDismountPassengersOnPlayerAcquired(c.bDismountRule);
        // The damage rule is driven through the saved request flag: once a stop and dismount has
        // been requested, the rule no longer applies, hence the negation.
        xTruck.GetSavedForChange().bStopAndDismountRequested = !c.bDamageRule;
        xTruck.SetIgnorePassengerCasualties(c.bIgnore);
        EXPECT_EQ(c.bDamageRule, xTruck.ShouldStopAndDismountPassengersOnTakingDamage());
        EXPECT_EQ(c.bSpeedUp, xTruck.ShouldSpeedUp(c.bHeard));
    }
    xTruck.SetShouldDismountPassengersOnPlayerAcquired(true);
    // The stored rule stays true while survival is on, so the false below comes from the mode
    // being consulted when the rule is read.
    m_xRecorder.m_bSurvival = true;
    EXPECT_FALSE(xTruck.GetShouldDismountPassengersOnPlayerAcquired());
    m_xRecorder.m_bSurvival = false;

    ZT_ServerEntity_Actor& rxStays = Actor(7681, 100.0f);
    ZT_ServerEntity_Actor& rxLeaves = Actor(7682, 100.0f, 3);
    // Co-op has to come first, because the pass outside co-op removes the flagged passenger. It
    // also leaves seat 2 as the one filled seat for the HasBackPassengers checks below.
    for (bool bCoop : {true, false})
    {
        SCOPED_TRACE(bCoop);
        ZT_Settings::SetCoop(bCoop);
        xTruck.SetPassengerGuid(2, rxStays.GetGuid());
        xTruck.SetPassengerGuid(3, rxLeaves.GetGuid());
        xTruck.PostLoadInitialise();
        EXPECT_EQ(rxStays.GetGuid(), xTruck.GetPassengerGuid(2));
        EXPECT_EQ(bCoop ? rxLeaves.GetGuid() : Vehicle::kuNoGuid, xTruck.GetPassengerGuid(3));
    }
    // The co-op setting is global and TearDown does not reset it, so the test ends with it off.
    ZT_Settings::SetCoop(false);
    EXPECT_TRUE(xTruck.HasBackPassengers());
    // A dead passenger still holds his seat but no longer counts as being in the back.
    rxStays.SetHealth(0.0f);
    EXPECT_FALSE(xTruck.HasBackPassengers());
}

// -- Passenger car ----------------------------------------------------------------------

TEST_F(ZT_VehicleKindRulesTest, PassengerCarRecordReadsVersionsOneToFour)
{
    using PC = ZT_ServerVehicle_PassengerCar;
    struct Case
    {
        unsigned int uVersion;
        Tail xTail;
        bool bRead;
        unsigned int uSeat3;
        unsigned int uBody;
    };
    // Version 1 has no seats, and reading it empties the seat that was filled beforehand. Version
    // 2 adds four seats without a count, version 3 the body state after them, and version 4 a
    // count in front. A count of 0 is valid: seat 3 ends empty and the next word is the state.
    Case const axCases[] = {
        {1, Tail(), true, Vehicle::kuNoGuid, PC::kuDefaultBodyState},
        {2, Tail().Word(1).Word(2).Word(3).Word(4), true, 4, PC::kuDefaultBodyState},
        {3, Tail().Word(1).Word(2).Word(3).Word(5).Word(0xB0D1u), true, 5, 0xB0D1u},
        {4, Tail().Word(4).Word(1).Word(2).Word(3).Word(6).Word(0xB0D2u), true, 6, 0xB0D2u},
        {4, Tail().Word(0).Word(0xB0D3u), true, Vehicle::kuNoGuid, 0xB0D3u},
        {4, Tail().Word(5).Word(1).Word(2).Word(3).Word(6).Word(9).Word(0xB0D4u), true, 6, 0xB0D4u}, // the fifth dropped
        {4, Tail().Word(0x40000000u).Word(0xB0D5u), false, 7, PC::kuDefaultBodyState},
        {3, Tail().Word(1).Word(2).Word(3).Word(5), false, 7, PC::kuDefaultBodyState}, // no state
        {5, Tail().Word(0).Word(0xB0D6u), false, 7, PC::kuDefaultBodyState},
    };
    for (Case const& c : axCases)
    {
        SCOPED_TRACE(testing::Message() << "version " << c.uVersion << ", " << c.xTail.aucBytes.size() << " bytes");
        PC xCar(7690);
        xCar.SetPassengerGuid(3, 7);
        EXPECT_EQ(c.bRead, ReadInto(xCar, Record<PC>(c.uVersion, c.xTail)));
        EXPECT_EQ(c.uSeat3, xCar.GetPassengerGuid(3));
        EXPECT_EQ(c.uBody, xCar.GetBodyStateHash());
    }
    // Bad records say so on the console.
    EXPECT_TRUE(Tolva_CommandConsole_TestSupport::StoredLinesContain("seat count 1073741824 past the record's end"));
    EXPECT_TRUE(Tolva_CommandConsole_TestSupport::StoredLinesContain("record version 5 unknown"));
    PC xCar(7691);
    xCar.SetPassengerGuid(0, 70);
    ExpectRoundTrip(xCar);
}

// 0x8048 {0, state} sets the body state and goes to the clients; a zero
// state or a short payload leaves it. The car takes damage only through its
// client half.
TEST_F(ZT_VehicleKindRulesTest, PassengerCarBodyStateAndDamageGate)
{
    using PC = ZT_ServerVehicle_PassengerCar;
    PC xCar(7700);
    ClientRecorder* const pxClients = new ClientRecorder(7700);
    // One car goes through the rows in order, so both expected values carry over. The count of
    // forwarded messages stays at 1 through the zero, short and empty payloads and reaches 2 with
    // the last row, which shows that ignored messages are not passed on.
    struct Case
    {
        std::vector<unsigned int> auPayload;
        unsigned int uBody;
        unsigned int uForwarded;
    } const axCases[] = {
        {{0, 0xCAFEu}, 0xCAFEu, 1},
        {{0, 0}, 0xCAFEu, 1},
        {{0}, 0xCAFEu, 1},
        {{}, 0xCAFEu, 1},
        {{0, 0xBEEFu}, 0xBEEFu, 2},
    };
    for (Case const& c : axCases)
    {
        SCOPED_TRACE(c.auPayload.size());
        Tolva_Message xMessage;
        xMessage.usMsgID = Vehicle::kusMsgChangeContainerState;
        xMessage.uTargetGuid = 7700;
        std::vector<unsigned int> auPayload = c.auPayload;
        // An empty payload is sent as a null pointer with size 0, so the car must check the size
        // before reading the second word.
        xMessage.pData = auPayload.empty() ? nullptr : auPayload.data();
        xMessage.uDataSize = static_cast<unsigned int>(auPayload.size() * 4);
        // The car reports the message as handled even when the payload changes nothing.
        EXPECT_TRUE(xCar.HandleMessage(&xMessage));
        EXPECT_EQ(c.uBody, xCar.GetBodyStateHash());
        EXPECT_EQ(c.uForwarded, pxClients->Count(Vehicle::kusMsgChangeContainerState));
    }
    ZT_EntityDamage_RequestVictim xShot;
    xShot.m_fDamage = 10.0f;
    EXPECT_FALSE(xCar.TakeDamageExtended(xShot, false, false));
    EXPECT_EQ(0, m_xRecorder.m_iDamageTaken);
    // Constructing the client half with the car's guid is the one change between the two calls, so
    // it alone turns the refusal into accepted damage.
    ZT_ClientVehicle_PassengerCar xClient(7700);
    EXPECT_TRUE(xCar.TakeDamageExtended(xShot, false, false));
    EXPECT_EQ(1, m_xRecorder.m_iDamageTaken);
}

// The car's blueprint may keep its driver from harm and its passengers in.
TEST_F(ZT_VehicleKindRulesTest, PassengerCarBlueprintSwitches)
{
    using PC = ZT_ServerVehicle_PassengerCar;
    for (bool bSwitches : {false, true})
    {
        SCOPED_TRACE(bSwitches);
        // The offsets 100 and 101 keep these blueprints clear of the ones SetUpVehicle keys by
        // type, and give each pass its own.
        unsigned int const uBlueprint = kuVehicleBP + 100u + (bSwitches ? 1u : 0u);
        Tolva_Blueprint& rxBlueprint = Add(Vehicle::kuBlueprintTypeHash, uBlueprint);
        // The two parameters are set to opposite values because their senses are opposite. Both
        // expectations at the end of the loop can then be written as !bSwitches.
        Set(rxBlueprint, PC::kuParamDriverNotDamageable, bSwitches);
        Set(rxBlueprint, PC::kuParamCanDismount, !bSwitches);
        PC xCar(bSwitches ? 7721 : 7720);
        xCar.SetBlueprintHashes(Vehicle::kuBlueprintTypeHash, uBlueprint);
        xCar.InitFromBlueprint();
        ZT_ServerEntity_Actor& rxDriver = Actor(bSwitches ? 7723 : 7722, 100.0f);
        // Set by hand so that the flag is known to be on. If it is off after AddPassengers, the
        // car has cleared it.
        rxDriver.SetDestructible(true);
        xCar.SetPassengerGuid(0, rxDriver.GetGuid());
        xCar.AddPassengers();
        EXPECT_EQ(!bSwitches, (rxDriver.GetStateFlags() & Tolva_ServerEntity_PhysicalObject::kuDestructible) != 0);
        EXPECT_EQ(!bSwitches, xCar.VehicleCanDismountPassengers());
    }
}

// Open, the car damages the nearest flagged living actor every 0.7 s, the
// first time on the update after opening; its clients and the seat-1
// actor's are told to show the effect; closed, nothing more.
TEST_F(ZT_VehicleKindRulesTest, PassengerCarOpenRoutine)
{
    using PC = ZT_ServerVehicle_PassengerCar;
    PC xCar(7710);
    SetUpVehicle(xCar, 1);
    ClientRecorder* const pxCarClients = new ClientRecorder(7710);
    // A health of 5000 leaves room for the three hits of this test, so the targets are still
    // living when the next one is due.
    ZT_ServerEntity_Actor& rxNear = Actor(7711, 5000.0f, 0);
    ZT_ServerEntity_Actor& rxFar = Actor(7712, 5000.0f, 0);
    ZT_ServerEntity_Actor& rxUnflagged = Actor(7713, 5000.0f);
    ZT_ServerEntity_Actor& rxSeatOne = Actor(7714, 100.0f);
    ClientRecorder* const pxSeatOneClients = new ClientRecorder(7714);
    xCar.SetPassengerGuid(1, rxSeatOne.GetGuid());
    Tolva_Matrix_3x3 xIdentity;
    Tolva_Maths::OrientationFromDirection(xIdentity, Tolva_Vector_3(0.0f, 0.0f, 1.0f));
    xCar.TeleportTo(Tolva_Vector_3(0.0f, 0.0f, 0.0f), xIdentity, false);
    // The flagged actors stand 3 and 30 from the car, and the one without a flag stands closer
    // than either, at 1.
    rxNear.TeleportTo(Tolva_Vector_3(3.0f, 0.0f, 0.0f), xIdentity, false);
    rxFar.TeleportTo(Tolva_Vector_3(30.0f, 0.0f, 0.0f), xIdentity, false);
    rxUnflagged.TeleportTo(Tolva_Vector_3(1.0f, 0.0f, 0.0f), xIdentity, false);
    Tolva_Message xOpen;
    xOpen.usMsgID = PC::kusMsgOpen;
    xOpen.uTargetGuid = 7710;
    EXPECT_TRUE(xCar.HandleMessage(&xOpen));
    EXPECT_TRUE(xCar.IsOpen());
    EXPECT_EQ(1u, pxCarClients->Count(PC::kusMsgOpen));
    std::vector<unsigned int> auSends;
    // Read after the open message, so that whatever opening itself may send is not counted among
    // the hits.
    unsigned int const uSends = ZT_MessageBuffer::GetSends();
    for (int i = 0; i < 16; ++i) // 1.6 s
    {
        xCar.Update();
        // Entry i is the total after update i + 1. The first hit falls in entry 0, the second
        // seven updates later in entry 7 and the third in entry 14.
        auSends.push_back(ZT_MessageBuffer::GetSends() - uSends);
    }
    EXPECT_EQ(1u, auSends[0]); // the update after opening
    EXPECT_EQ(1u, auSends[6]); // then not for 0.7 s
    EXPECT_EQ(2u, auSends[7]); // and again
    EXPECT_EQ(2u, auSends[13]);
    EXPECT_EQ(3u, auSends[14]);
    // In 16 updates, an effect on every third gives 5 (updates 3, 6, 9, 12 and 15) and one on
    // every fifth gives 3 (5, 10 and 15). Two steps of 0.1 s merely reach 0.2 s, and the timer has
    // to pass it.
    EXPECT_EQ(5u, pxCarClients->Count(PC::kusMsgMarkerEffect));    // every third update (past 0.2 s)
    EXPECT_EQ(3u, pxSeatOneClients->Count(PC::kusMsgMarkerEffect)); // every fifth update (past 0.4 s)
    Tolva_Message xClose;
    xClose.usMsgID = PC::kusMsgClose;
    xClose.uTargetGuid = 7710;
    EXPECT_TRUE(xCar.HandleMessage(&xClose));
    unsigned int const uClosed = ZT_MessageBuffer::GetSends();
    // Ten updates make 1 s, longer than the 0.7 s between hits, so a routine still running would
    // have sent at least once.
    for (int i = 0; i < 10; ++i)
        xCar.Update();
    EXPECT_EQ(uClosed, ZT_MessageBuffer::GetSends());
    // The two results are not reset between seats, so the call must write both each time: seat 0
    // sets the first, and seat 1 must clear it again. Seat 2 gives both, seat 3 the second alone,
    // and 4, past the last seat, gives neither.
    bool bFirst = false, bSecond = false;
    for (unsigned int u = 0; u < 5; ++u)
    {
        xCar.GetPassengerExitDoorLocation(u, bFirst, bSecond);
        EXPECT_EQ(u == 0 || u == 2, bFirst) << u;
        EXPECT_EQ(u == 2 || u == 3, bSecond) << u;
    }
}
} // namespace ZT_VehicleKindRules_Test
