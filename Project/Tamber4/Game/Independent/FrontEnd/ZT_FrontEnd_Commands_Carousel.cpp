// The main menu carousel's entry icons.
#include "Project/Tamber4/Game/Independent/FrontEnd/ZT_FrontEnd_Commands_Neighbours.h"

#include "Tolva/Independent/GUIMenu/Tolva_GUIMenu_Image.h"
#include "Tolva/Independent/Rendering/Tolva_TiledTextureManagement.h"

// A zero hash, or one with no tile, skips the callback, so xTile is used only after the lookup has
// filled it.
void ZT_FrontEnd_Commands_Neighbours::SetCarouselEntryIcon(unsigned int uIcon)
{
    Tolva_TiledTextureInfo xTile;
    if (uIcon != 0 && Tolva_TiledTextureManagement::GetTileInfoByHash(uIcon, xTile))
        Tolva_GUIMenu_Element_Image::ImagePopulationCallback(Tolva_GUIMenu_ImageDesc(xTile));
}
