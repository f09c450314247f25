// The sample level's turret and search light as the game reads them: each
// record makes the game's server entity of its class (the game's classes
// registered as tamber4 registers them), the light is paused from load, and
// the create data each writes make its client half.
#include "Project/Kovo/Core/Kovo_Brain.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/SearchLight/ZT_ClientEntity_SearchLight.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/SearchLight/ZT_ServerEntity_SearchLight.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Turret/ZT_ClientEntity_Turret.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Turret/ZT_ServerEntity_Turret.h"
#include "Project/Tamber4/Game/Independent/Entity/ZT_EntityClasses.h"
#include "StandIn/Foundation/NS_Bundle.h"
#include "Tests/Program/Tolva_Program_LevelEntities.h"
#include "Tolva/Independent/ChunkSystem/Tolva_ChunkLoading_System.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Entity.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Memory_Stream.h"
#include "Tolva/Independent/Entity/Tolva_EntityClass_Registry.h"
#include "Tolva/Independent/FileAccess/Tolva_FileAccess.h"
#include "Tolva/Independent/Network/Tolva_Network.h"
#include "Tools/ContentBuilder/tamber4_searchlight_samples.h"
#include "Tools/ContentBuilder/tamber4_turret_gunner_samples.h"
#include "Tools/ContentBuilder/tamber4_turret_samples.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

namespace Tolva_Program_SampleTurret_Test_Local
{
namespace S = Tamber4_TurretSamples;

using Tolva_Program_LevelEntities::AnyMessage;
using Tolva_Program_LevelEntities::Made;

template <class TClient, class TServer>
bool ClientReads(TServer const& rxServer)
{
    Tolva_Chunk_Memory_Stream xCreate(1024u);
    rxServer.WriteToClientCreateStream(xCreate);
    Tolva_Chunk_Memory_Stream xIn(static_cast<void const*>(xCreate.GetBuffer()), xCreate.GetPosition());
    TClient xClient(rxServer.GetGuid() + 100u);
    return xClient.ReadFromClientCreateStream(xIn, 0.0f);
}

TEST(Tolva_Program_SampleTurret, TheTurretAndTheSearchLightAreTheGamesOnBothHalves)
{
    NS::Bundle::SetMainBundleResourcePath(TOLVA_TAMBER4_CONTENT);
    Tolva_FileAccess::Initialise();
    Tolva_Network::Initialise(false, true, &AnyMessage, &AnyMessage, 1, 1, 1, nullptr);
    Tolva_EntityClass_Registry::Initialise();
    ZT_EntityClasses::Register();
    Tolva_Program_LevelEntities::Want({S::kuTurretGuid, S::kuSearchLightGuid});
    Tolva_ChunkLoading_System::RegisterStreamHandler(Tolva_Chunk_Entity::kuID, &Tolva_Program_LevelEntities::Make);
    ASSERT_TRUE(Tolva_ChunkLoading_System::LoadTolvaFile("Samples\\sample_level.tlx"));

    auto* const pxTurret = Made<ZT_ServerEntity_Turret>(S::kuTurretGuid);
    auto* const pxLight = Made<ZT_ServerEntity_SearchLight>(S::kuSearchLightGuid);
    ASSERT_NE(pxTurret, nullptr);
    ASSERT_NE(pxLight, nullptr);
    EXPECT_EQ(pxTurret->GetOccupierGuid(), 999u);
    EXPECT_FLOAT_EQ(pxTurret->GetReleaseDelay(), S::kfReleaseDelay);
    // Both stand where they were placed, the turret clear of its gunner.
    Tolva_Vector_3 const xTurretAt = pxTurret->GetPosition();
    EXPECT_FLOAT_EQ(xTurretAt.x, S::kafTurretAt[0]);
    EXPECT_FLOAT_EQ(xTurretAt.z, S::kafTurretAt[2]);
    EXPECT_GE(std::hypot(xTurretAt.x - Tamber4_TurretGunnerSamples::kafGunnerAt[0], xTurretAt.z - Tamber4_TurretGunnerSamples::kafGunnerAt[2]),
              1.5f);
    EXPECT_FLOAT_EQ(pxLight->GetPosition().x, -6.0f);
    EXPECT_FLOAT_EQ(pxLight->GetPosition().z, 2.0f);
    EXPECT_EQ(pxLight->GetOperatorGuid(), 999u);
    EXPECT_FALSE(pxLight->IsShotOut());
    pxLight->PostLoadInitialise();
    ASSERT_NE(pxLight->GetBrain(), nullptr);
    EXPECT_TRUE(pxLight->GetBrain()->IsPaused()) << "paused from load";
    EXPECT_TRUE((ClientReads<ZT_ClientEntity_Turret>(*pxTurret)));
    EXPECT_TRUE((ClientReads<ZT_ClientEntity_SearchLight>(*pxLight)));

    Tolva_Program_LevelEntities::Clear();
    Tolva_EntityClass_Registry::Shutdown();
    Tolva_Network::Shutdown();
    Tolva_ChunkLoading_System::UnregisterAllHandlers();
    Tolva_FileAccess::Shutdown();
}
// The corner's manned search light has no model, so no body in the builder:
// its record still holds where it was placed, the game's light stands
// there and its mount point (no marker: the light's own position) is where
// its operator stands; the light names him as its operator.
TEST(Tolva_Program_SampleTurret, TheMannedSearchLightStandsWhereItWasPlaced)
{
    namespace L = Tamber4_SearchLightSamples;
    NS::Bundle::SetMainBundleResourcePath(TOLVA_TAMBER4_CONTENT);
    Tolva_FileAccess::Initialise();
    Tolva_Network::Initialise(false, true, &AnyMessage, &AnyMessage, 1, 1, 1, nullptr);
    Tolva_EntityClass_Registry::Initialise();
    ZT_EntityClasses::Register();
    Tolva_Program_LevelEntities::Want({L::kuLightGuid});
    Tolva_ChunkLoading_System::RegisterStreamHandler(Tolva_Chunk_Entity::kuID, &Tolva_Program_LevelEntities::Make);
    ASSERT_TRUE(Tolva_ChunkLoading_System::LoadTolvaFile("Samples\\sample_level.tlx"));

    auto* const pxLight = Made<ZT_ServerEntity_SearchLight>(L::kuLightGuid);
    ASSERT_NE(pxLight, nullptr);
    EXPECT_EQ(pxLight->GetOperatorGuid(), L::kuOperatorGuid);
    Tolva_Vector_3 const xAt = pxLight->GetPosition();
    EXPECT_FLOAT_EQ(xAt.x, L::kafLightAt[0]);
    EXPECT_FLOAT_EQ(xAt.y, 0.0f);
    EXPECT_FLOAT_EQ(xAt.z, L::kafLightAt[1]);
    pxLight->UpdateVisonMarkerPosAndOri();
    EXPECT_FLOAT_EQ(pxLight->GetMountMarkerPosition().x, L::kafLightAt[0]);
    EXPECT_FLOAT_EQ(pxLight->GetMountMarkerPosition().z, L::kafLightAt[1]);

    Tolva_Program_LevelEntities::Clear();
    Tolva_EntityClass_Registry::Shutdown();
    Tolva_Network::Shutdown();
    Tolva_ChunkLoading_System::UnregisterAllHandlers();
    Tolva_FileAccess::Shutdown();
}
} // namespace Tolva_Program_SampleTurret_Test_Local
