#pragma once
// The engine's default frame and the identifiers of its steps.
//
// Tolva_MainLoop::CreateDefaultSequence (late initialisation) fills
// Tolva_MainLoop::s_xSequence with the steps below from one table
// (identifier, function, flags) in Tolva_MainLoop_Default.cpp; the
// identifiers are listed here in the table's order: first the rendering of what the previous frame's update left (render
// targets, geometry buffer, lighting, forward and transparent passes, tone
// mapping, screen effects, menus, console), overlapped with the physics and
// audio work started late in the previous frame; then the update of the new
// frame (input, network, cutscenes, entities, animation, AI, physics, effects,
// console, shakes, and the shadows and visibility the next render needs).
// The platform appends its own steps last. The sixteen steps marked
// "second eye" are also in Tolva_MainLoop::s_xSecondEyeRenderSequence, in the
// same relative order. The cursor render step starts disabled in both lists.
//
// The game and the modules place their steps relative to these identifiers,
// so the values and their relative order are an interface: never change them.
// Named steps are the name hash of their step name; the others keep fixed
// values.
//
//   Tolva_MainLoop::s_xSequence.AddAfter(uMY_STEP, Tolva_Callback_Void<void>(&MyStep),
//                                        Tolva_MainLoop_StepID::kuEndEntityUpdate, "Mine", nullptr, 0);
//
// Threads: main thread only (the engine's life cycle and frame steps).

#include "Tolva/Independent/Core/Tolva_Hash.h"

namespace Tolva_MainLoop_StepID
{
// --- Render half: the state the previous frame's update left --------------
inline constexpr unsigned int kuPFXUpdateDependencies = Tolva_GetHashID("PFX Update Dependencies");
inline constexpr unsigned int kuRenderToTexturePreRender = 0xFF7FFADF;
inline constexpr unsigned int kuUpdateRenderableBVH = Tolva_GetHashID("Update Renderable BVH");
inline constexpr unsigned int kuVisibilityFinishUpdate = 0xEC8286B7;
inline constexpr unsigned int kuPFXSystemUpdate = Tolva_GetHashID("PFX System Update");
inline constexpr unsigned int kuUpdateCloudStorage = Tolva_GetHashID("Update Cloud Storage");
inline constexpr unsigned int kuBeginFrame = Tolva_GetHashID("Begin Frame");
inline constexpr unsigned int kuBeginGBufferPass = Tolva_GetHashID("Begin GBuffer Pass");
inline constexpr unsigned int kuVideoToTextureRender = Tolva_GetHashID("VideoToTexture Render");
inline constexpr unsigned int kuGUIMenuRenderToTarget = 0x47542848;
inline constexpr unsigned int kuRenderAnimationToTexture = Tolva_GetHashID("Render Animation To Texture");
inline constexpr unsigned int kuBeginDeferredRendering = 0xBFF62F78;
inline constexpr unsigned int kuSortedRenderStart = Tolva_GetHashID("SortedRender Start");
inline constexpr unsigned int kuEntityRender = Tolva_GetHashID("Entity Render");
inline constexpr unsigned int kuAnimationRender = 0x6C4D25CE;
inline constexpr unsigned int kuPhysicsUpdateLateStart = Tolva_GetHashID("Physics Update Late Start");
inline constexpr unsigned int kuPFXLateUpdate = Tolva_GetHashID("PFX Late Update");
inline constexpr unsigned int kuDeferredShadingUpdate = Tolva_GetHashID("Deferred Shading Update");
inline constexpr unsigned int kuPFXMeshDeferredRender = Tolva_GetHashID("PFX Mesh Deferred Render");
inline constexpr unsigned int kuInstanceRender = Tolva_GetHashID("Instance Render");
inline constexpr unsigned int kuEnvironmentRenderOpaque = 0xA07F31CA;
inline constexpr unsigned int kuDecalInstanceRender = Tolva_GetHashID("Decal Instance Render");
inline constexpr unsigned int kuSkyboxRender = Tolva_GetHashID("Skybox Render");
inline constexpr unsigned int kuSpecialFXPreToneMapThreadedStart = 0xC50C2351;
inline constexpr unsigned int kuDecalRender = Tolva_GetHashID("Decal Render");
inline constexpr unsigned int kuDeferredShadingRender = Tolva_GetHashID("Deferred Shading Render");
inline constexpr unsigned int kuInstancedSkinKickOff = 0x44AFACF1;
inline constexpr unsigned int kuPFXMeshForwardRender = Tolva_GetHashID("PFX Mesh Forward Render");
inline constexpr unsigned int kuTransparentEntityRender = Tolva_GetHashID("Transparent Entity Render");
inline constexpr unsigned int kuInstancedSkinSubmitFillBuffer = 0xBAF094D9;
inline constexpr unsigned int kuPhysicsUpdateLateEnd = Tolva_GetHashID("Physics Update Late End");
inline constexpr unsigned int kuSoundUpdate = Tolva_GetHashID("Sound Update");
inline constexpr unsigned int kuTextureStreamingSystemUpdate = Tolva_GetHashID("Texture Streaming System Update");
inline constexpr unsigned int kuSpecialFXPreToneMap = 0xB87B10EB;
inline constexpr unsigned int kuSpecialFXApplyToneMapping = 0x901C57E3;
inline constexpr unsigned int kuSpecialFXPostToneMap = 0x4E73D872;
inline constexpr unsigned int kuHUDEffectsRender = Tolva_GetHashID("HUD Effects Render");                // second eye
inline constexpr unsigned int kuDecalDebugRender = Tolva_GetHashID("Decal Debug Render");                // second eye
inline constexpr unsigned int ku2DEffectsRender = Tolva_GetHashID("2D Effects Render");                  // second eye
inline constexpr unsigned int kuTeleportRender = Tolva_GetHashID("Teleport Render");                     // second eye
inline constexpr unsigned int kuKovoRender = 0x3E94D4A0;                                                 // second eye
inline constexpr unsigned int kuPhysicsDebugRender = Tolva_GetHashID("Physics Debug Render");            // second eye
inline constexpr unsigned int kuDebugAnimationLayerRender = Tolva_GetHashID("Debug Animation Layer Render"); // second eye
inline constexpr unsigned int kuVideoToTextureSubtitles = 0x169540A3;                                    // second eye
inline constexpr unsigned int kuSwitchToGuiRender = Tolva_GetHashID("Switch To Gui Render");             // second eye
inline constexpr unsigned int kuGUIMenuRender = Tolva_GetHashID("GUI Menu Render");                      // second eye
inline constexpr unsigned int kuGUIRender = Tolva_GetHashID("GUI Render");                               // second eye
inline constexpr unsigned int kuFullScreenSFXRender = 0x3A00F677;                                        // second eye
inline constexpr unsigned int kuVisibilityDebugRender = Tolva_GetHashID("Visibility Debug Render");      // second eye
inline constexpr unsigned int kuRenderDebug = 0x700E3571;
inline constexpr unsigned int kuCursorRender = Tolva_GetHashID("Cursor Render");                         // second eye, disabled
inline constexpr unsigned int kuCommandConsoleRender = Tolva_GetHashID("Command Console Render");        // second eye
inline constexpr unsigned int kuRenderSlowTurtle = Tolva_GetHashID("RenderSlowTurtle");                  // second eye
inline constexpr unsigned int kuWaitForSoundUpdate = Tolva_GetHashID("Wait For Sound Update");
inline constexpr unsigned int kuTextureStreamingFinishUpdate = 0x40BA5968;
inline constexpr unsigned int kuEndFrame = Tolva_GetHashID("End Frame");
inline constexpr unsigned int kuEndRender = Tolva_GetHashID("End Render");
inline constexpr unsigned int kuRenderToTexturePostRender = 0xEC0E335C;

// --- Update half: the new frame -------------------------------------------
inline constexpr unsigned int kuLOSBeginFrame = Tolva_GetHashID("LOS Begin Frame");
inline constexpr unsigned int kuInputUpdate = Tolva_GetHashID("Input Update");
inline constexpr unsigned int kuControlManagerUpdate = Tolva_GetHashID("Control Manager Update");
inline constexpr unsigned int kuMaterialResponseUpdate = 0x2BCCA8E2;
inline constexpr unsigned int kuNetworkUpdate = Tolva_GetHashID("Network Update");
inline constexpr unsigned int kuCutsceneUpdate = Tolva_GetHashID("Cutscene Update");
inline constexpr unsigned int kuVideoToTextureUpdate = Tolva_GetHashID("Video To Texture Update");
inline constexpr unsigned int kuTeleportUpdate = Tolva_GetHashID("Teleport Update");
inline constexpr unsigned int kuBeginEntityUpdate = Tolva_GetHashID("Begin Entity Update");
inline constexpr unsigned int kuEntityThreadedUpdate = Tolva_GetHashID("Entity Threaded Update");
inline constexpr unsigned int kuEntityThreadedUpdateEnd = Tolva_GetHashID("Entity Threaded Update End");
inline constexpr unsigned int kuInstanceStartProcessingAfterStage1 = 0x6100407C;
inline constexpr unsigned int kuUpdateEntities = Tolva_GetHashID("Update Entities");
inline constexpr unsigned int kuAnimationLayerUpdate = 0xA0361027;
inline constexpr unsigned int kuAnimationUpdate = Tolva_GetHashID("Animation Update");
inline constexpr unsigned int kuMovementSystemUpdate = Tolva_GetHashID("Movement System Update");
inline constexpr unsigned int kuGraphicsOptions = Tolva_GetHashID("GraphicsOptions");
inline constexpr unsigned int kuCSMStartRenderInstances = 0xE0456CD7;
inline constexpr unsigned int kuEnvironmentStartRender = 0x90703D04;
inline constexpr unsigned int kuContainerUpdate = Tolva_GetHashID("Container Update");
inline constexpr unsigned int kuEventUpdate = Tolva_GetHashID("Event Update");
inline constexpr unsigned int kuAINavigationSystemUpdate = Tolva_GetHashID("AI Navigation System Update");
inline constexpr unsigned int kuKovoThreadedUpdate = 0x6F477BD1;
inline constexpr unsigned int kuKovoSendQueuedMessages = 0x3A56BE4B;
inline constexpr unsigned int kuKovoUpdate = 0x4449CBD3;
inline constexpr unsigned int kuEndEntityUpdate = Tolva_GetHashID("End Entity Update");
inline constexpr unsigned int kuPhysicsUpdate = Tolva_GetHashID("Physics Update");
inline constexpr unsigned int kuSpecialFXUpdate = Tolva_GetHashID("Special FX Update");
inline constexpr unsigned int kuCollisionFXUpdate = Tolva_GetHashID("Collision FX Update");
inline constexpr unsigned int kuCursorUpdate = Tolva_GetHashID("Cursor Update");
inline constexpr unsigned int kuCommandConsoleUpdate = Tolva_GetHashID("Command Console Update");
inline constexpr unsigned int kuNetworkEndOfFrameUpdate = 0x3BFC9C4E;
inline constexpr unsigned int kuShakeSystemUpdate = Tolva_GetHashID("Shake System Update");
inline constexpr unsigned int kuApplyShakesToCamera = Tolva_GetHashID("Apply Shakes To Camera");
inline constexpr unsigned int kuCSMEndRenderInstances = 0x39C5CA90;
inline constexpr unsigned int kuEnvironmentEndRender = 0x59738FD0;
inline constexpr unsigned int kuInstanceFinishedRendering = 0x7B7C95A3;
inline constexpr unsigned int kuEndGBufferPass = Tolva_GetHashID("End GBuffer Pass");
inline constexpr unsigned int kuUpdateRenderCameraData = 0xC65E8B20;
inline constexpr unsigned int kuVisibilitySystemUpdate = Tolva_GetHashID("Visibility System Update");
inline constexpr unsigned int kuCSMUpdate = Tolva_GetHashID("CSM Update");
inline constexpr unsigned int kuHandlePendingPresent = 0xC0F8A3E8;
inline constexpr unsigned int kuMenuUpdate = Tolva_GetHashID("Menu Update");

// --- Added by this platform after the engine's steps ----------------------
inline constexpr unsigned int kuNXOSUpdate = 0x3E41BDCE;
}  // namespace Tolva_MainLoop_StepID

// Step "End Frame": Tolva_Render::EndFrame(false).
void MainLoopRenderEnd();
// Step "End Render": the light system, then the renderable entities, are done
// with the bounding-volume hierarchies the frame's rendering used.
void Tolva_MainLoop_FinishWithBVHs();
