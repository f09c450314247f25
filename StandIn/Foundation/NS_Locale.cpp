/*
 * Derives the preferred language and, where it can, a script code from the POSIX locale variables.
 * The first non-empty setting is cut down to language and territory, rewritten with '-', and
 * copied into the caller's buffers.
 */
#include "StandIn/Foundation/NS_Locale.h"

#include <cstdlib>
#include <cstring>
#include <initializer_list>

namespace NS_Locale_Local
{
namespace
{
char const* FindSetting()
{
    // The order matters: LC_ALL overrides LC_MESSAGES, which overrides LANG.
    for (char const* szName : {"LC_ALL", "LC_MESSAGES", "LANG"})
    {
        char const* szValue = std::getenv(szName);
        if (szValue && *szValue)
            return szValue;
    }
    return nullptr;
}

// Cuts text that does not fit and ends it with a zero: "en-US" into 4 bytes gives "en-". A size of
// 0 writes nothing.
void Copy(char* pcOut, unsigned uSize, char const* pcFrom, unsigned uLength)
{
    if (!uSize)
        return;
    if (uLength >= uSize)
        uLength = uSize - 1;
    std::memcpy(pcOut, pcFrom, uLength);
    pcOut[uLength] = 0;
}
} // namespace
} // namespace NS_Locale_Local

bool NS::Locale::GetFirstPreferredLanguage(char* pcIdentifier, unsigned uIdentifierSize, char* pcScriptCode,
                                           unsigned uScriptSize)
{
    using namespace NS_Locale_Local;
    // Both buffers are cleared first, so they hold empty strings on each false return.
    Copy(pcIdentifier, uIdentifierSize, "", 0);
    Copy(pcScriptCode, uScriptSize, "", 0);
    char const* szSetting = FindSetting();
    if (!szSetting || !std::strcmp(szSetting, "C") || !std::strcmp(szSetting, "POSIX"))
        return false;
    // language[_territory][.codeset][@modifier]
    unsigned const uLength = static_cast<unsigned>(std::strcspn(szSetting, ".@"));
    if (!uLength)
        return false;
    char acIdentifier[64];
    Copy(acIdentifier, sizeof acIdentifier, szSetting, uLength);
    for (char* pc = acIdentifier; *pc; ++pc)
        if (*pc == '_')
            *pc = '-';
    Copy(pcIdentifier, uIdentifierSize, acIdentifier, static_cast<unsigned>(std::strlen(acIdentifier)));

    char const* szModifier = std::strchr(szSetting, '@');
    // An explicit script modifier wins over the territory.
    if (szModifier && (!std::strcmp(szModifier + 1, "Hant") || !std::strcmp(szModifier + 1, "Hans")))
        Copy(pcScriptCode, uScriptSize, szModifier + 1, 4);
    else if (!std::strncmp(acIdentifier, "zh", 2))
    {
        // "zh_TW.UTF-8" has become "zh-TW" and gives Hant; "zh_CN" and plain "zh" give Hans. Other
        // languages leave the script empty and still return true.
        char const* szTerritory = acIdentifier[2] == '-' ? acIdentifier + 3 : "";
        bool const bTraditional = !std::strcmp(szTerritory, "TW") || !std::strcmp(szTerritory, "HK") || !std::strcmp(szTerritory, "MO");
        Copy(pcScriptCode, uScriptSize, bTraditional ? "Hant" : "Hans", 4);
    }
    return true;
}
