// The game's life-cycle hooks into the engine's start-up, frame and
// shut-down stages, and its input step while a movie plays.
#include "Project/Tamber4/Game/Independent/ChunkSystem/ZT_ChunkLoading_System.h"
#include "Project/Tamber4/Game/Independent/Core/ZT_Core.h"
#include "Project/Tamber4/Game/Independent/Core/ZT_Game_Core.h"
#include "Project/Tamber4/Game/Independent/Rendering/ZT_Font_System.h"
#include "Tolva/Independent/Core/Tolva_Core.h"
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
}

bool Tolva_Core::Project_MainLoop() { return ZT_Core::MainLoop(); }

// The core first: a level still in play ends before what it uses goes.
void Tolva_Core::Project_Shutdown()
{
    ZT_Core::Shutdown();
    ZT_Game_Core::Shutdown();
    ZT_ChunkLoading_System::Shutdown();
    ZT_Font_System::Shutdown();
}

void Tolva_FMV::PlatformProject_UpdateInput()
{
    ZT_Font_System::Update();
}
