#include "StandIn/UIKit/UI_Application.h"
#include "Tolva/Independent/Network/Tolva_WebUtilities.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tolva_apple_openurl_test
{
TEST(Tolva_Apple_OpenURL, OnlyWebLinksReachTheSystemOpener)
{
    struct Case
    {
        char const* szUrl;
        bool bOpened;
    };
    Case const axCases[] = {
        {"https://tamber4.example/news", true},
        {"HTTP://tamber4.example/", true},
        {"tel:5551234", false},
        {"file:///etc/passwd", false},
        {"javascript:alert(1)", false},
        {"httpx://tamber4.example", false},
        {"https://tamber4.example/a\nb", false},
        {"", false},
    };
    UI::Application* const pxApplication = UI::Application::sharedApplication();
    for (Case const& rxCase : axCases)
    {
        SCOPED_TRACE(rxCase.szUrl);
        pxApplication->StandIn_ClearOpenedURLs();
        EXPECT_TRUE(Tolva_WebUtilities::OpenURL(rxCase.szUrl));
        EXPECT_EQ(rxCase.bOpened ? std::vector<std::string>{rxCase.szUrl} : std::vector<std::string>{},
                  pxApplication->StandIn_OpenedURLs());
        // The platform half tells whether the link went to the opener.
        pxApplication->StandIn_ClearOpenedURLs();
        EXPECT_EQ(Tolva_WebUtilities::Platform_OpenURL(rxCase.szUrl), rxCase.bOpened);
    }
    EXPECT_FALSE(Tolva_WebUtilities::Platform_SendEmail("support@tamber4.example", L"subject", L"body", true));
    pxApplication->StandIn_ClearOpenedURLs();
    Tolva_WebUtilities::OpenURL(L"https://tamber4.example/\u00e9");
    Tolva_WebUtilities::OpenURL(L"mailto:someone@tamber4.example");
    EXPECT_EQ(std::vector<std::string>{"https://tamber4.example/\xC3\xA9"}, pxApplication->StandIn_OpenedURLs());
    pxApplication->StandIn_ClearOpenedURLs();
}
}  // namespace tolva_apple_openurl_test
