/*
 * Turns actor enumeration values into debug text and sorts traversal states, cover states, melee
 * types and attractor hashes into groups. The text functions share one bounds-checked lookup over
 * constant tables, so a bad number never indexes outside them. The traversal groups are bit masks
 * tested through InSet, while the other groups compare values directly. No call changes any state,
 * so order does not matter.
 */
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_Actor_Enums.h"

const char* const ZT_Enum_Wrapper_Data::s_aszZTMovementSpeedStrings[4] = {"Idle", "Walk", "Run", "Sprint"};

// The position is the enum value. Too many texts fail to compile, but too few leave null pointers
// at the end, which the lookup would return as they are.
const char* const ZT_Enum_Wrapper_Data::s_aszZTAnimLayerMeleeType[ZT_MELEE_COUNT] = {
    "UNSET", "Front", "Back", "Fail", "Corner Left", "Corner Right",
    "Cover", "Ledge", "Vault Ledge", "Foliage", "Prone", "Cylinder Ladder"};

const char* const ZT_Enum_Wrapper_Data::s_aszZTLadderType[2] = {"Cylinder", "Tilted"};

// MeleeTypeString reads the wrapper's table, not this one, so a new melee type needs its text in
// both.
const char* const g_aszMeleeType[ZT_MELEE_COUNT] = {
    "**UnSet**", "Front", "Back", "Fail", "Corner Left", "Corner Right",
    "Cover", "Ledge", "Vault Ledge", "Foliage", "Prone", "Cylinder Ladder"};

namespace ZT_Actor_Enums_Local
{
namespace
{
    // N is deduced from the array itself, so the bound follows the table's size. With the four
    // speed texts, 3 gives "Sprint" while 4 and -1 give "Unknown".
    template <int N>
    const char* TableText(const char* const (&aszTable)[N], int iValue)
    {
        return iValue >= 0 && iValue < N ? aszTable[iValue] : "Unknown";
    }
}
}

const char* ZT_Actor_Enums::MovementSpeedString(int iValue)
{
    using namespace ZT_Actor_Enums_Local;
    return TableText(ZT_Enum_Wrapper_Data::s_aszZTMovementSpeedStrings, iValue);
}

const char* ZT_Actor_Enums::MeleeTypeString(int iValue)
{
    using namespace ZT_Actor_Enums_Local;
    return TableText(ZT_Enum_Wrapper_Data::s_aszZTAnimLayerMeleeType, iValue);
}

const char* ZT_Actor_Enums::LadderTypeString(int iValue)
{
    using namespace ZT_Actor_Enums_Local;
    return TableText(ZT_Enum_Wrapper_Data::s_aszZTLadderType, iValue);
}

bool ZT_Actor_Enums::IsTraversalEntry(int iState)
{
    // Bit n stands for state n: state 6 finds its bit set, state 5 does not.
    return InSet((1u << 1) | (1u << 4) | (1u << 6) | (1u << 13) | (1u << 16) | (1u << 17) | (1u << 18) | (1u << 19), iState);
}

bool ZT_Actor_Enums::IsAtEndOfCover(int iCoverState)
{
    return iCoverState == COVER_STATE_END_RIGHT || iCoverState == COVER_STATE_END_LEFT;
}

bool ZT_Actor_Enums::IsVaultLikeTraversal(int iState)
{
    // State 6 is in the entry mask too, so both predicates are true for it.
    return InSet((1u << 5) | (1u << 6) | (1u << 7) | (1u << 21) | (1u << 22) | (1u << 23), iState);
}

bool ZT_Actor_Enums::IsTraversalMeleeType(int iMeleeType)
{
    return iMeleeType == ZT_MELEE_LEDGE || iMeleeType == ZT_MELEE_VAULT_LEDGE || iMeleeType == ZT_MELEE_CYLINDER_LADDER;
}

ZT_LADDER_TYPE ZT_Actor_Enums::GetLadderTypeFromEnvHook(unsigned int uTypeHash)
{
    // Cylinder is also the answer for hashes that are no ladder at all, such as a ledge's;
    // IsEnvHookLadder tells those apart.
    return uTypeHash == ZT_AttractorKind::kuTiltedLadder ? ZT_LADDER_TILTED : ZT_LADDER_CYLINDER;
}

bool ZT_Actor_Enums::IsEnvHookLadder(unsigned int uTypeHash)
{
    return uTypeHash == ZT_AttractorKind::kuLadder || uTypeHash == ZT_AttractorKind::kuCylinderLadder ||
           uTypeHash == ZT_AttractorKind::kuTiltedLadder;
}

bool ZT_Actor_Enums::IsEnvHookLedge(unsigned int uTypeHash)
{
    return uTypeHash == ZT_AttractorKind::kuLedge || uTypeHash == ZT_AttractorKind::kuVaultLedge ||
           uTypeHash == ZT_AttractorKind::kuHangLedge;
}
