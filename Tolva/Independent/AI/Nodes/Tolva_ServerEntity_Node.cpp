/*
 * Keeps the placed AI nodes: their state word, their links, their stored record and the shared
 * list and k-d tree that find them. Constructing a node lists it and destroying it unlists it,
 * while the tree is a snapshot taken by BuildKDTree. The link count lives in the state word and
 * the guids in a vector, so both change together. Changes to state or links also move a shared
 * counter that tells callers their cached links may be stale.
 */
#include "Tolva/Independent/AI/Nodes/Tolva_ServerEntity_Node.h"

#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Stream.h"
#include "Tolva/Independent/Core/Tolva_RecordReader.h"
#include "Tolva/Independent/Entity/Tolva_EntityClass_Registry.h"
#include "Tolva/Independent/Interface/Tolva_CommandConsole.h"

#include <algorithm>
#include <cmath>

Tolva_EntityHashTable<Tolva_ServerEntity_Node> Tolva_ServerEntity_Node::s_xNodeList(64);
Tolva_KDTree Tolva_ServerEntity_Node::s_xNodeKDTree;
unsigned int Tolva_ServerEntity_Node::s_uStateChanges = 0;

namespace Tolva_ServerEntity_Node_Local
{
namespace
{
Tolva_Entity_Server* Create(unsigned int uGuid)
{
    return new Tolva_ServerEntity_Node(Tolva_ServerEntity_Node::kusClassID, uGuid);
}
} // namespace
} // namespace Tolva_ServerEntity_Node_Local

Tolva_ServerEntity_Node::Tolva_ServerEntity_Node(unsigned short usClassID, unsigned int uGuid)
    : Tolva_Entity_Server(usClassID, uGuid), m_xPosition(0.0f, 0.0f, 0.0f)
{
    SetNeverUpdateClient();
    // Derived kinds pass through this constructor as well, so the list holds nodes of every kind.
    s_xNodeList.AddEntity(this);
}

Tolva_ServerEntity_Node::~Tolva_ServerEntity_Node()
{
    s_xNodeList.InternalErase(GetGuid(), this);
}

void Tolva_ServerEntity_Node::RegisterClass()
{
    Tolva_EntityClass_Registry::RegisterEntityClass_Server(kusClassID, kszClassName, &Tolva_ServerEntity_Node_Local::Create, nullptr);
}

// Moving a node leaves the k-d tree at the old position until the next build, and does not move
// the state counter.
void Tolva_ServerEntity_Node::SetPosition(Tolva_Vector_3 const& xPosition)
{
    // A position that is not finite would poison every distance test.
    if (Tolva_IsFinite(xPosition))
        m_xPosition = xPosition;
}

void Tolva_ServerEntity_Node::SetEnabled(bool bEnabled)
{
    m_uBitField = bEnabled ? (m_uBitField | kuBitEnabled) : (m_uBitField & ~kuBitEnabled);
    // The counter moves even when the bit already had this value.
    NoteStateChange();
}

void Tolva_ServerEntity_Node::SetIsOccupied(bool bOccupied)
{
    m_uBitField = bOccupied ? (m_uBitField | kuBitOccupied) : (m_uBitField & ~kuBitOccupied);
    NoteStateChange();
}

bool Tolva_ServerEntity_Node::IsAvailable() const
{
    return IsEnabled() && IsEntityActive() && !IsOccupied();
}

void Tolva_ServerEntity_Node::SetLinks(unsigned int const* puGuids, unsigned int uCount)
{
    // A null array means no links, whatever the count says; a count of 300 keeps the first 255.
    unsigned int const uKept = puGuids ? std::min(uCount, 0xFFu) : 0u;
    m_xLinks.assign(puGuids, puGuids + uKept);
    // The count must equal the vector's size, because the record's reader learns from it how many
    // guids follow. With only the enabled bit set, three links turn 0x1 into 0x31.
    m_uBitField = SetCounter8(m_uBitField, kuLinkCountShift, uKept);
    NoteStateChange();
}

bool Tolva_ServerEntity_Node::ReadFromChunkStream(Tolva_Chunk_Stream& rxStream)
{
    unsigned int uVersion = 0;
    {
        // The base class reads its own record from the same stream between the version and the
        // position, so this reader serves the version alone and another is made afterwards.
        Tolva_RecordReader xIn(rxStream);
        if (!xIn.Read(uVersion))
        {
            Tolva_CommandConsole::Printf("Node %u record: cut short before its version", GetGuid());
            return false;
        }
    }
    if (uVersion > kuRecordVersion)
    {
        Tolva_CommandConsole::Printf("Node %u record: version %u not known; refused", GetGuid(), uVersion);
        return false;
    }
    if (!Tolva_Entity_Server::ReadFromChunkStream(rxStream))
        return false;
    Tolva_RecordReader xIn(rxStream);
    // This class's fields are gathered in locals and reach the members only after the last check.
    float afPosition[3] = {};
    unsigned int uBitField = 0;
    if (!xIn.Read(afPosition) || !xIn.Read(uBitField))
    {
        Tolva_CommandConsole::Printf("Node %u record: cut short before its bit field", GetGuid());
        return false;
    }
    if (!std::isfinite(afPosition[0]) || !std::isfinite(afPosition[1]) || !std::isfinite(afPosition[2]))
    {
        Tolva_CommandConsole::Printf("Node %u record: position is not a number; refused", GetGuid());
        return false;
    }
    // A word of 0x31 in a version 1 record announces three guids, which is 12 bytes.
    unsigned int const uNumLinks = uVersion >= 1 ? GetCounter8(uBitField, kuLinkCountShift) : 0u;
    std::vector<unsigned int> xLinks(uNumLinks);
    if (uNumLinks != 0 && !xIn.ReadBytes(xLinks.data(), uNumLinks * 4u))
    {
        Tolva_CommandConsole::Printf("Node %u record: cut short in its %u links", GetGuid(), uNumLinks);
        return false;
    }
    m_xPosition = Tolva_Vector_3(afPosition[0], afPosition[1], afPosition[2]);
    // For version 0 this clears whatever the count bits held, so the count agrees with the empty
    // vector and the next write announces no guids that are not there.
    m_uBitField = SetCounter8(uBitField, kuLinkCountShift, uNumLinks);
    m_xLinks.swap(xLinks);
    NoteStateChange();
    return true;
}

void Tolva_ServerEntity_Node::WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const
{
    // The order must mirror ReadFromChunkStream: version, base record, position, word, guids.
    rxStream << kuRecordVersion;
    Tolva_Entity_Server::WriteToChunkStream(rxStream);
    rxStream << m_xPosition.x << m_xPosition.y << m_xPosition.z << m_uBitField;
    for (unsigned int const uGuid : m_xLinks)
        rxStream << uGuid;
}

void Tolva_ServerEntity_Node::BuildKDTree()
{
    BuildKDTreeOf(s_xNodeList, s_xNodeKDTree);
}
