#pragma once
// Data-aware controls: each follows a field of its data source's current row and writes what the
// user changes back into it. TDBEdit and the lookup combo box are bound through TDataSource; the
// lookup box shows one field of every row of its list source.
#include "dataset/DataSource.h"

#include <QComboBox>
#include <QLineEdit>

#include <functional>
#include <string>
#include <vector>

// The subscription of one control to one field of a data source; safe whichever of control,
// source and dataset goes first (TDataLink).
class TFieldLink {
public:
  TFieldLink(std::function<void()> onDataChange, std::function<void()> onUpdateData);
  TFieldLink(const TFieldLink &) = delete;
  TFieldLink &operator=(const TFieldLink &) = delete;

  void Bind(TDataSource *source, std::string fieldName);
  TDataSource *Source() const { return FLink.Source(); }
  // The bound field, or nullptr when unbound, closed or absent.
  TField *Field() const;
  // Puts the dataset in edit so a change can be written; false when it cannot take one.
  bool StartEdit();

private:
  std::function<void()> FOnDataChange, FOnUpdateData;
  std::string FFieldName;
  TDataLink FLink; // last: it leaves the source before the handlers it calls go
};

class TDBEdit : public QLineEdit {
  Q_OBJECT
public:
  explicit TDBEdit(QWidget *parent = nullptr);
  void SetDataSource(TDataSource *source, const std::string &field) { FLink.Bind(source, field); }
  TField *Field() const { return FLink.Field(); }
  // Writes a pending change into the field (also done before a post and on leaving the box).
  void UpdateRecord();

protected:
  void focusOutEvent(QFocusEvent *event) override;

private:
  void Refresh();
  void UserEdited();
  TFieldLink FLink;
  bool FModified = false;
  bool FStarting = false;
};

class TDBLookupComboBox : public QComboBox {
  Q_OBJECT
public:
  explicit TDBLookupComboBox(QWidget *parent = nullptr);
  // The rows offered: ListField shown, KeyField the value chosen (the product uses "Name" for both).
  void SetListSource(TDataSource *source, const std::string &keyField, const std::string &listField);
  // Optional: the field that holds the chosen key.
  void SetDataSource(TDataSource *source, const std::string &field) { FData.Bind(source, field); }

  std::string Text() const { return currentText().toStdString(); }
  // Shows the row whose list text is text (nothing shown when there is none).
  void SetText(const std::string &text);
  // The key of the row the box stands on. It outlives the list: when the list source is closed
  // and opened again (a reload), the box shows the row with this key again, or nothing while the
  // list has no such row.
  const std::string &KeyValue() const { return FKeyValue; }
  // Fills the list again from the list source.
  void RefreshList();

  std::function<void()> OnClick; // after the user picked a row; the list source is on it
  std::function<void()> OnEnter; // when the box gets the focus

protected:
  void focusInEvent(QFocusEvent *event) override;

private:
  void Picked(int index);
  void RefreshFromField();
  void ShowKey(const std::string &key);
  void IndexChanged(int index);
  TFieldLink FList;
  TFieldLink FData;
  std::string FKeyField, FListField;
  std::vector<std::string> FKeys; // of the rows listed, in the list's order
  QStringList FItems;             // their list texts
  std::string FKeyValue;
  bool FFilling = false;
};
