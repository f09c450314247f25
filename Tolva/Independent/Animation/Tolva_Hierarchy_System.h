#pragma once
// Tolva_Hierarchy_System: the game's part in making skins.
//
// Threads: the thread that loads archives.
class Tolva_Hierarchy_Skin;

class Tolva_Hierarchy_System
{
public:
    // Game hook: a new, empty skin for the skin loader to fill (null when
    // memory ran out).
    static Tolva_Hierarchy_Skin* Project_AllocateSkin();
};
