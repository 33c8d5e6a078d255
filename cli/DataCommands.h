#pragma once
// valutrix modes | units | settings: the mode list, a mode's units and its settings record, read
// through the shared data module exactly as the calculator and the add-ins read them. The data
// session below is shared with the convert command.
#include <functional>
#include <iosfwd>
#include <optional>
#include <string>
#include <vector>
#include <ostream>

#include "cli/Command.h"
#include "cli/CommandArgs.h"
#include "shared/dmuNumisel.h"

int RunModesCommand(TCommandContext &ctx);
int RunUnitsCommand(TCommandContext &ctx);
int RunSettingsCommand(TCommandContext &ctx);

// A mode file name asked for that is not in the mode list.
class EUnknownMode : public Exception {
public:
  using Exception::Exception;
};

// Reads "--data DIR" at args[i] (advancing i past the value); false when args[i] is another
// argument. EUsageError when the value is missing or empty.
bool ReadDataOption(const std::vector<std::string> &args, std::size_t &i,
                    std::optional<std::string> &dataFolder);

// Switches a loaded data module to the mode of that file name the way the mode selector switches:
// cdsCat on the mode's row, CurrentModeFile set, LoadModeData. EUnknownMode for a name not in the
// list (found regardless of case, as the module finds a mode again).
void SwitchToMode(TdmEuro &module, const std::string &mode);

// The data module on a folder (the installation folder from the registry unless one is given),
// loaded as a program loads it and then, when a mode is named, switched to that mode the way the
// mode selector switches: cdsCat on the mode's row, CurrentModeFile set, LoadModeData.
class TDataSession {
public:
  explicit TDataSession(const std::optional<std::string> &dataFolder);
  TDataSession(const TDataSession &) = delete;
  TDataSession &operator=(const TDataSession &) = delete;

  // mode "" keeps the default mode. EAmtDataLoadError; EUnknownMode for a name not in the list
  // (found regardless of case, as the module finds a mode again).
  void Load(const std::string &mode);

  TdmEuro &Module() { return FModule; }
  const TDMConfigRec &Settings() const { return FSettings; } // the last record handed out
  int DefaultModeRecNo() const { return FDefaultRecNo; }     // cdsCat row LoadData chose

private:
  TdmEuro FModule;
  TDMConfigRec FSettings;
  int FDefaultRecNo = 0;
};

// Runs a data subcommand's work and turns failures into the exit status: a load error prints its
// message, any other error "NAME: message"; both exit 1.
int RunGuarded(const char *name, std::ostream &err, const std::function<int()> &work);

// "--decimals N": N from 0 to 18; EUsageError otherwise.
int DecimalsArgument(const std::string &value);

// A double as the shortest text that reads back to the same value.
std::string ShortestNumber(double value);
