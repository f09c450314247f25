// The sample level's lamp container as the game reads it: its mesh part,
// written in the game's format, is read as the game's mesh with its fields,
// and the client half built from the server's create data holds the game's
// mesh instance.
#include "Project/Tamber4/Game/Independent/Entity/Container/ZT_ClientEntity_Container.h"
#include "Project/Tamber4/Game/Independent/Entity/Container/ZT_Container_Mesh.h"
#include "Project/Tamber4/Game/Independent/Entity/Container/ZT_ServerEntity_Container.h"
#include "StandIn/Foundation/NS_Bundle.h"
#include "Tolva/Independent/ChunkSystem/Tolva_ChunkLoading_System.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Container.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Entity.h"
#include "Tolva/Independent/Entity/Container/Tolva_ClientContainerInstance_Collection.h"
#include "Tolva/Independent/Entity/Container/Tolva_ContainerRegistry.h"
#include "Tolva/Independent/Entity/Container/Tolva_Container_CreateStream.h"
#include "Tolva/Independent/Entity/Container/Tolva_Container_System.h"
#include "Tolva/Independent/Entity/Tolva_EntityClass_Registry.h"
#include "Tolva/Independent/FileAccess/Tolva_FileAccess.h"
#include "Tolva/Independent/Network/Tolva_Network.h"
#include "Tools/ContentBuilder/tamber4_container_mesh_samples.h"
#include "Tests/Program/Tolva_Program_LevelRecords.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace Tolva_Program_SampleContainerMesh_Test_Local
{
namespace C = Tamber4_ContainerMeshSamples;

// Loads the level inside the test process and follows the lamp from its record to a client entity.
// A chunk handler puts the entity made for the lamp's guid into this list, and the test takes it
// from there, has it write its create stream and feeds that to a new client entity. The systems
// and handlers must be set up before the load, and they are shut down only after both entities are
// gone. The list owns its pointers until the test deletes them.
std::vector<Tolva_Entity_Server*> g_apxMade;
// The handler is registered as a plain function, so it cannot capture a local list and fills the
// one at namespace scope.
bool MakeLamp(Tolva_Chunk_Header const& rxHeader, Tolva_Chunk_Stream& rxStream)
{
    return Tolva_Program_LevelRecords::MakeIfWanted(
        rxHeader, rxStream, [](unsigned int uGuid) { return uGuid == C::kuLampGuid; }, g_apxMade);
}
bool AnyMessage(Tolva_Message const*) { return true; }

TEST(Tolva_Program_SampleContainerMesh, TheLampsMeshIsTheGamesMesh)
{
    // The level is loaded below by a relative name, so the content folder is set before file
    // access starts.
    NS::Bundle::SetMainBundleResourcePath(TOLVA_TAMBER4_CONTENT);
    Tolva_FileAccess::Initialise();
    Tolva_Network::Initialise(false, true, &AnyMessage, &AnyMessage, 1, 1, 1, nullptr);
    Tolva_EntityClass_Registry::Initialise();
    // Clears containers and classes that earlier code in this process may have left. This has to
    // come before the registrations that follow, or it would remove them again.
    Tolva_Container_System::Reset();
    Tolva_ContainerRegistry::UnregisterAllClasses();
    ZT_Container_RegisterProjectContainerTypeOverides();
    Tolva_Chunk_Container::RegisterHandlers();
    Tolva_ChunkLoading_System::RegisterStreamHandler(Tolva_Chunk_Entity::kuID, &MakeLamp);
    ASSERT_TRUE(Tolva_ChunkLoading_System::LoadTolvaFile("Samples\\sample_level.tlx"));

    // The cast gives null for a missing container and for one of another type, so the next check
    // covers both.
    auto const* const pxMesh = dynamic_cast<ZT_Container_Mesh const*>(Tolva_Container_System::FindContainer(C::kuLampMeshHash));
    ASSERT_NE(pxMesh, nullptr);
    EXPECT_EQ(pxMesh->GetGameFields().uSkinEffectHash, 0u);
    // Two flags are expected true and one false, so a reader giving every flag the same value
    // would fail here.
    EXPECT_TRUE(pxMesh->GetGameFields().bIgnoreFlaggedLOS);
    EXPECT_TRUE(pxMesh->GetGameFields().bRespectsMaterialOverrides);
    EXPECT_FALSE(pxMesh->GetGameFields().bTagDriven);

    ASSERT_EQ(g_apxMade.size(), 1u);
    auto* const pxLamp = dynamic_cast<ZT_ServerEntity_Container*>(g_apxMade[0]);
    ASSERT_NE(pxLamp, nullptr);
    // The server's instance is created before the create stream is written, and the client is
    // built from that stream alone.
    pxLamp->CreateInstance(true);
    std::unique_ptr<Tolva_ClientEntity_Container> pxClient(Tolva_ContainerRegistry::CreateClientEntity());
    Tolva_Container_Create_Stream xCreate;
    pxLamp->WriteToClientCreateStream(xCreate);
    ASSERT_TRUE(pxClient->ProcessCreateMessage(static_cast<unsigned char const*>(xCreate.GetBuffer()), xCreate.GetPosition(), 0.0f));
    auto* const pxRoot = dynamic_cast<Tolva_ClientContainerInstance_Collection*>(pxClient->GetRoot());
    ASSERT_NE(pxRoot, nullptr);
    EXPECT_NE(dynamic_cast<ZT_ClientContainerInstance_Mesh*>(pxRoot->GetChild(0)), nullptr);

    // Frees the client now; left to the end of the scope, it would be destroyed after the systems
    // below had shut down.
    pxClient.reset();
    for (Tolva_Entity_Server* pxMade : g_apxMade)
        delete pxMade;
    // The list outlives the test, so the deleted pointers must not stay in it.
    g_apxMade.clear();
    Tolva_Container_System::Reset();
    Tolva_ContainerRegistry::UnregisterAllClasses();
    Tolva_EntityClass_Registry::Shutdown();
    Tolva_Network::Shutdown();
    Tolva_ChunkLoading_System::UnregisterAllHandlers();
    Tolva_FileAccess::Shutdown();
}
} // namespace Tolva_Program_SampleContainerMesh_Test_Local
