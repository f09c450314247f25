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

// The skin instance blocks are joined at the end of the physics late update.
void PhysicsLateUpdateEnd()
{
    Tolva_Physics_System::LateUpdateEnd();
    Tolva_RUVO_InstancedSkinRenderer::WaitFillBufferTask();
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

// The engine's frame, in order. The audio update is built after the cloud
// storage update and moved behind the physics late update's end once that
// step exists (see CreateDefaultSequence); the cursor image is drawn only by
// those who switch its step on.
constexpr DefaultStep kaxDefaultSteps[] = {
    // Render half.
    {kuPFXUpdateDependencies, &Tolva_PFX_System::UpdateDependencies, 0},
    {kuRenderToTexturePreRender, &Tolva_RenderToTexture_System::PreRenderAll, 0},
    {kuUpdateRenderableBVH, &Tolva_Entity_Renderable::UpdateRenderableBVH, 0},
    {kuVisibilityFinishUpdate, &Tolva_Visibility_System::FinishUpdate, 0},
    {kuPFXSystemUpdate, &Tolva_PFX_System::SubmitUpdateTasks, 0},
    {kuUpdateCloudStorage, &Tolva_CloudStorage_System::Update, 0},
    {kuSoundUpdate, &Tolva_Audio_Systems_Manager::Update, 0},
    {kuBeginFrame, &Tolva_Render::BeginFrame, 0},
    {kuBeginGBufferPass, &Tolva_DeferredShading::BeginGBufferPass, 0},
    {kuVideoToTextureRender, &Tolva_VideoToTexture_System::Render, 0},
    {kuGUIMenuRenderToTarget, &Tolva_GUIMenu_System::RenderToTarget, 0},
    {kuRenderAnimationToTexture, &Tolva_RenderToTexture_System::RenderAll, 0},
    {kuBeginDeferredRendering, &Tolva_Render::BeginDeferredRendering, 0},
    {kuSortedRenderStart, &Tolva_SortedRender::Start, 0},
    {kuEntityRender, &Tolva_Entity_System::Render, 0},
    {kuAnimationRender, &Tolva_Animation_System::Render, 0},
    {kuPhysicsUpdateLateStart, &Tolva_Physics_System::LateUpdateStart, 0},
    {kuPFXLateUpdate, &Tolva_PFX_System::LateUpdate, 0},
    {kuDeferredShadingUpdate, &Tolva_DeferredShading::Update, 0},
    {kuPFXMeshDeferredRender, &Tolva_PFX_System::RenderMeshDeferred, 0},
    {kuInstanceRender, &Tolva_Instance_System::Render, 0},
    {kuEnvironmentRenderOpaque, &Tolva_Environment_Renderer::RenderOpaque, 0},
    {kuDecalInstanceRender, &Tolva_Instance_System::RenderDecalTemplates, 0},
    {kuSkyboxRender, &Tolva_Skybox::Render, 0},
    {kuSpecialFXPreToneMapThreadedStart, &Tolva_SpecialFX_System::RenderPreToneMapThreaded_Start, 0},
    {kuDecalRender, &Tolva_DeferredDecals_System::Render, 0},
    {kuDeferredShadingRender, &Tolva_DeferredShading::Render, 0},
    {kuInstancedSkinKickOff, &Tolva_RUVO_InstancedSkinRenderer::KickOffThreadedProcessing, 0},
    {kuPFXMeshForwardRender, &Tolva_PFX_System::RenderMeshForward, 0},
    {kuTransparentEntityRender, &Tolva_SortedRender::RenderTransparentItems, 0},
    {kuInstancedSkinSubmitFillBuffer, &Tolva_RUVO_InstancedSkinRenderer::SubmitFillBufferTask, 0},
    {kuPhysicsUpdateLateEnd, &PhysicsLateUpdateEnd, 0},
    {kuTextureStreamingSystemUpdate, &Tolva_Texture_Streaming_System::Update, 0},
    {kuSpecialFXPreToneMap, &Tolva_SpecialFX_System::RenderPreToneMap, 0},
    {kuSpecialFXApplyToneMapping, &Tolva_SpecialFX_System::ApplyToneMapping, 0},
    {kuSpecialFXPostToneMap, &Tolva_SpecialFX_System::RenderPostToneMap, 0},
    {kuHUDEffectsRender, &Tolva_SpecialFX_System::RenderHUDEffects, kSecondEye},
    {kuDecalDebugRender, &Tolva_Decal_System::RenderDebugInfo, kSecondEye},
    {ku2DEffectsRender, &Tolva_SpecialFX_System::Render2DEffects, kSecondEye},
    {kuTeleportRender, &Tolva_Teleport_System::Render, kSecondEye},
    {kuKovoRender, &Kovo_System::Render, kSecondEye},
    {kuPhysicsDebugRender, &Tolva_Physics_System::DebuggingRender, kSecondEye},
    {kuDebugAnimationLayerRender, &Tolva_Animation_Layer_System::DebugRender, kSecondEye},
    {kuVideoToTextureSubtitles, &Tolva_VideoToTexture_System::Render_Subtitles, kSecondEye},
    {kuSwitchToGuiRender, &Tolva_Render::SwitchToGuiRender, kSecondEye},
    {kuGUIMenuRender, &Tolva_GUIMenu_System::Render, kSecondEye},
    {kuGUIRender, &Tolva_GUI_System::Render, kSecondEye},
    {kuFullScreenSFXRender, &Tolva_FullScreenSFX_System::RenderScreen, kSecondEye},
    {kuVisibilityDebugRender, &Tolva_Visibility_System::DebugRender, kSecondEye},
    {kuRenderDebug, &Tolva_Render::RenderDebug, 0},
    {kuCursorRender, &Tolva_Cursor::Render, kSecondEye | kStartsDisabled},
    {kuCommandConsoleRender, &Tolva_CommandConsole::Render, kSecondEye},
    {kuRenderSlowTurtle, &Tolva_Render::RenderSlowTurtle, kSecondEye},
    {kuWaitForSoundUpdate, &Tolva_Audio_Systems_Manager::WaitForUpdate, 0},
    {kuTextureStreamingFinishUpdate, &Tolva_Texture_Streaming_System::FinishUpdate, 0},
    {kuEndFrame, &MainLoopRenderEnd, 0},
    {kuEndRender, &Tolva_MainLoop_FinishWithBVHs, 0},
    {kuRenderToTexturePostRender, &Tolva_RenderToTexture_System::PostRenderAll, 0},
    // Update half.
    {kuLOSBeginFrame, &Tolva_LOS::BeginFrame, 0},
    {kuInputUpdate, &Tolva_Input::Update, 0},
    {kuControlManagerUpdate, &Tolva_PriorityControlManager::Update, 0},
    {kuMaterialResponseUpdate, &Tolva_MaterialResponse_System::Update, 0},
    {kuNetworkUpdate, &Tolva_Network::Update, 0},
    {kuCutsceneUpdate, &Tolva_Cutscene_System::Update, 0},
    {kuVideoToTextureUpdate, &Tolva_VideoToTexture_System::Update, 0},
    {kuTeleportUpdate, &Tolva_Teleport_System::Update, 0},
    {kuBeginEntityUpdate, &Tolva_Entity_System::BeginUpdate, 0},
    {kuEntityThreadedUpdate, &Tolva_Entity_System::UpdateThreadedFunctions, 0},
    {kuEntityThreadedUpdateEnd, &Tolva_Entity_System::WaitForThreadedFunctions, 0},
    {kuInstanceStartProcessingAfterStage1, &Tolva_Instance_System::StartProcessingAfterStage1, 0},
    {kuUpdateEntities, &Tolva_Entity_System::Update, 0},
    {kuAnimationLayerUpdate, &Tolva_Animation_Layer_System::Update, 0},
    {kuAnimationUpdate, &Tolva_Animation_System::Update, 0},
    {kuMovementSystemUpdate, &Tolva_Movement_System::DeferredUpdate, 0},
    {kuGraphicsOptions, &Tolva_GraphicsOptions::Update, 0},
    {kuCSMStartRenderInstances, &Tolva_CSM::Platform_StartRenderCSMInstances, 0},
    {kuEnvironmentStartRender, &Tolva_Environment_Renderer::Start_Render, 0},
    {kuContainerUpdate, &Tolva_Container_System::Update, 0},
    {kuEventUpdate, &Tolva_Event_System::Update, 0},
    {kuAINavigationSystemUpdate, &Tolva_AI_Navigation_System::Update, 0},
    {kuKovoThreadedUpdate, &Kovo_System::ThreadedUpdate, 0},
    {kuKovoSendQueuedMessages, &Kovo_Brain_StorageSystem::SendQueuedMessages, 0},
    {kuKovoUpdate, &Kovo_System::Update, 0},
    {kuEndEntityUpdate, &Tolva_Entity_System::EndUpdate, 0},
    {kuPhysicsUpdate, &Tolva_Physics_System::Update, 0},
    {kuSpecialFXUpdate, &Tolva_SpecialFX_System::Update, 0},
    {kuCollisionFXUpdate, &Tolva_CollisionFX_System::Update, 0},
    {kuCursorUpdate, &Tolva_Cursor::OncePerFrameUpdate, 0},
    {kuCommandConsoleUpdate, &Tolva_CommandConsole::Update, 0},
    {kuNetworkEndOfFrameUpdate, &Tolva_Network::EndOfFrameUpdate, 0},
    {kuShakeSystemUpdate, &Tolva_Shake_System::Update, 0},
    {kuApplyShakesToCamera, &Tolva_Shake_System::ApplyShakes, 0},
    {kuCSMEndRenderInstances, &Tolva_CSM::Platform_EndRenderCSMInstances, 0},
    {kuEnvironmentEndRender, &Tolva_Environment_Renderer::End_Render, 0},
    {kuInstanceFinishedRendering, &Tolva_Instance_System::FinishedRendering, 0},
    {kuEndGBufferPass, &Tolva_DeferredShading::EndGBufferPass, 0},
    {kuUpdateRenderCameraData, &Tolva_Render::UpdateRenderCameraData, 0},
    {kuVisibilitySystemUpdate, &Tolva_Visibility_System::Update, 0},
    {kuCSMUpdate, &Tolva_CSM::Update, 0},
    {kuHandlePendingPresent, &Tolva_RUVO::HandlePendingPresent, 0},
    {kuMenuUpdate, &Tolva_GUIMenu_System::Update, 0},
};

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
