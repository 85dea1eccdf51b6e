#pragma once

#include <deque>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "datafiles/selection/file_browser.h"

namespace dravex {

// File dialogs without windows. Each that opens is given to the next script, or is cancelled when
// there is none.
class ScriptedFileDialogs final : public FileDialogRunner {
 public:
  // The script returns whether the dialog closed with OK.
  void OnBrowser(std::function<bool(FileBrowser&)> script) {
    scripts_.push_back(std::move(script));
  }

  // Goes to the folder, selects these of its listed files, or types the first name, and presses OK.
  // With `all_files` the list shows the files of the last type, "All Files (*.*)".
  void Choose(const Path& folder, const std::vector<std::string>& names, bool all_files = false) {
    OnBrowser([folder, names, all_files](FileBrowser& browser) {
      if (all_files) browser.SelectFileType(static_cast<int>(browser.file_types().size()) - 1);
      browser.tree().SelectPath(folder.native());
      std::vector<int> rows;
      for (const std::string& name : names) rows.push_back(browser.list().FindItem(name));
      browser.list().SetSelection(rows);
      if (!names.empty()) browser.name_text = names.front();
      return browser.OnOK();
    });
  }

  bool Run(FileBrowser& browser) override {
    titles.push_back(browser.dialog().GetTitle());
    if (scripts_.empty()) return false;
    const std::function<bool(FileBrowser&)> script = std::move(scripts_.front());
    scripts_.pop_front();
    return script(browser);
  }

  std::vector<std::string> titles;  // Of every dialog that opened.

 private:
  std::deque<std::function<bool(FileBrowser&)>> scripts_;
};

}  // namespace dravex
