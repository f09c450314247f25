/*
 * Forwards life-cycle and frame calls to one shared handler and the registry of message types, and
 * decides by chance and filter whether a message may go out. Initialise fills the registry before
 * it registers the chunk handlers. Reset empties the handler alone; the registry lasts until
 * Shutdown, and the filter outlives both.
 */
#include "Tolva/Independent/Entity/Tolva_StaticMessage_System.h"

#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_StaticMessages.h"

#include "Tolva/Independent/Core/Tolva_Random.h"

Tolva_StaticMessage_Handler Tolva_StaticMessage_System::s_xHandler;

void Tolva_StaticMessage_System::Initialise()
{
    s_xHandler.Initialise();
    RegisterStaticMessages();
    Tolva_Chunk_StaticMessages::RegisterHandlers();
}

void Tolva_StaticMessage_System::Reset() { s_xHandler.Reset(); }

void Tolva_StaticMessage_System::Shutdown()
{
    Reset();
    s_xStaticMessageNodes.DestroyNodes();
}

namespace Tolva_StaticMessage_System_Local
{
namespace
{
Tolva_StaticMessage_System::MessageFilterCallback g_pfnMessageFilterCallback = nullptr;
} // namespace
} // namespace Tolva_StaticMessage_System_Local

void Tolva_StaticMessage_System::ResetDelayedMessages() { s_xHandler.ResetDelayedMessages(); }

void Tolva_StaticMessage_System::Update() { s_xHandler.Update(); }

bool Tolva_StaticMessage_System::ShouldSendMessage(Tolva_StaticMessage const& rxMessage)
{
    // A probability of 1.0 leaves the shared generator's sequence untouched. At 0.25, a draw of
    // 0.2 goes on to the filter and one of 0.3 is refused.
    if (rxMessage.m_fProbability != 1.0f && Tolva_Random::s_xSharedGenerator.GetUnitFloat() > rxMessage.m_fProbability)
        return false;
    MessageFilterCallback const pfnFilter = Tolva_StaticMessage_System_Local::g_pfnMessageFilterCallback;
    return !pfnFilter || pfnFilter(&rxMessage);
}

void Tolva_StaticMessage_System::SetMessageFilterCallback(MessageFilterCallback pfnCallback)
{
    // One filter at a time: a new callback replaces the previous one.
    Tolva_StaticMessage_System_Local::g_pfnMessageFilterCallback = pfnCallback;
}

void Tolva_StaticMessage_System::SendMessageBlock(unsigned short usBlockIndex, unsigned int uSourceGuid, float fExtraDelay)
{
    if (Tolva_StaticMessageBlock const* const pxBlock = s_xHandler.GetMessageBlock(usBlockIndex))
        pxBlock->SendMessages(uSourceGuid, fExtraDelay);
}

void Tolva_StaticMessage_System::Test_Reset()
{
    Reset();
    SetMessageFilterCallback(nullptr);
    s_pfnGetBaseMissionHash = nullptr;
}
