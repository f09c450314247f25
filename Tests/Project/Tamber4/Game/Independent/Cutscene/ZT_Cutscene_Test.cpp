/*
 * Checks that game cutscenes and their game-specific events come back intact from binary records.
 * For the events, a lambda writes the record by hand into a memory stream, and Read has
 * ZT_Cutscene_Event::Allocate choose the class by kind and feeds it those bytes. The fields a
 * lambda writes must therefore follow the order the event reads them in. Comparing the two stream
 * positions afterwards shows a reader that stopped early. The cutscene itself goes through its own
 * writer and back instead.
 */
#include "Project/Tamber4/Game/Independent/Cutscene/ZT_Cutscene.h"
#include "Project/Tamber4/Game/Independent/Cutscene/ZT_Cutscene_Event_AttachToXRay.h"
#include "Project/Tamber4/Game/Independent/Cutscene/ZT_Cutscene_Event_DetachFromXRay.h"
#include "Project/Tamber4/Game/Independent/Cutscene/ZT_Cutscene_Event_StopReplacing.h"
#include "Project/Tamber4/Game/Independent/Cutscene/ZT_Cutscene_Event_Xray.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Memory_Stream.h"
#include "Tolva/Independent/Core/Tolva_Graph.h"
#include "Tolva/Independent/Cutscene/Tolva_Cutscene_Actor.h"
#include "Tolva/Independent/Entity/Tolva_StaticMessage_System.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace zt_cutscene_test
{
// Common event record of version 14: first actor name, link, second name,
// event word, u32, i32, skipped count 0.
void Common(Tolva_Chunk_Stream& rxOut)
{
    // The order has to follow the list above: a value added or dropped here shifts whatever the
    // caller writes after it.
    rxOut << "Hero" << -1 << "" << 0 << 0u << 0 << 0;
}

// The game's event of that kind read from the bytes rfnBody writes; null when
// the record is refused. rbAllRead tells whether every byte was read.
std::unique_ptr<Tolva_Cutscene_Event> Read(int iKind, Tolva_Cutscene const& rxCutscene,
                                           std::function<void(Tolva_Chunk_Stream&)> const& rfnBody, bool& rbAllRead)
{
    // The position after rfnBody has run, not the 512, is the record's length. Being declared
    // first, xOut also outlives xIn, which is built on its buffer.
    Tolva_Chunk_Memory_Stream xOut(512u);
    rfnBody(xOut);
    Tolva_Chunk_Memory_Stream xIn(static_cast<void const*>(xOut.GetBuffer()), xOut.GetPosition());
    std::unique_ptr<Tolva_Cutscene_Event> pxEvent(ZT_Cutscene_Event::Allocate(iKind));
    // The null check has to come first, since an unknown kind leaves nothing to call the read on.
    if (!pxEvent || !pxEvent->ReadFromChunkStream(xIn, 14, rxCutscene))
        return nullptr;
    // Set only on success: after a refusal rbAllRead still holds an earlier call's result, so the
    // tests assert a non-null event before they look at it.
    rbAllRead = xIn.GetPosition() == xOut.GetPosition();
    return pxEvent;
}

// The message system is up around each test body, so cutscenes and events local to a test are
// destroyed before it shuts down.
class ZTCutsceneTest : public ::testing::Test
{
protected:
    void SetUp() override { Tolva_StaticMessage_System::Initialise(); }
    void TearDown() override { Tolva_StaticMessage_System::Shutdown(); }
};
} // namespace zt_cutscene_test

using ZT_CutsceneTest = zt_cutscene_test::ZTCutsceneTest;

TEST_F(ZT_CutsceneTest, GameRecordCarriesTheFinalCampaignFlag)
{
    ZT_Cutscene xWritten(Tolva_String("finale"));
    xWritten.m_bFinalCampaignCutscene = true;
    xWritten.m_fEndTime = 3.0f;
    Tolva_Chunk_Memory_Stream xOut(256u);
    xWritten.WriteToChunkStream(xOut);
    Tolva_Chunk_Memory_Stream xIn(static_cast<void const*>(xOut.GetBuffer()), xOut.GetPosition());
    ZT_Cutscene xRead(Tolva_String("finale"));
    ASSERT_TRUE(xRead.ReadFromChunkStream(xIn, Tolva_Cutscene::kiVersion));
    // Equal positions mean the reader took exactly what the writer produced.
    EXPECT_EQ(xIn.GetPosition(), xOut.GetPosition());
    EXPECT_TRUE(xRead.m_bFinalCampaignCutscene);
    EXPECT_EQ(xRead.m_fEndTime, 3.0f);
    // Without the game's word the record is cut short.
    Tolva_Chunk_Memory_Stream xShort(static_cast<void const*>(xOut.GetBuffer()), xOut.GetPosition() - 5);
    // Five bytes short, the read has to fail and not fall back on a default flag.
    EXPECT_FALSE(ZT_Cutscene(Tolva_String("finale")).ReadFromChunkStream(xShort, Tolva_Cutscene::kiVersion));
}

TEST_F(ZT_CutsceneTest, GameEventsReadTheirRecords)
{
    using zt_cutscene_test::Common;
    using zt_cutscene_test::Read;
    Tolva_Cutscene xCutscene(Tolva_String("finale"));
    // The raw pointer is kept because the attach event further down must resolve to this very
    // actor.
    auto* pxHero = new Tolva_Cutscene_Actor(Tolva_Cutscene_Actor::KIND_CAMERA_TARGET);
    pxHero->m_xName = "Hero";
    xCutscene.m_xActors.emplace_back(pxHero);
    EXPECT_EQ(ZT_Cutscene_Event::Allocate(999), nullptr);
    bool bAllRead = false;

    auto pxStop = Read(1000, xCutscene, [](Tolva_Chunk_Stream& o) { o << 0; Common(o); o << false; }, bAllRead);
    ASSERT_NE(pxStop, nullptr);
    EXPECT_TRUE(bAllRead);
    EXPECT_FALSE(static_cast<ZT_Cutscene_Event_StopReplacing const&>(*pxStop).m_bShow);

    auto pxOld = Read(1001, xCutscene, [](Tolva_Chunk_Stream& o) {
        o << 2;
        Common(o);
        // In version 2 the third float is the duration and a bool stands where later records hold
        // a layer number; true has to come out as kiInnerLayer.
        o << 0u << 1.0f << 2.0f << 3.0f << true << 0xAu << 0xBu;
    }, bAllRead);
    ASSERT_NE(pxOld, nullptr);
    EXPECT_TRUE(bAllRead);
    auto const& rxOld = static_cast<ZT_Cutscene_Event_Xray const&>(*pxOld);
    EXPECT_EQ(rxOld.m_fDuration, 3.0f);
    EXPECT_EQ(rxOld.m_iLayer, ZT_Cutscene_Event_Xray::kiInnerLayer);
    EXPECT_EQ(rxOld.m_uMarkerB, 0xBu);

    auto pxNew = Read(1001, xCutscene, [](Tolva_Chunk_Stream& o) {
        o << 5;
        Common(o);
        o << 0u << 4.0f << 0.5f;
        Tolva_Graph<float> xCurve;
        xCurve.Initialise(2, 0.0f, 1.0f, 0.0f, 1.0f);
        // Version 5 holds two curves between the floats and the layer, so the same curve is
        // written twice; leaving one out would make the reader take the layer and markers as curve
        // data.
        xCurve.WriteToChunkStream(o, false, false);
        xCurve.WriteToChunkStream(o, false, false);
        o << 2 << 0xCu << 0xDu;
    }, bAllRead);
    ASSERT_NE(pxNew, nullptr);
    EXPECT_TRUE(bAllRead);
    auto const& rxNew = static_cast<ZT_Cutscene_Event_Xray const&>(*pxNew);
    EXPECT_EQ(rxNew.m_fScale, 0.5f);
    EXPECT_EQ(rxNew.m_iLayer, 2);
    EXPECT_EQ(rxNew.m_uMarkerA, 0xCu);
    EXPECT_NE(rxNew.m_pxRadiusCurve, nullptr);

    // A layer past the skin slots is refused.
    EXPECT_EQ(Read(1001, xCutscene, [](Tolva_Chunk_Stream& o) {
        o << 3;
        Common(o);
        // Version 3 as written here has the three floats of version 2 but a layer number in place
        // of the bool. Layer 2 was accepted above, 9 is not.
        o << 0u << 1.0f << 2.0f << 3.0f << 9 << 0u << 0u;
    }, bAllRead), nullptr);

    // The target is written "hero" while the actor is named "Hero", so the lookup has to ignore
    // case.
    auto pxAttach = Read(1002, xCutscene, [](Tolva_Chunk_Stream& o) { o << 0u; Common(o); o << 0u << "hero"; }, bAllRead);
    ASSERT_NE(pxAttach, nullptr);
    EXPECT_TRUE(bAllRead);
    EXPECT_EQ(static_cast<ZT_Cutscene_Event_AttachToXRay const&>(*pxAttach).m_pxTarget, pxHero);

    // Another record version carries nothing more.
    auto pxDetach = Read(1003, xCutscene, [](Tolva_Chunk_Stream& o) { o << 1u; }, bAllRead);
    ASSERT_NE(pxDetach, nullptr);
    EXPECT_TRUE(bAllRead);
}
