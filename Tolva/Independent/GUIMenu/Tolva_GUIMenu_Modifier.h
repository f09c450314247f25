#pragma once
// Tolva_GUIMenu_Modifier: a fixed override of one property of a menu object
// (its modify type) with a typed value, applying in the render states of its
// state mask while its conditions hold. This holds the record; applying
// modifiers when drawing is the element types' and is still to be built
// (see the placeholder table).
//
// Record (newest version 4): u32 version; [v4: a string, discarded]; [v1+:
// conditions]; u32 state mask; u32 modify type; u32 data type; the value:
// 1 u32, 2 i32, 3 f32, 4 four f32, 5 two f32 (v0, v1: a third, discarded),
// 6 u32 n then n 2-byte characters, 7 u32 n then n bytes, 8 four f32, 9 a
// texture name (string, 255 characters kept), 10 u32 page, u32 id; other
// data types no value. Versions 0 to 2 of modify type 10 store one u32 id:
// the value becomes data type 10 with page 0.
//
// Threads: the thread that loads archives; the main thread afterwards.
#include "Tolva/Independent/GUIMenu/Tolva_GUIMenu_ConditionVar.h"

#include <string>
#include <vector>

class Tolva_GUIMenu_Modifier
{
public:
    static constexpr unsigned int kuNewestVersion = 4;
    static constexpr unsigned int kuModifyTypeTextPageAndID = 10;
    static constexpr unsigned int kuDataTypeTextPageAndID = 10;

    // False for a version above 4, a length past the bytes left or a record
    // cut short.
    bool ReadFromChunkStream(Tolva_RecordReader& rxIn);
    void WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const;

    Tolva_GUIMenu_ConditionVarManager m_xConditions;
    unsigned int m_uStateMask = 2;
    unsigned int m_uModifyType = 0;
    unsigned int m_uDataType = 0;
    std::vector<unsigned char> m_xValue; // as stored (texts: the length word first)
    std::string m_xTextureName;          // data type 9
};
