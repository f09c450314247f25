/*
 * Builds the sample level's dialogue as a temporary blueprint type, writes it to the stream and
 * removes the type again. Write fills the type with cooldowns, bark lines and, through
 * AddConversation, a tree of mission, conversation and roles. The entries are found by name hashes
 * shared with ZT_Dialogue_Manager, so keys have to be built the way it defines them.
 */
#include "Tools/ContentBuilder/tamber4_ai_dialogue_samples.h"

#include "Project/Tamber4/Game/Independent/AI/ZT_Dialogue_Manager.h"
#include "Tolva/Independent/Blueprint/Tolva_Blueprint.h"
#include "Tolva/Independent/Blueprint/Tolva_Blueprint_System.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Blueprints.h"
#include "Tolva/Independent/Core/Tolva_Hash.h"

namespace Tamber4_AIDialogueSamples
{
namespace
{
using Manager = ZT_Dialogue_Manager;

// T decides which kind of value is stored, so the argument's type matters: the cooldown goes in as
// a float, the line and role hashes as unsigned integers.
template <class T>
void SetDialogueValue(Tolva_Blueprint& rxBlueprint, unsigned int uNameHash, T xValue)
{
    Tolva_Value xStored;
    xStored.SetValue(xValue);
    rxBlueprint.AddParameter(uNameHash, xStored);
}

// The type's table keeps the pointer under the same hash the blueprint carries; the returned
// reference is for filling it in before the type is destroyed.
Tolva_Blueprint& AddDialogueBlueprint(Tolva_BlueprintType& rxType, unsigned int uHash, unsigned int uParent)
{
    auto* const pxBlueprint = new Tolva_Blueprint();
    pxBlueprint->SetHashIDs(uHash, uParent);
    rxType.GetBlueprints().Insert(uHash, pxBlueprint);
    return *pxBlueprint;
}

void AddConversation(Tolva_BlueprintType& rxType)
{
    unsigned int const uMission = Tolva_GetHashID(kszMission);
    unsigned int const uConversation = Tolva_GetHashID(kszConversation);
    AddDialogueBlueprint(rxType, uMission, 0);
    AddDialogueBlueprint(rxType, uConversation, uMission);
    char const* const apszRoles[2] = {"Guard", "Sentry"};
    unsigned int const auVoices[2] = {Manager::s_auBarkVoiceoverIDs[0], Manager::s_auBarkVoiceoverIDs[2]};
    unsigned int const auLines[2] = {Tolva_GetHashID("PATROL_GREET"), Tolva_GetHashID("PATROL_ONWARD")};
    for (unsigned int r = 0; r < 2; ++r)
    {
        // The key joins the conversation's hash with the role name, so a Guard in another
        // conversation gets a blueprint of its own, while the role parameter holds the hash of the
        // bare name.
        unsigned int const uRole = Tolva_ConcatenateHashID(uConversation, apszRoles[r]);
        Tolva_Blueprint& rxRole = AddDialogueBlueprint(rxType, uRole, uConversation);
        SetDialogueValue(rxRole, Manager::kuParamRoleID, Tolva_GetHashID(apszRoles[r]));
        SetDialogueValue(rxRole, Manager::kuParamVoice, auVoices[r]);
        // The two speak in turn: the guard the odd lines, the sentry the even ones.
        for (unsigned int n = r + 1; n <= kuConversationLines; n += 2)
            SetDialogueValue(rxRole, Tolva_ConcatenateHashID(Manager::kuParamLinePrefix, n, 2), auLines[r]);
    }
}
} // namespace

void Write(Tolva_Chunk_Stream& out)
{
    Tolva_BlueprintType* const pxType = Tolva_Blueprint_System::CreateType(Manager::kuDialogueType);
    // Buckets are allocated before the first insert; seven blueprints follow: one for cooldowns,
    // two voices, the mission, the conversation and two roles.
    pxType->GetBlueprints().AllocateBuckets(8);
    Tolva_Blueprint& rxCooldowns = AddDialogueBlueprint(*pxType, Manager::kuCooldownBlueprint, 0);
    for (unsigned int const uCategory : kauCooledCategories)
        SetDialogueValue(rxCooldowns, Manager::s_auCategoryIDs[uCategory], kfCooldown);
    for (unsigned int v = 0; v < 2; ++v)
    {
        Tolva_Blueprint& rxVoice = AddDialogueBlueprint(*pxType, Manager::s_auBarkVoiceoverIDs[v], 0);
        for (unsigned int const uCategoryID : Manager::s_auCategoryIDs)
            SetDialogueValue(rxVoice, uCategoryID, Tolva_GetHashID("GUARD_HALT"));
    }
    AddConversation(*pxType);
    // Create is given the type's hash, not the pointer, so the type must still be registered and
    // completely filled at this point. Destroying it comes last.
    Tolva_Chunk_Blueprints::Create(out, Manager::kuDialogueType);
    Tolva_Blueprint_System::DestroyType(Manager::kuDialogueType);
}
} // namespace Tamber4_AIDialogueSamples
