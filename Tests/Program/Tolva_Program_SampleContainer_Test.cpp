// The sample level's containers as the game reads them (the game's
// container classes registered as tamber4's early initialisation registers
// them): the prop's class-83 record makes the game's server container, and
// the create data it writes makes a client half that finds the prop's
// game-container blueprint; the lamp's mesh is the game's mesh.
#include "Project/Tamber4/Game/Independent/Entity/Container/ZT_ClientEntity_Container.h"
#include "Project/Tamber4/Game/Independent/Entity/Container/ZT_Container_Mesh.h"
#include "Project/Tamber4/Game/Independent/Entity/Container/ZT_ServerEntity_Container.h"
#include "StandIn/Foundation/NS_Bundle.h"
#include "Tolva/Independent/ChunkSystem/Tolva_ChunkLoading_System.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Container.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Entity.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Memory_Stream.h"
#include "Tolva/Independent/Entity/Container/Tolva_ClientContainerInstance_Collection.h"
#include "Tolva/Independent/Entity/Container/Tolva_ContainerRegistry.h"
#include "Tolva/Independent/Entity/Container/Tolva_Container_CreateStream.h"
#include "Tolva/Independent/Entity/Container/Tolva_Container_System.h"
#include "Tolva/Independent/Entity/Tolva_EntityClass_Registry.h"
#include "Tolva/Independent/FileAccess/Tolva_FileAccess.h"
#include "Tolva/Independent/Network/Tolva_Network.h"
#include "Tools/ContentBuilder/tamber4_container_mesh_samples.h"
#include "Tools/ContentBuilder/tamber4_container_samples.h"
#include "Tests/Program/Tolva_Program_LevelRecords.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

namespace Tolva_Program_SampleContainer_Test_Local
{
namespace C = Tamber4_ContainerSamples;

std::vector<Tolva_Entity_Server*> g_apxMade;
// The entities of these guids are made from the level's records.
std::vector<unsigned int> g_xWanted;
bool MakeWanted(Tolva_Chunk_Header const& rxHeader, Tolva_Chunk_Stream& rxStream)
{
    return Tolva_Program_LevelRecords::MakeIfWanted(
        rxHeader, rxStream, [](unsigned int uGuid) { return std::find(g_xWanted.begin(), g_xWanted.end(), uGuid) != g_xWanted.end(); },
        g_apxMade);
}
bool AnyMessage(Tolva_Message const*) { return true; }

// The sample level loaded as tamber4 loads it, with the game's container
// classes registered; the entities of the wanted guids made.
class Tolva_Program_SampleContainer : public ::testing::Test
{
protected:
    void Load(std::vector<unsigned int> const& xWanted)
    {
        g_xWanted = xWanted;
        NS::Bundle::SetMainBundleResourcePath(TOLVA_TAMBER4_CONTENT);
        Tolva_FileAccess::Initialise();
        Tolva_Network::Initialise(false, true, &AnyMessage, &AnyMessage, 1, 1, 1, nullptr);
        Tolva_EntityClass_Registry::Initialise();
        Tolva_Container_System::Reset();
        Tolva_ContainerRegistry::UnregisterAllClasses();
        ZT_Container_RegisterProjectContainerTypeOverides();
        Tolva_Chunk_Container::RegisterHandlers();
        Tolva_ChunkLoading_System::RegisterStreamHandler(Tolva_Chunk_Entity::kuID, &MakeWanted);
        ASSERT_TRUE(Tolva_ChunkLoading_System::LoadTolvaFile("Samples\\sample_level.tlx"));
    }
    // The client half from what the server half writes into the create message.
    static std::unique_ptr<Tolva_ClientEntity_Container> ClientHalf(ZT_ServerEntity_Container& rxServer)
    {
        rxServer.CreateInstance(true);
        std::unique_ptr<Tolva_ClientEntity_Container> pxClient(Tolva_ContainerRegistry::CreateClientEntity());
        Tolva_Container_Create_Stream xCreate;
        rxServer.WriteToClientCreateStream(xCreate);
        EXPECT_TRUE(pxClient->ProcessCreateMessage(static_cast<unsigned char const*>(xCreate.GetBuffer()), xCreate.GetPosition(), 0.0f));
        return pxClient;
    }
    void TearDown() override
    {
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
};

TEST_F(Tolva_Program_SampleContainer, ThePropIsTheGamesContainerOnBothHalves)
{
    Load({C::kuPropGuid});
    ASSERT_EQ(g_apxMade.size(), 1u);
    auto* const pxProp = dynamic_cast<ZT_ServerEntity_Container*>(g_apxMade[0]);
    ASSERT_NE(pxProp, nullptr);
    EXPECT_EQ(pxProp->GetContainerHash(), C::kuPropHash);
    EXPECT_TRUE(pxProp->IsOn());
    std::unique_ptr<Tolva_ClientEntity_Container> const pxClient = ClientHalf(*pxProp);
    ASSERT_NE(pxProp->GetRoot(), nullptr);
    auto* const pxGameClient = dynamic_cast<ZT_ClientEntity_Container*>(pxClient.get());
    ASSERT_NE(pxGameClient, nullptr);
    EXPECT_EQ(pxClient->GetContainerHash(), C::kuPropHash);
    EXPECT_TRUE(pxGameClient->HasGameBlueprint());
}

// The lamp's mesh part, written in the game's format, is read as the game's
// mesh with its fields, and the client half holds the game's mesh instance.
TEST_F(Tolva_Program_SampleContainer, TheLampsMeshIsTheGamesMesh)
{
    namespace CM = Tamber4_ContainerMeshSamples;
    Load({CM::kuLampGuid});
    auto const* const pxMesh = dynamic_cast<ZT_Container_Mesh const*>(Tolva_Container_System::FindContainer(CM::kuLampMeshHash));
    ASSERT_NE(pxMesh, nullptr);
    EXPECT_EQ(pxMesh->GetGameFields().uSkinEffectHash, 0u);
    EXPECT_TRUE(pxMesh->GetGameFields().bIgnoreFlaggedLOS);
    EXPECT_TRUE(pxMesh->GetGameFields().bRespectsMaterialOverrides);
    EXPECT_FALSE(pxMesh->GetGameFields().bTagDriven);
    ASSERT_EQ(g_apxMade.size(), 1u);
    auto* const pxLamp = dynamic_cast<ZT_ServerEntity_Container*>(g_apxMade[0]);
    ASSERT_NE(pxLamp, nullptr);
    std::unique_ptr<Tolva_ClientEntity_Container> const pxClient = ClientHalf(*pxLamp);
    auto* const pxRoot = dynamic_cast<Tolva_ClientContainerInstance_Collection*>(pxClient->GetRoot());
    ASSERT_NE(pxRoot, nullptr);
    EXPECT_NE(dynamic_cast<ZT_ClientContainerInstance_Mesh*>(pxRoot->GetChild(0)), nullptr);
}
} // namespace Tolva_Program_SampleContainer_Test_Local
