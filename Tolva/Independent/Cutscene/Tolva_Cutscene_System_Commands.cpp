// The cutscene system's console commands.
#include "Tolva/Independent/Cutscene/Tolva_Cutscene_System.h"

#include "Tolva/Independent/Interface/Tolva_CommandConsole.h"

namespace Tolva_Cutscene_System_Commands
{
namespace
{
void PrintAnswer(bool bAnswer) { Tolva_CommandConsole::PrintRaw(bAnswer ? L"1" : L"0"); }

bool Cmd_Skip(bool bHelp)
{
    if (bHelp)
        Tolva_CommandConsole::PrintRaw(L"Skips the currently running cutscene.");
    else
        Tolva_Cutscene_System::CheckAndRequestSkipCutscenes(0.0f);
    return true;
}

bool Cmd_CanBeSkipped(bool bHelp)
{
    if (bHelp)
        Tolva_CommandConsole::PrintRaw(L"Checks whether the current cutscene can be skipped.");
    else
        PrintAnswer(Tolva_Cutscene_System::GetCanSkipCutscenes(0.0f));
    return true;
}

bool Cmd_IsPlayingAny(bool bHelp)
{
    if (bHelp)
    {
        Tolva_CommandConsole::PrintRaw(L"Checks whether there are ANY cutscenes currently playing.");
        return true;
    }
    bool bPlaying = false;
    Tolva_Cutscene_System::TraverseCurrentCutscenes(&Tolva_Cutscene_Handler::IsAnyPlaying_Callback, &bPlaying, false);
    PrintAnswer(bPlaying);
    return true;
}

bool Cmd_IsPlayingCameraControlled(bool bHelp)
{
    if (bHelp)
        Tolva_CommandConsole::PrintRaw(L"Checks whether there is a camera-controlled cutscene currently playing.");
    else
        PrintAnswer(Tolva_Cutscene_System::GetNumCutscenesControllingCamera() != 0);
    return true;
}
} // namespace
} // namespace Tolva_Cutscene_System_Commands

void Tolva_Cutscene_System::RegisterCommands()
{
    using namespace Tolva_Cutscene_System_Commands;
    Tolva_CommandConsole::AddCmd(L"Cutscene.Skip", &Cmd_Skip);
    Tolva_CommandConsole::AddCmd(L"Cutscene.CanBeSkipped", &Cmd_CanBeSkipped);
    Tolva_CommandConsole::AddCmd(L"Cutscene.IsPlayingAny", &Cmd_IsPlayingAny);
    Tolva_CommandConsole::AddCmd(L"Cutscene.IsPlayingCameraControlled", &Cmd_IsPlayingCameraControlled);
}
