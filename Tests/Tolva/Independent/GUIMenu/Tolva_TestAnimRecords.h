#pragma once
// Animation element and video element records as authoring tools stored
// them, for tests and fuzz seeds.
#include "Tests/Tolva/Independent/GUIMenu/Tolva_TestMenuRecords.h"
#include "Tolva/Independent/GUIMenu/Tolva_GUIMenu_Element_Base.h"

namespace Tolva_TestAnimRecords
{
// An animation record of version v after its element record: skin uSkin,
// animation 0xA1, flags 3, field of view 0.8 / 2, camera (1, 2, 3), start
// orientation (0.1, 0.5, 0.2), model position (4, 5, 6), camera orientation
// (0.3, 0.4, 0.6), turn rates (1, 2, 3), both switches on, each as far as v
// stores it.
inline Tolva_TestMenuRecords::Bytes AnimRecord(unsigned int v, unsigned int uSkin)
{
    using namespace Tolva_TestMenuRecords;
    return Written([v, uSkin](Tolva_Chunk_Stream& rxOut) {
        Tolva_GUIMenu_Element_Base(1004).WriteToChunkStream(rxOut, "Anim");
        rxOut << uSkin;
        if (v >= 1 || uSkin != 0)
            rxOut << 0xA1u << 3;
        rxOut << 0.8f << 2.0f << 1.0f << 2.0f << 3.0f << 0.1f << 0.5f << 0.2f;
        if (v >= 5)
            rxOut << 4.0f << 5.0f << 6.0f << 0.3f << 0.4f << 0.6f;
        if (v >= 2)
            rxOut << 1.0f << 2.0f << 3.0f;
        if (v >= 3)
            rxOut << static_cast<unsigned char>(0);
        if (v >= 4)
            rxOut << static_cast<unsigned char>(1) << static_cast<unsigned char>(1);
        rxOut << 0u;
    });
}

// A video element record of version v after its element record: UVs (0.25,
// 0.5)-(0.75, 1), target "\GUI\MenuVideo.dds", rotation 0.5, the movie,
// track 2, sound off, looped, flag 4, mixer channel 0x77, no children.
inline Tolva_TestMenuRecords::Bytes FMVRecord(unsigned int v, char const* szMovie = "Menu")
{
    using namespace Tolva_TestMenuRecords;
    return Written([v, szMovie](Tolva_Chunk_Stream& rxOut) {
        Tolva_GUIMenu_Element_Base(1006).WriteToChunkStream(rxOut, "Video");
        rxOut << 0.25f << 0.5f << 0.75f << 1.0f << 0xDEADu;
        Text(rxOut, "\\GUI\\MenuVideo.dds");
        rxOut << 0.5f;
        Text(rxOut, szMovie);
        rxOut << 2u << static_cast<unsigned char>(0) << static_cast<unsigned char>(1);
        if (v >= 1)
            rxOut << static_cast<unsigned char>(1);
        if (v >= 2)
            rxOut << 0x77u;
        rxOut << 0u;
    });
}
} // namespace Tolva_TestAnimRecords
