/*
 * Tests THelpWindow, which maps a context number to an HTML topic file in a help directory and
 * shows it in a text browser. Each listed context must load a topic whose document title matches
 * and whose text runs past 200 characters. A context with no topic shows a message naming the
 * number and the directory. TopicFile builds the path as directory/context.html.
 */
#include "qt/HelpWindow.h"
#include "QtTestUi.h"

#include <gtest/gtest.h>

#include <QTextBrowser>

namespace {

TEST(HelpWindow, EveryContextNumberOfTheProductHasATopic) {
  EnsureTestApplication();
  struct Case {
    int Context;
    const char *Title;
  };
  const Case cases[] = {
      {3000, "Sumwise calculator"},
      {4000, "Configuration"},
      {69000, "Word add-in: free number selection"},
      {69050, "Word add-in: finding and converting amounts"},
      {2000, "Spreadsheet add-in: conversion options"},
      {76000, "Spreadsheet add-in: the options dialog"},
      {109000, "Spreadsheet add-in: converting dependent cells"},
      {111000, "Spreadsheet add-in: inserting a row or column"},
  };
  // Every context below is shown in this one window, so each ShowTopic replaces the previous
  // topic.
  THelpWindow window(VALUTRIX_HELP_SOURCE_DIR);
  EXPECT_EQ("Valutrix Help", window.windowTitle().toStdString());
  for (const auto &c : cases) {
    SCOPED_TRACE(c.Context);
    window.ShowTopic(c.Context);
    EXPECT_EQ(c.Context, window.Context());
    EXPECT_EQ(c.Title, window.Browser()->documentTitle().toStdString());
    EXPECT_GT(window.Browser()->toPlainText().size(), 200) << "a topic says something useful";
  }
}

TEST(HelpWindow, ContextWithoutTopicSaysSo) {
  EnsureTestApplication();
  // A directory that does not exist, so no topic file can be found.
  THelpWindow window("/nonexistent/help");
  window.ShowTopic(1234);
  EXPECT_EQ(1234, window.Context());
  EXPECT_TRUE(window.Browser()->toPlainText().contains("There is no help topic 1234 in "
                                                       "/nonexistent/help."));
  EXPECT_EQ("/nonexistent/help/1234.html", window.TopicFile(1234).toStdString());
}

} // namespace
