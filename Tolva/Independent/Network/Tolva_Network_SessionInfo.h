#pragma once
// Tolva_Network_SessionInfo: what the transport knows of one game session
// (filled by the transport's session search). Data blocks are borrowed: the
// session table copies them.
//
// Threads: plain data.

struct Tolva_Network_SessionInfo
{
    static constexpr unsigned kuNameLength = 32;
    static constexpr unsigned kuNumberOfDataBlocks = 3;

    unsigned uAddress = 0;
    unsigned uPort = 0;
    unsigned char aucCounts[4] = {};
    wchar_t awcNames[2][kuNameLength] = {};
    unsigned auValues[3] = {};
    void const* apData[kuNumberOfDataBlocks] = {};
    unsigned auDataSizes[kuNumberOfDataBlocks] = {};
    bool bFlag = false;
    unsigned uLobbyGameState = 0;
};
