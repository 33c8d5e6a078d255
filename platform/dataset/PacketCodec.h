#pragma once
// How a field's values are encoded in a binary data packet, derived from its descriptor. Shared by
// the reader (which also checks the descriptor) and the writer.
#include <cstdint>
#include <optional>
#include <string>

#include "dataset/FieldDefs.h"

struct TFieldCodec {
  TFieldType Type = TFieldType::ftUnknown;
  int Size = 0;            // the field's Size
  std::uint8_t Base = 0;   // base type (low 6 bits of the type word)
  bool Varying = false;    // a length prefix of Width bytes comes first
  std::uint16_t Width = 0; // the value's width, or the prefix's
  bool Ansi = false;         // Windows-1252 text with a length prefix
};

// The codec of a descriptor; nullopt when the type word or width is not one this product reads.
std::optional<TFieldCodec> CodecOf(const TPacketFieldDesc &desc);

constexpr std::uint8_t PacketSignature[4] = {0x96, 0x19, 0xE0, 0xBD};
constexpr std::size_t PacketHeaderSize = 24;

// Decodes Windows-1252 bytes to UTF-8 into `out`, reusing its storage; ASCII is copied as it is.
void DecodeCp1252(std::string_view bytes, std::string &out);
