/*
 * Gives a physical object a simulated body, stores that body's type and tuning in a versioned
 * record, and sends its state to clients. Reading checks a whole record before SetupPhysicsObject
 * makes or retypes the body, and the tuning is then applied to it. The static flag set there
 * steers the rest: it picks the type written when there is no body, and WantsClientUpdate uses it
 * to hold back repeated updates. Updates go out either in one call, or in two steps where one
 * method reserves the message and another fills it later.
 */
#include "Tolva/Independent/Entity/PhysicalObject/Tolva_ServerEntity_PhysicsObject.h"

#include "Tolva/Independent/Animation/Tolva_Animation_Layer_System.h"
#include "Tolva/Independent/Animation/Tolva_Animation_System.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Stream.h"
#include "Tolva/Independent/Core/Tolva_RecordReader.h"
#include "Tolva/Independent/Entity/PhysicalObject/Tolva_ClientEntity_PhysicsObject.h"
#include "Tolva/Independent/Entity/PhysicalObject/Tolva_Message_PhysicalObject_ClientUpdate.h"
#include "Tolva/Independent/Entity/Tolva_EntityClass_Registry.h"
#include "Tolva/Independent/Interface/Tolva_CommandConsole.h"
#include "Tolva/Independent/Network/Tolva_Message.h"
#include "Tolva/Independent/Network/Tolva_Network.h"
#include "Tolva/Independent/Physics/Tolva_Physics_Object.h"
#include "Tolva/Independent/Physics/Tolva_Physics_RigidBodyInstance.h"

#include <cmath>
#include <new>

Tolva_EntityHashTable<Tolva_ServerEntity_PhysicsObject> Tolva_ServerEntity_PhysicsObject::s_xList(256);

namespace Tolva_ServerEntity_PhysicsObject_Local
{
namespace
{
// Tuning written for an object without a body.
constexpr float kfDefaultGravityScale = 1.0f;
// These stand in for a body's values when an object without one is written, so its record has the
// same length and field order as any other.
constexpr float kfDefaultElasticity = 1.0f;
constexpr float kfDefaultFriction = 0.2f;
constexpr float kfDefaultDrag = 0.001f;
constexpr float kfDefaultInvMass = 1.0f;
constexpr float kfDefaultAngularDrag = 0.01f;
// Upper bound for the proxy kind read from a record; a kind added after this one is refused until
// the bound moves with it.
constexpr int kiLastProxyKind = COLLISION_PROXY_COMPOUND_PROXY;

// Whether the animation a prop's record names can play: a loaded clip, or
// a loaded full-body layer graph every clip state of which is loaded.
bool IsAnimationLoaded(unsigned int uHash)
{
    if (Tolva_Animation_System::GetAnim(uHash))
        return true;
    unsigned int uGraph = 0;
    if (!Tolva_Animation_Layer_System::FindFullBodyIndex(uHash, uGraph))
        return false;
    // Only clip states that name a content hash are tested. A state of another kind, or one with
    // hash 0, does not hold the graph back.
    for (Tolva_Animation_Layer_State const& rxState : Tolva_Animation_Layer_System::s_xLayerList[uGraph].m_xStates)
        if (rxState.m_uKind == Tolva_Animation_Layer_State::KIND_ANIMATION && rxState.m_uContentHash &&
            !Tolva_Animation_System::GetAnim(rxState.m_uContentHash))
            return false;
    return true;
}

// The engine's own class-7 prop: the physics-object part, then the
// physical object's record, each read in full before the next. A prop
// whose animation is not loaded (its clip or graph refused or missing)
// would stand frozen in its rest pose in silence: it is not placed.
class PlacedProp final : public Tolva_ServerEntity_PhysicsObject
{
public:
    // The physical object is a virtual base, so it is built from this initialiser and the one
    // inside Tolva_ServerEntity_PhysicsObject's constructor is ignored. Both therefore get the
    // same class identifier and guid.
    explicit PlacedProp(unsigned int uGuid)
        : Tolva_ServerEntity_PhysicalObject(kusClassID, uGuid), Tolva_ServerEntity_PhysicsObject(kusClassID, uGuid)
    {
    }
    bool ReadFromChunkStream(Tolva_Chunk_Stream& rxStream) override
    {
        // The second read starts where the first one stopped in the stream, so the physics part
        // has to consume exactly its own fields even when it ends early for an old version.
        if (!Tolva_ServerEntity_PhysicsObject::ReadFromChunkStream(rxStream) ||
            !Tolva_ServerEntity_PhysicalObject::ReadFromChunkStream(rxStream))
            return false;
        return CheckAnimationLoaded();
    }
    void WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const override
    {
        Tolva_ServerEntity_PhysicsObject::WriteToChunkStream(rxStream);
        Tolva_ServerEntity_PhysicalObject::WriteToChunkStream(rxStream);
    }
};
} // namespace
} // namespace Tolva_ServerEntity_PhysicsObject_Local

using namespace Tolva_ServerEntity_PhysicsObject_Local;

// The base initialiser here takes effect only when this class is the most-derived one; a derived
// class has to pass the guid to the virtual base itself.
Tolva_ServerEntity_PhysicsObject::Tolva_ServerEntity_PhysicsObject(unsigned short usClassID, unsigned int uGuid)
    : Tolva_ServerEntity_PhysicalObject(usClassID, uGuid)
{
    s_xList.AddEntity(this);
    SetPhysicalFlagsDirect(GetPhysicalObjectFlags() | kuShadowFlagA | kuShadowFlagB);
}

Tolva_ServerEntity_PhysicsObject::~Tolva_ServerEntity_PhysicsObject()
{
    // Pairs with AddEntity in the constructor; without it the static list would keep a pointer to
    // a destroyed object.
    s_xList.InternalErase(GetGuid(), this);
}

Tolva_Entity_Server* Tolva_ServerEntity_PhysicsObject::Create(unsigned int uGuid)
{
    // Yields null when memory runs out instead of throwing, so the caller has to allow for null.
    return new (std::nothrow) PlacedProp(uGuid);
}

void Tolva_ServerEntity_PhysicsObject::RegisterClass()
{
    Tolva_EntityClass_Registry::RegisterEntityClass_Server(kusClassID, kszClassName, &Create, nullptr);
    Tolva_ClientEntity_PhysicsObject::RegisterClass();
}

bool Tolva_ServerEntity_PhysicsObject::CheckAnimationLoaded() const
{
    if (!GetAnimHash() || Tolva_ServerEntity_PhysicsObject_Local::IsAnimationLoaded(GetAnimHash()))
        return true;
    Tolva_CommandConsole::Printf("Physics object %u: its animation %08x is not loaded; the object is not placed", GetGuid(), GetAnimHash());
    return false;
}

bool Tolva_ServerEntity_PhysicsObject::IsBaseOrDerivativeOf(unsigned short usClassID) const
{
    return usClassID == kusClassID || Tolva_ServerEntity_PhysicalObject::IsBaseOrDerivativeOf(usClassID);
}

// Can be called again on the same object: a body of the wanted type is kept, one of another type
// is converted, and a missing one is created. The flags are set even if no body results, so the
// object still remembers whether it is static.
void Tolva_ServerEntity_PhysicsObject::SetupPhysicsObject(int iBodyType, bool bSetLinkBlocking)
{
    auto const eType = static_cast<Tolva_Physics_Object::TOLVA_PHYSICS_OBJECT_TYPE>(iBodyType);
    Tolva_Physics_Object* pxBody = GetPhysicsObject();
    if (pxBody && pxBody->GetType() != eType)
        pxBody->ChangeType(eType);
    else if (!pxBody)
        SetPhysicsObject(Tolva_Physics_Object::Create(eType));
    if (Tolva_Physics_Object* pxNow = GetPhysicsObject())
        pxNow->SetAssociatedEntityGuid(GetGuid());
    if (iBodyType == Tolva_Physics_Object::TYPE_STATIC)
    {
        SetPhysicalFlagsDirect(GetPhysicalObjectFlags() | kuStaticBody);
        // An object made static again has to send its state once more before it may go quiet.
        m_bUpdateSent = false;
    }
    else
        SetPhysicalFlagsDirect(GetPhysicalObjectFlags() & ~kuStaticBody);
    SetBlockNavDataGenerationFlag(iBodyType == Tolva_Physics_Object::TYPE_STATIC);
    // The navigation flag follows the body type in both directions, but the link flag is touched
    // only on request and otherwise keeps its earlier value.
    if (bSetLinkBlocking)
        SetBlockWaypointLinksFlag(iBodyType == Tolva_Physics_Object::TYPE_STATIC);
}

bool Tolva_ServerEntity_PhysicsObject::ReadFromChunkStream(Tolva_Chunk_Stream& rxStream)
{
    Tolva_RecordReader xIn(rxStream);
    unsigned int uVersion = 0;
    if (!xIn.Read(uVersion))
    {
        Tolva_CommandConsole::Printf("Physics object %u: record cut short\n", GetGuid());
        return false;
    }
    // The layout of a newer record is unknown, so nothing past the version number is read from it.
    if (uVersion > kuRecordVersion)
    {
        Tolva_CommandConsole::Printf("Physics object %u: record version %u is newer than %u, not read\n", GetGuid(), uVersion,
                                     kuRecordVersion);
        return false;
    }
    if (uVersion < 2)
    {
        // Old records are static bodies; the first also blocks links.
        SetupPhysicsObject(Tolva_Physics_Object::TYPE_STATIC, uVersion == 0);
        return true;
    }
    unsigned int uStored = 0;
    if (!xIn.Read(uStored))
    {
        Tolva_CommandConsole::Printf("Physics object %u: record cut short\n", GetGuid());
        return false;
    }
    // Before version 5 this word was a yes or no for static. A version 4 record holding 1 gives
    // type 0 (static) and one holding 0 gives type 2 (dynamic), while in version 5 a stored 1
    // stays type 1.
    unsigned int const uType = uVersion < 5 ? (uStored == 0 ? 2u : 0u) : uStored;
    if (uType > Tolva_Physics_Object::TYPE_EXTERNALLY_CONTROLLED)
    {
        Tolva_CommandConsole::Printf("Physics object %u: body type %u is not one a body can have\n", GetGuid(), uType);
        return false;
    }
    // A version 2 record ends with the type, so reading on would eat into whatever follows it in
    // the stream.
    if (uVersion < 3)
    {
        SetupPhysicsObject(static_cast<int>(uType), false);
        return true;
    }
    int iProxy = 0;
    float afTuning[5] = {};
    float fAngularDrag = kfDefaultAngularDrag;
    // These reads are not tested one by one; the single IsOk check after them covers the whole
    // block.
    xIn.Read(iProxy);
    for (float& rf : afTuning)
        xIn.Read(rf);
    // Version 3 has no angular drag. The local default then only serves to pass the finite check,
    // and the body keeps the value it already has.
    if (uVersion >= 4)
        xIn.Read(fAngularDrag);
    if (!xIn.IsOk())
    {
        Tolva_CommandConsole::Printf("Physics object %u: record cut short\n", GetGuid());
        return false;
    }
    bool bFinite = std::isfinite(fAngularDrag);
    for (float f : afTuning)
        bFinite = bFinite && std::isfinite(f);
    // Everything is checked before SetupPhysicsObject runs, so a refused record leaves the body
    // and flags as they were.
    if (iProxy < 0 || iProxy > kiLastProxyKind || !bFinite)
    {
        Tolva_CommandConsole::Printf("Physics object %u: collision proxy kind %d or tuning refused\n", GetGuid(), iProxy);
        return false;
    }
    SetupPhysicsObject(static_cast<int>(uType), false);
    Tolva_Physics_Object* pxBody = GetPhysicsObject();
    // The record has been read in full by now, so a body that could not be made is not a read
    // failure and the next record still lines up.
    if (!pxBody)
        return true;
    pxBody->SetCollisionProxy(static_cast<Tolva_Physics_CollisionProxy>(iProxy));
    pxBody->SetGravityScale(afTuning[0]);
    pxBody->SetElasticity(afTuning[1]);
    pxBody->SetFriction(afTuning[2]);
    pxBody->SetDrag(afTuning[3]);
    // An inverse mass of zero or less is replaced by 1. A stored 0 becomes 1, while 0.25 (a mass
    // of 4) is kept.
    pxBody->SetInvMass(afTuning[4] <= 0.0f ? 1.0f : afTuning[4]);
    if (uVersion >= 4)
        pxBody->SetAngularDrag(fAngularDrag);
    return true;
}

void Tolva_ServerEntity_PhysicsObject::WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const
{
    rxStream << kuRecordVersion;
    Tolva_Physics_Object const* pxBody = GetPhysicsObject();
    if (!pxBody)
    {
        // With no body, the static flag decides the type: 0 if set, otherwise 2. The bare 0 after
        // it is the proxy kind and must stay a signed int, as the reader expects.
        rxStream << ((GetPhysicalObjectFlags() & kuStaticBody) ? 0u : 2u) << 0 << kfDefaultGravityScale << kfDefaultElasticity
                 << kfDefaultFriction << kfDefaultDrag << kfDefaultInvMass << kfDefaultAngularDrag;
        return;
    }
    // The order has to match ReadFromChunkStream: type, proxy, then the five tuning values by
    // position, then angular drag.
    rxStream << static_cast<unsigned int>(pxBody->GetType()) << static_cast<int>(pxBody->GetCollisionProxy())
             << pxBody->GetGravityScale() << pxBody->GetElasticity() << pxBody->GetFriction() << pxBody->GetDrag()
             << pxBody->GetInvMass(false) << pxBody->GetAngularDrag();
}

// All four conditions must hold for silence. A static object with health 50 on a single machine
// that has sent its state gets false; with health 0 it gets true again.
bool Tolva_ServerEntity_PhysicsObject::WantsClientUpdate() const
{
    // A static body that has sent its state once stays quiet on a single
    // machine, unless it is dead (its state then matters every time).
    return !((GetPhysicalObjectFlags() & kuStaticBody) && GetHealth() != 0.0f && !Tolva_Network::IsExternalNetworkActive() &&
             m_bUpdateSent);
}

void Tolva_ServerEntity_PhysicsObject::MakeClientUpdateMessage()
{
    if (!WantsClientUpdate())
        return;
    Tolva_Message* pxMessage = Tolva_Network::CreateMessage(Tolva_Message_PhysicalObject_ClientUpdate::kusMsgID,
                                                            sizeof(Tolva_Message_PhysicalObject_ClientUpdate), GetClassID(), nullptr);
    if (!pxMessage)
        return;
    // Set only once a message exists, so a failed creation leaves the object due for another try.
    m_bUpdateSent = true;
    // The payload is built in place in the message's own buffer, which was reserved with exactly
    // this size, so it must not be deleted separately.
    Tolva_Message_PhysicalObject_ClientUpdate* pxPayload = new (pxMessage->pData) Tolva_Message_PhysicalObject_ClientUpdate();
    pxPayload->FillPhysical(this);
    Send(pxMessage, TOLVA_MSGTARGET_CLIENT_ENTITY);
}

// First half of the two-step update: it only reserves the message and parks it on the object,
// leaving the payload unwritten until FillThreadedClientUpdateMessage.
void Tolva_ServerEntity_PhysicsObject::CreateThreadedClientUpdateMessage()
{
    if (!WantsClientUpdate())
        return;
    Tolva_Message* pxMessage = Tolva_Network::CreateMessage(Tolva_Message_PhysicalObject_ClientUpdate::kusMsgID,
                                                            sizeof(Tolva_Message_PhysicalObject_ClientUpdate), GetClassID(), nullptr);
    if (pxMessage)
        SetPendingClientUpdateMessage(pxMessage);
}

void Tolva_ServerEntity_PhysicsObject::FillThreadedClientUpdateMessage()
{
    Tolva_Message* pxMessage = GetPendingClientUpdateMessage();
    // Nothing is pending when the first step held the update back or got no message.
    if (!pxMessage || !pxMessage->pData)
        return;
    Tolva_Message_PhysicalObject_ClientUpdate* pxPayload = new (pxMessage->pData) Tolva_Message_PhysicalObject_ClientUpdate();
    pxPayload->FillPhysical(this);
}
