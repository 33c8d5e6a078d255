// Data sources tell bound controls of state and data changes, and nothing while controls are
// disabled.
#include <gtest/gtest.h>

#include "dataset/DataSource.h"
#include "dataset/ControlsPaused.h"

#include <memory>
#include <stdexcept>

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

// A guard's controls are told once at the end; a control that fails then is heard when the work
// ends normally, and gives way to the failure being unwound otherwise. The controls never stay
// paused and nothing is thrown out of the guard's destructor.
TEST_F(DataSourceTest, PausedControlsResumeWhateverHappens) {
  TRecorder recorder(Source);
  bool fail = false;
  TDataLink failing;
  failing.Bind(&Source);
  failing.OnDataChange = [&](TDataSource &, TField *) {
    if (fail)
      throw EDatabaseError("the grid cannot show the row");
  };
  {
    TControlsPaused paused(Cds);
    Cds.Append();
    Cds.Post();
    EXPECT_EQ(recorder.Take(), "");
  }
  EXPECT_EQ(recorder.Take(), "state:browse data:* ");

  fail = true;
  {
    TControlsPaused paused(Cds);
    Cds.Append();
    Cds.Post();
    EXPECT_THROW(paused.Resume(), EDatabaseError);
  }
  EXPECT_FALSE(Cds.ControlsDisabled());

  EXPECT_THROW(
      {
        TControlsPaused paused(Cds);
        Cds.Append();
        throw std::runtime_error("the work failed"); // resuming throws too, while unwinding
      },
      std::runtime_error);
  EXPECT_FALSE(Cds.ControlsDisabled());
}

// A link and its source may go in either order; a dataset may go before its source.
TEST_F(DataSourceTest, LinksAreSafeWhicheverSideGoesFirst) {
  std::string seen;
  auto source = std::make_unique<TDataSource>(&Cds);
  auto link = std::make_unique<TDataLink>();
  link->OnStateChange = [&](TDataSource &s) { seen += std::string("state:") + StateName(s.State()) + " "; };
  link->OnSourceGone = [&] { seen += "gone "; };
  link->Bind(source.get());
  Cds.Append();
  source.reset();
  EXPECT_EQ(seen, "state:insert gone ");
  EXPECT_EQ(link->Source(), nullptr);
  EXPECT_EQ(link->DataSet(), nullptr);
  Cds.Cancel(); // the source is gone: nothing reaches the link
  link.reset(); // and the link leaves nothing behind

  seen.clear();
  source = std::make_unique<TDataSource>(&Cds);
  link = std::make_unique<TDataLink>();
  link->OnStateChange = [&](TDataSource &) { seen += "told "; };
  link->Bind(source.get());
  link.reset();
  Cds.Append(); // the link is gone: the source tells nobody
  Cds.Cancel();
  EXPECT_EQ(seen, "");

  auto table = std::make_unique<TClientDataSet>();
  table->FieldDefs().Add("X", TFieldType::ftInteger);
  table->CreateDataSet();
  source->SetDataSet(table.get());
  link = std::make_unique<TDataLink>();
  link->OnStateChange = [&](TDataSource &s) { seen += std::string("state:") + StateName(s.State()) + " "; };
  link->Bind(source.get());
  table.reset();
  EXPECT_EQ(seen, "state:inactive ");
  EXPECT_EQ(link->DataSet(), nullptr);
}

} // namespace
