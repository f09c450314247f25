// Seeds of the smsg_payloads harness (part of tolva_fuzz_seeds): a header
// version byte, then stored messages whose payloads the trigger and timer
// records' writers wrote.
#include "Tests/Tolva/Independent/Core/Tolva_TestWords.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Memory_Stream.h"
#include "Tolva/Independent/Entity/Tolva_StaticMessage_TriggerPayloads.h"

#include <vector>

namespace Tolva_FuzzSeeds
{
using Bytes = std::vector<unsigned char>;
void Put(char const* szHarness, char const* szName, Bytes const& axBytes);

namespace Tolva_FuzzSeeds_StaticMessagePayloads_Local
{
namespace
{
void Append(Bytes& rxOut, Bytes const& xMore) { rxOut.insert(rxOut.end(), xMore.begin(), xMore.end()); }

// One stored message of header version 11 around a record's written form.
template <class T>
void Message(Bytes& rxOut, unsigned short usType, T const& rxRecord)
{
    Tolva_Chunk_Memory_Stream xPayload(64u);
    T::WriteToChunkStream(xPayload, rxRecord);
    unsigned int const uLength = xPayload.GetPosition();
    Append(rxOut, tolva_test::Words({usType | uLength << 16, 700u, 0.5f, 1.0f, 0u, uLength}));
    Append(rxOut, Bytes(xPayload.GetBuffer(), xPayload.GetBuffer() + uLength));
}
} // namespace
} // namespace Tolva_FuzzSeeds_StaticMessagePayloads_Local

void StaticMessagePayloads()
{
    using namespace Tolva_FuzzSeeds_StaticMessagePayloads_Local;
    Bytes xOut{1};
    Message(xOut, 48, Tolva_Message_CountedTrigger_SetCounter{-4, true, false, {0, 0}});
    Message(xOut, 51, Tolva_Message_CountedTrigger_SetTriggerCount{{0xC0DEu}, 3});
    Message(xOut, 145, Tolva_Message_TemplateProxyTrigger_Target{10u, 20u});
    Tolva_Message_TimelineTrigger_AddToTriggerTime xEvent{};
    xEvent.m_uEventHash = 0xE1u;
    xEvent.m_fTime = 2.0f;
    Message(xOut, 133, xEvent);
    Message(xOut, 54, Tolva_Message_ProxyTrigger_Target{31u});
    // An expression-sized payload of 6 bytes in 8 stored.
    Append(xOut, tolva_test::Words({150u | 6u << 16, 700u, 0.0f, 1.0f, 0u, 8u, 1u, 0x0605u}));
    Put("smsg_payloads", "seed_trigger_payloads", xOut);

    // Header version 10: a set-counter payload of version 1 with its padding.
    Bytes xOld{0};
    Append(xOld, tolva_test::Words({48u | 12u << 16, 700u, 0.0f, 1.0f, 0u, 1u, 7, 0x00000101u}));
    Put("smsg_payloads", "seed_version10_counter", xOld);
}
} // namespace Tolva_FuzzSeeds
