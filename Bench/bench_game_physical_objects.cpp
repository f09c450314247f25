// Game server physical objects: 10,000 objects, each with an awake dynamic
// body scattered over a 400 x 10 x 400 field above the kill plane, updated
// once a frame (no physics step: the bodies stay where they are).
//   GamePhysicalObjects/Update: every object's Update (the engine object's
//   update, the kill-plane test on the body's position, the focus and
//   equipment steps), called from a vector of the objects.
//   GamePhysicalObjects/EntitySystemUpdate: the same updates as the program
//   makes them, through the entity system's walk of its updateable list.
//   GamePhysicalObjects/VectorOfStructs: a std::vector of structs holding
//   the same bodies and the fields the update reads, doing the same steps:
//   the save bit cleared, the engine's animation-time and parent tests, the
//   kill-plane test on the body's position, the focus handler's question,
//   the health test before the (empty) inventory and equipment.
//   GamePhysicalObjects/Floor: only the work the kill plane cannot do
//   without, one read of each object's body (handle, rigid body, its sleep
//   flag and position), the bodies where the program puts them, their
//   handles in a packed array.
//   GamePhysicalObjects/FloorWithObjects: the floor plus the object itself,
//   where the program puts it: its body handle and destroyed flag read from
//   the object (what any per-object update touches at least).
// None removes an object (checked once before timing).
// Run pinned: taskset -c 4-7 build/bench/Bench/bench_game_physical_objects --benchmark_repetitions=3
#include "Bench/bench_EntityWorld.h"
#include "Project/Tamber4/Game/Independent/Core/ZT_Settings.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/ZT_ServerEntity_PhysicalObject.h"
#include "Tolva/Independent/Physics/Tolva_Physics_Object.h"
#include "Tolva/Independent/Physics/Tolva_Physics_RigidBodyInstance.h"
#include "Tolva/Independent/Physics/Tolva_Physics_System.h"
#include "Tolva/Independent/Core/Tolva_Timers.h"
#include "Tolva/Independent/Entity/Tolva_Classified_List.h"
#include "Tolva/Independent/Entity/Tolva_Entity_Server.h"
#include "Tolva/Independent/Entity/Tolva_Entity_System.h"
#include "Tolva/Independent/Network/Tolva_Network.h"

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

// The baseline's object: the body and every field the update reads, the
// engine object's (animation, parent link, flags, health) and the game's.
struct PlainObject
{
    Tolva_Physics_Object* pxBody = nullptr;
    unsigned int uAnimHash = 0;
    float fAnimTime = 0.0f;
    unsigned int uParentGuid = 999;
    unsigned int uPhysicalFlags = 0;
    unsigned int uSyncBits = 1;
    float fHealth = 1.0f;
    float fFocus = 0.0f;
    unsigned int uEquipmentCount = 0;
    bool bPlayer = false;
    bool bDestroyed = false;
    bool bInventory = false;
    bool bFocused = false;
    bool bOut = false;
};

[[noreturn]] void Fail(char const* pcWhat)
{
    std::fprintf(stderr, "game physical objects: %s\n", pcWhat);
    std::abort();
}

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
            // New bodies start asleep; these fall, so the plane is tested.
            rxObject.GetPhysicsObject()->WakeUp();
            PlainObject xPlainObject;
            xPlainObject.pxBody = rxObject.GetPhysicsObject();
            xPlain.push_back(xPlainObject);
        }
        if (!xObjects.front()->GetPhysicsObject())
            Fail("objects were made without bodies");
        // The entity system's walk updates live, active entities of its
        // updateable list on a server only.
        if (!Tolva_Network::GetProjectServerMessageHandler())
            Fail("the entity world is not a server");
        for (std::unique_ptr<Object> const& rxObject : xObjects)
            if (!rxObject->IsEntityActive() || !Tolva_Entity_Server::s_xUpdateableList.FindEntity(rxObject->GetGuid(), true))
                Fail("an object is not on the updateable list");
    }
};

Scene& GetScene()
{
    static Scene s_xScene;
    return s_xScene;
}

void CheckNoneFell(Scene const& rxScene)
{
    for (std::unique_ptr<Object> const& rxObject : rxScene.xObjects)
        if (rxObject->IsDestroyed())
            Fail("an object fell out of the world");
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
    CheckNoneFell(rxScene);
}
BENCHMARK(GamePhysicalObjects_Update)->Unit(benchmark::kMicrosecond);

void GamePhysicalObjects_EntitySystemUpdate(benchmark::State& state)
{
    Scene& rxScene = GetScene();
    for (auto _ : state)
    {
        Tolva_Entity_System::Update();
        benchmark::ClobberMemory();
    }
    CheckNoneFell(rxScene);
}
BENCHMARK(GamePhysicalObjects_EntitySystemUpdate)->Unit(benchmark::kMicrosecond);

void GamePhysicalObjects_VectorOfStructs(benchmark::State& state)
{
    Scene& rxScene = GetScene();
    float const fKillY = ZT_Settings::s_fPhysicsObjectOutOfWorldKillCoordMP_Y;
    for (auto _ : state)
    {
        for (PlainObject& rxObject : rxScene.xPlain)
        {
            rxObject.uSyncBits &= ~1u;
            if (rxObject.uAnimHash != 0)
                rxObject.fAnimTime += Tolva_Timers::GetGameTime();
            if (rxObject.uParentGuid != 999 && !(rxObject.uPhysicalFlags & Object::kuAttachedWithPhysics))
                benchmark::DoNotOptimize(rxObject.uParentGuid);
            Tolva_Physics_Object const* const pxBody = rxObject.pxBody;
            bool const bTest = rxObject.bPlayer || (pxBody && pxBody->GetInstance() && !pxBody->IsAsleep());
            if (bTest && !rxObject.bDestroyed && pxBody->GetPosition().y > fKillY)
                rxObject.bOut = true;
            ZT_PhysicalObject_Neighbours& rxNeighbours = ZT_PhysicalObject_Neighbours::Get();
            if (rxNeighbours.HasLocalPlayerFocusHandler())
                rxNeighbours.UpdateFocus(0, rxObject.fFocus, rxObject.bFocused);
            if (rxObject.fHealth > 0.0f)
            {
                if (rxObject.bInventory)
                    benchmark::DoNotOptimize(rxObject.bInventory);
                for (unsigned int u = 0; u < rxObject.uEquipmentCount; ++u)
                    benchmark::DoNotOptimize(u);
            }
        }
        benchmark::ClobberMemory();
    }
    for (PlainObject const& rxObject : rxScene.xPlain)
        if (rxObject.bOut)
            Fail("a plain object fell out of the world");
}
BENCHMARK(GamePhysicalObjects_VectorOfStructs)->Unit(benchmark::kMicrosecond);

// The kill-plane test on one body, as the update makes it.
bool IsOut(Tolva_Physics_Object const& rxBody, float fKillY)
{
    return rxBody.GetInstance() && !rxBody.IsAsleep() && rxBody.GetPosition().y > fKillY;
}

void GamePhysicalObjects_Floor(benchmark::State& state)
{
    Scene& rxScene = GetScene();
    std::vector<Tolva_Physics_Object const*> xBodies;
    for (PlainObject const& rxObject : rxScene.xPlain)
        xBodies.push_back(rxObject.pxBody);
    float const fKillY = ZT_Settings::s_fPhysicsObjectOutOfWorldKillCoordMP_Y;
    unsigned int uOut = 0;
    for (auto _ : state)
    {
        for (Tolva_Physics_Object const* pxBody : xBodies)
            uOut += IsOut(*pxBody, fKillY) ? 1u : 0u;
        benchmark::DoNotOptimize(uOut);
    }
    if (uOut)
        Fail("a body fell out of the world");
}
BENCHMARK(GamePhysicalObjects_Floor)->Unit(benchmark::kMicrosecond);

void GamePhysicalObjects_FloorWithObjects(benchmark::State& state)
{
    Scene& rxScene = GetScene();
    float const fKillY = ZT_Settings::s_fPhysicsObjectOutOfWorldKillCoordMP_Y;
    unsigned int uOut = 0;
    for (auto _ : state)
    {
        for (std::unique_ptr<Object> const& rxObject : rxScene.xObjects)
            uOut += !rxObject->IsDestroyed() && IsOut(*rxObject->GetPhysicsObject(), fKillY) ? 1u : 0u;
        benchmark::DoNotOptimize(uOut);
    }
    if (uOut)
        Fail("an object's body fell out of the world");
}
BENCHMARK(GamePhysicalObjects_FloorWithObjects)->Unit(benchmark::kMicrosecond);
} // namespace

BENCHMARK_MAIN();
