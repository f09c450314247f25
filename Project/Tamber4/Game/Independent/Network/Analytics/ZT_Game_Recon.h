#pragma once
// ZT_Game_Recon: the game's fields of the analytics level reports (start,
// update, end), handed to Tolva_Recon_Base by the level-play states.
// Placeholder until the game's analytics vocabulary is built: the reports
// name no field of the caller's, so the fillers add none yet.
//
// Threads: main thread only.
class Tolva_Recon_Report;

class ZT_Game_Recon
{
public:
    static void FillLevelStart(Tolva_Recon_Report&) {}
    static void FillLevelUpdate(Tolva_Recon_Report&) {}
    static void FillLevelEnd(Tolva_Recon_Report&) {}
};
