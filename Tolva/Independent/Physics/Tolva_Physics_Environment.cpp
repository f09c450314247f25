#include "Tolva/Independent/Physics/Tolva_Physics_Environment.h"

#include "Tolva/Independent/Core/Tolva_LOS.h"

bool Tolva_Physics_Environment::FindPolyInLOS(const Tolva_LOS_InputData*, Tolva_LOS_OutputData*)
{
    return false;
}

unsigned int Tolva_Physics_Environment::FindALLPolysInLOSPenetration(const Tolva_LOS_InputData*,
                                                                     Tolva_LOS_PolyCrossing*, unsigned int)
{
    return 0;
}

void Tolva_Physics_Environment::CalculateFaceNormal(unsigned int, Tolva_Vector_3& rxNormal)
{
    rxNormal = Tolva_Vector_3();
}

void Tolva_Physics_Environment::GetPolySurface(unsigned int uPolyRef, Tolva_Vector_3& rxNormal,
                                               uint16_t& ruFaceFlags, unsigned int& ruSurfaceID)
{
    CalculateFaceNormal(uPolyRef, rxNormal);
    ruFaceFlags = 0;
    ruSurfaceID = 0;
}
