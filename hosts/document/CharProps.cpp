/*
 * Lays a run's own properties over a base: any property set here, even to false, replaces the
 * base's, and unset ones keep the base's.
 */
#include "document/CharProps.h"

namespace document {

CharProps CharProps::Over(const CharProps &base) const {
  CharProps r = base;
  if (Font)
    r.Font = Font;
  if (Bold)
    r.Bold = Bold;
  if (Italic)
    r.Italic = Italic;
  if (Strike)
    r.Strike = Strike;
  if (SmallCaps)
    r.SmallCaps = SmallCaps;
  if (Underline)
    r.Underline = Underline;
  if (Vert != VertAlign::Unset)
    r.Vert = Vert;
  return r;
}

} // namespace document
