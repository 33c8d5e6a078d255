#include "wordaddin/NumiselWorkU.h"

#include "shared/dmuNumisel.h"
#include "sysutils/Encoding.h"
#include "sysutils/Exceptions.h"
#include "sysutils/FloatParse.h"
#include "sysutils/NumberSettings.h"
#include "ui/UiPorts.h"

bool LocateUnit(TdmEuro &dm, const std::string &name) {
  return dm.cdsDAT.Active() && dm.cdsDAT.Locate("Name", TVarValue(name), loCaseInsensitive);
}

TInsertStyle InsertStyleFromFlags(std::uint8_t flags) {
  // The bits of the flags byte as the style picker writes them.
  TInsertStyle style;
  style.Bold = flags & 0x01;
  style.Italic = flags & 0x02;
  style.Underline = flags & 0x04;
  style.Superscript = flags & 0x08;
  style.StrikeOut = flags & 0x10;
  style.SmallCaps = flags & 0x20;
  style.Subscript = flags & 0x40;
  return style;
}

TNumiselWork::TNumiselWork() {
  // The texts given to the recognizer are taken from the host selection and begin at its first
  // character, so a position is a character of the selection.
  Parser.OnSuperscriptCheck = [this](char32_t, int position, bool &accept) {
    accept = Engine.IsCharSuperscript(position);
  };
  Convert.SetStyle(rsIntelligent);
}

void TNumiselWork::ApplySettings(const TDMConfigRec &settings) {
  SymbolSearchMode = settings.SymbolSearchMode;
  AppendMode = settings.DefaultAction == 0;
  SetDecimalsText(std::to_string(settings.Decimals));
  if (settings.SeparatorStyle == 0 || settings.SeparatorStyle == 1)
    SetSeparatorStyle(settings.SeparatorStyle);
  PadOneDecimal = settings.PadOneDecimal;
  SetParentheses(settings.Parentheses);
  Style = InsertStyleFromFlags(settings.StyleFlags);
}

void TNumiselWork::PrepareEngines() {
  Convert.PadOneDecimal = PadOneDecimal;
  Engine.SymbolSearchMode = SymbolSearchMode;
  Engine.Style = Style;
  SetSearchDirection(0);
}

int TNumiselWork::SetDecimalsText(const std::string &text) {
  int decimals = 0;
  if (!TryStrToInt(text, decimals))
    decimals = 2;
  Convert.SetDecimals(decimals);
  return decimals;
}

void TNumiselWork::SetSearchDirection(int index) {
  if (index >= sdDown && index <= sdAll)
    Engine.SearchDirection = static_cast<std::uint8_t>(index);
}

void TNumiselWork::SetResultStyle(int index) {
  ResultStyle = index;
  Convert.SetStyle(static_cast<std::uint8_t>(index));
}

std::string TNumiselWork::SetParentheses(const std::string &text) {
  const std::u32string chars = Utf8ToU32(text).substr(0, 2);
  Engine.OpenParenthesis = chars.empty() ? std::string() : U32ToUtf8(chars.substr(0, 1));
  Engine.CloseParenthesis = chars.size() < 2 ? std::string() : U32ToUtf8(chars.substr(1, 1));
  return U32ToUtf8(chars);
}

void TNumiselWork::SetDescriptorLocation(int index) {
  static const std::uint8_t positions[] = {spDefault, spBefore, spAfter};
  if (index >= 0 && index < 3)
    Engine.SymbolPosition = positions[index];
}

void TNumiselWork::SetUseSymbol(bool checked) {
  Engine.UseSymbol = FreeMode ? checked : true;
}

void TNumiselWork::SetSeparatorStyle(int index) {
  DecimalChar = index == 1 ? ',' : '.';
  ThousandChar = index == 1 ? '.' : ',';
  SetDecimalSeparator(DecimalChar);
  SetThousandSeparator(ThousandChar);
  Convert.DecimalSeparator = DecimalChar;
  Convert.ThousandSeparator = ThousandChar;
  Parser.SetDecimalSeparator(static_cast<char32_t>(DecimalChar));
  Parser.SetThousandSeparator(static_cast<char32_t>(ThousandChar));
  if (!FreeMode && Engine.Connected) {
    // What was found was read with the other separators: search the place again.
    Convert.SetAmountText("");
    Engine.CollapseToStart();
  }
}

bool TNumiselWork::ChooseFindUnit(const TUnitChoice &unit) {
  if (unit.Text == Convert.FromSymbol())
    return false;
  Convert.SetFromSymbol(unit.Text);
  Convert.SetFromValue(unit.Value);
  if (Convert.Valid() && !FreeMode) {
    // The next search finds the current place again under the new unit.
    Convert.SetAmountValue(0);
    Engine.CollapseToStart();
  }
  return true;
}

void TNumiselWork::ChooseReplaceUnit(const TUnitChoice &unit) {
  Convert.ToSymbolFont = unit.TextBased ? std::string() : unit.Font;
  Convert.SetToSymbol(unit.Text);
  Convert.SetToValue(unit.Value);
}

void TNumiselWork::NextAmount() {
  if (FreeMode) {
    NextFreeAmount();
    return;
  }
  // The amounts the search passes over need no conversion, and the one it finds is converted
  // below with its own format: calculation waits until then. A search that ends (at the end of
  // the document, or on an error) leaves the conversion as calculating at once would have.
  Convert.AutoCalculate = false;
  try {
    Engine.FindNextAmount();
  } catch (...) {
    Convert.AutoCalculate = true;
    Convert.Calculate();
    throw;
  }
  Convert.SetCustomFormat(nullptr);
  FoundFormat.reset();
  if (Parser.Found && Parser.MatchFormat)
    FoundFormat = static_cast<const TAmtNumberFormat &>(*Parser.MatchFormat).CreateOutputFormat();
  Convert.SetCustomFormat(FoundFormat.get());
  Convert.AutoCalculate = true;
  SetResultStyle(ResultStyle); // the style's setter calculates the conversion, once
  if (OnFound)
    OnFound();
}

void TNumiselWork::NextFreeAmount() {
  const int count = static_cast<int>(FreeItems.size());
  if (FreeIndex < count) {
    AFreeModeItem &item = FreeItems[static_cast<std::size_t>(FreeIndex)];
    Convert.SetCustomFormat(nullptr);
    Engine.LocateFreeItem(item.Text, item.Value);
    Convert.AutoCalculate = false;
    Convert.SetCustomFormat(item.OutputFormat.get());
    Convert.AutoCalculate = true;
    SetResultStyle(ResultStyle); // the style's setter calculates the conversion, once
    if (OnFound)
      OnFound();
  }
  ++FreeIndex;
  if (FreeIndex > count) {
    ShowMessage("Finished searching to the end of the selected text");
    if (OnFreeFinished)
      OnFreeFinished();
    Abort();
  }
}

void TNumiselWork::AppendBody() {
  if (Convert.Valid()) {
    Engine.InsertConversion(AppendMode);
    if (OnWritten)
      OnWritten(Engine.Inserted);
  }
  NextAmount();
}

void TNumiselWork::AppendAll() {
  for (;;)
    AppendBody(); // ends with the silent abort of NextAmount
}

void TNumiselWork::CollectFreeNumbers(const std::string &text) {
  FreeItems.clear();
  Parser.SetText(text, AmtForward);
  for (Parser.FindNext(); Parser.Found; Parser.FindNext()) {
    const auto &format = static_cast<const TAmtNumberFormat &>(*Parser.MatchFormat);
    FreeItems.push_back({U32ToUtf8(Parser.MatchText), format.Value(), format.CreateOutputFormat()});
  }
  Engine.CollapseToStart();
}

void TNumiselWork::SetFreeMode(bool freeMode) {
  FreeMode = freeMode;
  Engine.FreeMode = freeMode;
  FreeIndex = 0;
}
