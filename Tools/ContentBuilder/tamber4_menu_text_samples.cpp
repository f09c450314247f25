/*
 * Supplies the sample menu's title and status line, the strings behind them, and a test of the
 * loaded page. The elements made by AddToPage carry no text of their own: they hold the hash of a
 * text page and of a string, and WriteTexts writes the strings under the same hashes. The two
 * functions therefore have to agree on the identifiers, or an element would refer to a string that
 * was not written. Check looks at the elements, not at the strings.
 */
#include "Tools/ContentBuilder/tamber4_menu_text_samples.h"

#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_HashedLocalisedText.h"
#include "Tolva/Independent/Core/Tolva_Hash.h"
#include "Tolva/Independent/Core/Tolva_LocalisedText.h"
#include "Tolva/Independent/GUIMenu/Tolva_GUIMenu_Menu_Page.h"
#include "Tolva/Independent/GUIMenu/Tolva_GUIMenu_StatusText.h"
#include "Tolva/Independent/GUIMenu/Tolva_GUIMenu_Text.h"

#include <vector>

namespace Tamber4_MenuTextSamples
{
namespace
{
constexpr unsigned int kuTitleID = 0x5A4B7001u;
constexpr unsigned int kuStatusID = 0x5A4B7002u;
constexpr char const* kszFont = "\\fonts\\Hud_12";

// The identifier is used just for its hash, which becomes the string's key; the name is the text
// stored under it.
struct RewardName
{
    char const* szIdentifier;
    wchar_t const* wszName;
};
// The bound comes from the header's kuNamedRewards, here 8 + 2 + 2 = 12. Surplus rows would not
// compile, but missing ones would, leaving null pointers that WriteTexts would go on to hash and
// store.
constexpr RewardName kaxRewardNames[kuNamedRewards] = {
    {"ZT_REWARD_CAMPAIGN_MISSION_01", L"FIRST MISSION"},    {"ZT_REWARD_CAMPAIGN_MISSION_02", L"SECOND MISSION"},
    {"ZT_REWARD_CAMPAIGN_MISSION_03", L"THIRD MISSION"},    {"ZT_REWARD_CAMPAIGN_MISSION_04", L"FOURTH MISSION"},
    {"ZT_REWARD_CAMPAIGN_MISSION_05", L"FIFTH MISSION"},    {"ZT_REWARD_CAMPAIGN_MISSION_06", L"SIXTH MISSION"},
    {"ZT_REWARD_CAMPAIGN_MISSION_07", L"SEVENTH MISSION"},  {"ZT_REWARD_CAMPAIGN_MISSION_08", L"EIGHTH MISSION"},
    {"ZT_REWARD_OVERWATCH_MISSION_01", L"FIRST WATCH"},     {"ZT_REWARD_OVERWATCH_MISSION_02", L"SECOND WATCH"},
    {"ZT_REWARD_FEAT_01", L"FIRST FEAT"},                   {"ZT_REWARD_FEAT_02", L"SECOND FEAT"},
};
} // namespace

// One source for the page's hash, used by the title, both status entries, the written chunk and
// Check. WriteTexts also passes the name itself, so that literal must stay the same as this one.
unsigned int TextPageHash() { return Tolva_GetHashID("SampleMenuText"); }

void AddToPage(Tolva_GUIMenu_Menu_Page& page)
{
    // The title across the top, centred, shrunk to its box when too wide.
    Tolva_GUIMenu_Element_Text* title = new Tolva_GUIMenu_Element_Text();
    title->SetID(kuTitleID);
    title->SetUnscaledLocalBounds(Tolva_Bounding_Rectangle(64.0f, 48.0f, 960.0f, 96.0f));
    title->SetFontByName(kszFont);
    title->SetTextPageHash(TextPageHash());
    title->SetTextID(Tolva_GetHashID("SAMPLE_TITLE"));
    title->SetTextRenderFlags(Tolva_GUIMenu_Element_Text::kuFlagCentreX | Tolva_GUIMenu_Element_Text::kuFlagShrinkWidth);
    title->SetFontScale(2.0f);
    page.AddToThisContainer(title);
    // Below it, which language the menu texts were loaded in: English (0)
    // in green, any other in white; the first entry that holds is shown.
    Tolva_GUIMenu_Element_StatusText* status = new Tolva_GUIMenu_Element_StatusText();
    status->SetID(kuStatusID);
    status->SetUnscaledLocalBounds(Tolva_Bounding_Rectangle(64.0f, 112.0f, 960.0f, 136.0f));
    status->SetFontByName(kszFont);
    status->m_xVariable.SetName("GUIMenu.Language.Current");
    // The order of the two entries matters. This one has condition 1 and compares the language
    // with 0; the next has condition 0 and takes whatever is left. With language 0 the green line
    // wins, with language 2 this entry fails and the white one shows. Swapped, the white entry
    // would hide the green one.
    status->AddTextInfo(TextPageHash(), Tolva_GetHashID("STATUS_ENGLISH"), 1, 0, Tolva_RGBA(0.2f, 1.0f, 0.2f, 1.0f));
    status->AddTextInfo(TextPageHash(), Tolva_GetHashID("STATUS_OTHER"), 0, 0, Tolva_RGBA(1.0f, 1.0f, 1.0f, 1.0f));
    page.AddToThisContainer(status);
}

void WriteTexts(Tolva_Chunk_Stream& out)
{
    std::vector<Tolva_Chunk_HashedLocalisedText::String> strings = {{Tolva_GetHashID("SAMPLE_TITLE"), L"SAMPLE MENU"},
                                                                    {Tolva_GetHashID("STATUS_ENGLISH"), L"TEXTS: ENGLISH"},
                                                                    {Tolva_GetHashID("STATUS_OTHER"), L"TEXTS: OTHER"}};
    // The names of the first rewards, keyed by their identifiers: the
    // page's reward lists show them.
    for (RewardName const& reward : kaxRewardNames)
        strings.push_back({Tolva_GetHashID(reward.szIdentifier), reward.wszName});
    // By now the list holds 3 + 12 = 15 strings, written as one chunk for English.
    Tolva_Chunk_HashedLocalisedText::Create(out, TextPageHash(), TOLVA_LANGUAGE_ENGLISH, "SampleMenuText", strings);
}

void Check(Tolva_GUIMenu_Menu_Page const* page, std::function<void(bool, char const*)> const& Expect)
{
    // Objects are matched by their type value before the static_cast, so a missing object or one
    // of another type becomes null and fails the expectation.
    Tolva_GUIMenu_Root const* title = page ? page->FindContainerObject(kuTitleID) : nullptr;
    Tolva_GUIMenu_Root const* status = page ? page->FindContainerObject(kuStatusID) : nullptr;
    Tolva_GUIMenu_Element_Text const* text = title && title->GetType() == Tolva_GUIMenu_Element_Text::kuType
                                                 ? static_cast<Tolva_GUIMenu_Element_Text const*>(title)
                                                 : nullptr;
    Tolva_GUIMenu_Element_StatusText const* entries = status && status->GetType() == Tolva_GUIMenu_Element_StatusText::kuType
                                                          ? static_cast<Tolva_GUIMenu_Element_StatusText const*>(status)
                                                          : nullptr;
    // The entry count is tested before entry 0 is read, which keeps the index in range; condition
    // 1 there confirms that the English entry still comes first.
    Expect(text && text->GetTextID() == Tolva_GetHashID("SAMPLE_TITLE") && text->GetTextPageHash() == TextPageHash() &&
               text->GetTextRenderFlag(Tolva_GUIMenu_Element_Text::kuFlagShrinkWidth) && entries &&
               entries->GetTextEntryCount() == 2 && entries->GetTextEntry(0)->uCondition == 1,
           "the sample menu's title text and status text");
}
} // namespace Tamber4_MenuTextSamples
