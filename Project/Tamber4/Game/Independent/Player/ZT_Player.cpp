#include "Project/Tamber4/Game/Independent/Player/ZT_Player.h"

#include "Project/Tamber4/Game/Independent/Camera/ZT_BulletCam2.h"

bool ZT_Player::SetBulletCamera(ZT_Camera_Handler*, ZT_Ballistics_PathNodeExtended const* pxNodes,
                                unsigned int uNodeCount, unsigned int uFirerGuid, unsigned int uShotTicket,
                                unsigned int, unsigned int, float fScore, bool bSynchronise, bool, unsigned int uItemHash,
                                unsigned int)
{
    if (!m_pxBulletCam)
        return false;
    bool const bStarted =
        m_pxBulletCam->TryInitialise(pxNodes, uNodeCount, uFirerGuid, uShotTicket, uItemHash, bSynchronise, fScore);
    if (bStarted)
    {
        SetBulletCamActive(true);
        m_uBulletCamShotPathNodes = m_pxBulletCam->GetPathNodeCount();
    }
    return bStarted;
}
