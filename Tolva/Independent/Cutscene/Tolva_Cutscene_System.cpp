#include "Tolva/Independent/Cutscene/Tolva_Cutscene_System.h"

#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Cutscene.h"
#include "Tolva/Independent/Network/Tolva_Message.h"
#include "Tolva/Independent/Network/Tolva_Network.h"
#include "Tolva/Independent/Network/Tolva_Network_MessageTable.h"

Tolva_Cutscene_Handler Tolva_Cutscene_System::s_xHandler;

namespace Tolva_Cutscene_System_Net
{
namespace
{
bool OnServerSkip(Tolva_Message const* pxMessage)
{
    Tolva_Network::Forward(pxMessage, TOLVA_MSGTARGET_OTHER_CLIENTS, Tolva_Network::kuNoGuid, false, true);
    return true;
}
bool OnClientSkip(Tolva_Message const*)
{
    Tolva_Cutscene_System::RequestSkipCutscenes();
    return true;
}
} // namespace
} // namespace Tolva_Cutscene_System_Net

void Tolva_Cutscene_System::Initialise()
{
    Tolva_Chunk_Cutscene::RegisterHandlers();
    Tolva_Network_MessageTable::Register(Tolva_Network_MessageTable::SERVER, kusMsgSkipCutscenes, &Tolva_Cutscene_System_Net::OnServerSkip);
    Tolva_Network_MessageTable::Register(Tolva_Network_MessageTable::CLIENT, kusMsgSkipCutscenes, &Tolva_Cutscene_System_Net::OnClientSkip);
}

void Tolva_Cutscene_System::Reset()
{
    Tolva_Chunk_Cutscene::ResetLoadingCursor();
    s_xHandler.RemoveAllCutscenes();
}
