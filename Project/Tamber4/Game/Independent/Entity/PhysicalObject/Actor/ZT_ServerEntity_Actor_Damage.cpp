// The server actor's damage intake: the gate of its client half, the
// physical object's application, and what a hit or a death sets off.
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_ServerEntity_Actor.h"

#include "Project/Tamber4/Game/Independent/Entity/Damage/ZT_ComputeDamageResults.h"
#include "Project/Tamber4/Game/Independent/Entity/Damage/ZT_EntityDamage.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_Actor_Enums.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_ClientEntity_Actor.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_Actor_Neighbours.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/ZT_ClientEntity_PhysicalObject.h"
#include "Project/Tamber4/Kovo/Core/BrainTypes/Kovo_Project_Brain.h"
#include "Project/Tamber4/Kovo/Knowledge/ZT_Knowledge_System.h"
#include "Project/Tamber4/Shared/StatTracker/ZT_StatTracker.h"
#include "Tolva/Independent/Blueprint/Tolva_Blueprint.h"
#include "Tolva/Independent/Blueprint/Tolva_Blueprint_System.h"
#include "Tolva/Independent/Core/Tolva_Timers.h"
#include "Tolva/Independent/Entity/Triggers/Tolva_ServerEntity_ActionTrigger.h"
#include "Tolva/Independent/Network/Tolva_Message.h"
#include "Tolva/Independent/Network/Tolva_Network.h"

#include <cstring>

namespace ZT_ServerEntity_Actor_Damage_Local
{
namespace
{
// A melee on a victim already in this stance does not set the non-lethal mark in
// TakeDamageExtended.
constexpr int kiStanceIncapacitated = 3;
constexpr unsigned int kuItemTypesBlueprintType = 0x818AD146u;   // "ItemTypes"
constexpr unsigned int kuParamItemClass = 0x982F5D50u;
constexpr unsigned int kuSpecialItem = 0x9FF7CA6Bu;
// GetDeathEvents gives each of these two classes an event of its own; an item blueprint without
// the class parameter yields -1, which matches neither.
constexpr int kiItemClassA = 11;
constexpr int kiItemClassB = 15;
// Read from the attacker's role flags, not the victim's: an attacker with this bit leaves its
// victim without a death bark.
constexpr unsigned int kuRoleNoDeathBark = 1u << 21;
// The upward kick a trap's blast gives the body: the float of the trap
// tuning blueprint the actor's blueprint names.
constexpr unsigned int kuParamTrapTuning = 0xA29FC454u;
constexpr unsigned int kuTrapTuningBlueprintType = 0xF18ED04Au;
constexpr unsigned int kuParamTrapKick = 0xBC55E55Bu;
// Stands in both when no tuning blueprint is found and when the one found lacks the kick
// parameter.
constexpr float kfDefaultTrapKick = 4.0f;
// Squared, to spare a square root: 100 means the best threat must be more than 10 units away.
constexpr float kfSecondaryThreatMinDistanceSq = 100.0f;
} // namespace
} // namespace ZT_ServerEntity_Actor_Damage_Local

// A match only holds back the hit bark of a survivor in TakeDamageExtended; the damage itself is
// applied as usual.
bool ZT_ServerEntity_Actor::IsSilentReaction(unsigned int uReactionHash)
{
    return uReactionHash == 0xDFEEEDEDu || uReactionHash == 0xE62E3616u || uReactionHash == 0x0939F10Au || uReactionHash == 0x1E5A9179u;
}

// Tested against the container type of the damage's source: a match makes a dying carrier's flag
// drop with bToBase set.
bool ZT_ServerEntity_Actor::IsFlagReturningContainerType(unsigned int uType)
{
    return uType == 0x24E96714u || uType == 0x381D3054u || uType == 0x9FBFE792u || uType == 0xB190C5DAu;
}

// The window is twenty times the smoothed frame rate, counted in frames. At 30 frames a second it
// is 600: a stamp of 1000 still counts at frame 1600 and no longer at 1601.
bool ZT_ServerEntity_Actor::IsRenderedRecently(unsigned int uFrameNow, unsigned int uStamp, float fSmoothedFrameRate)
{
    // Stamp 0 answers false and a stamp ahead of the current frame answers true. Both must leave
    // here, as the unsigned subtraction below would wrap for a later stamp.
    if (uStamp == 0 || uStamp > uFrameNow)
        return uStamp != 0;
    // Without a positive frame rate the window is 0, so only a stamp of the current frame passes.
    float const fWindow = fSmoothedFrameRate > 0.0f ? fSmoothedFrameRate * 20.0f : 0.0f;
    return static_cast<float>(uFrameNow - uStamp) <= fWindow;
}

// Turns the facts of a death into a list of events and sends nothing itself; RaiseDeathEvents does
// the sending in list order. A player's eye shot with a standard attack and an ordinary item gives
// 10054, 10006, 10095 and 10097, so it returns 4, each marked for the spawner too.
unsigned int ZT_ServerEntity_Actor::GetDeathEvents(DeathFacts const& rxFacts, DeathEvent (&axEvents)[kuMaxDeathEvents])
{
    using namespace ZT_ServerEntity_Actor_Damage_Local;
    unsigned int uCount = 0;
    // Once the array is full further events are dropped, so the returned count never passes
    // kuMaxDeathEvents.
    auto Add = [&](int iEvent, bool bSpawnerToo) {
        if (uCount < kuMaxDeathEvents)
            axEvents[uCount++] = DeathEvent{iEvent, bSpawnerToo};
    };
    if (rxFacts.bAttackerIsPlayer)
        Add(10054, true);
    // An eye shot counts as a head shot as well: it raises 10006 here and 10095 after it.
    bool const bHead = rxFacts.cShotLocation == ZT_SHOT_LOCATION_HEAD || rxFacts.cShotLocation == ZT_SHOT_LOCATION_EYE;
    Add(bHead ? 10006 : 10096, true);
    if (rxFacts.cShotLocation == ZT_SHOT_LOCATION_EYE)
        Add(10095, true);
    if (rxFacts.cShotLocation == ZT_SHOT_LOCATION_TESTICLE)
        Add(10068, true);
    if (rxFacts.uItemHash == kuSpecialItem)
        Add(10094, true);
    if (rxFacts.iItemClass == kiItemClassA)
        Add(10089, false);
    else if (rxFacts.iItemClass == kiItemClassB)
        Add(10069, true);
    // At most one event comes from the attack type. A knock-out replaces the plain melee event,
    // and an environment attack adds none.
    if (rxFacts.ucAttackType == ZT_ATTACK_TYPE_MELEE)
        Add(rxFacts.bKnockOut ? kiEventKnockedOut : 10090, false);
    else if (rxFacts.ucAttackType == ZT_ATTACK_TYPE_EXPLOSIVE)
        Add(10092, false);
    else if (rxFacts.ucAttackType != ZT_ATTACK_TYPE_ENVIRONMENT)
        Add(10097, true);
    return uCount;
}

// With a count of 0 the words are never read, so puWords may be null, as the corpse flag messages
// pass it.
void ZT_ServerEntity_Actor::SendWordsToClients(unsigned short usMsgID, unsigned int const* puWords, unsigned int uCount)
{
    Tolva_Message* const pxMessage = Tolva_Network::CreateMessage(usMsgID, uCount * 4u, GetClassID(), nullptr);
    if (!pxMessage)
        return;
    if (uCount && !pxMessage->pData)
    {
        // The message is not going to be sent, so it has to be given back here.
        Tolva_Network::DestroyMessage(pxMessage);
        return;
    }
    if (uCount)
        std::memcpy(pxMessage->pData, puWords, uCount * 4u);
    pxMessage->uEntityGuid = GetGuid();
    pxMessage->bGuaranteed = true;
    Send(pxMessage, TOLVA_MSGTARGET_CLIENT_ENTITY);
}

void ZT_ServerEntity_Actor::RaiseDeathEvents(ZT_EntityDamage_RequestVictim const& rxRequest, bool bKnockOut)
{
    using namespace ZT_ServerEntity_Actor_Damage_Local;
    DeathFacts xFacts;
    // The source need not be an actor; when none is found the attacker counts as no player.
    ZT_ServerEntity_Actor const* const pxAttacker = FindActor(rxRequest.m_uSourceGuid);
    xFacts.bAttackerIsPlayer = pxAttacker && pxAttacker->IsPlayer();
    xFacts.cShotLocation = rxRequest.m_cShotLocation;
    // The item: the request's, else the one the statistics credit the shot to.
    xFacts.uItemHash = rxRequest.m_uItemHash ? rxRequest.m_uItemHash : ZT_StatTracker::GetDamagingItemHash(rxRequest.m_uAttackID);
    if (Tolva_Blueprint const* const pxItem = xFacts.uItemHash ? Tolva_Blueprint_System::GetBlueprintByHashID(kuItemTypesBlueprintType, xFacts.uItemHash)
                                                               : nullptr)
        xFacts.iItemClass = pxItem->GetParameterAsInt(kuParamItemClass, -1);
    xFacts.ucAttackType = rxRequest.m_ucAttackType;
    xFacts.bKnockOut = bKnockOut;
    DeathEvent axEvents[kuMaxDeathEvents];
    unsigned int const uCount = GetDeathEvents(xFacts, axEvents);
    // The spawner is looked up once for the whole list. The comparison with this in the loop keeps
    // an event from being sent twice to the same entity.
    Tolva_Entity_Server* const pxSpawner = m_uSpawnerGuid != kuNoGuid ? Tolva_Entity_Server::s_xList.FindEntity(m_uSpawnerGuid, true) : nullptr;
    for (unsigned int u = 0; u < uCount; ++u)
    {
        SendMessagesForEvent(axEvents[u].iEvent);
        if (axEvents[u].bSpawnerToo && pxSpawner && pxSpawner != this)
            pxSpawner->SendMessagesForEvent(axEvents[u].iEvent);
    }
}

// Gates the hit, lets the physical object apply it, then compares health before and after to
// decide what follows. The two early returns leave health untouched; past them the base class's
// answer is returned, whatever the follow-ups did.
bool ZT_ServerEntity_Actor::TakeDamageExtended(ZT_EntityDamage_RequestVictim const& rxRequest, bool bForceFatal, bool bUnused)
{
    using namespace ZT_ServerEntity_Actor_Damage_Local;
    ZT_ClientEntity_PhysicalObject const* const pxClient = ZT_ClientEntity_PhysicalObject::Find(GetGuid());
    if (!pxClient || !pxClient->ShouldHandleDamage(rxRequest, false))
        return false;
    ZT_Actor_Neighbours& rxNeighbours = ZT_Actor_Neighbours::Get();
    float const fHealthBefore = GetHealth();
    bool const bMelee = rxRequest.m_ucAttackType == ZT_ATTACK_TYPE_MELEE;
    // Set before the damage is applied and read once it has killed. A hit that does not kill
    // leaves the mark standing, which is why the knock-out test below also asks that the killing
    // hit be a melee.
    if (bMelee && IsNonLethalMelee() && m_iStance != kiStanceIncapacitated)
        m_bPendingNonLethalMeleeHit = true;
    if (IsPlayer())
    {
        ZT_ServerEntity_Actor const* const pxAttacker = FindActor(rxRequest.m_uSourceGuid);
        if (pxAttacker && pxAttacker->GetEnemyType() == ZT_ENEMY_TYPE_SNIPER)
            Tolva_ServerEntity_ActionTrigger::TriggerAction(kuActionSniperHit);
    }
    else
    {
        ZT_Actor_Neighbours::BrainView xView;
        // This is the victim's own best threat, which need not be the source of the damage.
        ZT_ServerEntity_Actor const* const pxThreat = rxNeighbours.GetBrainView(*this, xView) ? FindActor(xView.uBestThreatGuid) : nullptr;
        unsigned int uStamp = 0;
        // An AI whose best threat is another AI takes no damage while its animation has gone
        // unrendered for the window. If no rendered frame can be had, the hit goes on.
        if (pxThreat && pxThreat->IsAIActor() && rxNeighbours.GetClientAnimRenderedFrame(GetGuid(), uStamp) &&
            !IsRenderedRecently(Tolva_Timers::GetFrameNumber(), uStamp, Tolva_Timers::GetSmoothedFrameRate()))
            return false;
        // Asked of the health before the hit, so the killing hit still raises the event and later
        // hits on the body do not.
        if (fHealthBefore > 0.0f)
            SendMessagesForEvent(kiEventHitInAIFight);
        if (IsInVehicleSeat() && m_uVehicleGuid != kuNoGuid)
            rxNeighbours.ReportPassengerCasualty(m_uVehicleGuid);
    }

    bool const bFatal = m_bForceFullDamage ? true : bForceFatal;
    // Cleared before the damage is applied: the force holds for one hit only.
    m_bForceFullDamage = false;
    bool const bTaken = ZT_ServerEntity_PhysicalObject::TakeDamageExtended(rxRequest, bFatal, bUnused);

    float const fHealthAfter = GetHealth();
    // Only the hit that crosses zero is a kill: 30 to 0 counts, 0 to 0 does not.
    bool const bKilled = fHealthBefore > 0.0f && !(fHealthAfter > 0.0f);
    if (fHealthAfter > 0.0f && !IsSilentReaction(rxRequest.m_uRequestHash))
        rxNeighbours.PlayPriorityBark(*this, kiBarkHit);
    if (bKilled)
    {
        bool const bKnockOut = bMelee && m_bPendingNonLethalMeleeHit;
        m_bPendingNonLethalMeleeHit = false;
        if (bKnockOut)
        {
            // Stays set until a further hit on the body, which the zero-health branch below
            // records as the knock-out kill.
            m_bKnockOutPending = true;
            SendWordsToClients(kusMsgCorpseFlagOn, nullptr, 0);
        }
        RaiseDeathEvents(rxRequest, bKnockOut);
    }
    // Any hit that gets this far breaks off the revive an AI actor is giving, even if its health
    // did not fall.
    if (IsAIActor() && m_uReviveTargetGuid != kuNoGuid)
        SendToEntity(kusMsgResuscitationInterrupt, GetGuid(), false);
    if (bKilled && (m_uFlags2 & kuFlag2CarriesFlag))
    {
        unsigned int uType = 0;
        bool const bToBase = rxNeighbours.GetContainerType(rxRequest.m_uSourceGuid, uType) && IsFlagReturningContainerType(uType);
        rxNeighbours.DropFlagOnDeath(*this, bToBase);
    }
    // The knock-out hit itself cannot enter, since its health before was above zero; it takes a
    // second hit on the lying body.
    if (!(fHealthBefore > 0.0f) && !(fHealthAfter > 0.0f) && m_bKnockOutPending)
    {
        SendWordsToClients(kusMsgCorpseFlagOff, nullptr, 0);
        ZT_StatTracker::RecordKnockOutKill(rxRequest);
        SendMessagesForEvent(kiEventKnockOutKill);
        m_bKnockOutPending = false;
    }
    // The bullet switch is a blueprint look-up: asked only of a dead body.
    if (!(fHealthAfter > 0.0f) &&
        !ZT_EntityDamage_RequestVictim::GetDamageTypeSwitch(rxRequest.m_uDamageTypeHash, ZT_EntityDamage_RequestVictim::kuParamIsBulletDamage))
    {
        m_bDeadBodySettle = true;
        StartUpdating();
    }
    if (m_uBoobyTrapGuid != kuNoGuid && rxRequest.m_uDamageTypeHash != kuRockDamage)
    {
        unsigned int const uTrap = m_uBoobyTrapGuid;
        // Forgotten before the blast, so damage the explosion brings back to this actor finds no
        // trap to set off again.
        m_uBoobyTrapGuid = kuNoGuid;
        if (rxNeighbours.ExplodeBoobyTrap(uTrap, rxRequest.m_uAttackID) && rxNeighbours.IsClientRagdoll(GetGuid()))
        {
            float fKick = kfDefaultTrapKick;
            Tolva_Blueprint const* const pxActorBlueprint = GetBlueprint();
            if (Tolva_Blueprint const* const pxTuning =
                    pxActorBlueprint ? Tolva_Blueprint_System::GetBlueprintByHashID(kuTrapTuningBlueprintType,
                                                                                  pxActorBlueprint->GetParameterAsHash(kuParamTrapTuning, 0))
                                     : nullptr)
                fKick = pxTuning->GetParameterAsFloat(kuParamTrapKick, kfDefaultTrapKick);
            // Up is -y, so the default kick of 4.0 goes in as y = -4.0.
            rxNeighbours.PushClientRagdollBodies(GetGuid(), Tolva_Vector_3(0.0f, -fKick, 0.0f));
        }
        // Sent whether or not the trap went off, because the actor has already let go of its guid.
        unsigned int const auWords[2] = {0u, kuNoGuid};
        SendWordsToClients(kusMsgBoobyTrapSet, auWords, 2);
    }
    m_fTimeOfLastDamage = Tolva_Timers::GetLocalScaledTime();
    return bTaken;
}

void ZT_Actor_Neighbours::BrainRegistersDamage(ZT_ServerEntity_Actor& rxActor, unsigned int uSourceGuid)
{
    // The intake tells of one hit at a time.
    Kovo_Project_Brain* const pxBrain = rxActor.GetProjectBrain();
    // A brain that exists but is not active is told nothing.
    if (pxBrain && pxBrain->IsActive())
        pxBrain->RegisterDamage(uSourceGuid, 1u);
}

void ZT_Actor_Neighbours::SetSecondaryThreat(ZT_ServerEntity_Actor& rxActor, unsigned int uSourceGuid)
{
    Kovo_Project_Brain* const pxBrain = rxActor.GetProjectBrain();
    if (ZT_Knowledge_System_Actor* const pxKnowledge = pxBrain ? pxBrain->GetKnowledgeSystem() : nullptr)
        pxKnowledge->SetSecondaryThreat(uSourceGuid);
}

// Works from the computed results, not from health. A fatal hit ends after its bark and sound, so
// the brain hears only of hits the actor survives.
void ZT_ServerEntity_Actor::RegisterDamageAsKnowledge(ZT_EntityDamage_RequestVictim const& rxRequest, ZT_ComputeDamageResults const& rxResults)
{
    if (IsPlayer())
        return;
    ZT_Actor_Neighbours& rxNeighbours = ZT_Actor_Neighbours::Get();
    bool const bKilled = rxResults.m_bFatal;
    bool const bHurt = rxResults.m_fDamage > 0.0f;
    if (bKilled || bHurt)
    {
        Tolva_Vector_3 xEyes;
        GetEyesPosition(xEyes);
        // The last argument compares by the enum's order: attack types numbered above melee pass
        // true.
        rxNeighbours.RegisterVisualEventTest(*this, rxRequest.m_uSourceGuid, xEyes, rxRequest.m_ucAttackType > ZT_ATTACK_TYPE_MELEE);
    }
    if (bKilled)
    {
        HandleAIDeathDialogue(rxRequest);
        rxNeighbours.RegisterSound(*this, GetPosition(), kuSoundKilled);
        return;
    }
    if (bHurt)
        rxNeighbours.RegisterSound(*this, GetPosition(), kuSoundHurt);
    // Reached by a hit that did no damage too: it makes no sound or sight test, yet the brain
    // still learns its source.
    rxNeighbours.BrainRegistersDamage(*this, rxRequest.m_uSourceGuid);
    TriggerSecondaryThreatReaction(rxRequest.m_uSourceGuid);
}

void ZT_ServerEntity_Actor::HandleAIDeathDialogue(ZT_EntityDamage_RequestVictim const& rxRequest)
{
    using namespace ZT_ServerEntity_Actor_Damage_Local;
    if (IsPlayer())
        return;
    int iBark = kiBarkDeath;
    // Without a client half for the attacker, the plain death bark is played.
    if (ZT_ClientEntity_Actor const* const pxAttacker = ZT_ClientEntity_Actor::FindActor(rxRequest.m_uSourceGuid))
    {
        if (pxAttacker->GetRoleFlags() & kuRoleNoDeathBark)
            return;
        bool const bLoud = rxRequest.m_bFlag || rxRequest.m_ucAttackType == ZT_ATTACK_TYPE_BLEEDOUT ||
                           rxRequest.m_cShotLocation == ZT_SHOT_LOCATION_HEAD || rxRequest.m_cShotLocation == ZT_SHOT_LOCATION_EYE;
        iBark = bLoud ? kiBarkDeathLoud : kiBarkDeath;
    }
    ZT_Actor_Neighbours::Get().PlayPriorityBark(*this, iBark);
}

void ZT_ServerEntity_Actor::TriggerSecondaryThreatReaction(unsigned int uSourceGuid)
{
    using namespace ZT_ServerEntity_Actor_Damage_Local;
    ZT_Actor_Neighbours& rxNeighbours = ZT_Actor_Neighbours::Get();
    ZT_Actor_Neighbours::BrainView xView;
    if (uSourceGuid == kuNoGuid || !rxNeighbours.GetBrainView(*this, xView))
        return;
    unsigned int const uBest = xView.uBestThreatGuid;
    if (uBest == kuNoGuid || uBest == uSourceGuid)
        return;
    ZT_ServerEntity_Actor const* const pxBest = FindActor(uBest);
    ZT_ServerEntity_Actor const* const pxSource = FindActor(uSourceGuid);
    if (!pxBest || !pxSource || !pxSource->IsPlayer())
        return;
    Tolva_Vector_3 const xOffset = pxBest->GetPosition() - GetPosition();
    // The distance is from this actor to its best threat, not to the shooter. A threat 6 across
    // and 8 deep gives exactly 100, which is not enough.
    if (!(xOffset.Dot(xOffset) > kfSecondaryThreatMinDistanceSq) || GetAllegianceID() == pxSource->GetAllegianceID())
        return;
    // Set first, so a reaction that asks for the secondary threat finds this one.
    rxNeighbours.SetSecondaryThreat(*this, uSourceGuid);
    rxNeighbours.TriggerAIReaction(*this, kuSecondaryThreatReaction);
}
