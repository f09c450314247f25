/*
 * Brings up the systems that world chunks load into, registers the handlers for those chunks, and
 * later takes it all down again. Initialise starts the systems first and registers handlers
 * second; Shutdown destroys entities first, then empties or stops the systems, and drops the
 * handlers near the end. The class holds no state, so the caller has to pair the two calls.
 * RegisterOwnerlessHandlers is split out so that it can also be called without the rest of
 * Initialise.
 */
#include "Tolva/Independent/ChunkSystem/Tolva_WorldChunk_Systems.h"

#include "Tolva/Independent/AI/Nodes/Tolva_ServerNode_Coverpoint.h"
#include "Tolva/Independent/AI/Tolva_AI_Navigation_System.h"
#include "Tolva/Independent/Animation/Tolva_TextureAnimation_System.h"
#include "Tolva/Independent/Blueprint/Tolva_Blueprint_System.h"
#include "Tolva/Independent/ChunkSystem/Tolva_ChunkLoading_System.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Container.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Cutscene.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Entity.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_PFX.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_ResourceFile.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Dialogue.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_FMVSubtitles.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_FileInfo.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Font.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_GUIMenu.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Physics.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Navigation.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Sky.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Sound.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_StartPosition.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_StaticMessages.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Shared_TLX_System.h"
#include "Tolva/Independent/ChunkSystem/Tolva_WorldAudioChunks.h"
#include "Tolva/Independent/Core/Resources/Tolva_Resource_System.h"
#include "Tolva/Independent/Cutscene/Tolva_Cutscene_System.h"
#include "Tolva/Independent/Entity/Container/Tolva_Container_System.h"
#include "Tolva/Independent/Entity/Tolva_EntityClass_Registry.h"
#include "Tolva/Independent/Entity/Tolva_Entity_System.h"
#include "Tolva/Independent/FMV/Tolva_FMVSubtitles.h"
#include "Tolva/Independent/GUIMenu/Tolva_GUIMenu_System.h"
#include "Tolva/Independent/Physics/Tolva_Environment_System.h"
#include "Tolva/Independent/Physics/Tolva_Physics_Ragdoll_System.h"
#include "Tolva/Independent/Rendering/Tolva_Font_System.h"
#include "Tolva/Independent/Rendering/Tolva_MaterialResponse_System.h"
#include "Tolva/Independent/Rendering/Tolva_PBRCubemapVolume_System.h"
#include "Tolva/Independent/Rendering/Tolva_ProjectorTextureLUT_System.h"
#include "Tolva/Independent/Rendering/Tolva_Texture_Management.h"
#include "Tolva/Independent/Sound/Tolva_Audio_Systems_Manager.h"
#include "Tolva/Independent/Sound/Tolva_Sound_Event_System.h"

void Tolva_WorldChunk_Systems::Initialise()
{
    // Resources start first and are shut down last, so they span the life of the other systems
    // started here.
    Tolva_Resource_System::Initialise();
    Tolva_Texture_Management::Initialise();
    Tolva_TextureAnimation_System::Initialise();
    Tolva_MaterialResponse_System::Initialise();
    Tolva_Environment_System::Initialise();
    Tolva_AI_Navigation_System::Initialise();
    Tolva_Font_System::Initialise();
    Tolva_Blueprint_System::Initialise();
    Tolva_Audio_Systems_Manager::Initialise();
    // Registration follows the nine Initialise calls above, so by the time a chunk can reach a
    // handler its target system is up. The shared archive is not opened here: a caller whose level
    // has "STLX" chunks calls Tolva_Shared_TLX_System::Initialise itself.
    RegisterOwnerlessHandlers();
    // These four kinds are not part of RegisterOwnerlessHandlers, so code that calls only that
    // function has to register them itself.
    Tolva_Chunk_Entity::RegisterHandlers();
    Tolva_Chunk_Container::RegisterHandlers();
    Tolva_Chunk_StaticMessages::RegisterHandlers();
    Tolva_Chunk_Cutscene::RegisterHandlers();
}

void Tolva_WorldChunk_Systems::RegisterOwnerlessHandlers()
{
    Tolva_Chunk_ResourceFile::RegisterHandlers();
    Tolva_Chunk_PFX::RegisterHandlers();
    Tolva_Chunk_Sky::RegisterHandlers();
    Tolva_Chunk_StartPosition::RegisterHandlers();
    Tolva_Chunk_Navigation::RegisterHandlers();
    Tolva_Chunk_ReverbPresets::RegisterHandlers();
    Tolva_Chunk_FMVSubtitles::RegisterHandlers();
    Tolva_Chunk_Dialogue::RegisterHandlers();
    Tolva_Chunk_FileInfo::RegisterHandlers();
    Tolva_Chunk_Font::RegisterHandlers();
    Tolva_Chunk_GUIMenu::RegisterHandlers();
    Tolva_Chunk_PhysicsEnvironment::RegisterHandlers();
    // This one call fans out to eight more chunk classes, those of the world dressing and the
    // sound set-up.
    Tolva_WorldAudioChunks::RegisterHandlers();
}

void Tolva_WorldChunk_Systems::Shutdown()
{
    // Entities go first, while the systems they may still use during destruction are running.
    Tolva_Entity_System::DestroyAllEntities();
    // The two search trees are reset separately, after the entities are gone, so neither carries
    // nodes over into the next level.
    Tolva_ServerEntity_Node::ResetKDTree();
    Tolva_ServerNode_Coverpoint::ResetKDTree();
    Tolva_Container_System::Reset();
    Tolva_Cutscene_System::Reset();
    // Harmless when no shared archive was opened, since closed handles are skipped. From here on
    // GetArchiveHandle gives -1.
    Tolva_Shared_TLX_System::Shutdown();
    Tolva_PBRCubemapVolume_System::Shutdown();
    Tolva_ProjectorTextureLUT_System::Shutdown();
    Tolva_AI_Navigation_System::Shutdown();
    // A plain static with no reset call of its own, so it is put back to zero by hand; otherwise
    // the last level's value would carry over.
    Tolva_Sound_Event_System::s_uDefaultMaxInstances = 0;
    Tolva_Audio_Systems_Manager::Shutdown();
    Tolva_FMVSubtitles::Clear();
    Tolva_Font_System::Shutdown();
    Tolva_GUIMenu_System::Reset();
    Tolva_Physics_Ragdoll_System::Shutdown();
    Tolva_Blueprint_System::Shutdown();
    // The holders filled by the world audio chunks are emptied before DestroyAllResourceBanks
    // below, so they let go of their data while the banks still exist.
    Tolva_WorldAudioChunks::ResetLoadedData();
    // From here the environment, materials, texture animations and textures stop in the reverse of
    // their order in Initialise, with the resource banks destroyed in between. Keep that order
    // when adding a system that builds on one of them.
    Tolva_Environment_System::Shutdown();
    Tolva_Resource_System::DestroyAllResourceBanks();
    Tolva_MaterialResponse_System::Shutdown();
    Tolva_TextureAnimation_System::Shutdown();
    Tolva_Texture_Management::Shutdown();
    // Drops every registered handler, including any that other code registered, so a later load
    // needs Initialise again.
    Tolva_ChunkLoading_System::UnregisterAllHandlers();
    // The banks were already destroyed above; the resource system itself stops only now, after the
    // systems that were started on top of it.
    Tolva_Resource_System::Shutdown();
}
