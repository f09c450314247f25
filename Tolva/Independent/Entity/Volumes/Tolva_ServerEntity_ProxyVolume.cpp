/*
 * Relays a message in two passes: the server entity list is walked to collect the guids that pass
 * the class filter and the position test, and then the message is forwarded to those that can
 * still be found. An activate or deactivate message can afterwards also flip the enabled bit of
 * attractors touching the volumes. The small callback classes let the neighbour interface call
 * back into the proxy and into the per-container counter. Reading and writing the record share one
 * field order, so a change to either needs the same change in the other.
 */
#include "Tolva/Independent/Entity/Volumes/Tolva_ServerEntity_ProxyVolume.h"

#include "Tolva/Independent/AI/Tolva_Attractor_Compiled.h"
#include "Tolva/Independent/Core/Tolva_Any_Type.h"
#include "Tolva/Independent/Core/Tolva_RecordReader.h"
#include "Tolva/Independent/Entity/Tolva_EntityClass_Registry.h"
#include "Tolva/Independent/Entity/Tolva_EntityFromRecord.h"
#include "Tolva/Independent/Entity/Volumes/Tolva_VolumeEntity_Neighbours.h"
#include "Tolva/Independent/Interface/Tolva_CommandConsole.h"
#include "Tolva/Independent/Network/Tolva_Message.h"
#include "Tolva/Independent/Network/Tolva_Network.h"

#include <algorithm>
#include <new>

Tolva_EntityHashTable<Tolva_ServerEntity_ProxyVolume> Tolva_ServerEntity_ProxyVolume::s_xList(64);

namespace Tolva_ServerEntity_ProxyVolume_Local
{
namespace
{
// The proxy's attractor switch as the attractor search calls it.
class AttractorSwitch final
    : public Tolva_Callback_Impl<AttractorSwitch, void, Tolva_Attractor_Compiled&>
{
public:
    AttractorSwitch(Tolva_ServerEntity_ProxyVolume const* pxProxy, bool bEnable) : m_pxProxy(pxProxy), m_bEnable(bEnable) {}
    void Execute(Tolva_Attractor_Compiled& rxAttractor) const override { m_pxProxy->AttractorCallback(rxAttractor, m_bEnable); }
    bool IsNull() const override { return m_pxProxy == nullptr; }

private:
    Tolva_ServerEntity_ProxyVolume const* m_pxProxy;
    bool m_bEnable;
};

// Execute is const, so the counts cannot live in the visitor; it points at the caller's functor,
// which must outlive the walk and holds the result afterwards.
class InstanceVisit final : public Tolva_Callback_Impl<InstanceVisit, void, unsigned int>
{
public:
    explicit InstanceVisit(Tolva_ServerEntity_ProxyVolume::ServerInstancesOverlapFunctor* pxFunctor) : m_pxFunctor(pxFunctor) {}
    void Execute(unsigned int uInstance) const override { m_pxFunctor->Process(uInstance); }
    bool IsNull() const override { return m_pxFunctor == nullptr; }

private:
    Tolva_ServerEntity_ProxyVolume::ServerInstancesOverlapFunctor* m_pxFunctor;
};
} // namespace
} // namespace Tolva_ServerEntity_ProxyVolume_Local

void Tolva_ServerEntity_ProxyVolume::ServerInstancesOverlapFunctor::Process(unsigned int uInstance)
{
    // The two counts are equal until an instance is found outside, and from then on they differ
    // for good. With three instances and the second outside, the counts stop at 2 seen and 1
    // inside, and the third is not looked up.
    if (m_uSeen != m_uInside)
        return;
    Tolva_Vector_3 xPosition;
    // An instance whose position cannot be obtained is left out of both counts, so it does not
    // make the container fail.
    if (!Tolva_VolumeEntity_Neighbours::Get().GetContainerInstancePosition(m_uContainerGuid, uInstance, xPosition))
        return;
    ++m_uSeen;
    if (m_rxGroup.Contains(xPosition))
        ++m_uInside;
}

bool Tolva_ServerEntity_ProxyVolume::ServerInstancesOverlapFunctor::AllInstancesOverlap() const
{
    // Having seen no instance is not the same as all being inside: the container's own position
    // decides then, and a container without a pose is not inside.
    if (m_uSeen)
        return m_uSeen == m_uInside;
    Tolva_Vector_3 xPosition;
    Tolva_Quat xOrientation;
    return Tolva_VolumeEntity_Neighbours::Get().GetContainerPose(m_uContainerGuid, xPosition, xOrientation) &&
           m_rxGroup.Contains(xPosition);
}

Tolva_ServerEntity_ProxyVolume::Tolva_ServerEntity_ProxyVolume(unsigned int uGuid) : Tolva_Entity_Server(kusClassID, uGuid)
{
    SetNeverUpdateClient();
    s_xList.AddEntity(this);
}

Tolva_ServerEntity_ProxyVolume::~Tolva_ServerEntity_ProxyVolume() { s_xList.InternalErase(GetGuid(), this); }

Tolva_Entity_Server* Tolva_ServerEntity_ProxyVolume::Create(unsigned int uGuid)
{
    // The non-throwing form gives null when memory runs out, so a caller has to check the result.
    return new (std::nothrow) Tolva_ServerEntity_ProxyVolume(uGuid);
}

Tolva_Entity_Server* Tolva_ServerEntity_ProxyVolume::Create(unsigned int uGuid, Tolva_Chunk_Stream& rxStream)
{
    return Tolva_EntityFromRecord<Tolva_ServerEntity_ProxyVolume>(rxStream, uGuid);
}

void Tolva_ServerEntity_ProxyVolume::RegisterClass()
{
    // The cast picks the overload of Create that takes only a guid; the bare name would be
    // ambiguous.
    Tolva_EntityClass_Registry::RegisterEntityClass_Server(kusClassID, kszClassName,
                                                           static_cast<Tolva_Entity_Server* (*)(unsigned int)>(&Create), nullptr);
}

bool Tolva_ServerEntity_ProxyVolume::CanSendMessageToEntity(unsigned short usClassID) const
{
    // Both searches need the filter in ascending order. With the filter {7, 83}, class 7 is
    // refused in mode 0 and accepted in mode 1, and class 96 the other way round. An empty filter
    // lets everything through in mode 0 and nothing in mode 1.
    switch (m_uFilterMode)
    {
    case kuFilterOnly:
        return std::binary_search(m_xClassFilter.begin(), m_xClassFilter.end(), usClassID);
    case kuFilterAllExcept:
        return !std::binary_search(m_xClassFilter.begin(), m_xClassFilter.end(), usClassID);
    default:
        return true;
    }
}

void Tolva_ServerEntity_ProxyVolume::AddToClassFilter(unsigned short usClassID)
{
    // Duplicates are kept: adding 7 to {3, 7, 9} gives {3, 7, 7, 9}, which the binary search
    // handles just as well.
    m_xClassFilter.insert(std::lower_bound(m_xClassFilter.begin(), m_xClassFilter.end(), usClassID), usClassID);
}

bool Tolva_ServerEntity_ProxyVolume::SendMessageIfContained(Tolva_Message const* pxMessage, unsigned int uGuid,
                                                            Tolva_Vector_3 const& xPoint) const
{
    // Only the point decides here. The class filter is not consulted, so a caller that wants it
    // applied asks CanSendMessageToEntity first.
    if (!m_xVolumes.Contains(xPoint))
        return false;
    Tolva_Network::Forward(pxMessage, uGuid, TOLVA_GUID_NONE, false, true);
    return true;
}

bool Tolva_ServerEntity_ProxyVolume::SendMessageIfOverlapping(Tolva_Message const* pxMessage, unsigned int uGuid,
                                                              Tolva_Bounding_Box const& xBox) const
{
    if (!m_xVolumes.Overlaps(xBox))
        return false;
    Tolva_Network::Forward(pxMessage, uGuid, TOLVA_GUID_NONE, false, true);
    return true;
}

void Tolva_ServerEntity_ProxyVolume::AttractorCallback(Tolva_Attractor_Compiled& rxAttractor, bool bEnable) const
{
    if (!m_xVolumes.Contains(rxAttractor.GetStart()) && !m_xVolumes.Contains(rxAttractor.GetEnd()))
        return;
    // Only bit 0 changes: a state of 6 becomes 7 when enabling, and 7 becomes 6 when disabling.
    rxAttractor.m_uState = bEnable ? (rxAttractor.m_uState | 1u) : (rxAttractor.m_uState & ~1u);
}

// Containers are judged by their instances and leave early; other entities are judged by their
// position property, and one that does not supply it is no receiver.
bool Tolva_ServerEntity_ProxyVolume::IsReceiver(Tolva_Entity_Server const& rxEntity) const
{
    unsigned int const uGuid = rxEntity.GetGuid();
    Tolva_VolumeEntity_Neighbours& rxWorld = Tolva_VolumeEntity_Neighbours::Get();
    if (rxEntity.GetClassID() == kusContainerClassID)
    {
        ServerInstancesOverlapFunctor xFunctor(uGuid, m_xVolumes);
        // A failed walk refuses the container outright, before the counts are looked at.
        if (!rxWorld.ForEachContainerInstance(uGuid, Tolva_ServerEntity_ProxyVolume_Local::InstanceVisit(&xFunctor)))
            return false;
        return xFunctor.AllInstancesOverlap();
    }
    if (rxEntity.GetClassID() == kusPhysicsObjectClassID && !rxWorld.IsPhysicsObjectRelayable(uGuid))
        return false;
    Tolva_Any_Type xPosition;
    if (!rxEntity.GetProperty(kuPropPosition, xPosition, Tolva_Any_Type()))
        return false;
    Tolva_Vector_3 const* pxPosition = xPosition.GetValuePointer<Tolva_Vector_3>();
    return pxPosition && m_xVolumes.Contains(*pxPosition);
}

bool Tolva_ServerEntity_ProxyVolume::HandleMessage(Tolva_Message const* pxMessage)
{
    // Receivers are found first, in guid order, and told afterwards: what a
    // relayed message sets off (entities made or destroyed) then cannot
    // disturb the walk, and the order does not depend on the table's slots.
    std::vector<unsigned int> xReceivers;
    Tolva_Entity_Server::s_xList.ForEach([&](Tolva_Entity_Server* pxEntity) {
        // The order of the tests matters: skipped table entries must be ruled out before the
        // pointer is used, and the cheap class test spares the position lookup for refused
        // classes.
        if (!Tolva_EntityHashTable<Tolva_Entity_Server>::IsSkipped(pxEntity) && CanSendMessageToEntity(pxEntity->GetClassID()) &&
            IsReceiver(*pxEntity))
            xReceivers.push_back(pxEntity->GetGuid());
    });
    // Each guid is looked up again because an earlier forward in this loop may have removed the
    // entity. Keeping guids instead of pointers is what makes that check possible.
    for (unsigned int uGuid : xReceivers)
        if (Tolva_Entity_Server::s_xList.FindEntity(uGuid, true))
            Tolva_Network::Forward(pxMessage, uGuid, TOLVA_GUID_NONE, false, true);

    if (pxMessage && m_bAttractorControl && (pxMessage->usMsgID == kusMsgActivate || pxMessage->usMsgID == kusMsgDeactivate))
    {
        // The box only bounds the search. AttractorCallback then tests the end points against the
        // volumes themselves, so an attractor in a corner of the box but outside the volumes keeps
        // its state.
        Tolva_Bounding_Box xBox;
        m_xVolumes.GetEncompassingAABB(xBox);
        Tolva_VolumeEntity_Neighbours::Get().CollectAttractors(
            xBox, Tolva_ServerEntity_ProxyVolume_Local::AttractorSwitch(this, pxMessage->usMsgID == kusMsgActivate));
    }
    return true;
}

bool Tolva_ServerEntity_ProxyVolume::ReadFromChunkStream(Tolva_Chunk_Stream& rxStream)
{
    Tolva_RecordReader xIn(rxStream);
    unsigned int uVersion = 0;
    if (!xIn.Read(uVersion))
    {
        Tolva_CommandConsole::Printf("Proxy volume record: cut short before its version");
        return false;
    }
    // An unknown version counts as success with nothing more read, so the entity keeps the values
    // it had.
    if (uVersion < 1 || uVersion > kuRecordVersion)
        return true;
    if (!Tolva_Entity_Server::ReadFromChunkStream(rxStream))
        return false;
    // The base class has read from the stream directly, past this reader, which must catch up
    // before it reads on.
    xIn.Resynchronise();
    if (!m_xVolumes.ReadFromChunkStream(xIn))
    {
        Tolva_CommandConsole::Printf("Proxy volume record (version %u): damaged volumes", uVersion);
        return false;
    }
    // These are the values a version 1 record ends up with. Clearing also keeps a second read from
    // adding to the earlier list.
    m_xClassFilter.clear();
    m_uFilterMode = kuFilterAllExcept;
    if (uVersion >= 2)
    {
        unsigned int uListVersion = 0;
        if (!xIn.Read(uListVersion))
            return false;
        if (uListVersion == kuFilterListVersion)
        {
            unsigned int uCount = 0;
            // The count is checked against the room left before memory is reserved, so a damaged
            // count cannot ask for a huge list; 1000 entries need 2000 bytes.
            if (!xIn.Read(uCount) || !xIn.HasRoomFor(uCount, sizeof(unsigned short)))
            {
                Tolva_CommandConsole::Printf("Proxy volume record: a class filter of %u entries does not fit", uCount);
                return false;
            }
            m_xClassFilter.reserve(uCount);
            for (unsigned int u = 0; u < uCount; ++u)
            {
                unsigned short usClassID = 0;
                if (!xIn.Read(usClassID))
                    return false;
                // Inserting in order keeps the list searchable even if the record's entries are
                // not ascending.
                AddToClassFilter(usClassID);
            }
        }
        if (!xIn.Read(m_uFilterMode))
            return false;
    }
    // Versions 1 and 2 leave the attractor switch as it was.
    if (uVersion >= 3 && !xIn.ReadBool(m_bAttractorControl))
        return false;
    return true;
}

void Tolva_ServerEntity_ProxyVolume::WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const
{
    rxStream << kuRecordVersion;
    Tolva_Entity_Server::WriteToChunkStream(rxStream);
    m_xVolumes.WriteToChunkStream(rxStream);
    // The filter {7, 83} is written as list version 1, count 2, then 7 and 83 as 16-bit values.
    // The reader takes the entry size from that type, so the width must not change without a new
    // list version.
    rxStream << kuFilterListVersion << static_cast<unsigned int>(m_xClassFilter.size());
    for (unsigned short usClassID : m_xClassFilter)
        rxStream << usClassID;
    rxStream << m_uFilterMode << static_cast<unsigned char>(m_bAttractorControl ? 1 : 0);
}
