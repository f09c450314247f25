#pragma once
// Random numbers: the engine's small shared generator, a normal-distribution
// draw, the platform's cryptographic random bytes, and Tolva_PrimeSearch, a
// shuffled visit of 0 … n − 1 that stores no permutation.
//
//   unsigned uPick = Tolva_Random::s_xSharedGenerator.GetIntBelow(uCount);
//
//   Tolva_PrimeSearch xOrder(uCount);
//   for (int i = xOrder.GetNext(); i != -1; i = xOrder.GetNext())
//       Visit(i);   // every index once, in a shuffled order
//
// Threads: any thread. A draw takes a generator's own spin lock, so threads
// sharing one (the shared one included) each get a distinct step of the same
// sequence a single thread would draw; which thread gets which step follows
// their arrival. The normal draw's spare value is shared under its own lock.
// The cryptographic source opens the device per call.

#include "Tolva/Independent/Core/Threads/Tolva_CpuPause.h"

#include <cstdint>

// Two 32-bit words (x, y). One step: x' = (x << 16) + (x >> 16, arithmetic)
// + y, y' = y + x' (all wrapping); the output is x'. A step reads and
// writes both words under the generator's spin lock: workers drawing from
// the shared generator at once would otherwise read the same pair and draw
// repeated values (or tear it). Uncontended, the lock costs one atomic
// exchange per draw.
class Tolva_RandomGenerator
{
public:
    Tolva_RandomGenerator() = default;
    Tolva_RandomGenerator(uint32_t uX, uint32_t uY) : m_uX(uX), m_uY(uY) {}
    // Copies take the state only; the copy starts unlocked.
    Tolva_RandomGenerator(Tolva_RandomGenerator const& rxOther) : m_uX(rxOther.m_uX), m_uY(rxOther.m_uY) {}
    Tolva_RandomGenerator& operator=(Tolva_RandomGenerator const& rxOther)
    {
        Lock();
        m_uX = rxOther.m_uX;
        m_uY = rxOther.m_uY;
        Unlock();
        return *this;
    }

    void Seed(uint32_t uX, uint32_t uY)
    {
        Lock();
        m_uX = uX;
        m_uY = uY;
        Unlock();
    }

    uint32_t Step()
    {
        Lock();
        uint32_t const uX = (m_uX << 16) + static_cast<uint32_t>(static_cast<int32_t>(m_uX) >> 16) + m_uY;
        m_uX = uX;
        m_uY += uX;
        Unlock();
        return uX;
    }
    // (output >> 1) × 2^-31 in single precision; the very top outputs round to 1.0.
    float GetUnitFloat() { return static_cast<float>(Step() >> 1) * (1.0f / 2147483648.0f); }
    // uCount unit floats, the same as uCount GetUnitFloat calls in a row, but
    // under one take of the lock: a caller drawing several values at once
    // pays one atomic exchange, and no other thread's step falls between.
    void GetUnitFloats(float* pafOut, unsigned int uCount)
    {
        Lock();
        for (unsigned int u = 0; u < uCount; ++u)
        {
            uint32_t const uX = (m_uX << 16) + static_cast<uint32_t>(static_cast<int32_t>(m_uX) >> 16) + m_uY;
            m_uX = uX;
            m_uY += uX;
            pafOut[u] = static_cast<float>(uX >> 1) * (1.0f / 2147483648.0f);
        }
        Unlock();
    }
    // (output >> 1) mod uLimit; 0 for a limit of 0.
    uint32_t GetIntBelow(uint32_t uLimit) { return uLimit ? (Step() >> 1) % uLimit : 0u; }
    // A standard normal value (polar method). The spare value of each pair is
    // kept once for all generators and returned by the next call.
    float GetNormalFloat();

    uint32_t m_uX = 0xFFFFFFFFu;
    uint32_t m_uY = 0;

private:
    void Lock()
    {
        while (__atomic_exchange_n(&m_uLock, 1u, __ATOMIC_ACQUIRE))
            while (__atomic_load_n(&m_uLock, __ATOMIC_RELAXED))
                Tolva_CpuPause();
    }
    void Unlock() { __atomic_store_n(&m_uLock, 0u, __ATOMIC_RELEASE); }

    uint32_t m_uLock = 0;
};

class Tolva_Random
{
public:
    static void Initialise();
    static void Shutdown();

    static bool Platform_Initialise();
    static void Platform_Shutdown();

    // The engine's shared generator; starts as (0xFFFFFFFF, 0) and is seeded
    // from the calendar time during early initialisation.
    static Tolva_RandomGenerator s_xSharedGenerator;
    static bool s_bInitialised;
};

// Random bytes from the platform's cryptographic source.
class Tolva_CryptoRandom
{
public:
    static void Initialise();
    static void Shutdown();

    static bool Platform_Initialise();
    static void Platform_Shutdown();
    // Fills the buffer; false when the source cannot be opened.
    static bool Platform_Generate(void* pBuffer, unsigned uLength);

    static bool s_bInitialised;
};

// The atomic compare-and-set of generators that need thread safety:
// stores desired when value equals expected; returns the value found.
template <typename TSigned, typename TUnsigned>
class Tolva_XorShift
{
public:
    static TUnsigned ConditionalSet(TUnsigned volatile& value, TUnsigned expected, TUnsigned desired)
    {
        __atomic_compare_exchange_n(&value, &expected, desired, false, __ATOMIC_SEQ_CST, __ATOMIC_SEQ_CST);
        return expected;   // on failure the builtin stored the value found
    }
};

// Visits 0 … n − 1 each exactly once in a shuffled order: steps of a random
// stride modulo a prime p ≥ n pass through every residue once, and the
// residues ≥ n are skipped. Draws from the shared generator, or from the
// generator given at construction (which must outlive the search).
class Tolva_PrimeSearch
{
public:
    explicit Tolva_PrimeSearch(int iCount = 0, Tolva_RandomGenerator* pxGenerator = nullptr) : m_pxGenerator(pxGenerator)
    {
        Recreate(iCount);
    }

    void Recreate(int iCount);
    // A new order (four draws).
    void Regenerate();
    // A new start point in the same order (one draw).
    void PickStartPoint();
    void SetStartPoint(int iStart, bool bRestart);
    void Restart();
    // The next index, or −1 once every index was returned.
    int GetNext();
    // GetNext until fnAccept(index) holds: that index, or -1 once every index
    // was returned. The same steps, and the same state after, as calling
    // GetNext in a loop; the position is kept in registers meanwhile.
    template <class Accept>
    int GetNextWhere(Accept const& fnAccept);

    // Every step of the current pass was taken (GetNext answers -1 until
    // Restart or a new order).
    bool IsComplete() const { return m_iPrime > 0 && m_iStepsTaken >= m_iPrime; }
    int GetCount() const { return m_iCount; }
    int GetPrime() const { return m_iPrime; }
    int GetStart() const { return m_iStart; }

private:
    Tolva_RandomGenerator& Generator() const { return m_pxGenerator ? *m_pxGenerator : Tolva_Random::s_xSharedGenerator; }

    Tolva_RandomGenerator* m_pxGenerator = nullptr;
    uint32_t m_uStep = 0;
    uint32_t m_uStepInPrime = 0; // m_uStep mod p: the same stride, one subtract per step
    int m_iCurrent = 0;
    int m_iStart = -1;
    int m_iCount = 0;
    int m_iPrime = 0;   // 0 until an order exists
    int m_iStepsTaken = 0;
};

template <class Accept>
int Tolva_PrimeSearch::GetNextWhere(Accept const& fnAccept)
{
    if (m_iPrime <= 0 || m_iStepsTaken >= m_iPrime)
        return -1;
    uint32_t const uPrime = static_cast<uint32_t>(m_iPrime);
    uint32_t const uCount = static_cast<uint32_t>(m_iCount);
    uint32_t const uStride = m_uStepInPrime;
    uint32_t uCurrent = static_cast<uint32_t>(m_iCurrent);
    if (uCurrent >= uPrime)
        uCurrent %= uPrime;
    int iSteps = m_iStepsTaken;
    while (iSteps < m_iPrime)
    {
        ++iSteps;
        uCurrent += uStride;
        uCurrent -= uCurrent >= uPrime ? uPrime : 0u;
        if (uCurrent < uCount && fnAccept(static_cast<int>(uCurrent)))
        {
            m_iStepsTaken = iSteps;
            m_iCurrent = static_cast<int>(uCurrent);
            return m_iCurrent;
        }
    }
    m_iStepsTaken = iSteps;
    m_iCurrent = static_cast<int>(uCurrent);
    return -1;
}
