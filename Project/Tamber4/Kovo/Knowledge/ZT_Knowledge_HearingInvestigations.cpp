// What hearing hands the investigations by default: the AI system's
// investigation manager takes new sounds, search positions and bodies.
#include "Project/Tamber4/Game/Independent/AI/ZT_Investigation_Manager.h"
#include "Project/Tamber4/Kovo/Core/Kovo_Project_System.h"
#include "Project/Tamber4/Kovo/Knowledge/ZT_Knowledge_Hearing.h"

void ZT_Knowledge_HearingNeighbours::RegisterNewSound(unsigned int uSoundID)
{
    Kovo_Project_System::GetInvestigationManager().RegisterNewSound(uSoundID);
}

void ZT_Knowledge_HearingNeighbours::SetSearchInvestigationPosition(Tolva_Vector_3 const& rxPosition)
{
    Kovo_Project_System::GetInvestigationManager().SetSearchInvestigationPosition(rxPosition);
}

void ZT_Knowledge_HearingNeighbours::SetDeadBodySpotted(unsigned int uBody, unsigned int uListener, Tolva_Vector_3 const& rxAt)
{
    Kovo_Project_System::GetInvestigationManager().SetDeadBodySpotted(uBody, uListener, rxAt, 0.0f, false);
}
