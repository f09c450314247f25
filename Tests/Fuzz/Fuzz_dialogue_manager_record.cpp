// The dialogue manager's save record (ZT_Dialogue_Manager::ReadFromChunkStream):
// a record that reads is written back, read again into an emptied manager
// and must write the same bytes; one refused leaves the emptied manager
// empty. Seeds: one German conversation active, both lists, version 1, a
// line count of 26, a conversation count past the bytes, a record cut
// inside a line.
#include "Tests/Fuzz/Support/Tolva_FuzzSupport.h"
#include "Project/Tamber4/Game/Independent/AI/ZT_Dialogue_Manager.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Memory_Stream.h"

#include <cstdlib>
#include <cstring>
#include <vector>

namespace
{
std::vector<unsigned char> DialogueRecordWritten()
{
    Tolva_Chunk_Memory_Stream xOut(1024u);
    ZT_Dialogue_Manager::WriteToChunkStream(xOut);
    return std::vector<unsigned char>(xOut.GetBuffer(), xOut.GetBuffer() + xOut.GetPosition());
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(uint8_t const* pData, size_t uSize)
{
    Tolva_FuzzSupport::Start();
    if (uSize > 65536)
        return 0;
    ZT_Dialogue_Manager::Shutdown();
    Tolva_Chunk_Memory_Stream xIn(static_cast<void const*>(pData), static_cast<unsigned int>(uSize));
    if (!ZT_Dialogue_Manager::ReadFromChunkStream(xIn))
    {
        if (ZT_Dialogue_Manager::HasActiveConversation() || !ZT_Dialogue_Manager::GetGermanConversations().empty() ||
            !ZT_Dialogue_Manager::GetItalianConversations().empty())
            std::abort();
        return 0;
    }
    if (ZT_Dialogue_Manager::GetGermanConversations().size() > ZT_Dialogue_Manager::kuMaxConversations ||
        ZT_Dialogue_Manager::GetItalianConversations().size() > ZT_Dialogue_Manager::kuMaxConversations)
        std::abort();
    // Whatever was read answers its questions without faults.
    ZT_Dialogue_Manager::HasConversationFinished();
    ZT_Dialogue_Manager::GetPartnerGuid(999);
    std::vector<unsigned char> const auFirst = DialogueRecordWritten();
    ZT_Dialogue_Manager::Shutdown();
    Tolva_Chunk_Memory_Stream xAgain(auFirst.data(), static_cast<unsigned int>(auFirst.size()));
    if (!ZT_Dialogue_Manager::ReadFromChunkStream(xAgain) || DialogueRecordWritten() != auFirst)
        std::abort();
    ZT_Dialogue_Manager::Shutdown();
    return 0;
}
