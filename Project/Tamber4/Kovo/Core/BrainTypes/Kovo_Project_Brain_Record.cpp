// The actor brain's record: what a checkpoint keeps of an AI character's
// mind beside its trees (the framework's record inside it), and the reader
// of every version written before (each field from the version that
// brought it; fields later versions dropped are read and thrown away).
#include "Project/Kovo/Behaviour/Kovo_Behaviour.h"
#include "Project/Kovo/Behaviour/BehaviourTypes/BT/Managers/Kovo_Behaviour_BTM_Base.h"
#include "Project/Kovo/BehaviourTrees/Kovo_BehaviourTree_System.h"
#include "Project/Kovo/Core/Kovo_Scheduler.h"
#include "Project/Kovo/Core/Kovo_System.h"
#include "Project/Tamber4/Kovo/Behaviour/BehaviourTypes/BT/Actions/Actor/ZT_Behaviour_Helper_CoverPeek.h"
#include "Project/Tamber4/Kovo/Core/BrainTypes/Kovo_Project_Brain.h"
#include "Project/Tamber4/Kovo/Core/Reactions/ZT_AIReaction.h"
#include "Project/Tamber4/Kovo/Knowledge/ZT_Knowledge_System.h"
#include "Tolva/Independent/Blackboard/Tolva_Blackboard.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Stream.h"
#include "Tolva/Independent/Core/Tolva_RecordReader.h"
#include "Tolva/Independent/Core/Tolva_RecordValues.h"
#include "Tolva/Independent/Interface/Tolva_CommandConsole.h"

#include <cmath>
#include <memory>
#include <new>

namespace Kovo_Project_Brain_Record_Local
{
namespace
{
constexpr unsigned int kuDelayedEventVersion = 1;
constexpr unsigned int kuKnownStateBytes = 8;
constexpr unsigned int kuOldKnownStateBytes = 5;
using Tolva_RecordValues::IsUnitDirection;

// A direction as the record holds it, of unit length: a brain whose look is
// overridden keeps its requests as given, of any length, and the reader
// takes only directions.
Tolva_Vector_3 AsWrittenDirection(Tolva_Vector_3 const& rxDirection)
{
    return Tolva_RecordValues::AsWrittenDirection(rxDirection, Tolva_Vector_3(0.0f, 0.0f, 1.0f));
}

bool BrainRecordFault(char const* szWhat)
{
    Tolva_CommandConsole::Printf("Actor brain record: %s", szWhat);
    return false;
}

// Some versions carry words no longer used: read and thrown away.
void SkipRecordBytes(Tolva_RecordReader& rxIn, bool bWhen, unsigned int uBytes)
{
    if (bWhen)
        rxIn.Skip(uBytes);
}

// A reference that is not running drops the tree it built, in every
// subtree below the node, so that no idle reference is written.
void DropIdleReferencedTrees(Kovo_Behaviour& rxNode)
{
    if (rxNode.GetTypeID() == Kovo_Behaviour_BTM_Reference::kuTypeID && !rxNode.IsActive())
        static_cast<Kovo_Behaviour_BTM_Reference&>(rxNode).DestroyReferencedTree();
    for (Kovo_Behaviour* pxChild = rxNode.GetFirstChild(); pxChild; pxChild = pxChild->GetNextSibling())
        DropIdleReferencedTrees(*pxChild);
}
} // namespace
} // namespace Kovo_Project_Brain_Record_Local

// ---- Writing ------------------------------------------------------------------------

void Kovo_Project_Brain::WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const
{
    // A brain whose record carries no tree keeps no idle referenced trees
    // in its stack's record either.
    if (m_ucBrainFlags & kucFlagNoTreeInRecord)
        for (Kovo_Behaviour* pxRoot = GetTopBehaviour(); pxRoot; pxRoot = pxRoot->GetNextOnStack())
            Kovo_Project_Brain_Record_Local::DropIdleReferencedTrees(*pxRoot);
    bool const bReactions = m_pxReactionMap->GetNumRunningReactions() != 0;
    rxStream << kuBrainRecordVersion << bReactions;
    if (bReactions)
        m_pxReactionMap->WriteToChunkStream(rxStream);
    Kovo_Brain::WriteToChunkStream(rxStream);
    rxStream << (m_pxBlackboard != nullptr);
    if (m_pxBlackboard)
        m_pxBlackboard->WriteToChunkStream(rxStream);
    rxStream << m_uModeValue << m_uCurrentSniperPoint << m_uNumMisses << m_uCurrentMisses << m_iPendingPhysicsObjectType
             << m_uFidgetOverride << static_cast<int>(m_uAlertState) << m_bWasAlerted
             << static_cast<unsigned int>(m_xKnownLKPStates.size());
    for (auto const& [uGuid, uState] : m_xKnownLKPStates)
        rxStream << uGuid << static_cast<int>(uState);
    rxStream << m_uTurretToMount << m_bMountTurret << m_bUseTurretBehaviour;
    Kovo_Behaviour const* const pxTop = GetTopBehaviour();
    rxStream << ((m_ucBrainFlags & kucFlagNoTreeInRecord) || !pxTop ? 0u : pxTop->GetBTHashID());
    rxStream << (m_pxKnowledge != nullptr);
    if (m_pxKnowledge)
        m_pxKnowledge->WriteToChunkStream(rxStream);
    rxStream << static_cast<unsigned int>(m_auLockedNodes.size());
    for (unsigned int const uGuid : m_auLockedNodes)
        rxStream << uGuid;
    rxStream << m_bShotFired << m_uLookContextPriority << kuNumStaticBehaviours;
    for (Kovo_Behaviour const* pxStatic : m_apxStatic)
    {
        rxStream << (pxStatic != nullptr);
        if (pxStatic)
            pxStatic->WriteToChunkStream(rxStream);
    }
    WriteRecordTail(rxStream);
}

void Kovo_Project_Brain::WriteRecordTail(Tolva_Chunk_Stream& rxStream) const
{
    using namespace Kovo_Project_Brain_Record_Local;
    rxStream << m_bDelayedVisualEvent;
    if (m_bDelayedVisualEvent)
        rxStream << kuDelayedEventVersion << m_uDelayedVisualTarget << m_afDelayedVisualPosition[0] << m_afDelayedVisualPosition[1]
                 << m_afDelayedVisualPosition[2] << m_fDelayedVisualDue;
    rxStream << m_xStoredValues.uFirst << m_xStoredValues.uSecond << m_xStoredValues.fThird << m_xStoredValues.fFourth;
    m_pxCoverPeek->WriteToChunkStream(rxStream);
    PatrolMemory const& rxPatrol = m_xPatrolMemory;
    rxStream << m_bSlideStopRequested << m_bChargeAllowed << static_cast<unsigned int>(rxPatrol.iSavedState) << rxPatrol.uSavedNode
             << rxPatrol.bSavedOnSpline << rxPatrol.bUsingAttractor << m_uLastAnimSequence;
    rxStream << m_auVehicleThreat[0] << m_auVehicleThreat[1] << m_afVehicleThreatPosition[0] << m_afVehicleThreatPosition[1]
             << m_afVehicleThreatPosition[2] << m_fVehicleThreatDistance << m_bVehicleThreatPending;
    rxStream << rxPatrol.uSalutePartner << static_cast<unsigned int>(rxPatrol.axSalutes.size());
    for (auto const& [uPartner, fTime] : rxPatrol.axSalutes)
        rxStream << uPartner << fTime;
    rxStream << m_bFollowSwitch << m_fPitchLookAhead << m_bFiredThisFrame << m_uDangerZoneGuid << m_bVIPFollower;
    m_xTacticalNavData.WriteToChunkStream(rxStream);
    // A brain not registered (inactive or paused) writes a phase just begun.
    float fSinceLast = 0.0f;
    bool bRequested = false;
    GetKnowledgeUpdatePhase(fSinceLast, bRequested);
    rxStream << fSinceLast << bRequested << GetKnowledgeUpdateSlot();
    Tolva_Vector_3 const xLook = Kovo_Project_Brain_Record_Local::AsWrittenDirection(m_xLookDirection);
    Tolva_Vector_3 const xBody =
        m_bPreviousBodyForwardValid ? Kovo_Project_Brain_Record_Local::AsWrittenDirection(m_xPreviousBodyForward) : m_xPreviousBodyForward;
    rxStream << xLook.x << xLook.y << xLook.z << m_bPreviousBodyForwardValid << xBody.x << xBody.y << xBody.z;
}

// ---- Reading ------------------------------------------------------------------------

bool Kovo_Project_Brain::ReadFromChunkStream(Tolva_Chunk_Stream& rxStream)
{
    using namespace Kovo_Project_Brain_Record_Local;
    for (Kovo_Behaviour const*& rpxSlot : m_apxDecoratorSlots)
        rpxSlot = nullptr;
    ReleaseReadKnowledgeSlot();
    m_xReadKnowledgePhase = ReadKnowledgePhase();
    Tolva_RecordReader xIn(rxStream);
    unsigned int v = 0;
    if (!xIn.Read(v))
        return BrainRecordFault("cut short before its version");
    if (v == 0 || v > kuBrainRecordVersion)
    {
        Tolva_CommandConsole::Printf("Actor brain record: version %u is not read (1 to %u)", v, kuBrainRecordVersion);
        return false;
    }
    if (!ReadRecordHead(xIn, v))
        return false;
    bool bStop = v < 4;
    if (v >= 2 && v <= 3)
    {
        m_uModeValue = 0;
        m_uPreviousSniperPoint = m_uCurrentSniperPoint;
        m_bWasAlerted = false;
    }
    if (!bStop && !ReadRecordSniperAndAlert(xIn, v, bStop))
        return false;
    if (!bStop && (!ReadRecordKnownStates(xIn, v) || !ReadRecordTurretTreeAndKnowledge(xIn)))
        return false;
    if (!ReadRecordLockedAndStatic(xIn, v) || !ReadRecordTail(xIn, v))
        return false;
    // The static behaviours made as they were read drew from the generator:
    // it goes on from the saved state.
    TakeReadGeneratorState();
    return true;
}

// The running reactions, the framework's record, an old initial tree and
// the blackboard.
bool Kovo_Project_Brain::ReadRecordHead(Tolva_RecordReader& rxIn, unsigned int v)
{
    using namespace Kovo_Project_Brain_Record_Local;
    bool bReactions = false;
    if (v > 13 && !rxIn.ReadBool(bReactions))
        return BrainRecordFault("cut short in its reactions");
    if (bReactions)
    {
        m_pxReactionMap->ClearCurrentReactions();
        if (!m_pxReactionMap->ReadFromRecord(rxIn) || !rxIn.IsOk())
            return BrainRecordFault("its running reactions do not read");
    }
    if (!Kovo_Brain::ReadFromChunkStream(rxIn.GetStream()))
        return BrainRecordFault("its framework record does not read");
    rxIn.Resync();
    if (v < 3)
    {
        unsigned int uInitialTree = 0;
        if (!rxIn.Read(uInitialTree))
            return BrainRecordFault("cut short in its initial tree");
        SetInitialTreeHash(uInitialTree);
        if (v == 1)
            m_uModeValue = 0;
    }
    bool bBlackboard = false;
    if (v >= 2 && !rxIn.ReadBool(bBlackboard))
        return BrainRecordFault("cut short in its blackboard");
    if (bBlackboard)
    {
        std::unique_ptr<Tolva_Blackboard> pxBoard(new (std::nothrow) Tolva_Blackboard());
        if (!pxBoard || !pxBoard->ReadFromRecord(rxIn) || !rxIn.IsOk())
            return BrainRecordFault("its blackboard does not read");
        delete m_pxBlackboard;
        m_pxBlackboard = pxBoard.release();
    }
    return true;
}

// Versions 4 on: the mode value; 8 on: the sniper point and misses, the
// physics object type; 10 on: the fidget override; 11 on: the alert state
// and the was-alerted flag. rbStop: the version has nothing more until the
// locked nodes.
bool Kovo_Project_Brain::ReadRecordSniperAndAlert(Tolva_RecordReader& rxIn, unsigned int v, bool& rbStop)
{
    using namespace Kovo_Project_Brain_Record_Local;
    SkipRecordBytes(rxIn, v <= 6, 4);
    rxIn.Read(m_uModeValue);
    SkipRecordBytes(rxIn, v >= 5 && v <= 20, 1);
    SkipRecordBytes(rxIn, v == 6, 1);
    rbStop = v <= 7;
    if (!rbStop)
    {
        rxIn.Read(m_uCurrentSniperPoint);
        m_uPreviousSniperPoint = m_uCurrentSniperPoint;
        rxIn.Read(m_uNumMisses);
        if (v >= 18)
            rxIn.Read(m_uCurrentMisses);
        SkipRecordBytes(rxIn, v <= 30, 4);
        rxIn.Read(m_iPendingPhysicsObjectType);
        SkipRecordBytes(rxIn, v >= 9 && v <= 28, 8);
        if (v <= 9)
            m_bWasAlerted = false;
        if (v >= 10)
            rxIn.Read(m_uFidgetOverride);
        rbStop = v <= 10;
    }
    if (!rbStop)
    {
        int iAlertState = 0;
        rxIn.Read(iAlertState);
        m_uAlertState = static_cast<unsigned int>(iAlertState);
        SkipRecordBytes(rxIn, v <= 23, 1);
        m_bWasAlerted = false;
        if (v >= 13)
            rxIn.ReadBool(m_bWasAlerted);
        SkipRecordBytes(rxIn, v >= 25 && v <= 29, 1);
    }
    return rxIn.IsOk() || BrainRecordFault("cut short in its sniper and alert data");
}

// Versions 30 on: the known last-known-position states (30 to 32 kept only
// the targets: their states read as 0); then the words versions 11 to 28
// carried after them.
bool Kovo_Project_Brain::ReadRecordKnownStates(Tolva_RecordReader& rxIn, unsigned int v)
{
    using namespace Kovo_Project_Brain_Record_Local;
    if (v >= 30)
    {
        unsigned int uCount = 0;
        if (!rxIn.Read(uCount))
            return BrainRecordFault("cut short in its known states");
        if (!rxIn.HasRoomFor(uCount, v <= 32 ? kuOldKnownStateBytes : kuKnownStateBytes))
        {
            Tolva_CommandConsole::Printf("Actor brain record: %u known states cannot fit in the record", uCount);
            return false;
        }
        std::map<unsigned int, unsigned int> xStates;
        for (unsigned int u = 0; u < uCount && rxIn.IsOk(); ++u)
        {
            unsigned int uGuid = 0;
            int iState = 0;
            rxIn.Read(uGuid);
            if (v <= 32)
                rxIn.Skip(1);
            else
                rxIn.Read(iState);
            xStates[uGuid] = static_cast<unsigned int>(iState);
        }
        if (!rxIn.IsOk())
            return BrainRecordFault("cut short in its known states");
        m_xKnownLKPStates = std::move(xStates);
    }
    SkipRecordBytes(rxIn, v <= 20, 1);
    SkipRecordBytes(rxIn, v <= 28, 4);
    SkipRecordBytes(rxIn, v <= 20, 8);
    SkipRecordBytes(rxIn, v <= 28, 12);
    return rxIn.IsOk() || BrainRecordFault("cut short after its known states");
}

// The turret to mount, the current tree (pushed when it still exists and
// the framework's record brought no stack back) and the knowledge.
bool Kovo_Project_Brain::ReadRecordTurretTreeAndKnowledge(Tolva_RecordReader& rxIn)
{
    using namespace Kovo_Project_Brain_Record_Local;
    unsigned int uTree = 0;
    bool bKnowledge = false;
    rxIn.Read(m_uTurretToMount);
    rxIn.ReadBool(m_bMountTurret);
    rxIn.ReadBool(m_bUseTurretBehaviour);
    rxIn.Read(uTree);
    rxIn.ReadBool(bKnowledge);
    if (!rxIn.IsOk())
        return BrainRecordFault("cut short in its turret and tree");
    if (uTree != 0 && !GetTopBehaviour() && Kovo_BehaviourTree_System::GetBT(uTree))
        CreateAndPushBehaviourTree(uTree, true);
    if (!bKnowledge)
        return true;
    bool bRead = false;
    if (m_pxKnowledge)
        bRead = m_pxKnowledge->ReadFromChunkStream(rxIn.GetStream());
    else
    {
        ZT_Knowledge_System_Actor xScratch(*this);
        bRead = xScratch.ReadFromChunkStream(rxIn.GetStream());
    }
    rxIn.Resync();
    return (bRead && rxIn.IsOk()) || BrainRecordFault("its knowledge does not read");
}

// The locked nodes (read newest last, so they come back reversed), the shot
// flag, the look context and the static behaviours' records.
bool Kovo_Project_Brain::ReadRecordLockedAndStatic(Tolva_RecordReader& rxIn, unsigned int v)
{
    using namespace Kovo_Project_Brain_Record_Local;
    m_auLockedNodes.clear();
    if (v > 11)
    {
        unsigned int uCount = 0;
        if (!rxIn.Read(uCount) || !rxIn.HasRoomFor(uCount, 4))
            return BrainRecordFault("its locked nodes cannot fit in the record");
        for (unsigned int u = 0; u < uCount && rxIn.IsOk(); ++u)
        {
            unsigned int uGuid = 0;
            if (rxIn.Read(uGuid))
                m_auLockedNodes.insert(m_auLockedNodes.begin(), uGuid);
        }
    }
    SkipRecordBytes(rxIn, v == 16, 4);
    if (v >= 18)
        rxIn.ReadBool(m_bShotFired);
    SkipRecordBytes(rxIn, v >= 19 && v <= 31, 12);
    unsigned int uStatic = 1;
    if (v > 19)
        rxIn.Read(m_uLookContextPriority);
    if (v > 33)
        rxIn.Read(uStatic);
    if (!rxIn.IsOk())
        return BrainRecordFault("cut short in its locked nodes and look context");
    if (uStatic > kuNumStaticBehaviours)
    {
        Tolva_CommandConsole::Printf("Actor brain record: %u static behaviours (at most %u)", uStatic, kuNumStaticBehaviours);
        return false;
    }
    // A record that carries none of them (a level's, of a brain that has
    // not run) leaves their making to the brain's activation.
    for (unsigned int u = 0; u < uStatic && v > 21; ++u)
    {
        bool bPresent = false;
        if (!rxIn.ReadBool(bPresent))
            return BrainRecordFault("cut short in its static behaviours");
        if (!bPresent)
            continue;
        CreateStaticBehaviours();
        if (!m_apxStatic[u] || !m_apxStatic[u]->ReadFromChunkStream(rxIn.GetStream()))
        {
            Tolva_CommandConsole::Printf("Actor brain record: static behaviour %u does not read", u);
            return false;
        }
        rxIn.Resync();
    }
    return rxIn.IsOk() || BrainRecordFault("cut short in its static behaviours");
}

// The event reads its fields only when its own version is 1; otherwise it
// keeps its defaults (target 999, zero position and time).
bool Kovo_Project_Brain::ReadRecordDelayedVisualEvent(Tolva_RecordReader& rxIn)
{
    using namespace Kovo_Project_Brain_Record_Local;
    bool bEvent = false;
    if (!rxIn.ReadBool(bEvent))
        return BrainRecordFault("cut short in its delayed visual event");
    m_bDelayedVisualEvent = bEvent;
    m_uDelayedVisualTarget = 999;
    m_afDelayedVisualPosition[0] = m_afDelayedVisualPosition[1] = m_afDelayedVisualPosition[2] = 0.0f;
    m_fDelayedVisualDue = 0.0f;
    if (!bEvent)
        return true;
    unsigned int uVersion = 0;
    rxIn.Read(uVersion);
    if (uVersion == kuDelayedEventVersion)
    {
        rxIn.Read(m_uDelayedVisualTarget);
        for (float& rfAxis : m_afDelayedVisualPosition)
            rxIn.Read(rfAxis);
        rxIn.Read(m_fDelayedVisualDue);
    }
    return rxIn.IsOk() || BrainRecordFault("cut short in its delayed visual event");
}

// Versions 23 on: the delayed visual event; then each field from the
// version that brought it.
bool Kovo_Project_Brain::ReadRecordTail(Tolva_RecordReader& rxIn, unsigned int v)
{
    using namespace Kovo_Project_Brain_Record_Local;
    if (v >= 23 && !ReadRecordDelayedVisualEvent(rxIn))
        return false;
    if (v >= 26)
        rxIn.Read(m_xStoredValues.uFirst);
    if (v >= 27)
    {
        rxIn.Read(m_xStoredValues.uSecond);
        rxIn.Read(m_xStoredValues.fThird);
        rxIn.Read(m_xStoredValues.fFourth);
    }
    if (!rxIn.IsOk())
        return BrainRecordFault("cut short in its stored values");
    if (v >= 28)
    {
        if (!m_pxCoverPeek->ReadFromChunkStream(rxIn.GetStream()))
            return BrainRecordFault("its cover peek record does not read");
        rxIn.Resync();
    }
    if (v >= 35)
        rxIn.ReadBool(m_bSlideStopRequested);
    if (v >= 36)
        rxIn.ReadBool(m_bChargeAllowed);
    return ReadRecordMemories(rxIn, v);
}

// The patrol, vehicle-threat and salute memories, the follow flags and the
// tactical route.
bool Kovo_Project_Brain::ReadRecordMemories(Tolva_RecordReader& rxIn, unsigned int v)
{
    using namespace Kovo_Project_Brain_Record_Local;
    PatrolMemory& rxPatrol = m_xPatrolMemory;
    if (v >= 38)
    {
        unsigned int uKind = 0;
        rxIn.Read(uKind);
        rxPatrol.iSavedState = static_cast<int>(uKind);
        rxIn.Read(rxPatrol.uSavedNode);
        rxIn.ReadBool(rxPatrol.bSavedOnSpline);
    }
    if (v >= 39)
        rxIn.ReadBool(rxPatrol.bUsingAttractor);
    SkipRecordBytes(rxIn, v >= 40 && v <= 44, 5);
    if (v >= 41)
        rxIn.Read(m_uLastAnimSequence);
    if (v >= 42)
    {
        rxIn.Read(m_auVehicleThreat[0]);
        rxIn.Read(m_auVehicleThreat[1]);
        for (float& rfAxis : m_afVehicleThreatPosition)
            rxIn.Read(rfAxis);
        rxIn.Read(m_fVehicleThreatDistance);
    }
    if (v >= 43)
        rxIn.ReadBool(m_bVehicleThreatPending);
    unsigned int uSalutes = 0;
    if (v >= 44)
    {
        rxIn.Read(rxPatrol.uSalutePartner);
        rxIn.Read(uSalutes);
    }
    if (!rxIn.IsOk())
        return BrainRecordFault("cut short in its patrol and vehicle threat");
    if (!rxIn.HasRoomFor(uSalutes, v > 51 ? 8u : 4u))
    {
        Tolva_CommandConsole::Printf("Actor brain record: %u salutes cannot fit in the record", uSalutes);
        return false;
    }
    rxPatrol.axSalutes.clear();
    for (unsigned int u = 0; u < uSalutes && rxIn.IsOk(); ++u)
    {
        std::pair<unsigned int, float> xSalute{999u, 0.0f};
        rxIn.Read(xSalute.first);
        if (v > 51)
            rxIn.Read(xSalute.second);
        rxPatrol.axSalutes.push_back(xSalute);
    }
    if (v >= 46)
        rxIn.ReadBool(m_bFollowSwitch);
    float fPitch = m_fPitchLookAhead;
    if (v >= 47 && rxIn.Read(fPitch))
        SetPitchLookAhead(fPitch);
    if (v >= 48)
        rxIn.ReadBool(m_bFiredThisFrame);
    if (v >= 49)
        rxIn.Read(m_uDangerZoneGuid);
    if (v >= 50)
        rxIn.ReadBool(m_bVIPFollower);
    if (!rxIn.IsOk())
        return BrainRecordFault("cut short in its follow data");
    if (v >= 51 && !m_xTacticalNavData.ReadFromRecord(rxIn))
        return BrainRecordFault("its tactical route does not read");
    return v < 53 || (ReadRecordKnowledgePhase(rxIn) && (v < 54 || (ReadRecordKnowledgeSlot(rxIn) && (v < 55 || ReadRecordLook(rxIn)))));
}

// Version 53 on: the time given the knowledge update since it last ran and
// whether one was asked for, kept until the brain resumes.
bool Kovo_Project_Brain::ReadRecordKnowledgePhase(Tolva_RecordReader& rxIn)
{
    using namespace Kovo_Project_Brain_Record_Local;
    float fSinceLast = 0.0f;
    unsigned char ucRequested = 0;
    if (!rxIn.Read(fSinceLast) || !rxIn.Read(ucRequested))
        return BrainRecordFault("cut short in its knowledge update phase");
    if (!std::isfinite(fSinceLast) || fSinceLast < 0.0f || fSinceLast > 1.0e6f || ucRequested > 1)
    {
        Tolva_CommandConsole::Printf("Actor brain record: knowledge update phase out of range (%g s, requested %u)",
                                     static_cast<double>(fSinceLast), static_cast<unsigned int>(ucRequested));
        return false;
    }
    m_xReadKnowledgePhase.fSinceLast = fSinceLast;
    m_xReadKnowledgePhase.bRequested = ucRequested != 0;
    m_xReadKnowledgePhase.bRead = true;
    return true;
}

// Version 54 on: the knowledge update's slot in its scheduler, held for the
// brain until it resumes.
bool Kovo_Project_Brain::ReadRecordKnowledgeSlot(Tolva_RecordReader& rxIn)
{
    using namespace Kovo_Project_Brain_Record_Local;
    int iSlot = -1;
    if (!rxIn.Read(iSlot))
        return BrainRecordFault("cut short in its knowledge update slot");
    if (iSlot < -1 || iSlot >= static_cast<int>(Kovo_Scheduler::kuMaxRegistrations))
    {
        Tolva_CommandConsole::Printf("Actor brain record: knowledge update slot %d out of range (-1 to %u)", iSlot,
                                     Kovo_Scheduler::kuMaxRegistrations - 1);
        return false;
    }
    Kovo_Scheduler* pxScheduler = Kovo_System::GetKnowledgeUpdateScheduler();
    if (iSlot >= 0 && pxScheduler && pxScheduler->ReserveSlot(static_cast<unsigned int>(iSlot)))
        m_xReadKnowledgePhase.iSlot = iSlot;
    return true;
}

// Version 55 on: the look direction the behaviours last asked for, kept
// until the brain resumes, and the body forward the aim's turn back to the
// body last followed.
bool Kovo_Project_Brain::ReadRecordLook(Tolva_RecordReader& rxIn)
{
    using namespace Kovo_Project_Brain_Record_Local;
    Tolva_Vector_3 xLook, xBody;
    unsigned char ucBody = 0;
    if (!rxIn.Read(xLook.x) || !rxIn.Read(xLook.y) || !rxIn.Read(xLook.z) || !rxIn.Read(ucBody) || !rxIn.Read(xBody.x) ||
        !rxIn.Read(xBody.y) || !rxIn.Read(xBody.z))
        return BrainRecordFault("cut short in its look");
    if (!IsUnitDirection(xLook) || ucBody > 1 || (ucBody && !IsUnitDirection(xBody)))
    {
        Tolva_CommandConsole::Printf("Actor brain record: look (%g, %g, %g) or body forward (%u: %g, %g, %g) out of range",
                                     static_cast<double>(xLook.x), static_cast<double>(xLook.y), static_cast<double>(xLook.z),
                                     static_cast<unsigned int>(ucBody), static_cast<double>(xBody.x), static_cast<double>(xBody.y),
                                     static_cast<double>(xBody.z));
        return false;
    }
    m_xReadLook.xLook = xLook;
    m_xReadLook.bRead = true;
    m_bPreviousBodyForwardValid = ucBody != 0;
    if (ucBody)
        m_xPreviousBodyForward = xBody;
    return true;
}
