// Seeds of the smsg_payloads harness (part of tolva_fuzz_seeds): a header
// version byte, then stored messages whose payloads the trigger and timer
// records' writers wrote.
#include "Tests/Tolva/Independent/Core/Tolva_TestWords.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Memory_Stream.h"
#include "Tolva/Independent/Core/Tolva_Any_Expression.h"
#include "Tolva/Independent/Core/Tolva_Any_Expression_Elements.h"
#include "Tolva/Independent/Entity/Tolva_StaticMessage.h"
#include "Tolva/Independent/Entity/StaticMessages/Tolva_StaticMessage_BehaviourPayloads.h"
#include "Tolva/Independent/Entity/StaticMessages/Tolva_StaticMessage_StatePayloads.h"
#include "Tolva/Independent/Entity/StaticMessages/Tolva_StaticMessage_TriggerPayloads.h"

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
template <class T, class TSource>
void Message(Bytes& rxOut, unsigned short usType, TSource const& rxRecord)
{
    Tolva_Chunk_Memory_Stream xPayload(64u);
    T::WriteToChunkStream(xPayload, rxRecord);
    unsigned int const uLength = xPayload.GetPosition();
    Append(rxOut, tolva_test::Words({usType | uLength << 16, 700u, 0.5f, 1.0f, 0u, uLength}));
    Append(rxOut, Bytes(xPayload.GetBuffer(), xPayload.GetBuffer() + uLength));
}
template <class T>
void Message(Bytes& rxOut, unsigned short usType, T const& rxRecord)
{
    Message<T, T>(rxOut, usType, rxRecord);
}

// A message whose payload is as long as its stored form, built by reading
// nothing: the payload bytes given.
Tolva_StaticMessage WithPayload(unsigned short usType, Bytes const& xPayload)
{
    Tolva_StaticMessage xMessage;
    xMessage.m_usMessageID = usType;
    xMessage.AllocateMessageData(static_cast<unsigned int>(xPayload.size()), true);
    for (unsigned int u = 0; u < xPayload.size(); ++u)
        xMessage.GetData()[u] = xPayload[u];
    return xMessage;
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

    // Gamescene, presentation and state records.
    Bytes xScene{1};
    Message(xScene, 58, Kovo_Msg_GS2_Pathfind_To_Node{12u});
    Message(xScene, 66, Kovo_Msg_GS2_Dont_Stop_At_Node{2, 13u});
    Message(xScene, 99, Kovo_Msg_GS2_Take_Link{14u});
    Message(xScene, 101, Kovo_Msg_GS2_ExitGamescene{true});
    Message(xScene, 105, Kovo_Msg_GS2_Use_Node{15u, true, false, {0, 0}});
    Message(xScene, 121, Tolva_Message_Spawn{{1u, 2u, 3u}, 44u, true, true, {0, 0}});
    Message(xScene, 135, Tolva_Message_SetMaxInPlay{{1, 3}});
    Message(xScene, 136, Tolva_Message_SetMaxToSpawn{{0, 9}});
    Message<Kovo_Msg_GS2_Set_Link_Weight>(xScene, 102,
                                          WithPayload(102, tolva_test::Words({2u, 0xAu, 1u, 0.5f, 0xBu, 0u, 1.5f})));
    Tolva_Any_Expression xSum;
    Tolva_Any_Expression_Node* pxAdd = new Tolva_Any_Expression_Add();
    pxAdd->LinkChild(new Tolva_Any_Expression_Constant(Tolva_Any_Type(1)));
    pxAdd->LinkChild(new Tolva_Any_Expression_Constant(Tolva_Any_Type(2)));
    xSum.SetRoot(pxAdd);
    Tolva_StaticMessage xExpression;
    Tolva_Message_Expression::UpdateMessageWithExpression(xExpression, xSum);
    Message<Tolva_Message_Expression>(xScene, 150, xExpression);
    // The older full-screen effect message, version 0 with its hash.
    Append(xScene, tolva_test::Words({33u | 8u << 16, 700u, 0.0f, 1.0f, 0u, 8u, 0u, 0xFEEDu}));
    // Link weights of version 0: two 9-byte entries.
    Append(xScene, tolva_test::Words({102u | 32u << 16, 700u, 0.0f, 1.0f, 0u, 32u, 0u, 0u, 2u, 0xAu, 0x0000FF01u, 0x0B000000u, 0u, 0u}));
    Put("smsg_payloads", "seed_scene_and_state_payloads", xScene);
}
} // namespace Tolva_FuzzSeeds
