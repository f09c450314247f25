// Shared_GUIMenu_Utils: text formatting (values, blueprint comparisons,
// times, tokens), screen-space positions and custom-element drawing.
//
// Formats often come from localised texts. A format is only handed to printf
// when its conversions are the ones the values need (FormatHasConversions);
// any other format falls back to the default, so a stray "%s" in a text never
// reads an argument that was not given.
#include "Project/Shared/Independent/GUIMenu/Shared_GUIMenu_Utils.h"

#include "Tolva/Independent/Blueprint/Tolva_Blueprint.h"
#include "Tolva/Independent/Camera/Tolva_Camera.h"
#include "Tolva/Independent/Core/Tolva_Any_Type.h"
#include "Tolva/Independent/Core/Tolva_Hash.h"
#include "Tolva/Independent/Core/Tolva_HashedLocalisedText.h"
#include "Tolva/Independent/Core/Tolva_PrintfToBfr.h"
#include "Tolva/Independent/Core/Tolva_String.h"
#include "Tolva/Independent/Core/Tolva_StringUtil.h"
#include "Tolva/Independent/Core/Tolva_Time.h"
#include "Tolva/Independent/Core/Tolva_Vector.h"
#include "Tolva/Independent/GUIMenu/Tolva_GUIMenu_CustomElement.h"
#include "Tolva/Independent/GUIMenu/Tolva_GUIMenu_Text.h"
#include "Tolva/Independent/Interface/Tolva_CommandConsole.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace Shared_GUIMenu_Utils_Format_Local
{
namespace
{
// Page name passed in the localised-text lookups below. PrintHash and PrintTime test a text with
// IsValidString on this page before reading it.
constexpr unsigned int kuMenuTextPage = Tolva_GetHashID("menu");
// Size of the kind buffers including the closing zero, so a format may hold at most 15
// conversions; one with more is refused.
constexpr unsigned int kuMaxConversions = 16;

// A plain substring search that does not parse the format: "%i" is found in "Level %i" but not in
// "%+i" or "%02i". Callers still check the parsed conversions before printing with the format.
bool Contains(wchar_t const* wszText, wchar_t const* wszPart) { return std::wcsstr(wszText, wszPart) != nullptr; }

// The conversion kinds of a wide format into pacOut; false for anything not
// allowed (see FormatHasConversions).
bool Conversions(wchar_t const* wszFormat, char* pacOut, unsigned int uCapacity)
{
    // Walks the format once and notes one letter per argument that printf would read. "%d/%d
    // (%5.1f%%)" gives "iif". The output is terminated only on success, so callers must not read
    // it after a false.
    unsigned int uCount = 0;
    for (wchar_t const* p = wszFormat; *p; ++p)
    {
        if (*p != L'%')
            continue;
        ++p;
        // "%%" prints a percent sign and takes no argument, so it adds no kind. The pointer stays
        // on the second '%' and the loop's own step moves past it.
        if (*p == L'%')
            continue;
        // Flags, width and precision change the look of the output but not the argument's type, so
        // they are skipped. None of these loops matches the terminator, so none can run past the
        // end of the text.
        while (*p == L'-' || *p == L'+' || *p == L' ' || *p == L'0' || *p == L'#')
            ++p;
        while (*p >= L'0' && *p <= L'9')
            ++p;
        if (*p == L'.')
        {
            ++p;
            while (*p >= L'0' && *p <= L'9')
                ++p;
        }
        // "%ls" is a wide text in a wide format, the form localised texts
        // usually carry; no other length modifier is allowed.
        if (*p == L'l' && p[1] == L's')
            ++p;
        char cKind;
        // The letters are grouped by the type of argument they read, so "%d", "%u" and "%x" are
        // interchangeable for a caller that passes an int.
        switch (*p)
        {
        case L'd':
        case L'i':
        case L'u':
        case L'x':
        case L'X':
        case L'o':
            cKind = 'i';
            break;
        case L'f':
        case L'e':
        case L'E':
        case L'g':
        case L'G':
            cKind = 'f';
            break;
        case L's':
            cKind = 's';
            break;
        case L'S':
            cKind = 'S';
            break;
        default:
            // A '*' would take an extra int from the argument list and "%ld" may read a wider
            // value than the int passed. For a '%' at the end, *p is the terminator here, and
            // returning keeps the loop from stepping beyond it.
            return false; // '*', length modifiers, %n, %p, %c, a lone '%' at the end, ...
        }
        // Keeps one place free for the closing zero.
        if (uCount + 1 >= uCapacity)
            return false;
        pacOut[uCount++] = cKind;
    }
    pacOut[uCount] = 0;
    return true;
}

// The format when its conversions are these kinds, else the default.
wchar_t const* Checked(wchar_t const* wszFormat, char const* szKinds, wchar_t const* wszDefault)
{
    // A null format counts as no match, so it gives the default too. The default itself may be
    // null, which PrintTime uses to mean that there is no usable format.
    return wszFormat && Shared_GUIMenu_Utils::FormatHasConversions(wszFormat, szKinds) ? wszFormat : wszDefault;
}

// Precondition: iCapacity is above zero. A negative value would turn into a huge unsigned
// capacity, so the public functions return or branch on that before this is reached.
unsigned int Capacity(int iCapacity) { return static_cast<unsigned int>(iCapacity); }

void Terminate(wchar_t* wszBuffer, int iCapacity)
{
    if (wszBuffer && iCapacity > 0)
        wszBuffer[0] = 0;
}

int RoundHalfAway(float fValue) { return static_cast<int>(fValue > 0.0f ? fValue + 0.5f : fValue - 0.5f); }

// A float: no format gives "%.2f"; an integer format gets the value rounded
// (times 100 when the format also prints a '%'); otherwise the float.
void PrintFloat(float fValue, wchar_t const* wszFormat, bool bPlusIntegerForm, wchar_t* wszBuffer, int iCapacity)
{
    // PrintTolvaValue passes true for bPlusIntegerForm and PrintTolvaAnyType false, so a float 2.5
    // with "%+i" prints "+3" from the first and "2.50" from the second. Only these exact spellings
    // select the integer form; "%d" with a float ends in the default.
    if (wszFormat && (Contains(wszFormat, L"%i") || (bPlusIntegerForm && Contains(wszFormat, L"%+i"))))
    {
        if (Shared_GUIMenu_Utils::FormatHasConversions(wszFormat, "i"))
        {
            // A printed '%' marks the float as a fraction: 0.256 with "%i%%" becomes 25.6, is
            // rounded to 26 and prints "26%".
            float const fScaled = Contains(wszFormat, L"%%") ? fValue * 100.0f : fValue;
            Tolva_PrintfToBfr(wszBuffer, wszFormat, Capacity(iCapacity), Tolva_ForceNul::Yes, RoundHalfAway(fScaled));
            return;
        }
        // The format asks for an integer but also for something else, such as "%i of %s", so it is
        // dropped and "%.2f" is used below.
        wszFormat = nullptr;
    }
    // A float passed through variable arguments arrives as a double, which is what the 'f' kinds
    // read; the cast spells that out.
    Tolva_PrintfToBfr(wszBuffer, Checked(wszFormat, "f", L"%.2f"), Capacity(iCapacity), Tolva_ForceNul::Yes,
                      static_cast<double>(fValue));
}

// A hash: its "menu" text when there is one (the format, given one, applied
// to the text), else the number.
void PrintHash(unsigned int uHash, wchar_t const* wszFormat, wchar_t* wszBuffer, int iCapacity)
{
    if (Tolva_HashedLocalisedText::IsValidString(kuMenuTextPage, uHash))
    {
        wchar_t const* wszText = Tolva_HashedLocalisedText::GetString(kuMenuTextPage, uHash);
        // The localised text is wide, so the format must have exactly one 's' conversion. Any
        // other format is ignored and the bare text is copied.
        if (wszFormat && Shared_GUIMenu_Utils::FormatHasConversions(wszFormat, "s"))
            Tolva_PrintfToBfr(wszBuffer, wszFormat, Capacity(iCapacity), Tolva_ForceNul::Yes, wszText);
        else
            Tolva_StringUtil::Copy(wszBuffer, wszText, Capacity(iCapacity));
        return;
    }
    // Without a text the format must take an integer instead. A "%s" format meant for the text
    // fails that check, and the hash prints in hexadecimal.
    Tolva_PrintfToBfr(wszBuffer, Checked(wszFormat, "i", L"0x%X"), Capacity(iCapacity), Tolva_ForceNul::Yes, uHash);
}

void PrintInt(int iValue, wchar_t const* wszFormat, wchar_t* wszBuffer, int iCapacity)
{
    Tolva_PrintfToBfr(wszBuffer, Checked(wszFormat, "i", L"%i"), Capacity(iCapacity), Tolva_ForceNul::Yes, iValue);
}

// Prints one console line: the caller's format, else the localised format of
// that id, else the narrow default; a format is only used when its
// conversions are szKinds.
template <typename... Args>
void PrintTime(wchar_t const* wszFormat, unsigned int uLocalisedID, char const* szKinds, char const* szDefault, Args... xArgs)
{
    // The number of arguments must equal the length of szKinds, and szDefault must take the same
    // arguments, because only the wide formats are checked against szKinds.
    wchar_t const* wszUse = nullptr;
    if (wszFormat && Shared_GUIMenu_Utils::FormatHasConversions(wszFormat, szKinds))
        wszUse = wszFormat;
    else if (!wszFormat && Tolva_HashedLocalisedText::IsValidString(kuMenuTextPage, uLocalisedID))
        wszUse = Checked(Tolva_HashedLocalisedText::GetString(kuMenuTextPage, uLocalisedID), szKinds, nullptr);
    if (wszUse)
    {
        // The callers pass unsigned parts while the accepted formats and the defaults read ints,
        // hence the cast on each argument.
        Tolva_CommandConsole::Printf(wszUse, static_cast<int>(xArgs)...);
        return;
    }
    char acLine[64];
    // The default is narrow, so it is printed into a local line first. That line then goes to the
    // console as an argument of "%s" and is not read as a format.
    std::snprintf(acLine, sizeof acLine, szDefault, static_cast<int>(xArgs)...);
    Tolva_CommandConsole::Printf("%s", acLine);
}

// A time reduced to the parts the printers use; days are already folded into the hours.
struct TimeParts
{
    unsigned int uHours;
    unsigned int uMinutes;
    unsigned int uSeconds;
};

// Hours are days * 24 + hours, kept in 8 bits.
TimeParts Split(Tolva_Time const& rxTime)
{
    // 1 day 2 hours gives 26. The highest value that fits is 255, which is 10 days 15 hours; one
    // hour more comes out as 0, and the printers then treat the time as having no hours.
    return {static_cast<unsigned int>(static_cast<unsigned char>(rxTime.m_uDay * 24u + rxTime.m_uHour)), rxTime.m_uMinute,
            rxTime.m_uSecond};
}
} // namespace
} // namespace Shared_GUIMenu_Utils_Format_Local

using namespace Shared_GUIMenu_Utils_Format_Local;

// The match is exact in number and order: "%d of %d" matches "ii" but neither "i" nor "iii". A
// null format or null kinds gives false, so callers may pass an optional format straight in.
bool Shared_GUIMenu_Utils::FormatHasConversions(wchar_t const* wszFormat, char const* szKinds)
{
    char acKinds[kuMaxConversions];
    return wszFormat && szKinds && Conversions(wszFormat, acKinds, kuMaxConversions) && std::strcmp(acKinds, szKinds) == 0;
}

// -- Values ------------------------------------------------------------------------

Tolva_String Shared_GUIMenu_Utils::TolvaValueToString(Tolva_Value const& rxValue)
{
    // Stays empty for a string value without a string and for value types that have no case here.
    Tolva_String xOut;
    switch (rxValue.GetValueType())
    {
    case Tolva_Value::VALUE_TYPE_INT:
        Tolva_StringUtil::ToString(rxValue.GetInt(), "%d", xOut);
        break;
    case Tolva_Value::VALUE_TYPE_FLOAT:
    {
        char acText[64];
        // "%f" writes six decimals, so 2.5 arrives as "2.500000". Even the largest float needs
        // fewer than 50 characters, which fits the buffer.
        std::snprintf(acText, sizeof acText, "%f", static_cast<double>(rxValue.GetFloat()));
        size_t uLength = std::strlen(acText);
        if (std::strchr(acText, '.'))
        {
            // The zeros go first and a point left bare goes after them: "2.500000" becomes "2.5"
            // and "100.000000" becomes "100". The point stops the loop before the whole part,
            // which is why a text without one is left alone.
            while (uLength > 0 && acText[uLength - 1] == '0')
                acText[--uLength] = 0;
            if (uLength > 0 && acText[uLength - 1] == '.')
                acText[--uLength] = 0;
        }
        xOut = acText;
        break;
    }
    case Tolva_Value::VALUE_TYPE_BOOL:
        xOut = rxValue.GetBool() ? "True" : "False";
        break;
    case Tolva_Value::VALUE_TYPE_HASH:
    {
        wchar_t const* wszText = Tolva_HashedLocalisedText::GetString(kuMenuTextPage, rxValue.GetHash());
        // The buffer is sized from the text instead of fixed, as a localised text can have any
        // length.
        std::vector<char> acText(Tolva_StringUtil::GetBytesForUTF8(wszText) + 1, 0);
        Tolva_StringUtil::UTF16ToUTF8(wszText, acText.data(), static_cast<unsigned int>(acText.size()));
        xOut = acText.data();
        break;
    }
    case Tolva_Value::VALUE_TYPE_STRING:
        if (rxValue.GetString())
            xOut = *rxValue.GetString();
        break;
    default:
        break;
    }
    return xOut;
}

void Shared_GUIMenu_Utils::PrintTolvaValue(Tolva_Value const& rxValue, wchar_t const* wszFormat, wchar_t* wszBuffer,
                                           int iCapacity)
{
    if (!wszBuffer || iCapacity <= 0)
        return;
    // The buffer is emptied first, so a value type without a case below leaves an empty text
    // instead of the buffer's old content.
    Terminate(wszBuffer, iCapacity);
    // A format without any '%' has no place for the value, so it becomes the whole output. This
    // comes before the type switch and therefore applies to every value type, bools included.
    if (wszFormat && !std::wcschr(wszFormat, L'%'))
    {
        Tolva_StringUtil::Copy(wszBuffer, wszFormat, Capacity(iCapacity));
        return;
    }
    switch (rxValue.GetValueType())
    {
    case Tolva_Value::VALUE_TYPE_INT:
        PrintInt(rxValue.GetInt(), wszFormat, wszBuffer, iCapacity);
        break;
    case Tolva_Value::VALUE_TYPE_FLOAT:
        PrintFloat(rxValue.GetFloat(), wszFormat, true, wszBuffer, iCapacity);
        break;
    case Tolva_Value::VALUE_TYPE_BOOL:
        // A bool ignores the format and prints as a digit; TolvaValueToString gives "True" or
        // "False" for the same value.
        Tolva_StringUtil::Copy(wszBuffer, rxValue.GetBool() ? L"1" : L"0", Capacity(iCapacity));
        break;
    case Tolva_Value::VALUE_TYPE_HASH:
        PrintHash(rxValue.GetHash(), wszFormat, wszBuffer, iCapacity);
        break;
    case Tolva_Value::VALUE_TYPE_STRING:
    {
        char const* szText = rxValue.GetString() ? rxValue.GetString()->c_str() : "";
        // The stored string is narrow, so the format needs an 'S' conversion, unlike the 's' a
        // localised hash text takes. With any other format the string is converted and printed
        // alone.
        if (wszFormat && FormatHasConversions(wszFormat, "S"))
            Tolva_PrintfToBfr(wszBuffer, wszFormat, Capacity(iCapacity), Tolva_ForceNul::Yes, szText);
        else
            Tolva_StringUtil::UTF8ToUTF16(szText, wszBuffer, Capacity(iCapacity));
        break;
    }
    default:
        break;
    }
}

void Shared_GUIMenu_Utils::PrintTolvaAnyType(Tolva_Any_Type const& rxValue, wchar_t const* wszFormat, wchar_t* wszBuffer,
                                             int iCapacity)
{
    if (!wszBuffer || iCapacity <= 0)
        return;
    Terminate(wszBuffer, iCapacity);
    // There is no shortcut for a format without '%' here, unlike in PrintTolvaValue. Such a format
    // has no conversions, fails the kind check and gives way to the default.
    switch (rxValue.GetType())
    {
    case Tolva_Any_Types::TYPE_INT:
        PrintInt(*rxValue.GetValuePointer<int>(), wszFormat, wszBuffer, iCapacity);
        break;
    case Tolva_Any_Types::TYPE_FLOAT:
        PrintFloat(*rxValue.GetValuePointer<float>(), wszFormat, false, wszBuffer, iCapacity);
        break;
    case Tolva_Any_Types::TYPE_BOOL:
        Tolva_StringUtil::Copy(wszBuffer, *rxValue.GetValuePointer<bool>() ? L"1" : L"0", Capacity(iCapacity));
        break;
    case Tolva_Any_Types::TYPE_HASH_ID:
        PrintHash(rxValue.GetValuePointer<Tolva_Hash_ID_Wrapper>()->m_uHash, wszFormat, wszBuffer, iCapacity);
        break;
    default:
        break;
    }
}

bool Shared_GUIMenu_Utils::GetBlueprintParameterComparsion(Tolva_Blueprint const& rxA, Tolva_Blueprint const& rxB,
                                                           unsigned int uParameterHash, Tolva_Value& rxOut)
{
    Tolva_Parameter const* pxA = rxA.GetParameterByHashID(uParameterHash, true);
    Tolva_Parameter const* pxB = rxB.GetParameterByHashID(uParameterHash, true);
    // Types must agree because the difference keeps the parameters' type; an int against a float
    // is refused. When false is returned, rxOut has not been written.
    if (!pxA || !pxB || pxA->m_xValue.GetValueType() != pxB->m_xValue.GetValueType())
        return false;
    switch (pxA->m_xValue.GetValueType())
    {
    case Tolva_Value::VALUE_TYPE_INT:
        // Subtracting as unsigned makes an overflow wrap around, where signed overflow would be
        // undefined. Ordinary values are unaffected: 5 - 8 still gives -3.
        rxOut.SetValue(static_cast<int>(static_cast<unsigned int>(pxA->m_xValue.GetInt()) -
                                        static_cast<unsigned int>(pxB->m_xValue.GetInt())));
        return true;
    case Tolva_Value::VALUE_TYPE_FLOAT:
        rxOut.SetValue(pxA->m_xValue.GetFloat() - pxB->m_xValue.GetFloat());
        return true;
    default:
        return false;
    }
}

void Shared_GUIMenu_Utils::PrintBlueprintParameterComparison(Tolva_Blueprint const& rxA, Tolva_Blueprint const& rxB,
                                                             unsigned int uParameterHash, wchar_t const* wszFormat,
                                                             wchar_t* wszBuffer, int iCapacity)
{
    Tolva_Value xDifference;
    // Equal parameters still count as a difference and go through the format, so two equal floats
    // print "0.00" by default. The plain "0" is for parameters that are missing, differ in type or
    // are neither int nor float.
    if (GetBlueprintParameterComparsion(rxA, rxB, uParameterHash, xDifference))
        PrintTolvaValue(xDifference, wszFormat, wszBuffer, iCapacity);
    else if (wszBuffer && iCapacity > 0)
        Tolva_StringUtil::Copy(wszBuffer, L"0", Capacity(iCapacity));
}

// -- Times ---------------------------------------------------------------------------

void Shared_GUIMenu_Utils::PrintTimeToConsole(Tolva_Time const& rxTime, wchar_t const* wszFormat)
{
    // Picks the shortest form that loses nothing: 2:00:00 prints "2h", 2:05:00 prints "2h05m" and
    // 2:00:05 prints "2h00m05s". The same wszFormat goes to whichever form is picked, so a format
    // with one conversion is used for "3m" but replaced by the default for "3m05s".
    TimeParts const x = Split(rxTime);
    if (x.uHours != 0)
    {
        if (x.uSeconds != 0)
            PrintTimeToConsole_HMS(rxTime, wszFormat);
        else if (x.uMinutes != 0)
            PrintTimeToConsole_HM(rxTime, wszFormat);
        else
            PrintTimeToConsole_H(rxTime, wszFormat);
    }
    else if (x.uMinutes == 0)
        PrintTimeToConsole_S(rxTime, wszFormat);
    else if (x.uSeconds == 0)
        PrintTimeToConsole_M(rxTime, wszFormat);
    else
        PrintTimeToConsole_MS(rxTime, wszFormat);
}

void Shared_GUIMenu_Utils::PrintTimeToConsole_H(Tolva_Time const& rxTime, wchar_t const* wszFormat)
{
    TimeParts const x = Split(rxTime);
    // A started hour counts as a full one: 2:00:01 prints "3h". PrintTimeToConsole calls this only
    // when minutes and seconds are zero, so the rounding matters to direct callers.
    PrintTime(wszFormat, 0xCEB8182Fu, "i", "%dh", x.uHours + (x.uMinutes != 0 || x.uSeconds != 0 ? 1u : 0u));
}

void Shared_GUIMenu_Utils::PrintTimeToConsole_HM(Tolva_Time const& rxTime, wchar_t const* wszFormat)
{
    TimeParts const x = Split(rxTime);
    PrintTime(wszFormat, 0x0112D45Du, "ii", "%dh%.2dm", x.uHours, x.uMinutes + (x.uSeconds != 0 ? 1u : 0u));
}

void Shared_GUIMenu_Utils::PrintTimeToConsole_HMS(Tolva_Time const& rxTime, wchar_t const* wszFormat)
{
    TimeParts const x = Split(rxTime);
    // "%.2d" pads to two digits, so minutes of 0 between hours and seconds still show as "00".
    PrintTime(wszFormat, 0x07AF3D11u, "iii", "%dh%.2dm%.2ds", x.uHours, x.uMinutes, x.uSeconds);
}

void Shared_GUIMenu_Utils::PrintTimeToConsole_M(Tolva_Time const& rxTime, wchar_t const* wszFormat)
{
    TimeParts const x = Split(rxTime);
    // Hours are folded into the minutes and leftover seconds add one more: 1:05:20 prints "66m".
    PrintTime(wszFormat, 0xCEB81834u, "i", "%dm", x.uHours * 60u + x.uMinutes + (x.uSeconds != 0 ? 1u : 0u));
}

void Shared_GUIMenu_Utils::PrintTimeToConsole_MS(Tolva_Time const& rxTime, wchar_t const* wszFormat)
{
    TimeParts const x = Split(rxTime);
    // Hours are folded into the minutes but the seconds are printed exactly: 1:05:20 prints
    // "65m20s".
    PrintTime(wszFormat, 0x0112E728u, "ii", "%dm%.2ds", x.uHours * 60u + x.uMinutes, x.uSeconds);
}

void Shared_GUIMenu_Utils::PrintTimeToConsole_S(Tolva_Time const& rxTime, wchar_t const* wszFormat)
{
    TimeParts const x = Split(rxTime);
    // The whole time in seconds: 1:05:20 is 3600 + 300 + 20 and prints "3920s".
    PrintTime(wszFormat, 0xCEB8183Au, "i", "%ds", x.uHours * 3600u + x.uMinutes * 60u + x.uSeconds);
}

void Shared_GUIMenu_Utils::PrintTimeToConsole(unsigned int uMinutes, unsigned int uSeconds, unsigned int uMilliseconds,
                                              wchar_t const* wszFormat)
{
    // Zero minutes are left out instead of printed as "00:", which changes the number of
    // conversions a caller's format needs from three to two.
    if (uMinutes != 0)
        PrintTimeToConsole_MSs(uMinutes, uSeconds, uMilliseconds, wszFormat);
    else
        PrintTimeToConsole_Ss(uMinutes, uSeconds, uMilliseconds, wszFormat);
}

void Shared_GUIMenu_Utils::PrintTimeToConsole_Ss(unsigned int, unsigned int uSeconds, unsigned int uMilliseconds,
                                                 wchar_t const* wszFormat)
{
    // The minutes are not printed. Dividing by 10 cuts milliseconds to hundredths without
    // rounding, so 7 s and 259 ms print "07.25"; milliseconds below 1000 keep that part to two
    // digits.
    PrintTime(wszFormat, 0x214CB7CBu, "ii", "%02d.%02d", uSeconds, uMilliseconds / 10u);
}

void Shared_GUIMenu_Utils::PrintTimeToConsole_MSs(unsigned int uMinutes, unsigned int uSeconds, unsigned int uMilliseconds,
                                                  wchar_t const* wszFormat)
{
    // 1 min, 7 s and 250 ms print "01:07.25".
    PrintTime(wszFormat, 0xF6C35A1Du, "iii", "%02d:%02d.%02d", uMinutes, uSeconds, uMilliseconds / 10u);
}

// -- Tokens and conversions ------------------------------------------------------------

void Shared_GUIMenu_Utils::ReplaceTokensInString(wchar_t* wszBuffer, int iCapacity, Tolva_String const& rxToken,
                                                 wchar_t const* wszReplacement)
{
    // The wide text is turned into a UTF-8 string value so that the value version below does the
    // replacing, and both share one search loop.
    std::vector<char> acText(Tolva_StringUtil::GetBytesForUTF8(wszReplacement ? wszReplacement : L"") + 1, 0);
    Tolva_StringUtil::UTF16ToUTF8(wszReplacement, acText.data(), static_cast<unsigned int>(acText.size()));
    Tolva_Value xValue;
    xValue.SetValue(Tolva_String(acText.data()));
    ReplaceTokensInString<wchar_t>(wszBuffer, iCapacity, rxToken, xValue);
}

template <>
void Shared_GUIMenu_Utils::ReplaceTokensInString<wchar_t>(wchar_t* pxBuffer, int iCapacity, Tolva_String const& rxToken,
                                                          Tolva_Value const& rxValue)
{
    if (!pxBuffer || iCapacity <= 0 || rxToken.IsEmpty())
        return;
    // UTF-8 never turns into more wide characters than it has bytes, so the text's length plus a
    // terminator is enough room. The token has to be wide to be compared with the buffer.
    std::vector<wchar_t> awcToken(rxToken.GetLength() + 1, 0);
    Tolva_StringUtil::UTF8ToUTF16(rxToken.c_str(), awcToken.data(), static_cast<unsigned int>(awcToken.size()));
    // The value takes the form TolvaValueToString gives it, with no format applied: a float 2.50
    // is inserted as "2.5" and a bool as "True" or "False".
    Tolva_String const xValueText = TolvaValueToString(rxValue);
    std::vector<wchar_t> awcValue(xValueText.GetLength() + 1, 0);
    Tolva_StringUtil::UTF8ToUTF16(xValueText.c_str(), awcValue.data(), static_cast<unsigned int>(awcValue.size()));
    size_t const uTokenLength = std::wcslen(awcToken.data());
    // Checked again after the conversion: a token of length zero would match at each position
    // without moving p, and the loop below would never end.
    if (uTokenLength == 0)
        return;

    // One pass from the left: replaced text is not searched again, so a value
    // holding the token cannot make the text grow for ever.
    std::wstring xResult;
    wchar_t const* p = pxBuffer;
    // The length is bounded by the capacity, so a buffer without a terminator is not read past its
    // end.
    size_t const uLength = wcsnlen(pxBuffer, static_cast<size_t>(iCapacity));
    wchar_t const* const pEnd = pxBuffer + uLength;
    while (p < pEnd)
    {
        // The remaining length is tested first so that the comparison stays inside the text. With
        // token "{X}" and value "7", "A{X}B{X}" becomes "A7B7".
        if (static_cast<size_t>(pEnd - p) >= uTokenLength && std::wmemcmp(p, awcToken.data(), uTokenLength) == 0)
        {
            xResult += awcValue.data();
            p += uTokenLength;
        }
        else
            xResult += *p++;
    }
    // The result is built apart and copied back only now, because p reads from the buffer during
    // the loop and a value longer than the token would overwrite text not yet read.
    Tolva_StringUtil::Copy(pxBuffer, xResult.c_str(), Capacity(iCapacity));
}

template <>
void Shared_GUIMenu_Utils::ConvertFromTolvaString<wchar_t>(wchar_t* pxBuffer, unsigned int uCapacity, Tolva_String const& rxText)
{
    Tolva_StringUtil::UTF8ToUTF16(rxText.c_str(), pxBuffer, uCapacity);
}

template <>
void Shared_GUIMenu_Utils::ConvertFromTolvaString<char>(char* pxBuffer, unsigned int uCapacity, Tolva_String const& rxText)
{
    Tolva_StringUtil::Copy(pxBuffer, rxText.c_str(), uCapacity);
}

wchar_t const* Shared_GUIMenu_Utils::GetFormatStringFromGUI(wchar_t const* wszFallback, wchar_t const* wszRequired)
{
    Tolva_GUIMenu_Root const* pxObject = Tolva_GUIMenu_Root::GetPopulationObject();
    // The type check must come before the cast below, which does no check of its own. It also
    // sends a population object of any other element type to the fallback.
    if (!pxObject || pxObject->GetType() != Tolva_GUIMenu_Element_Text::kuType)
        return wszFallback;
    auto const* pxText = static_cast<Tolva_GUIMenu_Element_Text const*>(pxObject);
    if (pxText->GetTextID() == 0)
        return wszFallback;
    wchar_t const* wszText = pxText->GetTextUsingTextID();
    // Without a required part the text comes back with its conversions unchecked, so the caller
    // must check them before giving the text to printf. The Print functions here do so.
    if (!wszRequired)
        return wszText;
    char acRequired[kuMaxConversions];
    // Both tests are needed. With "%d" required, "Level %d" passes, while "Level %d of %d" holds
    // the part but has one conversion too many. The search is literal, so "Level %i" falls back as
    // well.
    if (!Contains(wszText, wszRequired) || !Conversions(wszRequired, acRequired, kuMaxConversions) ||
        !FormatHasConversions(wszText, acRequired))
        return wszFallback;
    return wszText;
}

// -- Screen space ------------------------------------------------------------------------

void Shared_GUIMenu_Utils::CalculateNormalisedScreenSpacePosition(Tolva_Vector_3 const& rxWorld, Tolva_Vector_2& rxOut)
{
    // The projection writes its result over the point it is given, so it works on a copy. It uses
    // whichever camera is current; CalculateScreenSpacePosition selects camera 0 instead.
    Tolva_Vector_3 xPoint = rxWorld;
    Tolva_Camera::ProjectWorldCoordsToScreenSpace(xPoint, false);
    // Taking off 0.5 puts the screen centre at (0, 0), the form CalculateEdgeOfScreenPosition
    // expects. A negative z means the point is behind the camera: a projected x of 0.8 then gives
    // -0.3 instead of 0.3.
    if (xPoint.z >= 0.0f)
        rxOut = Tolva_Vector_2(xPoint.x - 0.5f, xPoint.y - 0.5f);
    else
        rxOut = Tolva_Vector_2(0.5f - xPoint.x, 0.5f - xPoint.y);
}

bool Shared_GUIMenu_Utils::CalculateScreenSpacePosition(Tolva_Vector_3 const& rxWorld, Tolva_Vector_2& rxOut)
{
    // The selection is not undone, so camera 0 is still current for the caller afterwards, also
    // when the result is false.
    if (Tolva_Camera::GetCameraIndex() != 0)
        Tolva_Camera::SelectCamera(0);
    Tolva_Vector_3 xPoint = rxWorld;
    // On false rxOut keeps its old value, so callers must test the result before using the
    // position.
    if (!Tolva_Camera::ProjectWorldCoordsToScreenSpace(xPoint, true) || xPoint.z < 0.0f)
        return false;
    rxOut = Tolva_Vector_2(xPoint.x, xPoint.y);
    return true;
}

Tolva_Vector_2 Shared_GUIMenu_Utils::CalculateEdgeOfScreenPosition(Tolva_Vector_2 const& rxPosition)
{
    float const x = rxPosition.x;
    float const y = rxPosition.y;
    // The component of larger size decides which edge the line meets first; here it is y, so the
    // result lies on a horizontal edge. (0.3, -1.2) is scaled until y is -0.5 and gives (0.125,
    // -0.5).
    if (std::fabs(x) <= std::fabs(y))
    {
        // y is 0 only at the centre itself, which has no direction.
        float const s = y > -0.5f ? 1.0f : -1.0f;
        return Tolva_Vector_2(y != 0.0f ? s * 0.5f * x / y : 0.0f, s * 0.5f);
    }
    // x cannot be 0 here, since its size is greater than that of y, so the division holds. The
    // sign test relies on the position being outside the screen, where x is at least 0.5 in size.
    // (2, 1) gives (0.5, 0.25).
    float const s = x > -0.5f ? 1.0f : -1.0f;
    return Tolva_Vector_2(s * 0.5f, s * 0.5f * y / x);
}

void Shared_GUIMenu_Utils::CustomRenderElement(Tolva_GUIMenu_Element_Custom* pxElement, Tolva_Vector_2 const& rxPosition)
{
    if (!pxElement)
        return;
    // The element must be moved before its children are drawn, or they would appear at its
    // previous place. It stays at the new position afterwards.
    pxElement->Reposition(rxPosition);
    pxElement->RenderAllChildren();
}

void Shared_GUIMenu_Utils::CustomRenderElement_Centred(Tolva_GUIMenu_Element_Custom* pxElement, Tolva_Vector_2 const& rxSize,
                                                       Tolva_Vector_2 const& rxPosition)
{
    // Half the size is taken off the centre to get the position to draw from: a 100 x 40 element
    // centred on (400, 300) is placed at (350, 280). A null element is handled in
    // CustomRenderElement.
    CustomRenderElement(pxElement, rxPosition - rxSize * 0.5f);
}

void Shared_GUIMenu_Utils::CustomRenderElement_Centred(Tolva_GUIMenu_Element_Custom* pxElement, Tolva_Vector_2 const& rxPosition)
{
    // Needed here as well as in CustomRenderElement, because the bounds are read from the element
    // before that check is reached.
    if (!pxElement)
        return;
    Tolva_Bounding_Rectangle const xBounds = pxElement->GetScaledWorldBounds();
    // The absolute values keep the size positive when the rectangle's corners come in reverse
    // order; a negative size would shift the element away from the centre.
    CustomRenderElement_Centred(pxElement, Tolva_Vector_2(std::fabs(xBounds.x1 - xBounds.x0), std::fabs(xBounds.y1 - xBounds.y0)),
                                rxPosition);
}
