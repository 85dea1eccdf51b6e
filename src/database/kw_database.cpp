#include "database/kw_database.h"

namespace dravex {
namespace {

constexpr int kVersion = 1;

}  // namespace

void CKWDatabase::Serialize(Archive& archive) {
  archive.Version(kVersion);
  archive.Text(database_file);
  archive.Text(second_text);
  archive.Text(third_text);
  archive.Int32(flag);
  archive.Texts(first_list);
  archive.Texts(second_list);
}

}  // namespace dravex
