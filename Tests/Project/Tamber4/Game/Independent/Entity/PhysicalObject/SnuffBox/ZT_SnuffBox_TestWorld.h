/*
 * Answers the snuff box code's queries from public members that the test sets, and appends its
 * actions to public lists, or overwrites a single value, for the test to read. Nothing is
 * simulated in between: a blast lowers no health, and a container is only a number. Lobby data is
 * the exception, since what SetLobbyData stores is what the lobby queries give back.
 */
#pragma once
// The world as the snuff box and its spawners see it in tests: players,
// a lobby, scripted draws, and a record of what they send, blast and call.
#include "Project/Tamber4/Game/Independent/Entity/Damage/ZT_EntityDamage_RequestRadial.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/SnuffBox/ZT_SnuffBox_Neighbours.h"
#include "Tolva/Independent/Network/Tolva_Message.h"
#include "Tolva/Independent/Network/Tolva_Network.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <map>
#include <utility>
#include <vector>

namespace zt_snuffbox_test
{
using Bytes = std::vector<unsigned char>;

class World final : public ZT_SnuffBox_Neighbours
{
public:
    void GetPlayers(std::vector<ZT_SnuffBox_Player>& raxOut) const override { raxOut = m_axPlayers; }
    // Two draws in a row are equal unless the test changes m_uDraw between them.
    unsigned int NextRandom() override { return m_uDraw; }
    bool AnyClientSnuffBox() const override { return m_bClientBox; }
    void ReportSpawned(Tolva_Vector_3 const& rxPosition) override { m_axSpawnedAt.push_back(rxPosition); }
    bool IsTeamBased() const override { return m_bTeamBased; }
    bool IsRoundBased() const override { return m_bRoundBased; }
    void SetHoldMatchEnd(bool bHold) override { m_bHold = bHold; }
    // The guids come out in ascending order, the order of the map's keys, whatever order they were
    // added in.
    void GetLobbyPlayers(std::vector<unsigned int>& rauOut) const override
    {
        rauOut.clear();
        for (auto const& rxEntry : m_xLobby)
            rauOut.push_back(rxEntry.first);
    }
    // Returns false and leaves the buffer untouched for a guid with no entry. Otherwise it writes
    // kuLobbyDataBytes bytes, so the buffer must hold that many.
    bool GetLobbyData(unsigned int uGuid, unsigned char* puc) const override
    {
        auto const it = m_xLobby.find(uGuid);
        if (it == m_xLobby.end())
            return false;
        std::copy(it->second.begin(), it->second.end(), puc);
        return true;
    }
    // Indexing the map creates a missing entry, so a write for an unknown guid also adds that
    // player to the lobby.
    void SetLobbyData(unsigned int uGuid, unsigned char const* puc) override { std::copy(puc, puc + kuLobbyDataBytes, m_xLobby[uGuid].begin()); }
    unsigned int CreateContainer(unsigned int uBlueprint, unsigned int, unsigned int, Tolva_Vector_3 const&, Tolva_Quat const&) override
    {
        // Only the latest blueprint is kept, and each container gets the same guid 7700.
        m_uContainerBlueprint = uBlueprint;
        return 7700u;
    }
    void ChangeContainerState(unsigned int, unsigned int uFirst, unsigned int uSecond) override { m_axContainerStates.push_back({uFirst, uSecond}); }
    void DestroyContainer(unsigned int uGuid) override { m_auDestroyedContainers.push_back(uGuid); }
    // Takes over the message: the payload is copied out before DestroyMessage, because the record
    // must outlive it. A null pData is recorded as an empty payload, whatever size the message
    // states.
    void Send(Tolva_Message* pxMessage) override
    {
        unsigned char const* puc = static_cast<unsigned char const*>(pxMessage->pData);
        m_axSent.push_back({pxMessage->usMsgID, Bytes(puc, puc + (puc ? pxMessage->uDataSize : 0))});
        Tolva_Network::DestroyMessage(pxMessage);
    }
    void ApplyBlast(ZT_EntityDamage_RequestRadial const& rxBlast) override { m_axBlasts.push_back(rxBlast); }
    void CallArtillery(Tolva_Vector_3 const& rxTarget, int, unsigned int uOwner) override { m_axArtillery.push_back({rxTarget, uOwner}); }

    unsigned int Count(unsigned short usID) const
    {
        unsigned int u = 0;
        for (auto const& rx : m_axSent)
            u += rx.first == usID ? 1u : 0u;
        return u;
    }
    // The guid must have lobby data, since at() throws otherwise, and uOffset + 4 must not exceed
    // kuLobbyDataBytes.
    unsigned int LobbyWord(unsigned int uGuid, unsigned int uOffset) const
    {
        unsigned int u = 0;
        std::memcpy(&u, m_xLobby.at(uGuid).data() + uOffset, 4);
        return u;
    }
    // Finds the player or adds a default one. The reference points into the vector, so adding
    // another player can invalidate it; don't hold it across a call with a new guid.
    ZT_SnuffBox_Player& Player(unsigned int uGuid)
    {
        for (ZT_SnuffBox_Player& rx : m_axPlayers)
            if (rx.uPlayerInfoGuid == uGuid)
                return rx;
        m_axPlayers.push_back(ZT_SnuffBox_Player());
        m_axPlayers.back().uPlayerInfoGuid = uGuid;
        return m_axPlayers.back();
    }
    // A living player of the team on the machine.
    void AddPlayer(unsigned int uGuid, unsigned int uTeam, int iMachine, Tolva_Vector_3 const& rxAt)
    {
        ZT_SnuffBox_Player& rx = Player(uGuid);
        rx.uTeam = uTeam;
        rx.bActor = true;
        rx.fHealth = 100.0f;
        rx.iMachine = iMachine;
        rx.xPosition = rxAt;
    }

    std::vector<ZT_SnuffBox_Player> m_axPlayers;
    unsigned int m_uDraw = 0;
    bool m_bClientBox = false;
    bool m_bTeamBased = true;
    bool m_bRoundBased = false;
    bool m_bHold = false;
    std::map<unsigned int, std::array<unsigned char, kuLobbyDataBytes>> m_xLobby;
    unsigned int m_uContainerBlueprint = 0;
    std::vector<std::pair<unsigned int, unsigned int>> m_axContainerStates;
    std::vector<unsigned int> m_auDestroyedContainers;
    std::vector<std::pair<unsigned short, Bytes>> m_axSent;
    std::vector<ZT_EntityDamage_RequestRadial> m_axBlasts;
    std::vector<std::pair<Tolva_Vector_3, unsigned int>> m_axArtillery;
    std::vector<Tolva_Vector_3> m_axSpawnedAt;
};
} // namespace zt_snuffbox_test
