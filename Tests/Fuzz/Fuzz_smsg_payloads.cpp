// Stored static messages one after another, as a message block holds them,
// read through the registry's payload readers. The first byte picks the
// message header version (below 2: 10 or 11 by that byte; otherwise that
// byte), the rest is the messages. Every engine message type is registered.
// Seeds: payloads written by their records' writers.
#include "Tests/Fuzz/Support/Tolva_FuzzSupport.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Memory_Stream.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_StaticMessages.h"
#include "Tolva/Independent/Entity/Tolva_StaticMessage.h"
#include "Tolva/Independent/Entity/Tolva_StaticMessage_System.h"

extern "C" int LLVMFuzzerTestOneInput(uint8_t const* pData, size_t uSize)
{
    Tolva_FuzzSupport::Start();
    if (uSize < 1 || uSize > 0x10000)
        return 0;
    int const iHeaderVersion = pData[0] < 2 ? 10 + pData[0] : pData[0];
    Tolva_StaticMessage_System::Initialise();
    Tolva_Chunk_Memory_Stream xIn(static_cast<void const*>(pData + 1), static_cast<unsigned int>(uSize - 1));
    for (int i = 0; i < 256 && xIn.GetPosition() < uSize - 1; ++i)
    {
        Tolva_StaticMessage xMessage;
        if (!Tolva_Chunk_StaticMessages::ReadSingleMessageFromChunkStream(iHeaderVersion, xIn, &xMessage, (pData[0] & 0x80) != 0))
            break;
        Tolva_StaticMessage const xCopy(xMessage);
        (void)xCopy;
    }
    Tolva_StaticMessage_System::Shutdown();
    return 0;
}
