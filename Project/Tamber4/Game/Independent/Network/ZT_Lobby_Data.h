#pragma once
// The two records every lobby player carries, which the engine lobby passes
// on without looking inside: ZT_Lobby_Player_Data (20 bytes), which each
// machine publishes for its own local player, and ZT_Lobby_Server_Data (336
// bytes), which the host sets for each player. Both are little-endian and
// laid out byte for byte as they travel; writers copy the current record,
// change their fields and publish the whole record. Without a lobby the game
// keeps its own server data in ZT_Lobby_Server_Data::s_xLocalPlayerSurvivalScores.
//
//   ZT_Lobby_Player_Data xData = ZT_Lobby_Player_Data::FromBytes(pucReceived, uBytes);
//   unsigned int const uSlot = xData.GetRole();   // 0 or 1, whatever arrived
//
// Per-wave arrays have kuWaves entries indexed by WaveIndex(wave): the wave
// number held to 1..15, minus 1 (a wave byte from a peer indexes them only
// through it). The 15 waves are 5 stages of 3.
//
// Threads: main thread only.
#include <cstddef>
#include <cstdint>
#include <cstring>

struct ZT_Lobby_Player_Data
{
    static constexpr unsigned int kuBytes = 20;
    static constexpr unsigned int kuDefaultSkinHash = 0x4A8F8301u; // published for skin 0
    static constexpr std::uint32_t kuFlagFinishingGame = 1u << 0;
    static constexpr std::uint32_t kuFlagKillCamOption = 1u << 8;
    static constexpr std::uint32_t kuFlagLevelCompleted = 1u << 9;

    std::uint8_t m_ucRole;           // co-operative player slot, 0 or 1
    std::uint8_t m_ucLobbyState;     // the engine lobby state at its last change
    std::uint8_t m_ucUnused2;
    std::uint8_t m_ucKills;
    std::uint32_t m_uSkinHash;       // 0 is published as kuDefaultSkinHash
    std::uint32_t m_uContentsChecksum;
    std::uint8_t m_ucLevelPlayState;
    std::uint8_t m_ucRank;
    std::uint16_t m_usUnused14;
    std::uint32_t m_uFlags;

    ZT_Lobby_Player_Data() { std::memset(static_cast<void*>(this), 0, sizeof(*this)); }

    // The role as a slot index: a role above 1 (only a peer sends one) is 0.
    unsigned int GetRole() const { return m_ucRole > 1 ? 0u : m_ucRole; }
    void SetSkinHash(std::uint32_t uHash) { m_uSkinHash = uHash ? uHash : kuDefaultSkinHash; }

    // A received block: a block of another size is a zeroed record.
    static ZT_Lobby_Player_Data FromBytes(void const* pData, std::size_t uBytes)
    {
        ZT_Lobby_Player_Data xData;
        if (pData && uBytes == kuBytes)
            std::memcpy(static_cast<void*>(&xData), pData, kuBytes);
        return xData;
    }
    bool operator==(ZT_Lobby_Player_Data const& rxOther) const { return std::memcmp(this, &rxOther, kuBytes) == 0; }

    // This machine's current record (the engine lobby's local copy, kept
    // with or without a lobby) and its publication: writers take the
    // current record, change their fields and publish it whole.
    static ZT_Lobby_Player_Data GetLocal();
    static void PublishLocal(ZT_Lobby_Player_Data const& rxData);
    // The rank byte of the engine lobby's player of that guid; false
    // without a lobby or such a player.
    static bool FindLobbyPlayerRank(unsigned int uPlayerGuid, unsigned int& ruRank);
};
static_assert(sizeof(ZT_Lobby_Player_Data) == ZT_Lobby_Player_Data::kuBytes);
static_assert(offsetof(ZT_Lobby_Player_Data, m_uSkinHash) == 4 && offsetof(ZT_Lobby_Player_Data, m_uContentsChecksum) == 8);
static_assert(offsetof(ZT_Lobby_Player_Data, m_ucLevelPlayState) == 12 && offsetof(ZT_Lobby_Player_Data, m_uFlags) == 16);

struct ZT_Lobby_Server_Data
{
    static constexpr unsigned int kuBytes = 336;
    static constexpr unsigned int kuWaves = 15;
    static constexpr unsigned int kuStages = 5;
    static constexpr std::uint8_t kucBonusIncapacitatedWave = 1u << 0;
    static constexpr std::uint8_t kucBonusIncapacitatedStage = 1u << 1;
    static constexpr std::uint8_t kucBonusInjuredWave = 1u << 2;

    std::int32_t m_iScore;
    std::int32_t m_iTotalPoints;
    std::int32_t m_aiTeamScores[2];
    std::uint32_t m_uLongestShotTenths;
    std::uint32_t m_uTotalShotTenths;
    std::int32_t m_aiWaveScores[kuWaves];
    std::uint16_t m_ausWaveBonus[kuWaves];
    std::uint16_t m_ausChallengeBonus[kuWaves];
    std::uint16_t m_ausCommandPostBonus[kuWaves];
    std::uint16_t m_ausCommandPostDefenceBonus[kuWaves];
    std::uint16_t m_ausNoIncapacitationBonus[kuWaves];
    std::uint16_t m_ausNoIncapacitationStageBonus[kuWaves];
    std::uint16_t m_ausNoInjuryBonus[kuWaves];
    std::uint16_t m_ausStageBonus[kuStages];
    std::uint16_t m_usKills;
    std::uint8_t m_ucDeaths;
    std::uint8_t m_ucLivesUsed;
    std::uint8_t m_aucWaveKills[kuWaves];
    std::uint8_t m_ucAssists;
    std::uint8_t m_ucTagAssists;
    std::uint8_t m_ucStatistics325;
    std::uint8_t m_ucModeCounterA; // captures, eliminations or downs
    std::uint8_t m_ucModeCounterB; // respawns, controls, defends, returns or revives
    std::uint8_t m_ucBonusFlags;
    std::uint8_t m_aucStatistics329[7];

    ZT_Lobby_Server_Data() { std::memset(static_cast<void*>(this), 0, sizeof(*this)); }

    // The wave number held to 1..15, minus 1.
    static unsigned int WaveIndex(int iWave) { return static_cast<unsigned int>((iWave < 1 ? 1 : iWave > 15 ? 15 : iWave) - 1); }

    // The 15 wave scores; with the bonuses also every wave and stage bonus.
    std::uint32_t GetTotalScore(bool bIncludeBonuses) const;

    static ZT_Lobby_Server_Data FromBytes(void const* pData, std::size_t uBytes)
    {
        ZT_Lobby_Server_Data xData;
        if (pData && uBytes == kuBytes)
            std::memcpy(static_cast<void*>(&xData), pData, kuBytes);
        return xData;
    }

    // The server data of the engine lobby's player at that index, and its
    // guid; false without a lobby or such a player.
    static bool FindLobbyPlayerByIndex(unsigned int uIndex, ZT_Lobby_Server_Data& rxOut, unsigned int& ruGuid);

    static ZT_Lobby_Server_Data s_xLocalPlayerSurvivalScores;
};
static_assert(sizeof(ZT_Lobby_Server_Data) == ZT_Lobby_Server_Data::kuBytes);
static_assert(offsetof(ZT_Lobby_Server_Data, m_aiWaveScores) == 24 && offsetof(ZT_Lobby_Server_Data, m_ausWaveBonus) == 84);
static_assert(offsetof(ZT_Lobby_Server_Data, m_ausNoInjuryBonus) == 264 && offsetof(ZT_Lobby_Server_Data, m_ausStageBonus) == 294);
static_assert(offsetof(ZT_Lobby_Server_Data, m_usKills) == 304 && offsetof(ZT_Lobby_Server_Data, m_aucWaveKills) == 308);
static_assert(offsetof(ZT_Lobby_Server_Data, m_ucAssists) == 323 && offsetof(ZT_Lobby_Server_Data, m_ucBonusFlags) == 328);

inline ZT_Lobby_Server_Data ZT_Lobby_Server_Data::s_xLocalPlayerSurvivalScores{};
