#pragma once
// NS::Locale: the user's preferred languages. This host has one, taken from
// the process environment in POSIX order (LC_ALL, then LC_MESSAGES, then
// LANG): "de_DE.UTF-8" gives the identifier "de-DE". The script code is the
// locale's "@Hant"/"@Hans" modifier when it has one, and for Chinese
// otherwise "Hant" in Taiwan, Hong Kong and Macao and "Hans" elsewhere.
// "C", "POSIX" and an empty setting name no language.
//
//   char acLanguage[32], acScript[8];
//   if (NS::Locale::GetFirstPreferredLanguage(acLanguage, sizeof acLanguage, acScript, sizeof acScript)) ...
//
// Threads: any (reads the environment, which nobody here changes while it
// runs).

namespace NS
{
class Locale
{
public:
    // False (both outputs empty) when no language is preferred.
    static bool GetFirstPreferredLanguage(char* pcIdentifier, unsigned uIdentifierSize, char* pcScriptCode,
                                          unsigned uScriptSize);
};
}
