#include "Tolva/Independent/Core/Tolva_Random.h"

#include <cmath>

Tolva_RandomGenerator Tolva_Random::s_xSharedGenerator;
bool Tolva_Random::s_bInitialised = false;
bool Tolva_CryptoRandom::s_bInitialised = false;

namespace Tolva_Random_Local
{
namespace
{
// Candidate moduli of the prime search: every prime up to 251, then a few
// larger ones; the search over n uses the first not below n.
constexpr int kPrimes[] = {2,   3,   5,   7,   11,  13,  17,  19,   23,   29,   31,   37,   41,   43,   47,
                           53,  59,  61,  67,  71,  73,  79,  83,   89,   97,   101,  103,  107,  109,  113,
                           127, 131, 137, 139, 149, 151, 157, 163,  167,  173,  179,  181,  191,  193,  197,
                           199, 211, 223, 227, 229, 233, 239, 241,  251,  509,  1009, 2099, 5003, 7411, 9901,
                           13001};

bool IsPrime(int iValue)
{
    if (iValue < 2)
        return false;
    for (int iDivisor = 2; iDivisor <= iValue / iDivisor; ++iDivisor)
        if (iValue % iDivisor == 0)
            return false;
    return true;
}

// The first table prime not below n. Beyond the table (n > 13,001) the next
// prime is found by trial division, so large counts still get a full visit.
int PrimeFor(int iCount)
{
    for (int iPrime : kPrimes)
        if (iPrime >= iCount)
            return iPrime;
    int iCandidate = iCount;
    while (!IsPrime(iCandidate))
        ++iCandidate;
    return iCandidate;
}

// The spare value of the polar method, shared by every generator.
float g_fNormalSpare = 0.0f;
bool g_bHaveNormalSpare = false;
uint32_t g_uNormalSpareLock = 0;

// Guards the shared spare: two threads taking it at once would both return it.
class SpareLock
{
public:
    SpareLock()
    {
        while (__atomic_exchange_n(&g_uNormalSpareLock, 1u, __ATOMIC_ACQUIRE))
            while (__atomic_load_n(&g_uNormalSpareLock, __ATOMIC_RELAXED))
                Tolva_CpuPause();
    }
    ~SpareLock() { __atomic_store_n(&g_uNormalSpareLock, 0u, __ATOMIC_RELEASE); }
    SpareLock(SpareLock const&) = delete;
    SpareLock& operator=(SpareLock const&) = delete;
};
} // namespace
}

// ---------------------------------------------------------------------------

float Tolva_RandomGenerator::GetNormalFloat()
{
    using namespace Tolva_Random_Local;
    {
        SpareLock const xLock;
        if (g_bHaveNormalSpare)
        {
            g_bHaveNormalSpare = false;
            return g_fNormalSpare;
        }
    }
    float fU, fV, fS;
    do
    {
        fU = 2.0f * GetUnitFloat() - 1.0f;
        fV = 2.0f * GetUnitFloat() - 1.0f;
        fS = fU * fU + fV * fV;
    } while (!(fS > 0.0f && fS < 1.0f));
    float const fM = std::sqrt(-2.0f * std::log(fS) / fS);
    SpareLock const xLock;
    g_fNormalSpare = fV * fM;
    g_bHaveNormalSpare = true;
    return fU * fM;
}

void Tolva_Random::Initialise()
{
    if (!s_bInitialised)
        s_bInitialised = Platform_Initialise();
}

void Tolva_Random::Shutdown()
{
    if (!s_bInitialised)
        return;
    Platform_Shutdown();
    s_bInitialised = false;
}

void Tolva_CryptoRandom::Initialise()
{
    if (!s_bInitialised)
        s_bInitialised = Platform_Initialise();
}

void Tolva_CryptoRandom::Shutdown()
{
    if (!s_bInitialised)
        return;
    Platform_Shutdown();
    s_bInitialised = false;
}

// ---------------------------------------------------------------------------

void Tolva_PrimeSearch::Recreate(int iCount)
{
    m_iStart = -1;
    m_iCount = iCount;
    m_iPrime = 0;
    m_iStepsTaken = 0;
    if (iCount > 0)
        Regenerate();
}

void Tolva_PrimeSearch::Regenerate()
{
    if (m_iCount <= 0)
        return;
    Tolva_RandomGenerator& xGenerator = Generator();
    uint32_t const uR1 = xGenerator.Step() >> 1;
    uint32_t const uR2 = xGenerator.Step() >> 1;
    uint32_t const uR3 = xGenerator.Step() >> 1;
    uint32_t const uR4 = xGenerator.Step() >> 1;
    uint32_t const uN = static_cast<uint32_t>(m_iCount);
    m_uStep = (uR3 % 5u + uN * (uR2 % 7u + uN + (uR1 % 13u) * uN + 1u) + 1u) & 0x3FFFFFFFu;
    m_iStart = m_iCurrent = m_iCount < 2 ? 0 : static_cast<int>(uR4 % uN);
    m_iStepsTaken = 0;
    m_iPrime = Tolva_Random_Local::PrimeFor(m_iCount);
    if (m_uStep % static_cast<uint32_t>(m_iPrime) == 0)
        ++m_uStep;
    m_uStepInPrime = m_uStep % static_cast<uint32_t>(m_iPrime);
}

void Tolva_PrimeSearch::PickStartPoint()
{
    uint32_t const uDraw = Generator().Step() >> 1;
    m_iStart = m_iCurrent = m_iCount < 2 ? 0 : static_cast<int>(uDraw % static_cast<uint32_t>(m_iCount));
    m_iStepsTaken = 0;
}

void Tolva_PrimeSearch::SetStartPoint(int iStart, bool bRestart)
{
    m_iStart = iStart;
    if (bRestart)
    {
        m_iCurrent = iStart;
        m_iStepsTaken = 0;
    }
}

void Tolva_PrimeSearch::Restart()
{
    m_iCurrent = m_iStart;
    m_iStepsTaken = 0;
}

int Tolva_PrimeSearch::GetNext()
{
    if (m_iPrime <= 0 || m_iStepsTaken >= m_iPrime)
        return -1;
    uint32_t const uPrime = static_cast<uint32_t>(m_iPrime);
    uint32_t const uCount = static_cast<uint32_t>(m_iCount);
    // A start point outside 0 … p − 1 (SetStartPoint) is brought into range;
    // after that the position stays below p, and with the stride kept below
    // p too each step is an add and one conditional subtract (both below
    // 2^31, so the sum cannot wrap).
    uint32_t uCurrent = static_cast<uint32_t>(m_iCurrent);
    if (uCurrent >= uPrime)
        uCurrent %= uPrime;
    do
    {
        ++m_iStepsTaken;
        uCurrent += m_uStepInPrime;
        uCurrent -= uCurrent >= uPrime ? uPrime : 0u;
        if (uCurrent < uCount)
        {
            m_iCurrent = static_cast<int>(uCurrent);
            return m_iCurrent;
        }
    } while (m_iStepsTaken < m_iPrime);
    m_iCurrent = static_cast<int>(uCurrent);
    return -1;
}
