// The game's look-at trigger: its record around the engine's, the create
// stream on both halves and the player-slot restriction on the client.
#include "Project/Tamber4/Game/Independent/Entity/Triggers/ZT_LookAtTrigger.h"

#include "Project/Tamber4/Game/Independent/Entity/PlayerInfo/ZT_ClientEntity_PlayerInfo.h"
#include "Tests/Tolva/Independent/Core/Tolva_TimersTestAccess.h"
#include "Tests/Tolva/Independent/Entity/Triggers/Tolva_LevelLogicTestSupport.h"
#include "Tests/Tolva/Independent/Interface/Tolva_CommandConsole_TestSupport.h"
#include "Tolva/Independent/Camera/Tolva_Camera.h"
#include "Tolva/Independent/Entity/Tolva_Entity_Player.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>

namespace ZT_LookAtTrigger_Test
{
using Server = ZT_ServerEntity_LookAtTrigger;
using Client = ZT_ClientEntity_LookAtTrigger;
using Tolva_LevelLogicTestSupport::Bytes;
using Tolva_LevelLogicTestSupport::Deliver;

// Tolva_Entity is a virtual base, so this most derived class has to construct it itself; the guid
// goes to both constructors and must be the same in each.
class Player final : public Tolva_Entity_Player
{
public:
    explicit Player(unsigned int uGuid) : Tolva_Entity(9, uGuid), Tolva_Entity_Player(9, uGuid, false) {}
};

// Only the bytes up to the write position are returned, not the whole 256-byte buffer, so a test
// that removes the last byte cuts into real data.
Bytes CreateStream(Server const& rxServer)
{
    Tolva_Chunk_Memory_Stream xOut(256u);
    rxServer.WriteToClientCreateStream(xOut);
    return Bytes(xOut.GetBuffer(), xOut.GetBuffer() + xOut.GetPosition());
}

// A template because the game's trigger and the engine's plain one are both written through it;
// the first test feeds the engine's record to the game's reader.
template <class T>
Bytes Record(T const& rxEntity)
{
    Tolva_Chunk_Memory_Stream xOut(512u);
    rxEntity.WriteToChunkStream(xOut);
    return Bytes(xOut.GetBuffer(), xOut.GetBuffer() + xOut.GetPosition());
}

// The stream is exactly as long as the given bytes, so a shortened record runs out of data where
// it was cut.
bool ReadRecord(Server& rxServer, Bytes const& xBytes)
{
    Tolva_Chunk_Memory_Stream xIn(xBytes.data(), static_cast<unsigned int>(xBytes.size()));
    return rxServer.ReadFromChunkStream(xIn);
}

// Camera storage is shared by the whole process, so the fixture saves slot 0 and the camera count
// before changing them and puts both back before the base fixture is torn down.
class ZT_LookAtTriggerTest : public Tolva_LevelLogicTestSupport::Fixture
{
protected:
    void SetUp() override
    {
        Tolva_LevelLogicTestSupport::Fixture::SetUp();
        m_xSavedCamera = Tolva_Camera::GetCameraStorage(0);
        m_iSavedCameras = Tolva_Camera::GetNumberOfCameras();
        Tolva_Camera::SetNumberOfCameras(1);
        Tolva_CameraData& rxCamera = Tolva_Camera::GetCameraStorage(0);
        rxCamera.m_xPosition = Tolva_Vector_3(0.0f, 0.0f, 0.0f);
        rxCamera.m_xOrientation = Tolva_Matrix_3x3();
        // The projection values agree with each other: 1 / tan(45 degrees) is 1, the aspect ratio
        // is 1, and 0.785398 radians is 45 degrees for the vertical half angle.
        rxCamera.m_fOneOverTanHalfHorizontalFOV = 1.0f;
        rxCamera.m_fAspectRatio = 1.0f;
        rxCamera.m_fHalfVerticalFOV = 0.785398f;
        Tolva_Camera::SelectCamera(0);
    }
    void TearDown() override
    {
        Tolva_Camera::GetCameraStorage(0) = m_xSavedCamera;
        Tolva_Camera::SetNumberOfCameras(m_iSavedCameras);
        Tolva_LevelLogicTestSupport::Fixture::TearDown();
    }
    Tolva_CameraData m_xSavedCamera;
    int m_iSavedCameras = 0;
};

TEST_F(ZT_LookAtTriggerTest, RecordsWithAndWithoutTheGameMarker)
{
    // The game's server class takes the guid first and the class id second. The client class and
    // the engine's server class take them the other way round.
    Server xWritten(5600u, Server::kusClassID);
    Server::Settings xSettings;
    xSettings.fMaxDistance = 33.0f;
    xWritten.SetSettings(xSettings);
    xWritten.SetPlayerRestriction(false, true);
    Bytes const xRecord = Record(xWritten);

    Server xRead(5601u, Server::kusClassID);
    ASSERT_TRUE(ReadRecord(xRead, xRecord));
    EXPECT_FLOAT_EQ(33.0f, xRead.GetSettings().fMaxDistance);
    EXPECT_TRUE(xRead.IsSecondPlayerOnly());
    EXPECT_FALSE(xRead.IsFirstPlayerOnly());

    // An old record of the engine's class alone: both restrictions off.
    Tolva_ServerEntity_LookAtTrigger xEngine(Server::kusClassID, 5602u);
    xEngine.SetSettings(xSettings);
    Server xOld(5603u, Server::kusClassID);
    // Both restrictions start on, so finding them off afterwards shows that reading the engine's
    // record cleared them, not that they were off from the beginning.
    xOld.SetPlayerRestriction(true, true);
    ASSERT_TRUE(ReadRecord(xOld, Record(xEngine)));
    EXPECT_FLOAT_EQ(33.0f, xOld.GetSettings().fMaxDistance);
    EXPECT_FALSE(xOld.IsFirstPlayerOnly());
    EXPECT_FALSE(xOld.IsSecondPlayerOnly());

    // A later marker and a record cut before its slots are refused and
    // change nothing.
    Bytes xLater = xRecord;
    int const iLater = 1001;
    // The marker is the first int of the record. Overwriting it leaves the rest valid, so the
    // number alone causes the refusal.
    std::memcpy(xLater.data(), &iLater, sizeof iLater);
    // One byte less is enough to cut into the player slots, which come last, after the settings
    // have already been readable in full.
    Bytes const xCut(xRecord.begin(), xRecord.end() - 1);
    for (Bytes const& xBad : {xLater, xCut})
    {
        Server xTarget(5604u, Server::kusClassID);
        EXPECT_FALSE(ReadRecord(xTarget, xBad));
        // The record carries 33 while the target still has the default distance, so a reader that
        // stored settings before checking the slots would fail here.
        EXPECT_FLOAT_EQ(Server::Settings().fMaxDistance, xTarget.GetSettings().fMaxDistance);
        EXPECT_FALSE(xTarget.IsSecondPlayerOnly());
    }
    EXPECT_TRUE(Tolva_CommandConsole_TestSupport::StoredLinesContain("record version 1001 unknown"));
}

TEST_F(ZT_LookAtTriggerTest, CreateStreamCarriesEveryFieldAndIsReadAgain)
{
    // Both halves of each pair (position and offset, world and local direction, view and screen
    // range) are filled in for both cases; the parent and the flags decide which half the client
    // must end up with.
    struct Case
    {
        unsigned int uParent;
        uint32_t uFlags;
        char const* szWhat;
    } const axCases[] = {
        {TOLVA_GUID_NONE, Server::FLAG_LINE_OF_SIGHT, "world point, view cone"},
        {4000u, Server::FLAG_SCREEN_MODE | Server::FLAG_LOCAL_DIRECTION | Server::FLAG_INVERT, "parent, screen, local direction"},
    };
    for (Case const& rxCase : axCases)
    {
        SCOPED_TRACE(rxCase.szWhat);
        Server xServer(5610u, Server::kusClassID);
        Server::Settings s;
        s.uParentGuid = rxCase.uParent;
        s.uFlags = rxCase.uFlags;
        s.xPosition = {1.0f, 2.0f, 3.0f};
        s.xOffset = {4.0f, 5.0f, 6.0f};
        s.xDirection = {0.0f, 1.0f, 0.0f};
        s.xLocalDirection = {1.0f, 0.0f, 0.0f};
        s.afViewRange[0] = 0.5f;
        s.afScreenRange[0] = 0.25f;
        s.fMaxDistance = 20.0f;
        s.fMinDistance = 2.0f;
        s.fFacingThreshold = 0.3f;
        s.uMode = 4;
        s.iPlayerNumber = 2;
        xServer.SetSettings(s);
        xServer.SetPlayerRestriction(true, false);
        Client xClient(Client::kusClassID, 5610u);
        ASSERT_TRUE(Deliver(xClient, Server::kusMsgCreateWithPayload, CreateStream(xServer)));
        ASSERT_TRUE(xClient.HasCreateData());
        // Stands for the whole second case: besides the parent, only that case has screen mode,
        // local direction and invert, and only the first has line of sight.
        bool const bParent = rxCase.uParent != TOLVA_GUID_NONE;
        EXPECT_EQ(rxCase.uParent, xClient.GetParentGuid());
        // With a parent the client must hold the offset, x = 4; without one it must hold the world
        // position, x = 1.
        EXPECT_FLOAT_EQ(bParent ? 4.0f : 1.0f, bParent ? xClient.GetOffset().x : xClient.GetWorldPosition().x);
        // The two directions lie on different axes, (0,1,0) for the world and (1,0,0) for the
        // local one, so mixing them up would give 0 instead of 1.
        EXPECT_FLOAT_EQ(1.0f, bParent ? xClient.GetLocalDirection().x : xClient.GetWorldDirection().y);
        // Screen mode takes its range from afScreenRange (0.25), the view cone from afViewRange
        // (0.5).
        EXPECT_FLOAT_EQ(bParent ? 0.25f : 0.5f, xClient.GetRange(0));
        EXPECT_FLOAT_EQ(20.0f, xClient.GetMaxDistance());
        EXPECT_FLOAT_EQ(2.0f, xClient.GetMinDistance());
        EXPECT_FLOAT_EQ(0.3f, xClient.GetFacingThreshold());
        EXPECT_EQ(4u, xClient.GetMode());
        EXPECT_EQ(2, xClient.GetPlayerNumber());
        EXPECT_EQ(bParent, (xClient.GetFlags() & Client::FLAG_SCREEN_MODE) != 0);
        EXPECT_EQ(bParent, (xClient.GetFlags() & Client::FLAG_INVERT) != 0);
        EXPECT_EQ(!bParent, (xClient.GetFlags() & Client::FLAG_LINE_OF_SIGHT) != 0);
        EXPECT_TRUE(xClient.IsFirstPlayerOnly());
        EXPECT_FALSE(xClient.IsSecondPlayerOnly());

        // Received again: every field is read anew.
        s.fMaxDistance = 7.0f;
        // Going from 2 back to 0, together with the swapped restriction below, shows that a second
        // delivery also clears values and does not merely add to the first.
        s.iPlayerNumber = 0;
        xServer.SetSettings(s);
        xServer.SetPlayerRestriction(false, true);
        ASSERT_TRUE(Deliver(xClient, Server::kusMsgCreateWithPayload, CreateStream(xServer)));
        EXPECT_FLOAT_EQ(7.0f, xClient.GetMaxDistance());
        EXPECT_EQ(0, xClient.GetPlayerNumber());
        EXPECT_FALSE(xClient.IsFirstPlayerOnly());
        EXPECT_TRUE(xClient.IsSecondPlayerOnly());

        // Cut short: refused with a console line, nothing changed.
        s.fMaxDistance = 99.0f;
        xServer.SetSettings(s);
        Bytes xShort = CreateStream(xServer);
        xShort.pop_back();
        // Deliver returns true even for the short payload, so the refusal shows only in the
        // distance, which stays 7 instead of becoming 99, and in the console line.
        EXPECT_TRUE(Deliver(xClient, Server::kusMsgCreateWithPayload, xShort));
        EXPECT_FLOAT_EQ(7.0f, xClient.GetMaxDistance());
        EXPECT_TRUE(Tolva_CommandConsole_TestSupport::StoredLinesContain("create data cut short"));
    }
}

TEST_F(ZT_LookAtTriggerTest, ASecondPlayerTriggerCountsNobodyUntilASlotOneInfoExists)
{
    // The only Player made in this test; no later line names it.
    Player xPlayer(1000u);
    Server xServer(5620u, Server::kusClassID);
    Server::Settings s;
    s.xPosition = {0.0f, 0.0f, 5.0f};
    s.uMode = 1; // any player counts once the trigger may count
    xServer.SetSettings(s);
    xServer.SetPlayerRestriction(false, true);
    xServer.SetEntityActive(true);
    Client xClient(Client::kusClassID, 5620u);
    ASSERT_TRUE(Deliver(xClient, Server::kusMsgCreateWithPayload, CreateStream(xServer)));

    ZT_ClientEntity_PlayerInfo xFirst(1000u);
    xFirst.SetPlayerSlot(0);
    // Three steps of 0.5 s with only slot 0 filled: the point is in view all the time, yet nothing
    // may be counted while the restricted slot has no player info.
    for (int i = 0; i < 3; ++i)
        Tolva_TriggerTestSupport::Step(xClient, 0.5f);
    EXPECT_FALSE(xClient.IsPlayerResolved());
    EXPECT_EQ(0, xClient.GetLookerCount()) << "the camera looks straight at the point";

    ZT_ClientEntity_PlayerInfo xSecond(1003u);
    // Slot 1 is what the second-player restriction waits for, so a single further step both
    // resolves the player and counts a looker.
    xSecond.SetPlayerSlot(1);
    Tolva_TriggerTestSupport::Step(xClient, 0.5f);
    EXPECT_TRUE(xClient.IsPlayerResolved());
    // The test never sets this number; it appears once the info with guid 1003 holds slot 1.
    EXPECT_EQ(3, xClient.GetPlayerNumber());
    EXPECT_EQ(1, xClient.GetLookerCount());
}
} // namespace ZT_LookAtTrigger_Test
