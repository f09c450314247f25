/*
 * Starts the front end's load and opens the box for missing level files.
 */
#include "Project/Tamber4/Game/Independent/FrontEnd/ZT_FrontEnd.h"

#include "Project/Tamber4/Game/Independent/Core/ZT_Core.h"
#include "Project/Tamber4/Game/Independent/FrontEnd/ZT_FrontEnd_States.h"
#include "Project/Tamber4/Game/Independent/GUIMenu/ZT_GUIMenu_MessageBoxes.h"
#include "Tolva/Independent/ChunkSystem/Tolva_ChunkLoading_System.h"
#include "Tolva/Independent/Interface/Tolva_CommandConsole.h"

void ZT_FrontEnd::StartFrontEndLoad()
{
    // The game state is made pending last, after the message-box page has been tried. A failed
    // read prints a console line and doesn't stop the change of state.
    ZT_Core::SetToFrontEndFromInGame(false);
    // The message boxes are needed before the front end's own load runs.
    if (!ZT_FrontEnd_Neighbours::Get().IsMessageBoxPageLoaded() &&
        !Tolva_ChunkLoading_System::LoadTolvaFile("GUIMenu\\messagebox.gui"))
        Tolva_CommandConsole::Printf("Front end: \"GUIMenu\\messagebox.gui\" could not be read; message boxes are not shown");
    ZT_Core::SetPendingGameState(ZT_Core::GetFrontEndState());
}

void ZT_FrontEnd::OpenLevelFilesNotAvailableBox() { ZT_GUIMenu_MessageBox_LevelFilesNotAvailable::Get().Open(); }
