#include "Project/Tamber4/Game/Independent/Entity/Damage/ZT_EntityDamage.h"
#include "Project/Tamber4/Game/Independent/Entity/Damage/ZT_EntityDamage_AreaNeighbours.h"
#include "Project/Tamber4/Game/Independent/Entity/Damage/ZT_EntityDamage_Intake.h"
#include "Project/Tamber4/Game/Independent/Entity/Flock/ZT_ClientEntity_Flock.h"
#include "Project/Tamber4/Game/Independent/Entity/Flock/ZT_Flock_ClientState.h"
#include "Project/Tamber4/Game/Independent/Entity/Flock/ZT_ServerEntity_Flock.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Animal/ZT_CreatureAnimation.h"
#include "Tests/Support/Tolva_TestBlueprints.h"
#include "Tests/Tolva/Independent/Entity/PhysicalObject/Tolva_PhysicalObjectTestFixture.h"
#include "Tolva/Independent/Animation/Tolva_Animation.h"
#include "Tolva/Independent/Animation/Tolva_AnimationAttachment.h"
#include "Tolva/Independent/Animation/Tolva_AnimationAttachment_Neighbours.h"
#include "Tolva/Independent/Animation/Tolva_Animation_System.h"
#include "Tolva/Independent/Blueprint/Tolva_Blueprint_System.h"
#include "Tolva/Independent/Sound/Tolva_Sound_Event.h"
#include "Tolva/Independent/Sound/Tolva_Sound_Event_System.h"
#include "Tests/Tolva/Independent/Core/Tolva_TimersTestAccess.h"
#include "Tests/Tolva/Independent/Entity/Tolva_EntityTestFixture.h"
#include "Tests/Tolva/Independent/Interface/Tolva_CommandConsole_TestSupport.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Memory_Stream.h"
#include "Tolva/Independent/Network/Tolva_Message.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <limits>
#include <memory>
#include <vector>

namespace zt_flock_test
{
using Server = ZT_ServerEntity_Flock;
using Client = ZT_ClientEntity_Flock;
using Bytes = std::vector<unsigned char>;
using namespace ZT_FlockData;
using Tolva_CommandConsole_TestSupport::StoredLinesContain;

// The game step that SetUp installs, so n calls of ThreadsafeUpdate stand for n tenths of a
// second.
constexpr float kfDt = 0.1f;
// The identity rotation: a bird with it faces along +z, the third column of its orientation.
Tolva_Quat const kxNoTurn(0.0f, 0.0f, 0.0f, 1.0f);

// Takes the bytes up to the write position and not the stream's whole capacity. The tests rely on
// this size when they cut bytes off the end of a record.
Bytes Written(Tolva_Chunk_Memory_Stream const& rxStream)
{
    return Bytes(rxStream.GetBuffer(), rxStream.GetBuffer() + rxStream.GetPosition());
}

// The message points at rxBytes and holds no copy of it. An empty list gives a null pointer with
// size 0.
Tolva_Message MessageOver(unsigned short usID, unsigned int uGuid, Bytes const& rxBytes)
{
    Tolva_Message xMessage;
    xMessage.usMsgID = usID;
    xMessage.uEntityGuid = xMessage.uTargetGuid = uGuid;
    xMessage.pData = rxBytes.empty() ? nullptr : const_cast<unsigned char*>(rxBytes.data());
    xMessage.uDataSize = static_cast<unsigned int>(rxBytes.size());
    return xMessage;
}

class ZT_FlockTest : public Tolva_EntityTestFixture::LocalServer
{
protected:
    // Steering angles, timers and the distance flown in one update all depend on this step, so it
    // is fixed before a flock is made.
    void SetUp() override
    {
        LocalServer::SetUp();
        Tolva_TimersTestAccess::SetGameTime(kfDt);
    }
    // A server flock of uBirds birds 1 apart along x about (0, -6, 0), and
    // its client half made from the server's create stream.
    std::unique_ptr<Server> MakeServer(unsigned int uGuid, unsigned int uBirds, int iState)
    {
        auto pxServer = std::make_unique<Server>(uGuid);
        std::vector<Tolva_Vector_3> axAt;
        for (unsigned int u = 0; u < uBirds; ++u)
            axAt.emplace_back(static_cast<float>(u), 0.0f, 0.0f);
        pxServer->SetBirds(axAt, std::vector<Tolva_Quat>(uBirds, kxNoTurn));
        // Up is negative y, so the centre lies 6 above the row of birds.
        pxServer->SetCentre(Tolva_Vector_3(0.0f, -6.0f, 0.0f));
        pxServer->SetFlockState(iState);
        return pxServer;
    }
    // Goes through the flock's own create message, so each test that uses it also runs the
    // stream's reader. The result is null if no client flock came out, which the callers assert.
    // PostCreateInitialise is left to the tests that need models or a saved client state.
    static std::unique_ptr<Client> MakeClient(Server const& rxServer)
    {
        Tolva_Chunk_Memory_Stream xCreate(1024u);
        rxServer.WriteToClientCreateStream(xCreate);
        Bytes const xBytes = Written(xCreate);
        Tolva_Message const xMessage = MessageOver(kusMsgCreate, rxServer.GetGuid(), xBytes);
        return std::unique_ptr<Client>(dynamic_cast<Client*>(Client::CreateFromCreateMessage(&xMessage)));
    }
};

// The save record reads back what it wrote; older versions leave the state
// and landing lists empty; damaged records are refused and change nothing.
TEST_F(ZT_FlockTest, SaveRecordVersionsAndDamage)
{
    // Three birds, one of them dead, and a landing spot put something into each of the record's
    // lists.
    std::unique_ptr<Server> pxFlock = MakeServer(9001u, 3, ZT_FLOCK_STATE_FLYING);
    pxFlock->KillBird(1);
    pxFlock->SetLandingSpots({Tolva_Vector_3(1.0f, 2.0f, 3.0f)}, {kxNoTurn});
    Tolva_Chunk_Memory_Stream xFirst(1024u);
    pxFlock->WriteToChunkStream(xFirst);
    Bytes const xRecord = Written(xFirst);
    Server xCopy(9002u);
    Tolva_Chunk_Memory_Stream xIn(static_cast<void const*>(xRecord.data()), static_cast<unsigned int>(xRecord.size()));
    ASSERT_TRUE(xCopy.ReadFromChunkStream(xIn));
    EXPECT_EQ(xCopy.GetFlockState(), ZT_FLOCK_STATE_FLYING);
    EXPECT_EQ(xCopy.GetBirdPositions().size(), 3u);
    EXPECT_TRUE(xCopy.IsBirdDead(1));
    EXPECT_FALSE(xCopy.IsBirdDead(0));
    EXPECT_TRUE(xCopy.AreLandingSpotsGenerated());
    ASSERT_EQ(xCopy.GetLandingPositions().size(), 1u);
    EXPECT_EQ(xCopy.GetLandingPositions()[0].z, 3.0f);

    // The bytes after the engine record: centre, state, birds...
    Tolva_Chunk_Memory_Stream xEngine(1024u);
    // The engine's part of the record has no fixed size here, so it is measured by writing that
    // part alone. The 4 added in the next line is the version number in front of it.
    xCopy.Tolva_Entity_Server::WriteToChunkStream(xEngine);
    size_t const uTail = 4 + xEngine.GetPosition();
    // The centre takes 12 bytes and the flock state 4, and then comes the bird count. Behind the
    // count each bird takes 29 bytes: 12 for its position, 16 for its orientation and 1 for its
    // dead flag.
    size_t const uBirdCount = uTail + 12 + 4;
    // Keeps the first uCut bytes and overwrites the leading version number. An older version is
    // thus imitated by cutting off what it did not hold.
    auto const WithVersion = [&](unsigned int uVersion, size_t uCut) {
        Bytes xBytes(xRecord.begin(), xRecord.begin() + static_cast<long>(uCut));
        std::memcpy(xBytes.data(), &uVersion, 4);
        return xBytes;
    };
    Bytes xFiveBirds = xRecord;
    unsigned int const uFive = 5;
    // The count now says five while the data still holds three birds. Five is over the limit of
    // four, so the reader must refuse the count itself.
    std::memcpy(xFiveBirds.data() + uBirdCount, &uFive, 4);
    // A version-1 record: the bird list with dead flags and nothing after it.
    Bytes const xVersion1 = WithVersion(1, uBirdCount + 4 + 3 * 29);
    // The cuts hit chosen places. Forty bytes of birds are one whole bird and 11 bytes of the
    // second. Two bytes off the end remove the client state's flag and the last byte of the
    // landing spots; one byte off removes the flag alone, which version 4 needs and version 3 does
    // not have.
    struct Case
    {
        char const* szName;
        Bytes xBytes;
        bool bRead;
        char const* szLine;
    } const axCases[] = {
        {"version 1", xVersion1, true, nullptr},
        {"version 5", WithVersion(5, xRecord.size()), false, "newer than 4"},
        {"five birds", xFiveBirds, false, "5 birds cannot be right"},
        {"cut in the birds", WithVersion(3, uBirdCount + 4 + 40), false, "cannot be right"},
        {"cut in the landing spots", WithVersion(3, xRecord.size() - 2), false, "record refused"},
        {"cut before the client state's flag", WithVersion(4, xRecord.size() - 1), false, "record refused"},
    };
    for (Case const& rxCase : axCases)
    {
        SCOPED_TRACE(rxCase.szName);
        // The stored console lines are cleared for each case, so a line left by an earlier case
        // cannot satisfy this one.
        Tolva_CommandConsole_TestSupport::ClearStore();
        // The flock that reads starts with other values than the record: two birds, two landing
        // spots and the resting state. A refused record that had changed something would show up
        // in these.
        std::unique_ptr<Server> pxRead = MakeServer(9003u, 2, ZT_FLOCK_STATE_RESTING);
        pxRead->SetLandingSpots({Tolva_Vector_3(), Tolva_Vector_3()}, {kxNoTurn, kxNoTurn});
        Tolva_Chunk_Memory_Stream xStream(static_cast<void const*>(rxCase.xBytes.data()), static_cast<unsigned int>(rxCase.xBytes.size()));
        EXPECT_EQ(pxRead->ReadFromChunkStream(xStream), rxCase.bRead);
        if (rxCase.bRead)
        {
            EXPECT_EQ(pxRead->GetBirdPositions().size(), 3u);
            EXPECT_TRUE(pxRead->IsBirdDead(1));
            // Version 1 ends with the birds, so reading it has to empty the landing lists that
            // were filled above and not leave the old spots in place.
            EXPECT_TRUE(pxRead->GetBirdStates().empty());
            EXPECT_TRUE(pxRead->GetLandingPositions().empty());
            EXPECT_FALSE(pxRead->AreLandingSpotsGenerated());
        }
        else
        {
            EXPECT_TRUE(StoredLinesContain(rxCase.szLine));
            EXPECT_EQ(pxRead->GetBirdPositions().size(), 2u);
            EXPECT_EQ(pxRead->GetLandingPositions().size(), 2u);
            EXPECT_EQ(pxRead->GetFlockState(), ZT_FLOCK_STATE_RESTING);
        }
    }
}

// Turns a whole client state into bytes, so that two states can be compared in one step and their
// floats to the bit.
Bytes StateBytes(ZT_Flock_ClientState const& rxState)
{
    Tolva_Chunk_Memory_Stream xOut(1024u);
    rxState.Write(xOut);
    return Written(xOut);
}

// A save written while the client half exists carries its state; the client
// half a load makes takes it once from its server half and flies on as the
// saved one would have, to the bit. Without it (a version-3 record) the birds
// start again from no timers, still and from the guid's draws, and go
// elsewhere.
TEST_F(ZT_FlockTest, ALoadsClientHalfFliesOnAsTheSavedOne)
{
    constexpr unsigned int kuGuid = 9070u, kuSteps = 12;
    Bytes xRecord;
    ZT_Flock_ClientState xSaved;
    std::vector<Tolva_Vector_3> axOn;
    {
        // The inner block ends the life of both halves before a flock with the same guid is read
        // back from the record.
        std::unique_ptr<Server> pxServer = MakeServer(kuGuid, 3, ZT_FLOCK_STATE_RESTING);
        std::unique_ptr<Client> pxClient = MakeClient(*pxServer);
        ASSERT_NE(pxClient, nullptr);
        pxClient->PostCreateInitialise();
        // Six updates of take-off and nine of flight towards a moved centre give the birds speed
        // and running timers. A state that was still at its starting values would not show whether
        // the load restores anything.
        pxClient->SetTarget(ZT_FLOCK_STATE_ASCENDING, pxServer->GetCentre());
        for (int i = 0; i < 6; ++i)
            pxClient->ThreadsafeUpdate();
        pxClient->SetTarget(ZT_FLOCK_STATE_FLYING, Tolva_Vector_3(2.0f, -7.0f, 1.0f));
        for (int i = 0; i < 9; ++i)
            pxClient->ThreadsafeUpdate();
        pxServer->SetFlockState(ZT_FLOCK_STATE_FLYING);
        Tolva_Chunk_Memory_Stream xOut(2048u);
        // Written while the client half is alive, which is what puts its state into the record.
        pxServer->WriteToChunkStream(xOut);
        xRecord = Written(xOut);
        pxClient->FillSavedState(xSaved);
        ASSERT_EQ(xSaved.axBirds.size(), 3u);
        EXPECT_NE(xSaved.axBirds[0].fTimer, -1.0f);
        EXPECT_GT(xSaved.axBirds[0].xVelocity.MagnitudeSqd(), 0.0f);
        // The saved flock flies on for twelve more steps as the yardstick, three positions a step.
        // Bird b of step u is entry 3 * u + b, so bird 2 of step 4 is entry 14.
        for (unsigned int u = 0; u < kuSteps; ++u)
        {
            pxClient->ThreadsafeUpdate();
            for (unsigned int uBird = 0; uBird < 3; ++uBird)
                axOn.push_back(pxClient->GetBirdPosition(uBird));
        }
    }
    Bytes const xState = StateBytes(xSaved);
    ASSERT_GT(xRecord.size(), xState.size() + 1);
    // A version-3 record ends before the one-byte flag and the client state behind it. Both are
    // cut off here, and the version number is changed to match.
    Bytes xVersion3(xRecord.begin(), xRecord.end() - static_cast<long>(xState.size() + 1));
    unsigned int const uThree = 3;
    std::memcpy(xVersion3.data(), &uThree, 4);
    for (Bytes const* pxBytes : {&xRecord, &xVersion3})
    {
        bool const bWithState = pxBytes == &xRecord;
        SCOPED_TRACE(bWithState ? "version 4" : "version 3");
        Server xRead(kuGuid);
        Tolva_Chunk_Memory_Stream xIn(static_cast<void const*>(pxBytes->data()), static_cast<unsigned int>(pxBytes->size()));
        ASSERT_TRUE(xRead.ReadFromChunkStream(xIn));
        EXPECT_EQ(xRead.HoldsSavedClientState(), bWithState);
        std::unique_ptr<Client> pxClient = MakeClient(xRead);
        ASSERT_NE(pxClient, nullptr);
        pxClient->PostCreateInitialise();
        // The state is handed over once. After the client half has taken it, the server half holds
        // nothing in either case.
        EXPECT_FALSE(xRead.HoldsSavedClientState());
        ZT_Flock_ClientState xTaken;
        pxClient->FillSavedState(xTaken);
        // Taking the state over and giving it out again must lose nothing, so the bytes are the
        // same exactly when the record carried a state.
        EXPECT_EQ(StateBytes(xTaken) == xState, bWithState);
        // Counts the positions that match exactly, out of 3 birds times 12 steps, or 36. With the
        // state all 36 must match. Without it fewer than 12 may, which leaves room for chance
        // matches but not for the same flight.
        unsigned int uSame = 0;
        for (unsigned int u = 0; u < kuSteps; ++u)
        {
            pxClient->ThreadsafeUpdate();
            for (unsigned int uBird = 0; uBird < 3; ++uBird)
                uSame += (pxClient->GetBirdPosition(uBird) - axOn[3 * u + uBird]).MagnitudeSqd() == 0.0f ? 1u : 0u;
        }
        if (bWithState)
            EXPECT_EQ(uSame, 3 * kuSteps);
        else
            EXPECT_LT(uSame, kuSteps);
    }
}

// The client state round-trips whole (neighbour lists too); a damaged one
// is refused with its console line, and the flock keeps its birds and holds
// no client state.
TEST_F(ZT_FlockTest, DamagedClientStatesAreRefused)
{
    std::unique_ptr<Server> pxFlock = MakeServer(9080u, 2, ZT_FLOCK_STATE_FLYING);
    Tolva_Chunk_Memory_Stream xOut(1024u);
    pxFlock->WriteToChunkStream(xOut);
    // No client half exists, so the record ends with a zero flag, as the next line checks. Record
    // turns that flag to 1 and adds a client state behind it.
    Bytes const xWithout = Written(xOut);
    ASSERT_EQ(xWithout.back(), 0u);
    // A state the reader accepts. Each damaged case below starts from it and has one thing wrong,
    // so the console line shows which check refused it.
    ZT_Flock_ClientState xValid;
    xValid.iCurrentState = ZT_FLOCK_STATE_ASCENDING;
    xValid.iTargetState = ZT_FLOCK_STATE_FLYING;
    xValid.xCentre = Tolva_Vector_3(1.0f, -5.0f, 2.0f);
    // Both known sound flags are set; the value 4 used below is the next bit up and is refused.
    xValid.ucSoundFlags = 3;
    xValid.uRandomX = 0x12345678u;
    xValid.uRandomY = 0x9ABCDEF0u;
    xValid.axBirds = {{Tolva_Vector_3(0.0f, -2.0f, 4.0f), 0.66f, Tolva_Matrix_3x3()}, {Tolva_Vector_3(), -1.0f, Tolva_Matrix_3x3()}};
    // The two clips use the top of the accepted ranges: state 3 and place 1.0 still pass, while
    // state 4 and place 1.5 are refused.
    xValid.axBirds[0].axClips = {{Client::kuGlideController, 0x1234u, 2, 0.5f}, {Client::kuFlapController, 0x5678u, 3, 1.0f}};
    xValid.axLandingTargets = {Tolva_Vector_3(3.0f, 0.0f, 0.0f)};
    xValid.axLandingOrientations = {Tolva_Matrix_3x3()};
    // With two drones a neighbour index may be 0 or 1. Drone 0 gets drone 1 as its neighbour, and
    // a case below changes that index to 2.
    xValid.uDrones = 2;
    xValid.bNeighbourhoodDirty = true;
    xValid.aiNeighbourCounts[0] = 1;
    xValid.aasNeighbours[0][0] = 1;
    auto const Record = [&](ZT_Flock_ClientState const& rxState) {
        Bytes xBytes = xWithout;
        xBytes.back() = 1;
        Bytes const xState = StateBytes(rxState);
        xBytes.insert(xBytes.end(), xState.begin(), xState.end());
        return xBytes;
    };
    // Changes a fresh copy of the valid state, so one case's damage does not carry over to the
    // next.
    auto const With = [&](std::function<void(ZT_Flock_ClientState&)> const& rxChange) {
        ZT_Flock_ClientState xState = xValid;
        rxChange(xState);
        return Record(xState);
    };
    float const fNaN = std::numeric_limits<float>::quiet_NaN();
    Bytes const xFull = Record(xValid);
    Bytes xNineNeighbours = xFull;
    int const iNine = 9;
    // The record ends with the neighbour count of a drone that has no neighbours, so its last four
    // bytes are that count. Writing 9 there puts it over the limit without touching anything else.
    std::memcpy(xNineNeighbours.data() + xNineNeighbours.size() - 4, &iNine, 4);
    // The speed of 2e4 and the timer of -2e6 are finite numbers, so they reach the range limits
    // and not the check for NaN. The state must also hold exactly as many birds as the flock's own
    // list, which is why three are refused for two.
    struct Case
    {
        char const* szName;
        Bytes xBytes;
        char const* szLine;
    } const axCases[] = {
        {"flock state 7", With([](ZT_Flock_ClientState& r) { r.iCurrentState = 7; }), "client state's flock state"},
        {"target state -1", With([](ZT_Flock_ClientState& r) { r.iTargetState = -1; }), "client state's flock state"},
        {"centre not finite", With([&](ZT_Flock_ClientState& r) { r.xCentre.y = fNaN; }), "client state's centre"},
        {"an unknown sound flag", With([](ZT_Flock_ClientState& r) { r.ucSoundFlags = 4; }), "client state's sound flags"},
        {"three birds for two", With([](ZT_Flock_ClientState& r) { r.axBirds.push_back({}); }), "client state's bird count"},
        {"velocity not finite", With([&](ZT_Flock_ClientState& r) { r.axBirds[1].xVelocity.x = fNaN; }), "client state's bird velocity"},
        {"speed past the limit", With([](ZT_Flock_ClientState& r) { r.axBirds[0].xVelocity.z = 2e4f; }), "client state's bird velocity"},
        {"timer not finite", With([&](ZT_Flock_ClientState& r) { r.axBirds[0].fTimer = fNaN; }), "client state's bird timer"},
        {"timer past the limit", With([](ZT_Flock_ClientState& r) { r.axBirds[1].fTimer = -2e6f; }), "client state's bird timer"},
        {"orientation entry 3", With([](ZT_Flock_ClientState& r) { r.axBirds[0].xOrientation.m[4] = 3.0f; }), "client state's bird orientation"},
        {"ten clips", With([](ZT_Flock_ClientState& r) { r.axBirds[1].axClips.assign(10, r.axBirds[0].axClips[0]); }),
         "client state's clip count"},
        {"a controller not the flock's", With([](ZT_Flock_ClientState& r) { r.axBirds[0].axClips[1].uController = 0x1234u; }),
         "client state's clip controller"},
        {"clip state 4", With([](ZT_Flock_ClientState& r) { r.axBirds[0].axClips[0].iState = 4; }), "client state's clip state"},
        {"clip place past the end", With([](ZT_Flock_ClientState& r) { r.axBirds[0].axClips[0].fTimer = 1.5f; }), "client state's clip place"},
        {"clip place not finite", With([&](ZT_Flock_ClientState& r) { r.axBirds[0].axClips[1].fTimer = fNaN; }), "client state's clip place"},
        {"five landing targets", With([](ZT_Flock_ClientState& r) {
             // Both landing lists grow together, so they still match each other and the count
             // alone is wrong.
             r.axLandingTargets.resize(5);
             r.axLandingOrientations.resize(5);
         }),
         "client state's landing target count"},
        {"landing target not finite", With([&](ZT_Flock_ClientState& r) { r.axLandingTargets[0].x = fNaN; }), "client state's landing target"},
        {"five drones", With([](ZT_Flock_ClientState& r) { r.uDrones = 5; }), "client state's drone count"},
        {"nine neighbours", xNineNeighbours, "client state's neighbour count"},
        {"a neighbour past the drones", With([](ZT_Flock_ClientState& r) { r.aasNeighbours[0][0] = 2; }), "client state's neighbour cannot"},
        {"cut short", Bytes(xFull.begin(), xFull.end() - 3), "record refused"},
    };
    {
        // The undamaged record has to pass first, otherwise the refusals below would prove little.
        // A second take returns false because the first one emptied the flock's copy.
        Server xRead(9081u);
        Tolva_Chunk_Memory_Stream xIn(static_cast<void const*>(xFull.data()), static_cast<unsigned int>(xFull.size()));
        ASSERT_TRUE(xRead.ReadFromChunkStream(xIn));
        ZT_Flock_ClientState xTaken;
        ASSERT_TRUE(xRead.TakeSavedClientState(xTaken));
        EXPECT_EQ(StateBytes(xTaken), StateBytes(xValid));
        EXPECT_FALSE(xRead.TakeSavedClientState(xTaken));
    }
    for (Case const& rxCase : axCases)
    {
        SCOPED_TRACE(rxCase.szName);
        Tolva_CommandConsole_TestSupport::ClearStore();
        // The flock that reads has three birds and is resting, while the record holds two birds
        // that fly. The server part of the record is valid, so keeping the old values shows that a
        // bad client state rejects the whole record.
        std::unique_ptr<Server> pxRead = MakeServer(9082u, 3, ZT_FLOCK_STATE_RESTING);
        Tolva_Chunk_Memory_Stream xIn(static_cast<void const*>(rxCase.xBytes.data()), static_cast<unsigned int>(rxCase.xBytes.size()));
        EXPECT_FALSE(pxRead->ReadFromChunkStream(xIn));
        EXPECT_TRUE(StoredLinesContain(rxCase.szLine));
        EXPECT_EQ(pxRead->GetBirdPositions().size(), 3u);
        EXPECT_EQ(pxRead->GetFlockState(), ZT_FLOCK_STATE_RESTING);
        EXPECT_FALSE(pxRead->HoldsSavedClientState());
    }
}

// The create stream gives the client its birds (dead ones counted, in
// state 8) and the saved states; a damaged stream changes nothing.
TEST_F(ZT_FlockTest, CreateStreamMakesTheBirds)
{
    std::unique_ptr<Server> pxServer = MakeServer(9010u, 3, ZT_FLOCK_STATE_RESTING);
    // The bird is killed before the client half is made, so its death can reach the client through
    // the creation alone.
    pxServer->KillBird(2);
    std::unique_ptr<Client> pxClient = MakeClient(*pxServer);
    ASSERT_NE(pxClient, nullptr);
    ASSERT_EQ(pxClient->GetNumBirds(), 3u);
    EXPECT_EQ(pxClient->GetBirdState(0), BIRD_IDLE);
    EXPECT_EQ(pxClient->GetBirdState(2), BIRD_DEAD);
    EXPECT_EQ(pxClient->GetNumDeadBirds(), 1u);
    EXPECT_EQ(pxClient->GetBirdPosition(1).x, 1.0f);
    EXPECT_EQ(pxClient->GetBirdTimer(0), -1.0f);
    EXPECT_EQ(pxClient->GetCurrentState(), ZT_FLOCK_STATE_RESTING);
    EXPECT_EQ(pxServer->GetNumDeadBirds(), 1u);

    Tolva_Chunk_Memory_Stream xCreate(1024u);
    pxServer->WriteToClientCreateStream(xCreate);
    Bytes const xWhole = Written(xCreate);
    Bytes xSixBirds = xWhole;
    unsigned int const uSix = 6;
    // The bird count lies 20 bytes into the create stream, behind fields of 4, 12 and 4 bytes. Six
    // is above the limit of four birds.
    std::memcpy(xSixBirds.data() + 4 + 12 + 4, &uSix, 4);
    for (Bytes const& rxBad : {xSixBirds, Bytes(xWhole.begin(), xWhole.end() - 1)})
    {
        Tolva_CommandConsole_TestSupport::ClearStore();
        Tolva_Message const xMessage = MessageOver(kusMsgCreate, 9010u, rxBad);
        // The damaged data goes to a client that already has its birds. It must check the stream
        // in full before replacing anything, or the bird and dead counts below would change.
        pxClient->HandleMessage(&xMessage);
        EXPECT_TRUE(StoredLinesContain("create data refused"));
        EXPECT_EQ(pxClient->GetNumBirds(), 3u);
        EXPECT_EQ(pxClient->GetNumDeadBirds(), 1u);
    }
}

// 168 and 0x8152: short payloads and counts above 4 are refused; a full
// landing list takes no more than its room.
TEST_F(ZT_FlockTest, MessagesRefuseShortPayloadsAndBadCounts)
{
    std::unique_ptr<Server> pxServer = MakeServer(9020u, 2, ZT_FLOCK_STATE_RESTING);
    std::unique_ptr<Client> pxClient = MakeClient(*pxServer);
    ASSERT_NE(pxClient, nullptr);

    ZT_Message_Flock_ClientUpdate xUpdate;
    pxServer->SetFlockState(ZT_FLOCK_STATE_ASCENDING);
    pxServer->SetCentre(Tolva_Vector_3(1.0f, -8.0f, 2.0f));
    xUpdate.FillInFlock(*pxServer);
    // The full update is 16 bytes, so the copy that lacks its last byte has the 15 that the
    // console line reports.
    Bytes xUpdateBytes(ZT_Message_Flock_ClientUpdate::kuBytes);
    xUpdate.Write(xUpdateBytes.data());
    Tolva_Message xMessage = MessageOver(kusMsgClientUpdate, 9020u, Bytes(xUpdateBytes.begin(), xUpdateBytes.end() - 1));
    pxClient->HandleMessage(&xMessage);
    EXPECT_TRUE(StoredLinesContain("update of 15 bytes"));
    EXPECT_EQ(pxClient->GetTargetState(), ZT_FLOCK_STATE_RESTING);
    xMessage = MessageOver(kusMsgClientUpdate, 9020u, xUpdateBytes);
    pxClient->HandleMessage(&xMessage);
    // The server's flock state arrives as the client's target state, along with the centre.
    EXPECT_EQ(pxClient->GetTargetState(), ZT_FLOCK_STATE_ASCENDING);
    EXPECT_EQ(pxClient->GetCentre().y, -8.0f);

    ZT_Message_Flock_BirdsLandingLocations xSpots;
    // Six spots are offered and the message keeps the first four, the most it has room for.
    xSpots.SetLocations(std::vector<Tolva_Vector_3>(6, Tolva_Vector_3(0.0f, 0.0f, 5.0f)), std::vector<Tolva_Quat>(6, kxNoTurn));
    EXPECT_EQ(xSpots.uCount, 4u);
    // The message is 116 bytes long: 4 for the count and four times 28 for a position and an
    // orientation. The copy without its last byte is the one reported with 115.
    Bytes xSpotBytes(ZT_Message_Flock_BirdsLandingLocations::kuBytes);
    xSpots.Write(xSpotBytes.data());
    Bytes xFive = xSpotBytes;
    // The count comes first with its low byte in front, so this turns 4 into 5 and leaves the
    // length right. The count check is tested apart from the length check.
    xFive[0] = 5;
    for (Bytes const& rxBad : {xFive, Bytes(xSpotBytes.begin(), xSpotBytes.end() - 1)})
    {
        xMessage = MessageOver(kusMsgLandingLocations, 9020u, rxBad);
        pxClient->HandleMessage(&xMessage);
        EXPECT_TRUE(pxClient->GetLandingTargets().empty());
    }
    EXPECT_TRUE(StoredLinesContain("5 landing spots are more than 4"));
    EXPECT_TRUE(StoredLinesContain("landing spots of 115 bytes"));
    xMessage = MessageOver(kusMsgLandingLocations, 9020u, xSpotBytes);
    pxClient->HandleMessage(&xMessage);
    ASSERT_EQ(pxClient->GetLandingTargets().size(), 4u);
    EXPECT_EQ(pxClient->GetLandingTargets()[3].z, 5.0f);
    // The message carries quaternions and the client keeps matrices. No turn becomes the identity
    // matrix, whose last diagonal entry is 1.
    EXPECT_EQ(pxClient->GetLandingOrientations()[0](2, 2), 1.0f);
    // Lists without room keep what they have.
    std::vector<Tolva_Vector_3> axFull(1);
    std::vector<Tolva_Matrix_3x3> axFullOri(1);
    // Shrinking leaves the vectors without spare room, so there is nowhere to add a spot. The
    // check compares size with capacity and not with 1, because the standard does not promise that
    // shrink_to_fit has an effect.
    axFull.shrink_to_fit();
    axFullOri.shrink_to_fit();
    xSpots.GetLocations(axFull, axFullOri);
    EXPECT_EQ(axFull.size(), axFull.capacity());
}

// Shooting: the bird index is the part; indices past the birds are
// ignored, a dead bird's second hit changes nothing, and the last bird
// makes the flock all dead with no closest bird.
TEST_F(ZT_FlockTest, TheLastBirdKilledEndsTheFlock)
{
    std::unique_ptr<Server> pxServer = MakeServer(9030u, 2, ZT_FLOCK_STATE_RESTING);
    std::unique_ptr<Client> pxClient = MakeClient(*pxServer);
    ASSERT_NE(pxClient, nullptr);
    ZT_EntityDamage_RequestVictim xShot;
    xShot.m_uVictimGuid = 9030u;
    xShot.m_fDamage = 10.0f;
    // The flock has birds 0 and 1, so 2 is the first index past the end. On the client -1 turns
    // into the largest unsigned value, which is past the birds as well.
    for (int iPart : {2, -1, 7})
    {
        xShot.m_iAttachment = iPart;
        EXPECT_FALSE(pxServer->TakeDamageExtended(xShot, false, false));
        pxClient->KillBird(static_cast<unsigned int>(iPart));
    }
    EXPECT_FALSE(pxServer->IsBirdDead(0));
    EXPECT_EQ(pxClient->GetNumDeadBirds(), 0u);
    // The birds stand at x = 0 and x = 1, so bird 1 is the nearer one to x = 5 while it lives.
    EXPECT_EQ(pxServer->GetClosestBirdToPosition(Tolva_Vector_3(5.0f, 0.0f, 0.0f)).x, 1.0f);

    // The damage intake finds the flock by its guid.
    xShot.m_iAttachment = 1;
    EXPECT_TRUE(ZT_EntityDamage_Intake::DeliverToVictim(xShot, false, true));
    EXPECT_TRUE(pxServer->IsBirdDead(1));
    pxClient->KillBird(1);
    // The second kill must not raise the dead count, which would otherwise make the flock count as
    // all dead with bird 0 still alive.
    pxClient->KillBird(1);
    EXPECT_EQ(pxClient->GetNumDeadBirds(), 1u);
    // A bird killed at rest stays where it was.
    EXPECT_EQ(pxClient->GetBirdPosition(1).y, 0.0f);
    EXPECT_FALSE(pxServer->AllBirdsDead());
    // A dead bird is passed over here, so the answer moves to bird 0, although bird 1 is nearer.
    EXPECT_EQ(pxServer->GetClosestBirdToPosition(Tolva_Vector_3(5.0f, 0.0f, 0.0f)).x, 0.0f);
    std::vector<unsigned int> auHit;
    std::vector<float> afDistances;
    pxServer->GetRadialDamageBirds(Tolva_Vector_3(1.0f, 0.0f, 0.0f), 1.5f, auHit, afDistances);
    // The results come in bird order and not by distance: bird 0 is 1 away, while bird 1 lies at
    // the point itself.
    EXPECT_EQ(auHit, (std::vector<unsigned int>{0u, 1u}));   // dead birds included
    EXPECT_EQ(afDistances, (std::vector<float>{1.0f, 0.0f}));

    xShot.m_iAttachment = 0;
    pxServer->TakeDamageExtended(xShot, false, false);
    pxClient->KillBird(0);
    EXPECT_TRUE(pxServer->AllBirdsDead());
    EXPECT_EQ(pxServer->GetFlockState(), ZT_FLOCK_STATE_ALL_DEAD);
    EXPECT_EQ(pxClient->GetCurrentState(), ZT_FLOCK_STATE_ALL_DEAD);
    // With no live bird left the answer is the zero vector, which cannot be told from a bird at
    // the origin. AllBirdsDead tells the two apart.
    Tolva_Vector_3 const& rxClosest = pxServer->GetClosestBirdToPosition(Tolva_Vector_3(1.0f, 0.0f, 0.0f));
    EXPECT_EQ(rxClosest.MagnitudeSqd(), 0.0f);
    // A flock of dead birds counts as idle, and none of its birds counts as landed.
    EXPECT_TRUE(pxServer->AllBirdsIdle());
    EXPECT_FALSE(pxServer->AnyBirdLanded());
    // Without a client half every answer is neutral.
    pxClient.reset();
    // Nothing dead, nothing idle and a count of zero are the answers a server flock gives while no
    // client half exists for its guid.
    std::unique_ptr<Server> pxAlone = MakeServer(9031u, 2, ZT_FLOCK_STATE_RESTING);
    EXPECT_FALSE(pxAlone->AllBirdsDead());
    EXPECT_FALSE(pxAlone->AllBirdsIdle());
    EXPECT_EQ(pxAlone->GetNumDeadBirds(), 0u);
}

// A blast finds the flocks and their birds through the area damage's
// neighbours: the radius is squared for the flock, dead birds count.
TEST_F(ZT_FlockTest, BlastsFindTheFlocksBirds)
{
    std::unique_ptr<Server> pxServer = MakeServer(9035u, 3, ZT_FLOCK_STATE_RESTING);
    std::unique_ptr<Client> pxClient = MakeClient(*pxServer);
    ASSERT_NE(pxClient, nullptr);
    pxClient->KillBird(2);
    ZT_EntityDamage_AreaNeighbours xNeighbours;
    ZT_EntityDamage_FlockFacts axFlocks[4];
    ASSERT_EQ(xNeighbours.GetServerFlocks(axFlocks, 4), 1u);
    EXPECT_EQ(axFlocks[0].uGuid, 9035u);
    EXPECT_FALSE(axFlocks[0].bAllBirdsDead);
    // A flock's position is its centre, 6 above the birds, and not the place of one of its birds.
    EXPECT_EQ(axFlocks[0].xPosition.y, -6.0f);
    // Bird 2 at x = 2 is nearest to the point but dead, so the answer is bird 1 at x = 1.
    EXPECT_EQ(xNeighbours.GetClosestBird(9035u, Tolva_Vector_3(5.0f, 0.0f, 0.0f)).x, 1.0f);
    ZT_EntityDamage_RadialElement axBirds[4];
    // From x = 2 with radius 1.5, bird 0 is 2 away and drops out, bird 1 is 1 away, and the dead
    // bird 2 lies at the point itself. That leaves two results.
    ASSERT_EQ(xNeighbours.GetRadialDamageBirds(9035u, Tolva_Vector_3(2.0f, 0.0f, 0.0f), 1.5f, axBirds, 4), 2u);
    EXPECT_EQ(axBirds[0].iIndex, 1);
    EXPECT_EQ(axBirds[0].fSquaredDistance, 1.0f);
    EXPECT_EQ(axBirds[1].iIndex, 2);
    // The last argument is the room in the array: two birds are in range, but one is written and
    // counted. A guid that belongs to no flock gives zero.
    EXPECT_EQ(xNeighbours.GetRadialDamageBirds(9035u, Tolva_Vector_3(2.0f, 0.0f, 0.0f), 1.5f, axBirds, 1), 1u);
    EXPECT_EQ(xNeighbours.GetRadialDamageBirds(1u, Tolva_Vector_3(), 100.0f, axBirds, 4), 0u);
}

// Turn-limited steering: a heading turns at most pi/2 per second; a zero
// speed or a bird on the circling centre keeps its heading (no NaN); the
// height limit clamps the position and levels the facing.
TEST_F(ZT_FlockTest, SteeringTurnsAtTheTurnRateAndNeverGoesNaN)
{
    std::unique_ptr<Server> pxServer = MakeServer(9040u, 1, ZT_FLOCK_STATE_RESTING);
    std::unique_ptr<Client> pxClient = MakeClient(*pxServer);
    ASSERT_NE(pxClient, nullptr);
    // The turn rate times the 0.1 s step, about 0.157 radians or 9 degrees, is the most a heading
    // can change in one update.
    float const fLimit = Client::dbg_fBirdTurnSpeed * kfDt;
    // Only the heading is limited, not the speed, which takes the wanted value in the same step.
    // In the first case the wanted turn is atan(0.1), about 0.0997, which is below the limit of
    // 0.157 and so is reached in full. The others ask for a quarter or half turn and get 0.157.
    struct Case
    {
        char const* szName;
        Tolva_Vector_3 xHeading;   // the bird's velocity before
        Tolva_Vector_3 xWanted;
        float fAngle;              // expected turn, radians
        float fSpeed;
    } const axCases[] = {
        {"small turn reached", {0.0f, 0.0f, 2.0f}, {0.1f, 0.0f, 1.0f}, std::atan2(0.1f, 1.0f), std::sqrt(1.01f)},
        {"right angle limited", {0.0f, 0.0f, 2.0f}, {3.0f, 0.0f, 0.0f}, fLimit, 3.0f},
        {"straight back limited", {0.0f, 0.0f, 1.0f}, {0.0f, 0.0f, -4.0f}, fLimit, 4.0f},
        {"heading from the orientation", {0.0f, 0.0f, 0.0f}, {1.0f, 0.0f, 0.0f}, fLimit, 1.0f},
    };
    for (Case const& rxCase : axCases)
    {
        SCOPED_TRACE(rxCase.szName);
        pxClient->SetBirdVelocity(0, rxCase.xHeading);
        // A bird without speed has no heading of its own, so the turn starts from the way it
        // faces.
        Tolva_Vector_3 const xBefore = rxCase.xHeading.MagnitudeSqd() > 0.0f ? rxCase.xHeading.GetNormalised()
                                                                               : pxClient->GetBirdOrientation(0).GetColumn(2);
        Tolva_Vector_3 const xFrom = pxClient->GetBirdPosition(0);
        pxClient->ApplyPhysics(0, xFrom, rxCase.xWanted, false, false, 0.0f);
        Tolva_Vector_3 const& rxAfter = pxClient->GetBirdVelocity(0);
        EXPECT_NEAR(rxAfter.Magnitude(), rxCase.fSpeed, 1e-4f);
        // Rounding can push the dot product of two unit vectors just above 1, where acos gives
        // NaN; fmin keeps it in range.
        EXPECT_NEAR(std::acos(std::fmin(1.0f, xBefore.Dot(rxAfter.GetNormalised()))), rxCase.fAngle, 1e-3f);
        // The bird moves with its new velocity, after the turn, and not with the one it had
        // before.
        EXPECT_NEAR((pxClient->GetBirdPosition(0) - xFrom - rxAfter * kfDt).Magnitude(), 0.0f, 1e-5f);
        EXPECT_NEAR(pxClient->GetBirdOrientation(0).GetColumn(2).Dot(rxAfter.GetNormalised()), 1.0f, 1e-4f);
    }

    Tolva_Matrix_3x3 const xFacing = pxClient->GetBirdOrientation(0);
    // A wanted speed of zero has no direction to turn to. The bird stays where it is put and keeps
    // its facing, where normalising the zero vector would give NaN.
    pxClient->ApplyPhysics(0, Tolva_Vector_3(1.0f, 2.0f, 3.0f), Tolva_Vector_3(), false, false, 0.0f);
    EXPECT_EQ(pxClient->GetBirdPosition(0).y, 2.0f);
    EXPECT_EQ(pxClient->GetBirdOrientation(0).GetColumn(2).x, xFacing.GetColumn(2).x);

    pxClient->SetBirdVelocity(0, Tolva_Vector_3(0.0f, 0.0f, 1.0f));
    // The wanted velocity has a length of about 14.14. After a turn of 0.157 radians its y part is
    // about 2.21, which would take the bird from -1 to about -0.78. The limit stops it at -0.9.
    pxClient->ApplyPhysics(0, Tolva_Vector_3(0.0f, -1.0f, 0.0f), Tolva_Vector_3(0.0f, 10.0f, 10.0f), false, true, -0.9f);
    EXPECT_EQ(pxClient->GetBirdPosition(0).y, -0.9f);
    EXPECT_NEAR(pxClient->GetBirdOrientation(0).GetColumn(2).y, 0.0f, 1e-6f);
    EXPECT_GT(pxClient->GetBirdVelocity(0).y, 0.0f);   // the stored velocity keeps its climb

    // On the centre itself.
    pxClient->SetTarget(ZT_FLOCK_STATE_RESTING, Tolva_Vector_3(0.0f, -0.5f, 0.0f));
    // The bird is put exactly on the centre, so the direction from one to the other has no length
    // for Circle to normalise.
    pxClient->ApplyPhysics(0, Tolva_Vector_3(0.0f, -0.5f, 0.0f), Tolva_Vector_3(), true, false, 0.0f);
    pxClient->Circle(0, 4.0f, 5.0f, 3.0f);
    // A NaN spreads through later sums, so checking the position and one part of the velocity is
    // enough to notice it.
    for (float f : {pxClient->GetBirdPosition(0).x, pxClient->GetBirdPosition(0).z, pxClient->GetBirdVelocity(0).x})
        EXPECT_TRUE(std::isfinite(f));
}

// Landing: arrival inside the landing radius, or within twice its square
// with the height and ground radius; otherwise the bird steers and stays
// at least half the radius above the spot.
TEST_F(ZT_FlockTest, LandingArrivalRadii)
{
    std::unique_ptr<Server> pxServer = MakeServer(9050u, 1, ZT_FLOCK_STATE_RESTING);
    // Set before the client half is made, which gets its landing targets from the server flock as
    // it is created.
    pxServer->SetLandingSpots({Tolva_Vector_3(0.0f, 0.0f, 0.0f)}, {kxNoTurn});
    std::unique_ptr<Client> pxClient = MakeClient(*pxServer);
    ASSERT_NE(pxClient, nullptr);
    ASSERT_EQ(pxClient->GetLandingTargets().size(), 1u);
    // With a radius of 0.778 the first test allows a squared distance of about 0.605, and the
    // second allows about 1.211 as long as the height and the ground distance fit too.
    float const R = pxClient->GetLandingRadius(), G = pxClient->GetLandingGroundRadius();
    EXPECT_EQ(R, 0.778f);
    EXPECT_EQ(G, 0.978f);
    // Some squared distances show which test decides. The first case has 0.58, under 0.605. The
    // second has 1.0625, over 0.605 but under 1.211, with a ground distance of 0.95 inside 0.978.
    // The third reaches 1.3925 and fails both. The fifth has 0.8125 and a ground distance of 0.3,
    // so it is refused for its height alone.
    struct Case
    {
        char const* szName;
        Tolva_Vector_3 xAt;   // the bird, relative to the spot
        bool bArrives;
    } const axCases[] = {
        {"inside R", {0.0f, -0.7f, 0.3f}, true},
        {"second test", {0.95f, -0.4f, 0.0f}, true},
        {"too far out", {0.95f, -0.7f, 0.0f}, false},
        {"just below the spot", {0.0f, 0.8f, 0.0f}, true},
        {"too high above", {0.3f, -0.85f, 0.0f}, false},
        {"far away", {30.0f, -5.0f, 0.0f}, false},
    };
    for (Case const& rxCase : axCases)
    {
        SCOPED_TRACE(rxCase.szName);
        // Puts the bird at the case's place without moving it. The velocity is set afterwards, so
        // that Land has a y part to clear on arrival.
        pxClient->ApplyPhysics(0, rxCase.xAt, Tolva_Vector_3(), true, false, 0.0f);
        pxClient->SetBirdVelocity(0, Tolva_Vector_3(1.0f, 1.0f, 0.0f));
        EXPECT_EQ(pxClient->Land(0), rxCase.bArrives);
        if (rxCase.bArrives)
            EXPECT_EQ(pxClient->GetBirdVelocity(0).y, 0.0f);
        else
            EXPECT_LE(pxClient->GetBirdPosition(0).y, -R * 0.5f + 1e-6f);
    }
}

// The flock's draws come from its own generator: two flocks of the same
// guid take off alike. A take-off with a dead bird keeps a zero landing
// entry for it, and flying starts circling after each bird's turn.
TEST_F(ZT_FlockTest, TakeOffAndCirclingFollowTheServerState)
{
    std::vector<Tolva_Vector_3> axRuns[2];
    for (std::vector<Tolva_Vector_3>& rxRun : axRuns)
    {
        // Each run builds both halves anew with the same guid, so the second one must repeat the
        // first one's draws from the start.
        std::unique_ptr<Server> pxServer = MakeServer(9060u, 3, ZT_FLOCK_STATE_RESTING);
        pxServer->KillBird(1);
        std::unique_ptr<Client> pxClient = MakeClient(*pxServer);
        ASSERT_NE(pxClient, nullptr);
        pxClient->SetTarget(ZT_FLOCK_STATE_ASCENDING, pxServer->GetCentre());
        pxClient->ThreadsafeUpdate();
        EXPECT_EQ(pxClient->GetCurrentState(), ZT_FLOCK_STATE_ASCENDING);
        // The landing targets are the places the birds leave from, so bird 2 gets x = 2. The dead
        // bird's zero entry keeps the list in step with the bird indices.
        ASSERT_EQ(pxClient->GetLandingTargets().size(), 3u);
        EXPECT_EQ(pxClient->GetLandingTargets()[1].MagnitudeSqd(), 0.0f);
        EXPECT_EQ(pxClient->GetLandingTargets()[2].x, 2.0f);
        EXPECT_EQ(pxClient->GetBirdState(0), BIRD_WAITING_TAKEOFF);
        EXPECT_EQ(pxClient->GetBirdState(1), BIRD_DEAD);
        // Without models no take-off clip holds the birds, so half a second is enough for bird 0
        // to wait, take off and fly.
        for (int i = 0; i < 5; ++i)
            pxClient->ThreadsafeUpdate();
        EXPECT_EQ(pxClient->GetBirdState(0), BIRD_FLYING);
        // The sound stays pending because these calls stand for the worker's share of the work;
        // Update plays it.
        EXPECT_TRUE(pxClient->IsTakeoffSoundPending());
        pxClient->SetTarget(ZT_FLOCK_STATE_FLYING, pxServer->GetCentre());
        // Four seconds give each live bird time to reach its own turn to start circling.
        for (int i = 0; i < 40; ++i)
            pxClient->ThreadsafeUpdate();
        EXPECT_EQ(pxClient->GetBirdState(0), BIRD_CIRCLING);
        EXPECT_EQ(pxClient->GetBirdState(2), BIRD_CIRCLING);
        for (unsigned int u : {0u, 2u})
            rxRun.push_back(pxClient->GetBirdPosition(u));
        // The circling direction is stored as a vector too, so the comparison below covers this
        // draw together with the positions.
        rxRun.emplace_back(pxClient->IsCirclingTheOtherWay() ? 1.0f : 0.0f, 0.0f, 0.0f);
    }
    ASSERT_EQ(axRuns[0].size(), axRuns[1].size());
    for (size_t u = 0; u < axRuns[0].size(); ++u)
        EXPECT_EQ((axRuns[0][u] - axRuns[1][u]).MagnitudeSqd(), 0.0f);
}

// Effects the birds' models ask for, counted.
class EffectCounter final : public Tolva_AnimationAttachment_Neighbours
{
public:
    // The returned number starts at 1 and grows with each call, so it is both the count and a
    // different non-zero handle for each effect.
    unsigned int CreateEffect(Tolva_Vector_3 const&, Tolva_Matrix_3x3 const&, unsigned int, unsigned int, unsigned int) override
    {
        return ++m_uCreated;
    }
    unsigned int m_uCreated = 0;
};

// With the blueprint's skin each bird gets a model at its pose, drawn and
// queued by the flock; without a skin none. A shot bird plays the death
// effect at its marker, once, and its model stays where it fell.
TEST_F(ZT_FlockTest, BirdsGetModelsOfTheBlueprintsSkinAndShotOnesTheirDeathEffect)
{
    using Store = Tolva_PhysicalObjectTestFixture::AnimationStore;
    Store const xStore;
    ASSERT_TRUE(xStore.IsReady());
    EffectCounter xEffects;
    // The effect counter lives on this test's stack, so it has to be uninstalled before the test
    // ends.
    Tolva_AnimationAttachment_Neighbours::Install(&xEffects);
    std::unique_ptr<Server> pxServer = MakeServer(9020u, 3, ZT_FLOCK_STATE_RESTING);
    pxServer->SetBlueprint(kuBlueprintType, kuBlueprintHash);
    {
        // This client half is made before the blueprint is registered, although the server flock
        // already names it. It must cope with a blueprint that cannot be found.
        std::unique_ptr<Client> pxBare = MakeClient(*pxServer);
        ASSERT_NE(pxBare, nullptr);
        pxBare->PostCreateInitialise();
        EXPECT_EQ(pxBare->GetBirdAnimation(0), nullptr) << "no blueprint, no models";
    }
    Tolva_Blueprint& rxBlueprint = tolva_testblueprints::Add(kuBlueprintType, kuBlueprintHash);
    tolva_testblueprints::Set(rxBlueprint, Client::kuParamSkin, Store::Skin());
    tolva_testblueprints::Set(rxBlueprint, ZT_CreatureAnimation::kuParamDeathEffect, 0xEFF4u);
    tolva_testblueprints::Set(rxBlueprint, ZT_CreatureAnimation::kuParamDeathEffectMarker, Store::Marker());
    std::unique_ptr<Client> pxClient = MakeClient(*pxServer);
    ASSERT_NE(pxClient, nullptr);
    pxClient->PostCreateInitialise();
    for (unsigned int u = 0; u < 3; ++u)
    {
        SCOPED_TRACE(u);
        Tolva_Animation const* const pxModel = pxClient->GetBirdAnimation(u);
        ASSERT_NE(pxModel, nullptr);
        EXPECT_EQ(pxModel->GetSkinHashID(), Store::Skin());
        EXPECT_EQ(pxModel->GetOwnerGuid(), 9020u);
        EXPECT_EQ(pxModel->GetPosition().x, pxClient->GetBirdPosition(u).x);
    }
    EXPECT_EQ(pxClient->GetBirdAnimation(3), nullptr);
    // The list may already hold other entries, so the test looks at the growth: one entry for each
    // of the three birds.
    unsigned int const uQueued = Tolva_Animation_System::GetNumUpdateListEntries();
    pxClient->Update();
    EXPECT_EQ(Tolva_Animation_System::GetNumUpdateListEntries(), uQueued + 3u);

    pxClient->KillBird(1);
    // The second kill finds the bird dead already, so no second effect is asked for.
    pxClient->KillBird(1);
    EXPECT_EQ(xEffects.m_uCreated, 1u);
    unsigned int uEffects = 0;
    // Walks the dead bird's attachments and counts the effects among them. This shows that the
    // effect is fixed to the model and was not just created somewhere.
    for (Tolva_AnimationAttachment const* px = pxClient->GetBirdAnimation(1)->GetAttachments(); px; px = px->GetNext())
        uEffects += px->GetClassHash() == Tolva_AnimationAttachment_PFX::kuClassHash ? 1u : 0u;
    EXPECT_EQ(uEffects, 1u);
    EXPECT_TRUE(pxClient->GetRagdolls().empty()) << "no ragdoll description";
    // The client half and its models go first, while the effect counter and the blueprint they use
    // are still there.
    pxClient.reset();
    Tolva_AnimationAttachment_Neighbours::Install(nullptr);
    Tolva_Blueprint_System::Reset();
}

// The sounds a flock starts, recorded.
struct SoundRecorder final : Tolva_Sound_Event_System::Placeholder
{
    // Keeps the event's hash for the check of what played and how often. One event without a place
    // turns m_bPlaced false, and it stays false for the rest of the test.
    void PlayEvent(Tolva_Sound_Event const* pxEvent, int*, Tolva_Vector_3 const* pxAt, float, unsigned int, float) override
    {
        m_auPlayed.push_back(pxEvent->GetHash());
        m_bPlaced = m_bPlaced && pxAt != nullptr;
    }
    // A sound counts as finished as soon as it was started, so if the flock played once per
    // flight, nothing here would hold a second one back.
    bool IsPlaying(int) override { return false; }
    void Release(int) override {}
    void Stop(int, float, bool) override {}
    std::vector<unsigned int> m_auPlayed;
    bool m_bPlaced = true;
};

// The blueprint's take-off sound plays on the main thread once the first
// bird takes off, at the flock's place, and never again for that flock.
TEST_F(ZT_FlockTest, TheTakeOffSoundPlaysOncePerFlock)
{
    constexpr unsigned int kuSound = 0x50A1u;
    Tolva_Blueprint& rxBlueprint = tolva_testblueprints::Add(kuBlueprintType, kuBlueprintHash);
    tolva_testblueprints::Set(rxBlueprint, Client::kuParamTakeoffSound, kuSound);
    bool bExists = false;
    // The flock has the sound's hash from the blueprint, and the event has to exist under that
    // hash for the recorder to be given one.
    Tolva_Sound_Event_Storage::CreateEvent("flock_takeoff", bExists, kuSound);
    SoundRecorder xSounds;
    Tolva_Sound_Event_System::s_pxPlaceholder = &xSounds;
    std::unique_ptr<Server> pxServer = MakeServer(9070u, 2, ZT_FLOCK_STATE_RESTING);
    pxServer->SetBlueprint(kuBlueprintType, kuBlueprintHash);
    std::unique_ptr<Client> pxClient = MakeClient(*pxServer);
    ASSERT_NE(pxClient, nullptr);
    // The flock rests and takes off twice. Before Update the recorder holds 0 events in the first
    // flight and 1 in the second, so the count must equal the flight's number.
    for (int iFlight = 0; iFlight < 2; ++iFlight)
    {
        pxClient->SetTarget(ZT_FLOCK_STATE_RESTING, pxServer->GetCentre());
        pxClient->ThreadsafeUpdate();
        pxClient->SetTarget(ZT_FLOCK_STATE_ASCENDING, pxServer->GetCentre());
        for (int i = 0; i < 6; ++i)
            pxClient->ThreadsafeUpdate();
        EXPECT_TRUE(xSounds.m_auPlayed.size() == static_cast<size_t>(iFlight)) << "nothing plays on the worker";
        // Update stands for the main thread: it plays a pending sound and clears the flag. In the
        // second flight it must add nothing, which the one-entry list after the loop confirms.
        pxClient->Update();
        EXPECT_FALSE(pxClient->IsTakeoffSoundPending());
    }
    EXPECT_EQ(xSounds.m_auPlayed, std::vector<unsigned int>{kuSound});
    EXPECT_TRUE(xSounds.m_bPlaced);
    EXPECT_TRUE(pxClient->WasTakeoffSoundPlayed());
    // The system points at a recorder on this test's stack, so the pointer is cleared before the
    // recorder goes out of scope.
    Tolva_Sound_Event_System::s_pxPlaceholder = nullptr;
    Tolva_Sound_Event_Storage::Shutdown();
    Tolva_Blueprint_System::Reset();
}
} // namespace zt_flock_test
