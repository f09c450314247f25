// The game's static message payloads as a level stores them, read through
// the registry's nodes. The first two bytes pick the message type (an index
// into the game's types, little-endian, wrapped); the rest is the stored
// payload. Seeds: payloads of every layout family (padding, counts, the two
// spawn layouts, the wave block).
#include "Project/Tamber4/Game/Independent/Entity/StaticMessages/ZT_StaticMessages.h"
#include "Tests/Fuzz/Support/Tolva_FuzzSupport.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Memory_Stream.h"
#include "Tolva/Independent/Entity/Tolva_StaticMessage.h"
#include "Tolva/Independent/Entity/Tolva_StaticMessageNode.h"
#include "Tolva/Independent/Entity/Tolva_StaticMessage_System.h"

extern "C" int LLVMFuzzerTestOneInput(uint8_t const* pData, size_t uSize)
{
    Tolva_FuzzSupport::Start();
    if (uSize < 2 || uSize > 0x10000)
        return 0;
    Tolva_StaticMessage_System::Initialise();
    // The game's types whether or not the game's hook is the one linked.
    ZT_StaticMessages::Register();
    unsigned int const uIndex = (pData[0] | pData[1] << 8) % ZT_StaticMessages::kuNumMessageTypes;
    Tolva_StaticMessageNode const* const pxNode = Tolva_StaticMessage_System::GetMessageNode(ZT_StaticMessages::GetMessageID(uIndex));
    if (pxNode)
    {
        Tolva_StaticMessage xMessage;
        pxNode->InitialiseMessageData(xMessage);
        Tolva_Chunk_Memory_Stream xIn(static_cast<void const*>(pData + 2), static_cast<unsigned int>(uSize - 2));
        pxNode->ReadMessageFromChunkStream(xIn, xMessage);
        Tolva_StaticMessage const xCopy(xMessage);
        (void)xCopy;
    }
    Tolva_StaticMessage_System::Shutdown();
    return 0;
}
