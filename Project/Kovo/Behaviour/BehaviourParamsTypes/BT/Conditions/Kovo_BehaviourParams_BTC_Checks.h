#pragma once
// The records of the framework's measuring conditions: health check (903),
// range check (904) and look-direction check (918). Each record is its u32
// version, the condition record (Kovo_BehaviourParams_BTC_Base), then its
// fields; a newer version reads nothing, not even the condition record.
//
// Health check, version 0: i32 mode (0 below, 1 strictly between, 2 above),
// f32 first percentage (50), f32 second percentage (100).
//
// Range check, version 3: position, i32 separate vertical, i32 comparison
// (0 inside, 1 between, 2 outside), range (20), vertical range (5), outer
// range (50), outer vertical range (10), target position: meta values but
// the two words. Version 2 lacks the separate switch and the two vertical
// ranges; version 1 holds the range and outer range as f32 literals;
// version 0 is a dropped u32, the comparison and the two f32 ranges, with
// the target the owner's position property.
//
// Look-direction check, version 0: target position, angle in degrees (1).
//
// Compare condition (907), version 4: operand, i32 comparison, second
// operand. Version 3: the two meta values, then two dropped u32, a u32 that
// becomes the operand's only property, the comparison, a bool, three u32
// and a variant (dropped). Version 2: the operand's blackboard and variable
// hashes, its property word, the comparison, a bool (the second operand is
// a variable), its two hashes and property word, a variant (the literal
// otherwise). Versions 0 and 1: the condition record alone.
//
// Expression condition (920), version 0: the expression record.
//
// Threads: read on the loading thread, then only read.
#include "Project/Kovo/Behaviour/BehaviourParamsTypes/BT/Conditions/Kovo_BehaviourParams_BTC_Base.h"
#include "Tolva/Independent/Core/Tolva_Any_Expression.h"

class Kovo_BehaviourParams_BTC_HealthCheck final : public Kovo_BehaviourParams_BTC_Base
{
public:
    static constexpr unsigned int kuTypeID = 903;
    explicit Kovo_BehaviourParams_BTC_HealthCheck(unsigned int uBehaviourTypeID = kuTypeID)
        : Kovo_BehaviourParams_BTC_Base(kuTypeID, uBehaviourTypeID)
    {
    }
    bool ReadFromChunkStream(Tolva_Chunk_Stream& rxStream) override;
    void WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const override;

    int m_iMode = 0;
    float m_fFirstPercentage = 50.0f;
    float m_fSecondPercentage = 100.0f;
};

class Kovo_BehaviourParams_BTC_RangeCheck final : public Kovo_BehaviourParams_BTC_Base
{
public:
    static constexpr unsigned int kuTypeID = 904;
    static constexpr unsigned int kuVersion = 3;
    // The entity position property, the target of version-0 records.
    static constexpr unsigned int kuPositionPropertyHash = 0x02A6AF24u;
    explicit Kovo_BehaviourParams_BTC_RangeCheck(unsigned int uBehaviourTypeID = kuTypeID);
    bool ReadFromChunkStream(Tolva_Chunk_Stream& rxStream) override;
    void WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const override;

    Kovo_MetaValue m_xPosition;
    int m_iSeparateVertical = 0;
    int m_iComparison = 0;
    Kovo_MetaValue m_xRange;
    Kovo_MetaValue m_xVerticalRange;
    Kovo_MetaValue m_xOuterRange;
    Kovo_MetaValue m_xOuterVerticalRange;
    Kovo_MetaValue m_xTargetPosition;
};

class Kovo_BehaviourParams_BTC_LookDirectionCheck final : public Kovo_BehaviourParams_BTC_Base
{
public:
    static constexpr unsigned int kuTypeID = 918;
    explicit Kovo_BehaviourParams_BTC_LookDirectionCheck(unsigned int uBehaviourTypeID = kuTypeID);
    bool ReadFromChunkStream(Tolva_Chunk_Stream& rxStream) override;
    void WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const override;

    Kovo_MetaValue m_xTargetPosition;
    Kovo_MetaValue m_xAngle;
};

class Kovo_BehaviourParams_BTC_Condition final : public Kovo_BehaviourParams_BTC_Base
{
public:
    static constexpr unsigned int kuTypeID = 907;
    static constexpr unsigned int kuVersion = 4;
    enum Comparison : int
    {
        COMPARE_NONE = 0,
        COMPARE_OBJECT_IS_SET,
        COMPARE_OBJECT_IS_UNSET,
        COMPARE_BOOL_IS_TRUE,
        COMPARE_BOOL_IS_FALSE,
        COMPARE_LESS_THAN,
        COMPARE_LESS_OR_EQUAL,
        COMPARE_EQUAL_TO,
        COMPARE_GREATER_OR_EQUAL,
        COMPARE_GREATER_THAN,
        COMPARE_NOT_EQUAL_TO,
        COMPARE_COUNT
    };
    explicit Kovo_BehaviourParams_BTC_Condition(unsigned int uBehaviourTypeID = kuTypeID)
        : Kovo_BehaviourParams_BTC_Base(kuTypeID, uBehaviourTypeID),
          m_xOperand(Tolva_Any_Type(), Kovo_MetaValue::kuBlackboardVariable),
          m_xSecondOperand(Tolva_Any_Type(), Kovo_MetaValue::kuBlackboardVariable)
    {
    }
    bool ReadFromChunkStream(Tolva_Chunk_Stream& rxStream) override;
    void WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const override;

    Kovo_MetaValue m_xOperand;
    int m_iComparison = COMPARE_NONE;
    Kovo_MetaValue m_xSecondOperand;
};

class Kovo_BehaviourParams_BTC_ExprCondition final : public Kovo_BehaviourParams_BTC_Base
{
public:
    static constexpr unsigned int kuTypeID = 920;
    explicit Kovo_BehaviourParams_BTC_ExprCondition(unsigned int uBehaviourTypeID = kuTypeID)
        : Kovo_BehaviourParams_BTC_Base(kuTypeID, uBehaviourTypeID)
    {
    }
    bool ReadFromChunkStream(Tolva_Chunk_Stream& rxStream) override;
    void WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const override;

    Tolva_Any_Expression m_xExpression;
};
