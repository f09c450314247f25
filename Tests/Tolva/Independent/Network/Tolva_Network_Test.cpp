/*
 * Hands hand-made messages straight to the client message handler and checks its return value, the
 * sound calls logged by the flow-graph fixture, and the text printed for a dropped message.
 */
#include "Tolva/Independent/Network/Tolva_Network.h"

#include "Tests/Tolva/Independent/Core/Tolva_TestFlowGraphs.h"
#include "Tolva/Independent/Sound/Tolva_Sound_Event_System.h"

namespace tolva_network_test
{
// The recording placeholders of the flow-graph tests stand behind the sound
// system the client handler calls.
using Tolva_NetworkTest = Tolva_TestFlowGraphs::FlowGraphFixture;

TEST_F(Tolva_NetworkTest, ClientHandlerPlaysEvent205AndRefusesShortPayloads)
{
    using Tolva_TestFlowGraphs::g_xLog;
    Tolva_Sound_Event_System::Initialise();
    bool bExists = false;
    Tolva_Sound_Event const* pxEvent = Tolva_Sound_Event_Storage::CreateEvent("Siren", bExists, 0);
    // Word 0 is the event's hash, words 1 to 3 are the position as raw float bits, giving "at
    // 4,0,0".
    unsigned int auWords[4] = {pxEvent->GetHash(), Tolva_TestFlowGraphs::FloatBits(4.0f), 0u, 0u};
    Tolva_Message* pxMessage = Tolva_Network::CreateMessage(205, 16, 0, auWords);
    EXPECT_TRUE(Tolva_Network::ClientMessageHandler(pxMessage));
    // The message still refers to this array, so changing it changes what the handler reads; the
    // array must outlive the message.
    auWords[1] = 0u; // all zero: no position
    EXPECT_TRUE(Tolva_Network::ClientMessageHandler(pxMessage));
    EXPECT_EQ((Tolva_TestFlowGraphs::Log{"play " + std::to_string(pxEvent->GetHash()) + " at 4,0,0 free",
                                         "play " + std::to_string(pxEvent->GetHash()) + " free"}),
              g_xLog);
    // One byte short of the 16 needed. Capturing starts before the call because the handler
    // reports the drop on stdout.
    pxMessage->uDataSize = 15;
    testing::internal::CaptureStdout();
    EXPECT_FALSE(Tolva_Network::ClientMessageHandler(pxMessage));
    EXPECT_NE(std::string::npos, testing::internal::GetCapturedStdout().find("dropped"));
    Tolva_Network::DestroyMessage(pxMessage);
    Tolva_Message* pxOther = Tolva_Network::CreateMessage(17, 4, 0, nullptr);
    EXPECT_FALSE(Tolva_Network::ClientMessageHandler(pxOther));
    Tolva_Network::DestroyMessage(pxOther);
}
} // namespace tolva_network_test
