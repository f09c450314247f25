// ZT_Multiplayer_Neighbours' kill-feed, chat-template and menu-image
// answers: the message system's special icons, the players of client
// entities, the item types' icons and kinds, the core and level states, the
// chat template widgets' text heights, and the images being populated.
#include "Project/Tamber4/Game/Independent/Multiplayer/ZT_Multiplayer_Neighbours.h"

#include "Project/Tamber4/Game/Independent/Core/ZT_Core.h"
#include "Project/Tamber4/Game/Independent/Core/ZT_Game.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_ClientEntity_Actor.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/ZT_ClientEntity_PhysicalObject.h"
#include "Project/Tamber4/Game/Independent/Entity/PlayerInfo/ZT_ClientEntity_PlayerInfo.h"
#include "Project/Tamber4/Game/Independent/Equipment/ItemTypes/ZT_ActiveType.h"
#include "Project/Tamber4/Game/Independent/Equipment/ItemTypes/ZT_ItemType.h"
#include "Project/Tamber4/Game/Independent/Equipment/ItemTypes/ZT_ItemTypeStore.h"
#include "Project/Tamber4/Game/Independent/Multiplayer/ZT_Multiplayer_GameMessageSystem.h"
#include "Project/Tamber4/Game/Independent/Rendering/ZT_Font_System.h"
#include "Project/Tamber4/Game/Independent/FrontEnd/ZT_FrontEnd_Multiplayer.h"
#include "Project/Tamber4/Game/Independent/GUIMenu/ZT_GUIMenu_MessageBoxes.h"
#include "Tolva/Independent/Core/Tolva_HashedLocalisedText.h"
#include "Tolva/Independent/GUIMenu/Tolva_GUIMenu_Image.h"
#include "Tolva/Independent/GUIMenu/Tolva_GUIMenu_ListBox.h"
#include "Tolva/Independent/GUIMenu/Tolva_GUIMenu_System.h"
#include "Tolva/Independent/GUIMenu/Tolva_GUIMenu_Text.h"
#include "Tolva/Independent/GUIMenu/Tolva_GUIMenu_Text_Draw.h"
#include "Tolva/Independent/Rendering/Tolva_Font_System.h"
#include "Tolva/Independent/Rendering/Tolva_Texture_Management.h"
#include "Tolva/Independent/Rendering/Tolva_TiledTextureManagement.h"

#include <algorithm>

namespace ZT_Multiplayer_Neighbours_KillFeed_Local
{
namespace
{
constexpr unsigned int kuChatTextElement = 0xCBB9B99Fu;
constexpr unsigned int kuMenuTextPage = 0x0033155Fu, kuTeamTagTextPage = 0x200EB5ABu, kuTeamTagText = 0x20AB2677u;
constexpr unsigned int kuCategoryExplosive = 4;
// Item classes (the type flags from bit 22) that carry no distance.
constexpr unsigned int kuNoDistanceClasses = (1u << 1) | (1u << 2);

// Only the lookup's result matters here; the tile info it fills is discarded.
bool HasTile(unsigned int uTileHash)
{
    Tolva_TiledTextureInfo xInfo;
    return Tolva_TiledTextureManagement::GetTileInfoByHash(uTileHash, xInfo);
}

// Walks from the widget to its first list entry, then to the text element inside that entry. Each
// type is compared before its static_cast, because the cast itself checks nothing. A missing
// widget, an empty list or an element of another type gives null.
Tolva_GUIMenu_Element_Text* FindChatTemplateText(unsigned int uWidget)
{
    Tolva_GUIMenu_Root* const pxWidget = Tolva_GUIMenu_System::FindWidgetObjectByID(uWidget);
    if (!pxWidget || pxWidget->GetType() != Tolva_GUIMenu_Widget_ListBox::kuType)
        return nullptr;
    Tolva_GUIMenu_Widget_ListBoxEntry* const pxFirst = static_cast<Tolva_GUIMenu_Widget_ListBox*>(pxWidget)->GetEntry(0);
    Tolva_GUIMenu_Root* const pxElement = pxFirst ? pxFirst->FindContainerItemByLocalNameHash(kuChatTextElement, true) : nullptr;
    if (!pxElement || pxElement->GetType() != Tolva_GUIMenu_Element_Text::kuType)
        return nullptr;
    return static_cast<Tolva_GUIMenu_Element_Text*>(pxElement);
}
} // namespace
} // namespace ZT_Multiplayer_Neighbours_KillFeed_Local

// The string is checked for validity before it is fetched, so an unknown hash gives null and
// callers must be ready for that.
wchar_t const* ZT_Multiplayer_Neighbours::GetText(unsigned int uHash) const
{
    using namespace ZT_Multiplayer_Neighbours_KillFeed_Local;
    // One hash lives on a page of its own; every other hash is looked up on the menu text page.
    unsigned int const uPage = uHash == kuTeamTagText ? kuTeamTagTextPage : kuMenuTextPage;
    return Tolva_HashedLocalisedText::IsValidString(uPage, uHash) ? Tolva_HashedLocalisedText::GetString(uPage, uHash) : nullptr;
}

// Any value other than ICON_MELEE gets the headshot character.
wchar_t ZT_Multiplayer_Neighbours::GetSpecialIcon(SPECIAL_ICON eIcon) const
{
    return eIcon == ICON_MELEE ? ZT_Multiplayer_GameMessageSystem::GetMeleeCode() : ZT_Multiplayer_GameMessageSystem::GetHeadshotCode();
}

// True means only that the entity was found; the guid is whatever the entity holds. On false,
// ruPlayerGuid keeps its old value.
bool ZT_Multiplayer_Neighbours::GetPlayerOfEntity(unsigned int uEntityGuid, unsigned int& ruPlayerGuid) const
{
    ZT_ClientEntity_PhysicalObject const* const pxEntity = ZT_ClientEntity_PhysicalObject::Find(uEntityGuid);
    if (!pxEntity)
        return false;
    ruPlayerGuid = pxEntity->GetPlayerInfoGuid();
    return true;
}

// Fails only when the player info is not found, and then rxOut is untouched. A player without an
// actor still succeeds with name and team.
bool ZT_Multiplayer_Neighbours::GetKillFeedPlayer(unsigned int uPlayerGuid, KillFeedPlayer& rxOut) const
{
    ZT_ClientEntity_PlayerInfo* const pxInfo = ZT_ClientEntity_PlayerInfo::s_xList.FindEntity(uPlayerGuid, true);
    if (!pxInfo)
        return false;
    rxOut.wszName = pxInfo->GetName();
    rxOut.uTeam = pxInfo->GetMultiplayerTeam();
    ZT_ClientEntity_Actor* const pxActor = ZT_ClientEntity_Actor::FindActor(pxInfo->GetPuppetGuid());
    rxOut.bHasActor = pxActor != nullptr;
    // The position is written only when there is an actor, so bHasActor must be checked before
    // afPosition is read.
    if (pxActor)
    {
        Tolva_Vector_3 const xPosition = pxActor->GetCurrentPosition();
        rxOut.afPosition[0] = xPosition.x;
        rxOut.afPosition[1] = xPosition.y;
        rxOut.afPosition[2] = xPosition.z;
    }
    return true;
}

// Succeeds whenever the item store exists, even for a hash it does not know: such an item counts
// as category 0 and kind 0, and its icon falls back to that category's default. Without a store,
// neither output is written.
bool ZT_Multiplayer_Neighbours::GetKillFeedWeapon(unsigned int uItemHash, wchar_t& rwcIcon, unsigned int& ruKind) const
{
    using namespace ZT_Multiplayer_Neighbours_KillFeed_Local;
    ZT_ItemTypeStore const* const pxStore = ZT_ItemTypeStore::Instance();
    if (!pxStore)
        return false;
    ZT_ActiveType const* const pxType = pxStore->GetActiveType(uItemHash);
    unsigned int uIcon = pxType ? pxType->GetPresentation().m_uImageSmall : 0u;
    unsigned int const uCategory = pxType ? static_cast<unsigned int>(pxType->GetCategory()) : 0u;
    // Kind 1 is tested first, so an item of the explosive category stays 1 whatever its class bits
    // are. Otherwise the mask is 2 | 4 = 6: components of 4 give kind 2, while components of 1
    // match nothing and leave kind 0.
    ruKind = 0;
    if (pxType && uCategory == kuCategoryExplosive)
        ruKind = 1;
    else if (pxType && (pxType->GetComponents() & kuNoDistanceClasses) != 0)
        ruKind = 2;
    // An icon with no tile is replaced by the small image of the category's default item. If there
    // is no default either, the original hash still goes to the character lookup below.
    if (!HasTile(uIcon))
        if (ZT_ItemType const* const pxDefault = pxStore->GetDefaultItemType(static_cast<ZT_EITEMCATEGORY>(uCategory)))
            uIcon = pxDefault->GetPresentation().m_uImageSmall;
    rwcIcon = ZT_Font_System::GetKillFeedIconCharacter(uIcon);
    return true;
}

ZT_Multiplayer_Neighbours::CHAT_CORE_STATE ZT_Multiplayer_Neighbours::GetChatCoreState() const
{
    // The front end is tested first, so it wins whatever state the core reports.
    if (IsInFrontEnd())
        return CHAT_CORE_FRONT_END;
    return ZT_Core::GetGameState() == ZT_Core::GetInGameState() ? CHAT_CORE_IN_GAME : CHAT_CORE_OTHER;
}

bool ZT_Multiplayer_Neighbours::IsEndGameState() const { return ZT_Game::GetGameState() == ZT_Game::GetEndGameState(); }

// Fills the heights of one newline, two newlines and the text itself, in that order. All three use
// the template's rectangle, spacing and scale, so they can be compared with each other. Null text
// or a template that is not found returns false with the array unwritten.
bool ZT_Multiplayer_Neighbours::MeasureChatTemplate(unsigned int uWidget, wchar_t const* wszText, float (&rafHeights)[3]) const
{
    using namespace ZT_Multiplayer_Neighbours_KillFeed_Local;
    Tolva_GUIMenu_Element_Text const* const pxText = wszText ? FindChatTemplateText(uWidget) : nullptr;
    if (!pxText)
        return false;
    // The height calls take no font argument, so the element's font has to be made current before
    // them. An ID of -1 means the element names no font, and the current one is used.
    if (pxText->GetFontID() != -1)
        Tolva_Font_System::SetFont(pxText->GetFontID());
    Tolva_Bounding_Rectangle const xRect = pxText->GetScaledWorldBounds();
    Tolva_Vector_2 const xRatio = Tolva_GUIMenu_TextDraw::DisplayScale(*pxText);
    // The smaller display ratio scales both directions: a font scale of 2.0 with ratios 1.5 and
    // 0.5 gives 1.0.
    float const fScale = pxText->GetFontScale() * std::min(xRatio.x, xRatio.y);
    float const fSpacing = pxText->GetTextLineSpacing();
    rafHeights[0] = Tolva_Font_System::GetHeightOfText(L"\n", &xRect, fSpacing, fScale, 2u);
    rafHeights[1] = Tolva_Font_System::GetHeightOfText(L"\n\n", &xRect, fSpacing, fScale, 2u);
    // The text is measured with flag 0x80 added to the 2 used for the newlines.
    rafHeights[2] = Tolva_Font_System::GetHeightOfText(wszText, &xRect, fSpacing, fScale, 0x82u);
    return true;
}

// A negative index means the hash has no texture; false is then returned and the image being
// populated is left alone.
bool ZT_Multiplayer_Neighbours::ShowTextureImage(unsigned int uTextureHash)
{
    int const iTexture = Tolva_Texture_Management::GetIndexFromHashID(uTextureHash);
    if (iTexture < 0)
        return false;
    Tolva_GUIMenu_Element_Image::ImagePopulationCallback(Tolva_GUIMenu_ImageDesc(iTexture));
    return true;
}

bool ZT_Multiplayer_Neighbours::ShowRankIcon(unsigned int uRank) { return ZT_FrontEnd_Multiplayer::PopulateGUIRankImageWithRankIcon(uRank); }

void ZT_Multiplayer_Neighbours::ShowBlankImage() { ZT_FrontEnd_Multiplayer::PopulateGUIRankImageWithBlank(); }

unsigned int ZT_Multiplayer_Neighbours::GetLocalRank() const
{
    ZT_Multiplayer_LobbyPlayer xLocal;
    // The player data pointer is read only after the lookup succeeds. A failed lookup, missing
    // data and a stored rank of 0 all end up as rank 1, so callers never see 0.
    unsigned int const uRank = GetLocalLobbyPlayer(xLocal) && xLocal.pxPlayerData ? xLocal.pxPlayerData->m_ucRank : 0u;
    return uRank < 1 ? 1u : uRank;
}

void ZT_Multiplayer_Neighbours::OpenTeamChangeConfirmation(void (*pfnExecute)())
{
    ZT_GUIMenu_MessageBox_Confirm::Get().OpenConfirmExecute(pfnExecute, nullptr, 0, false);
}

bool ZT_Multiplayer_Neighbours::CloseTeamChangeConfirmation()
{
    ZT_GUIMenu_MessageBox_Confirm& rxBox = ZT_GUIMenu_MessageBox_Confirm::Get();
    // A box that is not open is not asked to close, and the result is then false; otherwise the
    // result is that of Close.
    return rxBox.IsOpen() && rxBox.Close();
}
