// The engine's own measurements in the analytics reports: the system metrics
// of the level updates and ends (the smoothed frame rate, the active sound
// events, the live particle effects, the updateable client and server
// entities, the active behaviour brains, then the network's rates), the GUI
// metrics of the session updates (the last active widget and the focused
// and previously focused menu pages, out of game only), the controller of
// the level start by the last input device, and the level end's load time.
#include "Tolva/Independent/Network/Analytics/Tolva_Recon_Base.h"

#include "Project/Kovo/Core/Kovo_Brain.h"
#include "Tolva/Independent/Core/Tolva_Timers.h"
#include "Tolva/Independent/Entity/Tolva_Classified_List.h"
#include "Tolva/Independent/Entity/Tolva_Entity_Client.h"
#include "Tolva/Independent/Entity/Tolva_Entity_Server.h"
#include "Tolva/Independent/FileAccess/Tolva_AsyncLoader.h"
#include "Tolva/Independent/GUIMenu/Tolva_GUIMenu_Menu_Page.h"
#include "Tolva/Independent/GUIMenu/Tolva_GUIMenu_System.h"
#include "Tolva/Independent/Input/Tolva_Input.h"
#include "Tolva/Independent/Network/Analytics/Tolva_Recon_Identifiers.h"
#include "Tolva/Independent/Network/Analytics/Tolva_Recon_Report.h"
#include "Tolva/Independent/Sound/Tolva_Sound_Event_System.h"
#include "Tolva/Independent/SpecialFX/PFX/Tolva_PFX_System.h"

void Tolva_Recon_Base::AddSystemMetrics(Tolva_Recon_Report& rxReport)
{
    rxReport.AddShort(Tolva_Recon_Param::xMETRIC_FPS, Tolva_Timers::GetSmoothedFrameRate());
    unsigned int uSoundEvents = 0;
    unsigned int uSoundEventsMaximum = 0;
    Tolva_Sound_Event_System::GetActiveEvents(uSoundEvents, uSoundEventsMaximum);
    rxReport.AddShort(Tolva_Recon_Param::xMETRIC_SOUND_EVENTS, static_cast<int>(uSoundEvents));
    rxReport.AddShort(Tolva_Recon_Param::xMETRIC_PFX, static_cast<int>(Tolva_PFX_System::GetNumEffects()));
    rxReport.AddShort(Tolva_Recon_Param::xMETRIC_ENTITY_CLIENTS, static_cast<int>(Tolva_Entity_Client::s_xUpdateableList.GetCount()));
    rxReport.AddShort(Tolva_Recon_Param::xMETRIC_ENTITY_SERVERS, static_cast<int>(Tolva_Entity_Server::s_xUpdateableList.GetCount()));
    rxReport.AddShort(Tolva_Recon_Param::xMETRIC_ENTITY_BRAINS, static_cast<int>(Kovo_Brain::GetNumActiveBrains()));
    AddNetworkMetrics(rxReport);
}

void Tolva_Recon_Base::AddGUIMetrics(Tolva_Recon_Report& rxReport)
{
    Tolva_GUIMenu_Menu_Page const* const pxFocused = s_bInGame ? nullptr : Tolva_GUIMenu_System::GetFocusedMenu();
    if (!pxFocused)
        return;
    unsigned int const uPage = pxFocused->GetNameHash();
    rxReport.AddInt(Tolva_Recon_Param::xGUI_WIDGET,
                    static_cast<unsigned int>(Tolva_GUIMenu_System::GetConsoleVars().iLastActiveWidget));
    rxReport.AddStaticString(Tolva_Recon_Param::xUI_CURRENT_PAGE, uPage);
    if (s_uLastMenuPage != 0 && s_uLastMenuPage != uPage)
        rxReport.AddStaticString(Tolva_Recon_Param::xUI_PREVIOUS_PAGE, s_uLastMenuPage);
    s_uLastMenuPage = uPage;
}

Tolva_Recon_Identifier const& Tolva_Recon_Base::GetControllerIdentifier()
{
    unsigned int const uDevice = Tolva_Input::GetLastInputDeviceType();
    if (Tolva_Input::Platform_IsGamepad(uDevice))
        s_pxControllerIdentifier = &Tolva_Recon_Value::xCONTROLLER_GAMEPAD;
    else if (Tolva_Input::Platform_IsKeyboardAndMouse(uDevice))
        s_pxControllerIdentifier = &Tolva_Recon_Value::xCONTROLLER_KEYBOARD_AND_MOUSE;
    else if (Tolva_Input::Platform_IsTrackedController(uDevice))
        s_pxControllerIdentifier = &Tolva_Recon_Value::xCONTROLLER_TRACKED_CONTROLLER;
    else if (Tolva_Input::Platform_IsTouch(uDevice))
        s_pxControllerIdentifier = &Tolva_Recon_Value::xCONTROLLER_TOUCH;
    // A device of no known kind keeps the previous level start's answer.
    return s_pxControllerIdentifier ? *s_pxControllerIdentifier : Tolva_Recon_Value::xUNKNOWN;
}

void Tolva_Recon_Base::AddLevelLoadTime(Tolva_Recon_Report& rxReport)
{
    if (Tolva_AsyncLoader::GetNumQueueItems() != 0)
        rxReport.AddShort(Tolva_Recon_Param::xLEVEL_LOAD_TIME, Tolva_AsyncLoader::GetLastLoadDuration());
}
