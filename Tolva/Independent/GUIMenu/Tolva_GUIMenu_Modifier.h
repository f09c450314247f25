#pragma once
// Tolva_GUIMenu_Modifier: a fixed override of one property of a menu object
// (its modify type) with a typed value, applying in the render states of its
// state mask while its conditions hold. The object refreshes its modifiers
// on each update (UpdateCachedData); the element types apply the active
// ones whose state mask meets their render state, in array order, when they
// draw (an offset adds, a factor multiplies, a value replaces).
//
// The value is kept as the record stores it (m_xValue). The typed getters
// answer a neutral value (zero, an empty text, texture -1) when the stored
// data type is not theirs or the value is short, so a damaged or odd record
// never reads past its storage.
//
// Record (newest version 4): u32 version; [v4: a string, discarded]; [v1+:
// conditions]; u32 state mask; u32 modify type; u32 data type; the value:
// 1 u32, 2 i32, 3 f32, 4 four f32, 5 two f32 (v0, v1: a third, discarded),
// 6 u32 n then n 2-byte characters, 7 u32 n then n bytes, 8 four f32, 9 a
// texture name (string, 255 characters kept; the texture is added at once
// and its index kept, -1 for no name), 10 u32 page, u32 id; other
// data types no value. Versions 0 to 2 of modify type 10 store one u32 id:
// the value becomes data type 10 with page 0.
//
// Threads: the thread that loads archives; the main thread afterwards.
#include "Tolva/Independent/Core/Tolva_Colour.h"
#include "Tolva/Independent/Core/Tolva_Vector.h"
#include "Tolva/Independent/GUIMenu/Tolva_GUIMenu_ConditionVar.h"
#include "Tolva/Independent/GUIMenu/Tolva_GUIMenu_UV_Set.h"

#include <string>
#include <vector>

// A text of the localised text table; page 0 is the element's own page.
struct Tolva_GUIMenu_TextPageAndID
{
    unsigned int uPage = 0;
    unsigned int uID = 0;
};

// What a modifier changes (the types animators share change the same
// property).
enum TOLVA_GUIMENU_MODIFY_TYPE : unsigned int
{
    TOLVA_GUIMENU_MODIFY_POSITION_OFFSET = 1,
    TOLVA_GUIMENU_MODIFY_COLOUR = 2,
    TOLVA_GUIMENU_MODIFY_TRANSLUCENCY = 3,
    TOLVA_GUIMENU_MODIFY_WIDTH = 4,
    TOLVA_GUIMENU_MODIFY_HEIGHT = 5,
    TOLVA_GUIMENU_MODIFY_TEXT = 6,
    TOLVA_GUIMENU_MODIFY_TEXT_X_OFFSET = 7,
    TOLVA_GUIMENU_MODIFY_TEXT_Y_OFFSET = 8,
    TOLVA_GUIMENU_MODIFY_TEXT_RENDER_FLAGS = 9,
    TOLVA_GUIMENU_MODIFY_TEXT_PAGE_AND_ID = 10,
    TOLVA_GUIMENU_MODIFY_FONT_SCALE = 11,
    TOLVA_GUIMENU_MODIFY_FONT = 12,
    TOLVA_GUIMENU_MODIFY_TEXTURE = 13,
    TOLVA_GUIMENU_MODIFY_UV_SET = 14,
    TOLVA_GUIMENU_MODIFY_ALPHA_FACTOR = 15,
    TOLVA_GUIMENU_MODIFY_SOUND_SUPPRESSION = 23,
    TOLVA_GUIMENU_MODIFY_LAST_WITH_DATA_TYPE = 40,
};

class Tolva_GUIMenu_Modifier
{
public:
    static constexpr unsigned int kuNewestVersion = 4;
    static constexpr unsigned int kuModifyTypeTextPageAndID = 10;
    static constexpr unsigned int kuDataTypeTextPageAndID = 10;

    // Data types of the value.
    enum MODIFIER_TYPE : unsigned int
    {
        MODIFIER_TYPE_NONE = 0,
        MODIFIER_TYPE_UINT = 1,
        MODIFIER_TYPE_INT = 2,
        MODIFIER_TYPE_FLOAT = 3,
        MODIFIER_TYPE_COLOUR = 4,
        MODIFIER_TYPE_VECTOR2 = 5,
        MODIFIER_TYPE_UNICODE_STRING = 6,
        MODIFIER_TYPE_CHAR_STRING = 7,
        MODIFIER_TYPE_UV_SET = 8,
        MODIFIER_TYPE_TEXTURE_INDEX = 9,
        MODIFIER_TYPE_TEXT_PAGE_AND_ID = 10,
    };

    // Bits of a widget's type-23 modifier: the sounds it does not play.
    static constexpr int kiNoNavigationSound = 0x01;
    static constexpr int kiNoClickSound = 0x02; // accept or hot-link
    static constexpr int kiNoBackSound = 0x04;
    static constexpr int kiNoBlockedSound = 0x10;

    Tolva_GUIMenu_Modifier() = default;
    Tolva_GUIMenu_Modifier(Tolva_GUIMenu_Modifier const& rxSource) { Copy(rxSource); }
    Tolva_GUIMenu_Modifier& operator=(Tolva_GUIMenu_Modifier const& rxSource)
    {
        Copy(rxSource);
        return *this;
    }
    // Moving (the array growing) keeps everything, the active state too.
    Tolva_GUIMenu_Modifier(Tolva_GUIMenu_Modifier&&) noexcept = default;
    Tolva_GUIMenu_Modifier& operator=(Tolva_GUIMenu_Modifier&&) noexcept = default;
    // The conditions, state mask, modify type and a deep copy of the value
    // (the active state is the copy's own: set at its object's next update).
    void Copy(Tolva_GUIMenu_Modifier const& rxSource);

    // The data type a modify type's value has (0 outside 1 to 40 and for 22
    // and 36).
    static unsigned int GetDataTypeForModifyType(unsigned int uModifyType);

    // Active: the conditions hold (always without conditions). Called for
    // each modifier at every update of its object, so a modifier is
    // inactive until its object's first update.
    void UpdateCachedData();
    bool IsActive() const { return m_bActive; }
    // Active, and the state mask shares a bit with the render state.
    bool AppliesInState(unsigned int uRenderState) const { return m_bActive && (m_uStateMask & uRenderState) != 0; }

    // Setters: the old value is released and the new one stored with its
    // data type. The text setters do nothing for a null text.
    void SetData(unsigned int uValue);
    void SetData(int iValue);
    void SetData(float fValue);
    void SetData(Tolva_RGBA const& rxValue);
    void SetData(Tolva_Vector_2 const& rxValue);
    void SetData(wchar_t const* szValue);
    void SetData(char const* szValue);
    void SetData(Tolva_GUIMenu_UV_Set const& rxValue);
    void SetData(Tolva_GUIMenu_TextPageAndID const& rxValue);
    void SetTextureIndexData(int iIndex);
    // Room for one zeroed value of the type (uSize characters for the
    // texts, without the terminator); a type outside 1 to 10 holds nothing.
    void AllocateDataSpace(unsigned int uDataType, unsigned int uSize);
    void ReleaseExistingData();

    // Getters: the stored value, or the neutral one for another data type.
    unsigned int GetUIntData() const;
    int GetIntData() const;
    float GetFloatData() const;
    Tolva_RGBA GetColourData() const;
    Tolva_Vector_2 GetVector2Data() const;
    // Terminated; empty for another data type.
    wchar_t const* GetUnicodeCharStringData() const;
    char const* GetCharStringData() const;
    Tolva_GUIMenu_UV_Set GetUVSetData() const;
    int GetTextureIndexData() const;
    Tolva_GUIMenu_TextPageAndID GetTextPageAndIDData() const;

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

private:
    // The texts as the getters give them (rebuilt from m_xValue).
    void DecodeTexts();

    std::wstring m_xWideText;
    std::string m_xNarrowText;
    int m_iTextureIndex = -1;
    bool m_bActive = false;
};
