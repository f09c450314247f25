// Object decals named by a decal set (collision effects). Cutting a set's
// template out of the skin on the worker is still to be built: the request
// is counted and nothing is placed.
#include "Tolva/Independent/Decals/Tolva_Decal_Properties.h"
#include "Tolva/Independent/Decals/Tolva_ObjectDecal_System.h"

void Tolva_ObjectDecal_System::AddDecalFromSet(Tolva_Vector_3 const&, Tolva_Vector_3 const&, Tolva_DecalSet_Properties const&,
                                               Tolva_Animation&)
{
    ++s_uSetDecalRequests;
}
