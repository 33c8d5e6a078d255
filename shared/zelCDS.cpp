/*
 * Returns a table to natural order, drops its indexes and closes it.
 */
#include "shared/zelCDS.h"

#include <string>
#include <vector>

#include "dataset/ClientDataSet.h"

void ResetClientDataSet(TClientDataSet &table) {
  table.SetIndexName("");
  // The names are copied out first, so the deleting loop never walks the list it deletes from.
  std::vector<std::string> names;
  for (int i = 0; i < table.IndexDefs().Count(); ++i)
    names.push_back(table.IndexDefs().Items(i).Name);
  for (const std::string &name : names)
    table.DeleteIndex(name);
  table.Close();
}
