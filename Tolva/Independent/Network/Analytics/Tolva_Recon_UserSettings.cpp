#include "Tolva/Independent/Network/Analytics/Tolva_Recon_UserSettings.h"

#include "Tolva/Independent/Core/Tolva_ByteOrder.h"
#include "Tolva/Independent/Core/Tolva_Random.h"
#include "Tolva/Independent/GUIMenu/Tolva_GUIMenu_MessageBox.h"
#include "Tolva/Independent/Interface/Tolva_CommandConsole.h"
#include "Tolva/Independent/Network/Analytics/Tolva_Recon.h"
#include "Tolva/Independent/Network/Analytics/Tolva_Recon_Writer_UBJSON.h"

#include <cstdio>
#include <cstring>
#include <string>

Tolva_Recon_UserSettings::Image Tolva_Recon_UserSettings::s_xSettings = {};
unsigned int Tolva_Recon_UserSettings::s_uUsed = 0;

namespace
{
std::string g_szReconUserSettingsPath;
bool g_bReconUserSettingsPathSet = false;

// The file is little-endian whatever the machine: the image is converted
// word by word on the way in and out.
void ReconUserSettings_ToFile(Tolva_Recon_UserSettings::Image const& rxImage, unsigned char* pBytes)
{
    Tolva_ByteOrder::StoreLittleEndian(pBytes, rxImage.uVersion, 4);
    Tolva_ByteOrder::StoreLittleEndian(pBytes + 4, rxImage.uCapacity, 4);
    for (unsigned int u = 0; u < Tolva_Recon_UserSettings::kuCapacity; ++u)
    {
        unsigned char* const p = pBytes + 8 + 16 * u;
        Tolva_ByteOrder::StoreLittleEndian(p, rxImage.axEntries[u].uKey, 4);
        Tolva_ByteOrder::StoreLittleEndian(p + 4, 0u, 4);
        Tolva_ByteOrder::StoreLittleEndian(p + 8, rxImage.axEntries[u].ulValue, 8);
    }
}

void ReconUserSettings_FromFile(unsigned char const* pBytes, Tolva_Recon_UserSettings::Image& rxImage)
{
    rxImage.uVersion = static_cast<uint32_t>(Tolva_ByteOrder::LoadLittleEndian(pBytes, 4));
    rxImage.uCapacity = static_cast<uint32_t>(Tolva_ByteOrder::LoadLittleEndian(pBytes + 4, 4));
    for (unsigned int u = 0; u < Tolva_Recon_UserSettings::kuCapacity; ++u)
    {
        unsigned char const* const p = pBytes + 8 + 16 * u;
        rxImage.axEntries[u].uKey = static_cast<uint32_t>(Tolva_ByteOrder::LoadLittleEndian(p, 4));
        rxImage.axEntries[u].uPad = 0;
        rxImage.axEntries[u].ulValue = Tolva_ByteOrder::LoadLittleEndian(p + 8, 8);
    }
}
} // namespace

void Tolva_Recon_UserSettings::SetPath(char const* szPath)
{
    g_szReconUserSettingsPath = szPath ? szPath : "";
    g_bReconUserSettingsPathSet = true;
}

char const* Tolva_Recon_UserSettings::GetPath()
{
    if (!g_bReconUserSettingsPathSet)
    {
        char const* const szFolder = Platform_GetFolder();
        g_szReconUserSettingsPath = std::string(szFolder && szFolder[0] ? szFolder : ".") + "/user.dat";
        g_bReconUserSettingsPathSet = true;
    }
    return g_szReconUserSettingsPath.c_str();
}

bool Tolva_Recon_UserSettings::Initialise()
{
    s_xSettings.uVersion = kuVersion;
    s_xSettings.uCapacity = kuCapacity;
    Tolva_Recon_UserSetting_OptOut::InitialiseValues();
    return Load();
}

bool Tolva_Recon_UserSettings::Load()
{
    unsigned char aBytes[kuFileSize] = {};
    std::FILE* const pxFile = std::fopen(GetPath(), "rb");
    if (!pxFile)
        return false;
    size_t const uRead = std::fread(aBytes, 1, sizeof aBytes, pxFile);
    std::fclose(pxFile);
    Image xImage;
    ReconUserSettings_FromFile(aBytes, xImage);
    if (uRead != kuFileSize || xImage.uVersion < kuVersion)
        return false;
    // The entries in use are the keyed ones among the first capacity slots,
    // packed from the first slot so that new keys follow them.
    unsigned int const uLimit = xImage.uCapacity < kuCapacity ? xImage.uCapacity : kuCapacity;
    s_xSettings = {};
    s_xSettings.uVersion = xImage.uVersion;
    s_xSettings.uCapacity = kuCapacity;
    s_uUsed = 0;
    for (unsigned int u = 0; u < uLimit; ++u)
    {
        Entry const& rxEntry = xImage.axEntries[u];
        bool bCreated = false;
        if (rxEntry.uKey != 0)
            if (Entry* const pxEntry = FindOrCreate(rxEntry.uKey, &bCreated); pxEntry && bCreated)
                pxEntry->ulValue = rxEntry.ulValue;
    }
    Tolva_Recon_UserSetting_OptOut::InitialiseValues();
    return true;
}

bool Tolva_Recon_UserSettings::Save()
{
    unsigned char aBytes[kuFileSize];
    ReconUserSettings_ToFile(s_xSettings, aBytes);
    std::FILE* const pxFile = std::fopen(GetPath(), "wb");
    if (!pxFile)
        return false;
    bool const bWritten = std::fwrite(aBytes, 1, sizeof aBytes, pxFile) == sizeof aBytes;
    return std::fclose(pxFile) == 0 && bWritten;
}

Tolva_Recon_UserSettings::Entry* Tolva_Recon_UserSettings::FindOrCreate(unsigned int uKey, bool* pbCreated)
{
    if (pbCreated)
        *pbCreated = false;
    for (unsigned int u = 0; u < s_uUsed; ++u)
        if (s_xSettings.axEntries[u].uKey == uKey)
            return &s_xSettings.axEntries[u];
    if (uKey == 0 || s_uUsed >= kuCapacity)
        return nullptr;
    Entry& rxEntry = s_xSettings.axEntries[s_uUsed++];
    rxEntry = {uKey, 0, 0};
    if (pbCreated)
        *pbCreated = true;
    return &rxEntry;
}

uint64_t* Tolva_Recon_UserSettings::Get(unsigned int uKey)
{
    for (unsigned int u = 0; u < s_uUsed; ++u)
        if (s_xSettings.axEntries[u].uKey == uKey)
            return &s_xSettings.axEntries[u].ulValue;
    return nullptr;
}

void Tolva_Recon_UserSettings::Set(unsigned int uKey, uint64_t ulValue)
{
    if (Entry* const pxEntry = FindOrCreate(uKey, nullptr))
        pxEntry->ulValue = ulValue;
}

uint64_t* Tolva_Recon_UserSettings::Default(unsigned int uKey, uint64_t ulValue)
{
    bool bCreated = false;
    Entry* const pxEntry = FindOrCreate(uKey, &bCreated);
    if (!pxEntry)
        return nullptr;
    if (bCreated)
        pxEntry->ulValue = ulValue;
    return &pxEntry->ulValue;
}

void Tolva_Recon_UserSettings::Increment(unsigned int uKey, uint64_t ulDelta)
{
    if (Entry* const pxEntry = FindOrCreate(uKey, nullptr))
        pxEntry->ulValue += ulDelta;
}

void Tolva_Recon_UserSettings::PrintToConsole()
{
    for (unsigned int u = 0; u < s_uUsed; ++u)
    {
        Entry const& rxEntry = s_xSettings.axEntries[u];
        // The user identifier stays private: its value is never printed.
        if (rxEntry.uKey == Tolva_Recon_UserSetting_UserID::uUSER_SETTING_USER_ID)
            Tolva_CommandConsole::Printf("0x%08x: (set)", rxEntry.uKey);
        else
            Tolva_CommandConsole::Printf("0x%08x: %llu", rxEntry.uKey, static_cast<unsigned long long>(rxEntry.ulValue));
    }
}

void Tolva_Recon_UserSettings::Test_Reset()
{
    s_xSettings = {};
    s_uUsed = 0;
    g_bReconUserSettingsPathSet = false;
    g_szReconUserSettingsPath.clear();
    Tolva_Recon_UserSetting_OptOut::Test_Reset();
    Tolva_Recon_UserSetting_Retention::Test_Reset();
}

void Tolva_Recon_UserSettings::AddConsoleCmdsAndVars() { Tolva_Recon_UserSetting_OptOut::AddConsoleCmdsAndVars(); }

// ---- opt-out -------------------------------------------------------------------

void Tolva_Recon_UserSetting_OptOut::InitialiseValues()
{
    s_pulOptInLevel = Tolva_Recon_UserSettings::Default(uUSER_SETTING_OPT_IN_LEVEL, OPT_IN_LEVEL_IN);
}

int Tolva_Recon_UserSetting_OptOut::GetLevel()
{
    return s_bAvailable && s_pulOptInLevel ? static_cast<int>(*s_pulOptInLevel) : OPT_IN_LEVEL_IN;
}

void Tolva_Recon_UserSetting_OptOut::SetNewOptInLevel(int iLevel)
{
    if (!s_pulOptInLevel || *s_pulOptInLevel == static_cast<uint64_t>(iLevel))
        return;
    s_bOptOutReportPending = iLevel == OPT_IN_LEVEL_OUT;
    *s_pulOptInLevel = static_cast<uint64_t>(iLevel);
}

bool Tolva_Recon_UserSetting_OptOut::SetOptedIntoLevel(int iLevel)
{
    if ((iLevel != OPT_IN_LEVEL_OUT && iLevel != OPT_IN_LEVEL_IN) || !s_bAvailable)
        return false;
    SetNewOptInLevel(iLevel);
    return true;
}

namespace
{
// Asks before opting out; opting back in needs no confirmation.
class Tolva_GUIMenu_MessageBox_Recon_OptOut : public Tolva_GUIMenu_MessageBox
{
public:
    static constexpr unsigned int kuText = 0x8B597327u;
    Tolva_GUIMenu_MessageBox_Recon_OptOut() : Tolva_GUIMenu_MessageBox(8, 2, kuText, kuDefaultTextPage, nullptr, 0) {}
    int OnClickOK() override
    {
        Tolva_Recon_UserSetting_OptOut::ConfirmOptOut();
        return RETURN_CLOSE;
    }
};
} // namespace

void Tolva_Recon_UserSetting_OptOut::ConfirmOptOut()
{
    if (!s_pulOptInLevel || *s_pulOptInLevel == OPT_IN_LEVEL_OUT)
        return;
    *s_pulOptInLevel = OPT_IN_LEVEL_OUT;
    s_bOptOutReportPending = true;
}

void Tolva_Recon_UserSetting_OptOut::ToggleOptedIntoLevel()
{
    if (!s_bAvailable || !s_pulOptInLevel)
        return;
    if (*s_pulOptInLevel != OPT_IN_LEVEL_OUT && Tolva_GUIMenu_MessageBox_System::IsMessageBoxPageLoaded())
    {
        (new Tolva_GUIMenu_MessageBox_Recon_OptOut)->Open(true);
        return;
    }
    // Without the message-box page the level toggles at once.
    if (*s_pulOptInLevel != OPT_IN_LEVEL_OUT)
    {
        *s_pulOptInLevel = OPT_IN_LEVEL_OUT;
        s_bOptOutReportPending = true;
    }
    else
    {
        *s_pulOptInLevel = OPT_IN_LEVEL_IN;
        s_bOptOutReportPending = false;
    }
}

void Tolva_Recon_UserSetting_OptOut::ApplyOptInSettings()
{
    uint64_t* const pulReported = Tolva_Recon_UserSettings::Default(uUSER_SETTING_OPT_OUT_REPORTED, 0);
    if (pulReported && *pulReported == 0 && s_bOptOutReportPending)
    {
        *pulReported = 1;
        Tolva_Recon::Report(Tolva_Recon_Event::xOPTED_OUT, 0, [](Tolva_Recon_Report&) {});
    }
    s_bOptOutReportPending = false;
    Tolva_Recon_UserSettings::Save();
}

void Tolva_Recon_UserSetting_OptOut::Test_Reset()
{
    s_pulOptInLevel = nullptr;
    s_bAvailable = true;
    s_bOptOutReportPending = false;
}

namespace
{
bool ReconOptOut_CmdApply(bool bHelp)
{
    if (bHelp)
        Tolva_CommandConsole::Printf("Should be called on DeInit for the page containing the Opt-in toggle. Applies and saves the settings.");
    else
        Tolva_Recon_UserSetting_OptOut::ApplyOptInSettings();
    return true;
}

bool ReconOptOut_CmdIsAvailable(bool bHelp)
{
    if (bHelp)
        Tolva_CommandConsole::Printf("Returns 1 if the opt out option is available to this user, 0 otherwise");
    else
        Tolva_CommandConsole::Printf(Tolva_Recon_UserSetting_OptOut::IsAvailable() ? "1" : "0");
    return true;
}

bool ReconOptOut_CmdHasLevel(int iLevel, bool bNoArgument, bool bHelp)
{
    if (bHelp)
        Tolva_CommandConsole::Printf("Opted in level is %d", Tolva_Recon_UserSetting_OptOut::GetLevel());
    else if (bNoArgument)
        Tolva_CommandConsole::Printf("Returns 1 if the supplied opt-in level is the currently selected opt-in level");
    else
        Tolva_CommandConsole::Printf(iLevel == Tolva_Recon_UserSetting_OptOut::GetLevel() ? "1" : "0");
    return true;
}

bool ReconOptOut_CmdSetLevel(int iLevel, bool bNoArgument, bool bHelp)
{
    if (bHelp || bNoArgument)
        Tolva_CommandConsole::Printf("Sets the opted into level to the level supplied");
    else
        Tolva_Recon_UserSetting_OptOut::SetOptedIntoLevel(iLevel);
    return true;
}

bool ReconOptOut_CmdToggle(bool bHelp)
{
    if (bHelp)
        Tolva_CommandConsole::Printf("Cycles through the available levels in an ascending order");
    else
        Tolva_Recon_UserSetting_OptOut::ToggleOptedIntoLevel();
    return true;
}
} // namespace

void Tolva_Recon_UserSetting_OptOut::AddConsoleCmdsAndVars()
{
    if (!Tolva_Recon_UserSettings::Get(uUSER_SETTING_OPT_IN_LEVEL))
        return;
    Tolva_CommandConsole::AddCmd(L"Network.Recon.ApplyOptInSettings", &ReconOptOut_CmdApply);
    Tolva_CommandConsole::AddCmd(L"Network.Recon.IsOptOutAvailable", &ReconOptOut_CmdIsAvailable);
    Tolva_CommandConsole::AddCmd(L"Network.Recon.HasOptedIntoLevel", &ReconOptOut_CmdHasLevel);
    Tolva_CommandConsole::AddCmd(L"Network.Recon.SetOptedIntoLevel", &ReconOptOut_CmdSetLevel);
    Tolva_CommandConsole::AddCmd(L"Network.Recon.ToggleOptedIntoLevel", &ReconOptOut_CmdToggle);
}

// ---- retention -----------------------------------------------------------------

void Tolva_Recon_UserSetting_Retention::RecordBoot(uint64_t ulNow)
{
    s_pulDateFirstPlayed = Tolva_Recon_UserSettings::Default(uUSER_SETTING_DATE_FIRST_PLAYED, ulNow);
    s_pulDateLastPlayed = Tolva_Recon_UserSettings::Default(uUSER_SETTING_DATE_LAST_PLAYED, ulNow);
    s_pulDaysSinceFirstPlayed = Tolva_Recon_UserSettings::Default(uUSER_SETTING_DAYS_SINCE_FIRST_PLAYED, 0);
    s_pulDaysEverPlayed = Tolva_Recon_UserSettings::Default(uUSER_SETTING_DAYS_EVER_PLAYED, 1);
    if (!s_pulDateFirstPlayed || !s_pulDateLastPlayed || !s_pulDaysSinceFirstPlayed || !s_pulDaysEverPlayed)
    {
        s_pulDateFirstPlayed = s_pulDateLastPlayed = s_pulDaysSinceFirstPlayed = s_pulDaysEverPlayed = nullptr;
        return;
    }
    if (ulNow >= *s_pulDateFirstPlayed)
        *s_pulDaysSinceFirstPlayed = ulNow / kulDayMs - *s_pulDateFirstPlayed / kulDayMs;
    if (ulNow >= *s_pulDateLastPlayed && ulNow / kulDayMs > *s_pulDateLastPlayed / kulDayMs)
        ++*s_pulDaysEverPlayed;
    *s_pulDateLastPlayed = ulNow;
}

unsigned int Tolva_Recon_UserSetting_Retention::GetDaysSinceFirstPlayed()
{
    return s_pulDaysSinceFirstPlayed ? static_cast<unsigned int>(*s_pulDaysSinceFirstPlayed) : 0xFFFFFFFFu;
}

unsigned int Tolva_Recon_UserSetting_Retention::GetDaysEverPlayed()
{
    return s_pulDaysEverPlayed ? static_cast<unsigned int>(*s_pulDaysEverPlayed) : 0xFFFFFFFFu;
}

bool Tolva_Recon_UserSetting_Retention::AddStaticParameters(Tolva_Recon_Writer_UBJSON& rxWriter)
{
    Tolva_Recon_Report xReport(&rxWriter.GetItemWriter());
    short const sEver = s_pulDaysEverPlayed ? static_cast<short>(static_cast<uint16_t>(*s_pulDaysEverPlayed)) : short(-1);
    short const sSince =
        s_pulDaysSinceFirstPlayed ? static_cast<short>(static_cast<uint16_t>(*s_pulDaysSinceFirstPlayed)) : short(-1);
    return xReport.AddShort(Tolva_Recon_Param::xDAYS_EVER_PLAYED, sEver) &&
           xReport.AddShort(Tolva_Recon_Param::xDAYS_SINCE_FIRST_PLAYED, sSince);
}

void Tolva_Recon_UserSetting_Retention::Test_Reset()
{
    s_pulDateFirstPlayed = s_pulDateLastPlayed = s_pulDaysSinceFirstPlayed = s_pulDaysEverPlayed = nullptr;
}

// ---- user identifier -----------------------------------------------------------

uint64_t Tolva_Recon_UserSetting_UserID::Get()
{
    Tolva_Recon_UserSettings::Entry* const pxEntry = Tolva_Recon_UserSettings::FindOrCreate(uUSER_SETTING_USER_ID, nullptr);
    if (!pxEntry)
        return ~0ull;
    if (pxEntry->ulValue != 0)
        return pxEntry->ulValue;
    uint64_t ulValue = 0;
    if (!Tolva_CryptoRandom::s_bInitialised || !Tolva_CryptoRandom::Platform_Generate(&ulValue, sizeof ulValue) || ulValue == 0)
        return ~0ull;
    pxEntry->ulValue = ulValue;
    return ulValue;
}
