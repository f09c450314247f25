#include "Project/Tamber4/Game/Independent/Profile/ZT_PlayerProfile_Neighbours.h"

namespace ZT_PlayerProfile_Neighbours_Local
{
namespace
{
ZT_PlayerProfile_Neighbours s_xDefaults;
ZT_PlayerProfile_Neighbours* s_pxCurrent = &s_xDefaults;
} // namespace
} // namespace ZT_PlayerProfile_Neighbours_Local

void ZT_PlayerProfile_Neighbours::Set(ZT_PlayerProfile_Neighbours* pxNeighbours)
{
    using namespace ZT_PlayerProfile_Neighbours_Local;
    s_pxCurrent = pxNeighbours ? pxNeighbours : &s_xDefaults;
}

ZT_PlayerProfile_Neighbours& ZT_PlayerProfile_Neighbours::Get()
{
    return *ZT_PlayerProfile_Neighbours_Local::s_pxCurrent;
}
