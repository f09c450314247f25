// The front-end commands' default neighbours on this platform: the game
// service's achievements and leaderboards views.
#include "Project/Tamber4/Game/Independent/FrontEnd/ZT_FrontEnd_Commands_Neighbours.h"

#include "Tolva/Apple/Backend/Tolva_Apple_GameCenter.h"

void ZT_FrontEnd_Commands_Neighbours::ShowAchievements() { ShowAchievements_ObjC(); }

void ZT_FrontEnd_Commands_Neighbours::ShowLeaderboards() { ShowLeaderboards_ObjC(); }
