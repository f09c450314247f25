// The binocular page's crosshair and the scope's reticle image.
#include "Project/Tamber4/Game/Independent/HUD/ZT_HUD_ScopePages.h"

#include "Tolva/Independent/Blueprint/Tolva_Blueprint.h"
#include "Tolva/Independent/Blueprint/Tolva_Blueprint_System.h"
#include "Tolva/Independent/GUIMenu/Tolva_GUIMenu_Image.h"
#include "Tolva/Independent/GUIMenu/Tolva_GUIMenu_Root.h"
#include "Tolva/Independent/GUIMenu/Tolva_GUIMenu_System.h"
#include "Tolva/Independent/Interface/Tolva_CommandConsole.h"
#include "Tolva/Independent/Rendering/Tolva_TiledTextureManagement.h"

namespace ZT_HUD_ScopePages_ReticleLocal
{
namespace
{
// Both hashes go together: the menu page is searched for by the first and the crosshair element on
// that page by the second.
constexpr unsigned int kuBinocularsPage = 0x075887E3u;
constexpr unsigned int kuCrosshair = 0x71F5CA4Eu;
// The stored loadouts' reticle: a blueprint of this type names its tile.
constexpr unsigned int kuReticleType = 0xED03CABFu;
// Parameter of the reticle blueprint that holds the hash of its tile; zero counts as no tile.
constexpr unsigned int kuReticleTileParam = 0x0D849559u;

// A help request prints the description and draws nothing.
bool ReticleRender(bool bHelp)
{
    if (bHelp)
        Tolva_CommandConsole::Printf("%s", "Renders the binoculars crosshair gui element");
    else
        ZT_HUD_Binoculars::RenderReticle();
    return true;
}

// A call without an argument is answered like a help request. Otherwise the image goes to the GUI
// through the image element's population callback, and nothing is printed.
bool ReticleScopeTexture(int, bool bNoArgument, bool bHelp)
{
    if (bNoArgument || bHelp)
    {
        Tolva_CommandConsole::Printf("%s", "Returns the image of the reticle for stored loadouts.");
        return true;
    }
    // The stored loadouts name no reticle blueprint yet (hash 0): no image.
    Tolva_Blueprint const* const pxReticle = Tolva_Blueprint_System::GetBlueprintByHashID(kuReticleType, 0);
    // A missing blueprint and a missing parameter both end as tile 0, so one test below covers
    // them.
    unsigned int const uTile = pxReticle ? pxReticle->GetParameterAsHash(kuReticleTileParam, 0) : 0;
    Tolva_TiledTextureInfo xTile;
    // The zero test comes first, so hash 0 never reaches the tile lookup, and xTile is read only
    // after that lookup has succeeded.
    if (uTile != 0 && Tolva_TiledTextureManagement::GetTileInfoByHash(uTile, xTile))
        Tolva_GUIMenu_Element_Image::ImagePopulationCallback(Tolva_GUIMenu_ImageDesc(xTile));
    return true;
}
} // namespace
} // namespace ZT_HUD_ScopePages_ReticleLocal

void ZT_HUD_Binoculars::RenderReticle()
{
    using namespace ZT_HUD_ScopePages_ReticleLocal;
    // The element is looked up afresh on each call, so no pointer is held between frames. When it
    // is not found, nothing is drawn.
    Tolva_GUIMenu_Root* const pxCrosshair = Tolva_GUIMenu_System::FindRootObjectOnMenuPage(kuBinocularsPage, kuCrosshair);
    if (!pxCrosshair)
        return;
    // Drawn where it stands: no offset from the page's layout.
    Tolva_Vector_2 const xOffset(0.0f, 0.0f);
    pxCrosshair->Translate(xOffset);
    pxCrosshair->Render(0);
    // Takes the shift back so that repeated draws do not add up: an offset of (10, 0) would
    // otherwise move the crosshair 10 further on every call.
    pxCrosshair->Translate(Tolva_Vector_2(-xOffset.x, -xOffset.y));
}

void ZT_HUD_Binoculars::AddReticleCommands()
{
    Tolva_CommandConsole::AddCmd(L"ZT.HUD.Binoculars.RenderReticle", &ZT_HUD_ScopePages_ReticleLocal::ReticleRender);
}

void ZT_HUD_Scope::AddReticleTextureCommand()
{
    Tolva_CommandConsole::AddCmd(L"ZT.HUD.Scope.Populate.ScopeTexture", &ZT_HUD_ScopePages_ReticleLocal::ReticleScopeTexture);
}
