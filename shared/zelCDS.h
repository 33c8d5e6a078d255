#pragma once
// Table helpers for client datasets.
class TClientDataSet;

// Prepares a table for loading another file: natural order, no indexes, closed.
void ResetClientDataSet(TClientDataSet &table);
