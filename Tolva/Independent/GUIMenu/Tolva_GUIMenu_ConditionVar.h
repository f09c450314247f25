#pragma once
// The console bindings of menu data as their records store them: a bound
// variable (Tolva_GUIMenu_ConsoleVar), a command with its argument
// (Tolva_GUIMenu_ConsoleCmd), one condition on either
// (Tolva_GUIMenu_ConditionVar) and an owner's list of conditions
// (Tolva_GUIMenu_ConditionVarManager). These hold what the records carry
// (names, their hashes, the compare text and comparison); finding the
// registered commands and variables and evaluating conditions is still to be
// built here (see the placeholder table).
//
// Records (each starts with its own u32 version):
//   variable:   u32 0; string name.
//   command:    u32 0 or 1; string name; string argument; [v1: bool, then a
//               variable record when true].
//   condition:  u32 0 or 1; variable record; [v1: command record]; string
//               compare text; u32 comparison.
//   conditions: u32 0; u32 logic; u32 count; count condition records.
// An unknown version or a record cut short fails the read.
//
// Threads: the thread that loads archives; the main thread afterwards.
#include <string>
#include <vector>

class Tolva_Chunk_Stream;
class Tolva_RecordReader;

class Tolva_GUIMenu_ConsoleVar
{
public:
    bool ReadFromChunkStream(Tolva_RecordReader& rxIn);
    void WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const;
    void SetName(std::string const& rxName);

    std::string m_xName;
    unsigned int m_uNameHash = 0; // 0 for no name
};

class Tolva_GUIMenu_ConsoleCmd
{
public:
    bool ReadFromChunkStream(Tolva_RecordReader& rxIn);
    // Version 1 (the argument variable only when it has a name).
    void WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const;
    void SetName(std::string const& rxName);

    std::string m_xName;
    unsigned int m_uNameHash = 0;
    std::string m_xArgument;
    bool m_bHasArgumentVariable = false;
    Tolva_GUIMenu_ConsoleVar m_xArgumentVariable;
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

    Tolva_GUIMenu_ConsoleVar m_xVariable;
    Tolva_GUIMenu_ConsoleCmd m_xCommand; // used when the variable has no name
    std::string m_xCompareText;
    unsigned int m_uComparison = 0;
};

class Tolva_GUIMenu_ConditionVarManager
{
public:
    // The count is checked against the bytes left before anything is made.
    bool ReadFromChunkStream(Tolva_RecordReader& rxIn);
    void WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const;
    bool IsEmpty() const { return m_axConditions.empty(); }

    unsigned int m_uLogic = 0; // 0 all, 1 any, 2 an odd number
    std::vector<Tolva_GUIMenu_ConditionVar> m_axConditions;
};

// What command output goes to (text, image and progress bar population).
typedef void (*Tolva_GUIMenu_OutputCallback)(char const* szText);

// What menu objects ask of the console bindings (finding commands and
// variables and testing conditions are still to be built here): by default
// every condition list holds, single conditions give no valid answer and
// commands run nothing (false). Tests install recording fakes.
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
