/*
 * Holds a heap-allocated table of session slots, where each slot owns malloc'd copies of the data
 * blocks it was given. Initialise must succeed before SetSession can store anything, as GetSession
 * gives null without a table. Clearing a slot merely drops its in-use mark; its blocks stay
 * allocated until the next Set replaces them or Shutdown deletes the table.
 */
#include "Tolva/Independent/Network/Tolva_Network_Session_System.h"

#include "Tolva/Independent/Interface/Tolva_CommandConsole.h"
#include "Tolva/Independent/Network/Tolva_Network_Session.h"

#include <cstdlib>
#include <cstring>
#include <cwchar>
#include <new>

// ---- one session -------------------------------------------------------------

Tolva_Network_Session::~Tolva_Network_Session()
{
    FreeData();
}

void Tolva_Network_Session::FreeData()
{
    for (unsigned u = 0; u < Tolva_Network_SessionInfo::kuNumberOfDataBlocks; ++u)
    {
        // Empty entries are null, which free accepts, so this may run on a slot that was never
        // filled and may run twice.
        std::free(m_apData[u]);
        m_apData[u] = nullptr;
        m_auDataSizes[u] = 0;
    }
}

bool Tolva_Network_Session::CopyData(char*& pBlock, unsigned& uSize, void const* pData, unsigned uLength)
{
    // A block of the same length is reused: 64 bytes over 64 copies in place, 80 over 64 frees and
    // allocates anew.
    if (pBlock && uSize != uLength)
    {
        std::free(pBlock);
        pBlock = nullptr;
        uSize = 0;
    }
    // Null data counts as length 0 whatever uLength says, and is a success.
    if (uLength == 0 || !pData)
    {
        std::free(pBlock);
        pBlock = nullptr;
        uSize = 0;
        return true;
    }
    if (!pBlock)
    {
        pBlock = static_cast<char*>(std::malloc(uLength));
        if (!pBlock)
        {
            uSize = 0;
            return false;
        }
    }
    std::memcpy(pBlock, pData, uLength);
    uSize = uLength;
    return true;
}

bool Tolva_Network_Session::Set(Tolva_Network_SessionInfo const& xInfo)
{
    m_uAddress = xInfo.uAddress;
    m_uPort = xInfo.uPort;
    for (unsigned u = 0; u < 4; ++u)
        m_auCounts[u] = xInfo.aucCounts[u];
    for (unsigned u = 0; u < 3; ++u)
        m_auValues[u] = xInfo.auValues[u];
    // The names arrive from the network: never trust them to be terminated.
    for (unsigned u = 0; u < 2; ++u)
        std::swprintf(m_awcNames[u], Tolva_Network_SessionInfo::kuNameLength, L"%.31ls", xInfo.awcNames[u]);
    m_bFlag = xInfo.bFlag;
    m_uLobbyGameState = xInfo.uLobbyGameState;
    m_bInUse = true;
    for (unsigned u = 0; u < Tolva_Network_SessionInfo::kuNumberOfDataBlocks; ++u)
    {
        // Blocks kept before a failure stay with the slot, which frees or reuses them later.
        if (!CopyData(m_apData[u], m_auDataSizes[u], xInfo.apData[u], xInfo.auDataSizes[u]))
        {
            Tolva_CommandConsole::Printf("Network session: could not keep a data block of %u bytes",
                                         xInfo.auDataSizes[u]);
            m_bInUse = false;
            return false;
        }
    }
    return true;
}

// ---- the table ---------------------------------------------------------------

bool Tolva_Network_Session_System::Initialise(bool bLan)
{
    // Drops an earlier table first, so calling Initialise again leaks nothing.
    Shutdown();
    s_pxSessions = new (std::nothrow) Tolva_Network_Session[kuMaxSessions];
    s_uNumberOfSessions = 0;
    s_bLan = bLan;
    return s_pxSessions != nullptr;
}

void Tolva_Network_Session_System::Shutdown()
{
    delete[] s_pxSessions; // each slot frees its blocks
    s_pxSessions = nullptr;
    s_uNumberOfSessions = 0;
}

Tolva_Network_Session* Tolva_Network_Session_System::GetSession(unsigned uIndex)
{
    // The bound is the table's capacity, not s_uNumberOfSessions, so a slot beyond the reported
    // count can be filled.
    if (!s_pxSessions || uIndex >= kuMaxSessions)
        return nullptr;
    return &s_pxSessions[uIndex];
}

bool Tolva_Network_Session_System::SetSession(unsigned uIndex, Tolva_Network_SessionInfo const& xInfo)
{
    Tolva_Network_Session* pxSession = GetSession(uIndex);
    return pxSession && pxSession->Set(xInfo);
}

void Tolva_Network_Session_System::ClearSession(unsigned uIndex)
{
    if (Tolva_Network_Session* pxSession = GetSession(uIndex))
        pxSession->m_bInUse = false;
}
