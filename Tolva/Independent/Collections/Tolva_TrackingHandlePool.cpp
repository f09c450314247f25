/*
 * Keeps two arrays that are inverses of each other, so m_aiPosition[m_aiHandles[i]] is i, which
 * makes the in-use test one comparison and lets acquire and release run in constant time.
 */
#include "Tolva/Independent/Collections/Tolva_TrackingHandlePool.h"

Tolva_Tracking_Handle_List::Tolva_Tracking_Handle_List(int numHandles)
{
    if (numHandles <= 0)
        return;
    m_aiHandles = new (std::nothrow) int[numHandles];
    m_aiPosition = new (std::nothrow) int[numHandles];
    if (!m_aiHandles || !m_aiPosition)
    {
        delete[] m_aiHandles;
        delete[] m_aiPosition;
        m_aiHandles = m_aiPosition = nullptr;
        return;
    }
    m_iNumHandles = numHandles;
    for (int i = 0; i < numHandles; ++i)
        m_aiHandles[i] = m_aiPosition[i] = i;
}

Tolva_Tracking_Handle_List::~Tolva_Tracking_Handle_List()
{
    delete[] m_aiHandles;
    delete[] m_aiPosition;
}

int Tolva_Tracking_Handle_List::AcquireHandle()
{
    if (m_iNumInUse >= m_iNumHandles)
        return -1;
    return m_aiHandles[m_iNumInUse++];
}

void Tolva_Tracking_Handle_List::ReleaseHandle(int handle)
{
    if (!IsInUse(handle))
        return;
    // With 0, 1, 2 in use, releasing 0 moves 2 into its place, giving 2, 1, 0 and a count of 2.
    // Releasing the last entry swaps it with itself.
    int const position = m_aiPosition[handle];
    int const last = --m_iNumInUse;
    int const moved = m_aiHandles[last];
    m_aiHandles[position] = moved;
    m_aiPosition[moved] = position;
    m_aiHandles[last] = handle;
    m_aiPosition[handle] = last;
}
