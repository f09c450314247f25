// ZT_Player: the bullet-camera activation rule and the initial-tutorial
// decision.
#include "Project/Tamber4/Game/Independent/Player/ZT_Player.h"

#include "Project/Tamber4/Game/Independent/Core/ZT_Difficulty.h"
#include "Project/Tamber4/Game/Independent/Core/ZT_GameMode.h"
#include "Project/Tamber4/Game/Independent/Core/ZT_Settings.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_ClientEntity_Actor.h"
#include "Project/Tamber4/Game/Independent/Player/ZT_Player_Neighbours.h"
#include "Tolva/Independent/Blueprint/Tolva_Blueprint.h"
#include "Tolva/Independent/Blueprint/Tolva_Blueprint_System.h"
#include "Tolva/Independent/Core/Tolva_Hash.h"
#include "Tolva/Independent/Core/Tolva_Timers.h"

#include <cmath>

namespace ZT_PlayerRules_Local
{
namespace
{
// The hashes by which the default answers below find the adversarial rule in the blueprints. The
// state bit is tested against ActorFacts::uStateFlags in PassesAdversarialBulletCamRule.
constexpr unsigned int kuRuleType = Tolva_GetHashID("Player");
constexpr unsigned int kuRuleName = 0x4DF08274u;
constexpr unsigned int kuParamHealthPercent = 0x38A638C4u;
constexpr unsigned int kuParamSecondsSinceStamp = 0x94568014u;
constexpr unsigned int kuParamHostileRadius = 0x60A816B8u;
constexpr unsigned int kuParamHostileHeight = 0xC638870Au;
constexpr unsigned int kuActorStateBlocksBulletCam = 1u << 4;

// The pointer starts at the default object, so Get has something to return before the first
// Install.
ZT_Player_Neighbours g_xDefaultNeighbours;
ZT_Player_Neighbours* g_pxNeighbours = &g_xDefaultNeighbours;
} // namespace
} // namespace ZT_PlayerRules_Local

// The object is borrowed, not copied or owned: it must stay alive until Install is called again,
// with null or with another object.
void ZT_Player_Neighbours::Install(ZT_Player_Neighbours* pxNeighbours)
{
    ZT_PlayerRules_Local::g_pxNeighbours = pxNeighbours ? pxNeighbours : &ZT_PlayerRules_Local::g_xDefaultNeighbours;
}

ZT_Player_Neighbours& ZT_Player_Neighbours::Get() { return *ZT_PlayerRules_Local::g_pxNeighbours; }

// A parameter absent from the blueprint reads as 0, which turns its part of the rule off: no
// health share or waiting time is then required, and a height of 0 matches no hostile because that
// test is strict. On false the rule struct is left as it was.
bool ZT_Player_Neighbours::GetAdversarialBulletCamRule(BulletCamRule& rxRule) const
{
    using namespace ZT_PlayerRules_Local;
    Tolva_Blueprint const* const pxRule = Tolva_Blueprint_System::GetBlueprintByHashID(kuRuleType, kuRuleName);
    if (!pxRule)
        return false;
    rxRule.fMinHealthPercent = pxRule->GetParameterAsFloat(kuParamHealthPercent, 0.0f);
    rxRule.fMinSecondsSinceStamp = pxRule->GetParameterAsFloat(kuParamSecondsSinceStamp, 0.0f);
    rxRule.fHostileRadius = pxRule->GetParameterAsFloat(kuParamHostileRadius, 0.0f);
    rxRule.fHostileHeight = pxRule->GetParameterAsFloat(kuParamHostileHeight, 0.0f);
    return true;
}

bool ZT_Player_Neighbours::GetActorFacts(unsigned int uActorGuid, ActorFacts& rxFacts) const
{
    ZT_ClientEntity_Actor const* const pxActor = ZT_ClientEntity_Actor::FindActor(uActorGuid);
    if (!pxActor)
        return false;
    rxFacts.fHealth = pxActor->GetHealth();
    rxFacts.fMaximumHealth = pxActor->GetMaximumHealth();
    rxFacts.uStateFlags = pxActor->GetStateFlags();
    // The stamp is the server time of the last bullet to pass the actor
    // close by (0 before the first).
    rxFacts.fSecondsSinceStamp = Tolva_Timers::GetServerAbsoluteTime() - pxActor->GetNearMissTime();
    rxFacts.xPosition = pxActor->GetCurrentPosition();
    return true;
}

// The test volume is an upright cylinder around the position. With a radius of 10 and a height of
// 3, an offset of (6, 2, 8) counts: 36 + 64 = 100 is not above 100, and 2 is below 3. An offset
// with y = 3 does not count.
bool ZT_Player_Neighbours::IsHostileActorNear(unsigned int uActorGuid, Tolva_Vector_3 const& rxPosition, float fRadius,
                                              float fHeight) const
{
    Tolva_EntityHashTable_ConstIt<ZT_ClientEntity_Actor> xIt(ZT_ClientEntity_Actor::GetList(), true);
    for (; xIt.GetCurrent(); xIt.Next())
    {
        ZT_ClientEntity_Actor const& rxActor = *xIt.GetCurrent();
        if (rxActor.GetGuid() == uActorGuid || !rxActor.IsHostileToPlayer(true))
            continue;
        Tolva_Vector_3 const xOffset = rxActor.GetCurrentPosition() - rxPosition;
        if (xOffset.x * xOffset.x + xOffset.z * xOffset.z <= fRadius * fRadius && std::fabs(xOffset.y) < fHeight)
            return true;
    }
    return false;
}

// A missing rule blueprint lets the camera through, while a missing player actor refuses it. The
// health limit is a percentage: with 50 in the blueprint, an actor at 40 of 100 health has 0.4,
// below 0.5, and is refused.
bool ZT_Player::PassesAdversarialBulletCamRule() const
{
    ZT_Player_Neighbours const& rxN = ZT_Player_Neighbours::Get();
    ZT_Player_Neighbours::BulletCamRule xRule;
    if (!ZT_Settings::GetGameModeRules().IsAdversarialMP() || !rxN.GetAdversarialBulletCamRule(xRule))
        return true;
    ZT_Player_Neighbours::ActorFacts xActor;
    if (!rxN.GetActorFacts(m_uActorGuid, xActor) || (xActor.uStateFlags & ZT_PlayerRules_Local::kuActorStateBlocksBulletCam))
        return false;
    // An actor without a maximum health has no health fraction to compare.
    if (!(xActor.fMaximumHealth > 0.0f) || xActor.fHealth / xActor.fMaximumHealth < xRule.fMinHealthPercent * 0.01f)
        return false;
    // Before the first near miss the stamp is 0, so the whole server time counts as the time
    // passed.
    if (xActor.fSecondsSinceStamp < xRule.fMinSecondsSinceStamp)
        return false;
    // Kept for last because it may walk the whole list of client actors, where the tests above
    // read a single one.
    return !rxN.IsHostileActorNear(m_uActorGuid, xActor.xPosition, xRule.fHostileRadius, xRule.fHostileHeight);
}

// A forced request skips only the distance test at the end. The game ending, the adversarial rule
// and a frequency setting of 0 refuse it as well.
bool ZT_Player::CanActivateBulletCam(float fDistance, float, bool bForced) const
{
    if (ZT_Settings::s_bGameEnding || !PassesAdversarialBulletCamRule())
        return false;
    if (s_xPlayerProfile.GetGeneralGameSettings().m_uBulletCamFrequency == 0)
        return false;
    if (bForced)
        return true;
    // The first test refuses a distance of 0 even when the threshold is 0.
    return fDistance > 0.0f && fDistance >= m_fBulletCamThreshold;
}

// Both authentic difficulties and campaign co-op rule the section out before the player's own
// tutorial option is looked at.
bool ZT_Player::IsInitialTutorialSectionApplicable()
{
    unsigned int const uDifficulty = ZT_Settings::GetDifficulty().GetDifficultyHashID();
    if (uDifficulty == ZT_Difficulty::kuAuthentic || uDifficulty == ZT_Difficulty::kuAuthenticPlus || ZT_Settings::IsCampaignCoop())
        return false;
    return s_xPlayerProfile.GetGeneralGameSettings().m_bTutorialsEnabled;
}

// Stores the answer for the moment of the call. A later change of difficulty or of the tutorial
// option does not reach the flag until this runs again.
void ZT_Player::MakeInitialTutorialSectionActivationDecision()
{
    s_bInitialTutorialSectionActive = s_bInitialTutorialSectionChoice && IsInitialTutorialSectionApplicable();
}
