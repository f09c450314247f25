/*
 * Rates how well the local machine would serve as host, as one byte. Each item turns one source
 * into a fraction from 0 to 1: upload bandwidth, NAT type or the record of completed games. The
 * calculator mixes the average and the minimum of those fractions, so one poor item can pull down
 * a good average. Update() drives it: it asks the items whether anything changed and recalculates
 * only then. The latency grading is a separate helper that the calculator does not use.
 */
#include "Tolva/Independent/Network/Online/Tolva_Lobby_HostScore.h"

#include "Tolva/Independent/Network/Online/Tolva_GameCompletionHistory.h"
#include "Tolva/Independent/Network/Online/Tolva_Lobby.h"
#include "Tolva/Independent/Network/Online/Tolva_Lobby_System.h"
#include "Tolva/Independent/Network/Tolva_NetLinkManager.h"

#include <cmath>
#include <new>

namespace Tolva_Lobby_HostScore_Local
{
namespace
{
// The bounds must ascend, because ScoreForRate takes the first one that is not below the rate.
// GetBucketAsKBits multiplies them by 1024 before the comparison.
constexpr unsigned int kauDefaultBuckets[Tolva_Lobby_HostScoreCalculator_Item_QoS::kuDefaultBuckets] = {
    0, 32, 64, 96, 160, 256, 512, 1024, 5000, 10000};
// Inclusive upper limits for the grades 4, 3, 2 and 1.
constexpr short kasLatencyThresholds[4] = {80, 150, 400, 32767};
} // namespace
} // namespace Tolva_Lobby_HostScore_Local

// A higher grade means lower latency: 80 gives 4, 81 gives 3, 400 gives 2 and 401 gives 1. Values
// above 32767 match no limit and also end as 1.
short Tolva_Lobby_QuantiseLatency(int iLatency)
{
    // Negative values are not graded but passed through, clamped to the range of short: -1 stays
    // -1 and -40000 becomes -32768.
    if (iLatency < 0)
        return static_cast<short>(iLatency < -32768 ? -32768 : iLatency);
    for (unsigned int k = 0; k < 4; ++k)
        if (Tolva_Lobby_HostScore_Local::kasLatencyThresholds[k] >= iLatency)
            return static_cast<short>(4 - k);
    return 1;
}

// ---- QoS ------------------------------------------------------------------------------

Tolva_Lobby_HostScoreCalculator_Item_QoS::Tolva_Lobby_HostScoreCalculator_Item_QoS()
{
    InitBuckets(Tolva_Lobby_HostScore_Local::kauDefaultBuckets, kuDefaultBuckets);
}

Tolva_Lobby_HostScoreCalculator_Item_QoS::Tolva_Lobby_HostScoreCalculator_Item_QoS(unsigned int uDefaultRate,
                                                                                   unsigned int const* puBounds,
                                                                                   unsigned int uCount)
    : m_uDefaultRate(uDefaultRate)
{
    InitBuckets(puBounds, uCount);
}

Tolva_Lobby_HostScoreCalculator_Item_QoS::~Tolva_Lobby_HostScoreCalculator_Item_QoS()
{
    delete[] m_puBuckets;
}

void Tolva_Lobby_HostScoreCalculator_Item_QoS::InitBuckets(unsigned int const* puBounds, unsigned int uCount)
{
    delete[] m_puBuckets;
    // The bounds are copied, so the caller's array need not outlive the call. Null, a count of 0
    // or a failed allocation leaves no buckets, and ScoreForRate then gives 0.
    m_puBuckets = puBounds && uCount ? new (std::nothrow) unsigned int[uCount] : nullptr;
    m_uBucketCount = m_puBuckets ? uCount : 0;
    for (unsigned int u = 0; u < m_uBucketCount; ++u)
        m_puBuckets[u] = puBounds[u];
}

unsigned int Tolva_Lobby_HostScoreCalculator_Item_QoS::GetBucketAsKBits(unsigned int uIndex) const
{
    // A bound must stay below 4194304, or the 32-bit product wraps.
    return uIndex < m_uBucketCount ? m_puBuckets[uIndex] * 1024u : 0u;
}

float Tolva_Lobby_HostScoreCalculator_Item_QoS::ScoreForRate(unsigned int uRate) const
{
    // Fewer than 3 buckets give no scale to rate on.
    if (m_uBucketCount < 3)
        return 0.0f;
    // A rate of 0 is replaced by the default rate.
    double const dRate = uRate ? uRate : m_uDefaultRate;
    unsigned int const n = m_uBucketCount;
    // Stays n when the rate lies above every bound.
    unsigned int j = n;
    for (unsigned int i = 1; i < n; ++i)
        if (dRate <= static_cast<double>(GetBucketAsKBits(i)))
        {
            j = i;
            break;
        }
    double dFraction = 0.0;
    // Adds the position between the two bounds around the rate. With the default bounds, 131072
    // (128 * 1024) lies halfway between 96 and 160, so j is 4 and the score is (3 + 0.5) / 8 =
    // 0.4375. Equal bounds give 0 instead of a division by zero.
    if (j <= n - 2)
    {
        double const dLow = GetBucketAsKBits(j - 1), dHigh = GetBucketAsKBits(j);
        dFraction = dHigh > dLow ? (dRate - dLow) / (dHigh - dLow) : 0.0;
    }
    // For the ten default bounds the cap of 8 equals n - 2, so the score reaches 1 at the bound
    // 5000 and stays there.
    double const dWhole = j - 1 < 8 ? j - 1 : 8;
    return static_cast<float>((dWhole + dFraction) / (n - 2));
}

float Tolva_Lobby_HostScoreCalculator_Item_QoS::CalculateScore()
{
    // HasScoreChanged compares with this rate, so it keeps reporting a change until the score is
    // calculated again.
    m_uLastRate = Tolva_NetLinkManager::GetApproxUploadBandwidth();
    return ScoreForRate(m_uLastRate);
}

bool Tolva_Lobby_HostScoreCalculator_Item_QoS::HasScoreChanged()
{
    return Tolva_NetLinkManager::GetApproxUploadBandwidth() != m_uLastRate;
}

// ---- NAT ------------------------------------------------------------------------------

float Tolva_Lobby_HostScoreCalculator_Item_NAT::CalculateScore()
{
    Tolva_Lobby* const pxLobby = Tolva_Lobby_System::GetLobby();
    Tolva_Lobby_Player* const pxLocal = pxLobby ? pxLobby->GetLocalPlayer() : nullptr;
    if (!pxLocal)
        return 0.0f;
    switch (pxLocal->GetNATType())
    {
    case TOLVA_LOBBY_NATTYPE_OPEN:
        return 1.0f;
    case TOLVA_LOBBY_NATTYPE_MODERATE:
    {
        // A moderate type normally scores 0.8, but 0 if some player is strict while the current
        // host is open or unknown. With a moderate host it stays 0.8 even then.
        Tolva_Lobby_Player* const pxHost = pxLobby->FindCurrentHost();
        TOLVA_LOBBY_NATTYPE const eHost = pxHost ? pxHost->GetNATType() : TOLVA_LOBBY_NATTYPE_UNKNOWN;
        bool bStrict = false;
        for (unsigned int u = 0; u < pxLobby->GetNumPlayers(); ++u)
            bStrict = bStrict || pxLobby->FindPlayerByIndex(u)->GetNATType() == TOLVA_LOBBY_NATTYPE_STRICT;
        return (eHost == TOLVA_LOBBY_NATTYPE_UNKNOWN || eHost == TOLVA_LOBBY_NATTYPE_OPEN) && bStrict ? 0.0f : 0.8f;
    }
    default:
        return 0.0f;
    }
}

// Recalculates the score and stores it, so a second call without a change in between returns
// false.
bool Tolva_Lobby_HostScoreCalculator_Item_NAT::HasScoreChanged()
{
    float const fScore = CalculateScore();
    if (fScore == m_fLastScore)
        return false;
    m_fLastScore = fScore;
    return true;
}

// ---- completion ---------------------------------------------------------------------

float Tolva_Lobby_HostScoreCalculator_Item_Completion::ScoreForRatio(float fRatio)
{
    // Ratios up to 0.2 give 0 and the rest is stretched to reach 1 at 1.0: 0.6 gives 0.4 / 0.8 =
    // 0.5.
    float const fShifted = fRatio - 0.2f;
    return (fShifted < 0.0f ? 0.0f : fShifted > 0.8f ? 0.8f : fShifted) / 0.8f;
}

float Tolva_Lobby_HostScoreCalculator_Item_Completion::CalculateScore()
{
    Tolva_GameCompletionHistory const* const pxHistory = Tolva_GameCompletionHistory::GetInstance();
    // Without a history the score is a fixed 0.8, the same as a ratio of 0.84 would earn.
    if (!pxHistory || !pxHistory->HasHistory())
        return 0.8f;
    return ScoreForRatio(pxHistory->GetAdjustedCompletionRatio(Tolva_Lobby_System::IsUsingRankedLobbies()));
}

// ---- calculator ---------------------------------------------------------------------

Tolva_Lobby_HostScoreCalculator::Tolva_Lobby_HostScoreCalculator(Tolva_Lobby_HostScoreCalculator_Item* const* ppxItems,
                                                                 float fWeightAverage, float fWeightMinimum, float fScale)
    : m_fWeightAverage(fWeightAverage), m_fWeightMinimum(fWeightMinimum), m_fScale(fScale)
{
    AddItems(ppxItems);
}

// Takes a list ended by a null pointer and returns true if all of it fitted. The score is brought
// up to date before returning.
bool Tolva_Lobby_HostScoreCalculator::AddItems(Tolva_Lobby_HostScoreCalculator_Item* const* ppxItems)
{
    if (!ppxItems)
        return false;
    bool bEnded = false;
    for (; m_ucItemCount < kuMaxItems; ++ppxItems)
    {
        if (!*ppxItems)
        {
            bEnded = true;
            break;
        }
        m_apxItems[m_ucItemCount++] = *ppxItems;
        m_bDirty = true;
    }
    // The loop can also end because the array is full. If the next entry is the terminator, the
    // list fitted exactly.
    if (!bEnded && !*ppxItems)
        bEnded = true;
    Update();
    return bEnded;
}

// Returns whether the byte changed, not whether an item did: a small change can round to the same
// score. The search stops at the first changed item, since the recalculation covers all of them.
bool Tolva_Lobby_HostScoreCalculator::Update()
{
    bool bChanged = m_bDirty;
    for (unsigned int u = 0; !bChanged && u < m_ucItemCount; ++u)
        bChanged = m_apxItems[u]->HasScoreChanged();
    if (!bChanged)
        return false;
    m_bDirty = false;
    unsigned char const ucOld = m_ucScore;
    m_ucScore = CalculateScore();
    return ucOld != m_ucScore;
}

unsigned char Tolva_Lobby_HostScoreCalculator::CalculateScore() const
{
    // The weights' sum is a divisor below, so it must be positive.
    if (m_ucItemCount == 0 || m_fWeightAverage + m_fWeightMinimum <= 0.0f)
        return 0;
    double dMinimum = 1e30, dSum = 0.0;
    for (unsigned int u = 0; u < m_ucItemCount; ++u)
    {
        float const fScore = m_apxItems[u]->CalculateScore();
        // Written as a negation so that NaN is rejected too. A skipped item still counts in the
        // divisor of the average.
        if (!(fScore >= 0.0f && fScore <= 1.0f))
            continue;
        dSum += fScore;
        dMinimum = fScore < dMinimum ? fScore : dMinimum;
    }
    // Every item invalid leaves no minimum: the score is then 0.
    if (dMinimum > 1.0)
        return 0;
    double const dAverage = dSum / m_ucItemCount;
    // Rounds up: fractions 1.0 and 0.5 with equal weights and a scale of 100 give 62.5, so 63. The
    // 1e-9 keeps a tiny floating-point excess over a whole number from adding a point.
    double const dScore =
        std::ceil(m_fScale * (m_fWeightAverage * dAverage + m_fWeightMinimum * dMinimum) / (m_fWeightAverage + m_fWeightMinimum) - 1e-9);
    // Clamped before the cast, because converting a double outside the range of the byte is
    // undefined.
    return static_cast<unsigned char>(dScore < 0.0 ? 0.0 : dScore > 255.0 ? 255.0 : dScore);
}
