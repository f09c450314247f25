// The masking question the AI's hearing asks of every sound: 100,000
// ShouldMaskSoundType calls over 64 radius maskers and 64 live transient
// masks (most positions outside all of them, so most calls walk both lists
// to the end), against a plain loop over a std::vector of the same spheres
// with a type-bit table and the same transient spheres, answering the same.
#include "Project/Tamber4/Game/Independent/Entity/Locations/ZT_ServerEntity_SoundMasker.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

namespace
{
constexpr unsigned int kuMaskers = 64;
constexpr unsigned int kuTransients = 64;
constexpr unsigned int kuQueries = 100000;
// Query u takes entry u % 10. An entry added here must lie in 1-4 or 0x10000-0x10022, because Slot
// has no place in the tables for other values.
constexpr unsigned int kauTypes[] = {1, 2, 3, 4, 0x10000, 0x10004, 0x1000B, 0x1000D, 0x10013, 0x10020};

// The baseline's copy of one mask. The radius is held squared (9 for 3, 4 for 2) so the test needs
// no square root; uFlags stays 0 for transients, whose loop never reads it.
struct Sphere
{
    Tolva_Vector_3 xCentre;
    float fRadiusSqd;
    unsigned int uFlags;
};

struct Scene
{
    std::vector<std::unique_ptr<ZT_ServerEntity_SoundMasker>> apxMaskers;
    std::vector<Sphere> axSpheres, axTransients;
    // Parallel to auTypes: index u in both makes up query u.
    std::vector<Tolva_Vector_3> axPositions;
    std::vector<unsigned int> auTypes;
    // The baseline's table: flag bits by type (1-4, then 0x10000-0x10022 from 5).
    unsigned int auTypeBits[5 + 0x23] = {};
    bool abTransientMaskable[5 + 0x23] = {};

    // Packs the two type ranges into one index: 4 gives 4, 0x10000 gives 5, 0x1000B gives 16, and
    // 0x10022 gives 39, the last element of both tables. Nothing checks the range.
    static unsigned int Slot(unsigned int uType) { return uType < 5 ? uType : 5 + (uType - 0x10000); }

    Scene()
    {
        for (unsigned int u = 0; u < kuMaskers; ++u)
        {
            auto pxMasker = std::make_unique<ZT_ServerEntity_SoundMasker>(ZT_ServerEntity_SoundMasker::kusClassID, 50000 + u);
            pxMasker->SetEntityActive(true);
            Tolva_Vector_3 const xAt(float(u % 8) * 50.0f, 0.0f, float(u / 8) * 50.0f);
            pxMasker->SetPosition(xAt);
            pxMasker->SetRadius(3.0f);
            // Every fourth masker gets bit 0, the others a single higher bit: u = 1 gives 4, u =
            // 19 gives 0x100000.
            unsigned int const uFlags = u % 4 == 0 ? 1u : (2u << (u % 20));
            pxMasker->SetMaskFlags(uFlags);
            axSpheres.push_back({xAt, 9.0f, uFlags});
            apxMaskers.push_back(std::move(pxMasker));
        }
        ZT_ServerEntity_SoundMasker::ClearTransientMasks();
        for (unsigned int u = 0; u < kuTransients; ++u)
        {
            // Shifted half a cell from the maskers' grid, so each centre is about 35 from the
            // nearest masker and no transient sphere overlaps a radius one.
            Tolva_Vector_3 const xAt(25.0f + float(u % 8) * 50.0f, 0.0f, 25.0f + float(u / 8) * 50.0f);
            ZT_ServerEntity_SoundMasker::AddTransientMask(xAt, 2.0f, 1e9f);
            axTransients.push_back({xAt, 4.0f, 0});
        }
        for (unsigned int uType = 1; uType <= 4; ++uType)
        {
            // The tables are filled from the class's own answers, so the baseline shares its type
            // rules and differs in how it looks them up and walks the spheres.
            auTypeBits[Slot(uType)] = ZT_ServerEntity_SoundMasker::MaskFlagsFor(uType);
            abTransientMaskable[Slot(uType)] = ZT_ServerEntity_SoundMasker::IsTransientMaskable(uType);
        }
        for (unsigned int uType = 0x10000; uType <= 0x10022; ++uType)
        {
            auTypeBits[Slot(uType)] = ZT_ServerEntity_SoundMasker::MaskFlagsFor(uType);
            abTransientMaskable[Slot(uType)] = ZT_ServerEntity_SoundMasker::IsTransientMaskable(uType);
        }
        // A fixed walk over the grid: one position in 16 lands in a masker.
        unsigned int uSeed = 12345;
        for (unsigned int u = 0; u < kuQueries; ++u)
        {
            // Unsigned wrap-around is part of the generator, and the fixed start value gives the
            // same queries in each run.
            uSeed = uSeed * 1664525u + 1013904223u;
            float const x = float((uSeed >> 8) % 400), z = float((uSeed >> 20) % 400);
            // Drawn coordinates are whole numbers from 10 to 409. The planted hits use maskers 0,
            // 16, 32 and 48, which all carry flag 1.
            axPositions.push_back(u % 16 == 0 ? axSpheres[u % kuMaskers].xCentre : Tolva_Vector_3(x + 10.0f, 0.0f, z + 10.0f));
            auTypes.push_back(kauTypes[u % (sizeof kauTypes / sizeof kauTypes[0])]);
        }
    }

    // A radius sphere counts only if it shares a flag bit with the type, and a point exactly on
    // the surface is outside. The first hit ends the walk; a type that is not transient maskable
    // skips the second list.
    bool Baseline(Tolva_Vector_3 const& rxAt, unsigned int uType) const
    {
        unsigned int const uSlot = Slot(uType);
        unsigned int const uBits = auTypeBits[uSlot];
        for (Sphere const& rxSphere : axSpheres)
            if ((rxSphere.uFlags & uBits) && (rxAt - rxSphere.xCentre).MagnitudeSqd() < rxSphere.fRadiusSqd)
                return true;
        if (!abTransientMaskable[uSlot])
            return false;
        for (Sphere const& rxSphere : axTransients)
            if ((rxAt - rxSphere.xCentre).MagnitudeSqd() < rxSphere.fRadiusSqd)
                return true;
        return false;
    }
};

// Built on the first call and then shared, so the benchmarks see identical data. Callers fetch it
// before their timed loop, which keeps the set-up out of the measurement.
Scene& GetScene()
{
    static Scene s_xScene;
    return s_xScene;
}

void BM_ShouldMaskSoundType(benchmark::State& rxState)
{
    Scene& rxScene = GetScene();
    for (auto _ : rxState)
    {
        unsigned int uMasked = 0;
        for (unsigned int u = 0; u < kuQueries; ++u)
            uMasked += ZT_ServerEntity_SoundMasker::ShouldMaskSoundType(rxScene.axPositions[u], rxScene.auTypes[u]);
        // Using the sum keeps the compiler from dropping the calls.
        benchmark::DoNotOptimize(uMasked);
    }
}
BENCHMARK(BM_ShouldMaskSoundType)->Unit(benchmark::kMicrosecond);

void BM_PlainSphereLoop(benchmark::State& rxState)
{
    Scene& rxScene = GetScene();
    for (auto _ : rxState)
    {
        unsigned int uMasked = 0;
        for (unsigned int u = 0; u < kuQueries; ++u)
            uMasked += rxScene.Baseline(rxScene.axPositions[u], rxScene.auTypes[u]);
        benchmark::DoNotOptimize(uMasked);
    }
}
BENCHMARK(BM_PlainSphereLoop)->Unit(benchmark::kMicrosecond);

// Both answer the same for every query.
void BM_AnswersAgree(benchmark::State& rxState)
{
    Scene& rxScene = GetScene();
    unsigned int uDiffer = 0;
    for (unsigned int u = 0; u < kuQueries; ++u)
        uDiffer += ZT_ServerEntity_SoundMasker::ShouldMaskSoundType(rxScene.axPositions[u], rxScene.auTypes[u]) !=
                   rxScene.Baseline(rxScene.axPositions[u], rxScene.auTypes[u]);
    for (auto _ : rxState)
        benchmark::DoNotOptimize(uDiffer);
    // The comparison ran once ahead of the loop, so the time reported here means nothing; the
    // counter is the result, and 0 means full agreement.
    rxState.counters["differ"] = uDiffer;
}
BENCHMARK(BM_AnswersAgree)->Iterations(1);
} // namespace

BENCHMARK_MAIN();
