#pragma once
// Tolva_Texture_Management: managed textures. Life-cycle entry points only; the system itself is still to be built here.

class Tolva_Texture_Management
{
public:
    static void Initialise() {}
    static void Reset() {}
    static void Shutdown() {}
};
