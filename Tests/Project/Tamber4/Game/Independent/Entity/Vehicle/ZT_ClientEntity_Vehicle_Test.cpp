/*
 * Drives client vehicles directly: a create record is written to bytes and read back, messages and
 * updates are handed in by call, and the outcome is read through getters or from a log. The
 * fixture installs a Recorder as the vehicle's world, so sound, shake and track requests can be
 * compared as one ordered list; the engine sound test keeps the default world and records lower
 * down, at the sound event system. Order matters for sounds: an update is processed first, then
 * the threaded sound part, then the main one. Blueprints, player infos, the server clock and the
 * classified list are shared by the process, so what a test sets up has to be undone before the
 * next.
 */
#include "Project/Tamber4/Game/Independent/Ballistics/PathHandlers/ZT_Ballistics_PlayerHit_Neighbours.h"
#include "Project/Tamber4/Game/Independent/Entity/Vehicle/ZT_ClientEntity_Vehicle.h"

#include "Project/Tamber4/Game/Independent/Entity/PlayerInfo/ZT_ClientEntity_PlayerInfo.h"
#include "Project/Tamber4/Game/Independent/Entity/Vehicle/ZT_ClientVehicle_Neighbours.h"
#include "Project/Tamber4/Game/Independent/Equipment/ItemInstances/ZT_ItemInstance_Bullet_Neighbours.h"
#include "Project/Tamber4/Game/Independent/HUD/ZT_Tagging_Neighbours.h"
#include "Tests/Support/Tolva_TestBlueprints.h"
#include "Tolva/Independent/Core/Tolva_Hash.h"
#include "Project/Tamber4/Game/Independent/Network/Analytics/ZT_Recon.h"
#include "Tolva/Independent/Blueprint/Tolva_Blueprint.h"
#include "Tolva/Independent/Collections/Tolva_Data_Buffer.h"
#include "Tolva/Independent/Core/Memory/Tolva_Allocator.h"
#include "Tolva/Independent/Network/Analytics/Tolva_Recon_Report.h"
#include "Tolva/Independent/Network/Encoding/Tolva_UBJSON_Writer.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Memory_Stream.h"
#include "Tolva/Independent/Core/Tolva_ClassifiedList_System.h"
#include "Tolva/Independent/Core/Tolva_Timers.h"
#include "Tolva/Independent/Network/Tolva_Message.h"
#include "Tolva/Independent/Sound/Tolva_Audio_PSA_System.h"
#include "Tolva/Independent/Sound/Tolva_Sound_Event.h"
#include "Tolva/Independent/Sound/Tolva_Sound_Event_System.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <memory>
#include <string>
#include <vector>

namespace zt_clientvehicle_test
{
// Short name for the update message, whose flag constants and message id are read through it
// below.
typedef ZT_Message_Vehicle_ClientUpdate V;
constexpr unsigned short kusTruck = 0x8016;

// Records what the vehicle asks of the world; sounds and shakes get handles.
struct Recorder : ZT_ClientVehicle_Neighbours
{
    // One list for all kinds of request. Tests compare it whole, so an extra, missing or reordered
    // call fails them.
    std::vector<std::string> axLog;
    // Sounds and shakes draw from the same counter, so a handle in the log names one thing. It
    // starts at 1, clear of the -1 that the vehicle uses for no sound or shake.
    int iNext = 1;
    int CreateSound(unsigned int uEvent, Tolva_Vector_3 const&) override
    {
        axLog.push_back("sound " + std::to_string(uEvent));
        return iNext++;
    }
    void ReleaseSound(int iSound) override { axLog.push_back("release " + std::to_string(iSound)); }
    // Logs the event and drops the place and the guid, so a test on the log says nothing about
    // where a sound was played.
    void PlaySoundEvent(unsigned int uEvent, Tolva_Vector_3 const&, unsigned int) override { axLog.push_back("play " + std::to_string(uEvent)); }
    int StartShake(unsigned int uShake, unsigned int) override
    {
        axLog.push_back("shake " + std::to_string(uShake));
        return iNext++;
    }
    void StopShake(int iShake) override { axLog.push_back("stop shake " + std::to_string(iShake)); }
    void DestroyTrack(unsigned int, bool bLeft) override { axLog.push_back(bLeft ? "left track" : "right track"); }
    void RequestVehicleTutorial(unsigned int uType) override { axLog.push_back("tutorial " + std::to_string(uType)); }
};

// A truck with a tank's shake: the base vehicle drives no shake itself.
struct ShakingVehicle : ZT_ClientEntity_Vehicle
{
    // The first two are virtual bases, which C++ has the most derived class construct. Their
    // arguments must therefore be repeated here; those passed on by ZT_ClientEntity_Vehicle are
    // not used for this type.
    explicit ShakingVehicle(unsigned int uGuid)
        : Tolva_Entity(kusTruck, uGuid), Tolva_ClientEntity_PhysicalObject(kusTruck, uGuid), ZT_ClientEntity_Vehicle(kusTruck, uGuid)
    {
    }
    bool GetCanGenerateShake() const override { return true; }
};

// The create stream: no physical-object bytes, then the vehicle's record.
std::vector<unsigned char> CreateStream(ZT_Vehicle_ClientCreateData const& rxData)
{
    // A starting size; the bytes returned are cut to the write position, so the vector's size is
    // the exact length of the record.
    Tolva_Chunk_Memory_Stream xStream(256u);
    xStream << 0u;
    rxData.Write(xStream);
    unsigned char const* puc = static_cast<unsigned char const*>(xStream.GetBuffer());
    // Copied out, because the buffer belongs to the stream and goes with it on return.
    return std::vector<unsigned char>(puc, puc + xStream.GetPosition());
}

// The length is given apart from the bytes so that a caller can offer a truncated stream without
// building a shorter vector.
bool ReadStream(ZT_ClientEntity_Vehicle& rxVehicle, std::vector<unsigned char> const& raucBytes, unsigned int uLength)
{
    Tolva_Chunk_Memory_Stream xIn(static_cast<void const*>(raucBytes.data()), uLength);
    return rxVehicle.ReadFromClientCreateStream(xIn, 0.0f);
}

// The message borrows pData, so the caller's buffer must outlive the handling, and a change made
// to it beforehand is still seen. uBytes may be less than the buffer holds, which is how short
// payloads are made.
Tolva_Message Message(unsigned short usID, void* pData, unsigned int uBytes, float fTime = -1.0f)
{
    Tolva_Message xMessage;
    xMessage.usMsgID = usID;
    xMessage.pData = pData;
    xMessage.uDataSize = uBytes;
    xMessage.fTime = fTime;
    return xMessage;
}

// Gives each test a fresh log and a running game clock, and puts the process's clock back
// afterwards.
class ZTClientVehicle : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Installed before a test makes its vehicles. These are locals of the test body and are
        // gone before TearDown takes the recorder away.
        ZT_ClientVehicle_Neighbours::Install(&m_xWorld);
        Tolva_Timers::SetGameTimeScale(1.0f);
        // Time and synchronised state are kept apart, as setting the clock back to its old value
        // would not by itself make an unsynchronised clock unsynchronised again.
        m_fServerTime = Tolva_Timers::GetServerAbsoluteTime();
        m_bTimeSynchronised = Tolva_Timers::HasServerAbsoluteTimeBeenSynchronised();
    }
    void TearDown() override
    {
        ZT_ClientVehicle_Neighbours::Install(nullptr);
        Tolva_Timers::SetGameTimeScale(1.0f);
        // The old time is forced in first; the request to resynchronise comes after it, and just
        // if the clock had not been synchronised when the test began.
        Tolva_Timers::UpdateServerAbsoluteTime(m_fServerTime, 0.0f, true);
        if (!m_bTimeSynchronised)
            Tolva_Timers::NeedToResyncServerAbsoluteTime();
    }
    Recorder m_xWorld;
    float m_fServerTime = 0.0f;
    bool m_bTimeSynchronised = false;
};

TEST_F(ZTClientVehicle, CreateStreamIsReadWholeOrRefusedWhole)
{
    ZT_Vehicle_ClientCreateData xData;
    // This word comes back as the destroyed-wheels mask: 5, bits 0 and 2, in the check below.
    xData.uSpareWord = 0x5;
    xData.bDriverKilled = true;
    xData.bHatchOpen = true;
    // The first spot is in the destroyed state. The other two are the same entry twice, to show
    // that duplicates are kept and not merged.
    xData.axWeakSpots = {{0xE9D961A8u, 0x766B9619u, 0.0f}, {0x1234u, 7u, 50.0f}, {0x1234u, 7u, 50.0f}};
    xData.abWheelDestroyed[0] = true;
    xData.bForcedTurret = true;
    xData.afForcedTurretTimes[2] = 0.75f;
    xData.auPassengerGuids[0] = 4000;
    std::vector<unsigned char> const aucBytes = CreateStream(xData);

    // The same vehicle is used for the refused streams and the good one, so anything a refused
    // read left behind would upset the later checks.
    ZT_ClientEntity_Vehicle xVehicle(kusTruck, 9000);
    // Every cut is refused and leaves the vehicle as made.
    for (unsigned int uLength = 0; uLength < aucBytes.size(); ++uLength)
    {
        // ASSERT stops at the first bad length and prints it, which points to the field whose
        // bounds check gave way.
        ASSERT_FALSE(ReadStream(xVehicle, aucBytes, uLength)) << uLength;
        ASSERT_EQ(0u, xVehicle.GetNumWeakSpots());
        // 999 is what a passenger slot reads while no guid has been taken from a stream.
        ASSERT_EQ(999u, xVehicle.GetPassengerGuid(0));
    }
    // A weak-spot count past the bytes left never sizes the table.
    std::vector<unsigned char> aucHuge = aucBytes;
    unsigned int const uHuge = 0x10000000u;
    // The spot count sits 14 bytes in: 4 for the leading zero word and 10 of the vehicle's record
    // before it. A field added ahead of the count moves this offset.
    std::memcpy(aucHuge.data() + 4 + 10, &uHuge, 4);
    // The count claims 268,435,456 spots in a stream of normal length. It has to be checked
    // against the bytes left before it is used as a size.
    EXPECT_FALSE(ReadStream(xVehicle, aucHuge, static_cast<unsigned int>(aucHuge.size())));

    ASSERT_TRUE(ReadStream(xVehicle, aucBytes, static_cast<unsigned int>(aucBytes.size())));
    EXPECT_EQ(5u, xVehicle.GetDestroyedWheelsMask());
    EXPECT_TRUE(xVehicle.IsDriverKilled());
    EXPECT_TRUE(xVehicle.IsHatchOpen());
    EXPECT_EQ(3u, xVehicle.GetNumWeakSpots());
    // Index 2 is the second copy of 0x1234; the next line asks one past the end, where the answer
    // is 0.
    EXPECT_EQ(7u, xVehicle.GetWeakSpotContainerState(2));
    EXPECT_EQ(0u, xVehicle.GetWeakSpotContainerState(3));
    // The first hash was listed as destroyed. The second is in no entry, and the third is listed
    // in state 7 yet still answers no, so being listed is not enough.
    EXPECT_TRUE(xVehicle.WasWheelAlreadyDestroyedOnCreation(0xE9D961A8u));
    EXPECT_FALSE(xVehicle.WasWheelAlreadyDestroyedOnCreation(0x51A9349Bu));
    EXPECT_FALSE(xVehicle.WasWheelAlreadyDestroyedOnCreation(0x1234u));
    EXPECT_EQ(4000u, xVehicle.GetPassengerGuid(0));
    EXPECT_FALSE(xVehicle.HasActorDriver()) << "the blueprint names no actor driver";
}

// Short payloads do nothing; a peer's weak-spot health that is not a
// number or below 0 is refused; a weak spot listed twice takes both changes.
TEST_F(ZTClientVehicle, SmallMessagesCheckTheirPayloads)
{
    ZT_Vehicle_ClientCreateData xData;
    // 0x1234 is listed first and last, with 0x99 between them as a neighbour that messages for
    // 0x1234 must leave alone.
    xData.axWeakSpots = {{0x1234u, 7u, 50.0f}, {0x99u, 1u, 10.0f}, {0x1234u, 7u, 50.0f}};
    ZT_ClientEntity_Vehicle xVehicle(kusTruck, 9001);
    // The stream is built twice, once for the bytes and once for their length; the same data gives
    // the same bytes both times.
    ASSERT_TRUE(ReadStream(xVehicle, CreateStream(xData), static_cast<unsigned int>(CreateStream(xData).size())));

    // Order matters, since each row starts from the health the last one left. 25 is taken;
    // not-a-number, -1 and infinity keep it; a good 5 in a payload of 7 bytes keeps it too. The
    // last row shows that 0 itself is accepted.
    struct Case
    {
        float fHealth;
        unsigned int uBytes;
        float fExpected;
    } const axHealth[] = {{25.0f, 8, 25.0f}, {NAN, 8, 25.0f}, {-1.0f, 8, 25.0f}, {INFINITY, 8, 25.0f}, {5.0f, 7, 25.0f}, {0.0f, 8, 0.0f}};
    for (Case const& rxCase : axHealth)
    {
        // Four bytes of spot hash, then four of health. The copies avoid reading or writing a
        // float through a byte pointer.
        unsigned char aucPayload[8];
        unsigned int const uHash = 0x1234u;
        std::memcpy(aucPayload, &uHash, 4);
        std::memcpy(aucPayload + 4, &rxCase.fHealth, 4);
        Tolva_Message xMessage = Message(ZT_ClientEntity_Vehicle::kusMsgWeakSpotHealth, aucPayload, rxCase.uBytes);
        // A refused payload still returns true: the message counts as handled, and just its effect
        // is dropped.
        EXPECT_TRUE(xVehicle.HandleMessage(&xMessage));
        EXPECT_EQ(rxCase.fExpected, xVehicle.GetWeakSpotHealth(0x1234u)) << rxCase.fHealth;
    }
    EXPECT_EQ(10.0f, xVehicle.GetWeakSpotHealth(0x99u));

    unsigned int auState[2] = {0x1234u, 0xABCu};
    // One byte short of hash and state, so the spot stays in state 7.
    Tolva_Message xShort = Message(ZT_ClientEntity_Vehicle::kusMsgChangeContainerState, auState, 7);
    EXPECT_TRUE(xVehicle.HandleMessage(&xShort));
    EXPECT_EQ(7u, xVehicle.GetWeakSpotContainerState(0));
    Tolva_Message xState = Message(ZT_ClientEntity_Vehicle::kusMsgChangeContainerState, auState, 8);
    EXPECT_TRUE(xVehicle.HandleMessage(&xState));
    // Both entries with the hash change, at index 0 and index 2; a search that stopped at the
    // first match would leave the second behind.
    EXPECT_EQ(0xABCu, xVehicle.GetWeakSpotContainerState(0));
    EXPECT_EQ(0xABCu, xVehicle.GetWeakSpotContainerState(2));
    EXPECT_TRUE(xVehicle.IsWeakSpotDestroyed(0x1234u)) << "an unknown state is a destroyed one";
    EXPECT_FALSE(xVehicle.IsWeakSpotDestroyed(0x5678u)) << "no such weak spot";
    // These four are accepted as standing. The test for a destroyed spot goes by exclusion, so 0,
    // like 0xABC above, counts as destroyed, and a new standing state has to be added to the
    // vehicle's list.
    for (unsigned int uStanding : {0x201C7DA4u, 0x55A2E2D5u, 0x05DC6A8Fu, 0x4D48E03Du})
        EXPECT_FALSE(ZT_ClientEntity_Vehicle::IsDestroyedWeakSpotState(uStanding));
    EXPECT_TRUE(ZT_ClientEntity_Vehicle::IsDestroyedWeakSpotState(0));

    // One byte for each side, left then right. The one-byte message must not act on the left side
    // alone; the log at the end has each track once, which comes from the full message.
    unsigned char aucTracks[2] = {1, 1};
    Tolva_Message xOneByte = Message(ZT_ClientEntity_Vehicle::kusMsgDestroyTracks, aucTracks, 1);
    Tolva_Message xTracks = Message(ZT_ClientEntity_Vehicle::kusMsgDestroyTracks, aucTracks, 2);
    EXPECT_TRUE(xVehicle.HandleMessage(&xOneByte));
    EXPECT_TRUE(xVehicle.HandleMessage(&xTracks));
    unsigned char aucTag[40] = {};
    aucTag[ZT_ClientEntity_Vehicle::kuTagFlagsOffset] = 1;
    // The length equals the flag's offset, so the payload ends just before the flag byte, although
    // the buffer behind it has the flag set.
    Tolva_Message xShortTag = Message(ZT_ClientEntity_Vehicle::kusMsgTag, aucTag, ZT_ClientEntity_Vehicle::kuTagFlagsOffset);
    EXPECT_TRUE(xVehicle.HandleMessage(&xShortTag));
    V xUpdate;
    Tolva_Message xShortUpdate = Message(V::kusMsgID, &xUpdate, sizeof xUpdate - 1);
    // Set after the message was built, yet visible to it, because the message points at xUpdate.
    // One missing byte is enough for the whole update to be dropped, the destroyed flag included.
    xUpdate.uFlags = V::kuFlagDestroyed;
    EXPECT_TRUE(xVehicle.HandleMessage(&xShortUpdate));
    EXPECT_FALSE(xVehicle.IsDestroyed());
    // Neither the short tag nor the short update asked anything of the world.
    EXPECT_EQ((std::vector<std::string>{"left track", "right track"}), m_xWorld.axLog);
}

// Speed only while the game runs above a tenth of its pace; the driver's
// death sounds once, on the rising edge, and silences slot 0.
// A player's bullet reads a struck client vehicle's weak spots by the
// attachment's hash: whether it has it, its state and health, the other of
// the paired spots; the vehicle is alive while its health is above 0 and it
// is not destroyed.
TEST_F(ZTClientVehicle, BulletsReadTheStruckWeakSpot)
{
    constexpr unsigned int kuAttached = 0x201C7DA4u, kuDestroyed = 0x766B9619u;
    // Two hashes that the vehicle treats as a pair: for either one, the facts also tell whether
    // the other is destroyed.
    constexpr unsigned int kuPairA = 0x55ECC479u, kuPairB = 0x4D155E0Au;
    ZT_Ballistics_PlayerHit_Neighbours xHits;
    ZT_Ballistics_WeakSpotFacts xFacts;
    // Asked before the vehicle exists. The false return means no such vehicle, as opposed to a
    // vehicle without that spot.
    EXPECT_FALSE(xHits.DescribeWeakSpot(9001, 0x1234, xFacts)) << "no vehicle";
    ZT_Vehicle_ClientCreateData xData;
    // One of the pair stands and the other is destroyed, so the pair's two rows must give opposite
    // answers.
    xData.axWeakSpots = {{0x1234u, kuAttached, 50.0f}, {kuPairA, kuAttached, 20.0f}, {kuPairB, kuDestroyed, 0.0f}};
    ZT_ClientEntity_Vehicle xVehicle(kusTruck, 9001);
    ASSERT_TRUE(ReadStream(xVehicle, CreateStream(xData), static_cast<unsigned int>(CreateStream(xData).size())));
    // Health is given here because the vehicle counts as alive just while it is above 0.
    xVehicle.InitialiseHealth(100.0f);
    struct Case
    {
        // For the standing half of the pair the other is destroyed, so the last column is true;
        // for the destroyed half it is false. An unknown hash and -1, no attachment, still
        // describe the vehicle, with m_bExists false and no health.
        int iAttachment;
        bool bExists, bDestroyed;
        float fHealth;
        bool bPairedOtherDestroyed;
    } const axCases[] = {
        {0x1234, true, false, 50.0f, false},
        {static_cast<int>(kuPairA), true, false, 20.0f, true},
        {static_cast<int>(kuPairB), true, true, 0.0f, false},
        {0x777, false, false, 0.0f, false},
        {-1, false, false, 0.0f, false},
    };
    for (Case const& c : axCases)
    {
        SCOPED_TRACE(testing::Message() << std::hex << c.iAttachment);
        // New for each row, so a field that the call left unset could not pass on the previous
        // row's answer.
        ZT_Ballistics_WeakSpotFacts xSpot;
        ASSERT_TRUE(xHits.DescribeWeakSpot(9001, c.iAttachment, xSpot));
        EXPECT_TRUE(xSpot.m_bVehicleAlive);
        EXPECT_EQ(c.bExists, xSpot.m_bExists);
        EXPECT_EQ(c.bDestroyed, xSpot.m_bDestroyed);
        EXPECT_FLOAT_EQ(c.fHealth, xSpot.m_fHealth);
        EXPECT_EQ(c.bPairedOtherDestroyed, xSpot.m_bPairedOtherDestroyed);
        EXPECT_FALSE(xSpot.m_bMarkerCheck) << "no weak-spot blueprint asks for a marker";
    }
    // No destroyed flag is set; health 0 alone ends the vehicle's life for the bullet.
    xVehicle.InitialiseHealth(0.0f);
    ASSERT_TRUE(xHits.DescribeWeakSpot(9001, 0x1234, xFacts));
    EXPECT_FALSE(xFacts.m_bVehicleAlive);
}

TEST_F(ZTClientVehicle, UpdateTakesSpeedWhileRunningAndTheDriversDeathOnce)
{
    Tolva_Blueprint xBlueprint;
    Tolva_Value xValue;
    xValue.SetValue(0x5001u);
    // Slot 0 is the sound that the driver's death silences; the event set below is the one played
    // at that moment.
    xBlueprint.AddParameter(ZT_ClientEntity_Vehicle::kauVehicleSoundHashIDs[0], xValue);
    xValue.SetValue(0x5002u);
    xBlueprint.AddParameter(ZT_ClientEntity_Vehicle::kuParamDriverKilledSound, xValue);
    ZT_ClientEntity_Vehicle xVehicle(kusTruck, 9002);
    xVehicle.InitialiseFromBlueprint(xBlueprint);
    // Comes after the blueprint has been read, since the slots' sound hashes are taken from it. It
    // hands slot 0 the recorder's handle 1.
    xVehicle.CreateSounds();

    struct Case
    {
        // Row two is at exactly 0.1, which is not above the limit: speed stays 4, yet the death is
        // noted. Row three repeats the flag and raises nothing. Row four clears it, and row five
        // sets it again, which is a new rising edge and a second sound.
        float fTimeScale;
        float fSpeed;
        bool bDriverKilled;
        float fSpeedAfter;
        bool bPending;
    } const axCases[] = {{1.0f, 4.0f, false, 4.0f, false}, {0.1f, 9.0f, true, 4.0f, true}, {0.0f, 9.0f, true, 4.0f, false},
                         {0.5f, 6.0f, false, 6.0f, false}, {0.5f, 6.0f, true, 6.0f, true}};
    for (Case const& rxCase : axCases)
    {
        Tolva_Timers::SetGameTimeScale(rxCase.fTimeScale);
        V xUpdate;
        xUpdate.fSpeed = rxCase.fSpeed;
        xUpdate.uFlags = rxCase.bDriverKilled ? V::kuFlagDriverKilled : 0u;
        xUpdate.uAlertState = 2;
        // Flags are followed even when the game is too slow for the speed to be taken, so a death
        // during a pause is not lost.
        xVehicle.ProcessClientUpdate(&xUpdate, -1.0f, true);
        EXPECT_EQ(rxCase.fSpeedAfter, xVehicle.GetSpeed()) << rxCase.fTimeScale;
        EXPECT_EQ(rxCase.bPending, xVehicle.IsDriverKilledSoundPending()) << rxCase.fTimeScale;
        EXPECT_EQ(2u, xVehicle.GetCurrentAlertState() ? 2u : 0u);
        // The pending mark is used up by these two calls, which is why row three can read false
        // although the flag is still set.
        xVehicle.UpdateVehicleSounds_ThreadedPart();
        xVehicle.UpdateVehicleSounds();
    }
    // The first death plays its event and releases engine handle 1. By the second the slot is
    // empty, so it plays again with no release after it.
    EXPECT_EQ((std::vector<std::string>{"sound " + std::to_string(0x5001), "play " + std::to_string(0x5002), "release 1",
                                        "play " + std::to_string(0x5002)}),
              m_xWorld.axLog);
    EXPECT_EQ(-1, xVehicle.GetSoundInstance(0));

    // A vehicle made with its driver already dead stays silent.
    ZT_Vehicle_ClientCreateData xDead;
    // The create stream already sets the driver as killed, so the same flag in the first update is
    // no change and no edge.
    xDead.bDriverKilled = true;
    ZT_ClientEntity_Vehicle xLate(kusTruck, 9003);
    ASSERT_TRUE(ReadStream(xLate, CreateStream(xDead), static_cast<unsigned int>(CreateStream(xDead).size())));
    V xUpdate;
    xUpdate.uFlags = V::kuFlagDriverKilled;
    xLate.ProcessClientUpdate(&xUpdate, -1.0f, true);
    EXPECT_FALSE(xLate.IsDriverKilledSoundPending());
}

// The sound event system's plays, by event hash, with their positions.
struct RecordingSoundEvents : Tolva_Sound_Event_System::Placeholder
{
    struct Play
    {
        unsigned int uEvent;
        // Kept beside the position because a play without one is stored with a default vector,
        // which could not be told from a real place.
        bool bPositioned;
        Tolva_Vector_3 xPosition;
        unsigned int uGuid;
    };
    // The handle is the number of plays so far, so the first is 1 and no two are alike.
    void PlayEvent(Tolva_Sound_Event const* pxEvent, int* piHandle, Tolva_Vector_3 const* pxPosition, float, unsigned int uGuid,
                   float) override
    {
        axPlays.push_back({pxEvent->GetHash(), pxPosition != nullptr, pxPosition ? *pxPosition : Tolva_Vector_3(), uGuid});
        if (piHandle)
            *piHandle = static_cast<int>(axPlays.size());
    }
    // Automation prepares its sounds and plays them prepared: recorded as a play.
    void PrepareEvent(Tolva_Sound_Event const* pxEvent, int* piHandle, Tolva_Vector_3 const* pxPosition, unsigned int uGuid) override
    {
        axPlays.push_back({pxEvent->GetHash(), pxPosition != nullptr, pxPosition ? *pxPosition : Tolva_Vector_3(), uGuid});
        if (piHandle)
            *piHandle = static_cast<int>(axPlays.size());
    }
    // A voice counts as playing whenever it is asked about, so the automation does not take it for
    // finished during the test.
    bool IsPlaying(int) override { return true; }
    void Release(int) override {}
    void Stop(int, float, bool) override {}
    std::vector<Play> axPlays;
};

// With the default neighbours the engine slot is a real parameter automation
// instance: placed and driven by the engine load, destroyed with the sounds;
// the driver's death plays its one-shot event through the event system.
TEST(ZTClientVehicleSounds, EngineSlotIsAnInstanceFollowingTheLoad)
{
    RecordingSoundEvents xEvents;
    // Points at a local object, so it must be set back to null before the test returns.
    Tolva_Sound_Event_System::s_pxPlaceholder = &xEvents;
    bool bExists = false;
    // The events must exist under their names, since presets and blueprints refer to them by hash.
    Tolva_Sound_Event_Storage::CreateEvent("zt_vehicle_test_engine", bExists, 0);
    Tolva_Sound_Event_Storage::CreateEvent("zt_vehicle_test_killed", bExists, 0);
    unsigned int const uPreset = Tolva_GetHashID("zt_vehicle_test_engine_psa");
    // A reference to the slot in the shared preset table; filling it registers the preset, and the
    // entry is erased at the end.
    auto& rxPreset = Tolva_Audio_PSA_System::s_xPSAPresets[uPreset];
    rxPreset = std::make_unique<Tolva_Audio_PSA_Preset>();
    rxPreset->m_apxChannels[0] = std::make_unique<Tolva_Audio_PSA_ChannelPreset>();
    rxPreset->m_apxChannels[0]->m_apxEventPresets[0] = std::make_unique<Tolva_Audio_PSA_EventPreset_SoundEvent>();
    Tolva_Audio_PSA_EventPreset_SoundEvent& rxEvent = *rxPreset->m_apxChannels[0]->m_apxEventPresets[0];
    rxEvent.m_uSoundEventHash = Tolva_GetHashID("zt_vehicle_test_engine");
    // The event belongs to parameter values from 0.5 to 1. The speeds below start under this
    // range, enter it and leave it again.
    rxEvent.m_fParameterMinimum = 0.5f;
    rxEvent.m_fParameterMaximum = 1.0f;
    rxEvent.m_fReplayDelay = 0.0f;

    Tolva_Blueprint xBlueprint;
    Tolva_Value xValue;
    xValue.SetValue(uPreset);
    xBlueprint.AddParameter(ZT_ClientEntity_Vehicle::kauVehicleSoundHashIDs[0], xValue);
    xValue.SetValue(0x5A5A0001u); // no preset of this hash: the slot stays empty
    xBlueprint.AddParameter(ZT_ClientEntity_Vehicle::kauVehicleSoundHashIDs[1], xValue);
    xValue.SetValue(Tolva_GetHashID("zt_vehicle_test_killed"));
    xBlueprint.AddParameter(ZT_ClientEntity_Vehicle::kuParamDriverKilledSound, xValue);
    // Counts are compared with this baseline, so instances left by another test do not disturb the
    // checks.
    unsigned int const uInstancesBefore = Tolva_Audio_PSA_System::GetNumInstances();
    {
        // The inner block ends the vehicle's life before its preset is erased and the event system
        // is reset.
        ZT_ClientEntity_Vehicle xVehicle(kusTruck, 9010);
        xVehicle.InitialiseFromBlueprint(xBlueprint);
        xVehicle.CreateSounds();
        ZT_ClientVehicle_Neighbours& rxWorld = ZT_ClientVehicle_Neighbours::Get();
        // The ASSERT guards the lookup on the next lines: without a handle there is no instance to
        // examine.
        ASSERT_GE(xVehicle.GetSoundInstance(0), 0);
        EXPECT_EQ(-1, xVehicle.GetSoundInstance(1));
        // Borrowed from the audio system. It is good until the slot is released, so it is not used
        // after the driver's death below.
        Tolva_Audio_PSA_Instance* const pxEngine = rxWorld.GetSoundInstance(xVehicle.GetSoundInstance(0));
        ASSERT_NE(nullptr, pxEngine);
        EXPECT_EQ(uInstancesBefore + 1, Tolva_Audio_PSA_System::GetNumInstances());
        Tolva_Vector_3 xAt;
        EXPECT_TRUE(pxEngine->GetPlaybackPosition(xAt));
        EXPECT_EQ(0.0f, pxEngine->GetParameter());

        // Load is speed over the maximum velocity (10 by default).
        for (float const fSpeed : {2.0f, 7.0f, 10.0f, 3.0f})
        {
            V xUpdate;
            xUpdate.fSpeed = fSpeed;
            xVehicle.ProcessClientUpdate(&xUpdate, -1.0f, true);
            xVehicle.UpdateVehicleSounds_ThreadedPart();
            xVehicle.UpdateVehicleSounds();
            EXPECT_FLOAT_EQ(fSpeed / 10.0f, pxEngine->GetParameter()) << fSpeed;
        }
        // Entering [0.5, 1] from 0.2 played the engine's event where the engine is.
        ASSERT_FALSE(xEvents.axPlays.empty());
        EXPECT_EQ(Tolva_GetHashID("zt_vehicle_test_engine"), xEvents.axPlays[0].uEvent);
        EXPECT_TRUE(xEvents.axPlays[0].bPositioned);

        // The driver's death: its one-shot on this guid, the engine's first voice gone.
        V xKilled;
        // The same speed as the last round: the parameter stays at 0.3, outside the range, so the
        // engine adds no play and the count can rise by exactly one.
        xKilled.fSpeed = 3.0f;
        xKilled.uFlags = V::kuFlagDriverKilled;
        xVehicle.ProcessClientUpdate(&xKilled, -1.0f, true);
        // Taken after the update and before the sound calls, since the update just marks the death
        // and the sound calls play it.
        size_t const uPlaysBefore = xEvents.axPlays.size();
        xVehicle.UpdateVehicleSounds_ThreadedPart();
        xVehicle.UpdateVehicleSounds();
        ASSERT_EQ(uPlaysBefore + 1, xEvents.axPlays.size());
        EXPECT_EQ(Tolva_GetHashID("zt_vehicle_test_killed"), xEvents.axPlays.back().uEvent);
        EXPECT_EQ(9010u, xEvents.axPlays.back().uGuid);
        EXPECT_EQ(-1, xVehicle.GetSoundInstance(0));
        // Silencing the engine destroys its instance and does not merely stop it; otherwise the
        // count would stay one higher.
        EXPECT_EQ(uInstancesBefore, Tolva_Audio_PSA_System::GetNumInstances());

        // Made again, then StopAllSounds destroys it and frees the handle.
        xVehicle.CreateSounds();
        // The handle is kept by the test to show below that it leads nowhere once the vehicle has
        // let go of it.
        int const iAgain = xVehicle.GetSoundInstance(0);
        ASSERT_GE(iAgain, 0);
        EXPECT_EQ(uInstancesBefore + 1, Tolva_Audio_PSA_System::GetNumInstances());
        xVehicle.StopAllSounds();
        EXPECT_EQ(-1, xVehicle.GetSoundInstance(0));
        EXPECT_EQ(nullptr, rxWorld.GetSoundInstance(iAgain));
        EXPECT_EQ(uInstancesBefore, Tolva_Audio_PSA_System::GetNumInstances());
        rxWorld.SetSound(iAgain, 1.0f, Tolva_Vector_3()); // a released handle does nothing
        rxWorld.ReleaseSound(iAgain);
        rxWorld.PlaySoundEvent(0x5A5A0002u, Tolva_Vector_3(), 9010u); // unknown event: nothing plays
        // Still just the driver's death: the stale handle and the unknown event added nothing.
        EXPECT_EQ(uPlaysBefore + 1, xEvents.axPlays.size());

        // The audio system's Reset destroys the instances under a live
        // vehicle: its handles then name nothing, and a new one is made.
        xVehicle.CreateSounds();
        int const iBeforeReset = xVehicle.GetSoundInstance(0);
        ASSERT_GE(iBeforeReset, 0);
        // Takes the instances away while the vehicle still holds a handle. Lookups must therefore
        // check a handle on each use; the vehicle is not told.
        Tolva_Audio_PSA_System::Reset();
        EXPECT_EQ(nullptr, rxWorld.GetSoundInstance(iBeforeReset));
        rxWorld.SetSound(iBeforeReset, 1.0f, Tolva_Vector_3());
        rxWorld.ReleaseSound(iBeforeReset);
        // The preset is still found after the reset, so the reset clears instances and leaves the
        // preset table.
        int const iAfterReset = rxWorld.CreateSound(uPreset, Tolva_Vector_3());
        ASSERT_GE(iAfterReset, 0);
        EXPECT_NE(nullptr, rxWorld.GetSoundInstance(iAfterReset));
        rxWorld.ReleaseSound(iAfterReset);
        // The vehicle still has the handle from before the reset, and giving it back now must do
        // no harm.
        xVehicle.StopAllSounds();
    }
    // Erased after the vehicle is gone, so no instance made from the preset by this test is left.
    Tolva_Audio_PSA_System::s_xPSAPresets.erase(uPreset);
    Tolva_Sound_Event_System::s_pxPlaceholder = nullptr;
}

// The timers follow the newest samples; the loudest timer answers for 999.
TEST_F(ZTClientVehicle, AcquiringTimersInterpolateAndAnswerBySlot)
{
    // The vehicle finds players through the live player infos, so it is enough that these two
    // exist. Their guid order makes 1000 index 0 and 2001 index 1.
    std::vector<std::unique_ptr<ZT_ClientEntity_PlayerInfo>> axPlayers;
    for (unsigned int uGuid : {1000u, 2001u})
        axPlayers.push_back(std::make_unique<ZT_ClientEntity_PlayerInfo>(uGuid));
    // The timers start at the clock's time when the vehicle is made: start
    // the clock before the first sample, whatever an earlier test left.
    Tolva_Timers::UpdateServerAbsoluteTime(0.0f, 0.0f, true);
    ZT_ClientEntity_Vehicle xVehicle(kusTruck, 9004);
    V xUpdate;
    xUpdate.SetPlayerAcquiringTimer(0.0f, 999, 4);
    xVehicle.ProcessClientUpdate(&xUpdate, 10.0f, true);
    // The clock is moved to the sample's time and the timers are brought up to it before
    // ThreadedUpdate, which works out the shown values for that time.
    Tolva_Timers::UpdateServerAbsoluteTime(10.0f, 0.0f, true);
    Tolva_Timers::HandlePrimaryTimer();
    xVehicle.ThreadedUpdate();
    EXPECT_EQ(0.0f, xVehicle.GetCurrentAcquiringTimerPair(999).fTimer);
    EXPECT_EQ(4u, xVehicle.GetCurrentAcquiringTimerPair(999).uType);

    xUpdate.SetPlayerAcquiringTimer(0.5f, 1000, 1);
    xUpdate.SetPlayerAcquiringTimer(0.5f, 2001, 2);
    // The could-see bits are counted by player index: shift plus 1 is the second player, 2001.
    // Player 1000 has no bit, hence the different answers below.
    xUpdate.uFlags = (1u << (V::kuFlagCouldSeeShift + 1)) | V::kuFlagKnowsAPlayer;
    xVehicle.ProcessClientUpdate(&xUpdate, 11.0f, true);
    // Carries the same values as the newer sample, so it shows that a late arrival is tolerated;
    // the samples stay in time order.
    xVehicle.ProcessClientUpdate(&xUpdate, 10.5f, true);   // older than the newest: dropped
    // Well past the last sample at 11, so the timers have reached its value of 0.5 and are not
    // somewhere on the way.
    Tolva_Timers::UpdateServerAbsoluteTime(30.0f, 0.0f, true);
    Tolva_Timers::HandlePrimaryTimer();
    xVehicle.ThreadedUpdate();
    EXPECT_FLOAT_EQ(0.5f, xVehicle.GetTimerRecord(0).fTimer);
    EXPECT_EQ(2u, xVehicle.GetCurrentAcquiringTimerPair(2001).uType);
    // Both players are at 0.5. Player 1000 holds the lower slot and its type, 1, is returned; a
    // comparison with >= in place of > would give 2.
    EXPECT_EQ(1u, xVehicle.GetCurrentAcquiringTimerPair(999).uType) << "ties keep the lower slot";
    EXPECT_EQ(4u, xVehicle.GetTimerRecord(2).uType) << "no third player";
    EXPECT_TRUE(xVehicle.CanSeePlayer(2001));
    EXPECT_FALSE(xVehicle.CanSeePlayer(1000));
    EXPECT_TRUE(xVehicle.IsRoused());
    EXPECT_FALSE(xVehicle.IsCurrentlyRousing());

    // A damaged timer reads as no time; its neighbour's sample still counts.
    xUpdate.axAcquiringTimers[0].fTimer = 0.75f;
    // Written straight into the record, as a damaged message would arrive. It must read as 0 and
    // not spread into later values, since arithmetic with not-a-number gives not-a-number.
    xUpdate.axAcquiringTimers[1].fTimer = std::numeric_limits<float>::quiet_NaN();
    xVehicle.ProcessClientUpdate(&xUpdate, 31.0f, true);
    Tolva_Timers::UpdateServerAbsoluteTime(40.0f, 0.0f, true);
    Tolva_Timers::HandlePrimaryTimer();
    xVehicle.ThreadedUpdate();
    EXPECT_FLOAT_EQ(0.75f, xVehicle.GetTimerRecord(0).fTimer);
    EXPECT_EQ(0.0f, xVehicle.GetTimerRecord(1).fTimer);
}

// The slots follow the live player infos from one update to the next: a
// player joining takes a slot, a destroyed one leaves its slot, and each
// slot reads the record of its player's index (guid order of the table).
TEST_F(ZTClientVehicle, TimerSlotsFollowPlayersJoiningAndLeaving)
{
    // Made before there are players, so that joining is seen by a vehicle that already exists.
    ZT_ClientEntity_Vehicle xVehicle(kusTruck, 9009);
    V xUpdate;
    // Record 0 has type 1 and record 1 has type 2, so a slot's type tells which player index it
    // reads. Type 4 is what a slot without a player shows.
    xUpdate.axAcquiringTimers[0] = {1.0f, 1};
    xUpdate.axAcquiringTimers[1] = {1.0f, 2};
    // Runs one update and returns the types of the first two slots. They are sorted because the
    // rule is who has a slot, not which slot it is.
    auto const TypesAfterUpdate = [&]() {
        xVehicle.ProcessClientUpdate(&xUpdate, -1.0f, true);
        std::vector<unsigned int> axTypes{xVehicle.GetTimerRecord(0).uType, xVehicle.GetTimerRecord(1).uType};
        std::sort(axTypes.begin(), axTypes.end());
        return axTypes;
    };
    auto pxFirst = std::make_unique<ZT_ClientEntity_PlayerInfo>(1000u);
    EXPECT_EQ((std::vector<unsigned int>{1, 4}), TypesAfterUpdate());
    auto pxSecond = std::make_unique<ZT_ClientEntity_PlayerInfo>(2001u);
    EXPECT_EQ((std::vector<unsigned int>{1, 2}), TypesAfterUpdate()) << "the second player joins";
    // A destroyed info still exists and keeps its index, so the second player goes on reading
    // record 1, type 2. Once the first is really gone, the second moves to index 0 and reads type
    // 1.
    pxFirst->SetDestroyed(true);
    EXPECT_EQ((std::vector<unsigned int>{2, 4}), TypesAfterUpdate()) << "a destroyed player has no slot";
    // The flag is lowered first, so that the next change comes from the info being removed and not
    // from its destroyed state.
    pxFirst->SetDestroyed(false);
    pxFirst.reset();
    EXPECT_EQ((std::vector<unsigned int>{1, 4}), TypesAfterUpdate()) << "the second player is index 0 now";
    pxSecond.reset();
    EXPECT_EQ((std::vector<unsigned int>{4, 4}), TypesAfterUpdate());
}

// The driving shake runs only while driving, and a second bullet-camera
// registration without force leaves the vehicle where it is.
TEST_F(ZTClientVehicle, ShakeWhileDrivingAndBulletCamRegistrationsCount)
{
    Tolva_Blueprint xBlueprint;
    Tolva_Value xValue;
    xValue.SetValue(0x6001u);
    xBlueprint.AddParameter(ZT_ClientEntity_Vehicle::kuParamShake, xValue);
    // Uses the type that may shake; with the plain vehicle the log would stay empty.
    ShakingVehicle xVehicle(9005);
    xVehicle.InitialiseFromBlueprint(xBlueprint);
    V xUpdate;
    xUpdate.uMovementState = ZT_ClientEntity_Vehicle::kuStateDriving;
    xVehicle.ProcessClientUpdate(&xUpdate, -1.0f, true);
    xVehicle.UpdateShake();
    // Called again while still driving: the log shows one start, so a running shake is kept and
    // not started anew on each call.
    xVehicle.UpdateShake();
    xUpdate.uMovementState = ZT_ClientEntity_Vehicle::kuStateStationary;
    xVehicle.ProcessClientUpdate(&xUpdate, -1.0f, true);
    // The stop names handle 1, the one given at the start, and the vehicle's own copy then goes
    // back to -1.
    xVehicle.UpdateShake();
    EXPECT_EQ((std::vector<std::string>{"shake " + std::to_string(0x6001), "stop shake 1"}), m_xWorld.axLog);
    EXPECT_EQ(-1, xVehicle.GetShake());

    Tolva_Matrix_3x3 const xIdentity;
    xVehicle.RegisterControlledByBulletCam(Tolva_Vector_3(1.0f, 0.0f, 0.0f), xIdentity, true, false, false, false);
    // Asks for x = 5 while already registered, so the vehicle stays at 1. The registration is
    // counted all the same, and two calls to unregister are needed before control ends.
    xVehicle.RegisterControlledByBulletCam(Tolva_Vector_3(5.0f, 0.0f, 0.0f), xIdentity, true, false, false, false);
    EXPECT_FLOAT_EQ(1.0f, xVehicle.GetCurrentPosition().x);
    xVehicle.UnregisterControlledByBulletCam();
    EXPECT_TRUE(xVehicle.IsBulletCamControlled());
    xVehicle.UnregisterControlledByBulletCam();
    EXPECT_FALSE(xVehicle.IsBulletCamControlled());
}

// The blueprint's named attachments and the weak spots' models are added
// after creation (a destroyed vehicle adds none); damage resistance by part.
TEST_F(ZTClientVehicle, PostCreateAddsTheNamedAttachmentsAndTheWeakSpotModels)
{
    using namespace tolva_testblueprints;
    // kuList and kuWheel form a chain: the vehicle names the list, the list names a part by its
    // attachment hash, and that part has its own blueprint. The weak spot's model is named by the
    // vehicle directly, under the spot's hash.
    constexpr unsigned int kuVehicle = 0x7100, kuList = 0x7101, kuWheel = 0x7102, kuSpotModel = 0x7103, kuSpot = 0x21338DFDu;
    Tolva_Blueprint& rxVehicle = Add(ZT_ClientEntity_Vehicle::kuBlueprintType, kuVehicle);
    Set(rxVehicle, ZT_ClientEntity_Vehicle::kuParamAttachments, kuList);
    Set(rxVehicle, kuSpot, kuSpotModel);
    Tolva_Blueprint& rxList = Add(ZT_ClientEntity_Vehicle::kuBlueprintType, kuList);
    Set(rxList, ZT_ClientEntity_Vehicle::kauWheelAttachHashes[0], kuWheel);
    Set(rxVehicle, ZT_ClientEntity_Vehicle::kuParamDamageResistance, 0x9001u);
    // Ties attachment 0x55 to the wheel's blueprint for the resistance lookup. 0x66 is left
    // without an entry and so falls back to the vehicle's own value.
    Set(rxVehicle, 0x55u, kuWheel);
    // Container models (the attachment manager makes nothing of a plain blueprint).
    Tolva_Blueprint& rxWheel = Add(ZT_ClientEntity_Vehicle::kuBlueprintType, kuWheel);
    Set(rxWheel, Tolva_GetHashID("Container"), 0x7200u);
    Set(rxWheel, ZT_ClientEntity_Vehicle::kuParamDamageResistance, 0x9002u);
    Set(rxWheel, ZT_ClientEntity_Vehicle::kuParamIsViewport, true);
    Set(Add(ZT_ClientEntity_Vehicle::kuBlueprintType, kuSpotModel), Tolva_GetHashID("Container"), 0x7201u);

    Tolva_ClassifiedList_System::Initialise(); // the vehicles are found by guid
    for (bool bDestroyed : {false, true})
    {
        ZT_Vehicle_ClientCreateData xData;
        xData.bDestroyed = bDestroyed;
        xData.uSpareWord = 1;
        xData.axWeakSpots = {{kuSpot, 5u, 10.0f}};
        // The guid differs by round, so a lookup by guid cannot find the vehicle of the round
        // before.
        ShakingVehicle xVehicle(bDestroyed ? 9007u : 9006u);
        xVehicle.SetBlueprint(ZT_ClientEntity_Vehicle::kuBlueprintType, kuVehicle);
        ASSERT_TRUE(ReadStream(xVehicle, CreateStream(xData), static_cast<unsigned int>(CreateStream(xData).size())));
        // The attachments are added here, after the stream has told the vehicle whether it is
        // destroyed; the checks for both rounds depend on that order.
        xVehicle.PostCreateInitialise();
        EXPECT_EQ(!bDestroyed, xVehicle.HasThisAttachment(ZT_ClientEntity_Vehicle::kauWheelAttachHashes[0]));
        EXPECT_EQ(!bDestroyed, xVehicle.HasThisAttachment(kuSpot));
        // The list blueprint names the first wheel only, so the second is missing on an intact
        // vehicle too.
        EXPECT_FALSE(xVehicle.HasThisAttachment(ZT_ClientEntity_Vehicle::kauWheelAttachHashes[1]));
        EXPECT_EQ(nullptr, xVehicle.GetAnimationAttachment(kuSpot)) << "no model animation in a test";
        // The resistance is found through blueprints, not through attachments, so it is the same
        // for a destroyed vehicle that has none.
        EXPECT_EQ(0x9002u, xVehicle.GetDamageResistanceID(0x55u)) << "the part's blueprint";
        EXPECT_EQ(0x9001u, xVehicle.GetDamageResistanceID(0x66u)) << "the vehicle's own";
        // Needs the attachment itself as well as its viewport mark, so it turns false for the
        // destroyed vehicle.
        EXPECT_EQ(!bDestroyed, xVehicle.ShouldDelayDamageNode(ZT_ClientEntity_Vehicle::kauWheelAttachHashes[0])) << "a viewport";
        EXPECT_FALSE(xVehicle.ShouldDelayDamageNode(kuSpot));
        // A bullet's victim description asks the vehicle for it.
        ZT_ItemInstance_Bullet_Neighbours const xBulletWorld;
        for (unsigned int const uAttachment : {ZT_ClientEntity_Vehicle::kauWheelAttachHashes[0], kuSpot})
        {
            // New for each attachment, so the wheel's true cannot show up in the weak spot's
            // answer.
            ZT_Bullet_VictimFacts xFacts;
            xBulletWorld.DescribeVictim(xVehicle.GetGuid(), static_cast<int>(uAttachment), xFacts);
            EXPECT_EQ(ZT_Bullet_VictimFacts::KIND_PHYSICAL_OBJECT, xFacts.eKind);
            EXPECT_EQ(!bDestroyed && uAttachment != kuSpot, xFacts.bDelayDamageNode) << std::hex << uAttachment;
        }
        ZT_Bullet_VictimFacts xWhole;
        xBulletWorld.DescribeVictim(xVehicle.GetGuid(), -1, xWhole);
        EXPECT_FALSE(xWhole.bDelayDamageNode) << "no attachment hit";
    }
    // Shut down after the loop, when both vehicles that were listed in it are gone.
    Tolva_ClassifiedList_System::Shutdown();
    Tolva_Blueprint_System::Reset();
}

// The tagging focus reads a vehicle's weak spots (their descriptions through
// the vehicle blueprint, their states), its actor driver and main gunner
// with their killed flags, and its type.
TEST_F(ZTClientVehicle, TheFocusDetailsAreTheWeakSpotsAndTheCrew)
{
    using namespace tolva_testblueprints;
    // kuBare is used as a weak spot with no parameter of its own on the blueprint, so it has no
    // description to find.
    constexpr unsigned int kuVehicle = 0x7110, kuSpotModel = 0x7113, kuSpot = 0x21338DFDu, kuBare = 0x21338DFEu;
    Tolva_Blueprint& rxVehicle = Add(ZT_ClientEntity_Vehicle::kuBlueprintType, kuVehicle);
    Set(rxVehicle, kuSpot, kuSpotModel);
    Set(rxVehicle, ZT_ClientEntity_Vehicle::kuParamHasActorDriver, true);
    Set(rxVehicle, ZT_ClientEntity_Vehicle::kuParamHasActorMainGunner, true);
    Set(Add(ZT_ClientEntity_Vehicle::kuBlueprintType, kuSpotModel), ZT_ClientEntity_Vehicle::kuParamWeakSpotDescription, 0xDE5Cu);

    Tolva_ClassifiedList_System::Initialise();
    {
        ZT_Tagging_Neighbours xTagging;
        ZT_Tagging_Neighbours::FocusVehicle xFocus;
        // The vehicle has not been made yet, so the guid leads nowhere and the call says so.
        EXPECT_FALSE(xTagging.GetFocusVehicle(9010u, xFocus));
        ZT_Vehicle_ClientCreateData xData;
        // The first spot stands. The second is in state 5, which is not one of the standing states
        // and therefore counts as destroyed.
        xData.axWeakSpots = {{kuSpot, Tolva_GetHashID("Attached"), 10.0f}, {kuBare, 5u, 0.0f}};
        xData.auPassengerGuids[0] = 4000;
        // Just the gunner is marked as killed, so the two crew flags must differ and cannot be
        // read from one another.
        xData.bMainGunnerKilled = true;
        ZT_ClientEntity_Vehicle xVehicle(kusTruck, 9010u);
        xVehicle.SetBlueprint(ZT_ClientEntity_Vehicle::kuBlueprintType, kuVehicle);
        // Read before the stream. It supplies the crew switches, which say that there is a driver
        // and a gunner at all; the stream adds whether they are dead.
        xVehicle.InitialiseFromBlueprint(rxVehicle);
        ASSERT_TRUE(ReadStream(xVehicle, CreateStream(xData), static_cast<unsigned int>(CreateStream(xData).size())));
        EXPECT_EQ(xVehicle.GetWeakSpotDescriptionHash(0), 0xDE5Cu);
        EXPECT_EQ(xVehicle.GetWeakSpotDescriptionHash(1), 0u) << "no blueprint of its own";
        EXPECT_EQ(xVehicle.GetWeakSpotDescriptionHash(2), 0u) << "past the weak spots";
        ASSERT_TRUE(xTagging.GetFocusVehicle(9010u, xFocus));
        // Asserted before the entries are indexed. A spot without a description is still listed,
        // so the indices match the create data.
        ASSERT_EQ(xFocus.axWeakSpots.size(), 2u);
        EXPECT_EQ(xFocus.axWeakSpots[0].uDescription, 0xDE5Cu);
        EXPECT_FALSE(xFocus.axWeakSpots[0].bDestroyed);
        EXPECT_TRUE(xFocus.axWeakSpots[1].bDestroyed);
        EXPECT_TRUE(xFocus.bActorDriver);
        EXPECT_FALSE(xFocus.bDriverDead);
        EXPECT_TRUE(xFocus.bGunner);
        EXPECT_TRUE(xFocus.bGunnerDead);
        EXPECT_EQ(xFocus.uVehicleType, xVehicle.GetVehicleType());
    }
    // The inner block has already ended the vehicle and the tagging object, so nothing listed is
    // left when the list goes.
    Tolva_ClassifiedList_System::Shutdown();
    Tolva_Blueprint_System::Reset();
}

// The analytics description: four fields under the enemy's or the own names;
// a report without room counts its failures.
TEST_F(ZTClientVehicle, ReconDataNamesTheVehicleAsEnemyOrNot)
{
    ZT_ClientEntity_Vehicle xVehicle(kusTruck, 9008);
    // The same vehicle is described twice into separate buffers, so the two rounds differ in
    // nothing but the names of the fields.
    for (bool bEnemy : {true, false})
    {
        Tolva_Data_Buffer xBuffer(256, Tolva_Allocator::DefaultAllocator());
        Tolva_UBJSON_Writer xWriter(&xBuffer);
        Tolva_Recon_Report xReport(&xWriter);
        xVehicle.RecordReconData(xReport, bEnemy);
        EXPECT_EQ(0u, xReport.GetErrorCount());
        // One leading byte and a four-byte name are needed for the comparison below.
        ASSERT_GE(xBuffer.GetNumBytesWritten(), 5u);
        unsigned int uFirst = 0;
        // The field's name starts after one byte. It is copied out because that address need not
        // be aligned for an unsigned int.
        std::memcpy(&uFirst, reinterpret_cast<unsigned char const*>(xBuffer.GetStart()) + 1, 4);
        EXPECT_EQ(bEnemy ? ZT_Recon_Param::xENEMY_GUID.uValue : ZT_Recon_Param::xGUID.uValue, uFirst);
    }
    // With no writer each field fails by itself: four fields give four errors, so a failure does
    // not stop the later ones from being tried. A field added to the description changes this
    // number.
    Tolva_Recon_Report xNoWriter(nullptr);
    xVehicle.RecordReconData(xNoWriter, true);
    EXPECT_EQ(4u, xNoWriter.GetErrorCount());
}
} // namespace zt_clientvehicle_test
