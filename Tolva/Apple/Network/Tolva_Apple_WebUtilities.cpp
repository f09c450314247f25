// The platform half of the web utilities: URLs go to the system's URL opener;
// e-mail is not sent from this platform.
#include "StandIn/UIKit/UI_Application.h"
#include "Tolva/Independent/Network/Tolva_WebUtilities.h"

void Tolva_WebUtilities::Platform_OpenURL(wchar_t const* url)
{
    Platform_OpenURL(ConvertURLToUTF8(url));
}

void Tolva_WebUtilities::Platform_OpenURL(char const* url)
{
    if (url)
        UI::Application::sharedApplication()->openURL(url);
}

void Tolva_WebUtilities::Platform_SendEmail(char const*, wchar_t const*, wchar_t const*, bool)
{
}
