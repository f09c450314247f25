/*
 * Holds one typed value as raw bytes in the layout of its record and converts it on the way in and
 * out. The setters release the old value, set the data type and store the new bytes; the getters
 * check that type before they copy bytes back. Texts are also decoded into terminated strings, and
 * a texture is kept as an index beside the bytes, so the data type, the bytes and these decoded
 * forms have to change together. Reading fills a separate object and moves it over this one on
 * success. Whether the modifier is active is decided apart from its value, by UpdateCachedData.
 */
#include "Tolva/Independent/GUIMenu/Tolva_GUIMenu_Modifier.h"

#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Stream.h"
#include "Tolva/Independent/Core/Tolva_RecordReader.h"
#include "Tolva/Independent/Core/Tolva_String.h"
#include "Tolva/Independent/Rendering/Tolva_Texture_Management.h"

#include <cstring>

namespace Tolva_GUIMenu_Modifier_Local
{
namespace
{
constexpr unsigned int kuMaxTextureName = 255;

// Fixed value sizes by data type (0: none or counted).
unsigned int FixedSize(unsigned int uDataType, unsigned int uVersion)
{
    switch (uDataType)
    {
    case 1:
    case 2:
    case 3:
        return 4;
    case 4:
    case 8:
        return 16;
    case 5:
        // The version matters for this type alone: versions 0 and 1 hold 12 bytes, of which
        // ReadBody keeps the first 8.
        return uVersion <= 1 ? 12 : 8;
    case 10:
        return 8;
    default:
        return 0;
    }
}

bool ReadCounted(Tolva_RecordReader& rxIn, unsigned int uUnit, std::vector<unsigned char>& rxValue)
{
    unsigned int uCount = 0;
    // The count is checked against the bytes left before the buffer is sized, so a damaged count
    // fails here instead of asking for a huge allocation.
    if (!rxIn.Read(uCount) || !rxIn.HasRoomFor(uCount, uUnit))
        return false;
    // The count stays in front of the characters, as DecodeText and WriteToChunkStream expect:
    // three 2-byte characters take 4 + 6 = 10 bytes.
    rxValue.resize(4 + static_cast<size_t>(uCount) * uUnit);
    std::memcpy(rxValue.data(), &uCount, 4);
    return rxIn.ReadBytes(rxValue.data() + 4, uCount * uUnit);
}

// Data types by modify type 1 to 40 (0: none).
constexpr unsigned char kaucDataTypeForModifyType[41] = {
    0, 5, 4, 2, 3, 3, 6, 3, 3, 1, 10, 3, 7, 9, 8, 3, 3, 3, 3, 3, 5, // 0-20
    5, 0, 2, 3, 5, 5, 4, 5, 4, 3, 3, 4, 3, 5, 5, 0, 4, 4, 4, 4,     // 21-40
};

// The value of a fixed-size data type, or the neutral one (all zero) when
// the data type differs or the stored value is short.
template <typename T>
T ReadFixed(std::vector<unsigned char> const& rxValue, unsigned int uDataType, unsigned int uWanted)
{
    // Zeroed first, since this is what the caller gets when the type or the size does not fit.
    T xValue{};
    if (uDataType == uWanted && rxValue.size() >= sizeof(T))
        std::memcpy(&xValue, rxValue.data(), sizeof(T));
    return xValue;
}

// Copies the raw bytes of the source, so T has to be a plain type without pointers or padding that
// matters. The vector ends up exactly sizeof(T) long, which is also what gets written to a record.
template <typename T>
void StoreFixed(std::vector<unsigned char>& rxValue, T const& rxSource)
{
    rxValue.resize(sizeof(T));
    std::memcpy(rxValue.data(), &rxSource, sizeof(T));
}

// The record form of a text: the length word, then the characters.
template <typename Char>
void StoreText(std::vector<unsigned char>& rxValue, Char const* szText, unsigned int uUnit)
{
    // The count leaves out the terminator, which is not stored: a wide "Hi" becomes the word 2 and
    // four bytes, 8 in all.
    unsigned int uCount = 0;
    while (szText[uCount])
        ++uCount;
    rxValue.assign(4 + static_cast<size_t>(uCount) * uUnit, 0);
    std::memcpy(rxValue.data(), &uCount, 4);
    for (unsigned int u = 0; u < uCount; ++u)
    {
        unsigned int const uChar = static_cast<unsigned int>(szText[u]);
        std::memcpy(rxValue.data() + 4 + u * uUnit, &uChar, uUnit); // little-endian: the low bytes
    }
}

// The characters of a record-form text (none when damaged).
template <typename Text>
void DecodeText(std::vector<unsigned char> const& rxValue, unsigned int uUnit, Text& rxText)
{
    rxText.clear();
    unsigned int uCount = 0;
    if (rxValue.size() < 4)
        return;
    std::memcpy(&uCount, rxValue.data(), 4);
    // Dividing the bytes present avoids the overflow that multiplying a damaged count could cause.
    // With 10 bytes and a unit of 2 there is room for 3 characters, so a count of 4 gives an empty
    // text.
    if ((rxValue.size() - 4) / uUnit < uCount)
        return;
    rxText.resize(uCount);
    for (unsigned int u = 0; u < uCount; ++u)
    {
        // Has to start at zero: the copy fills just the low one or two bytes.
        unsigned int uChar = 0;
        std::memcpy(&uChar, rxValue.data() + 4 + u * uUnit, uUnit);
        rxText[u] = static_cast<typename Text::value_type>(uChar);
    }
}

// Reads the fields in record order and leaves the value in its newest form, whatever the version
// was. A false return can leave rxModifier half filled, so the caller passes a scratch object.
bool ReadBody(Tolva_RecordReader& rxIn, Tolva_GUIMenu_Modifier& rxModifier)
{
    unsigned int uVersion = Tolva_GUIMenu_Modifier::kuNewestVersion + 1;
    if (!rxIn.Read(uVersion) || uVersion > Tolva_GUIMenu_Modifier::kuNewestVersion || (uVersion == 4 && !rxIn.SkipString()))
        return false;
    if (uVersion >= 1 && !rxModifier.m_xConditions.ReadFromChunkStream(rxIn))
        return false;
    if (!rxIn.Read(rxModifier.m_uStateMask) || !rxIn.Read(rxModifier.m_uModifyType) || !rxIn.Read(rxModifier.m_uDataType))
        return false;
    std::vector<unsigned char>& rxValue = rxModifier.m_xValue;
    if (uVersion <= 2 && rxModifier.m_uModifyType == Tolva_GUIMenu_Modifier::kuModifyTypeTextPageAndID)
    {
        // An id alone: page 0.
        unsigned int auValue[2] = {0, 0};
        // The data type from the record is replaced, because the value stored below now has the
        // two-word layout that GetTextPageAndIDData reads.
        rxModifier.m_uDataType = Tolva_GUIMenu_Modifier::kuDataTypeTextPageAndID;
        if (!rxIn.Read(auValue[1]))
            return false;
        StoreFixed(rxValue, auValue);
        return true;
    }
    if (rxModifier.m_uDataType == 6)
        return ReadCounted(rxIn, 2, rxValue);
    if (rxModifier.m_uDataType == 7)
        return ReadCounted(rxIn, 1, rxValue);
    if (rxModifier.m_uDataType == 9)
    {
        Tolva_String xName;
        if (!rxIn.ReadString(xName))
            return false;
        // A std::string must not be built from a null pointer, so a null name becomes an empty
        // one. Longer names are cut, not refused.
        rxModifier.m_xTextureName = std::string(xName.c_str() ? xName.c_str() : "").substr(0, kuMaxTextureName);
        return true;
    }
    unsigned int const uSize = FixedSize(rxModifier.m_uDataType, uVersion);
    // A data type without a fixed size gives 0 here: the value is empty and the read still
    // succeeds.
    rxValue.resize(uSize);
    if (uSize && !rxIn.ReadBytes(rxValue.data(), uSize))
        return false;
    // Needed for writing too: WriteToChunkStream emits m_xValue under the newest version, where
    // this type has two floats.
    if (rxModifier.m_uDataType == 5)
        rxValue.resize(8); // the old third float is dropped
    return true;
}
} // namespace
} // namespace Tolva_GUIMenu_Modifier_Local

bool Tolva_GUIMenu_Modifier::ReadFromChunkStream(Tolva_RecordReader& rxIn)
{
    // Read aside: a failed read changes nothing.
    Tolva_GUIMenu_Modifier xRead;
    if (!Tolva_GUIMenu_Modifier_Local::ReadBody(rxIn, xRead))
        return false;
    // The body fills the raw bytes alone, so the strings behind the text getters are built here
    // before the move.
    xRead.DecodeTexts();
    // Done after the whole record has been read, so a record that fails adds no texture.
    if (xRead.m_uDataType == MODIFIER_TYPE_TEXTURE_INDEX)
        xRead.m_iTextureIndex = xRead.m_xTextureName.empty()
                                    ? -1
                                    : Tolva_Texture_Management::AddTextureWithResetGroup(
                                          xRead.m_xTextureName.c_str(), Tolva_Texture_Management::s_uCurResetGroup, nullptr);
    // The activity belongs to this object and is not in the record; without this line the move
    // would reset it to false.
    xRead.m_bActive = m_bActive;
    *this = std::move(xRead);
    return true;
}

void Tolva_GUIMenu_Modifier::WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const
{
    rxStream << kuNewestVersion;
    // The newest version has a string at this place, which ReadBody skips. Leaving it out would
    // make the reader take the conditions from the wrong position.
    rxStream.WriteString(Tolva_String(""));
    m_xConditions.WriteToChunkStream(rxStream);
    rxStream << m_uStateMask << m_uModifyType << m_uDataType;
    // The name is written rather than the index, since the index comes from the texture manager at
    // load time.
    if (m_uDataType == 9)
        rxStream.WriteString(Tolva_String(m_xTextureName.c_str()));
    else if (!m_xValue.empty())
        rxStream.Write(static_cast<unsigned int>(m_xValue.size()), m_xValue.data());
}

void Tolva_GUIMenu_Modifier::Copy(Tolva_GUIMenu_Modifier const& rxSource)
{
    // Copying onto itself would otherwise switch the modifier off through the last line.
    if (&rxSource == this)
        return;
    m_xConditions = rxSource.m_xConditions;
    m_uStateMask = rxSource.m_uStateMask;
    m_uModifyType = rxSource.m_uModifyType;
    m_uDataType = rxSource.m_uDataType;
    m_xValue = rxSource.m_xValue;
    m_xTextureName = rxSource.m_xTextureName;
    m_xWideText = rxSource.m_xWideText;
    m_xNarrowText = rxSource.m_xNarrowText;
    m_iTextureIndex = rxSource.m_iTextureIndex;
    m_bActive = false;
}

unsigned int Tolva_GUIMenu_Modifier::GetDataTypeForModifyType(unsigned int uModifyType)
{
    using namespace Tolva_GUIMenu_Modifier_Local;
    // The table has 41 entries, so 40 is the last valid index and 41 gives 0. Modify type 13, for
    // example, gives data type 9.
    return uModifyType < sizeof kaucDataTypeForModifyType ? kaucDataTypeForModifyType[uModifyType] : 0;
}

void Tolva_GUIMenu_Modifier::UpdateCachedData()
{
    // The condition callback is not called when there are no conditions.
    m_bActive = m_xConditions.IsEmpty() || Tolva_GUIMenu_Binding_Neighbours::Get().pfnIsConditionMet(m_xConditions);
}

// Clears each form the value can take but leaves m_uDataType alone, so callers set the type
// themselves. Until a new value is stored, the getters find too few bytes and answer their neutral
// value.
void Tolva_GUIMenu_Modifier::ReleaseExistingData()
{
    m_xValue.clear();
    m_xTextureName.clear();
    m_xWideText.clear();
    m_xNarrowText.clear();
    m_iTextureIndex = -1;
}

// Both strings are cleared first, so at most one holds text, the one that matches the data type.
// Has to run after each change of a text's bytes.
void Tolva_GUIMenu_Modifier::DecodeTexts()
{
    using namespace Tolva_GUIMenu_Modifier_Local;
    m_xWideText.clear();
    m_xNarrowText.clear();
    if (m_uDataType == MODIFIER_TYPE_UNICODE_STRING)
        DecodeText(m_xValue, 2, m_xWideText);
    else if (m_uDataType == MODIFIER_TYPE_CHAR_STRING)
        DecodeText(m_xValue, 1, m_xNarrowText);
}

void Tolva_GUIMenu_Modifier::AllocateDataSpace(unsigned int uDataType, unsigned int uSize)
{
    using namespace Tolva_GUIMenu_Modifier_Local;
    ReleaseExistingData();
    m_uDataType = uDataType;
    if (uDataType == MODIFIER_TYPE_UNICODE_STRING || uDataType == MODIFIER_TYPE_CHAR_STRING)
    {
        unsigned int const uUnit = uDataType == MODIFIER_TYPE_UNICODE_STRING ? 2 : 1;
        // Five wide characters take 4 + 10 = 14 bytes. The count is written as given, so the
        // decoded text has five null characters and reads as empty through its pointer.
        m_xValue.assign(4 + static_cast<size_t>(uSize) * uUnit, 0);
        std::memcpy(m_xValue.data(), &uSize, 4);
        DecodeTexts();
        return;
    }
    // A texture index needs no bytes: the size is 0 and the index stays at the -1 set by the
    // release.
    m_xValue.assign(FixedSize(uDataType, kuNewestVersion), 0);
}

void Tolva_GUIMenu_Modifier::SetData(unsigned int uValue)
{
    // The numeric setters share this order: release, set the type, store. The type has to match
    // the setter, as an int stored here would read back as 0 through GetUIntData.
    ReleaseExistingData();
    m_uDataType = MODIFIER_TYPE_UINT;
    Tolva_GUIMenu_Modifier_Local::StoreFixed(m_xValue, uValue);
}

void Tolva_GUIMenu_Modifier::SetData(int iValue)
{
    ReleaseExistingData();
    m_uDataType = MODIFIER_TYPE_INT;
    Tolva_GUIMenu_Modifier_Local::StoreFixed(m_xValue, iValue);
}

void Tolva_GUIMenu_Modifier::SetData(float fValue)
{
    ReleaseExistingData();
    m_uDataType = MODIFIER_TYPE_FLOAT;
    Tolva_GUIMenu_Modifier_Local::StoreFixed(m_xValue, fValue);
}

void Tolva_GUIMenu_Modifier::SetData(Tolva_RGBA const& rxValue)
{
    ReleaseExistingData();
    m_uDataType = MODIFIER_TYPE_COLOUR;
    // Goes through an array so that the stored order is red, green, blue, alpha, whatever the
    // layout of Tolva_RGBA.
    float const afValue[4] = {rxValue.r, rxValue.g, rxValue.b, rxValue.a};
    Tolva_GUIMenu_Modifier_Local::StoreFixed(m_xValue, afValue);
}

void Tolva_GUIMenu_Modifier::SetData(Tolva_Vector_2 const& rxValue)
{
    ReleaseExistingData();
    m_uDataType = MODIFIER_TYPE_VECTOR2;
    float const afValue[2] = {rxValue.x, rxValue.y};
    Tolva_GUIMenu_Modifier_Local::StoreFixed(m_xValue, afValue);
}

void Tolva_GUIMenu_Modifier::SetData(wchar_t const* szValue)
{
    if (!szValue)
        return;
    // szValue must not come from this modifier's own text getter: that string is cleared here,
    // before StoreText reads it.
    ReleaseExistingData();
    m_uDataType = MODIFIER_TYPE_UNICODE_STRING;
    Tolva_GUIMenu_Modifier_Local::StoreText(m_xValue, szValue, 2);
    DecodeTexts();
}

void Tolva_GUIMenu_Modifier::SetData(char const* szValue)
{
    if (!szValue)
        return;
    ReleaseExistingData();
    m_uDataType = MODIFIER_TYPE_CHAR_STRING;
    Tolva_GUIMenu_Modifier_Local::StoreText(m_xValue, szValue, 1);
    DecodeTexts();
}

void Tolva_GUIMenu_Modifier::SetData(Tolva_GUIMenu_UV_Set const& rxValue)
{
    ReleaseExistingData();
    m_uDataType = MODIFIER_TYPE_UV_SET;
    Tolva_GUIMenu_Modifier_Local::StoreFixed(m_xValue, rxValue);
}

void Tolva_GUIMenu_Modifier::SetData(Tolva_GUIMenu_TextPageAndID const& rxValue)
{
    ReleaseExistingData();
    m_uDataType = MODIFIER_TYPE_TEXT_PAGE_AND_ID;
    Tolva_GUIMenu_Modifier_Local::StoreFixed(m_xValue, rxValue);
}

void Tolva_GUIMenu_Modifier::SetTextureIndexData(int iIndex)
{
    ReleaseExistingData();
    m_uDataType = MODIFIER_TYPE_TEXTURE_INDEX;
    // Kept beside m_xValue, which stays empty for this type. The release has also emptied the
    // texture name.
    m_iTextureIndex = iIndex;
}

unsigned int Tolva_GUIMenu_Modifier::GetUIntData() const
{
    return Tolva_GUIMenu_Modifier_Local::ReadFixed<unsigned int>(m_xValue, m_uDataType, MODIFIER_TYPE_UINT);
}

int Tolva_GUIMenu_Modifier::GetIntData() const
{
    return Tolva_GUIMenu_Modifier_Local::ReadFixed<int>(m_xValue, m_uDataType, MODIFIER_TYPE_INT);
}

float Tolva_GUIMenu_Modifier::GetFloatData() const
{
    return Tolva_GUIMenu_Modifier_Local::ReadFixed<float>(m_xValue, m_uDataType, MODIFIER_TYPE_FLOAT);
}

Tolva_RGBA Tolva_GUIMenu_Modifier::GetColourData() const
{
    // A function cannot return an array, so the four floats are wrapped in a struct for ReadFixed.
    struct Four
    {
        float af[4];
    };
    Four const x = Tolva_GUIMenu_Modifier_Local::ReadFixed<Four>(m_xValue, m_uDataType, MODIFIER_TYPE_COLOUR);
    return Tolva_RGBA(x.af[0], x.af[1], x.af[2], x.af[3]);
}

Tolva_Vector_2 Tolva_GUIMenu_Modifier::GetVector2Data() const
{
    struct Two
    {
        float af[2];
    };
    Two const x = Tolva_GUIMenu_Modifier_Local::ReadFixed<Two>(m_xValue, m_uDataType, MODIFIER_TYPE_VECTOR2);
    return Tolva_Vector_2(x.af[0], x.af[1]);
}

wchar_t const* Tolva_GUIMenu_Modifier::GetUnicodeCharStringData() const
{
    // Answers the decoded copy, because the stored bytes have no terminator and start with the
    // count. The pointer holds until the value next changes.
    return m_uDataType == MODIFIER_TYPE_UNICODE_STRING ? m_xWideText.c_str() : L"";
}

char const* Tolva_GUIMenu_Modifier::GetCharStringData() const
{
    return m_uDataType == MODIFIER_TYPE_CHAR_STRING ? m_xNarrowText.c_str() : "";
}

Tolva_GUIMenu_UV_Set Tolva_GUIMenu_Modifier::GetUVSetData() const
{
    return Tolva_GUIMenu_Modifier_Local::ReadFixed<Tolva_GUIMenu_UV_Set>(m_xValue, m_uDataType, MODIFIER_TYPE_UV_SET);
}

int Tolva_GUIMenu_Modifier::GetTextureIndexData() const
{
    return m_uDataType == MODIFIER_TYPE_TEXTURE_INDEX ? m_iTextureIndex : -1;
}

Tolva_GUIMenu_TextPageAndID Tolva_GUIMenu_Modifier::GetTextPageAndIDData() const
{
    return Tolva_GUIMenu_Modifier_Local::ReadFixed<Tolva_GUIMenu_TextPageAndID>(m_xValue, m_uDataType,
                                                                               MODIFIER_TYPE_TEXT_PAGE_AND_ID);
}
