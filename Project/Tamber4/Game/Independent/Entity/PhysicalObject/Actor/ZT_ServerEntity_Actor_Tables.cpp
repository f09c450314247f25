/*
 * Turns the numbers and hashes used by the server actor into text, blueprint hashes and enemy
 * types through constant tables. Two text tables share one linear search, the interaction
 * blueprints are reached by index after a range check, and enemy types are found by comparing name
 * hashes. Nothing here changes actor state, and a value with no entry gives a fixed fallback
 * instead of an error.
 */
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_ServerEntity_Actor.h"

#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_Actor_Enums.h"

namespace ZT_ServerEntity_Actor_Tables_Local
{
namespace
{
    struct ValueText
    {
        int iValue;
        const char* szText;
    };

    constexpr ValueText g_axActorStanceTypes[] = {
        {ZT_ACTORSTANCE_CROUCHING, "Crouching"},
        {ZT_ACTORSTANCE_PRONE, "Prone"},
        {ZT_ACTORSTANCE_STANDING, "Standing"},
        {ZT_ACTORSTANCE_INCAPACITATED, "Incapacitated"},
    };
    constexpr ValueText g_axAIAimingStateTypes[] = {
        {ZT_AIMINGSTATE_NONE, "None"},
        {ZT_AIMINGSTATE_FROM_HIP, "From Hip"},
        {ZT_AIMINGSTATE_WITHOUT_OPTICAL, "Without Optical"},
        {ZT_AIMINGSTATE_WITH_OPTICAL, "With Optical"},
    };

    // N is deduced from the array, so a table can grow without a count to keep in step. The first
    // match wins. An unlisted value gives "Unknown", so the caller gets a usable string and never
    // null.
    template <int N>
    const char* FindText(const ValueText (&axTable)[N], int iValue)
    {
        for (ValueText const& xEntry : axTable)
            if (xEntry.iValue == iValue)
                return xEntry.szText;
        return "Unknown";
    }

    constexpr int kiFirstBlueprintInteraction = INTERACT_STATE_PLACE_CHARGE;
    constexpr unsigned int kuChargeBlueprint = 0xC466939Du;
    // Interaction kinds 7 to 38.
    constexpr unsigned int kauInteractionBlueprints[] = {
        kuChargeBlueprint, kuChargeBlueprint, 0, 0, 0, kuChargeBlueprint, kuChargeBlueprint,   // 7-13
        0x78993636u, 0xF75ADA0Bu, 0x07A328ACu, 0x1BA84C03u, 0xD6F4CF0Au, 0x2405E8C0u,          // 14-19
        0xF94E9C6Au, 0xA4F77110u, 0x677F9AA0u, 0x1CADAB66u, 0xD35FBACCu, 0xF64D78EAu,          // 20-25
        0x23FF4CE1u, 0xF84F1F1Cu, 0xB64AA925u, 0xC7FD8483u, 0xD0D8DFB9u, 0x4A9978AAu,          // 26-31
        0x09058886u, 0x2950EB09u, 0xA7DE42C2u, 0x616ADDBBu, 0x9FA1276Fu, 0x65C22D7Eu,          // 32-37
        0x65C22D7Fu};                                                                          // 38
    // Ties the table's length to the enum: kinds 7 to 38 need 38 - 7 + 1 = 32 entries. It checks
    // the count alone, so reordering the enum's kinds still means reordering the table by hand.
    static_assert(sizeof(kauInteractionBlueprints) / sizeof(unsigned int) == INTERACT_STATE_LAST - kiFirstBlueprintInteraction + 1);

    struct EnemyHash
    {
        unsigned int uHash;
        ZT_ENEMY_TYPE eType;
    };
    constexpr EnemyHash kaxEnemyTypes[] = {
        {0x05E10C30u, ZT_ENEMY_TYPE_GRUNT},     // "Grunt"
        {0xCA7CD4EFu, ZT_ENEMY_TYPE_SNIPER},    // "Sniper"
        {0xA3B09936u, ZT_ENEMY_TYPE_OFFICER},   // "Officer"
        {0x05C1F693u, ZT_ENEMY_TYPE_ELITE},     // "Elite"
        {0x4280FE06u, ZT_ENEMY_TYPE_ROCKET_MAN},
        {0x05E8F0C7u, ZT_ENEMY_TYPE_HEAVY},     // "Heavy"
        {0xA7F4119Fu, ZT_ENEMY_TYPE_RADIO_OPERATOR},
        {0x89F5297Du, ZT_ENEMY_TYPE_ARTILLERY_SPOTTER},
    };
}
}

const char* ZT_ServerEntity_Actor::GetStanceTypeString(int iStance)
{
    using namespace ZT_ServerEntity_Actor_Tables_Local;
    return FindText(g_axActorStanceTypes, iStance);
}

const char* ZT_ServerEntity_Actor::GetAIAimingStateTypeString(int iAimingState)
{
    using namespace ZT_ServerEntity_Actor_Tables_Local;
    return FindText(g_axAIAimingStateTypes, iAimingState);
}

unsigned int ZT_ServerEntity_Actor::GetInteractionBlueprintHash(int iInteractState)
{
    using namespace ZT_ServerEntity_Actor_Tables_Local;
    // Both ends are tested before the subtraction, which would otherwise index outside the table.
    // Kind 14 reads entry 14 - 7 = 7, the first of the second row. Kinds 9 to 11 are in range but
    // hold 0, so 0 means no blueprint in either case.
    if (iInteractState < kiFirstBlueprintInteraction || iInteractState > INTERACT_STATE_LAST)
        return 0;
    return kauInteractionBlueprints[iInteractState - kiFirstBlueprintInteraction];
}

ZT_ENEMY_TYPE ZT_ServerEntity_Actor::FindEnemyType(unsigned int uEnemyTypeHash)
{
    using namespace ZT_ServerEntity_Actor_Tables_Local;
    for (EnemyHash const& xEntry : kaxEnemyTypes)
        if (xEntry.uHash == uEnemyTypeHash)
            return xEntry.eType;
    // A hash missing from the table, 0 included, ends here, so this result alone does not tell a
    // listed type from an unknown one.
    return ZT_ENEMY_TYPE_SPECIAL_VIP;
}
