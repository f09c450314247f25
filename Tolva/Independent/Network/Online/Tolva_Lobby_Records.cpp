/*
 * Resets a found lobby's status, grades its ping and carries passwords in fixed enciphered blocks.
 * Write and Read must keep the same layout and key, since one undoes the other. Matches compares
 * plain text, so a received block has to pass through Read first.
 */
#include "Tolva/Independent/Network/Online/Tolva_Lobby_Records.h"

#include "Tolva/Independent/Core/Tolva_Cipher.h"
#include "Tolva/Independent/Network/Online/Tolva_Lobby_HostScore.h"

void Tolva_Lobby_ListEntry::ClearStatus()
{
    uOccupied = uMaxPlayers = uRoom = uPublic = 0;
    ucRanked = ucMarked = 0;
    sPing = -1;
    ucPasswordRequired = 0;
    uConnectionKind = 1;
    ucStatus544 = 0;
    std::memset(aucBackendData + 256, 0, 4);
}

short Tolva_Lobby_ListEntry::GetPingQuantised() const
{
    return Tolva_Lobby_QuantiseLatency(sPing);
}

void Tolva_Lobby_PasswordBlock::Write(wchar_t const* wszPassword, unsigned char (&aucBlock)[kuSize])
{
    // Zero filling gives the text its terminator and a defined tail: 32 characters of 4 bytes fill
    // the 128.
    wchar_t awcText[kuSize / sizeof(wchar_t)] = {};
    // The last index written is 30, so longer text is cut to 31 characters.
    for (unsigned int u = 0; wszPassword && u + 1 < kuMaxChars && wszPassword[u]; ++u)
        awcText[u] = wszPassword[u];
    std::memcpy(aucBlock, awcText, kuSize);
    Tolva_Encrypt::TEA_Encrypt(aucBlock, aucBlock, kuSize, Tolva_Encrypt::Tolva_TEA_Key::s_xDefaultKey, false);
}

void Tolva_Lobby_PasswordBlock::Read(unsigned char const (&aucBlock)[kuSize], wchar_t (&awcOut)[kuMaxChars])
{
    unsigned char aucPlain[kuSize];
    Tolva_Encrypt::TEA_Decrypt(aucPlain, aucBlock, kuSize, Tolva_Encrypt::Tolva_TEA_Key::s_xDefaultKey);
    std::memcpy(awcOut, aucPlain, sizeof awcOut);
    awcOut[kuMaxChars - 1] = 0;
}

bool Tolva_Lobby_PasswordBlock::Matches(wchar_t const* wszA, wchar_t const* wszB)
{
    // Every position is looked at, so the time taken does not tell how much matched.
    unsigned int uDifference = 0;
    bool bEndA = !wszA, bEndB = !wszB;
    for (unsigned int u = 0; u < kuMaxChars; ++u)
    {
        // Past its end a string counts as zeros and is not read further: "ab" and "abc" differ at
        // index 2. Null therefore equals empty text.
        wchar_t const wcA = bEndA ? 0 : wszA[u];
        wchar_t const wcB = bEndB ? 0 : wszB[u];
        uDifference |= static_cast<unsigned int>(wcA ^ wcB);
        bEndA = bEndA || wcA == 0;
        bEndB = bEndB || wcB == 0;
    }
    return uDifference == 0;
}
