#pragma once
// The pages a finger walks from the title to a mission and back, each a
// 1,280 x 720 page resized to the screen, its texts on a text page written
// beside it:
//
//   the title (0x42F0E8A4) and the main menu (0x45EB29D6) of
//   tamber4_frontend_core_samples get their texts on kszTitleTextPage and
//   kszMenuTextPage; the main menu's "SINGLE PLAYER" button chooses single
//   player and opens
//   the single-player page (0x03C2F034): the campaign page's commands; its
//   "MISSION SELECT" button goes on to
//   the mission-select page (0xB85EF44C): "SAMPLE LEVEL" chooses the level
//   list's first mission and opens
//   the loadout page (0x71CA9D62): "EQUIP LOADOUT" hands the preset being
//   edited to the game, "START MISSION" runs the game core's start command;
//   in the level (WriteLevelPages):
//   the pause page (0xFA612831): "RESUME" resumes the game, "QUIT" asks
//   whether to leave the level (the message box's "YES" leaves it);
//   the map page's "BACK" resumes, the game-over page's "QUIT" asks as the
//   pause page's does (the pages' own content: tamber4_ingame_page_samples).
//
// A page fills the menus' 1,920 x 1,080 viewport; the touch view's pixels
// (three a point) are read as viewport units, so a finger presses a button
// at ButtonCentre's point.
//
// Threads: the builder's main thread.
#include <string>

class Tolva_Chunk_Stream;
class Tolva_GUIMenu_Menu_Page;

namespace Tamber4_FrontEndTouchSamples
{
constexpr char const* kszTitleTextPage = "FrontEndTitleText";
constexpr char const* kszMenuTextPage = "FrontEndMenuText";
constexpr char const* kszLevelTextPage = "InGameMenuText";
constexpr unsigned int kuSinglePlayerPage = 0x03C2F034u;
constexpr unsigned int kuMissionSelectPage = 0xB85EF44Cu;
constexpr unsigned int kuLoadoutPage = 0x71CA9D62u;
constexpr unsigned int kuPausePage = 0xFA612831u;
constexpr unsigned int kuMapPage = 0x5D5E44BAu;
constexpr unsigned int kuGameOverPage = 0x69E3FCCFu;
// The page's size, the viewport's and the touch view's pixels a point.
constexpr float kfPageWidth = 1280.0f;
constexpr float kfPageHeight = 720.0f;
constexpr float kfViewportWidth = 1920.0f;
constexpr float kfViewportHeight = 1080.0f;
constexpr float kfPixelsPerPoint = 3.0f;

// The point a finger presses to hit the button of a row (0 the upper, 1
// the lower).
struct ButtonPoint
{
    float fX;
    float fY;
};
ButtonPoint ButtonCentre(unsigned int uRow);

// The title's and the main menu's texts, and the main menu's button; the
// page's text element is named szName + "Text".
void Dress(Tolva_GUIMenu_Menu_Page& rxPage, char const* szName);
// The title's text page (into "GUIMenu\Title.gui").
void WriteTitleTexts(Tolva_Chunk_Stream& rxOut);
// The single-player, mission-select and loadout pages and the menus' text
// page (into "GUIMenu\Frontend.gui").
void WriteMenuPages(Tolva_Chunk_Stream& rxOut);
// The pause, map and game-over pages and their text page (into the level).
void WriteLevelPages(Tolva_Chunk_Stream& rxOut);
// The number of failures of the read-back of the front end's buttons and
// their commands (Title.gui and Frontend.gui loaded).
int CheckMenuPages();
} // namespace Tamber4_FrontEndTouchSamples
