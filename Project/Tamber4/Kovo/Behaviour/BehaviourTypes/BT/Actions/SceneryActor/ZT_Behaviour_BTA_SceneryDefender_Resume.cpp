// A read defender: its record keeps no state, so it is found again from the
// world the load brought back (the owner's place and the cover points'
// occupied marks).
#include "Project/Tamber4/Kovo/Behaviour/BehaviourTypes/BT/Actions/SceneryActor/ZT_Behaviour_BTA_SceneryDefender.h"

#include "Project/Tamber4/Kovo/Behaviour/BehaviourParamsTypes/BT/Actions/SceneryActor/ZT_BehaviourParams_BTA_Scenery.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Stream.h"
#include "Tolva/Independent/Core/Tolva_RecordReader.h"
#include "Tolva/Independent/Core/Tolva_RecordValues.h"
#include "Tolva/Independent/Interface/Tolva_CommandConsole.h"

#include <cmath>
#include <vector>

namespace ZT_SceneryDefender_Resume_Local
{
// The longest time or burst a read record may hold.
constexpr float kfMaxReadTime = 1.0e6f;
} // namespace ZT_SceneryDefender_Resume_Local

using ZT_SceneryDefender_Resume_Local::kfMaxReadTime;

void ZT_Behaviour_BTA_SceneryDefender::TakeSettings()
{
    if (ZT_BehaviourParams_BTA_SceneryDefender const* const pxParams = GetParamsAs<ZT_BehaviourParams_BTA_SceneryDefender>())
        m_bHoldPosition = pxParams->m_bHoldPosition;
    float const fRange = ZT_Scenery_Neighbours::Get().GetBlueprintFloat(GetBrain().GetOwnerGuid(), kuRangeParameter, kfDefaultRange);
    m_fRangeSq = fRange * fRange;
}

bool ZT_Behaviour_BTA_SceneryDefender::ReadFromChunkStream(Tolva_Chunk_Stream& rxStream)
{
    m_xReadDefence = ReadDefence();
    unsigned int uVersion = 0;
    ReadStart const eStart = StartActionRecord(rxStream, kuSaveVersion, uVersion);
    if (eStart == READ_CUT || (eStart == READ_ON && uVersion >= 1 && !ReadOwnFields(rxStream)))
    {
        if (eStart == READ_CUT)
            Tolva_CommandConsole::Printf("Scenery actor record %u: cut short\n", GetTypeID());
        return false;
    }
    m_bResumeAfterRead = IsActive() && !IsFinished();
    return true;
}

bool ZT_Behaviour_BTA_SceneryDefender::ReadOwnFields(Tolva_Chunk_Stream& rxStream)
{
    Tolva_RecordReader xIn(rxStream);
    int iState = 0;
    ReadDefence xRead;
    ZT_SceneryShooting& rxShooting = xRead.xShooting;
    if (!xIn.Read(iState) || !xIn.Read(xRead.uCover) || !xIn.Read(rxShooting.uTarget) || !xIn.Read(rxShooting.fAimTimer) ||
        !xIn.Read(rxShooting.fBurstTimer) || !xIn.Read(rxShooting.fBurstLength))
    {
        Tolva_CommandConsole::Printf("Scenery defender record: cut short in its state\n");
        return false;
    }
    auto const InRange = [](float fValue) { return Tolva_RecordValues::IsTimeWithin(fValue, 0.0f, kfMaxReadTime); };
    if (iState < 0 || iState > 2 || !InRange(rxShooting.fAimTimer) || !InRange(rxShooting.fBurstTimer) || !InRange(rxShooting.fBurstLength))
    {
        Tolva_CommandConsole::Printf("Scenery defender record: state %d, aim %g s, burst %g of %g s out of range\n", iState,
                                     static_cast<double>(rxShooting.fAimTimer), static_cast<double>(rxShooting.fBurstTimer),
                                     static_cast<double>(rxShooting.fBurstLength));
        return false;
    }
    xRead.bDefending = iState == 2;
    m_xReadDefence = xRead;
    return true;
}

void ZT_Behaviour_BTA_SceneryDefender::WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const
{
    WriteActionRecord(rxStream, kuSaveVersion);
    rxStream << m_iState << m_uCoverPoint << m_xShooting.uTarget << m_xShooting.fAimTimer << m_xShooting.fBurstTimer
             << m_xShooting.fBurstLength;
}

void ZT_Behaviour_BTA_SceneryDefender::ResumeAfterRead()
{
    m_bResumeAfterRead = false;
    TakeSettings();
    if (!m_pxBrain)
        return;
    // The point it holds is occupied, or the one it defended from, and
    // under its feet (it is in cover within the cover distance, as a walk
    // to it ends).
    std::vector<ZT_Scenery_Neighbours::CoverPoint> axCover;
    ZT_Scenery_Neighbours::Get().GetVolumeCoverPoints(m_uVolume, axCover);
    Tolva_Vector_3 xAt;
    GetBrain().GetPosition(xAt);
    ZT_Scenery_Neighbours::CoverPoint const* pxHeld = nullptr;
    float fNearest = kfCoverDistanceSq;
    for (ZT_Scenery_Neighbours::CoverPoint const& rxCover : axCover)
    {
        Tolva_Vector_3 xOff = rxCover.xPosition - xAt;
        xOff.y = 0.0f;
        float const fDistanceSq = xOff.MagnitudeSqd();
        // The point the record says it defended from is its own, whatever
        // mark the load left on it, unless another actor holds it.
        bool const bOwn = rxCover.uGuid == m_xReadDefence.uCover && m_xReadDefence.bDefending &&
                          !ZT_Scenery_Neighbours::Get().IsCoverHeldByAnother(rxCover.uGuid, GetBrain().GetOwnerGuid());
        if ((rxCover.bOccupied || bOwn) && !rxCover.bDisabled && fDistanceSq < fNearest)
        {
            pxHeld = &rxCover;
            fNearest = fDistanceSq;
        }
    }
    if (!pxHeld)
    {
        m_xReadDefence = ReadDefence();
        // Taking cover afresh: a claim the record could not say is ours
        // must not bar the point.
        unsigned int const uOwner = GetBrain().GetOwnerGuid();
        for (ZT_Scenery_Neighbours::CoverPoint const& rxCover : axCover)
            if (rxCover.bOccupied && !rxCover.bDisabled && !ZT_Scenery_Neighbours::Get().IsCoverHeldByAnother(rxCover.uGuid, uOwner))
                m_auUnheldClaims.push_back(rxCover.uGuid);
        return;
    }
    ClaimCover(*pxHeld);
    ReadDefence const xRead = m_xReadDefence;
    m_xReadDefence = ReadDefence();
    if (xRead.bDefending && xRead.uCover == pxHeld->uGuid)
    {
        // It defended from this point: its firing goes on as it stood.
        m_iState = 2;
        m_xShooting = xRead.xShooting;
        return;
    }
    // From the walk's state: defending starts as it does on arrival (no
    // placing on the point).
    m_iState = 1;
    SwitchToState(2);
}
