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

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <memory>
#include <vector>

namespace
{
constexpr unsigned int kuContainers = 1000;
constexpr unsigned int kuCollections = 3;
constexpr unsigned int kuMeshes = 11;
// Dealt out by d % kuCollections, ten calls give collection 0 four of them and collections 1 and 2
// three each.
constexpr unsigned int kuDamageCalls = 10;
constexpr unsigned int kuHalf = Tolva_GetHashID("half");
constexpr unsigned int kuBroken = Tolva_GetHashID("broken");
constexpr unsigned int kuOn = Tolva_ContainerStateHash::kuOn;
constexpr unsigned int kuOff = Tolva_ContainerStateHash::kuOff;

// The definition is registered while still empty; callers fill in children, states and health
// through the returned pointer, which has to be done before an instance is made from it.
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
        // The hashes pushed here must match those the collections are added under further down:
        // 10, 11 and 12.
        pxRoot->GetChildren().push_back(10u + c);
        xHalf.GetChildEntries().push_back({10u + c, kuHalf, 0});
    }
    // push_back stores a copy, so the child entries have to be in xHalf by now; later additions to
    // the local would not reach the root.
    pxRoot->GetStateMachine().GetStates().push_back(xHalf);
    // One health and eleven mesh definitions serve all three collections, while each container
    // gets its own parts: 1 root + 3 collections + 3 * 12 = 40.
    auto* const pxHealth = Add<Tolva_Container_Health>(K::kuHealth, 100u);
    pxHealth->m_fInitialHealth = pxHealth->m_fMaxHealth = 100.0f;
    for (unsigned int m = 0; m < kuMeshes; ++m)
        Add<Tolva_Container_Mesh>(K::kuMesh, 200u + m);
    for (unsigned int c = 0; c < kuCollections; ++c)
    {
        auto* const pxCollection = Add<Tolva_Container_Collection>(K::kuCollection, 10u + c);
        // Health goes in ahead of the meshes. Child order counts: the digest walks the children in
        // order, and the entity row addresses the health part by its id.
        pxCollection->GetChildren().push_back(100u);
        Tolva_ContainerState xHalfHere(kuHalf);
        Tolva_ContainerState xBroken(kuBroken);
        xHalfHere.GetChildEntries().push_back({100u, kuOn, 0});
        xBroken.GetChildEntries().push_back({100u, kuOn, 0});
        for (unsigned int m = 0; m < kuMeshes; ++m)
        {
            pxCollection->GetChildren().push_back(200u + m);
            // 11 / 2 is 5, so "half" lists meshes 200..204, while "broken" lists the odd ones:
            // 201, 203, 205, 207 and 209. ApplyPlainState and FloorCollection::Switch repeat both
            // rules and must change with them.
            if (m < kuMeshes / 2)
                xHalfHere.GetChildEntries().push_back({200u + m, kuOn, 0});
            if (m % 2)
                xBroken.GetChildEntries().push_back({200u + m, kuOn, 0});
        }
        // Hangs "broken" on the "half" state alone, so a collection that is "on" has no override
        // here, however low its health. With a maximum of 100, the threshold of 50 is the same
        // number in points and in percent.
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

// What a run leaves behind, folded into one word: per part in tree order
// its off and forced-off bits, per collection its input state and override
// flags, per health part its value. Speed work on the tree must leave it
// unchanged (kuExpectedDigest, taken from the tree before any of it).
struct Digest
{
    // Folds in the word's four bytes, lowest first, in the FNV-1a manner (xor, then multiply).
    // Taking them by shifts makes the result independent of the machine's byte order, and the
    // multiplication makes the order of the words count.
    void Add(uint32_t uWord)
    {
        for (int i = 0; i < 4; ++i)
        {
            m_uValue ^= (uWord >> (8 * i)) & 0xFFu;
            m_uValue *= 1099511628211ull;
        }
    }
    void Add(Tolva_ServerContainerInstance const& rxPart)
    {
        Add(rxPart.GetUniqueID());
        // Masked to two flags, so that other bits of the flag word can change without disturbing
        // the digest.
        Add(rxPart.GetFlags() & (Tolva_ServerContainerInstance::kuFlagOff | Tolva_ServerContainerInstance::kuFlagForcedOff));
        if (rxPart.GetClassification() == Tolva_ContainerClass::kuHealth)
        {
            float const fHealth = static_cast<Tolva_ServerContainerInstance_Health const&>(rxPart).GetHealth();
            uint32_t uBits = 0;
            // The raw bits are compared, not a rounded value: the smallest difference in the
            // arithmetic shows, and even 0.0 and -0.0 count as different.
            std::memcpy(&uBits, &fHealth, sizeof uBits);
            Add(uBits);
        }
        // Leaves and health parts stop here; the cast below is valid for collections alone.
        if (rxPart.GetClassification() != Tolva_ContainerClass::kuCollection)
            return;
        auto const& rxCollection = static_cast<Tolva_ServerContainerInstance_Collection const&>(rxPart);
        Tolva_Container_InputStateWithOverride const& rxState = rxCollection.GetInputStateWithOverride();
        // The count goes in ahead of the hashes, so that lists of different lengths can't run into
        // the words that follow them.
        Add(rxState.m_xState.GetCount());
        for (unsigned int u = 0; u < rxState.m_xState.GetCount(); ++u)
            Add(rxState.m_xState.GetHash(u));
        Add(rxState.m_uOverrideFlags);
        for (Tolva_ServerContainerInstance const* const pxChild : rxCollection.GetChildren())
            if (pxChild)
                Add(*pxChild);
    }
    uint64_t m_uValue = 14695981039346656037ull;
};
// Frames 0..100, 50 of them "half"; the last is even and leaves the roots "on".
constexpr unsigned int kuDigestFrames = 101;
// Belongs to this exact scene: a change to the container count, the definitions, the damage
// amounts or the frame count calls for a new value as much as a change in the tree's behaviour
// does.
constexpr uint64_t kuExpectedDigest = 0x6da883764e09ec25ull;

// Owns the roots; m_xCollections and m_xHealth are plain pointers into those trees, kept flat so
// that container u's collection c is at u * kuCollections + c. The constructor and destructor set
// up and tear down global systems, so two scenes must not be alive at once.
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
                // The cast holds because AddDefinitions gives the root nothing but collections as
                // children. They are looked up after Initialise and the first ChangeState.
                auto* const pxChild = static_cast<Tolva_ServerContainerInstance_Collection*>(pxCollection->GetChildren()[c]);
                m_xCollections.push_back(pxChild);
                m_xHealth.push_back(pxChild->FindHealth(false));
            }
            // Moves the owning pointer, not the part, so the pointers gathered above stay valid,
            // also when the vector grows.
            m_xRoots.push_back(std::move(pxRoot));
        }
    }
    ~Trees()
    {
        // Instances go first, before the definitions they were made from and the systems below
        // them are taken down.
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
                // Must be read before ApplyDamage, as the threshold test needs the health on both
                // sides of the call.
                float const fBefore = pxHealth->GetHealthPercent();
                // Damage and healing in turn, so health keeps crossing 50 %.
                if (pxHealth->ApplyDamage(d % 2 ? -30.0f : 30.0f) && m_xCollections[c]->HasDamageOverrideChanged(fBefore, pxHealth->GetHealthPercent()))
                    m_xCollections[c]->ChangeState(m_xCollections[c]->GetInputState(), nullptr);
            }
        }
    }

    uint64_t GetDigest() const
    {
        Digest xDigest;
        for (auto const& rxRoot : m_xRoots)
            xDigest.Add(*rxRoot);
        return xDigest.m_uValue;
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
            // The state is set before the instance is created, the other way round from Trees, yet
            // both scenes have to reach the same digest.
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
                // Collections 0, 1 and 2 give the ids 257, 513 and 769: the collection's place
                // counted from 1, times 256, plus 1 for the health part, its first child.
                unsigned int const uHealthID = (d % kuCollections + 1u) * 256u + 1u;
                rxEntity->ApplyDamage(xOutput, {d % 2 ? -30.0f : 30.0f, Tolva_Vector_3()}, uHealthID, false);
            }
        }
    }

    uint64_t GetDigest() const
    {
        Digest xDigest;
        for (auto const& rxEntity : m_xEntities)
            if (rxEntity->GetRoot())
                xDigest.Add(*rxEntity->GetRoot());
        return xDigest.m_uValue;
    }

    std::vector<std::unique_ptr<Tolva_ServerEntity_Container>> m_xEntities;
};

// A fresh scene run for a fixed number of frames must leave what it always
// left: the same frame through the tree and through the entities.
template <class S>
bool CheckDigest(benchmark::State& rxState, char const* pcWhat)
{
    uint64_t uDigest = 0;
    {
        // The inner block ends the scene before the caller builds the one it times, since both use
        // the same global systems. All of this runs ahead of the timing loop and isn't measured.
        S xScene;
        for (unsigned int u = 0; u < kuDigestFrames; ++u)
            xScene.Frame(u);
        uDigest = xScene.GetDigest();
    }
    if (uDigest == kuExpectedDigest)
        return true;
    // Static, so the text is still there after the return. The casts below fit %llx whichever type
    // uint64_t is.
    static char s_acError[160];
    std::snprintf(s_acError, sizeof s_acError, "%s: digest 0x%016llx after %u frames, expected 0x%016llx", pcWhat,
                  static_cast<unsigned long long>(uDigest), kuDigestFrames, static_cast<unsigned long long>(kuExpectedDigest));
    rxState.SkipWithError(s_acError);
    return false;
}

// The same work over plain structs: per part an on flag; per collection its
// state, health and the meshes its states switch on.
struct PlainCollection
{
    unsigned int uState = kuOn;
    float fHealth = 100.0f;
    bool bHealthOn = true;
    // All false until the first ApplyPlainState, even though uState starts as "on"; each frame
    // applies a state before it deals damage.
    bool abMeshOn[kuMeshes] = {};
};
struct PlainContainer
{
    unsigned int uState = kuOn;
    bool bOn = true;
    PlainCollection axCollections[kuCollections];
};

// Keeps the state asked for in uState and uses the effective one just for the switches, so a
// collection can return from "broken" to "half" once its health recovers. At health 40, "half"
// becomes "broken" and meshes 1, 3, 5, 7 and 9 are on; at 70 it is meshes 0..4. Exactly 50 counts
// as broken.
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
    if (!CheckDigest<Trees>(rxState, "tree"))
        return;
    Trees xTrees;
    unsigned int uFrame = 0;
    for (auto _ : rxState)
        xTrees.Frame(uFrame++);
    rxState.SetItemsProcessed(static_cast<int64_t>(rxState.iterations()) * kuContainers);
}

void BM_ServerContainerEntities(benchmark::State& rxState)
{
    if (!CheckDigest<Entities>(rxState, "entities"))
        return;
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
                // A positive amount lowers health. In "half", 70 - 30 = 40 crosses 50 and the
                // state is applied again; at 100, an amount of -30 gives 130, is clamped back to
                // 100 and counts as no change.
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
    // Items are containers in all four rows, so their rates compare directly.
    rxState.SetItemsProcessed(static_cast<int64_t>(rxState.iterations()) * kuContainers);
}
// The floor: the same propagation over a tree of separately allocated parts
// reached through virtual calls (what any tree of parts pays), with the
// state of each collection resolved per child but no state machine, input
// states, overrides or masks.
struct FloorPart
{
    // Virtual because collections are destroyed through unique_ptr<FloorPart>.
    virtual ~FloorPart() = default;
    virtual void Switch(unsigned int uState) { bOn = uState != kuOff; }
    bool bOn = true;
};
struct FloorCollection : FloorPart
{
    // The parameter hides the member uState, which this doesn't set: the caller stores it first,
    // for the threshold test that follows damage.
    void Switch(unsigned int uState) override
    {
        FloorPart::Switch(uState);
        unsigned int const uEffective = uState == kuHalf && fHealth <= 50.0f ? kuBroken : uState;
        for (size_t m = 0; m < xChildren.size(); ++m)
        {
            // Child 0 is the health part and stays on; mesh numbers are m - 1. Testing m == 0
            // first keeps that unsigned subtraction from wrapping. In "half", children 1..5 are
            // meshes 0..4.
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
            // One more than the meshes, for the health part in place 0.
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
            // Names the base version on purpose of effect: the root is a FloorCollection too, and
            // its own Switch would take its first collection for a health part and hand down "on"
            // or "off", never "half". The loop below passes the state on instead.
            rxRoot->FloorPart::Switch(uState);
            for (auto& rxChild : rxRoot->xChildren)
            {
                auto& rxCollection = static_cast<FloorCollection&>(*rxChild);
                rxCollection.uState = uState;
                rxCollection.Switch(uState);
            }
            for (unsigned int d = 0; d < kuDamageCalls; ++d)
            {
                // The cast is valid as the root's children were all built as FloorCollection.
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

// An iteration is one frame of all 1,000 containers, so a microsecond in these rows is a
// nanosecond per container.
BENCHMARK(BM_ServerContainers)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ServerContainerEntities)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PlainStructs)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PartsFloor)->Unit(benchmark::kMicrosecond);
BENCHMARK_MAIN();
