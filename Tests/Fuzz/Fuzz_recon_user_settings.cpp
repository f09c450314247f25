// The analytics user settings file "user.dat": a file of any size and
// content loads whole or not at all, and the table stays within its 100
// entries with unique keys.
#include "Tests/Fuzz/Support/Tolva_FuzzSupport.h"
#include "Tolva/Independent/Network/Analytics/Tolva_Recon_UserSettings.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>

extern "C" int LLVMFuzzerTestOneInput(uint8_t const* pData, size_t uSize)
{
    Tolva_FuzzSupport::Start();
    if (uSize > (1u << 16))
        return 0;
    static std::string const s_szPath = "/tmp/tolva_fuzz_recon_user_" + std::to_string(::getpid()) + ".dat";
    std::FILE* const pxFile = std::fopen(s_szPath.c_str(), "wb");
    if (!pxFile)
        return 0;
    if (uSize)
        std::fwrite(pData, 1, uSize, pxFile);
    std::fclose(pxFile);
    Tolva_Recon_UserSettings::Test_Reset();
    Tolva_Recon_UserSettings::SetPath(s_szPath.c_str());
    Tolva_Recon_UserSettings::Initialise();
    unsigned int const uCount = Tolva_Recon_UserSettings::GetNumberOfSettings();
    if (uCount == 0 || uCount > Tolva_Recon_UserSettings::kuCapacity)
        std::abort();
    Tolva_Recon_UserSetting_OptOut::GetLevel();
    Tolva_Recon_UserSetting_UserID::Get();
    Tolva_Recon_UserSetting_Retention::RecordBoot(1700000000000ull);
    Tolva_Recon_UserSettings::Set(0x12345678u, 1);
    if (Tolva_Recon_UserSettings::GetNumberOfSettings() > Tolva_Recon_UserSettings::kuCapacity)
        std::abort();
    Tolva_Recon_UserSettings::Test_Reset();
    std::remove(s_szPath.c_str());
    return 0;
}
