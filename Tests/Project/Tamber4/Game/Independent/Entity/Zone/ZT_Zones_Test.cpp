// Multiplayer zones: the kill zone's players, countdown, container, records
// and client half; the kill-zone system's frame, messages, console names and
// scoring; the controlled zone's flag base, lobby bits, container and
// records.
#include "Project/Tamber4/Game/Independent/Core/ZT_GameMode.h"
#include "Project/Tamber4/Game/Independent/Core/ZT_Settings.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_ServerEntity_Actor.h"
#include "Project/Tamber4/Game/Independent/Entity/PlayerInfo/ZT_ServerEntity_PlayerInfo.h"
#include "Project/Tamber4/Game/Independent/Entity/Zone/ZT_ClientEntity_ControlledZone.h"
#include "Project/Tamber4/Game/Independent/Entity/Zone/ZT_ClientEntity_KillZone.h"
#include "Project/Tamber4/Game/Independent/Entity/Zone/ZT_KillZone_System.h"
#include "Project/Tamber4/Game/Independent/Entity/Zone/ZT_ServerEntity_ControlledZone.h"
#include "Project/Tamber4/Game/Independent/Entity/Zone/ZT_ServerEntity_KillZone.h"
#include "Project/Tamber4/Game/Independent/Entity/Zone/ZT_Zone_Neighbours.h"
#include "Project/Tamber4/Shared/StatTracker/ZT_StatTracker_Neighbours.h"
#include "Tests/Support/Tolva_TestLobbyBackend.h"
#include "Tests/Support/ZT_LobbyAnswersTestAccess.h"
#include "Tolva/Independent/Network/Online/Tolva_Lobby.h"

#include <gtest/gtest.h>

#include "Tests/Tolva/Independent/Entity/PhysicalObject/Tolva_PhysicalObjectTestFixture.h"
#include "Tests/Tolva/Independent/Entity/Tolva_EntityTestFixture.h"
#include "Tolva/Independent/Blueprint/Tolva_Blueprint.h"
#include "Tolva/Independent/Blueprint/Tolva_Blueprint_System.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Memory_Stream.h"
#include "Tolva/Independent/Entity/Container/Tolva_ContainerState.h"
#include "Tolva/Independent/Network/Tolva_Message.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace ZT_Zones_Test
{
typedef ZT_ServerEntity_KillZone KillZone;
typedef ZT_ClientEntity_KillZone ClientKillZone;
typedef ZT_ServerEntity_ControlledZone ControlledZone;
typedef ZT_ClientEntity_ControlledZone ClientControlledZone;
typedef ZT_KillZone_System System;
typedef ZT_Zone_Neighbours World;

// Guids the tests hand out. kuContainer is what FakeWorld::CreateContainer returns, so an expected
// container line can be written before the container exists.
constexpr unsigned int kuZone = 9801, kuOtherZone = 9802, kuContainer = 9810;
// The value the tests expect in a container input slot that holds no state. After a zone's Reset
// all four slots hold it.
constexpr unsigned int kuOff = Tolva_ContainerStateHash::kuOff;
// AddSharedBlueprint writes these two into the shared blueprint, and the kill zone tests expect
// them back from GetCylinder. Player positions in the tests are chosen against this radius, so a
// new radius means new positions.
constexpr float kfRadius = 5.0f, kfHeight = 4.0f;

// Players, clock, mode and containers the test sets; what the zones send is
// logged.
class FakeWorld : public World
{
public:
    // Hands the list over in the order the test wrote it. The zone lists keep that order, which is
    // why tests can check GetPlayers() by index.
    void CollectPlayers(std::vector<Player>& rxOut) const override { rxOut = m_axPlayers; }
    bool IsServer() const override { return m_bServer; }
    bool HasEndOfGameArrived() const override { return m_bEnded; }
    unsigned int GetLocalPlayerActorGuid() const override { return m_uLocal; }
    float GetFrameTime() const override { return m_fFrame; }
    unsigned int GetGameMode() const override { return m_uMode; }
    unsigned int CreateContainer(unsigned int uHash, Tolva_Vector_3 const&) override
    {
        // Counting the entries in this log is how the tests tell whether a zone asked for a
        // container, and that it asked once.
        m_auCreated.push_back(uHash);
        return kuContainer;
    }
    bool SetContainerInputs(unsigned int uGuid, unsigned int const (&auInputs)[kuInputs], bool bActivate) override
    {
        // One line per call: guid, " on" if the call also activates the container, a colon, then
        // the four inputs. Inputs() below builds the same text for expectations, so the two
        // formats must change together.
        std::string xLine = std::to_string(uGuid) + (bActivate ? " on:" : ":");
        for (unsigned int const uInput : auInputs)
            xLine += " " + std::to_string(uInput);
        m_axContainer.push_back(xLine);
        return true;
    }
    void SendKillZoneMessage(unsigned int uKind, float fTime, unsigned int uPlayer) override
    {
        // The time is cut to whole seconds, so the log compares as plain text: kind 0, 120
        // seconds, player 100 becomes "0 120 100".
        m_axSent.push_back(std::to_string(uKind) + " " + std::to_string(static_cast<int>(fTime)) + " " + std::to_string(uPlayer));
    }
    void ShowKillZoneNotice(unsigned int uKind, float fTime, unsigned int uPlayer) override
    {
        // Same text layout as m_axSent but a separate log: this one holds what reached the HUD on
        // this machine, the other what the server sent out.
        m_axShown.push_back(std::to_string(uKind) + " " + std::to_string(static_cast<int>(fTime)) + " " + std::to_string(uPlayer));
    }

    // Inside the class, Player is the struct inherited from World. Outside it, Player(...) is the
    // helper function below, which returns that struct.
    std::vector<Player> m_axPlayers;
    bool m_bServer = true;
    bool m_bEnded = false;
    // 999 is the guid these tests use for "nobody" or "nothing", so by default no listed player is
    // the local one.
    unsigned int m_uLocal = 999;
    // One System::Update() passes one second unless a test changes this. Tests set it to 0 when
    // they need the player list refreshed without running the countdown down.
    float m_fFrame = 1.0f;
    // In mode 4 a kill zone creates no container; mode 1 makes it create one, as
    // SurvivalKillZoneDrivesItsContainer shows. Tests that ignore containers can leave this alone.
    unsigned int m_uMode = 4;
    std::vector<unsigned int> m_auCreated;
    std::vector<std::string> m_axContainer;
    std::vector<std::string> m_axSent;
    std::vector<std::string> m_axShown;
};

// The defaults give a living player of team 0 without a lobby place. An iLobby of -1 must set no
// lobby bit in ControlledZone::GetPlayersInZone.
World::Player Player(unsigned int uActor, float x, float y, bool bAlive = true, unsigned int uTeam = 0, int iLobby = -1)
{
    World::Player xPlayer;
    xPlayer.uActorGuid = uActor;
    xPlayer.xPosition = Tolva_Vector_3(x, y, 0.0f);
    xPlayer.bAlive = bAlive;
    xPlayer.uTeam = uTeam;
    xPlayer.iLobbyIndex = iLobby;
    return xPlayer;
}

// The expected counterpart of a line logged by FakeWorld::SetContainerInputs: Inputs(9810, true,
// a, b, c, d) gives "9810 on: a b c d", and with false "9810: a b c d".
std::string Inputs(unsigned int uGuid, bool bOn, unsigned int u0, unsigned int u1, unsigned int u2, unsigned int u3)
{
    return std::to_string(uGuid) + (bOn ? " on:" : ":") + " " + std::to_string(u0) + " " + std::to_string(u1) + " " + std::to_string(u2) + " " +
           std::to_string(u3);
}

// The message points at the caller's data and does not own it, so the payload must outlive the
// handling of the message. The size is passed separately so that a test can declare fewer bytes
// than the payload has. The target is kuZone in each case.
Tolva_Message Payload(unsigned short usMsgID, void const* pData, unsigned int uSize)
{
    Tolva_Message xMessage;
    xMessage.usMsgID = usMsgID;
    xMessage.uTargetGuid = kuZone;
    xMessage.pData = const_cast<void*>(pData);
    xMessage.uDataSize = uSize;
    return xMessage;
}

// The zones' shared blueprint: radius 5, height 4, a container.
void AddSharedBlueprint()
{
    // Starts the blueprint system, so whoever calls this must call
    // Tolva_Blueprint_System::Shutdown() when done. Both fixtures do that in TearDown, after their
    // zones are gone.
    Tolva_Blueprint_System::Initialise();
    Tolva_BlueprintType* const pxType = Tolva_Blueprint_System::CreateType(ZT_Zone::kuSharedBlueprintType);
    pxType->GetBlueprints().AllocateBuckets(4);
    auto* const pxShared = new Tolva_Blueprint();
    pxShared->SetHashIDs(ZT_Zone::kuSharedBlueprintName, 0);
    Tolva_Value xValue;
    xValue.SetValue(kfRadius);
    pxShared->AddParameter(ZT_Zone::kuParamRadius, xValue);
    xValue.SetValue(kfHeight);
    pxShared->AddParameter(ZT_Zone::kuParamHeight, xValue);
    xValue.SetValue(0x1234u);
    pxShared->AddParameter(ZT_Zone::kuParamContainer, xValue);
    pxType->GetBlueprints().Insert(ZT_Zone::kuSharedBlueprintName, pxShared);
}

// Runs zones against FakeWorld instead of real players and containers. The zone system keeps its
// state in statics, so the fixture resets it on both sides of each test to keep scores, letters
// and active zones from leaking into the next one.
class ZT_ZonesTest : public Tolva_EntityTestFixture::LocalServer
{
protected:
    void SetUp() override
    {
        LocalServer::SetUp();
        // The fake has to be in place before a zone is created or System::Update() runs, since
        // both ask the installed World for the mode, the players and the frame time.
        World::Install(&m_xWorld);
        AddSharedBlueprint();
        System::Reset();
    }
    void TearDown() override
    {
        // Zones are destroyed first, while the fake world and the blueprint they work with still
        // exist. Taking the world out earlier would leave the zones talking to the default
        // neighbours during their destruction.
        m_axZones.clear();
        m_axControlled.clear();
        System::Reset();
        Tolva_Blueprint_System::Shutdown();
        World::Install(nullptr);
        LocalServer::TearDown();
    }
    // An active kill zone at the origin (y from 0 up to -4, radius 5).
    KillZone& MakeZone(unsigned int uGuid = kuZone, float fTimeLimit = 10.0f, bool bInfinite = false)
    {
        // Each zone sits behind its own pointer, so the reference returned here stays valid when a
        // later call makes the vector grow.
        m_axZones.emplace_back(new KillZone(uGuid));
        ZT_KillZone_Params xParams;
        xParams.fTimeLimit = fTimeLimit;
        xParams.bInfiniteLifeTime = bInfinite;
        // Parameters go in before activation, so the zone becomes active with the time limit and
        // lifetime the test asked for. The position stays at its default.
        m_axZones.back()->SetParams(xParams);
        m_axZones.back()->SetEntityActive(true);
        return *m_axZones.back();
    }
    ControlledZone& MakeControlled(unsigned int uGuid = kuZone)
    {
        // Unlike MakeZone this neither sets parameters nor activates the zone; tests that need a
        // start state, flag base or container call SetLevelData themselves.
        m_axControlled.emplace_back(new ControlledZone(uGuid));
        return *m_axControlled.back();
    }

    FakeWorld m_xWorld;
    std::vector<std::unique_ptr<KillZone>> m_axZones;
    std::vector<std::unique_ptr<ControlledZone>> m_axControlled;
};

// ---------------------------------------------------------------------------
// Params records

TEST_F(ZT_ZonesTest, KillZoneParamsReadByVersionAndRefuseTheUnknown)
{
    ZT_KillZone_Params xWritten;
    xWritten.uZoneId = 7;
    xWritten.xPosition = Tolva_Vector_3(1, 2, 3);
    xWritten.fTimeLimit = 30.0f;
    xWritten.bInfiniteLifeTime = true;
    xWritten.bOverrideRadius = true;
    xWritten.fRadius = 2.5f;
    Tolva_Chunk_Memory_Stream xOut(256u);
    xWritten.WriteToChunkStream(xOut);
    // 34 bytes: version, zone id, position, time limit, one more float, two one-byte flags and the
    // radius. A change to the layout changes this sum and needs a new version number.
    EXPECT_EQ(xOut.GetPosition(), 4u + 4 + 12 + 4 + 4 + 1 + 1 + 4);
    {
        Tolva_Chunk_Memory_Stream xIn(xOut.GetBuffer(), xOut.GetPosition());
        ZT_KillZone_Params xRead;
        ASSERT_TRUE(xRead.ReadFromChunkStream(xIn));
        EXPECT_EQ(xRead.uZoneId, 7u);
        EXPECT_TRUE(xRead.bInfiniteLifeTime && xRead.bOverrideRadius);
        EXPECT_EQ(xRead.fRadius, 2.5f);
    }
    // Version 8 has no flags or radius: the defaults stay.
    Tolva_Chunk_Memory_Stream xOld(64u);
    // The version 8 layout ends after the second float, at 28 bytes. A reader that went on to look
    // for flags would run off the end of this stream.
    xOld << 8u << 3u << Tolva_Vector_3(0, 0, 0) << 12.0f << 0.0f;
    Tolva_Chunk_Memory_Stream xOldIn(xOld.GetBuffer(), xOld.GetPosition());
    ZT_KillZone_Params xFromOld;
    ASSERT_TRUE(xFromOld.ReadFromChunkStream(xOldIn));
    EXPECT_EQ(xFromOld.fTimeLimit, 12.0f);
    EXPECT_FALSE(xFromOld.bInfiniteLifeTime);
    // 1.0 is the default radius of a fresh params object, not something read from the old record.
    EXPECT_EQ(xFromOld.fRadius, 1.0f);

    struct Case
    {
        // Written over the first four bytes of a good record. 0 and 10 lie on either side of the
        // known versions; the rows with 9 keep the right version and fail on length instead.
        unsigned int uVersion;
        unsigned int uCut;  // bytes kept of the written record; 0 all
    } const axRefused[] = {{0, 0}, {10, 0}, {9, 20}, {9, 3}};
    for (Case const& rxCase : axRefused)
    {
        // Each case starts from a full record. Keeping 20 bytes ends it right after the position
        // (4 + 4 + 12), and keeping 3 does not even leave a whole version number.
        Tolva_Chunk_Memory_Stream xBad(256u);
        xWritten.WriteToChunkStream(xBad);
        std::memcpy(xBad.GetBuffer(), &rxCase.uVersion, 4);
        Tolva_Chunk_Memory_Stream xIn(xBad.GetBuffer(), rxCase.uCut ? rxCase.uCut : xBad.GetPosition());
        // Emptied per case, so the line looked for below must come from this refusal and not from
        // the one before.
        Tolva_CommandConsole_TestSupport::ClearStore();
        ZT_KillZone_Params xKept;
        // A marker value: if the reader filled in fields before finding the record bad, the 7 from
        // the record would replace it.
        xKept.uZoneId = 99;
        EXPECT_FALSE(xKept.ReadFromChunkStream(xIn)) << rxCase.uVersion << "/" << rxCase.uCut;
        EXPECT_EQ(xKept.uZoneId, 99u);
        EXPECT_TRUE(Tolva_CommandConsole_TestSupport::StoredLinesContain("Kill zone params"));
    }
}

TEST_F(ZT_ZonesTest, ControlledZoneParamsSkipTheLegacyBlockByVersion)
{
    // An old record: version, [id from 5], position, the presentation block
    // up to 6, [value from 8], [team from 2].
    auto const fnOld = [](Tolva_Chunk_Memory_Stream& rxOut, unsigned int uVersion) {
        rxOut << uVersion;
        // Versions below 5 carry no id, so the cases expect 0 for them and 44 from version 5 on.
        if (uVersion >= 5)
            rxOut << 44u;
        rxOut << Tolva_Vector_3(1, 2, 3);
        // The version test sits in the loop condition: up to version 6 the body runs twice, once
        // per team, and from version 7 on not at all.
        for (unsigned int uTeam = 0; uVersion <= 6 && uTeam < 2; ++uTeam)
        {
            // Up to version 2 each team's block opens with two extra floats, and from version 4 it
            // holds two parts instead of one. The reader must get both rules right, because a part
            // contains a string and so has no fixed size to jump over.
            if (uVersion <= 2)
                rxOut << 0.5f << 0.5f;
            for (unsigned int uPart = 0; uPart < (uVersion >= 4 ? 2u : 1u); ++uPart)
                rxOut << 1.0f << 1.0f << 1.0f << 1.0f << 5u << 2.0f << 3.0f << "team text";
        }
        // Trailing floats after the team blocks: 2 for versions 1 to 3, 4 for versions 4 and 5, 6
        // for version 6, none from version 7.
        unsigned int const uFloats = uVersion > 6 ? 0 : 2 + (uVersion >= 4 ? 2 : 0) + (uVersion >= 6 ? 2 : 0);
        for (unsigned int u = 0; u < uFloats; ++u)
            rxOut << 9.0f;
        if (uVersion >= 8)
            rxOut << 6.0f;
        if (uVersion >= 2)
            rxOut << 1;
    };
    struct Case
    {
        // The first row is the odd one: a version 1 record has no team field, so the expected team
        // is 2, the value the params hold without one. The other rows read the 1 that fnOld wrote.
        unsigned int uVersion;
        unsigned int uId;
        int iTeam;
    } const axCases[] = {{1, 0, 2}, {2, 0, 1}, {4, 0, 1}, {5, 44, 1}, {6, 44, 1}, {7, 44, 1}, {8, 44, 1}};
    for (Case const& rxCase : axCases)
    {
        Tolva_Chunk_Memory_Stream xOut(512u);
        fnOld(xOut, rxCase.uVersion);
        xOut << 0xABCDu;  // what follows the record
        Tolva_Chunk_Memory_Stream xIn(xOut.GetBuffer(), xOut.GetPosition());
        ZT_ControlledZone_Params xRead;
        ASSERT_TRUE(xRead.ReadFromChunkStream(xIn)) << rxCase.uVersion;
        EXPECT_EQ(xRead.uZoneId, rxCase.uId) << rxCase.uVersion;
        EXPECT_EQ(xRead.iControllingTeam, rxCase.iTeam) << rxCase.uVersion;
        EXPECT_EQ(xRead.xPosition.z, 3.0f) << rxCase.uVersion;
        // Reading the marker back proves the reader consumed exactly the record. One float too
        // many or too few in the skipped block would still leave a plausible id and position, but
        // not 0xABCD here.
        unsigned int uNext = 0;
        xIn >> uNext;
        EXPECT_EQ(uNext, 0xABCDu) << rxCase.uVersion;
        // A cut record is refused and changes nothing.
        Tolva_Chunk_Memory_Stream xCut(xOut.GetBuffer(), xOut.GetPosition() - 6);
        // The cut of 6 bytes takes the 4-byte marker and the last 2 bytes of the record, so the
        // final field is there only in part. This catches a reader that checks the length just at
        // the start.
        ZT_ControlledZone_Params xKept;
        EXPECT_FALSE(xKept.ReadFromChunkStream(xCut)) << rxCase.uVersion;
        EXPECT_EQ(xKept.iControllingTeam, ZT_Zone::kiNoTeam);
    }
    Tolva_Chunk_Memory_Stream xNew(64u);
    // Laid out like a complete version 8 record, so nothing but the version number 9 can be the
    // reason for the refusal.
    xNew << 9u << 1u << Tolva_Vector_3(0, 0, 0) << 0.0f << 1;
    Tolva_Chunk_Memory_Stream xNewIn(xNew.GetBuffer(), xNew.GetPosition());
    ZT_ControlledZone_Params xRefused;
    EXPECT_FALSE(xRefused.ReadFromChunkStream(xNewIn));
    EXPECT_TRUE(Tolva_CommandConsole_TestSupport::StoredLinesContain("Controlled zone params: unknown version"));
}

// ---------------------------------------------------------------------------
// Kill zone

TEST_F(ZT_ZonesTest, KillZoneListsAtMostEightLivingPlayersTestedAboveTheirFeet)
{
    // The zone has no radius override, so its cylinder must come from the shared blueprint.
    KillZone& rxZone = MakeZone();
    EXPECT_EQ(rxZone.GetCylinder().m_fRadius, kfRadius);
    EXPECT_EQ(rxZone.GetCylinder().m_fHeight, kfHeight);
    // Nine inside (the ninth is not listed), one dead, one whose raised
    // test point is above the top disc, one outside the radius.
    for (unsigned int u = 0; u < 9; ++u)
        m_xWorld.m_axPlayers.push_back(Player(100 + u, 0.1f * u, 0.0f));
    // Player 200 fails for being dead and 202 for standing at x 6 with a radius of 5. They come
    // after the nine living ones, so their absence alone could also be due to the full list; the
    // exact list check covers players 100 to 107.
    m_xWorld.m_axPlayers.push_back(Player(200, 0.0f, -1.0f, false));
    m_xWorld.m_axPlayers.push_back(Player(201, 0.0f, 0.3f));
    m_xWorld.m_axPlayers.push_back(Player(202, 6.0f, -1.0f));
    System::Update();
    EXPECT_EQ(rxZone.GetNumPlayersInZone(), 8u);
    for (unsigned int u = 0; u < 8; ++u)
        EXPECT_EQ(rxZone.GetPlayers()[u], 100 + u);
    for (unsigned int const uOut : {108u, 200u, 201u, 202u})
        EXPECT_FALSE(rxZone.IsPlayerInZone(uOut)) << uOut;
    // The list went from empty to eight players, which counts as a change.
    EXPECT_TRUE(rxZone.HavePlayersChanged());
    // The ninth player's kill starts nothing.
    System::CheckPlayerKilledInZone(108);
    EXPECT_FALSE(rxZone.IsTimerRunning());
    // The same list again is no change; one leaving is.
    System::Update();
    EXPECT_FALSE(rxZone.HavePlayersChanged());
    // With player 100 gone, 108 moves up into the list, so the count is 8 before and after. The
    // change can therefore be seen only by comparing guids, not by comparing counts.
    m_xWorld.m_axPlayers.erase(m_xWorld.m_axPlayers.begin());
    System::Update();
    EXPECT_TRUE(rxZone.HavePlayersChanged());
    EXPECT_EQ(rxZone.GetPlayers()[0], 101u);
}

TEST_F(ZT_ZonesTest, KillZoneCountsDownOnceFromTheFirstKillAndTimesOut)
{
    KillZone& rxZone = MakeZone(kuZone, 3.0f);
    m_xWorld.m_axPlayers = {Player(100, 0, 0), Player(101, 1, 0)};
    // The kill check looks at the zone's own list, which an Update must fill first. With a frame
    // time of 0 that Update costs no seconds, so the countdown starts at the full 3.
    m_xWorld.m_fFrame = 0.0f;
    System::Update();
    System::CheckPlayerKilledInZone(100);
    ASSERT_TRUE(rxZone.IsTimerRunning());
    EXPECT_EQ(rxZone.GetTimeRemaining(), 3.0f);
    m_xWorld.m_fFrame = 1.0f;
    System::Update();
    // A second death keeps the countdown and its activating player.
    System::CheckPlayerKilledInZone(101);
    // After one second of the 3 the zone has 2 left. A restart by the second kill would show 3 and
    // player 101.
    EXPECT_EQ(rxZone.GetActivatingPlayer(), 100u);
    EXPECT_EQ(rxZone.GetTimeRemaining(), 2.0f);
    EXPECT_TRUE(System::IsKillZoneActive());
    EXPECT_EQ(System::GetTimeRemaining(), 2.0f);
    // Two more seconds take the countdown from 2 to 0. Reaching 0 both stops the timer and
    // deactivates the zone, and the timeout message goes out.
    System::Update();
    System::Update();
    EXPECT_FALSE(rxZone.IsTimerRunning());
    EXPECT_FALSE(rxZone.IsEntityActive());
    EXPECT_FALSE(System::IsKillZoneActive());
    // Activated once with the announced time, timed out once.
    EXPECT_EQ(m_xWorld.m_axSent, (std::vector<std::string>{"0 120 100", "1 0 100"}));
    // The player has not moved. The answer is false because the zone is no longer active.
    EXPECT_FALSE(System::IsPlayerInActiveZone(100));
}

TEST_F(ZT_ZonesTest, InfiniteKillZoneKeepsItsTimeAndNeverTimesOut)
{
    KillZone& rxZone = MakeZone(kuZone, 5.0f, true);
    m_xWorld.m_axPlayers = {Player(100, 0, 0)};
    m_xWorld.m_uLocal = 100;
    System::Update();
    System::CheckPlayerKilledInZone(100);
    // Twenty seconds against a limit of 5: a finite zone would have timed out long before the end
    // of this loop, and m_axSent would hold a second message.
    for (int i = 0; i < 20; ++i)
        System::Update();
    EXPECT_TRUE(rxZone.IsTimerRunning());
    EXPECT_EQ(rxZone.GetTimeRemaining(), 5.0f);
    EXPECT_TRUE(System::IsInfiniteLifeTime());
    EXPECT_TRUE(System::IsLocalPlayerInZone());
    EXPECT_TRUE(System::IsPlayerInActiveZone(100));
    EXPECT_EQ(m_xWorld.m_axSent, (std::vector<std::string>{"0 120 100"}));
    // Nothing runs once the game has ended.
    m_xWorld.m_axPlayers.clear();
    // The player list was emptied just before, so an Update that still ran would drop player 100.
    // That the zone keeps the player shows Update returns early after the end of the game.
    m_xWorld.m_bEnded = true;
    System::Update();
    EXPECT_TRUE(rxZone.IsPlayerInZone(100));
}

TEST_F(ZT_ZonesTest, SurvivalKillZoneDrivesItsContainer)
{
    struct Case
    {
        unsigned int uMode;
        // How many containers the two PostLoadInitialise calls below may create together: one in
        // mode 1, none in mode 4.
        size_t uCreated;
    } const axCases[] = {{1, 1}, {4, 0}};
    for (Case const& rxCase : axCases)
    {
        m_xWorld.m_uMode = rxCase.uMode;
        m_xWorld.m_auCreated.clear();
        KillZone xZone(kuOtherZone + rxCase.uMode);
        xZone.PostLoadInitialise();
        // The second call must find the container already there; without that check each load step
        // would create another one.
        xZone.PostLoadInitialise();
        EXPECT_EQ(m_xWorld.m_auCreated.size(), rxCase.uCreated) << rxCase.uMode;
    }
    m_xWorld.m_uMode = 1;
    KillZone xZone(kuOtherZone);
    // Made inactive before initialising, so that the SetEntityActive(true) below is a real change
    // of state and drives the container. The log is cleared in between, leaving exactly the three
    // steps under test: activation, kill and Reset.
    xZone.SetEntityActive(false);
    xZone.PostLoadInitialise();
    m_xWorld.m_axContainer.clear();
    m_xWorld.m_axPlayers = {Player(100, 0, 0)};
    // Only activation logs " on". The kill keeps the first two states and adds the triggered one
    // in the third slot, and Reset turns the four slots off.
    xZone.SetEntityActive(true);
    System::Update();
    System::CheckPlayerKilledInZone(100);
    xZone.Reset();
    EXPECT_EQ(m_xWorld.m_axContainer, (std::vector<std::string>{Inputs(kuContainer, true, ZT_Zone::kuStateBase, ZT_Zone::kuStateActive, kuOff, kuOff),
                                                                 Inputs(kuContainer, false, ZT_Zone::kuStateBase, ZT_Zone::kuStateActive,
                                                                        ZT_Zone::kuStateTriggered, kuOff),
                                                                 Inputs(kuContainer, false, kuOff, kuOff, kuOff, kuOff)}));
    EXPECT_EQ(xZone.GetNumPlayersInZone(), 0u);
    // Reset also forgets who started the countdown, which brings back 999.
    EXPECT_EQ(xZone.GetActivatingPlayer(), 999u);
}

TEST_F(ZT_ZonesTest, KillZoneRecordReloadsInactiveWithoutCountdown)
{
    KillZone& rxZone = MakeZone(kuZone, 10.0f);
    ZT_KillZone_Params xParams = rxZone.GetParams();
    // The override must win over the blueprint's radius of 5, here and again after loading.
    xParams.bOverrideRadius = true;
    xParams.fRadius = 2.0f;
    rxZone.SetParams(xParams);
    m_xWorld.m_axPlayers = {Player(100, 0, 0)};
    System::Update();
    // The record is written while the zone is active and counting, so the checks below show that
    // neither state travels with it: a loaded zone waits to be activated and triggered again.
    System::CheckPlayerKilledInZone(100);
    Tolva_Chunk_Memory_Stream xOut(2048u);
    rxZone.WriteToChunkStream(xOut);
    // Loaded under a different guid because the original zone is still alive.
    KillZone xLoaded(kuOtherZone);
    Tolva_Chunk_Memory_Stream xIn(xOut.GetBuffer(), xOut.GetPosition());
    ASSERT_TRUE(xLoaded.ReadFromChunkStream(xIn));
    EXPECT_FALSE(xLoaded.IsEntityActive());
    EXPECT_FALSE(xLoaded.IsTimerRunning());
    EXPECT_EQ(xLoaded.GetTimeRemaining(), 0.0f);
    EXPECT_EQ(xLoaded.GetCylinder().m_fRadius, 2.0f);
    // Another record version is refused.
    unsigned int const uOne = 1;
    // Overwrites the version at the head of the entity record, ahead of the params record with its
    // own version.
    std::memcpy(xOut.GetBuffer(), &uOne, 4);
    Tolva_Chunk_Memory_Stream xBad(xOut.GetBuffer(), xOut.GetPosition());
    KillZone xRefused(kuOtherZone + 1);
    EXPECT_FALSE(xRefused.ReadFromChunkStream(xBad));
    EXPECT_TRUE(Tolva_CommandConsole_TestSupport::StoredLinesContain("record of an unknown version"));
}

TEST_F(ZT_ZonesTest, ClientKillZoneMirrorsTheUpdateAndCountsDown)
{
    KillZone& rxZone = MakeZone(kuZone, 4.0f);
    m_xWorld.m_axPlayers = {Player(100, 0, 0)};
    System::Update();
    System::CheckPlayerKilledInZone(100);
    ZT_Message_KillZone_ClientUpdate xUpdate;
    // Taken straight after the kill, before another Update, so the client starts with the full 4
    // seconds left.
    rxZone.FillInUpdate(xUpdate);
    ClientKillZone xClient(kuZone);
    Tolva_Message const xMessage = Payload(Tolva_Entity_Server::kusMsgClientUpdate, &xUpdate, sizeof xUpdate);
    xClient.HandleMessage(&xMessage);
    EXPECT_TRUE(xClient.IsTimerRunning());
    EXPECT_TRUE(xClient.IsPlayerInZone(100));
    EXPECT_EQ(xClient.GetActivatingPlayer(), 100u);
    // The client counts down by itself between updates. 4 - 3 leaves 1; the next 3 seconds would
    // give -2, and the client must stop at 0 instead.
    m_xWorld.m_fFrame = 3.0f;
    xClient.Update();
    EXPECT_EQ(xClient.GetTimeRemaining(), 1.0f);
    xClient.Update();
    EXPECT_EQ(xClient.GetTimeRemaining(), 0.0f);
    // The infinite flag is byte value 1 only; a short or damaged update
    // changes nothing.
    xUpdate.ucInfiniteLifeTime = 2;
    // The messages point at this one xUpdate, so a change here shows in those already built. Each
    // is handled before the next change. This update is accepted apart from the flag, and its 9
    // seconds become the value the refused ones must leave alone.
    xUpdate.fTimeRemaining = 9.0f;
    Tolva_Message const xTwo = Payload(Tolva_Entity_Server::kusMsgClientUpdate, &xUpdate, sizeof xUpdate);
    xClient.HandleMessage(&xTwo);
    EXPECT_FALSE(xClient.IsInfiniteLifeTime());
    xUpdate.fTimeRemaining = std::nanf("");
    Tolva_Message const xNan = Payload(Tolva_Entity_Server::kusMsgClientUpdate, &xUpdate, sizeof xUpdate);
    xClient.HandleMessage(&xNan);
    Tolva_Message const xShort = Payload(Tolva_Entity_Server::kusMsgClientUpdate, &xUpdate, sizeof xUpdate - 1);
    xClient.HandleMessage(&xShort);
    // Still 9 from the update before: the NaN and the one-byte-short message were both dropped.
    EXPECT_EQ(xClient.GetTimeRemaining(), 9.0f);
    // The client-side system publishes the client zone.
    xClient.SetEntityActive(true);
    // With the server flag off, System::Update() takes its answers from the client zones. Frame
    // time 0 keeps the remaining 9 seconds from running down.
    m_xWorld.m_bServer = false;
    m_xWorld.m_uLocal = 100;
    m_xWorld.m_fFrame = 0.0f;
    System::Update();
    EXPECT_TRUE(System::IsKillZoneActive() && System::IsLocalPlayerInZone());
    EXPECT_TRUE(System::IsAnyZoneActiveClient() && System::IsPlayerInActiveZoneClient(100));
    EXPECT_FALSE(System::IsPlayerInActiveZoneClient(101));
    // This kill zone never got a container, so the client zone is found under the guid 999.
    EXPECT_EQ(ClientKillZone::FindZoneWithContainer(999), &xClient);
}

TEST_F(ZT_ZonesTest, GeneralMessageIsCheckedBeforeTheHud)
{
    struct Case
    {
        // Kinds 0 and 1 are accepted and 2 is not. A full payload is 12 bytes, three fields of
        // four, so 11 is one short. An infinite time is refused although its kind and size are
        // right.
        uint32_t uKind;
        float fTime;
        unsigned int uSize;
        bool bShown;
    } const axCases[] = {{0, 30.0f, 12, true}, {1, 0.0f, 12, true}, {0, 30.0f, 11, false}, {2, 0.0f, 12, false}, {0, INFINITY, 12, false}};
    for (Case const& rxCase : axCases)
    {
        m_xWorld.m_axShown.clear();
        Tolva_CommandConsole_TestSupport::ClearStore();
        ZT_Message_KillZone_GeneralMessage const xPayload{rxCase.uKind, rxCase.fTime, 100};
        Tolva_Message const xMessage = Payload(ZT_Message_KillZone_GeneralMessage::kusMsgID, &xPayload, rxCase.uSize);
        EXPECT_EQ(System::HandleGeneralMessage(xMessage), rxCase.bShown) << rxCase.uKind << "/" << rxCase.uSize;
        EXPECT_EQ(m_xWorld.m_axShown.size(), rxCase.bShown ? 1u : 0u);
        // A refused message must leave a console line and a shown one must not, so the log is
        // empty exactly when the HUD was reached.
        EXPECT_EQ(Tolva_CommandConsole_TestSupport::StoredLines().empty(), rxCase.bShown);
    }
}

TEST_F(ZT_ZonesTest, TimeCommandPrintsWholeSecondsInTwoDigits)
{
    // These register names with the console outside the fixture, and TearDown does not take them
    // back. RemoveCommandsAndVars at the end has to.
    System::AddCommands();
    System::AddConsoleVars();
    // 7.9 tells cutting from rounding: the command must print "07", while rounding would give
    // "08". The frame time of 0 keeps the value at 7.9 through both Updates.
    MakeZone(kuZone, 7.9f);
    m_xWorld.m_axPlayers = {Player(100, 0, 0)};
    m_xWorld.m_fFrame = 0.0f;
    System::Update();
    System::CheckPlayerKilledInZone(100);
    System::Update();
    Tolva_CommandConsole_TestSupport::ClearStore();
    bool bResult = false;
    ASSERT_TRUE(Tolva_CommandConsole::Execute(L"ZT.Multiplayer.KillZone.Time", &bResult));
    EXPECT_TRUE(bResult);
    EXPECT_TRUE(Tolva_CommandConsole_TestSupport::StoredLinesContain("07"));
    Tolva_CommandConsole_TestSupport::ClearStore();
    // With true the command succeeds but prints nothing.
    EXPECT_TRUE(System::Cmd_KillZoneTimeRemaining(true));
    EXPECT_TRUE(Tolva_CommandConsole_TestSupport::StoredLines().empty());
    for (wchar_t const* wszName : {L"ZT.Multiplayer.KillZone.IsActivated", L"ZT.Multiplayer.KillZone.TimeRemaining",
                                   L"ZT.Multiplayer.KillZone.LocalPlayerInZone", L"ZT.Multiplayer.KillZone.IsInfiniteLifeTime"})
        EXPECT_TRUE(Tolva_CommandConsole::Execute(wszName));
    System::RemoveCommandsAndVars();
}

TEST_F(ZT_ZonesTest, ScoringLettersMultipliersAndReset)
{
    std::string xLetters;
    // GetZoneName hands out the next letter on each call, so it is not a plain getter. 28 calls
    // give the 26 letters and then Z twice more, since the name stays at Z once the alphabet is
    // used up.
    for (int i = 0; i < 28; ++i)
        xLetters += System::GetZoneName();
    EXPECT_EQ(xLetters, "ABCDEFGHIJKLMNOPQRSTUVWXYZZZ");
    // Each further player adds half as much as the one before: 0.4, 0.2, 0.1, 0.05. From five
    // players on the value stays at 1.75, and with nobody it is 0. Kill and controlled zones must
    // agree, and the comparison is exact.
    struct Multiplier
    {
        unsigned int uCount;
        float fValue;
    } const axMultipliers[] = {{0, 0.0f}, {1, 1.0f}, {2, 1.4f}, {3, 1.6f}, {4, 1.7f}, {5, 1.75f}, {40, 1.75f}};
    for (Multiplier const& rxCase : axMultipliers)
    {
        EXPECT_EQ(System::GetCaptureTimeMultiplier(rxCase.uCount), rxCase.fValue) << rxCase.uCount;
        EXPECT_EQ(ControlledZone::GetCaptureTimeMultiplier(rxCase.uCount), rxCase.fValue) << rxCase.uCount;
    }
    System::IncTeamScore(1, 3.0f);
    // Scores exist for teams 0 and 1. Calls for team 2 or -1 must be ignored and not land in a
    // neighbouring entry.
    System::IncTeamScore(2, 50.0f);
    System::IncTeamScore(-1, 50.0f);
    EXPECT_EQ(System::GetScoring().afTeamScore[1], 3.0f);
    EXPECT_EQ(System::GetScoring().afAccumulatedZoneScoreSinceRespawn[1], 3.0f);
    EXPECT_EQ(System::GetScoring().afTeamScore[0], 0.0f);
    // The winner's score becomes 1000 and the other team's 3 is wiped. The following call for team
    // 5 must change neither.
    System::DeclareTeamWinner(0);
    System::DeclareTeamWinner(5);
    EXPECT_EQ(System::GetScoring().afTeamScore[0], 1000.0f);
    EXPECT_EQ(System::GetScoring().afTeamScore[1], 0.0f);
    EXPECT_EQ(System::GetRespawnDelay(), 10.0f);
    // Made active just so that Reset has a zone to switch off.
    KillZone& rxZone = MakeZone();
    System::Reset();
    EXPECT_EQ(System::GetScoring().afTeamScore[0], 0.0f);
    // Reset starts the wait at 11, one second above the respawn delay of 10.
    EXPECT_EQ(System::GetScoring().fCurrentTimeTillZoneRespawn, 11.0f);
    // The letters start again at A. This call uses up the A, so the next one would return B.
    EXPECT_EQ(System::GetZoneName(), 'A');
    EXPECT_FALSE(rxZone.IsEntityActive());
    EXPECT_EQ(System::GetNumActiveZones(), 0u);
}

// ---------------------------------------------------------------------------
// Controlled zone

TEST_F(ZT_ZonesTest, ControlledZoneHasOneFlagBaseForBothTeams)
{
    ControlledZone& rxZone = MakeControlled();
    // The arguments are the start state, the flag base guid and the container guid; 999 means no
    // container here.
    rxZone.SetLevelData(true, 9805, 999);
    struct Case
    {
        unsigned int uTeam;
        unsigned int uBase;
    } const axCases[] = {{0, 9805}, {1, 9805}, {2, 999}, {7, 999}};
    // The game mode reaches the same answer from the zone's guid, so both paths are compared. For
    // a guid without a controlled zone, such as kuOtherZone, it gives 999.
    ZT_GameMode_Neighbours const xModes;
    for (Case const& rxCase : axCases)
    {
        EXPECT_EQ(rxZone.GetFlagBaseForTeam(rxCase.uTeam), rxCase.uBase) << rxCase.uTeam;
        EXPECT_EQ(xModes.GetFlagBaseForTeam(kuZone, rxCase.uTeam), rxCase.uBase) << rxCase.uTeam;
    }
    EXPECT_EQ(xModes.GetFlagBaseForTeam(kuOtherZone, 0), 999u);
}

TEST_F(ZT_ZonesTest, ControlledZoneSetsLobbyBitsPerTeam)
{
    ControlledZone& rxZone = MakeControlled();
    // Three players count: 100, 101 and 107. The others each break one rule: 102 is on team 2, 103
    // is dead, 104 stands at x 9, 105 has no lobby place, and 106 has index 40, which does not fit
    // in 32 bits.
    m_xWorld.m_axPlayers = {Player(100, 0, 0, true, 0, 3), Player(101, 1, 0, true, 1, 0),  Player(102, 1, 0, true, 2, 5),
                            Player(103, 1, 0, false, 0, 6), Player(104, 9, 0, true, 0, 7), Player(105, 1, 0, true, 1, -1),
                            Player(106, 1, 0, true, 1, 40), Player(107, 1, 0, true, 1, 31)};
    // Bit 9 is set beforehand to show that the zone adds its bits to what the caller has and
    // clears nothing. Index 31 covers the highest bit.
    uint32_t auBits[2] = {1u << 9, 0};
    rxZone.GetPlayersInZone(auBits);
    EXPECT_EQ(auBits[0], (1u << 9) | (1u << 3));
    EXPECT_EQ(auBits[1], (1u << 0) | (1u << 31));
}

TEST_F(ZT_ZonesTest, ControlledZoneRecordContainerAndClient)
{
    // Starting inactive without a container gets one; starting active none.
    struct Case
    {
        // Runs in mode 4, where a kill zone creates no container. For a controlled zone the start
        // state decides instead.
        bool bStartActive;
        size_t uCreated;
    } const axCases[] = {{true, 0}, {false, 1}};
    for (Case const& rxCase : axCases)
    {
        m_xWorld.m_auCreated.clear();
        // Guids 9803 and 9802, because xLoaded takes kuZone while this zone is alive. xLoaded is
        // gone again when the loop ends, so kuZone is free for the zone made after it.
        ControlledZone& rxZone = MakeControlled(kuOtherZone + (rxCase.bStartActive ? 1 : 0));
        rxZone.SetLevelData(rxCase.bStartActive, 9805, 999);
        Tolva_Chunk_Memory_Stream xOut(2048u);
        rxZone.WriteToChunkStream(xOut);
        ControlledZone xLoaded(kuZone);
        Tolva_Chunk_Memory_Stream xIn(xOut.GetBuffer(), xOut.GetPosition());
        ASSERT_TRUE(xLoaded.ReadFromChunkStream(xIn));
        xLoaded.PostLoadInitialise();
        EXPECT_EQ(xLoaded.IsEntityActive(), rxCase.bStartActive);
        EXPECT_EQ(xLoaded.GetFlagBaseGuid(), 9805u);
        EXPECT_EQ(m_xWorld.m_auCreated.size(), rxCase.uCreated) << rxCase.bStartActive;
        // A later version is refused.
        unsigned int const uSix = 6;
        // Replaces the version at the start of the record, leaving the rest as it was, so the
        // version alone causes the refusal.
        std::memcpy(xOut.GetBuffer(), &uSix, 4);
        Tolva_Chunk_Memory_Stream xBad(xOut.GetBuffer(), xOut.GetPosition());
        ControlledZone xRefused(kuZone + 3);
        EXPECT_FALSE(xRefused.ReadFromChunkStream(xBad));
    }
    ControlledZone& rxZone = MakeControlled();
    rxZone.SetLevelData(false, 999, kuContainer);
    Tolva_Chunk_Memory_Stream xCreate(256u);
    // The create payload is the client's way to learn the container guid; the team update below
    // carries no guid.
    rxZone.WriteToClientCreateStream(xCreate);
    ClientControlledZone xClient(kuZone);
    Tolva_Message const xCreateMessage = Payload(Tolva_Entity_Server::kusMsgCreateWithPayload, xCreate.GetBuffer(), xCreate.GetPosition());
    xClient.HandleMessage(&xCreateMessage);
    EXPECT_EQ(xClient.GetContainerGuid(), kuContainer);
    EXPECT_EQ(ClientControlledZone::FindZoneWithContainer(kuContainer), &xClient);
    // Before an update arrives the client zone counts as held by team 2, the same value a record
    // without a team reads as.
    EXPECT_EQ(ClientControlledZone::FindZoneControlledByTeam(2), &xClient);
    ZT_Message_ControlledZone_ClientUpdate const xUpdate{1};
    Tolva_Message const xMessage = Payload(Tolva_Entity_Server::kusMsgClientUpdate, &xUpdate, sizeof xUpdate);
    xClient.HandleMessage(&xMessage);
    Tolva_Message const xShort = Payload(Tolva_Entity_Server::kusMsgClientUpdate, &xUpdate, 3);
    xClient.HandleMessage(&xShort);
    EXPECT_EQ(xClient.GetControllingTeam(), 1);
    EXPECT_EQ(ClientControlledZone::FindZoneControlledByTeam(1), &xClient);
    EXPECT_EQ(ClientControlledZone::FindZoneControlledByTeam(0), nullptr);
    // Brings the last notified team up to the controlling one, so the change to team 1 counts as
    // announced.
    xClient.UpdateNotifications();
    EXPECT_EQ(xClient.GetParams().iLastNotifiedTeam, 1);
    // Activation and Reset drive the container.
    m_xWorld.m_axContainer.clear();
    // Activation turns the container on with two states. Reset then switches the four slots off
    // and gives the zone back to no team.
    rxZone.SetEntityActive(true);
    rxZone.Reset();
    EXPECT_EQ(rxZone.GetParams().iControllingTeam, ZT_Zone::kiNoTeam);
    EXPECT_EQ(m_xWorld.m_axContainer, (std::vector<std::string>{Inputs(kuContainer, true, ZT_Zone::kuStateBase, ZT_Zone::kuStateActive, kuOff, kuOff),
                                                                 Inputs(kuContainer, false, kuOff, kuOff, kuOff, kuOff)}));
}
// ---------------------------------------------------------------------------
// The default neighbours: the player infos' server actors

class ZT_ZoneDefaultsTest : public Tolva_PhysicalObjectTestFixture::LocalServerWithPhysics
{
protected:
    // No FakeWorld is installed here, so World::Get() answers from real actors and player infos.
    // The server flag is a global setting, so its old value is kept and put back in TearDown.
    void SetUp() override
    {
        LocalServerWithPhysics::SetUp();
        AddSharedBlueprint();
        m_bOldServer = ZT_Settings::s_bIsServer;
        ZT_Settings::s_bIsServer = true;
        System::Reset();
    }
    void TearDown() override
    {
        // Zones go first, then the infos that refer to the actors, then the actors. The brains are
        // shut down for all actors before the first actor is deleted.
        m_apxZones.clear();
        m_apxInfos.clear();
        for (auto& rpxActor : m_apxActors)
            rpxActor->ShutdownAndDestroyBrain();
        m_apxActors.clear();
        System::Reset();
        ZT_Settings::s_bIsServer = m_bOldServer;
        Tolva_Blueprint_System::Shutdown();
        LocalServerWithPhysics::TearDown();
    }
    // Builds a player as two entities with separate guids: an actor that stands in the world, and
    // a player info on team 1 that points to it through ChangePuppetGuid. A health of 0 makes a
    // dead player.
    ZT_ServerEntity_Actor& MakePlayer(unsigned int uInfo, unsigned int uActor, unsigned int uSlot, Tolva_Vector_3 const& rxAt, float fHealth)
    {
        m_apxActors.emplace_back(new ZT_ServerEntity_Actor(ZT_ServerEntity_Actor::kusClassID, uActor));
        ZT_ServerEntity_Actor& rxActor = *m_apxActors.back();
        rxActor.TeleportTo(rxAt, Tolva_Matrix_3x3(), false);
        rxActor.SetEntityActive(true);
        rxActor.SetHealth(fHealth);
        rxActor.MakePlayer(uInfo);
        m_apxInfos.emplace_back(ZT_ServerEntity_PlayerInfo::Create(uInfo, uSlot, 1, false));
        // EXPECT and not ASSERT, because a gtest ASSERT returns without a value and cannot be used
        // in a function that returns a reference.
        EXPECT_TRUE(m_apxInfos.back()->ChangePuppetGuid(uActor));
        return rxActor;
    }

    bool m_bOldServer = true;
    std::vector<std::unique_ptr<ZT_ServerEntity_Actor>> m_apxActors;
    std::vector<std::unique_ptr<ZT_ServerEntity_PlayerInfo>> m_apxInfos;
    std::vector<std::unique_ptr<KillZone>> m_apxZones;
};

TEST_F(ZT_ZoneDefaultsTest, PlayersAreThePlayerInfosLivingServerActors)
{
    MakePlayer(1000, 9806, 0, Tolva_Vector_3(0.5f, 0.0f, 0.0f), 100.0f);
    // Stands inside the zone's radius like the first player, so being dead is what keeps this one
    // out.
    MakePlayer(9807, 9808, 1, Tolva_Vector_3(1.0f, 0.0f, 0.0f), 0.0f);
    std::vector<World::Player> axPlayers;
    World::Get().CollectPlayers(axPlayers);
    ASSERT_EQ(axPlayers.size(), 2u);
    for (World::Player const& rxPlayer : axPlayers)
    {
        EXPECT_EQ(rxPlayer.bAlive, rxPlayer.uActorGuid == 9806u) << rxPlayer.uActorGuid;
        EXPECT_EQ(rxPlayer.uTeam, 1u);
        // There is no lobby in this test, so both indices are -1.
        EXPECT_EQ(rxPlayer.iLobbyIndex, -1);
    }
    // The living player stands in an active zone, the dead one does not;
    // the statistics ask by player info.
    m_apxZones.emplace_back(new KillZone(kuZone));
    m_apxZones.back()->SetParams(ZT_KillZone_Params());
    m_apxZones.back()->SetEntityActive(true);
    System::Update();
    // Zones know players by actor guid, the statistics by player info guid. 9806 and 1000 are the
    // same player here, as are 9808 and 9807.
    EXPECT_TRUE(System::IsPlayerInActiveZone(9806));
    EXPECT_FALSE(System::IsPlayerInActiveZone(9808));
    EXPECT_TRUE(ZT_StatTracker_Neighbours::Get().IsInActiveKillZone(1000));
    EXPECT_FALSE(ZT_StatTracker_Neighbours::Get().IsInActiveKillZone(9807));
    // No Update follows, so the statistics must look at whether the zone is active now and not
    // just at its last player list.
    m_apxZones.back()->SetEntityActive(false);
    EXPECT_FALSE(ZT_StatTracker_Neighbours::Get().IsInActiveKillZone(1000));
}

TEST_F(ZT_ZoneDefaultsTest, APlayersLobbyIndexIsItsPlaceInTheEngineLobby)
{
    MakePlayer(1000, 9806, 0, Tolva_Vector_3(0.5f, 0.0f, 0.0f), 100.0f);
    MakePlayer(9807, 9808, 1, Tolva_Vector_3(1.0f, 0.0f, 0.0f), 100.0f);
    MakePlayer(9809, 9810, 2, Tolva_Vector_3(1.5f, 0.0f, 0.0f), 100.0f);
    Tolva_TestLobbyBackend xBackend;
    Tolva_TestLobby* const pxLobby = new Tolva_TestLobby(8, 0, nullptr, nullptr, false);
    ASSERT_TRUE(pxLobby->PostCreate());
    // Lobby order: 9809, an unplaced player, 1000; 9807 never joined.
    for (unsigned int const uGuid : {9809u, 555u, 1000u})
    {
        Tolva_Lobby_PlayerData xData;
        // Connection ids differ from the guids, so a lookup that compared the wrong field would
        // find no match for these players.
        xData.uConnectionID = uGuid + 1;
        xData.uGuid = uGuid;
        xData.ucGuidAssigned = 1;
        ASSERT_NE(nullptr, pxLobby->AddPlayer(xData));
    }
    auto const Indices = []
    {
        std::vector<World::Player> axPlayers;
        World::Get().CollectPlayers(axPlayers);
        std::vector<std::pair<unsigned int, int>> axOut;
        for (World::Player const& rxPlayer : axPlayers)
            axOut.emplace_back(rxPlayer.uActorGuid, rxPlayer.iLobbyIndex);
        // Sorted by actor guid, so the expectations do not depend on the order in which players
        // are collected.
        std::sort(axOut.begin(), axOut.end());
        return axOut;
    };
    using Expected = std::vector<std::pair<unsigned int, int>>;
    // The lobby exists and is filled, but it is not yet held as joined, so it must not supply any
    // index.
    EXPECT_EQ(Indices(), (Expected{{9806u, -1}, {9808u, -1}, {9810u, -1}}));
    ZT_LobbyAnswersTestAccess::HoldJoined(pxLobby);
    // 9809 is at place 0 and its actor is 9810; 1000 is at place 2 and its actor is 9806. Guid 555
    // has no player info but still takes up place 1, so the index is the place in the lobby and
    // not a count of known players.
    EXPECT_EQ(Indices(), (Expected{{9806u, 2}, {9808u, -1}, {9810u, 0}}));
    Tolva_Lobby_System::Test_Reset(); // deletes the lobby
    EXPECT_EQ(Indices(), (Expected{{9806u, -1}, {9808u, -1}, {9810u, -1}}));
}
} // namespace ZT_Zones_Test
