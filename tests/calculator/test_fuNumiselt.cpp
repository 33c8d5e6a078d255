#include "fuNumiselt.h"
#include "QtTestUi.h"

#include <gtest/gtest.h>

#include <QWidget>

TEST(CalculatorWindow, Caption) {
  TQtTestUi ui;
  calculator::TfNumisel form;
  EXPECT_EQ("Sumwise", form.windowTitle().toStdString());
}
