/*
 * Stores a user identifier and one ordinary setting, prints the settings to the console and
 * searches the console's output for both. The ordinary setting must appear with its value, the
 * identifier by its key alone.
 */
#include "Tests/Tolva/Independent/Interface/Tolva_CommandConsole_TestSupport.h"
#include "Tolva/Independent/Interface/Tolva_CommandConsole.h"
#include "Tolva/Independent/Network/Analytics/Tolva_Recon_UserSettings.h"

#include <gtest/gtest.h>

#include <string>
#include <unistd.h>

namespace tolva_recon_usersettings_console_test
{
class Tolva_Recon_UserSettingsConsole : public Tolva_CommandConsole_TestSupport::Fixture
{
protected:
    static std::wstring AllLines()
    {
        wchar_t const* const* ppwszLines = nullptr;
        unsigned int uFirst = 0, uCount = 0;
        Tolva_CommandConsole::GetOutputBfrInfo(&ppwszLines, &uFirst, &uCount, nullptr);
        std::wstring szAll;
        // The output lines form a ring: reading starts at uFirst and wraps to slot 0 after the
        // last slot. Empty slots are skipped, and without a line table the result is an empty
        // string.
        for (unsigned int u = 0; ppwszLines && u < uCount; ++u)
            if (wchar_t const* pwsz = ppwszLines[(uFirst + u) % Tolva_CommandConsole::kNUM_OUTPUT_LINES])
                szAll += std::wstring(pwsz) + L"\n";
        return szAll;
    }
};

// The settings listing prints every key, but never the user identifier's value.
TEST_F(Tolva_Recon_UserSettingsConsole, TheListingNeverShowsTheUserIdentifier)
{
    Tolva_Recon_UserSettings::Test_Reset();
    Tolva_Recon_UserSettings::SetPath(("/tmp/tolva_recon_console_" + std::to_string(::getpid()) + ".dat").c_str());
    Tolva_Recon_UserSettings::Set(Tolva_Recon_UserSetting_UserID::uUSER_SETTING_USER_ID, 123456789012345ull);
    Tolva_Recon_UserSettings::Set(0xDCC81F20u, 7);
    Tolva_Recon_UserSettings::PrintToConsole();
    std::wstring const szAll = AllLines();
    EXPECT_NE(szAll.find(L"0xdcc81f20: 7"), std::wstring::npos) << std::string(szAll.begin(), szAll.end());
    // The key must still be listed; otherwise the check below would also pass on a listing that
    // left the entry out.
    EXPECT_NE(szAll.find(L"0xce2b3226"), std::wstring::npos);
    EXPECT_EQ(szAll.find(L"123456789012345"), std::wstring::npos);
    Tolva_Recon_UserSettings::Test_Reset();
}
} // namespace tolva_recon_usersettings_console_test
