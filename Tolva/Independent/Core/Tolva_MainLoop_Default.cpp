// The engine's default frame sequence (see Tolva_MainLoop_Default.h).
#include "Tolva/Independent/Core/Tolva_MainLoop_Default.h"
#include "Tolva/Independent/Interface/Tolva_CommandConsole.h"

#include "Project/Kovo/Core/Kovo_Brain_StorageSystem.h"
#include "Project/Kovo/Core/Kovo_System.h"
#include "Tolva/Independent/AI/Tolva_AI_Navigation_System.h"
#include "Tolva/Independent/Animation/Tolva_Animation_Layer_System.h"
#include "Tolva/Independent/Animation/Tolva_Animation_System.h"
#include "Tolva/Independent/Entity/Container/Tolva_Container_System.h"
#include "Tolva/Independent/Core/Events/Tolva_Event_System.h"
#include "Tolva/Independent/Core/Tolva_LOS.h"
#include "Tolva/Independent/Core/Tolva_MainLoop.h"
#include "Tolva/Independent/Cutscene/Tolva_Cutscene_System.h"
#include "Tolva/Independent/Shakes/Tolva_Shake_System.h"
#include "Tolva/Independent/Decals/Tolva_Decal_System.h"
#include "Tolva/Independent/Decals/Tolva_DeferredDecals_System.h"
#include "Tolva/Independent/Entity/PhysicalObject/Moves/Tolva_Movement_System.h"
#include "Tolva/Independent/Entity/Tolva_Entity_Renderable.h"
#include "Tolva/Independent/Entity/Tolva_Entity_System.h"
#include "Tolva/Independent/Teleport/Tolva_Teleport_System.h"
#include "Tolva/Independent/FMV/Tolva_VideoToTexture_System.h"
#include "Tolva/Independent/FSFX/Tolva_FullScreenSFX_System.h"
#include "Tolva/Independent/GUIMenu/Tolva_GUIMenu_System.h"
#include "Tolva/Independent/GUI/Tolva_GUI_System.h"
#include "Tolva/Independent/Input/Tolva_Input.h"
#include "Tolva/Independent/Input/Tolva_PriorityControlManager.h"
#include "Tolva/Independent/Interface/Tolva_Cursor.h"
#include "Tolva/Independent/Network/Tolva_CloudStorage_System.h"
#include "Tolva/Independent/Network/Tolva_Network.h"
#include "Tolva/Independent/Physics/Tolva_Physics_System.h"
#include "Tolva/Independent/RUVO/Renderers/Geometry/Tolva_Environment_Renderer.h"
#include "Tolva/Independent/RUVO/Renderers/Geometry/Tolva_RUVO_InstancedSkinRenderer.h"
#include "Tolva/Independent/RUVO/Tolva_RUVO.h"
#include "Tolva/Independent/Rendering/Tolva_RenderToTexture_System.h"
#include "Tolva/Independent/Rendering/Tolva_DeferredShading.h"
#include "Tolva/Independent/Rendering/Tolva_GraphicsOptions.h"
#include "Tolva/Independent/Instance/Tolva_Instance_System.h"
#include "Tolva/Independent/Rendering/Tolva_MaterialResponse_System.h"
#include "Tolva/Independent/Rendering/Tolva_Photon_System.h"
#include "Tolva/Independent/Rendering/Tolva_Render.h"
#include "Tolva/Independent/Rendering/Tolva_SortedRender.h"
#include "Tolva/Independent/Rendering/Tolva_Texture_Streaming_System.h"
#include "Tolva/Independent/Visibility/Tolva_Visibility_System.h"
#include "Tolva/Independent/Shadows/Tolva_CSM.h"
#include "Tolva/Independent/Sound/Tolva_Audio_Systems_Manager.h"
#include "Tolva/Independent/SpecialFX/PFX/Tolva_PFX_System.h"
#include "Tolva/Independent/SpecialFX/Tolva_CollisionFX_System.h"
#include "Tolva/Independent/SpecialFX/Tolva_Skybox.h"
#include "Tolva/Independent/SpecialFX/Tolva_SpecialFX_System.h"

// ---------------------------------------------------------------------------
// Small steps that belong to the frame rather than to a system.

void Tolva_SortedRender::Start() {}
void Tolva_SortedRender::RenderTransparentItems() {}
void Tolva_PFX_System::RenderMeshDeferred() { RenderMesh(false); }
void Tolva_PFX_System::RenderMeshForward() { RenderMesh(true); }
void Tolva_Render::RenderSlowTurtle() {}
void Tolva_GUIMenu_System::Update() { Update(false); }

void MainLoopRenderEnd() { Tolva_Render::EndFrame(false); }

void Tolva_MainLoop_FinishWithBVHs()
{
    Tolva_Photon_System::FinishedWithPhotonBVH();
    Tolva_Entity_Renderable::FinishedWithRenderableBVH();
}

namespace Tolva_MainLoop_Default_Local
{
namespace
{
using namespace Tolva_MainLoop_StepID;
typedef void (*StepFunction)();

// The skin instance blocks are joined at the end of the physics late update,
// before the ragdolls write their bones into the animations the blocks'
// task reads (their rows, their place and their bounds for the lighting).
void PhysicsLateUpdateEnd()
{
    Tolva_Physics_System::WaitForLateUpdate();
    Tolva_RUVO_InstancedSkinRenderer::WaitFillBufferTask();
    Tolva_Physics_System::UpdateRagdollAnimations();
}

enum : unsigned int
{
    kSecondEye = 1u << 0,        // also in the second-eye list, in the same relative order
    kStartsDisabled = 1u << 1,   // switched on by whoever wants it
};

struct DefaultStep
{
    unsigned int uID;
    StepFunction pfnStep;
    unsigned int uFlags;
};

// The engine's frame, in order (the list in the header). The audio update
// is built after the cloud storage update and moved behind the physics late
// update's end once that step exists (see CreateDefaultSequence); the cursor
// image is drawn only by those who switch its step on.
#define TOLVA_MAINLOOP_STEP_ENTRY(ID, VALUE, FUNCTION, FLAGS) {ID, &FUNCTION, FLAGS},
constexpr DefaultStep kaxDefaultSteps[] = {TOLVA_MAINLOOP_DEFAULT_STEPS(TOLVA_MAINLOOP_STEP_ENTRY, TOLVA_MAINLOOP_STEP_ENTRY)};
#undef TOLVA_MAINLOOP_STEP_ENTRY

// Appends a step to the frame sequence and, for a second-eye step, to the
// second-eye list. Answers whether the frame sequence took it (false when
// the identifier was there already); a step that starts disabled is
// disabled only where this add put it.
bool AddStep(DefaultStep const& xStep)
{
    Tolva_Callback_Void<void> const xCallback(xStep.pfnStep);
    bool const bAdded = Tolva_MainLoop::s_xSequence.Add(xStep.uID, xCallback);
    if (bAdded && (xStep.uFlags & kStartsDisabled))
        Tolva_MainLoop::s_xSequence.SetEnabled(xStep.uID, false);
    if ((xStep.uFlags & kSecondEye) && Tolva_MainLoop::s_xSecondEyeRenderSequence.Add(xStep.uID, xCallback) &&
        (xStep.uFlags & kStartsDisabled))
        Tolva_MainLoop::s_xSecondEyeRenderSequence.SetEnabled(xStep.uID, false);
    return bAdded;
}
} // namespace
}  // namespace Tolva_MainLoop_Default_Local

// Every add refuses an identifier already present, so building again over a
// built sequence changes nothing: the audio move and the disabling of the
// cursor render step only follow their own step's add.
void Tolva_MainLoop::CreateDefaultSequence()
{
    using namespace Tolva_MainLoop_StepID;
    using namespace Tolva_MainLoop_Default_Local;
    bool bSoundAdded = false;
    for (DefaultStep const& xStep : kaxDefaultSteps)
    {
        bool const bAdded = AddStep(xStep);
        if (xStep.uID == kuSoundUpdate)
            bSoundAdded = bAdded;
        else if (xStep.uID == kuPhysicsUpdateLateEnd && bSoundAdded)
            s_xSequence.MoveAfter(kuSoundUpdate, kuPhysicsUpdateLateEnd);
    }

    Platform_ModifyDefaultRenderSequence(s_xSequence);
}
