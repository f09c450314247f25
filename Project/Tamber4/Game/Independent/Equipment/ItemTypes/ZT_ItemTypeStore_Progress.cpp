// The item type store's published items as the player progress table's entries.
#include "Project/Tamber4/Game/Independent/Equipment/ItemTypes/ZT_ItemTypeStore.h"

#include "Project/Tamber4/Game/Independent/Profile/ZT_PlayerProfile_PlayerProgress.h"
#include "Tolva/Independent/Blueprint/Tolva_Blueprint.h"
#include "Tolva/Independent/Blueprint/Tolva_Blueprint_System.h"

// Walks the item blueprint type in its own order and hands each published blueprint's hash to the
// progress table. If the type isn't there, the table is left as it was.
void ZT_ItemTypeStore::AddPublishedItemsToProgress(ZT_PlayerProfile_PlayerProgress& rxProgress)
{
    Tolva_BlueprintType* const pxType = Tolva_Blueprint_System::GetType(kuItemBlueprintType);
    if (!pxType)
        return;
    // A blueprint without the published parameter counts as unpublished.
    for (auto xIt = pxType->GetBlueprints().Begin(); xIt.IsValid(); xIt.Next())
        if (xIt.GetValue()->GetParameterAsBool(kuPublishedHash, false))
            rxProgress.AddAvailableItem(xIt.GetValue()->GetHashID());
}
