// One frame of walking actors: 256 actors (boxes 0.6 x 1.8 x 0.6) on a floor
// of 24 x 24 unit quads inside four walls, each walking 0.04 per step in its
// own direction, turning round every frame so that the scene stays as it is,
// under gravity, one physics step per frame:
//   Actors:  every actor's PreMoveActor, then every actor's MoveActor (the
//            sweeps against the environment and the bodies, the floor and
//            the walls they meet), on one thread;
//   Actors_Workers/N: the same moves shared out to N workers in batches of
//            8 (no two actors' boxes meet, so each is an island of its own,
//            as the physics step would make them), the calling thread
//            helping;
//   Bullet:  the same actors as Bullet kinematic character controllers
//            (ghost objects of the same boxes) over the same triangles as a
//            static btBvhTriangleMeshShape: the broad phase brought up to date
//            for the ghosts, then every controller's preStep and playerStep
//            (its sweeps and slides), on one thread.
// Counter: actors standing on the floor after the frame.
#include "Tolva/Independent/Core/Threads/Tolva_Task.h"
#include "Tolva/Independent/Core/Threads/Tolva_Task_System.h"
#include "Tolva/Independent/Physics/Tolva_Physics_Broadphase_System.h"
#include "Tolva/Independent/Physics/Tolva_Physics_Island.h"
#include "Tolva/Independent/Physics/Tolva_Physics_RigidBodyDefinition.h"
#include "Tolva/Independent/Physics/Tolva_Physics_RigidBodyInstance.h"
#include "Tolva/Independent/Physics/Tolva_Collision_Object.h"
#include "Tolva/Independent/Physics/Tolva_Physics_System.h"

#include "Bench/bench_EnvironmentMesh.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <vector>

#if TOLVA_BENCH_HAVE_BULLET
#include <BulletCollision/CollisionDispatch/btGhostObject.h>
#include <BulletDynamics/Character/btKinematicCharacterController.h>
#endif

namespace bench_actor_movement
{
using Body = Tolva_Physics_RigidBodyInstance;

constexpr int kiFloorHalf = 12;       // quads from -12 to 12 in x and z
constexpr float kfWallHeight = 3.0f;
constexpr int kiActorsPerSide = 16;
constexpr float kfSpacing = 1.4f;
constexpr float kfWalk = 0.04f;       // per step
constexpr float kfGap = 0.001f;       // of the actors above the floor at the start
constexpr float kfStep = 1.0f / 90.0f;
const Tolva_AVector3 kxHalf(0.3f, 0.9f, 0.3f);

// The floor at y = 0 facing up (-y) and four walls facing in.
const bench_EnvironmentMesh::Quads& GetRoom()
{
    static const bench_EnvironmentMesh::Quads ls_xRoom = []
    {
        bench_EnvironmentMesh::Quads x = bench_EnvironmentMesh::MakeFloor(kiFloorHalf);
        const float f = float(kiFloorHalf), h = -kfWallHeight;
        const float afWalls[4][12] = {
            {f, 0, -f, f, h, -f, f, h, f, f, 0, f},       // x = 12, facing -x
            {-f, 0, -f, -f, 0, f, -f, h, f, -f, h, -f},   // x = -12, facing +x
            {-f, 0, f, f, 0, f, f, h, f, -f, h, f},       // z = 12, facing -z
            {-f, 0, -f, -f, h, -f, f, h, -f, f, 0, -f},   // z = -12, facing +z
        };
        for (const auto& afWall : afWalls)
        {
            const unsigned int a = static_cast<unsigned int>(x.afVertices.size() / 3);
            x.afVertices.insert(x.afVertices.end(), afWall, afWall + 12);
            x.auQuads.insert(x.auQuads.end(), {a, a + 1, a + 2, a + 3});
        }
        return x;
    }();
    return ls_xRoom;
}

// Where each actor starts (its centre; y down) and the way it walks.
struct Walker
{
    Tolva_AVector3 xStart;
    Tolva_AVector3 xWalk;   // per step
};

const std::vector<Walker>& GetWalkers()
{
    static const std::vector<Walker> ls_axWalkers = []
    {
        std::vector<Walker> ax;
        const float fFirst = -0.5f * kfSpacing * float(kiActorsPerSide - 1);
        for (int i = 0; i < kiActorsPerSide * kiActorsPerSide; ++i)
        {
            const float fAngle = 2.3999632f * float(i);   // the golden angle: every heading
            ax.push_back({Tolva_AVector3(fFirst + kfSpacing * float(i % kiActorsPerSide), -kxHalf.y - kfGap,
                                         fFirst + kfSpacing * float(i / kiActorsPerSide)),
                          Tolva_AVector3(std::cos(fAngle), 0.0f, std::sin(fAngle)) * kfWalk});
        }
        return ax;
    }();
    return ls_axWalkers;
}

float Turn(long long llFrame) { return (llFrame & 1) ? -1.0f : 1.0f; }

const std::vector<Body*>& GetActors()
{
    static const std::vector<Body*> ls_apxActors = []
    {
        Tolva_Physics_System::Test_Reset();
        bench_EnvironmentMesh::Install(GetRoom());
        static const Tolva_Collision_Box ls_xBox(Tolva_Bounding_Box(-kxHalf.x, kxHalf.x, -kxHalf.y, kxHalf.y,
                                                                    -kxHalf.z, kxHalf.z));
        std::vector<Body*> apxActors;
        for (const Walker& rxWalker : GetWalkers())
        {
            Body& rxActor = *Body::GetInstance(Body::CreateDynamicInstance());
            rxActor.SetDefinition(new Tolva_Physics_RigidBodyDefinition(&ls_xBox));
            rxActor.TeleportTo(rxWalker.xStart);
            rxActor.InitialiseFromDefinition();
            rxActor.SetFlags(Body::uFLAG_ACTOR | Body::uFLAG_AXIS_NO_ROTATION | Body::uFLAG_ACTOR_SUPER_SLIDY |
                             Body::uFLAG_FEELS_GRAVITY);
            apxActors.push_back(&rxActor);
        }
        return apxActors;
    }();
    return ls_apxActors;
}

// The frame's walking and gravity, then every actor's PreMoveActor.
void PrepareFrame(const std::vector<Body*>& rapxActors, long long llFrame)
{
    const std::vector<Walker>& raxWalkers = GetWalkers();
    // What the step adds for gravity over one step, per second.
    const Tolva_AVector3 xFall(0.0f, 10.0f * kfStep, 0.0f);
    const float fTurn = Turn(llFrame);
    for (size_t i = 0; i < rapxActors.size(); ++i)
    {
        Body& rxActor = *rapxActors[i];
        rxActor.SetVelocityChange(raxWalkers[i].xWalk * fTurn);
        rxActor.SetActorJumpVelocity(rxActor.GetActorJumpVelocity() + xFall);
        rxActor.PreMoveActor();
    }
}

// Counts the actors on the floor and clears the frame's flags, as the next
// frame's first step would.
int EndFrame(const std::vector<Body*>& rapxActors)
{
    int iOnFloor = 0;
    for (Body* pxActor : rapxActors)
    {
        iOnFloor += (pxActor->GetFlags() & Body::uFLAG_IN_CONTACT_WITH_FLOOR) != 0;
        pxActor->SetFlags(pxActor->GetFlags() & ~0x3E000000u);
    }
    return iOnFloor;
}

void BM_Actors_WalkingFrame(benchmark::State& state)
{
    const std::vector<Body*>& rapxActors = GetActors();
    long long llFrame = 0;
    int iOnFloor = 0;
    for (auto _ : state)
    {
        PrepareFrame(rapxActors, llFrame++);
        for (Body* pxActor : rapxActors)
            pxActor->MoveActor();
        iOnFloor = EndFrame(rapxActors);
    }
    state.counters["on_floor"] = double(iOnFloor);
    state.SetItemsProcessed(int64_t(state.iterations()) * int64_t(rapxActors.size()));
}

void MoveActors(unsigned uStart, unsigned uCount, unsigned, void* pUser)
{
    Body* const* const ppxActors = static_cast<Body* const*>(pUser);
    for (unsigned u = uStart; u < uStart + uCount; ++u)
        ppxActors[u]->MoveActor();
}

void BM_Actors_Workers_WalkingFrame(benchmark::State& state)
{
    const std::vector<Body*>& rapxActors = GetActors();
    Tolva_Task_System::InitialiseForHardwareThreads(static_cast<unsigned>(state.range(0)) + 1);
    Tolva_Task_Array xMoves(0, static_cast<unsigned>(rapxActors.size()), 8, &MoveActors,
                            const_cast<Body**>(rapxActors.data()));
    long long llFrame = 0;
    int iOnFloor = 0;
    for (auto _ : state)
    {
        PrepareFrame(rapxActors, llFrame++);
        Body::BeginParallelActorMoves(Tolva_Physics_Island::GetFirstIsland());
        Tolva_Task_System::SubmitTask(&xMoves);
        xMoves.YieldUntilTaskFinished(true);
        Body::EndParallelActorMoves(Tolva_Physics_Island::GetFirstIsland());
        iOnFloor = EndFrame(rapxActors);
    }
    Tolva_Task_System::Shutdown();
    Tolva_Task_System::Test_Reset();
    state.counters["on_floor"] = double(iOnFloor);
    state.SetItemsProcessed(int64_t(state.iterations()) * int64_t(rapxActors.size()));
}

BENCHMARK(BM_Actors_WalkingFrame);
BENCHMARK(BM_Actors_Workers_WalkingFrame)->Arg(1)->Arg(2)->Arg(4)->UseRealTime();

#if TOLVA_BENCH_HAVE_BULLET
// Bullet's world has y up: the room mirrored in y.
const bench_EnvironmentMesh::Quads& GetBulletRoom()
{
    static const bench_EnvironmentMesh::Quads ls_xRoom = []
    {
        bench_EnvironmentMesh::Quads x = GetRoom();
        for (size_t i = 1; i < x.afVertices.size(); i += 3)
            x.afVertices[i] = -x.afVertices[i];
        return x;
    }();
    return ls_xRoom;
}

struct BulletScene
{
    bench_EnvironmentMesh::BulletMesh xMesh{GetBulletRoom()};
    btCollisionObject xRoom;
    btDefaultCollisionConfiguration xConfiguration;
    btCollisionDispatcher xDispatcher{&xConfiguration};
    btDbvtBroadphase xBroadphase;
    btGhostPairCallback xGhostPairs;
    btCollisionWorld xWorld{&xDispatcher, &xBroadphase, &xConfiguration};
    btBoxShape xBox{btVector3(kxHalf.x, kxHalf.y, kxHalf.z)};
    std::vector<std::unique_ptr<btPairCachingGhostObject>> apxGhosts;
    std::vector<std::unique_ptr<btKinematicCharacterController>> apxControllers;

    BulletScene()
    {
        xBroadphase.getOverlappingPairCache()->setInternalGhostPairCallback(&xGhostPairs);
        xRoom.setCollisionShape(xMesh.pxShape.get());
        xWorld.addCollisionObject(&xRoom, btBroadphaseProxy::StaticFilter,
                                  btBroadphaseProxy::AllFilter ^ btBroadphaseProxy::StaticFilter);
        for (const Walker& rxWalker : GetWalkers())
        {
            auto pxGhost = std::make_unique<btPairCachingGhostObject>();
            pxGhost->setWorldTransform(
                btTransform(btMatrix3x3::getIdentity(), btVector3(rxWalker.xStart.x, -rxWalker.xStart.y, rxWalker.xStart.z)));
            pxGhost->setCollisionShape(&xBox);
            pxGhost->setCollisionFlags(btCollisionObject::CF_CHARACTER_OBJECT);
            xWorld.addCollisionObject(pxGhost.get(), btBroadphaseProxy::CharacterFilter,
                                      btBroadphaseProxy::StaticFilter | btBroadphaseProxy::DefaultFilter |
                                          btBroadphaseProxy::CharacterFilter);
            auto pxController =
                std::make_unique<btKinematicCharacterController>(pxGhost.get(), &xBox, 0.0f, btVector3(0, 1, 0));
            pxController->setGravity(btVector3(0, -10, 0));
            apxGhosts.push_back(std::move(pxGhost));
            apxControllers.push_back(std::move(pxController));
        }
    }
    ~BulletScene()
    {
        for (const auto& pxGhost : apxGhosts)
            xWorld.removeCollisionObject(pxGhost.get());
        xWorld.removeCollisionObject(&xRoom);
    }
};

BulletScene& GetBulletScene()
{
    static BulletScene ls_xScene;
    return ls_xScene;
}

void BM_Bullet_WalkingFrame(benchmark::State& state)
{
    BulletScene& rxScene = GetBulletScene();
    const std::vector<Walker>& raxWalkers = GetWalkers();
    long long llFrame = 0;
    int iOnFloor = 0;
    for (auto _ : state)
    {
        const float fTurn = Turn(llFrame++);
        rxScene.xWorld.updateAabbs();
        rxScene.xWorld.computeOverlappingPairs();
        iOnFloor = 0;
        for (size_t i = 0; i < rxScene.apxControllers.size(); ++i)
        {
            btKinematicCharacterController& rxController = *rxScene.apxControllers[i];
            const Tolva_AVector3 xWalk = raxWalkers[i].xWalk * fTurn;
            rxController.setWalkDirection(btVector3(xWalk.x, -xWalk.y, xWalk.z));
            rxController.preStep(&rxScene.xWorld);
            rxController.playerStep(&rxScene.xWorld, kfStep);
            iOnFloor += rxController.onGround() ? 1 : 0;
        }
    }
    state.counters["on_floor"] = double(iOnFloor);
    state.SetItemsProcessed(int64_t(state.iterations()) * int64_t(rxScene.apxControllers.size()));
}

BENCHMARK(BM_Bullet_WalkingFrame);
#endif
} // namespace bench_actor_movement

BENCHMARK_MAIN();
