// The player's camera shakes are the engine shake system's: started from
// their blueprints on the followed actor (or with no source) and stopped by
// the handle the system gave.
#include "Project/Tamber4/Game/Independent/Camera/ZT_Camera_Neighbours.h"

#include "Tolva/Independent/Shakes/Tolva_Shake.h"
#include "Tolva/Independent/Shakes/Tolva_Shake_System.h"

int ZT_Camera_Neighbours::StartShake(unsigned int uShake, unsigned int uSourceGuid)
{
    return Tolva_Shake_System::StartShake(uShake, uSourceGuid);
}

void ZT_Camera_Neighbours::StopShake(int iShake)
{
    if (iShake >= 0)
        Tolva_Shake_System::StopShakeByID(iShake);
}
