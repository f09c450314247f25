// The analytics of a tamber4 run reach a responder on 127.0.0.1 that the
// test starts: "--analytics-url" names it. The responder answers the
// configure command with a scrambled reply that switches reporting on, every
// report flushed at once and the session reported each second; each batch
// the program posts is unscrambled and read by the tests' own decoder (in
// Python, independent of the engine's reader). Every wait is on what the
// responder received or the process printed, bounded by the frame budget.
#include "Tests/Support/Tolva_TestLoopbackUtilities.h"
#include "Tests/Program/Tolva_Program_Processes.h"
#include "Tests/Support/Tolva_TestHttpServer.h"
#include "Tests/Support/Tolva_TestPython.h"
#include "Tests/Support/Tolva_TestReconDecoder.h"
#include "Tests/Support/Tolva_TestReconReply.h"
#include "Tolva/Independent/Network/Analytics/Tolva_Recon_Identifiers.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace Tolva_Program_Analytics_Test_Local
{
// Reporting on: the service's time, the live index, enabled, a soft limit of
// one byte (every report flushes its batch) and a session update each second.
std::string ActivatingReply()
{
    return Tolva_TestReconReply({{0x03492916u, 1700000000000ll},
                                 {0x05FB28D2u, Tolva_Recon_Value::xINDEX_LIVE.uValue},
                                 {0xA00F8B41u, 1},
                                 {0x95090D11u, 1},
                                 {0xB9ED85ADu, 1},
                                 {0xDE82785Bu, 1}},
                                0x0123456789ABCDEFull);
}

std::string Home(char const* szName)
{
    std::string const szHome = std::string(TOLVA_TAMBER4_CONTENT) + "/../analytics_" + szName;
    std::filesystem::remove_all(szHome);
    return szHome;
}

// The sample level at the display's pace; more options before the "--".
std::vector<std::string> RunArguments(char const* szHome, std::vector<std::string> const& axOptions)
{
    std::vector<std::string> axArguments{"--content", TOLVA_TAMBER4_CONTENT, "--home", Home(szHome), "--paced",
                                         "--random-seed", "7"};
    axArguments.insert(axArguments.end(), axOptions.begin(), axOptions.end());
    axArguments.push_back("--");
    axArguments.push_back("level=Samples\\sample_level.tlx");
    return axArguments;
}

// The batches a responder received, decoded to JSON text, kept across calls
// (each body decoded once). The first request is the configure command.
class Batches
{
public:
    explicit Batches(Tolva_TestHttpServer& rxServer) : m_rxServer(rxServer) {}

    // Decodes what arrived since the last call; false once a batch did not decode.
    bool Read()
    {
        std::vector<Tolva_TestHttpServer::Request> const axRequests = m_rxServer.Requests();
        for (; m_uRead < axRequests.size(); ++m_uRead)
        {
            if (m_uRead == 0)
                continue;
            std::string szJson;
            if (!Tolva_TestPython::Run(Tolva_TestReconDecoder::Script(), axRequests[m_uRead].szBody, szJson))
                return false;
            m_axJson.push_back(szJson);
        }
        return true;
    }
    // The text of each of the batches' objects for the event.
    std::vector<std::string> Events(Tolva_Recon_Identifier const& rxEvent) const
    {
        std::vector<std::string> axEvents;
        std::string const szStart = Key(Tolva_Recon_Param::xEVENT) + std::to_string(rxEvent.uValue);
        for (std::string const& rszBatch : m_axJson)
            for (size_t uAt = rszBatch.find(szStart); uAt != std::string::npos; uAt = rszBatch.find(szStart, uAt + 1))
                axEvents.push_back(rszBatch.substr(uAt, rszBatch.find('}', uAt) - uAt));
        return axEvents;
    }
    std::vector<std::string> const& Json() const { return m_axJson; }

    static std::string Key(Tolva_Recon_Identifier const& rxId) { return "\"" + std::to_string(rxId.uValue) + "\": "; }
    static bool Has(std::string const& szObject, Tolva_Recon_Identifier const& rxId, std::string const& szValue)
    {
        return szObject.find(Key(rxId) + szValue) != std::string::npos;
    }
    static bool Has(std::string const& szObject, Tolva_Recon_Identifier const& rxId)
    {
        return szObject.find(Key(rxId)) != std::string::npos;
    }

private:
    Tolva_TestHttpServer& m_rxServer;
    size_t m_uRead = 0;
    std::vector<std::string> m_axJson;
};

using EventTest = std::function<bool(std::string const&)>;

// Reads the process's lines until the responder's batches hold an event of
// the kind that passes the test; false once the process ended without one
// or a batch did not decode.
bool WaitForEvent(Tolva_Program_Processes& rxGroup, unsigned uProcess, Batches& rxBatches, Tolva_Recon_Identifier const& rxEvent,
                  EventTest const& rfnTest)
{
    for (bool bEnded = false;; bEnded = rxGroup.WaitFor(uProcess, "", static_cast<unsigned>(rxGroup.Lines(uProcess).size())) < 0)
    {
        if (!rxBatches.Read())
            return false;
        for (std::string const& rszEvent : rxBatches.Events(rxEvent))
            if (rfnTest(rszEvent))
                return true;
        if (bEnded)
            return false;
    }
}

bool Any(std::string const&) { return true; }

} // namespace Tolva_Program_Analytics_Test_Local

// A single-player run: the configure command and then batches whose static
// parameters name the session, with the session's start and the level's
// start, the latter a single-player level.
TEST(Tolva_Program_Analytics, TheRunsBatchesReachTheResponder)
{
    using namespace Tolva_Program_Analytics_Test_Local;
    if (!Tolva_TestPython::IsPresent())
        GTEST_SKIP() << "python3 is not installed";
    Tolva_TestHttpServer xServer;
    xServer.SetReply(200, "OK", {}, ActivatingReply());
    Tolva_Program_Processes xGroup;
    unsigned const uRun =
        xGroup.Start(RunArguments("single", {"--frames", "3600", "--analytics-url", xServer.Url("/")}));
    Batches xBatches(xServer);
    ASSERT_TRUE(WaitForEvent(xGroup, uRun, xBatches, Tolva_Recon_Event::xSESSION_START, &Any));
    ASSERT_TRUE(WaitForEvent(xGroup, uRun, xBatches, Tolva_Recon_Event::xLEVEL_START, &Any));
    ASSERT_TRUE(WaitForEvent(xGroup, uRun, xBatches, Tolva_Recon_Event::xLEVEL_UPDATE, &Any));
    xGroup.Kill(uRun);

    std::vector<Tolva_TestHttpServer::Request> const axRequests = xServer.Requests();
    ASSERT_GE(axRequests.size(), 3u);
    for (Tolva_TestHttpServer::Request const& rxRequest : axRequests)
    {
        EXPECT_EQ(rxRequest.szMethod, "POST");
        EXPECT_EQ(rxRequest.szPath, "/");
        EXPECT_EQ(rxRequest.Header("Content-Type"), "application/x-ax");
    }
    EXPECT_EQ(axRequests[1].Header("X-SV"), "0");
    // Each batch opens with its static parameters: one session throughout.
    std::string szSession;
    for (std::string const& rszBatch : xBatches.Json())
    {
        size_t const uAt = rszBatch.find(Batches::Key(Tolva_Recon_Param::xSESSIONID));
        ASSERT_NE(uAt, std::string::npos) << rszBatch;
        std::string const szThis = rszBatch.substr(uAt, rszBatch.find_first_of(",}", uAt) - uAt);
        if (szSession.empty())
            szSession = szThis;
        EXPECT_EQ(szThis, szSession);
    }
    std::vector<std::string> const axLevel = xBatches.Events(Tolva_Recon_Event::xLEVEL_START);
    ASSERT_EQ(axLevel.size(), 1u);
    EXPECT_TRUE(Batches::Has(axLevel[0], Tolva_Recon_Param::xMULTIPLAYER, "false")) << axLevel[0];
    EXPECT_FALSE(Batches::Has(axLevel[0], Tolva_Recon_Param::xHOST)) << axLevel[0];
    EXPECT_TRUE(Batches::Has(axLevel[0], Tolva_Recon_Param::xLEVEL)) << axLevel[0];
    // The level's updates measure the running level: its frame rate, its
    // entities and the soldiers' brains.
    std::string const szUpdate = xBatches.Events(Tolva_Recon_Event::xLEVEL_UPDATE)[0];
    for (Tolva_Recon_Identifier const* pxId : {&Tolva_Recon_Param::xMETRIC_FPS, &Tolva_Recon_Param::xMETRIC_ENTITY_CLIENTS,
                                                &Tolva_Recon_Param::xMETRIC_ENTITY_SERVERS, &Tolva_Recon_Param::xMETRIC_ENTITY_BRAINS})
    {
        EXPECT_TRUE(Batches::Has(szUpdate, *pxId)) << pxId->szName << " " << szUpdate;
        EXPECT_FALSE(Batches::Has(szUpdate, *pxId, "0")) << pxId->szName << " " << szUpdate;
    }
    EXPECT_TRUE(Batches::Has(szUpdate, Tolva_Recon_Param::xMETRIC_SOUND_EVENTS)) << szUpdate;
    EXPECT_TRUE(Batches::Has(szUpdate, Tolva_Recon_Param::xMETRIC_PFX)) << szUpdate;
    for (std::string const& rszLine : xGroup.Lines(uRun))
        EXPECT_EQ(rszLine.find("ERROR"), std::string::npos) << rszLine;
}

// A responder that is not there: the configuration fails, the analytics
// switch themselves off and the run plays to its end without an error. The
// services without a back end that the run asks for say so, once each.
TEST(Tolva_Program_Analytics, AnAbsentResponderFailsNothing)
{
    using namespace Tolva_Program_Analytics_Test_Local;
    std::string const szUrl = "http://127.0.0.1:" + std::to_string(Tolva_TestHttpServer::UnusedPort()) + "/";
    Tolva_Program_Processes xGroup;
    unsigned const uRun = xGroup.Start(RunArguments("absent", {"--frames", "240", "--analytics-url", szUrl}));
    EXPECT_GE(xGroup.WaitFor(uRun, "tamber4: ran 240 frames"), 0);
    EXPECT_EQ(xGroup.WaitForEnd(uRun), 0);
    std::vector<std::string> const& raxLines = xGroup.Lines(uRun);
    for (std::string const& rszLine : raxLines)
        EXPECT_EQ(rszLine.find("ERROR"), std::string::npos) << rszLine;
    for (char const* szSaid : {"Online: no lobby service on this platform", "Online: no statistics service on this platform"})
        EXPECT_EQ(std::count_if(raxLines.begin(), raxLines.end(),
                                [szSaid](std::string const& rszLine) { return rszLine.find(szSaid) != std::string::npos; }),
                  1)
            << szSaid;
}

// A match of two machines, each reporting to its own responder: the host's
// level updates say it hosts two players; the joiner's level start says it
// is a client, with its ping to the host.
TEST(Tolva_Program_Analytics, TheMatchsReportsCarryItsNetworkFields)
{
    using namespace Tolva_Program_Analytics_Test_Local;
    if (!Tolva_TestPython::IsPresent())
        GTEST_SKIP() << "python3 is not installed";
    unsigned short const usPort = Tolva_TestFreeLoopbackPort();
    ASSERT_NE(usPort, 0u);
    Tolva_TestHttpServer xHostServer;
    Tolva_TestHttpServer xJoinerServer;
    xHostServer.SetReply(200, "OK", {}, ActivatingReply());
    xJoinerServer.SetReply(200, "OK", {}, ActivatingReply());
    Tolva_Program_Processes xGroup;
    std::string const szPort = std::to_string(usPort);
    unsigned const uHost = xGroup.Start(RunArguments(
        "host", {"--frames", "3600", "--lan-port", szPort, "--host-match", "--analytics-url", xHostServer.Url("/")}));
    ASSERT_GE(xGroup.WaitFor(uHost, "Match: hosting on the local network"), 0);
    unsigned const uJoiner = xGroup.Start(RunArguments(
        "joiner", {"--frames", "3600", "--lan-port", szPort, "--join-match", "--analytics-url", xJoinerServer.Url("/")}));
    ASSERT_GE(xGroup.WaitFor(uJoiner, "Match: in the match as player"), 0);

    Batches xHostBatches(xHostServer);
    EXPECT_TRUE(WaitForEvent(xGroup, uHost, xHostBatches, Tolva_Recon_Event::xLEVEL_UPDATE, [](std::string const& rszEvent) {
        return Batches::Has(rszEvent, Tolva_Recon_Param::xPLAYERS, "2");
    }));
    for (std::string const& rszEvent : xHostBatches.Events(Tolva_Recon_Event::xLEVEL_UPDATE))
    {
        EXPECT_TRUE(Batches::Has(rszEvent, Tolva_Recon_Param::xMULTIPLAYER, "true")) << rszEvent;
        EXPECT_TRUE(Batches::Has(rszEvent, Tolva_Recon_Param::xHOST, "true")) << rszEvent;
        EXPECT_FALSE(Batches::Has(rszEvent, Tolva_Recon_Param::xPING)) << rszEvent;
        EXPECT_TRUE(Batches::Has(rszEvent, Tolva_Recon_Param::xNETWORK_SEND)) << rszEvent;
    }
    Batches xJoinerBatches(xJoinerServer);
    ASSERT_TRUE(WaitForEvent(xGroup, uJoiner, xJoinerBatches, Tolva_Recon_Event::xLEVEL_START, &Any));
    std::string const szStart = xJoinerBatches.Events(Tolva_Recon_Event::xLEVEL_START)[0];
    EXPECT_TRUE(Batches::Has(szStart, Tolva_Recon_Param::xMULTIPLAYER, "true")) << szStart;
    EXPECT_TRUE(Batches::Has(szStart, Tolva_Recon_Param::xHOST, "false")) << szStart;
    EXPECT_TRUE(Batches::Has(szStart, Tolva_Recon_Param::xPING)) << szStart;
    EXPECT_TRUE(Batches::Has(szStart, Tolva_Recon_Param::xPLAYERS)) << szStart;
}
