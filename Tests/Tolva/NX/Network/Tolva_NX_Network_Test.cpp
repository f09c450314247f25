/*
 * Checks the network and OS layers by what a caller can observe: the calls they trace and the
 * values they answer. The first test points the call trace at a global list, runs the session
 * hooks through one life cycle and compares the list, order included. The second calls the layers
 * directly and checks that failed queries leave the caller's output untouched.
 */
#include "Tolva/Independent/Core/Tolva_CallTrace.h"
#include "Tolva/Independent/Network/Tolva_Network_Session_System.h"
#include "Tolva/NX/Core/Tolva_NX_OS.h"
#include "Tolva/NX/Network/Tolva_NX_Network.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tolva_nx_network_test
{

// RecordCall has no context argument, so the list it fills is global and the test clears it before
// use.
std::vector<std::string> g_axTrace;
void RecordCall(char const* szCall) { g_axTrace.emplace_back(szCall); }

TEST(Tolva_NX_Network, SessionHooksHandTheWorkToTheTransportInPairs)
{
    g_axTrace.clear();
    Tolva_CallTrace::SetSink(&RecordCall);
    Tolva_Network_Session_System::Platform_Initialise();
    Tolva_Network_Session_System::Platform_Update();
    Tolva_Network_Session_System::Platform_Shutdown();
    // Without this, later traced calls in the same process would still be appended to g_axTrace.
    Tolva_CallTrace::SetSink(nullptr);
    // Shutdown does not mirror start-up: the transport goes down before the session manager is
    // stopped.
    EXPECT_EQ(g_axTrace, (std::vector<std::string>{
                             "Tolva_NetTransport_System::Initialise()",
                             "Tolva_NetTransport_System::StartSessionManager(false)",
                             "Tolva_NetTransport_System::Update()",
                             "Tolva_NetTransport_System::UpdateLANSessions()",
                             "Tolva_NetTransport_System::Shutdown()",
                             "Tolva_NetTransport_System::StopSessionManager()",
                         }));
}

TEST(Tolva_NX_Network, LayersWithoutAPlatformBehindThemAnswerNeutrally)
{
    unsigned uAddress = 123;
    EXPECT_FALSE(Tolva_NX_Network::Initialise());
    EXPECT_FALSE(Tolva_NX_Network::Connect());
    EXPECT_FALSE(Tolva_NX_Network::GetPrimaryIP(uAddress));
    EXPECT_EQ(uAddress, 123u);
    Tolva_NX_Network::Shutdown();
    EXPECT_EQ(Tolva_NX_Network::GetState(), 0u);

    EXPECT_FALSE(Tolva_NX_OS::IsUserValid());
    EXPECT_NE(Tolva_NX_OS::GetInitialUser(), nullptr);
    EXPECT_EQ(Tolva_NX_OS::GetInitialUser(), Tolva_NX_OS::GetInitialUser());
    char acName[8] = "keep";
    EXPECT_FALSE(Tolva_NX_OS::GetUserName(acName, sizeof acName));
    EXPECT_STREQ(acName, "keep");
}

}  // namespace tolva_nx_network_test
