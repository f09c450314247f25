/*
 * Keeps a damage volume as a group of shapes that can follow a parent object. Update applies the
 * damage while the entity is active; ThreadedUpdate and UpdatePreviousParentObjectPosition work on
 * the pose in m_xParentPose, and both get the parent's current one through FindParentPose. The
 * record holds that stored pose beside the group, so a load brings back the two together.
 */
#include "Tolva/Independent/Entity/Volumes/Tolva_ServerEntity_MultiDamageVolume.h"

#include "Tolva/Independent/Core/Tolva_RecordReader.h"
#include "Tolva/Independent/Entity/Tolva_Entity_MultiThreadSystem.h"
#include "Tolva/Independent/Entity/Volumes/Tolva_VolumeEntity_Neighbours.h"
#include "Tolva/Independent/Entity/Volumes/Tolva_Volume.h"
#include "Tolva/Independent/Entity/Volumes/Tolva_Volume_Cuboid.h"
#include "Tolva/Independent/Interface/Tolva_CommandConsole.h"

#include <new>

Tolva_EntityHashTable<Tolva_ServerEntity_MultiDamageVolume> Tolva_ServerEntity_MultiDamageVolume::s_xList(128);

Tolva_ServerEntity_MultiDamageVolume::Tolva_ServerEntity_MultiDamageVolume(unsigned short usClassID, unsigned int uGuid)
    : Tolva_ServerEntity_Activatable(usClassID, uGuid), m_pxVolumes(std::make_unique<Tolva_VolumeGroup>())
{
    Join();
}

Tolva_ServerEntity_MultiDamageVolume::Tolva_ServerEntity_MultiDamageVolume(unsigned short usClassID, Tolva_Bounding_Box const& xBox,
                                                                           bool bActive)
    : Tolva_ServerEntity_Activatable(usClassID, bActive), m_pxVolumes(std::make_unique<Tolva_VolumeGroup>())
{
    m_pxVolumes->AddVolume(new (std::nothrow) Tolva_Volume_Cuboid(xBox, Tolva_Quat()));
    Join();
}

// Both constructors call this last, when m_pxVolumes exists, because ThreadedUpdate uses the group
// without a null test.
void Tolva_ServerEntity_MultiDamageVolume::Join()
{
    s_xList.AddEntity(this);
    Tolva_Entity_MultiThreadSystem::AddToList(this);
}

Tolva_ServerEntity_MultiDamageVolume::~Tolva_ServerEntity_MultiDamageVolume()
{
    // Undoes Join before the group goes: m_pxVolumes is freed only after this body has run.
    Tolva_Entity_MultiThreadSystem::RemoveFromList(this);
    s_xList.InternalErase(GetGuid(), this);
}

void Tolva_ServerEntity_MultiDamageVolume::Update()
{
    if (IsEntityActive())
        ApplyDamage();
}

bool Tolva_ServerEntity_MultiDamageVolume::FindParentPose(Tolva_Vector_3& rxPosition, Tolva_Quat& rxOrientation) const
{
    Tolva_Matrix_3x3 xMatrix;
    // Without a parent no lookup is made. On false the orientation has not been written, so a
    // caller must not use the outputs.
    if (m_uParentGuid == TOLVA_GUID_NONE || !Tolva_VolumeEntity_Neighbours::Get().GetPhysicalObjectPose(m_uParentGuid, rxPosition, xMatrix))
        return false;
    rxOrientation = Tolva_Volume::QuatFromMatrix(xMatrix);
    return true;
}

void Tolva_ServerEntity_MultiDamageVolume::ThreadedUpdate()
{
    m_xParentPose.FollowFound(*m_pxVolumes, (m_uFlags & kuFlagFollowOrientation) != 0,
                              [this](Tolva_Vector_3& rxPosition, Tolva_Quat& rxOrientation) { return FindParentPose(rxPosition, rxOrientation); });
}

void Tolva_ServerEntity_MultiDamageVolume::UpdatePreviousParentObjectPosition()
{
    m_xParentPose.RememberFound([this](Tolva_Vector_3& rxPosition, Tolva_Quat& rxOrientation) { return FindParentPose(rxPosition, rxOrientation); });
}

bool Tolva_ServerEntity_MultiDamageVolume::ReadFromChunkStream(Tolva_Chunk_Stream& rxStream)
{
    if (!Tolva_ServerEntity_Activatable::ReadFromChunkStream(rxStream))
        return false;
    Tolva_RecordReader xIn(rxStream);
    int iVersion = 0, iOptions = 0, iBoxes = 0;
    // The fields go into locals first and reach the members only at the end. The parent guid and
    // pose start from the present values, so a record of version 0 or 1, which has neither, keeps
    // them.
    unsigned int uFlags = 0, uParent = m_uParentGuid;
    float fAmount = 0.0f;
    Tolva_VolumeParentPose xParentPose = m_xParentPose;
    xIn.Read(iVersion);
    xIn.Read(iOptions);
    xIn.Read(uFlags);
    // Only version 0 has a box count, and it stands between the flags and the amount.
    if (iVersion == 0)
        xIn.Read(iBoxes);
    xIn.Read(fAmount);
    if (iVersion >= 2)
    {
        xIn.Read(uParent);
        xIn.Read(xParentPose.xPosition);
        xIn.Read(xParentPose.xOrientation);
    }
    // One test answers for all the reads above, before the count or any other value is put to use.
    if (!xIn.IsOk())
    {
        Tolva_CommandConsole::Printf("Multi-damage volume record: cut short");
        return false;
    }
    // Refused before the cast to unsigned below, which would turn -1 into 4294967295.
    if (iVersion == 0 && iBoxes < 0)
    {
        Tolva_CommandConsole::Printf("Multi-damage volume record: %d boxes refused", iBoxes);
        return false;
    }
    // The volumes are the last part of the record and go straight into the entity's own group; the
    // other members change only when this has worked.
    bool const bVolumes = iVersion == 0 ? m_pxVolumes->ReadOrientedVolumeArrayFromChunkStream(xIn, static_cast<unsigned int>(iBoxes))
                                        : m_pxVolumes->ReadFromChunkStream(xIn);
    if (!bVolumes)
    {
        Tolva_CommandConsole::Printf("Multi-damage volume record (version %d): damaged volumes", iVersion);
        return false;
    }
    m_iDamageOptions = iOptions;
    // In a version 0 record the two lowest flag bits are dropped: 7 becomes 4.
    m_uFlags = iVersion == 0 ? (uFlags & ~3u) : uFlags;
    m_fDamageAmount = fAmount;
    m_uParentGuid = uParent;
    m_xParentPose = xParentPose;
    return true;
}

void Tolva_ServerEntity_MultiDamageVolume::WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const
{
    Tolva_ServerEntity_Activatable::WriteToChunkStream(rxStream);
    // The order must match the reader's path for version 2 and up, which takes the parent guid and
    // pose after the amount and has no box count.
    rxStream << kiRecordVersion << m_iDamageOptions << m_uFlags << m_fDamageAmount << m_uParentGuid << m_xParentPose.xPosition;
    Tolva_Volume::WriteQuat(rxStream, m_xParentPose.xOrientation);
    m_pxVolumes->WriteToChunkStream(rxStream);
}
