/*
 * Implements the two ISheetConverter adapters. TOleSheetConverter forwards each request by member
 * name to the automation object and reads CurrSymbol as a property rather than calling it.
 * TFrameSheetConverter calls the same members on a frame in this process. Both only hold
 * references, so the object or frame must outlive the adapter.
 */
#include "sheetaddin/SheetConverter.h"

#include "sheetaddin/NsConverterComFrameU.h"

bool TOleSheetConverter::IsValidConvertFormat(const std::string &format) {
  return FConverter.Call("IsValidConvertFormat", {format}).AsBool();
}

std::string TOleSheetConverter::ConvertIt(const std::string &text) {
  return FConverter.Call("ConvertIt", {text}).AsString();
}

std::string TOleSheetConverter::GetExcelFormat(const std::string &format) {
  return FConverter.Call("GetExcelFormat", {format}).AsString();
}

std::string TOleSheetConverter::CurrSymbol() { return FConverter.Get("CurrSymbol").AsString(); }

bool TOleSheetConverter::InsetRowColDialog() { return FConverter.Call("InsetRowColDialog").AsBool(); }

bool TFrameSheetConverter::IsValidConvertFormat(const std::string &format) {
  return TNsConverterComFrame::IsValidConvertFormat(format);
}

std::string TFrameSheetConverter::ConvertIt(const std::string &text) { return FFrame.ConvertIt(text); }

std::string TFrameSheetConverter::GetExcelFormat(const std::string &format) { return FFrame.GetExcelFormat(format); }

std::string TFrameSheetConverter::CurrSymbol() { return FFrame.CurrSymbol(); }

bool TFrameSheetConverter::InsetRowColDialog() { return FFrame.InsetRowColDialog(); }
