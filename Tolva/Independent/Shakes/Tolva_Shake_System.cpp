#include "Tolva/Independent/Shakes/Tolva_Shake_System.h"

#include "Tolva/Independent/Collections/Tolva_Collection_Vector.h"

Tolva_Collection_Vector<unsigned int> Tolva_Shake_System::s_xCurrentIndices;
