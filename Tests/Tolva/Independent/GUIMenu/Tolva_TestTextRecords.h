#pragma once
// Text and status text records for tests and fuzz seeds, written field by
// field as the authoring tools of each version stored them.
#include "Tests/Tolva/Independent/GUIMenu/Tolva_TestMenuRecords.h"
#include "Tolva/Independent/Core/Tolva_Hash.h"
#include "Tolva/Independent/GUIMenu/Tolva_GUIMenu_StatusText.h"

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace Tolva_TestMenuRecords
{
struct OldText
{
    unsigned int v = 20;
    std::wstring xText;
    unsigned int uStoredLength = 0xFFFFFFFFu; // v4-5: the length word (else the text's)
    unsigned int uFlags = 0;
    unsigned int uTextID = 0;
    std::vector<std::pair<unsigned int, unsigned int>> axTags;
    unsigned int uTagCount = 0xFFFFFFFFu; // the count word (else the pairs')
};

// A text record as the authoring tool of version v stored it: font
// "\fonts\Plain", scale 2, scroll speed 3, pause 4, line spacing 1.5,
// offsets (5, 6), rotation 0.25, spacing 1, print switch on, scroll flags 0x11.
inline Bytes OldTextRecord(OldText const& rx)
{
    return Written([&](Tolva_Chunk_Stream& rxOut) {
        Bytes const xCommon = CommonRecord(33);
        rxOut.Write(static_cast<unsigned int>(xCommon.size()), xCommon.data());
        rxOut << 6u << false << true;
        unsigned int const v = rx.v;
        if (v <= 3)
            Tolva_TestMenuRecords::Text(rxOut, std::string(rx.xText.begin(), rx.xText.end()).c_str());
        else if (v <= 5)
        {
            rxOut << (rx.uStoredLength != 0xFFFFFFFFu ? rx.uStoredLength : static_cast<unsigned int>(rx.xText.size()));
            for (wchar_t wc : rx.xText)
                rxOut << static_cast<uint16_t>(wc);
        }
        else
            rxOut << 0x0033155Fu;
        if (v >= 2)
            rxOut << rx.uTextID;
        if (v <= 7)
            Tolva_TestMenuRecords::Text(rxOut, "\\fonts\\Plain");
        else
            rxOut << Tolva_GetHashID("\\fonts\\Plain");
        if (v >= 1)
            rxOut << 2.0f;
        if (v >= 3)
            rxOut << rx.uFlags;
        if (v >= 5)
            rxOut << 3.0f;
        if (v >= 19)
            rxOut << 4.0f;
        if (v >= 7)
            rxOut << 1.5f;
        if (v >= 10)
            rxOut << 5.0f << 6.0f;
        rxOut << 0u; // children
        if (v >= 11)
            rxOut << false;
        if (v >= 12)
            rxOut << false;
        if (v >= 13)
            rxOut << 0.25f;
        if (v >= 14)
            rxOut << 1.0f;
        if (v >= 16)
            rxOut << true;
        if (v >= 17)
            rxOut << 0x11u;
        if (v >= 18)
        {
            rxOut << (rx.uTagCount != 0xFFFFFFFFu ? rx.uTagCount : static_cast<unsigned int>(rx.axTags.size()));
            for (auto const& rxTag : rx.axTags)
                rxOut << rxTag.first << rxTag.second;
        }
    });
}

// A record of version v: font "\fonts\Plain", scale 1, flags 0, the
// variable "Test.Level" and the entries (condition, compare value, text id).
inline Bytes OldStatusTextRecord(unsigned int v, std::vector<Tolva_GUIMenu_Element_StatusText::Entry> const& rxEntries, unsigned int uCount = 0xFFFFFFFFu)
{
    return Written([&](Tolva_Chunk_Stream& rxOut) {
        Bytes const xCommon = CommonRecord(33);
        rxOut.Write(static_cast<unsigned int>(xCommon.size()), xCommon.data());
        rxOut << 6u << false << true;
        if (v <= 1)
            Text(rxOut, "\\fonts\\Plain");
        else
            rxOut << Tolva_GetHashID("\\fonts\\Plain");
        rxOut << 1.0f << 0u << 0u;
        Text(rxOut, "Test.Level");
        rxOut << (uCount != 0xFFFFFFFFu ? uCount : static_cast<unsigned int>(rxEntries.size()));
        for (Tolva_GUIMenu_Element_StatusText::Entry const& rxEntry : rxEntries)
        {
            rxOut << rxEntry.uCondition << rxEntry.iCompareValue;
            if (v >= 1)
                rxOut << rxEntry.uPageHash;
            rxOut << rxEntry.uTextID << 1.0f << 0.5f << 0.25f << 1.0f;
        }
        rxOut << 0u; // children
        if (v >= 3)
            rxOut << false;
        if (v >= 4)
            rxOut << false;
    });
}

} // namespace Tolva_TestMenuRecords
