// The shared modules' profile block (Shared_Modules::ReadFromChunkStream)
// and the records of the module host's level data. The first byte modulo 4
// chooses: 0, the rest is a profile block read by the host's modules and one
// module of the harness ("Fuzz", which reads a count and that many bytes);
// 1, a send-signal record; 2, a signal trigger's level record; 3, a signal
// trigger's client create data. Each is read bare and framed in a chunk.
// Seeds: a block as the host writes it (with and without module data), a
// version 0 block, a block with a damaged digest, an unknown module, a size
// past the end, version 2, send-signal records of versions 0, 1 and 2, and
// signal trigger records of versions 0 and 1 and create data.
#include "Project/Shared/Independent/Modules/Shared_Modules.h"
#include "Project/Shared/Independent/Modules/Shared_Modules_Definition.h"
#include "Project/Shared/Independent/Modules/Shared_SendSignalMessage.h"
#include "Project/Shared/Independent/Modules/Shared_ServerEntity_SignalTrigger.h"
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

bool ReadSignalTrigger(Tolva_Chunk_Stream& rxStream)
{
    Shared_ServerEntity_SignalTrigger xTrigger(720u);
    return xTrigger.ReadFromChunkStream(rxStream);
}

bool ReadSignalTriggerCreateData(Tolva_Chunk_Stream& rxStream)
{
    Shared_ClientEntity_SignalTrigger xTrigger(721u);
    return xTrigger.ReadFromClientCreateStream(rxStream);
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
    bool (*const apfnRead[4])(Tolva_Chunk_Stream&) = {&ReadBlock, &ReadSignalRecord, &ReadSignalTrigger, &ReadSignalTriggerCreateData};
    Tolva_FuzzSupport::ReadRecordBareAndFramed(pData + 1, uSize - 1, apfnRead[pData[0] % 4]);
    Shared_Modules::Shutdown();
    return 0;
}
