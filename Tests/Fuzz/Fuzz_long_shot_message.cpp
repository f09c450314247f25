// Message 0x8160 (a player's long-shot distance) through the server message
// handler, from the player's own machine and from another. Whatever the
// bytes, the player info keeps only a finite distance of 0 or more with its
// rank, only from a payload of 4 bytes or more and only for the sender's own
// player. Seeds: 250 m, 0, a negative distance, a NaN, an infinity, three
// bytes and none.
#include "Project/Tamber4/Game/Independent/Multiplayer/ZT_Server.h"
#include "Project/Tamber4/Game/Independent/Player/ZT_Player.h"
#include "Tests/Fuzz/Support/Tolva_FuzzSupport.h"
#include "Tolva/Independent/Network/Tolva_Message.h"

#include <cmath>
#include <cstdlib>
#include <vector>

namespace
{
class FuzzLongShotNeighbours : public ZT_Server_Neighbours
{
public:
    unsigned int m_uKept = 0;
    bool IsServer() const override { return true; }
    bool HasPlayerInfo(unsigned int uGuid) const override { return uGuid == 2002; }
    bool IsPlayerOnSendersMachine(Tolva_Message const& rxMessage, unsigned int uGuid) const override
    {
        return uGuid == 2002 && rxMessage.sFromMachine == 1;
    }
    void SetLongShot(unsigned int uGuid, float fDistance, unsigned int uRank) override
    {
        if (uGuid != 2002 || !std::isfinite(fDistance) || fDistance < 0.0f || uRank != ZT_Player::GetLongShotRank(fDistance))
            std::abort();
        ++m_uKept;
    }
};
} // namespace

extern "C" int LLVMFuzzerTestOneInput(uint8_t const* pData, size_t uSize)
{
    Tolva_FuzzSupport::Start();
    if (uSize > 64)
        return 0;
    FuzzLongShotNeighbours xNeighbours;
    ZT_Server_Neighbours::Install(&xNeighbours);
    std::vector<uint8_t> xBytes(pData, pData + uSize);
    for (short const sMachine : {short(1), short(2)})
    {
        Tolva_Message xMessage;
        xMessage.usMsgID = ZT_Server::kusMsgLongShotDistance;
        xMessage.uEntityGuid = 2002;
        xMessage.sFromMachine = sMachine;
        xMessage.uDataSize = static_cast<unsigned int>(uSize);
        xMessage.pData = uSize ? xBytes.data() : nullptr;
        ZT_Server::MessageHandler(&xMessage);
    }
    if (xNeighbours.m_uKept > 1 || (uSize < 4 && xNeighbours.m_uKept))
        std::abort();
    ZT_Server_Neighbours::Install(nullptr);
    return 0;
}
