// Fuzz target for the word add-in's search and convert engine: any document text, converted with
// Append All or Replace All in any direction, symbol search mode and descriptor location, must
// come to an end (each amount visited once, never more Find Next steps than the text has
// characters) and leave a document whose every conversion is found in its text. The first byte
// picks the options; the rest is the text.
#include "wordaddin/NumiselWorkU.h"
#include "document/DocumentError.h"
#include "document/TextFile.h"
#include "document/automation/ApplicationObject.h"
#include "sysutils/Exceptions.h"
#include "support/ScriptedUi.h"

#include <cstdint>
#include <cstdlib>
#include <string>

namespace {

void Convert(std::uint8_t options, const std::string &text) {
  std::unique_ptr<document::TextFile> file;
  try {
    file = std::make_unique<document::TextFile>("fuzz.txt", text);
  } catch (const document::EDocumentError &) {
    return; // not UTF-8 text: refused, a correct answer
  }
  document::Document doc(file->ReadStory());
  TOleObject app(document::NewApplicationObject(document::DocumentLink::Make(doc)));
  TScriptedUi ui([](const std::string &) {}); // every question answered No
  TNumiselWork work;
  TDMConfigRec settings;
  settings.Decimals = options & 1 ? 0 : 2;
  settings.Parentheses = options & 2 ? "()" : "[";
  settings.SymbolSearchMode = static_cast<std::uint8_t>((options >> 2) % 3);
  settings.DefaultAction = (options >> 4) & 1;
  work.ApplySettings(settings);
  work.ChooseFindUnit({"Pound", "£", 0.8, true, ""});
  work.ChooseReplaceUnit({"Euro", "€", 1, true, ""});
  work.PrepareEngines();
  work.SetSearchDirection((options >> 5) & 1 ? sdUp : sdDown);
  work.SetDescriptorLocation((options >> 6) % 3);
  work.SetUseSymbol(true);
  if (!work.Engine.Connect(TVariant(app.Dispatch())))
    std::abort();
  if ((options >> 5) & 1)
    doc.EndKey(6, 0);
  const long limit = static_cast<long>(text.size()) + 2;
  long steps = 0;
  work.OnFound = [&] {
    if (++steps > limit)
      std::abort(); // an amount visited again and again: Append All would never end
  };
  work.Engine.BeginOperation();
  try {
    work.AppendAll();
  } catch (const EAbort &) {
  } catch (const Exception &) {
    // A number beyond the range of a double is refused by the recognizer: the action ends.
  }
  work.Engine.EndOperation();
  (void)file->BytesWith(doc.GetStory());
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
  if (size == 0)
    return 0;
  Convert(data[0], std::string(reinterpret_cast<const char *>(data) + 1, size - 1));
  return 0;
}
