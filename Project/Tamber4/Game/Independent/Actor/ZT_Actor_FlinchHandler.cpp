/*
 * Turns a hit on an actor into an animation layer, a ragdoll, or both. HandleFlinch gathers the
 * actor's facts once, checks the gates, picks a reaction from the table that Initialise fills from
 * blueprints, and works out weight, direction and impulse. Deaths and seated actors are refined by
 * ResolveDeathOrSeat; then StartReactionLayer tries the animation and ApplyRagdoll acts on whether
 * it started. Update later polls the layers and lets the flinch type fall back to idle. Effects on
 * the actor go through the replaceable ZT_Actor_FlinchNeighbours, and the reaction table is shared
 * by all handlers.
 */
#include "Project/Tamber4/Game/Independent/Actor/ZT_Actor_FlinchHandler.h"

#include "Project/Tamber4/Game/Independent/Core/ZT_Game_Core.h"
#include "Project/Tamber4/Game/Independent/Entity/Damage/ZT_EntityDamage.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_Actor_Enums.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_ClientActor_FrameNeighbours.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_ClientEntity_Actor.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_ServerEntity_Actor.h"
#include "Project/Tamber4/Game/Independent/Equipment/ItemTypes/ZT_ItemType.h"
#include "Project/Tamber4/Game/Independent/Equipment/ZT_Equipment_Interface.h"
#include "Tolva/Independent/Animation/Tolva_AnimationController_Animation.h"
#include "Tolva/Independent/Animation/Tolva_Animation_Layer_Handler.h"
#include "Tolva/Independent/Blueprint/Tolva_Blueprint.h"
#include "Tolva/Independent/Blueprint/Tolva_Blueprint_System.h"
#include "Tolva/Independent/Collections/Tolva_ManagedHashTable.h"
#include "Tolva/Independent/Core/Tolva_Matrix.h"
#include "Tolva/Independent/Core/Tolva_Random.h"
#include "Tolva/Independent/Core/Tolva_Timers.h"
#include "Tolva/Independent/Physics/Tolva_Physics_Object.h"

#include <cmath>
#include <typeinfo>

namespace ZT_Actor_FlinchHandler_Local
{
namespace
{
typedef ZT_Actor_FlinchHandler Handler;

// Used by Get whenever no replacement is set, so callers never have to test for a missing
// neighbour object.
ZT_Actor_FlinchNeighbours s_xDefaultNeighbours;
ZT_Actor_FlinchNeighbours* s_pxNeighbours = nullptr;

// The table is a function-local static, so it is built on first use and does not depend on the
// order in which global objects are constructed.
Tolva_ManagedHashTable<Handler::HitReaction>& HitReactionList()
{
    static Tolva_ManagedHashTable<Handler::HitReaction> s_xHitReactionList(64, 16);
    return s_xHitReactionList;
}
unsigned int s_uNumHitReactions = 0;

// Reaction parameters.
constexpr unsigned int kuParamWeight = 0xECA17E59u;
// Despite its name, this weight is used for reactions that have bPrimaryLayer set; see
// ProcessFlinchWeight.
constexpr unsigned int kuParamWeightUpperLayer = 0x1AE5AA70u;
constexpr unsigned int kuParamAlreadyFlinching = 0xED66B721u;
constexpr unsigned int kuParamFiring = 0xAB32EEF2u;
constexpr unsigned int kuParamAiming = 0xA2A86DFCu;
constexpr unsigned int kuParamImpulseScale = 0xCBB9E2CCu;
constexpr unsigned int kuParamImpulseScaleHeavy = 0x0E8881BCu;
constexpr unsigned int kuParamSecondaryLayer = 0x5B655F8Du;
constexpr unsigned int kuParamPrimaryLayer = 0xF7A1CCBCu;
constexpr unsigned int kuParamDirectionFresh = 0x8E8689D8u;
constexpr unsigned int kuParamDirectionFlinching = 0x07B9ED29u;
// Damage-type parameters.
constexpr unsigned int kuParamFlinchWeight = 0x838F0F5Fu;
constexpr unsigned int kuParamHeavy = 0xE2AF55FBu;

// Blend-out time of the layer that StartPlayingSpecificLayer aborts when the primary layer is
// requested.
constexpr float kfPrimaryAbortTween = 0.2f;
constexpr float kfStopTween = 0.2f;
constexpr float kfSeatOverrideBlend = 0.1f;
// Seconds for which IsPlayingFlinch stays true after a start, covering the gap until Update sees
// the layer playing.
constexpr float kfFlinchHold = 0.1f;
// A squared length: impulses of 0.01 or shorter are not written to the ragdoll.
constexpr float kfMinImpulseSqd = 1e-4f;
// Compared with the dot product of push and facing; for unit vectors it is the cosine of about
// 22.5 degrees.
constexpr float kfLadderFacingDot = 0.9238795f;
constexpr float kfTwoPi = 6.28318530718f;

// The reaction names by situation: one per row of the choice table, player
// first, AI second.
struct Pair
{
    unsigned int uPlayer;
    unsigned int uAI;
};
// The AI entry is 0 because ChooseHitReaction reads this row for players only; an incapacitated AI
// on a ladder takes the kxIncapacitated row.
constexpr Pair kxIncapacitatedLadder = {0xF749DE2Cu, 0};
// Here and in the turret, ladder and sequence rows, index 0 is a hit survived and index 1 a fatal
// one.
constexpr Pair kxIncapacitated[2] = {{0xD4B7DC18u, 0x34DEEC18u}, {0xA7C55F8Du, 0x72606F8Du}};
constexpr Pair kxTurret[2] = {{0xD572AAC5u, 0x7A2D9AC5u}, {0xB843B87Au, 0x410AA87Au}};
constexpr Pair kxSeated = {0xF2DF4EA5u, 0xC8FE5EA5u};
constexpr Pair kxLadder[2] = {{0xC6AB7DF7u, 0x6B666DF7u}, {0xF749DE2Cu, 0x8010CE2Cu}};
constexpr Pair kxFallingToDeath = {0xF47AFB47u, 0x84920B47u};
constexpr Pair kxMoveOrSequence[2] = {{0xD4F0F64Du, 0x3518064Du}, {0x2EED3E02u, 0xF9884E02u}};
// Crouching and prone rows are indexed by movement instead: 0 for idle, 1 for any other speed.
// Fatal hits use the same entries.
constexpr Pair kxCrouching[2] = {{0xB844AF8Fu, 0x5CFF9F8Fu}, {0x6BC7FC79u, 0x36630C79u}};
constexpr Pair kxProne[2] = {{0xD51C80AFu, 0x354390AFu}, {0x7EE3C897u, 0x497ED897u}};
// Indexed by movement speed, with run and anything faster sharing the last entry.
constexpr Pair kxStanding[3] = {{0xD5477B61u, 0x356E8B61u}, {0xEE25C3E7u, 0xDBE8B3E7u}, {0xA495CCADu, 0x7AB4DCADu}};

} // namespace
} // namespace ZT_Actor_FlinchHandler_Local

// -------------------------------------------------------------------------
// Neighbours.

void ZT_Actor_FlinchNeighbours::Set(ZT_Actor_FlinchNeighbours* pxNeighbours) { ZT_Actor_FlinchHandler_Local::s_pxNeighbours = pxNeighbours; }

ZT_Actor_FlinchNeighbours& ZT_Actor_FlinchNeighbours::Get()
{
    using namespace ZT_Actor_FlinchHandler_Local;
    // Passing null to Set therefore brings the default neighbours back.
    return ZT_Actor_FlinchHandler_Local::s_pxNeighbours ? *ZT_Actor_FlinchHandler_Local::s_pxNeighbours : s_xDefaultNeighbours;
}

// Takes one snapshot of the actor, so the later decisions in HandleFlinch rest on the same facts
// even though starting a layer or ragdoll changes the actor.
void ZT_Actor_FlinchNeighbours::GatherFacts(ZT_ClientEntity_Actor const& rxActor, ZT_Actor_FlinchFacts& rxFacts)
{
    rxFacts.bPlayer = rxActor.IsPlayer();
    rxFacts.bAI = rxActor.IsAIActor();
    rxFacts.bLocal = rxActor.IsLocalActor();
    rxFacts.bNoFlinch = (rxActor.GetStateFlags() & ZT_Actor_FlinchHandler::kuNoFlinchStateFlag) != 0;
    rxFacts.uStance = rxActor.GetStance();
    rxFacts.uMovementSpeed = rxActor.GetMovementSpeed();
    rxFacts.bOnLadder = rxActor.IsOnLadder();
    rxFacts.bOnTurret = rxActor.GetMountedTurret() != ZT_Actor_FlinchHandler::kuNoGuid || rxActor.IsMounting();
    rxFacts.uVehicleType = rxActor.GetVehicleType();
    // Both a vehicle and a passenger type are required; an actor with only one of them does not
    // count as seated.
    rxFacts.bSeated = rxActor.GetVehicleType() != ZT_ClientEntity_Actor::kuNoVehicle &&
                      rxActor.GetPassengerType() != ZT_ClientEntity_Actor::kuNoVehicle;
    rxFacts.bFallingToDeath = (rxActor.GetRoleFlags() & ZT_ClientEntity_Actor::kuRoleFatalFall) != 0;
    rxFacts.fHealth = rxActor.GetHealth();
    // Bits 0, 1 and 2 of the template flags become entries 0, 1 and 2; PassesGates reads them in
    // pairs.
    for (unsigned int u = 0; u < 3; ++u)
        rxFacts.abCreateFlags[u] = (rxActor.GetCreateStreamTemplateFlags() & (1u << u)) != 0;
    // Both aiming answers come from the same item facts.
    rxFacts.bAimingDownSights = rxActor.IsAimingDownSights(false);
    rxFacts.uVisibleAimingState = rxFacts.bAimingDownSights ? 1u : 0u;
    rxFacts.bRagdoll = IsRagdoll(rxActor);
    rxFacts.bFiring = IsFiring(rxActor);
    rxFacts.bBulletCameraRunning = ZT_Game_Core::IsBulletCamActive();
    // Moves never run on this platform, so the layer's active sequence alone
    // answers; the AI's stop sequence blocks light hits.
    unsigned int uSequence = 0;
    bool bValid = false;
    rxFacts.bMoveOrSequence = ZT_ClientActor_FrameNeighbours::Get().GetActiveSequence(rxActor, uSequence, bValid);
    // The sequence id is compared only when a sequence is active, so the initial 0 in uSequence is
    // never taken for a real one.
    rxFacts.bBlockingSequence = rxFacts.bMoveOrSequence && uSequence == ZT_Actor_FlinchHandler::kuBlockingSequence;
    // Only a passenger of a vehicle of type 1 plays its seat animation.
    if (rxFacts.bSeated && rxFacts.uVehicleType == 1)
        if (Tolva_Blueprint const* const pxBlueprint = rxActor.GetBlueprint())
            rxFacts.uSeatOverrideAnimation = pxBlueprint->GetParameterAsHash(ZT_Actor_FlinchHandler::kuSeatOverrideParameter, 0);
    // The fall speed is the body's own fall velocity (per second, y down).
    if (Tolva_Physics_Object const* const pxBody = rxActor.GetPhysicsObject())
    {
        Tolva_Vector_3 xFall;
        pxBody->GetActorJumpVelocity(xFall);
        // A non-finite speed becomes 0, because ResolveDeathOrSeat turns this value into an
        // impulse.
        rxFacts.fFallSpeed = std::isfinite(xFall.y) ? xFall.y : 0.0f;
    }
    Tolva_Matrix_3x3 const& rxOrientation = rxActor.GetCurrentOrientation();
    rxFacts.xRight = rxOrientation.GetColumn(0);
    rxFacts.xFacing = rxOrientation.GetColumn(2);
}

// The other layer helpers go through this lookup. It gives null when the actor has no layer
// handler, and each of them then does nothing or answers false.
Tolva_Animation_Layer_Handler* ZT_Actor_FlinchNeighbours::FindLayer(ZT_ClientEntity_Actor const& rxActor, unsigned int uLayer)
{
    Tolva_Animation_Layer_Handler* const pxPrimary = rxActor.GetLayerHandler();
    return pxPrimary ? pxPrimary->GetFullBodyData().FindHandler(uLayer) : nullptr;
}

bool ZT_Actor_FlinchNeighbours::IsLayerPlaying(ZT_ClientEntity_Actor const& rxActor, unsigned int uLayer)
{
    Tolva_Animation_Layer_Handler const* const pxLayer = FindLayer(rxActor, uLayer);
    // An active layer without an animation controller does not count as playing.
    return pxLayer && pxLayer->IsActive() && pxLayer->GetBestAnimController() != nullptr;
}

bool ZT_Actor_FlinchNeighbours::TriggerLayer(ZT_ClientEntity_Actor& rxActor, unsigned int uLayer, float fWeight)
{
    Tolva_Animation_Layer_Handler* const pxLayer = FindLayer(rxActor, uLayer);
    if (!pxLayer)
        return false;
    pxLayer->TriggerLayer(fWeight);
    return true;
}

void ZT_Actor_FlinchNeighbours::AbortLayer(ZT_ClientEntity_Actor& rxActor, unsigned int uLayer, float fTweenTime)
{
    if (Tolva_Animation_Layer_Handler* const pxLayer = FindLayer(rxActor, uLayer))
        pxLayer->TriggerLayerAbort(fTweenTime);
}

void ZT_Actor_FlinchNeighbours::StopLayerSecondaryAnimations(ZT_ClientEntity_Actor& rxActor, unsigned int uLayer)
{
    if (Tolva_Animation_Layer_Handler* const pxLayer = FindLayer(rxActor, uLayer))
        pxLayer->StopSecondaryAnimations();
}

bool ZT_Actor_FlinchNeighbours::JumpLayerToEnd(ZT_ClientEntity_Actor& rxActor, unsigned int uLayer)
{
    Tolva_Animation_Layer_Handler* const pxLayer = FindLayer(rxActor, uLayer);
    Tolva_AnimationController_Animation* const pxController = pxLayer ? pxLayer->GetBestAnimController() : nullptr;
    if (!pxController)
        return false;
    // The parametric timer is set to 1, the end of the animation, whatever its length in seconds.
    pxController->SetParametricTimer(1.0f, false);
    return true;
}

bool ZT_Actor_FlinchNeighbours::PlayOverrideAnimation(ZT_ClientEntity_Actor& rxActor, unsigned int uLayer, unsigned int uAnimation, float fBlend)
{
    Tolva_Animation_Layer_Handler* const pxLayer = FindLayer(rxActor, uLayer);
    return pxLayer && pxLayer->PlayOverrideAnimation(uAnimation, fBlend, fBlend, false, false, false) != 0;
}

bool ZT_Actor_FlinchNeighbours::IsRagdoll(ZT_ClientEntity_Actor const& rxActor)
{
    // Either source is enough: the actor's own state or the answer of the client actor neighbours.
    return rxActor.IsRagdoll() || ZT_ClientActor_Neighbours::Get().IsRagdoll(rxActor);
}

void ZT_Actor_FlinchNeighbours::MakeRagdoll(ZT_ClientEntity_Actor& rxActor, int iImpactBone, float fScale)
{
    // The bone travels through the damage state, since the call that makes the ragdoll takes only
    // the scale.
    rxActor.GetDamageState().iImpactBone = iImpactBone;
    rxActor.MakeRagdollWithImpactBoneID(fScale);
}

void ZT_Actor_FlinchNeighbours::ShoveOffLadder(ZT_ClientEntity_Actor& rxActor) { rxActor.GiveRagdollExtraShoveOffLadder(); }

void ZT_Actor_FlinchNeighbours::SetRagdollImpulse(ZT_ClientEntity_Actor& rxActor, Tolva_Vector_3 const& rxImpulse)
{
    // A non-finite impulse is dropped and the one stored before stays.
    if (Tolva_IsFinite(rxImpulse))
        rxActor.GetDamageState().xImpactImpulse = rxImpulse;
}

void ZT_Actor_FlinchNeighbours::SetRagdollImpactBone(ZT_ClientEntity_Actor& rxActor, int iBone) { rxActor.GetDamageState().iImpactBone = iBone; }

void ZT_Actor_FlinchNeighbours::SetRagdollPending(ZT_ClientEntity_Actor& rxActor) { rxActor.GetDamageState().bRagdollPending = true; }

namespace ZT_Actor_FlinchHandler_Local
{
namespace
{
// The weapon hands of the actor's server half in this process (the master
// copy of an AI's equipment); null without one.
ZT_Equipment_Interface* ServerHands(ZT_ClientEntity_Actor const& rxActor)
{
    ZT_ServerEntity_Actor* const pxServer = ZT_ServerEntity_Actor::FindActor(rxActor.GetGuid());
    // The count is tested before GetEquipment(0), so an actor without equipment gives null and
    // slot 0 is not touched.
    return pxServer && pxServer->GetEquipmentCount() > 0 && pxServer->GetEquipment(0).Exists() ? &pxServer->GetEquipment(0) : nullptr;
}
} // namespace
} // namespace ZT_Actor_FlinchHandler_Local

bool ZT_Actor_FlinchNeighbours::IsFiring(ZT_ClientEntity_Actor const& rxActor)
{
    // Without a server half in this process the answer is false, whatever the actor is doing
    // elsewhere.
    ZT_Equipment_Interface const* const pxHands = ZT_Actor_FlinchHandler_Local::ServerHands(rxActor);
    return pxHands && pxHands->CurrentHasComponent(ZT_ITEMCOMPONENT_FIREARM) && pxHands->IsCurrentFiring(false);
}

void ZT_Actor_FlinchNeighbours::StopAIFromFiring(ZT_ClientEntity_Actor& rxActor)
{
    // IsFiring can only be true when ServerHands found the hands, which is why the second lookup
    // is used without a null test.
    if (IsFiring(rxActor))
        ZT_Actor_FlinchHandler_Local::ServerHands(rxActor)->RequestWeaponIdle();
}

// -------------------------------------------------------------------------
// The reaction table.

ZT_Actor_FlinchHandler::ZT_Actor_FlinchHandler(ZT_ClientEntity_Actor& rxActor) : m_rxActor(rxActor)
{
    // The kind must match the slot that Find asks for, otherwise the handler is not found there.
    eKind = ZT_ClientActor_HandlerKind::Flinch;
    uOwnerGuid = rxActor.GetGuid();
}

ZT_Actor_FlinchHandler* ZT_Actor_FlinchHandler::Find(ZT_ClientEntity_Actor const& rxActor)
{
    // The slot holds a flinch handler unless a neighbour made it another
    // kind; the class is final, so its exact type answers (no cast search).
    ZT_ClientActor_Handler* const pxHandler = rxActor.GetHandler(ZT_ClientActor_HandlerKind::Flinch);
    return pxHandler && typeid(*pxHandler) == typeid(ZT_Actor_FlinchHandler) ? static_cast<ZT_Actor_FlinchHandler*>(pxHandler) : nullptr;
}

void ZT_Actor_FlinchHandler::Initialise(bool bReloading)
{
    using namespace ZT_Actor_FlinchHandler_Local;
    // On a reload the existing table is kept as it is. A normal start empties it first, so a
    // repeated call does not count reactions twice.
    if (bReloading)
        return;
    Shutdown();
    Tolva_ManagedHashTable<HitReaction>& rxList = HitReactionList();
    for (Tolva_Blueprint_ConstIterator xIt(kuHitReactionType); Tolva_Blueprint const* pxBlueprint = xIt.GetBlueprint(); xIt.Next())
    {
        HitReaction* const pxReaction = rxList.Insert(xIt.GetKey());
        // A blueprint that gets no slot is skipped and not counted, so s_uNumHitReactions equals
        // the number of successful inserts.
        if (!pxReaction)
            continue;
        pxReaction->uNameHash = xIt.GetKey();
        // Weights, multipliers and scales default to 1, so a parameter missing from the blueprint
        // leaves the product it enters unchanged.
        pxReaction->fWeight = pxBlueprint->GetParameterAsFloat(kuParamWeight, 1.0f);
        pxReaction->fWeightUpperLayer = pxBlueprint->GetParameterAsFloat(kuParamWeightUpperLayer, 1.0f);
        pxReaction->fAlreadyFlinchingMultiplier = pxBlueprint->GetParameterAsFloat(kuParamAlreadyFlinching, 1.0f);
        pxReaction->fFiringMultiplier = pxBlueprint->GetParameterAsFloat(kuParamFiring, 1.0f);
        pxReaction->fAimingMultiplier = pxBlueprint->GetParameterAsFloat(kuParamAiming, 1.0f);
        pxReaction->fImpulseScale = pxBlueprint->GetParameterAsFloat(kuParamImpulseScale, 1.0f);
        pxReaction->fImpulseScaleHeavy = pxBlueprint->GetParameterAsFloat(kuParamImpulseScaleHeavy, 1.0f);
        pxReaction->bSecondaryLayer = pxBlueprint->GetParameterAsBool(kuParamSecondaryLayer, false);
        pxReaction->bPrimaryLayer = pxBlueprint->GetParameterAsBool(kuParamPrimaryLayer, false);
        // By default the first hit pushes along its own direction, while hits during a running
        // flinch get a random one; see ProcessDirection.
        pxReaction->bHitDirectionWhenFresh = pxBlueprint->GetParameterAsBool(kuParamDirectionFresh, true);
        pxReaction->bHitDirectionWhenFlinching = pxBlueprint->GetParameterAsBool(kuParamDirectionFlinching, false);
        ++s_uNumHitReactions;
    }
}

void ZT_Actor_FlinchHandler::Shutdown()
{
    using namespace ZT_Actor_FlinchHandler_Local;
    // Pointers from FindHitReaction refer to this table's entries and must not be kept across the
    // reset.
    HitReactionList().Reset();
    s_uNumHitReactions = 0;
}

ZT_Actor_FlinchHandler::HitReaction const* ZT_Actor_FlinchHandler::FindHitReaction(unsigned int uNameHash)
{
    // A name hash of 0 means no reaction and skips the lookup.
    return uNameHash ? ZT_Actor_FlinchHandler_Local::HitReactionList().Find_NonThreadSafe(uNameHash) : nullptr;
}

unsigned int ZT_Actor_FlinchHandler::GetNumHitReactions() { return ZT_Actor_FlinchHandler_Local::s_uNumHitReactions; }

// The tests run from the strongest situation to the weakest and the first match wins:
// incapacitated, turret, seat, ladder, fatal fall, sequence, then stance and speed. Moving a test
// changes the result for actors in two situations at once. For example, a seated actor that also
// runs a sequence gets the seat reaction.
unsigned int ZT_Actor_FlinchHandler::ChooseHitReaction(ZT_Actor_FlinchFacts const& rxFacts, bool bFatal)
{
    using namespace ZT_Actor_FlinchHandler_Local;
    if (!rxFacts.bPlayer && !rxFacts.bAI)
        return kuDefaultReaction;
    bool const bPlayer = rxFacts.bPlayer;
    // The no-flinch flag diverts AI only; a player with the flag still gets a reaction chosen by
    // situation.
    if (!bPlayer && rxFacts.bNoFlinch)
        return kuDefaultReaction;
    auto const pick = [bPlayer](Pair const& rxPair) { return bPlayer ? rxPair.uPlayer : rxPair.uAI; };
    unsigned int const uFatal = bFatal ? 1u : 0u;
    if (rxFacts.uStance == ZT_ACTORSTANCE_INCAPACITATED)
    {
        if (bPlayer && rxFacts.bOnLadder)
            return kxIncapacitatedLadder.uPlayer;
        return pick(kxIncapacitated[uFatal]);
    }
    if (rxFacts.bOnTurret)
        return pick(kxTurret[uFatal]);
    if (rxFacts.bSeated)
        return pick(kxSeated);
    if (rxFacts.bOnLadder)
        return pick(kxLadder[uFatal]);
    if (rxFacts.bFallingToDeath)
        return pick(kxFallingToDeath);
    if (rxFacts.bMoveOrSequence)
        return pick(kxMoveOrSequence[uFatal]);
    unsigned int const uMoving = rxFacts.uMovementSpeed == ZT_MOVEMENTSPEED_IDLE ? 0u : 1u;
    switch (rxFacts.uStance)
    {
    case ZT_ACTORSTANCE_CROUCHING:
        return pick(kxCrouching[uMoving]);
    case ZT_ACTORSTANCE_PRONE:
        return pick(kxProne[uMoving]);
    case ZT_ACTORSTANCE_STANDING:
        // Speeds below run serve directly as the index, so they must be numbered 0 and 1. The cap
        // at 2 keeps faster speeds inside the three entries.
        return pick(kxStanding[rxFacts.uMovementSpeed >= ZT_MOVEMENTSPEED_RUN ? 2u : rxFacts.uMovementSpeed]);
    default:
        return kuDefaultReaction;
    }
}

ZT_Actor_FlinchHandler::HitReaction const* ZT_Actor_FlinchHandler::GetHitReaction(bool bFatal) const
{
    ZT_Actor_FlinchFacts xFacts;
    ZT_Actor_FlinchNeighbours::Get().GatherFacts(m_rxActor, xFacts);
    // Null when the chosen name has no entry in the table.
    return FindHitReaction(ChooseHitReaction(xFacts, bFatal));
}

// -------------------------------------------------------------------------
// Weight and direction.

float ZT_Actor_FlinchHandler::ProcessFlinchWeight(HitReaction const& rxReaction, float fDamageTypeWeight, bool bHeavy, bool bFiring, bool bAiming,
                                                  bool bAlreadyFlinching)
{
    // Heavy damage takes full weight and ignores the damage type's weight and every multiplier.
    if (bHeavy)
        return 1.0f;
    // Example: damage weight 0.8 and reaction weight 0.5 give 0.4; a firing multiplier of 0.5
    // makes it 0.2, and an already-flinching multiplier of 2 brings it back to 0.4. Firing takes
    // precedence over aiming, so the two never multiply together. The result is not clamped.
    float fWeight = fDamageTypeWeight * (rxReaction.bPrimaryLayer ? rxReaction.fWeightUpperLayer : rxReaction.fWeight);
    if (bFiring)
        fWeight *= rxReaction.fFiringMultiplier;
    else if (bAiming)
        fWeight *= rxReaction.fAimingMultiplier;
    if (bAlreadyFlinching)
        fWeight *= rxReaction.fAlreadyFlinchingMultiplier;
    return fWeight;
}

Tolva_Vector_3 ZT_Actor_FlinchHandler::ProcessDirection(HitReaction const* pxReaction, Tolva_Vector_3 const& xHitDirection, bool bAlreadyFlinching)
{
    // Without a reaction the hit's own direction is used.
    bool const bUseHit = !pxReaction || (bAlreadyFlinching ? pxReaction->bHitDirectionWhenFlinching : pxReaction->bHitDirectionWhenFresh);
    Tolva_Vector_3 xDirection = xHitDirection;
    if (!bUseHit)
    {
        Tolva_RandomGenerator& rxRandom = Tolva_Random::s_xSharedGenerator;
        // Picks a random point on the unit sphere: a height from -1 to 1 and an angle around the
        // vertical axis. A height of 0.6 leaves a horizontal radius of sqrt(1 - 0.36) = 0.8. The
        // fmax keeps rounding from putting a negative number under the root.
        float const fHeight = rxRandom.GetUnitFloat() * 2.0f - 1.0f;
        float const fAngle = rxRandom.GetUnitFloat() * ZT_Actor_FlinchHandler_Local::kfTwoPi;
        float const fRadius = std::sqrt(std::fmax(0.0f, 1.0f - fHeight * fHeight));
        xDirection = Tolva_Vector_3(fRadius * std::cos(fAngle), fHeight, fRadius * std::sin(fAngle));
    }
    // A damaged record's direction may be anything: a non-finite or zero one
    // gives no push rather than spreading NaN into the ragdoll.
    float const fLengthSqd = xDirection.MagnitudeSqd();
    if (!std::isfinite(fLengthSqd) || fLengthSqd <= 0.0f)
        return Tolva_Vector_3(0.0f, 0.0f, 0.0f);
    xDirection = xDirection * (1.0f / std::sqrt(fLengthSqd));
    // As y grows downward, a positive y would press the body into the ground, so it is removed;
    // upward pushes stay. The vector is not normalised again: (0.6, 0.8, 0) becomes (0.6, 0, 0),
    // and a hit straight down gives no push.
    if (xDirection.y > 0.0f)
        xDirection.y = 0.0f;
    return xDirection;
}

// Signed angle in radians between the push and the facing, measured in the actor's own axes: 0
// along the facing, about 1.57 to the right, about -1.57 to the left. A push with no part along
// either axis, such as the zero vector from ProcessDirection, gives 0.
float ZT_Actor_FlinchHandler::FlinchAngle(Tolva_Vector_3 const& xDirection, Tolva_Vector_3 const& xRight, Tolva_Vector_3 const& xFacing)
{
    float const fSide = xDirection.Dot(xRight);
    float const fAhead = xDirection.Dot(xFacing);
    return (fSide == 0.0f && fAhead == 0.0f) ? 0.0f : std::atan2(fSide, fAhead);
}

// -------------------------------------------------------------------------
// Flinches.

bool ZT_Actor_FlinchHandler::PassesGates(ZT_Actor_FlinchFacts const& rxFacts, bool bFatal) const
{
    // Each protection needs two flags together, and both share flag 2. Flags 0 and 2 stop flinches
    // from hits survived; flags 1 and 2 stop a fatal reaction, but only while the linked actor is
    // alive.
    bool const bKillProtected = rxFacts.abCreateFlags[1] && rxFacts.abCreateFlags[2];
    bool const bFlinchImmune = rxFacts.abCreateFlags[0] && rxFacts.abCreateFlags[2];
    if (!bFatal && (m_bBlocked || bFlinchImmune))
        return false;
    if (bFatal && bKillProtected && rxFacts.bLinkedActorAlive)
        return false;
    // A fatal hit goes through even during the blocking sequence.
    if (!bFatal && rxFacts.bBlockingSequence)
        return false;
    return IsAcceptedType();
}

void ZT_Actor_FlinchHandler::ResolveDeathOrSeat(ZT_Actor_FlinchFacts const& rxFacts, HitReaction const& rxReaction, Tolva_Vector_3 const& xDirection,
                                                float fScale, bool bHeavy, bool bForceFullResponse, Outcome& rxOutcome)
{
    using namespace ZT_Actor_FlinchHandler_Local;
    // Runs for every fatal hit and for any hit on a seated actor. The ragdoll is only marked as
    // due here; ApplyRagdoll decides whether it comes now, later or not at all.
    rxOutcome.bRagdollDue = true;
    if (rxFacts.bOnLadder)
    {
        Tolva_Vector_3 const xFacing = rxFacts.xFacing;
        // Pushes the body back off the ladder. With facing (0, 0, 1), a hit along (1, 0, 0) has
        // dot 0 and gives (0.5, 0, -0.5). A hit along the facing itself would cancel out in that
        // formula, so above the threshold the plain reverse (0, 0, -1) is used. The result
        // replaces the hit's impulse, so the strength of the hit plays no part.
        Tolva_Vector_3 const xPush = xDirection.Dot(xFacing) < kfLadderFacingDot ? (xDirection - xFacing) * 0.5f : -xFacing;
        rxOutcome.xImpulse = xPush * rxReaction.fImpulseScale;
        rxOutcome.iBone = kiLadderImpactBone;
    }
    else if (rxFacts.bFallingToDeath)
    {
        // Straight down (y grows downward).
        float const fFall = std::isfinite(rxFacts.fFallSpeed) ? std::fabs(rxFacts.fFallSpeed) : 0.0f;
        // A fall speed of 12 with a scale of 1.5 gives a downward impulse of 18, in place of the
        // hit's own.
        rxOutcome.xImpulse = Tolva_Vector_3(0.0f, fFall * fScale, 0.0f);
        rxOutcome.iBone = kiLadderImpactBone;
    }
    // The seat is tested first, so a passenger stays a passenger even under heavy damage. Its
    // animation is switched on even when the caller asked for none.
    if (rxFacts.bSeated)
    {
        m_uFlinchType = TYPE_PASSENGER;
        rxOutcome.bAnimate = true;
    }
    else if (bHeavy)
        m_uFlinchType = rxFacts.bNoFlinch ? TYPE_HEAVY_NO_FLINCH : TYPE_HEAVY;
    else if (!rxFacts.bNoFlinch || bForceFullResponse)
    {
        // On a ladder, or with the second create flag set, the type goes to idle and the ragdoll
        // is forced, so HandleFlinch starts no layer. Otherwise the type becomes TYPE_RAGDOLL,
        // which StartReactionLayer reads for players.
        bool const bSecondFlag = rxFacts.abCreateFlags[1];
        m_uFlinchType = (!rxFacts.bOnLadder && !bSecondFlag) ? TYPE_RAGDOLL : TYPE_IDLE;
        if (bSecondFlag || rxFacts.bOnLadder)
            rxOutcome.bForcedRagdoll = true;
    }
    else
        m_uFlinchType = TYPE_FATAL_NO_FLINCH;
}

bool ZT_Actor_FlinchHandler::StartReactionLayer(ZT_Actor_FlinchFacts const& rxFacts, HitReaction const& rxReaction, bool bHeavy, float fWeight)
{
    // 0 stands for no layer: a reaction that names neither layer starts nothing, unless the hit is
    // heavy or a player is dying with TYPE_RAGDOLL. The type must therefore be set before this
    // call.
    unsigned int uLayer = 0;
    if (bHeavy || rxReaction.bPrimaryLayer || (rxFacts.bPlayer && m_uFlinchType == TYPE_RAGDOLL))
        uLayer = kuPrimaryLayer;
    else if (rxReaction.bSecondaryLayer)
        uLayer = kuSecondaryLayer;
    return uLayer && StartPlayingSpecificLayer(uLayer, fWeight);
}

void ZT_Actor_FlinchHandler::ApplyRagdoll(ZT_Actor_FlinchFacts const& rxFacts, Outcome const& rxOutcome, bool bStarted)
{
    ZT_Actor_FlinchNeighbours& rxNeighbours = ZT_Actor_FlinchNeighbours::Get();
    // Impulse and bone are stored before any ragdoll is made below, so they are in the damage
    // state by then. They are also stored when this method goes no further.
    ConfigureRagdoll(rxOutcome.xImpulse, rxOutcome.iBone);
    if (rxOutcome.bForcedRagdoll)
    {
        if (!rxNeighbours.IsRagdoll(m_rxActor))
            rxNeighbours.MakeRagdoll(m_rxActor, rxOutcome.iBone, 1.0f);
        return;
    }
    // When no animation was wanted or the handler is blocked, only the stored impulse and bone
    // remain; no ragdoll is made and no AI stops firing.
    if (!rxOutcome.bAnimate || m_bBlocked)
        return;
    // If a death animation started, the ragdoll is only marked pending so the animation can play.
    // If none started, the body goes limp now. A seated actor whose layer started gets neither.
    if (rxOutcome.bRagdollDue && !bStarted)
    {
        if (!rxNeighbours.IsRagdoll(m_rxActor))
        {
            rxNeighbours.MakeRagdoll(m_rxActor, rxOutcome.iBone, 1.0f);
            if (rxFacts.bOnLadder)
                rxNeighbours.ShoveOffLadder(m_rxActor);
        }
    }
    else if (rxOutcome.bRagdollDue && !rxFacts.bSeated)
        rxNeighbours.SetRagdollPending(m_rxActor);
    else if (!rxOutcome.bRagdollDue)
        StopAIFromFiring();
}

bool ZT_Actor_FlinchHandler::HandleFlinch(ZT_EntityDamage_ApplyToEntity const& rxDamage, bool bFatal, bool bNoAnimation, bool bForceFullResponse)
{
    using namespace ZT_Actor_FlinchHandler_Local;
    ZT_Actor_FlinchNeighbours& rxNeighbours = ZT_Actor_FlinchNeighbours::Get();
    ZT_Actor_FlinchFacts xFacts;
    rxNeighbours.GatherFacts(m_rxActor, xFacts);
    // Nothing has been changed up to here, so a refused hit leaves type, angle and ragdoll as they
    // were.
    if (!PassesGates(xFacts, bFatal))
        return false;

    // The damage type and the reaction; a death without them still goes limp.
    unsigned int const uDamageType = rxDamage.m_uDamageTypeHash ? rxDamage.m_uDamageTypeHash : kuDefaultDamageType;
    Tolva_Blueprint const* const pxDamageType = Tolva_Blueprint_System::GetBlueprintByHashID(kuDamageTypeBlueprintType, uDamageType);
    HitReaction const* const pxReaction = FindHitReaction(ChooseHitReaction(xFacts, bFatal));
    if (!pxDamageType || !pxReaction)
    {
        // The hit element goes in as the impact bone directly, without the range test in
        // ConfigureRagdoll.
        if (bFatal && !xFacts.bRagdoll)
            rxNeighbours.MakeRagdoll(m_rxActor, rxDamage.m_iHitElement, 1.0f);
        return false;
    }

    // Weight and direction.
    bool const bAlreadyFlinching = IsPlayingFlinch();
    bool const bHeavy = pxDamageType->GetParameterAsBool(kuParamHeavy, false);
    float const fWeight = ProcessFlinchWeight(*pxReaction, pxDamageType->GetParameterAsFloat(kuParamFlinchWeight, 1.0f), bHeavy, xFacts.bFiring,
                                              xFacts.bAimingDownSights || xFacts.uVisibleAimingState == 1, bAlreadyFlinching);
    // Whether a flinch is already running affects both the weight above and the choice between hit
    // and random direction here, so it is read once, before this hit starts a layer.
    Tolva_Vector_3 const xDirection = ProcessDirection(pxReaction, rxDamage.m_xDirection, bAlreadyFlinching);
    float const fScale = bHeavy ? pxReaction->fImpulseScaleHeavy : pxReaction->fImpulseScale;
    float const fStrength = std::isfinite(rxDamage.m_fImpulse) ? rxDamage.m_fImpulse : 0.0f;
    m_fLastFlinchAngle = FlinchAngle(xDirection, xFacts.xRight, xFacts.xFacing);
    Outcome xOutcome;
    // A strength of 200 with a scale of 0.5 gives a push of length 100 along a unit direction.
    // ResolveDeathOrSeat may replace it for ladders and fatal falls.
    xOutcome.xImpulse = xDirection * (fStrength * fScale);
    xOutcome.iBone = rxDamage.m_iHitElement;
    xOutcome.bAnimate = !bNoAnimation;

    // A passenger's own seat animation, a plain reaction, or a death.
    if (xFacts.bSeated && xFacts.uVehicleType == 1 && xFacts.uSeatOverrideAnimation)
    {
        // The seat animation replaces the whole reaction: this path returns before the layer and
        // ragdoll steps, and reports true whether or not the override could play.
        m_uFlinchType = TYPE_PASSENGER;
        rxNeighbours.PlayOverrideAnimation(m_rxActor, kuPrimaryLayer, xFacts.uSeatOverrideAnimation, kfSeatOverrideBlend);
        return true;
    }
    if (!bFatal && !xFacts.bSeated)
        m_uFlinchType = TYPE_REACTION;
    else
        ResolveDeathOrSeat(xFacts, *pxReaction, xDirection, fScale, bHeavy, bForceFullResponse, xOutcome);
    // A kill under the running bullet camera goes limp at once.
    if (xFacts.bBulletCameraRunning && xFacts.fHealth <= 0.0f)
        xOutcome.bForcedRagdoll = true;

    // StartReactionLayer stands last because it has side effects: it runs only when an animation
    // is wanted, the handler is not blocked and no ragdoll is forced.
    bool const bStarted = xOutcome.bAnimate && !m_bBlocked && !xOutcome.bForcedRagdoll && StartReactionLayer(xFacts, *pxReaction, bHeavy, fWeight);
    ApplyRagdoll(xFacts, xOutcome, bStarted);
    // Protects the new flinch type from the next Update, which may run before the layer reports
    // that it is playing.
    m_bStartedThisFrame = bStarted;
    // False means only that no layer started; a ragdoll may still have been made by ApplyRagdoll.
    if (!bStarted)
        return false;
    // A flinch started at time 12.0 counts as playing until 12.1, even if Update has not seen its
    // layer yet.
    m_fFlinchEndTime = Tolva_Timers::GetLocalScaledTime() + kfFlinchHold;
    return true;
}

void ZT_Actor_FlinchHandler::ThreadedUpdate()
{
    // With the no-flinch flag set Update is skipped, so the playing flags and the type keep their
    // last values.
    if (m_rxActor.GetStateFlags() & kuNoFlinchStateFlag)
        return;
    Update();
}

void ZT_Actor_FlinchHandler::Update()
{
    // These cached answers are what IsPlayingFlinch reads, so it is only as current as the last
    // Update.
    m_bPrimaryPlaying = IsPlayingSpecificLayer(kuPrimaryLayer);
    m_bSecondaryPlaying = IsPlayingSpecificLayer(kuSecondaryLayer);
    // Once a layer is seen playing the hold time is no longer needed. With no layer playing, a
    // reaction type returns to idle, except in the first Update after a start. Death and passenger
    // types are not reset here.
    if (m_bPrimaryPlaying || m_bSecondaryPlaying)
        m_fFlinchEndTime = 0.0f;
    else if (!m_bStartedThisFrame && (m_uFlinchType == TYPE_REACTION || m_uFlinchType == TYPE_ACCEPTED))
        m_uFlinchType = TYPE_IDLE;
    m_bStartedThisFrame = false;
}

bool ZT_Actor_FlinchHandler::IsPlayingFlinch() const
{
    // Right after a start the cached flags may still be false; the hold time covers that gap.
    return m_bPrimaryPlaying || m_bSecondaryPlaying || Tolva_Timers::GetLocalScaledTime() < m_fFlinchEndTime;
}

bool ZT_Actor_FlinchHandler::IsPlayingSpecificLayer(unsigned int uLayer) const
{
    if (m_rxActor.GetStateFlags() & kuNoFlinchStateFlag)
        return false;
    return ZT_Actor_FlinchNeighbours::Get().IsLayerPlaying(m_rxActor, uLayer);
}

bool ZT_Actor_FlinchHandler::StartPlayingSpecificLayer(unsigned int uLayer, float fWeight)
{
    using namespace ZT_Actor_FlinchHandler_Local;
    ZT_Actor_FlinchNeighbours& rxNeighbours = ZT_Actor_FlinchNeighbours::Get();
    // The competing layer is blended out before the checks below, so it is aborted even when the
    // primary layer then fails to start.
    if (uLayer == kuPrimaryLayer)
        rxNeighbours.AbortLayer(m_rxActor, kuAbortedByPrimaryLayer, kfPrimaryAbortTween);
    // Written as a negated comparison so that a NaN weight is refused along with zero and negative
    // ones.
    if (!(fWeight > 0.0f) || !rxNeighbours.FindLayer(m_rxActor, uLayer))
        return false;
    return rxNeighbours.TriggerLayer(m_rxActor, uLayer, fWeight);
}

void ZT_Actor_FlinchHandler::StopPlayingSpecificLayer(unsigned int uLayer)
{
    using namespace ZT_Actor_FlinchHandler_Local;
    ZT_Actor_FlinchNeighbours& rxNeighbours = ZT_Actor_FlinchNeighbours::Get();
    // A playing layer is blended out over the stop time. One that is not playing has only its
    // secondary animations stopped.
    if (IsPlayingSpecificLayer(uLayer))
        rxNeighbours.AbortLayer(m_rxActor, uLayer, kfStopTween);
    else
        rxNeighbours.StopLayerSecondaryAnimations(m_rxActor, uLayer);
}

Tolva_Animation_Layer_Handler* ZT_Actor_FlinchHandler::GetLayerHandler(unsigned int uLayer)
{
    return ZT_Actor_FlinchNeighbours::Get().FindLayer(m_rxActor, uLayer);
}

Tolva_Animation_Layer_Handler const* ZT_Actor_FlinchHandler::GetLayerHandler(unsigned int uLayer) const
{
    return ZT_Actor_FlinchNeighbours::Get().FindLayer(m_rxActor, uLayer);
}

void ZT_Actor_FlinchHandler::ConfigureRagdoll(Tolva_Vector_3 const& xImpulse, int iBone)
{
    using namespace ZT_Actor_FlinchHandler_Local;
    ZT_Actor_FlinchNeighbours& rxNeighbours = ZT_Actor_FlinchNeighbours::Get();
    float const fLengthSqd = xImpulse.MagnitudeSqd();
    // A tiny or non-finite impulse leaves the stored one unchanged, and the bone is judged
    // separately, so either can be updated without the other.
    if (std::isfinite(fLengthSqd) && fLengthSqd > kfMinImpulseSqd)
        rxNeighbours.SetRagdollImpulse(m_rxActor, xImpulse);
    // Bones past the rig's last index would reach past the damage maps.
    if (iBone >= 0 && iBone <= kiMaxImpactBone)
        rxNeighbours.SetRagdollImpactBone(m_rxActor, iBone);
}

void ZT_Actor_FlinchHandler::StopAIFromFiring()
{
    // Limited to AI actors that are local; players and remote actors keep firing through a flinch.
    if (m_rxActor.IsAIActor() && m_rxActor.IsLocalActor())
        ZT_Actor_FlinchNeighbours::Get().StopAIFromFiring(m_rxActor);
}

bool ZT_Actor_FlinchHandler::JumpToEnd()
{
    ZT_Actor_FlinchNeighbours& rxNeighbours = ZT_Actor_FlinchNeighbours::Get();
    bool bMoved = false;
    // Both layers are tried even after the first one moved, and the answer is true if at least one
    // jumped to its end.
    for (unsigned int const uLayer : {kuPrimaryLayer, kuSecondaryLayer})
        if (IsPlayingSpecificLayer(uLayer) && rxNeighbours.JumpLayerToEnd(m_rxActor, uLayer))
            bMoved = true;
    return bMoved;
}
