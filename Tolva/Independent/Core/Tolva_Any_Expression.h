#pragma once
// Tolva_Any_Expression: a small authored expression (a condition, a computed
// value or an assignment) kept as a tree of nodes and evaluated into a
// variant against a context: the entity that owns it, the blackboards it can
// see, the blueprint it belongs to and up to four extra named parameters.
//
//   Tolva_Any_Expression::Context xContext(uOwnerGuid, xFetcher, 0, 0);
//   Tolva_Any_Type xResult;
//   bool const* pbHolds = nullptr;
//   if (xCondition.Evaluate(xResult, xContext) && (pbHolds = xResult.GetValuePointer<bool>()) && *pbHolds) ...;
//
// A node's operands are its children, in order, in a singly linked list; a
// node owns its operands and the expression owns its root. The node kinds are
// in Tolva_Any_Expression_Elements.h; nodes are made by type hash through a
// node factory (by default the class factory every kind registers with).
//
// Evaluation is a recursive descent over the tree; it only reads the tree and
// writes temporaries and the result, so one expression may be evaluated from
// several threads at once with different results and contexts. A false
// answer means no value: whatever the result then holds is not to be used.
// Building, reading or editing a tree needs exclusive access.
//
// Stored form (little-endian):
//   expression: u32 version (1; 0 and 1 read, 2 and above refused with the
//   expression unchanged), u8 has-tree, the root's node record when set, then
//   one i32 0 (version 0) or two (version 1), read and dropped.
//   node: u32 type hash, the kind's own data (its version word first), u32
//   operand count, that many node records.
// A node record of a kind the factory does not make fails the whole
// expression (its length is unknown); so does a tree nested deeper than
// kuMaxTreeDepth or an operand count the remaining bytes cannot hold.
//
// Threads: evaluation from any thread (see above); building, reading, copying
// and editing a tree on one thread with the tree to itself.
#include "Tolva/Independent/Blackboard/Tolva_Blackboard_Fetcher.h"
#include "Tolva/Independent/Core/Tolva_Any_Type.h"

class Tolva_Any_Expression_Node;
class Tolva_Any_Expression_Node_Factory;
class Tolva_Any_Expression_ConcreteNodeFactory;
class Tolva_RecordReader;
template <class T>
class Tolva_AbstractClassFactory;

class Tolva_Any_Expression
{
public:
    class Context
    {
    public:
        // Up to four named values a caller hands to the expression.
        class ExtraParameters
        {
        public:
            struct Parameter
            {
                unsigned int m_uHash = 0;
                Tolva_Any_Type m_xValue;
            };
            static constexpr unsigned int kuMaxParameters = 4;
            static constexpr unsigned int kuNotFound = 0xFFFF;
            static constexpr int kiRecordVersion = 0;

            ExtraParameters() = default;
            ExtraParameters(ExtraParameters const& xOther) { *this = xOther; }
            ExtraParameters& operator=(ExtraParameters const& xOther);

            // Appends a copy when fewer than four are held; a fifth is ignored.
            // [Limit: kuMaxParameters entries]
            void AddParameter(Parameter const& xParameter);
            void AddParameter(unsigned int uHash, Tolva_Any_Type const& xValue);
            // Removes the entry with that hash, keeping the order of the rest.
            void RemoveParameter(unsigned int uHash);
            Parameter const* GetParameter(unsigned int uHash) const;
            Tolva_Any_Type const* GetValue(unsigned int uHash) const;
            // The index of that hash, or kuNotFound.
            unsigned int FindByHash(unsigned int uHash) const;
            Parameter const* GetParameterByIndex(unsigned int uIndex) const;
            unsigned int GetCount() const { return m_uCount; }

            // i32 version (0), u32 count, then per entry u32 hash, an empty
            // name string and the value as a variant record.
            void WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const;
            // Accepts versions 0 and below. False (with a console line) for a
            // newer version, more than four entries or a record cut short;
            // the parameters are then as before.
            bool ReadFromChunkStream(Tolva_Chunk_Stream& rxStream);
            bool ReadFromRecord(Tolva_RecordReader& rxReader);

        private:
            Parameter m_axParameters[kuMaxParameters];
            unsigned int m_uCount = 0;
        };

        Context() = default;
        Context(unsigned int uOwnerGuid, Tolva_Blackboard_Fetcher const& xFetcher, unsigned int uBlueprintTypeHash,
                unsigned int uBlueprintHash)
            : m_uOwnerGuid(uOwnerGuid), m_xFetcher(xFetcher), m_uBlueprintTypeHash(uBlueprintTypeHash),
              m_uBlueprintHash(uBlueprintHash)
        {
        }

        unsigned int m_uOwnerGuid = TOLVA_GUID_NONE;
        Tolva_Blackboard_Fetcher m_xFetcher;
        unsigned int m_uBlueprintTypeHash = 0;
        unsigned int m_uBlueprintHash = 0;
        ExtraParameters m_xExtraParameters;
    };

    static constexpr unsigned int kuRecordVersion = 1;
    // Deeper trees are refused on reading: authored expressions are a few
    // levels deep, and the limit keeps damaged data from recursing the stack away.
    static constexpr unsigned int kuMaxTreeDepth = 64;

    Tolva_Any_Expression() = default;
    Tolva_Any_Expression(Tolva_Any_Expression const& xOther) { *this = xOther; }
    // Takes the other's factory and a copy of its tree.
    Tolva_Any_Expression& operator=(Tolva_Any_Expression const& xOther);
    ~Tolva_Any_Expression();

    // False for an empty expression.
    bool Evaluate(Tolva_Any_Type& rxResult, Context const& xContext) const;
    bool IsValid(Context const& xContext) const;
    bool IsEmpty() const { return m_pxRoot == nullptr; }
    // The root is a blank node (an empty slot of an authored expression).
    bool IsBlank() const;

    Tolva_Any_Expression_Node* GetRoot() const { return m_pxRoot; }
    // Takes ownership of the tree (the old one is destroyed).
    void SetRoot(Tolva_Any_Expression_Node* pxRoot);
    void Clear() { SetRoot(nullptr); }

    // A new node of that kind from the factory; null for a kind it does not
    // make or when there is no factory.
    Tolva_Any_Expression_Node* CreateTreeNode(unsigned int uTypeHash) const;
    Tolva_Any_Expression_Node_Factory const* GetNodeFactory() const { return m_pxNodeFactory; }
    void SetNodeFactory(Tolva_Any_Expression_Node_Factory const* pxFactory) { m_pxNodeFactory = pxFactory; }

    void WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const;
    // False (with a console line) for a newer version (nothing changes), a
    // damaged record or a tree this reader cannot make; the expression is
    // then empty.
    bool ReadFromChunkStream(Tolva_Chunk_Stream& rxStream);
    bool ReadFromRecord(Tolva_RecordReader& rxReader);

    // One node record and its operands'.
    void WriteTreeToStream(Tolva_Any_Expression_Node const* pxNode, Tolva_Chunk_Stream& rxStream) const;
    // A tree read from its node record, or null (with a console line).
    Tolva_Any_Expression_Node* CreateTreeFromStream(Tolva_Chunk_Stream& rxStream) const;

    // The factory of every node kind the engine registers.
    static Tolva_Any_Expression_ConcreteNodeFactory const s_xDefaultConcreteNodeFactory;
    static Tolva_Any_Expression_Node_Factory const* s_pxDefaultNodeFactory;

private:
    Tolva_Any_Expression_Node* CreateTreeFromRecord(Tolva_RecordReader& rxReader, unsigned int uDepth) const;

    Tolva_Any_Expression_Node* m_pxRoot = nullptr;
    Tolva_Any_Expression_Node_Factory const* m_pxNodeFactory = s_pxDefaultNodeFactory;
};

// The abstract node. Operands are children in a singly linked list: the
// first child and each child's next sibling.
class Tolva_Any_Expression_Node
{
public:
    typedef Tolva_Any_Expression::Context Context;

    Tolva_Any_Expression_Node() = default;
    // A copy of the node's own data, without links or operands.
    Tolva_Any_Expression_Node(Tolva_Any_Expression_Node const&) {}
    // Copies another node's own data (not its operands) through its record.
    Tolva_Any_Expression_Node& operator=(Tolva_Any_Expression_Node const& xOther);
    // Detaches the node from its parent and destroys its operands.
    virtual ~Tolva_Any_Expression_Node();

    // Writes the node's value; whether it could be computed.
    virtual bool Evaluate(Tolva_Any_Type& rxResult, Context const& xContext) const = 0;
    virtual unsigned int GetTypeHash() const = 0;
    // Base: every operand is valid (checked in order, stopping at the first that is not).
    virtual bool IsValid(Context const& xContext) const;
    // Written in call form (name and bracketed operands) rather than as an
    // infix operator or a leaf.
    virtual bool IsFunction() const = 0;
    virtual unsigned int GetNumOperands() const { return 0; }
    // The node's own data, not its operands; the kind's version word first.
    virtual void WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const = 0;
    // False when the data is cut short or of a version this kind refuses.
    virtual bool ReadFromRecord(Tolva_RecordReader& rxReader) = 0;
    bool ReadFromChunkStream(Tolva_Chunk_Stream& rxStream);
    // The node's value where it already lies, for leaves that hold it (a
    // constant, an extra parameter); null when it must be evaluated. Lets an
    // operator read such operands without copying them.
    virtual Tolva_Any_Type const* GetValueInPlace(Context const&) const { return nullptr; }

    unsigned int GetClassHash() const { return GetTypeHash(); }

    // Tree editing (authoring code; evaluation only reads the links).
    Tolva_Any_Expression_Node* GetOperand(unsigned int uIndex);
    Tolva_Any_Expression_Node const* GetOperand(unsigned int uIndex) const;
    // That operand's Evaluate; false when it does not exist.
    bool EvaluateOperand(unsigned int uIndex, Tolva_Any_Type& rxResult, Context const& xContext) const;
    // Appends the node as the last operand.
    void LinkChild(Tolva_Any_Expression_Node* pxChild);
    void LinkChildBefore(Tolva_Any_Expression_Node* pxChild, Tolva_Any_Expression_Node* pxExisting);
    void LinkChildAfter(Tolva_Any_Expression_Node* pxChild, Tolva_Any_Expression_Node* pxExisting);
    // Puts pxChild in pxExisting's place; pxExisting is detached, not destroyed.
    void ReplaceChild(Tolva_Any_Expression_Node* pxChild, Tolva_Any_Expression_Node* pxExisting);
    void UnlinkChild(Tolva_Any_Expression_Node* pxChild);
    void LinkSibling(Tolva_Any_Expression_Node* pxSibling);
    void UnlinkSibling(Tolva_Any_Expression_Node* pxSibling);
    void Unlink();
    bool HasParent() const { return m_pxParent != nullptr; }

    Tolva_Any_Expression_Node* GetParent() const { return m_pxParent; }
    Tolva_Any_Expression_Node* GetFirstChild() const { return m_pxFirstChild; }
    Tolva_Any_Expression_Node* GetNextSibling() const { return m_pxNextSibling; }

    // The factory every node kind registers with under its type hash.
    static Tolva_AbstractClassFactory<Tolva_Any_Expression_Node>& GetClassFactory();

private:
    Tolva_Any_Expression_Node* m_pxParent = nullptr;
    Tolva_Any_Expression_Node* m_pxFirstChild = nullptr;
    Tolva_Any_Expression_Node* m_pxNextSibling = nullptr;
};

class Tolva_Any_Expression_Node_Factory
{
public:
    virtual ~Tolva_Any_Expression_Node_Factory() = default;
    // A new node of that kind with no operands, or null for a hash it does not know.
    virtual Tolva_Any_Expression_Node* CreateNode(unsigned int uTypeHash) const = 0;
};

// Makes every kind registered with Tolva_Any_Expression_Node::GetClassFactory().
class Tolva_Any_Expression_ConcreteNodeFactory : public Tolva_Any_Expression_Node_Factory
{
public:
    Tolva_Any_Expression_Node* CreateNode(unsigned int uTypeHash) const override;
};
