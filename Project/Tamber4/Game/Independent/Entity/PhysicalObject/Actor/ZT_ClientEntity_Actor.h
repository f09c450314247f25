#pragma once
// ZT_ClientEntity_Actor: the client half of an actor. Placeholder until the
// actor pair is built: only the class-level fall data that the start-up's
// common initialisation fills (nothing yet), and the lookup of what the
// global properties read of a live actor, which finds none (tests install a
// fake). No actor exists yet.
//
// The body-part tables of the body rig (bone numbers 0 to 134) and the
// actor's small enumerations are built.
//
// Threads: IntialiseFallTypesData on the common-initialisation thread; the
// lookup on the main thread; the body-part queries on any thread.
enum ZT_BODY_PART : int;

class ZT_ClientEntity_Actor
{
public:
    // Index into the actor's 18 vocal sound events; 0-8 by priority (lower
    // interrupts higher), 8 and above only for the local player.
    enum ZT_VocalEvent : int
    {
        ZT_VOCALEVENT_DEATH_SUDDEN = 0,
        ZT_VOCALEVENT_DEATH_WHOLEBODY = 1,
        ZT_VOCALEVENT_DEATH = 2,
        ZT_VOCALEVENT_INCAPACITATED = 3,
        ZT_VOCALEVENT_PAIN = 4,
        ZT_VOCALEVENT_OPTICAL_EXIT = 8,
        ZT_VOCALEVENT_OPTICAL_ENTER = 9,
        ZT_VOCALEVENT_EXHALE = 10,
        ZT_VOCALEVENT_HOLD_BREATH = 11,
        ZT_VOCALEVENT_EXERTION = 12,
        ZT_VOCALEVENT_RECOVER = 13,
        ZT_VOCALEVENT_NONE = 18,    // also the table size
    };
    enum ZT_AuralMode : int
    {
        ZT_AURALMODE_NORMAL = 0,
        ZT_AURALMODE_LISTENING = 1,
    };
    // Who asks for the aim direction; the lowest with a usage decides. A
    // value above 3 is ignored by every setter.
    enum AimDirectionRequester : int
    {
        AIM_REQUESTER_MOVE = 0,
        AIM_REQUESTER_RESERVED = 1,
        AIM_REQUESTER_COVER = 2,
        AIM_REQUESTER_STANCE = 3,
        AIM_REQUESTER_COUNT = 4,
    };
    enum AimDirectionUsage : int
    {
        AIM_USAGE_NONE = 0,
        AIM_USAGE_RETURN_TO_BODY = 1,
        AIM_USAGE_TRACK_TARGET = 2,
        AIM_USAGE_HOLD = 3,
        AIM_USAGE_CAMERA_LIMITED = 4,
    };
    enum AimLimitDirection : int
    {
        AIM_LIMIT_ALL = -1,    // setters only
        AIM_LIMIT_UP = 0,
        AIM_LIMIT_DOWN = 1,
        AIM_LIMIT_LEFT = 2,
        AIM_LIMIT_RIGHT = 3,
    };

    // Body part of a bone of the body rig; 18 above 134. With head detail a
    // head bone gives its fine region (13-17), without it 8.
    static ZT_BODY_PART GetBodyPartFromBoneID(int iBone, bool bHeadDetail);
    // Bones listed for parts 0-16 (0 for 17 and above), and the i-th of them
    // (-1 out of range).
    static int GetNumberOfBonesForBodyPart(int iPart);
    static int GetBoneIDFromBodyPartIndex(int iPart, int iIndex);
    // One representative bone of parts 0-12; -1 otherwise.
    static int GetAnyBoneIDFromBodyPart(int iPart);

    // Actions of the control maps that are locked in the level's first area.
    static bool IsInputDisabledInFirstArea(unsigned int uAction);

    // What the global properties read of a live client actor.
    struct PropertyState
    {
        bool bRelocationRequired = false;
        float fHearingLevel = 0.0f;                 // the hearing bar's value
        float fRelocationHearingThreshold = 0.4f;   // 1.0 once the actor is created
        float fHealth = 0.0f;
        unsigned char ucLastKnownPositionState = 0;
    };
    typedef bool (*FindPropertyStateFn)(unsigned int uGuid, PropertyState& rxOut);

    static void IntialiseFallTypesData() {}

    // The state of the live (not destroyed) client actor of that guid;
    // false when there is none.
    static bool FindLivePropertyState(unsigned int uGuid, PropertyState& rxOut)
    {
        return s_pfnFindPropertyStatePlaceholder && s_pfnFindPropertyStatePlaceholder(uGuid, rxOut);
    }
    // Null: no actor.
    static void SetFindPropertyStatePlaceholder(FindPropertyStateFn pfnFind) { s_pfnFindPropertyStatePlaceholder = pfnFind; }

private:
    static inline FindPropertyStateFn s_pfnFindPropertyStatePlaceholder = nullptr;
};
