// A test server that links Qt, as the add-ins do: its object shows a dialog through the modal
// driver and reads the application object, both the host's. Loading it (registration does)
// creates no Qt object; it is never unloaded.
#include "com/AutoObject.h"
#include "com/ComServer.h"
#include "qt/Application.h"
#include "qt/ModalDriver.h"

#include <QDialog>

namespace {

class TAsker : public TAutoObjectImpl<TAsker> {
public:
  using TAutoObjectImpl::TAutoObjectImpl;
  static const TAutoBindings<TAsker> &Bindings();

private:
  static TVariant Ask(const std::string &title) {
    QDialog dialog;
    dialog.setWindowTitle(QString::fromStdString(title));
    return TVariant(static_cast<std::int32_t>(ShowModal(dialog)));
  }
};

const TAutoBindings<TAsker> &TAsker::Bindings() {
  static const auto bindings =
      TAutoBindings<TAsker>()
          .Method("Ask", [](TAsker &, TMemberArgs &a) { return Ask(a[0].AsString()); })
          .Get("ApplicationTitle", [](TAsker &, TMemberArgs &) { return TVariant(Application().Title()); });
  return bindings;
}

} // namespace

void RegisterComClasses(TComServer &server) {
  server.AddClass<TAsker>("Asker", TThreadingModel::Single);
}
