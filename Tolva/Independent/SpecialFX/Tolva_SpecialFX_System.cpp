/*
 * Runs the effect systems through their life cycle, their frame update and the effect render
 * steps. Start submits the pre-tone-map task, whose body opens the main render type and draws
 * coronas, light shafts and main particles on a worker; RenderPreToneMap joins it, adds the late
 * passes and closes that render type. ApplyToneMapping then uses the result, and the later steps
 * each open and close a render type themselves. The task and the main thread share the
 * tiled-caching flag, so the join must come before it is read.
 */
#include "Tolva/Independent/SpecialFX/Tolva_SpecialFX_System.h"

#include "Tolva/Independent/Affectors/Tolva_Affector_System.h"
#include "Tolva/Independent/Animation/Tolva_TextureAnimation_System.h"
#include "Tolva/Independent/Core/Threads/Tolva_Task.h"
#include "Tolva/Independent/Core/Threads/Tolva_Task_System.h"
#include "Tolva/Independent/Cutscene/Tolva_Cutscene_System.h"
#include "Tolva/Independent/Decals/Tolva_Decal_Manager.h"
#include "Tolva/Independent/Decals/Tolva_Decal_System.h"
#include "Tolva/Independent/Decals/Tolva_ObjectDecal_System.h"
#include "Tolva/Independent/FSFX/Tolva_FSFX_System.h"
#include "Tolva/Independent/FSFX/Tolva_FullScreenSFX_System.h"
#include "Tolva/Independent/Physics/Tolva_Physics_System.h"
#include "Tolva/Independent/RUVO/Tolva_RUVO_HDRRenderData.h"
#include "Tolva/Independent/Rendering/Tolva_Fog.h"
#include "Tolva/Independent/Rendering/Tolva_PreToneMappingFSFX.h"
#include "Tolva/Independent/Rendering/Tolva_Render.h"
#include "Tolva/Independent/Rendering/Tolva_ToneMapping.h"
#include "Tolva/Independent/Shadows/Tolva_CSM.h"
#include "Tolva/Independent/SpecialFX/EffectVolume/Tolva_EffectVolume_System.h"
#include "Tolva/Independent/SpecialFX/PFX/Tolva_PFX_Group.h"
#include "Tolva/Independent/SpecialFX/PFX/Tolva_PFX_RenderData.h"
#include "Tolva/Independent/SpecialFX/PFX/Tolva_PFX_System.h"
#include "Tolva/Independent/SpecialFX/Tolva_Corona_System.h"
#include "Tolva/Independent/SpecialFX/Tolva_LightShaft_System.h"
#include "Tolva/Independent/SpecialFX/Tolva_PerlinNoise_System.h"
#include "Tolva/Independent/SpecialFX/Tolva_ProceduralSky.h"
#include "Tolva/Independent/SpecialFX/Tolva_SimplexNoise_System.h"
#include "Tolva/Independent/SpecialFX/Tolva_Skybox.h"
#include "Tolva/Independent/SpecialFX/Tolva_Weather_System.h"

namespace Tolva_SpecialFX_System_Local
{
namespace
{
// The particle system's project render type (0 to 2 are its own).
constexpr uint32_t kuProjectParticles = 3;

// The particle queue of a render type (an empty main queue closes whatever
// tiled-caching region the coronas left open).
void RenderParticleQueue(uint32_t uParticleRenderType) { Tolva_PFX_System::Render(uParticleRenderType); }

// While the physics main task runs, this thread takes one of its waiting
// work items between its own passes.
void HelpPhysicsWhileItRuns()
{
    if (Tolva_Physics_System::IsMainTaskStarted())
        Tolva_Task_System::PickupAnyWork();
}
}  // namespace
}  // namespace Tolva_SpecialFX_System_Local

// The pre-tone-map task: made at start-up, submitted once a frame.
Tolva_Task_Function g_xPreRenderToneMapTask(Tolva_SpecialFX_System::kuCPUProfileIndex,
                                            &Tolva_SpecialFX_System::RenderPreToneMapThreaded_Thread);

// These two are started apart from the other systems, but Reset and Shutdown below handle them
// together with the rest, as their last calls.
void Tolva_SpecialFX_System::EarlyInitialise()
{
    Tolva_PreToneMappingFSFX::Initialise();
    Tolva_ToneMapping::Initialise();
}

// Shared systems start first and the platform and project hooks last, so a hook can count on the
// systems listed here. Tolva_FSFX_System, Tolva_LightShaft_System and
// Tolva_TextureAnimation_System take part in the frame but get no life cycle call from this class.
void Tolva_SpecialFX_System::Initialise()
{
    Tolva_Decal_System::Initialise();
    Tolva_ObjectDecal_System::Initialise();
    Tolva_Corona_System::Initialise();
    Tolva_ProceduralSky::Initialise();
    Tolva_Skybox::Initialise();
    Tolva_Fog::Initialise();
    Tolva_Weather_System::Initialise();
    Tolva_PFX_System::Initialise();
    Tolva_PerlinNoise_System::Initialise();
    Tolva_SimplexNoise_System::Initialise();
    Tolva_FullScreenSFX_System::Initialise();
    Tolva_Affector_System::Initialise();
    Tolva_Decal_Manager::Initialise();
    Tolva_CSM::Initialise();
    Tolva_EffectVolume_System::Initialise();
    Platform_Initialise();
    Project_Initialise();
}

// The project and platform hooks go first, the opposite of Initialise, so they run while the
// shared systems still hold the level's state.
void Tolva_SpecialFX_System::Reset()
{
    Project_Reset();
    Platform_Reset();
    Tolva_CSM::Reset();
    Tolva_Decal_Manager::Reset();
    Tolva_Affector_System::Reset();
    Tolva_FullScreenSFX_System::Reset();
    Tolva_Fog::Reset();
    // Also adds one to the weather's reset count, so a reset of the effects counts as weather
    // cleared.
    Tolva_Weather_System::Reset();
    // The level's stars and the sky's light go with it.
    Tolva_ProceduralSky::Reset();
    Tolva_Skybox::Reset();
    Tolva_Corona_System::Reset();
    Tolva_Decal_System::Reset();
    Tolva_PFX_System::Reset();
    Tolva_ObjectDecal_System::Reset();
    Tolva_EffectVolume_System::Reset();
    Tolva_PreToneMappingFSFX::Reset();
    Tolva_ToneMapping::Reset();
}

// As in Reset, the hooks come first, while the systems they may use are still up.
void Tolva_SpecialFX_System::Shutdown()
{
    Project_Shutdown();
    Platform_Shutdown();
    Tolva_CSM::Shutdown();
    Tolva_Decal_Manager::Shutdown();
    Tolva_Affector_System::Shutdown();
    Tolva_FullScreenSFX_System::Shutdown();
    Tolva_Fog::Shutdown();
    Tolva_Weather_System::Shutdown();
    Tolva_ProceduralSky::Shutdown();
    Tolva_Skybox::Shutdown();
    Tolva_Corona_System::Shutdown();
    Tolva_ObjectDecal_System::Shutdown();
    Tolva_Decal_System::Shutdown();
    Tolva_PFX_System::Shutdown();
    Tolva_EffectVolume_System::Shutdown();
    Tolva_PFX_Group::Shutdown();
    Tolva_PreToneMappingFSFX::Shutdown();
    Tolva_ToneMapping::Shutdown();
}

// Steps the shared systems before the platform and project hooks, so the hooks see this frame's
// values.
void Tolva_SpecialFX_System::Update()
{
    Tolva_ProceduralSky::Update();
    Tolva_Weather_System::Update();
    Tolva_FullScreenSFX_System::Update();
    Tolva_FSFX_System::Update();
    Tolva_Affector_System::Update();
    Tolva_TextureAnimation_System::Update();
    Tolva_ObjectDecal_System::Update();
    // The effect volumes the camera is in write the fog's override group
    // from here; Tolva_Render::UpdateRenderCameraData makes it current once
    // the update's render tasks, which read the current one, are done.
    Tolva_Fog::BeginEffectsUpdate();
    // Must follow Tolva_Fog::BeginEffectsUpdate, since the volumes write into the fog group which
    // that call prepares.
    Tolva_EffectVolume_System::Update();
    Platform_Update();
    Project_Update();
}

// One global task object serves every frame, so the previous run has to be joined before it is
// submitted again.
void Tolva_SpecialFX_System::RenderPreToneMapThreaded_Start() { Tolva_Task_System::SubmitTask(&g_xPreRenderToneMapTask); }

void Tolva_SpecialFX_System::RenderPreToneMapThreaded_End() { g_xPreRenderToneMapTask.YieldUntilTaskFinished(true); }

// Leaves kRenderMain open on return: RenderPreToneMap ends it after the join, so a frame that
// starts this task must also run that step.
void Tolva_SpecialFX_System::RenderPreToneMapThreaded_Thread()
{
    using namespace Tolva_SpecialFX_System_Local;
    Platform_BeginRender(kRenderMain);
    Project_Render();
    HelpPhysicsWhileItRuns();
    // Cleared before the coronas, the first to open a region. A flag still set from an earlier
    // frame would make BeginTiledCaching take a region as open and open none. Only the flag
    // changes here; no command buffer is touched.
    s_bTiledCachingBegun = false;
    Tolva_Corona_System::Render();
    HelpPhysicsWhileItRuns();
    Platform_Render();
    Tolva_LightShaft_System::Render();
    HelpPhysicsWhileItRuns();
    // Comes after the coronas because the particle renderer closes the tiled-caching region that
    // they may have opened.
    RenderParticleQueue(Tolva_PFX_RenderData::kuWorld);
    HelpPhysicsWhileItRuns();
}

void Tolva_SpecialFX_System::RenderPreToneMap()
{
    // Render type 0 was begun by the task.
    RenderPreToneMapThreaded_End();
    // Drawn before the bloom and god rays, so that these passes work on an image which already
    // holds the late game pass.
    Project_RenderLate();
    Tolva_PreToneMappingFSFX::UpdateSettings();
    Tolva_PreToneMappingFSFX::Render();
    // Pairs with the Platform_BeginRender at the top of the task's body, not with a call in this
    // method.
    Platform_EndRender(kRenderMain);
}

// Reads the render data of Tolva_PreToneMappingFSFX, so it belongs after RenderPreToneMap, which
// updates and renders that system.
void Tolva_SpecialFX_System::ApplyToneMapping()
{
    Platform_BeginRender(kRenderMain);
    Tolva_ToneMapping::ApplyToneMapping(Tolva_PreToneMappingFSFX::Platform_GetRenderData());
    Platform_EndRender(kRenderMain);
}

void Tolva_SpecialFX_System::RenderPostToneMap()
{
    Platform_BeginRender(kRenderMain);
    Project_RenderPostToneMap();
    Tolva_FSFX_System::Render();
    Tolva_Render::FlushDisplay();
    // Draws nothing at present: the weather's Render has an empty body.
    Tolva_Weather_System::Render();
    Tolva_EffectVolume_System::Render();
    Platform_EndRender(kRenderMain);
}

// Has a step and a particle queue of its own because it follows ApplyToneMapping in the frame,
// which keeps these particles out of the tone mapping.
void Tolva_SpecialFX_System::RenderHUDEffects()
{
    Platform_BeginRender(kRenderHUD);
    Tolva_SpecialFX_System_Local::RenderParticleQueue(Tolva_PFX_RenderData::kuHUD);
    Platform_EndRender(kRenderHUD);
}

void Tolva_SpecialFX_System::RenderSkyboxEffects()
{
    Platform_BeginRender(kRenderSkybox);
    // Only the queue depends on visibility. The begin and end hooks run either way, so they stay
    // paired when the skybox is hidden.
    if (Tolva_Skybox::IsSkyboxVisible())
        Tolva_SpecialFX_System_Local::RenderParticleQueue(Tolva_PFX_RenderData::kuSkyObjects);
    Platform_EndRender(kRenderSkybox);
}

void Tolva_SpecialFX_System::Render2DEffects()
{
    Platform_BeginRender(kRender2D);
    Tolva_FullScreenSFX_System::Render2DEffects();
    if (Tolva_Cutscene_System::ShouldRenderWidescreenBars())
        Tolva_Cutscene_System::RenderWidescreenBars();
    // Every running cutscene's subtitles, with or without the bars.
    Tolva_Cutscene_System::TraverseCurrentCutscenes(&Tolva_Cutscene_System::RenderSubtitles_Callback, true);
    Platform_EndRender(kRender2D);
}

void Tolva_SpecialFX_System::RenderDecals()
{
    Platform_BeginRender(kRenderDecals);
    Tolva_Decal_System::Render();
    Platform_EndRender(kRenderDecals);
}

void Tolva_SpecialFX_System::RenderProjectEffects()
{
    Platform_BeginRender(kRenderProject);
    // Render types and particle queues are numbered separately: here the hooks get kRenderProject,
    // which is 4, while the particle system gets queue 3.
    Tolva_SpecialFX_System_Local::RenderParticleQueue(Tolva_SpecialFX_System_Local::kuProjectParticles);
    Platform_EndRender(kRenderProject);
}
