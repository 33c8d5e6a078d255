#include "DataSetErrors.h"
#include "PacketContent.h"

TPacketContent ReadXmlPacket(std::string_view, const std::string &fileName) {
  throw EDataPacketError(fileName, 0, "XML packets are not read yet");
}
std::string WriteXmlPacket(const TFieldDefs &, const TPacketProps &, const TRecordLayout &,
                           const std::vector<TRecordPtr> &, const std::string &fileName) {
  throw EDataPacketError(fileName, 0, "XML packets are not written yet");
}
