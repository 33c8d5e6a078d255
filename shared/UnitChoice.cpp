/*
 * Copies the unit table's current row into a TUnitChoice; without a readable row it gives the
 * default one.
 */
#include "shared/UnitChoice.h"

#include "shared/dmuNumisel.h"

TUnitChoice CurrentUnit(const TdmEuro &dm) {
  if (!dm.cdsDATName || !dm.cdsDAT.Active() || dm.cdsDAT.IsEmpty())
    return {};
  return {dm.cdsDATName->AsString(), dm.cdsDATText->AsString(), dm.cdsDATValue->AsFloat(),
          dm.cdsDATText_Based->AsBoolean(), dm.cdsDATFont->AsString()};
}
