#pragma once

#include <string>

#include <QDialog>

class QLineEdit;

namespace dravex {

// "Comment Description": names the file of a Flash Comment.
class CDescriptionDlg final : public QDialog {
 public:
  CDescriptionDlg(QWidget* parent, const std::string& description, const std::string& file_name);

  std::string GetDescription() const;

 private:
  QLineEdit* description_;
};

}  // namespace dravex
