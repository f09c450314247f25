/*
 * Defines the engine's frame as a single table macro and turns it into one compile-time identifier
 * per entry. The same table is expanded again where CreateDefaultSequence is defined, there into
 * an array of identifier, function and flags that is walked from first to last to fill the frame
 * list and the second-eye list. Identifier, position and function therefore come from one entry
 * and cannot drift apart. Code that only needs to find a step includes this header and gets the
 * constants without the systems' own headers. The two functions declared last are themselves
 * steps.
 */
#pragma once
// The engine's default frame and the identifiers of its steps.
//
// TOLVA_MAINLOOP_DEFAULT_STEPS below is the frame, one entry a step in the
// order Tolva_MainLoop::CreateDefaultSequence (late initialisation) adds
// them to Tolva_MainLoop::s_xSequence: identifier, its value (NAMED: the
// name hash of the step name; FIXED: a fixed value), the function the step
// calls and its flags. Only Tolva_MainLoop_Default.cpp, which includes the
// systems, expands the functions and flags; here the list gives the
// identifiers. First comes the rendering of what the previous frame's update
// left (render targets, geometry buffer, lighting, forward and transparent
// passes, tone mapping, screen effects, menus, console), overlapped with the
// physics and audio work started late in the previous frame; then the update
// of the new frame (input, network, cutscenes, entities, animation, AI,
// physics, effects, console, shakes, and the shadows and visibility the next
// render needs). The sound update is moved behind the physics late update's
// end once that step is added. The platform appends its own steps last. The
// sixteen steps flagged kSecondEye are also in
// Tolva_MainLoop::s_xSecondEyeRenderSequence, in the same relative order. The
// cursor render step starts disabled in both lists.
//
// The game and the modules place their steps relative to these identifiers,
// so the values and their relative order are an interface: never change them.
//
//   Tolva_MainLoop::s_xSequence.AddAfter(uMY_STEP, Tolva_Callback_Void<void>(&MyStep),
//                                        Tolva_MainLoop_StepID::kuEndEntityUpdate, "Mine", nullptr, 0);
//
// Threads: main thread only (the engine's life cycle and frame steps).

#include "Tolva/Independent/Core/Tolva_Hash.h"

// FUNCTION is stored as a plain pointer to void(), so it must be a static or free function without
// parameters; among overloads, as with Tolva_GUIMenu_System::Update, that type picks the matching
// one. FLAGS only steer building: 0 puts a step in the frame list alone, kSecondEye in both, and
// kSecondEye | kStartsDisabled (1 | 2 = 3) in both but switched off. The mask that Execute tests
// is a separate value, 1 for each added step. kuSoundUpdate must stay above
// kuPhysicsUpdateLateEnd, because the move happens only when the loop reaches the latter after
// adding the former.
#define TOLVA_MAINLOOP_DEFAULT_STEPS(NAMED, FIXED)                                                                             \
    /* --- Render half: what the previous frame's update left */                                                              \
    NAMED(kuPFXUpdateDependencies, "PFX Update Dependencies", Tolva_PFX_System::UpdateDependencies, 0)                        \
    FIXED(kuRenderToTexturePreRender, 0xFF7FFADF, Tolva_RenderToTexture_System::PreRenderAll, 0)                              \
    NAMED(kuUpdateRenderableBVH, "Update Renderable BVH", Tolva_Entity_Renderable::UpdateRenderableBVH, 0)                    \
    FIXED(kuVisibilityFinishUpdate, 0xEC8286B7, Tolva_Visibility_System::FinishUpdate, 0)                                     \
    NAMED(kuPFXSystemUpdate, "PFX System Update", Tolva_PFX_System::SubmitUpdateTasks, 0)                                     \
    NAMED(kuUpdateCloudStorage, "Update Cloud Storage", Tolva_CloudStorage_System::Update, 0)                                 \
    NAMED(kuSoundUpdate, "Sound Update", Tolva_Audio_Systems_Manager::Update, 0)                                              \
    NAMED(kuBeginFrame, "Begin Frame", Tolva_Render::BeginFrame, 0)                                                           \
    NAMED(kuBeginGBufferPass, "Begin GBuffer Pass", Tolva_DeferredShading::BeginGBufferPass, 0)                               \
    NAMED(kuVideoToTextureRender, "VideoToTexture Render", Tolva_VideoToTexture_System::Render, 0)                            \
    FIXED(kuGUIMenuRenderToTarget, 0x47542848, Tolva_GUIMenu_System::RenderToTarget, 0)                                       \
    NAMED(kuRenderAnimationToTexture, "Render Animation To Texture", Tolva_RenderToTexture_System::RenderAll, 0)              \
    FIXED(kuBeginDeferredRendering, 0xBFF62F78, Tolva_Render::BeginDeferredRendering, 0)                                      \
    NAMED(kuSortedRenderStart, "SortedRender Start", Tolva_SortedRender::Start, 0)                                            \
    NAMED(kuEntityRender, "Entity Render", Tolva_Entity_System::Render, 0)                                                    \
    FIXED(kuAnimationRender, 0x6C4D25CE, Tolva_Animation_System::Render, 0)                                                   \
    NAMED(kuPhysicsUpdateLateStart, "Physics Update Late Start", Tolva_Physics_System::LateUpdateStart, 0)                    \
    NAMED(kuPFXLateUpdate, "PFX Late Update", Tolva_PFX_System::LateUpdate, 0)                                                \
    NAMED(kuDeferredShadingUpdate, "Deferred Shading Update", Tolva_DeferredShading::Update, 0)                               \
    NAMED(kuPFXMeshDeferredRender, "PFX Mesh Deferred Render", Tolva_PFX_System::RenderMeshDeferred, 0)                       \
    NAMED(kuInstanceRender, "Instance Render", Tolva_Instance_System::Render, 0)                                              \
    FIXED(kuEnvironmentRenderOpaque, 0xA07F31CA, Tolva_Environment_Renderer::RenderOpaque, 0)                                 \
    NAMED(kuDecalInstanceRender, "Decal Instance Render", Tolva_Instance_System::RenderDecalTemplates, 0)                     \
    NAMED(kuSkyboxRender, "Skybox Render", Tolva_Skybox::Render, 0)                                                           \
    FIXED(kuSpecialFXPreToneMapThreadedStart, 0xC50C2351, Tolva_SpecialFX_System::RenderPreToneMapThreaded_Start, 0)          \
    NAMED(kuDecalRender, "Decal Render", Tolva_DeferredDecals_System::Render, 0)                                              \
    NAMED(kuDeferredShadingRender, "Deferred Shading Render", Tolva_DeferredShading::Render, 0)                               \
    FIXED(kuInstancedSkinKickOff, 0x44AFACF1, Tolva_RUVO_InstancedSkinRenderer::KickOffThreadedProcessing, 0)                 \
    NAMED(kuPFXMeshForwardRender, "PFX Mesh Forward Render", Tolva_PFX_System::RenderMeshForward, 0)                          \
    NAMED(kuTransparentEntityRender, "Transparent Entity Render", Tolva_SortedRender::RenderTransparentItems, 0)              \
    FIXED(kuInstancedSkinSubmitFillBuffer, 0xBAF094D9, Tolva_RUVO_InstancedSkinRenderer::SubmitFillBufferTask, 0)             \
    NAMED(kuPhysicsUpdateLateEnd, "Physics Update Late End", PhysicsLateUpdateEnd, 0)                                         \
    NAMED(kuTextureStreamingSystemUpdate, "Texture Streaming System Update", Tolva_Texture_Streaming_System::Update, 0)       \
    FIXED(kuSpecialFXPreToneMap, 0xB87B10EB, Tolva_SpecialFX_System::RenderPreToneMap, 0)                                     \
    FIXED(kuSpecialFXApplyToneMapping, 0x901C57E3, Tolva_SpecialFX_System::ApplyToneMapping, 0)                               \
    FIXED(kuSpecialFXPostToneMap, 0x4E73D872, Tolva_SpecialFX_System::RenderPostToneMap, 0)                                   \
    NAMED(kuHUDEffectsRender, "HUD Effects Render", Tolva_SpecialFX_System::RenderHUDEffects, kSecondEye)                     \
    NAMED(kuDecalDebugRender, "Decal Debug Render", Tolva_Decal_System::RenderDebugInfo, kSecondEye)                          \
    NAMED(ku2DEffectsRender, "2D Effects Render", Tolva_SpecialFX_System::Render2DEffects, kSecondEye)                        \
    NAMED(kuTeleportRender, "Teleport Render", Tolva_Teleport_System::Render, kSecondEye)                                     \
    FIXED(kuKovoRender, 0x3E94D4A0, Kovo_System::Render, kSecondEye)                                                          \
    NAMED(kuPhysicsDebugRender, "Physics Debug Render", Tolva_Physics_System::DebuggingRender, kSecondEye)                    \
    NAMED(kuDebugAnimationLayerRender, "Debug Animation Layer Render", Tolva_Animation_Layer_System::DebugRender, kSecondEye) \
    FIXED(kuVideoToTextureSubtitles, 0x169540A3, Tolva_VideoToTexture_System::Render_Subtitles, kSecondEye)                   \
    NAMED(kuSwitchToGuiRender, "Switch To Gui Render", Tolva_Render::SwitchToGuiRender, kSecondEye)                           \
    NAMED(kuGUIMenuRender, "GUI Menu Render", Tolva_GUIMenu_System::Render, kSecondEye)                                       \
    NAMED(kuGUIRender, "GUI Render", Tolva_GUI_System::Render, kSecondEye)                                                    \
    FIXED(kuFullScreenSFXRender, 0x3A00F677, Tolva_FullScreenSFX_System::RenderScreen, kSecondEye)                            \
    NAMED(kuVisibilityDebugRender, "Visibility Debug Render", Tolva_Visibility_System::DebugRender, kSecondEye)               \
    FIXED(kuRenderDebug, 0x700E3571, Tolva_Render::RenderDebug, 0)                                                            \
    NAMED(kuCursorRender, "Cursor Render", Tolva_Cursor::Render, kSecondEye | kStartsDisabled)                                \
    NAMED(kuCommandConsoleRender, "Command Console Render", Tolva_CommandConsole::Render, kSecondEye)                         \
    NAMED(kuRenderSlowTurtle, "RenderSlowTurtle", Tolva_Render::RenderSlowTurtle, kSecondEye)                                 \
    NAMED(kuWaitForSoundUpdate, "Wait For Sound Update", Tolva_Audio_Systems_Manager::WaitForUpdate, 0)                       \
    FIXED(kuTextureStreamingFinishUpdate, 0x40BA5968, Tolva_Texture_Streaming_System::FinishUpdate, 0)                        \
    NAMED(kuEndFrame, "End Frame", MainLoopRenderEnd, 0)                                                                      \
    NAMED(kuEndRender, "End Render", Tolva_MainLoop_FinishWithBVHs, 0)                                                        \
    FIXED(kuRenderToTexturePostRender, 0xEC0E335C, Tolva_RenderToTexture_System::PostRenderAll, 0)                            \
    /* --- Update half: the new frame */                                                                                      \
    NAMED(kuLOSBeginFrame, "LOS Begin Frame", Tolva_LOS::BeginFrame, 0)                                                       \
    NAMED(kuInputUpdate, "Input Update", Tolva_Input::Update, 0)                                                              \
    NAMED(kuControlManagerUpdate, "Control Manager Update", Tolva_PriorityControlManager::Update, 0)                          \
    FIXED(kuMaterialResponseUpdate, 0x2BCCA8E2, Tolva_MaterialResponse_System::Update, 0)                                     \
    NAMED(kuNetworkUpdate, "Network Update", Tolva_Network::Update, 0)                                                        \
    NAMED(kuCutsceneUpdate, "Cutscene Update", Tolva_Cutscene_System::Update, 0)                                              \
    NAMED(kuVideoToTextureUpdate, "Video To Texture Update", Tolva_VideoToTexture_System::Update, 0)                          \
    NAMED(kuTeleportUpdate, "Teleport Update", Tolva_Teleport_System::Update, 0)                                              \
    NAMED(kuBeginEntityUpdate, "Begin Entity Update", Tolva_Entity_System::BeginUpdate, 0)                                    \
    NAMED(kuEntityThreadedUpdate, "Entity Threaded Update", Tolva_Entity_System::UpdateThreadedFunctions, 0)                  \
    NAMED(kuEntityThreadedUpdateEnd, "Entity Threaded Update End", Tolva_Entity_System::WaitForThreadedFunctions, 0)          \
    FIXED(kuInstanceStartProcessingAfterStage1, 0x6100407C, Tolva_Instance_System::StartProcessingAfterStage1, 0)             \
    NAMED(kuUpdateEntities, "Update Entities", Tolva_Entity_System::Update, 0)                                                \
    FIXED(kuAnimationLayerUpdate, 0xA0361027, Tolva_Animation_Layer_System::Update, 0)                                        \
    NAMED(kuAnimationUpdate, "Animation Update", Tolva_Animation_System::Update, 0)                                           \
    NAMED(kuMovementSystemUpdate, "Movement System Update", Tolva_Movement_System::DeferredUpdate, 0)                         \
    NAMED(kuGraphicsOptions, "GraphicsOptions", Tolva_GraphicsOptions::Update, 0)                                             \
    FIXED(kuCSMStartRenderInstances, 0xE0456CD7, Tolva_CSM::Platform_StartRenderCSMInstances, 0)                              \
    FIXED(kuEnvironmentStartRender, 0x90703D04, Tolva_Environment_Renderer::Start_Render, 0)                                  \
    NAMED(kuContainerUpdate, "Container Update", Tolva_Container_System::Update, 0)                                           \
    NAMED(kuEventUpdate, "Event Update", Tolva_Event_System::Update, 0)                                                       \
    NAMED(kuAINavigationSystemUpdate, "AI Navigation System Update", Tolva_AI_Navigation_System::Update, 0)                   \
    FIXED(kuKovoThreadedUpdate, 0x6F477BD1, Kovo_System::ThreadedUpdate, 0)                                                   \
    FIXED(kuKovoSendQueuedMessages, 0x3A56BE4B, Kovo_Brain_StorageSystem::SendQueuedMessages, 0)                              \
    FIXED(kuKovoUpdate, 0x4449CBD3, Kovo_System::Update, 0)                                                                   \
    NAMED(kuEndEntityUpdate, "End Entity Update", Tolva_Entity_System::EndUpdate, 0)                                          \
    NAMED(kuPhysicsUpdate, "Physics Update", Tolva_Physics_System::Update, 0)                                                 \
    NAMED(kuSpecialFXUpdate, "Special FX Update", Tolva_SpecialFX_System::Update, 0)                                          \
    NAMED(kuCollisionFXUpdate, "Collision FX Update", Tolva_CollisionFX_System::Update, 0)                                    \
    NAMED(kuCursorUpdate, "Cursor Update", Tolva_Cursor::OncePerFrameUpdate, 0)                                               \
    NAMED(kuCommandConsoleUpdate, "Command Console Update", Tolva_CommandConsole::Update, 0)                                  \
    FIXED(kuNetworkEndOfFrameUpdate, 0x3BFC9C4E, Tolva_Network::EndOfFrameUpdate, 0)                                          \
    NAMED(kuShakeSystemUpdate, "Shake System Update", Tolva_Shake_System::Update, 0)                                          \
    NAMED(kuApplyShakesToCamera, "Apply Shakes To Camera", Tolva_Shake_System::ApplyShakes, 0)                                \
    FIXED(kuCSMEndRenderInstances, 0x39C5CA90, Tolva_CSM::Platform_EndRenderCSMInstances, 0)                                  \
    FIXED(kuEnvironmentEndRender, 0x59738FD0, Tolva_Environment_Renderer::End_Render, 0)                                      \
    FIXED(kuInstanceFinishedRendering, 0x7B7C95A3, Tolva_Instance_System::FinishedRendering, 0)                               \
    NAMED(kuEndGBufferPass, "End GBuffer Pass", Tolva_DeferredShading::EndGBufferPass, 0)                                     \
    FIXED(kuUpdateRenderCameraData, 0xC65E8B20, Tolva_Render::UpdateRenderCameraData, 0)                                      \
    NAMED(kuVisibilitySystemUpdate, "Visibility System Update", Tolva_Visibility_System::Update, 0)                           \
    NAMED(kuCSMUpdate, "CSM Update", Tolva_CSM::Update, 0)                                                                    \
    FIXED(kuHandlePendingPresent, 0xC0F8A3E8, Tolva_RUVO::HandlePendingPresent, 0)                                            \
    NAMED(kuMenuUpdate, "Menu Update", Tolva_GUIMenu_System::Update, 0)                                                       \
    /* end of the engine's steps */

namespace Tolva_MainLoop_StepID
{
// Tolva_GetHashID runs during compilation here, so the text fixes the identifier: the entry for
// Input Update becomes the constant kuInputUpdate with the value of Tolva_GetHashID("Input
// Update"). Rewording a text can change that value; users of the constant follow when rebuilt, but
// a value kept elsewhere as a number or a hash of the old text would match no step, and AddBefore
// and AddAfter then return false without adding. The function and flags arguments are dropped,
// which is why the class names and kSecondEye need not be declared here. The inline keyword lets
// several source files include the same definition.
#define TOLVA_MAINLOOP_NAMED_ID(ID, NAME, FUNCTION, FLAGS) inline constexpr unsigned int ID = Tolva_GetHashID(NAME);
// Takes the value as written instead of hashing a text: kuAnimationRender is 0x6C4D25CE, and its
// name plays no part in the number. Renaming such a constant therefore leaves the identifier
// alone, while altering the literal makes it a different step for code that looks it up by value.
// A new value must differ from those of both kinds of entry. Two equal ones would still compile,
// but Insert would find the first step and refuse the second, whose function would then not run as
// part of the frame sequence.
#define TOLVA_MAINLOOP_FIXED_ID(ID, VALUE, FUNCTION, FLAGS) inline constexpr unsigned int ID = VALUE;
// Each entry becomes one constant, so a name used twice stops the build. Order has no effect on
// the constants but decides the frame: a step that waits must stay below the one that starts its
// work. kuPhysicsUpdateLateEnd, for example, joins what kuPhysicsUpdateLateStart and
// kuInstancedSkinSubmitFillBuffer began, and kuWaitForSoundUpdate must follow the sound update,
// which after its move runs between kuPhysicsUpdateLateEnd and kuTextureStreamingSystemUpdate. The
// helper macros are undefined straight afterwards, while the list macro stays defined for its
// second expansion. Notes inside the list need the block form, because a line comment would
// swallow the entries continued after it.
TOLVA_MAINLOOP_DEFAULT_STEPS(TOLVA_MAINLOOP_NAMED_ID, TOLVA_MAINLOOP_FIXED_ID)
#undef TOLVA_MAINLOOP_NAMED_ID
#undef TOLVA_MAINLOOP_FIXED_ID

// Added by this platform after the engine's steps.
inline constexpr unsigned int kuNXOSUpdate = 0x3E41BDCE;
}  // namespace Tolva_MainLoop_StepID

// Step "End Frame": Tolva_Render::EndFrame(false).
void MainLoopRenderEnd();
// Step "End Render": the light system, then the renderable entities, are done
// with the bounding-volume hierarchies the frame's rendering used.
void Tolva_MainLoop_FinishWithBVHs();
