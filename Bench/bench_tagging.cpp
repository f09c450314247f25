// The tagging system's per-frame work over 200 tags: UpdateCurrentTags (each
// tag's countdown, target look-up and distance) and the silhouette pass's
// view cull (five planes per tagged animation), against a hand-written loop
// over a std::vector of tag structs doing the same countdown, distance and
// plane tests over the same targets.
#include "Project/Tamber4/Game/Independent/Actor/ZT_Actor_Tagging_System.h"
#include "Project/Tamber4/Game/Independent/HUD/ZT_Tag.h"
#include "Project/Tamber4/Game/Independent/HUD/ZT_Tagging_Neighbours.h"
#include "Project/Tamber4/Game/Independent/SpecialFX/ZT_MeshRenderEffect.h"
#include "Tolva/Independent/Animation/Tolva_Animation.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <vector>

namespace
{
constexpr unsigned int kuTags = 200;
constexpr unsigned int kuFirstGuid = 11150;

struct World
{
    std::vector<ZT_Tagging_Neighbours::Target> axTargets;
    std::vector<Tolva_Vector_3> axExtents;
    Tolva_Vector_3 axNormals[5];
    float afDistances[5];
    World()
    {
        axTargets.resize(kuTags);
        axExtents.resize(kuTags);
        for (unsigned int u = 0; u < kuTags; ++u)
        {
            axTargets[u].eKind = ZT_Tagging_Neighbours::Target::Kind::Actor;
            axTargets[u].xPosition = Tolva_Vector_3(static_cast<float>(u % 20) * 3.0f - 30.0f, 0.0f, static_cast<float>(u / 20) * 12.0f - 10.0f);
            axExtents[u] = Tolva_Vector_3(0.5f, 1.0f, 0.5f);
        }
        Tolva_Vector_3 const axN[5] = {Tolva_Vector_3(0.7071f, 0, -0.7071f), Tolva_Vector_3(-0.7071f, 0, -0.7071f),
                                       Tolva_Vector_3(0, 0.7071f, -0.7071f), Tolva_Vector_3(0, -0.7071f, -0.7071f), Tolva_Vector_3(0, 0, -1)};
        for (unsigned int u = 0; u < 5; ++u)
        {
            axNormals[u] = axN[u];
            afDistances[u] = u == 4 ? -0.1f : 0.0f;
        }
    }
};

class BenchEffect : public ZT_MeshRenderEffect_Silhouette
{
public:
    void Render(Tolva_Animation const&, unsigned int, unsigned int) const override {}
};

class BenchNeighbours : public ZT_Tagging_Neighbours
{
public:
    explicit BenchNeighbours(World const& rxWorld) : m_rxWorld(rxWorld)
    {
        for (unsigned int u = 0; u < kuTags; ++u)
            m_apxAnimations.push_back(std::make_unique<Tolva_Animation>(static_cast<Tolva_Hierarchy_Skin const*>(nullptr)));
    }
    using ZT_Tagging_Neighbours::FindTarget;
    Target const* FindTarget(unsigned int uGuid) override
    {
        unsigned int const u = uGuid - kuFirstGuid;
        return u < kuTags ? &m_rxWorld.axTargets[u] : nullptr;
    }
    bool GetLocalActorPosition(Tolva_Vector_3& rxOut) override
    {
        rxOut = Tolva_Vector_3(0.0f, 0.0f, 0.0f);
        return true;
    }
    Game GetGame() override { return Game(); }
    float GetGameTimeStep() override { return 1.0f / 60.0f; }
    Tolva_Blueprint const* FindBlueprint(unsigned int, unsigned int) override { return nullptr; }
    void ListAnimations(unsigned int uGuid, std::vector<Tolva_Animation*>& rxOut) override
    {
        rxOut.clear();
        m_uCurrent = uGuid - kuFirstGuid;
        if (m_uCurrent < kuTags)
            rxOut.push_back(m_apxAnimations[m_uCurrent].get());
    }
    void GetAnimationBox(Tolva_Animation const&, Tolva_Vector_3& rxCentre, Tolva_Vector_3& rxExtents) override
    {
        rxCentre = m_rxWorld.axTargets[m_uCurrent].xPosition;
        rxExtents = m_rxWorld.axExtents[m_uCurrent];
    }
    bool GetViewPlanes(Tolva_Vector_3 (&axNormals)[5], float (&afDistances)[5]) override
    {
        for (unsigned int u = 0; u < 5; ++u)
        {
            axNormals[u] = m_rxWorld.axNormals[u];
            afDistances[u] = m_rxWorld.afDistances[u];
        }
        return true;
    }
    ZT_MeshRenderEffect_Silhouette* CreateSilhouetteEffect() override { return &m_xEffect; }
    void ReleaseSilhouetteEffect(ZT_MeshRenderEffect_Silhouette*) override {}
    void DrawSilhouette(ZT_MeshRenderEffect_Silhouette&, Tolva_Animation&) override { ++m_uDrawn; }
    unsigned int m_uDrawn = 0;

private:
    World const& m_rxWorld;
    std::vector<std::unique_ptr<Tolva_Animation>> m_apxAnimations;
    unsigned int m_uCurrent = 0;
    BenchEffect m_xEffect;
};

// Mode: 0 both, 1 the tag pass alone, 2 the silhouette pass alone.
template <int kiMode>
void BM_TaggingSystem(benchmark::State& rxState)
{
    World xWorld;
    BenchNeighbours xN(xWorld);
    ZT_Tagging_Neighbours::Set(&xN);
    {
        ZT_Actor_Tagging_System xSystem(11120);
        for (unsigned int u = 0; u < kuTags; ++u)
            xSystem.AddTag(kuFirstGuid + u, 11120, false, true, true, false);
        for (ZT_Tag* pxTag : ZT_Tag::GetList())
            pxTag->SetRemainingTime(1e9f);
        xSystem.UpdateCurrentTags();   // into Initialise, then Alive
        xSystem.UpdateCurrentTags();
        for (auto _ : rxState)
        {
            if (kiMode != 2)
                xSystem.UpdateCurrentTags();
            if (kiMode != 1)
                xSystem.RenderSilhouettes();
            benchmark::DoNotOptimize(xN.m_uDrawn);
        }
    }
    ZT_Tagging_Neighbours::Set(nullptr);
}
BENCHMARK(BM_TaggingSystem<0>)->Name("BM_TaggingSystem");
BENCHMARK(BM_TaggingSystem<1>)->Name("BM_TaggingSystem_UpdateCurrentTags");
BENCHMARK(BM_TaggingSystem<2>)->Name("BM_TaggingSystem_SilhouetteCull");

struct PlainTag
{
    unsigned int uTarget;
    unsigned int uState;
    float fRemaining;
    float fDistance;
};

template <int kiMode>
void BM_PlainTagLoop(benchmark::State& rxState)
{
    World xWorld;
    std::vector<PlainTag> axTags;
    for (unsigned int u = 0; u < kuTags; ++u)
        axTags.push_back({kuFirstGuid + kuTags - 1 - u, 1, 1e9f, 1e30f});
    unsigned int uDrawn = 0;
    float const fStep = 1.0f / 60.0f;
    for (auto _ : rxState)
    {
        Tolva_Vector_3 const xActor(0.0f, 0.0f, 0.0f);
        for (PlainTag& rxTag : axTags)
        {
            if (kiMode == 2)
                break;
            rxTag.fRemaining -= fStep;
            if (rxTag.fRemaining <= 0.0f)
            {
                rxTag.uState = 3;
                continue;
            }
            unsigned int const u = rxTag.uTarget - kuFirstGuid;
            if (u >= kuTags)
            {
                rxTag.uState = 3;
                continue;
            }
            ZT_Tagging_Neighbours::Target const& rxTarget = xWorld.axTargets[u];
            Tolva_Vector_3 const xDelta = rxTarget.xPosition - xActor;
            rxTag.fDistance = std::sqrt(xDelta.Dot(xDelta));
            if (rxTarget.fHealth <= 0.0f)
                rxTag.uState = 2;
        }
        for (PlainTag const& rxTag : axTags)
        {
            if (kiMode == 1)
                break;
            unsigned int const u = rxTag.uTarget - kuFirstGuid;
            if (ZT_Actor_Tagging_System::IsBoxInView(xWorld.axTargets[u].xPosition, xWorld.axExtents[u], xWorld.axNormals, xWorld.afDistances))
                ++uDrawn;
        }
        benchmark::DoNotOptimize(axTags.data());
        benchmark::DoNotOptimize(uDrawn);
    }
}
BENCHMARK(BM_PlainTagLoop<0>)->Name("BM_PlainTagLoop");
BENCHMARK(BM_PlainTagLoop<1>)->Name("BM_PlainTagLoop_UpdateCurrentTags");
BENCHMARK(BM_PlainTagLoop<2>)->Name("BM_PlainTagLoop_SilhouetteCull");
} // namespace

BENCHMARK_MAIN();
