/*
 * Collects, creates, orders and saves the goals of one side's team brain and keeps its tree
 * running. PostLoadInitialise gathers the level goals from the team entities of its side; the axis
 * brain then creates runtime goals, or links to the squads those that ReadFromChunkStream brought
 * in. m_apxAllGoals holds both kinds, so whatever adds to or removes from one of the other lists
 * must update it too. Runtime goals are destroyed by Shutdown, not by the destructor, and
 * DestroyBrain calls the two in that order.
 */
#include "Project/Tamber4/Kovo/Core/BrainTypes/ZT_Brain_Team.h"

#include "Project/Kovo/BehaviourTrees/Kovo_BehaviourTree_System.h"
#include "Project/Tamber4/Game/Independent/Entity/Intangible/ZT_ServerEntity_Team.h"
#include "Project/Tamber4/Game/Independent/Core/ZT_GameMode.h"
#include "Project/Tamber4/Game/Independent/Core/ZT_Settings.h"
#include "Project/Tamber4/Kovo/Behaviour/ZT_BehaviourTypes.h"
#include "Project/Tamber4/Kovo/Behaviour/BehaviourTypes/BT/Actions/Team/ZT_Behaviour_BTA_AssignAttackPlayerGoals.h"
#include "Project/Tamber4/Kovo/Behaviour/BehaviourTypes/BT/Actions/Team/ZT_Behaviour_BTA_AssignSurvivalGoals.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Stream.h"
#include "Tolva/Independent/Core/Tolva_RecordReader.h"
#include "Tolva/Independent/Interface/Tolva_CommandConsole.h"

#include <cstdio>
#include <new>

namespace ZT_Brain_Team_Local
{
using Kind = ZT_BehaviourTypes::ActorNodeKind;
// Searched by both GetBehaviourSize and CreateBehaviourHere, so a type's size and its object come
// from the same row; other types go to the framework.
constexpr Kind kaxTeamNodes[] = {
    {1036, "BTA_AssignPreAssignedGoals", 1036, false, false, ZT_BUILT_NODE(ZT_Behaviour_BTA_AssignPreAssignedGoals)},
    {1037, "BTA_AssignGoals", 1037, false, false, ZT_BUILT_NODE(ZT_Behaviour_BTA_AssignGoals)},
    {1038, "BTA_AssignAttackPlayerGoals", 1038, false, false, ZT_BUILT_NODE(ZT_Behaviour_BTA_AssignAttackPlayerGoals)},
    {1070, "BTA_AssignSurvivalGoals", 1070, false, false, ZT_BUILT_NODE(ZT_Behaviour_BTA_AssignSurvivalGoals)},
};


// One row of the runtime goal table: uCount goals, numbered from 1 in
// their names when bNumbered.
struct GoalRow
{
    // Numbered rows end in a space because the number is appended directly: "Attack Player " with
    // 2 becomes "Attack Player 2".
    char const* szName;
    unsigned int uType;
    unsigned int uColour;
    bool bNumbered;
};
constexpr GoalRow kxSearch = {"Search For Player ", 26, 0xFFFF00FFu, false};
constexpr GoalRow kxAttack = {"Attack Player ", 25, 0xFFFF0000u, true};
constexpr GoalRow kxInvestigate = {"Investigate ", 27, 0xFFDD0099u, true};
constexpr GoalRow kaxSurvival[] = {
    {"Capture CP(Survival) ", 29, 0xFF00FF00u, true},
    {"Support (Survival) ", 5, 0xFF00FFFFu, true},
    {"Sniper ", 4, 0xFFFFFFFFu, true},
    {"Search For Player Survival ", 30, 0xFFFF00FFu, true},
};
// Runs parallel to kaxSurvival: entry n is the number of goals for row n. MakeRuntimeGoalSpecs
// loops over the length of kaxSurvival and indexes this array with it, so a row added, removed or
// moved there needs the same change here. The fourth row shares the support count.
constexpr unsigned int kauSurvivalCounts[] = {ZT_Brain_Team::s_uMAX_NO_CAPTURE_CP_GOALS,
                                              ZT_Brain_Team::s_uMAX_NO_SUPPORT_GOALS,
                                              ZT_Brain_Team::s_uMAX_NO_SNIPER_GOALS,
                                              ZT_Brain_Team::s_uMAX_NO_SUPPORT_GOALS};
constexpr GoalRow kxHide = {"Hide", 28, 0xFFDD0066u, false};

static void Append(std::vector<ZT_Team_BrainNeighbours::GoalSpec>& raxOut, GoalRow const& rxRow, unsigned int uNumber,
            unsigned int uTarget)
{
    ZT_Team_BrainNeighbours::GoalSpec xSpec;
    xSpec.uType = rxRow.uType;
    // The size is taken before the push, so identifiers follow list order: the first spec gets
    // kuFirstRuntimeGoalID and the third gets that plus 2. Reordering the specs therefore changes
    // their identifiers.
    xSpec.uIdentifier = ZT_Brain_Team::kuFirstRuntimeGoalID + static_cast<unsigned int>(raxOut.size());
    xSpec.uColour = rxRow.uColour;
    xSpec.uTargetGuid = uTarget;
    if (rxRow.bNumbered)
        std::snprintf(xSpec.acName, sizeof(xSpec.acName), "%s%u", rxRow.szName, uNumber);
    else
        std::snprintf(xSpec.acName, sizeof(xSpec.acName), "%s", rxRow.szName);
    raxOut.push_back(xSpec);
}
} // namespace ZT_Brain_Team_Local

void ZT_Team_BrainNeighbours::Install(ZT_Team_BrainNeighbours* pxNeighbours) { s_pxCurrent = pxNeighbours; }

// With nothing installed, the team entities answer.
ZT_Team_BrainNeighbours& ZT_Team_BrainNeighbours::Get()
{
    return s_pxCurrent ? *s_pxCurrent : ZT_ServerEntity_Team::GetBrainAnswers();
}

// The brain takes ownership of pxInterface and deletes it in its destructor. A tree hash of 0
// selects kuDefaultTreeHash.
ZT_Brain_Team::ZT_Brain_Team(ZT_Team_BrainInterface* pxInterface, bool bAxis, unsigned int uTreeHash)
    : Kovo_Brain(pxInterface), m_pxInterface(pxInterface), m_bAxis(bAxis)
{
    SetInitialTreeHash(uTreeHash != 0 ? uTreeHash : kuDefaultTreeHash);
}

ZT_Brain_Team::~ZT_Brain_Team()
{
    // Goals are deleted only by Shutdown; the framework's shutdown (trees,
    // callbacks, storage) runs while the interface still exists.
    Kovo_Brain::Shutdown();
    // Emptying the lists frees only the pointers, not the goals.
    m_apxLevelGoals.clear();
    m_apxRuntimeGoals.clear();
    m_apxAllGoals.clear();
    delete m_pxInterface;
}

// Fills the slot once. A later call for the same side returns the existing brain and ignores
// uTreeHash, so another initial tree needs a destroy first.
ZT_Brain_Team* ZT_Brain_Team::CreateBrain(ZT_Brain_Team*& rpxSlot, bool bAxis, unsigned int uTreeHash)
{
    if (!rpxSlot)
        rpxSlot = new ZT_Brain_Team(new ZT_Team_BrainInterface, bAxis, uTreeHash);
    return rpxSlot;
}

void ZT_Brain_Team::DestroyBrain(ZT_Brain_Team*& rpxSlot)
{
    if (!rpxSlot)
        return;
    // Must come before the delete: this override destroys the runtime goals through the
    // neighbours, while the destructor runs only the framework's shutdown.
    rpxSlot->Shutdown();
    delete rpxSlot;
    // Nulling the slot makes a second destroy harmless and lets the next create build a new brain.
    rpxSlot = nullptr;
}

ZT_Brain_Team* ZT_Brain_Team::CreateAxisBrain(unsigned int uTreeHash)
{
    return CreateBrain(s_pxAxisTeamBrain, true, uTreeHash);
}
ZT_Brain_Team* ZT_Brain_Team::CreateAlliedBrain(unsigned int uTreeHash)
{
    return CreateBrain(s_pxAlliedTeamBrain, false, uTreeHash);
}
void ZT_Brain_Team::DestroyAxisBrain() { DestroyBrain(s_pxAxisTeamBrain); }
void ZT_Brain_Team::DestroyAlliedBrain() { DestroyBrain(s_pxAlliedTeamBrain); }

unsigned int ZT_Brain_Team::GetBehaviourSize(unsigned int uType) const
{
    if (auto const* pxKind = ZT_BehaviourTypes::FindKindIn(ZT_Brain_Team_Local::kaxTeamNodes, uType))
        return ZT_BehaviourTypes::GetNodeSize(*pxKind);
    return Kovo_Brain::GetBehaviourSize(uType);
}

Kovo_Behaviour* ZT_Brain_Team::CreateBehaviourHere(unsigned int uType, void* pMemory)
{
    if (auto const* pxKind = ZT_BehaviourTypes::FindKindIn(ZT_Brain_Team_Local::kaxTeamNodes, uType))
        return ZT_BehaviourTypes::CreateNodeHere(*pxKind, *this, pMemory);
    return Kovo_Brain::CreateBehaviourHere(uType, pMemory);
}

void ZT_Brain_Team::DoPerFrameUpdate(float fTimeStep)
{
    // Runs before the check below, so a tree that ended during this update can be replaced in the
    // same frame.
    Kovo_Brain::DoPerFrameUpdate(fTimeStep);
    // A missing tree was reported when the brain started; it is not tried
    // (and reported) again every frame.
    if (IsActive() && !IsPaused() && !GetTopBehaviour() && Kovo_BehaviourTree_System::GetBT(GetInitialTreeHash()))
        CreateAndPushBehaviourTree(GetInitialTreeHash(), true);
}

// Builds the list without creating any goal. The order is the search goal, an attack and an
// investigate goal per player, the survival rows if wanted, then the hide goal. Two players
// outside survival give 1 + 2 * 2 + 1 = 6 specs, with identifiers from kuFirstRuntimeGoalID to
// that plus 5. puPlayerGuids must hold at least uNumPlayers entries.
std::vector<ZT_Team_BrainNeighbours::GoalSpec> ZT_Brain_Team::MakeRuntimeGoalSpecs(unsigned int uNumPlayers,
                                                                                 unsigned int const* puPlayerGuids,
                                                                                 bool bSurvival)
{
    using namespace ZT_Brain_Team_Local;
    std::vector<ZT_Team_BrainNeighbours::GoalSpec> axSpecs;
    // 999 is the target for goals not tied to a player; CreateRuntimeGoals also uses it for a
    // player whose guid it cannot get. The number 0 is ignored, since this row is not numbered.
    Append(axSpecs, kxSearch, 0, 999);
    for (unsigned int u = 0; u < uNumPlayers; ++u)
    {
        Append(axSpecs, kxAttack, u + 1, puPlayerGuids[u]);
        Append(axSpecs, kxInvestigate, u + 1, puPlayerGuids[u]);
    }
    if (bSurvival)
        for (unsigned int uRow = 0; uRow < sizeof(kaxSurvival) / sizeof(kaxSurvival[0]); ++uRow)
            for (unsigned int u = 0; u < kauSurvivalCounts[uRow]; ++u)
                Append(axSpecs, kaxSurvival[uRow], u + 1, 999);
    Append(axSpecs, kxHide, 0, 999);
    return axSpecs;
}

void ZT_Brain_Team::CreateRuntimeGoals()
{
    ZT_Team_BrainNeighbours& rxNeighbours = ZT_Team_BrainNeighbours::Get();
    ZT_Settings_Neighbours const& rxLobby = ZT_Settings::Neighbours();
    // Without a lobby one player is assumed, so there is still one attack and one investigate
    // goal, both aimed at 999.
    unsigned int const uNumPlayers = rxLobby.HasLobby() ? rxLobby.GetNumLobbyPlayers() : 1u;
    std::vector<unsigned int> auGuids(uNumPlayers, 999u);
    // Sets 999 again after a failed lookup, whatever that lookup may have left in the entry.
    for (unsigned int u = 0; u < uNumPlayers; ++u)
        if (!rxLobby.HasLobby() || !rxNeighbours.GetLobbyPlayerEntityGuid(u, auGuids[u]))
            auGuids[u] = 999u;
    bool const bSurvival = ZT_Settings::GetGameModeRules().IsSurvival();
    // A goal that could not be created is skipped and the rest go on. Identifiers were fixed in
    // the spec list, so a skipped goal leaves a gap and does not shift the others.
    for (ZT_Team_BrainNeighbours::GoalSpec const& rxSpec : MakeRuntimeGoalSpecs(uNumPlayers, auGuids.data(), bSurvival))
        if (ZT_AIGoal* pxGoal = rxNeighbours.CreateGoal(rxSpec))
        {
            m_apxRuntimeGoals.push_back(pxGoal);
            m_apxAllGoals.push_back(pxGoal);
        }
}

// Appends without looking for duplicates, which is why ResumeAfterCheckpointLoad empties the level
// list before calling it.
void ZT_Brain_Team::GatherLevelGoals()
{
    ZT_Team_BrainNeighbours& rxNeighbours = ZT_Team_BrainNeighbours::Get();
    for (unsigned int uTeam = 0, uTeams = rxNeighbours.GetNumTeams(); uTeam < uTeams; ++uTeam)
    {
        // True when the team and the brain are on different sides. A team with any hash other than
        // kuAxisSideHash goes to the allied brain.
        if ((rxNeighbours.GetTeamSideHash(uTeam) == kuAxisSideHash) != m_bAxis)
            continue;
        for (unsigned int uGoal = 0, uGoals = rxNeighbours.GetNumTeamGoals(uTeam); uGoal < uGoals; ++uGoal)
            if (ZT_AIGoal* pxGoal = rxNeighbours.GetTeamGoal(uTeam, uGoal))
            {
                m_apxLevelGoals.push_back(pxGoal);
                m_apxAllGoals.push_back(pxGoal);
            }
    }
}

// Rebuilds the level goals after a load replaced the team entities, and does nothing while the
// brain is active. Runtime goals stay, but loaded ones are linked to the squads again.
void ZT_Brain_Team::ResumeAfterCheckpointLoad()
{
    if (IsActive())
        return;
    // The goals of the team entities the load replaced are gone with them.
    for (ZT_AIGoal* pxGoal : m_apxLevelGoals)
        std::erase(m_apxAllGoals, pxGoal);
    // The old pointers were only compared by address above and never dereferenced, as their goals
    // no longer exist.
    m_apxLevelGoals.clear();
    GatherLevelGoals();
    if (m_bAxis && m_bGoalsLoaded)
    {
        ZT_Team_BrainNeighbours& rxNeighbours = ZT_Team_BrainNeighbours::Get();
        for (ZT_AIGoal* pxGoal : m_apxRuntimeGoals)
            rxNeighbours.LinkGoalToSquads(*pxGoal);
    }
    // The new level goals arrive in team order, so they are sorted before the brain resumes.
    SortGoals();
    ResumeAfterLoad();
}

void ZT_Brain_Team::PostLoadInitialise()
{
    ZT_Team_BrainNeighbours& rxNeighbours = ZT_Team_BrainNeighbours::Get();
    GatherLevelGoals();
    if (m_bAxis)
    {
        // Goals read from a record take the place of new ones; creating here as well would give
        // the axis brain a second set.
        if (m_bGoalsLoaded)
            for (ZT_AIGoal* pxGoal : m_apxRuntimeGoals)
                rxNeighbours.LinkGoalToSquads(*pxGoal);
        else
            CreateRuntimeGoals();
    }
    SortGoals();
    // The framework's part runs last, when the goal lists are already filled and sorted.
    Kovo_Brain::PostLoadInitialise();
}

// Insertion sort of the level goals, lowest priority value first. The strict comparison keeps
// equal goals in gathered order: priorities 5, 2, 5 become 2, 5, 5 with the two fives unswapped.
// m_apxAllGoals is not reordered.
void ZT_Brain_Team::SortGoals()
{
    ZT_Team_BrainNeighbours const& rxNeighbours = ZT_Team_BrainNeighbours::Get();
    for (std::size_t u = 1; u < m_apxLevelGoals.size(); ++u)
    {
        ZT_AIGoal* const pxGoal = m_apxLevelGoals[u];
        int const iPriority = rxNeighbours.GetGoalPriority(*pxGoal);
        std::size_t uAt = u;
        for (; uAt > 0 && iPriority < rxNeighbours.GetGoalPriority(*m_apxLevelGoals[uAt - 1]); --uAt)
            m_apxLevelGoals[uAt] = m_apxLevelGoals[uAt - 1];
        m_apxLevelGoals[uAt] = pxGoal;
    }
}

void ZT_Brain_Team::DestroyRuntimeGoals()
{
    ZT_Team_BrainNeighbours& rxNeighbours = ZT_Team_BrainNeighbours::Get();
    for (ZT_AIGoal* pxGoal : m_apxRuntimeGoals)
    {
        // Taken out of the shared list before the goal is destroyed, so that m_apxAllGoals does
        // not keep a dead pointer. Level goals are left alone, as they come from the team
        // entities.
        std::erase(m_apxAllGoals, pxGoal);
        rxNeighbours.DestroyGoal(pxGoal);
    }
    m_apxRuntimeGoals.clear();
}

void ZT_Brain_Team::Shutdown()
{
    DestroyRuntimeGoals();
    // Cleared along with the goals, so a later PostLoadInitialise creates new ones and does not
    // try to link an empty list.
    m_bGoalsLoaded = false;
    Kovo_Brain::Shutdown();
}

void ZT_Brain_Team::WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const
{
    rxStream << kuRecordVersion;
    Kovo_Brain::WriteToChunkStream(rxStream);
    // Only runtime goals are saved, with their count first; level goals are gathered again from
    // the team entities.
    rxStream << static_cast<unsigned int>(m_apxRuntimeGoals.size());
    ZT_Team_BrainNeighbours const& rxNeighbours = ZT_Team_BrainNeighbours::Get();
    for (ZT_AIGoal const* pxGoal : m_apxRuntimeGoals)
        rxNeighbours.WriteGoal(*pxGoal, rxStream);
}

bool ZT_Brain_Team::ReadFromChunkStream(Tolva_Chunk_Stream& rxStream)
{
    unsigned int uVersion = 0;
    {
        Tolva_RecordReader xIn(rxStream);
        if (!xIn.Read(uVersion) || uVersion > kuRecordVersion)
        {
            Tolva_CommandConsole::Printf("Team brain record: version %u is not read (at most %u)", uVersion,
                                         kuRecordVersion);
            return false;
        }
    }
    if (!Kovo_Brain::ReadFromChunkStream(rxStream))
        return false;
    // Records below version 2 end after the framework's part. No goals are loaded from them, so
    // PostLoadInitialise can still create the runtime set.
    if (uVersion < 2)
        return true;
    Tolva_RecordReader xIn(rxStream);
    unsigned int uCount = 0;
    // The count is checked against the room left in the record before the loop, so a damaged count
    // is refused before any goal is made.
    if (!xIn.Read(uCount) || !xIn.HasRoomFor(uCount, 4))
    {
        Tolva_CommandConsole::Printf("Team brain record: %u goals do not fit the record", uCount);
        return false;
    }
    ZT_Team_BrainNeighbours& rxNeighbours = ZT_Team_BrainNeighbours::Get();
    // Goals collect here first and reach the brain's lists only when all have been read. If the
    // third of five fails, the first two are destroyed and both lists stay as they were.
    std::vector<ZT_AIGoal*> apxRead;
    for (unsigned int u = 0; u < uCount; ++u)
    {
        ZT_AIGoal* const pxGoal = rxNeighbours.ReadGoal(xIn);
        if (!pxGoal || !xIn.IsOk())
        {
            // A goal can be returned even though the reader ran into an error; it is not in
            // apxRead yet, so it is destroyed separately.
            if (pxGoal)
                rxNeighbours.DestroyGoal(pxGoal);
            for (ZT_AIGoal* pxDone : apxRead)
                rxNeighbours.DestroyGoal(pxDone);
            Tolva_CommandConsole::Printf("Team brain record: goal %u of %u does not read", u + 1, uCount);
            return false;
        }
        apxRead.push_back(pxGoal);
    }
    for (ZT_AIGoal* pxGoal : apxRead)
    {
        m_apxRuntimeGoals.push_back(pxGoal);
        m_apxAllGoals.push_back(pxGoal);
    }
    // A record with zero goals does not set the flag, so the axis brain still creates its own;
    // once set, the flag stays until Shutdown.
    m_bGoalsLoaded = m_bGoalsLoaded || !apxRead.empty();
    return true;
}
