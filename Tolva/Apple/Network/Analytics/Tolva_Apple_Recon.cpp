/*
 * Answers the analytics base's platform questions (user id, user name, platform, settings folder)
 * from UIKit, GameKit and Foundation, and drives the install-attribution reporter. Attribution
 * runs in order: Initialise gives the shared reporter its keys, Start sets the customer id and the
 * waiting time, asks for tracking authorisation and starts the reporter from the answer's
 * callback, and LogEvent passes events on. The shared reporter is the state that links these
 * calls.
 */
#include "Tolva/Apple/Network/Analytics/Tolva_Apple_Recon.h"

#include "StandIn/AppTrackingTransparency/ATT_TrackingManager.h"
#include "StandIn/Foundation/NS_FileManager.h"
#include "StandIn/Foundation/NS_Log.h"
#include "StandIn/GameKit/GK_LocalPlayer.h"
#include "StandIn/InstallReporter/IR_Reporter.h"
#include "StandIn/UIKit/UI_Device.h"
#include "Tolva/Apple/Input/Tolva_Apple_Device.h"
#include "Tolva/Independent/Network/Analytics/Tolva_Recon.h"
#include "Tolva/Independent/Network/Analytics/Tolva_Recon_Base.h"
#include "Tolva/Independent/Network/Analytics/Tolva_Recon_UserSettings.h"

#include <cstring>
#include <string>

uint64_t Tolva_iOS_GetIdentifierForVendor()
{
    UI::Device::UUID const xId = UI::Device::currentDevice()->identifierForVendor();
    // Byte 0 goes to the lowest bits: bytes 01 02 followed by six zeros give 0x0201. Each byte is
    // widened before the shift, since shifting a 32-bit int by 32 or more is undefined.
    uint64_t uId = 0;
    for (unsigned int i = 0; i < 8; ++i)
        uId |= static_cast<uint64_t>(xId[i]) << (8 * i);
    return uId;
}

bool Tolva_GameCenter_GetUserName(char* buffer, unsigned int size)
{
    if (!buffer || size == 0)
        return false;
    GK::LocalPlayer* const pxPlayer = GK::LocalPlayer::local();
    std::string const szName = pxPlayer ? pxPlayer->displayName() : std::string();
    if (szName.empty())
        return false;
    // Leaves one byte for the terminator: with size 8 a ten-byte name is cut to seven bytes and
    // buffer[7] is 0.
    size_t const uLength = szName.size() < size - 1 ? szName.size() : size - 1;
    std::memcpy(buffer, szName.data(), uLength);
    buffer[uLength] = 0;
    return true;
}

// ---- analytics base ------------------------------------------------------------

uint64_t Tolva_Recon_Base::Platform_GetUserID()
{
    return Tolva_iOS_GetIdentifierForVendor();
}

bool Tolva_Recon_Base::Platform_GetUserName(char* buffer, unsigned int size)
{
    return Tolva_GameCenter_GetUserName(buffer, size);
}

Tolva_Recon_Identifier const& Tolva_Recon_Base::Platform_GetPlatformIdentifier()
{
    return IsIPad_ObjC() ? Tolva_Recon_Value::xPLATFORM_IPADOS : Tolva_Recon_Value::xPLATFORM_IOS;
}

void Tolva_Recon_Base::Platform_SecondBootReport(Tolva_Recon_Report&)
{
}

void Tolva_Recon_Base::Platform_RecordCrashInfo(Tolva_Recon_Report&)
{
}

bool Tolva_Recon_Base::Platform_AddStaticParameters(Tolva_UBJSON_Writer&)
{
    return true;
}

char const* Tolva_Recon_UserSettings::Platform_GetFolder()
{
    // Static so that the returned pointer outlives the call; the next call assigns the string
    // again, so a caller must not keep the pointer across calls.
    static std::string s_szFolder;
    s_szFolder = NS::FileManager::defaultManager()->URLForDirectory(NS::SearchPathDirectory::Documents);
    return s_szFolder.c_str();
}

// ---- install attribution ---------------------------------------------------------

char const* Tolva_Platform_Attribution_StatusName(unsigned int status)
{
    // Indexed by the numeric status, so the order must stay that of the values 0 to 3.
    static char const* const s_aszNames[] = {
        "ATTrackingManagerAuthorizationStatusNotDetermined",
        "ATTrackingManagerAuthorizationStatusRestricted",
        "ATTrackingManagerAuthorizationStatusDenied",
        "ATTrackingManagerAuthorizationStatusAuthorized",
    };
    return status < 4 ? s_aszNames[status] : "Unknown";
}

void Tolva_Platform_Attribution_Initialise(char const* developerKey, char const* applicationIdentifier)
{
    IR::Reporter* const pxReporter = IR::Reporter::shared();
    pxReporter->setDeveloperKey(developerKey ? developerKey : "");
    pxReporter->setApplicationIdentifier(applicationIdentifier ? applicationIdentifier : "");
}

void Tolva_Platform_Attribution_Start()
{
    IR::Reporter* const pxReporter = IR::Reporter::shared();
    pxReporter->setCustomerUserID(UI::Device::currentDevice()->identifierForVendorString());
    pxReporter->waitForTrackingAuthorization(kfTOLVA_ATTRIBUTION_AUTHORISATION_WAIT);
    // The answer is only logged: the reporter starts whatever the user chose. The callbacks
    // capture nothing and fetch the shared reporter again, so they may run after this function has
    // returned.
    ATT::TrackingManager::requestTrackingAuthorization([](ATT::AuthorizationStatus eStatus) {
        NS::Log("Tracking manager authorisation status: %s",
                Tolva_Platform_Attribution_StatusName(static_cast<unsigned int>(eStatus)));
        IR::Reporter::shared()->start([](std::string const& szError, std::string const& szResult) {
            if (!szError.empty())
                NS::Log("Attribution start error: %s", szError.c_str());
            else
                NS::Log("Attribution started: %s", szResult.c_str());
        });
    });
}

void Tolva_Platform_Attribution_LogEvent(char const* eventName, std::map<std::string, std::string> const& values)
{
    if (eventName)
        IR::Reporter::shared()->logEvent(eventName, values);
}
