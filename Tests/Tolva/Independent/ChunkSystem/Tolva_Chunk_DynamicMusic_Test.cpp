/*
 * Checks the music data in three forms: single track and trigger records read through a record
 * reader, whole chunks loaded from a bundle file, and the running state sent through a save block
 * and back. Further tests fire triggers, step music nodes through small graphs and run an
 * automation preset against a clock set by hand. The music system is static, so tests create
 * tracks and triggers in it directly and use the test access class to place active tracks and
 * queue entries without playing anything. Where a test reads back what it wrote, it first stops or
 * restarts the system, so that only the data read can satisfy the checks.
 */
#include "Tolva/Independent/ChunkSystem/Tolva_ChunkLoading_System.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_DynamicMusic.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Memory_Stream.h"
#include "Tolva/Independent/ChunkSystem/Tolva_SaveBlock.h"
#include "Tolva/Independent/ChunkSystem/Tolva_WorldChunk_Systems.h"
#include "Tolva/Independent/Core/Tolva_Hash.h"
#include "Tolva/Independent/Core/Tolva_RecordReader.h"
#include "Tolva/Independent/Core/Tolva_Timers.h"
#include "Tests/Tolva/Independent/Core/Tolva_TestTickSource.h"
#include "Tolva/Independent/Sound/Tolva_DMS_Automation.h"
#include "Tolva/Independent/Sound/Tolva_DMS_FlowGraphNodes.h"
#include "Tests/Tolva/Independent/Sound/Tolva_Dynamic_Music_SystemTestAccess.h"
#include "Tolva/Independent/Sound/Tolva_Dynamic_Music_System.h"

#include "Tests/Tolva/Independent/ChunkSystem/Tolva_TestArchive.h"
#include "Tests/Tolva/Independent/FileAccess/Tolva_TestContentRoots.h"

#include <gtest/gtest.h>

#include <functional>

namespace tolva_chunk_dynamicmusic_test
{
class Tolva_Chunk_DynamicMusicTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The chunk handlers that Load depends on have to come from these systems, as the fixture
        // registers none of its own.
        Tolva_WorldChunk_Systems::Initialise();
        Tolva_Dynamic_Music_System::Initialise();
    }
    void TearDown() override { Tolva_WorldChunk_Systems::Shutdown(); }
    // As a file with damaged chunks also gives true, a test has to check the music system's
    // contents and not only this result.
    bool Load(std::function<void(Tolva_Chunk_Stream&)> const& fnWrite)
    {
        m_xRoots.WriteBundleFile("music.tlx", Tolva_TestArchive::Build(fnWrite));
        return Tolva_ChunkLoading_System::LoadTolvaFile("music.tlx");
    }

    Tolva_TestContentRoots m_xRoots;
};

// A track record written field by field at version a: every field the
// version carries set to a value other than its default.
void WriteTrack(Tolva_Chunk_Stream& rxOut, unsigned int a, int iMode)
{
    // The version goes first and decides which of the fields below follow. The branches stand in
    // stored order, so moving one changes the layout being tested.
    rxOut << a;
    rxOut.WriteString(Tolva_String("battle"));
    // The layer count governs both the names that follow and the per-layer groups near the end,
    // whose loop has to run the same number of times.
    rxOut << 2;
    rxOut.WriteString(Tolva_String("drums"));
    rxOut.WriteString(Tolva_String("brass"));
    rxOut << 1.0f << 9.0f << 0.7f; // body start, outro start, master volume
    // This group moves between versions: from v9 it follows the beats per bar at once, from v4 to
    // v8 it comes after the optional byte and bool, and before v4 it is absent.
    auto ModInfo = [&rxOut] {
        rxOut << 1u;
        rxOut.WriteString(Tolva_String("who"));
        rxOut.WriteString(Tolva_String("when"));
        rxOut.WritePadding(16, 0);
    };
    if (a >= 9)
    {
        // From v9 the tempo is stored as a float. Older records have a plain word in its place,
        // and their tempo is expected to read as 60.
        rxOut << 120.0f << 3;
        ModInfo();
    }
    else
    {
        rxOut << 0u << 3;
        // The byte exists in v2 to v7 and the bool after it in v3 to v5. A v4 record therefore has
        // both, and a v8 record has neither but still has the group that follows.
        if (a >= 2 && a <= 7)
            rxOut << static_cast<unsigned char>(0);
        if (a >= 3 && a <= 5)
            rxOut << false;
        if (a >= 4)
            ModInfo();
    }
    if (a >= 5)
        rxOut << 0.5f << 12.0f;
    // This bool is found in v5 alone, so a v6 record goes straight from the two floats to the four
    // modes.
    if (a == 5)
        rxOut << false;
    // The four values belong to entries 2, 3, 0 and 1 of m_aiModes, in that order. With iMode 5,
    // the first and last of them are out of range and have to read as 0.
    if (a >= 6)
        rxOut << iMode << 2 << 1 << -1;
    // Written as false because records older than v7, which lack the field, read as true; a reader
    // that skipped it would be noticed.
    if (a >= 7)
        rxOut << false;
    if (a >= 10)
        rxOut << 0x1234u;
    // One group for each of the two layers, growing with the version. Nothing is written for a
    // third layer, which lets the test check that its values stay at their defaults.
    for (int i = 0; i < 2; ++i)
    {
        if (a >= 11)
            rxOut << 0.5f;
        if (a >= 13)
            rxOut << 0.25f;
        if (a >= 14)
            rxOut << true;
        // Two values with the fade-out second: 0.4 is checked for the loop and, in the v16 pair
        // below, 0.6 for the outro.
        if (a >= 15)
            rxOut << 0.3f << 0.4f;
        if (a >= 16)
            rxOut << 0.5f << 0.6f;
    }
    if (a >= 12)
        rxOut << 0u;
}

TEST_F(Tolva_Chunk_DynamicMusicTest, TrackRecordsReadTheFieldsOfTheirVersion)
{
    // The versions lie around the layout changes, such as 4 and 5 for the end time or 8 and 9 for
    // the tempo, and finish with 16, the newest one accepted.
    for (unsigned int a : {0u, 4u, 5u, 8u, 9u, 10u, 12u, 15u, 16u})
    {
        SCOPED_TRACE(a);
        Tolva_Chunk_Memory_Stream xOut(1024u);
        WriteTrack(xOut, a, 5);
        // Taken before the extra word is added, so it is the exact length of the record.
        unsigned int const uSize = xOut.GetPosition();
        xOut << 0xDEADBEEFu; // whatever follows must stay unread
        Tolva_Chunk_Memory_Stream xIn(static_cast<void const*>(xOut.GetBuffer()), xOut.GetPosition());
        Tolva_RecordReader xReader(xIn);
        Tolva_Dynamic_Music_TrackData xTrack;
        ASSERT_TRUE(xTrack.ReadFromChunkStream(xReader));
        // Comparing the position finds a read too many or too few even where no value shows it,
        // for instance the last word from v12 on, which has no check of its own.
        EXPECT_EQ(xReader.GetPosition(), uSize);
        EXPECT_STREQ(xTrack.m_axLayerNames[1].c_str(), "brass");
        EXPECT_EQ(xTrack.m_fOutroStart, 9.0f);
        EXPECT_EQ(xTrack.m_fTempo, a >= 9 ? 120.0f : 60.0f);
        EXPECT_EQ(xTrack.m_iBeatsPerBar, 3);
        EXPECT_EQ(xTrack.m_fEndTime, a >= 5 ? 12.0f : 0.0f);
        // Stored third, fourth, first, second; 5 and -1 read as 0.
        EXPECT_EQ(xTrack.m_aiModes[2], 0);
        EXPECT_EQ(xTrack.m_aiModes[3], a >= 6 ? 2 : 0);
        EXPECT_EQ(xTrack.m_aiModes[0], a >= 6 ? 1 : 0);
        EXPECT_EQ(xTrack.m_aiModes[1], 0);
        EXPECT_EQ(xTrack.m_bCrossfadeOnSeek, a < 7);
        EXPECT_EQ(xTrack.m_uMixerChannelHash, a >= 10 ? 0x1234u : Tolva_Dynamic_Music_TrackData::kuDefaultMixerChannel);
        EXPECT_EQ(xTrack.m_afLayerVolumes[1], a >= 11 ? 0.5f : 1.0f);
        EXPECT_EQ(xTrack.m_afLayerRearFill[0], a >= 13 ? 0.25f : 0.0f);
        EXPECT_EQ(xTrack.m_abLayerHDR[0], a >= 14);
        EXPECT_EQ(xTrack.m_afLoopFadeOut[1], a >= 15 ? 0.4f : 0.08f);
        EXPECT_EQ(xTrack.m_afOutroFadeOut[1], a >= 16 ? 0.6f : 0.08f);
        // Only layers 0 and 1 were written, so layer 2 still has the default of 0.08 in each
        // version.
        EXPECT_EQ(xTrack.m_afOutroFadeIn[2], 0.08f);
    }
}

// Trigger records of every kind go out and come back; old layer transitions
// get their curves from three point pairs, closed at 0 and 60.
TEST_F(Tolva_Chunk_DynamicMusicTest, TriggerRecordsOfEveryKind)
{
    // The five records stand one after another with nothing between them, so reading one byte too
    // many or too few in one kind would spoil the next.
    Tolva_Chunk_Memory_Stream xOut(4096u);
    for (int iKind = 0; iKind <= 4; ++iKind)
    {
        Tolva_Dynamic_Music_Trigger_Data xTrigger;
        xTrigger.SetTriggerType(static_cast<Tolva_Dynamic_Music_TriggerTypes>(iKind));
        xTrigger.m_uNameHash = 100u + static_cast<unsigned int>(iKind);
        xTrigger.m_xName = Tolva_String("trigger");
        xTrigger.m_bQueue = false;
        xTrigger.m_uUnqueuePreset = 7;
        // The type set above decides which of these parts exists. The pointers are tested instead
        // of the number, and a part that does not belong to the kind is null and must not be used.
        if (xTrigger.m_pxLayerTransition)
        {
            xTrigger.m_pxLayerTransition->m_uTargetTrackHash = 55;
            xTrigger.m_pxLayerTransition->m_xFadeIn.AddControlPoint(0.0f, 0.0f);
            xTrigger.m_pxLayerTransition->m_xFadeIn.AddControlPoint(2.0f, 1.0f);
            xTrigger.m_pxLayerTransition->m_abKeepLayer[2] = true;
        }
        if (xTrigger.m_pxPlay)
            xTrigger.m_pxPlay->m_abMuteLayer[1] = true;
        // A single point, checked at 9 seconds: the curve has to hold its last value of 0.5 beyond
        // its end.
        if (xTrigger.m_pxStop)
            xTrigger.m_pxStop->m_xFade.AddControlPoint(1.0f, 0.5f);
        if (xTrigger.m_pxJoinRelease)
        {
            xTrigger.m_pxJoinRelease->m_aiMode[1] = 2;
            // The opposite case to the stop fade: this curve's only point is at 3, and at 0 it has
            // to give that point's value of 0.25 already.
            xTrigger.m_pxJoinRelease->m_axCurve[1].AddControlPoint(3.0f, 0.25f);
        }
        if (xTrigger.m_pxLevels)
            xTrigger.m_pxLevels->m_afTargetLevel[2] = 0.1f;
        xTrigger.WriteToChunkStream(xOut);
    }
    Tolva_Chunk_Memory_Stream xIn(static_cast<void const*>(xOut.GetBuffer()), xOut.GetPosition());
    Tolva_RecordReader xReader(xIn);
    // The position in the array equals the kind's number, because the records were written in the
    // order 0 to 4.
    Tolva_Dynamic_Music_Trigger_Data axRead[5];
    for (Tolva_Dynamic_Music_Trigger_Data& rx : axRead)
        ASSERT_TRUE(rx.ReadFromChunkStream(xReader));
    EXPECT_EQ(xReader.GetPosition(), xOut.GetPosition());
    EXPECT_EQ(axRead[0].m_pxLayerTransition->m_uTargetTrackHash, 55u);
    // Halfway between the points (0, 0) and (2, 1) the curve gives 0.5, so it runs in a straight
    // line between them.
    EXPECT_EQ(axRead[0].m_pxLayerTransition->m_xFadeIn.Evaluate(1.0f), 0.5f);
    EXPECT_TRUE(axRead[0].m_pxLayerTransition->m_abKeepLayer[2]);
    EXPECT_FALSE(axRead[0].m_bQueue);
    EXPECT_EQ(axRead[0].m_uUnqueuePreset, 7u);
    EXPECT_TRUE(axRead[1].m_pxPlay->m_abMuteLayer[1]);
    EXPECT_EQ(axRead[2].m_pxStop->m_xFade.Evaluate(9.0f), 0.5f);
    EXPECT_EQ(axRead[3].m_pxJoinRelease->m_aiMode[1], 2);
    EXPECT_EQ(axRead[3].m_pxJoinRelease->m_axCurve[1].Evaluate(0.0f), 0.25f);
    EXPECT_EQ(axRead[4].m_pxLevels->m_afTargetLevel[2], 0.1f);

    // An old layer transition (record version 3, common version 3).
    Tolva_Chunk_Memory_Stream xOld(256u);
    xOld << 3 << 0 << 9u << 0 << 77u << 10.0f << 20.0f << 20.0f << 30.0f;
    // Each pass writes one point for each of the two curves, both at the same time: 1, 2 and 3
    // seconds.
    for (int i = 0; i < 3; ++i)
        xOld << 1.0f + static_cast<float>(i) << 1.0f << 1.0f + static_cast<float>(i) << 0.5f;
    xOld << true << false << false << false << true;
    Tolva_Chunk_Memory_Stream xOldIn(static_cast<void const*>(xOld.GetBuffer()), xOld.GetPosition());
    Tolva_RecordReader xOldReader(xOldIn);
    Tolva_Dynamic_Music_Trigger_Data xOldTrigger;
    ASSERT_TRUE(xOldTrigger.ReadFromChunkStream(xOldReader));
    Tolva_Audio_Graph const& rxOut = xOldTrigger.m_pxLayerTransition->m_xFadeOut;
    // Three stored points and the two closing ones at 0 and 60 make five.
    ASSERT_EQ(rxOut.GetNumControlPoints(), 5u);
    EXPECT_EQ(rxOut.GetControlPoint(0)->x, 0.0f);
    EXPECT_EQ(rxOut.GetControlPoint(0)->y, 1.0f);
    EXPECT_EQ(rxOut.GetControlPoint(4)->x, 60.0f);
    EXPECT_EQ(rxOut.GetControlPoint(4)->y, 0.0f);
    // The second stored point was written at 2.0 and is expected 0.0001 later. The tolerance of
    // 0.00001 is narrower than that shift, so an unshifted 2.0 would fail.
    EXPECT_NEAR(rxOut.GetControlPoint(2)->x, 2.0001f, 1e-5f);
    // The fade-in closes at 1 where the fade-out closes at 0, so both curves are taken to their
    // own end value.
    EXPECT_EQ(xOldTrigger.m_pxLayerTransition->m_xFadeIn.GetControlPoint(4)->y, 1.0f);

    // An unknown kind fails.
    Tolva_Chunk_Memory_Stream xBad(64u);
    xBad << 9 << 7 << 1u;
    Tolva_Chunk_Memory_Stream xBadIn(static_cast<void const*>(xBad.GetBuffer()), xBad.GetPosition());
    Tolva_RecordReader xBadReader(xBadIn);
    Tolva_Dynamic_Music_Trigger_Data xBadTrigger;
    EXPECT_FALSE(xBadTrigger.ReadFromChunkStream(xBadReader));
}

// Music chunks load tracks, triggers, layer names and presets; a damaged
// one adds nothing.
TEST_F(Tolva_Chunk_DynamicMusicTest, MusicChunksLoadWholeOrNotAtAll)
{
    Tolva_Dynamic_Music_TrackData* pxTrack = Tolva_Dynamic_Music_System::CreateNewTrack();
    pxTrack->m_xName = Tolva_String("calm");
    pxTrack->m_fTempo = 90.0f;
    Tolva_Dynamic_Music_Trigger_Data* pxTrigger = Tolva_Dynamic_Music_System::CreateNewTriggerData();
    pxTrigger->m_uNameHash = Tolva_GetHashID("start_calm");
    Tolva_Dynamic_Music_System::SetLayerName(1, Tolva_String("strings"));
    auto pxPreset = std::make_unique<Tolva_DMS_Automation_Preset>();
    int const iNode = pxPreset->CreateNode(Tolva_FlowGraph_ActivateTriggerNode::kuTypeHash);
    // The index is used for GetNode on the next line, so a failed CreateNode has to end the test
    // here.
    ASSERT_GE(iNode, 0);
    static_cast<Tolva_FlowGraph_ActivateTriggerNode*>(pxPreset->GetNode(iNode))->m_uTriggerHash = 0x77u;
    Tolva_DMS_Automation::AddPreset(0x51u, std::move(pxPreset));
    Tolva_Chunk_Memory_Stream xOut(8192u);
    // Both chunks are written while the system still holds the data, since the restart below
    // empties it.
    Tolva_Chunk_DynamicMusic::Create(xOut);
    Tolva_Chunk_DynamicMusic_Common::Create(xOut);
    Tolva_Dynamic_Music_System::Shutdown();
    Tolva_Dynamic_Music_System::Initialise();

    // The finished chunks are copied into the archive byte for byte, as they already carry their
    // own headers.
    ASSERT_TRUE(Load([&](Tolva_Chunk_Stream& rxOut) { rxOut.Write(xOut.GetPosition(), xOut.GetBuffer()); }));
    // Two is one more than the test created, so the system holds one track besides "calm"; the
    // same goes for the triggers.
    EXPECT_EQ(Tolva_Dynamic_Music_System::GetNumberOfTracks(), 2);
    EXPECT_EQ(Tolva_Dynamic_Music_System::GetNumberOfTriggerData(), 2);
    Tolva_Dynamic_Music_TrackData const* pxCalm = Tolva_Dynamic_Music_System::GetTrackByHash(Tolva_GetHashID("calm"));
    ASSERT_NE(pxCalm, nullptr);
    EXPECT_EQ(pxCalm->m_fTempo, 90.0f);
    EXPECT_NE(Tolva_Dynamic_Music_System::GetTriggerDataByHash(Tolva_GetHashID("start_calm")), nullptr);
    EXPECT_STREQ(Tolva_Dynamic_Music_System::GetLayerName(1)->c_str(), "strings");
    Tolva_DMS_Automation_Preset* pxLoaded = Tolva_DMS_Automation::FindAutomationPresetByHash(0x51u);
    ASSERT_NE(pxLoaded, nullptr);
    bool bFound = false;
    // The node is looked for by its type, because the loaded graph holds other nodes too and the
    // index from before saving need not apply to it.
    for (unsigned int u = 0; u < pxLoaded->GetNumNodes(); ++u)
        if (auto* pxNode = dynamic_cast<Tolva_FlowGraph_ActivateTriggerNode*>(pxLoaded->GetNodeByIndex(u)))
            bFound = pxNode->m_uTriggerHash == 0x77u;
    EXPECT_TRUE(bFound);

    // Damaged: a trigger count past the chunk, a track of a newer version.
    ASSERT_TRUE(Load([](Tolva_Chunk_Stream& rxOut) {
        rxOut.WriteChunk_Start(static_cast<int>(Tolva_Chunk_DynamicMusic::kuID), 2, 0);
        rxOut << 1;
        // This track is valid and comes before the bad trigger count. It must not be kept, so the
        // track count below shows that a chunk takes effect as a whole.
        WriteTrack(rxOut, 16, 0);
        rxOut << 100000;
        rxOut.WriteChunk_End();
        rxOut.WriteChunk_Start(static_cast<int>(Tolva_Chunk_DynamicMusic::kuID), 2, 0);
        rxOut << 1;
        // Version 17 is one past the newest layout that is read; the rest of this chunk is in
        // order.
        WriteTrack(rxOut, 17, 0);
        rxOut << 0;
        rxOut.WriteChunk_End();
    }));
    EXPECT_EQ(Tolva_Dynamic_Music_System::GetNumberOfTracks(), 2);
}

TEST_F(Tolva_Chunk_DynamicMusicTest, MusicStateGoesToASaveBlockAndBack)
{
    Tolva_Dynamic_Music_TrackData* pxTrack = Tolva_Dynamic_Music_System::CreateNewTrack();
    pxTrack->m_xName = Tolva_String("battle");
    pxTrack->m_fBodyStart = 4.0f;
    pxTrack->m_fOutroStart = 30.0f;
    auto pxActive = std::make_unique<Tolva_Dynamic_Music_ActiveTrack>();
    pxActive->m_pxTrackData = pxTrack;
    // 31 lies past the outro start of 30. After the restore the position is expected to be 4, the
    // same value as the body start and the seek position, and not 31.
    pxActive->m_fPlayTime = 31.0f; // inside the outro of a looping track
    pxActive->m_bPlaying = true;
    pxActive->m_afLayerVolumes[2] = 0.5f;
    // Saved as 2 but expected back as 1, so the seek's state is not simply copied.
    pxActive->m_iSeekState = 2;
    pxActive->m_fSeekPosition = 4.0f;
    pxActive->m_bSeekingToLoop = true;
    // Slot 1 is used and slot 0 left empty, so that the check afterwards also covers a track
    // returning to the slot it came from.
    Tolva_Dynamic_Music_SystemTestAccess::SetActiveTrack(1, std::move(pxActive));
    auto pxTrigger = std::make_unique<Tolva_Dynamic_Music_ActiveTrigger>();
    pxTrigger->m_uTriggerHash = 0x99u;
    pxTrigger->m_fElapsed = 2.5f;
    Tolva_Dynamic_Music_SystemTestAccess::SetCurrentTrigger(std::move(pxTrigger));
    Tolva_Dynamic_Music_SystemTestAccess::QueueTrigger({false, 0xA1u, -1.0f});
    Tolva_Dynamic_Music_SystemTestAccess::QueueTrigger({false, 0xA2u, -1.0f});

    Tolva_StaticSaveBlock xBlock(2048);
    Tolva_Chunk_DynamicMusic_Ingame_State::Create(xBlock);
    // Clears the live state but not the track data, which Process needs in order to tie the
    // restored track to it again.
    Tolva_Dynamic_Music_System::Stop();
    // Process takes the bare chunk, so both the pointer and the size leave out the block's magic.
    // The pointer leads into xBlock, which has to stay as it is until the last Process call.
    char const* pcChunk = xBlock.GetStartPtr() + Tolva_SaveBlock_Base::kMagicSize;
    unsigned int const uSize = xBlock.GetBytesWritten() - Tolva_SaveBlock_Base::kMagicSize;
    ASSERT_TRUE(Tolva_Chunk_DynamicMusic_Ingame_State::Process(pcChunk, uSize));
    EXPECT_EQ(Tolva_Dynamic_Music_System::GetActiveTrack(0), nullptr);
    ASSERT_NE(Tolva_Dynamic_Music_System::GetActiveTrack(1), nullptr);
    Tolva_Dynamic_Music_ActiveTrack const& rxTrack = *Tolva_Dynamic_Music_System::GetActiveTrack(1);
    // The same pointer as before saving: the restored track is joined to the data already in the
    // system and gets no copy.
    EXPECT_EQ(rxTrack.m_pxTrackData, pxTrack);
    EXPECT_EQ(rxTrack.m_fRestorePosition, 4.0f);
    EXPECT_TRUE(rxTrack.m_bResumePlaying);
    EXPECT_EQ(rxTrack.m_afLayerVolumes[2], 0.5f);
    EXPECT_EQ(rxTrack.m_iSeekState, 1);
    EXPECT_TRUE(rxTrack.m_bSeekingToLoop);
    ASSERT_NE(Tolva_Dynamic_Music_System::GetCurrentTrigger(), nullptr);
    EXPECT_EQ(Tolva_Dynamic_Music_System::GetCurrentTrigger()->m_fElapsed, 2.5f);
    ASSERT_EQ(Tolva_Dynamic_Music_System::GetActiveTriggerList().size(), 2u);
    // The second entry is still 0xA2, so the queue keeps its order.
    EXPECT_EQ(Tolva_Dynamic_Music_System::GetActiveTriggerList()[1].m_uTriggerHash, 0xA2u);
    EXPECT_EQ(Tolva_Dynamic_Music_System::GetResumeState(), 2);

    // Cut short: refused, the music stays stopped.
    EXPECT_FALSE(Tolva_Chunk_DynamicMusic_Ingame_State::Process(pcChunk, uSize - 6));
    EXPECT_EQ(Tolva_Dynamic_Music_System::GetActiveTrack(1), nullptr);
    EXPECT_EQ(Tolva_Dynamic_Music_System::GetResumeState(), 0);
}
// Firing triggers: ten wait at most; a trigger with its queue flag clear
// empties the queue; a near-silent stop alone in the queue stops the music.
TEST_F(Tolva_Chunk_DynamicMusicTest, FiringTriggersQueuesThem)
{
    // Twelve triggers exist and ten fit in the queue: 0x100 to 0x109 are taken and the eleventh,
    // 0x10A, is refused although it is known.
    for (unsigned int u = 0; u < 12; ++u)
        Tolva_Dynamic_Music_System::CreateNewTriggerData()->m_uNameHash = 0x100u + u;
    Tolva_Dynamic_Music_Trigger_Data* pxAlone = Tolva_Dynamic_Music_System::CreateNewTriggerData();
    pxAlone->m_uNameHash = 0x200u;
    // With this flag clear the trigger is accepted even though the queue is full, since the ten
    // waiting entries are removed to make way for it.
    pxAlone->m_bQueue = false;
    Tolva_Dynamic_Music_Trigger_Data* pxStop = Tolva_Dynamic_Music_System::CreateNewTriggerData();
    pxStop->m_uNameHash = 0x300u;
    pxStop->m_bQueue = false;
    pxStop->SetTriggerType(DMS_TRIGGER_STOP);
    // A single point at level 0 makes the whole fade silent, which is what lets this stop act at
    // once.
    pxStop->m_pxStop->m_xFade.AddControlPoint(0.0f, 0.0f);

    EXPECT_FALSE(Tolva_Dynamic_Music_System::ActivateTrigger(0x999u));
    for (unsigned int u = 0; u < 10; ++u)
        EXPECT_TRUE(Tolva_Dynamic_Music_System::ActivateTrigger(0x100u + u));
    EXPECT_FALSE(Tolva_Dynamic_Music_System::ActivateTrigger(0x10Au));
    EXPECT_TRUE(Tolva_Dynamic_Music_System::IsTriggerActive(0x109u));
    EXPECT_TRUE(Tolva_Dynamic_Music_System::ActivateTrigger(0x200u));
    EXPECT_EQ(Tolva_Dynamic_Music_System::GetActiveTriggerList().size(), 1u);
    EXPECT_FALSE(Tolva_Dynamic_Music_System::IsTriggerActive(0x109u));

    // An active track without any data is enough to count as playing, and it gives the stop
    // something to end.
    Tolva_Dynamic_Music_SystemTestAccess::SetActiveTrack(0, std::make_unique<Tolva_Dynamic_Music_ActiveTrack>());
    // The stop's clear queue flag first removes 0x200, which leaves it alone in the queue. It then
    // takes effect immediately and does not stay queued.
    EXPECT_TRUE(Tolva_Dynamic_Music_System::ActivateTrigger(0x300u));
    EXPECT_FALSE(Tolva_Dynamic_Music_System::IsAnyTrackPlaying());
    EXPECT_TRUE(Tolva_Dynamic_Music_System::GetActiveTriggerList().empty());
}

// Automation nodes in a graph that acts locally: the trigger node fires and
// waits while its trigger is queued; the branch follows the track in play.
TEST_F(Tolva_Chunk_DynamicMusicTest, MusicNodesInAGraph)
{
    Tolva_Dynamic_Music_System::CreateNewTriggerData()->m_uNameHash = 0x77u;
    Tolva_Dynamic_Music_TrackData* pxTrack = Tolva_Dynamic_Music_System::CreateNewTrack();
    pxTrack->m_xName = Tolva_String("battle");

    Tolva_DMS_Automation_Preset xGraph;
    xGraph.SetNetworkingModel(Tolva_FlowGraph::NETWORKING_MODEL_LOCAL);
    int const iFire = xGraph.CreateNode(Tolva_FlowGraph_ActivateTriggerNode::kuTypeHash);
    ASSERT_GE(iFire, 0);
    static_cast<Tolva_FlowGraph_ActivateTriggerNode*>(xGraph.GetNode(iFire))->m_uTriggerHash = 0x77u;
    // Node 0 is where the graph starts and node 1 is its end; both exist before any CreateNode
    // call. The outputs of node 0 are cleared so that the new node is the only one to follow it.
    xGraph.GetNode(0)->ClearOutputs();
    xGraph.GetNode(0)->AddOutput(iFire);
    xGraph.GetNode(iFire)->AddOutput(1);
    xGraph.Execute();
    EXPECT_TRUE(Tolva_Dynamic_Music_System::IsTriggerActive(0x77u));
    xGraph.Update();
    EXPECT_FALSE(xGraph.IsFinished());
    // Stands in for the music system taking the trigger from the queue, which is what the node
    // waits for. Two updates are then allowed for the graph to reach its end.
    Tolva_Dynamic_Music_SystemTestAccess::ClearQueue();
    xGraph.Update();
    xGraph.Update();
    EXPECT_TRUE(xGraph.IsFinished());

    // Branch: "battle" playing takes the first output (the end); nothing
    // playing, the second (a node that fires trigger 0x77).
    Tolva_DMS_Automation_Preset xBranchGraph;
    xBranchGraph.SetNetworkingModel(Tolva_FlowGraph::NETWORKING_MODEL_LOCAL);
    int const iBranch = xBranchGraph.CreateNode(Tolva_FlowGraph_MusicBranchNode::kuTypeHash);
    int const iGuide = xBranchGraph.CreateNode(Tolva_FlowGraph_ActivateTriggerNode::kuTypeHash);
    static_cast<Tolva_FlowGraph_ActivateTriggerNode*>(xBranchGraph.GetNode(iGuide))->m_uTriggerHash = 0x77u;
    auto* pxBranch = static_cast<Tolva_FlowGraph_MusicBranchNode*>(xBranchGraph.GetNode(iBranch));
    pxBranch->AddOutput(1);
    pxBranch->AddOutput(iGuide);
    // Each entry pairs a track hash with the index of the node to go to. Those same nodes are also
    // added as outputs of the branch, so the two lists have to agree.
    pxBranch->m_xEntries = {{Tolva_GetHashID("battle"), 1}, {Tolva_FlowGraph_MusicBranchNode::kuNoTrackHash, iGuide}};
    xBranchGraph.GetNode(0)->ClearOutputs();
    xBranchGraph.GetNode(0)->AddOutput(iBranch);
    // The branch goes by an active track that has its data set and is marked as playing, so both
    // are filled in here.
    auto pxActive = std::make_unique<Tolva_Dynamic_Music_ActiveTrack>();
    pxActive->m_pxTrackData = pxTrack;
    pxActive->m_bPlaying = true;
    Tolva_Dynamic_Music_SystemTestAccess::SetActiveTrack(0, std::move(pxActive));
    xBranchGraph.Execute();
    xBranchGraph.Update();
    EXPECT_TRUE(xBranchGraph.IsFinished());
    Tolva_Dynamic_Music_System::Stop();
    // The finished graph is executed again, now with no track, and this time it stays at the
    // trigger node, which waits on its queued trigger.
    xBranchGraph.Execute();
    xBranchGraph.Update();
    EXPECT_FALSE(xBranchGraph.IsFinished());
    // The queue was cleared earlier and the first run went straight to the end, so only this
    // second run can have fired the trigger.
    EXPECT_TRUE(Tolva_Dynamic_Music_System::IsTriggerActive(0x77u));
}
// An active preset runs its graph, starts over at most every 0.25 s once
// finished, and stops when another is begun.
TEST_F(Tolva_Chunk_DynamicMusicTest, AutomationRestartsItsGraph)
{
    Tolva_Dynamic_Music_System::CreateNewTriggerData()->m_uNameHash = 0x77u;
    auto pxPreset = std::make_unique<Tolva_DMS_Automation_Preset>();
    pxPreset->SetNetworkingModel(Tolva_FlowGraph::NETWORKING_MODEL_LOCAL);
    int const iFire = pxPreset->CreateNode(Tolva_FlowGraph_ActivateTriggerNode::kuTypeHash);
    auto* pxFire = static_cast<Tolva_FlowGraph_ActivateTriggerNode*>(pxPreset->GetNode(iFire));
    pxFire->m_uTriggerHash = 0x77u;
    // Nothing takes triggers from the queue in this test, so a node that waited for that would
    // keep the graph from finishing and it would never start over.
    pxFire->m_bWaitWhileActive = false;
    pxPreset->GetNode(0)->ClearOutputs();
    pxPreset->GetNode(0)->AddOutput(iFire);
    pxFire->AddOutput(1);
    Tolva_DMS_Automation::AddPreset(0x51u, std::move(pxPreset));
    Tolva_TestClock const xClock;
    // The clock moves only when told to, so the 0.25 s limit can be tested without real waiting.
    Tolva_TestClock::Run(10.0);
    // This only makes the preset active; the graph starts with the next Update.
    Tolva_DMS_Automation::BeginAutomation(0x51u);
    EXPECT_EQ(Tolva_DMS_Automation::s_uActivePreset, 0x51u);
    Tolva_DMS_Automation::Update(); // starts the graph: the trigger is fired
    EXPECT_EQ(Tolva_Dynamic_Music_System::GetActiveTriggerList().size(), 1u);
    // No time passes during these updates, so the graph can finish but cannot start over, and the
    // queue still holds one trigger afterwards.
    for (int i = 0; i < 3; ++i)
        Tolva_DMS_Automation::Update(); // runs to its end
    Tolva_TestClock::Run(0.1);
    Tolva_DMS_Automation::Update(); // too soon to start over
    EXPECT_EQ(Tolva_Dynamic_Music_System::GetActiveTriggerList().size(), 1u);
    // With the 0.1 s from before, 0.5 s have now gone by, which is past 0.25 s. The graph runs
    // again and queues the same trigger a second time.
    Tolva_TestClock::Run(0.4);
    Tolva_DMS_Automation::Update();
    EXPECT_EQ(Tolva_Dynamic_Music_System::GetActiveTriggerList().size(), 2u);
    Tolva_DMS_Automation::BeginAutomation(0x52u); // no such preset: none active
    EXPECT_EQ(Tolva_DMS_Automation::s_uActivePreset, 0u);
}
} // namespace tolva_chunk_dynamicmusic_test
