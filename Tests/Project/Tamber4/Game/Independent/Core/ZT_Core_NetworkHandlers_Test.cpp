// The game core's networking start installs the game's message handlers:
// the server's only when serving, the client's always, and the server's
// callback for a client whose create messages have all gone.
#include "Project/Tamber4/Game/Independent/Core/ZT_Core.h"
#include "Project/Tamber4/Game/Independent/Multiplayer/ZT_Client.h"
#include "Project/Tamber4/Game/Independent/Multiplayer/ZT_Server.h"
#include "Tolva/Independent/Network/Tolva_Network.h"

#include <gtest/gtest.h>

namespace zt_core_network_handlers_test
{
TEST(ZT_CoreNetworkHandlersTest, TheNetworkingStartInstallsTheGamesHandlers)
{
    for (bool const bServer : {true, false})
    {
        SCOPED_TRACE(bServer ? "server" : "client");
        ZT_Core::InitialiseNetwork(bServer);
        EXPECT_EQ(bServer ? &ZT_Server::MessageHandler : nullptr, Tolva_Network::GetProjectServerMessageHandler());
        EXPECT_EQ(&ZT_Client::MessageHandler, Tolva_Network::GetProjectClientMessageHandler());
        EXPECT_EQ(bServer ? &ZT_Server::ClientCreateMessagesSent : nullptr, Tolva_Network::s_pfnClientCreateMessagesSentFn);
        ZT_Core::ShutdownNetwork();
        EXPECT_EQ(nullptr, Tolva_Network::s_pfnClientCreateMessagesSentFn);
    }
}
} // namespace zt_core_network_handlers_test
