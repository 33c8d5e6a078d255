#pragma once
// A document with its Application object, for calls by name as an add-in makes them.
#include "StoryMaker.h"
#include "com/OleObject.h"
#include "document/automation/ApplicationObject.h"

#include <memory>
#include <string>

struct AutomationHost {
  explicit AutomationHost(const std::string &text)
      : Doc(MakeStory(text)), Link(document::DocumentLink::Make(Doc)),
        App(document::NewApplicationObject(Link)) {}
  // Closes the document as its window does, so that objects an add-in still holds answer with an
  // error instead of reaching the freed document.
  ~AutomationHost() { Link->Close(); }
  AutomationHost(const AutomationHost &) = delete;
  AutomationHost &operator=(const AutomationHost &) = delete;

  // App.Selection, fetched anew as the add-in does for every call.
  TOleObject Sel() const { return App.Object("Selection"); }
  // "start,end" of the selection, read by name.
  std::string Bounds() const { return Sel().Get("Start").AsString() + "," + Sel().Get("End").AsString(); }
  void SetBounds(int start, int end) const {
    Sel().Put("End", std::int32_t(end));
    Sel().Put("Start", std::int32_t(start));
  }

  document::Document Doc;
  std::shared_ptr<document::DocumentLink> Link;
  TOleObject App;
};
