/*
 * Runs the client side of a defuse as an exchange of requests and answers. HandleNearTrap leads to
 * StartDefusing, which records the trap and sends the request; HandleStartResponse starts the
 * clock, HandleDefusingTrap watches for a reason to stop, StopDefusing sends the outcome and
 * HandleEndResponse applies it. ClearClientDefuseState is the common way back to idle, and idle
 * means that m_uTrapGuid is kuNoGuid. The two statics belong to the class, so every instance
 * writes the same pair.
 */
#include "Project/Tamber4/Game/Independent/Actor/ZT_Actor_DefuseSystem.h"

#include "Tolva/Independent/Interface/Tolva_CommandConsole.h"

#include <cmath>

bool ZT_Actor_DefuseSystem::s_bIsDefusing = false;
float ZT_Actor_DefuseSystem::s_fCurrentValue = 0.0f;

ZT_Actor_DefuseSystem::ZT_Actor_DefuseSystem(unsigned int uActorGuid, ZT_Actor_DefuseSystem_Neighbours& rxNeighbours)
    : m_uActorGuid(uActorGuid), m_rxNeighbours(rxNeighbours)
{
    m_fDefuseTime = m_rxNeighbours.ActorExists(m_uActorGuid) ? MultiplierTime() : 1.0f;
}

ZT_Actor_DefuseSystem::~ZT_Actor_DefuseSystem() { s_bIsDefusing = false; }

float ZT_Actor_DefuseSystem::MultiplierTime() const
{
    // A multiplier of 0 or below (odd perk data) would divide by 0 or
    // turn the time negative: it counts as 1.
    float const fMultiplier = m_rxNeighbours.GetDefuseMultiplier(m_uActorGuid);
    // The result is a time factor: a multiplier of 2 gives 0.5, and UpdateGUI doubles it to a full
    // defuse of 1 second.
    return std::isfinite(fMultiplier) && fMultiplier > 0.0f ? 1.0f / fMultiplier : 1.0f;
}

void ZT_Actor_DefuseSystem::OnMultiplierChanged() { m_fDefuseTime = MultiplierTime(); }

void ZT_Actor_DefuseSystem::UpdateGUI()
{
    s_bIsDefusing = m_bDefusing;
    if (!m_bDefusing)
        return;
    // With a defuse time of 0.5, 0.25 seconds after the start answer gives 0.25 / 1.0 = 0.25. The
    // clamp below holds the value at 1 once the time has run out.
    float const fValue = (m_rxNeighbours.Now() - m_fStartTime) / (2.0f * m_fDefuseTime);
    s_fCurrentValue = fValue < 0.0f ? 0.0f : (fValue > 1.0f ? 1.0f : fValue);
}

void ZT_Actor_DefuseSystem::Update()
{
    if (m_uActorGuid == kuNoGuid || m_uTrapGuid == kuNoGuid)
        return;
    UpdateGUI();
}

void ZT_Actor_DefuseSystem::HandleNearTrap(unsigned int uTrap, unsigned int uBody, bool bBoobyTrappedBody)
{
    // A trap already recorded blocks new ones, so a running defuse is neither prompted again nor
    // restarted by the next nearby trap.
    if (uTrap == kuNoGuid || m_uActorGuid == kuNoGuid || m_uTrapGuid != kuNoGuid || !m_rxNeighbours.ActorExists(m_uActorGuid))
        return;
    if (m_rxNeighbours.TrapExists(uTrap))
    {
        if (m_rxNeighbours.TrapHidden(uTrap))
            return;
        if (m_rxNeighbours.IsTeamGame() && m_rxNeighbours.GetTrapTeam(uTrap) == m_rxNeighbours.GetActorTeam(m_uActorGuid))
            return;
    }
    if (!m_rxNeighbours.AllowsContextMoves(m_uActorGuid))
        return;
    if (bBoobyTrappedBody)
        m_rxNeighbours.ActionPrompt(kuPromptBody);
    else
    {
        m_rxNeighbours.ActionPrompt(kuPromptTrap);
        m_rxNeighbours.Tutorial(kuTutorial);
    }
    if (m_rxNeighbours.GetDefuseAction(m_uActorGuid) != 0.0f && !m_rxNeighbours.InputBlocked(m_uActorGuid))
        StartDefusing(uTrap, uBody);
}

void ZT_Actor_DefuseSystem::StartDefusing(unsigned int uTrap, unsigned int uBody)
{
    if (uTrap == kuNoGuid)
        return;
    s_fCurrentValue = 0.0f;
    m_bStarted = false;
    m_bDefusing = false;
    // These checks come before the guids are stored, so a refused start leaves the system idle and
    // HandleNearTrap can try again.
    if (!m_rxNeighbours.ActorExists(m_uActorGuid) || !m_rxNeighbours.TrapExists(uTrap) || !m_rxNeighbours.HasActionIndicatorFree(m_uActorGuid))
        return;
    m_uTrapGuid = uTrap;
    m_uBodyGuid = uBody;
    m_rxNeighbours.RequestDefuseStart(uTrap, m_uActorGuid);
    m_rxNeighbours.StartIndicator(kuIndicator, kuIndicatorName);
    m_rxNeighbours.StartDefuseMove(m_uActorGuid, uTrap);
    m_rxNeighbours.SetDefusingBytes(m_uActorGuid, true, true);
}

void ZT_Actor_DefuseSystem::HandleStartResponse(unsigned int uDefuser, bool)
{
    if (!m_rxNeighbours.ActorExists(m_uActorGuid))
    {
        ClearClientDefuseState();
        return;
    }
    // The answer names whoever holds the trap. Only our own guid starts the clock; another actor's
    // guid means the trap was lost to them and the local attempt is dropped.
    if (uDefuser == m_uActorGuid)
    {
        m_bStarted = true;
        m_bDefusing = true;
        m_fStartTime = m_rxNeighbours.Now();
    }
    else
    {
        ClearClientDefuseState();
        m_bDefusing = false;
    }
}

void ZT_Actor_DefuseSystem::HandleDefusingTrap()
{
    if (!m_rxNeighbours.ActorExists(m_uActorGuid))
        return;
    // While the trap still has a request pending nothing is judged, so a stop is not requested
    // again before the answer.
    if (m_uTrapGuid != kuNoGuid && m_rxNeighbours.TrapExists(m_uTrapGuid) && m_rxNeighbours.TrapRequestPending(m_uTrapGuid))
        return;
    // Once a stop was requested, m_bEnding keeps the state alive although the move may be over,
    // because HandleEndResponse still needs the trap and body guids.
    if (!m_bEnding && (!m_rxNeighbours.PlaysSequence(m_uActorGuid) || m_uTrapGuid == kuNoGuid))
        ClearClientDefuseState();
    if (m_rxNeighbours.IsTraversingFallingOrInMelee(m_uActorGuid))
    {
        StopDefusing(false);
        return;
    }
    if (!m_rxNeighbours.TrapExists(m_uTrapGuid) || m_rxNeighbours.GetTrapDefuser(m_uTrapGuid) == 0)
        StopDefusing(false);
    if (s_fCurrentValue >= 1.0f)
        m_rxNeighbours.ClearCompletionByte(m_uActorGuid);
    if (m_rxNeighbours.AnimationReleased(m_uActorGuid))
        StopDefusing(true);
}

void ZT_Actor_DefuseSystem::StopDefusing(bool bCompleted)
{
    if (!m_bStarted)
        return;
    // With actor and trap present the state is kept until the end answer arrives. Otherwise no
    // request is sent, and the state is cleared here at once.
    if (m_uTrapGuid != kuNoGuid && m_rxNeighbours.ActorExists(m_uActorGuid) && m_rxNeighbours.TrapExists(m_uTrapGuid))
    {
        m_rxNeighbours.RequestDefuseComplete(m_uTrapGuid, m_uActorGuid, bCompleted);
        m_bEnding = true;
        m_rxNeighbours.EndIndicator(kuIndicator);
        return;
    }
    m_rxNeighbours.EndIndicator(kuIndicator);
    ClearClientDefuseState();
}

void ZT_Actor_DefuseSystem::HandleEndResponse(unsigned int, bool bSuccess)
{
    // The item is read before the destroy request below, while the trap can still be looked up.
    unsigned int const uItem = m_uTrapGuid != kuNoGuid && m_rxNeighbours.TrapExists(m_uTrapGuid) ? m_rxNeighbours.GetTrapItem(m_uTrapGuid) : 0;
    if (bSuccess && m_rxNeighbours.ActorExists(m_uActorGuid) && uItem != 0 && m_rxNeighbours.IsActiveItem(uItem))
    {
        if (m_rxNeighbours.GiveTrapItem(m_uActorGuid, uItem))
            m_rxNeighbours.OnItemGiven(m_uActorGuid, uItem);
        m_rxNeighbours.RequestDestroyByDefuse(m_uTrapGuid, m_uActorGuid);
        if (m_uBodyGuid != kuNoGuid)
            m_rxNeighbours.ClearBodyBoobyTrap(m_uBodyGuid);
        m_rxNeighbours.ModifyHeartRate(m_uActorGuid);
    }
    ClearClientDefuseState();
}

void ZT_Actor_DefuseSystem::ClearClientDefuseState()
{
    m_rxNeighbours.ClearInteractState(m_uActorGuid);
    m_rxNeighbours.EndIndicator(kuIndicator);
    // s_fCurrentValue keeps its last value here; StartDefusing zeroes it for the next attempt.
    m_uTrapGuid = kuNoGuid;
    m_uBodyGuid = kuNoGuid;
    m_bStarted = false;
    m_bDefusing = false;
    m_bEnding = false;
    s_bIsDefusing = false;
}

void ZT_Actor_DefuseSystem::CreateConsoleVars()
{
    // Removing first lets this be called repeatedly without registering the variable twice.
    RemoveConsoleVars();
    Tolva_CommandConsole::AddVar(kwszIsDefusingVar, &s_bIsDefusing);
}

void ZT_Actor_DefuseSystem::RemoveConsoleVars() { Tolva_CommandConsole::RemoveVar(kwszIsDefusingVar); }
