// The library's one creatable class, Converter: each member of its interface is served by the
// conversion frame the object owns. Texts pass as they are (UTF-8), so no character of a cell's
// text or format is lost on the way.
#include "sheetaddin/AddinDialogs.h"
#include "qt/AddinUi.h"
#include "sheetaddin/NsConverterComFrameU.h"

#include "com/AutoObject.h"
#include "com/ComServer.h"

#include <memory>

namespace {

class TConverter : public TAutoObjectImpl<TConverter> {
public:
  explicit TConverter(const TAutoClassInfo &info)
      : TAutoObjectImpl(info), Frame(std::make_unique<TNsConverterComFrame>(AddinDialogs())) {}
  static const TAutoBindings<TConverter> &Bindings();

  std::unique_ptr<TNsConverterComFrame> Frame;
};

TVariant Done() { return TVariant(); }

const TAutoBindings<TConverter> &TConverter::Bindings() {
  using A = TMemberArgs;
  static const auto bindings =
      TAutoBindings<TConverter>()
          // The three a macro calls for every cell come first: members are looked up in this order.
          .Method("IsValidConvertFormat",
                  [](TConverter &, A &a) {
                    return TVariant(TNsConverterComFrame::IsValidConvertFormat(a[0].AsString()));
                  })
          .Method("ConvertIt", [](TConverter &c, A &a) { return TVariant(c.Frame->ConvertIt(a[0].AsString())); })
          .Method("GetExcelFormat",
                  [](TConverter &c, A &a) { return TVariant(c.Frame->GetExcelFormat(a[0].AsString())); })
          .Get("ShowOptions", [](TConverter &c, A &) { return TVariant(c.Frame->ShowOptions); })
          .Put("ShowOptions",
               [](TConverter &c, A &a) {
                 c.Frame->ShowOptions = a[0].AsBool();
                 return Done();
               })
          .Method("UpdateFromServer",
                  [](TConverter &c, A &) {
                    c.Frame->Load();
                    return Done();
                  })
          .Method("Load",
                  [](TConverter &c, A &) {
                    c.Frame->Load();
                    return Done();
                  })
          .Method("SelectCurrency",
                  [](TConverter &c, A &) {
                    c.Frame->SelectCurrency();
                    return Done();
                  })
          .Get("CurrSymbol", [](TConverter &c, A &) { return TVariant(c.Frame->CurrSymbol()); })
          .Get("Canceled", [](TConverter &c, A &) { return TVariant(c.Frame->Canceled != 0); })
          .Get("ConvertMode", [](TConverter &c, A &) { return TVariant(std::int32_t(c.Frame->ConvertMode)); })
          // Stored as a byte: only 0, 1 and 2 name a mode, and a caller reads back what was kept.
          .Put("ConvertMode",
               [](TConverter &c, A &a) {
                 c.Frame->ConvertMode = static_cast<std::uint8_t>(a[0].AsInt());
                 return Done();
               })
          .Method("Reload",
                  [](TConverter &c, A &) {
                    c.Frame->Reload();
                    return Done();
                  })
          .Get("ConvertDependencies", [](TConverter &c, A &) { return TVariant(c.Frame->ConvertDependencies); })
          .Method("InsetRowColDialog", [](TConverter &c, A &) { return TVariant(c.Frame->InsetRowColDialog()); });
  return bindings;
}

} // namespace

void RegisterComClasses(TComServer &server) {
  // The library shows windows: once loaded into a host it stays, as the window system's
  // classes it registered cannot be taken back.
  server.SetNeverUnload(true);
  InstallAddinUi();
  server.AddClass<TConverter>("Converter", TThreadingModel::Single);
}
