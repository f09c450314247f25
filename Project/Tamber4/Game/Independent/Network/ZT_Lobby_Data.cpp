/*
 * Moves the lobby records between their typed form and the raw byte blocks the engine lobby
 * stores, and totals a survival score. Incoming blocks pass through FromBytes, so a block of the
 * wrong size reads as zeros.
 */
#include "Project/Tamber4/Game/Independent/Network/ZT_Lobby_Data.h"

#include "Tolva/Independent/Network/Online/Tolva_Lobby.h"
#include "Tolva/Independent/Network/Online/Tolva_Lobby_System.h"

#include <cstring>

std::uint32_t ZT_Lobby_Server_Data::GetTotalScore(bool bIncludeBonuses) const
{
    std::uint32_t uTotal = 0;
    // Unsigned arithmetic wraps, so a negative wave score still subtracts: 500 and -200 give 300.
    for (std::int32_t const iScore : m_aiWaveScores)
        uTotal += static_cast<std::uint32_t>(iScore);
    if (!bIncludeBonuses)
        return uTotal;
    // Only arrays of kuWaves entries belong here; the stage bonuses have 5 and need their own
    // loop.
    std::uint16_t const* const apusWaveBonuses[] = {m_ausWaveBonus,          m_ausChallengeBonus,
                                                    m_ausCommandPostBonus,   m_ausCommandPostDefenceBonus,
                                                    m_ausNoIncapacitationBonus, m_ausNoIncapacitationStageBonus,
                                                    m_ausNoInjuryBonus};
    for (std::uint16_t const* pusBonus : apusWaveBonuses)
        for (unsigned int u = 0; u < kuWaves; ++u)
            uTotal += pusBonus[u];
    for (std::uint16_t const usBonus : m_ausStageBonus)
        uTotal += usBonus;
    return uTotal;
}

ZT_Lobby_Player_Data ZT_Lobby_Player_Data::GetLocal()
{
    unsigned char aucBytes[kuBytes];
    Tolva_Lobby_System::GetLocalPlayersProjectData(aucBytes);
    // aucBytes is an array, so sizeof gives the 20 bytes FromBytes demands.
    return FromBytes(aucBytes, sizeof aucBytes);
}

void ZT_Lobby_Player_Data::PublishLocal(ZT_Lobby_Player_Data const& rxData)
{
    unsigned char aucBytes[kuBytes];
    std::memcpy(aucBytes, static_cast<void const*>(&rxData), sizeof aucBytes);
    Tolva_Lobby_System::SetLocalPlayersProjectData(aucBytes);
}

// ruRank is written only on success. A client block of another size still succeeds, with rank 0.
bool ZT_Lobby_Player_Data::FindLobbyPlayerRank(unsigned int uPlayerGuid, unsigned int& ruRank)
{
    Tolva_Lobby const* const pxLobby = Tolva_Lobby_System::GetLobby();
    Tolva_Lobby_Player const* const pxPlayer = pxLobby ? pxLobby->FindPlayerByGuid(uPlayerGuid) : nullptr;
    if (!pxPlayer)
        return false;
    Tolva_Lobby_PlayerData const& rxData = pxPlayer->GetData();
    ruRank = FromBytes(rxData.aucClientData, sizeof(rxData.aucClientData)).m_ucRank;
    return true;
}

// On failure both outputs keep their old values, so the result has to be checked first.
bool ZT_Lobby_Server_Data::FindLobbyPlayerByIndex(unsigned int uIndex, ZT_Lobby_Server_Data& rxOut, unsigned int& ruGuid)
{
    Tolva_Lobby const* const pxLobby = Tolva_Lobby_System::GetLobby();
    Tolva_Lobby_Player const* const pxPlayer = pxLobby ? pxLobby->FindPlayerByIndex(uIndex) : nullptr;
    if (!pxPlayer)
        return false;
    Tolva_Lobby_PlayerData const& rxData = pxPlayer->GetData();
    rxOut = FromBytes(rxData.aucServerData, sizeof(rxData.aucServerData));
    ruGuid = rxData.uGuid;
    return true;
}
