// Dialogue controller: the four line orders, the trigger gates, the line
// messages, the delays between lines and its record.
#include "Tests/Tolva/Independent/Core/Tolva_TimersTestAccess.h"
#include "Tests/Tolva/Independent/Entity/Tolva_EntityTestFixture.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Memory_Stream.h"
#include "Tolva/Independent/Core/Tolva_Random.h"
#include "Tolva/Independent/Entity/Dialogue/Tolva_DialogueControllerTestAccess.h"
#include "Tolva/Independent/Entity/Tolva_Entity_System.h"
#include "Tolva/Independent/Network/Tolva_Message.h"
#include "Tolva/Independent/Sound/Dialogue/Tolva_Dialogue_Event.h"
#include "Tolva/Independent/Sound/Dialogue/Tolva_Dialogue_Line.h"
#include "Tolva/Independent/Sound/Dialogue/Tolva_Dialogue_Storage.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <vector>

namespace Tolva_ServerEntity_DialogueController_Test
{
using Controller = Tolva_ServerEntity_DialogueController;
using Access = Tolva_DialogueControllerTestAccess;

// One play request as the controller handed it over, with the guid it came from. The request is
// copied in, so a test can still check it after later triggers and finishes.
struct Played
{
    unsigned int uGuid;
    Tolva_DialogueController_PlayRequest xPlay;
};
// The recorders below are free functions with no fixture to write to, so the records live at
// namespace scope. SetUp must clear both, or a test would count the plays of the one before it.
std::vector<Played> g_xPlayed;
std::vector<Tolva_DialogueController_StopRequest> g_xStopped;

void RecordPlay(unsigned int uGuid, Tolva_DialogueController_PlayRequest const& rxPlay) { g_xPlayed.push_back({uGuid, rxPlay}); }
// The guid is dropped here, since the tests check stop requests only by number and line hash.
void RecordStop(unsigned int, Tolva_DialogueController_StopRequest const& rxStop) { g_xStopped.push_back(rxStop); }

constexpr unsigned int kuLineA = Tolva_GetHashID("CTRL_LINE_A");
constexpr unsigned int kuLineB = Tolva_GetHashID("CTRL_LINE_B");
constexpr unsigned int kuLineC = Tolva_GetHashID("CTRL_LINE_C");
constexpr unsigned int kuGuard = Tolva_GetHashID("CTRL_GUARD");

// Runs controllers against a recording playback instead of real sound. No line ends by itself
// here: a test sends each finish with Finish, so the steps of a run happen exactly where the test
// puts them.
class DialogueControllerTest : public Tolva_EntityTestFixture::LocalServer
{
protected:
    void SetUp() override
    {
        Tolva_EntityTestFixture::LocalServer::SetUp();
        g_xPlayed.clear();
        g_xStopped.clear();
        Tolva_DialogueController_Playback::Install({&RecordPlay, &RecordStop});
        // A fixed seed makes the shuffle and the weighted draws the same on each run, so a
        // statistical check cannot pass one time and fail the next.
        Tolva_Random::s_xSharedGenerator.Seed(0x1234567u, 0x89ABCDEu);
        bool bExists = false;
        for (char const* sz : {"CTRL_LINE_A", "CTRL_LINE_B", "CTRL_LINE_C"})
        {
            Tolva_Dialogue_Line* const pxLine = Tolva_Dialogue_Storage::CreateLine(sz, bExists);
            ASSERT_NE(pxLine, nullptr);
            // Ties each line to the character that Make maps to entity 4242. This is how a play
            // request gets its speaker guid.
            pxLine->m_uCharacterHash = kuGuard;
        }
        m_pxEvent = Tolva_Dialogue_Storage::CreateEvent("CTRL_EVENT", bExists);
        ASSERT_NE(m_pxEvent, nullptr);
        // Emptied first so that indices 0, 1 and 2 are A, B and C, whatever the event held.
        m_pxEvent->m_xEventLines.clear();
        for (unsigned int uHash : {kuLineA, kuLineB, kuLineC})
        {
            Tolva_Dialogue_EventLine xLine;
            xLine.SetLineHash(uHash);
            m_pxEvent->m_xEventLines.push_back(xLine);
        }
        // Probability 100 and delay 0 open both trigger gates, so a test that leaves them alone
        // gets a line from each trigger that finds one to play. Tests of a gate change these
        // values on the event itself.
        m_pxEvent->m_ucPlayProbability = 100;
        m_pxEvent->m_fReplayDelay = 0.0f;
        m_pxEvent->m_ucPriority = 70;
    }
    // The entities go before the dialogue storage because controllers were given a pointer to its
    // event. The base class is torn down last, the reverse of SetUp. The storage may already be
    // shut down by a test, so a second Shutdown has to be harmless.
    void TearDown() override
    {
        Tolva_DialogueController_Playback::Restore();
        Tolva_Entity_System::ResetBeforeLoad();
        Tolva_Dialogue_Storage::Shutdown();
        Tolva_EntityTestFixture::LocalServer::TearDown();
    }
    // With bContinue the finish of this line leads on to the next one without a trigger; otherwise
    // the controller waits for a new trigger. m_bValid is not set here, and the record tests check
    // it after a read.
    static Tolva_DialogueController_Line Line(unsigned int uHash, unsigned char ucWeight = 1, bool bContinue = false, float fDelay = 0.0f)
    {
        Tolva_DialogueController_Line xLine;
        xLine.m_uLineHash = uHash;
        xLine.m_ucWeight = ucWeight;
        xLine.m_bEnabled = true;
        xLine.m_bContinue = bContinue;
        xLine.m_fDelay = fDelay;
        return xLine;
    }
    // A controller with these lines for the event of this selection type,
    // passed through its record as a level load would.
    Controller& Make(unsigned int uGuid, int iSelection, std::vector<Tolva_DialogueController_Line> const& xLines)
    {
        // The order belongs to the event, not to the controller: 0 plays once in order, 1 loops, 2
        // draws by weight and 3 shuffles. All controllers of a test share this one event.
        m_pxEvent->m_iPlaybackType = iSelection;
        // The source is a second live entity, so it takes a guid well away from the tested one:
        // 9100 is written by 14100.
        Controller& rxSource = *static_cast<Controller*>(Controller::Create(uGuid + 5000));
        Access::SetLines(rxSource, xLines);
        Access::SetEventHash(rxSource, m_pxEvent->GetNameHash());
        Access::SetEvent(rxSource, m_pxEvent);
        Access::SetMappings(rxSource, {{kuGuard, 4242, 0}});
        rxSource.SetEntityActive(true);
        Tolva_Chunk_Memory_Stream xOut(1024u);
        rxSource.WriteToChunkStream(xOut);
        Controller& rx = *static_cast<Controller*>(Controller::Create(uGuid));
        // The reader gets only the bytes written, not the whole buffer, so a read past the
        // record's end fails instead of finding spare bytes.
        Tolva_Chunk_Memory_Stream xIn(xOut.GetBuffer(), xOut.GetPosition());
        EXPECT_TRUE(rx.ReadFromChunkStream(xIn));
        rx.SetEntityActive(true);
        return rx;
    }
    // The size is passed apart from the payload so that a test can announce fewer bytes than a
    // message needs. The result is that of HandleMessage, which can be true for a message that
    // changed nothing.
    static bool Send(Controller& rx, unsigned short usID, void const* pPayload = nullptr, unsigned int uSize = 0)
    {
        Tolva_Message xMessage;
        xMessage.usMsgID = usID;
        xMessage.uEntityGuid = rx.GetGuid();
        xMessage.pData = const_cast<void*>(pPayload);
        xMessage.uDataSize = uSize;
        return rx.HandleMessage(&xMessage);
    }
    static void Trigger(Controller& rx) { Send(rx, Controller::kusMsgTrigger); }
    // The first value must match the play request's direct index: 0 for a line the run chose,
    // index + 1 for a direct play.
    static void Finish(Controller& rx, int32_t iDirect = 0)
    {
        int32_t aiPayload[2] = {iDirect, 0};
        Send(rx, Controller::kusMsgLineFinished, aiPayload, sizeof(aiPayload));
    }
    static std::vector<unsigned int> PlayedHashes()
    {
        std::vector<unsigned int> xOut;
        for (Played const& rx : g_xPlayed)
            xOut.push_back(rx.xPlay.m_uLineHash);
        return xOut;
    }

    // Belongs to the dialogue storage and is only valid until its Shutdown. Tests may change it
    // after Make, as the controller reads the probability from it at trigger time.
    Tolva_Dialogue_Event* m_pxEvent = nullptr;
};

// One trigger is enough for A and B because A continues. B lacks the flag, yet its finish still
// ends the run and puts the index back to -1, which lets the next trigger begin at A.
TEST_F(DialogueControllerTest, InOrderOncePlaysEachLineThenEndsAndATriggerStartsAgain)
{
    Controller& rx = Make(9100, 0, {Line(kuLineA, 1, true), Line(kuLineB)});
    Trigger(rx);
    ASSERT_EQ(g_xPlayed.size(), 1u);
    EXPECT_EQ(g_xPlayed[0].uGuid, 9100u);
    EXPECT_EQ(g_xPlayed[0].xPlay.m_uSpeakerGuid, 4242u);
    EXPECT_EQ(g_xPlayed[0].xPlay.m_ucPriority, 70u);
    EXPECT_EQ(g_xPlayed[0].xPlay.m_uDirectIndex, 0u);
    EXPECT_TRUE(rx.IsTriggered());
    Trigger(rx); // playing: ignored
    EXPECT_EQ(g_xPlayed.size(), 1u);
    Finish(rx); // A continues into B
    Finish(rx); // B, the last line, continues into the end of the run
    EXPECT_EQ(PlayedHashes(), (std::vector<unsigned int>{kuLineA, kuLineB}));
    EXPECT_EQ(rx.GetCurrentIndex(), -1);
    EXPECT_EQ(rx.GetState(), Controller::STATE_IDLE);
    Trigger(rx);
    EXPECT_EQ(PlayedHashes(), (std::vector<unsigned int>{kuLineA, kuLineB, kuLineA}));
}

TEST_F(DialogueControllerTest, LoopingWrapsFromTheLastLineToTheFirstPlayable)
{
    std::vector<Tolva_DialogueController_Line> xLines{Line(kuLineA), Line(kuLineB), Line(kuLineC)};
    // With A off, the choice after C at index 2 has to pass over index 0 and land on 1, giving B,
    // C, B.
    xLines[0].m_bEnabled = false;
    Controller& rx = Make(9110, 1, xLines);
    for (int i = 0; i < 3; ++i)
    {
        Trigger(rx);
        Finish(rx);
    }
    EXPECT_EQ(PlayedHashes(), (std::vector<unsigned int>{kuLineB, kuLineC, kuLineB}));
}

TEST_F(DialogueControllerTest, WeightedChoiceFollowsTheWeightsAndWeightZeroNeverPlays)
{
    Controller& rx = Make(9120, 2, {Line(kuLineA, 3), Line(kuLineB, 1), Line(kuLineC, 0)});
    unsigned int auCount[3] = {0, 0, 0};
    for (int i = 0; i < 4000; ++i)
    {
        Trigger(rx);
        Finish(rx);
    }
    // Weights 3 and 1 out of 4 should give about 3000 A and 1000 B. The tolerance of 0.35 on the
    // ratio lets A range from roughly 2904 to 3080. The sum of 4000 also shows that no trigger was
    // lost.
    for (unsigned int uHash : PlayedHashes())
        ++auCount[uHash == kuLineA ? 0 : uHash == kuLineB ? 1 : 2];
    EXPECT_EQ(auCount[0] + auCount[1], 4000u);
    EXPECT_EQ(auCount[2], 0u);
    EXPECT_NEAR(static_cast<double>(auCount[0]) / auCount[1], 3.0, 0.35);
}

TEST_F(DialogueControllerTest, WeightedChoicePicksTheSameLineAsTheRepeatedList)
{
    // The draw indexes a list holding each playable line weight times.
    Controller& rx = Make(9125, 2, {Line(kuLineA, 2), Line(kuLineB, 0), Line(kuLineC, 5)});
    // A copy, so drawing from it leaves the shared generator alone. It must be taken after Make,
    // so that anything drawn while loading is already behind both generators.
    Tolva_RandomGenerator xMirror = Tolva_Random::s_xSharedGenerator;
    xMirror.Step(); // the first trigger's probability draw
    // Weights 2, 0 and 5 make 7 entries: draws 0 and 1 give A, 2 to 6 give C, and B has no entry.
    std::vector<unsigned int> const xList{kuLineA, kuLineA, kuLineC, kuLineC, kuLineC, kuLineC, kuLineC};
    for (int i = 0; i < 200; ++i)
    {
        // One draw per trigger keeps the two generators in step. A single extra draw in the
        // controller would shift the picks that follow, which is why the loop stops at the first
        // mismatch.
        unsigned int const uExpected = xList[xMirror.GetIntBelow(7u)];
        Trigger(rx);
        Finish(rx);
        ASSERT_EQ(g_xPlayed.back().xPlay.m_uLineHash, uExpected);
    }
}

TEST_F(DialogueControllerTest, ShuffledPlaysEachLineOnceThenNothingUntilReadAgain)
{
    Controller& rx = Make(9130, 3, {Line(kuLineA), Line(kuLineB), Line(kuLineC)});
    // The deck is already dealt by the read inside Make, before any trigger.
    EXPECT_EQ(Access::GetDeckLength(rx), 3u);
    // Five triggers for three lines: the last two find the deck empty, and their finishes arrive
    // with nothing playing and must do no harm.
    for (int i = 0; i < 5; ++i)
    {
        Trigger(rx);
        Finish(rx);
    }
    // Sorted before comparing, since the shuffle decides the order and only the set of lines is
    // fixed.
    std::vector<unsigned int> xPlayed = PlayedHashes();
    ASSERT_EQ(xPlayed.size(), 3u);
    std::sort(xPlayed.begin(), xPlayed.end());
    std::vector<unsigned int> xAll{kuLineA, kuLineB, kuLineC};
    std::sort(xAll.begin(), xAll.end());
    EXPECT_EQ(xPlayed, xAll);
}

TEST_F(DialogueControllerTest, ProbabilityGatesOnlyUntilATriggerPasses)
{
    m_pxEvent->m_ucPlayProbability = 0;
    Controller& rxNever = Make(9140, 1, {Line(kuLineA)});
    m_pxEvent->m_ucPlayProbability = 0;
    for (int i = 0; i < 200; ++i)
        Trigger(rxNever);
    EXPECT_TRUE(g_xPlayed.empty());
    EXPECT_TRUE(rxNever.IsTriggerProbabilityPending());

    // Raising the value on the event works on a controller that is already loaded, and the 200
    // failed triggers have not used up its chance.
    m_pxEvent->m_ucPlayProbability = 100;
    Trigger(rxNever);
    EXPECT_EQ(g_xPlayed.size(), 1u);
    EXPECT_FALSE(rxNever.IsTriggerProbabilityPending());
    Finish(rxNever);
    m_pxEvent->m_ucPlayProbability = 0; // passed once: no longer consulted
    Trigger(rxNever);
    EXPECT_EQ(g_xPlayed.size(), 2u);
}

TEST_F(DialogueControllerTest, ARetriggerInsideTheDelayAfterARunIsIgnored)
{
    m_pxEvent->m_fReplayDelay = 5.0f;
    Controller& rx = Make(9150, 1, {Line(kuLineA)});
    // Trigger and finish both fall at 10 s, so the 5 s delay runs to 15 s: 14.5 is refused and
    // 15.5 passes.
    Tolva_TimersTestAccess::SetServerAbsoluteTime(10.0f);
    Trigger(rx);
    Finish(rx);
    EXPECT_FLOAT_EQ(rx.GetLastTriggerTime(), 10.0f);
    Tolva_TimersTestAccess::SetServerAbsoluteTime(14.5f);
    Trigger(rx);
    EXPECT_EQ(g_xPlayed.size(), 1u);
    Tolva_TimersTestAccess::SetServerAbsoluteTime(15.5f);
    Trigger(rx);
    EXPECT_EQ(g_xPlayed.size(), 2u);
}

TEST_F(DialogueControllerTest, ToggleInterruptAndDirectPlay)
{
    Controller& rx = Make(9160, 1, {Line(kuLineA), Line(kuLineB)});
    // Hash 0 switches every line.
    unsigned char aucToggle[5] = {0, 0, 0, 0, 0};
    // The payload is a 4-byte line hash followed by one byte, 0 for off and 1 for on.
    Send(rx, Controller::kusMsgToggleLine, aucToggle, 5);
    Trigger(rx);
    EXPECT_TRUE(g_xPlayed.empty());
    std::memcpy(aucToggle, &kuLineB, 4);
    aucToggle[4] = 1;
    Send(rx, Controller::kusMsgToggleLine, aucToggle, 5);
    Trigger(rx);
    ASSERT_EQ(PlayedHashes(), (std::vector<unsigned int>{kuLineB}));

    // Interrupt without the stop byte: idle, no stop request.
    unsigned char ucStop = 0;
    Send(rx, Controller::kusMsgInterrupt, &ucStop, 1);
    EXPECT_EQ(rx.GetState(), Controller::STATE_IDLE);
    EXPECT_TRUE(g_xStopped.empty());
    Trigger(rx);
    ucStop = 1;
    Send(rx, Controller::kusMsgInterrupt, &ucStop, 1);
    // Only the second interrupt asks for a stop, and the request names the line that was playing.
    ASSERT_EQ(g_xStopped.size(), 1u);
    EXPECT_EQ(g_xStopped[0].m_uLineHash, kuLineB);

    // A direct play carries index + 1 and its finish ends in idle.
    Send(rx, Controller::kusMsgTriggerLine, &kuLineB, 4);
    // B is at index 1, so it is sent as 2. The shift leaves 0 free to mean that the line was not a
    // direct play.
    EXPECT_EQ(g_xPlayed.back().xPlay.m_uDirectIndex, 2u);
    Finish(rx, 2);
    EXPECT_EQ(rx.GetState(), Controller::STATE_IDLE);
    // A short payload is refused and changes nothing.
    EXPECT_TRUE(Send(rx, Controller::kusMsgTriggerLine, &kuLineB, 3));
    // The three plays are B after the toggle, B after the first interrupt and the direct play; the
    // 3-byte message adds none.
    EXPECT_EQ(g_xPlayed.size(), 3u);
}

TEST_F(DialogueControllerTest, RandomDelayWaitsBetweenTheBoundsOfGameTime)
{
    m_pxEvent->m_iPlaybackType = 1;
    Controller& rx = Make(9170, 1, {Line(kuLineA, 1, true), Line(kuLineB)});
    Access::SetDelays(rx, false, true, 2.0f, 5.0f);
    Trigger(rx);
    Finish(rx);
    // A continues, but the delay comes between the lines, so its finish leads to waiting and not
    // straight to B.
    ASSERT_EQ(rx.GetState(), Controller::STATE_WAITING);
    // The controller needs updates only to count the delay down, so it is on the list while
    // waiting and off it once B plays.
    EXPECT_TRUE(rx.IsOnUpdateableList());
    float const fDelay = rx.GetRemainingDelay();
    EXPECT_GE(fDelay, 2.0f);
    EXPECT_LE(fDelay, 5.0f);
    // With steps of 1 s the loop allows just enough updates to use up the delay: 3.4 s gives 1 + 3
    // = 4. If B came later than that, the check after the loop would fail.
    Tolva_TimersTestAccess::SetGameTime(1.0f);
    for (int i = 0; i < 1 + static_cast<int>(fDelay) && rx.GetState() == Controller::STATE_WAITING; ++i)
    {
        EXPECT_EQ(g_xPlayed.size(), 1u);
        rx.Update();
    }
    EXPECT_EQ(PlayedHashes(), (std::vector<unsigned int>{kuLineA, kuLineB}));
    EXPECT_FALSE(rx.IsOnUpdateableList());
}

TEST_F(DialogueControllerTest, TheRecordRoundTripsAndRefusesCountsBeyondItsBytes)
{
    Controller& rx = Make(9180, 1, {Line(kuLineA, 4, true, 1.5f), Line(kuLineB)});
    Tolva_TimersTestAccess::SetServerAbsoluteTime(20.0f);
    Trigger(rx);
    Finish(rx);
    Tolva_Chunk_Memory_Stream xOut(1024u);
    rx.WriteToChunkStream(xOut);
    // Three different clocks tell the cases apart: 20 at the save, 100 at the read and 110 at the
    // post-load step. Only a time rebuilt at the last step gives 110 - 0 = 110.
    Tolva_TimersTestAccess::SetServerAbsoluteTime(100.0f);
    Controller& rxCopy = *static_cast<Controller*>(Controller::Create(9181));
    {
        Tolva_Chunk_Memory_Stream xIn(xOut.GetBuffer(), xOut.GetPosition());
        ASSERT_TRUE(rxCopy.ReadFromChunkStream(xIn));
    }
    ASSERT_EQ(rxCopy.GetNumLines(), 2u);
    EXPECT_EQ(rxCopy.GetLines()[0].m_ucWeight, 4u);
    EXPECT_FLOAT_EQ(rxCopy.GetLines()[0].m_fDelay, 1.5f);
    EXPECT_TRUE(rxCopy.GetLines()[0].m_bValid);
    EXPECT_EQ(rxCopy.GetState(), Controller::STATE_WAITING);
    EXPECT_FLOAT_EQ(rxCopy.GetRemainingDelay(), 1.5f);
    // The last trigger time (0 s before the save) is placed on the server
    // clock of the post-load step, not of the read.
    Tolva_TimersTestAccess::SetServerAbsoluteTime(110.0f);
    rxCopy.PostLoadInitialise();
    EXPECT_FLOAT_EQ(rxCopy.GetLastTriggerTime(), 110.0f);
    EXPECT_EQ(rxCopy.GetNumMappings(), 1u);

    // Every cut is refused; a line count far past the bytes is refused
    // before anything is allocated for it.
    for (unsigned int uCut = 1; uCut < 60; uCut += 7)
    {
        // The cuts run 1, 8, 15 up to 57, each on a fresh controller (9201 to 9257), so no read
        // can lean on what an earlier one left behind.
        Controller& rxShort = *static_cast<Controller*>(Controller::Create(9200 + uCut));
        Tolva_Chunk_Memory_Stream xIn(xOut.GetBuffer(), xOut.GetPosition() - uCut);
        EXPECT_FALSE(rxShort.ReadFromChunkStream(xIn)) << uCut;
        // Even with one byte missing at the very end, when the lines themselves are complete, none
        // may remain in the controller.
        EXPECT_EQ(rxShort.GetNumLines(), 0u);
    }
}

TEST_F(DialogueControllerTest, OlderRecordsReadWithoutDelayOrTriggerStateAndHugeCountsAreRefused)
{
    // Controller version 1 with lines of version 1: no delays, no trigger
    // state; then the same head naming far more lines than follow.
    for (uint32_t uLines : {2u, 0x40000000u})
    {
        Tolva_Chunk_Memory_Stream xOut(512u);
        Controller const xBase(9190u);
        // The qualified call writes only the base class part and bypasses the controller's own
        // override, so the rest can be written by hand in the older layout.
        xBase.Tolva_ServerEntity_Activatable::WriteToChunkStream(xOut);
        // The type of each literal sets how many bytes it takes in the record: 1 and -1 are ints,
        // false is a bool, 0.0f is a float. Changing a literal's type would move the fields after
        // it.
        xOut << 1 << false << false << 0.0f << 0.0f << m_pxEvent->GetNameHash() << -1 << 0.0f << 1 << uLines;
        for (unsigned int uHash : {kuLineA, kuLineB})
            xOut << 1 << uHash << static_cast<unsigned short>(0xFFFF) << static_cast<unsigned short>(0xFFFF)
                 << static_cast<unsigned char>(2) << true << false;
        xOut << 0u;
        // Each pass needs its own guid: 9191 for the good record and 9192 for the one naming
        // 0x40000000 lines, of which only two follow.
        Controller& rx = *static_cast<Controller*>(Controller::Create(9191 + (uLines == 2u ? 0u : 1u)));
        Tolva_Chunk_Memory_Stream xIn(xOut.GetBuffer(), xOut.GetPosition());
        if (uLines != 2u)
        {
            EXPECT_FALSE(rx.ReadFromChunkStream(xIn));
            EXPECT_EQ(rx.GetNumLines(), 0u);
            continue;
        }
        ASSERT_TRUE(rx.ReadFromChunkStream(xIn));
        ASSERT_EQ(rx.GetNumLines(), 2u);
        EXPECT_EQ(rx.GetLines()[1].m_uLineHash, kuLineB);
        EXPECT_EQ(rx.GetLines()[1].m_fDelay, 0.0f);
        EXPECT_TRUE(rx.GetLines()[1].m_bValid);
        // What the old record lacks reads as never triggered: the probability gate is still to be
        // passed and the last trigger time is -1.
        EXPECT_TRUE(rx.IsTriggerProbabilityPending());
        EXPECT_EQ(rx.GetLastTriggerTime(), -1.0f);
    }
}

TEST_F(DialogueControllerTest, WithoutItsEventNothingPlaysAndALoadedRunReturnsToIdle)
{
    Controller& rx = Make(9195, 1, {Line(kuLineA, 1, true)});
    Trigger(rx);
    Tolva_Chunk_Memory_Stream xOut(1024u);
    rx.WriteToChunkStream(xOut);
    // The record was written while A played and still carries the event's hash, but now no event
    // answers to it. From here on only the copy may be used, as the first controller and m_pxEvent
    // point at the event that was shut down.
    Tolva_Dialogue_Storage::Shutdown();
    Controller& rxCopy = *static_cast<Controller*>(Controller::Create(9196));
    Tolva_Chunk_Memory_Stream xIn(xOut.GetBuffer(), xOut.GetPosition());
    ASSERT_TRUE(rxCopy.ReadFromChunkStream(xIn));
    rxCopy.SetEntityActive(true);
    EXPECT_EQ(rxCopy.GetEvent(), nullptr);
    EXPECT_EQ(rxCopy.GetNumMappings(), 0u);
    // The playing state itself survives the read without the event. It is the finish that returns
    // the controller to idle, although A is marked to continue.
    EXPECT_EQ(rxCopy.GetState(), Controller::STATE_PLAYING);
    Finish(rxCopy);
    EXPECT_EQ(rxCopy.GetState(), Controller::STATE_IDLE);
    Trigger(rxCopy);
    // The one play is from the first controller before the save; neither loading the playing state
    // nor the last trigger added another.
    EXPECT_EQ(g_xPlayed.size(), 1u);
}
} // namespace Tolva_ServerEntity_DialogueController_Test
