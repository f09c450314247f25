#include "Tolva/Independent/Visibility/Tolva_Visibility_System.h"

#include "Tolva/Independent/Interface/Tolva_CommandConsole.h"

namespace Tolva_Visibility_System_Local
{
wchar_t const* const kwszFreezeCamera = L"Visibility.FreezeCamera";
}  // namespace Tolva_Visibility_System_Local

void Tolva_Visibility_System::Initialise()
{
    s_bFreezeCamera = false;
    Tolva_CommandConsole::AddVar(Tolva_Visibility_System_Local::kwszFreezeCamera, &s_bFreezeCamera);
}

void Tolva_Visibility_System::Shutdown()
{
    Tolva_CommandConsole::RemoveVar(Tolva_Visibility_System_Local::kwszFreezeCamera);
}
