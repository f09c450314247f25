#include "Project/Tamber4/Game/Independent/FrontEnd/ZT_FrontEnd.h"

#include "Tolva/Independent/ChunkSystem/Tolva_ChunkLoading_System.h"
#include "Tolva/Independent/GUIMenu/Tolva_GUIMenu_MessageBox.h"
#include "Tolva/Independent/Interface/Tolva_CommandConsole.h"

void ZT_FrontEnd::StartFrontEndLoad()
{
    if (Tolva_GUIMenu_MessageBox_System::IsMessageBoxPageLoaded())
        return;
    if (!Tolva_ChunkLoading_System::LoadTolvaFile("GUIMenu\\messagebox.gui"))
        Tolva_CommandConsole::Printf("Front end: \"GUIMenu\\messagebox.gui\" could not be read; message boxes are not shown");
}
