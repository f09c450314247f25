#include "Project/Tamber4/Game/Independent/Network/ZT_MessageBuffer.h"

#include "Tolva/Independent/Network/Tolva_Message.h"
#include "Tolva/Independent/Network/Tolva_Network.h"

void ZT_MessageBuffer::Send(Tolva_Message* pxMessage, unsigned int uTicket, float fDelay, unsigned int uNodeIndex,
                            bool bForce)
{
    if (!pxMessage)
        return;
    ++s_uSends;
    s_xLastSend = SendRecord{pxMessage->usMsgID, uTicket, fDelay, uNodeIndex, bForce};
    Tolva_Network::Send(pxMessage, true, true);
}
