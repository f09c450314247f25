// The platform's choice of language: the first of the user's preferred
// languages (Foundation's locale), English when there is none.
#include "StandIn/Foundation/NS_Locale.h"
#include "Tolva/Independent/Core/Tolva_LocalisedText.h"

Tolva_LocalisedText_Language Tolva_LocalisedText::Platform_GetUserLanguage()
{
    char acIdentifier[64], acScript[16];
    if (!NS::Locale::GetFirstPreferredLanguage(acIdentifier, sizeof acIdentifier, acScript, sizeof acScript))
        return TOLVA_LANGUAGE_ENGLISH;
    char acCode[3];
    Platform_ConvertTwoCharCode(acIdentifier, acScript, acCode);
    return GetLangFromTwoCharCode(acCode);
}
