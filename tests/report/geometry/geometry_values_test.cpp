// Points, lines, rectangles and transforms: an archive that names one creates it and reads it.
#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "report/geometry/line_f.h"
#include "report/geometry/rect_f.h"
#include "report/geometry/transform.h"
#include "support/stored_form.h"

namespace dravex {
namespace {

constexpr const char* kZero = "00000000 ";
// The double 1.0, which is 3FF0000000000000, with its low byte first. The space at the end lets
// the pieces be joined into one listing.
constexpr const char* kOne = "000000000000F03F ";

std::string Repeated(std::initializer_list<const char*> parts) {
  std::string listing;
  for (const char* part : parts) listing += part;
  return listing;
}

// One stored form and the two ways to get an object for it: `make` builds it directly, and `read`
// takes it from an archive.
struct StoredCase {
  std::string name;
  std::function<std::unique_ptr<Serializable>()> make;
  std::string listing;  // Of the object alone, without its class tag.
  // Reads an object reference that must be of the class of `make`.
  std::function<std::unique_ptr<Serializable>(Archive&)> read;
};

// Wraps the functions for T so that cases of different classes fit into one table. The reference
// is read through a pointer to T and converted to the base class only afterwards.
template <class T>
StoredCase Case(const char* name, std::function<std::unique_ptr<T>()> make, std::string listing) {
  return {name, std::move(make), std::move(listing), [](Archive& archive) {
            std::unique_ptr<T> read;
            archive.Object(read);
            return std::unique_ptr<Serializable>(std::move(read));
          }};
}

// Numbers are stored with the low byte first, so -6 becomes FAFFFFFF. Each object starts with a
// four-byte version, and so does each point inside a line. A rectangle made from 1, 2, 3, 4 is
// stored as 1, 3, 2, 4: both x values come before both y values.
std::vector<StoredCase> StoredCases() {
  const std::string window = Repeated({"0000000000000000 ", kOne, "0000000000000000 ", kOne});
  return {
      Case<CPointF>(
          "CPointF", [] { return std::make_unique<CPointF>(5, -6); }, "00000000 05000000 FAFFFFFF"),
      Case<CLineF>(
          "CLineF", [] { return std::make_unique<CLineF>(); },
          Repeated({kZero, kZero, kZero, kZero, kZero, kZero, kZero})),
      Case<CLineF>(
          "CLineF", [] { return std::make_unique<CLineF>(CPointF(1, 2), CPointF(3, 4)); },
          "00000000 00000000 01000000 02000000 00000000 03000000 04000000"),
      Case<CRectF>(
          "CRectF", [] { return std::make_unique<CRectF>(1, 2, 3, 4); },
          "00000000 01000000 03000000 02000000 04000000"),
      Case<CTransform>(
          "CTransform", [] { return std::make_unique<CTransform>(); },
          kZero + window + window + kOne + kOne + "01000000 " + window),
  };
}

TEST(GeometryValues, AreStoredBehindTheirClassAndReadBack) {
  for (const StoredCase& c : StoredCases()) {
    SCOPED_TRACE(c.listing);
    const std::unique_ptr<Serializable> object = c.make();
    const Bytes form = Hex(c.listing);
    EXPECT_EQ(Store(*object), form);

    // A new class: its tag, schema 1 and its name.
    Bytes tagged = Hex("FFFF 0100");
    // The length takes two bytes, low byte first, so "CPointF" gives 07 00. The fixed zero after
    // it is right only for names shorter than 256 characters.
    tagged.push_back(static_cast<std::uint8_t>(c.name.size()));
    tagged.push_back(0);
    tagged.insert(tagged.end(), c.name.begin(), c.name.end());
    tagged.insert(tagged.end(), form.begin(), form.end());
    Archive writer = Archive::ForWriting();
    writer.WriteObject(object.get());
    EXPECT_EQ(writer.Written(), tagged);

    Archive reader = Archive::ForReading(tagged);
    const std::unique_ptr<Serializable> read = c.read(reader);
    EXPECT_EQ(reader.Remaining(), 0U);
    // Through references to the base class, typeid gives the class that each object really has.
    const Serializable& read_object = *read;
    const Serializable& written_object = *object;
    EXPECT_EQ(typeid(read_object), typeid(written_object));
    EXPECT_EQ(Store(*read), form);
  }
}

TEST(GeometryValues, RefuseAnyVersionButZero) {
  for (const StoredCase& c : StoredCases()) {
    SCOPED_TRACE(c.listing);
    Bytes form = Hex(c.listing);
    // The lowest byte of the version, so the form now claims version 1.
    form[0] = 1;
    const std::unique_ptr<Serializable> object = c.make();
    // Caught by hand because the cause is checked as well as the type of the exception.
    try {
      Load(*object, form);
      ADD_FAILURE() << "read a version 1";
    } catch (const ArchiveError& error) {
      EXPECT_EQ(error.cause(), ArchiveError::Cause::kBadSchema);
    }
  }
  // The version of a line's second point is checked too.
  CLineF line;
  Bytes form = Store(line);
  // The line's version takes 4 bytes and its first point 12 (version, x and y), so the second
  // point's version starts at byte 16.
  form[16] = 1;
  EXPECT_THROW(Load(line, form), ArchiveError);
}

TEST(GeometryValues, ATransformScalesOneWindowOntoTheOther) {
  // Each window lists its two x limits and then its two y limits. The x scale is (300 - 100) / (10
  // - 0) = 20. The input's y limits are both 5, and instead of a division by zero the scale is 0.
  const CTransform transform({0.0, 10.0, 5.0, 5.0}, {100.0, 300.0, 0.0, 1.0});
  EXPECT_DOUBLE_EQ(transform.x_scale(), 20.0);
  EXPECT_EQ(transform.y_scale(), 0.0) << "an input window without height";
  EXPECT_EQ(CTransform().x_scale(), 1.0);
  EXPECT_EQ(CTransform().y_scale(), 1.0);
  // The matrices stay at identity even though the windows differ.
  for (const CTransform::Matrix& matrix : transform.matrices()) {
    for (std::size_t row = 0; row < 4; ++row) {
      for (std::size_t column = 0; column < 4; ++column) {
        EXPECT_EQ(matrix[row][column], row == column ? 1.0 : 0.0);
      }
    }
  }
}

}  // namespace
}  // namespace dravex
