#pragma once
// Tolva_CommandConsole_VarRepository: the console's variable registry.
// Variables are added through Tolva_CommandConsole::AddVar; this is the store
// behind it, with typed reads and writes by name or name hash.
//
// Threads: main thread only.

#include "Tolva/Independent/Interface/Tolva_CommandConsole.h"

// The variable registry, kept like the command registry.
class Tolva_CommandConsole_VarRepository
{
public:
    class Var : public Tolva_CommandConsole::VarBase
    {
    public:
        enum TYPE : int
        {
            eTYPE_INVALID = -1,
            eTYPE_BOOL = 0,
            eTYPE_INT = 1,   // also unsigned storage
            eTYPE_FLOAT = 2,
            eTYPE_WSTRING = 3,
        };
        union Bound
        {
            int i;
            float f;
        };
        // Minimum and maximum are ints or floats by type; a wide-string
        // variable keeps its buffer capacity (characters) as the maximum.
        struct Data
        {
            void* m_pvData = nullptr;
            Bound m_xMinimum = {0};
            Bound m_xMaximum = {0};
        };

        ~Var();   // frees name and help text and unlinks itself from the list

        // Re-points the storage when the pointer type matches the variable's type.
        bool SetData(bool* pbData);
        bool SetData(int* piData);
        bool SetData(unsigned int* puData);
        bool SetData(float* pfData);
        bool SetData(wchar_t* pwcData);

        wchar_t const* GetName() const { return m_wszName; }
        TYPE GetType() const { return m_eType; }
        Var* GetNext() const { return m_pxNext; }

        Tolva_CommandConsole::REMOVE m_eRemoveType = Tolva_CommandConsole::eTOLVA_REMOVE_DEFAULT;
        unsigned int m_uRestrictFlags = uTOLVA_CONSOLE_DEFAULT_RESTRICTIONS;
        Data m_xData;
        wchar_t* m_wszName = nullptr;
        TYPE m_eType = eTYPE_INVALID;
        Var* m_pxNext = nullptr;
        // Its value is never shown: reports print "(hidden)" and typed lines
        // that set it are echoed with the value masked and kept out of the history.
        bool m_bSecret = false;

    private:
        friend class Tolva_CommandConsole_VarRepository;
        Var() = default;
    };

    static void Initialise();
    static void Reset(Tolva_CommandConsole::REMOVE eRemoveType);
    static void Shutdown();

    // Registers storage under a name. bFailIfExists refuses a taken name;
    // without it a name held by a level console-variable entity is taken over
    // (s_pfnRemoveOwnedVar). Answers the record or the dummy.
    static Tolva_CommandConsole::VarBase* Add(wchar_t const* wszName, Var::TYPE eType, Var::Data const& xData,
                                              Tolva_CommandConsole::REMOVE eRemoveType, bool bFailIfExists);
    static bool Remove(wchar_t const* wszName, bool bPrefix);

    static Var* Find(wchar_t const* wszName);
    static Var* Find(char const* szName);
    static Var* Find(unsigned int uNameHash);   // 0 finds nothing
    static bool IsVarReadOnly(wchar_t const* wszName);

    // Typed reads: false / 0 / 0.0 / null for a missing variable or one of another type.
    static bool GetBoolValue(char const* szName);
    static bool GetBoolValue(unsigned int uNameHash);
    static int GetIntValue(char const* szName);
    static int GetIntValue(wchar_t const* wszName);
    static int GetIntValue(unsigned int uNameHash);
    static float GetFloatValue(char const* szName);
    static float GetFloatValue(unsigned int uNameHash);
    static wchar_t* GetUnicodeStringValue(char const* szName);
    static wchar_t* GetUnicodeStringValue(unsigned int uNameHash);

    // Typed writes go through SetValue's text path so that range checks and
    // messages apply; false for a missing or read-only variable or a refused value.
    static bool SetBoolValue(char const* szName, bool bValue);
    static bool SetIntValue(char const* szName, int iValue);
    static bool SetFloatValue(char const* szName, float fValue);
    static bool SetUnicodeStringValue(char const* szName, wchar_t const* wszValue);

    // Sets a variable from text. False (nothing printed, pbAccepted untouched)
    // for a missing or read-only variable; otherwise true, with pbAccepted
    // false when the value was refused or cut (a message says why).
    static bool SetValue(wchar_t const* wszName, wchar_t const* wszText, bool* pbAccepted = nullptr);
    static bool SetValue(char const* szName, wchar_t const* wszText, bool* pbAccepted = nullptr);

    // Print "name: value" / the allowed range; false when there is no such variable.
    static bool ReportValue(wchar_t const* wszName);
    static bool ReportValue(Var const* pxVar);
    static bool ReportValue(unsigned int uNameHash);
    static bool ReportRange(wchar_t const* wszName);
    static bool ReportRange(Var const* pxVar);

    static Var* s_pxRoot;
    static unsigned int s_uVersionCount;

    // Set by the entity system: removes a variable that a level
    // console-variable entity owns and answers true, else false. Null: no
    // entity owns any variable.
    typedef bool (*RemoveOwnedVarFunction)(wchar_t const* wszName, Var::TYPE eType, Var::Data const& xData,
                                           Tolva_CommandConsole::REMOVE eRemoveType);
    static RemoveOwnedVarFunction s_pfnRemoveOwnedVar;

    // Helpers shared with the command registry.
    static bool SetValue(Var* pxVar, wchar_t const* wszText, bool* pbAccepted);
};
