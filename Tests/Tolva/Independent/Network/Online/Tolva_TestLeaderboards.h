#pragma once
// A test back end for the leaderboards: a "server" with a number of entries
// (position p has rank p + 1, name "P<p>" and column c's value 10 p + c),
// views whose fetch completes on the first poll after the test says so, and
// a recording of the fetches started and the player-list actions.
#include "Tolva/Independent/Network/Online/Tolva_Leaderboard_System.h"

#include <cstdio>
#include <vector>

namespace Tolva_TestLeaderboards
{
struct Server
{
    int m_iTotal = 250;
    int m_iUserPosition = -1;
    bool m_bFail = false;
    // Rows the back end claims to hold; 0: as many as the server has.
    unsigned int m_uReportedRows = 0;
};

class View : public Tolva_Leaderboard
{
public:
    View(unsigned int uIndex, bool bFriendsOnly, Server& rxServer)
        : Tolva_Leaderboard(uIndex, bFriendsOnly), m_rxServer(rxServer)
    {
    }
    void Platform_Initialise() override { ++m_uInitialised; }
    void Platform_Release() override { ++m_uReleased; }
    bool Platform_StartFetch() override
    {
        m_xStarts.push_back(GetWindowStart());
        return m_bAcceptStart;
    }
    bool Platform_UpdateFetch() override
    {
        if (!m_bReady)
            return false;
        m_bReady = false;
        Fill();
        return true;
    }

    // Answers the running fetch as the server stands.
    void Fill()
    {
        int const iTotal = m_rxServer.m_iTotal;
        unsigned int const uStart = GetWindowStart();
        unsigned int uRows = iTotal > static_cast<int>(uStart) ? static_cast<unsigned int>(iTotal) - uStart : 0;
        uRows = uRows > kuWindowRows ? kuWindowRows : uRows;
        for (unsigned int u = 0; u < uRows; ++u)
        {
            char acName[16];
            std::snprintf(acName, sizeof(acName), "P%u", uStart + u);
            SetASCIINameAndRank(u, acName, uStart + u + 1);
            for (unsigned int c = 0; c < Tolva_Leaderboard_Row::kuMaxColumns; ++c)
                SetData(u, c, static_cast<float>(10 * (uStart + u) + c));
        }
        SetNumRowsHeld(m_rxServer.m_uReportedRows ? m_rxServer.m_uReportedRows : uRows);
        SetTotalEntries(iTotal);
        SetError(m_rxServer.m_bFail);
        if (IsFindingLoggedInUser())
            SetLoggedInUserPosition(m_rxServer.m_iUserPosition);
    }

    // Back-end setters, reachable by the tests.
    using Tolva_Leaderboard::SetASCIINameAndRank;
    using Tolva_Leaderboard::SetData;
    using Tolva_Leaderboard::SetError;
    using Tolva_Leaderboard::SetIsPrivateUser;
    using Tolva_Leaderboard::SetLoggedInUserPosition;
    using Tolva_Leaderboard::SetNumRowsHeld;
    using Tolva_Leaderboard::SetTotalEntries;
    using Tolva_Leaderboard::SetUCS2NameAndRank;
    using Tolva_Leaderboard::SetUTF8NameAndRank;
    using Tolva_Leaderboard::SortData;

    Server& m_rxServer;
    std::vector<unsigned int> m_xStarts;
    bool m_bReady = false;
    bool m_bAcceptStart = true;
    unsigned int m_uInitialised = 0;
    unsigned int m_uReleased = 0;
};

class BackEnd : public Tolva_Leaderboard_System
{
public:
    unsigned int GetClassHash() const override { return 0x7E57B0A2u; }
    void Platform_Initialise() override { ++m_uInitialised; }
    void Platform_Shutdown() override { ++m_uShutdown; }
    Tolva_Leaderboard* Platform_CreateLeaderboard(unsigned int uIndex, bool bFriendsOnly) override
    {
        View* pxView = new View(uIndex, bFriendsOnly, m_xServer);
        m_xCreated.push_back(pxView);
        return pxView;
    }
    void Platform_DoPlayerListAction(unsigned int uRow) override { m_xActions.push_back(uRow); }

    // The view of an index: all players or friends.
    View* GetView(unsigned int uIndex, bool bFriendsOnly) const
    {
        for (View* pxView : m_xCreated)
            if (pxView->GetLeaderboardIndex() == uIndex && pxView->IsFriendsOnly() == bFriendsOnly)
                return pxView;
        return nullptr;
    }

    Server m_xServer;
    std::vector<View*> m_xCreated; // owned by the system until Shutdown
    std::vector<unsigned int> m_xActions;
    unsigned int m_uInitialised = 0;
    unsigned int m_uShutdown = 0;
};
} // namespace Tolva_TestLeaderboards
