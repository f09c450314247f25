// ZT_StatTracker_Neighbours' answers about the cameras: the local player's
// bullet camera (running, and the shot it follows) and whether a cutscene
// holds the camera.
#include "Project/Tamber4/Shared/StatTracker/ZT_StatTracker_Neighbours.h"

#include "Project/Tamber4/Game/Independent/Camera/ZT_BulletCam2.h"
#include "Project/Tamber4/Game/Independent/Core/ZT_Game_Core.h"
#include "Project/Tamber4/Game/Independent/Player/ZT_Player.h"
#include "Tolva/Independent/Rendering/Tolva_Render.h"

namespace ZT_StatTracker_CameraAnswers_Local
{
namespace
{
// Score nodes key attacks on the low 24 bits of their shot identifier.
constexpr unsigned int kuShotKeyMask = 0x00FFFFFFu;
} // namespace
} // namespace ZT_StatTracker_CameraAnswers_Local

bool ZT_StatTracker_Neighbours::IsBulletCameraActive() const { return ZT_Game_Core::IsBulletCamActive(); }

bool ZT_StatTracker_Neighbours::IsCutsceneControllingCamera() const { return Tolva_Render::GetNumCutscenesControllingCamera() != 0; }

// Only the local player's camera is known here: another machine's player
// never holds a node back.
bool ZT_StatTracker_Neighbours::IsBulletCameraFollowing(unsigned int uPlayerInfo, unsigned int uShot) const
{
    using namespace ZT_StatTracker_CameraAnswers_Local;
    ZT_Player const* const pxPlayer = ZT_Game_Core::GetLocalPlayer();
    if (!pxPlayer || pxPlayer->GetPlayerGuid() != uPlayerInfo)
        return false;
    ZT_BulletCam2 const* const pxCamera = pxPlayer->GetBulletCam();
    return pxCamera && pxCamera->IsActive() && (pxCamera->GetShotTicket() & kuShotKeyMask) == (uShot & kuShotKeyMask);
}
