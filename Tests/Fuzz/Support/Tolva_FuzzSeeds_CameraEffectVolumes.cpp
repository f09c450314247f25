// Seeds of the camera_effect_volumes harness (part of tolva_fuzz_seeds):
// camera and effect volume records as the entities write them, the legacy
// multi-volume, older parameter and fog versions built field by field, and
// radial-force payloads.
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Memory_Stream.h"
#include "Tolva/Independent/Core/Tolva_Graph.h"
#include "Tolva/Independent/Entity/Volumes/Tolva_CameraVolume.h"
#include "Tolva/Independent/Entity/Volumes/Tolva_Volume_Cuboid.h"
#include "Tolva/Independent/Entity/Volumes/Tolva_Volume_Cylinder.h"
#include "Tolva/Independent/Entity/Volumes/Tolva_Volume_Sphere.h"
#include "Tolva/Independent/SpecialFX/EffectVolume/Tolva_EffectVolume_Entity.h"

#include <vector>

namespace Tolva_FuzzSeeds
{
using Bytes = std::vector<unsigned char>;
void Put(char const* szHarness, char const* szName, Bytes const& axBytes);

namespace Tolva_FuzzSeeds_CameraEffectVolumes_Local
{
namespace
{
constexpr char const* kszHarness = "camera_effect_volumes";
constexpr unsigned short kusCameraClass = 0x8124;

class SeedServerCamera final : public Tolva_ServerEntity_CameraVolume
{
public:
    explicit SeedServerCamera(unsigned int uGuid) : Tolva_ServerEntity_CameraVolume(kusCameraClass, uGuid) {}
    // The seed camera reports no client entities, although the function below builds a client
    // camera with the same GUID itself.
    bool HasClientEntities() const override { return false; }
};

class SeedClientCamera final : public Tolva_ClientEntity_CameraVolume
{
public:
    // Tolva_Entity is a virtual base, so this most derived class has to construct it; the
    // arguments the camera volume class passes on to it are ignored here.
    explicit SeedClientCamera(unsigned int uGuid) : Tolva_Entity(kusCameraClass, uGuid), Tolva_ClientEntity_CameraVolume(kusCameraClass, uGuid) {}
};

// Copies up to the write position. The capacity given to the stream does not show in the seed.
Bytes Written(Tolva_Chunk_Memory_Stream const& rxStream)
{
    return Bytes(rxStream.GetBuffer(), rxStream.GetBuffer() + rxStream.GetPosition());
}

// A cube with sides of 2 that starts at fX, turned by 0.5 radians about the y axis. Box(5.0f) runs
// from 5 to 7 in x before the turn, clear of Box(0.0f).
Tolva_OrientedVolume Box(float fX)
{
    Tolva_OrientedVolume xBox;
    xBox.xBox = Tolva_Bounding_Box(fX, fX + 2.0f, 0.0f, 2.0f, 0.0f, 2.0f);
    xBox.xRotation = Tolva_Quat::FromAxisAngle(Tolva_Vector_3(0.0f, 1.0f, 0.0f), 0.5f);
    return xBox;
}
} // namespace
} // namespace Tolva_FuzzSeeds_CameraEffectVolumes_Local

void CameraEffectVolumes()
{
    using namespace Tolva_FuzzSeeds_CameraEffectVolumes_Local;
    // Camera volumes.
    Tolva_CameraMultiVolume xMulti;
    xMulti.AddBox(Box(0.0f));
    xMulti.AddBox(Box(5.0f));
    xMulti.SetPriority(60);
    Tolva_Chunk_Memory_Stream xMultiOut(256u);
    xMulti.WriteToChunkStream(xMultiOut);
    Put(kszHarness, "seed_multi_volume", Written(xMultiOut));
    {
        // Shares GUID 730 with the server camera below. The volumes and the priority are set on
        // this one, but the record is written by the server one, so keep the GUIDs equal and this
        // object alive until the writing is done.
        SeedClientCamera xClient(730u);
        xClient.GetVolumeGroup().AddVolume(new Tolva_Volume_Cuboid(Tolva_Bounding_Box(-1, 1, -1, 1, -1, 1), Tolva_Quat()));
        xClient.GetVolumeGroup().AddVolume(new Tolva_Volume_Sphere);
        xClient.SetPriority(70);
        SeedServerCamera xServer(730u);
        Tolva_Chunk_Memory_Stream xOut(512u);
        xServer.WriteToChunkStream(xOut);
        Put(kszHarness, "seed_camera_volume", Written(xOut));
        // Version 0: the activatable record, then a multi-volume.
        Tolva_Chunk_Memory_Stream xLegacy(512u);
        xLegacy << 0;
        // The qualified name bypasses virtual dispatch and runs only the activatable part's
        // writer. A plain call would write the present camera record in the middle of the old
        // layout.
        xServer.Tolva_ServerEntity_Activatable::WriteToChunkStream(xLegacy);
        // Uses the two-box volume from the top of the function again, so a change there alters
        // this seed as well.
        xMulti.WriteToChunkStream(xLegacy);
        Put(kszHarness, "seed_camera_volume_version0", Written(xLegacy));
    }

    // Effect volumes: every kind, both groups filled.
    Tolva_ServerEntity_EffectVolume xVolume(731u);
    // A reference into the entity, not a copy: what is set through it shows up both in the
    // parameters seed and in the whole entity's seed.
    Tolva_EffectVolume_EntityParameters& rxParams = xVolume.GetParameters();
    rxParams.m_fFadeInTime = 0.5f;
    xVolume.AddEffect(Tolva_EffectVolume_Effect_Fog::kuTypeHash);
    // AddEffect picks the type by hash and the cast picks it again by name, with no check between
    // them. The two must name the same effect, here and on the next line.
    static_cast<Tolva_EffectVolume_Effect_FSFX*>(xVolume.AddEffect(Tolva_EffectVolume_Effect_FSFX::kuTypeHash))->m_xParams = {0x77u, 0.5f};
    static_cast<Tolva_EffectVolume_Effect_PFX*>(xVolume.AddEffect(Tolva_EffectVolume_Effect_PFX::kuTypeHash))->SetGuid(732u);
    // The other way in: the effect is built here and handed over, instead of being made from its
    // hash.
    rxParams.AddNewEffect(new Tolva_EffectVolume_Effect_Weather);
    rxParams.AddNewEffect(new Tolva_EffectVolume_Effect_Shelter);
    rxParams.GetMainVolume().AddVolume(new Tolva_Volume_Cuboid(Tolva_Bounding_Box(0, 4, 0, 4, 0, 4), Tolva_Quat()));
    rxParams.GetTransitionVolume().AddVolume(new Tolva_Volume_Sphere);
    rxParams.GetTransitionVolume().AddVolume(new Tolva_Volume_Cylinder);
    Tolva_Chunk_Memory_Stream xParamsOut(1024u);
    rxParams.WriteToChunkStream(xParamsOut);
    Put(kszHarness, "seed_effect_parameters", Written(xParamsOut));
    Tolva_Chunk_Memory_Stream xServerOut(1024u);
    xVolume.WriteToChunkStream(xServerOut);
    Put(kszHarness, "seed_effect_volume", Written(xServerOut));

    // Version 1 parameters: an obsolete bloom (version 2), a legacy fog with
    // a curve, the skipped word, the main group only.
    Tolva_Chunk_Memory_Stream xOld(512u);
    // The first word is the version and the last the number of effects, 2: the bloom and the fog
    // that follow. Suffixes matter throughout these chains, because the operand's type selects how
    // a value is written; 1u and 1.0f give different bytes.
    xOld << 1u << 1.0f << 2.0f << 5u << 2u;
    xOld << Tolva_EffectVolume_Effect_HDRBloom_Obsolete::kuTypeHash << 2u;
    // Zeros fill the bloom's body. The length has to be exact, since the fog's type hash is
    // expected directly after it.
    xOld.WritePadding(71, 0);
    // The fog's type hash appears twice, once to announce the effect and once inside its own
    // record.
    xOld << Tolva_EffectVolume_Effect_Fog::kuTypeHash << 0u << 1u << Tolva_EffectVolume_Effect_Fog::kuTypeHash << 0u;
    xOld << 1u << 0.5f << 0.5f << 0.5f << 1.0f << 10.0f << 50.0f << 0.8f << 1.0f << 0.0f << 0u << false << Tolva_Vector_2() << true;
    Tolva_Graph<float> xCurve;
    // A curve without any points added, placed straight after the fog's closing true.
    xCurve.WriteToChunkStream(xOld, false, false);
    // 0xDEADu is the skipped word, so its value carries no meaning. The three words after it are
    // the main group; the version 2 record below ends with two such triples, one for each group.
    xOld << 0xDEADu << 1u << 0u << 0u;
    Put(kszHarness, "seed_effect_parameters_version1", Written(xOld));
    // Version 2 fog (the distance record alone).
    Tolva_Chunk_Memory_Stream xFog2(256u);
    // Here the count is 1, so a single fog follows, itself marked as version 2 by the word after
    // its first hash.
    xFog2 << 2u << 0.0f << 0.0f << 5u << 1u << Tolva_EffectVolume_Effect_Fog::kuTypeHash << 2u << 1u
          << Tolva_EffectVolume_Effect_Fog::kuTypeHash << 0u << 0u << true << 1.0f << 1.0f << 1.0f << 1.0f << 0.0f << 20.0f << 1.0f
          << 1.0f << 1u << 0u << 0u << 1u << 0u << 0u;
    Put(kszHarness, "seed_effect_parameters_fog2", Written(xFog2));

    // Radial-force payloads: 216 (centre, blueprint, excluded, target) and 117.
    Tolva_Chunk_Memory_Stream xRadial(64u);
    // Six words, 24 bytes in all: three floats of centre, the blueprint, then the excluded and the
    // target entity, which are both 999 here.
    xRadial << 1.0f << 2.0f << 3.0f << 0xB1u << 999u << 999u;
    Put(kszHarness, "seed_radial_force", Written(xRadial));
}
} // namespace Tolva_FuzzSeeds
