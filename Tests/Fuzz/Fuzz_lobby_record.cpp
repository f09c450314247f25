// The lobby settings a joining machine reads back from a host: mode byte,
// level and difficulty-or-preset words (little-endian), then the 32-byte
// binary record. Whatever the bytes, every field read lands within its
// range, and the settings written again read back to the same fields.
// Seeds: records written by ZT_Game_Settings::ToLobbyData (see
// Tolva_FuzzSeeds_LobbyRecord.cpp).
#include "Tests/Fuzz/Support/Tolva_FuzzSupport.h"
#include "Project/Tamber4/Game/Independent/Core/ZT_Game_Settings.h"
#include "Project/Tamber4/Game/Independent/Core/ZT_Settings.h"

#include <cstdlib>
#include <cstring>

namespace Fuzz_lobby_record_Local
{
namespace
{
constexpr unsigned int kuHeaderBytes = 9;

bool InRange(ZT_Game_Settings const& rxSettings)
{
    return rxSettings.m_uGameMode < 17 && rxSettings.m_uMaxPlayers >= 2 && rxSettings.m_uMaxPlayers <= 8 &&
           rxSettings.m_uTimeLimitMins <= 60 && rxSettings.m_uWarmupTimeSecs <= 30 && rxSettings.m_uWindStrength <= 3 &&
           rxSettings.m_uRespawnTimeSecs >= 2 && rxSettings.m_uRespawnTimeSecs <= 30 && rxSettings.m_uScoreLimit <= 1000000 &&
           rxSettings.m_uSpawnProtectionTime <= 10 && rxSettings.m_uMaxNoOfLives <= 10 && rxSettings.m_uPlayerHealth <= 3 &&
           rxSettings.m_uAmmoCount <= 3 && rxSettings.m_xDifficulty.GetSaveType() < ZT_SAVE_TYPE_COUNT;
}
} // namespace
} // namespace Fuzz_lobby_record_Local

extern "C" int LLVMFuzzerTestOneInput(uint8_t const* pData, size_t uSize)
{
    using namespace Fuzz_lobby_record_Local;
    Tolva_FuzzSupport::Start();
    ZT_Settings::Test_Reset();
    ZT_LobbySettings xLobby;
    if (uSize < kuHeaderBytes ||
        !xLobby.m_xBinaryData.ReadFromBytes(pData + kuHeaderBytes, static_cast<unsigned int>(uSize - kuHeaderBytes)))
        return 0;
    xLobby.m_ucGameMode = pData[0];
    std::memcpy(&xLobby.m_uLevelHash, pData + 1, 4);
    std::memcpy(&xLobby.m_uDifficultyOrPreset, pData + 5, 4);
    ZT_Game_Settings& rxGame = ZT_Settings::s_xGame;
    rxGame.FromLobbyData(xLobby);
    if (!InRange(rxGame))
        std::abort();

    // What was read survives being written and read again.
    ZT_Game_Settings const xFirst = rxGame;
    ZT_LobbySettings xAgain;
    rxGame.ToLobbyData(xAgain);
    ZT_Game_Settings xSecond = xFirst;
    xSecond.FromBinaryData(xAgain.m_xBinaryData);
    if (xSecond.m_uMaxPlayers != rxGame.m_uMaxPlayers || xSecond.m_uScoreLimit != rxGame.m_uScoreLimit ||
        xSecond.m_uTimeLimitMins != rxGame.m_uTimeLimitMins || xSecond.m_bFixedFlags != rxGame.m_bFixedFlags ||
        xSecond.m_uMaxNoOfLives != rxGame.m_uMaxNoOfLives || !InRange(xSecond))
        std::abort();
    ZT_Settings::Test_Reset();
    return 0;
}
