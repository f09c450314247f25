// The front end's default carousel answers: the main menu's list box,
// stored widget 569 of in-game page 33 (looked up when not yet stored); and
// the rewards loading screen's audio update.
#include "Project/Tamber4/Game/Independent/FrontEnd/ZT_FrontEnd_States.h"

#include "Project/Tamber4/Game/Independent/FrontEnd/ZT_FrontEnd_InGame.h"
#include "Tolva/Independent/GUIMenu/Tolva_GUIMenu_ListBox.h"
#include "Tolva/Independent/Sound/Tolva_Audio_Systems_Manager.h"

namespace ZT_FrontEnd_States_MenuAnswers_Local
{
namespace
{
constexpr unsigned int kuCarouselWidget = 569;
constexpr unsigned int kuCarouselPage = 33;
// Sound events and music only.
constexpr unsigned int kuRewardsScreenAudioFlags = 0x9;

Tolva_GUIMenu_Widget_ListBox* CarouselListBox()
{
    return dynamic_cast<Tolva_GUIMenu_Widget_ListBox*>(ZT_FrontEnd_InGame::GetGUIMenuWidget(
        static_cast<STORED_WIDGETS>(kuCarouselWidget), static_cast<GUIMENU_ID>(kuCarouselPage)));
}
} // namespace
} // namespace ZT_FrontEnd_States_MenuAnswers_Local

void ZT_FrontEnd_Neighbours::ClearCarouselAutoScroll()
{
    if (Tolva_GUIMenu_Widget_ListBox* const pxCarousel = ZT_FrontEnd_States_MenuAnswers_Local::CarouselListBox())
        pxCarousel->ClearAutoScrollHold();
}

void ZT_FrontEnd_Neighbours::SelectCarouselEntry0()
{
    // An empty carousel has no entry 0 to select.
    Tolva_GUIMenu_Widget_ListBox* const pxCarousel = ZT_FrontEnd_States_MenuAnswers_Local::CarouselListBox();
    if (pxCarousel && pxCarousel->GetEntryCount() > 0)
        pxCarousel->SetSelectedIndex(0, true);
}

void ZT_FrontEnd_Neighbours::UpdateAudioForRewardsScreen()
{
    Tolva_Audio_Systems_Manager::Update(ZT_FrontEnd_States_MenuAnswers_Local::kuRewardsScreenAudioFlags, false);
}
