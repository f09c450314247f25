// The sample level's location markup as the game reads it (the game's
// classes registered as tamber4 registers them): the room, its portal and
// the sound masker come from their records; after the load the room tree
// answers for the yard, the portal has found its room and measured its
// opening, and the masker masks round its place.
#include "Project/Tamber4/Game/Independent/Entity/Locations/ZT_ServerEntity_SoundMasker.h"
#include "Project/Tamber4/Game/Independent/Entity/Locations/ZT_ServerNode_RoomMarkup.h"
#include "StandIn/Foundation/NS_Bundle.h"
#include "Tolva/Independent/ChunkSystem/Tolva_ChunkLoading_System.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Entity.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Memory_Stream.h"
#include "Tolva/Independent/Entity/Tolva_EntityClass_Registry.h"
#include "Tolva/Independent/FileAccess/Tolva_FileAccess.h"
#include "Tools/ContentBuilder/tamber4_location_samples.h"
#include "Tests/Program/Tolva_Program_LevelRecords.h"

#include <gtest/gtest.h>

#include <vector>

namespace Tolva_Program_SampleLocations_Test_Local
{
namespace L = Tamber4_LocationSamples;

std::vector<Tolva_Entity_Server*> g_apxMade;
bool MakeLocations(Tolva_Chunk_Header const& rxHeader, Tolva_Chunk_Stream& rxStream)
{
    return Tolva_Program_LevelRecords::MakeIfWanted(
        rxHeader, rxStream, [](unsigned int uGuid) { return uGuid == L::kuRoomGuid || uGuid == L::kuPortalGuid || uGuid == L::kuMaskerGuid; }, g_apxMade);
}

TEST(Tolva_Program_SampleLocations, TheRoomPortalAndMaskerLoadAndAnswer)
{
    NS::Bundle::SetMainBundleResourcePath(TOLVA_TAMBER4_CONTENT);
    Tolva_FileAccess::Initialise();
    Tolva_EntityClass_Registry::Initialise();
    Tolva_ChunkLoading_System::RegisterStreamHandler(Tolva_Chunk_Entity::kuID, &MakeLocations);
    ASSERT_TRUE(Tolva_ChunkLoading_System::LoadTolvaFile("Samples\\sample_level.tlx"));
    ASSERT_EQ(L::kuNodes, g_apxMade.size());
    for (Tolva_Entity_Server* pxMade : g_apxMade)
    {
        pxMade->SetEntityActive(true);
        pxMade->PostLoadInitialise();
    }

    EXPECT_EQ(L::kuRoomGuid, ZT_ServerNode_RoomMarkup::GetRoomThatContainsPosition(Tolva_Vector_3(5.0f, -1.0f, 5.0f)));
    EXPECT_EQ(ZT_ServerNode_RoomMarkup::kuNoRoom, ZT_ServerNode_RoomMarkup::GetRoomThatContainsPosition(Tolva_Vector_3(0.0f, -1.0f, -30.0f)));
    ZT_ServerNode_PortalNode const* const pxPortal = ZT_ServerNode_PortalNode::Find(L::kuPortalGuid);
    ASSERT_NE(nullptr, pxPortal);
    ASSERT_NE(nullptr, pxPortal->GetParentRoom());
    float const* const pfBounds = pxPortal->GetPortalBounds();
    EXPECT_GT(pfBounds[1] - pfBounds[0], 0.0f);
    EXPECT_GT(pfBounds[5] - pfBounds[4], 0.0f);
    EXPECT_TRUE(ZT_ServerEntity_SoundMasker::ShouldMaskSoundType(Tolva_Vector_3(0.0f, -1.0f, -1.0f), 1));
    EXPECT_FALSE(ZT_ServerEntity_SoundMasker::ShouldMaskSoundType(Tolva_Vector_3(0.0f, -1.0f, -1.0f), 0x1000D));
    EXPECT_FALSE(ZT_ServerEntity_SoundMasker::ShouldMaskSoundType(Tolva_Vector_3(0.0f, -1.0f, -10.0f), 1));

    for (Tolva_Entity_Server* pxMade : g_apxMade)
        delete pxMade;
    g_apxMade.clear();
    Tolva_EntityClass_Registry::Shutdown();
    Tolva_ChunkLoading_System::UnregisterAllHandlers();
    Tolva_FileAccess::Shutdown();
}
} // namespace Tolva_Program_SampleLocations_Test_Local
