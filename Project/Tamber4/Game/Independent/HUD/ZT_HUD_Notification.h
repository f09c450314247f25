#pragma once
// ZT_HUD_Notification: one transient HUD message (an alert, a warning, a
// prompt, ...): a few typed field slots that the in-game pages read through
// their policy's console commands, with the timing and ordering facts read
// from its "HUD" blueprint. The blueprint hash is the notification's type.
//
// Field kinds and their equality (a field compares equal only to a field of
// its own kind):
//   1 localised text     same string hash (the page is not compared)
//   2 text string        never equal
//   3 image              same image identifier (-1: no image)
//   4 float              exactly the same value
//   5 tiled texture      same type, blueprint and parameter hashes
//   6 int                same value
//
// Setters put a new field into a slot; a slot past the field count, a null
// text, a missing blueprint or a zero parameter hash sets nothing.
//
// Threads: main thread only.

#include "Tolva/Independent/Collections/Tolva_Collection_Vector.h"
#include "Tolva/Independent/Core/Tolva_Hash.h"

class ZT_HUD_NotificationField
{
public:
    virtual ~ZT_HUD_NotificationField() = default;
    virtual int GetFieldType() const = 0;
    virtual bool operator==(ZT_HUD_NotificationField const& rxOther) const = 0;
};

class ZT_HUD_NotificationField_LocalisedText : public ZT_HUD_NotificationField
{
public:
    static constexpr int kiType = 1;
    ZT_HUD_NotificationField_LocalisedText(unsigned int uPage, unsigned int uString) : m_uPage(uPage), m_uString(uString) {}
    int GetFieldType() const override { return kiType; }
    bool operator==(ZT_HUD_NotificationField const& rxOther) const override;
    unsigned int GetPageHash() const { return m_uPage; }
    unsigned int GetStringHash() const { return m_uString; }

private:
    unsigned int m_uPage;
    unsigned int m_uString;
};

class ZT_HUD_NotificationField_LocalisedTextString : public ZT_HUD_NotificationField
{
public:
    static constexpr int kiType = 2;
    static constexpr unsigned int kuCapacity = 128; // characters, terminator included
    explicit ZT_HUD_NotificationField_LocalisedTextString(wchar_t const* wszText);
    int GetFieldType() const override { return kiType; }
    bool operator==(ZT_HUD_NotificationField const&) const override { return false; }
    wchar_t const* GetText() const { return m_awcText; }

private:
    wchar_t m_awcText[kuCapacity];
};

class ZT_HUD_NotificationField_Image : public ZT_HUD_NotificationField
{
public:
    static constexpr int kiType = 3;
    explicit ZT_HUD_NotificationField_Image(int iImage) : m_iImage(iImage) {}
    int GetFieldType() const override { return kiType; }
    bool operator==(ZT_HUD_NotificationField const& rxOther) const override;
    int GetImage() const { return m_iImage; }

private:
    int m_iImage;
};

class ZT_HUD_NotificationField_Float : public ZT_HUD_NotificationField
{
public:
    static constexpr int kiType = 4;
    explicit ZT_HUD_NotificationField_Float(float fValue) : m_fValue(fValue) {}
    int GetFieldType() const override { return kiType; }
    bool operator==(ZT_HUD_NotificationField const& rxOther) const override;
    float GetValue() const { return m_fValue; }

private:
    float m_fValue;
};

class ZT_HUD_NotificationField_TiledTexture : public ZT_HUD_NotificationField
{
public:
    static constexpr int kiType = 5;
    ZT_HUD_NotificationField_TiledTexture(unsigned int uType, unsigned int uBlueprint, unsigned int uParameter)
        : m_uType(uType), m_uBlueprint(uBlueprint), m_uParameter(uParameter)
    {
    }
    int GetFieldType() const override { return kiType; }
    bool operator==(ZT_HUD_NotificationField const& rxOther) const override;
    unsigned int GetBlueprintTypeHash() const { return m_uType; }
    unsigned int GetBlueprintHash() const { return m_uBlueprint; }
    unsigned int GetParameterHash() const { return m_uParameter; }

private:
    unsigned int m_uType;
    unsigned int m_uBlueprint;
    unsigned int m_uParameter;
};

class ZT_HUD_NotificationField_Int : public ZT_HUD_NotificationField
{
public:
    static constexpr int kiType = 6;
    explicit ZT_HUD_NotificationField_Int(int iValue) : m_iValue(iValue) {}
    int GetFieldType() const override { return kiType; }
    bool operator==(ZT_HUD_NotificationField const& rxOther) const override;
    int GetValue() const { return m_iValue; }

private:
    int m_iValue;
};

class ZT_HUD_Notification
{
public:
    // The blueprint type of every notification.
    static constexpr unsigned int kuBlueprintType = Tolva_GetHashID("HUD");
    static constexpr unsigned int GetBlueprintTypeHash() { return kuBlueprintType; }
    static constexpr float kfPermanent = -1.0f;
    static constexpr float kfDefaultTimer = 300.0f;
    // The queue-behind-equals flag's parameter.
    static constexpr unsigned int kuQueueBehindEqualsParam = 0x7358E6E4u;

    explicit ZT_HUD_Notification(unsigned int uNumFields);
    ~ZT_HUD_Notification();
    ZT_HUD_Notification(ZT_HUD_Notification const&) = delete;
    ZT_HUD_Notification& operator=(ZT_HUD_Notification const&) = delete;

    void CreateTextField(unsigned int uIndex, unsigned int uPage, unsigned int uString);
    void CreateTextFieldFromBPParams(unsigned int uIndex, unsigned int uPageParam, unsigned int uStringParam);
    void CreateImageField(unsigned int uIndex, int iImage);
    void CreateImageFieldFromBPParams(unsigned int uIndex, unsigned int uParam);
    void CreateTextStringField(unsigned int uIndex, wchar_t const* wszText);
    void CreateFloatField(unsigned int uIndex, float fValue);
    void CreateTiledTextureFieldFromBPParams(unsigned int uIndex, unsigned int uType, unsigned int uBlueprint,
                                             unsigned int uParameter);
    void CreateIntField(unsigned int uIndex, int iValue);

    unsigned int GetID() const { return m_uID; }
    unsigned int GetNumFields() const { return m_uNumFields; }
    unsigned int GetBlueprintHash() const { return m_uBlueprintHash; }
    void SetBlueprintHash(unsigned int uHash) { m_uBlueprintHash = uHash; }
    float GetTimer() const { return m_fTimer; }
    void SetTimer(float fSeconds) { m_fTimer = fSeconds; }
    int GetPriority() const { return m_iPriority; }
    void SetPriority(int iPriority) { m_iPriority = iPriority; }
    bool GetAllowDuplicates() const { return m_bAllowDuplicates; }
    void SetAllowDuplicates(bool bAllow) { m_bAllowDuplicates = bAllow; }
    bool GetQueueBehindEquals() const { return m_bQueueBehindEquals; }
    void SetQueueBehindEquals(bool bBehind) { m_bQueueBehindEquals = bBehind; }

    // Null for an empty slot or one past the field count.
    ZT_HUD_NotificationField const* GetField(unsigned int uIndex) const
    {
        return uIndex < m_uNumFields ? m_xFields[uIndex] : nullptr;
    }
    // Whether a kind 1 field holds this string hash (and page, when given).
    bool HasTextField(unsigned int uString) const;
    bool HasTextField(unsigned int uPage, unsigned int uString) const;

    // The identifier the next notification gets (tests only).
    static void Test_SetNextID(unsigned int uLastID) { s_uNewID = uLastID; }

private:
    void SetField(unsigned int uIndex, ZT_HUD_NotificationField* pxField);

    static inline unsigned int s_uNewID = 0;

    unsigned int m_uID;
    unsigned int m_uNumFields;
    unsigned int m_uBlueprintHash = 0;
    float m_fTimer = 0.0f;
    int m_iPriority = 0;
    bool m_bAllowDuplicates = false;
    bool m_bQueueBehindEquals = false;
    Tolva_Collection_Vector<ZT_HUD_NotificationField*> m_xFields;
};
