#include "Tools/ContentBuilder/tamber4_level_end_samples.h"

#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Memory_Stream.h"
#include "Tolva/Independent/Entity/Tolva_StaticMessage.h"
#include "Tolva/Independent/Entity/Tolva_StaticMessageBlock.h"
#include "Tolva/Independent/Network/Tolva_Message.h"

#include <cstring>

namespace Tamber4_LevelEndSamples
{
namespace
{
// The stored end-of-level record (version 5): the end-game flag, two words
// (the reason and the end state, both 0), the unused flag; the builder does
// not link the game.
constexpr unsigned int kuLevelEndRecordVersion = 5;
} // namespace

void MakeMessageBlock(Tolva_StaticMessageBlock& rxBlock)
{
    Tolva_Chunk_Memory_Stream xRecord(16u);
    xRecord << kuLevelEndRecordVersion << static_cast<unsigned char>(1) << 0u << 0u << static_cast<unsigned char>(0);
    Tolva_StaticMessage xMessage;
    xMessage.m_usMessageID = kusMsgEndLevel;
    xMessage.m_uTargetGuid = TOLVA_MSGTARGET_SERVER;
    xMessage.m_fDelay = kfDelay;
    xMessage.AllocateMessageData(xRecord.GetPosition(), true);
    std::memcpy(xMessage.GetData(), xRecord.GetBuffer(), xRecord.GetPosition());
    rxBlock.AddMessage(xMessage);
}
} // namespace Tamber4_LevelEndSamples
