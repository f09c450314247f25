// The game volume triggers' occupancy: 500 triggers of 2 x 2 x 2 units over
// 1,000 actors (one of them the player's) on a 40 x 25 grid one unit apart,
// their masks in turn bit 1 (any player: the player table), bit 2 (any
// actor: the actors' tree, the first accepted) and bit 9 (any AI actor: the
// tree's list from the result pool). One iteration asks every trigger for
// its occupier on the main thread.
//   Tolva:  ZT_ServerEntity_VolumeTrigger::GetOccupierGuid.
//   Bullet: the same boxes over Bullet's dynamic tree (btDbvt) of the
//           actors' boxes (collideTV) with the same tests per actor found
//           (ContainsEntity, the player flag), the player table walked the
//           same way.
// Counter: occupied triggers per iteration (both sides find the same).
//
//   taskset -c 2-5 build/bench/Bench/bench_game_volume_triggers --benchmark_repetitions=3
#include "Bench/bench_EntityWorld.h"
#include "Project/Tamber4/Game/Independent/Core/ZT_Settings.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_ServerEntity_Actor.h"
#include "Project/Tamber4/Game/Independent/Entity/PlayerInfo/ZT_ServerEntity_PlayerInfo.h"
#include "Project/Tamber4/Game/Independent/Entity/Triggers/ZT_ServerEntity_VolumeTrigger.h"
#include "Tolva/Independent/Core/Maths/Tolva_DynamicBVH.h"
#include "Tolva/Independent/Entity/Volumes/Tolva_Volume_Cuboid.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#if TOLVA_BENCH_HAVE_BULLET
#include <BulletCollision/BroadphaseCollision/btDbvt.h>
#endif

namespace bench_game_volume_triggers_Local
{
using VT = ZT_ServerEntity_VolumeTrigger;
constexpr unsigned int kuActors = 1000;
constexpr unsigned int kuTriggers = 500;
constexpr unsigned int kauMasks[3] = {VT::kuBitAnyPlayer, VT::kuBitAnyActor, VT::kuBitAnyAI};

Tolva_Vector_3 ActorAt(unsigned int u) { return Tolva_Vector_3(static_cast<float>(u % 40), 0.0f, static_cast<float>(u / 40)); }

struct World
{
    std::vector<std::unique_ptr<Tolva_Entity_Server>> axActors;
    std::unique_ptr<ZT_ServerEntity_PlayerInfo> pxInfo;
    std::vector<std::unique_ptr<VT>> axTriggers;

    World()
    {
        bench_EntityWorld::Ensure();
        ZT_Settings::s_bIsServer = true;
        for (unsigned int u = 0; u < kuActors; ++u)
        {
            axActors.emplace_back(ZT_ServerEntity_Actor::Create(340000u + u));
            auto& rxActor = dynamic_cast<ZT_ServerEntity_Actor&>(*axActors.back());
            rxActor.SetEntityActive(true);
            rxActor.SetHealth(100.0f);
            rxActor.TeleportTo(ActorAt(u), Tolva_Matrix_3x3(), false);
        }
        // The player stands in the middle of the grid.
        auto& rxPlayer = dynamic_cast<ZT_ServerEntity_Actor&>(*axActors[520]);
        rxPlayer.MakePlayer(1000);
        pxInfo.reset(ZT_ServerEntity_PlayerInfo::Create(1000, 0, 0, false));
        pxInfo->ChangePuppetGuid(rxPlayer.GetGuid());
        for (unsigned int t = 0; t < kuTriggers; ++t)
        {
            // Every other grid point; a third of the boxes lie past the grid's end.
            Tolva_Vector_3 const xAt = ActorAt(t * 3u) + Tolva_Vector_3(0.5f, 0.0f, 0.5f);
            axTriggers.emplace_back(std::make_unique<VT>(350000u + t));
            axTriggers.back()->GetVolumeGroup().AddVolume(new Tolva_Volume_Cuboid(
                Tolva_Bounding_Box(xAt - Tolva_Vector_3(1.0f, 1.0f, 1.0f), xAt + Tolva_Vector_3(1.0f, 1.0f, 1.0f)), Tolva_Quat()));
            axTriggers.back()->SetOccupierMask(kauMasks[t % 3]);
            axTriggers.back()->SetEntityActive(true);
        }
        ZT_ServerEntity_Actor::UpdateBVH();
    }
    ~World()
    {
        axTriggers.clear();
        pxInfo.reset();
        axActors.clear();
        ZT_ServerEntity_Actor::ResetBVH();
    }
};

void BM_Tolva(benchmark::State& state)
{
    World xWorld;
    long long llOccupied = 0;
    for (auto _ : state)
        for (auto const& pxTrigger : xWorld.axTriggers)
            benchmark::DoNotOptimize(pxTrigger->GetOccupierGuid());
    for (auto const& pxTrigger : xWorld.axTriggers)
        llOccupied += pxTrigger->GetOccupierGuid() != 999u ? 1 : 0;
    state.counters["occupied"] = static_cast<double>(llOccupied);
}
BENCHMARK(BM_Tolva)->Unit(benchmark::kMicrosecond);

#if TOLVA_BENCH_HAVE_BULLET
btDbvtVolume Volume(Tolva_Bounding_Box const& rxBox)
{
    return btDbvtVolume::FromMM(btVector3(rxBox.minX, rxBox.minY, rxBox.minZ), btVector3(rxBox.maxX, rxBox.maxY, rxBox.maxZ));
}

struct Visit : btDbvt::ICollide
{
    VT const* pxTrigger = nullptr;
    bool bAIOnly = false;
    unsigned int uFound = 999u;
    void Process(const btDbvtNode* pxLeaf) override
    {
        auto const* pxActor = static_cast<ZT_ServerEntity_Actor const*>(pxLeaf->data);
        if (uFound != 999u || (bAIOnly && pxActor->IsPlayer()) || !pxTrigger->ContainsEntity(pxActor))
            return;
        uFound = pxActor->GetGuid();
    }
};

// The first player actor inside, walked as the trigger walks the table.
unsigned int FirstPlayer(VT const& rxTrigger)
{
    for (Tolva_EntityHashTable_ConstIt<ZT_ServerEntity_PlayerInfo> xIt(ZT_ServerEntity_PlayerInfo::s_xList, true); xIt.GetCurrent(); xIt.Next())
    {
        unsigned int const uActor = xIt.GetCurrent()->GetPuppetGuid();
        ZT_ServerEntity_Actor const* const pxActor = uActor == 999u ? nullptr : ZT_ServerEntity_Actor::FindActor(uActor);
        if (pxActor && rxTrigger.ContainsEntity(pxActor))
            return uActor;
    }
    return 999u;
}

void BM_Bullet(benchmark::State& state)
{
    World xWorld;
    btDbvt xTree;
    for (auto const& pxEntity : xWorld.axActors)
    {
        auto* pxActor = dynamic_cast<ZT_ServerEntity_Actor*>(pxEntity.get());
        Tolva_Vector_3 const xAt = pxActor->GetPosition();
        xTree.insert(Volume(Tolva_Bounding_Box(xAt, xAt)), pxActor);
    }
    auto const fnOccupier = [&xTree](VT const& rxTrigger) {
        if (rxTrigger.GetOccupierMask() == VT::kuBitAnyPlayer)
            return FirstPlayer(rxTrigger);
        Tolva_Bounding_Box xBox;
        rxTrigger.GetVolumeGroup().GetEncompassingAABB(xBox);
        Visit xVisit;
        xVisit.pxTrigger = &rxTrigger;
        xVisit.bAIOnly = rxTrigger.GetOccupierMask() == VT::kuBitAnyAI;
        xTree.collideTV(xTree.m_root, Volume(xBox), xVisit);
        return xVisit.uFound;
    };
    for (auto _ : state)
        for (auto const& pxTrigger : xWorld.axTriggers)
            benchmark::DoNotOptimize(fnOccupier(*pxTrigger));
    long long llOccupied = 0;
    for (auto const& pxTrigger : xWorld.axTriggers)
        llOccupied += fnOccupier(*pxTrigger) != 999u ? 1 : 0;
    state.counters["occupied"] = static_cast<double>(llOccupied);
}
BENCHMARK(BM_Bullet)->Unit(benchmark::kMicrosecond);
#endif
} // namespace bench_game_volume_triggers_Local

BENCHMARK_MAIN();
