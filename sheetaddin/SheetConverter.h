#pragma once
// What the spreadsheet side asks of the add-in for a run: per cell whether its format may be
// converted, the converted text of its value and its new format; per run the target symbol and
// the question before rows or columns are inserted. An interactive run asks the add-in's
// automation object by name; a batch run asks a conversion frame of its own, set up from the
// command line, and so runs the same macro without a window.
#include "com/OleObject.h"

#include <string>

class TNsConverterComFrame;

class ISheetConverter {
public:
  virtual ~ISheetConverter() = default;
  virtual bool IsValidConvertFormat(const std::string &format) = 0;
  virtual std::string ConvertIt(const std::string &text) = 0;
  virtual std::string GetExcelFormat(const std::string &format) = 0;
  virtual std::string CurrSymbol() = 0;
  virtual bool InsetRowColDialog() = 0;
};

// The "NsServer.Converter" object, called late-bound.
class TOleSheetConverter : public ISheetConverter {
public:
  explicit TOleSheetConverter(const TOleObject &converter) : FConverter(converter) {}
  bool IsValidConvertFormat(const std::string &format) override;
  std::string ConvertIt(const std::string &text) override;
  std::string GetExcelFormat(const std::string &format) override;
  std::string CurrSymbol() override;
  bool InsetRowColDialog() override;

private:
  const TOleObject &FConverter;
};

// A conversion frame in this process, called directly.
class TFrameSheetConverter : public ISheetConverter {
public:
  explicit TFrameSheetConverter(TNsConverterComFrame &frame) : FFrame(frame) {}
  bool IsValidConvertFormat(const std::string &format) override;
  std::string ConvertIt(const std::string &text) override;
  std::string GetExcelFormat(const std::string &format) override;
  std::string CurrSymbol() override;
  bool InsetRowColDialog() override;

private:
  TNsConverterComFrame &FFrame;
};
