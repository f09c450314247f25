/*
 * Loads, saves and owns the settings of one effect volume, and turns a point into a blend
 * strength. Reading clears the old effects and regions, then appends effects one by one before
 * filling the transition and main groups, so field order must match the writer exactly. For the
 * strength, each transition member offers a candidate measured in its own frame, and the highest
 * one wins unless a cylinder ends the search.
 */
#include "Tolva/Independent/SpecialFX/EffectVolume/Tolva_EffectVolume_EntityParameters.h"

#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Stream.h"
#include "Tolva/Independent/Core/Tolva_RecordReader.h"
#include "Tolva/Independent/Entity/Volumes/Tolva_Volume_Cuboid.h"
#include "Tolva/Independent/Entity/Volumes/Tolva_Volume_Cylinder.h"
#include "Tolva/Independent/Entity/Volumes/Tolva_Volume_Sphere.h"
#include "Tolva/Independent/Interface/Tolva_CommandConsole.h"

namespace Tolva_EffectVolume_EntityParameters_Local
{
namespace
{
// The smallest record an effect can have after its type hash: the shelter's
// base record of three words. Bounds the count before anything is made.
constexpr unsigned int kuMinEffectBytes = 4 + 12;

// A point in the frame of a volume turned about xCentre (an orientation
// whose w is exactly 1 is the identity, as the volumes treat it).
Tolva_Vector_3 ToLocalOffset(Tolva_Volume const& rxVolume, Tolva_Vector_3 const& xPoint, Tolva_Vector_3 const& xCentre)
{
    // The exact comparison skips the rotation for unturned volumes. The result is an offset from
    // xCentre, not a world position.
    Tolva_Quat const& rxOrient = rxVolume.GetVolumeOrient();
    return rxOrient.w != 1.0f ? rxOrient.RotateByInverse(xPoint - xCentre) : xPoint - xCentre;
}

// Whether the point leaves the search with 0: beyond an end of a cylinder.
// Otherwise rbHas tells whether the member gave a candidate.
bool Candidate(Tolva_Volume const& rxVolume, Tolva_Vector_3 const& xPoint, float& rfCandidate, bool& rbHas)
{
    rbHas = false;
    switch (rxVolume.GetClassification())
    {
    case Tolva_Volume::CLASSIFICATION_SPHERE:
    {
        auto const& rxSphere = static_cast<Tolva_Volume_Sphere const&>(rxVolume);
        float const fRadius2 = rxSphere.m_fRadius * rxSphere.m_fRadius;
        // Rejects a zero or negative radius before the division below.
        if (rxSphere.m_fRadius <= 0.0f)
            return false;
        Tolva_Vector_3 const xOffset = xPoint - rxSphere.m_xCentre;
        // Falls with the squared distance: radius 10 and distance 5 give 1 - 25/100 = 0.75.
        // Outside the sphere it turns negative, and the caller's comparison with 0 discards it.
        rfCandidate = 1.0f - xOffset.Dot(xOffset) / fRadius2;
        rbHas = true;
        return false;
    }
    case Tolva_Volume::CLASSIFICATION_CYLINDER:
    {
        auto const& rxCylinder = static_cast<Tolva_Volume_Cylinder const&>(rxVolume);
        // The cylinder rises from its base along its local -y.
        Tolva_Vector_3 const xLocal = ToLocalOffset(rxVolume, xPoint, rxCylinder.m_xBase);
        // Local y must lie between -height and 0. With height 10, y = -3 goes on to the radius
        // test, while y = 1 ends the whole search.
        if (xLocal.y > 0.0f || xLocal.y < -rxCylinder.m_fHeight)
            return true;
        float const fRadius2 = rxCylinder.m_fRadius * rxCylinder.m_fRadius;
        float const fDistance2 = xLocal.x * xLocal.x + xLocal.z * xLocal.z;
        // Being outside the radius but between the ends only means no candidate, so later members
        // still count. Radius 4 at distance 2 gives 1 - 4/16 = 0.75.
        if (fRadius2 != 0.0f && fDistance2 < fRadius2)
        {
            rfCandidate = 1.0f - fDistance2 / fRadius2;
            rbHas = true;
        }
        return false;
    }
    case Tolva_Volume::CLASSIFICATION_CUBOID:
    {
        Tolva_Bounding_Box const& rxBox = static_cast<Tolva_Volume_Cuboid const&>(rxVolume).GetVolumeBox();
        Tolva_Vector_3 const xCentre = rxBox.GetCentre();
        // Adding the centre back puts the unrotated point in the same coordinates as the box faces
        // it is compared with.
        Tolva_Vector_3 const xLocal = xCentre + ToLocalOffset(rxVolume, xPoint, xCentre);
        // A box without depth along z has no ramp and would divide by zero, so it gives no
        // candidate. With minZ -5 and maxZ 15, local z 0 gives 5/20 = 0.25.
        float const fDepth = rxBox.maxZ - rxBox.minZ;
        if (xLocal.x >= rxBox.minX && xLocal.x <= rxBox.maxX && xLocal.y >= rxBox.minY && xLocal.y <= rxBox.maxY &&
            xLocal.z >= rxBox.minZ && xLocal.z <= rxBox.maxZ && fDepth > 0.0f)
        {
            rfCandidate = (xLocal.z - rxBox.minZ) / fDepth;
            rbHas = true;
        }
        return false;
    }
    default:
        return false;
    }
}
} // namespace
} // namespace Tolva_EffectVolume_EntityParameters_Local

// Both groups are made here and never replaced, which is why the other methods dereference them
// without a null check.
Tolva_EffectVolume_EntityParameters::Tolva_EffectVolume_EntityParameters()
    : m_pxMainVolume(std::make_unique<Tolva_VolumeGroup>()), m_pxTransitionVolume(std::make_unique<Tolva_VolumeGroup>())
{
}

Tolva_EffectVolume_EntityParameters::~Tolva_EffectVolume_EntityParameters() = default;

void Tolva_EffectVolume_EntityParameters::Clear()
{
    m_pxMainVolume->Clear();
    m_pxTransitionVolume->Clear();
    RemoveAllEffects();
}

void Tolva_EffectVolume_EntityParameters::AddNewEffect(Tolva_EffectVolume_Effect* pxEffect)
{
    // The pointer must be non-null and owned by nobody else: saving dereferences every entry, and
    // the vector deletes it.
    m_xEffects.emplace_back(pxEffect);
}

void Tolva_EffectVolume_EntityParameters::RemoveEffect(unsigned int uIndex)
{
    // Erasing destroys the effect, so pointers to it from GetEffect dangle, and every later effect
    // moves down one index.
    if (uIndex < m_xEffects.size())
        m_xEffects.erase(m_xEffects.begin() + uIndex);
}

float Tolva_EffectVolume_EntityParameters::CalculateStrengthFromTransitionVolume(Tolva_Vector_3 const& xPoint) const
{
    float fResult = 0.0f;
    for (unsigned int u = 0; u < m_pxTransitionVolume->GetNumVolumes(); ++u)
    {
        Tolva_Volume const* const pxVolume = m_pxTransitionVolume->GetVolume(u);
        if (!pxVolume)
            continue;
        float fCandidate = 0.0f;
        bool bHas = false;
        // Discards even a strength found by an earlier member, so a sphere's 0.75 is lost if the
        // point lies beyond a later cylinder's end.
        if (Tolva_EffectVolume_EntityParameters_Local::Candidate(*pxVolume, xPoint, fCandidate, bHas))
            return 0.0f;
        // Starting from 0 filters out negative candidates; one above 1 is dropped rather than
        // clamped.
        if (bHas && fResult < fCandidate && fCandidate <= 1.0f)
            fResult = fCandidate;
    }
    return fResult;
}

bool Tolva_EffectVolume_EntityParameters::ReadFromChunkStream(Tolva_RecordReader& rxIn)
{
    // ReadFields appends to the effect list, so old effects must go first. The second Clear drops
    // whatever a failed read had already added.
    Clear();
    if (ReadFields(rxIn))
        return true;
    Clear();
    return false;
}

bool Tolva_EffectVolume_EntityParameters::ReadFields(Tolva_RecordReader& rxIn)
{
    using namespace Tolva_EffectVolume_EntityParameters_Local;
    unsigned int uVersion = 0, uCount = 0;
    if (!rxIn.Read(uVersion) || uVersion > kuVersion || !rxIn.Read(m_fFadeInTime) || !rxIn.Read(m_fFadeOutTime) ||
        !rxIn.Read(m_uPriority) || !rxIn.Read(uCount))
        return false;
    // Rejects a damaged count before the loop allocates anything: 3 effects need at least 3 * 16 =
    // 48 bytes.
    if (!rxIn.HasRoomFor(uCount, kuMinEffectBytes))
    {
        Tolva_CommandConsole::Printf("Effect volume: %u effects cannot fit the record", uCount);
        return false;
    }
    for (unsigned int u = 0; u < uCount; ++u)
    {
        unsigned int uTypeHash = 0;
        if (!rxIn.Read(uTypeHash))
            return false;
        if (uTypeHash == Tolva_EffectVolume_Effect_HDRBloom_Obsolete::kuTypeHash)
        {
            if (!Tolva_EffectVolume_Effect::SkipObsoleteBloom(rxIn))
                return false;
            continue;
        }
        // Holding the effect here frees it on any early return; it joins the list only once its
        // record has been read whole.
        std::unique_ptr<Tolva_EffectVolume_Effect> pxEffect(Tolva_EffectVolume_Effect::CreateOfType(uTypeHash));
        if (!pxEffect)
        {
            Tolva_CommandConsole::Printf("Effect volume: unknown effect type 0x%08X", uTypeHash);
            return false;
        }
        if (!pxEffect->ReadFromChunkStream(rxIn))
            return false;
        m_xEffects.push_back(std::move(pxEffect));
    }
    // After the effects, version 0 goes straight to the main group, version 1 has one word to
    // skip, and version 2 has the transition group first.
    if (uVersion == 1)
    {
        unsigned int uIgnored = 0;
        if (!rxIn.Read(uIgnored))
            return false;
    }
    if (uVersion >= 2 && !m_pxTransitionVolume->ReadFromChunkStream(rxIn))
        return false;
    return m_pxMainVolume->ReadFromChunkStream(rxIn);
}

void Tolva_EffectVolume_EntityParameters::WriteToChunkStream(Tolva_Chunk_Stream& rxOut) const
{
    rxOut << kuVersion << m_fFadeInTime << m_fFadeOutTime << m_uPriority << GetNumOfEffects();
    for (auto const& rxEffect : m_xEffects)
    {
        // Writes the kind's own hash, which CreateOfType needs on reading, and not the word kept
        // from the base record.
        rxOut << rxEffect->GetTypeHash();
        rxEffect->WriteToChunkStream(rxOut);
    }
    // The transition group goes before the main group, as ReadFields expects; the groups are read
    // back purely by position.
    m_pxTransitionVolume->WriteToChunkStream(rxOut);
    m_pxMainVolume->WriteToChunkStream(rxOut);
}
