// The acoustic architecture's point queries: the volume at a point and the
// architecture's occlusion there, for 192 positions over 64 volumes of four
// boxes each, through the volume tree (FindVolumeAt, GetOcclusionModifier)
// against a loop that tests every shape of every volume.
#include "Tolva/Independent/Entity/Volumes/Tolva_Volume_Cuboid.h"
#include "Tolva/Independent/Sound/Tolva_Audio_Architecture.h"
#include "Tolva/Independent/Sound/Tolva_Audio_System.h"

#include <benchmark/benchmark.h>

#include <vector>

namespace
{
constexpr unsigned int kuSide = 8;
constexpr unsigned int kuPositions = 192;

// Fills the architecture's static lists, so the volumes, relationships and listener it sets up are
// shared with the code under test; only the query positions are held here.
struct Scene
{
    std::vector<Tolva_Vector_3> xPositions;

    Scene()
    {
        Tolva_Audio_Architecture::Reset();
        for (unsigned int u = 0; u < kuSide * kuSide; ++u)
        {
            // Blocks stand 40 apart on an 8 by 8 grid, so u = 9 starts at (40, 40). A block
            // reaches at most 35 from its corner, so volumes of different blocks never overlap.
            float const fX = 40.0f * static_cast<float>(u % kuSide);
            float const fZ = 40.0f * static_cast<float>(u / kuSide);
            auto* pxVolume = new Tolva_Audio_ArchitectureVolume;
            // Hashes start at 1 and follow list order; the relationships below name volumes by
            // them.
            pxVolume->m_uVolumeHash = u + 1;
            pxVolume->m_fPriority = 10.0f + static_cast<float>(u % 3);
            // Four rooms of a block, the last overlapping the others.
            pxVolume->m_xGeometry.AddVolume(new Tolva_Volume_Cuboid(Tolva_Bounding_Box(fX, fX + 15.0f, 0.0f, 5.0f, fZ, fZ + 15.0f), Tolva_Quat()));
            pxVolume->m_xGeometry.AddVolume(new Tolva_Volume_Cuboid(Tolva_Bounding_Box(fX + 15.0f, fX + 30.0f, 0.0f, 5.0f, fZ, fZ + 15.0f), Tolva_Quat()));
            pxVolume->m_xGeometry.AddVolume(new Tolva_Volume_Cuboid(Tolva_Bounding_Box(fX, fX + 15.0f, 0.0f, 5.0f, fZ + 15.0f, fZ + 30.0f), Tolva_Quat()));
            pxVolume->m_xGeometry.AddVolume(new Tolva_Volume_Cuboid(Tolva_Bounding_Box(fX + 10.0f, fX + 35.0f, 0.0f, 8.0f, fZ + 10.0f, fZ + 35.0f), Tolva_Quat()));
            pxVolume->m_xGeometry.RegenerateCalculationOrderArray();
            pxVolume->m_xGeometry.GenerateCoarseBB();
            Tolva_Audio_Architecture::s_xVolumes.push_back(pxVolume);
        }
        Tolva_Audio_Architecture::BuildVolumeBVH(Tolva_Audio_Architecture::s_xVolumeBVH);
        // Links each volume to the next in a chain of 63 pairs: 1 with 2, 2 with 3, up to 63 with
        // 64. The volumes are already listed when the pointers are refreshed from the hashes.
        for (unsigned int u = 0; u + 1 < kuSide * kuSide; ++u)
        {
            auto* pxRelationship = new Tolva_Audio_ArchitectureVolume_Relationship;
            pxRelationship->m_uVolumeAHash = u + 1;
            pxRelationship->m_uVolumeBHash = u + 2;
            pxRelationship->m_fOcclusionValue = 0.5f;
            pxRelationship->RefreshVolumePointers();
            Tolva_Audio_Architecture::s_xVolumeRelationships.push_back(pxRelationship);
        }
        // The listener in the first block.
        Tolva_Audio_System::GetListener(0)->SetPosition(Tolva_Vector_3(5.0f, 1.0f, 5.0f));
        // Runs after the listener has moved, since the occlusion queries depend on the listener's
        // volume.
        Tolva_Audio_Architecture::Update();
        unsigned int uSeed = 12345u;
        for (unsigned int u = 0; u < kuPositions; ++u)
        {
            // A fixed seed and wrapping unsigned arithmetic give both benchmarks the same
            // positions. The shift drops the low bits, which repeat soonest in a generator of this
            // kind.
            uSeed = uSeed * 1664525u + 1013904223u;
            // Gives 0 to 329.99, while the last block ends at 315. Some points therefore fall
            // beyond the grid or in the gaps between blocks, where the scan returns the default
            // volume.
            float const fX = static_cast<float>((uSeed >> 8) % 33000u) / 100.0f;
            uSeed = uSeed * 1664525u + 1013904223u;
            float const fZ = static_cast<float>((uSeed >> 8) % 33000u) / 100.0f;
            xPositions.emplace_back(fX, 1.0f, fZ);
        }
    }
    ~Scene() { Tolva_Audio_Architecture::Reset(); }
};

// Every shape of every volume, in calculation order, the highest priority kept.
Tolva_Audio_ArchitectureVolume const* FindByScan(Tolva_Vector_3 const& xPosition)
{
    // The default volume sets the priority to beat and is the answer when nothing matches. The
    // comparison is strict, so the earlier volume wins a tie, and the shapes are tested last, only
    // for volumes that could still win.
    Tolva_Audio_ArchitectureVolume const* pxFound = Tolva_Audio_Architecture::GetDefaultVolume();
    for (Tolva_Audio_ArchitectureVolume const* pxVolume : Tolva_Audio_Architecture::s_xVolumes)
        if (pxVolume->m_bEnabled && pxVolume->m_fPriority > pxFound->m_fPriority && pxVolume->m_xGeometry.Contains(xPosition, nullptr))
            pxFound = pxVolume;
    return pxFound;
}

float OcclusionByScan(Tolva_Vector_3 const& xPosition)
{
    Tolva_Audio_ArchitectureVolume const* pxV = FindByScan(xPosition);
    Tolva_Audio_ArchitectureVolume const* pxMain = Tolva_Audio_Architecture::GetMainListenerVolume();
    if (pxV == pxMain)
        return pxV->m_bOverridesOcclusion ? pxV->m_fOcclusionValue : 0.0f;
    // The first matching pair decides. With the listener in volume 1, a point in volume 2 matches
    // the first pair and gives 0.5, while a point in volume 3 walks the whole list and gives 1.
    for (Tolva_Audio_ArchitectureVolume_Relationship const* pxRelationship : Tolva_Audio_Architecture::s_xVolumeRelationships)
        if (pxRelationship->Contains(pxMain, pxV))
            return pxRelationship->m_fOcclusionValue;
    return 1.0f;
}

void BM_VolumeTree(benchmark::State& rxState)
{
    // Built before the timed loop, so only the queries are measured.
    Scene const xScene;
    for (auto _ : rxState)
        for (Tolva_Vector_3 const& xPosition : xScene.xPositions)
        {
            benchmark::DoNotOptimize(Tolva_Audio_Architecture::FindVolumeAt(xPosition, false, false));
            benchmark::DoNotOptimize(Tolva_Audio_Architecture::GetOcclusionModifier(xPosition));
        }
    // One item is one position, which covers both queries.
    rxState.SetItemsProcessed(rxState.iterations() * kuPositions);
}

void BM_EveryShape(benchmark::State& rxState)
{
    Scene const xScene;
    for (auto _ : rxState)
        for (Tolva_Vector_3 const& xPosition : xScene.xPositions)
        {
            benchmark::DoNotOptimize(FindByScan(xPosition));
            // Scans the volumes a second time, as the occlusion query finds its own volume rather
            // than reusing the result above.
            benchmark::DoNotOptimize(OcclusionByScan(xPosition));
        }
    rxState.SetItemsProcessed(rxState.iterations() * kuPositions);
}
} // namespace

BENCHMARK(BM_VolumeTree);
BENCHMARK(BM_EveryShape);
BENCHMARK_MAIN();
