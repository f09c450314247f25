/*
 * Runs a server box frame by frame through its whole cycle, from countdown and spawning over
 * capture, theft and scoring to fuse and blast. Each test sets up blueprints with short
 * whole-second times, sends player requests as messages from a given machine and advances clock
 * and box together. The outcome is read from the box and from a recording world that keeps sent
 * messages, lobby records, blasts and artillery. Durations turn into frame counts at half a second
 * a frame, so the counts in the tests follow directly from the tuning.
 */
#include "Project/Tamber4/Game/Independent/Entity/Locations/ZT_ServerEntity_SnuffBoxSpawner.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/SnuffBox/ZT_ServerEntity_SnuffBox.h"
#include "Tests/Project/Tamber4/Game/Independent/Entity/PhysicalObject/SnuffBox/ZT_SnuffBox_TestWorld.h"
#include "Tests/Support/Tolva_TestBlueprints.h"
#include "Tests/Tolva/Independent/Core/Tolva_TimersTestAccess.h"
#include "Tests/Tolva/Independent/Entity/PhysicalObject/Tolva_PhysicalObjectTestFixture.h"
#include "Tests/Tolva/Independent/Interface/Tolva_CommandConsole_TestSupport.h"
#include "Tolva/Independent/Blueprint/Tolva_Blueprint_System.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Memory_Stream.h"
#include "Tolva/Independent/Core/Tolva_RecordReader.h"
#include "Tolva/Independent/Core/Tolva_String.h"
#include "Tolva/Independent/Core/Tolva_Timers.h"
#include "Tolva/Independent/Network/Tolva_Message.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace zt_serversnuffbox_test
{
using Box = ZT_ServerEntity_SnuffBox;
using tolva_testblueprints::Add;
using tolva_testblueprints::Set;
using zt_snuffbox_test::Bytes;
using zt_snuffbox_test::World;
namespace M = ZT_SnuffBox_Messages;

constexpr unsigned int kuBoxBlueprint = 0x5AB0B0C5u;
constexpr unsigned int kuRed = 1001;  // team 0, machine 1
constexpr unsigned int kuBlue = 1002; // team 1, machine 2
constexpr unsigned int kuBoxGuid = 9830;
// Half a second is exact in binary, so timers reach zero on the expected frame without rounding
// drift; a time of 1 s takes two frames.
constexpr float kfDt = 0.5f;

// What differs between tests; the remaining times and points are fixed in Make. Tests fill it by
// position, so the field order is part of their meaning.
struct Tuning
{
    bool bOwnershipChange = false;
    bool bOwnTeamArms = false;
    bool bArtillery = false;
    bool bMatchPoint = false;
    float fCountdown = 4.0f;
    float fArtilleryDelay = 0.0f;
};

class ZT_ServerSnuffBoxTest : public Tolva_PhysicalObjectTestFixture::LocalServerWithPhysics
{
protected:
    void SetUp() override
    {
        LocalServerWithPhysics::SetUp();
        ZT_SnuffBox_Neighbours::Install(&m_xWorld);
        ZT_ServerEntity_SnuffBoxSpawner::Test_Reset();
        // The override is static and survives a test, so it is cleared both here and in TearDown.
        Box::Test_SetBlueprintOverride(0);
        Tolva_TimersTestAccess::SetGameTime(kfDt);
        Tolva_TimersTestAccess::SetServerAbsoluteTime(100.0f);
        m_xWorld.AddPlayer(kuRed, 0, 1, Tolva_Vector_3(1.0f, 0.0f, 0.0f));
        m_xWorld.AddPlayer(kuBlue, 1, 2, Tolva_Vector_3(-1.0f, 0.0f, 0.0f));
        // Points and counts are read back from these records, so both players start with empty
        // ones.
        m_xWorld.m_xLobby[kuRed] = {};
        m_xWorld.m_xLobby[kuBlue] = {};
    }
    void TearDown() override
    {
        // The pointers are gathered first, so no box is deleted while ForEach is still walking the
        // list. The boxes go before the world is taken out, so it is still installed while they
        // are destroyed.
        std::vector<Box*> apxBoxes;
        Box::GetList().ForEach([&](Box* pxBox) { apxBoxes.push_back(pxBox); });
        for (Box* pxBox : apxBoxes)
            delete pxBox;
        ZT_SnuffBox_Neighbours::Install(nullptr);
        Box::Test_SetBlueprintOverride(0);
        Tolva_Blueprint_System::Reset();
        LocalServerWithPhysics::TearDown();
    }
    // Whole seconds everywhere: respawn 1, spawning 1, capture 1, arming 1,
    // own-team 1, other-team 2, removal 1; scoring 10 s; points 3, 5, 7.
    Box& Make(Tuning const& x = Tuning())
    {
        // Create finds its tuning in two steps: the mode's blueprint names the box blueprint,
        // which holds the values below.
        Set(Add(Box::kuModeBlueprintType, Box::kuModeBlueprint), Box::kuParamBoxBlueprint, kuBoxBlueprint);
        Tolva_Blueprint& rxBP = Add(Box::kuBlueprintType, kuBoxBlueprint);
        Set(rxBP, Box::kuParamContainer, 0xC0DEu);
        for (unsigned int const uParam : {Box::kuParamRespawnTime, Box::kuParamSpawningTime, Box::kuParamCaptureTime, Box::kuParamArmingTime,
                                          Box::kuParamOwnTeamTime, Box::kuParamRemovalTime})
            Set(rxBP, uParam, 1.0f);
        Set(rxBP, Box::kuParamOtherTeamTime, 2.0f);
        Set(rxBP, Box::kuParamMaxWindowShift, 3.0f);
        Set(rxBP, Box::kuParamCountdownTime, x.fCountdown);
        Set(rxBP, Box::kuParamArtilleryDelay, x.fArtilleryDelay);
        // With maximum and minimum equal, the scoring time is 10 s, or 20 frames, however the box
        // picks between them.
        Set(rxBP, Box::kuParamScoringMax, 10);
        Set(rxBP, Box::kuParamScoringMin, 10);
        Set(rxBP, Box::kuParamFirstCapturePoints, 3);
        Set(rxBP, Box::kuParamCollectPoints, 5);
        Set(rxBP, Box::kuParamOtherTeamPoints, 7);
        Set(rxBP, Box::kuParamOwnershipChange, x.bOwnershipChange);
        Set(rxBP, Box::kuParamOwnTeamArms, x.bOwnTeamArms);
        Set(rxBP, Box::kuParamArtillery, x.bArtillery);
        Set(rxBP, Box::kuParamMatchPoint, x.bMatchPoint);
        Box* const pxBox = Box::Create(kuBoxGuid, Tolva_Vector_3(), Tolva_Matrix_3x3(), 9801);
        EXPECT_NE(pxBox, nullptr);
        return *pxBox;
    }
    // Frames of kfDt, the server clock moving with them.
    static void Run(Box& rxBox, unsigned int uFrames)
    {
        for (unsigned int u = 0; u < uFrames && !rxBox.IsDestroyed(); ++u)
        {
            // The clock moves before the Update, so the box sees the new time in the same frame. A
            // box that has removed itself is not updated again.
            Tolva_TimersTestAccess::SetServerAbsoluteTime(Tolva_Timers::GetServerAbsoluteTime() + kfDt);
            rxBox.Update();
        }
    }
    static void Message(Box& rxBox, unsigned short usID, int iMachine, unsigned int uPlayer, unsigned int uBytes = 4)
    {
        Tolva_Message xMessage;
        xMessage.usMsgID = usID;
        xMessage.uEntityGuid = kuBoxGuid;
        xMessage.sFromMachine = static_cast<short>(iMachine);
        // Only a start carries a payload, the player's guid; an abort is judged by the sending
        // machine. Passing fewer than 4 bytes makes a start that is too short.
        unsigned char auc[4];
        std::memcpy(auc, &uPlayer, 4);
        xMessage.pData = usID == M::kusStartInteraction ? auc : nullptr;
        xMessage.uDataSize = usID == M::kusStartInteraction ? uBytes : 0;
        rxBox.HandleMessage(&xMessage);
    }
    static void Start(Box& rxBox, unsigned int uPlayer) { Message(rxBox, M::kusStartInteraction, uPlayer == kuRed ? 1 : 2, uPlayer); }
    // Spawned (state 3), then captured by the player (scoring, state 6).
    void Capture(Box& rxBox, unsigned int uPlayer)
    {
        // One frame leaves the initial state, two count down the respawn and two the spawning.
        // After the start, two frames of capture and two of arming lead to scoring.
        Run(rxBox, 5);
        ASSERT_EQ(rxBox.GetState(), 3u);
        Start(rxBox, uPlayer);
        Run(rxBox, 4);
        ASSERT_EQ(rxBox.GetState(), 6u);
    }
    World m_xWorld;
};

TEST_F(ZT_ServerSnuffBoxTest, ItCountsDownAndSpawnsTellingTheClientsAndItsContainer)
{
    Box& rxBox = Make();
    EXPECT_EQ(m_xWorld.m_uContainerBlueprint, 0xC0DEu);
    EXPECT_EQ(m_xWorld.Count(169), 0u) << "the create message goes through the network, not this world";
    Run(rxBox, 1);
    EXPECT_EQ(rxBox.GetState(), 1u);
    // Mode 3 blocks both teams until the box has spawned.
    EXPECT_EQ(rxBox.GetBlockingMode(), 3u);
    Run(rxBox, 3);
    EXPECT_EQ(rxBox.GetState(), 2u);
    EXPECT_TRUE(m_xWorld.m_bHold) << "held while the box counts down to its appearance";
    Run(rxBox, 2);
    EXPECT_EQ(rxBox.GetState(), 3u);
    EXPECT_EQ(rxBox.GetBlockingMode(), 0u);
    // One message for each of the states 1, 2 and 3; the last one is decoded below to make sure
    // the payload carries the new state.
    ASSERT_EQ(m_xWorld.Count(M::kusStateChange), 3u);
    ZT_Message_SnuffBoxStateChange xLast;
    Bytes const& rxPayload = m_xWorld.m_axSent.back().second;
    ASSERT_TRUE(ZT_Message_SnuffBoxStateChange::Read(rxPayload.data(), static_cast<unsigned int>(rxPayload.size()), 0, xLast));
    EXPECT_EQ(xLast.uState, 3u);
    std::vector<std::pair<unsigned int, unsigned int>> const axStates = {
        {0x64828ACBu, Tolva_GetHashID("off")}, {0x15B64C61u, Tolva_GetHashID("off")}, {0x5E138108u, Tolva_GetHashID("off")}};
    EXPECT_EQ(m_xWorld.m_axContainerStates, axStates);
}

TEST_F(ZT_ServerSnuffBoxTest, TheFirstCaptureOpensTheWindowAndScoresTheCapturersTeam)
{
    Box& rxBox = Make();
    Run(rxBox, 5);
    Start(rxBox, kuRed);
    EXPECT_EQ(rxBox.GetState(), 4u);
    EXPECT_EQ(m_xWorld.Count(M::kusStartInteraction), 1u) << "forwarded to the clients";
    Run(rxBox, 4);
    ASSERT_EQ(rxBox.GetState(), 6u);
    float const fNow = Tolva_Timers::GetServerAbsoluteTime();
    EXPECT_EQ(rxBox.GetOwnerTeam(), 0u);
    EXPECT_EQ(rxBox.GetLastInteractingPlayer(), kuRed);
    EXPECT_EQ(rxBox.GetInteractingPlayer(), 999u);
    EXPECT_FLOAT_EQ(rxBox.GetScoringEnd() - rxBox.GetScoringStart(), 10.0f);
    // The window opens at the moment the arming ends, not when the player began the capture.
    EXPECT_FLOAT_EQ(rxBox.GetScoringEnd(), fNow + 10.0f);
    // Each lobby record holds a word for every team, so the 3 points of the first capture also
    // appear in the opponent's record, while the player points go to the capturer alone.
    EXPECT_EQ(m_xWorld.LobbyWord(kuBlue, Box::kuLobbyTeamPoints), 3u) << "every lobby player's team-0 word";
    EXPECT_EQ(m_xWorld.LobbyWord(kuRed, Box::kuLobbyPlayerPoints), 3u);
    EXPECT_EQ(m_xWorld.LobbyWord(kuBlue, Box::kuLobbyPlayerPoints), 0u);
    EXPECT_EQ(m_xWorld.m_xLobby[kuRed][Box::kuLobbyCaptures], 1);
    EXPECT_EQ(ZT_ServerEntity_SnuffBoxSpawner::GetLastTeam(), 0u);
}

TEST_F(ZT_ServerSnuffBoxTest, ALaterCaptureShiftsTheWindowByAtMostTheMaximum)
{
    struct Case
    {
        unsigned int uWaitFrames;
        float fShift;
    };
    // The shift is the time since the last capture. Without waiting, the 2 s takeover gives 2;
    // four more frames make it 4 s, which is cut to the maximum of 3.
    for (Case const c : {Case{0, 2.0f}, Case{4, 3.0f}})
    {
        // The blueprints are added anew by each Make, so those of the previous round have to go
        // first.
        Tolva_Blueprint_System::Reset();
        Box& rxBox = Make(Tuning{true});
        Capture(rxBox, kuRed);
        float const fStart = rxBox.GetScoringStart();
        float const fEnd = rxBox.GetScoringEnd();
        Start(rxBox, kuRed);
        EXPECT_EQ(rxBox.GetState(), 6u) << "blocking 1: the owners cannot take it again";
        Run(rxBox, c.uWaitFrames);
        Start(rxBox, kuBlue);
        EXPECT_EQ(rxBox.GetState(), 8u);
        Run(rxBox, 4);
        ASSERT_EQ(rxBox.GetState(), 6u);
        EXPECT_EQ(rxBox.GetOwnerTeam(), 1u);
        // Start and end move by the same amount, so the window keeps its length of 10 s.
        EXPECT_FLOAT_EQ(rxBox.GetScoringStart() - fStart, c.fShift) << c.uWaitFrames;
        EXPECT_FLOAT_EQ(rxBox.GetScoringEnd() - fEnd, c.fShift) << c.uWaitFrames;
        // The offset of 4 selects the word of team 1, which earns the 7 points for taking the box
        // from the other team.
        EXPECT_EQ(m_xWorld.LobbyWord(kuRed, Box::kuLobbyTeamPoints + 4), 7u);
        m_xWorld.m_xLobby[kuRed] = {};
        m_xWorld.m_xLobby[kuBlue] = {};
        rxBox.Destroy();
    }
}

TEST_F(ZT_ServerSnuffBoxTest, StealingAndCollectingAwardTheirPointsPlusOne)
{
    struct Case
    {
        unsigned int uTaker;
        unsigned int uFrames;
        unsigned int uTeam;
        unsigned int uPoints;
    };
    // The thief needs 2 s, four frames, and earns 7 + 1. The owner needs 1 s, two frames, and his
    // team already has 3 from the capture, so 3 + 5 + 1 makes 9.
    for (Case const c : {Case{kuBlue, 4, 1, 7 + 1}, Case{kuRed, 2, 0, 3 + 5 + 1}})
    {
        Tolva_Blueprint_System::Reset();
        m_xWorld.m_xLobby[kuRed] = {};
        Box& rxBox = Make();
        Capture(rxBox, kuRed);
        Start(rxBox, c.uTaker);
        EXPECT_EQ(rxBox.GetState(), 9u);
        Run(rxBox, c.uFrames);
        EXPECT_EQ(rxBox.GetState(), 11u);
        EXPECT_EQ(rxBox.GetOwnerTeam(), c.uTeam);
        EXPECT_EQ(m_xWorld.LobbyWord(kuRed, Box::kuLobbyTeamPoints + 4 * c.uTeam), c.uPoints);
        // The removal time of 1 s, after which the box destroys itself and the hold is released.
        Run(rxBox, 2);
        EXPECT_TRUE(rxBox.IsDestroyed());
        EXPECT_FALSE(m_xWorld.m_bHold);
    }
}

TEST_F(ZT_ServerSnuffBoxTest, TheCountdownDetonatesWithTheBlastTheBoxAsks)
{
    Box& rxBox = Make(Tuning{false, false, false, true});
    Capture(rxBox, kuRed);
    // Twenty frames are the 10 s of scoring; the eight below are the 4 s countdown.
    Run(rxBox, 20);
    ASSERT_EQ(rxBox.GetState(), 7u);
    Start(rxBox, kuBlue);
    EXPECT_EQ(rxBox.GetState(), 7u) << "nobody starts an interaction during the countdown";
    Run(rxBox, 8);
    ASSERT_EQ(rxBox.GetState(), 12u);
    ASSERT_EQ(m_xWorld.m_axBlasts.size(), 1u);
    ZT_EntityDamage_RequestRadial const& rxBlast = m_xWorld.m_axBlasts[0];
    // The blast is credited to the last player who captured the box.
    EXPECT_EQ(rxBlast.m_uSourceGuid, kuRed);
    EXPECT_TRUE(rxBlast.m_bPlayerOwned);
    EXPECT_EQ(rxBlast.m_uIgnoredGuid, kuBoxGuid);
    // Make gives no value for radius or damage, so both come from the box's defaults.
    EXPECT_FLOAT_EQ(rxBlast.m_fOuterRadius, 50.0f);
    EXPECT_FLOAT_EQ(rxBlast.m_fDamage, 1000.0f);
    EXPECT_TRUE(rxBlast.m_bLOSTest);
    EXPECT_EQ(m_xWorld.m_xLobby[kuRed][Box::kuLobbyMatchPoints], 1);
    EXPECT_EQ(m_xWorld.LobbyWord(kuBlue, Box::kuLobbyTeamPoints), 3u + 1u);
}

TEST_F(ZT_ServerSnuffBoxTest, AnInteractionRunningIntoTheCountdownStartsTheFuseAndItsEndDetonates)
{
    // The fuse as long as the owners' interaction: both end in one frame.
    Box& rxBox = Make(Tuning{false, false, false, false, 1.0f});
    Capture(rxBox, kuRed);
    // Stops half a second before the scoring ends, so the interaction begins in state 9 and the
    // next frame carries it into the countdown as state 10.
    Run(rxBox, 19);
    Start(rxBox, kuRed);
    Run(rxBox, 1);
    ASSERT_EQ(rxBox.GetState(), 10u);
    EXPECT_FLOAT_EQ(rxBox.GetFuse(), 1.0f);
    Run(rxBox, 2);
    EXPECT_EQ(rxBox.GetState(), 12u);
    EXPECT_EQ(m_xWorld.m_axBlasts.size(), 1u);
}

TEST_F(ZT_ServerSnuffBoxTest, AnAbortFromTenToSevenKeepsTheCountdownRunning)
{
    Box& rxBox = Make(Tuning{false, false, false, false, 4.0f});
    Capture(rxBox, kuRed);
    Run(rxBox, 19);
    Start(rxBox, kuBlue);
    // The first frame ends the scoring. Taking the box needs 2 s, four frames, so after three the
    // interaction is still open and can be aborted.
    Run(rxBox, 3);
    ASSERT_EQ(rxBox.GetState(), 10u);
    float const fFuse = rxBox.GetFuse();
    // An abort names no player; the box compares the sending machine with that of the interacting
    // player, here machine 2.
    Message(rxBox, M::kusAbortInteraction, 1, 0);
    EXPECT_EQ(rxBox.GetState(), 10u) << "not from the interacting player's machine";
    Message(rxBox, M::kusAbortInteraction, 2, 0);
    ASSERT_EQ(rxBox.GetState(), 7u);
    // No frame runs between the two readings, so an equal fuse shows that the abort did not
    // restart it.
    EXPECT_FLOAT_EQ(rxBox.GetFuse(), fFuse);
    EXPECT_EQ(rxBox.GetInteractingPlayer(), 999u);
}

TEST_F(ZT_ServerSnuffBoxTest, StartRequestsSpeakOnlyForALivingPlayerAtTheBoxOnTheSendingMachine)
{
    // The first row is accepted, and each other row changes a single value of it, so a refusal can
    // be traced to that one condition.
    struct Case
    {
        char const* szWhat;
        int iMachine;
        float fHealth;
        float fX;
        int iStance;
        bool bTaken;
    };
    Case const axCases[] = {
        {"its own machine", 1, 100.0f, 1.0f, 0, true},
        {"another machine", 2, 100.0f, 1.0f, 0, false},
        {"dead", 1, 0.0f, 1.0f, 0, false},
        {"far from the box", 1, 100.0f, 20.0f, 0, false},
        {"in the stance that ends interactions", 1, 100.0f, 1.0f, 3, false},
    };
    for (Case const& c : axCases)
    {
        Tolva_Blueprint_System::Reset();
        m_xWorld.m_axSent.clear();
        Box& rxBox = Make();
        Run(rxBox, 5);
        m_xWorld.Player(kuRed).fHealth = c.fHealth;
        m_xWorld.Player(kuRed).xPosition.x = c.fX;
        m_xWorld.Player(kuRed).iStance = c.iStance;
        Message(rxBox, M::kusStartInteraction, c.iMachine, kuRed);
        EXPECT_EQ(rxBox.GetState(), c.bTaken ? 4u : 3u) << c.szWhat;
        // A refused start is answered with one end message, so the asking client is told that its
        // interaction is over.
        EXPECT_EQ(m_xWorld.Count(M::kusEndInteraction), c.bTaken ? 0u : 1u) << c.szWhat;
        rxBox.Destroy();
        // Writing a default player first drops the health and stance this case has set, before
        // AddPlayer fills in team, machine and position.
        m_xWorld.Player(kuRed) = ZT_SnuffBox_Player();
        m_xWorld.AddPlayer(kuRed, 0, 1, Tolva_Vector_3(1.0f, 0.0f, 0.0f));
    }
}

TEST_F(ZT_ServerSnuffBoxTest, ASecondStartWhileOneRunsIsIgnoredAndAShortOneRefused)
{
    Box& rxBox = Make();
    Run(rxBox, 5);
    // Emptied just before the short message, so a matching line can only come from it.
    Tolva_CommandConsole_TestSupport::ClearStore();
    Message(rxBox, M::kusStartInteraction, 1, kuRed, 3);
    EXPECT_EQ(rxBox.GetState(), 3u);
    EXPECT_TRUE(Tolva_CommandConsole_TestSupport::StoredLinesContain("start of an interaction of 3 bytes refused"));
    Start(rxBox, kuRed);
    // The accepted start has sent messages of its own; clearing them leaves only what the second
    // start causes, which is nothing, unlike the refusals in the test above.
    m_xWorld.m_axSent.clear();
    Start(rxBox, kuBlue);
    EXPECT_EQ(rxBox.GetInteractingPlayer(), kuRed);
    EXPECT_TRUE(m_xWorld.m_axSent.empty()) << "no answer at all";
}

TEST_F(ZT_ServerSnuffBoxTest, ADyingInteractorAbortsAndTheLobbyCountStopsAt255)
{
    // 255 is the largest value of a byte; one more capture has to leave it there instead of
    // wrapping to 0.
    m_xWorld.m_xLobby[kuRed][Box::kuLobbyCaptures] = 255;
    Box& rxBox = Make();
    Capture(rxBox, kuRed);
    EXPECT_EQ(m_xWorld.m_xLobby[kuRed][Box::kuLobbyCaptures], 255);
    Start(rxBox, kuBlue);
    ASSERT_EQ(rxBox.GetState(), 9u);
    m_xWorld.Player(kuBlue).fHealth = 0.0f;
    // The box looks at the player's health every frame, so a single frame takes it from state 9
    // back to 6.
    Run(rxBox, 1);
    EXPECT_EQ(rxBox.GetState(), 6u);
    EXPECT_EQ(rxBox.GetInteractingPlayer(), 999u);
    EXPECT_EQ(rxBox.GetOwnerTeam(), 0u) << "an aborted steal changes nothing";
}

TEST_F(ZT_ServerSnuffBoxTest, TheArtilleryFallsOnLivingPlayersOfTheOtherTeamOnce)
{
    Box& rxBox = Make(Tuning{false, false, true, false, 4.0f, 1.0f});
    // A dead member of the other team; the single strike expected below shows that he is passed
    // over.
    m_xWorld.AddPlayer(1003, 1, 3, Tolva_Vector_3(30.0f, 0.0f, 0.0f));
    m_xWorld.Player(1003).fHealth = 0.0f;
    Capture(rxBox, kuRed);
    // Twenty frames of scoring and one of the countdown: half of the 1 s delay has passed, so
    // nothing falls yet.
    Run(rxBox, 21);
    ASSERT_EQ(rxBox.GetState(), 7u);
    EXPECT_TRUE(m_xWorld.m_axArtillery.empty());
    Run(rxBox, 1);
    ASSERT_EQ(m_xWorld.m_axArtillery.size(), 1u);
    // The strike lands where the blue player stands, at x = -1, and is credited to the red owner.
    EXPECT_FLOAT_EQ(m_xWorld.m_axArtillery[0].first.x, -1.0f);
    EXPECT_EQ(m_xWorld.m_axArtillery[0].second, kuRed);
    Run(rxBox, 4);
    EXPECT_EQ(m_xWorld.m_axArtillery.size(), 1u);
}

TEST_F(ZT_ServerSnuffBoxTest, TheCreateStreamEndsWithTheBoxFieldsAndTheFuseEnd)
{
    Box& rxBox = Make();
    Capture(rxBox, kuRed);
    Run(rxBox, 20);
    ASSERT_EQ(rxBox.GetState(), 7u);
    Tolva_Chunk_Memory_Stream xOut(1024u);
    rxBox.WriteToClientCreateStream(xOut);
    Tolva_Chunk_Memory_Stream xIn(xOut.GetBuffer(), xOut.GetPosition());
    Tolva_RecordReader xReader(xIn);
    unsigned int uPhysical = 0;
    // The stream opens with the length of the physical object part, which is skipped to reach the
    // box's own fields.
    ASSERT_TRUE(xReader.Read(uPhysical) && xReader.Skip(uPhysical));
    ZT_SnuffBox_CreateData xData;
    ASSERT_TRUE(ZT_SnuffBox_CreateData::Read(xReader, kuBoxGuid, xData));
    EXPECT_EQ(xData.uBlueprintHash, kuBoxBlueprint);
    EXPECT_EQ(xData.uLastInteractingPlayer, kuRed);
    EXPECT_EQ(xData.uState, 7u);
    // The stream carries the absolute server time at which the fuse ends, not the seconds left, so
    // the reading does not depend on when the client gets it.
    EXPECT_FLOAT_EQ(xData.fTimerEnd, Tolva_Timers::GetServerAbsoluteTime() + rxBox.GetFuse());
}

TEST_F(ZT_ServerSnuffBoxTest, TheOverrideCyclesTheModesChildrenAndWraps)
{
    Add(Box::kuBlueprintType, Box::kuModeBlueprint);
    Add(Box::kuBlueprintType, 0xA1u, Box::kuModeBlueprint);
    Set(Add(Box::kuBlueprintType, 0xA2u, Box::kuModeBlueprint), Box::kuParamDescription, Tolva_String("Long box"));
    // Parents and children have to be linked before the command can walk the mode's children.
    Tolva_Blueprint_System::EstablishAllLinkage(Box::kuBlueprintType);
    std::vector<unsigned int> auSeen;
    for (unsigned int u = 0; u < 3; ++u)
    {
        Box::BlueprintOverrideCommand(false);
        auSeen.push_back(Box::GetBlueprintOverride());
    }
    EXPECT_EQ(auSeen, (std::vector<unsigned int>{0xA1u, 0xA2u, 0xA1u}));
    Tolva_CommandConsole_TestSupport::ClearStore();
    // 0xA1 is selected after the third step and has no description, so the help prints "Not set";
    // 0xA2, one step on, has one.
    Box::BlueprintOverrideCommand(true);
    EXPECT_TRUE(Tolva_CommandConsole_TestSupport::StoredLinesContain("Not set"));
    Box::BlueprintOverrideCommand(false);
    Box::BlueprintOverrideCommand(true);
    EXPECT_TRUE(Tolva_CommandConsole_TestSupport::StoredLinesContain("Long box"));
    EXPECT_EQ(Box::GetBlueprintOverride(), 0xA2u) << "help moves nothing";
    Box::Test_SetBlueprintOverride(0xDEADu);
    Box::BlueprintOverrideCommand(false);
    EXPECT_EQ(Box::GetBlueprintOverride(), 0xA1u) << "gone from the children: the first";
    // With the blueprints gone, Create has no tuning to start from and returns null instead of a
    // box.
    Tolva_Blueprint_System::Reset();
    EXPECT_EQ(Box::Create(kuBoxGuid, Tolva_Vector_3(), Tolva_Matrix_3x3(), 9801), nullptr) << "no blueprints, no box";
}
} // namespace zt_serversnuffbox_test
