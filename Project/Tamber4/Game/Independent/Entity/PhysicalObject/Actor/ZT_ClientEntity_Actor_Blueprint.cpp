/*
 * Fills a client actor's tuning values from blueprints, looked up by hash, with a fallback passed
 * for parameters that are not set. Fall and impact data go into static tables shared between
 * actors, while health, sounds, resistances, vocals and perk values go into the actor itself.
 * Perks are applied in two steps: the multipliers are reset, then each chosen skill's blueprint is
 * passed to ApplyPerk, which adds to them. Two console commands that report on the local player's
 * actor are registered and removed here as well.
 */
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_ClientEntity_Actor.h"

#include "Project/Tamber4/Game/Independent/Core/ZT_Game_Core.h"
#include "Project/Tamber4/Game/Independent/Core/ZT_GameMode.h"
#include "Project/Tamber4/Game/Independent/Core/ZT_Settings.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_ClientActor_Neighbours.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_ServerEntity_Actor.h"
#include "Project/Tamber4/Game/Independent/Entity/PlayerInfo/ZT_ClientEntity_PlayerInfo.h"
#include "Project/Tamber4/Game/Independent/Profile/ZT_PlayerProfile_PlayerProgress.h"
#include "Tolva/Independent/Blueprint/Tolva_Blueprint.h"
#include "Tolva/Independent/Blueprint/Tolva_Blueprint_System.h"
#include "Tolva/Independent/Core/Tolva_Hash.h"
#include "Tolva/Independent/Entity/Tolva_EntityHashTable.h"
#include "Tolva/Independent/Interface/Tolva_CommandConsole.h"

namespace ZT_ClientEntity_Actor_Blueprint_Local
{
namespace
{
constexpr unsigned int kuPlayerType = ZT_ClientEntity_Actor::kuPlayerBlueprintType;
constexpr unsigned int kuPlayerBlueprint = 0xE845FEA3u;
constexpr unsigned int kuHashDefault = Tolva_GetHashID("Default");
// Indexed by fall type in IntialiseFallTypesData, which loops up to kuNumFallTypes, so a new fall
// type needs a new hash here or that loop reads past the end.
constexpr unsigned int kuFallBlueprints[2] = {0x996C0DCCu, 0x92160397u};
constexpr unsigned int kuImpactBlueprint = 0x5BFB67F5u;

// The vocal events' parameters; event 11 has its own in adversarial games.
constexpr unsigned int kauVocalParams[ZT_ClientEntity_Actor::kuNumVocals] = {
    0xDE2593E7u, 0x4E3A05AFu, 0xF87FA081u, 0x2C07830Bu, 0xAF18BD5Fu, 0x5575B36Au, 0x7136CF2Au, 0x2A184307u, 0x7F46CC3Fu,
    0xE107B979u, 0x3B8A5D7Du, 0x9D4B4AB7u, 0x6665CAC3u, 0x900910BDu, 0x6564B823u, 0x47324BABu, 0xBFBDF707u, 0xC7033B58u};
constexpr unsigned int kuVocalAdversarial11 = 0x1CD5C03Cu;

// Registration and removal both use these constants, which keeps the two in step when a command is
// renamed.
wchar_t const* const kwszAimingDownSights = L"ZT.Actor.IsAimingDownSights";
wchar_t const* const kwszOffHandInUse = L"ZT.Actor.IsOffHandItemBeingUsed";

// Prints 1 only when the aiming state is exactly 2; any other state prints 0. Nothing is printed
// for a help request or while there is no player actor, yet the command still returns true.
bool Cmd_IsAimingDownSights(bool bHelp)
{
    if (bHelp)
        return true;
    ZT_ClientEntity_Actor const* const pxActor = ZT_Game_Core::GetPlayerActor();
    if (!pxActor)
        return true;
    Tolva_CommandConsole::Printf("%s", ZT_ClientActor_Neighbours::Get().GetAimingState(*pxActor) == 2 ? "1" : "0");
    return true;
}

// Works like the command above, but for one slot. The slot number is passed on as typed, with no
// range check here, and the second argument is ignored.
bool Cmd_IsOffHandItemBeingUsed(int iSlot, bool, bool bHelp)
{
    if (bHelp)
        return true;
    ZT_ClientEntity_Actor const* const pxActor = ZT_Game_Core::GetPlayerActor();
    if (!pxActor)
        return true;
    Tolva_CommandConsole::Printf("%s", ZT_ClientActor_Neighbours::Get().IsOffHandItemInUse(*pxActor, iSlot) ? "1" : "0");
    return true;
}
} // namespace
} // namespace ZT_ClientEntity_Actor_Blueprint_Local

// -------------------------------------------------------------------------
// Class data.

float ZT_ClientEntity_Actor::s_afFallThresholds[kuNumFallTypes][kuNumFallClasses] = {};
// The fall tables are indexed by fall type, then by fall class. They stay zero until
// IntialiseFallTypesData runs, and a class with no child blueprint keeps its zeros after that.
float ZT_ClientEntity_Actor::s_afFallDamages[kuNumFallTypes][kuNumFallClasses] = {};
float ZT_ClientEntity_Actor::s_afImpactCamMinOffset[kuNumFallTypes][kuNumFallClasses] = {};
unsigned int ZT_ClientEntity_Actor::s_auFallShakes[kuNumFallTypes][kuNumFallClasses] = {};
float ZT_ClientEntity_Actor::s_afADSDropFallingTime[kuNumFallTypes] = {};
// The same four heights are repeated in Test_ResetFallData and, apart from the first, as the
// fallbacks in IntialiseFallTypesData, so a change to one has to be made in all three places.
float ZT_ClientEntity_Actor::s_afImpactAnimHeightThresholds[4] = {0.0f, 1.0f, 2.5f, 4.0f};
// Zero unless a perk of type 6 sets it to 1. It is static, so it holds one value for the whole
// class and not one per actor.
unsigned char ZT_ClientEntity_Actor::s_ucFallDamageBPIndex = 0;

// Puts the static fall data back to its start-up values, so that data loaded earlier does not
// carry over into what runs next. A new static fall table has to be cleared here too.
void ZT_ClientEntity_Actor::Test_ResetFallData()
{
    for (unsigned int t = 0; t < kuNumFallTypes; ++t)
    {
        for (unsigned int c = 0; c < kuNumFallClasses; ++c)
        {
            s_afFallThresholds[t][c] = s_afFallDamages[t][c] = s_afImpactCamMinOffset[t][c] = 0.0f;
            s_auFallShakes[t][c] = 0;
        }
        s_afADSDropFallingTime[t] = 0.0f;
    }
    static constexpr float kafHeights[4] = {0.0f, 1.0f, 2.5f, 4.0f};
    for (unsigned int u = 0; u < 4; ++u)
        s_afImpactAnimHeightThresholds[u] = kafHeights[u];
    s_ucFallDamageBPIndex = 0;
}

// The getters check both indices and return zero when either is out of range. A caller therefore
// can't tell a bad index from an entry that was never filled.
float ZT_ClientEntity_Actor::GetFallThreshold(unsigned int t, unsigned int c) { return t < kuNumFallTypes && c < kuNumFallClasses ? s_afFallThresholds[t][c] : 0.0f; }
float ZT_ClientEntity_Actor::GetFallDamage(unsigned int t, unsigned int c) { return t < kuNumFallTypes && c < kuNumFallClasses ? s_afFallDamages[t][c] : 0.0f; }
float ZT_ClientEntity_Actor::GetImpactCamMinOffset(unsigned int t, unsigned int c)
{
    return t < kuNumFallTypes && c < kuNumFallClasses ? s_afImpactCamMinOffset[t][c] : 0.0f;
}
unsigned int ZT_ClientEntity_Actor::GetFallShake(unsigned int t, unsigned int c) { return t < kuNumFallTypes && c < kuNumFallClasses ? s_auFallShakes[t][c] : 0u; }

void ZT_ClientEntity_Actor::IntialiseFallTypesData()
{
    using namespace ZT_ClientEntity_Actor_Blueprint_Local;
    for (unsigned int uType = 0; uType < kuNumFallTypes; ++uType)
        InitialiseFallDamageBPHelper(uType, kuFallBlueprints[uType]);
    // Without the impact blueprint the height thresholds keep the values they already have; the
    // fall tables have been filled by this point either way.
    Tolva_Blueprint const* const pxImpact = Tolva_Blueprint_System::GetBlueprintByHashID(kuPlayerType, kuImpactBlueprint);
    if (!pxImpact)
        return;
    // The lowest threshold is fixed at zero and isn't read from the blueprint; only the upper
    // three can be tuned.
    s_afImpactAnimHeightThresholds[0] = 0.0f;
    s_afImpactAnimHeightThresholds[1] = pxImpact->GetParameterAsFloat(0xF4C3C9D3u, 1.0f);
    s_afImpactAnimHeightThresholds[2] = pxImpact->GetParameterAsFloat(0xA5309258u, 2.5f);
    s_afImpactAnimHeightThresholds[3] = pxImpact->GetParameterAsFloat(0xF4898584u, 4.0f);
}

// Each child blueprint describes one fall class and names that class itself, so the order of the
// children doesn't matter unless two name the same class, in which case the later one overwrites
// the earlier.
void ZT_ClientEntity_Actor::InitialiseFallDamageBPHelper(unsigned int uFallType, unsigned int uBlueprintHash)
{
    using namespace ZT_ClientEntity_Actor_Blueprint_Local;
    if (uFallType >= kuNumFallTypes)
        return;
    unsigned int const uChildren = Tolva_Blueprint_System::GetNumChildBlueprints(kuPlayerType, uBlueprintHash, true);
    // At most five children are read, however many the blueprint has; any after that are ignored.
    for (unsigned int u = 0; u < 5 && u < uChildren; ++u)
    {
        Tolva_Blueprint const* const pxChild = Tolva_Blueprint_System::GetChildBlueprint(kuPlayerType, uBlueprintHash, true, u);
        if (!pxChild)
            continue;
        // The class comes from data and is used as an array index, so negative values and values
        // from kuNumFallClasses up are skipped before the tables are written.
        int const iClass = pxChild->GetParameterAsInt(0x7E73E57Eu, 5);
        if (iClass < 0 || iClass >= static_cast<int>(kuNumFallClasses))
            continue;
        s_afFallThresholds[uFallType][iClass] = pxChild->GetParameterAsFloat(0xB893D8A7u, 0.0f);
        s_afFallDamages[uFallType][iClass] = pxChild->GetParameterAsFloat(0x946F60B3u, 0.0f);
        s_afImpactCamMinOffset[uFallType][iClass] = pxChild->GetParameterAsFloat(0x9C0717B4u, 0.0f);
        s_auFallShakes[uFallType][iClass] = pxChild->GetParameterAsHash(0x4FF2C142u, 0);
    }
    // This time belongs to the fall type as a whole, so it is read from the parent blueprint and
    // not from a child. If the parent isn't found, the old value stays.
    if (Tolva_Blueprint const* const pxBlueprint = Tolva_Blueprint_System::GetBlueprintByHashID(kuPlayerType, uBlueprintHash))
        s_afADSDropFallingTime[uFallType] = pxBlueprint->GetParameterAsFloat(0xEE5AC79Eu, 0.2f);
}

// -------------------------------------------------------------------------
// Console.

void ZT_ClientEntity_Actor::CreateConsoleVars()
{
    using namespace ZT_ClientEntity_Actor_Blueprint_Local;
    // Checking first means a repeated call doesn't add the same command twice.
    if (!Tolva_CommandConsole::CmdExists(kwszAimingDownSights))
        Tolva_CommandConsole::AddCmd(kwszAimingDownSights, &Cmd_IsAimingDownSights);
    if (!Tolva_CommandConsole::CmdExists(kwszOffHandInUse))
        Tolva_CommandConsole::AddCmd(kwszOffHandInUse, &Cmd_IsOffHandItemBeingUsed);
}

void ZT_ClientEntity_Actor::RemoveConsoleVars()
{
    using namespace ZT_ClientEntity_Actor_Blueprint_Local;
    Tolva_CommandConsole::RemoveCmd(kwszAimingDownSights);
    Tolva_CommandConsole::RemoveCmd(kwszOffHandInUse);
}

// -------------------------------------------------------------------------
// Blueprints.

void ZT_ClientEntity_Actor::InitialiseFromBlueprint(Tolva_Blueprint const& b)
{
    using namespace ZT_ClientEntity_Actor_Blueprint_Local;
    // Starts again from the default rates, so rates changed earlier on this actor don't survive a
    // new initialisation.
    for (unsigned int u = 0; u < 4; ++u)
        m_afAngularRates[u] = m_afDefaultAngularRates[u];
    m_uAnimationSet = b.GetParameterAsHash(0xDC70AECFu, kuHashDefault);
    m_fMaximumHealth = b.GetParameterAsFloat(0x4DB5A07Cu, 100.0f);
    m_uLoadout = b.GetParameterAsHash(0x1410F8A8u, 0);
    m_uEnemyTypeHash = b.GetParameterAsHash(0xC1281540u, 0);
    // The type is looked up from the hash read just above, so that read has to come first. The
    // result is narrowed to eight bits.
    SetEnemyType(static_cast<unsigned char>(ZT_ServerEntity_Actor::FindEnemyType(m_uEnemyTypeHash)));
    m_uDetailedLOSSkin = b.GetParameterAsHash(0x51A8C01Cu, 0);
    m_fIncapacitatedTime = b.GetParameterAsFloat(0x972806B9u, 20.0f);
    m_afKeptFloats[0] = b.GetParameterAsFloat(0x05F6D915u, 15.0f);
    m_afKeptFloats[1] = b.GetParameterAsFloat(0xB800FC3Bu, 30.0f);
    m_afKeptFloats[2] = b.GetParameterAsFloat(0xCA24F0EDu, 100.0f);
    m_fResuscitationTime = b.GetParameterAsFloat(0x19D5C472u, 10.0f);
    m_fDamageHandlingThreshold = b.GetParameterAsFloat(0xA46E151Fu, 6.0f);
    m_afKeptFloats[3] = b.GetParameterAsFloat(0xDD33628Eu, 2.25f);
    static constexpr unsigned int kauSounds[4] = {0x0AA2EC13u, 0x98322A24u, 0x511FE50Eu, 0x425E4F4Au};
    for (unsigned int u = 0; u < 4; ++u)
        m_auSoundHashes[u] = b.GetParameterAsHash(kauSounds[u], 0);
    // The fourth sound hash doubles as the fake fire effect, so this copy must follow the loop
    // that reads it.
    m_uFakeFireEffect = m_auSoundHashes[3];
    static constexpr unsigned int kauResistances[3] = {0xF52CD88Cu, 0x950AF7C4u, 0xF501DDDAu};
    // The fallback of 1 applies to each resistance separately, so a blueprint may set just one of
    // the three.
    for (unsigned int u = 0; u < 3; ++u)
        m_afExplosiveResistance[u] = b.GetParameterAsFloat(kauResistances[u], 1.0f);
    static constexpr unsigned int kauFlags[4] = {0xBBA77B3Cu, 0x57511A56u, 0x05FDB2B3u, 0xFAA98B2Eu};
    for (unsigned int u = 0; u < 4; ++u)
        m_abBlueprintFlags[u] = b.GetParameterAsBool(kauFlags[u], false);
    m_bNonLethalMelee = b.GetParameterAsBool(0x67AB52CDu, false);
    // The targeting radii come from the shared player blueprint, not from b, whatever kind of
    // actor this is. The current radii are passed as fallbacks, so a missing blueprint or
    // parameter leaves them unchanged.
    if (Tolva_Blueprint const* const pxPlayer = Tolva_Blueprint_System::GetBlueprintByHashID(kuPlayerType, kuPlayerBlueprint))
    {
        m_fInnerTargetingRadius = pxPlayer->GetParameterAsFloat(0xA272B457u, m_fInnerTargetingRadius);
        m_fOuterTargetingRadius = pxPlayer->GetParameterAsFloat(0xA2CA867Cu, m_fOuterTargetingRadius);
    }
    // Comes last, when the fields above already hold their blueprint values.
    InitialisePresentationFromBlueprint();
}

void ZT_ClientEntity_Actor::InitialiseVocalsFromBlueprint(unsigned int uTypeHash, unsigned int uBlueprintHash)
{
    using namespace ZT_ClientEntity_Actor_Blueprint_Local;
    // If the blueprint isn't found, the actor keeps the vocals and timings it already had.
    Tolva_Blueprint const* const pxVocals = Tolva_Blueprint_System::GetBlueprintByHashID(uTypeHash, uBlueprintHash);
    if (!pxVocals)
        return;
    bool const bAdversarial = ZT_GameMode::IsAdversarialMP(ZT_Settings::GetGameMode());
    // The parameter table is sized by kuNumVocals but filled by hand. Raising the count without
    // adding hashes still compiles, and the extra events would then be looked up with hash zero.
    for (unsigned int u = 0; u < kuNumVocals; ++u)
    {
        // Only event 11 depends on the game mode, which is read once before the loop. Its entry in
        // the table is used in the other modes.
        unsigned int const uParam = (u == 11 && bAdversarial) ? kuVocalAdversarial11 : kauVocalParams[u];
        m_auVocals[u] = pxVocals->GetParameterAsHash(uParam, 0);
    }
    m_afVocalTimings[0] = pxVocals->GetParameterAsFloat(0x1500C74Au, 3.0f);
    m_afVocalTimings[1] = pxVocals->GetParameterAsFloat(0x082967EDu, 0.55f);
}

// -------------------------------------------------------------------------
// Perks.

void ZT_ClientEntity_Actor::InitialiseCharacterSkillTreePerks()
{
    // With no player info the function returns before the reset below, so the perk values from an
    // earlier call stay in force.
    ZT_ClientEntity_PlayerInfo const* const pxInfo = ZT_ClientEntity_PlayerInfo::s_xList.FindEntity(m_uPlayerInfoGuid, true);
    if (!pxInfo)
        return;
    // ApplyPerk adds to these values, so they must go back to 1 first or a second call would stack
    // the same perks again. Two perks of 0.25 on one multiplier give 1 + 0.25 + 0.25 = 1.5, not
    // 1.25 * 1.25.
    for (float& rfMultiplier : m_afPerkMultipliers)
        rfMultiplier = 1.0f;
    m_fCrateCorpseSetting = -1.0f;
    m_ucPerkValue = 0;
    s_ucFallDamageBPIndex = 0;
    ZT_ClientActor_Neighbours& rxNeighbours = ZT_ClientActor_Neighbours::Get();
    for (unsigned int uLevel = 0; uLevel < 6; ++uLevel)
    {
        // A skill of zero means nothing is chosen for that level; the later levels are still
        // looked at.
        unsigned int const uSkill = pxInfo->GetPlayerSkillForLevel(uLevel);
        if (!uSkill)
            continue;
        Tolva_Blueprint const* const pxPerk = rxNeighbours.GetPerkBlueprint(uLevel, uSkill);
        if (!pxPerk)
            continue;
        // Only the low byte of the type counts: 258 is handled as type 2, and -1 becomes 255,
        // which no case matches. A missing type gives 0, which does nothing.
        unsigned int const uType = static_cast<unsigned int>(pxPerk->GetParameterAsInt(0x245579EBu, 0)) & 0xFFu;
        ApplyPerk(uType, pxPerk->GetParameterAsFloat(0x4B677DC1u, 0.0f), *pxPerk);
    }
    // Runs after the loop, so the perk multipliers are final when the heart rate is set up, and
    // only for actors that have that handler.
    if (Handler(kHandlerHeartRate))
        rxNeighbours.InitialiseHeartRate(*this);
}

// Returns true only for a non-zero skin. If the mode doesn't support skin selection, ruCharacter
// is left untouched; if no skin is chosen, it is set to zero and the result is false.
bool ZT_ClientActor_Neighbours::GetChosenCharacter(unsigned int uPlayerInfoGuid, unsigned int& ruCharacter)
{
    if (!ZT_Settings::GetGameModeRules().SupportsSkinSelection(uPlayerInfoGuid))
        return false;
    ruCharacter = ZT_Settings::Neighbours().GetChosenSkin(uPlayerInfoGuid);
    return ruCharacter != 0;
}

Tolva_Blueprint const* ZT_ClientActor_Neighbours::GetPerkBlueprint(unsigned int uLevel, unsigned int uSkill)
{
    return ZT_PlayerProfile_PlayerProgress::GetCharacterPerkBP(uLevel, uSkill);
}

// The value is an offset from 1, so -0.2 lowers a fresh multiplier to 0.8. Types without a case,
// such as 0 and 5, are ignored.
void ZT_ClientEntity_Actor::ApplyPerk(unsigned int uType, float fValue, Tolva_Blueprint const& rxPerk)
{
    ZT_ClientActor_Neighbours& rxNeighbours = ZT_ClientActor_Neighbours::Get();
    switch (uType)
    {
    case 1:
        m_afPerkMultipliers[0] += fValue;
        // The multiplier is changed before this call, because the callee is handed only the actor
        // and no new value. Type 8 keeps the same order.
        rxNeighbours.SetUnlockedMaximumHeartRate(*this);
        break;
    case 2:
    // Types 2 and 10 share one multiplier, so having both adds up both values.
    case 10:
        m_afPerkMultipliers[1] += fValue;
        break;
    case 3:
        rxNeighbours.SetTargetFocusSkillFromPerk(*this, fValue);
        break;
    case 4:
        m_afPerkMultipliers[2] += fValue;
        // The fallback of -1 equals the reset value, so a perk without this parameter leaves the
        // setting as if no such perk were chosen.
        m_fCrateCorpseSetting = rxPerk.GetParameterAsFloat(0x4746F7E7u, -1.0f);
        break;
    case 6:
        // This perk acts as a switch: its value is not used.
        s_ucFallDamageBPIndex = 1;
        break;
    case 7:
        m_afPerkMultipliers[3] += fValue;
        break;
    case 8:
        m_afPerkMultipliers[4] += fValue;
        rxNeighbours.DefuseMultiplierChanged(*this);
        break;
    case 9:
        m_afPerkMultipliers[5] += fValue;
        break;
    case 11:
        // Narrowed to eight bits, so values above 255 wrap: 300 would be stored as 44.
        m_ucPerkValue = static_cast<unsigned char>(rxPerk.GetParameterAsUInt(0x2C8EA9E2u, 0));
        break;
    case 12:
        m_afPerkMultipliers[6] += fValue;
        break;
    default:
        break;
    }
}
