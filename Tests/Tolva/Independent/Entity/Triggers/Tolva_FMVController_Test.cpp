/*
 * Tests the server and client halves of the movie controller against hand-built level records,
 * messages and create data. ControllerRecord writes a record of a chosen version and ReadInto
 * feeds it to either half. Messages go in through Deliver, and what the halves send is looked up
 * in g_xServerHandled and g_xClientHandled, which the base fixture fills. Videos belong to the
 * shared video system, which can destroy them while a controller still exists, so the fixture
 * resets it after each test.
 */
#include "Tolva/Independent/Entity/FMVController/Tolva_Entity_FMVController.h"

#include "Tests/Tolva/Independent/Entity/Triggers/Tolva_LevelLogicTestSupport.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Memory_Stream.h"
#include "Tolva/Independent/FMV/Tolva_VideoToTexture.h"
#include "Tolva/Independent/FMV/Tolva_VideoToTexture_System.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace tolva_fmvcontroller_test
{
using Tolva_LevelLogicTestSupport::Bytes;
using Tolva_LevelLogicTestSupport::Deliver;
using Tolva_LevelLogicTestSupport::g_xClientHandled;
using Tolva_LevelLogicTestSupport::g_xServerHandled;
typedef Tolva_ServerEntity_FMVController Server;
typedef Tolva_ClientEntity_FMVController Client;

// A controller's level record of a version, after the activatable record.
void ControllerRecord(Tolva_Chunk_Stream& rxOut, int iVersion, char const* szName, unsigned int uFlags, float fStart,
                      std::vector<unsigned int> const& rauSpeakers = {})
{
    // Fields are only ever added at the end: version 1 adds the speakers, version 2 the start
    // position and version 3 two more words. A version 0 record therefore stops after the name,
    // and fStart and the speakers passed for it are not written.
    Tolva_TriggerTestSupport::ActivatableRecord(rxOut);
    rxOut << iVersion;
    // A negative version ends the record right after the version number.
    if (iVersion < 0)
        return;
    rxOut << uFlags;
    rxOut.WriteString(Tolva_String(szName));
    if (iVersion >= 1)
    {
        rxOut << static_cast<unsigned int>(rauSpeakers.size());
        for (unsigned int uGuid : rauSpeakers)
            rxOut << uGuid;
    }
    if (iVersion >= 2)
        rxOut << fStart;
    if (iVersion >= 3)
        rxOut << 0x77u << 0u;
}

// Reads through a new stream over the written bytes, so rxWritten keeps its position and one
// record can be read by several entities.
template <class T>
bool ReadInto(T& rxEntity, Tolva_Chunk_Memory_Stream const& rxWritten)
{
    Tolva_Chunk_Memory_Stream xIn(rxWritten.GetBuffer(), rxWritten.GetPosition());
    return rxEntity.ReadFromChunkStream(xIn);
}

class Tolva_FMVControllerTest : public Tolva_LevelLogicTestSupport::Fixture
{
protected:
    void TearDown() override
    {
        // Runs before the base TearDown and destroys the videos that are left, so none is carried
        // into the next test.
        Tolva_VideoToTexture_System::Reset();
        Tolva_LevelLogicTestSupport::Fixture::TearDown();
    }
};

// Reads each version with both halves from the same bytes, then saves a server and reads that save
// into another one.
TEST_F(Tolva_FMVControllerTest, RecordsOfEveryVersionReadAndTheNewestRoundTrips)
{
    struct Case
    {
        int iVersion;
        // Speakers left after reading. Two guids are passed each time, but version 0 writes none
        // and the later versions lose 999, which leaves 1.
        size_t uSpeakers;
        // A start of -1 means there is nothing to resume, so only the 12.5 of version 2 leaves the
        // client playing. Version 1 does not store the value at all.
        float fStart;
        bool bPlaying;  // the client half resumes
    } const axCases[] = {{0, 0, -1.0f, false}, {1, 1, -1.0f, false}, {2, 1, 12.5f, true}, {3, 1, -1.0f, false}};
    for (Case const& rxCase : axCases)
    {
        SCOPED_TRACE(rxCase.iVersion);
        Tolva_Chunk_Memory_Stream xOut(256u);
        ControllerRecord(xOut, rxCase.iVersion, "intro", 1u, rxCase.fStart, {5400u, 999u});
        Server xServer(Server::kusClassID, 5390);
        ASSERT_TRUE(ReadInto(xServer, xOut));
        EXPECT_STREQ(xServer.GetMovieName().c_str(), "intro");
        EXPECT_EQ(xServer.GetLinkedSpeakers().size(), rxCase.uSpeakers);  // 999 is skipped
        // The channel comes from the first word that version 3 adds; older records leave it at 0.
        EXPECT_EQ(xServer.GetMixerChannel(), rxCase.iVersion >= 3 ? 0x77u : 0u);
        Client xClient(Client::kusClassID, 5390);
        ASSERT_TRUE(ReadInto(xClient, xOut));
        EXPECT_EQ(xClient.IsPlaying(), rxCase.bPlaying);
        ASSERT_NE(xClient.GetVideo(), nullptr);
        EXPECT_EQ(xClient.GetVideo()->m_uFlags, 1u);
    }
    // Written: version 3; a speaker that no longer exists is 999 and a save
    // without a video writes -1, which does not resume.
    Server xServer(Server::kusClassID, 5391);
    Tolva_Chunk_Memory_Stream xOut(256u);
    ControllerRecord(xOut, 3, "intro", 0u, 4.0f, {5401u});
    ASSERT_TRUE(ReadInto(xServer, xOut));
    Tolva_Chunk_Memory_Stream xSaved(256u);
    // The record just read had a start of 4, but the server has no video, so -1 is saved and the
    // second server reads -1.
    xServer.WriteToChunkStream(xSaved);
    Server xRead(Server::kusClassID, 5392);
    ASSERT_TRUE(ReadInto(xRead, xSaved));
    EXPECT_TRUE(xRead.GetLinkedSpeakers().empty());
    EXPECT_EQ(xRead.GetStartPosition(), -1.0f);
    EXPECT_STREQ(xRead.GetMovieName().c_str(), "intro");
}

// Two records are damaged in one place each, a speaker count far beyond the data and a version
// above 3. The rest are cuts of a good record.
TEST_F(Tolva_FMVControllerTest, DamagedRecordsAreRefused)
{
    Tolva_Chunk_Memory_Stream xHuge(256u);
    Tolva_TriggerTestSupport::ActivatableRecord(xHuge);
    xHuge << 1 << 0u;
    xHuge.WriteString(Tolva_String("intro"));
    xHuge << 0x7FFFFFFFu;  // speakers past the bytes left
    Tolva_Chunk_Memory_Stream xNewer(256u);
    ControllerRecord(xNewer, 4, "intro", 0u, 0.0f);
    for (Tolva_Chunk_Memory_Stream const* pxRecord : {&xHuge, &xNewer})
    {
        Server xServer(Server::kusClassID, 5393);
        EXPECT_FALSE(ReadInto(xServer, *pxRecord));
    }
    // Every cut of a whole record is refused.
    Tolva_Chunk_Memory_Stream xWhole(256u);
    ControllerRecord(xWhole, 3, "intro", 0u, 2.0f, {5400u});
    Bytes const xBytes(xWhole.GetBuffer(), xWhole.GetBuffer() + xWhole.GetPosition());
    // Tries each length from 33 bytes to one byte short of the whole record, with a new server
    // each time so that no state is left from the cut before. Shorter cuts are not tried.
    for (size_t uSize = 33; uSize < xBytes.size(); ++uSize)
    {
        Tolva_Chunk_Memory_Stream xCut(xBytes.data(), static_cast<unsigned int>(uSize));
        Server xServer(Server::kusClassID, 5394);
        EXPECT_FALSE(xServer.ReadFromChunkStream(xCut)) << uSize;
    }
}

// A client has a video from construction, so the first start plays that one and a second start
// must keep the same pointer.
TEST_F(Tolva_FMVControllerTest, StartStopAndTheCompletionReport)
{
    Client xClient(Client::kusClassID, 5395);
    Tolva_VideoToTexture const* pxFirst = xClient.GetVideo();
    // Activating twice does not restart.
    EXPECT_TRUE(Deliver(xClient, 5));
    EXPECT_TRUE(xClient.IsPlaying());
    EXPECT_TRUE(Deliver(xClient, 111));
    EXPECT_EQ(xClient.GetVideo(), pxFirst);
    // A stop reports completion though the movie never started.
    g_xServerHandled.clear();
    EXPECT_TRUE(Deliver(xClient, 112));
    EXPECT_FALSE(xClient.IsPlaying());
    EXPECT_EQ(xClient.GetVideo(), nullptr);
    ASSERT_EQ(g_xServerHandled.size(), 1u);
    EXPECT_EQ(g_xServerHandled[0].usMsgID, Server::kusMsgMovieComplete);
    EXPECT_TRUE(g_xServerHandled[0].bGuaranteed);
    // A start remakes the video; without "/FMV_Output.bmp" the first update drops it.
    EXPECT_TRUE(Deliver(xClient, 111));
    ASSERT_NE(xClient.GetVideo(), nullptr);
    xClient.Update();
    EXPECT_EQ(xClient.GetVideo(), nullptr);
    EXPECT_FALSE(xClient.IsPlaying());

    // The video system's reset destroys the videos under their controllers.
    Client xReset(Client::kusClassID, 5398);
    ASSERT_NE(xReset.GetVideo(), nullptr);
    Tolva_VideoToTexture_System::Reset();
    EXPECT_EQ(xReset.GetVideo(), nullptr);
    // A stop must still be handled after the reset has taken the video away, so the controller may
    // not rely on having one.
    EXPECT_TRUE(Deliver(xReset, 112));

    // The server forwards a start only with a movie name.
    Server xServer(Server::kusClassID, 5396);
    g_xClientHandled.clear();
    // This server has read no record and so has no movie name: the message counts as handled, yet
    // nothing reaches the client.
    EXPECT_TRUE(Deliver(xServer, 111));
    EXPECT_TRUE(g_xClientHandled.empty());
}

// Covers both ends of the create data: the server must refuse to fill in a name of 48 characters,
// and the client must refuse a name without a terminator.
TEST_F(Tolva_FMVControllerTest, TheCreateRecordHoldsATerminatedName)
{
    Server xServer(Server::kusClassID, 5397);
    Tolva_Chunk_Memory_Stream xOut(256u);
    ControllerRecord(xOut, 3, std::string(48, 'm').c_str(), 0u, 0.0f);
    ASSERT_TRUE(ReadInto(xServer, xOut));
    Tolva_Message_FMVController_ClientCreate xCreate;
    EXPECT_FALSE(xServer.FillFMVController(xCreate));
    Client xClient(Client::kusClassID, 5397);
    // Fills the whole array, leaving no zero byte to end the name. The client must answer false
    // and keep its name empty.
    std::memset(xCreate.acName, 'a', sizeof xCreate.acName);
    EXPECT_FALSE(xClient.ProcessCreateMessage(&xCreate, 0.0f));
    EXPECT_EQ(xClient.GetMovieName().GetLength(), 0u);
    // The copy brings its own terminator, so the name ends after "outro" although the bytes behind
    // it are still 'a'.
    std::strcpy(xCreate.acName, "outro");
    xCreate.fStartPosition = 3.0f;
    EXPECT_TRUE(xClient.ProcessCreateMessage(&xCreate, 0.0f));
    EXPECT_STREQ(xClient.GetMovieName().c_str(), "outro");
    EXPECT_EQ(xClient.GetStartPosition(), 3.0f);
}
}  // namespace tolva_fmvcontroller_test
