/*
 * Reads, converts, searches and saves camera volumes, and passes activation from the server half
 * to the client half. Level data gives the client half the group and priority that FindVolume
 * compares across s_xList; the server half reads the same fields only to move the stream past
 * them, and borrows the client's group by guid when saving. On the server, HandleMessage leads to
 * an activation hook and on to SetActiveFlagAndUpdateClient. The base's status hooks pass through
 * RunStatusHook, and two flags on the entity then decide whether a message is still owed.
 */
#include "Tolva/Independent/Entity/Volumes/Tolva_CameraVolume.h"

#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Stream.h"
#include "Tolva/Independent/Core/Tolva_RecordReader.h"
#include "Tolva/Independent/Entity/Volumes/Tolva_Volume.h"
#include "Tolva/Independent/Entity/Volumes/Tolva_Volume_Cuboid.h"
#include "Tolva/Independent/Interface/Tolva_CommandConsole.h"
#include "Tolva/Independent/Network/Tolva_Message.h"
#include "Tolva/Independent/Network/Tolva_Network.h"

Tolva_EntityHashTable<Tolva_ClientEntity_CameraVolume> Tolva_ClientEntity_CameraVolume::s_xList(16);

namespace Tolva_CameraVolume_Local
{
namespace
{
// A box (six floats) and a quaternion.
constexpr unsigned int kuOrientedBoxBytes = 40;

// The group record of a volume that has none: version 1, no tree, no entries.
void WriteEmptyGroup(Tolva_Chunk_Stream& rxOut)
{
    rxOut << Tolva_VolumeGroup::s_uCHUNKVERSION << 0u << 0u;
}

// Runs a status-change hook of the base, which tells the client half of the
// change: the client is marked told and the hook's own activation hooks
// send nothing more.
template <typename Hook>
void RunStatusHook(bool& rbInStatusHook, bool& rbClientTold, Hook const& fnHook)
{
    // The earlier value is put back rather than false, so a hook that runs inside another does not
    // clear the outer one's mark.
    bool const bOuter = rbInStatusHook;
    rbInStatusHook = true;
    // Unlike the first flag, this one stays set after the hook: SetActiveFlagAndUpdateClient
    // clears it before the status change and reads it afterwards.
    rbClientTold = true;
    fnHook();
    rbInStatusHook = bOuter;
}
} // namespace
} // namespace Tolva_CameraVolume_Local

// The copy constructor runs this as well, on an object whose members already hold their defaults.
Tolva_CameraMultiVolume& Tolva_CameraMultiVolume::operator=(Tolva_CameraMultiVolume const& rxOther)
{
    if (this != &rxOther)
    {
        m_xBoxes = rxOther.m_xBoxes;
        m_iPriority = rxOther.m_iPriority;
    }
    return *this;
}

bool Tolva_CameraMultiVolume::ReadFromChunkStream(Tolva_RecordReader& rxIn)
{
    int iVersion = 0;
    if (!rxIn.Read(iVersion))
        return false;
    if (iVersion < 0 || iVersion > s_iCurrentChunkVersion)
        return true;
    // Cleared only once the version is accepted. A version 0 record ends here: no boxes, and the
    // priority stays as it was.
    m_xBoxes.clear();
    if (iVersion >= 1)
    {
        int iCount = 0;
        if (!rxIn.Read(iCount))
            return false;
        // The sign is tested first because the cast would wrap a negative count to a huge one. A
        // count of 3 asks for room for 3 * 40 = 120 bytes.
        if (iCount < 0 || !rxIn.HasRoomFor(static_cast<unsigned int>(iCount), Tolva_CameraVolume_Local::kuOrientedBoxBytes))
        {
            Tolva_CommandConsole::Printf("Camera volume: %d boxes cannot fit the record", iCount);
            return false;
        }
        // Grown box by box: where nothing bounds the record the count alone
        // must not size an allocation.
        for (int i = 0; i < iCount; ++i)
        {
            Tolva_OrientedVolume xBox;
            if (!Tolva_Volume::ReadBox(rxIn, xBox.xBox) || !Tolva_Volume::ReadQuat(rxIn, xBox.xRotation))
            {
                // Boxes read before the damaged one are dropped too, so no partial list is left
                // behind.
                m_xBoxes.clear();
                return false;
            }
            m_xBoxes.push_back(xBox);
        }
    }
    // A version 1 record has no priority field, so m_iPriority keeps its value, 50 on a new
    // object.
    if (iVersion >= 2 && !rxIn.Read(m_iPriority))
        return false;
    return true;
}

void Tolva_CameraMultiVolume::WriteToChunkStream(Tolva_Chunk_Stream& rxOut) const
{
    // The order must match ReadFromChunkStream. Two boxes take 8 bytes of version and count, 80 of
    // boxes and 4 of priority, 92 in all.
    rxOut << s_iCurrentChunkVersion << GetBoxCount();
    for (Tolva_OrientedVolume const& rxBox : m_xBoxes)
    {
        Tolva_Volume::WriteBox(rxOut, rxBox.xBox);
        Tolva_Volume::WriteQuat(rxOut, rxBox.xRotation);
    }
    rxOut << m_iPriority;
}

bool Tolva_CameraMultiVolume::SkipChunkStream(Tolva_RecordReader& rxIn)
{
    // Reading into a scratch object keeps the skip in step with the reader for whatever version
    // the record has.
    Tolva_CameraMultiVolume xDropped;
    return xDropped.ReadFromChunkStream(rxIn);
}

bool Tolva_CameraMultiVolume::Contains(Tolva_Vector_3 const& xPoint) const
{
    if (m_xBoxes.empty())
        return true;
    for (Tolva_OrientedVolume const& rxBox : m_xBoxes)
        if (rxBox.Contains(xPoint))
            return true;
    return false;
}

void Tolva_CameraMultiVolume::Displace(Tolva_Vector_3 const& xOffset)
{
    for (Tolva_OrientedVolume& rxBox : m_xBoxes)
        rxBox.xBox.Translate(xOffset);
}

void Tolva_CameraMultiVolume::ConvertToVolumeGroup(Tolva_VolumeGroup& rxGroup) const
{
    // The group has no place for the priority, so a caller that needs it must copy it separately,
    // as the client half's reader does.
    rxGroup.Clear();
    for (Tolva_OrientedVolume const& rxBox : m_xBoxes)
        rxGroup.AddVolume(new Tolva_Volume_Cuboid(rxBox.xBox, rxBox.xRotation));
}

Tolva_ClientEntity_CameraVolume::Tolva_ClientEntity_CameraVolume(unsigned short usClassID, unsigned int uGuid)
    : Tolva_Entity(usClassID, uGuid), Tolva_ClientEntity_Activatable(usClassID, uGuid)
{
    s_xList.AddEntity(this);
}

Tolva_ClientEntity_CameraVolume::~Tolva_ClientEntity_CameraVolume()
{
    s_xList.InternalErase(GetGuid(), this);
}

bool Tolva_ClientEntity_CameraVolume::ReadFromChunkStream(Tolva_Chunk_Stream& rxStream)
{
    int iVersion = 0;
    {
        // The version stands before the activatable record, so a short-lived reader takes this one
        // field and is gone before the base reads from the stream.
        Tolva_RecordReader xIn(rxStream);
        if (!xIn.Read(iVersion))
            return false;
    }
    if (!Tolva_ClientEntity_Activatable::ReadFromChunkStream(rxStream))
        return false;
    Tolva_RecordReader xIn(rxStream);
    bool bRead = false;
    // The && follows the record order: the group first, then the priority, which is not read when
    // the group fails.
    if (iVersion >= 1)
        bRead = m_xGroup.ReadFromChunkStream(xIn) && xIn.Read(m_iPriority);
    else
    {
        Tolva_CameraMultiVolume xLegacy;
        bRead = xLegacy.ReadFromChunkStream(xIn);
        // Converted only after a successful read, so a damaged old record leaves the present group
        // and priority alone.
        if (bRead)
        {
            m_iPriority = xLegacy.GetPriority();
            xLegacy.ConvertToVolumeGroup(m_xGroup);
        }
    }
    if (!bRead)
        Tolva_CommandConsole::Printf("Camera volume %u: damaged record", GetGuid());
    return bRead;
}

bool Tolva_ClientEntity_CameraVolume::CheckVolume(Tolva_Vector_3 const& xPoint, int& riBestPriority, unsigned int uOwnerGuid) const
{
    if (!IsEntityActive())
        return false;
    // The plain comparisons come before the geometric test. An equal priority loses: with the best
    // at 50, a volume of 50 is refused, and one of 51 that passes the other tests raises the best
    // to 51.
    if (m_iPriority > riBestPriority && (m_uOwnerGuid == kuAnyOwner || m_uOwnerGuid == uOwnerGuid) && m_xGroup.Contains(xPoint))
    {
        riBestPriority = m_iPriority;
        return true;
    }
    return false;
}

Tolva_ClientEntity_CameraVolume* Tolva_ClientEntity_CameraVolume::FindVolume(Tolva_Vector_3 const& xPoint, unsigned int uPreferredGuid,
                                                                             unsigned int uOwnerGuid)
{
    // Starting at -1 lets a volume of priority 0 be found, while one of -1 or below is passed
    // over.
    int iBest = -1;
    Tolva_ClientEntity_CameraVolume* pxResult = nullptr;
    Tolva_ClientEntity_CameraVolume* pxPreferred =
        uPreferredGuid != kuAnyOwner ? s_xList.FindEntity(uPreferredGuid, false) : nullptr;
    // Asked before the loop so that its priority is already in iBest when the others are compared:
    // at 50 it keeps its place against another 50 and yields to 51.
    if (pxPreferred && pxPreferred->CheckVolume(xPoint, iBest, uOwnerGuid))
        pxResult = pxPreferred;
    for (Tolva_EntityHashTable_ConstIt<Tolva_ClientEntity_CameraVolume> xIt(s_xList, false); xIt.GetCurrent(); xIt.Next())
    {
        Tolva_ClientEntity_CameraVolume* const pxVolume = xIt.GetCurrent();
        if (pxVolume != pxPreferred && pxVolume->CheckVolume(xPoint, iBest, uOwnerGuid))
            pxResult = pxVolume;
    }
    return pxResult;
}

Tolva_ServerEntity_CameraVolume::Tolva_ServerEntity_CameraVolume(unsigned short usClassID, bool bActive)
    : Tolva_ServerEntity_Activatable(usClassID, bActive)
{
    SetNeverUpdates(true);
}

Tolva_ServerEntity_CameraVolume::Tolva_ServerEntity_CameraVolume(unsigned short usClassID, unsigned int uGuid)
    : Tolva_ServerEntity_Activatable(usClassID, uGuid)
{
    SetNeverUpdates(true);
}

bool Tolva_ServerEntity_CameraVolume::HandleMessage(Tolva_Message const* pxMessage)
{
    if (!pxMessage)
        return false;
    if (IsDestroyed() || Tolva_Entity_System::IsCurrentlyDestroyingAllEntities())
        return true;
    switch (pxMessage->usMsgID)
    {
    case kusMsgDeactivate:
        // A volume that is already off gets no hook call, so a repeated message sends nothing to
        // the client half, yet it still counts as taken.
        if (IsEntityActive())
            OnDeactivation();
        return true;
    case kusMsgActivate:
        if (!IsEntityActive())
            OnActivation();
        return true;
    default:
        return false;
    }
}

void Tolva_ServerEntity_CameraVolume::OnEntityActivateMessage()
{
    Tolva_CameraVolume_Local::RunStatusHook(m_bInStatusHook, m_bClientTold,
                                            [this] { Tolva_ServerEntity_Activatable::OnEntityActivateMessage(); });
}

void Tolva_ServerEntity_CameraVolume::OnEntityDeactivateMessage()
{
    Tolva_CameraVolume_Local::RunStatusHook(m_bInStatusHook, m_bClientTold,
                                            [this] { Tolva_ServerEntity_Activatable::OnEntityDeactivateMessage(); });
}

void Tolva_ServerEntity_CameraVolume::SetActiveFlagAndUpdateClient(bool bActive)
{
    // Reached when a status hook of the base calls OnActivation or OnDeactivation. Setting the
    // status is enough here, as RunStatusHook has already marked the client told.
    if (m_bInStatusHook)
    {
        SetEntityActive(bActive);
        return;
    }
    // Must be cleared before SetEntityActive, since a status hook that runs within that call sets
    // it again.
    m_bClientTold = false;
    SetEntityActive(bActive);
    // No change reported (the status was already so, or this is the first
    // report after a load, which sends nothing): the client half still needs
    // the message.
    if (m_bClientTold)
        return;
    Tolva_Message* const pxMessage = Tolva_Network::CreateMessage(bActive ? kusMsgActivate : kusMsgDeactivate, 0, 0, nullptr);
    // Without a message only the notice to the client half is lost; the server's own status stays
    // as set above.
    if (!pxMessage)
        return;
    // The target names the kind of receiver, and the guid, which both halves share, names the
    // volume.
    pxMessage->uTargetGuid = TOLVA_MSGTARGET_CLIENT_ENTITY;
    pxMessage->uEntityGuid = GetGuid();
    pxMessage->usEntityClassification = GetClassID();
    pxMessage->bGuaranteed = true;
    Tolva_Network::Send(pxMessage, true, true);
}

bool Tolva_ServerEntity_CameraVolume::ReadFromChunkStream(Tolva_Chunk_Stream& rxStream)
{
    int iVersion = 0;
    {
        Tolva_RecordReader xIn(rxStream);
        if (!xIn.Read(iVersion))
            return false;
    }
    if (!Tolva_ServerEntity_Activatable::ReadFromChunkStream(rxStream))
        return false;
    Tolva_RecordReader xIn(rxStream);
    bool bRead = false;
    if (iVersion >= 1)
    {
        // The group is parsed in full although it is dropped: the priority follows it, and both
        // must be consumed to bring the stream to the end of the record.
        Tolva_VolumeGroup xDropped;
        int iPriority = 0;
        bRead = xDropped.ReadFromChunkStream(xIn) && xIn.Read(iPriority);
    }
    else
        bRead = Tolva_CameraMultiVolume::SkipChunkStream(xIn);
    // Set again after the base has read its record, so the constructors' choice holds whatever
    // that read left.
    SetNeverUpdates(true);
    if (!bRead)
        Tolva_CommandConsole::Printf("Camera volume %u: damaged record", GetGuid());
    return bRead;
}

void Tolva_ServerEntity_CameraVolume::WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const
{
    // The version goes before the base's record because both readers take it before calling their
    // base.
    rxStream << s_iCurrentChunkVersion;
    Tolva_ServerEntity_Activatable::WriteToChunkStream(rxStream);
    // The lookup goes through a static list of this process, so the volume can be saved only where
    // its client half lives in the same process.
    if (Tolva_ClientEntity_CameraVolume const* const pxClient = Tolva_ClientEntity_CameraVolume::s_xList.FindEntity(GetGuid(), false))
    {
        pxClient->GetVolumeGroup().WriteToChunkStream(rxStream);
        rxStream << pxClient->GetPriority();
        return;
    }
    Tolva_CameraVolume_Local::WriteEmptyGroup(rxStream);
    // An int like the priority above, so the reader finds the same fields in either case.
    rxStream << 0;
}
