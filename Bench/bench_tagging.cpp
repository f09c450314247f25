// The tagging system's per-frame work over 200 tags: UpdateCurrentTags (each
// tag's countdown, target look-up and distance) and the silhouette pass's
// view cull (five planes per tagged animation), against a hand-written loop
// over a std::vector of tag structs doing the same countdown, distance and
// plane tests over the same targets, and a floor: the tags' own shape
// (polymorphic objects, per-kind virtual updates and silhouette questions,
// the batch calls) with no tag logic.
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
// Target guids run without gaps from 11150 to 11349, so guid minus kuFirstGuid is the index into
// the World arrays. The guid 11120 used for the tagging actor lies outside this range.
constexpr unsigned int kuFirstGuid = 11150;

// The input data that all three kinds of row share: target positions, half-sized boxes and view
// planes, each array indexed by target. It is filled once and then only read, so every row works
// on identical numbers.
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
            // Lays the targets out as 10 rows of 20 along z. Target 0 lands at (-30, 0, -10) and
            // target 199 at (19 * 3 - 30, 0, 9 * 12 - 10) = (27, 0, 98).
            axTargets[u].xPosition = Tolva_Vector_3(static_cast<float>(u % 20) * 3.0f - 30.0f, 0.0f, static_cast<float>(u / 20) * 12.0f - 10.0f);
            axExtents[u] = Tolva_Vector_3(0.5f, 1.0f, 0.5f);
        }
        // Four side planes tilted 45 degrees, 0.7071 being about the square root of one half so
        // that the normals have unit length, and a fifth facing straight down -z.
        Tolva_Vector_3 const axN[5] = {Tolva_Vector_3(0.7071f, 0, -0.7071f), Tolva_Vector_3(-0.7071f, 0, -0.7071f),
                                       Tolva_Vector_3(0, 0.7071f, -0.7071f), Tolva_Vector_3(0, -0.7071f, -0.7071f), Tolva_Vector_3(0, 0, -1)};
        for (unsigned int u = 0; u < 5; ++u)
        {
            axNormals[u] = axN[u];
            // The four side planes pass through the origin, where the local actor also stands;
            // only the fifth is offset, by 0.1.
            afDistances[u] = u == 4 ? -0.1f : 0.0f;
        }
    }
};

class BenchEffect : public ZT_MeshRenderEffect_Silhouette
{
public:
    void Render(Tolva_Animation const&, unsigned int, unsigned int) const override {}
};

// Answers the tagging system's questions from a World in place of the game. It keeps a reference
// to that World, so the World must outlive it; the benchmarks declare the World first for this
// reason.
class BenchNeighbours : public ZT_Tagging_Neighbours
{
public:
    explicit BenchNeighbours(World const& rxWorld) : m_rxWorld(rxWorld)
    {
        // One animation per target, so that each listed silhouette carries its own pointer. The
        // cast gives the null argument a definite type for choosing the constructor.
        for (unsigned int u = 0; u < kuTags; ++u)
            m_apxAnimations.push_back(std::make_unique<Tolva_Animation>(static_cast<Tolva_Hierarchy_Skin const*>(nullptr)));
    }
    using ZT_Tagging_Neighbours::FindTarget;
    Target const* FindTarget(unsigned int uGuid) override
    {
        // The subtraction is unsigned, so one comparison rejects guids on both sides of the range:
        // 11149 wraps to 4294967295 and 11350 gives 200, and neither is below kuTags.
        unsigned int const u = uGuid - kuFirstGuid;
        return u < kuTags ? &m_rxWorld.axTargets[u] : nullptr;
    }
    bool GetLocalActorPosition(Tolva_Vector_3& rxOut) override
    {
        // The same origin that the plain loop and the floor use as xActor, so all rows measure the
        // same distances.
        rxOut = Tolva_Vector_3(0.0f, 0.0f, 0.0f);
        return true;
    }
    Game GetGame() override { return Game(); }
    float GetGameTimeStep() override { return 1.0f / 60.0f; }
    Tolva_Blueprint const* FindBlueprint(unsigned int, unsigned int) override { return nullptr; }
    // Fills pxOut in step with puGuids: slot u always belongs to guid u, even when that guid is
    // unknown. The caller must supply room for uCount entries.
    void GatherTagFacts(unsigned int const* puGuids, unsigned int uCount, TagFacts* pxOut) override
    {
        for (unsigned int u = 0; u < uCount; ++u)
        {
            unsigned int const uIndex = puGuids[u] - kuFirstGuid;
            TagFacts& rx = pxOut[u];
            // Resets the slot before the range check, so an unknown guid leaves default facts and
            // not those of an earlier call on a reused array.
            rx = TagFacts();
            if (uIndex >= kuTags)
                continue;
            Target const& rxTarget = m_rxWorld.axTargets[uIndex];
            rx.xPosition = rxTarget.xPosition;
            rx.fHealth = rxTarget.fHealth;
            rx.eKind = rxTarget.eKind;
            rx.bFound = true;
            rx.bRenderable = rxTarget.bRenderable;
        }
    }
    // Appends to rxOut without clearing it, so the caller must empty it first. Unknown guids are
    // skipped, which means the output can be shorter than the requests and its indices need not
    // match theirs.
    void ListSilhouettes(SilhouetteRequest const* pxRequests, unsigned int uCount, std::vector<SilhouetteDraw>& rxOut) override
    {
        for (unsigned int u = 0; u < uCount; ++u)
        {
            unsigned int const uIndex = pxRequests[u].uGuid - kuFirstGuid;
            if (uIndex >= kuTags)
                continue;
            SilhouetteDraw& rxDraw = rxOut.emplace_back();
            // A borrowed pointer: the animation stays owned by m_apxAnimations.
            rxDraw.pxAnimation = m_apxAnimations[uIndex].get();
            rxDraw.xCentre = m_rxWorld.axTargets[uIndex].xPosition;
            rxDraw.xExtents = m_rxWorld.axExtents[uIndex];
            rxDraw.uColour = pxRequests[u].uColour;
        }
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
    // Hands out the address of a member, which is why ReleaseSilhouetteEffect has nothing to free.
    ZT_MeshRenderEffect_Silhouette* CreateSilhouetteEffect() override { return &m_xEffect; }
    void ReleaseSilhouetteEffect(ZT_MeshRenderEffect_Silhouette*) override {}
    // Counts instead of drawing, which gives the cull a result that the benchmark can observe.
    void DrawSilhouettes(ZT_MeshRenderEffect_Silhouette&, SilhouetteDraw const*, unsigned int uCount) override { m_uDrawn += uCount; }
    unsigned int m_uDrawn = 0;

private:
    World const& m_rxWorld;
    std::vector<std::unique_ptr<Tolva_Animation>> m_apxAnimations;
    BenchEffect m_xEffect;
};

// Mode: 0 both, 1 the tag pass alone, 2 the silhouette pass alone.
template <int kiMode>
void BM_TaggingSystem(benchmark::State& rxState)
{
    World xWorld;
    BenchNeighbours xN(xWorld);
    // Installed before the system is built, and removed only after the inner scope has destroyed
    // the system, so xN is in place for the system's whole life.
    ZT_Tagging_Neighbours::Set(&xN);
    {
        ZT_Actor_Tagging_System xSystem(11120);
        for (unsigned int u = 0; u < kuTags; ++u)
            xSystem.AddTag(kuFirstGuid + u, 11120, false, true, true, false);
        // Large enough that no tag runs out during the run, so each iteration meets the same 200
        // tags.
        for (ZT_Tag* pxTag : ZT_Tag::GetList())
            pxTag->SetRemainingTime(1e9f);
        // Both state changes happen before timing starts. In mode 2 these are the only
        // UpdateCurrentTags calls made here.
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
    // xN is a local, so the pointer to it must not stay installed after this function returns.
    ZT_Tagging_Neighbours::Set(nullptr);
}
BENCHMARK(BM_TaggingSystem<0>)->Name("BM_TaggingSystem");
BENCHMARK(BM_TaggingSystem<1>)->Name("BM_TaggingSystem_UpdateCurrentTags");
BENCHMARK(BM_TaggingSystem<2>)->Name("BM_TaggingSystem_SilhouetteCull");

struct PlainTag
{
    unsigned int uTarget;
    // 1 at the start, 2 once the target's health is zero or less, 3 when the time has run out or
    // the target is unknown.
    unsigned int uState;
    float fRemaining;
    float fDistance;
};

template <int kiMode>
void BM_PlainTagLoop(benchmark::State& rxState)
{
    World xWorld;
    std::vector<PlainTag> axTags;
    // Tags take their targets from the highest guid down: the first gets 11349 and the last 11150.
    // The floor uses the same order.
    for (unsigned int u = 0; u < kuTags; ++u)
        axTags.push_back({kuFirstGuid + kuTags - 1 - u, 1, 1e9f, 1e30f});
    unsigned int uDrawn = 0;
    float const fStep = 1.0f / 60.0f;
    for (auto _ : rxState)
    {
        Tolva_Vector_3 const xActor(0.0f, 0.0f, 0.0f);
        for (PlainTag& rxTag : axTags)
        {
            // kiMode is a template constant, so this leaves the loop at the first tag and mode 2
            // does no tag work.
            if (kiMode == 2)
                break;
            // Floats near 1e9 are 64 apart, so taking away 1/60 rounds back to the same value. The
            // subtraction is still carried out, but the tag never expires however many iterations
            // run.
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
            // For target 0 at (-30, 0, -10) this is the square root of 900 + 100, about 31.6.
            rxTag.fDistance = std::sqrt(xDelta.Dot(xDelta));
            if (rxTarget.fHealth <= 0.0f)
                rxTag.uState = 2;
        }
        for (PlainTag const& rxTag : axTags)
        {
            if (kiMode == 1)
                break;
            // Needs no range check, since the targets were built from 11150 to 11349 and u stays
            // within 0 to 199. Tags are culled whatever their uState.
            unsigned int const u = rxTag.uTarget - kuFirstGuid;
            if (ZT_Actor_Tagging_System::IsBoxInView(xWorld.axTargets[u].xPosition, xWorld.axExtents[u], xWorld.axNormals, xWorld.afDistances))
                ++uDrawn;
        }
        // Lets the tag storage escape to code the compiler cannot see into, so that the stored
        // distances and states count as used.
        benchmark::DoNotOptimize(axTags.data());
        benchmark::DoNotOptimize(uDrawn);
    }
}
BENCHMARK(BM_PlainTagLoop<0>)->Name("BM_PlainTagLoop");
BENCHMARK(BM_PlainTagLoop<1>)->Name("BM_PlainTagLoop_UpdateCurrentTags");
BENCHMARK(BM_PlainTagLoop<2>)->Name("BM_PlainTagLoop_SilhouetteCull");

// The floor: what the tags' own shape asks for alone, with no tag logic.
// Each tag is its own polymorphic object, reached through a pointer, whose
// state update and IsDead are virtual (one call each for a final kind);
// the targets' facts come from one batch call into a contiguous array, and
// the silhouette pass asks each tag ShowSilhouette and its colour (two
// virtual calls), lists the boxes through one batch call, culls them and
// hands the kept ones over in one call.
class FloorTag
{
public:
    // Virtual because the tags are owned, and so deleted, through pointers to this base class.
    virtual ~FloorTag() = default;
    virtual void UpdateState(ZT_Tagging_Neighbours::TagFacts const& rxFacts, Tolva_Vector_3 const& rxActor, float fStep) = 0;
    virtual bool ShowSilhouette() const = 0;
    virtual unsigned int GetSilhouetteColour1() const { return 0xFFFFFFFFu; }
    unsigned int m_uTarget = 0;
    unsigned int m_uState = 1;
    float m_fRemaining = 1e9f;
    float m_fDistance = 1e30f;
};

class FloorActorTag final : public FloorTag
{
public:
    // Tests bFound first, so the default health of a missing target is not taken for a death.
    bool IsDead(ZT_Tagging_Neighbours::TagFacts const& rxFacts) const { return rxFacts.bFound && rxFacts.fHealth <= 0.0f; }
    void UpdateState(ZT_Tagging_Neighbours::TagFacts const& rxFacts, Tolva_Vector_3 const& rxActor, float fStep) override
    {
        m_fRemaining -= fStep;
        if (m_fRemaining <= 0.0f)
        {
            m_uState = 3;
            return;
        }
        // A missing target leaves the last distance as it was.
        if (rxFacts.bFound)
        {
            Tolva_Vector_3 const xDelta = rxFacts.xPosition - rxActor;
            m_fDistance = std::sqrt(xDelta.Dot(xDelta));
        }
        // A found target with no health left gives state 2, a missing one state 3; a living one
        // leaves the state alone.
        if (IsDead(rxFacts))
            m_uState = 2;
        else if (!rxFacts.bFound)
            m_uState = 3;
    }
    bool ShowSilhouette() const override { return true; }
};

template <int kiMode>
void BM_TagFloor(benchmark::State& rxState)
{
    World xWorld;
    BenchNeighbours xN(xWorld);
    std::vector<std::unique_ptr<FloorTag>> apxTags;
    // Index u means the same tag in apxTags, auGuids and axFacts, which lets one batch call serve
    // all tags.
    std::vector<unsigned int> auGuids;
    for (unsigned int u = 0; u < kuTags; ++u)
    {
        apxTags.push_back(std::make_unique<FloorActorTag>());
        apxTags.back()->m_uTarget = kuFirstGuid + kuTags - 1 - u;
        auGuids.push_back(apxTags.back()->m_uTarget);
    }
    // Sized in advance, because GatherTagFacts writes through a bare pointer and cannot grow it.
    std::vector<ZT_Tagging_Neighbours::TagFacts> axFacts(kuTags);
    std::vector<ZT_Tagging_Neighbours::SilhouetteRequest> axRequests;
    std::vector<ZT_Tagging_Neighbours::SilhouetteDraw> axDraws;
    BenchEffect xEffect;
    // The batch calls go through the base class, as calls to an interface, and not to the known
    // concrete type.
    ZT_Tagging_Neighbours& rxN = xN;
    for (auto _ : rxState)
    {
        Tolva_Vector_3 const xActor(0.0f, 0.0f, 0.0f);
        if (kiMode != 2)
        {
            rxN.GatherTagFacts(auGuids.data(), kuTags, axFacts.data());
            for (unsigned int u = 0; u < kuTags; ++u)
                apxTags[u]->UpdateState(axFacts[u], xActor, 1.0f / 60.0f);
        }
        if (kiMode != 1)
        {
            axRequests.clear();
            for (unsigned int u = 0; u < kuTags; ++u)
                if (apxTags[u]->ShowSilhouette())
                    axRequests.push_back({auGuids[u], apxTags[u]->GetSilhouetteColour1()});
            // Without this the draws of earlier iterations would pile up, as ListSilhouettes only
            // appends. Clearing keeps the capacity, so later iterations reuse the memory.
            axDraws.clear();
            rxN.ListSilhouettes(axRequests.data(), static_cast<unsigned int>(axRequests.size()), axDraws);
            unsigned int uKept = 0;
            // Packs the kept draws to the front in place. uKept never passes u, so no unread entry
            // is overwritten: if only draws 0 and 2 are in view, they end in slots 0 and 1 and
            // uKept is 2. The vector keeps its size, so uKept tells DrawSilhouettes where to stop.
            for (unsigned int u = 0; u < axDraws.size(); ++u)
                if (ZT_Actor_Tagging_System::IsBoxInView(axDraws[u].xCentre, axDraws[u].xExtents, xWorld.axNormals, xWorld.afDistances))
                    axDraws[uKept++] = axDraws[u];
            rxN.DrawSilhouettes(xEffect, axDraws.data(), uKept);
        }
        benchmark::DoNotOptimize(apxTags.data());
        benchmark::DoNotOptimize(xN.m_uDrawn);
    }
}
BENCHMARK(BM_TagFloor<0>)->Name("BM_TagFloor");
BENCHMARK(BM_TagFloor<1>)->Name("BM_TagFloor_UpdateCurrentTags");
BENCHMARK(BM_TagFloor<2>)->Name("BM_TagFloor_SilhouetteCull");
} // namespace

// Defines main, so it has to stand outside the unnamed namespace.
BENCHMARK_MAIN();
