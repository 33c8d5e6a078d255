#pragma once
// A copy of the shared data folder for one test, found through registry files of the test's own,
// with the process-wide separators put back afterwards.
#include "../support/RegistryScope.h"
#include "../support/SeparatorGuard.h"
#include "../support/SharedPackets.h"
#include "../support/TempFolder.h"

#include <fstream>
#include <string>

struct AddinDataFolder {
  TempFolder Folder;
  std::string Data = Folder.File("data");
  RegistryScope Registry{Folder.File("machine"), Folder.File("user")};
  SeparatorGuard Separators;

  AddinDataFolder() {
    CopyPackets(Data, DataFolderFiles);
    std::ofstream(Folder.File("machine")) << "[Software\\Valutrix]\n\"PATH\"=\"" << Data << "\"\n";
  }
};
