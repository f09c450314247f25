#pragma once
// What the game keeps on a container beyond the engine's: the server half's
// fields (last damage, tag owners, focus, shooting-range timer, designer
// values), their save record and the game's part of the create message, and
// the client half's reading of that part.
//
// Save record body (after the version word and the engine container's
// record; version 1024 written, 1000 to 1024 read): u32 flags, waypoint,
// bullet-camera hash, objective guid; bools synchronise, flag 2, flag 3;
// u32 last attacker, last shot ticket, last damage type; floats focus
// amount, range timer; the first tag owner (bool true, u32 owner, bool
// tagged, bool auto-tagged, when that owner is tagged; else one false byte);
// bool focus complete; u32 last damaging item. Older versions stop early or
// skip fields no longer kept (see ReadBody). A record cut short changes
// nothing.
//
// Create data (after the engine's create data): byte (bit 0 = flag bit 3,
// bit 1 = flag bit 4); u32 bullet-camera hash; u32 objective guid; bools
// synchronise, flag 2, flag 3; bool has-tag-owner and, when true, u32 owner,
// bool tagged, bool auto-tagged (the lowest guid's entry); bool flag bit 0
// (externally controllable); bool focus complete.
#include <cstdint>

class Tolva_Chunk_Stream;
class Tolva_RecordReader;

// Who tagged a container: at most eight owners, kept sorted by guid. A ninth
// owner is not taken.
class ZT_ContainerTagOwners
{
public:
    static constexpr unsigned int kuCapacity = 8;
    struct TagStatus
    {
        bool bTagged = false;
        bool bAutoTagged = false;
    };
    struct Entry
    {
        unsigned int uOwner = 999;
        TagStatus xStatus;
    };

    bool IsTagged(unsigned int uOwner) const;
    bool IsAutoTagged(unsigned int uOwner) const;
    // A new owner's entry: tagged = the value, auto-tagged false.
    void SetIsTagged(unsigned int uOwner, bool bValue);
    // A new owner's entry: tagged true, auto-tagged = the value.
    void SetIsAutoTagged(unsigned int uOwner, bool bValue);
    bool HasBeenTagged() const;
    void Remove(unsigned int uOwner);
    void Clear() { m_uCount = 0; }

    unsigned int GetCount() const { return m_uCount; }
    Entry const* GetFirst() const { return m_uCount ? &m_axEntries[0] : nullptr; }
    // The entry, or null (a full table leaves a new owner out).
    Entry* FindOrInsert(unsigned int uOwner, TagStatus const& rxNew);

private:
    Entry const* Find(unsigned int uOwner) const;

    Entry m_axEntries[kuCapacity];
    unsigned int m_uCount = 0;
};

struct ZT_ServerContainer_GameState
{
    static constexpr unsigned int kuRecordVersion = 1024;
    static constexpr unsigned int kuOldestRecordVersion = 1000;
    static constexpr unsigned int kuNoWaypoint = 0xFFFF;
    static constexpr unsigned int kuForcingStateHash = 0x766B9619u;
    enum : unsigned int
    {
        kuFlagExternallyControllable = 1u << 0,
        kuFlagPartStateChanged = 1u << 1,
        kuFlagMoveTestA = 1u << 3,
        kuFlagMoveTestB = 1u << 4,
        kuFlagReserved6 = 1u << 6,
        kuFlagReserved7 = 1u << 7,
    };

    bool bCanBeSaved = true;
    unsigned int uLastAttacker = 999;
    unsigned int uLastShotTicket = 0;
    unsigned int uLastDamageType = 0;
    unsigned int uLastDamagingItem = 0;
    unsigned int uWaypoint = kuNoWaypoint;
    ZT_ContainerTagOwners xTags;
    float fFocusAmount = 0.0f;
    bool bFocusComplete = false;
    unsigned int uBulletCamHash = 0;
    bool bBulletCamSync = false;
    bool bDesignerFlag2 = false;
    bool bDesignerFlag3 = false;
    bool bForcedStatistics = false;
    unsigned int uObjectiveGuid = 0;
    unsigned int uFlags = 0;
    float fRangeTimer = 0.0f;

    static bool IsKnownRecordVersion(unsigned int uVersion)
    {
        return uVersion >= kuOldestRecordVersion && uVersion <= kuRecordVersion;
    }
    // The last attacker is the player behind the damage when there is one.
    void SetLastDamage(unsigned int uAttacker, unsigned int uOwner, unsigned int uShotTicket, unsigned int uDamageType,
                       unsigned int uItem);

    // A new state: the range's active state starts the timer, the forcing
    // state of a type-5 container forces statistics (timer untouched), any
    // other state stops the timer.
    void OnStateChange(unsigned int uStateHash, unsigned int uRangeActiveState, float fRangeTargetTime, bool bForcingType);
    // The frame's time off the range timer (not on the practice range).
    void TickRangeTimer(float fGameTime, unsigned int uRangeType);

    void WriteBody(Tolva_Chunk_Stream& rxStream) const;
    // The fields of a record of version uVersion (a known one), read into a
    // copy and taken only when every field the version holds arrived.
    bool ReadBody(Tolva_Chunk_Stream& rxStream, unsigned int uVersion);
    void WriteCreateData(Tolva_Chunk_Stream& rxStream) const;

private:
    bool ReadBodyFields(Tolva_RecordReader& rxIn, unsigned int v);
    bool ReadBodyTail(Tolva_RecordReader& rxIn, unsigned int v);
};

// The game's part of the create message as the client half reads it.
struct ZT_ClientContainer_CreateData
{
    enum : unsigned char
    {
        kucTagByteBit0 = 1u << 0,
        kucTagByteTagged = 1u << 1,
        kucTagByteAutoTagged = 1u << 2,
        kucTagByteBit4 = 1u << 4,
    };
    bool bMoveTestA = false;
    bool bMoveTestB = false;
    unsigned int uBulletCamHash = 0;
    unsigned int uObjectiveGuid = 0;
    bool bBulletCamSync = false;
    bool bDesignerFlag2 = false;
    bool bDesignerFlag3 = false;
    bool bHasTagOwner = false;
    unsigned int uTagOwner = 999;
    unsigned char ucTagByte = 0;

    // False, with the fields untouched, when the data is cut short.
    bool Read(Tolva_Chunk_Stream& rxStream);
};

// The game's fields of a mesh part definition, after the engine's mesh
// record (version 1004 written): u32 skin-effect hash; bools tag-driven,
// skin-effect trigger, ignore flagged line of sight, left out of the
// line-of-sight box, respects material overrides. Up to 1000 only the
// line-of-sight flag was kept, 1001 added the hash and the trigger, 1002
// tag-driven, 1003 left-out-of-box, 1004 the material overrides.
struct ZT_ContainerMesh_GameFields
{
    static constexpr unsigned int kuRecordVersion = 1004;
    unsigned int uSkinEffectHash = 0;
    bool bTagDriven = false;
    bool bSkinEffectTrigger = false;
    bool bIgnoreFlaggedLOS = false;
    bool bLeftOutOfLOSBox = false;
    bool bRespectsMaterialOverrides = false;

    void Write(Tolva_Chunk_Stream& rxStream) const;
    // False, with the fields untouched, when the record is cut short.
    bool Read(Tolva_Chunk_Stream& rxStream, unsigned int uVersion);
};

// Tag or untag (0x80C3, 36 bytes): word 0 the container, word 1 the owner,
// the flag byte at 32 (bit 0 tag, bit 5 automatic).
struct ZT_ContainerTagMessage
{
    static constexpr unsigned int kuSize = 36;
    static constexpr unsigned int kuFlagOffset = 32;
    static constexpr unsigned char kucFlagTag = 1u << 0;
    static constexpr unsigned char kucFlagAutomatic = 1u << 5;
    unsigned int uContainer = 0;
    unsigned int uOwner = 999;
    unsigned char ucFlags = 0;

    void Pack(unsigned char (&aucOut)[kuSize]) const;
    // False (a console line names the size) for a shorter payload.
    bool Unpack(void const* pData, unsigned int uSize);
};

// The focus-information reply (0x80C5, 16 bytes): the request's first 12
// bytes (0x80C4), then the focus amount. False (with a console line) for a
// request shorter than 12 bytes.
bool ZT_ContainerFocusReply(void const* pRequest, unsigned int uSize, float fFocusAmount, unsigned char (&aucOut)[16]);

// Shooting-range scoring of a container's damage.
namespace ZT_ContainerRange
{
constexpr unsigned int kuNoRange = 4;
constexpr unsigned int kuPracticeRange = 3;
// The range category of an item type: bits 14 to 21 of its flag word.
inline unsigned int CategoryFromItemFlags(unsigned int uFlags) { return (uFlags >> 14) & 0xFFu; }
// Ranges 0 to 2 take only their own category, the practice range every one,
// others none.
bool AcceptsCategory(unsigned int uRangeType, unsigned int uCategory);

enum class ShotVerdict
{
    Accepted,
    WrongCategory,
    Expired,
    RepeatedShot,
};
// The range filter of a shot at a container (every shot is accepted while no
// range runs).
ShotVerdict FilterShot(unsigned int uRangeType, unsigned int uCategory, float fTimer, unsigned int uShotTicket,
                       unsigned int uLastShotTicket);

struct ScoreTuning
{
    float fMultiplier = 1.0f;
    float fTargetTime = 0.0f;
    float fMinTimeBonus = 0.0f;
    float fMaxTimeBonus = 0.0f;
};
// multiplier x (timer / target time x (max - min) + min) x base, truncated,
// times iMultiple when above 0, kept to 16 bits; 0 for a base below 1. A
// target time that is not above 0 gives no time bonus (the minimum only).
unsigned int Score(int iBaseScore, float fTimer, ScoreTuning const& rxTuning, int iMultiple);
} // namespace ZT_ContainerRange
