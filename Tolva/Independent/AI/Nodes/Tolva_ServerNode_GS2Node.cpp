/*
 * Tracks which guids are using a scene node and, for attractors, calls one entity over by message.
 * EnterNode and ExitNode keep the participant list and the occupied flag in step and send the
 * designer messages. An attractor holds a single guid that is both its state and the address of
 * its messages, so the order of sending and clearing matters. Records are layered: each class
 * handles its base's part first, then a version and its own fields, which it assigns only after
 * they have passed the checks.
 */
#include "Tolva/Independent/AI/Nodes/Tolva_ServerNode_GS2Node.h"

#include "Tolva/Independent/Core/Tolva_RecordReader.h"
#include "Tolva/Independent/Entity/Tolva_EntityClass_Registry.h"
#include "Tolva/Independent/Interface/Tolva_CommandConsole.h"
#include "Tolva/Independent/Network/Tolva_Message.h"
#include "Tolva/Independent/Network/Tolva_Network.h"

#include <algorithm>
#include <cmath>
#include <cstring>

Tolva_EntityHashTable<Tolva_ServerNode_GS2Node> Tolva_ServerNode_GS2Node::s_xList(32);

namespace Tolva_ServerNode_GS2Node_Local
{
namespace
{
Tolva_Entity_Server* CreateNode(unsigned int uGuid)
{
    return new Tolva_ServerNode_GS2Node(Tolva_ServerNode_GS2Node::kusClassID, uGuid);
}

Tolva_Entity_Server* CreateAttractor(unsigned int uGuid)
{
    return new Tolva_ServerNode_GS2Attractor(Tolva_ServerNode_GS2Attractor::kusClassID, uGuid);
}
} // namespace
} // namespace Tolva_ServerNode_GS2Node_Local

Tolva_ServerNode_GS2Node::Tolva_ServerNode_GS2Node(unsigned short usClassID, unsigned int uGuid)
    : Tolva_ServerNode_OrientedNode(usClassID, uGuid)
{
    // Attractors pass through this constructor too, so s_xList holds both kinds.
    s_xList.AddEntity(this);
}

Tolva_ServerNode_GS2Node::~Tolva_ServerNode_GS2Node()
{
    // Pairs with the constructor's AddEntity, so the static list is not left holding a pointer to
    // a destroyed node.
    s_xList.InternalErase(GetGuid(), this);
}

void Tolva_ServerNode_GS2Node::RegisterClass()
{
    Tolva_EntityClass_Registry::RegisterEntityClass_Server(kusClassID, kszClassName, &Tolva_ServerNode_GS2Node_Local::CreateNode, nullptr);
}

bool Tolva_ServerNode_GS2Node::IsUsedBy(unsigned int uGuid) const
{
    return std::find(m_xParticipants.begin(), m_xParticipants.end(), uGuid) != m_xParticipants.end();
}

void Tolva_ServerNode_GS2Node::EnterNode(unsigned int uGuid)
{
    // A repeated entry returns before the event, so one ExitNode undoes any number of EnterNode
    // calls for the same guid.
    if (IsUsedBy(uGuid))
        return;
    m_xParticipants.push_back(uGuid);
    SetIsOccupied(true);
    SendMessagesForEvent(kiEventEnter);
}

void Tolva_ServerNode_GS2Node::ExitNode(unsigned int uGuid, bool bSendExitEvent)
{
    auto const it = std::find(m_xParticipants.begin(), m_xParticipants.end(), uGuid);
    if (it == m_xParticipants.end())
        return;
    // Sent before the erase, so the leaving guid is still listed and the node still occupied while
    // the messages go out.
    if (bSendExitEvent)
        SendMessagesForEvent(kiEventExit);
    m_xParticipants.erase(it);
    // With participants 5 and 9, ExitNode(5) leaves the node occupied and ExitNode(9) then frees
    // it.
    if (m_xParticipants.empty())
        SetIsOccupied(false);
}

void Tolva_ServerNode_GS2Node::TakeUpParticipant(unsigned int uGuid)
{
    if (!IsUsedBy(uGuid))
        m_xParticipants.push_back(uGuid);
    SetIsOccupied(true);
}

bool Tolva_ServerNode_GS2Node::IsAvailableForGuid(unsigned int uGuid) const
{
    // The second half lets a participant keep using a node that is closed to others, but only
    // while the node is enabled and active.
    return IsAvailable() || (IsEnabled() && IsEntityActive() && IsUsedBy(uGuid));
}

float Tolva_ServerNode_GS2Node::GetLinkWeight(unsigned int uIndex) const
{
    // The link count is the outer limit and the weight list may be shorter. With 4 links and
    // weights {0.5, 2}, index 1 gives 2, index 3 gives 1 and index 4 gives 0.
    if (uIndex >= GetNumLinks())
        return 0.0f;
    return uIndex < m_xLinkWeights.size() ? m_xLinkWeights[uIndex] : 1.0f;
}

void Tolva_ServerNode_GS2Node::SetLinkWeights(std::vector<float> xWeights)
{
    m_xLinkWeights = std::move(xWeights);
}

void Tolva_ServerNode_GS2Node::AddOnTheirWay()
{
    // The count lives inside the option word, so SetOptions and a record load replace it along
    // with the flags, and WriteToChunkStream saves it.
    m_uOptions = SetCounter8(m_uOptions, kuOptionOnTheirWayShift, GetNumOnTheirWay() + 1);
}

void Tolva_ServerNode_GS2Node::RemoveOnTheirWay()
{
    unsigned int const uCount = GetNumOnTheirWay();
    // The count is unsigned: taking 1 from 0 would wrap to a huge value instead of staying at 0.
    if (uCount != 0)
        m_uOptions = SetCounter8(m_uOptions, kuOptionOnTheirWayShift, uCount - 1);
}

bool Tolva_ServerNode_GS2Node::ReadFromChunkStream(Tolva_Chunk_Stream& rxStream)
{
    if (!Tolva_ServerNode_OrientedNode::ReadFromChunkStream(rxStream))
        return false;
    Tolva_RecordReader xIn(rxStream);
    unsigned int uVersion = 0, uOptions = 0;
    float fArrivalRange = 0.0f;
    if (!xIn.Read(uVersion) || !xIn.Read(uOptions) || !xIn.Read(fArrivalRange))
    {
        Tolva_CommandConsole::Printf("Gamescene node %u record: cut short before its options", GetGuid());
        return false;
    }
    if (uVersion > kuRecordVersion)
    {
        Tolva_CommandConsole::Printf("Gamescene node %u record: version %u not known; refused", GetGuid(), uVersion);
        return false;
    }
    // The record carries no weight count; the length comes from GetNumLinks, so the base part must
    // be read first. A version 1 record with 3 links reads 12 bytes here, while version 0 leaves
    // the list empty and GetLinkWeight answers 1 for each link.
    std::vector<float> xWeights(uVersion >= 1 ? GetNumLinks() : 0u);
    if (!xWeights.empty() && !xIn.ReadBytes(xWeights.data(), static_cast<unsigned int>(xWeights.size() * sizeof(float))))
    {
        Tolva_CommandConsole::Printf("Gamescene node %u record: cut short in its link weights", GetGuid());
        return false;
    }
    unsigned int uTreeHash = 0;
    if (uVersion >= 2 && !xIn.Read(uTreeHash))
    {
        Tolva_CommandConsole::Printf("Gamescene node %u record: cut short before its tree", GetGuid());
        return false;
    }
    bool bFinite = std::isfinite(fArrivalRange);
    for (float const f : xWeights)
        bFinite = bFinite && std::isfinite(f);
    if (!bFinite)
    {
        Tolva_CommandConsole::Printf("Gamescene node %u record: a weight or range is not a number; refused", GetGuid());
        return false;
    }
    // The four fields change together, after the last check that can fail, so a refused record
    // never leaves new options beside old weights.
    m_uOptions = uOptions;
    m_fArrivalRange = fArrivalRange;
    m_xLinkWeights.swap(xWeights);
    m_uTreeHash = uTreeHash;
    return true;
}

void Tolva_ServerNode_GS2Node::WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const
{
    Tolva_ServerNode_OrientedNode::WriteToChunkStream(rxStream);
    rxStream << kuRecordVersion << m_uOptions << m_fArrivalRange;
    // Going through GetLinkWeight writes exactly one float per link, the number the reader
    // expects: missing weights go out as 1 and surplus ones are dropped.
    for (unsigned int u = 0; u < GetNumLinks(); ++u)
        rxStream << GetLinkWeight(u);
    rxStream << m_uTreeHash;
}

// The node is a virtual base, so this initialiser counts only when the attractor is the most
// derived class. A class derived from the attractor must construct Tolva_ServerNode_GS2Node
// itself.
Tolva_ServerNode_GS2Attractor::Tolva_ServerNode_GS2Attractor(unsigned short usClassID, unsigned int uGuid)
    : Tolva_ServerNode_GS2Node(usClassID, uGuid)
{
}

void Tolva_ServerNode_GS2Attractor::RegisterClass()
{
    Tolva_EntityClass_Registry::RegisterEntityClass_Server(kusClassID, kszClassName, &Tolva_ServerNode_GS2Node_Local::CreateAttractor,
                                                           nullptr);
}

void Tolva_ServerNode_GS2Attractor::Update()
{
    Tolva_ServerNode_GS2Node::Update();
    CheckToSendPulse();
}

// Addresses the message to m_uAttractedGuid, so callers must have that guid set when they call. If
// no message or no data buffer can be had, nothing is sent and the caller's state change still
// goes ahead.
void Tolva_ServerNode_GS2Attractor::SendToAttracted(unsigned short usMsgID) const
{
    unsigned int const uGuid = GetGuid();
    Tolva_Message* const pxMessage = Tolva_Network::CreateMessage(usMsgID, sizeof(uGuid), 0, nullptr);
    if (!pxMessage || !pxMessage->pData)
    {
        if (pxMessage)
            Tolva_Network::DestroyMessage(pxMessage);
        return;
    }
    std::memcpy(pxMessage->pData, &uGuid, sizeof(uGuid));
    pxMessage->uTargetGuid = m_uAttractedGuid;
    pxMessage->uEntityGuid = uGuid;
    Tolva_Network::Send(pxMessage, true, true);
}

void Tolva_ServerNode_GS2Attractor::SendAttractionPulseToEntity(unsigned int uGuid)
{
    if (uGuid == kuNoGuid)
        return;
    // The old entity is let go while its guid is still stored. With 12 attracted, a pulse to 15
    // sends 207 to 12 and then 206 to 15; a further pulse to 15 sends only 206.
    if (m_uAttractedGuid != kuNoGuid && m_uAttractedGuid != uGuid)
        CancelAttraction();
    m_uAttractedGuid = uGuid;
    SendToAttracted(kusMsgAttractionPulse);
}

void Tolva_ServerNode_GS2Attractor::CancelAttraction()
{
    if (m_uAttractedGuid == kuNoGuid)
        return;
    // Must come before the guid is cleared, or the message would be addressed to 999.
    SendToAttracted(kusMsgCancelAttraction);
    m_uAttractedGuid = kuNoGuid;
}

void Tolva_ServerNode_GS2Attractor::StopAttractingMe(unsigned int uGuid)
{
    // A late call from an entity that has already been replaced does not match and leaves the
    // present one attracted.
    if (uGuid == m_uAttractedGuid)
        m_uAttractedGuid = kuNoGuid;
}

bool Tolva_ServerNode_GS2Attractor::ReadFromChunkStream(Tolva_Chunk_Stream& rxStream)
{
    if (!Tolva_ServerNode_GS2Node::ReadFromChunkStream(rxStream))
        return false;
    Tolva_RecordReader xIn(rxStream);
    unsigned int uVersion = 0;
    float fRadius = 0.0f;
    if (!xIn.Read(uVersion) || !xIn.Read(fRadius))
    {
        Tolva_CommandConsole::Printf("Gamescene attractor %u record: cut short before its radius", GetGuid());
        return false;
    }
    // The version and radius are present in every accepted version, so both are read before either
    // is judged.
    if (uVersion > kuRecordVersion || !std::isfinite(fRadius) || fRadius < 0.0f)
    {
        Tolva_CommandConsole::Printf("Gamescene attractor %u record: version %u or its radius is not usable; refused", GetGuid(), uVersion);
        return false;
    }
    unsigned int uEnRouteTreeHash = 0;
    if (uVersion >= 1 && !xIn.Read(uEnRouteTreeHash))
    {
        Tolva_CommandConsole::Printf("Gamescene attractor %u record: cut short before its en-route tree", GetGuid());
        return false;
    }
    m_fAttractionRadius = fRadius;
    m_uEnRouteTreeHash = uEnRouteTreeHash;
    return true;
}

void Tolva_ServerNode_GS2Attractor::WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const
{
    Tolva_ServerNode_GS2Node::WriteToChunkStream(rxStream);
    rxStream << kuRecordVersion << m_fAttractionRadius << m_uEnRouteTreeHash;
}
