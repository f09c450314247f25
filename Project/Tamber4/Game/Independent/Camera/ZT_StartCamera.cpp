/*
 * Shows the level from its first start position until the local player's camera handler takes over
 * the view. Initialise hooks FrameStep into the main loop through a small wrapper, and Shutdown
 * unhooks it by the same step ID. No state is kept between frames: each call checks again who
 * controls the camera.
 */
#include "Project/Tamber4/Game/Independent/Camera/ZT_StartCamera.h"

#include "Project/Tamber4/Game/Independent/Camera/ZT_Camera_Handler.h"
#include "Project/Tamber4/Game/Independent/Player/ZT_Player.h"
#include "Project/Tamber4/Game/Independent/Player/ZT_Player_Manager.h"
#include "Tolva/Independent/Camera/Tolva_Camera.h"
#include "Tolva/Independent/Core/Tolva_MainLoop.h"
#include "Tolva/Independent/Core/Tolva_MainLoop_Default.h"
#include "Tolva/Independent/Physics/Tolva_Environment_System.h"

namespace ZT_StartCamera_Local
{
namespace
{
// The sequence takes a callback without a result, so the wrapper drops FrameStep's bool.
void Step() { ZT_StartCamera::FrameStep(); }
} // namespace
} // namespace ZT_StartCamera_Local

void ZT_StartCamera::Initialise()
{
    Tolva_MainLoop::s_xSequence.AddBefore(kuStepID, Tolva_Callback_Void<void>(&ZT_StartCamera_Local::Step),
                                          Tolva_MainLoop_StepID::kuUpdateRenderCameraData, "ZT_StartCamera",
                                          "the camera at the level's first start", 0);
}

void ZT_StartCamera::Shutdown() { Tolva_MainLoop::s_xSequence.Remove(kuStepID); }

bool ZT_StartCamera::FrameStep()
{
    // The local player's camera handler holds the view once it follows something.
    ZT_Player const* const pxPlayer = ZT_Player_Manager::GetLocalPlayer();
    // A missing player or handler does not stop the step; only a handler that has published does.
    if (pxPlayer && pxPlayer->GetCameraHandler() && pxPlayer->GetCameraHandler()->HasPublished())
        return false;
    Tolva_Environment const* const pxEnvironment = Tolva_Environment_System::s_pxCurrentEnvironment;
    // The emptiness check must precede the access to element 0, and a current camera must exist
    // before it can be moved.
    if (!pxEnvironment || pxEnvironment->m_xStartPositions.empty() ||
        Tolva_Camera::GetCameraIndex() == Tolva_Camera::kuNoCamera)
        return false;
    Tolva_Environment::StartPosition const& rxStart = pxEnvironment->m_xStartPositions[0];
    // The nine floats are passed to the matrix in stored order, so their layout must match that
    // constructor's parameter order.
    float const* const af = rxStart.m_afOrientation;
    Tolva_Camera::SetOrientation(Tolva_Matrix_3x3(af[0], af[1], af[2], af[3], af[4], af[5], af[6], af[7], af[8]));
    Tolva_Camera::SetPosition(Tolva_Vector_3(rxStart.m_afPosition[0], rxStart.m_afPosition[1], rxStart.m_afPosition[2]));
    return true;
}
