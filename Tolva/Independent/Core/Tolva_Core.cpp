/*
 * Drives the engine from start to end by calling the static functions of its systems in fixed
 * sequences, and formats the version text. EarlyInitialise brings up the services, LateInitialise
 * builds on them, MainLoop runs one frame, Reset empties systems between levels and Shutdown takes
 * them down. The state kept here is two flags, the quit function and the version strings; the rest
 * lives in the systems. Of the start-up steps, only the backend's answers whether it succeeded. A
 * system added to one sequence usually needs a place in the others, chosen by what it uses and
 * what uses it.
 */
#include "Tolva/Independent/Core/Tolva_Core.h"

#include "Project/Kovo/Core/Kovo_System.h"
#include "Tolva/API/Backend/Tolva_Backend.h"
#include "Tolva/Independent/AI/Tolva_AI_Navigation_System.h"
#include "Tolva/Independent/AI/Tolva_Attractor_System.h"
#include "Tolva/Independent/Animation/Tolva_Animation_IK_Template_System.h"
#include "Tolva/Independent/Animation/Tolva_Animation_Layer_System.h"
#include "Tolva/Independent/Animation/Tolva_Animation_Layer_HandlerClipAnswers.h"
#include "Tolva/Independent/Animation/Tolva_Animation_PoseTemplate.h"
#include "Tolva/Independent/Animation/Tolva_Animation_System.h"
#include "Tolva/Independent/Animation/Tolva_CompoundAnimation_System.h"
#include "Tolva/Independent/FacialAnimation/Tolva_FacialAnimation_System.h"
#include "Tolva/Independent/Animation/Tolva_TextureAnimation_System.h"
#include "Tolva/Independent/Blackboard/Tolva_Blackboard_System.h"
#include "Tolva/Independent/Blueprint/Tolva_Blueprint_System.h"
#include "Tolva/Independent/Entity/Container/Tolva_Container_System.h"
#include "Tolva/Independent/Core/Events/Tolva_Event_System.h"
#include "Tolva/Independent/Core/Resources/Tolva_Resource_System.h"
#include "Tolva/Independent/Core/Threads/Tolva_Task_System.h"
#include "Tolva/Independent/Core/Tolva_Any_Type.h"
#include "Tolva/Independent/Core/Tolva_CallTrace.h"
#include "Tolva/Independent/Core/Tolva_ClassifiedList_System.h"
#include "Tolva/Independent/Core/Tolva_LOS.h"
#include "Tolva/Independent/Core/Tolva_HashedLocalisedText.h"
#include "Tolva/Independent/Core/Tolva_LocalisedText.h"
#include "Tolva/Independent/Core/Tolva_MainLoop.h"
#include "Tolva/Independent/Core/Tolva_PrintfToBfr.h"
#include "Tolva/Independent/Core/Tolva_Random.h"
#include "Tolva/Independent/Core/Tolva_Timers.h"
#include "Tolva/Independent/Cutscene/Tolva_Cutscene_System.h"
#include "Tolva/Independent/Shakes/Tolva_Shake_System.h"
#include "Tolva/Independent/Entity/Tolva_EntityClass_Registry.h"
#include "Tolva/Independent/Entity/Tolva_Entity_System.h"
#include "Tolva/Independent/Entity/Tolva_StaticMessage_System.h"
#include "Tolva/Independent/Teleport/Tolva_Teleport_System.h"
#include "Tolva/Independent/FMV/Tolva_FMV.h"
#include "Tolva/Independent/FMV/Tolva_FMVSubtitles.h"
#include "Tolva/Independent/FMV/Tolva_VideoToTexture_System.h"
#include "Tolva/Independent/FileAccess/Tolva_FileAccess.h"
#include "Tolva/Independent/GUIMenu/Tolva_GUIMenu_Cutscenes.h"
#include "Tolva/Independent/GUIMenu/Tolva_GUIMenu_FMV_System.h"
#include "Tolva/Independent/GUIMenu/Tolva_GUIMenu_System.h"
#include "Tolva/Independent/GUI/Tolva_GUI_System.h"
#include "Tolva/Independent/Input/Tolva_Input.h"
#include "Tolva/Independent/Input/Tolva_PriorityControlManager.h"
#include "Tolva/Independent/Interface/Tolva_CommandConsole.h"
#include "Tolva/Independent/Interface/Tolva_Cursor.h"
#include "Tolva/Independent/Network/Tolva_CloudStorage_System.h"
#include "Tolva/Independent/Network/DLC/Tolva_DLC_System.h"
#include "Tolva/Independent/Network/Tolva_NetLinkManager.h"
#include "Tolva/Independent/Network/Tolva_NetMsg_System.h"
#include "Tolva/Independent/Network/Tolva_NetTransport_System.h"
#include "Tolva/Independent/Network/Online/Tolva_Leaderboard_System.h"
#include "Tolva/Independent/Network/Online/Tolva_Lobby_System.h"
#include "Tolva/Independent/Network/Analytics/Tolva_Recon.h"
#include "Tolva/Independent/Physics/Tolva_Environment_System.h"
#include "Tolva/Independent/Physics/Tolva_Physics_System.h"
#include "Tolva/Independent/RUVO/Tolva_AmbientOcclusion.h"
#include "Tolva/Independent/RUVO/Tolva_MetalFX.h"
#include "Tolva/Independent/RUVO/Tolva_Reflections.h"
#include "Tolva/Independent/Rendering/Tolva_RenderToTexture_System.h"
#include "Tolva/Independent/RUVO/Tolva_VolumeTexture_System.h"
#include "Tolva/Independent/Camera/Tolva_Camera.h"
#include "Tolva/Independent/Rendering/Tolva_DeferredShading.h"
#include "Tolva/Independent/Rendering/Tolva_Font_System.h"
#include "Tolva/Independent/Rendering/Tolva_GI_Solution.h"
#include "Tolva/Independent/Rendering/Tolva_GraphicsOptions.h"
#include "Tolva/Independent/Instance/Tolva_Instance_System.h"
#include "Tolva/Independent/Rendering/Tolva_MaterialResponse_System.h"
#include "Tolva/Independent/Rendering/Tolva_MaterialResponse_TextureLineManager.h"
#include "Tolva/Independent/Rendering/Tolva_ObscuranceField_System.h"
#include "Tolva/Independent/Rendering/Tolva_PBRCubemapVolume_System.h"
#include "Tolva/Independent/Rendering/Tolva_Photon_System.h"
#include "Tolva/Independent/Rendering/Tolva_ProjectorTextureLUT_System.h"
#include "Tolva/Independent/Rendering/Tolva_Render.h"
#include "Tolva/Independent/Shadows/Tolva_Shadow_System.h"
#include "Tolva/Independent/Rendering/Tolva_Texture_Management.h"
#include "Tolva/Independent/ChunkSystem/Tolva_WorldChunk_Systems.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Shared_TLX_System.h"
#include "Tolva/Independent/Rendering/Tolva_Texture_Streaming_System.h"
#include "Tolva/Independent/RUVO/Renderers/Geometry/Tolva_Environment_Renderer.h"
#include "Tolva/Independent/Rendering/Tolva_TiledTextureManagement.h"
#include "Tolva/Independent/Visibility/Tolva_Visibility_System.h"
#include "Tolva/Independent/Rewards/Tolva_Rewards_System.h"
#include "Tolva/Independent/Sound/Tolva_Audio_Systems_Manager.h"
#include "Tolva/Independent/SpecialFX/Tolva_CollisionFX_System.h"
#include "Tolva/Independent/FSFX/Tolva_FSFX_System.h"
#include "Tolva/Independent/SpecialFX/Tolva_LightShaft_System.h"
#include "Tolva/Independent/SpecialFX/Tolva_SpecialFX_System.h"
#include "Tolva/Independent/SpecialFX/Tolva_StaticCorona_System.h"


// Null until PlatformProject_EarlyInitialise installs it, so a quit asked for before that point
// gets no further than the analytics step in RequestQuit.
void (*Tolva_Core::s_pfnRequestQuit)() = nullptr;
// Set by Shutdown and cleared by no function here, Reset included: a level change is not a
// shut-down.
bool Tolva_Core::s_bIsShuttingDown = false;
// Neither LateInitialise nor Shutdown writes this flag. It records that start-up finished; once
// Shutdown begins, s_bIsShuttingDown is the flag to ask.
bool Tolva_Core::s_bIsInitialised = false;

#ifdef TOLVA_VERSION_STRING
char const* szTOLVA_VERSION_STRING = TOLVA_VERSION_STRING;
#else
// Null makes BuildLongVersionString leave out the bracketed part; an empty string would still
// print " ()".
char const* szTOLVA_VERSION_STRING = nullptr;
#endif

// Every call below goes through TOLVA_TRACED_CALL so that tests can check
// the orders. The relative order of the calls in each stage is binding:
// systems rely on what is initialised before them and still alive after them.

void Tolva_Core::EarlyInitialise()
{
    // 1. File access, unless it is already up.
    if (!Tolva_FileAccess::IsInitialised())
        TOLVA_TRACED_CALL(Tolva_FileAccess::Initialise());

    // 2. Resources.
    TOLVA_TRACED_CALL(Tolva_Resource_System::Initialise());
    // The commands are registered long before Tolva_CommandConsole::LateInitialise, so this relies
    // on the early console state that the host sets up before this stage.
    TOLVA_TRACED_CALL(Tolva_Resource_System::CreateCommandConsoleCommands());

    // 3. Variants, timers, localised text.
    TOLVA_TRACED_CALL(Tolva_Any_Type::Initialise());
    // Timers and hashed text start ahead of the backend, so they are already up if it refuses, and
    // the Shutdown call below takes them down again.
    TOLVA_TRACED_CALL(Tolva_Timers::Initialise());
    TOLVA_TRACED_CALL(Tolva_HashedLocalisedText::Initialise());

    // 4. The backend: the one stage that can refuse to start.
    if (!TOLVA_TRACED_CALL(Tolva_Backend::EarlyInitialise()))
    {
        // The whole shut-down sequence runs although only the steps above have been done. Each
        // Shutdown function it calls, Project_Shutdown included, must therefore cope with a system
        // that was never initialised. Keep this in mind when adding a system there.
        TOLVA_TRACED_CALL(Shutdown());
        // Without this return the remaining steps would start systems on top of services that have
        // just been shut down.
        return;
    }

    // 5. Graphics options, platform and the game's platform glue.
    TOLVA_TRACED_CALL(Tolva_GraphicsOptions::Initialise());
    // The platform layer comes before the game's platform glue. The glue installs
    // s_pfnRequestQuit, so from the next line on RequestQuit can reach the game.
    TOLVA_TRACED_CALL(Platform_EarlyInitialise());
    TOLVA_TRACED_CALL(PlatformProject_EarlyInitialise());

    // 6.
    TOLVA_TRACED_CALL(Tolva_Render::Initialise());
    TOLVA_TRACED_CALL(Tolva_Camera::SetToDefaults());
    TOLVA_TRACED_CALL(Tolva_Random::Initialise());
    // Only the first half of the effects system; LateInitialise calls its Initialise once the
    // later services are up. Shutdown ends both halves with one call.
    TOLVA_TRACED_CALL(Tolva_SpecialFX_System::EarlyInitialise());
    TOLVA_TRACED_CALL(Tolva_PriorityControlManager::Initialise());
    TOLVA_TRACED_CALL(Tolva_Blueprint_System::Initialise());

    // 7.
    TOLVA_TRACED_CALL(Tolva_Input::Initialise());
    TOLVA_TRACED_CALL(Tolva_Environment_System::Initialise());
    // Tiled textures and material responses follow texture management here, and Shutdown takes
    // them down before it. The handler registration below is a plain call, so it does not appear
    // in the call trace.
    TOLVA_TRACED_CALL(Tolva_Texture_Management::Initialise());
    // The chunk kinds whose owners have no life-cycle stage of their own.
    Tolva_WorldChunk_Systems::RegisterOwnerlessHandlers();
    TOLVA_TRACED_CALL(Tolva_TiledTextureManagement::Initialise());
    TOLVA_TRACED_CALL(Tolva_Font_System::Initialise());
    // The line manager comes up just before the material responses and goes down just after them
    // in Shutdown; keep the pair nested that way.
    TOLVA_TRACED_CALL(Tolva_MaterialResponse_TextureLineManager::Initialise());
    TOLVA_TRACED_CALL(Tolva_MaterialResponse_System::Initialise());
    // Visibility starts before the environment renderer and is shut down after it, so the
    // renderer's whole life lies within that of the visibility system.
    TOLVA_TRACED_CALL(Tolva_Visibility_System::Initialise());
    TOLVA_TRACED_CALL(Tolva_Environment_Renderer::Initialise());

    // 8.
    TOLVA_TRACED_CALL(Tolva_Reflections::Platform_Initialise());
    TOLVA_TRACED_CALL(Tolva_DeferredShading::Initialise());
    TOLVA_TRACED_CALL(Tolva_LightShaft_System::Initialise());
    TOLVA_TRACED_CALL(Tolva_AmbientOcclusion::Platform_Initialise());
    TOLVA_TRACED_CALL(Tolva_MetalFX::Platform_Initialise());
    TOLVA_TRACED_CALL(Tolva_ObscuranceField_System::Initialise());

    // 9.
    TOLVA_TRACED_CALL(Tolva_FacialAnimation_System::Initialise());
    TOLVA_TRACED_CALL(Tolva_DLC_System::Initialise());
    TOLVA_TRACED_CALL(Tolva_FMV::Initialise());
    // The class registry is ready before the game's early hook runs, while Tolva_Entity_System
    // starts only in LateInitialise. The hook can therefore work with the registry but must not
    // expect entities, physics or audio yet.
    TOLVA_TRACED_CALL(Tolva_EntityClass_Registry::Initialise());

    // 10. The game.
    TOLVA_TRACED_CALL(Project_EarlyInitialise());
}

// Needs an EarlyInitialise that ran to its end: the steps below use rendering, textures, input and
// blueprints without testing that they are up. The game's hook comes last, when the engine systems
// of both stages can be used.
void Tolva_Core::LateInitialise()
{
    // 1.
    TOLVA_TRACED_CALL(Tolva_Render::LateInitialise());
    TOLVA_TRACED_CALL(Platform_LateInitialise());
    TOLVA_TRACED_CALL(PlatformProject_LateInitialise());

    // 2. The console, then the version text on it.
    TOLVA_TRACED_CALL(Tolva_CommandConsole::LateInitialise());
    // This asks for the long version text and so builds it, unless an earlier caller already has.
    // The call is not traced, so an order test sees nothing between the console's step and the
    // next one.
    Tolva_CommandConsole::Printf(L"%S", GetLongVersionString());

    // 3.
    TOLVA_TRACED_CALL(Tolva_VideoToTexture_System::Initialise());
    // Tolva_VideoToTexture_System is already up when the menus start, and Shutdown keeps it until
    // both the menus and the GUI have gone.
    TOLVA_TRACED_CALL(Tolva_GUIMenu_System::Initialise());
    TOLVA_TRACED_CALL(Tolva_GUI_System::Initialise());
    TOLVA_TRACED_CALL(Tolva_RenderToTexture_System::Platform_Initialise());

    // 4. Animation.
    TOLVA_TRACED_CALL(Tolva_TextureAnimation_System::Initialise());
    // Base animation comes first, then compound animations, then layers. Shutdown goes the
    // opposite way, layers first, so that neither of the later two outlives the base system.
    TOLVA_TRACED_CALL(Tolva_Animation_System::Initialise());
    TOLVA_TRACED_CALL(Tolva_CompoundAnimation_System::Initialise());
    TOLVA_TRACED_CALL(Tolva_Animation_Layer_System::Initialise());
    // Installed once the layer system is up. The handlers have no matching step in Shutdown.
    TOLVA_TRACED_CALL(Tolva_Animation_Layer_HandlerClipAnswers::Install());

    // 5.
    TOLVA_TRACED_CALL(Tolva_GI_Solution::Initialise());
    TOLVA_TRACED_CALL(Tolva_Photon_System::Initialise());
    TOLVA_TRACED_CALL(Tolva_Blackboard_System::Initialise());
    TOLVA_TRACED_CALL(Tolva_Audio_Systems_Manager::Initialise());
    TOLVA_TRACED_CALL(Tolva_AI_Navigation_System::Initialise());
    // Blackboards and navigation are up before Kovo_System. Shutdown lets Kovo_System go before
    // both of them, and Reset also empties it before navigation.
    TOLVA_TRACED_CALL(Kovo_System::Initialise());

    // 6.
    TOLVA_TRACED_CALL(Tolva_SpecialFX_System::Initialise());
    TOLVA_TRACED_CALL(Tolva_StaticCorona_System::Initialise());
    TOLVA_TRACED_CALL(Tolva_Container_System::Initialise());
    TOLVA_TRACED_CALL(Tolva_Event_System::Initialise());
    // Containers, events and classified lists are in place before the entity system starts below.
    // Shutdown removes entities first and these three afterwards, so that entities can still use
    // them while they are being destroyed.
    TOLVA_TRACED_CALL(Tolva_ClassifiedList_System::Initialise());

    // 7.
    TOLVA_TRACED_CALL(Tolva_Entity_System::Initialise());
    TOLVA_TRACED_CALL(Tolva_StaticMessage_System::Initialise());
    TOLVA_TRACED_CALL(Tolva_FMVSubtitles::Initialise());
    TOLVA_TRACED_CALL(Tolva_Cutscene_System::Initialise());
    TOLVA_TRACED_CALL(Tolva_FSFX_System::Initialise());
    TOLVA_TRACED_CALL(Tolva_Attractor_System::Initialise());
    // Physics starts after the entity system yet is shut down far later, close to the end, just
    // before the task system.
    TOLVA_TRACED_CALL(Tolva_Physics_System::Initialise());

    // 8.
    TOLVA_TRACED_CALL(Tolva_CollisionFX_System::Initialise());
    TOLVA_TRACED_CALL(Tolva_Shadow_System::Initialise());
    TOLVA_TRACED_CALL(Tolva_Cursor::Initialise());
    TOLVA_TRACED_CALL(Tolva_Teleport_System::Initialise());
    TOLVA_TRACED_CALL(Tolva_Animation_IK_Template_System::Initialise());

    // 9.
    TOLVA_TRACED_CALL(Tolva_Lobby_System::AddConsoleCmdsAndVars());
    TOLVA_TRACED_CALL(Tolva_Leaderboard_System::AddConsoleCmdsAndVars());
    TOLVA_TRACED_CALL(Tolva_Rewards_System::Initialise());
    TOLVA_TRACED_CALL(Tolva_Shake_System::Initialise());
    TOLVA_TRACED_CALL(Tolva_LOS::Initialise());

    // 10. The default frame sequence.
    TOLVA_TRACED_CALL(Tolva_MainLoop::Initialise());

    // 11.
    TOLVA_TRACED_CALL(Tolva_ProjectorTextureLUT_System::Initialise());
    TOLVA_TRACED_CALL(Tolva_VolumeTexture_System::Platform_Initialise());
    TOLVA_TRACED_CALL(Tolva_Instance_System::Initialise());
    TOLVA_TRACED_CALL(Tolva_CloudStorage_System::Initialise());
    // The last engine system to come up is the first to go down in Shutdown, straight after the
    // game's own hook.
    TOLVA_TRACED_CALL(Tolva_PBRCubemapVolume_System::Initialise());

    // 12. The game.
    TOLVA_TRACED_CALL(Project_LateInitialise());
}

bool Tolva_Core::MainLoop()
{
    // Platform state is refreshed first, so the game's frame works with this frame's values, not
    // those of the frame before.
    TOLVA_TRACED_CALL(Platform_Update());
    // The game's answer goes back unchanged to the host, which ends the loop on false.
    // TOLVA_TRACED_CALL therefore has to yield the value of the call it wraps, here as in the
    // backend test of EarlyInitialise.
    return TOLVA_TRACED_CALL(Project_MainLoop());
}

// Empties the systems without taking them down. Services such as file access, resources,
// blueprints, fonts and input have no step here, so what they hold lasts from one level to the
// next. No game hook is called either: the game calls this function and does its own clean-up
// around it.
void Tolva_Core::Reset()
{
    TOLVA_TRACED_CALL(Tolva_GUIMenu_FMV_System::Reset());
    // The menu system is reset in two steps: its render targets go here, ahead of
    // Tolva_Render::Reset, and the rest follows much further down.
    TOLVA_TRACED_CALL(Tolva_GUIMenu_System::ResetRenderTargets());
    TOLVA_TRACED_CALL(Tolva_Render::Reset());
    TOLVA_TRACED_CALL(Tolva_Task_System::Reset());
    TOLVA_TRACED_CALL(Tolva_CommandConsole::Reset());
    TOLVA_TRACED_CALL(Platform_Reset());
    // As in Shutdown, entities are emptied ahead of the containers, events, animation and physics,
    // which may still be reached while entities are being removed.
    TOLVA_TRACED_CALL(Tolva_Entity_System::Reset());
    TOLVA_TRACED_CALL(Tolva_VideoToTexture_System::Reset());
    TOLVA_TRACED_CALL(Tolva_FacialAnimation_System::Reset());
    TOLVA_TRACED_CALL(Tolva_Container_System::Reset());
    TOLVA_TRACED_CALL(Tolva_Event_System::Reset());
    TOLVA_TRACED_CALL(Tolva_NetMsg_System::Reset());
    TOLVA_TRACED_CALL(Tolva_StaticMessage_System::Reset());
    TOLVA_TRACED_CALL(Tolva_Environment_System::Reset());
    TOLVA_TRACED_CALL(Tolva_Cutscene_System::Reset());
    // This is not the order of Shutdown, where layers go first. The two sequences are separate, so
    // do not copy the order of one into the other.
    TOLVA_TRACED_CALL(Tolva_CompoundAnimation_System::Reset());
    TOLVA_TRACED_CALL(Tolva_Animation_System::Reset());
    TOLVA_TRACED_CALL(Tolva_Animation_Layer_System::Reset());
    TOLVA_TRACED_CALL(Tolva_StaticCorona_System::Reset());
    TOLVA_TRACED_CALL(Tolva_TextureAnimation_System::Reset());
    TOLVA_TRACED_CALL(Tolva_TiledTextureManagement::Reset());
    TOLVA_TRACED_CALL(Tolva_MaterialResponse_System::Reset(false));
    // Texture management is reset after the tiled textures and the material responses, the same
    // order that Shutdown uses.
    TOLVA_TRACED_CALL(Tolva_Texture_Management::Reset());
    TOLVA_TRACED_CALL(Tolva_Timers::Reset());
    TOLVA_TRACED_CALL(Tolva_CollisionFX_System::Reset());
    TOLVA_TRACED_CALL(Tolva_SpecialFX_System::Reset());
    TOLVA_TRACED_CALL(Tolva_Shake_System::Reset());
    TOLVA_TRACED_CALL(Tolva_GUIMenu_System::Reset());
    TOLVA_TRACED_CALL(Tolva_Audio_Systems_Manager::Reset());
    TOLVA_TRACED_CALL(Tolva_GI_Solution::Reset());
    TOLVA_TRACED_CALL(Tolva_Photon_System::Reset());
    TOLVA_TRACED_CALL(Tolva_FSFX_System::Reset());
    TOLVA_TRACED_CALL(Tolva_Attractor_System::Reset());
    TOLVA_TRACED_CALL(Kovo_System::Reset());
    TOLVA_TRACED_CALL(Tolva_AI_Navigation_System::Reset());
    TOLVA_TRACED_CALL(Tolva_Physics_System::Reset());
    TOLVA_TRACED_CALL(Tolva_Environment_Renderer::Reset());
    TOLVA_TRACED_CALL(Tolva_Visibility_System::Reset());
    TOLVA_TRACED_CALL(Tolva_Shadow_System::Reset());
    TOLVA_TRACED_CALL(Tolva_PriorityControlManager::Reset());
    TOLVA_TRACED_CALL(Tolva_LightShaft_System::Reset());
    TOLVA_TRACED_CALL(Tolva_DeferredShading::Reset());
    TOLVA_TRACED_CALL(Tolva_AmbientOcclusion::Platform_Reset());
    TOLVA_TRACED_CALL(Tolva_MetalFX::Platform_Reset());
    TOLVA_TRACED_CALL(Tolva_Reflections::Platform_Reset());
    TOLVA_TRACED_CALL(Tolva_ObscuranceField_System::Reset());
    TOLVA_TRACED_CALL(Tolva_Teleport_System::Reset());
    TOLVA_TRACED_CALL(Tolva_ProjectorTextureLUT_System::Reset());
    TOLVA_TRACED_CALL(Tolva_VolumeTexture_System::Platform_Reset());
    TOLVA_TRACED_CALL(Tolva_Instance_System::Reset());
    // Variants are reset near the end, when entities, animation and effects have already been
    // emptied.
    TOLVA_TRACED_CALL(Tolva_Any_Type::Reset());
    TOLVA_TRACED_CALL(Tolva_PBRCubemapVolume_System::Reset());
}

// Takes down both initialisation stages in one pass. The order is not simply start-up reversed:
// some systems, such as physics and the task system, are kept far longer because others still need
// them. It has no guard against a second call, so the caller must run it once. EarlyInitialise is
// a caller too, when the backend refuses.
void Tolva_Core::Shutdown()
{
    // The shutting-down flag first, then the game.
    s_bIsShuttingDown = true;
    // The last frame leaves its visibility task running on a worker (a
    // frame joins it early in the next one), and the task runs the
    // instances' and the particle effects' updates: it is joined before
    // anything goes.
    Tolva_Visibility_System::FinishUpdate();
    // The game lets go of its objects while the engine systems are still up, so its hook may use
    // them as it does in a frame.
    TOLVA_TRACED_CALL(Project_Shutdown());

    // The frame loop and what runs inside it.
    TOLVA_TRACED_CALL(Tolva_PBRCubemapVolume_System::Shutdown());
    // Rendering ends in two halves. This one comes before the frame loop goes;
    // Tolva_Render::LateShutdown waits until the systems that draw have gone.
    TOLVA_TRACED_CALL(Tolva_Render::EarlyShutdown());
    TOLVA_TRACED_CALL(Tolva_Texture_Streaming_System::EarlyShutdown());
    TOLVA_TRACED_CALL(Tolva_MainLoop::Shutdown());
    TOLVA_TRACED_CALL(Tolva_LOS::Shutdown());
    TOLVA_TRACED_CALL(Tolva_Shake_System::Shutdown());
    TOLVA_TRACED_CALL(Tolva_CloudStorage_System::Shutdown());
    // No step above initialises the link manager, so this call must also cope with links that were
    // never opened.
    TOLVA_TRACED_CALL(Tolva_NetLinkManager::Shutdown());
    TOLVA_TRACED_CALL(Tolva_Teleport_System::Shutdown());
    TOLVA_TRACED_CALL(Tolva_Cursor::Shutdown());

    // Deferred rendering passes.
    TOLVA_TRACED_CALL(Tolva_DeferredShading::Shutdown());
    TOLVA_TRACED_CALL(Tolva_AmbientOcclusion::Platform_Shutdown());
    TOLVA_TRACED_CALL(Tolva_MetalFX::Platform_Shutdown());
    TOLVA_TRACED_CALL(Tolva_Reflections::Platform_Shutdown());
    TOLVA_TRACED_CALL(Tolva_ObscuranceField_System::Shutdown());
    TOLVA_TRACED_CALL(Tolva_Shadow_System::Shutdown());

    // Menus, movies, localised text and the frame clock.
    TOLVA_TRACED_CALL(Tolva_GUIMenu_System::Shutdown());
    TOLVA_TRACED_CALL(Tolva_GUI_System::Shutdown());
    // These menu cutscenes are filled by PostCommonInitialise, not by the start-up stages, so they
    // may still be empty when the engine goes down.
    TOLVA_TRACED_CALL(Tolva_GUIMenu_Cutscenes::Shutdown());
    TOLVA_TRACED_CALL(Tolva_VideoToTexture_System::Shutdown());
    TOLVA_TRACED_CALL(Tolva_HashedLocalisedText::Shutdown());
    // The steps from here on, the entity system's included, run without timers. A Shutdown
    // function placed below must not read the clock.
    TOLVA_TRACED_CALL(Tolva_Timers::Shutdown());
    TOLVA_TRACED_CALL(Tolva_Cutscene_System::Shutdown());
    TOLVA_TRACED_CALL(Tolva_FMVSubtitles::Shutdown());
    TOLVA_TRACED_CALL(Tolva_StaticCorona_System::Shutdown());

    // Entities, their lists and the effects they raise.
    TOLVA_TRACED_CALL(Tolva_Entity_System::Shutdown());
    TOLVA_TRACED_CALL(Tolva_LightShaft_System::Shutdown());
    TOLVA_TRACED_CALL(Tolva_EntityClass_Registry::Shutdown());
    TOLVA_TRACED_CALL(Tolva_ClassifiedList_System::Shutdown());
    TOLVA_TRACED_CALL(Tolva_Container_System::Shutdown());
    TOLVA_TRACED_CALL(Tolva_Event_System::Shutdown());
    TOLVA_TRACED_CALL(Tolva_CollisionFX_System::Shutdown());
    TOLVA_TRACED_CALL(Tolva_SpecialFX_System::Shutdown());
    TOLVA_TRACED_CALL(Tolva_FMV::Shutdown());
    TOLVA_TRACED_CALL(Tolva_DLC_System::Shutdown());
    TOLVA_TRACED_CALL(Tolva_FacialAnimation_System::Shutdown());

    // Behaviour, tuning data, lighting solutions and sound.
    TOLVA_TRACED_CALL(Kovo_System::Shutdown());
    TOLVA_TRACED_CALL(Tolva_Blackboard_System::Shutdown());
    // Blueprints end after the game, the entities and Kovo_System, so tuning data stays readable
    // while those are taken down.
    TOLVA_TRACED_CALL(Tolva_Blueprint_System::Shutdown());
    TOLVA_TRACED_CALL(Tolva_AI_Navigation_System::Shutdown());
    TOLVA_TRACED_CALL(Tolva_StaticMessage_System::Shutdown());
    TOLVA_TRACED_CALL(Tolva_GI_Solution::Shutdown());
    TOLVA_TRACED_CALL(Tolva_Photon_System::Shutdown());
    TOLVA_TRACED_CALL(Tolva_Audio_Systems_Manager::Shutdown());

    // Animation, render-to-texture, textures.
    TOLVA_TRACED_CALL(Tolva_Animation_Layer_System::Shutdown());
    TOLVA_TRACED_CALL(Tolva_CompoundAnimation_System::Shutdown());
    TOLVA_TRACED_CALL(Tolva_Animation_System::Shutdown());
    TOLVA_TRACED_CALL(Tolva_TextureAnimation_System::Shutdown());
    TOLVA_TRACED_CALL(Tolva_RenderToTexture_System::Platform_Shutdown());
    TOLVA_TRACED_CALL(Tolva_TiledTextureManagement::Shutdown());
    TOLVA_TRACED_CALL(Tolva_MaterialResponse_System::Shutdown());
    TOLVA_TRACED_CALL(Tolva_MaterialResponse_TextureLineManager::Shutdown());
    // Shared textures are let go just before texture management itself. This is a plain call, so a
    // test that watches the order does not see it.
    Tolva_Shared_TLX_System::Shutdown();
    TOLVA_TRACED_CALL(Tolva_Texture_Management::Shutdown());

    // Input, environment, fonts, the online back end and files.
    TOLVA_TRACED_CALL(Tolva_Input::Shutdown());
    TOLVA_TRACED_CALL(Tolva_Environment_System::Shutdown());
    // Fonts go after Tolva_Texture_Management, unlike the tiled textures and material responses,
    // so their shut-down must not need it.
    TOLVA_TRACED_CALL(Tolva_Font_System::Shutdown());
    TOLVA_TRACED_CALL(Tolva_LocalisedText::Shutdown());
    TOLVA_TRACED_CALL(Tolva_Backend::Shutdown());
    // File access ends here, well before the resource system. No later step may open a file or
    // count on loading something.
    TOLVA_TRACED_CALL(Tolva_FileAccess::Shutdown());

    // The render front end and what it draws.
    TOLVA_TRACED_CALL(Tolva_ProjectorTextureLUT_System::Shutdown());
    TOLVA_TRACED_CALL(Tolva_VolumeTexture_System::Platform_Shutdown());
    TOLVA_TRACED_CALL(Tolva_Instance_System::Shutdown());
    TOLVA_TRACED_CALL(Tolva_FSFX_System::Shutdown());
    TOLVA_TRACED_CALL(Tolva_Attractor_System::Shutdown());
    TOLVA_TRACED_CALL(Tolva_Environment_Renderer::Shutdown());
    TOLVA_TRACED_CALL(Tolva_Visibility_System::Shutdown());
    // The second half of the render shut-down comes after visibility, the environment renderer and
    // the instances, so those could still give back what they hold in the renderer.
    TOLVA_TRACED_CALL(Tolva_Render::LateShutdown());
    TOLVA_TRACED_CALL(Tolva_Random::Shutdown());
    TOLVA_TRACED_CALL(Tolva_Rewards_System::Shutdown());

    // Core services: the task system after every system that submits tasks; the
    // resource system last, after every system that holds resource banks.
    TOLVA_TRACED_CALL(Platform_Shutdown());
    // Physics goes just before the task system, so it can still wait for its own work while it
    // shuts down.
    TOLVA_TRACED_CALL(Tolva_Physics_System::Shutdown());
    TOLVA_TRACED_CALL(Tolva_Task_System::Shutdown());
    TOLVA_TRACED_CALL(Tolva_Any_Type::Shutdown());
    TOLVA_TRACED_CALL(Tolva_Animation_IK_Template_System::Shutdown());
    // The console is kept until almost the end, so that the systems above can still print while
    // they go.
    TOLVA_TRACED_CALL(Tolva_CommandConsole::Shutdown());
    TOLVA_TRACED_CALL(Tolva_PriorityControlManager::Shutdown());
    TOLVA_TRACED_CALL(Tolva_Resource_System::Shutdown());
}

void Tolva_Core::RequestQuit()
{
    // Analytics gets its step first, while the engine is still running. RequestQuit sets no flag
    // and stops nothing by itself: Shutdown follows only when the host's loop ends.
    TOLVA_TRACED_CALL(Tolva_Recon::PreShutdown());
    if (s_pfnRequestQuit)
        TOLVA_TRACED_CALL(s_pfnRequestQuit());
}

void Tolva_Core::PostCommonInitialise()
{
    // Both calls read blueprints, so the common data must be loaded first. That is why they are
    // not part of LateInitialise, which runs before the game has loaded it.
    TOLVA_TRACED_CALL(Tolva_Animation_PoseTemplate::InitialiseFromBlueprints());
    TOLVA_TRACED_CALL(Tolva_GUIMenu_Cutscenes::InitialiseFromBlueprints());
}

// Appends up to five pieces, keeping the length so far in uLength. With a game version of "1.2",
// "Tamber4" gives 7 and " v1.2" adds 5, so in a buffer of 256 the next piece starts at 12 with 244
// characters of room. The sum relies on Tolva_PrintfToBfr answering the characters it stored,
// without the terminator; a count of characters wanted would move the next piece beyond the buffer
// and wrap the room left.
unsigned Tolva_Core::BuildLongVersionString(char* pacBuffer, unsigned uCapacity)
{
    // With no room even for a terminator nothing is written, and the answer 0 is all the caller
    // gets.
    if (!pacBuffer || uCapacity == 0)
        return 0;
    // Each piece goes after the text so far, cut to the room that is left.
    unsigned uLength = Tolva_PrintfToBfr(pacBuffer, "Tamber4", uCapacity, Tolva_ForceNul::Yes);

    // The game may have no version text: null and empty are both taken as none, and the " v" is
    // then left out as well.
    char const* szGameVersion = PlatformProject_GetVersionString();
    if (szGameVersion && szGameVersion[0])
        uLength += Tolva_PrintfToBfr(pacBuffer + uLength, " v%s", uCapacity - uLength, Tolva_ForceNul::Yes,
                                     szGameVersion);
    // Only null is tested here, because a build without TOLVA_VERSION_STRING leaves the pointer
    // null. The time and date further down are those of compiling this one source file; a build
    // that recompiles only other files keeps the old ones.
    if (szTOLVA_VERSION_STRING)
        uLength += Tolva_PrintfToBfr(pacBuffer + uLength, " (%s)", uCapacity - uLength, Tolva_ForceNul::Yes,
                                     szTOLVA_VERSION_STRING);
    // Build time and date: "hh:mm:ss, Mmm dd yyyy".
    uLength += Tolva_PrintfToBfr(pacBuffer + uLength, " - %s", uCapacity - uLength, Tolva_ForceNul::Yes,
                                 __TIME__ ", " __DATE__);
    // The cast makes the argument an int, as %d requires, whatever integer type the network
    // version has.
    uLength += Tolva_PrintfToBfr(pacBuffer + uLength, " - NID %d", uCapacity - uLength, Tolva_ForceNul::Yes,
                                 static_cast<int>(Tolva_NetTransport_System::Project_GetVersionID()));
    return uLength;
}

char const* Tolva_Core::GetLongVersionString()
{
    // Static storage starts as zeros, so an empty first character means "not built yet". The
    // pointer handed out stays valid for the life of the process.
    static char ls_acLongVersion[256];
    // The first piece always begins with "T", so after one build this test fails and later calls
    // reuse the text. A version that changes afterwards does not show.
    if (!ls_acLongVersion[0])
        BuildLongVersionString(ls_acLongVersion, sizeof ls_acLongVersion);
    return ls_acLongVersion;
}

char const* Tolva_Core::GetShortVersionString()
{
    // Passed on unchecked: callers must allow for null or empty text, as BuildLongVersionString
    // does.
    return PlatformProject_GetVersionString();
}

char const* Tolva_Core::GetBuiltByString()
{
    return "tolva-linux-build";
}
