#pragma once
// The sample level's in-game pages beyond the HUD and the pause page:
//
//   the map and objectives page (in-game page 5): the full-screen map's
//   widgets, looked up by the in-game front end's stored-widget hashes (the
//   map page element 1, its picture 2, crosshair 3, tooltip 4, vignette 5,
//   the objectives list box 6 on its panel 7, the selection frame 134, the
//   custom objective texture 172, one image per icon the map draws and the
//   widget groups of the player's flashes and an incapacitated player); the
//   map draws its picture, crosshair, tooltip, vignette and icons itself, so
//   those are not drawn by the page; it runs the map's console names on
//   opening, every frame and on closing, and its "BACK" button resumes;
//   the game-over page (0x69E3FCCF): its title, the subtitle the game-over
//   request stored, and "QUIT", which asks whether to leave the level.
//
// The touch samples write both pages with the pause page (their titles and
// buttons); the functions here add what is their own.
//
// Threads: the builder's main thread.
class Tolva_GUIMenu_Menu_Page;

namespace Tamber4_InGamePageSamples
{
// The map page's id (in-game page 5's hash).
unsigned int MapPage();
// The map page's widgets and commands.
void DressMapPage(Tolva_GUIMenu_Menu_Page& rxPage);
// The game-over page's subtitle and its closing command.
void DressGameOverPage(Tolva_GUIMenu_Menu_Page& rxPage);
// Loads the sample level's pages: they hold what the map and the game-over
// page look up; answers the number of failures.
int Check();
} // namespace Tamber4_InGamePageSamples
