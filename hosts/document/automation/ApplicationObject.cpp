#include "document/automation/ApplicationObject.h"

#include "com/SelfDescribingObject.h"
#include "document/automation/SelectionObject.h"

#include <utility>

namespace document {

namespace {

// Options.SmartCutPaste is only stored: this host pastes nothing, so an add-in that switches the
// option off while it works and back on after sees its own value.
class OptionsObject : public TSelfDescribingObject<OptionsObject> {
public:
  explicit OptionsObject(std::shared_ptr<DocumentLink> link) : FLink(std::move(link)) {}

  static const TMemberTable<OptionsObject> &Members() {
    static const auto table = TMemberTable<OptionsObject>("Options")
                                  .Get("SmartCutPaste", {},
                                       [](OptionsObject &self, TMemberArgs &) {
                                         return TVariant(self.FLink->Get().SmartCutPaste());
                                       })
                                  .Put("SmartCutPaste", {}, [](OptionsObject &self, TMemberArgs &a) {
                                    self.FLink->Get().SetSmartCutPaste(a[0].AsBool());
                                    return TVariant();
                                  });
    return table;
  }

private:
  std::shared_ptr<DocumentLink> FLink;
};

class ApplicationObject : public TSelfDescribingObject<ApplicationObject> {
public:
  explicit ApplicationObject(std::shared_ptr<DocumentLink> link) : FLink(std::move(link)) {}

  static const TMemberTable<ApplicationObject> &Members() {
    static const TMemberTable<ApplicationObject> table = MakeTable();
    return table;
  }

protected:
  std::string ErrorSource() const override { return ApplicationName; }

private:
  std::shared_ptr<DocumentLink> FLink;
  // Selection and Options keep no state of their own, so one of each serves every call: an
  // add-in that asks for the selection before each of its calls then costs no new object.
  TComPtr<IDispatch> FSelection;
  TComPtr<IDispatch> FOptions;

  // Built apart from Members, which every call reaches twice: that stays a look at the table.
  static TMemberTable<ApplicationObject> MakeTable() {
    return TMemberTable<ApplicationObject>("Application")
        .Get("Selection", {},
             [](ApplicationObject &self, TMemberArgs &) {
               self.FLink->Get();
               if (!self.FSelection)
                 self.FSelection = NewSelectionObject(self.FLink);
               return TVariant(self.FSelection);
             })
        .Get("Options", {},
             [](ApplicationObject &self, TMemberArgs &) {
               self.FLink->Get();
               if (!self.FOptions)
                 self.FOptions = TComPtr<IDispatch>(MakeComObject<OptionsObject>(self.FLink).Get());
               return TVariant(self.FOptions);
             })
        .Get("Name", {}, [](ApplicationObject &, TMemberArgs &) { return TVariant(ApplicationName); });
  }
};

} // namespace

TComPtr<IDispatch> NewApplicationObject(std::shared_ptr<DocumentLink> link) {
  return TComPtr<IDispatch>(MakeComObject<ApplicationObject>(std::move(link)).Get());
}

} // namespace document
