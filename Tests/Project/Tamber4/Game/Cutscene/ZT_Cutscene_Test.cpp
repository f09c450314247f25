/*
 * Writes a game cutscene, its actor and six hand-built event records into a memory stream, plays
 * the stream back through the chunk handlers and inspects the cutscene that results. Event writes
 * the records and Load dispatches them, so the two share nothing but the stream's bytes. The order
 * of writing fixes both the order of Load's results and the indices in m_xEvents. The loaded
 * cutscene lands in the cutscene system's static handler, which is why the fixture resets that
 * system after the test.
 */
#include "Project/Tamber4/Game/Cutscene/ZT_Cutscene.h"
#include "Project/Tamber4/Game/Cutscene/ZT_Cutscene_Event_AttachToXRay.h"
#include "Project/Tamber4/Game/Cutscene/ZT_Cutscene_Event_DetachFromXRay.h"
#include "Project/Tamber4/Game/Cutscene/ZT_Cutscene_Event_StopReplacing.h"
#include "Project/Tamber4/Game/Cutscene/ZT_Cutscene_Event_Xray.h"
#include "Tolva/Independent/ChunkSystem/Tolva_ChunkLoading_System.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Cutscene.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Memory_Stream.h"
#include "Tolva/Independent/Core/Tolva_Graph.h"
#include "Tolva/Independent/Core/Tolva_Hash.h"
#include "Tolva/Independent/Cutscene/Tolva_Cutscene_Actor.h"
#include "Tolva/Independent/Cutscene/Tolva_Cutscene_System.h"
#include "Tolva/Independent/Entity/Tolva_StaticMessage_System.h"

#include <gtest/gtest.h>

namespace zt_cutscene_test
{
// Dispatches the chunks of the stream to the cutscene handlers; the results in order.
std::vector<bool> Load(Tolva_Chunk_Memory_Stream const& rxOut)
{
    std::vector<bool> xResults;
    Tolva_Chunk_Memory_Stream xIn(static_cast<void const*>(rxOut.GetBuffer()), rxOut.GetPosition());
    Tolva_Chunk_Header xHeader;
    // The id comes first on its own because the size of the rest of the header depends on it.
    while (xIn.ReadChunk_GetNextID(xHeader))
    {
        if (!xIn.ReadChunk_GetNextHeader(xHeader, static_cast<int>(Tolva_ChunkLoading_System::GetHeaderSize(xHeader.m_uID))))
            break;
        // An id that matches none of the three handlers stays false, so a stray chunk shows up in
        // the results as a failure.
        bool bOk = false;
        if (xHeader.m_uID == Tolva_Chunk_Cutscene::kuID)
            bOk = Tolva_Chunk_Cutscene::Process(xHeader, xIn);
        else if (xHeader.m_uID == Tolva_Chunk_Actor::kuID)
            bOk = Tolva_Chunk_Actor::Process(xHeader, xIn);
        else if (xHeader.m_uID == Tolva_Chunk_CutsceneEvent::kuID)
            bOk = Tolva_Chunk_CutsceneEvent::Process(xHeader, xIn);
        // Recorded before ReadChunk_End, which can end the loop, so a refused chunk still leaves
        // its false in the list.
        xResults.push_back(bOk);
        if (!xIn.ReadChunk_End(bOk))
            break;
    }
    return xResults;
}

// The body runs between the start and the end of the chunk, so whatever it writes belongs to this
// event. iVersion is the chunk's version; the event's own record version is the first value the
// body writes.
void Event(Tolva_Chunk_Stream& rxOut, unsigned int uKind, int iVersion, std::function<void(Tolva_Chunk_Stream&)> const& rfnBody)
{
    rxOut.WriteChunk_Start(static_cast<int>(Tolva_Chunk_CutsceneEvent::kuID), iVersion, 0);
    rxOut << uKind << 0.0f;
    rfnBody(rxOut);
    rxOut.WriteChunk_End();
}

class ZTCutsceneTest : public ::testing::Test
{
protected:
    void SetUp() override { Tolva_StaticMessage_System::Initialise(); }
    void TearDown() override
    {
        // The static handler still holds the loaded cutscene at this point. It goes before the
        // message system, the reverse of the order of setting up.
        Tolva_Cutscene_System::Reset();
        Tolva_StaticMessage_System::Shutdown();
    }
};
} // namespace zt_cutscene_test

using ZT_CutsceneTest = zt_cutscene_test::ZTCutsceneTest;

TEST_F(ZT_CutsceneTest, GameCutsceneAndEventsLoad)
{
    using zt_cutscene_test::Event;
    ZT_Cutscene xWritten(Tolva_String("finale"));
    xWritten.m_bFinalCampaignCutscene = true;
    auto* pxHero = new Tolva_Cutscene_Actor(Tolva_Cutscene_Actor::KIND_CAMERA_TARGET);
    pxHero->m_xName = "Hero";
    // The smart pointer in m_xActors takes the actor over, so the test does not delete it.
    xWritten.m_xActors.emplace_back(pxHero);
    Tolva_Chunk_Memory_Stream xOut(1024u);
    Tolva_Chunk_Cutscene::Create(xOut, xWritten);
    // Create wrote an event count of 0; the events below go in a second
    // cutscene chunk's table, so patch the count of this one.
    unsigned int const uEvents = 6;
    // Overwrites four bytes in place at offset 20; the events are still appended at the end of the
    // stream.
    xOut.Write(4, &uEvents, 20);
    // Common record of version 14: first actor name, link, second name, event
    // word, u32, i32, skipped count 0.
    auto Common = [](Tolva_Chunk_Stream& rxOut) { rxOut << "Hero" << -1 << "" << 0 << 0u << 0 << 0; };
    // The type of each literal picks the operator<< overload, so 0, 0u, 0.0f and false are not
    // interchangeable: they fix the record's layout.
    Event(xOut, 1000, 14, [&](Tolva_Chunk_Stream& o) { o << 0; Common(o); o << false; });
    // Record version 2 holds the layer as a bool, and true loads as kiInnerLayer. The last of the
    // three floats, 3.0, is the duration.
    Event(xOut, 1001, 14, [&](Tolva_Chunk_Stream& o) { o << 2; Common(o); o << 0u << 1.0f << 2.0f << 3.0f << true << 0xAu << 0xBu; });
    // Record version 5 carries a scale (0.5), two curves and the layer as a number (2), followed
    // by the two markers.
    Event(xOut, 1001, 14, [&](Tolva_Chunk_Stream& o) {
        o << 5;
        Common(o);
        o << 0u << 4.0f << 0.5f;
        Tolva_Graph<float> xCurve;
        xCurve.Initialise(2, 0.0f, 1.0f, 0.0f, 1.0f);
        xCurve.WriteToChunkStream(o, false, false);
        xCurve.WriteToChunkStream(o, false, false);
        o << 2 << 0xCu << 0xDu;
    });
    // The target is spelt "hero" while the actor is "Hero": the lookup has to ignore case for
    // m_pxTarget to be set.
    Event(xOut, 1002, 14, [&](Tolva_Chunk_Stream& o) { o << 0u; Common(o); o << 0u << "hero"; });
    Event(xOut, 1003, 14, [&](Tolva_Chunk_Stream& o) { o << 1u; });   // another record version: nothing more
    Event(xOut, 1001, 14, [&](Tolva_Chunk_Stream& o) { o << 3; Common(o); o << 0u << 1.0f << 2.0f << 3.0f << 9 << 0u << 0u; });
    // Eight results: one each for the cutscene and actor chunks from Create, then one for each of
    // the six events.
    std::vector<bool> const xResults = zt_cutscene_test::Load(xOut);
    EXPECT_EQ(xResults, (std::vector<bool>{true, true, true, true, true, true, true, false}));   // layer 9 refused

    // The cast succeeds only if the loader built the game's own class and not just the engine's
    // base cutscene.
    auto const* pxRead = dynamic_cast<ZT_Cutscene const*>(Tolva_Cutscene_System::s_xHandler.GetCutsceneByHash(Tolva_GetHashID("finale")));
    ASSERT_NE(pxRead, nullptr);
    EXPECT_TRUE(pxRead->m_bFinalCampaignCutscene);
    // The count promised six, but the refused event is not stored, so the indices below run from 0
    // to 4.
    ASSERT_EQ(pxRead->m_xEvents.size(), 5u);
    auto const* pxStop = dynamic_cast<ZT_Cutscene_Event_StopReplacing const*>(pxRead->m_xEvents[0].get());
    ASSERT_NE(pxStop, nullptr);
    EXPECT_FALSE(pxStop->m_bShow);
    // The name in the common record has become a pointer to the loaded cutscene's own actor, not
    // to the one in xWritten.
    EXPECT_EQ(pxStop->m_pxFirstActor, pxRead->m_xActors[0].get());
    auto const* pxOld = dynamic_cast<ZT_Cutscene_Event_Xray const*>(pxRead->m_xEvents[1].get());
    ASSERT_NE(pxOld, nullptr);
    EXPECT_EQ(pxOld->m_fDuration, 3.0f);
    EXPECT_EQ(pxOld->m_iLayer, ZT_Cutscene_Event_Xray::kiInnerLayer);
    EXPECT_EQ(pxOld->m_uMarkerB, 0xBu);
    auto const* pxNew = dynamic_cast<ZT_Cutscene_Event_Xray const*>(pxRead->m_xEvents[2].get());
    ASSERT_NE(pxNew, nullptr);
    EXPECT_EQ(pxNew->m_fScale, 0.5f);
    EXPECT_EQ(pxNew->m_iLayer, 2);
    EXPECT_EQ(pxNew->m_uMarkerA, 0xCu);
    ASSERT_NE(pxNew->m_pxRadiusCurve, nullptr);
    auto const* pxAttach = dynamic_cast<ZT_Cutscene_Event_AttachToXRay const*>(pxRead->m_xEvents[3].get());
    ASSERT_NE(pxAttach, nullptr);
    EXPECT_EQ(pxAttach->m_pxTarget, pxRead->m_xActors[0].get());
    EXPECT_NE(dynamic_cast<ZT_Cutscene_Event_DetachFromXRay const*>(pxRead->m_xEvents[4].get()), nullptr);
}
