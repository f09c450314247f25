/*
 * Keeps the settings of a choose-node, reads and writes their record, and runs the evaluation that
 * turns them into one chosen entity. The settings own their object-type, score and pick items
 * through raw pointers. Kovo_ChooseNode_Evaluate takes the settings as const yet changes state
 * inside those items and the shared candidate array, so it holds the settings' lock throughout.
 * The object-type item fills that array, the score items shrink it, and the pick item may reorder
 * it before naming an index. The setters and the reader take no lock, so they must not run beside
 * an evaluation.
 */
#include "Project/Kovo/ChooseNode/Kovo_ChooseNode_Evaluation.h"

#include "Project/Kovo/Behaviour/Kovo_Behaviour.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Stream.h"
#include "Tolva/Independent/Core/Tolva_Any_Type_Values.h"
#include "Tolva/Independent/Core/Tolva_RecordReader.h"
#include "Tolva/Independent/Entity/Tolva_Entity.h"
#include "Tolva/Independent/Interface/Tolva_CommandConsole.h"

#include <memory>
#include <new>

namespace Kovo_ChooseNode_Evaluation_Local
{
namespace
{
// Every item record holds at least its type word and version word.
constexpr unsigned int kuMinItemBytes = 8;

// A value marked as a blackboard variable but holding a guid and user data directly. Its guid 999
// is also the one an untouched Kovo_ChooseNode_Choice carries.
Kovo_MetaValue DefaultOutput()
{
    return Kovo_MetaValue(Tolva_Any_Type(Tolva_GuidAndUserData{999u, 53}), Kovo_MetaValue::kuBlackboardVariable);
}

// The output is assigned only once both words are in, so a record cut short leaves it as it was.
bool ReadOldOutput(Tolva_RecordReader& rxIn, Kovo_MetaValue& rxOutput)
{
    Tolva_Blackboard_Var_Ref xRef;
    if (!rxIn.Read(xRef.m_uBlackboardHash) || !rxIn.Read(xRef.m_uVariableHash))
        return false;
    rxOutput = Kovo_MetaValue::MakeBlackboardVariable(xRef);
    return true;
}
} // namespace
} // namespace Kovo_ChooseNode_Evaluation_Local

// Both items come from their Create functions, and the pick's can answer null; the reader, the
// writer and the evaluation therefore test the two pointers before use.
Kovo_ChooseNode_Settings::Kovo_ChooseNode_Settings()
    : m_xRange(Kovo_MetaValue::MakeLiteral(50.0f)), m_xCentre(Tolva_Any_Type(Tolva_Vector_3()), Kovo_MetaValue::kuLiteral),
      m_xOutput(Kovo_ChooseNode_Evaluation_Local::DefaultOutput()),
      m_pxObjectType(Kovo_ChooseNode_ScoreItem::Create(Kovo_ChooseNode_ScoreItem::TYPE_OBJECT_TYPE)),
      m_pxPick(Kovo_ChooseNode_PickItem::Create(Kovo_ChooseNode_PickItem::TYPE_BEST))
{
}

Kovo_ChooseNode_Settings::~Kovo_ChooseNode_Settings()
{
    Kovo_ChooseNode_ScoreItem::Destroy(m_pxObjectType);
    ClearScoreItems();
    Kovo_ChooseNode_PickItem::Destroy(m_pxPick);
}

void Kovo_ChooseNode_Settings::AddScoreItem(Kovo_ChooseNode_ScoreItem* pxItem)
{
    if (pxItem)
        m_xScoreItems.push_back(pxItem);
}

void Kovo_ChooseNode_Settings::ClearScoreItems()
{
    for (Kovo_ChooseNode_ScoreItem*& rpxItem : m_xScoreItems)
        Kovo_ChooseNode_ScoreItem::Destroy(rpxItem);
    m_xScoreItems.clear();
}

// Null is accepted: evaluations then fail and the writer marks the settings as absent. The new
// item must not be the held one, which is destroyed before the pointer is replaced.
void Kovo_ChooseNode_Settings::SetPickItem(Kovo_ChooseNode_PickItem* pxItem)
{
    Kovo_ChooseNode_PickItem::Destroy(m_pxPick);
    m_pxPick = pxItem;
}

// The type is not checked here. An item of another type is stored, but GetObjectType answers null
// for it and evaluations fail.
void Kovo_ChooseNode_Settings::SetObjectTypeItem(Kovo_ChooseNode_ScoreItem* pxItem)
{
    Kovo_ChooseNode_ScoreItem::Destroy(m_pxObjectType);
    m_pxObjectType = pxItem;
}

// The cast rests on the type number alone, so a class that reports TYPE_OBJECT_TYPE has to derive
// from Kovo_ChooseNode_ScoreItem_ObjectType.
Kovo_ChooseNode_ScoreItem_ObjectType* Kovo_ChooseNode_Settings::GetObjectType() const
{
    // The game's own object-type kind derives from the framework's.
    return m_pxObjectType && m_pxObjectType->GetType() == Kovo_ChooseNode_ScoreItem::TYPE_OBJECT_TYPE
               ? static_cast<Kovo_ChooseNode_ScoreItem_ObjectType*>(m_pxObjectType)
               : nullptr;
}

bool Kovo_ChooseNode_Settings::ReadFromChunkStream(Tolva_Chunk_Stream& rxStream, unsigned int uVersion)
{
    using namespace Kovo_ChooseNode_Evaluation_Local;
    // Returns success with nothing read and the settings unchanged.
    if (uVersion > kuVersion || !m_pxObjectType || !m_pxPick)
        return true;
    Tolva_RecordReader xIn(rxStream);
    if (uVersion >= 2)
    {
        bool bPresent = false;
        if (!xIn.ReadBool(bPresent))
            return false;
        if (!bPresent)
            return true;
    }
    // These replace the built values (the range of 50 among them) before any field is read, so
    // versions 0 and 1, which store neither, end up with them.
    m_xRange = Kovo_MetaValue::MakeLiteral(5000.0f);
    m_xCentre = Kovo_MetaValue(Tolva_Any_Type(Tolva_Vector_3()), Kovo_MetaValue::kuLiteral);
    if (uVersion >= 2)
    {
        if (!m_xRange.ReadFromRecord(xIn) || !m_xCentre.ReadFromRecord(xIn))
            return false;
        if (!m_pxObjectType->ReadFromChunkStream(rxStream))
            return false;
        // The item read from the stream itself, not through xIn, so xIn has to catch up with the
        // stream before its next field.
        xIn.Resynchronise();
    }
    Kovo_MetaValue xOldOutput = Kovo_MetaValue::MakeBlackboardVariable(Tolva_Blackboard_Var_Ref());
    if (uVersion == 0)
    {
        int iDropped = 0;
        if (!xIn.Read(iDropped) || !ReadOldOutput(xIn, xOldOutput))
            return false;
    }
    // A second read replaces the score items rather than adding to them; version 0 leaves the list
    // empty.
    ClearScoreItems();
    if (uVersion >= 1)
    {
        unsigned int uCount = 0;
        if (!xIn.Read(uCount))
            return false;
        // Checked before anything is created, so a corrupt count cannot start a long run of
        // allocations. Three items, for example, need at least 24 bytes left.
        if (!xIn.HasRoomFor(uCount, kuMinItemBytes))
        {
            Tolva_CommandConsole::Printf("Choose-node record: %u score items do not fit the record", uCount);
            return false;
        }
        for (unsigned int u = 0; u < uCount; ++u)
        {
            unsigned int uType = 0;
            if (!xIn.Read(uType))
                return false;
            Kovo_ChooseNode_ScoreItem* pxItem = Kovo_ChooseNode_ScoreItem::Create(uType);
            if (!pxItem)
            {
                Tolva_CommandConsole::Printf("Choose-node record: unknown score item type %u", uType);
                return false;
            }
            // Stored before its own read, so that the settings already own the item, and will
            // destroy it, if that read fails.
            m_xScoreItems.push_back(pxItem);
            if (!pxItem->ReadFromChunkStream(rxStream))
                return false;
            xIn.Resynchronise();
        }
    }
    if (uVersion == 1 || uVersion == 2)
    {
        if (!ReadOldOutput(xIn, xOldOutput))
            return false;
    }
    if (uVersion == 5)
    {
        unsigned int uType = 0;
        if (!xIn.Read(uType))
            return false;
        // A matching type reuses the held item, so only a different type costs a new one.
        if (uType != m_pxPick->GetType())
        {
            Kovo_ChooseNode_PickItem* pxPick = Kovo_ChooseNode_PickItem::Create(uType);
            if (!pxPick)
            {
                Tolva_CommandConsole::Printf("Choose-node record: unknown pick item type %u", uType);
                return false;
            }
            SetPickItem(pxPick);
        }
        if (!m_pxPick->ReadFromChunkStream(rxStream))
            return false;
        xIn.Resynchronise();
    }
    // For versions 0 to 2 this is the final output. Later versions start from the zero reference
    // and read over it.
    m_xOutput = xOldOutput;
    if (uVersion >= 3)
    {
        if (!m_xOutput.ReadFromRecord(xIn) || (uVersion == 4 && !xIn.Skip(1)))
            return false;
    }
    return xIn.IsOk();
}

void Kovo_ChooseNode_Settings::WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const
{
    // A false flag makes the reader stop at once, so nothing may be written after it.
    bool const bPresent = m_pxObjectType && m_pxPick;
    rxStream << bPresent;
    if (!bPresent)
        return;
    m_xRange.WriteToChunkStream(rxStream);
    m_xCentre.WriteToChunkStream(rxStream);
    // No type word goes before this record, unlike the score and pick items: the reader hands it
    // to whichever object-type item it already holds.
    m_pxObjectType->WriteToChunkStream(rxStream);
    rxStream << static_cast<unsigned int>(m_xScoreItems.size());
    for (Kovo_ChooseNode_ScoreItem const* pxItem : m_xScoreItems)
    {
        rxStream << pxItem->GetType();
        pxItem->WriteToChunkStream(rxStream);
    }
    rxStream << m_pxPick->GetType();
    m_pxPick->WriteToChunkStream(rxStream);
    m_xOutput.WriteToChunkStream(rxStream);
}

Kovo_ChooseNode_ObjectData* Kovo_ChooseNode_Settings::GetCandidateStorage(unsigned int uCapacity) const
{
    if (uCapacity == 0)
        return nullptr;
    // The array only grows: after a request for 40, one for 25 gets the same 40 slots. A failed
    // allocation sets the capacity to 0, so the next call tries again.
    if (uCapacity > m_uCandidateCapacity)
    {
        // The list is filled afresh by every evaluation: nothing to carry over.
        m_pxCandidates.reset(new (std::nothrow) Kovo_ChooseNode_ObjectData[uCapacity]);
        m_uCandidateCapacity = m_pxCandidates ? uCapacity : 0;
    }
    return m_pxCandidates.get();
}

bool Kovo_ChooseNode_Evaluate(Kovo_Behaviour const& rxBehaviour, Kovo_ChooseNode_Settings const& rxSettings,
                              Kovo_ChooseNode_Choice& rxChoice)
{
    // The mutex is not recursive: no item may start another evaluation of the same settings from
    // inside this one.
    std::lock_guard<std::mutex> xLock(rxSettings.GetEvaluationLock());
    Kovo_ChooseNode_ScoreItem_ObjectType* pxObjectType = rxSettings.GetObjectType();
    Kovo_ChooseNode_PickItem* pxPick = rxSettings.GetPickItem();
    if (!pxObjectType || !pxPick)
        return false;
    std::vector<Kovo_ChooseNode_ScoreItem*> const& rxItems = rxSettings.GetScoreItems();

    bool bOk = pxObjectType->PreScoreInitialise(rxBehaviour);
    for (size_t u = 0; bOk && u < rxItems.size(); ++u)
        bOk = rxItems[u]->PreScoreInitialise(rxBehaviour);
    // The call stands left of && so that it runs even after an earlier refusal.
    bOk = pxPick->PrePickInitialise(rxBehaviour) && bOk;
    if (!bOk)
        return false;

    Tolva_Any_Type xRange, xCentre;
    if (!rxSettings.m_xRange.ResolveToValue(rxBehaviour, xRange, Tolva_Any_Type()) ||
        !rxSettings.m_xCentre.ResolveToValue(rxBehaviour, xCentre, Tolva_Any_Type()))
        return false;
    float const* pfRange = xRange.GetValuePointer<float>();
    Tolva_Vector_3 const* pxCentre = xCentre.GetValuePointer<Tolva_Vector_3>();
    if (!pfRange || !pxCentre)
        return false;

    unsigned int const uCapacity = pxObjectType->GetMaxObjectCount();
    Kovo_ChooseNode_ObjectData* const pxCandidates = rxSettings.GetCandidateStorage(uCapacity);
    unsigned int uCount = 0;
    // Without storage the count stays 0, and the function still goes through the shutdown calls
    // below before it fails.
    if (pxCandidates)
        pxObjectType->BuildObjectDataList(rxBehaviour, *pfRange, *pxCentre, pxCandidates, uCount, uCapacity);
    pxObjectType->PostScoreShutdown();

    for (Kovo_ChooseNode_ScoreItem* pxItem : rxItems)
    {
        float const fWeight = pxItem->GetWeight();
        // The index advances only when a candidate is kept. With A, B, C and A rejected, C moves
        // to slot 0, the count drops to 2 and C is scored next, then B. Later items see only the
        // survivors, in this changed order.
        for (unsigned int i = 0; i < uCount;)
        {
            // The weight applies before the test, so a negative weight turns a positive score into
            // a rejection: 3 times -1 gives -3.
            float const fScore = pxItem->ScoreNode(rxBehaviour, pxCandidates[i]) * fWeight;
            // Written so that a score that is not a number rejects: kept
            // with neither test true, it would stall the walk.
            if (fScore >= 0.0f)
            {
                pxCandidates[i].m_fTotalScore += fScore;
                ++i;
            }
            else
                pxCandidates[i] = pxCandidates[--uCount];
        }
    }
    for (Kovo_ChooseNode_ScoreItem* pxItem : rxItems)
        pxItem->PostScoreShutdown();

    unsigned int uIndex = 0;
    // The settings (and so the pick) are shared by every brain running the
    // tree: the draw is this brain's, never another's on another worker.
    pxPick->SetRandomGenerator(&rxBehaviour.GetRandomGenerator());
    // Pick is not called on an empty list, because some pick items answer true with index 0 even
    // then.
    bool const bPicked = uCount != 0 && pxPick->Pick(pxCandidates, uCount, uIndex);
    // Cleared because the pick item outlives this evaluation and must not keep a pointer to this
    // brain's generator.
    pxPick->SetRandomGenerator(nullptr);
    if (!bPicked || uIndex >= uCount)
        return false;
    Tolva_Entity const* pxChosen = pxCandidates[uIndex].m_pxObject;
    if (!pxChosen)
        return false;
    // The choice is written only on success; on every failure the caller's values stay.
    rxChoice.m_uGuid = pxChosen->GetGuid();
    rxChoice.m_usClass = pxObjectType->GetObjectClassification();
    return true;
}
