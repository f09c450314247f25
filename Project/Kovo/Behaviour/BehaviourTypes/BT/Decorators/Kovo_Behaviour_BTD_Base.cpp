#include "Project/Kovo/Behaviour/BehaviourTypes/BT/Decorators/Kovo_Behaviour_BTD_Base.h"

#include "Project/Kovo/Behaviour/BehaviourParamsTypes/BT/Decorators/Kovo_BehaviourParams_BTD_Base.h"
#include "Tolva/Independent/Core/Tolva_Timers.h"

Kovo_Behaviour::CanRunResult Kovo_Behaviour_BTD_Base::CanRun()
{
    return GetFirstChild() ? GetFirstChild()->CanRun() : CANRUN_PASS;
}

void Kovo_Behaviour_BTD_Base::DoUpdate(float fTimeStep)
{
    if (!IsActive() || IsFinished())
        return;
    Kovo_Behaviour* pxChild = GetFirstChild();
    if (!pxChild)
    {
        Finish(true);
        return;
    }
    if (!pxChild->IsFinished())
        pxChild->DoUpdate(fTimeStep);
    Update(fTimeStep);
    if (pxChild->IsFinished() && !IsFinished())
        OnChildFinished(*pxChild, pxChild->HasFailed());
}

void Kovo_Behaviour_BTD_Base::OnChildFinished(Kovo_Behaviour&, bool bChildFailed)
{
    Finish(bChildFailed);
}

void Kovo_Behaviour_BTD_Loop::HandleParams(Kovo_BehaviourParams const* pxParams)
{
    Kovo_Behaviour_BTD_Base::HandleParams(pxParams);
    if (!pxParams || !pxParams->IsBaseOrDerivativeOf(Kovo_BehaviourParams_BTD_Loop::kuTypeID))
        return;
    Kovo_BehaviourParams_BTD_Loop const& rxRecord = *static_cast<Kovo_BehaviourParams_BTD_Loop const*>(pxParams);
    m_iLoopMode = rxRecord.m_iLoopMode;
    m_iStopOnChildResult = rxRecord.m_iStopOnChildResult;
    m_iLoopCount = rxRecord.m_iLoopCount;
    m_fDuration = rxRecord.m_fDuration;
}

bool Kovo_Behaviour_BTD_Loop::Activate()
{
    m_uIterations = 0;
    m_fElapsed = 0.0f;
    return Kovo_Behaviour_BTD_Base::Activate();
}

void Kovo_Behaviour_BTD_Loop::DoUpdate(float fTimeStep)
{
    if (!IsActive() || IsFinished())
        return;
    m_fElapsed += fTimeStep;
    if (m_iLoopMode == 1 && m_fElapsed >= m_fDuration)
    {
        Finish(false);
        return;
    }
    Kovo_Behaviour_BTD_Base::DoUpdate(fTimeStep);
}

void Kovo_Behaviour_BTD_Loop::OnChildFinished(Kovo_Behaviour& rxChild, bool bChildFailed)
{
    ++m_uIterations;
    if ((m_iStopOnChildResult == 0 && bChildFailed) || (m_iStopOnChildResult == 1 && !bChildFailed))
    {
        Finish(bChildFailed);
        return;
    }
    if (m_iLoopMode == 0 && m_iLoopCount > 0 && m_uIterations >= static_cast<unsigned int>(m_iLoopCount))
    {
        Finish(false);
        return;
    }
    rxChild.DoDeactivate();
    if (!rxChild.DoActivate())
        Finish(true);
}

float Kovo_Behaviour_BTD_Speed::GetSpeed() const
{
    Kovo_BehaviourParams const* pxParams = GetParams();
    if (!pxParams || !pxParams->IsBaseOrDerivativeOf(Kovo_BehaviourParams_BTD_Speed::kuTypeID))
        return 0.5f;
    Tolva_Any_Type xValue;
    if (!static_cast<Kovo_BehaviourParams_BTD_Speed const*>(pxParams)->m_xSpeed.ResolveToValue(*this, xValue, Tolva_Any_Type()))
        return 0.5f;
    float const* pfSpeed = xValue.GetValuePointer<float>();
    return pfSpeed ? *pfSpeed : 0.5f;
}

namespace Kovo_Behaviour_BTD_Base_Local
{
namespace
{
Kovo_BehaviourParams_BTD_TimerFilter const* GetFilterRecord(Kovo_Behaviour const& rxNode)
{
    Kovo_BehaviourParams const* pxParams = rxNode.GetParams();
    return pxParams && pxParams->IsBaseOrDerivativeOf(Kovo_BehaviourParams_BTD_TimerFilter::kuTypeID)
               ? static_cast<Kovo_BehaviourParams_BTD_TimerFilter const*>(pxParams)
               : nullptr;
}
} // namespace
} // namespace Kovo_Behaviour_BTD_Base_Local

Kovo_Behaviour::CanRunResult Kovo_Behaviour_BTD_TimerFilter::CanRun()
{
    if (Tolva_Timers::GetLocalScaledTime() < m_fNextAllowedTime)
        return CANRUN_NO;
    return Kovo_Behaviour_BTD_Base::CanRun();
}

bool Kovo_Behaviour_BTD_TimerFilter::Activate()
{
    m_bStarted = GetFirstChild() != nullptr;
    return Kovo_Behaviour_BTD_Base::Activate();
}

void Kovo_Behaviour_BTD_TimerFilter::Restart()
{
    Kovo_BehaviourParams_BTD_TimerFilter const* pxRecord = Kovo_Behaviour_BTD_Base_Local::GetFilterRecord(*this);
    m_fNextAllowedTime = Tolva_Timers::GetLocalScaledTime() + (pxRecord ? pxRecord->m_fInterval : 1.0f);
}

void Kovo_Behaviour_BTD_TimerFilter::OnChildFinished(Kovo_Behaviour& rxChild, bool bChildFailed)
{
    Kovo_BehaviourParams_BTD_TimerFilter const* pxRecord = Kovo_Behaviour_BTD_Base_Local::GetFilterRecord(*this);
    bool const bOnSuccess = pxRecord ? pxRecord->m_bRestartOnSuccess : true;
    bool const bOnFailure = pxRecord ? pxRecord->m_bRestartOnFailure : false;
    if ((bChildFailed && bOnFailure) || (!bChildFailed && bOnSuccess))
        Restart();
    m_bStarted = false;
    Kovo_Behaviour_BTD_Base::OnChildFinished(rxChild, bChildFailed);
}

void Kovo_Behaviour_BTD_TimerFilter::Deactivate()
{
    Kovo_BehaviourParams_BTD_TimerFilter const* pxRecord = Kovo_Behaviour_BTD_Base_Local::GetFilterRecord(*this);
    if (m_bStarted && pxRecord && pxRecord->m_bRestartOnDeactivate)
        Restart();
    m_bStarted = false;
    Kovo_Behaviour_BTD_Base::Deactivate();
}
