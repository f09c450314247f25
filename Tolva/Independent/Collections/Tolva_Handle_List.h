#pragma once
// Tolva_Handle_List: a fixed pool of N integer handles kept as a stack.
//
// Construction fills the array with 0 .. N-1 and marks none in use.
// AcquireHandle takes the entry at the in-use count and increments it (-1 when
// all N are in use); ReleaseHandle decrements the count and stores the handle
// there, so the handle released last is the next one handed out.
//
// Threads: not locked; owners that share a list between threads guard it.
// [Limits: 0 < N <= 65536]

template <unsigned int N>
class Tolva_Handle_List
{
public:
    Tolva_Handle_List()
    {
        for (unsigned int u = 0; u < N; ++u)
            m_aiHandles[u] = static_cast<int>(u);
        m_uNumInUse = 0;
    }
    virtual ~Tolva_Handle_List() {}

    int AcquireHandle()
    {
        if (m_uNumInUse >= N)
            return -1;
        return m_aiHandles[m_uNumInUse++];
    }

    // -1 is ignored, as is a release when nothing is in use (the stack would
    // underflow). Releasing a handle twice is the caller's fault; owners that
    // take handles from outside input check that a handle is open first.
    virtual void ReleaseHandle(int iHandle)
    {
        if (iHandle < 0 || m_uNumInUse == 0)
            return;
        m_aiHandles[--m_uNumInUse] = iHandle;
    }

    unsigned int GetNumInUse() const { return m_uNumInUse; }
    static constexpr unsigned int GetCapacity() { return N; }

private:
    int m_aiHandles[N];
    unsigned int m_uNumInUse;
};
