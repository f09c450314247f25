// The respawn-queue message (0x811B) as a client receives it: for team 0
// then team 1 a count and that many player guids. Whatever arrives, each
// queue holds at most 8 guids, and the queues written back read again to
// the same queues. Seeds: empty, both teams, a count missing, a count past
// the bytes, a huge count.
#include "Project/Tamber4/Game/Independent/Multiplayer/ZT_Multiplayer_Game.h"

#include <cstdint>
#include <cstdlib>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(uint8_t const* pData, size_t uSize)
{
    ZT_Multiplayer_Game::ReceiveUpdateRespawnQueueMessage(pData, static_cast<unsigned int>(uSize));
    std::vector<unsigned int> const axFirst[2] = {ZT_Multiplayer_Game::GetRespawnQueue(0), ZT_Multiplayer_Game::GetRespawnQueue(1)};
    for (std::vector<unsigned int> const& rxQueue : axFirst)
        if (rxQueue.size() > ZT_Multiplayer_Game::kuMaxQueuedPerTeam)
            std::abort();
    std::vector<unsigned char> aucWritten;
    ZT_Multiplayer_Game::WriteRespawnQueues(aucWritten);
    ZT_Multiplayer_Game::ReceiveUpdateRespawnQueueMessage(aucWritten.data(), static_cast<unsigned int>(aucWritten.size()));
    if (ZT_Multiplayer_Game::GetRespawnQueue(0) != axFirst[0] || ZT_Multiplayer_Game::GetRespawnQueue(1) != axFirst[1])
        std::abort();
    ZT_Multiplayer_Game::ClearRespawnQueues();
    return 0;
}
