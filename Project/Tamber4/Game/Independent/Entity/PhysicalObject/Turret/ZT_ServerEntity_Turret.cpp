/*
 * Keeps one occupier guid per turret and changes it from several directions: requests from actors,
 * the occupier's death, a forced dismount, a loaded record and the client half. A request passes
 * through HandleMessage to HandleRequest, which checks the speaker, updates the occupier and sends
 * an answer whatever the outcome. Update then sets which body the turret ignores, frees it from a
 * dead occupier and lastly takes over the client half's occupier. Turrets enter a shared list in
 * the constructor and leave it in the destructor; the static lookups walk that list and skip
 * destroyed entries.
 */
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Turret/ZT_ServerEntity_Turret.h"

#include "Project/Kovo/Core/Kovo_Brain.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_ClientEntity_Actor.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_ServerEntity_Actor.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Turret/ZT_ClientEntity_Turret.h"
#include "Project/Tamber4/Game/Independent/Core/ZT_Collision_Descriptor.h"
#include "Project/Tamber4/Kovo/Core/BrainTypes/Kovo_Project_Brain.h"
#include "Tolva/Independent/Blueprint/Tolva_Blueprint.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Memory_Stream.h"
#include "Tolva/Independent/Core/Tolva_RecordReader.h"
#include "Tolva/Independent/Core/Tolva_Timers.h"
#include "Tolva/Independent/Interface/Tolva_CommandConsole.h"
#include "Tolva/Independent/Network/Tolva_Message.h"
#include "Tolva/Independent/Network/Tolva_Network.h"
#include "Tolva/Independent/Physics/Tolva_Physics_Object.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <new>
#include <vector>

namespace ZT_ServerEntity_Turret_Local
{
namespace
{
constexpr float kfDegreesToRadians = 0.017453292f;

// The turrets in the order they were made (GetTurretInUseRange takes the
// first in reach).
std::vector<ZT_ServerEntity_Turret*>& Turrets()
{
    // Never destroyed: entities may outlive the statics of this file.
    static std::vector<ZT_ServerEntity_Turret*>* const s_pxTurrets = new std::vector<ZT_ServerEntity_Turret*>();
    return *s_pxTurrets;
}

float Length(Tolva_Vector_3 const& v) { return std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z); }
float Dot(Tolva_Vector_3 const& a, Tolva_Vector_3 const& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }

// The machine an actor plays on: a player's through its player info, the
// server's for the AI.
int OwnerMachine(ZT_ServerEntity_Actor const& rxActor)
{
    // Both 0 and 999 count as no player info, so such an actor belongs to this machine, as does a
    // player whose machine lookup gives a negative number.
    unsigned int const uPlayerInfo = rxActor.GetPlayerInfoGuid();
    if (uPlayerInfo == 0 || uPlayerInfo == ZT_ServerEntity_Turret::kuNoGuid)
        return Tolva_Message::kiThisMachine;
    int const iMachine = Tolva_Network::GetMachineForPlayer(uPlayerInfo, true);
    return iMachine >= 0 ? iMachine : Tolva_Message::kiThisMachine;
}
} // namespace
} // namespace ZT_ServerEntity_Turret_Local

void ZT_TurretAnswer::Write(unsigned char (&aucOut)[kuBytes]) const
{
    // Bytes 6 and 7 carry nothing, so clearing the buffer first gives them a fixed value. Guid 42,
    // granted, mount is 2A 00 00 00 01 01 00 00 on a little-endian machine.
    std::memset(aucOut, 0, kuBytes);
    std::memcpy(aucOut, &uActorGuid, sizeof uActorGuid);
    aucOut[4] = bGranted ? 1 : 0;
    aucOut[5] = bMount ? 1 : 0;
}

bool ZT_TurretAnswer::Read(void const* pData, unsigned int uBytes)
{
    // A longer payload is accepted and its tail ignored. On failure the fields keep their earlier
    // values.
    if (!pData || uBytes < kuBytes)
        return false;
    unsigned char const* const puc = static_cast<unsigned char const*>(pData);
    // Copied bytewise because the payload pointer need not be aligned for an unsigned int.
    std::memcpy(&uActorGuid, puc, sizeof uActorGuid);
    bGranted = puc[4] != 0;
    bMount = puc[5] != 0;
    return true;
}

// The Tolva base is named here because a virtual base is constructed by the most derived class.
// Both arcs start at pi/2, which is 90 degrees; InitialiseFromBlueprint replaces them, with 30
// degrees as the vertical default.
ZT_ServerEntity_Turret::ZT_ServerEntity_Turret(unsigned int uGuid)
    : Tolva_ServerEntity_PhysicalObject(kusClassID, uGuid), ZT_ServerEntity_PhysicalObject(kusClassID, uGuid), m_fHorizontalFieldOfFire(1.5707964f), m_fVerticalFieldOfFire(1.5707964f)
{
    SetBlueprintHashes(kuBlueprintType, kuBlueprintHash);
    // Clears bit 0 only; PostLoadInitialise later adds bits 1 and 16.
    SetPhysicalFlagsDirect(GetPhysicalObjectFlags() & ~1u);
    SetNeverUpdateClient();
    CreateStaticBody();
    ZT_ServerEntity_Turret_Local::Turrets().push_back(this);
}

ZT_ServerEntity_Turret::~ZT_ServerEntity_Turret()
{
    std::vector<ZT_ServerEntity_Turret*>& rxTurrets = ZT_ServerEntity_Turret_Local::Turrets();
    // Erasing this way keeps the remaining turrets in creation order, which GetTurretInUseRange
    // relies on.
    rxTurrets.erase(std::remove(rxTurrets.begin(), rxTurrets.end(), this), rxTurrets.end());
}

// Returns null when memory runs out, without running the constructor, so nothing is added to the
// list.
Tolva_Entity_Server* ZT_ServerEntity_Turret::Create(unsigned int uGuid) { return new (std::nothrow) ZT_ServerEntity_Turret(uGuid); }

ZT_ServerEntity_Turret* ZT_ServerEntity_Turret::Find(unsigned int uGuid)
{
    if (uGuid == kuNoGuid)
        return nullptr;
    // A destroyed turret stays in the list until its destructor runs, so the flag has to be tested
    // as well as the guid.
    for (ZT_ServerEntity_Turret* pxTurret : ZT_ServerEntity_Turret_Local::Turrets())
        if (pxTurret->GetGuid() == uGuid && !pxTurret->IsDestroyed())
            return pxTurret;
    return nullptr;
}

unsigned int ZT_ServerEntity_Turret::GetTurretInUseRange(ZT_ServerEntity_Actor const* pxActor)
{
    if (!pxActor)
        return kuNoGuid;
    Tolva_Vector_3 const xActor = pxActor->GetPosition();
    // The first match wins, not the nearest: an older turret 1.9 m away is chosen over a newer one
    // at 0.5 m. Exactly 2.0 m is out of reach.
    for (ZT_ServerEntity_Turret const* pxTurret : ZT_ServerEntity_Turret_Local::Turrets())
        if (!pxTurret->IsDestroyed() && ZT_ServerEntity_Turret_Local::Length(pxTurret->GetPosition() - xActor) < kfInUseRange)
            return pxTurret->GetGuid();
    return kuNoGuid;
}

void ZT_ServerEntity_Turret::CreateStaticBody()
{
    // A body that is already there is kept, so a second call changes nothing.
    if (GetPhysicsObject())
        return;
    Tolva_Physics_Object* const pxBody = Tolva_Physics_Object::Create(Tolva_Physics_Object::TYPE_STATIC);
    if (!pxBody)
        return; // it still arbitrates occupancy
    pxBody->SetCollisionGroups(kuCollisionGroup);
    pxBody->SetCollisionGroupsToCollideWith(0xFFFFFFFFu);
    pxBody->SetActorsDontPushMe(true);
    pxBody->SetAssociatedEntityGuid(GetGuid());
    // The "Turret" collision descriptor gives the mount its box.
    if (ZT_Collision_Descriptor const* const pxDescriptor = ZT_Collision_Descriptor::GetDataByHash(kuBlueprintType))
    {
        pxBody->SetCollisionObject(&pxDescriptor->GetBox(), false);
        pxBody->SetCollisionProxy(static_cast<Tolva_Physics_Object::COLLISION_PROXY>(0));
    }
    // The body is handed over even when no descriptor was found; it then has its groups and entity
    // guid but no box from here.
    SetPhysicsObject(pxBody);
}

// Dividing the sideways and upward parts of the offset by its length gives the sines of the angles
// off the forward plane, so they are compared with the sine of half each arc and no inverse
// trigonometry is needed. With a 90 degree arc the limit is 0.707: a target 3 right and 4 ahead
// gives 0.6 and passes, 4 right and 3 ahead gives 0.8 and fails. The comparison suits arcs up to
// 180 degrees, since the sine falls again past a half angle of 90.
bool ZT_ServerEntity_Turret::IsPositionInFieldOfFire(Tolva_Vector_3 const& xPosition, bool, ZT_ServerEntity_Actor const*) const
{
    using namespace ZT_ServerEntity_Turret_Local;
    Tolva_Matrix_3x3 const xOrientation = GetOrientation();
    Tolva_Vector_3 const xOffset = xPosition - GetPosition();
    float const fForward = Dot(xOffset, xOrientation.GetColumn(2));
    float const fLength = Length(xOffset);
    // Rejects targets behind the turret, and a target at its exact position, which would divide by
    // zero below.
    if (fForward < 0.0f || fLength <= 0.0f)
        return false;
    float const fRight = std::fabs(Dot(xOffset, xOrientation.GetColumn(0))) / fLength;
    float const fUp = std::fabs(Dot(xOffset, xOrientation.GetColumn(1))) / fLength;
    return fRight < std::sin(m_fHorizontalFieldOfFire * 0.5f) && fUp < std::sin(m_fVerticalFieldOfFire * 0.5f);
}

void ZT_ServerEntity_Turret::ForceDismount()
{
    if (m_uOccupierGuid == kuNoGuid)
        return;
    // The actor is looked up before the guid is cleared, since the guid is the only link to him.
    ZT_ServerEntity_Actor* const pxActor = ZT_ServerEntity_Actor::FindActor(m_uOccupierGuid);
    // Cleared before the brain is told, so a call that comes back here finds the turret free and
    // returns at once. An occupier who no longer exists, or has no brain, still leaves the turret
    // free.
    m_uOccupierGuid = kuNoGuid;
    if (Kovo_Project_Brain* const pxBrain = pxActor ? pxActor->GetProjectBrain() : nullptr)
        pxBrain->RequestDismountTurret();
}

bool ZT_ServerEntity_Turret::IsAIActor() const
{
    ZT_ServerEntity_Actor const* const pxActor = ZT_ServerEntity_Actor::FindActor(m_uOccupierGuid);
    return pxActor && pxActor->IsAIActor();
}

ZT_ServerEntity_Actor* ZT_ServerEntity_Turret::GetAIActor() const
{
    ZT_ServerEntity_Actor const* const pxActor = ZT_ServerEntity_Actor::FindActor(m_uOccupierGuid);
    return pxActor ? pxActor->GetAIActor() : nullptr;
}

// Without an AI actor the result is the zero vector, which has no direction; a caller must test
// for it before normalising.
Tolva_Vector_3 ZT_ServerEntity_Turret::GetAimDirection(unsigned int uItemCategory) const
{
    ZT_ServerEntity_Actor const* const pxActor = GetAIActor();
    return pxActor ? pxActor->GetAimDirection(uItemCategory) : Tolva_Vector_3(0.0f, 0.0f, 0.0f);
}

void ZT_ServerEntity_Turret::InitialiseFromBlueprint(Tolva_Blueprint const& rxBlueprint)
{
    using ZT_ServerEntity_Turret_Local::kfDegreesToRadians;
    // The blueprint holds degrees and the members hold radians: 90 becomes about 1.5708 and 30
    // about 0.5236.
    m_fHorizontalFieldOfFire = rxBlueprint.GetParameterAsFloat(kuParamHorizontalFieldOfFire, kfDefaultHorizontalDegrees) * kfDegreesToRadians;
    m_fVerticalFieldOfFire = rxBlueprint.GetParameterAsFloat(kuParamVerticalFieldOfFire, kfDefaultVerticalDegrees) * kfDegreesToRadians;
    unsigned int const uSkin = rxBlueprint.GetParameterAsHash(kuParamSkin, 0);
    // A hash of 0 means the blueprint names no skin, and the skin and collision object stay as
    // they are.
    if (uSkin != 0)
    {
        SetSkinID(0, uSkin);
        ResetCollisionObject();
    }
    // Only x and z come from the blueprint; y is fixed at 0.
    m_xTurnAnimStartPosition = Tolva_Vector_3(rxBlueprint.GetParameterAsFloat(kuParamTurnStartX, 0.0f), 0.0f,
                                              rxBlueprint.GetParameterAsFloat(kuParamTurnStartZ, 0.0f));
}

void ZT_ServerEntity_Turret::OnEntityDeactivateMessage()
{
    ForceDismount();
    ZT_ServerEntity_PhysicalObject::OnEntityDeactivateMessage();
}

void ZT_ServerEntity_Turret::PostLoadInitialise()
{
    ZT_ServerEntity_PhysicalObject::PostLoadInitialise();
    // Set after the base call so these two bits hold whatever flags it leaves. The OR keeps the
    // other bits.
    SetPhysicalFlagsDirect(GetPhysicalObjectFlags() | (1u << 16) | (1u << 1));
}

// -- Messages -------------------------------------------------------------------

bool ZT_ServerEntity_Turret::HandleMessage(Tolva_Message const* pxMessage)
{
    if (!pxMessage)
        return false;
    unsigned short const usID = pxMessage->usMsgID;
    if (usID == kusMsgMountRequest || usID == kusMsgDismountRequest)
    {
        // The message counts as handled even if the request is refused, so the base class does not
        // see it.
        HandleRequest(*pxMessage, usID == kusMsgMountRequest);
        return true;
    }
    // Both ends of the range are included; these messages are swallowed here rather than passed to
    // the base class.
    if (usID >= kusMsgFirstIgnored && usID <= kusMsgLastIgnored)
        return true;
    if (usID == kusMsgForceDismount)
    {
        ForceDismount();
        return true;
    }
    return ZT_ServerEntity_PhysicalObject::HandleMessage(pxMessage);
}

bool ZT_ServerEntity_Turret::MaySpeakFor(Tolva_Message const& rxMessage, ZT_ServerEntity_Actor const* pxActor) const
{
    // The null test must come first, as the later tests read the actor.
    if (!pxActor || pxActor->GetHealth() <= 0.0f)
        return false;
    // The exact complement of the test in GetTurretInUseRange, so a turret found there is also
    // within reach here if neither has moved.
    if (ZT_ServerEntity_Turret_Local::Length(pxActor->GetPosition() - GetPosition()) >= kfInUseRange)
        return false;
    return rxMessage.sFromMachine == ZT_ServerEntity_Turret_Local::OwnerMachine(*pxActor);
}

void ZT_ServerEntity_Turret::HandleRequest(Tolva_Message const& rxMessage, bool bMount)
{
    unsigned int const uActor = rxMessage.uEntityGuid;
    ZT_ServerEntity_Actor* const pxActor = ZT_ServerEntity_Actor::FindActor(uActor);
    bool bGranted = false;
    if (!MaySpeakFor(rxMessage, pxActor))
        Tolva_CommandConsole::Printf("Turret %u: request for actor %u refused: not a live actor of the sender within %.1f m\n", GetGuid(),
                                     uActor, kfInUseRange);
    else if (bMount && (m_uOccupierGuid == kuNoGuid || m_uOccupierGuid == uActor))
    {
        bGranted = true;
        // Takes the message's time, not the local clock, so a later dismount is compared on the
        // same basis. The occupier may ask to mount again; that is granted and moves this time
        // forward.
        m_fMountTime = rxMessage.fTime;
        m_uOccupierGuid = uActor;
    }
    else if (!bMount && m_uOccupierGuid == uActor && m_fMountTime < rxMessage.fTime)
    {
        // The dismount must be stamped later than the mount. After a mount at 12.0, one stamped
        // 12.5 is granted, while a late arrival stamped 11.8, or one at exactly 12.0, is refused
        // and the actor stays on.
        bGranted = true;
        ForceDismount();
    }
    SendAnswer(uActor, bGranted, bMount);
}

void ZT_ServerEntity_Turret::SendAnswer(unsigned int uActor, bool bGranted, bool bMount) const
{
    Tolva_Message* const pxMessage = Tolva_Network::CreateMessage(kusMsgAnswer, ZT_TurretAnswer::kuBytes, kusClassID, nullptr);
    // Without a usable message the answer is dropped, but a mount or dismount already made in
    // HandleRequest stands. A message that came without a payload buffer is destroyed so it does
    // not leak.
    if (!pxMessage || !pxMessage->pData)
    {
        if (pxMessage)
            Tolva_Network::DestroyMessage(pxMessage);
        return;
    }
    // Write needs an array of exactly kuBytes, while pData is a plain pointer, so the bytes are
    // built here and copied over.
    unsigned char aucPayload[ZT_TurretAnswer::kuBytes];
    ZT_TurretAnswer{uActor, bGranted, bMount}.Write(aucPayload);
    std::memcpy(pxMessage->pData, aucPayload, sizeof aucPayload);
    pxMessage->bGuaranteed = true;
    Send(pxMessage, TOLVA_MSGTARGET_CLIENT_ENTITY);
}

// -- Update ---------------------------------------------------------------------

void ZT_ServerEntity_Turret::UpdateIgnorePhysics()
{
    Tolva_Physics_Object* const pxBody = GetPhysicsObject();
    if (!pxBody)
        return;
    pxBody->SetGravityScale(0.0f);
    // Minus one stands for no body to ignore. The handle is worked out afresh on each call, so a
    // former occupier's body does not stay ignored.
    int iIgnore = -1;
    ZT_ClientEntity_Actor const* const pxClient =
        m_uOccupierGuid == kuNoGuid ? nullptr : ZT_ClientEntity_Actor::FindActor(m_uOccupierGuid);
    // A player's body is reached through the client actor, an AI actor's through the server actor
    // with the same guid.
    if (pxClient && pxClient->IsPlayer())
        iIgnore = Tolva_Physics_Object::GetInstanceHandleOf(pxClient->GetPhysicsObjectHandle());
    else if (pxClient && pxClient->IsAIActor())
    {
        ZT_ServerEntity_Actor const* const pxServer = ZT_ServerEntity_Actor::FindActor(m_uOccupierGuid);
        Tolva_Physics_Object const* const pxOther = pxServer ? pxServer->GetPhysicsObject() : nullptr;
        iIgnore = pxOther ? pxOther->GetInstanceHandle() : -1;
    }
    pxBody->SetHandleToIgnore(iIgnore);
}

void ZT_ServerEntity_Turret::FollowClientHalf()
{
    ZT_ClientEntity_Turret const* const pxClient = ZT_ClientEntity_Turret::Find(GetGuid());
    // With no client half of this guid, or when both halves agree, nothing changes and no level
    // event is sent.
    if (!pxClient || pxClient->GetOccupierGuid() == m_uOccupierGuid)
        return;
    m_uOccupierGuid = pxClient->GetOccupierGuid();
    // Chosen from the occupier just copied: going from 999 to 42 sends 10003 and from 42 to 999
    // sends 10004. A direct change from one actor to another also sends 10003.
    SendMessagesForEvent(m_uOccupierGuid == kuNoGuid ? kiEventDismounted : kiEventMounted);
}

void ZT_ServerEntity_Turret::Update()
{
    // Runs before the occupier can change below, so the ignored body follows such a change on the
    // next update.
    UpdateIgnorePhysics();
    if (m_uOccupierGuid != kuNoGuid)
    {
        ZT_ServerEntity_Actor const* const pxActor = ZT_ServerEntity_Actor::FindActor(m_uOccupierGuid);
        if (!pxActor || pxActor->GetHealth() <= 0.0f)
        {
            // With the clock at 30.0 and a delay of 2.5 the release time becomes 32.5. Only this
            // path sets it from the clock; ForceDismount leaves it alone.
            m_fReleaseTime = Tolva_Timers::GetLocalScaledTime() + m_fReleaseDelay;
            m_uOccupierGuid = kuNoGuid;
        }
    }
    // Comes after the death check, so where a client half exists its occupier is the one this
    // update ends with.
    FollowClientHalf();
    ZT_ServerEntity_PhysicalObject::Update();
}

// -- Records --------------------------------------------------------------------

void ZT_ServerEntity_Turret::WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const
{
    // The version goes ahead of the base record because the reader must judge it before reading
    // anything else.
    rxStream << kuRecordVersion;
    ZT_ServerEntity_PhysicalObject::WriteToChunkStream(rxStream);
    // ReadFromChunkStream reads these in the same order. The mount time is not saved, so a newly
    // created turret starts from 0 after loading.
    rxStream << m_fReleaseDelay << m_fReleaseTime << m_uOccupierGuid;
}

bool ZT_ServerEntity_Turret::ReadFromChunkStream(Tolva_Chunk_Stream& rxStream)
{
    unsigned int uVersion = 0;
    {
        // This reader's scope ends before the base class reads from the same stream; a second one
        // is made for the turret's own fields.
        Tolva_RecordReader xIn(rxStream);
        if (!xIn.Read(uVersion))
        {
            Tolva_CommandConsole::Printf("Turret %u: record cut short before its version\n", GetGuid());
            return false;
        }
    }
    if (uVersion > kuRecordVersion)
    {
        Tolva_CommandConsole::Printf("Turret %u: record version %u is newer than %u; not read\n", GetGuid(), uVersion, kuRecordVersion);
        // A newer record is not treated as a failure, though neither the base part nor the
        // turret's fields are read from it.
        return true;
    }
    if (!ZT_ServerEntity_PhysicalObject::ReadFromChunkStream(rxStream))
        return false;
    if (uVersion == 0)
        return true;
    Tolva_RecordReader xIn(rxStream);
    float fDelay = 0.0f;
    float fTime = 0.0f;
    // Starts from the present occupier so that a version 1 record, which has none, leaves him in
    // place.
    unsigned int uOccupier = m_uOccupierGuid;
    if (!xIn.Read(fDelay) || !xIn.Read(fTime) || (uVersion == 2 && !xIn.Read(uOccupier)))
    {
        Tolva_CommandConsole::Printf("Turret %u: version %u record cut short; turret unchanged\n", GetGuid(), uVersion);
        return false;
    }
    // Members are assigned only once all reads have succeeded, so a short record cannot leave them
    // half updated. The base part has been read by then and is not rolled back.
    m_fReleaseDelay = fDelay;
    m_fReleaseTime = fTime;
    m_uOccupierGuid = uOccupier;
    return true;
}

void ZT_ServerEntity_Turret::WriteToClientCreateStream(Tolva_Chunk_Memory_Stream& rxStream) const
{
    ZT_ServerEntity_PhysicalObject::WriteToClientCreateStream(rxStream);
    Tolva_Physics_Object const* const pxBody = GetPhysicsObject();
    int const iHandle = pxBody ? pxBody->GetHandle() : -1;
    // The arcs go out in radians, unlike the blueprint's degrees. The reading side must take the
    // values in this same order.
    rxStream << m_fHorizontalFieldOfFire << m_fVerticalFieldOfFire << m_xTurnAnimStartPosition.x << m_xTurnAnimStartPosition.y
             << m_xTurnAnimStartPosition.z << iHandle << m_uOccupierGuid;
}
