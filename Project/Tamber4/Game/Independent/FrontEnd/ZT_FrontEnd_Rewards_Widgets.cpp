// The rewards panel's card widgets on the rewards loading page: each row's
// layout group (its card stamp) and the visible area around it, and the
// stamping of one card with its template's group widget.
#include "Project/Tamber4/Game/Independent/FrontEnd/ZT_FrontEnd.h"
#include "Project/Tamber4/Game/Independent/FrontEnd/ZT_FrontEnd_Rewards_Neighbours.h"
#include "Project/Tamber4/Game/Independent/HUD/ZT_HUD_CheckedFormat.h"
#include "Tolva/Independent/Core/Tolva_Bounds.h"
#include "Tolva/Independent/GUIMenu/Tolva_GUIMenu_Group.h"
#include "Tolva/Independent/GUIMenu/Tolva_GUIMenu_Image.h"
#include "Tolva/Independent/GUIMenu/Tolva_GUIMenu_System.h"
#include "Tolva/Independent/GUIMenu/Tolva_GUIMenu_Text.h"
#include "Tolva/Independent/Rendering/Tolva_Texture_Management.h"
#include "Tolva/Independent/Rendering/Tolva_TiledTextureManagement.h"

namespace ZT_FrontEnd_Rewards_Widgets_Local
{
namespace
{
using RewardsPanel = ZT_FrontEnd_LoadingScreen_Rewards;

// Searches the rewards loading page by its ID, whichever page has the focus. The result stays a
// Tolva_GUIMenu_Root because the callers need nothing beyond the base class; the type test still
// turns away an object of another kind with the same hash.
Tolva_GUIMenu_Root* RewardsGroupWidget(unsigned int uHash)
{
    Tolva_GUIMenu_Root* const pxObject = Tolva_GUIMenu_System::FindRootObjectOnMenuPage(ZT_FrontEnd::kuPageLoadingRewards, uHash);
    return pxObject && pxObject->GetType() == Tolva_GUIMenu_Widget_Group::kuType ? pxObject : nullptr;
}

// A zero hash marks an element the template doesn't have and gives null without a search.
Tolva_GUIMenu_Element_Text* RewardsTextElement(Tolva_GUIMenu_Root& rxGroup, unsigned int uHash)
{
    Tolva_GUIMenu_Root* const pxObject = uHash ? rxGroup.FindContainerObject(uHash) : nullptr;
    return pxObject && pxObject->GetType() == Tolva_GUIMenu_Element_Text::kuType ? static_cast<Tolva_GUIMenu_Element_Text*>(pxObject) : nullptr;
}

void RewardsShowIcon(Tolva_GUIMenu_Root& rxGroup, unsigned int uElement, unsigned int uIcon)
{
    Tolva_GUIMenu_Root* const pxObject = rxGroup.FindContainerObject(uElement);
    if (!pxObject || pxObject->GetType() != Tolva_GUIMenu_Element_Image::kuType)
        return;
    auto* const pxImage = static_cast<Tolva_GUIMenu_Element_Image*>(pxObject);
    Tolva_TiledTextureInfo xTile;
    // A tile is preferred; the texture path below runs when the icon is 0 or isn't a known tile.
    if (uIcon && Tolva_TiledTextureManagement::GetTileInfoByHash(uIcon, xTile))
    {
        pxImage->SetTileHash(uIcon);
        return;
    }
    // The group is shared by the cards of one template, so a tile set for an earlier card must be
    // cleared before the texture is set. An icon of 0 ends with no tile and texture -1.
    pxImage->SetTileHash(0);
    pxImage->SetTexture(uIcon ? Tolva_Texture_Management::GetIndexFromHashID(uIcon) : -1);
}

void RewardsShowNumber(Tolva_GUIMenu_Root& rxGroup, unsigned int uElement, unsigned int uValue)
{
    Tolva_GUIMenu_Element_Text* const pxText = RewardsTextElement(rxGroup, uElement);
    // The number's format is itself a menu text, fetched through Get so that an installed
    // replacement supplies it. Without the format the element keeps its old text.
    wchar_t const* const wszFormat = ZT_FrontEnd_Rewards_Neighbours::Get().GetText(ZT_FrontEnd_LoadingScreen_Rewards::kuMenuTextSheet,
                                                                                   ZT_FrontEnd_LoadingScreen_Rewards::kuXPCounterText);
    if (!pxText || !wszFormat)
        return;
    wchar_t awcLine[16];
    ZT_HUD_CheckedFormat(awcLine, 16, wszFormat, "i", static_cast<int>(uValue));
    pxText->SetText(awcLine);
}
} // namespace
} // namespace ZT_FrontEnd_Rewards_Widgets_Local

bool ZT_FrontEnd_Rewards_Neighbours::GetRowLayout(ZT_FrontEnd_LoadingScreen_Rewards::ERow eRow,
                                                  ZT_FrontEnd_LoadingScreen_Rewards::Layout& rxLayout) const
{
    using namespace ZT_FrontEnd_Rewards_Widgets_Local;
    // Any row other than ROW_PRIMARY is treated as the secondary row.
    Tolva_GUIMenu_Root const* const pxGroup = RewardsGroupWidget(eRow == RewardsPanel::ROW_PRIMARY ? RewardsPanel::kuPrimaryLayoutGroup
                                                                                                    : RewardsPanel::kuSecondaryLayoutGroup);
    if (!pxGroup)
        return false;
    Tolva_Bounding_Rectangle const xCard = pxGroup->GetScaledWorldBounds();
    // Resets the whole layout first, so that without a parent the area fields hold Layout's
    // defaults and not leftovers from the caller.
    rxLayout = RewardsPanel::Layout{};
    // Taken from the group's scaled bounds: x0 = 100 and x1 = 340 give a card width of 240 and a
    // stamp position starting at 100.
    rxLayout.fCardWidth = xCard.x1 - xCard.x0;
    rxLayout.afStampPosition[0] = xCard.x0;
    rxLayout.afStampPosition[1] = xCard.y0;
    if (Tolva_GUIMenu_Root const* const pxParent = pxGroup->GetParent())
    {
        // The parent's bounds are the visible area around the cards. Left, right and top are read;
        // its lower edge isn't.
        Tolva_Bounding_Rectangle const xArea = pxParent->GetScaledWorldBounds();
        rxLayout.fLeft = xArea.x0;
        rxLayout.fRight = xArea.x1;
        rxLayout.fTop = xArea.y0;
    }
    return true;
}

bool ZT_FrontEnd_Rewards_Neighbours::DrawCard(ZT_FrontEnd_LoadingScreen_Rewards::Card const& rxCard, float fFrameTime)
{
    using namespace ZT_FrontEnd_Rewards_Widgets_Local;
    // Must come before the table lookups below, which are indexed by the template; valid templates
    // are 0, 1 and 2.
    if (rxCard.uTemplate >= 3)
        return false;
    Tolva_GUIMenu_Root* const pxGroup = RewardsGroupWidget(RewardsPanel::kauTemplateGroups[rxCard.uTemplate]);
    if (!pxGroup)
        return false;
    // The order within a template's row matters: entry 0 is the icon, 1 the text, 2 the name and 3
    // the number.
    unsigned int const(&rauElements)[4] = RewardsPanel::kauTemplateElements[rxCard.uTemplate];
    RewardsShowIcon(*pxGroup, rauElements[0], rxCard.uIcon);
    for (unsigned int u = 1; u < 3; ++u)
        if (Tolva_GUIMenu_Element_Text* const pxText = RewardsTextElement(*pxGroup, rauElements[u]))
        {
            wchar_t const* const wszText = GetText(rxCard.uSheet, u == 1 ? rxCard.uText : rxCard.uName);
            // A missing text is written as an empty string; skipping it would leave the previous
            // card's words in the shared group.
            pxText->SetText(wszText ? wszText : L"");
        }
    // Templates 0 and 1 show an amount, and template 0 also shows a count; template 2 has neither.
    if (rxCard.uTemplate < 2)
        RewardsShowNumber(*pxGroup, rauElements[3], rxCard.uAmount);
    if (rxCard.uTemplate == 0)
        if (Tolva_GUIMenu_Element_Text* const pxCount = RewardsTextElement(*pxGroup, RewardsPanel::kuCountElement))
        {
            // Room for three digits and the terminator, as in 999.
            wchar_t awcCount[4];
            ZT_HUD_CheckedFormat(awcCount, 4, L"%d", "i", static_cast<int>(rxCard.usCount));
            pxCount->SetText(awcCount);
        }
    // The same group draws one card after another, so the contents and position must be set before
    // Render; the next card of this template overwrites them.
    pxGroup->Reposition(Tolva_Vector_2(rxCard.afCurrent[0], rxCard.afCurrent[1]));
    pxGroup->Update(fFrameTime);
    pxGroup->Render(0);
    return true;
}
