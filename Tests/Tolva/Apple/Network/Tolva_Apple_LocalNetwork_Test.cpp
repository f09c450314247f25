// The host's local network: made from "lanport=N", its utilities' sockets live
// on 127.0.0.1 and leave port N to the host that asks for it; its link comes
// up at the full level, type LAN, and goes at shut-down. A bad port makes no
// network.
#include "Tolva/Apple/Network/Tolva_Apple_LocalNetwork.h"

#include "Tests/Support/Tolva_TestLoopbackUtilities.h"
#include "Tests/Tolva/Independent/Interface/Tolva_CommandConsole_TestSupport.h"
#include "Tolva/Independent/Core/Tolva_CommandLine.h"
#include "Tolva/Independent/Network/Tolva_NetLinkManager.h"
#include "Tolva/Independent/Network/Tolva_NetSocket.h"

#include <gtest/gtest.h>

#include <string>

namespace Tolva_Apple_LocalNetwork_Test_Local
{
class Tolva_Apple_LocalNetworkTest : public Tolva_CommandConsole_TestSupport::Fixture
{
protected:
    void SetUp() override
    {
        Fixture::SetUp();
        Tolva_NetLinkManager::Test_Reset();
    }
    void TearDown() override
    {
        Tolva_Apple_LocalNetwork::Destroy();
        Tolva_NetLinkManager::Test_Reset();
        Tolva_CommandLine::Shutdown();
        Fixture::TearDown();
    }

    // A port nothing holds a moment ago.
    static unsigned short FreePort() { return Tolva_TestFreeLoopbackPort(); }
};
} // namespace Tolva_Apple_LocalNetwork_Test_Local

using Tolva_Apple_LocalNetwork_Test_Local::Tolva_Apple_LocalNetworkTest;

TEST_F(Tolva_Apple_LocalNetworkTest, ItsSocketsLeaveThePortToTheHostAndItsLinkComesUp)
{
    unsigned short const usPort = FreePort();
    ASSERT_NE(usPort, 0u);
    ASSERT_TRUE(Tolva_CommandLine::Initialise(("lanport=" + std::to_string(usPort)).c_str()));
    Tolva_Apple_LocalNetwork::CreateFromCommandLine();
    ASSERT_NE(Tolva_NetworkUtilities::GetInstance(), nullptr);
    EXPECT_EQ(Tolva_NetworkUtilities::GetNetSocketDefaultPort(), usPort);

    // Port 0 asked: a free port, never the network's; the port asked by number: that one.
    Tolva_NetSocket* const pxJoiner = Tolva_NetworkUtilities::CreateNetSocket();
    ASSERT_NE(pxJoiner, nullptr);
    unsigned short usJoinerPort = 0;
    ASSERT_EQ(pxJoiner->API_Bind(0, usJoinerPort), 0);
    EXPECT_NE(usJoinerPort, 0u);
    EXPECT_NE(usJoinerPort, usPort);
    Tolva_NetSocket* const pxHost = Tolva_NetworkUtilities::CreateNetSocket();
    unsigned short usHostPort = usPort;
    ASSERT_EQ(pxHost->API_Bind(0, usHostPort), 0);
    EXPECT_EQ(usHostPort, usPort);
    Tolva_NetSocket::Destroy(pxJoiner);
    Tolva_NetSocket::Destroy(pxHost);

    // Connected at the full level once the link has run its set-up's two updates.
    EXPECT_FALSE(Tolva_NetLinkManager::IsConnected(TOLVA_NETLINK_LEVEL_FULL));
    Tolva_NetLinkManager::Update();
    Tolva_NetLinkManager::Update();
    EXPECT_TRUE(Tolva_NetLinkManager::IsConnected(TOLVA_NETLINK_LEVEL_FULL));
    EXPECT_EQ(Tolva_NetLinkManager::GetType(), TOLVA_NETLINK_TYPE_LAN);

    Tolva_Apple_LocalNetwork::Destroy();
    EXPECT_EQ(Tolva_NetworkUtilities::GetInstance(), nullptr);
    EXPECT_EQ(Tolva_NetLinkManager::GetInstance(), nullptr);
}

TEST_F(Tolva_Apple_LocalNetworkTest, NoPortOrABadOneMakesNoNetwork)
{
    struct Case
    {
        char const* szLine;
        char const* szSaid;
    };
    for (Case const& xCase : {Case{"level=a.tlx", nullptr},
                              Case{"lanport=0", "Network: local network port 0 is no port: no local network"},
                              Case{"lanport=65536", "Network: local network port 65536 is no port: no local network"}})
    {
        SCOPED_TRACE(xCase.szLine);
        Tolva_CommandLine::Shutdown();
        ASSERT_TRUE(Tolva_CommandLine::Initialise(xCase.szLine));
        Tolva_CommandConsole_TestSupport::ClearStore();
        Tolva_Apple_LocalNetwork::CreateFromCommandLine();
        EXPECT_EQ(Tolva_NetworkUtilities::GetInstance(), nullptr);
        EXPECT_EQ(Tolva_NetLinkManager::GetInstance(), nullptr);
        if (xCase.szSaid)
            EXPECT_TRUE(Tolva_CommandConsole_TestSupport::StoredLinesContain(xCase.szSaid));
    }
}
