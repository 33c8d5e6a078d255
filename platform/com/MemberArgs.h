#pragma once
// The arguments a member receives: one per passed parameter, in order, already converted; an
// optional parameter without a default that was left out is TVariant::Missing().
//
// A member takes a handful of parameters, and a host answers tens of thousands of calls while an
// add-in works through a document: up to InlineCount values are kept inside the list itself, so a
// call makes no allocation for its arguments. Longer lists move to the heap.
#include "com/Variant.h"

#include <cstddef>
#include <memory>
#include <new>
#include <utility>
#include <vector>

class TMemberArgs {
public:
  static constexpr std::size_t InlineCount = 10;

  TMemberArgs() = default;
  TMemberArgs(const TMemberArgs &) = delete;
  TMemberArgs &operator=(const TMemberArgs &) = delete;
  ~TMemberArgs() { clear(); }

  std::size_t size() const { return FOnHeap ? FHeap.size() : FCount; }
  bool empty() const { return size() == 0; }
  TVariant &operator[](std::size_t i) { return data()[i]; }
  const TVariant &operator[](std::size_t i) const { return data()[i]; }
  TVariant *begin() { return data(); }
  TVariant *end() { return data() + size(); }
  const TVariant *begin() const { return data(); }
  const TVariant *end() const { return data() + size(); }

  void push_back(TVariant value) {
    if (!FOnHeap && FCount == InlineCount)
      MoveToHeap();
    if (FOnHeap) {
      FHeap.push_back(std::move(value));
      return;
    }
    std::construct_at(InlineAt(FCount), std::move(value));
    ++FCount;
  }
  void clear() {
    for (std::size_t i = FCount; i-- > 0;)
      std::destroy_at(InlineAt(i));
    FCount = 0;
    FHeap.clear();
    FOnHeap = false;
  }

private:
  alignas(TVariant) unsigned char FInline[InlineCount * sizeof(TVariant)];
  std::size_t FCount = 0; // values made in place
  std::vector<TVariant> FHeap;
  bool FOnHeap = false;

  TVariant *InlineAt(std::size_t i) { return std::launder(reinterpret_cast<TVariant *>(FInline)) + i; }
  const TVariant *InlineAt(std::size_t i) const {
    return std::launder(reinterpret_cast<const TVariant *>(FInline)) + i;
  }
  TVariant *data() { return FOnHeap ? FHeap.data() : InlineAt(0); }
  const TVariant *data() const { return FOnHeap ? FHeap.data() : InlineAt(0); }

  void MoveToHeap() {
    FHeap.reserve(2 * InlineCount);
    for (std::size_t i = 0; i < FCount; ++i)
      FHeap.push_back(std::move(*InlineAt(i)));
    for (std::size_t i = FCount; i-- > 0;)
      std::destroy_at(InlineAt(i));
    FCount = 0;
    FOnHeap = true;
  }
};
