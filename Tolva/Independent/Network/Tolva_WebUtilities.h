#pragma once
// Tolva_WebUtilities: opens web pages in the system browser and starts a
// feedback e-mail to the support address. The address comes from the game's
// callback, else from the network settings blueprint, else the built-in one;
// the game's other callback may fill the subject and body.
//
// Threads: main thread.

#include "Tolva/Independent/Core/Tolva_Callback.h"

class Tolva_WebUtilities
{
public:
    static constexpr unsigned int uTEXT_LENGTH = 256;
    static char const* const szDEFAULT_SUPPORT_ADDRESS;
    static wchar_t const* const wszDEFAULT_SUBJECT;
    static wchar_t const* const wszDEFAULT_BODY;

    // "Network.Web.OpenURL" and "Network.Web.SendFeedbackEmail".
    static void AddConsoleCmdsAndVars();

    static bool OpenURL(wchar_t const* url);
    static bool OpenURL(char const* url);
    // Into static 256-unit buffers, overwritten by the next call (cut to fit).
    static char const* ConvertURLToUTF8(wchar_t const* url);
    static wchar_t const* ConvertURLToUTF16(char const* url);

    static void SendEmail(char const* address, wchar_t const* subject, wchar_t const* body);
    static void SendFeedbackEmail();
    // What SendFeedbackEmail sends: address (addressSize bytes), subject and
    // body (uTEXT_LENGTH characters each).
    static void GetFeedbackEmail(char* address, unsigned int addressSize, wchar_t* subject, wchar_t* body);

    // Writes the support address (buffer, size); false when it has none.
    static Tolva_Callback_Wrapper<bool, char*, unsigned int> s_xGetSupportEmailAddressCallback;
    // Fills subject and body (uTEXT_LENGTH characters each); false when it has none.
    static Tolva_Callback_Wrapper<bool, wchar_t*, wchar_t*> s_xGetFeedbackEmailSubjectAndBodyCallback;

    // Platform half.
    static bool Platform_OpenURL(wchar_t const* url);
    static bool Platform_OpenURL(char const* url);
    static bool Platform_SendEmail(char const* address, wchar_t const* subject, wchar_t const* body, bool feedback);
};
