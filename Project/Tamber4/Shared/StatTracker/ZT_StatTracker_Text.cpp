// Text helpers of the statistics menu commands.
#include "Project/Tamber4/Shared/StatTracker/ZT_StatTracker_Text.h"

#include "Project/Shared/Independent/StatTracker/Shared_StatTracker.h"
#include "Tolva/Independent/Core/Tolva_HashedLocalisedText.h"
#include "Tolva/Independent/Core/Tolva_PrintfToBfr.h"
#include "Tolva/Independent/Core/Tolva_StringUtil.h"
#include "Tolva/Independent/Interface/Tolva_CommandConsole.h"

#include <cwchar>

namespace ZT_StatTracker_Text_Local
{
namespace
{
// wcschr also finds the terminator of the set, so a zero character must be ruled out first or the
// end of a text would count as a member.
bool IsIn(wchar_t c, wchar_t const* wszSet) { return c && std::wcschr(wszSet, c) != nullptr; }

// One conversion's text after its '%': flags, width, precision, length;
// false when it is not one this formatter fills.
struct Conversion
{
    wchar_t const* m_pwcEnd = nullptr; // after the conversion character
    // The longest text is '%', five flags, two width digits, '.' and two precision digits: 11
    // characters, so 16 leave room for the terminator.
    wchar_t m_awcSpec[16] = {};        // "%" flags width precision, without length or character
    wchar_t m_wcType = 0;
};

// Advances both pointers. No digits at all is fine, since width and precision are optional; a
// third digit fails the whole conversion, which keeps m_awcSpec within its bounds.
bool ReadDigits(wchar_t const*& rpwc, wchar_t*& rpwcSpec)
{
    unsigned int uDigits = 0;
    for (; *rpwc >= L'0' && *rpwc <= L'9'; ++rpwc)
    {
        if (++uDigits > 2)
            return false;
        *rpwcSpec++ = *rpwc;
    }
    return true;
}

bool ReadConversion(wchar_t const* pwc, Conversion& rxOut)
{
    wchar_t* pwcSpec = rxOut.m_awcSpec;
    *pwcSpec++ = L'%';
    // At most five flags are taken. A sixth is left in place and, unless it is a '0' that reads as
    // a width digit, makes the type test below fail.
    for (unsigned int u = 0; IsIn(*pwc, L"-+ #0") && u < 5; ++u)
        *pwcSpec++ = *pwc++;
    if (!ReadDigits(pwc, pwcSpec))
        return false;
    if (*pwc == L'.')
    {
        *pwcSpec++ = *pwc++;
        if (!ReadDigits(pwc, pwcSpec))
            return false;
    }
    // Length modifiers are passed over without being kept, because FormatOne adds the one that
    // matches the argument it really passes.
    while (IsIn(*pwc, L"hlLqjzt"))
        ++pwc;
    // Text, pointer and count conversions such as s, p and n end here, so they never reach the
    // formatter.
    if (!IsIn(*pwc, L"diuxXofFeEgG"))
        return false;
    rxOut.m_wcType = *pwc;
    rxOut.m_pwcEnd = pwc + 1;
    return true;
}

// Rebuilds the conversion so that its type always matches the argument: a double for the floating
// types, a long long with "ll" for the integer ones. "%5.1f" with 3.14159 writes "  3.1", and
// "%hd" becomes "%lld".
unsigned int FormatOne(Conversion const& rxConversion, double dNumber, wchar_t* pwcOut, unsigned int uCapacity)
{
    wchar_t awcFormat[24] = {};
    Tolva_StringUtil::Copy(awcFormat, rxConversion.m_awcSpec, 16);
    wchar_t const wcType = rxConversion.m_wcType;
    if (IsIn(wcType, L"fFeEgG"))
    {
        wchar_t const awcTail[2] = {wcType, 0};
        Tolva_StringUtil::Concatenate(awcFormat, awcTail, 24);
        return Tolva_PrintfToBfr(pwcOut, awcFormat, uCapacity, Tolva_ForceNul::Yes, dNumber);
    }
    wchar_t const awcTail[4] = {L'l', L'l', wcType == L'i' ? L'd' : wcType, 0};
    Tolva_StringUtil::Concatenate(awcFormat, awcTail, 24);
    // Casting a double beyond the range of long long is undefined, so numbers past 9.2e18 either
    // way are shown as 0.
    long long const llNumber = dNumber > 9.2e18 ? 0 : dNumber < -9.2e18 ? 0 : static_cast<long long>(dNumber);
    return Tolva_PrintfToBfr(pwcOut, awcFormat, uCapacity, Tolva_ForceNul::Yes, llNumber);
}
} // namespace
} // namespace ZT_StatTracker_Text_Local

unsigned int ZT_StatTracker_FormatNumbers(wchar_t* wszOut, unsigned int uCapacity, wchar_t const* wszFormat,
                                          double const* adNumbers, unsigned int uNumNumbers)
{
    using namespace ZT_StatTracker_Text_Local;
    if (!wszOut || !uCapacity)
        return 0;
    unsigned int uOut = 0, uNext = 0;
    // One place is kept free for the terminator, so the loop ends once uOut reaches uCapacity - 1.
    // A null format gives an empty text.
    for (wchar_t const* pwc = wszFormat ? wszFormat : L""; *pwc && uOut + 1 < uCapacity;)
    {
        Conversion xConversion;
        // Tested before the conversions, so "%%" gives one percent sign and uses up no number.
        if (pwc[0] == L'%' && pwc[1] == L'%')
        {
            wszOut[uOut++] = L'%';
            pwc += 2;
        }
        else if (pwc[0] == L'%' && uNext < uNumNumbers && ReadConversion(pwc + 1, xConversion))
        {
            // A number is used only after ReadConversion has accepted the text. When it refuses,
            // just the '%' is copied and the scan goes on behind it: "%s of %d" with the number 3
            // gives "%s of 3".
            uOut += FormatOne(xConversion, adNumbers[uNext++], wszOut + uOut, uCapacity - uOut);
            pwc = xConversion.m_pwcEnd;
        }
        else
            wszOut[uOut++] = *pwc++;
    }
    wszOut[uOut] = 0;
    return uOut;
}

wchar_t const* ZT_StatTracker_Localised(unsigned int uTable, unsigned int uString)
{
    return Tolva_HashedLocalisedText::GetString(uTable, uString);
}

void ZT_StatTracker_Emit(wchar_t const* wszText, char* szBuffer, unsigned int uCapacity)
{
    wchar_t const* const wszShown = wszText ? wszText : L"";
    if (szBuffer && uCapacity > 0)
    {
        // Leaves a terminated empty text even if the conversion writes nothing.
        szBuffer[0] = 0;
        Tolva_StringUtil::UTF16ToUTF8(wszShown, szBuffer, uCapacity);
        return;
    }
    // The text goes in as an argument, so a '%' inside it is printed and not read as a conversion.
    Tolva_CommandConsole::Printf(L"%s", wszShown);
}

void ZT_StatTracker_Print(char const* szText) { Tolva_CommandConsole::Printf("%s", szText ? szText : ""); }

void ZT_StatTracker_EmitLocalised(unsigned int uTable, unsigned int uString)
{
    if (wchar_t const* wszText = ZT_StatTracker_Localised(uTable, uString))
        ZT_StatTracker_Emit(wszText, nullptr, 0);
}

void ZT_StatTracker_EmitFormat(unsigned int uFormat, double const* adNumbers, unsigned int uNumNumbers)
{
    constexpr unsigned int kuMenuTable = 0x0033155Fu;
    wchar_t const* const wszFormat = ZT_StatTracker_Localised(kuMenuTable, uFormat);
    if (!wszFormat)
        return;
    // Longer results are cut at 255 characters.
    wchar_t awcText[256];
    ZT_StatTracker_FormatNumbers(awcText, 256, wszFormat, adNumbers, uNumNumbers);
    ZT_StatTracker_Emit(awcText, nullptr, 0);
}

double ZT_StatTracker_TotalNumber(unsigned int uStat, bool& rbFound)
{
    Tolva_Value const* const pxValue = Shared_StatTracker::GetTotalStatistic(uStat);
    // Bool and hash totals count as not found, like a missing one, so rbFound is what tells a real
    // total of 0 from no number.
    rbFound = pxValue && (pxValue->GetValueType() == Tolva_Value::VALUE_TYPE_INT ||
                          pxValue->GetValueType() == Tolva_Value::VALUE_TYPE_FLOAT);
    if (!rbFound)
        return 0.0;
    return pxValue->GetValueType() == Tolva_Value::VALUE_TYPE_FLOAT ? pxValue->GetFloat() : pxValue->GetInt();
}
