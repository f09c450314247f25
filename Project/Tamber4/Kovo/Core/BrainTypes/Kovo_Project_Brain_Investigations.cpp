// The actor brain's investigation answers: the AI system's investigation manager's.
#include "Project/Tamber4/Game/Independent/AI/ZT_Investigation_Manager.h"
#include "Project/Tamber4/Kovo/Core/BrainTypes/Kovo_Project_Brain.h"
#include "Project/Tamber4/Kovo/Core/Kovo_Project_System.h"

bool Kovo_Project_BrainNeighbours::HasStartedInvestigation(unsigned int uObserver) const
{
    // The data is looked up by observer and then asked about that same observer, so being assigned
    // to an investigation is not enough: the answer is false until this actor has started.
    ZT_InvestigationData const* const pxData = Kovo_Project_System::GetInvestigationManager().FindActorInvestigatingData(uObserver);
    return pxData && pxData->HasStarted(uObserver);
}

void Kovo_Project_BrainNeighbours::InvestigationFailed(unsigned int uObserver)
{
    Kovo_Project_System::GetInvestigationManager().InvestigationFailed(uObserver);
}

bool Kovo_Project_BrainNeighbours::GetInvestigationPosition(unsigned int uObserver, Tolva_Vector_3& rxAt) const
{
    // rxAt is left untouched when there is no investigation, which lets SetSequenceSpecificData
    // pass the same vector on to its next source.
    ZT_InvestigationData const* const pxData = Kovo_Project_System::GetInvestigationManager().FindActorInvestigatingData(uObserver);
    if (!pxData)
        return false;
    rxAt = pxData->GetPosition();
    return true;
}
