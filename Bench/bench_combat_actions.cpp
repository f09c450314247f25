// The combat actions' updates: 200 soldiers, each with its own project brain
// and owner, hold their ground in one of two nodes' steady states.
//
//   DefendCover (location defend 1056): the soldiers chose their cover
//   through the node (cover search, route, walk, arrival), so the cover
//   protects check runs. Even soldiers hide behind cover from a known player
//   threat; odd ones peek out and fire at it.
//   HoldAndFire (close combat 1052): the soldiers hold and fire, crouched, at
//   a player 20 m off; their weapons are busy, so every update asks whether
//   they still see the threat and may fire at it.
//
// The world is a field world: every answer of the two neighbours facades is
// a field of a per-soldier table (indexed by the owner's guid), every request
// a counter, so the rows measure the nodes' own work over the world calls.
// The brains are real (look requests, positions through the owner). The
// floor rows are hand-written loops that make the same brain, cover-peek and
// world calls a soldier's update needs, each once, with the same decisions
// and arithmetic. Items are soldiers.
//
// One thread. Target: each node row within 1.3x of its floor row. Measured
// (cores 2-5, medians of 3, one run of all rows): DefendCover Update 25.5 us
// against 20.2 us (1.26x), ThreadedUpdate 17.7 us against 18.9 us (0.93x);
// HoldAndFire Update 8.2 us against 6.7 us (1.22x), ThreadedUpdate 9.4 us
// against 8.8 us (1.06x); HoldAndFire's Update was 10.1 us against 6.7 us
// (1.51x) the same hour, when an update passed through six functions (the
// update, the threat's reads, the state switch, holding, holding idle, the
// bark), each reading its state and the facade: holding with nothing
// evaluated is now one straight-line function making the general update's
// calls in its order, whose shared pieces are inline (the same pieces as
// separate calls measured no faster than before). Before, the main-thread rows
// were 32.5/19.8 us (1.64x) and 14.9/6.9 us (2.18x): a DefendCover update
// read its cover point up to four times, its own actor, its weapon and the
// threat's known state twice each (each read building and copying the
// facade's struct), and HoldAndFire called its crouch attempt and its
// evaluation update every update though crouched and idle (two out-of-line
// calls that returned at once, dearer on this machine than their
// instructions). Earlier still, 66.5/20.2 us (3.3x) and 45.9/7.1 us (6.5x):
// every helper cast the brain (a dynamic cast each), the facades' Get was a
// call, close combat read its actor up to seven times an update, location
// defend read its cover point five times. The DefendCover floor asks the
// node for a reload child under way, as the node must before it reloads.
// HoldAndFire's world calls are the floor's, one for one.
#include "Project/Tamber4/Kovo/Behaviour/BehaviourTypes/BT/Actions/Actor/ZT_Behaviour_BTA_CloseCombat.h"
#include "Project/Tamber4/Kovo/Behaviour/BehaviourTypes/BT/Actions/Actor/ZT_Behaviour_BTA_LocationDefend.h"
#include "Project/Tamber4/Kovo/Behaviour/BehaviourTypes/BT/Actions/Actor/ZT_CloseCombat_Neighbours.h"
#include "Project/Tamber4/Kovo/Behaviour/BehaviourTypes/BT/Actions/Actor/ZT_LocationDefend_Neighbours.h"
#include "Project/Tamber4/Kovo/Core/BrainTypes/Kovo_Project_Brain.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <vector>

namespace bench_combat_actions
{
constexpr unsigned int kuSoldiers = 200;
constexpr unsigned int kuFirstGuid = 30000;
constexpr unsigned int kuPlayer = 29999;
constexpr unsigned int kuFirstCover = 40000;
constexpr float kfStep = 1.0f / 30.0f;
constexpr float kfNow = 100.0f;

class Soldier : public Kovo_Brain_OwnerInterface
{
public:
    explicit Soldier(unsigned int uGuid) : m_uGuid(uGuid) {}
    unsigned int GetOwnerGuid() const override { return m_uGuid; }
    void GetPosition(Tolva_Vector_3& rxPosition, unsigned int) const override { rxPosition = m_xPosition; }
    unsigned int m_uGuid;
    Tolva_Vector_3 m_xPosition;
};

Tolva_Vector_3 SoldierPosition(unsigned int u) { return Tolva_Vector_3(float(u % 20) * 3.0f - 30.0f, 0.0f, float(u / 20) * 2.0f); }
Tolva_Vector_3 const kxPlayerAt(0.0f, 0.0f, 40.0f);

unsigned int SoldierIndex(Kovo_Project_Brain const& rxBrain) { return rxBrain.GetOwnerGuid() - kuFirstGuid; }

// The owners and brains of the soldiers, one node of Node each.
template <class Node>
struct Soldiers
{
    std::vector<std::unique_ptr<Soldier>> apxOwners;
    std::vector<std::unique_ptr<Kovo_Project_Brain>> apxBrains;
    std::vector<std::unique_ptr<Node>> apxNodes;

    Node& Add(Tolva_Vector_3 const& rxAt)
    {
        apxOwners.push_back(std::make_unique<Soldier>(kuFirstGuid + unsigned(apxOwners.size())));
        apxOwners.back()->m_xPosition = rxAt;
        apxBrains.push_back(std::make_unique<Kovo_Project_Brain>(apxOwners.back().get()));
        apxNodes.push_back(std::make_unique<Node>(*apxBrains.back()));
        return *apxNodes.back();
    }
};

// Runs fnStep on every soldier once an iteration; items are soldiers.
template <class Each>
void RunSoldiers(benchmark::State& rxState, Each&& fnStep)
{
    for (auto _ : rxState)
    {
        for (unsigned int u = 0; u < kuSoldiers; ++u)
            fnStep(u);
        benchmark::ClobberMemory();
    }
    rxState.SetItemsProcessed(int64_t(rxState.iterations()) * kuSoldiers);
}

// ---------------------------------------------------------------------------
// Location defend's world.

struct DefendWorld final : ZT_LocationDefend_Neighbours
{
    struct PerSoldier
    {
        Actor xActor;
        Cover xCover;
        Movement xMove;
        Weapon xWeapon;
        ThreatRecord xRecord;
        CoverResult xResult;
        unsigned int uLKP = 1;
    };
    std::vector<PerSoldier> axSoldiers = std::vector<PerSoldier>(kuSoldiers);
    Actor xPlayer;
    unsigned int uRequests = 0;

    PerSoldier& Of(Kovo_Project_Brain const& rxBrain) { return axSoldiers[SoldierIndex(rxBrain)]; }
    PerSoldier const& Of(Kovo_Project_Brain const& rxBrain) const { return axSoldiers[SoldierIndex(rxBrain)]; }

    unsigned int GetBestThreat(Kovo_Project_Brain const&) const override { return kuPlayer; }
    Tolva_Vector_3 GetBestThreatPosition(Kovo_Project_Brain&) const override { return xPlayer.xPosition; }
    unsigned int GetKnownLKPState(Kovo_Project_Brain const& rxBrain, unsigned int uGuid) const override
    {
        return uGuid == kuPlayer ? Of(rxBrain).uLKP : 0u;
    }
    bool HasVisionTimer(Kovo_Project_Brain const&, VisionTimer) const override { return false; }
    bool IsInCombat(Kovo_Project_Brain const&) const override { return true; }
    bool IsAwareOf(Kovo_Project_Brain const&, unsigned int, float) const override { return true; }
    float GetTime() const override { return kfNow; }
    bool GetActor(Kovo_Project_Brain const&, unsigned int uGuid, Actor& rxOut) const override
    {
        if (uGuid == kuPlayer)
        {
            rxOut = xPlayer;
            return true;
        }
        unsigned int const uIndex = uGuid - kuFirstGuid;
        rxOut = uIndex < kuSoldiers ? axSoldiers[uIndex].xActor : Actor();
        return uIndex < kuSoldiers;
    }
    bool GetThreatRecord(Kovo_Project_Brain const& rxBrain, unsigned int, ThreatRecord& rxOut) const override
    {
        rxOut = Of(rxBrain).xRecord;
        return true;
    }
    bool GetSquad(Kovo_Project_Brain const&, Squad& rxOut) const override
    {
        rxOut = Squad();
        return false;
    }
    void GetCover(Kovo_Project_Brain const& rxBrain, Cover& rxOut) const override { rxOut = Of(rxBrain).xCover; }
    bool CoverProtectsFrom(Kovo_Project_Brain const& rxBrain, unsigned int uCover, Tolva_Vector_3 const& rxFrom) const override
    {
        // The cover faces the threat: it lies between the soldier and it.
        Cover const& rxCover = Of(rxBrain).xCover;
        return uCover == rxCover.uGuid && (rxFrom - rxCover.xPosition).MagnitudeSqd() > 1.0f;
    }
    void GetMovement(Kovo_Project_Brain const& rxBrain, Movement& rxOut) const override { rxOut = Of(rxBrain).xMove; }
    void GetWeapon(Kovo_Project_Brain const& rxBrain, unsigned int, Weapon& rxOut) const override { rxOut = Of(rxBrain).xWeapon; }

    bool ResumeCover(Kovo_Project_Brain& rxBrain) override { return Of(rxBrain).xCover.bRegistered; }
    void RegisterCover(Kovo_Project_Brain& rxBrain, unsigned int uCover) override
    {
        Cover& rxCover = Of(rxBrain).xCover;
        rxCover.bRegistered = true;
        rxCover.uGuid = uCover;
        rxCover.bAtCover = true;
    }
    void ResetCover(Kovo_Project_Brain& rxBrain) override { Of(rxBrain).xCover = Cover(); }
    bool PeekOut(Kovo_Project_Brain&, bool, int) override { return ++uRequests != 0; }
    bool PeekIn(Kovo_Project_Brain&) override { return ++uRequests != 0; }
    bool UpdatePeekTime(Kovo_Project_Brain&, float) override { return false; }
    int SelectRandomPeekState(Kovo_Project_Brain&) override { return 0; }
    bool CheckPeekLock(Kovo_Project_Brain const&, bool) const override { return true; }
    void ExitCover(Kovo_Project_Brain&) override {}
    bool StartCoverSearch(Kovo_Project_Brain&, CoverSearch const&) override { return true; }
    void GetCoverResult(Kovo_Project_Brain const& rxBrain, CoverResult& rxOut) const override { rxOut = Of(rxBrain).xResult; }
    void StartRouteToCover(Kovo_Project_Brain&, unsigned int) override { ++uRequests; }
    void ResetSearches(Kovo_Project_Brain&) override {}
    void StopMovement(Kovo_Project_Brain&) override {}
    void StopWithAnimation(Kovo_Project_Brain&, Tolva_Vector_3 const&) override {}
    void SetWalk(Kovo_Project_Brain&, int, float, float, bool, bool) override {}
    void SetLockFollowSuspended(Kovo_Project_Brain&) override {}
    bool StepTo(Kovo_Project_Brain&, Tolva_Vector_3 const&) override { return false; }
    void StartFiring(Kovo_Project_Brain&) override { ++uRequests; }
    void StopFiring(Kovo_Project_Brain&, bool) override { ++uRequests; }
    void StartAiming(Kovo_Project_Brain&) override { ++uRequests; }
    bool GetAimDirection(Kovo_Project_Brain& rxBrain, unsigned int, Tolva_Vector_3& rxOut) const override
    {
        Tolva_Vector_3 xAt;
        rxBrain.GetPosition(xAt);
        rxOut = (xPlayer.xPosition - xAt).GetNormalised();
        return true;
    }
};

struct DefendSquad : Soldiers<ZT_Behaviour_BTA_LocationDefend>
{
    DefendWorld xWorld;

    DefendSquad()
    {
        using Node = ZT_Behaviour_BTA_LocationDefend;
        ZT_LocationDefend_Neighbours::Install(&xWorld);
        xWorld.xPlayer.bExists = true;
        xWorld.xPlayer.bPlayer = true;
        xWorld.xPlayer.xPosition = kxPlayerAt;
        for (unsigned int u = 0; u < kuSoldiers; ++u)
        {
            DefendWorld::PerSoldier& rxS = xWorld.axSoldiers[u];
            bool const bPeeker = (u & 1) != 0;
            rxS.xActor.bExists = true;
            rxS.xActor.fHealth = 100.0f;
            rxS.xActor.bClient = true;
            rxS.xActor.xPosition = SoldierPosition(u);
            rxS.xActor.uCollisionGroups = 1;
            rxS.xRecord.fDetection = 1.0f;
            rxS.xRecord.fConfirmed = 1.0f;
            rxS.xRecord.iValidation = 1;
            rxS.uLKP = bPeeker ? 3 : 1;
            rxS.xMove.bExists = true;
            rxS.xMove.iPathStatus = 1;
            rxS.xMove.bFinished = true;
            rxS.xMove.fPathLength = 6.0f;
            rxS.xWeapon.bFireNode = true;
            rxS.xWeapon.bAiming = bPeeker;
            rxS.xWeapon.bIdle = !bPeeker;
            rxS.xResult.iStatus = 1;
            rxS.xResult.uCover = kuFirstCover + u;
            rxS.xCover.xPosition = rxS.xActor.xPosition;
            Node& rxNode = Add(rxS.xActor.xPosition);
            rxNode.Activate();
            for (int i = 0; i < 8 && rxNode.GetState() != Node::DefendCover; ++i)
                rxNode.Update(kfStep);
            if (rxNode.GetState() != Node::DefendCover)
            {
                std::fprintf(stderr, "bench_combat_actions: soldier %u did not reach DefendCover\n", u);
                std::abort();
            }
            // Peekers are out now.
            rxS.xCover.iPeekState = bPeeker ? 1 : 0;
        }
    }
    ~DefendSquad()
    {
        apxNodes.clear();
        ZT_LocationDefend_Neighbours::Install(nullptr);
    }
};

void BM_DefendCover_Update(benchmark::State& rxState)
{
    DefendSquad xSquad;
    RunSoldiers(rxState, [&](unsigned int u) {
        xSquad.apxNodes[u]->SetTimeToMove(15.0f);
        xSquad.apxNodes[u]->Update(kfStep);
    });
    if (xSquad.apxNodes.front()->GetState() != ZT_Behaviour_BTA_LocationDefend::DefendCover ||
        xSquad.apxNodes.back()->GetState() != ZT_Behaviour_BTA_LocationDefend::DefendCover)
        rxState.SkipWithError("left DefendCover");
}

void BM_DefendCover_ThreadedUpdate(benchmark::State& rxState)
{
    DefendSquad xSquad;
    RunSoldiers(rxState, [&](unsigned int u) { xSquad.apxNodes[u]->ThreadedUpdate(kfStep); });
    if (xSquad.apxNodes.front()->IsChooseCoverPending())
        rxState.SkipWithError("asked for new cover");
}

// The floor of the main-thread update: a soldier's facts read once each, the
// same decisions, the same requests.
struct DefendFloorSoldier
{
    Kovo_Project_Brain* pxBrain = nullptr;
    // The soldier's node: holding cover asks it for a reload child under way.
    Kovo_Behaviour const* pxNode = nullptr;
    float fTimeToMove = 15.0f;
    float fInactionTimer = 1.5f;
    Tolva_Vector_3 xThreatAt;
};

void DefendFloorUpdate(ZT_LocationDefend_Neighbours& rxWorld, DefendFloorSoldier& rxS)
{
    using W = ZT_LocationDefend_Neighbours;
    Kovo_Project_Brain& rxBrain = *rxS.pxBrain;
    unsigned int const uThreat = rxWorld.GetBestThreat(rxBrain);
    W::Actor xThreat, xOwn;
    bool const bAIThreat = rxWorld.GetActor(rxBrain, uThreat, xThreat) && !xThreat.bPlayer;
    W::Cover xCover;
    rxWorld.GetCover(rxBrain, xCover);
    unsigned int const uLKP = rxWorld.GetKnownLKPState(rxBrain, uThreat);
    if (bAIThreat || !xCover.bRegistered || !xCover.bAtCover || uLKP == 0 || uLKP == 2)
        return;
    bool const bHiding = uLKP == 1;
    rxS.fTimeToMove -= kfStep;
    rxWorld.GetActor(rxBrain, rxBrain.GetOwnerGuid(), xOwn);
    W::Weapon xWeapon;
    rxWorld.GetWeapon(rxBrain, uThreat, xWeapon);
    if (xCover.iPeekState != 0)
    {
        bool const bTimerOut = rxWorld.UpdatePeekTime(rxBrain, kfStep);
        if (bTimerOut || xWeapon.bReloadSoon)
            rxWorld.StopFiring(rxBrain, rxWorld.PeekIn(rxBrain));
        else if (xWeapon.bFireNode && !xCover.bPeekInPlace)
        {
            W::ThreatRecord xRecord;
            bool const bRecord = rxWorld.GetThreatRecord(rxBrain, uThreat, xRecord);
            bool const bConfirmed = bRecord && xRecord.fConfirmed == 1.0f && xRecord.uValidator == W::kuNoGuid && rxWorld.IsInCombat(rxBrain);
            if (rxWorld.IsAwareOf(rxBrain, uThreat, 15.0f) && bConfirmed)
                rxWorld.StartFiring(rxBrain);
            else
                rxWorld.StartAiming(rxBrain);
        }
        return;
    }
    if (Kovo_Behaviour::GetChildWithType(rxS.pxNode, 1003, false) || !xWeapon.bFull)
        return;
    bool const bWantPeek = rxWorld.HasVisionTimer(rxBrain, W::kuAcquiring) || rxWorld.HasVisionTimer(rxBrain, W::kuReAcquiring) ||
                           (!bHiding && rxWorld.UpdatePeekTime(rxBrain, kfStep));
    if (bWantPeek)
        rxWorld.PeekOut(rxBrain, bHiding, 0);
    W::ThreatRecord xRecord;
    bool const bRecord = rxWorld.GetThreatRecord(rxBrain, uThreat, xRecord);
    Tolva_Vector_3 xOwnAt;
    rxBrain.GetPosition(xOwnAt);
    if (!(bRecord && xRecord.fDetection > 0.0f && xRecord.iValidation != 2))
        return;
    W::Movement xMove;
    rxWorld.GetMovement(rxBrain, xMove);
    bool const bProtects = rxWorld.CoverProtectsFrom(rxBrain, xCover.uGuid, rxS.xThreatAt);
    W::Squad xSquad;
    rxWorld.GetSquad(rxBrain, xSquad);
    if (bProtects && !xOwn.bDressingPlaying)
        rxS.fInactionTimer -= kfStep;
    benchmark::DoNotOptimize(xOwnAt);
    benchmark::DoNotOptimize(xMove);
}

void BM_DefendCover_Floor_Update(benchmark::State& rxState)
{
    DefendSquad xSquad;
    std::vector<DefendFloorSoldier> axFloor(kuSoldiers);
    for (unsigned int u = 0; u < kuSoldiers; ++u)
    {
        axFloor[u].pxBrain = xSquad.apxBrains[u].get();
        axFloor[u].pxNode = xSquad.apxNodes[u].get();
        axFloor[u].xThreatAt = kxPlayerAt;
    }
    RunSoldiers(rxState, [&](unsigned int u) {
        axFloor[u].fTimeToMove = 15.0f;
        DefendFloorUpdate(ZT_LocationDefend_Neighbours::Get(), axFloor[u]);
    });
}

// The floor of the worker's update.
void BM_DefendCover_Floor_ThreadedUpdate(benchmark::State& rxState)
{
    using W = ZT_LocationDefend_Neighbours;
    DefendSquad xSquad;
    ZT_LocationDefend_Neighbours& rxWorld = ZT_LocationDefend_Neighbours::Get();
    std::vector<float> afHealth(kuSoldiers, 100.0f);
    std::vector<Tolva_Vector_3> axThreatAt(kuSoldiers);
    RunSoldiers(rxState, [&](unsigned int u) {
        Kovo_Project_Brain& rxBrain = *xSquad.apxBrains[u];
        unsigned int const uThreat = rxWorld.GetBestThreat(rxBrain);
        if (rxWorld.GetKnownLKPState(rxBrain, uThreat) != 0)
            axThreatAt[u] = rxWorld.GetBestThreatPosition(rxBrain);
        W::Actor xOwn;
        rxWorld.GetActor(rxBrain, rxBrain.GetOwnerGuid(), xOwn);
        W::Cover xCover;
        rxWorld.GetCover(rxBrain, xCover);
        if (!xOwn.bReacting && !rxWorld.HasVisionTimer(rxBrain, W::kuPropagating) &&
            (xOwn.fHealth < afHealth[u] || xCover.bThreatenedWhilePeeking))
            afHealth[u] = xOwn.fHealth;
        bool const bAcquired = rxWorld.HasVisionTimer(rxBrain, W::kuAcquiring) || rxWorld.HasVisionTimer(rxBrain, W::kuReAcquiring);
        W::Weapon xWeapon;
        rxWorld.GetWeapon(rxBrain, uThreat, xWeapon);
        Kovo_Brain::SetParams const xLook{false, ZT_Behaviour_BTA_LocationDefend::kuLookContext};
        Tolva_Vector_3 xDirection;
        if (xWeapon.bFireNode && xWeapon.bAiming)
        {
            if (rxWorld.GetAimDirection(rxBrain, uThreat, xDirection))
                rxBrain.SetLookDirection(xDirection, xLook);
        }
        else if (xCover.bRegistered)
        {
            W::Movement xMove;
            rxWorld.GetMovement(rxBrain, xMove);
            if (!xMove.bMovingOnPath)
            {
                Tolva_Matrix_3x3 const& rxM = xCover.xOrientation;
                rxBrain.SetLookDirection(Tolva_Vector_3(rxM(0, 2), rxM(1, 2), rxM(2, 2)), xLook);
            }
        }
        benchmark::DoNotOptimize(bAcquired);
    });
}

// ---------------------------------------------------------------------------
// Close combat's world.

struct CloseWorld final : ZT_CloseCombat_Neighbours
{
    struct PerSoldier
    {
        Actor xActor;
        Cover xCover;
        Movement xMove;
        Weapon xWeapon;
    };
    std::vector<PerSoldier> axSoldiers = std::vector<PerSoldier>(kuSoldiers);
    Actor xPlayer;
    unsigned int uRequests = 0;

    PerSoldier const& Of(Kovo_Project_Brain const& rxBrain) const { return axSoldiers[SoldierIndex(rxBrain)]; }

    unsigned int GetBestThreat(Kovo_Project_Brain const&) const override { return kuPlayer; }
    Tolva_Vector_3 GetBestThreatPosition(Kovo_Project_Brain&) const override { return xPlayer.xPosition; }
    float GetTime() const override { return kfNow; }
    bool GetActor(Kovo_Project_Brain const&, unsigned int uGuid, Actor& rxOut) const override
    {
        if (uGuid == kuPlayer)
        {
            rxOut = xPlayer;
            return true;
        }
        unsigned int const uIndex = uGuid - kuFirstGuid;
        rxOut = uIndex < kuSoldiers ? axSoldiers[uIndex].xActor : Actor();
        return uIndex < kuSoldiers;
    }
    bool GetPlayer(Actor& rxOut) const override
    {
        rxOut = xPlayer;
        return true;
    }
    bool IsAwareOf(Kovo_Project_Brain const&, unsigned int, float) const override { return true; }
    bool CanSee(Kovo_Project_Brain const&, unsigned int, float) const override { return true; }
    bool HasSeenRecently(Kovo_Project_Brain const&, unsigned int, float) const override { return true; }
    bool CanFireAt(Kovo_Project_Brain&, unsigned int) const override { return true; }
    bool IsPropagating(Kovo_Project_Brain const&) const override { return false; }
    bool HasHitMaxAimingAngle(Kovo_Project_Brain const&) const override { return false; }
    void GetWeapon(Kovo_Project_Brain const& rxBrain, Weapon& rxOut) const override { rxOut = Of(rxBrain).xWeapon; }
    void GetCover(Kovo_Project_Brain const& rxBrain, Cover& rxOut) const override { rxOut = Of(rxBrain).xCover; }
    bool CoverGivesCoverFrom(Kovo_Project_Brain const&, Tolva_Vector_3 const&) const override { return true; }
    bool CoverGivesCoverAndSight(Kovo_Project_Brain const&, Tolva_Vector_3 const&) const override { return false; }
    void GetMovement(Kovo_Project_Brain const& rxBrain, Movement& rxOut) const override { rxOut = Of(rxBrain).xMove; }
    void GetPath(Kovo_Project_Brain const&, bool, Path& rxOut) const override { rxOut.uCount = 0; }
    bool IsLockedByOther(Kovo_Project_Brain const&, Tolva_Vector_3 const&, bool) const override { return false; }
    bool GetLookDirection(Kovo_Project_Brain& rxBrain, unsigned int, Tolva_Vector_3& rxOut) const override
    {
        Tolva_Vector_3 xAt;
        rxBrain.GetPosition(xAt);
        rxOut = (xPlayer.xPosition - xAt).GetNormalised();
        return true;
    }
    bool ResumeCover(Kovo_Project_Brain&) override { return false; }
    void RegisterCover(Kovo_Project_Brain&, unsigned int) override {}
    void ResetCover(Kovo_Project_Brain&) override {}
    bool PeekOut(Kovo_Project_Brain&) override { return true; }
    bool PeekIn(Kovo_Project_Brain&) override { return true; }
    bool UpdatePeekTime(Kovo_Project_Brain&, float) override { return false; }
    void ZeroPeekTimer(Kovo_Project_Brain&) override {}
    void ExitCover(Kovo_Project_Brain&) override {}
    void StartRouteAway(Kovo_Project_Brain&, AwaySearch const&, Functors&) override {}
    void ReleaseFunctors(Kovo_Project_Brain&, Functors&) override {}
    void StartRouteTo(Kovo_Project_Brain&, Tolva_Vector_3 const&, bool) override {}
    void GetRoute(Kovo_Project_Brain const&, Route& rxOut) const override { rxOut = Route(); }
    bool StopMovement(Kovo_Project_Brain&, bool) override { return ++uRequests != 0; }
    void StopWalkWithAnimation(Kovo_Project_Brain&, Tolva_Vector_3 const&) override {}
    void SetStopDirection(Kovo_Project_Brain&, Tolva_Vector_3 const&) override {}
    void SetWalk(Kovo_Project_Brain&, float, float, bool) override {}
    void StartTraversal(Kovo_Project_Brain&) override {}
    void StopTraversal(Kovo_Project_Brain&) override {}
    void StopAsynchWork(Kovo_Project_Brain&) override {}
    void ClearBufferedLocks(Kovo_Project_Brain&) override {}
    void StopOnLeaving(Kovo_Project_Brain&, Tolva_Vector_3 const&) override {}
    void StartFiring(Kovo_Project_Brain&, bool) override { ++uRequests; }
    void StopFiring(Kovo_Project_Brain&) override { ++uRequests; }
    void StartAiming(Kovo_Project_Brain&) override { ++uRequests; }
    void ChangeWeapon(Kovo_Project_Brain&, bool) override { ++uRequests; }
    void SwapOnHandToSlot(Kovo_Project_Brain&, unsigned int) override { ++uRequests; }
    void SwapOnHandToCategory(Kovo_Project_Brain&, int) override { ++uRequests; }
    void Look(Kovo_Project_Brain& rxBrain, Tolva_Vector_3 const& rxDirection, bool) override
    {
        rxBrain.SetLookDirection(rxDirection, Kovo_Brain::SetParams{false, 4});
    }
    void Bark(Kovo_Project_Brain&, unsigned int) override { ++uRequests; }
};

struct CloseSquad : Soldiers<ZT_Behaviour_BTA_CloseCombat>
{
    CloseWorld xWorld;

    CloseSquad()
    {
        using Node = ZT_Behaviour_BTA_CloseCombat;
        ZT_CloseCombat_Neighbours::Install(&xWorld);
        xWorld.xPlayer.bExists = true;
        xWorld.xPlayer.bPlayer = true;
        xWorld.xPlayer.xPosition = kxPlayerAt;
        for (unsigned int u = 0; u < kuSoldiers; ++u)
        {
            CloseWorld::PerSoldier& rxS = xWorld.axSoldiers[u];
            rxS.xActor.bExists = true;
            rxS.xActor.xPosition = kxPlayerAt + Tolva_Vector_3(std::sin(float(u)) * 20.0f, 0.0f, -std::cos(float(u)) * 20.0f);
            rxS.xActor.bEntityData = true;
            rxS.xActor.xEntityPosition = rxS.xActor.xPosition;
            rxS.xMove.bExists = true;
            rxS.xMove.bFinished = true;
            rxS.xWeapon.bIdle = false;
            rxS.xWeapon.uCategories = 1u << 1;
            Node& rxNode = Add(rxS.xActor.xPosition);
            rxNode.Activate();
            rxNode.ThreadedUpdate(kfStep);
            rxNode.Update(kfStep);
            if (rxNode.GetBehaviourState() != Node::HoldAndFire)
            {
                std::fprintf(stderr, "bench_combat_actions: soldier %u did not reach HoldAndFire\n", u);
                std::abort();
            }
            // Settled a while, and crouched.
            rxNode.SetStateChangeTime(kfNow - 10.0f);
            rxS.xActor.bCrouched = true;
        }
    }
    ~CloseSquad()
    {
        apxNodes.clear();
        ZT_CloseCombat_Neighbours::Install(nullptr);
    }
};

void BM_HoldAndFire_Update(benchmark::State& rxState)
{
    CloseSquad xSquad;
    RunSoldiers(rxState, [&](unsigned int u) { xSquad.apxNodes[u]->Update(kfStep); });
    auto const& rxNode = *xSquad.apxNodes.back();
    if (rxNode.GetBehaviourState() != ZT_Behaviour_BTA_CloseCombat::HoldAndFire ||
        rxNode.GetEvaluationState() != ZT_Behaviour_BTA_CloseCombat::EvalIdle || rxNode.IsFinished())
        rxState.SkipWithError("left HoldAndFire");
}

void BM_HoldAndFire_ThreadedUpdate(benchmark::State& rxState)
{
    CloseSquad xSquad;
    RunSoldiers(rxState, [&](unsigned int u) { xSquad.apxNodes[u]->ThreadedUpdate(kfStep); });
    if (xSquad.apxNodes.back()->IsFinishRequested())
        rxState.SkipWithError("asked to finish");
}

struct CloseFloorSoldier
{
    Kovo_Project_Brain* pxBrain = nullptr;
    Tolva_Vector_3 xThreatAt = kxPlayerAt;
    float fAwareTimer = 4.0f;
    float fWeaponIdleDeadline = 0.0f;
    float fStateChangeTime = kfNow - 10.0f;
    float fAwayDistanceSq = 49.0f;
};

void CloseFloorUpdate(ZT_CloseCombat_Neighbours& rxWorld, CloseFloorSoldier& rxS)
{
    using W = ZT_CloseCombat_Neighbours;
    Kovo_Project_Brain& rxBrain = *rxS.pxBrain;
    unsigned int const uThreat = kuPlayer;
    float const fNow = rxWorld.GetTime();
    W::Actor xOwn, xThreat, xPlayer;
    rxWorld.GetActor(rxBrain, rxBrain.GetOwnerGuid(), xOwn);
    bool const bThreat = rxWorld.GetActor(rxBrain, uThreat, xThreat);
    W::ThreatVision xVision;
    bool const bLedge = rxWorld.GetThreatVision(rxBrain, uThreat, xVision) && rxWorld.IsThreatOnLedge(xVision);
    if (rxWorld.IsAwareOf(rxBrain, uThreat, 2.0f) && rxWorld.CanFireAt(rxBrain, uThreat))
        rxS.fAwareTimer = xOwn.iEnemyType == 1 ? 15.0f : 4.0f;
    rxS.fAwareTimer = std::max(0.0f, rxS.fAwareTimer - kfStep);
    W::Weapon xWeapon;
    rxWorld.GetWeapon(rxBrain, xWeapon);
    if (!rxWorld.StopMovement(rxBrain, true) || !xWeapon.bMasterEquipment)
        return;
    rxWorld.StartFiring(rxBrain, false);
    if (!xWeapon.bIdle)
        rxS.fWeaponIdleDeadline = fNow + 2.0f;
    bool const bShouldMove = fNow - rxS.fStateChangeTime > 2.0f &&
                             (fNow > rxS.fWeaponIdleDeadline || !rxWorld.CanSee(rxBrain, uThreat, 2.0f) || !rxWorld.CanFireAt(rxBrain, uThreat));
    bool const bAbove = bThreat && xOwn.xPosition.y - xThreat.xPosition.y > 0.75f;
    rxS.fAwayDistanceSq = bAbove || bLedge ? 5.0625f : (xWeapon.uCategories & (1u << 5)) ? 30.25f : 49.0f;
    float const fDistanceSq = (rxS.xThreatAt - xOwn.xPosition).MagnitudeSqd();
    if (fDistanceSq < rxS.fAwayDistanceSq || rxWorld.IsLockedByOther(rxBrain, xOwn.xPosition, false) || rxWorld.HasHitMaxAimingAngle(rxBrain))
        return;
    if (bShouldMove && !rxWorld.IsPropagating(rxBrain))
        return;
    // The bark: behind the player or the combat one.
    bool bBehind = false;
    if (rxWorld.GetPlayer(xPlayer))
    {
        Tolva_Vector_3 const xToActor = xOwn.xPosition - xPlayer.xPosition;
        bBehind = std::fabs(xToActor.y) < 2.0f && xToActor.MagnitudeSqd() < 100.0f;
    }
    rxWorld.Bark(rxBrain, bBehind ? 56 : 55);
}

void BM_HoldAndFire_Floor_Update(benchmark::State& rxState)
{
    CloseSquad xSquad;
    std::vector<CloseFloorSoldier> axFloor(kuSoldiers);
    for (unsigned int u = 0; u < kuSoldiers; ++u)
        axFloor[u].pxBrain = xSquad.apxBrains[u].get();
    RunSoldiers(rxState, [&](unsigned int u) { CloseFloorUpdate(ZT_CloseCombat_Neighbours::Get(), axFloor[u]); });
}

void BM_HoldAndFire_Floor_ThreadedUpdate(benchmark::State& rxState)
{
    using W = ZT_CloseCombat_Neighbours;
    CloseSquad xSquad;
    ZT_CloseCombat_Neighbours& rxWorld = ZT_CloseCombat_Neighbours::Get();
    std::vector<Tolva_Vector_3> axThreatAt(kuSoldiers);
    RunSoldiers(rxState, [&](unsigned int u) {
        Kovo_Project_Brain& rxBrain = *xSquad.apxBrains[u];
        W::Actor xOwn, xThreat;
        rxWorld.GetActor(rxBrain, rxBrain.GetOwnerGuid(), xOwn);
        unsigned int const uThreat = rxWorld.GetBestThreat(rxBrain);
        if (uThreat != W::kuNoGuid)
            axThreatAt[u] = rxWorld.GetBestThreatPosition(rxBrain);
        float const fDistanceSq = (axThreatAt[u] - xOwn.xPosition).MagnitudeSqd();
        benchmark::DoNotOptimize(fDistanceSq > 1225.0f);
        rxWorld.GetActor(rxBrain, uThreat, xThreat);
        Tolva_Vector_3 xDirection;
        if (fDistanceSq < 16.0f && xOwn.bEyePoint && xThreat.bEntityData)
            xDirection = (xThreat.xEntityPosition - xOwn.xEyePoint).GetNormalised();
        else if (!rxWorld.GetLookDirection(rxBrain, uThreat, xDirection))
            return;
        rxWorld.Look(rxBrain, xDirection, false);
    });
}

BENCHMARK(BM_DefendCover_Update);
BENCHMARK(BM_DefendCover_Floor_Update);
BENCHMARK(BM_DefendCover_ThreadedUpdate);
BENCHMARK(BM_DefendCover_Floor_ThreadedUpdate);
BENCHMARK(BM_HoldAndFire_Update);
BENCHMARK(BM_HoldAndFire_Floor_Update);
BENCHMARK(BM_HoldAndFire_ThreadedUpdate);
BENCHMARK(BM_HoldAndFire_Floor_ThreadedUpdate);
} // namespace bench_combat_actions

BENCHMARK_MAIN();
