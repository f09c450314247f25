#pragma once
// Menu page records of any version, field by field, for tests and fuzz
// seeds.
#include "Tests/Tolva/Independent/GUIMenu/Tolva_TestMenuRecords.h"
#include "Tolva/Independent/GUIMenu/Tolva_GUIMenu_Root.h"

namespace Tolva_TestPageRecords
{
using namespace Tolva_TestMenuRecords;

inline void Bool(Tolva_Chunk_Stream& rxOut, bool b) { rxOut << static_cast<unsigned char>(b ? 1 : 0); }

// A command list as page records of version v store it: one command record
// before v17, a counted list (two commands) from v17.
inline void Commands(Tolva_Chunk_Stream& rxOut, unsigned int v, char const* szName)
{
    if (v < 17)
        return Command(rxOut, szName);
    rxOut << 2u << 2u;
    Command(rxOut, szName);
    Command(rxOut, "Menu.Second");
}

struct Stored
{
    unsigned int uFlags = 0x202;
    float fVirtualW = 800.0f, fVirtualH = 600.0f;
    unsigned int uStartupCount = 2;     // v >= 15
    unsigned int uLayerCount = 2;       // v >= 12: ids 0 (ignored) and 0x1A
};

// A page of version v, 640 x 528, with startup widget 0x51 (and 0x52 from
// v15), render priority 60, clear colour (1, 0, 0, 1), guided group 3.
inline Bytes PageRecord(unsigned int v, Stored const& rxStored = Stored())
{
    return Written([v, &rxStored](Tolva_Chunk_Stream& rxOut) {
        Tolva_GUIMenu_Root xCommon(1);
        xCommon.SetUnscaledLocalBounds(Tolva_Bounding_Rectangle(0.0f, 0.0f, 640.0f, 528.0f));
        xCommon.SetID(0x9A6E);
        xCommon.WriteToChunkStream(rxOut, "Page");
        if (v <= 7)
            rxOut << 640.0f << 528.0f;
        rxOut << 0u; // no children
        if (v <= 14)
            rxOut << 0x51u;
        else
        {
            rxOut << rxStored.uStartupCount;
            if (rxStored.uStartupCount == 2)
                rxOut << 0x51u << 0x52u;
        }
        if (v >= 1)
            Text(rxOut, "tool note");
        if (v >= 2 && v <= 6)
            rxOut << 7;
        if (v >= 3)
        {
            Commands(rxOut, v, "Menu.Init");
            Commands(rxOut, v, "Menu.DeInit");
        }
        if (v == 4 || v == 5)
            rxOut << rxStored.uFlags;
        if (v >= 6)
            Commands(rxOut, v, "Menu.Update");
        if (v >= 6 && v <= 12)
            rxOut << rxStored.uFlags;
        if (v >= 10 && v <= 12)
            rxOut << rxStored.fVirtualW << rxStored.fVirtualH;
        if (v >= 13)
        {
            Commands(rxOut, v, "Menu.Back");
            rxOut << rxStored.uFlags << rxStored.fVirtualW << rxStored.fVirtualH;
        }
        if (v >= 12)
        {
            Bool(rxOut, false);
            rxOut << 60 << rxStored.uLayerCount;
            if (rxStored.uLayerCount == 2)
                rxOut << 0u << 0x1Au;
        }
        if (v >= 14)
        {
            Bool(rxOut, true);
            rxOut << 1.0f << 0.0f << 0.0f << 1.0f;
        }
        if (v >= 16)
            rxOut << 3;
    });
}

} // namespace Tolva_TestPageRecords
