/*
 * Applies what the server half sends to the presenting prop: create data and updates go to the
 * game physical object first, and the prop's switches, its own body and its place in the
 * updateable list follow. For a prop made from a save buffer, further steps look up the server
 * half under the same guid in this process and take the body's velocity, the layer states and the
 * template play from it. Layers and template play are tried after the create data and again after
 * each update, because the animation they need may arrive late; the server half hands each over
 * once, so repeated calls do no harm.
 */
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/PhysicsObject/ZT_ClientEntity_PhysicsObject.h"

#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/PhysicsObject/ZT_PhysicsObject_Messages.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/PhysicsObject/ZT_ServerEntity_PhysicsObject.h"
#include "Project/Tamber4/Game/Independent/Core/ZT_Settings.h"
#include "Project/Kovo/Core/Kovo_Brain.h"
#include "Tolva/Independent/Animation/Tolva_Animation.h"
#include "Tolva/Independent/Animation/Tolva_Animation_Layer_StateRecord.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Stream.h"
#include "Tolva/Independent/Core/Tolva_BitPacker.h"
#include "Tolva/Independent/Core/Tolva_RecordReader.h"
#include "Tolva/Independent/Entity/Tolva_Entity_Server.h"
#include "Tolva/Independent/Interface/Tolva_CommandConsole.h"
#include "Tolva/Independent/Entity/Tolva_PosAndOriInterpolator.h"
#include "Tolva/Independent/Network/Tolva_Message.h"
#include "Tolva/Independent/Network/Tolva_Network.h"
#include "Tolva/Independent/Physics/Tolva_Physics_Object.h"

#include <cstring>
#include <new>
#include <vector>

Tolva_EntityHashTable<ZT_ClientEntity_PhysicsObject> ZT_ClientEntity_PhysicsObject::s_xList(256);

ZT_ClientEntity_PhysicsObject::ZT_ClientEntity_PhysicsObject(unsigned int uGuid)
    : Tolva_Entity(kusClassID, uGuid), Tolva_ClientEntity_PhysicalObject(kusClassID, uGuid), ZT_ClientEntity_PhysicalObject(kusClassID, uGuid),
      Tolva_ClientEntity_PhysicsObject(kusClassID, uGuid)
{
    s_xList.InternalInsert(uGuid, this);
    if (!Tolva_Network::IsServer())
        if (Tolva_PosAndOriInterpolator* const pxInterpolator = GetInterpolator())
            pxInterpolator->SetTotalEntries(kuInterpolatorEntriesWithoutServer);
}

ZT_ClientEntity_PhysicsObject::~ZT_ClientEntity_PhysicsObject()
{
    // The prop owns the body that SetupDynamicObject made, so the body goes with it.
    if (m_pxClientBody)
        Tolva_Physics_Object::Destroy(m_pxClientBody);
    s_xList.InternalErase(Tolva_Entity::GetGuid(), this);
}

Tolva_Entity* ZT_ClientEntity_PhysicsObject::Create(Tolva_Message const* pxMessage)
{
    // Without a payload there is no pose to stand the model at, so no prop is made.
    if (!pxMessage || pxMessage->usMsgID != Tolva_Entity_Server::kusMsgCreateWithPayload || !pxMessage->pData)
        return nullptr;
    ZT_ClientEntity_PhysicsObject* const pxProp = new (std::nothrow) ZT_ClientEntity_PhysicsObject(pxMessage->uEntityGuid);
    if (!pxProp)
        return nullptr;
    pxProp->HandleMessage(pxMessage);
    // The model stands where the create data put the prop.
    pxProp->GetRenderInstance().SetNewPosAndOri(pxProp->ZT_ClientEntity_PhysicalObject::GetCurrentPosition(),
                                                pxProp->ZT_ClientEntity_PhysicalObject::GetCurrentOrientation());
    return pxProp;
}

// Reads the length of the physical object's part, that part, the collision proxy and the three
// switches. The order must match what the server half's WriteToClientCreateStream writes.
bool ZT_ClientEntity_PhysicsObject::ReadFromClientCreateStream(Tolva_Chunk_Stream& rxStream, float fTime)
{
    // Everything is read before anything is applied.
    Tolva_RecordReader xIn(rxStream);
    unsigned int uPhysicalObjectBytes = 0;
    std::vector<unsigned char> aucPhysicalObject;
    unsigned char ucProxy = 0;
    bool abSwitches[3] = {false, false, true};
    // The length comes from the stream itself, so it is checked against the room left before the
    // buffer is sized by it.
    bool bRead = xIn.Read(uPhysicalObjectBytes) && xIn.HasRoomFor(uPhysicalObjectBytes, 1);
    if (bRead)
    {
        aucPhysicalObject.resize(uPhysicalObjectBytes);
        bRead = xIn.ReadBytes(aucPhysicalObject.data(), uPhysicalObjectBytes) && xIn.Read(ucProxy) && xIn.ReadBool(abSwitches[0]) &&
                xIn.ReadBool(abSwitches[1]) && xIn.ReadBool(abSwitches[2]);
    }
    if (!bRead)
    {
        Tolva_CommandConsole::Printf("Physics prop %u: create data cut short; prop unchanged\n", Tolva_Entity::GetGuid());
        return false;
    }
    // A length of 0 means no physical object part; the proxy and switches are still applied. If
    // the part is refused, the return below leaves them as they were.
    if (uPhysicalObjectBytes != 0)
    {
        Tolva_BitUnpacker xUnpacker(aucPhysicalObject.data(), uPhysicalObjectBytes);
        if (!ZT_ClientEntity_PhysicalObject::ReadFromClientCreateStream(xUnpacker, fTime))
            return false;
    }
    m_ucCollisionProxy = ucProxy;
    m_bMoveSwitch1 = abSwitches[0];
    m_bMoveSwitch2 = abSwitches[1];
    m_bSwitch3 = abSwitches[2];
    // A body made later takes the proxy from the member in SetupDynamicObject, so either order of
    // events ends with the same proxy on the body.
    if (m_pxClientBody)
        m_pxClientBody->SetCollisionProxy(static_cast<Tolva_Physics_CollisionProxy>(m_ucCollisionProxy));
    StartHistoryAtTheBodysVelocity();
    TakeUpSavedLayers();
    TakeUpSavedTemplatePlay();
    return true;
}

void ZT_ClientEntity_PhysicsObject::TakeUpSavedLayers()
{
    // A prop that keeps its own skin and animation returns here, so the saved layers stay with the
    // server half.
    if (!HasState(kusStateFromSaveBuffer) || HasState(kusStateKeepSkinAndAnim))
        return;
    ZT_ServerEntity_PhysicsObject* const pxServer = ZT_ServerEntity_PhysicsObject::Find(Tolva_Entity::GetGuid());
    if (!pxServer)
        return;
    // Saved states can only be restored into a handler, so one is matched to the server half's
    // animation when the prop has none yet.
    if (!GetLayerHandler())
        MatchLayerHandlerToAnimation(pxServer->GetAnimHash());
    Tolva_Animation_Layer_StateRecord xStates;
    // The handler is tested first because taking the states empties the server half's store. With
    // no handler they stay there for the try after the next update.
    if (GetLayerHandler() && pxServer->TakeSavedLayerStates(xStates))
        xStates.Restore(*GetLayerHandler());
}

void ZT_ClientEntity_PhysicsObject::TakeUpSavedTemplatePlay()
{
    // Without an animation the play is not taken yet, so a later update can still resume it.
    if (!HasState(kusStateFromSaveBuffer) || !GetAnimation())
        return;
    ZT_ServerEntity_PhysicsObject* const pxServer = ZT_ServerEntity_PhysicsObject::Find(Tolva_Entity::GetGuid());
    if (!pxServer)
        return;
    // Taking resets the server half's copy, so this happens once, whether or not the tests below
    // let the play resume.
    Tolva_PhysicalObject_SavedTemplatePlay const xPlay = pxServer->TakeSavedTemplatePlay();
    Kovo_Brain const* const pxBrain = pxServer->GetBrain();
    if (!xPlay.m_bPlaying || !pxBrain)
        return;
    InitialiseMovementSystemIfServerHasBrain();
    ResumeSavedTemplatePlay(pxBrain->GetAnimTemplateData(), xPlay);
}

void ZT_ClientEntity_PhysicsObject::StartHistoryAtTheBodysVelocity()
{
    if (!HasState(kusStateFromSaveBuffer))
        return;
    ZT_ServerEntity_PhysicsObject const* const pxServer = ZT_ServerEntity_PhysicsObject::Find(Tolva_Entity::GetGuid());
    Tolva_Physics_Object const* const pxBody = pxServer ? pxServer->GetPhysicsObject() : nullptr;
    Tolva_PosAndOriInterpolator* const pxHistory = GetInterpolator();
    // Only a history whose newest index is still -1 is started here; one that has moved on from
    // that is left to the updates.
    if (!pxBody || !pxHistory || pxHistory->GetNewestIndex() != -1)
        return;
    Tolva_Vector_3 const xVelocity = pxBody->GetLinVelocity();
    // A body standing still needs no moving start. The start time is the last reported server time
    // less the history's offset: 12.0 with an offset of 0.5 gives 11.5.
    if (xVelocity.MagnitudeSqd() > 0.0f)
        pxHistory->InitialiseMovingObject(pxHistory->GetLastReportedPosition(), pxHistory->GetLastReportedOrientation(), xVelocity,
                                          pxHistory->GetLastReportedServerTime() - pxHistory->GetTimeOffset());
}

bool ZT_ClientEntity_PhysicsObject::HandleMessage(Tolva_Message const* pxMessage)
{
    if (!pxMessage)
        return false;
    if (pxMessage->usMsgID == ZT_Message_PhysicsObject_ClientUpdate::kusMsgID)
    {
        // A refused update still returns true below, so neither base class gets to see it. A
        // payload longer than 68 bytes is accepted and its tail ignored.
        if (!pxMessage->pData || pxMessage->uDataSize < ZT_Message_PhysicsObject_ClientUpdate::kuBytes)
        {
            Tolva_CommandConsole::Printf("Physics prop %u: client update of %u bytes refused (%u wanted)\n", Tolva_Entity::GetGuid(),
                                         pxMessage->pData ? pxMessage->uDataSize : 0u, ZT_Message_PhysicsObject_ClientUpdate::kuBytes);
            return true;
        }
        // The payload may lie anywhere in a receive buffer: copy it out.
        ZT_Message_PhysicsObject_ClientUpdate xUpdate;
        std::memcpy(static_cast<void*>(&xUpdate), pxMessage->pData, sizeof xUpdate);
        ProcessPhysicsObjectUpdate(xUpdate, pxMessage->fTime);
        return true;
    }
    // The create message goes to the game physical object alone. For other messages it is asked
    // only when the engine physics object returns false.
    if (pxMessage->usMsgID == kusMsgCreate)
        return ZT_ClientEntity_PhysicalObject::HandleMessage(pxMessage);
    return Tolva_ClientEntity_PhysicsObject::HandleMessage(pxMessage) || ZT_ClientEntity_PhysicalObject::HandleMessage(pxMessage);
}

void ZT_ClientEntity_PhysicsObject::ProcessPhysicsObjectUpdate(ZT_Message_PhysicsObject_ClientUpdate const& rxUpdate, float fTime)
{
    // This comes first because the body below is moved to the current pose, which must already be
    // the one this update brought.
    ZT_ClientEntity_PhysicalObject::ProcessClientUpdate(rxUpdate.xPhysicalObject, fTime, true);
    // A prop whose animation names a full-body graph plays it (the sample's
    // characters); one keeping its own animation keeps its handler too.
    if (!HasState(kusStateKeepSkinAndAnim))
        MatchLayerHandlerToAnimation(rxUpdate.xPhysicalObject.uAnimID);
    TakeUpSavedLayers();
    TakeUpSavedTemplatePlay();
    // Only an externally controlled body follows the updates; a static one stays where
    // SetupDynamicObject placed it.
    if (m_pxClientBody && m_pxClientBody->GetType() == Tolva_Physics_Object::TYPE_EXTERNALLY_CONTROLLED)
    {
        m_pxClientBody->TeleportTo(ZT_ClientEntity_PhysicalObject::GetCurrentPosition());
        m_pxClientBody->SetOrientation(ZT_ClientEntity_PhysicalObject::GetCurrentOrientation(), false);
    }
    m_bMoveSwitch1 = rxUpdate.ucMoveSwitch1 != 0;
    m_bMoveSwitch2 = rxUpdate.ucMoveSwitch2 != 0;
    m_bSwitch3 = rxUpdate.ucSwitch3 != 0;
    // The server half may stop sending after an update with this byte set, so the prop stays off
    // the list until an update with 0 puts it back.
    if (rxUpdate.ucAtRest != 0)
        RemoveFromUpdateableList();
    else
        AddToUpdateableList();
}

void ZT_ClientEntity_PhysicsObject::Update()
{
    Tolva_ClientEntity_PhysicsObject::Update();
    ZT_ClientEntity_PhysicalObject::Update();
}

void ZT_ClientEntity_PhysicsObject::MakeDead()
{
    // Calls the engine physical object's version directly, not through either direct base, and
    // then marks the prop destroyed too.
    Tolva_ClientEntity_PhysicalObject::MakeDead();
    SetAsDestroyed();
}

uint16_t ZT_ClientEntity_PhysicsObject::GetMoveTestPassableFlags() const
{
    // Each switch adds its own bit: switches 1 and 3 on give 0x400 | 0x2000 = 0x2400. A new prop
    // has only switch 3 on and gives 0x2000.
    return static_cast<uint16_t>((m_bMoveSwitch1 ? kusPassMoveSwitch1 : 0u) | (m_bMoveSwitch2 ? kusPassMoveSwitch2 : 0u) |
                                 (m_bSwitch3 ? kusPassSwitch3 : 0u));
}

void ZT_ClientEntity_PhysicsObject::PostCreateInitialise()
{
    ZT_ClientEntity_PhysicalObject::PostCreateInitialise();
    // A static body never moves: nothing to interpolate.
    if (m_pxClientBody && m_pxClientBody->GetType() == Tolva_Physics_Object::TYPE_STATIC)
        SetInterpolator(nullptr);
}

bool ZT_ClientEntity_PhysicsObject::SetupDynamicObject(unsigned int uFlags)
{
    // The refusing bits together are 0x14. Flags 0x2 ask for a static body, 0x6 are refused
    // because bit 2 is set, and 0 asks for an externally controlled one. An existing body also
    // refuses, so a second call cannot replace and leak it.
    if (Tolva_Network::IsServer() || m_pxClientBody || (uFlags & kuSetupRefused) != 0)
        return false;
    bool const bStatic = (uFlags & kuSetupStatic) != 0;
    if (!bStatic && !GetAnimation())
        return false;
    m_pxClientBody =
        Tolva_Physics_Object::Create(bStatic ? Tolva_Physics_Object::TYPE_STATIC : Tolva_Physics_Object::TYPE_EXTERNALLY_CONTROLLED);
    // The member is null again after a failed creation, so a later call may try once more.
    if (!m_pxClientBody)
        return false;
    m_pxClientBody->SetAssociatedEntityGuid(Tolva_Entity::GetGuid());
    m_pxClientBody->SetCollisionProxy(static_cast<Tolva_Physics_CollisionProxy>(m_ucCollisionProxy));
    // For a static body this is the placement that lasts, since updates do not move it.
    m_pxClientBody->TeleportTo(ZT_ClientEntity_PhysicalObject::GetCurrentPosition());
    m_pxClientBody->SetOrientation(ZT_ClientEntity_PhysicalObject::GetCurrentOrientation(), false);
    return true;
}

void ZT_ClientEntity_PhysicsObject::UpdateMaterialResponseOverrides()
{
    bool const bInBinoculars = ZT_Settings::Neighbours().IsInBinoculars();
    // Walks every prop the constructor registered, and touches only models whose setting differs
    // from the wanted one.
    for (Tolva_EntityHashTable_It<ZT_ClientEntity_PhysicsObject> xIt(s_xList, true); xIt.GetCurrent(); xIt.Next())
        if (Tolva_Animation* const pxAnimation = xIt.GetCurrent()->GetAnimation();
            pxAnimation && pxAnimation->GetRespectMaterialOverrides() != bInBinoculars)
            pxAnimation->SetRespectMaterialOverrides(bInBinoculars, true);
}
