/*
 * Loads, stores and sends an owner's list of static messages. Reading builds everything in locals
 * and swaps it in at the end, so a failure partway leaves the old messages and override in place;
 * writing lays the fields out in the order reading expects. Sending retargets each message for the
 * length of its own send, then queues it or delivers it on the spot.
 */
#include "Tolva/Independent/Entity/Tolva_StaticMessageBlock.h"

#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_StaticMessages.h"
#include "Tolva/Independent/Core/Tolva_RecordReader.h"
#include "Tolva/Independent/Entity/Tolva_StaticMessage_System.h"
#include "Tolva/Independent/Interface/Tolva_CommandConsole.h"

namespace Tolva_StaticMessageBlock_Local
{
namespace
{
// One level's scripted pair whose message must arrive a moment late.
constexpr unsigned int kuLateSenderGuid = 535617;
constexpr unsigned int kuLateTargetGuid = 535620;
constexpr unsigned int kuLateMissionHash = 0x0D578846u;
constexpr float kfLateDelay = 0.01f;
} // namespace
} // namespace Tolva_StaticMessageBlock_Local

bool Tolva_StaticMessageBlock::ReadFromChunkStream(Tolva_Chunk_Stream& rxStream)
{
    int iBlockVersion = 0, iMessageVersion = 0;
    unsigned int uFlags = 0, uCount = 0;
    {
        Tolva_RecordReader xIn(rxStream);
        // The count is held against the remaining data before it sizes the vector, so a damaged
        // count cannot force a huge allocation.
        if (!xIn.Read(iBlockVersion) || !xIn.Read(iMessageVersion) || !xIn.Read(uFlags) || !xIn.Read(uCount) ||
            !xIn.HasRoomFor(uCount, Tolva_Chunk_StaticMessages::GetMinStoredMessageSize(iMessageVersion, (uFlags & kuFlagExtraBytes) != 0)))
        {
            Tolva_CommandConsole::Printf("Static message block: cut short or message count %u beyond the data; not read", uCount);
            return false;
        }
    }
    std::vector<Tolva_StaticMessage> xMessages(uCount);
    for (Tolva_StaticMessage& rxMessage : xMessages)
        if (!Tolva_Chunk_StaticMessages::ReadSingleMessageFromChunkStream(iMessageVersion, rxStream, &rxMessage, (uFlags & kuFlagExtraBytes) != 0))
        {
            Tolva_CommandConsole::Printf("Static message block: a message is damaged or cut short; not read");
            return false;
        }
    unsigned int uSource = kuNoGuid, uDestination = kuNoGuid;
    Tolva_RecordReader xIn(rxStream);
    // The tail depends on the version: with the extra-bytes flag, version 2 has 8 bytes of guids
    // and then 4 skipped, version 1 only the 4, version 0 nothing. Without stored guids the
    // block's override becomes 999 for both.
    if (iBlockVersion >= 2)
    {
        xIn.Read(uSource);
        xIn.Read(uDestination);
    }
    if (iBlockVersion >= 1 && (uFlags & kuFlagExtraBytes))
        xIn.Skip(4);
    if (!xIn.IsOk())
    {
        Tolva_CommandConsole::Printf("Static message block: cut short after its messages; not read");
        return false;
    }
    m_xMessages.swap(xMessages);
    m_uOverrideSourceGuid = uSource;
    m_uOverrideDestinationGuid = uDestination;
    return true;
}

void Tolva_StaticMessageBlock::WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const
{
    int const iMessageVersion = Tolva_Chunk_StaticMessages::GetCurrentMaskedVersion();
    // Flags 0 tell a reader to expect no extra bytes, in the messages or at the end, so none may
    // be written below.
    rxStream << kiBlockVersion << iMessageVersion << 0u << GetNumMessages();
    for (Tolva_StaticMessage const& rxMessage : m_xMessages)
        Tolva_Chunk_StaticMessages::WriteSingleMessageToChunkStream(rxStream, rxMessage);
    rxStream << m_uOverrideSourceGuid << m_uOverrideDestinationGuid;
}

void Tolva_StaticMessageBlock::AddMessage(Tolva_StaticMessage& rxMessage)
{
    m_xMessages.push_back(std::move(rxMessage));
    // The defaulted move takes the payload but leaves the old length behind, so the caller's
    // message is reset to match its missing buffer.
    rxMessage = Tolva_StaticMessage();
}

void Tolva_StaticMessageBlock::DeleteMessage(unsigned int uIndex)
{
    if (uIndex < m_xMessages.size())
        m_xMessages.erase(m_xMessages.begin() + uIndex);
}

void Tolva_StaticMessageBlock::AllocateMessages(unsigned int uCount)
{
    // Without the clear, resize would keep existing messages up to uCount.
    m_xMessages.clear();
    m_xMessages.resize(uCount);
}

void Tolva_StaticMessageBlock::SendMessages(unsigned int uSenderGuid, float fExtraDelay, Tolva_StaticMessage_Handler* pxHandler) const
{
    using namespace Tolva_StaticMessageBlock_Local;
    Tolva_StaticMessage_Handler& rxHandler = pxHandler ? *pxHandler : Tolva_StaticMessage_System::s_xHandler;
    // A receiver may set off the same owner, which sets and clears this
    // block's override around its own send: this send keeps the one it began with.
    unsigned int const uOverrideSource = m_uOverrideSourceGuid;
    unsigned int const uOverrideDestination = m_uOverrideDestinationGuid;
    for (unsigned int u = 0; u < m_xMessages.size(); ++u)
    {
        if (!Tolva_StaticMessage_System::ShouldSendMessage(m_xMessages[u]))
            continue;
        unsigned int const uStoredTarget = m_xMessages[u].m_uTargetGuid;
        // With no override both guids are 999, so a message addressed to 999 keeps its target.
        if (uStoredTarget == uOverrideSource)
            m_xMessages[u].m_uTargetGuid = uOverrideDestination;
        // Looks at the target after the override. Unlike the target, the delay is not put back, so
        // it stays for later sends.
        if (uSenderGuid == kuLateSenderGuid && m_xMessages[u].m_uTargetGuid == kuLateTargetGuid &&
            Tolva_StaticMessage_System::s_pfnGetBaseMissionHash && Tolva_StaticMessage_System::s_pfnGetBaseMissionHash() == kuLateMissionHash)
            m_xMessages[u].m_fDelay = kfLateDelay;
        if (m_xMessages[u].m_fDelay + fExtraDelay > 0.0f)
            rxHandler.QueueMessage(m_xMessages[u], uSenderGuid, u, fExtraDelay);
        else
            Tolva_StaticMessage_Handler::SendMessage(m_xMessages[u], uSenderGuid);
        // A receiver may have shortened the list during the send, so the index is checked again
        // before the target is restored.
        if (u < m_xMessages.size())
            m_xMessages[u].m_uTargetGuid = uStoredTarget;
    }
}
