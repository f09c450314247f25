#pragma once
// Helpers shared by the FG2 node types' sources.
//
// Threads: main thread only.
#include "Tolva/Independent/Core/FlowGraph/Tolva_FG2_Node.h"
#include "Tolva/Independent/Interface/Tolva_CommandConsole.h"

namespace Tolva_FG2_Nodes_Local
{
inline bool CutShort()
{
    Tolva_CommandConsole::Printf("FG2: node record cut short");
    return false;
}

// Makes room for twice the capacity (2 when there is none) when full.
inline bool EnsureRoomForOneMore(Tolva_FG2_PositionArray& rxArray)
{
    if (rxArray.GetCount() < rxArray.GetCapacity())
        return true;
    unsigned int const uCapacity = rxArray.GetCapacity();
    return rxArray.Reserve(uCapacity ? uCapacity * 2 : 2);
}

inline void AppendGrowing(Tolva_FG2_PositionArray& rxArray, Tolva_Vector_3 const& xValue)
{
    if (EnsureRoomForOneMore(rxArray))
        rxArray.PushBack(xValue);
}

inline void CopyArray(Tolva_FG2_PositionArray& rxTarget, Tolva_FG2_PositionArray const& xSource)
{
    rxTarget.Clear();
    rxTarget.Reserve(xSource.GetCount());
    for (Tolva_Vector_3 const& xValue : xSource)
        rxTarget.PushBack(xValue);
}

template <class T>
void Write(Tolva_FG2_DataWrapper_Base* pxWrapper, T const& xValue)
{
    if (T* pxTarget = pxWrapper ? pxWrapper->Get<T>() : nullptr)
        *pxTarget = xValue;
}
} // namespace Tolva_FG2_Nodes_Local
