#include <benchmark/benchmark.h>

#include "database/database_rig.h"
#include "platform/text/numbers.h"

namespace dravex {
namespace {

constexpr int kRecords = 100000;
constexpr int kFields = 50;

// Years of a laboratory's results: a database of 100,000 records of 50 fields, each field mapped
// to a keyword of the last analysis.
class LargeDatabase : public DatabaseRig {
 public:
  LargeDatabase() {
    std::vector<std::string> names;
    for (int field = 0; field < kFields; ++field) {
      names.push_back(Format("Z_FIELD%d", field));
      SetKeyword("Analysis keywords", names.back(), Format("%.4f", field * 1.25));
    }
    MapFields(first(), names);
    first().SetFlag(db_property::kPrompt, false);
    first().ActivateDatabase(true);
    first().map_definition().WriteToFile(first().map_file());

    std::string text = host.folder.Read(first().database_file());
    for (int record = 0; record < kRecords; ++record) {
      for (int field = 0; field < kFields; ++field) text += Format("%.4f\t", record * 0.01 + field);
      text += "\r\n";
    }
    ReplaceFile(first().database_file(), AsBytes(text));
    first().Detach();
    first().ActivateDatabase(true);
  }
};

// The target is under 1 s.
void OpenViewer(benchmark::State& state) {
  LargeDatabase rig;
  for ([[maybe_unused]] auto run : state) {
    rig.first().ShowViewer(true);
    benchmark::DoNotOptimize(rig.first().viewer()->rows().size());
    state.PauseTiming();
    rig.first().DestroyViewer();
    rig.host.events.RunDeferred();
    state.ResumeTiming();
  }
  state.counters["records"] = kRecords;
}
BENCHMARK(OpenViewer)->Unit(benchmark::kMillisecond)->Iterations(3);

// The user drops one field and adds another. The target is under 2 s.
void ChangeFields(benchmark::State& state) {
  LargeDatabase rig;
  CSmartDatabase& database = rig.first();
  int round = 0;
  for ([[maybe_unused]] auto run : state) {
    CKmrRecordDefinition changed("Map definition", {});
    changed.CopyDefinitionFrom(&database.map_definition());
    changed.RemoveField(0);
    changed.AddField(std::make_unique<CKmrFieldDefinition>(Format("New%d", ++round)));
    if (!database.ChangeFields(changed)) return state.SkipWithError("Not changed");
    state.PauseTiming();
    database.SetRecordDefinition(&changed);
    database.SetMapDefinition(&changed);
    state.ResumeTiming();
  }
}
BENCHMARK(ChangeFields)->Unit(benchmark::kMillisecond)->Iterations(3);

// What follows every fit: the record built from keywords and appended. The target is under 20 ms.
void StoreOneMoreAnalysis(benchmark::State& state) {
  LargeDatabase rig;
  for ([[maybe_unused]] auto run : state) {
    if (!rig.list->SaveAnalysis()) return state.SkipWithError("Not stored");
  }
}
BENCHMARK(StoreOneMoreAnalysis)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace dravex
