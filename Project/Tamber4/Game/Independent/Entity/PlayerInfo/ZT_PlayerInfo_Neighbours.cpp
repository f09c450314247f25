#include "Project/Tamber4/Game/Independent/Entity/PlayerInfo/ZT_PlayerInfo_Neighbours.h"

namespace ZT_PlayerInfo_Neighbours_Local
{
namespace
{
ZT_PlayerInfo_Neighbours g_xDefaultNeighbours;
ZT_PlayerInfo_Neighbours* g_pxNeighbours = &g_xDefaultNeighbours;
} // namespace
} // namespace ZT_PlayerInfo_Neighbours_Local

void ZT_PlayerInfo_Neighbours::Install(ZT_PlayerInfo_Neighbours* pxNeighbours)
{
    using namespace ZT_PlayerInfo_Neighbours_Local;
    g_pxNeighbours = pxNeighbours ? pxNeighbours : &g_xDefaultNeighbours;
}

ZT_PlayerInfo_Neighbours& ZT_PlayerInfo_Neighbours::Get() { return *ZT_PlayerInfo_Neighbours_Local::g_pxNeighbours; }
