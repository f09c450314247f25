#include "Tolva/Independent/Entity/Triggers/Tolva_ServerEntity_LookAtTrigger.h"

#include "Tests/Tolva/Independent/Core/Tolva_TimersTestAccess.h"
#include "Tests/Tolva/Independent/Entity/Triggers/Tolva_LevelLogicTestSupport.h"
#include "Tolva/Independent/Camera/Tolva_Camera.h"
#include "Tolva/Independent/Core/Tolva_Any_Type.h"
#include "Tolva/Independent/Entity/Tolva_Entity_Player.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <string>
#include <vector>

namespace tolva_lookattrigger_test
{
using Tolva_LevelLogicTestSupport::Bytes;
using Tolva_LevelLogicTestSupport::Deliver;
using Tolva_LevelLogicTestSupport::MakeWithPayload;
using Tolva_TriggerTestSupport::g_xLog;
typedef Tolva_ServerEntity_LookAtTrigger Server;
typedef Tolva_ClientEntity_LookAtTrigger Client;
typedef std::vector<std::string> Log;

class Player final : public Tolva_Entity_Player
{
public:
    // Tolva_Entity is a virtual base, so this most derived class has to construct it; the
    // arguments Tolva_Entity_Player passes on to it are ignored by the language. Both calls
    // therefore get the same 9 and the same guid.
    explicit Player(unsigned int uGuid) : Tolva_Entity(9, uGuid), Tolva_Entity_Player(9, uGuid, false) {}
};

// The parent object tests place: found for guid 4000 only.
struct Parent
{
    // Shared by the tests and set back to the origin and the default orientation in SetUp. A test
    // that moves the parent does so before the lookup runs, since Find copies the values at that
    // moment.
    static inline Tolva_Vector_3 s_xPosition{0.0f, 0.0f, 0.0f};
    static inline Tolva_Matrix_3x3 s_xOrientation;
    static bool Find(unsigned int uGuid, bool, Tolva_Vector_3& rxPosition, Tolva_Matrix_3x3& rxOrientation)
    {
        // A refused guid leaves both output arguments untouched. The tests use 4001 as a parent
        // that is missing.
        if (uGuid != 4000u)
            return false;
        rxPosition = s_xPosition;
        rxOrientation = s_xOrientation;
        return true;
    }
};


// Payload of a looker count message: the old count first, then the new one. Swapping them turns an
// arriving looker into a leaving one.
Bytes Counts(int iOld, int iNew)
{
    Bytes xOut;
    Tolva_LevelLogicTestSupport::Append(xOut, iOld);
    Tolva_LevelLogicTestSupport::Append(xOut, iNew);
    return xOut;
}

// The buffer starts uninitialised, so comparing two results byte by byte relies on WriteCreateData
// filling all of it.
Bytes CreateData(Server const& rxServer)
{
    unsigned char aucData[Server::kuCreateDataBytes];
    rxServer.WriteCreateData(aucData);
    return Bytes(aucData, aucData + sizeof aucData);
}

// Camera 0 at the origin looking along +z: 90 degrees across, square.
void PlaceCamera(Tolva_Vector_3 const& xPosition, Tolva_Matrix_3x3 const& xOrientation = Tolva_Matrix_3x3())
{
    Tolva_CameraData& rxCamera = Tolva_Camera::GetCameraStorage(0);
    rxCamera.m_xPosition = xPosition;
    rxCamera.m_xOrientation = xOrientation;
    // 1 / tan(45 degrees) is 1, which gives the 90 degrees across; 0.785398 below is the same 45
    // degrees in radians for the vertical half angle.
    rxCamera.m_fOneOverTanHalfHorizontalFOV = 1.0f;
    rxCamera.m_fAspectRatio = 1.0f;
    rxCamera.m_fHalfVerticalFOV = 0.785398f;
    Tolva_Camera::SelectCamera(0);
}

// The base fixture is set up first and torn down last; the camera, player and hooks live in
// between.
class Fixture : public Tolva_LevelLogicTestSupport::Fixture
{
protected:
    void SetUp() override
    {
        Tolva_LevelLogicTestSupport::Fixture::SetUp();
        // Saved before PlaceCamera overwrites the storage, so that TearDown can hand the camera
        // and the camera count back to later tests in the process.
        m_xSavedCamera = Tolva_Camera::GetCameraStorage(0);
        m_iSavedCameras = Tolva_Camera::GetNumberOfCameras();
        Tolva_Camera::SetNumberOfCameras(1);
        PlaceCamera(Tolva_Vector_3(0.0f, 0.0f, 0.0f));
        m_pxPlayer = std::make_unique<Player>(1000u);
        Tolva_LookAtTrigger_Parent::s_pfnFind = &Parent::Find;
        Parent::s_xPosition = Tolva_Vector_3(0.0f, 0.0f, 0.0f);
        Parent::s_xOrientation = Tolva_Matrix_3x3();
    }
    void TearDown() override
    {
        // The hooks are static and would outlive the test. Clearing the callback here also covers
        // a test that returns early on a failed ASSERT.
        Tolva_LookAtTrigger_Parent::s_pfnFind = nullptr;
        Client::s_pfnGetCanTriggerCallback = nullptr;
        m_pxPlayer.reset();
        Tolva_Camera::GetCameraStorage(0) = m_xSavedCamera;
        Tolva_Camera::SetNumberOfCameras(m_iSavedCameras);
        Tolva_LevelLogicTestSupport::Fixture::TearDown();
    }
    Tolva_CameraData m_xSavedCamera;
    int m_iSavedCameras = 0;
    std::unique_ptr<Player> m_pxPlayer;
};

using Tolva_LookAtTriggerTest = Fixture;

TEST_F(Tolva_LookAtTriggerTest, ADefaultTriggerFiresAtTheNextSampleAndUntriggersWhenTheLookEnds)
{
    Tolva_TriggerTestSupport::EventBlocks({2, 4});
    Server xServer(Server::kusClassID, 5500u);
    Tolva_TriggerTestSupport::SetEventTable(xServer, {2, 4});
    Server::Settings xSettings;
    // Five units straight ahead of the camera that SetUp placed.
    xSettings.xPosition = Tolva_Vector_3(0.0f, 0.0f, 5.0f);
    xServer.SetSettings(xSettings);
    xServer.SetEntityActive(true);
    Client xClient(Client::kusClassID, 5500u);
    Deliver(xClient, Server::kusMsgCreateWithPayload, CreateData(xServer));
    ASSERT_TRUE(xClient.HasCreateData());

    // The game time step has to be long enough for a single client Update to take a sample.
    Tolva_TimersTestAccess::SetGameTime(0.2f);
    g_xLog.clear();
    xClient.Update();
    EXPECT_EQ(1, xClient.GetLookerCount());
    // The server already has the count although the test delivered nothing: the report reaches it
    // during the client's Update. Triggering waits for the server's own Update below.
    EXPECT_EQ(1, xServer.GetLookerTotal());
    xServer.Update();
    EXPECT_TRUE(xServer.IsTriggered());
    // Event 2 is the trigger event and shows up as message 102; event 4, the untrigger, shows up
    // as 104 further down.
    EXPECT_EQ((Log{"7000 got 102 from 5500"}), g_xLog);

    // The camera turns away: the client reports 1 -> 0, the server untriggers.
    Tolva_Matrix_3x3 xTurned;
    // Negating m[0] and m[8] of the default matrix is a half turn about y, so the camera looks
    // along -z and the point at z = 5 lies behind it.
    xTurned.m[0] = -1.0f;
    xTurned.m[8] = -1.0f;
    PlaceCamera(Tolva_Vector_3(0.0f, 0.0f, 0.0f), xTurned);
    g_xLog.clear();
    xClient.Update();
    EXPECT_EQ(0, xServer.GetLookerTotal());
    xServer.Update();
    EXPECT_FALSE(xServer.IsTriggered());
    EXPECT_EQ((Log{"7000 got 104 from 5500"}), g_xLog);
}

TEST_F(Tolva_LookAtTriggerTest, EachCheckTestsDistanceWindowFacingAndParent)
{
    // The default distance limit lies between 5 and 15: a point at 5 counts and one at 15 does
    // not, unless a narrow field of view stretches the limit.
    float const fFar = 15.0f;
    struct Case
    {
        char const* szName;
        Tolva_Vector_3 xPoint;
        uint32_t uFlags;
        // In view mode a pair of cosines: 0.866 is cos 30 degrees, and the point (4, 0, 4) sits at
        // 45 degrees with cosine 0.707, so it is out. In screen mode the first value trims the
        // edge and the second cuts out the middle.
        float afRange[2];
        // At 1 the facing check lets even a direction pointing away from the camera pass; at 0.5
        // that direction fails and one pointing at the camera passes.
        float fFacing;
        Tolva_Vector_3 xDirection;
        // Half the vertical field of view in radians. 0.1 is a strong zoom that lengthens the
        // distance limit; 0 leaves the limits unscaled.
        float fHalfFOV;
        // 999 stands for no parent, 4000 is the one Parent::Find knows, and 4001 is a parent that
        // cannot be found.
        uint32_t uParent;
        // Mode 4 counts only the player whose number is iPlayer; the fixture's player answers to
        // 0, not to 1.
        uint32_t uMode;
        int iPlayer;
        int iExpected;
    };
    uint32_t const D = Server::FLAG_LOAD_LOOK_TIMER | Server::FLAG_SCALE_WITH_FOV;
    // Screen example: (-3.6, 0, 4) projects to -3.6 / 4 = -0.9, which is 0.5 - 0.45 = 0.05 across
    // the screen. A first value of 0 keeps the whole screen and includes it; 0.2 keeps 0.1 to 0.9
    // and leaves it out.
    uint32_t const S = D | Server::FLAG_SCREEN_MODE;
    // Inverting counts the player who is not looking, so a missing parent, which gives 0
    // otherwise, gives 1 here.
    uint32_t const I = D | Server::FLAG_INVERT;
    Tolva_Vector_3 const xAhead(0.0f, 0.0f, 5.0f);
    Tolva_Vector_3 const xAway(0.0f, 0.0f, 1.0f);
    Tolva_Vector_3 const xToward(0.0f, 0.0f, -1.0f);
    Case const axCases[] = {
        {"ahead within the cone", xAhead, D, {0.866f, 1.0f}, 1.0f, xAway, 0.785398f, 999, 1, 0, 1},
        {"behind the camera", {0.0f, 0.0f, -5.0f}, D, {0.866f, 1.0f}, 1.0f, xAway, 0.785398f, 999, 1, 0, 0},
        {"outside the 30 degree cone", {4.0f, 0.0f, 4.0f}, D, {0.866f, 1.0f}, 1.0f, xAway, 0.785398f, 999, 1, 0, 0},
        {"beyond the scaled distance", {0.0f, 0.0f, fFar}, D, {0.866f, 1.0f}, 1.0f, xAway, 0.785398f, 999, 1, 0, 0},
        {"inverted, behind", {0.0f, 0.0f, -5.0f}, I, {0.866f, 1.0f}, 1.0f, xAway, 0.785398f, 999, 1, 0, 1},
        {"inverted, looking", xAhead, I, {0.866f, 1.0f}, 1.0f, xAway, 0.785398f, 999, 1, 0, 0},
        {"facing away from the camera", xAhead, D, {0.866f, 1.0f}, 0.5f, xAway, 0.785398f, 999, 1, 0, 0},
        {"facing the camera", xAhead, D, {0.866f, 1.0f}, 0.5f, xToward, 0.785398f, 999, 1, 0, 1},
        {"zoomed in: the limits grow", {0.0f, 0.0f, fFar}, D, {0.866f, 1.0f}, 1.0f, xAway, 0.1f, 999, 1, 0, 1},
        {"no field of view: limits unscaled, near", xAhead, D, {0.866f, 1.0f}, 1.0f, xAway, 0.0f, 999, 1, 0, 1},
        {"no field of view: limits unscaled, far", {0.0f, 0.0f, fFar}, D, {0.866f, 1.0f}, 1.0f, xAway, 0.0f, 999, 1, 0, 0},
        {"screen: x 0.05 inside the whole screen", {-3.6f, 0.0f, 4.0f}, S, {0.0f, 0.0f}, 1.0f, xAway, 0.785398f, 999, 1, 0, 1},
        {"screen: x 0.05 outside the 80% window", {-3.6f, 0.0f, 4.0f}, S, {0.2f, 0.0f}, 1.0f, xAway, 0.785398f, 999, 1, 0, 0},
        {"screen: the centre excluded", xAhead, S, {0.0f, 0.5f}, 1.0f, xAway, 0.785398f, 999, 1, 0, 0},
        {"screen: behind the camera", {0.0f, 0.0f, -5.0f}, S, {0.0f, 0.0f}, 1.0f, xAway, 0.785398f, 999, 1, 0, 0},
        {"parent found: the point rides on it", {0.0f, 0.0f, 2.0f}, D, {0.866f, 1.0f}, 1.0f, xAway, 0.785398f, 4000, 1, 0, 1},
        {"parent missing", xAhead, D, {0.866f, 1.0f}, 1.0f, xAway, 0.785398f, 4001, 1, 0, 0},
        {"parent missing, inverted", xAhead, I, {0.866f, 1.0f}, 1.0f, xAway, 0.785398f, 4001, 1, 0, 1},
        {"one player, another's number", xAhead, D, {0.866f, 1.0f}, 1.0f, xAway, 0.785398f, 999, 4, 1, 0},
        {"one player, its number", xAhead, D, {0.866f, 1.0f}, 1.0f, xAway, 0.785398f, 999, 4, 0, 1},
    };
    // With the offset of 2 in the table the point lands at z = 3 + 2 = 5, the same place as
    // xAhead. Rows without guid 4000 are unaffected.
    Parent::s_xPosition = Tolva_Vector_3(0.0f, 0.0f, 3.0f);
    for (Case const& c : axCases)
    {
        SCOPED_TRACE(c.szName);
        Server xServer(Server::kusClassID, 5510u);
        Server::Settings xSettings;
        xSettings.uFlags = c.uFlags;
        bool const bScreen = (c.uFlags & Server::FLAG_SCREEN_MODE) != 0;
        // Only the pair that the mode uses is replaced; the other one keeps its default.
        float* const pfRange = bScreen ? xSettings.afScreenRange : xSettings.afViewRange;
        pfRange[0] = c.afRange[0];
        pfRange[1] = c.afRange[1];
        xSettings.fFacingThreshold = c.fFacing;
        xSettings.xDirection = c.xDirection;
        // Without a parent the row's point is a world position; with one, found or not, it is the
        // offset from the parent.
        xSettings.uParentGuid = c.uParent;
        xSettings.uMode = c.uMode;
        xSettings.iPlayerNumber = c.iPlayer;
        (c.uParent == 999 ? xSettings.xPosition : xSettings.xOffset) = c.xPoint;
        xServer.SetSettings(xSettings);
        Client xClient(Client::kusClassID, 5510u);
        Deliver(xClient, Server::kusMsgCreateWithPayload, CreateData(xServer));
        // Set for each row, because an earlier row may have left 0.1 or 0 in the shared camera.
        Tolva_Camera::GetCameraStorage(0).m_fHalfVerticalFOV = c.fHalfFOV;
        // Counting directly needs no game time to pass and does not depend on the client's Update.
        EXPECT_EQ(c.iExpected, xClient.CountLookers());
    }

    // A player the game says may not count.
    Client::s_pfnGetCanTriggerCallback = [](int) { return false; };
    Server xServer(Server::kusClassID, 5511u);
    Server::Settings xSettings;
    // The same position and default settings count one looker in the first test, so the 0 below
    // comes from the callback alone.
    xSettings.xPosition = Tolva_Vector_3(0.0f, 0.0f, 5.0f);
    xServer.SetSettings(xSettings);
    Client xClient(Client::kusClassID, 5511u);
    Deliver(xClient, Server::kusMsgCreateWithPayload, CreateData(xServer));
    Tolva_Camera::GetCameraStorage(0).m_fHalfVerticalFOV = 0.785398f;
    EXPECT_EQ(0, xClient.CountLookers());
}

TEST_F(Tolva_LookAtTriggerTest, ReportedCountsStayWithinThePlayersAndTheLookTimeHoldsTheTrigger)
{
    Server xServer(Server::kusClassID, 5520u);
    xServer.SetEntityActive(true);
    struct Report
    {
        int iOld;
        int iNew;
        // Expected total after the report; the rows share one server, so each starts from the
        // total the previous row left.
        int iTotal;
    };
    // One player: no report can take the total past 1 or below 0.
    Report const axReports[] = {{0, 1000, 1}, {0, 1, 1}, {5, 0, 0}, {-2147483647 - 1, 2147483647, 1}, {2147483647, -5, 0}};
    // Traced: 0 + 1000 is held to 1; 1 + 1 to 1; 1 - 5 to 0. The fourth row is a change of
    // 4294967295, more than an int can hold, and still ends at 1. The last is a change of
    // -2147483652 and ends at 0.
    for (Report const& r : axReports)
    {
        Deliver(xServer, Server::kusMsgLookerCount, Counts(r.iOld, r.iNew));
        EXPECT_EQ(r.iTotal, xServer.GetLookerTotal());
    }
    // Three bytes cannot hold the two counts, so the message changes nothing.
    Deliver(xServer, Server::kusMsgLookerCount, Bytes{1, 0, 0});
    EXPECT_EQ(0, xServer.GetLookerTotal());
    // An inactive trigger ignores reports, even a well-formed one.
    xServer.SetEntityActive(false);
    Deliver(xServer, Server::kusMsgLookerCount, Counts(0, 1));
    EXPECT_EQ(0, xServer.GetLookerTotal());

    // Look time 2 s, loaded while the count is short: eight steps of a
    // quarter second, and a single short sample restarts the full time.
    Tolva_TimersTestAccess::SetGameTime(0.25f);
    Server xTimed(Server::kusClassID, 5521u);
    Server::Settings xSettings;
    xSettings.fLookTime = 2.0f;
    xTimed.SetSettings(xSettings);
    xTimed.SetEntityActive(true);
    // An Update with nobody looking loads the timer with the full 2 s; the countdown starts from
    // there.
    xTimed.Update();
    Deliver(xTimed, Server::kusMsgLookerCount, Counts(0, 1));
    // Five steps use up 1.25 s, leaving 0.75 s that the short sample below throws away.
    for (int i = 0; i < 5; ++i)
        xTimed.Update();
    Deliver(xTimed, Server::kusMsgLookerCount, Counts(1, 0));
    xTimed.Update();
    Deliver(xTimed, Server::kusMsgLookerCount, Counts(0, 1));
    // Seven steps make 1.75 s, still short of 2; the eighth reaches it. A quarter is exact in
    // binary, so the sums carry no rounding error.
    for (int i = 0; i < 7; ++i)
        xTimed.Update();
    EXPECT_FALSE(xTimed.IsTriggered());
    xTimed.Update();
    EXPECT_TRUE(xTimed.IsTriggered());

    // Without the loading bit the look time has no effect.
    Server xUntimed(Server::kusClassID, 5522u);
    // The look time of 2 s stays in the settings, yet the first Update after the report triggers.
    xSettings.uFlags &= ~static_cast<uint32_t>(Server::FLAG_LOAD_LOOK_TIMER);
    xUntimed.SetSettings(xSettings);
    xUntimed.SetEntityActive(true);
    xUntimed.Update();
    Deliver(xUntimed, Server::kusMsgLookerCount, Counts(0, 1));
    xUntimed.Update();
    EXPECT_TRUE(xUntimed.IsTriggered());

    // Untriggering with bit 6 deactivates the trigger and clears the total.
    Server xOnce(Server::kusClassID, 5523u);
    // The loading bit is still cleared from the step above, so one Update is enough to trigger
    // this one too.
    xSettings.uFlags |= Server::FLAG_DEACTIVATE_ON_UNTRIGGER;
    xOnce.SetSettings(xSettings);
    xOnce.SetEntityActive(true);
    Deliver(xOnce, Server::kusMsgLookerCount, Counts(0, 1));
    xOnce.Update();
    ASSERT_TRUE(xOnce.IsTriggered());
    Deliver(xOnce, Server::kusMsgLookerCount, Counts(1, 0));
    xOnce.Update();
    EXPECT_FALSE(xOnce.IsTriggered());
    EXPECT_FALSE(xOnce.IsEntityActive());
    EXPECT_EQ(0, xOnce.GetLookerTotal());
}

TEST_F(Tolva_LookAtTriggerTest, RecordAndCreateDataCarryEveryFieldAndDamageIsRefused)
{
    Server xSource(Server::kusClassID, 5530u);
    Server::Settings xSettings;
    xSettings.fMaxDistance = 12.0f;
    xSettings.afViewRange[0] = 0.5f;
    xSettings.afScreenRange[0] = 0.1f;
    xSettings.afScreenRange[1] = 0.3f;
    xSettings.fLookTime = 1.5f;
    xSettings.uMode = 4;
    xSettings.iPlayerNumber = 2;
    xSettings.iRequiredCount = 2;
    xSettings.xPosition = Tolva_Vector_3(1.0f, 2.0f, 3.0f);
    xSettings.uParentGuid = 4000u;
    xSettings.xOffset = Tolva_Vector_3(0.5f, 0.0f, 0.0f);
    xSettings.xLocalDirection = Tolva_Vector_3(1.0f, 0.0f, 0.0f);
    xSettings.uFlags = Server::FLAG_SCREEN_MODE | Server::FLAG_INVERT | Server::FLAG_LOCAL_DIRECTION | Server::FLAG_LINE_OF_SIGHT;
    xSource.SetSettings(xSettings);
    Tolva_Chunk_Memory_Stream xOut(256u);
    xSource.WriteToChunkStream(xOut);
    Server xCopy(Server::kusClassID, 5531u);
    // The reader is given only the bytes written, not the 256 of capacity, so equal end positions
    // mean that reading consumed exactly what writing produced.
    Tolva_Chunk_Memory_Stream xIn(xOut.GetBuffer(), xOut.GetPosition());
    ASSERT_TRUE(xCopy.ReadFromChunkStream(xIn));
    EXPECT_EQ(xOut.GetPosition(), xIn.GetPosition());
    EXPECT_EQ(CreateData(xSource), CreateData(xCopy));
    EXPECT_EQ(1.5f, xCopy.GetSettings().fLookTime);
    EXPECT_EQ(2, xCopy.GetSettings().iRequiredCount);

    // Create data: the screen pair, the offset and the local direction, the flags mapped.
    Bytes const xData = CreateData(xSource);
    ASSERT_EQ(60u, xData.size());
    // Fifteen floats cover all 60 bytes, but the last four hold the flags, so afFloats[14] is not
    // a meaningful number.
    float afFloats[15];
    std::memcpy(afFloats, xData.data(), sizeof afFloats);
    // Slots 2 and 3 hold the screen pair because screen mode is set; in view mode they would not
    // carry 0.1 and 0.3.
    EXPECT_EQ(0.1f, afFloats[2]);
    EXPECT_EQ(0.3f, afFloats[3]);
    EXPECT_EQ(0.5f, afFloats[8]);    // offset x
    EXPECT_EQ(1.0f, afFloats[11]);   // local direction x
    // 0x17 is 1 + 2 + 4 + 16: four client bits for the four server flags set above, lowest byte
    // first.
    EXPECT_EQ((Bytes{0x17, 0, 0, 0}), Bytes(xData.begin() + 56, xData.end()));

    // Version 0 has no parent fields.
    Tolva_Chunk_Memory_Stream xOld(256u);
    // The last 0 is the version. With no parent guid in the data, the read has to leave 999,
    // meaning no parent.
    xOld << 4 << 6u << 0u << 0u << static_cast<unsigned char>(1) << static_cast<unsigned char>(1) << true << 0 << 7 << 0;
    for (int i = 0; i < 8; ++i)
        xOld << 1.0f;
    xOld << 1u << 0 << 1 << Tolva_Vector_3(0.0f, 0.0f, 1.0f) << Tolva_Vector_3(0.0f, 0.0f, 1.0f) << 0u;
    Server xOldRead(Server::kusClassID, 5532u);
    Tolva_Chunk_Memory_Stream xOldIn(xOld.GetBuffer(), xOld.GetPosition());
    ASSERT_TRUE(xOldRead.ReadFromChunkStream(xOldIn));
    EXPECT_EQ(999u, xOldRead.GetSettings().uParentGuid);
    EXPECT_EQ(xOld.GetPosition(), xOldIn.GetPosition());
    // Cut short: refused.
    Tolva_Chunk_Memory_Stream xShortIn(xOld.GetBuffer(), xOld.GetPosition() - 1);
    EXPECT_FALSE(xOldRead.ReadFromChunkStream(xShortIn));

    // A look time that is not a number is refused.
    Server xNaN(Server::kusClassID, 5533u);
    // SetSettings and the writer let the value through; it is the read that refuses it. xCopy
    // keeps the 1.5 from its earlier good read.
    xSettings.fLookTime = std::numeric_limits<float>::quiet_NaN();
    xNaN.SetSettings(xSettings);
    Tolva_Chunk_Memory_Stream xNaNOut(256u);
    xNaN.WriteToChunkStream(xNaNOut);
    Tolva_Chunk_Memory_Stream xNaNIn(xNaNOut.GetBuffer(), xNaNOut.GetPosition());
    EXPECT_FALSE(xCopy.ReadFromChunkStream(xNaNIn));
    EXPECT_EQ(1.5f, xCopy.GetSettings().fLookTime);

    // A 169 shorter than the create data is refused; the half keeps asking.
    Client xClient(Client::kusClassID, 5534u);
    Deliver(xClient, Server::kusMsgCreateWithPayload, Bytes(xData.begin(), xData.end() - 1));
    EXPECT_FALSE(xClient.HasCreateData());
    // The refusal leaves nothing behind that blocks a later complete message.
    Deliver(xClient, Server::kusMsgCreateWithPayload, xData);
    EXPECT_TRUE(xClient.HasCreateData());
    // The four mapped flags from the create data plus the received bit that the client adds
    // itself.
    EXPECT_EQ(Client::FLAG_SCREEN_MODE | Client::FLAG_LINE_OF_SIGHT | Client::FLAG_INVERT | Client::FLAG_CREATE_DATA_RECEIVED |
                  Client::FLAG_LOCAL_DIRECTION,
              xClient.GetFlags());
    EXPECT_EQ(0.5f, xClient.GetOffset().x);

    // The offset from a parent turned a quarter about y.
    Tolva_Matrix_3x3 xQuarter;
    // Traced: the point minus the parent is (1, 0, 2) - (1, 0, 0) = (0, 0, 2), and undoing the
    // quarter turn makes it (-2, 0, 0). The direction (1, 0, 0) becomes (0, 0, 1) in the same way.
    // With entries of only 0, 1 and -1 the results are exact.
    xQuarter.m[0] = 0.0f;
    xQuarter.m[2] = 1.0f;
    xQuarter.m[6] = -1.0f;
    xQuarter.m[8] = 0.0f;
    Parent::s_xPosition = Tolva_Vector_3(1.0f, 0.0f, 0.0f);
    Parent::s_xOrientation = xQuarter;
    Server xRiding(Server::kusClassID, 5535u);
    Server::Settings xRide;
    xRide.uParentGuid = 4000u;
    xRide.xPosition = Tolva_Vector_3(1.0f, 0.0f, 2.0f);
    xRide.xDirection = Tolva_Vector_3(1.0f, 0.0f, 0.0f);
    xRide.uFlags |= Server::FLAG_LOCAL_DIRECTION;
    xRiding.SetSettings(xRide);
    // Looks the parent up through the hook, so its position and orientation must be in place by
    // now.
    xRiding.CalculatePositionRelativeToParent();
    EXPECT_EQ(-2.0f, xRiding.GetSettings().xOffset.x);
    EXPECT_EQ(0.0f, xRiding.GetSettings().xOffset.z);
    EXPECT_EQ(1.0f, xRiding.GetSettings().xLocalDirection.z);

    Tolva_Any_Type xOutValue;
    // The property gives the stored world position, although this trigger has a parent and an
    // offset.
    ASSERT_TRUE(xSource.GetProperty(Server::kuPropPosition, xOutValue, Tolva_Any_Type::s_xEmpty));
    EXPECT_EQ(Tolva_Any_Type(Tolva_Vector_3(1.0f, 2.0f, 3.0f)), xOutValue);
}
} // namespace tolva_lookattrigger_test
