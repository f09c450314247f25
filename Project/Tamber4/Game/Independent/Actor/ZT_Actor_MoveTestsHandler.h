#pragma once
// ZT_Actor_MoveTestsHandler: an actor's context-move tests (attractors,
// traversal, ledges, ladders, cover, stance). The handler itself is not
// built yet; what is here are its move enumeration with the per-move tables
// (text, sequence hash, traversal state entered), its seven
// activation slots and the traversal-state predicates that other systems
// share.
//
// Threads: any thread; the tables are constant.
class ZT_Actor_MoveTestsHandler
{
public:
    enum ZT_ACTOR_MOVE : int
    {
        MOVE_NONE = 0, MOVE_VAULT, MOVE_MANTLE_ON, MOVE_CLIMB_UP, MOVE_TOP_TO_LEDGE, MOVE_VAULT_TO_LEDGE,
        MOVE_LADDER_TO_LEDGE_LEFT, MOVE_LADDER_TO_LEDGE_RIGHT, MOVE_TO_PRONE, MOVE_TO_STAND, MOVE_TO_CROUCH,
        MOVE_COVER_EMERGE, MOVE_FALL, MOVE_TO_INCAPACITATED, MOVE_RESUSCITATE, MOVE_MOUNT, MOVE_DISMOUNT,
        MOVE_GRAB_BODY, MOVE_PICK_UP_BODY, MOVE_GRABBED, MOVE_PICKED_UP, MOVE_DROP_BODY, MOVE_DROPPED,
        MOVE_PRONE_TURN, MOVE_TURRET_TURN, MOVE_SEARCH_CORPSE, MOVE_USE_CRATE, MOVE_LADDER_ON, MOVE_LADDER_GRAB,
        MOVE_LEDGE_TO_LADDER, MOVE_LADDER_OFF, MOVE_LEAP, MOVE_LADDER_CLIMB, MOVE_MELEE_KILL_BACK,
        MOVE_MELEE_KILL_FRONT, MOVE_DROP_DOWN, MOVE_DEFUSE_TRAP, MOVE_THROW_BODY, MOVE_USE_SNUFFBOX,
        MOVE_MELEE_KILL_CORNER_LEFT, MOVE_MELEE_KILL_CORNER_RIGHT, MOVE_MELEE_KILL_COVER, MOVE_MELEE_KILL_LEDGE,
        MOVE_MELEE_KILL_VAULT_LEDGE, MOVE_SEARCH_CRATE, MOVE_SET_BOOBY_TRAP, MOVE_VAULT_TO_FALL, MOVE_VAULT_LONG,
        MOVE_VAULT_TO_FALL_LONG,
        MOVE_COUNT   // 49
    };

    // Which candidate slot a move request starts.
    enum ActivationType : int
    {
        ACTIVATION_STANCE = 0,
        ACTIVATION_MELEE = 1,
        ACTIVATION_COVER = 2,
        ACTIVATION_BODY = 3,
        ACTIVATION_BODY_THROW = 4,
        ACTIVATION_CONTEXT = 5,
        ACTIVATION_AUTOMATIC = 6,
        ACTIVATION_COUNT = 7
    };

    // Per move, in value order. The move value is also the HUD's action
    // prompt index and the analytics move identifier.
    static const char* const s_aszActorMoveStrings[MOVE_COUNT];
    static const unsigned int s_auMoveSequenceHashes[MOVE_COUNT];      // 0: no sequence of its own
    static const int s_aeTraversalMovementInitialStates[MOVE_COUNT];   // 0: enters none

    // Text of a move, "Unknown" out of range.
    static const char* GetMoveString(int iMove);

    static bool TraversalStateSupportsMelee(int iState);               // 0, 2, 14
    static bool TraversalStateSupportsAttractorUpdate(int iState);     // all but 14
    static bool TraversalStateLocksInputDirection(int iState);         // 2, 14, 17-20
    // Whether going from one traversal state to another must be told to
    // the other machines.
    static bool TraversalStateChangeRequiresMessage(int iFrom, int iTo);
};
