/*
 * Keeps the client's picture of who sits at each mounted gun in step with the server. A create
 * stream fills in the arcs and the first occupier; after that, requests go out as network messages
 * and HandleMessage passes the answers to ApplyAnswer, which moves actors on and off the gun.
 * Update then drives the animation handler and lets UpdateOccupier finish a mount that is still
 * due or free the gun of a dead user. The occupier guid is the state these paths share, with 999
 * for an empty gun, and a file-wide list lets Find turn a guid into a turret.
 */
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Turret/ZT_ClientEntity_Turret.h"
#include "Project/Tamber4/Game/Independent/Equipment/ZT_Equipment_Interface.h"

#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_ClientEntity_Actor.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Turret/ZT_ServerEntity_Turret.h"
#include "Tolva/Independent/Blueprint/Tolva_Blueprint.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Memory_Stream.h"
#include "Tolva/Independent/Core/Tolva_BitPacker.h"
#include "Tolva/Independent/Core/Tolva_RecordReader.h"
#include "Tolva/Independent/Entity/Tolva_Entity_Server.h"
#include "Tolva/Independent/Interface/Tolva_CommandConsole.h"
#include "Tolva/Independent/Network/Tolva_Message.h"
#include "Tolva/Independent/Network/Tolva_Network.h"

#include <algorithm>
#include <cmath>
#include <new>
#include <vector>

namespace ZT_ClientEntity_Turret_Local
{
namespace
{
std::vector<ZT_ClientEntity_Turret*>& Turrets()
{
    // Never destroyed: entities may outlive the statics of this file.
    static std::vector<ZT_ClientEntity_Turret*>* const s_pxTurrets = new std::vector<ZT_ClientEntity_Turret*>();
    return *s_pxTurrets;
}

// Limits a value to 0..fHigh. With fHigh 2.094, an input of 3 gives 2.094 and -1 gives 0; NaN
// fails both comparisons and also gives 0.
float Clamped(float fValue, float fHigh) { return fValue > fHigh ? fHigh : (fValue > 0.0f ? fValue : 0.0f); }

// Bits of m_usLastAnswerFlags: a granted mount is stored as 3, a granted dismount as 1.
constexpr unsigned short kusAnswerGranted = 1u << 0;
constexpr unsigned short kusAnswerMount = 1u << 1;
} // namespace
} // namespace ZT_ClientEntity_Turret_Local

// Tolva_Entity and Tolva_ClientEntity_PhysicalObject are virtual bases, so this most derived class
// has to initialise them itself; all three bases must get the same class and guid.
ZT_ClientEntity_Turret::ZT_ClientEntity_Turret(unsigned int uGuid)
    : Tolva_Entity(kusClassID, uGuid), Tolva_ClientEntity_PhysicalObject(kusClassID, uGuid), ZT_ClientEntity_PhysicalObject(kusClassID, uGuid)
{
    SetBlueprint(ZT_ServerEntity_Turret::kuBlueprintType, ZT_ServerEntity_Turret::kuBlueprintHash);
    CreateAttachmentManager();
    ZT_ClientEntity_Turret_Local::Turrets().push_back(this);
}

// Unlisting here keeps Find and GetList from meeting a dangling pointer. The remaining turrets
// keep their order.
ZT_ClientEntity_Turret::~ZT_ClientEntity_Turret()
{
    std::vector<ZT_ClientEntity_Turret*>& rxTurrets = ZT_ClientEntity_Turret_Local::Turrets();
    rxTurrets.erase(std::remove(rxTurrets.begin(), rxTurrets.end(), this), rxTurrets.end());
}

Tolva_Entity* ZT_ClientEntity_Turret::Create(Tolva_Message const* pxMessage)
{
    if (!pxMessage || pxMessage->usMsgID != Tolva_Entity_Server::kusMsgCreateWithPayload || !pxMessage->pData)
        return nullptr;
    ZT_ClientEntity_Turret* const pxTurret = new (std::nothrow) ZT_ClientEntity_Turret(pxMessage->uEntityGuid);
    // The result is not looked at, so the turret is returned whether or not its payload was
    // accepted; a refused one keeps its default arcs and no occupier.
    if (pxTurret)
        pxTurret->HandleMessage(pxMessage);
    return pxTurret;
}

ZT_ClientEntity_Turret* ZT_ClientEntity_Turret::Find(unsigned int uGuid)
{
    if (uGuid == kuNoGuid)
        return nullptr;
    // A turret marked destroyed stays listed until its destructor runs, so it has to be skipped
    // here.
    for (ZT_ClientEntity_Turret* pxTurret : ZT_ClientEntity_Turret_Local::Turrets())
        if (pxTurret->Tolva_Entity::GetGuid() == uGuid && !pxTurret->IsDestroyed())
            return pxTurret;
    return nullptr;
}

// This is the live list, not a copy: creating or deleting a turret while walking it invalidates
// the iterators.
std::vector<ZT_ClientEntity_Turret*> const& ZT_ClientEntity_Turret::GetList() { return ZT_ClientEntity_Turret_Local::Turrets(); }

// The record is a byte count, that many bytes for the physical object, two arcs, the turn start
// position, the physics handle and the occupier guid. It is read into locals first, so a record
// cut short changes no member.
bool ZT_ClientEntity_Turret::ReadFromClientCreateStream(Tolva_Chunk_Stream& rxStream, float fTime)
{
    Tolva_RecordReader xIn(rxStream);
    unsigned int uPhysicalObjectBytes = 0;
    std::vector<unsigned char> aucPhysicalObject;
    float fHorizontal = 0.0f;
    float fVertical = 0.0f;
    Tolva_Vector_3 xTurnStart;
    int iHandle = -1;
    unsigned int uOccupier = kuNoGuid;
    // The room check comes before the resize below, so a corrupt count cannot ask for a huge
    // buffer.
    bool bRead = xIn.Read(uPhysicalObjectBytes) && xIn.HasRoomFor(uPhysicalObjectBytes, 1);
    if (bRead)
    {
        aucPhysicalObject.resize(uPhysicalObjectBytes);
        bRead = xIn.ReadBytes(aucPhysicalObject.data(), uPhysicalObjectBytes) && xIn.Read(fHorizontal) && xIn.Read(fVertical) &&
                xIn.Read(xTurnStart.x) && xIn.Read(xTurnStart.y) && xIn.Read(xTurnStart.z) && xIn.Read(iHandle) && xIn.Read(uOccupier);
    }
    if (!bRead)
    {
        Tolva_CommandConsole::Printf("Turret %u: create data cut short; turret unchanged\n", Tolva_Entity::GetGuid());
        return false;
    }
    // A count of 0 is valid and skips the base class's read; the turret's own fields still follow.
    if (uPhysicalObjectBytes != 0)
    {
        Tolva_BitUnpacker xUnpacker(aucPhysicalObject.data(), uPhysicalObjectBytes);
        if (!ZT_ClientEntity_PhysicalObject::ReadFromClientCreateStream(xUnpacker, fTime))
            return false;
    }
    using ZT_ClientEntity_Turret_Local::Clamped;
    // NaN arcs close to 0 (no field of fire) rather than pass the clamp.
    m_fHorizontalFieldOfFire = fHorizontal == fHorizontal ? Clamped(fHorizontal, kfMaxAnimatedTurretAngleHorizontal) : 0.0f;
    // An arc of 1.5708 (90 degrees) in the stream ends up as 0.5236 (30 degrees), the vertical
    // limit.
    m_fVerticalFieldOfFire = fVertical == fVertical ? Clamped(fVertical, kfMaxAnimatedTurretAngleVertical) : 0.0f;
    m_xTurnAnimStartPosition = xTurnStart;
    m_iPhysicsObjectHandle = iHandle;
    // Only the guid is stored here. The actor may not exist on this client yet, so mounting it is
    // left to UpdateOccupier.
    m_uOccupierGuid = uOccupier;
    return true;
}

Tolva_Animation* ZT_ClientEntity_Turret::GetCurrentItemAnimation()
{
    Tolva_Animation* const pxItem = GetEquipment(0).GetCurrentAnimation();
    return pxItem ? pxItem : GetGameAnimation();
}

void ZT_ClientEntity_Turret::CreateAnimationHandler()
{
    m_pxAnimationHandler = std::make_unique<ZT_Turret_AnimationHandler>(*this);
    m_pxAnimationHandler->Initialise();
}

void ZT_ClientEntity_Turret::PostCreateInitialise()
{
    ZT_ClientEntity_PhysicalObject::PostCreateInitialise();
    // An existing handler is kept, and without a blueprint none is made, which is why later uses
    // test the pointer.
    if (!m_pxAnimationHandler && GetBlueprint())
        CreateAnimationHandler();
    if (m_pxAnimationHandler)
        m_pxAnimationHandler->SetupGroupsAndIdle();
    if (Tolva_Blueprint const* const pxBlueprint = GetBlueprint())
        for (unsigned int u = 0; u < 3; ++u)
            m_auAnimationHashes[u] = pxBlueprint->GetParameterAsHash(kauParamAnimations[u], 0);
}

int ZT_ClientEntity_Turret::GetPhysicsObjectHandle() const
{
    int const iOwn = ZT_ClientEntity_PhysicalObject::GetPhysicsObjectHandle();
    // The handle from the create stream is a fallback for when the base class has none; -1 means
    // neither is known.
    return iOwn >= 0 ? iOwn : m_iPhysicsObjectHandle;
}

bool ZT_ClientEntity_Turret::IsAIActor() const
{
    ZT_ClientEntity_Actor const* const pxActor = ZT_ClientEntity_Actor::FindActor(m_uOccupierGuid);
    return pxActor && pxActor->IsAIActor();
}

void* ZT_ClientEntity_Turret::GetAIActor() const
{
    ZT_ClientEntity_Actor const* const pxActor = ZT_ClientEntity_Actor::FindActor(m_uOccupierGuid);
    return pxActor ? pxActor->GetAIActor() : nullptr;
}

bool ZT_ClientEntity_Turret::IsUserMounting() const
{
    ZT_ClientEntity_Actor const* const pxActor = ZT_ClientEntity_Actor::FindActor(m_uOccupierGuid);
    return pxActor && pxActor->IsMounting();
}

bool ZT_ClientEntity_Turret::IsDirectionInFieldOfFire(Tolva_Vector_3 const& xDirection) const
{
    // For a unit direction y is the sine of its elevation, and half the arc lies on each side of
    // level: a 30 degree arc allows |y| up to sin 15 = 0.259.
    if (std::fabs(xDirection.y) > std::sin(m_fVerticalFieldOfFire * 0.5f))
        return false;
    Tolva_Vector_3 xFlat(xDirection.x, 0.0f, xDirection.z);
    float const fLength = std::sqrt(xFlat.x * xFlat.x + xFlat.z * xFlat.z);
    if (fLength > 0.0f)
        xFlat = Tolva_Vector_3(xFlat.x / fLength, 0.0f, xFlat.z / fLength);
    Tolva_Vector_3 const xForward = GetCurrentOrientation().GetColumn(2);
    // The dot product is the cosine of the angle off the turret's forward axis, so a 120 degree
    // arc needs at least cos 60 = 0.5. A direction with no horizontal part stays a zero vector and
    // scores 0.
    return xForward.x * xFlat.x + xForward.y * xFlat.y + xForward.z * xFlat.z >= std::cos(m_fHorizontalFieldOfFire * 0.5f);
}

// -- Requests and answers -------------------------------------------------------

void ZT_ClientEntity_Turret::SendRequest(unsigned short usMsgID, unsigned int uActorGuid) const
{
    Tolva_Message* const pxMessage = Tolva_Network::CreateMessage(usMsgID, 0, kusClassID, nullptr);
    if (!pxMessage)
        return;
    // The turret is the target and the actor travels as the message's entity; swapping them would
    // address the request to the actor.
    pxMessage->uTargetGuid = Tolva_Entity::GetGuid();
    pxMessage->uEntityGuid = uActorGuid;
    pxMessage->bGuaranteed = true;
    Tolva_Network::Send(pxMessage, true, true);
}

void ZT_ClientEntity_Turret::RequestMountGuid(unsigned int uActorGuid)
{
    // Nothing changes locally yet: the occupier is set once the granted answer arrives.
    if (m_uOccupierGuid != uActorGuid)
        SendRequest(ZT_ServerEntity_Turret::kusMsgMountRequest, uActorGuid);
}

// Refused while somebody else sits at the gun: with occupier 12, a call for actor 7 does nothing.
// Unlike a mount, a dismount takes effect here at once, without waiting for the answer.
void ZT_ClientEntity_Turret::RequestDismountGuid(unsigned int uActorGuid)
{
    if (m_uOccupierGuid != kuNoGuid && m_uOccupierGuid != uActorGuid)
        return;
    SendRequest(ZT_ServerEntity_Turret::kusMsgDismountRequest, uActorGuid);
    ForceDismountTurret();
}

void ZT_ClientEntity_Turret::ForceDismountTurret()
{
    if (m_uOccupierGuid == kuNoGuid)
        return;
    ZT_ClientEntity_Actor* const pxActor = ZT_ClientEntity_Actor::FindActor(m_uOccupierGuid);
    // Cleared before the actor is told, so a call back into this method returns at the first test.
    // It also frees the gun when the actor no longer exists.
    m_uOccupierGuid = kuNoGuid;
    if (pxActor)
        pxActor->ForceDismountTurret();
}

void ZT_ClientEntity_Turret::ApplyAnswer(ZT_TurretAnswer const& rxAnswer, float fTime)
{
    using namespace ZT_ClientEntity_Turret_Local;
    unsigned int const uActor = rxAnswer.uActorGuid;
    ZT_ClientEntity_Actor* const pxActor = ZT_ClientEntity_Actor::FindActor(uActor);
    bool const bRefusedMount = !rxAnswer.bGranted && rxAnswer.bMount;
    // Written as a negated >= so that a NaN time counts as old. An answer with the same time as
    // the last one is still applied.
    if (!(fTime >= m_fLastAnswerTime))
    {
        // An older answer only takes back a refused actor's pending turret.
        if (bRefusedMount && m_uOccupierGuid != uActor && pxActor)
            pxActor->SetTurretToMount(kuNoGuid);
        return;
    }
    if (rxAnswer.bGranted && rxAnswer.bMount && m_uOccupierGuid != uActor)
    {
        // Must come before the new guid is stored, because it dismounts whoever m_uOccupierGuid
        // names.
        ForceDismountTurret();
        m_uOccupierGuid = uActor;
        if (pxActor)
        {
            pxActor->SetTurretToMount(Tolva_Entity::GetGuid());
            pxActor->Mount(Tolva_Entity::GetGuid());
        }
    }
    else if (rxAnswer.bGranted && !rxAnswer.bMount)
        ForceDismountTurret();
    // Only granted answers advance the time, including a repeated grant to the present occupier. A
    // refusal leaves it alone and so cannot make a later-arriving grant look old.
    if (rxAnswer.bGranted)
    {
        m_fLastAnswerTime = fTime;
        m_uLastAnswerGuid = uActor;
        m_usLastAnswerFlags = static_cast<unsigned short>(kusAnswerGranted | (rxAnswer.bMount ? kusAnswerMount : 0));
        return;
    }
    if (bRefusedMount && pxActor)
        pxActor->SetTurretToMount(kuNoGuid);
    // A refusal naming the present occupier takes it off the gun again.
    if (m_uOccupierGuid == uActor)
        ForceDismountTurret();
}

bool ZT_ClientEntity_Turret::HandleMessage(Tolva_Message const* pxMessage)
{
    if (!pxMessage)
        return false;
    unsigned short const usID = pxMessage->usMsgID;
    if (usID == ZT_ServerEntity_Turret::kusMsgAnswer)
    {
        ZT_TurretAnswer xAnswer;
        if (!xAnswer.Read(pxMessage->pData, pxMessage->uDataSize))
            Tolva_CommandConsole::Printf("Turret %u: answer of %u bytes refused (%u expected)\n", Tolva_Entity::GetGuid(),
                                         pxMessage->uDataSize, ZT_TurretAnswer::kuBytes);
        else
            ApplyAnswer(xAnswer, pxMessage->fTime);
        // A malformed answer is also reported as handled, so it does not reach the base class.
        return true;
    }
    if (usID >= ZT_ServerEntity_Turret::kusMsgFirstIgnored && usID <= ZT_ServerEntity_Turret::kusMsgLastIgnored)
        return true;
    // The occupier is released first, then the message still goes on to the base class.
    if (usID == kusMsgDestroy || usID == kusMsgDeactivate)
        ForceDismountTurret();
    return ZT_ClientEntity_PhysicalObject::HandleMessage(pxMessage);
}

// -- Update ---------------------------------------------------------------------

void ZT_ClientEntity_Turret::UpdateOccupier()
{
    ZT_ClientEntity_Actor* const pxActor = ZT_ClientEntity_Actor::FindActor(m_uOccupierGuid);
    // An actor that has since chosen another turret, or none, is left alone.
    if (!pxActor || pxActor->GetTurretToMount() != Tolva_Entity::GetGuid())
        return;
    if (pxActor->GetHealth() <= 0.0f)
    {
        m_uOccupierGuid = kuNoGuid;
        pxActor->ClearTurretGuids();
    }
    else if (pxActor->GetMountedTurret() == kuNoGuid && !pxActor->IsMounting())
        pxActor->Mount(Tolva_Entity::GetGuid());
}

void ZT_ClientEntity_Turret::Update()
{
    ZT_ClientEntity_PhysicalObject::Update();
    if (m_pxAnimationHandler)
        m_pxAnimationHandler->Update();
    // Runs after the animation handler, so a user freed here is still seen by the handler in this
    // update and gone in the next.
    if (m_uOccupierGuid != kuNoGuid)
        UpdateOccupier();
}
