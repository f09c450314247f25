#pragma once
// ZT_Message_Queue: a ring of N entries, newest at the head. Entry index i
// counts from the newest (the head advanced i times, wrapping); the tail is
// the oldest. PushFrontForce overwrites the oldest entry when full.
//
// Threads: main thread only.
template <class ENTRY, unsigned int N>
class ZT_Message_Queue
{
public:
    static constexpr unsigned int kuCapacity = N;

    unsigned int GetCount() const { return m_uCount; }
    bool IsFull() const { return m_uCount == N; }
    void Clear() { m_uHead = m_uTail = m_uCount = 0; }

    void PushFrontForce(ENTRY const& rxEntry)
    {
        if (m_uCount != 0)
            m_uHead = m_uHead == 0 ? N - 1 : m_uHead - 1;
        m_axEntries[m_uHead] = rxEntry;
        if (m_uCount == N)
            m_uTail = m_uTail == 0 ? N - 1 : m_uTail - 1;
        else
            ++m_uCount;
    }
    // Drops the oldest entry (the tail moves only while more than one
    // entry remains).
    void DropOldest()
    {
        if (m_uCount == 0)
            return;
        if (m_uCount > 1)
            m_uTail = m_uTail == 0 ? N - 1 : m_uTail - 1;
        --m_uCount;
    }
    ENTRY* Get(unsigned int uIndex) { return uIndex < m_uCount ? &m_axEntries[(m_uHead + uIndex) % N] : nullptr; }
    ENTRY const* Get(unsigned int uIndex) const { return uIndex < m_uCount ? &m_axEntries[(m_uHead + uIndex) % N] : nullptr; }
    ENTRY* GetOldest() { return m_uCount ? &m_axEntries[m_uTail] : nullptr; }

private:
    unsigned int m_uHead = 0;
    unsigned int m_uTail = 0;
    unsigned int m_uCount = 0;
    ENTRY m_axEntries[N] = {};
};
