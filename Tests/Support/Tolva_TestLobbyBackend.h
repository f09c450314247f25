#pragma once
// A scriptable lobby back end for tests and the lobby's fuzz harness: its
// lobby and player objects are plain subclasses, its polls answer the
// flags a test sets, and it records the calls the lobby makes.
//
//   Tolva_TestLobbyBackend xBackend;               // installs itself as the instance
//   Tolva_Lobby_System::Initialise();              // with the link connected at level 1
//   Tolva_Lobby_System::CreateLobby(4, 0, 2, false, nullptr);
//
// Threads: test main thread only.
#include "Tests/Support/Tolva_TestOnlineBackend.h"
#include "Tolva/Independent/Network/Online/Tolva_Lobby_System.h"

#include <string>
#include <vector>

class Tolva_TestLobbyPlayer : public Tolva_Lobby_Player
{
public:
    using Tolva_Lobby_Player::Tolva_Lobby_Player;
    void OnInitialised() override {}
    TOLVA_LOBBY_SLOT_TYPE GetBackendAllowedSlotType() override { return TOLVA_LOBBY_SLOT_TYPE_PRIVATE; }
    void DoPlayerListAction() override {}
    TOLVA_LOBBY_NATTYPE GetBackendNATType() override { return m_eNAT; }
    TOLVA_LOBBY_NATTYPE m_eNAT = TOLVA_LOBBY_NATTYPE_OPEN;
};

class Tolva_TestLobby : public Tolva_Lobby
{
public:
    using Tolva_Lobby::Tolva_Lobby;
    Tolva_Lobby_Player* CreatePlayerObject() override { return new Tolva_TestLobbyPlayer(this); }
    bool AcceptPlayer(Tolva_Lobby_Player*) override { return m_bAccept; }
    void PlayerRemoved(Tolva_Lobby_Player*, int iReason) override { m_aiRemovedReasons.push_back(iReason); }
    void Unused() override {}
    unsigned int UpdateBackendAspects(unsigned int uAspects) override { return uAspects; }
    bool m_bAccept = true;
    std::vector<int> m_aiRemovedReasons;
};

class Tolva_TestLobbyBackend : public Tolva_TestOnlineBackend::NeutralLobby
{
public:
    Tolva_Lobby* CreateLobbyObject(unsigned int uMax, unsigned int uPrivate, Tolva_Lobby_Attributes const* pxAttributes,
                                   Tolva_Lobby_HostScoreCalculator_Item* const* ppxItems, bool bJoin) override
    {
        return m_bMakeLobby ? new Tolva_TestLobby(uMax, uPrivate, pxAttributes, ppxItems, bJoin) : nullptr;
    }
    bool IsLobbySetUpDone() override { return m_bSetUpDone; }
    bool BackendTerminate() override { return m_bTerminateDone; }
    unsigned long long GetCurrentLobbyIdentifier() override { return m_uCurrentLobbyID; }
    unsigned long long m_uCurrentLobbyID = 0;
    void LeaveSession() override { ++m_uLeaves; }
    void GetBackendDefaultLocalPlayerName(wchar_t* pwcBuffer, unsigned int uCapacity) override
    {
        std::wstring const wszName = L"Host";
        for (unsigned int u = 0; u < uCapacity; ++u)
            pwcBuffer[u] = u < wszName.size() ? wszName[u] : 0;
    }
    bool ClientMessage(unsigned short usID, unsigned short, void const*) override
    {
        m_ausClientPassedOn.push_back(usID);
        return false;
    }
    bool ServerMessage(Tolva_ReliableConnectionID, unsigned short usID, unsigned short, void const*) override
    {
        m_ausServerPassedOn.push_back(usID);
        return false;
    }
    bool m_bMakeLobby = true;
    bool m_bSetUpDone = true;
    bool m_bTerminateDone = true;
    unsigned int m_uLeaves = 0;
    std::vector<unsigned short> m_ausClientPassedOn;
    std::vector<unsigned short> m_ausServerPassedOn;
};
