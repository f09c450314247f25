// The multiplayer network's fields of the analytics reports, read back
// through the independent batch decoder: a single-player level says only
// that it is not multiplayer; a server names itself host with the network's
// player count and no ping; a client is no host and sends its ping; a
// level's end in a match carries the network's disconnect reason.
#include "Tests/Support/Tolva_TestPython.h"
#include "Tests/Support/Tolva_TestReconBatch.h"
#include "Tests/Support/Tolva_TestReconDecoder.h"
#include "Tests/Support/Tolva_TestReconReply.h"
#include "Tests/Tolva/Independent/Network/Tolva_NetworkTestAccess.h"
#include "Tolva/Independent/Collections/Tolva_Data_Buffer.h"
#include "Tolva/Independent/Core/Tolva_Random.h"
#include "Tolva/Independent/Network/Analytics/Tolva_Recon.h"
#include "Tolva/Independent/Network/Analytics/Tolva_Recon_Base.h"
#include "Tolva/Independent/Network/Analytics/Tolva_Recon_DoubleBuffer.h"
#include "Tolva/Independent/Network/Analytics/Tolva_Recon_Identifiers.h"
#include "Tolva/Independent/Network/Analytics/Tolva_Recon_Transport.h"
#include "Tolva/Independent/Network/Analytics/Tolva_Recon_UserSettings.h"
#include "Tolva/Independent/Network/Encoding/Tolva_UBJSON_Reader.h"
#include "Tolva/Independent/Network/Tolva_Network.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <unistd.h>
#include <vector>

using namespace Tolva_TestReconBatch;

namespace tolva_recon_network_test
{
class Tolva_Recon_Network : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_szPath = "/tmp/tolva_recon_network_" + std::to_string(::getpid()) + ".dat";
        Tolva_Recon_Transport_HTTP::SetServiceUrl("");
        Tolva_Random::s_xSharedGenerator.Seed(7, 11);
        Fresh();
    }
    void TearDown() override
    {
        Tolva_Network::Test_Reset();
        Tolva_Recon::Test_Reset();
        Tolva_Recon_Base::Test_Reset();
        Tolva_Recon_UserSettings::Test_Reset();
        std::remove(m_szPath.c_str());
    }
    // A fresh, active analytics session and a network of a fresh process.
    void Fresh()
    {
        Tolva_Network::Test_Reset();
        Tolva_TestReconBatch::StartFresh(m_szPath);
    }

    std::string m_szPath;
};

TEST_F(Tolva_Recon_Network, TheLevelStartCarriesTheNetworksRoleAndPlayers)
{
    if (!Tolva_TestPython::IsPresent())
        GTEST_SKIP() << "python3 is not installed";
    struct Case
    {
        char const* szName;
        bool bActive;
        bool bServer;
        unsigned int uPlayers;
        // Pairs the event holds, keys it must not hold.
        std::vector<std::pair<Tolva_Recon_Identifier const*, char const*>> axPairs;
        std::vector<Tolva_Recon_Identifier const*> apxAbsent;
    };
    Case const axCases[] = {
        {"single player", false, true, 1, {{&Tolva_Recon_Param::xMULTIPLAYER, "false"}},
         {&Tolva_Recon_Param::xHOST, &Tolva_Recon_Param::xPLAYERS, &Tolva_Recon_Param::xPING}},
        {"server", true, true, 3,
         {{&Tolva_Recon_Param::xMULTIPLAYER, "true"}, {&Tolva_Recon_Param::xHOST, "true"}, {&Tolva_Recon_Param::xPLAYERS, "3"}},
         {&Tolva_Recon_Param::xPING, &Tolva_Recon_Param::xTEAM}},
        // No transport: no latency measured yet.
        {"client", true, false, 2,
         {{&Tolva_Recon_Param::xMULTIPLAYER, "true"}, {&Tolva_Recon_Param::xHOST, "false"}, {&Tolva_Recon_Param::xPLAYERS, "2"},
          {&Tolva_Recon_Param::xPING, "0"}},
         {&Tolva_Recon_Param::xTEAM}},
    };
    for (Case const& rxCase : axCases)
    {
        SCOPED_TRACE(rxCase.szName);
        Fresh();
        Tolva_NetworkTestAccess::SetExternalNetworkActive(rxCase.bActive);
        Tolva_NetworkTestAccess::SetServer(rxCase.bServer);
        Tolva_NetworkTestAccess::SetNumberOfPlayers(rxCase.uPlayers);
        Tolva_Recon_Base::StartLevel(nullptr);
        std::string const szBatch = SentBatch(true);
        std::string const szEvent = EventObject(szBatch, Tolva_Recon_Event::xLEVEL_START);
        SCOPED_TRACE(szBatch);
        ASSERT_FALSE(szEvent.empty());
        for (auto const& rxPair : rxCase.axPairs)
            EXPECT_NE(szEvent.find(Key(*rxPair.first) + rxPair.second), std::string::npos) << rxPair.first->szName;
        for (Tolva_Recon_Identifier const* pxAbsent : rxCase.apxAbsent)
            EXPECT_EQ(szEvent.find(Key(*pxAbsent)), std::string::npos) << pxAbsent->szName;
        Tolva_Recon_Base::EndLevel(nullptr);
    }
}

TEST_F(Tolva_Recon_Network, ALevelEndInAMatchCarriesTheDisconnectReasonAndRates)
{
    if (!Tolva_TestPython::IsPresent())
        GTEST_SKIP() << "python3 is not installed";
    Tolva_NetworkTestAccess::SetExternalNetworkActive(true);
    Tolva_NetworkTestAccess::SetServer(false);
    Tolva_Network::SetReasonForDisconnection(5);
    Tolva_NetworkTestAccess::SetPeakNumberOfPlayers(4);
    Tolva_Recon_Base::StartLevel(nullptr);
    // The level's end flushes its batch itself.
    Tolva_Recon_Base::EndLevel(nullptr);
    std::string const szBatch = SentBatch(false);
    std::string const szEvent = EventObject(szBatch, Tolva_Recon_Event::xLEVEL_END);
    SCOPED_TRACE(szBatch);
    ASSERT_FALSE(szEvent.empty());
    // No transport has measured anything: the rates are 0.
    for (Tolva_Recon_Identifier const* pxId :
         {&Tolva_Recon_Param::xNETWORK_SEND, &Tolva_Recon_Param::xNETWORK_RECEIVE, &Tolva_Recon_Param::xNETWORK_SEND_RELIABLE,
          &Tolva_Recon_Param::xNETWORK_PEAK_SEND, &Tolva_Recon_Param::xNETWORK_PEAK_RECEIVE, &Tolva_Recon_Param::xNETWORK_PEAK_SEND_RELIABLE})
        EXPECT_NE(szEvent.find(Key(*pxId) + "0"), std::string::npos) << pxId->szName;
    EXPECT_NE(szEvent.find(Key(Tolva_Recon_Param::xNETWORK_GAME_NDR) + "5"), std::string::npos);
    EXPECT_NE(szEvent.find(Key(Tolva_Recon_Param::xNETWORK_PEAK_PLAYERS) + "4"), std::string::npos);
}
TEST_F(Tolva_Recon_Network, ALobbyCountsTheRoundsPlayedInAMatchOnly)
{
    if (!Tolva_TestPython::IsPresent())
        GTEST_SKIP() << "python3 is not installed";
    Tolva_Recon_Base::CreateLobby();
    // Two levels of a match, one alone; no level end (it would send the
    // batch before the lobby's end).
    Tolva_NetworkTestAccess::SetExternalNetworkActive(true);
    Tolva_Recon_Base::StartLevel(nullptr);
    Tolva_Recon_Base::StartLevel(nullptr);
    Tolva_NetworkTestAccess::SetExternalNetworkActive(false);
    Tolva_Recon_Base::StartLevel(nullptr);
    Tolva_Recon_Base::DestroyLobby();
    std::string const szBatch = SentBatch(true);
    std::string const szEvent = EventObject(szBatch, Tolva_Recon_Event::xLOBBY_DESTROY);
    SCOPED_TRACE(szBatch);
    ASSERT_FALSE(szEvent.empty());
    EXPECT_NE(szEvent.find(Key(Tolva_Recon_Param::XMULTIPLAYER_ROUNDS) + "2,"), std::string::npos);
}
} // namespace tolva_recon_network_test
