#pragma once
// The frame as an ordered list of steps.
//
// A step is a callback with a 32-bit identifier (the name hash of a short
// step name), a flags mask and an enabled flag. The engine appends its own
// steps at late initialisation; the game and the modules then place theirs
// before or after engine steps found by identifier, switch steps on and off,
// and remove them again at shut-down. Executing with a mask runs, in list
// order, every enabled step whose flags share a bit with the mask.
//
// An identifier is held at most once per list: adding a step whose
// identifier is present changes nothing. The list must not change while it
// executes. No lock: the lists are built during late initialisation (before
// the first frame) and afterwards used on the main thread only.
//
//   static void UpdatePlayers() { ... }
//   Tolva_MainLoop::s_xSequence.AddAfter(uPLAYERS, Tolva_Callback_Void<void>(&UpdatePlayers),
//                                        uENTITY_UPDATE, "Players", nullptr, 0);
//
// Threads: built during late initialisation, then used on the main thread
// only.

#include "Tolva/Independent/Collections/Tolva_Collection_LinkedList.h"
#include "Tolva/Independent/Core/Tolva_Callback.h"

template <typename R>
class Tolva_FunctionSequencerT
{
public:
    template <typename TResult>
    struct FunctionNode
    {
        unsigned m_uID;
        Tolva_Callback_Wrapper<TResult> m_xCallback;  // empty when none was given
        unsigned m_uFlags;
        bool m_bEnabled;
    };
    typedef FunctionNode<R> Step;
    typedef Tolva_Callback_Base<R> Callback;
    typedef Tolva_Collection_LinkedList<Step> List;

    Tolva_FunctionSequencerT() = default;
    Tolva_FunctionSequencerT(Tolva_FunctionSequencerT const&) = delete;
    Tolva_FunctionSequencerT& operator=(Tolva_FunctionSequencerT const&) = delete;

    // The three ways to add answer whether the step went in. A step is never
    // added when its identifier is present; AddBefore and AddAfter also add
    // nothing when no step carries uTarget. The sequence keeps its own clone
    // of the callback (none when it reports IsNull). The label, text and number
    // describe the step for diagnostics only.
    bool Add(unsigned uID, Callback const& xCallback) { return Insert(uID, xCallback, nullptr); }
    bool AddBefore(unsigned uID, Callback const& xCallback, unsigned uTarget, char const* szLabel,
                   char const* szText, unsigned uNumber)
    {
        typename List::Node* pxTarget = FindNode(uTarget);
        return pxTarget && Insert(uID, xCallback, pxTarget);
    }
    bool AddAfter(unsigned uID, Callback const& xCallback, unsigned uTarget, char const* szLabel,
                  char const* szText, unsigned uNumber)
    {
        typename List::Node* pxTarget = FindNode(uTarget);
        if (!pxTarget)
            return false;
        // Before the target's successor; at the end when the target is last.
        return Insert(uID, xCallback, m_xSteps.GetNext(pxTarget));
    }

    // Takes the step uID out and puts it back directly after the step uTarget,
    // keeping its callback, flags and enabled state. Nothing changes unless
    // both are present and different.
    void MoveAfter(unsigned uID, unsigned uTarget)
    {
        typename List::Node* pxNode = FindNode(uID);
        typename List::Node* pxTarget = FindNode(uTarget);
        if (pxNode && pxTarget && pxNode != pxTarget)
            m_xSteps.MoveAfter(pxNode, pxTarget);
    }

    // Erases the step uID (its callback clone with it); nothing when absent.
    void Remove(unsigned uID) { m_xSteps.EraseNode(FindNode(uID)); }

    // Nothing when absent. A disabled step keeps its place.
    void SetEnabled(unsigned uID, bool bEnabled)
    {
        if (typename List::Node* pxNode = FindNode(uID))
            pxNode->m_xData.m_bEnabled = bEnabled;
    }

    void Clear() { m_xSteps.Clear(); }

    // Runs, first to last on the calling thread, every enabled step whose
    // flags share a bit with uMask.
    void Execute(unsigned uMask) const
    {
        for (Step const& xStep : m_xSteps)
            if (xStep.m_bEnabled && (xStep.m_uFlags & uMask) != 0)
                xStep.m_xCallback.Execute();
    }

    Step const* Find(unsigned uID) const
    {
        typename List::Node const* pxNode = FindNode(uID);
        return pxNode ? &pxNode->m_xData : nullptr;
    }
    unsigned GetCount() const { return m_xSteps.GetCount(); }
    unsigned GetNewStepFlags() const { return m_uNewStepFlags; }

    List const& GetSteps() const { return m_xSteps; }

private:
    typename List::Node* FindNode(unsigned uID) const
    {
        for (typename List::Node* pxNode = m_xSteps.GetHead(); pxNode; pxNode = m_xSteps.GetNext(pxNode))
            if (pxNode->m_xData.m_uID == uID)
                return pxNode;
        return nullptr;
    }

    // Inserts before pxPosition (null: at the end) unless uID is present.
    bool Insert(unsigned uID, Callback const& xCallback, typename List::Node* pxPosition)
    {
        if (FindNode(uID))
            return false;
        Step xStep{uID, Tolva_Callback_Wrapper<R>(xCallback), m_uNewStepFlags, true};
        return m_xSteps.InsertBefore(pxPosition, std::move(xStep)) != nullptr;
    }

    List m_xSteps;
    // Flags given to every step added to this sequence; nothing changes them.
    unsigned m_uNewStepFlags = 1;
};

class Tolva_FunctionSequencer : public Tolva_FunctionSequencerT<void>
{
};

class Tolva_MainLoop
{
public:
    // Builds the engine's default frame sequence (late initialisation).
    static void Initialise();
    // Clears the frame sequence, then the second-eye list.
    static void Shutdown();
    // Runs the frame sequence once with uMask (the game passes 1).
    static void Execute(unsigned uMask);
    // Runs the second-eye list with s_uSecondEyeRenderSequenceFlags, then
    // flushes the display.
    static void RenderSecondEyeRenderSequence();

    static void CreateDefaultSequence();
    // The platform's chance to change the default list; called last by
    // CreateDefaultSequence.
    static void Platform_ModifyDefaultRenderSequence(Tolva_FunctionSequencer& xSequence);

    static Tolva_FunctionSequencer s_xSequence;
    static Tolva_FunctionSequencer s_xSecondEyeRenderSequence;
    static unsigned s_uSecondEyeRenderSequenceFlags;
};
