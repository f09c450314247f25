// Volume triggers and volume groups, each next to a plain baseline doing the
// same work on a std::vector of structs (one thread on both sides):
//   Triggers: one frame of 1,000 volume triggers (each a turned box and a
//   sphere) over 64 moving occupants: every trigger's threaded evaluation
//   (occupancy through the group's Contains), then its main update with the
//   latch (fire on entry, untrigger on leaving), vs the same tests (with the
//   same corner-distance reject before turning a point into a box's frame)
//   and latch over a vector of {box, orientation, sphere, flags} structs.
//   GroupPoints: 1,024 point tests against one group of 1,000 members,
//   with its stored tree, without it (the scan) and over a vector of
//   plain boxes and spheres.
// Run pinned: taskset -c 1-2 build/bench/Bench/bench_volumes --benchmark_repetitions=3
#include "Bench/bench_EntityWorld.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Memory_Stream.h"
#include "Tolva/Independent/Core/Maths/Tools_LBAABB_Tree.h"
#include "Tolva/Independent/Core/Tolva_ClassifiedList_System.h"
#include "Tolva/Independent/Core/Tolva_RecordReader.h"
#include "Tolva/Independent/Entity/Tolva_Entity_System.h"
#include "Tolva/Independent/Entity/Volumes/Tolva_ServerEntity_VolumeTrigger.h"
#include "Tolva/Independent/Entity/Volumes/Tolva_Volume_Cuboid.h"
#include "Tolva/Independent/Entity/Volumes/Tolva_Volume_Sphere.h"
#include "Tolva/Independent/Network/Tolva_Network.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <random>
#include <vector>

namespace
{
constexpr unsigned int kTriggers = 1000;
constexpr unsigned int kOccupants = 64;
constexpr unsigned int kMembers = 1000;
constexpr unsigned int kPoints = 1024;

// Both trigger benchmarks share these positions: MoveOccupants rewrites them at the start of a
// frame, and GetOccupierGuid and PlainOccupier only read them afterwards.
std::vector<Tolva_Vector_3> g_xOccupants(kOccupants);

// Occupants walk slowly across a 100 x 100 field of triggers.
void MoveOccupants(unsigned int uFrame)
{
    for (unsigned int u = 0; u < kOccupants; ++u)
    {
        // The position depends on the frame and index alone, so both benchmarks see the same walk
        // from frame 0. Occupant 1 at frame 0 has f = 7.3, giving x = 12.41 and z = 6.57 + 3.1 =
        // 9.67. The inputs are never negative, so fmod keeps both coordinates from 0 up to, but
        // not including, 100.
        float const f = static_cast<float>(uFrame) * 0.05f + static_cast<float>(u) * 7.3f;
        g_xOccupants[u] = Tolva_Vector_3(std::fmod(f * 1.7f, 100.0f), 0.0f, std::fmod(f * 0.9f + u * 3.1f, 100.0f));
    }
}

struct TriggerPlacement
{
    Tolva_Bounding_Box xBox;
    Tolva_Quat xTurn;
    Tolva_Vector_3 xSphere;
    float fRadius;
};

std::vector<TriggerPlacement> MakePlacements()
{
    std::vector<TriggerPlacement> xOut;
    for (unsigned int u = 0; u < kTriggers; ++u)
    {
        // Triggers stand on a grid 32 wide with a spacing of 3.2. The last one, u = 999, is in
        // column 7 of row 31, at x = 22.4 and z = 99.2.
        Tolva_Vector_3 const xCentre(static_cast<float>(u % 32) * 3.2f, 0.0f, static_cast<float>(u / 32) * 3.2f);
        Tolva_Vector_3 const xHalf(0.8f, 2.0f, 0.6f);
        // The box is stored unturned, with its turn beside it. The sphere overlaps the box: along
        // x it spans 0.5 to 1.9 from the centre, while the unturned box ends at 0.8.
        xOut.push_back({Tolva_Bounding_Box(xCentre - xHalf, xCentre + xHalf),
                        Tolva_Quat::FromAxisAngle(Tolva_Vector_3(0.0f, 1.0f, 0.0f), 0.1f * static_cast<float>(u % 7)),
                        xCentre + Tolva_Vector_3(1.2f, 0.0f, 0.0f), 0.7f});
    }
    return xOut;
}

class BenchVolumeTrigger final : public Tolva_ServerEntity_VolumeTrigger
{
public:
    explicit BenchVolumeTrigger(unsigned int uGuid) : Tolva_ServerEntity_VolumeTrigger(0x8300, uGuid) {}
    // The first occupant inside, in index order, wins and ends the search, so an empty trigger
    // costs all 64 tests. The 1000 + u result is a made-up guid that PlainOccupier returns in the
    // same way.
    unsigned int GetOccupierGuid() const override
    {
        for (unsigned int u = 0; u < kOccupants; ++u)
            if (GetVolumeGroup().Contains(g_xOccupants[u]))
                return 1000u + u;
        return TOLVA_GUID_NONE;
    }
    // This tells occupied from empty rather than counting, and it repeats the whole search when
    // called.
    int GetNumOccupiers() const override { return GetOccupierGuid() == TOLVA_GUID_NONE ? 0 : 1; }
    bool HasClientEntities() const override { return false; }
    void OnTrigger() override
    {
        ++s_uFired;
        Tolva_ServerEntity_VolumeTrigger::OnTrigger();
    }
    // One total for all triggers. The library may call a benchmark function several times, so
    // BM_Triggers_Engine clears it before its loop.
    static inline unsigned int s_uFired = 0;
};

struct PlainVolumeTrigger
{
    Tolva_Bounding_Box xBox;
    Tolva_Quat xTurn;
    Tolva_Vector_3 xSphere;
    float fRadius;
    // Bit 0 is the latch: set when the trigger fires, cleared once nobody is inside.
    unsigned int uFlags;
    unsigned int uOccupier;
    bool bResult;
};

bool PlainContains(PlainVolumeTrigger const& rx, Tolva_Vector_3 const& xPoint)
{
    Tolva_Vector_3 const xCentre = rx.xBox.GetCentre();
    bool bInBox = false;
    // An unturned box needs no change of frame. For a turned one, rotation keeps distances, so a
    // point farther from the centre than a corner cannot be inside. The half extents 0.8, 2.0 and
    // 0.6 give a squared limit of 0.64 + 4 + 0.36 = 5, and the small margin keeps rounding from
    // rejecting a point at a corner.
    if (rx.xTurn.w == 1.0f)
        bInBox = rx.xBox.Contains(xPoint);
    else if ((xPoint - xCentre).MagnitudeSqd() <= rx.xBox.GetHalfExtents().MagnitudeSqd() * 1.0001f + 1e-6f)
        bInBox = rx.xBox.Contains(xCentre + rx.xTurn.RotateByInverse(xPoint - xCentre));
    return bInBox || (xPoint - rx.xSphere).MagnitudeSqd() < rx.fRadius * rx.fRadius;
}

unsigned int PlainOccupier(PlainVolumeTrigger const& rx)
{
    for (unsigned int u = 0; u < kOccupants; ++u)
        if (PlainContains(rx, g_xOccupants[u]))
            return 1000u + u;
    return TOLVA_GUID_NONE;
}

void EnsureWorld() { bench_EntityWorld::Ensure(); }

void BM_Triggers_Engine(benchmark::State& state)
{
    EnsureWorld();
    std::vector<BenchVolumeTrigger*> xTriggers;
    std::vector<TriggerPlacement> const xPlacements = MakePlacements();
    for (unsigned int u = 0; u < kTriggers; ++u)
    {
        // Nothing here deletes the triggers one by one; cleanup is left to DestroyAllEntities,
        // after which the pointers in xTriggers must not be used.
        auto* pxTrigger = new BenchVolumeTrigger(20000000u + u);
        pxTrigger->SetFlags(0);
        pxTrigger->GetVolumeGroup().AddVolume(new Tolva_Volume_Cuboid(xPlacements[u].xBox, xPlacements[u].xTurn));
        auto* pxSphere = new Tolva_Volume_Sphere;
        pxSphere->SetPosition(xPlacements[u].xSphere);
        pxSphere->m_fRadius = xPlacements[u].fRadius;
        pxTrigger->GetVolumeGroup().AddVolume(pxSphere);
        pxTrigger->SetEntityActive(true);
        xTriggers.push_back(pxTrigger);
    }
    BenchVolumeTrigger::s_uFired = 0;
    unsigned int uFrame = 0;
    for (auto _ : state)
    {
        MoveOccupants(uFrame++);
        // All threaded evaluations finish before the first main update, the same two passes that
        // BM_Triggers_Vector makes.
        for (BenchVolumeTrigger* pxTrigger : xTriggers)
            pxTrigger->ThreadedUpdate();
        for (BenchVolumeTrigger* pxTrigger : xTriggers)
            pxTrigger->Update();
    }
    // kAvgIterations divides by the frame count, so 5,000 firings in 1,000 frames show as 5. The
    // figure can be compared with the same counter in BM_Triggers_Vector.
    state.counters["fired"] = benchmark::Counter(BenchVolumeTrigger::s_uFired, benchmark::Counter::kAvgIterations);
    // The guids are the same on each call of this function, so the entities must be gone before it
    // runs again.
    Tolva_Entity_System::DestroyAllEntities();
}
BENCHMARK(BM_Triggers_Engine);

void BM_Triggers_Vector(benchmark::State& state)
{
    std::vector<PlainVolumeTrigger> xTriggers;
    for (TriggerPlacement const& rx : MakePlacements())
        xTriggers.push_back({rx.xBox, rx.xTurn, rx.xSphere, rx.fRadius, 0u, TOLVA_GUID_NONE, false});
    unsigned int uFired = 0, uFrame = 0;
    for (auto _ : state)
    {
        MoveOccupants(uFrame++);
        // A latched trigger skips the search here, so its result is false and the second pass only
        // checks whether it has emptied.
        for (PlainVolumeTrigger& rx : xTriggers)
            rx.bResult = !(rx.uFlags & 1u) && PlainOccupier(rx) != TOLVA_GUID_NONE;
        for (PlainVolumeTrigger& rx : xTriggers)
        {
            // With somebody inside from frame 5 to 9, the trigger fires at 5, stays latched,
            // clears at 10 and can fire again at 11 at the earliest. If one occupant replaces
            // another without a gap, it neither fires again nor updates uOccupier.
            if (rx.bResult)
            {
                rx.uFlags |= 1u;
                rx.uOccupier = PlainOccupier(rx);
                ++uFired;
            }
            else if ((rx.uFlags & 1u) && PlainOccupier(rx) == TOLVA_GUID_NONE)
            {
                rx.uFlags &= ~1u;
                rx.uOccupier = TOLVA_GUID_NONE;
            }
        }
        benchmark::ClobberMemory();
    }
    state.counters["fired"] = benchmark::Counter(uFired, benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_Triggers_Vector);

// One group of boxes and spheres scattered over a 200-unit cube.
struct GroupScene
{
    std::vector<Tolva_Bounding_Box> xBoxes;
    std::vector<Tolva_Vector_3> xCentres;
    std::vector<float> xRadii; // 0: a box
    std::vector<Tolva_Vector_3> xPoints;

    GroupScene()
    {
        // The fixed seed repeats the same scene on every run. Members and points draw from one
        // sequence, so changing kMembers also moves the points.
        std::mt19937 xRandom(5);
        std::uniform_real_distribution<float> xCoord(0.0f, 200.0f), xSize(0.5f, 3.0f);
        for (unsigned int u = 0; u < kMembers; ++u)
        {
            Tolva_Vector_3 const xCentre(xCoord(xRandom), xCoord(xRandom), xCoord(xRandom));
            float const fSize = xSize(xRandom);
            xCentres.push_back(xCentre);
            // Odd members are spheres and even ones boxes. Sizes start at 0.5, so a sphere never
            // gets the radius 0 that marks a box.
            xRadii.push_back(u % 2 ? fSize : 0.0f);
            // Spheres get a box too, because the tree is built from bounds: centre 10 and size 2
            // give 8 to 12 on an axis.
            xBoxes.emplace_back(xCentre - Tolva_Vector_3(fSize, fSize, fSize), xCentre + Tolva_Vector_3(fSize, fSize, fSize));
        }
        for (unsigned int u = 0; u < kPoints; ++u)
            xPoints.emplace_back(xCoord(xRandom), xCoord(xRandom), xCoord(xRandom));
    }
    // The caller owns the result: ReadWithTree deletes it after writing, while BM_GroupPoints_Scan
    // hands it to AddVolume.
    Tolva_Volume* Member(unsigned int u) const
    {
        if (xRadii[u] == 0.0f)
            return new Tolva_Volume_Cuboid(xBoxes[u], Tolva_Quat());
        auto* pxSphere = new Tolva_Volume_Sphere;
        pxSphere->SetPosition(xCentres[u]);
        pxSphere->m_fRadius = xRadii[u];
        return pxSphere;
    }
    // The group as level data stores it: members in leaf order, then the tree.
    void ReadWithTree(Tolva_VolumeGroup& rxGroup) const
    {
        Tools_LBAABB_Tree const xBuild(kMembers, xBoxes.data(), xCentres.data());
        Tolva_Chunk_Memory_Stream xOut(256u * kMembers);
        xOut << 1u << 1u << kMembers;
        for (unsigned int u = 0; u < kMembers; ++u)
        {
            // Members go out in the order the tree build chose, not in scene order; writing them
            // by plain index would no longer match the leaves.
            Tolva_Volume* const pxVolume = Member(xBuild.GetItems()[u]);
            xOut << pxVolume->GetClassification();
            pxVolume->WriteToChunkStream(xOut);
            delete pxVolume;
        }
        xBuild.GetTree().WriteTreeAndNodesToChunkStream(xOut, Tolva_Vector_3());
        Tolva_Chunk_Memory_Stream xIn(static_cast<void const*>(xOut.GetBuffer()), xOut.GetPosition());
        Tolva_RecordReader xReader(xIn);
        rxGroup.ReadFromChunkStream(xReader);
    }
};

GroupScene const& Scene()
{
    // Built on the first call and shared by the three group benchmarks, which each call Scene()
    // before their timed loop.
    static GroupScene const s_xScene;
    return s_xScene;
}

void BM_GroupPoints_Tree(benchmark::State& state)
{
    Tolva_VolumeGroup xGroup;
    Scene().ReadWithTree(xGroup);
    unsigned int uInside = 0;
    for (auto _ : state)
        for (Tolva_Vector_3 const& rxPoint : Scene().xPoints)
            uInside += xGroup.Contains(rxPoint);
    benchmark::DoNotOptimize(uInside);
    // Shows 1 when the group really holds a tree, so a run that measured the scan instead can be
    // noticed.
    state.counters["tree"] = xGroup.HasTree();
}
BENCHMARK(BM_GroupPoints_Tree);

void BM_GroupPoints_Scan(benchmark::State& state)
{
    Tolva_VolumeGroup xGroup;
    for (unsigned int u = 0; u < kMembers; ++u)
        xGroup.AddVolume(Scene().Member(u));
    unsigned int uInside = 0;
    for (auto _ : state)
        for (Tolva_Vector_3 const& rxPoint : Scene().xPoints)
            uInside += xGroup.Contains(rxPoint);
    benchmark::DoNotOptimize(uInside);
}
BENCHMARK(BM_GroupPoints_Scan);

void BM_GroupPoints_Vector(benchmark::State& state)
{
    GroupScene const& rxScene = Scene();
    unsigned int uInside = 0;
    for (auto _ : state)
        for (Tolva_Vector_3 const& rxPoint : rxScene.xPoints)
        {
            bool bInside = false;
            // The search stops at the first member that holds the point, so a point outside them
            // all costs 1,000 tests.
            for (unsigned int u = 0; u < kMembers && !bInside; ++u)
                bInside = rxScene.xRadii[u] == 0.0f ? rxScene.xBoxes[u].Contains(rxPoint)
                                                    : (rxPoint - rxScene.xCentres[u]).MagnitudeSqd() < rxScene.xRadii[u] * rxScene.xRadii[u];
            uInside += bInside;
        }
    benchmark::DoNotOptimize(uInside);
}
BENCHMARK(BM_GroupPoints_Vector);
} // namespace

BENCHMARK_MAIN();
