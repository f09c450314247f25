// The game's life-cycle hooks into the engine's start-up, frame and
// shut-down stages, and its input step while a movie plays.
#include "Project/Tamber4/Game/Independent/Camera/ZT_StartCamera.h"
#include "Project/Tamber4/Game/Independent/ChunkSystem/ZT_ChunkLoading_System.h"
#include "Project/Tamber4/Game/Independent/Core/ZT_Core.h"
#include "Project/Tamber4/Game/Independent/Core/ZT_Game_Core.h"
#include "Project/Tamber4/Game/Independent/Core/ZT_WorldReport.h"
#include "Project/Tamber4/Game/Independent/Rendering/ZT_Font_System.h"
#include "Tolva/Independent/Core/Tolva_Core.h"
#include "Tolva/Independent/Entity/Tolva_Entity_System.h"
#include "Tolva/Independent/Network/Tolva_Network.h"
#include "Tolva/Independent/FMV/Tolva_FMV.h"

// After every engine system of the early stage, the font system among them;
// the game's level chunk parser goes in before any level archive loads.
void Tolva_Core::Project_EarlyInitialise()
{
    ZT_Font_System::Initialise();
    ZT_ChunkLoading_System::Initialise();
    ZT_Game_Core::Initialise();
    ZT_Core::EarlyInitialise();
}

// The chat colours from the tuning blueprint, where it is loaded; then the
// game's console entries and frame steps (the frame sequence exists now).
void Tolva_Core::Project_LateInitialise()
{
    ZT_Font_System::InitialiseFromBlueprint();
    ZT_Core::LateInitialise();
    ZT_WorldReport::Initialise();
    ZT_StartCamera::Initialise();
    // Engine messages reach the game's entities through the entity system;
    // the placed entities of a level are built only where these are set.
    Tolva_Network::SetProjectServerMessageHandler(&Tolva_Entity_System::DeliverMessageToServerEntity);
    Tolva_Network::SetProjectClientMessageHandler(&Tolva_Entity_System::DeliverMessageToClientEntity);
}

bool Tolva_Core::Project_MainLoop() { return ZT_Core::MainLoop(); }

// No menu can open yet: entering the background pauses the game directly,
// and becoming active again lifts that pause.
void Tolva_Core::Project_HandleEnterBackground() { ZT_Core::HandleEnterBackground(); }
void Tolva_Core::Project_HandleBecomeActive() { ZT_Core::HandleBecomeActive(); }

// The core first: a level still in play ends before what it uses goes.
void Tolva_Core::Project_Shutdown()
{
    Tolva_Network::SetProjectServerMessageHandler(nullptr);
    Tolva_Network::SetProjectClientMessageHandler(nullptr);
    ZT_StartCamera::Shutdown();
    ZT_WorldReport::Shutdown();
    ZT_Core::Shutdown();
    ZT_Game_Core::Shutdown();
    ZT_ChunkLoading_System::Shutdown();
    ZT_Font_System::Shutdown();
}

void Tolva_FMV::PlatformProject_UpdateInput()
{
    ZT_Font_System::Update();
}
