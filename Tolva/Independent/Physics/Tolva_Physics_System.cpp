#include "Tolva/Independent/Physics/Tolva_Physics_System.h"

#include "Tolva/Independent/Physics/Tolva_Physics_CollisionFX_Report.h"
#include "Tolva/Independent/Physics/Tolva_Physics_Ragdoll_System.h"

void Tolva_Physics_System::Initialise()
{
    Tolva_Physics_Ragdoll_System::Initialise();
    Tolva_Physics_CollisionFX_Report_System::Initialise();
}
void Tolva_Physics_System::Reset()
{
    Tolva_Physics_Ragdoll_System::Reset();
    Tolva_Physics_CollisionFX_Report_System::Reset();
}
void Tolva_Physics_System::Shutdown()
{
    Tolva_Physics_Ragdoll_System::Shutdown();
    Tolva_Physics_CollisionFX_Report_System::Shutdown();
}
