#pragma once
// A local server machine for entity tests: the classified-list pools, a
// reset clock and a console that keeps its lines.
#include "Tests/Tolva/Independent/Interface/Tolva_CommandConsole_TestSupport.h"
#include "Tests/Tolva/Independent/Network/Tolva_TestNetwork.h"
#include "Tolva/Independent/Core/Tolva_ClassifiedList_System.h"

namespace Tolva_EntityTestFixture
{
class LocalServer : public Tolva_TestNetwork::NetworkFixture
{
protected:
    void SetUp() override
    {
        Tolva_ClassifiedList_System::Initialise();
        Tolva_TestNetwork::NetworkFixture::SetUp();
        Tolva_Timers::Test_Reset();
        Tolva_CommandConsole::EarlyInitialise();
        Tolva_CommandConsole_TestSupport::ClearStore();
        StartLocal(true);
    }
    void TearDown() override
    {
        Tolva_CommandConsole::Shutdown();
        Tolva_TestNetwork::NetworkFixture::TearDown();
        Tolva_ClassifiedList_System::Shutdown();
    }
};
} // namespace Tolva_EntityTestFixture
