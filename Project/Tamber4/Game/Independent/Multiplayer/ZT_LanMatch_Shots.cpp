// ZT_LanMatch: scripted shots between the players of a match and the damage
// lines both machines print (ZT_LanMatch.h).
#include "Project/Tamber4/Game/Independent/Multiplayer/ZT_LanMatch.h"

#include "Project/Tamber4/Game/Independent/Core/ZT_Game_Core.h"
#include "Project/Tamber4/Game/Independent/Entity/Damage/ZT_EntityDamage.h"
#include "Project/Tamber4/Game/Independent/Entity/Damage/ZT_EntityDamage_Messages.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_ClientEntity_Actor.h"
#include "Project/Tamber4/Game/Independent/Entity/PlayerInfo/ZT_ClientEntity_PlayerInfo.h"
#include "Project/Tamber4/Game/Independent/Entity/PlayerInfo/ZT_ServerEntity_PlayerInfo.h"
#include "Tolva/Independent/Entity/PhysicalObject/Tolva_ServerEntity_PhysicalObject.h"
#include "Project/Tamber4/Game/Independent/Player/ZT_Player.h"
#include "Tolva/Independent/Core/Tolva_Hash.h"
#include "Tolva/Independent/Interface/Tolva_CommandConsole.h"
#include "Tolva/Independent/Network/Tolva_Network.h"

#include <cmath>
#include <cstdio>

namespace ZT_LanMatch_Shots_Local
{
namespace
{
constexpr wchar_t const* kwszShootCmd = L"Match.Shoot";

// The player whose actor this is, or 999.
unsigned int PlayerOfActor(unsigned int uActorGuid)
{
    ZT_ClientEntity_Actor const* const pxActor = ZT_ClientEntity_Actor::FindActor(uActorGuid);
    return pxActor && pxActor->IsPlayer() ? pxActor->GetPlayerInfoGuid() : ZT_Player::kuNoGuid;
}

bool ShootCmd(char const* szArguments, bool bNoArgument, bool bHelp)
{
    if (bHelp)
    {
        Tolva_CommandConsole::Printf("Match.Shoot G D TYPE: this machine's player shoots player G for D damage of the damage type TYPE");
        return true;
    }
    unsigned int uVictim = 0;
    float fDamage = 0.0f;
    char acType[64] = {};
    if (bNoArgument || !szArguments || std::sscanf(szArguments, "%u %f %63s", &uVictim, &fDamage, acType) != 3)
    {
        Tolva_CommandConsole::Printf("Match: \"Match.Shoot\" wants a player guid, a damage and a damage type");
        return false;
    }
    return ZT_LanMatch::Shoot(uVictim, fDamage, Tolva_GetHashID(acType));
}
} // namespace
} // namespace ZT_LanMatch_Shots_Local

void ZT_LanMatch::AddShotCmds()
{
    Tolva_CommandConsole::AddCmd(ZT_LanMatch_Shots_Local::kwszShootCmd, &ZT_LanMatch_Shots_Local::ShootCmd);
}

void ZT_LanMatch::RemoveShotCmds() { Tolva_CommandConsole::RemoveCmd(ZT_LanMatch_Shots_Local::kwszShootCmd); }

bool ZT_LanMatch::Shoot(unsigned int uVictimPlayer, float fDamage, unsigned int uDamageType)
{
    if (!std::isfinite(fDamage) || fDamage <= 0.0f)
    {
        Tolva_CommandConsole::Printf("Match: no shot at player %u (the damage must be above 0)", uVictimPlayer);
        return false;
    }
    if (s_bMatchOver)
    {
        Tolva_CommandConsole::Printf("Match: no shot at player %u (the match is over)", uVictimPlayer);
        return false;
    }
    if (IsReadyToShoot(uVictimPlayer, fDamage, uDamageType))
        return FireShot(uVictimPlayer, fDamage, uDamageType);
    if (s_uPendingShots >= kuMaxPendingShots)
    {
        Tolva_CommandConsole::Printf("Match: no shot at player %u (%u shots wait already)", uVictimPlayer, kuMaxPendingShots);
        return false;
    }
    s_axPendingShots[s_uPendingShots++] = PendingShot{uVictimPlayer, fDamage, uDamageType};
    Tolva_CommandConsole::Printf("Match: the shot at player %u waits for the match", uVictimPlayer);
    return true;
}

// Both actors are on this machine, the victim is in the match (a joiner's
// once its join is confirmed; on the host once it started the match for the
// victim, its own player is in from the start) and the victim's actor, as
// this machine sees it, takes the hit: the host applies a hit only to an
// actor past its spawn protection (on the host that is the very test it
// applies; a joiner counts the protection on its own copy of the clock).
bool ZT_LanMatch::IsReadyToShoot(unsigned int uVictimPlayer, float fDamage, unsigned int uDamageType)
{
    ZT_Player const* const pxPlayer = ZT_Game_Core::GetLocalPlayer();
    ZT_ClientEntity_PlayerInfo const* const pxVictimInfo = ZT_ClientEntity_PlayerInfo::s_xList.FindEntity(uVictimPlayer, true);
    ZT_ClientEntity_Actor const* const pxShooter = pxPlayer ? ZT_ClientEntity_Actor::FindActor(pxPlayer->GetActorGuid()) : nullptr;
    ZT_ClientEntity_Actor const* const pxVictim = pxVictimInfo ? ZT_ClientEntity_Actor::FindActor(pxVictimInfo->GetPuppetGuid()) : nullptr;
    if (!pxShooter || !pxVictim)
        return false;
    if (s_eRole == ROLE_JOIN && !s_bJoinConfirmedReported)
        return false;
    if (s_eRole == ROLE_HOST && uVictimPlayer != s_uMatchStartedGuid && uVictimPlayer != pxPlayer->GetPlayerGuid())
        return false;
    // A shot at itself is refused with a line when it fires.
    return pxVictim == pxShooter || pxVictim->ShouldHandleDamage(MakeShot(*pxShooter, *pxVictim, fDamage, uDamageType), false);
}

// Waiting shots go in the order they were asked for, each once it can.
void ZT_LanMatch::FirePendingShots()
{
    unsigned int uKept = 0;
    for (unsigned int u = 0; u < s_uPendingShots; ++u)
    {
        PendingShot const xShot = s_axPendingShots[u];
        if (uKept == 0 && !s_bMatchOver && IsReadyToShoot(xShot.uVictim, xShot.fDamage, xShot.uDamageType))
            FireShot(xShot.uVictim, xShot.fDamage, xShot.uDamageType);
        else
            s_axPendingShots[uKept++] = xShot;
    }
    s_uPendingShots = uKept;
}

ZT_EntityDamage_RequestVictim ZT_LanMatch::MakeShot(ZT_ClientEntity_Actor const& rxShooter, ZT_ClientEntity_Actor const& rxVictim,
                                                   float fDamage, unsigned int uDamageType)
{
    Tolva_Vector_3 const xFrom = rxShooter.GetCurrentPosition();
    Tolva_Vector_3 const xAt = rxVictim.GetCurrentPosition();
    Tolva_Vector_3 xDirection = xAt - xFrom;
    float const fLength = std::sqrt(xDirection.x * xDirection.x + xDirection.y * xDirection.y + xDirection.z * xDirection.z);
    xDirection = fLength > 1e-4f ? xDirection * (1.0f / fLength) : Tolva_Vector_3(0.0f, 0.0f, 1.0f);
    ZT_EntityDamage_RequestVictim xRequest;
    xRequest.m_uDamageTypeHash = uDamageType;
    xRequest.m_uSourceGuid = rxShooter.GetGuid();
    xRequest.m_uInstigatorGuid = rxShooter.GetGuid();
    xRequest.m_fDamage = fDamage;
    xRequest.m_uVictimGuid = rxVictim.GetGuid();
    xRequest.m_xPosition = xAt;
    xRequest.m_xDirection = xDirection;
    xRequest.m_xNormal = xDirection * -1.0f;
    xRequest.m_fShotDistance = fLength;
    xRequest.m_bForced = true;
    return xRequest;
}

bool ZT_LanMatch::FireShot(unsigned int uVictimPlayer, float fDamage, unsigned int uDamageType)
{
    ZT_Player const* const pxPlayer = ZT_Game_Core::GetLocalPlayer();
    ZT_ClientEntity_Actor const* const pxShooter = pxPlayer ? ZT_ClientEntity_Actor::FindActor(pxPlayer->GetActorGuid()) : nullptr;
    ZT_ClientEntity_PlayerInfo const* const pxVictimInfo = ZT_ClientEntity_PlayerInfo::s_xList.FindEntity(uVictimPlayer, true);
    ZT_ClientEntity_Actor const* const pxVictim = pxVictimInfo ? ZT_ClientEntity_Actor::FindActor(pxVictimInfo->GetPuppetGuid()) : nullptr;
    if (!pxShooter || !pxVictim || pxVictim == pxShooter)
    {
        Tolva_CommandConsole::Printf("Match: no shot at player %u (%s)", uVictimPlayer,
                                     !pxShooter ? "this machine's player has no actor" : "no other player's actor of that guid");
        return false;
    }
    // A hit of the shooter's own: the request goes to its actor's server
    // half, which applies it to the victim; the result comes back to every
    // machine's copy of the victim.
    ZT_EntityDamage_RequestVictim const xRequest = MakeShot(*pxShooter, *pxVictim, fDamage, uDamageType);
    Tolva_CommandConsole::Printf("Match: player %u shoots player %u for %.2f damage", pxPlayer->GetPlayerGuid(), uVictimPlayer,
                                 static_cast<double>(fDamage));
    return ZT_Message_EntityDamage_RequestVictim::Send(xRequest, pxShooter->GetGuid(), pxShooter->GetGuid(), 0.0f, true, 0, true);
}

// The players' actors are made in code, not read from the level: in a match
// the host makes each one damageable (a respawned actor as well).
void ZT_LanMatch::MakePlayersDamageable()
{
    if (!Tolva_Network::IsServer())
        return;
    for (Tolva_EntityHashTable_ConstIt<ZT_ServerEntity_PlayerInfo> xIt(ZT_ServerEntity_PlayerInfo::s_xList, true); xIt.GetCurrent();
         xIt.Next())
        if (Tolva_ServerEntity_PhysicalObject* const pxActor =
                Tolva_ServerEntity_PhysicalObject::s_xList.FindEntity(xIt.GetCurrent()->GetPuppetGuid(), true))
            if (!(pxActor->GetStateFlags() & Tolva_ServerEntity_PhysicalObject::kuDestructible))
                pxActor->SetDestructible(true);
}

void ZT_LanMatch::ReportDamage(unsigned int uVictimActor, unsigned int uSourceActor, float fDamageDealt, float fHealthAfter)
{
    using namespace ZT_LanMatch_Shots_Local;
    if (s_eRole == ROLE_NONE || !Tolva_Network::IsExternalNetworkActive())
        return;
    unsigned int const uVictim = PlayerOfActor(uVictimActor);
    unsigned int const uSource = PlayerOfActor(uSourceActor);
    if (uVictim == ZT_Player::kuNoGuid || uSource == ZT_Player::kuNoGuid)
        return;
    Tolva_CommandConsole::Printf("Match: player %u hit player %u: %.2f damage, health %.2f", uSource, uVictim,
                                 static_cast<double>(fDamageDealt), static_cast<double>(fHealthAfter));
    ReportHit(uSource, uVictim, fDamageDealt, fHealthAfter);
}
