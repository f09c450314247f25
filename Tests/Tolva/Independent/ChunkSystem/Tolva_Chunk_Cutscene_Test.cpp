/*
 * Tests how cutscene chunks are written and read, from whole cutscenes down to single records. Run
 * writes chunks into memory, and its Load hands each one to the handler of its kind and collects
 * the results. Order matters: a cutscene chunk comes first and states its actor and event counts,
 * and the actor, track, attachment and event chunks after it fill the slots. Other tests call
 * ReadFromChunkStream directly and compare stream positions, which shows that a record used up
 * exactly the bytes written for it. Loaded cutscenes stay in a shared handler, which the fixture
 * resets in TearDown.
 */
#include "Tolva/Independent/ChunkSystem/Tolva_ChunkLoading_System.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Cutscene.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Memory_Stream.h"
#include "Tolva/Independent/Core/Tolva_Hash.h"
#include "Tolva/Independent/Cutscene/Tolva_Cutscene.h"
#include "Tolva/Independent/Cutscene/Tolva_Cutscene_Actor.h"
#include "Tolva/Independent/Cutscene/Tolva_Cutscene_Attachment.h"
#include "Tolva/Independent/Cutscene/Tolva_Cutscene_Event.h"
#include "Tolva/Independent/Cutscene/Tolva_Cutscene_System.h"
#include "Tolva/Independent/Cutscene/Tolva_Cutscene_Track.h"
#include "Tolva/Independent/Entity/Tolva_StaticMessage_System.h"
#include "Tolva/Independent/FSFX/Tolva_FSFX_Template.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

namespace tolva_chunk_cutscene_test
{
// Chunks written one after another into memory.
class Run
{
public:
    Run() : m_xOut(1024u) {}
    Tolva_Chunk_Stream& Out() { return m_xOut; }
    // One chunk: the header words after the 16 common bytes, then the body.
    void Chunk(TOLVA_CHUNKID uID, int iVersion, std::initializer_list<unsigned int> auHeaderWords,
               std::function<void(Tolva_Chunk_Stream&)> const& rfnBody = {}, unsigned int uFlags = 0)
    {
        m_xOut.WriteChunk_Start(static_cast<int>(uID), iVersion, static_cast<int>(uFlags));
        for (unsigned int u : auHeaderWords)
            m_xOut << u;
        // Calling an empty std::function throws, so a chunk given no body is written with its
        // header words alone.
        if (rfnBody)
            rfnBody(m_xOut);
        m_xOut.WriteChunk_End();
    }
    // Dispatches every chunk to its cutscene handler, as the loader would.
    void Load()
    {
        // A second stream reads the same bytes with a position of its own. Its length is the write
        // position, so it ends with the last chunk written.
        Tolva_Chunk_Memory_Stream xIn(static_cast<void const*>(m_xOut.GetBuffer()), m_xOut.GetPosition());
        Tolva_Chunk_Header xHeader;
        while (xIn.ReadChunk_GetNextID(xHeader))
        {
            // The header size depends on the kind of chunk, so the ID has to be read first. A
            // failed ASSERT leaves Load but not the calling test, which then sees fewer results
            // than chunks.
            ASSERT_TRUE(xIn.ReadChunk_GetNextHeader(xHeader, static_cast<int>(Tolva_ChunkLoading_System::GetHeaderSize(xHeader.m_uID))));
            // Stays false for an ID without a case below, so such a chunk counts as declined.
            bool bOk = false;
            switch (xHeader.m_uID)
            {
            case Tolva_Chunk_Cutscene::kuID: bOk = Tolva_Chunk_Cutscene::Process(xHeader, xIn); break;
            case Tolva_Chunk_Actor::kuID: bOk = Tolva_Chunk_Actor::Process(xHeader, xIn); break;
            case Tolva_Chunk_CutsceneTrack::kuID: bOk = Tolva_Chunk_CutsceneTrack::Process(xHeader, xIn); break;
            case Tolva_Chunk_CutsceneAttachment::kuID: bOk = Tolva_Chunk_CutsceneAttachment::Process(xHeader, xIn); break;
            case Tolva_Chunk_CutsceneEvent::kuID: bOk = Tolva_Chunk_CutsceneEvent::Process(xHeader, xIn); break;
            default: break;
            }
            m_xResults.push_back(bOk);
            // Declined chunks have to be ended too, or the loop could not go on to the next chunk.
            // ReadChunk_End is told the handler's result, as a declined handler may have stopped
            // anywhere in the body.
            ASSERT_TRUE(xIn.ReadChunk_End(bOk));
        }
    }
    std::vector<bool> m_xResults;

private:
    Tolva_Chunk_Memory_Stream m_xOut;
};

// The cutscene payload of version 31 with an empty record: name, game-only
// flag, dropped word, text, sound track, end time, flags, an empty message
// block, an empty skipped list, value, start time, words 1 and 2, switch,
// word 3, an empty skipped list, two dropped words, a dropped string, 4
// skipped bytes, no timed triples.
std::function<void(Tolva_Chunk_Stream&)> Record31(char const* szName)
{
    // The lambda keeps the pointer and not the characters, so the name must outlive the returned
    // function. The callers pass string literals.
    return [szName](Tolva_Chunk_Stream& rxOut) {
        rxOut << szName << 0u << 0u << "" << "" << 0.0f << 0;
        Tolva_StaticMessageBlock().WriteToChunkStream(rxOut);
        rxOut << 0 << 0.0f << 0.0f << 0u << 0u << 0 << 0u << 0u << 0u << 0u << "" << 0u << 0u;
    };
}

Tolva_Cutscene const* Find(char const* szName)
{
    return Tolva_Cutscene_System::s_xHandler.GetCutsceneByHash(Tolva_GetHashID(szName));
}

class ChunkCutsceneTest : public ::testing::Test
{
protected:
    void SetUp() override { Tolva_StaticMessage_System::Initialise(); }
    void TearDown() override
    {
        // Cutscenes own message blocks, so they are dropped while the message system is still up.
        // This is the reverse of the order in which a test builds them.
        Tolva_Cutscene_System::Reset();
        Tolva_StaticMessage_System::Shutdown();
    }
};
} // namespace tolva_chunk_cutscene_test

using Tolva_ChunkCutsceneTest = tolva_chunk_cutscene_test::ChunkCutsceneTest;

TEST_F(Tolva_ChunkCutsceneTest, WrittenCutsceneLoadsBack)
{
    // Many of the values set below sit at index 1 or 2 while the entries before them keep their
    // defaults. A reader that slipped by one element would therefore show up in the comparisons.
    Tolva_Cutscene xCutscene(Tolva_String("intro"));
    xCutscene.m_auHeaderWords[2] = 0xC0FFEEu;
    xCutscene.m_xSoundTrackName = "intro_music";
    xCutscene.m_fEndTime = 12.5f;
    xCutscene.m_iFlags = 1 << 2;
    xCutscene.m_bSwitch = true;
    xCutscene.m_xTimedTriples.push_back({3.0f, 7u, 8u});
    Tolva_StaticMessage xMessage;
    xMessage.m_usMessageID = 3;
    xMessage.m_uTargetGuid = 1500;
    xCutscene.m_xMessages.AddMessage(xMessage);

    // The raw pointers made with new here are handed over to the owning lists further down. They
    // are kept only to fill in the objects, and nothing in the test deletes them.
    auto* pxTarget = new Tolva_Cutscene_Actor(Tolva_Cutscene_Actor::KIND_CAMERA_TARGET);
    pxTarget->m_xName = "Target";
    auto* pxModel = new Tolva_Cutscene_Actor(Tolva_Cutscene_Actor::KIND_HIERARCHY);
    pxModel->m_xName = "Guard";
    pxModel->SetCollisions(true);
    pxModel->m_xSkins.m_uNumSkins = 2;
    pxModel->m_xSkins.m_auSkinHashes[1] = 0x5C1Du;
    pxModel->m_xSkins.m_uAnimationHash = 0xA11Du;
    pxModel->m_uIKTemplate = 10;
    pxModel->m_uFacialAnimation = 11;
    pxModel->m_iCollisionProxy = 12;
    auto* pxTrack = new Tolva_Cutscene_Track;
    pxTrack->m_xName = "walk";
    pxTrack->m_xPoints.resize(2);
    pxTrack->m_xPoints[1].m_afPosition[2] = 4.0f;
    pxTrack->m_xPoints[1].m_fTime = 2.0f;
    // Point 1 gets a full correction table and point 0 has none. Both lengths are accepted by the
    // reader, and they may differ within one track.
    pxTrack->m_xPoints[1].m_xCorrection.assign(Tolva_Cutscene_Track::kuCorrectionEntries, 0.5f);
    pxTrack->m_xPoints[1].m_xCorrection[0] = 0.25f;
    pxModel->m_xTracks.emplace_back(pxTrack);
    auto* pxCrate = new Tolva_Cutscene_Attachment(Tolva_Cutscene_Attachment::KIND_CONTAINER);
    pxCrate->m_xPoint = "hand";
    pxCrate->m_xWords.Add(0xB0Bu);
    pxCrate->m_uNumContainerWords = 2;
    pxCrate->m_auContainerWords[1] = 99u;
    pxModel->m_xAttachments.emplace_back(pxCrate);
    pxModel->m_xAttachments.emplace_back();   // a slot the entity attachment fills
    auto* pxEntity = new Tolva_Cutscene_Attachment(Tolva_Cutscene_Attachment::KIND_ENTITY);
    pxEntity->m_xWords.Add(4242u);
    pxModel->m_xAttachments[1].reset(pxEntity);
    // The order of insertion fixes the actor index: the target is actor 0 and the guard actor 1,
    // which is where the checks look for it after loading.
    xCutscene.m_xActors.emplace_back(pxTarget);
    xCutscene.m_xActors.emplace_back(pxModel);

    auto* pxSubtitle = new Tolva_Cutscene_Event(Tolva_Cutscene_Event::KIND_SUBTITLE);
    pxSubtitle->m_fTime = 1.0f;
    pxSubtitle->m_xFirstActorName = "guard";   // found without regard to case
    pxSubtitle->m_xWords.Add(Tolva_GetHashID("LINE_1"));
    pxSubtitle->m_xWords.AddFloat(2.5f);
    auto* pxLoop = new Tolva_Cutscene_Event(Tolva_Cutscene_Event::KIND_LOOP_BACK);
    pxLoop->m_fTime = 9.0f;
    // Links and loop targets are indices into the event list, so 0 means the subtitle, which is
    // added first.
    pxLoop->m_iLinkedEvent = 0;
    pxLoop->m_iLoopTarget = 0;
    pxLoop->m_xWords.AddFloat(4.0f);
    xCutscene.m_xEvents.emplace_back(pxSubtitle);
    xCutscene.m_xEvents.emplace_back(pxLoop);

    tolva_chunk_cutscene_test::Run xRun;
    // Create writes the cutscene together with the chunks of its parts, each part after the one it
    // belongs to, since a handler needs a slot that is already there.
    Tolva_Chunk_Cutscene::Create(xRun.Out(), xCutscene);
    xRun.Load();
    for (bool bOk : xRun.m_xResults)
        EXPECT_TRUE(bOk);

    Tolva_Cutscene const* pxRead = tolva_chunk_cutscene_test::Find("intro");
    ASSERT_NE(pxRead, nullptr);
    EXPECT_EQ(pxRead->m_auHeaderWords[2], 0xC0FFEEu);
    EXPECT_STREQ(pxRead->m_xSoundTrackName.c_str(), "intro_music");
    EXPECT_EQ(pxRead->m_fEndTime, 12.5f);
    EXPECT_TRUE(pxRead->m_bSwitch);
    ASSERT_EQ(pxRead->m_xTimedTriples.size(), 1u);
    EXPECT_EQ(pxRead->m_xTimedTriples[0].m_uSecond, 8u);
    ASSERT_EQ(pxRead->m_xMessages.GetNumMessages(), 1u);
    EXPECT_EQ(pxRead->m_xMessages.GetMessagePointer(0)->m_uTargetGuid, 1500u);

    ASSERT_EQ(pxRead->m_xActors.size(), 2u);
    Tolva_Cutscene_Actor const* pxGuard = pxRead->m_xActors[1].get();
    ASSERT_NE(pxGuard, nullptr);
    EXPECT_EQ(pxGuard->GetKind(), Tolva_Cutscene_Actor::KIND_HIERARCHY);
    // SetCollisions(true) is the one control setting made above, so the whole word equals that
    // single flag.
    EXPECT_EQ(pxGuard->m_uControlFlags, Tolva_Cutscene_Actor::kuControlCollisions);
    EXPECT_EQ(pxGuard->m_xSkins.m_uNumSkins, 2u);
    EXPECT_EQ(pxGuard->m_xSkins.m_auSkinHashes[1], 0x5C1Du);
    EXPECT_EQ(pxGuard->m_xSkins.m_uAnimationHash, 0xA11Du);
    EXPECT_EQ(pxGuard->m_uIKTemplate, 10u);
    EXPECT_EQ(pxGuard->m_uFacialAnimation, 11u);
    EXPECT_EQ(pxGuard->m_iCollisionProxy, 12);
    ASSERT_EQ(pxGuard->m_xTracks.size(), 1u);
    EXPECT_EQ(pxGuard->m_xTracks[0]->m_xPoints.size(), 2u);
    EXPECT_EQ(pxGuard->m_xTracks[0]->m_xPoints[1].m_afPosition[2], 4.0f);
    EXPECT_EQ(pxGuard->m_xTracks[0]->m_xPoints[1].m_xCorrection.size(), Tolva_Cutscene_Track::kuCorrectionEntries);
    ASSERT_EQ(pxGuard->m_xAttachments.size(), 2u);
    EXPECT_EQ(pxGuard->m_xAttachments[0]->GetKind(), Tolva_Cutscene_Attachment::KIND_CONTAINER);
    EXPECT_STREQ(pxGuard->m_xAttachments[0]->m_xPoint.c_str(), "hand");
    EXPECT_EQ(pxGuard->m_xAttachments[0]->m_uNumContainerWords, 2u);
    EXPECT_EQ(pxGuard->m_xAttachments[0]->m_auContainerWords[1], 99u);
    EXPECT_EQ(pxGuard->m_xAttachments[1]->m_xWords.GetWord(0), 4242u);

    ASSERT_EQ(pxRead->m_xEvents.size(), 2u);
    Tolva_Cutscene_Event const* pxLine = pxRead->m_xEvents[0].get();
    EXPECT_EQ(pxLine->m_fTime, 1.0f);
    // The stored name is resolved while loading: "guard" finds the actor "Guard" of the loaded
    // cutscene. The pointer leads to that new actor and not to pxModel, which belongs to the
    // cutscene that was written.
    EXPECT_EQ(pxLine->m_pxFirstActor, pxGuard);
    EXPECT_EQ(pxLine->m_xWords.GetFloat(1), 2.5f);
    EXPECT_EQ(pxRead->m_xEvents[1]->m_iLoopTarget, 0);
    EXPECT_EQ(pxRead->m_xEvents[1]->m_iLinkedEvent, 0);

    // A second cutscene of the same name and its chunks are ignored.
    tolva_chunk_cutscene_test::Run xAgain;
    Tolva_Chunk_Cutscene::Create(xAgain.Out(), xCutscene);
    xAgain.Load();
    EXPECT_EQ(Tolva_Cutscene_System::s_xHandler.GetNumCutscenes(), 1u);
    // The first cutscene's event still points at the first cutscene's actor, so the repeated
    // chunks neither replaced the loaded cutscene nor refilled its slots.
    EXPECT_EQ(tolva_chunk_cutscene_test::Find("intro")->m_xEvents[0]->m_pxFirstActor, pxGuard);
}

// Links are stored against the table as written, obsolete slots included: A is 0, B is 2 and C is
// 4. Once slots 1 and 3 are gone the table is A, B, C at 0, 1 and 2. A's link 4 therefore becomes
// 2, and B's link 1, whose slot was removed, becomes -1. A names slot 4 before that slot has been
// read, so links can't be settled while A itself is being read.
TEST_F(Tolva_ChunkCutsceneTest, EventTableClosesUpAroundObsoleteKinds)
{
    using tolva_chunk_cutscene_test::Run;
    Run xRun;
    // The first two header words are the actor and event counts. The 5 counts the obsolete events
    // as well, because each of their chunks uses up a slot.
    xRun.Chunk(Tolva_Chunk_Cutscene::kuID, 31, {0u, 5u, 0u, 0u, 0u}, tolva_chunk_cutscene_test::Record31("links"));
    // Kind 13 (no fields of its own) at version 4: first actor name, linked index.
    auto Linked = [](int iLink) { return [iLink](Tolva_Chunk_Stream& rxOut) { rxOut << "" << iLink; }; };
    xRun.Chunk(Tolva_Chunk_CutsceneEvent::kuID, 4, {13u, 0u}, Linked(4));   // A, linked to C
    xRun.Chunk(Tolva_Chunk_CutsceneEvent::kuID, 4, {8u, 0u});               // obsolete
    xRun.Chunk(Tolva_Chunk_CutsceneEvent::kuID, 4, {13u, 0u}, Linked(1));   // B, linked to the first obsolete slot
    xRun.Chunk(Tolva_Chunk_CutsceneEvent::kuID, 4, {12u, 0u});              // obsolete
    xRun.Chunk(Tolva_Chunk_CutsceneEvent::kuID, 4, {17u, 0u}, Linked(-1));  // C
    xRun.Load();
    // An obsolete event is reported as declined, yet it still moves the table on by one slot.
    // Otherwise C would land in slot 2 and the stored link 4 would point past the end.
    EXPECT_EQ(xRun.m_xResults, (std::vector<bool>{true, true, false, true, false, true}));
    Tolva_Cutscene const* pxCutscene = tolva_chunk_cutscene_test::Find("links");
    ASSERT_NE(pxCutscene, nullptr);
    ASSERT_EQ(pxCutscene->m_xEvents.size(), 3u);
    EXPECT_EQ(pxCutscene->m_xEvents[0]->m_iLinkedEvent, 2);
    EXPECT_EQ(pxCutscene->m_xEvents[1]->m_iLinkedEvent, -1);
    EXPECT_EQ(pxCutscene->m_xEvents[2]->GetKind(), 17);
}

TEST_F(Tolva_ChunkCutsceneTest, LegacyNameListsResolveSkinIndices)
{
    tolva_chunk_cutscene_test::Run xRun;
    // Version 29 stores skins and animations as name lists in the cutscene record, and its actors
    // and attachments refer to them by index. The cutscene has to be read first, or the indices
    // could not be turned into hashes.
    xRun.Chunk(Tolva_Chunk_Cutscene::kuID, 29, {1u, 0u, 0u, 0u, 0u}, [](Tolva_Chunk_Stream& rxOut) {
        rxOut << "old" << 0u << 0u << "" << "" << 0.0f;
        // Skins: slots 0..3, slot 1 empty; a dropped list; animations: slot 0; a dropped list.
        rxOut << 3 << 3 << 0 << "skin_a" << 2 << "skin_c" << 3 << "skin_d";
        rxOut << 0 << -1;
        rxOut << 1 << 0 << 0 << "idle";
        rxOut << 0 << -1;
        rxOut << 0;   // flags
        Tolva_StaticMessageBlock().WriteToChunkStream(rxOut);
        // The version 29 record ends one word earlier than the one Record31 writes.
        rxOut << 0 << 0.0f << 0.0f << 0u << 0u << 0 << 0u << 0u << 0u << 0u << "" << 0u;
    });
    // A model actor of version 18 (single form: skin index 2, animation index 0) with one slot.
    xRun.Chunk(Tolva_Chunk_Actor::kuID, 18, {2u, 0u}, [](Tolva_Chunk_Stream& rxOut) {
        rxOut << "model" << 0u << 0u << 0u << 2 << 0 << 5 << 1.0f << 1 << 1u << 0u << 0u;
    });
    // A model attachment of version 2 (index form): skins 2 and 7 (past the list), animation 0.
    xRun.Chunk(Tolva_Chunk_CutsceneAttachment::kuID, 2, {0u}, [](Tolva_Chunk_Stream& rxOut) {
        // The first 2 is the number of skin indices; the 2 and 7 after it are the indices, and the
        // last 0 is the animation.
        rxOut << "hat" << "head" << 0u << 0u << 2 << 2 << 7 << 0;
    });
    xRun.Load();
    EXPECT_EQ(xRun.m_xResults, (std::vector<bool>{true, true, true}));
    Tolva_Cutscene const* pxCutscene = tolva_chunk_cutscene_test::Find("old");
    ASSERT_NE(pxCutscene, nullptr);
    // Slot 1 is a gap inside the list and 4 is the first index past its end. Both give hash 0
    // instead of an error.
    EXPECT_EQ(pxCutscene->Legacy_ConvertSkinIndexToHash(1), 0u);
    EXPECT_EQ(pxCutscene->Legacy_ConvertSkinIndexToHash(4), 0u);
    Tolva_Cutscene_Actor const* pxModel = pxCutscene->m_xActors[0].get();
    ASSERT_NE(pxModel, nullptr);
    // Index 2 leads to "skin_c". An actor of this version has a single skin, which goes into skin
    // slot 0.
    EXPECT_EQ(pxModel->m_xSkins.m_auSkinHashes[0], Tolva_GetHashID("skin_c"));
    EXPECT_EQ(pxModel->m_xSkins.m_uAnimationHash, Tolva_GetHashID("idle"));
    EXPECT_EQ(pxModel->m_uHierarchyFlags, 1u | (1u << 5));   // bit 0 brings bit 5 up to version 25
    Tolva_Cutscene_Attachment const* pxHat = pxModel->m_xAttachments[0].get();
    ASSERT_NE(pxHat, nullptr);
    // Index 7 finds no name but is still counted, so the count stays 2 and the second slot holds
    // hash 0. An unresolved skin thus doesn't shift the ones around it.
    EXPECT_EQ(pxHat->m_xSkins.m_uNumSkins, 2u);
    EXPECT_EQ(pxHat->m_xSkins.m_auSkinHashes[0], Tolva_GetHashID("skin_c"));
    EXPECT_EQ(pxHat->m_xSkins.m_auSkinHashes[1], 0u);
    EXPECT_EQ(pxHat->m_xSkins.m_uAnimationHash, Tolva_GetHashID("idle"));
}

TEST_F(Tolva_ChunkCutsceneTest, CameraTargetsAndFieldOfViewByVersion)
{
    Tolva_Cutscene xCutscene(Tolva_String("cams"));
    // Writes a body to memory, reads it as a camera record of the given version and returns the
    // target name and the field of view. The cutscene is captured by reference, so actors added
    // between calls change what the same bytes give.
    auto Read = [&xCutscene](int iVersion, std::function<void(Tolva_Chunk_Stream&)> const& rfnBody) {
        Tolva_Chunk_Memory_Stream xOut(256u);
        rfnBody(xOut);
        Tolva_Chunk_Memory_Stream xIn(static_cast<void const*>(xOut.GetBuffer()), xOut.GetPosition());
        Tolva_Cutscene_Actor xCamera(Tolva_Cutscene_Actor::KIND_CAMERA);
        EXPECT_TRUE(xCamera.ReadFromChunkStream(xIn, iVersion, xCutscene));
        EXPECT_EQ(xIn.GetPosition(), xOut.GetPosition());
        return std::make_pair(std::string(xCamera.m_xTargetName.c_str()), xCamera.m_fFieldOfView);
    };
    // Version 11: name and word 1 only.
    auto Old = [](Tolva_Chunk_Stream& rxOut) { rxOut << "cam" << 0u; };
    // Version 11 stores no target name, and the cutscene has no actors yet, so the camera falls
    // back to a fixed name.
    EXPECT_EQ(Read(11, Old).first, "Camera Target");
    EXPECT_EQ(Read(11, Old).second, Tolva_Cutscene::Project_GetDefaultInitialFOV());   // none stored before version 13
    auto* pxTarget = new Tolva_Cutscene_Actor(Tolva_Cutscene_Actor::KIND_CAMERA_TARGET);
    pxTarget->m_xName = "Look Here";
    xCutscene.m_xActors.emplace_back(new Tolva_Cutscene_Actor(Tolva_Cutscene_Actor::KIND_HIERARCHY));
    xCutscene.m_xActors.emplace_back(pxTarget);
    // The same bytes now give the name of the cutscene's camera target. The hierarchy actor in
    // front of it is passed over, so the search goes by kind and not by position.
    EXPECT_EQ(Read(11, Old).first, "Look Here");

    // Versions 22 and 23: name, words, control flags, 4 skipped bytes, target,
    // field of view, shake, camera words (3, then 2).
    auto Camera = [](Tolva_Chunk_Stream& rxOut) {
        rxOut << "cam" << 0u << 0u << 0u << 0u << "Look Here" << 1.0f;
        Tolva_Cutscene_Camera_Shake().WriteToChunkStream(rxOut);
        rxOut << 0u << 0.0f << 0.0f << 0.0f << 0.0f;
    };
    auto const xConverted = Read(22, Camera);
    EXPECT_EQ(xConverted.first, "Look Here");
    // Up to version 22 the stored angle is converted: the tangent of its half is divided by
    // 1.7777778, which turns 1.0 into about 0.596. From version 23 on the stored value is taken as
    // it stands, so the next check can ask for exact equality.
    EXPECT_FLOAT_EQ(xConverted.second, 2.0f * std::atan(std::tan(0.5f) / 1.7777778f));
    EXPECT_EQ(Read(23, Camera).second, 1.0f);
}

TEST_F(Tolva_ChunkCutsceneTest, KeptCountsConsumeEveryStoredItem)
{
    Tolva_Cutscene const xCutscene(Tolva_String("counts"));
    // A model actor of version 35 with 8 skin hashes.
    Tolva_Chunk_Memory_Stream xActor(256u);
    xActor << "model" << 0u << 0u << 0u << 0u << "" << 8;
    for (unsigned int u = 1; u <= 8; ++u)
        xActor << u;
    xActor << 0xA11Du << 0 << 0.0f << 0 << 0u << 0u << 0u << 0;
    Tolva_Chunk_Memory_Stream xActorIn(static_cast<void const*>(xActor.GetBuffer()), xActor.GetPosition());
    Tolva_Cutscene_Actor xModel(Tolva_Cutscene_Actor::KIND_HIERARCHY);
    ASSERT_TRUE(xModel.ReadFromChunkStream(xActorIn, 35, xCutscene));
    EXPECT_EQ(xActorIn.GetPosition(), xActor.GetPosition());
    // Only 6 hashes are kept, but hashes 7 and 8 must still be read. If the reader stopped after
    // the sixth, the next word, 7, would be taken for the animation hash and every field behind it
    // would be off.
    EXPECT_EQ(xModel.m_xSkins.m_uNumSkins, 6u);
    EXPECT_EQ(xModel.m_xSkins.m_auSkinHashes[5], 6u);
    EXPECT_EQ(xModel.m_xSkins.m_uAnimationHash, 0xA11Du);

    // A container attachment of version 5 with 10 words.
    Tolva_Chunk_Memory_Stream xCrate(256u);
    // The last value, 10, is the number of words that follow; the 7 before it is a field of its
    // own.
    xCrate << "crate" << "" << 0u << 0u << 0.0f << 0.0f << 0.0f << 1.0f << 0.0f << 0.0f << 0.0f << 7u << 10u;
    for (unsigned int u = 1; u <= 10; ++u)
        xCrate << u;
    Tolva_Chunk_Memory_Stream xCrateIn(static_cast<void const*>(xCrate.GetBuffer()), xCrate.GetPosition());
    Tolva_Cutscene_Attachment xAttachment(Tolva_Cutscene_Attachment::KIND_CONTAINER);
    ASSERT_TRUE(xAttachment.ReadFromChunkStream(xCrateIn, 5, xCutscene));
    EXPECT_EQ(xCrateIn.GetPosition(), xCrate.GetPosition());
    // The words 9 and 10 are read and dropped. The position check above shows that they were
    // consumed, and the count is cut to the 8 that are kept.
    EXPECT_EQ(xAttachment.m_uNumContainerWords, 8u);
    EXPECT_EQ(xAttachment.m_auContainerWords[7], 8u);
}

TEST_F(Tolva_ChunkCutsceneTest, FullScreenEffectEventsReadOneToThreeTemplates)
{
    Tolva_Cutscene const xCutscene(Tolva_String("fx"));
    // A template record of version 4 with iComponents components of 4 body bytes.
    auto Template = [](Tolva_Chunk_Stream& rxOut, unsigned int uHash, int iComponents) {
        rxOut << uHash << "" << 5 << true << 0.0f << 0.0f << 1.0f << 1.0f << iComponents;
        // Each component is five words, the last of which is its 4-byte body.
        for (int i = 0; i < iComponents; ++i)
            rxOut << 1 << 0u << 4u << 0u << 0xFFu;
    };
    struct Case
    {
        unsigned int uBlend;
        int iSecondComponents;
        unsigned int uTemplates;
    };
    // The number of templates is not stored but follows from the record. Blend 0 means one
    // template. Blend 1 adds a second, and if that second one has components, a third comes after
    // it: 1, 2 and 3 templates for the three cases.
    for (Case const& rxCase : {Case{0, 0, 1}, Case{1, 0, 2}, Case{1, 1, 3}})
    {
        SCOPED_TRACE(rxCase.uTemplates);
        Tolva_Chunk_Memory_Stream xOut(512u);
        xOut << "" << -1 << "" << 0ull << 0u << 0 << 0;   // common record of version 23
        xOut << rxCase.uBlend << 0.5f << 1.5f << 4;
        Template(xOut, 0xF0u, 0);
        if (rxCase.uBlend)
        {
            xOut << 0.0f << 0.0f << 0.0f;
            Template(xOut, 0xF1u, rxCase.iSecondComponents);
            if (rxCase.iSecondComponents)
                Template(xOut, 0xF2u, 0);
        }
        Tolva_Chunk_Memory_Stream xIn(static_cast<void const*>(xOut.GetBuffer()), xOut.GetPosition());
        Tolva_Cutscene_Event xEvent(Tolva_Cutscene_Event::KIND_FSFX);
        ASSERT_TRUE(xEvent.ReadFromChunkStream(xIn, 23, xCutscene));
        EXPECT_EQ(xIn.GetPosition(), xOut.GetPosition());
        // Templates fill the array from the front and the remaining pointers stay null. Hash 0xF0
        // + u in slot u shows that they are kept in the order read.
        for (unsigned int u = 0; u < Tolva_Cutscene_Event::kuNumTemplates; ++u)
        {
            EXPECT_EQ(xEvent.m_apxTemplates[u] != nullptr, u < rxCase.uTemplates);
            if (xEvent.m_apxTemplates[u])
            {
                EXPECT_EQ(xEvent.m_apxTemplates[u]->m_uNameHash, 0xF0u + u);
            }
        }
    }
}

TEST_F(Tolva_ChunkCutsceneTest, TracksReadBothStoredForms)
{
    // The newer form: three points without correction tables take 80 bytes each.
    Tolva_Cutscene_Track xWritten;
    xWritten.m_xPoints.resize(3);
    xWritten.m_xPoints[2].m_fSpeed = 1.5f;
    Tolva_Chunk_Memory_Stream xNew(512u);
    xWritten.WriteToChunkStream(xNew);
    // Five 4-byte items, three points of 80 bytes and 8 bytes after the points: 20 + 240 + 8 =
    // 268.
    EXPECT_EQ(xNew.GetPosition(), 4u + 4u + 4u + 4u + 4u + 3u * 80u + 8u);
    Tolva_Chunk_Memory_Stream xNewIn(static_cast<void const*>(xNew.GetBuffer()), xNew.GetPosition());
    Tolva_Cutscene_Track xNewRead;
    ASSERT_TRUE(xNewRead.ReadFromChunkStream(xNewIn));
    ASSERT_EQ(xNewRead.m_xPoints.size(), 3u);
    EXPECT_EQ(xNewRead.m_xPoints[2].m_fSpeed, 1.5f);
    // Correction tables hold 0 or 19 entries; a track with another length is refused.
    for (unsigned int uEntries : {1u, 18u, 20u})
    {
        xWritten.m_xPoints[1].m_xCorrection.assign(uEntries, 0.5f);
        Tolva_Chunk_Memory_Stream xBad(512u);
        // Writing doesn't check the table length, so the odd length reaches the stream and it is
        // the reader that declines it.
        xWritten.WriteToChunkStream(xBad);
        Tolva_Chunk_Memory_Stream xBadIn(static_cast<void const*>(xBad.GetBuffer()), xBad.GetPosition());
        Tolva_Cutscene_Track xRefused;
        EXPECT_FALSE(xRefused.ReadFromChunkStream(xBadIn)) << uEntries;
        // The fault is in point 1, yet point 0 is not kept either: a refused track is left without
        // points.
        EXPECT_TRUE(xRefused.m_xPoints.empty()) << uEntries;
    }

    // The older form, version 7: count, two ignored words, name, positions, times, flags, the
    // hold switch and holds, track flags, orientations.
    Tolva_Chunk_Memory_Stream xOut(256u);
    // This form stores each field for both points before going on to the next field, and not point
    // by point. The positions are (0,0,0) and (1,0,0), the times 0 and 3, the flags 0 and 1; then
    // the hold switch 1 brings in the holds 0.5 and 0.
    xOut << 2u << 0 << 0 << "path" << 0.0f << 0.0f << 0.0f << 1.0f << 0.0f << 0.0f << 0.0f << 3.0f << 0u << 1u << 1u << 0.5f
         << 0.0f << 0x10u;
    for (int i = 0; i < 2; ++i)
        xOut << 0.0f << 0.0f << 0.0f << 1.0f;
    Tolva_Chunk_Memory_Stream xIn(static_cast<void const*>(xOut.GetBuffer()), xOut.GetPosition());
    Tolva_Cutscene_Track xTrack;
    ASSERT_TRUE(xTrack.ReadFromChunkStream_Old(xIn, 7, false, 0x100u));
    EXPECT_EQ(xIn.GetPosition(), xOut.GetPosition());
    ASSERT_EQ(xTrack.m_xPoints.size(), 2u);
    EXPECT_EQ(xTrack.m_xPoints[1].m_fTime, 3.0f);
    EXPECT_EQ(xTrack.m_xPoints[0].m_fHoldTime, 0.5f);
    // The result joins the flags passed in by the caller with those in the stream: 0x100 and 0x10
    // give 0x110.
    EXPECT_EQ(xTrack.m_uFlags, 0x110u);
    // The older form stores no lengths: they are derived (a two-point curve on a line is straight).
    EXPECT_NEAR(xTrack.m_xPoints[0].m_fSectionLength, 1.0f, 1e-5f);
    // The points lie 1 apart along x, so the single section is the whole track, and the tangent
    // leaving point 0 is 1 in x.
    EXPECT_NEAR(xTrack.m_fTotalLength, 1.0f, 1e-5f);
    EXPECT_NEAR(xTrack.m_xPoints[0].m_afTangentOut[0], 1.0f, 1e-6f);
}

TEST_F(Tolva_ChunkCutsceneTest, DamagedChunksAreDeclined)
{
    using tolva_chunk_cutscene_test::Run;
    // Each case writes some chunks and lists the expected result of each in order, then how many
    // cutscenes remain registered. A declined actor, track, attachment or event doesn't remove the
    // cutscene it was meant for.
    struct Case
    {
        char const* szWhat;
        std::function<void(Run&)> fnWrite;
        std::vector<bool> xResults;
        unsigned int uCutscenes;
    };
    auto Cutscene = [](Run& rxRun, unsigned int uActors, unsigned int uEvents) {
        rxRun.Chunk(Tolva_Chunk_Cutscene::kuID, 31, {uActors, uEvents, 0u, 0u, 0u}, tolva_chunk_cutscene_test::Record31("bad"));
    };
    auto Target = [](Tolva_Chunk_Stream& rxOut) { rxOut << "t" << 0u << 0u << 0u << 0u << ""; };
    // The writers capture the two helpers above by reference, so they can be run only while this
    // test function is active.
    Case const axCases[] = {
        {"an actor chunk with no cutscene",
         [&](Run& r) { r.Chunk(Tolva_Chunk_Actor::kuID, 35, {1u, 0u}, Target); }, {false}, 0},
        {"actor and event counts beyond any cutscene",
         [&](Run& r) { Cutscene(r, 0x7FFFFFFFu, 0x7FFFFFFFu); }, {false}, 0},
        {"a cutscene record cut short",
         [&](Run& r) { r.Chunk(Tolva_Chunk_Cutscene::kuID, 31, {0u, 0u, 0u, 0u, 0u}, [](Tolva_Chunk_Stream& o) { o << "bad" << 0u << 0u << ""; }); },
         {false}, 0},
        {"a name list slot past its highest slot",
         [&](Run& r) {
             // The list has one entry and a highest slot of 0, but the entry names slot 3.
             r.Chunk(Tolva_Chunk_Cutscene::kuID, 29, {0u, 0u, 0u, 0u, 0u},
                     [](Tolva_Chunk_Stream& o) { o << "bad" << 0u << 0u << "" << "" << 0.0f << 1 << 0 << 3 << "x"; });
         },
         {false}, 0},
        {"more actor chunks than slots, unknown kinds",
         [&](Run& r) {
             Cutscene(r, 1, 0);
             r.Chunk(Tolva_Chunk_Actor::kuID, 35, {9u, 0u}, Target);   // nothing made for kind 9; the slot stays empty
             r.Chunk(Tolva_Chunk_Actor::kuID, 35, {1u, 0u}, Target);   // no slot left
         },
         {true, false, false}, 1},
        {"a track past its actor's table, an attachment on a camera target",
         [&](Run& r) {
             Cutscene(r, 1, 0);
             // The second header word is the actor's number of tracks. With 0 there is no slot for
             // the track chunk that follows, so that chunk is declined whatever it holds.
             r.Chunk(Tolva_Chunk_Actor::kuID, 35, {1u, 0u}, Target);
             r.Chunk(Tolva_Chunk_CutsceneTrack::kuID, 8, {});
             r.Chunk(Tolva_Chunk_CutsceneAttachment::kuID, 5, {3u}, [](Tolva_Chunk_Stream& o) { o << "a"; });
         },
         {true, true, false, false}, 1},
        {"a track whose point count runs past the chunk",
         [&](Run& r) {
             Cutscene(r, 1, 0);
             // One track is announced here, so the next chunk does have a slot and is declined for
             // its point count.
             r.Chunk(Tolva_Chunk_Actor::kuID, 35, {1u, 1u}, Target);
             // At 80 bytes a point, 0x10000000 points would need more than 21 billion bytes, while
             // the chunk ends right after the count. The count has to be checked against the bytes
             // left before anything is sized by it.
             r.Chunk(Tolva_Chunk_CutsceneTrack::kuID, 8, {}, [](Tolva_Chunk_Stream& o) { o << 1u << "t" << 0u << 0.0f << 0x10000000u; });
         },
         {true, true, false}, 1},
        {"an event whose skipped byte count runs past the chunk, an unknown kind",
         [&](Run& r) {
             Cutscene(r, 0, 2);
             // The 1000 is the number of bytes to skip, and nothing follows it in the chunk.
             r.Chunk(Tolva_Chunk_CutsceneEvent::kuID, 9, {13u, 0u}, [](Tolva_Chunk_Stream& o) { o << "" << -1 << "" << 0 << 1000; });
             r.Chunk(Tolva_Chunk_CutsceneEvent::kuID, 4, {1003u, 0u});
         },
         {true, false, false}, 1},
    };
    for (Case const& rxCase : axCases)
    {
        SCOPED_TRACE(rxCase.szWhat);
        // Every case uses the name "bad", and a second cutscene of a loaded name is ignored, so a
        // leftover would spoil the next case. The reset comes at the start so that the last case's
        // cutscene is still there for the check after the loop.
        Tolva_Cutscene_System::Reset();
        Run xRun;
        rxCase.fnWrite(xRun);
        xRun.Load();
        EXPECT_EQ(xRun.m_xResults, rxCase.xResults);
        EXPECT_EQ(Tolva_Cutscene_System::s_xHandler.GetNumCutscenes(), rxCase.uCutscenes);
    }
    // The last case's event table was closed up to nothing.
    EXPECT_TRUE(tolva_chunk_cutscene_test::Find("bad")->m_xEvents.empty());
}

namespace tolva_chunk_cutscene_test
{
// Animation events of old records take the defaults of the fields they
// lack, so every version lays its words out alike: flags, blend, from, to,
// time offset, speed, parametric start and end (then weight and duration).
TEST(Tolva_ChunkCutsceneAnimationEvents, OldRecordsTakeTheMissingFieldsDefaults)
{
    // The events are read against this local cutscene and nothing is registered in the shared
    // handler, so the test needs no fixture.
    Tolva_Cutscene const xCutscene(Tolva_String("old"));
    for (int iKind : {Tolva_Cutscene_Event::KIND_ANIMATION_CHANGE, Tolva_Cutscene_Event::KIND_SECONDARY_ANIMATION})
    {
        Tolva_Chunk_Memory_Stream xOut(256u);
        xOut << "Guard" << -1 << 3u << 0.5f << 0;   // version 6: name, link, flags, blend, animation index
        // Only the secondary kind stores these two values, weight 0.7 and duration 2.0. They end
        // up behind the eight shared words, at 8 and 9.
        if (iKind == Tolva_Cutscene_Event::KIND_SECONDARY_ANIMATION)
            xOut << 0.7f << 2.0f;
        Tolva_Chunk_Memory_Stream xIn(static_cast<void const*>(xOut.GetBuffer()), xOut.GetPosition());
        Tolva_Cutscene_Event xEvent(iKind);
        ASSERT_TRUE(xEvent.ReadFromChunkStream(xIn, 6, xCutscene));
        EXPECT_EQ(xIn.GetPosition(), xOut.GetPosition());
        Tolva_Cutscene_Words const& w = xEvent.m_xWords;
        // Name and link are kept outside the words, so the flags are word 0 and the blend word 1.
        // Speed and parametric end, at 5 and 7, are not in the version 6 record and show their
        // default of 1.
        EXPECT_EQ(w.GetWord(0), 3u);
        EXPECT_FLOAT_EQ(w.GetFloat(1), 0.5f);
        EXPECT_FLOAT_EQ(w.GetFloat(5), 1.0f) << "speed";
        EXPECT_FLOAT_EQ(w.GetFloat(7), 1.0f) << "parametric end";
        if (iKind == Tolva_Cutscene_Event::KIND_SECONDARY_ANIMATION)
        {
            EXPECT_FLOAT_EQ(w.GetFloat(8), 0.7f);
            EXPECT_FLOAT_EQ(w.GetFloat(9), 2.0f);
        }
        // Written at the present version, the defaults are stored with it.
        Tolva_Chunk_Memory_Stream xNow(256u);
        xEvent.WriteToChunkStream(xNow, xCutscene);
        Tolva_Chunk_Memory_Stream xNowIn(static_cast<void const*>(xNow.GetBuffer()), xNow.GetPosition());
        Tolva_Cutscene_Event xAgain(iKind);
        // The version is not part of the record, so the reader has to be told the one that
        // WriteToChunkStream writes.
        ASSERT_TRUE(xAgain.ReadFromChunkStream(xNowIn, Tolva_Cutscene_Event::kiVersion, xCutscene));
        // Asserted before the loop so that each index below is valid in both lists. Comparing raw
        // words then checks the floats bit for bit.
        ASSERT_EQ(xAgain.m_xWords.GetNum(), w.GetNum());
        for (unsigned int u = 0; u < w.GetNum(); ++u)
            EXPECT_EQ(xAgain.m_xWords.GetWord(u), w.GetWord(u)) << u;
    }
}
} // namespace tolva_chunk_cutscene_test
