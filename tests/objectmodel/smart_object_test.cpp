/*
 * Exercises the object tree as a whole: naming, copying, paths, links between objects, and storing
 * to and reading from files. A small folder class stands for a registered tree class, and a
 * listener records the positions at which children are removed. The fixture supplies a test host,
 * the collection of pending links and a root, which lookups by path start from. Files are written
 * to the host's folder, and error messages are collected from its prompts instead of being shown.
 */
#include "objectmodel/tree/smart_object.h"

#include <gmock/gmock.h>

#include "objectmodel/links/smart_all_links.h"
#include "objectmodel/links/tree_paths.h"
#include "objectmodel/tree/brilliant_object.h"
#include "support/faults.h"
#include "support/stored_form.h"
#include "support/test_host.h"

namespace dravex {
namespace {

using testing::ElementsAre;
using testing::StartsWith;

class CFolder final : public TreeClass<CFolder, CSmartObject> {
 public:
  static constexpr TreeClassInfo kClass{"CFolder", 777};
  using TreeClass::TreeClass;

  // Copying and linking fill a folder through this, so its children are folders whatever class the
  // source's children have.
  std::unique_ptr<CDumbObject> CreateChild(int /*index*/, bool /*for_user*/) override {
    return std::make_unique<CFolder>();
  }
};
// Registers the class at program start, so that its name and number are known before a test runs.
const TreeClassRegistration<CFolder> kRegistration;

struct RemovalLog final : CNotifyTarget {
  explicit RemovalLog(CSmartObject& container) { Connect(container, NOTIFY_CHILDREN_CHANGED); }
  bool OnNotify(const Notification& notification) override {
    // Only notifications that carry an int are recorded; others are accepted and ignored.
    if (const int* index = notification.DataAs<int>()) positions.push_back(*index);
    return true;
  }
  std::vector<int> positions;
};

// Hands the new child to the owner and returns a reference to it, which stays valid as long as the
// owner keeps the child.
template <class T = CSmartObject>
T& Add(CSmartObject& owner, const char* name) {
  return *owner.AddChild(std::make_unique<T>(name));
}

void AddLeaves(CSmartObject& owner, std::initializer_list<const char*> names) {
  for (const char* name : names) Add<CDumbObject>(owner, name);
}

std::vector<std::string> Names(const CSmartObject& container) {
  std::vector<std::string> names;
  for (const CDumbObject* child : container.GetChildren()) names.push_back(child->GetName());
  return names;
}

class ObjectTree : public testing::Test {
 protected:
  std::string ReadError(const Path& file) {
    return "Reading has been cancelled because an error was encountered reading '" + file.native() +
           "'.";
  }

  TestHost host_;
  // Initialised from the host's folder, so it has to be declared after the host.
  Path file_ = host_.folder / "tree";
  CSmartAllLinks links_{"All Links"};
  CRootBrilliant root_;
};

TEST_F(ObjectTree, ClassNumbersAreCrcsUnlessRegistered) {
  EXPECT_EQ(ClassIdFromName("DumbObject"), 3220);
  EXPECT_EQ(ClassIdFromName("Folder"), 777);
  EXPECT_EQ(root_.GetClassId(), 29741);
  // This is not CFolder's own number, 777, so IsA must look beyond the object's own class.
  EXPECT_TRUE(CFolder().IsA(24675));
  EXPECT_FALSE(CDumbObject().IsA(24675));

  // Setting the class number as a property does not make the object a folder: the search by class
  // still passes it over.
  Add<CDumbObject>(root_, "impostor").SetInt(property::kClassId, 777);
  EXPECT_EQ(root_.FindChildOfClass<CFolder>(), nullptr);
}

TEST_F(ObjectTree, FlaggedChildrenGoAtTheirCurrentPositions) {
  AddLeaves(root_, {"a", "b", "c", "d", "e"});
  RemovalLog removals(root_);
  // Both children are looked up before either is flagged, so the list holds b and d. With b gone
  // from position 1, d has moved from 3 to 2, and that is the position reported.
  for (CDumbObject* child : {root_.GetChildAt(1), root_.GetChildAt(3)}) child->FlagForDeletion();
  // Names are compared without regard to case, so a "b" still in the tree would be found here.
  EXPECT_EQ(root_.FindByName("B"), nullptr);
  EXPECT_THAT(removals.positions, ElementsAre(1, 2));
}

TEST_F(ObjectTree, NamesStayUniqueAndFindable) {
  AddLeaves(root_, {"Peak", "peak2", "N99999999999"});
  // "Peak2" is already taken by "peak2", since case does not count, so the copy becomes Peak3.
  EXPECT_EQ(root_.AddChildCopy(*root_.GetChildAt(0)).GetPath(), "Root Object/Peak3");
  // 99999999999 does not fit in a 32-bit int. Counting goes on from the largest one, 2147483647,
  // without overflowing: the first copy gets 2147483648 and the next, finding that taken,
  // 2147483649.
  EXPECT_EQ(root_.AddChildCopy(*root_.GetChildAt(2)).GetName(), "N2147483648");
  EXPECT_EQ(root_.AddChildCopy(*root_.GetChildAt(2)).GetName(), "N2147483649");

  root_.GetChildAt(0)->SetName("Root Object");
  // The search by name includes the object it starts from, so the root wins over its child of the
  // same name; the search among children cannot return the root.
  EXPECT_EQ(root_.FindByName("root object"), &root_);
  EXPECT_EQ(root_.FindChildByName("root object"), root_.GetChildAt(0));

  root_.SetFlag(property::kUniqueName, true);
  auto twin = std::make_unique<CDumbObject>("PEAK2");
  // With unique names switched on, a child whose name differs from another only in case is
  // refused, and the null result is the only sign of it.
  EXPECT_EQ(root_.AddChild(std::move(twin)), nullptr);
}

TEST_F(ObjectTree, CopyingOverwritesByPositionAndRetags) {
  CSmartObject source("source");
  AddLeaves(source, {"x", "y", "z"});
  CSmartObject target("target");
  AddLeaves(target, {"a", "b", "c", "d", "e"});
  const CDumbObject* first = target.GetChildAt(0);
  RemovalLog removals(target);
  target.CopyFrom(source);
  EXPECT_THAT(Names(target), ElementsAre("x", "y", "z"));
  // The first child is the same object as before with new contents, so pointers to children that
  // are overwritten stay valid.
  EXPECT_EQ(target.GetChildAt(0), first);
  // Five children become three by removing from the end, 4 and then 3, so that no remaining child
  // changes its position.
  EXPECT_THAT(removals.positions, ElementsAre(4, 3));

  CFolder folder;
  folder.CopyFrom(source);
  ASSERT_EQ(folder.GetChildren<CFolder>().size(), 3U);
  // The copies carry the number of the class they were created as, not that of the source's
  // children.
  EXPECT_EQ(folder.GetChildAt(2)->GetIntProperty(property::kClassId), 777);

  CSmartObject keeps_children;
  // With this flag off, copying leaves the children alone, so the empty object stays empty.
  keeps_children.SetFlag(property::kReplaceChildren, false);
  keeps_children.CopyFrom(source);
  EXPECT_EQ(keeps_children.GetChildCount(), 0);
}

TEST_F(ObjectTree, PathsFindNamesPositionsAndNamesWithSlashes) {
  CSmartObject& results = Add(root_, "Results");
  AddLeaves(results, {"USER_S", "USER_S/G2", "c"});
  AddLeaves(root_, {"leaf"});
  CDumbObject* third = results.GetChildAt(2);

  // A name may itself contain a slash, so the child "USER_S/G2" has to win over "USER_S" with a
  // rest of "G2".
  EXPECT_EQ(ResolvePath("Root Object/Results/USER_S/G2"), results.GetChildAt(1));
  // When nothing below matches, the last object found is returned; when nothing below the root
  // matches, as in the next line, the result is null.
  EXPECT_EQ(ResolvePath("Root Object/Results/USER_S/other"), results.GetChildAt(0));
  EXPECT_EQ(ResolvePath("Root Object/Missing"), nullptr);
  EXPECT_EQ(ResolvePath(GetIdPath(results, *third)), third);
  // This form gives the child's position, 2, instead of its name.
  EXPECT_EQ(GetFullIdPath(*third), "/Results/ChildID=2");

  CFolder& mirror = Add<CFolder>(root_, "Mirror");
  // The link gives the mirror a child for each of the three children of "Results".
  mirror.SetLink(results, LinkType::kReference);
  // Starting at the mirror's third child, 2 is stored in INDEX1. The path then goes up to the
  // mirror, across its link to "Results" and down to the child at position 2.
  EXPECT_EQ(ResolveCommandPath(*mirror.GetChildAt(2),
                               "[SET_CHILD_INDEX,INDEX1][GET_PARENT][GET_LINK][GET_CHILD,INDEX1]"),
            third);
  EXPECT_EQ(ResolveCommandPath(*third, "[GET_PARENT][GET_PARENT][GET_CHILD_WITH_ID,Folder]"),
            &mirror);
  // These are a missing argument, an unknown command, and a link followed from an object that has
  // none, which leaves the next command nothing to start from.
  for (const char* broken : {"[GET_CHILD,]", "[JUMP]", "[GET_LINK][GET_PARENT]"}) {
    EXPECT_EQ(ResolveCommandPath(results, broken), nullptr) << broken;
  }
}

TEST_F(ObjectTree, LinksFollowTheirTargets) {
  CSmartObject& target = Add(root_, "target");
  AddLeaves(target, {"a", "b", "c"});
  CFolder& mirror = Add<CFolder>(root_, "mirror");
  mirror.SetLink(target, LinkType::kReference);
  const CDumbObject* last = mirror.GetChildAt(2);
  target.RemoveChildAt(1);
  // Removing "b" from the target also removes the mirror's second child, so its third moves up to
  // position 1 as the same object.
  EXPECT_EQ(mirror.GetChildAt(1), last);

  CDumbObject* stand_in = root_.AddChild(CDumbObject::MakeStandIn(target));
  EXPECT_FALSE(target.SetLink(*stand_in, LinkType::kStandIn));

  // Writes the listeners of one message, so that another object can read them and be linked to the
  // same ones.
  const Bytes listeners = [&] {
    Archive archive = Archive::ForWriting();
    target.SerializeLinks(archive, NOTIFY_CHILDREN_CHANGED);
    return archive.Written();
  }();
  CSmartObject other;
  Archive archive = Archive::ForReading(listeners);
  EXPECT_TRUE(other.SerializeLinks(archive, NOTIFY_CHILDREN_CHANGED));
  EXPECT_THAT(other.GetListeners(NOTIFY_CHILDREN_CHANGED), ElementsAre(&mirror));

  root_.RemoveChild(target);
  EXPECT_THAT(Names(root_), ElementsAre("mirror"));
  EXPECT_EQ(mirror.GetLink(), nullptr);
}

TEST_F(ObjectTree, StoredLinksAreRestoredButNeverIntoACycle) {
  CSmartObject& saved = Add(root_, "saved");
  AddLeaves(saved, {"a", "b"});
  saved.GetChildAt(1)->SetLink(*saved.GetChildAt(0), LinkType::kStandIn);
  ASSERT_TRUE(saved.WriteToFile(file_));
  // The children are dropped so that the link checked below can only come from the file.
  saved.RemoveAllChildren();
  ASSERT_TRUE(saved.ReadFromFile(file_));
  EXPECT_EQ(saved.GetChildAt(1)->GetLink(), saved.GetChildAt(0));

  saved.GetChildAt(0)->SetInt(property::kLinkType, 1);
  // b already stands in for a, so letting a stand in for b would close a circle.
  links_.PostPendingLink("saved/a", "[FIND_PATH,saved/b]");
  links_.PostPendingLink("missing", "[FIND_PATH,saved/b]");
  // After eleven rounds the circular link is given up without being made, and only the post for
  // the unknown "missing" still waits. One more round, and there is nothing left to do.
  for (int round = 0; round < 11; ++round) links_.ResolveLinks();
  EXPECT_EQ(saved.GetChildAt(0)->GetLink(), nullptr);
  EXPECT_THAT(Names(links_), ElementsAre("missing"));
  links_.ResolveLinks();
  EXPECT_FALSE(links_.ResolveLinks());
}

TEST_F(ObjectTree, ReadsKnownBytesAndRefusesEveryDamagedForm) {
  const Bytes whole =
      Hex("0100 00000000 00000000 0200 04 'Name' FFFF 0100 0B00 'CKmrVariant' 0200 01000000 0100"
          "03000000 'abc' 07 'ClassID' 0180 0200 02000000 63600000 0100 0000 00000000 00000000");
  std::vector<Bytes> damaged = {whole};
  damaged[0][0] = 2;
  // Adds the form cut off after 1 byte, after 2, and so on up to one byte short of the whole.
  // Length 0 is tested apart because it gives another message.
  for (auto end = whole.begin() + 1; end != whole.end(); ++end)
    damaged.emplace_back(whole.begin(), end);

  CSmartObject object("old", "kept");
  const Bytes before = Store(object);
  for (const Bytes& bytes : damaged) {
    EXPECT_FALSE(object.ReadFromFile(host_.folder.Write("tree", bytes)));
    EXPECT_THAT(host_.prompts.TakeTexts(), ElementsAre(ReadError(file_))) << bytes.size();
  }
  EXPECT_FALSE(object.ReadFromFile(host_.folder.Write("tree", "")));
  EXPECT_THAT(host_.prompts.TakeTexts(), ElementsAre("File could not be opened."));
  // Not one of the failed reads may leave a half-read object, so its stored form must be the same
  // as before, byte for byte.
  EXPECT_EQ(Store(object), before);

  EXPECT_TRUE(object.ReadFromFile(host_.folder.Write("tree", whole)));
  EXPECT_EQ(object.GetName(), "abc");
  // The stored form has no description, and reading keeps the value the object had.
  EXPECT_EQ(object.GetDescription(), "kept");
}

TEST_F(ObjectTree, RefusesAnotherClassAndAStoredRoot) {
  CFolder("other").WriteToFile(file_);
  CSmartObject options("Configuration");
  // The file holds a valid object, but of another class, so the message is not the one for damaged
  // data.
  EXPECT_FALSE(options.ReadFromFile(file_));
  EXPECT_THAT(host_.prompts.TakeTexts(),
              ElementsAre("Reading has been cancelled because '" + file_.native() +
                          "' is not a 'Configuration' object."));

  host_.folder.Write("tree",
                     Hex("0100 00000000 00000000 0100 07 'ClassID' FFFF 0100 0B00 'CKmrVariant'"
                         "0200 02000000 63600000 0100 0000 01000000 0100"
                         "FFFF 0100 0E00 'CRootBrilliant'"));
  EXPECT_FALSE(options.ReadFromFile(file_));
  EXPECT_THAT(host_.prompts.TakeTexts(), ElementsAre(ReadError(file_)));
  // A stored form may name the root class, but reading it must not put another root in place of
  // the current one.
  EXPECT_EQ(CRootBrilliant::Current(), &root_);
}

TEST_F(ObjectTree, EveryKindOfValueSurvivesTheDialogs) {
  const CKmrVariant values[] = {CKmrVariant("µ"),
                                CKmrVariant(-1),
                                CKmrVariant(Rgb(1, 2, 3)),
                                CKmrVariant(0.1),
                                CKmrVariant(Rect{1, 2, 3, 4}),
                                CKmrVariant(Point{5, 6}),
                                CKmrVariant(Bytes{7, 8})};
  CSmartObject saved("Things");
  CSmartObject& child = Add(saved, "child");
  // The formatted value also serves as the property's name, so each kind gets a property of its
  // own and can be looked up again the same way.
  for (const CKmrVariant& value : values) child.SetVariant(value.Format(), value);
  // The dialogs take their answers from this list: the first is for saving and the second for
  // opening the same file.
  host_.prompts.files = {file_, file_};
  ASSERT_TRUE(saved.SaveWithDialog());
  EXPECT_EQ(host_.prompts.file_requests[0].title, "Save Things");

  CSmartObject read;
  ASSERT_TRUE(read.OpenWithDialog());
  EXPECT_EQ(read.GetStringProperty(property::kSmartFileName), "tree");
  for (const CKmrVariant& value : values) {
    EXPECT_TRUE(read.GetChildAt(0)->Matches({{value.Format(), value}})) << value.Format();
  }
  EXPECT_EQ(values[4].Format(), "Left: 1 Right: 3 Top: 2 Bottom: 4");
  // The property "-1" holds an int, and asking for it as a double gives the default of 2.5, not a
  // converted -1.
  EXPECT_EQ(read.GetChildAt(0)->GetDoubleProperty("-1", 2.5), 2.5);
}

TEST_F(ObjectTree, AFailedSaveIsReportedAndKeepsTheOldFile) {
  CSmartObject object("x");
  // The folder "missing" is never created, so the file cannot even be opened, and the system's
  // reason is added to the message.
  const Path nowhere = host_.folder / "missing/tree";
  EXPECT_FALSE(object.WriteToFile(nowhere));
  host_.folder.Write("tree", "old");
  // The limit comes after the old file is written. The new form outgrows 20 bytes, so the write
  // fails part of the way, and the old contents must still be there.
  const FileSizeLimit full_disk(20);
  EXPECT_FALSE(object.WriteToFile(file_));
  EXPECT_EQ(host_.folder.Read("tree"), "old");
  EXPECT_THAT(host_.prompts.TakeTexts(),
              ElementsAre("The file \"" + nowhere.native() +
                              "\" could not be created, opened, or written to.\n" +
                              nowhere.native() + ": No such file or directory.",
                          StartsWith("An error occurred writing \"" + file_.native())));
}

}  // namespace
}  // namespace dravex
