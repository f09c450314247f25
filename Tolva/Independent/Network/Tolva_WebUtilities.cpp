/*
 * Passes web addresses and e-mails to the platform functions, and offers both actions as console
 * commands. For feedback, GetFeedbackEmail fills three caller buffers with an address, a subject
 * and a body, falling back to defaults for what the game does not supply, and SendFeedbackEmail
 * hands them to the platform. The URL converters write to file-wide buffers, so their results are
 * short-lived.
 */
#include "Tolva/Independent/Network/Tolva_WebUtilities.h"

#include "Tolva/Independent/Blueprint/Tolva_Blueprint.h"
#include "Tolva/Independent/Blueprint/Tolva_Blueprint_System.h"
#include "Tolva/Independent/Core/Tolva_StringUtil.h"
#include "Tolva/Independent/Interface/Tolva_CommandConsole.h"

#include <cstring>
#include <cwchar>

char const* const Tolva_WebUtilities::szDEFAULT_SUPPORT_ADDRESS = "support@tamber4.example";
wchar_t const* const Tolva_WebUtilities::wszDEFAULT_SUBJECT = L"Feedback";
wchar_t const* const Tolva_WebUtilities::wszDEFAULT_BODY = L"Please enter your feedback and send the e-mail";

Tolva_Callback_Wrapper<bool, char*, unsigned int> Tolva_WebUtilities::s_xGetSupportEmailAddressCallback;
Tolva_Callback_Wrapper<bool, wchar_t*, wchar_t*> Tolva_WebUtilities::s_xGetFeedbackEmailSubjectAndBodyCallback;

namespace
{
// The network settings blueprint (type and name) and its support-address parameter.
constexpr unsigned int kuSettingsBlueprintHash = 0xBDAD96AE;
constexpr unsigned int kuSupportAddressParameterHash = 0x118FA0CF;

// One buffer for each direction: a UTF-8 result survives a conversion to UTF-16, but not a second
// one to UTF-8.
char s_acUTF8[Tolva_WebUtilities::uTEXT_LENGTH];
wchar_t s_awcUTF16[Tolva_WebUtilities::uTEXT_LENGTH];

bool ConsoleCmd_OpenURL(wchar_t const* wszUrl, bool bNoArgument, bool bHelp)
{
    if (bHelp || bNoArgument || !wszUrl)
    {
        Tolva_CommandConsole::Printf("Opens the specified web-page");
        return true;
    }
    Tolva_WebUtilities::Platform_OpenURL(wszUrl);
    return true;
}

bool ConsoleCmd_SendFeedbackEmail(bool bHelp)
{
    if (bHelp)
        Tolva_CommandConsole::Printf("Allows the user to send a feedback e-mail.");
    else
        Tolva_WebUtilities::SendFeedbackEmail();
    return true;
}

void CopyWide(wchar_t* destination, wchar_t const* source)
{
    // wcsncpy writes no terminator when the source has 255 characters or more, so the last unit is
    // set by hand. It also zero-fills the rest, so the destination must have room for the full
    // uTEXT_LENGTH.
    std::wcsncpy(destination, source, Tolva_WebUtilities::uTEXT_LENGTH - 1);
    destination[Tolva_WebUtilities::uTEXT_LENGTH - 1] = 0;
}
} // namespace

void Tolva_WebUtilities::AddConsoleCmdsAndVars()
{
    Tolva_CommandConsole::AddCmd(L"Network.Web.OpenURL", &ConsoleCmd_OpenURL);
    Tolva_CommandConsole::AddCmd(L"Network.Web.SendFeedbackEmail", &ConsoleCmd_SendFeedbackEmail);
}

bool Tolva_WebUtilities::OpenURL(wchar_t const* url)
{
    // The platform's result is not passed on; true says that the request was made.
    Platform_OpenURL(url);
    return true;
}

bool Tolva_WebUtilities::OpenURL(char const* url)
{
    Platform_OpenURL(url);
    return true;
}

char const* Tolva_WebUtilities::ConvertURLToUTF8(wchar_t const* url)
{
    Tolva_StringUtil::UTF16ToUTF8(url, s_acUTF8, uTEXT_LENGTH);
    return s_acUTF8;
}

wchar_t const* Tolva_WebUtilities::ConvertURLToUTF16(char const* url)
{
    Tolva_StringUtil::UTF8ToUTF16(url, s_awcUTF16, uTEXT_LENGTH);
    return s_awcUTF16;
}

void Tolva_WebUtilities::SendEmail(char const* address, wchar_t const* subject, wchar_t const* body)
{
    // False marks an ordinary mail; SendFeedbackEmail passes true.
    Platform_SendEmail(address, subject, body, false);
}

void Tolva_WebUtilities::GetFeedbackEmail(char* address, unsigned int addressSize, wchar_t* subject, wchar_t* body)
{
    // A size of 0 must stop here, because addressSize - 1 would wrap to a huge count below.
    // Nothing is written in that case.
    if (!address || addressSize == 0 || !subject || !body)
        return;
    address[0] = 0;
    bool bHaveAddress = !s_xGetSupportEmailAddressCallback.IsNull() &&
                        s_xGetSupportEmailAddressCallback.Execute(address, addressSize);
    if (!bHaveAddress)
    {
        char const* szAddress = szDEFAULT_SUPPORT_ADDRESS;
        if (Tolva_Blueprint const* pxSettings =
                Tolva_Blueprint_System::GetBlueprintByHashID(kuSettingsBlueprintHash, kuSettingsBlueprintHash))
            szAddress = pxSettings->GetParameterAsConstString(kuSupportAddressParameterHash, szDEFAULT_SUPPORT_ADDRESS);
        // The parameter may come back null, which strncpy cannot take, so the built-in address
        // stands in.
        std::strncpy(address, szAddress ? szAddress : szDEFAULT_SUPPORT_ADDRESS, addressSize - 1);
    }
    // Ends the string for both sources: strncpy leaves a long address unterminated, and the
    // callback may have filled the whole buffer.
    address[addressSize - 1] = 0;

    // Emptied first, so that the tests below can tell a text nobody wrote. Each text falls back
    // separately: a callback that fills just the subject is sent with the default body.
    subject[0] = 0;
    body[0] = 0;
    if (!s_xGetFeedbackEmailSubjectAndBodyCallback.IsNull() &&
        s_xGetFeedbackEmailSubjectAndBodyCallback.Execute(subject, body))
    {
        subject[uTEXT_LENGTH - 1] = 0;
        body[uTEXT_LENGTH - 1] = 0;
    }
    if (!subject[0])
        CopyWide(subject, wszDEFAULT_SUBJECT);
    if (!body[0])
        CopyWide(body, wszDEFAULT_BODY);
}

void Tolva_WebUtilities::SendFeedbackEmail()
{
    char acAddress[uTEXT_LENGTH];
    wchar_t awcSubject[uTEXT_LENGTH];
    wchar_t awcBody[uTEXT_LENGTH];
    // The subject and body sizes are not passed, so both arrays must be uTEXT_LENGTH long.
    GetFeedbackEmail(acAddress, sizeof acAddress, awcSubject, awcBody);
    Platform_SendEmail(acAddress, awcSubject, awcBody, true);
}
