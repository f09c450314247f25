/*
 * Reads and writes the game's own behaviour tree condition records. The emerge point, position
 * choice and squad-mate readers start with ReadOpening, which checks the version and reads the
 * condition record, and fill their meta values through ReadValues in the order WriteValues puts
 * them out. The position choice record also carries search settings that its object owns. The
 * tactical node record accepts any version, and the line-of-sight record puts a marker in front of
 * the Kovo record.
 */
#include "Project/Tamber4/Kovo/Behaviour/BehaviourParamsTypes/BT/Conditions/ZT_BehaviourParams_BTC_Game.h"

#include "Tolva/Independent/AI/Tolva_AI_Navigation_System.h"
#include "Tolva/Independent/AI/Tolva_Navigation_Params.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Stream.h"
#include "Tolva/Independent/Core/Tolva_Any_Type_Values.h"
#include "Tolva/Independent/Core/Tolva_RecordReader.h"
#include "Tolva/Independent/Interface/Tolva_CommandConsole.h"

// Has two results to check: the return value is false for a cut record, and rbOn tells whether
// fields follow. Another version gives true with rbOn false, so a caller must stop there without
// reading values. When the version word itself is missing, rbOn is left as the caller set it.
bool ZT_BehaviourParams_BTC_GameRecord::ReadOpening(Tolva_Chunk_Stream& rxStream, char const* szWhat, bool& rbOn)
{
    unsigned int uVersion = 0;
    {
        Tolva_RecordReader xIn(rxStream);
        if (!xIn.Read(uVersion))
            return false;
    }
    rbOn = uVersion == kuVersion;
    if (!rbOn)
    {
        Tolva_CommandConsole::Printf("%s record: version %u is not read (only %u)\n", szWhat, uVersion, kuVersion);
        return true;
    }
    return ReadConditionRecord(rxStream);
}

// Stops at the first value that cannot be read; the values before it have already been replaced.
// The pointers must be non-null.
bool ZT_BehaviourParams_BTC_GameRecord::ReadValues(Tolva_Chunk_Stream& rxStream, std::initializer_list<Kovo_MetaValue*> xValues)
{
    Tolva_RecordReader xIn(rxStream);
    for (Kovo_MetaValue* pxValue : xValues)
        if (!pxValue->ReadFromRecord(xIn))
            return false;
    return true;
}

void ZT_BehaviourParams_BTC_GameRecord::WriteOpening(Tolva_Chunk_Stream& rxStream) const
{
    rxStream << kuVersion;
    WriteConditionRecord(rxStream);
}

void ZT_BehaviourParams_BTC_GameRecord::WriteValues(Tolva_Chunk_Stream& rxStream,
                                                    std::initializer_list<Kovo_MetaValue const*> xValues)
{
    for (Kovo_MetaValue const* pxValue : xValues)
        pxValue->WriteToChunkStream(rxStream);
}

// Holds an empty value marked as a blackboard variable, the default for a reference that no record
// has filled.
Kovo_MetaValue ZT_BehaviourParams_BTC_GameRecord::UnsetReference()
{
    return Kovo_MetaValue(Tolva_Any_Type(), Kovo_MetaValue::kuBlackboardVariable);
}

Kovo_MetaValue ZT_BehaviourParams_BTC_GameRecord::LiteralGuid(unsigned int uGuid)
{
    return Kovo_MetaValue(Tolva_Any_Type(Tolva_GuidAndUserData{uGuid, 0}), Kovo_MetaValue::kuLiteral);
}

// Any version: the version word is read and the fields follow it.
bool ZT_BehaviourParams_BTC_ShouldUseTacticalNode::ReadFromChunkStream(Tolva_Chunk_Stream& rxStream)
{
    unsigned int uVersion = 0;
    {
        Tolva_RecordReader xIn(rxStream);
        if (!xIn.Read(uVersion))
            return false;
    }
    // ReadOpening would return early for a version other than kuVersion, so this reader takes the
    // word itself and goes straight on to the condition record.
    return ReadConditionRecord(rxStream) && ReadValues(rxStream, {&m_xValue});
}

void ZT_BehaviourParams_BTC_ShouldUseTacticalNode::WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const
{
    WriteOpening(rxStream);
    WriteValues(rxStream, {&m_xValue});
}

// These defaults remain when a record of another version is passed over. The three inputs start as
// literals, the output as an unset blackboard reference.
ZT_BehaviourParams_BTC_IsAtEmergePoint::ZT_BehaviourParams_BTC_IsAtEmergePoint(unsigned int uBehaviourTypeID)
    : ZT_BehaviourParams_BTC_GameRecord(kuTypeID, uBehaviourTypeID),
      m_xCoverPoint(LiteralGuid(999u)),
      m_xTestPosition(Tolva_Any_Type(Tolva_Vector_3(0.0f, 0.0f, 0.0f)), Kovo_MetaValue::kuLiteral),
      m_xRadius(Kovo_MetaValue::MakeLiteral(0.0f)),
      m_xOutputAnimation(UnsetReference())
{
}

bool ZT_BehaviourParams_BTC_IsAtEmergePoint::ReadFromChunkStream(Tolva_Chunk_Stream& rxStream)
{
    bool bOn = false;
    if (!ReadOpening(rxStream, "Emerge point condition", bOn))
        return false;
    // The list must name the values in the same order as the writer below; the stream carries
    // nothing to tell them apart.
    return !bOn || ReadValues(rxStream, {&m_xCoverPoint, &m_xTestPosition, &m_xRadius, &m_xOutputAnimation});
}

void ZT_BehaviourParams_BTC_IsAtEmergePoint::WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const
{
    WriteOpening(rxStream);
    WriteValues(rxStream, {&m_xCoverPoint, &m_xTestPosition, &m_xRadius, &m_xOutputAnimation});
}

ZT_BehaviourParams_BTC_CanChoosePosition::ZT_BehaviourParams_BTC_CanChoosePosition(unsigned int uBehaviourTypeID)
    : ZT_BehaviourParams_BTC_GameRecord(kuTypeID, uBehaviourTypeID), m_xStartPosition(UnsetReference()), m_xOutputPosition(UnsetReference())
{
    SetCheckPeriod(0.0f);
}

// Passing null destroys the settings still held.
ZT_BehaviourParams_BTC_CanChoosePosition::~ZT_BehaviourParams_BTC_CanChoosePosition() { SetSearchSettings(nullptr); }

// Takes ownership of pxSettings and destroys the settings it replaces. Passing the pointer already
// held destroys nothing, since otherwise the member would be left pointing at a destroyed object.
// Null clears the member.
void ZT_BehaviourParams_BTC_CanChoosePosition::SetSearchSettings(Tolva_Navigation::NavigationFunctorParams* pxSettings)
{
    if (m_pxSearchSettings && m_pxSearchSettings != pxSettings)
        Tolva_AI_Navigation_System::DestroyNavigationFunctorParams(m_pxSearchSettings);
    m_pxSearchSettings = pxSettings;
}

bool ZT_BehaviourParams_BTC_CanChoosePosition::ReadFromChunkStream(Tolva_Chunk_Stream& rxStream)
{
    bool bOn = false;
    if (!ReadOpening(rxStream, "Position choice condition", bOn))
        return false;
    if (!bOn)
        return true;
    int iFunctorType = 0;
    int iSettingsType = -1;
    {
        // This reader ends with its block, before the settings read their own part of the same
        // stream.
        Tolva_RecordReader xIn(rxStream);
        if (!xIn.Read(iFunctorType) || !xIn.Read(iSettingsType))
            return false;
    }
    Tolva_Navigation::NavigationFunctorParams* pxSettings = nullptr;
    // A negative type means that no settings follow; the writer puts -1 there for a null pointer.
    if (iSettingsType >= 0)
    {
        pxSettings = Tolva_AI_Navigation_System::CreateFunctorParams(iSettingsType);
        // Without an object of that type nothing here can read its bytes, so the two values behind
        // them cannot be reached and the whole record is refused.
        if (!pxSettings)
        {
            Tolva_CommandConsole::Printf("Position choice condition record: search settings of unknown type %d\n", iSettingsType);
            return false;
        }
        if (!pxSettings->ReadFromChunkStream(rxStream))
        {
            // The new settings do not belong to the member yet, so they must be destroyed here.
            // The old ones stay in place.
            Tolva_AI_Navigation_System::DestroyNavigationFunctorParams(pxSettings);
            return false;
        }
    }
    m_iFunctorType = iFunctorType;
    // Also reached with null, which drops settings left from an earlier read. From here the object
    // owns the new settings, so they are still released if the values below are cut short.
    SetSearchSettings(pxSettings);
    return ReadValues(rxStream, {&m_xStartPosition, &m_xOutputPosition});
}

void ZT_BehaviourParams_BTC_CanChoosePosition::WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const
{
    WriteOpening(rxStream);
    rxStream << m_iFunctorType << (m_pxSearchSettings ? m_pxSearchSettings->GetType() : -1);
    if (m_pxSearchSettings)
        m_pxSearchSettings->WriteToChunkStream(rxStream);
    WriteValues(rxStream, {&m_xStartPosition, &m_xOutputPosition});
}

bool ZT_BehaviourParams_BTC_WillDamageSquadMates::ReadFromChunkStream(Tolva_Chunk_Stream& rxStream)
{
    bool bOn = false;
    if (!ReadOpening(rxStream, "Squad-mate safety condition", bOn))
        return false;
    return !bOn || ReadValues(rxStream, {&m_xPosition, &m_xRadius});
}

void ZT_BehaviourParams_BTC_WillDamageSquadMates::WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const
{
    WriteOpening(rxStream);
    WriteValues(rxStream, {&m_xPosition, &m_xRadius});
}

bool ZT_BehaviourParams_BTC_LOSCheck::ReadFromChunkStream(Tolva_Chunk_Stream& rxStream)
{
    // PeekInt looks at a whole four-byte word, so a shorter rest is refused first.
    if (rxStream.GetBytesLeft() < 4)
        return false;
    // A first word below the marker belongs to a plain Kovo record. It is only peeked at, so the
    // base reader still finds it, and m_bProjectFlags keeps its value. The cast makes the
    // comparison unsigned: a word of -1 becomes 4294967295 and does not pass for a small version
    // number.
    if (static_cast<unsigned int>(rxStream.PeekInt()) < kuMarker)
        return Kovo_BehaviourParams_BTC_LOSCheck::ReadFromChunkStream(rxStream);
    unsigned int uMarker = 0;
    {
        Tolva_RecordReader xIn(rxStream);
        if (!xIn.Read(uMarker))
            return false;
    }
    // Only words above kuMarker get this far; nothing after such a word is read, and the answer is
    // true.
    if (uMarker != kuMarker)
    {
        Tolva_CommandConsole::Printf("Line-of-sight condition record: marker %u is not read (only %u)\n", uMarker, kuMarker);
        return true;
    }
    if (!Kovo_BehaviourParams_BTC_LOSCheck::ReadFromChunkStream(rxStream))
        return false;
    // The flag lies behind the complete Kovo record, so the base reader must have finished before
    // this one starts.
    Tolva_RecordReader xIn(rxStream);
    return xIn.ReadBool(m_bProjectFlags);
}

void ZT_BehaviourParams_BTC_LOSCheck::WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const
{
    // Written records carry the marker even if the object was read from a plain Kovo record.
    rxStream << kuMarker;
    Kovo_BehaviourParams_BTC_LOSCheck::WriteToChunkStream(rxStream);
    rxStream << m_bProjectFlags;
}
