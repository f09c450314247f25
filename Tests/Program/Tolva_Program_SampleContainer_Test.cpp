// The sample level's container prop as the game reads it (the game's
// container classes registered as tamber4's early initialisation registers
// them): the class-83 record makes the game's server container, and the
// create data it writes makes a client half that finds the prop's
// game-container blueprint.
#include "Project/Tamber4/Game/Independent/Entity/Container/ZT_ClientEntity_Container.h"
#include "Project/Tamber4/Game/Independent/Entity/Container/ZT_ServerEntity_Container.h"
#include "StandIn/Foundation/NS_Bundle.h"
#include "Tolva/Independent/ChunkSystem/Tolva_ChunkLoading_System.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Container.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Entity.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Memory_Stream.h"
#include "Tolva/Independent/Entity/Container/Tolva_ContainerRegistry.h"
#include "Tolva/Independent/Entity/Container/Tolva_Container_CreateStream.h"
#include "Tolva/Independent/Entity/Container/Tolva_Container_System.h"
#include "Tolva/Independent/Entity/Tolva_EntityClass_Registry.h"
#include "Tolva/Independent/FileAccess/Tolva_FileAccess.h"
#include "Tolva/Independent/Network/Tolva_Network.h"
#include "Tools/ContentBuilder/tamber4_container_samples.h"
#include "Tests/Program/Tolva_Program_LevelRecords.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace Tolva_Program_SampleContainer_Test_Local
{
namespace C = Tamber4_ContainerSamples;

std::vector<Tolva_Entity_Server*> g_apxMade;
bool MakeProp(Tolva_Chunk_Header const& rxHeader, Tolva_Chunk_Stream& rxStream)
{
    return Tolva_Program_LevelRecords::MakeIfWanted(
        rxHeader, rxStream, [](unsigned int uGuid) { return uGuid == C::kuPropGuid; }, g_apxMade);
}
bool AnyMessage(Tolva_Message const*) { return true; }

TEST(Tolva_Program_SampleContainer, ThePropIsTheGamesContainerOnBothHalves)
{
    NS::Bundle::SetMainBundleResourcePath(TOLVA_TAMBER4_CONTENT);
    Tolva_FileAccess::Initialise();
    Tolva_Network::Initialise(false, true, &AnyMessage, &AnyMessage, 1, 1, 1, nullptr);
    Tolva_EntityClass_Registry::Initialise();
    Tolva_Container_System::Reset();
    Tolva_ContainerRegistry::UnregisterAllClasses();
    ZT_Container_RegisterProjectContainerTypeOverides();
    Tolva_Chunk_Container::RegisterHandlers();
    Tolva_ChunkLoading_System::RegisterStreamHandler(Tolva_Chunk_Entity::kuID, &MakeProp);
    ASSERT_TRUE(Tolva_ChunkLoading_System::LoadTolvaFile("Samples\\sample_level.tlx"));

    ASSERT_EQ(g_apxMade.size(), 1u);
    auto* const pxProp = dynamic_cast<ZT_ServerEntity_Container*>(g_apxMade[0]);
    ASSERT_NE(pxProp, nullptr);
    EXPECT_EQ(pxProp->GetContainerHash(), C::kuPropHash);
    EXPECT_TRUE(pxProp->IsOn());
    pxProp->CreateInstance(true);
    ASSERT_NE(pxProp->GetRoot(), nullptr);

    // The client half from what the server writes into the create message.
    std::unique_ptr<Tolva_ClientEntity_Container> pxClient(Tolva_ContainerRegistry::CreateClientEntity());
    auto* const pxGameClient = dynamic_cast<ZT_ClientEntity_Container*>(pxClient.get());
    ASSERT_NE(pxGameClient, nullptr);
    Tolva_Container_Create_Stream xCreate;
    pxProp->WriteToClientCreateStream(xCreate);
    ASSERT_TRUE(pxClient->ProcessCreateMessage(static_cast<unsigned char const*>(xCreate.GetBuffer()), xCreate.GetPosition(), 0.0f));
    EXPECT_EQ(pxClient->GetContainerHash(), C::kuPropHash);
    EXPECT_TRUE(pxGameClient->HasGameBlueprint());

    pxClient.reset();
    for (Tolva_Entity_Server* pxMade : g_apxMade)
        delete pxMade;
    g_apxMade.clear();
    Tolva_Container_System::Reset();
    Tolva_ContainerRegistry::UnregisterAllClasses();
    Tolva_EntityClass_Registry::Shutdown();
    Tolva_Network::Shutdown();
    Tolva_ChunkLoading_System::UnregisterAllHandlers();
    Tolva_FileAccess::Shutdown();
}
} // namespace Tolva_Program_SampleContainer_Test_Local
