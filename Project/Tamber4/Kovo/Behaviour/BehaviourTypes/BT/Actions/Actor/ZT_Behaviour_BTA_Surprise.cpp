/*
 * Halts the soldier, turns him to his best threat and plays one surprise dressing, chosen by
 * whether he commands the squad. Activate stops the walk and starts the clock; Update then waits
 * for the squad's surprise or the soldier's own wait to be ready, plays the dressing and finishes
 * later. m_bReacting separates the two phases: before it is set Update looks for the moment to
 * play, afterwards it keeps him facing the threat and waits for the end.
 */
#include "Project/Tamber4/Kovo/Behaviour/BehaviourTypes/BT/Actions/Actor/ZT_Behaviour_BTA_Surprise.h"

#include "Project/Tamber4/Game/Independent/Core/ZT_Maths.h"
#include "Project/Tamber4/Kovo/Behaviour/BehaviourTypes/BT/Actions/Actor/ZT_CombatReaction_Neighbours.h"
#include "Project/Tamber4/Kovo/Core/BrainTypes/Kovo_Project_Brain.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Stream.h"
#include "Tolva/Independent/Core/Tolva_RecordReader.h"
#include "Tolva/Independent/Interface/Tolva_CommandConsole.h"

#include <cmath>

using SurpriseWorld = ZT_CombatReaction_Neighbours;

Kovo_Project_Brain* ZT_Behaviour_BTA_Surprise::ProjectBrain() const { return dynamic_cast<Kovo_Project_Brain*>(&GetBrain()); }

bool ZT_Behaviour_BTA_Surprise::ReadFromChunkStream(Tolva_Chunk_Stream& rxStream)
{
    unsigned int uVersion = 0;
    if (!ReadVersionAndBase(rxStream, uVersion))
        return false;
    if (uVersion < 1 || uVersion > kuRecordVersion)
    {
        Tolva_CommandConsole::Printf("Surprise state of version %u: not read\n", uVersion);
        return true;
    }
    Tolva_RecordReader xIn(rxStream);
    bool bReacting = m_bReacting;
    float fElapsed = 0.0f;
    // Version 1 holds four skipped bytes, 2 the same bytes and the flag, 3 the flag alone, and 4
    // the flag and the elapsed time. Without a saved time the elapsed time is 0, so the wait
    // starts again.
    if ((uVersion <= 2 && !xIn.Skip(4)) || (uVersion >= 2 && !xIn.ReadBool(bReacting)) || (uVersion == 4 && !xIn.Read(fElapsed)))
        return false;
    if (!std::isfinite(fElapsed))
    {
        Tolva_CommandConsole::Printf("Surprise state: time since activation not a number, not read\n");
        return false;
    }
    m_bReacting = bReacting;
    // The record holds elapsed time because the clock may differ after a load. Activated at 97 and
    // saved at 100, it stores 3; loaded at 10, the activation time becomes 7.
    m_fActivationTime = SurpriseWorld::Get().GetTime() - fElapsed;
    return true;
}

void ZT_Behaviour_BTA_Surprise::WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const
{
    WriteActionRecord(rxStream, kuRecordVersion);
    rxStream << m_bReacting << (SurpriseWorld::Get().GetTime() - m_fActivationTime);
}

bool ZT_Behaviour_BTA_Surprise::Activate()
{
    if (!Kovo_Behaviour_BTA_Base::Activate())
        return false;
    SurpriseWorld& rxWorld = SurpriseWorld::Get();
    m_bReacting = false;
    if (Kovo_Project_Brain* const pxBrain = ProjectBrain(); pxBrain && rxWorld.HasMovement(*pxBrain))
        rxWorld.StopTraversal(*pxBrain);
    m_fActivationTime = rxWorld.GetTime();
    return true;
}

float ZT_Behaviour_BTA_Surprise::Face(Kovo_Project_Brain& rxBrain)
{
    SurpriseWorld& rxWorld = SurpriseWorld::Get();
    SurpriseWorld::Soldier xOwn;
    rxWorld.GetSoldier(rxBrain, xOwn);
    Tolva_Vector_3 const xThreat = rxWorld.GetBestThreatPosition(rxBrain);
    Tolva_Vector_3 xDirection = xThreat - xOwn.xPosition;
    float const fLength = xDirection.Magnitude();
    // A threat at the soldier's own position leaves the zero vector undivided.
    if (fLength > 0.0f)
        xDirection = xDirection * (1.0f / fLength);
    float const fAngle = ZT_Maths::Find2DSignedAngleBetweenTwoVectors(xOwn.xForward, xDirection);
    rxWorld.SetDressingAngle(rxBrain, fAngle);
    rxWorld.LookAt(rxBrain, xThreat, true);
    return fAngle;
}

void ZT_Behaviour_BTA_Surprise::Update(float fTimeStep)
{
    Kovo_Behaviour_BTA_Base::Update(fTimeStep);
    Kovo_Project_Brain* const pxBrain = ProjectBrain();
    if (!pxBrain || IsFinished())
        return;
    SurpriseWorld& rxWorld = SurpriseWorld::Get();
    unsigned int const uThreat = rxWorld.GetBestThreat(*pxBrain);
    bool const bThreat = uThreat != SurpriseWorld::kuNoGuid;
    // Done before the tests below, so he keeps tracking the threat even while they return early.
    if (m_bReacting && bThreat)
        Face(*pxBrain);
    if (!rxWorld.HasSquad(*pxBrain))
        return;
    SurpriseWorld::SquadSurprise xSquad;
    rxWorld.GetSquadSurprise(*pxBrain, xSquad);
    bool bReady = false;
    if (xSquad.bExists)
    {
        if (xSquad.bActive)
            rxWorld.RegisterWithSquadSurprise(*pxBrain);
        // A squad surprise replaces the soldier's own wait: he is ready only while the commander's
        // timer is exactly zero.
        bReady = xSquad.fCommanderTimer == 0.0f;
    }
    else
        bReady = rxWorld.GetTime() - m_fActivationTime > kfWaitTime || rxWorld.GetKnownLKPState(*pxBrain, uThreat) != 0;
    SurpriseWorld::Soldier xOwn;
    rxWorld.GetSoldier(*pxBrain, xOwn);
    // Client speed must be 0, so a soldier still moving neither starts the dressing nor finishes
    // here.
    if (!xOwn.bClient || !bReady || xOwn.uClientSpeed != 0)
        return;
    if (m_bReacting || !bThreat)
    {
        // Once reacting, or with no threat, the node ends only when the squad surprise is gone and
        // no dressing is active.
        if (!xSquad.bExists && !xOwn.bDressingActive)
            Finish(false);
        return;
    }
    float const fAngle = Face(*pxBrain);
    int iDressing = kiMemberDressing;
    if (xSquad.uCommander == pxBrain->GetOwnerGuid())
    {
        bool const bFar = (rxWorld.GetBestThreatPosition(*pxBrain) - xOwn.xPosition).MagnitudeSqd() > kfFarSq;
        // Both conditions are needed: a dimly seen threat that is near still gets the ordinary
        // commander dressing. The distance is compared squared.
        iDressing = rxWorld.GetThreatVision(uThreat) < kfDimVision && bFar ? kiCommanderFarDressing : kiCommanderDressing;
        rxWorld.StopMovement(*pxBrain);
    }
    rxWorld.PlayDressing(*pxBrain, iDressing, fAngle);
    // Keeps the next update from playing the dressing again and sends it to the finishing test.
    m_bReacting = true;
}
