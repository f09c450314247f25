// The game's server container: life cycle, messages, damage, statistics,
// updates and records.
#include "Project/Tamber4/Game/Independent/Entity/Container/ZT_ServerEntity_Container.h"
#include "Project/Tamber4/Game/Independent/Animation/Layer/ZT_AnimLayer_SequenceNeighbours.h"
#include "Project/Tamber4/Game/Independent/Entity/Container/ZT_ClientEntity_Container.h"
#include "Project/Tamber4/Game/Independent/Entity/Container/ZT_ServerContainer_Messages.h"

#include "Project/Tamber4/Game/Independent/Core/ZT_GameMode.h"
#include "Project/Tamber4/Game/Independent/Core/ZT_Settings.h"
#include "Project/Tamber4/Game/Independent/Entity/Damage/ZT_EntityDamage.h"
#include "Project/Tamber4/Game/Independent/Entity/Damage/ZT_EntityDamage_Messages.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/ZT_PhysicalObject_Neighbours.h"
#include "Project/Tamber4/Game/Independent/Entity/PlayerInfo/ZT_PlayerInfo_Neighbours.h"
#include "Project/Tamber4/Game/Independent/Equipment/ItemTypes/ZT_ItemType.h"
#include "Project/Tamber4/Game/Independent/Equipment/ItemTypes/ZT_ItemTypeStore.h"
#include "Project/Tamber4/Shared/StatTracker/ZT_StatTracker.h"
#include "Project/Tamber4/Shared/StatTracker/ZT_StatTracker_Survival.h"
#include "Tolva/Independent/AI/Tolva_AI_Navigation_System.h"
#include "Tolva/Independent/Animation/Tolva_AnimationAttachment_ContainerInstance.h"
#include "Tolva/Independent/AI/Tolva_Navigation_Params.h"
#include "Tolva/Independent/Blueprint/Tolva_Blueprint.h"
#include "Tolva/Independent/Core/Tolva_LOS.h"
#include "Tolva/Independent/Blueprint/Tolva_Blueprint_System.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Stream.h"
#include "Tolva/Independent/Core/Tolva_Random.h"
#include "Tolva/Independent/Core/Tolva_RecordReader.h"
#include "Tolva/Independent/Core/Tolva_Timers.h"
#include "Tolva/Independent/Entity/Container/Tolva_ClientContainerInstance_Collection.h"
#include "Tolva/Independent/Entity/Container/Tolva_ClientEntity_Container.h"
#include "Tolva/Independent/Entity/Container/Tolva_ContainerRegistry.h"
#include "Tolva/Independent/Interface/Tolva_CommandConsole.h"
#include "Tolva/Independent/Network/Tolva_Message.h"
#include "Tolva/Independent/Network/Tolva_Network.h"
#include "Tolva/Independent/Physics/Tolva_Collision_Object.h"
#include "Tolva/Independent/Physics/Tolva_Physics_Object.h"

#include <algorithm>
#include <cstring>
#include <new>

namespace ZT_ServerEntity_Container_Local
{
namespace
{
constexpr unsigned int kuMeshClassification = 1;
constexpr float kfTwoPi = 6.28318531f;
// These four are the parameter hashes that the push functor reads from the damage type's
// blueprint; the fallbacks it passes match the defaults of PushTuning.
constexpr unsigned int kuPushMinScale = 0x6694D081u;
constexpr unsigned int kuPushMaxScale = 0x6694CF93u;
constexpr unsigned int kuPushCone = 0x420C6D80u;
constexpr unsigned int kuPushLever = 0x7F0C5435u;

ZT_ServerContainer_Neighbours g_xDefaultNeighbours;
// Starts at the default object and is put back to it by Install(nullptr), so Get can return a
// reference without a check.
ZT_ServerContainer_Neighbours* g_pxNeighbours = &g_xDefaultNeighbours;

// The client half that lives in this same process, or null. The server container reaches its
// physics bodies and part instances through it.
Tolva_ClientEntity_Container* FindClientHalf(unsigned int uGuid) { return Tolva_ClientEntity_Container::FindByGuid(uGuid); }
} // namespace
} // namespace ZT_ServerEntity_Container_Local

// -------------------------------------------------------------------------
// The push of a changed part.

void ZT_Container_ServerFunctor_ApplyDamage::Process(Tolva_ServerContainerInstance& rxInstance)
{
    using namespace ZT_ServerEntity_Container_Local;
    // Runs for the instances the engine's ApplyDamage hands it, as the callback given in
    // Owners::ApplyPartDamage. Parts other than meshes, and machines that are not the server, push
    // nothing.
    if (!ZT_Settings::s_bIsServer || rxInstance.GetClassification() != kuMeshClassification)
        return;
    Tolva_ClientEntity_Container* const pxClient = FindClientHalf(m_uGuid);
    Tolva_Physics_Object* const pxBody = pxClient ? pxClient->GetPhysicsObject_Internal(rxInstance.GetUniqueID()) : nullptr;
    // Without a client half or a body there is nothing to push, and a body that is not dynamic is
    // left alone.
    if (!pxBody || pxBody->GetType() != Tolva_Physics_Object::TYPE_DYNAMIC)
        return;
    ZT_ServerContainer_Damage::PushTuning xTuning;
    // A damage type with no blueprint keeps the defaults: scales 0.5 to 1.5, no cone and a lever
    // of 0.25.
    if (Tolva_Blueprint const* const pxType =
            Tolva_Blueprint_System::GetBlueprintByHashID(ZT_ServerEntity_Container::kuDamageTypeBlueprintType, m_rxRequest.m_uDamageTypeHash))
        xTuning = ZT_ServerContainer_Damage::PushTuning::FromDesign(
            pxType->GetParameterAsFloat(kuPushMinScale, 0.5f), pxType->GetParameterAsFloat(kuPushMaxScale, 1.5f),
            pxType->GetParameterAsFloat(kuPushCone, 0.0f), pxType->GetParameterAsFloat(kuPushLever, 0.25f));
    ZT_ServerContainer_Neighbours& rxNeighbours = ZT_ServerContainer_Neighbours::Get();
    Tolva_Vector_3 xImpulse = ZT_ServerContainer_Damage::HitImpulse(m_rxRequest) * xTuning.Scale(rxNeighbours.GetUnitRandom());
    // The length is kept because the cone pick supplies a new direction, which is then multiplied
    // back to the same strength. A zero impulse has no direction to scatter, so it skips the pick.
    float const fLength = xImpulse.Magnitude();
    // The design gives the full opening of the cone and the pick takes half of it: 90 degrees is
    // 1.571 radians, so the push strays up to about 0.785 from the hit's direction.
    if (xTuning.fConeRadians > 0.0f && fLength > 0.0f)
        xImpulse = xImpulse.ChooseRandomDirectionInCone(std::min(xTuning.fConeRadians * 0.5f, kfTwoPi), 0.0f) * fLength;
    Tolva_Collision_Object const* const pxShape = pxBody->GetCollisionObject();
    // Without a collision shape the radius passed is 0, but Point then ignores it and uses the
    // lever alone.
    Tolva_Vector_3 const xPoint =
        xTuning.Point(pxBody->GetCentreOfMass(), m_rxRequest.m_xPosition, pxShape != nullptr, pxShape ? pxShape->GetRadius() : 0.0f);
    pxClient->ApplyLinearImpulse(xImpulse, xPoint, rxInstance.GetUniqueID(), false, false);
}

// -------------------------------------------------------------------------
// Neighbours.

unsigned int ZT_ServerContainer_Neighbours::GetRangeType() const { return ZT_StatTracker::GetShootingRangeType(); }

unsigned int ZT_ServerContainer_Neighbours::GetRangeActiveState() const
{
    // The range's values live in the stat tracker's survival state and are read afresh on each
    // call, so a change there takes effect at the next question.
    return ZT_StatTracker_GetSurvivalState().m_xRange.m_uTargetActiveState;
}

float ZT_ServerContainer_Neighbours::GetRangeTargetTime() const { return ZT_StatTracker_GetSurvivalState().m_xRange.m_fTargetTime; }

ZT_ContainerRange::ScoreTuning ZT_ServerContainer_Neighbours::GetScoreTuning() const
{
    ZT_StatTracker_ShootingRange const& rxRange = ZT_StatTracker_GetSurvivalState().m_xRange;
    // The values fill the struct by position, so this order has to match the order of
    // ScoreTuning's members: multiplier, target time, least bonus, greatest bonus.
    return {rxRange.m_fScoreMultiplier, rxRange.m_fTargetTime, rxRange.m_fMinTimeBonus, rxRange.m_fMaxTimeBonus};
}

void ZT_ServerContainer_Neighbours::RecordExpiredTargetShot(ZT_EntityDamage_RequestVictim const& rxRequest)
{
    ZT_StatTracker::ShootingRangeShotExpiredTarget(rxRequest);
}

void ZT_ServerContainer_Neighbours::RecordContainerDestroyed(ZT_EntityDamage_RequestVictim const& rxRequest, unsigned int uType,
                                                            unsigned int uScore, unsigned int uBlueprintHash, float fValue, bool bMultiple,
                                                            bool bForced)
{
    ZT_StatTracker::RecordContainerDestroyed(rxRequest, uType, uScore, uBlueprintHash, fValue, bMultiple, bForced);
}

// The physical objects' question about the container behind an explosion.
bool ZT_PhysicalObject_Neighbours::GetContainerSourceAndAttackID(unsigned int uContainerGuid, unsigned int& ruSource,
                                                                 unsigned int& ruAttackID) const
{
    // When no game container has this guid, both outputs are left as the caller set them.
    ZT_ServerEntity_Container const* const pxContainer = ZT_ServerEntity_Container::Find(uContainerGuid);
    if (!pxContainer)
        return false;
    // These come from the last hit stored by the damage intake, which is how an explosion can be
    // credited to whoever shot the container.
    ruSource = pxContainer->GetGameState().uLastAttacker;
    ruAttackID = pxContainer->GetGameState().uLastShotTicket;
    return true;
}

// The physical objects' push of an explosive container attachment.
bool ZT_PhysicalObject_Neighbours::ApplyImpulseToAttachment(Tolva_AnimationAttachment& rxAttachment, Tolva_Vector_3 const& rxPosition,
                                                            Tolva_Vector_3 const& rxDirection, ApplyForceMsg_ImpulseData const& rxData)
{
    // The class hash is what makes the static_cast below valid; an attachment of another class is
    // refused before the cast.
    if (rxAttachment.GetClassHash() != Tolva_AnimationAttachment_ClientContainerInstance::kuClassHash)
        return false;
    auto& rxContainer = static_cast<Tolva_AnimationAttachment_ClientContainerInstance&>(rxAttachment);
    // An attachment whose container has no instance has nothing to push, and the caller is told
    // so.
    if (!rxContainer.GetContainerData().GetInstance())
        return false;
    rxContainer.ApplyLinearImpulseFromMsg(rxPosition, Tolva_Vector_3(0.0f, 0.0f, 0.0f), rxDirection, rxData, -1);
    return true;
}

// The player infos' tag cleanup over the game's server containers.
void ZT_PlayerInfo_Neighbours::RemoveContainerTagOwner(unsigned int uPlayerGuid)
{
    // The list holds the engine's base type, so the cast picks out the game's containers and
    // passes over plain engine ones, which have no tag owners.
    Tolva_ServerEntity_Container::s_xList.ForEach([uPlayerGuid](Tolva_ServerEntity_Container* pxEntity) {
        if (auto* const pxContainer = dynamic_cast<ZT_ServerEntity_Container*>(pxEntity))
            pxContainer->RemoveTagOwner(uPlayerGuid);
    });
}

// The layer sequences' container state command.
bool ZT_AnimLayer_SequenceNeighbours::SetContainerState(unsigned int uContainerGuid, unsigned int uState)
{
    Tolva_ServerEntity_Container* const pxContainer = Tolva_ServerEntity_Container::s_xList.FindEntity(uContainerGuid, true);
    if (!pxContainer)
        return false;
    // The wanted state goes into slot 0 of a fresh input state, and the change is asked of the
    // engine's base class, so this works for containers that are not the game's too.
    Tolva_Container_InputState xState;
    xState.SetHash(0, uState);
    pxContainer->ChangeState(xState, true);
    return true;
}

bool ZT_ServerContainer_Neighbours::IsLivePlayer(unsigned int uGuid) const { return ZT_PhysicalObject_Neighbours::Get().IsLivePlayer(uGuid); }

float ZT_ServerContainer_Neighbours::GetUnitRandom() { return Tolva_Random::s_xSharedGenerator.GetUnitFloat(); }

// The installed object is not owned or copied: it has to outlive its use here, and the caller
// should install null before destroying it.
void ZT_ServerContainer_Neighbours::Install(ZT_ServerContainer_Neighbours* pxNeighbours)
{
    using namespace ZT_ServerEntity_Container_Local;
    g_pxNeighbours = pxNeighbours ? pxNeighbours : &g_xDefaultNeighbours;
}

ZT_ServerContainer_Neighbours& ZT_ServerContainer_Neighbours::Get() { return *ZT_ServerEntity_Container_Local::g_pxNeighbours; }

// -------------------------------------------------------------------------
// What the message table and the damage intake ask of the entity.

class ZT_ServerEntity_Container::Owners final : public ZT_ServerContainer_MessageOwner, public ZT_ServerContainer_DamageOwner
{
public:
    // Joins the message table and the damage intake to the entity. It holds a reference and no
    // state of its own, and is made on the stack for one call, so it must not be kept beyond that
    // call.
    explicit Owners(ZT_ServerEntity_Container& rxEntity) : m_rxEntity(rxEntity) {}

    // ZT_ServerContainer_MessageOwner.
    unsigned int GetGuid() const override { return m_rxEntity.GetGuid(); }
    bool IsActive() const override { return m_rxEntity.IsEntityActive(); }
    // Asked at each tag message, so the rules of the current game mode decide whether tags belong
    // to single players.
    bool IsAdversarialPlay() const override { return ZT_Settings::GetGameModeRules().IsAdversarialMP(); }
    bool IsLivePlayer(unsigned int uGuid) const override { return ZT_ServerContainer_Neighbours::Get().IsLivePlayer(uGuid); }
    bool IsForcingType() const override { return m_rxEntity.GetContainerType() == kuForcingType; }
    unsigned int GetRangeActiveState() const override { return ZT_ServerContainer_Neighbours::Get().GetRangeActiveState(); }
    float GetRangeTargetTime() const override { return ZT_ServerContainer_Neighbours::Get().GetRangeTargetTime(); }
    // Copies the payload into a new network message, so the caller's buffer may go out of scope on
    // return. If no message can be made, the send is dropped without a sign to the caller.
    void Send(unsigned short usID, void const* pData, unsigned int uSize, unsigned int uTarget, unsigned int uEntityGuid,
              bool bGuaranteed) override
    {
        Tolva_Message* const pxMessage = Tolva_Network::CreateMessage(usID, uSize, m_rxEntity.GetClassID(), nullptr);
        if (!pxMessage)
            return;
        std::memcpy(pxMessage->pData, pData, uSize);
        pxMessage->uTargetGuid = uTarget;
        pxMessage->uEntityGuid = uEntityGuid;
        pxMessage->bGuaranteed = bGuaranteed;
        Tolva_Network::Send(pxMessage, true, true);
    }
    void ForwardToClientHalves(Tolva_Message const& rxMessage, bool bGuaranteed) override
    {
        Tolva_Network::Forward(&rxMessage, TOLVA_MSGTARGET_CLIENT_ENTITY, m_rxEntity.GetGuid(), bGuaranteed, true);
    }
    void SendMessagesForEvent(int iEvent) override { m_rxEntity.SendMessagesForEvent(iEvent); }
    void ApplyVictimRequest(Tolva_Message const& rxMessage) override
    {
        ZT_PhysicalObject_Neighbours::Get().ReceiveAndApplyVictimRequest(rxMessage);
    }
    bool HandleEngineMessage(Tolva_Message const* pxMessage) override
    {
        // The qualified name calls the engine's version directly. A plain HandleMessage would
        // reach the game's override, whose table would send the message back here without end.
        return m_rxEntity.Tolva_ServerEntity_Container::HandleMessage(pxMessage);
    }

    // ZT_ServerContainer_DamageOwner.
    unsigned int GetRangeType() const override { return ZT_ServerContainer_Neighbours::Get().GetRangeType(); }
    unsigned int GetItemRangeCategory(unsigned int uItemHash) const override
    {
        ZT_ItemType const* const pxType = ZT_ItemTypeStore::GetItemType(uItemHash);
        // An item type the store does not know gets the no-range value as its category, which the
        // shot filter then judges like any other.
        return pxType ? ZT_ContainerRange::CategoryFromItemFlags(pxType->GetTypeFlags()) : ZT_ContainerRange::kuNoRange;
    }
    void RecordExpiredTargetShot(ZT_EntityDamage_RequestVictim const& rxRequest) override
    {
        ZT_ServerContainer_Neighbours::Get().RecordExpiredTargetShot(rxRequest);
    }
    // Runs the engine's damage on one part with the push functor along. The functor keeps a
    // reference to the request, which is good for the length of this call.
    bool ApplyPartDamage(ZT_EntityDamage_RequestVictim const& rxRequest) override
    {
        Tolva_Container_ApplyDamageInput xInput;
        xInput.m_fDamage = rxRequest.m_fDamage;
        xInput.m_xPosition = rxRequest.m_xPosition;
        Tolva_Container_ApplyDamageOutput xOutput;
        ZT_Container_ServerFunctor_ApplyDamage xPush(m_rxEntity.GetGuid(), rxRequest);
        // The cast to unsigned relies on TakeDamage having refused the part id -1 beforehand;
        // otherwise it would become the largest unsigned value.
        m_rxEntity.ApplyDamage(xOutput, xInput, static_cast<unsigned int>(rxRequest.m_iAttachment), true, nullptr, nullptr, &xPush);
        return xOutput.m_bStateChanged;
    }
    // The state argument is not needed: the entity's own m_xState is the very object the intake
    // was given.
    bool RecordPartStats(ZT_EntityDamage_RequestVictim const& rxRequest, ZT_ServerContainer_GameState const&) override
    {
        return m_rxEntity.RecordDestroyedPart(rxRequest);
    }
    void RecordImpulseHit(ZT_EntityDamage_RequestVictim const& rxRequest) override
    {
        // Recorded through the same call as a destroyed container but with its own type and hash,
        // score 0 and value -1, so the hit counts without earning points.
        ZT_ServerContainer_Neighbours::Get().RecordContainerDestroyed(rxRequest, kuImpulseHitType, 0, kuImpulseHitHash, -1.0f, false,
                                                                      false);
    }
    void ApplyImpulse(int iUniqueId, Tolva_Vector_3 const& xImpulse, Tolva_Vector_3 const& xPoint) override
    {
        m_rxEntity.ApplyImpulse(static_cast<unsigned int>(iUniqueId), xImpulse, xPoint);
    }
    void SendResult(ZT_EntityDamage_ApplyToEntity const& rxResult) override
    {
        ZT_Message_EntityDamage_ApplyToEntity::Send(rxResult, m_rxEntity.GetGuid(), TOLVA_MSGTARGET_CLIENT_ENTITY, false);
    }

private:
    ZT_ServerEntity_Container& m_rxEntity;
};

// -------------------------------------------------------------------------
// Life cycle.

ZT_ServerEntity_Container::ZT_ServerEntity_Container(unsigned int uGuid) : Tolva_ServerEntity_Container(uGuid) {}

ZT_ServerEntity_Container::~ZT_ServerEntity_Container() = default;

Tolva_ServerEntity_Container* ZT_ServerEntity_Container::Create(unsigned int uGuid)
{
    // Gives null instead of throwing when memory runs out.
    return new (std::nothrow) ZT_ServerEntity_Container(uGuid);
}

void ZT_ServerEntity_Container::Register() { Tolva_ContainerRegistry::GetInstance().AddServerEntity(&Create, true); }

ZT_ServerEntity_Container* ZT_ServerEntity_Container::Find(unsigned int uGuid)
{
    // Null both when no entity has the guid and when the one found is a plain engine container, so
    // callers need one check.
    return dynamic_cast<ZT_ServerEntity_Container*>(s_xList.FindEntity(uGuid, true));
}

void ZT_ServerEntity_Container::PostLoadInitialise()
{
    // A piece thrown off at run time (it carries a velocity) goes after a while.
    bool const bThrown = HasPendingVelocity();
    // Whether the piece was thrown is asked before this call, so the answer does not depend on
    // what the engine's initialisation does with the velocity. The lifetime is set afterwards, so
    // that initialisation cannot replace it.
    Tolva_ServerEntity_Container::PostLoadInitialise();
    if (bThrown)
        SetLifetime(kfThrownLifetime);
}

// The game's table sees each message first and passes what it does not know to the engine through
// Owners::HandleEngineMessage.
bool ZT_ServerEntity_Container::HandleMessage(Tolva_Message const* pxMessage)
{
    Owners xOwners(*this);
    return ZT_ServerContainer_Messages::Handle(pxMessage, m_xState, xOwners);
}

void ZT_ServerEntity_Container::Update()
{
    UpdateFocusInfo();
    // The range timer advances here and nowhere else in this class, so a container that is not
    // updated would keep its target time standing still; RefreshUpdateableStatus guards against
    // that.
    m_xState.TickRangeTimer(Tolva_Timers::GetGameTime(), ZT_ServerContainer_Neighbours::Get().GetRangeType());
    Tolva_ServerEntity_Container::Update();
}

void ZT_ServerEntity_Container::RefreshUpdateableStatus()
{
    ZT_ClientEntity_Container const* const pxClient = ZT_ClientEntity_Container::Find(GetGuid());
    // The engine's own reasons to update are repeated here, because this override decides the
    // status by itself: live bodies, the two flags, or a lifetime still running.
    bool const bEngineNeeds = GetNumLiveBodies() > 0 || (GetFlags() & (kuFlagAlwaysUpdateClient | kuFlagPendingVelocityUsed)) != 0 ||
                              GetLifetime() > 0.0f;
    bool const bGameBlueprint = pxClient && pxClient->HasGameBlueprint();
    // A running range timer keeps the container updating until the time is used up or a scored hit
    // sets it to 0. A client half with a game blueprint keeps it updating as well.
    ChangeUpdateableStatus(bEngineNeeds || bGameBlueprint || m_xState.fRangeTimer > 0.0f);
}

void ZT_ServerEntity_Container::BlockLinkForInstanceProjectFlags(Tolva_AI_NavConnection_Index const& rxConnection, unsigned int,
                                                                 Tolva_Container const&, bool bBlock)
{
    // The part's flags and definition are ignored: the connection is marked as asked, whatever
    // kind of part blocks it.
    Tolva_AI_Navigation_System::MarkConnectionAsBlocked(rxConnection, bBlock);
}

// Looks for a waypoint at the surface above the container first, then at the container itself. The
// probe leaves out this entity by its guid, so it does not hit its own parts.
bool ZT_ServerEntity_Container::UpdateWaypoint()
{
    constexpr unsigned int kuNone = ZT_ServerContainer_GameState::kuNoWaypoint;
    constexpr unsigned int kuProbeExclude = 4;
    constexpr unsigned int kuProbeFlags = 8;
    Tolva_Vector_3 const& rxPosition = GetPosition();
    Tolva_LOS_InputData xQuery;
    xQuery.Initialise(rxPosition, Tolva_Vector_3(0.0f, 1.0f, 0.0f), GetGuid(), kfWaypointProbe, false, kuProbeExclude);
    xQuery.uFlags = kuProbeFlags;
    Tolva_LOS_OutputData xHit;
    // The distance starts at the full probe length, so a smaller value afterwards means something
    // was hit. A surface 1.5 above moves the search point up by 1.5.
    xHit.Reset(kfWaypointProbe);
    Tolva_LOS::TestAgainstEnvironment(&xQuery, &xHit);
    unsigned int uFound = kuNone;
    if (xHit.fHitDistance < kfWaypointProbe)
        uFound = Tolva_AI_Navigation_System::GetNearestWaypointID(rxPosition + Tolva_Vector_3(0.0f, xHit.fHitDistance, 0.0f),
                                                                  Tolva_Navigation::s_xDefaultTestParams);
    // Used when the probe met nothing and also when no waypoint was found near the surface it met.
    if (uFound == kuNone)
        uFound = Tolva_AI_Navigation_System::GetNearestWaypointID(rxPosition, Tolva_Navigation::s_xDefaultTestParams);
    // A failed search leaves the stored waypoint as it was, so an earlier one stays in use.
    if (uFound == kuNone)
        return false;
    m_xState.uWaypoint = uFound;
    return true;
}

void ZT_ServerEntity_Container::UpdateFocusInfo()
{
    // The focus amount and its completion are handed over from the game state; the amount is what
    // the reply to a focus request carries.
    ZT_ServerContainer_Neighbours::Get().UpdateFocus(GetGuid(), m_xState.fFocusAmount, m_xState.bFocusComplete);
}

// -------------------------------------------------------------------------
// Damage and statistics.

bool ZT_ServerEntity_Container::TakeDamageExtended(ZT_EntityDamage_RequestVictim const& rxRequest, bool, bool bSendToClients)
{
    // The unnamed flag of the signature plays no part. The intake works on m_xState directly, and
    // what it needs from the engine or the trackers it asks through Owners.
    Owners xOwners(*this);
    return ZT_ServerContainer_Damage::TakeDamage(rxRequest, bSendToClients, m_xState, xOwners);
}

void ZT_ServerEntity_Container::SetLastDamage(ZT_EntityDamage_RequestVictim const& rxRequest)
{
    // Stores the same fields as the damage intake, for callers that credit a hit without going
    // through it.
    m_xState.SetLastDamage(rxRequest.m_uSourceGuid, rxRequest.m_uInstigatorGuid, rxRequest.m_uAttackID, rxRequest.m_uDamageTypeHash, 0);
}

unsigned int ZT_ServerEntity_Container::FindTypeBlueprintHash() const
{
    Tolva_Container const* const pxPart = FindBlueprint(kuTypeBlueprintType, true);
    // 0 stands for a container without a type blueprint; RecordDestroyedPart relies on that to go
    // on to the hit part's own collection.
    return pxPart ? pxPart->GetBlueprintHash() : 0u;
}

unsigned int ZT_ServerEntity_Container::GetContainerType() const
{
    Tolva_Blueprint const* const pxType = Tolva_Blueprint_System::GetBlueprintByHashID(kuTypeBlueprintType, FindTypeBlueprintHash());
    // Only the low byte of the parameter counts: 300 is taken as 44 and -1 as 255. With no
    // blueprint at all the answer is kuNoTypeBlueprint, unmasked.
    return pxType ? static_cast<unsigned int>(pxType->GetParameterAsInt(kuParamType, kuNoTypeBlueprint)) & 0xFFu : kuNoTypeBlueprint;
}

void ZT_ServerEntity_Container::SetContainerStateChangeInfo(unsigned int uStateHash)
{
    ZT_ServerContainer_Neighbours const& rxNeighbours = ZT_ServerContainer_Neighbours::Get();
    // Applies the same rule as the message table's state change, for callers that have the hash
    // but no message. The type lookup is again left until the hash matches.
    bool const bForcing = uStateHash == ZT_ServerContainer_GameState::kuForcingStateHash && GetContainerType() == kuForcingType;
    m_xState.OnStateChange(uStateHash, rxNeighbours.GetRangeActiveState(), rxNeighbours.GetRangeTargetTime(), bForcing);
}

// Decides which blueprint a broken part scores by. A container blueprint with multiple 0 scores as
// a whole, one with 3 scores each piece by the part's collection and passes 3 on, and a negative
// one records nothing. A container with no type blueprint takes the collection path with multiple
// 0.
bool ZT_ServerEntity_Container::RecordDestroyedPart(ZT_EntityDamage_RequestVictim const& rxRequest)
{
    unsigned int const uHash = FindTypeBlueprintHash();
    int iMultiple = 0;
    if (uHash)
    {
        Tolva_Blueprint const* const pxType = Tolva_Blueprint_System::GetBlueprintByHashID(kuTypeBlueprintType, uHash);
        // A hash whose blueprint cannot be found ends the search here; it does not fall through to
        // the part's collection.
        if (!pxType)
            return false;
        iMultiple = pxType->GetParameterAsInt(kuParamMultiple, 0);
        if (iMultiple == 0)
            return RecordStats(uHash, rxRequest, 0);
    }
    if (iMultiple < 0)
        return false;
    // The hit part's own collection names the blueprint its pieces score by.
    Tolva_ClientEntity_Container const* const pxClient = ZT_ServerEntity_Container_Local::FindClientHalf(GetGuid());
    // Each step from client half to part to parent may give null, and the next passes it on. A
    // missing link therefore ends as no record and a false return.
    Tolva_ClientContainerInstance const* const pxPart =
        pxClient ? pxClient->FindFromUniqueID(static_cast<unsigned int>(rxRequest.m_iAttachment)) : nullptr;
    Tolva_ClientContainerInstance_Collection const* const pxParent =
        pxPart ? static_cast<Tolva_ClientContainerInstance_Collection const*>(pxPart->GetParent()) : nullptr;
    // Asked with false where FindTypeBlueprintHash passes true, and on the part's parent
    // collection instead of the container.
    Tolva_Container const* const pxFound = pxParent ? pxParent->FindBlueprint(kuTypeBlueprintType, false) : nullptr;
    // False here tells the intake that nothing was recorded, so the range timer is left running
    // and the target can still score.
    return pxFound && RecordStats(pxFound->GetBlueprintHash(), rxRequest, iMultiple);
}

bool ZT_ServerEntity_Container::RecordStats(unsigned int uTypeBlueprintHash, ZT_EntityDamage_RequestVictim const& rxRequest, int iMultiple)
{
    Tolva_Blueprint const* const pxType = Tolva_Blueprint_System::GetBlueprintByHashID(kuTypeBlueprintType, uTypeBlueprintHash);
    if (!pxType)
        return false;
    ZT_ServerContainer_Neighbours& rxNeighbours = ZT_ServerContainer_Neighbours::Get();
    // Masked to a byte in the same way as in GetContainerType, so the recorded type and the one
    // compared with kuForcingType agree.
    unsigned int const uType = static_cast<unsigned int>(pxType->GetParameterAsInt(kuParamType, kuNoTypeBlueprint)) & 0xFFu;
    float const fValue = pxType->GetParameterAsFloat(kuParamValue, -1.0f);
    // The score depends on the time left on the range timer, so the intake must not zero the timer
    // until this has run.
    unsigned int const uScore = ZT_ContainerRange::Score(pxType->GetParameterAsInt(kuParamBaseScore, 0), m_xState.fRangeTimer,
                                                         rxNeighbours.GetScoreTuning(), iMultiple);
    // A positive multiple marks the record as one of several pieces. The forced mark is read from
    // the state here, before the intake clears it.
    rxNeighbours.RecordContainerDestroyed(rxRequest, uType, uScore, uTypeBlueprintHash, fValue, iMultiple > 0, m_xState.bForcedStatistics);
    return true;
}

void ZT_ServerEntity_Container::ApplyImpulse(unsigned int uUniqueID, Tolva_Vector_3 const& rxImpulse, Tolva_Vector_3 const& rxPoint)
{
    // The push goes through the client half in this process; without one it is dropped, though the
    // intake still reports the hit as taken.
    if (Tolva_ClientEntity_Container* const pxClient = ZT_ServerEntity_Container_Local::FindClientHalf(GetGuid()))
        pxClient->ApplyLinearImpulse(rxImpulse, rxPoint, uUniqueID, false, true);
}

// -------------------------------------------------------------------------
// Records.

void ZT_ServerEntity_Container::FillCreateMessageProjectData(Tolva_Container_Create_Stream& rxStream) const
{
    // The engine's create message leaves room for the project's data, and the game state writes
    // its own part, so the layout is kept in one place.
    m_xState.WriteCreateData(rxStream);
}

void ZT_ServerEntity_Container::WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const
{
    // The order is version, engine record, game state. ReadFromChunkStream expects just this
    // order, and it tells a game record from an engine one by this first word.
    rxStream << ZT_ServerContainer_GameState::kuRecordVersion;
    Tolva_ServerEntity_Container::WriteToChunkStream(rxStream);
    m_xState.WriteBody(rxStream);
}

// Reads both kinds of record. The first word is peeked, not consumed, because in an engine record
// it belongs to the engine, which must still find it. The comparison is unsigned, so a negative
// word counts as a large version and is refused further down.
bool ZT_ServerEntity_Container::ReadFromChunkStream(Tolva_Chunk_Stream& rxStream)
{
    // Level data of the engine's format holds the engine's record alone.
    if (static_cast<unsigned int>(rxStream.PeekInt()) < ZT_ServerContainer_GameState::kuOldestRecordVersion)
        return Tolva_ServerEntity_Container::ReadFromChunkStream(rxStream);
    unsigned int uVersion = 0;
    {
        // The reader lives in its own block, so it is gone before the engine and the game state
        // read on from the same stream.
        Tolva_RecordReader xIn(rxStream);
        if (!xIn.Read(uVersion))
            return false;
    }
    // Refused before anything more is read, since the layout after an unknown version cannot be
    // relied on.
    if (!ZT_ServerContainer_GameState::IsKnownRecordVersion(uVersion))
    {
        Tolva_CommandConsole::Printf("Game container %u: record version %u not read (%u to %u known)\n", GetGuid(), uVersion,
                                     ZT_ServerContainer_GameState::kuOldestRecordVersion, ZT_ServerContainer_GameState::kuRecordVersion);
        return false;
    }
    // The engine's record lies between the version and the game's fields, so the game state can be
    // read only once this has consumed its part in full.
    if (!Tolva_ServerEntity_Container::ReadFromChunkStream(rxStream))
        return false;
    // The version is passed on so that older records can be read by their own layout. On failure
    // the engine's part has already been loaded into this entity, so the caller has to heed the
    // false return.
    if (!m_xState.ReadBody(rxStream, uVersion))
    {
        Tolva_CommandConsole::Printf("Game container %u: record (version %u) cut short\n", GetGuid(), uVersion);
        return false;
    }
    return true;
}
