/*
 * Keeps a list of navigation connections marked as blocked while the entity is active. Activation,
 * deactivation, loading and destruction all go through UpdateWaypointLinkBlocks, which hands the
 * current active state to BlockLinks. Bit 0 of m_ucBlocked remembers what was last marked, and the
 * marks reach the world through Tolva_VolumeEntity_Neighbours. PreDestructionShutdown has to run
 * before the object is deleted, because the destructor here takes the entity out of s_xList but
 * opens no link.
 */
#include "Tolva/Independent/Entity/Volumes/Tolva_ServerEntity_WaypointBlockerVolume.h"

#include "Tolva/Independent/Core/Tolva_RecordReader.h"
#include "Tolva/Independent/Entity/Tolva_EntityClass_Registry.h"
#include "Tolva/Independent/Entity/Tolva_EntityFromRecord.h"
#include "Tolva/Independent/Entity/Volumes/Tolva_VolumeEntity_Neighbours.h"
#include "Tolva/Independent/Entity/Volumes/Tolva_Volume.h"
#include "Tolva/Independent/Interface/Tolva_CommandConsole.h"
#include "Tolva/Independent/Network/Tolva_Message.h"

#include <new>

Tolva_EntityHashTable<Tolva_ServerEntity_WaypointBlockerVolume> Tolva_ServerEntity_WaypointBlockerVolume::s_xList(16);

Tolva_ServerEntity_WaypointBlockerVolume::Tolva_ServerEntity_WaypointBlockerVolume(unsigned int uGuid)
    : Tolva_ServerEntity_ActivatableWithPosition(kusClassID, uGuid)
{
    // The entity is in the list from construction on, even before its record has been read; the
    // destructor takes it out again.
    s_xList.AddEntity(this);
}

Tolva_ServerEntity_WaypointBlockerVolume::~Tolva_ServerEntity_WaypointBlockerVolume() { s_xList.InternalErase(GetGuid(), this); }

Tolva_Entity_Server* Tolva_ServerEntity_WaypointBlockerVolume::Create(unsigned int uGuid)
{
    return new (std::nothrow) Tolva_ServerEntity_WaypointBlockerVolume(uGuid);
}

Tolva_Entity_Server* Tolva_ServerEntity_WaypointBlockerVolume::Create(unsigned int uGuid, Tolva_Chunk_Stream& rxStream)
{
    return Tolva_EntityFromRecord<Tolva_ServerEntity_WaypointBlockerVolume>(rxStream, uGuid);
}

void Tolva_ServerEntity_WaypointBlockerVolume::RegisterClass()
{
    // Create has two overloads, and the cast picks the one that takes a guid alone.
    Tolva_EntityClass_Registry::RegisterEntityClass_Server(kusClassID, kszClassName,
                                                           static_cast<Tolva_Entity_Server* (*)(unsigned int)>(&Create), nullptr);
}

void Tolva_ServerEntity_WaypointBlockerVolume::BlockLinks(bool bBlock)
{
    // Without this test a repeated activation would mark every link again. From m_ucBlocked 0,
    // true marks the links and sets it to 1, a second true returns here, and false opens the links
    // and gives 0.
    if (AreLinksBlocked() == bBlock)
        return;
    Tolva_VolumeEntity_Neighbours& rxWorld = Tolva_VolumeEntity_Neighbours::Get();
    // Opening walks m_xLinks as it is at that moment, so the list has to stay the same between
    // blocking and opening.
    for (Tolva_AI_NavConnection_Index const& rxLink : m_xLinks)
        rxWorld.MarkConnectionAsBlocked(rxLink, bBlock);
    m_ucBlocked = bBlock ? (m_ucBlocked | 1u) : (m_ucBlocked & ~1u);
}

void Tolva_ServerEntity_WaypointBlockerVolume::PostLoadInitialise()
{
    Tolva_ServerEntity_ActivatableWithPosition::PostLoadInitialise();
    // Reading the record stores the links without marking them, so an entity that is already
    // active gets them marked here.
    UpdateWaypointLinkBlocks();
    SetNeverUpdates(true);
}

void Tolva_ServerEntity_WaypointBlockerVolume::OnDestruction()
{
    Tolva_ServerEntity_ActivatableWithPosition::OnDestruction();
    // Asked after the base class has dealt with the destruction, so the links follow the active
    // state it leaves behind.
    UpdateWaypointLinkBlocks();
}

void Tolva_ServerEntity_WaypointBlockerVolume::PreDestructionShutdown()
{
    // Opens the links whatever IsEntityActive says, since the entity may be shut down while still
    // active.
    BlockLinks(false);
    Tolva_ServerEntity_ActivatableWithPosition::PreDestructionShutdown();
}

bool Tolva_ServerEntity_WaypointBlockerVolume::HandleMessage(Tolva_Message const* pxMessage)
{
    bool const bHandled = Tolva_ServerEntity_ActivatableWithPosition::HandleMessage(pxMessage);
    if (pxMessage && pxMessage->usMsgID == kusMsgActivate)
    {
        // Coming on puts the entity back on the updateable list.
        SetNeverUpdates(true);
        // Activation counts as handled whatever the base class answered.
        return true;
    }
    return bHandled;
}

bool Tolva_ServerEntity_WaypointBlockerVolume::IsBaseOrDerivativeOf(unsigned short usClassID) const
{
    return usClassID == kusClassID || usClassID == GetClassID();
}

// Size, boxes and links are read into locals and stored together at the end, so a false answer
// leaves those members as they were. The base class has already taken its own part of the record
// by then.
bool Tolva_ServerEntity_WaypointBlockerVolume::ReadFromChunkStream(Tolva_Chunk_Stream& rxStream)
{
    if (!Tolva_ServerEntity_ActivatableWithPosition::ReadFromChunkStream(rxStream))
        return false;
    Tolva_RecordReader xIn(rxStream);
    unsigned int uVersion = 0;
    if (!xIn.Read(uVersion))
    {
        Tolva_CommandConsole::Printf("Waypoint blocker record: cut short before its version");
        return false;
    }
    if (uVersion > kuRecordVersion)
        return true;
    float fSize = 0.0f;
    int iBoxes = 0;
    if (!xIn.Read(fSize) || !xIn.Read(iBoxes))
        return false;
    // Tested before the vector is sized, so a damaged count cannot ask for a huge allocation.
    // sizeof(Box) doubles as the size of a box in the record, so a member added to Box would upset
    // the test.
    if (iBoxes < 0 || !xIn.HasRoomFor(static_cast<unsigned int>(iBoxes), sizeof(Box)))
    {
        Tolva_CommandConsole::Printf("Waypoint blocker record: %d boxes do not fit", iBoxes);
        return false;
    }
    std::vector<Box> xBoxes(static_cast<size_t>(iBoxes));
    for (Box& rxBox : xBoxes)
        if (!Tolva_Volume::ReadBox(xIn, rxBox.xBox) || !Tolva_Volume::ReadQuat(xIn, rxBox.xOrientation))
            return false;
    unsigned int uLinks = 0;
    if (uVersion >= 2)
        xIn.Read(uLinks);
    else
    {
        unsigned char ucLinks = 0;
        xIn.Read(ucLinks);
        uLinks = ucLinks;
    }
    // IsOk covers the link count, whose read is not checked above.
    if (!xIn.IsOk() || !xIn.HasRoomFor(uLinks, sizeof(Tolva_AI_NavConnection_Index)))
    {
        Tolva_CommandConsole::Printf("Waypoint blocker record: %u links do not fit", uLinks);
        return false;
    }
    std::vector<Tolva_AI_NavConnection_Index> xLinks(uLinks);
    for (Tolva_AI_NavConnection_Index& rxLink : xLinks)
    {
        xIn.Read(rxLink.m_usWaypoint);
        xIn.Read(rxLink.m_usConnection);
    }
    // Version 0 ends with the old word, version 1 with the word and then padding, version 2 with
    // padding alone, version 3 with neither. With 3 links in version 1 and the count byte at a
    // multiple of 4, 1 + 12 + 4 = 17 bytes are used and 3 are padding. The word must be skipped
    // first because the padding depends on the position after it.
    if (uVersion <= 1)
        xIn.Skip(4);
    if (uVersion == 1 || uVersion == 2)
        xIn.SkipToAlignment4();
    if (!xIn.IsOk())
    {
        Tolva_CommandConsole::Printf("Waypoint blocker record (version %u): cut short", uVersion);
        return false;
    }
    m_fBlockerSize = fSize;
    m_xBoxes.swap(xBoxes);
    m_xLinks.swap(xLinks);
    return true;
}

void Tolva_ServerEntity_WaypointBlockerVolume::WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const
{
    Tolva_ServerEntity_ActivatableWithPosition::WriteToChunkStream(rxStream);
    // The order must match ReadFromChunkStream, and the casts fix the width of the counts, which
    // size_t would not.
    rxStream << kuRecordVersion << m_fBlockerSize << static_cast<int>(m_xBoxes.size());
    for (Box const& rxBox : m_xBoxes)
    {
        Tolva_Volume::WriteBox(rxStream, rxBox.xBox);
        Tolva_Volume::WriteQuat(rxStream, rxBox.xOrientation);
    }
    rxStream << static_cast<unsigned int>(m_xLinks.size());
    for (Tolva_AI_NavConnection_Index const& rxLink : m_xLinks)
        rxStream << rxLink.m_usWaypoint << rxLink.m_usConnection;
}
