// Data sources tell bound controls of state and data changes, and nothing while controls are
// disabled.
#include <gtest/gtest.h>

#include "DataSource.h"

namespace {

const char *StateName(TDataSetState state) {
  switch (state) {
  case TDataSetState::dsInactive: return "inactive";
  case TDataSetState::dsBrowse: return "browse";
  case TDataSetState::dsEdit: return "edit";
  case TDataSetState::dsInsert: return "insert";
  }
  return "?";
}

// Records what a bound control is told, as "state:edit" and "data:Name" / "data:*".
class TRecorder {
public:
  explicit TRecorder(TDataSource &source) : FSource(source) {
    FIds[0] = source.SubscribeStateChange(
        [this](TDataSource &s) { Events += std::string("state:") + StateName(s.State()) + " "; });
    FIds[1] = source.SubscribeDataChange([this](TDataSource &, TField *field) {
      Events += "data:" + (field ? field->FieldName() : std::string("*")) + " ";
    });
  }
  ~TRecorder() {
    for (const int id : FIds)
      FSource.Unsubscribe(id);
  }
  std::string Take() { return std::exchange(Events, {}); }
  std::string Events;

private:
  TDataSource &FSource;
  int FIds[2] = {};
};

class DataSourceTest : public ::testing::Test {
protected:
  void SetUp() override {
    Cds.FieldDefs().Add("Name", TFieldType::ftString, 20);
    Cds.CreateDataSet();
  }
  TClientDataSet Cds;
  TDataSource Source{&Cds};
};

TEST_F(DataSourceTest, EditingTellsStateAndDataChanges) {
  TRecorder recorder(Source);
  Cds.Append();
  EXPECT_EQ(recorder.Take(), "state:insert data:* ");
  Cds.FieldByName("Name").SetAsString("Euro");
  EXPECT_EQ(recorder.Take(), "data:Name ");
  Cds.Post();
  EXPECT_EQ(recorder.Take(), "state:browse data:* ");
  Cds.Edit();
  EXPECT_EQ(recorder.Take(), "state:edit ");
  Cds.Cancel();
  EXPECT_EQ(recorder.Take(), "state:browse data:* ");
  Cds.Close();
  EXPECT_EQ(recorder.Take(), "state:inactive data:* ");
}

TEST_F(DataSourceTest, DisabledControlsHearNothingUntilEnabled) {
  TRecorder recorder(Source);
  Cds.DisableControls();
  Cds.DisableControls();
  Cds.Append();
  Cds.FieldByName("Name").SetAsString("Euro");
  Cds.Post();
  Cds.First();
  Cds.EnableControls();
  EXPECT_EQ(recorder.Take(), "");
  Cds.EnableControls();
  EXPECT_EQ(recorder.Take(), "state:browse data:* ");
}

TEST_F(DataSourceTest, UpdateDataRunsBeforePostAndUnsubscribedHandlersStop) {
  int id = Source.SubscribeUpdateData(
      [](TDataSource &s) { s.DataSet()->FieldByName("Name").SetAsString("from control"); });
  Cds.Append();
  Cds.Post();
  EXPECT_EQ(Cds.FieldByName("Name").AsString(), "from control");
  Source.Unsubscribe(id);
  Cds.Append();
  Cds.Post();
  EXPECT_TRUE(Cds.FieldByName("Name").IsNull());
}

TEST_F(DataSourceTest, FormHandlersAndDataSetLifetime) {
  std::string seen;
  TDataSource other;
  other.OnStateChange = [&](TDataSource &s) { seen += StateName(s.State()); };
  {
    TClientDataSet temporary;
    temporary.FieldDefs().Add("X", TFieldType::ftInteger);
    other.SetDataSet(&temporary);
    temporary.CreateDataSet();
    EXPECT_EQ(seen, "inactivebrowse");
  }
  EXPECT_EQ(other.DataSet(), nullptr); // the dataset went away first
  EXPECT_EQ(other.State(), TDataSetState::dsInactive);
}

} // namespace
