// Game server physical objects: 10,000 objects, each with an awake dynamic
// body scattered over a 400 x 10 x 400 field above the kill plane, updated
// once a frame.
//   GamePhysicalObjects/Update: every object's Update (the engine object's
//   update, the kill-plane test on the body's position, the focus and
//   equipment steps).
//   GamePhysicalObjects/VectorOfStructs: a std::vector of structs holding
//   the same bodies and the same fields, doing the same steps: the save
//   bit cleared, the kill-plane test on the body's position, the health
//   test before the (empty) equipment.
// Neither removes an object (checked once before timing).
// Run pinned: taskset -c 4-7 build/bench/Bench/bench_game_physical_objects --benchmark_repetitions=3
#include "Bench/bench_EntityWorld.h"
#include "Project/Tamber4/Game/Independent/Core/ZT_Settings.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/ZT_ServerEntity_PhysicalObject.h"
#include "Tolva/Independent/Physics/Tolva_Physics_Object.h"
#include "Tolva/Independent/Physics/Tolva_Physics_RigidBodyInstance.h"
#include "Tolva/Independent/Physics/Tolva_Physics_System.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <random>
#include <vector>

namespace
{
using Object = ZT_ServerEntity_PhysicalObject;
constexpr unsigned int kuObjects = 10000;

// The baseline's object: the body and the fields the update reads.
struct PlainObject
{
    Tolva_Physics_Object* pxBody = nullptr;
    unsigned int uSyncBits = 1;
    float fHealth = 1.0f;
    unsigned int uEquipmentCount = 0;
    bool bOut = false;
};

struct Scene
{
    std::vector<std::unique_ptr<Object>> xObjects;
    std::vector<PlainObject> xPlain;

    Scene()
    {
        bench_EntityWorld::Ensure();
        Tolva_Physics_RigidBodyInstance::Test_Reset();
        Tolva_Physics_System::Test_Reset();
        Tolva_Physics_Object::Test_Reset();
        std::mt19937 xRandom(4321);
        std::uniform_real_distribution<float> xAcross(-200.0f, 200.0f), xUp(-5.0f, 5.0f);
        for (unsigned int u = 0; u < kuObjects; ++u)
        {
            xObjects.emplace_back(new Object(Object::kusClassID, 30000 + u));
            Object& rxObject = *xObjects.back();
            rxObject.SetPhysicsObject(Tolva_Physics_Object::Create(Tolva_Physics_Object::TYPE_DYNAMIC));
            rxObject.SetPosition(Tolva_Vector_3(xAcross(xRandom), xUp(xRandom), xAcross(xRandom)));
            PlainObject xPlainObject;
            xPlainObject.pxBody = rxObject.GetPhysicsObject();
            xPlain.push_back(xPlainObject);
        }
        if (!xObjects.front()->GetPhysicsObject())
        {
            std::fprintf(stderr, "game physical objects: objects were made without bodies\n");
            std::abort();
        }
    }
};

Scene& GetScene()
{
    static Scene s_xScene;
    return s_xScene;
}

void GamePhysicalObjects_Update(benchmark::State& state)
{
    Scene& rxScene = GetScene();
    for (auto _ : state)
    {
        for (std::unique_ptr<Object> const& rxObject : rxScene.xObjects)
            rxObject->Update();
        benchmark::ClobberMemory();
    }
    for (std::unique_ptr<Object> const& rxObject : rxScene.xObjects)
        if (rxObject->IsDestroyed())
        {
            std::fprintf(stderr, "game physical objects: an object fell out of the world\n");
            std::abort();
        }
}
BENCHMARK(GamePhysicalObjects_Update)->Unit(benchmark::kMicrosecond);

void GamePhysicalObjects_VectorOfStructs(benchmark::State& state)
{
    Scene& rxScene = GetScene();
    float const fKillY = ZT_Settings::s_fPhysicsObjectOutOfWorldKillCoordMP_Y;
    for (auto _ : state)
    {
        for (PlainObject& rxObject : rxScene.xPlain)
        {
            rxObject.uSyncBits &= ~1u;
            Tolva_Physics_Object const* const pxBody = rxObject.pxBody;
            if (pxBody && pxBody->GetInstance() && !pxBody->IsAsleep() && pxBody->GetPosition().y > fKillY)
                rxObject.bOut = true;
            if (rxObject.fHealth > 0.0f)
                for (unsigned int u = 0; u < rxObject.uEquipmentCount; ++u)
                    benchmark::DoNotOptimize(u);
        }
        benchmark::ClobberMemory();
    }
    for (PlainObject const& rxObject : rxScene.xPlain)
        if (rxObject.bOut)
        {
            std::fprintf(stderr, "game physical objects: a plain object fell out of the world\n");
            std::abort();
        }
}
BENCHMARK(GamePhysicalObjects_VectorOfStructs)->Unit(benchmark::kMicrosecond);
} // namespace

BENCHMARK_MAIN();
