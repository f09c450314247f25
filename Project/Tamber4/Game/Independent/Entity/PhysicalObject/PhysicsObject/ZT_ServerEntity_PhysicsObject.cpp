/*
 * Runs the server half of a prop: it updates it, sends its state to the clients, and writes and
 * reads its saved record. A client update is made in one step, or in two, with the message created
 * on the main thread and filled later. A prop at rest leaves the update lists once its update is
 * made, and a wake message brings it back. Layer states and a template play read from a record
 * wait here until the client half takes them, and are written out again if a save comes first.
 */
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/PhysicsObject/ZT_ServerEntity_PhysicsObject.h"

#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_ServerEntity_Actor.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/PhysicsObject/ZT_PhysicsObject_Messages.h"
#include "Tolva/Independent/Animation/Tolva_Animation_Layer_StateRecord.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Memory_Stream.h"
#include "Tolva/Independent/Entity/PhysicalObject/Tolva_ClientEntity_PhysicalObject.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Stream.h"
#include "Tolva/Independent/Core/Tolva_RecordReader.h"
#include "Tolva/Independent/Interface/Tolva_CommandConsole.h"
#include "Tolva/Independent/Network/Tolva_Message.h"
#include "Tolva/Independent/Network/Tolva_Network.h"
#include "Tolva/Independent/Physics/Tolva_Physics_Object.h"

#include <cstring>
#include <new>

Tolva_EntityHashTable<ZT_ServerEntity_PhysicsObject> ZT_ServerEntity_PhysicsObject::s_xList(256);

// The prop's own fields of one record as read, applied once all arrived.
struct ZT_ServerEntity_PhysicsObject::OwnFields
{
    // These defaults stand for whatever an older record does not hold: version 1, for instance,
    // leaves switches 2 and 4 false and switch 3 true.
    bool bMoveSwitch1 = false;
    bool bMoveSwitch2 = false;
    bool bDestroyOnDeath = true;
    bool bSwitch4 = false;
    bool bSwitch3 = true;
};

namespace ZT_ServerEntity_PhysicsObject_Local
{
namespace
{
// The body never meets polygons of flag 0x200.
void IgnorePolys(Tolva_Physics_Object* pxBody)
{
    // The flag is added to those the body already ignores: 0x1 becomes 0x201. Doing it twice
    // changes nothing, so it can be repeated whenever the body may be a new one.
    if (pxBody)
        pxBody->SetFlagsOfPolysToIgnore(
            static_cast<unsigned short>(pxBody->GetFlagsOfPolysToIgnore() | ZT_ServerEntity_PhysicsObject::kusIgnoredPolyFlags));
}

Tolva_Message* NewUpdate()
{
    return Tolva_Network::CreateMessage(ZT_Message_PhysicsObject_ClientUpdate::kusMsgID, ZT_Message_PhysicsObject_ClientUpdate::kuBytes,
                                        ZT_ServerEntity_PhysicsObject::kusClassID, nullptr);
}

void FillUpdate(ZT_ServerEntity_PhysicsObject const& rxProp, void* pData)
{
    // Built in a local and then copied, so the payload needs no particular alignment, only room
    // for 68 bytes.
    ZT_Message_PhysicsObject_ClientUpdate xUpdate;
    xUpdate.Fill(rxProp);
    std::memcpy(pData, &xUpdate, sizeof xUpdate);
}
} // namespace
} // namespace ZT_ServerEntity_PhysicsObject_Local

ZT_ServerEntity_PhysicsObject::ZT_ServerEntity_PhysicsObject(unsigned int uGuid)
    : Tolva_ServerEntity_PhysicalObject(kusClassID, uGuid), ZT_ServerEntity_PhysicalObject(kusClassID, uGuid),
      Tolva_ServerEntity_PhysicsObject(kusClassID, uGuid)
{
    s_xList.InternalInsert(GetGuid(), this);
    // Covers a body that exists by now; bodies set up during a load get the flag in
    // ReadFromChunkStream and ResumeAfterCheckpointLoad.
    ZT_ServerEntity_PhysicsObject_Local::IgnorePolys(GetPhysicsObject());
}

ZT_ServerEntity_PhysicsObject::~ZT_ServerEntity_PhysicsObject() { s_xList.InternalErase(GetGuid(), this); }

Tolva_Entity_Server* ZT_ServerEntity_PhysicsObject::Create(unsigned int uGuid) { return new (std::nothrow) ZT_ServerEntity_PhysicsObject(uGuid); }

bool ZT_ServerEntity_PhysicsObject::IsBaseOrDerivativeOf(unsigned short usClassID) const
{
    // The prop has two base chains, and a class known to either one counts.
    return Tolva_ServerEntity_PhysicsObject::IsBaseOrDerivativeOf(usClassID) || ZT_ServerEntity_PhysicalObject::IsBaseOrDerivativeOf(usClassID);
}

bool ZT_ServerEntity_PhysicsObject::IsAtRest() const
{
    // A static prop that has a parent is not at rest, so it keeps its updates.
    return (GetPhysicalObjectFlags() & kuStaticBody) != 0 && GetParentGuid() == kuNoGuid;
}

// ---- Life --------------------------------------------------------------------------

void ZT_ServerEntity_PhysicsObject::Update()
{
    // A prop with an owner lasts only as long as that actor can be found. No owner guid skips the
    // look-up, and a prop being destroyed returns before the ordinary update.
    if (m_uOwnerGuid != kuNoGuid && !ZT_ServerEntity_Actor::FindActor(m_uOwnerGuid))
    {
        DestroyEverywhere();
        return;
    }
    ZT_ServerEntity_PhysicalObject::Update();
}

bool ZT_ServerEntity_PhysicsObject::HandleMessage(Tolva_Message const* pxMessage)
{
    // Undoes GoQuietIfAtRest: the prop updates again and a message is forced. The message then
    // still goes on to the base class.
    if (pxMessage && pxMessage->usMsgID == kusMsgWake)
    {
        // A prop already in the client update lists keeps its place there.
        if (!IsInClientUpdateLists())
            SetAlwaysUpdateClient(true);
        SetNeverUpdates(false);
        ForceUpdateMessage();
    }
    return ZT_ServerEntity_PhysicalObject::HandleMessage(pxMessage);
}

void ZT_ServerEntity_PhysicsObject::PostLoadInitialise()
{
    ZT_ServerEntity_PhysicalObject::PostLoadInitialise();
    ResumeAfterCheckpointLoad();
}

void ZT_ServerEntity_PhysicsObject::ResumeAfterCheckpointLoad()
{
    TakeBodyIgnoreOfActivation();
    if (Tolva_Physics_Object* const pxBody = GetPhysicsObject())
    {
        pxBody->SetReportEnvironmentCollisionFX(true);
        ZT_ServerEntity_PhysicsObject_Local::IgnorePolys(pxBody);
    }
}

void ZT_ServerEntity_PhysicsObject::MakeDead()
{
    // With the flag off, the prop dies but is not removed.
    if (m_bDestroyOnDeath)
        DestroyEverywhere();
    ZT_ServerEntity_PhysicalObject::MakeDead();
}

// ---- Client updates -----------------------------------------------------------------

void ZT_ServerEntity_PhysicsObject::GoQuietIfAtRest()
{
    if (!IsAtRest())
        return;
    // Both kinds of update stop: the messages to the clients and the prop's own Update. Callers do
    // this only once the last message exists, or the clients would not learn that the prop came to
    // rest.
    SetNeverUpdateClient();
    SetNeverUpdates(true);
}

void ZT_ServerEntity_PhysicsObject::MakeClientUpdateMessage()
{
    if (!WantsClientUpdate())
        return;
    Tolva_Message* const pxMessage = ZT_ServerEntity_PhysicsObject_Local::NewUpdate();
    // A message without a payload is given back, and the update is not marked as sent.
    if (!pxMessage || !pxMessage->pData)
    {
        if (pxMessage)
            Tolva_Network::DestroyMessage(pxMessage);
        return;
    }
    MarkUpdateSent();
    ZT_ServerEntity_PhysicsObject_Local::FillUpdate(*this, pxMessage->pData);
    Send(pxMessage, TOLVA_MSGTARGET_CLIENT_ENTITY);
    GoQuietIfAtRest();
}

void ZT_ServerEntity_PhysicsObject::CreateThreadedClientUpdateMessage()
{
    if (!WantsClientUpdate())
        return;
    Tolva_Message* const pxMessage = ZT_ServerEntity_PhysicsObject_Local::NewUpdate();
    if (!pxMessage)
        return;
    MarkUpdateSent();
    // The message is still empty here; FillThreadedClientUpdateMessage writes it later. Going
    // quiet first does not disturb the at-rest byte, which is worked out from the static flag and
    // the parent, not from the lists.
    SetPendingClientUpdateMessage(pxMessage);
    // The lists change here, on the main thread, not in the fill.
    GoQuietIfAtRest();
}

void ZT_ServerEntity_PhysicsObject::FillThreadedClientUpdateMessage()
{
    Tolva_Message* const pxMessage = GetPendingClientUpdateMessage();
    // No pending message is an ordinary case: the prop wanted no update or none could be created.
    if (pxMessage && pxMessage->pData && pxMessage->uDataSize >= ZT_Message_PhysicsObject_ClientUpdate::kuBytes)
        ZT_ServerEntity_PhysicsObject_Local::FillUpdate(*this, pxMessage->pData);
}

// ---- Record and create data ------------------------------------------------------------

void ZT_ServerEntity_PhysicsObject::WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const
{
    // The version leads the record, because the reader chooses the layout of the prop's own fields
    // by it.
    rxStream << kuRecordVersion;
    Tolva_ServerEntity_PhysicsObject::WriteToChunkStream(rxStream);
    ZT_ServerEntity_PhysicalObject::WriteToChunkStream(rxStream);
    // This is the order ReadOwnFields expects from version 6 on, with switch 3 last because
    // version 5 ends before it.
    rxStream << m_bMoveSwitch1 << m_bMoveSwitch2 << m_bDestroyOnDeath << m_bSwitch4 << m_bSwitch3;
    // Where its client half's layers stand, while that half is here and
    // plays its graph; before that half took up the states a load brought,
    // those states.
    Tolva_Animation_Layer_StateRecord xLayers;
    Tolva_ClientEntity_PhysicalObject const* const pxClient = Tolva_ClientEntity_PhysicalObject::s_xList.FindEntity(GetGuid(), true);
    if (Tolva_Animation_Layer_Handler const* const pxHandler = pxClient ? pxClient->GetLayerHandler() : nullptr)
        xLayers.SetData(*pxHandler);
    else if (m_pxSavedLayerStates)
        xLayers = *m_pxSavedLayerStates;
    // Written even when empty, since a reader of version 7 or later always expects it.
    xLayers.WriteToChunkStream(rxStream);
    // What that half plays of its brain's template; before it took up the
    // play a load brought, that play.
    if (m_xSavedTemplatePlay.m_bPlaying || !pxClient)
        m_xSavedTemplatePlay.WriteToChunkStream(rxStream);
    else
        pxClient->GetTemplatePlayToSave().WriteToChunkStream(rxStream);
}

Tolva_PhysicalObject_SavedTemplatePlay ZT_ServerEntity_PhysicsObject::TakeSavedTemplatePlay()
{
    Tolva_PhysicalObject_SavedTemplatePlay const xPlay = m_xSavedTemplatePlay;
    // A second call gets a default play, and the next save asks the client half instead.
    m_xSavedTemplatePlay = Tolva_PhysicalObject_SavedTemplatePlay();
    return xPlay;
}

bool ZT_ServerEntity_PhysicsObject::TakeSavedLayerStates(Tolva_Animation_Layer_StateRecord& rxOut)
{
    rxOut.Reset();
    // Swapping moves the layers out without copying them. The store is then released, so a second
    // call returns false with an empty record.
    if (m_pxSavedLayerStates)
        rxOut.m_axLayers.swap(m_pxSavedLayerStates->m_axLayers);
    m_pxSavedLayerStates.reset();
    return !rxOut.IsEmpty();
}

bool ZT_ServerEntity_PhysicsObject::ReadOwnFields(Tolva_RecordReader& rxIn, unsigned int uVersion, OwnFields& rxFields) const
{
    // From version 5 the fields are bools. Version 5 has no switch 3, which keeps its default of
    // true.
    if (uVersion >= 5)
        return rxIn.ReadBool(rxFields.bMoveSwitch1) && rxIn.ReadBool(rxFields.bMoveSwitch2) && rxIn.ReadBool(rxFields.bDestroyOnDeath) &&
               rxIn.ReadBool(rxFields.bSwitch4) && (uVersion < 6 || rxIn.ReadBool(rxFields.bSwitch3));
    // Versions 1 to 4 hold the movement switches as 32-bit values, any non-zero value meaning on.
    unsigned int uSwitch1 = 0;
    if (!rxIn.Read(uSwitch1))
        return false;
    rxFields.bMoveSwitch1 = uSwitch1 != 0;
    // Version 1 has a single value for two fields: 1 turns on both switch 1 and destruction on
    // death, and 0 turns both off.
    if (uVersion == 1)
    {
        rxFields.bDestroyOnDeath = uSwitch1 != 0;
        return true;
    }
    unsigned int uSwitch2 = 0;
    // Only version 4 has a second 32-bit value; versions 2 and 3 leave switch 2 false.
    if (uVersion == 4)
    {
        if (!rxIn.Read(uSwitch2))
            return false;
        rxFields.bMoveSwitch2 = uSwitch2 != 0;
    }
    // Version 2 ends after the first bool; versions 3 and 4 add switch 4.
    return rxIn.ReadBool(rxFields.bDestroyOnDeath) && (uVersion < 3 || rxIn.ReadBool(rxFields.bSwitch4));
}

bool ZT_ServerEntity_PhysicsObject::ReadFromChunkStream(Tolva_Chunk_Stream& rxStream)
{
    unsigned int uVersion = 0;
    {
        // This reader ends with its block, before the base classes read on from the same stream.
        Tolva_RecordReader xIn(rxStream);
        if (!xIn.Read(uVersion))
        {
            Tolva_CommandConsole::Printf("Physics prop %u: record cut short\n", GetGuid());
            return false;
        }
    }
    // A record newer than this code is refused before any field is read, as its layout is unknown
    // here.
    if (uVersion == 0 || uVersion > kuRecordVersion)
    {
        Tolva_CommandConsole::Printf("Physics prop %u: record version %u is not one of 1 to %u, not read\n", GetGuid(), uVersion,
                                     kuRecordVersion);
        return false;
    }
    // The base parts come in the order they were written and apply themselves; the prop's own
    // fields wait until the whole record has been read.
    if (!Tolva_ServerEntity_PhysicsObject::ReadFromChunkStream(rxStream) || !ZT_ServerEntity_PhysicalObject::ReadFromChunkStream(rxStream))
        return false;
    OwnFields xFields;
    Tolva_RecordReader xIn(rxStream);
    if (!ReadOwnFields(xIn, uVersion, xFields))
    {
        Tolva_CommandConsole::Printf("Physics prop %u: record (version %u) cut short; its switches are unchanged\n", GetGuid(), uVersion);
        return false;
    }
    // Stays empty for records before version 7, which hold no layer states.
    auto pxLayers = std::make_unique<Tolva_Animation_Layer_StateRecord>();
    if (uVersion >= 7 && !pxLayers->ReadFromChunkStream(rxStream))
    {
        Tolva_CommandConsole::Printf("Physics prop %u: record's layer states refused; its switches are unchanged\n", GetGuid());
        return false;
    }
    Tolva_PhysicalObject_SavedTemplatePlay xTemplatePlay;
    if (uVersion >= 8)
    {
        Tolva_RecordReader xPlayIn(rxStream);
        // The two flags tell the reader which later additions to expect: false and false for
        // version 8, true and false for 9, true and true from 10.
        if (!xTemplatePlay.Read(xPlayIn, GetGuid(), uVersion >= 9, uVersion >= 10))
        {
            Tolva_CommandConsole::Printf("Physics prop %u: record's template play refused; its switches are unchanged\n", GetGuid());
            return false;
        }
    }
    // A prop whose animation cannot play is not placed (a console line).
    if (!CheckAnimationLoaded())
        return false;
    // Nothing below can refuse the record, so the prop's own fields change together. An empty
    // layer record is kept as null, which means there is nothing to hand over.
    m_pxSavedLayerStates = pxLayers->IsEmpty() ? nullptr : std::move(pxLayers);
    m_xSavedTemplatePlay = xTemplatePlay;
    m_bMoveSwitch1 = xFields.bMoveSwitch1;
    m_bMoveSwitch2 = xFields.bMoveSwitch2;
    m_bDestroyOnDeath = xFields.bDestroyOnDeath;
    m_bSwitch4 = xFields.bSwitch4;
    m_bSwitch3 = xFields.bSwitch3;
    // The saved static flag wins over the body's type.
    bool const bFlagStatic = (GetPhysicalObjectFlags() & kuStaticBody) != 0;
    // Only static against not static is compared. With the flag clear, a body of any other type is
    // kept, while a static one is set up again as dynamic.
    if (Tolva_Physics_Object const* const pxBody = GetPhysicsObject();
        pxBody && (pxBody->GetType() == Tolva_Physics_Object::TYPE_STATIC) != bFlagStatic)
        SetupPhysicsObject(bFlagStatic ? Tolva_Physics_Object::TYPE_STATIC : Tolva_Physics_Object::TYPE_DYNAMIC, false);
    // Has to follow the set-up above, which may have changed the body.
    ZT_ServerEntity_PhysicsObject_Local::IgnorePolys(GetPhysicsObject());
    return true;
}

void ZT_ServerEntity_PhysicsObject::WriteToClientCreateStream(Tolva_Chunk_Memory_Stream& rxStream) const
{
    ZT_ServerEntity_PhysicalObject::WriteToClientCreateStream(rxStream);
    Tolva_Physics_Object const* const pxBody = GetPhysicsObject();
    // A prop without a body sends proxy 0.
    unsigned char const ucProxy = pxBody ? static_cast<unsigned char>(pxBody->GetCollisionProxy()) : 0;
    // The client half reads these in the same order. Switch 4 and the destroy-on-death flag are
    // not sent.
    rxStream << ucProxy << m_bMoveSwitch1 << m_bMoveSwitch2 << m_bSwitch3;
}
