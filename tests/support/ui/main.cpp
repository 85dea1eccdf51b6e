#include <gtest/gtest.h>

#include <QApplication>

// Widget tests run side by side, so each has a screen of its own: Qt's offscreen one.
int main(int argc, char** argv) {
  testing::InitGoogleTest(&argc, argv);
  qputenv("QT_QPA_PLATFORM", "offscreen");
  qputenv("QT_LOGGING_RULES", "default.warning=false");
  const QApplication application(argc, argv);
  return RUN_ALL_TESTS();
}
