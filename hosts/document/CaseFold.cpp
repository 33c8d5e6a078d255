#include "document/CaseFold.h"

namespace document {
namespace {

// The lower-case partner of an upper-case letter, or 0 when c is not one.
char32_t LowerOf(char32_t c) {
  if (c >= U'A' && c <= U'Z')
    return c + 32;
  if (c >= 0xC0 && c <= 0xDE && c != 0xD7)
    return c + 32;
  if (c >= 0x100 && c <= 0x137 && c != 0x130 && (c % 2) == 0)
    return c + 1;
  if (c >= 0x139 && c <= 0x148 && (c % 2) == 1)
    return c + 1;
  if (c >= 0x14A && c <= 0x177 && (c % 2) == 0)
    return c + 1;
  if (c == 0x178)
    return 0xFF;
  if (c >= 0x179 && c <= 0x17E && (c % 2) == 1)
    return c + 1;
  if (c == 0x386)
    return 0x3AC;
  if (c >= 0x388 && c <= 0x38A)
    return c + 37;
  if (c == 0x38C)
    return 0x3CC;
  if (c == 0x38E || c == 0x38F)
    return c + 63;
  if (c >= 0x391 && c <= 0x3AB && c != 0x3A2)
    return c + 32;
  if (c >= 0x400 && c <= 0x40F)
    return c + 80;
  if (c >= 0x410 && c <= 0x42F)
    return c + 32;
  return 0;
}

// The upper-case partner of a lower-case letter, or 0 when c is not one.
char32_t UpperOf(char32_t c) {
  if (c >= U'a' && c <= U'z')
    return c - 32;
  if (c >= 0xE0 && c <= 0xFE && c != 0xF7)
    return c - 32;
  if (c == 0xFF)
    return 0x178;
  if (c >= 0x101 && c <= 0x137 && c != 0x131 && (c % 2) == 1)
    return c - 1;
  if (c >= 0x13A && c <= 0x148 && (c % 2) == 0)
    return c - 1;
  if (c >= 0x14B && c <= 0x177 && (c % 2) == 1)
    return c - 1;
  if (c >= 0x17A && c <= 0x17E && (c % 2) == 0)
    return c - 1;
  if (c == 0x3AC)
    return 0x386;
  if (c >= 0x3AD && c <= 0x3AF)
    return c - 37;
  if (c == 0x3CC)
    return 0x38C;
  if (c == 0x3CD || c == 0x3CE)
    return c - 63;
  if (c >= 0x3B1 && c <= 0x3CB && c != 0x3C2)
    return c - 32;
  if (c >= 0x430 && c <= 0x44F)
    return c - 32;
  if (c >= 0x450 && c <= 0x45F)
    return c - 80;
  return 0;
}

} // namespace

char32_t FoldCase(char32_t c) {
  if (c < 0x80) // most of a document's text: settled without the tables below
    return c >= U'A' && c <= U'Z' ? c + 32 : c;
  switch (c) {
  case 0xB5:
    return 0x3BC; // micro sign folds to mu
  case 0x17F:
    return U's'; // long s
  case 0x3C2:
    return 0x3C3; // final sigma
  default:
    break;
  }
  char32_t lower = LowerOf(c);
  return lower ? lower : c;
}

bool IsLowerLetter(char32_t c) {
  return UpperOf(c) != 0 || c == 0xDF || c == 0x3C2 || c == 0x17F || c == 0x138 || c == 0x149;
}

bool IsDigit(char32_t c) {
  return c >= U'0' && c <= U'9';
}

bool IsWordChar(char32_t c) {
  return IsDigit(c) || c == U'_' || LowerOf(c) != 0 || IsLowerLetter(c) || c == 0xAA || c == 0xBA;
}

} // namespace document
