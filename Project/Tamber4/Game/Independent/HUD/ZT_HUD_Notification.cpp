/*
 * Builds a notification as a fixed row of slots, each empty or holding one typed field on the
 * heap. The notification owns its fields: the Create methods check the index and hand a new field
 * to SetField, which frees the one it replaces, and the destructor frees the rest. Two of the
 * methods read their values from the notification's blueprint, so its hash must be set before they
 * are called. The equality operators first check the kind of the other field, which lets a queue
 * compare fields without knowing what they hold.
 */
#include "Project/Tamber4/Game/Independent/HUD/ZT_HUD_Notification.h"

#include "Tolva/Independent/Blueprint/Tolva_Blueprint.h"
#include "Tolva/Independent/Blueprint/Tolva_Blueprint_System.h"
#include "Tolva/Independent/Core/Tolva_Hash.h"

#include <new>

namespace
{
// Checked downcast by type number: null when the field is of another kind, which makes the
// equality operators return false. It relies on each field class having its own kiType and
// returning it from GetFieldType.
template <typename T>
T const* As(ZT_HUD_NotificationField const& rxField)
{
    return rxField.GetFieldType() == T::kiType ? static_cast<T const*>(&rxField) : nullptr;
}
} // namespace

bool ZT_HUD_NotificationField_LocalisedText::operator==(ZT_HUD_NotificationField const& rxOther) const
{
    auto const* pxOther = As<ZT_HUD_NotificationField_LocalisedText>(rxOther);
    return pxOther && pxOther->m_uString == m_uString;
}

// Copies the text, so the caller's buffer may go away afterwards. Null gives an empty string.
// Longer text is cut: at most 127 characters are copied, and the terminator then goes into index
// 127, the last element.
ZT_HUD_NotificationField_LocalisedTextString::ZT_HUD_NotificationField_LocalisedTextString(wchar_t const* wszText)
{
    unsigned int uLength = 0;
    while (wszText && wszText[uLength] && uLength < kuCapacity - 1)
    {
        m_awcText[uLength] = wszText[uLength];
        ++uLength;
    }
    m_awcText[uLength] = 0;
}

bool ZT_HUD_NotificationField_Image::operator==(ZT_HUD_NotificationField const& rxOther) const
{
    auto const* pxOther = As<ZT_HUD_NotificationField_Image>(rxOther);
    return pxOther && pxOther->m_iImage == m_iImage;
}

bool ZT_HUD_NotificationField_Float::operator==(ZT_HUD_NotificationField const& rxOther) const
{
    auto const* pxOther = As<ZT_HUD_NotificationField_Float>(rxOther);
    // Plain float comparison: 0.0 equals -0.0, and a NaN never matches, not even itself.
    return pxOther && pxOther->m_fValue == m_fValue;
}

bool ZT_HUD_NotificationField_TiledTexture::operator==(ZT_HUD_NotificationField const& rxOther) const
{
    auto const* pxOther = As<ZT_HUD_NotificationField_TiledTexture>(rxOther);
    return pxOther && pxOther->m_uType == m_uType && pxOther->m_uBlueprint == m_uBlueprint &&
           pxOther->m_uParameter == m_uParameter;
}

bool ZT_HUD_NotificationField_Int::operator==(ZT_HUD_NotificationField const& rxOther) const
{
    auto const* pxOther = As<ZT_HUD_NotificationField_Int>(rxOther);
    return pxOther && pxOther->m_iValue == m_iValue;
}

ZT_HUD_Notification::ZT_HUD_Notification(unsigned int uNumFields) : m_uNumFields(uNumFields)
{
    // Identifiers go from 1; after a wrap 0 is skipped, so 0 never names one.
    if (++s_uNewID == 0)
        ++s_uNewID;
    // After 0xFFFFFFFF the first increment wraps to 0 and the second gives 1.
    m_uID = s_uNewID;
    if (m_xFields.Reserve(uNumFields))
        for (unsigned int u = 0; u < uNumFields; ++u)
            m_xFields.PushBack(nullptr);
    // Takes the count the vector really holds. If Reserve failed this is 0, so the index checks in
    // the Create methods and GetField turn every slot away instead of reaching outside the vector.
    m_uNumFields = m_xFields.GetCount();
}

ZT_HUD_Notification::~ZT_HUD_Notification()
{
    for (ZT_HUD_NotificationField* pxField : m_xFields)
        delete pxField;
    m_xFields.Release();
}

// Takes ownership of pxField and frees the old field; an empty slot is null, which delete ignores.
// The index isn't checked here, so callers must have compared it with m_uNumFields.
void ZT_HUD_Notification::SetField(unsigned int uIndex, ZT_HUD_NotificationField* pxField)
{
    delete m_xFields[uIndex];
    m_xFields[uIndex] = pxField;
}

void ZT_HUD_Notification::CreateTextField(unsigned int uIndex, unsigned int uPage, unsigned int uString)
{
    if (uIndex < m_uNumFields)
        SetField(uIndex, new ZT_HUD_NotificationField_LocalisedText(uPage, uString));
}

// The two parameters name entries in this notification's own blueprint, found through
// m_uBlueprintHash. Call SetBlueprintHash first, or the lookup uses hash 0.
void ZT_HUD_Notification::CreateTextFieldFromBPParams(unsigned int uIndex, unsigned int uPageParam,
                                                      unsigned int uStringParam)
{
    if (uIndex >= m_uNumFields)
        return;
    Tolva_Blueprint const* pxBP = Tolva_Blueprint_System::GetBlueprintByHashID(GetBlueprintTypeHash(), m_uBlueprintHash);
    if (!pxBP)
        return;
    unsigned int const uPage = pxBP->GetParameterAsHash(uPageParam, 0);
    unsigned int const uString = pxBP->GetParameterAsHash(uStringParam, 0);
    // Both hashes are needed; if either is 0 the slot keeps what it had.
    if (uPage && uString)
        SetField(uIndex, new ZT_HUD_NotificationField_LocalisedText(uPage, uString));
}

void ZT_HUD_Notification::CreateImageField(unsigned int uIndex, int iImage)
{
    if (uIndex < m_uNumFields)
        SetField(uIndex, new ZT_HUD_NotificationField_Image(iImage));
}

void ZT_HUD_Notification::CreateImageFieldFromBPParams(unsigned int uIndex, unsigned int uParam)
{
    if (uIndex >= m_uNumFields)
        return;
    Tolva_Blueprint const* pxBP = Tolva_Blueprint_System::GetBlueprintByHashID(GetBlueprintTypeHash(), m_uBlueprintHash);
    unsigned int const uImage = pxBP ? pxBP->GetParameterAsHash(uParam, 0) : 0;
    // 0 means that the parameter is absent. The hash is kept as an int, so one above 0x7FFFFFFF
    // becomes a negative image identifier.
    if (uImage)
        SetField(uIndex, new ZT_HUD_NotificationField_Image(static_cast<int>(uImage)));
}

void ZT_HUD_Notification::CreateTextStringField(unsigned int uIndex, wchar_t const* wszText)
{
    if (uIndex < m_uNumFields && wszText)
        SetField(uIndex, new ZT_HUD_NotificationField_LocalisedTextString(wszText));
}

void ZT_HUD_Notification::CreateFloatField(unsigned int uIndex, float fValue)
{
    if (uIndex < m_uNumFields)
        SetField(uIndex, new ZT_HUD_NotificationField_Float(fValue));
}

// Reads no blueprint, unlike the other FromBPParams methods. The three hashes are stored as given
// for a reader to resolve, so this doesn't depend on SetBlueprintHash.
void ZT_HUD_Notification::CreateTiledTextureFieldFromBPParams(unsigned int uIndex, unsigned int uType,
                                                              unsigned int uBlueprint, unsigned int uParameter)
{
    if (uIndex < m_uNumFields)
        SetField(uIndex, new ZT_HUD_NotificationField_TiledTexture(uType, uBlueprint, uParameter));
}

void ZT_HUD_Notification::CreateIntField(unsigned int uIndex, int iValue)
{
    if (uIndex < m_uNumFields)
        SetField(uIndex, new ZT_HUD_NotificationField_Int(iValue));
}

// Compares the string hash only, whatever the page. The kind is tested before the cast, and plain
// text string fields are passed over.
bool ZT_HUD_Notification::HasTextField(unsigned int uString) const
{
    for (ZT_HUD_NotificationField const* pxField : m_xFields)
        if (pxField && pxField->GetFieldType() == ZT_HUD_NotificationField_LocalisedText::kiType &&
            static_cast<ZT_HUD_NotificationField_LocalisedText const*>(pxField)->GetStringHash() == uString)
            return true;
    return false;
}

// Page and string must match within the same field; a page from one slot and a string from another
// don't count.
bool ZT_HUD_Notification::HasTextField(unsigned int uPage, unsigned int uString) const
{
    for (ZT_HUD_NotificationField const* pxField : m_xFields)
        if (pxField && pxField->GetFieldType() == ZT_HUD_NotificationField_LocalisedText::kiType)
        {
            auto const* pxText = static_cast<ZT_HUD_NotificationField_LocalisedText const*>(pxField);
            if (pxText->GetPageHash() == uPage && pxText->GetStringHash() == uString)
                return true;
        }
    return false;
}
