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
#include "Tolva/Independent/Entity/Tolva_Teleport_System.h"
#include "Tolva/Independent/FMV/Tolva_VideoToTexture_System.h"
#include "Tolva/Independent/FSFX/Tolva_FullScreenSFX_System.h"
#include "Tolva/Independent/GUIMenu/Tolva_GUIMenu_System.h"
#include "Tolva/Independent/GUIMenu/Tolva_GUI_System.h"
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
#include "Tolva/Independent/Rendering/Tolva_Instance_System.h"
#include "Tolva/Independent/Rendering/Tolva_MaterialResponse_System.h"
#include "Tolva/Independent/Rendering/Tolva_Photon_System.h"
#include "Tolva/Independent/Rendering/Tolva_Render.h"
#include "Tolva/Independent/Rendering/Tolva_SortedRender.h"
#include "Tolva/Independent/Rendering/Tolva_Texture_Streaming_System.h"
#include "Tolva/Independent/Rendering/Tolva_Visibility_System.h"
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
typedef void (*StepFunction)();

// Appends a step to the frame sequence and, for a second-eye step, directly
// afterwards to the second-eye list. Answers whether the frame sequence took
// it (false when the identifier was there already).
bool AddStep(unsigned int uID, StepFunction pfnStep, bool bSecondEye = false)
{
    Tolva_Callback_Void<void> const xCallback(pfnStep);
    bool const bAdded = Tolva_MainLoop::s_xSequence.Add(uID, xCallback);
    if (bSecondEye)
        Tolva_MainLoop::s_xSecondEyeRenderSequence.Add(uID, xCallback);
    return bAdded;
}
}  // namespace Tolva_MainLoop_Default_Local

// Every add refuses an identifier already present, so building again over a
// built sequence changes nothing: the audio move and the disabling of the
// cursor render step only follow their own step's add.
void Tolva_MainLoop::CreateDefaultSequence()
{
    using namespace Tolva_MainLoop_StepID;
    using Tolva_MainLoop_Default_Local::AddStep;
    bool const bSecondEye = true;

    // Render half.
    AddStep(kuPFXUpdateDependencies, &Tolva_PFX_System::UpdateDependencies);
    AddStep(kuRenderToTexturePreRender, &Tolva_RenderToTexture_System::PreRenderAll);
    AddStep(kuUpdateRenderableBVH, &Tolva_Entity_Renderable::UpdateRenderableBVH);
    AddStep(kuVisibilityFinishUpdate, &Tolva_Visibility_System::FinishUpdate);
    AddStep(kuPFXSystemUpdate, &Tolva_PFX_System::SubmitUpdateTasks);
    AddStep(kuUpdateCloudStorage, &Tolva_CloudStorage_System::Update);
    // The audio update is built here and moved behind the physics late
    // update's end once that step exists.
    bool const bSoundAdded = AddStep(kuSoundUpdate, &Tolva_Audio_Systems_Manager::Update);
    AddStep(kuBeginFrame, &Tolva_Render::BeginFrame);
    AddStep(kuBeginGBufferPass, &Tolva_DeferredShading::BeginGBufferPass);
    AddStep(kuVideoToTextureRender, &Tolva_VideoToTexture_System::Render);
    AddStep(kuGUIMenuRenderToTarget, &Tolva_GUIMenu_System::RenderToTarget);
    AddStep(kuRenderAnimationToTexture, &Tolva_RenderToTexture_System::RenderAll);
    AddStep(kuBeginDeferredRendering, &Tolva_Render::BeginDeferredRendering);
    AddStep(kuSortedRenderStart, &Tolva_SortedRender::Start);
    AddStep(kuEntityRender, &Tolva_Entity_System::Render);
    AddStep(kuAnimationRender, &Tolva_Animation_System::Render);
    AddStep(kuPhysicsUpdateLateStart, &Tolva_Physics_System::LateUpdateStart);
    AddStep(kuPFXLateUpdate, &Tolva_PFX_System::LateUpdate);
    AddStep(kuDeferredShadingUpdate, &Tolva_DeferredShading::Update);
    AddStep(kuPFXMeshDeferredRender, &Tolva_PFX_System::RenderMeshDeferred);
    AddStep(kuInstanceRender, &Tolva_Instance_System::Render);
    AddStep(kuEnvironmentRenderOpaque, &Tolva_Environment_Renderer::RenderOpaque);
    AddStep(kuDecalInstanceRender, &Tolva_Instance_System::RenderDecalTemplates);
    AddStep(kuSkyboxRender, &Tolva_Skybox::Render);
    AddStep(kuSpecialFXPreToneMapThreadedStart, &Tolva_SpecialFX_System::RenderPreToneMapThreaded_Start);
    AddStep(kuDecalRender, &Tolva_DeferredDecals_System::Render);
    AddStep(kuDeferredShadingRender, &Tolva_DeferredShading::Render);
    AddStep(kuInstancedSkinKickOff, &Tolva_RUVO_InstancedSkinRenderer::KickOffThreadedProcessing);
    AddStep(kuPFXMeshForwardRender, &Tolva_PFX_System::RenderMeshForward);
    AddStep(kuTransparentEntityRender, &Tolva_SortedRender::RenderTransparentItems);
    AddStep(kuInstancedSkinSubmitFillBuffer, &Tolva_RUVO_InstancedSkinRenderer::SubmitFillBufferTask);
    AddStep(kuPhysicsUpdateLateEnd, &Tolva_Physics_System::LateUpdateEnd);
    if (bSoundAdded)
        s_xSequence.MoveAfter(kuSoundUpdate, kuPhysicsUpdateLateEnd);
    AddStep(kuTextureStreamingSystemUpdate, &Tolva_Texture_Streaming_System::Update);
    AddStep(kuSpecialFXPreToneMap, &Tolva_SpecialFX_System::RenderPreToneMap);
    AddStep(kuSpecialFXApplyToneMapping, &Tolva_SpecialFX_System::ApplyToneMapping);
    AddStep(kuSpecialFXPostToneMap, &Tolva_SpecialFX_System::RenderPostToneMap);
    AddStep(kuHUDEffectsRender, &Tolva_SpecialFX_System::RenderHUDEffects, bSecondEye);
    AddStep(kuDecalDebugRender, &Tolva_Decal_System::RenderDebugInfo, bSecondEye);
    AddStep(ku2DEffectsRender, &Tolva_SpecialFX_System::Render2DEffects, bSecondEye);
    AddStep(kuTeleportRender, &Tolva_Teleport_System::Render, bSecondEye);
    AddStep(kuKovoRender, &Kovo_System::Render, bSecondEye);
    AddStep(kuPhysicsDebugRender, &Tolva_Physics_System::DebuggingRender, bSecondEye);
    AddStep(kuDebugAnimationLayerRender, &Tolva_Animation_Layer_System::DebugRender, bSecondEye);
    AddStep(kuVideoToTextureSubtitles, &Tolva_VideoToTexture_System::Render_Subtitles, bSecondEye);
    AddStep(kuSwitchToGuiRender, &Tolva_Render::SwitchToGuiRender, bSecondEye);
    AddStep(kuGUIMenuRender, &Tolva_GUIMenu_System::Render, bSecondEye);
    AddStep(kuGUIRender, &Tolva_GUI_System::Render, bSecondEye);
    AddStep(kuFullScreenSFXRender, &Tolva_FullScreenSFX_System::RenderScreen, bSecondEye);
    AddStep(kuVisibilityDebugRender, &Tolva_Visibility_System::DebugRender, bSecondEye);
    AddStep(kuRenderDebug, &Tolva_Render::RenderDebug);
    // The cursor image is drawn only by those who switch its step on.
    Tolva_Callback_Void<void> const xCursorRender(&Tolva_Cursor::Render);
    if (s_xSequence.Add(kuCursorRender, xCursorRender))
        s_xSequence.SetEnabled(kuCursorRender, false);
    if (s_xSecondEyeRenderSequence.Add(kuCursorRender, xCursorRender))
        s_xSecondEyeRenderSequence.SetEnabled(kuCursorRender, false);
    AddStep(kuCommandConsoleRender, &Tolva_CommandConsole::Render, bSecondEye);
    AddStep(kuRenderSlowTurtle, &Tolva_Render::RenderSlowTurtle, bSecondEye);
    AddStep(kuWaitForSoundUpdate, &Tolva_Audio_Systems_Manager::WaitForUpdate);
    AddStep(kuTextureStreamingFinishUpdate, &Tolva_Texture_Streaming_System::FinishUpdate);
    AddStep(kuEndFrame, &MainLoopRenderEnd);
    AddStep(kuEndRender, &Tolva_MainLoop_FinishWithBVHs);
    AddStep(kuRenderToTexturePostRender, &Tolva_RenderToTexture_System::PostRenderAll);

    // Update half.
    AddStep(kuLOSBeginFrame, &Tolva_LOS::BeginFrame);
    AddStep(kuInputUpdate, &Tolva_Input::Update);
    AddStep(kuControlManagerUpdate, &Tolva_PriorityControlManager::Update);
    AddStep(kuMaterialResponseUpdate, &Tolva_MaterialResponse_System::Update);
    AddStep(kuNetworkUpdate, &Tolva_Network::Update);
    AddStep(kuCutsceneUpdate, &Tolva_Cutscene_System::Update);
    AddStep(kuVideoToTextureUpdate, &Tolva_VideoToTexture_System::Update);
    AddStep(kuTeleportUpdate, &Tolva_Teleport_System::Update);
    AddStep(kuBeginEntityUpdate, &Tolva_Entity_System::BeginUpdate);
    AddStep(kuEntityThreadedUpdate, &Tolva_Entity_System::UpdateThreadedFunctions);
    AddStep(kuEntityThreadedUpdateEnd, &Tolva_Entity_System::WaitForThreadedFunctions);
    AddStep(kuInstanceStartProcessingAfterStage1, &Tolva_Instance_System::StartProcessingAfterStage1);
    AddStep(kuUpdateEntities, &Tolva_Entity_System::Update);
    AddStep(kuAnimationLayerUpdate, &Tolva_Animation_Layer_System::Update);
    AddStep(kuAnimationUpdate, &Tolva_Animation_System::Update);
    AddStep(kuMovementSystemUpdate, &Tolva_Movement_System::DeferredUpdate);
    AddStep(kuGraphicsOptions, &Tolva_GraphicsOptions::Update);
    AddStep(kuCSMStartRenderInstances, &Tolva_CSM::Platform_StartRenderCSMInstances);
    AddStep(kuEnvironmentStartRender, &Tolva_Environment_Renderer::Start_Render);
    AddStep(kuContainerUpdate, &Tolva_Container_System::Update);
    AddStep(kuEventUpdate, &Tolva_Event_System::Update);
    AddStep(kuAINavigationSystemUpdate, &Tolva_AI_Navigation_System::Update);
    AddStep(kuKovoThreadedUpdate, &Kovo_System::ThreadedUpdate);
    AddStep(kuKovoSendQueuedMessages, &Kovo_Brain_StorageSystem::SendQueuedMessages);
    AddStep(kuKovoUpdate, &Kovo_System::Update);
    AddStep(kuEndEntityUpdate, &Tolva_Entity_System::EndUpdate);
    AddStep(kuPhysicsUpdate, &Tolva_Physics_System::Update);
    AddStep(kuSpecialFXUpdate, &Tolva_SpecialFX_System::Update);
    AddStep(kuCollisionFXUpdate, &Tolva_CollisionFX_System::Update);
    AddStep(kuCursorUpdate, &Tolva_Cursor::OncePerFrameUpdate);
    AddStep(kuCommandConsoleUpdate, &Tolva_CommandConsole::Update);
    AddStep(kuNetworkEndOfFrameUpdate, &Tolva_Network::EndOfFrameUpdate);
    AddStep(kuShakeSystemUpdate, &Tolva_Shake_System::Update);
    AddStep(kuApplyShakesToCamera, &Tolva_Shake_System::ApplyShakes);
    AddStep(kuCSMEndRenderInstances, &Tolva_CSM::Platform_EndRenderCSMInstances);
    AddStep(kuEnvironmentEndRender, &Tolva_Environment_Renderer::End_Render);
    AddStep(kuInstanceFinishedRendering, &Tolva_Instance_System::FinishedRendering);
    AddStep(kuEndGBufferPass, &Tolva_DeferredShading::EndGBufferPass);
    AddStep(kuUpdateRenderCameraData, &Tolva_Render::UpdateRenderCameraData);
    AddStep(kuVisibilitySystemUpdate, &Tolva_Visibility_System::Update);
    AddStep(kuCSMUpdate, &Tolva_CSM::Update);
    AddStep(kuHandlePendingPresent, &Tolva_RUVO::HandlePendingPresent);
    AddStep(kuMenuUpdate, &Tolva_GUIMenu_System::Update);

    Platform_ModifyDefaultRenderSequence(s_xSequence);
}
