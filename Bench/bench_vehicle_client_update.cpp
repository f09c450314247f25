// The tank's client update for 500 vehicles: each frame the server's facts
// are filled into the tank's 168 record (FillTank, with the physical
// object's part from a server physical object) and the client vehicle
// applies the record (ProcessClientUpdate: its physical-object part, speed,
// flags, timers offered to their interpolator), vs copying the same 33
// fields from one plain struct into another and on into a third. The floor
// row is the physical-object part alone (the server's fill, with its
// matrix-to-quaternion turn, and the client's pose interpolator) on the
// same vehicles: what any vehicle record must pay before its own fields.
// The world holds the local player's player info, as a single-player game
// does: each update gives its awareness slot the record of that player.
#include "Project/Tamber4/Game/Independent/Entity/PlayerInfo/ZT_ClientEntity_PlayerInfo.h"
#include "Project/Tamber4/Game/Independent/Entity/Vehicle/ZT_ClientEntity_Vehicle.h"
#include "Project/Tamber4/Game/Independent/Entity/Vehicle/ZT_Message_Vehicle_ClientUpdate.h"
#include "Tolva/Independent/Entity/PhysicalObject/Tolva_ServerEntity_PhysicalObject.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

namespace
{
constexpr unsigned int kuVehicles = 500;
constexpr unsigned short kusTank = 0x8017;

// The 33 fields of the tank's record as plain values.
struct PlainTank
{
    unsigned int uFlags;
    float afOrientation[4];
    float afPosition[3];
    float fHealth;
    unsigned int uPhysicalObjectFlags, uParentGuid, uParentMarker, uBlueprint;
    float fSpeed;
    unsigned int uMovementState;
    float fTrackDrive;
    unsigned int uSpare, uPassengers, uVehicleFlags;
    float afTimers[4];
    unsigned int auTimerTypes[4];
    unsigned int uAlertState, uBestThreat;
    float fTurretAnimTime;
    unsigned int uTurretAnimLeft;
    float afMGAim[3], afTurretAim[3];
    unsigned int uBits;
    unsigned int auSync[4];
};

void Copy(PlainTank const& a, PlainTank& b)
{
    b.uFlags = a.uFlags;
    for (int i = 0; i < 4; ++i)
        b.afOrientation[i] = a.afOrientation[i];
    for (int i = 0; i < 3; ++i)
        b.afPosition[i] = a.afPosition[i];
    b.fHealth = a.fHealth;
    b.uPhysicalObjectFlags = a.uPhysicalObjectFlags;
    b.uParentGuid = a.uParentGuid;
    b.uParentMarker = a.uParentMarker;
    b.uBlueprint = a.uBlueprint;
    b.fSpeed = a.fSpeed;
    b.uMovementState = a.uMovementState;
    b.fTrackDrive = a.fTrackDrive;
    b.uSpare = a.uSpare;
    b.uPassengers = a.uPassengers;
    b.uVehicleFlags = a.uVehicleFlags;
    for (int i = 0; i < 4; ++i)
    {
        b.afTimers[i] = a.afTimers[i];
        b.auTimerTypes[i] = a.auTimerTypes[i];
    }
    b.uAlertState = a.uAlertState;
    b.uBestThreat = a.uBestThreat;
    b.fTurretAnimTime = a.fTurretAnimTime;
    b.uTurretAnimLeft = a.uTurretAnimLeft;
    for (int i = 0; i < 3; ++i)
    {
        b.afMGAim[i] = a.afMGAim[i];
        b.afTurretAim[i] = a.afTurretAim[i];
    }
    b.uBits = a.uBits;
    for (int i = 0; i < 4; ++i)
        b.auSync[i] = a.auSync[i];
}

struct World
{
    std::vector<std::unique_ptr<Tolva_ServerEntity_PhysicalObject>> axServers;
    std::vector<std::unique_ptr<ZT_ClientEntity_Vehicle>> axClients;
    std::vector<ZT_Message_Vehicle_Facts> axFacts;
    std::vector<ZT_Message_Vehicle_KindFacts> axKinds;
    std::unique_ptr<ZT_ClientEntity_PlayerInfo> pxPlayer;

    World()
    {
        pxPlayer = std::make_unique<ZT_ClientEntity_PlayerInfo>(1000u);
        for (unsigned int i = 0; i < kuVehicles; ++i)
        {
            axServers.push_back(std::make_unique<Tolva_ServerEntity_PhysicalObject>(kusTank, 600000 + i));
            axClients.push_back(std::make_unique<ZT_ClientEntity_Vehicle>(kusTank, 700000 + i));
            ZT_Message_Vehicle_Facts xFacts;
            xFacts.bHasBrain = true;
            xFacts.bHasKnowledge = i % 2 == 0;
            xFacts.fSpeed = static_cast<float>(i % 12);
            xFacts.uMovementState = i % 5;
            xFacts.bMoving = i % 3 != 0;
            xFacts.uAlertState = i % 4;
            axFacts.push_back(xFacts);
            ZT_Message_Vehicle_KindFacts xKind;
            xKind.fTurretAnimTime = 0.25f;
            xKind.xTurretAimDirection = Tolva_Vector_3(0.0f, 0.0f, 1.0f);
            xKind.abHasSyncSet[0] = true;
            axKinds.push_back(xKind);
        }
    }
};

World& GetWorld()
{
    // Never destroyed: the entity lists' statics may go first at exit.
    static World* const s_pxWorld = new World();
    return *s_pxWorld;
}

// One clock for every run: a sample older than the newest would be dropped
// early and make a later run look cheaper.
float s_fBenchTime = 1.0f;

// Each frame, the step for every vehicle i at the frame's time.
template <class Step>
void RunFrames(benchmark::State& rxState, Step&& step)
{
    World& rxWorld = GetWorld();
    for (auto _ : rxState)
    {
        s_fBenchTime += 0.033f;
        for (unsigned int i = 0; i < kuVehicles; ++i)
            step(rxWorld, i, s_fBenchTime);
        benchmark::ClobberMemory();
    }
    rxState.SetItemsProcessed(static_cast<int64_t>(rxState.iterations()) * kuVehicles);
}

void BM_TankClientUpdate_FillAndApply(benchmark::State& rxState)
{
    RunFrames(rxState, [](World& rxWorld, unsigned int i, float fTime) {
        ZT_Message_Tank_ClientUpdate xUpdate;
        xUpdate.FillTank(rxWorld.axServers[i].get(), rxWorld.axFacts[i], rxWorld.axKinds[i]);
        benchmark::DoNotOptimize(&xUpdate);
        rxWorld.axClients[i]->ProcessClientUpdate(&xUpdate.xVehicle, fTime, true);
    });
}
BENCHMARK(BM_TankClientUpdate_FillAndApply);

void BM_TankClientUpdate_PhysicalObjectFloor(benchmark::State& rxState)
{
    RunFrames(rxState, [](World& rxWorld, unsigned int i, float fTime) {
        ZT_Message_VehiclePhysicalObject_ClientUpdate xPart;
        xPart.FillPhysicalObject(rxWorld.axServers[i].get());
        benchmark::DoNotOptimize(&xPart);
        rxWorld.axClients[i]->ZT_ClientEntity_PhysicalObject::ProcessClientUpdate(xPart, fTime, true);
    });
}
BENCHMARK(BM_TankClientUpdate_PhysicalObjectFloor);

void BM_TankClientUpdate_PlainCopies(benchmark::State& rxState)
{
    std::vector<PlainTank> axSource(kuVehicles), axRecord(kuVehicles), axApplied(kuVehicles);
    for (unsigned int i = 0; i < kuVehicles; ++i)
        axSource[i] = PlainTank{i, {0, 0, 0, 1}, {1, 2, 3}, 100.0f, 0, 999, 0, 0, static_cast<float>(i % 12), i % 5, 0, 0, 0, 0,
                                {1, 1, 1, 1}, {4, 4, 4, 4}, 0, 999, 0.25f, 0, {0, 0, 1}, {0, 0, 1}, 0, {0, 0, 0, 0}};
    for (auto _ : rxState)
    {
        for (unsigned int i = 0; i < kuVehicles; ++i)
        {
            axSource[i].fSpeed += 0.001f;
            Copy(axSource[i], axRecord[i]);
            benchmark::DoNotOptimize(&axRecord[i]);
            Copy(axRecord[i], axApplied[i]);
        }
        benchmark::ClobberMemory();
    }
    rxState.SetItemsProcessed(static_cast<int64_t>(rxState.iterations()) * kuVehicles);
}
BENCHMARK(BM_TankClientUpdate_PlainCopies);
} // namespace

BENCHMARK_MAIN();
