#pragma once
// The node kinds of expression trees (Tolva_Any_Expression.h), each made by
// its type hash through the node factory.
//
// Leaves (no operands): Constant, BBDVar (a blackboard variable), Property
// (a property of an entity, following up to three links), ExtraParameter
// (one of the context's extra parameters), BPParam (a blueprint parameter),
// CurrentBPParam (a parameter of the context's blueprint), Blank (an empty
// slot: never evaluates).
// Operators and functions: Abs, Length, NOT, Normalise, Distance, Angle,
// Random, Cross, Component, Round, Ternary, Vector, Rotate, Add, Subtract,
// Multiply, Divide, AND, OR, Equivalence, Inequivalence, GreaterThan,
// GreaterThanEquals, LessThan, LessThanEquals, Assign.
//
// Numbers: an int or a float operand, taken as a float; arithmetic answers
// floats or vectors (Round answers an int when the result is whole). A
// vector is a Tolva_Vector_3. An operand of another type, or one that cannot
// be evaluated, makes the node answer false; nothing is reported, since
// expressions are evaluated every frame and on worker threads. Every node
// evaluates all of its operands, in order, before it computes, except
// Ternary (only the chosen branch) and Assign (the target is stored to, not
// evaluated).
//
// Own data on a chunk stream (little-endian), each record starting with the
// kind's version word:
//   operators and functions: u32 0 (any version read).
//   Constant: u32 0, the value as a variant record (any version read).
//   BBDVar: u32 0, the reference (u32 0, blackboard hash, variable hash).
//   Property: u32 2, u32 link count (3), u32 source kind, the link hashes,
//     u32 owner guid, the reference as for BBDVar, the i32 expected type
//     codes, one empty string per link, u16 0. Versions 0 (one link, count
//     not stored, no trailing u16) to 2 read; a count above 3 is refused.
//   ExtraParameter: u32 0, parameter hash.
//   BPParam: u32 0, type hash, blueprint hash, parameter hash, i32 0.
//   CurrentBPParam: u32 1, parameter hash, i32 0 (versions 0 and 1 read).
//   Blank: u32 1, i32 0 (the i32 only in version 1).
//
// Threads: as Tolva_Any_Expression: Evaluate from any thread; the stores of
// Assign change blackboards and entities, whose owners must not race them.
#include "Tolva/Independent/Core/Tolva_Any_Expression.h"
#include "Tolva/Independent/Core/Tolva_RecordReader.h"

// ---------------------------------------------------------------------------
// Leaves

// The common parts of a leaf kind: its type hash, no operands, not in call form.
template <unsigned int kuHash>
class Tolva_Any_Expression_Leaf : public Tolva_Any_Expression_Node
{
public:
    static constexpr unsigned int kuTypeHash = kuHash;

    unsigned int GetTypeHash() const override { return kuHash; }
    bool IsFunction() const override { return false; }
};

class Tolva_Any_Expression_Constant final : public Tolva_Any_Expression_Leaf<0x58135E3Cu>
{
public:
    Tolva_Any_Expression_Constant() = default;
    explicit Tolva_Any_Expression_Constant(Tolva_Any_Type const& xValue) : m_xValue(xValue) {}

    bool Evaluate(Tolva_Any_Type& rxResult, Context const& xContext) const override;
    Tolva_Any_Type const* GetValueInPlace(Context const&) const override { return &m_xValue; }
    // The value is present and not empty.
    bool IsValid(Context const& xContext) const override;
    void WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const override;
    bool ReadFromRecord(Tolva_RecordReader& rxReader) override;

    Tolva_Any_Type const& GetValue() const { return m_xValue; }
    void SetValue(Tolva_Any_Type const& xValue) { m_xValue = xValue; }

private:
    Tolva_Any_Type m_xValue;
};

class Tolva_Any_Expression_BBDVar final : public Tolva_Any_Expression_Leaf<0x1008691Bu>
{
public:
    Tolva_Any_Expression_BBDVar() = default;
    explicit Tolva_Any_Expression_BBDVar(Tolva_Blackboard_Var_Ref const& xRef) : m_xRef(xRef) {}

    // The variable's value; false when the blackboard or the variable is absent.
    bool Evaluate(Tolva_Any_Type& rxResult, Context const& xContext) const override { return GetBBDVarValue(rxResult, xContext); }
    // The variable hash is not 0.
    bool IsValid(Context const& xContext) const override;
    void WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const override;
    bool ReadFromRecord(Tolva_RecordReader& rxReader) override;

    bool GetBBDVarValue(Tolva_Any_Type& rxResult, Context const& xContext) const;
    // Stores the value when the variable exists and holds the value's type,
    // or holds an int and the value is a float; otherwise false and nothing
    // changes. A float stored into an int is truncated toward zero where it
    // fits; one past int's range (infinities too) saturates to INT_MIN or
    // INT_MAX, and NaN stores 0.
    bool SetBBDVarValue(Tolva_Any_Type const& xValue, Context const& xContext) const;
    void GetBBDVarRef(Tolva_Blackboard_Var_Ref& rxRef) const { rxRef = m_xRef; }

private:
    Tolva_Blackboard_Var_Ref m_xRef;
};

class Tolva_Any_Expression_Property final : public Tolva_Any_Expression_Leaf<0x3EB9586Du>
{
public:
    static constexpr unsigned int kuMaxLinks = 3;
    static constexpr unsigned int kuRecordVersion = 2;

    // Where the first link is read from.
    enum SOURCE : unsigned int
    {
        SOURCE_BLACKBOARD_GUID = 0, // the entity whose guid a blackboard variable holds
        SOURCE_GUID = 1,            // the guid field (0 and 1,000 to 99,999: special owners)
        SOURCE_CONTEXT_OWNER = 2,   // the context's owner entity
        SOURCE_SPECIAL_OWNER_0 = 3,
        SOURCE_SPECIAL_OWNER_3 = 4,
    };

    bool Evaluate(Tolva_Any_Type& rxResult, Context const& xContext) const override;
    bool IsValid(Context const& xContext) const override;
    void WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const override;
    bool ReadFromRecord(Tolva_RecordReader& rxReader) override;

    // Stores the value through the chain (used by Assign); whether the final
    // set succeeded. When the first expected type is int a float value is
    // converted as SetBBDVarValue converts it (toward zero, saturating, NaN
    // 0).
    bool SetPropertyValue(Tolva_Any_Type const& xValue, Context const& xContext) const;

    // Authoring.
    void SetSource(unsigned int uSourceKind, unsigned int uOwnerGuid, Tolva_Blackboard_Var_Ref const& xRef)
    {
        m_uSourceKind = uSourceKind;
        m_uOwnerGuid = uOwnerGuid;
        m_xRef = xRef;
    }
    // Link 0 to 2: a property hash (0 ends the chain) and its expected type code.
    void SetLink(unsigned int uIndex, unsigned int uPropertyHash, int iExpectedType)
    {
        if (uIndex < kuMaxLinks)
        {
            m_auPropertyHashes[uIndex] = uPropertyHash;
            m_aiExpectedTypes[uIndex] = iExpectedType;
        }
    }

private:
    struct Owner;
    bool FindOwner(Context const& xContext, Owner& rxOwner) const;

    unsigned int m_uSourceKind = SOURCE_GUID;
    unsigned int m_uOwnerGuid = TOLVA_GUID_NONE;
    Tolva_Blackboard_Var_Ref m_xRef;
    unsigned int m_auPropertyHashes[kuMaxLinks] = {};
    int m_aiExpectedTypes[kuMaxLinks] = {};
};

class Tolva_Any_Expression_ExtraParameter final : public Tolva_Any_Expression_Leaf<0xDA71C315u>
{
public:
    Tolva_Any_Expression_ExtraParameter() = default;
    explicit Tolva_Any_Expression_ExtraParameter(unsigned int uHash) : m_uHash(uHash) {}

    bool Evaluate(Tolva_Any_Type& rxResult, Context const& xContext) const override;
    Tolva_Any_Type const* GetValueInPlace(Context const& xContext) const override
    {
        return m_uHash ? xContext.m_xExtraParameters.GetValue(m_uHash) : nullptr;
    }
    // The hash is not 0 and the context holds a parameter of it.
    bool IsValid(Context const& xContext) const override;
    void WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const override;
    bool ReadFromRecord(Tolva_RecordReader& rxReader) override;

private:
    unsigned int m_uHash = 0;
};

class Tolva_Any_Expression_BPParam final : public Tolva_Any_Expression_Leaf<0x09885F67u>
{
public:
    // The entity property that answers a blueprint parameter named by a
    // parameter reference passed as the argument.
    static constexpr unsigned int kuBlueprintParamPropertyHash = 0x139F0FABu;

    Tolva_Any_Expression_BPParam() = default;
    explicit Tolva_Any_Expression_BPParam(Tolva_Blueprint_Param_Reference const& xRef) : m_xRef(xRef) {}

    // Asks the context's owner entity when it is a live server entity (it
    // prefers its own blueprint), else reads the named blueprint.
    bool Evaluate(Tolva_Any_Type& rxResult, Context const& xContext) const override;
    bool IsValid(Context const& xContext) const override;
    void WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const override;
    bool ReadFromRecord(Tolva_RecordReader& rxReader) override;

    // The stored value of a blueprint parameter (first along the parent
    // chain) as a variant; false when anything is missing or it is a string.
    static bool ReadBlueprintParameter(unsigned int uTypeHash, unsigned int uBlueprintHash, unsigned int uParamHash,
                                       Tolva_Any_Type& rxResult);

private:
    Tolva_Blueprint_Param_Reference m_xRef;
};

class Tolva_Any_Expression_CurrentBPParam final : public Tolva_Any_Expression_Leaf<0x82388DFEu>
{
public:
    Tolva_Any_Expression_CurrentBPParam() = default;
    explicit Tolva_Any_Expression_CurrentBPParam(unsigned int uParamHash) : m_uParamHash(uParamHash) {}

    bool Evaluate(Tolva_Any_Type& rxResult, Context const& xContext) const override;
    bool IsValid(Context const& xContext) const override;
    void WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const override;
    bool ReadFromRecord(Tolva_RecordReader& rxReader) override;

private:
    unsigned int m_uParamHash = 0;
};

class Tolva_Any_Expression_Blank final : public Tolva_Any_Expression_Leaf<0x7C67DDBCu>
{
public:
    bool Evaluate(Tolva_Any_Type&, Context const&) const override { return false; }
    bool IsValid(Context const&) const override { return false; }
    void WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const override;
    bool ReadFromRecord(Tolva_RecordReader& rxReader) override;
};

// ---------------------------------------------------------------------------
// Operators and functions: no own data; valid when every operand is.

template <unsigned int kuHash, unsigned int kuOperands, bool kbFunction>
class Tolva_Any_Expression_Operator : public Tolva_Any_Expression_Node
{
public:
    static constexpr unsigned int kuTypeHash = kuHash;

    unsigned int GetTypeHash() const override { return kuHash; }
    bool IsFunction() const override { return kbFunction; }
    unsigned int GetNumOperands() const override { return kuOperands; }
    void WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const override { rxStream << 0u; }
    bool ReadFromRecord(Tolva_RecordReader& rxReader) override
    {
        unsigned int uVersion = 0;
        return rxReader.Read(uVersion);
    }
};

#define TOLVA_ANY_EXPRESSION_OPERATOR(NAME, HASH, OPERANDS, FUNCTION)                                                  \
    class NAME final : public Tolva_Any_Expression_Operator<HASH, OPERANDS, FUNCTION>                                   \
    {                                                                                                                  \
    public:                                                                                                            \
        bool Evaluate(Tolva_Any_Type& rxResult, Context const& xContext) const override;                               \
    }

TOLVA_ANY_EXPRESSION_OPERATOR(Tolva_Any_Expression_Abs, 0x47C9BEDAu, 1, true);
TOLVA_ANY_EXPRESSION_OPERATOR(Tolva_Any_Expression_Length, 0x21477B7Eu, 1, true);
TOLVA_ANY_EXPRESSION_OPERATOR(Tolva_Any_Expression_NOT, 0x47C9F13Bu, 1, true);
TOLVA_ANY_EXPRESSION_OPERATOR(Tolva_Any_Expression_Normalise, 0xD19E369Cu, 1, true);
TOLVA_ANY_EXPRESSION_OPERATOR(Tolva_Any_Expression_Distance, 0x8B1D068Du, 2, true);
TOLVA_ANY_EXPRESSION_OPERATOR(Tolva_Any_Expression_Angle, 0x7C5AC53Bu, 2, true);
TOLVA_ANY_EXPRESSION_OPERATOR(Tolva_Any_Expression_Random, 0x2B4C255Bu, 2, true);
TOLVA_ANY_EXPRESSION_OPERATOR(Tolva_Any_Expression_Cross, 0x7C78E4A8u, 2, true);
TOLVA_ANY_EXPRESSION_OPERATOR(Tolva_Any_Expression_Component, 0x7012F565u, 2, true);
TOLVA_ANY_EXPRESSION_OPERATOR(Tolva_Any_Expression_Round, 0x7D4AFDF6u, 2, true);
TOLVA_ANY_EXPRESSION_OPERATOR(Tolva_Any_Expression_Ternary, 0xAF151543u, 3, true);
TOLVA_ANY_EXPRESSION_OPERATOR(Tolva_Any_Expression_Vector, 0x325321DBu, 3, true);
TOLVA_ANY_EXPRESSION_OPERATOR(Tolva_Any_Expression_Rotate, 0x2C141DF3u, 3, true);
TOLVA_ANY_EXPRESSION_OPERATOR(Tolva_Any_Expression_Add, 0x47C9BF09u, 2, false);
TOLVA_ANY_EXPRESSION_OPERATOR(Tolva_Any_Expression_Subtract, 0xFF1E95ACu, 2, false);
TOLVA_ANY_EXPRESSION_OPERATOR(Tolva_Any_Expression_Multiply, 0xA0E420BCu, 2, false);
TOLVA_ANY_EXPRESSION_OPERATOR(Tolva_Any_Expression_Divide, 0x13DCBD11u, 2, false);
TOLVA_ANY_EXPRESSION_OPERATOR(Tolva_Any_Expression_AND, 0x47C9C03Fu, 2, false);
TOLVA_ANY_EXPRESSION_OPERATOR(Tolva_Any_Expression_OR, 0x44615A7Bu, 2, false);
TOLVA_ANY_EXPRESSION_OPERATOR(Tolva_Any_Expression_Equivalence, 0xF7D13A10u, 2, false);
TOLVA_ANY_EXPRESSION_OPERATOR(Tolva_Any_Expression_Inequivalence, 0x5B85F9CBu, 2, false);
TOLVA_ANY_EXPRESSION_OPERATOR(Tolva_Any_Expression_GreaterThan, 0x29228B03u, 2, false);
TOLVA_ANY_EXPRESSION_OPERATOR(Tolva_Any_Expression_GreaterThanEquals, 0x9B497C82u, 2, false);
TOLVA_ANY_EXPRESSION_OPERATOR(Tolva_Any_Expression_LessThan, 0xF687F552u, 2, false);
TOLVA_ANY_EXPRESSION_OPERATOR(Tolva_Any_Expression_LessThanEquals, 0xB083AF91u, 2, false);
// Stores operand 1 into operand 0 (a BBDVar or a Property node, not
// evaluated); answers whether the store succeeded and leaves the result alone.
TOLVA_ANY_EXPRESSION_OPERATOR(Tolva_Any_Expression_Assign, 0x0F49C187u, 2, false);

#undef TOLVA_ANY_EXPRESSION_OPERATOR
