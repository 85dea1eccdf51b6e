/*
 * Follows a list of comment files through adding, saving, deleting, renaming and reading back from
 * the profile. Entries are numbered from "Des1" in sorted order over three sections, one of which
 * also holds a path of another kind that must survive.
 */
#include "report/objects/blocks/comment_list.h"

#include <gmock/gmock.h>

#include "support/test_host.h"

namespace dravex {
namespace {

using ::testing::ElementsAre;

TEST(FlashCommentList, IsStoredSortedWithoutGapsAndLeavesOtherPathsAlone) {
  TestHost host;
  host.profile.WriteString("PATHWAYS", "REPORTS", "/reports");
  CommentList list;
  list.AddComment({"Normal", "n.txt", "/c/n.txt"});
  // Sorting ignores case, so "aneuploid" goes before "Normal". An empty description is replaced by
  // the file name, which puts "debris.txt" between them.
  EXPECT_EQ(list.AddComment({"aneuploid", "a.txt", "/c/a.txt"}), 0);
  EXPECT_EQ(list.AddComment({"", "debris.txt", "/c/debris.txt"}), 1);
  ASSERT_TRUE(list.SaveComments(host.profile));
  EXPECT_EQ(host.profile.GetString("Comments", "Des2"), "debris.txt");

  list.DeleteComment(1);
  // An index outside the list is ignored.
  list.DeleteComment(-1);
  list.SetDescription(0, "");
  ASSERT_TRUE(list.SaveComments(host.profile));
  // Three entries were saved before and two are left, so saving must also remove the old "Des3".
  EXPECT_THAT(host.profile.Keys("Comments"), ElementsAre("Des1", "Des2"));
  EXPECT_THAT(host.profile.Keys("CommentFiles"), ElementsAre("Des1", "Des2"));
  EXPECT_THAT(host.profile.Keys("Pathways"), ElementsAre("REPORTS", "Des1", "Des2"));

  CommentList read;
  read.LoadComments(Profile(host.profile.file()));
  EXPECT_THAT(read.entries(), ElementsAre(FlashComment{"a.txt", "a.txt", "/c/a.txt"},
                                          FlashComment{"Normal", "n.txt", "/c/n.txt"}));
}

}  // namespace
}  // namespace dravex
