/*
 * Builds the client halves of the loadout slots from a create message and then answers where the
 * shown item and the scene camera stand. Create data is read into temporaries, applied, and then
 * overlaid with the server half's values when that half is found in its own list under the same
 * guid. SetItemHash picks the current item; the base, pop-up and camera getters work their poses
 * out from the stored origin and that item's hash on each call, so nothing derived is cached. The
 * rifle slot reuses this path through virtual calls, adding one camera and one remembered item
 * hash per attachment type.
 */
#include "Project/Tamber4/Game/Independent/Entity/FrontEnd/ZT_ClientEntity_LoadoutItemSlot.h"

#include "Project/Tamber4/Game/Independent/Entity/FrontEnd/ZT_ServerEntity_LoadoutItemSlot.h"
#include "Tolva/Independent/Animation/Tolva_Animation.h"
#include "Tolva/Independent/Blueprint/Tolva_Blueprint.h"
#include "Tolva/Independent/Blueprint/Tolva_Blueprint_System.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Memory_Stream.h"
#include "Tolva/Independent/Core/Tolva_BitPacker.h"
#include "Tolva/Independent/Core/Tolva_RecordReader.h"
#include "Tolva/Independent/Core/Tolva_Timers.h"
#include "Tolva/Independent/Entity/PhysicalObject/Tolva_PhysicalObject_AttachmentManager.h"
#include "Tolva/Independent/Entity/Tolva_Entity_Server.h"
#include "Tolva/Independent/Interface/Tolva_CommandConsole.h"
#include "Tolva/Independent/Network/Tolva_Message.h"

#include <new>
#include <vector>

Tolva_EntityHashTable<ZT_ClientEntity_LoadoutItemSlot> ZT_ClientEntity_LoadoutItemSlot::s_xList(512);

namespace ZT_ClientEntity_LoadoutItemSlot_Local
{
namespace
{
Tolva_Blueprint const* FindItemBlueprint(unsigned int uItemHash)
{
    return Tolva_Blueprint_System::GetBlueprintByHashID(ZT_ClientEntity_LoadoutItemSlot::kuItemTypesHash, uItemHash);
}

template <class TSlot>
Tolva_Entity* CreateSlot(Tolva_Message const* pxMessage)
{
    // A null message, another message id or a message without a payload makes no slot. The payload
    // is handed over only after construction has finished, so virtual calls made while it is
    // handled reach the rifle slot's overrides.
    if (!pxMessage || pxMessage->usMsgID != Tolva_Entity_Server::kusMsgCreateWithPayload || !pxMessage->pData)
        return nullptr;
    TSlot* const pxSlot = new (std::nothrow) TSlot(pxMessage->uEntityGuid);
    if (pxSlot)
        pxSlot->HandleMessage(pxMessage);
    return pxSlot;
}
} // namespace
} // namespace ZT_ClientEntity_LoadoutItemSlot_Local

ZT_ClientEntity_LoadoutItemSlot::ZT_ClientEntity_LoadoutItemSlot(unsigned short usClassID, unsigned int uGuid)
    : Tolva_Entity(usClassID, uGuid), Tolva_ClientEntity_PhysicalObject(usClassID, uGuid), ZT_ClientEntity_PhysicalObject(usClassID, uGuid)
{
    // The client half starts with no direction until its create data says.
    m_xFields.xDirection = Tolva_Vector_3(0.0f, 0.0f, 0.0f);
    // The guid is the key by which the slot is looked up; the destructor takes the same entry out
    // again.
    s_xList.AddEntity(this);
}

ZT_ClientEntity_LoadoutItemSlot::~ZT_ClientEntity_LoadoutItemSlot()
{
    m_xPlacements.Clear();
    s_xList.InternalErase(GetGuid(), this);
}

Tolva_Entity* ZT_ClientEntity_LoadoutItemSlot::Create(Tolva_Message const* pxMessage)
{
    return ZT_ClientEntity_LoadoutItemSlot_Local::CreateSlot<ZT_ClientEntity_LoadoutItemSlot>(pxMessage);
}

// Expects a byte count, that many bytes for the physical object, then the slot's own data. Members
// are written only after the physical object has accepted its bits, because that is the last step
// that can refuse.
bool ZT_ClientEntity_LoadoutItemSlot::ReadFromClientCreateStream(Tolva_Chunk_Stream& rxStream, float fTime)
{
    Tolva_RecordReader xIn(rxStream);
    // The physical object's create data (its byte count, then its bits)
    // come first; everything is read before anything is applied.
    unsigned int uPhysicalObjectBytes = 0;
    std::vector<unsigned char> aucPhysicalObject;
    ZT_LoadoutSlot_Fields xFields;
    std::vector<ZT_LoadoutSlot_Placement> xPlacements;
    // The count is checked against the bytes left before the buffer is sized from it, so a damaged
    // count cannot ask for a huge allocation.
    bool bRead = xIn.Read(uPhysicalObjectBytes) && xIn.HasRoomFor(uPhysicalObjectBytes, 1);
    if (bRead)
    {
        aucPhysicalObject.resize(uPhysicalObjectBytes);
        bRead = xIn.ReadBytes(aucPhysicalObject.data(), uPhysicalObjectBytes) && ReadSlotCreateData(xIn, xFields, xPlacements);
    }
    if (!bRead)
    {
        Tolva_CommandConsole::Printf("Loadout slot %u: create data cut short or its count does not fit; slot unchanged\n", GetGuid());
        return false;
    }
    // With no physical-object bytes there is no reported pose to take, so the origin is the pose
    // the object already has.
    if (uPhysicalObjectBytes == 0)
    {
        m_xOriginPosition = GetCurrentPosition();
        m_xOriginOrientation = Tolva_Quat(GetCurrentOrientation());
    }
    else
    {
        // Refused bits leave the object as it was.
        Tolva_BitUnpacker xUnpacker(aucPhysicalObject.data(), uPhysicalObjectBytes);
        if (!ZT_ClientEntity_PhysicalObject::ReadFromClientCreateStream(xUnpacker, fTime))
            return false;
        // The pose the create data gave: the current pose of this frame may
        // already have been taken before they arrived.
        Tolva_Matrix_3x3 xOrientation;
        GetLastReportedOrientationMatrix(xOrientation);
        m_xOriginPosition = GetLastReportedPosition();
        m_xOriginOrientation = Tolva_Quat(xOrientation);
    }
    // Inserting replaces by item hash: if the data holds two records for one item, the later one
    // stays. Records already in the table for other items are kept.
    m_xFields = xFields;
    for (ZT_LoadoutSlot_Placement const& rxRecord : xPlacements)
        m_xPlacements.Insert(rxRecord);
    ApplySlotCreateData();
    // Has to come after the stream's values are in place, since it overwrites them and looks only
    // at placements already held.
    CopyFromServerHalf();
    Tolva_Vector_3 const& rxDirection = m_xFields.xDirection;
    // Tested after the copy, which may have brought in another direction and scalar. A zero
    // direction gets a zero scalar: (0, 0, 0) with scalar 3 ends as scalar 0.
    if (rxDirection.x * rxDirection.x + rxDirection.y * rxDirection.y + rxDirection.z * rxDirection.z == 0.0f)
        m_xFields.fDirectionScalar = 0.0f;
    return true;
}

bool ZT_ClientEntity_LoadoutItemSlot::ReadSlotCreateData(Tolva_RecordReader& rxIn, ZT_LoadoutSlot_Fields& rxFields,
                                                         std::vector<ZT_LoadoutSlot_Placement>& rxPlacements)
{
    return rxFields.Read(rxIn) && ZT_LoadoutSlot_ReadPlacements(rxIn, rxPlacements);
}

// Does nothing when the server half is not in its list. Otherwise it refreshes the placements this
// slot already has; a server record for an item unknown here is not added.
void ZT_ClientEntity_LoadoutItemSlot::CopyFromServerHalf()
{
    ZT_ServerEntity_LoadoutItemSlot const* const pxServer = ZT_ServerEntity_LoadoutItemSlot::s_xList.FindEntity(GetGuid(), true);
    if (!pxServer)
        return;
    m_xOriginPosition = pxServer->GetPosition();
    m_xOriginOrientation = Tolva_Quat(pxServer->GetOrientation());
    // The index from the create data outlives the copy of the whole field block, so it is set
    // aside and put back.
    int const iIndex = m_xFields.iIndex;
    m_xFields = pxServer->GetFields();
    m_xFields.iIndex = iIndex;
    // Matched by item hash: the two tables need not hold their records in
    // the same order.
    for (ZT_LoadoutSlot_Placement const* pxRecord : pxServer->GetPlacements().GetRecords())
        if (m_xPlacements.Find(pxRecord->uItemHash))
            m_xPlacements.Insert(*pxRecord);
}

Tolva_Blueprint const* ZT_ClientEntity_LoadoutItemSlot::GetCurrentItemBlueprint() const
{
    return ZT_ClientEntity_LoadoutItemSlot_Local::FindItemBlueprint(m_uCurrentItemHash);
}

// Tries the placement record first, then the blueprint's offset parameters, then the bare origin.
// Offsets turn with the origin before they are added: with the origin at (10, 0, 0) and no
// rotation, an offset of (0, 2, 0) gives (10, 2, 0).
Tolva_Vector_3 ZT_ClientEntity_LoadoutItemSlot::GetBasePosition() const
{
    if (ZT_LoadoutSlot_Placement const* pxRecord = m_xPlacements.Find(m_uCurrentItemHash))
        return m_xOriginPosition + m_xOriginOrientation.Rotate(pxRecord->xBaseOffset);
    Tolva_Blueprint const* const pxBlueprint = GetCurrentItemBlueprint();
    if (!pxBlueprint)
        return m_xOriginPosition;
    Tolva_Vector_3 const xOffset(pxBlueprint->GetParameterAsFloat(kauOffsetParameters[0], 0.0f),
                                 pxBlueprint->GetParameterAsFloat(kauOffsetParameters[1], 0.0f),
                                 pxBlueprint->GetParameterAsFloat(kauOffsetParameters[2], 0.0f));
    return m_xOriginPosition + m_xOriginOrientation.Rotate(xOffset);
}

// Chooses its source in the same order as GetBasePosition, so position and rotation come from the
// same place. Quaternion products do not commute; the origin stays on the left, as in
// GetCamOrientation.
Tolva_Quat ZT_ClientEntity_LoadoutItemSlot::GetBaseOrientation() const
{
    if (ZT_LoadoutSlot_Placement const* pxRecord = m_xPlacements.Find(m_uCurrentItemHash))
        return m_xOriginOrientation * pxRecord->xBaseRotation;
    Tolva_Blueprint const* const pxBlueprint = GetCurrentItemBlueprint();
    if (!pxBlueprint)
        return m_xOriginOrientation;
    Tolva_Euler_3 const xAngles(pxBlueprint->GetParameterAsFloat(kauAngleParameters[0], 0.0f),
                                pxBlueprint->GetParameterAsFloat(kauAngleParameters[1], 0.0f),
                                pxBlueprint->GetParameterAsFloat(kauAngleParameters[2], 0.0f));
    return m_xOriginOrientation * Tolva_Quat(xAngles);
}

// A base of (1, 0, 0) and a pop-up offset of (0, 0, 2) give (1, 0, 2) however the slot is turned.
// The pop-up rotation below, by contrast, is combined with the base orientation.
Tolva_Vector_3 ZT_ClientEntity_LoadoutItemSlot::GetPopupPosition() const { return GetBasePosition() + m_xFields.xPopupOffset; }

Tolva_Quat ZT_ClientEntity_LoadoutItemSlot::GetPopupOrientation() const { return GetBaseOrientation() * m_xFields.xPopupRotation; }

// The item's own record wins over the slot's general camera; the blueprint is not consulted. The
// camera hangs on the origin, so an item's base offset does not move it.
Tolva_Vector_3 ZT_ClientEntity_LoadoutItemSlot::GetCamPosition() const
{
    ZT_LoadoutSlot_Placement const* const pxRecord = m_xPlacements.Find(m_uCurrentItemHash);
    return m_xOriginPosition + m_xOriginOrientation.Rotate(pxRecord ? pxRecord->xCameraOffset : m_xFields.xCameraOffset);
}

Tolva_Quat ZT_ClientEntity_LoadoutItemSlot::GetCamOrientation() const
{
    ZT_LoadoutSlot_Placement const* const pxRecord = m_xPlacements.Find(m_uCurrentItemHash);
    return m_xOriginOrientation * (pxRecord ? pxRecord->xCameraRotation : m_xFields.xCameraRotation);
}

// Everything that can refuse the item is checked before the old attachments are destroyed, so a
// refusal leaves the present model and its attachments alone. Asking for the current item again
// returns early and keeps its attachments.
bool ZT_ClientEntity_LoadoutItemSlot::SetItemHash(unsigned int uItemHash, bool)
{
    if (uItemHash == m_uCurrentItemHash)
        return true;
    Tolva_Blueprint const* const pxBlueprint = ZT_ClientEntity_LoadoutItemSlot_Local::FindItemBlueprint(uItemHash);
    if (!pxBlueprint)
        return false;
    unsigned int const uSkin = pxBlueprint->GetParameterAsHash(kuSkinParameter, 0);
    if (uSkin == 0)
        return false;
    if (Tolva_PhysicalObject_AttachmentManager* pxManager = GetAttachmentManager())
        pxManager->DestroyAllAttachments();
    SetSkinAndAnimID(uSkin, 0, 0, 0.0f, Tolva_Timers::GetServerAbsoluteTime(), Tolva_Vector_3(0.0f, 0.0f, 0.0f), Tolva_Matrix_3x3());
    SetInvisibleFlag(false);
    // Must be set before Update, which looks up the base placement by this hash; with the old hash
    // the new model would stand at the previous item's place.
    m_uCurrentItemHash = uItemHash;
    unsigned int const uOwnAttachment = pxBlueprint->GetParameterAsHash(kuOwnAttachmentParameter, 0);
    // A virtual call: on a rifle slot the item's own attachment is also recorded, under type 1.
    // Its failure does not undo the item change.
    if (uOwnAttachment != 0)
        SetAttachmentHash(kuOwnAttachmentType, uOwnAttachment, false);
    Update();
    return true;
}

// The item's Default name, not the attachment type, decides what is replaced, so two items sharing
// that name cannot hang on the model together.
bool ZT_ClientEntity_LoadoutItemSlot::SetAttachmentHash(unsigned int, unsigned int uItemHash, bool)
{
    Tolva_Blueprint const* const pxBlueprint = ZT_ClientEntity_LoadoutItemSlot_Local::FindItemBlueprint(uItemHash);
    if (!pxBlueprint || pxBlueprint->GetParameterAsHash(kuSkinParameter, 0) == 0)
        return false;
    unsigned int const uName = pxBlueprint->GetParameterAsHash(kuDefaultParameter, 0);
    if (uName == 0)
        return false;
    // The manager is created on first need, after the item has passed its checks.
    Tolva_PhysicalObject_AttachmentManager* pxManager = GetAttachmentManager();
    if (!pxManager)
        pxManager = CreateAttachmentManager();
    if (!pxManager)
        return false;
    if (pxManager->DoesAttachmentExist(uName))
        pxManager->DestroyAttachment(uName);
    // An attachment the manager could not make is no success.
    return pxManager->AddAttachment(pxBlueprint, uName, uName, 0) != 0;
}

bool ZT_ClientEntity_LoadoutItemSlot::ClearAttachments()
{
    Tolva_PhysicalObject_AttachmentManager* const pxManager = GetAttachmentManager();
    if (!pxManager)
        return false;
    pxManager->DestroyAllAttachments();
    return true;
}

// Asking for the present state again does not restart the timer. A real change starts the full
// time over, for example 0.5, even when the previous move was not finished.
void ZT_ClientEntity_LoadoutItemSlot::SetPoppedUp(bool bPoppedUp)
{
    if (bPoppedUp == m_bPoppedUp)
        return;
    m_bPoppedUp = bPoppedUp;
    m_fPopupTimer = m_xFields.fPopupTime;
    // The move starts from where the model is now rather than from the base or pop-up pose, so
    // turning back halfway begins at the halfway pose. Without an animation the earlier start pose
    // stays.
    if (Tolva_Animation const* pxAnimation = GetAnimation())
    {
        m_xTransitionStartPosition = pxAnimation->GetPosition();
        m_xTransitionStartRotation = Tolva_Quat(pxAnimation->GetOrientation());
    }
}

// Changing the origin or a placement does not move the model by itself; it follows at the next
// call.
void ZT_ClientEntity_LoadoutItemSlot::Update()
{
    if (Tolva_Animation* pxAnimation = GetAnimation())
        pxAnimation->SetPositionAndOrientation(GetBasePosition(), GetBaseOrientation().GetMatrix());
}

// -- Rifle slot ----------------------------------------------------------------

Tolva_Entity* ZT_ClientEntity_LoadoutRifleSlot::Create(Tolva_Message const* pxMessage)
{
    return ZT_ClientEntity_LoadoutItemSlot_Local::CreateSlot<ZT_ClientEntity_LoadoutRifleSlot>(pxMessage);
}

// Reads into m_axReadCameras, a holding area, because the read can still be refused here or later
// by the physical object. The cameras in use change only in ApplySlotCreateData. Each camera takes
// 12 + 16 = 28 bytes, so five need 140.
bool ZT_ClientEntity_LoadoutRifleSlot::ReadSlotCreateData(Tolva_RecordReader& rxIn, ZT_LoadoutSlot_Fields& rxFields,
                                                          std::vector<ZT_LoadoutSlot_Placement>& rxPlacements)
{
    if (!ZT_ClientEntity_LoadoutItemSlot::ReadSlotCreateData(rxIn, rxFields, rxPlacements))
        return false;
    for (ZT_LoadoutSlot_CameraPlacement& rxCamera : m_axReadCameras)
        if (!rxIn.Read(rxCamera.xOffset) || !rxIn.Read(rxCamera.xRotation))
        {
            Tolva_CommandConsole::Printf("Loadout rifle slot %u: create data cut short in the attachment cameras\n", GetGuid());
            return false;
        }
    return true;
}

void ZT_ClientEntity_LoadoutRifleSlot::ApplySlotCreateData()
{
    for (unsigned int u = 0; u < kuNumAttachmentTypes; ++u)
        m_axAttachmentCameras[u] = m_axReadCameras[u];
}

bool ZT_ClientEntity_LoadoutRifleSlot::SetItemHash(unsigned int uItemHash, bool)
{
    return ZT_ClientEntity_LoadoutItemSlot::SetItemHash(uItemHash, false);
}

// A type of 5 or more still hangs the item and returns true, but there is no entry to record it
// in. A failed attachment leaves the recorded hash as it was.
bool ZT_ClientEntity_LoadoutRifleSlot::SetAttachmentHash(unsigned int uAttachmentType, unsigned int uItemHash, bool bFlag)
{
    if (!ZT_ClientEntity_LoadoutItemSlot::SetAttachmentHash(uAttachmentType, uItemHash, bFlag))
        return false;
    if (uAttachmentType < kuNumAttachmentTypes)
        m_auAttachmentHashes[uAttachmentType] = uItemHash;
    return true;
}

// Relative to the item's base placement, unlike GetCamPosition, which is relative to the origin:
// moving the item within the slot moves this camera too. A type of 7 uses the camera of type 0.
Tolva_Vector_3 ZT_ClientEntity_LoadoutRifleSlot::GetCamPositionForAttachment(unsigned int uType) const
{
    return GetBasePosition() + GetBaseOrientation().Rotate(m_axAttachmentCameras[Clamped(uType)].xOffset);
}

Tolva_Quat ZT_ClientEntity_LoadoutRifleSlot::GetCamOrientationForAttachment(unsigned int uType) const
{
    return GetBaseOrientation() * m_axAttachmentCameras[Clamped(uType)].xRotation;
}
