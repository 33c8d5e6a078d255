#pragma once
// What a user would find wrong with a form as it stands on the screen, with the fonts in use: a
// caption that does not fit its control (a label, button, check box or group box cut off or
// elided, a drop-down too narrow for its items), a control that reaches out of the area that holds
// it, a caption that another control lies over, and a window title that the system shows with something added. Each fault names the form
// and the control, by its object name where it has one and always by its caption.
//
//   for (const std::string &fault : FormFitFaults(*form))
//     ADD_FAILURE() << fault;
#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QStyleOptionButton>
#include <QStyleOptionComboBox>
#include <QToolButton>
#include <QWidget>

#include <algorithm>
#include <sstream>
#include <string>
#include <vector>

namespace formfit {

// A caption as it is drawn: "&&" is one "&", a single "&" only underlines the next letter.
inline QString Drawn(const QString &caption) {
  QString text;
  for (qsizetype i = 0; i < caption.size(); ++i) {
    if (caption[i] == u'&' && i + 1 < caption.size())
      ++i;
    text += caption[i];
  }
  return text;
}

// The width of the widest line of text in the widget's font.
inline int TextWidth(const QWidget &widget, const QString &text) {
  int widest = 0;
  for (const QString &line : text.split(u'\n'))
    widest = std::max(widest, widget.fontMetrics().horizontalAdvance(line));
  return widest;
}

inline std::string Describe(const QWidget &control, const QString &caption) {
  std::ostringstream out;
  out << control.metaObject()->className();
  if (!control.objectName().isEmpty())
    out << ' ' << control.objectName().toStdString();
  out << " \"" << caption.toStdString() << '"';
  return out.str();
}

inline std::string Need(const QSize &needed, const QSize &has) {
  std::ostringstream out;
  out << " needs " << needed.width() << 'x' << needed.height() << ", has " << has.width() << 'x'
      << has.height();
  return out.str();
}

// The room a label's text needs, against the room it has inside its frame and margins.
inline std::string LabelFault(const QLabel &label) {
  if (label.text().isEmpty() || label.textFormat() == Qt::RichText)
    return {};
  const QRect room =
      label.contentsRect().adjusted(label.margin(), label.margin(), -label.margin(), -label.margin());
  const QString text = label.buddy() ? Drawn(label.text()) : label.text();
  QSize needed;
  if (label.wordWrap()) {
    needed = {room.width(), label.heightForWidth(label.width())};
    needed.rheight() -= label.height() - room.height();
  } else {
    needed = {TextWidth(label, text) + std::max(label.indent(), 0),
              label.fontMetrics().height() * static_cast<int>(text.count(u'\n') + 1)};
  }
  if (needed.width() <= room.width() && needed.height() <= room.height())
    return {};
  return Describe(label, label.text()) + " is cut off:" + Need(needed, room.size());
}

inline std::string PushButtonFault(QPushButton &button) {
  QStyleOptionButton option;
  option.initFrom(&button);
  option.text = button.text();
  option.icon = button.icon();
  option.iconSize = button.iconSize();
  const QRect room = button.style()->subElementRect(QStyle::SE_PushButtonContents, &option, &button);
  int width = TextWidth(button, Drawn(button.text()));
  if (!button.icon().isNull())
    width += button.iconSize().width() + 4;
  const QSize needed(width, button.fontMetrics().height());
  if (needed.width() <= room.width() && needed.height() <= room.height())
    return {};
  return Describe(button, button.text()) + " is cut off:" + Need(needed, room.size());
}

// Check boxes, radio buttons and tool buttons ask for no wider room than their caption needs; in
// height a check box needs its mark or a line of text, whichever is taller.
inline std::string ButtonFault(QAbstractButton &button) {
  if (auto *push = qobject_cast<QPushButton *>(&button))
    return PushButtonFault(*push);
  QSize needed = button.sizeHint();
  if (qobject_cast<QCheckBox *>(&button) || qobject_cast<QRadioButton *>(&button))
    needed.setHeight(std::max(button.style()->pixelMetric(QStyle::PM_IndicatorHeight, nullptr, &button),
                              button.fontMetrics().height()));
  if (needed.width() <= button.width() && needed.height() <= button.height())
    return {};
  return Describe(button, button.text()) + " is cut off:" + Need(needed, button.size());
}

inline std::string GroupBoxFault(const QGroupBox &box) {
  const int needed = TextWidth(box, Drawn(box.title())) + 16;
  if (box.title().isEmpty() || needed <= box.width())
    return {};
  return Describe(box, box.title()) + " is cut off:" + Need({needed, box.height()}, box.size());
}

// A drop-down is as wide as its widest item, past its arrow and frame.
inline std::string ComboBoxFault(QComboBox &combo) {
  QString widest;
  for (int i = 0; i < combo.count(); ++i)
    if (TextWidth(combo, combo.itemText(i)) > TextWidth(combo, widest))
      widest = combo.itemText(i);
  QStyleOptionComboBox option;
  option.initFrom(&combo);
  option.editable = combo.isEditable();
  option.frame = combo.hasFrame();
  const QRect room =
      combo.style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, &combo);
  const int needed = TextWidth(combo, widest) + 4;
  if (widest.isEmpty() || needed <= room.width())
    return {};
  return Describe(combo, widest) + " is cut off:" + Need({needed, room.height()}, room.size());
}

// A control reaching past the edge of what holds it is cut off there.
inline std::string OutsideFault(const QWidget &control) {
  const QWidget *parent = control.parentWidget();
  if (!parent || control.isWindow() || parent->rect().contains(control.geometry()))
    return {};
  const auto *label = qobject_cast<const QLabel *>(&control);
  const auto *button = qobject_cast<const QAbstractButton *>(&control);
  const QString caption = label ? label->text() : button ? button->text() : QString();
  std::ostringstream out;
  const QRect g = control.geometry();
  out << Describe(control, caption) << " reaches out of its " << parent->metaObject()->className() << ": at "
      << g.x() << ',' << g.y() << ' ' << g.width() << 'x' << g.height() << " in " << parent->width() << 'x'
      << parent->height();
  return out.str();
}

// A caption that another control of the same panel lies over is hidden where they meet.
inline std::string OverlapFault(const QWidget &control, const QWidget &form) {
  const bool captioned = qobject_cast<const QLabel *>(&control) || qobject_cast<const QAbstractButton *>(&control);
  if (!captioned || !control.parentWidget())
    return {};
  for (const QObject *child : control.parentWidget()->children()) {
    const auto *other = qobject_cast<const QWidget *>(child);
    if (!other || other == &control || other->isWindow() || !other->isVisibleTo(&form) ||
        !control.geometry().intersects(other->geometry()))
      continue;
    const auto *label = qobject_cast<const QLabel *>(&control);
    const auto *button = qobject_cast<const QAbstractButton *>(&control);
    std::ostringstream out;
    out << Describe(control, label ? label->text() : button->text()) << " is covered by "
        << other->metaObject()->className();
    if (!other->objectName().isEmpty())
      out << ' ' << other->objectName().toStdString();
    return out.str();
  }
  return {};
}

// The title the window system shows: the platform adds the application's display name when one
// was set apart from the program's name.
inline QString ShownTitle(const QWidget &window) {
  const QString title = window.windowTitle();
  const QString display = QGuiApplication::applicationDisplayName();
  if (display == QCoreApplication::applicationName() || title.endsWith(display))
    return title;
  return title.isEmpty() ? display : title + QString::fromUtf8(" \u2014 ") + display;
}

// The inner widgets of a list, grid or drop-down are drawn by it and judged with it.
inline bool IsPartOfAControl(const QWidget &widget, const QWidget &form) {
  for (const QWidget *up = widget.parentWidget(); up && up != &form; up = up->parentWidget())
    if (up->inherits("QAbstractScrollArea") || up->inherits("QComboBox") || up->inherits("QAbstractSpinBox"))
      return true;
  return false;
}

// Every fault of form and the controls on it that the user can see now.
inline std::vector<std::string> FormFitFaults(QWidget &form) {
  std::vector<std::string> faults;
  const std::string name = form.metaObject()->className();
  if (ShownTitle(form) != form.windowTitle())
    faults.push_back(name + ": the title \"" + form.windowTitle().toStdString() + "\" is shown as \"" +
                     ShownTitle(form).toStdString() + "\"");
  for (QWidget *control : form.findChildren<QWidget *>()) {
    if (!control->isVisibleTo(&form) || control->isWindow() || IsPartOfAControl(*control, form))
      continue;
    std::string fault = OutsideFault(*control);
    if (fault.empty())
      fault = OverlapFault(*control, form);
    if (fault.empty()) {
      if (auto *label = qobject_cast<QLabel *>(control))
        fault = LabelFault(*label);
      else if (auto *button = qobject_cast<QAbstractButton *>(control))
        fault = ButtonFault(*button);
      else if (auto *box = qobject_cast<QGroupBox *>(control))
        fault = GroupBoxFault(*box);
      else if (auto *combo = qobject_cast<QComboBox *>(control))
        fault = ComboBoxFault(*combo);
    }
    if (!fault.empty())
      faults.push_back(name + ": " + fault);
  }
  return faults;
}

} // namespace formfit
