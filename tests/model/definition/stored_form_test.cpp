/*
 * Checks the binary form of components, curves, ranges and whole models, both as it is written now
 * and as older versions wrote it. Expected records are spelled out as hex text with quoted names,
 * which Hex turns into bytes; Store and Load move objects to and from such bytes. Integers are
 * little-endian, and a version number leads each record and decides which fields follow. Several
 * tests fill an object before loading into it, to show that reading replaces old state rather than
 * merging with it.
 */
#include "support/stored_form.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "model/definition/model.h"
#include "support/model_doubles.h"
#include "support/test_host.h"

namespace dravex {
namespace {

using testing::ElementsAre;

// The double 1.5 as eight little-endian bytes, so the sign and exponent bytes, F8 and 3F, come
// last.
constexpr const char* kOneAndAHalf = "000000000000F83F";

// A marker with visible state. Only the label goes into the archive; used and laid_out start as
// false after reading, so finding them true proves that the model set them again.
struct LabelMarker final : RangeMarker {
  void Identify(std::string_view text, int range_id) override {
    label = Format("%s#%d", text, range_id);
  }
  void SetRangeUsed(bool on) override { used = on; }
  void Serialize(Archive& archive) override { archive.Text(label); }

  std::string label;
  bool used = false;
  bool laid_out = false;
};

struct LabelMarkers final : RangeMarkerFactory {
  std::unique_ptr<RangeMarker> CreateMarker() override { return std::make_unique<LabelMarker>(); }
  void SetUpMarker(RangeMarker& marker, bool relayout) override {
    // The cast is to a reference, so a marker that some other factory made would throw
    // std::bad_cast here.
    dynamic_cast<LabelMarker&>(marker).laid_out = relayout;
  }
};

class ModelStoredFormTest : public testing::Test {
 protected:
  // A component record up to its colour.
  static std::string Head(int version, std::string_view name, ComponentCode code) {
    return Format(
        "%02X000000 07000000 00000000 %02X '%s' %02X000000 FFFFFFFF 02000000 00000000 "
        "FF000000 ",
        version, name.size(), name, static_cast<int>(code));
  }

  // An array of one fixed detail.
  static std::string FixedMean() {
    // The word 0100 is the number of details. FFFF announces a class not seen before in this
    // archive and is followed by its schema, the length of its name and the name itself, as MFC
    // archives do it.
    return Format(
        "0100 FFFF 0100 0700 'CDetail' 01000000 00000000 04 'Mean' 02000000 06000000 "
        "00000000 00 %s %s 00000000 %s %s ",
        kOneAndAHalf, kOneAndAHalf, kOneAndAHalf, kOneAndAHalf);
  }

  TestHost host_;
};

TEST_F(ModelStoredFormTest, ComponentIsWrittenByteForByte) {
  CComponent component({.id = 7, .name = "G2", .num_compartments = 2, .color = 0xFF, .hatch = 3});
  component.generate_aggs = false;
  component.AddDetail({0, "Mean", DependCode::kFixed, 6, 0, "", 1.5, 1.5, {}, 1.5, 1.5});
  component.SetCoefficient(0, 1.5);
  // Channels 4 and 5 get three values, one more than the channels covered, and index 1 belongs to
  // channel 5. The expected bytes therefore show a count of 3 and the values 0, 9 and 0.
  component.CreateModData(4, 5).values()[1] = 9;

  EXPECT_EQ(Store(component),
            Hex(Head(6, "G2", ComponentCode::kGaussian) +
                "03000000 01000000 FFFF 0100 0800 'CModData' 02000000 04000000 05000000 "
                "FFFF 0000 0B00 'CDWordArray' 0300 00000000 09000000 00000000 01000000 00000000 " +
                FixedMean() + "0100" + kOneAndAHalf));
}

TEST_F(ModelStoredFormTest, OlderComponentsAreRead) {
  // The older array has four more bytes in front of its count. Version 2 records occur in both
  // forms, so the version alone does not tell the reader which one follows.
  const std::string old_array = std::string("02000000 0100") + kOneAndAHalf;
  const std::string new_array = std::string("0100") + kOneAndAHalf;
  const struct {
    int version;
    std::string rest;
    DependCode g2_mean;
  } cases[] = {
      {1, FixedMean() + old_array, DependCode::kDependent},
      {2, "03000000" + FixedMean() + old_array, DependCode::kDependent},
      {2, "03000000" + FixedMean() + new_array, DependCode::kDependent},
      {3, "03000000" + FixedMean() + new_array, DependCode::kDependent},
      {4, "03000000 00000000" + FixedMean() + new_array, DependCode::kDependent},
      {5, "03000000 00000000" + FixedMean() + new_array, DependCode::kFixed},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.version);
    // The flag and the curve are set to values that the records do not carry. After loading, the
    // flag has to be true and the curve gone, so neither may survive from before.
    CComponent component({.generate_debris = false});
    component.CreateModData(1, 9);
    EXPECT_EQ(Load(component, Hex(Head(c.version, "Dip G2", ComponentCode::kGaussian) + c.rest)),
              0);
    EXPECT_THAT(component.coefficients(), ElementsAre(1.5));
    // The stored mean is fixed in every case. Up to version 4 the mean of a Gaussian named "Dip
    // G2" is nevertheless read as dependent; from version 5 on the stored setting is kept.
    EXPECT_EQ(component.GetDetail(0)->depend_code, c.g2_mean);
    EXPECT_EQ(component.hatch, c.version == 1 ? kNoHatch : 3);
    EXPECT_TRUE(component.generate_debris);
    EXPECT_EQ(component.GetModData(), nullptr);
  }

  CComponent debris;
  // In version 1 the code decides over the stored figures: automatic debris becomes active with
  // one compartment and an unused component inactive with none, although Head writes 2 both times.
  Load(debris, Hex(Head(1, "D", ComponentCode::kAutoDebris) + "0000" + old_array));
  EXPECT_TRUE(debris.active && debris.num_compartments == 1);
  Load(debris, Hex(Head(1, "D", ComponentCode::kUnused) + "0000" + old_array));
  EXPECT_TRUE(!debris.active && debris.num_compartments == 0);
}

TEST_F(ModelStoredFormTest, CurveNeverClaimsChannelsThatItHasNoValuesFor) {
  const std::string ten_to_twenty = "02000000 0A000000 14000000 ";
  CModData curve;
  // The record claims channels 10 to 20 but holds three values. One of them is the spare, which
  // leaves two channels, 10 and 11. Trusting the stored last channel would let ValueAt read past
  // the array.
  Load(curve, Hex(ten_to_twenty + "FFFF 0000 0B00 'CDWordArray' 0300 01000000 02000000 00000000"));
  EXPECT_EQ(curve.last_channel(), 11);
  EXPECT_EQ(curve.ValueAt(11), 2);
  EXPECT_EQ(curve.ValueAt(12), 0);

  // A null array leaves a curve of one channel that reads as zero.
  Load(curve, Hex(ten_to_twenty + "0000"));
  EXPECT_EQ(curve.last_channel(), curve.first_channel());
  EXPECT_EQ(curve.ValueAt(10), 0);

  // The bounds are the smallest and largest 32-bit integers, whose distance does not fit in an
  // int, so the record is refused before a size is computed from them. The next record is refused
  // for its version, 3, as curves go up to 2.
  EXPECT_THROW(Load(curve, Hex("02000000 00000080 FFFFFF7F 0000")), ArchiveError);
  EXPECT_THROW(Load(curve, Hex("03000000 00000000 00000000 0000")), ArchiveError);
}

TEST_F(ModelStoredFormTest, MarkerLiesInsideItsRange) {
  LabelMarkers markers;
  CModelDefinition written(&markers);
  // The marker is created and identified as the range is added, and its bytes close the range's
  // record: a length of 4 and 'G1#3'.
  CModRange& range = written.AddRange({3, true, "G1", 1, 2, 4, TypeOfEstimate::kDebris, 0xFF});
  EXPECT_EQ(Store(range), Hex("01000000 03000000 01000000 02 'G1' 01000000 02000000 04000000 "
                              "01000000 FF000000 04 'G1#3'"));

  CModelDefinition read(&markers);
  EXPECT_EQ(Load(read, Store(written)), 0);
  // Loading brings back the label, but marking the range as used and laying the marker out is left
  // to this call.
  read.UpdateRangeObjects();
  EXPECT_EQ(static_cast<RangeFields&>(*read.GetRange(0)), range);
  const auto& marker = dynamic_cast<LabelMarker&>(*read.GetRange(0)->marker());
  EXPECT_EQ(marker.label, "G1#3");
  EXPECT_TRUE(marker.used && marker.laid_out);
}

TEST_F(ModelStoredFormTest, ModelComesBack) {
  LabelMarkers markers;
  CModel written(&markers);
  written.SetApoptosis(true, ApplySwitch::kNo);
  written.SetAutoDebris(false, ApplySwitch::kNo);
  written.SetNumberOfStandards(2, ApplySwitch::kNo);
  written.SetLinearity(1.97);
  written.SetAutoLinearity(true);
  written.SetAutoDebrisSettings({150, 2, 7, 0});
  BuildStandardModel(written, {CycleAt(50), CycleAt(100, "An1", PloidyClass::kTetraploid)});
  // The curve starts at channel 40, so index 10 is channel 50, which is read back below.
  written.definition().FindComponent(5)->CreateModData(40, 60).values()[10] = 77;

  CModel read(&markers);
  EXPECT_EQ(Load(read, Store(written)), 0);
  EXPECT_EQ(Store(read), Store(written));
  EXPECT_EQ(read.BuildModelCode(), "2nA2A_DSD_TSD");
  EXPECT_EQ(read.linearity(), 1.97);
  EXPECT_EQ(read.auto_debris_settings(), written.auto_debris_settings());
  EXPECT_EQ(read.definition().FindComponent(5)->GetModData()->ValueAt(50), 77);
  // The switch was on in the written model, yet both models store to the same bytes. It is not
  // part of the record, and a loaded model starts with it off.
  EXPECT_FALSE(read.auto_linearity());
}

TEST_F(ModelStoredFormTest, OlderModelsAreRead) {
  host_.profile.WriteInt(kColorsSection, kDrawModeKey, ModelDrawing::kOpaque);
  const ModelOptions options{.auto_debris = {120, 2, 4, 0}};
  // Both switches get the same value. The block with the linearity exists only from version 2 on;
  // it carries 1.5 and 9 standards, a count that reading cuts to kMaxStandards.
  const auto record = [](int version, int switches) {
    const std::string linearity = Format("00000000 01000000 01000000 %s 09000000 ", kOneAndAHalf);
    return Hex(
        Format("%02X000000 00000000 00000000 00 01 'N' 01 'T' 00000000 %02X000000 "
               "%02X000000 %s 01000000 00000000 00000000 0000 0000 0000 0000",
               version, switches, switches, version > 1 ? linearity : ""));
  };
  const struct {
    int version;
    int stored;
    bool debris;
    bool aggregates;
  } cases[] = {{1, 0, true, true}, {2, 2, false, false}, {3, 0, false, true}, {4, 0, false, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.version);
    CModel model(nullptr, [&] { return options; });
    // Ploidy classes are not in these records, so a class left from before has to go back to
    // unknown.
    model.definition().SetPloidyClass(0, PloidyClass::kTetraploid);
    EXPECT_EQ(Load(model, record(c.version, c.stored)), 0);
    EXPECT_EQ(model.auto_debris(), c.debris);
    EXPECT_EQ(model.auto_aggregates(), c.aggregates);
    EXPECT_EQ(model.linearity(), c.version > 1 ? 1.5 : 2.0);
    EXPECT_EQ(model.number_of_standards(), c.version > 1 ? kMaxStandards : 0);
    EXPECT_EQ(model.auto_debris_settings(), options.auto_debris);
    EXPECT_EQ(model.definition().drawing().draw_mode, ModelDrawing::kOpaque);
    EXPECT_EQ(model.definition().GetPloidyClass(0), PloidyClass::kUnknown);
  }
}

TEST_F(ModelStoredFormTest, OverridesApplyOnReadingOnlyWhenSet) {
  CModel written;
  CycleLayout cycle = CycleAt(50);
  // A floating G2 differs from what dependent_g2ms asks for, so the override has something to
  // change.
  cycle.g2m_dependency = DependCode::kFloating;
  BuildStandardModel(written, {cycle});
  written.definition().FindComponent(2)->generate_aggs = false;
  written.SetName("Mine");

  ModelOptions options;
  // The options are fetched through a callback that refers to the local variable, so the second
  // load sees the values assigned after the first.
  CModel read(nullptr, [&] { return options; });
  Load(read, Store(written));
  EXPECT_EQ(Store(read), Store(written));

  options = {.standards_generate_debris = false, .dependent_g2ms = true};
  Load(read, Store(written));
  // The override touches debris for standards only: the aggregate flag of standard 2 keeps its
  // stored value and G1 keeps its debris. The changed model also loses the name "Mine" for one
  // built from its layout.
  EXPECT_FALSE(read.definition().FindComponent(3)->generate_debris);
  EXPECT_FALSE(read.definition().FindComponent(2)->generate_aggs);
  EXPECT_TRUE(read.definition().FindComponent(5)->generate_debris);
  EXPECT_EQ(read.GetName(), "1DA0n_DSD");
}

TEST_F(ModelStoredFormTest, TruncatedRecordIsRefusedAndLeavesAUsableModel) {
  CModel model;
  const Bytes whole = Store(model);
  // Tries every proper prefix, from no bytes to all but the last. The same model is used
  // throughout, so each load starts from what the failed one before it left, and
  // UpdateActiveStates has to cope with that state.
  for (std::size_t length = 0; length < whole.size(); ++length) {
    EXPECT_THROW(Load(model, ByteView(whole).first(length)), ArchiveError) << length;
    model.UpdateActiveStates();
  }
}

}  // namespace
}  // namespace dravex
