// The front end's pointer on this platform: shown unless a game controller
// was the last device used.
#include "Project/Tamber4/Game/Independent/FrontEnd/ZT_FrontEnd.h"

#include "Tolva/Independent/Input/Tolva_Input.h"

bool ZT_FrontEnd::Platform_ShouldDisplayCursor()
{
    return !Tolva_Input::Platform_IsGamepad(Tolva_Input::GetLastInputDeviceType());
}
