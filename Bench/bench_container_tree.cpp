// A container's client instance tree of four levels and 256 parts (a root,
// 5 collections, 25 collections, 225 meshes): one iteration toggles the
// root between "on" and "half" (which switches off, and destroys, the
// second half of every lowest collection's meshes, or creates them again)
// and then makes a pruned render walk. The baseline, run next to it, is a
// plain recursive walk over a vector-of-structs tree making the same visits:
// the same parts switched (the switched-off leaves freed and allocated
// again), then a walk testing every on collection's box against the five
// camera planes and adding every on leaf to a render list. The floor row
// does, on the same plain tree, only the work a rebuild cannot skip (state
// look-ups, mesh-sized allocations, model transform and box, box unions,
// a plane test per part).
// Run pinned: taskset -c 6-7 build/bench/Bench/bench_container_tree --benchmark_repetitions=3
#include "Tolva/Independent/Animation/Tolva_Animation.h"
#include "Tolva/Independent/Camera/Tolva_Camera.h"
#include "Tolva/Independent/Core/Tolva_ClassifiedList_System.h"
#include "Tolva/Independent/Entity/Container/Tolva_ClientContainerInstance_Collection.h"
#include "Tolva/Independent/Entity/Container/Tolva_ClientContainerInstance_Mesh.h"
#include "Tolva/Independent/Entity/Container/Tolva_ContainerInterface_ClientInstance.h"
#include "Tolva/Independent/Entity/Container/Tolva_ContainerRegistry.h"
#include "Tolva/Independent/Entity/Container/Tolva_Container_System.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

namespace
{
constexpr unsigned int kuBranches = 5;
constexpr unsigned int kuLeaves = 9;
constexpr unsigned int kuHalf = Tolva_GetHashID("half");

// Models without cost: one shared object, a unit box at the origin, a
// render list that only counts.
class BenchModels : public Tolva_ContainerMeshAnimation
{
public:
    Tolva_Animation* Create(unsigned int, unsigned int) override { return &m_xShared; }
    void Destroy(Tolva_Animation*) override {}
    unsigned int CreateController(Tolva_Animation&, int, unsigned int, int, float) override { return 0; }
    bool HasController(Tolva_Animation const&, unsigned int) const override { return false; }
    float GetControllerTime(Tolva_Animation const&, unsigned int) const override { return 0.0f; }
    void SetControllerTime(Tolva_Animation&, unsigned int, float) override {}
    int GetControllerState(Tolva_Animation const&, unsigned int) const override { return 0; }
    void SetControllerState(Tolva_Animation&, unsigned int, int) override {}
    float GetTimeUntilFinished(Tolva_Animation const&, unsigned int) const override { return 1e30f; }
    void Update(Tolva_Animation&, float) override {}
    bool GetCoarseBoundingBox(Tolva_Animation const&, Tolva_Bounding_Box& rxBox) const override
    {
        rxBox = Tolva_Bounding_Box(-1, 1, -1, 1, -1, 1);
        return true;
    }
    bool GetCoarseBoundingSphere(Tolva_Animation const&, float&, Tolva_Vector_3&) const override { return false; }
    void AddToRenderList(Tolva_Animation&, unsigned int) override { ++m_uRendered; }
    bool LOSTest(Tolva_Animation&, Tolva_LOS_InputData const*, Tolva_LOS_OutputData*) override { return false; }
    bool HasMarker(Tolva_Animation const&, unsigned int) const override { return false; }
    bool GetMarkerLocation(Tolva_Animation const&, unsigned int, Tolva_Vector_3&, Tolva_Matrix_3x3&) const override { return false; }

    Tolva_Animation m_xShared;
    unsigned int m_uRendered = 0;
};

template <class T>
T* Add(unsigned int uClassification, unsigned int uHash)
{
    T* const pxDefinition = new T;
    pxDefinition->SetClassification(uClassification);
    pxDefinition->SetContainerHash(uHash);
    Tolva_Container_System::AddContainer(pxDefinition);
    return pxDefinition;
}

// Collections pass "half" down; the lowest ones turn on only their first
// meshes with it.
void Define()
{
    namespace K = Tolva_ContainerClass;
    unsigned int uNext = 2;
    auto* const pxRoot = Add<Tolva_Container_Collection>(K::kuCollection, 1u);
    Tolva_ContainerState xRootHalf(kuHalf);
    for (unsigned int a = 0; a < kuBranches; ++a)
    {
        unsigned int const uMid = uNext++;
        pxRoot->GetChildren().push_back(uMid);
        xRootHalf.GetChildEntries().push_back({uMid, kuHalf, 0});
        auto* const pxMid = Add<Tolva_Container_Collection>(K::kuCollection, uMid);
        Tolva_ContainerState xMidHalf(kuHalf);
        for (unsigned int b = 0; b < kuBranches; ++b)
        {
            unsigned int const uLow = uNext++;
            pxMid->GetChildren().push_back(uLow);
            xMidHalf.GetChildEntries().push_back({uLow, kuHalf, 0});
            auto* const pxLow = Add<Tolva_Container_Collection>(K::kuCollection, uLow);
            Tolva_ContainerState xLowHalf(kuHalf);
            for (unsigned int c = 0; c < kuLeaves; ++c)
            {
                unsigned int const uLeaf = uNext++;
                pxLow->GetChildren().push_back(uLeaf);
                if (c < kuLeaves / 2 + 1)
                    xLowHalf.GetChildEntries().push_back({uLeaf, Tolva_ContainerStateHash::kuOn, 0});
                auto* const pxMesh = Add<Tolva_Container_Mesh>(K::kuMesh, uLeaf);
                pxMesh->m_uSkinHash = 1u;
                pxMesh->m_uMeshFlags = Tolva_Container_Mesh::kuFlagNoPhysics;
            }
            pxLow->GetStateMachine().GetStates().push_back(xLowHalf);
        }
        pxMid->GetStateMachine().GetStates().push_back(xMidHalf);
    }
    pxRoot->GetStateMachine().GetStates().push_back(xRootHalf);
}

Tolva_Container_InputState State(unsigned int uHash)
{
    Tolva_Container_InputState xState;
    xState.SetHash(0, uHash);
    return xState;
}

// The container set, models and a built tree (the root on), torn down after.
struct BenchTree
{
    BenchModels xModels;
    Tolva_ContainerInterface_ClientInstance* pxInterface = nullptr;
    Tolva_ClientContainerInstance_Collection* pxRoot = nullptr;
    Tolva_ContainerTraversalFlags const xFilter{Tolva_ClientContainerInstance::kuFeatureRender, 0,
                                                Tolva_ContainerTraversalFlags::kuTestFeatures};

    BenchTree()
    {
        Tolva_ClassifiedList_System::Initialise();
        Tolva_ContainerRegistry::UnregisterAllClasses();
        Tolva_Container_System::Reset();
        Tolva_ContainerMeshAnimation::Set(&xModels);
        Define();
        pxInterface = new Tolva_ContainerInterface_ClientInstance;
        pxRoot =
            static_cast<Tolva_ClientContainerInstance_Collection*>(Tolva_Container_System::CreateClientInstance(1u, pxInterface, nullptr));
        pxInterface->SetRoot(pxRoot);
        Rebuild(Tolva_ContainerStateHash::kuOn);
    }
    ~BenchTree()
    {
        Tolva_Container_System::DestroyClientInstance(pxRoot);
        delete pxInterface;
        Tolva_ContainerMeshAnimation::Set(nullptr);
        Tolva_Container_System::Reset();
        Tolva_ClassifiedList_System::Shutdown();
    }
    // What a container entity does on a state change.
    void Rebuild(unsigned int uState)
    {
        {
            Tolva_Container_System::DoingStateChangeScope const xDoing;
            pxRoot->ChangeState(State(uState));
        }
        Tolva_ContainerInstance_Properties xProperties;
        pxRoot->Initialise(nullptr, xProperties);
        pxRoot->TeleportAndInitialise(Tolva_Vector_3(), Tolva_Matrix_3x3());
    }
};

void BM_ContainerTree_ToggleAndRender(benchmark::State& rxState)
{
    BenchTree xTree;
    bool bHalf = false;
    for (auto _ : rxState)
    {
        bHalf = !bHalf;
        xTree.Rebuild(bHalf ? kuHalf : Tolva_ContainerStateHash::kuOn);
        xTree.pxRoot->Render(0, xTree.xFilter);
    }
    benchmark::DoNotOptimize(xTree.xModels.m_uRendered);
}
BENCHMARK(BM_ContainerTree_ToggleAndRender);

// The per-frame part alone: the pruned render walk over the whole tree on.
void BM_ContainerTree_RenderWalk(benchmark::State& rxState)
{
    BenchTree xTree;
    for (auto _ : rxState)
        xTree.pxRoot->Render(0, xTree.xFilter);
    benchmark::DoNotOptimize(xTree.xModels.m_uRendered);
}
BENCHMARK(BM_ContainerTree_RenderWalk);

// The baseline tree.
struct PlainNode
{
    std::vector<PlainNode> xChildren;
    std::unique_ptr<Tolva_Bounding_Box> pxLeaf; // a leaf's object while on
    bool bOn = true;
    bool bHalfKeeps = true;
};

PlainNode BuildPlain()
{
    PlainNode xRoot;
    for (unsigned int a = 0; a < kuBranches; ++a)
    {
        PlainNode& rxMid = xRoot.xChildren.emplace_back();
        for (unsigned int b = 0; b < kuBranches; ++b)
        {
            PlainNode& rxLow = rxMid.xChildren.emplace_back();
            for (unsigned int c = 0; c < kuLeaves; ++c)
            {
                PlainNode& rxLeaf = rxLow.xChildren.emplace_back();
                rxLeaf.bHalfKeeps = c < kuLeaves / 2 + 1;
                rxLeaf.pxLeaf = std::make_unique<Tolva_Bounding_Box>(-1, 1, -1, 1, -1, 1);
            }
        }
    }
    return xRoot;
}

void Toggle(PlainNode& rxNode, bool bHalf)
{
    for (PlainNode& rxChild : rxNode.xChildren)
    {
        if (rxChild.xChildren.empty())
        {
            bool const bOn = !bHalf || rxChild.bHalfKeeps;
            if (bOn && !rxChild.pxLeaf)
                rxChild.pxLeaf = std::make_unique<Tolva_Bounding_Box>(-1, 1, -1, 1, -1, 1);
            else if (!bOn && rxChild.pxLeaf)
                rxChild.pxLeaf.reset();
            rxChild.bOn = bOn;
        }
        else
            Toggle(rxChild, bHalf);
    }
}

void RenderPlain(PlainNode const& rxNode, Tolva_Frustum_Planes const& rxPlanes, std::vector<Tolva_Bounding_Box const*>& rxList)
{
    Tolva_Bounding_Box const xBox(-1, 1, -1, 1, -1, 1);
    if (rxPlanes.IsBoxOutside((xBox.GetMin() + xBox.GetMax()) * 0.5f, (xBox.GetMax() - xBox.GetMin()) * 0.5f))
        return;
    for (PlainNode const& rxChild : rxNode.xChildren)
    {
        if (rxChild.xChildren.empty())
        {
            if (rxChild.bOn && rxChild.pxLeaf)
                rxList.push_back(rxChild.pxLeaf.get());
        }
        else
            RenderPlain(rxChild, rxPlanes, rxList);
    }
}

void BM_ContainerTree_PlainBaseline(benchmark::State& rxState)
{
    PlainNode xRoot = BuildPlain();
    std::vector<Tolva_Bounding_Box const*> xList;
    xList.reserve(256);
    Tolva_Frustum_Planes const& rxPlanes = Tolva_Camera::GetCurrentCamera().m_xFrustumPlanes;
    bool bHalf = false;
    for (auto _ : rxState)
    {
        bHalf = !bHalf;
        Toggle(xRoot, bHalf);
        xList.clear();
        RenderPlain(xRoot, rxPlanes, xList);
        benchmark::DoNotOptimize(xList.data());
    }
}
BENCHMARK(BM_ContainerTree_PlainBaseline);

// Each leaf and collection is box-tested as the tree does (the tree tests
// every part it renders against the camera).
void RenderPlainTested(PlainNode const& rxNode, Tolva_Frustum_Planes const& rxPlanes, std::vector<Tolva_Bounding_Box const*>& rxList)
{
    Tolva_Bounding_Box const xBox(-1, 1, -1, 1, -1, 1);
    if (rxPlanes.IsBoxOutside((xBox.GetMin() + xBox.GetMax()) * 0.5f, (xBox.GetMax() - xBox.GetMin()) * 0.5f))
        return;
    for (PlainNode const& rxChild : rxNode.xChildren)
    {
        if (!rxChild.xChildren.empty())
            RenderPlainTested(rxChild, rxPlanes, rxList);
        else if (rxChild.bOn && rxChild.pxLeaf &&
                 !rxPlanes.IsBoxOutside((rxChild.pxLeaf->GetMin() + rxChild.pxLeaf->GetMax()) * 0.5f,
                                        (rxChild.pxLeaf->GetMax() - rxChild.pxLeaf->GetMin()) * 0.5f))
            rxList.push_back(rxChild.pxLeaf.get());
    }
}

void BM_ContainerTree_PlainRenderWalk(benchmark::State& rxState)
{
    PlainNode const xRoot = BuildPlain();
    std::vector<Tolva_Bounding_Box const*> xList;
    xList.reserve(256);
    Tolva_Frustum_Planes const& rxPlanes = Tolva_Camera::GetCurrentCamera().m_xFrustumPlanes;
    for (auto _ : rxState)
    {
        xList.clear();
        RenderPlainTested(xRoot, rxPlanes, xList);
        benchmark::DoNotOptimize(xList.data());
    }
}
BENCHMARK(BM_ContainerTree_PlainRenderWalk);
// The floor: the work the rebuild cannot skip, on the plain tree. Every
// part gets its input state from its collection's state entries (a scan of
// the entries for its hash), switched-off meshes free a mesh-sized object
// and switched-on ones allocate it again, every on mesh hands its model
// the transform and reads the model's box back through the model seam,
// every collection unites its children's boxes, and the render walk tests
// every on part against the five planes.
struct FloorNode
{
    std::vector<FloorNode> xChildren;
    std::vector<std::pair<unsigned int, unsigned int>> xHalfEntries; // child hash, state
    std::unique_ptr<unsigned char[]> pxMesh;                         // a mesh instance's bytes while on
    Tolva_Bounding_Box xBox;
    unsigned int uHash = 0;
    bool bOn = true;
};

constexpr size_t kuMeshInstanceBytes = sizeof(Tolva_ClientContainerInstance_Mesh);

FloorNode BuildFloor()
{
    FloorNode xRoot;
    unsigned int uNext = 2;
    for (unsigned int a = 0; a < kuBranches; ++a)
    {
        FloorNode& rxMid = xRoot.xChildren.emplace_back();
        rxMid.uHash = uNext++;
        xRoot.xHalfEntries.push_back({rxMid.uHash, kuHalf});
        for (unsigned int b = 0; b < kuBranches; ++b)
        {
            FloorNode& rxLow = rxMid.xChildren.emplace_back();
            rxLow.uHash = uNext++;
            rxMid.xHalfEntries.push_back({rxLow.uHash, kuHalf});
            for (unsigned int c = 0; c < kuLeaves; ++c)
            {
                FloorNode& rxLeaf = rxLow.xChildren.emplace_back();
                rxLeaf.uHash = uNext++;
                if (c < kuLeaves / 2 + 1)
                    rxLow.xHalfEntries.push_back({rxLeaf.uHash, Tolva_ContainerStateHash::kuOn});
                rxLeaf.pxMesh = std::make_unique<unsigned char[]>(kuMeshInstanceBytes);
            }
        }
    }
    return xRoot;
}

void RebuildFloor(FloorNode& rxNode, unsigned int uState, Tolva_ContainerMeshAnimation& rxModels, Tolva_Animation& rxModel)
{
    rxNode.xBox = Tolva_Bounding_Box();
    bool bFirst = true;
    for (FloorNode& rxChild : rxNode.xChildren)
    {
        unsigned int uChildState = uState == Tolva_ContainerStateHash::kuOn ? Tolva_ContainerStateHash::kuOn : 0u;
        if (uState != Tolva_ContainerStateHash::kuOn)
            for (auto const& rxEntry : rxNode.xHalfEntries)
                if (rxEntry.first == rxChild.uHash)
                {
                    uChildState = rxEntry.second;
                    break;
                }
        rxChild.bOn = uChildState != 0;
        if (rxChild.xChildren.empty())
        {
            if (rxChild.bOn && !rxChild.pxMesh)
                rxChild.pxMesh = std::make_unique<unsigned char[]>(kuMeshInstanceBytes);
            else if (!rxChild.bOn && rxChild.pxMesh)
                rxChild.pxMesh.reset();
            if (!rxChild.bOn)
                continue;
            rxModel.SetPositionAndOrientation(Tolva_Vector_3(), Tolva_Matrix_3x3());
            rxModels.GetCoarseBoundingBox(rxModel, rxChild.xBox);
        }
        else
            RebuildFloor(rxChild, uChildState, rxModels, rxModel);
        if (!rxChild.bOn)
            continue;
        if (bFirst)
            rxNode.xBox = rxChild.xBox;
        else
            rxNode.xBox.Expand(rxChild.xBox);
        bFirst = false;
    }
}

void RenderFloor(FloorNode const& rxNode, Tolva_Frustum_Planes const& rxPlanes, std::vector<FloorNode const*>& rxList)
{
    if (rxPlanes.IsBoxOutside((rxNode.xBox.GetMin() + rxNode.xBox.GetMax()) * 0.5f, (rxNode.xBox.GetMax() - rxNode.xBox.GetMin()) * 0.5f))
        return;
    for (FloorNode const& rxChild : rxNode.xChildren)
    {
        if (!rxChild.bOn)
            continue;
        if (!rxChild.xChildren.empty())
            RenderFloor(rxChild, rxPlanes, rxList);
        else if (!rxPlanes.IsBoxOutside((rxChild.xBox.GetMin() + rxChild.xBox.GetMax()) * 0.5f,
                                        (rxChild.xBox.GetMax() - rxChild.xBox.GetMin()) * 0.5f))
            rxList.push_back(&rxChild);
    }
}

void BM_ContainerTree_PartsFloor(benchmark::State& rxState)
{
    FloorNode xRoot = BuildFloor();
    BenchModels xModels;
    std::vector<FloorNode const*> xList;
    xList.reserve(256);
    Tolva_Frustum_Planes const& rxPlanes = Tolva_Camera::GetCurrentCamera().m_xFrustumPlanes;
    bool bHalf = false;
    for (auto _ : rxState)
    {
        bHalf = !bHalf;
        RebuildFloor(xRoot, bHalf ? kuHalf : Tolva_ContainerStateHash::kuOn, xModels, xModels.m_xShared);
        xList.clear();
        RenderFloor(xRoot, rxPlanes, xList);
        benchmark::DoNotOptimize(xList.data());
    }
}
BENCHMARK(BM_ContainerTree_PartsFloor);
} // namespace

BENCHMARK_MAIN();
