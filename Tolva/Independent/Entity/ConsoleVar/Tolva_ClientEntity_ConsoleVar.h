#pragma once
// Tolva_ClientEntity_ConsoleVar: the half of a level console-variable entity
// that gives the level's scripting a named, typed variable in the command
// console. It owns the variable's storage: the first entity naming a
// variable registers it with its own value field as the storage; others of
// the same name share the variable without owning it. When the owner goes,
// ownership and the value pass to the first suitable entity of that name
// (list order), and the variable leaves the console with the last one, so
// the console never points at the storage of a gone entity. A variable that
// code registers under the same name takes the name over; the entity then
// keeps its own copy of the value.
//
//   Tolva_ClientEntity_ConsoleVar xLevelVar(uGuid);
//   xLevelVar.ChangeVarName("Level.DoorsOpen", Tolva_ClientEntity_ConsoleVar::TYPE_INT);
//
// Names the console cannot hash whole (longer than its line less the
// terminator) are refused with a console line: name and hash would
// disagree, so the entity could never find its own variable again.
//
// Change message 88 (payload: operation in the lowest byte of an i32, f32
// value): 0 set, 1 add, 2 multiply, 3 toggle; others are dropped, as are
// changes to read-only variables and ones whose restriction check fails.
//
// Threads: main thread (entity update and message delivery).
#include "Tolva/Independent/Entity/Tolva_Entity_Client.h"
#include "Tolva/Independent/Interface/Tolva_CommandConsole_VarRepository.h"

#include <cstdint>
#include <memory>

class Tolva_ClientEntity_ConsoleVar : public Tolva_Entity_Client
{
public:
    typedef Tolva_CommandConsole_VarRepository::Var Var;
    enum TYPE : int32_t
    {
        TYPE_NONE = -1,
        TYPE_BOOL = 0,
        TYPE_INT = 1,
        TYPE_FLOAT = 2,
    };
    enum OPERATION : int
    {
        OPERATION_SET = 0,
        OPERATION_ADD = 1,
        OPERATION_MULTIPLY = 2,
        OPERATION_TOGGLE = 3,
        OPERATION_COUNT = 4,
    };
    static constexpr unsigned short kusClassID = 74;
    static constexpr unsigned short kusMsgChange = 88;
    // Longest name the console hashes whole.
    static constexpr unsigned int kuMaxNameLength = Tolva_CommandConsole::kLINE_SIZE - 1;
    static constexpr unsigned int kuWideNameChars = 256;

    // No name, hash 0, not owning, type -1, flags 0; joins s_xList.
    Tolva_ClientEntity_ConsoleVar(unsigned short usClassID, unsigned int uGuid);
    explicit Tolva_ClientEntity_ConsoleVar(unsigned int uGuid) : Tolva_ClientEntity_ConsoleVar(kusClassID, uGuid) {}
    // Gives the variable up (transfer or removal), then leaves s_xList.
    ~Tolva_ClientEntity_ConsoleVar() override;

    static Tolva_Entity_Client* CreateFromChunkStream(unsigned int uGuid, Tolva_Chunk_Stream& rxStream);
    // Message 169 with a payload only.
    static Tolva_Entity* CreateFromCreateMessage(Tolva_Message const* pxMessage);

    // 88 changes the variable; 169 reads the create stream; the rest as the base.
    bool HandleMessage(Tolva_Message const* pxMessage) override;
    // The server half's level record (the server record skipped); false (a
    // console line) for a damaged record. Registers the variable.
    bool ReadFromChunkStream(Tolva_Chunk_Stream& rxStream) override;
    // False (a console line) when cut short. Registers the variable.
    bool ReadFromClientCreateStream(Tolva_Chunk_Stream& rxStream);

    void AddConsoleVar();
    void RemoveConsoleVar();
    // Gives up the current variable; a non-empty name is registered anew.
    // False (a console line, no name kept) for a name that is too long.
    bool ChangeVarName(char const* szName, TYPE eType);
    void CopyValueToThis();
    static Var::Data GetDefaultData(TYPE eType);

    // Ownership of the variable of that hash passes to the first entity
    // that names it and does not own it; false when none takes it.
    static bool TransferConsoleVar(unsigned int uNameHash, uint32_t uValue);
    // The console's question before code takes a name over: drops the
    // entity-owned variable of that name.
    static bool RemoveOwnedVar(wchar_t const* wszName, Var::TYPE eType, Var::Data const& xData,
                               Tolva_CommandConsole::REMOVE eRemoveType);
    // Counts the entities naming the hash; answers whether one owns the variable.
    static bool GetNumberOfReferences(unsigned int uNameHash, unsigned int& ruCount);

    static TYPE ConvertType(Var::TYPE eType);
    static Var::TYPE ConvertType(TYPE eType);

    // Value operations on a console variable: nothing for null or a
    // variable of another type. Every change sets the registrant's changed
    // flag. Integer work is done wide and clamped into the variable's
    // bounds; NaN changes nothing.
    static void SetBoolean(Var* pxVar, bool bValue);
    static void SetInteger(Var* pxVar, int iValue);
    static void SetFloat(Var* pxVar, float fValue);
    static void DoSetOperation(Var* pxVar, float fValue);
    static void DoAddOperation(Var* pxVar, float fValue);
    static void DoMultiplyOperation(Var* pxVar, float fValue);
    static void DoToggleBoolean(Var* pxVar);
    // Half away from zero, then clamped to the int range. False for NaN.
    static bool RoundHalfAwayFromZero(double dValue, int& riOut);

    char const* GetName() const { return m_pszName.get(); }
    unsigned int GetNameHash() const { return m_uNameHash; }
    bool OwnsVariable() const { return m_bOwnsVariable; }
    TYPE GetType() const { return m_eType; }
    uint32_t GetFlags() const { return m_uFlags; }
    // The value field as its 32 bits.
    uint32_t GetRawValue() const { return m_xValue.u; }
    // The console variable this half names, or null.
    Var* FindVar() const { return m_uNameHash ? Tolva_CommandConsole_VarRepository::Find(m_uNameHash) : nullptr; }

    static Tolva_EntityHashTable<Tolva_ClientEntity_ConsoleVar> s_xList;

private:
    union Value
    {
        uint32_t u;
        int32_t i;
        float f;
        bool b;
    };
    // Takes the name (null or empty: none); false for one that is too long.
    bool SetName(char const* szName);
    void HandleChange(Tolva_Message const* pxMessage);

    std::unique_ptr<char[]> m_pszName;
    unsigned int m_uNameHash = 0;
    bool m_bOwnsVariable = false;
    TYPE m_eType = TYPE_NONE;
    Value m_xValue = {0};
    uint32_t m_uFlags = 0;
};
