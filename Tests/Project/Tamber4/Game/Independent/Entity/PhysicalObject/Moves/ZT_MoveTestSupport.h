#pragma once
// Test support for the actor moves: a move-start message carrying a start
// data block of that size with an animation hash at offset 60 when the block
// reaches it (the deaths in a vehicle read theirs there).
//
// Threads: test main thread only.
#include "Tolva/Independent/Entity/PhysicalObject/Moves/Tolva_Move.h"
#include "Tolva/Independent/Network/Tolva_Message.h"

#include <cstring>
#include <vector>

namespace ZT_MoveTestSupport
{
struct BlockStart
{
    BlockStart(unsigned int uBytes, unsigned int uAnimation) : aucBlock(uBytes, 0)
    {
        if (uBytes >= 64)
            std::memcpy(aucBlock.data() + 60, &uAnimation, 4);
        xMessage.usMsgID = Tolva_Msg_Move::kusMsgStart;
        xMessage.pData = aucBlock.data();
        xMessage.uDataSize = static_cast<unsigned int>(aucBlock.size());
    }
    BlockStart(BlockStart const&) = delete;
    BlockStart& operator=(BlockStart const&) = delete;
    std::vector<unsigned char> aucBlock;
    Tolva_Message xMessage;
};
} // namespace ZT_MoveTestSupport
