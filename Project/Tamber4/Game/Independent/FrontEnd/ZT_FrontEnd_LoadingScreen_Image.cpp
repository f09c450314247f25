// The loading page's background: the base mission's loading image.
#include "Project/Tamber4/Game/Independent/FrontEnd/ZT_FrontEnd_Hints.h"

#include "Project/Tamber4/Game/Independent/Levels/ZT_Levels.h"
#include "Tolva/Independent/GUIMenu/Tolva_GUIMenu_Image.h"

// Gets the loading image index from the base mission's blueprint wrapper, and passes a chosen
// index unchanged to the GUI image element's population callback.
int ZT_FrontEnd_LoadingScreen_Neighbours::GetLoadingImageIndex() const { return ZT_Levels_BP_Wrapper(GetBaseMission()).GetLoadingImageIndex(); }

void ZT_FrontEnd_LoadingScreen_Neighbours::SetLoadingImage(int iIndex)
{
    Tolva_GUIMenu_Element_Image::ImagePopulationCallback(Tolva_GUIMenu_ImageDesc(iIndex));
}
