#pragma once
// ZT_Actor_Enums: the small enumerations that the actor's halves, its
// handlers and its messages share (stance, aiming, speed, traversal, cover,
// carry, passenger, interaction, body part, melee, ladder, enemy type,
// animation flags), with their debug texts and the predicates over them.
// Values are stored as 32-bit integers unless a message or record gives a
// narrower field; the numbers are a wire and save format: never renumber.
//
// Threads: any thread; the tables are constant.

enum ZT_ActorStance : int
{
    ZT_ACTORSTANCE_CROUCHING = 0,
    ZT_ACTORSTANCE_PRONE = 1,
    ZT_ACTORSTANCE_STANDING = 2,
    ZT_ACTORSTANCE_INCAPACITATED = 3,
    ZT_ACTORSTANCE_NOCHANGE = 4,    // requests only: the stance stays; never stored
};

enum ZT_EAIMINGSTATE : int
{
    ZT_AIMINGSTATE_NONE = 0,
    ZT_AIMINGSTATE_FROM_HIP = 1,
    ZT_AIMINGSTATE_WITHOUT_OPTICAL = 2,
    ZT_AIMINGSTATE_WITH_OPTICAL = 3,
};

enum ZT_MovementSpeed : int
{
    ZT_MOVEMENTSPEED_IDLE = 0,
    ZT_MOVEMENTSPEED_WALK = 1,
    ZT_MOVEMENTSPEED_RUN = 2,
    ZT_MOVEMENTSPEED_SPRINT = 3,
};

enum ZT_ACTOR_OBSTACLETRAVERSAL_MOVEMENTSTATE : int
{
    OBSTACLETRAVERSAL_NONE = 0,
    OBSTACLETRAVERSAL_CLIMB_ENTRY = 1,
    OBSTACLETRAVERSAL_HANGING = 2,
    OBSTACLETRAVERSAL_CLIMB_UP = 3,
    OBSTACLETRAVERSAL_TOP_TO_LEDGE = 4,
    OBSTACLETRAVERSAL_CLIMB_UP_VAULT_LEDGE = 5,
    OBSTACLETRAVERSAL_VAULT_TO_LEDGE = 6,
    OBSTACLETRAVERSAL_VAULT = 7,
    OBSTACLETRAVERSAL_DROP = 8,
    OBSTACLETRAVERSAL_MANTLE = 9,
    OBSTACLETRAVERSAL_LEAP = 10,
    OBSTACLETRAVERSAL_FALLING = 11,
    OBSTACLETRAVERSAL_IMPACT = 12,
    OBSTACLETRAVERSAL_LADDER_ON = 13,
    OBSTACLETRAVERSAL_ON_LADDER = 14,
    OBSTACLETRAVERSAL_LADDER_OFF = 15,
    OBSTACLETRAVERSAL_LADDER_GRAB = 16,
    OBSTACLETRAVERSAL_LEDGE_TO_LADDER = 17,
    OBSTACLETRAVERSAL_LADDER_TO_LEDGE_LEFT = 18,
    OBSTACLETRAVERSAL_LADDER_TO_LEDGE_RIGHT = 19,
    OBSTACLETRAVERSAL_MELEE = 20,
    OBSTACLETRAVERSAL_VAULT_TO_FALL = 21,
    OBSTACLETRAVERSAL_VAULT_LONG = 22,
    OBSTACLETRAVERSAL_VAULT_TO_FALL_LONG = 23,
    OBSTACLETRAVERSAL_COUNT = 24,
};

enum ZT_CoverState : int
{
    COVER_STATE_NONE = 0,
    COVER_STATE_END_RIGHT = 1,
    COVER_STATE_END_LEFT = 2,
    COVER_STATE_LOW = 3,
    COVER_STATE_HIGH_FACING_LEFT = 4,
    COVER_STATE_HIGH_FACING_RIGHT = 5,
};

enum ZT_CarryState : int
{
    ZT_CARRYSTATE_GRABBED = 0,
    ZT_CARRYSTATE_LIFTING = 1,
    ZT_CARRYSTATE_CARRIED = 2,
    ZT_CARRYSTATE_DROPPED = 3,
    ZT_CARRYSTATE_NONE = 4,
};

enum ZT_PASSENGER_STATE : int
{
    ZT_PASSENGER_STATE_NONE = 0,
    ZT_PASSENGER_STATE_MOVING = 1,
    ZT_PASSENGER_STATE_FLAGGED = 2,
    ZT_PASSENGER_STATE_DISMOUNTING = 3,
    ZT_PASSENGER_STATE_BACKFIRING = 4,
};

// 1-6 are client-side states, 9-11 carry no container marker, 14-38 are
// generic container interactions (each with its own blueprint).
enum ZT_ACTOR_INTERACT_STATE : int
{
    INTERACT_STATE_NONE = 0,
    INTERACT_STATE_PLACE_CHARGE = 7,
    INTERACT_STATE_PLACE_CHARGE_ARMED_TARGET = 8,
    INTERACT_STATE_PLACE_CHARGE_LOW = 12,
    INTERACT_STATE_PLACE_CHARGE_ARMED_TARGET_LOW = 13,
    INTERACT_STATE_LAST = 38,
};

enum ZT_BODY_PART : int
{
    BODY_PART_RIGHT_LEG = 0,
    BODY_PART_RIGHT_LOWERLEG = 1,
    BODY_PART_LEFT_LEG = 2,
    BODY_PART_LEFT_LOWERLEG = 3,
    BODY_PART_RIGHT_ARM = 4,
    BODY_PART_RIGHT_LOWERARM = 5,
    BODY_PART_LEFT_ARM = 6,
    BODY_PART_LEFT_LOWERARM = 7,
    BODY_PART_HEAD = 8,
    BODY_PART_TORSO = 9,
    BODY_PART_UNMAPPED = 10,
    BODY_PART_BUTT = 11,
    BODY_PART_CHEST = 12,
    BODY_PART_HEAD_FRONT_TOP_LEFT = 13,
    BODY_PART_HEAD_FRONT_TOP_RIGHT = 14,
    BODY_PART_HEAD_FRONT_BOTTOM_LEFT = 15,
    BODY_PART_HEAD_FRONT_BOTTOM_RIGHT = 16,
    BODY_PART_HEAD_OTHER = 17,
    BODY_PART_NONE = 18,    // also the count of parts
};

enum ZT_ACTOR_MELEE_TYPE : int
{
    ZT_MELEE_UNSET = 0,
    ZT_MELEE_FRONT = 1,
    ZT_MELEE_BACK = 2,
    ZT_MELEE_FAIL = 3,
    ZT_MELEE_CORNER_LEFT = 4,
    ZT_MELEE_CORNER_RIGHT = 5,
    ZT_MELEE_COVER = 6,
    ZT_MELEE_LEDGE = 7,
    ZT_MELEE_VAULT_LEDGE = 8,
    ZT_MELEE_FOLIAGE = 9,
    ZT_MELEE_PRONE = 10,
    ZT_MELEE_CYLINDER_LADDER = 11,
    ZT_MELEE_COUNT = 12,
};

enum ZT_LADDER_TYPE : int
{
    ZT_LADDER_CYLINDER = 0,
    ZT_LADDER_TILTED = 1,
};

// The values the server actor gives from a blueprint's enemy-type hash
// (the statistics tracker's enemy list names every value).
enum ZT_ENEMY_TYPE : int
{
    ZT_ENEMY_TYPE_GRUNT = 0,
    ZT_ENEMY_TYPE_SNIPER = 1,
    ZT_ENEMY_TYPE_OFFICER = 2,
    ZT_ENEMY_TYPE_ELITE = 3,
    ZT_ENEMY_TYPE_ROCKET_MAN = 4,
    ZT_ENEMY_TYPE_HEAVY = 5,
    ZT_ENEMY_TYPE_SPECIAL_VIP = 12,
    ZT_ENEMY_TYPE_RADIO_OPERATOR = 13,
    ZT_ENEMY_TYPE_ARTILLERY_SPOTTER = 14,
};

// Animation flags: one bit per flag index of the animation system. Only the
// bits that code reacts to are named.
enum ZT_ANIMFLAG : unsigned long long
{
    ZT_ANIMFLAG_FOOTSTEP_0 = 1ull << 0,
    ZT_ANIMFLAG_FOOTSTEP_1 = 1ull << 1,
    ZT_ANIMFLAG_FOOTSTEP_2 = 1ull << 2,
    ZT_ANIMFLAG_FOOTSTEP_3 = 1ull << 3,
    ZT_ANIMFLAG_FOOTSTEPS = 0xFull,
    ZT_ANIMFLAG_DEATH_RAGDOLL = 1ull << 6,
    ZT_ANIMFLAG_SWAP_ITEM = 1ull << 7,
    ZT_ANIMFLAG_UNSTOW = 1ull << 8,
    ZT_ANIMFLAG_INTERACT = 1ull << 9,
    ZT_ANIMFLAG_RAGDOLL_PENDING = 1ull << 11,
    ZT_ANIMFLAG_PEEK = 1ull << 12,
    ZT_ANIMFLAG_STOW = 1ull << 13,
    ZT_ANIMFLAG_BUSY = 1ull << 14,
    ZT_ANIMFLAG_SEQUENCE_CONTINUE = 1ull << 15,
    ZT_ANIMFLAG_EJECT_CASING = 1ull << 16,
    ZT_ANIMFLAG_CHAMBER = 1ull << 17,
    ZT_ANIMFLAG_ROUND_LOADED = 1ull << 21,
    ZT_ANIMFLAG_MELEE_STRIKE = 1ull << 22,
    ZT_ANIMFLAG_ATTACH = 1ull << 24,
    ZT_ANIMFLAG_LADDER_RUNG = 1ull << 25,
    ZT_ANIMFLAG_FIREARM_READY = 1ull << 26,
    ZT_ANIMFLAG_RELEASE = 1ull << 27,
    ZT_ANIMFLAG_NO_LEG_IK = 1ull << 30,
    ZT_ANIMFLAG_GO_RAGDOLL = 1ull << 31,
    ZT_ANIMFLAG_TRAVERSAL_DAMAGE = 1ull << 32,
    ZT_ANIMFLAG_BACKFIRE_START = 1ull << 35,
    ZT_ANIMFLAG_BACKFIRE_STOP = 1ull << 36,
    ZT_ANIMFLAG_END_MELEE_CAMERA = 1ull << 39,
    ZT_ANIMFLAG_ITEM_HIDDEN = 1ull << 40,
    ZT_ANIMFLAG_SHAKE_1 = 1ull << 41,
    ZT_ANIMFLAG_SHAKE_2 = 1ull << 42,
    ZT_ANIMFLAG_SHAKE_3 = 1ull << 43,
    ZT_ANIMFLAG_SHAKE_4 = 1ull << 44,
};

// Attractor type hashes that the traversal and ladder code recognise.
namespace ZT_AttractorKind
{
    inline constexpr unsigned int kuLadder = 0xBDD14422u;           // "Ladder"
    inline constexpr unsigned int kuCylinderLadder = 0xCBA567ACu;   // "Cylinder Ladder"
    inline constexpr unsigned int kuTiltedLadder = 0x2A8C70A6u;
    inline constexpr unsigned int kuLedge = 0x06215829u;            // "Ledge"
    inline constexpr unsigned int kuVaultLedge = 0xFC9330BBu;       // "Vault Ledge"
    inline constexpr unsigned int kuHangLedge = 0x8A10138Du;        // hung from like "Ledge", never leapt from
    inline constexpr unsigned int kuVault = 0x06ACB232u;            // "Vault"
    inline constexpr unsigned int kuLeap = 0x00329F68u;             // "Leap": first filter only
    inline constexpr unsigned int kuIgnored = 0x81F6DAF3u;          // ignored by the traversal search
}

// Texts of the game's enumeration wrappers (debug tables, in value order).
struct ZT_Enum_Wrapper_Data
{
    static const char* const s_aszZTMovementSpeedStrings[4];
    static const char* const s_aszZTAnimLayerMeleeType[ZT_MELEE_COUNT];
    static const char* const s_aszZTLadderType[2];
};
// The second melee table: as the wrapper's, but value 0 reads "**UnSet**".
extern const char* const g_aszMeleeType[ZT_MELEE_COUNT];

namespace ZT_Actor_Enums
{
    // Whether a value 0 to 31 is in a set given as a bit mask.
    constexpr bool InSet(unsigned int uMask, int iValue)
    {
        return iValue >= 0 && iValue < 32 && ((uMask >> iValue) & 1u) != 0;
    }

    // Table text of an in-range value, else "Unknown".
    const char* MovementSpeedString(int iValue);
    const char* MeleeTypeString(int iValue);
    const char* LadderTypeString(int iValue);

    // Traversal states the client actor counts as an entry (1, 4, 6, 13, 16-19).
    bool IsTraversalEntry(int iState);
    // At either end of a cover (1, 2).
    bool IsAtEndOfCover(int iCoverState);
    // Vault-like states (5, 6, 7, 21, 22, 23): a reload is cut short.
    bool IsVaultLikeTraversal(int iState);
    // Melee types that play as a traversal melee while a sequence runs (7, 8, 11).
    bool IsTraversalMeleeType(int iMeleeType);

    // 1 for the tilted-ladder attractor kind, 0 for anything else.
    ZT_LADDER_TYPE GetLadderTypeFromEnvHook(unsigned int uTypeHash);
    // The three ladder attractor kinds.
    bool IsEnvHookLadder(unsigned int uTypeHash);
    // The three ledge kinds ("Ledge", "Vault Ledge" and the hang-only ledge).
    bool IsEnvHookLedge(unsigned int uTypeHash);

    // The aiming state that a request carrying one "aiming" flag stands for.
    inline ZT_EAIMINGSTATE AimingStateFromFlag(bool bAiming) { return bAiming ? ZT_AIMINGSTATE_WITHOUT_OPTICAL : ZT_AIMINGSTATE_NONE; }
}
