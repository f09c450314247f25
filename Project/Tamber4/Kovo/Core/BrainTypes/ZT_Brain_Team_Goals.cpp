// The team brain's goal operations by default: the AI goals' own.
#include "Project/Tamber4/Game/Independent/Entity/Intangible/ZT_AIGoal.h"
#include "Project/Tamber4/Kovo/Core/BrainTypes/ZT_Brain_Team.h"

#include <memory>

// Carries out the team brain's goal operations on ZT_AIGoal itself. A goal made by CreateGoal or
// ReadGoal is a heap object that the caller owns and gives back through DestroyGoal.
int ZT_Team_BrainNeighbours::GetGoalPriority(ZT_AIGoal const& rxGoal) const { return rxGoal.GetPriority(); }

ZT_AIGoal* ZT_Team_BrainNeighbours::CreateGoal(GoalSpec const& rxSpec)
{
    ZT_AIGoal* const pxGoal = new ZT_AIGoal(ZT_AIGoal::kuNoGuid);
    pxGoal->SetGoalId(static_cast<int>(rxSpec.uIdentifier));
    pxGoal->SetDebugColour(rxSpec.uColour);
    pxGoal->SetName(rxSpec.acName);
    pxGoal->SetThreatGuid(rxSpec.uTargetGuid);
    ZT_GoalState* const pxState = pxGoal->GetCurrentState();
    // The type and its default tree go into the goal's current state, and that same state is then
    // set again.
    pxState->uGoalType = rxSpec.uType;
    pxState->uBehaviourTreeHash = ZT_AIGoal::GetDefaultBTHashID(rxSpec.uType);
    // Room for the squads of the type now that it is known.
    pxGoal->SetCurrentState(pxState);
    return pxGoal;
}

void ZT_Team_BrainNeighbours::DestroyGoal(ZT_AIGoal* pxGoal)
{
    if (!pxGoal)
        return;
    // Unassigning comes before the delete, so no squad keeps a pointer to a freed goal.
    pxGoal->UnassignGoal(ZT_AIGoal::kuNoGuid);
    delete pxGoal;
}

void ZT_Team_BrainNeighbours::LinkGoalToSquads(ZT_AIGoal& rxGoal) { rxGoal.LinkToSquads(); }

void ZT_Team_BrainNeighbours::WriteGoal(ZT_AIGoal const& rxGoal, Tolva_Chunk_Stream& rxStream) const
{
    rxGoal.WriteToChunkStream(rxStream);
}

ZT_AIGoal* ZT_Team_BrainNeighbours::ReadGoal(Tolva_RecordReader& rxIn)
{
    // The unique_ptr frees a partly read goal when the record fails.
    auto pxGoal = std::make_unique<ZT_AIGoal>(ZT_AIGoal::kuNoGuid);
    return pxGoal->ReadFromRecord(rxIn) ? pxGoal.release() : nullptr;
}
