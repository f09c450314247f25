#include "Project/Kovo/Behaviour/BehaviourTypes/BT/Actions/Kovo_Behaviour_BTA_FollowActor.h"

#include "Project/Kovo/Behaviour/BehaviourParamsTypes/BT/Actions/Kovo_BehaviourParams_BTA_Movement.h"
#include "Project/Kovo/Behaviour/BehaviourTypes/BT/Actions/Kovo_Behaviour_BTA_Movement.h"
#include "Project/Kovo/Behaviour/BehaviourTypes/Movement/Kovo_Behaviour_Movement.h"
#include "Project/Kovo/Core/Kovo_Brain.h"
#include "Tolva/Independent/AI/Tolva_Navigation_Functors.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Stream.h"
#include "Tolva/Independent/Core/Tolva_Any_Type_Values.h"
#include "Tolva/Independent/Core/Tolva_RecordReader.h"
#include "Tolva/Independent/Entity/Tolva_Entity_Server.h"

#include <algorithm>

namespace Kovo_Behaviour_BTA_FollowActor_Local
{
namespace
{
constexpr float kfDefaultMinimum = 5.0f;
constexpr float kfDefaultMaximum = 10.0f;
constexpr float kfLookBelowTarget = 1.5f;
constexpr float kfRepathTime = 1.0f;
constexpr float kfRepathDistanceSqd = 1.0f;

// The functor of a kind from the brain, given the brain's test parameters;
// null when the brain makes none of that kind.
template <class TFunctor>
TFunctor* MakeFunctor(Kovo_Brain& rxBrain, int iKind)
{
    Tolva_Navigation::NavigationFunctor* pxFunctor = rxBrain.CreateNavigationFunctor(iKind);
    if (!pxFunctor)
        return nullptr;
    if (!pxFunctor->IsBaseOrDerivativeOf(iKind))
    {
        rxBrain.DestroyNavigationFunctor(pxFunctor);
        return nullptr;
    }
    pxFunctor->SetTestParams(rxBrain.GetTestParams().Clone());
    pxFunctor->SetAPParams(rxBrain.GetAPParams().Clone());
    return static_cast<TFunctor*>(pxFunctor);
}
} // namespace
} // namespace Kovo_Behaviour_BTA_FollowActor_Local

void Kovo_Behaviour_BTA_FollowActor::SetGuidToFollow(unsigned int uGuid)
{
    m_uGuidToFollow = uGuid;
    OnNewTargetActor();
}

void Kovo_Behaviour_BTA_FollowActor::OnNewTargetActor()
{
    SwitchToState(STATE_WAIT);
}

Kovo_Behaviour_Movement* Kovo_Behaviour_BTA_FollowActor::CreateMovementBehaviour()
{
    return Kovo_Behaviour_BTA_MovementChild::Create(*this);
}

Kovo_Behaviour_Movement* Kovo_Behaviour_BTA_FollowActor::GetMovementBehaviour() const
{
    return Kovo_Behaviour_BTA_MovementChild::Get(*this);
}

void Kovo_Behaviour_BTA_FollowActor::SetRadii(float fMinimum, float fMaximum)
{
    m_fMinimumDistanceSqd = fMinimum * fMinimum;
    m_fMaximumDistanceSqd = fMaximum * fMaximum;
    m_fPreferredDistance = fMinimum + (fMaximum - fMinimum) * (0.3f + 0.4f * Kovo_Behaviour_BTA_MovementChild::Draw(*this));
    m_fTolerance = (fMaximum - fMinimum) * 0.1f;
}

void Kovo_Behaviour_BTA_FollowActor::UpdateRadii()
{
    auto const* pxRecord = GetParamsAs<Kovo_BehaviourParams_BTA_FollowActor>();
    float fMinimum = 0.0f, fMaximum = 0.0f;
    if (pxRecord && Resolve(pxRecord->m_xMinimumDistance, fMinimum) && Resolve(pxRecord->m_xMaximumDistance, fMaximum))
        SetRadii(fMinimum, fMaximum);
}

int Kovo_Behaviour_BTA_FollowActor::GetRangeBand(float fDistanceSqd) const
{
    float const fInner = m_fPreferredDistance - m_fTolerance;
    float const fOuter = m_fPreferredDistance + m_fTolerance;
    if (fDistanceSqd < m_fMinimumDistanceSqd)
        return 0;
    if (fDistanceSqd < fInner * fInner)
        return 1;
    if (fDistanceSqd < fOuter * fOuter)
        return 2;
    if (fDistanceSqd < m_fMaximumDistanceSqd)
        return 3;
    return 4;
}

int Kovo_Behaviour_BTA_FollowActor::UpdateRange(Tolva_Vector_3 const& rxTarget)
{
    float fDistanceSqd = 0.0f;
    if (m_iState == STATE_MOVE_TO_TARGET)
    {
        Kovo_Behaviour_Movement const* pxChild = GetMovementBehaviour();
        if (!pxChild)
        {
            Finish(true);
            return 0;
        }
        float const fRemaining = pxChild->GetPathRemainingLength();
        fDistanceSqd = fRemaining * fRemaining;
    }
    else
    {
        Tolva_Vector_3 xOwner;
        GetBrain().GetPosition(xOwner, 0);
        fDistanceSqd = (rxTarget - xOwner).MagnitudeSqd();
    }
    m_iRangeBand = GetRangeBand(fDistanceSqd);
    return m_iRangeBand;
}

bool Kovo_Behaviour_BTA_FollowActor::GetTargetFollowPosition(Tolva_Vector_3& rxPosition)
{
    rxPosition = Tolva_Vector_3();
    auto const* pxRecord = GetParamsAs<Kovo_BehaviourParams_BTA_FollowActor>();
    if (!pxRecord)
        return false;
    Tolva_GuidAndUserData xActor;
    if (!Resolve(pxRecord->m_xActorToFollow, xActor))
        return false;
    m_uGuidToFollow = xActor.m_uGuid;
    Tolva_Entity* pxEntity = Tolva_Entity_Server::s_xList.FindEntity(m_uGuidToFollow, true);
    Tolva_Any_Type xValue;
    if (!pxEntity || !pxEntity->GetProperty(kuPositionProperty, xValue, Tolva_Any_Type()))
        return false;
    Tolva_Vector_3 const* pxPosition = xValue.GetValuePointer<Tolva_Vector_3>();
    if (!pxPosition)
        return false;
    rxPosition = *pxPosition;
    return true;
}

bool Kovo_Behaviour_BTA_FollowActor::GetTargetLookAtPosition(Tolva_Vector_3& rxPosition)
{
    if (!GetTargetFollowPosition(rxPosition))
        return false;
    rxPosition.y -= Kovo_Behaviour_BTA_FollowActor_Local::kfLookBelowTarget;
    return true;
}

bool Kovo_Behaviour_BTA_FollowActor::Activate()
{
    using namespace Kovo_Behaviour_BTA_FollowActor_Local;
    if (!Kovo_Behaviour_BTA_Base::Activate())
        return false;
    bool bComplete = CreateMovementBehaviour() != nullptr;
    float fMinimum = kfDefaultMinimum, fMaximum = kfDefaultMaximum;
    if (auto const* pxRecord = GetParamsAs<Kovo_BehaviourParams_BTA_FollowActor>())
    {
        if (m_uGuidToFollow == TOLVA_GUID_NONE)
        {
            Tolva_GuidAndUserData xActor;
            if (Resolve(pxRecord->m_xActorToFollow, xActor))
            {
                m_uGuidToFollow = xActor.m_uGuid;
                OnNewTargetActor();
            }
            else
                bComplete = false;
        }
        if (!Resolve(pxRecord->m_xMinimumDistance, fMinimum))
        {
            fMinimum = kfDefaultMinimum;
            bComplete = false;
        }
        if (!Resolve(pxRecord->m_xMaximumDistance, fMaximum))
        {
            fMaximum = kfDefaultMaximum;
            bComplete = false;
        }
    }
    else if (m_uGuidToFollow == TOLVA_GUID_NONE)
        bComplete = false;
    SetRadii(fMinimum, fMaximum);
    if (bComplete && FindInitialPath())
        return true;
    Finish(true);
    return false;
}

bool Kovo_Behaviour_BTA_FollowActor::FindInitialPath()
{
    Tolva_Vector_3 xTarget;
    if (!GetTargetFollowPosition(xTarget))
        return false;
    int const iBand = UpdateRange(xTarget);
    SwitchToState(iBand == 0 ? STATE_BACK_OFF : iBand == 4 ? STATE_PATH_TO_TARGET : STATE_REPOSITION);
    return true;
}

bool Kovo_Behaviour_BTA_FollowActor::Reposition(Tolva_Vector_3 const& rxTarget)
{
    using namespace Kovo_Behaviour_BTA_FollowActor_Local;
    Kovo_Brain& rxBrain = GetBrain();
    Tolva_Vector_3 xDirection(2.0f * Kovo_Behaviour_BTA_MovementChild::Draw(*this) - 1.0f, 0.0f,
                              2.0f * Kovo_Behaviour_BTA_MovementChild::Draw(*this) - 1.0f);
    xDirection.Normalise();
    auto* pxSearch = MakeFunctor<Tolva_Navigation::InDirectionToIdealFunctor>(rxBrain, kiInDirectionToIdealType);
    if (!pxSearch)
        return false;
    float const fPreferredSqd = m_fPreferredDistance * m_fPreferredDistance;
    pxSearch->SetStartPosition(rxTarget);
    pxSearch->m_xDirection = xDirection;
    pxSearch->m_fMaxDistanceSqd = (1.5f * m_fPreferredDistance) * (1.5f * m_fPreferredDistance);
    pxSearch->m_fIdealDistanceSqd = fPreferredSqd;
    pxSearch->Search();
    bool bMoving = false;
    if (pxSearch->m_usFoundWaypoint != Tolva_Navigation::kusNoWaypoint)
    {
        auto* pxPath = MakeFunctor<Tolva_Navigation::FromToWithRangePathFindFunctor>(rxBrain, kiFromToWithRangeType);
        Kovo_Behaviour_Movement* pxChild = GetMovementBehaviour();
        if (pxPath && pxChild)
        {
            Tolva_Vector_3 xOwner;
            rxBrain.GetPosition(xOwner, 0);
            pxPath->Tolva_Navigation::FromToPathFindFunctor::SetFromToPos(xOwner, pxSearch->m_xResultPosition);
            pxPath->m_xRangeCentre = rxTarget;
            pxPath->m_fRangeSqd = fPreferredSqd;
            bMoving = pxChild->FindPath(pxPath, nullptr);
        }
        rxBrain.DestroyNavigationFunctor(pxPath);
    }
    rxBrain.DestroyNavigationFunctor(pxSearch);
    return bMoving;
}

void Kovo_Behaviour_BTA_FollowActor::SwitchToState(int iState)
{
    Kovo_Behaviour_Movement* pxChild = GetMovementBehaviour();
    if (!pxChild)
    {
        Finish(true);
        return;
    }
    m_iState = iState;
    m_fStateTimer = 0.0f;
    switch (iState)
    {
    case STATE_WAIT:
        m_fStateTimer = 5.0f + 10.0f * Kovo_Behaviour_BTA_MovementChild::Draw(*this);
        return;
    case STATE_PATH_TO_TARGET:
    {
        GetTargetFollowPosition(m_xLastPathTarget);
        int const iResult = pxChild->AsynchFindPathTo(m_xLastPathTarget, false);
        if (iResult == 0)
            Finish(true);
        else if (iResult == 1)
            SwitchToState(STATE_MOVE_TO_TARGET);
        return;
    }
    case STATE_MOVE_TO_TARGET:
        BeginMovement();
        return;
    case STATE_BACK_OFF:
        GetTargetFollowPosition(m_xLastPathTarget);
        if (!pxChild->FindPathAwayFrom(m_xLastPathTarget, m_fPreferredDistance))
            Finish(true);
        else
            BeginMovement();
        return;
    case STATE_REPOSITION:
    {
        Tolva_Vector_3 xTarget;
        GetTargetFollowPosition(xTarget);
        if (Reposition(xTarget))
            BeginMovement();
        else
            SwitchToState(STATE_WAIT);
        return;
    }
    default:
        return;
    }
}

void Kovo_Behaviour_BTA_FollowActor::BeginMovement()
{
    if (Kovo_Behaviour_Movement* pxChild = GetMovementBehaviour())
    {
        pxChild->SetSpeed(DetermineMovementSpeed());
        pxChild->StartPathTraversal();
    }
}

float Kovo_Behaviour_BTA_FollowActor::DetermineMovementSpeed() const
{
    Kovo_Behaviour_Movement const* pxChild = GetMovementBehaviour();
    if (!pxChild)
        return 0.0f;
    if (m_iState == STATE_MOVE_TO_TARGET || m_iState == STATE_BACK_OFF)
        return std::clamp(pxChild->GetPathRemainingLength() * 0.1f, 0.25f, 1.0f);
    return m_iState == STATE_REPOSITION ? 0.25f : 0.0f;
}

void Kovo_Behaviour_BTA_FollowActor::PerFrameUpdate(float fTimeStep)
{
    using namespace Kovo_Behaviour_BTA_FollowActor_Local;
    Kovo_Behaviour_Movement* pxChild = GetMovementBehaviour();
    Tolva_Vector_3 xTarget;
    if (!pxChild || !GetTargetFollowPosition(xTarget))
    {
        Finish(true);
        return;
    }
    UpdateRadii();
    int const iBand = UpdateRange(xTarget);
    bool const bCanStop = pxChild->DoCanBeTerminated();
    bool const bTargetMoved = (xTarget - m_xLastPathTarget).MagnitudeSqd() >= kfRepathDistanceSqd;
    switch (m_iState)
    {
    case STATE_WAIT:
    {
        m_fStateTimer -= fTimeStep;
        if (iBand == 4)
            SwitchToState(STATE_PATH_TO_TARGET);
        else if (iBand == 0)
            SwitchToState(STATE_BACK_OFF);
        else if (m_fStateTimer <= 0.0f)
            SwitchToState(STATE_REPOSITION);
        else
        {
            Tolva_Vector_3 xLookAt = xTarget;
            xLookAt.y -= kfLookBelowTarget;
            GetBrain().SetLookPosition(xLookAt, Kovo_Brain::SetParams{false, kuLookContext});
        }
        return;
    }
    case STATE_PATH_TO_TARGET:
    {
        int const iStatus = pxChild->GetSearchStatus();
        if (iStatus == 0)
            Finish(true);
        else if (iStatus == 1)
            SwitchToState(STATE_MOVE_TO_TARGET);
        return;
    }
    case STATE_MOVE_TO_TARGET:
    case STATE_BACK_OFF:
    {
        bool const bMovingTo = m_iState == STATE_MOVE_TO_TARGET;
        m_fStateTimer += fTimeStep;
        if (pxChild->HasFailed())
            Finish(true);
        else if (bCanStop && (iBand == 2 || pxChild->IsFinished()))
            SwitchToState(STATE_WAIT);
        else if (bCanStop && bMovingTo && iBand == 0)
            SwitchToState(STATE_BACK_OFF);
        else if (bCanStop && !bMovingTo && iBand == 4)
            SwitchToState(STATE_PATH_TO_TARGET);
        else if (bCanStop && m_fStateTimer > kfRepathTime && bTargetMoved)
            SwitchToState(bMovingTo ? STATE_PATH_TO_TARGET : STATE_BACK_OFF);
        else
            pxChild->SetSpeed(DetermineMovementSpeed());
        return;
    }
    case STATE_REPOSITION:
        if (bCanStop && iBand == 0)
            SwitchToState(STATE_BACK_OFF);
        else if (bCanStop && iBand == 4)
            SwitchToState(STATE_PATH_TO_TARGET);
        else if (pxChild->HasFailed())
            Finish(true);
        else if (pxChild->IsFinished())
            SwitchToState(STATE_WAIT);
        return;
    default:
        m_uGuidToFollow = TOLVA_GUID_NONE;
        return;
    }
}

void Kovo_Behaviour_BTA_FollowActor::Deactivate()
{
    Kovo_Behaviour_BTA_MovementChild::Destroy(*this);
    Kovo_Behaviour_BTA_Base::Deactivate();
    m_iState = STATE_WAIT;
    m_uGuidToFollow = TOLVA_GUID_NONE;
}

bool Kovo_Behaviour_BTA_FollowActor::ReadFromChunkStream(Tolva_Chunk_Stream& rxStream)
{
    unsigned int uVersion = 0;
    if (ReadStart const eStart = StartActionRecord(rxStream, kuRecordVersion, uVersion); eStart != READ_ON)
        return eStart == READ_SKIP;
    Tolva_RecordReader xIn(rxStream);
    unsigned int uGuid = 0;
    float fMinimumSqd = 0.0f, fMaximumSqd = 0.0f, fPreferred = 0.0f, fTimer = 0.0f;
    if (uVersion == 2 && !xIn.Read(uGuid))
        return false;
    if (uVersion == 1)
    {
        Kovo_MetaValue xDropped;
        if (!xDropped.ReadFromRecord(xIn) || !xDropped.ReadFromRecord(xIn) || !xDropped.ReadFromRecord(xIn))
            return false;
    }
    if (!xIn.Read(fMinimumSqd) || !xIn.Read(fMaximumSqd) || !xIn.Read(fPreferred) || !xIn.Read(fTimer))
        return false;
    if (uVersion <= 1 && !xIn.Read(uGuid))
        return false;
    m_uGuidToFollow = uGuid;
    m_fMinimumDistanceSqd = fMinimumSqd;
    m_fMaximumDistanceSqd = fMaximumSqd;
    m_fPreferredDistance = fPreferred;
    m_fStateTimer = fTimer;
    return true;
}

void Kovo_Behaviour_BTA_FollowActor::WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const
{
    WriteActionRecord(rxStream, kuRecordVersion);
    rxStream << m_uGuidToFollow << m_fMinimumDistanceSqd << m_fMaximumDistanceSqd << m_fPreferredDistance << m_fStateTimer;
}
