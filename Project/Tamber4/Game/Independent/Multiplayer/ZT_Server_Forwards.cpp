// ZT_Server's messages that the server only passes on: designer messages
// for every player or client, and what one client sends for the others.
#include "Project/Tamber4/Game/Independent/Multiplayer/ZT_Server.h"
#include "Tolva/Independent/Network/Tolva_Message.h"
#include "Tolva/Independent/Network/Tolva_Network.h"

namespace ZT_Server_Forwards_Local
{
namespace
{
struct Forward
{
    unsigned short usMsgID;
    unsigned int uTarget;
    bool bKeepGuid; // else guid 0
    bool bDirect;
};
constexpr Forward kaxForwards[] = {
    {0x8001, TOLVA_MSGTARGET_ALL_CLIENTS, true, true},      // save checkpoint
    {0x801D, TOLVA_MSGTARGET_ALL_PLAYERS, false, true},     // tutorial prompts
    {0x801E, TOLVA_MSGTARGET_ALL_PLAYERS, false, true},
    {0x802C, TOLVA_MSGTARGET_ALL_PLAYERS, false, true},     // wave description, round statistics
    {0x802D, TOLVA_MSGTARGET_ALL_PLAYERS, false, true},
    {0x8033, TOLVA_MSGTARGET_ALL_PLAYERS, false, true},     // heart-rate reset
    {0x8037, TOLVA_MSGTARGET_ALL_PLAYERS, false, true},     // overwatch role swap
    {0x8038, TOLVA_MSGTARGET_ALL_CLIENTS, true, false},     // collectible, centre-screen messages
    {0x8039, TOLVA_MSGTARGET_ALL_CLIENTS, true, false},
    {0x803A, TOLVA_MSGTARGET_ALL_CLIENTS, true, false},
    {0x803C, TOLVA_MSGTARGET_ALL_CLIENTS, true, false},     // wave challenges, attack scores
    {0x803D, TOLVA_MSGTARGET_ALL_CLIENTS, true, false},
    {0x803E, TOLVA_MSGTARGET_ALL_CLIENTS, true, false},
    {0x803F, TOLVA_MSGTARGET_ALL_CLIENTS, true, false},
    {0x8049, TOLVA_MSGTARGET_ALL_PLAYERS, false, true},     // statistics event
    {0x8069, TOLVA_MSGTARGET_ALL_CLIENTS, true, false},     // unlocks, achievements, battles won
    {0x806A, TOLVA_MSGTARGET_ALL_CLIENTS, true, false},
    {0x8070, TOLVA_MSGTARGET_ALL_CLIENTS, true, false},
    {0x8072, TOLVA_MSGTARGET_ALL_CLIENTS, true, false},
    {0x8073, TOLVA_MSGTARGET_ALL_CLIENTS, true, false},
    {0x8079, TOLVA_MSGTARGET_ALL_CLIENTS, true, false},
    {0x807E, TOLVA_MSGTARGET_ALL_CLIENTS, true, false},
    {0x807F, TOLVA_MSGTARGET_ALL_CLIENTS, true, false},
    {0x80B0, TOLVA_MSGTARGET_ALL_CLIENTS, true, true},      // damage applied to the environment
    {0x80B1, TOLVA_MSGTARGET_ALL_CLIENTS, true, true},
    {0x80DF, TOLVA_MSGTARGET_OTHER_CLIENTS, true, true},    // bullet-camera synchronisation
    {0x80E0, TOLVA_MSGTARGET_OTHER_CLIENTS, true, true},
    {0x8135, TOLVA_MSGTARGET_ALL_CLIENTS, true, false},     // round start
    {0x813D, TOLVA_MSGTARGET_ALL_CLIENTS, true, false},     // AI-state notification
};
} // namespace
} // namespace ZT_Server_Forwards_Local

bool ZT_Server::ForwardPassedOnMessage(Tolva_Message const& rxMessage)
{
    using namespace ZT_Server_Forwards_Local;
    for (Forward const& rxForward : kaxForwards)
    {
        if (rxForward.usMsgID != rxMessage.usMsgID)
            continue;
        ZT_Server_Neighbours::Get().Forward(rxMessage, rxForward.uTarget, rxForward.bKeepGuid ? Tolva_Network::kuNoGuid : 0u,
                                            rxForward.bDirect);
        return true;
    }
    return false;
}
