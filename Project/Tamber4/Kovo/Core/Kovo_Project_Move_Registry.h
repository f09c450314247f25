#pragma once
// Kovo_Project_Move_Registry: the game's move registry. It holds one move,
// "Move With Target Pos and Ori" (key 0x12FDFE6D), whose start message
// carries a target position and orientation and a block of typed settings,
// all filled from the fifteen meta values a play-move node keeps as its
// runtime data.
//
//   Kovo_Project_Move_Registry xRegistry;
//   xRegistry.AddMoves();                                  // one description
//   auto const* pxDesc = static_cast<ZT_Move_Desc_AIMoveWithTargetPosAndOri const*>(
//       xRegistry.GetMoveDescNodeByHash(ZT_Move_Desc_AIMoveWithTargetPosAndOri::kuKey));
//   pxDesc->UpdateMessageData(xResolver, *pxMessage, pxRuntimeData);   // false: nothing written
//
// Runtime-data record: u32 version 4, then the fifteen meta-value records in
// entry order. Versions above 4 are refused (a console line, nothing more
// read); entries 1 to 10 are always read, 11 from version 1, 12 from 2, 13
// from 3, 14 and 15 from 4; entries not read keep their defaults.
//
// Threads: made while the AI system starts; read on the main thread.
#include "Project/Kovo/Core/Kovo_MetaValue.h"
#include "Project/Kovo/Core/Kovo_Move_Registry.h"
#include "Tolva/Independent/Entity/PhysicalObject/Moves/Tolva_Msg_Move.h"

#include <cstdint>

// The start message (112 bytes): the engine move header, then the fields.
struct ZT_Msg_AIMoveStart_WithTargetPosAndOri : Tolva_Msg_Move
{
    float m_afTargetPosition[3] = {};
    int m_iPositionInterpolationMode = 0;
    float m_afTargetOrientation[9] = {};   // rows of the 3x3 matrix
    int m_iOrientationInterpolationMode = 0;
    float m_fValueA = 0.0f;
    float m_fValueB = 0.0f;
    unsigned int m_uAnimationHash = 0;     // 0 plays none
    int m_iSettingC = 0;
    int m_iSettingD = 0;
    float m_fInterpolationTime = 0.0f;
    uint8_t m_bLeaveAnimationAtEnd = 0;
    uint8_t m_bSwitchB = 0;
    uint8_t m_bExtraAnimationFlag = 0;
    uint8_t m_bSwitchD = 0;
    uint8_t m_bTimeFromAnimation = 0;
    uint8_t m_aucPad[3] = {};
    unsigned int m_auReserved[3] = {};
    // Read by the receiving move (only the orientation is interpolated when
    // set); the fill never writes it, creation zeroes it.
    unsigned int m_uOrientationOnly = 0;
};
static_assert(sizeof(ZT_Msg_AIMoveStart_WithTargetPosAndOri) == 112, "the move message is 112 bytes");

// One play-move node's fifteen meta values.
class ZT_AIMoveWithPosAndOriMsgRuntimeData
{
public:
    static constexpr unsigned int kuNumEntries = 15;
    static constexpr unsigned int kuVersion = 4;
    static constexpr unsigned int kuPositionModeType = 0x7F4F7204u;
    static constexpr unsigned int kuOrientationModeType = 0xEB47FC16u;
    static constexpr unsigned int kuSettingCType = 0x5A30839Du;
    static constexpr unsigned int kuSettingDType = 0x5A2EBF53u;

    ZT_AIMoveWithPosAndOriMsgRuntimeData();
    virtual ~ZT_AIMoveWithPosAndOriMsgRuntimeData() = default;
    virtual void WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const;
    // False (console line) for a version above 4 or an entry that fails.
    virtual bool ReadFromChunkStream(Tolva_Chunk_Stream& rxStream);
    // Every entry resolved in order; the first that cannot be, or is not of
    // its kind, makes it false with nothing written. A quaternion that is
    // not finite or has no length is refused; others are normalised.
    virtual bool UpdateMessageData(Kovo_MetaValue_Resolver const& rxResolver, ZT_Msg_AIMoveStart_WithTargetPosAndOri* pxMessage) const;

    // Entry 1 to 15.
    Kovo_MetaValue& Entry(unsigned int uEntry) { return m_axEntries[uEntry - 1]; }
    Kovo_MetaValue const& Entry(unsigned int uEntry) const { return m_axEntries[uEntry - 1]; }

private:
    Kovo_MetaValue m_axEntries[kuNumEntries];
};

class ZT_Move_Desc_AIMoveWithTargetPosAndOri : public Kovo_Move_DescNode
{
public:
    static constexpr unsigned int kuKey = 0x12FDFE6Du;
    static char const* GetName() { return "Move With Target Pos and Ori"; }
    unsigned int GetSizeOfMoveMessage() const override { return sizeof(ZT_Msg_AIMoveStart_WithTargetPosAndOri); }
    unsigned int GetSizeOfChunkData(Tolva_Msg_Move const& rxMessage) const override;
    void WriteToChunkStream(Tolva_Msg_Move const& rxMessage, Tolva_Chunk_Stream& rxStream) const override;
    bool ReadFromChunkStream(Tolva_Msg_Move& rxMessage, Tolva_Chunk_Stream& rxStream) const override;
    static void ClearFlags(Tolva_Msg_Move& rxMessage) { rxMessage.m_uFlags = 0; }
    void* CreateExtraData() const override;
    void DestroyExtraData(void* pData) const override;
    bool ReadExtraData(Tolva_Chunk_Stream& rxStream, void* pData) const override;
    void WriteExtraData(Tolva_Chunk_Stream& rxStream, void const* pData) const override;
    // False without runtime data.
    bool UpdateMessageData(Kovo_MetaValue_Resolver const& rxResolver, ZT_Msg_AIMoveStart_WithTargetPosAndOri* pxMessage,
                           void const* pRuntimeData) const;
};

class Kovo_Project_Move_Registry : public Kovo_Move_Registry
{
public:
    // The framework's (every description destroyed), then the one move.
    void AddMoves() override;
};
