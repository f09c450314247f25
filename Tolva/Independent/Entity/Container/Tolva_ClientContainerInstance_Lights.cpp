/*
 * Drives two kinds of light part, a frustum projector and an omni light, by copying their
 * definitions into a render photon that the part owns. CreateRenderObject makes the photon,
 * UpdateRenderObject writes its full state, PlaceRenderObject follows later movement, and
 * SetStrobe and UpdateFromGraphColour then change parts of that state. A light can be confined to
 * a box that comes from the owner entity's plane or box or, for the omni light, from its own
 * definition. The strobe and volume-follows flags carry decisions from one of these calls to the
 * next.
 */
#include "Tolva/Independent/Entity/Container/Tolva_ClientContainerInstance_Lights.h"

#include "Tolva/Independent/Core/Tolva_Maths.h"
#include "Tolva/Independent/Entity/Container/Tolva_ClientContainerInstance_Collection.h"
#include "Tolva/Independent/Entity/Container/Tolva_ClientEntity_Container.h"
#include "Tolva/Independent/Rendering/Tolva_Photon_System.h"
#include "Tolva/Independent/Rendering/Tolva_Texture_Management.h"

#include <algorithm>
#include <cmath>

namespace Tolva_ClientContainerInstance_Lights_Local
{
namespace
{
// A changed property makes the photon recompute what it derives from them.
void MarkChanged(Tolva_Photon& rxPhoton) { rxPhoton.m_bBoundingBoxValid = false; }

// Sets or clears the option bits and marks the photon changed only if the flags really differ, so
// repeating the same option on every update costs no recomputation.
void SetOption(Tolva_Photon& rxPhoton, uint16_t uOption, bool bOn)
{
    uint16_t const uFlags = bOn ? uint16_t(rxPhoton.m_uFlags | uOption) : uint16_t(rxPhoton.m_uFlags & ~uOption);
    if (uFlags == rxPhoton.m_uFlags)
        return;
    rxPhoton.m_uFlags = uFlags;
    MarkChanged(rxPhoton);
}

// The field must belong to the photon passed with it, since that is the one marked changed. The
// comparison is exact: the smallest difference counts as a change.
template <class T>
void SetValue(Tolva_Photon& rxPhoton, T& rxField, T const& rxValue)
{
    if (rxField == rxValue)
        return;
    rxField = rxValue;
    MarkChanged(rxPhoton);
}

// The limit is on the squared length, so it stands for 0.001 units: a step of 0.0005 gives 2.5e-7
// and is ignored. Callers compare with the position stored in the photon, which they leave alone
// below the limit, so slow drift adds up until it counts.
bool HasMoved(Tolva_Vector_3 const& rxFrom, Tolva_Vector_3 const& rxTo) { return (rxTo - rxFrom).MagnitudeSqd() >= 1e-6f; }

// Compares element by element, so one matrix entry that differs by more than 1e-6 is enough.
bool HasTurned(Tolva_Matrix_3x3 const& rxFrom, Tolva_Matrix_3x3 const& rxTo)
{
    for (int i = 0; i < 9; ++i)
        if (std::fabs(rxFrom.m[i] - rxTo.m[i]) > 1e-6f)
            return true;
    return false;
}

Tolva_Vector_3 Multiply(Tolva_Vector_3 const& a, Tolva_Vector_3 const& b) { return Tolva_Vector_3(a.x * b.x, a.y * b.y, a.z * b.z); }

// The owner's light volume, or null when the owner is gone or has none.
Tolva_ClientEntity_Container::LightVolume const* OwnerVolume(unsigned int uOwnerGuid)
{
    // The owner is looked up afresh by its guid on each call because it may have gone since the
    // last one. Use the result at once and do not keep the pointer.
    Tolva_ClientEntity_Container const* const pxOwner = Tolva_ClientEntity_Container::FindByGuid(uOwnerGuid);
    return pxOwner ? &pxOwner->GetLightVolume() : nullptr;
}

} // namespace
} // namespace Tolva_ClientContainerInstance_Lights_Local

namespace LL = Tolva_ClientContainerInstance_Lights_Local;

// Turns the fraction of the range lit at full intensity into a falloff slope: 0 gives 1, 0.5 gives
// 2, 0.75 gives 4. From 0.99 on the result stays at 100, the value the formula reaches there,
// which also keeps a fraction of 1 from dividing by zero.
float Tolva_ContainerLight::FalloffScale(float fFullIntensityFraction)
{
    return fFullIntensityFraction >= 0.99f ? 100.0f : 1.0f / (1.0f - fFullIntensityFraction);
}

// ---------------------------------------------------------------- owned photons

Tolva_Photon* Tolva_ContainerLight::OwnedPhoton::Create(std::unique_ptr<Tolva_Photon_PreRenderFunctor> pxPreRender)
{
    // Create may be called again on a holder that already has a photon. The old photon goes first,
    // while the functor it may point to is still alive; the move below is what frees that functor.
    if (m_pxPhoton)
        Tolva_Photon_System::DestroyPhoton(m_pxPhoton);
    m_pxPhoton = Tolva_Photon_System::CreatePhoton();
    // The photon gets a plain pointer while this holder keeps ownership of the functor. If no
    // photon could be created, the functor passed in is freed on return and the caller receives
    // null.
    if (m_pxPhoton && pxPreRender)
    {
        m_pxPreRender = std::move(pxPreRender);
        m_pxPhoton->m_pxPreRenderFunctor = m_pxPreRender.get();
    }
    return m_pxPhoton;
}

void Tolva_ContainerLight::OwnedPhoton::Destroy()
{
    if (m_pxPhoton)
    {
        // The photon is detached from the functor before it is destroyed, and the functor is freed
        // last, so the photon never holds a dangling pointer. With both members cleared, a second
        // call does nothing.
        m_pxPhoton->m_pxPreRenderFunctor = nullptr;
        Tolva_Photon_System::DestroyPhoton(m_pxPhoton);
    }
    m_pxPhoton = nullptr;
    m_pxPreRender.reset();
}

// ---------------------------------------------------------------- projector

void Tolva_ClientContainerInstance_Projector::CreateRenderObject()
{
    // The same three bits are tested at the top of UpdateFromGraphColour; a new graph option has
    // to be added in both places.
    bool const bGraph = (GetParam().m_uFlags & (kuParamGraphTint | kuParamGraphCone | kuParamGraphIntensity)) != 0;
    // SetLightVolumeFromPlane refuses a photon without this option, so it must be set before the
    // first update.
    if (Tolva_Photon* const pxPhoton = CreatePhoton(bGraph))
        LL::SetOption(*pxPhoton, Tolva_Photon::kuFrustum, true);
}

void Tolva_ClientContainerInstance_Projector::UpdateRenderObject(Tolva_Vector_3 const& rxPosition, Tolva_Matrix_3x3 const& rxOrientation)
{
    if (!m_xPhoton.Get())
        return;
    Tolva_Photon& x = *m_xPhoton.Get();
    Tolva_Container_Projector_Param const& p = GetParam();
    x.m_iProjectedTexture = Tolva_Texture_Management::GetIndexFromHashID(p.m_uTextureHash);
    x.m_iSecondTexture = Tolva_Texture_Management::GetIndexFromHashID(p.m_uSecondTextureHash);
    x.m_fFieldOfView = p.m_fFieldOfView;
    x.m_fNearDistance = p.m_fNearDistance;
    x.m_fRange = p.m_fRange;
    x.m_fOrthographicSize = p.m_fOrthoSize;
    // Neutral value; with kuParamGraphIntensity, UpdateFromGraphColour replaces it by the graph's
    // first output.
    x.m_fProjectorIntensity = 1.0f;
    x.m_xColour = p.m_xColour;
    x.m_fFalloffScale = Tolva_ContainerLight::FalloffScale(p.m_fFullIntensityFraction);
    x.m_fFalloffExponent = p.m_fFalloffExponent;
    for (int i = 0; i < 2; ++i)
    {
        x.m_afScrollSpeed[i] = p.m_afSecondTextureSpeed[i];
        x.m_afScrollAmplitude[i] = p.m_afSecondTextureWobble[i];
    }
    x.m_afSecondTextureTiling[0] = p.m_fLightValueA;
    x.m_afSecondTextureTiling[1] = p.m_fLightValueB;
    x.m_fAspect = p.m_fAspectRatio;
    LL::SetOption(x, Tolva_Photon::kuFrustumFalloff, (p.m_uFlags & kuParamAngularFalloff) != 0);
    LL::SetOption(x, Tolva_Photon::kuParallel, (p.m_uFlags & kuParamOrthographic) != 0);
    // Reads the option set just above, so the order matters. Without angular falloff, offset 0 and
    // scale 1 overwrite whatever an earlier definition state left behind.
    if (x.HasFlag(Tolva_Photon::kuFrustumFalloff))
        x.SetAngularFalloff(p.m_fInnerAngle, p.m_fFieldOfView);
    else
    {
        x.m_fAngularOffset = 0.0f;
        x.m_fAngularScale = 1.0f;
    }
    x.m_fFarFadeStart = p.m_fFadeDistance;
    x.m_fFarFadeLength = p.m_fFadeLength;
    x.m_uShadowFlags = GetShadowParam().m_uFlags;
    x.m_fShadowStrength = GetShadowParam().m_fStrength;
    x.m_xPosition = rxPosition;
    x.m_xOrientation = rxOrientation;
    LL::MarkChanged(x);
    // Angle, range, position and orientation must be in place before the vertices are rebuilt, and
    // the volume comes after them because fitting it to a plane reads the frustum corners.
    x.UpdateVertices();
    UpdateCustomLightVolume();
    // The fade and shadow values above were written as for a lit lamp. If the strobe is off, its
    // off state has to be applied again, or a plain update would undo it.
    if (!HasFlag(kuFlagStrobeOn))
        SetStrobe(false);
    LL::SetOption(x, Tolva_Photon::kuLightFactorOff, (p.m_uFlags & kuParamLightFactorOff) != 0);
}

void Tolva_ClientContainerInstance_Projector::UpdateCustomLightVolume()
{
    if (!m_xPhoton.Get())
        return;
    Tolva_Photon& x = *m_xPhoton.Get();
    // Cleared first so that a switch from a plane to a box or to no volume does not leave the
    // light refitting on each move.
    SetFlag(kuFlagVolumeFollows, false);
    Tolva_ClientEntity_Container::LightVolume const* const pxVolume = LL::OwnerVolume(GetOwnerGuid());
    if (pxVolume && pxVolume->m_uKind == 1)
    {
        // The box fitted to a plane depends on where the light stands, so it must be refitted on
        // movement. The flag is set even if the plane misses the frustum now and the option ends
        // up off, because a later move may bring the two together.
        SetFlag(kuFlagVolumeFollows, true);
        LL::SetOption(x, Tolva_Photon::kuCustomVolume, SetLightVolumeFromPlane(x, pxVolume->m_xNormal, pxVolume->m_fDistance));
    }
    else if (pxVolume && pxVolume->m_uKind == 2)
    {
        // The owner's box is used as given and does not depend on the light's placement, so the
        // follow flag stays off.
        x.SetCustomLightVolume(pxVolume->m_xBox);
        x.SetCustomLightVolumeOrient(pxVolume->m_xOrientation);
        LL::SetOption(x, Tolva_Photon::kuCustomVolume, true);
    }
    else
        LL::SetOption(x, Tolva_Photon::kuCustomVolume, false);
}

// Counts the frustum corners on the positive side of the plane, a corner on the plane counting as
// positive, and returns true if both sides have some. Corners 0 to 3 are the near ones, 4 to 7 the
// far ones. The split is clean if the near four are positive and the far four negative; with one
// far corner still positive the plane intersects, but not cleanly.
bool Tolva_ClientContainerInstance_Projector::DoesPlaneIntersectFrustum(Tolva_Photon const& rxPhoton, Tolva_Vector_3 const& rxNormal,
                                                                        float fDistance, bool& rbCleanSplit)
{
    unsigned int uPositive = 0;
    bool bNearPositive = true;
    bool bFarNegative = true;
    for (int i = 0; i < 8; ++i)
    {
        bool const bPositive = rxNormal.Dot(rxPhoton.m_axFrustumCorners[i]) - fDistance >= 0.0f;
        uPositive += bPositive ? 1u : 0u;
        if (i < 4)
            bNearPositive = bNearPositive && bPositive;
        else
            bFarNegative = bFarNegative && !bPositive;
    }
    rbCleanSplit = bNearPositive && bFarNegative;
    return uPositive != 0 && uPositive != 8;
}

// Pulls far corners back along their edge to the plane; near corners stay put. With a near corner
// 1 above the plane and its far corner 9 below, fH is -10 and fT is 0.1, so the far corner moves
// to a tenth of the edge.
void Tolva_ClientContainerInstance_Projector::ClipVerticesToPlane(Tolva_Vector_3 axCorners[8], Tolva_Vector_3 const& rxNormal, float fDistance)
{
    for (int i = 0; i < 4; ++i)
    {
        Tolva_Vector_3 const xEdge = axCorners[i + 4] - axCorners[i];
        float const fH = rxNormal.Dot(xEdge);
        // Edges that run parallel to the plane or away from it are left alone, which also avoids a
        // division by zero. The negated test skips a value that is not a number too.
        if (!(fH < 0.0f))
            continue;
        float const fT = (fDistance - rxNormal.Dot(axCorners[i])) / fH;
        if (fT > 0.0f && fT < 1.0f)
            axCorners[i + 4] = axCorners[i] + xEdge * fT;
    }
}

// Fits a box around the part of the frustum between the light and the plane, and returns false,
// leaving the photon's volume untouched, if there is none to fit. The normal must have unit
// length, because its dot products are used as distances and it becomes an axis of the box.
bool Tolva_ClientContainerInstance_Projector::SetLightVolumeFromPlane(Tolva_Photon& rxPhoton, Tolva_Vector_3 const& rxNormal, float fDistance)
{
    if (!rxPhoton.HasFlag(Tolva_Photon::kuFrustum))
        return false;
    Tolva_Vector_3 xNormal = rxNormal;
    float fPlane = fDistance;
    float const fSide = xNormal.Dot(rxPhoton.m_xPosition) - fPlane;
    // For a plane at 5 with the normal up and a light at height 2, fSide is -3. Flipping gives a
    // downward normal and plane -5, and the light is then 3 on the positive side.
    if (fSide < 0.0f)
    {
        // Keep the light on the positive side.
        xNormal = xNormal * -1.0f;
        fPlane = -fPlane;
    }
    float const fToPlane = std::fabs(fSide);
    bool bCleanSplit = false;
    if (!DoesPlaneIntersectFrustum(rxPhoton, xNormal, fPlane, bCleanSplit))
        return false;

    Tolva_Vector_3 const xDown = xNormal * -1.0f;   // from the light towards the plane
    Tolva_Vector_3 const xLightX = rxPhoton.m_xOrientation.GetColumn(0);
    Tolva_Vector_3 xFirst, xThird;
    // The box needs two more axes at right angles to the plane's normal. If the light's first axis
    // lies within about 45 degrees of the normal, a cross product with it could shrink towards
    // zero, so the second axis is used instead. Both branches produce a right-handed set, as the
    // conversion to a quaternion below requires.
    if (std::fabs(xDown.Dot(xLightX)) > 0.707f)
    {
        xThird = xNormal.Cross(rxPhoton.m_xOrientation.GetColumn(1)).GetNormalised();
        xFirst = xDown.Cross(xThird);
    }
    else
    {
        xFirst = xLightX.Cross(xNormal).GetNormalised();
        xThird = xNormal.Cross(xFirst);
    }
    Tolva_Vector_3 const axAxes[3] = {xFirst, xDown, xThird};

    Tolva_Vector_3 axCorners[8];
    std::copy(std::begin(rxPhoton.m_axFrustumCorners), std::end(rxPhoton.m_axFrustumCorners), axCorners);
    // Clipping keeps the spread of the far corners behind the plane from widening the box. Without
    // a clean split the unclipped corners are used, which gives a wider box.
    if (bCleanSplit)
        ClipVerticesToPlane(axCorners, xNormal, fPlane);
    float afMin[3] = {1e30f, 1e30f, 1e30f};
    float afMax[3] = {-1e30f, -1e30f, -1e30f};
    for (Tolva_Vector_3 const& rxCorner : axCorners)
        for (int a = 0; a < 3; ++a)
        {
            // Extents are measured from the light along the box's own axes, not along the world's.
            float const f = axAxes[a].Dot(rxCorner - rxPhoton.m_xPosition);
            afMin[a] = std::min(afMin[a], f);
            afMax[a] = std::max(afMax[a], f);
        }
    // At least one corner is on the light's side, so the minimum does not exceed this depth. With
    // a minimum of 1 and the plane 3 away, the centre lies 2 along the axis and the half size is
    // 1.
    afMax[1] = fToPlane;   // down to the plane, no further
    Tolva_Vector_3 xCentre = rxPhoton.m_xPosition;
    float afHalf[3];
    for (int a = 0; a < 3; ++a)
    {
        xCentre = xCentre + axAxes[a] * ((afMin[a] + afMax[a]) * 0.5f);
        afHalf[a] = (afMax[a] - afMin[a]) * 0.5f;
    }
    Tolva_Vector_3 const xHalf(afHalf[0], afHalf[1], afHalf[2]);
    // The box is stored unrotated around its centre and the rotation is passed separately, so the
    // half sizes must keep the same order as the matrix columns.
    rxPhoton.SetCustomLightVolume(Tolva_Bounding_Box(xCentre - xHalf, xCentre + xHalf));
    rxPhoton.SetCustomLightVolumeOrient(Tolva_Quat(Tolva_Matrix_3x3::FromColumns(xFirst, xDown, xThird)));
    return true;
}

void Tolva_ClientContainerInstance_Projector::PlaceRenderObject(Tolva_Vector_3 const& rxPosition, Tolva_Matrix_3x3 const& rxOrientation)
{
    if (!m_xPhoton.Get())
        return;
    Tolva_Photon& x = *m_xPhoton.Get();
    bool const bMoved = LL::HasMoved(x.m_xPosition, rxPosition);
    if (bMoved)
    {
        x.m_xPosition = rxPosition;
        LL::MarkChanged(x);
    }
    else if (!LL::HasTurned(x.m_xOrientation, rxOrientation))
        return;
    // A move takes over the orientation too, even if the turn alone was below the limit. A turn
    // alone leaves the stored position as it was.
    x.m_xOrientation = rxOrientation;
    LL::MarkChanged(x);
    x.UpdateVertices();
    if (HasFlag(kuFlagVolumeFollows))
        UpdateCustomLightVolume();
}

void Tolva_ClientContainerInstance_Projector::SetStrobe(bool bOn)
{
    // Recorded before the early return, so the state is remembered even without a photon and
    // UpdateRenderObject can apply it later.
    SetFlag(kuFlagStrobeOn, bOn);
    Tolva_Container_Projector_Param const& p = GetParam();
    if (!(p.m_uFlags & kuParamStrobeFade) || !m_xPhoton.Get())
        return;
    Tolva_Photon& x = *m_xPhoton.Get();
    x.m_bFarFadeEnabled = bOn;
    // Off zeroes the fade and drops the shadow flags; on brings the values back from the
    // definition, so nothing has to be saved in between.
    x.m_fFarFadeStart = bOn ? p.m_fFadeDistance : 0.0f;
    x.m_fFarFadeLength = bOn ? p.m_fFadeLength : 0.0f;
    x.m_uShadowFlags = bOn ? GetShadowParam().m_uFlags : 0u;
    x.m_fShadowStrength = bOn ? GetShadowParam().m_fStrength : 1.0f;
    LL::MarkChanged(x);
}

// Graph outputs used here: 0 is intensity, 1 to 3 the tint, 4 the cone scale. Results are computed
// from the definition and not from the photon's current values, so repeated calls do not compound.
// If the collection yields no output, the photon keeps its last values.
void Tolva_ClientContainerInstance_Projector::UpdateFromGraphColour(Tolva_Photon& rxPhoton)
{
    Tolva_Container_Projector_Param const& p = GetParam();
    if (!(p.m_uFlags & (kuParamGraphTint | kuParamGraphCone | kuParamGraphIntensity)) || !GetParentCollection())
        return;
    Tolva_Container_GraphColour_Output xOut;
    if (!GetGraphColourFromCollection(xOut))
        return;
    float const* const af = xOut.m_afValues;
    if (p.m_uFlags & kuParamGraphTint)
        LL::SetValue(rxPhoton, rxPhoton.m_xColour, LL::Multiply(p.m_xColour, Tolva_Vector_3(af[1], af[2], af[3])));
    if (p.m_uFlags & kuParamGraphIntensity)
        LL::SetValue(rxPhoton, rxPhoton.m_fProjectorIntensity, af[0]);
    if (p.m_uFlags & kuParamGraphCone)
    {
        // An output of 0.5 on a field of view of 60 gives 30. The small tolerance below saves
        // rebuilding the vertices for changes too slight to matter.
        float const fAngle = std::clamp(af[4] * p.m_fFieldOfView, 0.0f, Tolva_ContainerLight::kfMaxConeAngle);
        if (std::fabs(fAngle - rxPhoton.m_fFieldOfView) > 0.001f)
        {
            rxPhoton.m_fFieldOfView = fAngle;
            LL::MarkChanged(rxPhoton);
            if (rxPhoton.HasFlag(Tolva_Photon::kuFrustumFalloff))
                rxPhoton.SetAngularFalloff(af[4] * p.m_fInnerAngle, fAngle);
            rxPhoton.UpdateVertices();
            // UpdateCustomLightVolume works on the part's own photon, so it is skipped if the
            // caller passed a different one.
            if (HasFlag(kuFlagVolumeFollows) && &rxPhoton == m_xPhoton.Get())
                UpdateCustomLightVolume();
        }
    }
}

// ---------------------------------------------------------------- photon

void Tolva_ClientContainerInstance_Photon::CreateRenderObject()
{
    bool const bGraph = (GetParam().m_uFlags & (kuParamGraphTint | kuParamGraphRange | kuParamGraphIntensity)) != 0;
    CreatePhoton(bGraph);
}

// Fits a box to the part of the light's sphere on its own side of the plane; false if the sphere
// does not reach the plane. The position is a parameter because UpdateRenderObject calls this
// before it stores the new one in the photon.
bool Tolva_ClientContainerInstance_Photon::SetLightVolumeFromPlane(Tolva_Photon& rxPhoton, float fRadius, Tolva_Vector_3 const& rxPosition,
                                                                   Tolva_Vector_3 const& rxNormal, float fDistance)
{
    float const fSide = rxPosition.Dot(rxNormal) - fDistance;
    if (fRadius < std::fabs(fSide))
        return false;
    // Offsets run against the normal. With radius 10 and the light 3 above the plane they are -10
    // and 3: the centre lies 3.5 above the light and the half depth is 6.5, so the box reaches
    // from the plane to 10 above the light. Below the plane the two ends swap roles, so the normal
    // needs no flip.
    float const fLow = fSide >= 0.0f ? -fRadius : fSide;
    float const fHigh = fSide >= 0.0f ? fSide : fRadius;
    Tolva_Vector_3 const xCentre = rxPosition - rxNormal * ((fLow + fHigh) * 0.5f);
    Tolva_Vector_3 const xHalf(fRadius, (fHigh - fLow) * 0.5f, fRadius);
    rxPhoton.SetCustomLightVolume(Tolva_Bounding_Box(xCentre - xHalf, xCentre + xHalf));
    Tolva_Matrix_3x3 xOrientation;
    Tolva_Maths::OrientationFromNormal(xOrientation, rxNormal);
    rxPhoton.SetCustomLightVolumeOrient(Tolva_Quat(xOrientation));
    return true;
}

// Carries the definition's box, given relative to the light, into the world. The photon is not
// checked here, so callers must have done that.
void Tolva_ClientContainerInstance_Photon::PlaceOwnVolume(Tolva_Vector_3 const& rxPosition, Tolva_Matrix_3x3 const& rxOrientation)
{
    Tolva_Container_Photon_Param const& p = GetParam();
    Tolva_Vector_3 const xCentre = p.m_xCustomVolume.GetCentre();
    Tolva_Vector_3 const xHalf = (p.m_xCustomVolume.GetMax() - p.m_xCustomVolume.GetMin()) * 0.5f;
    // Only the centre is rotated; the half sizes stay as they are because the turn goes into the
    // orientation, where the box's own rotation applies first and the light's second.
    Tolva_Vector_3 const xMoved = rxPosition + rxOrientation * xCentre;
    m_xPhoton.Get()->SetCustomLightVolume(Tolva_Bounding_Box(xMoved - xHalf, xMoved + xHalf));
    m_xPhoton.Get()->SetCustomLightVolumeOrient(Tolva_Quat(rxOrientation) * p.m_xCustomVolumeRotation);
}

void Tolva_ClientContainerInstance_Photon::UpdateRenderObject(Tolva_Vector_3 const& rxPosition, Tolva_Matrix_3x3 const& rxOrientation)
{
    if (!m_xPhoton.Get())
        return;
    Tolva_Photon& x = *m_xPhoton.Get();
    Tolva_Container_Photon_Param const& p = GetParam();
    // Switched on without regard to the strobe; the SetStrobe call near the end switches it off
    // again if needed.
    x.SetAsActive(true);
    LL::SetOption(x, Tolva_Photon::kuParallel, false);
    x.m_xColour = p.m_xColour;
    LL::SetValue(x, x.m_fNearDistance, 0.0f);
    LL::SetValue(x, x.m_fRange, p.m_fRange);

    SetFlag(kuFlagVolumeFollows, false);
    Tolva_ClientEntity_Container::LightVolume const* const pxVolume = LL::OwnerVolume(GetOwnerGuid());
    // The owner's volume takes precedence over the definition's own. That holds for a plane out of
    // reach as well: the option is then off and the own volume is not used instead.
    if (pxVolume && pxVolume->m_uKind == 1)
        LL::SetOption(x, Tolva_Photon::kuCustomVolume,
                      SetLightVolumeFromPlane(x, p.m_fRange, rxPosition, pxVolume->m_xNormal, pxVolume->m_fDistance));
    else if (pxVolume && pxVolume->m_uKind == 2)
    {
        x.SetCustomLightVolume(pxVolume->m_xBox);
        x.SetCustomLightVolumeOrient(pxVolume->m_xOrientation);
        LL::SetOption(x, Tolva_Photon::kuCustomVolume, true);
    }
    else if (p.m_uFlags & kuParamOwnVolume)
    {
        PlaceOwnVolume(rxPosition, rxOrientation);
        SetFlag(kuFlagVolumeFollows, true);
        LL::SetOption(x, Tolva_Photon::kuCustomVolume, true);
    }
    else
        LL::SetOption(x, Tolva_Photon::kuCustomVolume, false);

    if (p.m_uFlags & kuParamCone)
    {
        LL::SetOption(x, Tolva_Photon::kuAngularFalloff, true);
        x.SetAngularFalloff(p.m_fInnerAngle, p.m_fOuterAngle);
        LL::SetValue(x, x.m_fFieldOfView, p.m_fOuterAngle);
    }
    else
        LL::SetOption(x, Tolva_Photon::kuAngularFalloff, false);

    x.m_iCubeTexture = Tolva_Texture_Management::GetIndexFromHashID(p.m_uTextureHash);
    x.m_iSecondCubeTexture = Tolva_Texture_Management::GetIndexFromHashID(p.m_uSecondTextureHash);
    x.m_fOmniTextureParameter = p.m_fLightValue;
    x.m_fFalloffExponent = p.m_fFalloffExponent;
    x.m_fFalloffScale = Tolva_ContainerLight::FalloffScale(p.m_fFullIntensityFraction);
    x.m_fFarFadeStart = p.m_fFadeDistance;
    x.m_fFarFadeLength = p.m_fFadeLength;
    x.m_bFarFadeEnabled = true;
    x.m_uShadowFlags = GetShadowParam().m_uFlags;
    x.m_fShadowStrength = GetShadowParam().m_fStrength;

    if (LL::HasMoved(x.m_xPosition, rxPosition))
    {
        x.m_xPosition = rxPosition;
        LL::MarkChanged(x);
    }
    x.SetOrientation(rxOrientation);
    // Must come after SetAsActive(true) and the fade settings, so that an unlit strobe stays dark
    // through an update.
    if (!HasFlag(kuFlagStrobeOn))
        SetStrobe(false);
    LL::SetOption(x, Tolva_Photon::kuLightFactorOff, (p.m_uFlags & kuParamLightFactorOff) != 0);
}

void Tolva_ClientContainerInstance_Photon::PlaceRenderObject(Tolva_Vector_3 const& rxPosition, Tolva_Matrix_3x3 const& rxOrientation)
{
    if (!m_xPhoton.Get())
        return;
    Tolva_Photon& x = *m_xPhoton.Get();
    bool const bMoved = LL::HasMoved(x.m_xPosition, rxPosition);
    bool const bTurned = LL::HasTurned(x.m_xOrientation, rxOrientation);
    if (bMoved)
    {
        x.m_xPosition = rxPosition;
        LL::MarkChanged(x);
    }
    if (bTurned)
        x.SetOrientation(rxOrientation);
    // The definition's bit alone is not enough: the owner's volume may have taken precedence in
    // the last update, and the follow flag tells that the own volume is really in use.
    if ((bMoved || bTurned) && (GetParam().m_uFlags & kuParamOwnVolume) && HasFlag(kuFlagVolumeFollows))
        PlaceOwnVolume(rxPosition, rxOrientation);
}

void Tolva_ClientContainerInstance_Photon::SetStrobe(bool bOn)
{
    SetFlag(kuFlagStrobeOn, bOn);
    // Lights without the switch option only remember the state and stay active.
    if ((GetParam().m_uFlags & kuParamStrobeSwitch) && m_xPhoton.Get())
        m_xPhoton.Get()->SetAsActive(bOn);
}

void Tolva_ClientContainerInstance_Photon::UpdateFromGraphColour(Tolva_Photon& rxPhoton)
{
    Tolva_Container_Photon_Param const& p = GetParam();
    if (!(p.m_uFlags & (kuParamGraphTint | kuParamGraphRange | kuParamGraphIntensity)) || !GetParentCollection())
        return;
    Tolva_Container_GraphColour_Output xOut;
    if (!GetGraphColourFromCollection(xOut))
        return;
    float const* const af = xOut.m_afValues;
    if (p.m_uFlags & kuParamGraphRange)
    {
        // Scaled from the definition's range: 20 with an output of 0.5 gives 10, however often
        // this runs.
        LL::SetValue(rxPhoton, rxPhoton.m_fRange, p.m_fRange * af[4]);
        LL::SetValue(rxPhoton, rxPhoton.m_fNearDistance, 0.0f);
    }
    if (p.m_uFlags & (kuParamGraphTint | kuParamGraphIntensity))
    {
        // Intensity is folded into the colour here, where the projector has a separate field.
        // Colour (1, 0.5, 0) with intensity 2 and tint (0.5, 1, 1) becomes (2, 1, 0) and then (1,
        // 1, 0).
        float const fScale = (p.m_uFlags & kuParamGraphIntensity) ? af[0] : 1.0f;
        Tolva_Vector_3 xColour = p.m_xColour * fScale;
        if (p.m_uFlags & kuParamGraphTint)
            xColour = LL::Multiply(xColour, Tolva_Vector_3(af[1], af[2], af[3]));
        LL::SetValue(rxPhoton, rxPhoton.m_xColour, xColour);
    }
}
