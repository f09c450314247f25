/*
 * Keeps the bookkeeping that derived collision effects share: whether an effect is started, where
 * and when it last began, and whether it should begin again. A derived Update passes its report
 * and playing state to CheckForRestart, which weighs the flags and, if they agree, goes through
 * the virtual Stop and Start. Those overrides handle the parts and end in the base versions here,
 * so a restart also sets the next repeat time.
 */
#include "Tolva/Independent/SpecialFX/Tolva_CFX_Effect.h"

#include "Tolva/Independent/Core/Tolva_Random.h"
#include "Tolva/Independent/Core/Tolva_Timers.h"
#include "Tolva/Independent/Physics/Tolva_Physics_CollisionFX_Report.h"

void Tolva_CFX_Effect::Start(Tolva_Physics_CollisionFX_Report const& rxReport)
{
    SetStartedState(true);
    SetLastFaceID(rxReport);
    SetNextRepeatTime();
    SetLastPosition(rxReport);
    if (HasFlag(kuOnePerReport))
        ReleaseHandles();
}

void Tolva_CFX_Effect::Stop(bool)
{
    SetStartedState(false);
}

void Tolva_CFX_Effect::SetLastFaceID(Tolva_Physics_CollisionFX_Report const& rxReport)
{
    if (rxReport.uSecondGuid == 0)
        m_uLastFace = rxReport.uEnvironmentFace;
}

void Tolva_CFX_Effect::SetLastPosition(Tolva_Physics_CollisionFX_Report const& rxReport)
{
    m_xLastPosition = Tolva_Vector_3(rxReport.position.x, rxReport.position.y, rxReport.position.z);
}

void Tolva_CFX_Effect::SetNextRepeatTime()
{
    if (!HasFlag(kuTimedRepeat))
    {
        m_fNextRepeatTime = 0.0f;
        return;
    }
    float fDelay = m_fMinimumRepeatDelay;
    // Delays of 0.3 and 0.5 with a draw of 0.5 give 0.3 + 0.5 * 0.2 = 0.4, so a start at time 10
    // may repeat from 10.4.
    if (m_fMaximumRepeatDelay != m_fMinimumRepeatDelay)
        fDelay += Tolva_Random::s_xSharedGenerator.GetUnitFloat() * (m_fMaximumRepeatDelay - m_fMinimumRepeatDelay);
    m_fNextRepeatTime = Tolva_Timers::GetLocalScaledTime() + fDelay;
}

bool Tolva_CFX_Effect::HasRepeatDelayExpired() const
{
    return !HasFlag(kuTimedRepeat) || Tolva_Timers::GetLocalScaledTime() >= m_fNextRepeatTime;
}

bool Tolva_CFX_Effect::ShouldRestart(bool bPlaying) const
{
    if (HasFlag(kuRestartWhenFinished))
    {
        if (bPlaying)
            return false;
        return !HasFlag(kuTimedRepeat) || HasRepeatDelayExpired();
    }
    return HasFlag(kuTimedRepeat) && HasRepeatDelayExpired();
}

bool Tolva_CFX_Effect::CheckForRestart(Tolva_Physics_CollisionFX_Report const& rxReport, bool bPlaying)
{
    bool bRestart = false;
    bool const bFinishedRule = HasFlag(kuRestartWhenFinished) && !bPlaying;
    bool const bTimedRule = !HasFlag(kuRestartWhenFinished) && HasFlag(kuTimedRepeat);
    if (bFinishedRule || bTimedRule)
    {
        bRestart = ShouldRestart(bPlaying);
        // Parameters are refreshed here even when no restart follows, and the result is ignored.
        // In the branch below the result decides, and it is asked for only once a timed delay has
        // run out.
        UpdateParameters(rxReport);
    }
    else if (HasFlag(kuRestartOnParameterChange) && HasFlag(kuCreatedBySliding))
        bRestart = (!HasFlag(kuTimedRepeat) || HasRepeatDelayExpired()) && UpdateParameters(rxReport);
    if (!bRestart)
        return false;
    Stop(false);
    Start(rxReport);
    return true;
}
