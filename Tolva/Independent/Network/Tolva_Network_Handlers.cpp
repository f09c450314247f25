// The engine's server and client message handlers: an engine identifier goes
// to the system that registered it (Tolva_Network_MessageTable), the
// network's own identifiers are served here, anything else goes to the
// platform and then to the game.
#include "Tolva/Independent/Network/Tolva_Network.h"

#include "Tolva/Independent/Core/Tolva_Timers.h"
#include "Tolva/Independent/Interface/Tolva_CommandConsole.h"
#include "Tolva/Independent/Network/Tolva_Message.h"
#include "Tolva/Independent/Network/Tolva_NetMsg_System.h"
#include "Tolva/Independent/Network/Tolva_Network_MessageTable.h"

namespace Tolva_Network_Handlers_Local
{
namespace
{
// Identifiers whose owners are not built here (console commands on both
// sides) and those a client ignores: taken, so that they never reach the
// game.
constexpr unsigned short kusConsoleCommand = 63;
constexpr unsigned short kausClientIgnored[] = {156, 157, 158, 159, 160, 186};
} // namespace
} // namespace Tolva_Network_Handlers_Local

// Offers the message to each taker in turn and stops at the first that returns true; false means
// that none took it.
bool Tolva_Network::ServerMessageHandler(Tolva_Message const* pxMessage)
{
    using namespace Tolva_Network_Handlers_Local;
    if (!pxMessage)
        return false;
    // A registered handler that returns false does not end the search here: the message goes on to
    // the checks below. On the client the registered handler's answer is final.
    if (Tolva_Network_MessageTable::Handler const pfnHandler =
            Tolva_Network_MessageTable::Find(Tolva_Network_MessageTable::SERVER, pxMessage->usMsgID))
        if (pfnHandler(pxMessage))
            return true;
    if (pxMessage->usMsgID == kusConsoleCommand)
        return true;
    if (Platform_ServerMessageHandler(pxMessage))
        return true;
    // The project's handler is optional; without one the message counts as not handled.
    return s_pfnProject_ServerMessageHandler && s_pfnProject_ServerMessageHandler(pxMessage);
}

// The project can refuse a message before any handler sees it, including those registered in the
// table.
bool Tolva_Network::ClientMessageHandler(Tolva_Message const* pxMessage)
{
    using namespace Tolva_Network_Handlers_Local;
    if (!pxMessage || !Project_ShouldMessageBeHandledOnClient(pxMessage))
        return false;
    if (Tolva_Network_MessageTable::Handler const pfnHandler =
            Tolva_Network_MessageTable::Find(Tolva_Network_MessageTable::CLIENT, pxMessage->usMsgID))
        return pfnHandler(pxMessage);
    switch (pxMessage->usMsgID)
    {
    case kusConsoleCommand:
        return true;
    case kusMsgUpdatePackage:
        // The size limit matters because the size is narrowed to 16 bits below: 65537 bytes would
        // be passed on as 1. A refused package still returns true, so it does not reach the
        // platform or the game.
        if (!pxMessage->pData || !pxMessage->uDataSize || pxMessage->uDataSize > 0xFFFFu)
        {
            Tolva_CommandConsole::Printf("Network: update package of %u bytes ignored", pxMessage->uDataSize);
            return true;
        }
        Tolva_NetMsg_System::ProcessSlaveUpdatePackage(static_cast<unsigned char const*>(pxMessage->pData),
                                                       static_cast<unsigned short>(pxMessage->uDataSize), pxMessage->fTime);
        return true;
    case kusMsgClientGuids:
        // Returning here skips the platform and project handlers as well, and leaves the guids and
        // the valid flag unchanged.
        if (!Tolva_Network_MessageTable::HasPayload(pxMessage, 4))
            return false;
        // The next guid to use starts at the first one the server gave.
        s_uInitialClientGuid = s_uNextClientGuid = Tolva_Network_MessageTable::Word(pxMessage, 0);
        s_bReceivedValidClientGuids = true;
        Tolva_Timers::UpdateServerAbsoluteTime(pxMessage->fTime, GetLatency(), true);
        return true;
    case kusMsgPlayerLeft:
        // The reason is the second 32-bit word, hence the 8 bytes. A shorter message still ends
        // the connection but leaves the earlier reason in place.
        if (pxMessage->pData && pxMessage->uDataSize >= 8)
            s_eReasonForDisconnection = Tolva_Network_MessageTable::Word(pxMessage, 1);
        s_bConnectionOkay = false;
        s_bWaitingForConnection = false;
        return true;
    default:
        for (unsigned short const usIgnored : kausClientIgnored)
            if (pxMessage->usMsgID == usIgnored)
                return true;
        // Leaves only the switch, so identifiers not served above go on to the platform and then
        // the project.
        break;
    }
    if (Platform_ClientMessageHandler(pxMessage))
        return true;
    return s_pfnProject_ClientMessageHandler && s_pfnProject_ClientMessageHandler(pxMessage);
}
