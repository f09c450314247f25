#pragma once
// ZT_Recon_Param / ZT_Recon_Value: the game's analytics vocabulary, so far
// the fields and values of a damage result (ZT_EntityDamage_ApplyToEntity::
// RecordReconData). Values follow the engine's naming rule (the name's hash
// without underscores); the attack types keep their ATTACK_TYPE_ prefix in
// the hash and the weak spots keep their underscores.
//
// Threads: constants only.
#include "Tolva/Independent/Network/Analytics/Tolva_Recon_Report.h"

struct ZT_Recon_Param
{
    static constexpr Tolva_Recon_Identifier xATTACK_TYPE{"ATTACK_TYPE"};
    static constexpr Tolva_Recon_Identifier xDAMAGE{"DAMAGE"};
    static constexpr Tolva_Recon_Identifier xDAMAGE_TYPE{"DAMAGE_TYPE"};
    static constexpr Tolva_Recon_Identifier xDAMAGING_WEAPON_NAME{"DAMAGING_WEAPON_NAME"};
    static constexpr Tolva_Recon_Identifier xDISTANCE{"DISTANCE"};
    static constexpr Tolva_Recon_Identifier xSCOPED{"SCOPED"};
    static constexpr Tolva_Recon_Identifier xSHOT_LOCATION{"SHOT_LOCATION"};
    static constexpr Tolva_Recon_Identifier xSILENT{"SILENT"};
    static constexpr Tolva_Recon_Identifier xSOUND_MASKED{"SOUND_MASKED"};
};

struct ZT_Recon_Value
{
    static constexpr Tolva_Recon_Identifier xATTACK_TYPE_STANDARD{"ATTACK_TYPE_STANDARD"};
    static constexpr Tolva_Recon_Identifier xATTACK_TYPE_MELEE{"ATTACK_TYPE_MELEE"};
    static constexpr Tolva_Recon_Identifier xATTACK_TYPE_EXPLOSIVE{"ATTACK_TYPE_EXPLOSIVE"};
    static constexpr Tolva_Recon_Identifier xATTACK_TYPE_BLEEDOUT{"ATTACK_TYPE_BLEEDOUT"};
    static constexpr Tolva_Recon_Identifier xATTACK_TYPE_ENVIRONMENT{"ATTACK_TYPE_ENVIRONMENT"};
    static constexpr Tolva_Recon_Identifier xATTACK_TYPE_FALL_TO_DEATH{"ATTACK_TYPE_FALL_TO_DEATH"};
    static constexpr Tolva_Recon_Identifier xATTACK_TYPE_INSTANT_DEATH{"ATTACK_TYPE_INSTANT_DEATH"};

    static constexpr Tolva_Recon_Identifier xGUT{"GUT"};
    static constexpr Tolva_Recon_Identifier xVITAL_ORGAN{"VITAL_ORGAN"};
    static constexpr Tolva_Recon_Identifier xHEART{"HEART"};
    static constexpr Tolva_Recon_Identifier xLUNG{"LUNG"};
    static constexpr Tolva_Recon_Identifier xSTOMACH{"STOMACH"};
    static constexpr Tolva_Recon_Identifier xKIDNEY{"KIDNEY"};
    static constexpr Tolva_Recon_Identifier xLIVER{"LIVER"};
    static constexpr Tolva_Recon_Identifier xINTESTINE{"INTESTINE"};
    static constexpr Tolva_Recon_Identifier xTESTICLE{"TESTICLE"};
    static constexpr Tolva_Recon_Identifier xGROIN{"GROIN"};
    static constexpr Tolva_Recon_Identifier xHEAD{"HEAD"};
    static constexpr Tolva_Recon_Identifier xEYE{"EYE"};
    static constexpr Tolva_Recon_Identifier xGRENADE{"GRENADE"};
    static constexpr Tolva_Recon_Identifier xFUEL_CAP{"FUEL_CAP"};
    static constexpr Tolva_Recon_Identifier xWEAKSPOT_1{"WEAKSPOT_1", true};
    static constexpr Tolva_Recon_Identifier xWEAKSPOT_2{"WEAKSPOT_2", true};
    static constexpr Tolva_Recon_Identifier xWEAKSPOT_3{"WEAKSPOT_3", true};
    static constexpr Tolva_Recon_Identifier xDRIVER{"DRIVER"};
    static constexpr Tolva_Recon_Identifier xSNIPER_SCOPE_DIRECT{"SNIPER_SCOPE_DIRECT"};
    static constexpr Tolva_Recon_Identifier xARMOUR{"ARMOUR"};

    // Indexed by ZT_ATTACK_TYPE (7) and ZT_SHOT_LOCATION (20).
    static constexpr Tolva_Recon_Identifier const* apxAttackTypeIdentifiers[7] = {
        &xATTACK_TYPE_STANDARD, &xATTACK_TYPE_MELEE,         &xATTACK_TYPE_EXPLOSIVE,     &xATTACK_TYPE_BLEEDOUT,
        &xATTACK_TYPE_ENVIRONMENT, &xATTACK_TYPE_FALL_TO_DEATH, &xATTACK_TYPE_INSTANT_DEATH};
    static constexpr Tolva_Recon_Identifier const* apxShotLocationIdentifiers[20] = {
        &xGUT,       &xVITAL_ORGAN, &xHEART,       &xLUNG,   &xSTOMACH,  &xKIDNEY,     &xLIVER,
        &xINTESTINE, &xTESTICLE,    &xGROIN,       &xHEAD,   &xEYE,      &xGRENADE,    &xFUEL_CAP,
        &xWEAKSPOT_1, &xWEAKSPOT_2, &xWEAKSPOT_3, &xDRIVER, &xSNIPER_SCOPE_DIRECT, &xARMOUR};
};
