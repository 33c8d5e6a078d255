#pragma once
// What a data packet holds once read: field definitions, table properties and the current rows.
// The readers treat their input as untrusted and raise EDataPacketError naming the file, the byte
// offset and the fault; the writers refuse text that the file's encoding cannot hold.
#include <string>
#include <string_view>
#include <vector>

#include "dataset/FieldDefs.h"
#include "dataset/PacketProps.h"
#include "dataset/RecordStore.h"

struct TPacketContent {
  TFieldDefs Fields;
  TPacketProps TableProps;
  TRecordStore Store; // Store.Rows(): the current rows in stored order
};

TPacketContent ReadBinaryPacket(std::string_view bytes, const std::string &fileName);
TPacketContent ReadXmlPacket(std::string_view text, const std::string &fileName);

// The rows given, in that order, all written as unmodified rows without a change log.
std::string WriteBinaryPacket(const TFieldDefs &fields, const TPacketProps &tableProps,
                              const TRecordLayout &layout, const std::vector<TRecordPtr> &rows,
                              const std::string &fileName);
std::string WriteXmlPacket(const TFieldDefs &fields, const TPacketProps &tableProps,
                           const TRecordLayout &layout, const std::vector<TRecordPtr> &rows,
                           const std::string &fileName);

// True when the file name selects the XML form (ends in ".xml", any case).
bool IsXmlPacketName(std::string_view fileName);
