// The shared menu utilities' formats from localised texts and menu data: a
// text is formatted only when its conversions fit the values, token
// replacement ends, and every result stays in its bounded buffer. The bytes
// are the text (one wide character each); the same bytes also go through
// the custom-variable setter as a command's argument.
#include "Project/Shared/Independent/GUIMenu/Shared_GUIMenu_Utils.h"
#include "Tests/Fuzz/Support/Tolva_FuzzSupport.h"
#include "Tolva/Independent/Blueprint/Tolva_Blueprint.h"
#include "Tolva/Independent/Core/Tolva_Hash.h"
#include "Tolva/Independent/Core/Tolva_HashedLocalisedText.h"
#include "Tolva/Independent/Core/Tolva_String.h"
#include "Tolva/Independent/Core/Tolva_Time.h"
#include "Tolva/Independent/GUIMenu/Tolva_GUIMenu_Text.h"

#include <algorithm>
#include <string>
#include <vector>

namespace
{
constexpr unsigned int kuTimeFormatIDs[] = {0xCEB8182Fu, 0x0112D45Du, 0x07AF3D11u, 0xCEB81834u,
                                            0x0112E728u, 0xCEB8183Au, 0x214CB7CBu, 0xF6C35A1Du};
constexpr unsigned int kuTextID = 0x51u;
} // namespace

extern "C" int LLVMFuzzerTestOneInput(uint8_t const* pData, size_t uSize)
{
    Tolva_FuzzSupport::Start();
    if (uSize > 1024)
        uSize = 1024;
    std::vector<wchar_t> awcText(uSize + 1, 0);
    std::string xNarrow;
    for (size_t i = 0; i < uSize; ++i)
    {
        awcText[i] = static_cast<wchar_t>(pData[i]);
        if (pData[i])
            xNarrow += static_cast<char>(pData[i]);
    }

    // The text under every time format id and as the "menu" text of a hash.
    auto* pxPage = new Tolva_HashedLocalisedText_Page(16, static_cast<unsigned int>(10 * (uSize + 1)));
    for (unsigned int uID : kuTimeFormatIDs)
    {
        wchar_t* pwcText = pxPage->AllocateChars(static_cast<unsigned int>(uSize + 1));
        std::copy(awcText.begin(), awcText.end(), pwcText);
        pxPage->AddString(uID, pwcText);
    }
    wchar_t* pwcText = pxPage->AllocateChars(static_cast<unsigned int>(uSize + 1));
    std::copy(awcText.begin(), awcText.end(), pwcText);
    pxPage->AddString(kuTextID, pwcText);
    Tolva_HashedLocalisedText::StorePage(Tolva_GetHashID("menu"), pxPage, true);

    Tolva_Time xTime;
    xTime.m_uDay = 1;
    xTime.m_uHour = 2;
    xTime.m_uMinute = 3;
    xTime.m_uSecond = 4;
    for (wchar_t const* wszFormat : {static_cast<wchar_t const*>(nullptr), static_cast<wchar_t const*>(awcText.data())})
    {
        Shared_GUIMenu_Utils::PrintTimeToConsole_H(xTime, wszFormat);
        Shared_GUIMenu_Utils::PrintTimeToConsole_HM(xTime, wszFormat);
        Shared_GUIMenu_Utils::PrintTimeToConsole_HMS(xTime, wszFormat);
        Shared_GUIMenu_Utils::PrintTimeToConsole_M(xTime, wszFormat);
        Shared_GUIMenu_Utils::PrintTimeToConsole_MS(xTime, wszFormat);
        Shared_GUIMenu_Utils::PrintTimeToConsole_S(xTime, wszFormat);
        Shared_GUIMenu_Utils::PrintTimeToConsole_Ss(1, 2, 345, wszFormat);
        Shared_GUIMenu_Utils::PrintTimeToConsole_MSs(1, 2, 345, wszFormat);
    }

    // Every value type with the text as the format.
    Tolva_Value axValues[5];
    axValues[0].SetValue(-7);
    axValues[1].SetValue(0.375f);
    axValues[2].SetValue(true);
    axValues[3].SetValue(kuTextID);
    axValues[4].SetValue(Tolva_String(xNarrow.c_str()));
    wchar_t awcOut[64];
    for (Tolva_Value const& rxValue : axValues)
    {
        Shared_GUIMenu_Utils::PrintTolvaValue(rxValue, awcText.data(), awcOut, 64);
        Shared_GUIMenu_Utils::PrintTolvaValue(rxValue, awcText.data(), awcOut, 1);
    }

    // The text as a text element's format, checked against a required part.
    Tolva_GUIMenu_Element_Text xElement;
    xElement.SetTextID(kuTextID);
    {
        Tolva_GUIMenu_Root::PopulationObjectScoper const xScope(&xElement);
        wchar_t const* wszFormat = Shared_GUIMenu_Utils::GetFormatStringFromGUI(L"%i", L"%i");
        Shared_GUIMenu_Utils::PrintTolvaValue(axValues[0], wszFormat, awcOut, 64);
    }

    // Tokens: the first two characters are the token, the text the buffer.
    wchar_t awcBuffer[128] = {};
    for (size_t i = 0; i < uSize && i < 127; ++i)
        awcBuffer[i] = awcText[i] ? awcText[i] : L' ';
    std::string xToken = xNarrow.substr(0, 2);
    Shared_GUIMenu_Utils::ReplaceTokensInString(awcBuffer, 128, Tolva_String(xToken.c_str()), awcText.data());

    // The bytes as a "GUIMenu.SetCustomVar" argument.
    Shared_GUIMenu_Utils::SetGUICustomVar(xNarrow.c_str());
    Shared_GUIMenu_Utils::RemoveAllGUICustomVar();
    Tolva_FuzzSupport::ResetLoadedAnimationAndText();
    return 0;
}
