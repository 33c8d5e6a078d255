// What a spreadsheet-side macro costs per cell: for each cell the format is checked, the value
// converted and the new format asked for. Through the automation layer every call goes by name
// to the library; the baseline makes the same calls on a conversion frame in this process.
// Goals: within 3x of the baseline, and twice the cells at most 2.2x the time.
#include "sheetaddin/NsConverterComFrameU.h"

#include "com/ObjectCreation.h"
#include "com/OleObject.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDialog>
#include <QTimer>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// The units the mode's settings name: Irish Pound to Euro with 2 decimals.
void ChooseUnits(tZelEuroConvert &engine) {
  engine.SetFromSymbol("IR\xC2\xA3");
  engine.SetFromValue(0.787564);
  engine.SetToSymbol("\xE2\x82\xAC");
  engine.SetToValue(1);
  engine.SetDecimals(2);
}

// The frame's dialogs are never shown here: the units are chosen once, as the dialog would.
class TNoDialogs : public INsConverterDialogs {
public:
  bool ShowConverterOptions(TDMConfigRec &, bool &, std::uint8_t &, bool &, std::uint8_t &, tZelEuroConvert &,
                            TdmEuro &) override {
    std::abort();
  }
  bool AskInsertRowCol() override { std::abort(); }
};

// The cells: amounts written as a sheet holds them, with formats of several kinds.
struct TCells {
  std::vector<std::string> Values;
  std::vector<std::string> Formats;
  explicit TCells(int count) {
    const char *formats[] = {"General", "$#,##0.00", "[$USD] #,##0", "#,##0.00;[Red]-#,##0.00"};
    for (int i = 0; i < count; ++i) {
      Values.push_back(std::to_string(i) + "." + std::to_string(i % 100));
      Formats.push_back(formats[i % 4]);
    }
  }
};

// A data folder, a registry and a classes registry of this run, the library registered in it and
// one object with the mode's units chosen in its options dialog (OK pressed as it opens).
struct TAutomationSetup {
  fs::path Folder = fs::temp_directory_path() / ("vxbench." + std::to_string(getpid()));
  TOleObject Converter;

  TAutomationSetup() {
    const fs::path data = Folder / "data";
    fs::create_directories(data);
    for (const char *name : {"Categories.Cfg", "Categories.Dat", "Currency.cfg", "Currency.dat"})
      fs::copy_file(fs::path(VALUTRIX_SHARED_TESTDATA_DIR) / "packets" / name, data / name,
                    fs::copy_options::overwrite_existing);
    std::ofstream(Folder / "machine") << "[Software\\Valutrix]\n\"PATH\"=\"" << data.string() << "\"\n";
    setenv("VALUTRIX_MACHINE_REGISTRY", (Folder / "machine").c_str(), 1);
    setenv("VALUTRIX_USER_REGISTRY", (Folder / "user").c_str(), 1);
    setenv("VALUTRIX_CLASSES_REGISTRY", (Folder / "classes").c_str(), 1);
    RegisterServerLibrary(NSSERVER_LIBRARY);
    Converter = TOleObject(CreateOleObject("NsServer.Converter"));
    Converter.Call("Load");
    AcceptOptions();
    Converter.Put("ShowOptions", false);
  }
  ~TAutomationSetup() { fs::remove_all(Folder); }

  // The dialog closes with OK: the mode's units go into the object's engine.
  void AcceptOptions() {
    auto *timer = new QTimer;
    QObject::connect(timer, &QTimer::timeout, [timer] {
      if (auto *dialog = qobject_cast<QDialog *>(QApplication::activeModalWidget())) {
        timer->stop();
        dialog->done(1); // OK
      }
    });
    timer->start(5);
    Converter.Call("ConvertIt", {"1"});
    timer->deleteLater();
  }
};

QApplication &App() {
  static int argc = 1;
  static char name[] = "bench_sheetaddin";
  static char *argv[] = {name, nullptr};
  setenv("QT_QPA_PLATFORM", "offscreen", 1);
  static QApplication app(argc, argv);
  return app;
}

TAutomationSetup &Automation() {
  App();
  static TAutomationSetup setup;
  return setup;
}

void ThroughAutomation(benchmark::State &state) {
  TAutomationSetup &setup = Automation();
  const TCells cells(static_cast<int>(state.range(0)));
  if (setup.Converter.Call("ConvertIt", {"100"}).AsString() != "126.97")
    state.SkipWithError("the object converts with other units than the baseline");
  for (auto _ : state)
    for (std::size_t i = 0; i < cells.Values.size(); ++i)
      if (setup.Converter.Call("IsValidConvertFormat", {cells.Formats[i]}).AsBool()) {
        benchmark::DoNotOptimize(setup.Converter.Call("ConvertIt", {cells.Values[i]}));
        benchmark::DoNotOptimize(setup.Converter.Call("GetExcelFormat", {cells.Formats[i]}));
      }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}

void FrameDirectly(benchmark::State &state) {
  TNoDialogs dialogs;
  TNsConverterComFrame frame(dialogs);
  ChooseUnits(*frame.Converter);
  frame.ShowOptions = false;
  const TCells cells(static_cast<int>(state.range(0)));
  if (frame.ConvertIt("100") != "126.97")
    state.SkipWithError("the frame converts with other units than the automation object");
  for (auto _ : state)
    for (std::size_t i = 0; i < cells.Values.size(); ++i)
      if (TNsConverterComFrame::IsValidConvertFormat(cells.Formats[i])) {
        benchmark::DoNotOptimize(frame.ConvertIt(cells.Values[i]));
        benchmark::DoNotOptimize(frame.GetExcelFormat(cells.Formats[i]));
      }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}

} // namespace

BENCHMARK(FrameDirectly)->Arg(100000)->Arg(200000)->Unit(benchmark::kMillisecond);
BENCHMARK(ThroughAutomation)->Arg(100000)->Arg(200000)->Unit(benchmark::kMillisecond);
