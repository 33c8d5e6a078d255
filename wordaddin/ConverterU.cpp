// The library's one creatable class, Converter: the host puts its Application object into
// WordApplication, which connects the add-in's dialog to the host and prepares it, and calls Run,
// which shows the dialog modally over the document. Everything the add-in does to the document
// happens while Run is executing.
#include "qt/AddinUi.h"
#include "shared/dmuNumisel.h"
#include "wordaddin/fuNumiselWord.h"

#include "com/AutoObject.h"
#include "com/ComServer.h"

#include <memory>

namespace {

class TConverter : public TAutoObjectImpl<TConverter> {
public:
  // The dialog first, hidden and without owner (it makes the engines), then the data module,
  // which the dialog is given.
  explicit TConverter(const TAutoClassInfo &info)
      : TAutoObjectImpl(info), Dialog(std::make_unique<wordaddin::TfNumisel>()),
        DataModule(std::make_unique<TdmEuro>()) {
    Dialog->DataModule = DataModule.get();
  }
  // The dialog goes first: its engine gives the host back the option it switched off while the
  // host is still held, and the dialog lets go of the data module's handler; then the data module.
  ~TConverter() override {
    Dialog.reset();
    DataModule.reset();
  }
  static const TAutoBindings<TConverter> &Bindings();

  void PutWordApplication(const TVariant &app) {
    WordApplication = app;
    Dialog->Connect(WordApplication);
    Dialog->Prepare();
  }
  void Run() {
    // Nothing to work on before the host handed over its Application, or when that could not
    // be connected to (the dialog said so when it was handed over).
    if (WordApplication.IsEmpty() || !Dialog->Work.Engine.Connected)
      return;
    Dialog->ShowDialog();
  }

  std::unique_ptr<wordaddin::TfNumisel> Dialog;
  std::unique_ptr<TdmEuro> DataModule;
  TVariant WordApplication; // empty until the first put
};

const TAutoBindings<TConverter> &TConverter::Bindings() {
  using A = TMemberArgs;
  static const auto bindings =
      TAutoBindings<TConverter>()
          .Method("Run",
                  [](TConverter &c, A &) {
                    c.Run();
                    return TVariant();
                  })
          .Get("WordApplication", [](TConverter &c, A &) { return c.WordApplication; })
          .Put("WordApplication", [](TConverter &c, A &a) {
            c.PutWordApplication(a[0]);
            return TVariant();
          });
  return bindings;
}

} // namespace

void RegisterComClasses(TComServer &server) {
  // The library shows windows: once loaded into a host it stays, as the window system's
  // classes it registered cannot be taken back.
  server.SetNeverUnload(true);
  InstallAddinUi();
  server.AddClass<TConverter>("Converter", TThreadingModel::Apartment);
}
