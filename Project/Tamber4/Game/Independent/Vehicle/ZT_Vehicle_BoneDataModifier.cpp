#include "Project/Tamber4/Game/Independent/Vehicle/ZT_Vehicle_BoneDataModifier.h"

#include "Project/Tamber4/Game/Independent/Core/ZT_LOS.h"
#include "Project/Tamber4/Game/Independent/Entity/Vehicle/ZT_ClientEntity_Vehicle.h"
#include "Tolva/Independent/Animation/Tolva_Animation.h"
#include "Tolva/Independent/Animation/Tolva_Hierarchy_Skin.h"
#include "Tolva/Independent/Animation/Tolva_Hierarchy_Tween.h"
#include "Tolva/Independent/Camera/Tolva_Camera.h"
#include "Tolva/Independent/Core/Tolva_Timers.h"
#include "Tolva/Independent/Interface/Tolva_CommandConsole.h"

#include <algorithm>
#include <atomic>
#include <cmath>

namespace ZT_Vehicle_BoneDataModifier_Local
{
namespace
{
std::atomic<unsigned long long> s_uGroundRays{0};
constexpr float kfMaxTrackedMoveSqd = 100.0f;
constexpr float kfFallRate = 2.5f;

float Clamp(float f, float fLow, float fHigh) { return f < fLow ? fLow : (f > fHigh ? fHigh : f); }
} // namespace
} // namespace ZT_Vehicle_BoneDataModifier_Local

ZT_Vehicle_BoneDataModifier::ZT_Vehicle_BoneDataModifier(ZT_ClientEntity_Vehicle const& rxVehicle, Tolva_Animation* pxAnimation)
    : Tolva_Animation_BoneDataModifier(pxAnimation, kuRegistrationValue, kuRegistrationValue), m_rxVehicle(rxVehicle)
{
}

unsigned long long ZT_Vehicle_BoneDataModifier::GetNumGroundRays() { return ZT_Vehicle_BoneDataModifier_Local::s_uGroundRays.load(); }

bool ZT_Vehicle_BoneDataModifier::DoLOSTest(Tolva_Vector_3 const& xPoint, float& rfOut) const
{
    using namespace ZT_Vehicle_BoneDataModifier_Local;
    Tolva_CameraData const& rxCamera = Tolva_Camera::GetCurrentCamera();
    float const fFov = 2.0f * rxCamera.m_fHalfVerticalFOV;
    Tolva_Vector_3 const xToCamera = rxCamera.m_xPosition - xPoint;
    // A field of view of 0 would make every distance near: such a camera sees nothing.
    if (!(fFov > 0.0f) || xToCamera.MagnitudeSqd() >= kfDistanceFovScale / fFov)
    {
        rfOut = 0.0f;
        return true;
    }
    Tolva_Vector_3 const xUp = m_rxVehicle.GetCurrentOrientation().GetColumn(1);
    float const fHeight = xUp.Dot(m_rxVehicle.GetCurrentPosition() - xPoint);
    Tolva_LOS_InputData xRay;
    xRay.Initialise(Tolva_Vector_3(xPoint.x, xPoint.y - fHeight, xPoint.z), xUp, m_rxVehicle.GetGuid(), 2.0f * fHeight + 1.0f, false,
                    kuRayExcludeMask);
    xRay.uFlags = kuRayFlags;
    Tolva_LOS_OutputData xHit;
    xHit.Reset(xRay.fReach);
    ZT_LOS::TestAgainstAlmostEverything(&xRay, &xHit);
    s_uGroundRays.fetch_add(1, std::memory_order_relaxed);
    rfOut = Clamp(xHit.fHitDistance - 2.0f * fHeight, -m_fDownLimit, m_fUpLimit);
    return true;
}

bool ZT_Vehicle_BoneDataModifier::DoBoneLOSTest(int iBone, float& rfOut) const
{
    Tolva_Vector_3 xPosition;
    Tolva_Animation const* const pxAnimation = GetAnimation();
    return pxAnimation && pxAnimation->GetBoneLocation(iBone, &xPosition, nullptr, true) && DoLOSTest(xPosition, rfOut);
}

bool ZT_Vehicle_BoneDataModifier::DoMarkerLOSTest(unsigned int uMarker, float& rfOut) const
{
    Tolva_Vector_3 xPosition;
    Tolva_Animation const* const pxAnimation = GetAnimation();
    return pxAnimation && pxAnimation->GetMarkerPositionInWorldSpace(uMarker, xPosition) && DoLOSTest(xPosition, rfOut);
}

// -- Tracks -------------------------------------------------------------------------

ZT_Vehicle_BoneDataModifier_Tracks::ZT_Vehicle_BoneDataModifier_Tracks(ZT_ClientEntity_Vehicle const& rxVehicle, Tolva_Animation* pxAnimation)
    : ZT_Vehicle_BoneDataModifier(rxVehicle, pxAnimation)
{
}

ZT_Vehicle_BoneDataModifier_Tracks::~ZT_Vehicle_BoneDataModifier_Tracks() = default;

bool ZT_Vehicle_BoneDataModifier_Tracks::AddSingleWheel(int iBone)
{
    Tolva_Animation const* const pxAnimation = GetAnimation();
    Tolva_Hierarchy_Skin const* const pxSkin = pxAnimation ? pxAnimation->GetSkin() : nullptr;
    if (iBone < 0 || !pxSkin || iBone >= pxSkin->m_iNumBones)
    {
        Tolva_CommandConsole::Printf("Vehicle %u: track wheel bone %d refused (the skin has %d bones)\n", GetVehicle().GetGuid(), iBone,
                                     pxSkin ? pxSkin->m_iNumBones : 0);
        return false;
    }
    m_apxElements.push_back(std::make_unique<ZT_Vehicle_BoneDataModifier_TracksSingleWheel>(*this, iBone));
    m_iLowestBone = std::min(m_iLowestBone, iBone);
    m_iHighestBone = std::max(m_iHighestBone, iBone);
    return true;
}

void ZT_Vehicle_BoneDataModifier_Tracks::UpdateBoneData(int iFirst, int iLast)
{
    if (m_apxElements.empty() || iLast < m_iLowestBone || iFirst > m_iHighestBone)
        return;
    unsigned int const uParity = Tolva_Timers::GetFrameNumber() & 1u;
    size_t const uCount = m_apxElements.size();
    for (size_t u = 0; u < uCount; ++u)
        m_apxElements[u]->UpdateGroundPosition((u & 1u) == uParity);
    for (size_t u = 0; u < uCount; ++u)
        m_apxElements[u]->UpdateWheelPositions(u > 0 ? m_apxElements[u - 1].get() : nullptr, u + 1 < uCount ? m_apxElements[u + 1].get() : nullptr,
                                               GetOverrideIKSmoothing());
    for (size_t u = 0; u < uCount; ++u)
        m_apxElements[u]->ModifyBones(iFirst, iLast);
}

bool ZT_Blueprint_ParameterEnumerator_TrackWheels::Enumerate(unsigned int, unsigned int, Tolva_Value const& xValue)
{
    if (xValue.GetValueType() == Tolva_Value::VALUE_TYPE_INT && xValue.GetInt() >= 0)
        m_rxTracks.AddSingleWheel(xValue.GetInt());
    return true;
}

// -- One wheel ----------------------------------------------------------------------

void ZT_Vehicle_BoneDataModifier_TracksSingleWheel::UpdateGroundPosition(bool bDoGroundTest)
{
    using namespace ZT_Vehicle_BoneDataModifier_Local;
    Tolva_Animation const* const pxAnimation = m_rxTracks.GetAnimation();
    Tolva_Vector_3 xPosition;
    if (pxAnimation && pxAnimation->GetBoneLocation(m_iBone, &xPosition, nullptr, true))
    {
        // The wheel keeps its place on the ground while the body moves over it.
        if (m_bHasPrevious)
        {
            Tolva_Vector_3 const xMoved = xPosition - m_xPrevious;
            if (xMoved.MagnitudeSqd() < kfMaxTrackedMoveSqd)
            {
                float const fAlong = xMoved.Dot(m_rxTracks.GetVehicle().GetCurrentOrientation().GetColumn(1));
                m_fRawTarget -= fAlong;
                m_fCurrent -= fAlong;
            }
        }
        m_fRawTarget = Clamp(m_fRawTarget, -m_rxTracks.GetDownLimit(), m_rxTracks.GetUpLimit());
        m_fCurrent = Clamp(m_fCurrent, -m_rxTracks.GetDownLimit(), m_rxTracks.GetUpLimit());
        m_xPrevious = xPosition;
        m_bHasPrevious = true;
    }
    if (bDoGroundTest)
    {
        float fGround = 0.0f;
        m_fRawTarget = m_rxTracks.DoBoneLOSTest(m_iBone, fGround) ? fGround + m_rxTracks.GetExtraOffset() : 0.0f;
    }
}

void ZT_Vehicle_BoneDataModifier_TracksSingleWheel::UpdateWheelPositions(ZT_Vehicle_BoneDataModifier_TracksElement const* pxPrevious,
                                                                         ZT_Vehicle_BoneDataModifier_TracksElement const* pxNext, bool bSnap)
{
    using namespace ZT_Vehicle_BoneDataModifier_Local;
    float fSum = m_fRawTarget;
    float fTerms = 1.0f;
    if (pxPrevious)
    {
        fSum += pxPrevious->GetBackRawTargetYOffset();
        fTerms += 1.0f;
    }
    if (pxNext)
    {
        fSum += pxNext->GetFrontRawTargetYOffset();
        fTerms += 1.0f;
    }
    float const fAverage = fSum / fTerms;
    float const fTarget = std::fabs(fAverage) < std::fabs(m_fRawTarget) ? m_fRawTarget : fAverage;
    float const fDt = Tolva_Timers::GetFrameTime() * Tolva_Timers::GetGameTimeScale();
    float const fStep = fTarget > m_fCurrent ? fDt : kfFallRate * fDt;
    float const fGap = fTarget - m_fCurrent;
    if (bSnap || std::fabs(fGap) < fStep)
        m_fCurrent = fTarget;
    else
        m_fCurrent += fGap > 0.0f ? fStep : -fStep;
}

void ZT_Vehicle_BoneDataModifier_TracksSingleWheel::ModifyBones(int iFirst, int iLast)
{
    Tolva_Animation const* const pxAnimation = m_rxTracks.GetAnimation();
    Tolva_Hierarchy_Skin const* const pxSkin = pxAnimation ? pxAnimation->GetSkin() : nullptr;
    if (!pxSkin || m_iBone < iFirst || m_iBone > iLast || m_iBone >= pxSkin->m_iNumBones)
        return;
    Tolva_AnimationController_Group const* const pxRoot = pxAnimation->GetControllerData().GetRootGroup();
    Tolva_Hierarchy_Tween* const pxStore = pxRoot ? pxRoot->GetTweenStore() : nullptr;
    Tolva_Hierarchy_TweenStore_BoneData* const pxBones = pxStore ? pxStore->GetBoneData() : nullptr;
    if (!pxBones || static_cast<unsigned int>(m_iBone) >= pxStore->GetNumBones())
        return;
    Tolva_Vector_3 xModel;
    if (!pxAnimation->GetBoneLocation(m_iBone, &xModel, nullptr, false))
        return;
    xModel.y += m_fCurrent;
    // Into the parent's space; the parent's turn is taken as none.
    Tolva_Vector_3 xParent(0.0f, 0.0f, 0.0f);
    int const iParent = pxSkin->GetParentBoneIndex(m_iBone);
    if (iParent >= 0)
        pxAnimation->GetBoneLocation(iParent, &xParent, nullptr, false);
    Tolva_Hierarchy_TweenStore_BoneData& rxBone = pxBones[m_iBone];
    rxBone.m_afPosition[0] = xModel.x - xParent.x;
    rxBone.m_afPosition[1] = xModel.y - xParent.y;
    rxBone.m_afPosition[2] = xModel.z - xParent.z;
}
