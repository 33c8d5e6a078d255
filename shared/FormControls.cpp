/*
 * Builds the labels of the forms and places them: at a fixed rectangle, styled as a white-on-navy
 * strip, sized to the caption, or laid out as a row of captioned columns. Each new label is made a
 * child of its parent.
 */
#include "shared/FormControls.h"

#include <QPalette>

#include <algorithm>

QLabel *MakeLabel(QWidget *parent, const QString &caption, QRect place) {
  auto *label = new QLabel(caption, parent);
  label->setGeometry(place);
  return label;
}

void PaintOnNavy(QLabel *label, bool bold) {
  QPalette palette = label->palette();
  palette.setColor(QPalette::Window, QColor(0, 0, 128));
  palette.setColor(QPalette::WindowText, Qt::white);
  label->setPalette(palette);
  label->setAutoFillBackground(true);
  QFont font = label->font();
  font.setBold(bold);
  label->setFont(font);
}

QLabel *MakeAutoSizeLabel(QWidget *parent, const QString &caption, int x, int y) {
  auto *label = new QLabel(caption, parent);
  label->move(x, y);
  label->adjustSize();
  return label;
}

void PlaceCaptionedRow(int left, int top, int right, std::initializer_list<TCaptioned> columns) {
  int used = 0;
  for (const TCaptioned &c : columns) {
    // The caption is sized first, so that its width is the caption's width in the font in use
    // before the widths are summed.
    c.Caption->adjustSize();
    used += std::max(c.Caption->width(), c.Control->width());
  }
  const int count = static_cast<int>(columns.size());
  // The room left is shared evenly between the columns, and a gap is never under 4 pixels. For
  // example, left 0, right 300 and widths 80 and 100 give a gap of 120. With one column there is
  // no gap.
  const int gap = count > 1 ? std::max(4, (right - left - used) / (count - 1)) : 0;
  int x = left;
  for (const TCaptioned &c : columns) {
    const int captionHeight = c.Caption->height();
    c.Caption->move(x, top);
    // Each control sits 2 pixels under its own caption, whose height comes from the adjustSize
    // above.
    c.Control->move(x, top + captionHeight + 2);
    x += std::max(c.Caption->width(), c.Control->width()) + gap;
  }
}
