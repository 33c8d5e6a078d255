#pragma once
// The controls of the product's forms, made where the form designer put them: labels at a fixed
// place or sized to their caption, and buttons of any kind at a fixed place. Each control is a
// child of its parent, which owns it.
#include <QLabel>
#include <QRect>
#include <QString>

#include <initializer_list>

// A label with a fixed place.
QLabel *MakeLabel(QWidget *parent, const QString &caption, QRect place);

// The captions of the product's title strips: white on navy, bold or not.
void PaintOnNavy(QLabel *label, bool bold);

// A label that sizes itself to its caption, its top left corner at x, y.
QLabel *MakeAutoSizeLabel(QWidget *parent, const QString &caption, int x, int y);

// A push or tool button with a fixed place.
template <class Button> Button *MakeButton(QWidget *parent, const QString &caption, QRect place) {
  auto *button = new Button(parent);
  button->setText(caption);
  button->setGeometry(place);
  return button;
}

// Captions over their controls, side by side from left to right: each column is as wide as its
// caption in the font in use or its control, whichever is wider, and the room left up to right
// is shared out as gaps between the columns. The controls keep their widths.
struct TCaptioned {
  QLabel *Caption;
  QWidget *Control;
};
void PlaceCaptionedRow(int left, int top, int right, std::initializer_list<TCaptioned> columns);
