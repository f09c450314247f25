#pragma once
// One particle-system frame as the frame sequence runs it, for tests: the
// first step (with dt as the frame time), the frame step that starts the
// update tasks, the late update, and the wait for the tasks. The render
// queues are left as the update filled them; the light set is unfrozen
// again as the frame's end does.
#include "Tests/Tolva/Independent/Core/Tolva_TimersTestAccess.h"
#include "Tolva/Independent/Core/Tolva_Timers.h"
#include "Tolva/Independent/Rendering/Tolva_Photon_System.h"
#include "Tolva/Independent/SpecialFX/PFX/Tolva_PFX_System.h"

inline void Tolva_PFX_TestFrame(float fDeltaTime)
{
    float const fSaved = Tolva_Timers::GetFrameTime();
    Tolva_TimersTestAccess::SetFrameTime(fDeltaTime);
    Tolva_PFX_System::BeginFrame();
    Tolva_PFX_System::UpdateDependencies();
    Tolva_PFX_System::SubmitUpdateTasks();
    Tolva_PFX_System::LateUpdate();
    Tolva_PFX_System::WaitForUpdateTasks();
    Tolva_Photon_System::FinishedWithPhotonBVH();
    Tolva_TimersTestAccess::SetFrameTime(fSaved);
}
