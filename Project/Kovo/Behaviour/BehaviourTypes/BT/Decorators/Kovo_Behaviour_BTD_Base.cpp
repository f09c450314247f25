#include "Project/Kovo/Behaviour/BehaviourTypes/BT/Decorators/Kovo_Behaviour_BTD_Base.h"

#include "Project/Kovo/Behaviour/BehaviourParamsTypes/BT/Decorators/Kovo_BehaviourParams_BTD_Base.h"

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
