// The builder's writers of the game's cutscene records (the cutscene's and
// its events'), read back by the game's own readers (the program's hooks
// make the game's cutscene and events): each record whole, and the sample
// cutscene as the built content holds it.
#include "Project/Tamber4/Game/Independent/Cutscene/ZT_Cutscene.h"
#include "Project/Tamber4/Game/Independent/Cutscene/ZT_Cutscene_Event.h"
#include "Project/Tamber4/Game/Independent/Cutscene/ZT_Cutscene_Event_StopReplacing.h"
#include "Project/Tamber4/Game/Independent/Cutscene/ZT_Cutscene_Event_Xray.h"
#include "StandIn/Foundation/NS_Bundle.h"
#include "Tolva/Independent/ChunkSystem/Tolva_ChunkLoading_System.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Cutscene.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Memory_Stream.h"
#include "Tolva/Independent/Core/Tolva_Graph.h"
#include "Tolva/Independent/Core/Tolva_Hash.h"
#include "Tolva/Independent/Cutscene/Tolva_Cutscene.h"
#include "Tolva/Independent/Cutscene/Tolva_Cutscene_System.h"
#include "Tolva/Independent/Entity/Tolva_StaticMessage_System.h"
#include "Tolva/Independent/FileAccess/Tolva_FileAccess.h"
#include "Tools/ContentBuilder/tamber4_cutscene_writers.h"
#include "Tools/ContentBuilder/tamber4_cutscene_samples.h"
#include "Tools/ContentBuilder/tamber4_world_samples.h"

#include <gtest/gtest.h>

#include <memory>

namespace Tolva_Program_SampleCutscene_Test_Local
{
namespace W = Tamber4_WorldSamples;

// The event a writer wrote, read by the game's event of the same kind at the
// event chunk's version; null when refused. rbWhole: every byte was read.
std::unique_ptr<Tolva_Cutscene_Event> ReadBack(Tolva_Cutscene_Event& rxWritten, bool& rbWhole)
{
    // One empty cutscene stands in as the owner for both directions. It has no actors, so an
    // event's actor name can only be compared as text here; finding the actor itself is checked on
    // the loaded level below.
    Tolva_Cutscene xCutscene(Tolva_String("round_trip"));
    Tolva_Chunk_Memory_Stream xOut(1024u);
    rxWritten.WriteToChunkStream(xOut, xCutscene);
    // The input spans only the bytes written, not the 1024 the output was made with, so its end is
    // the record's real end.
    Tolva_Chunk_Memory_Stream xIn(static_cast<void const*>(xOut.GetBuffer()), xOut.GetPosition());
    // The kind comes from the written event, so the object made is the reader's class for that
    // kind. The callers' static_casts rest on this.
    std::unique_ptr<Tolva_Cutscene_Event> pxRead(Tolva_Cutscene_Event::AllocateEvent(rxWritten.GetKind(), &xCutscene));
    // A refusal returns before rbWhole is touched, so callers set it to false first and check the
    // pointer before trusting it.
    if (!pxRead || !pxRead->ReadFromChunkStream(xIn, Tolva_Cutscene_Event::kiVersion, xCutscene))
        return nullptr;
    // A reader that skips a trailing field can still succeed; the two positions then differ and
    // show it.
    rbWhole = xIn.GetPosition() == xOut.GetPosition();
    return pxRead;
}

// Starts the static message system for each test and clears up after it. TearDown also runs when
// an ASSERT ends a test early, so cutscenes loaded by one test never reach the next.
class Tolva_Program_SampleCutscene : public ::testing::Test
{
protected:
    void SetUp() override { Tolva_StaticMessage_System::Initialise(); }
    void TearDown() override
    {
        Tolva_Cutscene_System::Reset();
        Tolva_StaticMessage_System::Shutdown();
    }
};

TEST_F(Tolva_Program_SampleCutscene, TheBuildersGameEventsReadBackWhole)
{
    struct XRayCase
    {
        float fDuration, fScale;
        int iLayer;
        unsigned int uA, uB;
    };
    // Markers A and B differ in the first and third cases, so a reader that swapped them would
    // fail there; the second case covers zero duration, layer and markers. Layers 4, 0 and 2 are
    // all accepted.
    for (XRayCase const& rxCase : {XRayCase{1.5f, 1.25f, 4, 0xAu, 0xBu}, XRayCase{0.0f, 1.0f, 0, 0u, 0u}, XRayCase{3.0f, 0.5f, 2, 7u, 9u}})
    {
        Tamber4_CutsceneEvent_XRay xWritten;
        xWritten.m_xFirstActorName = "Guard";
        xWritten.m_fDuration = rxCase.fDuration;
        xWritten.m_fScale = rxCase.fScale;
        xWritten.m_iLayer = rxCase.iLayer;
        xWritten.m_uMarkerA = rxCase.uA;
        xWritten.m_uMarkerB = rxCase.uB;
        xWritten.m_xRadiusCurve.Initialise(2, 0.25f, 1.0f, 0.0f, 1.0f);
        bool bWhole = false;
        std::unique_ptr<Tolva_Cutscene_Event> const pxRead = ReadBack(xWritten, bWhole);
        ASSERT_NE(pxRead, nullptr) << rxCase.iLayer;
        EXPECT_TRUE(bWhole);
        auto const& rxXRay = static_cast<ZT_Cutscene_Event_Xray const&>(*pxRead);
        EXPECT_STREQ(rxXRay.m_xFirstActorName.c_str(), "Guard");
        // Plain equality is right for stored floats, which must come back bit for bit; the curves
        // are evaluated, so they are compared with a tolerance.
        EXPECT_EQ(rxXRay.m_fDuration, rxCase.fDuration);
        EXPECT_EQ(rxXRay.m_fScale, rxCase.fScale);
        EXPECT_EQ(rxXRay.m_iLayer, rxCase.iLayer);
        EXPECT_EQ(rxXRay.m_uMarkerA, rxCase.uA);
        EXPECT_EQ(rxXRay.m_uMarkerB, rxCase.uB);
        ASSERT_NE(rxXRay.m_pxRadiusCurve, nullptr);
        EXPECT_FLOAT_EQ(rxXRay.m_pxRadiusCurve->GetValueAtTime_Discrete(0.0f), 0.25f);
        // This test sets only the radius curve. The interpolation curve's 1 at time 1 is what an
        // event has when nobody sets one.
        EXPECT_FLOAT_EQ(rxXRay.m_pxInterpolationCurve->GetValueAtTime_Discrete(1.0f), 1.0f);
    }
    // A layer the game has no slot for is written as it is and refused by the reader.
    Tamber4_CutsceneEvent_XRay xNoSlot;
    // One past the highest layer accepted above, 4. The other fields keep their defaults, so the
    // layer is what the refusal turns on.
    xNoSlot.m_iLayer = 5;
    bool bWhole = false;
    EXPECT_EQ(ReadBack(xNoSlot, bWhole), nullptr);

    // The cutscene's own record is not an event, so it makes the round trip without ReadBack. Both
    // flag values are tried because a reader that ignored the flag would still match one of them
    // by its default.
    for (bool bFinal : {true, false})
    {
        Tamber4_Cutscene xWritten{Tolva_String("round_trip")};
        xWritten.m_fEndTime = 6.0f;
        xWritten.m_bFinalCampaignCutscene = bFinal;
        Tolva_Chunk_Memory_Stream xOut(512u);
        xWritten.WriteToChunkStream(xOut);
        Tolva_Chunk_Memory_Stream xIn(static_cast<void const*>(xOut.GetBuffer()), xOut.GetPosition());
        ZT_Cutscene xRead{Tolva_String("round_trip")};
        ASSERT_TRUE(xRead.ReadFromChunkStream(xIn, Tolva_Cutscene::kiVersion));
        EXPECT_EQ(xIn.GetPosition(), xOut.GetPosition());
        EXPECT_EQ(xRead.m_fEndTime, 6.0f);
        EXPECT_EQ(xRead.m_bFinalCampaignCutscene, bFinal);
    }
    for (bool bShow : {true, false})
    {
        Tamber4_CutsceneEvent_StopReplacing xWritten;
        xWritten.m_xFirstActorName = "Guard";
        xWritten.m_bShow = bShow;
        // This is the outer flag, shared by both passes; without the reset the first pass's true
        // would hide a short read in the second.
        bWhole = false;
        std::unique_ptr<Tolva_Cutscene_Event> const pxRead = ReadBack(xWritten, bWhole);
        ASSERT_NE(pxRead, nullptr);
        EXPECT_TRUE(bWhole);
        EXPECT_EQ(static_cast<ZT_Cutscene_Event_StopReplacing const&>(*pxRead).m_bShow, bShow);
    }
}

TEST_F(Tolva_Program_SampleCutscene, TheGameReadsTheSampleCutscenesEvents)
{
    NS::Bundle::SetMainBundleResourcePath(TOLVA_TAMBER4_CONTENT);
    Tolva_FileAccess::Initialise();
    // Only the cutscene handlers are registered, as the checks need nothing else from the level.
    Tolva_Chunk_Cutscene::RegisterHandlers();
    bool const bLoaded = Tolva_ChunkLoading_System::LoadTolvaFile("Samples\\level.tlx");
    Tolva_ChunkLoading_System::UnregisterAllHandlers();
    Tolva_FileAccess::Shutdown();
    // The result is asserted only after the handlers and file access are taken down, so a failed
    // load leaves neither behind. The loaded cutscenes stay in the cutscene system until TearDown
    // resets it.
    ASSERT_TRUE(bLoaded);
    Tolva_Cutscene const* const pxWalk = Tolva_Cutscene_System::s_xHandler.GetCutsceneByHash(Tolva_GetHashID(W::kszCutscene));
    ASSERT_NE(pxWalk, nullptr);
    // The engine's events come first, then the two game events, then the walk's and its
    // attachments'. Asserting the exact count keeps both indexes below in range.
    ASSERT_EQ(pxWalk->m_xEvents.size(), W::kuEngineCutsceneEvents + 2 + Tamber4_CutsceneSamples::kuWalkEvents +
                                            Tamber4_CutsceneSamples::kuWalkAttachmentEvents);
    Tolva_Cutscene_Event const& rxThird = *pxWalk->m_xEvents[W::kuEngineCutsceneEvents];
    Tolva_Cutscene_Event const& rxFourth = *pxWalk->m_xEvents[W::kuEngineCutsceneEvents + 1];
    // The kinds are asserted before the static_casts below, which would be undefined on an event
    // of another class.
    ASSERT_EQ(rxThird.GetKind(), ZT_Cutscene_Event::KIND_XRAY);
    ASSERT_EQ(rxFourth.GetKind(), ZT_Cutscene_Event::KIND_STOP_REPLACING);

    auto const& rxXRay = static_cast<ZT_Cutscene_Event_Xray const&>(rxThird);
    EXPECT_EQ(rxXRay.m_fTime, W::kfXRayTime);
    EXPECT_EQ(rxXRay.m_fDuration, W::kfXRayDuration);
    EXPECT_EQ(rxXRay.m_fScale, W::kfXRayScale);
    EXPECT_EQ(rxXRay.m_iLayer, W::kiXRayLayer);
    // The record holds marker names as hashes, so the names are hashed here to compare.
    EXPECT_EQ(rxXRay.m_uMarkerA, Tolva_GetHashID(W::kszXRayMarkerA));
    EXPECT_EQ(rxXRay.m_uMarkerB, Tolva_GetHashID(W::kszXRayMarkerB));
    // Both name the guard, found among the cutscene's actors.
    ASSERT_NE(rxXRay.m_pxFirstActor, nullptr);
    // The null check before this matters: if neither lookup found the guard, two null pointers
    // would compare equal.
    EXPECT_EQ(rxXRay.m_pxFirstActor, pxWalk->FindActor("Guard"));
    auto const& rxStop = static_cast<ZT_Cutscene_Event_StopReplacing const&>(rxFourth);
    EXPECT_EQ(rxStop.m_fTime, W::kfStopReplacingTime);
    EXPECT_TRUE(rxStop.m_bShow);
    // The X-ray's actor is known to be the guard by now, so this one comparison also proves that
    // the second event found him.
    EXPECT_EQ(rxStop.m_pxFirstActor, rxXRay.m_pxFirstActor);
}
} // namespace Tolva_Program_SampleCutscene_Test_Local
