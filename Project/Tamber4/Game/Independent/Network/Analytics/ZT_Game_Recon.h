#pragma once
// ZT_Game_Recon: the game's fields of the analytics level reports (start,
// update, end), handed to Tolva_Recon_Base by the level-play states.
// The level reports carry the session layer's fields; the game names none
// of its own for them yet, so the fillers add none.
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
