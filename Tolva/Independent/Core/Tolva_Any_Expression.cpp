/*
 * Builds, evaluates, copies and stores a tree of expression nodes, together with the small
 * parameter list an evaluation can read. Evaluation starts at the root, and nodes reach their
 * operands through the child links. Reading runs the other way: a type hash is turned into a node
 * by the factory, the node reads its own data, and its operands are then read recursively and
 * linked. Copying reuses that path by writing a record to memory and reading it back, so a copy
 * obeys the same limits as a load. Deleting a node unlinks it and destroys everything below it.
 */
#include "Tolva/Independent/Core/Tolva_Any_Expression.h"

#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Dummy_Stream.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Memory_Stream.h"
#include "Tolva/Independent/Core/Tolva_Any_Expression_Elements.h"
#include "Tolva/Independent/Core/Tolva_ClassFactory.h"
#include "Tolva/Independent/Core/Tolva_RecordReader.h"
#include "Tolva/Independent/Interface/Tolva_CommandConsole.h"

Tolva_Any_Expression_ConcreteNodeFactory const Tolva_Any_Expression::s_xDefaultConcreteNodeFactory;
// The address of a static object is a constant, so this pointer is set before constructors run.
// Each new expression starts with it as its factory.
Tolva_Any_Expression_Node_Factory const* Tolva_Any_Expression::s_pxDefaultNodeFactory =
    &Tolva_Any_Expression::s_xDefaultConcreteNodeFactory;

namespace Tolva_Any_Expression_Local
{
namespace
{
// Smallest node record: type hash, the kind's version word, operand count.
constexpr unsigned int kuMinNodeRecordBytes = 12;

// Copies a record by writing it to a counting stream for its size, then into
// a memory stream of that size, and reading it back.
template <class TWrite, class TRead>
bool CopyThroughRecord(TWrite const& fnWrite, TRead const& fnRead)
{
    // fnWrite runs twice and must produce the same bytes both times, since the first run only
    // measures.
    Tolva_Chunk_Dummy_Stream xCounter;
    fnWrite(xCounter);
    unsigned int const uSize = xCounter.GetPosition();
    // An empty record still asks for a buffer of one byte, so the stream is never created with
    // size zero.
    Tolva_Chunk_Memory_Stream xBuffer(uSize ? uSize : 1u);
    fnWrite(xBuffer);
    // A write that stopped early leaves the position short of the measured size; reading would
    // then see a truncated record.
    if (xBuffer.GetPosition() != uSize)
        return false; // no memory for the copy
    xBuffer.SetPosition(0);
    return fnRead(xBuffer);
}
} // namespace
} // namespace Tolva_Any_Expression_Local

// ---------------------------------------------------------------------------
// Extra parameters

Tolva_Any_Expression::Context::ExtraParameters&
Tolva_Any_Expression::Context::ExtraParameters::operator=(ExtraParameters const& xOther)
{
    if (this == &xOther)
        return *this;
    // Copies all four slots rather than the used ones, so entries beyond the other's count do not
    // keep this object's old values.
    for (unsigned int u = 0; u < kuMaxParameters; ++u)
    {
        m_axParameters[u].m_uHash = xOther.m_axParameters[u].m_uHash;
        m_axParameters[u].m_xValue = xOther.m_axParameters[u].m_xValue;
    }
    m_uCount = xOther.m_uCount;
    return *this;
}

void Tolva_Any_Expression::Context::ExtraParameters::AddParameter(Parameter const& xParameter)
{
    AddParameter(xParameter.m_uHash, xParameter.m_xValue);
}

// Hashes are not checked for duplicates. Lookups return the first match, so a second entry with
// the same hash stays hidden until the first is removed.
void Tolva_Any_Expression::Context::ExtraParameters::AddParameter(unsigned int uHash, Tolva_Any_Type const& xValue)
{
    if (m_uCount >= kuMaxParameters)
        return;
    m_axParameters[m_uCount].m_uHash = uHash;
    m_axParameters[m_uCount].m_xValue = xValue;
    ++m_uCount;
}

void Tolva_Any_Expression::Context::ExtraParameters::RemoveParameter(unsigned int uHash)
{
    unsigned int const uIndex = FindByHash(uHash);
    if (uIndex == kuNotFound)
        return;
    // Moves later entries down one slot. With hashes 7, 8, 9 and 7 removed, slots 0 and 1 become 8
    // and 9, the count becomes 2 and slot 2 is cleared. Pointers obtained earlier from
    // GetParameter or GetValue may therefore refer to another entry afterwards.
    for (unsigned int u = uIndex; u + 1 < m_uCount; ++u)
    {
        m_axParameters[u].m_uHash = m_axParameters[u + 1].m_uHash;
        m_axParameters[u].m_xValue = std::move(m_axParameters[u + 1].m_xValue);
    }
    --m_uCount;
    m_axParameters[m_uCount].m_uHash = 0;
    m_axParameters[m_uCount].m_xValue.Clear();
}

Tolva_Any_Expression::Context::ExtraParameters::Parameter const*
Tolva_Any_Expression::Context::ExtraParameters::GetParameter(unsigned int uHash) const
{
    unsigned int const uIndex = FindByHash(uHash);
    return uIndex == kuNotFound ? nullptr : &m_axParameters[uIndex];
}

Tolva_Any_Type const* Tolva_Any_Expression::Context::ExtraParameters::GetValue(unsigned int uHash) const
{
    Parameter const* pxParameter = GetParameter(uHash);
    return pxParameter ? &pxParameter->m_xValue : nullptr;
}

// Searches used slots only, so the zero hash of an unused slot is not found. kuNotFound lies far
// above the highest index, 3, and cannot be mistaken for one.
unsigned int Tolva_Any_Expression::Context::ExtraParameters::FindByHash(unsigned int uHash) const
{
    for (unsigned int u = 0; u < m_uCount; ++u)
        if (m_axParameters[u].m_uHash == uHash)
            return u;
    return kuNotFound;
}

Tolva_Any_Expression::Context::ExtraParameters::Parameter const*
Tolva_Any_Expression::Context::ExtraParameters::GetParameterByIndex(unsigned int uIndex) const
{
    return uIndex < m_uCount ? &m_axParameters[uIndex] : nullptr;
}

void Tolva_Any_Expression::Context::ExtraParameters::WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const
{
    rxStream << kiRecordVersion << m_uCount;
    for (unsigned int u = 0; u < m_uCount; ++u)
    {
        // The string fills the name field that ReadFromRecord passes over with SkipString;
        // dropping it from one side would shift every later field.
        rxStream << m_axParameters[u].m_uHash << "";
        m_axParameters[u].m_xValue.WriteToChunkStream(rxStream);
    }
}

bool Tolva_Any_Expression::Context::ExtraParameters::ReadFromChunkStream(Tolva_Chunk_Stream& rxStream)
{
    Tolva_RecordReader xReader(rxStream);
    return ReadFromRecord(xReader);
}

bool Tolva_Any_Expression::Context::ExtraParameters::ReadFromRecord(Tolva_RecordReader& rxReader)
{
    int iVersion = 0;
    unsigned int uCount = 0;
    if (!rxReader.Read(iVersion))
        return false;
    if (iVersion > kiRecordVersion)
    {
        Tolva_CommandConsole::Printf("Expression parameters: version %d is newer than this build reads", iVersion);
        return false;
    }
    if (!rxReader.Read(uCount))
        return false;
    // Must come before the loop, which uses the stored count to index a fixed array of four.
    if (uCount > kuMaxParameters)
    {
        Tolva_CommandConsole::Printf("Expression parameters: %u entries, at most %u fit", uCount, kuMaxParameters);
        return false;
    }
    // Entries are read into a local list and assigned only once all of them have arrived, so a
    // failure halfway leaves the current parameters untouched.
    ExtraParameters xRead;
    for (unsigned int u = 0; u < uCount; ++u)
    {
        Parameter& rxEntry = xRead.m_axParameters[u];
        if (!rxReader.Read(rxEntry.m_uHash) || !rxReader.SkipString() || !rxEntry.m_xValue.ReadFromRecord(rxReader))
        {
            Tolva_CommandConsole::Printf("Expression parameters: record cut short");
            return false;
        }
    }
    xRead.m_uCount = uCount;
    *this = xRead;
    return true;
}

// ---------------------------------------------------------------------------
// Expression

Tolva_Any_Expression& Tolva_Any_Expression::operator=(Tolva_Any_Expression const& xOther)
{
    if (this == &xOther)
        return *this;
    // The factory has to be taken before the tree is read, because ReadFromChunkStream makes the
    // nodes through this expression's factory.
    m_pxNodeFactory = xOther.m_pxNodeFactory;
    if (xOther.IsEmpty())
    {
        Clear();
        return *this;
    }
    // A failed copy ends as an empty expression. The Clear is needed for the case where the buffer
    // could not be filled: the read never ran then, and the old tree would still be in place.
    if (!Tolva_Any_Expression_Local::CopyThroughRecord(
            [&](Tolva_Chunk_Stream& rxStream) { xOther.WriteToChunkStream(rxStream); },
            [&](Tolva_Chunk_Stream& rxStream) { return ReadFromChunkStream(rxStream); }))
        Clear();
    return *this;
}

Tolva_Any_Expression::~Tolva_Any_Expression() { delete m_pxRoot; }

bool Tolva_Any_Expression::Evaluate(Tolva_Any_Type& rxResult, Context const& xContext) const
{
    return m_pxRoot && m_pxRoot->Evaluate(rxResult, xContext);
}

bool Tolva_Any_Expression::IsValid(Context const& xContext) const { return m_pxRoot && m_pxRoot->IsValid(xContext); }

// An empty expression is not blank: blank means that a root exists and is of the blank kind.
bool Tolva_Any_Expression::IsBlank() const
{
    return m_pxRoot && m_pxRoot->GetTypeHash() == Tolva_Any_Expression_Blank::kuTypeHash;
}

void Tolva_Any_Expression::SetRoot(Tolva_Any_Expression_Node* pxRoot)
{
    // Setting the current root again must do nothing, or the delete below would leave m_pxRoot
    // pointing at a destroyed node. For the same reason pxRoot must not be a node from inside the
    // old tree, which is destroyed with it.
    if (pxRoot == m_pxRoot)
        return;
    delete m_pxRoot;
    m_pxRoot = pxRoot;
}

Tolva_Any_Expression_Node* Tolva_Any_Expression::CreateTreeNode(unsigned int uTypeHash) const
{
    return m_pxNodeFactory ? m_pxNodeFactory->CreateNode(uTypeHash) : nullptr;
}

void Tolva_Any_Expression::WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const
{
    rxStream << kuRecordVersion << (m_pxRoot != nullptr);
    if (m_pxRoot)
        WriteTreeToStream(m_pxRoot, rxStream);
    // The two trailing words belong to version 1; ReadFromRecord expects exactly this number for
    // the version written above.
    rxStream << 0 << 0;
}

bool Tolva_Any_Expression::ReadFromChunkStream(Tolva_Chunk_Stream& rxStream)
{
    Tolva_RecordReader xReader(rxStream);
    return ReadFromRecord(xReader);
}

bool Tolva_Any_Expression::ReadFromRecord(Tolva_RecordReader& rxReader)
{
    unsigned int uVersion = 0;
    if (!rxReader.Read(uVersion))
    {
        Tolva_CommandConsole::Printf("Expression: record cut short");
        return false;
    }
    if (uVersion > kuRecordVersion)
    {
        Tolva_CommandConsole::Printf("Expression: version %u is newer than this build reads", uVersion);
        return false;
    }
    // Placed after the version check so that a newer record leaves the old tree alone. From here
    // on, failure leaves the expression empty.
    Clear();
    unsigned char ucHasTree = 0;
    if (!rxReader.Read(ucHasTree))
    {
        Tolva_CommandConsole::Printf("Expression: record cut short");
        return false;
    }
    if (ucHasTree)
    {
        // CreateTreeFromRecord has already printed the reason when it returns null, so no second
        // line is printed here.
        Tolva_Any_Expression_Node* pxRoot = CreateTreeFromRecord(rxReader, 0);
        if (!pxRoot)
            return false;
        SetRoot(pxRoot);
    }
    int iDropped = 0;
    // Version 0 stops after the first word and version 1 reads a second. Consuming them leaves the
    // reader at the end of this record, ready for whatever follows it. The tree is already in
    // place, so a failure here has to clear it.
    if (!rxReader.Read(iDropped) || (uVersion >= 1 && !rxReader.Read(iDropped)))
    {
        Tolva_CommandConsole::Printf("Expression: record cut short");
        Clear();
        return false;
    }
    return true;
}

// Writes a node before its operands, depth first. The count comes from the node's kind, not from
// its links: a kind with two operands but one linked child writes 2, the child's record and then a
// blank record.
void Tolva_Any_Expression::WriteTreeToStream(Tolva_Any_Expression_Node const* pxNode, Tolva_Chunk_Stream& rxStream) const
{
    rxStream << pxNode->GetTypeHash();
    pxNode->WriteToChunkStream(rxStream);
    unsigned int const uCount = pxNode->GetNumOperands();
    rxStream << uCount;
    // A node missing an operand is stored with an empty slot, so its record
    // still has the count it claims.
    for (unsigned int u = 0; u < uCount; ++u)
    {
        Tolva_Any_Expression_Node const* pxOperand = pxNode->GetOperand(u);
        if (pxOperand)
            WriteTreeToStream(pxOperand, rxStream);
        else
        {
            Tolva_Any_Expression_Blank const xBlank;
            WriteTreeToStream(&xBlank, rxStream);
        }
    }
}

Tolva_Any_Expression_Node* Tolva_Any_Expression::CreateTreeFromStream(Tolva_Chunk_Stream& rxStream) const
{
    Tolva_RecordReader xReader(rxStream);
    return CreateTreeFromRecord(xReader, 0);
}

Tolva_Any_Expression_Node* Tolva_Any_Expression::CreateTreeFromRecord(Tolva_RecordReader& rxReader,
                                                                       unsigned int uDepth) const
{
    // The root is at depth 0, so depths 0 to 63 are accepted, which makes 64 levels; a node at
    // depth 64 is refused.
    if (uDepth >= kuMaxTreeDepth)
    {
        Tolva_CommandConsole::Printf("Expression: nodes nested deeper than %u", kuMaxTreeDepth);
        return nullptr;
    }
    unsigned int uTypeHash = 0;
    if (!rxReader.Read(uTypeHash))
    {
        Tolva_CommandConsole::Printf("Expression: record cut short");
        return nullptr;
    }
    Tolva_Any_Expression_Node* pxNode = CreateTreeNode(uTypeHash);
    if (!pxNode)
    {
        Tolva_CommandConsole::Printf("Expression: no node kind 0x%08X", uTypeHash);
        return nullptr;
    }
    unsigned int uCount = 0;
    // The node must consume exactly what its WriteToChunkStream wrote, because the operand count
    // is read from the very next bytes.
    if (!pxNode->ReadFromRecord(rxReader) || !rxReader.Read(uCount))
    {
        Tolva_CommandConsole::Printf("Expression: node 0x%08X damaged or of a newer version", uTypeHash);
        delete pxNode;
        return nullptr;
    }
    // Rejects an impossible count before any operand is made. At 12 bytes for the smallest record,
    // 1000 operands need at least 12000 more bytes.
    if (!rxReader.HasRoomFor(uCount, Tolva_Any_Expression_Local::kuMinNodeRecordBytes))
    {
        Tolva_CommandConsole::Printf("Expression: %u operands cannot fit in the record", uCount);
        delete pxNode;
        return nullptr;
    }
    // Each kind has its fixed operand count; a node stored with another
    // would neither copy nor save as it reads.
    if (uCount != pxNode->GetNumOperands())
    {
        Tolva_CommandConsole::Printf("Expression: node 0x%08X stored with %u operands, its kind has %u", uTypeHash,
                                     uCount, pxNode->GetNumOperands());
        delete pxNode;
        return nullptr;
    }
    for (unsigned int u = 0; u < uCount; ++u)
    {
        Tolva_Any_Expression_Node* pxOperand = CreateTreeFromRecord(rxReader, uDepth + 1);
        if (!pxOperand)
        {
            // Operands linked so far are children of pxNode, so this one delete frees the whole
            // partial tree. Each level does the same on the way out.
            delete pxNode;
            return nullptr;
        }
        pxNode->LinkChild(pxOperand);
    }
    return pxNode;
}

// ---------------------------------------------------------------------------
// Node

Tolva_AbstractClassFactory<Tolva_Any_Expression_Node>& Tolva_Any_Expression_Node::GetClassFactory()
{
    // Constructed on the first call, so node kinds can register from static initialisers in other
    // source files whatever order those run in.
    static Tolva_AbstractClassFactory<Tolva_Any_Expression_Node> ls_xFactory;
    return ls_xFactory;
}

Tolva_Any_Expression_Node* Tolva_Any_Expression_ConcreteNodeFactory::CreateNode(unsigned int uTypeHash) const
{
    Tolva_Any_Expression_Node* pxNode = nullptr;
    // A zero hash is refused without asking the class factory.
    if (!uTypeHash || !Tolva_Any_Expression_Node::GetClassFactory().Create(uTypeHash, pxNode, false))
        return nullptr;
    return pxNode;
}

Tolva_Any_Expression_Node& Tolva_Any_Expression_Node::operator=(Tolva_Any_Expression_Node const& xOther)
{
    // The record holds only the data of one kind, so it can be read back only by a node of the
    // same type hash; for another kind the assignment does nothing. Parent, siblings and operands
    // stay as they were.
    if (this != &xOther && GetTypeHash() == xOther.GetTypeHash())
        Tolva_Any_Expression_Local::CopyThroughRecord(
            [&](Tolva_Chunk_Stream& rxStream) { xOther.WriteToChunkStream(rxStream); },
            [&](Tolva_Chunk_Stream& rxStream) { return ReadFromChunkStream(rxStream); });
    return *this;
}

Tolva_Any_Expression_Node::~Tolva_Any_Expression_Node()
{
    // Detaches first so that the parent's list does not keep a pointer to a destroyed node.
    Unlink();
    // Each child's destructor calls Unlink, which moves m_pxFirstChild on to the next child. The
    // loop ends only because of that.
    while (m_pxFirstChild)
        delete m_pxFirstChild; // unlinks itself
}

// Visits the linked children, so a node without any is valid here. Kinds with conditions of their
// own have to override this.
bool Tolva_Any_Expression_Node::IsValid(Context const& xContext) const
{
    for (Tolva_Any_Expression_Node const* pxChild = m_pxFirstChild; pxChild; pxChild = pxChild->m_pxNextSibling)
        if (!pxChild->IsValid(xContext))
            return false;
    return true;
}

bool Tolva_Any_Expression_Node::ReadFromChunkStream(Tolva_Chunk_Stream& rxStream)
{
    Tolva_RecordReader xReader(rxStream);
    return ReadFromRecord(xReader);
}

// Steps uIndex links along the list, so index 0 is the first child. With two children, index 2
// runs off the end and gives null.
Tolva_Any_Expression_Node* Tolva_Any_Expression_Node::GetOperand(unsigned int uIndex)
{
    Tolva_Any_Expression_Node* pxChild = m_pxFirstChild;
    for (; pxChild && uIndex; --uIndex)
        pxChild = pxChild->m_pxNextSibling;
    return pxChild;
}

Tolva_Any_Expression_Node const* Tolva_Any_Expression_Node::GetOperand(unsigned int uIndex) const
{
    // The cast is only there to share the walk, which changes nothing in the node.
    return const_cast<Tolva_Any_Expression_Node*>(this)->GetOperand(uIndex);
}

bool Tolva_Any_Expression_Node::EvaluateOperand(unsigned int uIndex, Tolva_Any_Type& rxResult,
                                                Context const& xContext) const
{
    Tolva_Any_Expression_Node const* pxOperand = GetOperand(uIndex);
    return pxOperand && pxOperand->Evaluate(rxResult, xContext);
}

void Tolva_Any_Expression_Node::LinkChild(Tolva_Any_Expression_Node* pxChild)
{
    if (!pxChild || pxChild == this)
        return;
    // Takes the child out of any earlier list, so it has one parent at a time. A node that is
    // already a child here moves to the end.
    pxChild->Unlink();
    pxChild->m_pxParent = this;
    // Tested after the Unlink, which may have emptied this list if pxChild was its only entry.
    if (!m_pxFirstChild)
        m_pxFirstChild = pxChild;
    else
        m_pxFirstChild->LinkSibling(pxChild);
}

void Tolva_Any_Expression_Node::LinkChildBefore(Tolva_Any_Expression_Node* pxChild, Tolva_Any_Expression_Node* pxExisting)
{
    if (!pxChild || !pxExisting || pxExisting->m_pxParent != this || pxChild == pxExisting)
        return;
    // Unlinking clears the child's parent and sibling, so both are set afterwards. With children
    // A, B, C, putting C before B first leaves A, B and then gives A, C, B.
    pxChild->Unlink();
    pxChild->m_pxParent = this;
    pxChild->m_pxNextSibling = pxExisting;
    if (m_pxFirstChild == pxExisting)
    {
        m_pxFirstChild = pxChild;
        return;
    }
    Tolva_Any_Expression_Node* pxPrevious = m_pxFirstChild;
    // Needs no end test: pxExisting is a child of this node and not the first, so some sibling
    // points to it.
    while (pxPrevious->m_pxNextSibling != pxExisting)
        pxPrevious = pxPrevious->m_pxNextSibling;
    pxPrevious->m_pxNextSibling = pxChild;
}

void Tolva_Any_Expression_Node::LinkChildAfter(Tolva_Any_Expression_Node* pxChild, Tolva_Any_Expression_Node* pxExisting)
{
    if (!pxChild || !pxExisting || pxExisting->m_pxParent != this || pxChild == pxExisting)
        return;
    pxChild->Unlink();
    pxChild->m_pxParent = this;
    // Read only after the Unlink. If pxChild already followed pxExisting, the earlier value would
    // be pxChild itself and the list would loop.
    pxChild->m_pxNextSibling = pxExisting->m_pxNextSibling;
    pxExisting->m_pxNextSibling = pxChild;
}

void Tolva_Any_Expression_Node::ReplaceChild(Tolva_Any_Expression_Node* pxChild, Tolva_Any_Expression_Node* pxExisting)
{
    if (!pxChild || !pxExisting || pxExisting->m_pxParent != this || pxChild == pxExisting)
        return;
    // Inserting before removing keeps the position: replacing B by X in A, B, C gives A, X, B, C
    // and then A, X, C. The caller is left owning pxExisting.
    LinkChildBefore(pxChild, pxExisting);
    UnlinkChild(pxExisting);
}

void Tolva_Any_Expression_Node::UnlinkChild(Tolva_Any_Expression_Node* pxChild)
{
    if (!pxChild || pxChild->m_pxParent != this)
        return;
    if (m_pxFirstChild == pxChild)
        m_pxFirstChild = pxChild->m_pxNextSibling;
    else
        m_pxFirstChild->UnlinkSibling(pxChild);
    // Both links are cleared so the node can be linked elsewhere without dragging its old siblings
    // along. It is not destroyed; the caller owns it from here.
    pxChild->m_pxParent = nullptr;
    pxChild->m_pxNextSibling = nullptr;
}

// Appends at the end of the list this node is in and adopts its parent. It does not detach
// pxSibling from an earlier list; LinkChild does that before calling.
void Tolva_Any_Expression_Node::LinkSibling(Tolva_Any_Expression_Node* pxSibling)
{
    if (!pxSibling || pxSibling == this)
        return;
    Tolva_Any_Expression_Node* pxLast = this;
    while (pxLast->m_pxNextSibling)
        pxLast = pxLast->m_pxNextSibling;
    pxLast->m_pxNextSibling = pxSibling;
    pxSibling->m_pxParent = m_pxParent;
}

// Looks only at nodes after this one, so it cannot remove the node it is called on; UnlinkChild
// handles the first child itself. The removed node's parent is left for UnlinkChild to clear.
void Tolva_Any_Expression_Node::UnlinkSibling(Tolva_Any_Expression_Node* pxSibling)
{
    for (Tolva_Any_Expression_Node* pxNode = this; pxNode; pxNode = pxNode->m_pxNextSibling)
    {
        if (pxNode->m_pxNextSibling == pxSibling)
        {
            pxNode->m_pxNextSibling = pxSibling->m_pxNextSibling;
            pxSibling->m_pxNextSibling = nullptr;
            return;
        }
    }
}

void Tolva_Any_Expression_Node::Unlink()
{
    // A node without a parent, such as a root, is left as it is.
    if (m_pxParent)
        m_pxParent->UnlinkChild(this);
}
