// 1,000 server container trees of 40 parts on three levels (a root, three
// collections, each with a health part and eleven meshes): per frame each
// container changes state once (the root toggles between "on" and "half",
// which switches off the second half of every collection's meshes) and
// takes ten damage calls on its health parts (clamped to 0..max; a health
// crossing its collection's damage threshold sends the collection through
// its state machine again). The baseline does the same propagation and
// clamping over a std::vector of plain structs; the floor row does it over
// a tree of separately allocated parts reached through virtual calls. The
// entity row does the frame through the server container entity's own
// ChangeState and ApplyDamage (health messages off), as game code calls it.
// Run pinned: taskset -c 8-9 build/bench/Bench/bench_server_container --benchmark_repetitions=3
#include "Tolva/Independent/Core/Tolva_ClassifiedList_System.h"
#include "Tolva/Independent/Entity/Container/Tolva_ContainerRegistry.h"
#include "Tolva/Independent/Entity/Container/Tolva_Container_PhysicalParts.h"
#include "Tolva/Independent/Entity/Container/Tolva_Container_System.h"
#include "Tolva/Independent/Entity/Container/Tolva_Container_VisualParts.h"
#include "Tolva/Independent/Entity/Container/Tolva_ServerContainerInstance.h"
#include "Tolva/Independent/Entity/Container/Tolva_ServerEntity_Container.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

namespace
{
constexpr unsigned int kuContainers = 1000;
constexpr unsigned int kuCollections = 3;
constexpr unsigned int kuMeshes = 11;
constexpr unsigned int kuDamageCalls = 10;
constexpr unsigned int kuHalf = Tolva_GetHashID("half");
constexpr unsigned int kuBroken = Tolva_GetHashID("broken");
constexpr unsigned int kuOn = Tolva_ContainerStateHash::kuOn;
constexpr unsigned int kuOff = Tolva_ContainerStateHash::kuOff;

template <class T>
T* Add(unsigned int uClassification, unsigned int uHash)
{
    T* const pxDefinition = new T;
    pxDefinition->SetClassification(uClassification);
    pxDefinition->SetContainerHash(uHash);
    Tolva_Container_System::AddContainer(pxDefinition);
    return pxDefinition;
}

// Root 1 -> collections 10..12 -> health 100 + meshes 200..210 each.
void AddDefinitions()
{
    namespace K = Tolva_ContainerClass;
    auto* const pxRoot = Add<Tolva_Container_Collection>(K::kuCollection, 1u);
    Tolva_ContainerState xHalf(kuHalf);
    for (unsigned int c = 0; c < kuCollections; ++c)
    {
        pxRoot->GetChildren().push_back(10u + c);
        xHalf.GetChildEntries().push_back({10u + c, kuHalf, 0});
    }
    pxRoot->GetStateMachine().GetStates().push_back(xHalf);
    auto* const pxHealth = Add<Tolva_Container_Health>(K::kuHealth, 100u);
    pxHealth->m_fInitialHealth = pxHealth->m_fMaxHealth = 100.0f;
    for (unsigned int m = 0; m < kuMeshes; ++m)
        Add<Tolva_Container_Mesh>(K::kuMesh, 200u + m);
    for (unsigned int c = 0; c < kuCollections; ++c)
    {
        auto* const pxCollection = Add<Tolva_Container_Collection>(K::kuCollection, 10u + c);
        pxCollection->GetChildren().push_back(100u);
        Tolva_ContainerState xHalfHere(kuHalf);
        Tolva_ContainerState xBroken(kuBroken);
        xHalfHere.GetChildEntries().push_back({100u, kuOn, 0});
        xBroken.GetChildEntries().push_back({100u, kuOn, 0});
        for (unsigned int m = 0; m < kuMeshes; ++m)
        {
            pxCollection->GetChildren().push_back(200u + m);
            if (m < kuMeshes / 2)
                xHalfHere.GetChildEntries().push_back({200u + m, kuOn, 0});
            if (m % 2)
                xBroken.GetChildEntries().push_back({200u + m, kuOn, 0});
        }
        xHalfHere.GetDamageOverrides().push_back({kuBroken, 50.0f});
        pxCollection->GetStateMachine().GetStates() = {xHalfHere, xBroken};
    }
}

Tolva_Container_InputState Single(unsigned int uHash)
{
    Tolva_Container_InputState xState;
    xState.SetHash(0, uHash);
    return xState;
}

struct Trees
{
    Trees()
    {
        Tolva_ClassifiedList_System::Initialise();
        Tolva_ContainerRegistry::UnregisterAllClasses();
        AddDefinitions();
        for (unsigned int u = 0; u < kuContainers; ++u)
        {
            std::unique_ptr<Tolva_ServerContainerInstance> pxRoot(Tolva_Container_System::CreateServerInstance(1u, &m_xInterface, nullptr));
            pxRoot->SetUniqueID(0);
            Tolva_ServerContainerInstance_Properties xProperties;
            pxRoot->Initialise(nullptr, xProperties);
            pxRoot->ChangeState(Single(kuOn), nullptr);
            auto* const pxCollection = static_cast<Tolva_ServerContainerInstance_Collection*>(pxRoot.get());
            for (unsigned int c = 0; c < kuCollections; ++c)
            {
                auto* const pxChild = static_cast<Tolva_ServerContainerInstance_Collection*>(pxCollection->GetChildren()[c]);
                m_xCollections.push_back(pxChild);
                m_xHealth.push_back(pxChild->FindHealth(false));
            }
            m_xRoots.push_back(std::move(pxRoot));
        }
    }
    ~Trees()
    {
        m_xRoots.clear();
        Tolva_Container_System::Reset();
        Tolva_ContainerRegistry::UnregisterAllClasses();
        Tolva_ClassifiedList_System::Shutdown();
    }

    void Frame(unsigned int uFrame)
    {
        Tolva_Container_InputState const xState = Single(uFrame % 2 ? kuHalf : kuOn);
        for (unsigned int u = 0; u < kuContainers; ++u)
        {
            m_xRoots[u]->ChangeState(xState, nullptr);
            for (unsigned int d = 0; d < kuDamageCalls; ++d)
            {
                unsigned int const c = u * kuCollections + d % kuCollections;
                Tolva_ServerContainerInstance_Health* const pxHealth = m_xHealth[c];
                float const fBefore = pxHealth->GetHealthPercent();
                // Damage and healing in turn, so health keeps crossing 50 %.
                if (pxHealth->ApplyDamage(d % 2 ? -30.0f : 30.0f) && m_xCollections[c]->HasDamageOverrideChanged(fBefore, pxHealth->GetHealthPercent()))
                    m_xCollections[c]->ChangeState(m_xCollections[c]->GetInputState(), nullptr);
            }
        }
    }

    Tolva_ServerContainerInstance_Interface m_xInterface;
    std::vector<std::unique_ptr<Tolva_ServerContainerInstance>> m_xRoots;
    std::vector<Tolva_ServerContainerInstance_Collection*> m_xCollections;
    std::vector<Tolva_ServerContainerInstance_Health*> m_xHealth;
};

// The same frame through the entities: the container's input state, and
// damage by the unique id of each collection's health part.
struct Entities
{
    Entities()
    {
        Tolva_ClassifiedList_System::Initialise();
        Tolva_ContainerRegistry::UnregisterAllClasses();
        AddDefinitions();
        for (unsigned int u = 0; u < kuContainers; ++u)
        {
            auto pxEntity = std::make_unique<Tolva_ServerEntity_Container>(50000u + u);
            pxEntity->SetContainerHash(1u);
            pxEntity->ChangeState(Single(kuOn), false);
            pxEntity->CreateInstance(true);
            m_xEntities.push_back(std::move(pxEntity));
        }
    }
    ~Entities()
    {
        m_xEntities.clear();
        Tolva_Container_System::Reset();
        Tolva_ContainerRegistry::UnregisterAllClasses();
        Tolva_ClassifiedList_System::Shutdown();
    }

    void Frame(unsigned int uFrame)
    {
        Tolva_Container_InputState const xState = Single(uFrame % 2 ? kuHalf : kuOn);
        Tolva_Container_ApplyDamageOutput xOutput;
        for (auto& rxEntity : m_xEntities)
        {
            rxEntity->ChangeState(xState, false);
            for (unsigned int d = 0; d < kuDamageCalls; ++d)
            {
                unsigned int const uHealthID = (d % kuCollections + 1u) * 256u + 1u;
                rxEntity->ApplyDamage(xOutput, {d % 2 ? -30.0f : 30.0f, Tolva_Vector_3()}, uHealthID, false);
            }
        }
    }

    std::vector<std::unique_ptr<Tolva_ServerEntity_Container>> m_xEntities;
};

// The same work over plain structs: per part an on flag; per collection its
// state, health and the meshes its states switch on.
struct PlainCollection
{
    unsigned int uState = kuOn;
    float fHealth = 100.0f;
    bool bHealthOn = true;
    bool abMeshOn[kuMeshes] = {};
};
struct PlainContainer
{
    unsigned int uState = kuOn;
    bool bOn = true;
    PlainCollection axCollections[kuCollections];
};

void ApplyPlainState(PlainCollection& rxCollection, unsigned int uState)
{
    rxCollection.uState = uState;
    unsigned int const uEffective = uState == kuHalf && rxCollection.fHealth <= 50.0f ? kuBroken : uState;
    rxCollection.bHealthOn = uEffective != kuOff;
    for (unsigned int m = 0; m < kuMeshes; ++m)
        rxCollection.abMeshOn[m] = uEffective == kuOn || (uEffective == kuHalf && m < kuMeshes / 2) || (uEffective == kuBroken && (m % 2));
}

void BM_ServerContainers(benchmark::State& rxState)
{
    Trees xTrees;
    unsigned int uFrame = 0;
    for (auto _ : rxState)
        xTrees.Frame(uFrame++);
    rxState.SetItemsProcessed(static_cast<int64_t>(rxState.iterations()) * kuContainers);
}

void BM_ServerContainerEntities(benchmark::State& rxState)
{
    Entities xEntities;
    unsigned int uFrame = 0;
    for (auto _ : rxState)
        xEntities.Frame(uFrame++);
    rxState.SetItemsProcessed(static_cast<int64_t>(rxState.iterations()) * kuContainers);
}

void BM_PlainStructs(benchmark::State& rxState)
{
    std::vector<PlainContainer> xContainers(kuContainers);
    unsigned int uFrame = 0;
    for (auto _ : rxState)
    {
        unsigned int const uState = uFrame++ % 2 ? kuHalf : kuOn;
        for (PlainContainer& rxContainer : xContainers)
        {
            rxContainer.uState = uState;
            for (PlainCollection& rxCollection : rxContainer.axCollections)
                ApplyPlainState(rxCollection, uState);
            for (unsigned int d = 0; d < kuDamageCalls; ++d)
            {
                PlainCollection& rxCollection = rxContainer.axCollections[d % kuCollections];
                bool const bWasBroken = rxCollection.fHealth <= 50.0f;
                float fHealth = rxCollection.fHealth - (d % 2 ? -30.0f : 30.0f);
                fHealth = fHealth < 0.0f ? 0.0f : (fHealth > 100.0f ? 100.0f : fHealth);
                bool const bChanged = fHealth != rxCollection.fHealth;
                rxCollection.fHealth = fHealth;
                if (bChanged && rxCollection.uState == kuHalf && bWasBroken != (fHealth <= 50.0f))
                    ApplyPlainState(rxCollection, rxCollection.uState);
            }
        }
        benchmark::DoNotOptimize(xContainers.data());
    }
    rxState.SetItemsProcessed(static_cast<int64_t>(rxState.iterations()) * kuContainers);
}
// The floor: the same propagation over a tree of separately allocated parts
// reached through virtual calls (what any tree of parts pays), with the
// state of each collection resolved per child but no state machine, input
// states, overrides or masks.
struct FloorPart
{
    virtual ~FloorPart() = default;
    virtual void Switch(unsigned int uState) { bOn = uState != kuOff; }
    bool bOn = true;
};
struct FloorCollection : FloorPart
{
    void Switch(unsigned int uState) override
    {
        FloorPart::Switch(uState);
        unsigned int const uEffective = uState == kuHalf && fHealth <= 50.0f ? kuBroken : uState;
        for (size_t m = 0; m < xChildren.size(); ++m)
        {
            bool const bOn = m == 0 || uEffective == kuOn || (uEffective == kuHalf && m - 1 < kuMeshes / 2) ||
                             (uEffective == kuBroken && ((m - 1) % 2));
            xChildren[m]->Switch(bOn ? kuOn : kuOff);
        }
    }
    std::vector<std::unique_ptr<FloorPart>> xChildren;
    float fHealth = 100.0f;
    unsigned int uState = kuOn;
};

void BM_PartsFloor(benchmark::State& rxState)
{
    std::vector<std::unique_ptr<FloorCollection>> xRoots;
    for (unsigned int u = 0; u < kuContainers; ++u)
    {
        auto pxRoot = std::make_unique<FloorCollection>();
        for (unsigned int c = 0; c < kuCollections; ++c)
        {
            auto pxCollection = std::make_unique<FloorCollection>();
            for (unsigned int m = 0; m < kuMeshes + 1; ++m)
                pxCollection->xChildren.push_back(std::make_unique<FloorPart>());
            pxRoot->xChildren.push_back(std::move(pxCollection));
        }
        xRoots.push_back(std::move(pxRoot));
    }
    unsigned int uFrame = 0;
    for (auto _ : rxState)
    {
        unsigned int const uState = uFrame++ % 2 ? kuHalf : kuOn;
        for (auto& rxRoot : xRoots)
        {
            rxRoot->FloorPart::Switch(uState);
            for (auto& rxChild : rxRoot->xChildren)
            {
                auto& rxCollection = static_cast<FloorCollection&>(*rxChild);
                rxCollection.uState = uState;
                rxCollection.Switch(uState);
            }
            for (unsigned int d = 0; d < kuDamageCalls; ++d)
            {
                auto& rxCollection = static_cast<FloorCollection&>(*rxRoot->xChildren[d % kuCollections]);
                bool const bWasBroken = rxCollection.fHealth <= 50.0f;
                float fHealth = rxCollection.fHealth - (d % 2 ? -30.0f : 30.0f);
                fHealth = fHealth < 0.0f ? 0.0f : (fHealth > 100.0f ? 100.0f : fHealth);
                bool const bChanged = fHealth != rxCollection.fHealth;
                rxCollection.fHealth = fHealth;
                if (bChanged && rxCollection.uState == kuHalf && bWasBroken != (fHealth <= 50.0f))
                    rxCollection.Switch(rxCollection.uState);
            }
        }
        benchmark::DoNotOptimize(xRoots.data());
    }
    rxState.SetItemsProcessed(static_cast<int64_t>(rxState.iterations()) * kuContainers);
}
} // namespace

BENCHMARK(BM_ServerContainers)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ServerContainerEntities)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PlainStructs)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PartsFloor)->Unit(benchmark::kMicrosecond);
BENCHMARK_MAIN();
