// The platform half of the web utilities: web links go to the system's URL
// opener; e-mail is not sent from this platform.
#include "StandIn/UIKit/UI_Application.h"
#include "Tolva/Independent/Interface/Tolva_CommandConsole.h"
#include "Tolva/Independent/Network/Tolva_WebUtilities.h"

#include <strings.h>

namespace tolva_apple_webutilities_local
{
namespace
{
// Only web pages: the system opener would also start other applications
// (mail, telephone, any registered scheme) for whatever text it was handed.
bool IsWebLink(char const* szUrl)
{
    if (strncasecmp(szUrl, "http://", 7) != 0 && strncasecmp(szUrl, "https://", 8) != 0)
        return false;
    for (char const* pc = szUrl; *pc; ++pc)
        if (static_cast<unsigned char>(*pc) < 0x20 || *pc == 0x7F)
            return false;
    return true;
}
} // namespace
}  // namespace tolva_apple_webutilities_local

bool Tolva_WebUtilities::Platform_OpenURL(wchar_t const* url)
{
    return Platform_OpenURL(ConvertURLToUTF8(url));
}

// True when the link went to the system opener.
bool Tolva_WebUtilities::Platform_OpenURL(char const* url)
{
    if (!url)
        return false;
    if (!tolva_apple_webutilities_local::IsWebLink(url))
    {
        Tolva_CommandConsole::Printf("OpenURL: only http and https links are opened; refused \"%.64s\"", url);
        return false;
    }
    UI::Application::sharedApplication()->openURL(url);
    return true;
}

bool Tolva_WebUtilities::Platform_SendEmail(char const*, wchar_t const*, wchar_t const*, bool)
{
    return false;
}
