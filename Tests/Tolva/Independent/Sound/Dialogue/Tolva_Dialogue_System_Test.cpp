// The dialogue system: who may speak over whom, when lines end and say so,
// the messages, the calls kept while the audio task runs, events' line
// choice and timing, and lines restored from a checkpoint.
#include "StandIn/AudioToolbox/AT_AudioFile.h"
#include "Tests/Tolva/Independent/Core/Tolva_TimersTestAccess.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Memory_Stream.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_SaveBlock_Stream.h"
#include "Tolva/Independent/ChunkSystem/Tolva_SaveBlock.h"
#include "Tolva/Independent/Core/Resources/Tolva_Resource_System.h"
#include "Tolva/Independent/Core/Tolva_RecordReader.h"
#include "Tolva/Independent/GUIMenu/Tolva_GUIMenu_Trigger.h"
#include "Tolva/Independent/Interface/Tolva_CommandConsole.h"
#include "Tolva/Independent/Network/Tolva_Message.h"
#include "Tolva/Independent/Network/Tolva_Network.h"
#include "Tolva/Independent/Sound/Dialogue/Tolva_Dialogue_ActiveEvent.h"
#include "Tolva/Independent/Sound/Dialogue/Tolva_Dialogue_ActiveLine.h"
#include "Tolva/Independent/Sound/Dialogue/Tolva_Dialogue_Event.h"
#include "Tolva/Independent/Sound/Dialogue/Tolva_Dialogue_Event_Template.h"
#include "Tolva/Independent/Sound/Dialogue/Tolva_Dialogue_Line.h"
#include "Tolva/Independent/Sound/Dialogue/Tolva_Dialogue_Line_Template.h"
#include "Tolva/Independent/Sound/Dialogue/Tolva_Dialogue_Storage.h"
#include "Tolva/Independent/Sound/Dialogue/Tolva_Dialogue_Subtitles.h"
#include "Tolva/Independent/Sound/Dialogue/Tolva_Dialogue_System.h"
#include "Tolva/Independent/Sound/Tolva_Audio_System.h"
#include "Tolva/Independent/Sound/Tolva_Audio_Systems_Manager.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

namespace tolva_dialogue_system_test
{
// Drives the dialogue system by requests, messages and updates, and judges it by handles, line
// states and the notifications it sends. The fixture brings up resources, audio with one generated
// wave, a network in the server role and a small set of lines and templates. Its helpers then
// submit requests, and Step runs the updates that move lines and events on. Finish notifications
// wait in a queue until an update sends them through the network to RecordServer, which stores
// them in g_xFinished. Nearly all of this state is static, so the order of set-up and tear-down
// matters and each test starts from an empty system.
constexpr unsigned int kuBank = 0x5B72u;
constexpr unsigned int kuNotify = 0; // the server: the test's handler sees it

struct Finished
{
    int m_iValue;
    // The tests meet three reasons: 0 for a line that ended by itself, 1 for a line displaced by a
    // newer request, 2 for a request that was refused.
    int m_iReason;
};
std::vector<Finished> g_xFinished;

bool RecordServer(Tolva_Message const* pxMessage)
{
    // The size is checked before the copies because both words, 8 bytes in all, are read from the
    // payload: the value first, the reason after it.
    if (pxMessage->usMsgID == Tolva_Dialogue_System::kusMsgFinished && pxMessage->uDataSize >= 8)
    {
        Finished xFinished{};
        std::memcpy(&xFinished.m_iValue, pxMessage->pData, 4);
        std::memcpy(&xFinished.m_iReason, static_cast<unsigned char const*>(pxMessage->pData) + 4, 4);
        g_xFinished.push_back(xFinished);
    }
    return true;
}
bool Ignore(Tolva_Message const*) { return true; }

class Tolva_Dialogue_SystemTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        g_xFinished.clear();
        Tolva_Resource_System::Initialise();
        Tolva_Resource_System::CreateResourceBank(kuBank, "Dialogue", 2);
        Tolva_Audio_System::Initialise();
        // 4000 samples at 22050 Hz last about 0.18 s. The samples are a constant level, as the
        // tests only need a wave that loads and gets a voice, not a particular sound.
        std::vector<int16_t> aiSamples(4000, 1000);
        std::vector<uint8_t> aucWave = AT::StandIn_WriteIMA4CAF(aiSamples.data(), aiSamples.size(), 22050.0);
        Tolva_Chunk_Memory_Stream xStream(static_cast<void const*>(aucWave.data()), unsigned(aucWave.size()));
        // A failed assertion here skips the test body but still runs TearDown, so TearDown must
        // cope with a fixture whose network and dialogue system were not started.
        ASSERT_TRUE(Tolva_Audio_System::LoadWave(xStream, unsigned(aucWave.size()), 0, 0, "Voice"));
        Tolva_Network::Initialise(false, true, &Ignore, &Ignore, 1, 1, 1, nullptr);
        Tolva_Network::SetProjectServerMessageHandler(&RecordServer);
        Tolva_Dialogue_System::Initialise();
        bool bExists = false;
        m_pxTemplate = Tolva_Dialogue_Storage::CreateEventTemplate("Default", bExists);
        // Assigned, not added, so the default flags are gone. Voice-over lines aren't placed in
        // the world, which spares most tests a position and a listener; the two distance tests put
        // the default flags back.
        m_pxTemplate->m_uFlags = Tolva_Dialogue_Event_Template::FLAG_VOICE_OVER;
        Tolva_Dialogue_Storage::CreateLineTemplate("Default", bExists);
        m_pxBypass = Tolva_Dialogue_Storage::CreateEventTemplate("Bypass", bExists);
        m_pxBypass->m_uFlags = Tolva_Dialogue_Event_Template::FLAG_VOICE_OVER | Tolva_Dialogue_Event_Template::FLAG_BYPASS_PRIORITY;
        for (char const* szName : {"L0", "L1", "L2", "MUTE"})
        {
            Tolva_Dialogue_Line* pxLine = Tolva_Dialogue_Storage::CreateLine(szName, bExists);
            // L0 to L2 share the loaded wave. MUTE names a wave that was not loaded, so it gets no
            // voice and is over as soon as it is played, which gives the tests a line that
            // finishes without waiting.
            pxLine->m_uStreamHash = Tolva_GetHashID(std::strcmp(szName, "MUTE") == 0 ? "NoSuchWave" : "Voice");
            pxLine->m_xDefaultText = L"Halt!";
            pxLine->m_fDuration = 1.0f;
        }
        // Game time is the length of each update, here 0.1 s, and it runs down line durations and
        // event delays. The pre-play wait follows the local unscaled time instead, so a test can
        // move one clock and leave the other.
        Tolva_TimersTestAccess::SetGameTime(0.1f);
        Tolva_TimersTestAccess::SetLocalUnscaledTime(0.0f);
    }
    void TearDown() override
    {
        // The dialogue system goes first, while the audio and the network that its lines and
        // notifications use are still up.
        Tolva_Dialogue_System::Shutdown();
        Tolva_Dialogue_System::SetProjectCreateActiveLine(nullptr);
        Tolva_Network::SetProjectServerMessageHandler(nullptr);
        // A shut-down network keeps its role: the reset makes this machine
        // no server again for the tests that follow.
        Tolva_Network::Test_Reset();
        Tolva_Audio_System::Shutdown();
        Tolva_Resource_System::DestroyAllResourceBanks();
        Tolva_Resource_System::Shutdown();
        Tolva_TimersTestAccess::SetGameTime(0.0f);
    }

    static Tolva_Dialogue_Line const* Line(char const* szName) { return Tolva_Dialogue_Storage::FindLine(Tolva_GetHashID(szName)); }

    // With bHeld false no handle pointer is passed, which makes the line a released one: nobody
    // has to give it back, and the result stays at -2. With bHeld true a negative result means
    // refused. The pointer is to a local variable, so the handle has to be written before the call
    // returns.
    static int PlayLine(char const* szName, unsigned int uSpeaker, unsigned char ucPriority, bool bHeld = true,
                        char const* szTemplate = "Default", int iValue = 7)
    {
        int iHandle = -2;
        Tolva_Dialogue_PlayLineParams xParams;
        xParams.m_pxLine = Line(szName);
        xParams.m_uSpeakerGuid = uSpeaker;
        xParams.m_piHandle = bHeld ? &iHandle : nullptr;
        xParams.m_uNotificationGuid = kuNotify;
        xParams.m_iNotificationValue = iValue;
        xParams.m_ucPriority = ucPriority;
        xParams.m_uTemplateHash = Tolva_GetHashID(szTemplate);
        Tolva_Dialogue_System::PlayLine(xParams);
        return iHandle;
    }

    // The record is looked up by name, and tests ask for the same name again with other values.
    // Emptying the entries first leaves exactly uLines of them. Entries from the third on all use
    // L2.
    static Tolva_Dialogue_Event* MakeEvent(char const* szName, int iType, unsigned int uLines, unsigned char ucPriority = 100)
    {
        bool bExists = false;
        Tolva_Dialogue_Event* pxEvent = Tolva_Dialogue_Storage::CreateEvent(szName, bExists);
        pxEvent->m_iPlaybackType = iType;
        pxEvent->m_ucPriority = ucPriority;
        pxEvent->m_xEventLines.clear();
        for (unsigned int u = 0; u < uLines; ++u)
        {
            Tolva_Dialogue_EventLine xEntry;
            xEntry.m_uLineHash = Tolva_GetHashID(u == 0 ? "L0" : u == 1 ? "L1" : "L2");
            pxEvent->m_xEventLines.push_back(xEntry);
        }
        // The shuffle order depends on the number of entries, so it is built only after they are
        // all in place.
        pxEvent->CreateShuffle();
        return pxEvent;
    }

    // Unlike PlayLine this takes neither priority nor template: both are set on the event's
    // record, so a test changes them there before playing.
    static int PlayEvent(Tolva_Dialogue_Event const* pxEvent, unsigned int uSpeaker, bool bHeld = true)
    {
        int iHandle = -2;
        Tolva_Dialogue_PlayEventParams xParams;
        xParams.m_pxEvent = pxEvent;
        xParams.m_uSpeakerGuid = uSpeaker;
        xParams.m_uNotificationGuid = kuNotify;
        xParams.m_piHandle = bHeld ? &iHandle : nullptr;
        Tolva_Dialogue_System::PlayEvent(xParams);
        return iHandle;
    }

    static void Step(unsigned int uFrames = 1)
    {
        for (unsigned int u = 0; u < uFrames; ++u)
            Tolva_Dialogue_System::Update();
    }

    Tolva_Dialogue_Event_Template* m_pxTemplate = nullptr;
    Tolva_Dialogue_Event_Template* m_pxBypass = nullptr;
};

// One speaker, two requests: what the second does to the first.
TEST_F(Tolva_Dialogue_SystemTest, PriorityDecidesWhoSpeaks)
{
    enum Kind
    {
        LINE,
        EVENT,
    };
    struct Case
    {
        Kind m_eFirst;
        unsigned char m_ucFirst;
        Kind m_eSecond;
        unsigned char m_ucSecond;
        char const* m_szTemplate;
        bool m_bSecondPlays;
        bool m_bFirstGoes;
        std::vector<int> m_xReasons; // notifications, in order
    };
    // The kind of the newcomer settles a tie, not the kind that is speaking. A line at 100
    // displaces a line or an event at 100, while an event at 100 is refused by either. Only a
    // displaced line reports reason 1; a displaced event adds nothing to the list, and a refused
    // request of either kind reports 2.
    Case const axCases[] = {
        {LINE, 100, LINE, 100, "Default", true, true, {1}},   // equal: the newcomer wins
        {LINE, 100, LINE, 99, "Default", false, false, {2}},
        {LINE, 50, LINE, 100, "Default", true, true, {1}},
        {EVENT, 100, LINE, 100, "Default", true, true, {}},   // a destroyed event says nothing
        {EVENT, 101, LINE, 100, "Default", false, false, {2}},
        {EVENT, 100, EVENT, 100, "Default", false, false, {2}}, // equal: the player keeps it
        {EVENT, 50, EVENT, 100, "Default", true, true, {}},
        {LINE, 100, EVENT, 100, "Default", false, false, {2}},
        {LINE, 50, EVENT, 100, "Default", true, true, {1}},
        {LINE, 200, LINE, 0, "Bypass", true, false, {}},      // flag 0x200: no check at all
    };
    for (Case const& rxCase : axCases)
    {
        SCOPED_TRACE(testing::Message() << int(rxCase.m_eFirst) << "/" << int(rxCase.m_ucFirst) << " then "
                                        << int(rxCase.m_eSecond) << "/" << int(rxCase.m_ucSecond));
        // Clearing discards notifications still queued by the previous case; otherwise they would
        // be sent by this case's Step and counted among its reasons.
        Tolva_Dialogue_System::StopAll(true);
        g_xFinished.clear();
        Tolva_Dialogue_Event* pxFirst = MakeEvent("E_FIRST", Tolva_Dialogue_Event::PLAYBACK_SEQUENTIAL, 1, rxCase.m_ucFirst);
        Tolva_Dialogue_Event* pxSecond = MakeEvent("E_SECOND", Tolva_Dialogue_Event::PLAYBACK_SEQUENTIAL, 1, rxCase.m_ucSecond);
        pxFirst->m_uTemplateHash = pxSecond->m_uTemplateHash = Tolva_GetHashID(rxCase.m_szTemplate);
        int const iFirst = rxCase.m_eFirst == LINE ? PlayLine("L0", 5, rxCase.m_ucFirst) : PlayEvent(pxFirst, 5);
        ASSERT_GE(iFirst, 0);
        // The first request must really be speaking, because one that has already finished
        // wouldn't contest the second.
        ASSERT_TRUE(Tolva_Dialogue_System::IsPlaying(iFirst));
        // Only the second line gets the case's template; the first one is played with "Default".
        // In the last row it is therefore the newcomer's flag that skips the check, and both lines
        // go on, 0 beside 200.
        int const iSecond = rxCase.m_eSecond == LINE ? PlayLine("L1", 5, rxCase.m_ucSecond, true, rxCase.m_szTemplate)
                                                     : PlayEvent(pxSecond, 5);
        EXPECT_EQ(iSecond >= 0, rxCase.m_bSecondPlays);
        // (A freed handle is the next one given, so count what is left.)
        EXPECT_EQ(Tolva_Dialogue_System::GetNumActiveHandles(), (rxCase.m_bFirstGoes ? 0u : 1u) + (rxCase.m_bSecondPlays ? 1u : 0u));
        // One update is enough to send the queue and too short for a playing line to end, as it
        // only takes the line from intro to pre-play. No reason 0 can slip in.
        Step();
        std::vector<int> xReasons;
        for (Finished const& rxFinished : g_xFinished)
            xReasons.push_back(rxFinished.m_iReason);
        EXPECT_EQ(xReasons, rxCase.m_xReasons);
    }
}

// A different speaker never competes; a missing event record is passed
// over alone, so a later playing event still holds its speaker.
TEST_F(Tolva_Dialogue_SystemTest, AnEventWithoutItsRecordIsSkippedAlone)
{
    Tolva_Dialogue_Event* pxGone = MakeEvent("E_GONE", Tolva_Dialogue_Event::PLAYBACK_SEQUENTIAL, 1, 100);
    Tolva_Dialogue_Event* pxHeld = MakeEvent("E_HELD", Tolva_Dialogue_Event::PLAYBACK_SEQUENTIAL, 1, 200);
    // The event that loses its record is started first, so that a search in order of starting
    // comes to it before the one that holds speaker 6. If the search gave up there, the line at
    // 100 would get past the event at 200.
    int const iGone = PlayEvent(pxGone, 5);
    int const iHeld = PlayEvent(pxHeld, 6);
    ASSERT_GE(iGone, 0);
    ASSERT_GE(iHeld, 0);
    // The first event's record goes (as with its bank).
    Tolva_Dialogue_System::GetActiveEvent(iGone)->m_xSaved.m_uEventHash = Tolva_GetHashID("E_NOWHERE");
    EXPECT_LT(PlayLine("L1", 6, 100), 0);  // speaker 6 still belongs to the priority-200 event
    EXPECT_TRUE(Tolva_Dialogue_System::IsPlaying(iHeld));
    EXPECT_GE(PlayLine("L2", 7, 1), 0);     // nobody holds speaker 7
}

// Released lines end, and say so, in the update in which they stop; a held
// one waits for its handle to come back.
TEST_F(Tolva_Dialogue_SystemTest, ReleasedLinesEndAtTheUpdateHeldOnesWait)
{
    int iHeld = PlayLine("MUTE", 5, 100, true, "Default", 11); // no wave: ends at once
    PlayLine("MUTE", 6, 100, false, "Default", 12);
    ASSERT_GE(iHeld, 0);
    // Both lines have already stopped, yet both keep their slots: ending, notifying and freeing
    // are the work of the next update.
    EXPECT_EQ(Tolva_Dialogue_System::GetNumActiveHandles(), 2u);
    EXPECT_FALSE(Tolva_Dialogue_System::IsPlaying(iHeld));
    Step();
    ASSERT_EQ(g_xFinished.size(), 1u);
    EXPECT_EQ(g_xFinished[0].m_iValue, 12);
    EXPECT_EQ(g_xFinished[0].m_iReason, 0);
    EXPECT_EQ(Tolva_Dialogue_System::GetNumActiveHandles(), 1u);
    // Giving the handle back resets the caller's variable at once, but the line itself goes, and
    // reports value 11, only in the following Step.
    Tolva_Dialogue_System::FinishedWithHandle(iHeld);
    EXPECT_EQ(iHeld, -1);
    Step();
    ASSERT_EQ(g_xFinished.size(), 2u);
    EXPECT_EQ(g_xFinished[1].m_iValue, 11);
    EXPECT_EQ(Tolva_Dialogue_System::GetNumActiveHandles(), 0u);

    // A finished line kept by its handle holds its speaker no longer.
    int const iKept = PlayLine("MUTE", 9, 255);
    Step();
    EXPECT_NE(Tolva_Dialogue_System::GetActiveLine(iKept), nullptr);
    EXPECT_GE(PlayLine("L0", 9, 0), 0);
}

TEST_F(Tolva_Dialogue_SystemTest, StopAllDiscardsOnlyWhenAsked)
{
    // The console's command discards.
    Tolva_CommandConsole::EarlyInitialise();
    // SetUp initialised the dialogue system before this test started the console, so it is
    // initialised again here, ahead of running its command.
    Tolva_Dialogue_System::Initialise();
    PlayLine("L0", 5, 100);
    bool bResult = false;
    EXPECT_TRUE(Tolva_CommandConsole::Execute(L"Audio.Dialogue.StopAll", &bResult));
    EXPECT_TRUE(bResult);
    EXPECT_EQ(Tolva_Dialogue_System::GetNumActiveHandles(), 0u);
    EXPECT_EQ(Tolva_Dialogue_System::GetNumQueuedNotifications(), 0u);

    for (bool const bClear : {true, false})
    {
        SCOPED_TRACE(bClear);
        g_xFinished.clear();
        PlayLine("L0", 5, 100);
        PlayLine("L1", 6, 100);
        Tolva_Dialogue_System::StopAll(bClear);
        EXPECT_EQ(Tolva_Dialogue_System::GetNumActiveHandles(), 0u);
        // Without clearing, each of the two stopped lines leaves one notification behind. The
        // lines are gone at once, but the handler sees the notifications only after the Step.
        EXPECT_EQ(Tolva_Dialogue_System::GetNumQueuedNotifications(), bClear ? 0u : 2u);
        Step();
        EXPECT_EQ(g_xFinished.size(), bClear ? 0u : 2u);
    }
    Tolva_CommandConsole::Shutdown(); // the next test starts its own console
}

// A line goes intro, pre-play, playing; its voice, subtitle and the wait of
// flag 0x800 come with it.
TEST_F(Tolva_Dialogue_SystemTest, ALineWalksItsStatesAndShowsItsSubtitle)
{
    m_pxTemplate->m_uFlags |= Tolva_Dialogue_Event_Template::FLAG_PRE_PLAY_DELAY;
    int const iHandle = PlayLine("L0", 5, 100);
    // The pointer is followed through several updates. That works because the line is held by its
    // handle; a released line could be freed by an update once it stops.
    Tolva_Dialogue_ActiveLine const* pxLine = Tolva_Dialogue_System::GetActiveLine(iHandle);
    ASSERT_NE(pxLine, nullptr);
    EXPECT_EQ(pxLine->GetState(), Tolva_Dialogue_ActiveLine::STATE_INTRO);
    // The voice is already there in the intro, so it is made when the line is played and not when
    // it reaches the playing state.
    EXPECT_NE(Tolva_Audio_System::GetVoice(pxLine->GetVoice()), nullptr);
    Step();
    EXPECT_EQ(pxLine->GetState(), Tolva_Dialogue_ActiveLine::STATE_PRE_PLAY);
    // Game time still adds 0.1 s per update, but it doesn't shorten this wait. Only the unscaled
    // time does: 0.05 s is too early, 0.1 s is just enough.
    Tolva_TimersTestAccess::SetLocalUnscaledTime(0.05f);
    Step();
    EXPECT_EQ(pxLine->GetState(), Tolva_Dialogue_ActiveLine::STATE_PRE_PLAY); // 0.1 s not yet up
    Tolva_TimersTestAccess::SetLocalUnscaledTime(0.1f);
    Step();
    EXPECT_EQ(pxLine->GetState(), Tolva_Dialogue_ActiveLine::STATE_PLAYING);
    // After this the line has had a full update in its playing state, and its subtitle must be up
    // by then.
    Step();
    EXPECT_EQ(Tolva_Dialogue_Subtitles::GetNumSubtitleInstances(), 1u);
    EXPECT_TRUE(Tolva_Dialogue_Subtitles::IsActiveSubtitleInstance(pxLine->GetSubtitleHandle()));
}

// Far from the listener a placed line plays silently for its duration: no
// voice, no subtitle.
TEST_F(Tolva_Dialogue_SystemTest, AFarLinePlaysSilentlyForItsDuration)
{
    m_pxTemplate->m_uFlags = Tolva_Dialogue_Event_Template::kuDefaultFlags; // placed
    Tolva_Audio_System::GetListener(0)->SetPosition(Tolva_Vector_3());
    Tolva_Dialogue_ActiveLine* pxLine = Tolva_Dialogue_System::AllocateNewActiveLine(true);
    ASSERT_NE(pxLine, nullptr);
    // The position has to be set before Play, since Play compares it with the listener to decide
    // between a voice and silence. 6 m beyond the outer radius is past the 5 m margin.
    pxLine->SetPosition(Tolva_Vector_3(m_pxTemplate->m_fOuterRadius + 6.0f, 0.0f, 0.0f));
    // Playing the line directly skips the priority check that PlayLine makes. The guid 999 stands
    // for no particular speaker, as in the mapping lists further down.
    pxLine->Play(Tolva_GetHashID("L0"), 999, Tolva_GetHashID("Default"));
    EXPECT_TRUE(pxLine->IsSilent());
    EXPECT_EQ(Tolva_Audio_System::GetVoice(pxLine->GetVoice()), nullptr);
    // A quarter second is exact in binary, so four updates use up the 1 s duration without a
    // rounding remainder and the state changes can be pinned to single steps.
    Tolva_TimersTestAccess::SetGameTime(0.25f);
    Step(3); // intro, pre-play, playing (0.75 s left)
    EXPECT_EQ(pxLine->GetState(), Tolva_Dialogue_ActiveLine::STATE_PLAYING);
    // Two more updates take the 0.75 s down to 0.25 s, so the line must still be playing. The next
    // one reaches 0 and moves it to the outro, and one more ends it.
    Step(2);
    EXPECT_EQ(pxLine->GetState(), Tolva_Dialogue_ActiveLine::STATE_PLAYING);
    EXPECT_EQ(Tolva_Dialogue_Subtitles::GetNumSubtitleInstances(), 0u);
    Step();
    EXPECT_EQ(pxLine->GetState(), Tolva_Dialogue_ActiveLine::STATE_OUTRO);
    Step();
    EXPECT_FALSE(pxLine->IsPlaying());
}

TEST_F(Tolva_Dialogue_SystemTest, ARestoredLineStartsAgainFromItsIntro)
{
    int const iHandle = PlayLine("L0", 5, 100);
    Step(4);
    Tolva_Dialogue_ActiveLine const* pxPlaying = Tolva_Dialogue_System::GetActiveLine(iHandle);
    ASSERT_EQ(pxPlaying->GetState(), Tolva_Dialogue_ActiveLine::STATE_PLAYING);
    Tolva_SaveBlock xBlock(1024);
    Tolva_Chunk_SaveBlock_Stream xOut(&xBlock);
    pxPlaying->WriteToChunkStream(xOut);
    // The first line is removed once it has been written, so pxPlaying must not be used from here
    // on. It also leaves the restored line as the only one, which makes the subtitle count below
    // meaningful.
    Tolva_Dialogue_System::StopAll(true);

    Tolva_Dialogue_ActiveLine* pxRestored = Tolva_Dialogue_System::AllocateNewActiveLine(true);
    Tolva_Chunk_SaveBlockReader_Stream xIn(&xBlock);
    char acMagic[Tolva_SaveBlock_Base::kMagicSize];
    // The block starts with its magic bytes, and the record reader expects to begin at the first
    // record, so they are read off the stream first.
    ASSERT_EQ(xIn.Read(sizeof acMagic, acMagic), sizeof acMagic);
    Tolva_RecordReader xReader(xIn);
    ASSERT_TRUE(pxRestored->ReadFromChunkStream(xReader));
    EXPECT_EQ(pxRestored->GetState(), Tolva_Dialogue_ActiveLine::STATE_RESTORED);
    EXPECT_EQ(Tolva_Audio_System::GetVoice(pxRestored->GetVoice()), nullptr);
    // Reading only brings back the data; the voice is asked for in the first update. Although the
    // line was saved while playing, it goes back to the intro, and three further updates take it
    // through pre-play to playing with a subtitle.
    Step();
    EXPECT_EQ(pxRestored->GetState(), Tolva_Dialogue_ActiveLine::STATE_INTRO);
    EXPECT_NE(Tolva_Audio_System::GetVoice(pxRestored->GetVoice()), nullptr);
    Step(3);
    EXPECT_EQ(pxRestored->GetState(), Tolva_Dialogue_ActiveLine::STATE_PLAYING);
    EXPECT_EQ(Tolva_Dialogue_Subtitles::GetNumSubtitleInstances(), 1u);
}

// The dialogue messages: short payloads are dropped; lines that exist play
// and stop; unknown ones do nothing.
TEST_F(Tolva_Dialogue_SystemTest, MessagesPlayAndStopLinesAndShortOnesAreDropped)
{
    struct Case
    {
        unsigned short m_usID;
        unsigned int m_uNeeded;
    };
    // Each pair is a message number and the fewest payload bytes it accepts. The loop offers one
    // byte less, for example 23 for message 217.
    Case const axCases[] = {{74, 4}, {75, 4}, {217, 24}, {218, 4}, {224, 20}, {225, 4}};
    unsigned int auPayload[6] = {Tolva_GetHashID("L0"), 5, 100, 0, Tolva_GetHashID("Default"), 3};
    for (Case const& rxCase : axCases)
    {
        SCOPED_TRACE(rxCase.m_usID);
        Tolva_Message xMessage;
        xMessage.usMsgID = rxCase.m_usID;
        // The pointer leads to the full 24 bytes every time, so the stated size alone can be the
        // cause of the refusal.
        xMessage.pData = auPayload;
        xMessage.uDataSize = rxCase.m_uNeeded - 1;
        EXPECT_FALSE(Tolva_Dialogue_System::HandleMessage(&xMessage));
        EXPECT_EQ(Tolva_Dialogue_System::GetNumActiveHandles(), 0u);
    }
    Tolva_Message xPlay;
    xPlay.usMsgID = 74;
    xPlay.pData = auPayload;
    xPlay.uDataSize = 4;
    EXPECT_TRUE(Tolva_Dialogue_System::HandleMessage(&xPlay));
    ASSERT_EQ(Tolva_Dialogue_System::GetNumActiveHandles(), 1u);
    // Message 74 carries just the line's hash. The line therefore plays for guid 999 and is
    // released from the start, as the sender gets no handle to give back.
    EXPECT_EQ(Tolva_Dialogue_System::s_apxActiveLines[0]->GetSpeaker(), 999u);
    EXPECT_TRUE(Tolva_Dialogue_System::s_apxActiveLines[0]->IsReleased());

    // 224 from speaker 5 at priority 100 replaces it only for speaker 5.
    Tolva_Message xGraph = xPlay;
    xGraph.usMsgID = 224;
    xGraph.uDataSize = 20;
    xGraph.uEntityGuid = kuNotify;
    // Message 224 reads the line, speaker 5 and priority 100 from the first three words and is
    // given the template's hash in the fourth, so the shared payload is changed before it is sent.
    auPayload[3] = Tolva_GetHashID("Default");
    auPayload[4] = 9;
    EXPECT_TRUE(Tolva_Dialogue_System::HandleMessage(&xGraph));
    EXPECT_EQ(Tolva_Dialogue_System::GetNumActiveHandles(), 2u);
    EXPECT_EQ(Tolva_Dialogue_System::s_apxActiveLines[1]->GetSpeaker(), 5u);

    // The copied message still points at auPayload, whose first word is the hash of L0. Both
    // active lines play L0, in slots 0 and 1, and one stop message ends just one of them, leaving
    // slot 0 empty.
    Tolva_Message xStop = xPlay;
    xStop.usMsgID = 225;
    EXPECT_TRUE(Tolva_Dialogue_System::HandleMessage(&xStop));
    EXPECT_EQ(Tolva_Dialogue_System::GetNumActiveHandles(), 1u); // the first match in slot order
    EXPECT_EQ(Tolva_Dialogue_System::s_apxActiveLines[0], nullptr);

    unsigned int uUnknown = Tolva_GetHashID("NO_SUCH_LINE");
    xPlay.pData = &uUnknown;
    // An unknown line still counts as handled and returns true; false is kept for payloads that
    // are too short.
    EXPECT_TRUE(Tolva_Dialogue_System::HandleMessage(&xPlay));
    EXPECT_EQ(Tolva_Dialogue_System::GetNumActiveHandles(), 1u);
}

// While the audio task runs, released requests, stops and messages wait
// (16 at most) and are applied at the next dialogue update.
class CallsDuringTheTask : public Tolva_Audio_Systems_Manager::Neighbours
{
public:
    void Run(char const* szStep, void (*pfnBuilt)()) override
    {
        if (std::strcmp(szStep, "Tolva_Dialogue_System::Update") == 0)
        {
            // Read before pfnBuilt is called, since that runs the dialogue update, which empties
            // the list of kept calls.
            m_uDeferredAtDialogue = Tolva_Dialogue_System::GetNumDeferredCalls();
            pfnBuilt();
            return;
        }
        if (std::strcmp(szStep, "Tolva_Sound_Event_System::Update") != 0)
            return;
        Tolva_Dialogue_PlayLineParams xParams;
        xParams.m_pxLine = Tolva_Dialogue_Storage::FindLine(Tolva_GetHashID("L0"));
        xParams.m_uTemplateHash = Tolva_GetHashID("Default");
        // One request more than fits, 17 with a limit of 16, so the last is dropped. No handle
        // pointer is set, because only released requests can wait. Guids 100 to 116 give every
        // request its own speaker, so none is lost to the priority check.
        for (unsigned int u = 0; u < Tolva_Dialogue_System::kuMaxDeferredCalls + 1; ++u)
        {
            xParams.m_uSpeakerGuid = 100 + u;
            Tolva_Dialogue_System::PlayLine(xParams);
        }
        m_uActiveDuringTask = Tolva_Dialogue_System::GetNumActiveHandles();
    }
    void SetOcclusionUpdates(bool) override {}

    unsigned int m_uDeferredAtDialogue = 0;
    // Starts at a value the test doesn't expect, so the 0 it checks for proves that the sound
    // event step ran and took the count.
    unsigned int m_uActiveDuringTask = 99;
};

TEST_F(Tolva_Dialogue_SystemTest, CallsDuringTheAudioTaskWaitForTheNextUpdate)
{
    CallsDuringTheTask xNeighbours;
    Tolva_Audio_Systems_Manager::SetNeighbours(&xNeighbours);
    Tolva_Audio_Systems_Manager::Initialise();
    // Just these two steps are asked for, and the sound events come before the dialogue; the kept
    // requests are therefore applied within the same manager update.
    Tolva_Audio_Systems_Manager::Update(Tolva_Audio_Systems_Manager::kuUpdateSoundEvents | Tolva_Audio_Systems_Manager::kuUpdateDialogue,
                                        false);
    Tolva_Audio_Systems_Manager::Shutdown();
    // xNeighbours lives on this test's stack, so the manager must let go of it before the test
    // returns.
    Tolva_Audio_Systems_Manager::SetNeighbours(nullptr);
    EXPECT_EQ(xNeighbours.m_uActiveDuringTask, 0u);
    EXPECT_EQ(xNeighbours.m_uDeferredAtDialogue, Tolva_Dialogue_System::kuMaxDeferredCalls);
    EXPECT_EQ(Tolva_Dialogue_System::GetNumDeferredCalls(), 0u);
    EXPECT_EQ(Tolva_Dialogue_System::GetNumActiveHandles(), Tolva_Dialogue_System::kuMaxDeferredCalls);
}

// Non-sequential picks never repeat the previous line; cyclic goes round.
TEST_F(Tolva_Dialogue_SystemTest, EventsPickLinesWithoutRepeats)
{
    struct Case
    {
        int m_iType;
        unsigned int m_uLines;
        bool m_bZeroWeights;
    };
    // Two entries are the tight case: avoiding a repeat then means strict alternation, also where
    // one shuffled order ends and the next begins. With all weights at 0 there is no total to draw
    // from, yet a valid line must still be picked.
    Case const axCases[] = {
        {Tolva_Dialogue_Event::PLAYBACK_CYCLIC, 3, false},
        {Tolva_Dialogue_Event::PLAYBACK_SHUFFLED, 3, false},
        {Tolva_Dialogue_Event::PLAYBACK_SHUFFLED, 2, false},
        {Tolva_Dialogue_Event::PLAYBACK_WEIGHTED_RANDOM, 3, true},
        {Tolva_Dialogue_Event::PLAYBACK_WEIGHTED_RANDOM, 2, false},
    };
    for (Case const& rxCase : axCases)
    {
        SCOPED_TRACE(testing::Message() << rxCase.m_iType << " with " << rxCase.m_uLines);
        Tolva_Dialogue_Event* pxEvent = MakeEvent("E_PICK", rxCase.m_iType, rxCase.m_uLines);
        for (Tolva_Dialogue_EventLine& rxEntry : pxEvent->m_xEventLines)
            rxEntry.m_ucWeight = rxCase.m_bZeroWeights ? 0 : 10;
        // The record is reused from case to case, so its memory of earlier picks is wiped; the
        // cyclic case needs its first pick to be entry 0.
        pxEvent->ResetInGameState();
        int iPrevious = -1;
        std::vector<int> xSeen(rxCase.m_uLines, 0);
        for (int i = 0; i < 40; ++i)
        {
            int const iPick = pxEvent->UpdateNextLineIndexToPlay();
            ASSERT_GE(iPick, 0);
            ASSERT_LT(iPick, int(rxCase.m_uLines));
            EXPECT_NE(iPick, iPrevious);
            // The cyclic order is fully determined: with 3 lines the picks run 0, 1, 2, 0, so pick
            // 7 must be entry 1.
            if (rxCase.m_iType == Tolva_Dialogue_Event::PLAYBACK_CYCLIC)
                EXPECT_EQ(iPick, i % int(rxCase.m_uLines));
            ++xSeen[unsigned(iPick)];
            iPrevious = iPick;
        }
        // Avoiding repeats alone would allow two lines to alternate for ever. Over 40 picks every
        // entry has to turn up at least once.
        for (int iCount : xSeen)
            EXPECT_GT(iCount, 0);
    }
}

// Sequential events play every entry with its delay; others play one line,
// or keep going with the between-lines flag; a start delay waits first.
TEST_F(Tolva_Dialogue_SystemTest, EventsPlayTheirLinesInTime)
{
    Tolva_Dialogue_Event* pxSequence = MakeEvent("E_SEQ", Tolva_Dialogue_Event::PLAYBACK_SEQUENTIAL, 2);
    // An entry's delay is waited out after its own line, before the next entry starts.
    pxSequence->m_xEventLines[0].m_fDelay = 0.5f;
    pxSequence->m_xEventLines[0].m_uLineHash = pxSequence->m_xEventLines[1].m_uLineHash = Tolva_GetHashID("MUTE");
    int const iSequence = PlayEvent(pxSequence, 5);
    Tolva_Dialogue_ActiveEvent const* pxActive = Tolva_Dialogue_System::GetActiveEvent(iSequence);
    ASSERT_NE(pxActive, nullptr);
    // Events take their handles from kiFirstEventHandle upwards, which keeps them apart from line
    // handles, though both go through calls such as IsPlaying.
    EXPECT_GE(iSequence, Tolva_Dialogue_System::kiFirstEventHandle);
    EXPECT_EQ(pxActive->m_xSaved.m_iCurrentLineIndex, 0);
    Tolva_TimersTestAccess::SetGameTime(0.3f);
    Step(); // the muted line is done: wait 0.5 s
    EXPECT_EQ(pxActive->GetState(), Tolva_Dialogue_ActiveEvent::kiStateWaiting);
    // The wait starts at 0.5 s when the muted line is found finished. This update leaves 0.2 s, so
    // the event still waits; the next uses that up and starts entry 1.
    Step();
    EXPECT_EQ(pxActive->GetState(), Tolva_Dialogue_ActiveEvent::kiStateWaiting);
    Step();
    EXPECT_EQ(pxActive->m_xSaved.m_iCurrentLineIndex, 1);
    // The second line is muted as well, so two updates are enough to end it and complete the
    // event, which has no third entry.
    Step(2);
    EXPECT_TRUE(pxActive->IsCompleted());

    Tolva_Dialogue_Event* pxOnce = MakeEvent("E_ONCE", Tolva_Dialogue_Event::PLAYBACK_CYCLIC, 1);
    pxOnce->m_xEventLines[0].m_uLineHash = Tolva_GetHashID("MUTE");
    pxOnce->m_fMinStartDelay = 0.2f;
    pxOnce->m_fMaxStartDelay = 0.4f;
    int const iOnce = PlayEvent(pxOnce, 6);
    Tolva_Dialogue_ActiveEvent const* pxDelayed = Tolva_Dialogue_System::GetActiveEvent(iOnce);
    EXPECT_EQ(pxDelayed->GetActiveLine(), nullptr);
    EXPECT_EQ(pxDelayed->GetState(), Tolva_Dialogue_ActiveEvent::kiStateWaiting);
    // The start delay lies between 0.2 and 0.4 s. One update of 0.3 s may or may not cover it, but
    // two make 0.6 s and always do, so the first entry has been started whatever delay was drawn.
    Step(2);
    EXPECT_EQ(pxDelayed->m_xSaved.m_iCurrentLineIndex, 0);
    Step();
    EXPECT_TRUE(pxDelayed->IsCompleted());

    pxOnce->m_fMaxStartDelay = 0.0f;
    // Now the event picks again after each line instead of completing. Its one muted line ends at
    // once and the replay delay is 0, so six updates give it ample chance to stop by mistake.
    pxOnce->m_bBetweenLines = true;
    pxOnce->m_fReplayDelay = 0.0f;
    int const iLoop = PlayEvent(pxOnce, 7);
    Tolva_Dialogue_ActiveEvent const* pxLoop = Tolva_Dialogue_System::GetActiveEvent(iLoop);
    for (int i = 0; i < 6; ++i)
    {
        Step();
        EXPECT_FALSE(pxLoop->IsCompleted());
    }
}

// A menu trigger's "Play Dialogue Event" plays its event with the default
// playback parameters; an unknown or zero hash plays nothing.
TEST_F(Tolva_Dialogue_SystemTest, AMenuTriggerPlaysItsDialogueEvent)
{
    MakeEvent("E_MENU", Tolva_Dialogue_Event::PLAYBACK_CYCLIC, 1);
    Tolva_GUIMenu_Trigger xTrigger;
    // Both hashes lead to no event record, and the trigger must then leave the system without a
    // single active handle.
    for (unsigned int uHash : {0u, Tolva_GetHashID("E_NONE")})
    {
        xTrigger.m_uDialogueHash = uHash;
        xTrigger.RunSideEffect(9, nullptr, nullptr);
        EXPECT_EQ(Tolva_Dialogue_System::GetNumActiveHandles(), 0u) << uHash;
    }
    xTrigger.m_uDialogueHash = Tolva_GetHashID("E_MENU");
    xTrigger.RunSideEffect(9, nullptr, nullptr);
    EXPECT_EQ(Tolva_Dialogue_System::GetNumActiveHandles(), 1u);
    Step();
    // The trigger names no speaker, so its event is found under guid 999. The null argument shows
    // that the handle of the event found is optional.
    EXPECT_TRUE(Tolva_Dialogue_System::IsGuidParticipatingInAnyEvent(999, nullptr));
}
}  // namespace tolva_dialogue_system_test

namespace tolva_dialogue_system_test
{
// Placed lines: near the listener the line itself, past the distant-line
// distance its distant line, past outer + 5 m silence; a silent line gets
// its voice back (the distant one, part-way through) inside outer + 3 m.
TEST_F(Tolva_Dialogue_SystemTest, DistanceChoosesTheLineAndSilence)
{
    m_pxTemplate->m_uFlags = Tolva_Dialogue_Event_Template::kuDefaultFlags;
    m_pxTemplate->m_uMixerPresetHash = Tolva_GetHashID("hushed");
    float const fOuter = m_pxTemplate->m_fOuterRadius;
    struct Case
    {
        float m_fDistance;
        char const* m_szPlayed;
        bool m_bSilent;
    };
    // The line stays at the origin and the listener moves, so the listener's x is the distance.
    // Beyond the outer margin the line keeps its own hash L0, because the distant line is chosen
    // only when something is to be heard.
    Case const axCases[] = {{5.0f, "L0", false}, {20.0f, "L1", false}, {fOuter + 6.0f, "L0", true}};
    for (Case const& rxCase : axCases)
    {
        SCOPED_TRACE(rxCase.m_fDistance);
        Tolva_Dialogue_System::StopAll(true);
        Tolva_Audio_System::GetListener(0)->SetPosition(Tolva_Vector_3(rxCase.m_fDistance, 0.0f, 0.0f));
        Tolva_Dialogue_ActiveLine* pxLine = Tolva_Dialogue_System::AllocateNewActiveLine(true);
        // Position and distant line must both be known before Play, which makes the choice between
        // near, distant and silent there and then.
        pxLine->SetPosition(Tolva_Vector_3());
        pxLine->SetDistantLineHash(Tolva_GetHashID("L1"));
        pxLine->Play(Tolva_GetHashID("L0"), 999, Tolva_GetHashID("Default"));
        EXPECT_EQ(pxLine->GetLineHash(), Tolva_GetHashID(rxCase.m_szPlayed));
        EXPECT_EQ(pxLine->IsSilent(), rxCase.m_bSilent);
        EXPECT_EQ(Tolva_Audio_System::GetVoice(pxLine->GetVoice()) != nullptr, !rxCase.m_bSilent);
        // Four updates of 0.1 s bring the line into its playing state and end well before its 1 s
        // duration, so the silent one is still running for the check after the loop.
        Step(4);
        // Only a heard line queues its template's mixer preset.
        EXPECT_EQ(pxLine->IsMixerPresetQueued(), !rxCase.m_bSilent);
    }
    // Each case emptied the slots before it began, so slot 0 holds the silent line of the last
    // case.
    Tolva_Dialogue_ActiveLine* pxSilent = Tolva_Dialogue_System::s_apxActiveLines[0];
    ASSERT_TRUE(pxSilent->IsSilent());
    // Silence begins past 5 m outside the radius but ends only within 3 m, so a listener moving
    // about near the edge doesn't switch the voice on and off. At 2 m the line is heard again, and
    // at that range as its distant line L1.
    Tolva_Audio_System::GetListener(0)->SetPosition(Tolva_Vector_3(fOuter + 2.0f, 0.0f, 0.0f));
    Step();
    EXPECT_FALSE(pxSilent->IsSilent());
    EXPECT_EQ(pxSilent->GetLineHash(), Tolva_GetHashID("L1"));
    EXPECT_NE(Tolva_Audio_System::GetVoice(pxSilent->GetVoice()), nullptr);
}

// Mapping lists as the event priority check reads them.
TEST_F(Tolva_Dialogue_SystemTest, MappingListsAnswerTheirQueries)
{
    using List = Tolva_Dialogue_CharacterMappingList;
    List xEmpty;
    List xA;
    // Character 1 is mapped to guid 5. Character 2 has 999, meaning no guid, but its first flag
    // marks it as a gamescene entry, and that flag decides the answers below wherever gamescene
    // entries may count.
    xA.m_xEntries = {{1u, 5u, false, false}, {2u, 999u, true, false}};
    List xB;
    xB.m_xEntries = {{3u, 999u, false, false}};
    EXPECT_EQ(xEmpty.GetGuidForCharacter(1u), 999u);
    EXPECT_FALSE(xEmpty.SharesGUID(&xA));
    EXPECT_TRUE(xA.SharesGUID(&xB)); // both unmapped: 999 is shared
    // An empty list has nobody left unmapped, so the answer is true. In xA character 2 has no
    // guid, which makes it false until the argument lets the gamescene flag stand in for one.
    EXPECT_TRUE(xEmpty.IsEveryCharacterMapped(false));
    EXPECT_FALSE(xA.IsEveryCharacterMapped(false));
    EXPECT_TRUE(xA.IsEveryCharacterMapped(true));
    EXPECT_FALSE(xB.MappingExists(9u, true));
    EXPECT_TRUE(xA.MappingExists(9u, true)); // the gamescene entry answers
    EXPECT_FALSE(xA.MappingExists(9u, false));
    EXPECT_TRUE(xA.HasAnyGS2Mappings());

    // An event played with mappings takes its speakers from them and holds
    // each mapped guid against other requests.
    Tolva_Dialogue_Event* pxEvent = MakeEvent("E_MAPPED", Tolva_Dialogue_Event::PLAYBACK_SEQUENTIAL, 1, 100);
    // The speaker is found in two steps: the line names character 1, and the list maps character 1
    // to guid 5. No speaker guid is set in the parameters.
    Tolva_Dialogue_Storage::FindLine(Tolva_GetHashID("L0"))->m_uCharacterHash = 1u;
    Tolva_Dialogue_PlayEventParams xParams;
    xParams.m_pxEvent = pxEvent;
    xParams.m_pxMappings = &xA;
    int iHandle = -1;
    xParams.m_piHandle = &iHandle;
    Tolva_Dialogue_System::PlayEvent(xParams);
    ASSERT_GE(iHandle, Tolva_Dialogue_System::kiFirstEventHandle);
    EXPECT_EQ(Tolva_Dialogue_System::GetActiveEvent(iHandle)->GetActiveLine()->GetSpeaker(), 5u);
    int iParticipant = -1;
    EXPECT_TRUE(Tolva_Dialogue_System::IsGuidParticipatingInAnyEvent(5u, &iParticipant));
    EXPECT_EQ(iParticipant, iHandle);
    // The event holds speaker 5 at priority 100, so a line at 99 is refused. At 100 it would win,
    // since a line takes a tie.
    EXPECT_LT(PlayLine("L1", 5, 99), 0);
    // Stopping by guid reaches the event through its mapping, and the line it is playing goes with
    // it.
    Tolva_Dialogue_System::StopByGuid(5u);
    EXPECT_EQ(Tolva_Dialogue_System::GetNumActiveHandles(), 0u);
}
}  // namespace tolva_dialogue_system_test
