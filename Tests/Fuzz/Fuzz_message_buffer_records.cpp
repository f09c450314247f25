// Held game messages whose payloads the message buffer reads: the first
// byte picks the message (low three bits: 0 victim request, 1 exit wound,
// 2 environment damage, 3 impact knowledge, 4 a destruction, else a message
// the buffer does not read), the damage form (bit 3: packed, as outside
// single player), whether the identifier is the other form's (bit 4) and
// the node it is due at (bits 5-7); the rest is the payload. The message is
// held twice (with a delay, and forced), then the checkpoint check, the
// bullet camera's start, a node taken out, a frame and the shot's release
// run over it. Whatever the bytes, nothing reads past them, and once the
// shot is released nothing of it stays held.
// Seeds: corpus/message_buffer_records (damage payloads of both forms,
// a cut one, the other messages).
#include "Tests/Fuzz/Support/Tolva_FuzzSupport.h"
#include "Project/Tamber4/Game/Independent/Core/ZT_Settings.h"
#include "Project/Tamber4/Game/Independent/Network/ZT_MessageBuffer.h"
#include "Tolva/Independent/Core/Tolva_ClassifiedList_System.h"
#include "Tolva/Independent/Network/Tolva_Message.h"
#include "Tolva/Independent/Network/Tolva_Network.h"

#include <cstdlib>
#include <cstring>

namespace Fuzz_message_buffer_records_Local
{
namespace
{
constexpr unsigned int kuTicket = 0x00000501u;

bool Swallow(Tolva_Message const*) { return true; }

void StartNetwork()
{
    static bool s_bDone = false;
    if (s_bDone)
        return;
    s_bDone = true;
    Tolva_ClassifiedList_System::Initialise();
    Tolva_Network::Initialise(false, true, &Swallow, &Swallow, 1, 1, 1, nullptr);
}

unsigned short PickIdentifier(unsigned char ucKind)
{
    bool const bPacked = (ucKind & 8) != 0;
    bool const bOther = (ucKind & 16) != 0;
    // The exit wound's packed form comes first.
    unsigned short const usSecond = bPacked != bOther ? 1 : 0;
    switch (ucKind & 7)
    {
    case 0: return static_cast<unsigned short>(ZT_MessageBuffer::kusMsgRequestVictim + usSecond);
    case 1: return static_cast<unsigned short>(ZT_MessageBuffer::kusMsgApplyExitPacked + (usSecond ^ 1));
    case 2: return static_cast<unsigned short>(ZT_MessageBuffer::kusMsgApplyToEnvironment + usSecond);
    case 3: return ZT_MessageBuffer::kusMsgImpactKnowledge;
    case 4: return 2;
    default: return 0x8123;
    }
}

Tolva_Message* MakeMessage(unsigned short usID, unsigned char const* pucPayload, unsigned int uBytes)
{
    Tolva_Message* const pxMessage = Tolva_Network::CreateMessage(usID, uBytes, 0, nullptr);
    if (pxMessage && uBytes && pxMessage->pData)
        std::memcpy(pxMessage->pData, pucPayload, uBytes);
    if (pxMessage)
        pxMessage->uEntityGuid = 999;
    return pxMessage;
}
} // namespace
} // namespace Fuzz_message_buffer_records_Local

extern "C" int LLVMFuzzerTestOneInput(uint8_t const* pData, size_t uSize)
{
    using namespace Fuzz_message_buffer_records_Local;
    return Tolva_FuzzSupport::RunOnExactCopy(pData, uSize, 1024, [](unsigned char ucKind, unsigned char const* pucCopy, unsigned int uBytes) {
        StartNetwork();
        ZT_Settings::Test_Reset();
        ZT_Settings::s_bIsSinglePlayer = (ucKind & 8) == 0;
        ZT_MessageBuffer::Test_Reset();
        unsigned short const usID = PickIdentifier(ucKind);
        unsigned int const uNode = ucKind >> 5;
        ZT_MessageBuffer::Send(MakeMessage(usID, pucCopy, uBytes), kuTicket, 0.5f, uNode, false);
        ZT_MessageBuffer::Send(MakeMessage(usID, pucCopy, uBytes), kuTicket, 0.0f, uNode + 1, true);
        ZT_MessageBuffer::DoesCurrentBufferAllowSave();
        ZT_MessageBuffer::TriggerLocalOnlyBulletcamInitialMessages(kuTicket);
        ZT_MessageBuffer::OnPathRemoved(1, kuTicket);
        ZT_MessageBuffer::Update();
        ZT_MessageBuffer::TriggerMessagesForPath(-1, kuTicket);
        if (ZT_MessageBuffer::GetNumMessagesInBuffer() != 0)
            std::abort();
        ZT_MessageBuffer::Test_Reset();
    });
}
