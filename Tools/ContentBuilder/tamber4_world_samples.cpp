/*
 * Builds three archives in memory, a shared one, an extra one and the level, and saves them; a
 * separate check loads the level back and compares the engine's state with the same constants.
 * Many chunk writers take no data but read an engine system's static state, so the code fills that
 * system, writes the chunk and then clears it. The level refers to the other two archives, by
 * offset or by path, so the three have to stay in step. Helpers at namespace level let other
 * samples write entity records and read them back.
 */
#include "Tools/ContentBuilder/tamber4_world_samples.h"
#include "Tools/ContentBuilder/tamber4_character_samples.h"
#include "Tools/ContentBuilder/tamber4_cutscene_writers.h"
#include "Tools/ContentBuilder/tamber4_cutscene_samples.h"
#include "Tools/ContentBuilder/tamber4_interface_samples.h"
#include "Tools/ContentBuilder/tamber4_frontend_core_samples.h"
#include "Tools/ContentBuilder/tamber4_menu_system_samples.h"
#include "Tools/ContentBuilder/tamber4_worldfx_samples.h"
#include "Tolva/Independent/SpecialFX/Tolva_Corona_System.h"

#include "Tolva/Independent/AI/Tolva_AI_Navigation_System.h"
#include "Tolva/Independent/Animation/Tolva_TextureAnimation_System.h"
#include "Tolva/Independent/ChunkSystem/Tolva_ChunkLoading_System.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Container.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Cutscene.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Entity.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_FMVSubtitles.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_MaterialResponse.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Memory_Stream.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Navigation.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_PFX.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_ResourceFile.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Sky.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Sound.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_StartPosition.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_StaticMessages.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Texture.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Shared_TLX_System.h"
#include "Tolva/Independent/ChunkSystem/Tolva_WorldChunk_Systems.h"
#include "Tolva/Independent/Core/Tolva_Hash.h"
#include "Tolva/Independent/Core/Tolva_String.h"
#include "Tolva/Independent/Cutscene/Tolva_Cutscene.h"
#include "Tolva/Independent/Cutscene/Tolva_Cutscene_Actor.h"
#include "Tolva/Independent/Cutscene/Tolva_Cutscene_Attachment.h"
#include "Tolva/Independent/Cutscene/Tolva_Cutscene_Event.h"
#include "Tolva/Independent/Cutscene/Tolva_Cutscene_System.h"
#include "Tolva/Independent/Cutscene/Tolva_Cutscene_Track.h"
#include "Tolva/Independent/Core/Tolva_RecordReader.h"
#include "Tolva/Independent/Entity/Tolva_StaticMessage.h"
#include "Tolva/Independent/Entity/Triggers/Tolva_ServerEntity_TimelineTrigger.h"
#include "Tolva/Independent/Entity/Container/Tolva_Container.h"
#include "Tolva/Independent/Entity/Container/Tolva_ContainerRegistry.h"
#include "Tolva/Independent/Entity/Container/Tolva_Container_System.h"
#include "Tolva/Independent/Entity/Tolva_EntityClass_Registry.h"
#include "Tolva/Independent/Entity/Tolva_Entity_Server.h"
#include "Tolva/Independent/Entity/Tolva_StaticMessage_System.h"
#include "Tolva/Independent/Interface/Tolva_CommandConsole.h"
#include "Tolva/Independent/Network/Tolva_Network.h"
#include "Tolva/Independent/FMV/Tolva_FMVSubtitles.h"
#include "Tolva/Independent/Interface/Tolva_CommandConsole.h"
#include "Tolva/Independent/Physics/Tolva_Environment_System.h"
#include "Tolva/Independent/Physics/Tolva_Physics_Environment.h"
#include "Tolva/Independent/Rendering/Tolva_MaterialResponse_System.h"
#include "Tolva/Independent/Rendering/Tolva_PBRCubemapVolume_System.h"
#include "Tolva/Independent/Rendering/Tolva_ProjectorTextureLUT_System.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_OcclusionMesh.h"
#include "Tolva/Independent/Visibility/Tolva_OcclusionMap.h"
#include "Tolva/Independent/Visibility/Tolva_Visibility_System.h"
#include "Tolva/Independent/Rendering/Tolva_Texture_Management.h"
#include "Tolva/Independent/Rendering/Tolva_Texture_Streaming_System.h"
#include "Tolva/Independent/Rendering/Tolva_TiledTextureManagement.h"
#include "Tolva/Independent/Sound/Tolva_Audio_ReverbManagement.h"
#include "Tolva/Independent/Sound/Tolva_Sound_Event_System.h"
#include "Tools/ContentBuilder/tamber4_sound_samples.h"
#include "Tools/ContentBuilder/tamber4_acoustic_samples.h"
#include "Tolva/Independent/SpecialFX/PFX/Tolva_PFX_Templates.h"
#include "Tolva/Independent/FSFX/Tolva_FSFX_Template.h"
#include "Tolva/Independent/SpecialFX/EffectVolume/Tolva_EffectVolume_System.h"
#include "Tolva/Independent/SpecialFX/Tolva_Skybox.h"

#include <cstdio>
#include <cstring>
#include <sys/stat.h>
#include <vector>

namespace Tamber4_WorldSamples
{
namespace
{
constexpr unsigned int kuSparkSource = 0x5A4B0001u;
constexpr unsigned int kuSmokeParticle = 0x5A4B0002u;
constexpr unsigned int kuBlastEffect = 0x5A4B0003u;
constexpr unsigned int kuStreakTrail = 0x5A4B0004u;
constexpr unsigned int kuRockMaterial = 0x5A4B0010u;
constexpr unsigned int kuWorldEffect = 0x5A4B0020u;
char const* const kaszTextures[2] = {"rock.dds", "smoke.dds"};
constexpr unsigned short kusMarkerClass = 7;
constexpr unsigned int kuMarkerGuid = 1234u;
constexpr unsigned int kuMarkerTag = 0x5A4B0030u;

// A placed entity whose record is one tag word.
class SampleMarker : public Tolva_Entity_Server
{
public:
    using Tolva_Entity_Server::Tolva_Entity_Server;
    // Neither direction calls the base class, so the record is exactly four bytes and carries none
    // of the base entity's state. Read and write have to change together.
    bool ReadFromChunkStream(Tolva_Chunk_Stream& rxStream) override
    {
        rxStream >> m_uTag;
        return true;
    }
    void WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const override { rxStream << m_uTag; }
    unsigned int m_uTag = 0;
};

constexpr unsigned short kusActivateMessage = 3;
constexpr unsigned short kusTriggerMessage = 5;
// No entity is made with this guid here. A message aimed at it reaches the marker through its
// block's destination override.
constexpr unsigned int kuPlaceholderGuid = 4321u;

// The first of the game's own part classifications.
constexpr unsigned int kuRackClass = Tolva_ContainerClass::kuFirstGame;
constexpr unsigned short kusRackValue = 7;

// A container whose record is its slot count.
class SampleRack : public Tolva_Container
{
public:
    // A record too short for the slot count makes the read fail, and that result is passed on to
    // the caller.
    bool ReadFromChunkStream(Tolva_RecordReader& rxIn) override { return rxIn.Read(m_uSlots); }
    void WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const override { rxStream << m_uSlots; }
    unsigned int m_uSlots = 0;
};

// Takes any message without acting on it. Check installs it while the samples are loaded and puts
// the earlier handler back afterwards.
bool AcceptServerMessage(Tolva_Message const*)
{
    return true;
}

void WriteShared(Tolva_Chunk_Stream& out)
{
    // The spark has to stay the first chunk written here, because the level refers to it by its
    // byte offset in the archive. It is given 40 particles, yet CheckWorldSampleResources expects
    // 25 and a release rate scale of 0.5 in the loaded template, so the numbers are not expected
    // to come back unchanged.
    Tolva_PFX_Source_Template spark;
    spark.m_uMaxParticles = 40;
    spark.m_uParticleTemplateHash = kuSmokeParticle;
    spark.m_xAccelerationStrengthGraph.Initialise(2, 1.0f, 0.0f, 0.0f, 1.0f);
    Tolva_Chunk_PFX_SourceTemp::Create(out, kuSparkSource, "spark", spark, 14);
}

// The shared archive's first chunk starts right after its 8-byte magic.
constexpr unsigned int kuSharedSparkOffset = 8;

// Holds the trail that the level's blast effect names by hash. The level pulls this archive in by
// its path, and the check looks for the trail to prove that the reference was followed.
void WriteExtra(Tolva_Chunk_Stream& out)
{
    Tolva_PFX_Trail_Template streak;
    streak.m_xTexture.m_xTextureName = "smoke.dds";
    streak.m_uFlags = 1;
    Tolva_Chunk_PFX_TrailTemp::Create(out, kuStreakTrail, "streak", streak, 10);
}

// The level's reflection volume, player starts, waypoint graph, sound
// settings and the intro movie's subtitles.
void WriteVolumesStartsAndSound(Tolva_Chunk_Stream& out)
{
    // One level-wide reflection volume: a 20 m box at the origin with a
    // small blank cube map.
    Tolva_PBRCubemapVolume_System::s_xVolumes.resize(1);
    float const afBox[16] = {20, 0, 0, 0, 0, 20, 0, 0, 0, 0, 20, 0, 0, 0, 0, 1};
    Tolva_PBRCubemapVolume_System::s_xVolumes[0].SetBBMatrix(afBox);
    Tolva_PBRCubemapVolume_System::s_xVolumes[0].m_afSphere[3] = 1200.0f;
    // A cube map 16 texels wide has five mip levels: 16, 8, 4, 2 and 1. The two values have to
    // agree.
    Tolva_PBRCubemapVolume_System::s_uWidth = 16;
    Tolva_PBRCubemapVolume_System::s_uNumMips = 5;
    Tolva_Chunk_PBRCubemapVolumes::Create(out);
    Tolva_PBRCubemapVolume_System::Shutdown();
    // The width is a static of its own, so it is set to 256 here to keep the sample's 16 from
    // staying behind for later users.
    Tolva_PBRCubemapVolume_System::s_uWidth = 256;
    Tolva_ProjectorTextureLUT_System::s_xTables.resize(1);
    Tolva_ProjectorTextureLUT_System::s_xTables[0].m_uKey = Tolva_GetHashID_IgnoreExtension("smoke.dds");
    // An identity table, in which texel u holds the value u. A shifted or cut-off table shows up
    // at once: the check reads entry 191 and expects 191.
    for (unsigned int u = 0; u < Tolva_ProjectorTextureLUT_System::kuTableSize; ++u)
        Tolva_ProjectorTextureLUT_System::s_xTables[0].m_aucTexels[u] = static_cast<unsigned char>(u);
    Tolva_Chunk_ProjectorLookUpTexture::Create(out);
    Tolva_ProjectorTextureLUT_System::Shutdown();

    WriteOcclusionMesh(out);

    Tamber4_WorldFxSamples::WriteLevelChunks(out);

    // Two player starts, the second facing back down the z axis, and the
    // waypointing settings.
    float const afFacing[9] = {1.0f, 0.0f, 0.0f, 0.0f, 1.0f, 0.0f, 0.0f, 0.0f, 1.0f};
    // Half a turn about the y axis: x and z change sign and y stays. The last element, -1, is the
    // one the check reads to tell this start from the first.
    float const afTurned[9] = {-1.0f, 0.0f, 0.0f, 0.0f, 1.0f, 0.0f, 0.0f, 0.0f, -1.0f};
    float const afFirst[3] = {2.0f, 0.0f, 3.0f};
    float const afSecond[3] = {-2.0f, 0.0f, 12.0f};
    Tolva_Chunk_StartPosition::Create(out, 0, afFacing, afFirst, 0);
    Tolva_Chunk_StartPosition::Create(out, 1, afTurned, afSecond, 1);
    // The same 2.5 as the larger waypoint radius below. The check reads it back as the greatest
    // waypoint radius.
    Tolva_Chunk_WaypointingSettings::Create(out, Tolva_Chunk_WaypointingSettings::kiVersion, 2.5f);

    // A two-waypoint graph between the starts, linked both ways.
    Tolva_AI_NavVertex waypoints[2];
    // Just x and z are set, matching the two player starts; y keeps its constructed value.
    waypoints[0].m_afPosition[0] = 2.0f;
    waypoints[0].m_afPosition[2] = 3.0f;
    waypoints[1].m_afPosition[0] = -2.0f;
    waypoints[1].m_afPosition[2] = 12.0f;
    waypoints[0].m_ucNumConnections = waypoints[1].m_ucNumConnections = 1;
    float const radii[2] = {1.5f, 2.5f};
    Tolva_AI_NavConnection links[2];
    // The links lie in waypoint order, one for each as the connection counts say: links[0] leads
    // from waypoint 0 to 1, and links[1] from 1 back to 0. The check follows waypoint 1's link and
    // expects target 0.
    links[0].m_usTarget = 1;
    links[1].m_usTarget = 0;
    // About the straight distance between the points: 4 apart in x and 9 in z give the root of 97,
    // roughly 9.85.
    float const costs[2] = {9.8f, 9.8f};
    Tolva_Chunk_Navigation::Create(out, waypoints, radii, 2, links, costs, 2);

    // A reverb preset and the sound settings.
    char const* const reverbNames[1] = {"courtyard"};
    Tolva_Audio_ReverbPreset reverb;
    reverb.m_fRoomRolloffFactor = 1.8f;
    reverb.m_iReverb = 3;
    Tolva_Chunk_ReverbPresets::Create(out, reverbNames, &reverb, 1);
    Tolva_Chunk_SoundEvent_GlobalSettings::Create(out, 24);
    Tamber4_SoundSamples::Write(out);
    Tamber4_AcousticSamples::Write(out);

    // Two subtitles of the intro movie.
    Tolva_FMVSubtitles::s_xSubtitleStorage[Tolva_GetHashID("intro")] = {{Tolva_GetHashID("INTRO_LINE_1"), 0.5f, 3.0f},
                                                                        {Tolva_GetHashID("INTRO_LINE_2"), 3.5f, 6.0f}};
    // Create gets nothing but the stream, so the subtitles have to be in the static storage by
    // now. Clear then empties it, so that they do not linger after the chunk is written.
    Tolva_Chunk_FMVSubtitles::Create(out);
    Tolva_FMVSubtitles::Clear();

    Tamber4_InterfaceSamples::Write(out);
}

// The cutscene's game events: the guard's x-ray, then the stop replacing.
void AddGameEvents(Tolva_Cutscene& rxCutscene)
{
    // Both events find their actor by the name "Guard", which has to match the name given to the
    // actor in WriteCutsceneAndSky. They are appended after the engine's three events, whose
    // places the check relies on.
    auto* const pxXRay = new Tamber4_CutsceneEvent_XRay;
    pxXRay->m_fTime = kfXRayTime;
    pxXRay->m_xFirstActorName = "Guard";
    pxXRay->m_fDuration = kfXRayDuration;
    pxXRay->m_fScale = kfXRayScale;
    pxXRay->m_iLayer = kiXRayLayer;
    pxXRay->m_uMarkerA = Tolva_GetHashID(kszXRayMarkerA);
    pxXRay->m_uMarkerB = Tolva_GetHashID(kszXRayMarkerB);
    auto* const pxStop = new Tamber4_CutsceneEvent_StopReplacing;
    pxStop->m_fTime = kfStopReplacingTime;
    pxStop->m_xFirstActorName = "Guard";
    pxStop->m_bShow = true;
    rxCutscene.m_xEvents.emplace_back(pxXRay);
    rxCutscene.m_xEvents.emplace_back(pxStop);
}

// The level's cutscene and its sky settings; the trigger's message starts as
// the level's last static message left it.
void WriteCutsceneAndSky(Tolva_Chunk_Stream& out, Tolva_StaticMessage message)
{
    // A cutscene: the guard walks a two-point track carrying a crate, with a
    // subtitle and a trigger that activates the marker at its end.
    Tamber4_Cutscene walk{Tolva_String(kszCutscene)};
    // The end time, the path's second point and the trigger all stand at 6 seconds, so the marker
    // is activated as the guard arrives. Change them together.
    walk.m_fEndTime = 6.0f;
    auto* guard = new Tolva_Cutscene_Actor(Tolva_Cutscene_Actor::KIND_HIERARCHY);
    guard->m_xName = "Guard";
    guard->m_xSkins.m_uNumSkins = 1;
    // The guard wears the sample character's model and walks as it does.
    guard->m_xSkins.m_auSkinHashes[0] = Tolva_GetHashID(Tamber4_CharacterSamples::kszCharacterSkin);
    guard->m_xSkins.m_uAnimationHash = Tolva_GetHashID(Tamber4_CharacterSamples::kszWalkClip);
    auto* path = new Tolva_Cutscene_Track;
    path->m_xName = "path";
    path->m_xPoints.resize(2);
    // Point 0 keeps its constructed values; the second lies at z = 8 and is reached at 6 seconds.
    path->m_xPoints[1].m_afPosition[2] = 8.0f;
    path->m_xPoints[1].m_fTime = 6.0f;
    guard->m_xTracks.emplace_back(path);
    auto* crate = new Tolva_Cutscene_Attachment(Tolva_Cutscene_Attachment::KIND_CONTAINER);
    crate->m_xPoint = "hand_r";
    crate->m_xWords.Add(kuRackClass);
    // Has to equal the number of words added for the container, here the one classification word.
    crate->m_uNumContainerWords = 1;
    guard->m_xAttachments.emplace_back(crate);
    walk.m_xActors.emplace_back(guard);
    auto* line = new Tolva_Cutscene_Event(Tolva_Cutscene_Event::KIND_SUBTITLE);
    line->m_fTime = 1.0f;
    // Actors are named in the file and turned into pointers on loading: the check expects this
    // event's first actor to be the guard object itself.
    line->m_xFirstActorName = "Guard";
    line->m_xWords.Add(Tolva_GetHashID("GUARD_LINE_1"));
    line->m_xWords.AddFloat(3.0f);
    auto* trigger = new Tolva_Cutscene_Event(Tolva_Cutscene_Event::KIND_TRIGGER);
    trigger->m_fTime = 6.0f;
    // The message arrives with the second block's values: the trigger id, the placeholder guid and
    // a probability of 0.5. All three are replaced here, since this event has no destination
    // override and should fire without chance. The delay is already 0, set by WriteLevel.
    message.m_usMessageID = kusActivateMessage;
    message.m_uTargetGuid = kuMarkerGuid;
    message.m_fProbability = 1.0f;
    trigger->m_xMessages.AddMessage(message);
    auto* flash = new Tolva_Cutscene_Event(Tolva_Cutscene_Event::KIND_FSFX);
    flash->m_fTime = 5.5f;
    for (unsigned int u = 0; u < 3; ++u)
        flash->m_xWords.Add(0);   // no blend to a second effect; two floats
    flash->m_iTemplateVersion = 4;
    flash->m_apxTemplates[0] = std::make_unique<Tolva_FSFX_Template>();
    flash->m_apxTemplates[0]->m_uNameHash = Tolva_GetHashID("flash");
    // The check reads these by index: subtitle 0, trigger 1, flash 2. Add further events after
    // them, and further actors after the guard, who is expected at index 0.
    walk.m_xEvents.emplace_back(line);
    walk.m_xEvents.emplace_back(trigger);
    walk.m_xEvents.emplace_back(flash);
    AddGameEvents(walk);
    Tamber4_CutsceneSamples::AddWalkCamera(walk);
    Tamber4_CutsceneSamples::AddWalkAttachments(walk);
    Tolva_Chunk_Cutscene::Create(out, walk);

    Tolva_Skybox::SetColours(0.4f, 0.6f, 0.9f);
    // Indices 0 to 5 are the six sky faces. The check looks at 5 and 6, the two slots on either
    // side of that limit.
    for (unsigned int u = 0; u < Tolva_Skybox::kuNumTextures; ++u)
        Tolva_Skybox::SetTexture(u < 6 ? "sky_face.dds" : "", u);
    Tolva_Skybox::SetDrawClouds(false);
    // The settings are replaced as a whole, so they are fetched first and one field is changed,
    // which keeps the others as they were.
    Tolva_Skybox::ShaderSettings xShader = Tolva_Skybox::GetShaderSettings();
    xShader.m_fSunStrength1 = 2.0f;
    Tolva_Skybox::SetShaderSettings(xShader);
    Tolva_Chunk_SkyBox_Shader::Create(out, 13);
    Tolva_Chunk_WorldEffects::Create(out, kuWorldEffect, 0.5f);
}

// Writes the level's chunks in order: textures, materials, particles, placed objects, messages,
// then the cutscene, sky, volumes and sound. Things refer to each other by hash or guid, so most
// of the values here appear again in the check functions and have to be changed there as well.
void WriteLevel(Tolva_Chunk_Stream& out)
{
    char const* const aszCompanions[1] = {"level.gi0"};
    Tolva_Chunk_ResourceFileList::Create(out, aszCompanions, 1);
    Tolva_Chunk_TextureNames::Create(out, kaszTextures, 2);
    // The flags follow the order of kaszTextures. The rock gets 0x100 here and 0x4 from its
    // resource chunk below, and the check expects both bits together, 0x104.
    int const aiFlags[2] = {0x100, 0};
    Tolva_Chunk_TextureFlags::Create(out, 2, aiFlags, 2);
    // Sixteen bytes of filler; their number is what counts, as the check expects a file size of 16
    // for the rock.
    unsigned char const aucTexels[16] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16};
    Tolva_Chunk_ResourceFile::Create(out, Tolva_Chunk_ResourceFile::RESOURCE_TEXTURE, 0x4, 0, "textures\\rock.dds", aucTexels,
                                     sizeof aucTexels);

    // The animation system is static, so it is reset before use, to write this animation alone,
    // and again after the chunk is written.
    Tolva_TextureAnimation_System::Reset();
    Tolva_TextureAnimation_System::Animation* water = Tolva_TextureAnimation_System::NewAnimation(Tolva_GetHashID("water"));
    water->m_xSequences.resize(1);
    water->m_xSequences[0].m_fDuration = 4.0f;
    water->m_xSequences[0].m_uFlags = 1;
    water->m_xSequences[0].m_xFrames.push_back({0.0f, 0.0f, 0.0f, 0, 0});
    // The second frame starts at half the duration. With 4 seconds that is 2 seconds, so the check
    // samples the animation at 3 seconds and expects this frame's flag, bit 21.
    water->m_xSequences[0].m_xFrames.push_back({0.5f, 0.0f, 0.5f, 1u << 21, 0});
    Tolva_Chunk_TextureAnimation::Create(out, "water", Tolva_GetHashID("water"));
    Tolva_TextureAnimation_System::Reset();

    Tolva_Texture_Management::Reset();
    // The streaming file and the texture in it are registered in the live systems, from which
    // Create takes them. The resets on both sides keep other entries out of the index and this one
    // from staying on.
    Tolva_Texture_Management::RegisterStreamingFile("Stream\\level_0.str");
    Tolva_Streaming_Texture streamed;
    streamed.m_uNameHash = Tolva_GetHashID_IgnoreExtension("rock.dds");
    streamed.m_uOffset = 2048;
    streamed.m_uSize = 512;
    Tolva_Texture_Streaming_System::AddStreamingTexture(streamed);
    Tolva_Chunk_Texture_Streaming::Create(out);
    Tolva_Texture_Management::Reset();

    float const aafTiles[2][6] = {{0.0f, 0.0f, 0.5f, 0.5f, 256.0f, 256.0f}, {0.5f, 0.0f, 1.0f, 0.5f, 256.0f, 256.0f}};
    unsigned int const auTiles[2] = {Tolva_GetHashID("icon_a"), Tolva_GetHashID("icon_b")};
    Tolva_Chunk_TiledTexture::Create(out, "smoke.dds", Tolva_GetHashID_IgnoreExtension("smoke.dds"), aafTiles, auTiles, 2);

    Tolva_MaterialResponse rock;
    rock.m_uHash = kuRockMaterial;
    rock.m_auTextureHashes[0] = Tolva_GetHashID_IgnoreExtension("rock.dds");
    rock.m_uSurfaceType = Tolva_GetHashID("stone");
    rock.m_uTextureAnimationHash = Tolva_GetHashID("water");
    Tolva_MaterialResponse const* materials[1] = {&rock};
    Tolva_Chunk_MaterialResponse::Create(out, 37, materials, 1);
    // At "night" the rock's hash maps to the next hash up. No material of that hash is made here:
    // the override is a plain hash mapping, and the check tests the mapped value alone.
    Tolva_Chunk_MaterialResponseOverrides::Entry const materialMap[1] = {{Tolva_GetHashID("night"), kuRockMaterial, kuRockMaterial + 1}};
    Tolva_Chunk_MaterialResponseOverrides::Create(out, materialMap, 1);

    Tolva_PFX_Particle_Template smoke;
    smoke.m_xColourGraph.Initialise(2, Tolva_RGBA(1.0f, 1.0f, 1.0f, 1.0f), Tolva_RGBA(1.0f, 1.0f, 1.0f, 0.0f), 0.0f, 1.0f);
    smoke.m_xSizeGraph.Initialise(2, Tolva_Vector_2(1.0f, 1.0f), Tolva_Vector_2(3.0f, 3.0f), 0.0f, 1.0f);
    smoke.m_xTexture.m_xTextureName = "smoke.dds";
    // Four frames at 8 frames a second make a cycle of half a second.
    smoke.m_xTexture.m_xFrames.resize(4);
    smoke.m_xTexture.SetFPS(8.0f);
    Tolva_Chunk_PFX_ParticleTemp::Create(out, kuSmokeParticle, "smoke", smoke, 30);
    // Stands in for a copy of the spark: the level stores the spark's place in the shared archive.
    // Check therefore has to open that archive before it loads the level.
    Tolva_Chunk_Use_Shared_TLX::Create(out, kuSharedSparkOffset, 0, "spark");
    Tolva_PFX_Effect_Template blast;
    blast.m_xSources.resize(2);
    // The sources are held as hashes. The spark comes from the shared archive and the trail from
    // the extra one, and the trail flag on source 1 tells which kind of template its hash names.
    blast.m_xSources[0].m_uTemplateHash = kuSparkSource;
    blast.m_xSources[1].m_uTemplateHash = kuStreakTrail;
    blast.m_xSources[1].m_bTrailSource = true;
    blast.m_xSources[1].m_xVolume.m_iType = 2;
    blast.m_xSources[1].m_xVolume.m_afShape[0] = 0.5f;
    Tolva_Chunk_PFX_EffectTemp::Create(out, kuBlastEffect, "blast", blast, 22);
    Tolva_Chunk_PFXOverrides::Entry const sourceMap[1] = {{Tolva_GetHashID("night"), kuSparkSource, kuSparkSource + 1}};
    Tolva_Chunk_PFXOverrides::Create(out, sourceMap, 1, nullptr, 0, nullptr, 0);
    // With no data and a length of 0, the chunk carries just the path of the extra archive, whose
    // contents are loaded through it.
    Tolva_Chunk_ResourceFile::Create(out, Tolva_Chunk_ResourceFile::RESOURCE_ARCHIVE, 0, 0, "Samples\\level_extra.tlx", nullptr, 0);

    // Check has to register a factory for this class before loading, or the entity could not be
    // made as a SampleMarker.
    SampleMarker marker(kuMarkerGuid);
    marker.SetClassID(kusMarkerClass);
    marker.m_uTag = kuMarkerTag;
    Tolva_Chunk_Entity::Create(&marker, out);
    out.WriteChunk_Start(static_cast<int>(Tolva_Chunk_Entity_ToolsData::kuID), 0, 0);
    out << 1u << 2u << 3u << 4u;   // the tools' words
    out.WriteChunk_End();

    SampleRack rack;
    rack.SetClassification(kuRackClass);
    rack.SetLoadPriority(kusRackValue);
    rack.m_uSlots = 6;
    // The classification stored here selects the factory on loading, so Check registers
    // kuRackClass for SampleRack beforehand.
    Tolva_Chunk_Container::Create(&rack, out);

    // Two message blocks: activate the marker after two seconds; trigger
    // (aimed at a placeholder guid that the block redirects to the marker)
    // with an even chance.
    Tolva_StaticMessageBlock blocks[2];
    Tolva_StaticMessage message;
    message.m_usMessageID = kusActivateMessage;
    message.m_uTargetGuid = kuMarkerGuid;
    message.m_fDelay = 2.0f;
    blocks[0].AddMessage(message);
    // The same message object is used again, so what the first block needed has to be undone: the
    // delay goes from 2 back to 0. Its final state is also what WriteCutsceneAndSky receives.
    message.m_usMessageID = kusTriggerMessage;
    message.m_uTargetGuid = kuPlaceholderGuid;
    message.m_fDelay = 0.0f;
    message.m_fProbability = 0.5f;
    blocks[1].AddMessage(message);
    // The source guid comes first, then the destination. The message keeps the placeholder as its
    // target, and the block carries the redirection.
    blocks[1].SetDestinationOverride(kuPlaceholderGuid, kuMarkerGuid);
    Tolva_Chunk_StaticMessages::Create(out, blocks, 2);

    WriteCutsceneAndSky(out, message);

    WriteVolumesStartsAndSound(out);
}
} // namespace

// Two upright rectangles of four corners each: one 8 wide and 6 high at z = 8, the other 3 wide at
// z = 10. The indices run straight through the vertices, so index 7 is 7, which HasOcclusionMesh
// uses as proof that the whole list came through.
void WriteOcclusionMesh(Tolva_Chunk_Stream& out)
{
    float const afVertices[8][3] = {{-4.0f, 3.0f, 8.0f}, {4.0f, 3.0f, 8.0f}, {4.0f, -3.0f, 8.0f}, {-4.0f, -3.0f, 8.0f},
                                    {6.0f, 3.0f, 10.0f}, {9.0f, 3.0f, 10.0f}, {9.0f, -3.0f, 10.0f}, {6.0f, -3.0f, 10.0f}};
    unsigned short const ausIndices[8] = {0, 1, 2, 3, 4, 5, 6, 7};
    out.WriteChunk_Start(static_cast<int>(Tolva_Chunk_OcclusionMesh::kuOcclusionMeshID), Tolva_Chunk_OcclusionMesh::kiVersion, 0);
    // The vertex count and the index count come before the data and have to match the two loops
    // below.
    out << 8u << 8u;
    for (float const(&rafVertex)[3] : afVertices)
        out << rafVertex[0] << rafVertex[1] << rafVertex[2];
    for (unsigned short usIndex : ausIndices)
        out << usIndex;
    out.WriteChunk_End();
}

// Writes a renderer record of six strips, each a single triangle with three vertices of its own,
// so there are 18 vertices and 18 indices. Triangle k covers x from k to k + 1 and z from 0 to 1
// at y = 0.
void WriteEnvironmentStrips(Tolva_Chunk_Stream& out)
{
    constexpr unsigned int kuStrips = 6;
    constexpr unsigned int kuVertices = 3 * kuStrips;
    out.WriteResourceChunk_Start(Tolva_Chunk_ResourceFile::RESOURCE_RENDERER, 0, 10, 1, Tolva_String("environment"));
    out << 1u << kuVertices;   // vertex buffers and their vertex counts
    out << 1u << kuVertices;   // index buffers and their index counts
    out << kuStrips;
    for (unsigned int k = 0; k < kuStrips; ++k)
    {
        // buffers, counts, first vertex and index, materials, flags, word
        out << 0u << 0u << 3u << 3u << 3u * k << 3u * k << 0u << 0u << 0u << 0u;
        // The strip's bounds as minimum and maximum for x, y and z in turn. They have to enclose
        // the vertices computed below.
        float const fX = static_cast<float>(k);
        out << fX << fX + 1.0f << 0.0f << 0.0f << 0.0f << 1.0f;
    }
    for (unsigned int v = 0; v < kuVertices; ++v)
    {
        // v / 3 is the triangle and v % 3 its corner: corner 1 moves one along x and corner 2 one
        // along z. For v = 7 that gives triangle 2, corner 1, at (3, 0, 0).
        float const afPosition[3] = {static_cast<float>(v / 3) + (v % 3 == 1 ? 1.0f : 0.0f), 0.0f, v % 3 == 2 ? 1.0f : 0.0f};
        out << afPosition[0] << afPosition[1] << afPosition[2];
        for (unsigned int w = 3; w < 13; ++w)   // the rest of the 52-byte vertex
            out << 0.0f;
    }
    // Indices count from the strip's own first vertex, so they repeat 0, 1, 2. Strip 2 starts at
    // vertex 6, and its index 1 means vertex 7.
    for (unsigned int i = 0; i < kuVertices; ++i)
        out << static_cast<unsigned short>(i % 3);
    out.WriteResourceChunk_End();
}

void WriteSkinRecord(Tolva_Chunk_Stream& out)
{
    // One triangle of the sample soldier: one strip, three 40-byte vertices.
    out.WriteResourceChunk_Start(Tolva_Chunk_ResourceFile::RESOURCE_RENDERER, 1, 6, 0, Tolva_String("sample_soldier"));
    out << 1u << 3u << 3u << 0u << 0u;   // strips, vertices, indices, unused, trailing blocks
    out << 0u << 0u << 3u << 0xFFFFFFFFu << 0u << 0u;   // materials, index count, element, reserved, dropped
    out << 0.0f << 0.0f << 0.0f << 1.0f << 1.0f << 1.0f;   // unpack vectors
    // Ten floats make up the 40 bytes of a vertex. The first is the vertex number and the rest are
    // 0. The three vertices and the three 16-bit indices after them have to match the counts at
    // the head of the record.
    for (unsigned int v = 0; v < 3; ++v)
        for (unsigned int w = 0; w < 10; ++w)
            out << (w == 0 ? static_cast<float>(v) : 0.0f);
    for (unsigned short i = 0; i < 3; ++i)
        out << i;
    out.WriteResourceChunk_End();
}

void WriteSkyStars(Tolva_Chunk_Stream& out)
{
    out.WriteResourceChunk_Start(Tolva_Chunk_ResourceFile::RESOURCE_RENDERER, 8, 0, 0, Tolva_String("stars"));
    // Directions of length 1, for example 0.6 and 0.8, whose squares add up to 1. The count
    // written before them has to match the number of rows.
    float const aafStars[4][3] = {{0.0f, 1.0f, 0.0f}, {0.6f, 0.8f, 0.0f}, {0.0f, 0.8f, 0.6f}, {-0.6f, 0.8f, 0.0f}};
    out << 4u;
    for (float const (&rafStar)[3] : aafStars)
        out << rafStar[0] << rafStar[1] << rafStar[2];
    out.WriteResourceChunk_End();
}

// True when the loaded mesh has the shape WriteOcclusionMesh gave it. The pointer and the counts
// are tested first, so index 7 is read just when there are eight of them.
bool HasOcclusionMesh()
{
    Tolva_OcclusionMesh const* occluders = Tolva_Visibility_System::GetOcclusionMesh();
    return occluders && occluders->GetVertexCount() == 8 && occluders->GetIndexCount() == 8 && occluders->GetIndices()[7] == 7;
}

// Writes an entity chunk flagged as having no client half. The header is the guid, the 16-bit
// class and a 16-bit 0; the entity's own virtual writer adds the record, so a derived class
// decides its layout. ReadFirstRecordWord finds the class again in the low half of the second
// header word.
void WriteServerHalf(Tolva_Chunk_Stream& out, Tolva_Entity_Server const& rxEntity)
{
    out.WriteChunk_Start(static_cast<int>(Tolva_Chunk_Entity::kuID), Tolva_Chunk_Entity::kiVersion,
                         static_cast<int>(Tolva_Chunk_Entity::kuFlagNoClientHalf));
    out << rxEntity.GetGuid() << static_cast<unsigned short>(rxEntity.GetClassID()) << static_cast<unsigned short>(0);
    rxEntity.WriteToChunkStream(out);
    out.WriteChunk_End();
}

// Lets the engine's own reader parse a stored timeline record. The record does not hold the guid,
// which is in the chunk's header, so the caller passes it. On success the entries replace what
// rxEntries held; on failure it is left as it was. They are copied out because the trigger ends
// with this function.
void ReadTimelineEntries(std::vector<char> const& acRecord, unsigned int uGuid, std::vector<Tolva_TimelineTrigger_MessageBlock>& rxEntries)
{
    Tolva_Chunk_Memory_Stream xRecord(static_cast<void const*>(acRecord.data()), static_cast<unsigned int>(acRecord.size()));
    Tolva_ServerEntity_TimelineTrigger xTimeline(Tolva_ServerEntity_TimelineTrigger::kusClassID, uGuid);
    if (xTimeline.ReadFromChunkStream(xRecord))
        rxEntries.assign(xTimeline.GetEntries(), xTimeline.GetEntries() + xTimeline.GetEntryCount());
}

// The length has to be set and the data buffer allocated before this call, as the bytes go
// straight into the message. A short read gives false.
bool StoredPayload::ReadFromChunkStream(Tolva_Chunk_Stream& rxStream, Tolva_StaticMessage& rxMessage)
{
    return rxStream.Read(rxMessage.m_usDataLength, rxMessage.GetData()) == rxMessage.m_usDataLength;
}

// Fetches the bytes that follow the entity header, whose fields are already in rxHeader. The
// buffer is resized to the record, so earlier contents do not survive, and a short read gives
// false.
bool ReadEntityRecord(Tolva_Chunk_Header const& rxHeader, Tolva_Chunk_Stream& rxStream, std::vector<char>& racRecord)
{
    // The stream has checked that the size covers the header.
    unsigned int const uSize = rxHeader.m_uSize - Tolva_Chunk_Entity::kuHeaderSize;
    racRecord.resize(uSize);
    return rxStream.Read(uSize, racRecord.data()) == uSize;
}

namespace
{
// ReadFirstRecordWords' classes and findings while its file loads.
unsigned short s_ausFirstWordClasses[2] = {};
// Stream handlers take no argument of the caller's, so the result list reaches the handler through
// this pointer. It is set just while ReadFirstRecordWords runs, which means that one such read can
// be under way at a time.
std::vector<unsigned int>* s_pxFirstWords = nullptr;

bool ReadFirstRecordWord(Tolva_Chunk_Header const& rxHeader, Tolva_Chunk_Stream& rxStream)
{
    std::vector<char> acRecord;
    // The record is read before its class is looked at, so an entity of another class is consumed
    // too and the stream stands at its end.
    if (!ReadEntityRecord(rxHeader, rxStream, acRecord))
        return false;
    unsigned int const uClass = rxHeader.m_auExtraWords[1] & 0xFFFFu;
    // Entities of other classes and records under four bytes are passed over with true, because
    // false would report a failure. The list can therefore be shorter than the number of entities.
    if ((uClass != s_ausFirstWordClasses[0] && uClass != s_ausFirstWordClasses[1]) || acRecord.size() < 4)
        return true;
    unsigned int uWord = 0;
    // Copied byte by byte, since the character buffer is not typed as an unsigned int.
    std::memcpy(&uWord, acRecord.data(), sizeof uWord);
    s_pxFirstWords->push_back(uWord);
    return true;
}
} // namespace

// Collects the first word of each matching record in file order. Pass the same class twice to look
// for one class. When loading fails, the words found up to then stay in rxOut, so test the result
// before using them.
bool ReadFirstRecordWords(char const* szFile, unsigned short usClassA, unsigned short usClassB, std::vector<unsigned int>& rxOut)
{
    rxOut.clear();
    s_ausFirstWordClasses[0] = usClassA;
    s_ausFirstWordClasses[1] = usClassB;
    s_pxFirstWords = &rxOut;
    // Leaves the entity handler as the one registered, so the rest of the file is not loaded into
    // the engine's systems. Handlers that the caller had registered are gone afterwards and have
    // to be registered again.
    Tolva_ChunkLoading_System::UnregisterAllHandlers();
    Tolva_ChunkLoading_System::RegisterStreamHandler(Tolva_Chunk_Entity::kuID, &ReadFirstRecordWord);
    bool const bLoaded = Tolva_ChunkLoading_System::LoadTolvaFile(szFile);
    Tolva_ChunkLoading_System::UnregisterAllHandlers();
    s_pxFirstWords = nullptr;
    return bLoaded;
}

bool WriteArchive(std::string const& path, void (*pfnWrite)(Tolva_Chunk_Stream&))
{
    Tolva_Chunk_Memory_Stream stream(4096u);   // grows as written
    // These eight bytes come first, which is why the first chunk starts at offset 8, the value in
    // kuSharedSparkOffset.
    stream.Write(8, "Tolva   ");
    pfnWrite(stream);
    // Sixteen zero bytes close the archive after the last chunk.
    unsigned char const acEnd[16] = {};
    stream.Write(sizeof acEnd, acEnd);
    FILE* pFile = std::fopen(path.c_str(), "wb");
    bool bOk = pFile && std::fwrite(stream.GetBuffer(), 1, stream.GetPosition(), pFile) == stream.GetPosition();
    // Buffered data may fail to reach the disk until the file is closed, so the result of fclose
    // counts too. It stands first in the expression so that the file is closed even after a failed
    // write.
    if (pFile)
        bOk = std::fclose(pFile) == 0 && bOk;
    if (!bOk)
        Tolva_CommandConsole::Printf("content builder: cannot write %s", path.c_str());
    return bOk;
}

// The result of making the Misc directory is ignored, as it may exist already; if it is missing,
// opening Shared.tlx fails and is reported. The first archive that fails stops the ones after it.
// The samples directory is not made here.
bool Write(std::string const& root)
{
    ::mkdir((root + "/Misc").c_str(), 0755);
    if (!Tamber4_InterfaceSamples::WriteCompanions(root, &WriteArchive))
        return false;
    return WriteArchive(root + "/Misc/Shared.tlx", &WriteShared) && WriteArchive(root + "/samples/level_extra.tlx", &WriteExtra) &&
           WriteArchive(root + "/samples/level.tlx", &WriteLevel);
}

namespace
{
// What the level's archive loaded: textures, materials, particle and sky
// settings, volumes, navigation, sound and movie data.
template <class ExpectFn>
void CheckWorldSampleResources(ExpectFn const& Expect)
{
    // The lookup ignores the extension, as the writers' hashes do, so "rock.dds" is found by its
    // bare name.
    Tolva_Texture_Management::Texture const* rock =
        Tolva_Texture_Management::GetTexture(Tolva_Texture_Management::FindTexture(Tolva_GetHashID_IgnoreExtension("rock.dds")));
    Expect(rock && rock->m_uFlags == 0x104 && rock->m_uFileSize == 16, "the sample texture and its flags");
    Tolva_TextureAnimationController waterAt3s;
    waterAt3s.m_fTime = 3.0f; // the second frame, from half the duration on
    Expect(Tolva_TextureAnimation_System::GetMaterialFlags(Tolva_GetHashID("water"), &waterAt3s, 0) == 1u << 21,
           "the sample texture animation");
    Expect(Tolva_Texture_Streaming_System::GetNumberOfStreamingTextures() == 1 && Tolva_Texture_Management::GetNumStreamingFiles() == 1,
           "the sample streaming index");
    Tolva_TiledTextureInfo tile;
    // A texture index of 0 or more shows that the tile was tied to a loaded texture as well as
    // stored.
    Expect(Tolva_TiledTextureManagement::Size() == 2 &&
               Tolva_TiledTextureManagement::GetTileInfoByHash(Tolva_GetHashID("icon_b"), tile) && tile.m_iTextureIndex >= 0,
           "the sample atlas tiles");
    Tolva_MaterialResponse const* material = Tolva_MaterialResponse_System::GetMaterial(kuRockMaterial);
    Expect(material && material->m_aiTextureSlots[0] >= 0 && material->m_uSurfaceType == Tolva_GetHashID("stone") &&
               Tolva_MaterialResponse_System::s_xOverrides.GetOverride(Tolva_GetHashID("night"), kuRockMaterial) == kuRockMaterial + 1,
           "the sample material and its override");
    Tolva_PFX_Source_Template const* spark = Tolva_PFX_SourceTemplateStorage::GetResourceSet().GetResource(kuSparkSource);
    Expect(spark && spark->m_uMaxParticles == 25 && spark->m_fReleaseRateScale == 0.5f, "the shared source template");
    Tolva_PFX_Particle_Template const* smoke = Tolva_PFX_ParticleTemplateStorage::GetResourceSet().GetResource(kuSmokeParticle);
    Expect(smoke && smoke->m_xTexture.m_xFrames.size() == 4 && smoke->GetTextureIndex() >= 0, "the sample particle template");
    Tolva_PFX_Effect_Template const* blast = Tolva_PFX_EffectTemplateStorage::GetResourceSet().GetResource(kuBlastEffect);
    Expect(blast && blast->m_xSources.size() == 2 && blast->m_xSources[1].m_xVolume.m_afShape[0] == 0.5f, "the sample effect template");
    Expect(Tolva_PFX_TrailTemplateStorage::GetResourceSet().GetResource(kuStreakTrail) != nullptr, "the referenced archive's trail");
    Expect(Tolva_PFX_SourceTemplateStorage::GetResourceSet().GetOverride(Tolva_GetHashID("night"), kuSparkSource) == kuSparkSource + 1,
           "the sample particle override");
    Expect(!std::strcmp(Tolva_Skybox::GetTexture(5), "sky_face.dds") && !Tolva_Skybox::GetTexture(6)[0] &&
               Tolva_Skybox::GetShaderSettings().m_fSunStrength1 == 2.0f && Tolva_EffectVolume_System::s_uWorldFSFX == kuWorldEffect,
           "the sample sky and world effect");
    // The test point (0, 1, 0) lies inside the box of 20 round the origin, so the one volume,
    // index 0, has to be chosen.
    Expect(Tolva_PBRCubemapVolume_System::s_xVolumes.size() == 1 && Tolva_PBRCubemapVolume_System::s_uNumMips == 5 &&
               Tolva_PBRCubemapVolume_System::GetCubeMapIndexForPosition(Tolva_Vector_3(0.0f, 1.0f, 0.0f)) == 0,
           "the sample cube-map volume");
    Tolva_ProjectorTextureLUT_System::Table const* lut = Tolva_ProjectorTextureLUT_System::Find(Tolva_GetHashID_IgnoreExtension("smoke.dds"));
    Expect(lut && lut->m_aucTexels[191] == 191, "the sample projector table");
    std::vector<Tolva_Environment::StartPosition> const& starts =
        Tolva_Environment_System::s_pxCurrentEnvironment->m_xStartPositions;
    Expect(starts.size() == 2 && starts[0].m_afPosition[2] == 3.0f && starts[1].m_afOrientation[8] == -1.0f &&
               starts[1].m_uExtra == 1,
           "the sample start positions");
    Expect(Tolva_AI_Navigation_System::GetMaxWaypointRadius() == 2.5f, "the sample waypointing settings");
    // Radii are held in hundredths: 2.5 comes back as 250. The search tree must not be empty
    // either, which shows that it was built from the loaded points.
    Expect(Tolva_AI_Navigation_System::GetNumWaypoints() == 2 && Tolva_AI_Navigation_System::GetNumConnections() == 2 &&
               Tolva_AI_Navigation_System::GetWaypointStorage()[1].m_usRadius100 == 250 &&
               Tolva_AI_Navigation_System::GetWaypointStorage()[1].m_pxConnections->m_usTarget == 0 &&
               !Tolva_AI_Navigation_System::GetWaypointTree().IsEmpty(),
           "the sample waypoint graph");
    Tolva_Audio_ReverbPreset const* reverb = Tolva_Audio_ReverbManagement::FindReverb(Tolva_GetHashID("courtyard"));
    Expect(reverb && reverb->m_fRoomRolloffFactor == 1.8f && reverb->m_iReverb == 3 && Tolva_Sound_Event_System::s_uDefaultMaxInstances == 24,
           "the sample reverb preset and sound settings");
    std::vector<Tolva_FMVSubtitles::Subtitle> const* subtitles = Tolva_FMVSubtitles::Find(Tolva_GetHashID("intro"));
    Expect(subtitles && subtitles->size() == 2 && (*subtitles)[1].m_fStartTime == 3.5f, "the sample movie subtitles");
}

// The placed entity, the container, the message blocks and the cutscene.
template <class ExpectFn>
void CheckWorldSampleEntities(ExpectFn const& Expect)
{
    SampleMarker const* placed = static_cast<SampleMarker const*>(Tolva_Entity_Server::s_xList.FindEntity(kuMarkerGuid, true));
    Expect(placed && placed->GetClassID() == kusMarkerClass && placed->m_uTag == kuMarkerTag, "the sample entity placement");

    // The cast holds because kuRackClass is registered with a SampleRack factory. The pointer is
    // fetched before the count is known, but is used just after the count has been found to be 1.
    SampleRack const* rack = static_cast<SampleRack const*>(Tolva_Container_System::GetContainer(0));
    Expect(Tolva_Container_System::GetNumContainers() == 1 && rack->GetClassification() == kuRackClass &&
               rack->GetLoadPriority() == kusRackValue && rack->m_uSlots == 6,
           "the sample container");

    Tolva_StaticMessage_Handler& messageBlocks = Tolva_StaticMessage_System::s_xHandler;
    Tolva_StaticMessageBlock const* activate = messageBlocks.GetMessageBlock(0);
    Tolva_StaticMessageBlock const* trigger = messageBlocks.GetMessageBlock(1);
    // The count is compared first, so neither block is touched unless both are there.
    Expect(messageBlocks.GetNumBlocks() == 2 && activate->GetNumMessages() == 1 &&
               activate->GetMessagePointer(0)->m_usMessageID == kusActivateMessage &&
               activate->GetMessagePointer(0)->m_fDelay == 2.0f && trigger->GetMessagePointer(0)->m_fProbability == 0.5f &&
               trigger->GetOverrideSourceGuid() == kuPlaceholderGuid && trigger->GetOverrideDestinationGuid() == kuMarkerGuid,
           "the sample static message blocks");

    // The engine alone makes no event of the game's kinds: their slots close
    // up, and the engine's three remain (the game's readers read the others).
    Tolva_Cutscene const* walk = Tolva_Cutscene_System::s_xHandler.GetCutsceneByHash(Tolva_GetHashID(kszCutscene));
    // Null if the cutscene is missing or has another number of actors. Both expectations below
    // test guard first, so they fail without touching walk.
    Tolva_Cutscene_Actor const* guard =
        walk && walk->m_xActors.size() == 1 + Tamber4_CutsceneSamples::kuWalkActors ? walk->m_xActors[0].get() : nullptr;
    Expect(guard && guard->m_xSkins.m_auSkinHashes[0] == Tolva_GetHashID(Tamber4_CharacterSamples::kszCharacterSkin) &&
               guard->m_xSkins.m_uAnimationHash == Tolva_GetHashID(Tamber4_CharacterSamples::kszWalkClip),
           "the sample cutscene's guard body");
    Expect(guard && guard->m_xTracks.size() == 1 && guard->m_xTracks[0]->m_xPoints[1].m_afPosition[2] == 8.0f &&
               guard->m_xAttachments.size() == 1 + Tamber4_CutsceneSamples::kuWalkAttachments && guard->m_xAttachments[0]->m_xWords.GetWord(0) == kuRackClass &&
               walk->m_xEvents.size() == kuEngineCutsceneEvents + Tamber4_CutsceneSamples::kuWalkEvents + Tamber4_CutsceneSamples::kuWalkAttachmentEvents && walk->m_xEvents[0]->m_pxFirstActor == guard &&
               walk->m_xEvents[1]->m_xMessages.GetMessagePointer(0)->m_uTargetGuid == kuMarkerGuid &&
               walk->m_xEvents[2]->m_apxTemplates[0]->m_uNameHash == Tolva_GetHashID("flash"),
           "the sample cutscene");
}
} // namespace

// Sets up the engine systems, loads the level, compares and shuts down again. The result is the
// number of failed expectations, 0 when all hold. The process must not depend on classes or
// containers registered earlier, since the registries are emptied at the end.
int Check()
{
    int failures = 0;
    // A failed expectation is printed and counted, and the check goes on, so one run shows all the
    // mismatches.
    auto Expect = [&failures](bool ok, char const* what) {
        if (!ok)
        {
            Tolva_CommandConsole::Printf("content check: %s DOES NOT hold", what);
            ++failures;
        }
    };
    Tolva_WorldChunk_Systems::Initialise();
    Tolva_Corona_System::Initialise();   // the static coronas show theirs through its pool
    Tolva_StaticMessage_System::Initialise();
    // The entity and container factories have to be in place before LoadTolvaFile, which makes the
    // marker and the rack through them.
    Tolva_EntityClass_Registry::RegisterServerClass(kusMarkerClass, [](unsigned int uGuid) -> Tolva_Entity_Server* { return new SampleMarker(uGuid); });
    bool (*const pfnSavedHandler)(Tolva_Message const*) = Tolva_Network::GetProjectServerMessageHandler();
    Tolva_Network::SetProjectServerMessageHandler(&AcceptServerMessage);
    Tolva_ContainerRegistry::GetInstance().AddTolvaContainer(kuRackClass, []() -> Tolva_Container* { return new SampleRack; }, true);
    Tolva_Skybox::SetTexture("", 0);
    Tolva_Chunk_OcclusionMesh::RegisterHandlers();
    Tolva_Shared_TLX_System::Initialise("Misc\\Shared.tlx", "Misc\\SharedPatch.tlx");
    // The patch archive is not tested; the main one has to open, because the level's spark is read
    // from it.
    Expect(Tolva_Shared_TLX_System::GetSharedTLXFileHandle() >= 0, "Misc\\Shared.tlx opens");
    Expect(Tolva_ChunkLoading_System::LoadTolvaFile("Samples\\level.tlx"), "level.tlx loads");

    CheckWorldSampleResources(Expect);
    Tamber4_InterfaceSamples::Check(Expect);
    Tamber4_MenuSystemSamples::Check(Expect);
    Tamber4_FrontEndCoreSamples::Check(Expect);

    CheckWorldSampleEntities(Expect);

    Expect(HasOcclusionMesh(), "the sample occlusion mesh");
    // The visibility system is emptied once the mesh has been examined, and not earlier, as
    // HasOcclusionMesh reads from it.
    Tolva_Visibility_System::Reset();

    failures += Tamber4_WorldFxSamples::CheckLevelChunks();
    failures += Tamber4_SoundSamples::Check();
    failures += Tamber4_AcousticSamples::Check();
    // Uses the marker placed by the level, so it has to run before the systems are shut down.
    failures += Tamber4_SoundSamples::CheckSaveRoundTrip(kuMarkerGuid);

    Tolva_StaticMessage_System::Shutdown();
    Tolva_WorldChunk_Systems::Shutdown();
    Tolva_ContainerRegistry::UnregisterAllClasses();
    // Restores the handler saved above, so that AcceptServerMessage does not go on swallowing the
    // project's messages.
    Tolva_Network::SetProjectServerMessageHandler(pfnSavedHandler);
    Tolva_EntityClass_Registry::UnregisterAllClasses();
    Tolva_CommandConsole::Printf("content check: world samples %s", failures ? "DO NOT read back" : "read back");
    return failures;
}
} // namespace Tamber4_WorldSamples
