// The command registry, its node kinds and name hashing.
#include "Tolva/Independent/Core/Tolva_Callback.h"
#include "Tolva/Independent/Core/Tolva_Hash.h"
#include "Tolva/Independent/Collections/Tolva_HashTable.h"
#include "Tolva/Independent/Core/Tolva_PrintfToBfr.h"
#include "Tolva/Independent/Core/Tolva_StringUtil.h"
#include "Tolva/Independent/Core/Tolva_WideString.h"
#include "Tolva/Independent/Interface/Tolva_CommandConsole.h"
#include "Tolva/Independent/Interface/Tolva_CommandConsole_Internal.h"
#include "Tolva/Independent/Interface/Tolva_CommandConsole_CmdList.h"
#include "Tolva/Independent/Interface/Tolva_CommandConsole_Restrictions.h"
#include "Tolva/Independent/Interface/Tolva_CommandConsole_VarRepository.h"

#include <new>

namespace Tolva_CommandConsole_CmdList_Local
{
namespace
{
    // Keeps the registered commands in two structures at once: a name-sorted linked list that owns
    // the nodes, and this table, which points at the same nodes by name hash. AddCmd wraps a
    // callback in the node kind that fits its signature and hands it to Add, which enters it in
    // both. Exec finds a node by hash and calls its Execute, which converts the argument text and
    // runs the callback. Whatever adds or removes a node must change table and list together,
    // because exact lookup uses the table while listing and prefix search walk the list.
    // Registration needs an initialised console.
    Tolva_HashTable<Tolva_CommandConsole_CmdList::Node> g_xNodeTree;
} // namespace
}

// -- Name hashes -------------------------------------------------------------

// The hash of the narrow form: at most 127 characters, each character of 256
// and above taken as '?', exactly as the "%S" conversion into a 128-character
// buffer gives it.
unsigned int Tolva_CommandConsole::GetNameHash(wchar_t const* wszName)
{
    // A null name and an empty one both give 0, the value that Find(unsigned int) takes as no
    // name.
    unsigned int uHash = 0;
    if (wszName)
    {
        for (unsigned int i = 0; i < kLINE_SIZE - 1 && wszName[i]; ++i)
        {
            // Characters from 128 to 255 keep their low byte, so they hash as the same byte does
            // in the narrow overload.
            unsigned int const uChar = static_cast<unsigned int>(wszName[i]);
            uHash = Tolva_ConcatenateHashID(uHash, uChar >= 256 ? '?' : static_cast<char>(uChar));
        }
    }
    return uHash;
}

// Must stay in step with the wide overload, since a command stored under its wide name is looked
// up by this hash too. Both stop after kLINE_SIZE - 1 characters, so names that differ only beyond
// that point count as the same name.
unsigned int Tolva_CommandConsole::GetNameHash(char const* szName)
{
    unsigned int uHash = 0;
    if (szName)
    {
        for (unsigned int i = 0; i < kLINE_SIZE - 1 && szName[i]; ++i)
            uHash = Tolva_ConcatenateHashID(uHash, szName[i]);
    }
    return uHash;
}

// -- Command nodes -----------------------------------------------------------

Tolva_CommandConsole::CmdBase Tolva_CommandConsole::CmdBase::s_xDummy;

// The base answers false and does nothing. Failed registrations return s_xDummy, so the caller of
// AddCmd gets an object it can call Execute on and never a null pointer.
bool Tolva_CommandConsole::CmdBase::Execute(char const*, bool) const
{
    return false;
}

bool Tolva_CommandConsole::CmdBase::Execute(wchar_t const*, bool) const
{
    return false;
}

// Takes its own copy, so the caller's string need not outlive the command. The constructor cannot
// report a failed copy; Add tests m_wszName for null and destroys such a node.
Tolva_CommandConsole_CmdList::Node::Node(wchar_t const* wszName) : m_wszName(Tolva_StringUtil::Duplicate(wszName)) {}

Tolva_CommandConsole_CmdList::Node::~Node()
{
    delete[] m_wszName;
}

// Leaves the buffer untouched. The kinds that answer true to IsAvailableFromDVS override this with
// a hint of their own.
void Tolva_CommandConsole_CmdList::Node::AddDVSText(wchar_t*, unsigned int) const {}

// The bare name is enough for commands with a parameter: Run tells the callback that no argument
// was given. A command without parameters would simply execute, so Node_NoParams overrides this
// with the "? name" form.
void Tolva_CommandConsole_CmdList::Node::AddInterogateText(wchar_t* wszBuffer, unsigned int uSize) const
{
    Tolva_StringUtil::Copy(wszBuffer, m_wszName, uSize);
}

// A command whose callback takes only the help flag. Argument text of either width is ignored, so
// it can neither fail to convert nor print a parameter error.
class Tolva_CommandConsole_CmdList::Node_NoParams final : public Tolva_CommandConsole_CmdList::Node
{
public:
    Node_NoParams(wchar_t const* wszName, Tolva_Callback_Base<bool, bool> const& xCallback) : Node(wszName)
    {
        m_xCallback.SetCallback(xCallback);
    }

    bool Execute(char const*, bool bHelp) const override { return m_xCallback.Execute(bHelp); }
    bool Execute(wchar_t const*, bool bHelp) const override { return m_xCallback.Execute(bHelp); }
    bool IsValid() const override { return !m_xCallback.IsNull(); }
    bool IsAvailableFromDVS() const override { return true; }
    void AddDVSText(wchar_t* wszBuffer, unsigned int uSize) const override
    {
        Tolva_StringUtil::Copy(wszBuffer, L"+/- To Execute", uSize);
    }
    void AddInterogateText(wchar_t* wszBuffer, unsigned int uSize) const override
    {
        Tolva_PrintfToBfr(wszBuffer, L"? %s", uSize, Tolva_ForceNul::Yes, m_wszName);
    }

private:
    Tolva_Callback_Wrapper<bool, bool> m_xCallback;
};

namespace Tolva_CommandConsole_CmdList_Local
{
namespace
{
    // Room for an argument converted to the other character width.
    struct ArgBuffer
    {
        char m_acNarrow[Tolva_CommandConsole::kLINE_SIZE];
        wchar_t m_awcWide[Tolva_CommandConsole::kLINE_SIZE];
    };

    // Argument text to the value a command kind takes; false when it does
    // not convert. Only non-empty text reaches the numeric forms.
    bool Convert(wchar_t const* wszText, bool& bValue, ArgBuffer&) { return Tolva_StringUtil::GetBoolValue(wszText, &bValue); }
    bool Convert(char const* szText, bool& bValue, ArgBuffer&) { return Tolva_StringUtil::GetBoolValue(szText, &bValue); }
    bool Convert(wchar_t const* wszText, int& iValue, ArgBuffer&) { return Tolva_StringUtil::GetIntValue(wszText, &iValue, false); }
    bool Convert(char const* szText, int& iValue, ArgBuffer&) { return Tolva_StringUtil::GetIntValue(szText, &iValue, false); }

    // Unsigned commands take the signed 32-bit pattern.
    template <typename TChar>
    bool Convert(TChar const* pText, unsigned int& uValue, ArgBuffer& xBuffer)
    {
        // Goes through the int overload, so the accepted text is the same as for int. A parsed -1,
        // for example, reaches the callback as 4294967295.
        int iValue = 0;
        if (!Convert(pText, iValue, xBuffer))
            return false;
        uValue = static_cast<unsigned int>(iValue);
        return true;
    }

    bool Convert(wchar_t const* wszText, float& fValue, ArgBuffer&) { return Tolva_StringUtil::GetFloatValue(wszText, &fValue); }
    bool Convert(char const* szText, float& fValue, ArgBuffer&) { return Tolva_StringUtil::GetFloatValue(szText, &fValue); }

    bool Convert(wchar_t const* wszText, char const*& szValue, ArgBuffer& xBuffer)
    {
        // The result is cut to kLINE_SIZE - 1 characters and always terminated. The value points
        // into xBuffer, which therefore has to outlive the callback.
        Tolva_PrintfToBfr(xBuffer.m_acNarrow, "%S", Tolva_CommandConsole::kLINE_SIZE, Tolva_ForceNul::Yes, wszText);
        szValue = xBuffer.m_acNarrow;
        return true;
    }
    bool Convert(char const* szText, char const*& szValue, ArgBuffer&)
    {
        // The widths already match, so the caller's own pointer is passed through with no copy and
        // no length limit.
        szValue = szText;
        return true;
    }
    bool Convert(wchar_t const* wszText, wchar_t const*& wszValue, ArgBuffer&)
    {
        wszValue = wszText;
        return true;
    }
    bool Convert(char const* szText, wchar_t const*& wszValue, ArgBuffer& xBuffer)
    {
        Tolva_PrintfToBfr(xBuffer.m_awcWide, L"%S", Tolva_CommandConsole::kLINE_SIZE, Tolva_ForceNul::Yes, szText);
        wszValue = xBuffer.m_awcWide;
        return true;
    }

    template <typename T>
    struct ArgKind;
    template <>
    struct ArgKind<bool>
    {
        // kbText decides what Run does with empty text. Numeric and boolean kinds skip conversion
        // and pass the zero value; text kinds convert anyway.
        static constexpr bool kbText = false;
        static constexpr wchar_t const* kwszError = L"%s: ERROR: Invalid parameter (requires a boolean).";
    };
    template <>
    struct ArgKind<int>
    {
        static constexpr bool kbText = false;
        static constexpr wchar_t const* kwszError = L"%s: ERROR: Invalid parameter (requires an integer).";
    };
    // Shares the traits of int, error message included, because unsigned text is parsed as an int
    // first.
    template <>
    struct ArgKind<unsigned int> : ArgKind<int>
    {
    };
    template <>
    struct ArgKind<float>
    {
        static constexpr bool kbText = false;
        static constexpr wchar_t const* kwszError = L"%s: ERROR: Invalid parameter (requires a floating-point number).";
    };
    template <>
    struct ArgKind<char const*>
    {
        // With true here an empty argument is still converted, so the callback receives an empty
        // string instead of the null pointer that T{} would give.
        static constexpr bool kbText = true;
        // Never printed, because the text conversions always succeed. It exists so that Run
        // compiles for every T.
        static constexpr wchar_t const* kwszError = L"";
    };
    template <>
    struct ArgKind<wchar_t const*> : ArgKind<char const*>
    {
    };
} // namespace
}

// One typed argument: (value, no argument given, help).
template <typename T>
class Tolva_CommandConsole_CmdList_NodeParam : public Tolva_CommandConsole_CmdList::Node
{
public:
    typedef Tolva_Callback_Base<bool, T, bool, bool> Callback;

    Tolva_CommandConsole_CmdList_NodeParam(wchar_t const* wszName, Callback const& xCallback) : Node(wszName)
    {
        m_xCallback.SetCallback(xCallback);
    }

    bool Execute(char const* szArgument, bool bHelp) const override { return Run(szArgument, bHelp); }
    bool Execute(wchar_t const* wszArgument, bool bHelp) const override { return Run(wszArgument, bHelp); }
    bool IsValid() const override { return !m_xCallback.IsNull(); }

private:
    // Both Execute overloads end here, so narrow and wide text follow the same rules. For an int
    // command, "5" calls the callback with (5, false, false), no text gives (0, true, false), and
    // a help request without text gives (0, false, true).
    template <typename TChar>
    bool Run(TChar const* pArgument, bool bHelp) const
    {
        using namespace Tolva_CommandConsole_CmdList_Local;
        static constexpr TChar kEmpty[1] = {0};
        // Null is treated as empty text, so the test of the first character and the text
        // conversions have something to read.
        if (!pArgument)
            pArgument = kEmpty;
        bool const bNoArgument = pArgument[0] == 0;
        T xValue{};
        ArgBuffer xBuffer;
        // Text that does not convert stops here even when help was asked for, and the callback is
        // not run.
        if ((ArgKind<T>::kbText || !bNoArgument) && !Convert(pArgument, xValue, xBuffer))
        {
            Tolva_CommandConsole::Printf(ArgKind<T>::kwszError, m_wszName);
            return false;
        }
        // The second argument is held back during help, so a callback sees at most one of the two
        // flags set. xValue may point into xBuffer, which lives until this call is over.
        return m_xCallback.Execute(xValue, bNoArgument && !bHelp, bHelp);
    }

    Tolva_Callback_Wrapper<bool, T, bool, bool> m_xCallback;
};

class Tolva_CommandConsole_CmdList::Node_ParamBool final : public Tolva_CommandConsole_CmdList_NodeParam<bool>
{
public:
    using Tolva_CommandConsole_CmdList_NodeParam<bool>::Tolva_CommandConsole_CmdList_NodeParam;
    bool IsAvailableFromDVS() const override { return true; }
    void AddDVSText(wchar_t* wszBuffer, unsigned int uSize) const override
    {
        Tolva_StringUtil::Copy(wszBuffer, L"+ On, - Off", uSize);
    }
};

class Tolva_CommandConsole_CmdList::Node_ParamInt final : public Tolva_CommandConsole_CmdList_NodeParam<int>
{
public:
    using Tolva_CommandConsole_CmdList_NodeParam<int>::Tolva_CommandConsole_CmdList_NodeParam;
};

class Tolva_CommandConsole_CmdList::Node_ParamUInt final : public Tolva_CommandConsole_CmdList_NodeParam<unsigned int>
{
public:
    using Tolva_CommandConsole_CmdList_NodeParam<unsigned int>::Tolva_CommandConsole_CmdList_NodeParam;
};

class Tolva_CommandConsole_CmdList::Node_ParamFloat final : public Tolva_CommandConsole_CmdList_NodeParam<float>
{
public:
    using Tolva_CommandConsole_CmdList_NodeParam<float>::Tolva_CommandConsole_CmdList_NodeParam;
};

// A narrow argument arrives as the caller's own pointer, a wide one as a converted copy in the
// buffer of Run. Exec passes wide text, so commands run through it get the copy, at most
// kLINE_SIZE - 1 characters long.
class Tolva_CommandConsole_CmdList::Node_ParamString final : public Tolva_CommandConsole_CmdList_NodeParam<char const*>
{
public:
    using Tolva_CommandConsole_CmdList_NodeParam<char const*>::Tolva_CommandConsole_CmdList_NodeParam;
};

// Exec hands over wide text, which reaches the callback unconverted and at full length.
class Tolva_CommandConsole_CmdList::Node_ParamWString final : public Tolva_CommandConsole_CmdList_NodeParam<wchar_t const*>
{
public:
    using Tolva_CommandConsole_CmdList_NodeParam<wchar_t const*>::Tolva_CommandConsole_CmdList_NodeParam;
};

// -- The list ----------------------------------------------------------------

Tolva_CommandConsole_CmdList::Node* Tolva_CommandConsole_CmdList::s_pxRoot = nullptr;
unsigned int Tolva_CommandConsole_CmdList::s_uVersionCount = 0;

namespace Tolva_CommandConsole_CmdList_Local
{
namespace
{
    void DeleteAll()
    {
        // The table goes first, so it holds no pointer to a node that the loop is about to
        // destroy.
        Tolva_CommandConsole_Internal::ResetTable(g_xNodeTree);
        Tolva_CommandConsole_CmdList::Node* pxNode = Tolva_CommandConsole_CmdList::s_pxRoot;
        Tolva_CommandConsole_CmdList::s_pxRoot = nullptr;
        while (pxNode)
        {
            // The link is read before the delete, since it lives inside the node.
            Tolva_CommandConsole_CmdList::Node* pxNext = pxNode->m_pxNext;
            delete pxNode;
            pxNode = pxNext;
        }
    }

    // Takes the node out of the table and the list and destroys it; ppxLink
    // is the link that points at it. Nothing happens unless the table holds
    // this very node under its name.
    bool Unregister(Tolva_CommandConsole_CmdList::Node** ppxLink)
    {
        Tolva_CommandConsole_CmdList::Node* pxNode = *ppxLink;
        // The hash is computed while the node still owns its name, and from that name, so it
        // matches the key Add used.
        unsigned int const uHash = Tolva_CommandConsole::GetNameHash(pxNode->m_wszName);
        // On a mismatch neither structure changes and the node stays in the list.
        if (g_xNodeTree.Find(uHash) != pxNode)
            return false;
        g_xNodeTree.Erase(uHash);
        ++Tolva_CommandConsole_CmdList::s_uVersionCount;
        *ppxLink = pxNode->m_pxNext;
        // Destroyed last, after both the table entry and the link that led to it are gone.
        // *ppxLink now points at the successor, which lets a caller go on from the same link.
        delete pxNode;
        return true;
    }

    template <typename TNode, typename TCallback>
    Tolva_CommandConsole::CmdBase* MakeCommand(wchar_t const* wszName, TCallback const& xCallback)
    {
        // Before initialisation no node is created and the registry is left alone.
        if (!Tolva_CommandConsole::s_bConsoleInitialised)
            return &Tolva_CommandConsole::CmdBase::s_xDummy;
        TNode* pxNode = new (std::nothrow) TNode(wszName, xCallback);
        if (!pxNode)
            return &Tolva_CommandConsole::CmdBase::s_xDummy;
        // Add owns the node from here on whether it succeeds or not, so there is nothing to free.
        // The removal type and restriction flags are the global values at the moment of
        // registration.
        return Tolva_CommandConsole_CmdList::Add(wszName, pxNode, g_eRemoveType, g_uRestrictFlags);
    }
} // namespace
}

void Tolva_CommandConsole_CmdList::Initialise()
{
    Tolva_CommandConsole_CmdList_Local::DeleteAll();
}

void Tolva_CommandConsole_CmdList::Reset(Tolva_CommandConsole::REMOVE eRemoveType)
{
    Node** ppxLink = &s_pxRoot;
    while (*ppxLink)
    {
        // After a removal the same link already holds the next node, so the loop must not advance.
        // With A, B, C and B removed, the link in A points at C, and advancing would skip C. A
        // node that Unregister refuses is stepped over, which keeps the loop from spinning on it.
        if ((*ppxLink)->m_eRemoveType == eRemoveType && Tolva_CommandConsole_CmdList_Local::Unregister(ppxLink))
            continue;
        ppxLink = &(*ppxLink)->m_pxNext;
    }
    // Counted once more after the single removals, so the version changes even when no command had
    // this type.
    ++s_uVersionCount;
}

void Tolva_CommandConsole_CmdList::Shutdown()
{
    Tolva_CommandConsole_CmdList_Local::DeleteAll();
    ++s_uVersionCount;
}

Tolva_CommandConsole::CmdBase* Tolva_CommandConsole_CmdList::Add(wchar_t const* wszName, Node* pxNode,
                                                                 Tolva_CommandConsole::REMOVE eRemoveType,
                                                                 unsigned int uRestrictFlags)
{
    using namespace Tolva_CommandConsole_CmdList_Local;
    if (!pxNode)
        return &Tolva_CommandConsole::CmdBase::s_xDummy;
    unsigned int const uHash = Tolva_CommandConsole::GetNameHash(wszName);
    // Commands and variables share one set of names, compared by hash, and the first registration
    // wins: a second one under the same hash is destroyed and does not replace it.
    if (!wszName || !wszName[0] || !pxNode->m_wszName || g_xNodeTree.Find(uHash) ||
        Tolva_CommandConsole_VarRepository::Find(uHash))
    {
        delete pxNode;
        return &Tolva_CommandConsole::CmdBase::s_xDummy;
    }
    pxNode->m_eRemoveType = eRemoveType;
    pxNode->m_uRestrictFlags = uRestrictFlags;

    // Walks links instead of nodes, so inserting at the head needs no special case. With "alpha"
    // and "delta" in the list, "beta" passes "alpha" and stops at the link that points to "delta".
    Node** ppxLink = &s_pxRoot;
    while (*ppxLink && Tolva_wcsicmp((*ppxLink)->m_wszName, pxNode->m_wszName) < 0)
        ppxLink = &(*ppxLink)->m_pxNext;
    // The table comes before the list because it can refuse. The node is not linked yet, so a
    // failure needs only the delete.
    if (!g_xNodeTree.Insert(uHash, pxNode))
    {
        delete pxNode;
        return &Tolva_CommandConsole::CmdBase::s_xDummy;
    }
    pxNode->m_pxNext = *ppxLink;
    *ppxLink = pxNode;
    ++s_uVersionCount;
    return pxNode;
}

// Walks the list instead of asking the table, because Unregister needs the link that points at the
// node. Names are compared without regard to case.
bool Tolva_CommandConsole_CmdList::Remove(wchar_t const* wszName)
{
    if (!wszName)
        return false;
    for (Node** ppxLink = &s_pxRoot; *ppxLink; ppxLink = &(*ppxLink)->m_pxNext)
    {
        if (Tolva_wcsicmp((*ppxLink)->m_wszName, wszName) == 0)
            return Tolva_CommandConsole_CmdList_Local::Unregister(ppxLink);
    }
    return false;
}

Tolva_CommandConsole_CmdList::Node* Tolva_CommandConsole_CmdList::Find(wchar_t const* wszName, bool bPrefix)
{
    if (!wszName)
        return nullptr;
    if (!bPrefix)
        return Find(Tolva_CommandConsole::GetNameHash(wszName));
    std::size_t const uLength = Tolva_wcslen(wszName);
    for (Node* pxNode = s_pxRoot; pxNode; pxNode = pxNode->m_pxNext)
    {
        // An empty prefix matches the first command. With "alpha", "delta" and "echo", the prefix
        // "de" passes "alpha" and returns "delta", while "c" stops at "delta" and finds nothing.
        int const iOrder = uLength ? Tolva_wcsnicmp(pxNode->m_wszName, wszName, uLength) : 0;
        if (iOrder == 0)
            return pxNode;
        if (iOrder > 0)
            break;   // sorted: nothing later can start with the prefix
    }
    return nullptr;
}

Tolva_CommandConsole_CmdList::Node* Tolva_CommandConsole_CmdList::Find(char const* szName, bool bPrefix)
{
    if (!szName)
        return nullptr;
    // Widened so that both kinds of search run through the wide overload. The buffer holds as many
    // characters as GetNameHash reads, so the cut does not change an exact lookup.
    wchar_t awcName[Tolva_CommandConsole::kLINE_SIZE];
    Tolva_PrintfToBfr(awcName, L"%S", Tolva_CommandConsole::kLINE_SIZE, Tolva_ForceNul::Yes, szName);
    return Find(awcName, bPrefix);
}

Tolva_CommandConsole_CmdList::Node* Tolva_CommandConsole_CmdList::Find(unsigned int uNameHash)
{
    // Zero is the hash of a null or empty name, so it is answered without a lookup.
    return uNameHash ? Tolva_CommandConsole_CmdList_Local::g_xNodeTree.Find(uNameHash) : nullptr;
}

// The return value says whether a command ran, not whether it succeeded. An argument that does not
// convert gives true with *pbResult false; for an unknown name *pbResult is left as it was.
bool Tolva_CommandConsole_CmdList::Exec(wchar_t const* wszName, wchar_t const* wszArgument, bool bHelp, bool* pbResult)
{
    Node const* pxNode = Find(wszName);
    if (!pxNode || !pxNode->IsValid())
        return false;
    bool const bResult = pxNode->Execute(wszArgument, bHelp);
    if (pbResult)
        *pbResult = bResult;
    return true;
}

// -- Registration, removal and queries on Tolva_CommandConsole ---------------

Tolva_CommandConsole::CmdBase* Tolva_CommandConsole::AddCmd(wchar_t const* wszName, bool (*pfnCallback)(bool))
{
    // The wrapped callback selects the Tolva_Callback_Base overload, so both forms of registration
    // share one path.
    return AddCmd(wszName, Tolva_Callback_Void<bool, bool>(pfnCallback));
}

Tolva_CommandConsole::CmdBase* Tolva_CommandConsole::AddCmd(wchar_t const* wszName,
                                                            Tolva_Callback_Base<bool, bool> const& xCallback)
{
    return Tolva_CommandConsole_CmdList_Local::MakeCommand<Tolva_CommandConsole_CmdList::Node_NoParams>(wszName, xCallback);
}

// Each use defines two overloads: one wraps a function pointer and forwards it, the other creates
// the node. The callback's first parameter type thereby picks the node kind: bool (*)(int, bool,
// bool) becomes a Node_ParamInt. A new argument type needs a Convert overload, an ArgKind, a node
// class and a line here.
#define TOLVA_CONSOLE_ADDCMD_TYPED(TYPE, NODE)                                                                        \
    Tolva_CommandConsole::CmdBase* Tolva_CommandConsole::AddCmd(wchar_t const* wszName,                               \
                                                                bool (*pfnCallback)(TYPE, bool, bool))               \
    {                                                                                                                 \
        return AddCmd(wszName, Tolva_Callback_Void<bool, TYPE, bool, bool>(pfnCallback));                             \
    }                                                                                                                 \
    Tolva_CommandConsole::CmdBase* Tolva_CommandConsole::AddCmd(                                                      \
        wchar_t const* wszName, Tolva_Callback_Base<bool, TYPE, bool, bool> const& xCallback)                         \
    {                                                                                                                 \
        return Tolva_CommandConsole_CmdList_Local::MakeCommand<Tolva_CommandConsole_CmdList::NODE>(wszName, xCallback); \
    }

TOLVA_CONSOLE_ADDCMD_TYPED(bool, Node_ParamBool)
TOLVA_CONSOLE_ADDCMD_TYPED(int, Node_ParamInt)
TOLVA_CONSOLE_ADDCMD_TYPED(unsigned int, Node_ParamUInt)
TOLVA_CONSOLE_ADDCMD_TYPED(float, Node_ParamFloat)
TOLVA_CONSOLE_ADDCMD_TYPED(char const*, Node_ParamString)
TOLVA_CONSOLE_ADDCMD_TYPED(wchar_t const*, Node_ParamWString)

#undef TOLVA_CONSOLE_ADDCMD_TYPED

bool Tolva_CommandConsole::RemoveCmd(wchar_t const* wszName)
{
    // The flag is tested first, so the registry is not touched while the console is not
    // initialised.
    return s_bConsoleInitialised && Tolva_CommandConsole_CmdList::Remove(wszName);
}

bool Tolva_CommandConsole::CmdExists(wchar_t const* wszName)
{
    return s_bConsoleInitialised && Tolva_CommandConsole_CmdList::Find(wszName) != nullptr;
}

bool Tolva_CommandConsole::CmdExists(char const* szName)
{
    return s_bConsoleInitialised && Tolva_CommandConsole_CmdList::Find(szName) != nullptr;
}
