/*
 * Maps a move to its name, its sequence hash and the traversal state it starts in, and answers
 * yes-or-no questions about traversal states. The three tables share one index, the move's number,
 * so a new move needs its entry at the same place in each of them. The state functions work on
 * plain state numbers and keep nothing between calls.
 */
#include "Project/Tamber4/Game/Independent/Actor/ZT_Actor_MoveTestsHandler.h"

#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_Actor_Enums.h"

typedef ZT_Actor_MoveTestsHandler Handler;

const char* const Handler::s_aszActorMoveStrings[MOVE_COUNT] = {
    "None", "Vault", "MantleOn", "ClimbUp", "TopToLedge", "VaultToLedge", "LadderToLedgeLeft",
    "LadderToLedgeRight", "ToProne", "ToStand", "ToCrouch", "CoverEmerge", "Fall", "ToIncapacitated",
    "Resuscitate", "Mount", "Dismount", "GrabBody", "PickUpBody", "Grabbed", "PickedUp", "DropBody",
    "Dropped", "ProneTurn", "TurretTurn", "SearchCorpse", "UseCrate", "LadderOn", "LadderGrab",
    "LedgeToLadder", "LadderOff", "Leap", "LadderClimb", "MeleeKillBack", "MeleeKillFront", "DropDown",
    "DefuseTrap", "ThrowBody", "UseSnuffbox", "MeleeKillCornerLeft", "MeleeKillCornerRight",
    "MeleeKillCover", "MeleeKillLedge", "MeleeKillVaultLedge", "SearchCrate", "SetBoobyTrap",
    "VaultToFall", "VaultLong", "VaultToFallLong"};

// Moves may share a hash, so a hash can't be turned back into one move: 1 and 46 to 48 have the
// same value, as do 21 and 37. The entry at 35 differs from those last two only in its middle
// digits.
const unsigned int Handler::s_auMoveSequenceHashes[MOVE_COUNT] = {
    0, 0xB65A7044u, 0xF4009B20u, 0xAE857DA2u, 0, 0, 0, 0, 0, 0,                   // 0-9
    0, 0xF8931F21u, 0, 0, 0, 0x230449BBu, 0, 0xF0D26E9Cu, 0, 0,                  // 10-19
    0, 0xD1D809BFu, 0, 0, 0, 0x0D9946E4u, 0x0D9946E4u, 0x7A2A822Fu, 0, 0,          // 20-29
    0xCB25C31Fu, 0x3FABD716u, 0x981B3065u, 0x376BEB7Eu, 0x376BEB7Eu, 0xD1D8F4BFu,  // 30-35
    0x327A1CD7u, 0xD1D809BFu, 0x0D9946E4u, 0x376BEB7Eu, 0x376BEB7Eu, 0x376BEB7Eu,     // 36-41
    0x376BEB7Eu, 0x376BEB7Eu, 0x0D9946E4u, 0x0D9946E4u, 0xB65A7044u, 0xB65A7044u,    // 42-47
    0xB65A7044u};                                                                  // 48

// For example, Fall (12) starts in state 11 and Leap (31) in state 10. States 2, 14 and 20 start
// no move here.
const int Handler::s_aeTraversalMovementInitialStates[MOVE_COUNT] = {
    0, 7, 9, 1, 4, 6, 18, 19, 0, 0,     // 0-9
    0, 0, 11, 0, 0, 0, 0, 0, 0, 0,      // 10-19
    0, 0, 0, 0, 0, 0, 0, 13, 16, 17,    // 20-29
    15, 10, 0, 0, 0, 0, 0, 0, 0, 0,     // 30-39
    0, 0, 0, 0, 0, 0, 21, 22, 23};      // 40-48

const char* Handler::GetMoveString(int iMove)
{
    // Both ends are checked before indexing, so a negative move or MOVE_COUNT itself gives
    // "Unknown".
    return iMove >= 0 && iMove < MOVE_COUNT ? s_aszActorMoveStrings[iMove] : "Unknown";
}

bool Handler::TraversalStateSupportsMelee(int iState)
{
    return iState == 0 || iState == 2 || iState == 14;
}

bool Handler::TraversalStateSupportsAttractorUpdate(int iState)
{
    return iState != 14;
}

bool Handler::TraversalStateLocksInputDirection(int iState)
{
    return ZT_Actor_Enums::InSet((1u << 2) | (1u << 14) | (1u << 17) | (1u << 18) | (1u << 19) | (1u << 20), iState);
}

// The pair decides, not the new state alone: 14 to 18 is true, 2 to 18 is false. From 0 the answer
// is true even when iTo is 0.
bool Handler::TraversalStateChangeRequiresMessage(int iFrom, int iTo)
{
    // Leaving "none", or entering a state that starts a move of its own.
    if (iFrom == 0 || ZT_Actor_Enums::InSet((1u << 1) | (1u << 4) | (1u << 6) | (1u << 7) | (1u << 9) | (1u << 10) | (1u << 13) |
                                (1u << 21) | (1u << 22) | (1u << 23), iTo))
        return true;
    if (iFrom == 10 || iFrom == 11)
        return iTo == 16;
    if (iFrom == 2)
        return iTo == 17 || iTo == 20;
    if (iFrom == 14)
        return iTo == 15 || iTo == 18 || iTo == 19 || iTo == 20;
    return false;
}
