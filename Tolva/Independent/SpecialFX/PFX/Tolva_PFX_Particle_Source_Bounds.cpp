// The particle source's bounds: how far its particles may get, estimated
// from its templates alone.
#include "Tolva/Independent/Affectors/Tolva_Affector_System.h"
#include "Tolva/Independent/Core/Tolva_Bounds.h"
#include "Tolva/Independent/Core/Tolva_Graph.h"
#include "Tolva/Independent/SpecialFX/PFX/Tolva_PFX_Flags.h"
#include "Tolva/Independent/SpecialFX/PFX/Tolva_PFX_Particle_Source.h"
#include "Tolva/Independent/SpecialFX/PFX/Tolva_PFX_Templates.h"
#include "Tolva/Independent/SpecialFX/PFX/Tolva_PFX_Trail.h"
#include "Tolva/Independent/SpecialFX/PFX/Tolva_PFX_Trail_Source.h"

#include <algorithm>
#include <cmath>

namespace
{
namespace SF = Tolva_PFX_SourceFlags;
namespace PF = Tolva_PFX_ParticleFlags;

constexpr float kfBoundsPi = 3.14159265358979323846f;
// Colours fainter than this (10 / 255) count as gone.
constexpr float kfBoundsAlphaThreshold = 0.0392157f;
constexpr float kfBoundsNoiseScale = 0.05f;
// Source flag bit 19: the bounds keep to the spawn volume.
constexpr uint32_t kuBoundsSpawnOnly = 1u << 19;

// The spawn volume's extent about the source (oriented volumes turned).
Tolva_Bounding_Box Bounds_SpawnBox(Tolva_PFX_Volume const& rxVolume, Tolva_Matrix_3x3 const& rxOrientation)
{
    float const* pf = rxVolume.m_afShape;
    Tolva_Bounding_Box xBox(0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f);
    switch (rxVolume.m_iType)
    {
    // A box volume holds six bounds as a minimum and maximum for each axis, while the shapes below
    // hold radii that are mirrored about the source.
    case Tolva_PFX_Volume::TYPE_BOX:
        xBox = Tolva_Bounding_Box(pf[0], pf[1], pf[2], pf[3], pf[4], pf[5]);
        break;
    case Tolva_PFX_Volume::TYPE_SPHERE:
        xBox = Tolva_Bounding_Box(-pf[0], pf[0], -pf[0], pf[0], -pf[0], pf[0]);
        break;
    case Tolva_PFX_Volume::TYPE_ELLIPSOID:
        xBox = Tolva_Bounding_Box(-pf[0], pf[0], -pf[1], pf[1], -pf[2], pf[2]);
        break;
    case Tolva_PFX_Volume::TYPE_TORUS:
        // The ring's radius plus the tube's gives the reach in x and y, and the tube alone gives
        // z: a ring of 3 with a tube of 1 reaches 4 sideways and 1 up or down.
        xBox = Tolva_Bounding_Box(-(pf[0] + pf[1]), pf[0] + pf[1], -(pf[0] + pf[1]), pf[0] + pf[1], -pf[1], pf[1]);
        break;
    case Tolva_PFX_Volume::TYPE_ELLIPTICAL_TORUS:
        xBox = Tolva_Bounding_Box(-(pf[0] + pf[2]), pf[0] + pf[2], -(pf[1] + pf[2]), pf[1] + pf[2], -pf[2], pf[2]);
        break;
    // An unlisted volume type spawns at a point, so the box stays at zero size on the source.
    default:
        return xBox;
    }
    bool const bTurnable = rxVolume.m_iType == Tolva_PFX_Volume::TYPE_BOX || rxVolume.m_iType == Tolva_PFX_Volume::TYPE_ELLIPSOID;
    if (bTurnable && (rxVolume.m_uFlags & Tolva_PFX_Volume::kuFlagOriented))
        xBox = Tolva_Bounding_Box::FromOBB(xBox, rxOrientation, false);
    return xBox;
}

// Minkowski sum: each minimum and maximum moved by the other box's.
inline void Bounds_Add(Tolva_Bounding_Box& rxBox, Tolva_Bounding_Box const& rxOther)
{
    rxBox.minX += rxOther.minX;
    rxBox.maxX += rxOther.maxX;
    rxBox.minY += rxOther.minY;
    rxBox.maxY += rxOther.maxY;
    rxBox.minZ += rxOther.minZ;
    rxBox.maxZ += rxOther.maxZ;
}

// The travel h x a under drag: once the drag's terminal time t1 passes
// within the horizon, the particle coasts from there.
inline float Bounds_Travel(float a, float T, float fDragQ, bool bLimit)
{
    float const fTravel = a * T * T * 0.5f;
    // Without a limit, or with a factor outside 0 to 1 such as the -1 that GetBoundsDragFactor
    // returns for no drag, the plain half a T squared stands. The negated tests send NaN the same
    // way.
    if (!bLimit || !(fDragQ >= 0.0f) || !(fDragQ < 1.0f))
        return fTravel;
    // At a factor of 0.9 this is 0.9 / 30 / 0.1 = 0.3 seconds, so a particle with a horizon of 2
    // seconds is taken to coast from 0.3 on.
    float const t1 = fDragQ / 30.0f / (1.0f - fDragQ);
    return t1 < T ? Tolva_PFX_Particle_Source::CalculateTravel(a, t1, T) : fTravel;
}
} // namespace

// Raises the two maxima to the largest absolute x and y over the first part f of the graph. It
// only ever raises them, so the caller sets the starting values, and an empty graph leaves them as
// they were.
void Tolva_PFX_Particle_Source::GetGraphMax(Tolva_Graph<Tolva_Vector_3> const& rxGraph, float& rfMaxX, float& rfMaxY, float f)
{
    uint32_t const uCount = rxGraph.GetNumDiscreteSamples();
    if (uCount == 0)
        return;
    // With 4 samples and f at 0.5 this is 1.5, so samples 0 and 1 are read whole and the value at
    // f itself is added below.
    float const fLast = static_cast<float>(uCount - 1) * std::clamp(f, 0.0f, 1.0f);
    uint32_t const uLast = std::min(static_cast<uint32_t>(fLast), uCount - 1);
    auto const Raise = [&](Tolva_Vector_3 const& rx) {
        rfMaxX = std::max(rfMaxX, std::fabs(rx.x));
        rfMaxY = std::max(rfMaxY, std::fabs(rx.y));
    };
    for (uint32_t u = 0; u <= uLast; ++u)
        Raise(rxGraph.GetDiscreteSample(u));
    // The graph may still climb between the last whole sample and f, so the value interpolated at
    // f has to count too.
    if (f < 1.0f)
    {
        unsigned int uIndex = 0;
        float fScale = 0.0f;
        rxGraph.GetDiscreteIndexAndScale(f, uIndex, fScale);
        Raise(rxGraph.GetDiscreteValueByIndexAndScale(uIndex, fScale));
    }
}

namespace
{
// Finds the part of the life after which nothing shows any more, by searching from the end of the
// graph. The last sample has its own test because a graph that still shows there lasts the full
// life.
template <class T, class Shows, class LastShows>
float Bounds_Proportion(Tolva_Graph<T> const& rxGraph, Shows const& rxShows, LastShows const& rxLastShows)
{
    uint32_t const uCount = rxGraph.GetNumDiscreteSamples();
    if (uCount == 0)
        return 0.0f;
    if (rxLastShows(rxGraph.GetDiscreteSample(uCount - 1)))
        return 1.0f;
    if (uCount == 1)
        return 0.0f;
    // The value fades from sample i towards the hidden sample i + 1, so the end is placed at i +
    // 1. With 5 samples of which index 2 is the last to show, the result is 3 / 4 = 0.75.
    for (uint32_t i = uCount - 1; i-- > 0;)
        if (rxShows(rxGraph.GetDiscreteSample(i)))
            return static_cast<float>(i + 1) / static_cast<float>(uCount - 1);
    return 0.0f;
}
} // namespace

// A particle with no width or no height covers nothing, so both components must be above zero to
// count.
float Tolva_PFX_Particle_Source::GetEffectiveGraphProportion(Tolva_Graph<Tolva_Vector_2> const& rxGraph)
{
    auto const Shows = [](Tolva_Vector_2 const& v) { return v.x > 0.0f && v.y > 0.0f; };
    return Bounds_Proportion(rxGraph, Shows, Shows);
}

// The threshold applies to every sample but the last: any alpha above zero at the end keeps the
// whole life, however faint it is.
float Tolva_PFX_Particle_Source::GetEffectiveGraphProportion(Tolva_Graph<Tolva_RGBA> const& rxGraph, float fThreshold)
{
    auto const Shows = [fThreshold](Tolva_RGBA const& c) { return c.a > fThreshold; };
    auto const LastShows = [](Tolva_RGBA const& c) { return c.a > 0.0f; };
    return Bounds_Proportion(rxGraph, Shows, LastShows);
}

float Tolva_PFX_Particle_Source::GetEffectiveGraphProportion(Tolva_Graph<float> const& rxGraph)
{
    auto const Shows = [](float f) { return f > 0.0f; };
    return Bounds_Proportion(rxGraph, Shows, Shows);
}

// Each component moves only the side it points to, so the box stretches along the vector and keeps
// its opposite sides. A vector of (0, 0, -5) lowers minZ by 5 and changes nothing else.
void Tolva_PFX_Particle_Source::ApplyGravity(Tolva_Bounding_Box& rxBox, Tolva_Vector_3 const& rxVector)
{
    (rxVector.x > 0.0f ? rxBox.maxX : rxBox.minX) += rxVector.x;
    (rxVector.y > 0.0f ? rxBox.maxY : rxBox.minY) += rxVector.y;
    (rxVector.z > 0.0f ? rxBox.maxZ : rxBox.minZ) += rxVector.z;
}

// The longest time in seconds that a particle, or the trail it drives, can still be seen. The
// launch, force, noise and wind estimates all scale with it.
float Tolva_PFX_Particle_Source::GetBoundsHorizon() const
{
    Tolva_PFX_Particle_Template const& rxParticle = *m_pxParticleTemplate;
    float fMaxLife = rxParticle.m_fLifetime;
    if (rxParticle.m_uFlags & PF::kuRandomLifetime)
        fMaxLife += rxParticle.m_fRandomExtraLifetime;
    // A particle is gone as soon as either its size or its colour is, hence the smaller
    // proportion. A life of 4 seconds with proportions of 1 and 0.75 is seen for 3.
    float const fSeen = fMaxLife * std::min(GetEffectiveGraphProportion(rxParticle.m_xSizeGraph),
                                            GetEffectiveGraphProportion(rxParticle.m_xColourGraph, kfBoundsAlphaThreshold));
    float fTrailLife = 0.0f;
    Tolva_PFX_Trail_Template const* pxTrail = m_pxTrailSource ? m_pxTrailSource->GetTrailTemplate() : nullptr;
    // A trail can stay visible after its particle has faded, so it may lengthen the horizon again,
    // though never past the particle's longest life.
    if (pxTrail)
        fTrailLife = (pxTrail->m_uFlags & Tolva_PFX_TrailFlags::kuDistance) ? fMaxLife : std::min(fMaxLife, pxTrail->m_fLifetime);
    return std::max(fSeen, fTrailLife);
}

// Drag keeps q = max(1 - m c / 30, 0) a step, m the least drag over the
// life and c 1 (plain drag) or the least size (drag by size).
float Tolva_PFX_Particle_Source::GetBoundsDragFactor() const
{
    Tolva_PFX_Source_Template const& rxSource = *m_pxSourceTemplate;
    // The least drag lets particles travel farthest, so it is the one that keeps the estimate wide
    // enough. If it is not above zero, -1 tells the callers that no drag applies.
    float const m = rxSource.m_xDragGraph.GetMinDiscreteValue(1.0f);
    if (!(m > 0.0f))
        return -1.0f;
    float c = 0.0f;
    // Drag by size wins when both drag flags are set.
    if (rxSource.m_uFlags & SF::kuDragBySize)
    {
        Tolva_Vector_2 const xSize = m_pxParticleTemplate->m_xSizeGraph.GetMinAveragedComponentDiscreteValue(1.0f);
        c = (xSize.x + xSize.y) * 0.5f;
    }
    else if (rxSource.m_uFlags & SF::kuDrag)
        c = 1.0f;
    if (!(c > 0.0f))
        return -1.0f;
    // A drag of 3 with c at 1 keeps 1 - 3 / 30 = 0.9 of the speed each step, and a drag of 30 or
    // more is held at 0.
    return std::max(1.0f - m * c / 30.0f, 0.0f);
}

// Adds the reach of the launch speed as a box around the cone of launch directions. The cone is
// built along local z and then turned by the source's orientation.
void Tolva_PFX_Particle_Source::ExpandByLaunch(Tolva_Bounding_Box& rxBox, float fPart, float T, float fDragQ) const
{
    Tolva_PFX_Source_Template const& rxSource = *m_pxSourceTemplate;
    float V = 0.0f, fAx = 0.0f, fAy = 0.0f;
    if (rxSource.m_uFlags & SF::kuBurst)
    {
        // A burst reads only the first sample of its graphs, while other sources take the peaks
        // over the part of the source's life that has passed.
        V = rxSource.m_xSpeedGraph.GetDiscreteSample(0);
        Tolva_Vector_3 const xCentre = rxSource.m_xDirectionGraph.GetDiscreteSample(0);
        Tolva_Vector_3 const xSpread = rxSource.m_xDirectionSpreadGraph.GetDiscreteSample(0);
        fAx = std::fabs(xCentre.x) + std::fabs(xSpread.x);
        fAy = std::fabs(xCentre.y) + std::fabs(xSpread.y);
    }
    else
    {
        V = rxSource.m_xSpeedGraph.GetMaxDiscreteValue(fPart);
        float afCentre[2] = {}, afSpread[2] = {};
        GetGraphMax(rxSource.m_xDirectionGraph, afCentre[0], afCentre[1], fPart);
        GetGraphMax(rxSource.m_xDirectionSpreadGraph, afSpread[0], afSpread[1], fPart);
        fAx = afCentre[0] + afSpread[0];
        fAy = afCentre[1] + afSpread[1];
    }
    // Angles are in half turns, so 1 is straight backwards and nothing can point further away than
    // that.
    fAx = std::min(fAx, 1.0f);
    fAy = std::min(fAy, 1.0f);
    float R = V * T;
    // This is the speed integrated over T as it decays by the factor 30 times a second. A speed of
    // 10 with a factor of 0.9 covers about 3.03 in one second instead of 10. A factor of 0 is
    // split off because its logarithm is not finite.
    if (fDragQ >= 0.0f && fDragQ < 1.0f && T > 0.0f)
        R = fDragQ > 0.0f ? V * (std::pow(fDragQ, 30.0f * T) - 1.0f) / (30.0f * std::log(fDragQ)) : 0.0f;
    if (!std::isfinite(R))
        R = 0.0f;
    float fMinZ = 0.0f;
    float const fWidest = std::max(fAx, fAy);
    // Past a quarter turn the cone also reaches behind the source, so minZ turns negative: at 0.75
    // it is about -0.71 R. The sideways angles are then held at 0.5, where the sine peaks, since a
    // larger angle would shrink the box.
    if (fWidest > 0.5f)
    {
        fMinZ = R * std::cos(fWidest * kfBoundsPi);
        fAx = std::min(fAx, 0.5f);
        fAy = std::min(fAy, 0.5f);
    }
    // The two angles cross over: turning about y swings the z axis towards x, and turning about x
    // swings it towards y.
    float const fX = R * std::sin(fAy * kfBoundsPi);
    float const fY = R * std::sin(fAx * kfBoundsPi);
    Tolva_Bounding_Box const xCone(-fX, fX, -fY, fY, fMinZ, R);
    Bounds_Add(rxBox, Tolva_Bounding_Box::FromOBB(xCone, m_xOrientation, false));
}

void Tolva_PFX_Particle_Source::ExpandByForces(Tolva_Bounding_Box& rxBox, float fPart, float T, float fDragQ) const
{
    Tolva_PFX_Source_Template const& rxSource = *m_pxSourceTemplate;
    uint32_t const uFlags = rxSource.m_uFlags;
    if (uFlags & SF::kuAccelerationGraph)
    {
        Tolva_Vector_3 xLow = rxSource.m_xAccelerationGraph.GetMinDiscreteValue(fPart);
        Tolva_Vector_3 xHigh = rxSource.m_xAccelerationGraph.GetMaxDiscreteValue(fPart);
        if (!(uFlags & SF::kuAccelerationInWorld))
        {
            Tolva_Vector_3 const xA = m_xOrientation.Transform(xLow);
            Tolva_Vector_3 const xB = m_xOrientation.Transform(xHigh);
            for (int i = 0; i < 3; ++i)
            {
                xLow[i] = std::min(xA[i], xB[i]);
                xHigh[i] = std::max(xA[i], xB[i]);
            }
        }
        float* const apfMin[3] = {&rxBox.minX, &rxBox.minY, &rxBox.minZ};
        float* const apfMax[3] = {&rxBox.maxX, &rxBox.maxY, &rxBox.maxZ};
        for (int i = 0; i < 3; ++i)
        {
            // Each side is moved only by acceleration that points outwards, and only that is
            // limited by drag. A lowest value above zero leaves the minimum alone, because its
            // travel is clamped to 0.
            float const fLow = Bounds_Travel(xLow[i], T, fDragQ, xLow[i] < 0.0f);
            float const fHigh = Bounds_Travel(xHigh[i], T, fDragQ, xHigh[i] > 0.0f);
            *apfMin[i] += std::min(fLow, 0.0f);
            *apfMax[i] += std::max(fHigh, 0.0f);
        }
        return;
    }
    // The acceleration graph has already returned above, so it takes the place of gravity and
    // attraction when its flag is set.
    if (!(uFlags & (SF::kuGravity | SF::kuAttract)))
        return;
    float const fLowStrength = rxSource.m_xAccelerationStrengthGraph.GetMinDiscreteValue(fPart);
    float const fHighStrength = rxSource.m_xAccelerationStrengthGraph.GetMaxDiscreteValue(fPart);
    float const fLow = Bounds_Travel(fLowStrength, T, fDragQ, fLowStrength < 0.0f);
    float const fHigh = Bounds_Travel(fHighStrength, T, fDragQ, fHighStrength > 0.0f);
    if (uFlags & SF::kuGravity)
    {
        // A negative strength pushes against the gravity vector and a positive one along it. Both
        // are applied, since the graph may hold both signs over the span.
        if (fLow < 0.0f)
            ApplyGravity(rxBox, rxSource.m_xGravity * fLow);
        if (fHigh > 0.0f)
            ApplyGravity(rxBox, rxSource.m_xGravity * fHigh);
        return;
    }
    // Attraction has no fixed direction here, so the box grows evenly by the stronger of the pull
    // and the push.
    rxBox.Grow(std::max(fHigh, -fLow));
}

void Tolva_PFX_Particle_Source::ExpandBoundingBox(Tolva_Bounding_Box& rxBox, float fSeconds) const
{
    // The lifetime is the divisor below, and the negated test turns away NaN as well as zero and
    // negative values.
    if (!m_pxSourceTemplate || !m_pxParticleTemplate || !(m_pxSourceTemplate->m_fSourceLifetime > 0.0f))
        return;
    Tolva_PFX_Source_Template const& rxSource = *m_pxSourceTemplate;
    Tolva_PFX_Particle_Template const& rxParticle = *m_pxParticleTemplate;
    float const fPart = std::clamp(fSeconds / rxSource.m_fSourceLifetime, 0.0f, 1.0f);
    Tolva_Bounding_Box xBox = Bounds_SpawnBox(m_xVolume, m_xOrientation);
    xBox.Translate(m_xPosition);
    float const T = GetBoundsHorizon();
    float const fDragQ = GetBoundsDragFactor();
    // Static particles and sources bound to their spawn volume skip launch and forces, but noise,
    // wind and particle size still widen their box.
    if (!(rxSource.m_uFlags & kuBoundsSpawnOnly) && !(rxParticle.m_uFlags & PF::kuStatic))
    {
        ExpandByLaunch(xBox, fPart, T, fDragQ);
        ExpandByForces(xBox, fPart, T, fDragQ);
    }
    // Noise is treated like an acceleration and so grows with T squared: a strength of 4 over 2
    // seconds adds 0.05 * 4 * 4 = 0.8 on each side.
    if (rxSource.m_uFlags & SF::kuNoise)
        xBox.Grow(kfBoundsNoiseScale * rxSource.m_xNoiseStrengthGraph.GetMaxDiscreteValue(fPart) * T * T);
    if (rxSource.m_uFlags & SF::kuWind)
    {
        Tolva_Bounding_Box xWind = Tolva_Affector_Global_Directional::GetGlobalConstraints();
        if (!xWind.IsEmpty())
        {
            xWind = Tolva_Bounding_Box(xWind.GetMin() * T, xWind.GetMax() * T);
            Bounds_Add(xBox, xWind);
        }
    }
    Tolva_Vector_2 const xSize = rxParticle.m_xSizeGraph.GetMaxAveragedComponentDiscreteValue(1.0f);
    float const z = (xSize.x + xSize.y) * 0.5f;
    float const p = std::max(std::fabs(rxParticle.m_xPivot.x), std::fabs(rxParticle.m_xPivot.y));
    // An off-centre pivot shifts the quad away from the particle's position, so the margin grows
    // with it: a size of 2 and a pivot of 0.5 give 3.
    xBox.Grow(p != 0.0f ? z * (1.0f + p) : z);
    rxBox.Expand(xBox);
}
