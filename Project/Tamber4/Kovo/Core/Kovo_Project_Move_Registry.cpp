/*
 * Adds one move to the framework's registry and turns its authored settings into a start message.
 * The settings are a record of meta values, each a literal or a reference resolved at run time.
 * The descriptor passes the record around as an untyped pointer: it creates, reads, writes and
 * destroys it, and hands it the message to fill. Stream versions let older records load with
 * defaults for the entries they lack.
 */
#include "Project/Tamber4/Kovo/Core/Kovo_Project_Move_Registry.h"

#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Stream.h"
#include "Tolva/Independent/Core/Tolva_Any_Type_Values.h"
#include "Tolva/Independent/Core/Tolva_Enum_Wrapper.h"
#include "Tolva/Independent/Core/Tolva_Quat.h"
#include "Tolva/Independent/Interface/Tolva_CommandConsole.h"

#include <cmath>
#include <new>

namespace Kovo_Project_Move_Registry_Local
{
namespace
{
using Data = ZT_AIMoveWithPosAndOriMsgRuntimeData;

Kovo_MetaValue Literal(Tolva_Any_Type const& rxValue) { return Kovo_MetaValue(rxValue, Kovo_MetaValue::kuLiteral); }
Kovo_MetaValue Enumeration(int iValue, unsigned int uType) { return Literal(Tolva_Any_Type(Tolva_Enum_Wrapper{iValue, uType})); }

// What each entry must resolve to: its value kind and, for enumerations,
// the enumeration's type hash.
struct Expected
{
    Tolva_Any_Types::Type eType;
    unsigned int uEnumType;
};
// The order must match m_axEntries, as UpdateMessageData checks value u against row u. A row out
// of place makes good data fail or lets a wrong type reach the unchecked reads.
constexpr Expected kaxExpected[Data::kuNumEntries] = {
    {Tolva_Any_Types::TYPE_VECTOR3, 0},
    {Tolva_Any_Types::TYPE_QUAT, 0},
    {Tolva_Any_Types::TYPE_BOOL, 0},
    {Tolva_Any_Types::TYPE_ENUM, Data::kuPositionModeType},
    {Tolva_Any_Types::TYPE_ENUM, Data::kuOrientationModeType},
    {Tolva_Any_Types::TYPE_FLOAT, 0},
    {Tolva_Any_Types::TYPE_FLOAT, 0},
    {Tolva_Any_Types::TYPE_BOOL, 0},
    {Tolva_Any_Types::TYPE_HASH_ID, 0},
    {Tolva_Any_Types::TYPE_BOOL, 0},
    {Tolva_Any_Types::TYPE_ENUM, Data::kuSettingCType},
    {Tolva_Any_Types::TYPE_BOOL, 0},
    {Tolva_Any_Types::TYPE_ENUM, Data::kuSettingDType},
    {Tolva_Any_Types::TYPE_BOOL, 0},
    {Tolva_Any_Types::TYPE_FLOAT, 0},
};

// For enumerations the kind alone is not enough: a value of another enumeration would carry a
// meaningless number, so its type hash must match too.
bool IsExpected(Tolva_Any_Type const& rxValue, Expected const& rxExpected)
{
    if (rxValue.GetType() != rxExpected.eType)
        return false;
    if (rxExpected.eType != Tolva_Any_Types::TYPE_ENUM)
        return true;
    Tolva_Enum_Wrapper const* const pxEnum = rxValue.GetValuePointer<Tolva_Enum_Wrapper>();
    return pxEnum && pxEnum->uEnumType == rxExpected.uEnumType;
}

// The version each entry is first read from.
unsigned int FirstVersion(unsigned int uEntry) { return uEntry <= 10 ? 0u : (uEntry <= 13 ? uEntry - 10 : 4u); }

// These three helpers dereference without a check. They may be called only on values that
// IsExpected has already accepted for the matching kind.
bool Flag(Tolva_Any_Type const& rxValue) { return *rxValue.GetValuePointer<bool>(); }
float Float(Tolva_Any_Type const& rxValue) { return *rxValue.GetValuePointer<float>(); }
int EnumValue(Tolva_Any_Type const& rxValue) { return rxValue.GetValuePointer<Tolva_Enum_Wrapper>()->iValue; }
} // namespace
} // namespace Kovo_Project_Move_Registry_Local

ZT_AIMoveWithPosAndOriMsgRuntimeData::ZT_AIMoveWithPosAndOriMsgRuntimeData()
{
    using namespace Kovo_Project_Move_Registry_Local;
    // Position, orientation and, at index 8, the animation start as references without a literal
    // value. The remaining entries have usable literals, which also stand in for entries that an
    // older stream does not contain.
    m_axEntries[0] = Kovo_MetaValue(Tolva_Any_Type(), Kovo_MetaValue::kuBlackboardVariable);
    m_axEntries[1] = Kovo_MetaValue(Tolva_Any_Type(), Kovo_MetaValue::kuBlackboardVariable);
    m_axEntries[2] = Literal(Tolva_Any_Type(false));
    m_axEntries[3] = Enumeration(3, kuPositionModeType);
    m_axEntries[4] = Enumeration(3, kuOrientationModeType);
    m_axEntries[5] = Literal(Tolva_Any_Type(0.1f));
    m_axEntries[6] = Literal(Tolva_Any_Type(0.1f));
    m_axEntries[7] = Literal(Tolva_Any_Type(false));
    m_axEntries[8] = Kovo_MetaValue(Tolva_Any_Type(), Kovo_MetaValue::kuBlueprintParameter);
    m_axEntries[9] = Literal(Tolva_Any_Type(false));
    m_axEntries[10] = Enumeration(0, kuSettingCType);
    m_axEntries[11] = Literal(Tolva_Any_Type(false));
    m_axEntries[12] = Enumeration(0, kuSettingDType);
    m_axEntries[13] = Literal(Tolva_Any_Type(true));
    m_axEntries[14] = Literal(Tolva_Any_Type(0.5f));
}

void ZT_AIMoveWithPosAndOriMsgRuntimeData::WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const
{
    // The version goes first because the reader needs it to know which entries follow. All entries
    // are written, in index order.
    rxStream << kuVersion;
    for (Kovo_MetaValue const& rxEntry : m_axEntries)
        rxEntry.WriteToChunkStream(rxStream);
}

bool ZT_AIMoveWithPosAndOriMsgRuntimeData::ReadFromChunkStream(Tolva_Chunk_Stream& rxStream)
{
    using namespace Kovo_Project_Move_Registry_Local;
    // The version takes four bytes, so a shorter remainder is refused before anything is read.
    if (rxStream.GetBytesLeft() < 4)
    {
        Tolva_CommandConsole::Printf("Move runtime data: record cut short before its version");
        return false;
    }
    unsigned int uVersion = 0;
    rxStream >> uVersion;
    // A newer record may hold entries this code cannot place, so it is rejected whole.
    if (uVersion > kuVersion)
    {
        Tolva_CommandConsole::Printf("Move runtime data: record version %u is not read (only up to %u)", uVersion, kuVersion);
        return false;
    }
    for (unsigned int uEntry = 1; uEntry <= kuNumEntries; ++uEntry)
    {
        // A skipped entry consumes nothing from the stream and keeps its present value.
        if (uVersion < FirstVersion(uEntry))
            continue;
        // Entries read before a failure stay overwritten, so a record that returned false is a
        // mixture of old and new values.
        if (!Entry(uEntry).ReadFromChunkStream(rxStream))
        {
            Tolva_CommandConsole::Printf("Move runtime data: entry %u is not read", uEntry);
            return false;
        }
    }
    return true;
}

bool ZT_AIMoveWithPosAndOriMsgRuntimeData::UpdateMessageData(Kovo_MetaValue_Resolver const& rxResolver,
                                                             ZT_Msg_AIMoveStart_WithTargetPosAndOri* pxMessage) const
{
    using namespace Kovo_Project_Move_Registry_Local;
    if (!pxMessage)
        return false;
    Tolva_Any_Type axValues[kuNumEntries];
    // Every entry is resolved and checked before the message is touched, so a failure at any of
    // them leaves the message as it was.
    for (unsigned int u = 0; u < kuNumEntries; ++u)
        if (!m_axEntries[u].ResolveToValue(rxResolver, axValues[u], Tolva_Any_Type()) || !IsExpected(axValues[u], kaxExpected[u]))
            return false;
    Tolva_Quat xOrientation = *axValues[1].GetValuePointer<Tolva_Quat>();
    // A quaternion must have unit length to give a pure rotation, so it is rescaled: a length of 2
    // is multiplied by 0.5. Lengths near zero or not finite have no usable direction and end the
    // update.
    float const fLength = std::sqrt(xOrientation.Dot(xOrientation));
    if (!std::isfinite(fLength) || fLength < 1e-6f)
        return false;
    xOrientation = xOrientation * (1.0f / fLength);
    Tolva_Vector_3 const xPosition = *axValues[0].GetValuePointer<Tolva_Vector_3>();
    // One test covers all three components, since a NaN or infinity in any of them spreads to the
    // sum. It also refuses finite values whose squares overflow a float, such as 1e20.
    if (!std::isfinite(xPosition.MagnitudeSqd()))
        return false;
    pxMessage->m_afTargetPosition[0] = xPosition.x;
    pxMessage->m_afTargetPosition[1] = xPosition.y;
    pxMessage->m_afTargetPosition[2] = xPosition.z;
    Tolva_Matrix_3x3 const xMatrix = xOrientation.GetMatrix();
    // The matrix is stored row by row: i = 5 takes row 1, column 2.
    for (int i = 0; i < 9; ++i)
        pxMessage->m_afTargetOrientation[i] = xMatrix(i / 3, i % 3);
    pxMessage->m_bLeaveAnimationAtEnd = Flag(axValues[2]);
    pxMessage->m_iPositionInterpolationMode = EnumValue(axValues[3]);
    pxMessage->m_iOrientationInterpolationMode = EnumValue(axValues[4]);
    pxMessage->m_fValueA = Float(axValues[5]);
    pxMessage->m_fValueB = Float(axValues[6]);
    pxMessage->m_bSwitchB = Flag(axValues[7]);
    pxMessage->m_uAnimationHash = axValues[8].GetValuePointer<Tolva_Hash_ID_Wrapper>()->m_uHash;
    pxMessage->m_bExtraAnimationFlag = Flag(axValues[9]);
    pxMessage->m_iSettingC = EnumValue(axValues[10]);
    pxMessage->m_bSwitchD = Flag(axValues[11]);
    pxMessage->m_iSettingD = EnumValue(axValues[12]);
    pxMessage->m_bTimeFromAnimation = Flag(axValues[13]);
    pxMessage->m_fInterpolationTime = Float(axValues[14]);
    return true;
}

unsigned int ZT_Move_Desc_AIMoveWithTargetPosAndOri::GetSizeOfChunkData(Tolva_Msg_Move const&) const { return Tolva_Msg_Move::kuChunkBytes; }

void ZT_Move_Desc_AIMoveWithTargetPosAndOri::WriteToChunkStream(Tolva_Msg_Move const& rxMessage, Tolva_Chunk_Stream& rxStream) const
{
    rxMessage.WriteToChunkStream(rxStream);
}

bool ZT_Move_Desc_AIMoveWithTargetPosAndOri::ReadFromChunkStream(Tolva_Msg_Move& rxMessage, Tolva_Chunk_Stream& rxStream) const
{
    return rxMessage.ReadFromChunkStream(rxStream);
}

// Gives null when memory runs out; the hooks below that take the record accept null.
void* ZT_Move_Desc_AIMoveWithTargetPosAndOri::CreateExtraData() const
{
    return new (std::nothrow) ZT_AIMoveWithPosAndOriMsgRuntimeData();
}

// The cast must name the type made in CreateExtraData, because the untyped pointer carries no
// destructor.
void ZT_Move_Desc_AIMoveWithTargetPosAndOri::DestroyExtraData(void* pData) const
{
    delete static_cast<ZT_AIMoveWithPosAndOriMsgRuntimeData*>(pData);
}

bool ZT_Move_Desc_AIMoveWithTargetPosAndOri::ReadExtraData(Tolva_Chunk_Stream& rxStream, void* pData) const
{
    // With no record there is nothing to fill: the call succeeds and leaves the stream where it
    // was.
    return !pData || static_cast<ZT_AIMoveWithPosAndOriMsgRuntimeData*>(pData)->ReadFromChunkStream(rxStream);
}

void ZT_Move_Desc_AIMoveWithTargetPosAndOri::WriteExtraData(Tolva_Chunk_Stream& rxStream, void const* pData) const
{
    if (pData)
        static_cast<ZT_AIMoveWithPosAndOriMsgRuntimeData const*>(pData)->WriteToChunkStream(rxStream);
}

bool ZT_Move_Desc_AIMoveWithTargetPosAndOri::UpdateMessageData(Kovo_MetaValue_Resolver const& rxResolver,
                                                               ZT_Msg_AIMoveStart_WithTargetPosAndOri* pxMessage, void const* pRuntimeData) const
{
    // Here a missing record is a failure, as there are no settings to build the message from.
    return pRuntimeData && static_cast<ZT_AIMoveWithPosAndOriMsgRuntimeData const*>(pRuntimeData)->UpdateMessageData(rxResolver, pxMessage);
}

void Kovo_Project_Move_Registry::AddMoves()
{
    // The framework's own moves are added first, and this one joins them under its key.
    Kovo_Move_Registry::AddMoves();
    AddMoveDescNode(ZT_Move_Desc_AIMoveWithTargetPosAndOri::kuKey, new ZT_Move_Desc_AIMoveWithTargetPosAndOri());
}
