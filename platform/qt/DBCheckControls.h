#pragma once
// The data-aware check box and combo box: each shows a field of its data source's current row and
// follows it as the row or the value changes; what the user changes goes back into the field.
//
//   TDBCheckBox dbcbAppend;
//   dbcbAppend.SetDataSource(&dsSettings, "Append");  // a Boolean field
//   dbcbAppend.OnClick = [&] { ... };                  // also when another row shows another value
//   TDBComboBox luFont;
//   luFont.SetDataSource(&dsData, "Font");
//   luFont.SetItems({"Arial", "Symbol"});
//   luFont.SetStyle(TDBComboBox::csDropDown);         // or csDropDownList: only the items
#include "qt/DBControls.h"

#include <QCheckBox>
#include <QComboBox>

#include <functional>
#include <string>
#include <vector>

// A check box bound to a Boolean field: ticking it puts the dataset in edit and writes the field at
// once. A blank value shows unchecked.
class TDBCheckBox : public QCheckBox {
  Q_OBJECT
public:
  explicit TDBCheckBox(QWidget *parent = nullptr);
  TDBCheckBox(const QString &caption, QWidget *parent);
  void SetDataSource(TDataSource *source, const std::string &field) { FLink.Bind(source, field); }
  TField *Field() const { return FLink.Field(); }

  // Runs, through the guard, whenever the box's check changes: the user's click, and another row or
  // value being shown, so a form can keep controls that depend on the box in step.
  std::function<void()> OnClick;

private:
  void Refresh();
  void UserToggled(bool checked);
  void ShowChecked(bool checked);
  void Clicked();
  TFieldLink FLink;
  bool FShowing = false;
};

// A combo box bound to a field shown as text. Picking an item writes the field at once; typed text
// is written when the record is stored or the box is left, so a text the field cannot take is
// refused with the field's own message when the record is stored.
class TDBComboBox : public QComboBox {
  Q_OBJECT
public:
  enum TComboStyle { csDropDown, csDropDownList };

  explicit TDBComboBox(QWidget *parent = nullptr);
  void SetDataSource(TDataSource *source, const std::string &field) { FLink.Bind(source, field); }
  TField *Field() const { return FLink.Field(); }
  void SetItems(const std::vector<std::string> &items);
  void SetStyle(TComboStyle style);
  TComboStyle Style() const { return isEditable() ? csDropDown : csDropDownList; }
  std::string Text() const { return currentText().toStdString(); }
  // Writes typed text that is still pending into the field.
  void UpdateRecord();

  std::function<void()> OnChange; // after the user typed or picked, through the guard

protected:
  void focusOutEvent(QFocusEvent *event) override;

private:
  void Refresh();
  void ShowText(const QString &text);
  void UserTyped();
  void UserPicked(int index);
  void Changed();
  TFieldLink FLink;
  bool FModified = false;
  bool FStarting = false;
};
