#pragma once
// Kovo_MetaValue: a typed value reference held in parameter records. Where a
// record's field may be fixed by the designer or read at run time, it holds
// one of these and the node resolves it when it needs the value:
//
//   meta type 0  a blackboard variable (the value holds its Tolva_Blackboard_Var_Ref);
//            1  a blueprint parameter (the value holds its Tolva_Blueprint_Param_Reference);
//            2  the owner entity (its guid with user data, found at run time);
//            3  a literal (the value itself).
//
// Types 0 and 2 may add a property chain of up to three property name
// hashes: each step takes the current value, which must be a guid with user
// data, finds that entity among the server entities and asks its
// GetProperty for the next value. An unset reference (no blackboard variable,
// no parameter) never resolves.
//
//   Kovo_MetaValue xRange(Tolva_Any_Type(5.0f), Kovo_MetaValue::kuLiteral);
//   Tolva_Any_Type xValue;
//   if (xRange.ResolveToValue(xResolver, xValue, Tolva_Any_Type()) && xValue.GetValuePointer<float>()) ...
//
// Record (little-endian, version 7): u32 version, u32 meta type (0 to 3),
// the value's variant record (Tolva_Any_Type), u32 property count (0 to 3),
// then that many u32 property hashes. Type 0 must hold a blackboard variable
// reference, type 1 a blueprint parameter reference and type 2 a guid with
// user data (or nothing); types 1 and 3 carry no chain. Other versions, meta
// types, counts or value kinds are refused with a console line and leave the
// meta value as it was.
//
// Threads: resolving reads only; one meta value may be resolved by several
// threads at once when its resolver allows that.
#include "Tolva/Independent/Core/Tolva_Any_Type.h"

class Tolva_Chunk_Stream;
class Tolva_Entity;
class Tolva_RecordReader;

// What a meta value reads and writes through: a node's blackboards upward,
// its brain's blueprint and its owner. Nodes give one of these for their
// own place in a tree.
class Kovo_MetaValue_Resolver
{
public:
    virtual ~Kovo_MetaValue_Resolver() = default;
    virtual bool GetBlackboardVar(Tolva_Blackboard_Var_Ref const& rxRef, Tolva_Any_Type& rxValue) const = 0;
    virtual bool SetBlackboardVar(Tolva_Blackboard_Var_Ref const& rxRef, Tolva_Any_Type const& rxValue) const = 0;
    virtual bool GetBlueprintParameter(Tolva_Blueprint_Param_Reference const& rxRef, Tolva_Any_Type& rxValue) const = 0;
    // The owner's guid and its class identifier (the user data).
    virtual Tolva_GuidAndUserData GetOwner() const = 0;
    // The server entity of a guid, skipping destroyed ones; null for none.
    virtual Tolva_Entity* FindEntity(unsigned int uGuid) const;
};

class Kovo_Behaviour;

// The resolver of a node's place in its tree: blackboards from the node up
// to its brain, blueprint parameters from the blueprint system, the owner
// from the brain.
class Kovo_MetaValue_BehaviourResolver final : public Kovo_MetaValue_Resolver
{
public:
    explicit Kovo_MetaValue_BehaviourResolver(Kovo_Behaviour const& rxBehaviour) : m_rxBehaviour(rxBehaviour) {}
    bool GetBlackboardVar(Tolva_Blackboard_Var_Ref const& rxRef, Tolva_Any_Type& rxValue) const override;
    bool SetBlackboardVar(Tolva_Blackboard_Var_Ref const& rxRef, Tolva_Any_Type const& rxValue) const override;
    bool GetBlueprintParameter(Tolva_Blueprint_Param_Reference const& rxRef, Tolva_Any_Type& rxValue) const override;
    Tolva_GuidAndUserData GetOwner() const override;

private:
    Kovo_Behaviour const& m_rxBehaviour;
};

class Kovo_MetaValue
{
public:
    static constexpr unsigned int kuBlackboardVariable = 0;
    static constexpr unsigned int kuBlueprintParameter = 1;
    static constexpr unsigned int kuEntityProperty = 2;
    static constexpr unsigned int kuLiteral = 3;
    static constexpr unsigned int kuMaxProperties = 3;
    static constexpr unsigned int kuVersion = 7;

    Kovo_MetaValue() : Kovo_MetaValue(Tolva_Any_Type(), kuLiteral) {}
    // Type 0 starts as an unset blackboard reference, 1 as an unset
    // parameter reference, 2 as the owner (no guid yet), 3 holds the value.
    Kovo_MetaValue(Tolva_Any_Type const& rxDefault, unsigned int uMetaType);

    bool ResolveToValue(Kovo_MetaValue_Resolver const& rxResolver, Tolva_Any_Type& rxValue,
                        Tolva_Any_Type const& rxContext) const;
    // Against a node (Kovo_MetaValue_BehaviourResolver).
    bool ResolveToValue(Kovo_Behaviour const& rxBehaviour, Tolva_Any_Type& rxValue, Tolva_Any_Type const& rxContext) const;
    bool SetValue(Kovo_Behaviour& rxBehaviour, Tolva_Any_Type const& rxValue, Tolva_Any_Type const& rxContext) const;
    // Writes through a blackboard reference (the variable must already read,
    // and must not hold a parameter reference), or sets the last property of
    // a chain on the entity the chain reaches. Literals and parameters are
    // never written.
    bool SetValue(Kovo_MetaValue_Resolver const& rxResolver, Tolva_Any_Type const& rxValue,
                  Tolva_Any_Type const& rxContext) const;

    bool AddProperty(unsigned int uPropertyHash);
    // The chain becomes the one property (none for 0), as old records that
    // stored a single property word ask.
    void SetOnlyProperty(unsigned int uPropertyHash)
    {
        m_uNumProperties = 0;
        AddProperty(uPropertyHash);
    }
    // A blackboard-variable meta value naming rxRef.
    static Kovo_MetaValue MakeBlackboardVariable(Tolva_Blackboard_Var_Ref const& rxRef);
    // A literal float (what old records stored raw).
    static Kovo_MetaValue MakeLiteral(float fValue) { return Kovo_MetaValue(Tolva_Any_Type(fValue), kuLiteral); }

    bool ReadFromChunkStream(Tolva_Chunk_Stream& rxStream);
    bool ReadFromRecord(Tolva_RecordReader& rxReader);
    void WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const;

    unsigned int GetMetaType() const { return m_uMetaType; }
    Tolva_Any_Type const& GetValue() const { return m_xValue; }
    unsigned int GetNumProperties() const { return m_uNumProperties; }
    unsigned int GetProperty(unsigned int uIndex) const { return uIndex < m_uNumProperties ? m_auProperties[uIndex] : 0u; }

private:
    // The value the chain starts from (types 0 and 2), before any property.
    bool ResolveBase(Kovo_MetaValue_Resolver const& rxResolver, Tolva_Any_Type& rxValue) const;
    // Follows properties [0, uSteps) from rxValue, in place.
    bool FollowChain(Kovo_MetaValue_Resolver const& rxResolver, unsigned int uSteps, Tolva_Any_Type& rxValue,
                     Tolva_Any_Type const& rxContext) const;

    unsigned int m_uMetaType = kuLiteral;
    Tolva_Any_Type m_xValue;
    unsigned int m_uNumProperties = 0;
    unsigned int m_auProperties[kuMaxProperties] = {};
};

Tolva_Chunk_Stream& operator<<(Tolva_Chunk_Stream& rxStream, Kovo_MetaValue const& rxValue);
Tolva_Chunk_Stream& operator>>(Tolva_Chunk_Stream& rxStream, Kovo_MetaValue& rxValue);
