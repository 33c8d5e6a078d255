// A late-bound call by member name with two named arguments (dispatch ids cached after the first
// call) against the baseline: a direct virtual call that takes the same two values as variants
// built in each call. Compare the two times: the goal is at most ten times the baseline.
#include "com/OleObject.h"
#include "com/SelfDescribingObject.h"

#include <benchmark/benchmark.h>

namespace {

class IDirectAdder {
public:
  virtual TVariant Add(const TVariant &a, const TVariant &b) = 0;

protected:
  ~IDirectAdder() = default;
};

class TDirectAdder final : public IDirectAdder {
public:
  TVariant Add(const TVariant &a, const TVariant &b) override { return a.AsDouble() + b.AsDouble(); }
};

class TLateAdder : public TSelfDescribingObject<TLateAdder> {
public:
  static const TMemberTable<TLateAdder> &Members() {
    static const auto table = TMemberTable<TLateAdder>("Adder").Method(
        "Add", {Arg("A", VT_R8), Arg("B", VT_R8)},
        [](TLateAdder &, TMemberArgs &a) { return TVariant(a[0].AsDouble() + a[1].AsDouble()); });
    return table;
  }
};

void DirectVirtualCall(benchmark::State &state) {
  TDirectAdder adder;
  IDirectAdder *direct = &adder;
  benchmark::DoNotOptimize(direct);
  double x = 1.5;
  for (auto _ : state) {
    TVariant result = direct->Add(TVariant(x), TVariant(2.5));
    benchmark::DoNotOptimize(result);
  }
}
BENCHMARK(DirectVirtualCall);

void LateBoundNamedCall(benchmark::State &state) {
  auto adder = MakeComObject<TLateAdder>();
  const TOleObject object{TComPtr<IDispatch>(adder.Get())};
  double x = 1.5;
  for (auto _ : state) {
    TVariant result = object.Call("Add", {}, {{"B", 2.5}, {"A", x}});
    benchmark::DoNotOptimize(result);
  }
}
BENCHMARK(LateBoundNamedCall);

} // namespace
