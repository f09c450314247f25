#pragma once
// Tolva_Network_Session: one slot of the session table, a copy of what the
// transport reported for a game session. The slot owns its data blocks.
//
// Threads: main thread only.

#include "Tolva/Independent/Network/Tolva_Network_SessionInfo.h"

class Tolva_Network_Session
{
public:
    static constexpr unsigned kuEmptyValue = 999;

    Tolva_Network_Session() = default;
    ~Tolva_Network_Session();
    Tolva_Network_Session(Tolva_Network_Session const&) = delete;
    Tolva_Network_Session& operator=(Tolva_Network_Session const&) = delete;

    // Copy the information into the slot and mark it in use. False (slot left
    // out of use) when a data block could not be allocated.
    bool Set(Tolva_Network_SessionInfo const& xInfo);
    void PrepareConnection() {}
    void FreeData();

    // Keep a copy of uLength bytes in pBlock: a block of another size is freed
    // first; a length of 0 leaves no block.
    static bool CopyData(char*& pBlock, unsigned& uSize, void const* pData, unsigned uLength);

    unsigned m_uAddress = 0;
    unsigned m_uPort = 0;
    unsigned m_auCounts[4] = {};
    wchar_t m_awcNames[2][Tolva_Network_SessionInfo::kuNameLength] = {};
    unsigned m_auValues[3] = {kuEmptyValue, 0, 0};
    bool m_bInUse = false;
    char* m_apData[Tolva_Network_SessionInfo::kuNumberOfDataBlocks] = {};
    unsigned m_auDataSizes[Tolva_Network_SessionInfo::kuNumberOfDataBlocks] = {};
    bool m_bFlag = false;
    unsigned m_uLobbyGameState = 0;
};
