/*
 * Pairs conditions with actions, stores and loads them through class factories, and runs them
 * through caches built for a context collection. An event is the definition; its Cache asks the
 * condition and the action for caches of their own, and Handle tests the condition cache before it
 * executes the action cache. Operators and sub-action collections hold further conditions and
 * actions, so copying, reading and caching recurse down the tree, and parents delete their
 * children. A sub-action cache runs its children at once or registers a timer, which its
 * destructor withdraws.
 */
#include "Tolva/Independent/Core/Events/Tolva_Event.h"

#include "Tolva/Independent/Core/Events/Tolva_EventAction_SubActionCollection.h"
#include "Tolva/Independent/Core/Events/Tolva_EventCondition_LogicalAnd.h"
#include "Tolva/Independent/Core/Events/Tolva_EventContextCollection.h"
#include "Tolva/Independent/Core/Events/Tolva_EventCondition_LogicalOr.h"
#include "Tolva/Independent/Core/Events/Tolva_Event_System.h"
#include "Tolva/Independent/Core/Tolva_Hash.h"
#include "Tolva/Independent/Core/Tolva_Random.h"
#include "Tolva/Independent/Core/Tolva_RecordReader.h"
#include "Tolva/Independent/Core/Tolva_ScopedCount.h"
#include "Tolva/Independent/Interface/Tolva_CommandConsole.h"

#include <new>

// Stored objects are identified by class hash, so changing one of these strings would stop
// existing records from finding their class.
unsigned int const Tolva_EventCondition_LogicalAnd::kuClassHash = Tolva_GetHashID("Tolva_EventCondition_LogicalAnd");
unsigned int const Tolva_EventCondition_LogicalAnd::Cache::kuClassHash =
    Tolva_GetHashID("Tolva_EventCondition_LogicalAnd::Cache");
unsigned int const Tolva_EventCondition_LogicalOr::kuClassHash = Tolva_GetHashID("Tolva_EventCondition_LogicalOr");
unsigned int const Tolva_EventCondition_LogicalOr::Cache::kuClassHash =
    Tolva_GetHashID("Tolva_EventCondition_LogicalOr::Cache");
unsigned int const Tolva_EventAction_SubActionCollection::kuClassHash =
    Tolva_GetHashID("Tolva_EventAction_SubActionCollection");
unsigned int const Tolva_EventAction_SubActionCollection::Cache::kuClassHash =
    Tolva_GetHashID("Tolva_EventAction_SubActionCollection::Cache");

namespace Tolva_Event_Local
{
namespace
{
// Nesting of stored operators and collections being read (main thread only).
unsigned int g_uConditionDepth = 0;
// Counted apart from the conditions, so the depth of one kind does not use up the limit of the
// other.
unsigned int g_uActionDepth = 0;

// Copies through the factory because the caller knows only the base type; the factory makes the
// concrete class. Null when it cannot, so callers have to expect a missing copy.
template <class T>
T* DuplicateThrough(Tolva_AbstractClassFactory<T>& rxFactory, T const& xPrototype)
{
    T* pxCopy = nullptr;
    if (!rxFactory.CreateFromPrototype(xPrototype, pxCopy))
        return nullptr;
    return pxCopy;
}

// Keeps an absent child absent in the copy, which lets the copy constructors below treat optional
// children alike.
template <class T>
T* DuplicateOrNull(T const* pxSource)
{
    return pxSource ? pxSource->Duplicate() : nullptr;
}

// One stored factory object; rbRead says whether its own record read.
template <class T>
T* ReadObject(Tolva_AbstractClassFactory<T>& rxFactory, Tolva_Chunk_Stream& rxStream, bool& rbRead)
{
    // Starts as null so that a read which makes no object answers null. The object and rbRead are
    // separate answers: a caller that needs a complete record has to look at both.
    T* pxObject = nullptr;
    rbRead = rxFactory.CreateFromChunkStream(rxStream, pxObject);
    return pxObject;
}

// Reads one version word and accepts only an exact match. The word is consumed in either case, and
// both failures are reported to the console with szWhat naming the record.
bool ReadVersion(Tolva_Chunk_Stream& rxStream, unsigned int uExpected, char const* szWhat)
{
    Tolva_RecordReader xReader(rxStream);
    unsigned int uVersion = 0;
    if (!xReader.Read(uVersion))
    {
        Tolva_CommandConsole::Printf("Events: %s record cut short", szWhat);
        return false;
    }
    if (uVersion != uExpected)
    {
        Tolva_CommandConsole::Printf("Events: %s version %u is not read by this build", szWhat, uVersion);
        return false;
    }
    return true;
}

// These objects tie the classes to their factories during static initialisation. The condition and
// action names must match the strings hashed into kuClassHash above, or an object would be written
// under one hash and looked up under another.
Tolva_AbstractClassFactory_CreationFunctor<Tolva_Event> const s_xEventFunctor(Tolva_ConcreteClassFactory::GetInstance(),
                                                                               Tolva_GetHashID("Tolva_Event"));
Tolva_AbstractClassFactory_CreationFunctor<Tolva_Event::Cache> const
    s_xEventCacheFunctor(Tolva_ConcreteClassFactory::GetInstance(), Tolva_GetHashID("Tolva_Event::Cache"));
Tolva_AbstractClassFactory_CreationFunctor<Tolva_EventCondition_LogicalAnd, Tolva_EventCondition> const
    s_xAndFunctor(Tolva_EventCondition::GetClassFactory(), Tolva_GetHashID("Tolva_EventCondition_LogicalAnd"));
Tolva_AbstractClassFactory_CreationFunctor<Tolva_EventCondition_LogicalOr, Tolva_EventCondition> const
    s_xOrFunctor(Tolva_EventCondition::GetClassFactory(), Tolva_GetHashID("Tolva_EventCondition_LogicalOr"));
Tolva_AbstractClassFactory_CreationFunctor<Tolva_EventCondition_LogicalAnd::Cache, Tolva_EventCondition::Cache> const
    s_xAndCacheFunctor(Tolva_EventCondition::Cache::GetClassFactory(),
                       Tolva_GetHashID("Tolva_EventCondition_LogicalAnd::Cache"));
Tolva_AbstractClassFactory_CreationFunctor<Tolva_EventCondition_LogicalOr::Cache, Tolva_EventCondition::Cache> const
    s_xOrCacheFunctor(Tolva_EventCondition::Cache::GetClassFactory(),
                      Tolva_GetHashID("Tolva_EventCondition_LogicalOr::Cache"));
Tolva_AbstractClassFactory_CreationFunctor<Tolva_EventAction_SubActionCollection, Tolva_EventAction> const
    s_xSubActionsFunctor(Tolva_EventAction::GetClassFactory(), Tolva_GetHashID("Tolva_EventAction_SubActionCollection"));
Tolva_AbstractClassFactory_CreationFunctor<Tolva_EventAction_SubActionCollection::Cache, Tolva_EventAction::Cache> const
    s_xSubActionsCacheFunctor(Tolva_EventAction::Cache::GetClassFactory(),
                              Tolva_GetHashID("Tolva_EventAction_SubActionCollection::Cache"));
} // namespace
} // namespace Tolva_Event_Local

// ---------------------------------------------------------------------------
// Factories and duplicates

Tolva_AbstractClassFactory<Tolva_EventContext>& Tolva_EventContext::GetClassFactory()
{
    // A function-local static is built on first use, so functors in other source files can reach
    // the factory during static initialisation, whatever order the files are initialised in. The
    // other GetClassFactory functions depend on the same thing.
    static Tolva_AbstractClassFactory<Tolva_EventContext> ls_xFactory;
    return ls_xFactory;
}

Tolva_AbstractClassFactory<Tolva_EventCondition>& Tolva_EventCondition::GetClassFactory()
{
    static Tolva_AbstractClassFactory<Tolva_EventCondition> ls_xFactory;
    return ls_xFactory;
}

Tolva_AbstractClassFactory<Tolva_EventCondition::Cache>& Tolva_EventCondition::Cache::GetClassFactory()
{
    static Tolva_AbstractClassFactory<Cache> ls_xFactory;
    return ls_xFactory;
}

Tolva_AbstractClassFactory<Tolva_EventAction>& Tolva_EventAction::GetClassFactory()
{
    static Tolva_AbstractClassFactory<Tolva_EventAction> ls_xFactory;
    return ls_xFactory;
}

Tolva_AbstractClassFactory<Tolva_EventAction::Cache>& Tolva_EventAction::Cache::GetClassFactory()
{
    static Tolva_AbstractClassFactory<Cache> ls_xFactory;
    return ls_xFactory;
}

Tolva_EventContext* Tolva_EventContext::Duplicate() const
{
    // Passes *this as the prototype, so the copy is made by the factory of this hierarchy and the
    // caller owns the result.
    return Tolva_Event_Local::DuplicateThrough(GetClassFactory(), *this);
}

Tolva_EventCondition* Tolva_EventCondition::Duplicate() const
{
    return Tolva_Event_Local::DuplicateThrough(GetClassFactory(), *this);
}

Tolva_EventCondition::Cache* Tolva_EventCondition::Cache::Duplicate() const
{
    return Tolva_Event_Local::DuplicateThrough(GetClassFactory(), *this);
}

Tolva_EventAction* Tolva_EventAction::Duplicate() const
{
    return Tolva_Event_Local::DuplicateThrough(GetClassFactory(), *this);
}

Tolva_EventAction::Cache* Tolva_EventAction::Cache::Duplicate() const
{
    return Tolva_Event_Local::DuplicateThrough(GetClassFactory(), *this);
}

// ---------------------------------------------------------------------------
// Context collection

Tolva_EventContextCollection::~Tolva_EventContextCollection()
{
    // The loop has no Next: DeleteCurrent must move the iterator on. The context pointer is
    // fetched first, since the entry is gone afterwards, and the object is deleted only once the
    // table no longer refers to it.
    for (Tolva_HashTable_It<Tolva_EventContext> xIt(m_xContexts); xIt.IsValid();)
    {
        Tolva_EventContext* pxContext = xIt.GetCurrent();
        xIt.DeleteCurrent();
        delete pxContext;
    }
}

// Takes ownership of the context whatever the outcome: when the table refuses it, the context is
// deleted here, so the caller must not touch the pointer after false. The class hash is the key,
// which is how a context is found by its type.
bool Tolva_EventContextCollection::Add(Tolva_EventContext* pxContext)
{
    if (!pxContext)
        return false;
    if (!m_xContexts.Insert(pxContext->GetClassHash(), pxContext))
    {
        delete pxContext;
        return false;
    }
    return true;
}

// Makes a deep copy that the caller owns. A context that cannot be duplicated or inserted is left
// out and the clone is still returned, so it can hold fewer contexts than the source; null means
// only that the collection itself could not be allocated.
Tolva_EventContextCollection* Tolva_EventContextCollection::Clone() const
{
    Tolva_EventContextCollection* pxClone = new (std::nothrow) Tolva_EventContextCollection();
    if (!pxClone)
        return nullptr;
    pxClone->m_ucFlags = m_ucFlags;
    for (Tolva_HashTable_ConstIt<Tolva_EventContext> xIt(m_xContexts); xIt.IsValid(); xIt.Next())
    {
        Tolva_EventContext* pxCopy = xIt.GetCurrent()->Duplicate();
        if (pxCopy && !pxClone->m_xContexts.Insert(xIt.GetKey(), pxCopy))
            delete pxCopy;
    }
    return pxClone;
}

// ---------------------------------------------------------------------------
// Event

Tolva_Event::Tolva_Event(Tolva_Event const& xOther)
    : m_pxCondition(Tolva_Event_Local::DuplicateOrNull(xOther.m_pxCondition)),
      m_pxAction(Tolva_Event_Local::DuplicateOrNull(xOther.m_pxAction))
{
}

Tolva_Event& Tolva_Event::operator=(Tolva_Event const& xOther)
{
    if (this != &xOther)
    {
        // The duplicate is made before SetCondition deletes the old condition. If duplication
        // fails the member becomes null; the previous condition is not kept.
        SetCondition(Tolva_Event_Local::DuplicateOrNull(xOther.m_pxCondition));
        SetAction(Tolva_Event_Local::DuplicateOrNull(xOther.m_pxAction));
    }
    return *this;
}

Tolva_Event::~Tolva_Event()
{
    delete m_pxCondition;
    delete m_pxAction;
}

// Takes ownership and deletes the condition held before. Passing the pointer already held must
// change nothing, since otherwise it would be deleted and then stored. Null removes the condition.
void Tolva_Event::SetCondition(Tolva_EventCondition* pxCondition)
{
    if (pxCondition == m_pxCondition)
        return;
    delete m_pxCondition;
    m_pxCondition = pxCondition;
}

void Tolva_Event::SetAction(Tolva_EventAction* pxAction)
{
    if (pxAction == m_pxAction)
        return;
    delete m_pxAction;
    m_pxAction = pxAction;
}

// An absent condition or action is no obstacle, so an event with neither answers true. The action
// is not asked once the condition has refused.
bool Tolva_Event::CanCreateCache(Tolva_EventContextCollection const& xCollection) const
{
    return (!m_pxCondition || m_pxCondition->CanCreateCache(xCollection)) &&
           (!m_pxAction || m_pxAction->CanCreateCache(xCollection));
}

bool Tolva_Event::ReadFromChunkStream(Tolva_Chunk_Stream& rxStream)
{
    if (!Tolva_Event_Local::ReadVersion(rxStream, kuRecordVersion, "event"))
        return false;
    bool bRead = false;
    // The old condition is destroyed before the next record is read, so old and new do not exist
    // side by side. A version mismatch returns earlier and leaves the event as it was.
    SetCondition(nullptr);
    SetCondition(Tolva_Event_Local::ReadObject(Tolva_EventCondition::GetClassFactory(), rxStream, bRead));
    SetAction(nullptr);
    SetAction(Tolva_Event_Local::ReadObject(Tolva_EventAction::GetClassFactory(), rxStream, bRead));
    return true;
}

bool Tolva_Event::WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const
{
    rxStream << kuRecordVersion;
    // Both parts are written before the results are combined. Joining the calls with && would skip
    // the action after a failed condition and shorten the record that ReadFromChunkStream expects:
    // version, condition, action.
    bool const bCondition = Tolva_ClassFactory_Base::WriteToChunkStream_Internal(rxStream, m_pxCondition);
    bool const bAction = Tolva_ClassFactory_Base::WriteToChunkStream_Internal(rxStream, m_pxAction);
    return bCondition && bAction;
}

// Asks the parts for their caches without calling CanCreateCache first; a part that is absent, or
// that answers null, leaves a null cache, which Handle has to cope with.
Tolva_Event::Cache::Cache(Tolva_Event const& xEvent, Tolva_EventContextCollection const& xCollection)
    : m_pxConditionCache(xEvent.GetCondition() ? xEvent.GetCondition()->CreateCache(xCollection) : nullptr),
      m_pxActionCache(xEvent.GetAction() ? xEvent.GetAction()->CreateCache(xCollection) : nullptr)
{
}

Tolva_Event::Cache::Cache(Cache const& xOther)
    : m_pxConditionCache(Tolva_Event_Local::DuplicateOrNull(xOther.m_pxConditionCache)),
      m_pxActionCache(Tolva_Event_Local::DuplicateOrNull(xOther.m_pxActionCache))
{
}

Tolva_Event::Cache::~Cache()
{
    delete m_pxConditionCache;
    delete m_pxActionCache;
}

// True means that the action was started, not that it has finished, since a sub-action collection
// may only register a timer. Without an action cache the condition is not evaluated at all;
// without a condition cache the action runs unconditionally.
bool Tolva_Event::Cache::Handle(Tolva_EventContextCollection const& xCollection) const
{
    if (!m_pxActionCache)
        return false;
    if (m_pxConditionCache && !m_pxConditionCache->IsConditionMet(xCollection))
        return false;
    m_pxActionCache->Execute(xCollection);
    return true;
}

// ---------------------------------------------------------------------------
// Logical conditions

Tolva_EventCondition_BinaryOperator::Tolva_EventCondition_BinaryOperator(
    Tolva_EventCondition_BinaryOperator const& xOther)
    : Tolva_EventCondition(xOther), m_pxLeft(Tolva_Event_Local::DuplicateOrNull(xOther.m_pxLeft)),
      m_pxRight(Tolva_Event_Local::DuplicateOrNull(xOther.m_pxRight))
{
}

Tolva_EventCondition_BinaryOperator::~Tolva_EventCondition_BinaryOperator() { SetOperands(nullptr, nullptr); }

// Takes ownership of both operands. An operand passed again on its own side is kept, while a
// replaced one is deleted. The destructor passes two nulls to release whatever is left.
void Tolva_EventCondition_BinaryOperator::SetOperands(Tolva_EventCondition* pxLeft, Tolva_EventCondition* pxRight)
{
    if (pxLeft != m_pxLeft)
        delete m_pxLeft;
    if (pxRight != m_pxRight)
        delete m_pxRight;
    m_pxLeft = pxLeft;
    m_pxRight = pxRight;
}

bool Tolva_EventCondition_BinaryOperator::ReadFromChunkStream(Tolva_Chunk_Stream& rxStream)
{
    using namespace Tolva_Event_Local;
    // An operand can itself be an operator, so reading recurses through the factory back into this
    // method. The limit stops a damaged or very deep record from exhausting the stack; xScope
    // counts this level until the method returns.
    if (g_uConditionDepth >= kuMaxNesting)
    {
        Tolva_CommandConsole::Printf("Events: logical conditions nested deeper than %u", kuMaxNesting);
        return false;
    }
    Tolva_ScopedCount xScope(g_uConditionDepth);
    // Two version words lead the record, and WriteToChunkStream writes the same value twice to
    // match. Both are checked before the old operands are dropped.
    if (!ReadVersion(rxStream, kuRecordVersion, "logical condition") ||
        !ReadVersion(rxStream, kuRecordVersion, "binary operator"))
        return false;
    SetOperands(nullptr, nullptr);
    bool bLeftRead = false;
    bool bRightRead = false;
    Tolva_EventCondition* pxLeft = ReadObject(GetClassFactory(), rxStream, bLeftRead);
    // Without a left operand the right one is not attempted, because the position in the stream
    // can no longer be relied on.
    Tolva_EventCondition* pxRight = pxLeft ? ReadObject(GetClassFactory(), rxStream, bRightRead) : nullptr;
    // Operands are handed over even when the read was incomplete, so that the operator owns and
    // later deletes them. Success needs both objects to exist and both of their records to have
    // read fully.
    SetOperands(pxLeft, pxRight);
    return pxLeft && pxRight && bLeftRead && bRightRead;
}

bool Tolva_EventCondition_BinaryOperator::WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const
{
    rxStream << kuRecordVersion << kuRecordVersion;
    return Tolva_ClassFactory_Base::WriteToChunkStream_Internal(rxStream, m_pxLeft) &&
           Tolva_ClassFactory_Base::WriteToChunkStream_Internal(rxStream, m_pxRight);
}

// Both present operands must agree, for an Or as much as for an And, since FillCache builds both
// sides.
bool Tolva_EventCondition_BinaryOperator::CanCreateCache(Tolva_EventContextCollection const& xCollection) const
{
    return (!m_pxLeft || m_pxLeft->CanCreateCache(xCollection)) &&
           (!m_pxRight || m_pxRight->CanCreateCache(xCollection));
}

// Gives the caches it creates to rxCache, which owns them from then on. A missing operand, or one
// that makes no cache, becomes null there, and IsConditionMet treats null as met.
void Tolva_EventCondition_BinaryOperator::FillCache(Cache& rxCache,
                                                    Tolva_EventContextCollection const& xCollection) const
{
    rxCache.SetOperands(m_pxLeft ? m_pxLeft->CreateCache(xCollection) : nullptr,
                        m_pxRight ? m_pxRight->CreateCache(xCollection) : nullptr);
}

// Duplicates the operand caches but copies m_pxOperator as a plain pointer, so both caches refer
// to the same operator.
Tolva_EventCondition_BinaryOperator::Cache::Cache(Cache const& xOther)
    : Tolva_EventCondition::Cache(xOther), m_pxOperator(xOther.m_pxOperator),
      m_pxLeft(Tolva_Event_Local::DuplicateOrNull(xOther.m_pxLeft)),
      m_pxRight(Tolva_Event_Local::DuplicateOrNull(xOther.m_pxRight))
{
}

Tolva_EventCondition_BinaryOperator::Cache::~Cache() { SetOperands(nullptr, nullptr); }

void Tolva_EventCondition_BinaryOperator::Cache::SetOperands(Tolva_EventCondition::Cache* pxLeft,
                                                             Tolva_EventCondition::Cache* pxRight)
{
    if (pxLeft != m_pxLeft)
        delete m_pxLeft;
    if (pxRight != m_pxRight)
        delete m_pxRight;
    m_pxLeft = pxLeft;
    m_pxRight = pxRight;
}

// A missing operand counts as met, so an And with no operands is true. The right side is evaluated
// only when the left side has not already failed.
bool Tolva_EventCondition_LogicalAnd::Cache::IsConditionMet(Tolva_EventContextCollection const& xCollection) const
{
    if (m_pxLeft && !m_pxLeft->IsConditionMet(xCollection))
        return false;
    return !m_pxRight || m_pxRight->IsConditionMet(xCollection);
}

// Missing operands count as met here too: with only one operand present the result is true
// whatever that operand says. The right side is evaluated only when the left is present and not
// met.
bool Tolva_EventCondition_LogicalOr::Cache::IsConditionMet(Tolva_EventContextCollection const& xCollection) const
{
    if (!m_pxLeft || m_pxLeft->IsConditionMet(xCollection))
        return true;
    return !m_pxRight || m_pxRight->IsConditionMet(xCollection);
}



// ---------------------------------------------------------------------------
// Sub-action collection

Tolva_EventAction_SubActionCollection::Tolva_EventAction_SubActionCollection(
    Tolva_EventAction_SubActionCollection const& xOther)
    : Tolva_EventAction(xOther), m_fMinimumDelay(xOther.m_fMinimumDelay), m_fMaximumDelay(xOther.m_fMaximumDelay)
{
    // Copies the sub-actions one by one in order; one that cannot be duplicated is left out.
    // AddSubAction owns the copy from the call on, so nothing needs cleaning up here.
    for (Tolva_EventAction const* pxAction : xOther.m_xSubActions)
        if (Tolva_EventAction* pxCopy = pxAction->Duplicate())
            AddSubAction(pxCopy);
}

Tolva_EventAction_SubActionCollection::~Tolva_EventAction_SubActionCollection() { DestroySubActions(); }

// Clearing the list matters when the collection lives on, as in ReadFromChunkStream, because the
// deleted pointers would otherwise stay in it.
void Tolva_EventAction_SubActionCollection::DestroySubActions()
{
    for (Tolva_EventAction* pxAction : m_xSubActions)
        delete pxAction;
    m_xSubActions.Clear();
}

// Takes ownership even on failure: an action that does not fit in the list is deleted, and the
// caller must not use it after false.
bool Tolva_EventAction_SubActionCollection::AddSubAction(Tolva_EventAction* pxAction)
{
    if (!pxAction)
        return false;
    if (!m_xSubActions.PushBack(pxAction))
    {
        delete pxAction;
        return false;
    }
    return true;
}

bool Tolva_EventAction_SubActionCollection::ReadFromChunkStream(Tolva_Chunk_Stream& rxStream)
{
    using namespace Tolva_Event_Local;
    if (g_uActionDepth >= kuMaxNesting)
    {
        Tolva_CommandConsole::Printf("Events: sub-action collections nested deeper than %u", kuMaxNesting);
        return false;
    }
    Tolva_ScopedCount xScope(g_uActionDepth);
    unsigned int uVersion = 0;
    unsigned int uListVersion = 0;
    unsigned int uCount = 0;
    float fMinimum = 0.0f;
    float fMaximum = 0.0f;
    {
        Tolva_RecordReader xReader(rxStream);
        if (!xReader.Read(uVersion))
        {
            Tolva_CommandConsole::Printf("Events: sub-action collection cut short");
            return false;
        }
        if (uVersion < 1 || uVersion > kuRecordVersion)
        {
            Tolva_CommandConsole::Printf("Events: sub-action collection version %u is not read by this build",
                                         uVersion);
            return false;
        }
        // Version 1 stores no delay, so both stay 0. Version 2 stores one, which serves as minimum
        // and maximum: 1.5 gives 1.5 and 1.5. From version 3 on, the maximum follows in its own
        // word.
        if (uVersion >= 2)
            xReader.Read(fMinimum);
        fMaximum = fMinimum;
        if (uVersion >= 3)
            xReader.Read(fMaximum);
        xReader.Read(uListVersion);
        // The delay and list version reads above are not tested one by one; this check covers them
        // together.
        if (!xReader.IsOk())
        {
            Tolva_CommandConsole::Printf("Events: sub-action collection cut short");
            return false;
        }
        if (uListVersion != kuListVersion)
        {
            Tolva_CommandConsole::Printf("Events: sub-action list version %u is not read by this build",
                                         uListVersion);
            return false;
        }
        // Each stored object takes at least its form and class-hash words.
        if (!xReader.Read(uCount) || !xReader.HasRoomFor(uCount, 8))
        {
            Tolva_CommandConsole::Printf("Events: sub-action list damaged");
            return false;
        }
    }
    // Puts the delays in order, so a stored pair of 5 and 2 becomes 2 and 5 and Execute can rely
    // on a range that does not run backwards.
    m_fMinimumDelay = fMinimum > fMaximum ? fMaximum : fMinimum;
    m_fMaximumDelay = fMinimum > fMaximum ? fMinimum : fMaximum;
    // The old sub-actions go only after the whole header has been accepted, so a bad header leaves
    // the collection unchanged. A failure in the loop below leaves the actions read so far in the
    // list.
    DestroySubActions();
    for (unsigned int u = 0; u < uCount; ++u)
    {
        bool bRead = false;
        Tolva_EventAction* pxAction = ReadObject(GetClassFactory(), rxStream, bRead);
        if (!pxAction)
            return false;
        AddSubAction(pxAction);
    }
    return true;
}

bool Tolva_EventAction_SubActionCollection::WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const
{
    // The order has to mirror ReadFromChunkStream: version, minimum, maximum, list version, count,
    // then the actions.
    rxStream << kuRecordVersion << m_fMinimumDelay << m_fMaximumDelay << kuListVersion << m_xSubActions.GetCount();
    bool bWritten = true;
    // The write stands to the left of && so that it still runs after an earlier failure; the
    // number of attempts then agrees with the count already written.
    for (Tolva_EventAction const* pxAction : m_xSubActions)
        bWritten = Tolva_ClassFactory_Base::WriteToChunkStream_Internal(rxStream, pxAction) && bWritten;
    return bWritten;
}

// One usable sub-action is enough, unlike the operators, where both operands must agree. An empty
// collection answers false.
bool Tolva_EventAction_SubActionCollection::CanCreateCache(Tolva_EventContextCollection const& xCollection) const
{
    for (Tolva_EventAction const* pxAction : m_xSubActions)
        if (pxAction->CanCreateCache(xCollection))
            return true;
    return false;
}

Tolva_EventAction::Cache* Tolva_EventAction_SubActionCollection::CreateCache(
    Tolva_EventContextCollection const& xCollection) const
{
    return new (std::nothrow) Cache(*this, xCollection);
}

// Sub-actions that cannot work with these contexts are skipped, so the cache may hold fewer
// entries than the collection. The delays are not copied: Execute reads them through
// m_pxCollection, so the collection has to outlive its caches.
Tolva_EventAction_SubActionCollection::Cache::Cache(Tolva_EventAction_SubActionCollection const& xCollection,
                                                    Tolva_EventContextCollection const& xContexts)
    : m_pxCollection(&xCollection)
{
    for (Tolva_EventAction const* pxAction : xCollection.m_xSubActions)
        if (pxAction->CanCreateCache(xContexts))
            if (Tolva_EventAction::Cache* pxCache = pxAction->CreateCache(xContexts))
                if (!m_xSubActionCaches.PushBack(pxCache))
                    delete pxCache;
}

Tolva_EventAction_SubActionCollection::Cache::Cache(Cache const& xOther)
    : Tolva_EventAction::Cache(xOther), m_pxCollection(xOther.m_pxCollection)
{
    for (Tolva_EventAction::Cache const* pxCache : xOther.m_xSubActionCaches)
        if (Tolva_EventAction::Cache* pxCopy = pxCache->Duplicate())
            if (!m_xSubActionCaches.PushBack(pxCopy))
                delete pxCopy;
}

Tolva_EventAction_SubActionCollection::Cache::~Cache()
{
    // The timer was registered with this cache's address, so it is withdrawn first, before the
    // sub-action caches it would run are deleted.
    Tolva_Event_System::UnregisterActionTimer(this);
    for (Tolva_EventAction::Cache* pxCache : m_xSubActionCaches)
        delete pxCache;
}

void Tolva_EventAction_SubActionCollection::Cache::Execute(Tolva_EventContextCollection const& xCollection) const
{
    float const fMinimum = m_pxCollection ? m_pxCollection->m_fMinimumDelay : 0.0f;
    float const fMaximum = m_pxCollection ? m_pxCollection->m_fMaximumDelay : 0.0f;
    // Runs at once when neither delay is positive. Written with negated comparisons, the test also
    // sends a pair of NaN delays this way and not to the timer.
    if (!(fMinimum > 0.0f) && !(fMaximum > 0.0f))
    {
        OnTimerExpired(xCollection);
        return;
    }
    // Scales the random step to a fraction from 0 to 1: a step of 2147483648 is halved to
    // 1073741824 and gives 0.5. With delays of 1 and 3 the timer is then set to 1 + 0.5 * 2 = 2.
    // Equal delays give that delay whatever the step.
    float const fUnit = static_cast<float>(Tolva_Random::s_xSharedGenerator.Step() >> 1) * (1.0f / 2147483648.0f);
    Tolva_Event_System::RegisterActionTimer(fMinimum + fUnit * (fMaximum - fMinimum), this, xCollection);
}

// Runs the sub-actions in list order, both from the immediate path in Execute and for a delayed
// run. A nested collection applies its own delay on top, because its Execute starts from here.
void Tolva_EventAction_SubActionCollection::Cache::OnTimerExpired(Tolva_EventContextCollection const& xCollection) const
{
    for (Tolva_EventAction::Cache const* pxCache : m_xSubActionCaches)
        pxCache->Execute(xCollection);
}
