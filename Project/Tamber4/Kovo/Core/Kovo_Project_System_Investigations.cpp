// The AI system's investigation manager.
#include "Project/Tamber4/Game/Independent/AI/ZT_Investigation_Manager.h"
#include "Project/Tamber4/Kovo/Core/Kovo_Project_System.h"

ZT_Investigation_Manager& Kovo_Project_System::GetInvestigationManager()
{
    // Constructed on the first call, so it exists even for start-up code in another file; later
    // calls share it.
    static ZT_Investigation_Manager s_xInvestigationData;
    return s_xInvestigationData;
}

void ZT_Investigation_Manager::ThreadedUpdate() { Kovo_Project_System::GetInvestigationManager().Update(); }
