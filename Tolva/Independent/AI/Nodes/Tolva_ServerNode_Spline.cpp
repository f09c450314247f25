/*
 * Places points, headings and timed runs on an AI spline and tracks which entity is using it. Time
 * queries turn a time into a distance by speed and then go through the same distance query the
 * plain spline offers, so both share its limits. Use is held as an occupier guid together with an
 * occupied bit; entering, exiting and taking up again change the two together. Loading reads the
 * node part, then the spline part, then the gamescene part, and writing must keep that order.
 */
#include "Tolva/Independent/AI/Nodes/Tolva_ServerNode_Spline.h"

#include "Tolva/Independent/AI/Nodes/Tolva_ServerNode_GS2Node.h"
#include "Tolva/Independent/Core/Tolva_RecordReader.h"
#include "Tolva/Independent/Entity/Tolva_EntityClass_Registry.h"
#include "Tolva/Independent/Interface/Tolva_CommandConsole.h"

#include <algorithm>
#include <cmath>

namespace Tolva_ServerNode_Spline_Local
{
namespace
{
// Factory given to the registry by RegisterClass; it returns a new object and keeps no pointer to
// it.
Tolva_Entity_Server* CreateSpline(unsigned int uGuid)
{
    return new Tolva_ServerNode_Spline(Tolva_ServerNode_Spline::kusClassID, uGuid);
}

Tolva_Entity_Server* CreateGS2Spline(unsigned int uGuid)
{
    return new Tolva_ServerNode_GS2Spline(Tolva_ServerNode_GS2Spline::kusClassID, uGuid);
}

// The heading of a direction as a turn about y (none for a vertical or
// zero direction).
Tolva_Quat HeadingOf(Tolva_Vector_3 const& xDirection)
{
    // Written as a negated test so that a NaN component also ends here, with no turn, rather than
    // reaching atan2.
    if (!(xDirection.x * xDirection.x + xDirection.z * xDirection.z > 0.0f))
        return Tolva_Quat();
    // x comes before z, so +z is the heading of zero turn. A quaternion holds half the angle:
    // direction (1, 0, 0) gives a turn of pi/2, a half of pi/4 and the result (0, 0.707, 0,
    // 0.707).
    float const fHalf = 0.5f * std::atan2(xDirection.x, xDirection.z);
    return Tolva_Quat(0.0f, std::sin(fHalf), 0.0f, std::cos(fHalf));
}
} // namespace
} // namespace Tolva_ServerNode_Spline_Local

Tolva_ServerNode_Spline::Tolva_ServerNode_Spline(unsigned short usClassID, unsigned int uGuid) : Tolva_ServerEntity_Node(usClassID, uGuid) {}

void Tolva_ServerNode_Spline::RegisterClass()
{
    Tolva_EntityClass_Registry::RegisterEntityClass_Server(kusClassID, kszClassName, &Tolva_ServerNode_Spline_Local::CreateSpline, nullptr);
}

float Tolva_ServerNode_Spline::GetPositionFromDistance(float fDistance, Tolva_Vector_3& rxPosition, Tolva_Quat& rxRotation) const
{
    float const fLength = GetLength();
    // A NaN or infinite distance falls back to the start, so plus infinity does not mean the end.
    // With fewer than two points the length is 0 and every distance becomes 0.
    float const fUsed = std::isfinite(fDistance) ? std::clamp(fDistance, 0.0f, fLength) : 0.0f;
    if (m_xSpline.GetNumPoints() == 0)
    {
        // With no points the node's own position stands in, so both outputs are set on every path.
        rxPosition = GetPosition();
        rxRotation = Tolva_Quat();
        return 0.0f;
    }
    m_xSpline.GetPositionFromDistance(fUsed, rxPosition);
    Tolva_Vector_3 xTangent(0.0f, 0.0f, 0.0f);
    // A single point has a position but no direction; the zero tangent then gives no turn.
    if (m_xSpline.GetNumPoints() >= 2)
        m_xSpline.GetTangentFromDistance(fUsed, xTangent);
    rxRotation = Tolva_ServerNode_Spline_Local::HeadingOf(xTangent);
    return fUsed;
}

void Tolva_ServerNode_Spline::SendMessagesForSplineEvent(unsigned int uIndex)
{
    if (uIndex < m_xEvents.size())
        SendMessagesForEvent(m_xEvents[uIndex].m_iEvent);
}

// Everything after the node part is read into locals and moved into the members at the end, so a
// refusal leaves the end node, points and events as they were. The node part has already been read
// by then.
bool Tolva_ServerNode_Spline::ReadFromChunkStream(Tolva_Chunk_Stream& rxStream)
{
    if (!Tolva_ServerEntity_Node::ReadFromChunkStream(rxStream))
        return false;
    unsigned int uVersion = 0, uEndNode = 0;
    {
        // This reader's scope closes before the spline reads its points from the same stream; a
        // second reader is made for the events after them.
        Tolva_RecordReader xIn(rxStream);
        if (!xIn.Read(uVersion) || !xIn.Read(uEndNode))
        {
            Tolva_CommandConsole::Printf("Spline %u record: cut short before its end node", GetGuid());
            return false;
        }
    }
    if (uVersion > kuRecordVersion)
    {
        Tolva_CommandConsole::Printf("Spline %u record: version %u not known; refused", GetGuid(), uVersion);
        return false;
    }
    Tolva_Spline<Tolva_Vector_3> xSpline;
    if (!xSpline.ReadFromChunkStream(rxStream))
    {
        Tolva_CommandConsole::Printf("Spline %u record: its points cannot be read", GetGuid());
        return false;
    }
    // Lengths and tangents follow the points: one that is not a number would
    // spread to every distance query.
    for (unsigned int u = 0; u < xSpline.GetNumPoints(); ++u)
    {
        auto const& rxPoint = xSpline.GetPoint(u);
        Tolva_Vector_3 const axVectors[] = {rxPoint.m_xPosition, rxPoint.m_xInTangent, rxPoint.m_xOutTangent};
        for (Tolva_Vector_3 const& rx : axVectors)
            if (!std::isfinite(rx.x) || !std::isfinite(rx.y) || !std::isfinite(rx.z) || !std::isfinite(rxPoint.m_fDistance))
            {
                Tolva_CommandConsole::Printf("Spline %u record: point %u is not a number; refused", GetGuid(), u);
                return false;
            }
    }
    Tolva_RecordReader xIn(rxStream);
    unsigned int uNumEvents = 0;
    // Each event takes 8 bytes, a 4-byte distance and a 4-byte event number. The count is checked
    // before the vector is sized, so a bad count cannot ask for a huge allocation.
    if (!xIn.Read(uNumEvents) || !xIn.HasRoomFor(uNumEvents, 8))
    {
        Tolva_CommandConsole::Printf("Spline %u record: its events do not fit the record", GetGuid());
        return false;
    }
    std::vector<Event> xEvents(uNumEvents);
    for (Event& rxEvent : xEvents)
        if (!xIn.Read(rxEvent.m_fDistance) || !xIn.Read(rxEvent.m_iEvent) || !std::isfinite(rxEvent.m_fDistance))
        {
            Tolva_CommandConsole::Printf("Spline %u record: an event is cut short or not at a distance", GetGuid());
            return false;
        }
    m_uEndNodeGuid = uEndNode;
    NoteStateChange();
    m_xSpline = xSpline;
    m_xEvents.swap(xEvents);
    return true;
}

// The order here is the one ReadFromChunkStream expects. A new field needs a higher version and a
// read that depends on it, or existing records would be misread from that point on.
void Tolva_ServerNode_Spline::WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const
{
    Tolva_ServerEntity_Node::WriteToChunkStream(rxStream);
    rxStream << kuRecordVersion << m_uEndNodeGuid;
    m_xSpline.WriteToChunkStream(rxStream);
    rxStream << static_cast<unsigned int>(m_xEvents.size());
    for (Event const& rxEvent : m_xEvents)
        rxStream << rxEvent.m_fDistance << rxEvent.m_iEvent;
}

Tolva_ServerNode_GS2Spline::Tolva_ServerNode_GS2Spline(unsigned short usClassID, unsigned int uGuid) : Tolva_ServerNode_Spline(usClassID, uGuid)
{
}

void Tolva_ServerNode_GS2Spline::RegisterClass()
{
    Tolva_EntityClass_Registry::RegisterEntityClass_Server(kusClassID, kszClassName, &Tolva_ServerNode_Spline_Local::CreateGS2Spline, nullptr);
}

bool Tolva_ServerNode_GS2Spline::IsAvailable() const
{
    // This goes by the occupied bit and not by the occupier guid, so a bit that was loaded without
    // a known occupier still makes the spline count as taken here.
    return IsEnabled() && IsEntityActive() && (!IsOccupied() || (GetBitField() & kuBitAvailableWhenOccupied) != 0);
}

bool Tolva_ServerNode_GS2Spline::CanUse(unsigned int uGuid, bool bIgnoreOccupier) const
{
    if (!IsEnabled() || !IsEntityActive() || IsReservedForOther(uGuid))
        return false;
    // Asking claims nothing; EnterSpline makes its own test. With no known occupier the answer is
    // yes even if the occupied bit is set, and IsAvailable matters only when another guid holds
    // the spline, where bit 0x400 can still allow it.
    return bIgnoreOccupier || m_uOccupierGuid == kuNoGuid || m_uOccupierGuid == uGuid || IsAvailable();
}

// Entering again with the guid that already holds the spline succeeds and sends the enter event
// once more. The occupier and the bit are set before the event is sent.
bool Tolva_ServerNode_GS2Spline::EnterSpline(unsigned int uGuid)
{
    if ((m_uOccupierGuid != kuNoGuid && m_uOccupierGuid != uGuid) || IsReservedForOther(uGuid))
        return false;
    m_uOccupierGuid = uGuid;
    SetIsOccupied(true);
    SendMessagesForEvent(Tolva_ServerNode_GS2Node::kiEventEnter);
    return true;
}

void Tolva_ServerNode_GS2Spline::ExitSpline(unsigned int uGuid, bool bSendExitEvent)
{
    // The second test matters on a free spline: its occupier is kuNoGuid, so an exit by kuNoGuid
    // would match and send an exit event for nobody.
    if (m_uOccupierGuid != uGuid || uGuid == kuNoGuid)
        return;
    // The event goes out while the occupier is still recorded; the spline is freed only
    // afterwards.
    if (bSendExitEvent)
        SendMessagesForEvent(Tolva_ServerNode_GS2Node::kiEventExit);
    m_uOccupierGuid = kuNoGuid;
    SetIsOccupied(false);
}

void Tolva_ServerNode_GS2Spline::TakeUpOccupier(unsigned int uGuid)
{
    if (uGuid == kuNoGuid || (m_uOccupierGuid != kuNoGuid && m_uOccupierGuid != uGuid))
        return;
    m_uOccupierGuid = uGuid;
    SetIsOccupied(true);
}

float Tolva_ServerNode_GS2Spline::GetDuration() const
{
    float const fLength = GetLength();
    return m_fSpeed > 0.0f && fLength > 0.0f ? fLength / m_fSpeed : 0.0f;
}

float Tolva_ServerNode_GS2Spline::DistanceFromTime(float fTime) const
{
    // Negated comparisons send a NaN time or speed to the start as well. An infinite time passes
    // and is cut to the length below.
    if (!(fTime > 0.0f) || !(m_fSpeed > 0.0f))
        return 0.0f;
    return std::min(fTime * m_fSpeed, GetLength());
}

// With length 10 and speed 2 the duration is 5: a time of 7 gives distance min(14, 10) = 10 and
// answers 2. A spline of no length has duration 0, so the whole positive time comes back as time
// past the end.
float Tolva_ServerNode_GS2Spline::GetPositionFromTime(float fTime, Tolva_Vector_3& rxPosition, Tolva_Quat& rxRotation) const
{
    GetPositionFromDistance(DistanceFromTime(fTime), rxPosition, rxRotation);
    // The outputs are already set here; only the answer is cut short. An infinite time thus stands
    // at the end but answers 0, which keeps infinity out of the caller's remaining time.
    if (!(m_fSpeed > 0.0f) || !std::isfinite(fTime))
        return 0.0f;
    float const fDuration = GetDuration();
    return fTime > fDuration ? fTime - fDuration : 0.0f;
}

void Tolva_ServerNode_GS2Spline::GetTangentFromTime(float fTime, Tolva_Vector_3& rxTangent) const
{
    rxTangent = Tolva_Vector_3(0.0f, 0.0f, 0.0f);
    if (GetSpline().GetNumPoints() >= 2)
        GetSpline().GetTangentFromDistance(DistanceFromTime(fTime), rxTangent);
}

float Tolva_ServerNode_GS2Spline::GetProportionFromTime(float fTime) const
{
    float const fLength = GetLength();
    if (!(fLength > 0.0f) || !(m_fSpeed > 0.0f))
        return 1.0f;
    // The length was tested above, so the division is sound. With length 10 and speed 2, a time of
    // 2 gives 4 / 10 = 0.4.
    return DistanceFromTime(fTime) / fLength;
}

// The spline part is taken over before this part is read, so a refusal here leaves the new points
// and events beside the old speed, options and occupier.
bool Tolva_ServerNode_GS2Spline::ReadFromChunkStream(Tolva_Chunk_Stream& rxStream)
{
    if (!Tolva_ServerNode_Spline::ReadFromChunkStream(rxStream))
        return false;
    Tolva_RecordReader xIn(rxStream);
    unsigned int uVersion = 0, uStartNode = 0, uOptions = 0;
    float fSpeed = 0.0f;
    if (!xIn.Read(uVersion) || !xIn.Read(uStartNode) || !xIn.Read(uOptions) || !xIn.Read(fSpeed))
    {
        Tolva_CommandConsole::Printf("Gamescene spline %u record: cut short before its speed", GetGuid());
        return false;
    }
    if (uVersion > kuGS2RecordVersion || !std::isfinite(fSpeed))
    {
        Tolva_CommandConsole::Printf("Gamescene spline %u record: version %u or its speed is not usable; refused", GetGuid(), uVersion);
        return false;
    }
    unsigned int uTreeHash = 0;
    // Fields are added at the end by version: version 0 stops after the speed, version 1 adds the
    // tree hash and version 2 the occupier. Without the version tests an older record would lose
    // bytes that belong to whatever follows it.
    if (uVersion >= 1 && !xIn.Read(uTreeHash))
    {
        Tolva_CommandConsole::Printf("Gamescene spline %u record: cut short before its tree", GetGuid());
        return false;
    }
    // Older records name no occupier: none (an occupied bit they brought
    // back stays until the spline is taken and left again).
    unsigned int uOccupier = kuNoGuid;
    if (uVersion >= 2 && !xIn.Read(uOccupier))
    {
        Tolva_CommandConsole::Printf("Gamescene spline %u record: cut short before its occupier", GetGuid());
        return false;
    }
    m_uOccupierGuid = uOccupier;
    m_uStartNodeGuid = uStartNode;
    m_uOptions = uOptions;
    m_fSpeed = fSpeed;
    m_uTreeHash = uTreeHash;
    return true;
}

void Tolva_ServerNode_GS2Spline::WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const
{
    Tolva_ServerNode_Spline::WriteToChunkStream(rxStream);
    rxStream << kuGS2RecordVersion << m_uStartNodeGuid << m_uOptions << m_fSpeed << m_uTreeHash << m_uOccupierGuid;
}
