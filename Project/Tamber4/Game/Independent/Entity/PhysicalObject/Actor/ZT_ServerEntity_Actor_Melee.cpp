// The server's watch over a melee pair: the attacker holds its target's
// guid, the victim its attacker's. Every frame each side checks that the
// pair can still go on, the attacker lands the strike when the paired
// animation allows it, and the end goes to both halves of both actors.
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_ServerEntity_Actor.h"

#include "Project/Tamber4/Game/Independent/Actor/ZT_Actor_MoveTestsHandler.h"
#include "Project/Tamber4/Game/Independent/Entity/Damage/ZT_EntityDamage.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_Actor_Enums.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_Actor_Neighbours.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_ClientEntity_Actor.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_ServerActor_AIHookNeighbours.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_ServerActor_FrameNeighbours.h"
#include "Project/Tamber4/Shared/StatTracker/ZT_StatTracker.h"
#include "Project/Tamber4/Shared/StatTracker/ZT_StatTracker_ScoreNode.h"
#include "Tolva/Independent/Core/Tolva_Timers.h"
#include "Tolva/Independent/Entity/Tolva_Entity_System.h"
#include "Tolva/Independent/Network/Tolva_Message.h"
#include "Tolva/Independent/Network/Tolva_Network.h"

#include <atomic>

namespace ZT_ServerEntity_Actor_Melee_Local
{
namespace
{
// Strikes landed since the start (the per-second line).
std::atomic<unsigned int> g_uMelees{0};
constexpr int kiStanceIncapacitated = 3;
constexpr unsigned int kuTraversalHanging = 2;
constexpr unsigned int kuTraversalOnLadder = 14;
constexpr unsigned int kuTraversalMelee = 20;
// How long the statistics keep the melee's score node open.
constexpr float kfAttackSettleTime = 1.5f;

bool IsSequenceActive(ZT_ClientEntity_Actor const& rxClient, unsigned int uSequence)
{
    bool bChanged = false;
    return ZT_ServerActor_AIHookNeighbours::Get().IsSequenceActive(rxClient, uSequence, bChanged);
}

// Dead, destroyed or going with the whole level: no longer part of a pair.
bool IsGone(ZT_ServerEntity_Actor const& rxActor)
{
    return !(rxActor.GetHealth() > 0.0f) || rxActor.IsDestroyed() || Tolva_Entity_System::IsCurrentlyDestroyingAllEntities();
}

// A melee message about the actor uGuid: to its server half, which takes
// it (0x811F, 0x8120 change its state) and passes it to its client halves;
// straight to the client halves when the server half is gone.
void SendAbout(unsigned short usID, unsigned short usClassID, unsigned int uGuid, bool bWithByte, unsigned char ucByte)
{
    Tolva_Message* const pxMessage = Tolva_Network::CreateMessage(usID, bWithByte ? 1u : 0u, usClassID, nullptr);
    if (!pxMessage)
        return;
    if (bWithByte)
    {
        if (!pxMessage->pData)
        {
            Tolva_Network::DestroyMessage(pxMessage);
            return;
        }
        *static_cast<unsigned char*>(pxMessage->pData) = ucByte;
    }
    pxMessage->uEntityGuid = uGuid;
    pxMessage->uTargetGuid = ZT_ServerEntity_Actor::FindActor(uGuid) ? uGuid : static_cast<unsigned int>(TOLVA_MSGTARGET_CLIENT_ENTITY);
    pxMessage->bGuaranteed = true;
    Tolva_Network::Send(pxMessage, true, true);
}
} // namespace
} // namespace ZT_ServerEntity_Actor_Melee_Local

bool ZT_Actor_Neighbours::TestOverCoverMelee(ZT_ServerEntity_Actor const& rxAttacker, ZT_ServerEntity_Actor const& rxVictim, bool bWindowSpace,
                                             float fWindowDistance, Tolva_Vector_3 const& rxCoverNormal, int& riCoverState) const
{
    riCoverState = 0;
    if (!ZT_ClientEntity_Actor::FindActor(rxAttacker.GetGuid()))
        return false;
    return ZT_Actor_MoveTestsHandler::IsSuitableOverCoverMeleeTarget(rxAttacker.GetPosition(), rxVictim.GetPosition(), bWindowSpace, fWindowDistance,
                                                                     rxCoverNormal, riCoverState, true, rxAttacker.GetGuid(), rxVictim.GetGuid());
}

bool ZT_Actor_Neighbours::MeleeShouldUseSafeAnim(ZT_ServerEntity_Actor const& rxAttacker, Tolva_Vector_3 const& rxPosition,
                                                 Tolva_Vector_3 const& rxDirection) const
{
    if (!ZT_ClientEntity_Actor::FindActor(rxAttacker.GetGuid()))
        return true;
    return ZT_Actor_MoveTestsHandler::MeleeShouldUseSafeAnim(rxPosition, rxDirection, -1);
}

float ZT_Actor_Neighbours::GetMeleeHeightAdjustment(ZT_ServerEntity_Actor const& rxAttacker, ZT_ServerEntity_Actor const& rxVictim, int iType,
                                                    bool& rbSafe) const
{
    return ZT_Actor_MoveTestsHandler::MeleeDesiredHeightAdjustment(rxAttacker.GetPosition(), rxVictim.GetPosition(), iType, rbSafe);
}

void ZT_ServerActor_FrameNeighbours::UpdateMelee(ZT_ServerEntity_Actor& rxActor, unsigned int uAnimFlags) { rxActor.UpdateMelee(uAnimFlags); }

void ZT_ServerEntity_Actor::BreakMelee()
{
    using namespace ZT_ServerEntity_Actor_Melee_Local;
    // Copied first: the first message clears this actor's guids.
    unsigned int const uTarget = m_uMeleeTargetGuid, uAttacker = m_uMeleeAttackerGuid;
    if (uTarget != kuNoGuid)
    {
        SendAbout(kusMsgMeleeEnd, GetClassID(), uTarget, true, 0);
        SendAbout(kusMsgMeleeEnd, GetClassID(), GetGuid(), true, 0);
    }
    else if (uAttacker != kuNoGuid)
    {
        SendAbout(kusMsgMeleeEnd, GetClassID(), GetGuid(), true, 0);
        SendAbout(kusMsgMeleeEnd, GetClassID(), uAttacker, true, 0);
    }
}

// In progress: once the client half has left the kill sequence (and a
// traversal sequence that carries a hanging, ladder or melee state) the
// pair's end goes to this actor and to its attacker.
void ZT_ServerEntity_Actor::EndMeleeInProgress(unsigned char ucKill)
{
    using namespace ZT_ServerEntity_Actor_Melee_Local;
    if (ZT_ClientEntity_Actor const* const pxClient = ZT_ClientEntity_Actor::FindActor(GetGuid()))
    {
        if (IsSequenceActive(*pxClient, ZT_ClientEntity_Actor::kuSequenceMelee))
            return;
        unsigned int const uTraversalSequence =
            pxClient->IsAIActor() ? ZT_ClientEntity_Actor::kuSequenceTraversalAI : ZT_ClientEntity_Actor::kuSequenceTraversalPlayer;
        unsigned int const uTraversal = pxClient->GetTraversalState();
        if (IsSequenceActive(*pxClient, uTraversalSequence) &&
            (uTraversal == kuTraversalHanging || uTraversal == kuTraversalOnLadder || uTraversal == kuTraversalMelee))
            return;
    }
    unsigned int const uAttacker = m_uMeleeAttackerGuid;
    SendAbout(kusMsgMeleeEnd, GetClassID(), GetGuid(), true, ucKill);
    if (uAttacker != kuNoGuid)
        SendAbout(kusMsgMeleeEnd, GetClassID(), uAttacker, true, ucKill);
}

// The kill: the victim's full health as melee damage, with the attack
// recorded for the statistics first.
void ZT_ServerEntity_Actor::StrikeMeleeVictim(ZT_ServerEntity_Actor& rxVictim)
{
    using namespace ZT_ServerEntity_Actor_Melee_Local;
    ZT_EntityDamage_RequestVictim xRequest;
    xRequest.m_uDamageTypeHash = kuMeleeDamageType;
    xRequest.m_uSourceGuid = GetGuid();
    xRequest.m_bPlayerOwned = IsPlayer();
    xRequest.m_uAttackID = ZT_Actor_Neighbours::Get().TakeShotTicket();
    xRequest.m_fDamage = rxVictim.GetMaxHealth();
    xRequest.m_uVictimGuid = rxVictim.GetGuid();
    xRequest.m_xPosition = Tolva_Vector_3(0.0f, 0.0f, 0.0f);
    xRequest.m_xDirection = Tolva_Vector_3(0.0f, 0.0f, 1.0f);
    xRequest.m_xNormal = Tolva_Vector_3(0.0f, -1.0f, 0.0f);
    xRequest.m_iHitElement = -1;
    xRequest.m_ucAttackType = ZT_ATTACK_TYPE_MELEE;
    xRequest.m_cShotLocation = ZT_SHOT_LOCATION_NONE;
    xRequest.m_bSilent = m_iMeleeType >= 0 && m_iMeleeType < 32 && ((kuMeleeSilentTypes >> m_iMeleeType) & 1u) != 0;
    ZT_StatTracker::AttackRecord xAttack;
    xAttack.m_uShot = xRequest.m_uAttackID;
    xAttack.m_fSettleTime = kfAttackSettleTime;
    xAttack.m_uAttackerGuid = GetGuid();
    xAttack.m_ucAttackType = ZT_ATTACK_TYPE_MELEE;
    xAttack.m_bScoped = m_iMeleeType == ZT_MELEE_BACK;   // a back kill sets the record's sixth flag
    ZT_StatTracker::RecordAttack(xAttack);
    rxVictim.TakeDamageExtended(xRequest, false, false);
}

unsigned int ZT_ServerEntity_Actor::GetNumMelees() { return ZT_ServerEntity_Actor_Melee_Local::g_uMelees.load(std::memory_order_relaxed); }

void ZT_ServerEntity_Actor::UpdateMelee(unsigned int uAnimFlags)
{
    using namespace ZT_ServerEntity_Actor_Melee_Local;
    unsigned int const uFlags = GetPhysicalObjectFlags();
    unsigned int const uWanted = m_uMeleeAttackerGuid != kuNoGuid ? (uFlags | kuPhysicalFlagBeingMeleed) : (uFlags & ~kuPhysicalFlagBeingMeleed);
    if (uWanted != uFlags)
        SetPhysicalObjectFlags(uWanted);

    if (m_iMeleeState == 0)
    {
        float const fCooldown = m_fMeleeCooldown - Tolva_Timers::GetGameTime();
        m_fMeleeCooldown = fCooldown < 0.0f ? 0.0f : fCooldown > s_fMeleeCooldownTime ? s_fMeleeCooldownTime : fCooldown;
        return;
    }
    ZT_ServerActor_FrameNeighbours& rxNeighbours = ZT_ServerActor_FrameNeighbours::Get();
    if ((uAnimFlags & ZT_ANIMFLAG_RELEASE) && m_uMeleeAttackerGuid != kuNoGuid)
        rxNeighbours.DropCurrentItem(*this, Tolva_Vector_3(0.0f, 1.0f, 0.0f), 1.0f);   // straight down: the world's down is +y
    m_fMeleeCooldown = s_fMeleeCooldownTime;
    unsigned char const ucKill = m_iMeleeType != ZT_MELEE_FAIL ? 1 : 0;

    if (m_iMeleeState == 2)
    {
        EndMeleeInProgress(ucKill);
        return;
    }

    // Requested: both sides watch the pair.
    ZT_ServerEntity_Actor* pxAttacker = nullptr;
    ZT_ServerEntity_Actor* pxVictim = nullptr;
    bool const bAttackerSide = m_uMeleeTargetGuid != kuNoGuid;
    if (bAttackerSide)
    {
        pxAttacker = this;
        pxVictim = FindActor(m_uMeleeTargetGuid);
        if (!pxVictim)
        {
            BreakMelee();
            return;
        }
    }
    else if (m_uMeleeAttackerGuid != kuNoGuid)
    {
        pxVictim = this;
        pxAttacker = FindActor(m_uMeleeAttackerGuid);
        if (!pxAttacker)
        {
            BreakMelee();
            return;
        }
    }
    else
        return;
    if (IsGone(*pxVictim) || pxAttacker->m_iStance == kiStanceIncapacitated)
    {
        pxAttacker->BreakMelee();
        return;
    }
    if (IsGone(*pxAttacker))
    {
        pxVictim->BreakMelee();
        return;
    }
    if (!bAttackerSide)
        return;
    ZT_ClientEntity_Actor const* const pxAttackerClient = ZT_ClientEntity_Actor::FindActor(GetGuid());
    ZT_ClientEntity_Actor const* const pxVictimClient = ZT_ClientEntity_Actor::FindActor(pxVictim->GetGuid());
    if (!pxAttackerClient || !pxVictimClient || pxVictimClient->GetMeleeAttacker() != GetGuid())
        return;

    // The strike: the synchronised bit of the victim's animation (the
    // attacker's own for a strike it times itself), or, for every other
    // type, the victim not (or no longer) playing the kill sequence.
    bool const bAttackerTimed = m_iMeleeType == ZT_MELEE_PRONE;
    bool const bSynchronised = rxNeighbours.IsClientMeleeSynchronised(bAttackerTimed ? *pxAttackerClient : *pxVictimClient);
    bool const bSequenceInactive = !bAttackerTimed && !IsSequenceActive(*pxVictimClient, ZT_ClientEntity_Actor::kuSequenceMelee);
    if (!bSynchronised && !bSequenceInactive)
        return;
    g_uMelees.fetch_add(1, std::memory_order_relaxed);

    if (m_iMeleeType != ZT_MELEE_FAIL)
        StrikeMeleeVictim(*pxVictim);
    unsigned int const uVictim = pxVictim->GetGuid();
    if (bSequenceInactive)
    {
        SendAbout(kusMsgMeleeEnd, GetClassID(), uVictim, true, ucKill);
        SendAbout(kusMsgMeleeEnd, GetClassID(), GetGuid(), true, ucKill);
    }
    else
    {
        SendAbout(kusMsgMeleeCameraAdvance, GetClassID(), GetGuid(), false, 0);
        SendAbout(kusMsgMeleeCameraAdvance, GetClassID(), uVictim, false, 0);
    }
}
