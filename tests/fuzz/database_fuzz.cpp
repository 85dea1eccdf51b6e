// The files of a result database, which other programs open, edit and sort: the data file, and
// the map of its fields. The input's first byte says which of them the rest is; the other is
// written as the program writes it.

#include <cstdlib>

#include "database/database_rig.h"
#include "fuzz/fuzz_rig.h"

namespace dravex {
namespace {

struct Database : DatabaseRig {
  Database() {
    SetKeyword("File keywords", "$FIL", "sample1.fcs");
    SetKeyword("Analysis keywords", "Z_RCS", "1.25");
    MapFields(first(), {"$FIL", "Z_RCS"});
    first().SetFlag(db_property::kPrompt, false);
  }

  // Whatever the files held, each use of the database must either work or say why.
  void Use() {
    CSmartDatabase& database = first();
    if (!database.ActivateDatabase(true)) return;
    const int count = database.RecordCount();
    for (int index = 0; index < count && index < 50; ++index) database.ReadRecord(index);
    database.ReadAllRecords();
    database.SaveRecord(false);
    if (database.CanReplaceRecord(0)) database.SaveRecord(true);
    if (database.CanDeleteRecord(0)) database.DeleteRecord(0);
    database.RecountRecords();
    database.ReadAllRecords();
  }
};

}  // namespace
}  // namespace dravex

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace dravex;
  if (size == 0) return 0;
  const std::string_view contents = InputText(data + 1, size - 1);
  Database rig;
  if (data[0] % 2 == 0) {
    rig.host.folder.Write("data/Database1.txt", contents);
  } else {
    // A map as the program writes it, then damaged.
    if (!rig.first().ActivateDatabase(true)) std::abort();
    rig.first().Detach();
    rig.host.folder.Write("data/Database1.map", contents);
  }
  rig.Use();
  return 0;
}
