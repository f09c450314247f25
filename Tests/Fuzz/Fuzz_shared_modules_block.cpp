// The shared modules' profile block (Shared_Modules::ReadFromChunkStream)
// and the send-signal static message record. The first byte chooses: even,
// the rest is a profile block read by the host's modules and one module of
// the harness ("Fuzz", which reads a count and that many bytes); odd, the
// rest is a send-signal record. Both are read bare and framed in a chunk.
// Seeds: a block as the host writes it (with and without module data), a
// version 0 block, a block with a damaged digest, an unknown module, a size
// past the end, version 2, and send-signal records of versions 0, 1 and 2.
#include "Project/Shared/Independent/Modules/Shared_Modules.h"
#include "Project/Shared/Independent/Modules/Shared_Modules_Definition.h"
#include "Project/Shared/Independent/Modules/Shared_SendSignalMessage.h"
#include "Tests/Fuzz/Support/Tolva_FuzzSupport.h"
#include "Tolva/Independent/Core/Tolva_RecordReader.h"

namespace fuzz_shared_modules_block
{
class FuzzModule : public Shared_Modules_Definition
{
public:
    char const* GetName() const override { return "Fuzz"; }
    void ReadFromChunkStream(Tolva_Chunk_Stream& rxStream) override
    {
        Tolva_RecordReader xIn(rxStream);
        unsigned int uCount = 0;
        unsigned char aucBytes[64];
        if (xIn.Read(uCount) && uCount <= sizeof aucBytes)
            xIn.ReadBytes(aucBytes, uCount);
    }
};

bool ReadBlock(Tolva_Chunk_Stream& rxStream)
{
    return Shared_Modules::ReadFromChunkStream(rxStream);
}

bool ReadSignalRecord(Tolva_Chunk_Stream& rxStream)
{
    Shared_SendSignalMessage xRecord;
    Shared_SendSignalMessage::Initialise(xRecord);
    return Shared_SendSignalMessage::ReadFromChunkStream(rxStream, xRecord);
}
} // namespace fuzz_shared_modules_block

extern "C" int LLVMFuzzerTestOneInput(uint8_t const* pData, size_t uSize)
{
    using namespace fuzz_shared_modules_block;
    Tolva_FuzzSupport::Start();
    if (uSize < 1)
        return 0;
    Shared_Modules::Initialise();
    Shared_Modules::AddModule(new FuzzModule);
    Tolva_FuzzSupport::ReadRecordBareAndFramed(pData + 1, uSize - 1, (pData[0] & 1) ? &ReadSignalRecord : &ReadBlock);
    Shared_Modules::Shutdown();
    return 0;
}
