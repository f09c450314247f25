#pragma once
// Tolva_CommandLine: the process's command line, split into tokens once and
// queried for named options.
//
// An option is a token, optionally led by a switch character ('-', '/' or
// '+'), optionally followed by '=' and a value; names compare without regard
// to case. A query without a switch character matches with or without one:
// "-maxworkerthreads=4", "/MAXWORKERTHREADS=4" and "maxworkerthreads=4" all
// answer GetUintArgument("maxworkerthreads", ...) with 4. A query with a
// switch character ("-FPS") matches that exact form only.
//
// Double quotes group white space into one token; a token that is wholly
// quoted is stored without its two quotes.
//
// The platform layer hands the command line to Initialise (here the host's
// arguments after "--"); where it does not, no tokens exist and every
// option reads absent.
//
// Threads: not locked (queries note the options they tested); one thread at a
// time: the start-up code and the main thread.

class Tolva_CommandLine
{
public:
    // Splits the text into tokens. Does nothing (true) when tokens exist.
    // Text ending inside an open quote asks pfnOnError: without it, or when
    // it answers false, the result is false and the tokens before the open
    // quote stay; when it answers true every token is dropped and the result
    // is true.
    static bool Initialise(char const* szCommandLine, bool (*pfnOnError)() = nullptr);
    // Joins the arguments with single spaces (at most 2,046 characters; a
    // longer line calls pfnOnError and fails) and splits that text.
    static bool Initialise(int iCount, char const** pszArguments, bool (*pfnOnError)() = nullptr);
    static void Shutdown();

    static bool GetBoolArgument(char const* szOption);
    static bool GetIntArgument(char const* szOption, int* piValue);
    // Fails, leaving *puValue alone, for a negative value.
    static bool GetUintArgument(char const* szOption, unsigned* puValue);
    // Reads up to uCount values separated by cSeparator (the list ends at the
    // end of the token or at white space); the result is how many were read.
    static unsigned GetMultipleIntArguments(char const* szOption, char cSeparator, int* piValues, unsigned uCount);
    static bool GetFloatArgument(char const* szOption, float* pfValue);
    // Copies the value (without a leading double quote, up to the closing
    // one) into the buffer, at most uSize − 1 characters, always terminated;
    // the result is the characters copied + 1, or 0 when there is no value.
    static unsigned GetStringArgument(char const* szOption, char* szBuffer, unsigned uSize);

    // The matching primitive: the index of the matching token and the offset
    // of its value text (after '='; only when a value follows).
    static bool GetOption(char const* szOption, unsigned* puTokenIndex, unsigned* puValueOffset);
    // The first token that does not begin with a switch character, or null.
    static char const* GetFileToLoadToken();
    static bool IsSwitch(char c) { return c == '+' || c == '-' || c == '/'; }

    static void SetLoggedOption(unsigned uHash);
    static void LogCommandLine() {}
    // Formats a diagnostic (at most 299 characters) once initial logging is
    // done and the query is not a repeat; the text goes nowhere.
    static void LogCommandLineActivity(char const* szFormat, ...);

    static unsigned GetNumTokens() { return s_uNumTokens; }
    static char const* GetToken(unsigned uIndex) { return uIndex < s_uNumTokens ? s_aszTokens[uIndex] : nullptr; }

    static constexpr unsigned kMaxTestedOptions = 128;

    // The distinct options asked for since the last initialisation (at most
    // kMaxTestedOptions), and whether the last query was a repeat (its
    // activity is not logged).
    static unsigned GetNumTestedOptions() { return s_uNumTestedOptions; }
    static bool GetDontLog() { return s_bDontLog; }
    static bool IsInitialLoggingDone() { return s_bInitialLoggingDone; }
    // Tests only: no tokens, nothing asked for, nothing logged.
    static void Test_Reset();

private:
    static void FreeTokens();

    static char** s_aszTokens;
    static unsigned s_uNumTokens;
    static unsigned s_auTestedOptions[kMaxTestedOptions];
    static unsigned s_uNumTestedOptions;
    static bool s_bDontLog;
    static bool s_bInitialLoggingDone;
    static bool s_bLastWasNewLine;
};
