/*
 * Reads and writes the saved records of the gamescene node, spline and attractor en-route
 * behaviours, and lets a message change a live node record. The three readers share one start
 * step, which takes the version word and then the plain base record. They next read their fields
 * into locals, with version tests deciding which are present, and copy them to the members once
 * the whole read has succeeded. Writers put out the newest layout, so a record loaded from an old
 * version is saved in the current one. Field order in a read chain and its writer must stay the
 * same.
 */
#include "Project/Kovo/Behaviour/BehaviourParamsTypes/Gamescene/Kovo_BehaviourParams_GS2.h"

#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Stream.h"
#include "Tolva/Independent/Core/Tolva_RecordReader.h"
#include "Tolva/Independent/Entity/StaticMessages/Tolva_StaticMessage_BehaviourPayloads.h"
#include "Tolva/Independent/Entity/StaticMessages/Tolva_StaticMessage_PayloadReading.h"
#include "Tolva/Independent/Network/Tolva_Message.h"


namespace Kovo_BehaviourParams_GS2_Local
{
namespace
{
constexpr unsigned short kusSetNodeParams = 67;

// Passes both ids to the constructor, so T needs a two-argument constructor and the record carries
// the type id it was asked for.
template <class T>
Kovo_BehaviourParams* MakeRecord(unsigned int uTypeID, unsigned int uBehaviourTypeID)
{
    return new T(uTypeID, uBehaviourTypeID);
}

// Three answers are needed because a newer version is not an error: the callers turn NOTHING_MORE
// into true and keep the fields they had, while FAILED becomes false.
enum class RecordStart
{
    FAILED,
    NOTHING_MORE, // a newer version than this reader knows
    READ_ON,
};

// The version word and, for a version this reader knows, the base record.
RecordStart StartRecord(Kovo_BehaviourParams& rxRecord, Tolva_Chunk_Stream& rxStream, unsigned int uNewest, unsigned int& ruVersion)
{
    Tolva_RecordReader xIn(rxStream);
    if (!xIn.Read(ruVersion))
        return RecordStart::FAILED;
    // Tested before the base record is read, so a newer record changes nothing in the object, base
    // part included.
    if (ruVersion > uNewest)
        return RecordStart::NOTHING_MORE;
    // The qualified call reads only the base part. A virtual call would enter the derived reader
    // again, which would start over with this function.
    return rxRecord.Kovo_BehaviourParams::ReadFromChunkStream(rxStream) ? RecordStart::READ_ON : RecordStart::FAILED;
}
} // namespace
} // namespace Kovo_BehaviourParams_GS2_Local

void Kovo_BehaviourParams_GS2::RegisterCreators()
{
    using namespace Kovo_BehaviourParams_GS2_Local;
    Kovo_BehaviourParams::RegisterCreator(Kovo_BehaviourParams_GS2Node::kuTypeID, &MakeRecord<Kovo_BehaviourParams_GS2Node>);
    Kovo_BehaviourParams::RegisterCreator(Kovo_BehaviourParams_GS2Spline::kuTypeID, &MakeRecord<Kovo_BehaviourParams_GS2Spline>);
    Kovo_BehaviourParams::RegisterCreator(Kovo_BehaviourParams_GS2AttractorEnRoute::kuTypeID,
                                          &MakeRecord<Kovo_BehaviourParams_GS2AttractorEnRoute>);
}

// ---------------------------------------------------------------------------
// Node.

Kovo_BehaviourParams_GS2Node::Kovo_BehaviourParams_GS2Node(unsigned int uTypeID, unsigned int uBehaviourTypeID)
    : Kovo_BehaviourParams(uTypeID, uBehaviourTypeID)
{
    // The default for a record built in code; a loaded one can end up different, depending on its
    // version.
    SetUpdateOnFinish(true);
}

bool Kovo_BehaviourParams_GS2Node::ReadFromChunkStream(Tolva_Chunk_Stream& rxStream)
{
    using Kovo_BehaviourParams_GS2_Local::RecordStart;
    unsigned int uVersion = 0;
    if (RecordStart const eStart = Kovo_BehaviourParams_GS2_Local::StartRecord(*this, rxStream, kuRecordVersion, uVersion);
        eStart != RecordStart::READ_ON)
        return eStart == RecordStart::NOTHING_MORE;
    Tolva_RecordReader xIn(rxStream);
    bool bStop = false, bPhysics = false;
    // Fields missing from older versions start from the member's present value, so they survive
    // the copy below. A version 2 record read into a new node leaves sequence 0, extra value 0 and
    // sequence option 1.
    unsigned int uTemplate = 0, uSequence = m_uAnimSequence;
    int iExit = 0, iExtra = m_iExtraValue, iOption = m_iSequenceOption;
    float fMin = 0.0f, fMax = 0.0f;
    // The order of these terms is the byte order of the record, and a version test that fails
    // skips its read without consuming anything. Version 1 goes straight from the stop flag to the
    // template, while version 2 has the physics flag between them. The first read that fails ends
    // the chain.
    if (!xIn.ReadBool(bStop) || (uVersion >= 2 && !xIn.ReadBool(bPhysics)) || !xIn.Read(uTemplate) || !xIn.Read(iExit) ||
        !xIn.Read(fMin) || !xIn.Read(fMax) || (uVersion >= 3 && (!xIn.Read(uSequence) || !xIn.Read(iExtra))) ||
        (uVersion >= 4 && !xIn.Read(iOption)))
        return false;
    m_bStopAtNode = bStop;
    m_bNodePhysicsType = bPhysics;
    m_uAnimTemplate = uTemplate;
    m_iExitCondition = iExit;
    m_fMinTime = fMin;
    m_fMaxTime = fMax;
    m_uAnimSequence = uSequence;
    m_iExtraValue = iExtra;
    m_iSequenceOption = iOption;
    // Applied after the base record has been read, so it overrides whatever that left in the
    // setting.
    if (uVersion == 0)
        SetUpdateOnFinish(true);
    return true;
}

void Kovo_BehaviourParams_GS2Node::WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const
{
    rxStream << kuRecordVersion;
    Kovo_BehaviourParams::WriteToChunkStream(rxStream);
    rxStream << m_bStopAtNode << m_bNodePhysicsType << m_uAnimTemplate << m_iExitCondition << m_fMinTime << m_fMaxTime
             << m_uAnimSequence << m_iExtraValue << m_iSequenceOption;
}

// Answers whether the message was this record's to handle, not whether it changed anything:
// message 67 with no payload or a short one still gives true. The message pointer itself must not
// be null.
bool Kovo_BehaviourParams_GS2Node::HandleMessage(Tolva_Message const* pxMessage)
{
    if (pxMessage->usMsgID != Kovo_BehaviourParams_GS2_Local::kusSetNodeParams)
        return false;
    Kovo_Msg_GS2_Set_Node_Params xPayload{};
    if (!pxMessage->pData || pxMessage->uDataSize < sizeof xPayload)
        return true;
    Tolva_StaticMessage_PayloadReading::FromPayload(pxMessage->pData, xPayload);
    // The first payload value is the mask, taken as unsigned for the bit tests. A mask of 0x09
    // copies the stop flag and the minimum time and leaves the rest alone; bits above 0x10 have no
    // effect. The physics type, sequence, extra value and sequence option cannot be changed this
    // way.
    unsigned int const uMask = static_cast<unsigned int>(xPayload.m_iFirstValue);
    if (uMask & 0x01u)
        m_bStopAtNode = xPayload.m_bSwitch;
    if (uMask & 0x02u)
        m_uAnimTemplate = xPayload.m_uWord;
    if (uMask & 0x04u)
        m_iExitCondition = xPayload.m_iSecondValue;
    if (uMask & 0x08u)
        m_fMinTime = xPayload.m_fFirstFloat;
    if (uMask & 0x10u)
        m_fMaxTime = xPayload.m_fSecondFloat;
    return true;
}

// ---------------------------------------------------------------------------
// Spline.

Kovo_BehaviourParams_GS2Spline::Kovo_BehaviourParams_GS2Spline(unsigned int uTypeID, unsigned int uBehaviourTypeID)
    : Kovo_BehaviourParams(uTypeID, uBehaviourTypeID)
{
    SetUpdateOnFinish(true);
}

bool Kovo_BehaviourParams_GS2Spline::ReadFromChunkStream(Tolva_Chunk_Stream& rxStream)
{
    using Kovo_BehaviourParams_GS2_Local::RecordStart;
    unsigned int uVersion = 0;
    if (RecordStart const eStart = Kovo_BehaviourParams_GS2_Local::StartRecord(*this, rxStream, kuRecordVersion, uVersion);
        eStart != RecordStart::READ_ON)
        return eStart == RecordStart::NOTHING_MORE;
    Tolva_RecordReader xIn(rxStream);
    unsigned int uTemplate = 0;
    // Attempts start from the present value, 1 in a new record, because versions before 3 do not
    // hold them. The flags start as false, which is what a version without them ends up with,
    // apart from the radius flag derived below.
    int iMode = 0, iAttempts = m_iAttempts;
    float fRadius = 0.0f;
    bool bMomentum = false, bUseRadius = false, bExtra = false;
    if (!xIn.Read(uTemplate) || !xIn.Read(iMode) || !xIn.Read(fRadius) || (uVersion >= 1 && !xIn.ReadBool(bMomentum)) ||
        (uVersion >= 2 && !xIn.ReadBool(bUseRadius)) || (uVersion >= 3 && !xIn.Read(iAttempts)) ||
        (uVersion >= 4 && !xIn.ReadBool(bExtra)))
        return false;
    // Older records imply the flag by the radius: 0.01 turns it on, while 0 or exactly the
    // threshold leaves it off.
    if (uVersion < 2)
        bUseRadius = fRadius > kfOldUseRadiusThreshold;
    m_uAnimTemplate = uTemplate;
    m_iMovementMode = iMode;
    m_fApproachRadius = fRadius;
    m_bPreserveMomentum = bMomentum;
    m_bUseRadius = bUseRadius;
    m_iAttempts = iAttempts;
    m_bExtraFlag = bExtra;
    // Versions 4 and 5 hold the same fields; the difference is that from version 5 the setting
    // left by the base read stands, where older ones are forced to true.
    if (uVersion <= 4)
        SetUpdateOnFinish(true);
    return true;
}

void Kovo_BehaviourParams_GS2Spline::WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const
{
    rxStream << kuRecordVersion;
    Kovo_BehaviourParams::WriteToChunkStream(rxStream);
    rxStream << m_uAnimTemplate << m_iMovementMode << m_fApproachRadius << m_bPreserveMomentum << m_bUseRadius
             << m_iAttempts << m_bExtraFlag;
}

// ---------------------------------------------------------------------------
// Attractor en-route.

bool Kovo_BehaviourParams_GS2AttractorEnRoute::ReadFromChunkStream(Tolva_Chunk_Stream& rxStream)
{
    using Kovo_BehaviourParams_GS2_Local::RecordStart;
    unsigned int uVersion = 0;
    if (RecordStart const eStart = Kovo_BehaviourParams_GS2_Local::StartRecord(*this, rxStream, kuRecordVersion, uVersion);
        eStart != RecordStart::READ_ON)
        return eStart == RecordStart::NOTHING_MORE;
    Tolva_RecordReader xIn(rxStream);
    bool bFlag = false;
    float fRadius = 0.0f;
    int iAttempts = m_iAttempts;
    // The leading word of versions 0 and 1 has to be skipped first, or its bytes would be taken
    // for the flag or the radius. Version 0 is then just the radius, version 1 the flag and
    // radius, version 2 the same without the dropped word, and version 3 adds the attempts.
    if ((uVersion <= 1 && !xIn.Skip(4)) || (uVersion >= 1 && !xIn.ReadBool(bFlag)) || !xIn.Read(fRadius) ||
        (uVersion >= 3 && !xIn.Read(iAttempts)))
        return false;
    // Uses the spline's threshold, so the two kinds treat old radii alike: 0.25 gives true, 0
    // gives false.
    if (uVersion == 0)
        bFlag = fRadius > Kovo_BehaviourParams_GS2Spline::kfOldUseRadiusThreshold;
    m_bFlag = bFlag;
    m_fApproachRadius = fRadius;
    m_iAttempts = iAttempts;
    return true;
}

void Kovo_BehaviourParams_GS2AttractorEnRoute::WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const
{
    rxStream << kuRecordVersion;
    Kovo_BehaviourParams::WriteToChunkStream(rxStream);
    // The word dropped from old versions is not written back, which matches the reader from
    // version 2 on.
    rxStream << m_bFlag << m_fApproachRadius << m_iAttempts;
}
