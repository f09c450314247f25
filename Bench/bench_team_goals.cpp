// One team update of the Axis team brain: goals by priority group (1037)
// and the attack-player goals (1038) over 60 level goals (20 priority
// groups of 3, on 300 goal volumes), the brain's own goals for 4 players
// and 10, 40 or 160 squads (the benchmark's argument), in the steady state
// (the updates before the timed ones have handed the goals out; the
// "assigned" counter shows none changes hands while timed).
//   Team: ZT_Behaviour_BTA_AssignGoals::Update then
//   ZT_Behaviour_BTA_AssignAttackPlayerGoals::Update; the squads, threats,
//   volumes and knowledge answered by an installed table world, the squads'
//   goals by a table.
//   Baseline: a hand-written loop making the same world and goal-table calls
//   and the same squad-goal and squad-volume scans (named and free goals of
//   each group; per threat the search or attack scans; hide, take-back and
//   count walks), with the same tests, in flat loops.
//
// One thread. Target: each node row within 1.3x of its baseline row.
// Measured (cores 8-11, medians of 3, one run of all rows, Release, a
// loaded machine): 10 squads 0.68 us against 0.55 us (1.24x), 40 squads
// 1.84 us against 1.55 us (1.19x), 160 squads 8.18 us against 8.48 us
// (0.96x). Before the nodes kept each squad's goal for the update (reading
// it again only after an assignment) and their world for the update, they
// were 1.31x, 1.34x and 1.10x: every scan asked the goal table through the
// installed facade.
//
// Survival rows: the same update with the survival assignment (1070) after
// 1037 and 1038, the brain holding its survival goals, 300 volumes (one in
// ten for snipers) and 4 players in tables, settled over 600 updates (the
// support squads hop toward their threats until no volume is nearer: the
// stays are of no length without the team's "AI" blueprint); its baseline
// makes the same world calls and scans flat and hands out nothing (the
// "contains" counters, volume tests per update, show both scanning alike).
// Measured as above: 10 squads 1.10 us against 0.91 us (1.22x), 40 squads
// 5.25 us against 4.48 us (1.17x), 160 squads 17.6 us against 16.4 us
// (1.08x). Before the squads knew where their threats were (a search goal
// goes once its threat has moved 30 m from that place), 1038 gave search
// goals that 1070 took back every update: 4, 18 and 56 goals changed hands
// per update and the row took 1.34, 7.09 and 47.6 us.
//
//   taskset -c 8-11 build/bench/Bench/bench_team_goals --benchmark_repetitions=3
#include "Project/Tamber4/Game/Independent/Core/ZT_GameMode.h"
#include "Project/Tamber4/Game/Independent/Core/ZT_Settings.h"
#include "Project/Tamber4/Game/Independent/Entity/Intangible/ZT_AIGoal.h"
#include "Project/Tamber4/Kovo/Behaviour/BehaviourTypes/BT/Actions/Team/ZT_Behaviour_BTA_AssignAttackPlayerGoals.h"
#include "Project/Tamber4/Kovo/Behaviour/BehaviourTypes/BT/Actions/Team/ZT_Behaviour_BTA_AssignSurvivalGoals.h"
#include "Project/Tamber4/Kovo/Behaviour/BehaviourTypes/BT/Actions/Team/ZT_TeamGoalScoring.h"
#include "Project/Tamber4/Kovo/Core/BrainTypes/ZT_Brain_Team.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <memory>
#include <utility>
#include <vector>

namespace bench_team_goals_Local
{
// The goals are cut into 60 / 3 = 20 priority groups; goal u gets priority u / kuGroupSize, so
// goals 0 to 2 have priority 0 and goals 57 to 59 have priority 19.
constexpr unsigned int kuGoals = 60;
constexpr unsigned int kuGroupSize = 3;
constexpr unsigned int kuPlayers = 4;
constexpr unsigned int kuVolumes = 300;
// Each kind of entity has its own GUID range, 10000 apart, so squads, players and volumes cannot
// collide at these counts. The tables turn a GUID into an index by subtracting the range's first
// value.
constexpr unsigned int kuFirstSquad = 320000u;
constexpr unsigned int kuFirstPlayer = 330000u;
constexpr unsigned int kuFirstVolume = 340000u;
// One state for each player, by player index. The scans branch on it: 4 leads to the attack goals
// (type 25), 3 to the investigate goals (type 27), 2 to the search goals (type 26), and 1 is what
// the hide test looks for, so the four players between them reach every branch.
constexpr int kaiThreatStates[kuPlayers] = {4, 3, 2, 1};
// Survival updates before the timed ones: the support squads hop from volume
// to volume toward their threats (the stays are of no length without the
// team's "AI" blueprint) until they reach the last, then stay.
constexpr int kiSurvivalSettle = 600;
namespace Scoring = ZT_TeamGoalScoring;
using Squad = ZT_TeamGoals_Neighbours::Squad;
using Threat = ZT_TeamGoals_Neighbours::Threat;

// Holds which goal each squad has, in place of the squads' own brains. The nodes write to it while
// handing out goals, and the baselines read the same table, so both work from the same kind of
// settled state.
struct GoalTable final : ZT_AIGoal_Neighbours
{
    std::vector<ZT_AIGoal*> apxGoals; // by squad index
    unsigned long long uAssigned = 0;
    // The lower bound is tested before the subtraction. GUID 999 fails the first test and is never
    // used as an index; with 10 squads 320009 passes and 320010 does not.
    bool Has(unsigned int u) const { return u >= kuFirstSquad && u - kuFirstSquad < apxGoals.size(); }
    bool SquadHasBrain(unsigned int u) const override { return Has(u); }
    // A GUID outside the table answers null, the same answer as for a squad that has no goal.
    ZT_AIGoal* GetSquadAssignedGoal(unsigned int u) const override { return Has(u) ? apxGoals[u - kuFirstSquad] : nullptr; }
    void SetSquadAssignedGoal(unsigned int u, ZT_AIGoal* pxGoal) override
    {
        if (Has(u))
            apxGoals[u - kuFirstSquad] = pxGoal;
    }
    bool PushSquadGoalBT(unsigned int, unsigned int) override { return true; }
    // The total runs from the first settling update on, so the rows take its value before the
    // timed loop and report the difference.
    void OnSquadGoalAssigned(unsigned int, unsigned int) override { ++uAssigned; }
    void OnSquadGoalUnassigned(unsigned int, unsigned int) override {}
    void RemoveLocksOfType(uint16_t) override {}
    // A player's info GUID and actor GUID are the same number here. The output is written even
    // when the answer is false.
    bool GetPlayerInfoActorGuid(unsigned int uInfo, unsigned int& ruActor) const override
    {
        ruActor = uInfo;
        // The unsigned subtraction tests both ends at once: 329999 - 330000 wraps to 4294967295,
        // which is not below 4. The other player and volume lookups in these tables rely on the
        // same wrap.
        return uInfo - kuFirstPlayer < kuPlayers;
    }
};

// One team, on the Axis side whatever index is asked. It lends out the level goals that World
// builds and owns.
struct Teams final : ZT_Team_BrainNeighbours
{
    // Borrowed pointers: the goals belong to World::apxGoals, which must not be cleared while the
    // brain may still use them.
    std::vector<ZT_AIGoal*> apxGoals;
    unsigned int GetNumTeams() const override { return 1; }
    unsigned int GetTeamSideHash(unsigned int) const override { return ZT_Brain_Team::kuAxisSideHash; }
    unsigned int GetNumTeamGoals(unsigned int) const override { return static_cast<unsigned int>(apxGoals.size()); }
    ZT_AIGoal* GetTeamGoal(unsigned int, unsigned int u) const override { return apxGoals[u]; }
    // Accepts any index without a check; the bound is the player count the lobby table gives.
    // Lobby player u is the same GUID as threat u, so players and threats match one to one.
    bool GetLobbyPlayerEntityGuid(unsigned int u, unsigned int& ruGuid) const override
    {
        ruGuid = kuFirstPlayer + u;
        return true;
    }
};

struct Lobby final : ZT_Settings_Neighbours
{
    bool HasLobby() const override { return true; }
    unsigned int GetNumLobbyPlayers() const override { return kuPlayers; }
};

// Answers the nodes' questions about squads, threats and volumes from vectors filled once by
// World. Apart from the message counter nothing in it changes after that, so an update can differ
// from the one before only through the goals and the survival volumes.
struct TableWorld final : ZT_TeamGoals_Neighbours
{
    // The order matters: the squad with GUID kuFirstSquad + u must stand at index u, and likewise
    // for threats and volumes, because the lookups below subtract and index instead of searching.
    std::vector<Squad> axSquads;
    std::vector<Threat> axThreats;
    std::vector<Tolva_Vector_3> axVolumes;
    unsigned long long uMessages = 0;

    // Copies into the caller's vector. A caller that keeps its vector between updates, as the
    // baselines do, allocates on the first call and then reuses the storage.
    void GetSquads(std::vector<Squad>& raxOut) const override { raxOut = axSquads; }
    void GetThreats(std::vector<Threat>& raxOut) const override { raxOut = axThreats; }
    bool FindThreat(unsigned int uGuid, Threat& rxOut) const override
    {
        if (uGuid - kuFirstPlayer >= kuPlayers)
            return false;
        rxOut = axThreats[uGuid - kuFirstPlayer];
        return true;
    }
    bool GetGoalVolumePosition(unsigned int uGuid, Tolva_Vector_3& rxOut) const override
    {
        if (uGuid - kuFirstVolume >= axVolumes.size())
            return false;
        rxOut = axVolumes[uGuid - kuFirstVolume];
        return true;
    }
    // False means there is no such volume, and the inside flag is left as the caller set it. The
    // tests on engagement volumes therefore never rule a squad out in this benchmark.
    bool EngagementVolumeContains(unsigned int, Tolva_Vector_3 const&, bool&) const override { return false; }
    bool IsAnyMemberInGoalVolume(unsigned int) const override { return false; }
    // A squad knows its own threat in the threat's state.
    unsigned int GetHighestKnownState(unsigned int uSquad, unsigned int uThreat) const override
    {
        // The squad's GUID is not checked, so it must be one from the table. Squad 320006 has
        // threat 330002 and answers kaiThreatStates[2] = 2 for it, and 0 for each of the other
        // three players.
        Squad const& rxSquad = axSquads[uSquad - kuFirstSquad];
        return rxSquad.uBestThreat == uThreat ? static_cast<unsigned int>(kaiThreatStates[uThreat - kuFirstPlayer]) : 0u;
    }
    // Refuses one squad in eight: 320000 divides by 8, so these are indices 7, 15, 23 and so on.
    // Each of them has best threat index 3, as u % 4 is 3 whenever u % 8 is 7, so no squad hunting
    // the players in state 4, 3 or 2 is refused.
    bool DoMembersKnowAndReach(unsigned int uSquad, Threat const&) const override { return (uSquad & 7u) != 7u; }
    bool CanFirstMemberReach(unsigned int uSquad, Threat const&) const override { return (uSquad & 7u) != 7u; }
    void TerminateNonCombatReactions(unsigned int) override {}
    void SendFlagMessage(unsigned short, bool) override { ++uMessages; }
};

// Builds the tables, installs them as the game's neighbours, makes the level goals and starts the
// Axis brain; the destructor undoes it all. The installed pointers and the brain are global, so
// only one World may live at a time: the end of a second one would uninstall the first one's
// tables.
struct World
{
    GoalTable xGoalTable;
    Teams xTeams;
    Lobby xLobby;
    TableWorld xWorld;
    // Owns the level goals. The team table, and later the goal table, hold bare pointers to them.
    std::vector<std::unique_ptr<ZT_AIGoal>> apxGoals;
    ZT_Brain_Team* pxBrain = nullptr;

    // Every table is installed and filled before the brain is created, so whatever the brain asks
    // while it loads finds its answer. uSquads must not be 0, since it is a divisor when the named
    // goals pick their squad.
    explicit World(unsigned int uSquads)
    {
        ZT_AIGoal_Neighbours::Install(&xGoalTable);
        ZT_Team_BrainNeighbours::Install(&xTeams);
        ZT_Settings::SetNeighbours(&xLobby);
        ZT_TeamGoals_Neighbours::Install(&xWorld);
        xGoalTable.apxGoals.assign(uSquads, nullptr);
        // Fixed multipliers scatter the volumes the same way on every run. Volume 11 lands at (407
        // % 400, 121) = (7, 121). 37 and 400 share no factor, so the 300 volumes all have
        // different x values and no two coincide.
        for (unsigned int u = 0; u < kuVolumes; ++u)
            xWorld.axVolumes.emplace_back(static_cast<float>((u * 37u) % 400u), 0.0f, static_cast<float>((u * 11u) % 300u));
        for (unsigned int u = 0; u < kuPlayers; ++u)
        {
            Threat xThreat;
            xThreat.uGuid = kuFirstPlayer + u;
            xThreat.iValidation = kaiThreatStates[u];
            // The threats stand in a row 100 apart: x is 0, 100, 200 and 300, with z at 50.
            xThreat.xLKP = Tolva_Vector_3(100.0f * static_cast<float>(u), 0.0f, 50.0f);
            xWorld.axThreats.push_back(xThreat);
        }
        for (unsigned int u = 0; u < uSquads; ++u)
        {
            Squad xSquad;
            xSquad.uGuid = kuFirstSquad + u;
            xSquad.bActive = true;
            xSquad.uAllegiance = ZT_Brain_Team::kuAxisSideHash;
            // Strength runs 1, 2, 3, 4 and repeats. It is never 0, so no squad drops out of a scan
            // for having nobody left.
            xSquad.uStrength = 1 + u % 4;
            // The squads share the players in turn: squads 0, 4, 8 hunt the first, squads 1, 5, 9
            // the second. At 160 squads each player has 40 on it.
            xSquad.uBestThreat = kuFirstPlayer + u % kuPlayers;
            // Where its threat is (a search goal goes once the threat has moved 30 m from it).
            xSquad.xBestThreatPosition = Tolva_Vector_3(100.0f * static_cast<float>(u % kuPlayers), 0.0f, 50.0f);
            // Squads are scattered over the same 400 by 300 field as the volumes. Squad 40 stands
            // at (520 % 400, 280) = (120, 280).
            xSquad.xPosition = Tolva_Vector_3(static_cast<float>((u * 13u) % 400u), 0.0f, static_cast<float>((u * 7u) % 300u));
            // Squads 0, 9, 18 and so on have a rocket man, which costs them a penalty in the
            // survival attack choice; squads 5, 16, 27 and so on are marked too busy.
            xSquad.bHasRocketMan = u % 9 == 0;
            xSquad.bTooBusy = u % 11 == 5;
            xWorld.axSquads.push_back(xSquad);
        }
        for (unsigned int u = 0; u < kuGoals; ++u)
        {
            apxGoals.push_back(std::make_unique<ZT_AIGoal>(1u));
            ZT_GoalState* const pxState = apxGoals.back()->GetCurrentState();
            // Rising priorities, with equal ones side by side. PlainLevelGoals finds a group as a
            // run of equal priorities, so goals mixed up here would break into more and smaller
            // groups.
            pxState->iPriority = static_cast<int>(u / kuGroupSize);
            // Goals 4, 9, 14 and so on are of type 2, the one level-goal type here that a squad
            // may leave for an attack goal; type 1 keeps its squad out of the attack scans.
            pxState->uGoalType = u % 5 == 4 ? 2u : 1u;
            // Steps of 5 over 300 volumes give each of the 60 goals its own volume, from index 0
            // to 295.
            pxState->uGoalVolumeGuid = kuFirstVolume + (u * 5u) % kuVolumes;
            // Goals 3, 13, 23, 33, 43 and 53 name a squad, and 999 stands for none. With 160
            // squads they name squads 9, 39, 69, 99, 129 and 159; with 10 squads all six wrap
            // round to squad 9.
            pxState->uDesignatedSquadGuid = u % 10 == 3 ? kuFirstSquad + (u * 3u) % uSquads : 999u;
            pxState->uBehaviourTreeHash = 0x7001u;
            apxGoals.back()->SetCurrentState(pxState);
            xTeams.apxGoals.push_back(apxGoals.back().get());
        }
        pxBrain = ZT_Brain_Team::CreateAxisBrain(0);
        pxBrain->PostLoadInitialise();
    }
    // Teardown runs backwards. The brain goes first because it points at the level goals, the
    // goals go while the tables are still installed, and the neighbours are uninstalled last,
    // before the tables themselves die with the members.
    ~World()
    {
        ZT_Brain_Team::DestroyAxisBrain();
        apxGoals.clear();
        ZT_TeamGoals_Neighbours::Install(nullptr);
        ZT_Settings::SetNeighbours(nullptr);
        ZT_Team_BrainNeighbours::Install(nullptr);
        ZT_AIGoal_Neighbours::Install(nullptr);
    }
};

// Team updates until the goals have settled.
void Settle(ZT_Behaviour_BTA_AssignGoals& rxGoals, ZT_Behaviour_BTA_AssignAttackPlayerGoals& rxAttack)
{
    // Sixteen passes in the same order as the timed loop, level goals before attack goals, since
    // the second node works on what the first has handed out.
    for (int i = 0; i < 16; ++i)
    {
        rxGoals.Update(0.0f);
        rxAttack.Update(0.0f);
    }
}

// Times both nodes over a settled world. The argument is the number of squads.
void BM_TeamUpdate(benchmark::State& rxState)
{
    World xWorld(static_cast<unsigned int>(rxState.range(0)));
    ZT_Behaviour_BTA_AssignGoals xGoals(*xWorld.pxBrain);
    ZT_Behaviour_BTA_AssignAttackPlayerGoals xAttack(*xWorld.pxBrain);
    Settle(xGoals, xAttack);
    // Taken after settling, so the goals handed out on the way to the steady state are not in the
    // counter.
    unsigned long long const uBefore = xWorld.xGoalTable.uAssigned;
    for (auto _ : rxState)
    {
        xGoals.Update(0.0f);
        xAttack.Update(0.0f);
    }
    // The total over all timed updates, not an average: a single goal changing hands in the whole
    // run would show as 1.
    rxState.counters["assigned"] = static_cast<double>(xWorld.xGoalTable.uAssigned - uBefore);
    // Counts squads, not updates, so the items-per-second column can be compared between the 10,
    // 40 and 160 squad rows.
    rxState.SetItemsProcessed(int64_t(rxState.iterations()) * rxState.range(0));
}
BENCHMARK(BM_TeamUpdate)->Arg(10)->Arg(40)->Arg(160);

// The survival world: the players at the threats' places, the 300 goal
// volumes (one in ten a sniper volume, a sphere of 8 m each) and the
// squads' survival states, in tables.
struct SurvivalTable final : ZT_SurvivalGoals_Neighbours
{
    // Both vectors are filled in GUID order by InstallSurvivalTable, which the index lookups below
    // need.
    std::vector<Player> axPlayers;
    std::vector<Volume> axVolumes;
    void GetPlayers(std::vector<Player>& raxOut) const override { raxOut = axPlayers; }
    void GetVolumes(std::vector<Volume>& raxOut) const override { raxOut = axVolumes; }
    // Mutable because the test that counts is a const call.
    mutable unsigned long long uContains = 0; // volume tests asked, for the rows' "contains" counter
    bool VolumeContains(unsigned int uGuid, Tolva_Vector_3 const& rxAt) const override
    {
        ++uContains;
        // 64 is the square of the 8 m radius: a point 7 m off gives 49 and is inside, one exactly
        // 8 m off is outside. An unknown volume is counted as a test too, then answers false
        // before the vector is indexed.
        return uGuid - kuFirstVolume < axVolumes.size() && (axVolumes[uGuid - kuFirstVolume].xPosition - rxAt).MagnitudeSqd() < 64.0f;
    }
    void SetVolumeOccupied(unsigned int uGuid, bool bOccupied) override
    {
        // The flag is kept in the table, so the next GetVolumes shows it. This is how a volume
        // taken in one update is passed over in the next, and why the world needs updates to
        // settle.
        if (uGuid - kuFirstVolume < axVolumes.size())
            axVolumes[uGuid - kuFirstVolume].bOccupied = bOccupied;
    }
    // An unknown GUID leaves both outputs untouched, so callers set them beforehand. A known
    // player is always alive.
    bool GetActor(unsigned int uGuid, Tolva_Vector_3& rxAt, bool& rbAlive) const override
    {
        if (uGuid - kuFirstPlayer >= axPlayers.size())
            return false;
        rxAt = axPlayers[uGuid - kuFirstPlayer].xPosition;
        rbAlive = true;
        return true;
    }
    void GetSquadState(unsigned int uSquad, SquadState& rxOut) const override
    {
        // Starts from a fresh state, so nothing from the squad that last used this slot is left
        // over.
        rxOut = SquadState();
        // Both tests run on the GUID, not the index. 320000 % 3 is 2, so squads 1, 4, 7 and so on
        // are in combat; 320000 % 13 is 5, so squads 9, 22, 35 and so on are snipers. The 10-squad
        // row thus has one sniper squad, index 9.
        rxOut.bInCombat = uSquad % 3 == 0;
        rxOut.bSniper = uSquad % 13 == 1;
    }
    void SetShadowTarget(unsigned int, unsigned int) override {}
    void SetSurvivalTarget(unsigned int, unsigned int) override {}
    void SetCapturePoint(unsigned int, unsigned int) override {}
    void SetSurvivalSearchPosition(unsigned int, Tolva_Vector_3 const&) override {}
    void FreeCapturePoint(unsigned int) override {}
    // 320000 is even, so this holds for the squads with an even index: half of them stand at cover
    // in their volume, and only those can end a stay.
    bool IsSquadInsideVolumeAndAtCover(unsigned int uSquad, unsigned int) const override { return uSquad % 2 == 0; }
    // No squad has engaged members. The output still has to be cleared, as the caller hands in the
    // same vector for every squad.
    void GetEngagedMemberPositions(unsigned int, std::vector<Tolva_Vector_3>& raxOut) const override { raxOut.clear(); }
    void DeescalateToHide(unsigned int) override {}
};

// The same team update with the survival assignment (1070) after 1037 and
// 1038, the brain holding its survival goals too.
// The survival node's world: the bench's volumes and the players at their
// threats' last known places.
void InstallSurvivalTable(SurvivalTable& rxSurvival, World const& rxWorld)
{
    // Indices 7, 17 up to 297 are the sniper volumes, 30 of the 300. The level goals use volumes
    // whose index is a multiple of 5, so none of them lies on a sniper volume.
    for (unsigned int u = 0; u < kuVolumes; ++u)
        rxSurvival.axVolumes.push_back({kuFirstVolume + u, true, false, u % 10 == 7, false, rxWorld.xWorld.axVolumes[u]});
    // The same order as the threats, so player u and threat u share a GUID and a place.
    for (Threat const& rxThreat : rxWorld.xWorld.axThreats)
        rxSurvival.axPlayers.push_back({rxThreat.uGuid, true, false, rxThreat.xLKP});
    // Only the pointer is installed. The row that owns the table has to uninstall it before the
    // table goes out of scope.
    ZT_SurvivalGoals_Neighbours::Install(&rxSurvival);
}

// The three nodes run until the goals they hand out stand still.
void SettleSurvivalNodes(ZT_Behaviour_BTA_AssignGoals& rxGoals, ZT_Behaviour_BTA_AssignAttackPlayerGoals& rxAttack,
                         ZT_Behaviour_BTA_AssignSurvivalGoals& rxSurvival)
{
    // Activated once, ahead of the first update, and not again before the timed loop.
    rxSurvival.Activate();
    for (int i = 0; i < kiSurvivalSettle; ++i)
    {
        // The survival node comes last because it takes back or adds to what the other two have
        // given in the same update; the timed loop keeps this order.
        rxGoals.Update(0.0f);
        rxAttack.Update(0.0f);
        rxSurvival.Update(0.0f);
    }
}

void BM_TeamUpdateSurvival(benchmark::State& rxState)
{
    // The game mode is global and all rows run in one process, so it is saved here and put back at
    // the end. Otherwise the rows after this one would run in survival mode.
    unsigned int const uMode = ZT_Settings::GetGameMode();
    // Set before World is built, so the brain is created and loaded in survival mode.
    ZT_Settings::SetGameMode(GAMEMODE_SURVIVAL);
    {
        // Declared first so that it is destroyed last, after the nodes and the World that run on
        // it. The inner block ends all of them before the old mode returns.
        SurvivalTable xSurvival;
        World xWorld(static_cast<unsigned int>(rxState.range(0)));
        InstallSurvivalTable(xSurvival, xWorld);
        ZT_Behaviour_BTA_AssignGoals xGoals(*xWorld.pxBrain);
        ZT_Behaviour_BTA_AssignAttackPlayerGoals xAttack(*xWorld.pxBrain);
        ZT_Behaviour_BTA_AssignSurvivalGoals xSurvivalNode(*xWorld.pxBrain);
        SettleSurvivalNodes(xGoals, xAttack, xSurvivalNode);
        unsigned long long const uBefore = xWorld.xGoalTable.uAssigned;
        // Like the assignment count, taken after settling; the 600 updates before it have made
        // many volume tests of their own.
        unsigned long long const uContainsBefore = xSurvival.uContains;
        for (auto _ : rxState)
        {
            xGoals.Update(0.0f);
            xAttack.Update(0.0f);
            xSurvivalNode.Update(0.1f);
        }
        // An average per update, unlike the plain team row's total, so a value of 4 means that
        // four goals change hands in each update.
        rxState.counters["assigned"] = static_cast<double>(xWorld.xGoalTable.uAssigned - uBefore) / static_cast<double>(rxState.iterations());
        rxState.counters["contains"] = static_cast<double>(xSurvival.uContains - uContainsBefore) / static_cast<double>(rxState.iterations());
        rxState.SetItemsProcessed(int64_t(rxState.iterations()) * rxState.range(0));
        // Done while xSurvival still exists, so no installed pointer to a dead table is left
        // behind.
        ZT_SurvivalGoals_Neighbours::Install(nullptr);
    }
    ZT_Settings::SetGameMode(uMode);
}
BENCHMARK(BM_TeamUpdateSurvival)->Arg(10)->Arg(40)->Arg(160);

// ---------------------------------------------------------------------------
// The baseline: the same calls and scans, flat.

struct Plain
{
    // A copy of the squads for one update. Its element addresses serve as squad indices, so it
    // must not change size between PlainRead and the end of the scans.
    std::vector<Squad> axSquads;
    std::vector<Threat> axThreats;
    // Runs parallel to the brain's level goals, not to the world's volumes: entry u is the place
    // of goal u's volume, and abVolumes[u] tells whether that volume was found.
    std::vector<Tolva_Vector_3> axVolumes;
    std::vector<bool> abVolumes;
    // The brain's active own goals by type less 25: list 0 holds type 25 (attack), 1 type 26
    // (search), 2 type 27 (investigate), 3 type 28 (hide).
    std::vector<ZT_AIGoal*> aapxByType[4];
    std::vector<ZT_AIGoal*> apxCurrent; // by squad index, read once an update
};

// Takes one update's picture of the squads and their goals. The goal table is asked once for each
// squad here, and every later scan goes through Cur instead.
void PlainRead(Plain& rxPlain, ZT_TeamGoals_Neighbours const& rxWorld, ZT_AIGoal_Neighbours const& rxGoals)
{
    rxWorld.GetSquads(rxPlain.axSquads);
    rxPlain.apxCurrent.resize(rxPlain.axSquads.size());
    for (std::size_t u = 0; u < rxPlain.axSquads.size(); ++u)
        rxPlain.apxCurrent[u] = rxGoals.GetSquadAssignedGoal(rxPlain.axSquads[u].uGuid);
}

// Finds the index from the squad's address, so rxSquad must be a reference into rxPlain.axSquads.
// A copy of a squad would give a meaningless index.
ZT_AIGoal* Cur(Plain const& rxPlain, Squad const& rxSquad) { return rxPlain.apxCurrent[&rxSquad - rxPlain.axSquads.data()]; }

// The base test for the brain's own goals: a valid squad that has this threat as its best one,
// fights no AI and is not exempt. A squad holding a goal that was pre-assigned to it is left
// alone; one without a goal passes.
bool PlainInclude(Plain const& rxPlain, Squad const& rxSquad, unsigned int uThreat)
{
    if (!Scoring::IsValidSquad(true, rxSquad) || rxSquad.uBestThreat != uThreat || rxSquad.bMemberHasAIThreat || rxSquad.bGoalExempt)
        return false;
    ZT_AIGoal const* const pxCurrent = Cur(rxPlain, rxSquad);
    return !pxCurrent || pxCurrent->GetCurrentState()->uPreAssignedSquadGuid != rxSquad.uGuid;
}

// Adds the attack tests to PlainInclude, with the cheap field tests first and the world calls
// last, so the squads that fail early cost no call. rxAt is the place held against the engagement
// volume; the scan and the take-back walk pass different ones.
bool PlainIncludeForAttack(ZT_TeamGoals_Neighbours const& rxWorld, Plain const& rxPlain, Squad const& rxSquad, Threat const& rxThreat,
                           Tolva_Vector_3 const& rxAt)
{
    if (!PlainInclude(rxPlain, rxSquad, rxThreat.uGuid))
        return false;
    if (ZT_AIGoal const* const pxCurrent = Cur(rxPlain, rxSquad))
    {
        unsigned int const uType = pxCurrent->GetGoalType();
        // A squad may be moved to an attack only from a goal of type 2, 25 or 27, or from none. A
        // level goal of type 1 therefore keeps its squad.
        if (uType != 2 && uType != 25 && uType != 27)
            return false;
        bool bInside = false;
        // Keeps the squad back only when its goal has an engagement volume, the place lies outside
        // it, and a member already stands in the goal's volume. If the first call answers false
        // the squad passes and the member call is not made.
        if (rxWorld.EngagementVolumeContains(pxCurrent->GetCurrentState()->uEngagementVolumeGuid, rxAt, bInside) && !bInside &&
            rxWorld.IsAnyMemberInGoalVolume(rxSquad.uGuid))
            return false;
    }
    return rxWorld.DoMembersKnowAndReach(rxSquad.uGuid, rxThreat);
}

// Walks the level goals group by group, named goals first and then free ones, and returns how many
// assignments it would make. Nothing is assigned, so each timed pass meets the same state and does
// the same work; two squads may also count the same free goal.
unsigned int PlainLevelGoals(Plain& rxPlain, ZT_Brain_Team const& rxBrain, ZT_TeamGoals_Neighbours const& rxWorld,
                             ZT_AIGoal_Neighbours const& rxGoals)
{
    PlainRead(rxPlain, rxWorld, rxGoals);
    std::vector<ZT_AIGoal*> const& rapxGoals = rxBrain.GetLevelGoals();
    rxPlain.axVolumes.resize(rapxGoals.size());
    rxPlain.abVolumes.resize(rapxGoals.size());
    // Each goal's volume is looked up once an update, before the groups, because the distance loop
    // below uses it again for every squad.
    for (std::size_t u = 0; u < rapxGoals.size(); ++u)
        rxPlain.abVolumes[u] = rxWorld.GetGoalVolumePosition(rapxGoals[u]->GetCurrentState()->uGoalVolumeGuid, rxPlain.axVolumes[u]);
    unsigned int uDecisions = 0;
    // A group is a run of equal priorities. uEnd starts one past uFirst, so a group holds at least
    // one goal and the loop always moves on: 0 to 2, then 3 to 5, up to 57 to 59.
    for (std::size_t uFirst = 0, uEnd = 0; uFirst < rapxGoals.size(); uFirst = uEnd)
    {
        int const iPriority = rapxGoals[uFirst]->GetPriority();
        for (uEnd = uFirst + 1; uEnd < rapxGoals.size() && rapxGoals[uEnd]->GetPriority() == iPriority; ++uEnd)
        {
        }
        // First pass over the group: the goals that name a squad. Goals naming none (999) are left
        // for the second pass.
        for (std::size_t u = uFirst; u < uEnd; ++u)
        {
            ZT_GoalState const* const pxState = rapxGoals[u]->GetCurrentState();
            if (!pxState->bActive || pxState->uDesignatedSquadGuid == 999u)
                continue;
            for (Squad const& rxSquad : rxPlain.axSquads)
                if (rxSquad.uGuid == pxState->uDesignatedSquadGuid && Scoring::IsValidSquad(true, rxSquad) &&
                    !Scoring::HoldsGoal(*rapxGoals[u], rxSquad.uGuid))
                {
                    ZT_AIGoal const* const pxCurrent = Cur(rxPlain, rxSquad);
                    // The named goal wins if the squad has no goal or an inactive one, or one of
                    // type 24 or below that is less urgent or does not name this squad. For a goal
                    // of priority 4, a squad with a priority 7 goal counts, and so does one with a
                    // priority 2 goal not naming it; a priority 2 goal that names it stays.
                    uDecisions += !pxCurrent || !pxCurrent->GetCurrentState()->bActive ||
                                  (pxCurrent->GetGoalType() <= 24 && (pxCurrent->GetPriority() > iPriority ||
                                                                       pxCurrent->GetCurrentState()->uDesignatedSquadGuid != rxSquad.uGuid));
                    break;
                }
        }
        // Second pass: each squad looks for a free goal in this group.
        for (Squad const& rxSquad : rxPlain.axSquads)
        {
            if (!Scoring::IsValidSquad(true, rxSquad))
                continue;
            ZT_AIGoal const* const pxCurrent = Cur(rxPlain, rxSquad);
            // A lower number is more urgent. A squad with an active priority 1 goal is passed over
            // from group 1 on and can only move up to group 0. Goals above type 24 and goals
            // naming the squad are never given up for a free one.
            if (pxCurrent && (pxCurrent->GetGoalType() > 24 ||
                              (pxCurrent->GetCurrentState()->bActive &&
                               (pxCurrent->GetPriority() <= iPriority || pxCurrent->GetCurrentState()->uDesignatedSquadGuid == rxSquad.uGuid))))
                continue;
            float fBest = 1e30f;
            // uEnd is no goal of this group, so it serves as the mark for nothing found.
            std::size_t uBest = uEnd;
            for (std::size_t u = uFirst; u < uEnd; ++u)
            {
                ZT_GoalState const* const pxState = rapxGoals[u]->GetCurrentState();
                // A goal is free only if its volume is known, it is active, no squad has it, and
                // it is neither named for nor pre-assigned to one.
                if (!rxPlain.abVolumes[u] || !pxState->bActive || !rapxGoals[u]->GetAssignedSquadGuids().empty() ||
                    pxState->uDesignatedSquadGuid != 999u || pxState->uPreAssignedSquadGuid != 999u)
                    continue;
                // Squared distances order the goals just as true ones would and need no root. The
                // strict comparison gives a tie to the earlier goal.
                float const fDistance = (rxPlain.axVolumes[u] - rxSquad.xPosition).MagnitudeSqd();
                if (fDistance < fBest)
                {
                    fBest = fDistance;
                    uBest = u;
                }
            }
            uDecisions += uBest != uEnd;
        }
    }
    return uDecisions;
}

// Scans by threat state: for state 2 the squads look for search goals, for 3 and 4 the goals look
// for squads. Other states, such as the fourth player's 1, cost nothing here. The threats and the
// lists by type must have been filled by PlainOwnGoals.
unsigned int PlainThreatScans(Plain& rxPlain, ZT_TeamGoals_Neighbours const& rxWorld)
{
    unsigned int uDecisions = 0;
    for (Threat const& rxThreat : rxPlain.axThreats)
    {
        if (rxThreat.iValidation == 2)
        {
            for (Squad const& rxSquad : rxPlain.axSquads)
            {
                // The squad must itself know the threat in state 2, not just the team. That world
                // call stands last, so it is made only for squads that pass the field tests.
                if (rxSquad.uBestThreat != rxThreat.uGuid || rxSquad.bSearchExcluded || !PlainInclude(rxPlain, rxSquad, rxThreat.uGuid) ||
                    rxWorld.GetHighestKnownState(rxSquad.uGuid, rxThreat.uGuid) != 2)
                    continue;
                ZT_AIGoal const* const pxCurrent = Cur(rxPlain, rxSquad);
                // Already searching, so there is nothing to hand out.
                if (pxCurrent && pxCurrent->GetGoalType() == 26)
                    continue;
                // Adds one for each search goal that accepts the threat and does not stop at the
                // first, so the sum here can exceed the number of squads.
                for (ZT_AIGoal const* pxGoal : rxPlain.aapxByType[1])
                    uDecisions += pxGoal->GetCurrentState()->bActive && pxGoal->CanAssignToThreat(rxThreat.uGuid);
            }
            continue;
        }
        // Only states 3 and 4 go on, and a deadlocked threat gets no new attackers.
        if ((rxThreat.iValidation != 3 && rxThreat.iValidation != 4) || rxThreat.bDeadlocked)
            continue;
        // State 4 picks list 0, the attack goals; state 3 picks list 2, the investigate goals.
        for (ZT_AIGoal const* pxGoal : rxPlain.aapxByType[rxThreat.iValidation == 4 ? 0 : 2])
        {
            if (!pxGoal->GetCurrentState()->bActive || !pxGoal->CanAssignToThreat(rxThreat.uGuid))
                continue;
            Squad const* pxWinner = nullptr;
            float fBest = 1e30f;
            for (Squad const& rxSquad : rxPlain.axSquads)
            {
                if (!PlainIncludeForAttack(rxWorld, rxPlain, rxSquad, rxThreat, rxThreat.xLKP))
                    continue;
                // The lowest score wins. Whether the squad already holds this very goal is part of
                // the score, so it has to be worked out for each pair of squad and goal.
                float const fScore = Scoring::AttackScore(rxSquad, rxThreat.xLKP, Scoring::HoldsGoal(*pxGoal, rxSquad.uGuid));
                if (fScore < fBest)
                {
                    fBest = fScore;
                    pxWinner = &rxSquad;
                }
            }
            // A winner that already holds the goal is no decision, so a goal that stays with its
            // squad adds nothing.
            uDecisions += pxWinner && !Scoring::HoldsGoal(*pxGoal, pxWinner->uGuid);
        }
    }
    return uDecisions;
}

// Stands for the attack-player node: it sorts the brain's own goals by type, runs the threat
// scans, then the hide, take-back and count walks, and returns the number of decisions without
// carrying any out.
unsigned int PlainOwnGoals(Plain& rxPlain, ZT_Brain_Team const& rxBrain, ZT_TeamGoals_Neighbours const& rxWorld,
                           ZT_AIGoal_Neighbours const& rxGoals)
{
    // Nothing has changed since PlainLevelGoals read the same tables, but this part stands for a
    // second node and pays for its own world calls.
    PlainRead(rxPlain, rxWorld, rxGoals);
    // Clearing keeps the lists' storage, so sorting the goals anew each update does not allocate
    // once the lists have grown.
    for (std::vector<ZT_AIGoal*>& rapxList : rxPlain.aapxByType)
        rapxList.clear();
    std::vector<ZT_AIGoal*> const& rapxOwn = rxBrain.GetRuntimeGoals();
    // The range test has to come before the subtraction: a survival goal of type 5 would give 5 -
    // 25, which wraps to a huge index.
    for (ZT_AIGoal* pxGoal : rapxOwn)
        if (pxGoal->GetCurrentState()->bActive && pxGoal->GetGoalType() >= 25 && pxGoal->GetGoalType() <= 28)
            rxPlain.aapxByType[pxGoal->GetGoalType() - 25].push_back(pxGoal);
    rxWorld.GetThreats(rxPlain.axThreats);
    unsigned int uDecisions = PlainThreatScans(rxPlain, rxWorld);
    for (Squad const& rxSquad : rxPlain.axSquads)
    {
        ZT_AIGoal const* const pxCurrent = Cur(rxPlain, rxSquad);
        // The hide test: the squad knows its threat only in state 1, and it has a goal that is
        // neither of type 2 nor already hiding (28). A squad without a goal is not counted.
        if (PlainInclude(rxPlain, rxSquad, rxSquad.uBestThreat) && rxWorld.GetHighestKnownState(rxSquad.uGuid, rxSquad.uBestThreat) == 1)
            uDecisions += pxCurrent && pxCurrent->GetGoalType() != 2 && pxCurrent->GetGoalType() != 28 && !rxPlain.aapxByType[3].empty();
    }
    unsigned int uAttackers = 0, uSearchers = 0;
    for (Squad const& rxSquad : rxPlain.axSquads)
    {
        ZT_AIGoal* const pxCurrent = Cur(rxPlain, rxSquad);
        unsigned int const uType = pxCurrent ? pxCurrent->GetGoalType() : 0u;
        // Only goals from the brain's own list may be taken back. The type test runs first: a
        // squad without a goal has type 0 and leaves there, and the search through the list is
        // spared for level goals.
        if (uType < 25 || uType > 28 || std::find(rapxOwn.begin(), rapxOwn.end(), pxCurrent) == rapxOwn.end())
            continue;
        Threat xThreat;
        // If the threat is not found, xThreat keeps its default values and bKeep is already false,
        // so the tests below cannot bring the goal back.
        bool bKeep = rxWorld.FindThreat(rxSquad.uBestThreat, xThreat) && rxSquad.uStrength > 0 && !rxSquad.bMemberHasAIThreat;
        unsigned int const uKnown = rxWorld.GetHighestKnownState(rxSquad.uGuid, xThreat.uGuid);
        // An attack goal stands while the threat is in state 4, an investigate goal while it is in
        // state 3. The engagement test uses the place the squad itself knows, where the scan used
        // the threat's last known position. Search and hide goals go by the squad's own knowledge
        // instead, 2 and 1.
        if (uType == 25 || uType == 27)
            bKeep = bKeep && xThreat.iValidation == (uType == 25 ? 4 : 3) && !xThreat.bDeadlocked &&
                    PlainIncludeForAttack(rxWorld, rxPlain, rxSquad, xThreat, rxSquad.xBestThreatPosition) &&
                    rxWorld.CanFirstMemberReach(rxSquad.uGuid, xThreat);
        else
            bKeep = bKeep && uKnown == (uType == 26 ? 2u : 1u) && PlainInclude(rxPlain, rxSquad, xThreat.uGuid);
        uDecisions += !bKeep;
    }
    // A last walk over the squads free for goals, counting attackers and searchers. Only whether
    // there are any enters the result, so it adds at most 2.
    for (Squad const& rxSquad : rxPlain.axSquads)
    {
        if (!Scoring::IsFreeForGoals(rxSquad))
            continue;
        ZT_AIGoal const* const pxCurrent = Cur(rxPlain, rxSquad);
        uAttackers += pxCurrent && pxCurrent->GetGoalType() == 25;
        uSearchers += pxCurrent && pxCurrent->GetGoalType() == 26;
    }
    return uDecisions + (uAttackers > 0) + (uSearchers > 0);
}

// The flat counterpart of the team row: the same World and the same settling, then the plain scans
// in place of the two nodes.
void BM_Baseline(benchmark::State& rxState)
{
    World xWorld(static_cast<unsigned int>(rxState.range(0)));
    {
        // The same steady state as the team row's.
        ZT_Behaviour_BTA_AssignGoals xGoals(*xWorld.pxBrain);
        // The nodes are needed only to hand out the goals. The inner block ends them before
        // timing, and the scans read what they left in the goal table.
        ZT_Behaviour_BTA_AssignAttackPlayerGoals xAttack(*xWorld.pxBrain);
        Settle(xGoals, xAttack);
    }
    // Lives outside the timed loop, so its vectors grow in the first pass and are reused
    // afterwards.
    Plain xPlain;
    // Through the installed facades, as the nodes reach them.
    ZT_TeamGoals_Neighbours const& rxFacade = ZT_TeamGoals_Neighbours::Get();
    ZT_AIGoal_Neighbours const& rxGoals = ZT_AIGoal_Neighbours::Get();
    for (auto _ : rxState)
    {
        unsigned int uDecisions = PlainLevelGoals(xPlain, *xWorld.pxBrain, rxFacade, rxGoals);
        uDecisions += PlainOwnGoals(xPlain, *xWorld.pxBrain, rxFacade, rxGoals);
        // Makes the sum count as used. Without it the optimiser could drop scans whose result goes
        // nowhere.
        benchmark::DoNotOptimize(uDecisions);
    }
    rxState.SetItemsProcessed(int64_t(rxState.iterations()) * rxState.range(0));
}
BENCHMARK(BM_Baseline)->Arg(10)->Arg(40)->Arg(160);

// ---------------------------------------------------------------------------
// The survival baseline: the level-goal and attack-player scans above, then
// the survival assignment's squad-goal and squad-volume scans in flat loops
// (the picture, the target counts and each squad's engaged members against
// the players, the attack choice within the attack distance for each free
// goal, the search scan, the nearest free sniper volume for a sniper squad
// without a goal, each support squad's stay test and its next-volume scan,
// the survival-search test and the take-back walk), making the same world
// calls and handing out nothing.

struct PlainSurvival
{
    // One state for each squad, at the same index as the squad in Plain::axSquads.
    std::vector<ZT_SurvivalGoals_Neighbours::SquadState> axStates;
    std::vector<ZT_SurvivalGoals_Neighbours::Player> axPlayers;
    std::vector<ZT_SurvivalGoals_Neighbours::Volume> axVolumes;
    std::vector<ZT_SurvivalGoals_Neighbours::CommandPost> axPosts;
    std::vector<Tolva_Vector_3> axMembers;
    // Pairs of a threat's GUID and a number of squads. There is one entry for each different
    // threat, at most four here, so walking them in a row is cheap.
    std::vector<std::pair<unsigned int, unsigned int>> axGoalCounts, axAttackCounts;
    // Filled once before timing, unlike Plain's lists by type, which are rebuilt every update.
    std::vector<ZT_AIGoal*> apxAttack, apxInvestigate, apxSearch, apxSupport, apxSnipe;
    ZT_SurvivalGoalTuning xTuning;
};

// A GUID with no entry counts as 0, so the counting only has to store the threats that some squad
// has.
unsigned int PlainCount(std::vector<std::pair<unsigned int, unsigned int>> const& raxCounts, unsigned int uGuid)
{
    for (auto const& rxEntry : raxCounts)
        if (rxEntry.first == uGuid)
            return rxEntry.second;
    return 0;
}

void PlainAddCount(std::vector<std::pair<unsigned int, unsigned int>>& raxCounts, unsigned int uGuid)
{
    for (auto& rxEntry : raxCounts)
        if (rxEntry.first == uGuid)
        {
            ++rxEntry.second;
            return;
        }
    raxCounts.emplace_back(uGuid, 1u);
}

// Returns 0 for a squad without a goal, which lets the scans test types without a null check
// first.
unsigned int PlainTypeOf(Plain const& rxPlain, Squad const& rxSquad)
{
    ZT_AIGoal const* const pxGoal = Cur(rxPlain, rxSquad);
    return pxGoal ? pxGoal->GetGoalType() : 0u;
}

void PlainSurvivalPicture(Plain& rxPlain, PlainSurvival& rxSurv, ZT_TeamGoals_Neighbours const& rxWorld,
                          ZT_SurvivalGoals_Neighbours const& rxSurvival, ZT_AIGoal_Neighbours const& rxGoals)
{
    // Must come first: the states below are sized by, and asked for, the squads it reads.
    PlainRead(rxPlain, rxWorld, rxGoals);
    rxSurv.axStates.resize(rxPlain.axSquads.size());
    for (std::size_t u = 0; u < rxPlain.axSquads.size(); ++u)
        rxSurvival.GetSquadState(rxPlain.axSquads[u].uGuid, rxSurv.axStates[u]);
    rxWorld.GetThreats(rxPlain.axThreats);
    rxSurvival.GetPlayers(rxSurv.axPlayers);
    rxSurvival.GetVolumes(rxSurv.axVolumes);
    rxSurvival.GetCommandPosts(rxSurv.axPosts);
}

// Counts how many squads are on each threat, then tests which squads could change target. The
// attack scan and the take-back walk read axAttackCounts, so this has to run before both.
unsigned int PlainSurvivalTargets(Plain& rxPlain, PlainSurvival& rxSurv, ZT_SurvivalGoals_Neighbours const& rxSurvival)
{
    rxSurv.axGoalCounts.clear();
    rxSurv.axAttackCounts.clear();
    unsigned int uDecisions = 0;
    for (Squad const& rxSquad : rxPlain.axSquads)
    {
        unsigned int const uType = PlainTypeOf(rxPlain, rxSquad);
        // A squad counts only if it is valid and has both a goal and a threat.
        if (!Scoring::IsValidSquad(true, rxSquad) || uType == 0 || rxSquad.uBestThreat == 999u)
            continue;
        if (uType == 25)
            PlainAddCount(rxSurv.axAttackCounts, rxSquad.uBestThreat);
        // Every goal type but 29 counts towards crowding. Two squads on one player, one attacking
        // (25) and one in support (5), give an attack count of 1 and a goal count of 2.
        if (uType != 29)
            PlainAddCount(rxSurv.axGoalCounts, rxSquad.uBestThreat);
    }
    for (Squad const& rxSquad : rxPlain.axSquads)
    {
        if (!Scoring::IsValidSquad(true, rxSquad))
            continue;
        rxSurvival.GetEngagedMemberPositions(rxSquad.uGuid, rxSurv.axMembers);
        // Two or more squads on the same threat make it crowded, and a squad there may turn to a
        // player nobody has.
        bool const bCrowded = PlainCount(rxSurv.axGoalCounts, rxSquad.uBestThreat) >= 2;
        // 100 is 10 m squared and serves as both limit and start value: only a player closer than
        // 10 m to an engaged member lowers it. The bench's table gives no engaged members, so it
        // stays at 100 and the last test adds nothing.
        float fNearest = 100.0f;
        for (ZT_SurvivalGoals_Neighbours::Player const& rxPlayer : rxSurv.axPlayers)
        {
            // Players without an actor, dead ones and hidden ones cannot become a target.
            if (rxPlayer.uActorGuid == 999u || !rxPlayer.bAlive || rxPlayer.bHidden)
                continue;
            for (Tolva_Vector_3 const& rxMember : rxSurv.axMembers)
                fNearest = std::min(fNearest, (rxMember - rxPlayer.xPosition).MagnitudeSqd());
            uDecisions += bCrowded && PlainCount(rxSurv.axGoalCounts, rxPlayer.uActorGuid) == 0;
        }
        uDecisions += fNearest < 100.0f;
    }
    return uDecisions;
}

// The survival form of PlainInclude. Here only a goal of type 2 can hold a squad back; any other
// type is judged by the caller.
bool PlainSurvivalInclude(Plain const& rxPlain, Squad const& rxSquad, ZT_TeamGoals_Neighbours const& rxWorld, Threat const& rxThreat)
{
    if (!Scoring::IsValidSquad(true, rxSquad) || rxSquad.uBestThreat != rxThreat.uGuid || rxSquad.bMemberHasAIThreat ||
        rxSquad.bGoalExempt)
        return false;
    ZT_AIGoal const* const pxCurrent = Cur(rxPlain, rxSquad);
    if (!pxCurrent || pxCurrent->GetGoalType() != 2)
        return true;
    ZT_GoalState const* const pxState = pxCurrent->GetCurrentState();
    // The goal is still held by the very squad it was pre-assigned to, so that squad keeps it.
    if (Scoring::HoldsGoal(*pxCurrent, pxState->uPreAssignedSquadGuid))
        return false;
    // Starts as true so that a goal without an engagement volume lets the squad go; it is kept
    // only when the volume exists and the threat is outside it.
    bool bInside = true;
    return !rxWorld.EngagementVolumeContains(pxState->uEngagementVolumeGuid, rxThreat.xLKP, bInside) || bInside;
}

unsigned int PlainSurvivalAttack(Plain& rxPlain, PlainSurvival& rxSurv, ZT_TeamGoals_Neighbours const& rxWorld)
{
    unsigned int uDecisions = 0;
    for (Threat const& rxThreat : rxPlain.axThreats)
    {
        if (rxThreat.iValidation == 2)
        {
            for (Squad const& rxSquad : rxPlain.axSquads)
            {
                unsigned int const uType = PlainTypeOf(rxPlain, rxSquad);
                // Squads in support (5), already searching (26) or on goals of type 29 or 30 are
                // not sent to search.
                if (rxSquad.uBestThreat != rxThreat.uGuid || !PlainSurvivalInclude(rxPlain, rxSquad, rxWorld, rxThreat) ||
                    rxWorld.GetHighestKnownState(rxSquad.uGuid, rxThreat.uGuid) != 2 || uType == 5 || uType == 26 || uType == 29 ||
                    uType == 30)
                    continue;
                for (ZT_AIGoal const* pxGoal : rxSurv.apxSearch)
                    uDecisions += Scoring::IsActive(pxGoal) && pxGoal->CanAssignToThreat(rxThreat.uGuid);
            }
            continue;
        }
        // State 3 always goes on, but state 4 only while no squad attacks this threat. Once the
        // settled world has an attacker on the first player, the loops over attack goals are
        // skipped for it.
        if (rxThreat.iValidation != 3 && !(rxThreat.iValidation == 4 && PlainCount(rxSurv.axAttackCounts, rxThreat.uGuid) == 0))
            continue;
        for (ZT_AIGoal const* pxGoal : rxThreat.iValidation == 3 ? rxSurv.apxInvestigate : rxSurv.apxAttack)
        {
            // Only goals no squad holds are offered, so a held goal costs three short tests and no
            // walk over the squads.
            if (!Scoring::IsActive(pxGoal) || pxGoal->GetAssignedSquadGuid() != 999u || !pxGoal->CanAssignToThreat(rxThreat.uGuid))
                continue;
            float fBest = 1e30f;
            for (Squad const& rxSquad : rxPlain.axSquads)
            {
                unsigned int const uType = PlainTypeOf(rxPlain, rxSquad);
                // The reach call stands before the include test and is therefore made for every
                // squad with members, including those hunting another threat.
                if (rxSquad.uStrength == 0 || !rxWorld.CanFirstMemberReach(rxSquad.uGuid, rxThreat) ||
                    !PlainSurvivalInclude(rxPlain, rxSquad, rxWorld, rxThreat) || uType == 4 || uType == 25 || uType == 29 ||
                    !rxWorld.DoMembersKnowAndReach(rxSquad.uGuid, rxThreat))
                    continue;
                float const fDistance = (rxSquad.xPosition - rxThreat.xLKP).MagnitudeSqd();
                // The limit is held against the bare distance and the rocket man's penalty is
                // added only for the comparison, so such a squad stays eligible but loses to a
                // nearer or equally near one without a rocket man.
                if (fDistance < rxSurv.xTuning.fAttackDistanceSq)
                    fBest = std::min(fBest, fDistance + (rxSquad.bHasRocketMan ? Scoring::kfRocketManPenalty : 0.0f));
            }
            uDecisions += fBest < 1e30f;
        }
    }
    return uDecisions;
}

// The support squad's next goal volume: nearer its threat than it and its
// current volume, the nearest to it, not holding the threat.
bool PlainNextVolume(PlainSurvival const& rxSurv, ZT_TeamGoals_Neighbours const& rxWorld, ZT_SurvivalGoals_Neighbours const& rxSurvival,
                     Squad const& rxSquad, ZT_AIGoal const& rxGoal)
{
    Tolva_Vector_3 xThreat;
    bool bAlive = false;
    rxSurvival.GetActor(rxSquad.uBestThreat, xThreat, bAlive);
    // Threat and squad are both lowered by 0.1, so the distance between them does not change, only
    // their distances to the volumes.
    xThreat.y -= 0.1f;
    Tolva_Vector_3 xSquad = rxSquad.xPosition;
    xSquad.y -= 0.1f;
    Tolva_Vector_3 xCurrent;
    unsigned int const uCurrent = rxGoal.GetCurrentState()->uGoalVolumeGuid;
    // 999 means the goal has no volume yet. The distances from the current volume then become
    // 1e30, which lets any volume pass the two tests against it.
    bool const bHasCurrent = uCurrent != 999u && rxWorld.GetGoalVolumePosition(uCurrent, xCurrent);
    float const fCurrentToThreat = bHasCurrent ? (xCurrent - xThreat).MagnitudeSqd() : 1e30f;
    float const fSquadToThreat = (xThreat - xSquad).MagnitudeSqd();
    float fBest = 1e30f;
    bool bFound = false;
    for (ZT_SurvivalGoals_Neighbours::Volume const& rxVolume : rxSurv.axVolumes)
    {
        if (rxVolume.bCommandPost || rxVolume.bSniper || rxVolume.bOccupied || !rxVolume.bActive)
            continue;
        float const fToThreat = (xThreat - rxVolume.xPosition).MagnitudeSqd();
        float const fFromSquad = (xSquad - rxVolume.xPosition).MagnitudeSqd();
        float const fHop = bHasCurrent ? (xCurrent - rxVolume.xPosition).MagnitudeSqd() : 1e30f;
        // A volume must bring the squad closer to the threat than both the squad and its current
        // volume are, be more than the least hop away, and be nearer to the squad than the best so
        // far. The containment test stands last because each call is counted: moving it forward
        // would raise the "contains" counter.
        if (fToThreat < fSquadToThreat && fToThreat < fCurrentToThreat && fHop > rxSurv.xTuning.fMinVolumeHopSq && fFromSquad < fBest &&
            !rxSurvival.VolumeContains(rxVolume.uGuid, xThreat))
        {
            // Updated only once every test has passed, so a near volume that holds the threat does
            // not hide a farther one that does not.
            fBest = fFromSquad;
            bFound = true;
        }
    }
    return bFound;
}

// The squad's threat's place: its last known position while validated, else the actor's.
Tolva_Vector_3 PlainThreatAt(Plain const& rxPlain, ZT_SurvivalGoals_Neighbours const& rxSurvival, Squad const& rxSquad)
{
    // Players in state 4, 3 or 2 answer with their last known position; the fourth, in state 1,
    // falls through to the actor's own place.
    for (Threat const& rxThreat : rxPlain.axThreats)
        if (rxThreat.uGuid == rxSquad.uBestThreat && rxThreat.iValidation >= 2)
            return rxThreat.xLKP;
    Tolva_Vector_3 xAt;
    bool bAlive = false;
    rxSurvival.GetActor(rxSquad.uBestThreat, xAt, bAlive);
    return xAt;
}

// A free goal volume holding the threat's place (the push into the target's volume).
bool PlainPushScan(PlainSurvival const& rxSurv, ZT_SurvivalGoals_Neighbours const& rxSurvival, Squad const& rxSquad)
{
    Tolva_Vector_3 xTarget;
    bool bAlive = false;
    rxSurvival.GetActor(rxSquad.uBestThreat, xTarget, bAlive);
    xTarget.y -= 0.1f;
    // The flags are tested first, so sniper, occupied and inactive volumes cost no containment
    // test. The scan ends at the first hit; without one it asks every free volume, up to 270 of
    // them.
    for (ZT_SurvivalGoals_Neighbours::Volume const& rxVolume : rxSurv.axVolumes)
        if (!rxVolume.bCommandPost && !rxVolume.bSniper && !rxVolume.bOccupied && rxVolume.bActive &&
            rxSurvival.VolumeContains(rxVolume.uGuid, xTarget))
            return true;
    return false;
}

// A support squad's step: the stay test (stays of no length, as the bench's
// tuning has them), the next volume when the stay is over, else the push
// into the target's volume once near, else the forced search test.
unsigned int PlainSupportStep(Plain const& rxPlain, PlainSurvival const& rxSurv, ZT_TeamGoals_Neighbours const& rxWorld,
                              ZT_SurvivalGoals_Neighbours const& rxSurvival, Squad const& rxSquad, ZT_AIGoal const& rxGoal)
{
    // Uses the squad's place in Plain::axSquads, so like Cur it needs a reference into that
    // vector.
    ZT_SurvivalGoals_Neighbours::SquadState const& rxState = rxSurv.axStates[&rxSquad - rxPlain.axSquads.data()];
    unsigned int const uVolume = rxGoal.GetCurrentState()->uGoalVolumeGuid;
    bool bAdvance = uVolume == 999u;
    // A stay can end only for a squad that is not reacting and stands at cover inside its volume.
    // A goal without a volume skips this and advances at once.
    if (!bAdvance && !rxState.bReacting && rxSurvival.IsSquadInsideVolumeAndAtCover(rxSquad.uGuid, uVolume))
    {
        float const fDistance = (rxSquad.xPosition - PlainThreatAt(rxPlain, rxSurvival, rxSquad)).MagnitudeSqd();
        // The squad stays put when its threat is within the engagement distance or, in combat,
        // within the combat distance; otherwise it moves on.
        bAdvance = !(fDistance < rxSurv.xTuning.fEngagementDistanceSq ||
                     (rxState.bInCombat && fDistance < rxSurv.xTuning.fCombatEngagementDistanceSq));
    }
    // An advancing squad that finds no next volume falls through to the push below. One that does
    // not advance gets there only if its goal is marked near the threat and it is not in combat.
    if (bAdvance)
    {
        if (PlainNextVolume(rxSurv, rxWorld, rxSurvival, rxSquad, rxGoal))
            return 1;
    }
    else if (!rxGoal.GetNearThreat() || rxState.bInCombat)
        return 0;
    if (PlainPushScan(rxSurv, rxSurvival, rxSquad))
        return 1;
    // The forced search: a calm squad that knows its threat in a state below 2. The result is a
    // yes or no, returned as 1 or 0.
    return !rxState.bInCombat && !rxState.bReacting && rxWorld.GetHighestKnownState(rxSquad.uGuid, rxSquad.uBestThreat) < 2;
}

// Three walks over the squads: goals for those without one, a step for each support squad, then
// the search test.
unsigned int PlainSurvivalSupport(Plain& rxPlain, PlainSurvival& rxSurv, ZT_TeamGoals_Neighbours const& rxWorld,
                                  ZT_SurvivalGoals_Neighbours const& rxSurvival)
{
    unsigned int uDecisions = 0;
    for (Squad const& rxSquad : rxPlain.axSquads)
    {
        if (Cur(rxPlain, rxSquad) || !rxSquad.bActive || rxSquad.uStrength == 0)
            continue;
        if (!rxSurv.axStates[&rxSquad - rxPlain.axSquads.data()].bSniper)
        {
            // An ordinary squad takes the first active support goal nobody holds, so one hit ends
            // the scan.
            for (ZT_AIGoal const* pxGoal : rxSurv.apxSupport)
                if (Scoring::IsActive(pxGoal) && pxGoal->GetAssignedSquadGuid() == 999u)
                {
                    ++uDecisions;
                    break;
                }
            continue;
        }
        // A sniper squad needs the nearest free sniper volume, so all volumes are walked, though
        // only the 30 sniper ones are measured.
        float fBest = 1e30f;
        for (ZT_SurvivalGoals_Neighbours::Volume const& rxVolume : rxSurv.axVolumes)
            if (rxVolume.bSniper && rxVolume.bActive && !rxVolume.bOccupied)
                fBest = std::min(fBest, (rxVolume.xPosition - rxSquad.xPosition).MagnitudeSqd());
        uDecisions += fBest < 1e30f;
    }
    for (Squad const& rxSquad : rxPlain.axSquads)
    {
        ZT_AIGoal const* const pxGoal = Cur(rxPlain, rxSquad);
        // Type 5 is the support goal. pxGoal is tested first, so the dereference in the call below
        // is sound.
        if (pxGoal && pxGoal->GetGoalType() == 5 && rxSquad.bActive && rxSquad.uStrength > 0 && Scoring::BelongsToTeam(true, rxSquad))
            uDecisions += PlainSupportStep(rxPlain, rxSurv, rxWorld, rxSurvival, rxSquad, *pxGoal);
    }
    // The survival search's test: a calm support squad near a threat it has lost.
    for (Squad const& rxSquad : rxPlain.axSquads)
    {
        ZT_SurvivalGoals_Neighbours::SquadState const& rxState = rxSurv.axStates[&rxSquad - rxPlain.axSquads.data()];
        ZT_AIGoal const* const pxGoal = Cur(rxPlain, rxSquad);
        // Leaves calm support squads whose knowledge of their threat is below 2. In the bench
        // these are found among the squads hunting the fourth player, the one in state 1.
        if (rxSquad.uStrength == 0 || rxState.bInCombat || rxState.bReacting || !pxGoal || pxGoal->GetGoalType() != 5 ||
            rxWorld.GetHighestKnownState(rxSquad.uGuid, rxSquad.uBestThreat) >= 2)
            continue;
        // 1225 is 35 squared, so only a squad within 35 of its threat's place looks for a volume
        // holding it.
        if ((rxSquad.xPosition - PlainThreatAt(rxPlain, rxSurvival, rxSquad)).MagnitudeSqd() < 1225.0f)
            uDecisions += PlainPushScan(rxSurv, rxSurvival, rxSquad);
    }
    return uDecisions;
}

// Counts the goals that would be taken back, with rules that depend on the goal's type. It relies
// on the attack counts PlainSurvivalTargets made earlier in the same update.
unsigned int PlainSurvivalTakeBack(Plain& rxPlain, PlainSurvival& rxSurv, ZT_TeamGoals_Neighbours const& rxWorld)
{
    unsigned int uDecisions = 0;
    for (Squad const& rxSquad : rxPlain.axSquads)
    {
        ZT_SurvivalGoals_Neighbours::SquadState const& rxState = rxSurv.axStates[&rxSquad - rxPlain.axSquads.data()];
        ZT_AIGoal const* const pxGoal = Cur(rxPlain, rxSquad);
        // This ends the whole walk, not just this squad's turn: the squads after a reacting one
        // are not looked at in this update.
        if (rxState.bReacting)
            break;
        if (!pxGoal || !Scoring::BelongsToTeam(true, rxSquad))
            continue;
        unsigned int const uKnown = rxWorld.GetHighestKnownState(rxSquad.uGuid, rxSquad.uBestThreat);
        Threat xThreat;
        // The reach call is made only for a threat that was found; one that is gone counts as out
        // of the zone.
        bool const bInZone = rxWorld.FindThreat(rxSquad.uBestThreat, xThreat) && rxWorld.CanFirstMemberReach(rxSquad.uGuid, xThreat);
        bool const bUnfit = rxSquad.uStrength == 0 || rxSquad.bMemberHasAIThreat;
        // One attacker on a threat is allowed. With two, each of their attack goals counts as to
        // be taken back, and so do the investigate goals on that threat.
        bool const bCrowded = PlainCount(rxSurv.axAttackCounts, rxSquad.uBestThreat) > 1;
        unsigned int const uType = pxGoal->GetGoalType();
        // An attack goal goes if the squad is unfit, barely knows the threat, shares it with
        // another attacker or cannot reach it. An investigate goal has the same rules without the
        // knowledge test, a search goal lasts just as long as the knowledge is 2, and every other
        // goal goes only with an unfit squad.
        uDecisions += uType == 25 ? bUnfit || uKnown <= 1 || bCrowded || !bInZone
                      : uType == 27 ? bUnfit || bCrowded || !bInZone
                      : uType == 26 ? uKnown != 2
                                    : bUnfit;
    }
    return uDecisions;
}

unsigned int PlainSurvivalUpdate(Plain& rxPlain, PlainSurvival& rxSurv, ZT_TeamGoals_Neighbours const& rxWorld,
                                 ZT_SurvivalGoals_Neighbours const& rxSurvival, ZT_AIGoal_Neighbours const& rxGoals)
{
    // The order is fixed: the picture feeds every scan, and the target counts must be fresh before
    // the attack scan and the take-back walk read them.
    PlainSurvivalPicture(rxPlain, rxSurv, rxWorld, rxSurvival, rxGoals);
    unsigned int uDecisions = PlainSurvivalTargets(rxPlain, rxSurv, rxSurvival);
    uDecisions += PlainSurvivalAttack(rxPlain, rxSurv, rxWorld);
    uDecisions += PlainSurvivalSupport(rxPlain, rxSurv, rxWorld, rxSurvival);
    return uDecisions + PlainSurvivalTakeBack(rxPlain, rxSurv, rxWorld);
}

// Sorts the brain's active own goals into the lists the survival scans use. It only appends, so it
// is called once for each PlainSurvival; a second call would enter every goal twice.
void PlainSurvivalLists(PlainSurvival& rxSurv, ZT_Brain_Team const& rxBrain)
{
    std::pair<unsigned int, std::vector<ZT_AIGoal*>*> const axLists[] = {
        {25, &rxSurv.apxAttack}, {27, &rxSurv.apxInvestigate}, {26, &rxSurv.apxSearch}, {5, &rxSurv.apxSupport}, {4, &rxSurv.apxSnipe}};
    for (ZT_AIGoal* pxGoal : rxBrain.GetRuntimeGoals())
        for (auto const& rxList : axLists)
            if (Scoring::IsActive(pxGoal) && pxGoal->GetGoalType() == rxList.first)
                rxList.second->push_back(pxGoal);
}

// The survival row's world (the same tables), settled by the nodes as the
// survival row settles it, then the flat scans timed.
void BM_BaselineSurvival(benchmark::State& rxState)
{
    // Saved and restored as in BM_TeamUpdateSurvival, so the baseline's brain also loads in
    // survival mode and no later row inherits it.
    unsigned int const uMode = ZT_Settings::GetGameMode();
    ZT_Settings::SetGameMode(GAMEMODE_SURVIVAL);
    {
        SurvivalTable xSurvival;
        World xWorld(static_cast<unsigned int>(rxState.range(0)));
        InstallSurvivalTable(xSurvival, xWorld);
        {
            ZT_Behaviour_BTA_AssignGoals xGoals(*xWorld.pxBrain);
            ZT_Behaviour_BTA_AssignAttackPlayerGoals xAttack(*xWorld.pxBrain);
            ZT_Behaviour_BTA_AssignSurvivalGoals xSurvivalNode(*xWorld.pxBrain);
            // Ends the volumes in the occupied state the nodes leave them in, which decides how
            // many volumes the flat scans have to test.
            SettleSurvivalNodes(xGoals, xAttack, xSurvivalNode);
        }
        Plain xPlain;
        PlainSurvival xSurv;
        // After settling and outside the loop; the scans still test each goal for being active
        // when they use it.
        PlainSurvivalLists(xSurv, *xWorld.pxBrain);
        ZT_TeamGoals_Neighbours const& rxFacade = ZT_TeamGoals_Neighbours::Get();
        ZT_SurvivalGoals_Neighbours const& rxSurvivalFacade = ZT_SurvivalGoals_Neighbours::Get();
        ZT_AIGoal_Neighbours const& rxGoals = ZT_AIGoal_Neighbours::Get();
        unsigned long long const uContainsBefore = xSurvival.uContains;
        for (auto _ : rxState)
        {
            // The same three parts in the same order as the survival row's nodes, each taking its
            // own reading of the squads.
            unsigned int uDecisions = PlainLevelGoals(xPlain, *xWorld.pxBrain, rxFacade, rxGoals);
            uDecisions += PlainOwnGoals(xPlain, *xWorld.pxBrain, rxFacade, rxGoals);
            uDecisions += PlainSurvivalUpdate(xPlain, xSurv, rxFacade, rxSurvivalFacade, rxGoals);
            benchmark::DoNotOptimize(uDecisions);
        }
        // To be held against the survival row's counter of the same name. There is no "assigned"
        // counter here because the flat scans hand nothing out.
        rxState.counters["contains"] = static_cast<double>(xSurvival.uContains - uContainsBefore) / static_cast<double>(rxState.iterations());
        rxState.SetItemsProcessed(int64_t(rxState.iterations()) * rxState.range(0));
        ZT_SurvivalGoals_Neighbours::Install(nullptr);
    }
    ZT_Settings::SetGameMode(uMode);
}
BENCHMARK(BM_BaselineSurvival)->Arg(10)->Arg(40)->Arg(160);
} // namespace bench_team_goals_Local

// Expands to the program's main function, so it has to stand outside the namespace.
BENCHMARK_MAIN();
