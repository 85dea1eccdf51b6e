#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "database/record_definition.h"
#include "database/smart_database.h"

namespace dravex {

// Gives the database these fields, each mapped to the keyword that `find` gives for its name; a
// name that it finds nothing for gets a field without a keyword.
inline void MapFields(CSmartDatabase& database, const std::vector<std::string>& names,
                      const std::function<const CDumbObject*(const std::string&)>& find) {
  CKmrRecordDefinition map("Map definition", {});
  for (const std::string& name : names) {
    auto field = std::make_unique<CKmrFieldDefinition>(name);
    const CDumbObject* keyword = find(name);
    database.InitFieldDefinition(name, keyword ? keyword->GetPath() : std::string(), *field);
    map.AddField(std::move(field));
  }
  database.SetMapDefinition(&map);
  database.SetRecordDefinition(&map);
}

}  // namespace dravex
