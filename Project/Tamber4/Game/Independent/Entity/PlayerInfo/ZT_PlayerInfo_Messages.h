#pragma once
// The player info's messages: the placed-explosive timer, the client update
// (168, 80 bytes, replicated field by field) and the client create (169,
// 496 bytes, sent whole).
//
// Threads: main thread; the update payload is also filled on the worker pool
// (FillThreadedClientUpdateMessage).
#include "Tolva/Independent/Core/Tolva_Vector.h"

#include <cstddef>
#include <cstdint>

class ZT_ServerEntity_PlayerInfo;
class ZT_ClientEntity_PlayerInfo;

// One placed explosive with a fuse (24 bytes in messages and lists).
struct ZT_SatchelTimer
{
    static constexpr float kfRemoved = -1.0f;

    // Takes the next id of the global counter.
    ZT_SatchelTimer();

    float m_fTime = 0.0f;
    uint32_t m_uTarget = 999;
    uint32_t m_uID = 0;
    Tolva_Vector_3 m_xPosition;

    static inline uint32_t s_uNextID = 0;   // uZT_SATCHELTIMER_ID
};
static_assert(sizeof(ZT_SatchelTimer) == 24);

// Payload of engine message 168.
struct ZT_PlayerInfo_UpdatePayload
{
    uint32_t m_uPuppetGuid = 999;
    uint8_t m_ucAccuracy = 0;
    uint8_t m_ucPad = 0;
    uint16_t m_usKills = 0;
    uint16_t m_usUnseenKills = 0;
    uint16_t m_usHeadShots = 0;
    uint16_t m_usExplosiveKills = 0;
    uint16_t m_usPlayTime = 0;
    uint32_t m_uXP = 0;
    float m_fLongestAttackDistance = 0.0f;
    uint32_t m_uFlags = 0;
    uint32_t m_uMovieID = 0;
    float m_fPuppetChangeTime = 0.0f;
    Tolva_Vector_3 m_xLastKnownPosition;
    float m_fHealthLost = 0.0f;
    int32_t m_iDetectionFirst = 0;
    int32_t m_iDetectionLevel = 0;
    float m_fDetectionFraction = 0.0f;
    float m_fFocusSkill = 1.0f;
    float m_fLowestSniperTimer = 1.0f;
    uint32_t m_uAcquiringSniper = 999;
    uint32_t m_uCharacterSkin = 0;
};
static_assert(sizeof(ZT_PlayerInfo_UpdatePayload) == 80);
static_assert(offsetof(ZT_PlayerInfo_UpdatePayload, m_usPlayTime) == 14);
static_assert(offsetof(ZT_PlayerInfo_UpdatePayload, m_uFlags) == 24);
static_assert(offsetof(ZT_PlayerInfo_UpdatePayload, m_xLastKnownPosition) == 36);
static_assert(offsetof(ZT_PlayerInfo_UpdatePayload, m_fFocusSkill) == 64);
static_assert(offsetof(ZT_PlayerInfo_UpdatePayload, m_uCharacterSkin) == 76);

class ZT_Message_PlayerInfo_ClientUpdate
{
public:
    static constexpr unsigned short kusMsgID = 168;
    static constexpr unsigned int kuPayloadSize = 80;
    static constexpr unsigned int kuMaxPlayTime = 65535;

    enum Flag : uint32_t
    {
        FLAG_READY_TO_SPAWN = 1u << 0,
        FLAG_PAUSED = 1u << 1,
        FLAG_CHECKPOINT_SAVE_EXISTS = 1u << 2,
        FLAG_MOVIE_PAUSE = 1u << 3,
        FLAG_READY_TO_RESUME = 1u << 4,
        FLAG_RELOCATION_CLEAR = 1u << 5,
        FLAG_SEEN = 1u << 6,
        FLAG_RELOCATION_REQUIRED = 1u << 7,
        FLAG_HAS_SPAWNED = 1u << 8,
        FLAG_HEALING_ITEM_USED = 1u << 9,
    };

    // The replicated layout of 168 for the class; false for another message.
    static bool RegisterFields(unsigned short usMsgID, unsigned short usClassID);
    // Whole seconds, at most 65535.
    static void SetCurrentPlayTime(ZT_PlayerInfo_UpdatePayload& rxPayload, float fSeconds);
};

// Payload of engine message 169.
struct ZT_PlayerInfo_CreatePayload
{
    static constexpr unsigned int kuNameChars = 33;
    static constexpr unsigned int kuTimers = 10;
    static constexpr unsigned int kuSpecialItems = 4;

    ZT_PlayerInfo_UpdatePayload m_xUpdate;
    uint32_t m_auName[kuNameChars] = {};
    uint32_t m_uTeam = 2;
    uint32_t m_uSlot = 0;
    uint8_t m_ucHasSpawned = 0;
    uint8_t m_aucPad0[3] = {};
    uint32_t m_uPriorityObjective = 999;
    uint8_t m_aucSkills[6] = {};
    uint8_t m_aucPad1[2] = {};
    ZT_SatchelTimer m_axTimers[kuTimers];
    uint32_t m_uTimerCount = 0;
    uint32_t m_auSpecialItems[kuSpecialItems] = {};
};
static_assert(sizeof(ZT_PlayerInfo_CreatePayload) == 496);
static_assert(offsetof(ZT_PlayerInfo_CreatePayload, m_uTeam) == 212);
static_assert(offsetof(ZT_PlayerInfo_CreatePayload, m_aucSkills) == 228);
static_assert(offsetof(ZT_PlayerInfo_CreatePayload, m_axTimers) == 236);
static_assert(offsetof(ZT_PlayerInfo_CreatePayload, m_uTimerCount) == 476);
static_assert(offsetof(ZT_PlayerInfo_CreatePayload, m_auSpecialItems) == 480);

class ZT_Message_PlayerInfo_ClientCreate
{
public:
    static constexpr unsigned short kusMsgID = 169;
    static constexpr unsigned int kuPayloadSize = 496;

    // Everything after the update part, from the server half.
    static void Fill(ZT_PlayerInfo_CreatePayload& rxPayload, ZT_ServerEntity_PlayerInfo const& rxInfo);
    // The lobby player's name, "BOT <guid>" for a bot the lobby does not
    // list; empty without a lobby.
    static void FillName(ZT_PlayerInfo_CreatePayload& rxPayload, ZT_ServerEntity_PlayerInfo const& rxInfo);
    // Into the client half. The payload comes from another machine: a timer
    // count above 10 is taken as 10 (with a console line) and the name ends
    // at its 33rd character whether or not it holds a NUL.
    static void Extract(ZT_PlayerInfo_CreatePayload const& rxPayload, ZT_ClientEntity_PlayerInfo& rxInfo);
};
