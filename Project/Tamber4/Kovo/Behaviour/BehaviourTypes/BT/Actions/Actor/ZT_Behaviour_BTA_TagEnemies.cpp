/*
 * Runs the soldier through two states: waiting for the binoculars to be in hand and idle, then
 * working through a list of possible targets from its back. Activate fills the intervals from the
 * parameter record and enters the first state; Update moves on to the second by itself and then
 * hands each step to UpdateTagging. Three timers share the work: one spaces the tags, one measures
 * how long the current candidate has been watched, one says how long the binoculars stay raised.
 * DropCandidate is the one way a candidate leaves the list, and it restarts the watch time for the
 * next.
 */
#include "Project/Tamber4/Kovo/Behaviour/BehaviourTypes/BT/Actions/Actor/ZT_Behaviour_BTA_TagEnemies.h"

#include "Project/Tamber4/Kovo/Behaviour/BehaviourParamsTypes/BT/Actions/Actor/ZT_BehaviourParams_BTA_StanceActions.h"
#include "Project/Tamber4/Kovo/Behaviour/BehaviourTypes/BT/Actions/Actor/ZT_StanceAndTag_Neighbours.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Stream.h"
#include "Tolva/Independent/Core/Tolva_RecordReader.h"
#include "Tolva/Independent/Core/Tolva_Vector.h"
#include "Tolva/Independent/Interface/Tolva_CommandConsole.h"

#include <cmath>

static_assert(sizeof(ZT_Behaviour_BTA_TagEnemies) <= Kovo_Brain::kuLargeBlock, "a brain's largest node block holds it");

bool ZT_Behaviour_BTA_TagEnemies::Activate()
{
    bool const bActive = Kovo_Behaviour_BTA_Base::Activate();
    ZT_BehaviourParams_BTA_TagEnemies const* const pxRecord = GetParamsAs<ZT_BehaviourParams_BTA_TagEnemies>();
    // Without a matching record the state is not touched. In a fresh node it is then still
    // TAG_ENEMIES_NONE, which falls to the default case of Update and finishes the node there.
    if (!pxRecord)
        return bActive;
    float fValue = 0.0f;
    // The countdown starts at the full interval, so the first candidate also waits for it. If
    // Resolve fails, both the interval and its timer keep their earlier values.
    if (Resolve(pxRecord->m_xTagInterval, fValue))
        m_fTagInterval = m_fIntervalTimer = fValue;
    if (Resolve(pxRecord->m_xFocusTime, fValue))
        m_fFocusTime = m_fFocusTimer = fValue;
    SwitchToState(TAG_ENEMIES_TAKING_OUT_BINOCULARS);
    return bActive;
}

void ZT_Behaviour_BTA_TagEnemies::Deactivate()
{
    Kovo_Behaviour_BTA_Base::Deactivate();
    PutAwayBinoculars();
}

void ZT_Behaviour_BTA_TagEnemies::SwitchToState(TAG_ENEMIES_STATE eState)
{
    m_eState = eState;
    // The answer of TakOutBinoculars is dropped on purpose of the flow: Update checks the hand
    // itself before it goes on to tagging.
    if (eState == TAG_ENEMIES_TAKING_OUT_BINOCULARS)
        TakOutBinoculars();
}

bool ZT_Behaviour_BTA_TagEnemies::TakOutBinoculars()
{
    ZT_StanceAndTag_Neighbours& rxWorld = ZT_StanceAndTag_Neighbours::Get();
    unsigned int const uOwner = GetBrain().GetOwnerGuid();
    if (rxWorld.CurrentCategory(uOwner) != ZT_StanceAndTag_Neighbours::kuBinocularsCategory)
        return false;
    rxWorld.SwapOnHandToSlot(uOwner, ZT_StanceAndTag_Neighbours::kuBinocularsSlot);
    rxWorld.SetBinoculars(uOwner, true);
    return true;
}

bool ZT_Behaviour_BTA_TagEnemies::PutAwayBinoculars()
{
    ZT_StanceAndTag_Neighbours& rxWorld = ZT_StanceAndTag_Neighbours::Get();
    unsigned int const uOwner = GetBrain().GetOwnerGuid();
    if (rxWorld.CurrentCategory(uOwner) != ZT_StanceAndTag_Neighbours::kuBinocularsCategory)
        return false;
    rxWorld.SwapToLastUsedWeapon(uOwner);
    rxWorld.SetBinoculars(uOwner, false);
    return true;
}

void ZT_Behaviour_BTA_TagEnemies::Update(float fTimeStep)
{
    ZT_StanceAndTag_Neighbours const& rxWorld = ZT_StanceAndTag_Neighbours::Get();
    unsigned int const uOwner = GetBrain().GetOwnerGuid();
    switch (m_eState)
    {
    case TAG_ENEMIES_TAKING_OUT_BINOCULARS:
        // The idle test keeps tagging from starting while the item in hand is still busy, for
        // instance in the swap asked for by TakOutBinoculars.
        if (rxWorld.CurrentCategory(uOwner) == ZT_StanceAndTag_Neighbours::kuBinocularsCategory && rxWorld.IsCurrentIdle(uOwner))
            m_eState = TAG_ENEMIES_TAGGING;
        break;
    case TAG_ENEMIES_TAGGING:
        UpdateTagging(fTimeStep);
        break;
    default:
        Finish(false);
        break;
    }
}

void ZT_Behaviour_BTA_TagEnemies::BuildScanList()
{
    ZT_StanceAndTag_Neighbours::Get().CollectTagCandidates(GetBrain().GetOwnerGuid(), m_auScanList);
}

bool ZT_Behaviour_BTA_TagEnemies::IsAiming() const
{
    unsigned int const uAiming = ZT_StanceAndTag_Neighbours::Get().CurrentAimingState(GetBrain().GetOwnerGuid());
    // UpdateTagging lowers with state 0 and ExamineCandidate raises with state 2, so 0 reads as
    // lowered and 2 as raised.
    return uAiming >= 1 && uAiming <= 3;
}

void ZT_Behaviour_BTA_TagEnemies::UpdateTagging(float fTimeStep)
{
    m_fIntervalTimer -= fTimeStep;
    m_fAimTimer -= fTimeStep;
    // The update that builds the list examines nobody; the first look comes in a later update. An
    // empty result just means another build next time.
    if (m_auScanList.empty())
        BuildScanList();
    else if (m_fIntervalTimer <= 0.0f)
    {
        // The hold time still runs but the binoculars are down: the look was broken off, so the
        // candidate is given up instead of being watched further.
        if (m_fAimTimer > 0.0f && !IsAiming())
            DropCandidate();
        else
            ExamineCandidate(fTimeStep);
    }
    if (m_fAimTimer <= 0.0f && IsAiming())
    {
        ZT_StanceAndTag_Neighbours::Get().SetAimingState(GetBrain().GetOwnerGuid(), 0);
        // Lowering starts a new 2 s hold. While it runs with the binoculars down, UpdateTagging
        // drops candidates whose turn comes instead of raising them again.
        m_fAimTimer = kfAimHold;
    }
}

void ZT_Behaviour_BTA_TagEnemies::ExamineCandidate(float fTimeStep)
{
    ZT_StanceAndTag_Neighbours& rxWorld = ZT_StanceAndTag_Neighbours::Get();
    unsigned int const uOwner = GetBrain().GetOwnerGuid();
    unsigned int const uCandidate = m_auScanList.back();
    Tolva_Vector_3 xFrom;
    Tolva_Vector_3 xTo;
    // The list may be many updates old by the time a candidate's turn comes, so he is checked
    // again here.
    if (!rxWorld.IsTaggable(uCandidate) || !rxWorld.GetPosition(uCandidate, xTo) || !rxWorld.GetPosition(uOwner, xFrom))
    {
        DropCandidate();
        return;
    }
    // Eye points: up is -y.
    xFrom.y -= kfEyeHeight;
    xTo.y -= kfEyeHeight;
    Tolva_Vector_3 const xDelta = xTo - xFrom;
    float const fLength = std::sqrt(xDelta.MagnitudeSqd());
    // Two eye points in one place have no direction, and dividing by their distance would fail; +z
    // stands in, and the sight test below is left out.
    Tolva_Vector_3 const xDirection = fLength > 1e-6f ? xDelta * (1.0f / fLength) : Tolva_Vector_3(0.0f, 0.0f, 1.0f);
    if (fLength > 1e-6f && rxWorld.IsSightBlocked(xFrom, xDirection, fLength, uOwner))
    {
        DropCandidate();
        return;
    }
    rxWorld.LookAlong(GetBrain(), xDirection);
    rxWorld.SetAimingState(uOwner, 2);
    m_fAimTimer = kfAimHold;
    // The focus time falls just in updates that reach this point, with the candidate in view. He
    // stays at the back of the list until it is used up; a focus time of 0 tags on the first look.
    m_fFocusTimer -= fTimeStep;
    if (m_fFocusTimer > 0.0f)
        return;
    // A refused request leaves the interval timer alone, so the next candidate can be examined in
    // the next update. An accepted one also cuts the hold set above from 2 s to 0.5 s.
    if (rxWorld.SendTagRequest(uCandidate, uOwner))
    {
        m_fIntervalTimer = m_fTagInterval;
        m_fAimTimer = kfAimHoldAfterTag;
    }
    DropCandidate();
}

void ZT_Behaviour_BTA_TagEnemies::DropCandidate()
{
    m_fFocusTimer = m_fFocusTime;
    if (!m_auScanList.empty())
        m_auScanList.pop_back();
}

bool ZT_Behaviour_BTA_TagEnemies::ReadFromChunkStream(Tolva_Chunk_Stream& rxStream)
{
    unsigned int uVersion = 0;
    if (ReadStart const eStart = StartActionRecord(rxStream, kuVersion, uVersion); eStart != READ_ON)
    {
        // A newer record counts as read, with the timers left as they were; a cut one makes the
        // method return false.
        if (eStart == READ_SKIP)
            Tolva_CommandConsole::Printf("Saved tag enemies: version %u is not read (at most %u)\n", uVersion, kuVersion);
        return eStart == READ_SKIP;
    }
    if (uVersion < 1)
        return true;
    float afTimers[3] = {};
    Tolva_RecordReader xIn(rxStream);
    if (!xIn.Read(afTimers[0]) || !xIn.Read(afTimers[1]) || !xIn.Read(afTimers[2]))
        return false;
    // A NaN interval timer would never compare as at or below 0, and an infinite one would never
    // run down, so no candidate would be examined again. Checking the local copies first leaves
    // the members untouched when a record is refused.
    for (float const fTimer : afTimers)
        if (!std::isfinite(fTimer))
        {
            Tolva_CommandConsole::Printf("Saved tag enemies: a timer is not a number, the record is refused\n");
            return false;
        }
    m_fIntervalTimer = afTimers[0];
    m_fFocusTimer = afTimers[1];
    m_fAimTimer = afTimers[2];
    return true;
}

void ZT_Behaviour_BTA_TagEnemies::WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const
{
    WriteActionRecord(rxStream, kuVersion);
    // ReadFromChunkStream takes the timers back in this same order: interval, focus, aim.
    rxStream << m_fIntervalTimer << m_fFocusTimer << m_fAimTimer;
}
