#pragma once
// Tolva_StaticCorona_Handler: the slots of the level's static coronas. Each
// corona chunk claims a run of new slots (AllocateOnLoad) and fills them.
//
//   int iFirst = Tolva_StaticCorona_System::s_xHandler.AllocateOnLoad(3);
//   Tolva_StaticCorona* p = Tolva_StaticCorona_System::s_xHandler.GetCorona(iFirst + 1);
//
// Threads: main thread only (and the loading thread between frames).
#include "Tolva/Independent/SpecialFX/Tolva_StaticCorona.h"

#include <vector>

class Tolva_StaticCorona_Handler
{
public:
    // The index of the first of iCount new slots (-1 for a count below 1).
    int AllocateOnLoad(int iCount);
    // Grows the array by iCount slots marked unclaimed.
    void IncreaseAllocation(int iCount);
    // Null outside the slots.
    Tolva_StaticCorona* GetCorona(int iIndex);
    int GetNumSlots() const { return static_cast<int>(m_xSlots.size()); }
    int GetNumClaimed() const { return m_iNumClaimed; }
    void Clear();

private:
    std::vector<Tolva_StaticCorona> m_xSlots;
    int m_iNumClaimed = 0;
};
