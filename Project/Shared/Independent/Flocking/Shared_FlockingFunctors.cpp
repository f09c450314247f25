/*
 * The steering behaviours run one after another over a range of drones, and each changes the
 * heading, speed or velocity offset left by those before it, so their order in the chain can
 * matter. They read positions, velocities and targets, which none of them writes, and this lets a
 * range look at drones outside itself. A heading weight counts relative to the other functors,
 * because the flock normalises the sum afterwards, whereas velocity offsets keep their full size.
 * Random values come from hashing the drone's index, so they do not depend on how the drones are
 * split into ranges.
 */
#include "Project/Shared/Independent/Flocking/Shared_FlockingFunctors.h"

#include "Project/Shared/Independent/Flocking/Shared_DroneCache.h"
#include "Tolva/Independent/Blueprint/Tolva_Blueprint.h"
#include "Tolva/Independent/Core/Tolva_Maths.h"
#include "Tolva/Independent/Core/Tolva_Random.h"
#include "Tolva/Independent/Core/Tolva_Timers.h"
#include "Tolva/Independent/SpecialFX/Tolva_PerlinNoise_System.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace Shared_FlockingFunctors_Local
{
namespace
{
constexpr float kfDegreesToRadians = 3.1415927f / 180.0f;
constexpr float kfTwoPi = 6.2831855f;

float ReadFloat(Tolva_Blueprint const& rxBlueprint, unsigned int uPrefix, char const* szName, float fDefault)
{
    return rxBlueprint.GetParameterAsFloat(Shared_FlockingFunctor::GetParameterHash(uPrefix, szName), fDefault);
}

bool ReadBool(Tolva_Blueprint const& rxBlueprint, unsigned int uPrefix, char const* szName, bool bDefault)
{
    return rxBlueprint.GetParameterAsBool(Shared_FlockingFunctor::GetParameterHash(uPrefix, szName), bDefault);
}

Tolva_Vector_3 Norm(Tolva_Vector_3 const& v)
{
    return v.GetNormalised();
}

// The drone's random value s in [-1, 1) for the stream b.
float DroneRandom(Shared_DroneCache const& rxCache, unsigned int uDrone, unsigned int uStream)
{
    // Update sets index i to i, so unless the game's UpdateCache changes it a drone keeps the same
    // value from one update to the next. Streams 0 to 3 serve Turbulence and 4 serves Helix; a new
    // use needs its own number to get an independent value.
    return Shared_FlockingFunctor::GetHashToFloat(rxCache.m_auIndices[uDrone], uStream, 0.0f, 1.0f);
}

// The leaders of Bees: blocks 2^k - 1 .. 2^(k+1) - 2 follow the block above
// (each entry of it in turn); drone 255 follows drone 0.
constexpr std::array<unsigned char, Shared_DroneCache::kuMaxDrones> MakeBeeLeaders()
{
    std::array<unsigned char, Shared_DroneCache::kuMaxDrones> aucLeaders{};
    for (unsigned int k = 1; k < 8; ++k)
    {
        // For k = 2 the block starts at 3 and uHalf is 2, so drones 3, 4, 5 and 6 get leaders 1,
        // 2, 1 and 2. Each leader thus has two followers, and a leader's number is lower than its
        // follower's. The last block, k = 7, ends at 254.
        const unsigned int uBlockStart = (1u << k) - 1u, uHalf = 1u << (k - 1u);
        for (unsigned int i = uBlockStart; i <= (1u << (k + 1u)) - 2u; ++i)
            aucLeaders[i] = static_cast<unsigned char>((i - uBlockStart) % uHalf + uHalf - 1u);
    }
    aucLeaders[255] = 0;
    return aucLeaders;
}
// Built at compile time, so the worker ranges share a table that nobody writes.
constexpr std::array<unsigned char, Shared_DroneCache::kuMaxDrones> kaucBeeLeaders = MakeBeeLeaders();
} // namespace
} // namespace Shared_FlockingFunctors_Local

using namespace Shared_FlockingFunctors_Local;

// ---- FollowPoint, Traffic, Bees ----

void Shared_FlockingFunctor_FollowPoint::Initialise(Tolva_Blueprint const& rxBlueprint, unsigned int uPrefixHash)
{
    m_fWeight = ReadFloat(rxBlueprint, uPrefixHash, "Weight", 10.0f);
}

void Shared_FlockingFunctor_FollowPoint::Execute(Shared_DroneCache& rxCache, unsigned int uFirst, unsigned int uCount,
                                                 unsigned int)
{
    // Normalising makes the pull equally strong near the target and far from it.
    for (unsigned int i = uFirst; i < uFirst + uCount; ++i)
        rxCache.m_axHeadings[i] += Norm(rxCache.m_axTargets[i] - rxCache.m_axPositions[i]) * m_fWeight;
}

void Shared_FlockingFunctor_Traffic::Initialise(Tolva_Blueprint const& rxBlueprint, unsigned int uPrefixHash)
{
    m_fWeight = ReadFloat(rxBlueprint, uPrefixHash, "Weight", 10.0f);
    m_fDesiredSeparation = ReadFloat(rxBlueprint, uPrefixHash, "DesiredSeparation", 1.0f);
}

// Forms a queue in index order: drone 0 makes for its target and every other drone for the one
// before it. The differences are not normalised, so a wide gap weighs more against the other
// functors than a narrow one.
void Shared_FlockingFunctor_Traffic::Execute(Shared_DroneCache& rxCache, unsigned int uFirst, unsigned int uCount,
                                             unsigned int)
{
    const float fSeparationSqd = m_fDesiredSeparation * m_fDesiredSeparation;
    for (unsigned int i = uFirst; i < uFirst + uCount; ++i)
    {
        if (i == 0)
        {
            rxCache.m_axHeadings[0] += (rxCache.m_axTargets[0] - rxCache.m_axPositions[0]) * m_fWeight;
            continue;
        }
        const Tolva_Vector_3 e = rxCache.m_axPositions[i - 1] - rxCache.m_axPositions[i];
        const float fDistanceSqd = e.MagnitudeSqd();
        // Slows a drone that is too close by the ratio of the squares: with a separation of 1 and
        // a distance of 0.5 the speed drops to a quarter. The branch is entered only if
        // fSeparationSqd is above 0, so the division is defined.
        if (fDistanceSqd < fSeparationSqd)
            rxCache.m_afSpeeds[i] *= fDistanceSqd / fSeparationSqd;
        rxCache.m_axHeadings[i] += e * m_fWeight;
    }
}

unsigned int Shared_FlockingFunctor_Bees::GetLeader(unsigned int uDrone)
{
    // Numbers beyond the table answer 0, the root of the tree, instead of reading past its end.
    return uDrone < Shared_DroneCache::kuMaxDrones ? kaucBeeLeaders[uDrone] : 0u;
}

void Shared_FlockingFunctor_Bees::Initialise(Tolva_Blueprint const& rxBlueprint, unsigned int uPrefixHash)
{
    m_fWeight = ReadFloat(rxBlueprint, uPrefixHash, "Weight", 10.0f);
    m_fMinSeparation = ReadFloat(rxBlueprint, uPrefixHash, "MinSeparation", 1.0f);
    m_fMaxSeparation = ReadFloat(rxBlueprint, uPrefixHash, "MaxSeparation", 2.0f);
}

void Shared_FlockingFunctor_Bees::Execute(Shared_DroneCache& rxCache, unsigned int uFirst, unsigned int uCount,
                                          unsigned int)
{
    for (unsigned int i = uFirst; i < uFirst + uCount; ++i)
    {
        float& rfSpeed = rxCache.m_afSpeeds[i];
        if (i == 0)
        {
            rxCache.m_axHeadings[0] += Norm(rxCache.m_axTargets[0] - rxCache.m_axPositions[0]) * m_fWeight;
            // The root flies a little slower than the speed it was given, which lets its followers
            // close up.
            rfSpeed *= 0.9f;
            continue;
        }
        const Tolva_Vector_3 e = rxCache.m_axPositions[kaucBeeLeaders[i]] - rxCache.m_axPositions[i];
        const float d = e.Magnitude();
        // Scales linearly: with a minimum of 1 and a distance of 0.25 the speed falls to a
        // quarter. Since d is not negative, entering the branch means the minimum is above 0.
        if (d < m_fMinSeparation)
            rfSpeed = rfSpeed * d / m_fMinSeparation;
        // The catch-up factor is capped: with a maximum of 2, a distance of 2.5 gives 1.25, while
        // a distance of 5 would give 2.5 and is held at 1.5.
        if (d > m_fMaxSeparation)
            rfSpeed *= std::min(d / m_fMaxSeparation, 1.5f);
        // Uses the speed as just adjusted, so a drone crowding its leader also steers towards it
        // less strongly.
        rxCache.m_axHeadings[i] += Norm(e) * (m_fWeight * rfSpeed);
    }
}

// ---- Cube ----

int Shared_Flock_CubeBuilder::GetSideForCount(unsigned int uCount)
{
    // Finds the smallest cube that holds the count: 28 drones need side 4, 256 need side 7. The
    // small subtraction keeps a cube root that lands just above a whole number from being rounded
    // up, so that 27 gives 3 and not 4.
    return static_cast<int>(std::ceil(std::cbrt(static_cast<float>(uCount)) - 0.001f));
}

// Moves cell numbers 0 to side - 1 around the origin. Side 3 gives -1 to 1; side 4 gives -2 to 1,
// and the side 2 shell inside it gives -1 to 0, so successive shells nest without overlapping.
Tolva_Vector_3 Shared_Flock_CubeBuilder::Cell(int iX, int iY, int iZ) const
{
    const int iHalf = m_iSide / 2;
    return Tolva_Vector_3(static_cast<float>(iX - iHalf), static_cast<float>(iY - iHalf),
                          static_cast<float>(iZ - iHalf));
}

// Splits the index into one of twelve edges (k) and a place along it (j, from 1 to n - 2, leaving
// out the corners). For n = 4 and index 5, k is 2 and j is 2, so a is 3, b is 0 and the cell is
// (3, 0, 2) before centring. Advance enters this phase only for sides above 2, so iRun is at least
// 1.
Tolva_Vector_3 Shared_Flock_CubeBuilder::EdgeCell() const
{
    const int n = m_iSide, iRun = n - 2;
    const int k = m_iIndex / iRun, j = m_iIndex % iRun + 1;
    const int a = (k & 1) ? 0 : n - 1, b = (k & 2) ? 0 : n - 1;
    if (k < 4)
        return Cell(a, b, j);
    if (k < 8)
        return Cell(a, j, b);
    return Cell(j, a, b);
}

// Splits the index into one of six faces (k) and a place in its interior, whose coordinates run
// from 1 to n - 2 so that edges are not repeated. For n = 4 and index 6, k is 1 and q is 2, giving
// a = 1, b = 2 and the cell (3, 1, 2).
Tolva_Vector_3 Shared_Flock_CubeBuilder::FaceCell() const
{
    const int n = m_iSide, iRun = n - 2, iArea = iRun * iRun;
    const int k = m_iIndex / iArea, q = m_iIndex % iArea;
    const int a = q % iRun + 1, b = q / iRun + 1;
    switch (k)
    {
    case 0: return Cell(0, a, b);
    case 1: return Cell(n - 1, a, b);
    case 2: return Cell(a, 0, b);
    case 3: return Cell(a, n - 1, b);
    case 4: return Cell(a, b, 0);
    default: return Cell(a, b, n - 1);
    }
}

// Moves to the next cell, then to the next phase (corners, edges, faces), then to the shell two
// smaller. Side 3 yields 8 + 12 + 6 = 26 cells, after which side 1 supplies the centre as the
// 27th.
void Shared_Flock_CubeBuilder::Advance(int iPhaseCount)
{
    if (++m_iIndex < iPhaseCount)
        return;
    m_iIndex = 0;
    // A shell of side 2 or less has no edge or face cells between its corners.
    if (++m_iPhase > 2 || m_iSide <= 2)
    {
        m_iPhase = 0;
        m_iSide -= 2;
    }
}

Tolva_Vector_3 Shared_Flock_CubeBuilder::Next()
{
    // Once the shells are used up, further calls return a zero vector.
    if (m_iSide <= 0)
        return Tolva_Vector_3();
    const int n = m_iSide;
    Tolva_Vector_3 xCell;
    if (m_iPhase == 0)
    {
        // The three low bits of the index choose the low or high end of each axis: index 5 has
        // bits 1 and 4 set, so x and z are at n - 1 and y is at 0.
        xCell = Cell((m_iIndex & 1) ? n - 1 : 0, (m_iIndex & 2) ? n - 1 : 0, (m_iIndex & 4) ? n - 1 : 0);
        Advance(8);
    }
    else if (m_iPhase == 1)
    {
        xCell = EdgeCell();
        Advance(12 * (n - 2));
    }
    else
    {
        xCell = FaceCell();
        Advance(6 * (n - 2) * (n - 2));
    }
    return xCell;
}

void Shared_FlockingFunctor_Cube::Initialise(Tolva_Blueprint const& rxBlueprint, unsigned int uPrefixHash)
{
    m_fWeight = ReadFloat(rxBlueprint, uPrefixHash, "Weight", 10.0f);
    m_fDesiredSeparation = ReadFloat(rxBlueprint, uPrefixHash, "DesiredSeparation", 1.0f);
}

void Shared_FlockingFunctor_Cube::Execute(Shared_DroneCache& rxCache, unsigned int uFirst, unsigned int uCount,
                                          unsigned int uTotal)
{
    // The side comes from the total and not from the range's own count, so that every range builds
    // the same cube.
    Shared_Flock_CubeBuilder xBuilder(Shared_Flock_CubeBuilder::GetSideForCount(uTotal));
    // The builder can only step forwards, so a range starting at drone 16 discards sixteen cells
    // to reach the one that drone 16 would get in a serial run.
    for (unsigned int i = 0; i < uFirst; ++i)
        xBuilder.Next();
    for (unsigned int i = uFirst; i < uFirst + uCount; ++i)
    {
        const Tolva_Vector_3 o = xBuilder.Next() * m_fDesiredSeparation;
        // The offset is the whole way from the drone to its cell around the flock's centre,
        // unscaled by m_fWeight. The heading aims at the same cell placed around the target of
        // drone 0, which serves the whole flock.
        rxCache.m_axVelocityOffsets[i] += rxCache.m_xCentre + o - rxCache.m_axPositions[i];
        rxCache.m_axHeadings[i] += (rxCache.m_axTargets[0] + o - rxCache.m_axPositions[i]) * m_fWeight;
    }
}

// ---- Alignment and cohesion ----

void Shared_FlockingFunctor_MeanBase::ReadMeanParameters(Tolva_Blueprint const& rxBlueprint, unsigned int uPrefixHash)
{
    m_fWeight = ReadFloat(rxBlueprint, uPrefixHash, "Weight", 2.0f);
    m_fNeighbourhoodSize = ReadFloat(rxBlueprint, uPrefixHash, "NeighbourhoodSize", 2.0f);
}

// Averages the positions within m_fNeighbourhoodSize, limit included, and leaves rxMean untouched
// when it returns false. A scan over the whole flock also meets the drone itself at distance 0, so
// its own position is part of that mean.
bool Shared_FlockingFunctor_MeanBase::Mean(Shared_DroneCache const& rxCache, unsigned int uDrone, bool bNeighbours,
                                           Tolva_Vector_3& rxMean) const
{
    const float fSizeSqd = m_fNeighbourhoodSize * m_fNeighbourhoodSize;
    const Tolva_Vector_3 p = rxCache.m_axPositions[uDrone];
    // The clamp keeps a stored count from running past the eight entries of a neighbour row.
    const unsigned int uCandidates =
        bNeighbours ? static_cast<unsigned int>(std::clamp(rxCache.m_aiNeighbourCounts[uDrone], 0, 8)) : rxCache.m_uCount;
    Tolva_Vector_3 xSum;
    unsigned int uFound = 0;
    for (unsigned int n = 0; n < uCandidates; ++n)
    {
        // Going through unsigned short turns a negative entry such as -1 into 65535, which the
        // range test below then rejects.
        const unsigned int j = bNeighbours ? static_cast<unsigned short>(rxCache.m_aasNeighbours[uDrone][n]) : n;
        if (j < Shared_DroneCache::kuMaxDrones && (rxCache.m_axPositions[j] - p).MagnitudeSqd() <= fSizeSqd)
        {
            xSum += rxCache.m_axPositions[j];
            ++uFound;
        }
    }
    // Leaving here also avoids a division by zero.
    if (!uFound)
        return false;
    rxMean = xSum / static_cast<float>(uFound);
    return true;
}

// Shared by four functors that differ just in the two flags: bNeighbours picks the candidates, and
// bFromPosition picks whether the direction runs from the drone to the mean or is the mean vector
// itself. Drones without a mean keep their heading.
void Shared_FlockingFunctor_MeanBase::Steer(Shared_DroneCache& rxCache, unsigned int uFirst, unsigned int uCount,
                                            bool bNeighbours, bool bFromPosition) const
{
    Tolva_Vector_3 m;
    for (unsigned int i = uFirst; i < uFirst + uCount; ++i)
        if (Mean(rxCache, i, bNeighbours, m))
            rxCache.m_axHeadings[i] += Norm(bFromPosition ? m - rxCache.m_axPositions[i] : m) * m_fWeight;
}

void Shared_FlockingFunctor_Alignment::Initialise(Tolva_Blueprint const& rxBlueprint, unsigned int uPrefixHash)
{
    ReadMeanParameters(rxBlueprint, uPrefixHash);
}

void Shared_FlockingFunctor_Alignment::Execute(Shared_DroneCache& rxCache, unsigned int uFirst, unsigned int uCount,
                                               unsigned int)
{
    Steer(rxCache, uFirst, uCount, false, false);
}

void Shared_FlockingFunctor_AlignmentWithNeighbours::Initialise(Tolva_Blueprint const& rxBlueprint,
                                                                unsigned int uPrefixHash)
{
    ReadMeanParameters(rxBlueprint, uPrefixHash);
}

void Shared_FlockingFunctor_AlignmentWithNeighbours::Execute(Shared_DroneCache& rxCache, unsigned int uFirst,
                                                             unsigned int uCount, unsigned int)
{
    Steer(rxCache, uFirst, uCount, true, false);
}

void Shared_FlockingFunctor_Cohesion::Initialise(Tolva_Blueprint const& rxBlueprint, unsigned int uPrefixHash)
{
    ReadMeanParameters(rxBlueprint, uPrefixHash);
}

void Shared_FlockingFunctor_Cohesion::Execute(Shared_DroneCache& rxCache, unsigned int uFirst, unsigned int uCount,
                                              unsigned int)
{
    Steer(rxCache, uFirst, uCount, false, true);
}

void Shared_FlockingFunctor_CohesionWithNeighbours::Initialise(Tolva_Blueprint const& rxBlueprint,
                                                               unsigned int uPrefixHash)
{
    ReadMeanParameters(rxBlueprint, uPrefixHash);
}

void Shared_FlockingFunctor_CohesionWithNeighbours::Execute(Shared_DroneCache& rxCache, unsigned int uFirst,
                                                            unsigned int uCount, unsigned int)
{
    Steer(rxCache, uFirst, uCount, true, true);
}

// ---- Separation ----

void Shared_FlockingFunctor_SeparationBase::ReadSeparationParameters(Tolva_Blueprint const& rxBlueprint,
                                                                     unsigned int uPrefixHash)
{
    m_fWeight = ReadFloat(rxBlueprint, uPrefixHash, "Weight", 3.0f);
    m_fDesiredSeparation = ReadFloat(rxBlueprint, uPrefixHash, "DesiredSeparation", 1.0f);
}

void Shared_FlockingFunctor_SeparationBase::AddPush(Shared_DroneCache const& rxCache, unsigned int uDrone,
                                                    unsigned int uOther, Tolva_Vector_3& rxSum,
                                                    unsigned int& ruCount) const
{
    const Tolva_Vector_3 e = rxCache.m_axPositions[uOther] - rxCache.m_axPositions[uDrone];
    const float fDistanceSqd = e.MagnitudeSqd();
    // The lower test leaves out the drone itself and any drone at exactly the same place, for
    // which the division below has no meaning.
    if (fDistanceSqd > 0.0f && fDistanceSqd < m_fDesiredSeparation * m_fDesiredSeparation)
    {
        // Dividing the difference by the squared distance gives a vector of length 1 / distance,
        // so nearer drones count for more: 0.5 away adds length 2, 0.25 away adds length 4.
        rxSum += e / fDistanceSqd;
        ++ruCount;
    }
}

void Shared_FlockingFunctor_SeparationBase::ApplyPush(Shared_DroneCache& rxCache, unsigned int uDrone,
                                                      Tolva_Vector_3 xSum, unsigned int uCount) const
{
    if (!uCount)
        return;
    // The sum points towards the others, and the negative factor turns it away from them. After
    // normalising just the direction is left, so the push does not grow with the number of drones
    // nearby.
    xSum *= -1.0f / static_cast<float>(uCount);
    rxCache.m_axHeadings[uDrone] += Norm(xSum) * m_fWeight;
}

void Shared_FlockingFunctor_Separation::Initialise(Tolva_Blueprint const& rxBlueprint, unsigned int uPrefixHash)
{
    ReadSeparationParameters(rxBlueprint, uPrefixHash);
}

void Shared_FlockingFunctor_SeparationBase::Steer(Shared_DroneCache& rxCache, unsigned int uFirst, unsigned int uCount,
                                                  bool bNeighbours) const
{
    // Sum and count start afresh for each drone. AddPush filters the candidates by distance, so a
    // listed neighbour that has since moved out of reach adds nothing.
    for (unsigned int i = uFirst; i < uFirst + uCount; ++i)
    {
        Tolva_Vector_3 xSum;
        unsigned int uPushes = 0;
        const unsigned int uCandidates =
            bNeighbours ? static_cast<unsigned int>(std::clamp(rxCache.m_aiNeighbourCounts[i], 0, 8)) : rxCache.m_uCount;
        for (unsigned int n = 0; n < uCandidates; ++n)
        {
            const unsigned int j = bNeighbours ? static_cast<unsigned short>(rxCache.m_aasNeighbours[i][n]) : n;
            if (j < Shared_DroneCache::kuMaxDrones)
                AddPush(rxCache, i, j, xSum, uPushes);
        }
        ApplyPush(rxCache, i, xSum, uPushes);
    }
}

void Shared_FlockingFunctor_Separation::Execute(Shared_DroneCache& rxCache, unsigned int uFirst, unsigned int uCount,
                                                unsigned int)
{
    Steer(rxCache, uFirst, uCount, false);
}

void Shared_FlockingFunctor_SeparationWithNeighbours::Initialise(Tolva_Blueprint const& rxBlueprint,
                                                                 unsigned int uPrefixHash)
{
    ReadSeparationParameters(rxBlueprint, uPrefixHash);
}

void Shared_FlockingFunctor_SeparationWithNeighbours::Execute(Shared_DroneCache& rxCache, unsigned int uFirst,
                                                              unsigned int uCount, unsigned int)
{
    Steer(rxCache, uFirst, uCount, true);
}

// ---- Turbulence, Momentum, SpeedVariance, Dart ----

void Shared_FlockingFunctor_Turbulence::Initialise(Tolva_Blueprint const& rxBlueprint, unsigned int uPrefixHash)
{
    m_fWeight = ReadFloat(rxBlueprint, uPrefixHash, "Weight", 5.0f);
    m_fVariance = ReadFloat(rxBlueprint, uPrefixHash, "TurbulenceVariance", 0.5f);
    m_bVarianceUniform = ReadBool(rxBlueprint, uPrefixHash, "TurbulenceVariance.Uniform", true);
    m_fSpeed = ReadFloat(rxBlueprint, uPrefixHash, "TurbulenceSpeed", 0.0f);
    m_bSpeedUniform = ReadBool(rxBlueprint, uPrefixHash, "TurbulenceSpeed.Uniform", true);
}

void Shared_FlockingFunctor_Turbulence::Execute(Shared_DroneCache& rxCache, unsigned int uFirst, unsigned int uCount,
                                                unsigned int)
{
    for (unsigned int i = uFirst; i < uFirst + uCount; ++i)
    {
        // Speed and heading noise are independent parts, and each is skipped when its strength is
        // not positive. The default speed strength of 0 leaves the heading part alone.
        if (m_fSpeed > 0.0f)
        {
            float fAt = rxCache.m_afTimes[i];
            // Shifts each drone to its own place on the noise curve, up to 100 seconds either way.
            // Without the shift, drones with equal times change speed in step.
            if (!m_bSpeedUniform)
                fAt += 100.0f * DroneRandom(rxCache, i, 0);
            const float n = Tolva_PerlinNoise_System::GetNoise(m_fVariance * fAt, nullptr);
            rxCache.m_afSpeeds[i] *= 1.0f + n * m_fSpeed;
        }
        if (m_fWeight > 0.0f)
        {
            // Sampling by position gives drones close together similar pushes. In the case that is
            // not uniform, three separate streams move each drone's sample point on each axis,
            // which breaks that likeness.
            Tolva_Vector_3 xPoint = rxCache.m_axPositions[i] * m_fVariance;
            if (!m_bVarianceUniform)
                xPoint += Tolva_Vector_3(DroneRandom(rxCache, i, 1), DroneRandom(rxCache, i, 2),
                                         DroneRandom(rxCache, i, 3)) * 100.0f;
            Tolva_Vector_3 xNoise;
            Tolva_PerlinNoise_System::CalculateNoiseVector(xPoint, xNoise);
            rxCache.m_axHeadings[i] += Norm(xNoise) * m_fWeight;
        }
    }
}

void Shared_FlockingFunctor_Momentum::Initialise(Tolva_Blueprint const& rxBlueprint, unsigned int uPrefixHash)
{
    m_fWeight = ReadFloat(rxBlueprint, uPrefixHash, "Weight", 1.0f);
}

// Blends with the previous motion instead of adding to it. What earlier functors gathered is
// scaled down by 1 - r, while functors later in the list act on the blended result at full
// strength.
void Shared_FlockingFunctor_Momentum::Execute(Shared_DroneCache& rxCache, unsigned int uFirst, unsigned int uCount,
                                              unsigned int)
{
    // A weight of 0 keeps nothing, even while the game time stands still.
    const float fDenominator = Tolva_Timers::GetGameTime() + m_fWeight;
    // The share r of the old motion falls as the game time step grows: with a weight of 1 and a
    // step of 0.25, r is 1 / 1.25 = 0.8.
    const float r = fDenominator != 0.0f ? m_fWeight / fDenominator : 0.0f;
    for (unsigned int i = uFirst; i < uFirst + uCount; ++i)
    {
        const Tolva_Vector_3 v = rxCache.m_axVelocities[i];
        rxCache.m_axHeadings[i] = rxCache.m_axHeadings[i] * (1.0f - r) + Norm(v) * r;
        // Moves the speed by the same share towards the drone's actual speed: from 2 towards 4
        // with r = 0.8 gives 3.6.
        rxCache.m_afSpeeds[i] += (v.Magnitude() - rxCache.m_afSpeeds[i]) * r;
    }
}

void Shared_FlockingFunctor_SpeedVariance::Initialise(Tolva_Blueprint const& rxBlueprint, unsigned int uPrefixHash)
{
    m_fSpeedRange = ReadFloat(rxBlueprint, uPrefixHash, "SpeedRange", 0.0f);
    m_fSpeedVariance = ReadFloat(rxBlueprint, uPrefixHash, "SpeedVariance", 0.5f);
}

void Shared_FlockingFunctor_SpeedVariance::Execute(Shared_DroneCache& rxCache, unsigned int uFirst,
                                                   unsigned int uCount, unsigned int)
{
    // One sample taken from the server time serves the whole range, so its drones speed up and
    // slow down together.
    const float n = Tolva_PerlinNoise_System::GetNoise(Tolva_Timers::GetServerAbsoluteTime() * m_fSpeedVariance,
                                                       nullptr);
    for (unsigned int i = uFirst; i < uFirst + uCount; ++i)
        rxCache.m_afSpeeds[i] *= 1.0f + n * m_fSpeedRange;
}

void Shared_FlockingFunctor_Dart::Initialise(Tolva_Blueprint const& rxBlueprint, unsigned int uPrefixHash)
{
    m_fThreshold = ReadFloat(rxBlueprint, uPrefixHash, "DartThreshold", 1.0f);
    m_fModifier = ReadFloat(rxBlueprint, uPrefixHash, "DartModifier", 0.0f);
    m_fDuration = ReadFloat(rxBlueprint, uPrefixHash, "DartDuration", 0.0f);
    // Clears darts left over from an earlier use, so that initialising starts with none running.
    std::fill(std::begin(m_afTimers), std::end(m_afTimers), 0.0f);
}

void Shared_FlockingFunctor_Dart::Execute(Shared_DroneCache& rxCache, unsigned int uFirst, unsigned int uCount,
                                          unsigned int)
{
    // The timers outlast the update, but each range touches just the entries of its own drones, so
    // the ranges do not conflict.
    const float fDeltaTime = Tolva_Timers::GetGameTime();
    for (unsigned int i = uFirst; i < uFirst + uCount; ++i)
    {
        // The dot product is the cosine between the present velocity and the heading gathered so
        // far, so functors later in the list have no say in it. A threshold of 0 starts a dart on
        // turns of more than 90 degrees. While the condition holds, the timer is set again on each
        // update.
        if (m_fThreshold > Norm(rxCache.m_axVelocities[i]).Dot(Norm(rxCache.m_axHeadings[i])))
            m_afTimers[i] = m_fDuration;
        if (m_afTimers[i] > 0.0f)
            rxCache.m_afSpeeds[i] *= 1.0f + m_fModifier;
        // Runs after the test, so the update that starts a dart is already boosted. A duration of
        // 0.5 with steps of 0.25 boosts two updates. Values below 0 simply mean that no dart is
        // running.
        m_afTimers[i] -= fDeltaTime;
    }
}

// ---- Swirl, MaintainRadius, Helix ----

void Shared_FlockingFunctor_Swirl::Initialise(Tolva_Blueprint const& rxBlueprint, unsigned int uPrefixHash)
{
    m_fSpeed = ReadFloat(rxBlueprint, uPrefixHash, "SwirlSpeed", 0.0f);
    m_fCompactness = ReadFloat(rxBlueprint, uPrefixHash, "SwirlCompactness", 0.0f);
    m_fTimeMin = ReadFloat(rxBlueprint, uPrefixHash, "SwirlTimeMin", 0.0f);
    m_fTimeMax = ReadFloat(rxBlueprint, uPrefixHash, "SwirlTimeMax", 0.0f);
    m_fDirectionTimer = 0.0f;
    m_bDirection = false;
}

// The direction is shared by the whole flock, so it is drawn here once; drawing it in Execute
// would let ranges of one update disagree.
void Shared_FlockingFunctor_Swirl::AdvanceForUpdate(Shared_DroneCache const&)
{
    m_fDirectionTimer -= Tolva_Timers::GetGameTime();
    // An empty or reversed time span keeps the direction as it is. Otherwise the timer, which
    // starts at 0, triggers the first change on the first update with a positive step.
    if (m_fDirectionTimer < 0.0f && m_fTimeMin < m_fTimeMax)
    {
        m_bDirection = !m_bDirection;
        const float u = Tolva_Random::s_xSharedGenerator.GetUnitFloat();
        // With times from 2 to 4, a draw of 0.5 gives 3 seconds until the next change.
        m_fDirectionTimer = m_fTimeMin + u * (m_fTimeMax - m_fTimeMin);
    }
}

void Shared_FlockingFunctor_Swirl::Execute(Shared_DroneCache& rxCache, unsigned int uFirst, unsigned int uCount,
                                           unsigned int)
{
    for (unsigned int i = uFirst; i < uFirst + uCount; ++i)
    {
        // Only x and z are used: the swirl turns around a vertical line through the centre and
        // leaves the height to other functors.
        const float dx = rxCache.m_xCentre.x - rxCache.m_axPositions[i].x;
        const float dz = rxCache.m_xCentre.z - rxCache.m_axPositions[i].z;
        const float D = std::sqrt(dx * dx + dz * dz);
        // A drone exactly on that line gets a zero direction, so both terms below vanish and no
        // division by zero takes place.
        const float fInv = D > 0.0f ? 1.0f / D : 0.0f;
        // The strength falls off as 1 / distance, and the cap of 10 takes hold closer than 0.1 to
        // the line, where it would otherwise grow without limit.
        const float f = D > 0.0f ? std::min(fInv, 10.0f) : 10.0f;
        const float ux = dx * fInv, uz = dz * fInv;
        // The tangent is the inward direction turned by a quarter, one way or the other. For dx =
        // 2, dz = 0 and m_bDirection false it is (0, -1); with speed 4 and compactness 1 the
        // factor 0.5 adds 0.5 to x and -2 to z.
        const float tx = m_bDirection ? -uz : uz, tz = m_bDirection ? ux : -ux;
        rxCache.m_axVelocityOffsets[i].x += f * (m_fSpeed * tx + ux * m_fCompactness);
        rxCache.m_axVelocityOffsets[i].z += f * (m_fSpeed * tz + uz * m_fCompactness);
    }
}

void Shared_FlockingFunctor_MaintainRadius::Initialise(Tolva_Blueprint const& rxBlueprint, unsigned int uPrefixHash)
{
    m_fSwarmRadius = ReadFloat(rxBlueprint, uPrefixHash, "SwarmRadius", 5.0f);
    m_fWeight = ReadFloat(rxBlueprint, uPrefixHash, "Weight", 1.0f);
}

void Shared_FlockingFunctor_MaintainRadius::Execute(Shared_DroneCache& rxCache, unsigned int uFirst,
                                                    unsigned int uCount, unsigned int)
{
    // A radius of 0 or less has no outside to pull back from.
    if (!(m_fSwarmRadius > 0.0f))
        return;
    for (unsigned int i = uFirst; i < uFirst + uCount; ++i)
    {
        const Tolva_Vector_3 e = rxCache.m_xCentre - rxCache.m_axPositions[i];
        const float d = e.Magnitude();
        // The pull starts from 0 at the radius and grows linearly outside it: with radius 5 and
        // weight 1, a drone 7.5 away gets 7.5 / 5 - 1 = 0.5 towards the centre.
        if (d > m_fSwarmRadius)
            rxCache.m_axVelocityOffsets[i] += Norm(e) * (m_fWeight * (d / m_fSwarmRadius - 1.0f));
    }
}

void Shared_FlockingFunctor_Helix::Initialise(Tolva_Blueprint const& rxBlueprint, unsigned int uPrefixHash)
{
    m_fWeight = ReadFloat(rxBlueprint, uPrefixHash, "Weight", 1.0f);
    // Blueprints give the rate in degrees per second; it is stored in radians, so the default of
    // 360 is one turn per second.
    m_fRate = ReadFloat(rxBlueprint, uPrefixHash, "HelixRate", 360.0f) * kfDegreesToRadians;
    m_bRateUniform = ReadBool(rxBlueprint, uPrefixHash, "HelixRate.Uniform", false);
}

// Turns the up vector around the line from the drone to its target and adds the result as a
// velocity offset, so a drone that also flies forward follows a screw-shaped path. When the target
// lies straight above or below, the turn has no effect and the offset stays upright.
void Shared_FlockingFunctor_Helix::Execute(Shared_DroneCache& rxCache, unsigned int uFirst, unsigned int uCount,
                                           unsigned int)
{
    const Tolva_Vector_3 U = Tolva_Maths::UpVector3;
    for (unsigned int i = uFirst; i < uFirst + uCount; ++i)
    {
        float a = m_fRate * rxCache.m_afTimes[i];
        // Gives each drone its own starting angle, up to a full turn either way, so that the flock
        // does not circle in step.
        if (!m_bRateUniform)
            a += kfTwoPi * DroneRandom(rxCache, i, 4);
        // Together u and w form the unit quaternion of the rotation, which is why the half angle
        // appears in both.
        const Tolva_Vector_3 u = Norm(rxCache.m_axTargets[i] - rxCache.m_axPositions[i]) * std::sin(a * 0.5f);
        const float w = std::cos(a * 0.5f);
        // The quaternion rotation of U written out without building a matrix. At angle 0, w is 1
        // and u is zero, which gives U * 0.5 * 2 = U; at half a turn around a level axis w is 0
        // and the result is -U.
        const Tolva_Vector_3 R = (U * (w * w - 0.5f) + u.Cross(U) * w + u * u.Dot(U)) * 2.0f;
        rxCache.m_axVelocityOffsets[i] += R * m_fWeight;
    }
}
