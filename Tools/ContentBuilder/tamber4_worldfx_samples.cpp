/*
 * Builds small fixed pieces of world dressing and sound, writes them as chunks into a level
 * archive and, once a level has loaded, compares the live systems with the same values. Many of
 * the chunk writers take only the output stream and read their data from a system's static state,
 * so the code fills that system, calls Create and then clears it again. WriteLevelChunks drives
 * the writing and ends with the sound chunks. CheckLevelChunks repeats the expected numbers as
 * literals, so a value changed on the writing side has to be changed there as well.
 */
#include "Tools/ContentBuilder/tamber4_worldfx_samples.h"

#include "Tolva/Independent/AI/Tolva_Attractor_Compiled.h"
#include "Tolva/Independent/AI/Tolva_Attractor_EntityRelative.h"
#include "Tolva/Independent/AI/Tolva_Attractor_System.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Attractors.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Audio.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Corona.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Decals.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_DynamicMusic.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_FSFX.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_ResourceFile.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_WorldRender.h"
#include "Tolva/Independent/Core/Tolva_Hash.h"
#include "Tolva/Independent/Core/Tolva_String.h"
#include "Tolva/Independent/Decals/Tolva_Decal_Manager.h"
#include "Tolva/Independent/Decals/Tolva_DeferredDecals_System.h"
#include "Tolva/Independent/Entity/Volumes/Tolva_Volume_Cuboid.h"
#include "Tolva/Independent/Interface/Tolva_CommandConsole.h"
#include "Tolva/Independent/Physics/Tolva_Environment_System.h"
#include "Tolva/Independent/Physics/Tolva_Physics_Environment.h"
#include "Tolva/Independent/RUVO/Renderers/Geometry/Tolva_Environment_Renderer.h"
#include "Tolva/Independent/Rendering/Tolva_Fog.h"
#include "Tolva/Independent/Rendering/Tolva_GI_Solution.h"
#include "Tolva/Independent/Core/Maths/Tolva_StaticBVH_Creator.h"
#include "Tolva/Independent/Instance/Tolva_Instance_System.h"
#include "Tolva/Independent/Sound/Tolva_Audio_Architecture.h"
#include "Tools/ContentBuilder/tamber4_acoustic_samples.h"
#include "Tolva/Independent/Sound/Tolva_Audio_HRTF.h"
#include "Tolva/Independent/Sound/Tolva_Audio_PSA_System.h"
#include "Tolva/Independent/Sound/Tolva_Audio_System.h"
#include "Tolva/Independent/Sound/Tolva_Audio_DSPChain.h"
#include "Tolva/Independent/Sound/Tolva_DMS_Automation.h"
#include "Tolva/Independent/Sound/Tolva_Dynamic_Music_System.h"
#include "Tolva/Independent/FSFX/Tolva_FSFX_System.h"
#include "Tools/ContentBuilder/tamber4_fsfx_samples.h"
#include "Tolva/Independent/SpecialFX/Tolva_StaticCorona_System.h"

#include <memory>

namespace Tamber4_WorldFxSamples
{
namespace
{
constexpr unsigned int kuVaultType = 0x06ACB232u;
// These numbers link the decal data: the set stores kuDustMaterial, the scorch decal stores
// kuDustSet, and the check looks the set up by kuDustSet rather than by its name.
constexpr unsigned int kuDustSet = 0x5A4B0050u;
constexpr unsigned int kuDustMaterial = 0x5A4B0051u;
// An alias for the template hash of the full-screen samples, so both modules speak of one
// template. The next number up, kuNightGrade + 1, serves as the replacement in the override entry.
constexpr unsigned int kuNightGrade = Tamber4_FSFXSamples::kuNightTemplate;
constexpr unsigned int kuYardVolume = 0x5A4B0070u;
// The yard plays the streamed wind, on a mission too (the sound samples
// write its stream).
constexpr unsigned int kuWindWave = Tolva_GetHashID("ambience_wind");
constexpr unsigned int kuCalmPreset = 0x5A4B0080u;
} // namespace

// The level's acoustic volumes: the yard's box with its ambiences (the
// acoustic samples add the doorway and the relationship).
void WriteArchitecture(Tolva_Chunk_Stream& out)
{
    // One acoustic volume (a box round the yard) with a wind ambience and
    // its mission ambience.
    auto* yard = new Tolva_Audio_ArchitectureVolume;
    yard->m_uVolumeHash = kuYardVolume;
    yard->m_bHasBackgroundSound = true;
    yard->m_uBackgroundWaveHash = kuWindWave;
    // The box spans -10 to 10 on x and z and -5 to 0 on y, which takes in the first lamp at (1,
    // -3, 2). The coarse box is generated after the cuboid is added because it has to cover it;
    // the check expects its maxX to be 10.
    yard->m_xGeometry.AddVolume(new Tolva_Volume_Cuboid(Tolva_Bounding_Box(-10.0f, 10.0f, -5.0f, 0.0f, -10.0f, 10.0f), Tolva_Quat()));
    yard->m_xGeometry.GenerateCoarseBB();
    // Neither chunk writer below takes a volume, so the yard must be in s_xVolumes before they
    // run. The check counts two volumes after loading: this one and the one that AddVolumes
    // contributes.
    Tolva_Audio_Architecture::s_xVolumes.push_back(yard);
    Tamber4_AcousticSamples::AddVolumes(*yard);
    Tolva_Chunk_AudioArchitecture::Create(out);
    // The mission fields are filled only after the plain architecture chunk is written, so the
    // mission ambience reaches the loaded yard through the mission chunk alone. The check finds
    // both hashes on one volume, which shows that the second chunk was applied to the volume made
    // by the first.
    yard->m_uMissionBackgroundWaveHash = kuWindWave;
    yard->m_bHasMissionBackgroundSound = true;
    Tolva_Chunk_AudioArchitectureMission::Create(out);
    // Paired with the push_back above: a yard left registered would be written a second time by
    // the next call, and this function is called for more than one archive.
    Tolva_Audio_Architecture::Reset();
}

void WriteEnginePreset(Tolva_Chunk_Stream& out)
{
    // An engine-speed automation preset: one channel whose loop plays over
    // the whole load range, its pitch following the parameter.
    auto engine = std::make_unique<Tolva_Audio_PSA_Preset>();
    engine->m_apxChannels[0] = std::make_unique<Tolva_Audio_PSA_ChannelPreset>();
    engine->m_apxChannels[0]->m_apxEventPresets[0] = std::make_unique<Tolva_Audio_PSA_EventPreset_SoundEvent>();
    engine->m_apxChannels[0]->m_apxEventPresets[0]->m_uSoundEventHash = Tolva_GetHashID("engine_loop");
    // The event's upper end matches the last control point of the pitch curve, so the loop and the
    // curve cover the same range.
    engine->m_apxChannels[0]->m_apxEventPresets[0]->m_fParameterMaximum = 1.0f;
    engine->m_apxChannels[0]->m_apxVariables[0] = Tolva_Audio_PSA_Variable::Create(Tolva_GetHashID("Tolva_Audio_PSA_Variable_Pitch"));
    // The check evaluates this curve at 0.5 and expects 0.8 + 0.5 * (1.6 - 0.8) = 1.2, so it
    // relies on a straight line between the two points.
    engine->m_apxChannels[0]->m_apxVariables[0]->m_xCurve.AddControlPoint(0.0f, 0.8f);
    engine->m_apxChannels[0]->m_apxVariables[0]->m_xCurve.AddControlPoint(1.0f, 1.6f);
    // The container takes the preset over and engine is empty after the move, so changes to the
    // preset belong above this line. The writer is given only the stream and finds the preset
    // through s_xPSAPresets.
    Tolva_Audio_PSA_System::s_xPSAPresets.emplace(Tolva_GetHashID("engine"), std::move(engine));
    Tolva_Chunk_AudioAutomation::Create(out);
    Tolva_Audio_PSA_System::Shutdown();
}

// The level's sound set-up: an acoustic volume with its ambiences and
// preset, an automation preset, the master chain and the music.
void WriteSoundChunks(Tolva_Chunk_Stream& out)
{
    WriteArchitecture(out);
    // One HRTF preset.
    auto hrtf = std::make_unique<Tolva_Audio_HRTF_Preset>();
    *hrtf = Tolva_Audio_HRTF_Preset{};
    hrtf->m_xName.m_uStringHash = Tolva_GetHashID("HRTF_DEFAULT");
    hrtf->m_uNumAzimuths = 8;
    hrtf->m_uNumCoefficients = 64;
    hrtf->m_fGlobalWetDryLevel = 0.8f;
    // The preset is passed directly, as a pointer and a count of 1, without being registered in a
    // system first; the unique_ptr keeps it alive during the call.
    Tolva_Chunk_HRTF::Create(out, hrtf.get(), 1);

    // The engine's automation preset; and a master chain of a limiter and a
    // reverb.
    WriteEnginePreset(out);
    Tolva_Audio_DSPChain master;
    // The order counts: effect 0 is the limiter and effect 1 the reverb, and both the SetFloat
    // below and the check address the reverb by that index. Swapped, 0.3 would land in parameter 0
    // of the limiter.
    master.m_xEffects.push_back(Tolva_DSP_Params::CreateEffect(DSP_LIMITER));
    master.m_xEffects.push_back(Tolva_DSP_Params::CreateEffect(DSP_REVERB));
    master.m_xEffects[1]->SetFloat(0, 0.3f);
    // Names and chains are parallel arrays of the length given last. The check finds the chain by
    // the hash of this string.
    char const* const chainNames[1] = {"master"};
    Tolva_Chunk_DSP::Create(out, chainNames, &master, 1);

    // The level's music: a track and the trigger that starts it; the common
    // music carries an automation preset.
    Tolva_Dynamic_Music_System::Initialise();
    Tolva_Dynamic_Music_TrackData* calm = Tolva_Dynamic_Music_System::CreateNewTrack();
    // The trigger below refers to its track by the hash of "calm", not by pointer, so this name
    // and the string hashed for m_uTrackHash must stay the same. The check looks the track up by
    // that hash too.
    calm->m_xName = Tolva_String("calm");
    calm->m_axLayerNames[0] = Tolva_String("calm_strings");
    calm->m_fTempo = 96.0f;
    Tolva_Dynamic_Music_Trigger_Data* start = Tolva_Dynamic_Music_System::CreateNewTriggerData();
    start->m_uNameHash = Tolva_GetHashID("start_calm");
    start->m_pxPlay->m_uTrackHash = Tolva_GetHashID("calm");
    Tolva_Chunk_DynamicMusic::Create(out);
    Tolva_Dynamic_Music_System::Shutdown();
    // The system is started afresh between the two chunks, so that the level's track and trigger
    // stay out of the common chunk. calm and start point into the first session and are not used
    // after its Shutdown.
    Tolva_Dynamic_Music_System::Initialise();
    Tolva_DMS_Automation::AddPreset(kuCalmPreset, std::make_unique<Tolva_DMS_Automation_Preset>());
    Tolva_Chunk_DynamicMusic_Common::Create(out);
    Tolva_Dynamic_Music_System::Shutdown();
}

void WriteLevelChunks(Tolva_Chunk_Stream& out)
{
    // Two vault attractors sharing a link pool, and one on a moving entity.
    Tolva_Attractor_Compiled* attractors = new Tolva_Attractor_Compiled[2];
    attractors[0].m_uAttractorWord = kuVaultType;
    attractors[0].m_fRadius = 0.25f;
    attractors[0].m_xStart = Tolva_Vector_3(0.0f, 0.0f, 5.0f);
    attractors[0].m_xEnd = Tolva_Vector_3(2.0f, 0.0f, 5.0f);
    attractors[0].m_xNormal = Tolva_Vector_3(0.0f, 0.0f, 1.0f);
    // One link, matching the single entry of the pool given to SetAttractors; a larger count would
    // claim links that the pool does not hold.
    attractors[0].m_uNumLinks = 1;
    attractors[1].m_uAttractorWord = kuVaultType;
    // Comes back under another name: the check expects 3 in m_uInitialState of the loaded
    // attractor.
    attractors[1].m_uState = 3;
    Tolva_Attractor_EntityRelative* moving = new Tolva_Attractor_EntityRelative[1];
    moving[0].m_uEntityGuid = 1234u;
    Tolva_Attractor_System::SetAttractors(new unsigned int[1]{1u}, 1, attractors, 2, moving, 1);
    Tolva_Chunk_Attractors::Create(out);
    Tolva_Attractor_System::Reset();

    Tolva_StaticCorona lamps[2];
    lamps[0].m_iTextureIndex = 0; // the level's first texture
    lamps[0].m_uFlags = 1;
    lamps[0].m_xPosition = Tolva_Vector_3(1.0f, -3.0f, 2.0f);
    // A corona without a texture. The check expects it to keep its slot, so that there are two,
    // but not to be shown, while lamp 0 is shown with an index of 0 or more.
    lamps[1].m_iTextureIndex = -1;
    Tolva_Chunk_Corona::Create(out, lamps, 2);

    // The check expects m_iMaterialIndex to be 1 for a set that uses this material, although it
    // stands at index 0 here, so the loaded index is not the position in this array.
    Tolva_DecalManager_Material* materials = new Tolva_DecalManager_Material[1];
    materials[0].m_xName = Tolva_String("dust");
    materials[0].m_uHash = kuDustMaterial;
    Tolva_DecalManager_DecalSet* sets = new Tolva_DecalManager_DecalSet[1];
    sets[0].m_xName = Tolva_String("footprints");
    sets[0].m_uHash = kuDustSet;
    sets[0].m_uMaterialHash = kuDustMaterial;
    sets[0].m_xDecals.resize(2);
    Tolva_Decal_Manager::SetMaterialsAndSets(materials, 1, sets, 1);
    Tolva_Chunk_Decals::Create(out);
    Tolva_Decal_Manager::Reset();
    Tolva_DeferredDecal scorch;
    scorch.m_xPosition = Tolva_Vector_3(4.0f, 0.0f, 4.0f);
    scorch.m_axAxes[0] = Tolva_Vector_3(1.0f, 0.0f, 0.0f);
    scorch.m_axAxes[1] = Tolva_Vector_3(0.0f, 1.0f, 0.0f);
    scorch.m_axAxes[2] = Tolva_Vector_3(0.0f, 0.0f, 1.0f);
    // Extents reach from the centre to each side: with x = 4 and an extent of 0.5 along an
    // unrotated axis, the box ends at 4.5, the maxX that the check compares.
    scorch.m_afExtents[0] = scorch.m_afExtents[1] = scorch.m_afExtents[2] = 0.5f;
    scorch.m_uSetHash = kuDustSet;
    Tolva_Chunk_StaticDeferredDecals::Create(out, &scorch, 1);

    Tolva_Chunk_Environment_ModuleList::Create(out, "harbour");
    // Fog parameters are static, so they are reset before they are filled, to keep earlier values
    // out of the chunk, and again once it is written.
    Tolva_Fog::Reset();
    Tolva_Fog_DistanceFogParams haze;
    haze.m_bEnabled = true;
    haze.m_fStart = 20.0f;
    haze.m_fEnd = 220.0f;
    // This is the ceiling as well as the value at the far end: at a distance of 500, well past
    // m_fEnd, the check still expects 0.4.
    haze.m_fMaxDensity = 0.4f;
    // Has to follow the two distances that make up the range, here 220 - 20 = 200. A later change
    // to either of them needs another call.
    haze.UpdateInvRange();
    Tolva_Fog::InitialiseData(haze, Tolva_Fog_HeightFogParams(), 0.6f, false);
    Tolva_Chunk_Fog::Create(out);
    Tolva_Fog::Reset();
    // These are finished tree nodes, not raw samples: entry 0 is the unused one and entry 1 the
    // root, so a count of 2 carries one real sample. The root's y is zero, so its two low bits are
    // clear and name the x axis, as they should at depth 0.
    Tolva_GI_SampleNode samples[2] = {};
    samples[1].m_afIrradiance[0] = 0.75f;
    Tolva_Chunk_GI_Solution::CreateFromNodes(out, samples, 2);
    Tolva_Environment_Renderer::s_xIrradianceTextureHashes = {Tolva_GetHashID_IgnoreExtension("rock.dds")};
    Tolva_Chunk_IrradianceTextures::Create(out);
    Tolva_Environment_Renderer::s_xIrradianceTextureHashes.clear();

    // Three rocks of one template drawn with one packet.
    Tolva_Instance_System::Reset();
    Tolva_Instance_System::s_xInstances.resize(3, Tolva_Instance{});
    for (unsigned int u = 0; u < 3; ++u)
    {
        Tolva_Instance& rock = Tolva_Instance_System::s_xInstances[u];
        // Places the rocks at x = 0, 3 and 6; the check reads 6 back from the last one. The ones
        // on the diagonal below leave the rocks unrotated and unscaled.
        rock.m_afPosition[0] = 3.0f * static_cast<float>(u);
        rock.m_afTransform[0][0] = rock.m_afTransform[1][1] = rock.m_afTransform[2][2] = 1.0f;
    }
    Tolva_Instance_Template rockTemplate{};
    // These counts have to agree with the containers: three entries in s_xInstances and one in
    // s_xPackets.
    rockTemplate.m_uInstanceCapacity = 3;
    rockTemplate.m_uNumPackets = 1;
    // Fading starts exactly where drawing ends, which leaves no distance to fade over.
    rockTemplate.m_fDrawDistance = rockTemplate.m_fFadeStartDistance = 150.0f;
    Tolva_Instance_System::s_xTemplates = {rockTemplate};
    Tolva_Instance_System::s_auTemplateRanges[0] = 1;
    Tolva_Instance_System::s_xPackets.resize(1, Tolva_Instance_RenderMeshPacket{});
    Tolva_Instance_System::s_xPackets[0].m_uLODEndKey = 0xFFFFFFFFu;
    // The three indices of the single triangle written into the renderer resource further down.
    Tolva_Instance_System::s_xPackets[0].m_uIndexCount = 3;
    Tolva_Instance_System::s_xPackets[0].m_uMaterialHash = 0x5A4B0010u;   // the sample rock material
    // Gives the tree creator the number of items and a box for each. The boxes are two units wide
    // on x around rocks three units apart, so they run from -1 to 1, 2 to 4 and 5 to 7 without
    // overlapping. Positions are read from s_xInstances, so the rocks must be placed before the
    // tree is built.
    struct Rocks
    {
        unsigned int GetItemCount() const { return 3; }
        Tolva_Bounding_Box GetItemBox(unsigned int u) const
        {
            float const x = Tolva_Instance_System::s_xInstances[u].m_afPosition[0];
            return Tolva_Bounding_Box(x - 1.0f, x + 1.0f, 0.0f, 1.0f, -1.0f, 1.0f);
        }
    } rocks;
    // The constructor does the building and gets the system's own s_xBVH to work on; rockTree is
    // not used again. This must come before Create, or the chunk would go out without a tree that
    // matches the instances.
    Tolva_StaticBVH_Creator rockTree(Tolva_Instance_System::s_xBVH, rocks, false);
    Tolva_Chunk_Instance::Create(out);
    Tolva_Instance_System::Reset();
    // The rocks' geometry for the device: one triangle of 22-byte vertices
    // and the streams for the three instances.
    out.WriteResourceChunk_Start(Tolva_Chunk_ResourceFile::RESOURCE_RENDERER, 3, 3, 0, Tolva_String("level"));
    out << 3u << 3u << 3u;   // vertices, indices, instances
    for (unsigned int v = 0; v < 3; ++v)
    {
        // The corners are (0, 0, 0), (1, 0, 0) and (0, 1, 0), which lie inside the box that Rocks
        // gives for the instance at x = 0.
        float const afPosition[3] = {v == 1 ? 1.0f : 0.0f, v == 2 ? 1.0f : 0.0f, 0.0f};
        out << afPosition[0] << afPosition[1] << afPosition[2];
        // Ten zero bytes after the twelve of the position bring each vertex to 22, or 66 for all
        // three. The cast matters: a plain 0 is an int and would not go out as a single byte.
        for (unsigned int b = 12; b < 22; ++b)   // normal, tangent and texture coordinates
            out << static_cast<unsigned char>(0);
    }
    // The type of the counter sets the width of the indices in the archive, which is 16 bits.
    for (unsigned short i = 0; i < 3; ++i)
        out << i;
    out.WriteResourceChunk_End();

    Tolva_FSFX_Template night;
    night.m_uNameHash = kuNightGrade;
    night.m_iPriority = 7;
    Tamber4_FSFXSamples::AddNightComponents(night);
    Tolva_Chunk_FSFX::Create(out, night);
    Tamber4_FSFXSamples::Write(out);
    // Under "storm", the night template is to give way to the one numbered one higher. The check
    // asks GetOverride for that number alone, not for a template that carries it.
    Tolva_Chunk_FSFXOverrides::Entry const overrides[1] = {{Tolva_GetHashID("storm"), kuNightGrade, kuNightGrade + 1}};
    Tolva_Chunk_FSFXOverrides::Create(out, overrides, 1);

    WriteSoundChunks(out);
}

int CheckLevelChunks()
{
    int failures = 0;
    // A failed group is printed and counted and the checks go on, so one run can report several.
    // Many conditions test a size or a pointer first and rely on && to skip the terms that depend
    // on it; keep that order when extending them.
    auto Expect = [&failures](bool ok, char const* what) {
        if (!ok)
        {
            Tolva_CommandConsole::Printf("content check: %s DOES NOT hold", what);
            ++failures;
        }
    };
    Expect(Tolva_Attractor_System::GetNumCompiledAttractors() == 2 && Tolva_Attractor_System::GetNumRelativeAttractors() == 1 &&
               Tolva_Attractor_System::GetCompiledAttractors()[1].m_uInitialState == 3 &&
               Tolva_Attractor_System::GetCompiledBounds().size() == 2,
           "the sample attractors");
    Tolva_StaticCorona const* lamp = Tolva_StaticCorona_System::s_xHandler.GetCorona(0);
    Expect(Tolva_StaticCorona_System::s_xHandler.GetNumSlots() == 2 && lamp && lamp->m_bShown && lamp->m_iTextureIndex >= 0 &&
               !Tolva_StaticCorona_System::s_xHandler.GetCorona(1)->m_bShown,
           "the sample coronas");
    Tolva_DecalManager_DecalSet const* footprints = Tolva_Decal_Manager::FindSet(kuDustSet);
    Expect(footprints && footprints->m_iMaterialIndex == 1 && footprints->m_xDecals.size() == 2 &&
               Tolva_DeferredDecals_System::s_xStaticDecals.size() == 1 &&
               Tolva_DeferredDecals_System::s_xStaticDecalAABBList[0].maxX == 4.5f,
           "the sample decals");
    Expect(Tolva_Environment_System::s_pxCurrentEnvironment && Tolva_Environment_System::s_pxCurrentEnvironment->m_xName == "harbour",
           "the sample environment");
    Expect(Tolva_Fog::s_xFogParamsGroup.m_xDistance.m_bEnabled && Tolva_Fog::s_xFogParamsGroup.m_xDistance.m_fEnd == 220.0f &&
               Tolva_Fog::GetFogDensityAtDistance(500.0f) == 0.4f,
           "the sample fog");
    Expect(Tolva_GI_Solution::s_xHandler.GetNumNodes() == 2 && Tolva_GI_Solution::s_xHandler.GetNodes()[1].m_afIrradiance[0] == 0.75f,
           "the sample lighting solution");
    Expect(Tolva_Environment_Renderer::s_xIrradianceTextureHashes.size() == 1, "the sample irradiance textures");
    Expect(Tolva_Instance_System::s_xInstances.size() == 3 && Tolva_Instance_System::s_xInstances[2].m_afPosition[0] == 6.0f &&
               Tolva_Instance_System::s_xTemplates.size() == 1 && Tolva_Instance_System::s_xPackets.size() == 1,
           "the sample instances");
    Tolva_FSFX_Template const* night = Tolva_FSFX_System::s_xTemplateContainer.GetResource(kuNightGrade);
    Expect(night && night->m_iPriority == 7 &&
               Tolva_FSFX_System::s_xTemplateContainer.GetOverride(Tolva_GetHashID("storm"), kuNightGrade) == kuNightGrade + 1,
           "the sample full-screen effect and its override");
    // Answers a number of failures of its own, so it is added to the total instead of going
    // through Expect.
    failures += Tamber4_FSFXSamples::Check(kuNightGrade);
    Tolva_Audio_ArchitectureVolume const* yard = Tolva_Audio_Architecture::FindVolume(kuYardVolume);
    Expect(Tolva_Audio_Architecture::s_xVolumes.size() == 2 && yard && yard->m_uBackgroundWaveHash == kuWindWave &&
               yard->m_uMissionBackgroundWaveHash == kuWindWave && yard->m_xGeometry.m_xCoarseBox.maxX == 10.0f,
           "the sample acoustic architecture");
    Expect(Tolva_Audio_HRTF::GetNumPresets() == 1 && Tolva_Audio_HRTF::GetPresetCollection()[0].m_fGlobalWetDryLevel == 0.8f,
           "the sample HRTF preset");
    Tolva_Audio_PSA_Preset const* engine = Tolva_Audio_PSA_System::FindPreset(Tolva_GetHashID("engine"));
    Expect(engine && engine->GetNumChannelPresets() == 1 && engine->m_apxChannels[0]->m_apxVariables[0]->m_xCurve.Evaluate(0.5f) == 1.2f,
           "the sample automation preset");
    Tolva_Audio_DSPChain const* master = Tolva_Audio_System::FindDSPChain(Tolva_GetHashID("master"));
    Expect(master && master->m_xEffects.size() == 2 && master->m_xEffects[1]->GetFloat(0) == 0.3f, "the sample DSP chain");
    Tolva_Dynamic_Music_TrackData const* calm = Tolva_Dynamic_Music_System::GetTrackByHash(Tolva_GetHashID("calm"));
    Tolva_Dynamic_Music_Trigger_Data const* start = Tolva_Dynamic_Music_System::GetTriggerDataByHash(Tolva_GetHashID("start_calm"));
    Expect(calm && calm->m_fTempo == 96.0f && start && start->m_pxPlay && start->m_pxPlay->m_uTrackHash == Tolva_GetHashID("calm") &&
               Tolva_DMS_Automation::FindAutomationPresetByHash(kuCalmPreset) != nullptr,
           "the sample music");
    return failures;
}
} // namespace Tamber4_WorldFxSamples
