/*
 * Runs the server half of a search light: a brain picks the point to look at, an optional actor
 * operates the light, and one accepted hit puts it out. Update drops a dead operator, prepares a
 * calm one, refreshes the beam and mount markers and casts the beam against the environment. The
 * cached beam marker then gives the direction that each client update carries. Brain creation and
 * target lookup go through a replaceable neighbours object, and a table of the lights serves
 * lookups by light or by operator.
 */
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/SearchLight/ZT_ServerEntity_SearchLight.h"

#include "Project/Tamber4/Kovo/Core/BrainTypes/ZT_Brain_SearchLight.h"
#include "Project/Kovo/Core/Kovo_Brain.h"
#include "Project/Tamber4/Game/Independent/Entity/Damage/ZT_EntityDamage.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_ServerEntity_Actor.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/SearchLight/ZT_ClientEntity_SearchLight.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/SearchLight/ZT_Message_SearchLight_ClientUpdate.h"
#include "Tolva/Independent/Entity/PhysicalObject/Tolva_Message_PhysicalObject_ClientUpdate.h"
#include "Project/Tamber4/Kovo/Core/BrainTypes/Kovo_Project_Brain.h"
#include "Tolva/Independent/Blueprint/Tolva_Blueprint.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Memory_Stream.h"
#include "Tolva/Independent/Core/Tolva_LOS.h"
#include "Tolva/Independent/Core/Tolva_RecordReader.h"
#include "Tolva/Independent/Interface/Tolva_CommandConsole.h"
#include "Tolva/Independent/Network/Tolva_Message.h"
#include "Tolva/Independent/Network/Tolva_Network.h"
#include "Tolva/Independent/Physics/Tolva_Physics_Object.h"

#include <cstring>
#include <new>

namespace ZT_ServerEntity_SearchLight_Local
{
namespace
{
constexpr float kfDegreesToRadians = 0.017453292f;
ZT_SearchLight_Neighbours g_xDefaultNeighbours;
// Never null: Install puts the default back when it is given null, so Get can dereference it
// unchecked.
ZT_SearchLight_Neighbours* g_pxNeighbours = &g_xDefaultNeighbours;
// Animation alert states of an operator free to take the light.
constexpr unsigned int kuAlertPassive = 0;
constexpr unsigned int kuAlertCautious = 4;

Tolva_EntityHashTable<ZT_ServerEntity_SearchLight>& Lights()
{
    // Never destroyed: entities may outlive the statics of this file.
    static Tolva_EntityHashTable<ZT_ServerEntity_SearchLight>* const s_pxList = new Tolva_EntityHashTable<ZT_ServerEntity_SearchLight>(8);
    return *s_pxList;
}
} // namespace
} // namespace ZT_ServerEntity_SearchLight_Local

ZT_SearchLight_BrainInterface::ZT_SearchLight_BrainInterface(ZT_ServerEntity_SearchLight& rxLight)
    : Tolva_PhysicalObject_BrainInterface(rxLight), m_rxLight(rxLight)
{
}

Kovo_Brain* ZT_SearchLight_Neighbours::CreateBrain(ZT_SearchLight_BrainInterface& rxInterface)
{
    return new (std::nothrow) ZT_Brain_SearchLight(&rxInterface);
}

// Gives a target only when the brain is of the search light's type and its search position is not
// exactly the zero vector, which stands for no target. On false rxPoint is left as it was, and the
// caller falls back to the marker's direction.
bool ZT_SearchLight_Neighbours::GetBrainTargetPoint(Kovo_Brain const& rxBrain, Tolva_Vector_3& rxPoint) const
{
    auto const* const pxBrain = dynamic_cast<ZT_Brain_SearchLight const*>(&rxBrain);
    if (!pxBrain || pxBrain->GetCurrentSearchPosition().MagnitudeSqd() == 0.0f)
        return false;
    rxPoint = pxBrain->GetCurrentSearchPosition();
    return true;
}

// Keeps the bare pointer and takes no ownership, so an installed object must outlive its use.
// Passing null restores the default.
void ZT_SearchLight_Neighbours::Install(ZT_SearchLight_Neighbours* pxNeighbours)
{
    using namespace ZT_ServerEntity_SearchLight_Local;
    g_pxNeighbours = pxNeighbours ? pxNeighbours : &g_xDefaultNeighbours;
}

ZT_SearchLight_Neighbours& ZT_SearchLight_Neighbours::Get() { return *ZT_ServerEntity_SearchLight_Local::g_pxNeighbours; }

ZT_ServerEntity_SearchLight::ZT_ServerEntity_SearchLight(unsigned int uGuid)
    : Tolva_ServerEntity_PhysicalObject(kusClassID, uGuid), ZT_ServerEntity_PhysicalObject(kusClassID, uGuid)
{
    SetBlueprintHashes(kuBlueprintType, kuBlueprintHash);
    SetupPhysics();
    ZT_ServerEntity_SearchLight_Local::Lights().AddEntity(this);
}

ZT_ServerEntity_SearchLight::~ZT_ServerEntity_SearchLight() { ZT_ServerEntity_SearchLight_Local::Lights().InternalErase(GetGuid(), this); }

Tolva_Entity_Server* ZT_ServerEntity_SearchLight::Create(unsigned int uGuid)
{
    // The brain is made here, once the constructor has finished, and only if the light has none
    // yet. A failed allocation returns null.
    ZT_ServerEntity_SearchLight* const pxLight = new (std::nothrow) ZT_ServerEntity_SearchLight(uGuid);
    if (pxLight && !pxLight->GetBrain())
        pxLight->CreateAndInitialiseBrain();
    return pxLight;
}

ZT_ServerEntity_SearchLight* ZT_ServerEntity_SearchLight::Find(unsigned int uGuid)
{
    return ZT_ServerEntity_SearchLight_Local::Lights().FindEntity(uGuid, true);
}

Tolva_EntityHashTable<ZT_ServerEntity_SearchLight> const& ZT_ServerEntity_SearchLight::GetList()
{
    return ZT_ServerEntity_SearchLight_Local::Lights();
}

// Walks the table and returns the first light whose operator matches.
ZT_ServerEntity_SearchLight* ZT_ServerEntity_SearchLight::FindOperatedBy(unsigned int uOperatorGuid)
{
    // Lights without an operator hold kuNoGuid themselves, so without this test a search for it
    // would match one of them.
    if (uOperatorGuid == kuNoGuid)
        return nullptr;
    Tolva_EntityHashTable_ConstIt<ZT_ServerEntity_SearchLight> xIt(ZT_ServerEntity_SearchLight_Local::Lights(), true);
    for (; xIt.GetCurrent(); xIt.Next())
        if (xIt.GetCurrent()->GetOperatorGuid() == uOperatorGuid)
            return Find(xIt.GetCurrent()->GetGuid());
    return nullptr;
}

// The interface is handed to the light before the brain is built on it. The installed neighbours
// choose which brain is made; null comes back if the interface cannot be allocated.
Kovo_Brain* ZT_ServerEntity_SearchLight::CreateBrain()
{
    ZT_SearchLight_BrainInterface* const pxInterface = new (std::nothrow) ZT_SearchLight_BrainInterface(*this);
    if (!pxInterface)
        return nullptr;
    SetBrainInterface(pxInterface);
    return ZT_SearchLight_Neighbours::Get().CreateBrain(*pxInterface);
}

void ZT_ServerEntity_SearchLight::InitialiseFromBlueprint(Tolva_Blueprint const& rxBlueprint)
{
    SetSkinID(0, rxBlueprint.GetParameterAsHash(kuParamSkin, 0));
    ResetCollisionObject();
    // The blueprint gives degrees, while the member holds radians: 90 becomes about 1.5708.
    m_fConeAngle = rxBlueprint.GetParameterAsFloat(kuParamConeAngle, kfDefaultConeDegrees) * ZT_ServerEntity_SearchLight_Local::kfDegreesToRadians;
}

void ZT_ServerEntity_SearchLight::PostLoadInitialise()
{
    // A record that carries no brain (level data) leaves the light without
    // the one it was made with: it gets it back first, or neither the
    // light's activation below nor the pause would reach it.
    if (!GetBrain())
        CreateAndInitialiseBrain();
    ZT_ServerEntity_PhysicalObject::PostLoadInitialise();
    // A light saved as shot out comes back with its brain switched off. This follows the base
    // class call, which activates the light.
    if (m_bDestroyed && GetBrain())
        SetBrainActive(false);
    // A loaded light starts paused and stays so until a message with false arrives, as
    // UnpauseSearchlight sends for the operator.
    SendSearchlightPauseMsg(true);
    // Stands in for the beam marker until the first Update looks it up, so that
    // GetPointAtDirection has a usable origin and orientation before then.
    m_xBeamMarkerPosition = GetPosition();
    m_xBeamMarkerOrientation = GetOrientation();
}

void ZT_ServerEntity_SearchLight::PreDestructionShutdown()
{
    ShutDownPhysics();
    ZT_ServerEntity_PhysicalObject::PreDestructionShutdown();
}

void ZT_ServerEntity_SearchLight::SetupPhysics()
{
    // Makes a second call harmless: the light keeps the body it has.
    if (GetPhysicsObject())
        return;
    Tolva_Physics_Object* const pxBody = Tolva_Physics_Object::Create(Tolva_Physics_Object::TYPE_STATIC);
    if (!pxBody)
        return;
    pxBody->SetCollisionGroups(kuCollisionGroup);
    pxBody->SetCollisionGroupsToCollideWith(0xFFFFFFFFu);
    // Ties the body to this light by GUID, so that whoever finds the body can find the entity.
    pxBody->SetAssociatedEntityGuid(GetGuid());
    SetPhysicsObject(pxBody);
}

void ZT_ServerEntity_SearchLight::ShutDownPhysics()
{
    // The light gives up its pointer before the body is destroyed, so it does not keep one to a
    // dead body.
    if (Tolva_Physics_Object* const pxBody = ReleasePhysicsObject())
        Tolva_Physics_Object::Destroy(pxBody);
}

// -- The brain and the operator -------------------------------------------------

void ZT_ServerEntity_SearchLight::SendSearchlightPauseMsg(bool bPause)
{
    // The payload is zeroed and only byte 4 carries the flag, 1 for pause and 0 for resume.
    unsigned char aucPayload[kuPauseBytes] = {};
    aucPayload[4] = bPause ? 1 : 0;
    Tolva_Message xMessage;
    xMessage.usMsgID = kusMsgPause;
    xMessage.uTargetGuid = GetGuid();
    xMessage.uEntityGuid = GetGuid();
    xMessage.usEntityClassification = kusClassID;
    xMessage.pData = aucPayload;
    xMessage.uDataSize = kuPauseBytes;
    // Handled directly instead of going through the network, so the brain has reacted before this
    // returns. The message points at the local payload and must not be kept beyond the call.
    HandleMessage(&xMessage);
    m_bPaused = bPause;
}

// An operator GUID that finds no actor counts as dead, just as health of 0 or below does.
bool ZT_ServerEntity_SearchLight::IsAIActorOperatorDead() const
{
    ZT_ServerEntity_Actor const* const pxOperator = ZT_ServerEntity_Actor::FindActor(m_uOperatorGuid);
    return !pxOperator || pxOperator->GetHealth() <= 0.0f;
}

bool ZT_ServerEntity_SearchLight::IsOperatorPassiveOrCautious() const
{
    ZT_ServerEntity_Actor const* const pxOperator = ZT_ServerEntity_Actor::FindActor(m_uOperatorGuid);
    Kovo_Project_Brain const* const pxBrain = pxOperator ? pxOperator->GetProjectBrain() : nullptr;
    if (!pxBrain)
        return false;
    unsigned int const uState = pxBrain->GetAnimAlertState();
    using namespace ZT_ServerEntity_SearchLight_Local;
    // Both conditions must hold: a state of 0 or 4, and no propagation under way for this
    // operator. An operator without a brain was already answered with false.
    return (uState == kuAlertPassive || uState == kuAlertCautious) && !pxBrain->IsPropagating(m_uOperatorGuid);
}

void ZT_ServerEntity_SearchLight::SetupAIOperator()
{
    if (m_uOperatorGuid == kuNoGuid)
    {
        m_bOperatorSetUp = true;
        return;
    }
    // The flag stays false here, so Update tries again on a later pass.
    if (!ZT_ServerEntity_Actor::FindActor(m_uOperatorGuid))
        return;
    Tolva_Message* const pxMessage = Tolva_Network::CreateMessage(kusMsgTriggerAIReaction, kuReactionBytes, kusClassID, nullptr);
    if (pxMessage && pxMessage->pData)
    {
        // Only the first bytes hold the reaction. Building the payload in a zeroed buffer keeps
        // the remaining bytes from going out with undefined values.
        unsigned char aucPayload[kuReactionBytes] = {};
        std::memcpy(aucPayload, &kuOperatorReaction, sizeof kuOperatorReaction);
        std::memcpy(pxMessage->pData, aucPayload, sizeof aucPayload);
        pxMessage->uTargetGuid = m_uOperatorGuid;
        pxMessage->uEntityGuid = GetGuid();
        Tolva_Network::Send(pxMessage, true, true);
    }
    else if (pxMessage)
        Tolva_Network::DestroyMessage(pxMessage);
    m_bOperatorSetUp = true;
}

// Prefers the unit vector from the beam marker to the brain's target, and otherwise uses the
// marker's own forward axis. With the marker at (0, 10, 0) and a target at (0, 10, 5), the
// difference (0, 0, 5) has length 5 and gives (0, 0, 1).
void ZT_ServerEntity_SearchLight::GetPointAtDirection(Tolva_Vector_3& rxOut) const
{
    Tolva_Vector_3 xTarget;
    Kovo_Brain const* const pxBrain = GetBrain();
    if (pxBrain && ZT_SearchLight_Neighbours::Get().GetBrainTargetPoint(*pxBrain, xTarget))
    {
        rxOut = xTarget - m_xBeamMarkerPosition;
        float const fLength = rxOut.Magnitude();
        // Avoids dividing by zero when the target lies exactly on the marker.
        if (fLength > 0.0f)
            rxOut = rxOut * (1.0f / fLength);
        return;
    }
    // Column 2 is the axis Update also casts the beam along.
    rxOut = m_xBeamMarkerOrientation.GetColumn(2);
}

// Each marker falls back separately to the light's own pose when it cannot be found, so both poses
// are set whatever the model provides.
void ZT_ServerEntity_SearchLight::UpdateVisonMarkerPosAndOri()
{
    if (!GetWorldSpaceMarkerPoint(kuBeamMarker, m_xBeamMarkerPosition, m_xBeamMarkerOrientation))
    {
        m_xBeamMarkerPosition = GetPosition();
        m_xBeamMarkerOrientation = GetOrientation();
    }
    if (!GetWorldSpaceMarkerPoint(kuMountMarker, m_xMountMarkerPosition, m_xMountMarkerOrientation))
    {
        m_xMountMarkerPosition = GetPosition();
        m_xMountMarkerOrientation = GetOrientation();
    }
}

// -- Messages, damage, update ---------------------------------------------------

bool ZT_ServerEntity_SearchLight::HandleMessage(Tolva_Message const* pxMessage)
{
    if (!pxMessage)
        return false;
    // These two belong to the brain alone and do not reach the base class. Without a brain they
    // count as handled.
    if (pxMessage->usMsgID == kusMsgPause || pxMessage->usMsgID == kusMsgTriggerAIReaction)
    {
        Kovo_Brain* const pxBrain = GetBrain();
        return pxBrain ? pxBrain->HandleMessage(pxMessage) : true;
    }
    // Lets Update set the operator up again after a deactivation. The message still goes on to the
    // base class.
    if (pxMessage->usMsgID == kusMsgDeactivate)
        m_bOperatorSetUp = false;
    return ZT_ServerEntity_PhysicalObject::HandleMessage(pxMessage);
}

// There is no gradual damage: the first accepted hit destroys the light. Acceptance is decided by
// the client entity with the same GUID, so without one the damage is refused.
bool ZT_ServerEntity_SearchLight::TakeDamageExtended(ZT_EntityDamage_RequestVictim const& rxRequest, bool bForceFatal, bool bUnused)
{
    if (m_bDestroyed)
        return false;
    ZT_ClientEntity_SearchLight const* const pxClient = ZT_ClientEntity_SearchLight::Find(GetGuid());
    if (!pxClient || !pxClient->ShouldHandleDamage(rxRequest, false))
        return false;
    // Set before the calls below, so that damage reaching this light from within them is turned
    // away at the top.
    m_bDestroyed = true;
    SendToClient(kusMsgShotOut, nullptr, 0, true);
    ZT_ServerEntity_PhysicalObject::TakeDamageExtended(rxRequest, bForceFatal, bUnused);
    SendMessagesForEvent(kiEventShotOut);
    // Comes after the event has been sent, so the operator is still known while its receivers are
    // served.
    if (m_bReleaseOperatorWhenDestroyed)
        m_uOperatorGuid = kuNoGuid;
    return true;
}

void ZT_ServerEntity_SearchLight::Update()
{
    ZT_ServerEntity_PhysicalObject::Update();
    // Tested before anything else uses the operator. Dropping it ends this pass, and the next one
    // goes on without an operator.
    if (m_uOperatorGuid != kuNoGuid && IsAIActorOperatorDead())
    {
        m_uOperatorGuid = kuNoGuid;
        return;
    }
    // Once setup has been done the flag skips the remaining tests, so the reaction is not sent on
    // every update.
    if (!m_bOperatorSetUp && IsOperatorPassiveOrCautious() && !ZT_SearchLight_Neighbours::Get().HasInvestigation(m_uOperatorGuid))
        SetupAIOperator();
    // Must precede the query, which starts at the beam marker and follows its axis.
    UpdateVisonMarkerPosAndOri();
    Tolva_LOS_InputData xQuery;
    xQuery.Initialise(m_xBeamMarkerPosition, m_xBeamMarkerOrientation.GetColumn(2), GetGuid(), kfBeamLength);
    Tolva_LOS_OutputData xHit;
    // The result starts at full beam length, so a hit shows as a smaller distance in the test
    // below.
    xHit.Reset(kfBeamLength);
    Tolva_LOS::TestAgainstEnvironment(&xQuery, &xHit);
    if (xHit.fHitDistance < kfBeamLength)
        m_fBeamLength = xHit.fHitDistance;
}

// -- Client update --------------------------------------------------------------

namespace ZT_ServerEntity_SearchLight_Local
{
namespace
{
// Shared by the direct and the threaded path. The caller must provide at least 76 bytes, the size
// of the structure copied here.
void FillUpdate(ZT_ServerEntity_SearchLight const& rxLight, void* pData)
{
    ZT_Message_SearchLight_ClientUpdate xUpdate;
    xUpdate.xPhysical.FillPhysicalObject(&rxLight);
    rxLight.GetPointAtDirection(xUpdate.xDirection);
    std::memcpy(pData, &xUpdate, sizeof xUpdate);
}
Tolva_Message* NewUpdate(unsigned short usClassID)
{
    return Tolva_Network::CreateMessage(Tolva_Message_PhysicalObject_ClientUpdate::kusMsgID, sizeof(ZT_Message_SearchLight_ClientUpdate),
                                        usClassID, nullptr);
}
} // namespace
} // namespace ZT_ServerEntity_SearchLight_Local

void ZT_ServerEntity_SearchLight::MakeClientUpdateMessage()
{
    // The direct path creates, fills and sends in one go, and destroys a message that came without
    // a payload.
    Tolva_Message* const pxMessage = ZT_ServerEntity_SearchLight_Local::NewUpdate(kusClassID);
    if (!pxMessage || !pxMessage->pData)
    {
        if (pxMessage)
            Tolva_Network::DestroyMessage(pxMessage);
        return;
    }
    ZT_ServerEntity_SearchLight_Local::FillUpdate(*this, pxMessage->pData);
    Send(pxMessage, TOLVA_MSGTARGET_CLIENT_ENTITY);
}

// First half of the threaded path: the message is created and parked on the light, still unfilled.
// FillThreadedClientUpdateMessage writes into it later.
void ZT_ServerEntity_SearchLight::CreateThreadedClientUpdateMessage()
{
    SetPendingClientUpdateMessage(ZT_ServerEntity_SearchLight_Local::NewUpdate(kusClassID));
}

void ZT_ServerEntity_SearchLight::FillThreadedClientUpdateMessage()
{
    Tolva_Message* const pxMessage = GetPendingClientUpdateMessage();
    // The pending message may be null if its creation failed, and the size test keeps the copy
    // inside its payload.
    if (pxMessage && pxMessage->pData && pxMessage->uDataSize >= sizeof(ZT_Message_SearchLight_ClientUpdate))
        ZT_ServerEntity_SearchLight_Local::FillUpdate(*this, pxMessage->pData);
}

// -- Records --------------------------------------------------------------------

void ZT_ServerEntity_SearchLight::WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const
{
    // The version leads the record because ReadFromChunkStream needs it to know which fields
    // follow. The light's own fields come after the base class's, in the order ReadOwnRecord takes
    // them; changing one side means changing the other.
    rxStream << kuRecordVersion;
    ZT_ServerEntity_PhysicalObject::WriteToChunkStream(rxStream);
    rxStream << m_bDestroyed << m_uDesignerGuid << m_uOperatorGuid << m_bReleaseOperatorWhenDestroyed;
}

bool ZT_ServerEntity_SearchLight::ReadFromChunkStream(Tolva_Chunk_Stream& rxStream)
{
    unsigned int uVersion = 0;
    {
        // This reader serves only for the version and ends with its block, before the base class
        // reads on from the same stream.
        Tolva_RecordReader xIn(rxStream);
        if (!xIn.Read(uVersion))
        {
            Tolva_CommandConsole::Printf("Search light %u: record cut short before its version\n", GetGuid());
            return false;
        }
    }
    if (uVersion < 1 || uVersion > kuRecordVersion)
    {
        Tolva_CommandConsole::Printf("Search light %u: record version %u not known (1 to %u); not read\n", GetGuid(), uVersion,
                                     kuRecordVersion);
        return true;
    }
    if (!ZT_ServerEntity_PhysicalObject::ReadFromChunkStream(rxStream))
        return false;
    if (ReadOwnRecord(rxStream, uVersion))
        return true;
    Tolva_CommandConsole::Printf("Search light %u: version %u record cut short; light unchanged\n", GetGuid(), uVersion);
    return false;
}

// Reads into locals and assigns the members only when every read has succeeded, so a short record
// changes none of these four. Version 1 has the destroyed flag and designer, version 2 adds the
// operator, version 3 the release flag. A version 2 record therefore leaves the release flag at
// its current value.
bool ZT_ServerEntity_SearchLight::ReadOwnRecord(Tolva_Chunk_Stream& rxStream, unsigned int uVersion)
{
    Tolva_RecordReader xIn(rxStream);
    bool bDestroyed = false;
    unsigned int uDesigner = kuNoGuid;
    unsigned int uOperator = m_uOperatorGuid;
    bool bRelease = m_bReleaseOperatorWhenDestroyed;
    if (!xIn.ReadBool(bDestroyed) || !xIn.Read(uDesigner))
        return false;
    if (uVersion >= 2 && !xIn.Read(uOperator))
        return false;
    if (uVersion >= 3 && !xIn.ReadBool(bRelease))
        return false;
    m_bDestroyed = bDestroyed;
    m_uDesignerGuid = uDesigner;
    m_uOperatorGuid = uOperator;
    m_bReleaseOperatorWhenDestroyed = bRelease;
    return true;
}

void ZT_ServerEntity_SearchLight::WriteToClientCreateStream(Tolva_Chunk_Memory_Stream& rxStream) const
{
    ZT_ServerEntity_PhysicalObject::WriteToClientCreateStream(rxStream);
    // Follows the base class's data, and lets a client that joins after the light was shot out
    // show the lamp broken from the start.
    rxStream << m_bDestroyed;
}
