#include "Tolva/Independent/ChunkSystem/Tolva_WorldChunk_Systems.h"

#include "Tolva/Independent/Animation/Tolva_TextureAnimation_System.h"
#include "Tolva/Independent/ChunkSystem/Tolva_ChunkLoading_System.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Container.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Entity.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_PFX.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_ResourceFile.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Sky.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Shared_TLX_System.h"
#include "Tolva/Independent/Core/Resources/Tolva_Resource_System.h"
#include "Tolva/Independent/Entity/Container/Tolva_Container_System.h"
#include "Tolva/Independent/Entity/Tolva_EntityClass_Registry.h"
#include "Tolva/Independent/Rendering/Tolva_MaterialResponse_System.h"
#include "Tolva/Independent/Rendering/Tolva_PBRCubemapVolume_System.h"
#include "Tolva/Independent/Rendering/Tolva_ProjectorTextureLUT_System.h"
#include "Tolva/Independent/Rendering/Tolva_Texture_Management.h"

void Tolva_WorldChunk_Systems::Initialise()
{
    Tolva_Resource_System::Initialise();
    Tolva_Texture_Management::Initialise();
    Tolva_TextureAnimation_System::Initialise();
    Tolva_MaterialResponse_System::Initialise();
    Tolva_Chunk_ResourceFile::RegisterHandlers();
    Tolva_Chunk_PFX::RegisterHandlers();
    Tolva_Chunk_Sky::RegisterHandlers();
    Tolva_Chunk_Entity::RegisterHandlers();
    Tolva_Chunk_Container::RegisterHandlers();
}

void Tolva_WorldChunk_Systems::Shutdown()
{
    Tolva_EntityClass_Registry::DestroyCreatedEntities();
    Tolva_Container_System::Reset();
    Tolva_Shared_TLX_System::Shutdown();
    Tolva_PBRCubemapVolume_System::Shutdown();
    Tolva_ProjectorTextureLUT_System::Shutdown();
    Tolva_Resource_System::DestroyAllResourceBanks();
    Tolva_MaterialResponse_System::Shutdown();
    Tolva_TextureAnimation_System::Shutdown();
    Tolva_Texture_Management::Shutdown();
    Tolva_ChunkLoading_System::UnregisterAllHandlers();
    Tolva_Resource_System::Shutdown();
}
