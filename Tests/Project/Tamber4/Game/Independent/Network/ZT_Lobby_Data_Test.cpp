/*
 * Checks the lobby's data records without any lobby: how a server record adds up its scores, and
 * how bytes and numbers from outside are brought into range when a record is built or indexed.
 */
#include "Project/Tamber4/Game/Independent/Network/ZT_Lobby_Data.h"

#include <gtest/gtest.h>

#include <vector>

namespace zt_lobby_data_test
{
TEST(ZT_LobbyDataTest, TotalsSumTheWavesAndOptionallyEveryBonus)
{
    ZT_Lobby_Server_Data xZero;
    EXPECT_EQ(0u, xZero.GetTotalScore(false));
    EXPECT_EQ(0u, xZero.GetTotalScore(true));

    // Every wave score and every bonus entry 1; the fields around them set
    // too, to show they are not counted.
    std::vector<unsigned char> xBytes(ZT_Lobby_Server_Data::kuBytes, 0xFF);
    ZT_Lobby_Server_Data xOnes = ZT_Lobby_Server_Data::FromBytes(xBytes.data(), xBytes.size());
    for (std::int32_t& riScore : xOnes.m_aiWaveScores)
        riScore = 1;
    // Bytes 84 to 303 are 220 bytes, or 110 two-byte entries. Low byte 1 and high byte 0 make each
    // entry 1 in little-endian order, so the totals are 15 for the waves and 15 + 110 = 125 with
    // bonuses.
    unsigned char* pucBonuses = reinterpret_cast<unsigned char*>(&xOnes) + 84;
    for (unsigned int u = 0; u < (304 - 84) / 2; ++u)
    {
        pucBonuses[2 * u] = 1;
        pucBonuses[2 * u + 1] = 0;
    }
    EXPECT_EQ(15u, xOnes.GetTotalScore(false));
    EXPECT_EQ(125u, xOnes.GetTotalScore(true));
}

TEST(ZT_LobbyDataTest, PeerBytesAreHeldToTheirRanges)
{
    unsigned char aucBlock[ZT_Lobby_Player_Data::kuBytes] = {};
    struct Case
    {
        unsigned char ucRole;
        unsigned int uSlot;
    } const axCases[] = {{0, 0}, {1, 1}, {2, 0}, {255, 0}};
    // Roles 0 and 1 pass through; 2 and 255 fall back to 0.
    for (Case const& rxCase : axCases)
    {
        aucBlock[0] = rxCase.ucRole;
        EXPECT_EQ(rxCase.uSlot, ZT_Lobby_Player_Data::FromBytes(aucBlock, sizeof(aucBlock)).GetRole()) << int(rxCase.ucRole);
    }
    // A block of another size is a zeroed record.
    aucBlock[0] = 1;
    EXPECT_EQ(ZT_Lobby_Player_Data(), ZT_Lobby_Player_Data::FromBytes(aucBlock, sizeof(aucBlock) - 1));

    ZT_Lobby_Player_Data xData;
    xData.SetSkinHash(0);
    EXPECT_EQ(ZT_Lobby_Player_Data::kuDefaultSkinHash, xData.m_uSkinHash);

    // Waves count from 1 and indices from 0, held to 0..14: wave 7 gives 6, -3 gives 0 and 16
    // gives 14.
    int const aiWaves[] = {-3, 0, 1, 7, 15, 16, 255};
    unsigned int const auIndices[] = {0, 0, 0, 6, 14, 14, 14};
    for (unsigned int u = 0; u < 7; ++u)
        EXPECT_EQ(auIndices[u], ZT_Lobby_Server_Data::WaveIndex(aiWaves[u])) << aiWaves[u];
}
} // namespace zt_lobby_data_test
