#include "Project/Tamber4/Game/Independent/Camera/ZT_Bullet_Camera_Neighbours.h"

ZT_Bullet_Camera_Neighbours& ZT_Bullet_Camera_Neighbours::Get()
{
    static ZT_Bullet_Camera_Neighbours ls_xNeutral;
    return s_pxInstalled ? *s_pxInstalled : ls_xNeutral;
}
