/*
 * Runs the analytics link against a local HTTP server: configuring the session, posting its
 * batches, and resending a batch whose post failed. The first two tests go through the Tolva_Recon
 * front, which Frames steps together with the HTTP client; the last drives one transport over its
 * own double buffer. The buffer's lock word links the two halves of the work: it stays set while a
 * batch is unsent and returns to 0 once the post succeeds.
 */
#include "StandIn/Foundation/NS_URLSession.h"
#include "Tests/Support/Tolva_TestHttpServer.h"
#include "Tests/Support/Tolva_TestReconReply.h"
#include "Tolva/Independent/Collections/Tolva_Data_Buffer.h"
#include "Tolva/Independent/Core/Memory/Tolva_Allocator.h"
#include "Tolva/Independent/Core/Tolva_ByteOrder.h"
#include "Tolva/Independent/Network/Analytics/Tolva_Recon.h"
#include "Tolva/Independent/Network/Analytics/Tolva_Recon_Base.h"
#include "Tolva/Independent/Network/Analytics/Tolva_Recon_DoubleBuffer.h"
#include "Tolva/Independent/Network/Analytics/Tolva_Recon_Transport.h"
#include "Tolva/Independent/Network/Analytics/Tolva_Recon_UserSettings.h"
#include "Tolva/Independent/Network/Encoding/Tolva_UBJSON.h"
#include "Tolva/Independent/Network/Encoding/Tolva_UBJSON_Reader.h"
#include "Tolva/Independent/Network/Encoding/Tolva_UBJSON_Writer.h"
#include "Tolva/Independent/Network/Http/Tolva_Http.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <unistd.h>
#include <utility>
#include <vector>

namespace tolva_recon_transport_test
{
// A scrambled reply of hash keys and signed 64-bit values, as the service answers.
std::string ScrambledReply(std::vector<std::pair<uint32_t, int64_t>> const& axEntries)
{
    return Tolva_TestReconReply(axEntries, 0x1234567887654321ull);
}

// The plain items of a scrambled body: the engine's reader undoes the scramble.
std::string Plain(std::string szBody)
{
    // The buffer lies over the string's own bytes, so unscrambling changes szBody in place and the
    // return value is the plain text. The parameter is taken by value, which leaves the caller's
    // recorded request untouched.
    Tolva_Data_Buffer xBuffer(szBody.data(), static_cast<unsigned int>(szBody.size()), static_cast<unsigned int>(szBody.size()));
    Tolva_UBJSON_Reader xReader(&xBuffer);
    EXPECT_TRUE(xReader.Unobfuscate());
    EXPECT_TRUE(xReader.DecodeHeader());
    return szBody;
}

bool Contains(std::string const& szBytes, uint32_t uHash)
{
    // An item is looked for as its type byte followed by the four hash bytes in this machine's
    // memory order. The search takes a match at any position and does not parse the items.
    std::string const szItem = std::string(1, char(Tolva_UBJSON::TYPE_HASH)) + std::string(reinterpret_cast<char const*>(&uHash), 4);
    return szBytes.find(szItem) != std::string::npos;
}

class Tolva_Recon_Transport : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(Tolva_Http::Initialise());
        Tolva_Recon::Test_Reset();
        Tolva_Recon_Base::Test_Reset();
        Tolva_Recon_UserSettings::Test_Reset();
        // The process id keeps test programs running side by side from sharing a settings file,
        // and removing the file first stops an earlier run's settings from being read.
        m_szPath = "/tmp/tolva_recon_transport_" + std::to_string(::getpid()) + ".dat";
        std::remove(m_szPath.c_str());
        Tolva_Recon_UserSettings::SetPath(m_szPath.c_str());
        Tolva_Recon_Transport_HTTP::SetServiceUrl(m_xServer.Url("/").c_str());
    }
    void TearDown() override
    {
        // The users of the HTTP client are reset first, then transfers still in flight are waited
        // for, and only then is the client shut down.
        Tolva_Recon::Test_Reset();
        Tolva_Recon_Base::Test_Reset();
        Tolva_Recon_UserSettings::Test_Reset();
        Tolva_Recon_Transport_HTTP::SetServiceUrl("");
        NS::URLSession::sharedSession()->waitForAllTasks();
        EXPECT_TRUE(Tolva_Http::Shutdown());
        std::remove(m_szPath.c_str());
    }
    // One frame of the link manager: the HTTP client and the front, until
    // the transfers in flight have ended.
    static void Frames(int iCount)
    {
        for (int i = 0; i < iCount; ++i)
        {
            // A transfer started by the first update has ended when the second one runs, so the
            // front can act on the outcome in the same pass. What the front then asks for waits
            // for the next pass, which is why a full exchange takes several frames.
            Tolva_Http::Update();
            NS::URLSession::sharedSession()->waitForAllTasks();
            Tolva_Http::Update();
            Tolva_Recon::Update();
        }
    }
    // Each test has a server of its own, so the request lists below start empty.
    Tolva_TestHttpServer m_xServer;
    std::string m_szPath;
};

// The configure command posts its scrambled request to "/"; the service's
// scrambled reply activates the session, whose batches then post with the
// transport's headers.
TEST_F(Tolva_Recon_Transport, AConfiguredSessionPostsItsBatches)
{
    // The reply is in place before Initialise, since the configure request can go out from the
    // first frame on.
    m_xServer.SetReply(200, "OK", {}, ScrambledReply({{0x03492916u, 1700000000000ll}, {0x05FB28D2u, 5}, {0xA00F8B41u, 1}}));
    ASSERT_TRUE(Tolva_Recon::Initialise());
    Frames(4);
    ASSERT_EQ(Tolva_Recon_Base::GetState(), Tolva_Recon_Base::STATE_ACTIVE);
    // The session start flushed its batch: it went out.
    Frames(3);
    auto const axRequests = m_xServer.Requests();
    // Fatal on purpose: the checks below index requests 0 and 1. More than two requests are
    // allowed.
    ASSERT_GE(axRequests.size(), 2u);
    EXPECT_EQ(axRequests[0].szMethod, "POST");
    EXPECT_EQ(axRequests[0].szPath, "/");
    EXPECT_EQ(axRequests[0].Header("Content-Type"), "application/x-ax");
    std::string const szCommand = Plain(axRequests[0].szBody);
    EXPECT_TRUE(Contains(szCommand, Tolva_Recon_Command::kuCommandKey));
    EXPECT_TRUE(Contains(szCommand, Tolva_Recon_Command_Configure::kuHash));
    EXPECT_NE(szCommand.find("Tamber4"), std::string::npos);
    EXPECT_EQ(axRequests[1].szPath, "/");
    EXPECT_EQ(axRequests[1].Header("X-SV"), "0");
    EXPECT_EQ(axRequests[1].Header("Content-Type"), "application/x-ax");
    std::string const szBatch = Plain(axRequests[1].szBody);
    EXPECT_TRUE(Contains(szBatch, Tolva_Recon_Event::xSESSION_START.uValue));
    // The closing array marker as the last byte shows that the batch was finished before it was
    // sent, not cut off.
    EXPECT_EQ(szBatch.back(), char(Tolva_UBJSON::TYPE_ARRAY_END));
    // The front's own buffers are unlocked again, so the batch was sent and is no longer held for
    // a resend.
    EXPECT_EQ(Tolva_Recon::GetBuffers().GetLockWord(), 0u);
}

// Replies that fail: an error status, or one that does not unscramble,
// leave the analytics disabled; no service at all does too.
TEST_F(Tolva_Recon_Transport, AFailedConfigurationDisables)
{
    struct Case
    {
        char const* szName;
        int iStatus;
        std::string szBody;
    };
    // The 503 case carries the same body that activates the session in the test above, so the
    // status alone must cause the refusal.
    Case const aCases[] = {
        {"error status", 503, ScrambledReply({{0x03492916u, 1700000000000ll}, {0x05FB28D2u, 5}, {0xA00F8B41u, 1}})},
        {"not scrambled", 200, "plain text, not a reply"},
        {"empty", 200, ""},
    };
    for (Case const& xCase : aCases)
    {
        SCOPED_TRACE(xCase.szName);
        // The state is static, so without these resets a later case would begin already disabled
        // and pass without testing anything.
        Tolva_Recon::Test_Reset();
        Tolva_Recon_Base::Test_Reset();
        m_xServer.SetReply(xCase.iStatus, "X", {}, xCase.szBody);
        ASSERT_TRUE(Tolva_Recon::Initialise());
        Frames(4);
        EXPECT_EQ(Tolva_Recon_Base::GetState(), Tolva_Recon_Base::STATE_DISABLED);
        // The failed command must also be dropped, not kept waiting for another try.
        EXPECT_FALSE(Tolva_Recon_Base::HasPendingCommand());
    }
    Tolva_Recon::Test_Reset();
    Tolva_Recon_Base::Test_Reset();
    Tolva_Recon_Transport_HTTP::SetServiceUrl("");
    ASSERT_TRUE(Tolva_Recon::Initialise());
    Frames(1);
    EXPECT_EQ(Tolva_Recon_Base::GetState(), Tolva_Recon_Base::STATE_DISABLED);
}

// A post answered with an error status fails the transport; clearing the
// failed state acts once; the resend posts the same batch again.
TEST_F(Tolva_Recon_Transport, AFailedPostIsResentOnce)
{
    m_xServer.SetReply(500, "No", {}, "");
    // Declared before the transport, which refers to it, so that it is destroyed after the
    // transport.
    Tolva_Recon_DoubleBuffer xBuffers(256, nullptr, nullptr);
    Tolva_Recon_Transport_HTTP xTransport(xBuffers);
    ASSERT_TRUE(xBuffers.GetBuffer(Tolva_Recon_DoubleBuffer::BUFFER_WRITE).Write("batch"));
    // The flip turns the written side into the side to be sent. The transport is then told of it,
    // and its next update starts the post.
    ASSERT_TRUE(xBuffers.FlipBuffers());
    xTransport.OnBufferFlip();
    xTransport.Threaded_Update();
    EXPECT_EQ(xTransport.GetState(), Tolva_Recon_Transport_Periodic::STATE_SENDING);
    // A second flip is refused while the batch is being sent; it would hand the bytes in use back
    // to the writer.
    EXPECT_FALSE(xBuffers.FlipBuffers());
    // The bound makes a transport that never leaves the sending state fail at the assertion below
    // instead of hanging the test.
    for (int i = 0; i < 3 && xTransport.GetState() == Tolva_Recon_Transport_Periodic::STATE_SENDING; ++i)
    {
        Tolva_Http::Update();
        NS::URLSession::sharedSession()->waitForAllTasks();
        Tolva_Http::Update();
        xTransport.Threaded_Update();
    }
    ASSERT_EQ(xTransport.GetState(), Tolva_Recon_Transport_Periodic::STATE_FAILED);
    // The failure keeps the lock, so the batch stays in the buffer for the resend.
    EXPECT_EQ(xBuffers.GetLockWord(), 1u);
    EXPECT_TRUE(xTransport.ClearFailedState(true));
    // The first call consumed the failure, so a second one reports that there was nothing to
    // clear.
    EXPECT_FALSE(xTransport.ClearFailedState(true));
    // The server must answer with success before the transport is stepped again, or the resend
    // would fail as well.
    m_xServer.SetReply(200, "OK", {}, "");
    for (int i = 0; i < 4 && xBuffers.GetLockWord() != 0; ++i)
    {
        xTransport.Threaded_Update();
        Tolva_Http::Update();
        NS::URLSession::sharedSession()->waitForAllTasks();
        Tolva_Http::Update();
        xTransport.Threaded_Update();
    }
    EXPECT_EQ(xBuffers.GetLockWord(), 0u);
    auto const axRequests = m_xServer.Requests();
    // Exactly two: the failed post and one resend. A third would mean that the batch was sent
    // again after it had been accepted.
    ASSERT_EQ(axRequests.size(), 2u);
    EXPECT_EQ(axRequests[0].szBody, "batch");
    EXPECT_EQ(axRequests[1].szBody, "batch");
    EXPECT_EQ(axRequests[1].Header("X-SV"), "0");
}
} // namespace tolva_recon_transport_test
