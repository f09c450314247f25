// Shot models through the sample level's environment (its floor, three
// walls and the thin sheet behind the far wall): 1,000 fully simulated,
// 32-segment shots from points inside the walls in seeded directions, each
// run through ZT_Ballistics_Model::ModelShot with a counting node handler,
// against the same rays (every segment and penetration probe the models
// cast, recorded once) cast at the same triangles by Embree
// (bvh4.triangle4, rtcIntersect1 per ray, one thread). Both report the rays
// cast as a counter. Target: the shot model within 3x of Embree's time.
// The same 1,000 shots again with the item side: every node of interest
// (or a path's last) becomes a bullet instance of a server rifle's shot,
// filled from the item and the node and processed (the damage rule and the
// records it fills; the sends only counted). Target: the item side adds at
// most 25% to the shot model alone.
// And 1,000 automatic shots fired: an AI's server equipment holds a
// 600-round-a-minute rifle in fire, one shot a frame, each leaving along the
// next of the same 1,000 rays (the fire state, shots due, the shot's model,
// the server's bullet node handler and its bullet instances, the outgoing
// queue emptied each frame as the network would), against the shot model
// alone on the same shots (the firearm's 1,000 models, prepared once, each
// modelled again: a model starts over from what it was prepared with).
// Target: the item side adds at most 25%.
// And the floor: per shot only what the item cannot skip (the fire state's
// step and round, the spread draw, one bullet instance made, processed and
// freed), to show how close the automatic shots come to it.
#include "Bench/bench_EnvironmentMesh.h"
#include "Project/Tamber4/Game/Independent/Ballistics/ZT_Ballistics_Model.h"
#include "Project/Tamber4/Game/Independent/Ballistics/PathHandlers/ZT_Ballistics_BulletNodeHandler.h"
#include "Project/Tamber4/Game/Independent/Ballistics/ZT_Ballistics_NodeHandler.h"
#include "Project/Tamber4/Game/Independent/Ballistics/ZT_Ballistics_PathNode.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/ZT_ServerEntity_PhysicalObject.h"
#include "Project/Tamber4/Game/Independent/Equipment/Inventory/ZT_Inventory.h"
#include "Project/Tamber4/Game/Independent/Equipment/ItemInstances/ZT_ItemInstance.h"
#include "Project/Tamber4/Game/Independent/Equipment/ItemInstances/ZT_ItemInstanceFactory.h"
#include "Project/Tamber4/Game/Independent/Equipment/ItemInstances/ZT_ItemInstance_Bullet_Neighbours.h"
#include "Project/Tamber4/Game/Independent/Equipment/ItemTypes/ZT_ActiveType.h"
#include "Project/Tamber4/Game/Independent/Equipment/ItemTypes/ZT_ItemTypeStore.h"
#include "Project/Tamber4/Game/Independent/Equipment/Items/ZT_ActiveItem.h"
#include "Project/Tamber4/Game/Independent/Equipment/Items/ZT_ActiveItem_Firearm.h"
#include "Project/Tamber4/Game/Independent/Equipment/ZT_Equipment_System.h"
#include "Tests/Tolva/Independent/Core/Tolva_TimersTestAccess.h"
#include "Tests/Support/Tolva_TestBlueprints.h"
#include "Tolva/Independent/Core/Tolva_LOS.h"
#include "Tolva/Independent/Physics/Tolva_Physics_Environment.h"
#include "Tolva/Independent/Rendering/Tolva_MaterialResponse_System.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <random>
#include <vector>

#if TOLVA_BENCH_HAVE_EMBREE
#include <embree3/rtcore.h>
#endif

namespace bench_shot_model
{
constexpr unsigned int kuShots = 1000;

struct Ray
{
    Tolva_Vector_3 xOrigin, xDirection;
    float fReach;
    bool bBothFaces;
};

struct Counter : ZT_Ballistics_NodeHandler
{
    void HandleNode(ZT_Ballistics_PathNode const&, bool, unsigned int, Tolva_Vector_3 const&,
                    ZT_Ballistics_DetailedLOSTest const&) override
    {
        ++uNodes;
    }
    unsigned int uNodes = 0;
};

std::vector<Ray> g_axRecorded;
bool NoHit(Tolva_LOS_InputData const*, Tolva_LOS_OutputData*) { return false; }
bool Recording(Tolva_LOS_InputData const* pxQuery, Tolva_LOS_OutputData* pxAnswer)
{
    g_axRecorded.push_back({pxQuery->origin, pxQuery->direction, pxAnswer->fHitDistance,
                            (pxQuery->ucOptions & Tolva_LOS_InputData::kucOptionBothFaces) != 0});
    return Tolva_Physics_Environment::FindPolyInLOS(pxQuery, pxAnswer);
}
unsigned int NoPolys(Tolva_LOS_InputData const*, Tolva_LOS_PolyCrossing*, unsigned int) { return 0; }
void NoSurface(unsigned int, Tolva_Vector_3&, uint16_t&, unsigned int&) {}
void NoEntities(Tolva_LOS::EntityVisitor, void*) {}

struct Shots
{
    std::vector<Tolva_Vector_3> axOrigins, axDirections;
};

Shots const& GetShots()
{
    static Shots const s_xShots = [] {
        Shots x;
        std::mt19937 xRandom(119);
        std::uniform_real_distribution<float> xUnit(-1.0f, 1.0f);
        for (unsigned int u = 0; u < kuShots; ++u)
        {
            x.axOrigins.emplace_back(15.0f * xUnit(xRandom), -1.5f - 0.5f * xUnit(xRandom), 15.0f * xUnit(xRandom));
            // Mostly level, a little up or down: many fly out of the open
            // side for all 32 segments, some meet a wall or the floor.
            Tolva_Vector_3 xDirection(xUnit(xRandom), -0.1f * std::fabs(xUnit(xRandom)) + 0.02f, xUnit(xRandom));
            xDirection.Normalise();
            x.axDirections.push_back(xDirection);
        }
        return x;
    }();
    return s_xShots;
}

void Install(bool bRecording)
{
    static bench_EnvironmentMesh::Quads const s_xLevel = bench_EnvironmentMesh::MakeSampleLevel();
    static bool s_bInstalled = false;
    if (!s_bInstalled)
    {
        Tolva_MaterialResponse_System::Test_Reset();
        bench_EnvironmentMesh::Install(s_xLevel);
        s_bInstalled = true;
    }
    Tolva_LOS::s_xPopulations = {bRecording ? &Recording : &Tolva_Physics_Environment::FindPolyInLOS, &NoHit, &NoHit,
                                 &NoPolys, &NoSurface, &NoEntities};
}

unsigned int RunShots(ZT_Ballistics_NodeHandler& rxCounter)
{
    Shots const& rxShots = GetShots();
    ZT_Ballistics_Model xModel;
    unsigned int uNodes = 0;
    for (unsigned int u = 0; u < kuShots; ++u)
    {
        xModel.InitShot(&rxCounter, 7, rxShots.axDirections[u], rxShots.axOrigins[u], rxShots.axOrigins[u], true, true,
                        false, false, false, 900.0f, 320.0f, 100.0f, nullptr, -9.8f, 1.0f, 5.0f, 32);
        xModel.ModelShot();
        uNodes += xModel.GetNodeCount();
    }
    return uNodes;
}

// The item side: a server rifle (35 damage, range 300) in an AI's
// inventory, and a handler that turns nodes into its bullet instances.
struct CountingWorld final : ZT_ItemInstance_Bullet_Neighbours
{
    void SendEnvironment(ZT_EntityDamage_ApplyToEnvironment const&, unsigned int, unsigned int, float, unsigned int) const override
    {
        ++uSends;
    }
    void SendVictim(ZT_EntityDamage_RequestVictim const&, unsigned int, float, int, bool) const override { ++uSends; }
    void SendImpactKnowledge(unsigned int, Tolva_Vector_3 const&, unsigned int, float) const override { ++uSends; }
    void RegisterSound(unsigned int, Tolva_Vector_3 const&, unsigned int, float) const override { ++uSends; }
    // The wildlife's stimuli: no agent drains them here, so they are counted
    // like the other sends rather than queued without end.
    void RegisterBirdsAndAnimalReaction(unsigned int, Tolva_Vector_3 const&, float) const override { ++uSends; }
    mutable unsigned int uSends = 0;
};

struct Rifle
{
    static constexpr unsigned int kuRifle = 0xBE000001u, kuRounds = 0xBE000002u, kuAutomatic = 0xBE000003u;
    static constexpr unsigned int kuMagazine = 1000;
    Rifle()
    {
        using tolva_testblueprints::Set;
        for (unsigned int uHash : {kuRifle, kuRounds, kuAutomatic})
        {
            Tolva_Blueprint& rxBP = tolva_testblueprints::Add(ZT_ItemTypeStore::kuItemBlueprintType, uHash);
            bool const bRifle = uHash != kuRounds;
            Set(rxBP, ZT_ItemTypeStore::kuPublishedHash, true);
            Set(rxBP, ZT_ItemType::kuMetaTypeHash, static_cast<int>(bRifle ? ZT_ITEMMETATYPE_ACTIVE : ZT_ITEMMETATYPE_AMMO));
            Set(rxBP, ZT_ItemType::kuSlotHash, 0);
            Set(rxBP, ZT_ItemType::kuComponentsHash, bRifle ? static_cast<int>(ZT_ITEMCOMPONENT_FIREARM) : 0);
            Set(rxBP, ZT_ItemType::kuCategoryHash, bRifle ? 2 : 0);
            if (!bRifle)
                continue;
            Set(rxBP, 0xA3476A93u, int(kuMagazine)); // magazine
            Set(rxBP, 0xDA90BA63u, kuRounds);    // default ammunition
            Set(rxBP, uHash == kuRifle ? 0x2E8CBEF5u : 0x8FE95429u, true); // semi- or fully automatic
            Set(rxBP, 0xCC2717F5u, 600.0f);      // rounds a minute
            if (uHash == kuAutomatic)
                Set(rxBP, 0x7FEBC0C6u, 800.0f);  // muzzle velocity: the sample rifle's
            for (unsigned int uSpread : {0x8A4BDCE4u, 0x889741DFu, 0x889740F1u})
                Set(rxBP, uSpread, 0.0f);        // no spread: each shot leaves along its ray
            Set(rxBP, 0x3AD72068u, 35.0f);       // damage
            Set(rxBP, 0xB32DBDABu, 300.0f);      // range
            Set(rxBP, 0xE3B4B5D6u, 60.0f);       // loudness
        }
        ZT_ItemTypeStore::InitialiseStatic();
        ZT_ItemInstanceFactory::CreateMempool();
        pxInventory = std::make_unique<ZT_Inventory>(xOwner, true, false);
        pxInventory->Initialise(nullptr, 1.0f);
        pxInventory->DoAddItem(kuRifle, kuMagazine, false, ZT_INVENTORY_DROP_PICKUP, 0, 0, false, 0.0f, true);
        pxItem = dynamic_cast<ZT_ActiveItem*>(pxInventory->GetActiveItem(kuRifle, false));
        ZT_ItemInstance_Bullet::SetNeighbours(&xWorld);
    }
    ZT_ServerEntity_PhysicalObject xOwner{ZT_ServerEntity_PhysicalObject::kusClassID, 7};
    std::unique_ptr<ZT_Inventory> pxInventory;
    ZT_ActiveItem* pxItem = nullptr;
    CountingWorld xWorld;
};

// The item types, the instance pool and the semi-automatic rifle, made once.
Rifle& GetRifle()
{
    static Rifle s_xRifle;
    return s_xRifle;
}

struct InstanceHandler : ZT_Ballistics_NodeHandler
{
    void HandleNode(ZT_Ballistics_PathNode const& rxNode, bool bLast, unsigned int, Tolva_Vector_3 const&,
                    ZT_Ballistics_DetailedLOSTest const&) override
    {
        ++uNodes;
        if (!ZT_Ballistics_BulletNodeHandler::IsNodeOfInterest(rxNode) && !bLast)
            return;
        ZT_Ballistics_PathNodeExtended xExtended;
        xExtended = rxNode;
        ZT_ItemInstance_Bullet* pxBullet = ZT_ItemInstance_Bullet::Create();
        if (!pxBullet)
            return;
        pxBullet->ReadFromActiveItem(*pxItem, true);
        pxBullet->ReadFromPathNode(xExtended);
        uProcessed += pxBullet->Process() ? 1u : 0u;
        ZT_ItemInstanceFactory::DestroyInstance(pxBullet);
    }
    ZT_ActiveItem* pxItem = nullptr;
    unsigned int uNodes = 0;
    unsigned int uProcessed = 0;
};

// The AI's world for its equipment: shot n leaves along the n-th ray.
struct Hands final : ZT_Equipment_Neighbours
{
    float OwnerHealth(ZT_Equipment_System const&) const override { return 100.0f; }
    Tolva_Blueprint const* OwnerBlueprint(ZT_Equipment_System const&) const override { return nullptr; }
    bool ServerShotPose(ZT_Equipment_System const&, unsigned int, unsigned int, bool, Tolva_Vector_3& rxShotOrigin,
                        Tolva_Vector_3& rxPathOrigin, Tolva_Vector_3& rxDirection) const override
    {
        Shots const& rxShots = GetShots();
        rxShotOrigin = rxPathOrigin = rxShots.axOrigins[uShot % kuShots];
        rxDirection = rxShots.axDirections[uShot % kuShots];
        return true;
    }
    unsigned int uShot = 0;
};

// An AI's server equipment (guid 8) holding the automatic rifle, drawn.
struct Firing
{
    static constexpr float kfInterval = 0.1f;
    Firing()
    {
        GetRifle();
        ZT_Equipment_System::SetNeighbours(&xHands);
        pxInventory = std::make_unique<ZT_Inventory>(xOwner, true, false);
        pxInventory->Initialise(nullptr, 1.0f);
        pxInventory->DoAddItem(Rifle::kuAutomatic, Rifle::kuMagazine, false, ZT_INVENTORY_DROP_PICKUP, 0, 0, false, 0.0f, true);
        pxSystem = std::make_unique<ZT_Equipment_System>(xOwner, *pxInventory, 0);
        pxSystem->Initialise(true);
        Tolva_TimersTestAccess::SetGameTime(kfInterval);
        pxSystem->SwapOnHandToItem(Rifle::kuAutomatic, false, false);
        for (unsigned int u = 0; u < 8; ++u)
            Frame();
    }
    ~Firing() { ZT_Equipment_System::SetNeighbours(nullptr); }
    void Frame()
    {
        pxSystem->ThreadedUpdate();
        pxSystem->Update();
        while (ZT_ItemInstance* pxSent = pxSystem->GetOutgoingInstances().Pop())
            ZT_ItemInstanceFactory::DestroyInstance(pxSent);
    }
    ZT_ActiveItem* Gun() const { return pxSystem->GetCurrentItem(); }
    // 1,000 shots, one a frame (a frame a little over one interval long):
    // the trigger held each frame, the magazine full to start.
    unsigned int Fire()
    {
        ZT_ActiveItem* pxGun = Gun();
        pxGun->GetFirearm()->SetMagazineRounds(0, Rifle::kuMagazine);
        Tolva_TimersTestAccess::SetGameTime(kfInterval * 1.0001f);
        unsigned int const uStart = ZT_Ballistics_Model::GetShotsModelled();
        unsigned int uFrames = 0;
        for (xHands.uShot = 0; xHands.uShot < kuShots && uFrames < 4 * kuShots; ++uFrames)
        {
            pxGun->RequestState(ZT_ITEMSTATE_FIRE, 0.0f);
            Frame();
            xHands.uShot = ZT_Ballistics_Model::GetShotsModelled() - uStart;
        }
        return uFrames;
    }
    Hands xHands;
    ZT_ServerEntity_PhysicalObject xOwner{ZT_ServerEntity_PhysicalObject::kusClassID, 8};
    std::unique_ptr<ZT_Inventory> pxInventory;
    std::unique_ptr<ZT_Equipment_System> pxSystem;
};

Firing& GetFiring()
{
    static Firing s_xFiring;
    return s_xFiring;
}

std::vector<Ray> const& GetRays()
{
    static std::vector<Ray> const s_axRays = [] {
        Install(true);
        g_axRecorded.clear();
        Counter xCounter;
        RunShots(xCounter);
        Install(false);
        return g_axRecorded;
    }();
    return s_axRays;
}
} // namespace bench_shot_model

static void ShotModel_1000Shots(benchmark::State& state)
{
    using namespace bench_shot_model;
    double const dRays = static_cast<double>(GetRays().size());
    Install(false);
    Counter xCounter;
    unsigned int uNodes = 0;
    for (auto _ : state)
    {
        uNodes = RunShots(xCounter);
        benchmark::DoNotOptimize(uNodes);
    }
    state.counters["rays"] = dRays;
    state.counters["nodes"] = uNodes;
    state.SetItemsProcessed(state.iterations() * kuShots);
}
BENCHMARK(ShotModel_1000Shots)->Unit(benchmark::kMillisecond);

static void ShotModelWithBulletInstances_1000Shots(benchmark::State& state)
{
    using namespace bench_shot_model;
    Install(false);
    InstanceHandler xHandler;
    xHandler.pxItem = GetRifle().pxItem;
    unsigned int uNodes = 0;
    for (auto _ : state)
    {
        uNodes = RunShots(xHandler);
        benchmark::DoNotOptimize(uNodes);
    }
    state.counters["nodes"] = uNodes;
    state.counters["instances"] = static_cast<double>(xHandler.uProcessed) / static_cast<double>(state.iterations());
    state.SetItemsProcessed(state.iterations() * kuShots);
}
BENCHMARK(ShotModelWithBulletInstances_1000Shots)->Unit(benchmark::kMillisecond);

static void Firearm_1000AutomaticShots(benchmark::State& state)
{
    using namespace bench_shot_model;
    Install(false);
    Firing& rxFiring = GetFiring();
    unsigned int uFrames = 0, uShots = 0;
    unsigned int const uNodesBefore = ZT_Ballistics_Model::GetNodesProduced();
    for (auto _ : state)
    {
        unsigned int const uStart = ZT_Ballistics_Model::GetShotsModelled();
        uFrames = rxFiring.Fire();
        uShots = ZT_Ballistics_Model::GetShotsModelled() - uStart;
        benchmark::DoNotOptimize(uShots);
    }
    double const dIterations = static_cast<double>(state.iterations());
    state.counters["frames"] = uFrames;
    state.counters["shots"] = uShots;
    state.counters["nodes"] = static_cast<double>(ZT_Ballistics_Model::GetNodesProduced() - uNodesBefore) / dIterations;
    state.SetItemsProcessed(state.iterations() * kuShots);
}
BENCHMARK(Firearm_1000AutomaticShots)->Unit(benchmark::kMillisecond);

namespace bench_shot_model
{
// The firearm's 1,000 shots prepared as models (modelled once, so each
// holds its path).
std::vector<ZT_Ballistics_Model>& GetFirearmsModels()
{
    static Counter s_xCounter;
    static std::vector<ZT_Ballistics_Model> s_axModels = [] {
        std::vector<ZT_Ballistics_Model> ax(kuShots);
        Firing& rxFiring = GetFiring();
        ZT_ActiveItem_Firearm& rxFirearm = *rxFiring.Gun()->GetFirearm();
        for (unsigned int u = 0; u < kuShots; ++u)
        {
            rxFiring.xHands.uShot = u;
            rxFirearm.InitShotModel(ax[u], &s_xCounter, false, true, 0.0f);
            ax[u].ModelShot();
        }
        return ax;
    }();
    return s_axModels;
}
} // namespace bench_shot_model

static void ShotModel_TheFirearmsShots(benchmark::State& state)
{
    using namespace bench_shot_model;
    Install(false);
    std::vector<ZT_Ballistics_Model>& rxModels = GetFirearmsModels();
    unsigned int uNodes = 0;
    for (auto _ : state)
    {
        uNodes = 0;
        for (ZT_Ballistics_Model& rxModel : rxModels)
        {
            rxModel.ModelShot();
            uNodes += rxModel.GetNodeCount();
        }
        benchmark::DoNotOptimize(uNodes);
    }
    state.counters["nodes"] = uNodes;
    state.SetItemsProcessed(state.iterations() * kuShots);
}
BENCHMARK(ShotModel_TheFirearmsShots)->Unit(benchmark::kMillisecond);

// The floor: per shot only the item work a shot cannot go without, on the
// same automatic rifle: the fire state's shots-due step and the round
// taken, the spread draw, and one bullet instance made from the item and
// the shot's last node, processed and freed. No frame, no model, no queue.
static void Firearm_FloorPerShot(benchmark::State& state)
{
    using namespace bench_shot_model;
    Install(false);
    std::vector<ZT_Ballistics_Model>& rxModels = GetFirearmsModels();
    Firing& rxFiring = GetFiring();
    ZT_ActiveItem& rxGun = *rxFiring.Gun();
    ZT_ActiveItem_Firearm& rxFirearm = *rxGun.GetFirearm();
    Shots const& rxShots = GetShots();
    unsigned int uProcessed = 0;
    for (auto _ : state)
    {
        rxFirearm.SetMagazineRounds(0, Rifle::kuMagazine);
        uProcessed = 0;
        for (unsigned int u = 0; u < kuShots; ++u)
        {
            benchmark::DoNotOptimize(rxFirearm.ShotsDue(Firing::kfInterval * 1.0001f * static_cast<float>(u), true));
            rxFirearm.UseUpAmmo(1);
            Tolva_Vector_3 xDirection = rxFirearm.OffsetBySpread(rxShots.axDirections[u]);
            benchmark::DoNotOptimize(xDirection);
            ZT_Ballistics_Model const& rxModel = rxModels[u];
            ZT_Ballistics_PathNodeExtended xExtended;
            xExtended = rxModel.GetNode(rxModel.GetNodeCount() - 1);
            ZT_ItemInstance_Bullet* pxBullet = ZT_ItemInstance_Bullet::Create();
            if (!pxBullet)
                continue;
            pxBullet->ReadFromActiveItem(rxGun, true);
            pxBullet->ReadFromPathNode(xExtended);
            pxBullet->m_xData.m_uNodeFlags |= ZT_Ballistics_BulletNodeHandler::kuInstanceFlagGunshot;
            uProcessed += pxBullet->Process() ? 1u : 0u;
            ZT_ItemInstanceFactory::DestroyInstance(pxBullet);
        }
        benchmark::DoNotOptimize(uProcessed);
    }
    state.counters["instances"] = uProcessed;
    state.SetItemsProcessed(state.iterations() * kuShots);
}
BENCHMARK(Firearm_FloorPerShot)->Unit(benchmark::kMillisecond);

#if TOLVA_BENCH_HAVE_EMBREE
static void Embree_SameRays(benchmark::State& state)
{
    using namespace bench_shot_model;
    std::vector<Ray> const& rxRays = GetRays();
    bench_EnvironmentMesh::Quads const xLevel = bench_EnvironmentMesh::MakeSampleLevel();
    RTCDevice xDevice = rtcNewDevice("tri_accel=bvh4.triangle4,threads=1");
    RTCScene xScene = rtcNewScene(xDevice);
    rtcSetSceneBuildQuality(xScene, RTC_BUILD_QUALITY_HIGH);
    RTCGeometry xGeometry = rtcNewGeometry(xDevice, RTC_GEOMETRY_TYPE_TRIANGLE);
    unsigned int const uCorners = static_cast<unsigned int>(xLevel.afVertices.size() / 3);
    unsigned int const uTris = static_cast<unsigned int>(xLevel.auQuads.size() / 4 * 2);
    auto* pfVertices = static_cast<float*>(
        rtcSetNewGeometryBuffer(xGeometry, RTC_BUFFER_TYPE_VERTEX, 0, RTC_FORMAT_FLOAT3, 3 * sizeof(float), uCorners));
    auto* puIndices = static_cast<unsigned int*>(
        rtcSetNewGeometryBuffer(xGeometry, RTC_BUFFER_TYPE_INDEX, 0, RTC_FORMAT_UINT3, 3 * sizeof(unsigned int), uTris));
    for (unsigned int u = 0; u < 3 * uCorners; ++u)
        pfVertices[u] = xLevel.afVertices[u];
    for (size_t q = 0; q < xLevel.auQuads.size(); q += 4)
    {
        unsigned int const* pu = &xLevel.auQuads[q];
        unsigned int* puOut = puIndices + (q / 4) * 6;
        puOut[0] = pu[0], puOut[1] = pu[1], puOut[2] = pu[2], puOut[3] = pu[2], puOut[4] = pu[3], puOut[5] = pu[0];
    }
    rtcCommitGeometry(xGeometry);
    rtcAttachGeometry(xScene, xGeometry);
    rtcReleaseGeometry(xGeometry);
    rtcCommitScene(xScene);
    RTCIntersectContext xContext;
    rtcInitIntersectContext(&xContext);
    unsigned int uHits = 0;
    for (auto _ : state)
    {
        uHits = 0;
        for (Ray const& rxRay : rxRays)
        {
            RTCRayHit xRayHit{};
            xRayHit.ray.org_x = rxRay.xOrigin.x;
            xRayHit.ray.org_y = rxRay.xOrigin.y;
            xRayHit.ray.org_z = rxRay.xOrigin.z;
            xRayHit.ray.dir_x = rxRay.xDirection.x;
            xRayHit.ray.dir_y = rxRay.xDirection.y;
            xRayHit.ray.dir_z = rxRay.xDirection.z;
            xRayHit.ray.tnear = 0.0f;
            xRayHit.ray.tfar = rxRay.fReach;
            xRayHit.ray.mask = ~0u;
            xRayHit.hit.geomID = RTC_INVALID_GEOMETRY_ID;
            rtcIntersect1(xScene, &xContext, &xRayHit);
            uHits += xRayHit.hit.geomID != RTC_INVALID_GEOMETRY_ID;
        }
        benchmark::DoNotOptimize(uHits);
    }
    state.counters["rays"] = static_cast<double>(rxRays.size());
    state.counters["hits"] = uHits;
    state.SetItemsProcessed(state.iterations() * kuShots);
    rtcReleaseScene(xScene);
    rtcReleaseDevice(xDevice);
}
BENCHMARK(Embree_SameRays)->Unit(benchmark::kMillisecond);
#endif

BENCHMARK_MAIN();
