#include "Project/Tamber4/Kovo/Core/Kovo_Project_Neighbours.h"

Kovo_Project_Neighbours Kovo_Project_Neighbours::s_xNeutral;
Kovo_Project_Neighbours* Kovo_Project_Neighbours::s_pxCurrent = &Kovo_Project_Neighbours::s_xNeutral;

void Kovo_Project_Neighbours::Install(Kovo_Project_Neighbours* pxNeighbours)
{
    s_pxCurrent = pxNeighbours ? pxNeighbours : &s_xNeutral;
}
