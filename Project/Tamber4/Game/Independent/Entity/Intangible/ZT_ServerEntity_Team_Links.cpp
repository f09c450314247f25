// The team's goals found again by the squads they list, after a level's
// load (the team's post-load step) and after a checkpoint's
// (ZT_CheckpointRelinks).
#include "Project/Tamber4/Game/Independent/Entity/Intangible/ZT_ServerEntity_Team.h"

#include "Project/Tamber4/Game/Independent/Entity/Intangible/ZT_Team_Neighbours.h"

#include <vector>

void ZT_ServerEntity_Team::LinkGoalsToSquads() const
{
    ZT_Team_GoalNeighbours const& rxGoals = ZT_Team_GoalNeighbours::Get();
    std::vector<unsigned int> auSquads;
    for (ZT_AIGoal* pxGoal : m_apxGoals)
    {
        auSquads.clear();
        rxGoals.GetAssignedSquadGuids(*pxGoal, auSquads);
        for (unsigned int const uSquad : auSquads)
            ZT_Team_SquadNeighbours::Get().SetAssignedGoal(uSquad, pxGoal);
    }
}
