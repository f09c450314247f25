#pragma once
// The console bindings of menu data: a bound variable
// (Tolva_GUIMenu_ConsoleVar), a command with its argument
// (Tolva_GUIMenu_ConsoleCmd), one condition on either
// (Tolva_GUIMenu_ConditionVar), an owner's list of conditions
// (Tolva_GUIMenu_ConditionVarManager) and an owner's list of commands
// (Tolva_GUIMenu_ConsoleCmdManager). Names are looked up by their hash when
// used; the found command or variable is kept until the console's command
// list or variable repository changes (their s_uVersionCount).
//
//   Tolva_GUIMenu_ConditionVar xReady;
//   xReady.m_xVariable.SetName("Menu.Ready");
//   xReady.SetCompareText("1");
//   xReady.m_uComparison = Tolva_GUIMenu_ConditionVar::kuCompareEqual;
//   bool const bShown = xReady.IsConditionMet(nullptr, nullptr, true);
//
// Comparisons (v the tested value, c the compare constant): 1 v == c,
// 2 v > c, 3 v >= c, 4 v < c, 5 v <= c, 6 v != c, anything else true (bools
// order false before true).
//
// A name no registered command or variable carries is not an error:
// commands do nothing and answer false, getters give false / 0 / empty,
// setters do nothing and conditions on a missing variable hold.
//
// Records (each starts with its own u32 version):
//   variable:   u32 0; string name.
//   command:    u32 0 or 1; string name; string argument; [v1: bool, then a
//               variable record when true].
//   condition:  u32 0 or 1; variable record; [v1: command record]; string
//               compare text; u32 comparison.
//   conditions: u32 0; u32 logic; u32 count; count condition records.
//   commands:   one command record (single form), or u32 0; u32 count;
//               count command records.
// An unknown version or a record cut short fails the read.
//
// Threads: the thread that loads archives reads records; everything else
// on the main thread.
#include "Tolva/Independent/Interface/Tolva_CommandConsole_VarRepository.h"

#include <string>
#include <vector>

class Tolva_Chunk_Stream;
class Tolva_RecordReader;

// What command output goes to (text, image and progress bar population).
typedef void (*Tolva_GUIMenu_OutputCallback)(char const* szText);

// A console name as menu data writes it, and its hash (0 for no name).
class Tolva_GUIMenu_ConsoleItem
{
public:
    virtual ~Tolva_GUIMenu_ConsoleItem() = default;
    virtual void Update() {}
    // Name and hash.
    virtual void Copy(Tolva_GUIMenu_ConsoleItem const* pxOther);
    virtual void SetName(std::string const& rxName);
    virtual bool IsVariable() const { return false; }

    std::string m_xName;
    unsigned int m_uNameHash = 0; // 0 for no name
};

class Tolva_GUIMenu_ConsoleVar : public Tolva_GUIMenu_ConsoleItem
{
public:
    static constexpr int kiTypeUnknown = -1; // not found yet
    static constexpr int kiTypeBool = 0;
    static constexpr int kiTypeInt = 1;
    static constexpr int kiTypeFloat = 2;
    static constexpr int kiTypeString = 3;

    bool ReadFromChunkStream(Tolva_RecordReader& rxIn);
    // The name " *None* " (any case) is written as no name.
    void WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const;
    // Bytes WriteToChunkStream writes.
    unsigned int GetChunkSize() const;

    // Looks the variable up again when it has a name.
    void Update() override;
    // Name, hash and type.
    void Copy(Tolva_GUIMenu_ConsoleItem const* pxOther) override;
    // Name and hash, then Update.
    void SetName(std::string const& rxName) override;
    bool IsVariable() const override { return true; }

    // Finds the variable (again when the repository changed): true when
    // nothing is bound or the variable exists.
    bool UpdateConsoleVarPtr() const;
    // False / 0 / 0.0 unless the variable has exactly that type; the answer
    // is the lookup's.
    bool GetBoolValue(bool& rbValue) const;
    bool GetIntValue(int& riValue) const;
    bool GetFloatValue(float& rfValue) const;
    // A string variable's text, at most uChars characters and a terminator
    // (the buffer holds uChars + 1); empty without such a variable.
    void GetStringValue(wchar_t* wszBuffer, unsigned int uChars) const;
    // A string variable's capacity in characters; 0 otherwise.
    unsigned int GetStringBufferSize() const;
    // Through the repository (its conversion, bounds and change callbacks).
    void SetBoolValue(bool bValue) const;
    void SetIntValue(int iValue) const;
    void SetFloatValue(float fValue) const;
    void SetStringValue(wchar_t const* wszValue) const;
    // "true" / "false", "%d", "%f" or the string's text (at most 127
    // characters); empty when the variable cannot be found. uSize is the
    // buffer's size in bytes.
    void GetValueAsString(char* szText, unsigned int uSize) const;
    // "(Console Var Error)" without a variable; else the name and the value.
    std::string BuildDebugStr() const;
    // The variable's type once found (kiType...).
    int GetType() const { return m_iType; }
    // The variable (looked up again when needed); null when not bound or missing.
    Tolva_CommandConsole_VarRepository::Var* GetConsoleVarPtr() const;

private:
    mutable int m_iType = kiTypeUnknown;
    mutable bool m_bLookedUp = false;
    mutable unsigned int m_uCachedVersion = 0;
    mutable Tolva_CommandConsole_VarRepository::Var* m_pxVar = nullptr;
};

class Tolva_GUIMenu_ConsoleCmd : public Tolva_GUIMenu_ConsoleItem
{
public:
    bool ReadFromChunkStream(Tolva_RecordReader& rxIn);
    // Version 1 (the argument variable only when it has a name).
    void WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const;
    // Name, hash, argument and argument variable.
    void Copy(Tolva_GUIMenu_ConsoleItem const* pxOther) override;
    // Name and hash; the command is looked up again at its next use.
    void SetName(std::string const& rxName) override;

    // Runs the command: with szArgument, else the argument variable's value
    // as text when there is one, else the own argument. pfnOutput (may be
    // null: the console) receives everything the command prints. Answers the
    // command's result; false when there is no such command.
    bool Execute(char const* szArgument, Tolva_GUIMenu_OutputCallback pfnOutput) const;
    bool ExecuteWithOutput(char const* szArgument, Tolva_CommandConsole::OutputFunction pfnOutput) const;
    // Runs it with its own argument, its output captured: true only when the
    // command answered true and printed a number, which is stored.
    bool ExecuteAndGetFloatOutput(float& rfValue) const;

    std::string m_xArgument;
    bool m_bHasArgumentVariable = false;
    Tolva_GUIMenu_ConsoleVar m_xArgumentVariable;

private:
    Tolva_CommandConsole::CmdBase const* FindCommand() const;

    mutable bool m_bLookedUp = false;
    mutable unsigned int m_uCachedVersion = 0;
    mutable Tolva_CommandConsole::CmdBase const* m_pxCommand = nullptr;
};

class Tolva_GUIMenu_ConditionVar
{
public:
    static constexpr unsigned int kuCompareEqual = 1;

    bool ReadFromChunkStream(Tolva_RecordReader& rxIn);
    // Version 1.
    void WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const;
    // Whether the condition names a variable or a command.
    bool HasName() const { return m_xVariable.m_uNameHash != 0 || m_xCommand.m_uNameHash != 0; }
    // Sets the compare text and reads it as a bool, an integer and a float.
    void SetCompareText(std::string const& rxText);
    void UpdateCompareValueCache() const;
    // Variable, command, compare text and comparison.
    void Copy(Tolva_GUIMenu_ConditionVar const& rxOther);

    // Whether the condition holds. A variable condition answers from its
    // cache while the variable's value is unchanged; a command condition
    // runs the command (szArgument, else its own) each time and compares
    // what it printed. pbCommandSucceeded (may be null) becomes false when
    // the command answered false; with bSuccessRequired that fails the
    // condition. A missing variable, or a variable or output that cannot be
    // compared, holds.
    bool IsConditionMet(char const* szArgument, bool* pbCommandSucceeded, bool bSuccessRequired) const;
    // Captures a command's printed text (the last 255 characters' worth).
    static void CommandCallback(wchar_t const* wszText);

    Tolva_GUIMenu_ConsoleVar m_xVariable;
    Tolva_GUIMenu_ConsoleCmd m_xCommand; // used when the variable has no name
    // Set through SetCompareText once the condition has been evaluated.
    std::string m_xCompareText;
    unsigned int m_uComparison = 0;

private:
    bool IsVariableConditionMet() const;
    bool IsCommandConditionMet(char const* szArgument, bool* pbCommandSucceeded, bool bSuccessRequired) const;

    static constexpr unsigned char kucParsedBool = 0x01;
    static constexpr unsigned char kucParsedInt = 0x02;
    static constexpr unsigned char kucParsedFloat = 0x04;

    mutable bool m_bCompareParsed = false;
    mutable unsigned char m_ucParseFlags = 0;
    mutable bool m_bCompareBool = false;
    mutable int m_iCompareInt = 0;
    mutable float m_fCompareFloat = 0.0f;
    mutable bool m_bCacheValid = false;
    mutable int m_iCachedType = Tolva_GUIMenu_ConsoleVar::kiTypeUnknown;
    mutable unsigned int m_uCachedValue = 0; // the bool, int or float bits last tested
    mutable bool m_bCachedResult = false;
};

class Tolva_GUIMenu_ConditionVarManager
{
public:
    static constexpr unsigned int kuLogicAll = 0;
    static constexpr unsigned int kuLogicAny = 1;
    static constexpr unsigned int kuLogicOdd = 2;

    // The count is checked against the bytes left before anything is made.
    bool ReadFromChunkStream(Tolva_RecordReader& rxIn);
    void WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const;
    bool IsEmpty() const { return m_axConditions.empty(); }
    // False while blocked; true without conditions; else by the logic
    // (unknown logic values hold). Each condition is tested with no
    // argument and success required.
    bool IsConditionMet() const;
    // Logic and conditions; the blocked flag stays.
    void Copy(Tolva_GUIMenu_ConditionVarManager const& rxOther);

    unsigned int m_uLogic = 0; // 0 all, 1 any, 2 an odd number of the named ones
    std::vector<Tolva_GUIMenu_ConditionVar> m_axConditions;
    bool m_bBlocked = false;
};

// A list of commands run in order.
class Tolva_GUIMenu_ConsoleCmdManager
{
public:
    // bSingle: exactly one command record. Otherwise the count is checked
    // against the bytes left; the commands read before a failing one stay.
    bool ReadFromChunkStream(Tolva_RecordReader& rxIn, bool bSingle);
    // Every command in order with the same argument and output, whatever
    // each answers.
    void Execute(char const* szArgument, Tolva_GUIMenu_OutputCallback pfnOutput) const;
    void Copy(Tolva_GUIMenu_ConsoleCmdManager const& rxOther);

    std::vector<Tolva_GUIMenu_ConsoleCmd> m_axCommands;
};

// What menu objects ask of the console bindings: by default the bindings
// above answer (a condition list's IsConditionMet; a single condition's
// IsConditionMet without success required, valid when its command did not
// fail; a command's Execute). Tests install recording fakes.
struct Tolva_GUIMenu_Binding_Neighbours
{
    bool (*pfnIsConditionMet)(Tolva_GUIMenu_ConditionVarManager const& rxConditions) = nullptr;
    // Answers the condition; rbValid false when it could not be tested.
    bool (*pfnEvaluateCondition)(Tolva_GUIMenu_ConditionVar const& rxCondition, char const* szArgument,
                                 bool& rbValid) = nullptr;
    // Runs the command with the argument (its own argument when it has one),
    // its output to the callback (may be null); false when nothing ran.
    bool (*pfnExecute)(Tolva_GUIMenu_ConsoleCmd const& rxCommand, char const* szArgument,
                       Tolva_GUIMenu_OutputCallback pfnOutput) = nullptr;

    static void Install(Tolva_GUIMenu_Binding_Neighbours const& rxNeighbours);
    static Tolva_GUIMenu_Binding_Neighbours const& Get();
    static void Test_Reset();
};
