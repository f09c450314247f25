// The command post's readers. The first byte picks one: 0 the server
// record (the harness writes a goal volume's record as a fresh post writes
// it, then the rest of the input is the post's own part), 1 the client's
// create stream (message 169), 2 the client update 168, 3 the client made
// from the level record (the same goal volume prefix), 4 a message to the
// server post (next byte: which of 0x8130-0x8132, 3, 4, 173, 0x8150; the
// one after: the machine it came from, the next the source) followed by a
// frame. A server record that reads is saved, must read again and be saved
// the same. Seeds: each version, versions passed over, cut records, bad
// states, a progress that is not a number, short payloads.
#include "Project/Tamber4/Game/Independent/Entity/CommandPost/ZT_ClientEntity_CommandPostVolume.h"
#include "Project/Tamber4/Game/Independent/Entity/CommandPost/ZT_ServerEntity_CommandPostVolume.h"
#include "Tests/Fuzz/Support/Tolva_FuzzSupport.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Memory_Stream.h"
#include "Tolva/Independent/Network/Tolva_Message.h"

#include <memory>

namespace Fuzz_command_post_records_Local
{
typedef ZT_ServerEntity_CommandPostVolume Post;

// The goal volume's part of a post's record, then the bytes.
void WriteRecord(Tolva_Chunk_Memory_Stream& rxOut, uint8_t const* pData, size_t uSize)
{
    ZT_ServerEntity_GoalVolume const xGoal(4400u);
    xGoal.ZT_ServerEntity_GoalVolume::WriteToChunkStream(rxOut);
    rxOut.Write(static_cast<unsigned int>(uSize), pData);
}

void ReadServerRecord(uint8_t const* pData, size_t uSize)
{
    Tolva_Chunk_Memory_Stream xRecord(2048u + static_cast<unsigned int>(uSize));
    WriteRecord(xRecord, pData, uSize);
    unsigned int uNext = 4401u;
    Tolva_FuzzSupport::RecordRoundTrip([&uNext] { return std::make_unique<Post>(uNext++); },
                                       static_cast<uint8_t const*>(xRecord.GetBuffer()), xRecord.GetPosition());
}

void ToClient(unsigned short usMsgID, uint8_t const* pData, size_t uSize)
{
    ZT_ClientEntity_CommandPostVolume xClient(4403u);
    Tolva_Message xMessage;
    xMessage.usMsgID = usMsgID;
    xMessage.uTargetGuid = 4403u;
    xMessage.pData = uSize ? const_cast<uint8_t*>(pData) : nullptr;
    xMessage.uDataSize = static_cast<unsigned int>(uSize);
    xClient.HandleMessage(&xMessage);
    xClient.Update();
    (void)xClient.GetCaptureProgress();
}

void FromLevel(uint8_t const* pData, size_t uSize)
{
    Tolva_Chunk_Memory_Stream xRecord(2048u + static_cast<unsigned int>(uSize));
    WriteRecord(xRecord, pData, uSize);
    Tolva_Chunk_Memory_Stream xIn(xRecord.GetBuffer(), xRecord.GetPosition());
    std::unique_ptr<ZT_ClientEntity_CommandPostVolume> pxClient(ZT_ClientEntity_CommandPostVolume::CreateFromChunkStream(4404u, xIn));
    if (pxClient)
        pxClient->Update();
}

void ToServer(uint8_t const* pData, size_t uSize)
{
    static unsigned short const s_ausMessages[] = {Post::kusMsgCaptureStarted, Post::kusMsgCaptured, Post::kusMsgCaptureInterrupted,
                                                   Post::kusMsgActivate,       Post::kusMsgDeactivate, Post::kusMsgRequestData,
                                                   Post::kusMsgStageBegun};
    if (uSize < 3)
        return;
    Post xPost(4405u);
    Tolva_Message xMessage;
    xMessage.usMsgID = s_ausMessages[pData[0] % (sizeof s_ausMessages / sizeof s_ausMessages[0])];
    xMessage.uTargetGuid = 4405u;
    xMessage.sFromMachine = static_cast<short>(static_cast<int8_t>(pData[1]));
    xMessage.uEntityGuid = pData[2] & 1 ? 4405u : pData[2];
    xPost.HandleMessage(&xMessage);
    xPost.Update();
    xPost.ActivatePickupsForNextWave();
}
} // namespace Fuzz_command_post_records_Local

extern "C" int LLVMFuzzerTestOneInput(uint8_t const* pData, size_t uSize)
{
    using namespace Fuzz_command_post_records_Local;
    Tolva_FuzzSupport::Start();
    if (uSize < 1 || uSize > 65536)
        return 0;
    uint8_t const* const pRest = pData + 1;
    size_t const uRest = uSize - 1;
    switch (pData[0] % 5)
    {
    case 0: ReadServerRecord(pRest, uRest); break;
    case 1: ToClient(Tolva_Entity_Server::kusMsgCreateWithPayload, pRest, uRest); break;
    case 2: ToClient(Tolva_Entity_Server::kusMsgClientUpdate, pRest, uRest); break;
    case 3: FromLevel(pRest, uRest); break;
    default: ToServer(pRest, uRest); break;
    }
    return 0;
}
