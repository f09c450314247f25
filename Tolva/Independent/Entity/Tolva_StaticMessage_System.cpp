#include "Tolva/Independent/Entity/Tolva_StaticMessage_System.h"

#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_StaticMessages.h"

Tolva_StaticMessage_Handler Tolva_StaticMessage_System::s_xHandler;
Tolva_StaticMessage_System::Placeholder* Tolva_StaticMessage_System::s_pxPlaceholder = nullptr;

void Tolva_StaticMessage_System::Initialise()
{
    s_xHandler.Initialise();
    RegisterStaticMessages();
    Tolva_Chunk_StaticMessages::RegisterHandlers();
}

void Tolva_StaticMessage_System::Reset()
{
    ResetDelayedMessages();
    s_xHandler.Reset();
}

void Tolva_StaticMessage_System::Shutdown()
{
    Reset();
    s_xStaticMessageNodes.DestroyNodes();
}
