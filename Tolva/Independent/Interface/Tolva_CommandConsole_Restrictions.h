#pragma once
// Tolva_CommandConsole_RemoveType and Tolva_CommandConsole_Restrictions: the
// registration scopes of the command console, and their shared base.
//
// Threads: main thread only (registration is).
//
// The removal type and restriction flags that stamp new registrations change
// only through these scope objects. Scopes nest and may end out of order;
// when the last one ends the default returns.
//
//   {
//       Tolva_CommandConsole_RemoveType xLevel(Tolva_CommandConsole::eTOLVA_REMOVE_ON_RESET);
//       Tolva_CommandConsole::AddCmd(L"Level.Restart", &Cmd_Restart);   // gone at the next Reset
//   }

#include "Tolva/Independent/Interface/Tolva_CommandConsole.h"

template <typename T>
class Tolva_CommandConsole_HelperObject
{
public:
    Tolva_CommandConsole_HelperObject(Tolva_CommandConsole_HelperObject const&) = delete;
    Tolva_CommandConsole_HelperObject& operator=(Tolva_CommandConsole_HelperObject const&) = delete;

    T GetValue() const { return m_xValue; }

protected:
    Tolva_CommandConsole_HelperObject(T xValue, T const* pxDefault, T* pxSetting,
                                      Tolva_CommandConsole_HelperObject** ppxCurrent, unsigned int* puCount)
        : m_pxPrevious(*ppxCurrent), m_xValue(xValue), m_pxDefault(pxDefault), m_pxSetting(pxSetting),
          m_ppxCurrent(ppxCurrent), m_puCount(puCount)
    {
        *m_ppxCurrent = this;
        *m_pxSetting = m_xValue;
        ++*m_puCount;
    }

    ~Tolva_CommandConsole_HelperObject()
    {
        if (*m_puCount > 0)
            --*m_puCount;
        if (*m_puCount == 0)
        {
            *m_pxSetting = *m_pxDefault;
            *m_ppxCurrent = nullptr;
            return;
        }
        if (*m_ppxCurrent == this)
        {
            *m_ppxCurrent = m_pxPrevious;
            *m_pxSetting = m_pxPrevious ? m_pxPrevious->m_xValue : *m_pxDefault;
        }
        // A scope ending out of order: whoever named it as previous now
        // names its previous instead.
        for (Tolva_CommandConsole_HelperObject* pxScope = *m_ppxCurrent; pxScope; pxScope = pxScope->m_pxPrevious)
        {
            if (pxScope->m_pxPrevious == this)
            {
                pxScope->m_pxPrevious = m_pxPrevious;
                break;
            }
        }
    }

private:
    Tolva_CommandConsole_HelperObject* m_pxPrevious;
    T m_xValue;
    T const* m_pxDefault;
    T* m_pxSetting;
    Tolva_CommandConsole_HelperObject** m_ppxCurrent;
    unsigned int* m_puCount;
};

// The settings the scope objects change (read them, never write them).
extern Tolva_CommandConsole::REMOVE g_eRemoveType;
extern unsigned int g_uRestrictFlags;
extern Tolva_CommandConsole_HelperObject<Tolva_CommandConsole::REMOVE>* g_pxCurRemoveHelper;
extern Tolva_CommandConsole_HelperObject<unsigned int>* g_pxCurRestrictionHelper;
extern unsigned int g_uNumRemoveHelpers;
extern unsigned int g_uNumRestrictionHelpers;

class Tolva_CommandConsole_RemoveType : public Tolva_CommandConsole_HelperObject<Tolva_CommandConsole::REMOVE>
{
public:
    explicit Tolva_CommandConsole_RemoveType(Tolva_CommandConsole::REMOVE eRemoveType);
};

class Tolva_CommandConsole_Restrictions : public Tolva_CommandConsole_HelperObject<unsigned int>
{
public:
    explicit Tolva_CommandConsole_Restrictions(unsigned int uRestrictFlags);

    // Typed lines may use an entry with these flags.
    static bool IsAllowedInConsole(unsigned int uRestrictFlags) { return (uRestrictFlags & uTOLVA_CONSOLE_RESTRICT_TYPED) != 0; }
    // Class 1 needs bit 1, class 4 bit 4; every other class (the program's,
    // the development class) is always allowed.
    static bool IsAllowed(unsigned int uRestrictFlags, unsigned int uRestrictionClass)
    {
        if (uRestrictionClass == uTOLVA_CONSOLE_CLASS_TYPED)
            return (uRestrictFlags & uTOLVA_CONSOLE_RESTRICT_TYPED) != 0;
        if (uRestrictionClass == 4)
            return (uRestrictFlags & uTOLVA_CONSOLE_RESTRICT_CLASS4) != 0;
        return true;
    }
};
