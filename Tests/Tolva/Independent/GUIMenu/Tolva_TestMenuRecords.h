#pragma once
// Menu records for tests and fuzz seeds, written field by field as older
// authoring tools stored them.
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Memory_Stream.h"
#include "Tolva/Independent/Core/Tolva_String.h"

#include <functional>
#include <vector>

namespace Tolva_TestMenuRecords
{
using Bytes = std::vector<unsigned char>;

inline Bytes Written(std::function<void(Tolva_Chunk_Stream&)> const& fnWrite)
{
    Tolva_Chunk_Memory_Stream xOut(256u);
    fnWrite(xOut);
    unsigned char const* pBytes = static_cast<unsigned char const*>(xOut.GetBuffer());
    return Bytes(pBytes, pBytes + xOut.GetPosition());
}

inline void Text(Tolva_Chunk_Stream& rxOut, char const* szText) { rxOut.WriteString(Tolva_String(szText)); }
inline void EmptyConditions(Tolva_Chunk_Stream& rxOut) { rxOut << 0u << 0u << 0u; }
inline void Command(Tolva_Chunk_Stream& rxOut, char const* szName)
{
    rxOut << 0u;
    Text(rxOut, szName);
    Text(rxOut, "");
}

// A common record of version r as the authoring tool stored it: flags
// 0x20, translucency 13, old anchoring bits 0x5, anchoring (1, 2), pivot
// (0.5, 0.25), scaling word 0x1FF, container word 0, a population command
// "Menu.Fill" and, as visibility, the command "Menu.Show" (r 24 to 30) or a
// condition on the variable "Menu.Shown", indices 7 and 9, page-turn scale
// 2, input order 4, muted.
inline Bytes CommonRecord(unsigned int r)
{
    return Written([r](Tolva_Chunk_Stream& rxOut) {
        rxOut << r;
        Text(rxOut, "Object");
        rxOut << 0.5f << 0.5f << 0.5f << 1.0f;
        if (r >= 20)
            rxOut << 10.0f << 30.0f << 20.0f << 60.0f;
        else
            rxOut << 10.0f << 20.0f << 0.0f;
        rxOut << 0x77u << (r <= 14 ? 0x8020u : 0x20u);
        if (r == 0)
            rxOut << 0 << 0u;
        if (r >= 1 && r <= 22)
            rxOut << 1u << 5 << 6u; // one old pair
        rxOut << 13u;
        unsigned int const auWords[] = {0, 0, 2, 4, 6, 6, 6, 6, 6, 4};
        for (unsigned int u = 0; u < (r < 10 ? auWords[r] : r <= 21 ? 4u : 2u); ++u)
            rxOut << 0u;
        if (r >= 5 && r <= 9)
        {
            rxOut << 0u << 0u; // a condition naming nothing: dropped
            Text(rxOut, "");
            Text(rxOut, "");
            rxOut << 0u;
        }
        if (r >= 22)
            rxOut << 3 << 'a' << 'b' << 'c';
        if (r >= 33)
            rxOut << 0u << 0u;
        if (r >= 10)
            EmptyConditions(rxOut);
        if (r >= 6)
            r <= 17 ? (void)(rxOut << 0x100u) : (void)(rxOut << static_cast<unsigned char>(0));
        if (r >= 8)
            r <= 17 ? (void)(rxOut << 0x100u) : (void)(rxOut << static_cast<unsigned char>(0));
        if (r == 12)
        {
            Text(rxOut, "tool");
            Text(rxOut, "tool");
        }
        if (r >= 13)
        {
            rxOut << 1u << 0u;
            Text(rxOut, "a");
            Text(rxOut, "b");
            Text(rxOut, "c");
        }
        if (r == 14)
            rxOut << 0u << 0x5u;
        if (r >= 15)
            rxOut << 1u << 2u << 0.5f << 0.25f;
        if (r >= 16)
            r <= 22 ? (void)(rxOut << 0x1FFu) : (void)(rxOut << static_cast<unsigned char>(0x3F));
        if (r >= 19)
            rxOut << 0u;
        if (r >= 21)
            rxOut << false;
        if (r >= 24)
        {
            rxOut << true;
            Command(rxOut, "Menu.Fill");
            if (r <= 30)
                Command(rxOut, "Menu.Show");
            else
            {
                rxOut << 0u << 0u;
                Text(rxOut, "Menu.Shown");
                Text(rxOut, "0");
                rxOut << 6u;
            }
            rxOut << 7u << 9u;
        }
        if (r >= 27)
            rxOut << 2.0f << true;
        if (r >= 32)
            rxOut << true;
        if (r >= 29)
            rxOut << 4;
        if (r >= 30)
            rxOut << true;
    });
}
} // namespace Tolva_TestMenuRecords
