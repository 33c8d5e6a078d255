#pragma once
// A table as JSON, the form `valutrix dump` writes and `valutrix pack` reads:
//   {"fields":[{"name":"Name","type":"string","size":40}, ...],
//    "rows":[{"Name":"Euro","Value":1, ...}, ...]}
// Blank values are null; dates "YYYY-MM-DD", times "hh:mm:ss.zzz", date-times
// "YYYY-MM-DDThh:mm:ss.zzz"; floats as numbers that read back to the same double; bytes, memos
// and BCD values as lower-case hex.
#include <iosfwd>

#include "dataset/ClientDataSet.h"
#include "sysutils/Json.h"

// Writes every row of the open table in its current order.
void WriteTableJson(TClientDataSet &table, std::ostream &out);

// Builds a new open table from a document; EJsonError names the field and row of a bad value.
void ReadTableJson(const TJsonValue &document, TClientDataSet &table);
