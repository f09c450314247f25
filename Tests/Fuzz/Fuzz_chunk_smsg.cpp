// The level's static message chunk ("SMSG") as the chunk loader hands it
// over: the chunk, header first, read from a memory stream and processed by
// Tolva_Chunk_StaticMessages. The engine's message types are registered, and
// one payload type (0x7A01: a version word, a count and up to that many
// words) so that damaged payloads reach a payload reader. The blocks read are
// then sent and the delayed queue updated once. Seeds: chunks
// written by Tolva_Chunk_StaticMessages::Create.
#include "Tests/Fuzz/Support/Tolva_FuzzSupport.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Memory_Stream.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_StaticMessages.h"
#include "Tolva/Independent/Core/Tolva_Random.h"
#include "Tolva/Independent/Core/Tolva_RecordReader.h"
#include "Tolva/Independent/Entity/Tolva_StaticMessageNode.h"
#include "Tolva/Independent/Entity/Tolva_StaticMessage_System.h"

namespace Fuzz_chunk_smsg_Local
{
struct FuzzPayload
{
    unsigned int m_auWords[4];
    static void Initialise(FuzzPayload& rxRecord) { rxRecord = FuzzPayload{}; }
    static bool ReadFromChunkStream(Tolva_Chunk_Stream& rxStream, FuzzPayload& rxRecord)
    {
        Tolva_RecordReader xIn(rxStream);
        unsigned int uVersion = 0, uCount = 0;
        if (!xIn.Read(uVersion) || !xIn.Read(uCount) || uCount > 4)
            return false;
        for (unsigned int u = 0; u < uCount; ++u)
            if (!xIn.Read(rxRecord.m_auWords[u]))
                return false;
        return true;
    }
};
} // namespace Fuzz_chunk_smsg_Local

extern "C" int LLVMFuzzerTestOneInput(uint8_t const* pData, size_t uSize)
{
    Tolva_FuzzSupport::Start();
    if (uSize > 0x100000)
        return 0;
    Tolva_StaticMessage_System::Initialise();
    Tolva_StaticMessage_System::RegisterMessageNode(new Tolva_StaticMessageDesc<Fuzz_chunk_smsg_Local::FuzzPayload>(0x7A01));
    Tolva_Chunk_Memory_Stream xIn(static_cast<void const*>(pData), static_cast<unsigned int>(uSize));
    Tolva_Chunk_Header xHeader;
    if (xIn.ReadChunk_GetNextID(xHeader) && xIn.ReadChunk_GetNextHeader(xHeader, Tolva_Chunk_StaticMessages::kuHeaderSize))
        xIn.ReadChunk_End(Tolva_Chunk_StaticMessages::Process(xHeader, xIn));
    // Every block read is sent and the queue counted down once (no network:
    // the messages go nowhere); the shared generator is put back after.
    Tolva_RandomGenerator const xGenerator = Tolva_Random::s_xSharedGenerator;
    Tolva_StaticMessage_Handler& rxHandler = Tolva_StaticMessage_System::s_xHandler;
    for (unsigned int u = 0; u < rxHandler.GetNumBlocks() && u < Tolva_StaticMessage_Handler::kusNoBlock; ++u)
        rxHandler.GetMessageBlock(static_cast<unsigned short>(u))->SendMessages(1, 0.0f);
    Tolva_StaticMessage_System::Update();
    Tolva_Random::s_xSharedGenerator = xGenerator;
    Tolva_StaticMessage_System::Shutdown();
    return 0;
}
