/*
 * Builds seed inputs for the chunk and procedural-sky readers by filling the engine's own systems
 * with small made-up data, running the real chunk writers into a memory stream and copying the
 * bytes out. Write() is the entry point and hands each finished seed to the caller's function. The
 * systems hold process-wide state, so a builder sets it up, writes its chunks and then resets or
 * shuts the system down; a reset moved ahead of the writing would lose the content, and a missing
 * one would leak it into later seeds. The first byte is 0 for an archive, 1 for attractor states
 * and 2 for music state, while sky seeds put the version there.
 */
#include "Tests/Fuzz/Support/Tolva_FuzzSeeds_WorldFx.h"

#include "Tests/Tolva/Independent/Sound/Tolva_Dynamic_Music_SystemTestAccess.h"
#include "Tolva/Independent/AI/Tolva_Attractor_Compiled.h"
#include "Tolva/Independent/AI/Tolva_Attractor_EntityRelative.h"
#include "Tolva/Independent/AI/Tolva_Attractor_System.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Attractors.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Audio.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Corona.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Decals.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_DynamicMusic.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_FSFX.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Memory_Stream.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_WorldRender.h"
#include "Tolva/Independent/Decals/Tolva_Decal_Manager.h"
#include "Tolva/Independent/Entity/Volumes/Tolva_Volume_Cylinder.h"
#include "Tolva/Independent/Entity/Volumes/Tolva_Volume_Sphere.h"
#include "Tolva/Independent/Instance/Tolva_Instance_System.h"
#include "Tolva/Independent/Sound/Tolva_Audio_Architecture.h"
#include "Tolva/Independent/Sound/Tolva_Audio_PSA_System.h"
#include "Tolva/Independent/Sound/Tolva_Audio_DSPChain.h"
#include "Tolva/Independent/Core/Tolva_Hash.h"
#include "Tolva/Independent/Sound/Tolva_DMS_Automation.h"
#include "Tolva/Independent/Sound/Tolva_DMS_FlowGraphNodes.h"
#include "Tolva/Independent/Sound/Tolva_Dynamic_Music_System.h"
#include "Tolva/Independent/FSFX/Tolva_FSFX_Template.h"
#include "Tolva/Independent/SpecialFX/Tolva_ProceduralSky.h"
#include "Tolva/Independent/SpecialFX/Tolva_Skybox.h"
#include "Tolva/Independent/SpecialFX/Tolva_StaticCorona.h"

#include <memory>

namespace Tolva_FuzzSeeds_WorldFx
{
namespace
{
using Bytes = std::vector<unsigned char>;

// The mode byte, then the stream's bytes.
Bytes Seed(unsigned char ucMode, Tolva_Chunk_Memory_Stream const& rxStream)
{
    Bytes axOut(1, ucMode);
    axOut.insert(axOut.end(), rxStream.GetBuffer(), rxStream.GetBuffer() + rxStream.GetPosition());
    return axOut;
}

// Hands over raw arrays from new[] together with their lengths, which must match. Nothing here
// keeps or deletes them; each caller ends with Tolva_Attractor_System::Reset().
void PlaceAttractors()
{
    Tolva_Attractor_Compiled* pxCompiled = new Tolva_Attractor_Compiled[2];
    // Equals the length of the word array passed below.
    pxCompiled[0].m_uNumLinks = 2;
    pxCompiled[0].m_uState = 4;
    pxCompiled[1].m_fRadius = 1.0f;
    Tolva_Attractor_EntityRelative* pxRelative = new Tolva_Attractor_EntityRelative[1];
    pxRelative[0].m_uEntityGuid = 77;
    Tolva_Attractor_System::SetAttractors(new unsigned int[2]{1u, 2u}, 2, pxCompiled, 2, pxRelative, 1);
}

// An archive of the older versions each writer can give, and the kinds the
// level sample does not show at every version.
Bytes OldVersions()
{
    Tolva_Chunk_Memory_Stream xOut(65536u);
    // Exactly eight bytes, five letters and three spaces; the terminator is not written.
    xOut.Write(8, "Tolva   ");
    // One placement serves all three versions, so the reset has to wait until the last of them is
    // written.
    PlaceAttractors();
    Tolva_Chunk_Attractors::Create(xOut, 3);
    Tolva_Chunk_Attractors::Create(xOut, 4);
    Tolva_Chunk_Attractors::Create(xOut, 5);
    Tolva_Attractor_System::Reset();
    Tolva_StaticCorona xCorona;
    xCorona.m_iTextureIndex = 0;
    Tolva_Chunk_Corona::Create(xOut, &xCorona, 1, 0);
    Tolva_Chunk_Corona::Create(xOut, &xCorona, 1, 3);
    auto* pxMaterials = new Tolva_DecalManager_Material[1];
    auto* pxSets = new Tolva_DecalManager_DecalSet[1];
    // One material and one set with one decal, so neither the arrays nor the nested list are
    // written empty.
    pxSets[0].m_xDecals.resize(1);
    Tolva_Decal_Manager::SetMaterialsAndSets(pxMaterials, 1, pxSets, 1);
    Tolva_Chunk_Decals::Create(xOut, 0);
    Tolva_Chunk_Decals::Create(xOut, 2);
    Tolva_Decal_Manager::Reset();
    xOut.WriteChunk_Start(static_cast<int>(Tolva_Chunk_Fog::kuID), 1, 3);
    // Fog is spelled out here as ten floats between the start and end calls, which must stay
    // paired.
    xOut << 1.0f << 1.0f << 1.0f << 1.0f << 10.0f << 60.0f << 0.5f << 1.0f << 0.25f << 0.75f;
    xOut.WriteChunk_End();
    Tolva_FSFX_Template xTemplate;
    xTemplate.m_uNameHash = 0x31u;
    Tolva_Chunk_FSFX::Create(xOut, xTemplate, 1);
    xOut.WriteChunk_Start(static_cast<int>(Tolva_Chunk_FSFX::kuID), 5, 0); // one component of an unknown kind
    xOut << 0x32u;
    xOut.WriteString(Tolva_String("grade"));
    // The literal types choose the stream operator, so the u suffixes, the .0f and the plain true
    // are part of the layout. Changing one can change how the field is written.
    xOut << 1 << true << 0.0f << 0.0f << 1.0f << 1.0f << 1 << 3 << 1u << 8u << 0u << 1.0f << 2.0f;
    xOut.WriteChunk_End();
    auto* pxVolume = new Tolva_Audio_ArchitectureVolume;
    pxVolume->m_uVolumeHash = 0xC0u;
    pxVolume->m_xGeometry.AddVolume(new Tolva_Volume_Sphere);
    pxVolume->m_xGeometry.AddVolume(new Tolva_Volume_Cylinder);
    Tolva_Audio_Architecture::s_xVolumes.push_back(pxVolume);
    auto* pxLink = new Tolva_Audio_ArchitectureVolume_Relationship;
    // Both ends name the one volume above, so a single volume is enough to get a relationship into
    // the chunk.
    pxLink->m_uVolumeAHash = pxLink->m_uVolumeBHash = 0xC0u;
    Tolva_Audio_Architecture::s_xVolumeRelationships.push_back(pxLink);
    // The same volume and link go out in three versions and then in the mission chunk, so the
    // reset comes after all four.
    Tolva_Chunk_AudioArchitecture::Create(xOut, 1);
    Tolva_Chunk_AudioArchitecture::Create(xOut, 3);
    Tolva_Chunk_AudioArchitecture::Create(xOut, 7);
    Tolva_Chunk_AudioArchitectureMission::Create(xOut);
    Tolva_Audio_Architecture::Reset();
    // An automation preset, a chain of every effect type, instances with a
    // line-of-sight quad.
    auto pxPSA = std::make_unique<Tolva_Audio_PSA_Preset>();
    // One channel with one event and one variable, so each nested level has something to write.
    // The map takes ownership through the move, and pxPSA is empty afterwards.
    pxPSA->m_apxChannels[0] = std::make_unique<Tolva_Audio_PSA_ChannelPreset>();
    pxPSA->m_apxChannels[0]->m_apxEventPresets[0] = std::make_unique<Tolva_Audio_PSA_EventPreset_SoundEvent>();
    pxPSA->m_apxChannels[0]->m_apxVariables[0] = Tolva_Audio_PSA_Variable::Create(Tolva_GetHashID("Tolva_Audio_PSA_Variable_Amplitude"));
    Tolva_Audio_PSA_System::s_xPSAPresets.emplace(0x61u, std::move(pxPSA));
    Tolva_Chunk_AudioAutomation::Create(xOut);
    Tolva_Audio_PSA_System::Shutdown();
    Tolva_Audio_DSPChain xChain;
    // One effect for each type below DSP_NUM_TYPES, so a type added to that range gets into the
    // seed without a change here.
    for (unsigned int uType = 0; uType < DSP_NUM_TYPES; ++uType)
        xChain.m_xEffects.push_back(Tolva_DSP_Params::CreateEffect(uType));
    // Names and chains are passed as parallel arrays with one shared count of 1.
    char const* const aszChain[1] = {"every"};
    Tolva_Chunk_DSP::Create(xOut, aszChain, &xChain, 1);
    // Cleared before filling as well as after writing, so the sizes and the template's numbers
    // describe only what is added here.
    Tolva_Instance_System::Reset();
    Tolva_Instance_System::s_xInstances.resize(2, Tolva_Instance{});
    for (Tolva_Instance& rxInstance : Tolva_Instance_System::s_xInstances)
        rxInstance.m_afTransform[0][0] = rxInstance.m_afTransform[1][1] = rxInstance.m_afTransform[2][2] = 1.0f;
    Tolva_Instance_System::s_xTemplates.resize(1, Tolva_Instance_Template{});
    // Capacity 2 and packet count 1 match the two instances and the single packet in the lists;
    // keep them in step.
    Tolva_Instance_System::s_xTemplates[0].m_uInstanceCapacity = 2;
    Tolva_Instance_System::s_xTemplates[0].m_uNumPackets = 1;
    Tolva_Instance_System::s_xPackets.resize(1, Tolva_Instance_RenderMeshPacket{});
    Tolva_Instance_System::s_xLOSMeshes.resize(1);
    Tolva_Instance_System::s_xLOSMeshes[0].m_xPolygonFlags = {0};
    Tolva_Instance_System::s_xLOSMeshes[0].m_xPolygons = {{{0, 1, 2, 3}, 1u}};
    // Twelve values give three for each of the quad's corners 0 to 3. All corners fall on the same
    // point, which is enough to fill the layout.
    Tolva_Instance_System::s_xLOSMeshes[0].m_xVertices.assign(12, 0.5f);
    Tolva_Chunk_Instance::Create(xOut);
    Tolva_Instance_System::Reset();
    // Triggers of every kind and a preset with the three music nodes.
    Tolva_Dynamic_Music_System::Initialise();
    Tolva_Dynamic_Music_System::CreateNewTrack()->m_xName = Tolva_String("battle");
    // Kinds 0 to 4 get the name hashes 0x100 to 0x104, so no two triggers share a name.
    for (int iKind = 0; iKind <= 4; ++iKind)
    {
        Tolva_Dynamic_Music_Trigger_Data* pxTrigger = Tolva_Dynamic_Music_System::CreateNewTriggerData();
        pxTrigger->SetTriggerType(static_cast<Tolva_Dynamic_Music_TriggerTypes>(iKind));
        pxTrigger->m_uNameHash = 0x100u + static_cast<unsigned int>(iKind);
        // Tested after the type is set, since the pointer may be null. Where it is present, one
        // mode and one curve point keep the data from being all defaults.
        if (pxTrigger->m_pxJoinRelease)
        {
            pxTrigger->m_pxJoinRelease->m_aiMode[0] = 1;
            pxTrigger->m_pxJoinRelease->m_axCurve[0].AddControlPoint(1.0f, 1.0f);
        }
    }
    auto pxPreset = std::make_unique<Tolva_DMS_Automation_Preset>();
    pxPreset->CreateNode(Tolva_FlowGraph_ActivateTriggerNode::kuTypeHash);
    int const iBranch = pxPreset->CreateNode(Tolva_FlowGraph_MusicBranchNode::kuTypeHash);
    // The cast holds because iBranch is the index returned for a node created with this very type
    // hash. An index without a node gives null and is skipped.
    if (auto* pxBranch = static_cast<Tolva_FlowGraph_MusicBranchNode*>(pxPreset->GetNode(iBranch)))
        pxBranch->m_xEntries.push_back({0x59677E3Au, 1});
    pxPreset->CreateNode(Tolva_FlowGraph_CopyTrack::kuTypeHash);
    // The preset has to be registered before the music chunks are written. Shutdown follows once
    // both are in the stream.
    Tolva_DMS_Automation::AddPreset(0x51u, std::move(pxPreset));
    Tolva_Chunk_DynamicMusic::Create(xOut);
    Tolva_Chunk_DynamicMusic_Common::Create(xOut);
    Tolva_Dynamic_Music_System::Shutdown();
    // A chunk header's worth of zeros marks the end of the archive.
    unsigned char const aucEnd[16] = {};
    xOut.Write(16, aucEnd);
    return Seed(0, xOut);
}

// An archive of attractor chunks of versions 6 and 7 whose attractors carry
// hook data (a tilted ladder, a cylinder one on an entity).
Bytes AttractorHooks()
{
    Tolva_Chunk_Memory_Stream xOut(4096u);
    xOut.Write(8, "Tolva   ");
    PlaceAttractors();
    // The hook flags are changed through the system's getters after placement, because
    // PlaceAttractors() keeps no pointers for its callers. Both versions are then written from the
    // same changed attractors.
    Tolva_Attractor_System::GetCompiledAttractors()[0].m_bHasEnvHookData = true;
    Tolva_Attractor_System::GetCompiledAttractors()[0].m_uLadderType = Tolva_Attractor_Compiled::kuLadderTypeTilted;
    Tolva_Attractor_System::GetRelativeAttractors()[0].m_bHasEnvHookData = true;
    Tolva_Chunk_Attractors::Create(xOut, 6);
    Tolva_Chunk_Attractors::Create(xOut, 7);
    Tolva_Attractor_System::Reset();
    unsigned char const aucEnd[16] = {};
    xOut.Write(sizeof aucEnd, aucEnd);
    return Seed(0, xOut);
}

// Unlike the archives, this seed is a single chunk straight after the mode byte, with no
// eight-byte magic and no end marker.
Bytes AttractorStates()
{
    PlaceAttractors();
    Tolva_Chunk_Memory_Stream xOut(256u);
    Tolva_Chunk_Attractors_InGame::Create(xOut);
    Tolva_Attractor_System::Reset();
    return Seed(1, xOut);
}

// Sets up music in mid-play: an active track in slot 0, a current trigger, a queued trigger and an
// active automation preset. As with the attractor states, the chunk stands alone after the mode
// byte.
Bytes MusicState()
{
    Tolva_Dynamic_Music_System::Initialise();
    Tolva_Dynamic_Music_TrackData* pxTrack = Tolva_Dynamic_Music_System::CreateNewTrack();
    pxTrack->m_xName = Tolva_String("battle");
    auto pxActive = std::make_unique<Tolva_Dynamic_Music_ActiveTrack>();
    // Points at the track data that CreateNewTrack() returned and does not own it, so the track
    // must outlive the active track.
    pxActive->m_pxTrackData = pxTrack;
    pxActive->m_iSeekState = 1;
    Tolva_Dynamic_Music_SystemTestAccess::SetActiveTrack(0, std::move(pxActive));
    Tolva_Dynamic_Music_SystemTestAccess::SetCurrentTrigger(std::make_unique<Tolva_Dynamic_Music_ActiveTrigger>());
    Tolva_Dynamic_Music_SystemTestAccess::QueueTrigger({false, 0xA1u, -1.0f});
    auto pxPreset = std::make_unique<Tolva_DMS_Automation_Preset>();
    pxPreset->CreateNode(Tolva_FlowGraph_ActivateTriggerNode::kuTypeHash);
    Tolva_DMS_Automation::AddPreset(0x51u, std::move(pxPreset));
    // The same key the preset was added under on the line before.
    Tolva_DMS_Automation::s_uActivePreset = 0x51u;
    Tolva_Chunk_Memory_Stream xOut(1024u);
    Tolva_Chunk_DynamicMusic_Ingame_State::Create(xOut);
    Tolva_Dynamic_Music_System::Shutdown();
    return Seed(2, xOut);
}
// A procedural-sky record of a version, with the sky box's record from
// version 2 (two named faces); iCut bytes taken off its end.
Bytes SkyRecord(int iVersion, Tolva_ProceduralSky::Settings const& rxSky, unsigned int uCut = 0)
{
    // Texture names are global state that the sky writer may take up, so they are set before
    // Write() and overwritten again straight after it, ahead of the next record.
    Tolva_Skybox::SetTexture("sky_front", 0);
    Tolva_Skybox::SetTexture("sky_clouds", 6);
    Tolva_Chunk_Memory_Stream xOut(1024u);
    Tolva_ProceduralSky::Write(xOut, rxSky, iVersion);
    Tolva_Skybox::SetTexture("", 0);
    Tolva_Skybox::SetTexture("", 6);
    Bytes axOut = Seed(static_cast<unsigned char>(iVersion), xOut);
    // uCut must not exceed the record's size, or the unsigned subtraction would wrap to a huge
    // length. The default of 0 leaves the record as it is.
    axOut.resize(axOut.size() - uCut);
    return axOut;
}

// Default day settings cover versions 0 and 5. The night settings add layers and are written at
// versions 8 and 11, the latter also with its last five bytes gone.
void WriteSkySeeds(PutFunction pfnPut)
{
    Tolva_ProceduralSky::Settings xDay;
    pfnPut("procedural_sky", "seed_version_0", SkyRecord(0, xDay));
    pfnPut("procedural_sky", "seed_version_5", SkyRecord(5, xDay));
    Tolva_ProceduralSky::Settings xNight;
    xNight.m_bIsDay = false;
    xNight.m_iSkyLayerCount = 4;   // the fourth is read and dropped
    xNight.m_axLayers[0].m_xTexture = "clouds.dds";
    xNight.m_axLayers[1].m_fSpeed = 3.0f;
    pfnPut("procedural_sky", "seed_night_layers_8", SkyRecord(8, xNight));
    pfnPut("procedural_sky", "seed_night_layers_11", SkyRecord(11, xNight));
    pfnPut("procedural_sky", "seed_cut_short", SkyRecord(11, xNight, 5));
    // A later version, over a newest record's bytes.
    Bytes axLater = SkyRecord(11, xDay);
    // Only the leading byte claims version 12; the record after it is still what the version 11
    // writer gave.
    axLater[0] = 12;
    pfnPut("procedural_sky", "seed_version_12", axLater);
}
} // namespace

void Write(PutFunction pfnPut)
{
    WriteSkySeeds(pfnPut);
    pfnPut("worldfx_chunks", "seed_old_versions", OldVersions());
    pfnPut("worldfx_chunks", "seed_attractor_states", AttractorStates());
    pfnPut("worldfx_chunks", "seed_attractor_hooks", AttractorHooks());
    pfnPut("worldfx_chunks", "seed_music_state", MusicState());
}
} // namespace Tolva_FuzzSeeds_WorldFx
