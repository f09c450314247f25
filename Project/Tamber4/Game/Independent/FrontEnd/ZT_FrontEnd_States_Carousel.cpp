// The front end's default carousel answers: the main menu's list box,
// stored widget 569 of in-game page 33 (looked up when not yet stored).
#include "Project/Tamber4/Game/Independent/FrontEnd/ZT_FrontEnd_States.h"

#include "Project/Tamber4/Game/Independent/FrontEnd/ZT_FrontEnd_InGame.h"
#include "Tolva/Independent/GUIMenu/Tolva_GUIMenu_ListBox.h"

namespace ZT_FrontEnd_States_Carousel_Local
{
namespace
{
constexpr unsigned int kuCarouselWidget = 569;
constexpr unsigned int kuCarouselPage = 33;

Tolva_GUIMenu_Widget_ListBox* CarouselListBox()
{
    return dynamic_cast<Tolva_GUIMenu_Widget_ListBox*>(ZT_FrontEnd_InGame::GetGUIMenuWidget(
        static_cast<STORED_WIDGETS>(kuCarouselWidget), static_cast<GUIMENU_ID>(kuCarouselPage)));
}
} // namespace
} // namespace ZT_FrontEnd_States_Carousel_Local

void ZT_FrontEnd_Neighbours::ClearCarouselAutoScroll()
{
    if (Tolva_GUIMenu_Widget_ListBox* const pxCarousel = ZT_FrontEnd_States_Carousel_Local::CarouselListBox())
        pxCarousel->ClearAutoScrollHold();
}

void ZT_FrontEnd_Neighbours::SelectCarouselEntry0()
{
    // An empty carousel has no entry 0 to select.
    Tolva_GUIMenu_Widget_ListBox* const pxCarousel = ZT_FrontEnd_States_Carousel_Local::CarouselListBox();
    if (pxCarousel && pxCarousel->GetEntryCount() > 0)
        pxCarousel->SetSelectedIndex(0, true);
}
