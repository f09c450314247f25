/*
 * Builds a stat trigger and, in a separate call, the message block that it sends. Write stores
 * just a block index in the trigger, so the caller has to place the block filled by
 * MakeMessageBlock at that same index.
 */
#include "Tools/ContentBuilder/tamber4_savegame_samples.h"

#include "Tools/ContentBuilder/tamber4_world_samples.h"
#include "Project/Shared/Independent/StatTracker/Shared_ServerEntity_StatTrigger.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Memory_Stream.h"
#include "Tolva/Independent/Core/Tolva_Hash.h"
#include "Tolva/Independent/Entity/Tolva_StaticMessage.h"
#include "Tolva/Independent/Entity/Tolva_StaticMessageBlock.h"
#include "Tolva/Independent/Network/Tolva_Message.h"

#include <cstring>

namespace Tamber4_SaveGameSamples
{
namespace
{
// The game's checkpoint save request and its stored record (version 1, the
// autosave flag as one byte); the builder does not link the game.
constexpr unsigned short kusMsgSaveCheckpoint = 0x8001;
constexpr unsigned int kuSaveCheckpointVersion = 1;
} // namespace

void Write(Tolva_Chunk_Stream& out, unsigned int uBlock)
{
    Shared_ServerEntity_StatTrigger xTrigger(kuTriggerGuid);
    Shared_StatTrigger_Condition& rxCondition = xTrigger.GetCondition();
    rxCondition.m_uStatistic = Tolva_GetHashID("Sample.Checkpoint");
    rxCondition.m_uScope = 0;
    rxCondition.m_uComparison = 0;
    rxCondition.m_bDefaultResult = true;
    Tolva_EventAndMessage xEntry;
    xEntry.usEventID = 2; // triggered
    // The index is narrowed to 16 bits here, so uBlock has to stay below 65536 to name the
    // intended block.
    xEntry.xBlock.SetIndex(static_cast<unsigned short>(uBlock));
    xTrigger.SetEvents(1, &xEntry);
    Tamber4_WorldSamples::WriteServerHalf(out, xTrigger);
}

void MakeMessageBlock(Tolva_StaticMessageBlock& rxBlock)
{
    Tolva_Chunk_Memory_Stream xRecord(8u);
    xRecord << kuSaveCheckpointVersion << static_cast<unsigned char>(1);
    Tolva_StaticMessage xMessage;
    xMessage.m_usMessageID = kusMsgSaveCheckpoint;
    xMessage.m_uTargetGuid = TOLVA_MSGTARGET_CLIENT;
    // The write position after both values is the record's length, 4 + 1 = 5 bytes, so the message
    // is sized by what was written and not by the 8 given to the stream. The data must be
    // allocated before the copy fills it.
    xMessage.AllocateMessageData(xRecord.GetPosition(), true);
    std::memcpy(xMessage.GetData(), xRecord.GetBuffer(), xRecord.GetPosition());
    rxBlock.AddMessage(xMessage);
}
} // namespace Tamber4_SaveGameSamples
