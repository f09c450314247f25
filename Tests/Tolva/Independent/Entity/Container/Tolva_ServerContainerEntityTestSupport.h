#pragma once
// The base fixture of the server container entity tests: the container
// fixture with a local server whose server and client message handlers
// record what reaches them (Tolva_LevelLogicTestSupport's stores), and the
// network and static messages taken down again afterwards. A derived
// fixture releases its entities before calling TearDown.
#include "Tests/Tolva/Independent/Entity/Container/Tolva_ContainerTestSupport.h"
#include "Tests/Tolva/Independent/Entity/Triggers/Tolva_LevelLogicTestSupport.h"
#include "Tolva/Independent/Entity/Container/Tolva_ClientEntity_Container.h"
#include "Tolva/Independent/Entity/Tolva_StaticMessage_System.h"
#include "Tolva/Independent/Network/Tolva_Network.h"

#include <vector>

namespace tolva_server_container_entity_test_support
{
// The client half, noting what reaches it before it handles it.
class NotingClient final : public Tolva_ClientEntity_Container
{
public:
    using Tolva_ClientEntity_Container::Tolva_ClientEntity_Container;
    bool HandleMessage(Tolva_Message const* pxMessage) override
    {
        Tolva_LevelLogicTestSupport::g_xClientHandled.push_back(Tolva_LevelLogicTestSupport::Copy(pxMessage));
        return Tolva_ClientEntity_Container::HandleMessage(pxMessage);
    }
};

class EntityFixture : public tolva_container_test_support::ContainerFixture
{
protected:
    void SetUp() override
    {
        ContainerFixture::SetUp();
        Tolva_LevelLogicTestSupport::g_xServerHandled.clear();
        Tolva_LevelLogicTestSupport::g_xClientHandled.clear();
        Tolva_Network::Initialise(false, true, &Tolva_LevelLogicTestSupport::RecordServer, &Tolva_LevelLogicTestSupport::RecordClient, 1,
                                  1, 1, nullptr);
    }
    void TearDown() override
    {
        Tolva_Network::FlushBufferedMessages();
        Tolva_StaticMessage_System::Test_Reset();
        Tolva_Network::Test_Reset();
        Tolva_LevelLogicTestSupport::g_xServerHandled.clear();
        Tolva_LevelLogicTestSupport::g_xClientHandled.clear();
        ContainerFixture::TearDown();
    }
    // The client messages of one id, in order.
    static std::vector<Tolva_LevelLogicTestSupport::Handled> Sent(unsigned short usMsgID)
    {
        std::vector<Tolva_LevelLogicTestSupport::Handled> xOut;
        for (Tolva_LevelLogicTestSupport::Handled const& rxHandled : Tolva_LevelLogicTestSupport::g_xClientHandled)
            if (rxHandled.usMsgID == usMsgID)
                xOut.push_back(rxHandled);
        return xOut;
    }
};
} // namespace tolva_server_container_entity_test_support
