#pragma once
// Image records of each version as authoring tools stored them, for tests
// and fuzz seeds, and an animator sequence that holds one value.
#include "Tests/Tolva/Independent/GUIMenu/Tolva_TestMenuRecords.h"
#include "Tolva/Independent/GUIMenu/Tolva_GUIMenu_Animator_Sequence.h"
#include "Tolva/Independent/GUIMenu/Tolva_GUIMenu_Element_Base.h"

#include <cstring>

namespace Tolva_TestImageRecords
{
// An image record of version v after its element record: UVs (0.25, 0.5)-
// (0.75, 1), both switches on, texture "\GUI\Record.dds", tile 0x7117,
// rotation 0.5, corners 0x11223344 and no children, each as far as v
// stores it.
inline Tolva_TestMenuRecords::Bytes ImageRecord(unsigned int v)
{
    using namespace Tolva_TestMenuRecords;
    return Written([v](Tolva_Chunk_Stream& rxOut) {
        Tolva_GUIMenu_Element_Base(1001).WriteToChunkStream(rxOut, "Image");
        rxOut << 0.25f << 0.5f << 0.75f << 1.0f;
        if (v >= 5)
            rxOut << static_cast<unsigned char>(1);
        if (v >= 6)
            rxOut << static_cast<unsigned char>(2);
        rxOut << 0xDEADu;
        Text(rxOut, "\\GUI\\Record.dds");
        if (v >= 1)
            rxOut << 0x7117u;
        if (v >= 1 && v <= 4)
            Text(rxOut, "discarded");
        if (v >= 2)
            rxOut << 0.5f;
        if (v >= 4)
            rxOut << 0x11223344u << 0x11223344u << 0x11223344u << 0x11223344u;
        rxOut << 0u;
    });
}

// A sequence of a modify type whose float value stays at fValue, played
// from "Enter Default State" (event 3).
inline Tolva_GUIMenu_Animator_Sequence ConstantSequence(unsigned int uModifyType, float fValue)
{
    Tolva_GUIMenu_Animator_Sequence xSequence(uModifyType);
    xSequence.m_uModifyType = uModifyType;
    xSequence.m_iDataType = 1;
    xSequence.m_xKeyTimes = {0.0f, 1.0f};
    float const afValues[2] = {fValue, fValue};
    xSequence.m_xKeyValues.resize(sizeof afValues);
    std::memcpy(xSequence.m_xKeyValues.data(), afValues, sizeof afValues);
    xSequence.m_fLength = 1.0f;
    xSequence.m_xTriggers.AllocateTriggers(1);
    xSequence.m_xTriggers.m_axTriggers[0].SetEvent(3);
    xSequence.m_xTriggers.m_axTriggers[0].m_uActions = 0x1;
    return xSequence;
}
} // namespace Tolva_TestImageRecords
