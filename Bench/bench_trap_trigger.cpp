// The traps' trigger tests: 300 mines (trigger radius 1, box half size
// 1.5, the defuse radius) on a 20 x 15 grid, 2 units apart, over 500 server
// actors of another side on a 25 x 20 grid, 1.2 units apart, every one
// moving. One frame is every mine's trigger test: its trigger box, the
// box's enclosing axis-aligned box asked of the actors' tree, and the trap
// test callback (moving, alive, another side, in range, two clear rays) for
// every actor the tree finds, stopping at the first that counts.
//   Tolva:  the server actors' tree (ZT_ServerEntity_Actor::GetBVH, built
//           before the timing) and QueryBox.
//   Bullet: Bullet's dynamic tree (btDbvt) over the same actor boxes,
//           collideTV with the same boxes and the same callback.
// Argument 0: the game's line-of-sight rays (the in-range actors' two rays
// dominate); 1: the rays answered clear at once, leaving the trees, the
// boxes and the callback's other checks.
// Counter: mines whose test found an actor per frame (both sides the same).
//
//   taskset -c 2-5 build/bench/Bench/bench_trap_trigger --benchmark_repetitions=3
#include "Bench/bench_EntityWorld.h"
#include "Project/Tamber4/Game/Independent/Core/ZT_Settings.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_ServerEntity_Actor.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Trap/ZT_ServerEntity_Trap.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Trap/ZT_Trap_Messages.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Trap/ZT_Trap_Neighbours.h"
#include "Tests/Support/Tolva_TestBlueprints.h"
#include "Tests/Tolva/Independent/Core/Tolva_TimersTestAccess.h"
#include "Tolva/Independent/Core/Maths/Tolva_DynamicBVH.h"
#include "Tolva/Independent/Core/Maths/Tolva_OBB.h"
#include "Tolva/Independent/Physics/Tolva_Collision_Object.h"
#include "Tolva/Independent/Physics/Tolva_Physics_Object.h"
#include "Tolva/Independent/Physics/Tolva_Physics_System.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#if TOLVA_BENCH_HAVE_BULLET
#include <BulletCollision/BroadphaseCollision/btDbvt.h>
#endif

namespace bench_trap_trigger_Local
{
constexpr unsigned int kuActors = 500;
constexpr unsigned int kuMines = 300;
constexpr unsigned int kuMineItem = 0xBE7C7001u;
constexpr unsigned int kuEnemy = 0xE4E4E4E4u;

class Mover final : public ZT_ServerEntity_Actor
{
public:
    explicit Mover(unsigned int uGuid) : Tolva_ServerEntity_PhysicalObject(kusClassID, uGuid), ZT_ServerEntity_Actor(kusClassID, uGuid) {}
    Tolva_Vector_3 GetVelocity() const override { return Tolva_Vector_3(0.0f, 0.0f, 1.0f); }
};

// The actors and mines, made once.
struct Field
{
    std::vector<std::unique_ptr<Mover>> axActors;
    std::vector<std::unique_ptr<ZT_ServerEntity_Trap>> axMines;
    Tolva_Collision_Box xBody{-0.3f, 0.3f, -0.9f, 0.9f, -0.3f, 0.3f};

    Field()
    {
        bench_EntityWorld::Ensure();
        Tolva_Physics_System::Test_Reset();
        ZT_Settings::s_bIsServer = true;
        Tolva_Blueprint& rxMine = tolva_testblueprints::Add(ZT_ServerEntity_Trap::kuItemBlueprintTypeHash, kuMineItem);
        tolva_testblueprints::Set(rxMine, ZT_ServerEntity_Trap::kuParamProximityTrigger, true);
        for (unsigned int u = 0; u < kuActors; ++u)
        {
            axActors.emplace_back(new Mover(320000u + u));
            Mover& rxActor = *axActors.back();
            Tolva_Vector_3 const xAt(static_cast<float>(u % 25) * 1.2f, 0.0f, static_cast<float>(u / 25) * 1.2f);
            if (!rxActor.GetPhysicsObject())
                rxActor.SetPhysicsObject(Tolva_Physics_Object::Create(Tolva_Physics_Object::TYPE_ACTOR));
            if (rxActor.GetPhysicsObject())
            {
                rxActor.GetPhysicsObject()->SetCollisionObject(&xBody, true);
                rxActor.GetPhysicsObject()->TeleportTo(xAt);
            }
            rxActor.TeleportTo(xAt, Tolva_Matrix_3x3(), false);
            rxActor.SetAllegiance(kuEnemy);
            rxActor.SetHealth(100.0f);
            rxActor.SetEntityActive(true);
        }
        for (unsigned int u = 0; u < kuMines; ++u)
        {
            ZT_Message_CreateTrap xPlacement;
            xPlacement.xPosition = Tolva_Vector_3(static_cast<float>(u % 20) * 2.0f + 0.3f, 0.0f, static_cast<float>(u / 20) * 2.0f + 0.3f);
            xPlacement.uBlueprintHash = kuMineItem;
            axMines.emplace_back(ZT_ServerEntity_Trap::Create(&xPlacement, 999, false));
        }
        Tolva_TimersTestAccess::SetFrameNumber(100);
        ZT_ServerEntity_Actor::UpdateBVH();
    }
};

// The trap's test box: its trigger volume's enclosing box.
Tolva_Bounding_Box TriggerBox(ZT_ServerEntity_Trap const& rxMine)
{
    Tolva_OBB xTrigger;
    rxMine.GetTriggerOBB(xTrigger);
    Tolva_Bounding_Box xBox;
    xTrigger.CalculateEnclosingAABB(xBox);
    return xBox;
}

Field& GetField()
{
    static Field s_xField;
    return s_xField;
}

// Every ray clear at once (argument 1).
class ClearRays final : public ZT_Trap_Neighbours
{
public:
    unsigned int CastRay(Tolva_Vector_3 const&, Tolva_Vector_3 const&, float, unsigned int, bool) const override
    {
        return ZT_ServerEntity_Trap::kuNoGuid;
    }
};

void UseRays(benchmark::State const& state)
{
    static ClearRays s_xClear;
    ZT_Trap_Neighbours::Install(state.range(0) ? &s_xClear : nullptr);
}

void BM_Tolva(benchmark::State& state)
{
    Field& rxField = GetField();
    UseRays(state);
    Tolva_DynamicBVH<ZT_ServerEntity_Actor> const& rxTree = ZT_ServerEntity_Actor::GetBVH();
    long long llFound = 0;
    for (auto _ : state)
        for (unsigned int u = 0; u < kuMines; ++u)
        {
            ZT_EntityBVH_TrapTest_Callback xCallback(rxField.axMines[u].get());
            rxTree.QueryBox(TriggerBox(*rxField.axMines[u]), [&xCallback](ZT_ServerEntity_Actor& rxActor) { xCallback(rxActor); });
            llFound += xCallback.uFoundGuid != ZT_ServerEntity_Trap::kuNoGuid ? 1 : 0;
        }
    state.counters["found"] = benchmark::Counter(static_cast<double>(llFound), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_Tolva)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

#if TOLVA_BENCH_HAVE_BULLET
btDbvtVolume Volume(Tolva_Bounding_Box const& rxBox)
{
    return btDbvtVolume::FromMM(btVector3(rxBox.minX, rxBox.minY, rxBox.minZ), btVector3(rxBox.maxX, rxBox.maxY, rxBox.maxZ));
}

struct TrapTest : btDbvt::ICollide
{
    ZT_EntityBVH_TrapTest_Callback* pxCallback = nullptr;
    void Process(const btDbvtNode* pxLeaf) override { (*pxCallback)(*static_cast<ZT_ServerEntity_Actor*>(pxLeaf->data)); }
};

void BM_Bullet(benchmark::State& state)
{
    Field& rxField = GetField();
    UseRays(state);
    btDbvt xTree;
    for (std::unique_ptr<Mover> const& rxActor : rxField.axActors)
    {
        // The box the actors' tree keeps for it.
        Tolva_Bounding_Box xBox;
        if (!rxActor->GetAABB(xBox))
            xBox = Tolva_Bounding_Box(rxActor->GetPosition(), rxActor->GetPosition());
        xTree.insert(Volume(xBox), rxActor.get());
    }
    long long llFound = 0;
    for (auto _ : state)
        for (unsigned int u = 0; u < kuMines; ++u)
        {
            ZT_EntityBVH_TrapTest_Callback xCallback(rxField.axMines[u].get());
            TrapTest xTest;
            xTest.pxCallback = &xCallback;
            xTree.collideTV(xTree.m_root, Volume(TriggerBox(*rxField.axMines[u])), xTest);
            llFound += xCallback.uFoundGuid != ZT_ServerEntity_Trap::kuNoGuid ? 1 : 0;
        }
    state.counters["found"] = benchmark::Counter(static_cast<double>(llFound), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_Bullet)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);
#endif
} // namespace bench_trap_trigger_Local

BENCHMARK_MAIN();
