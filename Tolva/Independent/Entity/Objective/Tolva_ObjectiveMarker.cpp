/*
 * Keeps the two halves of an objective marker in step through a shared guid. The server half loads
 * and saves the record and writes a create stream; the client half is built from that stream and
 * does the actual following. While attached, position flows back the other way: the client's
 * Update moves it to the object, and the server's Update copies it from the client found in
 * s_xList. Each write method fixes the field order that its matching read method depends on, so
 * the two must change together.
 */
#include "Tolva/Independent/Entity/Objective/Tolva_ObjectiveMarker.h"

#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Memory_Stream.h"
#include "Tolva/Independent/Core/Tolva_Bounds.h"
#include "Tolva/Independent/Core/Tolva_RecordReader.h"
#include "Tolva/Independent/Entity/StaticMessages/Tolva_StaticMessage_StatePayloads.h"
#include "Tolva/Independent/Entity/Tolva_EntityClass_Registry.h"
#include "Tolva/Independent/Entity/Tolva_EntityFromRecord.h"
#include "Tolva/Independent/Entity/Tolva_Entity_ListMembership.h"
#include "Tolva/Independent/Entity/Tolva_Entity_System.h"
#include "Tolva/Independent/Entity/Tolva_Entity_WorldObjects.h"
#include "Tolva/Independent/Entity/Triggers/Tolva_TriggerMessagePayload.h"
#include "Tolva/Independent/Entity/Volumes/Tolva_VolumeGroup.h"
#include "Tolva/Independent/Interface/Tolva_CommandConsole.h"
#include "Tolva/Independent/Network/Tolva_Message.h"
#include "Tolva/Independent/Network/Tolva_Network.h"

#include <new>

Tolva_EntityHashTable<Tolva_ServerEntity_ObjectiveMarker> Tolva_ServerEntity_ObjectiveMarker::s_xList(16);
Tolva_EntityHashTable<Tolva_ClientEntity_ObjectiveMarker> Tolva_ClientEntity_ObjectiveMarker::s_xList(16);

namespace Tolva_ObjectiveMarker_Local
{
namespace
{
constexpr char kszServerName[] = "Objective marker";
constexpr char kszClientName[] = "Objective marker (client)";

bool ServerPhysicalObjectExists(unsigned int uGuid)
{
    // The lookup demands a position to fill in, but it is dropped here, as existence is what
    // counts. Testing for TOLVA_GUID_NONE first keeps that value from reaching the world objects.
    Tolva_Vector_3 xPosition;
    return uGuid != TOLVA_GUID_NONE && Tolva_Entity_System::GetWorldObjects().FindServerPhysicalObject(uGuid, xPosition);
}

bool FindClientPhysicalObject(unsigned int uGuid, Tolva_Bounding_Box* pxBox)
{
    // pxBox may be null when the caller wants existence alone, as the attach message does; Update
    // passes a real box.
    return uGuid != TOLVA_GUID_NONE && Tolva_Entity_System::GetWorldObjects().FindClientPhysicalObject(uGuid, pxBox);
}
} // namespace
} // namespace Tolva_ObjectiveMarker_Local

// ---------------------------------------------------------------------------
// Server half

Tolva_ServerEntity_ObjectiveMarker::Tolva_ServerEntity_ObjectiveMarker(unsigned short usClassID, unsigned int uGuid)
    : Tolva_Entity_Server(usClassID, uGuid), m_pxVolumes(new Tolva_VolumeGroup)
{
    // A new marker is detached, so updates start switched off. SetAttachToGuid relies on this,
    // since it touches the switch only when the attached state changes.
    SetNeverUpdates(true);
    SetNeverUpdateClient();
    Tolva_Entity_ListMembership<Tolva_ServerEntity_ObjectiveMarker>::JoinTable(s_xList, this, "objective marker");
}

Tolva_ServerEntity_ObjectiveMarker::~Tolva_ServerEntity_ObjectiveMarker()
{
    Tolva_Entity_ListMembership<Tolva_ServerEntity_ObjectiveMarker>::LeaveTable(s_xList, this);
}

Tolva_Entity_Server* Tolva_ServerEntity_ObjectiveMarker::Create(unsigned int uGuid)
{
    return new (std::nothrow) Tolva_ServerEntity_ObjectiveMarker(kusClassID, uGuid);
}

Tolva_Entity_Server* Tolva_ServerEntity_ObjectiveMarker::Create(unsigned int uGuid, Tolva_Chunk_Stream& rxStream)
{
    return Tolva_EntityFromRecord<Tolva_ServerEntity_ObjectiveMarker>(rxStream, Tolva_ServerEntity_ObjectiveMarker::kusClassID, uGuid);
}

void Tolva_ServerEntity_ObjectiveMarker::RegisterClass()
{
    // Create is overloaded, so the cast picks the version that takes just a guid.
    Tolva_EntityClass_Registry::RegisterEntityClass_Server(kusClassID, kszClassName, static_cast<Tolva_Entity_Server* (*)(unsigned int)>(&Create),
                                                           nullptr);
    Tolva_EntityClass_Registry::RegisterEntityClass_Client(kusClassID, kszClassName, nullptr,
                                                           &Tolva_ClientEntity_ObjectiveMarker::CreateFromCreateMessage, nullptr, true);
}

void Tolva_ServerEntity_ObjectiveMarker::SetAttachToGuid(unsigned int uGuid)
{
    // The update switch follows the change between attached and detached, not the guid itself.
    // Going from 999 to 57 turns updates on, 57 to 60 changes just the guid, and 60 to 999 turns
    // them off.
    bool const bWasAttached = m_uAttachToGuid != TOLVA_GUID_NONE;
    bool const bAttached = uGuid != TOLVA_GUID_NONE;
    if (bAttached != bWasAttached)
        SetNeverUpdates(!bAttached);
    m_uAttachToGuid = uGuid;
}

bool Tolva_ServerEntity_ObjectiveMarker::HandleMessage(Tolva_Message const* pxMessage)
{
    if (!pxMessage || pxMessage->usMsgID != kusMsgAttachMarkerToEntity)
        return Tolva_Entity_Server::HandleMessage(pxMessage);
    Tolva_Message_Objective_AttachMarkerToEntity xPayload;
    // An unreadable payload counts as handled and is not forwarded to the client half.
    if (!Tolva_TriggerMessagePayload::Read(*pxMessage, xPayload, Tolva_ObjectiveMarker_Local::kszServerName))
        return true;
    // An unknown guid leaves the earlier attachment in place. TOLVA_GUID_NONE also fails this
    // test, so the message can attach or re-attach a marker but not detach it.
    if (Tolva_ObjectiveMarker_Local::ServerPhysicalObjectExists(xPayload.m_uEntityGuid))
        SetAttachToGuid(xPayload.m_uEntityGuid);
    // The client half looks the guid up among its own objects.
    Tolva_Network::Forward(pxMessage, TOLVA_MSGTARGET_CLIENT_ENTITY, GetGuid(), true, true);
    return true;
}

void Tolva_ServerEntity_ObjectiveMarker::Update()
{
    // With no client half to ask, the last known position stays. The copied value is what later
    // goes into the saved record and the create stream.
    if (Tolva_ClientEntity_ObjectiveMarker const* const pxClient = Tolva_ClientEntity_ObjectiveMarker::s_xList.FindEntity(GetGuid(), true))
        m_xPosition = pxClient->GetCurrentPosition();
    Tolva_Entity_Server::Update();
}

bool Tolva_ServerEntity_ObjectiveMarker::ReadFromChunkStream(Tolva_Chunk_Stream& rxStream)
{
    Tolva_RecordReader xIn(rxStream);
    unsigned int uVersion = 0;
    if (!xIn.Read(uVersion))
    {
        Tolva_CommandConsole::Printf("Objective marker %u: record cut short before its version", GetGuid());
        return false;
    }
    // A later version is reported as success with the marker's fields unchanged and the rest of
    // the record left unread.
    if (uVersion > kuRecordVersion)
        return true;
    if (!Tolva_Entity_Server::ReadFromChunkStream(rxStream))
        return false;
    // The base class read took its bytes from rxStream directly, not through xIn, so the reader
    // must catch up before the next field.
    xIn.Resynchronise();
    Tolva_Vector_3 xPosition;
    unsigned int uAttachTo = TOLVA_GUID_NONE;
    float fRange = 0.0f;
    // Reading into locals first means a record cut short here changes none of these three fields.
    if (!xIn.Read(xPosition) || !xIn.Read(uAttachTo) || !xIn.Read(fRange))
    {
        Tolva_CommandConsole::Printf("Objective marker %u (version %u): record cut short", GetGuid(), uVersion);
        return false;
    }
    m_xPosition = xPosition;
    // Uses the setter, not the field, so that a marker loaded as attached also gets its updates
    // switched on.
    SetAttachToGuid(uAttachTo);
    m_fRange = fRange;
    if (uVersion == 0)
        return true;
    bool bBreadcrumb = false;
    // Version 1 has no bool, so the first test short-circuits and the group is read straight away.
    // A failure here comes after position, attachment and range have already been applied.
    if ((uVersion == 2 && !xIn.ReadBool(bBreadcrumb)) || !m_pxVolumes->ReadFromChunkStream(xIn))
    {
        Tolva_CommandConsole::Printf("Objective marker %u (version %u): volumes cut short or damaged", GetGuid(), uVersion);
        return false;
    }
    // Version 2 trusts the stored bool even if the group is empty. Version 1 derives it: a group
    // of 3 volumes gives true, an empty one false.
    m_bBreadcrumb = uVersion == 2 ? bBreadcrumb : m_pxVolumes->GetNumVolumes() != 0;
    return true;
}

void Tolva_ServerEntity_ObjectiveMarker::WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const
{
    // ReadFromChunkStream expects exactly this order. The volume group is written for
    // non-breadcrumbs too, unlike in the create stream.
    rxStream << kuRecordVersion;
    Tolva_Entity_Server::WriteToChunkStream(rxStream);
    rxStream << m_xPosition << m_uAttachToGuid << m_fRange << m_bBreadcrumb;
    m_pxVolumes->WriteToChunkStream(rxStream);
}

void Tolva_ServerEntity_ObjectiveMarker::WriteToClientCreateStream(Tolva_Chunk_Memory_Stream& rxStream) const
{
    // Read back by the client's ReadFromClientCreateStream. The bool goes before the group because
    // it tells the reader whether a group follows.
    rxStream << m_xPosition << m_uAttachToGuid << m_fRange << m_bBreadcrumb;
    if (m_bBreadcrumb)
        m_pxVolumes->WriteToChunkStream(rxStream);
}

// ---------------------------------------------------------------------------
// Client half

Tolva_ClientEntity_ObjectiveMarker::Tolva_ClientEntity_ObjectiveMarker(unsigned short usClassID, unsigned int uGuid)
    : Tolva_Entity(usClassID, uGuid), Tolva_Entity_Renderable(usClassID, uGuid)
{
    SetInterpolator(nullptr);
    Tolva_Entity_ListMembership<Tolva_ClientEntity_ObjectiveMarker>::JoinTable(s_xList, this, "client objective marker");
}

Tolva_ClientEntity_ObjectiveMarker::~Tolva_ClientEntity_ObjectiveMarker()
{
    Tolva_Entity_ListMembership<Tolva_ClientEntity_ObjectiveMarker>::LeaveTable(s_xList, this);
}

Tolva_Entity* Tolva_ClientEntity_ObjectiveMarker::CreateFromCreateMessage(Tolva_Message const* pxMessage)
{
    if (!pxMessage || (pxMessage->usMsgID != Tolva_Entity_Server::kusMsgCreateWithPayload && pxMessage->usMsgID != Tolva_Entity_Server::kusMsgCreateFromChunkData))
        return nullptr;
    Tolva_ClientEntity_ObjectiveMarker* const pxMarker = new (std::nothrow) Tolva_ClientEntity_ObjectiveMarker(kusClassID, TOLVA_GUID_NONE);
    if (!pxMarker)
        return nullptr;
    pxMarker->SetInvisibleFlag(true);
    // The result is not used, so a marker with a damaged create stream is still returned. OnCreate
    // comes after the message so that an override finds whatever state was read already in place.
    pxMarker->HandleMessage(pxMessage);
    pxMarker->OnCreate();
    return pxMarker;
}

bool Tolva_ClientEntity_ObjectiveMarker::HandleMessage(Tolva_Message const* pxMessage)
{
    // Null has to be turned away here because the tests below read the message id.
    if (!pxMessage)
        return Tolva_Entity_Renderable::HandleMessage(pxMessage);
    if (pxMessage->usMsgID == Tolva_ServerEntity_ObjectiveMarker::kusMsgAttachMarkerToEntity)
    {
        Tolva_Message_Objective_AttachMarkerToEntity xPayload;
        // The client checks its own objects, independently of the server's check. If either the
        // payload or the lookup fails, the old attachment stays and the message still counts as
        // handled.
        if (Tolva_TriggerMessagePayload::Read(*pxMessage, xPayload, Tolva_ObjectiveMarker_Local::kszClientName) &&
            Tolva_ObjectiveMarker_Local::FindClientPhysicalObject(xPayload.m_uEntityGuid, nullptr))
            SetAttachToGuid(xPayload.m_uEntityGuid);
        return true;
    }
    if (pxMessage->usMsgID == Tolva_Entity_Server::kusMsgCreateWithPayload)
    {
        // A message without data becomes a stream of length 0, so the read fails at its first
        // field and is reported.
        Tolva_Chunk_Memory_Stream xStream(static_cast<void const*>(pxMessage->pData), pxMessage->pData ? pxMessage->uDataSize : 0u);
        if (!ReadFromClientCreateStream(xStream, pxMessage->fTime))
            Tolva_CommandConsole::Printf("Objective marker %u: create stream cut short or damaged", GetGuid());
        return true;
    }
    return Tolva_Entity_Renderable::HandleMessage(pxMessage);
}

bool Tolva_ClientEntity_ObjectiveMarker::ReadFromClientCreateStream(Tolva_Chunk_Stream& rxStream, float)
{
    Tolva_RecordReader xIn(rxStream);
    Tolva_Vector_3 xPosition;
    unsigned int uAttachTo = TOLVA_GUID_NONE;
    float fRange = 0.0f;
    bool bBreadcrumb = false;
    // Nothing on the marker changes unless all four fields arrive.
    if (!xIn.Read(xPosition) || !xIn.Read(uAttachTo) || !xIn.Read(fRange) || !xIn.ReadBool(bBreadcrumb))
        return false;
    SetPosition(xPosition);
    SetAttachToGuid(uAttachTo);
    m_fRange = fRange;
    // Without the flag no group follows in the stream, and m_pxVolumes stays as it was, which is
    // null on a new marker.
    if (!bBreadcrumb)
        return true;
    std::unique_ptr<Tolva_VolumeGroup> pxVolumes(new (std::nothrow) Tolva_VolumeGroup);
    // The group is handed over once it has been read whole. If it fails, m_pxVolumes keeps its old
    // value, though position, attachment and range are already set.
    if (!pxVolumes || !pxVolumes->ReadFromChunkStream(xIn))
        return false;
    m_pxVolumes = std::move(pxVolumes);
    return true;
}

void Tolva_ClientEntity_ObjectiveMarker::SetAttachToGuid(unsigned int uGuid)
{
    m_uAttachToGuid = uGuid;
    // The list checks keep a second attach from adding the marker twice, and a detach of an
    // unattached marker from removing it.
    if (uGuid != TOLVA_GUID_NONE)
    {
        if (!IsOnUpdateableList())
            AddToUpdateableList();
    }
    else if (IsOnUpdateableList())
        RemoveFromUpdateableList();
}

void Tolva_ClientEntity_ObjectiveMarker::SetPosition(Tolva_Vector_3 const& xPosition) { TeleportTo(xPosition, GetCurrentOrientation()); }

void Tolva_ClientEntity_ObjectiveMarker::Update()
{
    // An installed callback takes over completely: the box lookup below is skipped, so the
    // callback has to move the marker itself.
    if (s_pfnPositionUpdateCallback)
        s_pfnPositionUpdateCallback(*this);
    else
    {
        Tolva_Bounding_Box xBox;
        // The target is the midpoint on each axis; with minX 2 and maxX 6, x becomes 4. If the
        // object is not found the marker stays put but remains attached, so following resumes once
        // a later lookup succeeds.
        if (Tolva_ObjectiveMarker_Local::FindClientPhysicalObject(m_uAttachToGuid, &xBox))
            SetPosition(Tolva_Vector_3((xBox.minX + xBox.maxX) * 0.5f, (xBox.minY + xBox.maxY) * 0.5f,
                                       (xBox.minZ + xBox.maxZ) * 0.5f));
    }
    Tolva_Entity_Renderable::Update();
}

// Judged by the volumes held, where the server half returns its stored flag. A flag sent with an
// empty group is therefore true on the server and false here.
bool Tolva_ClientEntity_ObjectiveMarker::IsBreadcrumb() const { return m_pxVolumes && m_pxVolumes->GetNumVolumes() != 0; }

bool Tolva_ClientEntity_ObjectiveMarker::CanActivateFromVolume(Tolva_Vector_3 const& xPosition) const
{
    return m_pxVolumes && m_pxVolumes->Contains(xPosition);
}
