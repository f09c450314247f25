// The radar's per-frame update over a busy level: 1,000 NPCs and 100
// vehicles around the player (validity, the 64 NPC dots, the vehicle dots,
// positioning and the rim test), against a hand-written loop over
// std::vectors doing the same maths on the same positions. Two floors: the
// walk over the entity tables reading each entity's active flag and
// position, and the same walk reading every field the radar reads; the
// radar is to be weighed against the second floor plus the plain loop's
// maths.
#include "Project/Tamber4/Game/Independent/Core/ZT_GameMode.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_ClientEntity_Actor.h"
#include "Project/Tamber4/Game/Independent/Entity/PlayerInfo/ZT_ClientEntity_PlayerInfo.h"
#include "Project/Tamber4/Game/Independent/Entity/Vehicle/ZT_ClientEntity_Vehicle.h"
#include "Project/Tamber4/Game/Independent/FrontEnd/ZT_FrontEnd_InGame.h"
#include "Project/Tamber4/Game/Independent/HUD/ZT_Actor_Map_Neighbours.h"
#include "Project/Tamber4/Game/Independent/HUD/ZT_Actor_Radar.h"
#include "Tolva/Independent/Core/Tolva_ClassifiedList_System.h"
#include "Tolva/Independent/Entity/Tolva_EntityHashTable.h"
#include "Tolva/Independent/GUIMenu/Tolva_GUIMenu_Image.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <vector>

namespace
{
constexpr unsigned int kuNPCs = 1000;
constexpr unsigned int kuVehicles = 100;
constexpr unsigned short kusTankClass = 0x8017;

struct BenchActor : ZT_ClientEntity_Actor
{
    BenchActor(unsigned int uGuid, Tolva_Vector_3 const& rxPosition, bool bAI, bool bTagged)
        : Tolva_Entity(kusClassID, uGuid), Tolva_ClientEntity_PhysicalObject(kusClassID, uGuid), ZT_ClientEntity_Actor(kusClassID, uGuid)
    {
        TeleportTo(rxPosition, Tolva_Matrix_3x3(1, 0, 0, 0, 1, 0, 0, 0, 1));
        SetRoleFlag(kuRoleAI, bAI);
        InitialiseHealth(1.0f);
        SetState(kusStateTagged, bTagged);
    }
};

struct BenchVehicle : ZT_ClientEntity_Vehicle
{
    BenchVehicle(unsigned int uGuid, Tolva_Vector_3 const& rxPosition)
        : Tolva_Entity(kusTankClass, uGuid), Tolva_ClientEntity_PhysicalObject(kusTankClass, uGuid), ZT_ClientEntity_Vehicle(kusTankClass, uGuid)
    {
        TeleportTo(rxPosition, Tolva_Matrix_3x3(1, 0, 0, 0, 1, 0, 0, 0, 1));
    }
};

struct BenchNeighbours : ZT_Actor_Map_Neighbours
{
    bool IsPlayerInInitialLevelArea() const override { return false; }
    unsigned int GetDifficultyHash() const override { return 1; }
    bool AreEnemyMapDotsEnabled() const override { return true; }
    ZT_ClientEntity_Actor* GetLocalPlayerActor() const override { return m_pxPlayer; }
    ZT_ClientEntity_PlayerInfo* GetLocalPlayerInfo() const override { return m_pxInfo; }
    unsigned int GetGameMode() const override { return GAMEMODE_CAMPAIGN; }
    bool IsSinglePlayer() const override { return true; }
    bool IsCoop() const override { return false; }
    ZT_ClientEntity_Actor* m_pxPlayer = nullptr;
    ZT_ClientEntity_PlayerInfo* m_pxInfo = nullptr;
};

// A spread of positions: a ring of 1 to 120 units around the origin.
Tolva_Vector_3 PositionOf(unsigned int u, unsigned int uCount)
{
    float const fAngle = 6.2831855f * static_cast<float>(u) / static_cast<float>(uCount);
    float const fDistance = 1.0f + static_cast<float>((u * 37u) % 120u);
    return Tolva_Vector_3(std::sin(fAngle) * fDistance, 0.0f, std::cos(fAngle) * fDistance);
}

struct World
{
    BenchNeighbours xNeighbours;
    std::unique_ptr<BenchActor> pxPlayer;
    std::unique_ptr<ZT_ClientEntity_PlayerInfo> pxInfo;
    std::vector<std::unique_ptr<BenchActor>> axNPCs;
    std::vector<std::unique_ptr<BenchVehicle>> axVehicles;
    Tolva_GUIMenu_Element_Image xRoot;
    Tolva_GUIMenu_Element_Image axIcons[2];
    std::unique_ptr<ZT_Actor_Radar> pxRadar;

    World()
    {
        Tolva_ClassifiedList_System::Initialise();
        ZT_Actor_Map_Neighbours::Set(&xNeighbours);
        pxPlayer = std::make_unique<BenchActor>(5000u, Tolva_Vector_3(0.0f, 0.0f, 0.0f), false, false);
        pxInfo = std::make_unique<ZT_ClientEntity_PlayerInfo>(5001u);
        xNeighbours.m_pxPlayer = pxPlayer.get();
        xNeighbours.m_pxInfo = pxInfo.get();
        for (unsigned int u = 0; u < kuNPCs; ++u)
            axNPCs.push_back(std::make_unique<BenchActor>(10000u + u, PositionOf(u, kuNPCs), true, u % 10 == 0));
        for (unsigned int u = 0; u < kuVehicles; ++u)
            axVehicles.push_back(std::make_unique<BenchVehicle>(20000u + u, PositionOf(u * 7u, kuVehicles * 7u)));
        xRoot.SetScaledWorldBounds(Tolva_Bounding_Rectangle(0.0f, 0.0f, 200.0f, 200.0f));
        auto const Widget = [](unsigned int uWidget, Tolva_GUIMenu_Element_Base* pxElement) {
            ZT_FrontEnd_InGame::SetGUIMenuElement(static_cast<STORED_WIDGETS>(uWidget), static_cast<GUIMENU_ID>(9), pxElement);
        };
        Widget(ZT_Actor_Radar::kuRootWidget, &xRoot);
        for (Tolva_GUIMenu_Element_Image& rxIcon : axIcons)
            rxIcon.SetScaledWorldBounds(Tolva_Bounding_Rectangle(0.0f, 0.0f, 6.0f, 6.0f));
        // Every icon the renderer draws has its image, as on the live pages
        // (an icon without one is looked up again on every use).
        for (unsigned int uIcon = 350; uIcon <= 483; ++uIcon)
            Widget(uIcon, &axIcons[0]);
        Widget(0u, &axIcons[1]);
        pxRadar = std::make_unique<ZT_Actor_Radar>();
        pxRadar->Initialise_Internal();
        // No clock runs here: the range stays at its constructed 40 and the
        // baseline takes the same.
        for (int i = 0; i < 4; ++i)
            pxRadar->Update();
    }
};

World& GetWorld()
{
    // Never destroyed: the entity lists' statics may go first at exit.
    static World* const s_pxWorld = new World();
    return *s_pxWorld;
}

void BM_Radar_Update(benchmark::State& rxState)
{
    World& rxWorld = GetWorld();
    for (auto _ : rxState)
    {
        rxWorld.pxRadar->Update();
        benchmark::DoNotOptimize(rxWorld.pxRadar->GetNPCDots().GetCount());
    }
    rxState.counters["npc_dots"] = static_cast<double>(rxWorld.pxRadar->GetNPCDots().GetCount());
    rxState.counters["vehicle_dots"] = static_cast<double>(rxWorld.pxRadar->GetDots(ZT_Actor_Map::KIND_VEHICLES).GetCount());
}
BENCHMARK(BM_Radar_Update);

// How many actors the radar's NPC listing walks before its 64 dots are
// full (it stops there), counted once outside the timing.
unsigned int ActorsWalkedByTheRadar()
{
    World& rxWorld = GetWorld();
    Tolva_Vector_3 const xPlayer = rxWorld.pxPlayer->GetCurrentPosition();
    unsigned int uWalked = 0, uValid = 0;
    for (Tolva_EntityHashTable_ConstIt<ZT_ClientEntity_Actor> xIt(ZT_ClientEntity_Actor::GetList(), true);
         xIt.GetCurrent() && uValid < ZT_Actor_Map::kuNPCDotCapacity; xIt.Next())
    {
        ++uWalked;
        uValid += rxWorld.pxRadar->IsValidNPC(xIt.GetCurrent(), xPlayer) ? 1u : 0u;
    }
    return uWalked;
}

// The floor: what no radar can skip with the entities kept as they are:
// visiting the actors the radar visits and every vehicle once, reading
// each one's active flag and position (the entity classes' own
// accessors), with no radar logic at all.
void BM_Radar_Update_EntityWalkFloor(benchmark::State& rxState)
{
    static unsigned int const s_uActors = ActorsWalkedByTheRadar();
    for (auto _ : rxState)
    {
        float fSum = 0.0f;
        unsigned int uActive = 0, uWalked = 0;
        for (Tolva_EntityHashTable_ConstIt<ZT_ClientEntity_Actor> xIt(ZT_ClientEntity_Actor::GetList(), true);
             xIt.GetCurrent() && uWalked < s_uActors; xIt.Next(), ++uWalked)
        {
            ZT_ClientEntity_Actor const* const pxActor = xIt.GetCurrent();
            uActive += pxActor->IsEntityActive() ? 1u : 0u;
            fSum += pxActor->GetCurrentPosition().x;
        }
        for (Tolva_EntityHashTable_ConstIt<ZT_ClientEntity_Vehicle> xIt(ZT_ClientEntity_Vehicle::GetList(), true); xIt.GetCurrent();
             xIt.Next())
        {
            ZT_ClientEntity_Vehicle const* const pxVehicle = xIt.GetCurrent();
            uActive += pxVehicle->IsEntityActive() ? 1u : 0u;
            fSum += pxVehicle->GetCurrentPosition().x;
        }
        benchmark::DoNotOptimize(fSum);
        benchmark::DoNotOptimize(uActive);
    }
    rxState.counters["actors_walked"] = static_cast<double>(s_uActors);
}
BENCHMARK(BM_Radar_Update_EntityWalkFloor);

// Which of the walked entities the radar lists (an NPC dot, a vehicle dot
// refreshed), found once outside the timing so that the floor below reads
// their dots' fields without the radar's tests.
struct Listed
{
    std::vector<unsigned char> xNPCs, xVehicles;
};
Listed const& ListedByTheRadar()
{
    static Listed const s_xListed = [] {
        World& rxWorld = GetWorld();
        Tolva_Vector_3 const xPlayer = rxWorld.pxPlayer->GetCurrentPosition();
        Listed xListed;
        unsigned int uValid = 0;
        for (Tolva_EntityHashTable_ConstIt<ZT_ClientEntity_Actor> xIt(ZT_ClientEntity_Actor::GetList(), true);
             xIt.GetCurrent() && uValid < ZT_Actor_Map::kuNPCDotCapacity; xIt.Next())
        {
            bool const bValid = rxWorld.pxRadar->IsValidNPC(xIt.GetCurrent(), xPlayer);
            xListed.xNPCs.push_back(bValid ? 1 : 0);
            uValid += bValid ? 1u : 0u;
        }
        for (Tolva_EntityHashTable_ConstIt<ZT_ClientEntity_Vehicle> xIt(ZT_ClientEntity_Vehicle::GetList(), true); xIt.GetCurrent();
             xIt.Next())
            xListed.xVehicles.push_back(rxWorld.pxRadar->IsValidVehicle(xIt.GetCurrent(), xPlayer) ? 1 : 0);
        return xListed;
    }();
    return s_xListed;
}

// The floor of the fields: the same walk, reading through the entity
// classes' accessors (and the map's neighbours, where the radar asks them)
// every field the radar reads of each entity: for each walked actor its
// active and AI flags, health, vehicle (a passenger is left off), hidden
// flag, position and tag; for each listed one also its guid, orientation,
// status bits, allegiance, combat and alert states. For each vehicle its
// active and destroyed flags, position, tag and guid; for each listed one
// also its type, combat and alert states and roused flag. No test decides
// anything and no dot is made or placed.
void BM_Radar_Update_FieldReadFloor(benchmark::State& rxState)
{
    Listed const& rxListed = ListedByTheRadar();
    ZT_Actor_Map_Neighbours const& rxNeighbours = ZT_Actor_Map_Neighbours::Get();
    unsigned int const uActors = static_cast<unsigned int>(rxListed.xNPCs.size());
    for (auto _ : rxState)
    {
        float fSum = 0.0f;
        unsigned int uBits = 0, uWalked = 0;
        for (Tolva_EntityHashTable_ConstIt<ZT_ClientEntity_Actor> xIt(ZT_ClientEntity_Actor::GetList(), true);
             xIt.GetCurrent() && uWalked < uActors; xIt.Next(), ++uWalked)
        {
            ZT_ClientEntity_Actor const* const pxActor = xIt.GetCurrent();
            uBits += pxActor->IsEntityActive() ? 1u : 0u;
            uBits += pxActor->IsAIActor() ? 2u : 0u;
            fSum += pxActor->GetHealth();
            uBits += pxActor->GetVehicleType();
            uBits += rxNeighbours.IsHidden(*pxActor) ? 4u : 0u;
            Tolva_Vector_3 const& rxPosition = pxActor->GetCurrentPosition();
            fSum += rxPosition.x + rxPosition.y + rxPosition.z;
            uBits += pxActor->HasState(ZT_ClientEntity_PhysicalObject::kusStateTagged) ? 8u : 0u;
            if (!rxListed.xNPCs[uWalked])
                continue;
            uBits += pxActor->GetGuid();
            Tolva_Matrix_3x3 const& rxOri = pxActor->GetCurrentOrientation();
            fSum += rxOri(0, 2) + rxOri(2, 2);
            uBits += rxNeighbours.GetStatusBits(*pxActor);
            uBits += pxActor->GetAllegianceID();
            uBits += pxActor->IsInCombat() ? 16u : 0u;
            uBits += static_cast<unsigned int>(pxActor->GetAlertState());
        }
        unsigned int uVehicle = 0;
        for (Tolva_EntityHashTable_ConstIt<ZT_ClientEntity_Vehicle> xIt(ZT_ClientEntity_Vehicle::GetList(), true); xIt.GetCurrent();
             xIt.Next(), ++uVehicle)
        {
            ZT_ClientEntity_Vehicle const* const pxVehicle = xIt.GetCurrent();
            uBits += pxVehicle->IsEntityActive() ? 1u : 0u;
            uBits += pxVehicle->IsDestroyed() ? 2u : 0u;
            Tolva_Vector_3 const& rxPosition = pxVehicle->GetCurrentPosition();
            fSum += rxPosition.x + rxPosition.y + rxPosition.z;
            uBits += pxVehicle->HasState(ZT_ClientEntity_PhysicalObject::kusStateTagged) ? 8u : 0u;
            uBits += pxVehicle->GetGuid();
            if (uVehicle >= rxListed.xVehicles.size() || !rxListed.xVehicles[uVehicle])
                continue;
            uBits += pxVehicle->GetVehicleType();
            uBits += pxVehicle->IsInCombat() ? 16u : 0u;
            uBits += static_cast<unsigned int>(pxVehicle->GetCurrentAlertState());
            uBits += pxVehicle->IsRoused() ? 32u : 0u;
        }
        benchmark::DoNotOptimize(fSum);
        benchmark::DoNotOptimize(uBits);
    }
    unsigned int uNPCs = 0, uVehicles = 0;
    for (unsigned char c : rxListed.xNPCs)
        uNPCs += c;
    for (unsigned char c : rxListed.xVehicles)
        uVehicles += c;
    rxState.counters["actors_walked"] = static_cast<double>(uActors);
    rxState.counters["npc_dots"] = static_cast<double>(uNPCs);
    rxState.counters["vehicle_dots"] = static_cast<double>(uVehicles);
}
BENCHMARK(BM_Radar_Update_FieldReadFloor);

// The baseline: the same facts in plain vectors, the same tests and maths.
struct PlainEntity
{
    unsigned int uGuid;
    Tolva_Vector_3 xPosition;
    Tolva_Vector_2 xHeading;
    bool bActive, bAI, bTagged, bHidden, bPassenger, bDestroyed;
    float fHealth;
};
struct PlainDot
{
    unsigned int uGuid;
    Tolva_Vector_2 xWorld, xDirection, xScreen;
    float fAngle;
    bool bFixed, bInside, bRender, bTagged;
};

struct PlainWorld
{
    std::vector<PlainEntity> axNPCs, axVehicles;
    std::vector<PlainDot> axNPCDots, axVehicleDots;
    PlainWorld()
    {
        for (unsigned int u = 0; u < kuNPCs; ++u)
            axNPCs.push_back({10000u + u, PositionOf(u, kuNPCs), {0.0f, 1.0f}, true, true, u % 10 == 0, false, false, false, 1.0f});
        for (unsigned int u = 0; u < kuVehicles; ++u)
            axVehicles.push_back({20000u + u, PositionOf(u * 7u, kuVehicles * 7u), {0.0f, 1.0f}, true, false, false, false, false, false, 1.0f});
        axNPCDots.reserve(64);
        axVehicleDots.reserve(kuVehicles);
    }
};

void Position(PlainDot& rxDot, Tolva_Vector_2 const& rxMin, Tolva_Vector_2 const& rxMax, float fRotation)
{
    float const fTX = (rxDot.xWorld.x - rxMin.x) / (rxMax.x - rxMin.x);
    float const fTZ = (rxDot.xWorld.y - rxMin.y) / (rxMax.y - rxMin.y);
    Tolva_Vector_2 xScreen(200.0f * fTX, 200.0f * fTZ);
    float const c = std::cos(fRotation), s = std::sin(fRotation);
    Tolva_Vector_2 const d(xScreen.x - 100.0f, xScreen.y - 100.0f);
    rxDot.xScreen = Tolva_Vector_2(100.0f + d.x * c - d.y * s, 100.0f + d.x * s + d.y * c);
    float const fLength = std::sqrt(rxDot.xDirection.x * rxDot.xDirection.x + rxDot.xDirection.y * rxDot.xDirection.y);
    if (fLength != 0.0f)
        rxDot.xDirection = Tolva_Vector_2(rxDot.xDirection.x / fLength, rxDot.xDirection.y / fLength);
    float const fAngle = std::atan2(rxDot.xDirection.x, rxDot.xDirection.y);
    rxDot.fAngle = rxDot.bFixed ? fAngle : fAngle + fRotation;
    float const fDX = rxDot.xScreen.x - 100.0f, fDY = rxDot.xScreen.y - 100.0f;
    float const fDistance = std::sqrt(fDX * fDX + fDY * fDY);
    rxDot.bInside = fDistance <= 100.0f;
    rxDot.bRender = fDistance <= 100.0f + 0.5f * std::sqrt(72.0f);
}

void BM_Radar_Update_PlainLoop(benchmark::State& rxState)
{
    static PlainWorld* const s_pxWorld = new PlainWorld();
    PlainWorld& rxWorld = *s_pxWorld;
    Tolva_Vector_3 const xPlayer(0.0f, 0.0f, 0.0f);
    float const kfRange = GetWorld().pxRadar->GetRange();
    float const fCheck = (kfRange + 10.0f) * (kfRange + 10.0f);
    Tolva_Vector_2 const xMin(xPlayer.x - kfRange, xPlayer.z + kfRange), xMax(xPlayer.x + kfRange, xPlayer.z - kfRange);
    for (auto _ : rxState)
    {
        rxWorld.axNPCDots.clear();
        for (PlainEntity const& rxNPC : rxWorld.axNPCs)
        {
            if (!rxNPC.bActive || !rxNPC.bAI || rxNPC.fHealth <= 0.0f || rxNPC.bHidden || rxNPC.bPassenger)
                continue;
            float const fX = rxNPC.xPosition.x - xPlayer.x, fY = rxNPC.xPosition.y - xPlayer.y, fZ = rxNPC.xPosition.z - xPlayer.z;
            if (!rxNPC.bTagged && fX * fX + fY * fY + fZ * fZ >= fCheck)
                continue;
            if (rxWorld.axNPCDots.size() >= 64)
                break;
            rxWorld.axNPCDots.insert(rxWorld.axNPCDots.begin(),
                                     PlainDot{rxNPC.uGuid, {rxNPC.xPosition.x, rxNPC.xPosition.z}, rxNPC.xHeading, {}, 0.0f, false, false, false, rxNPC.bTagged});
        }
        for (PlainDot& rxDot : rxWorld.axNPCDots)
            Position(rxDot, xMin, xMax, 0.0f);
        for (PlainEntity const& rxVehicle : rxWorld.axVehicles)
        {
            if (!rxVehicle.bActive || rxVehicle.bDestroyed)
                continue;
            float const fX = rxVehicle.xPosition.x - xPlayer.x, fY = rxVehicle.xPosition.y - xPlayer.y, fZ = rxVehicle.xPosition.z - xPlayer.z;
            bool const bValid = rxVehicle.bTagged || fX * fX + fY * fY + fZ * fZ < fCheck;
            PlainDot* pxDot = nullptr;
            for (PlainDot& rxDot : rxWorld.axVehicleDots)
                if (rxDot.uGuid == rxVehicle.uGuid)
                    pxDot = &rxDot;
            if (!bValid)
            {
                // The radar fades such a dot out and drops it: none stays.
                if (pxDot)
                    rxWorld.axVehicleDots.erase(rxWorld.axVehicleDots.begin() + (pxDot - rxWorld.axVehicleDots.data()));
                continue;
            }
            if (!pxDot)
            {
                rxWorld.axVehicleDots.push_back(PlainDot{rxVehicle.uGuid, {}, {0.0f, 1.0f}, {}, 0.0f, true, false, false, false});
                pxDot = &rxWorld.axVehicleDots.back();
            }
            pxDot->xWorld = Tolva_Vector_2(rxVehicle.xPosition.x, rxVehicle.xPosition.z);
            pxDot->bTagged = rxVehicle.bTagged;
        }
        for (PlainDot& rxDot : rxWorld.axVehicleDots)
            Position(rxDot, xMin, xMax, 0.0f);
        benchmark::DoNotOptimize(rxWorld.axNPCDots.data());
        benchmark::DoNotOptimize(rxWorld.axVehicleDots.data());
    }
    rxState.counters["npc_dots"] = static_cast<double>(rxWorld.axNPCDots.size());
    rxState.counters["vehicle_dots"] = static_cast<double>(rxWorld.axVehicleDots.size());
}
BENCHMARK(BM_Radar_Update_PlainLoop);
}  // namespace

BENCHMARK_MAIN();
