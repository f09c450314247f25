#pragma once
// Tolva_CommandConsole_CmdList: the console's command registry. Commands are
// added through Tolva_CommandConsole::AddCmd; this is the store behind it.
//
// Threads: main thread only.

#include "Tolva/Independent/Interface/Tolva_CommandConsole.h"

// The command registry: a list sorted by name (listing, prefix search,
// completion) and a hash table from name hash to command (lookup).
class Tolva_CommandConsole_CmdList
{
public:
    class Node : public Tolva_CommandConsole::CmdBase
    {
    public:
        ~Node() override;

        // The node holds a callback that is not null.
        virtual bool IsValid() const { return false; }
        // Commands that a debug menu may offer as a switch (no argument or bool).
        virtual bool IsAvailableFromDVS() const { return false; }
        // Debug-menu hint text into a buffer of uSize characters.
        virtual void AddDVSText(wchar_t* wszBuffer, unsigned int uSize) const;
        // Text that asks the command about itself ("? name" for plain commands).
        virtual void AddInterogateText(wchar_t* wszBuffer, unsigned int uSize) const;

        wchar_t const* GetName() const { return m_wszName; }
        Node* GetNext() const { return m_pxNext; }

        Tolva_CommandConsole::REMOVE m_eRemoveType = Tolva_CommandConsole::eTOLVA_REMOVE_DEFAULT;
        unsigned int m_uRestrictFlags = uTOLVA_CONSOLE_DEFAULT_RESTRICTIONS;
        Node* m_pxNext = nullptr;
        wchar_t* m_wszName = nullptr;   // owned copy; null when the copy failed

    protected:
        explicit Node(wchar_t const* wszName);
    };
    class Node_NoParams;
    class Node_ParamBool;
    class Node_ParamInt;
    class Node_ParamUInt;
    class Node_ParamFloat;
    class Node_ParamString;
    class Node_ParamWString;

    static void Initialise();
    // Removes every command of the removal type.
    static void Reset(Tolva_CommandConsole::REMOVE eRemoveType);
    static void Shutdown();

    // Takes ownership of pxNode. Answers it, or destroys it and answers the
    // dummy for a null or empty name or a name taken by a command or variable.
    static Tolva_CommandConsole::CmdBase* Add(wchar_t const* wszName, Node* pxNode, Tolva_CommandConsole::REMOVE eRemoveType,
                                              unsigned int uRestrictFlags);
    static bool Remove(wchar_t const* wszName);

    // bPrefix: the first command (in name order) whose name starts with the text.
    static Node* Find(wchar_t const* wszName, bool bPrefix = false);
    static Node* Find(char const* szName, bool bPrefix = false);
    static Node* Find(unsigned int uNameHash);

    // Runs the named command with the argument text; pbResult receives its
    // result. False when there is no such (valid) command.
    static bool Exec(wchar_t const* wszName, wchar_t const* wszArgument, bool bHelp, bool* pbResult);

    static Node* s_pxRoot;               // the first command in name order
    static unsigned int s_uVersionCount; // changes on every add, remove, reset and shut-down
};
