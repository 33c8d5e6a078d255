#include "FormControls.h"

QLabel *MakeLabel(QWidget *parent, const QString &caption, QRect place) {
  auto *label = new QLabel(caption, parent);
  label->setGeometry(place);
  return label;
}

QLabel *MakeAutoSizeLabel(QWidget *parent, const QString &caption, int x, int y) {
  auto *label = new QLabel(caption, parent);
  label->move(x, y);
  label->adjustSize();
  return label;
}
